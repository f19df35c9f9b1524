// A Qt Quick program without widgets, as a host builds one: it links
// Plumo::quick, imports the module without an import path, reaches the item
// from C++, and plays a game to its end. Exits 0 when all of that worked.

#include <plumo/Board.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char* argv[]) {
  QGuiApplication App(argc, argv);
  QQmlApplicationEngine Engine;
  Engine.loadData(R"(
    import QtQuick
    import Plumo
    Window {
      width: 200; height: 400; visible: true
      property alias board: board
      Board { id: board; objectName: "board"; rows: 8; columns: 6; seed: 4 }
      Text { text: board.running ? "playing" : "stopped"; objectName: "status" }
    })");
  if (Engine.rootObjects().isEmpty()) return 1;
  auto* Board = Engine.rootObjects().first()->findChild<plumo::Board*>("board");
  auto* Status = Engine.rootObjects().first()->findChild<QObject*>("status");
  if (Board == nullptr || Status == nullptr) {
    std::fputs("quick_host: the board is not a plumo::Board\n", stderr);
    return 1;
  }
  int Ends = 0, Pieces = 0;
  QObject::connect(Board, &plumo::Board::gameEnded, [&Ends] { ++Ends; });
  QObject::connect(Board, &plumo::Board::newPiece, [&Pieces](int) { ++Pieces; });
  Board->newGame();
  const bool Bound = Status->property("text").toString() == QLatin1String("playing");
  for (int Step = 0; Step < 1000 && Board->isRunning(); ++Step) Board->moveDown();
  const bool Ended = Ends == 1 && !Board->isRunning() &&
                     Status->property("text").toString() == QLatin1String("stopped");
  std::printf("quick_host: %d pieces, binding %s, end %s\n", Pieces, Bound ? "followed" : "missed",
              Ended ? "seen" : "missed");
  return Bound && Ended && Pieces > 1 ? 0 : 1;
}
