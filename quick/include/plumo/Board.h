#pragma once
/// \file
/// The board as a Qt Quick item, the QML type Board of the module Plumo 1.0.

#include <plumo/QuickExport.h>

#include <QColor>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <initializer_list>
#include <memory>

namespace plumo {

class TQuickEngine;

/// The board as a Qt Quick item, the QML type Board of the module Plumo 1.0:
///
///     import Plumo
///     Board { rows: 20; columns: 10; Keys.onLeftPressed: moveLeft() }
///
/// The same engine as the widget plumo::TZarvoStackle draws it: at its
/// implicit size (columns x blockSize + 1 by rows x blockSize + 1) it shows
/// exactly the widget's pixels. Given another size, as a layout or anchors
/// give it, it draws its cells as large as whole device pixels allow inside
/// that size, centred; the rest stays transparent. It needs no widgets: a
/// QGuiApplication is enough.
///
/// None of its methods throws: a failure is reported by errorOccurred, and,
/// when nothing receives that, as a QML warning with the item's file and
/// line. Each change signal comes once per real change and, as Qt Quick's
/// own, carries nothing: a handler reads the property. A receiver of any of
/// its signals may destroy it, or start a new game, which ends the landing
/// that raised the signal.
class PLUMO_QUICK_EXPORT Board : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  /// The colour of the well and its grid lines. "black".
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  /// The colour of the grid dots. "white".
  Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
  /// Pixels per cell at the implicit size, 0..255; 16. Rows 2..50, 20;
  /// columns 2..30, 9. These three written while a game runs apply at the
  /// next newGame(), which the first such write to each in a game warns of
  /// ("rows applies at the next new game"); until then they read the size in
  /// force. A value beyond the range is limited to it, with a warning.
  Q_PROPERTY(int blockSize READ blockSize WRITE setBlockSize NOTIFY blockSizeChanged)
  /// The rows of the well, 2..50; 20. See blockSize.
  Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY rowsChanged)
  /// The columns of the well, 2..30; 9. See blockSize.
  Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
  /// Whether a dot of gridColor marks each inner crossing. false.
  Q_PROPERTY(bool drawGrid READ drawGrid WRITE setDrawGrid NOTIFY drawGridChanged)
  /// The piece kinds, one definition each: "Name;colour;size;shape bits", the
  /// colour a name such as "clRed" or a number ("$008000FF" is $00BBGGRR).
  /// An item may also be a kind as pieceInfo() describes one, {name, color,
  /// size, cells: [{x, y}]}, which becomes such a line. Read, it gives the
  /// lines. The seven built-in kinds. A definition read otherwise than it
  /// says (a colour neither in the colour table nor a number, a size outside
  /// 1..5) warns when written.
  Q_PROPERTY(QVariantList pieces READ pieces WRITE setPieces NOTIFY piecesChanged)
  /// newGame() reads the seven built-in kinds instead of pieces. false.
  Q_PROPERTY(bool useDefaultPieces READ useDefaultPieces WRITE setUseDefaultPieces NOTIFY useDefaultPiecesChanged)
  /// True while a game is in progress.
  Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
  /// -1 seeds every game from the clock; 0 or more plays the same kinds in
  /// every game of this board.
  Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY seedChanged)
  /// True while the game is paused: the moves then change nothing and
  /// moveDown() returns Board.Held. Can be true only while a game runs; a new
  /// game, a stop and the end of a game set it false. false.
  Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
  /// The kind that the next newPiece will carry (an index into the loaded
  /// kinds), known before the current newPiece; -1 unless a game runs.
  Q_PROPERTY(int nextPiece READ nextPiece NOTIFY nextPieceChanged)
  /// The rows removed since the last newGame(), updated before lineFull; 0.
  Q_PROPERTY(int lines READ lines NOTIFY linesChanged)
  /// Whether the falling piece's landing place shows under it, its cells in
  /// the piece's colour blended half and half with color; false. While on,
  /// every move also redraws the landing place, more than the piece's 25
  /// cells.
  Q_PROPERTY(bool ghostPiece READ ghostPiece WRITE setGhostPiece NOTIFY ghostPieceChanged)

public:
  /// What one step of gravity did: the result of moveDown(), in QML
  /// Board.Fell and so on.
  enum Step {
    Ended = -1,  ///< The landing ended the game, or no game runs.
    Landed = 0,  ///< The piece settled; the next one is in place.
    Fell = 1,    ///< The piece fell one row.
    Held = 2,    ///< Nothing happened: paused, or a landing is still being reported.
  };
  Q_ENUM(Step)

  /// Its implicit size is columns x blockSize + 1 by rows x blockSize + 1.
  explicit Board(QQuickItem* Parent = nullptr);
  /// Also allowed in the board's own receivers: the call that emitted the
  /// signal stops at once.
  ~Board() override;

  /// \name Property access from C++
  /// The properties' readers and writers; a writer emits the change signal
  /// once per real change.
  /** @{ */
  QColor color() const;                      ///< Reads #color.
  void setColor(const QColor& Value);        ///< Writes #color; alpha is ignored, an invalid colour too.
  QColor gridColor() const;                  ///< Reads #gridColor.
  void setGridColor(const QColor& Value);    ///< Writes #gridColor; as setColor().
  int blockSize() const;                     ///< Reads #blockSize.
  void setBlockSize(int Value);              ///< Writes #blockSize.
  int rows() const;                          ///< Reads #rows.
  void setRows(int Value);                   ///< Writes #rows.
  int columns() const;                       ///< Reads #columns.
  void setColumns(int Value);                ///< Writes #columns.
  bool drawGrid() const;                     ///< Reads #drawGrid.
  void setDrawGrid(bool Value);              ///< Writes #drawGrid.
  QVariantList pieces() const;                ///< Reads #pieces: the definition lines, as strings.
  void setPieces(const QVariantList& Value);  ///< Writes #pieces: lines, or kinds as pieceInfo() gives them.
  void setPieces(const QStringList& Value);   ///< Writes #pieces as definition lines.
  /// Writes #pieces as definition lines: setPieces({"Dot;clRed;1;1"}).
  void setPieces(std::initializer_list<QString> Value) { setPieces(QStringList(Value)); }
  bool useDefaultPieces() const;             ///< Reads #useDefaultPieces.
  void setUseDefaultPieces(bool Value);      ///< Writes #useDefaultPieces.
  bool isRunning() const;                    ///< Reads #running.
  int seed() const;                          ///< Reads #seed.
  void setSeed(int Value);                   ///< Writes #seed; any negative value means the clock.
  bool isPaused() const;                     ///< Reads #paused.
  void setPaused(bool Value);                ///< Writes #paused; true without a game changes nothing.
  int nextPiece() const;                     ///< Reads #nextPiece.
  int lines() const;                         ///< Reads #lines.
  bool ghostPiece() const;                   ///< Reads #ghostPiece.
  void setGhostPiece(bool Value);            ///< Writes #ghostPiece.
  /** @} */

  /// Kind piece of the list that newGame() loads (empty lines skipped; while
  /// a game runs, the loaded kinds), as a JavaScript object:
  /// `{ name: string, color: color, size: int, cells: [{ x: int, y: int }, ...] }`,
  /// the cells filled in its square in reading order, from { x: 0, y: 0 } at
  /// the top left. An empty object for an index outside the list, and for a
  /// line that newGame() would refuse and every line after it.
  Q_INVOKABLE QVariant pieceInfo(int piece) const;

public Q_SLOTS:
  /// Clears the well, loads the kinds and places the first piece.
  void newGame();
  /// Ends the game without gameEnded.
  void stopGame();
  /// One step of gravity: Fell, Landed, or Ended when the landing ended the
  /// game; Ended and nothing done when no game runs; Held and nothing done
  /// while paused or while a landing is still being reported. (Named in
  /// full, so that the type description names it as QML tools find it.)
  plumo::Board::Step moveDown();
  /// true when the piece moved one column to the left; false when blocked,
  /// without a game, while paused or while a landing is reported.
  bool moveLeft();
  /// true when the piece moved one column to the right; false as moveLeft().
  bool moveRight();
  /// A quarter turn in place: above 0 clockwise, otherwise counter-clockwise.
  /// true when the turn was allowed, also when the shape looks the same after
  /// it; false as moveLeft().
  bool rotate(int direction = 1);
  /// Brings the piece down onto the lowest free place; the next moveDown()
  /// settles it. false and nothing done without a game, while paused or
  /// while a landing is reported.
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
  /// A running game ended: a piece settled sticking out of the well, or on
  /// settled cells.
  void gameEnded();
  /// A new piece of kind piece (its index in the loaded kinds) was placed.
  void newPiece(int piece);
  /// A call failed, with the message for the user, such as "Piece 2 defines
  /// an empty matrix: "000"." for a definition without a filled cell.
  void errorOccurred(const QString& message);
  void colorChanged();            ///< #color changed.
  void gridColorChanged();        ///< #gridColor changed.
  void blockSizeChanged();        ///< #blockSize changed.
  void rowsChanged();             ///< #rows changed.
  void columnsChanged();          ///< #columns changed.
  void drawGridChanged();         ///< #drawGrid changed.
  void piecesChanged();           ///< #pieces changed.
  void useDefaultPiecesChanged(); ///< #useDefaultPieces changed.
  void runningChanged();          ///< A game started or ended.
  void seedChanged();             ///< #seed changed.
  void pausedChanged();           ///< #paused changed.
  void nextPieceChanged();        ///< #nextPiece changed.
  void linesChanged();            ///< #lines changed.
  void ghostPieceChanged();       ///< #ghostPiece changed.

protected:
  /// Hands the scene graph the tiles of the board's image that changed.
  QSGNode* updatePaintNode(QSGNode* Old, UpdatePaintNodeData* Data) override;
  /// Draws the whole board when it is due, before the next frame.
  void updatePolish() override;
  /// Follows the window and its device pixel ratio: the board is drawn when
  /// it enters a window, and again at a new ratio.
  void itemChange(ItemChange Change, const ItemChangeData& Value) override;
  /// A new size lays the cells out again and redraws the board.
  void geometryChange(const QRectF& NewGeometry, const QRectF& OldGeometry) override;
  /// Draws once what the writes made while QML created the item changed.
  void componentComplete() override;

private:
  friend class TQuickEngine;
  std::unique_ptr<TQuickEngine> FEngine;
};

}  // namespace plumo
