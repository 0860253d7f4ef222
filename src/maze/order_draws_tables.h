// What the vector order loops share: each value drawn is the sum of the eight before it modulo
// m, so every one of the next 32 is a fixed combination of the current eight, modulo m.
#pragma once

#include <cstdint>

namespace tessary::order_draws_tables {

// The coefficients of value j (0 ... 31, counted from the first drawn) on the current value i
// (0 ... 7, oldest first), taken in pairs as 16-bit halves of one 32-bit word: word
// [j / 8][i / 2][j % 8] holds the coefficients of values 2(i / 2) and 2(i / 2) + 1. Every
// coefficient is below m, so with values below m a pair's products sum below 2 m^2 and all
// four below 8 m^2: 4.3 million for m = 727.
struct Combination {
  std::int32_t word[4][4][8];
};

consteval Combination MakeCombination(int m) {
  int value[8 + 32][8] = {};
  for (int i = 0; i < 8; ++i) value[i][i] = 1;
  for (int j = 0; j < 32; ++j) {
    for (int i = 0; i < 8; ++i) {
      int s = 0;
      for (int t = j; t < j + 8; ++t) s += value[t][i];
      value[8 + j][i] = s % m;
    }
  }
  Combination c{};
  for (int j = 0; j < 32; ++j) {
    for (int p = 0; p < 4; ++p) {
      c.word[j / 8][p][j % 8] = value[8 + j][2 * p] | value[8 + j][2 * p + 1] << 16;
    }
  }
  return c;
}

// For each mask of the eight 16-bit lanes of a group that hold orders (bit k: lane k), the
// byte shuffle that moves those lanes to the front, in order.
struct Packing {
  std::uint8_t shuffle[256][16];
};

consteval Packing MakePacking() {
  Packing p{};
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (int k = 0; k < 8; ++k) {
      if (mask >> k & 1) {
        p.shuffle[mask][2 * n] = static_cast<std::uint8_t>(2 * k);
        p.shuffle[mask][2 * n + 1] = static_cast<std::uint8_t>(2 * k + 1);
        ++n;
      }
    }
    for (; n < 8; ++n) p.shuffle[mask][2 * n] = p.shuffle[mask][2 * n + 1] = 0x80;
  }
  return p;
}

// The tables every vector loop reads: constant data, made at compile time.
inline constexpr Packing kPacking = MakePacking();
inline constexpr Combination kSquare = MakeCombination(29);
inline constexpr Combination kHex = MakeCombination(727);

}  // namespace tessary::order_draws_tables
