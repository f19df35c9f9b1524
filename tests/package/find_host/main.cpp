// Builds a board and a sound player from the installed package; the exit
// code tells whether the board loaded its built-in pieces.
#include <plumo/PlayWav.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  plumo::TZarvoStackle Board;
  plumo::TPlayWav Wave;
  Board.UseDefaultPieces = true;
  const bool Loaded = Board.InitPieces() && Board.PieceCount() == 7;
  std::printf("pieces=%d\n", Board.PieceCount());
  return Loaded ? 0 : 1;
}
