// The yardstick for the time from a key to the screen: a plain Qt window of
// the game window's size, black with a grey strip where the game has its
// status texts, that fills one 16-pixel square on each key press, in the
// other of two colours each time, and does nothing else.
//   key_window

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kWidth = 386, kHeight = 555;
// Where the game places a new piece: the middle of the well's top row.
constexpr QRect kSquare(176, 0, 16, 16);
constexpr QRect kStrip(0, 514, 386, 41);

class TKeyWindow final : public QWidget {
public:
  TKeyWindow() {
    setWindowTitle(QStringLiteral("Keys"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    Event->accept();
    FLit = !FLit;
    update(kSquare);
  }

  void paintEvent(QPaintEvent* Event) override {
    QPainter Painter(this);
    Painter.fillRect(Event->rect(), Qt::black);
    Painter.fillRect(kStrip & Event->rect(), Qt::gray);
    if (FLit) Painter.fillRect(kSquare & Event->rect(), QColor(0, 255, 0));
  }

private:
  bool FLit = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  TKeyWindow Window;
  Window.show();
  return App.exec();
}
