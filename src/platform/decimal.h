// Numbers as a person types them on a command line or in the page's address: plain decimal
// digits, with a fractional part after a point where the quantity takes one ("36000.5"). No
// sign, exponent, other base, blanks or anything else before, inside or after.
#pragma once

#include <optional>
#include <string_view>

namespace tessary {

// One or more of the digits 0 to 9 and nothing else.
bool IsDecimalDigits(std::string_view text);

// Digits: their value, or nothing when the text is anything else or too large for the type.
std::optional<long long> ParseWholeNumber(std::string_view text);

// Digits, optionally followed by a point and more digits ("12", "12.5"; not "12." or ".5"):
// the nearest double, or nothing when the text is anything else or too large to be finite.
std::optional<double> ParseDecimalNumber(std::string_view text);

}  // namespace tessary
