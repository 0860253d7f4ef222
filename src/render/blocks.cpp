// Wall blocks: the tops and every upright face that faces the eye.
#include "render/blocks.h"

namespace tessary {
namespace {

constexpr double kWallHeight = 2;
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

void DrawBlockFront(const Surface& surface, const Projection& view, const MazePoint (&corners)[4],
                    int colorIndex) {
  const MazePoint* c = corners;
  // At most one of the two long faces faces the eye: the front while the eye stands nearer
  // the viewer than the block, the back (in the front's colour) while it stands farther.
  if (FaceSeenFromFront(view, c[3], c[2])) DrawUprightFace(surface, view, c[3], c[2], colorIndex);
  if (FaceSeenFromFront(view, c[1], c[0])) DrawUprightFace(surface, view, c[1], c[0], colorIndex);
  DrawQuad(surface, view, c[0].x, c[0].y, kWallHeight, c[1].x, c[1].y, kWallHeight, c[2].x, c[2].y,
           kWallHeight, c[3].x, c[3].y, kWallHeight, kTopColor);
}

void DrawBlockSides(const Surface& surface, const Projection& view, const MazePoint (&corners)[4]) {
  const MazePoint* c = corners;
  // The eye stands over the centre line x = W / 2, so these are the sides that face it.
  if (FaceSeenFromFront(view, c[0], c[3]))
    DrawUprightFace(surface, view, c[0], c[3], kLeftSideColor);
  if (FaceSeenFromFront(view, c[2], c[1])) {
    DrawUprightFace(surface, view, c[2], c[1], kRightSideColor);
  }
}

void DrawTriangleBlock(const Surface& surface, const Projection& view,
                       const MazePoint (&corners)[3], bool sidesOnly, int colorIndex,
                       unsigned against) {
  const MazePoint* c = corners;
  const auto drawn = [&](unsigned edge, const MazePoint& a, const MazePoint& b) {
    return (against & edge) == 0 && FaceSeenFromFront(view, a, b);
  };
  if (sidesOnly) {
    if (drawn(kEdge21, c[2], c[1]))
      DrawUprightFace(surface, view, c[2], c[1], kTriangleSide12Color);
    if (drawn(kEdge10, c[1], c[0]))
      DrawUprightFace(surface, view, c[1], c[0], kTriangleSide01Color);
    return;
  }
  if (drawn(kEdge02, c[0], c[2])) DrawUprightFace(surface, view, c[0], c[2], colorIndex);
  DrawTriangle(surface, view, c[0].x, c[0].y, kWallHeight, c[1].x, c[1].y, kWallHeight, c[2].x,
               c[2].y, kWallHeight, kTopColor);
}

}  // namespace tessary
