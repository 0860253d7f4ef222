#!/usr/bin/env bash
# The page: builds it with emscripten and plays it in headless Chromium against tessary-render.
# usage: scripts/ci/web.sh [NATIVE_BUILD_DIR]   (the build that has tools/tessary-render)
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build/test}

extra=(emscripten chromium)
command -v node >/dev/null || extra+=(nodejs)
command -v npm >/dev/null || extra+=(npm)
bash scripts/setup.sh "${extra[@]}"

if [ ! -x "$native/tools/tessary-render" ] || [ ! -x "$native/tools/tessary-maze" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$native" --parallel "$(nproc)" --target tessary-render tessary-maze
fi

# Debian's emscripten finds its own modules there when node is not Debian's.
export NODE_PATH=/usr/share/nodejs
echo "== web build"
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DTESSARY_WERROR=ON
cmake --build build/web --parallel "$(nproc)"

echo "== web test"
driver=build/web/test-driver
mkdir -p "$driver/work"
# The driver's dependencies at the versions that tests/web/package-lock.json pins.
if ! cmp -s tests/web/package-lock.json "$driver/package-lock.json" ||
   [ ! -d "$driver/node_modules/puppeteer-core" ] || [ ! -d "$driver/node_modules/lighthouse" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$driver/"
  # Lighthouse launches Debian's Chromium, as the tests do: no browser of its own.
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$driver" --no-audit --no-fund --loglevel=error
fi
cp tests/web/*.mjs "$driver/"
unset NODE_PATH
# The update checks write a next build with the build's own service worker script.
export TESSARY_SOURCE_DIR=$PWD
# The native drawing of the same scene, for the redraw's figures, when the build has it.
node "$driver/page_test.mjs" build/web/page "$native/tools/tessary-render" "$native/tools/tessary-maze" \
  "$(command -v chromium)" "$driver/work" "$native/bench/tessary_bench_scene"

echo "== the README's browser commands"
# Last: it links the page again in build/web (and serves it) as the README has a player do.
bash tests/web/readme_test.sh . build/web/readme-test
