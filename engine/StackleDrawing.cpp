// The drawing of the board and its piece onto the face's canvas.
#include <plumo/StackleEngine.h>

#include "PieceCells.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>

namespace plumo {

namespace {

constexpr const char* kTooLarge = "The board is too large to draw.";


}  // namespace

TColor TStackleEngine::CellColor(std::int32_t Value) const {
  if (Value >= 1 && Value <= PieceCount()) return (*FPieceList)[static_cast<std::size_t>(Value - 1)].Color;
  return kUnknownKindColor;
}

TStackleEngine::TCellLayout TStackleEngine::CellLayout() const { return {FBlockSize, 1}; }

void TStackleEngine::FillCell(TCanvas& Canvas, const TCellLayout& Layout, std::int64_t X, std::int64_t Y) {
  const std::int64_t P = Layout.Pitch, L = Layout.Line;
  const std::int64_t Left = (X - 1) * P + L, Top = (Y - 1) * P + L, Right = X * P, Bottom = Y * P;
  // Cells wholly outside the control (above the top edge, say) are not drawn.
  if (Right <= 0 || Bottom <= 0 || Left >= Canvas.Width() || Top >= Canvas.Height()) return;
  Canvas.FillRect(static_cast<std::int32_t>(Left), static_cast<std::int32_t>(Top), static_cast<std::int32_t>(Right),
                  static_cast<std::int32_t>(Bottom));
}

void TStackleEngine::Paint() {
  TCanvas& Canvas = Surface();
  if (Canvas.Failed()) return ReportTooLarge();
  FTooLargeReported = false;
  const TCellLayout Layout = CellLayout();
  // Grid lines and empty cells share the board's colour, so one fill draws
  // both; only settled cells need a fill of their own.
  Canvas.SetBrushColor(FColor);
  Canvas.FillRect(0, 0, Canvas.Width(), Canvas.Height());
  for (std::int32_t X = 1; X <= FColumns; ++X)
    for (std::int32_t Y = 1; Y <= FRows; ++Y) {
      const std::int32_t Value = FBoard[X - 1][Y - 1];
      if (Value == 0) continue;
      Canvas.SetBrushColor(CellColor(Value));
      FillCell(Canvas, Layout, X, Y);
    }
  if (FDrawGrid)
    for (std::int32_t I = 1; I < FColumns; ++I)
      for (std::int32_t J = 1; J < FRows; ++J)
        Canvas.SetPixels(QRect(I * Layout.Pitch, J * Layout.Pitch, Layout.Line, Layout.Line), FGridColor);
  FGhost.reset();
  if (FRunning) ShowPiece();
  Canvas.Flush();
}

void TStackleEngine::FillShape(TCanvas& Canvas, std::int64_t X, std::int64_t Y, const TShapeMatrix& Matrix,
                               std::int32_t Size, TColor Color) {
  Canvas.SetBrushColor(Color);
  const TCellLayout Layout = CellLayout();
  EveryFilledCell(Matrix, Size, [&](int C, int R) {
    FillCell(Canvas, Layout, X + C, Y + R);
    return true;
  });
}

void TStackleEngine::PaintPiece(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const TPiece* Piece, bool Erase) {
  if (Piece == nullptr) return;
  FillShape(Canvas, X, Y, Piece->Matrix, Piece->Size, Erase ? FColor : Piece->Color);
  Canvas.Flush();
}

// The landing place lies where the piece, moved straight down, stops; none
// while the piece does not fit where it stands (on settled cells).
void TStackleEngine::ShowPiece() {
  if (FGhostPiece && FRunning && FCurrent && Fits(FCurrent->Matrix, FPieceX, FPieceY)) {
    std::int64_t Y = FPieceY;
    while (Fits(FCurrent->Matrix, FPieceX, Y + 1)) ++Y;
    FGhost = TGhost{FPieceX, Y, FCurrent->Matrix, FCurrent->Size};
    const QRgb Piece = ColorToRgb(FCurrent->Color), Well = ColorToRgb(FColor);
    const TColor Half = static_cast<TColor>((qRed(Piece) + qRed(Well)) / 2 | (qGreen(Piece) + qGreen(Well)) / 2 << 8 |
                                            (qBlue(Piece) + qBlue(Well)) / 2 << 16);
    FillShape(Surface(), FGhost->X, FGhost->Y, FGhost->Matrix, FGhost->Size, Half);
  }
  DrawPiece(FPieceX, FPieceY);
}

void TStackleEngine::HidePiece() {
  ErasePiece(FPieceX, FPieceY);
  if (FGhost) {
    FillShape(Surface(), FGhost->X, FGhost->Y, FGhost->Matrix, FGhost->Size, FColor);
    FGhost.reset();
  }
}

void TStackleEngine::HideGhost() {
  if (!FGhost) return;
  TCanvas& Canvas = Surface();
  FillShape(Canvas, FGhost->X, FGhost->Y, FGhost->Matrix, FGhost->Size, FColor);
  FGhost.reset();
  DrawPiece(FPieceX, FPieceY);
  Canvas.Flush();
}

void TStackleEngine::DrawPiece(std::int32_t X, std::int32_t Y) { PaintPiece(Surface(), X, Y, FCurrent.get(), false); }

void TStackleEngine::ErasePiece(std::int32_t X, std::int32_t Y) { PaintPiece(Surface(), X, Y, FCurrent.get(), true); }

// Drawing goes on in the middle of many calls: the report waits for the
// event loop, so that a receiver that destroys the board finds no call of
// it still at work. Once for each size that cannot be drawn.
void TStackleEngine::ReportTooLarge() {
  if (std::exchange(FTooLargeReported, true)) return;
  QMetaObject::invokeMethod(
      FSender, [this, Alive = std::weak_ptr<const bool>(FLife)] {
        if (!Alive.expired()) ReportError(QString::fromLatin1(kTooLarge));
      },
      Qt::QueuedConnection);
}

}  // namespace plumo
