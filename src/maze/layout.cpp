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

}  // namespace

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

MazeLayout SquareLayout(double widthTw, double heightTw) {
  MazeLayout l;
  l.cols = SquareColumns(widthTw);
  l.rows = SquareRows(l.cols, widthTw, heightTw);
  l.lastCol = 2 * l.cols;
  l.lastRow = 2 * l.rows;
  l.cellCount = l.cols * l.rows;
  return l;
}

MazeLayout HexLayout(double widthTw, double heightTw, double sqrt3) {
  MazeLayout l;
  l.cols = HexColumns(widthTw, sqrt3);
  l.rows = HexRows(l.cols, widthTw, heightTw, sqrt3);
  l.lastCol = 8 * (l.cols / 2) + 6;
  l.lastRow = 4 * l.rows;
  l.cellCount = l.rows * l.cols - l.cols / 2;
  return l;
}

}  // namespace tessary
