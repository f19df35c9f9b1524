// A small application that embeds the board.

#include "ExampleWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ExampleWindow window;
  window.show();
  return app.exec();
}
