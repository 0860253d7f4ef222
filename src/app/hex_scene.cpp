// The hexagonal scene: templates, the floor in strips and outline pieces, then the wall rows.
#include "app/frm_tessary.h"

namespace tessary {
namespace {

constexpr int kFloorColor = 6;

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

}  // namespace

bool frmTessary::RunHexScene() {
  mDrawingHex = true;
  switch (mPhase) {
    case 0:
      return LayoutStep(true);
    case 1:
      return HexTemplateStep();
    case 2:
      return HexStripStep();
    case 3:
      return HexBoundaryStep();
    case 4:
      return HexRowStep();
    default:
      host_.DoEvents();
      return false;
  }
}

// Writes the joints, the wall tiles of one period and the floor strips of the first row period.
// The joints come first: the tiles and strips take their corners from them.
bool frmTessary::HexTemplateStep() {
  const double s = mTables.mSqrt3;
  const double a = 0.25 / s;
  const double W = mMazeWidth;
  auto& J = mJointTemplate;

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
  auto& T = mTileTemplate;
  SetQuad(T[0], J[0][2], {J[1][1].x, s}, {J[1][0].x, 0.25 / 2 + s}, J[0][0]);  // lower left
  SetQuad(T[1], J[0][1], J[1][0], J[1][2], J[0][2]);                           // upper left
  SetQuad(T[2], J[1][1], J[2][1], J[2][0], J[1][2]);                           // top
  SetQuad(T[3], J[2][2], J[3][1], J[3][0], J[2][0]);                           // upper right
  SetQuad(T[4], J[3][1], {x4, s / 2}, {x4, J[3][2].y}, J[3][2]);  // top of the odd cell
  SetQuad(T[5], {x5, s}, J[3][0], J[3][2], {x6, 0.25 / 2 + s});   // lower right

  // Floor strips across the whole width; above and below the cells' middle they stop short of
  // the outer vertices by b on either side.
  const double b = a + 0.5;
  auto& F = mTileWork;
  SetQuad(F[0], {b, 0}, {W - b, 0}, {W - b, 0.25}, {b, 0.25});
  SetQuad(F[1], {0, s / 2}, {W, s / 2}, {W - b, 0.25}, {b, 0.25});
  SetQuad(F[2], {0, s / 2}, {W, s / 2}, {W, s / 2 + 0.25}, {0, s / 2 + 0.25});
  SetQuad(F[3], {0, s / 2 + 0.25}, {W, s / 2 + 0.25}, {W - b, s}, {b, s});

  mScanRow = 0;
  mPhase = 2;
  return YieldAndContinue(false);
}

// The floor of one row period (four grid rows). The first period has no strips 0 and 1 and the
// last no strip 3: there the floor follows the zigzag outline, which the boundary step draws.
bool frmTessary::HexStripStep() {
  SelectGamePalette();
  if (mScanRow > mLastRow - 1) {
    auto& J = mJointTemplate;
    SetQuad(mTileWork[0], J[1][0], J[1][1], J[2][1], J[2][2]);  // under the top side
    SetQuad(mTileWork[1], J[0][1], J[1][0], J[2][2], J[3][1]);  // upper half of the cell
    SetQuad(mTileWork[2], J[0][0], J[0][1], J[3][1], J[3][2]);  // band across its middle
    mScanCol = 0;
    mPhase = 3;
  } else {
    const Surface surface = CurrentSurface();
    const Projection view = CurrentProjection();
    if (mScanRow > 0) {
      DrawFloorQuad(surface, view, mTileWork[0]);
      DrawFloorQuad(surface, view, mTileWork[1]);
    }
    DrawFloorQuad(surface, view, mTileWork[2]);
    if (mScanRow < mLastRow - 4) DrawFloorQuad(surface, view, mTileWork[3]);
    for (int strip = 0; strip < 4; ++strip) {
      for (MazePoint& p : mTileWork[strip]) p.y += mTables.mSqrt3;
    }
    mScanRow += 4;
  }
  RestorePalette();
  return YieldAndContinue(false);
}

// The floor along the top outline and, mirrored about the maze's depth, the bottom outline: one
// period of eight grid columns per step.
bool frmTessary::HexBoundaryStep() {
  SelectGamePalette();
  if (mScanCol > mLastCol) {
    mScanBand = 0;
    mScanY = 0;
    mScanRow = 0;
    mPhase = 4;
  } else {
    const Surface surface = CurrentSurface();
    const Projection view = CurrentProjection();
    const double H = mMazeHeight;
    for (int piece = 0; piece < 3; ++piece) {
      MazePoint(&q)[4] = mTileWork[piece];
      DrawFloorQuad(surface, view, q);
      const MazePoint mirror[4] = {
          {q[0].x, H - q[0].y}, {q[1].x, H - q[1].y}, {q[2].x, H - q[2].y}, {q[3].x, H - q[3].y}};
      DrawFloorQuad(surface, view, mirror);
      for (MazePoint& p : q) p.x += 3;
    }
    mScanCol += 8;
  }
  RestorePalette();
  return YieldAndContinue(false);
}

}  // namespace tessary
