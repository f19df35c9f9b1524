#pragma once
// Around the game: the command line, the display, and ending on a signal.
// Nothing here changes the game itself.

#include <QLocale>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTranslator>

// Exit statuses besides 0.
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitNoOutput = 1;
inline constexpr int kExitUsage = 2;

// Loads the game's translation for the first of the locale's languages that
// has one; the system locale follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
// English, the texts' own language, has an empty one, so that a later
// language in the list does not take its place. False when no language has
// one: the texts then stay English.
bool LoadTranslation(QTranslator& Translator, const QLocale& Locale = QLocale::system());

// Loads Qt's own texts (the message box's buttons) in the language of the
// game's loaded translation, where the system has them.
bool LoadQtTranslation(QTranslator& QtTranslator, const QTranslator& Translator);

// What the command line asks for.
struct TCommandLine {
  bool Play = true;   // start the game; otherwise print and exit
  int ExitCode = 0;
  QString Output;     // for standard output: the help or the version
  QString Error;      // for standard error
};

// Reads the program's arguments, the first being the program's name. Only
// --help and --version are known; anything else is an error. The help is in
// the translation's language, English without one; errors are English.
TCommandLine ParseCommandLine(const QStringList& Arguments, const QTranslator* Translator = nullptr);

// Prints what the command line asked for and returns the exit status. Output
// that could not be written whole, flushed and closed is an error, told in
// one line on standard error.
int PrintCommandLine(const TCommandLine& Command);

// The one line printed when no display can be opened.
QString NoDisplayMessage(const QProcessEnvironment& Environment);

// Between these two calls, which enclose the creation of the application,
// Qt's messages wait, and Qt's fatal error about the display (no platform
// could start) prints NoDisplayMessage() and ends the program with
// kExitNoDisplay instead of aborting. Once started, the messages that waited
// are printed.
void WatchApplicationStart();
void ApplicationStarted();

// SIGTERM and SIGINT (on Windows: Ctrl+C, Ctrl+Break, the console's close)
// end the program through EndProgram(); on Linux a second signal ends it at
// once. One file for each system.
void EndOnTerminationSignals();

// Ends the program as E does, without waiting for the player: it also leaves
// the pause and any message box.
void EndProgram();
