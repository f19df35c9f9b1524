// The board's surface: properties, sizes, and what Paint and the moves draw.

#include "BoardProbe.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

using namespace plumo;

namespace {

constexpr int B = 16;
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Lime = qRgb(0, 255, 0);

QImage Grab(TZarvoStackle& Board) { return Board.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Colour of the middle of board cell (X, Y).
QRgb CellPixel(const QImage& Image, int X, int Y) { return Image.pixel((X - 1) * B + B / 2, (Y - 1) * B + B / 2); }

// Counts the canvas fills that an operation makes.
template <class F>
std::uint64_t FillsDuring(TZarvoStackle& Board, F&& Operation) {
  const std::uint64_t Before = Board.Canvas().FillRectCount();
  Operation();
  return Board.Canvas().FillRectCount() - Before;
}

// The areas of the paint events that a widget gets while it lives.
class TPainted final : public QObject {
public:
  explicit TPainted(QWidget& Widget) { Widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) Areas += static_cast<QPaintEvent*>(Event)->region();
    return false;
  }
  QRegion Areas;
};

}  // namespace

// The defaults, which the widget's own readers hold too, are checked over
// both faces (faces_test.cpp).
TEST(Surface, ConstructionDrawsNothing) {
  Probe Board;
  EXPECT_EQ(Board.Canvas().FillRectCount(), 0u);
}

TEST(Surface, SizeWritersLimitAndResize) {
  Probe Board;
  struct Case {
    void (TZarvoStackle::*Set)(std::uint8_t);
    std::uint8_t (TZarvoStackle::*Get)() const;
    std::uint8_t Written, Stored;
  };
  const Case Cases[] = {
      {&TZarvoStackle::SetRows, &TZarvoStackle::Rows, 1, 2},
      {&TZarvoStackle::SetRows, &TZarvoStackle::Rows, 60, 50},
      {&TZarvoStackle::SetRows, &TZarvoStackle::Rows, 32, 32},
      {&TZarvoStackle::SetColumns, &TZarvoStackle::Columns, 0, 2},
      {&TZarvoStackle::SetColumns, &TZarvoStackle::Columns, 31, 30},
      {&TZarvoStackle::SetColumns, &TZarvoStackle::Columns, 24, 24},
  };
  for (const Case& C : Cases) {
    (Board.*C.Set)(C.Written);
    EXPECT_EQ((Board.*C.Get)(), C.Stored) << int(C.Written);
  }
  EXPECT_EQ(Board.Width(), 385);
  EXPECT_EQ(Board.Height(), 513);
  Board.SetBlockSize(0);
  EXPECT_EQ(Board.Width(), 1);
  Board.SetBlockSize(255);
  EXPECT_EQ(Board.Width(), 24 * 255 + 1);
}

TEST(Surface, SizeAndPiecesAreLockedWhileRunning) {
  Probe Board;
  Board.NewGame();
  const TStringList Before = Board.GetPieces();
  Board.SetRows(30);
  Board.SetColumns(12);
  Board.SetBlockSize(8);
  Board.SetPieces({"X;clRed;1;1"});
  EXPECT_EQ(Board.Rows(), 20);
  EXPECT_EQ(Board.Columns(), 9);
  EXPECT_EQ(Board.BlockSize(), 16);
  EXPECT_EQ(Board.Height(), 321);
  EXPECT_EQ(Board.GetPieces(), Before);
  // Only the writer is locked: the list itself may be edited for the next load.
  TStringList& Pieces = Board.GetPieces();
  EXPECT_EQ(&Pieces, &Board.GetPieces());
  Pieces = {"X;clRed;1;1"};
  ASSERT_TRUE(Board.InitPieces());
  EXPECT_EQ(Board.PieceCount(), 1);
}

TEST(Surface, ColourWritersRepaintAtOnceSizeWritersDoNot) {
  Probe Board;
  Board.Canvas();
  // Each of these repaints the whole board, even when the value is unchanged.
  EXPECT_GT(FillsDuring(Board, [&] { Board.SetColor(clBlack); }), 0u);
  EXPECT_GT(FillsDuring(Board, [&] { Board.SetGridColor(clWhite); }), 0u);
  EXPECT_GT(FillsDuring(Board, [&] { Board.SetDrawGrid(false); }), 0u);
  EXPECT_EQ(FillsDuring(Board, [&] { Board.SetRows(20); }), 0u);
  EXPECT_EQ(FillsDuring(Board, [&] { Board.SetColumns(9); }), 0u);
  EXPECT_EQ(FillsDuring(Board, [&] { Board.SetRows(10); }), 0u);
}

TEST(Drawing, CellsLinesAndGridDots) {
  Probe Board;
  ASSERT_TRUE(SetUpSmallGridBoard(Board));
  const QImage Image = Grab(Board);
  ASSERT_EQ(Image.size(), QSize(3 * B + 1, 2 * B + 1));

  // A cell fills its interior; the pixels between cells keep the board's colour.
  for (int I = 1; I < B; ++I) {
    EXPECT_EQ(Image.pixel(I, 1), Red);
    EXPECT_EQ(Image.pixel(1, I), Red);
    EXPECT_EQ(Image.pixel(B - 1, I), Red);
  }
  for (int Y = 0; Y <= 2 * B; ++Y) {
    EXPECT_EQ(Image.pixel(0, Y), Black);
    if (Y != B) {
      EXPECT_EQ(Image.pixel(B, Y), Black) << Y;
    }
  }
  EXPECT_EQ(Image.pixel(B + 1, 1), Red);
  EXPECT_EQ(CellPixel(Image, 3, 1), Black);

  // Dots only at the inner crossings: exactly two on a 3 x 2 board.
  int Dots = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) Dots += Image.pixel(X, Y) == White;
  EXPECT_EQ(Dots, 2);
  EXPECT_EQ(Image.pixel(B, B), White);
  EXPECT_EQ(Image.pixel(2 * B, B), White);
}

TEST(Drawing, SettledCellsShowTheirKindAndUnknownKindsTheFallback) {
  Probe Board;
  Board.SetPieces({"A;clRed;1;1", "B;clLime;1;1", "C;clBlue;1;1"});
  ASSERT_TRUE(Board.InitPieces());
  Board.Cell(1, 20) = 1;
  Board.Cell(2, 20) = 2;
  Board.Cell(3, 20) = 3;
  Board.SelectPiece(2);  // the current piece's colour is not used for settled cells
  // Fewer kinds loaded now: the third kind's cell has none.
  Board.SetPieces({"A;clRed;1;1", "B;clLime;1;1"});
  ASSERT_TRUE(Board.InitPieces());
  Board.Cell(4, 20) = 1000;
  const QImage Image = Grab(Board);
  EXPECT_EQ(CellPixel(Image, 1, 20), Red);
  EXPECT_EQ(CellPixel(Image, 2, 20), Lime);
  EXPECT_EQ(CellPixel(Image, 3, 20), ColorToRgb(kUnknownKindColor));
  EXPECT_EQ(CellPixel(Image, 4, 20), ColorToRgb(kUnknownKindColor));
}

TEST(Drawing, RunningPieceIsDrawnOverTheBoard) {
  Probe Board;
  Board.SetPieces({"A;clRed;2;1010"});
  Board.NewGame();
  Board.FPieceY = 3;
  Board.Paint();
  QImage Image = Grab(Board);
  EXPECT_EQ(CellPixel(Image, 5, 3), Red);
  EXPECT_EQ(CellPixel(Image, 5, 4), Red);
  EXPECT_EQ(CellPixel(Image, 5, 5), Black);
  Board.StopGame();
  Board.Paint();
  Image = Grab(Board);
  EXPECT_EQ(CellPixel(Image, 5, 3), Black);
}

TEST(Drawing, MovesRedrawOnlyThePieceCells) {
  Probe Board;
  Board.SetPieces({"T;clRed;3;010111000"});
  Board.NewGame();
  Board.FPieceY = 5;
  Board.Paint();
  TCanvas& Surface = Board.Canvas();
  const std::uint64_t CellPixels = (B - 1) * (B - 1);
  struct Case {
    const char* Name;
    std::function<void()> Operation;
    std::uint64_t Fills;
  };
  const Case Cases[] = {
      {"left", [&] { Board.MoveLeft(); }, 8},
      {"right", [&] { Board.MoveRight(); }, 8},
      {"turn", [&] { Board.Rotate(1); }, 8},
      {"fall", [&] { Board.MoveDown(); }, 8},
      {"drop", [&] { Board.Drop(); }, 16},  // to the resting place, then the step of a drop
  };
  for (const Case& C : Cases) {
    const std::uint64_t Pixels = Surface.PixelCount();
    EXPECT_EQ(FillsDuring(Board, C.Operation), C.Fills) << C.Name;
    EXPECT_EQ(Surface.PixelCount() - Pixels, C.Fills * CellPixels) << C.Name;
  }
  // A blocked move draws nothing at all.
  while (Board.MoveLeft()) {
  }
  EXPECT_EQ(FillsDuring(Board, [&] { Board.MoveLeft(); }), 0u);

  // The picture after the moves equals a full repaint of the same state.
  const QImage Incremental = Board.Canvas().Image().copy();
  Board.Paint();
  EXPECT_EQ(Board.Canvas().Image(), Incremental);
}

// A drop brings to the screen where the piece was and where it is now, each
// on its own, not the rows between, which did not change; a shift one
// rectangle around both places. (The soak test checks that the screen then
// shows what was drawn.)
TEST(Drawing, MovesShowOnlyWhereThePieceWasAndIs) {
  Probe Board;
  Board.SetPieces({"T;clRed;3;010111000"});
  Board.NewGame();
  Board.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Board));
  QCoreApplication::processEvents();
  const auto Painted = [&Board](auto&& Operation) {
    TPainted Recorder(Board);
    Operation();
    QCoreApplication::processEvents();
    return Recorder.Areas;
  };
  const auto Cell = [](int X, int Y) { return QPoint((X - 1) * B + B / 2, (Y - 1) * B + B / 2); };

  // The T: its top at column X + 1, row Y, its bar on row Y + 1, columns X to
  // X + 2.
  Board.FPieceY = 2;
  Board.Paint();
  QCoreApplication::processEvents();
  const int X = Board.FPieceX;
  const QRegion Dropped = Painted([&] { Board.Drop(); });
  EXPECT_EQ(Dropped.rectCount(), 2);
  EXPECT_TRUE(Dropped.contains(Cell(X + 1, 2)));   // its top, where it was
  EXPECT_TRUE(Dropped.contains(Cell(X + 1, 20)));  // its bar on the floor
  EXPECT_FALSE(Dropped.contains(Cell(X + 1, 10)));

  Board.NewGame();
  Board.FPieceY = 5;
  Board.Paint();
  QCoreApplication::processEvents();
  const int Before = Board.FPieceX;
  const QRegion Shifted = Painted([&] { Board.MoveLeft(); });
  EXPECT_EQ(Shifted.rectCount(), 1);
  EXPECT_TRUE(Shifted.contains(Cell(Before - 1, 6)));  // its bar's left end now
  EXPECT_TRUE(Shifted.contains(Cell(Before + 2, 6)));  // its bar's right end before
}

TEST(Drawing, PiecePartAboveTheTopIsNotDrawn) {
  Probe Board;
  Board.SetColumns(24);
  Board.SetPieces({"Stick;clWhite;4;0100010001000100"});
  Board.NewGame();
  ASSERT_EQ(Board.FPieceY, -2);
  Board.Paint();
  EXPECT_EQ(FillsDuring(Board, [&] { Board.MoveLeft(); }), 2u);  // only row 1 is inside
  EXPECT_EQ(CellPixel(Grab(Board), 12, 1), White);
}

// A piece that cannot fall but fits where it stands, under a settled cell
// that overhangs it: Drop changes nothing, on the board or on the screen.
TEST(Drawing, DropInPlaceKeepsAnOverhangVisible) {
  Probe Board;
  Board.SetPieces({"A;clRed;2;1010", "B;clLime;1;1"});
  Board.FNextIndex = 0;
  Board.NewGame();
  Board.FPieceY = 19;  // the domino stands on the floor in column 5, rows 19..20
  Board.Cell(5, 18) = 2;
  Board.Paint();
  const auto Cells = Board.FBoard;
  const QImage Before = Board.Canvas().Image().copy();

  EXPECT_EQ(FillsDuring(Board, [&] { EXPECT_TRUE(Board.Drop()); }), 0u);
  EXPECT_EQ(Board.FPieceY, 19);
  EXPECT_EQ(Board.FBoard, Cells);
  const QImage Image = Grab(Board);
  EXPECT_EQ(CellPixel(Image, 5, 18), Lime);
  EXPECT_EQ(CellPixel(Image, 5, 19), Red);
  EXPECT_EQ(Board.Canvas().Image(), Before);
}
