#include <plumo/GraphicControl.h>

#include <plumo/Application.h>

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace plumo {

TGraphicControl::TGraphicControl(QWidget* AOwner)
    : QWidget(AOwner), FCanvas([this](const QRect& Area) { update(Area); }), FPixelRatio(devicePixelRatioF()) {
  // The canvas covers every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

TCanvas& TGraphicControl::Canvas() {
  if (FCanvas.Resize(size(), FPixelRatio)) FNeedsPaint = true;
  return FCanvas;
}

void TGraphicControl::SetWidth(std::int32_t Value) { resize(std::max(0, Value), height()); }

void TGraphicControl::SetHeight(std::int32_t Value) { resize(width(), std::max(0, Value)); }

void TGraphicControl::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) {
  setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
}

void TGraphicControl::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FPixelRatio = devicePixelRatioF();
  FNeedsPaint = true;
  update();
}

void TGraphicControl::paintEvent(QPaintEvent* Event) {
  FPixelRatio = devicePixelRatioF();
  TCanvas& Surface = Canvas();
  if (FNeedsPaint) {
    FNeedsPaint = false;
    // This paint event shows the result; no second one is needed.
    Surface.HoldFlush(true);
    Application.Guarded([this] { Paint(); });
    Surface.HoldFlush(false);
    Surface.DiscardDirty();
  }
  Surface.Shown();
  const qreal Ratio = Surface.Image().devicePixelRatio();
  QPainter Painter(this);
  const auto Copy = [&](const QRect& Target) {
    const QRectF Source(Target.x() * Ratio, Target.y() * Ratio, Target.width() * Ratio, Target.height() * Ratio);
    Painter.drawImage(QRectF(Target), Surface.Image(), Source);
  };
  // Each rectangle of a region on its own, clipped to it: copying through a
  // clip of several rectangles takes Qt's slow path.
  const QRegion& Region = Event->region();
  if (Region.rectCount() <= 1) {
    Copy(Event->rect());
    return;
  }
  for (const QRect& Target : Region) {
    Painter.setClipRect(Target);
    Copy(Target);
  }
}

}  // namespace plumo
