# Plays a script through korvane-sim and compares its output, byte for byte,
# with the answers recorded in EXPECTED.
# Run by CTest with -DSIM=<korvane-sim> -DSCRIPT=<play script> -DEXPECTED=<file>.
execute_process(COMMAND "${SIM}" play "${SCRIPT}" OUTPUT_VARIABLE out RESULT_VARIABLE status)
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "status ${status}; output differs from ${EXPECTED}:\n${out}")
endif()
