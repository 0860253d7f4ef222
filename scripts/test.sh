#!/usr/bin/env bash
# Sets everything up, then builds and runs every test twice: in a normal build and in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer that stops at the first report; then the
# maze tests once more with ThreadSanitizer, the page in headless Chromium, the Windows build
# under Wine, the fuzzers, the Debian package (built, checked, installed, played and purged),
# and last the formatting of every C++ file.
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

echo "== thread sanitizer build of the maze tests"
# Only the maze tests and the tools: the seed search is the one place with threads.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_TSAN=ON \
  -DTESSARY_WITH_QT=OFF -DTESSARY_WITH_BENCH=OFF
cmake --build build/tsan --parallel "$jobs" --target tessary_maze_tests tessary-maze tessary-render
# The test programs left unbuilt show up as *_NOT_BUILT placeholders.
ctest --test-dir build/tsan --output-on-failure --parallel "$jobs" --timeout 900 -E '_NOT_BUILT$'

bash scripts/ci/web.sh build/test
bash scripts/ci/windows.sh
bash scripts/ci/fuzz.sh
bash scripts/package-test.sh
# Last, so that a formatting slip hides no test's result.
bash scripts/ci/format.sh
