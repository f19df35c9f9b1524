// Feeds arbitrary bytes, split into lines, through the field, colour and
// integer readers and through InitPieces as a definition list, then plays up
// to a few hundred steps on whatever loaded. The board's size and the steps
// come from a generator seeded with a hash of the input, so every input
// replays the same way.
//
// One board serves all inputs: it is put back into a new board's state
// before each. With BOARD_FUZZ_REPLAY=1 in the environment every input is
// also played on a newly made board, and the two must end alike.

#include <plumo/Colors.h>
#include <plumo/Exception.h>
#include <plumo/Random.h>
#include <plumo/Text.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

using namespace plumo;

namespace {

constexpr int kSteps = 300;
// Once no game runs, each MoveDown settles the piece at the top and paints
// the board twice: the same few paths again and again. Steps stop this many
// after the one that left no game running.
constexpr int kStepsAfterEnd = 16;
constexpr int kMaxBlockSize = 3;  // keeps each full paint small
constexpr std::array<std::uint16_t, 8> kFieldNumbers = {0, 1, 2, 3, 4, 5, 65534, 65535};
constexpr std::array<TColor, 4> kBoardColors = {clBlack, clWhite, clRed, clBtnFace};

using TCells = std::array<std::array<std::int32_t, kBoardRows>, kBoardColumns>;

// What a newly made board starts with, read from one when the target starts.
struct TDefaults {
  TColor Color, GridColor;
  std::uint8_t BlockSize, Rows, Columns;
  bool DrawGrid;
  TStringList Pieces;
  std::optional<std::uint64_t> FixedSeed;
};

struct Board : TZarvoStackle {
  using TZarvoStackle::FBlockSize;
  using TZarvoStackle::FBoard;
  using TZarvoStackle::FColor;
  using TZarvoStackle::FColumns;
  using TZarvoStackle::FCurrent;
  using TZarvoStackle::FCurrentIndex;
  using TZarvoStackle::FDrawGrid;
  using TZarvoStackle::FGridColor;
  using TZarvoStackle::FNextIndex;
  using TZarvoStackle::FPieceList;
  using TZarvoStackle::FPieceX;
  using TZarvoStackle::FPieceY;
  using TZarvoStackle::FRandom;
  using TZarvoStackle::FRows;
  using TZarvoStackle::FRunning;

  TDefaults Defaults() const {
    return {FColor, FGridColor, FBlockSize, FRows, FColumns, FDrawGrid, FPieces, FixedSeed()};
  }

  // Back to the state of a new board. The widget keeps its size: the
  // size writers that every input calls set it from the new values alone.
  void Reset(const TDefaults& D) {
    FRunning = false;
    ClearBoard();
    FPieceX = FPieceY = 0;
    FNextIndex = -1;
    FCurrent.reset();
    FCurrentIndex = 0;
    FreePieces();
    FPieces = D.Pieces;
    UseDefaultPieces = false;
    FColor = D.Color;
    FGridColor = D.GridColor;
    FBlockSize = D.BlockSize;
    FRows = D.Rows;
    FColumns = D.Columns;
    FDrawGrid = D.DrawGrid;
    SetFixedSeed(D.FixedSeed);
    OnLineFull = nullptr;
    OnGameEnd = nullptr;
    OnNewPiece = nullptr;
  }

  // Frees what the input allocated. libFuzzer looks for leaks whenever an
  // input leaves more allocations than frees, which costs more than the input.
  void Release() {
    FreePieces();
    FCurrent.reset();
    TStringList().swap(FPieces);
  }
};

[[noreturn]] void Fail(const char* What) {
  std::fprintf(stderr, "board_fuzz: %s\n", What);
  std::abort();
}

constexpr std::uint64_t kHashStart = 0xcbf29ce484222325u;  // FNV-1a

std::uint64_t Hash(const void* Data, std::size_t Size, std::uint64_t H = kHashStart) {
  const auto* Bytes = static_cast<const std::uint8_t*>(Data);
  for (std::size_t I = 0; I < Size; ++I) H = (H ^ Bytes[I]) * 0x100000001b3u;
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
// names a loaded kind. Left out of the coverage feedback: it is harness code.
__attribute__((no_sanitize("coverage"))) void CheckBoard(const Board& B) {
  const int Columns = B.Columns(), Rows = B.Rows(), Kinds = B.PieceCount();
  for (int C = 0; C < kBoardColumns; ++C) {
    const std::int32_t* Column = B.FBoard[static_cast<std::size_t>(C)].data();
    for (int R = 0; R < kBoardRows; ++R) {
      const std::int32_t Value = Column[R];
      if ((C >= Columns || R >= Rows) && Value != 0) Fail("a settled cell outside the area in play");
      if (Value < 0 || Value > Kinds) Fail("a settled cell names no loaded kind");
    }
  }
}

// Everything a game leaves behind that a later input could see: the cells,
// the pieces, the falling piece, the generator, the properties and the pixels.
std::uint64_t Digest(Board& B) {
  std::uint64_t H = Hash(&B.FBoard, sizeof B.FBoard);
  const auto Add = [&H](const auto& Value) { H = Hash(&Value, sizeof Value, H); };
  const auto AddPiece = [&](const TPiece& P) {
    H = Hash(P.Name.data(), P.Name.size(), H);
    Add(P.Color);
    Add(P.Size);
    Add(P.Matrix);
  };
  Add(B.FPieceX);
  Add(B.FPieceY);
  Add(B.FRunning);
  Add(B.FNextIndex);
  Add(B.FCurrentIndex);
  Add(B.FCurrent != nullptr);
  if (B.FCurrent) AddPiece(*B.FCurrent);
  Add(B.PieceCount());
  if (B.FPieceList)
    for (const TPiece& P : *B.FPieceList) AddPiece(P);
  Add(B.FColor);
  Add(B.FGridColor);
  Add(B.FBlockSize);
  Add(B.FRows);
  Add(B.FColumns);
  Add(B.FDrawGrid);
  Add(B.FixedSeed().has_value());
  Add(B.FixedSeed().value_or(0));
  TRandomGenerator Generator = B.FRandom;  // its next draw, the board's own left alone
  Add(Generator.Random(std::numeric_limits<std::int32_t>::max()));
  Add(B.Width());
  Add(B.Height());
  const QImage& Image = B.Canvas().Image();
  return Hash(Image.constBits(), static_cast<std::size_t>(Image.sizeInBytes()), H);
}

void Play(Board& B, const TStringList& Lines, std::uint64_t Seed) {
  std::mt19937_64 Gen(Seed);
  const auto Pick = [&Gen](int Range) { return static_cast<int>(Gen() % static_cast<std::uint64_t>(Range)); };

  // Drawn in this order so that inputs keep their meaning; the sizes are set
  // first so that the first full paint is already at the input's size.
  const TColor Color = kBoardColors[Pick(kBoardColors.size())];
  const auto Columns = static_cast<std::uint8_t>(Pick(34));
  const auto Rows = static_cast<std::uint8_t>(Pick(54));
  const auto BlockSize = static_cast<std::uint8_t>(Pick(kMaxBlockSize + 1));
  const bool DrawGrid = Pick(2) == 0;
  B.SetColumns(Columns);
  B.SetRows(Rows);
  B.SetBlockSize(BlockSize);
  B.SetColor(Color);
  B.SetDrawGrid(DrawGrid);
  B.SetPieces(Lines);
  B.SetFixedSeed(Seed);
  try {
    B.NewGame();
  } catch (const Exception& E) {
    const std::string_view Message = E.what();
    if (Message != "No pieces to initialize." && Message.rfind("Piece ", 0) != 0) Fail("an unexpected error");
  }

  // The check reads every cell, so it runs only when a step changed one.
  TCells Checked = B.FBoard;
  CheckBoard(B);
  int StepsAfterEnd = 0;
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
    if (std::memcmp(&B.FBoard, &Checked, sizeof Checked) != 0) {  // one call, not one per column
      CheckBoard(B);
      Checked = B.FBoard;
    }
    if (!B.FRunning && ++StepsAfterEnd == kStepsAfterEnd) break;
  }
}

struct TTarget {
  TDefaults Defaults;
  std::unique_ptr<Board> Shared;
  bool Replay = false;
};

TTarget* Target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Our own arguments: QApplication must not take libFuzzer's flags.
  static int Argc = 1;
  static char Name[] = "board_fuzz";
  static char* Argv[] = {Name, nullptr};
  // Neither the application nor the board is ever destroyed: libFuzzer ends
  // with exit(), and a QApplication destroyed among the static objects
  // outlives Qt's own global state, which exit() has already torn down.
  [[maybe_unused]] static auto* App = new QApplication(Argc, Argv);
  Target = new TTarget;
  Target->Shared = std::make_unique<Board>();
  Target->Defaults = Target->Shared->Defaults();
  Target->Replay = qEnvironmentVariableIntValue("BOARD_FUZZ_REPLAY") == 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const TStringList Lines = SplitLines(std::string_view(reinterpret_cast<const char*>(Data), Size));
  for (const std::string& Line : Lines) ReadFields(Line);

  const std::uint64_t Seed = Hash(Data, Size);
  Board& Shared = *Target->Shared;
  Shared.Reset(Target->Defaults);
  Play(Shared, Lines, Seed);
  if (Target->Replay) {
    Board Fresh;
    Play(Fresh, Lines, Seed);
    if (Digest(Shared) != Digest(Fresh)) Fail("the shared board ended unlike a new one");
  }
  Shared.Release();
  return 0;
}
