#!/usr/bin/env bash
# The zip's tessary-render.exe under Wine against the Linux build of tessary-render: for every
# case the same game on standard output and the same decoded pixels (the files' bytes may
# differ). The view's numbers may differ in their last bits, as the two C libraries' cos and
# sin do (MinGW's cos of a right angle is 6.123031769111886e-17, glibc's 6.123233995736766e-17).
# Usage: render_match.sh WINE ZIP LINUX_TESSARY_RENDER OUTPUT_FOLDER
set -euo pipefail
wine=$1 zip=$2 linux=$3 out=$(realpath -m "$4")
rm -rf "$out"
mkdir -p "$out"
python3 - "$zip" "$out" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
name = next(n for n in archive.namelist() if n.endswith("/tessary-render.exe"))
open(sys.argv[2] + "/tessary-render.exe", "wb").write(archive.read(name))
PY
windows="$out/tessary-render.exe"

# style size tilt keys-or-menu: plain pictures, walks in both styles, the hint, Clear, the
# steepest and the flattest tilt, a large window and one too small for a maze.
cases=(
  "square 548x325 45 -"
  "hex 548x325 45 -"
  "square 200x150 60 --keys=down,right,down,right,kp2,kp6"
  "hex 300x200 10 --keys=pagedown,down,end,pagedown"
  "square 640x97 0 --hint"
  "hex 548x325 30 --hint"
  "square 300x200 45 --keys=down,right,down,kp3|--clear"
  "hex 1920x1080 45 -"
  "square 120x47 15 --keys=down"
)
pixels() { convert "$1" -depth 8 rgb:- | sha256sum | cut -c1-16; }
# same_output LINUX_TXT WINE_TXT: the same lines, view.NAME=VALUE lines within 1e-12 (relative,
# or absolute near zero).
same_output() {
  python3 - "$1" "$2" <<'PY'
import sys
a, b = (open(f).read().splitlines() for f in sys.argv[1:3])
def same(x, y):
    if x == y:
        return True
    if not (x.startswith("view.") and y.startswith("view.")):
        return False
    (nx, vx), (ny, vy) = x.split("=", 1), y.split("=", 1)
    return nx == ny and abs(float(vx) - float(vy)) <= 1e-12 * max(1.0, abs(float(vx)))
sys.exit(0 if len(a) == len(b) and all(same(x, y) for x, y in zip(a, b)) else 1)
PY
}
failed=0
for case in "${cases[@]}"; do
  read -r style size tilt extra <<< "$case"
  args=(--style "$style" --size "$size" --tilt "$tilt" --timer 43210.5 --candidates 4)
  if [ "$extra" != "-" ]; then
    IFS='|' read -r -a more <<< "$extra"
    for arg in "${more[@]}"; do
      if [[ $arg == --keys=* ]]; then args+=(--keys "${arg#--keys=}"); else args+=("$arg"); fi
    done
  fi
  label=$(tr -c 'a-z0-9\n' '_' <<< "$case")
  "$linux" "${args[@]}" --out "$out/$label.linux.png" > "$out/$label.linux.txt"
  "$wine" "$windows" "${args[@]}" --out "$out/$label.wine.png" | tr -d '\r' > "$out/$label.wine.txt"
  linux_pixels=$(pixels "$out/$label.linux.png") wine_pixels=$(pixels "$out/$label.wine.png")
  if [ "$linux_pixels" != "$wine_pixels" ] || ! same_output "$out/$label.linux.txt" "$out/$label.wine.txt"; then
    echo "FAIL: $case: Linux $linux_pixels, Wine $wine_pixels"
    diff "$out/$label.linux.txt" "$out/$label.wine.txt" || true
    failed=1
  else
    echo "same: $case ($linux_pixels)"
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "the zip's tessary-render.exe makes the Linux build's pixels in all ${#cases[@]} cases"
