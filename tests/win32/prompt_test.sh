#!/usr/bin/env bash
# The Windows prompt line in a narrow window under Wine (prompt_check.cpp), on a display of its
# own.
# Usage: prompt_test.sh WINE CHECK_EXE
set -euo pipefail
wine=$1 check=$2

source "$(dirname "$0")/x_display.sh"
cleanup() {
  wineserver -w
  stop_xvfb
}
trap cleanup EXIT
# Wine's desktop takes the display of the first program of a session (see e2e_test.sh).
wineserver -w
start_xvfb
"$wine" "$check"
