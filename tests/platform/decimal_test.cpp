// Numbers typed by a person: digits, a fraction only where asked for, and nothing else.
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessary {
namespace {

TEST(DecimalNumbers, TakeDigitsAndAFractionAfterAPointOnly) {
  struct Case {
    std::string text;
    std::optional<long long> whole;
    std::optional<double> decimal;
  };
  const std::string longDigits(400, '9');
  const Case cases[] = {
      {"0", 0, 0.0},
      {"7", 7, 7.0},
      {"007", 7, 7.0},  // leading zeros are still decimal, not octal
      {"36000", 36000, 36000.0},
      {"36000.5", {}, 36000.5},
      {"0.25", {}, 0.25},
      {"86399.99", {}, 86399.99},
      {"1.000", {}, 1.0},
      {"9223372036854775807", 9223372036854775807LL, 9223372036854775807.0},
      {"9223372036854775808", {}, 9223372036854775808.0},  // past long long, a fine double
      {longDigits, {}, {}},                                // past every finite double
      {"", {}, {}},
      {".", {}, {}},
      {"5.", {}, {}},
      {".5", {}, {}},
      {"1.2.3", {}, {}},
      {"+5", {}, {}},
      {"-5", {}, {}},
      {"-0", {}, {}},
      {"1e3", {}, {}},
      {"1E3", {}, {}},
      {"0x10", {}, {}},
      {"0x1p16", {}, {}},
      {"inf", {}, {}},
      {"nan", {}, {}},
      {" 5", {}, {}},
      {"5 ", {}, {}},
      {"5\n", {}, {}},
      {"\t5", {}, {}},
      {"1 000", {}, {}},
      {"1,5", {}, {}},
      {"12abc", {}, {}},
      {std::string("5\0", 2), {}, {}},
      {"\xd9\xa5", {}, {}},  // an Arabic-Indic five
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseWholeNumber(c.text), c.whole) << '"' << c.text << '"';
    EXPECT_EQ(ParseDecimalNumber(c.text), c.decimal) << '"' << c.text << '"';
  }
}

TEST(DecimalNumbers, ReadTheNearestDouble) {
  // What a correctly rounded reading gives, the seed texts' own values among them.
  for (const char* text :
       {"0.1", "36000.55", "43210.55", "86399.999999999985", "0.30000000000000004"}) {
    EXPECT_EQ(ParseDecimalNumber(text), std::stod(text)) << text;
  }
}

}  // namespace
}  // namespace tessary
