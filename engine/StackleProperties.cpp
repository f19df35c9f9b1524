// The published properties: the readers and writers of both surfaces.
#include <plumo/StackleEngine.h>

#include "OutsideCalls.h"
#include "PieceCells.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>

namespace plumo {

namespace {

// Holds the board's settings behind two surfaces: raw writers that take bytes, TColor and string
// lists, and Qt-style ones that take int, QColor and QStringList, check them and mostly pass them
// on to the raw ones. Writers store the field first, then repaint or resize, and announce a
// property only when its value really changed. While a property is locked, the raw size writers
// drop a value, whereas the Qt-style ones keep it until ApplyWaiting writes it. Outside code may
// run in the middle of a writer, so steps that follow CallOutside depend on its result.
Q_LOGGING_CATEGORY(lcBoard, "plumo.board")

// Value limited as the list says for Property.
template <TBoardProperty Property>
std::uint8_t Within(std::uint8_t Value) {
  constexpr TBoardPropertyInfo Info = PropertyInfo(Property);
  // Limits silently; Limited does the same for the int surface but logs a warning.
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(Value, Info.Lowest, Info.Highest));
}

// $00BBGGRR, the form of a plain colour.
TColor PlainColor(const QColor& Value) {
  // Red goes into the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives
  // $000080FF.
  return static_cast<TColor>(Value.red() | Value.green() << 8 | Value.blue() << 16);
}

}  // namespace

// --- properties -----------------------------------------------------------

void TStackleEngine::SetColor(TColor Value) {
  // Compared before the store, since afterwards the two would always be equal. The same colour
  // still repaints, but is not announced.
  const bool Changed = Value != FColor;
  FColor = Value;
  Paint();
  if (Changed) PropertyChanged(TBoardProperty::Color);
}

void TStackleEngine::SetGridColor(TColor Value) {
  const bool Changed = Value != FGridColor;
  FGridColor = Value;
  Paint();
  if (Changed) PropertyChanged(TBoardProperty::GridColor);
}

void TStackleEngine::SetDrawGrid(bool Value) {
  const bool Changed = Value != FDrawGrid;
  FDrawGrid = Value;
  Paint();
  if (Changed) PropertyChanged(TBoardProperty::DrawGrid);
}

// Unlike SetDrawGrid, writing the same value does not even repaint.
void TStackleEngine::setGhostPiece(bool Value) {
  if (Value == FGhostPiece) return;
  FGhostPiece = Value;
  Paint();
  PropertyChanged(TBoardProperty::GhostPiece);
}

// One pixel more than the cells in each direction: 10 columns of 20 give a width of 201. It is
// worked out from the fields on each call, so writers must take the old size before they store.
QSize TStackleEngine::boardSize() const { return QSize(FColumns * FBlockSize + 1, FRows * FBlockSize + 1); }

// Size writers only resize the control; a real change of size repaints later.
void TStackleEngine::Resize(QSize Control, QSize BoardBefore, std::optional<TBoardProperty> Changed) {
  // The new field value is already stored here. A false from CallOutside ends the work at once,
  // without another access to a member.
  if (!CallOutside([this, Control] { SetControlSize(Control); })) return;
  if (boardSize() != BoardBefore && !CallOutside([this] { BoardSizeChanged(); })) return;
  if (Changed) PropertyChanged(*Changed);
}

void TStackleEngine::SetBlockSize(std::uint8_t Value) {
  if (Locked(TBoardProperty::BlockSize)) return;
  const QSize Before = boardSize();
  const bool Changed = Value != FBlockSize;
  FBlockSize = Value;
  // The control is fitted to the board in both directions, even when the value is unchanged;
  // SetRows and SetColumns each leave the other dimension as it is.
  Resize(boardSize(), Before, Changed ? std::optional(TBoardProperty::BlockSize) : std::nullopt);
}

void TStackleEngine::SetRows(std::uint8_t Value) {
  if (Locked(TBoardProperty::Rows)) return;
  const QSize Before = boardSize();
  const std::uint8_t Old = FRows;
  // The limited value is what gets compared with Old, so an excessive value that ends at the
  // current count is not announced.
  FRows = Within<TBoardProperty::Rows>(Value);
  Resize(QSize(ControlSize().width(), boardSize().height()), Before,
         FRows != Old ? std::optional(TBoardProperty::Rows) : std::nullopt);
}

void TStackleEngine::SetColumns(std::uint8_t Value) {
  if (Locked(TBoardProperty::Columns)) return;
  const QSize Before = boardSize();
  const std::uint8_t Old = FColumns;
  FColumns = Within<TBoardProperty::Columns>(Value);
  Resize(QSize(boardSize().width(), ControlSize().height()), Before,
         FColumns != Old ? std::optional(TBoardProperty::Columns) : std::nullopt);
}

void TStackleEngine::SetPieces(const TStringList& Value) {
  if (Locked(TBoardProperty::Pieces) || Value == FPieces) return;
  FPieces = Value;
  PropertyChanged(TBoardProperty::Pieces);
}

// --- Qt-style surface -----------------------------------------------------

QColor TStackleEngine::color() const { return QColor::fromRgb(ColorToRgb(FColor)); }

void TStackleEngine::setColor(const QColor& Value) {
  // An invalid QColor has black components, so without this test it would be written as black.
  if (Value.isValid()) SetColor(PlainColor(Value));
}

QColor TStackleEngine::gridColor() const { return QColor::fromRgb(ColorToRgb(FGridColor)); }

void TStackleEngine::setGridColor(const QColor& Value) {
  if (Value.isValid()) SetGridColor(PlainColor(Value));
}

void TEngineFace::Warning(const QString& Message) { qCWarning(lcBoard).noquote() << Message; }

void TStackleEngine::WarnRefused(TBoardProperty Property) {
  const auto Index = static_cast<std::size_t>(Property);
  // One warning per property, so a binding that writes repeatedly during a game does not flood the
  // log.
  if (FWarned.test(Index)) return;
  FWarned.set(Index);
  Warning(QString::fromLatin1(PropertyName(Property)) +
          QLatin1String(PropertyInfo(Property).DeferredWhileRunning ? " applies at the next new game"
                                                                    : " cannot change while a game runs"));
}

// Limited before it becomes a byte, so that 300 is not read as 300 mod 256.
std::uint8_t TStackleEngine::Limited(TBoardProperty Property, int Value) {
  const TBoardPropertyInfo& Info = PropertyInfo(Property);
  const auto Kept = static_cast<std::uint8_t>(std::clamp<std::int64_t>(Value, Info.Lowest, Info.Highest));
  // Kept is widened to int here, so -1 differs from every byte and is reported.
  if (Kept != Value)
    Warning(QStringLiteral("%1 %2 lies outside %3 to %4; %5 is used")
                .arg(QLatin1String(Info.Name))
                .arg(Value)
                .arg(Info.Lowest)
                .arg(Info.Highest)
                .arg(Kept));
  return Kept;
}

// Returns a reference so that callers can fill or clear the slot. Any property other than
// BlockSize and Rows lands in the slot for columns.
std::optional<std::uint8_t>& TStackleEngine::Waiting(TBoardProperty Property) {
  return Property == TBoardProperty::BlockSize ? FWaitingBlockSize
         : Property == TBoardProperty::Rows    ? FWaitingRows
                                               : FWaitingColumns;
}

// A binding keeps its last value: the board takes it at the next new game
// rather than disagree with it for good.
bool TStackleEngine::PutOff(TBoardProperty Property, std::uint8_t Value, std::uint8_t Held) {
  std::optional<std::uint8_t>& Kept = Waiting(Property);
  // True tells the caller not to write. Going back to the held value cancels an earlier wait: with
  // 20 rows in play, 24 and then 20 leaves nothing waiting.
  if (!Locked(Property) || Value == Held) {
    Kept.reset();
    return Locked(Property);
  }
  Kept = Value;
  WarnRefused(Property);
  return true;
}

// Call this only while the sizes are unlocked: each slot is emptied before its writer runs, and a
// locked writer would drop the value.
bool TStackleEngine::ApplyWaiting() {
  const std::weak_ptr<const bool> Alive = FLife;
  const std::uint64_t Games = FGames;
  const auto Apply = [&](std::optional<std::uint8_t>& Kept, void (TStackleEngine::*Write)(std::uint8_t)) {
    if (!Kept) return true;
    const std::uint8_t Value = *std::exchange(Kept, std::nullopt);
    (this->*Write)(Value);
    // The writer runs outside code that may destroy the engine or start another game. Life is
    // tested first because FGames is a member; a false leaves the remaining slots untouched.
    return !Alive.expired() && FGames == Games;
  };
  return Apply(FWaitingBlockSize, &TStackleEngine::SetBlockSize) && Apply(FWaitingRows, &TStackleEngine::SetRows) &&
         Apply(FWaitingColumns, &TStackleEngine::SetColumns);
}

void TStackleEngine::setBlockSize(int Value) {
  // Limited first, so that PutOff compares and keeps the value that would really be stored.
  const std::uint8_t Kept = Limited(TBoardProperty::BlockSize, Value);
  if (!PutOff(TBoardProperty::BlockSize, Kept, FBlockSize)) SetBlockSize(Kept);
}

void TStackleEngine::setRows(int Value) {
  const std::uint8_t Kept = Limited(TBoardProperty::Rows, Value);
  if (!PutOff(TBoardProperty::Rows, Kept, FRows)) SetRows(Kept);
}

void TStackleEngine::setColumns(int Value) {
  const std::uint8_t Kept = Limited(TBoardProperty::Columns, Value);
  if (!PutOff(TBoardProperty::Columns, Kept, FColumns)) SetColumns(Kept);
}

QStringList TStackleEngine::pieces() const {
  QStringList Lines;
  Lines.reserve(static_cast<qsizetype>(FPieces.size()));
  for (const std::string& Line : FPieces) Lines.append(QString::fromStdString(Line));
  return Lines;
}

void TStackleEngine::setPieces(const QStringList& Value) {
  TStringList Lines;
  Lines.reserve(static_cast<std::size_t>(Value.size()));
  for (const QString& Line : Value) Lines.push_back(Line.toStdString());
  // A refused list is not kept for later, unlike the three sizes.
  if (Locked(TBoardProperty::Pieces)) {
    if (Lines != FPieces) WarnRefused(TBoardProperty::Pieces);
    return;
  }
  if (Lines == FPieces) return;
  // Loaded as the rules say all the same; counted as the errors of
  // InitPieces count, empty lines included.
  for (std::size_t Index = 0; Index < Lines.size(); ++Index) {
    if (Lines[Index].empty()) continue;
    // Doubts only warn and do not stop the load. Index counts from 0, so the third line is
    // reported as Piece 2.
    for (const std::string& Doubt : DefinitionDoubts(Lines[Index]))
      Warning(QStringLiteral("Piece %1: %2").arg(Index).arg(QString::fromStdString(Doubt)));
  }
  SetPieces(Lines);
}

void TStackleEngine::setUseDefaultPieces(bool Value) {
  if (Value == UseDefaultPieces) return;
  UseDefaultPieces = Value;
  PropertyChanged(TBoardProperty::UseDefaultPieces);
}

int TStackleEngine::seed() const {
  if (!FFixedSeed) return -1;
  // Capped, because a larger seed cast to int could turn negative and read as no fixed seed.
  return static_cast<int>(std::min<std::uint64_t>(*FFixedSeed, std::numeric_limits<int>::max()));
}

void TStackleEngine::setSeed(int Value) {
  SetFixedSeed(Value < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(Value)));
}

void TStackleEngine::setPaused(bool Value) {
  // Pausing needs a running game; resuming does not.
  if ((Value && !FRunning) || Value == FPaused) return;
  FPaused = Value;
  Tell(Value ? TNews::Paused : TNews::Resumed);
  // Wrapped in CallOutside because another step follows; the description is announced only if that
  // call returns true.
  if (CallOutside([this] { PropertyChanged(TBoardProperty::Paused); })) DescriptionChanged();
}

// An index at or past the piece count is reported as -1.
int TStackleEngine::nextPiece() const { return FNextPiece < PieceCount() ? FNextPiece : -1; }

}  // namespace plumo
