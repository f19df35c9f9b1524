#pragma once
// The engine of one Board item: the canvas it draws on, the layout of the
// cells for the item's size and pixel ratio, and the areas drawn since the
// scene graph last took them.

#include "BoardAccessibility.h"

#include <plumo/BoardProperties.h>
#include <plumo/Canvas.h>
#include <plumo/StackleEngine.h>

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <bitset>

namespace plumo {

class Board;

// At the item's implicit size the canvas is the widget's: the board's size
// in logical pixels at the window's pixel ratio, so both show the same
// pixels. At any other size it holds device pixels one to one: cells of the
// largest whole number of device pixels that fits, lines as wide as the
// widget's at that ratio, placed in the middle of the item.
class TQuickEngine final : public TStackleEngine {
public:
  explicit TQuickEngine(Board& Item);

  static TQuickEngine& Of(Board& Item);

  TQuickAccessibility& Accessibility() { return FAccessibility; }
  const TQuickAccessibility& Accessibility() const { return FAccessibility; }

  // The device pixels drawn since the scene graph last took them.
  QRect TakeDirty();
  const QImage& Image() const { return FCanvas.Image(); }

  // The render thread found no memory for the tiles of this image: nothing
  // is shown until the image changes.
  bool ShowFailed() const { return FShowFailed == FCanvas.Image().size() && !FShowFailed.isEmpty(); }
  void SetShowFailed();
  // Where the image goes in the item, in logical pixels.
  QPointF Origin() const { return FView.Origin; }
  qreal PixelRatio() const { return FPixelRatio; }
  void SetPixelRatio(qreal Value);

  // The pieces as QML reads them, the definition lines, and writes them:
  // lines, or kinds as pieceInfo() describes them.
  QVariantList pieces() const;
  void setPieces(const QVariantList& Value);
  using TStackleEngine::setPieces;

  // Lays the cells out for the item's size and pixel ratio; a new layout
  // draws the whole board again before the next frame.
  void LayOut();
  // The whole board again, before the next frame.
  void Repaint();
  // An item QML has not completed yet is drawn once it is (componentComplete).
  void PaintIfNeeded();
  // While QML creates the item, its writes only mark the board for one
  // drawing when it is complete.
  void Paint() override;

protected:
  TCanvas& Surface() override;
  TCellLayout CellLayout() const override { return FView.Layout; }
  // The item's canvas always has the board's size.
  QSize ControlSize() const override { return boardSize(); }
  void SetControlSize(QSize) override {}
  void BoardSizeChanged() override;
  void PropertyChanged(TBoardProperty Property) override;
  void StateDescriptionChanged() override;
  void LineFullSignal(std::int32_t Lines) override;
  void GameEndedSignal() override;
  void NewPieceSignal(std::int32_t Piece) override;
  void ErrorSignal(const QString& Message) override;
  void Warning(const QString& Message) override;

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

  void PaintWhole();
  // Logical pixels at the window's ratio when exact, device pixels otherwise.
  qreal CanvasRatio() const { return FView.Exact ? FPixelRatio : 1.0; }
  void Show(const QRect& Drawn);

  Board& FItem;
  TCanvas FCanvas;
  QRect FDirty;
  qreal FPixelRatio = 1;
  TView FView;
  bool FNeedsPaint = true;
  QSize FShowFailed;
  TQuickAccessibility FAccessibility;
};

}  // namespace plumo
