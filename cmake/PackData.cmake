# The pack step (cmake -P): packs the hand-made tree DATA and the generated
# tree GEN with PACKER into a new file beside OUT, has CHECKER look it over
# (CHECK_ARGS, a |-list, after "--pack FILE") and only then puts it in
# place of OUT. Two files of one name, or any problem the checker finds (a
# misspelt monster, sound or picture name, with its file and line), stop
# the build and leave OUT as it was.
set(new ${OUT}.new)
file(REMOVE ${new})
execute_process(COMMAND ${PACKER} --out ${new} --prefix "Data\\" ${DATA} ${GEN} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${new})
  message(FATAL_ERROR "the pack was refused (above); ${OUT} is left as it was")
endif()
string(REPLACE "|" ";" args "${CHECK_ARGS}")
execute_process(COMMAND ${CHECKER} --pack ${new} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  string(REPLACE "\n" ";" lines "${out}")
  set(problems "")
  foreach(l IN LISTS lines)
    if(l MATCHES "^PROBLEM: (.*)$")
      string(APPEND problems "  ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  file(REMOVE ${new})
  message(FATAL_ERROR "the data check found problems; ${OUT} is left as it was:\n${problems}")
endif()
file(RENAME ${new} ${OUT})
