#pragma once
// A periodic timer. It ticks while enabled with an interval above 0; changing
// the interval or enabling it starts a fresh full period, and writing the
// value it already has changes nothing.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace plumo {

class TTimer : public QObject {
  Q_OBJECT
public:
  explicit TTimer(QObject* AOwner = nullptr);

  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  std::function<void(QObject* Sender)> OnTimer;

private:
  void Restart();

  QTimer FTimer;
  std::uint32_t FInterval = 1000;
  bool FEnabled = true;
};

}  // namespace plumo
