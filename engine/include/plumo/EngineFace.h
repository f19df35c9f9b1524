#pragma once
/// \file
/// What the engine and its faces share: the handlers of the board's three
/// events, the result of a step of gravity, and what a face provides to the
/// engine (TEngineFace), which TStackleEngine calls and each face implements.

#include <plumo/Canvas.h>
#include <plumo/BoardProperties.h>

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace plumo {

/// \name Handlers of the board's three events
/// Sender is always the board's face.
/** @{ */
/// Rows were removed by one landing; Lines is their number.
using TOnLineFull = std::function<void(QObject* Sender, std::int32_t Lines)>;
/// A running game ended.
using TOnGameEnd = std::function<void(QObject* Sender)>;
/// A piece of kind Piece, its index among the loaded kinds, was placed.
using TOnNewPiece = std::function<void(QObject* Sender, std::int32_t Piece)>;
/** @} */

/// What one step of gravity through moveDown() did. Both faces publish it as
/// their enum Step, with these values.
enum class TStep : int {
  Ended = -1,  ///< The landing ended the game, or no game runs.
  Landed = 0,  ///< The piece settled; the next one is in place.
  Fell = 1,    ///< The piece fell one row.
  Held = 2,    ///< Nothing happened: the game is paused, or a landing is still being reported.
};

/// What a face of the board provides: its canvas, its size and its signals.
/// The engine calls these; the widget and the Qt Quick item implement them.
class TEngineFace {
protected:
  /// Where the cells lie on the canvas: Pitch pixels from one cell's left
  /// edge to the next one's, the first Line of them the grid line. The well
  /// is Columns x Pitch + Line by Rows x Pitch + Line pixels.
  struct TCellLayout {
    std::int32_t Pitch = 16;  ///< Pixels from one cell to the next.
    std::int32_t Line = 1;    ///< Pixels of the line between cells.
  };

  TEngineFace() = default;
  virtual ~TEngineFace() = default;
  TEngineFace(const TEngineFace&) = delete;             ///< Not copied.
  TEngineFace& operator=(const TEngineFace&) = delete;  ///< Not copied.

  /// The canvas to draw on, sized to the control.
  virtual TCanvas& Surface() = 0;
  /// The size of the control, which the size writers set.
  virtual QSize ControlSize() const = 0;
  /// Sets the size of the control.
  virtual void SetControlSize(QSize Value) = 0;
  /// Columns x BlockSize + 1 by Rows x BlockSize + 1 changed.
  virtual void BoardSizeChanged() = 0;
  /// The face's `<property>Changed` signal; each of these is called after the
  /// matching handler.
  virtual void PropertyChanged(TBoardProperty Property) = 0;
  /// The face's lineFull signal.
  virtual void LineFullSignal(std::int32_t Lines) = 0;
  /// The face's gameEnded signal.
  virtual void GameEndedSignal() = 0;
  /// The face's newPiece signal.
  virtual void NewPieceSignal(std::int32_t Piece) = 0;
  /// The face's errorOccurred signal.
  virtual void ErrorSignal(const QString& Message) = 0;
  /// What a host should hear of a Qt-style write: refused or put off while a
  /// game runs, or limited. qWarning() in the category "plumo.board" by
  /// default.
  virtual void Warning(const QString& Message);
  /// stateDescription() has news for a screen reader: rows were removed, a
  /// piece entered, the game started, paused, went on or ended. Called after
  /// the signals of that moment. Nothing by default.
  virtual void StateDescriptionChanged() {}
};

}  // namespace plumo
