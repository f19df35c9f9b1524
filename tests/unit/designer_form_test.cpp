// A Designer form with the board, compiled by uic: its setters are the
// board's Qt-style accessors.

#include "ui_BoardForm.h"

#include <plumo/ZarvoStackle.h>

#include <gtest/gtest.h>

using namespace plumo;

TEST(DesignerForm, UicSetsTheBoardsProperties) {
  QWidget Window;
  Ui::BoardForm Form;
  Form.setupUi(&Window);
  TZarvoStackle& Board = *Form.board;
  EXPECT_EQ(Board.Color(), TColor(0x800000));  // $00BBGGRR
  EXPECT_EQ(Board.GridColor(), TColor(0x00FFFF));
  EXPECT_EQ(Board.BlockSize(), 10);
  EXPECT_EQ(Board.Rows(), 12);
  EXPECT_EQ(Board.Columns(), 7);
  EXPECT_TRUE(Board.DrawGrid());
  EXPECT_EQ(Board.GetPieces(), TStringList({"Bar;clRed;3;111", "Dot;$0000FF00;1;1"}));
  ASSERT_TRUE(Board.InitPieces());
  EXPECT_EQ(Board.PieceCount(), 2);

  Window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Board.Width(), 7 * 10 + 1);
  EXPECT_EQ(Board.Height(), 12 * 10 + 1);
}
