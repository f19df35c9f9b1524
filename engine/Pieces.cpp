/*
 * Turns definition lines into TPiece values and does the matrix work on them. A line holds name,
 * colour, size and bits; ReadDefinition cuts them out with GetField and puts defaults or limits in
 * place of what it cannot use. DefinitionDoubts examines the colour and size again and words each
 * such replacement, so the two must change together. Matrices are indexed column first, M[C][R],
 * from the top left.
 */
#include <plumo/Pieces.h>

#include "PieceCells.h"

#include <plumo/Text.h>

#include <algorithm>

namespace plumo {

namespace {

constexpr std::int32_t kDefaultSize = 4;
constexpr TColor kDefaultPieceColor = clWhite;  // named in DefinitionDoubts

}  // namespace

// Keeps loops over a matrix inside its bounds: 9 gives 5 and -1 gives 0.
int UsedSize(std::int64_t Size) { return static_cast<int>(std::clamp<std::int64_t>(Size, 0, kMatrixSide)); }

void AssignPiece(TPiece& Dest, const TPiece& Source) {
  Dest.Color = Source.Color;
  Dest.Size = Source.Size;
  Dest.Name = Source.Name;
  Dest.Matrix = Source.Matrix;
}

void ClearMatrix(TShapeMatrix& M) {
  for (auto& Column : M) Column.fill(0);
}

// Bits run row by row: with size 3, "010010011" fills column 1 in rows 0 to 2 and column 2 in row
// 2. Missing bits leave cells empty, and surplus ones are ignored.
TShapeMatrix MatrixFromBits(const std::string& Bits, std::uint8_t Size) {
  TShapeMatrix M{};
  const int Side = UsedSize(Size);
  for (int R = 0; R < Side; ++R)
    for (int C = 0; C < Side; ++C) {
      const std::size_t Index = static_cast<std::size_t>(R * Side + C);
      if (Index < Bits.size() && Bits[Index] == '1') M[C][R] = 1;
    }
  return M;
}

bool MatrixIsEmpty(const TShapeMatrix& M) {
  return std::all_of(M.begin(), M.end(), [](const auto& Column) {
    return std::all_of(Column.begin(), Column.end(), [](std::uint8_t Cell) { return Cell == 0; });
  });
}

// Direction 1 turns clockwise, 0 counterclockwise, and a higher value returns the matrix
// unchanged. With side 3, the top left cell (0, 0) goes to column 2, row 0 for 1, and to column 0,
// row 2 for 0.
TShapeMatrix RotateMatrix(const TShapeMatrix& M, std::uint8_t Size, std::uint8_t Direction) {
  if (Direction > 1) return M;
  TShapeMatrix Result{};
  const int Side = UsedSize(Size);
  for (int C = 0; C < Side; ++C)
    for (int R = 0; R < Side; ++R) {
      if (Direction == 1)
        Result[Side - 1 - R][C] = M[C][R];
      else
        Result[R][Side - 1 - C] = M[C][R];
    }
  return Result;
}

// Fields count from 1; field 0 or one past the last is empty. For N = 3 the loop skips two
// delimiters, so "L;clBlue;3;010" gives "3".
std::string GetField(const std::string& Text, char Delimiter, std::uint16_t N) {
  if (N == 0) return {};
  std::size_t Start = 0;
  for (std::uint16_t Field = 1; Field < N; ++Field) {
    const std::size_t Next = Text.find(Delimiter, Start);
    if (Next == std::string::npos) return {};
    Start = Next + 1;
  }
  const std::size_t End = Text.find(Delimiter, Start);
  return Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
}

std::vector<std::string> DefinitionDoubts(const std::string& Definition) {
  std::vector<std::string> Doubts;
  const std::string Color = GetField(Definition, kFieldDelimiter, 2);
  TColor Named = 0;
  std::int32_t Number = 0;
  if (!IdentToColor(Color, Named) && !TryStrToInt(Color, Number))
    Doubts.push_back("colour \"" + Color + "\" is neither in the colour table nor a number; clWhite is used");
  const std::string Size = GetField(Definition, kFieldDelimiter, 3);
  // The range is tested only once the size has parsed. A size of 7 is reported with 5 as the value
  // used, the same limit that ReadDefinition applies.
  if (!TryStrToInt(Size, Number))
    Doubts.push_back("size \"" + Size + "\" is no number; " + std::to_string(kDefaultSize) + " is used");
  else if (Number != std::clamp(Number, 1, kMatrixSide))
    Doubts.push_back("size " + std::to_string(Number) + " lies outside 1 to " + std::to_string(kMatrixSide) + "; " +
                     std::to_string(std::clamp(Number, 1, kMatrixSide)) + " is used");
  return Doubts;
}

TPiece ReadDefinition(const std::string& Definition) {
  TPiece Piece;
  Piece.Name = GetField(Definition, kFieldDelimiter, 1);
  Piece.Color = StringToColorDef(GetField(Definition, kFieldDelimiter, 2), kDefaultPieceColor);
  std::int32_t Size = kDefaultSize;
  // Set again on failure, so that the default holds whatever the failed call left in Size.
  if (!TryStrToInt(GetField(Definition, kFieldDelimiter, 3), Size)) Size = kDefaultSize;
  Piece.Size = std::clamp(Size, 1, kMatrixSide);
  // The limited size sets the row length: a line of size 7 has its bits cut into rows of 5. An
  // empty matrix is not refused here, so callers test with MatrixIsEmpty.
  Piece.Matrix = MatrixFromBits(GetField(Definition, kFieldDelimiter, 4), static_cast<std::uint8_t>(Piece.Size));
  return Piece;
}

}  // namespace plumo
