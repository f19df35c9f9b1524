#pragma once
/// \file
/// Virtual-key codes of the keys the game uses, and their mapping from Qt.

#include <plumo/Classes.h>

#include <Qt>

#include <cstdint>

namespace plumo {

constexpr std::uint16_t vkTab = 9;      ///< Tab, also with Shift.
constexpr std::uint16_t vkReturn = 13;  ///< Return and Enter.
constexpr std::uint16_t vkEscape = 27;  ///< Escape.
constexpr std::uint16_t vkSpace = 32;   ///< The space bar.
constexpr std::uint16_t vkPrior = 33;   ///< Page Up.
constexpr std::uint16_t vkNext = 34;    ///< Page Down.
constexpr std::uint16_t vkEnd = 35;     ///< End.
constexpr std::uint16_t vkHome = 36;    ///< Home.
constexpr std::uint16_t vkLeft = 37;    ///< Left arrow.
constexpr std::uint16_t vkUp = 38;      ///< Up arrow.
constexpr std::uint16_t vkRight = 39;   ///< Right arrow.
constexpr std::uint16_t vkDown = 40;    ///< Down arrow.

/// The virtual-key code of a Qt key: letters and digits by their capital's
/// character code; 0 for keys without one.
std::uint16_t VirtualKeyFromQt(int QtKey);

/// The Shift, Alt and Ctrl flags of Qt's modifiers; others are dropped.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers);

}  // namespace plumo
