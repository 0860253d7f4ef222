#!/usr/bin/env bash
# The About box's System Info button under Wine: the registry values that name the
# system-information tool, written with `reg add`, make the About logic start exactly that
# program (a path with a space, started whole), or show its one message when they name none,
# are of another type, cannot be read whole, or name a program only relative to the current
# folder (which holds a program of that name).
# Usage: sysinfo_test.sh WINE CHECK_EXE MARKER_EXE WORK_FOLDER
set -euo pipefail
wine=$1 check=$2 marker=$3 work=$4

rm -rf "$work"
mkdir -p "$work/sys info" "$work/msinfo folder" "$work/empty folder"
cp "$marker" "$work/sys info/sys info.exe"
cp "$marker" "$work/sys.exe"  # what splitting the path at its space would start
cp "$marker" "$work/msinfo folder/MSINFO32.EXE"
# What the texts of a number value would name, relative to the current folder.
cp "$marker" "$work/&h12345678"
cp "$marker" "$work/&h12345678.exe"

# Wine's drive Z: is the root of the file system.
windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
program=$(windows_path "$work/sys info/sys info.exe")
folder=$(windows_path "$work/msinfo folder")
empty=$(windows_path "$work/empty folder")

tool_key='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO'
location_key='HKLM\SOFTWARE\Microsoft\Shared Tools Location'
unavailable='System Information Is Unavailable At This Time'

# reg_set KEY NAME DATA [TYPE]
reg_set() { "$wine" reg add "$1" /v "$2" /t "${4:-REG_SZ}" /d "$3" /f >/dev/null; }
reg_clear() {
  "$wine" reg delete "$tool_key" /v PATH /f >/dev/null 2>&1 || true
  "$wine" reg delete "$location_key" /v MSINFO /f >/dev/null 2>&1 || true
}
trap reg_clear EXIT

failures=0
fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }

# check_case NAME EXPECTED_OUTPUT [STARTED_PROGRAM (unix path)]
check_case() {
  case_name=$1
  local expected=$2 started=${3:-}
  find "$work" -name '*.ran' -delete
  local out
  out=$(cd "$work" && "$wine" "$check" | tr -d '\r')  # relative paths would start decoys
  [ "$out" = "$expected" ] || fail "reported '$out', expected '$expected'"
  if [ -n "$started" ]; then
    local report="$started.ran" i
    for i in $(seq 1 100); do [ -s "$report" ] && break; sleep 0.1; done
    if [ ! -s "$report" ]; then
      fail "$started did not run"
    else
      local name line
      name=$(windows_path "$started")
      line=$(tr -d '\r' < "$report" | sed -n 1p)
      [ "${line,,}" = "${name,,}" ] || fail "started as '$line', expected '$name'"
      line=$(tr -d '\r' < "$report" | sed -n 2p)
      [ "${line,,}" = "\"${name,,}\"" ] || fail "command line '$line', expected the quoted path"
      line=$(tr -d '\r' < "$report" | sed -n 3p)
      [ "$line" = "show 1" ] || fail "shown as '$line', expected a normal window (show 1)"
    fi
  fi
  sleep 0.5  # anything else that was started has had time to report
  local others
  others=$(find "$work" -name '*.ran' ! -path "${started:-/none}.ran")
  [ -z "$others" ] || fail "also started: $others"
}

reg_clear
check_case "no values" "$unavailable"

reg_set "$tool_key" PATH "$program"
check_case "program value" started "$work/sys info/sys info.exe"

reg_set "$location_key" MSINFO "$folder"
check_case "program value before folder value" started "$work/sys info/sys info.exe"

"$wine" reg delete "$tool_key" /v PATH /f >/dev/null
check_case "folder value" started "$work/msinfo folder/MSINFO32.EXE"

reg_set "$location_key" MSINFO "$empty"
check_case "folder without the program" "$unavailable"

reg_set "$tool_key" PATH "$(windows_path "$work/missing program.exe")"
check_case "program value naming nothing" "$unavailable"

# Values of other types: only a string names a program.
reg_clear
reg_set "$tool_key" PATH "$program" REG_EXPAND_SZ
check_case "program value of type REG_EXPAND_SZ" "$unavailable"
reg_set "$tool_key" PATH "$(printf '%s' "$program" | od -An -tx1 | tr -d ' \n')" REG_BINARY
check_case "program value of type REG_BINARY" "$unavailable"
reg_set "$tool_key" PATH 0x12345678 REG_DWORD
check_case "program value of type REG_DWORD" "$unavailable"
reg_set "$tool_key" PATH ""
check_case "empty program value" "$unavailable"
reg_clear
reg_set "$location_key" MSINFO "$folder" REG_EXPAND_SZ
check_case "folder value of type REG_EXPAND_SZ" "$unavailable"
reg_set "$location_key" MSINFO 0x12345678 REG_DWORD
check_case "folder value of type REG_DWORD" "$unavailable"
reg_set "$location_key" MSINFO ""
check_case "empty folder value" "$unavailable"

# A value longer than the read buffer cannot be read: the next value counts.
long_prefix=$(windows_path "$work/")
long_path="$long_prefix$(printf 'x%.0s' $(seq 1 $((2000 - ${#long_prefix} - 4)))).exe"
reg_clear
reg_set "$tool_key" PATH "$long_path"
check_case "program value of 2000 bytes" "$unavailable"
reg_set "$location_key" MSINFO "$folder"
check_case "program value of 2000 bytes before folder value" started \
  "$work/msinfo folder/MSINFO32.EXE"
reg_clear
reg_set "$location_key" MSINFO "$long_path"
check_case "folder value of 2000 bytes" "$unavailable"

# Relative paths: the current folder holds both programs, and neither is started.
reg_clear
reg_set "$tool_key" PATH 'sys info\sys info.exe'
check_case "relative program value" "$unavailable"
reg_clear
reg_set "$location_key" MSINFO 'msinfo folder'
check_case "relative folder value" "$unavailable"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "all System Info cases passed"
