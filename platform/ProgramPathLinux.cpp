#include <plumo/Paths.h>

#include <unistd.h>

#include <climits>

namespace plumo {

// The kernel's record of the running file, taken as bytes: Qt's own path is
// empty when the name is not valid text, and its directory then becomes the
// working directory.
std::string ApplicationExeName() {
  std::string Path(PATH_MAX, '\0');
  const ssize_t Size = readlink("/proc/self/exe", Path.data(), Path.size());
  if (Size <= 0 || static_cast<std::size_t>(Size) >= Path.size()) return {};
  Path.resize(static_cast<std::size_t>(Size));
  return Path;
}

}  // namespace plumo
