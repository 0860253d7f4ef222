#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in, once: a fresh 64-bit prefix in the build
# folder (WINEPREFIX), and Debian's WenQuanYi Micro Hei standing in for the Chinese fonts that
# Windows has, so that the game's captions render.
# Usage: wine_prefix.sh WINE
set -euo pipefail
wine=$1
: "${WINEPREFIX:?the prefix belongs in the build folder}"
ready="$WINEPREFIX/.tessary-ready"
[ -f "$ready" ] && exit 0
"$wine" wineboot -i >/dev/null 2>&1 || true
for font in "SimSun" "NSimSun" "SimHei" "Microsoft YaHei" "Microsoft YaHei UI" "Microsoft JhengHei" \
            "MS UI Gothic" "PMingLiU" "Gulim"; do
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
    /d "WenQuanYi Micro Hei" /f >/dev/null
done
"${wine%/*}/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
touch "$ready"
