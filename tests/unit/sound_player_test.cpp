// The audio module's player thread, with a sink that records what reaches
// it instead of a sound server.

#include "SoundPlayer.h"
#include "Wave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using namespace plumo;

namespace {

// What the sink saw. While Held, the sink keeps the player thread inside
// Play, paying no heed to Stop, as a sink stuck on the server would.
struct TSinkRecord {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::vector<std::string> Played;  // the samples of each sound
  bool Held = false;
  bool Returned = false;  // the last Play has returned

  void Hold(bool Value) {
    const std::lock_guard Lock(Mutex);
    Held = Value;
    Changed.notify_all();
  }
  // Waits until Count sounds have reached the sink.
  void WaitFor(std::size_t Count) {
    std::unique_lock Lock(Mutex);
    Changed.wait(Lock, [&] { return Played.size() >= Count; });
  }
  void WaitReturned() {
    std::unique_lock Lock(Mutex);
    Changed.wait(Lock, [&] { return Returned; });
  }
};

class TRecordingSink : public TAudioSink {
public:
  explicit TRecordingSink(std::shared_ptr<TSinkRecord> Record) : FRecord(std::move(Record)) {}
  void Play(const TWaveSound& Sound, const std::function<bool()>&) override {
    std::unique_lock Lock(FRecord->Mutex);
    FRecord->Returned = false;
    FRecord->Played.push_back(Sound.Samples);
    FRecord->Changed.notify_all();
    FRecord->Changed.wait(Lock, [this] { return !FRecord->Held; });
    FRecord->Returned = true;
    FRecord->Changed.notify_all();
  }
  void Wake() override {}

private:
  std::shared_ptr<TSinkRecord> FRecord;
};

// Tones of one length and so of one file size, told apart by their pitch.
std::string ToneFile(double Frequency) { return SynthesizeWave({{Frequency, 0, 0.05, 0.5}}, 0.05); }
std::string Samples(const std::string& File) { return ReadWave(File)->Samples; }

void Write(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

// A wave of exactly Size bytes, its samples all zero; sparse on disk.
void WriteSilence(const std::string& Path, long long Size) {
  const std::string Header = SynthesizeWave({}, 0);
  std::string Data = Header.substr(0, Header.size() - 4);
  const auto DataSize = static_cast<std::uint32_t>(Size - static_cast<long long>(Header.size()));
  for (int Shift = 0; Shift < 32; Shift += 8) Data += static_cast<char>(DataSize >> Shift & 0xFF);
  Write(Path, Data);
  ASSERT_EQ(truncate(Path.c_str(), Size), 0);
}

// The same wave at another rate.
std::string WithRate(std::string Wave, std::uint32_t Rate) {
  constexpr std::size_t kRateOffset = 24;
  for (int Byte = 0; Byte < 4; ++Byte) Wave[kRateOffset + Byte] = static_cast<char>(Rate >> (8 * Byte) & 0xFF);
  return Wave;
}

struct stat StatOf(const std::string& Path) {
  struct stat Info {};
  EXPECT_EQ(stat(Path.c_str(), &Info), 0) << Path;
  return Info;
}

// Waits until a change made now to the file gets another change time: the
// file system's clock may be coarse.
void WaitForNewChangeTime(const std::string& Path, const struct stat& Was) {
  constexpr int kMaxTries = 100000;  // a generous bound on a hang
  const auto Same = [](const timespec& A, const timespec& B) { return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec; };
  const std::string Probe = Path + ".probe";
  const int File = open(Probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(File, 0);
  struct stat Info {};
  int Tries = 0;
  do {
    ASSERT_EQ(futimens(File, nullptr), 0);
    ASSERT_EQ(fstat(File, &Info), 0);
  } while (Same(Info.st_ctim, Was.st_ctim) && ++Tries < kMaxTries);
  close(File);
  unlink(Probe.c_str());
  ASSERT_LT(Tries, kMaxTries);
}

// What this process has read from files so far, in bytes.
long long BytesReadSoFar() {
  std::ifstream In("/proc/self/io");
  std::string Key;
  long long Value = 0;
  while (In >> Key >> Value)
    if (Key == "rchar:") return Value;
  ADD_FAILURE() << "no count of bytes read";
  return 0;
}

std::mutex WarningsMutex;
std::vector<std::string> Warnings;

// The warnings given while Run runs, on any thread.
std::vector<std::string> WarningsDuring(const std::function<void()>& Run) {
  const auto Keep = [](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
    const std::lock_guard Lock(WarningsMutex);
    if (Type == QtWarningMsg) Warnings.push_back(Text.toStdString());
  };
  const QtMessageHandler Previous = qInstallMessageHandler(Keep);
  Run();
  qInstallMessageHandler(Previous);
  const std::lock_guard Lock(WarningsMutex);
  return std::exchange(Warnings, {});
}

class SoundPlayerTest : public ::testing::Test {
protected:
  std::string PathOf(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)).toStdString(); }
  // The alert's samples, played first; the sink then holds the thread.
  std::string HoldWithAlert() {
    Record->Hold(true);
    Player->PlayAlert();
    Record->WaitFor(1);
    return Record->Played[0];
  }

  QTemporaryDir Dir;
  std::shared_ptr<TSinkRecord> Record = std::make_shared<TSinkRecord>();
  std::unique_ptr<TSoundPlayer> Player = std::make_unique<TSoundPlayer>(std::make_unique<TRecordingSink>(Record));
};

// The call hands the name over and returns: the file is read afterwards, on
// the player thread, so its size costs the caller nothing.
TEST_F(SoundPlayerTest, FileIsReadOnThePlayerThreadAfterTheCallReturns) {
  const std::string Path = PathOf("a.wav");
  Write(Path, ToneFile(440));
  HoldWithAlert();
  Player->Play(Path);
  Write(Path, ToneFile(660));
  Record->Hold(false);
  Record->WaitFor(2);
  EXPECT_EQ(Record->Played[1], Samples(ToneFile(660)));
}

TEST_F(SoundPlayerTest, NewerRequestReplacesOneStillWaiting) {
  const std::string First = PathOf("first.wav"), Second = PathOf("second.wav");
  Write(First, ToneFile(440));
  Write(Second, ToneFile(660));
  HoldWithAlert();
  Player->Play(First);
  Player->Play(Second);
  Record->Hold(false);
  Record->WaitFor(2);
  Player.reset();
  EXPECT_EQ(Record->Played.size(), 2u);
  EXPECT_EQ(Record->Played[1], Samples(ToneFile(660)));
}

// Load once, play many: an unchanged file is not read again.
TEST_F(SoundPlayerTest, UnchangedFileIsReadOnce) {
  constexpr long long kSize = 1 << 20;
  const std::string Path = PathOf("a.wav");
  WriteSilence(Path, kSize);
  Player->Play(Path);
  Record->WaitFor(1);
  const long long Before = BytesReadSoFar();
  for (std::size_t Played = 2; Played <= 4; ++Played) {
    Player->Play(Path);
    Record->WaitFor(Played);
  }
  EXPECT_LT(BytesReadSoFar() - Before, kSize);
}

// Each way of changing a file makes it read again, also a rewrite that
// keeps its size and its times, as copying with the times kept does.
TEST_F(SoundPlayerTest, FileIsReadAgainWhenItChanged) {
  const struct {
    const char* Name;
    std::function<void(const std::string& Path, const std::string& Bytes)> Change;
  } Changes[] = {
      {"rewritten in place, size and times kept",
       [this](const std::string& Path, const std::string& Bytes) {
         const struct stat Was = StatOf(Path);
         WaitForNewChangeTime(Path, Was);
         Write(Path, Bytes);
         const timespec Same[2] = {Was.st_atim, Was.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Same, 0), 0);
         ASSERT_EQ(StatOf(Path).st_ino, Was.st_ino);
       }},
      {"rewritten with a new modification time",
       [](const std::string& Path, const std::string& Bytes) {
         const struct stat Was = StatOf(Path);
         Write(Path, Bytes);
         const timespec Later[2] = {Was.st_atim, {Was.st_mtim.tv_sec + 1, Was.st_mtim.tv_nsec}};
         ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Later, 0), 0);
       }},
      {"replaced by another file of the same size and times",
       [](const std::string& Path, const std::string& Bytes) {
         const struct stat Was = StatOf(Path);
         Write(Path + ".new", Bytes);
         const timespec Same[2] = {Was.st_atim, Was.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, (Path + ".new").c_str(), Same, 0), 0);
         ASSERT_EQ(rename((Path + ".new").c_str(), Path.c_str()), 0);
       }},
  };
  std::size_t Played = 0;
  for (const auto& Change : Changes) {
    SCOPED_TRACE(Change.Name);
    const std::string Path = PathOf(Change.Name);
    Write(Path, ToneFile(440));
    Player->Play(Path);
    Record->WaitFor(++Played);
    Change.Change(Path, ToneFile(660));
    Player->Play(Path);
    Record->WaitFor(++Played);
    EXPECT_TRUE(Record->Played.back() == Samples(ToneFile(660))) << "the sound of before the change played";
  }
}

// A wave the player cannot take plays the alert, and says why once for each
// version of the file; a missing file plays it without a word.
TEST_F(SoundPlayerTest, WaveThatCannotBePlayedGivesTheAlertAndOneWarning) {
  const std::string Alert = HoldWithAlert();
  Record->Hold(false);
  const std::string TooFast = PathOf("768 kHz.wav");
  Write(TooFast, WithRate(ToneFile(440), 768000));
  const std::vector<std::string> Warnings = WarningsDuring([&] {
    for (const std::string& Path : {TooFast, TooFast, PathOf("missing.wav")}) {
      const std::size_t Played = Record->Played.size();
      Player->Play(Path);
      Record->WaitFor(Played + 1);
    }
  });
  EXPECT_EQ(Record->Played, std::vector<std::string>(4, Alert));
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_NE(Warnings[0].find(TooFast), std::string::npos) << Warnings[0];
  EXPECT_NE(Warnings[0].find("768000 Hz"), std::string::npos) << Warnings[0];
}

TEST_F(SoundPlayerTest, FilesUpToTheLimitArePlayedLargerOnesGiveTheAlert) {
  const std::string Alert = HoldWithAlert();
  Record->Hold(false);
  const std::string AtLimit = PathOf("limit.wav"), Over = PathOf("over.wav");
  WriteSilence(AtLimit, kMaxWaveBytes);
  WriteSilence(Over, kMaxWaveBytes + 1);
  Player->Play(AtLimit);
  Record->WaitFor(2);
  Player->Play(Over);
  Record->WaitFor(3);
  EXPECT_EQ(Record->Played[1].size(), static_cast<std::size_t>(kMaxWaveBytes) - SynthesizeWave({}, 0).size());
  EXPECT_EQ(Record->Played[2], Alert);
}

// The end of the program does not wait for a sink stuck on the server: the
// player's thread is left behind, and finishes once the sink lets go.
TEST_F(SoundPlayerTest, EndsWithoutWaitingForAStuckSink) {
  HoldWithAlert();
  Player.reset();
  Record->Hold(false);
  Record->WaitReturned();
  EXPECT_EQ(Record->Played.size(), 1u);
}

}  // namespace
