#pragma once
/// \file
/// Drawing surface of a control: a retained image that operations paint into
/// at once. Flush() then tells the control which area to show. Qt Gui only, so
/// that a widget and a Qt Quick item can both show one.

#include <plumo/Colors.h>

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>

namespace plumo {

/// The retained image of a control, drawn in logical pixels onto a device
/// image at the control's pixel ratio. Edges are rounded so that rectangles
/// which touch in logical pixels also touch on the device.
class TCanvas {
public:
  /// Show is called with the area, in logical pixels, that the control is to
  /// bring to the screen.
  using TShow = std::function<void(const QRect& Area)>;
  /// An empty canvas of size 0 x 0; Show is called at each Flush() that has
  /// something to show.
  explicit TCanvas(TShow Show = {});

  /// The colour that FillRect() fills with; clWhite on a new canvas.
  TColor BrushColor() const { return FBrushColor; }
  /// Sets BrushColor().
  void SetBrushColor(TColor Value);
  /// The colour that LineTo() draws with; clBlack on a new canvas.
  TColor PenColor() const { return FPenColor; }
  /// Sets PenColor().
  void SetPenColor(TColor Value);
  /// The width of lines in logical pixels; 1 on a new canvas.
  std::int32_t PenWidth() const { return FPenWidth; }
  /// Sets PenWidth(); a value below 1 gives 1.
  void SetPenWidth(std::int32_t Value) { FPenWidth = Value < 1 ? 1 : Value; }

  /// Fills Left..Right-1 x Top..Bottom-1 with the brush colour.
  void FillRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
  /// Moves the pen to (X, Y) without drawing.
  void MoveTo(std::int32_t X, std::int32_t Y);
  /// A line in the pen colour from the pen position up to, not including,
  /// (X, Y), which becomes the pen position.
  void LineTo(std::int32_t X, std::int32_t Y);
  /// Sets one logical pixel to Color.
  void SetPixel(std::int32_t X, std::int32_t Y, TColor Color);
  /// Sets every logical pixel of Area to Color, as SetPixel() does one.
  void SetPixels(const QRect& Area, TColor Color);

  /// Shows on screen what was drawn since the last flush: Show is called with
  /// one area or, when what was drawn lies in two places far apart (where a
  /// piece dropped from and where it landed), with each of the two.
  void Flush();
  /// While held, Flush() does nothing: the holder shows everything at its end.
  /// Holds nest: true takes a hold, false releases one.
  void HoldFlush(bool Value) { FHoldFlush += Value ? 1 : -1; }
  /// Forgets what was drawn since the last flush: the next Flush() shows
  /// nothing of it.
  void DiscardDirty() { FDirty = {}; }
  /// The owner has shown what it was asked to.
  void Shown() { FPending = {}; }

  /// Matches the image to a logical size at a device pixel ratio; true when it
  /// had to be rebuilt (its content is then undefined until the next paint).
  /// When there is no memory for the image, the canvas stays without one and
  /// drawing on it does nothing (see Failed()).
  bool Resize(QSize Size, qreal DevicePixelRatio);
  /// True when the last Resize() found no memory for the image.
  bool Failed() const { return FImage.isNull() && !FDeviceSize.isEmpty(); }
  /// The device image, at the pixel ratio of the last Resize().
  const QImage& Image() const { return FImage; }
  /// The size in logical pixels that drawing covers.
  QSize Size() const { return FLogicalSize; }
  /// The width of Size().
  std::int32_t Width() const { return FLogicalSize.width(); }
  /// The height of Size().
  std::int32_t Height() const { return FLogicalSize.height(); }

  /// A work counter, for tests and benchmarks: the calls of FillRect().
  std::uint64_t FillRectCount() const { return FFillRectCount; }
  /// A work counter, for tests and benchmarks: the device pixels filled.
  std::uint64_t PixelCount() const { return FPixelCount; }

private:
  QRect DeviceRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) const;
  void FillDevice(const QRect& Logical, QRgb Rgb);

  TShow FShow;
  QImage FImage;
  QSize FLogicalSize;
  QSize FDeviceSize;
  qreal FRatio = 0;
  // What was drawn and not flushed, and what was flushed and not shown: at
  // most two areas each, an empty one unused.
  std::array<QRect, 2> FDirty;
  std::array<QRect, 2> FPending;
  int FHoldFlush = 0;
  TColor FBrushColor = clWhite;
  TColor FPenColor = clBlack;
  std::int32_t FPenWidth = 1;
  std::int32_t FPenX = 0;
  std::int32_t FPenY = 0;
  std::uint64_t FFillRectCount = 0;
  std::uint64_t FPixelCount = 0;
};

}  // namespace plumo
