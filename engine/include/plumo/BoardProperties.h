#pragma once
/// \file
/// The board's properties, as both faces publish them.

namespace plumo {

/// The properties that a face announces with a `<property>Changed` signal.
enum class TBoardProperty {
  Color,             ///< color, colorChanged
  GridColor,         ///< gridColor, gridColorChanged
  BlockSize,         ///< blockSize, blockSizeChanged
  Rows,              ///< rows, rowsChanged
  Columns,           ///< columns, columnsChanged
  DrawGrid,          ///< drawGrid, drawGridChanged
  Pieces,            ///< pieces, piecesChanged
  UseDefaultPieces,  ///< useDefaultPieces, useDefaultPiecesChanged
  Running,           ///< running, runningChanged
  Seed,              ///< seed, seedChanged
  Paused,            ///< paused, pausedChanged
  NextPiece,         ///< nextPiece, nextPieceChanged
  Lines,             ///< lines, linesChanged
};

/// The property's name as a face publishes it, such as "blockSize".
const char* PropertyName(TBoardProperty Property);

}  // namespace plumo
