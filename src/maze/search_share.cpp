// One share of a seed search, examined on its own: chunk after chunk of consecutive candidates.
#include "maze/search_share.h"

#include <algorithm>

namespace tessary {

namespace {

struct Deadline {
  MonotonicClock* clock;
  double at;
  bool Past() const { return clock->Seconds() >= at; }
};

}  // namespace

CandidateBest ExamineCandidateShare(const MazeShape& shape, CandidateCarver& carver,
                                    const SeedDigits& first, const CandidateShare& share) {
  const int cellCount = carver.CellCount();
  CandidateBest best;
  // Wider than the grid's own counts, so that no grid size can overflow the rule.
  best.contacts = static_cast<long long>(shape.contactBoundPerCell) * cellCount + 1;
  const long long chunk = std::max(1LL, share.chunk);
  const int stride = std::max(1, share.stride);
  const bool timed = share.clock != nullptr;
  const Deadline deadline{share.clock, share.deadline};
  const CandidateCarver::Abandon abandon{
      [](const void* d) { return static_cast<const Deadline*>(d)->Past(); }, &deadline};
  // The deadline is read before each chunk (a quarter of a millisecond of carving) and while
  // every candidate after the first is carved, whatever the grid's size (the search's own
  // threads carve a small grid's candidates whole instead), and after the first candidate, as
  // the search's calling thread does.
  for (long long from = share.offset * chunk; from < share.end; from += stride * chunk) {
    const long long to = std::min(share.end, from + chunk);
    SeedDigits digits = CandidateDigits(first, from);
    for (long long i = from; i < to; ++i) {
      int pathLength = 0;
      int contactCount = 0;
      if (!timed || i == 0) {
        carver.CarveAndScore(digits, pathLength, contactCount);
      } else if (((i == from || i == 1) && deadline.Past()) ||
                 !carver.CarveAndScore(digits, pathLength, contactCount, abandon)) {
        return best;
      }
      ++best.examined;
      ConsiderCandidate(best, i, pathLength, contactCount, cellCount);
      AdvanceSeed(digits);
    }
  }
  return best;
}

}  // namespace tessary
