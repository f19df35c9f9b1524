#pragma once
/// \file
/// Piece kinds: the 5 x 5 shape matrix, the piece record and the routines on
/// shapes and definition lines ("Name;colour;size;shape bits").

#include <plumo/Colors.h>

#include <array>
#include <cstdint>
#include <string>

namespace plumo {

/// A piece's shape, 5 x 5 cells of 0 or 1, indexed [column - 1][row - 1].
using TShapeMatrix = std::array<std::array<std::uint8_t, 5>, 5>;

/// A piece kind, or the falling piece: one definition line read.
class TPiece {
public:
  std::string Name;       ///< The definition's first field.
  TColor Color = 0;       ///< The colour of its cells.
  std::int32_t Size = 0;  ///< The side of the used square, 1..5.
  TShapeMatrix Matrix{};  ///< The shape; only the used square counts.
};

/// Copies colour, size, name and all 25 cells.
void AssignPiece(TPiece& Dest, const TPiece& Source);
/// Sets all 25 cells to 0.
void ClearMatrix(TShapeMatrix& M);
/// Reads Size x Size characters row by row; only "1" fills a cell. A shorter
/// text counts as padded with "0"; characters beyond are ignored.
TShapeMatrix MatrixFromBits(const std::string& Bits, std::uint8_t Size);
/// True when no cell of the 25 is filled.
bool MatrixIsEmpty(const TShapeMatrix& M);
/// A quarter turn of the Size x Size square: Direction 1 clockwise as drawn,
/// 0 counter-clockwise; any other value leaves the shape as it is.
TShapeMatrix RotateMatrix(const TShapeMatrix& M, std::uint8_t Size, std::uint8_t Direction);
/// Field N (from 1) of Text split at Delimiter; empty when there is no such field.
std::string GetField(const std::string& Text, char Delimiter, std::uint16_t N);

/// The side of the square of a piece that is used, limited to the matrix: a
/// hand-made TPiece may hold any Size.
int UsedSize(std::int64_t Size);

}  // namespace plumo
