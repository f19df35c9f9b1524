// The QML example as a player meets it: examples/quick_game/Main.qml loaded
// with this build's module, driven by keys, mouse and touch, and read back
// from its window. The test stops the example's timers, so that nothing
// falls unless it says so, and keeps its settings in a folder of its own.

#include "colour_vision.h"

#include <plumo/Board.h>

#include <QPointingDevice>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class QuickGame : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SettingsDir.isValid());
    // Named as main.cpp names the example, but kept in this test's own folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Plumo"));
    QCoreApplication::setApplicationName(QStringLiteral("quick_game"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    ASSERT_NO_FATAL_FAILURE(Load());
  }

  // Starts the example afresh, as a new run of it does.
  void Load() {
    Engine.reset();
    Engine = std::make_unique<QQmlApplicationEngine>();
    Engine->addImportPath(QStringLiteral(PLUMO_QML_IMPORT_DIR));
    Engine->load(QUrl::fromLocalFile(QStringLiteral(PLUMO_EXAMPLE_DIR "/Main.qml")));
    ASSERT_EQ(Engine->rootObjects().size(), 1);
    Window = qobject_cast<QQuickWindow*>(Engine->rootObjects().first());
    ASSERT_NE(Window, nullptr);
    Board = Window->findChild<plumo::Board*>();
    ASSERT_NE(Board, nullptr);
    // Gravity and the minutes only when the test says so.
    for (QObject* Timer : Window->findChildren<QObject*>())
      if (qstrcmp(Timer->metaObject()->className(), "QQmlTimer") == 0) Timer->setProperty("running", false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    ASSERT_TRUE(Board->isRunning()) << "a game starts with the window";
  }

  void Key(Qt::Key Key) { QTest::keyClick(Window, Key); }

  // The pitch of the drawn cells: the largest whole pixel that fits the
  // board's size, with one line more than cells each way.
  int Pitch() const {
    return std::min(int(Board->width() - 1) / Board->columns(), int(Board->height() - 1) / Board->rows());
  }

  // How many columns the piece is from the left wall, found by moving it
  // there and back.
  int Column() {
    int Steps = 0;
    while (Board->moveLeft()) ++Steps;
    for (int I = 0; I < Steps; ++I) Board->moveRight();
    return Steps;
  }

  // A finger's press, its moves and its release, in the board's coordinates.
  static QPointingDevice* TouchScreen() {
    static QPointingDevice* Device = QTest::createTouchDevice();
    return Device;
  }
  // Handles events until Done() holds, for at most two seconds.
  template <class F>
  static bool Wait(F&& Done) {
    for (int I = 0; I < 100 && !Done(); ++I) QTest::qWait(20);
    return Done();
  }

  // A press at From and a release at To with the mouse, in the board's coordinates.
  void Swipe(QPointF From, QPointF To) {
    const QPoint Start = Board->mapToScene(From).toPoint(), End = Board->mapToScene(To).toPoint();
    QTest::mousePress(Window, Qt::LeftButton, {}, Start);
    QTest::mouseMove(Window, (Start + End) / 2);
    QTest::mouseMove(Window, End);
    QTest::mouseRelease(Window, Qt::LeftButton, {}, End);
  }

  // The window delivers a finger's moves with its next frame: each step
  // waits for it.
  void TouchAt(QPointF OnBoard, QEventPoint::State State) {
    const QPoint At = Board->mapToScene(OnBoard).toPoint();
    QSignalSpy Frame(Window, &QQuickWindow::afterAnimating);
    {
      QTest::QTouchEventSequence Touch = QTest::touchEvent(Window, TouchScreen());
      State == QEventPoint::Pressed ? Touch.press(0, At) : State == QEventPoint::Updated ? Touch.move(0, At) : Touch.release(0, At);
    }
    Window->update();
    ASSERT_TRUE(Frame.wait(2000));
  }
  void Press(QPointF At) { TouchAt(At, QEventPoint::Pressed); }
  void MoveTo(QPointF At) { TouchAt(At, QEventPoint::Updated); }
  void Release(QPointF At) { TouchAt(At, QEventPoint::Released); }
  void TouchSwipe(QPointF From, QPointF To) {
    Press(From);
    MoveTo((From + To) / 2);
    MoveTo(To);
    Release(To);
  }
  void Tap(QQuickItem* Item) {
    ASSERT_NE(Item, nullptr);
    const QPointF Middle = Board->mapFromItem(Item, QPointF(Item->width() / 2, Item->height() / 2));
    Press(Middle);
    Release(Middle);
  }

  QImage BoardShot() {
    const QRectF Area = Board->mapRectToScene(QRectF(0, 0, Board->width(), Board->height()));
    return Window->grabWindow().copy(Area.toAlignedRect());
  }

  // Every item the window shows, or hides.
  QList<QQuickItem*> Items() {
    QList<QQuickItem*> All{Window->contentItem()};
    for (qsizetype I = 0; I < All.size(); ++I) All.append(All[I]->childItems());
    return All;
  }

  // The text of the window's first visible Text item that starts with Prefix.
  QString TextStartingWith(const QString& Prefix) {
    for (QQuickItem* Item : Items()) {
      const QString Text = Item->property("text").toString();
      if (Item->inherits("QQuickText") && Item->isVisible() && Text.startsWith(Prefix))
        return Text;
    }
    return {};
  }

  // The items of the example's own type Name, such as "NextPiece".
  QList<QQuickItem*> ItemsOfType(const char* Name) {
    QList<QQuickItem*> Found;
    for (QQuickItem* Item : Items())
      if (QByteArray(Item->metaObject()->className()).startsWith(Name)) Found.append(Item);
    return Found;
  }

  QQuickItem* Button(const QString& Text) {
    for (QQuickItem* Item : ItemsOfType("TextButton"))
      if (Item->isVisible() && Item->property("text").toString() == Text) return Item;
    return nullptr;
  }

  // A narrow well of bars where two, one at each wall, fill a row: ten points.
  void ScoreOneRow() {
    Board->stopGame();
    Board->setColumns(8);
    Board->setPieces({"Bar;clRed;4;0000000000001111"});
    Key(Qt::Key_N);
    for (const Qt::Key Side : {Qt::Key_Left, Qt::Key_Right}) {
      for (int I = 0; I < 8; ++I) Key(Side);
      Key(Qt::Key_Down);
      Key(Qt::Key_End);
    }
    EXPECT_EQ(Board->lines(), 1);
  }

  // A well of one column: every piece ends the game at once.
  void EndTheGame() {
    Board->stopGame();
    Board->setPieces({"Dot;clRed;1;1"});
    Board->setColumns(3);
    Board->setRows(4);
    Key(Qt::Key_N);
    for (int Step = 0; Step < 40 && Board->isRunning(); ++Step) Key(Qt::Key_End);
    EXPECT_FALSE(Board->isRunning());
  }

  QTemporaryDir SettingsDir;
  std::unique_ptr<QQmlApplicationEngine> Engine;
  QQuickWindow* Window = nullptr;
  plumo::Board* Board = nullptr;
};

}  // namespace

// The example shows where the falling piece would land.
TEST_F(QuickGame, ShowsTheLandingPlace) { EXPECT_TRUE(Board->ghostPiece()); }

TEST_F(QuickGame, TheBoardFillsAndFollowsTheWindow) {
  const QSizeF Before = Board->size();

  EXPECT_GT(Before.width(), Board->implicitWidth() - 40) << "most of the window's width";
  EXPECT_GT(Before.height(), Board->implicitHeight() - 40);
  Window->resize(900, 1000);
  EXPECT_TRUE(Wait([&] { return Board->width() > Before.width() + 200; })) << Board->width();
  EXPECT_GT(Board->height(), Before.height() + 200);
  Window->resize(Window->minimumSize());
  EXPECT_TRUE(Wait([&] { return Board->width() < Before.width(); })) << Board->width();
}

TEST_F(QuickGame, KeysPlayAndPause) {
  QSignalSpy Pieces(Board, &plumo::Board::newPiece);
  // Down drops, End lands: a new piece.
  Key(Qt::Key_Down);
  Key(Qt::Key_End);
  EXPECT_EQ(Pieces.count(), 1);

  // P pauses: the well shows it, and no key moves anything.
  Key(Qt::Key_P);
  EXPECT_TRUE(Board->isPaused());
  EXPECT_TRUE(TextStartingWith(QStringLiteral("Paused")).size() > 0);
  const QImage Paused = BoardShot();
  for (const Qt::Key Move : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End})
    Key(Move);
  EXPECT_EQ(Pieces.count(), 1);
  EXPECT_TRUE(BoardShot() == Paused);
  // The grid key still works during the pause; P goes on.
  Key(Qt::Key_G);
  EXPECT_TRUE(Board->drawGrid());
  Key(Qt::Key_P);
  EXPECT_FALSE(Board->isPaused());
  // Home is four steps down: in a well of 32 rows, nine land the piece.
  for (int I = 0; I < 9 && Pieces.count() == 1; ++I) Key(Qt::Key_Home);
  EXPECT_EQ(Pieces.count(), 2);

  // N starts anew.
  Key(Qt::Key_N);
  EXPECT_EQ(Board->lines(), 0);
  EXPECT_TRUE(Board->isRunning());
}

TEST_F(QuickGame, ThePanelShowsTheNextKindScoreAndRows) {
  const QList<QQuickItem*> Previews = ItemsOfType("NextPiece");
  ASSERT_EQ(Previews.size(), 1);
  const auto Cells = [&] {
    int Count = 0;
    for (QQuickItem* Child : Previews.first()->childItems()) Count += Child->isVisible() && Child->width() > 0;
    return Count;
  };
  for (int Landing = 0; Landing < 5; ++Landing) {
    const QVariantMap Next = Board->pieceInfo(Board->nextPiece()).toMap();
    EXPECT_EQ(Cells(), Next.value("cells").toList().size()) << "the next kind, " << Next.value("name").toString().toStdString();
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
  }

  ScoreOneRow();
  EXPECT_EQ(TextStartingWith("Score = "), "Score = 10");
  EXPECT_EQ(TextStartingWith("Rows = "), "Rows = 1");
  EXPECT_EQ(TextStartingWith("0 Minutes"), "0 Minutes");
}

TEST_F(QuickGame, TapsAndSwipesPlay) {
  Board->stopGame();
  Board->setPieces({"T;clFuchsia;3;010111000"});
  Key(Qt::Key_N);
  const QPointF Middle(Board->width() / 2, Board->height() / 2);
  // A tap turns the piece: the well shows something else.
  const QImage Before = BoardShot();
  Swipe(Middle, Middle);
  EXPECT_FALSE(BoardShot() == Before) << "turned";
  // A long swipe left takes it to the wall, one right brings it back a column.
  Swipe(Middle, Middle - QPointF(Board->width() / 2 - 2, 0));
  EXPECT_FALSE(Board->moveLeft()) << "at the left wall";
  const qreal Cell = std::min(Board->width() / Board->columns(), Board->height() / Board->rows());
  Swipe(Middle, Middle + QPointF(Cell, 0));
  EXPECT_TRUE(Board->moveLeft()) << "one column from the wall";
  EXPECT_FALSE(Board->moveLeft());
  // A swipe down drops it: the next step lands it.
  Swipe(Middle, Middle + QPointF(0, 6 * Cell));
  EXPECT_EQ(Board->moveDown(), plumo::Board::Landed);
}

TEST_F(QuickGame, TheEndShowsTheScore) {
  EndTheGame();
  EXPECT_EQ(TextStartingWith("Game Complete"), "Game Complete, You Scored (0)");
  // Enter closes the message; the keys reach the game again.
  Key(Qt::Key_Return);
  EXPECT_TRUE(TextStartingWith("Game Complete").isEmpty());
  Key(Qt::Key_N);
  EXPECT_TRUE(Board->isRunning());
}

TEST_F(QuickGame, ThePieceFollowsADragColumnByColumn) {
  Board->stopGame();
  Board->setPieces({"T;clFuchsia;3;010111000"});
  Key(Qt::Key_N);
  const int Start = Column(), Cell = Pitch();
  const QPointF Middle(Board->width() / 2, Board->height() / 2);
  // The finger's way in cells, and where the piece is meanwhile: under it,
  // also back past where it started.
  Press(Middle);
  for (const int Cells : {1, 2, 3, 2, 0, -2, -3}) {
    MoveTo(Middle + QPointF(Cells * Cell, 0.3 * Cell));
    EXPECT_EQ(Column(), Start + Cells) << "the finger " << Cells << " cells across";
  }
  Release(Middle + QPointF(-3 * Cell, 0));
  EXPECT_EQ(Column(), Start - 3) << "no jump on release";

  // Across the whole well: the piece stops at the wall, and comes off it
  // with the finger's first column back.
  Press(QPointF(Board->width() - 2, Middle.y()));
  MoveTo(QPointF(2, Middle.y()));
  EXPECT_EQ(Column(), 0);
  MoveTo(QPointF(2 + Cell, Middle.y()));
  EXPECT_EQ(Column(), 1);
  Release(QPointF(2 + Cell, Middle.y()));
  EXPECT_TRUE(Board->isRunning());
}

TEST_F(QuickGame, ASwipeDownDrops) {
  const struct {
    const char* Name;
    double Across, Down;  // in cells
    bool Drops;
  } Cases[] = {
      {"straight down", 0, 6, true},
      {"down and a little aside", 1, 6, true},
      {"up", 0, -6, false},
      {"aside and a little down", 6, 2, false},
  };
  for (const auto& Case : Cases) {
    Key(Qt::Key_N);
    const QPointF From(Board->width() / 2, Board->height() / 4);
    TouchSwipe(From, From + Pitch() * QPointF(Case.Across, Case.Down));
    EXPECT_EQ(Board->moveDown(), Case.Drops ? plumo::Board::Landed : plumo::Board::Fell) << Case.Name;
  }
}

TEST_F(QuickGame, TouchPausesGoesOnAndStartsAnew) {
  // The pause button, and the well while it shows the pause, go on.
  for (const bool OnTheWell : {false, true}) {
    Tap(Button("Pause"));
    ASSERT_TRUE(Board->isPaused());
    const QString Says = TextStartingWith("Paused");
    EXPECT_TRUE(Says.contains("Tap") && Says.contains("Go on")) << Says.toStdString();
    Tap(OnTheWell ? Board : Button("Go on"));
    EXPECT_FALSE(Board->isPaused()) << (OnTheWell ? "the well" : "Go on");
  }
  // After the end, with the message closed by touch, the new game button and
  // the well start anew; the pause button has nothing to pause.
  for (const bool OnTheWell : {false, true}) {
    EndTheGame();
    QQuickItem* Message = ItemsOfType("MessageBox").value(0);
    ASSERT_NE(Message, nullptr);
    // The message takes every touch until it closes.
    Tap(OnTheWell ? Board : Button("New game"));
    EXPECT_FALSE(Board->isRunning());
    Tap(Button("OK"));
    ASSERT_FALSE(Message->isVisible());
    EXPECT_FALSE(TextStartingWith("Game over").isEmpty());
    EXPECT_FALSE(Button("Pause")->isEnabled());
    Tap(OnTheWell ? Board : Button("New game"));
    EXPECT_TRUE(Board->isRunning()) << (OnTheWell ? "the well" : "New game");
    EXPECT_TRUE(TextStartingWith("Game over").isEmpty());
  }
}

TEST_F(QuickGame, ThePanelGoesBelowATallWindow) {
  const struct {
    QSize Window;
    bool Below;
    int SmallestCell;
  } Cases[] = {
      {{560, 620}, false, 15},
      {{900, 500}, false, 15},
      {{400, 800}, true, 14},
      {{800, 1600}, true, 30},
  };
  int LastTextSize = 0;
  for (const auto& Case : Cases) {
    Window->resize(Case.Window);
    ASSERT_TRUE(Wait([&] { return Window->size() == Case.Window; }));
    QTest::qWait(50);
    const QString Size = QStringLiteral("%1 x %2").arg(Case.Window.width()).arg(Case.Window.height());
    EXPECT_GE(Pitch(), Case.SmallestCell) << Size.toStdString();
    // What the panel shows lies in the window, below or beside the well.
    const QRectF Well = Board->mapRectToScene(QRectF(0, 0, Board->width(), Board->height()));
    QQuickItem* Score = nullptr;
    for (QQuickItem* Item : Items())
      if (Item->property("text").toString().startsWith("Score = ")) Score = Item;
    for (QQuickItem* Item : {ItemsOfType("NextPiece").value(0), Score, Button("New game"), Button("Pause")}) {
      ASSERT_NE(Item, nullptr);
      const QRectF Place = Item->mapRectToScene(QRectF(0, 0, Item->width(), Item->height()));
      EXPECT_TRUE(QRectF(QPointF(), Case.Window).contains(Place)) << Size.toStdString();
      EXPECT_GE(Case.Below ? Place.top() : Place.left(), Case.Below ? Well.bottom() : Well.right()) << Size.toStdString();
    }
    // The texts grow with the window.
    const int TextSize = Score->property("font").value<QFont>().pixelSize();
    if (Case.Window.height() > 1000) {
      EXPECT_GT(TextSize, LastTextSize) << Size.toStdString();
    }
    LastTextSize = TextSize;
  }
}

TEST_F(QuickGame, LosingTheFocusPauses) {
  Window->requestActivate();
  ASSERT_TRUE(Wait([&] { return Window->isActive(); }));
  EXPECT_FALSE(Board->isPaused());
  QWindow Other;
  Other.resize(100, 100);
  Other.show();
  Other.requestActivate();
  ASSERT_TRUE(Wait([&] { return !Window->isActive(); }));
  EXPECT_TRUE(Board->isPaused());
  // Back in focus, the game waits for the player.
  Other.hide();
  Window->requestActivate();
  ASSERT_TRUE(Wait([&] { return Window->isActive(); }));
  EXPECT_TRUE(Board->isPaused());
}

TEST_F(QuickGame, TheBestScoreIsKeptBetweenRuns) {
  EXPECT_EQ(TextStartingWith("Best = "), "Best = 0");
  ScoreOneRow();
  EXPECT_EQ(TextStartingWith("Best = "), "Best = 10");
  // A new game starts from nothing, below the best.
  Key(Qt::Key_N);
  EXPECT_EQ(TextStartingWith("Score = "), "Score = 0");
  EXPECT_EQ(TextStartingWith("Best = "), "Best = 10");

  ASSERT_NO_FATAL_FAILURE(Load());
  EXPECT_EQ(TextStartingWith("Best = "), "Best = 10") << "the next run";
  EXPECT_EQ(QSettings().value("bestScore").toInt(), 10) << "where QSettings keeps it";
}

// Every kind stands out from the well, and from every other kind also for
// people with dichromacy, with the colours the example loads into its board.
TEST_F(QuickGame, TheKindsStandOutAndApart) {
  using namespace colour_vision;
  struct Kind {
    QString Name;
    QColor Colour;
  };
  QList<Kind> Kinds;
  for (QVariantMap Info; !(Info = Board->pieceInfo(int(Kinds.size())).toMap()).isEmpty();)
    Kinds.append({Info.value("name").toString(), Info.value("color").value<QColor>()});
  ASSERT_EQ(Kinds.size(), Board->pieces().size());

  for (const Kind& K : Kinds)
    EXPECT_GE(Contrast(K.Colour, Board->color()), 3.0) << K.Name.toStdString() << " on the well";
  const std::pair<Vision, const char*> Visions[] = {{Vision::Typical, "typical vision"},
                                                    {Vision::Protanopia, "protanopia"},
                                                    {Vision::Deuteranopia, "deuteranopia"},
                                                    {Vision::Tritanopia, "tritanopia"}};
  for (const auto& [Vision, Named] : Visions)
    for (qsizetype A = 0; A < Kinds.size(); ++A)
      for (qsizetype B = A + 1; B < Kinds.size(); ++B)
        EXPECT_GE(Difference(Seen(Kinds[A].Colour, Vision), Seen(Kinds[B].Colour, Vision)), 10.0)
            << Kinds[A].Name.toStdString() << " and " << Kinds[B].Name.toStdString() << " under " << Named;
}

// The measures themselves: CIEDE2000 against pairs of its published test
// data, CIELAB and the contrast ratio against well-known values.
TEST(ColourVision, MeasuresAsPublished) {
  using namespace colour_vision;
  const struct {
    Lab A, B;
    double Difference;
  } Pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
  };
  for (const auto& Pair : Pairs) {
    EXPECT_NEAR(Difference(Pair.A, Pair.B), Pair.Difference, 1e-4);
    EXPECT_NEAR(Difference(Pair.B, Pair.A), Pair.Difference, 1e-4);
  }
  const Lab Red = Seen(QColor(255, 0, 0), Vision::Typical);
  EXPECT_NEAR(Red[0], 53.24, 0.01);
  EXPECT_NEAR(Red[1], 80.09, 0.01);
  EXPECT_NEAR(Red[2], 67.20, 0.01);
  EXPECT_NEAR(Contrast(Qt::white, Qt::black), 21.0, 1e-3);
  // Pairs that one dichromacy confuses and the others keep apart.
  const struct {
    QColor A, B;
    Vision Confused;
  } Confusions[] = {
      {QColor(0x33, 0x66, 0x66), QColor(0xff, 0x00, 0x66), Vision::Protanopia},
      {QColor(0x00, 0xcc, 0x99), QColor(0xff, 0x66, 0x99), Vision::Deuteranopia},
      {QColor(0x00, 0xcc, 0xcc), QColor(0x33, 0xcc, 0x66), Vision::Tritanopia},
  };
  for (const auto& Pair : Confusions)
    for (const Vision Seeing : {Vision::Typical, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
      const double Apart = Difference(Seen(Pair.A, Seeing), Seen(Pair.B, Seeing));
      if (Seeing == Pair.Confused)
        EXPECT_LT(Apart, 6) << Pair.A.name().toStdString() << " and " << Pair.B.name().toStdString();
      else
        EXPECT_GT(Apart, 20) << Pair.A.name().toStdString() << " and " << Pair.B.name().toStdString();
    }
}
