// What the page's address asks for: a fixed clock and a fixed number of seed candidates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "maze/maze.h"
#include "platform/clock.h"

namespace tessary::web {

// tessary-render's bound for --timer. The candidate count is bounded lower than
// tessary-render's 1,000,000, on purpose: 20,000 candidates of a full-HD maze take about 1.5 s
// in a browser on one core, which a page without workers searches on.
inline constexpr double kMaxTimerSeconds = kSecondsPerDay;  // not included
inline constexpr long long kMaxPageCandidates = 20000;
// The page hands over at most this many characters of each value (and one more, so that a
// longer one can be told apart and refused); the rest of the address is never read.
inline constexpr std::size_t kMaxValueLength = 32;

// The most workers the page's seed search may have: the native search's thread limit.
inline constexpr int kMaxPageWorkers = kMaxSearchThreads;

struct PageOptions {
  std::optional<double> timer;          // the clock reads this at every resize
  std::optional<long long> candidates;  // the seed search examines exactly this many
  std::optional<int> workers;           // on this many workers (else one for each core)
  std::string refused;                  // why the query was refused; empty when it was not
};

// One value of the query: absent, or its text as the address gives it (decoded).
using QueryValue = std::optional<std::string_view>;

// `timer=SECONDS` (0 up to 86400, not included), `candidates=N` (1 to 20,000) and `workers=N`
// (1 to 64). A timer needs a candidate count: with the clock fixed a time budget would never run
// out. A query with a value out of bounds, not a number, too long, or a timer without a valid
// count is refused as a whole: no option is taken, and `refused` says why, naming what was
// given.
PageOptions ReadPageOptions(QueryValue timer, QueryValue candidates, QueryValue workers = {});

// The three numbers; empty when the text is not one within its bounds.
std::optional<double> ParseTimerValue(std::string_view text);
std::optional<long long> ParseCandidatesValue(std::string_view text);
std::optional<int> ParseWorkersValue(std::string_view text);

}  // namespace tessary::web
