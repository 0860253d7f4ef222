// The hexagonal cell shape: columns of cells offset by half a cell, walked with Home, End,
// Page Up, Page Down and the up and down arrows to the six neighbours.
#include <cmath>

#include "app/cell_shape.h"
#include "app/key_codes.h"
#include "app/swipe.h"
#include "render/marks.h"

namespace tessary {
namespace {

// Of Up, Down, Home, End, Page Up and Page Down, the key whose neighbour's centre appears
// closest in angle to the swipe, seen from the mark under `view`: so the six sectors are
// centred on the neighbours as the tilt shows them.
int HexSwipeKey(const Projection& view, double fromX, double fromY, double dx, double dy,
                double length) {
  // The six neighbours by their row step and side, with the key that walks to each.
  struct Neighbour {
    int rowStep;
    bool right;
    int key;
  };
  constexpr Neighbour kNeighbours[] = {
      {-4, false, kKeyUp}, {4, false, kKeyDown},   {-2, false, kKeyHome},
      {2, false, kKeyEnd}, {-2, true, kKeyPageUp}, {2, true, kKeyPageDown},
  };
  const double sqrt3 = std::sqrt(3.0);
  double x0 = 0.0, y0 = 0.0;
  SwipeScreenPoint(view, fromX, fromY, x0, y0);
  int best = 0;
  double bestCos = -2.0;
  for (const Neighbour& n : kNeighbours) {
    const CentreStep step = HexCentreStep(n.rowStep, n.right, sqrt3);
    double x1 = 0.0, y1 = 0.0;
    SwipeScreenPoint(view, fromX + step.dx, fromY + step.dy, x1, y1);
    const double ex = x1 - x0, ey = y1 - y0;
    const double norm = std::hypot(ex, ey);
    if (!(norm > 0.0)) continue;
    const double cosine = (ex * dx + ey * dy) / (norm * length);
    if (cosine > bestCos) {
      bestCos = cosine;
      best = n.key;
    }
  }
  return best;
}

}  // namespace

std::uint8_t RunHexScene(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                         const Surface& surface, const Projection& view,
                         const StartupTables& tables) {
  return HexSceneStep(phase, cursor, grid, surface, view, tables);
}

const CellShape& HexShape() {
  static constexpr CellShape kShape = {
      .drawsInPhase = [](std::uint8_t phase) { return phase >= 1 && phase <= kPhaseRows; },
      .extent = HexMazeExtent,
      .sceneStep = RunHexScene,
      .drawTrail = DrawHexTrail,
      .drawHint = DrawHexHint,
      .startCentre =
          [](const StartupTables& tables) {
            return MazePoint{1.0, tables.mSqrt3 / 2};
          },
      .keyDirection = {{kNoDirection, kNoDirection, 2, 3, 0, 1, 4, 5}},
      // The wall lies halfway: the neighbour is two wall offsets away.
      .centreStep = [](int dc, int dr,
                       double sqrt3) { return HexCentreStep(2 * dr, dc > 0, sqrt3); },
      .swipeKey = HexSwipeKey,
      .prompt =
          "使用Home(左上)、End(左下)、PgUp(右上)、PgDn(右下)、上箭头(向上)、下箭头(向下)键走动。",
  };
  return kShape;
}

}  // namespace tessary
