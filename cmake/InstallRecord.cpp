// The install record of a build tree: what its installs put in place, so that
// the uninstall target removes exactly that and nothing else.
//
//   plumo_install_record begin RECORD PREFIX [DESTINATION...]
//     As an install into PREFIX (as CMake spells it; DESTDIR is read from the
//     environment) starts: makes the prefix where it is missing and starts a
//     section of the record with the prefix as the kernel resolves it, the
//     directories made for it, and along each DESTINATION (a directory below
//     the prefix that an install rule names) those that are there already
//     and the first that is not.
//   plumo_install_record files RECORD PREFIX MANIFEST
//     After each step of the install: adds the files in MANIFEST (a part of
//     the install manifest, joined with ";") where they really are, and the
//     directories on their way and in those the install made, each noted as
//     made by the install or there before.
//   plumo_install_record uninstall RECORD
//     Removes every file in the record, then the directories the installs
//     made, when empty. Each path is opened from "/" one directory at a time
//     without following a symbolic link, and every prefix and recorded
//     directory on the way must still be the one recorded (device and
//     inode); otherwise nothing at all is removed.
//
// One entry a line, "<kind> <identity> <length in bytes> <path>", so that a
// path may hold any byte but NUL; the identity is "<device>:<inode>" for a
// directory and "-" for a file. Each install starts a section with a "prefix"
// entry; "made" and "existing" directories and "file"s follow, and "absent"
// names a directory that was missing as the install started, so that what
// appears at or below it is the install's. Every path is absolute and
// resolved. The last line, "end <length>", gives the length of all before it,
// so that a record cut short is known; the record is rewritten whole, through
// a new file renamed over it, after each step of the install.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;
// Lengths and byte counts up to a gigabyte: more digits are damage.
constexpr std::size_t kMaxLengthDigits = 9;
// An opened directory that is not the one recorded.
constexpr int kReplaced = -1;

struct Identity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const Identity&) const = default;
};

struct Entry {
  std::string Kind;
  std::optional<Identity> Id;  // none for a file
  std::string Path;
};

using Entries = std::vector<Entry>;

bool IsDirectoryKind(std::string_view Kind) { return Kind == "made" || Kind == "existing"; }

class Fd {
 public:
  explicit Fd(int Descriptor = -1) : Descriptor_(Descriptor) {}
  Fd(Fd&& Other) noexcept : Descriptor_(std::exchange(Other.Descriptor_, -1)) {}
  Fd& operator=(Fd&& Other) noexcept {
    std::swap(Descriptor_, Other.Descriptor_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (Descriptor_ >= 0) ::close(Descriptor_);
  }
  int get() const { return Descriptor_; }

 private:
  int Descriptor_;
};

// --- Paths ---------------------------------------------------------------------

// Absolute, and in its plainest spelling: no empty, "." or ".." component,
// no "/" at the end but in "/" itself.
bool IsPlain(std::string_view Path) {
  if (Path.empty() || Path.front() != '/') return false;
  if (Path == "/") return true;
  if (Path.back() == '/') return false;
  for (std::size_t At = 1; At <= Path.size();) {
    const std::size_t End = std::min(Path.find('/', At), Path.size());
    const std::string_view Part = Path.substr(At, End - At);
    if (Part.empty() || Part == "." || Part == "..") return false;
    At = End + 1;
  }
  return true;
}

std::string Join(const std::string& Directory, std::string_view Name) {
  return (Directory == "/" ? Directory : Directory + "/") + std::string(Name);
}

// Of a plain path other than "/".
std::string ParentOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}
std::string NameOf(const std::string& Path) { return Path.substr(Path.rfind('/') + 1); }

// Whether Path lies strictly below Directory (both plain).
bool IsBelow(const std::string& Path, const std::string& Directory) {
  if (Directory == "/") return Path != "/";
  return Path.size() > Directory.size() && Path.compare(0, Directory.size(), Directory) == 0 &&
         Path[Directory.size()] == '/';
}
bool IsAtOrBelow(const std::string& Path, const std::string& Directory) {
  return Path == Directory || IsBelow(Path, Directory);
}

// The directories from below Top down to Path itself; none unless Path lies
// at or below Top.
std::vector<std::string> StepsBelow(const std::string& Top, const std::string& Path) {
  std::vector<std::string> Steps;
  if (!IsBelow(Path, Top)) return Steps;
  for (std::string Step = Path; Step != Top; Step = ParentOf(Step)) Steps.push_back(Step);
  std::reverse(Steps.begin(), Steps.end());
  return Steps;
}

// The components of a path, empty ones and "." left out.
std::vector<std::string> ComponentsOf(std::string_view Path) {
  std::vector<std::string> Parts;
  for (std::size_t At = 0; At <= Path.size();) {
    const std::size_t End = std::min(Path.find('/', At), Path.size());
    const std::string_view Part = Path.substr(At, End - At);
    if (!Part.empty() && Part != ".") Parts.emplace_back(Part);
    At = End + 1;
  }
  return Parts;
}

std::optional<std::string> RealPath(const std::string& Path) {
  char* Resolved = ::realpath(Path.c_str(), nullptr);
  if (!Resolved) return std::nullopt;
  std::string Result(Resolved);
  std::free(Resolved);
  return Result;
}

// The identity of a directory that is no symbolic link, or none.
std::optional<Identity> DirectoryIdentity(const std::string& Path) {
  struct stat Info {};
  if (::lstat(Path.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode)) return std::nullopt;
  return Identity{Info.st_dev, Info.st_ino};
}

std::string Describe(const Identity& Id) { return std::to_string(Id.Device) + ":" + std::to_string(Id.Inode); }

// --- The record's text --------------------------------------------------------

std::optional<std::uint64_t> NumberFrom(std::string_view Digits, std::size_t MaxDigits) {
  if (Digits.empty() || Digits.size() > MaxDigits) return std::nullopt;
  std::uint64_t Value = 0;
  for (const char Digit : Digits) {
    if (Digit < '0' || Digit > '9') return std::nullopt;
    Value = Value * 10 + static_cast<std::uint64_t>(Digit - '0');
  }
  return Value;
}

std::optional<Identity> IdentityFrom(std::string_view Text) {
  constexpr std::size_t kMaxDigits = 19;  // below 2^64
  const std::size_t Colon = Text.find(':');
  if (Colon == std::string_view::npos) return std::nullopt;
  const auto Device = NumberFrom(Text.substr(0, Colon), kMaxDigits);
  const auto Inode = NumberFrom(Text.substr(Colon + 1), kMaxDigits);
  if (!Device || !Inode) return std::nullopt;
  return Identity{static_cast<dev_t>(*Device), static_cast<ino_t>(*Inode)};
}

// The text from At up to the next Stop, with At moved past it.
std::optional<std::string_view> Field(std::string_view Text, std::size_t& At, char Stop) {
  const std::size_t End = Text.find(Stop, At);
  if (End == std::string_view::npos) return std::nullopt;
  const std::string_view Value = Text.substr(At, End - At);
  At = End + 1;
  return Value;
}

// The entries of a record's text; none, with what is wrong in Problem, if it
// is no complete record.
std::optional<Entries> ParseRecord(std::string_view Text, std::string& Problem) {
  static const std::set<std::string_view> kKinds = {"prefix", "made", "existing", "absent", "file"};
  Entries Result;
  std::size_t At = 0;
  const auto Damaged = [&](std::size_t Where) {
    Problem = "it is damaged at byte " + std::to_string(Where);
    return std::nullopt;
  };
  for (;;) {
    const std::size_t Start = At;
    if (At == Text.size()) {
      Problem = "it ends before its last line: it was cut short";
      return std::nullopt;
    }
    const auto Kind = Field(Text, At, ' ');
    if (Kind == "end") {
      const auto Length = Field(Text, At, '\n');
      if (!Length) {
        Problem = "its last line is cut short";
        return std::nullopt;
      }
      const auto Value = NumberFrom(*Length, kMaxLengthDigits);
      if (!Value || *Value != Start) return Damaged(Start);
      if (At != Text.size()) {
        Problem = "it goes on after its last line, at byte " + std::to_string(At);
        return std::nullopt;
      }
      return Result;
    }
    const auto IdText = Kind ? Field(Text, At, ' ') : std::nullopt;
    const auto LengthText = IdText ? Field(Text, At, ' ') : std::nullopt;
    const auto Length = LengthText ? NumberFrom(*LengthText, kMaxLengthDigits) : std::nullopt;
    if (!Length || *Length >= Text.size() - At || Text[At + *Length] != '\n') {
      // Running off the end is what a cut leaves; anything else is damage.
      if (Text.find('\n', Start) == std::string_view::npos || (Length && *Length >= Text.size() - At)) {
        Problem = "the entry at byte " + std::to_string(Start) + " runs past its end: it was cut short or damaged";
        return std::nullopt;
      }
      return Damaged(Start);
    }
    Entry Next{std::string(*Kind), std::nullopt, std::string(Text.substr(At, *Length))};
    At += *Length + 1;
    // The first entry starts a section.
    if (!kKinds.count(Next.Kind) || (Result.empty() && Next.Kind != "prefix")) return Damaged(Start);
    if (Next.Kind == "file") {
      if (*IdText != "-") return Damaged(Start);
    } else if (!(Next.Id = IdentityFrom(*IdText))) {
      return Damaged(Start);
    }
    if (!IsPlain(Next.Path)) {
      Problem = "the path at byte " + std::to_string(Start) + " is not absolute and plain";
      return std::nullopt;
    }
    Result.push_back(std::move(Next));
  }
}

std::string FormatRecord(const Entries& Record) {
  std::string Text;
  for (const Entry& Item : Record)
    Text += Item.Kind + ' ' + (Item.Id ? Describe(*Item.Id) : "-") + ' ' + std::to_string(Item.Path.size()) + ' ' +
            Item.Path + '\n';
  Text += "end " + std::to_string(Text.size()) + '\n';
  return Text;
}

enum class Loaded { Missing, Damaged, Read };

// Reads the record; a damaged one is reported.
Loaded LoadRecord(const std::string& Name, Entries& Record) {
  std::error_code Error;
  if (!std::filesystem::exists(Name, Error) && !Error) return Loaded::Missing;
  std::ifstream In(Name, std::ios::binary);
  if (!In) {
    std::cerr << "Cannot read the install record " << Name << '\n';
    return Loaded::Damaged;
  }
  const std::string Text{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  std::string Problem;
  std::optional<Entries> Parsed = ParseRecord(Text, Problem);
  if (!Parsed) {
    std::cerr << "The install record " << Name << " cannot be used: " << Problem << '\n';
    return Loaded::Damaged;
  }
  Record = std::move(*Parsed);
  return Loaded::Read;
}

// Replaces the record at once: a new file renamed over it.
bool SaveRecord(const std::string& Name, const Entries& Record) {
  const std::string Written = Name + ".new";
  {
    std::ofstream Out(Written, std::ios::binary | std::ios::trunc);
    Out << FormatRecord(Record);
    Out.close();
    if (!Out) {
      std::cerr << "Cannot write " << Written << '\n';
      return false;
    }
  }
  std::error_code Error;
  std::filesystem::rename(Written, Name, Error);
  if (Error) std::cerr << "Cannot replace " << Name << ": " << Error.message() << '\n';
  return !Error;
}

// --- Walking without following links ----------------------------------------

// Directories opened from "/" one component at a time, never through a
// symbolic link, each checked against its recorded identity and kept open,
// so that what was checked is what is then used.
class Walk {
 public:
  explicit Walk(const std::map<std::string, Identity>& Recorded) : Recorded_(Recorded) {}

  // 0, with the directory's descriptor; or, with Stopped naming it or the
  // directory on its way where the walk ended: ENOENT when it is gone, ELOOP
  // or ENOTDIR when it is a symbolic link or no directory, kReplaced when it
  // is not the directory recorded, or another errno.
  int Open(const std::string& Path, int& Descriptor) {
    if (const auto Found = Opened_.find(Path); Found != Opened_.end()) {
      Descriptor = Found->second.get();
      return 0;
    }
    int Parent = -1;
    if (Path != "/") {
      if (const int Error = Open(ParentOf(Path), Parent)) return Error;
    }
    Fd Directory(Path == "/" ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                             : ::openat(Parent, NameOf(Path).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (Directory.get() < 0) {
      const int Error = errno;
      Stopped = Path;
      return Error;
    }
    if (const auto Expected = Recorded_.find(Path); Expected != Recorded_.end()) {
      struct stat Info {};
      const bool Same = ::fstat(Directory.get(), &Info) == 0 && Identity{Info.st_dev, Info.st_ino} == Expected->second;
      if (!Same) {
        Stopped = Path;
        return kReplaced;
      }
    }
    Descriptor = Directory.get();
    Opened_.emplace(Path, std::move(Directory));
    return 0;
  }

  std::string Stopped;

 private:
  const std::map<std::string, Identity>& Recorded_;
  std::map<std::string, Fd> Opened_;
};

// Why Open stopped where it did.
std::string WhyStopped(int Error, const Walk& Walker) {
  const std::string Where = "\"" + Walker.Stopped + "\" ";
  if (Error == kReplaced) return Where + "is not the directory that the install recorded there: it was replaced";
  if (Error == ELOOP || Error == ENOTDIR)
    return Where + "is now a symbolic link or no directory, which is not followed";
  if (Error == ENOENT) return Where + "is gone";
  return Where + "cannot be opened: " + std::strerror(Error);
}

// --- Recording -------------------------------------------------------------

// The record as an install adds to it.
class Recorder {
 public:
  explicit Recorder(Entries Record) : Record_(std::move(Record)) {
    for (std::size_t I = 0; I < Record_.size(); ++I) Index(I);
  }

  const Entries& Record() const { return Record_; }

  // Drops the sections of earlier installs whose prefix is gone or is no
  // longer the directory they wrote into: what they put in place is not
  // there any more.
  void ForgetReplacedPrefixes() {
    std::map<std::string, Identity> Prefixes;
    for (const Entry& Item : Record_)
      if (Item.Kind == "prefix") Prefixes[Item.Path] = *Item.Id;
    std::set<std::string> Forgotten;
    for (const auto& [Path, Id] : Prefixes) {
      const std::map<std::string, Identity> Expected{{Path, Id}};
      Walk Walker(Expected);
      int Descriptor = -1;
      if (const int Error = Walker.Open(Path, Descriptor)) {
        std::cout << "Forgetting the earlier install into " << Path << ": " << WhyStopped(Error, Walker) << '\n';
        Forgotten.insert(Path);
      }
    }
    if (Forgotten.empty()) return;
    Entries Kept;
    bool Keep = true;
    for (Entry& Item : Record_) {
      if (Item.Kind == "prefix") Keep = !Forgotten.count(Item.Path);
      if (Keep) Kept.push_back(std::move(Item));
    }
    *this = Recorder(std::move(Kept));
  }

  // Starts this install's section.
  void Begin(const std::string& Prefix, const Identity& Id) {
    Record_.push_back({"prefix", Id, Prefix});
    SectionStart_ = Record_.size() - 1;
  }

  // Takes the last section as this install's.
  bool Continue() {
    for (std::size_t I = Record_.size(); I-- > 0;) {
      if (Record_[I].Kind == "prefix") {
        SectionStart_ = I;
        return true;
      }
    }
    return false;
  }

  const std::string& Prefix() const { return Record_[SectionStart_].Path; }

  // Notes a directory; one recorded before keeps its kind unless it is no
  // longer the same directory.
  void NoteDirectory(const std::string& Path, const std::string& Kind, const Identity& Id) {
    if (const auto Found = Directories_.find(Path); Found != Directories_.end()) {
      Entry& Known = Record_[Found->second];
      if (*Known.Id != Id) Known = {Kind, Id, Path};
      return;
    }
    Record_.push_back({Kind, Id, Path});
    Index(Record_.size() - 1);
  }

  void NoteAbsent(const std::string& Path) {
    for (std::size_t I = SectionStart_; I < Record_.size(); ++I)
      if (Record_[I].Kind == "absent" && Record_[I].Path == Path) return;
    Record_.push_back({"absent", Identity{}, Path});
  }

  void NoteFile(const std::string& Path) {
    if (Files_.insert(Path).second) Record_.push_back({"file", std::nullopt, Path});
  }

  bool IsRecordedDirectory(const std::string& Path) const { return Directories_.count(Path) > 0; }

  // The directories below which whatever this install finds was made by it:
  // those absent as it started, and those it made (the prefix among them).
  std::vector<std::string> MadeHere() const {
    std::vector<std::string> Roots;
    for (std::size_t I = SectionStart_; I < Record_.size(); ++I) {
      const Entry& Item = Record_[I];
      if ((Item.Kind == "absent" || Item.Kind == "made") && IsAtOrBelow(Item.Path, Prefix()))
        Roots.push_back(Item.Path);
    }
    return Roots;
  }

  // Notes every directory from below the prefix down to Path (a resolved
  // directory below it): made by this install when at or below one absent
  // as it started, or below one it made; there before otherwise.
  bool NoteWay(const std::string& Path) {
    for (const std::string& Step : StepsBelow(Prefix(), Path)) {
      const std::optional<Identity> Id = DirectoryIdentity(Step);
      if (!Id) {
        std::cerr << "Cannot note " << Step << ": it is no directory, or it is gone\n";
        return false;
      }
      if (IsRecordedDirectory(Step) && Record_[Directories_.at(Step)].Id == Id) continue;
      bool Made = false;
      for (std::size_t I = SectionStart_; I < Record_.size() && !Made; ++I) {
        const Entry& Item = Record_[I];
        Made = (Item.Kind == "absent" && IsAtOrBelow(Step, Item.Path)) ||
               (Item.Kind == "made" && IsBelow(Step, Item.Path));
      }
      NoteDirectory(Step, Made ? "made" : "existing", *Id);
    }
    return true;
  }

 private:
  void Index(std::size_t I) {
    if (IsDirectoryKind(Record_[I].Kind)) Directories_.emplace(Record_[I].Path, I);
    if (Record_[I].Kind == "file") Files_.insert(Record_[I].Path);
  }

  Entries Record_;
  std::size_t SectionStart_ = 0;
  std::map<std::string, std::size_t> Directories_;
  std::set<std::string> Files_;
};

std::string CurrentDirectory() {
  std::error_code Error;
  const std::string Path = std::filesystem::current_path(Error).string();
  return Error ? "/" : Path;
}

// DESTDIR, as CMake's install puts it in front of every path.
std::string DestDir() {
  const char* Value = std::getenv("DESTDIR");
  return Value ? Value : "";
}

// Walks to the prefix as the kernel would, making each directory that is
// missing as CMake's install would; the resolved prefix, with the
// directories made on the way to it, or none after a message.
std::optional<std::string> MakePrefix(const std::string& Spelled, std::vector<std::string>& Made) {
  std::string Current = Spelled.front() == '/' ? "/" : CurrentDirectory();
  for (const std::string& Part : ComponentsOf(Spelled)) {
    if (Part == "..") {
      if (Current != "/") Current = ParentOf(Current);
      continue;
    }
    const std::string Next = Join(Current, Part);
    struct stat Info {};
    if (::lstat(Next.c_str(), &Info) != 0) {
      if (errno != ENOENT || (::mkdir(Next.c_str(), 0777) != 0 && errno != EEXIST)) {
        std::cerr << "Cannot make the install prefix " << Spelled << ": " << Next << ": " << std::strerror(errno)
                  << '\n';
        return std::nullopt;
      }
      Made.push_back(Next);
      Current = Next;
    } else if (S_ISLNK(Info.st_mode)) {
      const std::optional<std::string> Target = RealPath(Next);
      if (!Target) {
        std::cerr << "Cannot install into " << Spelled << ": the link " << Next << " leads nowhere\n";
        return std::nullopt;
      }
      Current = *Target;
    } else {
      Current = Next;
    }
    if (!DirectoryIdentity(Current)) {
      std::cerr << "Cannot install into " << Spelled << ": " << Current << " is no directory\n";
      return std::nullopt;
    }
  }
  return Current;
}

// Reads the record that the install adds to; a missing one is empty.
std::optional<Recorder> OpenRecord(const std::string& Name, bool MustExist) {
  Entries Record;
  switch (LoadRecord(Name, Record)) {
    case Loaded::Damaged:
      std::cerr << "It still names what earlier installs put in place, so it is not written over; to install "
                   "anyway, move it away (what it names then stays where it is)\n";
      return std::nullopt;
    case Loaded::Missing:
      if (MustExist) {
        std::cerr << "The install record " << Name << " is missing: the start of the install was not noted\n";
        return std::nullopt;
      }
      break;
    case Loaded::Read:
      break;
  }
  return Recorder(std::move(Record));
}

int Begin(const std::string& RecordName, const std::string& ManifestPrefix,
          const std::vector<std::string>& Destinations) {
  std::optional<Recorder> Notes = OpenRecord(RecordName, false);
  if (!Notes) return kFailure;
  Notes->ForgetReplacedPrefixes();

  std::string Spelled = DestDir() + ManifestPrefix;
  if (Spelled.empty()) Spelled = "/";
  std::vector<std::string> Made;
  const std::optional<std::string> Prefix = MakePrefix(Spelled, Made);
  if (!Prefix) return kFailure;
  Notes->Begin(*Prefix, *DirectoryIdentity(*Prefix));
  // A ".." after a directory made on the way can leave it aside.
  for (const std::string& Directory : Made)
    if (IsAtOrBelow(*Prefix, Directory)) Notes->NoteDirectory(Directory, "made", *DirectoryIdentity(Directory));

  for (const std::string& Destination : Destinations) {
    std::string Current = *Prefix;
    for (const std::string& Part : ComponentsOf(Destination)) {
      if (Part == "..") break;
      const std::string Next = Join(Current, Part);
      struct stat Info {};
      if (::lstat(Next.c_str(), &Info) != 0) {
        if (errno == ENOENT) Notes->NoteAbsent(Next);
        break;
      }
      // Through a link that was there before, to where it leads.
      const std::optional<std::string> Real = S_ISLNK(Info.st_mode) ? RealPath(Next) : Next;
      if (!Real || !IsBelow(*Real, *Prefix) || !DirectoryIdentity(*Real) || !Notes->NoteWay(*Real)) break;
      Current = *Real;
    }
  }
  return SaveRecord(RecordName, Notes->Record()) ? 0 : kFailure;
}

// The paths in a part of the install manifest, which joins them with ";". A
// path may hold ";" too, so one under the prefix ends at the first ";" after
// the prefix (the project's own file names hold none); any other at the next.
std::vector<std::string> ManifestPaths(const std::string& Text, const std::string& Prefix) {
  std::vector<std::string> Paths;
  const std::string Head = Prefix + "/";
  for (std::size_t At = 0; At < Text.size();) {
    const std::size_t Skip = Text.compare(At, Head.size(), Head) == 0 ? Head.size() : 0;
    const std::size_t End = std::min(Text.find(';', At + Skip), Text.size());
    if (End > At) Paths.push_back(Text.substr(At, End - At));
    At = End + 1;
  }
  return Paths;
}

int Files(const std::string& RecordName, const std::string& ManifestPrefix, const std::string& ManifestName) {
  std::optional<Recorder> Notes = OpenRecord(RecordName, true);
  if (!Notes) return kFailure;
  if (!Notes->Continue()) {
    std::cerr << "The install record " << RecordName << " has no install's start\n";
    return kFailure;
  }
  std::ifstream In(ManifestName, std::ios::binary);
  if (!In) {
    std::cerr << "Cannot read " << ManifestName << '\n';
    return kFailure;
  }
  const std::string Manifest{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};

  // What the install made, with every directory in it, also those that hold
  // no file or that a failed step left.
  for (const std::string& Root : Notes->MadeHere()) {
    if (!DirectoryIdentity(Root)) continue;
    if (!Notes->NoteWay(Root)) return kFailure;
    std::error_code Error;
    for (auto Item = std::filesystem::recursive_directory_iterator(Root, Error);
         !Error && Item != std::filesystem::recursive_directory_iterator(); Item.increment(Error)) {
      if (Item->is_directory(Error) && !Item->is_symlink(Error) && !Notes->NoteWay(Item->path().string()))
        return kFailure;
    }
  }

  const std::string Destdir = DestDir();
  for (const std::string& Installed : ManifestPaths(Manifest, ManifestPrefix)) {
    const std::string OnDisk = Destdir + Installed;
    const std::size_t Slash = OnDisk.rfind('/');
    if (Slash == std::string::npos || Slash + 1 == OnDisk.size()) continue;
    const std::optional<std::string> Directory = RealPath(Slash == 0 ? "/" : OnDisk.substr(0, Slash));
    if (!Directory) {
      std::cerr << "Cannot note " << OnDisk << ": its directory is gone\n";
      return kFailure;
    }
    // One outside the prefix (through a link that was there before) is
    // noted all the same, and the uninstall refuses it.
    if (!Notes->NoteWay(*Directory)) return kFailure;
    Notes->NoteFile(Join(*Directory, OnDisk.substr(Slash + 1)));
  }
  return SaveRecord(RecordName, Notes->Record()) ? 0 : kFailure;
}

// --- Uninstalling ------------------------------------------------------------

int Uninstall(const std::string& RecordName) {
  Entries Record;
  switch (LoadRecord(RecordName, Record)) {
    case Loaded::Missing:
      std::cerr << "Nothing to uninstall: " << RecordName << " is missing (it is written by the install)\n";
      return kFailure;
    case Loaded::Damaged:
      std::cerr << "Refusing to uninstall from it; nothing was removed\n";
      return kFailure;
    case Loaded::Read:
      break;
  }

  // Everything is checked before anything is removed.
  std::set<std::string> Refusals;
  std::map<std::string, Identity> Prefixes;
  std::map<std::string, Entry> Directories;
  std::set<std::string> Files;
  std::string Prefix;
  for (const Entry& Item : Record) {
    bool Fits = true;
    if (Item.Kind == "prefix") {
      Prefix = Item.Path;
      const auto [Known, New] = Prefixes.emplace(Prefix, *Item.Id);
      if (!New && Known->second != *Item.Id) Refusals.insert("\"" + Prefix + "\" is recorded twice");
    } else if (Item.Kind == "made") {
      Fits = IsAtOrBelow(Item.Path, Prefix) || IsBelow(Prefix, Item.Path);
    } else {
      Fits = IsBelow(Item.Path, Prefix);
    }
    if (!Fits) {
      Refusals.insert(Item.Kind + " \"" + Item.Path + "\" does not fit the install prefix \"" + Prefix + "\"");
    } else if (IsDirectoryKind(Item.Kind)) {
      const auto [Known, New] = Directories.emplace(Item.Path, Item);
      if (!New && *Known->second.Id != *Item.Id) Refusals.insert("\"" + Item.Path + "\" is recorded twice");
    } else if (Item.Kind == "file") {
      Files.insert(Item.Path);
    }
  }
  std::map<std::string, Identity> Recorded = Prefixes;
  for (const auto& [Path, Item] : Directories) Recorded.emplace(Path, *Item.Id);
  for (const std::string& File : Files) {
    if (!Recorded.count(ParentOf(File)))
      Refusals.insert("the directory of \"" + File + "\" is not in the record");
    if (Directories.count(File)) Refusals.insert("\"" + File + "\" is recorded as a file and as a directory");
  }

  Walk Walker(Recorded);
  std::set<std::string> Gone;
  // Opens a directory of the record and what lies on its way; false when it
  // is gone or refused.
  const auto Reach = [&](const std::string& Path) {
    int Descriptor = -1;
    if (Gone.count(Path)) return false;
    const int Error = Walker.Open(Path, Descriptor);
    if (Error == ENOENT) Gone.insert(Path);
    else if (Error != 0) Refusals.insert(WhyStopped(Error, Walker));
    return Error == 0;
  };
  if (Refusals.empty()) {
    for (const auto& [Path, Id] : Prefixes) {
      if (!Reach(Path) && Gone.count(Path)) std::cout << "Nothing to remove under " << Path << ": it is gone\n";
    }
    // The directories there before matter only on the way to what goes.
    for (const auto& [Path, Item] : Directories)
      if (Item.Kind == "made") Reach(Path);
    for (const std::string& File : Files) Reach(ParentOf(File));
  }
  if (!Refusals.empty()) {
    for (const std::string& Refusal : Refusals) std::cerr << "Refusing to uninstall: " << Refusal << '\n';
    std::cerr << "The install record is " << RecordName << "; nothing was removed\n";
    return kFailure;
  }

  int LeftInPlace = 0;
  const auto Remove = [&](const std::string& Path, int Flags) {
    int Parent = -1;
    if (Walker.Open(ParentOf(Path), Parent) != 0) return;  // gone with its directory
    if (::unlinkat(Parent, NameOf(Path).c_str(), Flags) == 0) {
      std::cout << "Removing: " << Path << (Flags ? "/" : "") << '\n';
    } else if (Flags && (errno == ENOTEMPTY || errno == EEXIST)) {
      std::cout << "Keeping " << Path << "/: it is not empty\n";
    } else if (errno != ENOENT) {
      std::cerr << "Cannot remove " << Path << ": " << std::strerror(errno) << '\n';
      ++LeftInPlace;
    }
  };
  for (const std::string& File : Files) Remove(File, 0);
  // Deepest first, so that a directory is empty once those in it are gone.
  std::vector<std::string> Made;
  for (const auto& [Path, Item] : Directories)
    if (Item.Kind == "made" && Path != "/") Made.push_back(Path);
  std::stable_sort(Made.begin(), Made.end(), [](const std::string& A, const std::string& B) {
    return std::count(A.begin(), A.end(), '/') > std::count(B.begin(), B.end(), '/');
  });
  for (const std::string& Directory : Made)
    if (!Gone.count(Directory)) Remove(Directory, AT_REMOVEDIR);

  if (LeftInPlace > 0) {
    std::cerr << "Not everything was removed (" << LeftInPlace << " left in place); " << RecordName
              << " is kept for another try\n";
    return kFailure;
  }
  if (::unlink(RecordName.c_str()) != 0 && errno != ENOENT) {
    std::cerr << "Cannot remove " << RecordName << ": " << std::strerror(errno) << '\n';
    return kFailure;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Arguments(argv + 1, argv + argc);
  if (Arguments.size() >= 3 && Arguments[0] == "begin")
    return Begin(Arguments[1], Arguments[2], {Arguments.begin() + 3, Arguments.end()});
  if (Arguments.size() == 4 && Arguments[0] == "files") return Files(Arguments[1], Arguments[2], Arguments[3]);
  if (Arguments.size() == 2 && Arguments[0] == "uninstall") return Uninstall(Arguments[1]);
  std::cerr << "usage: plumo_install_record begin RECORD PREFIX [DESTINATION...]\n"
               "       plumo_install_record files RECORD PREFIX MANIFEST\n"
               "       plumo_install_record uninstall RECORD\n";
  return kUsage;
}
