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
  if (Image.size() != FImageSize || Ratio != FRatio) {
    FOrigin = Origin;
    FRatio = Ratio;
    return Rebuild(Window, Image);
  }
  if (Origin != FOrigin) {
    FOrigin = Origin;
    Place();
  }
  Dirty &= QRect(QPoint(), Image.size());
  if (Dirty.isEmpty()) return;
  int Index = 0;
  for (QSGNode* Child = firstChild(); Child != nullptr; Child = Child->nextSibling(), ++Index) {
    const QRect Area = TileArea(Index, FColumns, Image.size());
    if (Area.intersects(Dirty)) Upload(Window, *static_cast<QSGImageNode*>(Child), Image, Area);
  }
}

void TImageTiles::Rebuild(QQuickWindow& Window, const QImage& Image) {
  // Removing a child does not delete it; deleting takes it out.
  while (QSGNode* Tile = firstChild()) delete Tile;
  FImageSize = Image.size();
  FColumns = (FImageSize.width() + kTileSide - 1) / kTileSide;
  const int Rows = (FImageSize.height() + kTileSide - 1) / kTileSide;
  for (int Index = 0; Index < FColumns * Rows; ++Index) {
    QSGImageNode* Tile = Window.createImageNode();
    Tile->setFlag(QSGNode::OwnedByParent);
    Tile->setOwnsTexture(true);
    // Tiles lie on whole device pixels and are drawn one to one: no blending.
    Tile->setFiltering(QSGTexture::Nearest);
    Upload(Window, *Tile, Image, TileArea(Index, FColumns, FImageSize));
    appendChildNode(Tile);
  }
  Place();
}

void TImageTiles::Place() {
  int Index = 0;
  for (QSGNode* Child = firstChild(); Child != nullptr; Child = Child->nextSibling(), ++Index) {
    const QRect Area = TileArea(Index, FColumns, FImageSize);
    static_cast<QSGImageNode*>(Child)->setRect(QRectF(FOrigin.x() + Area.x() / FRatio, FOrigin.y() + Area.y() / FRatio,
                                                      Area.width() / FRatio, Area.height() / FRatio));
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
  ++FUploaded;
}

}  // namespace plumo
