// Reads arbitrary bytes as a wave file. Whatever ReadWave accepts must be a
// sound the player can take as it is: a RIFF wave, a sane rate and channel
// count, whole frames only, never empty, and samples that are bytes of the
// input (24-bit ones widened) right after a data chunk's header. Reading is
// repeatable, and a file cut right after those samples reads the same.

#include "Wave.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace plumo;

namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kWidened = 4, kNarrow = 3;  // bytes of a 24-bit sample as read, and in the file

[[noreturn]] void Fail(const char* What) {
  std::fprintf(stderr, "wave_fuzz: %s\n", What);
  std::abort();
}

std::size_t SampleBytes(TSampleType Type) {
  switch (Type) {
    case TSampleType::UInt8: return 1;
    case TSampleType::Int16: return 2;
    case TSampleType::Int32:
    case TSampleType::Float: return 4;
  }
  Fail("an unknown sample type");
}

bool Same(const TWaveSound& A, const TWaveSound& B) {
  return A.SampleRate == B.SampleRate && A.Channels == B.Channels && A.Type == B.Type && A.Samples == B.Samples;
}

// 32-bit samples whose low byte is zero, as 24-bit ones: what a 24-bit file
// holds if that is what was widened.
std::optional<std::string> Narrowed(const std::string& Samples) {
  std::string Out;
  for (std::size_t I = 0; I + kWidened <= Samples.size(); I += kWidened) {
    if (Samples[I] != '\0') return std::nullopt;
    Out.append(Samples, I + 1, kNarrow);
  }
  return Out;
}

// Where the input ends right after Raw, for the last place where Raw follows
// a data chunk's header; 0 when there is none.
std::size_t EndOfSamples(std::string_view Bytes, std::string_view Raw) {
  std::size_t Found = 0;
  for (std::size_t At = Bytes.find("data"); At != std::string_view::npos; At = Bytes.find("data", At + 1)) {
    const std::size_t Start = At + kChunkHeaderSize;
    if (Start <= Bytes.size() && Bytes.size() - Start >= Raw.size() && Bytes.compare(Start, Raw.size(), Raw) == 0)
      Found = Start + Raw.size();
  }
  return Found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
  const std::optional<TWaveSound> Sound = ReadWave(Bytes);
  if (!Sound) return 0;

  if (Bytes.substr(0, 4) != "RIFF" || Bytes.substr(8, 4) != "WAVE") Fail("accepted without a RIFF wave header");
  if (Sound->Channels < 1 || Sound->Channels > kMaxWaveChannels) Fail("a channel count out of range");
  if (Sound->SampleRate < 1 || Sound->SampleRate > kMaxWaveSampleRate) Fail("a sample rate out of range");
  const std::size_t Frame = static_cast<std::size_t>(Sound->Channels) * SampleBytes(Sound->Type);
  if (Sound->Samples.empty()) Fail("an empty sound");
  if (Sound->Samples.size() % Frame != 0) Fail("a partial frame");

  // The samples as the file holds them: as read, or narrowed back to 24 bits.
  // The later end of the two is at or after the end of the samples played.
  std::size_t End = EndOfSamples(Bytes, Sound->Samples);
  if (Sound->Type == TSampleType::Int32)
    if (const std::optional<std::string> Raw = Narrowed(Sound->Samples))
      End = std::max(End, EndOfSamples(Bytes, *Raw));
  if (End == 0) Fail("samples that do not follow a data chunk's header in the input");

  const std::optional<TWaveSound> Again = ReadWave(Bytes);
  if (!Again || !Same(*Sound, *Again)) Fail("a second read differs");
  const std::optional<TWaveSound> Cut = ReadWave(Bytes.substr(0, End));
  if (!Cut || !Same(*Sound, *Cut)) Fail("the file cut after its samples reads differently");
  return 0;
}
