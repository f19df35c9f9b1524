#include "QuickEngine.h"

#include <plumo/Board.h>
#include <plumo/BoardSignals.h>

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QPointer>
#include <QSignalBlocker>
#include <QtQml/qqmlinfo.h>

#include <cmath>
#include <exception>
#include <utility>

namespace plumo {

namespace {

// Every drawing of the whole board, for those who wonder why it redraws.
Q_LOGGING_CATEGORY(lcPaint, "plumo.board.paint", QtWarningMsg)

// Device pixels of a logical length, rounded down; a hair of tolerance keeps
// 200 * 1.15 from becoming 229.
int DevicePixels(qreal Logical, qreal Ratio) { return static_cast<int>(std::floor(Logical * Ratio + 1e-6)); }

}  // namespace

TQuickEngine::TQuickEngine(Board& Item)
    : TStackleEngine(&Item), FItem(Item), FCanvas([this](const QRect& Area) { Show(Area); }) {}

TQuickEngine& TQuickEngine::Of(Board& Item) { return *Item.FEngine; }

QRect TQuickEngine::TakeDirty() {
  FCanvas.Shown();
  return std::exchange(FDirty, QRect());
}

void TQuickEngine::SetShowFailed() {
  FShowFailed = FCanvas.Image().size();
  // From the render thread: the report waits for the item's own.
  QMetaObject::invokeMethod(&FItem, [this] { ReportTooLarge(); }, Qt::QueuedConnection);
}

void TQuickEngine::SetPixelRatio(qreal Value) {
  FPixelRatio = Value;
  LayOut();
}

void TQuickEngine::LayOut() {
  TView View;
  const qreal Ratio = FPixelRatio;
  const QSize Board = boardSize();
  if (FItem.width() == Board.width() && FItem.height() == Board.height()) {
    View.Exact = true;
    View.Layout = TStackleEngine::CellLayout();
    View.Canvas = Board;
  } else {
    const int Line = std::max(1, static_cast<int>(std::lround(Ratio)));
    const int Width = DevicePixels(FItem.width(), Ratio), Height = DevicePixels(FItem.height(), Ratio);
    const int Pitch = std::min((Width - Line) / columns(), (Height - Line) / rows());
    View.Layout = {Pitch, Line};
    // With fewer than two device pixels a cell, there is nothing to see.
    if (Pitch >= 2) {
      View.Canvas = QSize(columns() * Pitch + Line, rows() * Pitch + Line);
      View.Origin = QPointF((Width - View.Canvas.width()) / 2 / Ratio, (Height - View.Canvas.height()) / 2 / Ratio);
    }
  }
  if (View == FView) return;
  FView = View;
  Repaint();
}

void TQuickEngine::Repaint() {
  FNeedsPaint = true;
  FItem.polish();
}

void TQuickEngine::PaintIfNeeded() {
  if (!FNeedsPaint || !FItem.isComponentComplete()) return;
  // The canvas first: made anew, it would ask for this paint once more.
  FCanvas.Resize(FView.Canvas, CanvasRatio());
  FNeedsPaint = false;
  try {
    PaintWhole();
  } catch (const std::exception& E) {
    Q_EMIT FItem.errorOccurred(QString::fromStdString(E.what()));
  }
}

void TQuickEngine::Paint() {
  if (FItem.isComponentComplete())
    PaintWhole();
  else
    Repaint();
}

TCanvas& TQuickEngine::Surface() {
  if (FCanvas.Resize(FView.Canvas, CanvasRatio())) Repaint();
  return FCanvas;
}

// Qt's own code that sets the implicit size goes on after the signals it
// emits, so they wait until it is done: a receiver may destroy the item.
void TQuickEngine::BoardSizeChanged() {
  LayOut();
  const QPointer<Board> Item(&FItem);
  const QSizeF Implicit(FItem.implicitWidth(), FItem.implicitHeight()), Size(FItem.size());
  {
    const QSignalBlocker Quiet(&FItem);
    FItem.setImplicitSize(boardSize().width(), boardSize().height());
  }
  if (FItem.implicitWidth() != Implicit.width()) Q_EMIT FItem.implicitWidthChanged();
  if (Item && FItem.implicitHeight() != Implicit.height()) Q_EMIT Item->implicitHeightChanged();
  if (Item && FItem.width() != Size.width()) Q_EMIT Item->widthChanged();
  if (Item && FItem.height() != Size.height()) Q_EMIT Item->heightChanged();
}

void TQuickEngine::PropertyChanged(TBoardProperty Property) {
  if (Property == TBoardProperty::Rows || Property == TBoardProperty::Columns) {
    // An update handler of Qt's may destroy the item, and this with it.
    const QPointer<Board> Alive(&FItem);
    FAccessibility.Announce(FItem, QAccessible::Name, QAccessible::NameChanged);
    if (!Alive) return;
  }
  EmitPropertyChanged(FItem, Property);
}

void TQuickEngine::StateDescriptionChanged() {
  FAccessibility.Announce(FItem, QAccessible::Description, QAccessible::DescriptionChanged);
}

void TQuickEngine::LineFullSignal(std::int32_t Lines) { Q_EMIT FItem.lineFull(Lines); }

void TQuickEngine::GameEndedSignal() { Q_EMIT FItem.gameEnded(); }

void TQuickEngine::NewPieceSignal(std::int32_t Piece) { Q_EMIT FItem.newPiece(Piece); }

// An error that nobody receives still reaches the console.
void TQuickEngine::ErrorSignal(const QString& Message) {
  if (!FItem.isSignalConnected(QMetaMethod::fromSignal(&Board::errorOccurred))) qmlWarning(&FItem).noquote() << Message;
  Q_EMIT FItem.errorOccurred(Message);
}

void TQuickEngine::Warning(const QString& Message) { qmlWarning(&FItem).noquote() << Message; }

QVariantList TQuickEngine::pieces() const {
  QVariantList Lines;
  for (const QString& Line : TStackleEngine::pieces()) Lines.append(Line);
  return Lines;
}

void TQuickEngine::setPieces(const QVariantList& Value) {
  QStringList Lines;
  for (const QVariant& Item : Value)
    Lines.append(Item.metaType() == QMetaType::fromType<QVariantMap>()
                     ? definitionLine(Item.toMap(), static_cast<int>(Lines.size()))
                     : Item.toString());
  TStackleEngine::setPieces(Lines);
}

void TQuickEngine::PaintWhole() {
  qCDebug(lcPaint) << "the whole board," << FView.Canvas << "at ratio" << CanvasRatio();
  TStackleEngine::Paint();
}

void TQuickEngine::Show(const QRect& Drawn) {
  // Edges are rounded outwards: a partly covered device pixel is shown too.
  const qreal Ratio = FCanvas.Image().devicePixelRatio();
  const QRect Device(QPoint(static_cast<int>(std::floor(Drawn.left() * Ratio)),
                            static_cast<int>(std::floor(Drawn.top() * Ratio))),
                     QPoint(static_cast<int>(std::ceil((Drawn.right() + 1) * Ratio)) - 1,
                            static_cast<int>(std::ceil((Drawn.bottom() + 1) * Ratio)) - 1));
  FDirty |= Device;
  FItem.update();
}

}  // namespace plumo
