#include "SoundPlayer.h"

#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace plumo {

namespace {

// The alert: a short soft A5.
constexpr double kAlertFrequency = 880.0;
constexpr double kAlertSeconds = 0.18;
constexpr double kAlertVolume = 0.5;
// Files kept read; beyond this, one is forgotten (and read again when needed).
constexpr std::size_t kMaxKeptFiles = 16;
// How long the end of the program waits for the player thread to stop.
constexpr std::chrono::milliseconds kStopWait{300};

using TSoundPtr = std::shared_ptr<const TWaveSound>;

TSoundPtr Decode(std::string_view Bytes, std::string* Refusal = nullptr) {
  std::optional<TWaveSound> Wave = ReadWave(Bytes, Refusal);
  return Wave ? std::make_shared<const TWaveSound>(std::move(*Wave)) : nullptr;
}

bool SameTime(const timespec& A, const timespec& B) { return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec; }

// The change time as well: a file rewritten in place keeps its size and can
// be given back its modification time (cp -p, touch -r), but nothing sets
// back the change time.
bool Unchanged(const struct stat& Was, const struct stat& Is) {
  return Was.st_dev == Is.st_dev && Was.st_ino == Is.st_ino && Was.st_size == Is.st_size &&
         SameTime(Was.st_mtim, Is.st_mtim) && SameTime(Was.st_ctim, Is.st_ctim);
}

// Only regular files: a directory, a device or a pipe called *.wav must
// neither block nor be read without end.
bool Playable(const struct stat& Info) { return S_ISREG(Info.st_mode) && Info.st_size <= kMaxWaveBytes; }

// The bytes of a playable file; nothing when it cannot be read. The checks
// are made again on what was opened, in case the file was swapped meanwhile.
std::optional<std::string> ReadFile(const std::string& FileName) {
  const int File = open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (File < 0) return std::nullopt;
  std::optional<std::string> Bytes;
  struct stat Info {};
  if (fstat(File, &Info) == 0 && Playable(Info)) {
    Bytes.emplace();
    Bytes->resize(static_cast<std::size_t>(Info.st_size));
    std::size_t Got = 0;
    while (Got < Bytes->size()) {
      const ssize_t Count = read(File, Bytes->data() + Got, Bytes->size() - Got);
      if (Count < 0 && errno == EINTR) continue;
      if (Count <= 0) break;
      Got += static_cast<std::size_t>(Count);
    }
    Bytes->resize(Got);
  }
  close(File);
  return Bytes;
}

// Each file's sound as last read, on the player thread.
class TSoundFiles {
public:
  // The sound of the file; none when it holds no playable one.
  TSoundPtr Sound(const std::string& FileName) {
    struct stat Info {};
    if (stat(FileName.c_str(), &Info) != 0 || !Playable(Info)) return nullptr;
    if (const auto Kept = FKept.find(FileName); Kept != FKept.end() && Unchanged(Kept->second.Stamp, Info))
      return Kept->second.Sound;
    if (FKept.size() >= kMaxKeptFiles && !FKept.contains(FileName)) FKept.erase(FKept.begin());
    TKeptFile& Kept = FKept[FileName];
    Kept.Stamp = Info;
    const std::optional<std::string> Bytes = ReadFile(FileName);
    std::string Refusal;
    Kept.Sound = Bytes ? Decode(*Bytes, &Refusal) : nullptr;
    // Told once for each version of the file, as it is kept.
    if (Bytes && !Kept.Sound)
      qWarning("plumo: %s holds no sound that can be played (%s); the alert sounds instead", FileName.c_str(),
               Refusal.c_str());
    return Kept.Sound;
  }

private:
  struct TKeptFile {
    struct stat Stamp {};
    TSoundPtr Sound;
  };
  std::map<std::string, TKeptFile> FKept;
};

struct TRequest {
  bool Alert = false;
  std::string FileName;
};

}  // namespace

// What the caller and the player thread share; the thread holds it too, so
// that a thread left behind at the end still finds it.
struct TSoundPlayer::TShared {
  explicit TShared(std::unique_ptr<TAudioSink> AudioSink) : Sink(std::move(AudioSink)) {}

  void Request(TRequest Next) {
    {
      const std::lock_guard Lock(Mutex);
      Pending = std::move(Next);
    }
    Changed.notify_all();
    Sink->Wake();
  }

  // A newer request or the end cuts the current sound short.
  bool Interrupted() {
    const std::lock_guard Lock(Mutex);
    return Quit || Pending;
  }

  void Run() {
    const TSoundPtr Alert = Decode(SynthesizeWave({{kAlertFrequency, 0, kAlertSeconds, kAlertVolume}}, kAlertSeconds));
    TSoundFiles Files;
    const std::function<bool()> Stop = [this] { return Interrupted(); };
    std::unique_lock Lock(Mutex);
    for (;;) {
      Changed.wait(Lock, [this] { return Quit || Pending; });
      if (Quit) break;
      const TRequest Request = std::move(*Pending);
      Pending.reset();
      Lock.unlock();
      try {
        const TSoundPtr Sound = Request.Alert ? Alert : Files.Sound(Request.FileName);
        if (const TSoundPtr Played = Sound ? Sound : Alert; Played && !Interrupted()) Sink->Play(*Played, Stop);
      } catch (...) {
        // The sound call reports nothing; a failure is silence.
      }
      Lock.lock();
    }
    Stopped = true;
    Changed.notify_all();
  }

  const std::unique_ptr<TAudioSink> Sink;
  std::mutex Mutex;
  std::condition_variable Changed;
  std::optional<TRequest> Pending;
  bool Quit = false;
  bool Stopped = false;
};

TSoundPlayer::TSoundPlayer(std::unique_ptr<TAudioSink> Sink)
    : FShared(std::make_shared<TShared>(std::move(Sink))), FThread([Shared = FShared] { Shared->Run(); }) {}

TSoundPlayer::~TSoundPlayer() {
  {
    const std::lock_guard Lock(FShared->Mutex);
    FShared->Quit = true;
  }
  FShared->Changed.notify_all();
  FShared->Sink->Wake();
  std::unique_lock Lock(FShared->Mutex);
  const bool Stopped = FShared->Changed.wait_for(Lock, kStopWait, [this] { return FShared->Stopped; });
  Lock.unlock();
  if (Stopped)
    FThread.join();
  else
    FThread.detach();
}

void TSoundPlayer::Play(std::string FileName) { FShared->Request({false, std::move(FileName)}); }

void TSoundPlayer::PlayAlert() { FShared->Request({true, {}}); }

}  // namespace plumo
