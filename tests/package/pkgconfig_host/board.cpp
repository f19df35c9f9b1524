// A host built without CMake: plain c++ with the flags pkg-config gives for
// plumo-board and plumo-sound. It plays a game on the widget to its end.
#include <plumo/PlayWav.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  plumo::TZarvoStackle Board;
  plumo::TPlayWav Wave;
  int Ends = 0;
  QObject::connect(&Board, &plumo::TZarvoStackle::gameEnded, [&Ends] { ++Ends; });
  Board.setSeed(3);
  Board.newGame();
  for (int Step = 0; Step < 2000 && Board.isRunning(); ++Step) Board.moveDown();
  std::printf("pkgconfig host: %d pieces loaded, game %s\n", Board.PieceCount(), Ends == 1 ? "ended" : "running");
  return Board.PieceCount() == 7 && Ends == 1 ? 0 : 1;
}
