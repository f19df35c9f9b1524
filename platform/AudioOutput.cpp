// The audio output module (see AudioOutput.h): decoded sounds played through
// the sound server on a thread of their own. One sound sounds at a time: a
// new one replaces the one still sounding, so a burst of calls never piles
// up streams. The bank lives as a child of the application object; when it
// ends, the player thread stops and is joined before the program exits.

#include "AudioOutput.h"

#include "Wave.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <pulse/error.h>
#include <pulse/sample.h>
#include <pulse/simple.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace plumo {

namespace {

// The alert: a short soft A5.
constexpr double kAlertFrequency = 880.0;
constexpr double kAlertSeconds = 0.18;
constexpr double kAlertVolume = 0.5;
// Larger files are no short sound; they give the alert rather than being
// read into memory.
constexpr qint64 kMaxWaveBytes = 16 * 1024 * 1024;
// Files kept read; beyond this, one is forgotten (and read again when needed).
constexpr std::size_t kMaxKeptFiles = 16;
// The player writes this much at a time and then looks for a newer request,
// and asks the server to buffer about as much: a new sound or the end of the
// program is heeded within a few hundredths of a second.
constexpr int kChunkMilliseconds = 20;
constexpr int kBufferMilliseconds = 60;

using TSoundPtr = std::shared_ptr<const TWaveSound>;

pa_sample_format_t SampleFormat(TSampleType Type) {
  switch (Type) {
    case TSampleType::UInt8: return PA_SAMPLE_U8;
    case TSampleType::Int16: return PA_SAMPLE_S16LE;
    case TSampleType::Int32: return PA_SAMPLE_S32LE;
    case TSampleType::Float: return PA_SAMPLE_FLOAT32LE;
  }
  return PA_SAMPLE_INVALID;
}

// Plays sounds on its own thread, which sleeps while there is nothing to play.
class TPlayer {
public:
  TPlayer() : FThread([this] { Run(); }) {}

  ~TPlayer() {
    {
      const std::lock_guard Lock(FMutex);
      FQuit = true;
    }
    FWake.notify_one();
    FThread.join();
  }

  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // Replaces whatever sounds or waits with Sound.
  void Play(TSoundPtr Sound) {
    {
      const std::lock_guard Lock(FMutex);
      FNext = std::move(Sound);
    }
    FWake.notify_one();
  }

private:
  void Run() {
    std::unique_lock Lock(FMutex);
    for (;;) {
      FWake.wait(Lock, [this] { return FQuit || FNext; });
      if (FQuit) return;
      const TSoundPtr Sound = std::move(FNext);
      FNext.reset();
      Lock.unlock();
      PlayOne(*Sound);
      Lock.lock();
    }
  }

  bool Interrupted() {
    const std::lock_guard Lock(FMutex);
    return FQuit || FNext;
  }

  // Plays one sound on a stream of its own, closed afterwards so that nothing
  // stays connected (or wakes up) between sounds.
  void PlayOne(const TWaveSound& Sound) {
    const pa_sample_spec Format{SampleFormat(Sound.Type), static_cast<std::uint32_t>(Sound.SampleRate),
                              static_cast<std::uint8_t>(std::clamp(Sound.Channels, 0, 255))};
    if (Sound.Channels > static_cast<int>(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&Format)) return;
    const std::size_t Frame = pa_frame_size(&Format);
    const std::size_t Chunk =
        std::max<std::size_t>(Frame, pa_usec_to_bytes(kChunkMilliseconds * PA_USEC_PER_MSEC, &Format) / Frame * Frame);
    pa_buffer_attr Buffer;
    Buffer.maxlength = static_cast<std::uint32_t>(-1);
    Buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferMilliseconds * PA_USEC_PER_MSEC, &Format));
    Buffer.prebuf = static_cast<std::uint32_t>(-1);
    Buffer.minreq = static_cast<std::uint32_t>(-1);
    Buffer.fragsize = static_cast<std::uint32_t>(-1);

    int Error = 0;
    pa_simple* Stream = pa_simple_new(nullptr, "Plumo", PA_STREAM_PLAYBACK, nullptr, "game sound", &Format, nullptr,
                                      &Buffer, &Error);
    // No sound server: the sound call stays silent, as it reports nothing.
    if (Stream == nullptr) return;
    bool Cut = false;
    for (std::size_t At = 0; At < Sound.Samples.size(); At += Chunk) {
      if (Interrupted()) {
        Cut = true;
        break;
      }
      const std::size_t Size = std::min(Chunk, Sound.Samples.size() - At);
      if (pa_simple_write(Stream, Sound.Samples.data() + At, Size, &Error) < 0) {
        Cut = true;
        break;
      }
    }
    if (Cut)
      pa_simple_flush(Stream, &Error);
    else
      pa_simple_drain(Stream, &Error);
    pa_simple_free(Stream);
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  TSoundPtr FNext;
  bool FQuit = false;
  std::thread FThread;  // last: it starts once everything above is ready
};

TSoundPtr Decode(std::string_view Bytes) {
  std::optional<TWaveSound> Wave = ReadWave(Bytes);
  return Wave ? std::make_shared<const TWaveSound>(std::move(*Wave)) : nullptr;
}

// A file as last read: the sound it held, if any, and when it was read.
struct TKeptFile {
  QDateTime Modified;
  qint64 Size = -1;
  TSoundPtr Sound;
};

// Reads and decodes each file once and hands the sound to the player; a file
// is read afresh only when it changed.
class TSoundBank : public QObject {
public:
  explicit TSoundBank(QObject* Parent)
      : QObject(Parent),
        FAlert(Decode(SynthesizeWave({{kAlertFrequency, 0, kAlertSeconds, kAlertVolume}}, kAlertSeconds))) {}

  void Play(const QString& FileName) {
    const QFileInfo Info(FileName);
    // Only regular files: a directory, a device or a pipe called *.wav must
    // neither block nor be read without end.
    if (!Info.isFile() || Info.size() > kMaxWaveBytes) {
      PlayAlert();
      return;
    }
    const QString Path = Info.absoluteFilePath();
    if (FKept.size() >= kMaxKeptFiles && !FKept.contains(Path)) FKept.erase(FKept.begin());
    TKeptFile& Kept = FKept[Path];
    if (Kept.Size != Info.size() || Kept.Modified != Info.lastModified()) {
      Kept.Size = Info.size();
      Kept.Modified = Info.lastModified();
      Kept.Sound = Decode(ReadFile(Path).toStdString());
    }
    FPlayer.Play(Kept.Sound ? Kept.Sound : FAlert);
  }

  void PlayAlert() { FPlayer.Play(FAlert); }

private:
  static QByteArray ReadFile(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return {};
    return File.read(kMaxWaveBytes);
  }

  const TSoundPtr FAlert;
  std::map<QString, TKeptFile> FKept;
  TPlayer FPlayer;
};

QPointer<TSoundBank> Bank;

// The bank of the running application, made on first use; none without one.
TSoundBank* CurrentBank() {
  if (!Bank) {
    QCoreApplication* App = QCoreApplication::instance();
    if (!App) return nullptr;
    Bank = new TSoundBank(App);
  }
  return Bank;
}

}  // namespace

extern "C" Q_DECL_EXPORT void PlumoAudioPlayFile(const char* FileName, std::size_t Size) {
  try {
    if (TSoundBank* Sounds = CurrentBank())
      Sounds->Play(QFile::decodeName(QByteArray(FileName, static_cast<qsizetype>(Size))));
  } catch (...) {
    // The sound call reports nothing; a failure is silence.
  }
}

extern "C" Q_DECL_EXPORT void PlumoAudioBeep() {
  try {
    if (TSoundBank* Sounds = CurrentBank()) Sounds->PlayAlert();
  } catch (...) {
  }
}

static_assert(std::is_same_v<decltype(&PlumoAudioPlayFile), TAudioPlayFile>);
static_assert(std::is_same_v<decltype(&PlumoAudioBeep), TAudioBeep>);

}  // namespace plumo
