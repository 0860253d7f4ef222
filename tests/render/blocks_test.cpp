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
        kTopColor);
  }
};

// A post from x0 to x1 at y 2 to 2.25: far left, far right, near right, near left.
struct Post {
  MazePoint c[4];
  Post(double x0, double x1) : c{{x0, 2}, {x1, 2}, {x1, 2.25}, {x0, 2.25}} {}
};

TEST_F(BlocksTest, SideFacesOnlyOnTheSideFacingTheCentreLine) {
  enum Side { kNone, kLeft, kRight };
  struct Case {
    double x0, x1;
    Side face;
  };
  const Case cases[] = {
      {5, 5.25, kNone},       // crosses the centre line
      {6, 6.25, kLeft},       // right of it: its left side
      {4, 4.25, kRight},      // left of it: its right side
      {5.125, 5.5, kNone},    // corner 0 exactly on the line
      {4.875, 5.125, kNone},  // corner 1 exactly on the line
  };
  for (const Case& k : cases) {
    dc.ClearLog();
    const Post post(k.x0, k.x1);
    DrawBlockSides(surface, view, post.c);
    std::vector<gdi::Operation> expected;
    if (k.face == kLeft) expected.push_back(Upright(post.c[0], post.c[3], kLeftSideColor));
    if (k.face == kRight) expected.push_back(Upright(post.c[2], post.c[1], kRightSideColor));
    EXPECT_EQ(Drawn(), expected) << "post " << k.x0 << " to " << k.x1;
    EXPECT_EQ(dc.LiveObjectCount(), 0);
  }
}

TEST_F(BlocksTest, FrontThenTopAlwaysEvenWithAZeroLengthFront) {
  const Post post(6, 6.25);
  DrawBlockFront(surface, view, post.c, kFrontColor);
  const MazePoint sliver[4] = {{1, 1}, {2, 1}, {1.5, 2}, {1.5, 2}};
  DrawBlockFront(surface, view, sliver, kUpperLeftSideColor);
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{
                         Upright(post.c[3], post.c[2], kFrontColor), Top(post.c),
                         Upright(sliver[3], sliver[2], kUpperLeftSideColor), Top(sliver)}));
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

// A block shows its front face or its back face (in the front's colour), whichever faces the
// eye, and neither while the eye stands over its depth; then its top. With H 6 and D 10 the
// eye stands at y 3 at 90 degrees, 8.22 at 61, 8.40 at 60 and 10.95 at 45.
TEST_F(BlocksTest, FrontOrBackWhicheverFacesTheEyeThenTheTop) {
  enum Face { kNone, kFront, kBack };
  struct Case {
    int degrees;
    double at;  // the block stands from y = at to at + 0.25
    Face face;
  };
  const Case cases[] = {
      {90, 2, kFront},  {90, 4, kBack},   {90, 2.9, kNone},  {61, 4, kFront},
      {61, 8.5, kBack}, {60, 8.5, kBack}, {60, 8.1, kFront}, {45, 5.75, kFront},
  };
  view.mazeHeight = 6;
  view.viewDistance = 10;
  for (const Case& k : cases) {
    dc.ClearLog();
    Tilt(view, k.degrees);
    const MazePoint c[4] = {{6, k.at}, {6.25, k.at}, {6.25, k.at + 0.25}, {6, k.at + 0.25}};
    DrawBlockFront(surface, view, c, kFrontColor);
    std::vector<gdi::Operation> expected;
    if (k.face == kFront) expected.push_back(Upright(c[3], c[2], kFrontColor));
    if (k.face == kBack) expected.push_back(Upright(c[1], c[0], kFrontColor));
    expected.push_back(Top(c));
    EXPECT_EQ(Drawn(), expected) << "block at y " << k.at << ", " << k.degrees << " degrees";
  }
  // A front over a zero-length edge counts as seen; the back of the same block is seen from
  // over the near half as well.
  dc.ClearLog();
  Tilt(view, 90);
  const MazePoint sliver[4] = {{1, 4}, {2, 4}, {1.5, 5}, {1.5, 5}};
  DrawBlockFront(surface, view, sliver, kUpperLeftSideColor);
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{
                         Upright(sliver[3], sliver[2], kUpperLeftSideColor),
                         Upright(sliver[1], sliver[0], kUpperLeftSideColor), Top(sliver)}));
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

// A three-corner block draws, in its side pass, the faces on edges 2-1 and 1-0 (each in its
// side's colour), and in its front pass the face on edge 0-2 (the caller's colour) and its top:
// each face only where it faces the eye and does not lie against another piece.
TEST_F(BlocksTest, TriangleFacesWhereTheEyeSeesThemAndNotAgainstAnotherPiece) {
  struct Face {
    int from, to, color;
  };
  struct Case {
    int degrees;
    MazePoint c[3];
    bool sidesOnly;
    unsigned against;
    std::vector<Face> faces;
    const char* what;
  };
  // The two sides' colours and the front's, the caller's.
  constexpr int k12 = kTriangleSide12Color, k01 = kTriangleSide01Color;
  constexpr int kFront = kUpperLeftJointColor;
  // Eye over x 5.125; at 45 degrees at y 10.95, at 90 degrees at y 3.
  const Case cases[] = {
      {45, {{3, 1}, {4, 2}, {3, 3}}, true, 0, {{2, 1, k12}}, "left of the eye, facing right"},
      {45, {{7, 3}, {6, 2}, {7, 1}}, true, 0, {{1, 0, k01}}, "right of the eye, facing left"},
      {45, {{5, 1}, {5.125, 2}, {5, 3}}, true, 0, {{2, 1, k12}}, "corner 1 on the centre line"},
      {45, {{3, 1}, {4, 2}, {3, 3}}, false, 0, {}, "its front turned away"},
      {45, {{2, 1}, {3, 0}, {3, 2}}, true, 0, {{2, 1, k12}}, "a joint's right side"},
      {45, {{2, 1}, {3, 0}, {3, 2}}, true, kEdge21, {}, "the same side against a piece"},
      {45, {{2, 1}, {3, 0}, {3, 2}}, false, 0, {{0, 2, kFront}}, "its front seen"},
      {45, {{2, 1}, {3, 0}, {3, 2}}, false, kEdge02, {}, "its front against a piece"},
      {90, {{2, 1}, {3, 0}, {3, 2}}, false, 0, {}, "its front seen from behind"},
      {90, {{2, 1}, {3, 0}, {3, 2}}, true, kEdge02, {{2, 1, k12}}, "only the front against"},
      {90, {{7, 4}, {8, 3}, {8, 5}}, true, 0, {{1, 0, k01}}, "right of the eye and nearer"},
  };
  view.mazeHeight = 6;
  view.viewDistance = 10;
  for (const Case& k : cases) {
    dc.ClearLog();
    Tilt(view, k.degrees);
    DrawTriangleBlock(surface, view, k.c, k.sidesOnly, kFront, k.against);
    std::vector<gdi::Operation> expected;
    for (const Face& f : k.faces) expected.push_back(Upright(k.c[f.from], k.c[f.to], f.color));
    if (!k.sidesOnly) {
      expected.push_back(FillOp(
          Projected({{k.c[0].x, k.c[0].y, 2}, {k.c[1].x, k.c[1].y, 2}, {k.c[2].x, k.c[2].y, 2}}),
          kTopColor));
    }
    EXPECT_EQ(Drawn(), expected) << k.what << ", " << k.degrees << " degrees";
  }
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

}  // namespace
}  // namespace tessary
