#include <plumo/Paths.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace plumo {

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "\\:";
constexpr std::string_view kTrailingDelimiters = "\\";
constexpr char kPathDelimiter = '\\';
#else
constexpr std::string_view kSeparators = "\\:/";
constexpr std::string_view kTrailingDelimiters = "\\/";
constexpr char kPathDelimiter = '/';
#endif

}  // namespace

std::string ExtractFilePath(std::string_view FileName) {
  const std::size_t Last = FileName.find_last_of(kSeparators);
  return Last == std::string_view::npos ? std::string() : std::string(FileName.substr(0, Last + 1));
}

std::string IncludeTrailingPathDelimiter(std::string_view Dir) {
  std::string Result(Dir);
  if (Result.empty() || kTrailingDelimiters.find(Result.back()) == std::string_view::npos) Result += kPathDelimiter;
  return Result;
}

std::string ApplicationExeName() {
  const QString Path = QCoreApplication::applicationFilePath();
  const QString Real = QFileInfo(Path).canonicalFilePath();
  return (Real.isEmpty() ? Path : Real).toStdString();
}

}  // namespace plumo
