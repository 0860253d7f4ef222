#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a while (TESSARY_FUZZ_SECONDS, 20 by default)
# from its seed corpus, in one process per core. Any finding fails: its input is
# left in build/fuzz/findings; once the fault is fixed, copy it into tests/fuzz/corpus/<target>/
# as a regression case.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/setup.sh clang
major=$(clang++ -dumpversion | cut -d. -f1)
bash scripts/setup.sh "libclang-rt-${major}-dev"

seconds=${TESSARY_FUZZ_SECONDS:-20}
jobs=$(nproc)
build=build/fuzz

echo "== fuzz build (clang ${major})"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARY_FUZZ=ON
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
rm -rf "$build/findings" "$build/work"
mkdir -p "$build/findings"
root=$PWD
failed=0
for target in device_context_fuzzer numbers_fuzzer game_fuzzer; do
  echo "== fuzz $target for ${seconds} s on ${jobs} cores"
  work="$root/$build/work/$target"
  mkdir -p "$work/corpus"
  # One fuzzing process a core; they share what they find through the work corpus, and each
  # writes its log there. New inputs go to the work corpus; the corpus in the tree is only read.
  if (cd "$work" && "$root/$build/tests/fuzz/$target" -jobs="$jobs" -workers="$jobs" \
      -max_total_time="$seconds" -max_len=1024 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$root/$build/findings/$target-" \
      corpus "$root/tests/fuzz/corpus/$target" >"$work/jobs.log" 2>&1); then
    grep -h "stat::number_of_executed_units" "$work"/fuzz-*.log |
      awk '{ runs += $2 } END { print "runs on all cores:", runs }'
  else
    failed=1
    for log in "$work"/fuzz-*.log; do
      if grep -qE "ERROR|fuzz check failed" "$log"; then tail -n 60 "$log"; fi
    done
    echo "fuzz: $target found a fault; its input:" "$build/findings/$target"-*
  fi
done
exit "$failed"
