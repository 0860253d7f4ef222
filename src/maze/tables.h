// The fixed tables built once at start-up: mixing digits and direction orders.
#pragma once

#include <array>
#include <cstdint>

namespace tessary {

constexpr int kSquareDirections = 4;
constexpr int kSquareOrders = 24;
constexpr int kHexDirections = 6;
constexpr int kHexOrders = 720;
// Direction steps are indexed [position within an order][order number]; order 0 is the base
// order. Built by BuildStartupTables and never changed afterwards; passed by reference.
struct StartupTables {
  std::array<std::uint8_t, 100> mMixTableA{};
  std::array<std::uint8_t, 100> mMixTableB{};
  std::int16_t mSquareStepCol[kSquareDirections][kSquareOrders]{};
  std::int16_t mSquareStepRow[kSquareDirections][kSquareOrders]{};
  std::int16_t mHexStepCol[kHexDirections][kHexOrders]{};
  std::int16_t mHexStepRow[kHexDirections][kHexOrders]{};
  double mSqrt3 = 0.0;
};

// Fills every table: mixing digits, base orders (hexagonal, then square), all hexagonal
// orders, all square orders, the square root of 3.
void BuildStartupTables(StartupTables& tables);

}  // namespace tessary
