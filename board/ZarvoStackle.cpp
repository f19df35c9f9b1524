/*
 * Runs a falling-piece game as a fixed-size widget: lines of text become piece kinds, a copy of
 * one kind falls, and its cells settle into a grid that stores kind numbers. NewGame loads the
 * kinds and places the first piece; the host then calls MoveDown for each step, which locks a
 * piece that can go no lower, removes full rows and places the next. FRunning gates the moves,
 * while the size and piece-list writers work only when it is clear. The lower-case methods are the
 * Qt face; those that start a game or move a piece turn exceptions into errorOccurred.
 */
#include <plumo/ZarvoStackle.h>

#include <plumo/Exception.h>
#include <plumo/Text.h>

#include <QSizePolicy>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

namespace plumo {

namespace {

constexpr char kFieldDelimiter = ';';
constexpr int kMatrixSide = 5;
constexpr std::int32_t kDefaultSize = 4;
constexpr TColor kDefaultPieceColor = clWhite;
constexpr std::int32_t kRandomColorRange = 0xFFFFFF;  // draws 0..$FFFFFE
constexpr std::uint8_t kMinRows = 2, kMaxRows = kBoardRows;
constexpr std::uint8_t kMinColumns = 2, kMaxColumns = kBoardColumns;
constexpr std::uint8_t kDefaultBlockSize = 16;
constexpr const char* kUnknownError = "Unknown error.";

// The bits run row by row, as many to a row as the size says: "Z" with size 3 reads as 110, 011,
// 000.
const TStringList kBuiltInPieces = {
    "Stick;clWhite;4;0100010001000100",
    "Block;clRed;2;1111",
    "Z;clLime;3;110011000",
    "S;clAqua;3;011110000",
    "T;clFuchsia;3;010111000",
    "L;clBlue;3;010010011",
    "Inverse L;clYellow;3;010010110",
};

// The side of the square of a piece that is used; a hand-made TPiece may
// hold any Size, and nothing may reach outside the 5 x 5 matrix.
int UsedSize(std::int64_t Size) { return static_cast<int>(std::clamp<std::int64_t>(Size, 0, kMatrixSide)); }

// A move erases its piece and draws it again; one request to show both
// instead of one each halves Qt's share of the work.
class TShowOnce {
public:
  // ErasePiece and DrawPiece each end in a Flush of their own, so the hold has to span both calls.
  explicit TShowOnce(TCanvas& Surface) : FSurface(Surface) { FSurface.HoldFlush(true); }
  ~TShowOnce() {
    FSurface.HoldFlush(false);
    FSurface.Flush();
  }
  // A copy would release the hold when it died, while the first object still counted on it.
  TShowOnce(const TShowOnce&) = delete;
  TShowOnce& operator=(const TShowOnce&) = delete;

private:
  TCanvas& FSurface;
};

// A Qt-face int for a byte-sized writer: limited first, so that 300 is
// not read as 300 mod 256.
std::uint8_t ToByte(int Value) {
  // -5 becomes 0 and 300 becomes 255; SetRows and SetColumns then narrow the value to their own
  // ranges, so setRows(300) ends at 50 rows.
  return static_cast<std::uint8_t>(std::clamp<int>(Value, 0, std::numeric_limits<std::uint8_t>::max()));
}

// $00BBGGRR, the form of a plain colour.
TColor PlainColor(const QColor& Value) {
  // Red goes in the low byte: red 255, green 128, blue 0 gives $000080FF. Alpha is dropped.
  return static_cast<TColor>(Value.red() | Value.green() << 8 | Value.blue() << 16);
}

}  // namespace

// --- shape routines -------------------------------------------------------

void AssignPiece(TPiece& Dest, const TPiece& Source) {
  Dest.Color = Source.Color;
  Dest.Size = Source.Size;
  Dest.Name = Source.Name;
  Dest.Matrix = Source.Matrix;
}

void ClearMatrix(TShapeMatrix& M) {
  for (auto& Column : M) Column.fill(0);
}

TShapeMatrix MatrixFromBits(const std::string& Bits, std::uint8_t Size) {
  // All cells start empty, so a text that is too short leaves the rest of the square empty;
  // characters past Side x Side are ignored.
  TShapeMatrix M{};
  const int Side = UsedSize(Size);
  for (int R = 0; R < Side; ++R)
    for (int C = 0; C < Side; ++C) {
      // With Side 3, character 5 is row 1, column 2, counted from 0, and is stored as M[2][1]: the
      // text runs by rows, the matrix by columns.
      const std::size_t Index = static_cast<std::size_t>(R * Side + C);
      if (Index < Bits.size() && Bits[Index] == '1') M[C][R] = 1;
    }
  return M;
}

bool MatrixIsEmpty(const TShapeMatrix& M) {
  return std::all_of(M.begin(), M.end(), [](const auto& Column) {
    return std::all_of(Column.begin(), Column.end(), [](std::uint8_t Cell) { return Cell == 0; });
  });
}

TShapeMatrix RotateMatrix(const TShapeMatrix& M, std::uint8_t Size, std::uint8_t Direction) {
  if (Direction > 1) return M;
  TShapeMatrix Result{};
  const int Side = UsedSize(Size);
  for (int C = 0; C < Side; ++C)
    for (int R = 0; R < Side; ++R) {
      // With Side 3, the top left cell [0][0] goes to [2][0], the top right, for Direction 1, and
      // to [0][2], the bottom left, for 0. Turning within the used square keeps the piece's
      // position valid as its corner.
      if (Direction == 1)
        Result[Side - 1 - R][C] = M[C][R];
      else
        Result[R][Side - 1 - C] = M[C][R];
    }
  return Result;
}

std::string GetField(const std::string& Text, char Delimiter, std::uint16_t N) {
  if (N == 0) return {};
  std::size_t Start = 0;
  // Each pass skips one field. For field 3 of "Block;clRed;2;1111" Start goes from 0 to 6 to 12,
  // and the text up to the next delimiter is "2".
  for (std::uint16_t Field = 1; Field < N; ++Field) {
    const std::size_t Next = Text.find(Delimiter, Start);
    if (Next == std::string::npos) return {};
    Start = Next + 1;
  }
  const std::size_t End = Text.find(Delimiter, Start);
  // The last field has no delimiter after it and runs to the end of the text.
  return Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
}

// --- construction ---------------------------------------------------------

TZarvoStackle::TZarvoStackle(QWidget* AOwner)
    : TGraphicControl(AOwner), FDefaultPieces(kBuiltInPieces), FPieces(FDefaultPieces) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // FBlockSize is 0 until here, so this call gives the widget its first real size: 9 columns and
  // 20 rows of 16 pixels make 145 x 321.
  SetBlockSize(kDefaultBlockSize);
  FNextIndex = -1;
}

TZarvoStackle::~TZarvoStackle() { FreePieces(); }

// --- pieces ---------------------------------------------------------------

bool TZarvoStackle::InitPieces() {
  // Changes to FPieces, also through GetPieces, take effect only when this runs again.
  const TStringList& Source = UseDefaultPieces ? FDefaultPieces : FPieces;
  try {
    // The old kinds go first, so after an exception below the list holds just the kinds read up to
    // that point.
    FreePieces();
    FPieceList.emplace();
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (Source.empty()) throw Exception("No pieces to initialize.");

  for (std::size_t Line = 0; Line < Source.size(); ++Line) {
    const std::string& Definition = Source[Line];
    // A blank line takes no kind index. If all lines are blank the list stays empty, which
    // NextPiece, MoveDown and Drop check for through PieceCount.
    if (Definition.empty()) continue;
    TPiece Piece;
    Piece.Name = GetField(Definition, kFieldDelimiter, 1);
    Piece.Color = StringToColorDef(GetField(Definition, kFieldDelimiter, 2), kDefaultPieceColor);
    // A piece in the board's own colour would be invisible.
    while (Piece.Color == FColor) Piece.Color = FRandom.Random(kRandomColorRange);
    std::int32_t Size = kDefaultSize;
    // Set again on failure, so that the result does not depend on what a failed parse leaves in
    // Size.
    if (!TryStrToInt(GetField(Definition, kFieldDelimiter, 3), Size)) Size = kDefaultSize;
    // A size of 0 becomes 1 and 9 becomes 5. The limited size also sets the row length by which
    // the bits are read.
    Piece.Size = std::clamp(Size, 1, kMatrixSide);
    const std::string Bits = GetField(Definition, kFieldDelimiter, 4);
    Piece.Matrix = MatrixFromBits(Bits, static_cast<std::uint8_t>(Piece.Size));
    // An empty shape fits everywhere, so Drop would find no row to stop at. Line counts from 0 and
    // includes blank lines.
    if (MatrixIsEmpty(Piece.Matrix))
      throw Exception("Piece " + std::to_string(Line) + " defines an empty matrix: \"" + Bits + "\".");
    FPieceList->push_back(std::move(Piece));
  }
  return true;
}

std::int32_t TZarvoStackle::PieceCount() const {
  return FPieceList ? static_cast<std::int32_t>(FPieceList->size()) : 0;
}

void TZarvoStackle::SelectPiece(std::int32_t Index) {
  // An index out of range leaves the current piece as it was.
  if (Index < 0 || Index >= PieceCount()) return;
  if (!FCurrent) FCurrent = std::make_unique<TPiece>();
  // A copy, because Rotate changes the matrix of the current piece and the kind must keep its own
  // for later turns.
  AssignPiece(*FCurrent, (*FPieceList)[static_cast<std::size_t>(Index)]);
  FCurrentIndex = Index;
}

// FCurrent is a copy and outlives the list; settled cells are drawn in kUnknownKindColor until
// kinds are loaded again.
void TZarvoStackle::FreePieces() { FPieceList.reset(); }

// --- turn cycle -----------------------------------------------------------

void TZarvoStackle::NewGame() {
  // Seeding comes before InitPieces, which may already draw random colours.
  if (FFixedSeed)
    FRandom.SetSeed(*FFixedSeed);
  else
    FRandom.Randomize();
  // Cleared before Paint, so the old piece is not drawn on the empty board, and before InitPieces,
  // so the game stays stopped if loading throws.
  FRunning = false;
  ClearBoard();
  Paint();
  if (!InitPieces()) throw Exception("Piece initialization failure; could not start a new game.");
  // NextPiece comes after this, so its handlers see a running game.
  FRunning = true;
  NextPiece();
}

void TZarvoStackle::StopGame() { FRunning = false; }

// Clears the cells only; the caller repaints.
void TZarvoStackle::ClearBoard() {
  for (auto& Column : FBoard) Column.fill(0);
}

// Cells above the top edge never block and are never read from the board.
bool TZarvoStackle::Fits(const TShapeMatrix& Shape, std::int64_t X, std::int64_t Y) const {
  // Reads FCurrent without a check, so callers make sure that there is a piece.
  const int Side = UsedSize(FCurrent->Size);
  for (int C = 0; C < Side; ++C)
    for (int R = 0; R < Side; ++R) {
      if (Shape[C][R] == 0) continue;
      // X and Y are the board position, from 1, of the matrix corner. A stick at Y = -2 covers
      // rows -2 to 1, and only its lowest cell is compared with the board; the side walls count
      // for all four.
      const std::int64_t Column = X + C, Row = Y + R;
      if (Column < 1 || Column > FColumns || Row > FRows) return false;
      if (Row >= 1 && FBoard[static_cast<std::size_t>(Column - 1)][static_cast<std::size_t>(Row - 1)] != 0)
        return false;
    }
  return true;
}

bool TZarvoStackle::CanMove(std::int32_t DX, std::int32_t DY) {
  if (!FCurrent || !FRunning) return false;
  // Added in 64 bits, so that no DX or DY can overflow. An offset of 0, 0 asks whether the piece
  // fits where it is, as Drop does.
  return Fits(FCurrent->Matrix, std::int64_t{FPieceX} + DX, std::int64_t{FPieceY} + DY);
}

// Returns 1 when the piece fell a row, 0 when it settled or there are no kinds, and -1 when it
// came to rest with its matrix corner above row 1, which ends the game.
std::int32_t TZarvoStackle::MoveDown() {
  // Without loaded kinds there is no piece to settle or to place next.
  if (PieceCount() == 0) return 0;
  if (CanMove(0, 1)) {
    const TShowOnce Show(Canvas());
    ErasePiece(FPieceX, FPieceY);
    ++FPieceY;
    DrawPiece(FPieceX, FPieceY);
    return 1;
  }
  std::int32_t Result = 0;
  if (FPieceY <= 0) {
    Result = -1;
    // The handler may run a nested event loop that calls MoveDown again;
    // what follows works on whatever state those calls leave.
    if (FRunning) {
      // Called while FRunning is still true, and before the last piece is written into the board.
      if (OnGameEnd) OnGameEnd(this);
      Q_EMIT gameEnded();
    }
    FRunning = false;
  }
  // Locking must come first: NextPiece overwrites the piece, its position and its kind index. The
  // result is not needed, as LockPiece reports its own failures.
  LockPiece();
  NextPiece();
  // LockPiece painted before the next piece was chosen; this shows the new one.
  Paint();
  return Result;
}

bool TZarvoStackle::LockPiece() {
  if (!FCurrent) return false;
  try {
    const int Side = UsedSize(FCurrent->Size);
    for (int C = 0; C < Side; ++C)
      for (int R = 0; R < Side; ++R) {
        if (FCurrent->Matrix[C][R] == 0) continue;
        const std::int64_t Column = std::int64_t{FPieceX} + C, Row = std::int64_t{FPieceY} + R;
        // Cells above the top edge are dropped. The kind is stored plus one because 0 means empty,
        // so kind 0 settles as 1.
        if (Column >= 1 && Column <= FColumns && Row >= 1 && Row <= FRows)
          FBoard[static_cast<std::size_t>(Column - 1)][static_cast<std::size_t>(Row - 1)] = FCurrentIndex + 1;
      }
    // All cells have to be in place before rows are tested. If a row handler throws, the rows are
    // already removed, and the Paint in MoveDown still shows the result.
    CheckLines();
    Paint();
    return true;
  } catch (const std::exception& E) {
    // A failing row handler must not stop the turn: the next piece still comes.
    ReportError(QString::fromStdString(E.what()));
    return false;
  } catch (...) {
    ReportError(QString::fromLatin1(kUnknownError));
    return false;
  }
}

void TZarvoStackle::CheckLines() {
  std::int32_t Count = 0;
  std::int32_t Row = FRows;
  // Goes from the bottom up, and Row stays put after a removal because the row above has moved
  // into it. With rows 19 and 20 full, row 20 is removed twice and Count is 2.
  while (Row > 0) {
    bool Full = true;
    for (std::int32_t Column = 0; Column < FColumns && Full; ++Column) Full = FBoard[Column][Row - 1] != 0;
    if (!Full) {
      --Row;
      continue;
    }
    // Copies from the row above, starting at the full row, so each row is read before it is
    // overwritten. Row 1 has none above it and is cleared after the loop.
    for (std::int32_t R = Row; R >= 2; --R)
      for (std::int32_t Column = 0; Column < FColumns; ++Column) FBoard[Column][R - 1] = FBoard[Column][R - 2];
    for (std::int32_t Column = 0; Column < FColumns; ++Column) FBoard[Column][0] = 0;
    ++Count;
  }
  if (Count > 0) {
    // Reported once for each locked piece, with the total, when the board is already in its final
    // state.
    if (OnLineFull) OnLineFull(this, Count);
    Q_EMIT lineFull(Count);
  }
}

std::int32_t TZarvoStackle::NextPiece() {
  const std::int32_t Count = PieceCount();
  if (Count == 0) return FCurrentIndex;
  // The index drawn last turn becomes the current piece. The range check covers the first turn,
  // when it is -1, and a reload that left fewer kinds.
  SelectPiece(FNextIndex >= 0 && FNextIndex < Count ? FNextIndex : FRandom.Random(Count));
  FNextIndex = FRandom.Random(Count);

  // Extents of the filled cells: leftmost column L, top row T, width W, height H.
  int Left = kMatrixSide, Right = -1, Top = kMatrixSide, Bottom = -1;
  const int Side = UsedSize(FCurrent->Size);
  for (int C = 0; C < Side; ++C)
    for (int R = 0; R < Side; ++R)
      if (FCurrent->Matrix[C][R] != 0) {
        Left = std::min(Left, C);
        Right = std::max(Right, C);
        Top = std::min(Top, R);
        Bottom = std::max(Bottom, R);
      }
  const int L = Right < 0 ? 1 : Left + 1;
  const int W = Right < 0 ? 0 : Right - Left + 1;
  const int H = Bottom < 0 ? 0 : Bottom - Top + 1;
  // Centres the filled cells, not the matrix. For a stick on 9 columns L is 2 and W is 1, so
  // FPieceX is 4 - 0 + 2 - 2 = 4, and its filled second column lies on board column 5.
  FPieceX = FColumns / 2 - W / 2 + 2 - L;
  // A shape whose top matrix row is filled starts with its lowest cells on row 1: a stick, 4 high,
  // starts at -2.
  FPieceY = 2 - H;

  // Position and next index are set by now, so a handler can read both. An exception from it
  // reaches the caller of NextPiece.
  if (OnNewPiece) OnNewPiece(this, FCurrentIndex);
  Q_EMIT newPiece(FCurrentIndex);
  return FCurrentIndex;
}

// --- moves ----------------------------------------------------------------

bool TZarvoStackle::MoveLeft() {
  if (!CanMove(-1, 0)) return false;
  const TShowOnce Show(Canvas());
  // Erased before the position changes, since ErasePiece paints over the cells at the coordinates
  // it is given.
  ErasePiece(FPieceX, FPieceY);
  --FPieceX;
  DrawPiece(FPieceX, FPieceY);
  return true;
}

bool TZarvoStackle::MoveRight() {
  if (!CanMove(1, 0)) return false;
  const TShowOnce Show(Canvas());
  ErasePiece(FPieceX, FPieceY);
  ++FPieceX;
  DrawPiece(FPieceX, FPieceY);
  return true;
}

bool TZarvoStackle::CanRotate(std::uint8_t Direction) {
  if (!FCurrent || !FRunning) return false;
  TPiece Turned;
  AssignPiece(Turned, *FCurrent);
  // Only the copy is turned, and it is tested at the same position: a turn that hits a wall or a
  // settled cell is refused, not shifted aside.
  Turned.Matrix = RotateMatrix(Turned.Matrix, static_cast<std::uint8_t>(UsedSize(Turned.Size)), Direction);
  return Fits(Turned.Matrix, FPieceX, FPieceY);
}

void TZarvoStackle::Rotate(std::uint8_t Direction) {
  if (!FCurrent || !CanRotate(Direction)) return;
  const TShowOnce Show(Canvas());
  ErasePiece(FPieceX, FPieceY);
  FCurrent->Matrix = RotateMatrix(FCurrent->Matrix, static_cast<std::uint8_t>(UsedSize(FCurrent->Size)), Direction);
  DrawPiece(FPieceX, FPieceY);
}

bool TZarvoStackle::Drop() {
  if (PieceCount() == 0) return true;
  // Ends as the first distance that does not fit, so the piece can fall Distance - 1 rows.
  std::int32_t Distance = 1;
  while (CanMove(0, Distance)) ++Distance;
  // Lifted one row and moved straight back, a piece that cannot fall but
  // fits where it is would end where it started. Skipping both steps keeps
  // that state, and the picture: erasing the piece at the lifted place
  // would paint over settled cells lying there.
  if (Distance == 1 && CanMove(0, 0)) return true;
  {
    // The inner block ends this hold before MoveDown starts its own; HoldFlush is switched on and
    // off, and a nested release would end the outer hold.
    const TShowOnce Show(Canvas());
    ErasePiece(FPieceX, FPieceY);
    // Stops one row short and leaves the last row to MoveDown: with Distance 4 the piece moves 2
    // rows here and 1 there. It then rests unlocked until the next MoveDown. A Distance of 1 lifts
    // it one row.
    FPieceY += Distance - 2;
    DrawPiece(FPieceX, FPieceY);
  }
  MoveDown();
  return true;
}

// --- drawing --------------------------------------------------------------

TColor TZarvoStackle::CellColor(std::int32_t Value) const {
  if (Value >= 1 && Value <= PieceCount()) return (*FPieceList)[static_cast<std::size_t>(Value - 1)].Color;
  return kUnknownKindColor;
}

void TZarvoStackle::FillCell(TCanvas& Surface, std::int64_t X, std::int64_t Y) {
  const std::int64_t B = FBlockSize;
  // With 16-pixel blocks cell (2, 1) has Left 17 and Right 32, and the cell to its right starts at
  // 33.
  const std::int64_t Left = (X - 1) * B + 1, Top = (Y - 1) * B + 1, Right = X * B, Bottom = Y * B;
  // Cells wholly outside the control (above the top edge, say) are not drawn.
  if (Right <= 0 || Bottom <= 0 || Left >= Width() || Top >= Height()) return;
  Surface.FillRect(static_cast<std::int32_t>(Left), static_cast<std::int32_t>(Top), static_cast<std::int32_t>(Right),
                   static_cast<std::int32_t>(Bottom));
}

void TZarvoStackle::Paint() {
  TCanvas& Surface = Canvas();
  // Grid lines and empty cells share the board's colour, so one fill draws
  // both; only settled cells need a fill of their own.
  Surface.SetBrushColor(FColor);
  Surface.FillRect(0, 0, Width(), Height());
  for (std::int32_t X = 1; X <= FColumns; ++X)
    for (std::int32_t Y = 1; Y <= FRows; ++Y) {
      const std::int32_t Value = FBoard[X - 1][Y - 1];
      if (Value == 0) continue;
      Surface.SetBrushColor(CellColor(Value));
      FillCell(Surface, X, Y);
    }
  if (FDrawGrid)
    for (std::int32_t I = 1; I < FColumns; ++I)
      for (std::int32_t J = 1; J < FRows; ++J) Surface.SetPixel(I * FBlockSize, J * FBlockSize, FGridColor);
  // Drawn last, over settled cells and grid points; a stopped game shows no falling piece.
  if (FRunning) DrawPiece(FPieceX, FPieceY);
  Surface.Flush();
}

void TZarvoStackle::PaintPiece(TCanvas& Surface, std::int32_t X, std::int32_t Y, const TPiece* Piece, bool Erase) {
  // There is no current piece before the first SelectPiece.
  if (Piece == nullptr) return;
  // Erasing fills with the board's colour and does not bring back what lay beneath, so it suits
  // only cells that were free.
  Surface.SetBrushColor(Erase ? FColor : Piece->Color);
  const int Side = UsedSize(Piece->Size);
  for (int C = 0; C < Side; ++C)
    for (int R = 0; R < Side; ++R)
      if (Piece->Matrix[C][R] != 0) FillCell(Surface, std::int64_t{X} + C, std::int64_t{Y} + R);
  Surface.Flush();
}

void TZarvoStackle::DrawPiece(std::int32_t X, std::int32_t Y) { PaintPiece(Canvas(), X, Y, FCurrent.get(), false); }

void TZarvoStackle::ErasePiece(std::int32_t X, std::int32_t Y) { PaintPiece(Canvas(), X, Y, FCurrent.get(), true); }

// --- properties -----------------------------------------------------------

void TZarvoStackle::SetColor(TColor Value) {
  // Allowed during a game, unlike a change of size. Settled cells keep the colours of their kinds.
  FColor = Value;
  Paint();
}

void TZarvoStackle::SetGridColor(TColor Value) {
  FGridColor = Value;
  Paint();
}

void TZarvoStackle::SetDrawGrid(bool Value) {
  FDrawGrid = Value;
  Paint();
}

// Size writers only resize; a real change of size repaints later.
void TZarvoStackle::SetBlockSize(std::uint8_t Value) {
  if (FRunning) return;
  // Taken before the field changes, because sizeHint is computed from it and SizeChanged compares
  // the two.
  const QSize Before = sizeHint();
  FBlockSize = Value;
  resize(FColumns * FBlockSize + 1, FRows * FBlockSize + 1);
  SizeChanged(Before);
}

void TZarvoStackle::SetRows(std::uint8_t Value) {
  if (FRunning) return;
  const QSize Before = sizeHint();
  // The upper limit is the length of FBoard's columns, so loops up to FRows stay inside the array.
  FRows = std::clamp(Value, kMinRows, kMaxRows);
  SetHeight(FRows * FBlockSize + 1);
  SizeChanged(Before);
}

void TZarvoStackle::SetColumns(std::uint8_t Value) {
  if (FRunning) return;
  const QSize Before = sizeHint();
  FColumns = std::clamp(Value, kMinColumns, kMaxColumns);
  SetWidth(FColumns * FBlockSize + 1);
  SizeChanged(Before);
}

// Tells a layout that holds the board about its new size.
void TZarvoStackle::SizeChanged(QSize Before) {
  if (sizeHint() != Before) updateGeometry();
}

void TZarvoStackle::SetPieces(const TStringList& Value) {
  if (FRunning) return;
  // The loaded kinds stay as they are until the next InitPieces.
  FPieces = Value;
}

// --- randomness -----------------------------------------------------------

void TZarvoStackle::SetFixedSeed(std::optional<std::uint64_t> Seed) { FFixedSeed = Seed; }

std::optional<std::uint64_t> TZarvoStackle::FixedSeed() const { return FFixedSeed; }

// --- Qt face --------------------------------------------------------------

QColor TZarvoStackle::color() const { return QColor::fromRgb(ColorToRgb(FColor)); }

void TZarvoStackle::setColor(const QColor& Value) {
  // An invalid colour is ignored and the old one stays.
  if (Value.isValid()) SetColor(PlainColor(Value));
}

QColor TZarvoStackle::gridColor() const { return QColor::fromRgb(ColorToRgb(FGridColor)); }

void TZarvoStackle::setGridColor(const QColor& Value) {
  if (Value.isValid()) SetGridColor(PlainColor(Value));
}

void TZarvoStackle::setBlockSize(int Value) { SetBlockSize(ToByte(Value)); }

void TZarvoStackle::setRows(int Value) { SetRows(ToByte(Value)); }

void TZarvoStackle::setColumns(int Value) { SetColumns(ToByte(Value)); }

QStringList TZarvoStackle::pieces() const {
  QStringList Lines;
  Lines.reserve(static_cast<qsizetype>(FPieces.size()));
  for (const std::string& Line : FPieces) Lines.append(QString::fromStdString(Line));
  return Lines;
}

void TZarvoStackle::setPieces(const QStringList& Value) {
  TStringList Lines;
  Lines.reserve(static_cast<std::size_t>(Value.size()));
  for (const QString& Line : Value) Lines.push_back(Line.toStdString());
  SetPieces(Lines);
}

QSize TZarvoStackle::sizeHint() const { return QSize(FColumns * FBlockSize + 1, FRows * FBlockSize + 1); }

// Equal to sizeHint, so a layout has no smaller size to squeeze the board into.
QSize TZarvoStackle::minimumSizeHint() const { return sizeHint(); }

// Runs a call of the Qt face: whatever it throws becomes errorOccurred.
template <class F>
void TZarvoStackle::Guarded(F&& Call) {
  try {
    // Qt does not support exceptions thrown through its signal and slot calls, so none may leave
    // here. The caller's result then keeps its starting value.
    Call();
  } catch (const std::exception& E) {
    ReportError(QString::fromStdString(E.what()));
  } catch (...) {
    ReportError(QString::fromLatin1(kUnknownError));
  }
}

// Called from catch blocks, and noexcept: an exception that got out of it would end the program.
void TZarvoStackle::ReportError(const QString& Message) noexcept {
  try {
    Q_EMIT errorOccurred(Message);
  } catch (...) {
    // A receiver of the report that throws itself has no one left to tell.
  }
}

void TZarvoStackle::newGame() {
  Guarded([this] { NewGame(); });
}

void TZarvoStackle::stopGame() { StopGame(); }

int TZarvoStackle::moveDown() {
  // Also the result after an exception, so 0 alone does not tell a settled piece from a failed
  // call; errorOccurred does.
  int Result = 0;
  Guarded([this, &Result] { Result = MoveDown(); });
  return Result;
}

bool TZarvoStackle::moveLeft() {
  bool Moved = false;
  Guarded([this, &Moved] { Moved = MoveLeft(); });
  return Moved;
}

bool TZarvoStackle::moveRight() {
  bool Moved = false;
  Guarded([this, &Moved] { Moved = MoveRight(); });
  return Moved;
}

void TZarvoStackle::rotate(int direction) {
  // Any positive number turns clockwise, 0 and below counter-clockwise, so the values that
  // RotateMatrix leaves unturned do not occur here.
  Guarded([this, direction] { Rotate(direction > 0 ? 1 : 0); });
}

bool TZarvoStackle::drop() {
  // Drop itself returns only true, so false here means that it threw.
  bool Done = false;
  Guarded([this, &Done] { Done = Drop(); });
  return Done;
}

}  // namespace plumo
