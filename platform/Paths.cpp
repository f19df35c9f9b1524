/*
 * Splits and completes directory paths as plain text, without touching the file system.
 */
#include <plumo/Paths.h>

namespace plumo {

namespace {

// A colon ends a directory part as well, so "C:a.txt" yields "C:".
constexpr std::string_view kSeparators = "\\:/";
constexpr std::string_view kTrailingDelimiters = "\\/";
constexpr char kPathDelimiter = '/';

}  // namespace

std::string ExtractFilePath(std::string_view FileName) {
  const std::size_t Last = FileName.find_last_of(kSeparators);
  return Last == std::string_view::npos ? std::string() : std::string(FileName.substr(0, Last + 1));
}

std::string IncludeTrailingPathDelimiter(std::string_view Dir) {
  std::string Result(Dir);
  // The empty test comes first because back() needs at least one character.
  if (Result.empty() || kTrailingDelimiters.find(Result.back()) == std::string_view::npos) Result += kPathDelimiter;
  return Result;
}

// Without a "/", rfind gives npos, and npos + 1 wraps to 0: the result is empty.
std::string DirectoryOf(std::string_view Path) { return std::string(Path.substr(0, Path.rfind('/') + 1)); }

std::string ApplicationDirectory() { return DirectoryOf(ApplicationExeName()); }

}  // namespace plumo
