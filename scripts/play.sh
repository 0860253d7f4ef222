#!/usr/bin/env bash
# Sets everything up, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTESSARY_WITH_BENCH=OFF
cmake --build build --parallel "$(nproc)" --target tessary
exec ./build/src/qt/tessary
