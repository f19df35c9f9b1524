// The widget's Qt face where it meets what only the widget has: the size a
// layout gives it, signals next to the handlers, the widget's own calls seen
// through the Qt properties, and slots that report failures of handlers and
// definitions instead of throwing. What both faces share is checked over
// both in faces_test.cpp.

#include "BoardProbe.h"
#include <plumo/Exception.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plumo;

namespace {

// Two kinds of vertical domino: they enter at column 5 (of 9), rows 0..1.
const TStringList Dominoes = {"A;clRed;2;1010", "B;clLime;2;1010"};

// Starts a game whose first piece is of the given kind; later kinds come
// from a fixed seed, so that two boards started alike draw alike.
void Start(Probe& Board, std::int32_t First = 0) {
  Board.SetPieces(Dominoes);
  Board.SetFixedSeed(1);
  Board.FNextIndex = First;
  Board.NewGame();
  ASSERT_TRUE(Board.FRunning);
}

// Sets up the next MoveDown to land the piece at the top, completing row 1,
// so that it raises all three events.
void ArmFinalLanding(Probe& Board) {
  for (int X = 1; X <= Board.Columns(); ++X) Board.Cell(X, 1) = X == 5 ? 0 : 2;
  Board.Cell(5, 2) = 2;
  Board.FNextIndex = 1;
}

// Logs the board's signals, and its handlers when asked, in the order they come.
struct EventLog {
  std::vector<std::string> Entries;
  std::vector<QString> Errors;

  EventLog(Probe& Board, bool Handlers) {
    QObject::connect(&Board, &TZarvoStackle::lineFull, [this](int Lines) { Add("lineFull", Lines); });
    QObject::connect(&Board, &TZarvoStackle::gameEnded, [this] { Entries.push_back("gameEnded"); });
    QObject::connect(&Board, &TZarvoStackle::newPiece, [this](int Piece) { Add("newPiece", Piece); });
    QObject::connect(&Board, &TZarvoStackle::errorOccurred,
                     [this](const QString& Message) { Errors.push_back(Message); });
    if (!Handlers) return;
    Board.OnLineFull = [this](QObject*, std::int32_t Lines) { Add("OnLineFull", Lines); };
    Board.OnGameEnd = [this](QObject*) { Entries.push_back("OnGameEnd"); };
    Board.OnNewPiece = [this](QObject*, std::int32_t Piece) { Add("OnNewPiece", Piece); };
  }
  void Add(const char* Name, int Value) { Entries.push_back(std::string(Name) + " " + std::to_string(Value)); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(QtFace, LayoutKeepsTheBoardSize) {
  QWidget Host;
  auto* Layout = new QHBoxLayout(&Host);
  auto* Board = new TZarvoStackle;
  auto* Label = new QLabel("Score");
  Layout->addWidget(Board);
  Layout->addWidget(Label);
  Host.resize(800, 700);
  Host.show();
  QCoreApplication::processEvents();

  EXPECT_EQ(Board->sizeHint(), QSize(145, 321));
  EXPECT_EQ(Board->minimumSizeHint(), QSize(145, 321));
  EXPECT_EQ(Board->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
  EXPECT_EQ(Board->size(), QSize(145, 321));

  // A new size reaches the layout: the board keeps it, its neighbour moves.
  const int HostWidth = Host.sizeHint().width();
  Board->setColumns(12);
  QCoreApplication::processEvents();
  EXPECT_EQ(Board->size(), QSize(193, 321));
  EXPECT_EQ(Host.sizeHint().width(), HostWidth + 3 * 16);
  EXPECT_GE(Label->x(), Board->geometry().right());
}

// Each Qt signal comes right after its handler. Without handlers the order
// of the signals alone is checked over both faces (faces_test.cpp).
TEST(QtFace, SignalsFollowTheirHandlers) {
  Probe Board;
  Start(Board);
  EventLog Events(Board, true);
  ArmFinalLanding(Board);
  EXPECT_EQ(Board.moveDown(), -1);
  EXPECT_EQ(Events.Entries,
            (Log{"OnGameEnd", "gameEnded", "OnLineFull 1", "lineFull 1", "OnNewPiece 1", "newPiece 1"}));

  // After the end the slot does nothing; a landing through MoveDown
  // announces only its new piece.
  Events.Entries.clear();
  Board.FNextIndex = 0;
  const auto Settled = Board.FBoard;
  EXPECT_EQ(Board.moveDown(), -1);
  EXPECT_TRUE(Events.Entries.empty());
  EXPECT_EQ(Board.FBoard, Settled);
  EXPECT_EQ(Board.MoveDown(), -1);
  EXPECT_EQ(Events.Entries, (Log{"OnNewPiece 0", "newPiece 0"}));
  EXPECT_TRUE(Events.Errors.empty());
}

TEST(QtFace, RotateTakesAnyDirection) {
  Probe Board;
  Board.SetPieces({"T;clFuchsia;3;010111000"});
  Board.NewGame();
  Board.FPieceY = 5;
  const TShapeMatrix Start = Board.FCurrent->Matrix;
  for (const auto& [Direction, Turn] : {std::pair{1, 1}, std::pair{5, 1}, std::pair{256, 1}, std::pair{0, 0},
                                        std::pair{-1, 0}, std::pair{-256, 0}}) {
    Board.FCurrent->Matrix = Start;
    Board.rotate(Direction);
    EXPECT_EQ(Board.FCurrent->Matrix, RotateMatrix(Start, 3, static_cast<std::uint8_t>(Turn))) << Direction;
  }
  Board.FCurrent->Matrix = Start;
  QMetaObject::invokeMethod(&Board, "rotate");  // the default is clockwise
  EXPECT_EQ(Board.FCurrent->Matrix, RotateMatrix(Start, 3, 1));
}

// A bad definition list started from a host's timer: the error arrives as
// errorOccurred, and the board is left as NewGame leaves it.
TEST(QtFace, NewGameFromATimerReportsBadDefinitions) {
  struct Case {
    QStringList Lines;
    QString Message;
    std::int32_t Loaded;  // kinds loaded before the error
  };
  const Case Cases[] = {
      {{"A;clRed;2;1010", "Bad;clRed;2;0000"}, "Piece 1 defines an empty matrix: \"0000\".", 1},
      {{}, "No pieces to initialize.", 0},
  };
  for (const Case& C : Cases) {
    Probe Board;
    Board.Cell(1, 1) = 1;
    Board.setPieces(C.Lines);
    EventLog Events(Board, false);
    QTimer::singleShot(0, &Board, &TZarvoStackle::newGame);
    for (int I = 0; I < 100 && Events.Errors.empty(); ++I) QCoreApplication::processEvents();
    EXPECT_EQ(Events.Errors, std::vector<QString>{C.Message});
    EXPECT_FALSE(Board.isRunning());
    EXPECT_EQ(Board.Cell(1, 1), 0);
    EXPECT_EQ(Board.PieceCount(), C.Loaded);
  }

  // A receiver of the report that throws is no reason to stop either.
  Probe Board;
  Board.setPieces({});
  QObject::connect(&Board, &TZarvoStackle::errorOccurred, [](const QString&) { throw Exception("receiver failed"); });
  Board.newGame();
  EXPECT_FALSE(Board.isRunning());
}

// Throwing handlers reached through moveDown and drop: the error is reported
// and the board holds what the throwing twin call would have left.
TEST(QtFace, ThrowingHandlersAreReported) {
  struct Case {
    const char* Name;
    std::function<void(Probe&)> Arm;
    std::function<void(Probe&)> Section3, QtFace;
    const char* Message;
    Log Signals;
  };
  const auto Throw = [](const char* Message) { return [Message](auto&&...) { throw Exception(Message); }; };
  const Case Cases[] = {
      {"end handler, moveDown",
       [&](Probe& B) {
         ArmFinalLanding(B);
         B.OnGameEnd = Throw("end handler failed");
       },
       [](Probe& B) { EXPECT_THROW(B.MoveDown(), Exception); },
       [](Probe& B) { EXPECT_EQ(B.moveDown(), 0); }, "end handler failed", {}},
      {"new-piece handler, drop",
       [&](Probe& B) {
         B.Cell(5, 1) = 2;  // the piece stands where it entered: the drop lands it
         B.OnNewPiece = Throw("new-piece handler failed");
       },
       [](Probe& B) { EXPECT_THROW(B.Drop(), Exception); },
       [](Probe& B) { EXPECT_FALSE(B.drop()); }, "new-piece handler failed", {"gameEnded"}},
      // The landing swallows a failing row handler and goes on; the twin too.
      {"row handler, moveDown",
       [&](Probe& B) {
         ArmFinalLanding(B);
         B.OnLineFull = Throw("row handler failed");
       },
       [](Probe& B) { EXPECT_EQ(B.MoveDown(), -1); },
       [](Probe& B) { EXPECT_EQ(B.moveDown(), -1); }, "row handler failed", {"gameEnded", "newPiece 1"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Probe Twin, Board;
    Start(Twin);
    Start(Board);
    C.Arm(Twin);
    C.Arm(Board);
    EventLog Events(Board, false);
    C.Section3(Twin);
    C.QtFace(Board);
    EXPECT_EQ(Events.Errors, std::vector<QString>{C.Message});
    EXPECT_EQ(Events.Entries, C.Signals);
    EXPECT_EQ(Board.FBoard, Twin.FBoard);
    EXPECT_EQ(Board.FRunning, Twin.FRunning);
    EXPECT_EQ(Board.FPieceY, Twin.FPieceY);
    EXPECT_EQ(Board.FCurrentIndex, Twin.FCurrentIndex);
  }
}

// A handler keeps its own rules where a receiver of the Qt signals does not:
// a new game from OnGameEnd goes on with the landing, which settles the new
// game's first piece and ends it (a receiver of gameEnded would have left it
// running).
TEST(QtFace, NewGameFromTheEndHandlerKeepsTheLandingGoing) {
  Probe Board;
  Start(Board);
  int Ends = 0;
  Board.OnGameEnd = [&](QObject*) {
    ++Ends;
    Board.NewGame();
  };
  ArmFinalLanding(Board);
  EXPECT_EQ(Board.moveDown(), TZarvoStackle::Ended);
  EXPECT_EQ(Ends, 1);
  EXPECT_FALSE(Board.isRunning());
  int Settled = 0;
  for (const auto& Column : Board.FBoard)
    for (const std::int32_t Cell : Column) Settled += Cell != 0;
  EXPECT_EQ(Settled, 1) << "the new game's first piece, at row 1";
}

// A receiver destroyed while connected, here by a handler in the middle of a
// landing, is simply no longer called; the others are.
TEST(QtFace, DestroyedReceiverIsDisconnected) {
  Probe Board;
  Start(Board);
  auto* Doomed = new QObject;
  int DoomedCalls = 0, KeptCalls = 0;
  QObject Kept;
  for (QObject* Receiver : {Doomed, &Kept}) {
    int& Calls = Receiver == Doomed ? DoomedCalls : KeptCalls;
    QObject::connect(&Board, &TZarvoStackle::gameEnded, Receiver, [&Calls] { ++Calls; });
    QObject::connect(&Board, &TZarvoStackle::lineFull, Receiver, [&Calls](int) { ++Calls; });
    QObject::connect(&Board, &TZarvoStackle::newPiece, Receiver, [&Calls](int) { ++Calls; });
  }
  Board.OnGameEnd = [&](QObject*) { delete Doomed; };
  ArmFinalLanding(Board);
  EXPECT_EQ(Board.moveDown(), -1);
  EXPECT_EQ(DoomedCalls, 0);
  EXPECT_EQ(KeptCalls, 3);
}

// The widget's own writers and calls show through its Qt properties and
// their signals as the Qt writers do (faces_test.cpp checks those): a system
// colour reads as the palette shows it, a start and an end each announce
// running once, however they come, and a fixed seed announces seed.
TEST(QtFace, TwinCallsShowThroughTheQtProperties) {
  Probe Board;
  Board.SetColor(clBtnFace);
  EXPECT_EQ(Board.color(), QColor(ColorToRgb(clBtnFace)));

  QSignalSpy Running(&Board, &TZarvoStackle::runningChanged);
  Start(Board);
  Board.StopGame();
  Board.StopGame();
  Start(Board);
  Board.NewGame();  // over a running game: it stops, then starts
  ArmFinalLanding(Board);
  Board.MoveDown();
  std::vector<bool> Values;
  for (const QVariantList& Arguments : Running) Values.push_back(Arguments.at(0).toBool());
  EXPECT_EQ(Values, (std::vector<bool>{true, false, true, false, true, false}));

  Board.SetFixedSeed(std::nullopt);
  QSignalSpy Seed(&Board, &TZarvoStackle::seedChanged);
  Board.SetFixedSeed(3);
  Board.SetFixedSeed(3);
  EXPECT_EQ(Seed.count(), 1);
  EXPECT_EQ(Board.seed(), 3);
}

// Outside code called by the board may destroy it: a handler, or a Qt
// signal's receiver reached through the widget's own calls or a throwing
// handler, in the middle of a landing or of a new game. The board then stops
// at once (the sanitizers see any later touch). The receivers of signals
// that the Qt slots raise are checked over both faces (faces_test.cpp).
TEST(QtFace, SurvivesItsDeletionFromAnyHandler) {
  struct Case {
    const char* Name;
    std::function<void(Probe*, std::function<void()>)> Arm;
    std::function<void(Probe*)> Trigger;
  };
  const auto Landing = [](Probe* B) { B->MoveDown(); };
  const auto LandingSlot = [](Probe* B) { B->moveDown(); };
  const Case Cases[] = {
      {"OnGameEnd", [](Probe* B, auto Kill) { B->OnGameEnd = [Kill](QObject*) { Kill(); }; }, Landing},
      {"OnLineFull", [](Probe* B, auto Kill) { B->OnLineFull = [Kill](QObject*, std::int32_t) { Kill(); }; },
       Landing},
      {"lineFull", [](Probe* B, auto Kill) { QObject::connect(B, &TZarvoStackle::lineFull, Kill); }, Landing},
      {"OnNewPiece, landing",
       [](Probe* B, auto Kill) { B->OnNewPiece = [Kill](QObject*, std::int32_t) { Kill(); }; }, Landing},
      {"OnNewPiece, new game",
       [](Probe* B, auto Kill) { B->OnNewPiece = [Kill](QObject*, std::int32_t) { Kill(); }; },
       [](Probe* B) { B->NewGame(); }},
      {"runningChanged, end",
       [](Probe* B, auto Kill) { QObject::connect(B, &TZarvoStackle::runningChanged, Kill); }, Landing},
      {"errorOccurred, row handler",
       [](Probe* B, auto Kill) {
         B->OnLineFull = [](QObject*, std::int32_t) { throw Exception("row handler failed"); };
         QObject::connect(B, &TZarvoStackle::errorOccurred, Kill);
       },
       LandingSlot},
      {"errorOccurred, end handler",
       [](Probe* B, auto Kill) {
         B->OnGameEnd = [](QObject*) { throw Exception("end handler failed"); };
         QObject::connect(B, &TZarvoStackle::errorOccurred, Kill);
       },
       LandingSlot},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto* Board = new Probe;
    Start(*Board);
    ArmFinalLanding(*Board);
    QPointer<Probe> Watch(Board);
    C.Arm(Board, [Board] { delete Board; });
    C.Trigger(Board);
    EXPECT_TRUE(Watch.isNull());
    if (Watch) delete Board;
  }
}
