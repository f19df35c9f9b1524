#pragma once
// The board component as a Qt widget: the engine (StackleEngine.h, which
// states every call's contract) shown on a graphic control, with its
// properties, slots and signals for Designer, uic, QUiLoader, stylesheets
// and code. Piece kinds are read from lines of text: "Name;colour;size;shape
// bits".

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

class TZarvoStackle : public TGraphicControl, public TStackleEngine {
  Q_OBJECT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
  Q_PROPERTY(int blockSize READ blockSize WRITE setBlockSize NOTIFY blockSizeChanged)
  Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY rowsChanged)
  Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
  Q_PROPERTY(bool drawGrid READ drawGrid WRITE setDrawGrid NOTIFY drawGridChanged)
  Q_PROPERTY(QStringList pieces READ pieces WRITE setPieces NOTIFY piecesChanged)
  Q_PROPERTY(bool useDefaultPieces READ useDefaultPieces WRITE setUseDefaultPieces NOTIFY useDefaultPiecesChanged)
  Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
  Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY seedChanged)

public:
  // As the engine's: 9 x 20 cells of 16 pixels, so 145 x 321 pixels. Draws
  // nothing.
  explicit TZarvoStackle(QWidget* AOwner = nullptr);
  ~TZarvoStackle() override;

  // The engine's calls, each stated in StackleEngine.h, as the widget's own
  // members, so that a pointer to one names this class.
  // --- pieces ---
  bool InitPieces() { return TStackleEngine::InitPieces(); }
  std::int32_t PieceCount() const { return TStackleEngine::PieceCount(); }
  void SelectPiece(std::int32_t Index) { TStackleEngine::SelectPiece(Index); }
  // --- turn cycle ---
  void NewGame() { TStackleEngine::NewGame(); }
  void StopGame() { TStackleEngine::StopGame(); }
  void ClearBoard() { TStackleEngine::ClearBoard(); }
  bool CanMove(std::int32_t DX, std::int32_t DY) { return TStackleEngine::CanMove(DX, DY); }
  std::int32_t MoveDown() { return TStackleEngine::MoveDown(); }
  bool LockPiece() { return TStackleEngine::LockPiece(); }
  void CheckLines() { TStackleEngine::CheckLines(); }
  std::int32_t NextPiece() { return TStackleEngine::NextPiece(); }
  // --- moves ---
  bool MoveLeft() { return TStackleEngine::MoveLeft(); }
  bool MoveRight() { return TStackleEngine::MoveRight(); }
  bool CanRotate(std::uint8_t Direction) { return TStackleEngine::CanRotate(Direction); }
  void Rotate(std::uint8_t Direction) { TStackleEngine::Rotate(Direction); }
  bool Drop() { return TStackleEngine::Drop(); }
  // --- drawing ---
  // Draws the whole board at once; also called by the control whenever it
  // needs repainting (first shown, resized, a new pixel ratio).
  void Paint() override;
  void PaintPiece(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const TPiece* Piece, bool Erase) {
    TStackleEngine::PaintPiece(Canvas, X, Y, Piece, Erase);
  }
  void DrawPiece(std::int32_t X, std::int32_t Y) { TStackleEngine::DrawPiece(X, Y); }
  void ErasePiece(std::int32_t X, std::int32_t Y) { TStackleEngine::ErasePiece(X, Y); }
  void FreePieces() { TStackleEngine::FreePieces(); }
  // --- randomness ---
  void SetFixedSeed(std::optional<std::uint64_t> Seed) { TStackleEngine::SetFixedSeed(Seed); }
  std::optional<std::uint64_t> FixedSeed() const { return TStackleEngine::FixedSeed(); }
  // --- published properties ---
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
  // --- the same, Qt-style ---
  QColor color() const { return TStackleEngine::color(); }
  void setColor(const QColor& Value) { TStackleEngine::setColor(Value); }
  QColor gridColor() const { return TStackleEngine::gridColor(); }
  void setGridColor(const QColor& Value) { TStackleEngine::setGridColor(Value); }
  int blockSize() const { return TStackleEngine::blockSize(); }
  void setBlockSize(int Value) { TStackleEngine::setBlockSize(Value); }
  int rows() const { return TStackleEngine::rows(); }
  void setRows(int Value) { TStackleEngine::setRows(Value); }
  int columns() const { return TStackleEngine::columns(); }
  void setColumns(int Value) { TStackleEngine::setColumns(Value); }
  bool drawGrid() const { return TStackleEngine::drawGrid(); }
  void setDrawGrid(bool Value) { TStackleEngine::setDrawGrid(Value); }
  QStringList pieces() const { return TStackleEngine::pieces(); }
  void setPieces(const QStringList& Value) { TStackleEngine::setPieces(Value); }
  bool useDefaultPieces() const { return TStackleEngine::useDefaultPieces(); }
  void setUseDefaultPieces(bool Value) { TStackleEngine::setUseDefaultPieces(Value); }
  bool isRunning() const { return TStackleEngine::isRunning(); }
  int seed() const { return TStackleEngine::seed(); }
  void setSeed(int Value) { TStackleEngine::setSeed(Value); }

  // Columns x BlockSize + 1 by Rows x BlockSize + 1, with a fixed size
  // policy: a layout keeps the board's size.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

public Q_SLOTS:
  // The engine's calls that never throw: a failure is reported through
  // errorOccurred with the message the twin would have thrown.
  void newGame();
  void stopGame();
  // 1 fell, 0 landed (or failed), -1 the game ended; -1 and nothing done
  // when no game runs.
  int moveDown();
  bool moveLeft();
  bool moveRight();
  // Above 0 turns clockwise, 0 or less counter-clockwise.
  void rotate(int direction = 1);
  bool drop();

Q_SIGNALS:
  // Emitted right after the handler of the same event, whether or not one is
  // assigned. A receiver destroyed while connected is simply disconnected; a
  // receiver that throws counts as a throwing handler; a receiver may
  // destroy the board.
  void lineFull(int lines);
  // A running game ended; emitted where OnGameEnd is called.
  void gameEnded();
  void newPiece(int piece);
  // A slot failed, or a landing went on past a failing row handler.
  void errorOccurred(const QString& message);
  // Once per real change: never for a write of the value held, nor for one
  // refused while a game runs.
  void colorChanged(const QColor& color);
  void gridColorChanged(const QColor& gridColor);
  void blockSizeChanged(int blockSize);
  void rowsChanged(int rows);
  void columnsChanged(int columns);
  void drawGridChanged(bool drawGrid);
  void piecesChanged(const QStringList& pieces);
  void useDefaultPiecesChanged(bool useDefaultPieces);
  void runningChanged(bool running);
  void seedChanged(int seed);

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
};

}  // namespace plumo
