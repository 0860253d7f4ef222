// The direction orders of a carving run drawn many at a time: the scalar loop everywhere, and
// vector loops where the processor has them, chosen at run time. Every loop gives the same
// orders and leaves the same state.
#pragma once

#include <cstdint>

namespace tessary {

// The generator's eight values, oldest first, each below the modulus. A loop draws values in
// groups of eight and writes every order among them (values that name no order are dropped)
// from out on, until count or more are written, and leaves the last eight values drawn in
// state. It returns how many it wrote: count, or up to 7 more; out needs room for count + 8.
using OrderDraw = int (*)(std::int32_t* state, std::uint16_t* out, int count);

enum class DrawPath {
  kScalar,   // one value after another
  kAvx2,     // x86-64 with AVX2: 32 values a step
  kSimd128,  // WebAssembly SIMD: 32 values a step
};

struct OrderDraws {
  OrderDraw square;  // modulus 29, orders 0 ... 23
  OrderDraw hex;     // modulus 727, orders 0 ... 719
};

// The loops in use: the best this processor runs, unless the scalar loop is forced, by
// ForceScalarDraws or by the environment variable TESSARY_SCALAR_DRAWS set to anything but 0
// or nothing when the program first draws.
const OrderDraws& ActiveOrderDraws();
DrawPath ActiveDrawPath();
// The best this processor runs, forced or not.
DrawPath BestDrawPath();
// Every loop of a path; the path must be one this processor runs.
const OrderDraws& OrderDrawsOf(DrawPath path);
// For tests: true forces the scalar loop, false goes back to the best (the environment
// variable still counts).
void ForceScalarDraws(bool force);

const char* DrawPathName(DrawPath path);

}  // namespace tessary
