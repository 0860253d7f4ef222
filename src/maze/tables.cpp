// The fixed tables built once at start-up.
#include "maze/tables.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tessary {
namespace {

constexpr char kMixDigitsA[] =
    "4128899657212988635195449860806024192074730026894083232524697913571145"
    "816057823373517540363771940566";
constexpr char kMixDigitsB[] =
    "1221554646445663096572093423919993893415052708804503681788713277180375"
    "264099774620017366112459828835";

// Base directions as (column step, row step).
constexpr int kSquareBase[kSquareDirections][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
constexpr int kHexBase[kHexDirections][2] = {{-2, -1}, {-2, 1}, {0, -2}, {0, 2}, {2, -1}, {2, 1}};

// Writes every order in lexicographic order of the permutations: for the permutation
// (a0, a1, ...) base direction j goes to position a(j). std::next_permutation walks the
// permutations in the same order as the nested loops that skip values already taken.
template <int N, int Orders>
void FillOrders(std::int16_t (&cols)[N][Orders], std::int16_t (&rows)[N][Orders],
                const int (&base)[N][2]) {
  std::array<int, N> perm{};
  std::iota(perm.begin(), perm.end(), 0);
  int order = 0;
  do {
    for (int j = 0; j < N; ++j) {
      cols[perm[j]][order] = static_cast<std::int16_t>(base[j][0]);
      rows[perm[j]][order] = static_cast<std::int16_t>(base[j][1]);
    }
    ++order;
  } while (std::next_permutation(perm.begin(), perm.end()));
}

}  // namespace

void BuildStartupTables(StartupTables& t) {
  for (int i = 0; i < 100; ++i) {
    t.mMixTableA[i] = static_cast<std::uint8_t>(kMixDigitsA[i] - '0');
    t.mMixTableB[i] = static_cast<std::uint8_t>(kMixDigitsB[i] - '0');
  }
  FillOrders(t.mHexStepCol, t.mHexStepRow, kHexBase);
  FillOrders(t.mSquareStepCol, t.mSquareStepRow, kSquareBase);
  t.mSqrt3 = std::sqrt(3.0);
}

}  // namespace tessary
