#pragma once
// Boards in the states that the benchmarks measure, shared by the Google
// Benchmark program and the instruction-count driver.

#include <plumo/ZarvoStackle.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstdint>

using namespace plumo;

// The window's ten piece kinds.
inline const TStringList kWindowPieces = {
    "Stick;clWhite;4;0100010001000100", "Block;clRed;2;1111",          "Z;clLime;3;110011000",
    "S;clAqua;3;011110000",             "T;clFuchsia;3;010111000",     "L;clBlue;3;010010011",
    "Inverse L;clYellow;3;010010110",   "Cross;clGray;3;010111010",    "New Sqaure;clMaroon;3;000010000",
    "Forward Slash;$008000FF;3;001010100"};

constexpr std::int32_t kBlockKind = 1;  // 2 x 2, all four cells filled
constexpr std::int32_t kTKind = 4;      // four cells in a 3 x 3 square

struct BenchBoard : TZarvoStackle {
  using TZarvoStackle::FBoard;
  using TZarvoStackle::FCurrentIndex;
  using TZarvoStackle::FNextIndex;
  using TZarvoStackle::FPieceX;
  using TZarvoStackle::FPieceY;
  using TZarvoStackle::FRunning;

  std::int32_t& Cell(int X, int Y) { return FBoard[X - 1][Y - 1]; }

  // A shown board of the window's look at the given size, a game running
  // with the given kind falling, its cell (1,1) at (X, Y).
  BenchBoard(int ColumnCount, int RowCount, std::int32_t Kind, std::int32_t X, std::int32_t Y) {
    SetColumns(static_cast<std::uint8_t>(ColumnCount));
    SetRows(static_cast<std::uint8_t>(RowCount));
    SetBlockSize(16);
    SetPieces(kWindowPieces);
    show();
    Settle();
    FNextIndex = Kind;
    NewGame();
    FNextIndex = Kind;
    Place(X, Y);
    Settle();
  }

  void Place(std::int32_t X, std::int32_t Y) {
    FPieceX = X;
    FPieceY = Y;
  }

  // Settled cells in the lower half, about three in four filled, no row full.
  void FillLowerHalf() {
    for (int Y = Rows() / 2 + 1; Y <= Rows(); ++Y)
      for (int X = 1; X <= Columns(); ++X)
        Cell(X, Y) = (X * 7 + Y * 3) % 4 == 0 || X == Y % Columns() + 1 ? 0 : 1 + (X + Y) % 10;
  }

  // Every cell in play settled (the most work a Paint can have).
  void FillAll() {
    for (int Y = 1; Y <= Rows(); ++Y)
      for (int X = 1; X <= Columns(); ++X) Cell(X, Y) = 1 + (X + Y) % 10;
  }

  // Handles what is waiting: paint events copy the touched area to the screen.
  static void Settle() { QCoreApplication::processEvents(); }
};

// A bare window of the same size that fills what it is asked to paint.
class BareWindow : public QWidget {
public:
  BareWindow(int Width, int Height) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(Width, Height);
    show();
    BenchBoard::Settle();
  }

protected:
  void paintEvent(QPaintEvent* Event) override { QPainter(this).fillRect(Event->rect(), Qt::black); }
};

// The landing benchmark: the lower half settled, the bottom row full but for
// columns 12 and 13, and a "Block" resting in that gap, so that the next
// gravity step settles it and removes the bottom row.
inline void ArmLanding(BenchBoard& Board, const decltype(BenchBoard::FBoard)& Cells) {
  Board.FBoard = Cells;
  Board.FRunning = true;
  Board.SelectPiece(kBlockKind);
  Board.FNextIndex = kTKind;
  Board.Place(12, Board.Rows() - 1);
}

inline decltype(BenchBoard::FBoard) LandingCells(BenchBoard& Board) {
  Board.FillLowerHalf();
  for (int X = 1; X <= Board.Columns(); ++X) Board.Cell(X, Board.Rows()) = X == 12 || X == 13 ? 0 : 3;
  for (int X = 12; X <= 13; ++X) Board.Cell(X, Board.Rows() - 1) = 0;
  return Board.FBoard;
}
