# Runs korvane-sim once and checks its exact exit status and, when given, what
# it wrote. Run by CTest with -DSIM=<korvane-sim> -DARGS=<arguments, parted by
# '|'> -DSTATUS=<expected status> [-DSTDOUT=<regex>] [-DSTDERR=<regex>].
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${SIM}" ${args}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "korvane-sim ${args}: status ${status}, expected ${STATUS}\n${out}${err}")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "korvane-sim ${args}: standard output does not match ${STDOUT}:\n${out}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "korvane-sim ${args}: standard error does not match ${STDERR}:\n${err}")
endif()
