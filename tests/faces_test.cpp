// What the two faces of the board share, run once over each: the widget and
// the Qt Quick item. Pause, the next piece, the rows removed, the named
// results of gravity, the kinds as pieceInfo() describes them, and what a
// receiver of a landing's signals may do.

#include <plumo/Board.h>
#include <plumo/ZarvoStackle.h>

#include <QMetaEnum>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The widget, shown at its own size.
struct WidgetFace {
  using Type = plumo::TZarvoStackle;
  static constexpr const char* kName = "widget";
  plumo::TZarvoStackle Board;
  WidgetFace() { Board.show(); }
  QImage Shot() { return Board.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The item at its implicit size, in a window of its own.
struct QuickFace {
  using Type = plumo::Board;
  static constexpr const char* kName = "quick";
  QQuickWindow Window;
  plumo::Board& Board = *new plumo::Board(Window.contentItem());
  QuickFace() {
    Window.resize(500, 900);
    Window.show();
  }
  QImage Shot() {
    return Window.grabWindow().copy(0, 0, qRound(Board.width()), qRound(Board.height())).convertToFormat(QImage::Format_RGB32);
  }
};

// The well's cells as the face shows them, row by row from the top: '.'
// empty, '#' not.
template <class Face>
std::string WellOf(Face& F) {
  const QImage Image = F.Shot();
  const auto& B = F.Board;
  const int Side = B.blockSize();
  std::string Text;
  for (int Y = 1; Y <= B.rows(); ++Y) {
    for (int X = 1; X <= B.columns(); ++X)
      Text += Image.pixelColor((X - 1) * Side + Side / 2, (Y - 1) * Side + Side / 2) == B.color() ? '.' : '#';
    Text += '\n';
  }
  return Text;
}

template <class Face>
class Faces : public testing::Test {
protected:
  Face F;
  typename Face::Type& B = F.Board;

  std::string Well() { return WellOf(F); }
  int Step() { return static_cast<int>(B.moveDown()); }
  // Drops the piece and lets it land.
  void Land() {
    B.drop();
    while (Step() == 1) {
    }
  }
};

struct FaceNames {
  template <class Face>
  static std::string GetName(int) {
    return Face::kName;
  }
};

using BothFaces = testing::Types<WidgetFace, QuickFace>;
TYPED_TEST_SUITE(Faces, BothFaces, FaceNames);

// The colour in pieceInfo()'s answer.
QColor ColorOf(const QVariant& Info) { return Info.toMap().value("color").value<QColor>(); }

constexpr int kEnded = -1, kLanded = 0, kFell = 1, kHeld = 2;

// Dots in a well two columns wide: every second dot, shifted left, fills the
// bottom row.
void Dots(auto& Board, int Rows = 4) {
  Board.setPieces({"Dot;clRed;1;1"});
  Board.setColumns(2);
  Board.setRows(Rows);
}

}  // namespace

TYPED_TEST(Faces, StepIsOneEnumWithTheSameNamesAndValues) {
  const QMetaEnum Step = QMetaEnum::fromType<typename TypeParam::Type::Step>();
  ASSERT_TRUE(Step.isValid());
  EXPECT_STREQ(Step.name(), "Step");
  ASSERT_EQ(Step.keyCount(), 4);
  for (const auto& [Key, Value] : {std::pair{"Ended", kEnded}, {"Landed", kLanded}, {"Fell", kFell}, {"Held", kHeld}})
    EXPECT_EQ(Step.keyToValue(Key), Value) << Key;

  // A square of three in a well of four rows: it falls twice, lands, and the
  // second one lands sticking out, which ends the game.
  this->B.setPieces({"Square;clRed;3;111111111"});
  this->B.setRows(4);
  this->B.setColumns(4);
  EXPECT_EQ(this->Step(), kEnded) << "no game";
  this->B.newGame();
  std::vector<int> Steps;
  for (int I = 0; I < 10 && this->B.isRunning(); ++I) Steps.push_back(this->Step());
  EXPECT_EQ(Steps, (std::vector<int>{kFell, kFell, kFell, kLanded, kEnded}));
  EXPECT_EQ(this->Step(), kEnded);
}

TYPED_TEST(Faces, RotateSaysWhetherTheTurnWasAllowed) {
  auto& B = this->B;
  B.setPieces({"Block;clRed;2;1111"});
  EXPECT_FALSE(B.rotate(1)) << "no game";
  B.newGame();
  EXPECT_TRUE(B.rotate(1)) << "a block turns, looking the same";
  B.stopGame();
  // A bar lying in the middle row of its square, in a well three rows high:
  // it turns upright where the rows above and below it are free.
  B.setPieces({"Bar;clRed;3;000111000"});
  B.setRows(3);
  B.newGame();
  EXPECT_TRUE(B.rotate(1));
  EXPECT_TRUE(B.rotate(0));
  B.drop();
  EXPECT_FALSE(B.rotate(1)) << "on the floor, upright it would reach below the well";
}

TYPED_TEST(Faces, PauseHoldsEverythingUntilResumed) {
  auto& B = this->B;
  QSignalSpy Changes(&B, &TypeParam::Type::pausedChanged);
  B.setPaused(true);
  EXPECT_FALSE(B.isPaused()) << "no game to pause";
  EXPECT_EQ(Changes.count(), 0);

  B.setSeed(5);
  B.newGame();
  QSignalSpy Pieces(&B, &TypeParam::Type::newPiece);
  const QImage Before = this->F.Shot();
  B.setPaused(true);
  B.setPaused(true);
  EXPECT_TRUE(B.isPaused());
  EXPECT_EQ(Changes.count(), 1);
  EXPECT_FALSE(B.moveLeft());
  EXPECT_FALSE(B.moveRight());
  EXPECT_FALSE(B.rotate(1));
  EXPECT_FALSE(B.drop());
  for (int I = 0; I < 30; ++I) EXPECT_EQ(this->Step(), kHeld);
  EXPECT_EQ(Pieces.count(), 0);
  EXPECT_TRUE(this->F.Shot() == Before) << "nothing on the board changed";

  // Resumed, the piece goes on from where it was: as many falls as on a
  // twin board that was never paused.
  B.setPaused(false);
  EXPECT_EQ(Changes.count(), 2);
  int Falls = 0;
  while (this->Step() == kFell) ++Falls;
  typename TypeParam::Type Twin;
  Twin.setSeed(5);
  Twin.newGame();
  int TwinFalls = 0;
  while (Twin.moveDown() == kFell) ++TwinFalls;
  EXPECT_EQ(Falls, TwinFalls);

  // A new game, a stop and the end of a game each resume.
  const std::vector<std::pair<const char*, std::function<void()>>> Ends = {
      {"newGame", [&] { B.newGame(); }},
      {"stopGame", [&] { B.stopGame(); }},
      {"the end",
       [&] {
         B.setPaused(false);
         while (B.isRunning()) this->Land();
       }},
  };
  for (const auto& [Name, End] : Ends) {
    if (!B.isRunning()) B.newGame();
    B.setPaused(true);
    Changes.clear();
    End();
    EXPECT_FALSE(B.isPaused()) << Name;
    EXPECT_EQ(Changes.count(), 1) << Name;
  }
}

TYPED_TEST(Faces, NextPieceNamesTheKindOfTheNextNewPiece) {
  auto& B = this->B;
  B.setPieces({"A;clRed;1;1", "B;clLime;1;1", "C;clBlue;1;1", "D;clAqua;1;1"});
  EXPECT_EQ(B.nextPiece(), -1) << "no game";
  int Notified = -1;
  QObject::connect(&B, &TypeParam::Type::nextPieceChanged, [&](int Next) { Notified = Next; });
  struct Placed {
    int Piece, Next, Notified;
    bool Running;
  };
  std::vector<Placed> Log;
  QObject::connect(&B, &TypeParam::Type::newPiece,
                   [&](int Piece) { Log.push_back({Piece, B.nextPiece(), Notified, B.isRunning()}); });
  B.newGame();
  while (B.isRunning()) this->Land();
  ASSERT_GE(Log.size(), 10u);
  for (std::size_t I = 0; I < Log.size(); ++I) {
    SCOPED_TRACE(I);
    const Placed& P = Log[I];
    if (I > 0) EXPECT_EQ(P.Piece, Log[I - 1].Next) << "the kind named ahead came";
    EXPECT_EQ(P.Next, P.Notified) << "announced before newPiece";
    if (P.Running) EXPECT_TRUE(P.Next >= 0 && P.Next < 4) << P.Next;
  }
  EXPECT_FALSE(Log.back().Running) << "the last piece came after the end";
  EXPECT_EQ(B.nextPiece(), -1);
  EXPECT_EQ(Notified, -1);
}

TYPED_TEST(Faces, LinesCountEveryRowRemovedSinceTheNewGame) {
  auto& B = this->B;
  Dots(B);
  EXPECT_EQ(B.lines(), 0);
  QSignalSpy Changes(&B, &TypeParam::Type::linesChanged);
  std::vector<int> SeenByLineFull;
  QObject::connect(&B, &TypeParam::Type::lineFull, [&](int) { SeenByLineFull.push_back(B.lines()); });
  B.newGame();
  for (int Landing = 0; Landing < 6; ++Landing) {
    if (Landing % 2 == 1) B.moveLeft();
    this->Land();
  }
  EXPECT_EQ(B.lines(), 3);
  EXPECT_EQ(SeenByLineFull, (std::vector<int>{1, 2, 3})) << "updated before lineFull";
  EXPECT_EQ(Changes.count(), 3);
  B.stopGame();
  EXPECT_EQ(B.lines(), 3) << "kept after the game";
  B.newGame();
  EXPECT_EQ(B.lines(), 0);
  EXPECT_EQ(Changes.count(), 4);
  EXPECT_EQ(Changes.last().at(0).toInt(), 0);
}

TYPED_TEST(Faces, PieceInfoDescribesTheKindsNewGameLoads) {
  auto& B = this->B;
  B.setPieces({"T;clFuchsia;3;010111000", "", "Dot;$00FF8000;1;1", "Night;clBlack;2;1001", "Bad;clRed;2;0000",
               "After;clRed;1;1"});
  const QVariantMap T = B.pieceInfo(0).toMap();
  EXPECT_EQ(T.value("name").toString(), "T");
  EXPECT_EQ(ColorOf(B.pieceInfo(0)), QColor(255, 0, 255));
  EXPECT_EQ(T.value("size").toInt(), 3);
  QVariantList Cells;
  for (const auto& [X, Y] : {std::pair{1, 0}, {0, 1}, {1, 1}, {2, 1}}) Cells.append(QVariantMap{{"x", X}, {"y", Y}});
  EXPECT_EQ(T.value("cells").toList(), Cells) << "reading order, from the square's top left";
  EXPECT_EQ(B.pieceInfo(1).toMap().value("name").toString(), "Dot") << "the empty line is skipped";
  EXPECT_EQ(ColorOf(B.pieceInfo(1)), QColor(0, 0x80, 0xFF));
  // Before a game, a kind in the board's colour tells the colour it names.
  EXPECT_EQ(ColorOf(B.pieceInfo(2)), QColor(Qt::black));
  for (const int Index : {3, 4, 5, -1})
    EXPECT_TRUE(B.pieceInfo(Index).toMap().isEmpty()) << "index " << Index << ": a refused line, a line after it, none";

  // While a game runs: the loaded kinds, with the colour they are drawn in.
  B.setPieces({"T;clFuchsia;3;010111000", "Night;clBlack;2;1001"});
  B.newGame();
  const QColor Drawn = ColorOf(B.pieceInfo(1));
  EXPECT_NE(Drawn, B.color()) << "recoloured when loaded";
  EXPECT_TRUE(B.pieceInfo(2).toMap().isEmpty());
}

// A receiver of a landing's Qt signal may start a new game: the landing ends
// there, and the new game runs on an empty well with its first piece placed.
TYPED_TEST(Faces, NewGameFromALandingsSignalEndsTheLanding) {
  using Face = typename TypeParam::Type;
  // A well of two by two. Vertical dominoes enter in column 2, sticking out
  // above the well: the second one cannot fall and ends the game. Dots enter
  // in row 1: the second one, moved left, fills the bottom row.
  const QStringList Dominoes{"A;clRed;2;1010"}, Dots{"Dot;clRed;1;1"};
  const auto EndingLanding = [](Face& B) {
    B.moveDown();
    B.moveDown();
  };
  const auto RowLanding = [](Face& B) {
    B.moveDown();
    B.moveDown();
    B.moveLeft();
    B.moveDown();
  };
  struct Case {
    const char* Name;
    QStringList Pieces;
    std::function<void(Face&)> Arm;
    std::function<QMetaObject::Connection(Face&, std::function<void()>)> Connect;
    int NewPieces;  // during the landing, the new game's own included
  };
  const auto On = [](auto Signal) {
    return [Signal](Face& B, std::function<void()> Slot) { return QObject::connect(&B, Signal, Slot); };
  };
  const Case Cases[] = {
      {"gameEnded", Dominoes, EndingLanding, On(&Face::gameEnded), 1},
      {"runningChanged", Dominoes, EndingLanding, On(&Face::runningChanged), 1},
      {"lineFull", Dots, RowLanding, On(&Face::lineFull), 1},
      {"linesChanged", Dots, RowLanding, On(&Face::linesChanged), 1},
      {"newPiece", Dots, RowLanding, On(&Face::newPiece), 2},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TypeParam F;
    auto& B = F.Board;
    B.setPieces(C.Pieces);
    B.setColumns(2);
    B.setRows(2);
    B.newGame();
    C.Arm(B);
    auto Once = std::make_shared<QMetaObject::Connection>();
    *Once = C.Connect(B, [&B, Once] {
      QObject::disconnect(*Once);
      B.newGame();
    });
    QSignalSpy Pieces(&B, &Face::newPiece);
    B.moveDown();
    EXPECT_TRUE(B.isRunning()) << "the new game runs";
    EXPECT_EQ(B.lines(), 0);
    EXPECT_EQ(Pieces.count(), C.NewPieces);
    B.setColor(B.color());  // draws the whole board now
    EXPECT_EQ(WellOf(F), ".#\n..\n") << "nothing of the old game is left, the new piece is at the top";
    EXPECT_EQ(static_cast<int>(B.moveDown()), kFell) << "the first piece stands at the top";
  }
}

// Gravity and moves from a receiver while a landing reports change nothing,
// so the landed piece is never written into the well twice.
TYPED_TEST(Faces, MovesWhileALandingReportsAreHeld) {
  using Face = typename TypeParam::Type;
  auto& B = this->B;
  Dots(B);
  B.newGame();
  std::vector<int> Answers;
  QObject::connect(&B, &Face::lineFull, [&] {
    Answers.push_back(static_cast<int>(B.moveDown()));
    Answers.push_back(B.moveLeft() || B.moveRight() || B.rotate(1) || B.drop());
  });
  this->Land();
  B.moveLeft();
  this->Land();
  EXPECT_EQ(Answers, (std::vector<int>{kHeld, 0}));
  EXPECT_EQ(B.lines(), 1);
  EXPECT_EQ(this->Well(), ".#\n..\n..\n..\n") << "the removed row stays empty; the next dot is in row 1";
}
