// The random source: mixing and advancing seed digits, the carving generator and its choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "maze/maze.h"
#include "maze/order_draws.h"

namespace tessary {
namespace {

SeedDigits Digits(std::initializer_list<int> values) {
  SeedDigits d{};
  int k = 0;
  for (int v : values) d[k++] = static_cast<std::uint8_t>(v);
  return d;
}

// Each shape's direction orders: the modulus they are drawn with, the generator's draw of one
// and of a run of them, and the shape's loop among the order draws.
struct ShapeOrders {
  const char* shape;
  int modulus;
  int (CarvingGenerator::*one)();
  int (CarvingGenerator::*run)(std::uint16_t* out, int count);
  OrderDraw OrderDraws::*loop;
};
const ShapeOrders kShapeOrders[] = {
    {"square", 29, &CarvingGenerator::SquareOrder, &CarvingGenerator::DrawSquareOrders,
     &OrderDraws::square},
    {"hex", 727, &CarvingGenerator::HexOrder, &CarvingGenerator::DrawHexOrders, &OrderDraws::hex},
};

TEST(MixSeedDigits, WorkedValues) {
  StartupTables t;
  BuildStartupTables(t);
  struct Case {
    SeedDigits in, out;
  };
  const Case cases[] = {
      {Digits({2, 1, 0, 9, 8, 6, 3, 3}), Digits({4, 5, 8, 0, 8, 0, 7, 8})},
      {Digits({8, 8, 8, 8, 8, 8, 8, 8}), Digits({7, 5, 1, 8, 0, 6, 7, 2})},
  };
  for (const Case& c : cases) {
    SeedDigits d = c.in;
    MixSeedDigits(d, t);
    EXPECT_EQ(d, c.out);
  }
}

TEST(AdvanceSeed, CountsLikeAnOdometerFromTheFirstDigit) {
  struct Case {
    SeedDigits in, out;
  };
  const Case cases[] = {
      {Digits({9, 9, 3, 0, 0, 0, 0, 0}), Digits({0, 0, 4, 0, 0, 0, 0, 0})},
      {Digits({9, 9, 9, 9, 9, 9, 9, 9}), Digits({0, 0, 0, 0, 0, 0, 0, 0})},
      {Digits({0, 0, 0, 0, 0, 0, 0, 0}), Digits({1, 0, 0, 0, 0, 0, 0, 0})},
      {Digits({9, 9, 9, 9, 9, 9, 9, 0}), Digits({0, 0, 0, 0, 0, 0, 0, 1})},
      {Digits({8, 5, 5, 5, 5, 5, 5, 5}), Digits({9, 5, 5, 5, 5, 5, 5, 5})},
  };
  for (const Case& c : cases) {
    SeedDigits d = c.in;
    AdvanceSeed(d);
    EXPECT_EQ(d, c.out);
  }
}

TEST(CarvingGenerator, FirstDrawsFromZeroDigits) {
  struct Case {
    int m;
    std::vector<int> draws;
  };
  const Case cases[] = {
      {29, {8, 15, 0, 28, 26, 22, 14, 27, 24, 11}},
      {727, {8, 15, 29, 57, 113, 225, 449, 170, 339, 670}},
  };
  for (const Case& c : cases) {
    CarvingGenerator gen(SeedDigits{});
    std::vector<int> got;
    for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(gen.DrawNext(c.m));
    EXPECT_EQ(got, c.draws) << "m = " << c.m;
  }
}

// The generator step as written out: seven additions with one subtraction each.
struct PlainGenerator {
  explicit PlainGenerator(const SeedDigits& d) {
    for (int k = 0; k < 8; ++k) g[k] = d[k] + 1;
  }
  int DrawNext(int m) {
    int s = g[0];
    for (int k = 1; k <= 7; ++k) {
      g[k - 1] = g[k];
      s += g[k];
      if (s >= m) s -= m;
    }
    g[7] = s;
    return s;
  }
  int g[8];
};

TEST(CarvingGenerator, MatchesTheSevenAdditionStepOverLongRuns) {
  SeedDigits d{};
  for (int seed = 0; seed < 300; ++seed) {
    for (int m : {29, 727}) {
      CarvingGenerator fast(d);
      PlainGenerator plain(d);
      for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(fast.DrawNext(m), plain.DrawNext(m)) << "seed " << seed << " draw " << i;
      }
    }
    for (int k = 0; k < 37; ++k) AdvanceSeed(d);  // spread the seeds over all digits
  }
}

TEST(CarvingGenerator, SquareIndexReadsThreeDrawsInBase29) {
  // (8 x 29 + 15) x 29 + 0 = 7163 from zero digits.
  const std::pair<int, int> cases[] = {{7163 + 1, 7163}, {2, 1}, {21, 7163 % 21}, {12, 7163 % 12}};
  for (const auto& [n, index] : cases) {
    CarvingGenerator gen(SeedDigits{});
    EXPECT_EQ(gen.SquareIndex(n), index) << n;
    EXPECT_EQ(gen.DrawNext(29), 28) << "three draws taken";
  }
  CarvingGenerator gen(SeedDigits{});
  EXPECT_EQ(gen.HexIndex(5), 8 % 5);
  EXPECT_EQ(gen.DrawNext(727), 15) << "one draw taken";
}

TEST(CarvingGenerator, OrderDrawsSkipValuesThatNameNoOrder) {
  // From zero digits the modulus-29 draws run 8, 15, 0, 28, 26, 22, 14, 27, 24, 11: the fourth
  // and fifth orders skip 28, 26 and 27, 24, and the skipped draws move the state on.
  CarvingGenerator gen(SeedDigits{});
  std::vector<int> orders;
  for (int i = 0; i < 6; ++i) orders.push_back(gen.SquareOrder());
  EXPECT_EQ(orders, (std::vector<int>{8, 15, 0, 22, 14, 11}));

  // Hexagonal orders skip 720..726; over many draws no order is 720 or more, and a skip shows
  // as a draw of the plain generator that yields no order.
  SeedDigits d{};
  int skipped = 0;
  for (int seed = 0; seed < 200; ++seed, AdvanceSeed(d)) {
    CarvingGenerator hex(d);
    PlainGenerator plain(d);
    for (int i = 0; i < 200; ++i) {
      const int order = hex.HexOrder();
      ASSERT_LT(order, 720);
      int v;
      while ((v = plain.DrawNext(727)) >= 720) ++skipped;
      ASSERT_EQ(order, v);
    }
  }
  EXPECT_GT(skipped, 0);
}

TEST(CarvingGenerator, OrdersDrawnAtOnceMatchOrdersDrawnOneByOne) {
  SeedDigits d{};
  for (int seed = 0; seed < 200; ++seed) {
    for (int k = 0; k < 4999; ++k) AdvanceSeed(d);
    for (const ShapeOrders& shape : kShapeOrders) {
      for (const int count : {1, 7, 8, 9, 252, 1000}) {
        CarvingGenerator one(d);
        CarvingGenerator all(d);
        // As in a carving run: the start cell's draws come first.
        for (int i = 0; i < 6; ++i) {
          one.DrawNext(shape.modulus);
          all.DrawNext(shape.modulus);
        }
        std::vector<std::uint16_t> orders(static_cast<std::size_t>(count) + 8);
        (all.*shape.run)(orders.data(), count);
        for (int i = 0; i < count; ++i) {
          ASSERT_EQ(orders[i], (one.*shape.one)())
              << shape.shape << " seed " << seed << " order " << i;
        }
      }
    }
  }
}

TEST(CarvingGenerator, SameDigitsSameDraws) {
  const SeedDigits d = Digits({3, 1, 4, 1, 5, 9, 2, 6});
  CarvingGenerator a(d);
  CarvingGenerator b(d);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(a.HexOrder(), b.HexOrder());
}

// What the processor here should run, as the test sees it for itself.
DrawPath ExpectedBestPath() {
#if defined(__wasm_simd128__)
  return DrawPath::kSimd128;
#elif defined(__x86_64__) || defined(_M_X64)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? DrawPath::kAvx2 : DrawPath::kScalar;
#else
  return DrawPath::kScalar;
#endif
}

bool ScalarForcedByEnvironment() {
  const char* value = std::getenv("TESSARY_SCALAR_DRAWS");
  return value != nullptr && value[0] != '\0' && !(value[0] == '0' && value[1] == '\0');
}

TEST(OrderDraws, TheBestLoopRunsUnlessTheScalarOneIsForced) {
  const DrawPath best = ExpectedBestPath();
  EXPECT_EQ(BestDrawPath(), best);
  std::printf("order draws: %s (best here: %s)\n", DrawPathName(ActiveDrawPath()),
              DrawPathName(best));
  EXPECT_EQ(ActiveDrawPath(), ScalarForcedByEnvironment() ? DrawPath::kScalar : best);
  struct Unforce {
    ~Unforce() { ForceScalarDraws(false); }
  } unforce;
  ForceScalarDraws(true);
  EXPECT_EQ(ActiveDrawPath(), DrawPath::kScalar);
  EXPECT_EQ(ActiveOrderDraws().square, OrderDrawsOf(DrawPath::kScalar).square);
  ForceScalarDraws(false);
  EXPECT_EQ(ActiveDrawPath(), ScalarForcedByEnvironment() ? DrawPath::kScalar : best);
}

TEST(OrderDraws, EveryLoopGivesTheScalarOrdersAndState) {
  // Runs of calls of many lengths from states anywhere below the modulus, the extremes among
  // them: at least ten million orders for each modulus, where this processor has a vector loop.
  const DrawPath best = BestDrawPath();
  if (best == DrawPath::kScalar) GTEST_SKIP() << "no vector loop on this processor";
  const OrderDraws& scalar = OrderDrawsOf(DrawPath::kScalar);
  const OrderDraws& vector = OrderDrawsOf(best);
  const int counts[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 252, 1000, 3476, 20000};
  unsigned long long lcg = 0x2545F4914F6CDD1DULL;
  auto random = [&lcg](int below) {
    lcg = lcg * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((lcg >> 33) % static_cast<unsigned long long>(below));
  };
  for (const ShapeOrders& shape : kShapeOrders) {
    const int m = shape.modulus;
    const OrderDraw one = scalar.*shape.loop;
    const OrderDraw other = vector.*shape.loop;
    std::vector<std::uint16_t> a(20000 + 8), b(20000 + 8);
    long long orders = 0;
    for (int run = 0; orders < 10000000; ++run) {
      std::int32_t s1[8], s2[8];
      for (int k = 0; k < 8; ++k) {
        s1[k] = run == 0 ? 0 : run == 1 ? m - 1 : run == 2 ? k + 1 : random(m);
        s2[k] = s1[k];
      }
      for (int call = 0; call < 16; ++call) {
        const int count = counts[(run + call * 7) % 16];
        const int n1 = one(s1, a.data(), count);
        const int n2 = other(s2, b.data(), count);
        ASSERT_EQ(n1, n2) << "m " << m << " run " << run << " call " << call;
        ASSERT_TRUE(std::equal(a.begin(), a.begin() + n1, b.begin()))
            << "m " << m << " run " << run << " call " << call;
        ASSERT_TRUE(std::equal(s1, s1 + 8, s2)) << "m " << m << " run " << run;
        orders += n1;
      }
    }
  }
}

}  // namespace
}  // namespace tessary
