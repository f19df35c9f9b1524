#include <plumo/PlayWav.h>

#include <plumo/Sound.h>
#include <plumo/Text.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace plumo {

namespace {

constexpr std::string_view kWaveExtension = ".WAV";
// The longest file name that is played; the buffer holds it and a zero.
constexpr std::size_t kMaxFileName = 250;

// The search for the extension's "." from the end stops at a path separator.
constexpr std::string_view kDotOrSeparator = ".\\:/";

// The text from the last "." to the end, or nothing when a path separator
// follows that ".".
std::string_view ExtractFileExt(std::string_view FileName) {
  const std::size_t Dot = FileName.find_last_of(kDotOrSeparator);
  if (Dot == std::string_view::npos || FileName[Dot] != '.') return {};
  return FileName.substr(Dot);
}

}  // namespace

TPlayWav::TPlayWav(QObject* AOwner) : QObject(AOwner) {}

void TPlayWav::Play(const std::string& FileName) {
  if (UpperCaseAscii(ExtractFileExt(FileName)) != kWaveExtension) return;
  if (FileName.size() > kMaxFileName) return;
  // The sound call takes a zero-terminated name, so it ends at the first zero.
  std::array<char, kMaxFileName + 1> Buffer{};
  std::copy(FileName.begin(), FileName.end(), Buffer.begin());
  PlaySoundAsync(Buffer.data());
}

}  // namespace plumo
