#include <plumo/Sound.h>

#include <plumo/Paths.h>

#include "AudioOutput.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace plumo {

std::function<void(const std::string& FileName)> OnPlaySound;

namespace {

// The functions of the audio output module, or none when it did not load.
struct TAudioOutput {
  TAudioPlayFile PlayFile = nullptr;
  TAudioBeep Beep = nullptr;
};

void WarnNoSound(const std::string& Reason) { qWarning("plumo: no sound: %s", Reason.c_str()); }

#ifdef PLUMO_AUDIO_MODULE

// The program's own directory with its "/", from the system's record of the
// running file; empty when that is unknown.
std::string ProgramDirectory() {
  const std::string Program = ApplicationExeName();
  return Program.substr(0, Program.rfind('/') + 1);
}

// Loads the module from the program's own directory, or else from the one
// directory where the project installs it, and from nowhere else: no search
// path, no environment, never the working directory. A module that is
// missing or incomplete means silence, with one warning.
TAudioOutput LoadAudioOutput() {
  const std::string Directory = ProgramDirectory();
  if (Directory.empty()) {
    WarnNoSound("the program's own directory is unknown, so its audio output module is not loaded");
    return {};
  }
  const std::string Beside = Directory + PLUMO_AUDIO_MODULE;
  const std::string Installed = PLUMO_AUDIO_INSTALL_DIR "/" PLUMO_AUDIO_MODULE;
  std::string Path;
  for (const std::string& Candidate : {Beside, Installed})
    if (Path.empty() && access(Candidate.c_str(), F_OK) == 0) Path = Candidate;
  if (Path.empty()) {
    WarnNoSound(Beside + " is missing" + (Installed == Beside ? "" : ", and so is " + Installed));
    return {};
  }
  // The module is never unloaded: its sounds live as long as the application.
  void* const Module = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Module) {
    WarnNoSound(std::string("cannot load ") + Path + ": " + dlerror());
    return {};
  }
  const TAudioOutput Output{reinterpret_cast<TAudioPlayFile>(dlsym(Module, kAudioPlayFileSymbol)),
                            reinterpret_cast<TAudioBeep>(dlsym(Module, kAudioBeepSymbol))};
  std::vector<std::string> Missing;
  if (!Output.PlayFile) Missing.emplace_back(kAudioPlayFileSymbol);
  if (!Output.Beep) Missing.emplace_back(kAudioBeepSymbol);
  if (Missing.size() == 1) WarnNoSound(Path + " has no function " + Missing[0]);
  if (Missing.size() == 2) WarnNoSound(Path + " has neither function " + Missing[0] + " nor " + Missing[1]);
  return Missing.empty() ? Output : TAudioOutput{};
}

#else

TAudioOutput LoadAudioOutput() {
  WarnNoSound("built without sound output");
  return {};
}

#endif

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
