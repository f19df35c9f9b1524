// Ctrl+C, Ctrl+Break and the closing of a console the game was started from
// end it as E does. The system calls the handler on a thread of its own, so
// the end is handed to the event loop. Closing the window and the end of the
// session come through Qt as a close of the window.

#include "Startup.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

BOOL WINAPI OnConsoleControl(DWORD) {
  if (QCoreApplication* App = QCoreApplication::instance())
    QMetaObject::invokeMethod(App, [] { EndProgram(); }, Qt::QueuedConnection);
  return TRUE;
}

}  // namespace

void EndOnTerminationSignals() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
