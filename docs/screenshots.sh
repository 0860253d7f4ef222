#!/usr/bin/env bash
# Takes the README's two pictures of the game window on a virtual X display:
# docs/screenshot-square.png and docs/screenshot-hex.png. Needs a built game (build/ or $1).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/src/qt/tessary}
[ -x "$game" ] || { echo "no game program at $game (bash scripts/play.sh builds it)"; exit 1; }

display=91
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
Xvfb ":${display}" -screen 0 1024x768x24 -nolisten tcp -noreset &
xvfb=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":${display}" QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done

"$game" &
game_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Tessary$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the game window did not appear"; exit 1; }
xdotool windowfocus --sync "$window"

# Waits until two pictures a moment apart are the same: the drawing has finished.
settle() {
  local previous= now
  for _ in $(seq 100); do
    sleep 0.4
    now=$(import -window "$window" rgb:- | md5sum)
    [ "$now" = "$previous" ] && return
    previous=$now
  done
}

# Square cells: walk a few steps; a blocked key only beeps.
settle
xdotool key --delay 120 Down Right Down Right Down Right Down Right Down Right Down Right
settle
import -window "$window" docs/screenshot-square.png

# Hexagonal cells, from the Style menu, with a few steps down and down-right.
xdotool key --delay 300 alt+s h
settle
xdotool key --delay 120 Down Next Down Next Down End Down Next Down Next
settle
import -window "$window" docs/screenshot-hex.png

xdotool key --delay 300 alt+g e
wait "$game_pid" || true
game_pid=
echo "wrote docs/screenshot-square.png and docs/screenshot-hex.png"
