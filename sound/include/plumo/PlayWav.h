#pragma once
// Plays wave files without waiting for them.

#include <QObject>

#include <string>

namespace plumo {

class TPlayWav : public QObject {
  Q_OBJECT
public:
  explicit TPlayWav(QObject* AOwner = nullptr);
  void Play(const std::string& FileName);
};

}  // namespace plumo
