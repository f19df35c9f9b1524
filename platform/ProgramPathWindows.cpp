#include <plumo/Paths.h>

#include <windows.h>

#include <vector>

namespace plumo {

// The system's record of the running file, in UTF-8 with "/" between its
// parts, as the rest of the program writes paths; the buffer grows until the
// whole path fits (long paths exceed MAX_PATH).
std::string ApplicationExeName() {
  std::vector<wchar_t> Wide(MAX_PATH);
  for (;;) {
    const DWORD Size = GetModuleFileNameW(nullptr, Wide.data(), static_cast<DWORD>(Wide.size()));
    if (Size == 0) return {};
    if (Size < Wide.size()) {
      Wide.resize(Size);
      break;
    }
    if (Wide.size() >= 32768) return {};
    Wide.resize(Wide.size() * 2);
  }
  for (wchar_t& Char : Wide)
    if (Char == L'\\') Char = L'/';
  const int Bytes = WideCharToMultiByte(CP_UTF8, 0, Wide.data(), static_cast<int>(Wide.size()), nullptr, 0, nullptr, nullptr);
  std::string Path(static_cast<std::size_t>(Bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Wide.data(), static_cast<int>(Wide.size()), Path.data(), Bytes, nullptr, nullptr);
  return Path;
}

}  // namespace plumo
