// SIGTERM and SIGINT end the game as E does: a pipe carries the signal into
// the event loop.

#include "Startup.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The writing end of the pipe that carries signals into the event loop.
int SignalPipe = -1;

extern "C" void OnTerminationSignal(int) {
  const char Byte = 0;
  [[maybe_unused]] const ssize_t Written = ::write(SignalPipe, &Byte, 1);
}

}  // namespace

void EndOnTerminationSignals() {
  int Pipe[2];
  if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    qWarning("plumo: SIGTERM and SIGINT will end the program at once");
    return;
  }
  SignalPipe = Pipe[1];
  auto* Notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(Notifier, &QSocketNotifier::activated, [ReadEnd = Pipe[0]] {
    char Byte;
    while (::read(ReadEnd, &Byte, 1) > 0) {
    }
    EndProgram();
  });
  struct sigaction Action {};
  Action.sa_handler = OnTerminationSignal;
  sigemptyset(&Action.sa_mask);
  // The first signal asks for a clean end; a second one takes the default
  // action, for a program that does not get there.
  Action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int Signal : {SIGTERM, SIGINT}) ::sigaction(Signal, &Action, nullptr);
}
