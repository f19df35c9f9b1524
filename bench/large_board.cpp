// The board at the largest size it allows (30 x 50 cells of 255 pixels, an
// image of 7,651 x 12,751 logical pixels) in a window of that size, as the
// widget or as the Qt Quick item at its implicit size: the time from the
// program's start to its first frame, and its peak memory then.
//   large_board widget|quick
// Prints "first_frame_ms=T peak_kb=K errors=N", or fails after 300 s. The
// pixel ratio comes from QT_SCALE_FACTOR. "large_board window" shows an
// empty Qt Quick window of that size: what the window alone costs.

#include <plumo/Board.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int kColumns = 30, kRows = 50, kBlockSize = 255;

long PeakKilobytes() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::strtol(Line.c_str() + 6, nullptr, 10);
  return -1;
}

template <class Face>
void Configure(Face& Board) {
  Board.setColumns(kColumns);
  Board.setRows(kRows);
  Board.setBlockSize(kBlockSize);
  Board.setDrawGrid(true);
}

}  // namespace

int main(int argc, char* argv[]) {
  QElapsedTimer Clock;
  Clock.start();
  const bool Quick = argc == 2 && std::strcmp(argv[1], "quick") == 0;
  const bool Empty = argc == 2 && std::strcmp(argv[1], "window") == 0;
  if (argc != 2 || (!Quick && !Empty && std::strcmp(argv[1], "widget") != 0)) {
    std::fprintf(stderr, "usage: large_board widget|quick|window\n");
    return 2;
  }
  QApplication App(argc, argv);
  int Errors = 0;
  const auto Done = [&] {
    std::printf("first_frame_ms=%.1f peak_kb=%ld errors=%d\n", Clock.nsecsElapsed() / 1e6, PeakKilobytes(), Errors);
    std::fflush(stdout);
    // Not the destructors: a render thread may still be at work.
    std::_Exit(0);
  };
  QTimer::singleShot(300000, [] {
    std::fprintf(stderr, "large_board: no frame was drawn\n");
    std::_Exit(1);
  });

  if (Quick || Empty) {
    auto* Window = new QQuickWindow;
    auto* Item = new plumo::Board(Empty ? nullptr : Window->contentItem());
    QObject::connect(Item, &plumo::Board::errorOccurred, [&] { ++Errors; });
    Configure(*Item);
    Window->resize(Item->implicitWidth(), Item->implicitHeight());
    QObject::connect(Window, &QQuickWindow::frameSwapped, Window, Done, Qt::QueuedConnection);
    Window->show();
  } else {
    auto* Board = new plumo::TZarvoStackle;
    QObject::connect(Board, &plumo::TZarvoStackle::errorOccurred, [&] { ++Errors; });
    Configure(*Board);
    // After the first paint event has been handled.
    struct PaintWatch : QObject {
      std::function<void()> Then;
      bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) QTimer::singleShot(0, Then);
        return false;
      }
    } Watch;
    Watch.Then = Done;
    Board->installEventFilter(&Watch);
    Board->show();
    return App.exec();
  }
  return App.exec();
}
