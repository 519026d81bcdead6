# The pack step over the small tree FIXTURE (its levels compiled with
# LEVELC into WORK/gen, beside the files of GENERATED when given, standing
# for what the other tools make): fails unless the step stops, says each
# line of EXPECTED (<FIXTURE> and <WORK> stand for those directories), and
# leaves no pack at WORK/pack.dat.
file(REMOVE_RECURSE ${WORK})
if(GENERATED)
  file(COPY ${GENERATED}/ DESTINATION ${WORK}/gen)
endif()
execute_process(COMMAND ${LEVELC} build --root ${FIXTURE} --out ${WORK}/gen RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fixture's levels did not compile")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -DPACKER=${PACKER} -DCHECKER=${CHECKER} -DDATA=${FIXTURE} -DGEN=${WORK}/gen
          -DOUT=${WORK}/pack.dat -P ${PACK_STEP}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(bad "")
if(rc EQUAL 0)
  string(APPEND bad "the pack step went through; ")
endif()
# One expected line a list entry, its own semicolons kept.
file(READ ${EXPECTED} expected)
string(REPLACE ";" "\\;" expected "${expected}")
string(REPLACE "\n" ";" expected "${expected}")
foreach(e IN LISTS expected)
  if(e STREQUAL "")
    continue()
  endif()
  string(REPLACE "<FIXTURE>" "${FIXTURE}" e "${e}")
  string(REPLACE "<WORK>" "${WORK}" e "${e}")
  string(FIND "${err}" "${e}\n" at)
  if(at LESS 0)
    string(APPEND bad "not named: ${e}; ")
  endif()
endforeach()
if(EXISTS ${WORK}/pack.dat OR EXISTS ${WORK}/pack.dat.new)
  string(APPEND bad "a pack was left; ")
endif()
if(bad)
  message(FATAL_ERROR "${bad}\nthe step said:\n${err}")
endif()
