# Shared by the Windows tests that show the game: sourced, not run.
#   start_xvfb [WxH]      a virtual X display (1024x768 unless told) on the first free number
#                         from :93 up (DISPLAY set; stopped by stop_xvfb, which the caller's
#                         EXIT trap runs)
#   count PICTURE RRGGBB  how many pixels of one colour a picture holds
#   counts PICTURE RRGGBB...
#                         the same for several colours at once, on one line
#   shot WINDOW PICTURE   a screenshot of one window
#   window_named REGEX    the first visible window whose name matches
#   wait_finished_maze WINDOW PICTURE
#                         waits until the window shows a finished maze (floor, wall tops and the
#                         player's green mark, the picture holding still); fails after 40 s
#   maze_colours WINE MAZE_COLOURS_EXE
#                         the colours (RRGGBB) the game paints its floor, its wall tops and its
#                         trail in, from its own colour table: maze_floor, maze_wall_top and
#                         maze_green; without it they come from TESSARY_MAZE_COLOURS ("floor
#                         top trail", as scripts/ci/windows.sh takes it from that program)
#   await_maze, exit_game  (below)
#   play_finished_maze WINE GAME PICTURE
#                         starts the game (a Unix or a Windows path) in a Wine session of its
#                         own, waits for its finished maze, then ends it through Game -> Exit
#                         and checks its exit code 0
xvfb_pid=''
start_xvfb() {
  local n size=${1:-1024x768}
  for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (bash scripts/setup.sh)"; return 1; }
  done
  for n in $(seq 93 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    xvfb_pid=''
  done
  echo "no Xvfb display could be started"
  return 1
}
stop_xvfb() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }

count() { counts "$1" "$2"; }
counts() {
  local picture=$1
  shift
  convert "$picture" -format %c histogram:info:- |
    awk -v colours="$*" 'BEGIN { k = split(toupper(colours), c, " ") }
      { for (i = 1; i <= k; i++) if (toupper($3) == "#" c[i]) { sub(":", "", $1); n[i] += $1 } }
      END { line = ""; for (i = 1; i <= k; i++) line = line (i > 1 ? " " : "") (n[i] + 0); print line }'
}
shot() { import -window "$1" "$2" 2>/dev/null; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }

set_maze_colours() {
  read -r maze_floor maze_wall_top maze_green <<< "$1" || true
  [ -n "$maze_green" ] || { echo "no maze colours in '$1'" >&2; return 1; }
}
maze_colours() { set_maze_colours "$("$1" "$2" | tr -d '\r')"; }
maze_floor='' maze_wall_top='' maze_green=''
if [ -n "${TESSARY_MAZE_COLOURS:-}" ]; then set_maze_colours "$TESSARY_MAZE_COLOURS"; fi
wait_finished_maze() {
  local window=$1 picture=$2 previous="$2.previous.png"
  [ -n "$maze_green" ] || { echo "the maze's colours are not known (maze_colours)" >&2; return 1; }
  rm -f "$previous"
  for _ in $(seq 1 200); do
    if shot "$window" "$picture" && [ -f "$previous" ] && cmp -s "$picture" "$previous" &&
       [ "$(count "$picture" $maze_floor)" -gt 1000 ] &&
       [ "$(count "$picture" $maze_wall_top)" -gt 1000 ] &&
       [ "$(count "$picture" $maze_green)" -gt 0 ]; then
      rm -f "$previous"
      return 0
    fi
    [ -f "$picture" ] && cp "$picture" "$previous"
    sleep 0.2
  done
  rm -f "$previous"
  return 1
}

# await_maze PID PICTURE: the game's window, once program PID (the game, or what starts it) has
# it showing a finished maze; waits up to WAIT_WINDOW seconds for the window (30 by default).
await_maze() {
  local pid=$1 picture=$2 window=''
  for _ in $(seq 1 $((${WAIT_WINDOW:-30} * 10))); do
    window=$(window_named '^Tessary$')
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "FAIL: the game window did not appear" >&2; return 1; }
  wait_finished_maze "$window" "$picture" ||
    { echo "FAIL: no finished maze in the game's window" >&2; return 1; }
  echo "$window"
}

# exit_game PID WINDOW: Game -> Exit by its access keys; PID must then end with code 0.
exit_game() {
  local pid=$1 window=$2 code=0
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+g e
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    echo "FAIL: the game did not end after Exit"
    return 1
  fi
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || { echo "FAIL: ended with code $code"; return 1; }
}

play_finished_maze() {
  local wine=$1 game=$2 picture=$3 pid window
  # Wine's desktop takes the display of the first program of a session.
  wineserver -w
  "$wine" "$game" &
  pid=$!
  window=$(await_maze "$pid" "$picture") || { kill "$pid" 2>/dev/null || true; return 1; }
  exit_game "$pid" "$window"
}
