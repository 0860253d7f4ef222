// The carving generator: a small additive generator seeded afresh from the digits of each run.
#pragma once

#include <array>
#include <cstdint>

#include "maze/order_draws.h"

namespace tessary {

// Eight seed digits d1..d8, element k holding d(k+1), each 0..9.
using SeedDigits = std::array<std::uint8_t, 8>;

// The state is eight values g(0)..g(7), set to d(k+1) + 1 at the start of a run. Every draw
// returns the sum of the eight values modulo m, drops g(0) and appends the new value as g(7).
// Kept as a ring with a running sum, which gives the same values as summing all eight each time
// as long as every value is below m: true from the start (1..10) for both moduli in use, and
// for every value drawn afterwards. A run uses one modulus throughout.
class CarvingGenerator {
 public:
  static constexpr int kSquareModulus = 29;
  static constexpr int kHexModulus = 727;

  explicit CarvingGenerator(const SeedDigits& seed) {
    for (int k = 0; k < 8; ++k) {
      g_[k] = seed[k] + 1;
      sum_ += g_[k];
    }
  }

  // A value in 0..m-1.
  int DrawNext(int m) {
    const int s = sum_ % m;
    sum_ += s - g_[head_];
    g_[head_] = s;
    head_ = (head_ + 1) & 7;
    return s;
  }

  // An index below n for square grids: three draws read as a number in base 29.
  int SquareIndex(int n) {
    int a = 0;
    for (int i = 0; i < 3; ++i) a = a * kSquareModulus + DrawNext(kSquareModulus);
    return a % n;
  }
  // An index below n for hexagonal grids: a single draw.
  int HexIndex(int n) { return DrawNext(kHexModulus) % n; }

  // A direction order row: values that name no order are drawn again.
  int SquareOrder() {
    int v;
    do v = DrawNext(kSquareModulus);
    while (v >= 24);
    return v;
  }
  int HexOrder() {
    int v;
    do v = DrawNext(kHexModulus);
    while (v >= 720);
    return v;
  }

  // The order rows of the next count cells at once, as count calls of SquareOrder or HexOrder
  // would give them. Values are drawn in groups of eight, so each returns how many it wrote:
  // count, or up to 7 more (out needs room for count + 8 values: draws past the last order
  // land there). Drawing n and then, from out + n, more gives the orders that one drawing of
  // all of them gives. The loop is the fastest this processor has (order_draws.h).
  int DrawSquareOrders(std::uint16_t* out, int count) {
    return DrawOrders(ActiveOrderDraws().square, out, count);
  }
  int DrawHexOrders(std::uint16_t* out, int count) {
    return DrawOrders(ActiveOrderDraws().hex, out, count);
  }

 private:
  int DrawOrders(OrderDraw draw, std::uint16_t* out, int count) {
    std::int32_t state[8];
    for (int k = 0; k < 8; ++k) state[k] = g_[(head_ + k) & 7];
    const int n = draw(state, out, count);
    head_ = 0;
    sum_ = 0;
    for (int k = 0; k < 8; ++k) {
      g_[k] = state[k];
      sum_ += state[k];
    }
    return n;
  }

  std::array<int, 8> g_{};
  int sum_ = 0;
  int head_ = 0;  // where g(0) is kept
};

}  // namespace tessary
