#pragma once
// Opens the board component's fields to tests.

#include <plumo/ZarvoStackle.h>

#include <string>
#include <vector>

using namespace plumo;

struct Probe : TZarvoStackle {
  using TZarvoStackle::FBoard;
  using TZarvoStackle::FCurrent;
  using TZarvoStackle::FCurrentIndex;
  using TZarvoStackle::FNextIndex;
  using TZarvoStackle::FPieceList;
  using TZarvoStackle::FPieceX;
  using TZarvoStackle::FPieceY;
  using TZarvoStackle::FRunning;

  // The board cell at column X, row Y, both counted from 1.
  std::int32_t& Cell(int X, int Y) { return FBoard[X - 1][Y - 1]; }

  const TPiece& Loaded(int Index) const { return (*FPieceList)[static_cast<std::size_t>(Index)]; }
};

// A 3 x 2 board with grid dots and red settled cells at (1,1) and (2,1):
// small enough to check every pixel of.
inline bool SetUpSmallGridBoard(Probe& Board) {
  Board.SetColumns(3);
  Board.SetRows(2);
  Board.SetPieces({"A;clRed;1;1"});
  if (!Board.InitPieces()) return false;
  Board.Cell(1, 1) = 1;
  Board.Cell(2, 1) = 1;
  Board.SetDrawGrid(true);
  return true;
}

// Filled cells of a matrix as "c,r" pairs, column by column.
inline std::vector<std::string> FilledCells(const TShapeMatrix& M) {
  std::vector<std::string> Cells;
  for (int C = 0; C < 5; ++C)
    for (int R = 0; R < 5; ++R)
      if (M[C][R] != 0) Cells.push_back(std::to_string(C + 1) + "," + std::to_string(R + 1));
  return Cells;
}
