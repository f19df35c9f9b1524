// Helper of the end-to-end sound tests.
//   play SECONDS NAME...    plays the names through TPlayWav, one right after
//                           the other, then runs the game's event loop for
//                           SECONDS and exits.
//   spaced SECONDS NAME...  the same, with the names played at even steps
//                           over the SECONDS.
//   beside SECONDS NAME...  like play, each name taken in the program's own
//                           directory, as the game takes its sounds.
//   beep SECONDS            like play, with the beep.
//   later SECONDS GO NAME...
//                           like beside, but prints "ready" once the
//                           application is made and plays only once the
//                           file GO is there.
//   The four print "ended MICROSECONDS" (since the epoch) when the loop has
//   ended, that is where the game's E key would have ended it.
//   stall FILE              loads the audio module with a beep, then prints
//                           how many microseconds one TPlayWav::Play(FILE)
//                           held the calling thread, and the processor time
//                           of the whole process meanwhile.
//   tone SECONDS FILE [CHANNELS RATE]
//                           writes a wave file holding a steady tone, the
//                           same in each of its channels (default: one at
//                           44100 Hz).
//   level FILE FROM TO      reads the raw signed 16-bit little-endian samples
//                           between the byte offsets FROM and TO and prints
//                           their count, the largest magnitude and how many
//                           are louder than LOUD (default 1000).

#include <plumo/Application.h>
#include <plumo/Paths.h>
#include <plumo/PlayWav.h>
#include <plumo/Sound.h>
#include "Wave.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using namespace plumo;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultLoud = 1000;
constexpr double kToneHz = 440.0;
constexpr double kToneVolume = 0.5;
constexpr double kToneNoteSeconds = 0.2;
constexpr int kWarmUpMs = 300;

int Usage() {
  std::fprintf(stderr,
               "Usage: sound_e2e_helper play|spaced|beside SECONDS NAME... | later SECONDS GO NAME... |\n"
               "       beep SECONDS | stall FILE | tone SECONDS FILE [CHANNELS RATE] | level FILE FROM TO [LOUD]\n");
  return 2;
}

int Level(const char* FileName, long long From, long long To, int Loud) {
  std::ifstream In(FileName, std::ios::binary);
  constexpr long long kSampleBytes = 2;
  From += From % kSampleBytes;  // whole samples only
  if (!In || From > To || !In.seekg(From)) return Usage();
  long long Count = 0, Louder = 0;
  int Peak = 0;
  unsigned char Bytes[kSampleBytes];
  for (; From + kSampleBytes <= To && In.read(reinterpret_cast<char*>(Bytes), kSampleBytes); From += kSampleBytes) {
    const auto Sample = static_cast<std::int16_t>(Bytes[0] | (Bytes[1] << 8));
    const int Magnitude = std::abs(static_cast<int>(Sample));
    Peak = std::max(Peak, Magnitude);
    Louder += Magnitude > Loud;
    ++Count;
  }
  std::cout << Count << ' ' << Peak << ' ' << Louder << '\n';
  return 0;
}

void PutLittleEndian(std::string& Out, std::uint32_t Value, int Bytes) {
  for (int Byte = 0; Byte < Bytes; ++Byte) Out += static_cast<char>(Value >> (8 * Byte) & 0xFF);
}

// A plain 16-bit wave of the channels at the rate, each channel a steady sine.
std::string SteadyTone(double Seconds, int Channels, int Rate) {
  constexpr int kBytes = 2;
  const auto Frames = static_cast<std::uint32_t>(Seconds * Rate);
  const std::uint32_t DataBytes = Frames * static_cast<std::uint32_t>(Channels * kBytes);
  std::string Out = "RIFF";
  PutLittleEndian(Out, 36 + DataBytes, 4);
  Out += "WAVEfmt ";
  PutLittleEndian(Out, 16, 4);
  PutLittleEndian(Out, 1, 2);  // integer samples
  PutLittleEndian(Out, static_cast<std::uint32_t>(Channels), 2);
  PutLittleEndian(Out, static_cast<std::uint32_t>(Rate), 4);
  PutLittleEndian(Out, static_cast<std::uint32_t>(Rate * Channels * kBytes), 4);
  PutLittleEndian(Out, static_cast<std::uint32_t>(Channels * kBytes), 2);
  PutLittleEndian(Out, 8 * kBytes, 2);
  Out += "data";
  PutLittleEndian(Out, DataBytes, 4);
  for (std::uint32_t Frame = 0; Frame < Frames; ++Frame) {
    const double Value = kToneVolume * std::sin(2 * std::numbers::pi * kToneHz * Frame / Rate);
    const auto Sample = static_cast<std::int16_t>(std::lround(Value * 32767));
    for (int Channel = 0; Channel < Channels; ++Channel)
      PutLittleEndian(Out, static_cast<std::uint16_t>(Sample), kBytes);
  }
  return Out;
}

// A tone that stays loud: short notes back to back, or a steady sine in
// each channel.
int Tone(double Seconds, const char* FileName, int Channels, int Rate) {
  std::string Bytes;
  if (Channels == 1 && Rate == kWaveSampleRate) {
    std::vector<TNote> Notes;
    for (double Start = 0; Start < Seconds; Start += kToneNoteSeconds)
      Notes.push_back({kToneHz, Start, kToneNoteSeconds, kToneVolume});
    Bytes = SynthesizeWave(Notes, Seconds);
  } else {
    Bytes = SteadyTone(Seconds, Channels, Rate);
  }
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  return Out ? 0 : 1;
}

// Waits for the file GO to be there, as long as a hang may take.
bool WaitForFile(const char* Go) {
  constexpr auto kPatience = std::chrono::seconds(30);
  constexpr auto kStep = std::chrono::milliseconds(10);
  for (const Clock::time_point End = Clock::now() + kPatience; Clock::now() < End;) {
    if (std::ifstream(Go)) return true;
    std::this_thread::sleep_for(kStep);
  }
  return false;
}

// Runs the game's own loop for the given time, then reports when it ended.
void RunFor(int Milliseconds) {
  QTimer::singleShot(Milliseconds, [] { Application.Terminate(); });
  Application.Run();
  const auto Since = std::chrono::system_clock::now().time_since_epoch();
  std::cout << "ended " << std::chrono::duration_cast<std::chrono::microseconds>(Since).count() << std::endl;
}

int Stall(const char* FileName) {
  TPlayWav Wave;
  Beep();
  QTimer::singleShot(kWarmUpMs, [] { Application.Terminate(); });
  Application.Run();
  const Clock::time_point Start = Clock::now();
  const std::clock_t StartCpu = std::clock();
  Wave.Play(FileName);
  const std::clock_t EndCpu = std::clock();
  const auto Held = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Start);
  std::cout << Held.count() << ' ' << (EndCpu - StartCpu) * 1000000 / CLOCKS_PER_SEC << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string Mode = argv[1];
  if (Mode == "level")
    return argc == 5 || argc == 6
               ? Level(argv[2], std::atoll(argv[3]), std::atoll(argv[4]), argc == 6 ? std::atoi(argv[5]) : kDefaultLoud)
               : Usage();
  if (Mode == "tone")
    return argc == 4   ? Tone(std::atof(argv[2]), argv[3], 1, kWaveSampleRate)
           : argc == 6 ? Tone(std::atof(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]))
                       : Usage();

  QCoreApplication App(argc, argv);
  if (Mode == "stall") return Stall(argv[2]);
  if (Mode != "play" && Mode != "spaced" && Mode != "beside" && Mode != "beep" && Mode != "later") return Usage();
  const int Milliseconds = static_cast<int>(std::atof(argv[2]) * 1000);
  std::vector<std::string> Names(argv + 3, argv + argc);
  if (Mode == "later") {
    if (Names.empty()) return Usage();
    std::cout << "ready" << std::endl;
    if (!WaitForFile(argv[3])) return 1;
    Names.erase(Names.begin());
  }
  TPlayWav Wave;
  if (Mode == "beep") Beep();
  if (Mode == "spaced") {
    const int Step = Milliseconds / std::max<int>(1, static_cast<int>(Names.size()));
    for (std::size_t I = 0; I < Names.size(); ++I)
      QTimer::singleShot(static_cast<int>(I) * Step, [&Wave, Name = Names[I]] { Wave.Play(Name); });
  } else {
    // The directory as the game takes it for its sounds.
    const std::string Directory = Mode == "beside" || Mode == "later" ? ApplicationDirectory() : "";
    for (const std::string& Name : Names) Wave.Play(Directory + Name);
  }
  // The game's own loop must let the sounds play.
  RunFor(Milliseconds);
  return 0;
}
