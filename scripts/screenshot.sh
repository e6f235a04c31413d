#!/usr/bin/env bash
# Opens the real window under a virtual X server, plays a fixed short game
# through its widgets (roll, five enhancements, two ticked stars, a revert,
# three more enhancements, one more tick) and saves the window's picture to
# docs/screenshot.png, or to the file given as the last argument.
#
# With --advisor it then also opens the advisor (策略) beside the dialog,
# plays on as the advisor says until it advises keeping a star, ticks that
# star with the advisor's button, types the budget 5000万 and saves both
# windows side by side to
# advisor.png in the same folder.
#
#   bash scripts/screenshot.sh [--advisor] [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/.."

advisor=""
if [ "${1:-}" = "--advisor" ]; then
  advisor="yes"
  shift
fi
output="${1:-docs/screenshot.png}"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target korvane

mkdir -p "$(dirname "$output")"
arguments=(--demo-screenshot "$output")
if [ -n "$advisor" ]; then
  arguments+=(--advisor-screenshot "$(dirname "$output")/advisor.png")
fi
xvfb-run -a -s "-screen 0 1280x900x24" out/release/app/korvane "${arguments[@]}"
echo "screenshot.sh: saved $output${advisor:+ and $(dirname "$output")/advisor.png}" >&2
