// The audio module's player thread, with a sink that records what reaches
// it instead of a sound server.

#include "SoundPlayer.h"
#include "Wave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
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

// Load once, play many: unchanged (same size, same time) the file is not
// read again; with a new modification time it is.
TEST_F(SoundPlayerTest, FileIsReadAgainOnlyWhenItChanged) {
  const std::string Path = PathOf("a.wav");
  Write(Path, ToneFile(440));
  Player->Play(Path);
  Record->WaitFor(1);
  struct stat Info {};
  ASSERT_EQ(stat(Path.c_str(), &Info), 0);

  Write(Path, ToneFile(660));
  const timespec Same[2] = {Info.st_atim, Info.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Same, 0), 0);
  Player->Play(Path);
  Record->WaitFor(2);
  EXPECT_EQ(Record->Played[1], Samples(ToneFile(440)));

  const timespec Later[2] = {Info.st_atim, {Info.st_mtim.tv_sec + 1, Info.st_mtim.tv_nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Later, 0), 0);
  Player->Play(Path);
  Record->WaitFor(3);
  EXPECT_EQ(Record->Played[2], Samples(ToneFile(660)));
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
