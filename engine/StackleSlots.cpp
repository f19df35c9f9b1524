// The calls behind the faces' slots, which report a failure through
// errorOccurred instead of throwing, and pieceInfo().
#include <plumo/StackleEngine.h>

#include "OutsideCalls.h"
#include "PieceCells.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <optional>
#include <utility>

namespace plumo {

QVariant TStackleEngine::pieceInfo(int Piece) const {
  std::optional<TPiece> Kind;
  if (FRunning) {
    if (Piece >= 0 && Piece < PieceCount()) Kind = (*FPieceList)[static_cast<std::size_t>(Piece)];
  } else if (Piece >= 0) {
    // As InitPieces reads them: a line it would refuse ends the list.
    int Index = 0;
    for (const std::string& Definition : UseDefaultPieces ? FDefaultPieces : FPieces) {
      if (Definition.empty()) continue;
      TPiece Read = ReadDefinition(Definition);
      if (MatrixIsEmpty(Read.Matrix)) break;
      if (Index++ == Piece) {
        Kind = std::move(Read);
        break;
      }
    }
  }
  if (!Kind) return QVariantMap();
  QVariantList Cells;
  EveryFilledCell(Kind->Matrix, Kind->Size, [&Cells](int C, int R) {
    Cells.append(QVariantMap{{QStringLiteral("x"), C}, {QStringLiteral("y"), R}});
    return true;
  });
  return QVariantMap{{QStringLiteral("name"), QString::fromStdString(Kind->Name)},
                     {QStringLiteral("color"), QColor::fromRgb(ColorToRgb(Kind->Color))},
                     {QStringLiteral("size"), Kind->Size},
                     {QStringLiteral("cells"), Cells}};
}

QString TStackleEngine::definitionLine(const QVariantMap& Kind, int Index) {
  const QVariant Color = Kind.value(QStringLiteral("color"));
  QColor Plain = Color.metaType() == QMetaType::fromType<QColor>() ? Color.value<QColor>() : QColor();
  if (!Plain.isValid() && Color.canConvert<QString>()) Plain = QColor::fromString(Color.toString());
  const QString ColorField = Plain.isValid()
                                 ? QStringLiteral("$00%1%2%3")
                                       .arg(Plain.blue(), 2, 16, QLatin1Char('0'))
                                       .arg(Plain.green(), 2, 16, QLatin1Char('0'))
                                       .arg(Plain.red(), 2, 16, QLatin1Char('0'))
                                       .toUpper()
                                 : Color.toString();
  const QString SizeField = Kind.value(QStringLiteral("size")).toString();
  // The square as the line will be read: its size field limited.
  const std::string Head = ";;" + SizeField.toStdString();
  const int Side = UsedSize(ReadDefinition(Head).Size);
  QString Bits(Side * Side, QLatin1Char('0'));
  for (const QVariant& Cell : Kind.value(QStringLiteral("cells")).toList()) {
    const QVariantMap Point = Cell.toMap();
    const int X = Point.value(QStringLiteral("x")).toInt(), Y = Point.value(QStringLiteral("y")).toInt();
    if (X >= 0 && X < Side && Y >= 0 && Y < Side)
      Bits[Y * Side + X] = QLatin1Char('1');
    else
      Warning(QStringLiteral("Piece %1: cell (%2, %3) lies outside its square of %4; it is left out")
                  .arg(Index)
                  .arg(X)
                  .arg(Y)
                  .arg(Side));
  }
  return QStringList{Kind.value(QStringLiteral("name")).toString(), ColorField, SizeField, Bits}.join(
      QLatin1Char(kFieldDelimiter));
}

// Runs a Qt-style call: whatever it throws becomes errorOccurred, unless the
// board is gone by then.
template <class F>
void TStackleEngine::Guarded(F&& Call) {
  const std::weak_ptr<const bool> Alive = FLife;
  try {
    Call();
  } catch (const std::exception& E) {
    if (!Alive.expired()) ReportError(QString::fromStdString(E.what()));
  } catch (...) {
    if (!Alive.expired()) ReportError(QString::fromLatin1(kUnknownError));
  }
}

void TStackleEngine::ReportError(const QString& Message) noexcept {
  try {
    ErrorSignal(Message);
  } catch (...) {
    // A receiver of the report that throws itself has no one left to tell.
  }
}

void TStackleEngine::newGame() {
  Guarded([this] { NewGame(); });
}

TStep TStackleEngine::moveDown() {
  if (!FRunning) return TStep::Ended;
  if (Held()) return TStep::Held;
  std::int32_t Result = 0;
  Guarded([this, &Result] { Result = MoveDown(); });
  return static_cast<TStep>(Result);
}

bool TStackleEngine::moveLeft() {
  bool Moved = false;
  if (!Held()) Guarded([this, &Moved] { Moved = MoveLeft(); });
  return Moved;
}

bool TStackleEngine::moveRight() {
  bool Moved = false;
  if (!Held()) Guarded([this, &Moved] { Moved = MoveRight(); });
  return Moved;
}

bool TStackleEngine::rotate(int Direction) {
  bool Turned = false;
  if (!Held()) Guarded([this, &Turned, Direction] { Turned = Turn(Direction > 0 ? 1 : 0); });
  return Turned;
}

// Unlike Drop, which settles the piece even without a game, the slot has
// nothing to drop then.
bool TStackleEngine::drop() {
  bool Done = false;
  if (FRunning && !Held()) Guarded([this, &Done] { Done = Drop(); });
  return Done;
}

}  // namespace plumo
