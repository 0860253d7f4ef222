#!/usr/bin/env bash
# The Windows game program itself under Wine on a virtual X display: it draws a maze, walks on
# key presses, opens and closes the About box, and ends through the Game menu's Exit; its
# controls come from version 6 of the common controls.
# Usage: e2e_test.sh WINE TESSARY_EXE OUTPUT_FOLDER COMCTL_PROBE_EXE MAZE_COLOURS_EXE
set -euo pipefail
wine=$1 game=$2 out=$3 probe=$4 colours=$5
mkdir -p "$out"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_display.sh
source "$here/x_display.sh"

game_pid=''
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" || true; fi
  stop_xvfb
}
trap cleanup EXIT
maze_colours "$wine" "$colours"
start_xvfb
floor=$maze_floor wall_top=$maze_wall_top green=$maze_green

# Wine's desktop takes the display of the first program of a session: the tests before ran
# without one, so this one waits until their session has ended and starts its own.
wineserver -w

started=$(date +%s%N)
"$wine" "$game" &
game_pid=$!
# The window shows its empty frame before the first maze's search (a quarter of a second), not
# only once the maze is drawn: pictures of it from when it is on the screen show its drawing
# area in the background colour, with no floor, in two pictures or more (a window that waited
# for its search shows that frame in one picture at most, and rarely). The pictures are taken
# back to back with one colour count each, so that a loaded machine still takes three or more.
background=F0F0F0 empty_since='' empty_for=0 empty_shots=0 first_window=''
for _ in $(seq 1 1500); do
  [ -n "$first_window" ] || first_window=$(window_named '^Tessary$')
  if [ -n "$first_window" ] && shot "$first_window" "$out/first.png"; then
    now=$(date +%s%N)
    read -r floor_pixels background_pixels <<< "$(counts "$out/first.png" $floor $background)"
    if [ "$floor_pixels" -gt 0 ]; then break; fi
    if [ "$background_pixels" -gt 50000 ]; then
      [ -n "$empty_since" ] || empty_since=$now
      empty_shots=$((empty_shots + 1))
      empty_for=$(( (now - empty_since) / 1000000 ))
    fi
  else
    sleep 0.02
  fi
  kill -0 "$game_pid" 2>/dev/null || break
done
echo "the empty frame was in $empty_shots pictures over $empty_for ms before the maze"
if [ "$empty_shots" -lt 2 ]; then
  echo "FAIL: the window showed no empty frame before the first maze's search"
  exit 1
fi
# The drawing is finished when the player's green mark (the last thing drawn) is in the
# picture with floor and wall tops, and the picture holds still.
picture="$out/start.png"
window=$(await_maze "$game_pid" "$picture") || exit 1
echo "start to finished picture: $(( ($(date +%s%N) - started) / 1000000 )) ms (within one poll)"
green_at_start=$(count "$picture" $green)

# The manifest's Common-Controls 6 dependency: comctl32 comes from its side-by-side assembly
# (Wine's DllGetVersion says 5.81 for both versions, so only the module's path tells them apart).
comctl=$("$wine" "$probe" | tr -d '\r') || { echo "FAIL: no comctl32 in the game: $comctl"; exit 1; }
echo "comctl32 in the game: $comctl"
if ! grep -qi '\\winsxs\\[^\\]*common-controls[^\\]*_6\.0\.' <<< "$comctl" ||
   grep -qi 'system32' <<< "$comctl"; then
  echo "FAIL: the game did not load version 6 of the common controls"
  exit 1
fi

# From the start cell only right and down can be open, and one of them is: walking down and
# right in turn surely moves (a blocked move only beeps).
xdotool windowfocus --sync "$window"
xdotool key --delay 150 Down Right Down Right Down Right Down Right
walked="$out/walked.png" green_now=0
for _ in $(seq 1 50); do
  sleep 0.2
  shot "$window" "$walked" || continue
  green_now=$(count "$walked" $green)
  [ "$green_now" -gt $((green_at_start + 10)) ] && break
done
[ "$green_now" -gt $((green_at_start + 10)) ] || { echo "FAIL: no green trail after the key presses"; exit 1; }
[ "$(count "$walked" $floor)" -gt 1000 ] || { echo "FAIL: no floor in the picture"; exit 1; }
[ "$(count "$walked" $wall_top)" -gt 1000 ] || { echo "FAIL: no wall tops in the picture"; exit 1; }

# The About box from the Help menu, closed with its OK button (the default one).
xdotool key --delay 300 alt+h a
about=''
for _ in $(seq 1 100); do about=$(window_named '^关于$'); [ -n "$about" ] && break; sleep 0.1; done
[ -n "$about" ] || { echo "FAIL: the About box did not open"; exit 1; }
sleep 0.5
import -window root "$out/about.png" 2>/dev/null || true
xdotool windowfocus --sync "$about"
xdotool key Return
for _ in $(seq 1 100); do [ -z "$(window_named '^关于$')" ] && break; sleep 0.1; done
[ -z "$(window_named '^关于$')" ] || { echo "FAIL: the About box did not close"; exit 1; }

# Exit from the Game menu by its access keys ends the program cleanly.
xdotool windowfocus --sync "$window"
xdotool key --delay 300 alt+g e
code=0
for _ in $(seq 1 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "FAIL: the game did not end after Exit"; exit 1; fi
wait "$game_pid" || code=$?
game_pid=''
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; exit 1; }
echo "walked, About opened and closed, Exit with code 0"
