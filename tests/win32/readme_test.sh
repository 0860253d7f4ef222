#!/usr/bin/env bash
# The README's Windows commands, run as they stand there, in a copy of the source tree with a
# home folder of its own (so a fresh ~/.wine), on a virtual X display: the first block installs
# the packages, builds the Release game, installs it stripped, readies the prefix with its fonts
# and starts the game, which must draw its maze with the Chinese fonts in place and end through
# Game -> Exit; the second block builds the installer.
# Usage: readme_test.sh SOURCE_TREE OUTPUT_FOLDER
# The game's colours come from TESSARY_MAZE_COLOURS (see x_display.sh).
set -euo pipefail
root=$(realpath "$1") out=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_display.sh
source "$here/x_display.sh"
trap stop_xvfb EXIT
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$out"
mkdir -p "$out/src" "$out/home"
# The README's blocks of commands (indented by four spaces) in its Windows section.
python3 "$root/tests/readme_blocks.py" "$root/README.md" Windows 2 "$out"
echo "== the README's commands"
cat "$out/block1.sh" "$out/block2.sh"

# The tree as a clone would have it, without its build folders.
(cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
  tar -C "$out/src" -xf -

# A player's environment: a home of their own, no prefix chosen, nothing of the CI's Wine set.
# apt waits for a lock that another apt holds rather than failing (the machine may be shared).
printf 'DPkg::Lock::Timeout "600";\n' > "$out/apt.conf"
env_vars=(env -u WINEPREFIX -u WINEDLLOVERRIDES -u WINEDEBUG HOME="$out/home"
          APT_CONFIG="$out/apt.conf")

start_xvfb
(cd "$out/src" && exec "${env_vars[@]}" bash -e "$out/block1.sh") > "$out/block1.log" 2>&1 &
pid=$!
if ! window=$(WAIT_WINDOW=1800 await_maze "$pid" "$out/game.png"); then
  tail -30 "$out/block1.log"
  kill "$pid" 2>/dev/null || true
  fail "the README's commands did not bring up the game's finished maze"
fi
# The font step is in place: the captions' fonts are replaced in the player's prefix.
grep -q 'Fonts\\\\Replacements' "$out/home/.wine/user.reg" ||
  fail "no font replacements in ~/.wine"
exit_game "$pid" "$window" || { tail -30 "$out/block1.log"; fail "the README's commands"; }
echo "the README's commands built the game and played it in a fresh ~/.wine"

game="$out/src/build/windows/tessary/tessary.exe"
for file in tessary.exe tessary-maze.exe tessary-render.exe README.txt LICENSE.txt; do
  [ -s "$out/src/build/windows/tessary/$file" ] || fail "the install lacks $file"
done
if x86_64-w64-mingw32-objdump -h "$game" | grep -q '\.debug'; then
  fail "the installed game carries debug sections"
fi
echo "installed stripped: tessary.exe is $(stat -c %s "$game") bytes"

(cd "$out/src" && "${env_vars[@]}" bash -e "$out/block2.sh") > "$out/block2.log" 2>&1 ||
  { tail -30 "$out/block2.log"; fail "the README's installer command"; }
msi=$(ls "$out/src/build/windows/"tessary-*-windows-x86_64.msi 2>/dev/null || true)
[ -n "$msi" ] && [ -s "$msi" ] || fail "no installer built"
echo "the README's installer command built ${msi##*/}"
