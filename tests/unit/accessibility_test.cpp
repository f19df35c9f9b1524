// What assistive technology reads of the board, in process, for both faces:
// the accessible interface Qt hands out for the widget and for the Qt Quick
// item (role, name, description) and what a host sets in their place; and
// when the engine that both faces share announces a change, and what its
// notification says. Qt sends no events in process (no bridge is active
// there): the announcements are heard through AT-SPI in accessibility_e2e and
// by a screen reader in screen_reader_e2e.

#include <plumo/Board.h>
#include <plumo/ZarvoStackle.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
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
  // What the board's notification says once the event loop has run: found
  // as a screen reader finds it, among the board's children; "" when hidden.
  QString Heard() {
    QCoreApplication::sendPostedEvents();
    QAccessibleInterface* Board = QAccessible::queryAccessibleInterface(&F.Board);
    for (int Index = Board->childCount() - 1; Index >= 0; --Index) {
      QAccessibleInterface* Child = Board->child(Index);
      if (Child == nullptr || Child->role() != QAccessible::Notification) continue;
      EXPECT_EQ(Board->indexOfChild(Child), Index);
      EXPECT_EQ(Child->parent()->object(), &F.Board);
      return Child->state().invisible ? QString() : Child->text(QAccessible::Name);
    }
    return QStringLiteral("(no notification)");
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

// Each change is said in short, leading with what changed; what one step
// changes is said at once, the host's words where it adds them.
TYPED_TEST(Accessibility, AnnouncementsLeadWithWhatChanged) {
  auto& B = this->B;
  B.setPieces({"Dot;clRed;1;1"});
  B.setColumns(3);
  B.setRows(3);
  int Score = 0;
  QObject::connect(&B, &TypeParam::Type::lineFull, &B, [&B, &Score](int Lines) {
    Score += 10 * Lines * Lines;
    B.addAnnouncement(QStringLiteral("Score %1").arg(Score));
  });
  QObject::connect(&B, &TypeParam::Type::gameEnded, &B,
                   [&B, &Score] { B.addAnnouncement(QStringLiteral("You scored %1.").arg(Score)); });
  B.newGame();
  EXPECT_EQ(this->Heard(), "Dot, column 2. Next: Dot.");
  B.moveLeft();
  EXPECT_EQ(this->Heard(), "Column 1.");
  B.moveLeft();
  EXPECT_EQ(this->Heard(), "Blocked, column 1.");
  B.rotate(1);
  EXPECT_EQ(this->Heard(), "Turned, column 1.");
  B.announceLanding();
  EXPECT_EQ(this->Heard(), "Lands in column 1, row 1 from the bottom. Fills no row.");
  B.setPaused(true);
  EXPECT_EQ(this->Heard(), "Paused.");
  B.setPaused(false);
  EXPECT_EQ(this->Heard(), "Resumed.");
  B.drop();
  B.moveDown();
  EXPECT_EQ(this->Heard(), "Dot, column 2. Next: Dot.");
  B.moveRight();
  B.drop();
  B.moveDown();
  this->Heard();
  B.announceHeights();
  EXPECT_EQ(this->Heard(), "Heights of columns 1 to 3: 1, 0, 1.");
  B.announceLanding();
  EXPECT_EQ(this->Heard(), "Lands in column 2, row 1 from the bottom. Fills 1 row.");
  B.drop();
  B.moveDown();
  EXPECT_EQ(this->Heard(), "1 row. Score 10. Dot, column 2. Next: Dot.");
  // Dots in the middle column reach the top: the end.
  QString Last;
  for (int Piece = 0; Piece < 5 && B.isRunning(); ++Piece) {
    B.drop();
    B.moveDown();
    Last = this->Heard();
  }
  ASSERT_FALSE(B.isRunning());
  EXPECT_EQ(Last, "Game over. You scored 10.");
  B.announceHeights();
  EXPECT_EQ(this->Heard(), "No game running.");
  B.addAnnouncement(QStringLiteral("Hello."));
  EXPECT_EQ(this->Heard(), "Hello.");
}

// Names are said as written, whatever % they hold, and cut when long; the
// kinds that ship are said in the user's language (screen_reader_e2e).
TYPED_TEST(Accessibility, NamesStayAsWrittenAndShort) {
  auto& B = this->B;
  const struct {
    const char* Definition;
    const char* Said;
  } Cases[] = {
      {"%2 %1;clRed;1;1", "%2 %1"},
      {"%1%2%3;clRed;1;1", "%1%2%3"},
      {"A very long name for a little dot;clRed;1;1", "A very long name for a \u2026"},
  };
  for (const auto& Case : Cases) {
    B.stopGame();
    B.setPieces({QString::fromUtf8(Case.Definition)});
    B.setColumns(3);
    B.newGame();
    const QString Said = QString::fromUtf8(Case.Said);
    EXPECT_EQ(this->Heard(), QStringLiteral("%1, column 2. Next: %2.").arg(Said, Said)) << Case.Definition;
    EXPECT_EQ(this->Text(QAccessible::Description),
              QStringLiteral("%1 falling in column 2. Next: %2. Rows removed: 0.").arg(Said, Said))
        << Case.Definition;
  }
}

// Without assistive technology nothing is made, queued or sent.
TYPED_TEST(Accessibility, NothingWithoutAssistiveTechnology) {
  QAccessible::setActive(false);
  auto& B = this->B;
  B.newGame();
  B.moveLeft();
  B.rotate(1);
  B.setPaused(true);
  B.setPaused(false);
  B.addAnnouncement(QStringLiteral("Score 0"));
  B.announceHeights();
  B.announceLanding();
  B.drop();
  B.moveDown();
  EXPECT_EQ(this->Heard(), "(no notification)");
}

namespace {

// A handler of Qt's accessibility updates that destroys the board when it
// hears of one event.
struct DestroyOn {
  static inline QPointer<QObject> Board;
  static inline QAccessible::Event Event = QAccessible::DescriptionChanged;
  static void Handle(QAccessibleEvent* E) {
    if (E->type() != Event || Board == nullptr) return;
    QObject* Source = E->object();
    if (Source == Board || Source->parent() == Board || E->type() == QAccessible::ObjectShow) delete Board.data();
  }
};

template <class Face>
struct HeapBoard;
template <>
struct HeapBoard<WidgetFace> {
  plumo::TZarvoStackle* Board = new plumo::TZarvoStackle;
  HeapBoard() { Board->show(); }
};
template <>
struct HeapBoard<QuickFace> {
  QQuickWindow Window;
  plumo::Board* Board = new plumo::Board(Window.contentItem());
  HeapBoard() { Window.show(); }
};

}  // namespace

// A handler that destroys the board while it is told of a change stops the
// board's work there (address sanitizer: no use after free). Qt calls the
// handler only where its accessibility is really active: on a display with
// an accessibility bus (test accessibility_update_handler).
TYPED_TEST(Accessibility, AnUpdateHandlerMayDestroyTheBoard) {
  for (int Wait = 0; Wait < 100 && !QAccessible::isActive(); ++Wait) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  if (!QAccessible::isActive()) GTEST_SKIP() << "Qt's accessibility is not active on this platform";
  using Board = typename TypeParam::Type;
  const struct {
    bool Running;
    QAccessible::Event Event;
    void (*Trigger)(Board&);
  } Cases[] = {
      {false, QAccessible::DescriptionChanged, [](Board& B) { B.newGame(); }},
      {true, QAccessible::DescriptionChanged, [](Board& B) { B.setPaused(true); }},
      {true, QAccessible::DescriptionChanged,
       [](Board& B) {
         for (int Step = 0; Step < 50 && DestroyOn::Board != nullptr; ++Step) B.moveDown();
       }},
      {false, QAccessible::NameChanged, [](Board& B) { B.setColumns(12); }},
      {true, QAccessible::ObjectShow,
       [](Board& B) {
         B.moveLeft();
         QCoreApplication::sendPostedEvents();
       }},
  };
  const QAccessible::UpdateHandler Before = QAccessible::installUpdateHandler(&DestroyOn::Handle);
  for (const auto& Case : Cases) {
    HeapBoard<TypeParam> Heap;
    if (Case.Running) Heap.Board->newGame();
    QCoreApplication::sendPostedEvents();
    DestroyOn::Board = Heap.Board;
    DestroyOn::Event = Case.Event;
    Case.Trigger(*Heap.Board);
    EXPECT_TRUE(DestroyOn::Board.isNull()) << "event " << Case.Event;
    if (DestroyOn::Board) delete DestroyOn::Board.data();
  }
  QAccessible::installUpdateHandler(Before);
}
