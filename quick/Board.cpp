#include <plumo/Board.h>

#include <plumo/BoardSignals.h>
#include <plumo/StackleEngine.h>

#include "ImageTiles.h"

#include <QAccessible>
#include <QLoggingCategory>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalBlocker>
#include <QtQml/qqmlinfo.h>
// Qt 6.4 offers no public call that gives an item a role or a name: its
// Accessible attached object, which QML sets with Accessible.role and so on,
// is the one way into the accessibility tree.
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qtquickglobal_p.h>

#include <bitset>
#include <cmath>
#include <exception>

namespace plumo {

static_assert(Board::Ended == static_cast<int>(TStep::Ended) && Board::Landed == static_cast<int>(TStep::Landed) &&
              Board::Fell == static_cast<int>(TStep::Fell) && Board::Held == static_cast<int>(TStep::Held));

namespace {

// Every drawing of the whole board, for those who wonder why it redraws.
Q_LOGGING_CATEGORY(lcPaint, "plumo.board.paint", QtWarningMsg)

constexpr std::size_t kPropertyCount = static_cast<std::size_t>(TBoardProperty::Lines) + 1;

// The item's Accessible attached object, the one QML's Accessible.role and so
// on set. A program of C++ alone has not registered Qt Quick's QML types,
// which the attached object needs: then this does.
QQuickAccessibleAttached* AccessibleOf(QQuickItem& Item) {
  static const QQmlAttachedPropertiesFunc Make = [] {
    const QMetaObject* Type = &QQuickAccessibleAttached::staticMetaObject;
    if (qmlAttachedPropertiesFunction(nullptr, Type) == nullptr) qml_register_types_QtQuick();
    return qmlAttachedPropertiesFunction(nullptr, Type);
  }();
  return qobject_cast<QQuickAccessibleAttached*>(qmlAttachedPropertiesObject(&Item, Make, true));
}

// Device pixels of a logical length, rounded down; a hair of tolerance keeps
// 200 * 1.15 from becoming 229.
int DevicePixels(qreal Logical, qreal Ratio) { return static_cast<int>(std::floor(Logical * Ratio + 1e-6)); }

}  // namespace

// The engine of one item: it draws on a canvas of its own and tells the item
// what changed.
//
// At the item's implicit size the canvas is the widget's: the board's size
// in logical pixels at the window's pixel ratio, so both show the same
// pixels. At any other size it holds device pixels one to one: cells of the
// largest whole number of device pixels that fits, lines as wide as the
// widget's at that ratio, placed in the middle of the item.
class TQuickEngine final : public TStackleEngine {
public:
  explicit TQuickEngine(Board& Item)
      : TStackleEngine(&Item), FItem(Item), FCanvas([this](const QRect& Area) { Show(Area); }) {}

  static TQuickEngine& Of(Board& Item) { return *Item.FEngine; }

  // The item in the accessibility tree, through its Accessible attached
  // object: a game area unless the host gave it another role. Once the item
  // is in a window: QML gives an item it makes its QML data after the
  // constructor, and with it new attached objects.
  void SetUpAccessible() {
    if (FAccessible != nullptr) return;
    FAccessible = AccessibleOf(FItem);
    if (FAccessible != nullptr && FAccessible->role() == QAccessible::NoRole) FAccessible->setRole(QAccessible::Canvas);
  }
  // The host's own texts (Accessible.name, .description), or none.
  QString HostText(QAccessible::Text Text) const {
    if (FAccessible == nullptr) return {};
    return Text == QAccessible::Name ? FAccessible->name() : FAccessible->description();
  }
  // Tells a screen reader, if one listens, that a text of ours changed.
  void Announce(QAccessible::Text Text, QAccessible::Event Change) {
    if (!AccessibilityActive() || FAccessible == nullptr || !HostText(Text).isEmpty()) return;
    QAccessibleEvent Event(&FItem, Change);
    QAccessible::updateAccessibility(&Event);
  }

  // The device pixels drawn since the scene graph last took them.
  QRect TakeDirty() {
    FCanvas.Shown();
    return std::exchange(FDirty, QRect());
  }
  const QImage& Image() const { return FCanvas.Image(); }

  // The render thread found no memory for the tiles of this image: nothing
  // is shown until the image changes.
  bool ShowFailed() const { return FShowFailed == FCanvas.Image().size() && !FShowFailed.isEmpty(); }
  void SetShowFailed() {
    FShowFailed = FCanvas.Image().size();
    // From the render thread: the report waits for the item's own.
    QMetaObject::invokeMethod(&FItem, [this] { ReportTooLarge(); }, Qt::QueuedConnection);
  }
  // Where the image goes in the item, in logical pixels.
  QPointF Origin() const { return FView.Origin; }
  qreal PixelRatio() const { return FPixelRatio; }

  void SetPixelRatio(qreal Value) {
    FPixelRatio = Value;
    LayOut();
  }

  // Lays the cells out for the item's size and pixel ratio; a new layout
  // draws the whole board again before the next frame.
  void LayOut() {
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

  // The whole board again, before the next frame.
  void Repaint() {
    FNeedsPaint = true;
    FItem.polish();
  }

  // An item QML has not completed yet is drawn once it is (componentComplete).
  void PaintIfNeeded() {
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

  // While QML creates the item, its writes only mark the board for one
  // drawing when it is complete.
  void Paint() override {
    if (FItem.isComponentComplete())
      PaintWhole();
    else
      Repaint();
  }

protected:
  TCanvas& Surface() override {
    if (FCanvas.Resize(FView.Canvas, CanvasRatio())) Repaint();
    return FCanvas;
  }
  TCellLayout CellLayout() const override { return FView.Layout; }
  // The item's canvas always has the board's size.
  QSize ControlSize() const override { return boardSize(); }
  void SetControlSize(QSize) override {}
  // Qt's own code that sets the implicit size goes on after the signals it
  // emits, so they wait until it is done: a receiver may destroy the item.
  void BoardSizeChanged() override {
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
  void PropertyChanged(TBoardProperty Property) override {
    if (Property == TBoardProperty::Running) FWarned.reset();
    if (Property == TBoardProperty::Rows || Property == TBoardProperty::Columns)
      Announce(QAccessible::Name, QAccessible::NameChanged);
    EmitPropertyChanged(FItem, Property);
  }
  void StateDescriptionChanged() override { Announce(QAccessible::Description, QAccessible::DescriptionChanged); }
  void LineFullSignal(std::int32_t Lines) override { Q_EMIT FItem.lineFull(Lines); }
  void GameEndedSignal() override { Q_EMIT FItem.gameEnded(); }
  void NewPieceSignal(std::int32_t Piece) override { Q_EMIT FItem.newPiece(Piece); }
  // An error that nobody receives still reaches the console.
  void ErrorSignal(const QString& Message) override {
    if (!FItem.isSignalConnected(QMetaMethod::fromSignal(&Board::errorOccurred))) qmlWarning(&FItem).noquote() << Message;
    Q_EMIT FItem.errorOccurred(Message);
  }
  void WriteRefused(TBoardProperty Property) override {
    const auto Index = static_cast<std::size_t>(Property);
    if (FWarned.test(Index)) return;
    FWarned.set(Index);
    qmlWarning(&FItem).noquote() << PropertyName(Property) << " cannot change while a game runs";
  }

private:
  struct TView {
    bool Exact = false;
    TCellLayout Layout{0, 1};
    QSize Canvas{0, 0};  // logical pixels when exact, device pixels otherwise
    QPointF Origin;      // logical
    bool operator==(const TView& Other) const {
      return Exact == Other.Exact && Layout.Pitch == Other.Layout.Pitch && Layout.Line == Other.Layout.Line &&
             Canvas == Other.Canvas && Origin == Other.Origin;
    }
  };

  void PaintWhole() {
    qCDebug(lcPaint) << "the whole board," << FView.Canvas << "at ratio" << CanvasRatio();
    TStackleEngine::Paint();
  }

  // Logical pixels at the window's ratio when exact, device pixels otherwise.
  qreal CanvasRatio() const { return FView.Exact ? FPixelRatio : 1.0; }

  void Show(const QRect& Drawn) {
    // Edges are rounded outwards: a partly covered device pixel is shown too.
    const qreal Ratio = FCanvas.Image().devicePixelRatio();
    const QRect Device(QPoint(static_cast<int>(std::floor(Drawn.left() * Ratio)),
                              static_cast<int>(std::floor(Drawn.top() * Ratio))),
                       QPoint(static_cast<int>(std::ceil((Drawn.right() + 1) * Ratio)) - 1,
                              static_cast<int>(std::ceil((Drawn.bottom() + 1) * Ratio)) - 1));
    FDirty |= Device;
    FItem.update();
  }

  Board& FItem;
  TCanvas FCanvas;
  QRect FDirty;
  qreal FPixelRatio = 1;
  TView FView;
  bool FNeedsPaint = true;
  QSize FShowFailed;
  std::bitset<kPropertyCount> FWarned;  // refused writes warned of in this game
  QPointer<QQuickAccessibleAttached> FAccessible;
};

namespace {

// What assistive technology reads of the item: Qt Quick's own interface,
// with the engine's name and description, made when they are read, unless
// the host set its own.
class TBoardAccessible final : public QAccessibleQuickItem {
public:
  explicit TBoardAccessible(Board* Item) : QAccessibleQuickItem(Item) {}

  QString text(QAccessible::Text Text) const override {
    if (Text != QAccessible::Name && Text != QAccessible::Description) return QAccessibleQuickItem::text(Text);
    const TQuickEngine& Engine = TQuickEngine::Of(*static_cast<Board*>(object()));
    const QString Host = Engine.HostText(Text);
    if (!Host.isEmpty()) return Host;
    return Text == QAccessible::Name ? Engine.defaultAccessibleName() : Engine.stateDescription();
  }
};

QAccessibleInterface* BoardAccessible(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String("plumo::Board") || !Object->isQuickItemType()) return nullptr;
  auto* Item = static_cast<Board*>(Object);
  // As Qt Quick has it: only an item with an Accessible attached object.
  if (!QQuickItemPrivate::get(Item)->isAccessible) return nullptr;
  return new TBoardAccessible(Item);
}

}  // namespace

Board::Board(QQuickItem* Parent) : QQuickItem(Parent), FEngine(std::make_unique<TQuickEngine>(*this)) {
  static const bool FactoryInstalled = [] {
    QAccessible::installFactory(BoardAccessible);
    return true;
  }();
  (void)FactoryInstalled;
  setFlag(ItemHasContents);
  const QSize Size = FEngine->boardSize();
  setImplicitSize(Size.width(), Size.height());
  // Made with a parent already in a window, it entered the window before it
  // was a Board, so itemChange() never heard of it.
  if (window() != nullptr) {
    FEngine->SetPixelRatio(window()->effectiveDevicePixelRatio());
    FEngine->SetUpAccessible();
  }
  FEngine->LayOut();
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
bool Board::isPaused() const { return FEngine->isPaused(); }
void Board::setPaused(bool Value) { FEngine->setPaused(Value); }
int Board::nextPiece() const { return FEngine->nextPiece(); }
int Board::lines() const { return FEngine->lines(); }
QVariant Board::pieceInfo(int piece) const { return FEngine->pieceInfo(piece); }

// --- calls --------------------------------------------------------------------

void Board::newGame() { FEngine->newGame(); }
void Board::stopGame() { FEngine->stopGame(); }
Board::Step Board::moveDown() { return static_cast<Step>(FEngine->moveDown()); }
bool Board::moveLeft() { return FEngine->moveLeft(); }
bool Board::moveRight() { return FEngine->moveRight(); }
bool Board::rotate(int direction) { return FEngine->rotate(direction); }
bool Board::drop() { return FEngine->drop(); }

// --- drawing ------------------------------------------------------------------

void Board::itemChange(ItemChange Change, const ItemChangeData& Value) {
  if (Change == ItemSceneChange && Value.window != nullptr) {
    // window() is not yet the new one.
    FEngine->SetPixelRatio(Value.window->effectiveDevicePixelRatio());
    // A board that nobody has written to is drawn too.
    FEngine->Repaint();
    FEngine->SetUpAccessible();
  } else if (Change == ItemDevicePixelRatioHasChanged) {
    FEngine->SetPixelRatio(Value.realValue);
  }
  QQuickItem::itemChange(Change, Value);
}

void Board::geometryChange(const QRectF& NewGeometry, const QRectF& OldGeometry) {
  if (NewGeometry.size() != OldGeometry.size()) FEngine->LayOut();
  QQuickItem::geometryChange(NewGeometry, OldGeometry);
}

void Board::componentComplete() {
  QQuickItem::componentComplete();
  FEngine->Repaint();
}

// Drawing belongs to this thread; the render thread only copies what changed.
void Board::updatePolish() { FEngine->PaintIfNeeded(); }

QSGNode* Board::updatePaintNode(QSGNode* Old, UpdatePaintNodeData*) {
  auto* Tiles = static_cast<TImageTiles*>(Old);
  const QRect Dirty = FEngine->TakeDirty();
  if (FEngine->ShowFailed()) {
    delete Tiles;
    return nullptr;
  }
  try {
    if (Tiles == nullptr) Tiles = new TImageTiles;
    Tiles->Update(*window(), FEngine->Image(), Dirty, FEngine->Origin(), FEngine->PixelRatio());
    return Tiles;
  } catch (const std::bad_alloc&) {
    // A huge board: it shows nothing rather than end the program.
    delete Tiles;
    FEngine->SetShowFailed();
    return nullptr;
  }
}

}  // namespace plumo
