#!/usr/bin/env bash
# Builds the Debian package in a Release build (build/package), checks it with
# desktop-file-validate, appstreamcli and lintian, then installs it with apt, plays the
# installed game on a virtual X display until its first finished maze, runs the installed
# tessary-maze once and purges the package again. The install step needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

# scdoc writes the man pages; the rest build and check the package.
bash scripts/setup.sh scdoc dpkg-dev lintian desktop-file-utils appstream

jobs=$(nproc)
build=build/package

echo "== Debian package"
# Debian's own compiler and linker flags (hardening included), as its packages are built with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# Only what the package holds (and the Xvfb test program) is built: the normal build has built
# and run the tests already, so packing does not build everything again first.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSARY_WITH_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
# The package is named after the project's version in CMakeLists.txt.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt"; exit 1; }
deb=$build/tessary_${version}_amd64.deb
cmake --build "$build" --parallel "$jobs" --target tessary_install_files tessary_qt_xvfb_test
rm -f "$deb"
(cd "$build" && cpack -G DEB)
[ -f "$deb" ] || { echo "cpack made no $deb"; exit 1; }

dpkg-deb -c "$deb" | awk '{print $6}' > "$build/package-files.txt"
for f in usr/games/tessary usr/bin/tessary-maze usr/bin/tessary-render \
  usr/share/applications/io.github.tessary.Tessary.desktop \
  usr/share/metainfo/io.github.tessary.Tessary.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/tessary.svg usr/share/icons/hicolor/48x48/apps/tessary.png \
  usr/share/man/man6/tessary.6.gz usr/share/man/man1/tessary-maze.1.gz \
  usr/share/man/man1/tessary-render.1.gz \
  usr/share/doc/tessary/copyright usr/share/doc/tessary/changelog.gz; do
  grep -qx "./$f" "$build/package-files.txt" || { echo "the package lacks /$f"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 ||
  { echo "the package's dependencies do not name Qt: $(dpkg-deb -f "$deb" Depends)"; exit 1; }

root=$build/package-root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/io.github.tessary.Tessary.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.tessary.Tessary.metainfo.xml"
appstreamcli validate-tree --no-net "$root"
# Errors fail the run; the warnings left are printed.
lintian --fail-on error "$deb" 2> >(grep -v "running with root privileges" >&2)
echo "the package passed desktop-file-validate, appstreamcli and lintian"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    sudo_cmd=(sudo -n)
  else
    echo "== installing the package skipped: it needs root or sudo without a password"
    exit 0
  fi
fi

echo "== installing the package"
installed() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}
installed > "$build/installed-before.txt"
pulled=()
apt_get() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 "$@"
}
purge() {
  apt_get purge -y tessary "${pulled[@]}"
}
trap purge EXIT
apt_get install -y "./$deb"
# What the install pulled in besides the package: removed again with it, and nothing else.
mapfile -t pulled < <(installed | comm -13 "$build/installed-before.txt" - | grep -vx tessary || true)
echo "the package pulled in: ${pulled[*]:-nothing}"

(cd "$build" && TESSARY_BINARY=/usr/games/tessary QT_QPA_PLATFORM=offscreen \
  timeout 300 tests/qt/tessary_qt_xvfb_test)
/usr/bin/tessary-maze grid --style square --cols 4 --rows 3 --digits 12345678 |
  grep -qx "pathLength=10 contactCount=15" || { echo "the installed tessary-maze failed"; exit 1; }
echo "the installed game and tessary-maze ran"

trap - EXIT
echo "== purging the package"
purge
if dpkg-query -W -f='${Status}' tessary 2>/dev/null | grep -q "ok installed"; then
  echo "tessary is still installed after the purge"
  exit 1
fi
echo "the package is purged"
