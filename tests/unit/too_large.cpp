// The board at its largest size at pixel ratio 2, as widget or Qt Quick
// item, in a process that cannot have the memory for its picture (ctest runs
// it under an address-space limit): it must report the failure and go on,
// not end the program.
//   too_large widget|quick
// Exits 0 when errorOccurred said "The board is too large to draw." and the
// event loop went on.

#include <plumo/Board.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  const bool Quick = argc == 2 && std::strcmp(argv[1], "quick") == 0;
  QString Message;
  const auto Report = [&](const QString& Text) {
    Message = Text;
    // A little longer: the report must not be the last thing that happens.
    QTimer::singleShot(200, &App, &QCoreApplication::quit);
  };
  QTimer::singleShot(60000, &App, &QCoreApplication::quit);
  QQuickWindow Window;
  plumo::TZarvoStackle Widget;
  if (Quick) {
    auto* Item = new plumo::Board(Window.contentItem());
    QObject::connect(Item, &plumo::Board::errorOccurred, Report);
    Item->setColumns(30);
    Item->setRows(50);
    Item->setBlockSize(255);
    Window.resize(400, 400);
    Window.show();
  } else {
    QObject::connect(&Widget, &plumo::TZarvoStackle::errorOccurred, Report);
    Widget.setColumns(30);
    Widget.setRows(50);
    Widget.setBlockSize(255);
    Widget.newGame();
  }
  App.exec();
  std::printf("errorOccurred: %s\n", qPrintable(Message));
  return Message == QStringLiteral("The board is too large to draw.") ? 0 : 1;
}
