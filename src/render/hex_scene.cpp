// The hexagonal scene: templates, the floor in strips and outline pieces, then the wall rows.
#include "render/scene.h"

#include <algorithm>
#include <cmath>

#include "render/blocks.h"

namespace tessary {
namespace {

constexpr std::uint8_t kPhaseTemplates = 1;
constexpr std::uint8_t kPhaseStrips = 2;
constexpr std::uint8_t kPhaseOutline = 3;

void SetQuad(MazePoint (&quad)[4], MazePoint p0, MazePoint p1, MazePoint p2, MazePoint p3) {
  quad[0] = p0;
  quad[1] = p1;
  quad[2] = p2;
  quad[3] = p3;
}

void DrawFloorQuad(const Surface& surface, const Projection& view, const MazePoint (&q)[4]) {
  DrawQuad(surface, view, q[0].x, q[0].y, 0, q[1].x, q[1].y, 0, q[2].x, q[2].y, 0, q[3].x, q[3].y,
           0, kFloorColor);
}

// Writes the joints, the wall tiles of one period and the floor strips of the first row period.
// The joints come first: the tiles and strips take their corners from them.
void WriteTemplates(SceneCursor& cursor, double W, double s) {
  const double a = 0.25 / s;
  auto& J = cursor.mJointTemplate;

  // The triangular posts at the left, upper-left, upper-right and right vertex of the even
  // cell of the first period.
  J[0][0] = {0, s / 2 + 0.25};
  J[0][1] = {0, s / 2};
  J[0][2] = {s * 0.25 / 2, (s + 0.25) / 2};
  J[1][0] = {(1 - a) / 2, 0.25 / 2};
  J[1][1] = {a + 0.5, 0};
  J[1][2] = {a + 0.5, 0.25};
  J[2][0] = {1.5, 0.25};
  J[2][1] = {1.5, 0};
  J[2][2] = {(a + 1) * 1.5, 0.25 / 2};
  J[3][0] = {2 - 0.25 / (2 * s), (s + 0.25) / 2};
  J[3][1] = {a + 2, s / 2};
  J[3][2] = {a + 2, s / 2 + 0.25};

  const double x4 = J[2][1].x - J[1][1].x + J[3][1].x;
  const double x5 = J[2][1].x - J[1][1].x + J[1][1].x;
  const double x6 = J[2][2].x - J[1][0].x + J[1][0].x;
  auto& T = cursor.mTileTemplate;
  SetQuad(T[0], J[0][2], {J[1][1].x, s}, {J[1][0].x, 0.25 / 2 + s}, J[0][0]);  // lower left
  SetQuad(T[1], J[0][1], J[1][0], J[1][2], J[0][2]);                           // upper left
  SetQuad(T[2], J[1][1], J[2][1], J[2][0], J[1][2]);                           // top
  SetQuad(T[3], J[2][2], J[3][1], J[3][0], J[2][0]);                           // upper right
  SetQuad(T[4], J[3][1], {x4, s / 2}, {x4, J[3][2].y}, J[3][2]);  // top of the odd cell
  SetQuad(T[5], {x5, s}, J[3][0], J[3][2], {x6, 0.25 / 2 + s});   // lower right

  // Floor strips across the whole width; above and below the cells' middle they stop short of
  // the outer vertices by b on either side.
  const double b = a + 0.5;
  auto& F = cursor.mTileWork;
  SetQuad(F[0], {b, 0}, {W - b, 0}, {W - b, 0.25}, {b, 0.25});
  SetQuad(F[1], {0, s / 2}, {W, s / 2}, {W - b, 0.25}, {b, 0.25});
  SetQuad(F[2], {0, s / 2}, {W, s / 2}, {W, s / 2 + 0.25}, {0, s / 2 + 0.25});
  SetQuad(F[3], {0, s / 2 + 0.25}, {W, s / 2 + 0.25}, {W - b, s}, {b, s});
  cursor.mScanRow = 0;
}

// The floor of one row period (four grid rows). The first period has no strips 0 and 1 and the
// last no strip 3: there the floor follows the zigzag outline, which the boundary step draws.
std::uint8_t StripStep(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                       const Projection& view, double s) {
  const int lastRow = grid.LastRow();
  auto& F = cursor.mTileWork;
  if (cursor.mScanRow > lastRow - 1) {
    auto& J = cursor.mJointTemplate;
    SetQuad(F[0], J[1][0], J[1][1], J[2][1], J[2][2]);  // under the top side
    SetQuad(F[1], J[0][1], J[1][0], J[2][2], J[3][1]);  // upper half of the cell
    SetQuad(F[2], J[0][0], J[0][1], J[3][1], J[3][2]);  // band across its middle
    cursor.mScanCol = 0;
    return kPhaseOutline;
  }
  if (cursor.mScanRow > 0) {
    DrawFloorQuad(surface, view, F[0]);
    DrawFloorQuad(surface, view, F[1]);
  }
  DrawFloorQuad(surface, view, F[2]);
  if (cursor.mScanRow < lastRow - 4) DrawFloorQuad(surface, view, F[3]);
  for (int strip = 0; strip < 4; ++strip) {
    for (MazePoint& p : F[strip]) p.y += s;
  }
  cursor.mScanRow += 4;
  return kPhaseStrips;
}

// The floor along the top outline and, mirrored about the maze's depth, the bottom outline: one
// period of eight grid columns per step.
std::uint8_t OutlineStep(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                         const Projection& view) {
  if (cursor.mScanCol > grid.LastCol()) {
    cursor.mScanBand = 0;
    cursor.mScanY = 0;
    cursor.mScanRow = 0;
    return kPhaseRows;
  }
  const double H = view.mazeHeight;
  for (int piece = 0; piece < 3; ++piece) {
    MazePoint(&q)[4] = cursor.mTileWork[piece];
    DrawFloorQuad(surface, view, q);
    const MazePoint mirror[4] = {
        {q[0].x, H - q[0].y}, {q[1].x, H - q[1].y}, {q[2].x, H - q[2].y}, {q[3].x, H - q[3].y}};
    DrawFloorQuad(surface, view, mirror);
    for (MazePoint& p : q) p.x += 3;
  }
  cursor.mScanCol += 8;
  return kPhaseOutline;
}

// The y extent of the pieces of each band within its row period.
struct BandExtent {
  double top, bottom;
};
BandExtent Extent(int band, double s) {
  switch (band) {
    case 0:
      return {0, 0.25};
    case 1:
      return {0.125, (s + 0.25) / 2};
    case 2:
      return {s / 2, s / 2 + 0.25};
    default:
      return {(s + 0.25) / 2, s + 0.125};
  }
}

// The period's offset of grid row `row`, summed up one sqrt 3 at a time as the cursor sums it.
double PeriodY(int row, double s) {
  double y = 0;
  for (int n = 0; n < row / 4; ++n) y += s;
  return y;
}

// The grid row that the step at the cursor paints (see PaintOrder). The rows' bands lie a
// quarter of sqrt 3 apart, the first from y = 0 to 0.25; the row that the eye's foot line
// crosses is the one whose band's middle lies nearest it. The bands overlap, so the foot line
// may run through the pieces of two or three rows: the last step paints that row, then those
// pieces of all of them again, from the outside in.
void DrawWallRowOfStep(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                       const Projection& view, double s) {
  const int rows = grid.LastRow() + 1;
  const double footY = EyePoint(view).y;
  const double nearest = std::floor((footY - 0.125) / (s / 4) + 0.5);
  const int crossing = static_cast<int>(std::clamp(nearest, 0.0, static_cast<double>(rows - 1)));
  const int row = PaintOrder(cursor.mScanRow, rows, crossing);
  if (cursor.mScanRow == rows - 1) {
    int first = rows, last = -1;
    double periodY[5] = {};
    for (int r = std::max(0, crossing - 2); r <= std::min(rows - 1, crossing + 2); ++r) {
      const BandExtent e = Extent(r % 4, s);
      const double y = PeriodY(r, s);
      if (y + e.top - 1e-6 <= footY && footY <= y + e.bottom + 1e-6) {
        first = std::min(first, r);
        last = std::max(last, r);
      }
    }
    DrawHexWallRow(cursor, grid, surface, view, row, PeriodY(row, s));
    if (first <= last) {
      for (int r = first; r <= last; ++r) periodY[r - first] = PeriodY(r, s);
      DrawHexPiecesOutsideIn(cursor, grid, surface, view, first, last, periodY);
    }
    return;
  }
  DrawHexWallRow(cursor, grid, surface, view, row, PeriodY(row, s));
}

}  // namespace

MazeExtent HexMazeExtent(int cols, int rows, double sqrt3) {
  // The last grid row's pieces (its band 0) reach 0.25 past their period's offset.
  return {((cols - 1) * 3) / 2.0 + 2 + 0.25 / sqrt3, rows * sqrt3 + 0.25,
          PeriodY(4 * rows, sqrt3) + 0.25};
}

std::uint8_t HexSceneStep(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                          const Surface& drawingSurface, const Projection& view,
                          const StartupTables& tables) {
  const double s = tables.mSqrt3;
  if (phase == kPhaseTemplates) {
    WriteTemplates(cursor, view.mazeWidth, s);
    return kPhaseStrips;
  }
  // The pieces of a step share their corners' rows of the plan.
  ProjectionRows rows(view, drawingSurface.base);
  Surface surface = drawingSurface;
  surface.rows = &rows;
  const PaletteScope palette(surface);
  switch (phase) {
    case kPhaseStrips:
      return StripStep(cursor, grid, surface, view, s);
    case kPhaseOutline:
      return OutlineStep(cursor, grid, surface, view);
    default:
      if (cursor.mScanRow > grid.LastRow()) return kPhaseIdle;
      DrawWallRowOfStep(cursor, grid, surface, view, s);
      if (++cursor.mScanBand == 4) {
        cursor.mScanBand = 0;
        cursor.mScanY += s;
      }
      ++cursor.mScanRow;
      return kPhaseRows;
  }
}

}  // namespace tessary
