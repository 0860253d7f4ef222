// Shared helpers for the window-event, walking, menu, storm and size tests of the game core.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frm_tessary.h"
#include "app/headless_game.h"
#include "invariants.h"
#include "platform/gdi.h"

namespace tessary::testing {

// A small window: a maze of a few cells either way, drawn in a few dozen steps.
inline constexpr int kSmallW = 200;
inline constexpr int kSmallH = 150;

// The key that walks a base direction of `shape`.
inline int KeyFor(const ShapeEntry& shape, int direction) {
  return Model(shape).keys[static_cast<std::size_t>(direction)];
}

inline int DirectionCount(const ShapeEntry& shape) {
  return static_cast<int>(Model(shape).keys.size());
}

// The (column, row) step of a base direction of `shape`, in the first direction order.
inline std::pair<int, int> Step(const frmTessary& f, const ShapeEntry& shape, int direction) {
  const MazeShape& maze = *shape.maze;
  const std::size_t i = static_cast<std::size_t>(direction * maze.orders);
  return {maze.stepCol(f.mTables)[i], maze.stepRow(f.mTables)[i]};
}

// Whether the wall position in that direction from (row, col) lets the player through: never
// the outer left, right or top border.
inline bool Passable(const frmTessary& f, const ShapeEntry& shape, int row, int col,
                     int direction) {
  const auto [dc, dr] = Step(f, shape, direction);
  const int c1 = col + dc, r1 = row + dr;
  return c1 > 0 && c1 < f.mLastCol && r1 > 0 && r1 <= f.mLastRow && f.mTrail.At(r1, c1) != 0;
}

// Keys that lead the player from where they stand out through the exit, found by a
// breadth-first search over the trail; empty when there is no way.
inline std::vector<int> KeysToExit(const frmTessary& f) {
  const ShapeEntry& shape = f.GridEntry();
  const int rows = f.mTrail.Rows(), cols = f.mTrail.Cols();
  std::vector<int> from(static_cast<std::size_t>(rows * cols), -1);  // direction + 1
  auto index = [cols](int r, int c) { return static_cast<std::size_t>(r * cols + c); };
  std::deque<std::pair<int, int>> queue{{f.mPlayerRow, f.mPlayerCol}};
  from[index(f.mPlayerRow, f.mPlayerCol)] = 0;
  while (!queue.empty()) {
    const auto [r, c] = queue.front();
    queue.pop_front();
    for (int d = 0; d < DirectionCount(shape); ++d) {
      if (!Passable(f, shape, r, c, d)) continue;
      const auto [dc, dr] = Step(f, shape, d);
      const int r2 = r + 2 * dr, c2 = c + 2 * dc;
      if (r2 >= f.mLastRow) {
        std::vector<int> keys{KeyFor(shape, d)};
        for (int rr = r, cc = c; from[index(rr, cc)] > 0;) {
          const int back = from[index(rr, cc)] - 1;
          keys.insert(keys.begin(), KeyFor(shape, back));
          const auto [bc, br] = Step(f, shape, back);
          rr -= 2 * br;
          cc -= 2 * bc;
        }
        return keys;
      }
      if (!f.mTrail.Contains(r2, c2) || from[index(r2, c2)] != -1) continue;
      from[index(r2, c2)] = d + 1;
      queue.emplace_back(r2, c2);
    }
  }
  return {};
}

// A direction from the player's cell that is open, other than the way out; -1 if none.
inline int OpenDirection(const frmTessary& f) {
  const ShapeEntry& shape = f.GridEntry();
  for (int d = 0; d < DirectionCount(shape); ++d) {
    if (!Passable(f, shape, f.mPlayerRow, f.mPlayerCol, d)) continue;
    const auto [dc, dr] = Step(f, shape, d);
    if (f.mPlayerRow + 2 * dr < f.mLastRow) return d;
  }
  return -1;
}

// The direction back.
inline int Opposite(const ShapeEntry& shape, int direction) {
  return Model(shape).opposite(direction);
}

// Whether the maze on hand is of `shape`: the game's record of its shape, and the grid itself.
inline ::testing::AssertionResult GridIs(const frmTessary& f, const ShapeEntry& shape) {
  if (f.mGrid.Empty()) return ::testing::AssertionFailure() << "no maze";
  if (!SameShape(f.GridEntry(), shape)) {
    return ::testing::AssertionFailure() << "the maze is " << f.GridEntry().toolName;
  }
  if (!shape_models::GridLooksLike(f, Model(shape))) {
    return ::testing::AssertionFailure() << "the grid is not laid out as " << shape.toolName;
  }
  return ::testing::AssertionSuccess();
}

// The line operations logged since logging began.
inline std::vector<gdi::Operation> Lines(const gdi::DeviceContext& dc) {
  std::vector<gdi::Operation> lines;
  for (const gdi::Operation& op : dc.Log()) {
    if (op.kind == gdi::Operation::Kind::Line) lines.push_back(op);
  }
  return lines;
}

inline bool AllBackground(const gdi::DeviceContext& dc) {
  const gdi::Pixel background = gdi::ToPixel(dc.Background());
  const std::size_t count =
      static_cast<std::size_t>(dc.Width()) * static_cast<std::size_t>(dc.Height());
  for (std::size_t i = 0; i < count; ++i) {
    if (dc.Pixels()[i] != background) return false;
  }
  return true;
}

inline std::vector<gdi::Pixel> Picture(const gdi::DeviceContext& dc) {
  return {dc.Pixels(), dc.Pixels() + static_cast<std::size_t>(dc.Width()) *
                                         static_cast<std::size_t>(dc.Height())};
}

// Posts events once, at the yield that follows the nth row step of a running drawing (n from 1;
// the yield after the floor or outline, which leads to the first row step, does not count).
inline void AtRowStep(HeadlessGame& game, int n, std::function<void(HeadlessHost&)> post) {
  game.host.SetYieldHook(
      [&game, n, post = std::move(post), seen = -1](int, HeadlessHost& host) mutable {
        if (!game.form.mRunning || game.form.mPhase != 4) return;
        if (++seen == n) post(host);
      });
}

#define EXPECT_GAME_CONSISTENT(game)                                                   \
  do {                                                                                 \
    const auto broken = ::tessary::testing::BrokenInvariant((game).form, (game).host); \
    EXPECT_FALSE(broken.has_value()) << *broken;                                       \
  } while (false)

}  // namespace tessary::testing
