// The piece catalogue: shape routines and loading definitions from text.

#include "BoardProbe.h"
#include <plumo/Exception.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plumo;

using Cells = std::vector<std::string>;

namespace {

// Loads one definition line; returns the loaded piece.
TPiece LoadOne(const std::string& Line, TColor BoardColor = clBlack) {
  Probe Board;
  // Set before InitPieces because loading compares each piece's colour with the board's and
  // replaces a match. The default black keeps that replacement away from the red, lime and white
  // pieces of the other cases.
  Board.SetColor(BoardColor);
  Board.SetPieces({Line});
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
  // TPiece cannot do.
  EXPECT_TRUE(Board.InitPieces());
  EXPECT_EQ(Board.PieceCount(), 1);
  // Returned by value, so the piece outlives the local board it was loaded into.
  return Board.Loaded(0);
}

// Gives the exception's text, or a fixed text when loading succeeds, so that an unexpected success
// shows up as a readable mismatch.
std::string LoadError(const TStringList& Lines) {
  Probe Board;
  Board.SetPieces(Lines);
  try {
    Board.InitPieces();
  } catch (const Exception& E) {
    return E.what();
  }
  return "(no error)";
}

}  // namespace

// Fields count from 1. Field 0 and fields past the last give an empty string, just as an empty
// field does, so a caller cannot tell a missing field from an empty one. Spaces are kept.
TEST(GetField, SplitsAtEveryDelimiter) {
  EXPECT_EQ(GetField("a;b;c", ';', 1), "a");
  EXPECT_EQ(GetField("a;b;c", ';', 3), "c");
  EXPECT_EQ(GetField("a;b;c", ';', 4), "");
  EXPECT_EQ(GetField("a;b;c", ';', 0), "");
  EXPECT_EQ(GetField("a;;c", ';', 2), "");
  EXPECT_EQ(GetField(" a ; b", ';', 2), " b");
  EXPECT_EQ(GetField("a;", ';', 2), "");
  EXPECT_EQ(GetField("", ';', 1), "");
  EXPECT_EQ(GetField("a;b;c", ';', 65535), "");
}

// Field 4 alone is longer than 65535 characters, so a 16-bit position or length would wrap. Field
// 5 shows that the scan also goes on correctly behind it.
TEST(GetField, ReadsLinesBeyondSixteenBits) {
  const std::string Long(100000, 'x');
  const std::string Line = "Name;clRed;3;" + Long + ";tail";
  EXPECT_EQ(GetField(Line, ';', 4), Long);
  EXPECT_EQ(GetField(Line, ';', 5), "tail");
}

// FilledCells names cells "column,row", both from 1, column by column. With size 3, the character
// at index 3 is column 1 of row 2, hence "1,2".
TEST(Shapes, MatrixFromBitsReadsRowsLeftToRight) {
  // "T": row 1 has the middle cell, row 2 is full.
  EXPECT_EQ(FilledCells(MatrixFromBits("010111000", 3)), (Cells{"1,2", "2,1", "2,2", "3,2"}));
  // Short strings are padded with "0"; characters past Size x Size are ignored.
  EXPECT_EQ(FilledCells(MatrixFromBits("1", 3)), (Cells{"1,1"}));
  EXPECT_EQ(FilledCells(MatrixFromBits("01", 1)), Cells{});
  // Only "1" fills a cell.
  EXPECT_EQ(FilledCells(MatrixFromBits("2x1 ", 2)), (Cells{"1,2"}));
  // Sizes beyond the matrix never reach outside it.
  EXPECT_EQ(FilledCells(MatrixFromBits(std::string(100, '1'), 200)).size(), 25u);
}

TEST(Shapes, ClearAndEmpty) {
  TShapeMatrix M = MatrixFromBits("1111", 2);
  EXPECT_FALSE(MatrixIsEmpty(M));
  ClearMatrix(M);
  EXPECT_TRUE(MatrixIsEmpty(M));
}

TEST(Shapes, RotatesThreeByThreeBothWays) {
  const TShapeMatrix L = MatrixFromBits("010010011", 3);  // (2,1) (2,2) (2,3) (3,3)
  // Direction 1 is clockwise: the cell (c, r) goes to (Size + 1 - r, c), so (3,3) lands on (1,3).
  // Direction 0 is the way back: (c, r) goes to (r, Size + 1 - c), so (3,3) lands on (3,1).
  const TShapeMatrix Clockwise = RotateMatrix(L, 3, 1);
  EXPECT_EQ(FilledCells(Clockwise), (Cells{"1,2", "1,3", "2,2", "3,2"}));
  EXPECT_EQ(FilledCells(RotateMatrix(L, 3, 0)), (Cells{"1,2", "2,2", "3,1", "3,2"}));
  EXPECT_EQ(RotateMatrix(Clockwise, 3, 0), L);
  EXPECT_EQ(FilledCells(L), (Cells{"2,1", "2,2", "2,3", "3,3"}));  // the argument is unchanged

  const TShapeMatrix T = MatrixFromBits("010111000", 3);
  TShapeMatrix Turned = T;
  for (int I = 0; I < 4; ++I) Turned = RotateMatrix(Turned, 3, 1);
  EXPECT_EQ(Turned, T);
}

// An even size has no middle column, so the two directions differ for the stick: column 2 becomes
// row 2 clockwise but row 3 counterclockwise.
TEST(Shapes, RotatesFourByFourBothWays) {
  const TShapeMatrix Stick = MatrixFromBits("0100010001000100", 4);  // column 2
  EXPECT_EQ(FilledCells(RotateMatrix(Stick, 4, 1)), (Cells{"1,2", "2,2", "3,2", "4,2"}));
  EXPECT_EQ(FilledCells(RotateMatrix(Stick, 4, 0)), (Cells{"1,3", "2,3", "3,3", "4,3"}));
  const TShapeMatrix Corner = MatrixFromBits("1000000000000000", 4);  // (1,1)
  EXPECT_EQ(FilledCells(RotateMatrix(Corner, 4, 1)), (Cells{"4,1"}));
  EXPECT_EQ(FilledCells(RotateMatrix(Corner, 4, 0)), (Cells{"1,4"}));
}

TEST(Pieces, BuiltInKindsLoad) {
  Probe Board;
  Board.UseDefaultPieces = true;
  Board.SetPieces({"Only;clRed;1;1"});  // ignored while the built-in kinds are chosen
  ASSERT_TRUE(Board.InitPieces());
  ASSERT_EQ(Board.PieceCount(), 7);
  const TPiece& Stick = Board.Loaded(0);
  EXPECT_EQ(Stick.Name, "Stick");
  EXPECT_EQ(Stick.Color, clWhite);
  EXPECT_EQ(Stick.Size, 4);
  EXPECT_EQ(FilledCells(Stick.Matrix), (Cells{"2,1", "2,2", "2,3", "2,4"}));
  EXPECT_EQ(Board.Loaded(1).Name, "Block");
  EXPECT_EQ(FilledCells(Board.Loaded(1).Matrix), (Cells{"1,1", "1,2", "2,1", "2,2"}));
  EXPECT_EQ(Board.Loaded(6).Name, "Inverse L");
  EXPECT_EQ(Board.Loaded(6).Color, clYellow);
  // Choosing the built-in kinds leaves the host's own list as it was written.
  EXPECT_EQ(Board.GetPieces(), TStringList{"Only;clRed;1;1"});
}

// Construction only fills in the definition text. Nothing is loaded until InitPieces runs, so the
// count is 0 although seven lines are there.
TEST(Pieces, ConstructedWithTheSevenBuiltInLines) {
  Probe Board;
  ASSERT_EQ(Board.GetPieces().size(), 7u);
  EXPECT_EQ(Board.GetPieces()[0], "Stick;clWhite;4;0100010001000100");
  EXPECT_EQ(Board.GetPieces()[6], "Inverse L;clYellow;3;010010110");
  EXPECT_EQ(Board.PieceCount(), 0);
  EXPECT_FALSE(Board.FCurrent);
  EXPECT_EQ(Board.FNextIndex, -1);
}

TEST(Pieces, FieldsFallBackToDefaults) {
  struct Case {
    const char* Line;
    TColor Color;
    std::int32_t Size;
    Cells Filled;
  };
  // Sizes are limited to 1..5, and text that is no number, even "3 " with its trailing space,
  // gives 4. $FFFFFFFF counts as negative and so ends at 1. Colour names ignore case but allow no
  // leading space, while numbers allow a leading space but no trailing one. An unreadable colour
  // gives white. The bits of $80000000 are accepted in hexadecimal as a system colour, but the
  // same value written as a negative decimal is not.
  const Case Cases[] = {
      {"X;nonsense;0;1", clWhite, 1, {"1,1"}},
      {"X;clRed;9;1", clRed, 5, {"1,1"}},
      {"X;clRed;abc;1", clRed, 4, {"1,1"}},
      {"X;clRed;3 ;111", clRed, 4, {"1,1", "2,1", "3,1"}},
      {"X;clRed;$FFFFFFFF;1", clRed, 1, {"1,1"}},
      {"X;CLRED;2;11", clRed, 2, {"1,1", "2,1"}},
      {"X;255;2;11", clRed, 2, {"1,1", "2,1"}},
      {"X;$FF;2;11", clRed, 2, {"1,1", "2,1"}},
      {"X; 255;2;11", clRed, 2, {"1,1", "2,1"}},
      {"X;255 ;2;11", clWhite, 2, {"1,1", "2,1"}},
      {"X; clRed;2;11", clWhite, 2, {"1,1", "2,1"}},
      {"X;0xFF;2;11", clWhite, 2, {"1,1", "2,1"}},
      {"X;-$FF;2;11", clWhite, 2, {"1,1", "2,1"}},
      {"X;-2147483648;2;11", clWhite, 2, {"1,1", "2,1"}},
      {"X;$80000000;2;11", clScrollBar, 2, {"1,1", "2,1"}},
      {"X;clRed;2;11;extra;more", clRed, 2, {"1,1", "2,1"}},
      {"Forward Slash;$008000FF;3;001010100", 0x008000FF, 3, {"1,3", "2,2", "3,1"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Line);
    const TPiece Piece = LoadOne(C.Line);
    EXPECT_EQ(Piece.Color, C.Color);
    EXPECT_EQ(Piece.Size, C.Size);
    EXPECT_EQ(FilledCells(Piece.Matrix), C.Filled);
  }
  EXPECT_EQ(LoadOne("Block;clRed;2;1111").Name, "Block");
}

TEST(Pieces, ColourOfTheBoardIsReplaced) {
  // No particular replacement is expected, only one in range that differs from the board, so the
  // load is repeated to catch a replacement that varies.
  for (int I = 0; I < 20; ++I) {
    const TPiece Piece = LoadOne("X;clRed;2;11", clRed);
    EXPECT_NE(Piece.Color, clRed);
    EXPECT_GE(Piece.Color, 0);
    EXPECT_LE(Piece.Color, 0xFFFFFE);
  }
  // The fallback white is replaced too when the board is white.
  EXPECT_NE(LoadOne("X;nonsense;2;11", clWhite).Color, clWhite);
}

TEST(Pieces, EmptyShapesAreReportedWithTheirLineNumber) {
  EXPECT_EQ(LoadError({"X;clRed;3;"}), "Piece 0 defines an empty matrix: \"\".");
  EXPECT_EQ(LoadError({"X;clRed;3;000000000"}), "Piece 0 defines an empty matrix: \"000000000\".");
  // Size 1 reads only the first character, "0", yet the message quotes the whole field.
  EXPECT_EQ(LoadError({"X;clRed;1;01"}), "Piece 0 defines an empty matrix: \"01\".");
  // A line of spaces is not an empty line: it is read as a definition, and its missing shape field
  // is reported.
  EXPECT_EQ(LoadError({"   "}), "Piece 0 defines an empty matrix: \"\".");
  // Skipped empty lines still count.
  EXPECT_EQ(LoadError({"A;clRed;1;1", "", "X;clRed;2;0"}), "Piece 2 defines an empty matrix: \"0\".");
  EXPECT_EQ(LoadError({}), "No pieces to initialize.");
}

TEST(Pieces, BadLineKeepsThoseBeforeAndReadsNoFurther) {
  Probe Board;
  Board.SetPieces({"A;clRed;1;1", "", "B;clRed;1;0", "C;clRed;1;1"});
  // The error comes from B, at index 2, so C is never loaded while A stays in the list.
  EXPECT_THROW(Board.InitPieces(), Exception);
  ASSERT_EQ(Board.PieceCount(), 1);
  EXPECT_EQ(Board.Loaded(0).Name, "A");
}

TEST(Pieces, EmptyLinesAreSkipped) {
  Probe Board;
  Board.SetPieces({"A;clRed;1;1", "", "C;clLime;1;1"});
  ASSERT_TRUE(Board.InitPieces());
  ASSERT_EQ(Board.PieceCount(), 2);
  EXPECT_EQ(Board.Loaded(1).Name, "C");
}

// A list with nothing to load fails alike, with or without empty lines: a
// game on it would run without a piece ever falling.
TEST(Pieces, NothingToLoadFails) {
  for (const TStringList& Lines : {TStringList{}, TStringList{""}, TStringList{"", ""}}) {
    SCOPED_TRACE(Lines.size());
    Probe Board;
    // Loading the seven built-in kinds first proves that the failing load empties the list, not
    // that it was empty all along.
    Board.UseDefaultPieces = true;
    ASSERT_TRUE(Board.InitPieces());
    Board.UseDefaultPieces = false;
    Board.SetPieces(Lines);
    try {
      Board.InitPieces();
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_STREQ(E.what(), "No pieces to initialize.");
    }
    EXPECT_EQ(Board.PieceCount(), 0);
    // The list exists but is empty, unlike after FreePieces, which leaves no list.
    EXPECT_TRUE(Board.FPieceList.has_value());
  }
}

TEST(Pieces, SelectPieceCopiesAndIgnoresBadIndexes) {
  Probe Board;
  Board.SelectPiece(0);  // nothing loaded yet
  EXPECT_FALSE(Board.FCurrent);
  ASSERT_TRUE(Board.InitPieces());
  Board.SelectPiece(5);
  ASSERT_TRUE(Board.FCurrent);
  EXPECT_EQ(Board.FCurrent->Name, "L");
  EXPECT_EQ(Board.FCurrentIndex, 5);
  // The falling piece is a copy, so turning its matrix cannot change the loaded kind.
  EXPECT_NE(Board.FCurrent.get(), &Board.Loaded(5));
  // Valid indexes are 0..6 here. A bad one keeps both the current piece and its index.
  for (std::int32_t Bad : {-1, 7, 1000}) {
    Board.SelectPiece(Bad);
    EXPECT_EQ(Board.FCurrent->Name, "L");
    EXPECT_EQ(Board.FCurrentIndex, 5);
  }
}

TEST(Pieces, FreePiecesLeavesNoList) {
  Probe Board;
  // Freeing before any load is allowed, and PieceCount reads 0 without a list.
  Board.FreePieces();
  EXPECT_EQ(Board.PieceCount(), 0);
  Board.SetPieces({"A;clRed;1;1"});
  ASSERT_TRUE(Board.InitPieces());
  Board.FreePieces();
  EXPECT_FALSE(Board.FPieceList.has_value());
  ASSERT_TRUE(Board.InitPieces());
  Board.FreePieces();
  EXPECT_EQ(Board.PieceCount(), 0);
}

TEST(Pieces, LongAndOddLinesLoadOrFailCleanly) {
  Probe Board;
  const std::string Long(100000, '1');
  // The explicit length keeps the leading null character, at which a plain C string would end. The
  // 9 includes the literal's own terminator.
  Board.SetPieces({"Long;clRed;5;" + Long, std::string(70000, ';'), std::string("\0\xff;\x01;5;1", 9)});
  EXPECT_THROW(Board.InitPieces(), Exception);  // the line of delimiters has an empty shape
  ASSERT_EQ(Board.PieceCount(), 1);
  // Only the first 5 x 5 of the 100000 characters are used.
  EXPECT_EQ(FilledCells(Board.Loaded(0).Matrix).size(), 25u);
}
