// Helper of the end-to-end sound test.
//   play SECONDS NAME...  plays the names through TPlayWav, one right after
//                         the other, then runs the game's event loop for
//                         SECONDS and exits.
//   beep SECONDS          the same with the beep.
//   level FILE FROM TO    reads the raw signed 16-bit little-endian samples
//                         between the byte offsets FROM and TO and prints
//                         their count and the largest magnitude.

#include <plumo/Application.h>
#include <plumo/PlayWav.h>
#include <plumo/Sound.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

using namespace plumo;

namespace {

int Usage() {
  std::fprintf(stderr, "Usage: sound_e2e_helper play SECONDS NAME... | beep SECONDS | level FILE FROM TO\n");
  return 2;
}

int Level(const char* FileName, long long From, long long To) {
  std::ifstream In(FileName, std::ios::binary);
  constexpr long long kSampleBytes = 2;
  From += From % kSampleBytes;  // whole samples only
  if (!In || From > To || !In.seekg(From)) return Usage();
  long long Count = 0;
  int Peak = 0;
  unsigned char Bytes[kSampleBytes];
  for (; From + kSampleBytes <= To && In.read(reinterpret_cast<char*>(Bytes), kSampleBytes); From += kSampleBytes) {
    const auto Sample = static_cast<std::int16_t>(Bytes[0] | (Bytes[1] << 8));
    Peak = std::max(Peak, std::abs(static_cast<int>(Sample)));
    ++Count;
  }
  std::cout << Count << ' ' << Peak << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string Mode = argv[1];
  if (Mode == "level") return argc == 5 ? Level(argv[2], std::atoll(argv[3]), std::atoll(argv[4])) : Usage();
  if (Mode != "play" && Mode != "beep") return Usage();

  QCoreApplication App(argc, argv);
  const int Milliseconds = static_cast<int>(std::atof(argv[2]) * 1000);
  TPlayWav Wave;
  if (Mode == "beep") Beep();
  for (int I = 3; I < argc; ++I) Wave.Play(argv[I]);
  // The game's own loop must let the sounds play.
  QTimer::singleShot(Milliseconds, [] { Application.Terminate(); });
  Application.Run();
  return 0;
}
