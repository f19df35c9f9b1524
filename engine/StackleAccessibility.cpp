// What assistive technology reads of the board: its name, the description
// of the game's state, and the short announcements of each change.
#include <plumo/StackleEngine.h>

#include "BoardNotice.h"
#include "OutsideCalls.h"
#include "PieceCells.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace plumo {

namespace {

constexpr const char* kContext = "plumo::Board";
// The longest kind name said in full; a longer one is cut.
constexpr int kLongestSpokenName = 24;

// The kinds that ship, for the translations of their names: the game's ten,
// the seven built-in among them. The definitions keep their own names.
[[maybe_unused]] constexpr const char* kShippedKinds[] = {
    QT_TRANSLATE_NOOP("plumo::Board", "Stick"),         QT_TRANSLATE_NOOP("plumo::Board", "Block"),
    QT_TRANSLATE_NOOP("plumo::Board", "Z"),             QT_TRANSLATE_NOOP("plumo::Board", "S"),
    QT_TRANSLATE_NOOP("plumo::Board", "T"),             QT_TRANSLATE_NOOP("plumo::Board", "L"),
    QT_TRANSLATE_NOOP("plumo::Board", "Inverse L"),     QT_TRANSLATE_NOOP("plumo::Board", "Cross"),
    QT_TRANSLATE_NOOP("plumo::Board", "New Sqaure"),    QT_TRANSLATE_NOOP("plumo::Board", "Forward Slash"),
};

QString Tr(const char* Text) { return QCoreApplication::translate(kContext, Text); }

QString Number(std::int64_t Value) { return QString::number(Value); }

// "column 4", or "columns 3 to 5".
QString ColumnsText(std::int64_t First, std::int64_t Last) {
  return First == Last ? Tr(QT_TRANSLATE_NOOP("plumo::Board", "column %1")).arg(Number(First)) : Tr(QT_TRANSLATE_NOOP("plumo::Board", "columns %1 to %2")).arg(Number(First), Number(Last));
}

// "row 4", or "rows 3 to 5".
QString RowsText(std::int64_t First, std::int64_t Last) {
  return First == Last ? Tr(QT_TRANSLATE_NOOP("plumo::Board", "row %1")).arg(Number(First)) : Tr(QT_TRANSLATE_NOOP("plumo::Board", "rows %1 to %2")).arg(Number(First), Number(Last));
}

}  // namespace

bool TStackleEngine::AccessibilityActive() {
  struct TObserver final : QAccessible::ActivationObserver {
    TObserver() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool Value) override { Active = Value; }
    bool Active = QAccessible::isActive();
  };
  // Never destroyed: Qt's list of observers may outlive any static here.
  static const TObserver* const Observer = new TObserver;
  return Observer->Active;
}

QString TStackleEngine::defaultAccessibleName() const {
  return Tr(QT_TRANSLATE_NOOP("plumo::Board", "%1 by %2 game board")).arg(Number(FColumns), Number(FRows));
}

// The name of a loaded kind as it is said: a kind that ships in the user's
// language, and none longer than a breath.
QString TStackleEngine::SpokenName(std::int32_t Kind) const {
  if (Kind < 0 || Kind >= PieceCount()) return {};
  const QString Name = Tr((*FPieceList)[static_cast<std::size_t>(Kind)].Name.c_str());
  return Name.size() <= kLongestSpokenName ? Name : Name.left(kLongestSpokenName - 1) + QChar(0x2026);
}

QString TStackleEngine::stateDescription() const {
  QStringList Parts;
  if (!FRunning) {
    Parts << Tr(QT_TRANSLATE_NOOP("plumo::Board", "No game running."));
  } else {
    if (FPaused) Parts << Tr(QT_TRANSLATE_NOOP("plumo::Board", "Paused."));
    if (FCurrent) {
      // The column of the piece's leftmost cell, as the player sees it.
      int Left = kMatrixSide;
      EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [&Left](int C, int) {
        Left = std::min(Left, C);
        return true;
      });
      Parts << Tr(QT_TRANSLATE_NOOP("plumo::Board", "%1 falling in column %2.")).arg(SpokenName(FCurrentIndex), Number(FPieceX + Left));
    }
    if (nextPiece() >= 0) Parts << Tr(QT_TRANSLATE_NOOP("plumo::Board", "Next: %1.")).arg(SpokenName(nextPiece()));
  }
  Parts << Tr(QT_TRANSLATE_NOOP("plumo::Board", "Rows removed: %1.")).arg(Number(FLines));
  return Parts.join(QLatin1Char(' '));
}

QString TStackleEngine::NewsText(TNews What, std::int32_t Count) const {
  // The falling piece's columns, leftmost and rightmost, and its lowest row.
  int Left = kMatrixSide, Right = -1, Bottom = -1;
  if (FCurrent)
    EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [&](int C, int R) {
      Left = std::min(Left, C);
      Right = std::max(Right, C);
      Bottom = std::max(Bottom, R);
      return true;
    });
  const std::int64_t Column = std::int64_t{FPieceX} + Left;
  switch (What) {
    case TNews::NewPiece:
      return nextPiece() >= 0 ? Tr(QT_TRANSLATE_NOOP("plumo::Board", "%1, column %2. Next: %3."))
                                    .arg(SpokenName(FCurrentIndex), Number(Column), SpokenName(nextPiece()))
                              : Tr(QT_TRANSLATE_NOOP("plumo::Board", "%1, column %2.")).arg(SpokenName(FCurrentIndex), Number(Column));
    case TNews::Moved: return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Column %1.")).arg(Number(Column));
    case TNews::Blocked: return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Blocked, column %1.")).arg(Number(Column));
    case TNews::Turned: return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Turned, column %1.")).arg(Number(Column));
    case TNews::NotTurned: return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Cannot turn, column %1.")).arg(Number(Column));
    case TNews::Rows: return Count == 1 ? Tr(QT_TRANSLATE_NOOP("plumo::Board", "1 row.")) : Tr(QT_TRANSLATE_NOOP("plumo::Board", "%1 rows.")).arg(Number(Count));
    case TNews::Paused: return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Paused."));
    case TNews::Resumed: return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Resumed."));
    case TNews::GameOver: return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Game over."));
    case TNews::Heights: {
      if (!FRunning || Right < 0) return Tr(QT_TRANSLATE_NOOP("plumo::Board", "No game running."));
      const std::int64_t First = std::max<std::int64_t>(1, Column - 1);
      const std::int64_t Last = std::min<std::int64_t>(FColumns, std::int64_t{FPieceX} + Right + 1);
      QStringList Heights;
      for (std::int64_t C = First; C <= Last; ++C) {
        const auto& Cells = FBoard[static_cast<std::size_t>(C - 1)];
        const auto Top = std::find_if(Cells.begin(), Cells.begin() + FRows, [](std::int32_t V) { return V != 0; });
        Heights << Number(Cells.begin() + FRows - Top);
      }
      return Tr(QT_TRANSLATE_NOOP("plumo::Board", "Heights of %1: %2.")).arg(ColumnsText(First, Last), Heights.join(QStringLiteral(", ")));
    }
    case TNews::Landing: {
      if (!FRunning || Right < 0) return Tr(QT_TRANSLATE_NOOP("plumo::Board", "No game running."));
      std::int64_t Fall = 0;
      while (Fits(FCurrent->Matrix, FPieceX, std::int64_t{FPieceY} + Fall + 1)) ++Fall;
      // The rows counted from the bottom, and those the landing would fill.
      const std::int64_t Top = std::int64_t{FPieceY} + Fall;
      std::int64_t Highest = 0, Lowest = FRows + 1;
      std::array<int, kBoardRows> Added{};
      EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [&](int, int R) {
        const std::int64_t Row = Top + R;
        Highest = std::max(Highest, FRows - Row + 1);
        Lowest = std::min(Lowest, FRows - Row + 1);
        if (Row >= 1 && Row <= FRows) ++Added[static_cast<std::size_t>(Row - 1)];
        return true;
      });
      int Filled = 0;
      for (int Row = 0; Row < FRows; ++Row) {
        if (Added[static_cast<std::size_t>(Row)] == 0) continue;
        int Cells = Added[static_cast<std::size_t>(Row)];
        for (int C = 0; C < FColumns; ++C) Cells += FBoard[static_cast<std::size_t>(C)][static_cast<std::size_t>(Row)] != 0;
        Filled += Cells == FColumns;
      }
      const QString Where = Tr(QT_TRANSLATE_NOOP("plumo::Board", "Lands in %1, %2 from the bottom."))
                                .arg(ColumnsText(Column, std::int64_t{FPieceX} + Right), RowsText(Lowest, Highest));
      const QString Fills = Filled == 0   ? Tr(QT_TRANSLATE_NOOP("plumo::Board", "Fills no row."))
                            : Filled == 1 ? Tr(QT_TRANSLATE_NOOP("plumo::Board", "Fills 1 row."))
                                          : Tr(QT_TRANSLATE_NOOP("plumo::Board", "Fills %1 rows.")).arg(Number(Filled));
      return Where + QLatin1Char(' ') + Fills;
    }
  }
  return {};
}

void TStackleEngine::Tell(TNews What, std::int32_t Count) {
  if (AccessibilityActive()) Say(NewsText(What, Count));
}

void TStackleEngine::Say(const QString& Text) {
  FPending << Text;
  if (FPending.size() == 1) QMetaObject::invokeMethod(FSender, [this] { SayPending(); }, Qt::QueuedConnection);
}

void TStackleEngine::SayPending() {
  const QString Text = std::exchange(FPending, {}).join(QLatin1Char(' '));
  if (!AccessibilityActive() || Text.isEmpty()) return;
  if (!FNotice) FNotice = std::make_unique<TBoardNotice>(FSender);
  // Nothing of the board is touched after it: Show checks its own life.
  FNotice->Show(Text);
}

void TStackleEngine::addAnnouncement(const QString& Text) {
  if (!AccessibilityActive() || Text.isEmpty()) return;
  // A sentence of its own, so that what follows is heard apart from it.
  Say(Text.back().isPunct() ? Text : Text + QLatin1Char('.'));
}

void TStackleEngine::announceHeights() { Tell(TNews::Heights); }

void TStackleEngine::announceLanding() { Tell(TNews::Landing); }

QObject* TStackleEngine::accessibleNotice() const { return FNotice.get(); }

}  // namespace plumo
