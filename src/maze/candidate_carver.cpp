// The seed search's own carving: each candidate carved and scored in a bordered work copy.
#include "maze/candidate_carver.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace tessary {

CandidateCarver::CandidateCarver(bool hex, int cols, int rows, const StartupTables& tables)
    : hex_(hex), cols_(cols), rows_(rows) {
  if (hex) {
    if (cols < 3 || cols % 2 == 0 || rows < 2 || cols > kMaxGridSide || rows > kMaxGridSide) {
      throw std::invalid_argument("hexagonal grids need an odd column count of at least 3 and 2 rows");
    }
    lastCol_ = 8 * (cols / 2) + 6;
    lastRow_ = 4 * rows;
  } else {
    if (cols < 2 || rows < 2 || cols > kMaxGridSide || rows > kMaxGridSide) {
      throw std::invalid_argument("square grids need at least 2 columns and 2 rows");
    }
    lastCol_ = 2 * cols;
    lastRow_ = 2 * rows;
  }
  const long long cells =
      static_cast<long long>(cols) * rows - (hex ? static_cast<long long>(cols / 2) : 0);
  if (cells > 0x7FFFFFFF) throw std::invalid_argument("grid too large");
  cellCount_ = static_cast<int>(cells);

  stride_ = lastCol_ + 1 + 2 * kMargin;
  origin_ = kMargin * stride_ + kMargin;
  const std::size_t size = static_cast<std::size_t>(stride_) *
                           static_cast<std::size_t>(lastRow_ + 1 + 2 * kMargin);
  empty_.assign(size, 1);
  work_.assign(size, 0);
  std::uint8_t* const g = empty_.data() + origin_;
  if (hex) {
    FillHexLattice(g, stride_, lastCol_, lastRow_);
  } else {
    for (int row = 0; row <= lastRow_; ++row) {
      std::memset(g + row * stride_, 0, static_cast<std::size_t>(lastCol_) + 1);
    }
  }

  // The steps of every order, as base direction numbers.
  const int dirs = hex ? kHexDirections : kSquareDirections;
  const int orders = hex ? kHexOrders : kSquareOrders;
  auto col = [&](int p, int r) -> int {
    return hex ? tables.mHexStepCol[p][r] : tables.mSquareStepCol[p][r];
  };
  auto row = [&](int p, int r) -> int {
    return hex ? tables.mHexStepRow[p][r] : tables.mSquareStepRow[p][r];
  };
  for (int j = 0; j < dirs; ++j) step_[j] = row(j, 0) * stride_ + col(j, 0);
  positionOf_.assign(static_cast<std::size_t>(orders * dirs), 0);
  directionAt_.assign(static_cast<std::size_t>(orders * dirs), 0);
  for (int r = 0; r < orders; ++r) {
    for (int p = 0; p < dirs; ++p) {
      int j = 0;
      while (j < dirs && (col(p, r) != col(j, 0) || row(p, r) != row(j, 0))) ++j;
      if (j == dirs) throw std::logic_error("direction order holds a step that is no base step");
      directionAt_[r * dirs + p] = static_cast<std::uint8_t>(j);
      positionOf_[r * dirs + j] = static_cast<std::uint8_t>(p);
    }
  }
}

template <int kDirs>
void CandidateCarver::Carve(const SeedDigits& seed, StepEntry* stack) {
  std::memcpy(work_.data(), empty_.data(), work_.size());
  std::uint8_t* const g = work_.data() + origin_;
  CarvingGenerator gen(seed);
  std::ptrdiff_t pos;
  if constexpr (kDirs == kSquareDirections) {
    const int x = 2 * gen.SquareIndex(cols_) + 1;  // the column is drawn first
    const int y = 2 * gen.SquareIndex(rows_) + 1;
    pos = y * stride_ + x;
  } else {
    const int c = gen.HexIndex(cols_);
    const int draw = gen.DrawNext(CarvingGenerator::kHexModulus);
    const int y = (c % 2 == 1) ? 4 * (draw % (rows_ - 1)) + 4 : 4 * (draw % rows_) + 2;
    pos = y * stride_ + 4 * c + 3;
  }
  g[pos] = 2;

  std::ptrdiff_t jump[kDirs];  // to the neighbouring cell
  for (int j = 0; j < kDirs; ++j) jump[j] = 2 * step_[j];
  const std::uint8_t* const positionOf = positionOf_.data();
  const std::uint8_t* const directionAt = directionAt_.data();

  std::size_t depth = 0;
  for (;;) {
    int order = kDirs == kSquareDirections ? gen.SquareOrder() : gen.HexOrder();
    unsigned from = 0;  // the first position of the order still to try
    unsigned found;
    for (;;) {
      if (from < kDirs) {
        // Bit p is set when the direction at position p leads to an unvisited cell.
        const std::uint8_t* po = positionOf + order * kDirs;
        unsigned free = 0;
        for (int j = 0; j < kDirs; ++j) free |= static_cast<unsigned>(g[pos + jump[j]] == 0) << po[j];
        free &= ~0u << from;
        if (free != 0) {
          found = static_cast<unsigned>(std::countr_zero(free));
          break;
        }
      }
      if (depth == 0) {
        // Every cell is visited: open the entrance and the exit.
        if constexpr (kDirs == kSquareDirections) {
          g[1] = 1;
          g[lastRow_ * stride_ + lastCol_ - 1] = 2;
        } else {
          g[3] = 1;
          g[lastRow_ * stride_ + lastCol_ - 3] = 2;
        }
        return;
      }
      const StepEntry e = stack[--depth];
      order = e.order;
      pos -= jump[directionAt[order * kDirs + e.dirPos]];
      from = e.dirPos + 1u;
    }
    const int j = directionAt[order * kDirs + found];
    stack[depth++] = StepEntry{static_cast<std::uint8_t>(found), static_cast<std::int16_t>(order)};
    g[pos + step_[j]] = 2;
    pos += jump[j];
    g[pos] = 2;
  }
}

template <int kDirs>
void CandidateCarver::Score(StepEntry* stack, int& pathLength, int& contactCount) {
  std::uint8_t* const g = work_.data() + origin_;
  const bool square = kDirs == kSquareDirections;
  const std::ptrdiff_t first = square ? stride_ + 1 : 2 * stride_ + 3;
  const std::ptrdiff_t exit = lastRow_ * stride_ + lastCol_ - (square ? 1 : 3);
  std::ptrdiff_t step[kDirs];
  for (int j = 0; j < kDirs; ++j) step[j] = step_[j];

  // Trace: the base directions in order, through open positions only; a dead end gives its
  // marks back. Only a carved wall or the exit holds 2 beside a cell.
  std::ptrdiff_t pos = first;
  g[pos] = 1;
  std::size_t depth = 0;
  unsigned from = 0;
  for (;;) {
    unsigned open = 0;
    for (int j = 0; j < kDirs; ++j) open |= static_cast<unsigned>(g[pos + step[j]] == 2) << j;
    open &= ~0u << from;
    if (open == 0) {
      const int d = stack[--depth].dirPos;
      g[pos] = 2;
      g[pos - step[d]] = 2;
      pos -= 2 * step[d];
      from = d + 1u;
      continue;
    }
    const int d = std::countr_zero(open);
    const std::ptrdiff_t side = pos + step[d];
    g[side] = 1;
    if (side == exit) break;
    stack[depth++].dirPos = static_cast<std::uint8_t>(d);
    pos = side + step[d];
    g[pos] = 1;
    from = 0;
  }

  // Measure, from the last cell back to the first: closed sides with the outside (the margin
  // holds 1) or the route behind them.
  auto contacts = [&](std::ptrdiff_t p) {
    int n = 0;
    for (int j = 0; j < kDirs; ++j) n += (g[p + step[j]] == 0) & (g[p + 2 * step[j]] == 1);
    return n;
  };
  pathLength = 1 + static_cast<int>(depth);
  int count = 0;
  pos = square ? (lastRow_ - 1) * stride_ + lastCol_ - 1 : (lastRow_ - 2) * stride_ + lastCol_ - 3;
  while (depth > 0) {
    count += contacts(pos);
    pos -= 2 * step[stack[--depth].dirPos];
  }
  contactCount = count + contacts(pos);
}

void CandidateCarver::CarveAndScore(const SeedDigits& seed, StepStack& stack, int& pathLength,
                                    int& contactCount) {
  if (stack.size() < static_cast<std::size_t>(cellCount_)) {
    throw std::invalid_argument("step stack smaller than the number of cells");
  }
  if (hex_) {
    Carve<kHexDirections>(seed, stack.data());
    Score<kHexDirections>(stack.data(), pathLength, contactCount);
  } else {
    Carve<kSquareDirections>(seed, stack.data());
    Score<kSquareDirections>(stack.data(), pathLength, contactCount);
  }
}

void CandidateCarver::CopyTo(ByteGrid& grid) const {
  if (grid.LastCol() != lastCol_ || grid.LastRow() != lastRow_) {
    throw std::invalid_argument("grid does not have the carver's size");
  }
  for (int row = 0; row <= lastRow_; ++row) {
    std::memcpy(grid.Data() + static_cast<std::size_t>(row) * grid.Cols(),
                work_.data() + origin_ + row * stride_, static_cast<std::size_t>(lastCol_) + 1);
  }
}

}  // namespace tessary
