#!/usr/bin/env bash
# Sets everything up, then builds and runs every test twice: in a normal build and in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer that stops at the first report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)

echo "== normal build"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_WERROR=ON
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs" --timeout 600

echo "== sanitizer build"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_WITH_BENCH=OFF
cmake --build build/asan --parallel "$jobs"
ctest --test-dir build/asan --output-on-failure --parallel "$jobs" --timeout 900
bash scripts/ci/fuzz.sh
