// The audio output module (see AudioOutput.h): a bank of sounds played
// through the audio device. It stays loaded until the program ends, since
// the bank lives as a child of the application object.

#include "AudioOutput.h"

#include "Wave.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <map>
#include <optional>
#include <type_traits>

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

// A sound ready for the audio device.
struct TSound {
  QAudioFormat Format;
  QByteArray Samples;
};

std::optional<TSound> ToSound(const std::optional<TWaveSound>& Wave) {
  if (!Wave) return std::nullopt;
  static constexpr QAudioFormat::SampleFormat kFormats[] = {QAudioFormat::UInt8, QAudioFormat::Int16,
                                                            QAudioFormat::Int32, QAudioFormat::Float};
  TSound Sound;
  Sound.Format.setSampleRate(Wave->SampleRate);
  Sound.Format.setChannelCount(Wave->Channels);
  Sound.Format.setSampleFormat(kFormats[static_cast<int>(Wave->Type)]);
  Sound.Samples = QByteArray(Wave->Samples.data(), static_cast<qsizetype>(Wave->Samples.size()));
  return Sound;
}

// A file as last read: the sound it held, if any, and when it was read.
struct TKeptFile {
  QDateTime Modified;
  qint64 Size = -1;
  std::optional<TSound> Sound;
  QPointer<QAudioSink> Playing;
};

// Plays sounds on the event loop of the thread it lives in. Each file is read
// and decoded once and played from memory, read afresh only when it changed.
// The files are decoded here rather than by Qt's sound effect, whose loader
// never finishes on a cut-short wave and then blocks every later release.
// Lives as a child of the application object and ends with it.
class TSoundBank : public QObject {
public:
  explicit TSoundBank(QObject* Parent) : QObject(Parent) {
    FAlert.Sound = ToSound(ReadWave(SynthesizeWave({{kAlertFrequency, 0, kAlertSeconds, kAlertVolume}}, kAlertSeconds)));
  }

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
      Kept.Sound = ToSound(ReadWave(ReadFile(Path).toStdString()));
    }
    if (Kept.Sound)
      Start(Kept);
    else
      PlayAlert();
  }

  void PlayAlert() { Start(FAlert); }

private:
  static QByteArray ReadFile(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return {};
    return File.read(kMaxWaveBytes);
  }

  // A sound played again while it sounds starts over; different sounds
  // play together. A new output each time follows the current default device.
  void Start(TKeptFile& Kept) {
    if (!Kept.Sound) return;
    if (Kept.Playing) {
      Kept.Playing->stop();
      Kept.Playing->deleteLater();
    }
    auto* Sink = new QAudioSink(Kept.Sound->Format, this);
    auto* Source = new QBuffer(Sink);
    Source->setData(Kept.Sound->Samples);
    Source->open(QIODevice::ReadOnly);
    connect(Sink, &QAudioSink::stateChanged, Sink, [Sink](QAudio::State State) {
      if (State == QAudio::IdleState) Sink->stop();
      if (State == QAudio::StoppedState) Sink->deleteLater();
    });
    Sink->start(Source);
    // Without a device the output stops at once, without a signal.
    if (Sink->state() == QAudio::StoppedState) Sink->deleteLater();
    Kept.Playing = Sink;
  }

  std::map<QString, TKeptFile> FKept;
  TKeptFile FAlert;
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
