// Program start: the application, the main window, the event loop.

#include <plumo/Application.h>
#include "uMain.h"

#include <QApplication>

#include <memory>

using namespace plumo;

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  // The program ends when Application.Run() returns, not when a window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  QGuiApplication::setDesktopFileName(QStringLiteral("plumo"));
  Application.Title = kTitle;

  const auto Form = std::make_unique<TfrmStackle>();
  frmStackle = Form.get();
  Form->show();
  Application.Run();
  return 0;
}
