// Wall blocks: front faces, tops and the side faces that face the centre line.
#pragma once

#include "render/primitives.h"

namespace tessary {

// corners: far left, far right, near right, near left.
void DrawBlockFront(const Surface& surface, const Projection& view, const MazePoint (&corners)[4],
                    int colorIndex);
void DrawBlockSides(const Surface& surface, const Projection& view, const MazePoint (&corners)[4]);
// corners 0 and 2 carry the front face, corner 1 is the third corner.
void DrawTriangleBlock(const Surface& surface, const Projection& view,
                       const MazePoint (&corners)[3], bool sidesOnly, int colorIndex);

}  // namespace tessary
