// The seed search's own carving: each candidate carved and measured in a bordered work copy.
#include "maze/candidate_carver.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tessary {

CandidateCarver::CandidateCarver(bool hex, int cols, int rows, const StartupTables& tables)
    : hex_(hex), cols_(cols), rows_(rows) {
  const MazeLayout sizes = hex ? CheckedHexGrid(cols, rows) : CheckedSquareGrid(cols, rows);
  lastCol_ = sizes.lastCol;
  lastRow_ = sizes.lastRow;
  const long long stride = lastCol_ + 1 + 2 * kMargin;
  const long long size = stride * (lastRow_ + 1 + 2 * kMargin);
  // Two unit steps must fit the packed moves as well.
  if (size > std::numeric_limits<std::int32_t>::max() / 4) {
    throw std::invalid_argument("grid too large");
  }
  cellCount_ = sizes.cellCount;
  stride_ = static_cast<std::int32_t>(stride);
  origin_ = kMargin * stride_ + kMargin;
  first_ = hex ? 2 * stride_ + 3 : stride_ + 1;
  last_ = hex ? (lastRow_ - 2) * stride_ + lastCol_ - 3 : (lastRow_ - 1) * stride_ + lastCol_ - 1;

  empty_.assign(static_cast<std::size_t>(size), kOutside);
  work_.assign(static_cast<std::size_t>(size), 0);
  level_.assign(static_cast<std::size_t>(size), 0);
  std::uint8_t* const g = empty_.data() + origin_;
  if (hex) {
    FillHexLattice(g, stride_, lastCol_, lastRow_);
  } else {
    for (int row = 0; row <= lastRow_; ++row) {
      std::memset(g + row * stride_, 0, static_cast<std::size_t>(lastCol_) + 1);
    }
  }
  // The entrance and the exit are open sides of the first and the last cell.
  g[hex ? 3 : 1] = 1;
  g[lastRow_ * stride_ + lastCol_ - (hex ? 3 : 1)] = 1;

  // The steps of every order.
  const int dirs = hex ? kHexDirections : kSquareDirections;
  const int orders = hex ? kHexOrders : kSquareOrders;
  auto col = [&](int p, int r) -> int {
    return hex ? tables.mHexStepCol[p][r] : tables.mSquareStepCol[p][r];
  };
  auto row = [&](int p, int r) -> int {
    return hex ? tables.mHexStepRow[p][r] : tables.mSquareStepRow[p][r];
  };
  for (int j = 0; j < dirs; ++j) {
    baseRow_[j] = row(j, 0);
    baseCol_[j] = col(j, 0);
    step_[j] = baseRow_[j] * stride_ + baseCol_[j];
  }
  stepAt_.assign(static_cast<std::size_t>(orders * dirs), 0);
  directionAt_.assign(static_cast<std::size_t>(orders * dirs), 0);
  for (int r = 0; r < orders; ++r) {
    for (int p = 0; p < dirs; ++p) {
      int j = 0;
      while (j < dirs && (col(p, r) != baseCol_[j] || row(p, r) != baseRow_[j])) ++j;
      if (j == dirs) throw std::logic_error("direction order holds a step that is no base step");
      stepAt_[r * dirs + p] = step_[j];
      directionAt_[r * dirs + p] = static_cast<std::uint8_t>(j);
    }
  }
  if (!hex) {
    squareMoves_.assign(kSquareOrders * 5 * 16, 0);
    for (int r = 0; r < kSquareOrders; ++r) {
      for (int from = 0; from <= 4; ++from) {
        for (int mask = 0; mask < 16; ++mask) {
          int p = from;
          while (p < 4 && !(mask >> directionAt_[r * 4 + p] & 1)) ++p;
          if (p == 4) continue;
          int q = p + 1;
          while (q < 4 && !(mask >> directionAt_[r * 4 + q] & 1)) ++q;
          const int j = directionAt_[r * 4 + p];
          squareMoves_[(r * 5 + from) * 16 + mask] =
              static_cast<std::int32_t>(static_cast<std::uint32_t>(2 * step_[j]) << 8) | (j << 4) |
              ((q < 4) << 3) | (p + 1);
        }
      }
    }
  }
  orders_.assign(static_cast<std::size_t>(cellCount_) + 8, 0);
  frames_.assign(static_cast<std::size_t>(cellCount_), Frame{});
}

void CandidateCarver::CarveSquare() {
  std::uint8_t* const g = work_.data() + origin_;
  std::int32_t* const level = level_.data() + origin_;
  const std::int32_t* const moves = squareMoves_.data();
  // Kept in separate 64-bit locals so that the compiler keeps every position in one register.
  const std::ptrdiff_t jump0 = 2 * step_[0];
  const std::ptrdiff_t jump1 = 2 * step_[1];
  const std::ptrdiff_t jump2 = 2 * step_[2];
  const std::ptrdiff_t jump3 = 2 * step_[3];
  const std::uint16_t* nextOrder = orders_.data();
  Frame* const frames = frames_.data();
  std::size_t depth = 0;
  std::ptrdiff_t pos = start_;
  unsigned order = *nextOrder++;
  unsigned from = 0;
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
      if (depth == 0) return;
      const Frame f = frames[--depth];
      pos = f.pos;
      order = f.order;
      from = f.from;
    }
  }
}

void CandidateCarver::CarveHex() {
  constexpr int kDirs = kHexDirections;
  std::uint8_t* const g = work_.data() + origin_;
  std::int32_t* const level = level_.data() + origin_;
  const std::uint16_t* nextOrder = orders_.data();
  const std::int32_t* const stepAt = stepAt_.data();
  const std::uint8_t* const directionAt = directionAt_.data();
  Frame* const frames = frames_.data();
  std::size_t depth = 0;
  std::ptrdiff_t pos = start_;
  unsigned order = *nextOrder++;
  unsigned from = 0;
  for (;;) {
    // Bit p is set when the direction at position p of the order leads to an unvisited cell;
    // positions before from were tried already.
    const std::int32_t* const steps = stepAt + order * kDirs;
    unsigned free = 0;
    for (int p = 0; p < kDirs; ++p) {
      free |= static_cast<unsigned>(g[pos + 2 * static_cast<std::ptrdiff_t>(steps[p])] == 0) << p;
    }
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
      if (depth == 0) return;
      const Frame f = frames[--depth];
      pos = f.pos;
      order = f.order;
      from = f.from;
    }
  }
}

template <int kDirs>
void CandidateCarver::Measure(int& pathLength, int& contactCount) {
  std::uint8_t* const g = work_.data() + origin_;
  const std::int32_t* const level = level_.data() + origin_;
  std::int32_t step[kDirs];
  for (int j = 0; j < kDirs; ++j) step[j] = step_[j];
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
  std::int32_t a = first_;
  std::int32_t b = last_;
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

void CandidateCarver::CarveAndScore(const SeedDigits& seed, int& pathLength, int& contactCount) {
  std::memcpy(work_.data(), empty_.data(), work_.size());
  std::uint8_t* const g = work_.data() + origin_;
  CarvingGenerator gen(seed);
  if (hex_) {
    const int c = gen.HexIndex(cols_);
    const int draw = gen.DrawNext(CarvingGenerator::kHexModulus);
    const int y = (c % 2 == 1) ? 4 * (draw % (rows_ - 1)) + 4 : 4 * (draw % rows_) + 2;
    start_ = y * stride_ + 4 * c + 3;
    gen.DrawHexOrders(orders_.data(), cellCount_);
  } else {
    const int x = 2 * gen.SquareIndex(cols_) + 1;  // the column is drawn first
    const int y = 2 * gen.SquareIndex(rows_) + 1;
    start_ = y * stride_ + x;
    gen.DrawSquareOrders(orders_.data(), cellCount_);
  }
  g[start_] = kRoot;
  level_[origin_ + start_] = 0;
  if (hex_) {
    CarveHex();
    Measure<kHexDirections>(pathLength, contactCount);
  } else {
    CarveSquare();
    Measure<kSquareDirections>(pathLength, contactCount);
  }
}

void CandidateCarver::CopyTo(ByteGrid& grid) const {
  if (grid.LastCol() != lastCol_ || grid.LastRow() != lastRow_) {
    throw std::invalid_argument("grid does not have the carver's size");
  }
  const std::uint8_t* const g = work_.data() + origin_;
  const int dirs = hex_ ? kHexDirections : kSquareDirections;
  for (int row = 0; row <= lastRow_; ++row) {
    for (int col = 0; col <= lastCol_; ++col) {
      const std::uint8_t v = g[row * stride_ + col];
      grid(row, col) = (v & kCell) ? ((v & kRoute) ? 1 : 2) : v;
    }
  }
  // An open wall between two route cells is on the route.
  for (int row = 0; row <= lastRow_; ++row) {
    for (int col = 0; col <= lastCol_; ++col) {
      const std::int32_t p = row * stride_ + col;
      if (!(g[p] & kCell) || !(g[p] & kRoute)) continue;
      for (int j = 0; j < dirs; ++j) {
        const std::uint8_t behind = g[p + 2 * step_[j]];
        if (g[p + step_[j]] == 2 && (behind & kCell) && (behind & kRoute)) {
          grid(row + baseRow_[j], col + baseCol_[j]) = 1;
        }
      }
    }
  }
}

}  // namespace tessary
