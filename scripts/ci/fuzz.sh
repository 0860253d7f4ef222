#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a while (TESSARY_FUZZ_SECONDS, 20 by default)
# from its seed corpus, in as many processes as there are cores. Any finding fails: its input is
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
failed=0
for target in device_context_fuzzer numbers_fuzzer game_fuzzer; do
  echo "== fuzz $target for ${seconds} s"
  work="$build/work/$target"
  mkdir -p "$work"
  log="$build/findings/$target.log"
  # New inputs go to the work folder; the corpus in the tree is only read. Each core runs
  # fuzzing jobs of its own, which share what they find.
  if "$build/tests/fuzz/$target" -fork="$jobs" -max_total_time="$seconds" -max_len=1024 \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target-" \
      "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E "^#[0-9]+: cov" "$log" | tail -n 1 || true
  else
    failed=1
    tail -n 60 "$log"
    echo "fuzz: $target found a fault; its input:" "$build/findings/$target"-*
  fi
done
exit "$failed"
