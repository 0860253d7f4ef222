#!/usr/bin/env bash
# The Windows game program itself under Wine on a virtual X display: it draws a maze, walks on
# key presses, opens and closes the About box, and ends through the Game menu's Exit; its
# controls come from version 6 of the common controls.
# Usage: e2e_test.sh WINE TESSARY_EXE OUTPUT_FOLDER COMCTL_PROBE_EXE
set -euo pipefail
wine=$1 game=$2 out=$3 probe=$4
mkdir -p "$out"

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (bash scripts/setup.sh)"; exit 1; }
done

xvfb_pid='' game_pid=''
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# The first free display from :93 up.
for n in $(seq 93 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=":$n"
    break
  fi
  xvfb_pid=''
done
[ -n "$xvfb_pid" ] || { echo "no Xvfb display could be started"; exit 1; }

# How many pixels of one colour (hex RRGGBB) a picture holds.
count() { convert "$1" -format %c histogram:info:- | awk -v c="#$2" 'toupper($3) == toupper(c) { sub(":", "", $1); n += $1 } END { print n + 0 }'; }
shot() { import -window "$1" "$2" 2>/dev/null; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }

floor=767676 wall_top=ECECEC green=00FF00

# Wine's desktop takes the display of the first program of a session: the tests before ran
# without one, so this one waits until their session has ended and starts its own.
wineserver -w

started=$(date +%s%N)
"$wine" "$game" &
game_pid=$!

window=''
for _ in $(seq 1 300); do
  window=$(window_named '^Tessary$')
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  code=0
  kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid" || code=$?; echo "the game ended with $code"; }
  echo "FAIL: the game window did not appear"
  exit 1
fi

# The drawing is finished when the player's green mark (the last thing drawn) is in the
# picture with floor and wall tops, and the picture holds still.
picture="$out/start.png" previous="$out/previous.png" finished=''
rm -f "$previous"
for _ in $(seq 1 200); do
  if shot "$window" "$picture" && [ -f "$previous" ] && cmp -s "$picture" "$previous" &&
     [ "$(count "$picture" $floor)" -gt 1000 ] && [ "$(count "$picture" $wall_top)" -gt 1000 ] &&
     [ "$(count "$picture" $green)" -gt 0 ]; then
    finished=1
    break
  fi
  [ -f "$picture" ] && cp "$picture" "$previous"
  sleep 0.2
done
[ -n "$finished" ] || { echo "FAIL: the first drawing did not finish"; exit 1; }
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
rm -f "$previous"
echo "walked, About opened and closed, Exit with code 0"
