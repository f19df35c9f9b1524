#pragma once
/// \file
/// Reading of text fields the way definitions and stored settings write them.

#include <cstdint>
#include <string>
#include <string_view>

namespace plumo {

/// True when A and B have the same length and the same characters once the
/// letters a-z are folded to capitals; no other character is folded.
bool SameTextAsciiUpper(std::string_view A, std::string_view B);

/// Folds a-z to capitals and leaves every other character as it is.
std::string UpperCaseAscii(std::string_view Text);

/// Reads an integer: leading spaces (only the space), then either an optional
/// sign with decimal digits in -2147483647..2147483647, or "$" with hex digits
/// up to $FFFFFFFF read as a signed 32-bit value. Nothing may follow the digits.
/// Returns false and leaves Value alone when the text is unusable.
bool TryStrToInt(std::string_view Text, std::int32_t& Value);

}  // namespace plumo
