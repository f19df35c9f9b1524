// The board's Qt face: properties through the meta-object, the size a layout
// gives it, signals next to the handlers, and slots that report failures
// instead of throwing.

#include "BoardProbe.h"
#include <plumo/Exception.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaProperty>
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

TEST(QtFace, PropertiesWriteTheSameStateAsTheirTwins) {
  Probe Board;
  EXPECT_STREQ(Board.metaObject()->className(), "plumo::TZarvoStackle");
  struct Case {
    const char* Name;
    QVariant Written;
    std::function<bool()> Stored;
  };
  const QStringList Lines = {"Würfel;clRed;1;1", "B;clLime;2;11"};
  const Case Cases[] = {
      {"columns", 12, [&] { return Board.Columns() == 12 && Board.Width() == 12 * 16 + 1; }},
      {"columns", 1000, [&] { return Board.Columns() == 30; }},
      {"rows", 300, [&] { return Board.Rows() == 50 && Board.Height() == 50 * 16 + 1; }},
      {"rows", -3, [&] { return Board.Rows() == 2; }},
      {"blockSize", 300, [&] { return Board.BlockSize() == 255; }},
      {"blockSize", -1, [&] { return Board.BlockSize() == 0; }},
      {"blockSize", 8, [&] { return Board.BlockSize() == 8 && Board.Width() == 30 * 8 + 1; }},
      {"color", QColor(255, 0, 0), [&] { return Board.Color() == clRed; }},
      {"color", QColor(), [&] { return Board.Color() == clRed; }},  // an invalid colour is ignored
      {"gridColor", QColor(0, 0x80, 0xFF, 0x10), [&] { return Board.GridColor() == 0xFF8000; }},
      {"drawGrid", true, [&] { return Board.DrawGrid(); }},
      {"pieces", Lines, [&] { return Board.GetPieces() == TStringList{"W\xC3\xBCrfel;clRed;1;1", "B;clLime;2;11"}; }},
      {"useDefaultPieces", true, [&] { return Board.UseDefaultPieces; }},
  };
  for (const Case& C : Cases) {
    EXPECT_TRUE(Board.setProperty(C.Name, C.Written)) << C.Name;
    EXPECT_TRUE(C.Stored()) << C.Name << " := " << C.Written.toString().toStdString();
  }
  EXPECT_EQ(Board.property("color").value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(Board.property("gridColor").value<QColor>(), QColor(0, 0x80, 0xFF));
  EXPECT_EQ(Board.property("pieces").toStringList(), Lines);
  EXPECT_EQ(Board.property("rows").toInt(), 2);
  Board.SetColor(clBtnFace);  // a system colour reads as the palette shows it
  EXPECT_EQ(Board.color(), QColor(ColorToRgb(clBtnFace)));

  // running is read-only; the size and the definitions are locked during a game.
  // running, nextPiece and lines are read-only; paused holds only during a game.
  for (const char* ReadOnly : {"running", "nextPiece", "lines"})
    EXPECT_FALSE(Board.setProperty(ReadOnly, 1)) << ReadOnly;
  EXPECT_FALSE(Board.property("running").toBool());
  EXPECT_EQ(Board.property("nextPiece").toInt(), -1);
  EXPECT_EQ(Board.property("lines").toInt(), 0);
  Board.setProperty("paused", true);
  EXPECT_FALSE(Board.isPaused());
  Board.NewGame();
  EXPECT_TRUE(Board.property("running").toBool());
  EXPECT_EQ(Board.property("nextPiece").toInt(), Board.FNextIndex);
  Board.setProperty("paused", true);
  EXPECT_TRUE(Board.isPaused());
  Board.setProperty("columns", 9);
  Board.setProperty("pieces", QStringList{"X;clRed;1;1"});
  EXPECT_EQ(Board.Columns(), 30);
  EXPECT_EQ(Board.GetPieces().size(), 2u);
}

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

TEST(QtFace, SignalsFollowTheirHandlers) {
  for (const bool Handlers : {true, false}) {
    SCOPED_TRACE(Handlers ? "with handlers" : "without handlers");
    Probe Board;
    Start(Board);
    EventLog Events(Board, Handlers);
    ArmFinalLanding(Board);
    EXPECT_EQ(Board.moveDown(), -1);
    const Log Expected = Handlers ? Log{"OnGameEnd", "gameEnded", "OnLineFull 1", "lineFull 1", "OnNewPiece 1",
                                        "newPiece 1"}
                                  : Log{"gameEnded", "lineFull 1", "newPiece 1"};
    EXPECT_EQ(Events.Entries, Expected);

    // After the end the slot does nothing; a landing through MoveDown
    // announces only its new piece.
    Events.Entries.clear();
    Board.FNextIndex = 0;
    const auto Settled = Board.FBoard;
    EXPECT_EQ(Board.moveDown(), -1);
    EXPECT_TRUE(Events.Entries.empty());
    EXPECT_EQ(Board.FBoard, Settled);
    EXPECT_EQ(Board.MoveDown(), -1);
    EXPECT_EQ(Events.Entries, Handlers ? (Log{"OnNewPiece 0", "newPiece 0"}) : Log{"newPiece 0"});
    EXPECT_TRUE(Events.Errors.empty());
  }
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

// Every property announces each real change once, through the signal its
// meta-property names, with the new value; writes of the value held, writes
// the limits turn into it, and writes refused during a game say nothing.
TEST(QtFace, PropertiesAnnounceRealChangesOnly) {
  struct Case {
    const char* Name;
    QVariant Same, Other, Limited, Refused;
  };
  const QStringList BuiltIn = Probe().pieces();
  const Case Cases[] = {
      {"color", QColor(Qt::black), QColor(Qt::red), QColor(255, 0, 0, 7), {}},
      {"gridColor", QColor(Qt::white), QColor(Qt::blue), {}, {}},
      {"blockSize", 16, 20, {}, 8},
      {"rows", 20, 50, 60, 10},
      {"columns", 9, 2, -4, 10},
      {"drawGrid", false, true, {}, {}},
      {"pieces", BuiltIn, QStringList{"Block;clRed;2;1111"}, {}, QStringList{"Dot;clRed;1;1"}},
      {"useDefaultPieces", false, true, {}, {}},
      {"seed", -1, 7, {}, {}},
      {"seed", -9, 0, {}, {}},
      {"paused", false, true, {}, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Probe Board;
    if (C.Name == std::string("paused")) Start(Board);  // only a game can pause
    const QMetaProperty Property = Board.metaObject()->property(Board.metaObject()->indexOfProperty(C.Name));
    ASSERT_TRUE(Property.hasNotifySignal());
    EXPECT_EQ(Property.notifySignal().name(), QByteArray(C.Name) + "Changed");
    QSignalSpy Spy(&Board, Property.notifySignal());
    Board.setProperty(C.Name, C.Same);
    EXPECT_EQ(Spy.count(), 0) << "the value held";
    Board.setProperty(C.Name, C.Other);
    ASSERT_EQ(Spy.count(), 1) << "a new value";
    EXPECT_EQ(Spy.at(0).at(0), Board.property(C.Name));
    Board.setProperty(C.Name, C.Other);
    if (C.Limited.isValid()) Board.setProperty(C.Name, C.Limited);
    EXPECT_EQ(Spy.count(), 1) << "the same value again";
    if (C.Refused.isValid()) {
      Board.NewGame();
      Board.setProperty(C.Name, C.Refused);
      EXPECT_EQ(Spy.count(), 1) << "refused during a game";
    }
  }

  // running: a start and an end each once, however they come.
  Probe Board;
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

// Outside code called by the board may destroy it: a handler, a signal's
// receiver, in the middle of a landing or of a new game. The board then
// stops at once (the sanitizers see any later touch).
TEST(QtFace, SurvivesItsDeletionFromAnyHandler) {
  struct Case {
    const char* Name;
    std::function<void(Probe*, std::function<void()>)> Arm;
    std::function<void(Probe*)> Trigger;
  };
  const auto Landing = [](Probe* B) { B->MoveDown(); };
  const auto LandingSlot = [](Probe* B) { B->moveDown(); };
  const auto Restart = [](Probe* B) { B->newGame(); };
  const Case Cases[] = {
      {"OnGameEnd", [](Probe* B, auto Kill) { B->OnGameEnd = [Kill](QObject*) { Kill(); }; }, Landing},
      {"gameEnded", [](Probe* B, auto Kill) { QObject::connect(B, &TZarvoStackle::gameEnded, Kill); }, LandingSlot},
      {"OnLineFull", [](Probe* B, auto Kill) { B->OnLineFull = [Kill](QObject*, std::int32_t) { Kill(); }; },
       Landing},
      {"lineFull", [](Probe* B, auto Kill) { QObject::connect(B, &TZarvoStackle::lineFull, Kill); }, Landing},
      {"OnNewPiece, landing",
       [](Probe* B, auto Kill) { B->OnNewPiece = [Kill](QObject*, std::int32_t) { Kill(); }; }, Landing},
      {"OnNewPiece, new game",
       [](Probe* B, auto Kill) { B->OnNewPiece = [Kill](QObject*, std::int32_t) { Kill(); }; },
       [](Probe* B) { B->NewGame(); }},
      {"newPiece", [](Probe* B, auto Kill) { QObject::connect(B, &TZarvoStackle::newPiece, Kill); }, Restart},
      {"runningChanged, end",
       [](Probe* B, auto Kill) { QObject::connect(B, &TZarvoStackle::runningChanged, Kill); }, Landing},
      {"runningChanged, drop",
       [](Probe* B, auto Kill) {
         B->Cell(5, 1) = 2;  // the piece stands on a settled cell: the drop lands it
         QObject::connect(B, &TZarvoStackle::runningChanged, Kill);
       },
       [](Probe* B) { B->drop(); }},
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
      {"errorOccurred, definitions",
       [](Probe* B, auto Kill) {
         B->StopGame();
         B->SetPieces({"Bad;clRed;2;0000"});
         QObject::connect(B, &TZarvoStackle::errorOccurred, Kill);
       },
       Restart},
      {"colorChanged", [](Probe* B, auto Kill) { QObject::connect(B, &TZarvoStackle::colorChanged, Kill); },
       [](Probe* B) { B->setColor(Qt::blue); }},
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
