// Wall blocks draw the faces that can face the viewer, in the prescribed corner order and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

// The tilt in whole degrees as the game turns it into the view; 90 exactly straight down.
void Tilt(Projection& view, int degrees) {
  const double angle = degrees * (std::atan(1.0) / 45);
  view.cosTilt = degrees == 90 ? 0 : std::cos(angle);
  view.sinTilt = degrees == 90 ? 1 : std::sin(angle);
}

// Every point on a line through the eye lands on the same pixel: the eye is where the
// projection sees the maze from.
TEST_F(BlocksTest, EyePointIsTheCentreOfTheProjection) {
  view.mazeHeight = 6.25;
  view.viewDistance = 10.25;
  view.scaleX = view.scaleY = 1e6;  // a pixel is a millionth of a unit
  EXPECT_EQ(EyePoint(view).x, 5.125);
  Tilt(view, 90);
  EXPECT_EQ(EyePoint(view).y, 3.125);
  EXPECT_EQ(EyePoint(view).z, 10.25);
  for (int degrees : {30, 45, 60, 61, 75, 90}) {
    Tilt(view, degrees);
    const MazePoint3 eye = EyePoint(view);
    for (const MazePoint3 p : {MazePoint3{1, 1, 0}, MazePoint3{9, 6, 2}, MazePoint3{4, 5, 1}}) {
      const gdi::POINT at = ProjectPoint(p.x, p.y, p.z, view, 0);
      for (double t : {0.5, 3.0}) {
        const gdi::POINT on = ProjectPoint(eye.x + t * (p.x - eye.x), eye.y + t * (p.y - eye.y),
                                           eye.z + t * (p.z - eye.z), view, 0);
        EXPECT_LE(std::abs(on.x - at.x), 2) << degrees << " degrees, t " << t;
        EXPECT_LE(std::abs(on.y - at.y), 2) << degrees << " degrees, t " << t;
      }
    }
  }
}

TEST_F(BlocksTest, FaceSeenFromFrontOnlyWithTheEyeStrictlyOnItsOuterSide) {
  struct Case {
    int degrees;
    double D;
    MazePoint a, b;
    bool seen;
    const char* what;
  };
  // W 10.25 and H 6: from straight above the eye is over (5.125, 3); at 45 degrees with D 10
  // it stands at y 10.95, at 60 degrees with D 6 at y 6.40 and at 70 degrees with D 6 at y 5.23.
  const Case cases[] = {
      {90, 10, {1, 2}, {4, 2}, true, "a front edge farther than the eye"},
      {90, 10, {1, 3}, {4, 3}, false, "a front edge under the eye: the eye in its plane"},
      {90, 10, {1, 5}, {4, 5}, false, "a front edge nearer than the eye"},
      {90, 10, {4, 5}, {1, 5}, true, "the same edge walked the other way round"},
      {90, 10, {4, 5}, {4, 4}, true, "an edge facing right, left of the eye"},
      {90, 10, {7, 5}, {7, 4}, false, "an edge facing right, right of the eye"},
      {90, 10, {5.125, 1}, {5.125, 5}, false, "an edge on the centre line: the eye in its plane"},
      {90, 10, {2, 5}, {2, 5}, true, "a zero-length edge"},
      {45, 10, {1, 6}, {4, 6}, true, "the near edge of the maze at an ordinary tilt"},
      {45, 10, {4, 5}, {4.5, 4.134}, true, "a slanted piece facing down and right, left"},
      {45, 10, {10, 5}, {10.5, 4.134}, false, "the same piece far right of the centre line"},
      {60, 6, {1, 6}, {4, 6}, true, "the near edge at 60 degrees, D = H: tan 60 < 2"},
      {70, 6, {1, 6}, {4, 6}, false, "the near edge at 70 degrees, D = H: tan 70 > 2"},
  };
  view.mazeHeight = 6;
  for (const Case& k : cases) {
    Tilt(view, k.degrees);
    view.viewDistance = k.D;
    EXPECT_EQ(FaceSeenFromFront(view, k.a, k.b), k.seen) << k.what;
  }
}

// Above 60 degrees a front face that turns away from the eye is left out and the top still
// drawn; up to 60 degrees every front face is drawn, whichever way it faces.
TEST_F(BlocksTest, FrontFacesSeenFromBehindLeftOutAboveSixtyDegrees) {
  struct Case {
    int degrees;
    double at;  // a block from y = at to at + 0.25, or a triangle's front edge at x = at
    bool triangle;
    bool front;
  };
  // With H 6 and D 10 the eye stands at y 3 at 90 degrees, 8.22 at 61 and 8.40 at 60; it is
  // over x 5.125, and a triangle's front edge at x faces left.
  const Case cases[] = {
      {90, 2, false, true},    {90, 4, false, false},    {61, 4, false, true},
      {61, 8.5, false, false}, {60, 8.5, false, true},   {90, 7, true, true},
      {90, 3, true, false},    {90, 5.125, true, false}, {60, 3, true, true},
  };
  view.mazeHeight = 6;
  view.viewDistance = 10;
  for (const Case& k : cases) {
    dc.ClearLog();
    Tilt(view, k.degrees);
    std::vector<gdi::Operation> expected;
    if (k.triangle) {
      const MazePoint c[3] = {{k.at, 1}, {k.at + 1, 2}, {k.at, 3}};
      DrawTriangleBlock(surface, view, c, false, 5);
      if (k.front) expected.push_back(Upright(c[0], c[2], 5));
      expected.push_back(
          FillOp(Projected({{c[0].x, c[0].y, 2}, {c[1].x, c[1].y, 2}, {c[2].x, c[2].y, 2}}), 12));
    } else {
      const MazePoint c[4] = {{6, k.at}, {6.25, k.at}, {6.25, k.at + 0.25}, {6, k.at + 0.25}};
      DrawBlockFront(surface, view, c, 7);
      if (k.front) expected.push_back(Upright(c[3], c[2], 7));
      expected.push_back(Top(c));
    }
    EXPECT_EQ(Drawn(), expected) << (k.triangle ? "triangle at x " : "block at y ") << k.at << ", "
                                 << k.degrees << " degrees";
  }
  // A front over a zero-length edge under the eye still counts as drawn.
  dc.ClearLog();
  Tilt(view, 90);
  const MazePoint sliver[4] = {{1, 4}, {2, 4}, {1.5, 5}, {1.5, 5}};
  DrawBlockFront(surface, view, sliver, 10);
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{Upright(sliver[3], sliver[2], 10), Top(sliver)}));
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

}  // namespace
}  // namespace tessary
