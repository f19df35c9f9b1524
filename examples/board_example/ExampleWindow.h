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

public slots:
  void newGame();
  void stop();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  // One step of gravity, as the timer makes it: the board's moveDown().
  int fall();
  void addRows(int rows);
  void showPiece(int kind);
  void endGame();
  void showError(const QString& message);

  Ui::ExampleWindow ui;
  QTimer gravity{this};
  int points = 0;
};
