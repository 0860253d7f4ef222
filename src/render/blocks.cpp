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

// The upright face over the edge from corner a to corner b: a and b at the top, then b and a
// at the floor.
void DrawUprightFace(const Surface& surface, const Projection& view, const MazePoint& a,
                     const MazePoint& b, int colorIndex) {
  DrawQuad(surface, view, a.x, a.y, kWallHeight, b.x, b.y, kWallHeight, b.x, b.y, 0, a.x, a.y, 0,
           colorIndex);
}

}  // namespace

void DrawBlockFront(const Surface& surface, const Projection& view, const MazePoint (&corners)[4],
                    int colorIndex) {
  const MazePoint* c = corners;
  DrawUprightFace(surface, view, c[3], c[2], colorIndex);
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
  DrawUprightFace(surface, view, c[0], c[2], colorIndex);
  DrawTriangle(surface, view, c[0].x, c[0].y, kWallHeight, c[1].x, c[1].y, kWallHeight, c[2].x,
               c[2].y, kWallHeight, kTopColor);
}

}  // namespace tessary
