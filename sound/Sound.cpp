#include <plumo/Sound.h>

#include "AudioModule.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <string>
#include <vector>

namespace plumo {

std::function<void(const std::string& FileName)> OnPlaySound;

void WarnNoSound(const std::string& Reason) { qWarning("plumo: no sound: %s", Reason.c_str()); }

TAudioOutput CheckedAudioOutput(const std::string& Path, TAudioOutput Output) {
  std::vector<std::string> Missing;
  if (!Output.PlayFile) Missing.emplace_back(kAudioPlayFileSymbol);
  if (!Output.Beep) Missing.emplace_back(kAudioBeepSymbol);
  if (Missing.size() == 1) WarnNoSound(Path + " has no function " + Missing[0]);
  if (Missing.size() == 2) WarnNoSound(Path + " has neither function " + Missing[0] + " nor " + Missing[1]);
  return Missing.empty() ? Output : TAudioOutput{};
}

namespace {

// Every application takes it as it starts, hosts of the sound player too.
Q_COREAPP_STARTUP_FUNCTION(TakeAudioModule)

// Loaded once, on the first sound; nothing before there is an application.
const TAudioOutput* AudioOutput() {
  if (!QCoreApplication::instance()) return nullptr;
  static const TAudioOutput Output = LoadAudioModule();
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
