// The yardstick for the game window: a plain Qt window of the same size with
// the same two status texts and a 1-second timer, and nothing else.
//   bare_window            each tick writes the seconds into the right text
//   bare_window --idle     each tick does nothing

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <cstring>

namespace {

constexpr int kWidth = 386, kHeight = 555;
constexpr QRect kPanel(0, 514, 386, 41);
constexpr QRect kLeftText(2, 2, 187, 33), kRightText(193, 2, 187, 33);
constexpr int kTickMs = 1000;
constexpr int kFontPixelHeight = 11;

QLabel* StatusText(QWidget* Panel, const QRect& Bounds, const QString& Text) {
  auto* Label = new QLabel(Text, Panel);
  Label->setGeometry(Bounds);
  Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label->setAutoFillBackground(true);
  QPalette Palette = Label->palette();
  Palette.setColor(QPalette::Window, Qt::black);
  Palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
  Label->setPalette(Palette);
  return Label;
}

}  // namespace

// Never inlined, so that instruction counts can find its calls.
[[gnu::noinline]] void BareWindowTick(QLabel* Text, int& Seconds, bool Idle) {
  if (Idle) return;
  ++Seconds;
  Text->setText(QString::number(Seconds) + " Seconds");
}

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  const bool Idle = argc > 1 && std::strcmp(argv[1], "--idle") == 0;

  QWidget Window;
  Window.setWindowTitle("Bare");
  Window.setFixedSize(kWidth, kHeight);
  if (const QScreen* Screen = Window.screen()) Window.move(Screen->geometry().center() - Window.rect().center());
  QFont Font(QStringLiteral("Sans Serif"));
  Font.setPixelSize(kFontPixelHeight);
  Window.setFont(Font);

  auto* Panel = new QFrame(&Window);
  Panel->setGeometry(kPanel);
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel->setAutoFillBackground(true);
  QPalette Black = Panel->palette();
  Black.setColor(QPalette::Window, Qt::black);
  Panel->setPalette(Black);
  StatusText(Panel, kLeftText, "Score = 0");
  QLabel* Right = StatusText(Panel, kRightText, "0 Minutes");

  int Seconds = 0;
  QTimer Timer;
  Timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&Timer, &QTimer::timeout, [&] { BareWindowTick(Right, Seconds, Idle); });
  Timer.start(kTickMs);

  Window.show();
  return App.exec();
}
