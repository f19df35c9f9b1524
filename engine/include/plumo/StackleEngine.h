#pragma once
/// \file
/// The board's engine: a well of settled cells, one falling piece, the turn
/// cycle that a host drives with MoveDown and the player's moves, and the
/// drawing of it all onto a canvas. Qt Core and Qt Gui only. A face shows the
/// canvas and turns the engine's news into signals: the widget TZarvoStackle
/// and the Qt Quick item Board.

#include <plumo/BoardProperties.h>
#include <plumo/Canvas.h>
#include <plumo/Classes.h>
#include <plumo/Colors.h>
#include <plumo/EngineFace.h>
#include <plumo/Pieces.h>
#include <plumo/Random.h>

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace plumo {

class TBoardNotice;

/// Settled cells of a kind that is no longer loaded are drawn in this colour.
constexpr TColor kUnknownKindColor = clGray;

/// The engine has two surfaces over one state. The first (InitPieces ...
/// OnNewPiece) reports failures by throwing Exception, whose what() is the
/// message for the user. The Qt-style one (color() ... drop()) never throws: it
/// reports a failure through the face's errorOccurred and leaves the board as
/// the failed call left it.
///
/// Nothing here is ignored while a game runs unless it says so. While a game
/// runs, every move, turn and fall is tested first; without a running game
/// they are all refused, yet MoveDown still settles pieces (see MoveDown).
///
/// Whatever calls outside code (a handler, a signal) checks afterwards that
/// the board still exists, and stops at once if it was destroyed meanwhile.
///
/// A landing reports in this order: the end of the game (OnGameEnd,
/// gameEnded, runningChanged), full rows (linesChanged, OnLineFull, lineFull)
/// and the next piece (nextPieceChanged, OnNewPiece, newPiece). While it
/// reports, the Qt-style moves change nothing (moveDown() answers Held), so a
/// receiver's gravity never settles the landed piece twice. A new game
/// started from a receiver of one of its Qt signals ends the landing there;
/// one started from a handler (OnGameEnd calling NewGame) does not.
class TStackleEngine : public TEngineFace {
public:
  /// Not running, an empty board of 9 x 20 cells of 16 pixels, the seven
  /// built-in definitions in Pieces, nothing loaded, no current piece. Draws
  /// nothing. The face gives its control the size boardSize(). Sender is the
  /// face, handed to the handlers.
  explicit TStackleEngine(QObject* Sender);
  /// Releases the loaded kinds.
  virtual ~TStackleEngine();
  TStackleEngine(const TStackleEngine&) = delete;             ///< Not copied: one board, one face.
  TStackleEngine& operator=(const TStackleEngine&) = delete;  ///< Not copied: one board, one face.

  /// \name Pieces
  /** @{ */
  /// Loads the kinds from Pieces (from the built-in list when UseDefaultPieces
  /// is set), replacing those loaded; empty lines are skipped. A kind whose
  /// colour equals Color gets a random colour instead. Returns false only when
  /// the old kinds could not be released or a new list made. Throws
  /// "No pieces to initialize." for a list without a non-empty line, and
  /// `Piece <i> defines an empty matrix: "<bits>".` for line i whose shape has
  /// no filled cell; the kinds of the lines before it stay loaded. Also allowed
  /// while a game runs: it neither stops the game nor repaints.
  bool InitPieces();
  /// The number of loaded kinds; 0 before the first InitPieces.
  std::int32_t PieceCount() const;
  /// Makes the current piece a copy of kind Index. Any other index than
  /// 0..PieceCount() - 1 is ignored.
  void SelectPiece(std::int32_t Index);
  /** @} */

  /// \name Turn cycle
  /** @{ */
  /// Seeds the generator (see SetFixedSeed), stops any game, clears and
  /// repaints the board, loads the kinds (InitPieces) and places the first
  /// piece, which shows with the next repaint, move or MoveDown. Throws what
  /// InitPieces throws, and "Piece initialization failure; could not start a
  /// new game." when it returns false; the board is then empty and no game
  /// runs. Also allowed while a game runs: it starts over.
  void NewGame();
  /// Ends the game without OnGameEnd; nothing else. MoveDown still settles the
  /// current piece where it stands and places the next one at the top.
  void StopGame();
  /// Empties all 30 x 50 cells, also those outside the area in play. Draws
  /// nothing.
  void ClearBoard();
  /// True when the current piece fits shifted by DX columns and DY rows; false
  /// without a running game or a current piece. Cells above the top never block.
  bool CanMove(std::int32_t DX, std::int32_t DY);
  /// One gravity step. Returns 1 when the piece fell one row. Otherwise it
  /// lands: it is written into the board, full rows go (OnLineFull), the next
  /// piece is placed (OnNewPiece) and the board is repainted; the result is 0,
  /// or -1 when the top row of the piece's square lies above the board or the
  /// piece stands on settled cells (where it was placed), which ends a running
  /// game (OnGameEnd first). Without a running game every step lands, without
  /// OnGameEnd. With no kinds loaded it does nothing and returns 0. What
  /// OnGameEnd or OnNewPiece throws leaves the step at that point (a failing
  /// OnGameEnd leaves the game running and the piece unsettled); what
  /// OnLineFull throws is reported through errorOccurred and the step goes on.
  std::int32_t MoveDown();
  /// Writes the current piece into the board (cells outside the area in play
  /// are dropped), removes full rows and repaints. Returns false without a
  /// current piece, or when a step failed: the error is reported through
  /// errorOccurred and goes no further.
  bool LockPiece();
  /// Removes every full row, moving the rows above down, and reports them all
  /// at once (OnLineFull, then lineFull). Draws nothing. Throws what the
  /// handler throws.
  void CheckLines();
  /// Takes the kind drawn ahead when it is loaded (a random one otherwise),
  /// draws the next kind ahead, places the piece at the top, which may overlap
  /// settled cells, and announces it (OnNewPiece, then newPiece). Returns the
  /// current kind's index. Draws nothing. With no kinds loaded it does nothing.
  /// Throws what the handler throws.
  std::int32_t NextPiece();
  /** @} */

  /// \name Moves
  /// Each tests first and draws only the piece's cells, and with ghostPiece
  /// on those of its landing place too.
  /** @{ */
  /// True when the piece moved one column to the left; false, and nothing
  /// changes, when blocked or when no game runs.
  bool MoveLeft();
  /// True when the piece moved one column to the right; false, and nothing
  /// changes, when blocked or when no game runs.
  bool MoveRight();
  /// True when the current piece turned in place would fit. Direction 1 turns
  /// clockwise as drawn, 0 counter-clockwise.
  bool CanRotate(std::uint8_t Direction);
  /// Turns the piece in place when CanRotate allows it; a blocked turn is not
  /// shifted to fit, it simply does not happen.
  void Rotate(std::uint8_t Direction);
  /// Brings the piece down onto the lowest free position without settling it;
  /// the next MoveDown does that. A piece that cannot fall stays as it is,
  /// except one that stands on settled cells where it was placed, and any
  /// piece when no game runs: it lands one row higher than it stood (see
  /// MoveDown). With no kinds loaded it does nothing. Always returns true.
  /// Throws what MoveDown throws.
  bool Drop();
  /** @} */

  /// \name Drawing
  /// At once, on the face's canvas.
  /** @{ */
  /// Draws the whole board, and the current piece while a game runs. When
  /// there is no memory for the canvas at the board's size, it draws nothing
  /// and reports "The board is too large to draw." through errorOccurred,
  /// once, from the event loop.
  virtual void Paint();
  /// Fills the cells of Piece as if its cell (1,1) stood at column X, row Y,
  /// in its colour, or in the board's Color when Erase. Grid lines and dots
  /// are left alone; the board's cells are not read. A null Piece is ignored.
  void PaintPiece(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const TPiece* Piece, bool Erase);
  /// Fills the current piece's cells at column X, row Y (see PaintPiece).
  void DrawPiece(std::int32_t X, std::int32_t Y);
  /// Fills the current piece's cells at column X, row Y in the board's Color.
  void ErasePiece(std::int32_t X, std::int32_t Y);
  /// Releases the loaded kinds: PieceCount() is 0 until the next InitPieces.
  void FreePieces();
  /** @} */

  /// \name Randomness
  /// Kinds and replaced colours come from this board's own generator.
  /** @{ */
  /// When set, NewGame seeds this board's generator with Seed instead of the
  /// clock and forgets the kind drawn ahead, so every game on this board plays
  /// the same kinds, the first game and every later one.
  void SetFixedSeed(std::optional<std::uint64_t> Seed);
  /// The seed that SetFixedSeed set; empty when every game is seeded from the
  /// clock.
  std::optional<std::uint64_t> FixedSeed() const { return FFixedSeed; }
  /** @} */

  /// \name Published properties
  /// Reader named like the property, writer Set...
  /** @{ */
  /// The colour of the board and its grid lines.
  TColor Color() const { return FColor; }
  /// Repaints at once, even the same value; loaded kinds keep their colours.
  void SetColor(TColor Value);
  /// The colour of the grid dots.
  TColor GridColor() const { return FGridColor; }
  /// Repaints at once.
  void SetGridColor(TColor Value);
  /// Pixels per cell, 0..255.
  std::uint8_t BlockSize() const { return FBlockSize; }
  /// The size writers are ignored while a game runs; they size the control
  /// to Columns x BlockSize + 1 by Rows x BlockSize + 1 pixels, which
  /// repaints later, and draw nothing themselves.
  void SetBlockSize(std::uint8_t Value);
  /// The rows of the well, 2..50.
  std::uint8_t Rows() const { return FRows; }
  /// Limited to 2..50. Ignored while a game runs; sizes the control as
  /// SetBlockSize does.
  void SetRows(std::uint8_t Value);
  /// The columns of the well, 2..30.
  std::uint8_t Columns() const { return FColumns; }
  /// Limited to 2..30. Ignored while a game runs; sizes the control as
  /// SetBlockSize does.
  void SetColumns(std::uint8_t Value);
  /// Whether a dot of GridColor marks each inner crossing.
  bool DrawGrid() const { return FDrawGrid; }
  /// Repaints at once.
  void SetDrawGrid(bool Value);
  /// The definition lines, one kind each: "Name;colour;size;shape bits". The
  /// list itself is returned: edits take effect at the next InitPieces, also
  /// while a game runs.
  TStringList& GetPieces() { return FPieces; }
  /// Copies the lines; ignored while a game runs.
  void SetPieces(const TStringList& Value);
  /// InitPieces reads the built-in definitions instead of Pieces.
  bool UseDefaultPieces = DefaultOf<bool>(TBoardProperty::UseDefaultPieces);
  /// Called just before the lineFull signal. Unlike a signal's connection, a
  /// handler is not cut when an object it refers to is destroyed: clear it
  /// first. What a handler throws: see MoveDown.
  TOnLineFull OnLineFull;
  /// Called just before the gameEnded signal; as OnLineFull.
  TOnGameEnd OnGameEnd;
  /// Called just before the newPiece signal; as OnLineFull.
  TOnNewPiece OnNewPiece;
  /** @} */

  /// \name The same, Qt-style
  /// Qt types, a `<property>Changed` signal once per real change, and calls that
  /// never throw.
  /** @{ */
  /// The screen colour of Color (a system colour as the palette shows it).
  QColor color() const;
  /// Stores the colour as a plain colour, alpha ignored; an invalid colour is
  /// ignored. Otherwise as SetColor.
  void setColor(const QColor& Value);
  /// The screen colour of GridColor.
  QColor gridColor() const;
  /// As setColor, for GridColor.
  void setGridColor(const QColor& Value);
  /// BlockSize as an int.
  int blockSize() const { return FBlockSize; }
  /// Limited to 0..255, with a warning that names the value kept. While a
  /// game runs, a new value is kept for the next NewGame, which applies it
  /// (warning once a game "blockSize applies at the next new game"); until
  /// then blockSize() reads the size in force. Writing the size in force
  /// forgets the one kept.
  void setBlockSize(int Value);
  /// Rows as an int.
  int rows() const { return FRows; }
  /// As setBlockSize, for Rows, limited to 2..50.
  void setRows(int Value);
  /// Columns as an int.
  int columns() const { return FColumns; }
  /// As setBlockSize, for Columns, limited to 2..30.
  void setColumns(int Value);
  /// Reads DrawGrid.
  bool drawGrid() const { return FDrawGrid; }
  /// As SetDrawGrid.
  void setDrawGrid(bool Value) { SetDrawGrid(Value); }
  /// The definition lines as UTF-8 text.
  QStringList pieces() const;
  /// As SetPieces, the lines read as UTF-8; refused while a game runs (warning
  /// once a game "pieces cannot change while a game runs").
  void setPieces(const QStringList& Value);
  /// Reads UseDefaultPieces.
  bool useDefaultPieces() const { return UseDefaultPieces; }
  /// Writes UseDefaultPieces.
  void setUseDefaultPieces(bool Value);
  /// True while a game is in progress.
  bool isRunning() const { return FRunning; }
  /// -1: every game is seeded from the clock; 0 or more: the fixed seed (see
  /// SetFixedSeed; one beyond int's range reads as its largest value).
  int seed() const;
  /// Any negative value written means the clock.
  void setSeed(int Value);
  /// Columns x BlockSize + 1 by Rows x BlockSize + 1 pixels.
  QSize boardSize() const;
  /// True while the game is paused: the Qt-style moves then change nothing.
  bool isPaused() const { return FPaused; }
  /// Pauses or resumes a running game; true without a running game changes
  /// nothing. A new game, a stop and the end of a game resume it. The
  /// throwing calls (MoveDown, MoveLeft, ...) ignore the pause.
  void setPaused(bool Value);
  /// Whether the falling piece's landing place is drawn: its cells in the
  /// piece's colour blended half and half with Color, under the piece. Off
  /// on a new board, so that the board is drawn exactly as without it.
  bool ghostPiece() const { return FGhostPiece; }
  /// Repaints at once. While it is on, each move, turn and fall also erases
  /// and draws the landing place, so a move redraws more than the piece's 25
  /// cells; a stop erases it.
  void setGhostPiece(bool Value);
  /// The kind that the next newPiece will carry, known once the current piece
  /// is placed; -1 unless a game runs with kinds loaded.
  int nextPiece() const;
  /// The rows removed since the last NewGame; 0 before the first. Updated
  /// before OnLineFull and lineFull.
  int lines() const { return FLines; }
  /// Kind Piece of the list that NewGame loads (empty lines skipped; while a
  /// game runs, the loaded kinds): a QVariantMap of "name" (QString), "color"
  /// (QColor, the colour its cells are drawn in), "size" (int) and "cells", a
  /// QVariantList of maps {"x", "y"} of its filled cells in reading order,
  /// from (0, 0) at the top left of its square. Empty for an index outside
  /// the list, and for a line that NewGame would refuse and every line after
  /// it. Before a game, a kind in the board's own colour, which NewGame
  /// recolours at random, tells the colour its line names.
  QVariant pieceInfo(int Piece) const;
  /// The definition line of a kind given as pieceInfo() describes one: a map
  /// of "name", "color" (a QColor, or a text: a colour name QColor knows, or
  /// else the line's colour field as it stands, such as "clRed"), "size"
  /// and "cells", a list of maps {"x", "y"} from (0, 0) at the top left. A
  /// colour becomes "$00BBGGRR". A cell outside the kind's square (of the
  /// size as newGame() limits it) is left out, with a warning naming Index,
  /// the kind's place in its list.
  QString definitionLine(const QVariantMap& Kind, int Index);
  /** @} */

  /// \name What assistive technology reads
  /// Texts in the user's language where a translation is installed (context
  /// "plumo::Board"); a face offers them unless its host sets its own.
  /** @{ */
  /// The board's name: the well's size and what it is, "24 by 32 game board".
  QString defaultAccessibleName() const;
  /// What a screen reader says of the game at this moment: whether it runs
  /// or is paused, the falling piece's kind and column, the next kind, and
  /// the rows removed, as in "T falling in column 12. Next: Block. Rows
  /// removed: 3."
  QString stateDescription() const;
  /// Whether assistive technology listens, as Qt last told its accessibility
  /// observers (QAccessible::setActive()): a face makes and sends its texts
  /// only then, so that they cost nothing otherwise.
  static bool AccessibilityActive();
  /// Adds the host's own words to what the board announces of the change it
  /// is reporting, as the game adds its score to the rows removed; outside a
  /// report, announces them alone. Only while assistive technology listens.
  void addAnnouncement(const QString& Text);
  /// Announces the heights of the columns under and beside the falling
  /// piece, counted in cells from the bottom. Changes nothing on the board.
  void announceHeights();
  /// Announces where the falling piece would land if dropped now: its
  /// columns, its rows counted from the bottom, and the rows it would fill.
  /// Changes nothing on the board.
  void announceLanding();
  /// The accessible object whose notifications speak the announcements, a
  /// child of the face in the accessibility tree; null until the first
  /// announcement.
  QObject* accessibleNotice() const;
  /** @} */

  /// \name The calls of a face's slots
  /// As their twins above, but a failure is reported through errorOccurred
  /// with the message the twin would have thrown, and the board stays as the
  /// failed call left it.
  /** @{ */
  /// As NewGame. From a receiver of a Qt signal of a landing, it ends that
  /// landing there.
  void newGame();
  /// As StopGame.
  void stopGame() { StopGame(); }
  /// One step of gravity: Fell, Landed (also when the step failed), or Ended
  /// when the landing ended the game. Ended and nothing done when no game
  /// runs; Held and nothing done while paused or while a landing reports.
  TStep moveDown();
  /// false when blocked, when no game runs, while paused or while a landing
  /// reports, or when it failed.
  bool moveLeft();
  /// As moveLeft(), to the right.
  bool moveRight();
  /// Above 0 turns clockwise, 0 or less counter-clockwise. true when the turn
  /// was allowed, also when the shape looks the same after it; false as for
  /// moveLeft().
  bool rotate(int Direction = 1);
  /// As Drop while a game runs; false and nothing done when no game runs,
  /// while paused or while a landing reports, or when it failed.
  bool drop();
  /** @} */

protected:
  /// \name What the engine offers its face besides TEngineFace
  /** @{ */
  /// The layout to draw with; BlockSize and 1 by default, the widget's.
  virtual TCellLayout CellLayout() const;
  /// Reports "The board is too large to draw." through errorOccurred from the
  /// event loop, once until the next whole drawing that succeeds.
  void ReportTooLarge();
  /** @} */

  /// \name The board's state, for a face
  /** @{ */
  /// The board's cells, [column - 1][row - 1]: 0 when empty, otherwise the
  /// settled kind's index + 1.
  std::array<std::array<std::int32_t, kBoardRows>, kBoardColumns> FBoard{};
  /// The column of the current piece's cell (1,1); FPieceY is its row.
  std::int32_t FPieceX = 0, FPieceY = 0;  ///< The row of the current piece's cell (1,1).
  /// A game is in progress.
  bool FRunning = DefaultOf<bool>(TBoardProperty::Running);
  std::int32_t FNextIndex = -1;      ///< The kind drawn ahead; -1 when none is.
  std::unique_ptr<TPiece> FCurrent;  ///< The current piece; absent until the first SelectPiece.
  std::int32_t FCurrentIndex = 0;    ///< The current piece's kind.

  const TStringList FDefaultPieces;               ///< The seven built-in definitions.
  TStringList FPieces;                            ///< Holds Pieces.
  std::optional<std::vector<TPiece>> FPieceList;  ///< The loaded kinds; absent until the first InitPieces.
  // A new board's values of the published properties come from their list.
  TColor FColor = DefaultOf<TColor>(TBoardProperty::Color);                      ///< Holds Color.
  TColor FGridColor = DefaultOf<TColor>(TBoardProperty::GridColor);              ///< Holds GridColor.
  std::uint8_t FBlockSize = DefaultOf<std::uint8_t>(TBoardProperty::BlockSize);  ///< Holds BlockSize.
  std::uint8_t FRows = DefaultOf<std::uint8_t>(TBoardProperty::Rows);            ///< Holds Rows.
  std::uint8_t FColumns = DefaultOf<std::uint8_t>(TBoardProperty::Columns);      ///< Holds Columns.
  bool FDrawGrid = DefaultOf<bool>(TBoardProperty::DrawGrid);                    ///< Holds DrawGrid.
  TRandomGenerator FRandom;                                                      ///< This board's own generator.
  std::optional<std::uint64_t> FFixedSeed;                                       ///< Holds FixedSeed.
  /** @} */

private:
  // Each returns false when what called it is to stop: the board was
  // destroyed by outside code it called, or a receiver of a Qt signal started
  // a new game.
  bool Fall(std::int32_t& Result);
  bool Lock(bool& Locked);
  bool RemoveFullRows();
  bool PlaceNext(std::int32_t& Index);
  bool SetRunning(bool Value);
  bool SetNextPiece(std::int32_t Value);
  bool Announce(TBoardProperty Property);
  // StateDescriptionChanged() through the life check: update handlers are outside code.
  bool DescriptionChanged();
  template <class F> bool CallOutside(F&& Call);
  template <class F> bool Signal(F&& Call);
  template <class F> void Guarded(F&& Call);
  void ReportError(const QString& Message) noexcept;
  bool Turn(std::uint8_t Direction);
  bool Held() const { return FPaused || FReporting > 0; }
  // Property's write is refused now.
  bool Locked(TBoardProperty Property) const { return FRunning && PropertyInfo(Property).RefusedWhileRunning; }
  // Value limited as the list says for Property, warning when that changed it.
  std::uint8_t Limited(TBoardProperty Property, int Value);
  // Whether a running game puts the size write off, keeping Value unless it is Held.
  bool PutOff(TBoardProperty Property, std::uint8_t Value, std::uint8_t Held);
  std::optional<std::uint8_t>& Waiting(TBoardProperty Property);
  bool ApplyWaiting();  // false when a receiver destroyed the board or began a game
  void WarnRefused(TBoardProperty Property);  // once a game for each property
  // What an announcement tells, leading with what changed.
  enum class TNews { NewPiece, Moved, Blocked, Turned, NotTurned, Rows, Paused, Resumed, GameOver, Heights, Landing };
  QString NewsText(TNews What, std::int32_t Count = 0) const;  // the one place that words them
  QString SpokenName(std::int32_t Kind) const;
  // Queues the news, said once the event loop runs again: one step, one announcement.
  void Tell(TNews What, std::int32_t Count = 0);
  void Say(const QString& Text);
  void SayPending();
  bool Fits(const TShapeMatrix& Shape, std::int64_t X, std::int64_t Y) const;
  bool OnSettledCells() const;
  TColor CellColor(std::int32_t Value) const;
  void FillCell(TCanvas& Canvas, const TCellLayout& Layout, std::int64_t X, std::int64_t Y);
  void FillShape(TCanvas& Canvas, std::int64_t X, std::int64_t Y, const TShapeMatrix& Matrix, std::int32_t Size,
                 TColor Color);
  // The current piece as the moves draw it, with its landing place when ghostPiece is on.
  void ShowPiece();
  void HidePiece();
  void HideGhost();  // erases the landing place, redrawing the piece over it
  void Resize(QSize Control, QSize BoardBefore, std::optional<TBoardProperty> Changed);
  QObject* const FSender;
  bool FRunningShown = FRunning;
  bool FPaused = DefaultOf<bool>(TBoardProperty::Paused);
  std::int32_t FLines = DefaultOf<std::int32_t>(TBoardProperty::Lines);
  std::int32_t FNextPiece = DefaultOf<std::int32_t>(TBoardProperty::NextPiece);
  std::int32_t FReporting = 0;  // landings reporting to outside code, nested
  std::uint64_t FGames = 0;     // new games begun, to see one begun by a receiver
  bool FTooLargeReported = false;
  QStringList FPending;                   // news not yet announced
  std::unique_ptr<TBoardNotice> FNotice;  // made with the first announcement
  bool FGhostPiece = DefaultOf<bool>(TBoardProperty::GhostPiece);
  struct TGhost {  // the landing place as drawn, to be erased as drawn
    std::int64_t X = 0, Y = 0;
    TShapeMatrix Matrix{};
    std::int32_t Size = 0;
  };
  std::optional<TGhost> FGhost;
  std::optional<std::uint8_t> FWaitingBlockSize, FWaitingRows, FWaitingColumns;  // for the next game
  std::bitset<kBoardPropertyCount> FWarned;  // refused writes warned of in this game
  // Expires with the board: outside code that destroys it leaves a mark here.
  std::shared_ptr<const bool> FLife = std::make_shared<const bool>(true);
};

}  // namespace plumo
