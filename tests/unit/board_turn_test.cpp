// The turn cycle and the player's moves: falling, landing, rows, new pieces,
// the end of a game, and what event handlers may do in between.

#include "BoardProbe.h"
#include <plumo/Exception.h>
#include <plumo/Random.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace plumo;

namespace {

// Two kinds of vertical domino: they enter at column 5 (of 9), rows 0..1.
const TStringList Dominoes = {"A;clRed;2;1010", "B;clLime;2;1010"};

// A board that records its events and repaints in order.
struct Recorder : Probe {
  std::vector<std::string> Log;
  void Paint() override {
    Log.push_back("paint");
    Probe::Paint();
  }
  void Record() {
    Log.clear();
    OnLineFull = [this](QObject* Sender, std::int32_t Lines) {
      EXPECT_EQ(Sender, this);
      Log.push_back("lines " + std::to_string(Lines));
    };
    OnGameEnd = [this](QObject* Sender) {
      EXPECT_EQ(Sender, this);
      Log.push_back("end");
    };
    OnNewPiece = [this](QObject* Sender, std::int32_t Piece) {
      EXPECT_EQ(Sender, this);
      Log.push_back("new " + std::to_string(Piece));
    };
  }
};

// Starts a game whose first piece is of the given kind.
void Start(Probe& Board, const TStringList& Kinds, std::int32_t First) {
  Board.SetPieces(Kinds);
  Board.FNextIndex = First;
  Board.NewGame();
  ASSERT_TRUE(Board.FRunning);
  ASSERT_EQ(Board.FCurrentIndex, First);
}

// Fills a row in columns 1..Columns, leaving the listed columns empty.
void FillRow(Probe& Board, int Row, std::vector<int> Gaps = {}, int Value = 1) {
  for (int X = 1; X <= Board.Columns(); ++X)
    Board.Cell(X, Row) = std::find(Gaps.begin(), Gaps.end(), X) == Gaps.end() ? Value : 0;
}

int SettledCells(const Probe& Board) {
  int Count = 0;
  for (const auto& Column : Board.FBoard)
    for (std::int32_t Value : Column) Count += Value != 0;
  return Count;
}

}  // namespace

TEST(TurnCycle, PlacesPiecesByTheirFilledExtent) {
  Probe Board;
  Board.SetColumns(24);
  Board.UseDefaultPieces = true;
  ASSERT_TRUE(Board.InitPieces());
  struct Case {
    std::int32_t Kind, X, Y;
  };
  // Block: 2 x 2 from (1,1); Stick: matrix column 2, four rows; T: row 1 holds a cell.
  for (const Case& C : {Case{1, 12, 0}, Case{0, 12, -2}, Case{4, 12, 0}, Case{5, 11, -1}}) {
    Board.FNextIndex = C.Kind;
    EXPECT_EQ(Board.NextPiece(), C.Kind);
    EXPECT_EQ(Board.FPieceX, C.X) << "kind " << C.Kind;
    EXPECT_EQ(Board.FPieceY, C.Y) << "kind " << C.Kind;
  }
}

TEST(TurnCycle, KindIsChosenOnePieceAhead) {
  Probe Board;
  Board.UseDefaultPieces = true;
  // The first placement draws the piece's kind, then the next one.
  TRandomGenerator Expected;
  Expected.SetSeed(42);
  const std::int32_t First = Expected.Random(7), Second = Expected.Random(7), Third = Expected.Random(7);
  Board.SetFixedSeed(42);
  Board.NewGame();
  EXPECT_EQ(Board.FCurrentIndex, First);
  EXPECT_EQ(Board.FNextIndex, Second);
  EXPECT_EQ(Board.NextPiece(), Second);
  EXPECT_EQ(Board.FNextIndex, Third);

  // A kind drawn ahead that is no longer loaded is not used: the next kind is
  // drawn afresh, then the one after it.
  Board.FNextIndex = 6;
  Board.StopGame();
  Board.UseDefaultPieces = false;
  Board.SetPieces({"Only;clRed;1;1"});
  ASSERT_TRUE(Board.InitPieces());
  EXPECT_EQ(Board.NextPiece(), 0);
  EXPECT_EQ(Board.FNextIndex, 0);
}

// Boards in one window each draw from their own generator: with a fixed
// seed, one board's kinds and replaced colours are the same whatever another
// board draws in between, and every game from the same state replays them.
TEST(TurnCycle, EachBoardHasItsOwnReproducibleSequence) {
  const TStringList Kinds = {"A;clRed;1;1", "B;clRed;1;1", "C;clLime;1;1"};
  constexpr int kPieces = 30;
  struct Game {
    std::vector<std::int32_t> Kinds;
    TColor A, B;
    bool operator==(const Game&) const = default;
  };
  const auto Play = [&](Probe& Board, Probe* Other) {
    Board.FNextIndex = -1;
    Board.NewGame();
    Game G{{Board.FCurrentIndex}, Board.Loaded(0).Color, Board.Loaded(1).Color};
    for (int I = 1; I < kPieces; ++I) {
      if (Other != nullptr) {
        Other->NewGame();
        Other->NextPiece();
      }
      G.Kinds.push_back(Board.NextPiece());
    }
    return G;
  };
  const auto SetUp = [&](Probe& Board) {
    Board.SetColor(clRed);  // both red kinds get a random colour
    Board.SetPieces(Kinds);
  };

  Probe Alone;
  SetUp(Alone);
  Alone.SetFixedSeed(42);
  EXPECT_EQ(Alone.FixedSeed(), std::optional<std::uint64_t>(42));
  const Game Reference = Play(Alone, nullptr);
  EXPECT_NE(Reference.A, clRed);
  EXPECT_NE(Reference.A, Reference.B);
  EXPECT_EQ(std::set<std::int32_t>(Reference.Kinds.begin(), Reference.Kinds.end()).size(), 3u);

  QWidget Window;
  Probe First, Second;
  First.setParent(&Window);
  Second.setParent(&Window);
  SetUp(First);
  SetUp(Second);
  First.SetFixedSeed(42);
  EXPECT_EQ(Play(First, &Second), Reference);
  EXPECT_EQ(Play(First, &Second), Reference);

  // Without a fixed seed each game draws from the clock again.
  First.SetFixedSeed(std::nullopt);
  EXPECT_FALSE(First.FixedSeed());
  Second.SetFixedSeed(42);
  EXPECT_EQ(Play(Second, &First), Reference);
}

// With a fixed seed every game of the board plays the same kinds: the kind
// drawn ahead in one game does not start the next.
TEST(TurnCycle, FixedSeedReplaysEveryGame) {
  Probe Board;
  Board.SetPieces({"A;clRed;1;1", "B;clLime;1;1", "C;clBlue;1;1", "D;clAqua;1;1"});
  Board.SetFixedSeed(5);
  const auto Play = [&Board] {
    Board.NewGame();
    std::vector<std::int32_t> Kinds{Board.FCurrentIndex};
    for (int I = 1; I < 20; ++I) Kinds.push_back(Board.NextPiece());
    return Kinds;
  };
  const std::vector<std::int32_t> First = Play();
  EXPECT_EQ(Play(), First);
  EXPECT_EQ(Play(), First);
}

// A kind one row high enters inside the well, so a full well shows only as
// a new piece standing on settled cells: its landing ends the game too.
TEST(TurnCycle, FullWellEndsTheGameForKindsOneRowHigh) {
  for (const std::string Kind : {"Dot;clRed;1;1", "Bar;clRed;3;000111"}) {
    SCOPED_TRACE(Kind);
    Probe Board;
    Board.SetRows(6);
    Board.SetPieces({Kind});
    Board.NewGame();
    int Ends = 0, Steps = 0;
    Board.OnGameEnd = [&Ends](QObject*) { ++Ends; };
    while (Board.FRunning && Steps < 1000) {
      ++Steps;
      const bool Stuck = !Board.CanMove(0, 1);
      const std::int32_t Result = Board.MoveDown();
      if (Stuck) {
        EXPECT_EQ(Result, Board.FRunning ? 0 : -1);
      }
    }
    EXPECT_FALSE(Board.FRunning);
    EXPECT_EQ(Ends, 1);
    EXPECT_LE(Steps, 6 * 6);
    // The well holds one column of pieces, as many as fit; the last one
    // settled over the top one (bars enter in row 2, so row 1 stays empty).
    EXPECT_EQ(SettledCells(Board), Kind[0] == 'D' ? 6 : 3 * 5);
  }
}

// The built-in kinds all reach above the well when they enter, so for them
// a full well ends the game at the same step as before: only a landing that
// sticks out above the first row ends it.
TEST(TurnCycle, BuiltInKindsEndWhereTheyAlwaysDid) {
  TRandomGenerator Moves;
  Moves.SetSeed(11);
  for (const auto& [Columns, Rows] : {std::pair{9, 20}, std::pair{24, 32}, std::pair{4, 6}, std::pair{2, 2}})
    for (std::uint64_t Seed = 1; Seed <= 25; ++Seed) {
      SCOPED_TRACE(testing::Message() << Columns << " x " << Rows << ", seed " << Seed);
      Probe Board;
      Board.SetColumns(static_cast<std::uint8_t>(Columns));
      Board.SetRows(static_cast<std::uint8_t>(Rows));
      Board.UseDefaultPieces = true;
      Board.SetFixedSeed(Seed);
      int Ends = 0;
      Board.OnGameEnd = [&Ends](QObject*) { ++Ends; };
      Board.NewGame();
      bool EndedByALandingAboveTheTop = false;
      for (int Step = 0; Board.FRunning && Step < 20000; ++Step) {
        switch (Moves.Random(6)) {
          case 0: Board.MoveLeft(); break;
          case 1: Board.MoveRight(); break;
          case 2: Board.Rotate(1); break;
          case 3: Board.Drop(); break;
          default: break;
        }
        const bool Lands = !Board.CanMove(0, 1);
        const std::int32_t Y = Board.FPieceY;
        const std::int32_t Result = Board.MoveDown();
        if (Lands) {
          ASSERT_EQ(Result, Y <= 0 ? -1 : 0);
        }
        EndedByALandingAboveTheTop = !Board.FRunning && Lands && Y <= 0;
      }
      // The game ended, once, and by the step that landed a piece sticking
      // out above the first row: nothing else ends it.
      EXPECT_FALSE(Board.FRunning);
      EXPECT_TRUE(EndedByALandingAboveTheTop);
      EXPECT_EQ(Ends, 1);
    }
}

TEST(TurnCycle, MoveDownFallsOneRowAndChangesNothingElse) {
  Probe Board;
  Start(Board, Dominoes, 0);
  const auto Before = Board.FBoard;
  const std::int32_t X = Board.FPieceX, Y = Board.FPieceY;
  EXPECT_EQ(Board.MoveDown(), 1);
  EXPECT_EQ(Board.FPieceY, Y + 1);
  EXPECT_EQ(Board.FPieceX, X);
  EXPECT_EQ(Board.FBoard, Before);
  EXPECT_TRUE(Board.FRunning);
}

TEST(TurnCycle, LandingSettlesRemovesRowsAndPlacesTheNextPiece) {
  Recorder Board;
  Start(Board, Dominoes, 0);
  Board.Record();
  // The landing fills rows 19 and 20 in column 5: rows 20 and 18 are then
  // full, row 19 between them is not.
  FillRow(Board, 20, {5}, 2);
  FillRow(Board, 19, {1, 5}, 2);
  FillRow(Board, 18, {}, 2);
  Board.Cell(3, 17) = 2;
  Board.FPieceY = 19;  // the domino rests on the floor in rows 19..20
  Board.FNextIndex = 1;
  EXPECT_EQ(Board.MoveDown(), 0);

  EXPECT_EQ(Board.Log, (std::vector<std::string>{"lines 2", "paint", "new 1", "paint"}));
  // The old row 19 ends in row 20, what lay above row 18 moves down by two.
  for (int X = 1; X <= 9; ++X) EXPECT_EQ(Board.Cell(X, 20), X == 1 ? 0 : (X == 5 ? 1 : 2)) << X;
  EXPECT_EQ(Board.Cell(3, 19), 2);
  EXPECT_EQ(SettledCells(Board), 9);
  EXPECT_TRUE(Board.FRunning);
  EXPECT_EQ(Board.FCurrentIndex, 1);
  EXPECT_EQ(Board.FPieceY, 0);
}

TEST(TurnCycle, LandingAtTheTopEndsTheGameOnce) {
  Recorder Board;
  Start(Board, Dominoes, 0);
  Board.Record();
  Board.SetColumns(2);  // locked while running
  EXPECT_EQ(Board.Columns(), 9);
  Board.Cell(5, 2) = 2;  // the domino at rows 0..1 cannot fall
  FillRow(Board, 1, {5}, 2);
  Board.FNextIndex = 1;
  EXPECT_EQ(Board.MoveDown(), -1);
  EXPECT_EQ(Board.Log, (std::vector<std::string>{"end", "lines 1", "paint", "new 1", "paint"}));
  EXPECT_FALSE(Board.FRunning);
  // Row 1 was completed by the visible cell of the piece and removed.
  EXPECT_EQ(Board.Cell(5, 2), 2);
  EXPECT_EQ(SettledCells(Board), 1);

  // After the end, pieces keep settling where they enter, without another end.
  Board.Log.clear();
  EXPECT_EQ(Board.MoveDown(), -1);
  EXPECT_EQ(Board.Cell(5, 1), 2);
  EXPECT_EQ(Board.Log, (std::vector<std::string>{"paint", "new " + std::to_string(Board.FCurrentIndex), "paint"}));
  EXPECT_FALSE(Board.MoveLeft());
  EXPECT_FALSE(Board.CanRotate(1));
}

TEST(TurnCycle, TurnedStickEndsTheGameOnlyAtRowZero) {
  for (const auto& [LandingY, Expected] : {std::pair{0, -1}, std::pair{1, 0}}) {
    Probe Board;
    Board.SetColumns(24);
    Start(Board, {"Stick;clWhite;4;0100010001000100"}, 0);
    Board.Rotate(1);  // the bar now lies in matrix row 2
    EXPECT_EQ(FilledCells(Board.FCurrent->Matrix), (std::vector<std::string>{"1,2", "2,2", "3,2", "4,2"}));
    Board.FPieceY = LandingY;
    FillRow(Board, LandingY + 2, {1});
    EXPECT_EQ(Board.MoveDown(), Expected);
    EXPECT_EQ(Board.FRunning, Expected == 0);
    for (int X = 12; X <= 15; ++X) EXPECT_NE(Board.Cell(X, LandingY + 1), 0);
  }
}

TEST(TurnCycle, NewGameClearsTheWholeBoardAndPlacesOnePiece) {
  Probe Board;
  Start(Board, Dominoes, 0);
  for (auto& Column : Board.FBoard) Column.fill(7);
  Board.NewGame();
  Board.NewGame();
  EXPECT_EQ(SettledCells(Board), 0);
  EXPECT_TRUE(Board.FRunning);
  EXPECT_EQ(Board.FPieceX, 5);
  EXPECT_EQ(Board.FPieceY, 0);
}

TEST(TurnCycle, NewGameReportsDefinitionErrorsAndStaysStopped) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.StopGame();
  Board.Cell(1, 1) = 1;
  Board.SetPieces({"A;clRed;2;1010", "Bad;clRed;2;0000"});
  try {
    Board.NewGame();
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Piece 1 defines an empty matrix: \"0000\".");
  }
  EXPECT_FALSE(Board.FRunning);
  EXPECT_EQ(SettledCells(Board), 0);
  EXPECT_EQ(Board.PieceCount(), 1);
}

// A list with nothing to load no longer starts a game; whatever the host
// calls next on a board without kinds does nothing.
TEST(TurnCycle, WithoutLoadedKindsNothingMoves) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.SetPieces({"", ""});  // locked while running
  Board.StopGame();
  Board.SetPieces({"", ""});
  EXPECT_THROW(Board.NewGame(), Exception);
  EXPECT_FALSE(Board.FRunning);
  EXPECT_EQ(Board.PieceCount(), 0);
  const auto Before = Board.FBoard;
  int NewPieces = 0;
  Board.OnNewPiece = [&](QObject*, std::int32_t) { ++NewPieces; };
  EXPECT_EQ(Board.MoveDown(), 0);
  EXPECT_TRUE(Board.Drop());
  Board.NextPiece();
  EXPECT_EQ(Board.FBoard, Before);
  EXPECT_EQ(NewPieces, 0);

  // A board that never had a piece is just as safe.
  Probe Fresh;
  Fresh.SetPieces({""});
  EXPECT_THROW(Fresh.NewGame(), Exception);
  EXPECT_EQ(Fresh.MoveDown(), 0);
  EXPECT_TRUE(Fresh.Drop());
  EXPECT_FALSE(Fresh.MoveLeft());
  Fresh.Rotate(1);
  EXPECT_FALSE(Fresh.FCurrent);
}

TEST(TurnCycle, BeforeTheFirstGameMoveDownCreatesThePiece) {
  Probe Board;
  ASSERT_TRUE(Board.InitPieces());
  EXPECT_FALSE(Board.LockPiece());
  EXPECT_EQ(Board.MoveDown(), -1);
  ASSERT_TRUE(Board.FCurrent);
  EXPECT_EQ(SettledCells(Board), 0);
}

TEST(Handlers, RowHandlerErrorIsSwallowedByTheLanding) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.OnLineFull = [](QObject*, std::int32_t) { throw Exception("row handler failed"); };
  int NewPieces = 0;
  Board.OnNewPiece = [&](QObject*, std::int32_t) { ++NewPieces; };
  FillRow(Board, 20, {5});
  Board.FPieceY = 19;
  EXPECT_EQ(Board.MoveDown(), 0);
  EXPECT_EQ(NewPieces, 1);
  EXPECT_EQ(Board.Cell(5, 20), 1);  // the rows were removed before the handler failed
  EXPECT_EQ(Board.Cell(1, 20), 0);
}

TEST(Handlers, GameEndHandlerErrorStopsTheStep) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.OnGameEnd = [](QObject*) { throw Exception("end handler failed"); };
  Board.Cell(5, 2) = 2;
  EXPECT_THROW(Board.MoveDown(), Exception);
  EXPECT_TRUE(Board.FRunning);
  EXPECT_EQ(Board.Cell(5, 1), 0);
  EXPECT_EQ(Board.FPieceY, 0);
}

// A host's game-end handler that stops the game and runs a nested loop in
// which a drop tick arrives: the outer step goes on with what it left.
TEST(Handlers, GameEndHandlerMayStepTheBoardAgain) {
  Probe Board;
  Start(Board, Dominoes, 0);
  int Ends = 0, NewPieces = 0;
  Board.OnGameEnd = [&](QObject*) {
    ++Ends;
    Board.StopGame();
    Board.FNextIndex = 1;
    EXPECT_EQ(Board.MoveDown(), -1);  // the tick inside the handler
    EXPECT_EQ(Board.Cell(5, 1), 1);
    EXPECT_EQ(Board.FCurrentIndex, 1);
  };
  Board.OnNewPiece = [&](QObject*, std::int32_t) { ++NewPieces; };
  Board.Cell(5, 2) = 2;
  EXPECT_EQ(Board.MoveDown(), -1);
  EXPECT_EQ(Ends, 1);
  EXPECT_EQ(NewPieces, 2);
  EXPECT_EQ(Board.Cell(5, 1), 2);  // the outer step settled the nested step's piece
  EXPECT_FALSE(Board.FRunning);
}

TEST(Handlers, GameEndHandlerStartingANewGameGetsItStopped) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.OnGameEnd = [&](QObject*) { Board.NewGame(); };
  Board.Cell(5, 2) = 2;
  EXPECT_EQ(Board.MoveDown(), -1);
  EXPECT_FALSE(Board.FRunning);
  // The new game's first piece was written where it entered; nothing else is left.
  EXPECT_NE(Board.Cell(5, 1), 0);
  EXPECT_EQ(SettledCells(Board), 1);
}

TEST(Moves, WallsAndSettledCellsBlockShifts) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.FPieceY = 5;
  int Moves = 0;
  while (Board.MoveLeft()) ++Moves;
  EXPECT_EQ(Moves, 4);
  EXPECT_EQ(Board.FPieceX, 1);
  while (Board.MoveRight()) ++Moves;
  EXPECT_EQ(Board.FPieceX, 9);
  Board.Cell(8, 6) = 1;
  EXPECT_FALSE(Board.MoveLeft());
  EXPECT_EQ(Board.FPieceX, 9);
  Board.FPieceY = 3;  // rows 3..4, beside nothing
  EXPECT_TRUE(Board.MoveLeft());
}

TEST(Moves, CellsAboveTheTopNeverBlock) {
  Probe Board;
  Board.SetColumns(24);
  Start(Board, {"Stick;clWhite;4;0100010001000100"}, 0);
  ASSERT_EQ(Board.FPieceY, -2);
  FillRow(Board, 1, {12, 13});  // only the bar's lowest cell is inside the board
  EXPECT_TRUE(Board.MoveLeft());
  Board.Rotate(1);  // the bar moves to row 0, above the board
  EXPECT_EQ(FilledCells(Board.FCurrent->Matrix).front(), "1,2");
  EXPECT_TRUE(Board.MoveRight());
}

TEST(Moves, TurnsWithoutKicks) {
  Probe Board;
  Start(Board, {"T;clFuchsia;3;010111000", "Block;clRed;2;1111"}, 0);
  const TShapeMatrix Start = Board.FCurrent->Matrix;
  Board.FPieceY = 5;
  for (int I = 0; I < 4; ++I) Board.Rotate(1);
  EXPECT_EQ(Board.FCurrent->Matrix, Start);

  // Nub to the left: the empty matrix column 3 stands beyond the right wall,
  // and a clockwise turn would need it. The turn is refused, not shifted.
  Board.FCurrent->Matrix = RotateMatrix(Start, 3, 0);
  while (Board.MoveRight()) {
  }
  ASSERT_EQ(Board.FPieceX, 8);
  EXPECT_FALSE(Board.CanRotate(1));
  Board.Rotate(1);
  EXPECT_EQ(Board.FCurrent->Matrix, RotateMatrix(Start, 3, 0));
  EXPECT_EQ(Board.FPieceX, 8);

  // On the floor the turn would need the empty bottom row.
  Board.FCurrent->Matrix = Start;
  Board.FPieceX = 3;
  Board.FPieceY = 19;
  EXPECT_FALSE(Board.CanRotate(1));
  EXPECT_TRUE(Board.CanMove(0, 0));

  Board.SelectPiece(1);
  const TShapeMatrix Block = Board.FCurrent->Matrix;
  Board.Rotate(1);
  EXPECT_EQ(Board.FCurrent->Matrix, Block);
}

TEST(Moves, DropRestsOnTheFloorWithoutSettling) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.FPieceY = 16;  // rows 16..17: three rows above the floor
  const auto Before = Board.FBoard;
  EXPECT_TRUE(Board.Drop());
  EXPECT_EQ(Board.FPieceY, 19);
  EXPECT_EQ(Board.FBoard, Before);
  EXPECT_TRUE(Board.Drop());
  EXPECT_EQ(Board.FPieceY, 19);
  EXPECT_EQ(Board.FBoard, Before);
  EXPECT_EQ(Board.MoveDown(), 0);
  EXPECT_EQ(Board.Cell(5, 20), 1);
}

TEST(Moves, DropOfAStuckPieceEndsTheGame) {
  Probe Board;
  Start(Board, Dominoes, 0);
  Board.Cell(5, 1) = 2;  // the new piece stands on a settled cell
  int Ends = 0;
  Board.OnGameEnd = [&](QObject*) { ++Ends; };
  EXPECT_TRUE(Board.Drop());
  EXPECT_EQ(Ends, 1);
  EXPECT_FALSE(Board.FRunning);
  // Lifted by one row, the piece lies wholly above the board: nothing of it is written.
  EXPECT_EQ(Board.Cell(5, 1), 2);
  EXPECT_EQ(SettledCells(Board), 1);
}
