#!/usr/bin/env bash
# korvane_command_line_test.sh KORVANE MANPAGE: the window program answers
# --help and --version, and refuses what it does not know, with no display at
# all; the man page names every option --help lists.
set -uo pipefail
korvane="$1"
page="$(sed 's/\\-/-/g' "$2")"
failures=0

# CASE EXPECTED_STATUS STREAM PATTERN ARGUMENTS...
check() {
  local name="$1" expected="$2" stream="$3" pattern="$4"
  shift 4
  local out err status
  out="$(mktemp)" err="$(mktemp)"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$korvane" "$@" >"$out" 2>"$err"
  status=$?
  local text
  if [ "$stream" = out ]; then text="$(cat "$out")"; else text="$(cat "$err")"; fi
  if [ "$status" -ne "$expected" ] || ! grep -qE -- "$pattern" <<<"$text"; then
    echo "FAILED $name: status $status (wanted $expected); stdout: $(cat "$out"); stderr: $(cat "$err")" >&2
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
  rm -f "$out" "$err"
}

check help 0 out '--version' --help
check short_help 0 out '^Usage: korvane' -h
check version 0 out '^korvane [0-9]+\.[0-9]+' --version
check unknown_option 2 err "^korvane: unknown option 'bogus'" --bogus
check unexpected_argument 2 err "^korvane: unexpected argument 'extra'" extra
check missing_value 2 err "^korvane: Missing value after" --demo-screenshot
check advisor_shot_alone 2 err "needs --demo-screenshot" --advisor-screenshot a.png

for option in $("$korvane" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  if ! grep -qF -- "$option" <<<"$page"; then
    echo "FAILED man page: $option is missing" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
