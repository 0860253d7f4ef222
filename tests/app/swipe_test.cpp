// Swipes as walking keys: the dominant axis and the dead zone for square cells; for hexagonal
// cells, sectors centred on where the six neighbours appear in the drawn picture, at every tilt,
// so that swiping along each step of the way out walks the maze to its exit.
#include "app/swipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "app/cell_shape.h"
#include "events_fixture.h"
#include "maze/cells.h"
#include "render/primitives.h"

namespace tessary::testing {
namespace {

TEST(SwipeWalkingKey, SquareCellsTakeTheDominantAxisBeyondTheDeadZone) {
  struct Case {
    double dx, dy, twipsPerPixel;
    int key;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {40, 0, 15, kKeyRight},   {-40, 5, 15, kKeyLeft},
      {3, -40, 15, kKeyUp},     {0, 40, 15, kKeyDown},
      {30, 30, 15, kKeyRight},  {-30, -30, 15, kKeyLeft},  // a tie
      {19.2, 0, 15, kKeyRight},                            // 288 twips: just walks
      {19.1, 0, 15, 0},         {0, -57.5, 5, 0},          // inside: at 96 dpi and at 3 dpr
      {0, -57.6, 5, kKeyUp},    {0, 0, 15, 0},
      {nan, 40, 15, 0},         {40, 0, 0, 0},  // no density known, no distance
  };
  const Projection unused;
  for (const Case& c : cases) {
    EXPECT_EQ(SwipeWalkingKey(SquareShape(), unused, 0, 0, c.dx, c.dy, c.twipsPerPixel), c.key)
        << c.dx << ", " << c.dy << " at " << c.twipsPerPixel;
  }
}

// Each key of the hexagonal style with the step its mark takes.
struct HexKey {
  int key;
  int rowStep;
  bool right;
};
constexpr HexKey kHexKeys[] = {{kKeyUp, -4, false},     {kKeyPageUp, -2, true},
                               {kKeyPageDown, 2, true}, {kKeyDown, 4, false},
                               {kKeyEnd, 2, false},     {kKeyHome, -2, false}};  // clockwise

struct Vec {
  double x, y;
};

// Where each neighbour's mark appears from the player's, as the game draws marks, as swipes of
// 100 pixels.
std::vector<Vec> DrawnNeighbours(frmTessary& f) {
  const Surface surface = f.CurrentSurface();
  const Projection view = f.CurrentProjection();
  const gdi::POINT from = ProjectPoint(f.mPlayerX, f.mPlayerY, 2, view, surface.base);
  std::vector<Vec> out;
  for (const HexKey& k : kHexKeys) {
    const CentreStep s = HexCentreStep(k.rowStep, k.right, f.mTables.mSqrt3);
    const gdi::POINT to = ProjectPoint(f.mPlayerX + s.dx, f.mPlayerY + s.dy, 2, view, surface.base);
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);  // a swipe well beyond the dead zone
    out.push_back({100 * dx / length, 100 * dy / length});
  }
  return out;
}

// The direction a fraction t of the way from a to b by angle.
Vec Between(Vec a, Vec b, double t) {
  const double from = std::atan2(a.y, a.x);
  double turn = std::atan2(b.y, b.x) - from;
  while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
  while (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
  const double angle = from + t * turn;
  return {100 * std::cos(angle), 100 * std::sin(angle)};
}

class HexSwipes : public ::testing::TestWithParam<int> {};

TEST_P(HexSwipes, SectorsAreCentredOnTheDrawnNeighboursAndWalkTheWayOut) {
  HeadlessGame game;
  game.Start(960, 540);
  game.host.PostStyleClick(kStyleHex);
  game.host.PostTiltChange(GetParam());
  game.RunUntilIdle();
  frmTessary& f = game.form;
  ASSERT_EQ(&f.GridShape(), &HexShape());
  const double tw = game.host.TwipsPerPixel();
  const std::vector<int> route = KeysToExit(f);
  ASSERT_FALSE(route.empty());

  for (const int key : route) {
    const std::vector<Vec> drawn = DrawnNeighbours(f);
    const int n = static_cast<int>(drawn.size());
    int along = -1;
    for (int i = 0; i < n; ++i) {
      const Vec v = drawn[static_cast<std::size_t>(i)];
      const Vec next = drawn[static_cast<std::size_t>((i + 1) % n)];
      const Vec previous = drawn[static_cast<std::size_t>((i + n - 1) % n)];
      const int own = kHexKeys[i].key;
      EXPECT_EQ(f.SwipeKey(v.x, v.y, tw), own) << "along the neighbour";
      // Up to near the bisector with either side's neighbour it stays; past it, it is theirs.
      EXPECT_EQ(f.SwipeKey(Between(v, next, 0.4).x, Between(v, next, 0.4).y, tw), own);
      EXPECT_EQ(f.SwipeKey(Between(v, previous, 0.4).x, Between(v, previous, 0.4).y, tw), own);
      EXPECT_EQ(f.SwipeKey(Between(v, next, 0.6).x, Between(v, next, 0.6).y, tw),
                kHexKeys[(i + 1) % n].key);
      if (own == key) along = i;
    }
    ASSERT_GE(along, 0);
    const Vec swipe = drawn[static_cast<std::size_t>(along)];
    int code = f.SwipeKey(swipe.x, swipe.y, tw);
    ASSERT_EQ(code, key);
    f.Form_KeyDown(code, 0);
    ASSERT_EQ(code, 0);
  }
  EXPECT_TRUE(f.mArrived);
}

// Seen straight from above, at the first drawing's tilt and at the flattest.
INSTANTIATE_TEST_SUITE_P(TiltBar, HexSwipes, ::testing::Values(0, 45, 60));

}  // namespace
}  // namespace tessary::testing
