# korvane-sim reports failures instead of passing them off as success.
# Run by CTest with -DSIM=<korvane-sim> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/folder")
file(WRITE "${WORK}/script.txt" "roll 1\nenhance\n")

# korvane_expect(NAME STATUS PATTERN OUTPUT ARGS...): runs korvane-sim with
# standard output sent to OUTPUT and checks the status and standard error.
function(korvane_expect name status pattern output)
  execute_process(COMMAND "${SIM}" ${ARGN}
                  OUTPUT_FILE "${output}" ERROR_VARIABLE err RESULT_VARIABLE got)
  if(NOT got STREQUAL "${status}" OR NOT err MATCHES "${pattern}")
    message(SEND_ERROR "${name}: status ${got}, expected ${status}; stderr:\n${err}")
  endif()
endfunction()

set(full "cannot write standard output: No space left on device")
korvane_expect(PlayOnFullDisk 1 "${full}" /dev/full play "${WORK}/script.txt")
korvane_expect(OddsTableOnFullDisk 1 "${full}" /dev/full odds --gold 2)
korvane_expect(OddsJsonOnFullDisk 1 "${full}" /dev/full odds --luck 100 --gold 0 --json)
korvane_expect(LabJsonOnFullDisk 1 "${full}" /dev/full
               lab --goal gold:1 --trials 50 --seed 1 --threads 1 --quiet --json)
korvane_expect(HelpOnFullDisk 1 "${full}" /dev/full --help)
korvane_expect(FolderAsScript 2 "is a folder, not a script" "${WORK}/out.txt" play "${WORK}/folder")
korvane_expect(MissingScript 2 "cannot read script" "${WORK}/out.txt" play "${WORK}/missing")
korvane_expect(PlayToAFile 0 "^$" "${WORK}/out.txt" play "${WORK}/script.txt")
file(REMOVE_RECURSE "${WORK}")
