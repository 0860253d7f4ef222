// Wall blocks draw the faces that can face the viewer, in the prescribed corner order and colours.
#include <gtest/gtest.h>

#include <cmath>

#include "render/blocks.h"
#include "render_fixture.h"

namespace tessary {
namespace {

class BlocksTest : public RenderTest {
 protected:
  BlocksTest() {
    view.mazeWidth = 10.25;  // centre line x = 5.125
    view.cosTilt = std::cos(45 * (std::atan(1.0) / 45));
    view.sinTilt = std::sin(45 * (std::atan(1.0) / 45));
    view.scaleX = 25;
    view.scaleY = 25;
  }
  void SetUp() override { UseGamePalette(); }

  // The upright face over the edge a-b: a and b at the top, then b and a on the floor.
  gdi::Operation Upright(MazePoint a, MazePoint b, int color) const {
    return FillOp(Projected({{a.x, a.y, 2}, {b.x, b.y, 2}, {b.x, b.y, 0}, {a.x, a.y, 0}}), color);
  }
  gdi::Operation Top(const MazePoint (&c)[4]) const {
    return FillOp(
        Projected(
            {{c[0].x, c[0].y, 2}, {c[1].x, c[1].y, 2}, {c[2].x, c[2].y, 2}, {c[3].x, c[3].y, 2}}),
        12);
  }
};

// A post from x0 to x1 at y 2 to 2.25: far left, far right, near right, near left.
struct Post {
  MazePoint c[4];
  Post(double x0, double x1) : c{{x0, 2}, {x1, 2}, {x1, 2.25}, {x0, 2.25}} {}
};

TEST_F(BlocksTest, SideFacesOnlyOnTheSideFacingTheCentreLine) {
  struct Case {
    double x0, x1;
    int face;  // 0 none, 10 left side, 4 right side
  };
  const Case cases[] = {
      {5, 5.25, 0},       // crosses the centre line
      {6, 6.25, 10},      // right of it: its left side
      {4, 4.25, 4},       // left of it: its right side
      {5.125, 5.5, 0},    // corner 0 exactly on the line
      {4.875, 5.125, 0},  // corner 1 exactly on the line
  };
  for (const Case& k : cases) {
    dc.ClearLog();
    const Post post(k.x0, k.x1);
    DrawBlockSides(surface, view, post.c);
    std::vector<gdi::Operation> expected;
    if (k.face == 10) expected.push_back(Upright(post.c[0], post.c[3], 10));
    if (k.face == 4) expected.push_back(Upright(post.c[2], post.c[1], 4));
    EXPECT_EQ(Drawn(), expected) << "post " << k.x0 << " to " << k.x1;
    EXPECT_EQ(dc.LiveObjectCount(), 0);
  }
}

TEST_F(BlocksTest, FrontThenTopAlwaysEvenWithAZeroLengthFront) {
  const Post post(6, 6.25);
  DrawBlockFront(surface, view, post.c, 7);
  const MazePoint sliver[4] = {{1, 1}, {2, 1}, {1.5, 2}, {1.5, 2}};
  DrawBlockFront(surface, view, sliver, 10);
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{Upright(post.c[3], post.c[2], 7), Top(post.c),
                                                  Upright(sliver[3], sliver[2], 10), Top(sliver)}));
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

TEST_F(BlocksTest, TriangleBlockSidesByCornerOneAgainstTheCentreLine) {
  struct Case {
    MazePoint c[3];
    int face;  // 0 none, 3 the side on edge 1-2, 9 the side on edge 0-1
  };
  const Case cases[] = {
      {{{3, 1}, {4, 2}, {3, 3}}, 3},      // left of the line, right of corner 0
      {{{7, 1}, {6, 2}, {7, 3}}, 9},      // right of the line, left of corner 2
      {{{5, 1}, {5.125, 2}, {5, 3}}, 0},  // exactly on the line
      {{{3, 1}, {2, 2}, {3, 3}}, 0},      // left of the line but not right of corner 0
      {{{7, 1}, {8, 2}, {7, 3}}, 0},      // right of the line but not left of corner 2
  };
  for (const Case& k : cases) {
    dc.ClearLog();
    DrawTriangleBlock(surface, view, k.c, true, 8);
    std::vector<gdi::Operation> expected;
    if (k.face == 3) expected.push_back(Upright(k.c[2], k.c[1], 3));
    if (k.face == 9) expected.push_back(Upright(k.c[1], k.c[0], 9));
    EXPECT_EQ(Drawn(), expected) << "corner 1 at x " << k.c[1].x;
  }
}

TEST_F(BlocksTest, TriangleBlockFrontAndTopWhereverItStands) {
  for (double x : {3.0, 5.125, 7.0}) {
    dc.ClearLog();
    const MazePoint c[3] = {{x, 1}, {x + 1, 2}, {x, 3}};
    DrawTriangleBlock(surface, view, c, false, 5);
    const std::vector<gdi::Operation> expected = {
        Upright(c[0], c[2], 5),
        FillOp(Projected({{c[0].x, c[0].y, 2}, {c[1].x, c[1].y, 2}, {c[2].x, c[2].y, 2}}), 12)};
    EXPECT_EQ(Drawn(), expected) << "at x " << x;
  }
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

}  // namespace
}  // namespace tessary
