#pragma once
// What the engine's files share of the pieces: the filled cells of a shape
// and a definition line read as it stands.

#include <plumo/Pieces.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plumo {

constexpr char kFieldDelimiter = ';';
constexpr int kMatrixSide = 5;

// Calls Visit(C, R) for each filled cell of a piece's used square, in
// reading order (row by row from the top, left to right), until it returns
// false; false when it did.
template <class F>
bool EveryFilledCell(const TShapeMatrix& Matrix, std::int32_t Size, F&& Visit) {
  const int Side = UsedSize(Size);
  for (int R = 0; R < Side; ++R)
    for (int C = 0; C < Side; ++C)
      if (Matrix[C][R] != 0 && !Visit(C, R)) return false;
  return true;
}

// One definition line read as it stands: its colour as named, its size
// limited to the matrix.
TPiece ReadDefinition(const std::string& Definition);

// What ReadDefinition reads otherwise than the line says: a colour that is
// neither a name of the colour table nor a number, a size that is no number
// or lies outside 1..5; each a sentence naming the value and what is used.
std::vector<std::string> DefinitionDoubts(const std::string& Definition);

}  // namespace plumo
