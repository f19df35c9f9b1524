#pragma once
// The example's window, laid out in ExampleWindow.ui: the board beside the
// score, the falling piece's name, a status line and two buttons. The window
// owns the gravity timer and the keys; the board tells it about rows, new
// pieces, the end and errors through its signals.

#include "ui_ExampleWindow.h"

#include <QTimer>
#include <QWidget>

class ExampleWindow : public QWidget {
  Q_OBJECT
public:
  explicit ExampleWindow(QWidget* parent = nullptr);

  plumo::TZarvoStackle* board() const { return ui.board; }
  int score() const { return points; }
  QString status() const { return ui.statusLabel->text(); }

  // One step of gravity, as the timer makes it: the board's moveDown().
  int fall();
  // Without the timer, only fall() and the Down key move the piece down.
  void setTimerDriven(bool on);

public slots:
  void newGame();
  void stop();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void addRows(int rows);
  void showPiece(int kind);
  void endGame();
  void showError(const QString& message);

  Ui::ExampleWindow ui;
  QTimer gravity;
  bool timerDriven = true;
  int points = 0;
};
