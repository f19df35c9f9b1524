#include <plumo/Board.h>

#include <plumo/BoardSignals.h>
#include <plumo/StackleEngine.h>

#include "ImageTiles.h"

#include <QQuickWindow>

#include <cmath>
#include <exception>

namespace plumo {

// The engine of one item: it draws on a canvas of its own, the size of the
// board, and tells the item what changed.
class TQuickEngine final : public TStackleEngine {
public:
  explicit TQuickEngine(Board& Item)
      : TStackleEngine(&Item), FItem(Item), FCanvas([this](const QRect& Area) { Show(Area); }) {}

  // The device pixels drawn since the scene graph last took them.
  QRect TakeDirty() {
    FCanvas.Shown();
    return std::exchange(FDirty, QRect());
  }
  const QImage& Image() const { return FCanvas.Image(); }

  void SetPixelRatio(qreal Value) {
    if (Value == FPixelRatio) return;
    FPixelRatio = Value;
    Repaint();
  }

  // The whole board again, before the next frame.
  void Repaint() {
    FNeedsPaint = true;
    FItem.polish();
  }

  void PaintIfNeeded() {
    if (!FNeedsPaint) return;
    FNeedsPaint = false;
    try {
      Paint();
    } catch (const std::exception& E) {
      Q_EMIT FItem.errorOccurred(QString::fromStdString(E.what()));
    }
  }

protected:
  TCanvas& Surface() override {
    if (FCanvas.Resize(boardSize(), FPixelRatio)) Repaint();
    return FCanvas;
  }
  // The item's canvas always has the board's size.
  QSize ControlSize() const override { return boardSize(); }
  void SetControlSize(QSize) override {}
  void BoardSizeChanged() override {
    FItem.setImplicitSize(boardSize().width(), boardSize().height());
    Repaint();
  }
  void PropertyChanged(TBoardProperty Property) override { EmitPropertyChanged(FItem, Property); }
  void LineFullSignal(std::int32_t Lines) override { Q_EMIT FItem.lineFull(Lines); }
  void GameEndedSignal() override { Q_EMIT FItem.gameEnded(); }
  void NewPieceSignal(std::int32_t Piece) override { Q_EMIT FItem.newPiece(Piece); }
  void ErrorSignal(const QString& Message) override { Q_EMIT FItem.errorOccurred(Message); }

private:
  void Show(const QRect& Logical) {
    // Edges are rounded outwards: a partly covered device pixel is shown too.
    const QRect Device(QPoint(static_cast<int>(std::floor(Logical.left() * FPixelRatio)),
                              static_cast<int>(std::floor(Logical.top() * FPixelRatio))),
                       QPoint(static_cast<int>(std::ceil((Logical.right() + 1) * FPixelRatio)) - 1,
                              static_cast<int>(std::ceil((Logical.bottom() + 1) * FPixelRatio)) - 1));
    FDirty |= Device;
    FItem.update();
  }

  Board& FItem;
  TCanvas FCanvas;
  QRect FDirty;
  qreal FPixelRatio = 1;
  bool FNeedsPaint = true;
};

Board::Board(QQuickItem* Parent) : QQuickItem(Parent), FEngine(std::make_unique<TQuickEngine>(*this)) {
  setFlag(ItemHasContents);
  const QSize Size = FEngine->boardSize();
  setImplicitSize(Size.width(), Size.height());
}

Board::~Board() = default;

// --- properties ---------------------------------------------------------------

QColor Board::color() const { return FEngine->color(); }
void Board::setColor(const QColor& Value) { FEngine->setColor(Value); }
QColor Board::gridColor() const { return FEngine->gridColor(); }
void Board::setGridColor(const QColor& Value) { FEngine->setGridColor(Value); }
int Board::blockSize() const { return FEngine->blockSize(); }
void Board::setBlockSize(int Value) { FEngine->setBlockSize(Value); }
int Board::rows() const { return FEngine->rows(); }
void Board::setRows(int Value) { FEngine->setRows(Value); }
int Board::columns() const { return FEngine->columns(); }
void Board::setColumns(int Value) { FEngine->setColumns(Value); }
bool Board::drawGrid() const { return FEngine->drawGrid(); }
void Board::setDrawGrid(bool Value) { FEngine->setDrawGrid(Value); }
QStringList Board::pieces() const { return FEngine->pieces(); }
void Board::setPieces(const QStringList& Value) { FEngine->setPieces(Value); }
bool Board::useDefaultPieces() const { return FEngine->useDefaultPieces(); }
void Board::setUseDefaultPieces(bool Value) { FEngine->setUseDefaultPieces(Value); }
bool Board::isRunning() const { return FEngine->isRunning(); }
int Board::seed() const { return FEngine->seed(); }
void Board::setSeed(int Value) { FEngine->setSeed(Value); }

// --- calls --------------------------------------------------------------------

void Board::newGame() { FEngine->newGame(); }
void Board::stopGame() { FEngine->stopGame(); }
int Board::moveDown() { return FEngine->moveDown(); }
bool Board::moveLeft() { return FEngine->moveLeft(); }
bool Board::moveRight() { return FEngine->moveRight(); }
void Board::rotate(int direction) { FEngine->rotate(direction); }
bool Board::drop() { return FEngine->drop(); }

// --- drawing ------------------------------------------------------------------

void Board::itemChange(ItemChange Change, const ItemChangeData& Value) {
  if ((Change == ItemSceneChange && Value.window != nullptr) || Change == ItemDevicePixelRatioHasChanged)
    FEngine->SetPixelRatio(window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0);
  QQuickItem::itemChange(Change, Value);
}

// Drawing belongs to this thread; the render thread only copies what changed.
void Board::updatePolish() { FEngine->PaintIfNeeded(); }

QSGNode* Board::updatePaintNode(QSGNode* Old, UpdatePaintNodeData*) {
  auto* Tiles = static_cast<TImageTiles*>(Old);
  if (Tiles == nullptr) Tiles = new TImageTiles;
  Tiles->Update(*window(), FEngine->Image(), FEngine->TakeDirty());
  return Tiles;
}

}  // namespace plumo
