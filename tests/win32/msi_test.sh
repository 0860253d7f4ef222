#!/usr/bin/env bash
# The Windows Installer package under Wine, as a player meets it, in a fresh prefix and a home
# folder of its own: the install puts the programs, the Start-menu shortcut and the entry in the
# installed programs where they belong, the game starts from the shortcut's target and draws its
# maze, another build of the same version and then a package of a higher version replace the
# installed one in place, and the uninstall leaves nothing of the game behind (the Installer's
# own folders and keys may stay).
# Usage: msi_test.sh WINE PACKAGE.msi VERSION NEWER.msi NEWER_VERSION OUTPUT_FOLDER SAME.msi
# (SAME.msi: another build of PACKAGE.msi's version, with a product code of its own)
# The game's colours come from TESSARY_MAZE_COLOURS (see x_display.sh).
set -euo pipefail
wine=$1 msi=$2 version=$3 newer=$4 newer_version=$5 out=$(realpath -m "$6") same=$7
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_display.sh
source "$here/x_display.sh"
trap stop_xvfb EXIT

rm -rf "$out"
mkdir -p "$out/home"
export HOME="$out/home" WINEPREFIX="$out/prefix" WINEDEBUG=-all
# Without winemenubuilder Wine writes no desktop files for the shortcut into the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
fail() { echo "FAIL: $*"; exit 1; }
state() { python3 "$here/wine_state.py" "$@"; }
# The registry files are written when the Wine session ends.
settle() { wineserver -w; }
# A path on drive C: in the prefix (winepath would start a Wine session of its own each time).
unix_path() { local path=${1#[Cc]:\\}; echo "$WINEPREFIX/drive_c/${path//\\//}"; }
folder_of() { unix_path "$("$wine" cmd /c "echo %$1%" | tr -d '\r')"; }

"$wine" wineboot -i >/dev/null 2>&1 || true
settle
state snapshot "$WINEPREFIX" | sort > "$out/before.txt"
programs="$(folder_of LOCALAPPDATA)/Programs/Tessary"
link="$(folder_of APPDATA)/Microsoft/Windows/Start Menu/Programs/Tessary.lnk"
settle

# What an installed version must show: its files, its shortcut and one entry of its own, with
# the game's icon, its folder and its size.
check_installed() {
  local want=$1 entries shortcut target icon entry_version publisher product_icon display_icon
  local location size
  for file in tessary.exe tessary-maze.exe tessary-render.exe README.txt LICENSE.txt; do
    [ -s "$programs/$file" ] || fail "no $file in $programs"
  done
  [ -f "$link" ] || fail "no Start-menu shortcut $link"
  shortcut=$(state shortcut "$link" | tr -d '\0')
  target=$(sed -n 's/^target=//p' <<< "$shortcut")
  icon=$(sed -n 's/^icon=//p' <<< "$shortcut")
  [ "$(unix_path "$target")" -ef "$programs/tessary.exe" ] ||
    fail "the shortcut points at $target, not at the installed game"
  [ -s "$(unix_path "$icon")" ] || fail "the shortcut's icon $icon is not there"
  entries=$(state uninstall-entries "$WINEPREFIX")
  echo "$entries"
  [ "$(grep -c . <<< "$entries")" -eq 1 ] || fail "not one entry in the installed programs"
  # (cut, not read: read would take two tabs around an empty field for one)
  entry_version=$(cut -f3 <<< "$entries") publisher=$(cut -f4 <<< "$entries")
  product_icon=$(cut -f5 <<< "$entries") display_icon=$(cut -f6 <<< "$entries")
  location=$(cut -f7 <<< "$entries") size=$(cut -f8 <<< "$entries")
  [ "$entry_version" = "$want" ] || fail "the entry says version $entry_version, not $want"
  [ "$publisher" = "The Tessary developers" ] || fail "the entry's publisher is '$publisher'"
  [ -s "$(unix_path "$product_icon")" ] || fail "the entry's icon '$product_icon' is not there"
  [ "$(unix_path "${display_icon%,0}")" -ef "$programs/tessary.exe" ] ||
    fail "the entry shows the icon '$display_icon', not the game's"
  [ "$(unix_path "$location")" -ef "$programs" ] ||
    fail "the entry's install location is '$location', not $programs"
  local bytes
  bytes=$(cat "$programs"/* | wc -c)
  [ -n "$size" ] && [ "$size" -ge $((bytes / 1024)) ] && [ "$size" -le $((bytes / 1024 + 16)) ] ||
    fail "the entry's size is '$size' KiB, for $bytes bytes of files"
  if [ -n "$(find "$HOME" -name '*.desktop' -print -quit)" ]; then
    fail "desktop files in the home folder: $(find "$HOME" -name '*.desktop')"
  fi
}

echo "== install $version"
"$wine" msiexec /i "$msi" /qn || fail "msiexec /i ended with $?"
settle
check_installed "$version"
start_xvfb
target=$(state shortcut "$link" | tr -d '\0' | sed -n 's/^target=//p')
play_finished_maze "$wine" "$target" "$out/installed.png"
echo "the installed game drew its maze from $target and ended with code 0"
settle

echo "== another build of $version over it"
"$wine" msiexec /i "$same" /qn || fail "msiexec /i of the other build ended with $?"
settle
check_installed "$version"
# Wine's Installer forgets the upgrade code of a product that replaced another of the same
# code, so that no later package would find it: the upgrade below starts from the first build.
"$wine" msiexec /x "$same" /qn || fail "msiexec /x of the other build ended with $?"
settle
[ -z "$(state uninstall-entries "$WINEPREFIX")" ] || fail "an entry is left after the uninstall"
"$wine" msiexec /i "$msi" /qn || fail "msiexec /i ended with $? the second time"
settle
check_installed "$version"

echo "== upgrade to $newer_version"
"$wine" msiexec /i "$newer" /qn || fail "msiexec /i of the newer package ended with $?"
settle
check_installed "$newer_version"

echo "== uninstall"
"$wine" msiexec /x "$newer" /qn || fail "msiexec /x ended with $?"
settle
state snapshot "$WINEPREFIX" | sort > "$out/after.txt"
# Whatever the uninstall left that the fresh prefix did not have, but for the Installer's own
# folders and keys (its caches and its empty key folders).
comm -13 "$out/before.txt" "$out/after.txt" |
  grep -v -E '^file:drive_c/windows/Installer$|^file:drive_c/users/[^/]+/AppData/Roaming/Microsoft/Installer$' |
  grep -v -E '^reg:HK(CU|LM)\\Software\\Microsoft\\(Windows\\CurrentVersion\\)?Installer(\\|$)' \
  > "$out/left.txt" || true
if [ -s "$out/left.txt" ]; then
  cat "$out/left.txt"
  fail "the uninstall left the above behind"
fi
[ ! -e "$programs" ] || fail "$programs is still there"
echo "installed, played, upgraded in place and uninstalled without a trace"
