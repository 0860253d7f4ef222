// The order loops in AVX2, built for that instruction set alone; the caller runs them only
// where the processor has it. No code here is inline or shared with the rest of the program,
// so no code built for AVX2 can stand in for code that others call.
#include <immintrin.h>

#include <cstdint>

#include "maze/order_draws_tables.h"

namespace tessary {

namespace {

using namespace order_draws_tables;

// Values below 8 m^2 < 2^23 convert to floats exactly, and their quotient by m is off by less
// than 1/m, so the truncated quotient is right or one too small: one correction.
template <int M>
inline __m256i Reduce(__m256i x) {
  const __m256 quotient = _mm256_mul_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(1.0f / M));
  const __m256i q = _mm256_cvttps_epi32(quotient);
  // q < 2^15 and the upper halves are 0, so one 16-bit multiply-add gives q * M.
  __m256i r = _mm256_sub_epi32(x, _mm256_madd_epi16(q, _mm256_set1_epi32(M)));
  r = _mm256_sub_epi32(
      r, _mm256_and_si256(_mm256_cmpgt_epi32(r, _mm256_set1_epi32(M - 1)), _mm256_set1_epi32(M)));
  return r;
}

template <int M, int kOrders>
int Draw(const Combination& c, std::int32_t* state, std::uint16_t* out, int count) {
  __m256i w[4][4];
  for (int b = 0; b < 4; ++b) {
    for (int p = 0; p < 4; ++p) {
      w[b][p] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.word[b][p]));
    }
  }
  const __m256i orders = _mm256_set1_epi32(kOrders);
  __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state));
  int n = 0;
  while (n < count) {
    // Lanes 0, 2, 4, 6 hold the pairs (v0, v1), (v2, v3), (v4, v5), (v6, v7) as 16-bit halves.
    const __m256i pairs = _mm256_or_si256(s, _mm256_srli_epi64(s, 16));
    __m256i pair[4];
    for (int p = 0; p < 4; ++p) {
      pair[p] = _mm256_permutevar8x32_epi32(pairs, _mm256_set1_epi32(2 * p));
    }
    __m256i v[4];
    for (int b = 0; b < 4; ++b) {
      const __m256i x01 = _mm256_add_epi32(_mm256_madd_epi16(pair[0], w[b][0]),
                                           _mm256_madd_epi16(pair[1], w[b][1]));
      const __m256i x23 = _mm256_add_epi32(_mm256_madd_epi16(pair[2], w[b][2]),
                                           _mm256_madd_epi16(pair[3], w[b][3]));
      v[b] = Reduce<M>(_mm256_add_epi32(x01, x23));
    }
    for (int b = 0; b < 4; ++b) {
      const unsigned mask = static_cast<unsigned>(
          _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(orders, v[b]))));
      const __m256i narrow = _mm256_permute4x64_epi64(_mm256_packus_epi32(v[b], v[b]), 0x08);
      const __m128i packed = _mm_shuffle_epi8(
          _mm256_castsi256_si128(narrow),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPacking.shuffle[mask])));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), packed);
      n += __builtin_popcount(mask);
      s = v[b];
      if (n >= count) break;
    }
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(state), s);
  return n;
}

}  // namespace

int DrawSquareOrdersAvx2(std::int32_t* state, std::uint16_t* out, int count) {
  return Draw<29, 24>(kSquare, state, out, count);
}

int DrawHexOrdersAvx2(std::int32_t* state, std::uint16_t* out, int count) {
  return Draw<727, 720>(kHex, state, out, count);
}

}  // namespace tessary
