// The walls of the hexagonal scene, one grid row per step, by the row's band (row modulo 4).
#include "render/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "maze/cells.h"
#include "render/blocks.h"

namespace tessary {
namespace {

// Places within a period of eight grid columns, and what stands there in each band.
constexpr int kPeriodColumns = 8;
constexpr double kPeriodWidth = 3;

// The pieces one pass over a grid row carries along: joints in the step's own copy of the joint
// table, tiles in the work table. Each is placed at the row's left end and moved a period right
// each time the place number comes back to 0.
class RowPass {
 public:
  RowPass(const MazePoint (&joints)[4][3], const MazePoint (&tiles)[6][4], MazePoint (&work)[6][4],
          double y)
      : jointTemplate_(joints), tileTemplate_(tiles), work_(work), y_(y) {}

  MazePoint (&Joint(int j))[3] {
    for (int c = 0; c < 3; ++c) {
      joints_[j][c] = {jointTemplate_[j][c].x, jointTemplate_[j][c].y + y_};
    }
    placedJoints_[jointCount_++] = j;
    return joints_[j];
  }
  MazePoint (&Tile(int slot))[4] {
    for (int c = 0; c < 4; ++c) {
      work_[slot][c] = {tileTemplate_[slot][c].x, tileTemplate_[slot][c].y + y_};
    }
    placedTiles_[tileCount_++] = slot;
    return work_[slot];
  }
  void NextPeriod() {
    for (int i = 0; i < jointCount_; ++i) {
      for (MazePoint& p : joints_[placedJoints_[i]]) p.x += kPeriodWidth;
    }
    for (int i = 0; i < tileCount_; ++i) {
      for (MazePoint& p : work_[placedTiles_[i]]) p.x += kPeriodWidth;
    }
  }

 private:
  const MazePoint (&jointTemplate_)[4][3];
  const MazePoint (&tileTemplate_)[6][4];
  MazePoint (&work_)[6][4];
  double y_;
  MazePoint joints_[4][3]{};
  int placedJoints_[4]{};
  int placedTiles_[6]{};
  int jointCount_ = 0;
  int tileCount_ = 0;
};

// The wall pieces that a joint touches, by the joint's edge: the grid position of each piece
// relative to the joint's. Each joint is where three sides meet; the sides' short ends lie on
// the joint's edges.
struct JointNeighbour {
  unsigned edge;
  int row, col;
};
const JointNeighbour kJointNeighbours[4][3] = {
    // left vertex: the odd cell's top side to the left, the upper-left and lower-left sides
    {{kEdge10, 0, -1}, {kEdge21, -1, 1}, {kEdge02, 1, 1}},
    // upper-left vertex: the top side, the upper-left side, the lower-left side of the cell above
    {{kEdge21, 0, 1}, {kEdge02, 1, -1}, {kEdge10, -1, -1}},
    // upper-right vertex: the top side, the upper-right side, the lower-right side of the cell
    // above
    {{kEdge10, 0, -1}, {kEdge02, 1, 1}, {kEdge21, -1, 1}},
    // right vertex: the odd cell's top side, the upper-right and lower-right sides
    {{kEdge21, 0, 1}, {kEdge10, -1, -1}, {kEdge02, 1, -1}},
};

// Whether the grid position holds a solid piece; outside the grid nothing stands.
bool SolidAt(const ByteGrid& grid, int row, int col) {
  return grid.Contains(row, col) && grid(row, col) == kGridSolid;
}

// The edges of joint `joint` at grid position (row, col) that lie against a solid side.
unsigned JointAgainst(const ByteGrid& grid, int joint, int row, int col) {
  unsigned edges = 0;
  for (const JointNeighbour& n : kJointNeighbours[joint]) {
    if (SolidAt(grid, row + n.row, col + n.col)) edges |= n.edge;
  }
  return edges;
}

// What each band draws at which place of a period: a joint or a side's tile slot, in its colour.
struct BandPiece {
  int place;
  bool joint;
  int index;
  int color;
};
const BandPiece kBandPieces[4][3] = {
    {{2, true, 1, kUpperLeftJointColor},
     {3, false, 2, kTopSideColor},
     {4, true, 2, kUpperRightJointColor}},
    {{1, false, 1, kUpperLeftSideColor}, {5, false, 3, kUpperRightSideColor}, {-1, false, 0, 0}},
    {{0, true, 0, kLeftJointColor}, {6, true, 3, kRightJointColor}, {7, false, 4, kTopSideColor}},
    {{1, false, 0, kLowerLeftSideColor}, {5, false, 5, kLowerRightSideColor}, {-1, false, 0, 0}},
};

}  // namespace

void DrawHexPiecesOutsideIn(const SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                            const Projection& view, int firstRow, int lastRow,
                            const double* periodY) {
  struct Piece {
    double distance;  // across, from the centre line
    const BandPiece* kind;
    int row, col;
    MazePoint corners[4];
  };
  std::vector<Piece> pieces;
  const double footY = EyePoint(view).y;
  // A piece that ends on the foot line (to rounding) counts as crossing it.
  constexpr double kTouch = 1e-6;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (const BandPiece& kind : kBandPieces[row % 4]) {
      if (kind.place < 0) continue;
      const int count = kind.joint ? 3 : 4;
      Piece piece{0, &kind, row, kind.place, {}};
      for (int c = 0; c < count; ++c) {
        const MazePoint& from =
            kind.joint ? cursor.mJointTemplate[kind.index][c] : cursor.mTileTemplate[kind.index][c];
        piece.corners[c] = {from.x, from.y + periodY[row - firstRow]};
      }
      // Moved a period right at a time, as a pass along the row moves its pieces.
      for (; piece.col <= grid.LastCol(); piece.col += kPeriodColumns) {
        double top = piece.corners[0].y, bottom = top;
        for (int c = 1; c < count; ++c) {
          top = std::min(top, piece.corners[c].y);
          bottom = std::max(bottom, piece.corners[c].y);
        }
        if ((kind.joint || SolidAt(grid, row, piece.col)) && top - kTouch <= footY &&
            footY <= bottom + kTouch) {
          double x = 0;
          for (int c = 0; c < count; ++c) x += piece.corners[c].x;
          piece.distance = std::abs(x / count - view.mazeWidth / 2);
          pieces.push_back(piece);
        }
        for (int c = 0; c < count; ++c) piece.corners[c].x += kPeriodWidth;
      }
    }
  }
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.distance > b.distance; });
  for (const Piece& piece : pieces) {
    const BandPiece& kind = *piece.kind;
    if (kind.joint) {
      const MazePoint joint[3] = {piece.corners[0], piece.corners[1], piece.corners[2]};
      const unsigned against = JointAgainst(grid, kind.index, piece.row, piece.col);
      DrawTriangleBlock(surface, view, joint, true, kind.color, against);
      DrawTriangleBlock(surface, view, joint, false, kind.color, against);
    } else {
      DrawBlockFront(surface, view, piece.corners, kind.color);
    }
  }
}

void DrawHexWallRow(SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
                    const Projection& view, int row, double y) {
  const int lastCol = grid.LastCol();
  int& col = cursor.mScanCol;
  const auto solid = [&] { return grid(row, col) == kGridSolid; };
  // The edges of the joint at the column being scanned that lie against a solid side.
  const auto against = [&](int joint) { return JointAgainst(grid, joint, row, col); };
  // Runs one pass along the row, handing each column's place k (0 to 7) to handle.
  const auto scan = [&](RowPass& pass, auto&& handle) {
    int k = 0;
    for (col = 0; col <= lastCol; ++col) {
      handle(k);
      if (++k == kPeriodColumns) {
        k = 0;
        pass.NextPeriod();
      }
    }
  };
  const auto triangle = [&](int j, const MazePoint(&joint)[3], bool sidesOnly, int color) {
    DrawTriangleBlock(surface, view, joint, sidesOnly, color, against(j));
  };
  const auto front = [&](const MazePoint(&tile)[4], int color) {
    if (solid()) DrawBlockFront(surface, view, tile, color);
  };

  switch (row % 4) {
    case 0: {  // the top sides of the even cells and the joints at their upper vertices
      RowPass sides(cursor.mJointTemplate, cursor.mTileTemplate, cursor.mTileWork, y);
      auto& j1 = sides.Joint(1);
      auto& j2 = sides.Joint(2);
      scan(sides, [&](int k) {
        if (k == 2) triangle(1, j1, true, kUpperLeftJointColor);
        if (k == 4) triangle(2, j2, true, kUpperRightJointColor);
      });
      RowPass fronts(cursor.mJointTemplate, cursor.mTileTemplate, cursor.mTileWork, y);
      auto& f1 = fronts.Joint(1);
      auto& f2 = fronts.Joint(2);
      auto& top = fronts.Tile(2);
      scan(fronts, [&](int k) {
        if (k == 2) triangle(1, f1, false, kUpperLeftJointColor);
        if (k == 3) front(top, kTopSideColor);
        if (k == 4) triangle(2, f2, false, kUpperRightJointColor);
      });
      break;
    }
    case 1: {  // the upper slanted sides of the even cells
      RowPass pass(cursor.mJointTemplate, cursor.mTileTemplate, cursor.mTileWork, y);
      auto& left = pass.Tile(1);
      auto& right = pass.Tile(3);
      scan(pass, [&](int k) {
        if (k == 1) front(left, kUpperLeftSideColor);
        if (k == 5) front(right, kUpperRightSideColor);
      });
      break;
    }
    case 2: {  // the top sides of the odd cells and the joints at the even cells' sides
      RowPass sides(cursor.mJointTemplate, cursor.mTileTemplate, cursor.mTileWork, y);
      auto& j0 = sides.Joint(0);
      auto& j3 = sides.Joint(3);
      scan(sides, [&](int k) {
        if (k == 0) triangle(0, j0, true, kLeftJointColor);
        if (k == 6) triangle(3, j3, true, kRightJointColor);
      });
      RowPass fronts(cursor.mJointTemplate, cursor.mTileTemplate, cursor.mTileWork, y);
      auto& f0 = fronts.Joint(0);
      auto& f3 = fronts.Joint(3);
      auto& top = fronts.Tile(4);
      scan(fronts, [&](int k) {
        if (k == 0) triangle(0, f0, false, kLeftJointColor);
        if (k == 6) triangle(3, f3, false, kRightJointColor);
        if (k == 7) front(top, kTopSideColor);
      });
      break;
    }
    default: {  // band 3: the lower slanted sides of the even cells
      RowPass pass(cursor.mJointTemplate, cursor.mTileTemplate, cursor.mTileWork, y);
      auto& left = pass.Tile(0);
      auto& right = pass.Tile(5);
      scan(pass, [&](int k) {
        if (k == 1) front(left, kLowerLeftSideColor);
        if (k == 5) front(right, kLowerRightSideColor);
      });
      break;
    }
  }
}

}  // namespace tessary
