// The game is given its shapes: a list with a third shape of the test's own, the square's
// geometry under a caption of its own, is offered in the Style menu of the headless host and of
// a window on the host base, played to the exit, and left for each other shape and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_game.h"
#include "app/shapes.h"
#include "events_fixture.h"
#include "minimal_host.h"

namespace tessary::testing {
namespace {

// The game's two shapes, then the test's.
const ShapeList& ThreeShapes() {
  static const ShapeEntry kEntries[] = {
      DefaultShapes().entries[0],
      DefaultShapes().entries[1],
      {.caption = "方块(&B)",
       .toolName = "block",
       .adjective = "block",
       .cell = &SquareShape(),
       .maze = &SquareMazeShape()},
  };
  static const ShapeList kList{.entries = kEntries, .initial = DefaultShapes().initial};
  return kList;
}
constexpr int kTestShape = 2;

// The items checked, in menu order, one past the list's end included.
std::vector<bool> Checked(const HostBase& host) {
  std::vector<bool> checked;
  for (int item = 0; item <= ThreeShapes().Count(); ++item) {
    checked.push_back(host.StyleItemChecked(item));
  }
  return checked;
}
std::vector<bool> Only(int item) {
  std::vector<bool> checked(static_cast<std::size_t>(ThreeShapes().Count()) + 1, false);
  checked[static_cast<std::size_t>(item)] = true;
  return checked;
}

TEST(ShapeList, AThirdShapeIsChosenPlayedToTheExitAndLeftForEachOtherAndBack) {
  const ShapeList& shapes = ThreeShapes();
  HeadlessGame game(SearchLimit::Candidates(1), 36000.5, shapes);
  game.Start(kSmallW, kSmallH);
  frmTessary& f = game.form;
  EXPECT_EQ(Checked(game.host), Only(shapes.initial));
  const std::vector<gdi::Pixel> square = Picture(game.host.Dc());

  // An item past the list's end is none; the test's item is a new game of its own.
  game.host.PostStyleClick(shapes.Count());
  game.RunUntilIdle();
  EXPECT_EQ(Checked(game.host), Only(shapes.initial));
  game.host.PostStyleClick(kTestShape);
  game.RunUntilIdle();
  ASSERT_EQ(f.mPhase, kPhaseIdle);
  EXPECT_EQ(Checked(game.host), Only(kTestShape));
  EXPECT_EQ(&f.GridEntry(), shapes.At(kTestShape));
  EXPECT_EQ(&f.StyleShape(), shapes.At(kTestShape));
  // The same seed (the clock stands still) in the square's geometry: the square's picture.
  EXPECT_EQ(Picture(game.host.Dc()), square);
  EXPECT_GAME_CONSISTENT(game);

  const std::vector<int> keys = KeysToExit(f);
  ASSERT_FALSE(keys.empty());
  for (const int key : keys) ASSERT_TRUE(game.Key(key));
  EXPECT_TRUE(f.mArrived);
  EXPECT_EQ(game.host.PromptText(), kArrivedPrompt);
  EXPECT_EQ(game.host.beepCount, 0);

  for (const int other : {0, 1}) {
    SCOPED_TRACE(shapes.At(other)->toolName);
    game.host.PostStyleClick(other);
    game.RunUntilIdle();
    EXPECT_EQ(Checked(game.host), Only(other));
    EXPECT_EQ(&f.GridEntry(), shapes.At(other));
    EXPECT_TRUE(GridIs(f, *shapes.At(other)));
    EXPECT_GAME_CONSISTENT(game);
    game.host.PostStyleClick(kTestShape);
    game.RunUntilIdle();
    EXPECT_EQ(Checked(game.host), Only(kTestShape));
    EXPECT_EQ(&f.GridEntry(), shapes.At(kTestShape));
    EXPECT_FALSE(f.mArrived);
    EXPECT_EQ(Picture(game.host.Dc()), square);
    EXPECT_GAME_CONSISTENT(game);
  }
}

TEST(ShapeList, AWindowOnTheHostBaseOffersAndPlaysTheThirdShape) {
  const ShapeList& shapes = ThreeShapes();
  MinimalHost host(shapes);
  host.Start(kSmallW, kSmallH);
  EXPECT_EQ(Checked(host), Only(shapes.initial));

  host.ChooseStyle(kTestShape);
  host.Run();
  EXPECT_EQ(Checked(host), Only(kTestShape));
  EXPECT_EQ(&host.Game().GridEntry(), shapes.At(kTestShape));
  EXPECT_EQ(host.PromptText(), shapes.At(kTestShape)->cell->prompt);
  const std::vector<int> keys = KeysToExit(host.Game());
  ASSERT_FALSE(keys.empty());
  for (const int key : keys) host.Key(key);
  host.Run();
  EXPECT_TRUE(host.Game().mArrived);
  EXPECT_EQ(host.PromptText(), kArrivedPrompt);

  for (const int other : {0, 1}) {
    SCOPED_TRACE(shapes.At(other)->toolName);
    host.ChooseStyle(other);
    host.Run();
    EXPECT_EQ(Checked(host), Only(other));
    EXPECT_EQ(&host.Game().GridEntry(), shapes.At(other));
    EXPECT_EQ(host.PromptText(), shapes.At(other)->cell->prompt);
    host.ChooseStyle(kTestShape);
    host.Run();
    EXPECT_EQ(Checked(host), Only(kTestShape));
    EXPECT_EQ(&host.Game().GridEntry(), shapes.At(kTestShape));
    EXPECT_FALSE(host.Game().mArrived);
  }
}

}  // namespace
}  // namespace tessary::testing
