#pragma once
/// \file
/// Plays wave files without waiting for them.

#include <QObject>

#include <string>

namespace plumo {

/// Plays wave files without waiting for them, through the sound call
/// (see PlaySoundAsync()).
class TPlayWav : public QObject {
  Q_OBJECT
public:
  /// A player, a child of AOwner when given.
  explicit TPlayWav(QObject* AOwner = nullptr);
  /// Starts playing the file and returns at once. Only a name that ends in
  /// ".wav", in any case, and has at most 250 bytes is played; it ends at its
  /// first zero byte. Other names are ignored without a report.
  void Play(const std::string& FileName);
};

}  // namespace plumo
