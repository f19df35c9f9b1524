/*
 * Checks the platform helpers against fixed expectations: reading colour and integer fields,
 * converting colours to RGB, splitting paths and drawing random numbers. The colour field test
 * runs from a table, whose rows go through StringToColorDef one by one, and the other tests spell
 * out their cases in place. The tests share no changing state, so they can run in any order.
 */
#include <plumo/Colors.h>
#include <plumo/Paths.h>
#include <plumo/Random.h>
#include <plumo/Text.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace plumo;

namespace {

// Value counts only where Usable is true; the 0 in the other rows is not compared.
struct TColorCase {
  const char* Text;
  bool Usable;
  TColor Value;
};

// Colour fields: names first (a-z folded, nothing trimmed), then integers.
const TColorCase ColorCases[] = {
    {"clRed", true, 0x0000FF},
    {"clred", true, 0x0000FF},
    {"CLRED", true, 0x0000FF},
    {"clInfoBk", true, static_cast<TColor>(0x80000018u)},
    {"clNone", true, 0x1FFFFFFF},
    {"clScrollBar", true, static_cast<TColor>(0x80000000u)},
    {" clRed", false, 0},
    {"clRed ", false, 0},
    {"cl\xC3\xA9Red", false, 0},
    {"255", true, 255},
    {"   255", true, 255},
    {"\t255", false, 0},
    {"255 ", false, 0},
    {"+255", true, 255},
    {"-1", true, -1},
    {"0000000000000000000042", true, 42},
    {"2147483647", true, 2147483647},
    {"-2147483647", true, -2147483647},
    {"-2147483648", false, 0},
    {"2147483648", false, 0},
    {"99999999999999999999", false, 0},
    {"$FF", true, 255},
    {"$ff", true, 255},
    {"$008000FF", true, 0x008000FF},
    {"$80000000", true, static_cast<TColor>(0x80000000u)},
    {"$FFFFFFFF", true, -1},
    {"$00000000FFFFFFFF", true, -1},
    {"$100000000", false, 0},
    {"$", false, 0},
    {"-$FF", false, 0},
    {"+$FF", false, 0},
    {"$-1", false, 0},
    {"0xFF", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"-", false, 0},
    {"1 2", false, 0},
    {"12a", false, 0},
};

}  // namespace

// Decimal fields stop at 2147483647 either side of zero, while hex fields fill all 32 bits:
// $FFFFFFFF reads as -1, and $100000000 falls back to the default.
TEST(ColorField, ReadsNamesThenIntegers) {
  for (const TColorCase& Case : ColorCases) {
    SCOPED_TRACE(std::string("field '") + Case.Text + "'");
    // No row has this as its Value, so getting it back means the field was refused, not read.
    const TColor Sentinel = 0x123456;
    EXPECT_EQ(StringToColorDef(Case.Text, Sentinel), Case.Usable ? Case.Value : Sentinel);
  }
}

TEST(ColorField, TableHasFortyTwoDistinctNamesInOrder) {
  std::set<std::string> Upper;
  // Folding the case first makes names that differ only in case count as one, as they do in a
  // lookup.
  for (const TColorName& Entry : ColorNames) Upper.insert(UpperCaseAscii(Entry.Name));
  EXPECT_EQ(Upper.size(), 42u);
  EXPECT_EQ(ColorNames.front().Name, "clBlack");
  EXPECT_EQ(ColorNames[15].Name, "clWhite");
  EXPECT_EQ(ColorNames[16].Value, clScrollBar);
  EXPECT_EQ(ColorNames[40].Value, clInfoBk);
  EXPECT_EQ(ColorNames.back().Name, "clNone");
}

TEST(IntegerField, LeavesValueAloneWhenUnusable) {
  // Starts at 7 so that a write by the failed call would show; "-0" then has to replace it with 0.
  std::int32_t Value = 7;
  EXPECT_FALSE(TryStrToInt("abc", Value));
  EXPECT_EQ(Value, 7);
  EXPECT_TRUE(TryStrToInt("-0", Value));
  EXPECT_EQ(Value, 0);
}

TEST(ColorToRgb, MapsPlainColoursFromBgr) {
  // Blue is the high byte: 0x008000FF holds blue 0x80, green 0x00 and red 0xFF.
  EXPECT_EQ(ColorToRgb(0x008000FF), qRgb(0xFF, 0x00, 0x80));
  EXPECT_EQ(ColorToRgb(clBlack), qRgb(0, 0, 0));
  // Values that are neither plain nor system colours use their low three bytes.
  EXPECT_EQ(ColorToRgb(clNone), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(ColorToRgb(-1), qRgb(0xFF, 0xFF, 0xFF));
}

TEST(Paths, DirectoryPartEndsAtAnySeparator) {
  EXPECT_EQ(ExtractFilePath("C:\\Games\\x.exe"), "C:\\Games\\");
  EXPECT_EQ(ExtractFilePath("C:x.exe"), "C:");
  EXPECT_EQ(ExtractFilePath("/opt/plumo/plumo"), "/opt/plumo/");
  EXPECT_EQ(ExtractFilePath("plumo"), "");
}

// The program's own directory is a path of this system: only "/" ends a part.
TEST(Paths, ProgramDirectorySplitsOnSlashOnly) {
  const struct {
    const char* Path;
    const char* Directory;
  } Cases[] = {
      {"/opt/plumo/plumo", "/opt/plumo/"},
      {"/opt/games/plu:mo", "/opt/games/"},
      {"/opt/games/plu\\mo", "/opt/games/"},
      {"/opt/c:\\d/plumo", "/opt/c:\\d/"},
      {"/plumo", "/"},
      {"plu:mo", ""},
      {"", ""},
  };
  for (const auto& Case : Cases) EXPECT_EQ(DirectoryOf(Case.Path), Case.Directory) << Case.Path;
  // Qt gives the directory without a closing slash, hence the one added here.
  EXPECT_EQ(ApplicationDirectory(), QCoreApplication::applicationDirPath().toStdString() + "/");
}

TEST(Random, StaysInRangeAndCoversIt) {
  TRandomGenerator Generator;
  // A fixed seed repeats the same draws, so the coverage check can't fail by chance.
  Generator.SetSeed(1);
  std::set<std::int32_t> Seen;
  for (int I = 0; I < 1000; ++I) {
    const std::int32_t Value = Generator.Random(7);
    ASSERT_GE(Value, 0);
    ASSERT_LT(Value, 7);
    Seen.insert(Value);
  }
  // With each value held to 0 to 6, seven distinct ones mean that none was missed.
  EXPECT_EQ(Seen.size(), 7u);
  EXPECT_EQ(Generator.Random(0), 0);
}

TEST(Random, SameSeedSameSequence) {
  TRandomGenerator A, B;
  A.SetSeed(7);
  B.SetSeed(7);
  // The draws alternate, so state shared by A and B would hand B the number after A's.
  for (int I = 0; I < 100; ++I) ASSERT_EQ(A.Random(1000), B.Random(1000)) << I;
}
