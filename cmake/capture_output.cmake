# Runs PROGRAM (through EMULATOR, where given, with ARGUMENTS, where given)
# and keeps what it writes to standard output in OUTPUT, replacing OUTPUT
# only once the run succeeded.
#   cmake -DPROGRAM=... [-DEMULATOR=...] [-DARGUMENTS=...] -DOUTPUT=...
#         -P capture_output.cmake
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGUMENTS}
                OUTPUT_FILE ${OUTPUT}.new
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
