// The rules and the state: loading the kinds, the turn cycle, the moves.
#include <plumo/StackleEngine.h>

#include <plumo/Exception.h>

#include "BoardNotice.h"
#include "OutsideCalls.h"
#include "PieceCells.h"

#include <QScopeGuard>
#include <QString>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <utility>

namespace plumo {

namespace {

constexpr std::int32_t kRandomColorRange = 0xFFFFFF;  // draws 0..$FFFFFE
constexpr const char* kNoPieces = "No pieces to initialize.";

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

}  // namespace

// --- construction ---------------------------------------------------------

TStackleEngine::TStackleEngine(QObject* Sender)
    : FDefaultPieces(kBuiltInPieces), FPieces(FDefaultPieces), FSender(Sender) {
  // The observer from the first board on, so that it hears every change.
  AccessibilityActive();
}

TStackleEngine::~TStackleEngine() { FreePieces(); }

bool TStackleEngine::Announce(TBoardProperty Property) {
  return Signal([this, Property] { PropertyChanged(Property); });
}

bool TStackleEngine::DescriptionChanged() {
  return CallOutside([this] { StateDescriptionChanged(); });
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
  FWarned.reset();
  if (!ApplyWaiting()) return;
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
  if (!Value) HideGhost();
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
  return !Changed || DescriptionChanged();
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
    HidePiece();
    ++FPieceY;
    ShowPiece();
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
      Tell(TNews::GameOver);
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
  Tell(TNews::Rows, Count);
  if (!CallOutside([this, Count] {
        if (OnLineFull) OnLineFull(FSender, Count);
      }))
    return false;
  if (!Signal([this, Count] { LineFullSignal(Count); })) return false;
  return DescriptionChanged();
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
  if (!FRunning) return true;
  Tell(TNews::NewPiece);
  return DescriptionChanged();
}

// --- moves ----------------------------------------------------------------

bool TStackleEngine::MoveLeft() {
  if (!CanMove(-1, 0)) {
    if (FRunning) Tell(TNews::Blocked);
    return false;
  }
  {
    const TShowOnce Show(Surface());
    HidePiece();
    --FPieceX;
    ShowPiece();
  }
  Tell(TNews::Moved);
  return true;
}

bool TStackleEngine::MoveRight() {
  if (!CanMove(1, 0)) {
    if (FRunning) Tell(TNews::Blocked);
    return false;
  }
  {
    const TShowOnce Show(Surface());
    HidePiece();
    ++FPieceX;
    ShowPiece();
  }
  Tell(TNews::Moved);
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
  if (!FCurrent || !CanRotate(Direction)) {
    if (FCurrent && FRunning) Tell(TNews::NotTurned);
    return false;
  }
  {
    const TShowOnce Show(Surface());
    HidePiece();
    FCurrent->Matrix = RotateMatrix(FCurrent->Matrix, static_cast<std::uint8_t>(UsedSize(FCurrent->Size)), Direction);
    ShowPiece();
  }
  Tell(TNews::Turned);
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
    HidePiece();
    FPieceY += Distance - 2;
    ShowPiece();
  }
  std::int32_t Result = 0;
  Fall(Result);
  return true;
}

// --- randomness -----------------------------------------------------------

void TStackleEngine::SetFixedSeed(std::optional<std::uint64_t> Seed) {
  if (Seed == FFixedSeed) return;
  FFixedSeed = Seed;
  PropertyChanged(TBoardProperty::Seed);
}

}  // namespace plumo
