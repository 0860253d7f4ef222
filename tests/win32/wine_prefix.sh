#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in, once: a fresh 64-bit prefix in the build
# folder (WINEPREFIX), readied as the README tells players to (scripts/wine-prefix.sh: the
# Chinese fonts that Windows has stood in for by Debian's WenQuanYi Micro Hei).
# Usage: wine_prefix.sh WINE
set -euo pipefail
wine=$1
: "${WINEPREFIX:?the prefix belongs in the build folder}"
ready="$WINEPREFIX/.tessary-ready"
[ -f "$ready" ] && exit 0
bash "$(dirname "$0")/../../scripts/wine-prefix.sh" "$wine"
touch "$ready"
