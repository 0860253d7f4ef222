// The game's colours: the colour table, the game palette and whether to draw through it.
#pragma once

#include <array>

#include "platform/gdi.h"

namespace tessary {

constexpr int kColorCount = 17;  // indices 0 to 16; 16 is never set and stays black
constexpr int kPaletteEntries = 16;

using ColorTable = std::array<gdi::COLORREF, kColorCount>;

// Every colour index that the scenes and the marks draw with, by its role. The greys light each
// face by the way it faces; the marks' pens are the three colours above the greys.
constexpr int kFloorColor = 6;
// A wall block: its top, its front (the face towards the near edge) and its left and right sides.
constexpr int kTopColor = 12;
constexpr int kFrontColor = 7;
constexpr int kLeftSideColor = 10;
constexpr int kRightSideColor = 4;
// A triangular joint block's two upright sides beside its front: from its corner 1 to corner 2,
// and from corner 0 to corner 1.
constexpr int kTriangleSide12Color = 3;
constexpr int kTriangleSide01Color = 9;
// The fronts of the pieces of a six-sided cell's wall: its far side, the four slanted sides and
// the four joints beside them.
constexpr int kTopSideColor = 7;
constexpr int kUpperLeftSideColor = 4;
constexpr int kUpperRightSideColor = 10;
constexpr int kLowerLeftSideColor = 10;
constexpr int kLowerRightSideColor = 4;
constexpr int kUpperLeftJointColor = 8;
constexpr int kUpperRightJointColor = 5;
constexpr int kLeftJointColor = 5;
constexpr int kRightJointColor = 8;
// The pens of the marks.
constexpr int kPenAbandoned = 13;  // yellow: a step back over the trail
constexpr int kPenTrail = 14;      // green: the trail forward, and the way out
constexpr int kPenHint = 15;       // red: the solution

// Greys 0 to 12 from black up, the pens yellow, green and red, 16 black.
void BuildColorTable(ColorTable& colors);

// The game palette: 16 entries holding the colours of indices 0 to 15, flagged PC_NOCOLLAPSE.
gdi::LOGPALETTE BuildGamePalette(const ColorTable& colors);

// Whether colours go through the game palette, from the device's planes, bits per pixel and
// colour count.
bool DecideUsePalette(int planes, int bitsPixel, int numColors);

}  // namespace tessary
