// Starts a program on the X display and measures, from just before it is
// started, the time until its window of 386 x 555 shows lime status text at
// its bottom; then its peak memory after it has run for a while. The window
// is looked for in the middle of the screen, with --corner at the top-left
// corner (where a window that does not place itself appears without a window
// manager), or with --at=X,Y at that top-left point (a window placed by its
// frame, as under Wine). With --quick-example it waits instead for the QML
// example's window of 560 x 620 to show its black well in the middle of its
// left part.
//   first_frame [--corner | --at=X,Y] [--quick-example] SETTLE_MS PROGRAM [ARGS...]
// Prints "first_frame_ms=T peak_kb=K faults=F", F being the program's page
// faults (minor and major) up to its first frame, and stops the program.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

extern char** environ;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr int kLimeGreen = 200, kLimeOther = 80, kDark = 24;

bool Lime(QRgb P) { return qGreen(P) >= kLimeGreen && qRed(P) <= kLimeOther && qBlue(P) <= kLimeOther; }
bool Dark(QRgb P) { return qRed(P) <= kDark && qGreen(P) <= kDark && qBlue(P) <= kDark; }
bool Light(QRgb P) { return qRed(P) >= 255 - kDark && qGreen(P) >= 255 - kDark && qBlue(P) >= 255 - kDark; }

// A strip of the window, inside it, in which some pixel, or every pixel, is
// of a kind.
struct TMark {
  QRect Strip;
  bool (*Kind)(QRgb);
  bool Every;
};
// What a window shows once its first frame is out.
struct TLook {
  QSize Window;
  std::vector<TMark> Marks;
};
// The game: its lime status text.
const TLook kGame{{386, 555}, {{{2, 516, 382, 33}, Lime, false}}};
// The QML example: its light background and its black well beside it (the
// screen around is black, or black and white).
const TLook kQuickExample{{560, 620}, {{{2, 300, 4, 4}, Light, true}, {{190, 300, 8, 8}, Dark, true}}};

bool Shows(const TLook& Look, QScreen& Screen, QPoint TopLeft) {
  for (const TMark& Mark : Look.Marks) {
    const QRect Strip = Mark.Strip.translated(TopLeft);
    const QImage Image = Screen.grabWindow(0, Strip.x(), Strip.y(), Strip.width(), Strip.height()).toImage();
    bool Some = false, All = true;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
        const bool Is = Mark.Kind(Image.pixel(X, Y));
        Some = Some || Is;
        All = All && Is;
      }
    if (!(Mark.Every ? All : Some)) return false;
  }
  return true;
}

long PeakKilobytes(pid_t Pid) {
  std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::strtol(Line.c_str() + 6, nullptr, 10);
  return -1;
}

// The process's minor and major page faults so far (fields 10 and 12 of its
// stat line, counted after the name in parentheses).
long PageFaults(pid_t Pid) {
  std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
  std::string Line;
  std::getline(Stat, Line);
  const auto NameEnd = Line.rfind(')');
  if (NameEnd == std::string::npos) return -1;
  std::istringstream Fields(Line.substr(NameEnd + 2));
  std::string Field;
  long Faults = 0;
  for (int Index = 3; Index <= 12 && Fields >> Field; ++Index)
    if (Index == 10 || Index == 12) Faults += std::strtol(Field.c_str(), nullptr, 10);
  return Faults;
}

}  // namespace

int main(int argc, char* argv[]) {
  bool Corner = false;
  std::optional<QPoint> At;
  const TLook* Look = &kGame;
  char** Arguments = argv;
  int Count = argc;
  for (; Count > 1 && std::strncmp(Arguments[1], "--", 2) == 0; ++Arguments, --Count) {
    if (std::strcmp(Arguments[1], "--corner") == 0)
      Corner = true;
    else if (std::strcmp(Arguments[1], "--quick-example") == 0)
      Look = &kQuickExample;
    else if (int X = 0, Y = 0; std::sscanf(Arguments[1], "--at=%d,%d", &X, &Y) == 2)
      At = QPoint(X, Y);
    else
      Count = 0;
  }
  if (Count < 3) {
    std::fprintf(stderr, "usage: first_frame [--corner | --at=X,Y] [--quick-example] SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const auto Settle = std::chrono::milliseconds(std::atoi(Arguments[1]));
  QGuiApplication App(argc, argv);
  QScreen* Screen = QGuiApplication::primaryScreen();
  const QSize Size = Look->Window;
  const QPoint TopLeft = At       ? *At
                         : Corner ? Screen->geometry().topLeft()
                                  : Screen->geometry().center() - QPoint(Size.width() / 2 - 1, Size.height() / 2 - 1);
  if (Shows(*Look, *Screen, TopLeft)) {
    std::fprintf(stderr, "first_frame: the screen is not empty\n");
    return 2;
  }

  const auto Start = std::chrono::steady_clock::now();
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Arguments[2], nullptr, nullptr, Arguments + 2, environ) != 0) {
    std::perror("first_frame: cannot start the program");
    return 2;
  }
  auto Shown = Start;
  while (!Shows(*Look, *Screen, TopLeft)) {
    if (std::chrono::steady_clock::now() - Start > kGiveUp || waitpid(Pid, nullptr, WNOHANG) == Pid) {
      std::fprintf(stderr, "first_frame: no window appeared\n");
      kill(Pid, SIGTERM);
      return 1;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  Shown = std::chrono::steady_clock::now();
  const long Faults = PageFaults(Pid);
  std::this_thread::sleep_for(Settle);
  const long Peak = PeakKilobytes(Pid);
  kill(Pid, SIGTERM);
  waitpid(Pid, nullptr, 0);
  std::printf("first_frame_ms=%.1f peak_kb=%ld faults=%ld\n",
              std::chrono::duration<double, std::milli>(Shown - Start).count(), Peak, Faults);
  return 0;
}
