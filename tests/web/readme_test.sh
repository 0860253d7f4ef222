#!/usr/bin/env bash
# The README's browser commands, run as they stand there, as a player on a Debian machine runs
# them: the packages, the page's build (the step that links the page runs again, where
# emscripten's own JavaScript modules must be found), and the server, started in the
# background, which must serve the page, its script and its WebAssembly.
# It runs in the tree whose build/web the page's CI step has just built (a build of its own
# would double the CI's longest step), with the page's output removed first so that the link
# runs again, in a network of its own where it can have one (so port 8000 is free), without a
# NODE_PATH from outside and, as on a machine of root without sudo, with no sudo.
# Usage: readme_test.sh SOURCE_TREE OUTPUT_FOLDER
set -euo pipefail
root=$(realpath "$1") out=$(realpath -m "$2")
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$out"
mkdir -p "$out/bin"
python3 "$root/tests/readme_blocks.py" "$root/README.md" "Play in a browser" 1 "$out"
echo "== the README's commands"
cat "$out/block1.sh"

if [ "$(id -u)" -eq 0 ]; then
  printf '#!/bin/sh\necho "sudo: not found" >&2\nexit 127\n' > "$out/bin/sudo"
  chmod +x "$out/bin/sudo"
fi
printf 'DPkg::Lock::Timeout "600";\n' > "$out/apt.conf"
rm -f "$root/build/web/page/tessary.js" "$root/build/web/page/tessary.wasm"

cat > "$out/run.sh" <<RUN
set -euo pipefail
if command -v ip >/dev/null; then ip link set lo up 2>/dev/null || true; fi
cd "$root"
bash -e "$out/block1.sh" > "$out/block1.log" 2>&1 &
server=\$!
for _ in \$(seq 1 1200); do
  if curl -sf http://127.0.0.1:8000/ -o "$out/index.html" 2>/dev/null; then break; fi
  kill -0 "\$server" 2>/dev/null || { tail -30 "$out/block1.log"; echo "FAIL: the commands ended"; exit 1; }
  sleep 0.5
done
status=0
curl -sf http://127.0.0.1:8000/ -o "$out/index.html" || status=1
curl -sf http://127.0.0.1:8000/tessary.js -o "$out/tessary.js" || status=1
curl -sf http://127.0.0.1:8000/tessary.wasm -o "$out/tessary.wasm" || status=1
pkill -P "\$server" 2>/dev/null || true
kill "\$server" 2>/dev/null || true
wait "\$server" 2>/dev/null || true
exit \$status
RUN
run=(env -u NODE_PATH PATH="$out/bin:$PATH" APT_CONFIG="$out/apt.conf" bash "$out/run.sh")
if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then run=(unshare -n "${run[@]}"); fi
"${run[@]}" || { tail -30 "$out/block1.log"; fail "the README's browser commands"; }

grep -q 'tessary.js' "$out/index.html" || fail "the page served is not the game's index.html"
[ "$(head -c 4 "$out/tessary.wasm" | od -An -c | tr -d ' ')" = '\0asm' ] ||
  fail "tessary.wasm served is not WebAssembly"
echo "the README's commands built the page and served it: index.html, tessary.js and" \
  "$(stat -c %s "$out/tessary.wasm") bytes of tessary.wasm"
