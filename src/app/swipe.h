// Touch and pen: a swipe on the picture stands for one walking key, chosen from the swipe's
// direction on the screen and the view of the maze on hand.
#pragma once

#include "render/primitives.h"

namespace tessary {

struct CellShape;

// A swipe shorter than this (in twips, 0.2 inch: a finger's wobble) walks nowhere.
constexpr double kSwipeDeadZoneTwips = 288.0;
// A finger held down after its swipe walks on in the same direction: the first repeat after
// kSwipeRepeatDelayMs, then one step every kSwipeRepeatIntervalMs (four steps a second, slow
// enough to lift the finger on the cell one wants).
constexpr int kSwipeRepeatDelayMs = 400;
constexpr int kSwipeRepeatIntervalMs = 250;

// The walking key of a swipe of (dx, dy) pixels on the screen (x to the right, y down), as the
// cell shape reads it from the mark at (fromX, fromY) under `view`. Square cells: the arrow key
// of the dominant axis (a tie goes to the horizontal one). Hexagonal cells: of Up, Down, Home,
// End, Page Up and Page Down, the one whose neighbour's centre appears closest in angle to the
// swipe; so the six sectors are centred on the neighbours as the tilt shows them. 0 for a swipe
// shorter than kSwipeDeadZoneTwips.
int SwipeWalkingKey(const CellShape& shape, const Projection& view, double fromX, double fromY,
                    double dx, double dy, double twipsPerPixel);

// Where a point on the wall tops, where the marks lie, appears: the projection of the drawing
// without its rounding to pixels, with y down the screen.
void SwipeScreenPoint(const Projection& view, double x, double y, double& sx, double& sy);

}  // namespace tessary
