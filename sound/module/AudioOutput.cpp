// The audio output module (see AudioOutput.h): the sound call's requests go
// to a player thread that reads, decodes and plays them through the sound
// server (SoundPlayer.h, ServerOutput.h).

#include "AudioOutput.h"

#include "ServerOutput.h"
#include "SoundPlayer.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <string>
#include <type_traits>

namespace plumo {

namespace {

// The streams go by the application's own name, so that a program that
// takes in the board shows in the mixers as itself: its display name and the
// name of its desktop entry where it has a graphical application (the module
// links only Qt's core, hence the properties), else its application name.
TStreamIdentity IdentityOf(const QCoreApplication& App) {
  const QString Display = App.property("applicationDisplayName").toString();
  return {(Display.isEmpty() ? QCoreApplication::applicationName() : Display).toStdString(),
          App.property("desktopFileName").toString().toStdString()};
}

// The player lives as a child of the application object, so that it stops
// when the application ends, while everything it uses is still there.
class TPlayerHolder : public QObject {
public:
  explicit TPlayerHolder(QCoreApplication* App) : QObject(App), Player(MakeServerOutput(IdentityOf(*App))) {}
  TSoundPlayer Player;
};

QPointer<TPlayerHolder> Holder;

// The player of the running application, made on first use; none without one.
TSoundPlayer* CurrentPlayer() {
  if (!Holder) {
    QCoreApplication* App = QCoreApplication::instance();
    if (!App) return nullptr;
    Holder = new TPlayerHolder(App);
  }
  return &Holder->Player;
}

}  // namespace

extern "C" Q_DECL_EXPORT void PlumoAudioPlayFile(const char* FileName, std::size_t Size) {
  try {
    if (TSoundPlayer* Player = CurrentPlayer()) Player->Play(std::string(FileName, Size));
  } catch (...) {
    // The sound call reports nothing; a failure is silence.
  }
}

extern "C" Q_DECL_EXPORT void PlumoAudioBeep() {
  try {
    if (TSoundPlayer* Player = CurrentPlayer()) Player->PlayAlert();
  } catch (...) {
  }
}

static_assert(std::is_same_v<decltype(&PlumoAudioPlayFile), TAudioPlayFile>);
static_assert(std::is_same_v<decltype(&PlumoAudioBeep), TAudioBeep>);

}  // namespace plumo
