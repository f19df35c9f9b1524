// Around the game in-process: the command line in each language, the
// no-display line, the window's icon, and ending the program, also from a
// signal.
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
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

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

// --help in each language: every line of it translated, the options and
// keys one table whose first column is as wide as the longest key name
// needs. The errors stay English.
TEST(CommandLine, HelpInEachLanguage) {
  const struct {
    const char* Language;
    const char* Usage;  // the first line
    const char* Key;    // a line of the keys
  } Cases[] = {
      {"de", "Aufruf: plumo [--help | --version]", "  Links, Rechts   das Teil um eine Spalte verschieben"},
      {"fr", "Utilisation\u00a0: plumo [--help | --version]",
       "  Page préc.      tomber plus vite (le tic dure 40 ms de moins)"},
      {"es", "Uso: plumo [--help | --version]", "  Izquierda, Derecha mover la pieza una columna"},
  };
  constexpr int kTableRows = 2 + 14;  // the options, the keys
  const QStringList Help = {"plumo", "--help"}, Bad = {"plumo", "level-9"};
  const QStringList English = ParseCommandLine(Help).Output.split('\n');
  const QString EnglishError = ParseCommandLine(Bad).Error;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Language);
    QTranslator Translator;
    ASSERT_TRUE(LoadTranslation(Translator, QLocale(QString::fromLatin1(Case.Language))));
    const QString Output = ParseCommandLine(Help, &Translator).Output;
    const QStringList Lines = Output.split('\n');
    ASSERT_EQ(Lines.size(), English.size()) << qPrintable(Output);
    EXPECT_EQ(Lines.first(), QString::fromUtf8(Case.Usage));
    EXPECT_TRUE(Lines.contains(QString::fromUtf8(Case.Key))) << qPrintable(Output);
    // The column where the text of the first row starts, after the option's
    // names; every row's text starts there, after a space.
    const QString FirstRow = QStringLiteral("  -h, --help");
    ASSERT_TRUE(Lines.at(4).startsWith(FirstRow)) << qPrintable(Lines.at(4));
    const int Column = Lines.at(4).indexOf(QRegularExpression(QStringLiteral("[^ ]")), FirstRow.size());
    int Rows = 0;
    for (int Line = 0; Line < Lines.size(); ++Line) {
      const QString& Text = Lines[Line];
      EXPECT_EQ(Text.isEmpty(), English[Line].isEmpty()) << Line;
      if (!Text.isEmpty()) {
        EXPECT_NE(Text, English[Line]);
      }
      if (!Text.startsWith(QStringLiteral("  "))) continue;
      ++Rows;
      ASSERT_GT(Text.size(), Column) << qPrintable(Text);
      EXPECT_TRUE(Text.at(Column - 1) == ' ' && Text.at(Column) != ' ') << qPrintable(Text);
    }
    EXPECT_EQ(Rows, kTableRows);
    EXPECT_EQ(ParseCommandLine(Bad, &Translator).Error, EnglishError);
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
    GiveUpLater();
  }
  void GiveUpLater() {
    QTimer::singleShot(kPatienceMs, Form.get(), [] {
      ADD_FAILURE() << "the program did not end";
      Paused = false;
      Application.Terminate();
      QCoreApplication::exit(0);
    });
  }

  // A key as the window system hands it to Qt: it waits until the event
  // loop gets to it.
  void PostKey(Qt::Key Key) {
    QCoreApplication::postEvent(Form->windowHandle(), new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier));
  }

  std::unique_ptr<TfrmStackle> Form;
};

// The window offers the sizes up to 64 pixels, each exactly the installed
// PNG picture of its size, also when asked for again; the desktop takes the
// larger ones from the icon theme. A larger request gets the largest picture,
// never enlarged; a size between two is the next larger picture shrunk. The
// window's pictures need no image plugin, whose loading would cost the start.
TEST_F(Window, WindowIconOffersTheSizesUpTo64) {
  const QIcon Icon = Form->windowIcon();
  QList<int> Sizes;
  for (const QSize& Size : Icon.availableSizes()) Sizes << Size.width();
  std::sort(Sizes.begin(), Sizes.end());
  ASSERT_EQ(Sizes, QList<int>({16, 24, 32, 48, 64}));

  QList<QImage> Shown;
  for (int Round = 0; Round < 2; ++Round)
    for (const int Side : Sizes) Shown << Icon.pixmap(Side, Side).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage Larger = Icon.pixmap(256, 256).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Icon.pixmap(40, 40).size(), QSize(40, 40));
  QFile Maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(Maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(Maps.readAll().contains("/imageformats/")) << "an image plugin was loaded";

  const auto File = [](int Side) {
    return QImage(QStringLiteral(PLUMO_ICON_DIR "/%1x%1.png").arg(Side)).convertToFormat(QImage::Format_RGB32);
  };
  for (qsizetype Index = 0; Index < Shown.size(); ++Index) {
    const int Side = Sizes[Index % Sizes.size()];
    ASSERT_FALSE(File(Side).isNull()) << Side;
    EXPECT_EQ(Shown[Index], File(Side)) << Side << " x " << Side;
  }
  EXPECT_EQ(Larger, File(64));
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

// A P that waits beside the signal is dropped: the main loop ends without
// pausing the game.
TEST_F(Window, TerminationSignalBeatsAWaitingKey) {
  EndOnTerminationSignals();
  Form->show();
  GiveUpLater();
  PostKey(Qt::Key_P);
  std::raise(SIGTERM);
  Application.Run();
  EXPECT_FALSE(Paused);
}

// In the pause too: the signal leaves it, and the P that waits beside the
// signal does not pause the game again.
TEST_F(Window, TerminationSignalInThePauseBeatsAWaitingKey) {
  EndOnTerminationSignals();
  Form->show();
  GiveUpLater();
  // Once the P below has paused the game.
  QTimer InThePause;
  QObject::connect(&InThePause, &QTimer::timeout, [this, &InThePause] {
    if (!Paused) return;
    InThePause.stop();
    std::raise(SIGTERM);
    PostKey(Qt::Key_P);
  });
  InThePause.start(0);
  PostKey(Qt::Key_P);
  Application.Run();
  EXPECT_FALSE(Paused);
  EXPECT_TRUE(Form->Timer1->Enabled() && Form->Timer2->Enabled());
}

}  // namespace
