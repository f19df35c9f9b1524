// Feeds arbitrary bytes, split into lines, through the field, colour and
// integer readers and through InitPieces as a definition list, then plays a
// few hundred steps on whatever loaded. The board's size and the steps come
// from a generator seeded with a hash of the input, so every input replays
// the same way.

#include <plumo/Colors.h>
#include <plumo/Exception.h>
#include <plumo/Text.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

using namespace plumo;

namespace {

constexpr int kSteps = 300;
constexpr int kMaxBlockSize = 3;  // keeps each full paint small
constexpr std::array<std::uint16_t, 8> kFieldNumbers = {0, 1, 2, 3, 4, 5, 65534, 65535};
constexpr std::array<TColor, 4> kBoardColors = {clBlack, clWhite, clRed, clBtnFace};

struct Board : TZarvoStackle {
  using TZarvoStackle::FBoard;
  using TZarvoStackle::FRunning;
};

[[noreturn]] void Fail(const char* What) {
  std::fprintf(stderr, "board_fuzz: %s\n", What);
  std::abort();
}

std::uint64_t Hash(const std::uint8_t* Data, std::size_t Size) {
  std::uint64_t H = 0xcbf29ce484222325u;  // FNV-1a
  for (std::size_t I = 0; I < Size; ++I) H = (H ^ Data[I]) * 0x100000001b3u;
  return H;
}

TStringList SplitLines(std::string_view Text) {
  TStringList Lines;
  std::size_t Start = 0;
  while (Start <= Text.size()) {
    const std::size_t End = std::min(Text.find('\n', Start), Text.size());
    Lines.emplace_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return Lines;
}

void ReadFields(const std::string& Line) {
  std::int32_t Value = 0;
  TColor Color = 0;
  for (std::uint16_t N : kFieldNumbers) {
    const std::string Field = GetField(Line, ';', N);
    if (Field.size() > Line.size()) Fail("a field longer than its line");
    StringToColorDef(Field, clWhite);
    TryStrToInt(Field, Value);
    IdentToColor(Field, Color);
  }
  if (!Line.empty()) GetField(Line, Line.front(), 2);
  ColorToRgb(StringToColorDef(Line, clWhite));
}

// No cell outside the area in play holds a value, and every value inside
// names a loaded kind. Left out of the coverage feedback: it runs after every
// step and would otherwise cost most of the time.
__attribute__((no_sanitize("coverage"))) void CheckBoard(const Board& B) {
  const int Columns = B.Columns(), Rows = B.Rows(), Kinds = B.PieceCount();
  for (int C = 0; C < kBoardColumns; ++C)
    for (int R = 0; R < kBoardRows; ++R) {
      const std::int32_t Value = B.FBoard[C][R];
      if ((C >= Columns || R >= Rows) && Value != 0) Fail("a settled cell outside the area in play");
      if (Value < 0 || Value > Kinds) Fail("a settled cell names no loaded kind");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Our own arguments: QApplication must not take libFuzzer's flags.
  static int Argc = 1;
  static char Name[] = "board_fuzz";
  static char* Argv[] = {Name, nullptr};
  static QApplication App(Argc, Argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const TStringList Lines = SplitLines(std::string_view(reinterpret_cast<const char*>(Data), Size));
  for (const std::string& Line : Lines) ReadFields(Line);

  const std::uint64_t Seed = Hash(Data, Size);
  std::mt19937_64 Gen(Seed);
  const auto Pick = [&Gen](int Range) { return static_cast<int>(Gen() % static_cast<std::uint64_t>(Range)); };

  Board B;
  B.SetColor(kBoardColors[Pick(kBoardColors.size())]);
  B.SetColumns(static_cast<std::uint8_t>(Pick(34)));
  B.SetRows(static_cast<std::uint8_t>(Pick(54)));
  B.SetBlockSize(static_cast<std::uint8_t>(Pick(kMaxBlockSize + 1)));
  B.SetDrawGrid(Pick(2) == 0);
  B.SetPieces(Lines);
  B.SetFixedSeed(Seed);
  try {
    B.NewGame();
  } catch (const Exception& E) {
    const std::string_view Message = E.what();
    if (Message != "No pieces to initialize." && Message.rfind("Piece ", 0) != 0) Fail("an unexpected error");
  }

  for (int Step = 0; Step < kSteps; ++Step) {
    switch (Pick(10)) {
      case 0: case 1: case 2: B.MoveDown(); break;
      case 3: B.MoveLeft(); break;
      case 4: B.MoveRight(); break;
      case 5: B.Rotate(1); break;
      case 6: B.Rotate(0); break;
      case 7: B.Drop(); break;
      case 8: B.Paint(); break;
      default:
        if (Pick(20) == 0) B.StopGame();
        else B.MoveDown();
    }
    CheckBoard(B);
  }
  return 0;
}
