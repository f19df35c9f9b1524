#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plumo {

// An ordered list of text lines.
using TStringList = std::vector<std::string>;

// Modifier keys held during a key press.
using TShiftState = std::uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;

}  // namespace plumo
