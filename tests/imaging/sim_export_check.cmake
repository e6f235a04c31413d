# Plays a script through korvane-sim and checks the pictures it exports.
# Run by CTest with -DSIM=<korvane-sim> -DASSETS=<assets folder> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty")
file(WRITE "${WORK}/blocker" "a file where a folder should be")
file(WRITE "${WORK}/script.txt"
  "export ${WORK}/early\nroll 7\nenhance\nenhance\nexport ${WORK}/out/pictures\nexport ${WORK}/blocker/sub\nexport a b\n")

execute_process(COMMAND "${SIM}" play --assets "${ASSETS}" "${WORK}/script.txt"
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
# One "ok" per answer; matched, not split into lines, since answers hold ';'.
string(REGEX MATCHALL "\"ok\":(true|false)" oks "${out}")
string(REPLACE "\"ok\":" "" oks "${oks}")
set(expected_ok false true true true true false false)
if(NOT status EQUAL 1 OR NOT oks STREQUAL expected_ok)
  message(FATAL_ERROR "status ${status}, ok ${oks}, expected 1 and ${expected_ok}:\n${out}")
endif()
foreach(name panel property)
  if(NOT EXISTS "${WORK}/out/pictures/${name}.png")
    message(FATAL_ERROR "export wrote no ${name}.png")
  endif()
endforeach()
if(EXISTS "${WORK}/early")
  message(FATAL_ERROR "export before a roll wrote a folder")
endif()

# Without assets the roll goes on and shows "ERROR"; export reports the empty pictures.
file(WRITE "${WORK}/bare.txt" "roll 7\nexport ${WORK}/bare\n")
execute_process(COMMAND "${SIM}" play --assets "${WORK}/empty" "${WORK}/bare.txt"
                OUTPUT_VARIABLE bare)
string(REGEX MATCHALL "\"ok\":(true|false)" bare_oks "${bare}")
if(NOT bare_oks STREQUAL "\"ok\":true;\"ok\":false" OR NOT bare MATCHES "\"message\":\"ERROR")
  message(FATAL_ERROR "without assets the roll must say ERROR and export must fail:\n${bare}")
endif()
file(REMOVE_RECURSE "${WORK}")
