// Removes what the installs noted in an install record put in place: every
// file listed, then the directories on their way that are left empty, except
// those that were there before the install. Nothing outside the prefix is
// touched: each path is walked from the prefix down, one directory at a time,
// without following a symbolic link, and a directory goes only with rmdir's
// rule (empty), never with what was in it.
//   plumo_uninstall RECORD
//
// The record (written by InstallRecord.cmake) holds one entry a line,
// "<kind> <length in bytes> <path>", so a path may hold any byte, a newline
// too. The first entry is the prefix; then "existing" directories and
// installed "file"s, all absolute paths as they are on disk.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;
// Lengths up to a gigabyte: more digits are damage.
constexpr std::size_t kMaxLengthDigits = 9;

// A path's components below the prefix.
using Parts = std::vector<std::string>;

struct Record {
    std::string prefix;
    std::vector<std::string> existing;
    std::vector<std::string> files;
};

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads the entry that starts at `at` and moves `at` past it; false if the
// text there is no entry.
bool readEntry(const std::string& text, std::size_t& at, std::string& kind, std::string& path)
{
    const std::size_t kindEnd = text.find(' ', at);
    const std::size_t lengthEnd = kindEnd == std::string::npos ? kindEnd : text.find(' ', kindEnd + 1);
    if (lengthEnd == std::string::npos || lengthEnd == kindEnd + 1 || lengthEnd - kindEnd - 1 > kMaxLengthDigits)
        return false;
    std::size_t length = 0;
    for (std::size_t i = kindEnd + 1; i < lengthEnd; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    const std::size_t pathStart = lengthEnd + 1;
    if (length >= text.size() - pathStart || text[pathStart + length] != '\n')
        return false;
    kind = text.substr(at, kindEnd - at);
    path = text.substr(pathStart, length);
    at = pathStart + length + 1;
    return true;
}

// The record's entries; nullopt, with a message, if it cannot be read or is
// not in the record's form.
std::optional<Record> readRecord(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::cerr << "Nothing to uninstall: " << name << " is missing (it is written by the install)\n";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Record record;
    std::size_t at = 0;
    std::string kind;
    std::string path;
    while (at < text.size() || at == 0) {
        const std::size_t entryStart = at;
        const bool valid = readEntry(text, at, kind, path) && (kind == "prefix") == (entryStart == 0)
                           && (kind == "prefix" || kind == "existing" || kind == "file");
        if (!valid) {
            std::cerr << "The install record " << name << " is damaged at byte " << entryStart
                      << "; nothing was removed\n";
            return std::nullopt;
        }
        if (kind == "prefix")
            record.prefix = path;
        else
            (kind == "file" ? record.files : record.existing).push_back(path);
    }
    return record;
}

// The components of an absolute path, "." and empty ones left out; nullopt
// if the path is relative or goes up with "..".
std::optional<Parts> components(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    Parts parts;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(at, end - at);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        at = end + 1;
    }
    return parts;
}

// The path's components below the prefix; nullopt if it does not lie inside.
std::optional<Parts> below(const Parts& prefix, const std::string& path)
{
    const std::optional<Parts> parts = components(path);
    if (!parts || parts->size() <= prefix.size() || !std::equal(prefix.begin(), prefix.end(), parts->begin()))
        return std::nullopt;
    return Parts(parts->begin() + static_cast<std::ptrdiff_t>(prefix.size()), parts->end());
}

// The absolute path of the prefix and the first `count` components below it.
std::string joined(const Parts& prefix, const Parts& parts, std::size_t count)
{
    std::string path;
    for (const std::string& part : prefix)
        path += "/" + part;
    for (std::size_t i = 0; i < count; ++i)
        path += "/" + parts[i];
    return path.empty() ? "/" : path;
}

// Opens the directory of the first `count` components below the prefix,
// following no symbolic link on the way. Returns 0, or the errno of the step
// that failed.
int openBelow(int prefixFd, const Parts& parts, std::size_t count, Fd& directory)
{
    Fd current(::openat(prefixFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (current.get() < 0)
        return errno;
    for (std::size_t i = 0; i < count; ++i) {
        const int next = ::openat(current.get(), parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return errno;
        current = Fd(next);
    }
    directory = std::move(current);
    return 0;
}

// A directory on the way that is a symbolic link, or no directory at all.
bool notFollowed(int error) { return error == ELOOP || error == ENOTDIR; }

// Once everything is gone, so is its record.
int removeRecord(const std::string& name)
{
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
        std::cerr << "Cannot remove " << name << ": " << std::strerror(errno) << '\n';
        return kFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: plumo_uninstall RECORD\n";
        return kUsage;
    }
    const std::string recordName = argv[1];
    const std::optional<Record> record = readRecord(recordName);
    if (!record)
        return kFailure;
    const std::optional<Parts> prefix = components(record->prefix);
    if (!prefix) {
        std::cerr << "The install prefix \"" << record->prefix << "\" in " << recordName
                  << " is no plain absolute path; nothing was removed\n";
        return kFailure;
    }
    const std::string prefixPath = joined(*prefix, {}, 0);

    // Every entry is checked before anything is removed.
    std::set<Parts> files;
    std::set<Parts> directories;
    for (const std::string& path : record->files) {
        std::optional<Parts> parts = below(*prefix, path);
        if (!parts) {
            std::cerr << "Refusing to uninstall: \"" << path << "\" in " << recordName
                      << " lies outside the install prefix \"" << prefixPath << "\"; nothing was removed\n";
            return kFailure;
        }
        for (std::size_t count = 1; count < parts->size(); ++count)
            directories.insert(Parts(parts->begin(), parts->begin() + static_cast<std::ptrdiff_t>(count)));
        files.insert(std::move(*parts));
    }
    for (const std::string& path : record->existing) {
        if (const std::optional<Parts> parts = below(*prefix, path))
            directories.erase(*parts);
    }

    const Fd prefixFd(::open(prefixPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (prefixFd.get() < 0) {
        if (errno != ENOENT) {
            std::cerr << "Cannot open the install prefix \"" << prefixPath << "\": " << std::strerror(errno) << '\n';
            return kFailure;
        }
        std::cout << "Nothing to remove: the install prefix \"" << prefixPath << "\" is gone\n";
        return removeRecord(recordName);
    }

    int leftInPlace = 0;
    const auto leave = [&](const std::string& path, int error, bool onTheWay) {
        std::cerr << "Left in place: \"" << path << "\": ";
        if (onTheWay && notFollowed(error))
            std::cerr << "a directory on its way is now a symbolic link or no directory, which is not followed\n";
        else
            std::cerr << std::strerror(error) << '\n';
        ++leftInPlace;
    };

    for (const Parts& parts : files) {
        const std::string path = joined(*prefix, parts, parts.size());
        Fd directory;
        if (const int error = openBelow(prefixFd.get(), parts, parts.size() - 1, directory)) {
            if (error != ENOENT)
                leave(path, error, true);
        } else if (::unlinkat(directory.get(), parts.back().c_str(), 0) == 0) {
            std::cout << "Removing: " << path << '\n';
        } else if (errno != ENOENT) {
            leave(path, errno, false);
        }
    }

    // Deepest first, so that a directory is empty once those in it are gone.
    std::vector<Parts> deepestFirst(directories.begin(), directories.end());
    std::stable_sort(deepestFirst.begin(), deepestFirst.end(),
                     [](const Parts& a, const Parts& b) { return a.size() > b.size(); });
    for (const Parts& parts : deepestFirst) {
        const std::string path = joined(*prefix, parts, parts.size()) + "/";
        Fd parent;
        const int error = openBelow(prefixFd.get(), parts, parts.size() - 1, parent);
        if (error == 0 && ::unlinkat(parent.get(), parts.back().c_str(), AT_REMOVEDIR) == 0) {
            std::cout << "Removing: " << path << '\n';
            continue;
        }
        // Not empty, gone already, or not ours to follow: it stays.
        const int reason = error != 0 ? error : errno;
        if (reason != ENOTEMPTY && reason != EEXIST && reason != ENOENT && !notFollowed(reason))
            leave(path, reason, error != 0);
    }

    if (leftInPlace > 0) {
        std::cerr << "Not everything was removed (" << leftInPlace << " left in place); " << recordName
                  << " is kept for another try\n";
        return kFailure;
    }
    return removeRecord(recordName);
}
