// Plays the game on the headless host from a stream of bytes: each input is decoded into window
// events (resizes, minimise and restore, paints, the tilt bar, menu clicks, keys, About, close)
// and clock changes, delivered at the top level and, in bursts, at the yields of the drawings
// they start. After every event the game's rules hold, at rest and at every yield.
//
// Resizes stay within 3,000 x 3,000 pixels (and a few below zero), so that no run allocates
// more than a few tens of megabytes.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "app/headless_game.h"
#include "app/invariants.h"
#include "app/key_codes.h"
#include "fuzz_input.h"

namespace {

using namespace tessary;
using fuzz::Fail;
using fuzz::Input;

constexpr int kMaxSide = 3000;
constexpr int kMaxEvents = 256;  // per input, top level and yields together
// Each event costs the window's area in pixels (a resize the larger of its two sizes), each
// check of the rules the maze's grid positions, and an input stops when its budget is spent:
// two drawings of the largest window, or thousands of small ones, so that every run takes a
// second or two at most. (A tall, narrow window makes a maze of many rows, each a yield, in few
// pixels: its checks at the yields would otherwise take minutes.)
constexpr long long kPixelBudget = 2LL * kMaxSide * kMaxSide;

long long Cost(const HeadlessHost& host, const WindowEvent& e) {
  long long area = static_cast<long long>(host.InnerWidthPixels()) * host.InnerHeightPixels();
  if (e.kind == WindowEvent::Kind::Resize) {
    area = std::max(area, static_cast<long long>(std::max(e.a, 0)) * std::max(e.b, 0));
  }
  return std::max(area, 1LL);
}

// Mostly small windows, often too small to draw in; now and then up to the most.
int Side(Input& in) {
  const std::uint8_t b = in.Byte();
  if (b >= 240) return in.Range(-4, kMaxSide);
  return b < 32 ? b % 48 : 48 + b % 112;
}

int KeyCode(Input& in) {
  static constexpr int kKeys[] = {kKeyPageUp, kKeyPageDown, kKeyEnd,  kKeyHome, kKeyLeft,
                                  kKeyUp,     kKeyRight,    kKeyDown, int{' '}, int{'A'}};
  const std::uint8_t b = in.Byte();
  if (b < 96) return kKeys[b % std::size(kKeys)];
  if (b < 192) return kKeyPad1 + b % 9;
  return in.Take<std::int32_t>();
}

double Seconds(Input& in) {
  const std::uint8_t b = in.Byte();
  if (b < 16) return std::numeric_limits<double>::quiet_NaN();
  if (b < 32) return b % 2 == 0 ? std::numeric_limits<double>::infinity() : -FLT_MAX * 4.0;
  if (b < 128) return 86400.0 - b / 64.0;  // about midnight
  return in.Take<double>();
}

// The next event of the stream; clock changes are made at once and give nothing to post.
std::optional<WindowEvent> NextEvent(Input& in, HeadlessGame& game) {
  using Kind = WindowEvent::Kind;
  switch (in.Byte() % 16) {
    case 0:
    case 1: {
      const int w = Side(in);
      return WindowEvent{Kind::Resize, w, Side(in)};
    }
    case 2:
      return WindowEvent{Kind::Minimize};
    case 3:
      return WindowEvent{Kind::Restore};
    case 4:
      return WindowEvent{Kind::Paint};
    case 5:
      return WindowEvent{Kind::TiltChange, in.Range(-3, 63)};
    case 6:
      return WindowEvent{Kind::TiltScroll,
                         in.Byte() < 250 ? in.Range(-3, 63) : in.Take<std::int32_t>()};
    case 7:
    case 8:
      return WindowEvent{Kind::ActionClick,
                         in.Byte() < 250 ? in.Range(0, 4) : in.Take<std::int32_t>()};
    case 9:
      return WindowEvent{Kind::StyleClick,
                         in.Byte() < 250 ? in.Range(0, 1) : in.Take<std::int32_t>()};
    case 10:
      return WindowEvent{Kind::About};
    case 11:
      if (in.Byte() % 8 == 0) return WindowEvent{Kind::Close};
      return WindowEvent{Kind::Paint};
    case 12:
      switch (in.Byte() % 3) {
        case 0:
          game.clock.Set(Seconds(in));
          break;
        case 1:
          game.clock.SetStep(Seconds(in));
          break;
        default:
          game.clock.WrapAt(in.Byte() % 2 == 0 ? 86400.0 : Seconds(in));
          break;
      }
      return std::nullopt;
    default:
      return WindowEvent{Kind::Key, KeyCode(in)};
  }
}

long long CheckCost(const HeadlessGame& game) {
  return static_cast<long long>(game.form.mTrail.Rows()) * game.form.mTrail.Cols();
}

void CheckRules(const HeadlessGame& game, const char* where, int event) {
  const auto why = testing::BrokenInvariant(game.form, game.host);
  if (why) {
    Fail(std::string(where) + " event " + std::to_string(event) + ": " + *why);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte shares the rest out: the events of the top level first, then the bursts
  // that the yields post.
  if (size == 0) return 0;
  const std::size_t yieldBytes = (size - 1) * data[0] / 256;
  Input in(data + 1, size - 1 - yieldBytes);
  Input atYields(data + size - yieldBytes, yieldBytes);
  HeadlessGame game;
  game.host.tiltFocused = in.Byte() % 2 == 1;
  game.host.tiltValue = in.Range(kTiltMin, kTiltMax);
  game.clock.Set(Seconds(in));
  {
    const int w = Side(in);
    game.Start(w, Side(in));
  }
  CheckRules(game, "after", 0);
  if (const auto why = testing::BrokenAtRest(game)) Fail("at rest after the start: " + *why);
  int events = 0;
  long long budget = kPixelBudget - Cost(game.host, {});
  game.host.SetYieldHook([&](int, HeadlessHost& host) {
    if ((budget -= CheckCost(game)) < 0) return;
    CheckRules(game, "at a yield before", events);
    // A burst of events now and then, delivered inside the drawing.
    if (atYields.Empty()) return;
    const int burst = atYields.Byte() % 8;  // 1 to 3 events, or none
    if (burst >= 3) return;
    for (int i = 0; i <= burst && events < kMaxEvents && !atYields.Empty(); ++i) {
      if (const auto e = NextEvent(atYields, game)) {
        if ((budget -= Cost(host, *e)) < 0) return;
        host.Post(*e);
        ++events;
      }
    }
  });
  while (events < kMaxEvents && !in.Empty() && !game.host.Closed() && !game.host.Ended()) {
    const auto e = NextEvent(in, game);
    if (!e) continue;
    if ((budget -= Cost(game.host, *e)) < 0) break;
    ++events;
    game.host.Post(*e);
    game.RunUntilIdle();
    budget -= CheckCost(game);
    CheckRules(game, "after", events);
    if (game.host.Closed() || game.host.Ended()) break;
    if (const auto why = testing::BrokenAtRest(game)) {
      Fail("at rest after event " + std::to_string(events) + ": " + *why);
    }
  }
  // A close, whenever it came, leaves nothing behind.
  if (game.host.Closed() || game.host.Ended()) {
    if (game.form.mPhase != kPhaseClosing || !game.form.mGrid.Empty()) {
      Fail("closed with the game still in phase " + std::to_string(game.form.mPhase) +
           (game.form.mGrid.Empty() ? "" : " and its maze kept"));
    }
  }
  return 0;
}
