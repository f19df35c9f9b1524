// The audio output module on Windows: the system's own asynchronous wave
// call plays the file, and the system's default alert is the beep. Both
// return at once; a file that is missing or no wave plays the system's
// default sound, as the call does by itself.

#include "AudioOutput.h"

#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <type_traits>

namespace plumo {

namespace {

// The file name's bytes are UTF-8; the call takes the system's wide text.
std::wstring WideName(const char* FileName, std::size_t Size) {
  if (Size == 0) return {};
  const int Length = MultiByteToWideChar(CP_UTF8, 0, FileName, static_cast<int>(Size), nullptr, 0);
  std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, FileName, static_cast<int>(Size), Wide.data(), Length);
  return Wide;
}

}  // namespace

extern "C" __declspec(dllexport) void PlumoAudioPlayFile(const char* FileName, std::size_t Size) {
  try {
    const std::wstring Wide = WideName(FileName, Size);
    // An empty name would stop the sound that plays instead of playing one.
    if (Wide.empty() || Wide.find(L'\0') != std::wstring::npos)
      PlaySoundW(reinterpret_cast<LPCWSTR>(SND_ALIAS_SYSTEMDEFAULT), nullptr, SND_ALIAS_ID | SND_ASYNC);
    else
      PlaySoundW(Wide.c_str(), nullptr, SND_ASYNC | SND_FILENAME);
  } catch (...) {
    // The sound call reports nothing; a failure is silence.
  }
}

extern "C" __declspec(dllexport) void PlumoAudioBeep() { MessageBeep(MB_OK); }

static_assert(std::is_same_v<decltype(&PlumoAudioPlayFile), TAudioPlayFile>);
static_assert(std::is_same_v<decltype(&PlumoAudioBeep), TAudioBeep>);

}  // namespace plumo
