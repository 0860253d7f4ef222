// A storm of random window events at random yields: the chain's depth stays bounded and the
// game state stays sound throughout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "events_fixture.h"

namespace tessary::testing {
namespace {

// The game's keys, keypad 1 to 9, and two it does not take (Space and a letter).
constexpr int kKeys[] = {kKeyPageUp,   kKeyPageDown, kKeyEnd,      kKeyHome,     kKeyLeft,
                         kKeyUp,       kKeyRight,    kKeyDown,     kKeyPad1,     kKeyPad1 + 1,
                         kKeyPad1 + 2, kKeyPad1 + 3, kKeyPad1 + 4, kKeyPad1 + 5, kKeyPad1 + 6,
                         kKeyPad1 + 7, kKeyPad1 + 8, int{' '},     int{'A'}};

WindowEvent RandomEvent(std::mt19937& random) {
  auto pick = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  using Kind = WindowEvent::Kind;
  switch (pick(0, 19)) {
    case 0:
    case 1:  // mostly small and usable, now and then too small, thin or empty
      return {Kind::Resize, pick(0, 4) == 0 ? pick(0, 60) : pick(60, 220),
              pick(0, 4) == 0 ? pick(0, 60) : pick(48, 160)};
    case 2:
      return {Kind::Minimize};
    case 3:
      return {Kind::Restore};
    case 4:
    case 5:
      return {Kind::Paint};
    case 6:
      return {Kind::TiltChange, pick(0, 60)};
    case 7:
      return {Kind::TiltScroll, pick(0, 60)};
    case 8:
    case 9:
      return {Kind::ActionClick, pick(0, 3)};  // New, Hint, Clear, the separator
    case 10:
      return {Kind::StyleClick, pick(0, 1)};
    case 11:
      return {Kind::About};
    default:
      return {Kind::Key, kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]};
  }
}

// Delivers `count` random events at the top level, and bursts of them at random yields, to a
// small game; checks the invariants after every event and at every yield.
void RunStorm(unsigned seed, int count) {
  std::mt19937 random(seed);
  HeadlessGame game;
  game.host.tiltFocused = seed % 2 == 0;
  game.Start(kSmallW, kSmallH);

  int broken = 0;
  std::string firstBroken;
  game.host.SetYieldHook([&](int, HeadlessHost& host) {
    if (const auto why = BrokenInvariant(game.form, host)) {
      if (broken++ == 0) firstBroken = *why;
    }
    const int burst = std::uniform_int_distribution<int>(0, 9)(random);
    if (burst < 3) {
      for (int i = 0; i <= burst; ++i) host.Post(RandomEvent(random));
    }
  });

  for (int i = 0; i < count; ++i) {
    game.host.Post(RandomEvent(random));
    game.RunUntilIdle();
    auto why = BrokenAtRest(game);
    if (!why) why = BrokenInvariant(game.form, game.host);
    ASSERT_FALSE(why.has_value()) << "after event " << i << ": " << *why;
  }
  EXPECT_EQ(broken, 0) << firstBroken;
  EXPECT_EQ(game.form.MaxStepDepth(), 1);
  EXPECT_LE(game.host.MaxDeliveryDepth(), 2);
  EXPECT_GT(game.host.YieldCount(), count);

  // A storm ending in a close leaves nothing behind.
  game.host.SetYieldHook(nullptr);
  game.host.PostPaint();
  game.host.PostClose();
  game.RunUntilIdle();
  EXPECT_EQ(game.form.mPhase, kPhaseClosing);
  EXPECT_TRUE(game.form.mGrid.Empty());
}

TEST(Storm, ThousandsOfRandomEventsAtRandomYieldsKeepTheGameSound) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunStorm(seed, 3000);
  }
}

// A number from the environment, or `otherwise` when the variable is not set.
unsigned long long FromEnvironment(const char* name, unsigned long long otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

// A long storm with a new seed on every run. TESSARY_STORM_SEED replays a seed that failed;
// TESSARY_STORM_EVENTS sets the count (by default 100,000, a fifth of that under AddressSanitizer,
// which makes each event several times slower).
TEST(Storm, AHundredThousandEventsAtRandomYieldsKeepTheGameSound) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kDefaultCount = 20000;
#else
  constexpr int kDefaultCount = 100000;
#endif
  const auto seed =
      static_cast<unsigned>(FromEnvironment("TESSARY_STORM_SEED", std::random_device{}()));
  const auto count = static_cast<int>(FromEnvironment("TESSARY_STORM_EVENTS", kDefaultCount));
  std::printf("storm: %d events, seed %u (TESSARY_STORM_SEED=%u replays it)\n", count, seed, seed);
  std::fflush(stdout);
  SCOPED_TRACE("seed " + std::to_string(seed));
  RunStorm(seed, count);
}

}  // namespace
}  // namespace tessary::testing
