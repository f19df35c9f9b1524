// The QML example as a player meets it: examples/quick_game/Main.qml loaded
// with this build's module, driven by keys, taps and swipes, and read back
// from its window. The test slows the example's timers down, so that
// nothing falls unless it says so.

#include <plumo/Board.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QuickGame : public testing::Test {
protected:
  void SetUp() override {
    Engine.addImportPath(QStringLiteral(PLUMO_QML_IMPORT_DIR));
    Engine.load(QUrl::fromLocalFile(QStringLiteral(PLUMO_EXAMPLE_DIR "/Main.qml")));
    ASSERT_EQ(Engine.rootObjects().size(), 1);
    Window = qobject_cast<QQuickWindow*>(Engine.rootObjects().first());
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

  // Handles events until Done() holds, for at most two seconds.
  template <class F>
  static bool Wait(F&& Done) {
    for (int I = 0; I < 100 && !Done(); ++I) QTest::qWait(20);
    return Done();
  }

  // A press at From and a release at To, in the board's coordinates.
  void Swipe(QPointF From, QPointF To) {
    const QPoint Start = Board->mapToScene(From).toPoint(), End = Board->mapToScene(To).toPoint();
    QTest::mousePress(Window, Qt::LeftButton, {}, Start);
    QTest::mouseMove(Window, (Start + End) / 2);
    QTest::mouseMove(Window, End);
    QTest::mouseRelease(Window, Qt::LeftButton, {}, End);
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

  QQmlApplicationEngine Engine;
  QQuickWindow* Window = nullptr;
  plumo::Board* Board = nullptr;
};

}  // namespace

TEST_F(QuickGame, TheBoardFillsAndFollowsTheWindow) {
  const QSizeF Before = Board->size();

  EXPECT_GT(Before.width(), Board->implicitWidth() - 40) << "most of the window's width";
  EXPECT_GT(Before.height(), Board->implicitHeight() - 40);
  Window->resize(900, 1000);
  EXPECT_TRUE(Wait([&] { return Board->width() > Before.width() + 300; })) << Board->width();
  EXPECT_GT(Board->height(), Before.height() + 300);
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

  // A narrow well of bars: two land side by side and fill a row.
  Board->stopGame();
  Board->setColumns(8);
  Board->setPieces({"Bar;clRed;4;0000000000001111"});
  Key(Qt::Key_N);
  EXPECT_EQ(TextStartingWith("Score = "), "Score = 0");
  EXPECT_EQ(TextStartingWith("Rows = "), "Rows = 0");
  for (const Qt::Key Side : {Qt::Key_Left, Qt::Key_Right}) {
    for (int I = 0; I < 8; ++I) Key(Side);
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
  }
  EXPECT_EQ(Board->lines(), 1);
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
  Board->stopGame();
  Board->setPieces({"Dot;clRed;1;1"});
  Board->setColumns(3);
  Board->setRows(4);
  Key(Qt::Key_N);
  for (int Step = 0; Step < 40 && Board->isRunning(); ++Step) Key(Qt::Key_End);
  EXPECT_FALSE(Board->isRunning());
  EXPECT_EQ(TextStartingWith("Game Complete"), "Game Complete, You Scored (0)");
  // Enter closes the message; the keys reach the game again.
  Key(Qt::Key_Return);
  EXPECT_TRUE(TextStartingWith("Game Complete").isEmpty());
  Key(Qt::Key_N);
  EXPECT_TRUE(Board->isRunning());
}
