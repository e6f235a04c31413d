#!/usr/bin/env bash
# Builds Korvane and runs every test twice: once optimised, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the script
# reader and the asset loader briefly. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

run_suite() {
  local dir="$1"
  shift
  echo "== configure ${dir} $*"
  cmake -S . -B "${dir}" -G Ninja "$@"
  echo "== build ${dir}"
  cmake --build "${dir}"
  echo "== test ${dir}"
  ctest --test-dir "${dir}" --output-on-failure -j2 --timeout 300
}

run_suite out/release -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DKORVANE_BENCHMARKS=ON
# -O1 with line tables only: quick to build, still readable sanitizer reports.
run_suite out/asan -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=-O1 -g1" -DKORVANE_SANITIZE=ON -DKORVANE_BENCHMARKS=OFF
# A short fuzz of each target from the committed seeds, bounded in time.
echo "== fuzz"
bash scripts/fuzz.sh 30
