#pragma once
/// \file
/// Program file paths. ExtractFilePath and IncludeTrailingPathDelimiter take
/// `\`, `:` and, on POSIX, `/` as ending a directory part, so both
/// `C:\Games\x.exe` and `/opt/plumo/plumo` split as expected. The running
/// program's own directory is a path of this system, where only `/` does: a
/// program may well be called `plu:mo`.

#include <string>
#include <string_view>

namespace plumo {

/// The directory part of a path, up to and including its last separator.
std::string ExtractFilePath(std::string_view FileName);

/// Dir with a directory separator at its end: kept when it ends with one of
/// `\` (or, on POSIX, `/`), otherwise the native separator is appended.
std::string IncludeTrailingPathDelimiter(std::string_view Dir);

/// The full path of the running program, symbolic links resolved: on Linux
/// the bytes the system holds, on Windows UTF-8 with "/" between the parts;
/// empty when it cannot be known.
std::string ApplicationExeName();

/// The directory part of a path of this system, where only "/" separates the
/// parts: up to and including the last "/"; empty when there is none.
std::string DirectoryOf(std::string_view Path);

/// The running program's own directory, ending with "/"; empty when it
/// cannot be known.
std::string ApplicationDirectory();

}  // namespace plumo
