#!/usr/bin/env bash
# Builds Korvane and runs every test twice: once optimised, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the script
# reader and the asset loader briefly. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# One suite per preset (CMakePresets.json): configure, build, test.
run_suite() {
  local preset="$1"
  echo "== configure ${preset}"
  cmake --preset "${preset}"
  echo "== build ${preset}"
  cmake --build --preset "${preset}"
  echo "== test ${preset}"
  ctest --preset "${preset}"
}

# Optimised, with warnings as errors.
run_suite release
# Built by clang, a second compiler's warnings and checks, and quicker to
# build; -O1 with line tables only, still readable sanitizer reports.
run_suite asan
# A short fuzz of each target from the committed seeds, bounded in time.
echo "== fuzz"
bash scripts/fuzz.sh 30
