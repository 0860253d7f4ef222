// The order loops and the choice among them.
#include "maze/order_draws.h"

#include <atomic>
#include <cstdlib>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include "maze/order_draws_tables.h"
#endif

namespace tessary {

#if TESSARY_AVX2_DRAWS
// order_draws_avx2.cpp
int DrawSquareOrdersAvx2(std::int32_t* state, std::uint16_t* out, int count);
int DrawHexOrdersAvx2(std::int32_t* state, std::uint16_t* out, int count);
#endif

namespace {

// The reference: the sum kept reduced modulo M. With every value below M the new sum
// 2v - old lies in -M ... 2M and one correction each way brings it back. A value that names no
// order is written but not counted, so the loop has no branch but its end; the eight values
// stay in registers.
template <int M, int kOrders>
int DrawScalar(std::int32_t* state, std::uint16_t* out, int count) {
  int r[8];
  int sum = 0;
  for (int k = 0; k < 8; ++k) {
    r[k] = state[k];
    sum += r[k];
  }
  int s = sum % M;
  int n = 0;
  while (n < count) {
    for (int k = 0; k < 8; ++k) {
      const int v = s;
      int x = 2 * v - r[k];
      x += (x >> 31) & M;
      x -= x >= M ? M : 0;
      s = x;
      r[k] = v;
      out[n] = static_cast<std::uint16_t>(v);
      n += v < kOrders;
    }
  }
  for (int k = 0; k < 8; ++k) state[k] = r[k];
  return n;
}

#if defined(__wasm_simd128__)
using namespace order_draws_tables;

// As in the AVX2 loop: below 2^23 the float quotient is right or one too small.
template <int M>
inline v128_t Reduce(v128_t x) {
  const v128_t q = wasm_i32x4_trunc_sat_f32x4(
      wasm_f32x4_mul(wasm_f32x4_convert_i32x4(x), wasm_f32x4_splat(1.0f / M)));
  v128_t r = wasm_i32x4_sub(x, wasm_i32x4_dot_i16x8(q, wasm_i32x4_splat(M)));
  r = wasm_i32x4_sub(r,
                     wasm_v128_and(wasm_i32x4_gt(r, wasm_i32x4_splat(M - 1)), wasm_i32x4_splat(M)));
  return r;
}

// A group of eight values is two vectors of four: lo holds values 0 ... 3, hi 4 ... 7.
template <int M, int kOrders>
int DrawSimd128(const Combination& c, std::int32_t* state, std::uint16_t* out, int count) {
  const v128_t orders = wasm_i16x8_splat(kOrders);
  v128_t lo = wasm_v128_load(state);
  v128_t hi = wasm_v128_load(state + 4);
  int n = 0;
  while (n < count) {
    // Lanes 0 and 2 hold the pairs (v0, v1) and (v2, v3), or (v4, v5) and (v6, v7).
    const v128_t pairsLo = wasm_v128_or(lo, wasm_u64x2_shr(lo, 16));
    const v128_t pairsHi = wasm_v128_or(hi, wasm_u64x2_shr(hi, 16));
    const v128_t pair[4] = {
        wasm_i32x4_shuffle(pairsLo, pairsLo, 0, 0, 0, 0),
        wasm_i32x4_shuffle(pairsLo, pairsLo, 2, 2, 2, 2),
        wasm_i32x4_shuffle(pairsHi, pairsHi, 0, 0, 0, 0),
        wasm_i32x4_shuffle(pairsHi, pairsHi, 2, 2, 2, 2),
    };
    v128_t v[8];
    for (int h = 0; h < 8; ++h) {
      const int b = h / 2;
      const int lane = 4 * (h % 2);
      v128_t x = wasm_i32x4_dot_i16x8(pair[0], wasm_v128_load(c.word[b][0] + lane));
      for (int p = 1; p < 4; ++p) {
        x = wasm_i32x4_add(x, wasm_i32x4_dot_i16x8(pair[p], wasm_v128_load(c.word[b][p] + lane)));
      }
      v[h] = Reduce<M>(x);
    }
    for (int b = 0; b < 4; ++b) {
      const v128_t narrow = wasm_u16x8_narrow_i32x4(v[2 * b], v[2 * b + 1]);
      const unsigned mask = wasm_i16x8_bitmask(wasm_i16x8_lt(narrow, orders));
      wasm_v128_store(out + n, wasm_i8x16_swizzle(narrow, wasm_v128_load(kPacking.shuffle[mask])));
      n += __builtin_popcount(mask);
      lo = v[2 * b];
      hi = v[2 * b + 1];
      if (n >= count) break;
    }
  }
  wasm_v128_store(state, lo);
  wasm_v128_store(state + 4, hi);
  return n;
}

int DrawSquareOrdersSimd128(std::int32_t* state, std::uint16_t* out, int count) {
  return DrawSimd128<29, 24>(kSquare, state, out, count);
}
int DrawHexOrdersSimd128(std::int32_t* state, std::uint16_t* out, int count) {
  return DrawSimd128<727, 720>(kHex, state, out, count);
}
#endif

constexpr OrderDraws kScalarDraws = {&DrawScalar<29, 24>, &DrawScalar<727, 720>};
#if TESSARY_AVX2_DRAWS
constexpr OrderDraws kAvx2Draws = {&DrawSquareOrdersAvx2, &DrawHexOrdersAvx2};
#endif
#if defined(__wasm_simd128__)
constexpr OrderDraws kSimd128Draws = {&DrawSquareOrdersSimd128, &DrawHexOrdersSimd128};
#endif

DrawPath FindBestPath() {
#if TESSARY_AVX2_DRAWS
  // Also true only where the system saves the vector registers.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return DrawPath::kAvx2;
#endif
#if defined(__wasm_simd128__)
  return DrawPath::kSimd128;
#endif
  return DrawPath::kScalar;
}

bool ScalarByEnvironment() {
  const char* value = std::getenv("TESSARY_SCALAR_DRAWS");
  return value != nullptr && value[0] != '\0' && !(value[0] == '0' && value[1] == '\0');
}

std::atomic<bool> forcedScalar{false};

}  // namespace

DrawPath BestDrawPath() {
  static const DrawPath best = FindBestPath();
  return best;
}

DrawPath ActiveDrawPath() {
  static const bool byEnvironment = ScalarByEnvironment();
  if (byEnvironment || forcedScalar.load(std::memory_order_relaxed)) return DrawPath::kScalar;
  return BestDrawPath();
}

const OrderDraws& OrderDrawsOf(DrawPath path) {
  switch (path) {
#if TESSARY_AVX2_DRAWS
    case DrawPath::kAvx2:
      return kAvx2Draws;
#endif
#if defined(__wasm_simd128__)
    case DrawPath::kSimd128:
      return kSimd128Draws;
#endif
    default:
      return kScalarDraws;
  }
}

const OrderDraws& ActiveOrderDraws() { return OrderDrawsOf(ActiveDrawPath()); }

void ForceScalarDraws(bool force) { forcedScalar.store(force, std::memory_order_relaxed); }

const char* DrawPathName(DrawPath path) {
  switch (path) {
    case DrawPath::kAvx2:
      return "AVX2";
    case DrawPath::kSimd128:
      return "SIMD128";
    default:
      return "scalar";
  }
}

}  // namespace tessary
