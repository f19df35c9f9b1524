// Around the game in-process: the command line, the no-display line, the
// window's icon, and ending the program, also from a signal.
// Ending is for good in a process (the application's loops quit), so each
// test that ends it runs in a process of its own, as ctest runs them.

#include <plumo/Application.h>
#include "Startup.h"
#include "uMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

using namespace plumo;

namespace {

constexpr int kPatienceMs = 5000;

struct TCommandCase {
  QStringList Arguments;
  bool Play;
  int ExitCode;
  const char* Output;  // a part of what goes to standard output
  const char* Error;   // a part of what goes to standard error
};

TEST(CommandLine, OnlyHelpAndVersionAreKnown) {
  const TCommandCase Cases[] = {
      {{"plumo"}, true, 0, "", ""},
      {{"plumo", "--help"}, false, 0, "\nKeys:\n  Left, Right     move the piece one column\n", ""},
      {{"plumo", "-h"}, false, 0, "  -v, --version   show the version and exit\n", ""},
      {{"plumo", "--version"}, false, 0, "plumo " PLUMO_VERSION "\n", ""},
      {{"plumo", "-v"}, false, 0, "plumo " PLUMO_VERSION "\n", ""},
      {{"plumo", "--bogus"}, false, kExitUsage, "", "plumo: Unknown option 'bogus'.\nTry 'plumo --help'"},
      {{"plumo", "--help", "--bogus"}, false, kExitUsage, "", "Unknown option 'bogus'"},
      {{"plumo", "level-9"}, false, kExitUsage, "", "plumo: unexpected argument 'level-9'\n"},
      // Qt's own options would change the window: they are not passed on.
      {{"plumo", "-platform", "offscreen"}, false, kExitUsage, "", "Unknown option"},
  };
  for (const TCommandCase& Case : Cases) {
    SCOPED_TRACE(qPrintable(Case.Arguments.join(' ')));
    const TCommandLine Command = ParseCommandLine(Case.Arguments);
    EXPECT_EQ(Command.Play, Case.Play);
    EXPECT_EQ(Command.ExitCode, Case.ExitCode);
    EXPECT_TRUE(Command.Output.contains(QString::fromUtf8(Case.Output))) << qPrintable(Command.Output);
    EXPECT_TRUE(Command.Error.contains(QString::fromUtf8(Case.Error))) << qPrintable(Command.Error);
    EXPECT_EQ(Command.Output.isEmpty(), *Case.Output == 0);
    EXPECT_EQ(Command.Error.isEmpty(), *Case.Error == 0);
  }
}

TEST(NoDisplay, OneLineNamesWhatWasTriedAndWhatToSet) {
  const struct {
    QStringList Settings;
    const char* Line;
  } Cases[] = {
      {{}, "plumo: cannot open a display: set DISPLAY or WAYLAND_DISPLAY"},
      {{"DISPLAY="}, "plumo: cannot open a display: set DISPLAY or WAYLAND_DISPLAY"},
      {{"DISPLAY=:99"},
       "plumo: cannot open a display (DISPLAY=:99): start plumo in a desktop session, or set DISPLAY or "
       "WAYLAND_DISPLAY to a display that runs"},
      {{"WAYLAND_DISPLAY=wayland-3", "QT_QPA_PLATFORM=wayland"},
       "plumo: cannot open a display (WAYLAND_DISPLAY=wayland-3, QT_QPA_PLATFORM=wayland): start plumo in a "
       "desktop session, or set DISPLAY or WAYLAND_DISPLAY to a display that runs"},
      {{"QT_QPA_PLATFORM=xcb"},
       "plumo: cannot open a display (QT_QPA_PLATFORM=xcb): start plumo in a desktop session, or set DISPLAY or "
       "WAYLAND_DISPLAY to a display that runs"},
  };
  for (const auto& Case : Cases) {
    QProcessEnvironment Environment;
    for (const QString& Setting : Case.Settings) Environment.insert(Setting.section('=', 0, 0), Setting.section('=', 1));
    EXPECT_EQ(NoDisplayMessage(Environment), QString::fromUtf8(Case.Line));
  }
}

class Window : public ::testing::Test {
protected:
  void SetUp() override {
    Paused = false;
    Application.OnException = [](const std::string& Message) { ADD_FAILURE() << Message; };
    Form = std::make_unique<TfrmStackle>();
  }
  void TearDown() override {
    Form.reset();
    Application.OnException = nullptr;
  }

  // Calls End from the event loop after a while, or gives up on the loop
  // that was to be ended, as a failure.
  void EndSoon(const std::function<void()>& End) {
    QTimer::singleShot(50, Form.get(), End);
    QTimer::singleShot(kPatienceMs, Form.get(), [] {
      ADD_FAILURE() << "the program did not end";
      Paused = false;
      QCoreApplication::exit(0);
    });
  }

  std::unique_ptr<TfrmStackle> Form;
};

// Every size, each its own picture, also when asked for again (then read
// anew); read without Qt's image plugins, whose loading would cost the start.
TEST_F(Window, WindowIconHasEverySize) {
  const QIcon Icon = Form->windowIcon();
  QList<int> Sizes;
  for (const QSize& Size : Icon.availableSizes()) Sizes << Size.width();
  std::sort(Sizes.begin(), Sizes.end());
  EXPECT_EQ(Sizes, QList<int>({16, 24, 32, 48, 64, 128, 256}));

  QList<QImage> Shown;
  for (int Round = 0; Round < 2; ++Round)
    for (const int Side : Sizes) Shown << Icon.pixmap(Side, Side).toImage().convertToFormat(QImage::Format_RGB32);
  QFile Maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(Maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(Maps.readAll().contains("/imageformats/")) << "an image plugin was loaded";

  for (qsizetype Index = 0; Index < Shown.size(); ++Index) {
    const int Side = Sizes[Index % Sizes.size()];
    const QImage File = QImage(QStringLiteral(":/icons/%1x%1.png").arg(Side)).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(File.isNull());
    EXPECT_EQ(Shown[Index], File) << Side << " x " << Side;
  }
}

TEST_F(Window, EndProgramLeavesThePause) {
  EndSoon(EndProgram);
  Form->PauseGame(true);
  EXPECT_FALSE(Paused);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_TRUE(Form->Timer1->Enabled() && Form->Timer2->Enabled());
}

TEST_F(Window, EndProgramClosesTheMessageBox) {
  EndSoon(EndProgram);
  EXPECT_EQ(Application.MessageBox("Game Complete, You Scored (0)", kTitle, mbOKCancel), idCancel);
  EXPECT_TRUE(Application.Terminated());
}

TEST_F(Window, TerminationSignalEndsThePause) {
  EndOnTerminationSignals();
  EndSoon([] { std::raise(SIGTERM); });
  Form->PauseGame(true);
  EXPECT_FALSE(Paused);
  EXPECT_TRUE(Application.Terminated());
}

}  // namespace
