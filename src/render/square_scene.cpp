// The square scene: the floor in one step, then one pair of grid rows of walls per step.
#include "render/scene.h"

#include <algorithm>
#include <cmath>

#include "maze/cells.h"
#include "render/blocks.h"

namespace tessary {
namespace {

constexpr std::uint8_t kPhaseFloor = 1;

// Template slots of the square style.
constexpr int kPost = 0;
constexpr int kHorizontalWall = 1;
constexpr int kVerticalWall = 3;

void SetTile(MazePoint (&tile)[4], double x0, double y0, double x1, double y1) {
  tile[0] = {x0, y0};
  tile[1] = {x1, y0};
  tile[2] = {x1, y1};
  tile[3] = {x0, y1};
}

// A template tile moved down to the row being drawn.
void PlaceTile(MazePoint (&tile)[4], const MazePoint (&from)[4], double dy) {
  for (int c = 0; c < 4; ++c) tile[c] = {from[c].x, from[c].y + dy};
}

void MoveRight(MazePoint (&tile)[4], double dx) {
  for (MazePoint& p : tile) p.x += dx;
}

void DrawFloor(SceneCursor& cursor, const Surface& surface, const Projection& view) {
  SetTile(cursor.mTileTemplate[kPost], 0, 0, 0.25, 0.25);
  SetTile(cursor.mTileTemplate[kHorizontalWall], 0.25, 0, 1, 0.25);
  SetTile(cursor.mTileTemplate[kVerticalWall], 0, 0.25, 0.25, 1);
  MazePoint(&floor)[4] = cursor.mTileWork[0];
  SetTile(floor, 0, 0, view.mazeWidth, view.mazeHeight);
  DrawQuad(surface, view, floor[0].x, floor[0].y, 0, floor[1].x, floor[1].y, 0, floor[2].x,
           floor[2].y, 0, floor[3].x, floor[3].y, 0, kFloorColor);
  cursor.mScanY = 0;
  cursor.mScanRow = 0;
}

// An even grid row (posts and horizontal wall pieces) at y offset dy. Every side face of the
// row is painted before any front, back or top, so that those cover the sides of their
// neighbours.
void DrawEvenRow(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                 const Projection& view, int row, double dy) {
  const int lastCol = grid.LastCol();
  int& col = cursor.mScanCol;
  MazePoint(&post)[4] = cursor.mTileWork[kPost];
  MazePoint(&horizontal)[4] = cursor.mTileWork[kHorizontalWall];
  PlaceTile(post, cursor.mTileTemplate[kPost], dy);
  for (col = 0; col <= lastCol; col += 2) {
    if (grid(row, col) == kGridSolid) DrawBlockSides(surface, view, post);
    MoveRight(post, 1);
  }
  PlaceTile(post, cursor.mTileTemplate[kPost], dy);
  PlaceTile(horizontal, cursor.mTileTemplate[kHorizontalWall], dy);
  for (col = 0; col <= lastCol; ++col) {
    MazePoint(&tile)[4] = col % 2 == 0 ? post : horizontal;
    if (grid(row, col) == kGridSolid) DrawBlockFront(surface, view, tile, kFrontColor);
    MoveRight(tile, 1);
  }
}

// An odd grid row (vertical wall pieces) at y offset dy, sides first as in the even rows.
void DrawOddRow(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                const Projection& view, int row, double dy) {
  const int lastCol = grid.LastCol();
  int& col = cursor.mScanCol;
  MazePoint(&vertical)[4] = cursor.mTileWork[kVerticalWall];
  PlaceTile(vertical, cursor.mTileTemplate[kVerticalWall], dy);
  for (col = 0; col <= lastCol; col += 2) {
    if (grid(row, col) == kGridSolid) DrawBlockSides(surface, view, vertical);
    MoveRight(vertical, 1);
  }
  PlaceTile(vertical, cursor.mTileTemplate[kVerticalWall], dy);
  for (col = 0; col <= lastCol; col += 2) {
    if (grid(row, col) == kGridSolid) DrawBlockFront(surface, view, vertical, kFrontColor);
    MoveRight(vertical, 1);
  }
}

// One row pair per step: even row 2p (y from p to p + 0.25) and odd row 2p + 1 (to p + 1). The
// cursor counts the steps; which pair a step paints follows from the eye's foot line (see
// PaintOrder), and of its two rows the one farther from that line comes first.
void DrawRowPair(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                 const Projection& view) {
  const int pairs = grid.LastRow() / 2 + 1;
  const double footY = EyePoint(view).y;
  const double crossing = std::clamp(std::floor(footY), 0.0, static_cast<double>(pairs - 1));
  const int pair = PaintOrder(cursor.mScanRow / 2, pairs, static_cast<int>(crossing));
  const int even = 2 * pair;
  const double dy = pair;
  const bool hasOdd = even + 1 <= grid.LastRow();
  if (hasOdd && footY < dy + 0.25) {
    DrawOddRow(cursor, grid, surface, view, even + 1, dy);
    DrawEvenRow(cursor, grid, surface, view, even, dy);
  } else {
    DrawEvenRow(cursor, grid, surface, view, even, dy);
    if (hasOdd) DrawOddRow(cursor, grid, surface, view, even + 1, dy);
  }
  cursor.mScanRow += cursor.mScanRow + 1 <= grid.LastRow() ? 2 : 1;
  cursor.mScanY += 1;
}

}  // namespace

MazeExtent SquareMazeExtent(int cols, int rows) { return {cols + 0.25, rows + 0.25}; }

std::uint8_t SquareSceneStep(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                             const Surface& drawingSurface, const Projection& view) {
  // A row pair's pieces lie on three rows of the plan, at two heights.
  ProjectionRows rows(view, drawingSurface.base);
  Surface surface = drawingSurface;
  surface.rows = &rows;
  const PaletteScope palette(surface);
  if (phase == kPhaseFloor) {
    DrawFloor(cursor, surface, view);
    return kPhaseRows;
  }
  if (cursor.mScanRow > grid.LastRow()) return kPhaseIdle;
  DrawRowPair(cursor, grid, surface, view);
  return kPhaseRows;
}

}  // namespace tessary
