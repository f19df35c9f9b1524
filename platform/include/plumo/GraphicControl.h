#pragma once
// A control that draws itself on a canvas. Paint() draws the whole control;
// the platform calls it when the control is first shown and after a change
// of size or pixel ratio. Other repaints only copy the canvas to the screen.

#include <plumo/Canvas.h>

#include <QWidget>

#include <cstdint>

namespace plumo {

class TGraphicControl : public QWidget {
  Q_OBJECT
public:
  explicit TGraphicControl(QWidget* AOwner = nullptr);

  TCanvas& Canvas();
  virtual void Paint() {}

  std::int32_t Left() const { return x(); }
  std::int32_t Top() const { return y(); }
  std::int32_t Width() const { return width(); }
  std::int32_t Height() const { return height(); }
  void SetLeft(std::int32_t Value) { move(Value, y()); }
  void SetTop(std::int32_t Value) { move(x(), Value); }
  void SetWidth(std::int32_t Value);
  void SetHeight(std::int32_t Value);
  void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  TCanvas FCanvas;
  // Asking the widget costs more than a small move draws; it is read again
  // when Qt resizes or paints, which it does after any change of screen.
  qreal FPixelRatio;
  bool FNeedsPaint = true;
};

}  // namespace plumo
