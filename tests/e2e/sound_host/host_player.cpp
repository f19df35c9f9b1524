// Plays the row sound twice and beeps, then ends; what the sound call has to
// say is on standard error.

#include <plumo/PlayWav.h>
#include <plumo/Sound.h>

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
  constexpr int kPlayMilliseconds = 300;
  QCoreApplication App(argc, argv);
  plumo::TPlayWav Wave;
  Wave.Play("Line Done.wav");
  plumo::Beep();
  Wave.Play("Line Done.wav");
  QTimer::singleShot(kPlayMilliseconds, &App, &QCoreApplication::quit);
  return QCoreApplication::exec();
}
