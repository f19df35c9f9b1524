/*
 * Turns notes into the bytes of a wave file, and the bytes of a wave file into samples ready to
 * play. Synthesis adds the notes into one buffer of doubles, then writes a fixed header and the
 * clipped 16-bit samples. Reading walks the chunks, keeps the format it meets, and at the data
 * chunk hands both to one function that checks the format, drops any partial frame and widens
 * 24-bit samples. Nothing is shared between calls, and a sound that cannot be used comes back as
 * an empty optional with a reason.
 */
#include "Wave.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace plumo {

namespace {

// Synthesis.
constexpr int kBitsPerSample = 16;
constexpr int kChannels = 1;
constexpr int kBytesPerSample = kBitsPerSample / 8;
constexpr double kFullScale = 32767.0;
constexpr double kAttackSeconds = 0.006;
// The decay falls to about 1/e^kDecayRate at the end of a note.
constexpr double kDecayRate = 4.0;
// The fade that ends every note smoothly, so nothing clicks.
constexpr double kReleaseSeconds = 0.012;
// Relative loudness of the overtones 1 (the fundamental), 2 and 3.
constexpr double kOvertones[] = {1.0, 0.30, 0.12};

// The file layout.
constexpr std::size_t kWaveHeaderSize = 12;  // "RIFF", its size, "WAVE"
constexpr std::size_t kChunkHeaderSize = 8;  // id, size
constexpr std::uint32_t kFormatChunkSize = 16;
// 4 for "WAVE", 8 + 16 for the format chunk and 8 for the data header make 36; "RIFF" and the size
// field itself are not counted.
constexpr std::uint32_t kRiffSizeBeforeData = 36;  // "WAVE", the format chunk, the data chunk's header
constexpr std::size_t kExtensibleChunkSize = 40;
// Of the channel mask and the sample format in an extensible format chunk.
constexpr std::size_t kChannelMaskOffset = 20;
constexpr std::size_t kSubFormatOffset = 24;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

void PutU16(std::string& Out, std::uint16_t Value) {
  Out += static_cast<char>(Value & 0xFF);
  Out += static_cast<char>(Value >> 8);
}

void PutU32(std::string& Out, std::uint32_t Value) {
  PutU16(Out, static_cast<std::uint16_t>(Value & 0xFFFF));
  PutU16(Out, static_cast<std::uint16_t>(Value >> 16));
}

std::uint16_t GetU16(std::string_view Bytes, std::size_t At) {
  // Without the unsigned casts a byte of 0x80 or more would be sign-extended where char is signed
  // and spoil the other half. The caller must make sure that At + 1 is inside Bytes.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(Bytes[At]) |
                                    static_cast<unsigned char>(Bytes[At + 1]) << 8);
}

std::uint32_t GetU32(std::string_view Bytes, std::size_t At) {
  return GetU16(Bytes, At) | static_cast<std::uint32_t>(GetU16(Bytes, At + 2)) << 16;
}

// T runs from 0 to below Length, which must be above zero. The decay is scaled to the note:
// halfway through a 0.18 s note both ramps are at 1 and the result is exp(-2), about 0.135. In a
// note shorter than both ramps together they overlap and multiply, so it stays below full height.
double Envelope(double T, double Length) {
  const double Attack = std::min(1.0, T / kAttackSeconds);
  const double Release = std::min(1.0, (Length - T) / kReleaseSeconds);
  return Attack * Release * std::exp(-kDecayRate * T / Length);
}

struct TFormat {
  std::uint16_t Tag = 0;
  std::uint16_t Channels = 0;
  std::uint32_t SampleRate = 0;
  std::uint16_t Bits = 0;
  std::uint32_t ChannelMask = 0;  // none
};

TFormat ReadFormat(std::string_view Chunk) {
  // Needs the 16 bytes that ReadWave has checked for. Bytes 8 to 13 are skipped, since MakeSound
  // works out the frame size from channels and bits.
  TFormat Format{GetU16(Chunk, 0), GetU16(Chunk, 2), GetU32(Chunk, 4), GetU16(Chunk, 14)};
  // An extensible chunk that is too short keeps its tag, which MakeSound then refuses.
  if (Format.Tag == kFormatExtensible && Chunk.size() >= kExtensibleChunkSize) {
    Format.Tag = GetU16(Chunk, kSubFormatOffset);
    Format.ChannelMask = GetU32(Chunk, kChannelMaskOffset);
  }
  return Format;
}

// The file's mask when it names one known speaker for each channel.
std::uint32_t SpeakersOf(const TFormat& Format) {
  constexpr std::uint32_t kKnown = (1u << kWaveSpeakers) - 1;
  // A mask of 0 has no bits set, so it never matches a channel count of 1 or more and the default
  // below is taken.
  if ((Format.ChannelMask & ~kKnown) == 0 && std::popcount(Format.ChannelMask) == Format.Channels)
    return Format.ChannelMask;
  // Six channels give (1 << 6) - 1 = 0x3F, the first six speakers. MakeSound has limited the
  // channels before this, which keeps the shift in range.
  return Format.Channels == 1 ? kWaveFrontCentre : (1u << Format.Channels) - 1;
}

// 24-bit samples become the upper three bytes of 32-bit ones.
std::string Widen24(std::string_view Samples) {
  constexpr std::size_t kFrom = 3, kTo = 4;
  std::string Out;
  Out.reserve(Samples.size() / kFrom * kTo);
  for (std::size_t I = 0; I + kFrom <= Samples.size(); I += kFrom) {
    // The zero goes first because the lowest byte comes first: 01 02 03 becomes 00 01 02 03, the
    // same sample times 256, so loudness relative to full scale is kept.
    Out += '\0';
    Out.append(Samples.substr(I, kFrom));
  }
  return Out;
}

std::optional<TWaveSound> Refuse(std::string* Refusal, std::string Why) {
  if (Refusal) *Refusal = std::move(Why);
  return std::nullopt;
}

std::optional<TWaveSound> MakeSound(const TFormat& Format, std::string_view Data, std::string* Refusal) {
  TWaveSound Sound;
  if (Format.Tag == kFormatPcm && Format.Bits == 8)
    Sound.Type = TSampleType::UInt8;
  else if (Format.Tag == kFormatPcm && Format.Bits == 16)
    Sound.Type = TSampleType::Int16;
  else if (Format.Tag == kFormatPcm && (Format.Bits == 24 || Format.Bits == 32))
    Sound.Type = TSampleType::Int32;
  else if (Format.Tag == kFormatFloat && Format.Bits == 32)
    Sound.Type = TSampleType::Float;
  else
    return Refuse(Refusal, "samples of format " + std::to_string(Format.Tag) + " with " +
                               std::to_string(Format.Bits) + " bits, which are not played");
  // Must come before SpeakersOf and the frame size: zero channels would make the remainder below a
  // division by zero.
  if (Format.Channels < 1 || Format.Channels > kMaxWaveChannels)
    return Refuse(Refusal, std::to_string(Format.Channels) + " channels, where 1 to " +
                               std::to_string(kMaxWaveChannels) + " are played");
  if (Format.SampleRate < 1 || Format.SampleRate > kMaxWaveSampleRate)
    return Refuse(Refusal, "a rate of " + std::to_string(Format.SampleRate) + " Hz, where up to " +
                               std::to_string(kMaxWaveSampleRate) + " Hz are played");
  Sound.Channels = Format.Channels;
  Sound.SampleRate = static_cast<int>(Format.SampleRate);
  Sound.Speakers = SpeakersOf(Format);
  const std::size_t FrameBytes = std::size_t{Format.Channels} * (Format.Bits / 8);
  // For 16-bit stereo a frame has 4 bytes, so 10 bytes of data are cut to 8.
  Data = Data.substr(0, Data.size() - Data.size() % FrameBytes);
  if (Data.empty()) return Refuse(Refusal, "no whole frame of sound");
  Sound.Samples = Format.Bits == 24 ? Widen24(Data) : std::string(Data);
  return Sound;
}

}  // namespace

std::string SynthesizeWave(const std::vector<TNote>& Notes, double Seconds) {
  const std::size_t Count = static_cast<std::size_t>(std::max(0.0, Seconds) * kWaveSampleRate);
  std::vector<double> Mix(Count, 0.0);
  double OvertoneSum = 0;
  for (const double Weight : kOvertones) OvertoneSum += Weight;

  for (const TNote& Note : Notes) {
    // Start and Length must not be negative, as a negative count does not convert to std::size_t.
    const std::size_t First = static_cast<std::size_t>(Note.Start * kWaveSampleRate);
    const std::size_t Length = static_cast<std::size_t>(Note.Length * kWaveSampleRate);
    // A note that runs past the end of the sound is cut there. One too short for a single sample
    // is skipped, so Envelope never divides by a zero length.
    for (std::size_t I = 0; I < Length && First + I < Count; ++I) {
      const double T = static_cast<double>(I) / kWaveSampleRate;
      double Value = 0;
      for (std::size_t K = 0; K < std::size(kOvertones); ++K)
        Value += kOvertones[K] * std::sin(2 * std::numbers::pi * Note.Frequency * static_cast<double>(K + 1) * T);
      // Dividing by the sum of the weights, 1.42, keeps a single note within its Volume however
      // its overtones line up.
      Mix[First + I] += Note.Volume * Envelope(T, Note.Length) * Value / OvertoneSum;
    }
  }

  const std::uint32_t DataBytes = static_cast<std::uint32_t>(Count * kBytesPerSample);
  std::string Out;
  Out.reserve(kWaveHeaderSize + kChunkHeaderSize + kFormatChunkSize + kChunkHeaderSize + DataBytes);
  Out += "RIFF";
  PutU32(Out, kRiffSizeBeforeData + DataBytes);
  Out += "WAVEfmt ";
  PutU32(Out, kFormatChunkSize);
  PutU16(Out, kFormatPcm);
  PutU16(Out, kChannels);
  PutU32(Out, kWaveSampleRate);
  PutU32(Out, kWaveSampleRate * kChannels * kBytesPerSample);
  PutU16(Out, kChannels * kBytesPerSample);
  PutU16(Out, kBitsPerSample);
  Out += "data";
  PutU32(Out, DataBytes);
  for (const double Value : Mix) {
    // Notes that sound together can add up to more than 1, and would wrap round to the opposite
    // sign in 16 bits if not clipped.
    const double Clipped = std::clamp(Value, -1.0, 1.0);
    PutU16(Out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(Clipped * kFullScale))));
  }
  return Out;
}

std::optional<TWaveSound> ReadWave(std::string_view Bytes, std::string* Refusal) {
  // The size is tested first, since substr throws when it starts beyond the end.
  if (Bytes.size() < kWaveHeaderSize || Bytes.substr(0, 4) != "RIFF" || Bytes.substr(8, 4) != "WAVE")
    return Refuse(Refusal, "no wave file");
  std::optional<TFormat> Format;
  std::size_t At = kWaveHeaderSize;
  // At never passes the end of Bytes, so this unsigned subtraction cannot wrap.
  while (Bytes.size() - At >= kChunkHeaderSize) {
    const std::string_view Id = Bytes.substr(At, 4);
    const std::size_t Size = GetU32(Bytes, At + 4);
    At += kChunkHeaderSize;
    const std::string_view Chunk = Bytes.substr(At, std::min(Size, Bytes.size() - At));
    // The first data chunk settles the result; whatever follows it is not read.
    if (Id == "data")
      return Format ? MakeSound(*Format, Chunk, Refusal) : Refuse(Refusal, "no format before the sound");
    if (Id == "fmt ") {
      if (Chunk.size() < kFormatChunkSize) return Refuse(Refusal, "a format too short");
      Format = ReadFormat(Chunk);
    }
    // Chunks are padded to an even size.
    const std::size_t Next = Size + Size % 2;
    // Compared with what is left rather than by adding to At, which keeps At within Bytes for the
    // loop condition. A chunk of 5 bytes needs 6 here.
    if (Next > Bytes.size() - At) break;
    At += Next;
  }
  return Refuse(Refusal, "no sound");
}

}  // namespace plumo
