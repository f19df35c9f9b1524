// What assistive technology reads of the board, in process, for both faces:
// the accessible interface Qt hands out for the widget and for the Qt Quick
// item (role, name, description) and what a host sets in their place; and
// when the engine that both faces share announces a change. Qt sends no
// events in process (no bridge is active there): the announcements are heard
// through AT-SPI in accessibility_e2e.

#include <plumo/Board.h>
#include <plumo/ZarvoStackle.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

struct WidgetFace {
  using Type = plumo::TZarvoStackle;
  static constexpr const char* kName = "widget";
  plumo::TZarvoStackle Board;
  WidgetFace() { Board.show(); }
  void SetHostTexts(const QString& Name, const QString& Description) {
    Board.setAccessibleName(Name);
    Board.setAccessibleDescription(Description);
  }
};

struct QuickFace {
  using Type = plumo::Board;
  static constexpr const char* kName = "quick";
  QQuickWindow Window;
  plumo::Board& Board = *new plumo::Board(Window.contentItem());
  QuickFace() { Window.show(); }
  // As QML sets them: through the item's Accessible attached properties.
  void SetHostTexts(const QString& Name, const QString& Description) {
    QQmlEngine Engine;
    QQmlComponent Set(&Engine);
    Set.setData("import QtQuick\nQtObject { property Item target\n"
                "  Component.onCompleted: { target.Accessible.name = '" +
                    Name.toUtf8() + "'; target.Accessible.description = '" + Description.toUtf8() + "' } }",
                QUrl());
    std::unique_ptr<QObject> Setter(Set.createWithInitialProperties({{"target", QVariant::fromValue(&Board)}}));
    ASSERT_TRUE(Setter) << Set.errorString().toStdString();
  }
};

template <class Face>
class Accessibility : public testing::Test {
protected:
  // As Qt's bridge does when a screen reader starts.
  void SetUp() override { QAccessible::setActive(true); }
  void TearDown() override { QAccessible::setActive(false); }
  QString Text(QAccessible::Text Which) {
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(&F.Board);
    return Interface != nullptr ? Interface->text(Which) : QStringLiteral("(not accessible)");
  }

  Face F;
  typename Face::Type& B = F.Board;
};

struct FaceNames {
  template <class Face>
  static std::string GetName(int) {
    return Face::kName;
  }
};

using BothFaces = testing::Types<WidgetFace, QuickFace>;
TYPED_TEST_SUITE(Accessibility, BothFaces, FaceNames);

}  // namespace

TYPED_TEST(Accessibility, AGameAreaNamedAfterItsWell) {
  QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(&this->B);
  ASSERT_NE(Interface, nullptr);
  EXPECT_EQ(Interface->role(), QAccessible::Canvas);
  EXPECT_EQ(this->Text(QAccessible::Name), "9 by 20 game board");
  this->B.setColumns(24);
  this->B.setRows(32);
  EXPECT_EQ(this->Text(QAccessible::Name), "24 by 32 game board");
}

TYPED_TEST(Accessibility, TheDescriptionTellsTheGame) {
  auto& B = this->B;
  B.setPieces({"Dot;clRed;1;1"});
  B.setColumns(2);
  B.setRows(3);
  EXPECT_EQ(this->Text(QAccessible::Description), "No game running. Rows removed: 0.");
  B.newGame();
  EXPECT_EQ(this->Text(QAccessible::Description), "Dot falling in column 2. Next: Dot. Rows removed: 0.");
  B.moveLeft();
  B.setPaused(true);
  EXPECT_EQ(this->Text(QAccessible::Description), "Paused. Dot falling in column 1. Next: Dot. Rows removed: 0.");
  B.setPaused(false);
  // Two dots fill the bottom row.
  B.drop();
  B.moveDown();
  B.drop();
  B.moveDown();
  EXPECT_EQ(this->Text(QAccessible::Description), "Dot falling in column 2. Next: Dot. Rows removed: 1.");
  B.stopGame();
  EXPECT_EQ(this->Text(QAccessible::Description), "No game running. Rows removed: 1.");
}

TYPED_TEST(Accessibility, AHostsOwnTextsStay) {
  this->F.SetHostTexts("Player one", "The left well");
  this->B.setColumns(12);
  this->B.newGame();
  EXPECT_EQ(this->Text(QAccessible::Name), "Player one");
  EXPECT_EQ(this->Text(QAccessible::Description), "The left well");
}

namespace {

// Counts the engine's announcements where the widget hands them to Qt.
struct CountingBoard : plumo::TZarvoStackle {
  int Count = 0;
  void StateDescriptionChanged() override {
    ++Count;
    TZarvoStackle::StateDescriptionChanged();
  }
  // How many since the last call.
  int Heard() { return std::exchange(Count, 0); }
};

}  // namespace

// Once for each change a screen reader would speak of; nothing for a move,
// nor for a landing that changes nothing it reads.
TEST(Announcements, OnceForEachChange) {
  CountingBoard B;
  B.setPieces({"Dot;clRed;1;1"});
  B.setColumns(2);
  B.setRows(2);
  B.newGame();
  EXPECT_EQ(B.Heard(), 2) << "the start and the first piece";
  B.moveLeft();
  B.rotate(1);
  B.moveDown();
  EXPECT_EQ(B.Heard(), 0) << "moves";
  B.setPaused(true);
  EXPECT_EQ(B.Heard(), 1) << "the pause";
  B.setPaused(false);
  EXPECT_EQ(B.Heard(), 1) << "the resumption";
  // The first dot lands in the bottom row's left cell; the second fills it.
  B.moveDown();
  EXPECT_EQ(B.Heard(), 1) << "a new piece";
  B.drop();
  B.moveDown();
  EXPECT_EQ(B.Heard(), 2) << "the row removed and a new piece";
  // Dots pile up in the right column until one lands at the top: the end.
  for (int Piece = 0; Piece < 10 && B.isRunning(); ++Piece) {
    B.drop();
    B.moveDown();
    if (B.isRunning()) {
      EXPECT_EQ(B.Heard(), 1) << "a new piece";
    }
  }
  ASSERT_FALSE(B.isRunning());
  EXPECT_EQ(B.Heard(), 1) << "the end";
  // The game's ticks go on after the end, through the section-3 call.
  B.MoveDown();
  B.MoveDown();
  EXPECT_EQ(B.Heard(), 0) << "landings after the end";
  B.newGame();
  B.stopGame();
  EXPECT_EQ(B.Heard(), 3) << "the start, the first piece and the stop";
}
