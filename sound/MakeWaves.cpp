// Writes the game's two sound files into a directory, under the names given
// (plumo_wave_files() gives "Line Done.wav" and "Game Over.wav"): for full
// rows a quick bright rising chime, for the end of a game a slower falling
// phrase in minor that ends on a long low note.
//   plumo_make_waves DIRECTORY ROWS_FILE END_FILE

#include "Wave.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace plumo;

namespace {

// Equal-tempered pitch of a key number, A4 = 69 = 440 Hz.
double Pitch(int Key) {
  constexpr int kA4Key = 69;
  constexpr double kA4Hz = 440.0;
  constexpr double kKeysPerOctave = 12.0;
  return kA4Hz * std::pow(2.0, (Key - kA4Key) / kKeysPerOctave);
}

constexpr int kC4 = 60, kD4 = 62, kEb4 = 63, kG4 = 67;
constexpr int kC6 = 84, kE6 = 88, kG6 = 91;

std::string LineDone() {
  constexpr double kStep = 0.07, kLength = 0.32, kVolume = 0.35;
  return SynthesizeWave({{Pitch(kC6), 0 * kStep, kLength, kVolume},
                         {Pitch(kE6), 1 * kStep, kLength, kVolume},
                         {Pitch(kG6), 2 * kStep, kLength, kVolume}},
                        2 * kStep + kLength);
}

std::string GameOver() {
  constexpr double kStep = 0.24, kLength = 0.30, kLastLength = 0.9, kVolume = 0.45;
  return SynthesizeWave({{Pitch(kG4), 0 * kStep, kLength, kVolume},
                         {Pitch(kEb4), 1 * kStep, kLength, kVolume},
                         {Pitch(kD4), 2 * kStep, kLength, kVolume},
                         {Pitch(kC4), 3 * kStep, kLastLength, kVolume}},
                        3 * kStep + kLastLength);
}

bool WriteFile(const std::filesystem::path& Path, const std::string& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  Out.close();
  if (Out) return true;
  std::fprintf(stderr, "Cannot write %s\n", Path.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "Usage: %s DIRECTORY ROWS_FILE END_FILE\n", argv[0]);
    return 2;
  }
  const std::filesystem::path Directory = argv[1];
  const bool Written = WriteFile(Directory / argv[2], LineDone()) && WriteFile(Directory / argv[3], GameOver());
  return Written ? 0 : 1;
}
