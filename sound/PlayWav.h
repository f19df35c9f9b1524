#pragma once
// Plays wave files without waiting for them.

#include <QObject>

#include <string>

class TPlayWav : public QObject {
  Q_OBJECT
public:
  explicit TPlayWav(QObject* AOwner = nullptr);
  void Play(const std::string& FileName);
};
