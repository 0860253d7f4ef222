// The two scenes as step functions: each call draws one step of a drawing into a surface and
// says which phase comes next. They read the grid and the projection, never the window.
#pragma once

#include <cstdint>

#include "maze/grid.h"
#include "maze/tables.h"
#include "render/primitives.h"

namespace tessary {

// The phases of a drawing: 0 lays the maze out (the window's part), 1 to 3 draw the floor and
// the outline, 4 one row of walls per step; then 5, idle. 6 means the program is closing.
constexpr std::uint8_t kPhaseLayout = 0;
constexpr std::uint8_t kPhaseRows = 4;
constexpr std::uint8_t kPhaseIdle = 5;
constexpr std::uint8_t kPhaseClosing = 6;

// Where a drawing stands between its steps: the tile shapes of one grid period (slot 0..5,
// corner 0..3), the joints of the hexagonal period, the tiles being placed, the scan position.
struct SceneCursor {
  MazePoint mTileTemplate[6][4]{};
  MazePoint mJointTemplate[4][3]{};
  MazePoint mTileWork[6][4]{};
  int mScanRow = 0;
  int mScanCol = 0;
  double mScanY = 0.0;
  std::uint8_t mScanBand = 0;
};

// Which unit (a row pair of the square scene, a grid row of the hexagonal one) drawing step
// `step` of `count` paints. Nearer walls must be painted over farther ones, and what is near is
// measured from the eye's foot line, the line across the floor under the eye: first the units
// beyond it, from the far edge toward it, then those between it and the near edge, from the
// near edge back toward it, and last `crossing`, the unit that the line crosses. While the eye
// stands beyond the near edge (crossing is the last unit) that is the far edge first.
int PaintOrder(int step, int count, int crossing);

// A maze's width and height in maze units, as each scene sizes its cells, and the largest y at
// which the scene places a piece: the rows' offsets are sums, which may come out a little past
// the height (0: at the height).
struct MazeExtent {
  double width = 0.0;
  double height = 0.0;
  double nearY = 0.0;
};
MazeExtent SquareMazeExtent(int cols, int rows);
MazeExtent HexMazeExtent(int cols, int rows, double sqrt3);

// The projection values of a maze of that extent seen at `tilt` degrees, drawn into a drawing
// area of areaWidthPx x areaHeightPx pixels. An area less than a pixel across or down gets a
// scale of 0 rather than a negative one: everything then falls on one line.
Projection SceneProjection(MazeExtent extent, double tilt, double areaWidthPx, double areaHeightPx);

// One step of the square scene for phase 1 (the floor) or 4 (a pair of grid rows); returns the
// next phase, kPhaseIdle once the last row is drawn.
std::uint8_t SquareSceneStep(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                             const Surface& surface, const Projection& view);

// One step of the hexagonal scene for phase 1 (the templates), 2 (a floor strip), 3 (a piece of
// the outline) or 4 (a grid row of walls); returns the next phase, kPhaseIdle after the last row.
std::uint8_t HexSceneStep(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                          const Surface& surface, const Projection& view,
                          const StartupTables& tables);
// The hexagonal walls of grid row `row`, by its band (row modulo 4), with y the offset of its
// row period (a multiple of sqrt 3).
void DrawHexWallRow(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                    const Projection& view, int row, double y);
// Paints again, piece by piece from the farthest across from the centre line to the nearest,
// those wall pieces of grid rows firstRow to lastRow (periodY holds each row's period offset)
// that the eye's foot line runs through: there a piece nearer the centre line covers the next
// one out, whichever row it belongs to.
void DrawHexPiecesOutsideIn(const SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                            const Projection& view, int firstRow, int lastRow,
                            const double* periodY);

}  // namespace tessary
