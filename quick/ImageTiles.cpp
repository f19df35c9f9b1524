#include "ImageTiles.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace plumo {

namespace {

QRect TileArea(int Index, int Columns, const QSize& Image) {
  constexpr int kTileSide = TImageTiles::kTileSide;
  const QRect Tile((Index % Columns) * kTileSide, (Index / Columns) * kTileSide, kTileSide, kTileSide);
  return Tile.intersected(QRect(QPoint(), Image));
}

}  // namespace

void TImageTiles::Update(QQuickWindow& Window, const QImage& Image, QRect Dirty, QPointF Origin, qreal Ratio) {
  FUploaded = 0;
  QMatrix4x4 Place;
  Place.translate(static_cast<float>(Origin.x()), static_cast<float>(Origin.y()));
  if (Place != matrix()) setMatrix(Place);
  if (Image.size() != FImageSize || Ratio != FRatio) return Rebuild(Window, Image, Ratio);
  Dirty &= QRect(QPoint(), Image.size());
  if (Dirty.isEmpty()) return;
  int Index = 0;
  for (QSGNode* Child = firstChild(); Child != nullptr; Child = Child->nextSibling(), ++Index) {
    const QRect Area = TileArea(Index, FColumns, Image.size());
    if (Area.intersects(Dirty)) Upload(Window, *static_cast<QSGImageNode*>(Child), Image, Area);
  }
}

// The tiles there are take the new image; only those missing are made.
void TImageTiles::Rebuild(QQuickWindow& Window, const QImage& Image, qreal Ratio) {
  FImageSize = Image.size();
  FRatio = Ratio;
  FColumns = (FImageSize.width() + kTileSide - 1) / kTileSide;
  const int Count = FColumns * ((FImageSize.height() + kTileSide - 1) / kTileSide);
  while (childCount() > Count) delete lastChild();
  int Index = 0;
  for (QSGNode* Child = firstChild(); Child != nullptr; Child = Child->nextSibling(), ++Index)
    Upload(Window, *static_cast<QSGImageNode*>(Child), Image, TileArea(Index, FColumns, FImageSize));
  for (; Index < Count; ++Index) {
    QSGImageNode* Tile = Window.createImageNode();
    Tile->setFlag(QSGNode::OwnedByParent);
    Tile->setOwnsTexture(true);
    // Tiles lie on whole device pixels and are drawn one to one: no blending.
    Tile->setFiltering(QSGTexture::Nearest);
    // A tile goes into the tree with its texture: the software renderer
    // reads it at once.
    Upload(Window, *Tile, Image, TileArea(Index, FColumns, FImageSize));
    appendChildNode(Tile);
  }
}

void TImageTiles::Upload(QQuickWindow& Window, QSGImageNode& Tile, const QImage& Image, const QRect& Area) {
  // A copy: the image goes on changing on the item's thread while the
  // texture waits for the renderer.
  QImage Pixels = Image.copy(Area);
  Pixels.setDevicePixelRatio(1);
  QSGTexture* Texture = Window.createTextureFromImage(Pixels, QQuickWindow::TextureIsOpaque);
  Tile.setTexture(Texture);
  Tile.setSourceRect(QRectF(QPointF(), Texture->textureSize()));
  Tile.setRect(QRectF(Area.x() / FRatio, Area.y() / FRatio, Area.width() / FRatio, Area.height() / FRatio));
  ++FUploaded;
}

}  // namespace plumo
