// The game's colours.
#include "render/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessary {

void BuildColorTable(ColorTable& colors) {
  for (int i = 0; i <= 12; ++i) {
    const int g = (256 * i) / 13;
    colors[i] = gdi::RGB(g, g, g);
  }
  colors[kPenAbandoned] = gdi::RGB(255, 255, 0);
  colors[kPenTrail] = gdi::RGB(0, 255, 0);
  colors[kPenHint] = gdi::RGB(255, 0, 0);
  colors[16] = 0;
}

gdi::LOGPALETTE BuildGamePalette(const ColorTable& colors) {
  gdi::LOGPALETTE palette;
  palette.palVersion = 0x300;
  palette.palPalEntry.resize(kPaletteEntries);
  for (int i = 0; i < kPaletteEntries; ++i) {
    auto& e = palette.palPalEntry[i];
    e.peRed = static_cast<std::uint8_t>(gdi::GetRValue(colors[i]));
    e.peGreen = static_cast<std::uint8_t>(gdi::GetGValue(colors[i]));
    e.peBlue = static_cast<std::uint8_t>(gdi::GetBValue(colors[i]));
    e.peFlags = gdi::PC_NOCOLLAPSE;
  }
  return palette;
}

bool DecideUsePalette(int planes, int bitsPixel, int numColors) {
  // Widen before multiplying: a device may report anything.
  const long long product = static_cast<long long>(planes) * bitsPixel;
  if (product >= 31) return false;
  const double n = std::ldexp(1.0, static_cast<int>(std::max(product, -1100LL)));
  return n - numColors >= 16.0;
}

}  // namespace tessary
