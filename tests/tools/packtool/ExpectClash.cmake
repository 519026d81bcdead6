# Packs the trees DATA and GEN into OUT with PACKER and fails unless the
# packer refuses (exit 1), names both files of the one name, and writes no
# archive.
file(REMOVE ${OUT})
execute_process(COMMAND ${PACKER} --out ${OUT} --prefix "Data\\" ${DATA} ${GEN}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
set(bad "")
if(NOT rc EQUAL 1)
  string(APPEND bad "exit status ${rc}, not 1; ")
endif()
foreach(f ${DATA}/Elements/Walls/Brick.bmp ${GEN}/elements/walls/brick.BMP)
  string(FIND "${err}" "${f}" at)
  if(at LESS 0)
    string(APPEND bad "${f} not named; ")
  endif()
endforeach()
if(EXISTS ${OUT})
  string(APPEND bad "an archive was written; ")
endif()
if(bad)
  message(FATAL_ERROR "${bad}stderr: ${err}")
endif()
