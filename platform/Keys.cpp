/*
 * Translates Qt key codes and modifier flags into the program's own vk codes and TShiftState bits,
 * without keeping any state.
 */
#include <plumo/Keys.h>

namespace plumo {

std::uint16_t VirtualKeyFromQt(int QtKey) {
  if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
    return static_cast<std::uint16_t>(QtKey);  // Qt uses the capital's character code too.
  switch (QtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vkTab;  // Qt reports Shift+Tab as its own key.
    case Qt::Key_Return:
    case Qt::Key_Enter: return vkReturn;
    case Qt::Key_Escape: return vkEscape;
    case Qt::Key_Space: return vkSpace;
    case Qt::Key_PageUp: return vkPrior;
    case Qt::Key_PageDown: return vkNext;
    case Qt::Key_End: return vkEnd;
    case Qt::Key_Home: return vkHome;
    case Qt::Key_Left: return vkLeft;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return vkRight;
    case Qt::Key_Down: return vkDown;
    // Zero means the key has no counterpart here, so callers must not take it for a key.
    default: return 0;
  }
}

// Flags combine by OR, so Shift with Ctrl gives 1 | 4 = 5; other Qt modifiers, such as Meta, are
// dropped.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers) {
  TShiftState State = 0;
  if (Modifiers & Qt::ShiftModifier) State |= ssShift;
  if (Modifiers & Qt::AltModifier) State |= ssAlt;
  if (Modifiers & Qt::ControlModifier) State |= ssCtrl;
  return State;
}

}  // namespace plumo
