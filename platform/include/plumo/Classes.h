#pragma once
/// \file
/// Text lists and the modifier keys of a key press.

#include <cstdint>
#include <string>
#include <vector>

/// Everything of the board, its faces and the layer they stand on.
namespace plumo {

/// An ordered list of text lines.
using TStringList = std::vector<std::string>;

/// Modifier keys held during a key press: a combination of the flags below.
using TShiftState = std::uint8_t;
constexpr TShiftState ssShift = 1;  ///< Shift is held.
constexpr TShiftState ssAlt = 2;    ///< Alt is held.
constexpr TShiftState ssCtrl = 4;   ///< Ctrl is held.

}  // namespace plumo
