// The projection values of a scene.
#include "render/scene.h"

#include <algorithm>
#include <cmath>

namespace tessary {

Projection SceneProjection(bool hex, int cols, int rows, double tilt, double areaWidthPx,
                           double areaHeightPx, double sqrt3) {
  Projection view;
  const double angle = tilt * (std::atan(1.0) / 45);
  view.sinTilt = std::sin(angle);
  view.cosTilt = std::cos(angle);
  if (hex) {
    view.mazeWidth = ((cols - 1) * 3) / 2.0 + 2 + 0.25 / sqrt3;
    view.mazeHeight = rows * sqrt3 + 0.25;
  } else {
    view.mazeWidth = cols + 0.25;
    view.mazeHeight = rows + 0.25;
  }
  const double W = view.mazeWidth;
  const double H = view.mazeHeight;
  view.scaleX = std::max(areaWidthPx - 1, 0.0) / ((W / (W - 2)) * W);
  view.shiftX = (2 / (W - 2)) * (W / 2);
  view.scaleY = std::max(areaHeightPx - 1, 0.0) / std::sqrt(H * H + 4);
  view.viewDistance = H > W ? H : W;
  return view;
}

}  // namespace tessary
