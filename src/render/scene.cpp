// The projection values of a scene.
#include "render/scene.h"

#include <algorithm>
#include <cmath>

namespace tessary {
namespace {

// Seen from over the maze, perspective enlarges the near wall tops past the base line and the
// far ones past the top of the drawing area, which the scales above leave no room for. Then
// the picture is shrunk, the same factor across and up, until its height fits, and lifted so
// that its lowest point is half a pixel above the base line; the centre line stays at the
// same pixel. A picture that fits keeps its values.
// The near side is at nearY: the depth, or where the nearest pieces are placed.
void FitToArea(Projection& view, double nearY, double areaHeightPx) {
  // The height of a point does not depend on x and is monotonic in y and in z, so the extremes
  // of the floor and the wall tops lie at the four corners of the maze's side view.
  const double heights[4] = {ProjectedHeight(0, 0, view), ProjectedHeight(0, 2, view),
                             ProjectedHeight(nearY, 0, view), ProjectedHeight(nearY, 2, view)};
  const double low = *std::min_element(heights, heights + 4);
  const double high = *std::max_element(heights, heights + 4);
  const double room = std::max(areaHeightPx - 1, 0.0);
  const double span = (high - low) * view.scaleY;
  if (low >= 0 && high * view.scaleY <= areaHeightPx) return;
  if (span <= 0) return;
  const double shrink = std::min(1.0, room / span);
  const double centre = view.mazeWidth / 2 + view.shiftX;
  view.scaleX *= shrink;
  view.scaleY *= shrink;
  view.shiftX = centre / shrink - view.mazeWidth / 2;
  view.shiftY = 0.5 / view.scaleY - low;
}

}  // namespace

int PaintOrder(int step, int count, int crossing) {
  if (step < crossing) return step;
  if (step < count - 1) return count - 1 - (step - crossing);
  return crossing;
}

Projection SceneProjection(MazeExtent extent, double tilt, double areaWidthPx,
                           double areaHeightPx) {
  Projection view;
  const double angle = tilt * (std::atan(1.0) / 45);
  view.sinTilt = std::sin(angle);
  view.cosTilt = std::cos(angle);
  view.mazeWidth = extent.width;
  view.mazeHeight = extent.height;
  const double W = view.mazeWidth;
  const double H = view.mazeHeight;
  view.scaleX = std::max(areaWidthPx - 1, 0.0) / ((W / (W - 2)) * W);
  view.shiftX = (2 / (W - 2)) * (W / 2);
  view.scaleY = std::max(areaHeightPx - 1, 0.0) / std::sqrt(H * H + 4);
  view.viewDistance = H > W ? H : W;
  Projection fitted = view;
  FitToArea(fitted, H, areaHeightPx);
  // Pieces placed a rounding error past the depth may fall below the base line of a picture
  // fitted to the depth: then the picture is fitted to them.
  if (extent.nearY > H && std::min(ProjectedHeight(extent.nearY, 0, fitted),
                                   ProjectedHeight(extent.nearY, 2, fitted)) < 0) {
    FitToArea(view, extent.nearY, areaHeightPx);
    return view;
  }
  return fitted;
}

}  // namespace tessary
