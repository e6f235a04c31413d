# korvane-sim advise end to end: its advice on a fresh roll is the lab's exact
# optimum, a script without a roll or with a bonus goal is refused, and a
# failed command still yields advice with exit status 1.
function(run_sim out_var code_var script)
  file(WRITE "${WORK}/script.play" "${script}")
  execute_process(COMMAND ${SIM} ${ARGN} "${WORK}/script.play"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

function(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: got '${actual}', want '${wanted}'")
  endif()
endfunction()

file(MAKE_DIRECTORY "${WORK}")

run_sim(out code "roll 5\n" advise --goal gold:2 --json)
expect("fresh roll status" "${code}" 0)
string(JSON action GET "${out}" action)
string(JSON money GET "${out}" expected money)
string(JSON alternatives LENGTH "${out}" alternatives)
expect("fresh roll action" "${action}" enhance)
# Right after a roll a revert changes nothing: going on is the one alternative.
expect("fresh roll alternatives" "${alternatives}" 1)
execute_process(COMMAND ${SIM} lab --goal gold:2 --keep optimal --exact --trials 0 --json --quiet
                OUTPUT_VARIABLE lab RESULT_VARIABLE code)
string(JSON optimum GET "${lab}" exact money)
expect("advice against the lab's optimum" "${money}" "${optimum}")

# Eight stars: only a revert remains, and it names the slots to keep.
run_sim(out code "roll 9\nenhance\nenhance\nenhance\nenhance\nenhance\nenhance\nenhance\nenhance\n" advise --goal silver:3 --json)
string(JSON action GET "${out}" action)
string(JSON alternatives LENGTH "${out}" alternatives)
string(JSON first GET "${out}" alternatives 0 action)
expect("eight stars action" "${action}" revert)
expect("eight stars alternatives" "${alternatives}" 1)
expect("eight stars alternative" "${first}" revert)

run_sim(out code "roll 5\nenhance\nbogus\n" advise --goal silver:2 --json)
expect("failed command status" "${code}" 1)
string(JSON action GET "${out}" action)

run_sim(out code "state\n" advise --goal gold:1 --json)
expect("no roll status" "${code}" 1)
expect("no roll output" "${out}" "")

run_sim(out code "roll 5\n" advise --goal bonus:100 --json)
expect("bonus goal status" "${code}" 2)

# What is still to pay, exactly: on a fresh roll the lab's exact percentiles
# and chance within the budget.
run_sim(out code "roll 5\n" advise --goal silver:3 --json --budget 50万)
expect("risk status" "${code}" 0)
execute_process(COMMAND ${SIM} lab --goal silver:3 --keep optimal --exact --trials 0 --budget 50万 --json
                OUTPUT_VARIABLE lab RESULT_VARIABLE code)
foreach(p p50 p90 p99)
  string(JSON advised GET "${out}" percentiles money ${p})
  string(JSON exact GET "${lab}" exact percentiles money ${p})
  expect("risk ${p} against the lab's" "${advised}" "${exact}")
endforeach()
string(JSON advised GET "${out}" withinBudget)
string(JSON exact GET "${lab}" exact withinBudget)
expect("chance within the budget against the lab's" "${advised}" "${exact}")

# The text answer, by default: the move with its stars counted from 1, the
# money still to pay in 万/亿, and the risk lines.
execute_process(COMMAND ${SIM} advise --goal gold:3 --luck 340 --stars gold,copper,iron --budget 50万
                OUTPUT_VARIABLE out RESULT_VARIABLE code)
expect("text status" "${code}" 0)
foreach(line "best move: revert keeping star" "counted from 1" "still to pay under best play: " "两 over "
        "money still to pay, with each chance at most: p50 " "chance of reaching the goal within 50万两: ")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the text answer lacks '${line}':\n${out}")
  endif()
endforeach()
