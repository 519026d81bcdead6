# Shows REPLAY with wm_stage (STAGE) in a scratch run directory WORK that
# holds the pack and the fonts of RUN, on SDL's window-less video and an
# audio driver that opens no device: fails unless it ends with status 0 and
# every recorded digest is met.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(CREATE_LINK ${RUN}/Wobblemunk.dat ${WORK}/Wobblemunk.dat SYMBOLIC)
file(CREATE_LINK ${RUN}/fonts ${WORK}/fonts SYMBOLIC)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver ${STAGE} --replay ${REPLAY}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES ": 0 of [1-9][0-9]* digests differ")
  message(FATAL_ERROR "exit status ${rc}\n${out}${err}")
endif()
