// Build tool: writes the pixels of a picture of the window's icon as they
// lie in memory in QImage::Format_ARGB32 on this machine, the format the
// window system takes, so that the game hands them over as they are.
//   plumo_icon_pixels INPUT.png OUTPUT

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: plumo_icon_pixels INPUT.png OUTPUT\n");
    return 2;
  }
  const QImage Picture = QImage(QString::fromLocal8Bit(argv[1]), "png").convertToFormat(QImage::Format_ARGB32);
  QFile Output(QString::fromLocal8Bit(argv[2]));
  const auto Size = static_cast<qint64>(Picture.sizeInBytes());
  if (Picture.isNull() || Picture.bytesPerLine() != Picture.width() * 4 || !Output.open(QIODevice::WriteOnly) ||
      Output.write(reinterpret_cast<const char*>(Picture.constBits()), Size) != Size || !Output.flush()) {
    std::fprintf(stderr, "plumo_icon_pixels: cannot turn %s into %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
