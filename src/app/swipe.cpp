// A swipe's walking key: the dead zone here, the direction as the maze's cell shape reads it.
#include "app/swipe.h"

#include <cmath>

#include "app/cell_shape.h"

namespace tessary {
void SwipeScreenPoint(const Projection& view, double x, double y, double& sx, double& sy) {
  constexpr double z = 2.0;
  const double depth = (view.mazeHeight - y) * view.cosTilt - view.sinTilt * z;
  const double up = (view.mazeHeight - y) * view.sinTilt + z * view.cosTilt;
  const double factor = view.viewDistance / (depth + view.viewDistance);
  sx = ((x - view.mazeWidth / 2) * factor + view.mazeWidth / 2 + view.shiftX) * view.scaleX;
  sy = -((up - view.mazeHeight / 2) * factor + view.mazeHeight / 2) * view.scaleY;
}

int SwipeWalkingKey(const CellShape& shape, const Projection& view, double fromX, double fromY,
                    double dx, double dy, double twipsPerPixel) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return 0;
  const double length = std::hypot(dx, dy);
  if (!(length * twipsPerPixel >= kSwipeDeadZoneTwips)) return 0;
  return shape.swipeKey(view, fromX, fromY, dx, dy, length);
}

}  // namespace tessary
