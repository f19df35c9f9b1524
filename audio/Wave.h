#pragma once
// Wave files: synthesis of short tones (16-bit mono PCM), and reading of the
// PCM sound a file holds. Standard C++ only, so that the build-time generator
// of the game's sound files can use it as well as the sound call.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumo {

// One note: a sine with a few soft overtones, a short attack and a bell-like
// exponential decay.
struct TNote {
  double Frequency = 0;  // Hz
  double Start = 0;      // seconds from the beginning of the sound
  double Length = 0;     // seconds
  double Volume = 0;     // peak amplitude, 0..1 of full scale
};

constexpr int kWaveSampleRate = 44100;

// The complete bytes of a RIFF wave file of Seconds length holding the mixed
// notes; the mix is clipped to full scale.
std::string SynthesizeWave(const std::vector<TNote>& Notes, double Seconds);

// How the samples of a read sound are stored, each little-endian.
enum class TSampleType { UInt8, Int16, Int32, Float };

struct TWaveSound {
  int SampleRate = 0;
  int Channels = 0;
  TSampleType Type = TSampleType::Int16;
  std::string Samples;  // whole frames only, never empty
};

// The sound of a wave file: integer PCM of 8, 16, 24 (widened to 32) or 32
// bits, or 32-bit float. Data cut short by the end of the file is played as
// far as it goes. Nothing for anything else, including a wave without a
// single whole frame.
std::optional<TWaveSound> ReadWave(std::string_view Bytes);

}  // namespace plumo
