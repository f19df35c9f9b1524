#pragma once
// Drawing surface of a control: a retained image that operations paint into
// at once. Flush() then tells the control which area to show. Qt Gui only, so
// that a widget and a Qt Quick item can both show one.

#include <plumo/Colors.h>

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>

namespace plumo {

class TCanvas {
public:
  // Show is called with the area, in logical pixels, that the control is to
  // bring to the screen.
  using TShow = std::function<void(const QRect& Area)>;
  explicit TCanvas(TShow Show = {});

  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor Value);
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor Value);
  std::int32_t PenWidth() const { return FPenWidth; }
  void SetPenWidth(std::int32_t Value) { FPenWidth = Value < 1 ? 1 : Value; }

  // Fills Left..Right-1 x Top..Bottom-1 with the brush colour.
  void FillRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
  // A line in the pen colour from the pen position up to, not including, (X, Y).
  void MoveTo(std::int32_t X, std::int32_t Y);
  void LineTo(std::int32_t X, std::int32_t Y);
  void SetPixel(std::int32_t X, std::int32_t Y, TColor Color);

  // Shows on screen what was drawn since the last flush.
  void Flush();
  // While held, Flush() does nothing: the holder shows everything at its end.
  // Holds nest.
  void HoldFlush(bool Value) { FHoldFlush += Value ? 1 : -1; }
  void DiscardDirty() { FDirty = QRect(); }
  // The owner has shown what it was asked to.
  void Shown() { FPending = QRect(); }

  // Matches the image to a logical size at a device pixel ratio; true when it
  // had to be rebuilt (its content is then undefined until the next paint).
  bool Resize(QSize Size, qreal DevicePixelRatio);
  const QImage& Image() const { return FImage; }
  // The size in logical pixels that drawing covers.
  QSize Size() const { return FLogicalSize; }
  std::int32_t Width() const { return FLogicalSize.width(); }
  std::int32_t Height() const { return FLogicalSize.height(); }

  // Work counters, for tests and benchmarks.
  std::uint64_t FillRectCount() const { return FFillRectCount; }
  std::uint64_t PixelCount() const { return FPixelCount; }

private:
  QRect DeviceRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) const;
  void FillDevice(const QRect& Logical, QRgb Rgb);

  TShow FShow;
  QImage FImage;
  QSize FLogicalSize;
  QRect FDirty;
  QRect FPending;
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
