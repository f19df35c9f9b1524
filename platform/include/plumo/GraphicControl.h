#pragma once
/// \file
/// A control that draws itself on a canvas.

#include <plumo/Canvas.h>

#include <QWidget>

#include <cstdint>

namespace plumo {

/// A control that draws itself on a canvas. Paint() draws the whole control;
/// the platform calls it when the control is first shown and after a change
/// of size or pixel ratio. Other repaints only copy the canvas to the screen.
/// It takes no keyboard focus, so keys go to the window.
class TGraphicControl : public QWidget {
  Q_OBJECT
public:
  /// A control of Qt's default size, a child of AOwner when given.
  explicit TGraphicControl(QWidget* AOwner = nullptr);

  /// The canvas, matched first to the control's size and pixel ratio.
  /// Drawing on it shows at its Flush().
  TCanvas& Canvas();
  /// Draws the whole control; this class draws nothing. An error it throws shows
  /// the error box.
  virtual void Paint() {}

  /// The left edge in the parent, in logical pixels.
  std::int32_t Left() const { return x(); }
  /// The top edge in the parent, in logical pixels.
  std::int32_t Top() const { return y(); }
  /// The width in logical pixels.
  std::int32_t Width() const { return width(); }
  /// The height in logical pixels.
  std::int32_t Height() const { return height(); }
  /// Moves the control sideways in its parent.
  void SetLeft(std::int32_t Value) { move(Value, y()); }
  /// Moves the control up or down in its parent.
  void SetTop(std::int32_t Value) { move(x(), Value); }
  /// Sets Width(); a negative width gives 0.
  void SetWidth(std::int32_t Value);
  /// Sets Height(); a negative height gives 0.
  void SetHeight(std::int32_t Value);
  /// Position and size at once; a negative size gives 0.
  void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);

protected:
  /// Copies the canvas to the screen, after Paint() when a paint is due.
  void paintEvent(QPaintEvent* Event) override;
  /// Makes a paint due: the next paint event calls Paint().
  void resizeEvent(QResizeEvent* Event) override;

private:
  TCanvas FCanvas;
  // Asking the widget costs more than a small move draws; it is read again
  // when Qt resizes or paints, which it does after any change of screen.
  qreal FPixelRatio;
  bool FNeedsPaint = true;
};

}  // namespace plumo
