#!/usr/bin/env bash
# The Windows build: cross-compiled with MinGW-w64, every test run under Wine (64-bit) in a
# fresh prefix inside the build folder; the game program itself on a virtual X display. Then
# the zip and the installer: the zip's tessary-render.exe against the Linux build's pixels, the
# installer installed, played, upgraded and uninstalled in a fresh prefix, and the README's
# Windows commands run as they stand.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh g++-mingw-w64-x86-64-posix wine64 wine xvfb xdotool imagemagick \
  fonts-wqy-microhei libz-mingw-w64-dev libstb-dev googletest wixl

jobs=$(nproc)
build=build/windows

echo "== Windows build (MinGW-w64, tests under Wine)"
export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_WERROR=ON
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
# The colours of the floor, the wall tops and the trail, for the tests below that look at the
# game's window.
TESSARY_MAZE_COLOURS=$(wine "$build/tests/win32/tessary_maze_colours.exe" | tr -d '\r')
export TESSARY_MAZE_COLOURS

echo "== Windows zip"
rm -f "$build"/tessary-*-windows-x86_64.zip
(cd "$build" && cpack -G ZIP > /dev/null)
python3 - "$build"/tessary-*-windows-x86_64.zip <<'PY'
import sys, zipfile
names = set(zipfile.ZipFile(sys.argv[1]).namelist())
top = sys.argv[1].rsplit("/", 1)[-1][:-4] + "/"
want = {top + n for n in ("tessary.exe", "tessary-maze.exe", "tessary-render.exe", "README.txt",
                          "LICENSE.txt")}
missing = want - names
if missing:
    sys.exit("the zip lacks " + ", ".join(sorted(missing)))
print("the zip holds", ", ".join(sorted(n[len(top):] for n in names)))
PY

echo "== the zip's tessary-render.exe against the Linux build's"
host=build/windows-host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_WERROR=ON -DTESSARY_WITH_QT=OFF \
  -DTESSARY_WITH_BENCH=OFF > /dev/null
cmake --build "$host" --parallel "$jobs" --target tessary-render > /dev/null
bash tests/win32/render_match.sh wine "$build"/tessary-*-windows-x86_64.zip \
  "$host/tools/tessary-render" "$build/render-match"

echo "== Windows installer"
cmake --build "$build" --target tessary_msi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
IFS=. read -r major minor patch <<< "$version"
newer="$major.$minor.$((patch + 1))"
cmake -DBUILD_DIR="$build" -DVERSION="$newer" \
  -DOUTPUT="$build/msi-upgrade/tessary-$newer-windows-x86_64.msi" -P cmake/windows/msi.cmake
# Another build of the same version: the same files under a product code of its own.
cmake -DBUILD_DIR="$build" -DVERSION="$version" \
  -DOUTPUT="$build/msi-same/tessary-$version-windows-x86_64.msi" -P cmake/windows/msi.cmake
bash tests/win32/msi_test.sh wine "$build/tessary-$version-windows-x86_64.msi" "$version" \
  "$build/msi-upgrade/tessary-$newer-windows-x86_64.msi" "$newer" "$build/msi-test" \
  "$build/msi-same/tessary-$version-windows-x86_64.msi"

echo "== the README's Windows commands"
bash tests/win32/readme_test.sh . "$build/readme-test"
