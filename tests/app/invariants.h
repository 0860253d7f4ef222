// The rules the game state keeps, as plain functions (no test framework), for the tests of the
// game core and the fuzz target that plays the game.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/frm_tessary.h"
#include "app/headless_game.h"

namespace tessary::testing {

inline constexpr char kSquarePrompt[] = "使用方向键走动！";
inline constexpr char kHexPrompt[] =
    "使用Home(左上)、End(左下)、PgUp(右上)、PgDn(右下)、上箭头(向上)、下箭头(向下)键走动。";
inline constexpr char kArrivedPrompt[] = "祝贺走出迷宫！";
inline constexpr char kTooSmallPrompt[] = "窗口太小！";

// Whether the maze on hand has hexagonal cells: the square start cell (1, 1) is always open,
// while in a hexagonal grid (1, 1) is a wall of the left border and always solid.
inline bool IsHexGrid(const frmTessary& f) { return f.mTrail.At(1, 1) == 0; }

// Whether (row, col) is a cell of the grid in that style.
inline bool IsCell(bool hex, int row, int col) {
  if (!hex) return row % 2 == 1 && col % 2 == 1;
  if (col % 8 == 3) return row % 4 == 2;             // even cell columns
  if (col % 8 == 7) return row % 4 == 0 && row > 0;  // odd cell columns, shifted down
  return false;
}

// The centre of a cell in maze units.
inline std::pair<double, double> CellCentre(bool hex, int row, int col, double sqrt3) {
  if (!hex) return {(col - 1) / 2.0 + 0.625, (row - 1) / 2.0 + 0.625};
  return {1.0 + 1.5 * ((col - 3) / 4), row * sqrt3 / 4};
}

// Everything that must hold whenever the game is looked at: returns a description of the
// first broken rule, or nothing.
inline std::optional<std::string> BrokenInvariant(const frmTessary& f, const HeadlessHost& host) {
  if (f.mPhase > kPhaseClosing) return "phase " + std::to_string(f.mPhase);
  if (f.MaxStepDepth() > 1) return "chain nested " + std::to_string(f.MaxStepDepth()) + " deep";
  if (host.MaxDeliveryDepth() > 2) {
    return "events delivered " + std::to_string(host.MaxDeliveryDepth()) + " deep";
  }
  // (Running in phase 5 is the moment between the last row step and its finish.)
  if (f.mRunning && f.mPhase > kPhaseIdle) return "running in phase " + std::to_string(f.mPhase);
  if (host.ActionItemEnabled(kActionHint) != host.ActionItemEnabled(kActionClear)) {
    return "Hint and Clear differ";
  }
  if (f.mGrid.Empty()) {
    if (!f.mTrail.Empty()) return "a trail without a maze";
    return std::nullopt;
  }
  if (f.mTrail.Rows() != f.mGrid.Rows() || f.mTrail.Cols() != f.mGrid.Cols()) {
    return "trail and maze differ in shape";
  }
  if (f.mLastRow != f.mGrid.LastRow() || f.mLastCol != f.mGrid.LastCol()) {
    return "last row or column does not match the maze";
  }
  for (int r = 0; r <= f.mLastRow; ++r) {
    for (int c = 0; c <= f.mLastCol; ++c) {
      const std::uint8_t t = f.mTrail(r, c);
      if (t > 3) return "trail value " + std::to_string(t);
      if ((t == 0) != (f.mGrid(r, c) == 0)) return "trail and maze disagree on a wall";
    }
  }
  const bool hex = IsHexGrid(f);
  if (!f.mArrived) {
    if (!IsCell(hex, f.mPlayerRow, f.mPlayerCol)) return "player not on a cell";
    if (f.mTrail.At(f.mPlayerRow, f.mPlayerCol) != 1) return "player's cell not visited";
    const auto [x, y] = CellCentre(hex, f.mPlayerRow, f.mPlayerCol, f.mTables.mSqrt3);
    if (std::abs(x - f.mPlayerX) > 1e-9 || std::abs(y - f.mPlayerY) > 1e-9) {
      return "player's mark is not at the centre of the player's cell";
    }
  }
  return std::nullopt;
}

// The rules that hold only when nothing is being drawn: returns a description of the first
// broken one, or nothing.
inline std::optional<std::string> BrokenAtRest(const HeadlessGame& game) {
  const frmTessary& f = game.form;
  if (f.mRunning) return "running at rest";
  if (f.mPhase != kPhaseIdle) return "phase " + std::to_string(f.mPhase) + " at rest";
  if (game.host.DeliveryDepth() != 0) return "an event still being delivered at rest";
  const bool usable = !game.host.IsMinimized() && 3 * 240 <= game.host.InnerHeightTwips();
  if (!usable || f.mGrid.Empty()) return std::nullopt;
  // A usable window at rest shows a finished drawing of a maze in the checked style.
  if (IsHexGrid(f) != game.host.StyleItemChecked(kStyleHex)) return "the style check is wrong";
  if (!game.host.ActionItemEnabled(kActionHint)) return "Hint disabled at rest";
  const std::string prompt = game.host.PromptText();
  const std::string expected = f.mHintShown   ? ""
                               : f.mArrived   ? kArrivedPrompt
                               : IsHexGrid(f) ? kHexPrompt
                                              : kSquarePrompt;
  if (prompt != expected) return "prompt '" + prompt + "', expected '" + expected + "'";
  return std::nullopt;
}

}  // namespace tessary::testing
