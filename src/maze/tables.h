// The fixed tables built once at start-up: mixing digits, direction orders, colours.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi.h"

namespace tessary {

constexpr int kSquareDirections = 4;
constexpr int kSquareOrders = 24;
constexpr int kHexDirections = 6;
constexpr int kHexOrders = 720;
constexpr int kColorCount = 17;  // indices 0 to 16; 16 is never set and stays black
constexpr int kPaletteEntries = 16;

using ColorTable = std::array<gdi::COLORREF, kColorCount>;

// Direction steps are indexed [position within an order][order number]; order 0 is the base
// order. Built by BuildStartupTables and never changed afterwards; passed by reference.
struct StartupTables {
  std::array<std::uint8_t, 100> mMixTableA{};
  std::array<std::uint8_t, 100> mMixTableB{};
  std::int16_t mSquareStepCol[kSquareDirections][kSquareOrders]{};
  std::int16_t mSquareStepRow[kSquareDirections][kSquareOrders]{};
  std::int16_t mHexStepCol[kHexDirections][kHexOrders]{};
  std::int16_t mHexStepRow[kHexDirections][kHexOrders]{};
  ColorTable mColors{};
  double mSqrt3 = 0.0;
};

// Fills every table: mixing digits, colours, base orders (hexagonal, then square), all
// hexagonal orders, all square orders, the square root of 3.
void BuildStartupTables(StartupTables& tables);

// The game palette: 16 entries holding the colours of indices 0 to 15, flagged PC_NOCOLLAPSE.
gdi::LOGPALETTE BuildGamePalette(const ColorTable& colors);

// Whether colours go through the game palette, from the device's planes, bits per pixel and
// colour count.
bool DecideUsePalette(int planes, int bitsPixel, int numColors);

}  // namespace tessary
