// Wall blocks: front faces, tops and the side faces that face the centre line.
#include "render/blocks.h"

namespace tessary {
namespace {

constexpr double kWallHeight = 2;
constexpr int kTopColor = 12;
constexpr int kLeftSideColor = 10;
constexpr int kRightSideColor = 4;
constexpr int kTriangleSide12Color = 3;
constexpr int kTriangleSide01Color = 9;
// The cosine of 60.5 degrees. The tilt is a whole number of degrees, so a view with a smaller
// cosine is tilted above 60 degrees.
constexpr double kCosHalfPast60 = 0.4924;

// The upright face over the edge from corner a to corner b: a and b at the top, then b and a
// at the floor.
void DrawUprightFace(const Surface& surface, const Projection& view, const MazePoint& a,
                     const MazePoint& b, int colorIndex) {
  DrawQuad(surface, view, a.x, a.y, kWallHeight, b.x, b.y, kWallHeight, b.x, b.y, 0, a.x, a.y, 0,
           colorIndex);
}

}  // namespace

MazePoint3 EyePoint(const Projection& view) {
  // The eye is at depth -D and height H / 2 in the turned frame, opposite x = W / 2; turning
  // back about the near floor line y = H gives its place among the walls.
  const double W = view.mazeWidth;
  const double H = view.mazeHeight;
  const double D = view.viewDistance;
  return {W / 2, H + D * view.cosTilt - (H / 2) * view.sinTilt,
          D * view.sinTilt + (H / 2) * view.cosTilt};
}

bool FaceSeenFromFront(const Projection& view, const MazePoint& a, const MazePoint& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  if (dx == 0 && dy == 0) return true;
  const MazePoint3 eye = EyePoint(view);
  // The outer normal of an upright face is horizontal: (-dy, dx) on the plan.
  return dx * (eye.y - a.y) - dy * (eye.x - a.x) > 0;
}

namespace {

// Whether the front face over the edge a-b is drawn. Up to 60 degrees the eye stands in front
// of the maze: every square front face faces it (tan 60 < 2 <= 2D / H), and the slanted
// hexagonal pieces near the picture's sides that turn away from it stand in for their back
// faces, which are never drawn: leaving them out would open holes in the walls. Steeper, the
// eye stands over the maze, and a face seen from behind would project reversed, in streaks.
bool FrontFaceDrawn(const Projection& view, const MazePoint& a, const MazePoint& b) {
  return view.cosTilt >= kCosHalfPast60 || FaceSeenFromFront(view, a, b);
}

}  // namespace

void DrawBlockFront(const Surface& surface, const Projection& view, const MazePoint (&corners)[4],
                    int colorIndex) {
  const MazePoint* c = corners;
  if (FrontFaceDrawn(view, c[3], c[2])) DrawUprightFace(surface, view, c[3], c[2], colorIndex);
  DrawQuad(surface, view, c[0].x, c[0].y, kWallHeight, c[1].x, c[1].y, kWallHeight, c[2].x, c[2].y,
           kWallHeight, c[3].x, c[3].y, kWallHeight, kTopColor);
}

void DrawBlockSides(const Surface& surface, const Projection& view, const MazePoint (&corners)[4]) {
  const MazePoint* c = corners;
  const double W = view.mazeWidth;
  // Only a side that faces the centre line x = W / 2 can be seen.
  if (2 * c[0].x > W) DrawUprightFace(surface, view, c[0], c[3], kLeftSideColor);
  if (2 * c[1].x < W) DrawUprightFace(surface, view, c[2], c[1], kRightSideColor);
}

void DrawTriangleBlock(const Surface& surface, const Projection& view,
                       const MazePoint (&corners)[3], bool sidesOnly, int colorIndex) {
  const MazePoint* c = corners;
  if (sidesOnly) {
    const double h = view.mazeWidth / 2;
    if (h > c[1].x && c[1].x > c[0].x) {
      DrawUprightFace(surface, view, c[2], c[1], kTriangleSide12Color);
    }
    if (h < c[1].x && c[1].x < c[2].x) {
      DrawUprightFace(surface, view, c[1], c[0], kTriangleSide01Color);
    }
    return;
  }
  if (FrontFaceDrawn(view, c[0], c[2])) DrawUprightFace(surface, view, c[0], c[2], colorIndex);
  DrawTriangle(surface, view, c[0].x, c[0].y, kWallHeight, c[1].x, c[1].y, kWallHeight, c[2].x,
               c[2].y, kWallHeight, kTopColor);
}

}  // namespace tessary
