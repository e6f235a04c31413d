#!/usr/bin/env bash
# Ctrl-C during a lab run: the weapons finished so far are reported, marked
# partial, the exit status is 1, and the CSV holds exactly those rows.
# Usage: lab_interrupt_check.sh KORVANE_SIM
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Job control gives the run a process group of its own, where Ctrl-C is not
# ignored as it is for a script's background jobs.
set -m

fail() {
  echo "$1" >&2
  cat "$dir/err.txt" >&2
  exit 1
}

# Runs the simulator with ARGS, sends SIGINT after SECONDS, expects status 1.
# Usage: stopped_after SECONDS WHAT ARGS...
stopped_after() {
  local seconds="$1" what="$2"
  shift 2
  "$sim" "$@" >"$dir/out.txt" 2>"$dir/err.txt" &
  local pid=$!
  sleep "$seconds"
  kill -INT "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status after Ctrl-C in $what, expected 1"
}

# Runs the lab long enough to be interrupted (nothing is written before the
# report: let the run get going a while), sends SIGINT, checks the status.
interrupt() {
  rm -f "$dir/run.csv"
  stopped_after 2 "the weapons' run" lab --goal gold:4 --keep gold --trials 1000000 --force --quiet \
    --csv "$dir/run.csv" "$@"
  grep -q "stopping" "$dir/err.txt" || fail "no word of stopping on standard error"
}

interrupt --json
grep -q '"partial":true' "$dir/out.txt" || fail "the JSON is not marked partial"
trials=$(grep -o '"trials":[0-9]*' "$dir/out.txt" | cut -d: -f2)
rows=$(($(wc -l <"$dir/run.csv") - 1))
[ "$trials" -gt 0 ] && [ "$trials" -lt 1000000 ] || fail "$trials weapons reported"
[ "$rows" -eq "$trials" ] || fail "$rows CSV rows for $trials weapons reported"

interrupt
head -1 "$dir/out.txt" | grep -q "^partial: stopped by Ctrl-C after [0-9,]* of 1,000,000 weapons" ||
  fail "the text report is not marked partial: $(head -1 "$dir/out.txt")"
# Ctrl-C during the exact work, once the weapons are done: the report still
# comes, marked partial, with the exact figures as far as they were worked out.
stopped_after 3 "the exact work" lab --goal gold:3 --keep gold --exact --trials 200 --threads 2 --json
grep -q '"partial":true' "$dir/out.txt" || fail "the exact work's report is not marked partial"
grep -q '"trials":[0-9]*,' "$dir/out.txt" || fail "the weapons finished before Ctrl-C are not reported"

# Ctrl-C while advise works out what is still to pay: the advice still
# comes, marked partial, with the figures known so far.
export XDG_CACHE_HOME="$dir/cache"
printf 'roll 42\n' >"$dir/script.play"
"$sim" advise --goal gold:5 "$dir/script.play" >/dev/null 2>"$dir/err.txt" || fail "gold:5 was not solved"
stopped_after 2 "advise" advise --goal gold:5 --risk --budget 1e12 --json "$dir/script.play"
grep -q '"partial":true' "$dir/out.txt" || fail "advise's answer is not marked partial"
grep -q '"action":"enhance"' "$dir/out.txt" || fail "advise's move is missing"
grep -q "stopped by Ctrl-C" "$dir/err.txt" || fail "advise says nothing of stopping"

echo "ok: $trials weapons reported and written after Ctrl-C; advise answered in part"
