#pragma once
// A retained image in the scene graph as a grid of textured tiles, so that a
// change uploads only the tiles it touches, not the whole image.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSGTransformNode>

class QQuickWindow;
class QSGImageNode;

namespace plumo {

// A transform node, which places the image: the software renderer gives tiles
// added later under a plain node no transform at all.
class TImageTiles : public QSGTransformNode {
public:
  // Device pixels on a side of a tile. A move of a piece touches one to four;
  // a board of 385 x 513 pixels takes 4 x 5. Smaller tiles upload less per
  // move but cost each frame more nodes to go through, larger ones the other
  // way round: for that board, 112 costs the fewest instructions per move
  // (bench/README.md).
  static constexpr int kTileSide = 112;

  // Brings the tiles that Dirty (device pixels) touches up to date with
  // Image, whose top left lies at Origin (logical pixels) and whose pixels
  // are shown Ratio to a logical pixel; every tile when the image's size or
  // the ratio changed. Runs on the render thread while the item's thread
  // waits, so Image may be read.
  void Update(QQuickWindow& Window, const QImage& Image, QRect Dirty, QPointF Origin, qreal Ratio);

  // Tiles that got a new texture in the last Update, for tests and benchmarks.
  int UploadedTiles() const { return FUploaded; }

private:
  void Rebuild(QQuickWindow& Window, const QImage& Image, qreal Ratio);
  void Upload(QQuickWindow& Window, QSGImageNode& Tile, const QImage& Image, const QRect& Area);

  QSize FImageSize;
  qreal FRatio = 0;
  int FColumns = 0;
  int FUploaded = 0;
};

}  // namespace plumo
