// Program start: the command line, the application, the main window, the
// event loop.

#include <plumo/Application.h>
#include "Startup.h"
#include "uMain.h"

#include <QApplication>
#include <QTranslator>

#include <memory>

using namespace plumo;

namespace {

constexpr const char* kApplicationId = "io.github.plumo.Plumo";

// Read before there is an application, so that --help and --version work
// without a display.
QStringList Arguments(int argc, char* argv[]) {
  QStringList List;
  for (int Index = 0; Index < argc; ++Index) List << QString::fromLocal8Bit(argv[Index]);
  return List;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The texts in the user's language, the command line's too.
  QTranslator Translator;
  LoadTranslation(Translator);
  if (const TCommandLine Command = ParseCommandLine(Arguments(argc, argv), &Translator); !Command.Play)
    return PrintCommandLine(Command);

  WatchApplicationStart();
  QApplication App(argc, argv);
  ApplicationStarted();
  QCoreApplication::installTranslator(&Translator);
  QTranslator QtTranslator;
  if (LoadQtTranslation(QtTranslator, Translator)) QCoreApplication::installTranslator(&QtTranslator);
  // The program ends when Application.Run() returns, not when a window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop entry's id and the name that mixers show for the sounds.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
  QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kTitle));
  Application.Title = kTitle;
  EndOnTerminationSignals();

  const auto Form = std::make_unique<TfrmStackle>();
  frmStackle = Form.get();
  Form->show();
  Application.Run();
  return 0;
}
