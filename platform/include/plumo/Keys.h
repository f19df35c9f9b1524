#pragma once
// Virtual-key codes of the keys the game uses, and their mapping from Qt.

#include <plumo/Classes.h>

#include <Qt>

#include <cstdint>

namespace plumo {

constexpr std::uint16_t vkTab = 9;
constexpr std::uint16_t vkReturn = 13;
constexpr std::uint16_t vkEscape = 27;
constexpr std::uint16_t vkSpace = 32;
constexpr std::uint16_t vkPrior = 33;  // Page Up
constexpr std::uint16_t vkNext = 34;   // Page Down
constexpr std::uint16_t vkEnd = 35;
constexpr std::uint16_t vkHome = 36;
constexpr std::uint16_t vkLeft = 37;
constexpr std::uint16_t vkUp = 38;
constexpr std::uint16_t vkRight = 39;
constexpr std::uint16_t vkDown = 40;

// The virtual-key code of a Qt key: letters and digits by their capital's
// character code; 0 for keys without one.
std::uint16_t VirtualKeyFromQt(int QtKey);

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers);

}  // namespace plumo
