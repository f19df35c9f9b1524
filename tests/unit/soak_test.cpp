// A long deterministic game: a million random operations on one board, with
// its state checked against a simple model of the well after every one.
//
// The model keeps its own copy of the settled cells, predicts every landing
// and removes full rows its own way, so the rows reported through OnLineFull
// are checked against rows counted independently of the component.
//
// PLUMO_SOAK_OPERATIONS overrides the number of operations (the sanitizer run
// uses fewer, since it is several times slower).
//
// A second, shorter run plays on a shown board and checks that the window
// always ends up showing what the board drew.

#include "BoardProbe.h"
#include <plumo/Exception.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace plumo;

namespace {

constexpr std::int64_t kDefaultOperations = 1'000'000;
constexpr std::uint64_t kSeed = 0x5EED'0006;

// Definition lists that the games switch between: the built-in and window
// kinds, odd but valid lines, colours that clash with the board's, a list
// whose third line is rejected, and one that loads nothing.
const std::vector<TStringList> kLists = {
    {"Stick;clWhite;4;0100010001000100", "Block;clRed;2;1111", "Z;clLime;3;110011000", "S;clAqua;3;011110000",
     "T;clFuchsia;3;010111000", "L;clBlue;3;010010011", "Inverse L;clYellow;3;010010110", "Cross;clGray;3;010111010",
     "New Sqaure;clMaroon;3;000010000", "Forward Slash;$008000FF;3;001010100"},
    {"Ring;clNavy;5;1111110001100011000111111", "Dot;clTeal;1;1", "", "Long;$00FF8000;5;11111",
     "Plus;clOlive;5;0010000100111110010000100", "Corner;clSilver;5;0000000000000000000000001"},
    {"X;nonsense;0;1", "X;clRed;9;1", "X;clRed;abc;1", "X;clRed;3 ;111", "X; 255;2;11;extra;more",
     "X;clBtnFace;2;0110", "X;clNone;4;0000000000001111", "X;-1;3;100010001"},
    {"Black;clBlack;3;111010000", "White;clWhite;2;11", "Red;255;3;010111000"},
    {"Fine;clRed;2;11", "", "Empty;clLime;3;000000000", "Unread;clBlue;2;11"},
    {"", ""},
};

const std::array<TColor, 6> kBoardColors = {clBlack, clWhite, clRed, clNavy, clBtnFace, clNone};
const std::array<std::uint8_t, 8> kBlockSizes = {0, 1, 2, 3, 5, 8, 12, 16};

std::int64_t OperationCount() {
  const char* Text = std::getenv("PLUMO_SOAK_OPERATIONS");
  if (Text == nullptr || *Text == '\0') return kDefaultOperations;
  return std::strtoll(Text, nullptr, 10);
}

struct ModelCell {
  std::int32_t Value = 0;
  bool Known = false;  // the value named a loaded kind when it was written
};
using ModelBoard = std::array<std::array<ModelCell, kBoardRows>, kBoardColumns>;

struct Counts {
  std::int64_t Games = 0, FailedGames = 0, GameEnds = 0, Landings = 0, Rows = 0, Swaps = 0;
};

class Soak {
public:
  explicit Soak(std::uint64_t Seed) : FGen(Seed) {
    Board.OnLineFull = [this](QObject* Sender, std::int32_t Lines) {
      EXPECT_EQ(Sender, &Board);
      FReportedRows += Lines;
    };
    Board.OnGameEnd = [this](QObject* Sender) {
      EXPECT_EQ(Sender, &Board);
      ++FGameEnds;
    };
    Board.OnNewPiece = [this](QObject* Sender, std::int32_t Piece) {
      EXPECT_EQ(Sender, &Board);
      EXPECT_EQ(Piece, Board.FCurrentIndex);
      EXPECT_TRUE(Piece >= 0 && Piece < Board.PieceCount()) << Piece;
      FPlaced = Placement{Board.FPieceX, Board.FPieceY, Board.FCurrent->Matrix};
    };
    for (const TStringList& List : kLists) FListCounts.push_back(Loadable(List));
  }

  // Runs until done or until the first failed check; returns the operations run.
  std::int64_t Run(std::int64_t Operations) {
    NewGame();
    for (std::int64_t I = 1; I <= Operations; ++I) {
      Step();
      Check();
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "after operation " << I << ": " << FLastOperation;
        return I;
      }
    }
    return Operations;
  }

  const Counts& Totals() const { return FCounts; }

private:
  struct Placement {
    std::int32_t X, Y;
    TShapeMatrix Matrix;
  };

  std::int32_t Pick(std::int32_t Range) { return std::uniform_int_distribution<std::int32_t>(0, Range - 1)(FGen); }
  bool Chance(double P) { return std::uniform_real_distribution<double>(0.0, 1.0)(FGen) < P; }

  // How many kinds a list loads before its first rejected line.
  static std::int32_t Loadable(const TStringList& List) {
    Probe Scratch;
    Scratch.SetPieces(List);
    try {
      Scratch.InitPieces();
    } catch (const Exception&) {
    }
    return Scratch.PieceCount();
  }

  struct Choice {
    std::int32_t Weight;
    void (Soak::*Operation)();
  };
  static constexpr double kNewGameAfterTheEnd = 0.05;

  void Step() {
    // Operations and their relative weights; the odd ones are rare, so that
    // games last long enough to fill rows.
    static constexpr std::array<Choice, 12> kChoices = {{
        {406, &Soak::Gravity},
        {160, &Soak::ShiftLeft},
        {160, &Soak::ShiftRight},
        {110, &Soak::TurnClockwise},
        {30, &Soak::TurnBack},
        {100, &Soak::Drop},
        {15, &Soak::WriteLook},
        {10, &Soak::TryLockedWrites},
        {5, &Soak::Repaint},
        {2, &Soak::SwapWhileRunning},
        {1, &Soak::Stop},
        {1, &Soak::NewGame},
    }};
    FReportedRows = 0;
    FExpectedRows = 0;
    FGameEnds = 0;
    FPainted = false;
    if (!Board.FRunning && Chance(kNewGameAfterTheEnd)) return NewGame();
    std::int32_t Total = 0;
    for (const Choice& C : kChoices) Total += C.Weight;
    std::int32_t Roll = Pick(Total);
    for (const Choice& C : kChoices) {
      if (Roll < C.Weight) return (this->*C.Operation)();
      Roll -= C.Weight;
    }
  }

  // --- the model ----------------------------------------------------------

  bool FitsModel(const TShapeMatrix& Shape, std::int32_t X, std::int32_t Y) const {
    const int Side = Board.FCurrent->Size;
    for (int C = 0; C < Side; ++C)
      for (int R = 0; R < Side; ++R) {
        if (Shape[C][R] == 0) continue;
        const std::int32_t Column = X + C, Row = Y + R;
        if (Column < 1 || Column > Board.Columns() || Row > Board.Rows()) return false;
        if (Row >= 1 && FModel[Column - 1][Row - 1].Value != 0) return false;
      }
    return true;
  }

  // A piece that lands where it covers settled cells ends the game, as one
  // that sticks out above the well does.
  bool LandingEnds(std::int32_t X, std::int32_t Y) const {
    if (Y <= 0) return true;
    if (!Board.FCurrent) return false;
    const int Side = Board.FCurrent->Size;
    for (int C = 0; C < Side; ++C)
      for (int R = 0; R < Side; ++R) {
        const std::int32_t Column = X + C, Row = Y + R;
        if (Board.FCurrent->Matrix[C][R] != 0 && Column >= 1 && Column <= Board.Columns() && Row >= 1 &&
            Row <= Board.Rows() && FModel[Column - 1][Row - 1].Value != 0)
          return true;
      }
    return false;
  }

  bool CanFall(std::int32_t DX, std::int32_t DY) const {
    return Board.FRunning && Board.FCurrent && FitsModel(Board.FCurrent->Matrix, Board.FPieceX + DX, Board.FPieceY + DY);
  }

  // Writes the current piece at (X, Y) into the model and removes full rows;
  // returns the number of rows removed.
  std::int32_t LandModel(std::int32_t X, std::int32_t Y) {
    ++FCounts.Landings;
    if (Board.FCurrent) {
      const std::int32_t Value = Board.FCurrentIndex + 1;
      const bool Known = Value <= Board.PieceCount();
      const int Side = Board.FCurrent->Size;
      for (int C = 0; C < Side; ++C)
        for (int R = 0; R < Side; ++R) {
          const std::int32_t Column = X + C, Row = Y + R;
          if (Board.FCurrent->Matrix[C][R] != 0 && Column >= 1 && Column <= Board.Columns() && Row >= 1 &&
              Row <= Board.Rows())
            FModel[Column - 1][Row - 1] = ModelCell{Value, Known};
        }
    }
    // Keep the rows that are not full, bottom first, and pad with empty rows.
    const int Columns = Board.Columns(), Rows = Board.Rows();
    int Target = Rows;
    for (int Row = Rows; Row >= 1; --Row) {
      bool Full = true;
      for (int C = 0; C < Columns; ++C) Full = Full && FModel[C][Row - 1].Value != 0;
      if (Full) continue;
      for (int C = 0; C < Columns; ++C) FModel[C][Target - 1] = FModel[C][Row - 1];
      --Target;
    }
    const int Removed = Target;
    for (; Target >= 1; --Target)
      for (int C = 0; C < Columns; ++C) FModel[C][Target - 1] = ModelCell{};
    FCounts.Rows += Removed;
    FPainted = true;
    return Removed;
  }

  // --- operations ---------------------------------------------------------

  void Gravity() {
    FLastOperation = "MoveDown";
    const std::int32_t X = Board.FPieceX, Y = Board.FPieceY;
    const bool Loaded = Board.PieceCount() > 0, Falls = CanFall(0, 1), Final = LandingEnds(X, Y);
    const bool Ends = Board.FRunning && Final;
    std::int32_t Expected = 0;
    if (Loaded && Falls) Expected = 1;
    if (Loaded && !Falls) {
      Expected = Final ? -1 : 0;
      FExpectedRows = LandModel(X, Y);
    }
    EXPECT_EQ(Board.MoveDown(), Expected);
    if (Expected == 1) {
      EXPECT_EQ(Board.FPieceY, Y + 1);
    }
    EXPECT_EQ(FGameEnds, Loaded && !Falls && Ends ? 1 : 0);
    if (FGameEnds > 0) ++FCounts.GameEnds;
  }

  void Drop() {
    FLastOperation = "Drop";
    if (Board.PieceCount() == 0) {
      EXPECT_TRUE(Board.Drop());
      return;
    }
    std::int32_t Distance = 1;
    while (CanFall(0, Distance)) ++Distance;
    // The piece rests one row above the collision; the closing gravity step
    // lands it only when it could not stand where it was.
    const std::int32_t Rest = Board.FPieceY + Distance - 2;
    const bool Lands = !CanFall(0, Distance - 1);
    const std::int32_t X = Board.FPieceX;
    const bool Ends = Board.FRunning && LandingEnds(X, Rest);
    if (Lands) FExpectedRows = LandModel(X, Rest);
    EXPECT_TRUE(Board.Drop());
    if (!Lands) {
      EXPECT_EQ(Board.FPieceY, Rest + 1);
    }
    EXPECT_EQ(FGameEnds, Lands && Ends ? 1 : 0);
    if (FGameEnds > 0) ++FCounts.GameEnds;
  }

  void ShiftLeft() { Shift(-1); }
  void ShiftRight() { Shift(1); }
  void TurnClockwise() { Turn(1); }
  void TurnBack() { Turn(0); }

  void Repaint() {
    FLastOperation = "Paint";
    Board.Paint();
    FPainted = true;
  }

  void Stop() {
    FLastOperation = "StopGame";
    Board.StopGame();
  }

  void Shift(std::int32_t DX) {
    FLastOperation = DX < 0 ? "MoveLeft" : "MoveRight";
    const std::int32_t X = Board.FPieceX;
    const bool Moves = CanFall(DX, 0);
    EXPECT_EQ(DX < 0 ? Board.MoveLeft() : Board.MoveRight(), Moves);
    EXPECT_EQ(Board.FPieceX, Moves ? X + DX : X);
  }

  void Turn(std::uint8_t Direction) {
    FLastOperation = "Rotate(" + std::to_string(Direction) + ")";
    if (!Board.FCurrent) {
      Board.Rotate(Direction);
      return;
    }
    const TShapeMatrix Before = Board.FCurrent->Matrix;
    const TShapeMatrix Turned = RotateMatrix(Before, static_cast<std::uint8_t>(Board.FCurrent->Size), Direction);
    const bool Turns = Board.FRunning && FitsModel(Turned, Board.FPieceX, Board.FPieceY);
    Board.Rotate(Direction);
    EXPECT_EQ(Board.FCurrent->Matrix, Turns ? Turned : Before);
  }

  // Colour and grid writers work at any time and repaint at once.
  void WriteLook() {
    switch (Pick(3)) {
      case 0:
        FLastOperation = "SetColor";
        Board.SetColor(kBoardColors[Pick(kBoardColors.size())]);
        break;
      case 1:
        FLastOperation = "SetGridColor";
        Board.SetGridColor(kBoardColors[Pick(kBoardColors.size())]);
        break;
      default:
        FLastOperation = "SetDrawGrid";
        Board.SetDrawGrid(!Board.DrawGrid());
    }
    FPainted = true;
  }

  // Size and definition writers are ignored while a game runs. (Between
  // games they take effect; NewGame writes them then.)
  void TryLockedWrites() {
    if (!Board.FRunning) return Gravity();
    FLastOperation = "size and definition writes";
    const auto Rows = Board.Rows(), Columns = Board.Columns(), Block = Board.BlockSize();
    const TStringList Pieces = Board.GetPieces();
    WriteSizes();
    Board.SetPieces(kLists[Pick(kLists.size())]);
    EXPECT_EQ(Board.Rows(), Rows);
    EXPECT_EQ(Board.Columns(), Columns);
    EXPECT_EQ(Board.BlockSize(), Block);
    EXPECT_EQ(Board.GetPieces(), Pieces);
  }

  void WriteSizes() {
    Board.SetRows(static_cast<std::uint8_t>(Pick(60)));
    Board.SetColumns(static_cast<std::uint8_t>(Pick(34)));
    Board.SetBlockSize(kBlockSizes[Pick(kBlockSizes.size())]);
  }

  // The definition list may be edited during a game; the next InitPieces
  // reads it. Cells of kinds that are then no longer loaded keep their value.
  void SwapWhileRunning() {
    if (!Board.FRunning || FSwappedThisGame) return Gravity();
    FLastOperation = "InitPieces while running";
    FSwappedThisGame = true;
    ++FCounts.Swaps;
    Board.GetPieces() = kLists[Pick(kLists.size())];
    try {
      EXPECT_TRUE(Board.InitPieces());
    } catch (const Exception&) {
    }
  }

  // A new game after property writes and a change of definitions, with a
  // fixed seed so that the run replays.
  void NewGame() {
    FLastOperation = "NewGame";
    ++FCounts.Games;
    Board.StopGame();
    WriteSizes();
    Board.UseDefaultPieces = Chance(0.1);
    const std::size_t List = Pick(kLists.size());
    Board.SetPieces(kLists[List]);
    const std::int32_t Kinds = Board.UseDefaultPieces ? 7 : FListCounts[List];
    if (Kinds > 0) Board.FNextIndex = Pick(Kinds);
    FPlaced.reset();
    Board.SetFixedSeed(FGen());
    try {
      Board.NewGame();
    } catch (const Exception&) {
      ++FCounts.FailedGames;
    }
    if (Board.PieceCount() > 0) Board.FNextIndex = Pick(Board.PieceCount());
    // A game that loaded no kind places nothing: the last piece stays where
    // it stood, which on a smaller board may be beyond the walls.
    if (Board.PieceCount() == 0 && Board.FCurrent)
      FPlaced = Placement{Board.FPieceX, Board.FPieceY, Board.FCurrent->Matrix};
    FModel = ModelBoard{};
    FSwappedThisGame = false;
    FPainted = true;
  }

  // --- checks -------------------------------------------------------------

  bool PieceCovers(std::int32_t X, std::int32_t Y) const {
    if (!Board.FRunning || !Board.FCurrent) return false;
    const std::int32_t C = X - Board.FPieceX, R = Y - Board.FPieceY;
    return C >= 0 && C < Board.FCurrent->Size && R >= 0 && R < Board.FCurrent->Size && Board.FCurrent->Matrix[C][R] != 0;
  }

  void Check() {
    const int Columns = Board.Columns(), Rows = Board.Rows();
    for (int C = 0; C < kBoardColumns; ++C)
      for (int R = 0; R < kBoardRows; ++R) {
        const std::int32_t Value = Board.FBoard[C][R];
        if (C >= Columns || R >= Rows) {
          ASSERT_EQ(Value, 0) << "outside the area in play at column " << C + 1 << ", row " << R + 1;
          continue;
        }
        const ModelCell& Expected = FModel[C][R];
        ASSERT_EQ(Value, Expected.Value) << "column " << C + 1 << ", row " << R + 1;
        if (Value != 0) {
          ASSERT_TRUE(Expected.Known || Value > Board.PieceCount()) << "kind " << Value - 1;
        }
      }
    ASSERT_EQ(FReportedRows, FExpectedRows) << "rows reported against rows removed";
    if (FPainted) CheckPixels();

    // A placed piece may stand on settled cells or beyond the walls until it
    // first moves; no move or fall may take it there.
    if (Board.FRunning && Board.FCurrent && !FitsModel(Board.FCurrent->Matrix, Board.FPieceX, Board.FPieceY)) {
      ASSERT_TRUE(FPlaced.has_value()) << "overlap without a placement";
      ASSERT_EQ(Board.FPieceX, FPlaced->X);
      ASSERT_EQ(Board.FPieceY, FPlaced->Y);
      ASSERT_EQ(Board.FCurrent->Matrix, FPlaced->Matrix);
    }
  }

  // After a full paint every cell in play shows the board's colour, its
  // kind's colour, or the fallback colour for a kind that is not loaded.
  void CheckPixels() {
    const std::int32_t B = Board.BlockSize();
    if (B < 2) return;
    const QImage& Image = Board.Canvas().Image();
    const auto Screen = [](TColor Color) { return ColorToRgb(Color) & 0xFFFFFFu; };
    for (int X = 1; X <= Board.Columns(); ++X)
      for (int Y = 1; Y <= Board.Rows(); ++Y) {
        if (PieceCovers(X, Y)) continue;
        const std::int32_t Value = Board.FBoard[X - 1][Y - 1];
        const TColor Expected = Value == 0                     ? Board.Color()
                                : Value <= Board.PieceCount() ? Board.Loaded(Value - 1).Color
                                                               : kUnknownKindColor;
        ASSERT_EQ(Image.pixel((X - 1) * B + 1, (Y - 1) * B + 1) & 0xFFFFFFu, Screen(Expected))
            << "pixel of cell " << X << ", " << Y << " holding " << Value;
      }
  }

  Probe Board;
  std::mt19937_64 FGen;
  ModelBoard FModel{};
  std::vector<std::int32_t> FListCounts;
  std::optional<Placement> FPlaced;
  bool FSwappedThisGame = false;
  bool FPainted = false;
  std::int32_t FReportedRows = 0, FExpectedRows = 0, FGameEnds = 0;
  std::string FLastOperation;
  Counts FCounts;
};

}  // namespace

TEST(Soak, RandomPlayKeepsTheBoardSound) {
  const std::int64_t Operations = OperationCount();
  ASSERT_GT(Operations, 0);
  Soak Run(kSeed);
  const auto Start = std::chrono::steady_clock::now();
  const std::int64_t Done = Run.Run(Operations);
  const auto Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  const Counts& T = Run.Totals();
  std::cout << Done << " operations in " << Seconds << " s: " << T.Games << " games (" << T.FailedGames
            << " failed to start), " << T.GameEnds << " ended, " << T.Landings << " landings, " << T.Rows
            << " rows removed, " << T.Swaps << " definition swaps during play\n";
  // Each kind of event must actually have happened for the checks to mean much.
  EXPECT_GT(T.GameEnds, 0);
  EXPECT_GT(T.Rows, 0);
  EXPECT_GT(T.FailedGames, 0);
  EXPECT_GT(T.Swaps, 0);
}

// Moves redraw only the piece's cells and each paint event copies only the
// touched area to the window; after every operation and the events it
// posted, the window must show exactly what the board has drawn.
TEST(Soak, WindowShowsWhatTheBoardDrew) {
  constexpr int kOperations = 3000;
  Probe Board;
  Board.SetPieces(kLists[0]);
  Board.show();
  std::mt19937_64 Gen(kSeed);
  const auto Pick = [&Gen](int Range) { return static_cast<int>(Gen() % static_cast<std::uint64_t>(Range)); };
  for (int I = 0; I < kOperations; ++I) {
    if (!Board.FRunning) {
      // Between games the well changes size: the platform repaints it whole.
      Board.SetColumns(static_cast<std::uint8_t>(4 + Pick(12)));
      Board.SetRows(static_cast<std::uint8_t>(4 + Pick(16)));
      Board.SetFixedSeed(Gen());
      Board.NewGame();
    }
    switch (Pick(9)) {
      case 0: Board.MoveLeft(); break;
      case 1: Board.MoveRight(); break;
      case 2: Board.Rotate(1); break;
      case 3: Board.Rotate(0); break;
      case 4: Board.Drop(); break;
      case 5: Board.SetDrawGrid(Pick(2) == 0); break;
      default: Board.MoveDown();
    }
    QCoreApplication::processEvents();
    const QImage Screen =
        QGuiApplication::primaryScreen()->grabWindow(Board.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& Drawn = Board.Canvas().Image();
    ASSERT_EQ(Screen.size(), Drawn.size());
    for (int Y = 0; Y < Drawn.height(); ++Y)
      for (int X = 0; X < Drawn.width(); ++X)
        ASSERT_EQ(Screen.pixel(X, Y) & 0xFFFFFFu, Drawn.pixel(X, Y) & 0xFFFFFFu)
            << "pixel " << X << ", " << Y << " after operation " << I;
  }
}
