#!/usr/bin/env bash
# Counted seed searches of two builds of tessary-maze, compared byte for byte: both styles, four
# grid sizes, three seed texts, 1, 4 and 15 threads, 1, 50 and 300 candidates (216 searches).
# A counted search chooses the same maze on any number of threads, so every output must match.
# usage: scripts/compare-search.sh OLD_TOOL NEW_TOOL [WORK_DIR]
# Prints one line per difference and a summary; exits 1 when any output differs.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_TOOL NEW_TOOL [WORK_DIR]" >&2
  exit 2
fi
old=$1
new=$2
work=${3:-$(mktemp -d)}
mkdir -p "$work/old" "$work/new"

# The default window's grids and a 1920 x 1080 window's, square and hexagonal.
sizes=("square 21 12" "square 79 44" "hex 13 6" "hex 51 24"
       "square 4 3" "square 159 89" "hex 3 2" "hex 129 65")
seeds=("43210.55" "5.5" "86399.99")
runs=0
differ=0
for size in "${sizes[@]}"; do
  read -r style cols rows <<< "$size"
  # Four sizes a style.
  for seed in "${seeds[@]}"; do
    for threads in 1 4 15; do
      for candidates in 1 50 300; do
        name="$style-${cols}x$rows-$seed-t$threads-c$candidates"
        args=(search --style "$style" --cols "$cols" --rows "$rows" --seed-text "$seed"
              --candidates "$candidates" --threads "$threads")
        "$old" "${args[@]}" > "$work/old/$name" 2>&1 || echo "exit $?" >> "$work/old/$name"
        "$new" "${args[@]}" > "$work/new/$name" 2>&1 || echo "exit $?" >> "$work/new/$name"
        runs=$((runs + 1))
        if ! cmp -s "$work/old/$name" "$work/new/$name"; then
          echo "differs: $name"
          differ=$((differ + 1))
        fi
      done
    done
  done
done
echo "$runs searches, $differ differ (outputs in $work)"
[ "$differ" -eq 0 ]
