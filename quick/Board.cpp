// The item: its properties and calls over its engine, and what Qt Quick
// tells it of windows, sizes and frames.
#include <plumo/Board.h>

#include "BoardAccessibility.h"
#include "ImageTiles.h"
#include "QuickEngine.h"

#include <plumo/BoardProperties.h>

#include <QQuickWindow>

#include <exception>
#include <new>

namespace plumo {

static_assert(Board::Ended == static_cast<int>(TStep::Ended) && Board::Landed == static_cast<int>(TStep::Landed) &&
              Board::Fell == static_cast<int>(TStep::Fell) && Board::Held == static_cast<int>(TStep::Held));

Board::Board(QQuickItem* Parent) : QQuickItem(Parent), FEngine(std::make_unique<TQuickEngine>(*this)) {
  TQuickAccessibility::InstallFactory();
  setFlag(ItemHasContents);
  const QSize Size = FEngine->boardSize();
  setImplicitSize(Size.width(), Size.height());
  // Made with a parent already in a window, it entered the window before it
  // was a Board, so itemChange() never heard of it.
  if (window() != nullptr) {
    FEngine->SetPixelRatio(window()->effectiveDevicePixelRatio());
    FEngine->Accessibility().SetUp(*this);
  }
  FEngine->LayOut();
}

Board::~Board() = default;

// --- properties ---------------------------------------------------------------

// The readers and writers that Board.h declares, from the list.
#define PLUMO_BOARD_ACCESSORS(Id, name, Type, Read, Write, Access, ...)                          \
  PLUMO_BOARD_QUICK_TYPE(Type) Board::Read() const { return FEngine->Read(); }                   \
  PLUMO_BOARD_IF_##Access(void Board::Write(TPropertyParam<PLUMO_BOARD_QUICK_TYPE(Type)> Value) { \
    FEngine->Write(Value);                                                                       \
  })
PLUMO_BOARD_PROPERTIES(PLUMO_BOARD_ACCESSORS)
#undef PLUMO_BOARD_ACCESSORS

void Board::setPieces(const QStringList& Value) { FEngine->setPieces(Value); }

QVariant Board::pieceInfo(int piece) const { return FEngine->pieceInfo(piece); }

// --- calls --------------------------------------------------------------------

void Board::newGame() { FEngine->newGame(); }
void Board::stopGame() { FEngine->stopGame(); }
Board::Step Board::moveDown() { return static_cast<Step>(FEngine->moveDown()); }
bool Board::moveLeft() { return FEngine->moveLeft(); }
bool Board::moveRight() { return FEngine->moveRight(); }
bool Board::rotate(int direction) { return FEngine->rotate(direction); }
bool Board::drop() { return FEngine->drop(); }

void Board::addAnnouncement(const QString& text) { FEngine->addAnnouncement(text); }

void Board::announceHeights() { FEngine->announceHeights(); }

void Board::announceLanding() { FEngine->announceLanding(); }

// --- drawing ------------------------------------------------------------------

void Board::itemChange(ItemChange Change, const ItemChangeData& Value) {
  if (Change == ItemSceneChange && Value.window != nullptr) {
    // window() is not yet the new one.
    FEngine->SetPixelRatio(Value.window->effectiveDevicePixelRatio());
    // A board that nobody has written to is drawn too.
    FEngine->Repaint();
    FEngine->Accessibility().SetUp(*this);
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
