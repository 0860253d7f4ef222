// The front ends' shared rules: which size changes reach Form_Resize, and the keypad's digits.
#include "app/front_end.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

TEST(ResizeFilterTest, ReportsEachSettledChangeOnce) {
  ResizeFilter filter;
  EXPECT_TRUE(filter.Changed(false, 548, 325));   // the first size always counts
  EXPECT_FALSE(filter.Changed(false, 548, 325));  // a repeat of the same size
  EXPECT_TRUE(filter.Changed(false, 800, 325));
  EXPECT_TRUE(filter.Changed(true, 0, 0));       // minimised
  EXPECT_FALSE(filter.Changed(true, 160, 28));   // still minimised, whatever the size says
  EXPECT_TRUE(filter.Changed(false, 800, 325));  // restored at the same size: heard once
  EXPECT_FALSE(filter.Changed(false, 800, 325));
  EXPECT_TRUE(filter.Changed(false, 800, 326));
}

TEST(KeypadTest, NavigationKeysWithoutNumLockAreTheKeypadDigits) {
  // Keypad 1 to 9 send End, Down, Page Down, Left, Clear, Right, Home, Up, Page Up.
  const int sent[] = {kKeyEnd,   kKeyDown, kKeyPageDown, kKeyLeft,  kKeyClear,
                      kKeyRight, kKeyHome, kKeyUp,       kKeyPageUp};
  for (int digit = 1; digit <= 9; ++digit) {
    EXPECT_EQ(KeypadDigitOfNavigationKey(sent[digit - 1]), kKeyPad1 + digit - 1) << digit;
  }
  EXPECT_EQ(KeypadDigitOfNavigationKey(kKeyPad1), 0);
  EXPECT_EQ(KeypadDigitOfNavigationKey(65), 0);  // a letter
}

}  // namespace
}  // namespace tessary
