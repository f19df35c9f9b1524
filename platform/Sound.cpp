#include <plumo/Sound.h>

#include "AudioOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace plumo {

std::function<void(const std::string& FileName)> OnPlaySound;

namespace {

// The functions of the audio output module, or none when it did not load.
struct TAudioOutput {
  TAudioPlayFile PlayFile = nullptr;
  TAudioBeep Beep = nullptr;
};

// Loads the module from the program's own (real) directory and nowhere else,
// so that no code is taken from a search path or the environment. A module
// that is missing or incomplete means silence, with one warning.
TAudioOutput LoadAudioOutput() {
  const QString Path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(PLUMO_AUDIO_MODULE));
  if (!QFileInfo::exists(Path)) {
    qWarning("No sound: %s is missing", qUtf8Printable(QDir::toNativeSeparators(Path)));
    return {};
  }
  QLibrary Module(Path);
  TAudioOutput Output;
  if (Module.load()) {
    Output.PlayFile = reinterpret_cast<TAudioPlayFile>(Module.resolve(kAudioPlayFileSymbol));
    Output.Beep = reinterpret_cast<TAudioBeep>(Module.resolve(kAudioBeepSymbol));
  }
  if (!Output.PlayFile || !Output.Beep) {
    qWarning("No sound: %s", qUtf8Printable(Module.errorString()));
    return {};
  }
  // The module is never unloaded: its sounds live as long as the application.
  return Output;
}

// Loaded once, on the first sound; nothing before there is an application.
const TAudioOutput* AudioOutput() {
  if (!QCoreApplication::instance()) return nullptr;
  static const TAudioOutput Output = LoadAudioOutput();
  return &Output;
}

}  // namespace

void PlaySoundAsync(const std::string& FileName) {
  try {
    if (OnPlaySound) {
      OnPlaySound(FileName);
      return;
    }
    if (const TAudioOutput* Output = AudioOutput(); Output && Output->PlayFile)
      Output->PlayFile(FileName.data(), FileName.size());
  } catch (...) {
    // The sound call reports nothing; a failure is silence.
  }
}

void Beep() {
  try {
    if (const TAudioOutput* Output = AudioOutput(); Output && Output->Beep) Output->Beep();
  } catch (...) {
  }
}

}  // namespace plumo
