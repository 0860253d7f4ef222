// The colour table, the game palette and the decision to draw through it.
#include "render/colors.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

class ColorsTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildColorTable(colors_); }
  ColorTable colors_{};
};

TEST_F(ColorsTest, ColoursAreThirteenGreysThreeSignalsAndBlack) {
  const int greys[13] = {0, 19, 39, 59, 78, 98, 118, 137, 157, 177, 196, 216, 236};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(colors_[i], gdi::RGB(greys[i], greys[i], greys[i]));
  EXPECT_EQ(colors_[13], gdi::RGB(255, 255, 0));
  EXPECT_EQ(colors_[14], gdi::RGB(0, 255, 0));
  EXPECT_EQ(colors_[15], gdi::RGB(255, 0, 0));
  EXPECT_EQ(colors_[16], 0u);
}

// Every role's colour index, written down once: the other tests name the roles, so that moving
// a role to another index breaks only this table.
TEST_F(ColorsTest, EachRoleDrawsInItsColour) {
  struct Role {
    const char* name;
    int index, expected;
  };
  const Role roles[] = {
      {"floor", kFloorColor, 6},
      {"top", kTopColor, 12},
      {"front", kFrontColor, 7},
      {"left side", kLeftSideColor, 10},
      {"right side", kRightSideColor, 4},
      {"triangle side 1-2", kTriangleSide12Color, 3},
      {"triangle side 0-1", kTriangleSide01Color, 9},
      {"hexagon top side", kTopSideColor, 7},
      {"hexagon upper left side", kUpperLeftSideColor, 4},
      {"hexagon upper right side", kUpperRightSideColor, 10},
      {"hexagon lower left side", kLowerLeftSideColor, 10},
      {"hexagon lower right side", kLowerRightSideColor, 4},
      {"upper left joint", kUpperLeftJointColor, 8},
      {"upper right joint", kUpperRightJointColor, 5},
      {"left joint", kLeftJointColor, 5},
      {"right joint", kRightJointColor, 8},
      {"abandoned trail", kPenAbandoned, 13},
      {"trail", kPenTrail, 14},
      {"hint", kPenHint, 15},
  };
  for (const Role& role : roles) EXPECT_EQ(role.index, role.expected) << role.name;
}

TEST_F(ColorsTest, GamePaletteHoldsTheSixteenColoursWithoutCollapse) {
  const gdi::LOGPALETTE palette = BuildGamePalette(colors_);
  EXPECT_EQ(palette.palVersion, 0x300);
  ASSERT_EQ(palette.palPalEntry.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const auto& e = palette.palPalEntry[i];
    EXPECT_EQ(gdi::RGB(e.peRed, e.peGreen, e.peBlue), colors_[i]) << i;
    EXPECT_EQ(e.peFlags, gdi::PC_NOCOLLAPSE);
  }
}

TEST(PaletteDecision, WorkedDisplays) {
  struct Case {
    int planes, bits, colors;
    bool use;
  };
  const Case cases[] = {
      {1, 8, 20, true},    // 256 - 20 = 236
      {1, 4, 16, false},   // 16 - 16 = 0
      {1, 1, 2, false},    // 2 - 2 = 0
      {1, 16, -1, true},   // n + 1
      {1, 24, -1, true},   // n + 1
      {1, 32, -1, false},  // product 31 or more
      {1, 31, 0, false},   // the limit itself
      {4, 1, 16, false},   // 16 colours in four planes
      {1, 8, 240, true},   // exactly 16 left
      {1, 8, 241, false},  // one short
      {0, 0, 0, false},    // 2^0 = 1 colour
      {-1, 8, 0, false},   // nonsense from a device: no palette, and no overflow
      {100000, 100000, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideUsePalette(c.planes, c.bits, c.colors), c.use)
        << c.planes << " planes, " << c.bits << " bits, " << c.colors << " colours";
  }
}

}  // namespace
}  // namespace tessary
