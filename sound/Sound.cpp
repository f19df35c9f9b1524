#include <plumo/Sound.h>

#include <plumo/Paths.h>

#include "AudioOutput.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

namespace plumo {

std::function<void(const std::string& FileName)> OnPlaySound;

#ifdef PLUMO_AUDIO_MODULE
// Where find_package(Plumo) found the module, in a program built against an
// installed Plumo: its package compiles the definition into every program
// that links this library (PlumoConfig.cmake). None in a program built with
// Plumo's own tree.
extern "C" [[gnu::weak]] const char PlumoAudioModuleFound[];
#endif

namespace {

// The functions of the audio output module, or none when it did not load.
struct TAudioOutput {
  TAudioPlayFile PlayFile = nullptr;
  TAudioBeep Beep = nullptr;
};

void WarnNoSound(const std::string& Reason) { qWarning("plumo: no sound: %s", Reason.c_str()); }

#ifdef PLUMO_AUDIO_MODULE

// The module's file, as taken when the application starts.
struct TModuleFile {
  int Descriptor = -1;
  std::string Path;     // where it was found, for messages
  std::string Problem;  // why there is none
};

TModuleFile ModuleFile;
std::once_flag ModuleFileTaken;

// Opens the module's file in the program's own directory, or else where
// find_package(Plumo) found it when the program was built, or, for a program
// built with Plumo's own tree, in the one directory where the project installs
// it; nowhere else: no search path, no environment, never the working
// directory. Only opened, not read: the sound server's client and its many
// libraries come with loading, at the first sound, so start-up stays as quick
// as a bare window. What is loaded then is this very file, whatever became of
// its directory meanwhile.
void TakeModuleFile() {
  const std::string Directory = ApplicationDirectory();
  if (Directory.empty()) {
    ModuleFile.Problem = "the program's own directory is unknown, so its audio output module is not loaded";
    return;
  }
  const std::string Beside = Directory + PLUMO_AUDIO_MODULE;
  const std::string Installed =
      PlumoAudioModuleFound ? std::string(PlumoAudioModuleFound) : PLUMO_AUDIO_INSTALL_DIR "/" PLUMO_AUDIO_MODULE;
  for (const std::string& Candidate : {Beside, Installed}) {
    const int File = open(Candidate.c_str(), O_PATH | O_CLOEXEC);
    if (File < 0) continue;
    struct stat Info {};
    if (fstat(File, &Info) != 0 || !S_ISREG(Info.st_mode)) {
      close(File);
      ModuleFile.Problem = Candidate + " is no regular file";
      return;
    }
    ModuleFile.Descriptor = File;
    ModuleFile.Path = Candidate;
    return;
  }
  ModuleFile.Problem = Beside + " is missing" + (Installed == Beside ? "" : ", and so is " + Installed);
}

void TakeModuleFileOnce() { std::call_once(ModuleFileTaken, TakeModuleFile); }

// Every application takes it as it starts, hosts of the sound player too.
Q_COREAPP_STARTUP_FUNCTION(TakeModuleFileOnce)

// Loads the file taken at the start. A module that is missing or incomplete
// means silence, with one warning.
TAudioOutput LoadAudioOutput() {
  TakeModuleFileOnce();
  if (ModuleFile.Descriptor < 0) {
    WarnNoSound(ModuleFile.Problem);
    return {};
  }
  const std::string& Path = ModuleFile.Path;
  // Through the descriptor: the file, not whatever now has its name. The
  // module is never unloaded: its sounds live as long as the application.
  // Neither is the descriptor closed, so that its number, which the loader
  // knows the module by, never names another file.
  const std::string Taken = "/proc/self/fd/" + std::to_string(ModuleFile.Descriptor);
  void* const Module = dlopen(Taken.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Module) {
    WarnNoSound("cannot load " + Path + ": " + dlerror());
    close(ModuleFile.Descriptor);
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
