#include <plumo/StackleEngine.h>

#include <plumo/Exception.h>
#include <plumo/Text.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QObject>
#include <QScopeGuard>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <utility>

namespace plumo {

namespace {

constexpr char kFieldDelimiter = ';';
constexpr int kMatrixSide = 5;
constexpr std::int32_t kDefaultSize = 4;
constexpr TColor kDefaultPieceColor = clWhite;
constexpr std::int32_t kRandomColorRange = 0xFFFFFF;  // draws 0..$FFFFFE
constexpr std::uint8_t kMinRows = 2, kMaxRows = kBoardRows;
constexpr std::uint8_t kMinColumns = 2, kMaxColumns = kBoardColumns;
constexpr const char* kNoPieces = "No pieces to initialize.";
constexpr const char* kUnknownError = "Unknown error.";
constexpr const char* kTooLarge = "The board is too large to draw.";

const TStringList kBuiltInPieces = {
    "Stick;clWhite;4;0100010001000100",
    "Block;clRed;2;1111",
    "Z;clLime;3;110011000",
    "S;clAqua;3;011110000",
    "T;clFuchsia;3;010111000",
    "L;clBlue;3;010010011",
    "Inverse L;clYellow;3;010010110",
};

// A move erases its piece and draws it again; one request to show both
// instead of one each halves the face's share of the work.
class TShowOnce {
public:
  explicit TShowOnce(TCanvas& Canvas) : FCanvas(Canvas) { FCanvas.HoldFlush(true); }
  ~TShowOnce() {
    FCanvas.HoldFlush(false);
    FCanvas.Flush();
  }
  TShowOnce(const TShowOnce&) = delete;
  TShowOnce& operator=(const TShowOnce&) = delete;

private:
  TCanvas& FCanvas;
};

// A Qt-style int for a byte-sized writer: limited first, so that 300 is
// not read as 300 mod 256.
std::uint8_t ToByte(int Value) {
  return static_cast<std::uint8_t>(std::clamp<int>(Value, 0, std::numeric_limits<std::uint8_t>::max()));
}

std::uint8_t RowsWithin(std::uint8_t Value) { return std::clamp(Value, kMinRows, kMaxRows); }

std::uint8_t ColumnsWithin(std::uint8_t Value) { return std::clamp(Value, kMinColumns, kMaxColumns); }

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
TPiece ReadDefinition(const std::string& Definition) {
  TPiece Piece;
  Piece.Name = GetField(Definition, kFieldDelimiter, 1);
  Piece.Color = StringToColorDef(GetField(Definition, kFieldDelimiter, 2), kDefaultPieceColor);
  std::int32_t Size = kDefaultSize;
  if (!TryStrToInt(GetField(Definition, kFieldDelimiter, 3), Size)) Size = kDefaultSize;
  Piece.Size = std::clamp(Size, 1, kMatrixSide);
  Piece.Matrix = MatrixFromBits(GetField(Definition, kFieldDelimiter, 4), static_cast<std::uint8_t>(Piece.Size));
  return Piece;
}

// $00BBGGRR, the form of a plain colour.
TColor PlainColor(const QColor& Value) {
  return static_cast<TColor>(Value.red() | Value.green() << 8 | Value.blue() << 16);
}

}  // namespace

const char* PropertyName(TBoardProperty Property) {
  switch (Property) {
    case TBoardProperty::Color: return "color";
    case TBoardProperty::GridColor: return "gridColor";
    case TBoardProperty::BlockSize: return "blockSize";
    case TBoardProperty::Rows: return "rows";
    case TBoardProperty::Columns: return "columns";
    case TBoardProperty::DrawGrid: return "drawGrid";
    case TBoardProperty::Pieces: return "pieces";
    case TBoardProperty::UseDefaultPieces: return "useDefaultPieces";
    case TBoardProperty::Running: return "running";
    case TBoardProperty::Seed: return "seed";
    case TBoardProperty::Paused: return "paused";
    case TBoardProperty::NextPiece: return "nextPiece";
    case TBoardProperty::Lines: return "lines";
  }
  return "";
}

// --- construction ---------------------------------------------------------

TStackleEngine::TStackleEngine(QObject* Sender)
    : FDefaultPieces(kBuiltInPieces), FPieces(FDefaultPieces), FSender(Sender) {
  // The observer from the first board on, so that it hears every change.
  AccessibilityActive();
}

bool TStackleEngine::AccessibilityActive() {
  struct TObserver final : QAccessible::ActivationObserver {
    TObserver() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool Value) override { Active = Value; }
    bool Active = QAccessible::isActive();
  };
  // Never destroyed: Qt's list of observers may outlive any static here.
  static const TObserver* const Observer = new TObserver;
  return Observer->Active;
}

TStackleEngine::~TStackleEngine() { FreePieces(); }

// Outside code may destroy the board: what follows a call of it must not
// touch the board unless it survived.
template <class F>
bool TStackleEngine::CallOutside(F&& Call) {
  const std::weak_ptr<const bool> Alive = FLife;
  Call();
  return !Alive.expired();
}

// A receiver of a Qt signal may also start a new game: what raised the
// signal belongs to the old one and stops there.
template <class F>
bool TStackleEngine::Signal(F&& Call) {
  const std::uint64_t Games = FGames;
  return CallOutside(std::forward<F>(Call)) && FGames == Games;
}

bool TStackleEngine::Announce(TBoardProperty Property) {
  return Signal([this, Property] { PropertyChanged(Property); });
}

// --- pieces ---------------------------------------------------------------

bool TStackleEngine::InitPieces() {
  const TStringList& Source = UseDefaultPieces ? FDefaultPieces : FPieces;
  try {
    FreePieces();
    FPieceList.emplace();
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (Source.empty()) throw Exception(kNoPieces);

  for (std::size_t Line = 0; Line < Source.size(); ++Line) {
    const std::string& Definition = Source[Line];
    if (Definition.empty()) continue;
    TPiece Piece = ReadDefinition(Definition);
    // A piece in the board's own colour would be invisible.
    while (Piece.Color == FColor) Piece.Color = FRandom.Random(kRandomColorRange);
    if (MatrixIsEmpty(Piece.Matrix))
      throw Exception("Piece " + std::to_string(Line) + " defines an empty matrix: \"" +
                      GetField(Definition, kFieldDelimiter, 4) + "\".");
    FPieceList->push_back(std::move(Piece));
  }
  // Only empty lines would start a game in which nothing ever falls.
  if (FPieceList->empty()) throw Exception(kNoPieces);
  // Fewer kinds than before may leave the kind drawn ahead unloaded.
  if (FNextPiece >= PieceCount()) SetNextPiece(-1);
  return true;
}

std::int32_t TStackleEngine::PieceCount() const {
  return FPieceList ? static_cast<std::int32_t>(FPieceList->size()) : 0;
}

void TStackleEngine::SelectPiece(std::int32_t Index) {
  if (Index < 0 || Index >= PieceCount()) return;
  if (!FCurrent) FCurrent = std::make_unique<TPiece>();
  AssignPiece(*FCurrent, (*FPieceList)[static_cast<std::size_t>(Index)]);
  FCurrentIndex = Index;
}

void TStackleEngine::FreePieces() { FPieceList.reset(); }

// --- turn cycle -----------------------------------------------------------

void TStackleEngine::NewGame() {
  ++FGames;
  if (FFixedSeed) {
    FRandom.SetSeed(*FFixedSeed);
    // A kind drawn ahead in the game before would start this one differently.
    FNextIndex = -1;
  } else {
    FRandom.Randomize();
  }
  if (!SetRunning(false)) return;
  ClearBoard();
  if (std::exchange(FLines, 0) != 0 && !Announce(TBoardProperty::Lines)) return;
  Paint();
  if (!InitPieces()) throw Exception("Piece initialization failure; could not start a new game.");
  if (!SetRunning(true)) return;
  std::int32_t Index = 0;
  PlaceNext(Index);
}

void TStackleEngine::StopGame() { SetRunning(false); }

// A game that stops is no longer paused and has no next piece; receivers of
// runningChanged already see that.
bool TStackleEngine::SetRunning(bool Value) {
  FRunning = Value;
  const bool Resumed = !Value && std::exchange(FPaused, false);
  const bool NextForgotten = !Value && std::exchange(FNextPiece, -1) != -1;
  const bool Changed = FRunningShown != Value;
  if (Changed) {
    FRunningShown = Value;
    if (!Announce(TBoardProperty::Running)) return false;
  }
  if (Resumed && !Announce(TBoardProperty::Paused)) return false;
  if (NextForgotten && !Announce(TBoardProperty::NextPiece)) return false;
  if (Changed) StateDescriptionChanged();
  return true;
}

bool TStackleEngine::SetNextPiece(std::int32_t Value) {
  if (Value == FNextPiece) return true;
  FNextPiece = Value;
  return Announce(TBoardProperty::NextPiece);
}

void TStackleEngine::ClearBoard() {
  for (auto& Column : FBoard) Column.fill(0);
}

// Cells above the top edge never block and are never read from the board.
bool TStackleEngine::Fits(const TShapeMatrix& Shape, std::int64_t X, std::int64_t Y) const {
  return EveryFilledCell(Shape, FCurrent->Size, [&](int C, int R) {
    const std::int64_t Column = X + C, Row = Y + R;
    if (Column < 1 || Column > FColumns || Row > FRows) return false;
    return Row < 1 || FBoard[static_cast<std::size_t>(Column - 1)][static_cast<std::size_t>(Row - 1)] == 0;
  });
}

// Whether the current piece covers a settled cell where it stands, as a new
// piece placed on a full well does.
bool TStackleEngine::OnSettledCells() const {
  if (!FCurrent) return false;
  return !EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [&](int C, int R) {
    const std::int64_t Column = std::int64_t{FPieceX} + C, Row = std::int64_t{FPieceY} + R;
    return !(Column >= 1 && Column <= FColumns && Row >= 1 && Row <= FRows &&
             FBoard[static_cast<std::size_t>(Column - 1)][static_cast<std::size_t>(Row - 1)] != 0);
  });
}

bool TStackleEngine::CanMove(std::int32_t DX, std::int32_t DY) {
  if (!FCurrent || !FRunning) return false;
  return Fits(FCurrent->Matrix, std::int64_t{FPieceX} + DX, std::int64_t{FPieceY} + DY);
}

std::int32_t TStackleEngine::MoveDown() {
  std::int32_t Result = 0;
  Fall(Result);
  return Result;
}

bool TStackleEngine::Fall(std::int32_t& Result) {
  Result = 0;
  // Without loaded kinds there is no piece to settle or to place next.
  if (PieceCount() == 0) return true;
  if (CanMove(0, 1)) {
    const TShowOnce Show(Surface());
    ErasePiece(FPieceX, FPieceY);
    ++FPieceY;
    DrawPiece(FPieceX, FPieceY);
    Result = 1;
    return true;
  }
  // The landing reports to outside code from here on.
  const std::weak_ptr<const bool> Alive = FLife;
  ++FReporting;
  const auto Reported = qScopeGuard([this, &Alive] {
    if (!Alive.expired()) --FReporting;
  });
  // A piece of one row only is placed inside the well, so sticking out is
  // not the only way a full well shows.
  if (FPieceY <= 0 || OnSettledCells()) {
    Result = -1;
    // The handler may run a nested event loop that calls MoveDown again;
    // what follows works on whatever state those calls leave.
    if (FRunning) {
      if (!CallOutside([this] {
            if (OnGameEnd) OnGameEnd(FSender);
          }))
        return false;
      if (!Signal([this] { GameEndedSignal(); })) return false;
    }
    if (!SetRunning(false)) return false;
  }
  bool Locked = false;
  if (!Lock(Locked)) return false;
  std::int32_t Index = 0;
  if (!PlaceNext(Index)) return false;
  Paint();
  return true;
}

bool TStackleEngine::LockPiece() {
  bool Locked = false;
  Lock(Locked);
  return Locked;
}

bool TStackleEngine::Lock(bool& Locked) {
  Locked = false;
  if (!FCurrent) return true;
  const std::weak_ptr<const bool> Alive = FLife;
  const auto Report = [this, &Alive](const QString& Message) {
    if (Alive.expired()) return false;
    ReportError(Message);
    return !Alive.expired();
  };
  try {
    EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [this](int C, int R) {
      const std::int64_t Column = std::int64_t{FPieceX} + C, Row = std::int64_t{FPieceY} + R;
      if (Column >= 1 && Column <= FColumns && Row >= 1 && Row <= FRows)
        FBoard[static_cast<std::size_t>(Column - 1)][static_cast<std::size_t>(Row - 1)] = FCurrentIndex + 1;
      return true;
    });
    if (!RemoveFullRows()) return false;
    Paint();
    Locked = true;
    return true;
  } catch (const std::exception& E) {
    // A failing row handler must not stop the turn: the next piece still comes.
    return Report(QString::fromStdString(E.what()));
  } catch (...) {
    return Report(QString::fromLatin1(kUnknownError));
  }
}

void TStackleEngine::CheckLines() { RemoveFullRows(); }

bool TStackleEngine::RemoveFullRows() {
  std::int32_t Count = 0;
  std::int32_t Row = FRows;
  while (Row > 0) {
    bool Full = true;
    for (std::int32_t Column = 0; Column < FColumns && Full; ++Column) Full = FBoard[Column][Row - 1] != 0;
    if (!Full) {
      --Row;
      continue;
    }
    for (std::int32_t R = Row; R >= 2; --R)
      for (std::int32_t Column = 0; Column < FColumns; ++Column) FBoard[Column][R - 1] = FBoard[Column][R - 2];
    for (std::int32_t Column = 0; Column < FColumns; ++Column) FBoard[Column][0] = 0;
    ++Count;
  }
  if (Count == 0) return true;
  FLines = FLines > std::numeric_limits<std::int32_t>::max() - Count ? std::numeric_limits<std::int32_t>::max()
                                                                      : FLines + Count;
  if (!Announce(TBoardProperty::Lines)) return false;
  if (!CallOutside([this, Count] {
        if (OnLineFull) OnLineFull(FSender, Count);
      }))
    return false;
  if (!Signal([this, Count] { LineFullSignal(Count); })) return false;
  StateDescriptionChanged();
  return true;
}

std::int32_t TStackleEngine::NextPiece() {
  std::int32_t Index = FCurrentIndex;
  PlaceNext(Index);
  return Index;
}

bool TStackleEngine::PlaceNext(std::int32_t& Index) {
  const std::int32_t Count = PieceCount();
  Index = FCurrentIndex;
  if (Count == 0) return true;
  SelectPiece(FNextIndex >= 0 && FNextIndex < Count ? FNextIndex : FRandom.Random(Count));
  FNextIndex = FRandom.Random(Count);

  // Extents of the filled cells: leftmost column L, top row T, width W, height H.
  int Left = kMatrixSide, Right = -1, Top = kMatrixSide, Bottom = -1;
  EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [&](int C, int R) {
    Left = std::min(Left, C);
    Right = std::max(Right, C);
    Top = std::min(Top, R);
    Bottom = std::max(Bottom, R);
    return true;
  });
  const int L = Right < 0 ? 1 : Left + 1;
  const int W = Right < 0 ? 0 : Right - Left + 1;
  const int H = Bottom < 0 ? 0 : Bottom - Top + 1;
  FPieceX = FColumns / 2 - W / 2 + 2 - L;
  FPieceY = 2 - H;

  Index = FCurrentIndex;
  if (!SetNextPiece(FRunning ? FNextIndex : -1)) return false;
  if (!CallOutside([this, Index] {
        if (OnNewPiece) OnNewPiece(FSender, Index);
      }))
    return false;
  if (!Signal([this, Index] { NewPieceSignal(Index); })) return false;
  // Without a game the description names no piece: nothing new to tell.
  if (FRunning) StateDescriptionChanged();
  return true;
}

// --- moves ----------------------------------------------------------------

bool TStackleEngine::MoveLeft() {
  if (!CanMove(-1, 0)) return false;
  const TShowOnce Show(Surface());
  ErasePiece(FPieceX, FPieceY);
  --FPieceX;
  DrawPiece(FPieceX, FPieceY);
  return true;
}

bool TStackleEngine::MoveRight() {
  if (!CanMove(1, 0)) return false;
  const TShowOnce Show(Surface());
  ErasePiece(FPieceX, FPieceY);
  ++FPieceX;
  DrawPiece(FPieceX, FPieceY);
  return true;
}

bool TStackleEngine::CanRotate(std::uint8_t Direction) {
  if (!FCurrent || !FRunning) return false;
  TPiece Turned;
  AssignPiece(Turned, *FCurrent);
  Turned.Matrix = RotateMatrix(Turned.Matrix, static_cast<std::uint8_t>(UsedSize(Turned.Size)), Direction);
  return Fits(Turned.Matrix, FPieceX, FPieceY);
}

void TStackleEngine::Rotate(std::uint8_t Direction) { Turn(Direction); }

bool TStackleEngine::Turn(std::uint8_t Direction) {
  if (!FCurrent || !CanRotate(Direction)) return false;
  const TShowOnce Show(Surface());
  ErasePiece(FPieceX, FPieceY);
  FCurrent->Matrix = RotateMatrix(FCurrent->Matrix, static_cast<std::uint8_t>(UsedSize(FCurrent->Size)), Direction);
  DrawPiece(FPieceX, FPieceY);
  return true;
}

bool TStackleEngine::Drop() {
  if (PieceCount() == 0) return true;
  std::int32_t Distance = 1;
  while (CanMove(0, Distance)) ++Distance;
  // Lifted one row and moved straight back, a piece that cannot fall but
  // fits where it is would end where it started. Skipping both steps keeps
  // that state, and the picture: erasing the piece at the lifted place
  // would paint over settled cells lying there.
  if (Distance == 1 && CanMove(0, 0)) return true;
  {
    const TShowOnce Show(Surface());
    ErasePiece(FPieceX, FPieceY);
    FPieceY += Distance - 2;
    DrawPiece(FPieceX, FPieceY);
  }
  std::int32_t Result = 0;
  Fall(Result);
  return true;
}

// --- drawing --------------------------------------------------------------

TColor TStackleEngine::CellColor(std::int32_t Value) const {
  if (Value >= 1 && Value <= PieceCount()) return (*FPieceList)[static_cast<std::size_t>(Value - 1)].Color;
  return kUnknownKindColor;
}

TStackleEngine::TCellLayout TStackleEngine::CellLayout() const { return {FBlockSize, 1}; }

void TStackleEngine::FillCell(TCanvas& Canvas, const TCellLayout& Layout, std::int64_t X, std::int64_t Y) {
  const std::int64_t P = Layout.Pitch, L = Layout.Line;
  const std::int64_t Left = (X - 1) * P + L, Top = (Y - 1) * P + L, Right = X * P, Bottom = Y * P;
  // Cells wholly outside the control (above the top edge, say) are not drawn.
  if (Right <= 0 || Bottom <= 0 || Left >= Canvas.Width() || Top >= Canvas.Height()) return;
  Canvas.FillRect(static_cast<std::int32_t>(Left), static_cast<std::int32_t>(Top), static_cast<std::int32_t>(Right),
                  static_cast<std::int32_t>(Bottom));
}

void TStackleEngine::Paint() {
  TCanvas& Canvas = Surface();
  if (Canvas.Failed()) return ReportTooLarge();
  FTooLargeReported = false;
  const TCellLayout Layout = CellLayout();
  // Grid lines and empty cells share the board's colour, so one fill draws
  // both; only settled cells need a fill of their own.
  Canvas.SetBrushColor(FColor);
  Canvas.FillRect(0, 0, Canvas.Width(), Canvas.Height());
  for (std::int32_t X = 1; X <= FColumns; ++X)
    for (std::int32_t Y = 1; Y <= FRows; ++Y) {
      const std::int32_t Value = FBoard[X - 1][Y - 1];
      if (Value == 0) continue;
      Canvas.SetBrushColor(CellColor(Value));
      FillCell(Canvas, Layout, X, Y);
    }
  if (FDrawGrid)
    for (std::int32_t I = 1; I < FColumns; ++I)
      for (std::int32_t J = 1; J < FRows; ++J)
        Canvas.SetPixels(QRect(I * Layout.Pitch, J * Layout.Pitch, Layout.Line, Layout.Line), FGridColor);
  if (FRunning) DrawPiece(FPieceX, FPieceY);
  Canvas.Flush();
}

void TStackleEngine::PaintPiece(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const TPiece* Piece, bool Erase) {
  if (Piece == nullptr) return;
  Canvas.SetBrushColor(Erase ? FColor : Piece->Color);
  const TCellLayout Layout = CellLayout();
  EveryFilledCell(Piece->Matrix, Piece->Size, [&](int C, int R) {
    FillCell(Canvas, Layout, std::int64_t{X} + C, std::int64_t{Y} + R);
    return true;
  });
  Canvas.Flush();
}

void TStackleEngine::DrawPiece(std::int32_t X, std::int32_t Y) { PaintPiece(Surface(), X, Y, FCurrent.get(), false); }

void TStackleEngine::ErasePiece(std::int32_t X, std::int32_t Y) { PaintPiece(Surface(), X, Y, FCurrent.get(), true); }

// --- properties -----------------------------------------------------------

void TStackleEngine::SetColor(TColor Value) {
  const bool Changed = Value != FColor;
  FColor = Value;
  Paint();
  if (Changed) PropertyChanged(TBoardProperty::Color);
}

void TStackleEngine::SetGridColor(TColor Value) {
  const bool Changed = Value != FGridColor;
  FGridColor = Value;
  Paint();
  if (Changed) PropertyChanged(TBoardProperty::GridColor);
}

void TStackleEngine::SetDrawGrid(bool Value) {
  const bool Changed = Value != FDrawGrid;
  FDrawGrid = Value;
  Paint();
  if (Changed) PropertyChanged(TBoardProperty::DrawGrid);
}

QSize TStackleEngine::boardSize() const { return QSize(FColumns * FBlockSize + 1, FRows * FBlockSize + 1); }

// Size writers only resize the control; a real change of size repaints later.
void TStackleEngine::Resize(QSize Control, QSize BoardBefore, std::optional<TBoardProperty> Changed) {
  if (!CallOutside([this, Control] { SetControlSize(Control); })) return;
  if (boardSize() != BoardBefore && !CallOutside([this] { BoardSizeChanged(); })) return;
  if (Changed) PropertyChanged(*Changed);
}

void TStackleEngine::SetBlockSize(std::uint8_t Value) {
  if (FRunning) return;
  const QSize Before = boardSize();
  const bool Changed = Value != FBlockSize;
  FBlockSize = Value;
  Resize(boardSize(), Before, Changed ? std::optional(TBoardProperty::BlockSize) : std::nullopt);
}

void TStackleEngine::SetRows(std::uint8_t Value) {
  if (FRunning) return;
  const QSize Before = boardSize();
  const std::uint8_t Old = FRows;
  FRows = RowsWithin(Value);
  Resize(QSize(ControlSize().width(), boardSize().height()), Before,
         FRows != Old ? std::optional(TBoardProperty::Rows) : std::nullopt);
}

void TStackleEngine::SetColumns(std::uint8_t Value) {
  if (FRunning) return;
  const QSize Before = boardSize();
  const std::uint8_t Old = FColumns;
  FColumns = ColumnsWithin(Value);
  Resize(QSize(boardSize().width(), ControlSize().height()), Before,
         FColumns != Old ? std::optional(TBoardProperty::Columns) : std::nullopt);
}

void TStackleEngine::SetPieces(const TStringList& Value) {
  if (FRunning || Value == FPieces) return;
  FPieces = Value;
  PropertyChanged(TBoardProperty::Pieces);
}

// --- randomness -----------------------------------------------------------

void TStackleEngine::SetFixedSeed(std::optional<std::uint64_t> Seed) {
  if (Seed == FFixedSeed) return;
  FFixedSeed = Seed;
  PropertyChanged(TBoardProperty::Seed);
}

// --- Qt-style surface -----------------------------------------------------

QColor TStackleEngine::color() const { return QColor::fromRgb(ColorToRgb(FColor)); }

void TStackleEngine::setColor(const QColor& Value) {
  if (Value.isValid()) SetColor(PlainColor(Value));
}

QColor TStackleEngine::gridColor() const { return QColor::fromRgb(ColorToRgb(FGridColor)); }

void TStackleEngine::setGridColor(const QColor& Value) {
  if (Value.isValid()) SetGridColor(PlainColor(Value));
}

void TStackleEngine::WriteRefused(TBoardProperty) {}

void TStackleEngine::setBlockSize(int Value) {
  if (FRunning) {
    if (ToByte(Value) != FBlockSize) WriteRefused(TBoardProperty::BlockSize);
    return;
  }
  SetBlockSize(ToByte(Value));
}

void TStackleEngine::setRows(int Value) {
  if (FRunning) {
    if (RowsWithin(ToByte(Value)) != FRows) WriteRefused(TBoardProperty::Rows);
    return;
  }
  SetRows(ToByte(Value));
}

void TStackleEngine::setColumns(int Value) {
  if (FRunning) {
    if (ColumnsWithin(ToByte(Value)) != FColumns) WriteRefused(TBoardProperty::Columns);
    return;
  }
  SetColumns(ToByte(Value));
}

QStringList TStackleEngine::pieces() const {
  QStringList Lines;
  Lines.reserve(static_cast<qsizetype>(FPieces.size()));
  for (const std::string& Line : FPieces) Lines.append(QString::fromStdString(Line));
  return Lines;
}

void TStackleEngine::setPieces(const QStringList& Value) {
  TStringList Lines;
  Lines.reserve(static_cast<std::size_t>(Value.size()));
  for (const QString& Line : Value) Lines.push_back(Line.toStdString());
  if (FRunning) {
    if (Lines != FPieces) WriteRefused(TBoardProperty::Pieces);
    return;
  }
  SetPieces(Lines);
}

void TStackleEngine::setUseDefaultPieces(bool Value) {
  if (Value == UseDefaultPieces) return;
  UseDefaultPieces = Value;
  PropertyChanged(TBoardProperty::UseDefaultPieces);
}

int TStackleEngine::seed() const {
  if (!FFixedSeed) return -1;
  return static_cast<int>(std::min<std::uint64_t>(*FFixedSeed, std::numeric_limits<int>::max()));
}

void TStackleEngine::setSeed(int Value) {
  SetFixedSeed(Value < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(Value)));
}

void TStackleEngine::setPaused(bool Value) {
  if ((Value && !FRunning) || Value == FPaused) return;
  FPaused = Value;
  if (CallOutside([this] { PropertyChanged(TBoardProperty::Paused); })) StateDescriptionChanged();
}

void TStackleEngine::StateDescriptionChanged() {}

QString TStackleEngine::defaultAccessibleName() const {
  return QCoreApplication::translate("plumo::Board", "%1 by %2 game board").arg(FColumns).arg(FRows);
}

QString TStackleEngine::stateDescription() const {
  const auto Tr = [](const char* Text) { return QCoreApplication::translate("plumo::Board", Text); };
  QStringList Parts;
  if (!FRunning) {
    Parts << Tr("No game running.");
  } else {
    if (FPaused) Parts << Tr("Paused.");
    if (FCurrent) {
      // The column of the piece's leftmost cell, as the player sees it.
      int Left = kMatrixSide;
      EveryFilledCell(FCurrent->Matrix, FCurrent->Size, [&Left](int C, int) {
        Left = std::min(Left, C);
        return true;
      });
      Parts << Tr("%1 falling in column %2.").arg(QString::fromStdString(FCurrent->Name)).arg(FPieceX + Left);
    }
    const QString Next = pieceInfo(nextPiece()).toMap().value(QStringLiteral("name")).toString();
    if (nextPiece() >= 0) Parts << Tr("Next: %1.").arg(Next);
  }
  Parts << Tr("Rows removed: %1.").arg(FLines);
  return Parts.join(QLatin1Char(' '));
}

int TStackleEngine::nextPiece() const { return FNextPiece < PieceCount() ? FNextPiece : -1; }

QVariant TStackleEngine::pieceInfo(int Piece) const {
  std::optional<TPiece> Kind;
  if (FRunning) {
    if (Piece >= 0 && Piece < PieceCount()) Kind = (*FPieceList)[static_cast<std::size_t>(Piece)];
  } else if (Piece >= 0) {
    // As InitPieces reads them: a line it would refuse ends the list.
    int Index = 0;
    for (const std::string& Definition : UseDefaultPieces ? FDefaultPieces : FPieces) {
      if (Definition.empty()) continue;
      TPiece Read = ReadDefinition(Definition);
      if (MatrixIsEmpty(Read.Matrix)) break;
      if (Index++ == Piece) {
        Kind = std::move(Read);
        break;
      }
    }
  }
  if (!Kind) return QVariantMap();
  QVariantList Cells;
  EveryFilledCell(Kind->Matrix, Kind->Size, [&Cells](int C, int R) {
    Cells.append(QVariantMap{{QStringLiteral("x"), C}, {QStringLiteral("y"), R}});
    return true;
  });
  return QVariantMap{{QStringLiteral("name"), QString::fromStdString(Kind->Name)},
                     {QStringLiteral("color"), QColor::fromRgb(ColorToRgb(Kind->Color))},
                     {QStringLiteral("size"), Kind->Size},
                     {QStringLiteral("cells"), Cells}};
}

// Runs a Qt-style call: whatever it throws becomes errorOccurred, unless the
// board is gone by then.
template <class F>
void TStackleEngine::Guarded(F&& Call) {
  const std::weak_ptr<const bool> Alive = FLife;
  try {
    Call();
  } catch (const std::exception& E) {
    if (!Alive.expired()) ReportError(QString::fromStdString(E.what()));
  } catch (...) {
    if (!Alive.expired()) ReportError(QString::fromLatin1(kUnknownError));
  }
}

// Drawing goes on in the middle of many calls: the report waits for the
// event loop, so that a receiver that destroys the board finds no call of
// it still at work. Once for each size that cannot be drawn.
void TStackleEngine::ReportTooLarge() {
  if (std::exchange(FTooLargeReported, true)) return;
  QMetaObject::invokeMethod(
      FSender, [this, Alive = std::weak_ptr<const bool>(FLife)] {
        if (!Alive.expired()) ReportError(QString::fromLatin1(kTooLarge));
      },
      Qt::QueuedConnection);
}

void TStackleEngine::ReportError(const QString& Message) noexcept {
  try {
    ErrorSignal(Message);
  } catch (...) {
    // A receiver of the report that throws itself has no one left to tell.
  }
}

void TStackleEngine::newGame() {
  Guarded([this] { NewGame(); });
}

TStep TStackleEngine::moveDown() {
  if (!FRunning) return TStep::Ended;
  if (Held()) return TStep::Held;
  std::int32_t Result = 0;
  Guarded([this, &Result] { Result = MoveDown(); });
  return static_cast<TStep>(Result);
}

bool TStackleEngine::moveLeft() {
  bool Moved = false;
  if (!Held()) Guarded([this, &Moved] { Moved = MoveLeft(); });
  return Moved;
}

bool TStackleEngine::moveRight() {
  bool Moved = false;
  if (!Held()) Guarded([this, &Moved] { Moved = MoveRight(); });
  return Moved;
}

bool TStackleEngine::rotate(int Direction) {
  bool Turned = false;
  if (!Held()) Guarded([this, &Turned, Direction] { Turned = Turn(Direction > 0 ? 1 : 0); });
  return Turned;
}

bool TStackleEngine::drop() {
  bool Done = false;
  if (!Held()) Guarded([this, &Done] { Done = Drop(); });
  return Done;
}

}  // namespace plumo
