// Wall blocks: front faces, tops and the side faces that face the centre line.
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
// right), above a tilt of 60 degrees only where it is seen from the front; the top always.
void DrawBlockFront(const Surface& surface, const Projection& view, const MazePoint (&corners)[4],
                    int colorIndex);
void DrawBlockSides(const Surface& surface, const Projection& view, const MazePoint (&corners)[4]);
// corners 0 and 2 carry the front face (on the outer side of the edge from 0 to 2, away from
// corner 1), corner 1 is the third corner. Above a tilt of 60 degrees the front face is drawn
// only where it is seen from the front.
void DrawTriangleBlock(const Surface& surface, const Projection& view,
                       const MazePoint (&corners)[3], bool sidesOnly, int colorIndex);

}  // namespace tessary
