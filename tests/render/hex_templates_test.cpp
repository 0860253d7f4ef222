// The joints and wall tiles of one hexagonal period, as the template step writes them: checked
// by how they fit together (shared corners, the odd cell as the even one moved, mirror images,
// the wall thickness) and a few anchors, so that no corner can move without a test noticing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "maze/tables.h"
#include "render/scene.h"

namespace tessary {
namespace {

constexpr double kTolerance = 1e-12;
constexpr double kThickness = 0.25;

class HexTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildStartupTables(tables);
    s = tables.mSqrt3;
    ASSERT_NEAR(s, std::sqrt(3.0), kTolerance);
    const ByteGrid grid(8, 14);
    const Projection view = SceneProjection(HexMazeExtent(3, 2, s), 30, 200, 150);
    ASSERT_EQ(HexSceneStep(1, cursor, grid, Surface{}, view, tables), 2);
  }
  MazePoint J(int joint, int corner) const { return cursor.mJointTemplate[joint][corner]; }
  MazePoint T(int tile, int corner) const { return cursor.mTileTemplate[tile][corner]; }

  StartupTables tables;
  SceneCursor cursor;
  double s = 0;
};

void ExpectAt(MazePoint got, MazePoint want) {
  EXPECT_NEAR(got.x, want.x, kTolerance);
  EXPECT_NEAR(got.y, want.y, kTolerance);
}

double Distance(MazePoint p, MazePoint q) { return std::hypot(q.x - p.x, q.y - p.y); }

// Slots: joints 0 to 3 at the left, upper-left, upper-right and right vertex of the even cell;
// tiles 0 lower left, 1 upper left, 2 top, 3 upper right, 4 the odd cell's top, 5 lower right.
// Every tile corner is a corner of a joint it touches. The lower tiles meet the joints of the
// cell below (a row period, sqrt3, down); the odd cell's top meets the left joint of the next
// column period (3 right).
TEST_F(HexTemplates, TilesTakeTheirCornersFromTheJointsTheyTouch) {
  struct Shared {
    int tile, corner, joint, jointCorner;
    double dx, rowsDown;
  };
  const Shared shared[] = {
      {0, 0, 0, 2, 0, 0}, {0, 1, 1, 1, 0, 1}, {0, 2, 1, 0, 0, 1}, {0, 3, 0, 0, 0, 0},
      {1, 0, 0, 1, 0, 0}, {1, 1, 1, 0, 0, 0}, {1, 2, 1, 2, 0, 0}, {1, 3, 0, 2, 0, 0},
      {2, 0, 1, 1, 0, 0}, {2, 1, 2, 1, 0, 0}, {2, 2, 2, 0, 0, 0}, {2, 3, 1, 2, 0, 0},
      {3, 0, 2, 2, 0, 0}, {3, 1, 3, 1, 0, 0}, {3, 2, 3, 0, 0, 0}, {3, 3, 2, 0, 0, 0},
      {4, 0, 3, 1, 0, 0}, {4, 1, 0, 1, 3, 0}, {4, 2, 0, 0, 3, 0}, {4, 3, 3, 2, 0, 0},
      {5, 0, 2, 1, 0, 1}, {5, 1, 3, 0, 0, 0}, {5, 2, 3, 2, 0, 0}, {5, 3, 2, 2, 0, 1},
  };
  for (const Shared& c : shared) {
    SCOPED_TRACE(testing::Message() << "tile " << c.tile << " corner " << c.corner);
    const MazePoint j = J(c.joint, c.jointCorner);
    ExpectAt(T(c.tile, c.corner), {j.x + c.dx, j.y + c.rowsDown * s});
  }
}

// A joint is an equilateral triangle with sides of the wall thickness, one of them upright: on
// the left for the joints that point right (0 and 2), on the right for the others.
TEST_F(HexTemplates, JointsAreTrianglesOfTheWallThickness) {
  const std::array<int, 2> upright[4] = {{0, 1}, {1, 2}, {0, 1}, {1, 2}};
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(testing::Message() << "joint " << j);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(Distance(J(j, c), J(j, (c + 1) % 3)), kThickness, kTolerance);
    const MazePoint top = J(j, upright[j][0]);
    const MazePoint bottom = J(j, upright[j][1]);
    EXPECT_NEAR(top.x, bottom.x, kTolerance);
    const MazePoint apex = J(j, 3 - upright[j][0] - upright[j][1]);
    EXPECT_EQ(apex.x > top.x, j % 2 == 0);
  }
}

// A wall tile is a parallelogram: its long edges (corners 0-1 and 3-2) run along a side of the
// hexagon, level or at 60 degrees, a unit less the joint's width long and the wall thickness
// apart.
TEST_F(HexTemplates, WallTilesAreParallelogramsOfTheWallThickness) {
  const double rise[6] = {s, -s, 0, s, 0, -s};  // dy / dx of the long edges
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(testing::Message() << "tile " << t);
    const MazePoint p0 = T(t, 0), p1 = T(t, 1), p2 = T(t, 2), p3 = T(t, 3);
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    EXPECT_NEAR(p2.x - p3.x, dx, kTolerance);
    EXPECT_NEAR(p2.y - p3.y, dy, kTolerance);
    EXPECT_GT(dx, 0);
    EXPECT_NEAR(dy, rise[t] * dx, kTolerance);
    EXPECT_NEAR(std::hypot(dx, dy), 1 - kThickness / s, kTolerance);
    // The distance of corner 3 from the line through corners 0 and 1.
    const double apart = std::abs(dx * (p3.y - p0.y) - dy * (p3.x - p0.x)) / std::hypot(dx, dy);
    EXPECT_NEAR(apart, kThickness, kTolerance);
  }
}

// The odd cell is the even one moved half a column period right and half a row period up or
// down: its upper-left joint is the even cell's right joint, and so on.
TEST_F(HexTemplates, TheOddCellIsTheEvenCellMovedHalfAPeriod) {
  const auto moved = [&](MazePoint p, double rowsDown) {
    return MazePoint{p.x + 1.5, p.y + rowsDown * s};
  };
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(testing::Message() << "joint corner " << c);
    ExpectAt(J(3, c), moved(J(1, c), 0.5));   // the odd cell's upper-left vertex, lower right
    ExpectAt(J(2, c), moved(J(0, c), -0.5));  // the odd cell's left vertex, upper right
  }
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(testing::Message() << "tile corner " << c);
    ExpectAt(T(4, c), moved(T(2, c), 0.5));   // top
    ExpectAt(T(5, c), moved(T(1, c), 0.5));   // upper left side
    ExpectAt(T(3, c), moved(T(0, c), -0.5));  // lower left side
  }
}

// Left and right pieces of the even cell mirror each other about the middle of the cell and
// its walls, x = 1 + 0.125 / sqrt3 (half the width of a maze one cell across); upper and lower
// ones about y = (sqrt3 + 0.25) / 2 (half the height of a maze one cell down).
TEST_F(HexTemplates, PiecesMirrorEachOther) {
  const double midX = 1 + 0.125 / s;
  const double midY = (s + kThickness) / 2;
  struct Mirror {
    bool joint;
    int from, to;
    std::array<int, 4> corners;  // the corner of `to` that each corner of `from` becomes
    double toRowsDown;
  };
  const Mirror acrossX[] = {
      {true, 0, 3, {2, 1, 0}, 0},     {true, 1, 2, {2, 1, 0}, 0},
      {false, 2, 2, {1, 0, 3, 2}, 0}, {false, 1, 3, {1, 0, 3, 2}, 0},
      {false, 0, 5, {1, 0, 3, 2}, 0},
  };
  const Mirror acrossY[] = {
      {true, 0, 0, {1, 0, 2}, 0},     {true, 3, 3, {0, 2, 1}, 0},
      {true, 1, 1, {0, 2, 1}, 1},     {true, 2, 2, {1, 0, 2}, 1},  // the lower vertices' joints
      {false, 1, 0, {3, 2, 1, 0}, 0}, {false, 3, 5, {3, 2, 1, 0}, 0},
  };
  const auto check = [&](const Mirror& m, bool aboutX) {
    SCOPED_TRACE(testing::Message() << (m.joint ? "joint " : "tile ") << m.from << " to " << m.to
                                    << (aboutX ? " across x" : " across y"));
    for (int c = 0; c < (m.joint ? 3 : 4); ++c) {
      const MazePoint p = m.joint ? J(m.from, c) : T(m.from, c);
      MazePoint q = m.joint ? J(m.to, m.corners[c]) : T(m.to, m.corners[c]);
      q.y += m.toRowsDown * s;
      ExpectAt(aboutX ? MazePoint{2 * midX - p.x, p.y} : MazePoint{p.x, 2 * midY - p.y}, q);
    }
  };
  for (const Mirror& m : acrossX) check(m, true);
  for (const Mirror& m : acrossY) check(m, false);
}

// Where the period stands: the even cell's left vertex on the maze's left edge at mid-height,
// its top side on the far edge y = 0 up to x = 1.5, the odd cell's top reaching x = 3 (X4), the
// lower right side starting at x = 1.5 (X5); the last right joint ends the maze's width.
TEST_F(HexTemplates, AnchorsOfThePeriod) {
  ExpectAt(J(0, 1), {0, s / 2});
  ExpectAt(J(1, 1), {0.5 + 0.25 / s, 0});
  ExpectAt(J(2, 1), {1.5, 0});
  EXPECT_NEAR(T(4, 1).x, 3, kTolerance);
  EXPECT_NEAR(T(5, 0).x, 1.5, kTolerance);
  for (int cols : {3, 7}) {
    const Projection view = SceneProjection(HexMazeExtent(cols, 2, s), 30, 200, 150);
    EXPECT_NEAR(J(3, 1).x + 1.5 * (cols - 1), view.mazeWidth, kTolerance) << cols;
  }
}

}  // namespace
}  // namespace tessary
