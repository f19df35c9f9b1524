#pragma once
/// \file
/// A periodic timer.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace plumo {

/// A periodic timer. It ticks while enabled with an interval above 0; changing
/// the interval or enabling it starts a fresh full period, and writing the
/// value it already has changes nothing.
class TTimer : public QObject {
  Q_OBJECT
public:
  /// Enabled, with an interval of 1000 ms: it ticks from the start.
  explicit TTimer(QObject* AOwner = nullptr);

  /// The period in milliseconds; 0 stops the ticks.
  std::uint32_t Interval() const { return FInterval; }
  /// Sets Interval(): a new value starts a fresh full period.
  void SetInterval(std::uint32_t Value);
  /// Whether the timer ticks, given an interval above 0.
  bool Enabled() const { return FEnabled; }
  /// Sets Enabled(): enabling starts a fresh full period.
  void SetEnabled(bool Value);

  /// Called at each tick with the timer as Sender; an error it throws shows
  /// the error box.
  std::function<void(QObject* Sender)> OnTimer;

private:
  void Restart();

  QTimer FTimer;
  std::uint32_t FInterval = 1000;
  bool FEnabled = true;
};

}  // namespace plumo
