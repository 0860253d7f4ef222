// The game's colours: the colour table, the game palette and whether to draw through it.
#pragma once

#include <array>

#include "platform/gdi.h"

namespace tessary {

constexpr int kColorCount = 17;  // indices 0 to 16; 16 is never set and stays black
constexpr int kPaletteEntries = 16;

using ColorTable = std::array<gdi::COLORREF, kColorCount>;

// Greys 0 to 12 from black up, 13 yellow, 14 green, 15 red, 16 black.
void BuildColorTable(ColorTable& colors);

// The game palette: 16 entries holding the colours of indices 0 to 15, flagged PC_NOCOLLAPSE.
gdi::LOGPALETTE BuildGamePalette(const ColorTable& colors);

// Whether colours go through the game palette, from the device's planes, bits per pixel and
// colour count.
bool DecideUsePalette(int planes, int bitsPixel, int numColors);

}  // namespace tessary
