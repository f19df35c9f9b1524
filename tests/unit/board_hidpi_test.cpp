// At a device pixel ratio of 2 the board is drawn at device resolution:
// every logical pixel is a sharp 2 x 2 block, with no blending at the edges.

#include "BoardProbe.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace plumo;

TEST(HighDpi, CellsAndLinesAreCrisp) {
  Probe Board;
  ASSERT_TRUE(SetUpSmallGridBoard(Board));
  const QPixmap Shot = Board.grab();
  ASSERT_DOUBLE_EQ(Shot.devicePixelRatio(), 2.0);
  const QImage Image = Shot.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Image.size(), QSize(2 * 49, 2 * 33));

  const QRgb Red = qRgb(255, 0, 0), Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255);
  // Row 10 on the device crosses cell 1, the line at x = 16, and cell 2.
  for (int X = 0; X < 2 * 49; ++X) {
    const int Logical = X / 2;
    const bool InCell = Logical % 16 != 0 && Logical < 32;
    EXPECT_EQ(Image.pixel(X, 10), InCell ? Red : Black) << "device x " << X;
  }
  // The grid dot at (16, 16) covers exactly device pixels 32..33 both ways.
  for (int Y = 30; Y < 36; ++Y)
    for (int X = 30; X < 36; ++X) {
      const bool Dot = X >= 32 && X <= 33 && Y >= 32 && Y <= 33;
      if (Dot) {
        EXPECT_EQ(Image.pixel(X, Y), White) << X << "," << Y;
      } else {
        EXPECT_NE(Image.pixel(X, Y), White) << X << "," << Y;
      }
    }
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
