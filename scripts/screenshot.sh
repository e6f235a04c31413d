#!/usr/bin/env bash
# Opens the real window under a virtual X server, plays a fixed short game
# through its widgets (roll, five enhancements, two ticked stars, a revert,
# three more enhancements, one more tick) and saves the window's picture to
# docs/screenshot.png, or to the file given as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."

output="${1:-docs/screenshot.png}"
bash scripts/setup.sh
cmake -S . -B out/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build out/release --target korvane

mkdir -p "$(dirname "$output")"
xvfb-run -a -s "-screen 0 1280x900x24" \
  out/release/app/korvane --demo-screenshot "$output"
echo "screenshot.sh: saved $output" >&2
