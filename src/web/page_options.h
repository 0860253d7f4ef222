// What the page's address asks for: a fixed clock and a fixed number of seed candidates.
#pragma once

#include <optional>
#include <string_view>

#include "maze/maze.h"
#include "platform/clock.h"

namespace tessary::web {

// The same bounds as tessary-render's --timer and --candidates.
inline constexpr double kMaxTimerSeconds = kSecondsPerDay;  // not included
inline constexpr long long kMaxCandidates = kMaxCountedCandidates;

struct PageOptions {
  std::optional<double> timer;          // the clock reads this at every resize
  std::optional<long long> candidates;  // the seed search examines exactly this many
};

// Reads `timer=SECONDS` and `candidates=N` from a query ("?a=b&c=d", the '?' optional). A value
// out of bounds or not a number as tessary-render reads it (decimal digits, for the timer with
// an optional fraction) is ignored, as is every other name; the last valid occurrence of a
// name counts.
PageOptions ParsePageQuery(std::string_view query);

}  // namespace tessary::web
