#!/usr/bin/env bash
# Draws the same games with two builds' tessary-render and reports every picture or standard
# output that differs, byte for byte. For checking that a restructuring changes no pixel.
# usage: scripts/compare-render.sh OLD_BUILD_DIR NEW_BUILD_DIR [JOBS]
#   each build dir has tools/tessary-render; JOBS runs at once (6 unless given)
# Both styles x 7 sizes x 6 tilts x 5 actions = 420 pictures, each with its standard output.
# Exit status: 0 when all are identical, 1 when any differs or a run fails, 2 on bad usage.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  sed -n '4,5p' "$0" | sed 's/^# //' >&2
  exit 2
fi
old=$1/tools/tessary-render
new=$2/tools/tessary-render
jobs=${3:-6}
for tool in "$old" "$new"; do
  if [ ! -x "$tool" ]; then
    echo "compare-render: no tessary-render at $tool" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-render.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/old" "$work/new"

# A fixed clock and candidate count make each game the same on every run.
timer=36000.25
candidates=20
styles=(square hex)
sizes=(200x150 548x325 1920x1080 300x200 120x47 640x97 1000x300)
tilts=(0 10 15 30 45 60)
# The walk mixes the arrows and the keypad so that both styles take several steps (a blocked
# step does nothing), then the menu's Clear or Hint runs after it.
walk=right,down,right,down,kp3,kp6,kp2,kp3,right,down,pagedown,kp6,kp3,down,right
actions=(plain walk hint walk-clear walk-hint)

# One line per picture: its name and the tool's arguments after --out.
cases=$work/cases
: >"$cases"
for style in "${styles[@]}"; do
  for size in "${sizes[@]}"; do
    for tilt in "${tilts[@]}"; do
      for action in "${actions[@]}"; do
        case $action in
          plain) extra=() ;;
          walk) extra=(--keys "$walk") ;;
          hint) extra=(--hint) ;;
          walk-clear) extra=(--keys "$walk" --clear) ;;
          walk-hint) extra=(--keys "$walk" --hint) ;;
        esac
        echo "$style-$size-t$tilt-$action --style $style --size $size --tilt $tilt" \
          "--timer $timer --candidates $candidates ${extra[*]}" >>"$cases"
      done
    done
  done
done

# Runs one case with one build: NAME.png, NAME.out (stdout) and NAME.rc (status and stderr).
run_one() {
  local tool=$1 dir=$2 name=$3
  shift 3
  local rc=0
  "$tool" "$@" --out "$dir/$name.png" >"$dir/$name.out" 2>"$dir/$name.err" || rc=$?
  echo "$rc" >"$dir/$name.rc"
}
export -f run_one

# Old and new runs are interleaved so that a busy machine slows both alike.
while read -r name args; do
  echo "$old $work/old $name $args"
  echo "$new $work/new $name $args"
done <"$cases" | xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _

total=0
differ=0
failed=0
while read -r name _; do
  total=$((total + 1))
  for side in old new; do
    if [ "$(cat "$work/$side/$name.rc")" != 0 ]; then
      echo "FAILED ($side): $name: $(head -c 300 "$work/$side/$name.err")"
      failed=$((failed + 1))
    fi
  done
  for part in png out err rc; do
    if ! cmp -s "$work/old/$name.$part" "$work/new/$name.$part"; then
      case $part in
        png) echo "DIFFERS: $name.png" ;;
        *)
          echo "DIFFERS: $name.$part"
          diff "$work/old/$name.$part" "$work/new/$name.$part" | head -20 || true
          ;;
      esac
      differ=$((differ + 1))
    fi
  done
done <"$cases"

echo "compare-render: $total pictures with their output, $differ differences, $failed failed runs"
[ "$differ" = 0 ] && [ "$failed" = 0 ]
