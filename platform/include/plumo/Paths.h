#pragma once
// Program file paths. "\", ":" and, on POSIX, "/" all end a directory part,
// so both 'C:\Games\x.exe' and '/opt/plumo/plumo' split as expected.

#include <string>
#include <string_view>

namespace plumo {

// The directory part of a path, up to and including its last separator.
std::string ExtractFilePath(std::string_view FileName);

// Dir with a directory separator at its end: kept when it ends with one of
// "\" (or, on POSIX, "/"), otherwise the native separator is appended.
std::string IncludeTrailingPathDelimiter(std::string_view Dir);

// The full path of the running program, symbolic links resolved, as the
// bytes the system holds; empty when it cannot be known.
std::string ApplicationExeName();

}  // namespace plumo
