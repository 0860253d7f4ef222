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
#include "shape_models.h"

namespace tessary::testing {

using shape_models::kHexPrompt;
using shape_models::kSquarePrompt;
inline constexpr char kArrivedPrompt[] = "祝贺走出迷宫！";
inline constexpr char kTooSmallPrompt[] = "窗口太小！";

using shape_models::Geometry;
using shape_models::GeometryOf;
using shape_models::ItemOf;
using shape_models::Model;
using shape_models::ModelOf;
using shape_models::NamedShape;
using shape_models::SameShape;
using shape_models::ShapeModel;
using shape_models::ShapeName;
using shape_models::UnknownGeometry;
using shape_models::UseShape;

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
  const ShapeModel* model = ModelOf(f.GridEntry());
  if (model == nullptr) return "no model of the maze's shape";
  if (!shape_models::GridLooksLike(f, *model)) return "the maze is not of its shape's geometry";
  if (!f.mArrived) {
    if (!model->isCell(f.mPlayerRow, f.mPlayerCol)) return "player not on a cell";
    if (f.mTrail.At(f.mPlayerRow, f.mPlayerCol) != 1) return "player's cell not visited";
    const auto [x, y] = model->centre(f.mPlayerRow, f.mPlayerCol, f.mTables.mSqrt3);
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
  for (int item = 0; item < f.Shapes().Count(); ++item) {
    if (game.host.StyleItemChecked(item) != (f.Shapes().At(item) == &f.GridEntry())) {
      return "the style check is wrong";
    }
  }
  const ShapeModel* model = ModelOf(f.GridEntry());
  if (model == nullptr) return "no model of the maze's shape";
  if (!game.host.ActionItemEnabled(kActionHint)) return "Hint disabled at rest";
  const std::string prompt = game.host.PromptText();
  const std::string expected = f.mHintShown ? "" : f.mArrived ? kArrivedPrompt : model->prompt;
  if (prompt != expected) return "prompt '" + prompt + "', expected '" + expected + "'";
  return std::nullopt;
}

}  // namespace tessary::testing
