#!/usr/bin/env bash
# Fuzzes the script reader and the asset loader with libFuzzer: builds both
# targets with clang-14 under AddressSanitizer and UndefinedBehaviorSanitizer
# in out/asan, from the sanitizer suite's own libraries (which carry the
# fuzzer's coverage), then runs each for SECONDS
# (default 60) from the committed seed corpus in fuzz/corpus/. New inputs go
# to out/fuzz/work/TARGET/corpus, crashing ones (any single allocation above
# 256 MiB included) to out/fuzz/work/TARGET/artifacts.
# Prints one line per target; exits 1 when any target crashed.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
bash scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset fuzz

# Runs one target for SECONDS; returns non-zero when it crashed.
fuzz_one() {
  local target="$1" work="out/fuzz/work/$1"
  rm -rf "${work}/artifacts"
  mkdir -p "${work}/corpus" "${work}/artifacts"
  local log="${work}/log.txt" result=0
  # The first folder receives new inputs; the committed seeds stay as they are.
  # One input may not take more than a roll should: a bigger allocation is a crash.
  "out/asan/fuzz/${target}_fuzz" -max_total_time="${seconds}" -print_final_stats=1 \
    -malloc_limit_mb=256 \
    -artifact_prefix="${work}/artifacts/" "${work}/corpus" "fuzz/corpus/${target}" \
    >"${log}" 2>&1 || result=$?
  local runs crashes
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "${log}" | tail -1)"
  crashes="$(find "${work}/artifacts" -type f | wc -l)"
  echo "fuzz: ${target}: ${runs:-0} executions in ${seconds} s, ${crashes} crashes," \
    "corpus $(find "${work}/corpus" -type f | wc -l) inputs"
  if [ "${result}" -ne 0 ] || [ "${crashes}" -ne 0 ]; then
    echo "fuzz: ${target} FAILED (exit ${result}); see ${log} and ${work}/artifacts" >&2
    tail -40 "${log}" >&2
    return 1
  fi
}

# The two targets side by side, one a core.
fuzz_one script_reader &
reader=$!
fuzz_one asset_loader &
loader=$!
status=0
wait "${reader}" || status=1
wait "${loader}" || status=1
exit "${status}"
