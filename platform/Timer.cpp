/*
 * Wraps a QTimer whose state Restart derives anew from FEnabled and FInterval after each change.
 */
#include <plumo/Timer.h>

#include <plumo/Application.h>

#include <algorithm>
#include <limits>

namespace plumo {

TTimer::TTimer(QObject* AOwner) : QObject(AOwner) {
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    Application.Guarded([this] {
      if (OnTimer) OnTimer(this);
    });
  });
  Restart();
}

void TTimer::SetInterval(std::uint32_t Value) {
  // Setting the same interval again must not restart a countdown already under way.
  if (Value == FInterval) return;
  FInterval = Value;
  Restart();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Restart();
}

void TTimer::Restart() {
  FTimer.stop();
  if (!FEnabled || FInterval == 0) return;
  // QTimer takes an int here, so an interval of 3000000000 is cut to 2147483647 rather than
  // turning negative.
  const auto Limit = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  FTimer.start(static_cast<int>(std::min(FInterval, Limit)));
}

}  // namespace plumo
