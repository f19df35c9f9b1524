// The board at its largest size at pixel ratio 2, as widget or Qt Quick
// item, in a process that cannot have the memory for its picture (ctest runs
// it under an address-space limit): it must report the failure and go on,
// not end the program. As "window", the widget is a window of its own, in a
// process with the memory for the board's picture but not for the window's
// as well: it must report that once, however often it is asked to repaint.
//   too_large widget|quick|window
// Exits 0 when errorOccurred said "The board is too large to draw." once
// and the event loop went on.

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
  int Reports = 0;
  const auto Report = [&](const QString& Text) {
    Message = Text;
    ++Reports;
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
    if (argc == 2 && std::strcmp(argv[1], "window") == 0) {
      Widget.show();
      // Repaints, as moves bring them.
      auto* Repaint = new QTimer(&App);
      QObject::connect(Repaint, &QTimer::timeout, &Widget, [&Widget] { Widget.update(); });
      Repaint->start(10);
    }
  }
  App.exec();
  std::printf("errorOccurred %d times, last: %s\n", Reports, qPrintable(Message));
  return Reports == 1 && Message == QStringLiteral("The board is too large to draw.") ? 0 : 1;
}
