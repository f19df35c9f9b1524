/*
 * Checks which file names TPlayWav::Play passes on to the sound call, and how ReadWave turns the
 * bytes of a wave into a TWaveSound or refuses them. Both are driven by tables that one test each
 * walks through. The names are caught by a hook, OnPlaySound, that the fixture sets and clears
 * around its test. The waves are built in memory from little-endian numbers, wrapped in chunks and
 * then in a RIFF header, so a case can be wrong in exactly one place. The last test feeds the
 * output of SynthesizeWave to ReadWave.
 */
#include <plumo/PlayWav.h>
#include <plumo/Sound.h>
#include "Wave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace plumo;

namespace {

using namespace std::string_literals;

// A name of exactly Length characters ending in Suffix.
std::string NameOfLength(std::size_t Length, const std::string& Suffix) {
  // Length must not be less than the suffix's size, since the unsigned difference would wrap to a
  // huge count. For 250 and ".wav" this gives 246 letters and the four of the suffix.
  return std::string(Length - Suffix.size(), 'x') + Suffix;
}

// An empty Played means that no call is made at all, which is not the same as a call with an empty
// name.
struct TNameCase {
  std::string Name;
  std::optional<std::string> Played;  // what reaches the sound call, if anything
};

// The last case needs the s suffix on its literal: without it the string would end at the zero.
// Its full seven characters end in ".wav" and so pass the extension check, yet only "a" arrives.
const TNameCase NameCases[] = {
    // The extension is what follows the last "."; a-z are folded, nothing else.
    {"C:\\Sounds\\a.wav", "C:\\Sounds\\a.wav"},
    {"/opt/plumo/Line Done.wav", "/opt/plumo/Line Done.wav"},
    {"a.Wav", "a.Wav"},
    {"A.WAV", "A.WAV"},
    {".wav", ".wav"},
    {"a.mp3.wav", "a.mp3.wav"},
    {"a.wave", std::nullopt},
    {"a.mp3", std::nullopt},
    {"a.wav.mp3", std::nullopt},
    {"a", std::nullopt},
    {"", std::nullopt},
    {"wav", std::nullopt},
    {"a.wav.", std::nullopt},
    {"a.wav ", std::nullopt},
    {"a.w av", std::nullopt},
    // A separator after the last "." means there is no extension.
    {"C:\\dir.wav\\file", std::nullopt},
    {"C:dir.wav:file", std::nullopt},
    {"/home/dir.wav/file", std::nullopt},
    {"dir.wav/", std::nullopt},
    // Up to 250 characters are played, unshortened.
    {NameOfLength(250, ".wav"), NameOfLength(250, ".wav")},
    {NameOfLength(250, "/a.WAV"), NameOfLength(250, "/a.WAV")},
    {NameOfLength(251, ".wav"), std::nullopt},
    {NameOfLength(10000, ".wav"), std::nullopt},
    // The sound call takes a zero-terminated name, which ends at the first zero.
    {"a\0b.wav"s, "a"},
};

class SoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook is global and holds this fixture's address, so it must not outlive the fixture;
    // TearDown clears it.
    OnPlaySound = [this](const std::string& FileName) { Calls.push_back(FileName); };
  }
  void TearDown() override { OnPlaySound = nullptr; }

  std::vector<std::string> Calls;
};

TEST_F(SoundTest, PlayPassesOnlyShortWaveNames) {
  TPlayWav Wave;
  for (const TNameCase& Case : NameCases) {
    // Without this the names of earlier cases would still be in the list and spoil the comparison.
    Calls.clear();
    Wave.Play(Case.Name);
    // Comparing whole lists also catches a second call for one Play, and a call where none is due.
    const std::vector<std::string> Expected =
        Case.Played ? std::vector<std::string>{*Case.Played} : std::vector<std::string>{};
    EXPECT_EQ(Calls, Expected) << "name '" << Case.Name << "' (" << Case.Name.size() << " characters)";
  }
}

// Low byte first: 0xFFFE becomes FE FF. The braces make a string of exactly two characters, so
// zero bytes are kept.
std::string U16(std::uint16_t Value) { return {static_cast<char>(Value & 0xFF), static_cast<char>(Value >> 8)}; }
// The low half goes first: 44100, which is 0xAC44, becomes 44 AC 00 00.
std::string U32(std::uint32_t Value) { return U16(Value & 0xFFFF) + U16(Value >> 16); }
// The size is given apart from the body and no padding is added, so that a case can declare a size
// that does not match, such as 1000 for seven bytes.
std::string Chunk(const std::string& Id, const std::string& Body, std::uint32_t Size) { return Id + U32(Size) + Body; }
// Chunks start at even offsets, so an odd body gets a zero byte that its size does not count:
// "odd" declares 3 and takes 4.
std::string Chunk(const std::string& Id, const std::string& Body) {
  return Chunk(Id, Body, static_cast<std::uint32_t>(Body.size())) + std::string(Body.size() % 2, '\0');
}
// The size counts the word "WAVE" and the chunks, but not the eight bytes before it; without
// chunks it is 4.
std::string Riff(const std::string& Chunks) { return "RIFF" + U32(static_cast<std::uint32_t>(Chunks.size() + 4)) + "WAVE" + Chunks; }
// The fields every format chunk starts with.
std::string FormatFields(std::uint16_t Tag, std::uint16_t Channels, std::uint32_t Rate, std::uint16_t Bits) {
  // The bytes of one frame: two channels of 16 bits give 4. The division rounds down, so one
  // channel of 4 bits gives 0.
  const std::uint16_t Align = static_cast<std::uint16_t>(Channels * Bits / 8);
  return U16(Tag) + U16(Channels) + U32(Rate) + U32(Rate * Align) + U16(Align) + U16(Bits);
}
std::string Fmt(std::uint16_t Tag, std::uint16_t Channels, std::uint32_t Rate, std::uint16_t Bits) {
  return Chunk("fmt ", FormatFields(Tag, Channels, Rate, Bits));
}
// The format chunk that names its sample format in a sub-format code, and
// its channels' speakers in a mask.
std::string FmtExtensible(std::uint16_t SubFormat, std::uint16_t Channels, std::uint32_t Rate, std::uint16_t Bits,
                          std::uint32_t Mask = 0) {
  // The 22 extra bytes are the valid bits (2), the mask (4), the sub-format (2) and the tail (14),
  // which makes a body of 40 bytes with the 16 common ones and this size field.
  constexpr std::uint16_t kExtensible = 0xFFFE, kExtraSize = 22;
  const std::string GuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return Chunk("fmt ", FormatFields(kExtensible, Channels, Rate, Bits) + U16(kExtraSize) + U16(Bits) + U32(Mask) +
                           U16(SubFormat) + GuidTail);
}

constexpr std::uint16_t kPcm = 1, kFloat = 3, kAdpcm = 2;
// Speaker masks: front centre; front left and right; those with the low
// frequency, back left and right and front left of centre; the usual 6.1
// (back centre, sides) and 7.1 (backs, sides) of wave files.
constexpr std::uint32_t kMono = 0x4, kStereo = 0x3, kFirstSeven = 0x7F, kSixOne = 0x70F, kSevenOne = 0x63F;

// With a Sound, the test wants every field equal and no refusal text; without one, Refusal must be
// found in the text.
struct TWaveCase {
  const char* Name;
  std::string Bytes;
  std::optional<TWaveSound> Sound;
  // An empty text is found in any string, so a case without a sound has to fill this in to check
  // the reason.
  std::string Refusal = "";  // a part of what is said when there is no sound
};

TWaveSound Sound(int Rate, int Channels, TSampleType Type, const std::string& Samples, std::uint32_t Speakers) {
  return {Rate, Channels, Type, Samples, Speakers};
}

// 16-bit frames of the given channels, each sample two letters.
std::string Frames(int Channels, int Count) { return std::string(static_cast<std::size_t>(2 * Channels * Count), 'a'); }

// Some expected values are worked out by hand. The 24-bit sample 01 02 03 gets a zero low byte and
// becomes 00 01 02 03, which keeps its level relative to full scale. Seven bytes of 16-bit stereo
// hold one whole frame of four, so "abcd" remains. The file cut at 30 bytes has 12 of header, 8 of
// chunk header and only 10 of the 16 format bytes. The mask 0x80000001 has the right number of
// bits for two channels, but is still replaced by the stereo one.
const TWaveCase WaveCases[] = {
    {"16-bit mono", Riff(Fmt(kPcm, 1, 44100, 16) + Chunk("data", "\x01\x02\x03\x04")),
     Sound(44100, 1, TSampleType::Int16, "\x01\x02\x03\x04", kMono)},
    {"8-bit stereo", Riff(Fmt(kPcm, 2, 8000, 8) + Chunk("data", "\x80\x7F")),
     Sound(8000, 2, TSampleType::UInt8, "\x80\x7F", kStereo)},
    {"24-bit widened to 32", Riff(Fmt(kPcm, 1, 48000, 24) + Chunk("data", "\x01\x02\x03\x04\x05\x06")),
     Sound(48000, 1, TSampleType::Int32, std::string("\0\x01\x02\x03\0\x04\x05\x06", 8), kMono)},
    {"32-bit integer", Riff(Fmt(kPcm, 1, 22050, 32) + Chunk("data", "abcd")),
     Sound(22050, 1, TSampleType::Int32, "abcd", kMono)},
    {"32-bit float", Riff(Fmt(kFloat, 1, 22050, 32) + Chunk("data", "abcd")),
     Sound(22050, 1, TSampleType::Float, "abcd", kMono)},
    {"extensible integer", Riff(FmtExtensible(kPcm, 2, 44100, 16) + Chunk("data", "abcd")),
     Sound(44100, 2, TSampleType::Int16, "abcd", kStereo)},
    {"extensible float", Riff(FmtExtensible(kFloat, 1, 44100, 32) + Chunk("data", "abcd")),
     Sound(44100, 1, TSampleType::Float, "abcd", kMono)},
    {"other chunks, one of odd size, are skipped",
     Riff(Chunk("LIST", "odd") + Fmt(kPcm, 1, 44100, 16) + Chunk("fact", "1234") + Chunk("data", "ab")),
     Sound(44100, 1, TSampleType::Int16, "ab", kMono)},
    {"data cut short plays its whole frames", Riff(Fmt(kPcm, 2, 44100, 16) + Chunk("data", "abcdefg", 1000)),
     Sound(44100, 2, TSampleType::Int16, "abcd", kStereo)},
    {"data beyond its size is not played", Riff(Fmt(kPcm, 1, 44100, 16) + Chunk("data", "abcdef", 2)),
     Sound(44100, 1, TSampleType::Int16, "ab", kMono)},
    // Up to eight channels, each for its speaker: the file's mask, where it
    // names one speaker for each channel, else the first speakers in order.
    {"seven channels", Riff(Fmt(kPcm, 7, 44100, 16) + Chunk("data", Frames(7, 2))),
     Sound(44100, 7, TSampleType::Int16, Frames(7, 2), kFirstSeven)},
    {"seven channels, 6.1", Riff(FmtExtensible(kPcm, 7, 48000, 16, kSixOne) + Chunk("data", Frames(7, 1))),
     Sound(48000, 7, TSampleType::Int16, Frames(7, 1), kSixOne)},
    {"eight channels, 7.1", Riff(FmtExtensible(kPcm, 8, 48000, 16, kSevenOne) + Chunk("data", Frames(8, 1))),
     Sound(48000, 8, TSampleType::Int16, Frames(8, 1), kSevenOne)},
    {"a mask of too few speakers", Riff(FmtExtensible(kPcm, 7, 48000, 16, kStereo) + Chunk("data", Frames(7, 1))),
     Sound(48000, 7, TSampleType::Int16, Frames(7, 1), kFirstSeven)},
    {"a mask of unknown speakers", Riff(FmtExtensible(kPcm, 2, 48000, 16, 0x80000001) + Chunk("data", Frames(2, 1))),
     Sound(48000, 2, TSampleType::Int16, Frames(2, 1), kStereo)},
    {"the highest rate", Riff(Fmt(kPcm, 1, 384000, 16) + Chunk("data", "ab")),
     Sound(384000, 1, TSampleType::Int16, "ab", kMono)},
    {"nothing", "", std::nullopt, "no wave file"},
    {"text", "no wave here\n", std::nullopt, "no wave file"},
    {"header only", "RIFF\x04\x00\x00\x00WAVE"s, std::nullopt, "no sound"},
    {"header of a cut-short file", Riff(Fmt(kPcm, 1, 44100, 16)).substr(0, 30), std::nullopt, "a format too short"},
    {"no format", Riff(Chunk("data", "abcd")), std::nullopt, "no format before the sound"},
    {"data before the format", Riff(Chunk("data", "abcd") + Fmt(kPcm, 1, 44100, 16)), std::nullopt,
     "no format before the sound"},
    {"format without data", Riff(Fmt(kPcm, 1, 44100, 16)), std::nullopt, "no sound"},
    {"empty data", Riff(Fmt(kPcm, 1, 44100, 16) + Chunk("data", "")), std::nullopt, "no whole frame"},
    {"data shorter than a frame", Riff(Fmt(kPcm, 2, 44100, 16) + Chunk("data", "abc", 1000)), std::nullopt,
     "no whole frame"},
    {"compressed", Riff(Fmt(kAdpcm, 1, 44100, 4) + Chunk("data", "abcd")), std::nullopt, "format 2 with 4 bits"},
    {"12 bits", Riff(Fmt(kPcm, 1, 44100, 12) + Chunk("data", "abcd")), std::nullopt, "format 1 with 12 bits"},
    {"64-bit float", Riff(Fmt(kFloat, 1, 44100, 64) + Chunk("data", "abcdefgh")), std::nullopt,
     "format 3 with 64 bits"},
    {"no channels", Riff(Fmt(kPcm, 0, 44100, 16) + Chunk("data", "abcd")), std::nullopt, "0 channels"},
    {"nine channels", Riff(Fmt(kPcm, 9, 44100, 8) + Chunk("data", "abcdefghi")), std::nullopt,
     "9 channels, where 1 to 8"},
    {"rate 0", Riff(Fmt(kPcm, 1, 0, 16) + Chunk("data", "abcd")), std::nullopt, "a rate of 0 Hz"},
    // More than the sound server takes.
    {"768 kHz", Riff(Fmt(kPcm, 1, 768000, 16) + Chunk("data", "abcd")), std::nullopt,
     "a rate of 768000 Hz, where up to 384000 Hz"},
    {"eight channels at 768 kHz", Riff(Fmt(kPcm, 8, 768000, 8) + Chunk("data", "abcdefgh")), std::nullopt,
     "768000 Hz"},
    {"rate beyond any device", Riff(Fmt(kPcm, 1, 0xFFFFFFFF, 16) + Chunk("data", "abcd")), std::nullopt,
     "a rate of 4294967295 Hz"},
    {"short format chunk", Riff(Chunk("fmt ", U16(kPcm) + U16(1) + U32(44100)) + Chunk("data", "abcd")), std::nullopt,
     "a format too short"},
    {"chunk larger than the file", Riff(Chunk("LIST", "ab", 0xFFFFFFFF) + Fmt(kPcm, 1, 44100, 16) + Chunk("data", "ab")),
     std::nullopt, "no sound"},
    {"another byte order", "RIFX" + Riff(Fmt(kPcm, 1, 44100, 16) + Chunk("data", "ab")).substr(4), std::nullopt,
     "no wave file"},
};

TEST(WaveTest, ReadWaveTakesPcmAndRefusesTheRest) {
  for (const TWaveCase& Case : WaveCases) {
    // Fresh for each case, so that a text left by an earlier refusal cannot pass for this one's.
    std::string Refusal;
    const std::optional<TWaveSound> Sound = ReadWave(Case.Bytes, &Refusal);
    // This has to stop the test on a mismatch, since both optionals are dereferenced below.
    ASSERT_EQ(Sound.has_value(), Case.Sound.has_value()) << Case.Name;
    if (!Sound) {
      EXPECT_NE(Refusal.find(Case.Refusal), std::string::npos) << Case.Name << ": " << Refusal;
      continue;
    }
    EXPECT_EQ(Sound->SampleRate, Case.Sound->SampleRate) << Case.Name;
    EXPECT_EQ(Sound->Channels, Case.Sound->Channels) << Case.Name;
    EXPECT_EQ(Sound->Type, Case.Sound->Type) << Case.Name;
    EXPECT_EQ(Sound->Samples, Case.Sound->Samples) << Case.Name;
    EXPECT_EQ(Sound->Speakers, Case.Sound->Speakers) << Case.Name;
    // A wave that is taken must leave the refusal text untouched.
    EXPECT_EQ(Refusal, "") << Case.Name;
  }
}

// What is synthesized reads back as the same number of samples, audible and
// within full scale.
TEST(WaveTest, SynthesizedWaveReadsBack) {
  constexpr double kSeconds = 0.25;
  const std::optional<TWaveSound> Sound = ReadWave(SynthesizeWave({{440, 0, 0.2, 0.5}, {660, 0.1, 0.15, 0.5}}, kSeconds));
  ASSERT_TRUE(Sound);
  EXPECT_EQ(Sound->SampleRate, kWaveSampleRate);
  EXPECT_EQ(Sound->Channels, 1);
  EXPECT_EQ(Sound->Type, TSampleType::Int16);
  // Two bytes a sample. The cast drops any part of a sample before the doubling, so the size is
  // even and the loop below can read bytes in pairs.
  ASSERT_EQ(Sound->Samples.size(), static_cast<std::size_t>(kSeconds * kWaveSampleRate) * 2);
  int Peak = 0;
  for (std::size_t I = 0; I < Sound->Samples.size(); I += 2) {
    // The bytes pass through unsigned char because a signed low byte such as 0x80 would extend its
    // sign over the high byte. The pair 00 80 gives 0x8000, which is -32768.
    const auto Sample = static_cast<std::int16_t>(static_cast<unsigned char>(Sound->Samples[I]) |
                                                  static_cast<unsigned char>(Sound->Samples[I + 1]) << 8);
    // Widened to int first, where the absolute value of -32768 fits.
    Peak = std::max(Peak, std::abs(static_cast<int>(Sample)));
  }
  // About a quarter of full scale, so that silence or a faint trace of sound fails.
  EXPECT_GT(Peak, 8000);
  // Only a sample of -32768 can exceed this, as its absolute value is 32768.
  EXPECT_LE(Peak, 32767);
}

}  // namespace
