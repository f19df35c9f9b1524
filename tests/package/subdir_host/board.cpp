/*
 * Counts the board's built-in pieces and defines a predictable Random: Range - 1, or 0.
 */
#include "Classes.h"

#include <plumo/ZarvoStackle.h>

int Random(int Range) { return Range > 0 ? Range - 1 : 0; }

int HostPieceCount() {
  plumo::TZarvoStackle Board;
  Board.UseDefaultPieces = true;
  Board.InitPieces();
  return Board.PieceCount();
}
