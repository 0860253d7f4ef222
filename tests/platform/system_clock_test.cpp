// The system clock reads the local time of day in seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/clock.h"

namespace tessary {
namespace {

TEST(SystemClock, ReadsTheLocalTimeOfDay) {
  SystemClock clock;
  const double first = clock.SecondsSinceMidnight();
  const std::time_t now = std::time(nullptr);
  // The standard call: this test reads the time zone from one thread only.
  const std::tm* localNow = std::localtime(&now);
  ASSERT_NE(localNow, nullptr);
  const std::tm local = *localNow;
  const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  const double second = clock.SecondsSinceMidnight();
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 25 * 3600.0);
  // Allow for a second boundary between the reads, and for midnight itself.
  const double diff = std::fabs(second - expected);
  EXPECT_TRUE(diff < 2.0 || diff > 86000.0) << second << " vs " << expected;
  EXPECT_TRUE(second >= first || second < 2.0);
}

}  // namespace
}  // namespace tessary
