// Every cell shape's facts agree with each other: each base direction has one walking key
// (and its keypad twin), keys on opposite sides step opposite ways, and a new game's first cell
// lies just inside the entrance on the route, with the last cell and the exit mirroring them.
#include "app/cell_shape.h"
#include "app/shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_codes.h"
#include "maze/cells.h"

namespace tessary::testing {
namespace {

class CellShapes : public ::testing::TestWithParam<int> {
 protected:
  const ShapeEntry& entry() const { return *DefaultShapes().At(GetParam()); }
  const CellShape& shape() const { return *entry().cell; }
  static StartupTables& Tables() {
    static StartupTables t;
    static const bool built = (BuildStartupTables(t), true);
    (void)built;
    return t;
  }
};

// Left, Right, Up, Down, Home, End, Page Up, Page Down, and their keypad twins (4, 6, 8, 2,
// 7, 1, 9, 3).
constexpr int kKeys[] = {kKeyLeft, kKeyRight, kKeyUp,     kKeyDown,
                         kKeyHome, kKeyEnd,   kKeyPageUp, kKeyPageDown};
constexpr int kPadKeys[] = {kKeyPad1 + 3, kKeyPad1 + 5, kKeyPad1 + 7, kKeyPad1 + 1,
                            kKeyPad1 + 6, kKeyPad1,     kKeyPad1 + 8, kKeyPad1 + 2};

TEST_P(CellShapes, EveryBaseDirectionHasOneKeyAndOppositeKeysStepOppositeWays) {
  const MazeShape& maze = *entry().maze;
  std::vector<int> keysOf(static_cast<std::size_t>(maze.directions), 0);
  for (int i = 0; i < kWalkingKeyCount; ++i) {
    const int d = KeyDirection(shape(), kKeys[i]);
    EXPECT_EQ(KeyDirection(shape(), kPadKeys[i]), d) << "keypad twin of key " << kKeys[i];
    if (d == kNoDirection) continue;
    ASSERT_GE(d, 0);
    ASSERT_LT(d, maze.directions);
    ++keysOf[static_cast<std::size_t>(d)];
  }
  for (int d = 0; d < maze.directions; ++d) EXPECT_EQ(keysOf[d], 1) << "direction " << d;
  EXPECT_EQ(KeyDirection(shape(), kKeyPad1 + 4), kNotOurKey);  // keypad 5
  EXPECT_EQ(KeyDirection(shape(), 'A'), kNotOurKey);

  // Left and Right, Up and Down, Home and Page Down, End and Page Up.
  const int opposite[][2] = {{0, 1}, {2, 3}, {4, 7}, {5, 6}};
  const std::int16_t* const cols = maze.stepCol(Tables());
  const std::int16_t* const rows = maze.stepRow(Tables());
  for (const auto& pair : opposite) {
    const int a = KeyDirection(shape(), kKeys[pair[0]]);
    const int b = KeyDirection(shape(), kKeys[pair[1]]);
    if (a == kNoDirection || b == kNoDirection) continue;
    EXPECT_EQ(cols[a * maze.orders], -cols[b * maze.orders]) << kKeys[pair[0]];
    EXPECT_EQ(rows[a * maze.orders], -rows[b * maze.orders]) << kKeys[pair[0]];
  }
}

TEST_P(CellShapes, TheRouteRunsFromTheEntranceThroughTheFirstAndLastCellsToTheExit) {
  const MazeShape& maze = *entry().maze;
  for (const int size : {3, 7}) {
    const MazeLayout l = maze.checkedGrid(size, size - 1);
    ByteGrid grid(l.lastRow, l.lastCol);
    StepStack stack(static_cast<std::size_t>(l.cellCount) + 1, StepEntry{});
    maze.carve(grid, l.lastCol, l.lastRow, stack, l.cols, l.rows,
               SeedDigits{1, 2, 3, 4, 5, 6, 7, 8}, Tables());
    int pathLength = 0, contactCount = 0;
    maze.score(stack, grid, pathLength, contactCount, l.lastCol, l.lastRow, Tables());
    EXPECT_EQ(grid(0, maze.firstCol), kGridRoute) << "entrance";
    EXPECT_EQ(grid(maze.firstRow, maze.firstCol), kGridRoute) << "first cell";
    EXPECT_EQ(grid(l.lastRow - maze.firstRow, l.lastCol - maze.firstCol), kGridRoute)
        << "last cell";
    EXPECT_EQ(grid(l.lastRow, l.lastCol - maze.firstCol), kGridRoute) << "exit";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, CellShapes, ::testing::Range(0, DefaultShapes().Count()),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(DefaultShapes().At(param.param)->toolName);
                         });

}  // namespace
}  // namespace tessary::testing
