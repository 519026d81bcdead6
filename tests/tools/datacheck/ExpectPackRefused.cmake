# The pack step over the small tree FIXTURE (its levels compiled with
# LEVELC into WORK/gen): fails unless the step stops, names each line of
# EXPECTED among its problems, and leaves no pack at WORK/pack.dat.
file(REMOVE_RECURSE ${WORK})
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
file(STRINGS ${EXPECTED} expected)
foreach(e IN LISTS expected)
  string(FIND "${err}" "  ${e}\n" at)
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
