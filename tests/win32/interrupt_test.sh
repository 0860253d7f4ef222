#!/usr/bin/env bash
# Ctrl+C in the console of both Windows tools under Wine (Wine turns the terminal's SIGINT into
# the console's Ctrl+C event): each ends with STATUS_CONTROL_C_EXIT (0xC000013A, of which a
# Unix parent sees the low byte, 58), never 0, and tessary-render leaves its temporary file
# behind no more than it replaces the earlier picture.
# Usage: interrupt_test.sh WINE MAZE_EXE RENDER_EXE WORK_FOLDER
set -euo pipefail
wine=$1 maze=$2 render=$3 work=$4
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work/shots"
echo "an earlier picture" > "$work/shots/maze.png"

# interrupt LABEL READY_TEST COMMAND...: starts the command, waits until READY_TEST holds (and a
# second more, well into the work), sends SIGINT and checks the exit code.
interrupt() {
  local label=$1 ready=$2 code=0
  shift 2
  "$@" > "$work/$label.out" 2> "$work/$label.err" &
  local pid=$!
  for _ in $(seq 1 240); do
    if eval "$ready"; then break; fi
    kill -0 "$pid" 2>/dev/null || fail "$label ended before it could be interrupted"
    sleep 0.25
  done
  sleep 1
  kill -INT "$pid"
  wait "$pid" || code=$?
  [ "$code" -eq 58 ] || fail "$label ended with $code after Ctrl+C, not 58 (0xC000013A)"
  echo "$label: ended by Ctrl+C with 0xC000013A"
}

has_temporary() { [ -n "$(find "$work/shots" -name '.tessary-render-*' -print -quit)" ]; }
interrupt render has_temporary "$wine" "$render" --style square --size 4000x4000 --tilt 30 \
  --timer 1 --candidates 1000000 --out "Z:${work//\//\\}\\shots\\maze.png"
[ "$(ls -A "$work/shots")" = "maze.png" ] || fail "left in the folder: $(ls -A "$work/shots")"
[ "$(cat "$work/shots/maze.png")" = "an earlier picture" ] || fail "the earlier picture changed"

interrupt maze true "$wine" "$maze" search --style square --cols 2001 --rows 2000 \
  --seed-text 1 --candidates 1000000
