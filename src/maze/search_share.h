// One share of a seed search's candidates, examined by a worker that has its own carver: the
// page's search workers each examine one.
#pragma once

#include "maze/candidate_carver.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "platform/clock.h"

namespace tessary {

// The candidates from 0 up to `end` (not included) come in chunks of `chunk` consecutive ones;
// the share is every chunk whose number is `offset` modulo `stride`. A timed share (a clock
// given) stops at `deadline` on it and drops the candidate it is carving then, except the
// search's first candidate, which is always examined, as the search on threads does.
struct CandidateShare {
  long long end = 1;
  long long chunk = 1;
  int offset = 0;
  int stride = 1;
  MonotonicClock* clock = nullptr;  // null: an exact count, never stopped
  double deadline = 0.0;
};

// The best of the share by the search's acceptance rule, the carver's grid being of `shape`.
CandidateBest ExamineCandidateShare(const MazeShape& shape, CandidateCarver& carver,
                                    const SeedDigits& first, const CandidateShare& share);

}  // namespace tessary
