#pragma once
/// \file
/// What both faces of the board do with the engine's news: the signals of
/// each property change, named alike on the widget and on the Qt Quick item.

#include <plumo/StackleEngine.h>

namespace plumo {

/// Emits Board's `<property>Changed` signal of Property with the property's
/// value as the face reads it now.
template <class Face>
void EmitPropertyChanged(Face& Board, TBoardProperty Property) {
  switch (Property) {
    case TBoardProperty::Color: Q_EMIT Board.colorChanged(Board.color()); break;
    case TBoardProperty::GridColor: Q_EMIT Board.gridColorChanged(Board.gridColor()); break;
    case TBoardProperty::BlockSize: Q_EMIT Board.blockSizeChanged(Board.blockSize()); break;
    case TBoardProperty::Rows: Q_EMIT Board.rowsChanged(Board.rows()); break;
    case TBoardProperty::Columns: Q_EMIT Board.columnsChanged(Board.columns()); break;
    case TBoardProperty::DrawGrid: Q_EMIT Board.drawGridChanged(Board.drawGrid()); break;
    case TBoardProperty::Pieces: Q_EMIT Board.piecesChanged(Board.pieces()); break;
    case TBoardProperty::UseDefaultPieces: Q_EMIT Board.useDefaultPiecesChanged(Board.useDefaultPieces()); break;
    case TBoardProperty::Running: Q_EMIT Board.runningChanged(Board.isRunning()); break;
    case TBoardProperty::Seed: Q_EMIT Board.seedChanged(Board.seed()); break;
    case TBoardProperty::Paused: Q_EMIT Board.pausedChanged(Board.isPaused()); break;
    case TBoardProperty::NextPiece: Q_EMIT Board.nextPieceChanged(Board.nextPiece()); break;
    case TBoardProperty::Lines: Q_EMIT Board.linesChanged(Board.lines()); break;
  }
}

}  // namespace plumo
