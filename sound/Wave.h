#pragma once
// Wave files: synthesis of short tones (16-bit mono PCM), and reading of the
// PCM sound a file holds. Standard C++ only, so that the build-time generator
// of the game's sound files can use it as well as the sound call.

#include <cstdint>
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

// The speakers a wave file names, in the order of the bits of its channel
// mask (front left, front right, front centre, low frequency, back left,
// back right, front left and right of centre, back centre, side left and
// right, then the top ones): bit i is speaker i.
inline constexpr int kWaveSpeakers = 18;
inline constexpr std::uint32_t kWaveFrontCentre = 1u << 2;

// The most channels and the highest rate that are played: the sound server
// takes no more than 384 kHz.
inline constexpr int kMaxWaveChannels = 8;
inline constexpr int kMaxWaveSampleRate = 384000;

struct TWaveSound {
  int SampleRate = 0;
  int Channels = 0;
  TSampleType Type = TSampleType::Int16;
  std::string Samples;  // whole frames only, never empty
  // The speaker of each channel: channel i is the i-th lowest bit set, and
  // Channels bits are set. The file's own mask where it has a usable one;
  // else the front centre for one channel, and the first speakers for more.
  std::uint32_t Speakers = 0;
};

// The sound of a wave file: integer PCM of 8, 16, 24 (widened to 32) or 32
// bits, or 32-bit float, of 1 to kMaxWaveChannels channels at up to
// kMaxWaveSampleRate. Data cut short by the end of the file is played as far
// as it goes. Nothing for anything else, including a wave without a single
// whole frame; then Refusal, when given, says why, in a few words.
std::optional<TWaveSound> ReadWave(std::string_view Bytes, std::string* Refusal = nullptr);

}  // namespace plumo
