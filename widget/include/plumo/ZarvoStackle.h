#pragma once
/// \file
/// The board component as a Qt widget.

#include <plumo/GraphicControl.h>
#include <plumo/Pieces.h>
#include <plumo/StackleEngine.h>

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace plumo {

/// The board component as a Qt widget: the engine (StackleEngine.h, which
/// states every call's contract) shown on a graphic control, with its
/// properties, slots and signals for Designer, uic, QUiLoader, stylesheets
/// and code. Piece kinds are read from lines of text: "Name;colour;size;shape
/// bits".
///
/// The properties' readers and writers are the engine's Qt-style ones
/// (TStackleEngine::color(), TStackleEngine::setColor() and so on). The slots
/// are the engine's calls that never throw: a failure is reported through
/// errorOccurred with the message the twin would have thrown.
///
/// Assistive technology reads the board as a game area (QAccessible::Canvas)
/// named after its well ("24 by 32 game board") whose description tells the
/// game's state (TStackleEngine::stateDescription()); it hears of each
/// change of that. setAccessibleName() and setAccessibleDescription() replace
/// the name and the description.
///
/// The signals lineFull, gameEnded and newPiece are emitted right after the
/// handler of the same event, whether or not one is assigned. A receiver
/// destroyed while connected is simply disconnected; a receiver that throws
/// counts as a throwing handler; a receiver may destroy the board, or start a
/// new game, which ends the landing that raised the signal. The change
/// signals come once per real change: never for a write of the value held,
/// nor for one refused or put off while a game runs.
class TZarvoStackle : public TGraphicControl, public TStackleEngine {
  Q_OBJECT
  /// The colour of the well and its grid lines; black. Writing repaints at
  /// once.
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  /// The colour of the grid dots; white.
  Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
  /// Pixels per cell, 0..255; 16. It, rows and columns written while a game
  /// runs apply at the next newGame() (until then they read the size in
  /// force); pieces cannot change while a game runs. Such a write, and a
  /// value limited to its range, warns once (category "plumo.board").
  Q_PROPERTY(int blockSize READ blockSize WRITE setBlockSize NOTIFY blockSizeChanged)
  /// The rows of the well, 2..50; 20.
  Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY rowsChanged)
  /// The columns of the well, 2..30; 9.
  Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
  /// Whether a dot of gridColor marks each inner crossing; false.
  Q_PROPERTY(bool drawGrid READ drawGrid WRITE setDrawGrid NOTIFY drawGridChanged)
  /// The piece kinds, one definition each: "Name;colour;size;shape bits";
  /// the seven built-in kinds.
  Q_PROPERTY(QStringList pieces READ pieces WRITE setPieces NOTIFY piecesChanged)
  /// newGame() reads the seven built-in kinds instead of pieces; false.
  Q_PROPERTY(bool useDefaultPieces READ useDefaultPieces WRITE setUseDefaultPieces NOTIFY useDefaultPiecesChanged)
  /// True while a game is in progress.
  Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
  /// -1 seeds every game from the clock; 0 or more plays the same kinds in
  /// every game of this board.
  Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY seedChanged)
  /// True while the game is paused: the slots then move nothing and
  /// moveDown() returns Held. Can be true only while a game runs; a new game,
  /// a stop and the end of a game set it false. The throwing calls
  /// (MoveDown, ...) ignore it.
  Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
  /// The kind that the next newPiece will carry (an index into the loaded
  /// kinds), known before the current newPiece; -1 unless a game runs.
  Q_PROPERTY(int nextPiece READ nextPiece NOTIFY nextPieceChanged)
  /// The rows removed since the last new game, updated before lineFull.
  Q_PROPERTY(int lines READ lines NOTIFY linesChanged)
  /// Whether the falling piece's landing place shows under it, its cells in
  /// the piece's colour blended half and half with color; false. While on,
  /// every move also redraws the landing place, more than the piece's 25
  /// cells.
  Q_PROPERTY(bool ghostPiece READ ghostPiece WRITE setGhostPiece NOTIFY ghostPieceChanged)

public:
  /// What one step of gravity did: the result of moveDown().
  enum Step {
    Ended = static_cast<int>(TStep::Ended),    ///< The landing ended the game, or no game runs.
    Landed = static_cast<int>(TStep::Landed),  ///< The piece settled; the next one is in place.
    Fell = static_cast<int>(TStep::Fell),      ///< The piece fell one row.
    Held = static_cast<int>(TStep::Held),      ///< Paused, or a landing is still being reported.
  };
  Q_ENUM(Step)

  /// As the engine's: 9 x 20 cells of 16 pixels, so 145 x 321 pixels. Draws
  /// nothing.
  explicit TZarvoStackle(QWidget* AOwner = nullptr);
  /// Also allowed in the board's own receivers and handlers: the call that
  /// called them stops at once.
  ~TZarvoStackle() override;

  /** @name The engine's calls as the widget's own */
  /** @{ */
  /// Each call of this group does what the call of the same name of
  /// TStackleEngine does, as stated there; they are members of this class,
  /// so that a pointer to one names it.
  bool InitPieces() { return TStackleEngine::InitPieces(); }
  std::int32_t PieceCount() const { return TStackleEngine::PieceCount(); }
  void SelectPiece(std::int32_t Index) { TStackleEngine::SelectPiece(Index); }
  void NewGame() { TStackleEngine::NewGame(); }
  void StopGame() { TStackleEngine::StopGame(); }
  void ClearBoard() { TStackleEngine::ClearBoard(); }
  bool CanMove(std::int32_t DX, std::int32_t DY) { return TStackleEngine::CanMove(DX, DY); }
  std::int32_t MoveDown() { return TStackleEngine::MoveDown(); }
  bool LockPiece() { return TStackleEngine::LockPiece(); }
  void CheckLines() { TStackleEngine::CheckLines(); }
  std::int32_t NextPiece() { return TStackleEngine::NextPiece(); }
  bool MoveLeft() { return TStackleEngine::MoveLeft(); }
  bool MoveRight() { return TStackleEngine::MoveRight(); }
  bool CanRotate(std::uint8_t Direction) { return TStackleEngine::CanRotate(Direction); }
  void Rotate(std::uint8_t Direction) { TStackleEngine::Rotate(Direction); }
  bool Drop() { return TStackleEngine::Drop(); }
  void PaintPiece(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const TPiece* Piece, bool Erase) {
    TStackleEngine::PaintPiece(Canvas, X, Y, Piece, Erase);
  }
  void DrawPiece(std::int32_t X, std::int32_t Y) { TStackleEngine::DrawPiece(X, Y); }
  void ErasePiece(std::int32_t X, std::int32_t Y) { TStackleEngine::ErasePiece(X, Y); }
  void FreePieces() { TStackleEngine::FreePieces(); }
  void SetFixedSeed(std::optional<std::uint64_t> Seed) { TStackleEngine::SetFixedSeed(Seed); }
  std::optional<std::uint64_t> FixedSeed() const { return TStackleEngine::FixedSeed(); }
  TColor Color() const { return TStackleEngine::Color(); }
  void SetColor(TColor Value) { TStackleEngine::SetColor(Value); }
  TColor GridColor() const { return TStackleEngine::GridColor(); }
  void SetGridColor(TColor Value) { TStackleEngine::SetGridColor(Value); }
  std::uint8_t BlockSize() const { return TStackleEngine::BlockSize(); }
  void SetBlockSize(std::uint8_t Value) { TStackleEngine::SetBlockSize(Value); }
  std::uint8_t Rows() const { return TStackleEngine::Rows(); }
  void SetRows(std::uint8_t Value) { TStackleEngine::SetRows(Value); }
  std::uint8_t Columns() const { return TStackleEngine::Columns(); }
  void SetColumns(std::uint8_t Value) { TStackleEngine::SetColumns(Value); }
  bool DrawGrid() const { return TStackleEngine::DrawGrid(); }
  void SetDrawGrid(bool Value) { TStackleEngine::SetDrawGrid(Value); }
  TStringList& GetPieces() { return TStackleEngine::GetPieces(); }
  void SetPieces(const TStringList& Value) { TStackleEngine::SetPieces(Value); }
  /** @} */

  /// Kind piece of the list that newGame() loads (the loaded kinds while a
  /// game runs): a map of "name", "color", "size" and "cells", a list of
  /// {"x", "y"} in reading order from (0, 0) at the top left of the kind's
  /// square; empty for an index outside the list (see
  /// TStackleEngine::pieceInfo()).
  Q_INVOKABLE QVariant pieceInfo(int piece) const { return TStackleEngine::pieceInfo(piece); }

  /// Draws the whole board at once; also called by the control whenever it
  /// needs repainting (first shown, resized, a new pixel ratio).
  void Paint() override;

  /// Columns x BlockSize + 1 by Rows x BlockSize + 1, with a fixed size
  /// policy: a layout keeps the board's size.
  QSize sizeHint() const override;
  /// The same as sizeHint().
  QSize minimumSizeHint() const override;

public Q_SLOTS:
  /// Clears the well, loads the kinds and places the first piece (see NewGame).
  void newGame();
  /// Ends the game without gameEnded.
  void stopGame();
  /// A Step as int: Fell, Landed (also when it failed), Ended when the
  /// landing ended the game; Ended and nothing done when no game runs; Held
  /// and nothing done while paused or while a landing is reported.
  int moveDown();
  /// true when the piece moved one column to the left; false when blocked,
  /// without a game, while paused or while a landing is reported.
  bool moveLeft();
  /// true when the piece moved one column to the right; false as moveLeft().
  bool moveRight();
  /// Above 0 turns clockwise, 0 or less counter-clockwise. true when the
  /// turn was allowed, also when the shape looks the same after it; false
  /// as moveLeft().
  bool rotate(int direction = 1);
  /// Brings the piece down onto the lowest free place; the next moveDown()
  /// settles it. false and nothing done without a game, while paused or
  /// while a landing is reported; false when it failed.
  bool drop();
  /// Adds the host's words to what the board announces to a screen reader
  /// of the change being reported (received from lineFull or gameEnded, the
  /// words follow the rows removed or the end); otherwise announces them
  /// alone. Nothing while no assistive technology listens.
  void addAnnouncement(const QString& text);
  /// Announces the heights of the columns under and beside the falling
  /// piece. Changes nothing on the board.
  void announceHeights();
  /// Announces where the falling piece would land: its columns, its rows
  /// from the bottom, and the rows it would fill. Changes nothing.
  void announceLanding();

Q_SIGNALS:
  /// Rows were removed by one landing; lines is their number.
  void lineFull(int lines);
  /// A running game ended; emitted where OnGameEnd is called.
  void gameEnded();
  /// A new piece of kind piece (its index in the loaded kinds) was placed.
  void newPiece(int piece);
  /// A slot failed, or a landing went on past a failing row handler.
  void errorOccurred(const QString& message);
  void colorChanged(const QColor& color);               ///< #color changed.
  void gridColorChanged(const QColor& gridColor);       ///< #gridColor changed.
  void blockSizeChanged(int blockSize);                 ///< #blockSize changed.
  void rowsChanged(int rows);                           ///< #rows changed.
  void columnsChanged(int columns);                     ///< #columns changed.
  void drawGridChanged(bool drawGrid);                  ///< #drawGrid changed.
  void piecesChanged(const QStringList& pieces);        ///< #pieces changed.
  void useDefaultPiecesChanged(bool useDefaultPieces);  ///< #useDefaultPieces changed.
  void runningChanged(bool running);                    ///< A game started or ended.
  void seedChanged(int seed);                           ///< #seed changed.
  void pausedChanged(bool paused);                      ///< #paused changed.
  void nextPieceChanged(int nextPiece);                 ///< #nextPiece changed.
  void linesChanged(int lines);                         ///< #lines changed.
  void ghostPieceChanged(bool ghostPiece);              ///< #ghostPiece changed.

protected:
  TCanvas& Surface() override;
  QSize ControlSize() const override;
  void SetControlSize(QSize Value) override;
  void BoardSizeChanged() override;
  void PropertyChanged(TBoardProperty Property) override;
  void LineFullSignal(std::int32_t Lines) override;
  void GameEndedSignal() override;
  void NewPieceSignal(std::int32_t Piece) override;
  void ErrorSignal(const QString& Message) override;
  void StateDescriptionChanged() override;
  /// Shows the board; where the window has nothing to show it on (Qt could
  /// not make the window's picture, for one too large), reports "The board
  /// is too large to draw." through errorOccurred, once until it shows.
  void paintEvent(QPaintEvent* Event) override;

private:
  bool FShowFailed = false;
};

}  // namespace plumo
