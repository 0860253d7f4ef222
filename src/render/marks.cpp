// The solution path and the walked trail, drawn as lines at the height of the wall tops.
#include "render/marks.h"

#include "maze/cells.h"

namespace tessary {
namespace {

bool WasVisited(std::uint8_t v) { return v == kTrailVisited || v == kTrailAbandoned; }

struct Cell {
  int row = 0;
  int col = 0;
};

struct Steps {
  const std::int16_t* col;  // column step of direction k at col[k * stride]
  const std::int16_t* row;
  int stride;
  int count;
  int Col(int k) const { return col[k * stride]; }
  int Row(int k) const { return row[k * stride]; }
};

Steps SquareSteps(const StartupTables& t) {
  return {&t.mSquareStepCol[0][0], &t.mSquareStepRow[0][0], kSquareOrders, kSquareDirections};
}
Steps HexSteps(const StartupTables& t) {
  return {&t.mHexStepCol[0][0], &t.mHexStepRow[0][0], kHexOrders, kHexDirections};
}

// The hint's way on from `current`: the first direction (in the base order) whose wall position
// is on the path and whose neighbour is not the cell we came from. The neighbour must be in the
// grid, or lie beyond the near border (the exit). Returns the direction, or -1 when there is
// none, which ends the walk.
int WayOn(const ByteGrid& grid, int rowLimit, const Steps& steps, const Cell& current,
          const Cell& previous) {
  for (int k = 0; k < steps.count; ++k) {
    const Cell w{current.row + steps.Row(k), current.col + steps.Col(k)};
    if (grid.At(w.row, w.col) != kGridRoute) continue;
    const Cell n{w.row + steps.Row(k), w.col + steps.Col(k)};
    if (n.row == previous.row && n.col == previous.col) continue;
    if (n.row < rowLimit && !grid.Contains(n.row, n.col)) continue;
    return k;
  }
  return -1;
}

// A simple path visits each grid position at most once; a grid that loops ends the walk here.
long long WalkBound(const ByteGrid& grid) {
  return static_cast<long long>(grid.Rows()) * grid.Cols() + 1;
}

// Follows the marked route from the first cell to the exit and draws it, one line from each
// cell's centre to the next; `advance` moves a centre to the neighbour's in direction k. The
// line through the exit goes straight to the near edge of the maze.
template <typename Advance>
void WalkHint(const Surface& surface, int rowLimit, const ByteGrid& grid, const Projection& view,
              const Steps& steps, Cell current, double x, double y, int penColor, Advance advance) {
  // The position beyond the entrance: as far above the border row as the first cell is below.
  Cell previous{-current.row, current.col};
  for (long long guard = WalkBound(grid); guard > 0; --guard) {
    const int k = WayOn(grid, rowLimit, steps, current, previous);
    if (k < 0) break;
    const Cell n{current.row + 2 * steps.Row(k), current.col + 2 * steps.Col(k)};
    double endX = x;
    double endY = y;
    advance(k, current, n, endX, endY);
    if (n.row < rowLimit) {
      DrawMarkLine(surface, x, y, endX, endY, view, penColor);
    } else {
      DrawMarkLine(surface, x, y, x, view.mazeHeight, view, penColor);
      break;
    }
    previous = current;
    current = n;
    x = endX;
    y = endY;
  }
}

struct TrailLimits {
  int colLimit;
  int rowLimit;
};

// The trail's lines from one cell centred at (x, y), if the cell was visited: the entrance line
// from `entrance`, the exit line down to `exitY` once the player has arrived, and toward each
// visited neighbour the half segment that `half` gives (green when both cells are on the
// current trail, yellow when either was abandoned).
template <typename HalfStep>
void DrawCellTrail(const Surface& surface, const ByteGrid& trail, const TrailLimits& limits,
                   const Steps& steps, const Projection& view, bool arrived, int& penColor,
                   const Cell& cell, double x, double y, MazePoint entrance, double exitY,
                   HalfStep half) {
  const std::uint8_t here = trail.At(cell.row, cell.col);
  if (!WasVisited(here)) return;
  for (int k = 0; k < steps.count; ++k) {
    const Cell w{cell.row + steps.Row(k), cell.col + steps.Col(k)};
    if (trail.At(w.row, w.col) == kTrailSolid) continue;
    if (w.row == 0) {
      penColor = kPenTrail;
      DrawMarkLine(surface, entrance.x, entrance.y, x, y, view, penColor);
    } else if (w.row == limits.rowLimit) {
      if (arrived) {
        penColor = kPenTrail;
        DrawMarkLine(surface, x, y, x, exitY, view, penColor);
      }
    } else {
      const Cell n{w.row + steps.Row(k), w.col + steps.Col(k)};
      if (n.col <= 0 || n.col >= limits.colLimit || n.row <= 0 || n.row >= limits.rowLimit) {
        continue;
      }
      const std::uint8_t there = trail.At(n.row, n.col);
      if (!WasVisited(there)) continue;
      penColor = here == kTrailVisited && there == kTrailVisited ? kPenTrail : kPenAbandoned;
      double dx = 0;
      double dy = 0;
      half(k, w, dx, dy);
      DrawMarkLine(surface, x, y, x + dx, y + dy, view, penColor);
    }
  }
}

}  // namespace

void DrawSquareHint(const Surface& surface, int rowLimit, const ByteGrid& grid,
                    const Projection& view, const StartupTables& tables, int& penColor) {
  const PaletteScope palette(surface);
  const Steps steps = SquareSteps(tables);
  penColor = kPenHint;
  // From the middle of the far border wall at the entrance to the first cell's centre.
  DrawMarkLine(surface, 0.625, 0.25 / 2, 0.625, 1.25 / 2, view, penColor);
  // One cell is one maze unit: a step moves the centre by the direction's steps.
  WalkHint(surface, rowLimit, grid, view, steps, Cell{1, 1}, 1.25 / 2, 1.25 / 2, penColor,
           [&](int k, const Cell&, const Cell&, double& x, double& y) {
             x += steps.Col(k);
             y += steps.Row(k);
           });
}

void DrawSquareTrail(const Surface& surface, int colLimit, int rowLimit, const ByteGrid& trail,
                     const Projection& view, const StartupTables& tables, bool arrived,
                     int& penColor) {
  const PaletteScope palette(surface);
  const Steps steps = SquareSteps(tables);
  const TrailLimits limits{colLimit, rowLimit};
  double y = 1.25 / 2;
  for (int row = 1; row < rowLimit; row += 2, y += 1) {
    double x = 1.25 / 2;
    for (int col = 1; col < colLimit; col += 2, x += 1) {
      // From the middle of the far border wall; out to the near edge of the maze; half way to
      // the middle of the wall position between two cells.
      DrawCellTrail(surface, trail, limits, steps, view, arrived, penColor, Cell{row, col}, x, y,
                    MazePoint{x, 0.25 / 2}, view.mazeHeight,
                    [&](int k, const Cell&, double& dx, double& dy) {
                      dx = steps.Col(k) / 2.0;
                      dy = steps.Row(k) / 2.0;
                    });
    }
  }
}

void DrawHexHint(const Surface& surface, int rowLimit, const ByteGrid& grid, const Projection& view,
                 const StartupTables& tables, int& penColor) {
  const PaletteScope palette(surface);
  const Steps steps = HexSteps(tables);
  const double s3 = tables.mSqrt3;
  penColor = kPenHint;
  // From the outer edge of the far border down to the first cell's centre.
  DrawMarkLine(surface, 1, 0, 1, s3 / 2, view, penColor);
  WalkHint(surface, rowLimit, grid, view, steps, Cell{2, 3}, 1, s3 / 2, penColor,
           [&](int, const Cell& current, const Cell& n, double& x, double& y) {
             const CentreStep step = HexCentreStep(n.row - current.row, n.col > current.col, s3);
             x += step.dx;
             y += step.dy;
           });
}

void DrawHexTrail(const Surface& surface, int colLimit, int rowLimit, const ByteGrid& trail,
                  const Projection& view, const StartupTables& tables, bool arrived,
                  int& penColor) {
  const PaletteScope palette(surface);
  const Steps steps = HexSteps(tables);
  const TrailLimits limits{colLimit, rowLimit};
  const double s3 = tables.mSqrt3;
  bool alternate = false;
  double y = s3 / 2;
  for (int row = 2; row < rowLimit; row += 2, y += s3 / 2) {
    const int start = alternate ? 7 : 3;
    double x = alternate ? 2.5 : 1;
    for (int col = start; col < colLimit; col += 8, x += 3) {
      // From the outer edge of the far border; down to the lower edge of the cell; to the
      // middle of the edge between two cells.
      DrawCellTrail(surface, trail, limits, steps, view, arrived, penColor, Cell{row, col}, x, y,
                    MazePoint{1, 0}, y + s3 / 2, [&](int, const Cell& w, double& dx, double& dy) {
                      // Half way to the neighbour's centre, two grid rows per wall position.
                      const CentreStep step = HexCentreStep(2 * (w.row - row), w.col > col, s3);
                      dx = step.dx / 2;
                      dy = step.dy / 2;
                    });
    }
    alternate = !alternate;
  }
}

}  // namespace tessary
