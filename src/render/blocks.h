// Wall blocks: the tops and every upright face that faces the eye.
#pragma once

#include "render/primitives.h"

namespace tessary {

// A point of maze space (z up from the floor).
struct MazePoint3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Where the eye stands in maze space: the point that the projection sees the maze from,
// opposite the middle of the picture at the view distance, turned back by the tilt.
MazePoint3 EyePoint(const Projection& view);

// Whether the upright face over the floor edge from a to b shows its outer side to the eye. The
// outer side is on the right of the edge walked from a to b on the floor plan seen from above
// (x to the right, y toward the viewer); the eye must lie strictly on that side, so a face
// whose plane passes through the eye is not seen. A face over a zero-length edge counts as
// seen: it fills nothing anyway.
bool FaceSeenFromFront(const Projection& view, const MazePoint& a, const MazePoint& b);

// corners: far left, far right, near right, near left. The front face (near left to near
// right) or the back face (far right to far left, in the front's colour), whichever faces the
// eye, then the top.
void DrawBlockFront(const Surface& surface, const Projection& view, const MazePoint (&corners)[4],
                    int colorIndex);
// The left side (far left to near left) or the right side (near right to far right), whichever
// faces the eye.
void DrawBlockSides(const Surface& surface, const Projection& view, const MazePoint (&corners)[4]);

// The edges of a three-corner block, each walked with the block on its left: the front from 0
// to 2 (away from corner 1), the sides from 2 to 1 and from 1 to 0.
constexpr unsigned kEdge02 = 1;
constexpr unsigned kEdge21 = 2;
constexpr unsigned kEdge10 = 4;
// With sidesOnly the faces on the two sides, otherwise the front face and the triangular top;
// each face only where it faces the eye and its edge is not among `against`, the edges that
// lie against another wall piece (inside the wall).
void DrawTriangleBlock(const Surface& surface, const Projection& view,
                       const MazePoint (&corners)[3], bool sidesOnly, int colorIndex,
                       unsigned against = 0);

}  // namespace tessary
