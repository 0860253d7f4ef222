// How many cells fit a drawing area, square and hexagonal.
#include "maze/layout.h"

#include <cmath>

namespace tessary {
namespace {

constexpr double kTwipsPerUnit = 360.0;

// Rounds down (toward minus infinity) and holds the result to lo..hi; not a number gives lo.
int FloorWithin(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(std::floor(v));
}

// The most rows that keep (rowPositions(rows)) x colPositions within kMaxGridPositions, where a
// grid has perRow x rows + 1 rows of positions.
int MaxRows(int perRow, int colPositions) {
  const long long rowPositions = kMaxGridPositions / colPositions;
  return static_cast<int>((rowPositions - 1) / perRow);
}

// Each side within 0..kMaxGridPositions keeps every product below in 64-bit range.
bool SidesInRange(long long cols, long long rows) {
  return cols >= 0 && rows >= 0 && cols <= kMaxGridPositions && rows <= kMaxGridPositions;
}

// Fills `grid` when its positions fit the cap.
bool FitGrid(long long cols, long long rows, long long lastCol, long long lastRow,
             long long cellCount, MazeLayout& grid) {
  if ((lastCol + 1) * (lastRow + 1) > kMaxGridPositions) return false;
  grid.cols = static_cast<int>(cols);
  grid.rows = static_cast<int>(rows);
  grid.lastCol = static_cast<int>(lastCol);
  grid.lastRow = static_cast<int>(lastRow);
  grid.cellCount = static_cast<int>(cellCount);
  return true;
}

}  // namespace

bool SquareGrid(long long cols, long long rows, MazeLayout& grid) {
  if (!SidesInRange(cols, rows)) return false;
  return FitGrid(cols, rows, 2 * cols, 2 * rows, cols * rows, grid);
}

bool HexGrid(long long cols, long long rows, MazeLayout& grid) {
  if (!SidesInRange(cols, rows)) return false;
  return FitGrid(cols, rows, 8 * (cols / 2) + 6, 4 * rows, cols * rows - cols / 2, grid);
}

int SquareColumns(double widthTw) {
  if (!(widthTw > 0.0)) return 2;
  return FloorWithin(widthTw / kTwipsPerUnit - 0.25, 2, kMaxLayoutCols);
}

int SquareRows(int cols, double widthTw, double heightTw) {
  if (!(widthTw > 0.0) || !(heightTw > 0.0)) return 2;
  return FloorWithin(cols * heightTw / widthTw, 2, MaxRows(2, 2 * cols + 1));
}

int HexColumns(double widthTw, double sqrt3) {
  if (!(widthTw > 0.0)) return 3;
  int cols = FloorWithin(((widthTw / kTwipsPerUnit - 2.0) - 0.25 / sqrt3) * 2.0 / 3.0 + 1.0, 0,
                         kMaxLayoutCols);
  if (cols % 2 == 0) cols -= 1;
  return cols < 3 ? 3 : cols;
}

int HexRows(int cols, double widthTw, double heightTw, double sqrt3) {
  if (!(widthTw > 0.0) || !(heightTw > 0.0)) return 2;
  const double mazeWidth = ((cols - 1) * 3) / 2.0 + 2.0 + 0.25 / sqrt3;
  return FloorWithin((mazeWidth * (heightTw / widthTw) - 0.25) / sqrt3, 2,
                     MaxRows(4, 8 * (cols / 2) + 7));
}

// The row counts are held so that the grid fits kMaxGridPositions, so SquareGrid and HexGrid
// always accept them.
MazeLayout SquareLayout(double widthTw, double heightTw) {
  const int cols = SquareColumns(widthTw);
  MazeLayout l;
  SquareGrid(cols, SquareRows(cols, widthTw, heightTw), l);
  return l;
}

MazeLayout HexLayout(double widthTw, double heightTw, double sqrt3) {
  const int cols = HexColumns(widthTw, sqrt3);
  MazeLayout l;
  HexGrid(cols, HexRows(cols, widthTw, heightTw, sqrt3), l);
  return l;
}

}  // namespace tessary
