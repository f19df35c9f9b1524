// The published properties: the readers and writers of both surfaces.
#include <plumo/StackleEngine.h>

#include "OutsideCalls.h"

#include <algorithm>
#include <limits>

namespace plumo {

namespace {

// A Qt-style int for a byte-sized writer: limited first, so that 300 is
// not read as 300 mod 256.
std::uint8_t ToByte(int Value) {
  return static_cast<std::uint8_t>(std::clamp<int>(Value, 0, std::numeric_limits<std::uint8_t>::max()));
}

// Value limited as the list says for Property.
template <TBoardProperty Property>
std::uint8_t Within(std::uint8_t Value) {
  constexpr TBoardPropertyInfo Info = PropertyInfo(Property);
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(Value, Info.Lowest, Info.Highest));
}

// $00BBGGRR, the form of a plain colour.
TColor PlainColor(const QColor& Value) {
  return static_cast<TColor>(Value.red() | Value.green() << 8 | Value.blue() << 16);
}

}  // namespace

// --- properties -----------------------------------------------------------

void TStackleEngine::SetColor(TColor Value) {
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

QSize TStackleEngine::boardSize() const { return QSize(FColumns * FBlockSize + 1, FRows * FBlockSize + 1); }

// Size writers only resize the control; a real change of size repaints later.
void TStackleEngine::Resize(QSize Control, QSize BoardBefore, std::optional<TBoardProperty> Changed) {
  if (!CallOutside([this, Control] { SetControlSize(Control); })) return;
  if (boardSize() != BoardBefore && !CallOutside([this] { BoardSizeChanged(); })) return;
  if (Changed) PropertyChanged(*Changed);
}

void TStackleEngine::SetBlockSize(std::uint8_t Value) {
  if (Locked(TBoardProperty::BlockSize)) return;
  const QSize Before = boardSize();
  const bool Changed = Value != FBlockSize;
  FBlockSize = Value;
  Resize(boardSize(), Before, Changed ? std::optional(TBoardProperty::BlockSize) : std::nullopt);
}

void TStackleEngine::SetRows(std::uint8_t Value) {
  if (Locked(TBoardProperty::Rows)) return;
  const QSize Before = boardSize();
  const std::uint8_t Old = FRows;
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
  if (Value.isValid()) SetColor(PlainColor(Value));
}

QColor TStackleEngine::gridColor() const { return QColor::fromRgb(ColorToRgb(FGridColor)); }

void TStackleEngine::setGridColor(const QColor& Value) {
  if (Value.isValid()) SetGridColor(PlainColor(Value));
}

void TStackleEngine::WriteRefused(TBoardProperty) {}

void TStackleEngine::setBlockSize(int Value) {
  if (Locked(TBoardProperty::BlockSize)) {
    if (ToByte(Value) != FBlockSize) WriteRefused(TBoardProperty::BlockSize);
    return;
  }
  SetBlockSize(ToByte(Value));
}

void TStackleEngine::setRows(int Value) {
  if (Locked(TBoardProperty::Rows)) {
    if (Within<TBoardProperty::Rows>(ToByte(Value)) != FRows) WriteRefused(TBoardProperty::Rows);
    return;
  }
  SetRows(ToByte(Value));
}

void TStackleEngine::setColumns(int Value) {
  if (Locked(TBoardProperty::Columns)) {
    if (Within<TBoardProperty::Columns>(ToByte(Value)) != FColumns) WriteRefused(TBoardProperty::Columns);
    return;
  }
  SetColumns(ToByte(Value));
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
  if (Locked(TBoardProperty::Pieces)) {
    if (Lines != FPieces) WriteRefused(TBoardProperty::Pieces);
    return;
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
  return static_cast<int>(std::min<std::uint64_t>(*FFixedSeed, std::numeric_limits<int>::max()));
}

void TStackleEngine::setSeed(int Value) {
  SetFixedSeed(Value < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(Value)));
}

void TStackleEngine::setPaused(bool Value) {
  if ((Value && !FRunning) || Value == FPaused) return;
  FPaused = Value;
  Tell(Value ? TNews::Paused : TNews::Resumed);
  if (CallOutside([this] { PropertyChanged(TBoardProperty::Paused); })) DescriptionChanged();
}

int TStackleEngine::nextPiece() const { return FNextPiece < PieceCount() ? FNextPiece : -1; }

}  // namespace plumo
