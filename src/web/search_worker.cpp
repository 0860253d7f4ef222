// The page's search worker: one share of a seed search at a time, on a carver kept for the shape
// and grid it was last asked for. Its script (search-worker.js) hands over the job and reads the
// best.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "maze/candidate_carver.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "maze/search_pool.h"
#include "maze/search_share.h"
#include "maze/tables.h"

namespace {

// Milliseconds on the clock that the page and all its workers share: the time origin of each
// differs, the sum does not.
EM_JS(double, web_shared_now_ms, (), { return performance.timeOrigin + performance.now(); });

class SharedClock final : public tessary::MonotonicClock {
 public:
  double Seconds() override { return web_shared_now_ms() / 1000.0; }
};

struct Worker {
  tessary::StartupTables tables;
  bool built = false;
  const tessary::MazeShape* shape = nullptr;  // the carver's
  int cols = 0;
  int rows = 0;
  std::unique_ptr<tessary::CandidateCarver> carver;
  SharedClock clock;
  double best[4] = {};  // contacts, length, index (-1: none accepted), examined
};

Worker worker;

}  // namespace

extern "C" {

// Examines share `offset` of `stride` of the search for seedText on a cols x rows grid of the
// shape named shapeName: exactly `candidates` of them, or (candidates 0) until deadlineMs on the
// shared clock. Returns 1 and keeps the best for tessary_search_best, or 0 when no shape has that
// name (or none is given), the grid is no maze's or the share is none of the search's.
EMSCRIPTEN_KEEPALIVE int tessary_search_share(const char* shapeName, int cols, int rows,
                                              const char* seedText, double candidates, int offset,
                                              int stride, double deadlineMs) {
  const tessary::MazeShape* shape =
      shapeName != nullptr ? tessary::MazeShapeNamed(shapeName) : nullptr;
  if (shape == nullptr || seedText == nullptr || stride < 1 ||
      stride > tessary::kMaxSearchThreads || offset < 0 || offset >= stride) {
    return 0;
  }
  try {
    if (!worker.built) {
      tessary::BuildStartupTables(worker.tables);
      worker.built = true;
    }
    if (!worker.carver || worker.shape != shape || worker.cols != cols || worker.rows != rows) {
      worker.carver.reset();
      worker.carver = std::make_unique<tessary::CandidateCarver>(*shape, cols, rows, worker.tables);
      worker.shape = shape;
      worker.cols = cols;
      worker.rows = rows;
    }
    tessary::CandidateShare share;
    // A timed search ends long before so many.
    constexpr double kTimedEnd = 4503599627370496.0;  // 2^52
    share.end = static_cast<long long>(
        candidates >= 1.0 && candidates <= static_cast<double>(tessary::kMaxCountedCandidates)
            ? candidates
            : kTimedEnd);
    share.chunk = tessary::SearchChunk(worker.carver->CellCount());
    share.offset = offset;
    share.stride = stride;
    if (!(candidates >= 1.0)) {
      share.clock = &worker.clock;
      share.deadline = deadlineMs / 1000.0;
    }
    const tessary::SeedDigits first =
        tessary::FirstCandidateDigits(std::string(seedText), worker.tables);
    const tessary::CandidateBest best =
        tessary::ExamineCandidateShare(*shape, *worker.carver, first, share);
    worker.best[0] = static_cast<double>(best.contacts);
    worker.best[1] = static_cast<double>(best.length);
    worker.best[2] = static_cast<double>(best.index);
    worker.best[3] = static_cast<double>(best.examined);
    return 1;
  } catch (...) {
    worker.carver.reset();
    return 0;
  }
}

// The best of the last share: 0 its contacts, 1 its route's length, 2 its index (-1: none was
// accepted), 3 how many candidates were examined.
EMSCRIPTEN_KEEPALIVE double tessary_search_best(int which) {
  return which >= 0 && which < 4 ? worker.best[which] : 0.0;
}

}  // extern "C"

int main() { return 0; }
