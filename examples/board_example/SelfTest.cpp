// --self-test: plays the window with its own keys and gravity, on a fixed
// seed, and prints counts for a test to check: fills drawn on the board's
// canvas, cells showing on screen, landings, rows, and each signal. The timer
// stays off, so nothing depends on how long anything takes.

#include "SelfTest.h"

#include "ExampleWindow.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::uint64_t kSeed = 2024;
constexpr int kMaxLandings = 100;
constexpr int kMaxSteps = 100;

void press(QWidget& window, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &event);
}

// Cells whose middle does not show the board's colour.
int cellsShown(plumo::TZarvoStackle& board) {
  const QImage image = board.grab().toImage();
  const int size = board.blockSize();
  int shown = 0;
  for (int column = 0; column < board.columns(); ++column)
    for (int row = 0; row < board.rows(); ++row)
      if (image.pixelColor(column * size + size / 2, row * size + size / 2) != board.color()) ++shown;
  return shown;
}

}  // namespace

int runSelfTest(ExampleWindow& window) {
  plumo::TZarvoStackle& board = *window.board();
  board.SetFixedSeed(kSeed);
  window.setTimerDriven(false);

  int newPieces = 0, lineFulls = 0, rows = 0, gameEnds = 0, errors = 0;
  QObject::connect(&board, &plumo::TZarvoStackle::newPiece, [&] { ++newPieces; });
  QObject::connect(&board, &plumo::TZarvoStackle::lineFull, [&](int lines) { ++lineFulls, rows += lines; });
  QObject::connect(&board, &plumo::TZarvoStackle::gameEnded, [&] { ++gameEnds; });
  QObject::connect(&board, &plumo::TZarvoStackle::errorOccurred, [&] { ++errors; });

  window.show();
  QCoreApplication::processEvents();
  press(window, Qt::Key_N);

  // Pushes the piece against one wall, drops it and lets gravity settle it.
  int landings = 0;
  const auto land = [&](int side) {
    for (int i = 0; i < board.columns(); ++i) press(window, side);
    press(window, Qt::Key_Space);
    for (int step = 0; step < kMaxSteps && window.fall() == 1; ++step) {
    }
    ++landings;
  };
  // Every kind stands on a base of five cells: one against each wall of the
  // ten columns fill the bottom row.
  while (rows == 0 && landings < kMaxLandings) land(landings % 2 == 0 ? Qt::Key_Left : Qt::Key_Right);
  // Then a pile on the left until the game ends.
  while (gameEnds == 0 && landings < kMaxLandings) land(Qt::Key_Left);
  const QString ended = window.status();
  const int score = window.score();
  const int shown = cellsShown(board);

  // A definition without a filled cell: the new game fails and says why.
  board.setPieces({QStringLiteral("Hole;clRed;3;000")});
  press(window, Qt::Key_N);
  const QString failed = window.status();

  std::printf("drawn=%llu shown=%d landings=%d rows=%d newPiece=%d lineFull=%d gameEnded=%d errors=%d score=%d "
              "running=%d\n",
              static_cast<unsigned long long>(board.Canvas().FillRectCount()), shown, landings, rows, newPieces,
              lineFulls, gameEnds, errors, score, board.isRunning() ? 1 : 0);
  std::printf("ended: %s\nfailed: %s\n", qPrintable(ended), qPrintable(failed));
  return 0;
}
