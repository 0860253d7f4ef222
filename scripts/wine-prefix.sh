#!/usr/bin/env bash
# Readies a Wine prefix (WINEPREFIX, or ~/.wine) for the Windows build of the game: makes it if
# there is none yet, without Wine's .NET and browser engines (the game needs neither, and Wine
# would offer to download them), and lets Debian's WenQuanYi Micro Hei (fonts-wqy-microhei)
# stand in for the Chinese fonts that Windows has, without which every Chinese caption of the
# game is a row of boxes. Running it again changes nothing.
# Usage: wine-prefix.sh [WINE]   (the wine command, `wine` by default)
set -euo pipefail
wine=${1:-wine}
WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}" \
  "$wine" wineboot -i >/dev/null 2>&1 || true
for font in "SimSun" "NSimSun" "SimHei" "Microsoft YaHei" "Microsoft YaHei UI" "Microsoft JhengHei" \
            "MS UI Gothic" "PMingLiU" "Gulim"; do
  # A prefix still being made on a busy machine can refuse the first writes: try a few times.
  for try in 1 2 3; do
    if "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
         /d "WenQuanYi Micro Hei" /f >/dev/null; then
      break
    fi
    [ "$try" -lt 3 ] || { echo "wine-prefix.sh: cannot set the font replacement for $font" >&2; exit 1; }
    echo "wine-prefix.sh: Wine refused the font replacement for $font; trying again" >&2
    sleep 2
  done
done
# The registry reaches its files when the Wine session ends.
"${wine%/*}/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
