#!/usr/bin/env bash
# The formatting gate: every C++ file in the tree (.cpp and .h) as clang-format 14 writes it by
# the tree's .clang-format. The header template src/about/version.h.in is left out: its
# @NAME@ placeholders are no C++, and clang-format would split them.
# usage: scripts/ci/format.sh          lists the files that differ and fails if there are any
#        scripts/ci/format.sh --fix    formats them in place
# The page's JavaScript (tests/web/*.mjs and the script in src/web/index.html) is left out:
# clang-format's JavaScript style is not the one those files are written in, and the page's own
# script sits inside HTML, where clang-format cannot reach it.
set -euo pipefail
cd "$(dirname "$0")/../.."

fix=''
case "${1:-}" in
  '') ;;
  --fix) fix=1 ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

bash scripts/setup.sh clang-format-14
format=clang-format-14

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found"; exit 1; }

if [ -n "$fix" ]; then
  "$format" -i --style=file "${files[@]}"
  echo "formatted ${#files[@]} C++ files"
  exit 0
fi

echo "== formatting (clang-format 14, .clang-format)"
differ=()
for f in "${files[@]}"; do
  if ! "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then differ+=("$f"); fi
done
if [ ${#differ[@]} -gt 0 ]; then
  printf '  %s\n' "${differ[@]}"
  echo "FAIL: ${#differ[@]} of ${#files[@]} C++ files are not formatted (bash $0 --fix formats them)"
  exit 1
fi
echo "all ${#files[@]} C++ files are formatted"
