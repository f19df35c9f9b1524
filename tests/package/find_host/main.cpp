// Builds a board and a sound player from the installed package; the exit
// code tells whether the board loaded its built-in pieces and whether the
// package's functions put the sound files and the audio module beside it.
#include <plumo/PlayWav.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  plumo::TZarvoStackle Board;
  plumo::TPlayWav Wave;
  Board.UseDefaultPieces = true;
  bool Ok = Board.InitPieces() && Board.PieceCount() == 7;
  std::printf("pieces=%d\n", Board.PieceCount());

  const QDir Here(QCoreApplication::applicationDirPath());
  QStringList Beside = {QStringLiteral("Line Done.wav"), QStringLiteral("Game Over.wav")};
#ifdef AUDIO_MODULE
  Beside << QStringLiteral(AUDIO_MODULE);
#endif
  for (const QString& Name : Beside) {
    const bool There = Here.exists(Name);
    std::printf("%s: %s\n", qPrintable(Name), There ? "beside the program" : "missing");
    Ok = Ok && There;
  }
  return Ok ? 0 : 1;
}
