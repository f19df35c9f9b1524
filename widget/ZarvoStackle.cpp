#include <plumo/ZarvoStackle.h>

#include <plumo/BoardSignals.h>

#include <QSizePolicy>

namespace plumo {

TZarvoStackle::TZarvoStackle(QWidget* AOwner) : TGraphicControl(AOwner), TStackleEngine(this) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  resize(boardSize());
}

TZarvoStackle::~TZarvoStackle() = default;

void TZarvoStackle::Paint() { TStackleEngine::Paint(); }

QSize TZarvoStackle::sizeHint() const { return boardSize(); }

QSize TZarvoStackle::minimumSizeHint() const { return boardSize(); }

// --- what the engine asks of its face ---------------------------------------

TCanvas& TZarvoStackle::Surface() { return Canvas(); }

QSize TZarvoStackle::ControlSize() const { return size(); }

void TZarvoStackle::SetControlSize(QSize Value) { resize(Value); }

// Tells a layout that holds the board about its new size.
void TZarvoStackle::BoardSizeChanged() { updateGeometry(); }

void TZarvoStackle::PropertyChanged(TBoardProperty Property) { EmitPropertyChanged(*this, Property); }

void TZarvoStackle::LineFullSignal(std::int32_t Lines) { Q_EMIT lineFull(Lines); }

void TZarvoStackle::GameEndedSignal() { Q_EMIT gameEnded(); }

void TZarvoStackle::NewPieceSignal(std::int32_t Piece) { Q_EMIT newPiece(Piece); }

void TZarvoStackle::ErrorSignal(const QString& Message) { Q_EMIT errorOccurred(Message); }

// --- slots ------------------------------------------------------------------

void TZarvoStackle::newGame() { TStackleEngine::newGame(); }

void TZarvoStackle::stopGame() { TStackleEngine::stopGame(); }

int TZarvoStackle::moveDown() { return static_cast<int>(TStackleEngine::moveDown()); }

bool TZarvoStackle::moveLeft() { return TStackleEngine::moveLeft(); }

bool TZarvoStackle::moveRight() { return TStackleEngine::moveRight(); }

bool TZarvoStackle::rotate(int direction) { return TStackleEngine::rotate(direction); }

bool TZarvoStackle::drop() { return TStackleEngine::drop(); }

}  // namespace plumo
