// Removes what the last install from a build tree put in place: the regular
// files and symbolic links that CMake's install manifest names below the
// prefix that the install noted. Each is reached from the prefix one directory
// at a time without following a link, so nothing outside the prefix, nor
// anything behind a link that replaced one of its directories, is removed.
// No directory is removed. What cannot be checked or removed is named on
// stderr and left; the status is 1 when anything was left.
//
//   plumo_uninstall RECORD
//     RECORD (written by the install, beside the manifest): the install's
//     component ("" for all), DESTDIR and the absolute prefix ("" for "/"),
//     one a line.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class Fd {
 public:
  explicit Fd(int Descriptor) : Descriptor_(Descriptor) {}
  Fd(const Fd&) = delete;
  Fd& operator=(Fd&& Other) noexcept {
    std::swap(Descriptor_, Other.Descriptor_);
    return *this;
  }
  ~Fd() {
    if (Descriptor_ >= 0) ::close(Descriptor_);
  }
  int get() const { return Descriptor_; }

 private:
  int Descriptor_;
};

// The components of a path; empty ones and "." left out.
std::vector<std::string> ComponentsOf(const std::string& Path) {
  std::vector<std::string> Parts;
  for (std::size_t At = 0; At <= Path.size();) {
    const std::size_t End = std::min(Path.find('/', At), Path.size());
    if (End > At && Path.compare(At, End - At, ".") != 0) Parts.push_back(Path.substr(At, End - At));
    At = End + 1;
  }
  return Parts;
}

// Removes the file at Parts below the directory Top; returns why it is left,
// or "" when it is gone (or already was).
std::string Remove(const std::string& Top, const std::vector<std::string>& Parts) {
  const auto Failed = [](const std::string& What) {
    if (errno == ENOENT) return std::string();
    if (errno == ENOTDIR || errno == ELOOP) return What + " is no longer a directory";
    return (What.empty() ? "" : What + ": ") + std::strerror(errno);
  };
  Fd Directory(::open(Top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (Directory.get() < 0) return Failed("the prefix");
  std::string Path;
  for (std::size_t Step = 0; Step + 1 < Parts.size(); ++Step) {
    Path += (Step == 0 ? "" : "/") + Parts[Step];
    Fd Next(::openat(Directory.get(), Parts[Step].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (Next.get() < 0) return Failed(Path);
    Directory = std::move(Next);
  }
  const char* Name = Parts.back().c_str();
  struct stat Info {};
  if (::fstatat(Directory.get(), Name, &Info, AT_SYMLINK_NOFOLLOW) != 0) return Failed("");
  if (!S_ISREG(Info.st_mode) && !S_ISLNK(Info.st_mode)) return "neither a file nor a symbolic link";
  if (::unlinkat(Directory.get(), Name, 0) != 0) return Failed("");
  return {};
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::cerr << "usage: plumo_uninstall RECORD\n";
    return 2;
  }
  const std::string Record = Argv[1];
  std::ifstream RecordFile(Record);
  const std::string Text{std::istreambuf_iterator<char>(RecordFile), {}};
  const std::size_t First = Text.find('\n'), Second = Text.find('\n', First + 1);
  const std::string Component = Text.substr(0, First);
  const std::string DestDir = Second == std::string::npos ? "" : Text.substr(First + 1, Second - First - 1);
  // The rest, so that a prefix cut at a line break matches nothing.
  const std::string Prefix = Second == std::string::npos ? "" : Text.substr(Second + 1);
  const std::string Manifest = Record.substr(0, Record.rfind('/') + 1) +
                               (Component.empty() ? "install_manifest.txt" : "install_manifest_" + Component + ".txt");
  std::ifstream ManifestFile(Manifest);
  const auto Absolute = [](const std::string& Path) { return Path.empty() || Path.front() == '/'; };
  if (Second == std::string::npos || !ManifestFile || !Absolute(DestDir) || !Absolute(Prefix)) {
    std::cerr << "plumo_uninstall: nothing removed: no install to undo in " << Record << " and " << Manifest << "\n";
    return 1;
  }
  // Where the files are: the prefix below DESTDIR, as the install spells it.
  const std::string Top = DestDir + (Prefix.empty() ? "/" : Prefix);
  const std::vector<std::string> PrefixParts = ComponentsOf(Prefix);
  int Gone = 0, Left = 0;
  for (std::string Entry; std::getline(ManifestFile, Entry);) {
    if (Entry.empty()) continue;
    std::vector<std::string> Parts = ComponentsOf(Entry);
    std::string Reason;
    if (Entry.front() != '/' || Parts.size() <= PrefixParts.size() ||
        !std::equal(PrefixParts.begin(), PrefixParts.end(), Parts.begin()) ||
        std::find(Parts.begin() + PrefixParts.size(), Parts.end(), "..") != Parts.end()) {
      Reason = "not below the prefix " + (Prefix.empty() ? "/" : Prefix);
    } else {
      Parts.erase(Parts.begin(), Parts.begin() + PrefixParts.size());
      Reason = Remove(Top, Parts);
    }
    if (Reason.empty()) {
      ++Gone;
    } else {
      ++Left;
      std::cerr << "plumo_uninstall: left " << DestDir << Entry << ": " << Reason << "\n";
    }
  }
  std::cout << "plumo_uninstall: " << Gone << " installed files gone from " << Top << ", " << Left << " left\n";
  return Left == 0 ? 0 : 1;
}
