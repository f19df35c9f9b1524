// The widget example as a player meets it: examples/board_example's window,
// compiled from its own sources, driven by keys and read back from its
// labels and its board. The test slows the window's gravity down, so that
// nothing falls unless a key says so.

#include "ExampleWindow.h"

#include <plumo/ZarvoStackle.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class BoardExample : public testing::Test {
protected:
  void SetUp() override {
    Board = Window.findChild<plumo::TZarvoStackle*>(QStringLiteral("board"));
    ASSERT_NE(Board, nullptr);
    for (const char* Name : {"scoreLabel", "pieceLabel", "statusLabel"})
      ASSERT_NE(Window.findChild<QLabel*>(Name), nullptr) << Name;
    for (QTimer* Timer : Window.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) Timer->setInterval(kHour);
    Board->setSeed(2024);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  }

  void Key(Qt::Key Key) { QTest::keyClick(&Window, Key); }
  QString Label(const char* Name) { return Window.findChild<QLabel*>(Name)->text(); }

  // Pushes the piece against one wall, drops it and lets the Down key land
  // it; true once the next piece is there.
  bool Land(Qt::Key Side, QSignalSpy& Pieces) {
    const qsizetype Before = Pieces.count();
    for (int I = 0; I < Board->columns(); ++I) Key(Side);
    Key(Qt::Key_Space);
    for (int Step = 0; Step < 100 && Pieces.count() == Before; ++Step) Key(Qt::Key_Down);
    return Pieces.count() > Before;
  }

  // Cells whose middle does not show the board's colour.
  int CellsShown() {
    const QImage Image = Board->grab().toImage();
    const int Side = Board->blockSize();
    int Shown = 0;
    for (int Column = 0; Column < Board->columns(); ++Column)
      for (int Row = 0; Row < Board->rows(); ++Row)
        Shown += Image.pixelColor(Column * Side + Side / 2, Row * Side + Side / 2) != Board->color();
    return Shown;
  }

  static constexpr int kHour = 3600 * 1000;
  ExampleWindow Window;
  plumo::TZarvoStackle* Board = nullptr;
};

}  // namespace

// Every kind of the example stands on a base of five cells, so one piece
// against each wall of its ten columns fills the bottom row; then a pile on
// the left ends the game.
TEST_F(BoardExample, KeysPlayAGameToItsEnd) {
  QSignalSpy Pieces(Board, &plumo::TZarvoStackle::newPiece), Rows(Board, &plumo::TZarvoStackle::lineFull),
      Ends(Board, &plumo::TZarvoStackle::gameEnded), Errors(Board, &plumo::TZarvoStackle::errorOccurred);
  Key(Qt::Key_N);
  ASSERT_TRUE(Board->isRunning());
  EXPECT_EQ(Label("statusLabel"), "Playing.");
  EXPECT_EQ(Label("scoreLabel"), "Score: 0");
  const QString First = Board->pieces().value(Pieces.at(0).at(0).toInt()).section(';', 0, 0);
  EXPECT_EQ(Label("pieceLabel"), "Falling: " + First);

  int Landings = 0;
  while (Rows.isEmpty() && Landings < 100) {
    ASSERT_TRUE(Land(Landings % 2 == 0 ? Qt::Key_Left : Qt::Key_Right, Pieces));
    ++Landings;
  }
  ASSERT_EQ(Rows.count(), 1) << "after " << Landings << " landings";
  EXPECT_GE(Landings, 2);
  // n rows at once score 10 x n x n.
  const auto Score = [&Rows] {
    int Points = 0;
    for (const QVariantList& Arguments : Rows) Points += 10 * Arguments.at(0).toInt() * Arguments.at(0).toInt();
    return Points;
  };
  EXPECT_GE(Score(), 10);
  EXPECT_EQ(Label("scoreLabel"), QString("Score: %1").arg(Score()));
  EXPECT_GT(CellsShown(), 0) << "the pieces that stayed";
  EXPECT_GT(Board->Canvas().FillRectCount(), 0u);

  while (Ends.isEmpty() && Landings < 100) {
    ASSERT_TRUE(Land(Qt::Key_Left, Pieces));
    ++Landings;
  }
  EXPECT_EQ(Ends.count(), 1);
  EXPECT_FALSE(Board->isRunning());
  EXPECT_EQ(Pieces.count(), Landings + 1) << "one at the start and one after each landing";
  EXPECT_EQ(Label("statusLabel"), QString("Game over. Score: %1").arg(Score()));
  EXPECT_GT(CellsShown(), Board->columns()) << "the pile";
  EXPECT_TRUE(Errors.isEmpty());
}

// A definition without a filled cell: the new game fails, the window says
// why, and it plays on once the definitions are good again.
TEST_F(BoardExample, BadDefinitionIsShownAndTheWindowPlaysOn) {
  QSignalSpy Errors(Board, &plumo::TZarvoStackle::errorOccurred);
  const QStringList Kinds = Board->pieces();
  Board->setPieces({QStringLiteral("Hole;clRed;3;000")});
  Key(Qt::Key_N);
  EXPECT_EQ(Errors.count(), 1);
  EXPECT_FALSE(Board->isRunning());
  EXPECT_TRUE(Label("statusLabel").startsWith("Piece 0 defines an empty matrix")) << Label("statusLabel").toStdString();
  EXPECT_TRUE(Window.isVisible());

  Board->setPieces(Kinds);
  Key(Qt::Key_N);
  EXPECT_TRUE(Board->isRunning());
  EXPECT_EQ(Label("statusLabel"), "Playing.");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Board->isRunning());
  EXPECT_EQ(Label("statusLabel"), "Stopped.");
}
