/*
 * Uses the host's global Application and Exception beside the library's headers; exit code 0 needs
 * 7 pieces and Random(3) == 2.
 */
#include "Classes.h"

#include <plumo/PlayWav.h>
#include <plumo/ZarvoStackle.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  Application Host;
  Exception Error;
  HostPlay();
  const int Pieces = HostPieceCount();
  std::printf("%s pieces=%d random=%d code=%d\n", Host.Title.c_str(), Pieces, Random(3), Error.Code);
  return Pieces == 7 && Random(3) == 2 ? 0 : 1;
}
