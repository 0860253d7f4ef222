// A swipe's walking key: the dominant axis for square cells, the nearest neighbour's direction
// on the screen for hexagonal ones.
#include "app/swipe.h"

#include <cmath>

#include "app/frm_tessary.h"
#include "app/key_codes.h"
#include "maze/cells.h"

namespace tessary {
namespace {

// Where a point on the wall tops, where the marks lie, appears: the projection of the drawing
// without its rounding to pixels, with y down the screen.
void ScreenPoint(const Projection& view, double x, double y, double& sx, double& sy) {
  constexpr double z = 2.0;
  const double depth = (view.mazeHeight - y) * view.cosTilt - view.sinTilt * z;
  const double up = (view.mazeHeight - y) * view.sinTilt + z * view.cosTilt;
  const double factor = view.viewDistance / (depth + view.viewDistance);
  sx = ((x - view.mazeWidth / 2) * factor + view.mazeWidth / 2 + view.shiftX) * view.scaleX;
  sy = -((up - view.mazeHeight / 2) * factor + view.mazeHeight / 2) * view.scaleY;
}

}  // namespace

int SwipeWalkingKey(bool hex, const Projection& view, double fromX, double fromY, double dx,
                    double dy, double twipsPerPixel) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return 0;
  const double length = std::hypot(dx, dy);
  if (!(length * twipsPerPixel >= kSwipeDeadZoneTwips)) return 0;
  if (!hex) {
    if (std::fabs(dx) >= std::fabs(dy)) return dx < 0 ? kKeyLeft : kKeyRight;
    return dy < 0 ? kKeyUp : kKeyDown;
  }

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
  ScreenPoint(view, fromX, fromY, x0, y0);
  int best = 0;
  double bestCos = -2.0;
  for (const Neighbour& n : kNeighbours) {
    const CentreStep step = HexCentreStep(n.rowStep, n.right, sqrt3);
    double x1 = 0.0, y1 = 0.0;
    ScreenPoint(view, fromX + step.dx, fromY + step.dy, x1, y1);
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

int SwipeWalkingKey(const frmTessary& game, double dx, double dy, double twipsPerPixel) {
  return SwipeWalkingKey(game.MazeIsHex(), game.CurrentProjection(), game.mPlayerX, game.mPlayerY,
                         dx, dy, twipsPerPixel);
}

}  // namespace tessary
