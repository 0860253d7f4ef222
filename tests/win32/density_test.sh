#!/usr/bin/env bash
# The Windows window at the densities of dense screens under Wine: the prefix's dots per inch
# set to each start density in turn, then a WM_DPICHANGED to another (density_check.cpp).
# Usage: density_test.sh WINE CHECK_EXE
set -euo pipefail
wine=$1 check=$2

command -v Xvfb >/dev/null || { echo "Xvfb is needed (bash scripts/setup.sh)"; exit 1; }
source "$(dirname "$0")/x_display.sh"

desktop='HKCU\Control Panel\Desktop'
xvfb_pid=''
cleanup() {
  "$wine" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
  wineserver -w
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
# Wine's desktop takes the display of the first program of a session (see e2e_test.sh).
wineserver -w
start_xvfb 2560x1600  # room for the window at twice its size

failures=0
# START_DPI NEW_DPI: 1x to 2x, 1.25x to 1.75x, 1.5x back to 1x.
for pair in "96 192" "120 168" "144 96"; do
  set -- $pair
  "$wine" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  wineserver -w  # the density is read when a session starts
  echo "== from $1 to $2 dpi"
  "$wine" "$check" "$1" "$2" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || { echo "FAIL: $failures of the moves"; exit 1; }
