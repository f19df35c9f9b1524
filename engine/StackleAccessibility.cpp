// What assistive technology reads of the board: its name and the
// description of the game's state.
#include <plumo/StackleEngine.h>

#include "PieceCells.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace plumo {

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

void TStackleEngine::StateDescriptionChanged() {}

QString TStackleEngine::defaultAccessibleName() const {
  return QCoreApplication::translate("plumo::Board", "%1 by %2 game board").arg(FColumns).arg(FRows);
}

QString TStackleEngine::stateDescription() const {
  const auto Tr = [](const char* Text) { return QCoreApplication::translate("plumo::Board", Text); };
  QStringList Parts;
  if (!FRunning) {
    Parts << Tr("No game running.");
  } else {
    if (FPaused) Parts << Tr("Paused.");
    if (FCurrent) {
      // The column of the piece's leftmost cell, as the player sees it.
      int Left = kMatrixSide;
      EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [&Left](int C, int) {
        Left = std::min(Left, C);
        return true;
      });
      Parts << Tr("%1 falling in column %2.").arg(QString::fromStdString(FCurrent->Name)).arg(FPieceX + Left);
    }
    const QString Next = pieceInfo(nextPiece()).toMap().value(QStringLiteral("name")).toString();
    if (nextPiece() >= 0) Parts << Tr("Next: %1.").arg(Next);
  }
  Parts << Tr("Rows removed: %1.").arg(FLines);
  return Parts.join(QLatin1Char(' '));
}

}  // namespace plumo
