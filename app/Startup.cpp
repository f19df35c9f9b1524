/*
 * Runs before and around the game: settles what the command line asks for, loads the translations,
 * and covers the time in which Qt opens the display. Parsing only fills a TCommandLine, and
 * printing it is a separate step, so neither needs an application object. The message holding
 * works through two variables in this file: one call swaps in a handler that queues Qt's messages,
 * the other restores the former handler and replays the queue, so the calls must come in that
 * order. Ending the program joins the game's own state with Qt's event loop.
 */
#include "Startup.h"

#include <plumo/Application.h>
#include "uMain.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Also the file name prefix in LoadTranslation(), so a change here needs the embedded .qm files
// renamed with it.
constexpr const char* kProgramName = "plumo";
// The translations, embedded: plumo_de.qm and so on.
constexpr const char* kTranslationsDirectory = ":/i18n";

// The texts of --help; the translations give them in the user's language.
constexpr const char* kContext = "CommandLine";
// The context is spelled out because lupdate collects literals only; it must equal kContext, or
// Translated() finds no translation.
constexpr const char* kUsage = QT_TRANSLATE_NOOP("CommandLine", "Usage: %1 [--help | --version]");
constexpr const char* kDescription = QT_TRANSLATE_NOOP(
    "CommandLine", "A falling-block puzzle game: fit the falling pieces together and fill whole rows.");
constexpr const char* kOptionsHeading = QT_TRANSLATE_NOOP("CommandLine", "Options:");
constexpr const char* kHelpDoes = QT_TRANSLATE_NOOP("CommandLine", "show this help, with the keys, and exit");
constexpr const char* kVersionDoes = QT_TRANSLATE_NOOP("CommandLine", "show the version and exit");
constexpr const char* kKeysHeading = QT_TRANSLATE_NOOP("CommandLine", "Keys:");

// The keys as the README, the manual page and the software-centre text list
// them. The letters are the keys whatever the language.
constexpr struct {
  const char* Key;
  const char* Does;
} kKeys[] = {
    {QT_TRANSLATE_NOOP("CommandLine", "Left, Right"), QT_TRANSLATE_NOOP("CommandLine", "move the piece one column")},
    {QT_TRANSLATE_NOOP("CommandLine", "Up"),
     QT_TRANSLATE_NOOP("CommandLine", "turn the piece a quarter turn clockwise")},
    {QT_TRANSLATE_NOOP("CommandLine", "Down"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "drop the piece to the lowest free place (it can still be moved until the next tick)")},
    {QT_TRANSLATE_NOOP("CommandLine", "End"), QT_TRANSLATE_NOOP("CommandLine", "two steps down")},
    {QT_TRANSLATE_NOOP("CommandLine", "Home"), QT_TRANSLATE_NOOP("CommandLine", "four steps down")},
    {QT_TRANSLATE_NOOP("CommandLine", "Page Up"),
     QT_TRANSLATE_NOOP("CommandLine", "fall faster (the tick is 40 ms shorter)")},
    {QT_TRANSLATE_NOOP("CommandLine", "Page Down"),
     QT_TRANSLATE_NOOP("CommandLine", "fall slower (40 ms longer, up to one second)")},
    {"P", QT_TRANSLATE_NOOP("CommandLine", "pause, and continue")},
    {"N", QT_TRANSLATE_NOOP("CommandLine", "new game")},
    {"G", QT_TRANSLATE_NOOP("CommandLine", "grid dots on or off")},
    {"B", QT_TRANSLATE_NOOP("CommandLine", "a beep on every tick, on or off")},
    {"E", QT_TRANSLATE_NOOP("CommandLine", "end the program")},
    {"H", QT_TRANSLATE_NOOP("CommandLine", "speak the heights of the columns under and beside the piece")},
    {"L", QT_TRANSLATE_NOOP("CommandLine", "speak where the piece would land and the rows it would fill")},
};
constexpr const char* kKeysNote = QT_TRANSLATE_NOOP("CommandLine",
    "Shift, Ctrl and Alt make no difference. During the pause the arrows, Home and End do nothing; "
    "the other keys work.");
// The least width of the first column; longer key names widen it.
constexpr int kKeyColumn = 16;

// The command line is read before there is an application to install the
// translation in: the translation is asked directly.
QString Translated(const QTranslator* Translator, const char* Text) {
  // A null translator and a text without a translation both give an empty string here, so both
  // fall back to the English source.
  const QString Translation = Translator ? Translator->translate(kContext, Text) : QString();
  return Translation.isEmpty() ? QString::fromUtf8(Text) : Translation;
}

// Takes the two options from ParseCommandLine() so that names and descriptions are written once.
// Each must have its short name first and its long name second, since the synopsis picks them by
// index.
QString HelpText(const QTranslator* Translator, const QCommandLineOption& Help, const QCommandLineOption& Version) {
  const auto Tr = [Translator](const char* Text) { return Translated(Translator, Text); };
  int Column = kKeyColumn;
  // The 1 keeps a blank after the longest name. "Left, Right" has 11 characters and needs 12, so
  // English stays at 16; a translated name of 18 would widen the column to 19. The option synopses
  // are not measured: the longer, "-v, --version", has 13.
  for (const auto& Key : kKeys) Column = std::max(Column, static_cast<int>(Tr(Key.Key).size()) + 1);
  QString Text =
      Tr(kUsage).arg(kProgramName) + QStringLiteral("\n%1\n\n%2\n").arg(Tr(kDescription), Tr(kOptionsHeading));
  for (const QCommandLineOption* Option : {&Help, &Version}) {
    const QStringList Names = Option->names();
    const QString Synopsis = QStringLiteral("-%1, --%2").arg(Names.at(0), Names.at(1));
    // A negative field width pads on the right, which aligns the text to the left.
    Text += QStringLiteral("  %1%2\n").arg(Synopsis, -Column).arg(Option->description());
  }
  Text += QStringLiteral("\n%1\n").arg(Tr(kKeysHeading));
  for (const auto& Key : kKeys) Text += QStringLiteral("  %1%2\n").arg(Tr(Key.Key), -Column).arg(Tr(Key.Does));
  Text += QStringLiteral("\n%1\n").arg(Tr(kKeysNote));
  return Text;
}

// Qt's messages held back while the application starts.
struct THeldMessage {
  QtMsgType Type;
  // Owned copies: the context's pointers need not stay valid after the handler returns, and the
  // replay comes later.
  std::string File, Function, Category;
  int Line;
  QString Text;
};
std::vector<THeldMessage> HeldMessages;
// The handler that was in place before; set by WatchApplicationStart() and needed by
// ApplicationStarted().
QtMessageHandler UsualHandler = nullptr;

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
  if (Type == QtFatalMsg) {
    // The only fatal error while the application starts: no platform plugin
    // could open a display.
    std::fprintf(stderr, "%s\n", qUtf8Printable(NoDisplayMessage(QProcessEnvironment::systemEnvironment())));
    // std::_Exit() runs no exit handlers or destructors and need not flush streams, so the line is
    // flushed first. Returning instead would let Qt abort the program.
    std::fflush(stderr);
    std::_Exit(kExitNoDisplay);
  }
  // Qt may leave these pointers null, and a std::string must not be built from null.
  auto Copy = [](const char* Text) { return std::string(Text ? Text : ""); };
  HeldMessages.push_back({Type, Copy(Context.file), Copy(Context.function), Copy(Context.category), Context.line, Text});
}

}  // namespace

// QTranslator goes from the specific name to the general one: for de_DE it tries plumo_de_DE
// before plumo_de.
bool LoadTranslation(QTranslator& Translator, const QLocale& Locale) {
  return Translator.load(Locale, QString::fromLatin1(kProgramName), QStringLiteral("_"),
                         QString::fromLatin1(kTranslationsDirectory));
}

bool LoadQtTranslation(QTranslator& QtTranslator, const QTranslator& Translator) {
  // The language is empty while no translation is loaded, and then Qt's texts stay English too. A
  // game translation marked "de" leads to qtbase_de.
  return !Translator.language().isEmpty() &&
         QtTranslator.load(QStringLiteral("qtbase_") + Translator.language(),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// The order of the tests decides: errors win over --help, and --help wins over --version. So
// "--help extra" is a usage error, and without arguments Result keeps its defaults, which start
// the game.
TCommandLine ParseCommandLine(const QStringList& Arguments, const QTranslator* Translator) {
  const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")}, Translated(Translator, kHelpDoes));
  const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                   Translated(Translator, kVersionDoes));
  QCommandLineParser Parser;
  Parser.addOptions({Help, Version});
  TCommandLine Result;
  const QString Hint = QStringLiteral("Try '%1 --help' for the options and the keys.\n").arg(kProgramName);
  // parse() reports a failure by its result, where process() would print and exit by itself.
  if (!Parser.parse(Arguments)) {
    Result = {false, kExitUsage, {}, QStringLiteral("%1: %2\n").arg(kProgramName, Parser.errorText()) + Hint};
  } else if (!Parser.positionalArguments().isEmpty()) {
    // Both values go into one arg() call, so a "%1" typed by the user is shown as typed and not
    // replaced.
    Result = {false, kExitUsage, {},
              QStringLiteral("%1: unexpected argument '%2'\n").arg(kProgramName, Parser.positionalArguments().first()) +
                  Hint};
  } else if (Parser.isSet(Help)) {
    Result = {false, 0, HelpText(Translator, Help, Version), {}};
  } else if (Parser.isSet(Version)) {
    Result = {false, 0, QStringLiteral("%1 %2\n").arg(kProgramName, PLUMO_VERSION), {}};
  }
  return Result;
}

// When there is output, this closes standard output, so nothing can be printed there afterwards.
int PrintCommandLine(const TCommandLine& Command) {
  std::fputs(qUtf8Printable(Command.Error), stderr);
  if (Command.Output.isEmpty()) return Command.ExitCode;
  const QByteArray Output = Command.Output.toUtf8();
  bool Written = std::fwrite(Output.constData(), 1, Output.size(), stdout) == static_cast<std::size_t>(Output.size());
  // Saved at once, because fclose() may change errno. The error of a failed write is kept over a
  // later one from closing.
  int Error = errno;
  // Closing writes what the buffer holds; some file systems report write
  // errors only then.
  if (std::fclose(stdout) != 0) {
    if (Written) Error = errno;
    Written = false;
  }
  if (Written) return Command.ExitCode;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", kProgramName, std::strerror(Error));
  return kExitNoOutput;
}

QString NoDisplayMessage(const QProcessEnvironment& Environment) {
  QStringList Settings;
  for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const QString Value = Environment.value(QString::fromLatin1(Name));
    // Empty variables count as unset. The message lists the others, for example "DISPLAY=:0".
    if (!Value.isEmpty()) Settings << QStringLiteral("%1=%2").arg(QString::fromLatin1(Name), Value);
  }
  const bool NoDisplayNamed = Environment.value(QStringLiteral("DISPLAY")).isEmpty() &&
                              Environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
  // QT_QPA_PLATFORM alone names no display but is still worth showing, so it leads to the longer
  // message.
  if (NoDisplayNamed && Settings.isEmpty())
    return QStringLiteral("%1: cannot open a display: set DISPLAY or WAYLAND_DISPLAY").arg(kProgramName);
  return QStringLiteral("%1: cannot open a display (%2): start %1 in a desktop session, or set DISPLAY or "
                        "WAYLAND_DISPLAY to a display that runs")
      .arg(kProgramName, Settings.join(QStringLiteral(", ")));
}

// Must be paired with ApplicationStarted(): a second call before it would save HoldMessage itself
// as the usual handler.
void WatchApplicationStart() {
  HeldMessages.clear();
  UsualHandler = qInstallMessageHandler(HoldMessage);
}

void ApplicationStarted() {
  // Restored before the replay, so that a message arising meanwhile is not added to the vector
  // being walked.
  qInstallMessageHandler(UsualHandler);
  for (const THeldMessage& Message : HeldMessages) {
    const QMessageLogContext Context(Message.File.c_str(), Message.Line, Message.Function.c_str(),
                                     Message.Category.c_str());
    UsualHandler(Message.Type, Context, Message.Text);
  }
  HeldMessages.clear();
}

// Both systems' termination code calls this from the event loop, not from the signal or console
// handler, because it changes Paused, a plain bool that the loop in PauseGame() tests.
void EndProgram() {
  plumo::Application.Terminate();
  // The pause would otherwise keep the program until P or N.
  Paused = false;
  // Leaves the event loops of message boxes; the main loop then sees the end.
  QCoreApplication::exit(0);
}
