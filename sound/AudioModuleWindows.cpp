// The audio output module on Windows: a DLL beside the program, loaded by
// its full path at the first sound. Windows keeps a loaded DLL's file from
// being replaced, and the program's own directory is where an installed
// program's files lie, so nothing is taken before that.

#include "AudioModule.h"

#include <plumo/Paths.h>

#include <QString>

#include <windows.h>

#include <string>

namespace plumo {

void TakeAudioModule() {}

TAudioOutput LoadAudioModule() {
  const std::string Directory = ApplicationDirectory();
  if (Directory.empty()) {
    WarnNoSound("the program's own directory is unknown, so its audio output module is not loaded");
    return {};
  }
  const std::string Path = Directory + PLUMO_AUDIO_MODULE;
  const std::wstring Wide = QString::fromStdString(Path).toStdWString();
  // Its own dependencies from its directory and the system's only, never
  // from the working directory or PATH.
  HMODULE Module = LoadLibraryExW(Wide.c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!Module) {
    WarnNoSound(GetFileAttributesW(Wide.c_str()) == INVALID_FILE_ATTRIBUTES
                    ? Path + " is missing"
                    : "cannot load " + Path + " (error " + std::to_string(GetLastError()) + ")");
    return {};
  }
  // GetProcAddress answers with a generic function pointer; the void
  // pointer between says that the cast to the real type is meant.
  const auto Function = [Module](const char* Name) {
    return reinterpret_cast<void*>(GetProcAddress(Module, Name));
  };
  return CheckedAudioOutput(Path, {reinterpret_cast<TAudioPlayFile>(Function(kAudioPlayFileSymbol)),
                                   reinterpret_cast<TAudioBeep>(Function(kAudioBeepSymbol))});
}

}  // namespace plumo
