// The seed search's own carving: each candidate carved and measured in a bordered work copy.
#include "maze/candidate_carver.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "maze/carving_generator.h"
#include "maze/maze_shape.h"

namespace tessary {

CandidateCarver::CandidateCarver(const MazeShape& shape, int cols, int rows,
                                 const StartupTables& tables)
    : CandidateCarver(MakePlan(shape, cols, rows, tables)) {}

std::shared_ptr<const CandidateCarver::Plan> CandidateCarver::MakePlan(
    const MazeShape& shape, int cols, int rows, const StartupTables& tables) {
  auto plan = std::make_shared<Plan>();
  Plan& p = *plan;
  p.routines = shape.carving;
  p.directions = shape.directions;
  p.cols = cols;
  p.rows = rows;
  const MazeLayout sizes = shape.checkedGrid(cols, rows);
  p.lastCol = sizes.lastCol;
  p.lastRow = sizes.lastRow;
  const long long stride = p.lastCol + 1 + 2 * kMargin;
  const long long size = stride * (p.lastRow + 1 + 2 * kMargin);
  // Two unit steps must fit the packed moves as well.
  if (size > std::numeric_limits<std::int32_t>::max() / 4) {
    throw std::invalid_argument("grid too large");
  }
  p.cellCount = sizes.cellCount;
  p.stride = static_cast<std::int32_t>(stride);
  p.origin = kMargin * p.stride + kMargin;
  p.first = shape.firstRow * p.stride + shape.firstCol;
  p.last = (p.lastRow - shape.firstRow) * p.stride + p.lastCol - shape.firstCol;
  p.size = static_cast<std::size_t>(size);

  p.empty.assign(p.size, kOutside);
  std::uint8_t* const g = p.empty.data() + p.origin;
  shape.fillUncarved(g, p.stride, p.lastCol, p.lastRow);
  // The entrance and the exit are open sides of the first and the last cell.
  g[shape.firstCol] = 1;
  g[p.lastRow * p.stride + p.lastCol - shape.firstCol] = 1;

  // The steps of every order.
  const int dirs = shape.directions;
  const int orders = shape.orders;
  const std::int16_t* const stepCol = shape.stepCol(tables);
  const std::int16_t* const stepRow = shape.stepRow(tables);
  auto col = [&](int d, int r) -> int { return stepCol[d * orders + r]; };
  auto row = [&](int d, int r) -> int { return stepRow[d * orders + r]; };
  for (int j = 0; j < dirs; ++j) {
    p.baseRow[j] = row(j, 0);
    p.baseCol[j] = col(j, 0);
    p.step[j] = p.baseRow[j] * p.stride + p.baseCol[j];
  }
  p.stepAt.assign(static_cast<std::size_t>(orders * dirs), 0);
  p.directionAt.assign(static_cast<std::size_t>(orders * dirs), 0);
  for (int r = 0; r < orders; ++r) {
    for (int d = 0; d < dirs; ++d) {
      int j = 0;
      while (j < dirs && (col(d, r) != p.baseCol[j] || row(d, r) != p.baseRow[j])) ++j;
      if (j == dirs) throw std::logic_error("direction order holds a step that is no base step");
      p.stepAt[r * dirs + d] = p.step[j];
      p.directionAt[r * dirs + d] = static_cast<std::uint8_t>(j);
    }
  }
  shape.carving->completePlan(p);
  return plan;
}

// Squares take their next direction from a table of every order, start position and mask.
void CandidateCarver::AddSquareMoves(Plan& p) {
  p.squareMoves.assign(kSquareOrders * 5 * 16, 0);
  for (int r = 0; r < kSquareOrders; ++r) {
    for (int from = 0; from <= 4; ++from) {
      for (int mask = 0; mask < 16; ++mask) {
        int d = from;
        while (d < 4 && !(mask >> p.directionAt[r * 4 + d] & 1)) ++d;
        if (d == 4) continue;
        int q = d + 1;
        while (q < 4 && !(mask >> p.directionAt[r * 4 + q] & 1)) ++q;
        const int j = p.directionAt[r * 4 + d];
        p.squareMoves[(r * 5 + from) * 16 + mask] =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(2 * p.step[j]) << 8) | (j << 4) |
            ((q < 4) << 3) | (d + 1);
      }
    }
  }
}

namespace {

// An array left as the allocator gives it: its first writer is the thread that carves. A cache
// line more than asked keeps it off the line of whatever is allocated next, another thread's
// carver perhaps.
template <typename T>
std::unique_ptr<T[]> Unwritten(std::size_t count) {
  return std::unique_ptr<T[]>(new T[count + (64 + sizeof(T) - 1) / sizeof(T)]);
}

}  // namespace

CandidateCarver::CandidateCarver(std::shared_ptr<const Plan> plan)
    : plan_(std::move(plan)),
      work_(Unwritten<std::uint8_t>(plan_->size)),
      level_(Unwritten<std::int32_t>(plan_->size)),
      orders_(Unwritten<std::uint16_t>(static_cast<std::size_t>(plan_->cellCount) + 8)),
      frames_(Unwritten<Frame>(static_cast<std::size_t>(plan_->cellCount))) {}

CandidateCarver CandidateCarver::Sibling() const { return CandidateCarver(plan_); }

template <bool kAbandonable>
bool CandidateCarver::CarveSquare(const Abandon* abandon) {
  const Plan& p = *plan_;
  std::uint8_t* const g = work_.get() + p.origin;
  std::int32_t* const level = level_.get() + p.origin;
  const std::int32_t* const moves = p.squareMoves.data();
  // Kept in separate 64-bit locals so that the compiler keeps every position in one register.
  const std::ptrdiff_t jump0 = 2 * p.step[0];
  const std::ptrdiff_t jump1 = 2 * p.step[1];
  const std::ptrdiff_t jump2 = 2 * p.step[2];
  const std::ptrdiff_t jump3 = 2 * p.step[3];
  const std::uint16_t* nextOrder = orders_.get();
  Frame* const frames = frames_.get();
  std::size_t depth = 0;
  std::ptrdiff_t pos = start_;
  unsigned order = *nextOrder++;
  unsigned from = 0;
  [[maybe_unused]] unsigned untilLook = kAbandonInterval;
  for (;;) {
    const unsigned free = static_cast<unsigned>(g[pos + jump0] == 0) |
                          static_cast<unsigned>(g[pos + jump1] == 0) << 1 |
                          static_cast<unsigned>(g[pos + jump2] == 0) << 2 |
                          static_cast<unsigned>(g[pos + jump3] == 0) << 3;
    const std::int32_t move = moves[(order * 5 + from) * 16 + free];
    if (move != 0) {
      // Come back here only if another direction is still open now: none can open later.
      frames[depth] = Frame{static_cast<std::int32_t>(pos), static_cast<std::uint16_t>(order),
                            static_cast<std::uint16_t>(move & 7)};
      depth += (move >> 3) & 1;
      const std::ptrdiff_t two = move >> 8;
      g[pos + two / 2] = 2;
      const std::int32_t lv = level[pos] + 1;
      pos += two;
      g[pos] = static_cast<std::uint8_t>(kCell | ((move >> 4) & 7));
      level[pos] = lv;
      order = *nextOrder++;
      from = 0;
    } else {
      if (depth == 0) return true;
      if constexpr (kAbandonable) {
        if (--untilLook == 0) {
          if (abandon->due(abandon->context)) return false;
          untilLook = kAbandonInterval;
        }
      }
      const Frame f = frames[--depth];
      pos = f.pos;
      order = f.order;
      from = f.from;
    }
  }
}

template <bool kAbandonable>
bool CandidateCarver::CarveHex(const Abandon* abandon) {
  constexpr int kDirs = kHexDirections;
  const Plan& plan = *plan_;
  std::uint8_t* const g = work_.get() + plan.origin;
  std::int32_t* const level = level_.get() + plan.origin;
  const std::uint16_t* nextOrder = orders_.get();
  const std::int32_t* const stepAt = plan.stepAt.data();
  const std::uint8_t* const directionAt = plan.directionAt.data();
  Frame* const frames = frames_.get();
  std::size_t depth = 0;
  std::ptrdiff_t pos = start_;
  unsigned order = *nextOrder++;
  unsigned from = 0;
  [[maybe_unused]] unsigned untilLook = kAbandonInterval;
  for (;;) {
    // Bit p is set when the direction at position p of the order leads to an unvisited cell;
    // positions before from were tried already.
    // Written out: the six looks are independent, and a loop of them is not unrolled.
    const std::int32_t* const steps = stepAt + order * kDirs;
    auto open = [&](int p) {
      return static_cast<unsigned>(g[pos + 2 * static_cast<std::ptrdiff_t>(steps[p])] == 0) << p;
    };
    static_assert(kDirs == 6);
    unsigned free = open(0) | open(1) | open(2) | open(3) | open(4) | open(5);
    free &= ~0u << from;
    if (free != 0) {
      const unsigned p = static_cast<unsigned>(std::countr_zero(free));
      frames[depth] = Frame{static_cast<std::int32_t>(pos), static_cast<std::uint16_t>(order),
                            static_cast<std::uint16_t>(p + 1)};
      depth += (free & (free - 1)) != 0;
      const std::ptrdiff_t step = steps[p];
      g[pos + step] = 2;
      const std::int32_t lv = level[pos] + 1;
      pos += 2 * step;
      g[pos] = static_cast<std::uint8_t>(kCell | directionAt[order * kDirs + p]);
      level[pos] = lv;
      order = *nextOrder++;
      from = 0;
    } else {
      if (depth == 0) return true;
      if constexpr (kAbandonable) {
        if (--untilLook == 0) {
          if (abandon->due(abandon->context)) return false;
          untilLook = kAbandonInterval;
        }
      }
      const Frame f = frames[--depth];
      pos = f.pos;
      order = f.order;
      from = f.from;
    }
  }
}

template <int kDirs>
void CandidateCarver::Measure(int& pathLength, int& contactCount) {
  const Plan& plan = *plan_;
  std::uint8_t* const g = work_.get() + plan.origin;
  const std::int32_t* const level = level_.get() + plan.origin;
  std::int32_t step[kDirs];
  for (int j = 0; j < kDirs; ++j) step[j] = plan.step[j];
  auto parent = [&](std::int32_t p) { return p - 2 * step[g[p] & 7]; };

  // The route is the tree path between the first and the last cell: climb from the deeper of
  // the two, then from both, until they meet. Each cell reached is marked and its closed sides
  // counted: one for the outside behind, two for a route cell marked before.
  int cells = 0;
  int count = 0;
  auto reach = [&](std::int32_t p) {
    g[p] |= kRoute;
    ++cells;
    for (int j = 0; j < kDirs; ++j) {
      const int behind = g[p + 2 * step[j]];
      const int closed = g[p + step[j]] == 0;
      count += closed * (((behind & kOutside) != 0) + 2 * ((behind & kRoute) != 0));
    }
  };
  std::int32_t a = plan.first;
  std::int32_t b = plan.last;
  while (level[a] > level[b]) {
    reach(a);
    a = parent(a);
  }
  while (level[b] > level[a]) {
    reach(b);
    b = parent(b);
  }
  while (a != b) {
    reach(a);
    reach(b);
    a = parent(a);
    b = parent(b);
  }
  reach(a);
  pathLength = cells;
  contactCount = count;
}

// The empty grid, the start cell and the directions of every cell for these digits; false when
// abandon became due first. An abandonable start copies and draws in pieces, looking at abandon
// between them: on a fresh carver this first writing of a large grid's memory takes a while.
template <typename Shape, bool kAbandonable>
bool CandidateCarver::Begin(const SeedDigits& seed, const Abandon* abandon) {
  const Plan& p = *plan_;
  constexpr std::size_t kCopyPiece = std::size_t{1} << 20;
  constexpr int kOrderPiece = 1 << 16;
  [[maybe_unused]] auto due = [abandon] { return abandon->due(abandon->context); };
  if constexpr (kAbandonable) {
    // The first piece goes without a look: the caller looked just before.
    for (std::size_t at = 0; at < p.size; at += kCopyPiece) {
      if (at > 0 && due()) return false;
      std::memcpy(work_.get() + at, p.empty.data() + at, std::min(kCopyPiece, p.size - at));
    }
  } else {
    std::memcpy(work_.get(), p.empty.data(), p.size);
  }
  std::uint8_t* const g = work_.get() + p.origin;
  CarvingGenerator gen(seed);
  start_ = Shape::StartCell(gen, p.cols, p.rows, p.stride);
  const int piece = kAbandonable ? kOrderPiece : p.cellCount;
  for (int n = 0; n < p.cellCount;) {
    if constexpr (kAbandonable) {
      if (n > 0 && due()) return false;
    }
    const int count = std::min(piece, p.cellCount - n);
    n += Shape::DrawOrders(gen, orders_.get() + n, count);
  }
  g[start_] = kRoot;
  level_[static_cast<std::size_t>(p.origin + start_)] = 0;
  return true;
}

template <typename Shape, bool kAbandonable>
bool CandidateCarver::CarveAndMeasure(const SeedDigits& seed, int& pathLength, int& contactCount,
                                      const Abandon* abandon) {
  if (!Begin<Shape, kAbandonable>(seed, abandon) && kAbandonable) return false;
  if (!Shape::template Carve<kAbandonable>(*this, abandon) && kAbandonable) return false;
  Measure<Shape::kDirs>(pathLength, contactCount);
  return true;
}

void CandidateCarver::CarveAndScore(const SeedDigits& seed, int& pathLength, int& contactCount) {
  (this->*plan_->routines->carveWhole)(seed, pathLength, contactCount, nullptr);
}

bool CandidateCarver::CarveAndScore(const SeedDigits& seed, int& pathLength, int& contactCount,
                                    const Abandon& abandon) {
  return (this->*plan_->routines->carveAbandonable)(seed, pathLength, contactCount, &abandon);
}

void CandidateCarver::CopyTo(ByteGrid& grid) const {
  const Plan& p = *plan_;
  if (grid.LastCol() != p.lastCol || grid.LastRow() != p.lastRow) {
    throw std::invalid_argument("grid does not have the carver's size");
  }
  const std::uint8_t* const g = work_.get() + p.origin;
  const int dirs = p.directions;
  for (int row = 0; row <= p.lastRow; ++row) {
    for (int col = 0; col <= p.lastCol; ++col) {
      const std::uint8_t v = g[row * p.stride + col];
      grid(row, col) = (v & kCell) ? ((v & kRoute) ? 1 : 2) : v;
    }
  }
  // An open wall between two route cells is on the route.
  for (int row = 0; row <= p.lastRow; ++row) {
    for (int col = 0; col <= p.lastCol; ++col) {
      const std::int32_t at = row * p.stride + col;
      if (!(g[at] & kCell) || !(g[at] & kRoute)) continue;
      for (int j = 0; j < dirs; ++j) {
        const std::uint8_t behind = g[at + 2 * p.step[j]];
        if (g[at + p.step[j]] == 2 && (behind & kCell) && (behind & kRoute)) {
          grid(row + p.baseRow[j], col + p.baseCol[j]) = 1;
        }
      }
    }
  }
}

struct CandidateCarver::SquareCarving {
  static constexpr int kDirs = kSquareDirections;
  static std::int32_t StartCell(CarvingGenerator& gen, int cols, int rows, std::int32_t stride) {
    const int x = 2 * gen.SquareIndex(cols) + 1;  // the column is drawn first
    const int y = 2 * gen.SquareIndex(rows) + 1;
    return y * stride + x;
  }
  static int DrawOrders(CarvingGenerator& gen, std::uint16_t* out, int count) {
    return gen.DrawSquareOrders(out, count);
  }
  template <bool kAbandonable>
  static bool Carve(CandidateCarver& carver, const Abandon* abandon) {
    return carver.CarveSquare<kAbandonable>(abandon);
  }
};

struct CandidateCarver::HexCarving {
  static constexpr int kDirs = kHexDirections;
  static std::int32_t StartCell(CarvingGenerator& gen, int cols, int rows, std::int32_t stride) {
    const int c = gen.HexIndex(cols);
    const int draw = gen.DrawNext(CarvingGenerator::kHexModulus);
    const int y = (c % 2 == 1) ? 4 * (draw % (rows - 1)) + 4 : 4 * (draw % rows) + 2;
    return y * stride + 4 * c + 3;
  }
  static int DrawOrders(CarvingGenerator& gen, std::uint16_t* out, int count) {
    return gen.DrawHexOrders(out, count);
  }
  template <bool kAbandonable>
  static bool Carve(CandidateCarver& carver, const Abandon* abandon) {
    return carver.CarveHex<kAbandonable>(abandon);
  }
};

const CandidateCarver::Routines CandidateCarver::kSquareRoutines = {
    &CandidateCarver::AddSquareMoves,
    &CandidateCarver::CarveAndMeasure<SquareCarving, false>,
    &CandidateCarver::CarveAndMeasure<SquareCarving, true>,
};

const CandidateCarver::Routines CandidateCarver::kHexRoutines = {
    [](Plan& /*plan*/) {},
    &CandidateCarver::CarveAndMeasure<HexCarving, false>,
    &CandidateCarver::CarveAndMeasure<HexCarving, true>,
};

}  // namespace tessary
