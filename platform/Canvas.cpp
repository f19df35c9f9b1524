#include <plumo/Canvas.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace plumo {

namespace {

qint64 Area(const QRect& Rect) { return qint64{Rect.width()} * Rect.height(); }

// The bounding rectangle of two that are not empty; inline, unlike QRect's.
QRect Join(const QRect& A, const QRect& B) {
  return QRect(QPoint(std::min(A.left(), B.left()), std::min(A.top(), B.top())),
               QPoint(std::max(A.right(), B.right()), std::max(A.bottom(), B.bottom())));
}

// Two areas are shown as one rectangle when it is at most twice as large as
// both together: Qt copies one rectangle faster than two, but not so much
// faster that it should copy all the rows between a piece's old and new place.
bool ShowTogether(const QRect& A, const QRect& B) { return Area(Join(A, B)) <= 2 * (Area(A) + Area(B)); }

// Adds Rect to at most two areas, joining what ShowTogether() allows; with
// two areas far apart from it and from each other, it joins the one that
// grows least. Called for every fill: the usual case, one area near it,
// comes first.
void AddArea(std::array<QRect, 2>& Areas, const QRect& Rect) {
  if (Rect.isEmpty()) return;
  QRect& First = Areas[0];
  QRect& Second = Areas[1];
  if (First.isEmpty()) {
    First = Rect;
    return;
  }
  // A Paint's cells, inside the board filled first.
  if (Rect.left() >= First.left() && Rect.right() <= First.right() && Rect.top() >= First.top() &&
      Rect.bottom() <= First.bottom())
    return;
  if (const QRect Joined = Join(First, Rect); Area(Joined) <= 2 * (Area(First) + Area(Rect))) {
    First = Joined;
  } else if (Second.isEmpty()) {
    Second = Rect;
    return;
  } else if (const QRect Other = Join(Second, Rect);
             Area(Other) <= 2 * (Area(Second) + Area(Rect)) ||
             Area(Other) - Area(Second) < Area(Joined) - Area(First)) {
    Second = Other;
  } else {
    First = Joined;
  }
  if (!Second.isEmpty() && ShowTogether(First, Second)) {
    First = Join(First, Second);
    Second = QRect();
  }
}

}  // namespace

TCanvas::TCanvas(TShow Show) : FShow(std::move(Show)) {}

void TCanvas::SetBrushColor(TColor Value) { FBrushColor = Value; }

void TCanvas::SetPenColor(TColor Value) { FPenColor = Value; }

bool TCanvas::Resize(QSize Size, qreal DevicePixelRatio) {
  // Asked before every drawing operation, so the usual answer comes first.
  if (Size == FLogicalSize && DevicePixelRatio == FRatio) return false;
  FLogicalSize = Size;
  FRatio = DevicePixelRatio;
  const QSize Device(static_cast<int>(std::lround(Size.width() * DevicePixelRatio)),
                     static_cast<int>(std::lround(Size.height() * DevicePixelRatio)));
  if (FDeviceSize == Device && FImage.devicePixelRatio() == DevicePixelRatio && !Failed()) return false;
  FDeviceSize = Device;
  // The old image goes first: the new one may need its memory. Qt answers a
  // failed allocation with a null image.
  FImage = QImage();
  FImage = QImage(Device, QImage::Format_RGB32);
  FDirty = {};
  if (FImage.isNull()) return true;
  FImage.setDevicePixelRatio(DevicePixelRatio);
  FImage.fill(Qt::black);
  return true;
}

// Edges are rounded separately so that rectangles which touch in logical
// pixels also touch on the device, at any pixel ratio.
QRect TCanvas::DeviceRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) const {
  const qreal Ratio = FImage.devicePixelRatio();
  if (Ratio == 1.0) return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)).intersected(FImage.rect());
  const auto Scale = [Ratio](std::int32_t V) { return static_cast<int>(std::lround(V * Ratio)); };
  const QRect Device(QPoint(Scale(Left), Scale(Top)), QPoint(Scale(Right) - 1, Scale(Bottom) - 1));
  return Device.intersected(FImage.rect());
}

void TCanvas::FillDevice(const QRect& Logical, QRgb Rgb) {
  if (Logical.isEmpty()) return;
  const QRect Device = DeviceRect(Logical.left(), Logical.top(), Logical.right() + 1, Logical.bottom() + 1);
  if (Device.isEmpty()) return;
  // One detach for the whole fill: scanLine() would check on every row. The
  // first row is filled, the others copied from it (cheaper for short rows).
  uchar* const Bits = FImage.bits();
  const qsizetype Stride = FImage.bytesPerLine();
  auto* const First = reinterpret_cast<QRgb*>(Bits + Device.top() * Stride) + Device.left();
  std::fill_n(First, Device.width(), Rgb);
  const std::size_t RowBytes = static_cast<std::size_t>(Device.width()) * sizeof(QRgb);
  for (int Y = Device.top() + 1; Y <= Device.bottom(); ++Y)
    std::memcpy(reinterpret_cast<QRgb*>(Bits + Y * Stride) + Device.left(), First, RowBytes);
  FPixelCount += static_cast<std::uint64_t>(Device.width()) * static_cast<std::uint64_t>(Device.height());
  AddArea(FDirty, Logical);
}

void TCanvas::FillRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  ++FFillRectCount;
  if (Right <= Left || Bottom <= Top) return;
  FillDevice(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)), ColorToRgb(FBrushColor) | 0xFF000000u);
}

void TCanvas::MoveTo(std::int32_t X, std::int32_t Y) {
  FPenX = X;
  FPenY = Y;
}

void TCanvas::LineTo(std::int32_t X, std::int32_t Y) {
  const QRgb Rgb = ColorToRgb(FPenColor) | 0xFF000000u;
  const std::int32_t Near = -(FPenWidth / 2);
  const std::int32_t Far = Near + FPenWidth - 1;
  // Straight lines are filled rectangles, exact and crisp at any ratio; the
  // end point is excluded whichever way the line runs.
  if (Y == FPenY && X != FPenX) {
    const std::int32_t L = X > FPenX ? FPenX : X + 1, R = X > FPenX ? X - 1 : FPenX;
    FillDevice(QRect(QPoint(L, Y + Near), QPoint(R, Y + Far)), Rgb);
  } else if (X == FPenX && Y != FPenY) {
    const std::int32_t T = Y > FPenY ? FPenY : Y + 1, B = Y > FPenY ? Y - 1 : FPenY;
    FillDevice(QRect(QPoint(X + Near, T), QPoint(X + Far, B)), Rgb);
  } else if (X != FPenX) {
    QPainter Painter(&FImage);
    Painter.setPen(QPen(QColor::fromRgb(Rgb), FPenWidth));
    Painter.drawLine(FPenX, FPenY, X, Y);
    AddArea(FDirty, QRect(QPoint(std::min(FPenX, X), std::min(FPenY, Y)), QPoint(std::max(FPenX, X), std::max(FPenY, Y)))
                        .adjusted(-FPenWidth, -FPenWidth, FPenWidth, FPenWidth));
  }
  FPenX = X;
  FPenY = Y;
}

void TCanvas::SetPixel(std::int32_t X, std::int32_t Y, TColor Color) { SetPixels(QRect(X, Y, 1, 1), Color); }

void TCanvas::SetPixels(const QRect& Area, TColor Color) { FillDevice(Area, ColorToRgb(Color) | 0xFF000000u); }

void TCanvas::Flush() {
  if (FHoldFlush > 0 || FDirty[0].isEmpty()) return;
  // Each call asks for all that is not on screen yet in that place, so that
  // Qt's area to show stays one rectangle there: Qt copies a rectangle much
  // faster than a region made of several.
  if (FPending[0].isEmpty())
    FPending = FDirty;
  else
    for (const QRect& Area : FDirty) AddArea(FPending, Area);
  FDirty = {};
  if (FShow)
    for (const QRect& Area : FPending)
      if (!Area.isEmpty()) FShow(Area);
}

}  // namespace plumo
