// A window built on the host base with nothing but a toolkit's parts plays the same game as the
// headless host: resizes gathered into one, the menus' state, presents, and the ending.
#include "minimal_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "about/frm_about.h"
#include "app/headless_game.h"
#include "events_fixture.h"

namespace tessary {
namespace {

using namespace testing;

// The same keys, or menu item, for both windows; each window then shows the same picture.
void Both(MinimalHost& host, HeadlessGame& game, const std::vector<int>& keys, int item = -1) {
  for (const int key : keys) {
    host.Key(key);
    game.host.PostKey(key);
  }
  if (item >= 0) {
    host.Choose(item);
    game.host.PostActionClick(item);
  }
  host.Run();
  game.RunUntilIdle();
  EXPECT_EQ(Picture(host.Dc()), Picture(game.host.Dc()));
  EXPECT_EQ(host.PromptText(), game.host.PromptText());
}

TEST(MinimalHost, PlaysAGameOnTheHostBaseAsTheHeadlessHostDoes) {
  MinimalHost host;
  host.Resize(640, 480);  // a burst of sizes before the window settles reaches the game once
  host.Resize(400, 300);
  host.Start(548, 325);
  EXPECT_EQ(host.checks, 1);
  EXPECT_EQ(host.formResizes, 1);
  EXPECT_EQ(host.Dc().Width(), 548);
  EXPECT_EQ(host.caption, kAppTitle);
  EXPECT_GT(host.presents, 0);

  HeadlessGame game;
  game.Start(548, 325);
  ASSERT_EQ(Picture(host.Dc()), Picture(game.host.Dc()));
  EXPECT_TRUE(host.ActionItemEnabled(kActionHint));
  EXPECT_TRUE(host.StyleItemChecked(kStyleSquare));
  EXPECT_FALSE(host.StyleItemChecked(kStyleHex));

  // Walk to the exit, clear the way, ask for the hint.
  const std::vector<int> keys = KeysToExit(host.Game());
  ASSERT_FALSE(keys.empty());
  Both(host, game, keys);
  EXPECT_TRUE(host.Game().mArrived);
  Both(host, game, {}, kActionClear);
  EXPECT_FALSE(host.Game().mArrived);
  Both(host, game, {}, kActionHint);
  EXPECT_TRUE(host.Game().mHintShown);

  // Minimised twice and restored at the same size: the game hears of each state once.
  const int resizes = host.formResizes;
  host.Minimize(true);
  host.Minimize(true);
  host.Run();
  EXPECT_EQ(host.formResizes, resizes + 1);
  host.Minimize(false);
  host.Run();
  EXPECT_EQ(host.formResizes, resizes + 2);

  // The other style; an item out of the menu is none.
  host.ChooseStyle(5);
  host.ChooseStyle(kStyleHex);
  host.Run();
  EXPECT_TRUE(host.StyleItemChecked(kStyleHex));
  EXPECT_TRUE(GridIs(host.Game(), NamedShape("hex")));
  host.SetActionItemEnabled(7, true);
  EXPECT_FALSE(host.ActionItemEnabled(7));

  // Exit ends the program; nothing reaches the game after it, a close included.
  host.Choose(kActionExit);
  host.Run();
  EXPECT_TRUE(host.Ending());
  EXPECT_EQ(host.exitCode, 0);
  const int presents = host.presents;
  host.Key(kKeyDown);
  host.CloseWindow();
  host.Run();
  EXPECT_EQ(host.presents, presents);
}

// A redraw after a long idle pause puts no cleared window on the screen: one that ends within a
// frame shows only its finished picture; a longer one shows its progress once it has run for a
// frame. A clear that no drawing follows is shown at once.
TEST(MinimalHost, ARedrawShowsNoClearedWindowBeforeItHasRunAFrame) {
  struct Case {
    const char* name;
    double msPerReading;  // how far the presents' clock moves at each reading
  };
  for (const Case& c : {Case{"within a frame", 0.0}, Case{"over many frames", 4.0}}) {
    SCOPED_TRACE(c.name);
    MinimalHost host;
    host.Start(548, 325);
    const std::vector<gdi::Pixel> finished = Picture(host.Dc());
    const gdi::Pixel background = gdi::ToPixel(host.Dc().Background());
    auto blank = [background](const std::vector<gdi::Pixel>& picture) {
      return std::all_of(picture.begin(), picture.end(),
                         [background](gdi::Pixel p) { return p == background; });
    };
    host.TickPresentClock(c.msPerReading);
    host.keepPictures = true;
    host.presentMs += 60000;  // a minute since the last present
    host.Choose(kActionClear);
    host.Run();
    ASSERT_FALSE(host.pictures.empty());
    EXPECT_FALSE(blank(host.pictures.front()));
    EXPECT_EQ(host.pictures.back(), finished);
    if (c.msPerReading == 0.0) {
      EXPECT_EQ(host.pictures.size(), 1u);
    } else {
      EXPECT_GT(host.pictures.size(), 1u);
    }

    host.pictures.clear();
    host.Minimize(true);
    host.Run();
    ASSERT_EQ(host.pictures.size(), 1u);
    EXPECT_TRUE(blank(host.pictures.front()));
  }
}

}  // namespace
}  // namespace tessary
