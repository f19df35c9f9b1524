// A small application that embeds the board. With --self-test it plays by
// itself and prints counts instead of waiting for a person.

#include "ExampleWindow.h"
#include "SelfTest.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ExampleWindow window;
  if (app.arguments().contains(QStringLiteral("--self-test"))) return runSelfTest(window);
  window.show();
  return app.exec();
}
