/*
 * Plays the board's game from a window: a timer and the keys call the board, and the board's
 * signals bring back rows, pieces, the end and errors, which become score and label texts. The
 * timer starts only once a new game runs; stopping, a game's end or an error halts it.
 */
#include "ExampleWindow.h"

#include <QKeyEvent>

namespace {
constexpr int kFallInterval = 400;  // milliseconds per row
constexpr int kPointsPerRow = 10;   // n rows at once score 10 x n x n
}  // namespace

ExampleWindow::ExampleWindow(QWidget* parent) : QWidget(parent) {
  ui.setupUi(this);
  gravity.setInterval(kFallInterval);

  connect(&gravity, &QTimer::timeout, this, &ExampleWindow::fall);
  connect(ui.newGameButton, &QPushButton::clicked, this, &ExampleWindow::newGame);
  connect(ui.stopButton, &QPushButton::clicked, this, &ExampleWindow::stop);

  connect(ui.board, &plumo::TZarvoStackle::lineFull, this, &ExampleWindow::addRows);
  connect(ui.board, &plumo::TZarvoStackle::newPiece, this, &ExampleWindow::showPiece);
  connect(ui.board, &plumo::TZarvoStackle::gameEnded, this, &ExampleWindow::endGame);
  connect(ui.board, &plumo::TZarvoStackle::errorOccurred, this, &ExampleWindow::showError);
}

int ExampleWindow::fall() { return ui.board->moveDown(); }

void ExampleWindow::newGame() {
  points = 0;
  ui.scoreLabel->setText(tr("Score: %1").arg(points));
  // Set before the board's newGame(), because a failure reports through showError() during that
  // call and its message must replace this text.
  ui.statusLabel->setText(tr("Playing."));
  // A bad definition makes newGame() fail: errorOccurred says why.
  ui.board->newGame();
  if (ui.board->isRunning()) gravity.start();
}

void ExampleWindow::stop() {
  // stopGame() emits no gameEnded, so endGame() won't halt the timer or change the status here.
  gravity.stop();
  ui.board->stopGame();
  ui.statusLabel->setText(tr("Stopped."));
}

void ExampleWindow::keyPressEvent(QKeyEvent* event) {
  plumo::TZarvoStackle& board = *ui.board;
  switch (event->key()) {
  case Qt::Key_Left: board.moveLeft(); break;
  case Qt::Key_Right: board.moveRight(); break;
  case Qt::Key_Up: board.rotate(1); break;
  case Qt::Key_Space: board.drop(); break;
  case Qt::Key_Down:
    // Without a game every step would settle the piece where it stands.
    if (board.isRunning()) fall();
    break;
  case Qt::Key_N: newGame(); break;
  case Qt::Key_Escape: stop(); break;
  // Returns early so that accept() below doesn't claim a key the window has no use for.
  default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void ExampleWindow::addRows(int rows) {
  // Comes once per landing with all its rows: one scores 10, two together 40, four 160.
  points += kPointsPerRow * rows * rows;
  ui.scoreLabel->setText(tr("Score: %1").arg(points));
}

void ExampleWindow::showPiece(int kind) {
  // The name is the text before the first semicolon; value() gives an empty string for an index
  // outside the list.
  const QString name = ui.board->pieces().value(kind).section(QLatin1Char(';'), 0, 0);
  ui.pieceLabel->setText(tr("Falling: %1").arg(name));
}

void ExampleWindow::endGame() {
  gravity.stop();
  ui.statusLabel->setText(tr("Game over. Score: %1").arg(points));
}

void ExampleWindow::showError(const QString& message) {
  gravity.stop();
  ui.statusLabel->setText(message);
}
