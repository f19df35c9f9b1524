#pragma once
// The board component: a well of settled cells, one falling piece, and the
// turn cycle that a host drives with MoveDown and the player's moves. Piece
// kinds are read from lines of text: "Name;colour;size;shape bits".

#include <plumo/Canvas.h>
#include <plumo/Classes.h>
#include <plumo/Colors.h>
#include <plumo/GraphicControl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plumo {

// A piece's shape, 5 x 5 cells of 0 or 1, indexed [column - 1][row - 1].
using TShapeMatrix = std::array<std::array<std::uint8_t, 5>, 5>;

class TPiece {
public:
  std::string Name;
  TColor Color = 0;
  std::int32_t Size = 0;  // side of the used square, 1..5
  TShapeMatrix Matrix{};
};

void AssignPiece(TPiece& Dest, const TPiece& Source);
void ClearMatrix(TShapeMatrix& M);
// Reads Size x Size characters row by row; only "1" fills a cell.
TShapeMatrix MatrixFromBits(const std::string& Bits, std::uint8_t Size);
bool MatrixIsEmpty(const TShapeMatrix& M);
// A quarter turn of the Size x Size square: Direction 1 clockwise as drawn,
// 0 counter-clockwise; any other value leaves the shape as it is.
TShapeMatrix RotateMatrix(const TShapeMatrix& M, std::uint8_t Size, std::uint8_t Direction);
// Field N (from 1) of Text split at Delimiter; empty when there is no such field.
std::string GetField(const std::string& Text, char Delimiter, std::uint16_t N);

using TOnLineFull = std::function<void(QObject* Sender, std::int32_t Lines)>;
using TOnGameEnd = std::function<void(QObject* Sender)>;
using TOnNewPiece = std::function<void(QObject* Sender, std::int32_t Piece)>;

constexpr std::int32_t kBoardColumns = 30;
constexpr std::int32_t kBoardRows = 50;
// Settled cells of a kind that is no longer loaded are drawn in this colour.
constexpr TColor kUnknownKindColor = clGray;

class TZarvoStackle : public TGraphicControl {
  Q_OBJECT
public:
  explicit TZarvoStackle(QWidget* AOwner = nullptr);
  ~TZarvoStackle() override;

  // pieces
  bool InitPieces();
  std::int32_t PieceCount() const;
  void SelectPiece(std::int32_t Index);

  // turn cycle
  void NewGame();
  void StopGame();
  void ClearBoard();
  bool CanMove(std::int32_t DX, std::int32_t DY);
  std::int32_t MoveDown();
  bool LockPiece();
  void CheckLines();
  std::int32_t NextPiece();

  // moves
  bool MoveLeft();
  bool MoveRight();
  bool CanRotate(std::uint8_t Direction);
  void Rotate(std::uint8_t Direction);
  bool Drop();

  // drawing
  void Paint() override;
  void PaintPiece(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const TPiece* Piece, bool Erase);
  void DrawPiece(std::int32_t X, std::int32_t Y);
  void ErasePiece(std::int32_t X, std::int32_t Y);
  void FreePieces();

  // published properties
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor Value);
  std::uint8_t BlockSize() const { return FBlockSize; }
  void SetBlockSize(std::uint8_t Value);
  std::uint8_t Rows() const { return FRows; }
  void SetRows(std::uint8_t Value);
  std::uint8_t Columns() const { return FColumns; }
  void SetColumns(std::uint8_t Value);
  bool DrawGrid() const { return FDrawGrid; }
  void SetDrawGrid(bool Value);
  TStringList& GetPieces() { return FPieces; }
  void SetPieces(const TStringList& Value);
  bool UseDefaultPieces = false;
  TOnLineFull OnLineFull;
  TOnGameEnd OnGameEnd;
  TOnNewPiece OnNewPiece;

protected:
  std::array<std::array<std::int32_t, kBoardRows>, kBoardColumns> FBoard{};  // [column - 1][row - 1]
  std::int32_t FPieceX = 0, FPieceY = 0;
  bool FRunning = false;
  std::int32_t FNextIndex = -1;
  std::unique_ptr<TPiece> FCurrent;  // absent until the first SelectPiece
  std::int32_t FCurrentIndex = 0;

  const TStringList FDefaultPieces;
  TStringList FPieces;
  std::optional<std::vector<TPiece>> FPieceList;  // absent until the first InitPieces
  TColor FColor = clBlack;
  TColor FGridColor = clWhite;
  std::uint8_t FBlockSize = 0;
  std::uint8_t FRows = 20;
  std::uint8_t FColumns = 9;
  bool FDrawGrid = false;

private:
  bool Fits(const TShapeMatrix& Shape, std::int64_t X, std::int64_t Y) const;
  TColor CellColor(std::int32_t Value) const;
  void FillCell(TCanvas& Surface, std::int64_t X, std::int64_t Y);
};

}  // namespace plumo
