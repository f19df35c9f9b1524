// The audio output module on Linux: its file is opened (not read) when the
// application starts and loaded through that descriptor at the first sound.

#include "AudioModule.h"

#include <plumo/Paths.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace plumo {

// Where find_package(Plumo) found the module, in a program built against an
// installed Plumo: its package compiles the definition into every program
// that links this library (PlumoConfig.cmake). None in a program built with
// Plumo's own tree.
extern "C" [[gnu::weak]] const char PlumoAudioModuleFound[];

namespace {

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
// as a bare window.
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

}  // namespace

void TakeAudioModule() { std::call_once(ModuleFileTaken, TakeModuleFile); }

TAudioOutput LoadAudioModule() {
  TakeAudioModule();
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
  return CheckedAudioOutput(Path, {reinterpret_cast<TAudioPlayFile>(dlsym(Module, kAudioPlayFileSymbol)),
                                   reinterpret_cast<TAudioBeep>(dlsym(Module, kAudioBeepSymbol))});
}

}  // namespace plumo
