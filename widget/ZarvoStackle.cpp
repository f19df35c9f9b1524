#include <plumo/ZarvoStackle.h>

#include <plumo/BoardSignals.h>

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QPointer>
#include <QSizePolicy>

#include <utility>

namespace plumo {

namespace {

// What assistive technology reads of the board: a game area named after the
// well, whose description tells the game's state, unless the host set its
// own name or description (setAccessibleName(), setAccessibleDescription()).
class TBoardAccessible final : public QAccessibleWidget {
public:
  explicit TBoardAccessible(TZarvoStackle* Board) : QAccessibleWidget(Board, QAccessible::Canvas) {}

  QString text(QAccessible::Text Text) const override {
    const auto* Board = static_cast<const TZarvoStackle*>(widget());
    if (Text == QAccessible::Name && Board->accessibleName().isEmpty()) return Board->defaultAccessibleName();
    if (Text == QAccessible::Description && Board->accessibleDescription().isEmpty())
      return Board->stateDescription();
    return QAccessibleWidget::text(Text);
  }

  // The board can hold the focus whatever its focus policy: a host's window
  // may give it the focus to tell assistive technology where play goes on.
  QAccessible::State state() const override {
    QAccessible::State State = QAccessibleWidget::state();
    State.focusable = true;
    return State;
  }

  // The child widgets, and the announcements' notification last.
  int childCount() const override { return QAccessibleWidget::childCount() + (Notice() != nullptr ? 1 : 0); }
  QAccessibleInterface* child(int Index) const override {
    if (Notice() != nullptr && Index == QAccessibleWidget::childCount())
      return QAccessible::queryAccessibleInterface(Notice());
    return QAccessibleWidget::child(Index);
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    if (Child != nullptr && Notice() != nullptr && Child->object() == Notice()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(Child);
  }

private:
  QObject* Notice() const { return static_cast<const TZarvoStackle*>(widget())->accessibleNotice(); }
};

QAccessibleInterface* BoardAccessible(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String("plumo::TZarvoStackle") || !Object->isWidgetType()) return nullptr;
  return new TBoardAccessible(static_cast<TZarvoStackle*>(Object));
}

// Tells a screen reader, if one listens, that a text of the board changed.
void AnnounceChange(TZarvoStackle& Board, QAccessible::Event Change) {
  if (!TStackleEngine::AccessibilityActive()) return;
  QAccessibleEvent Event(&Board, Change);
  QAccessible::updateAccessibility(&Event);
}

}  // namespace

TZarvoStackle::TZarvoStackle(QWidget* AOwner) : TGraphicControl(AOwner), TStackleEngine(this) {
  static const bool FactoryInstalled = [] {
    QAccessible::installFactory(BoardAccessible);
    return true;
  }();
  (void)FactoryInstalled;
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

void TZarvoStackle::PropertyChanged(TBoardProperty Property) {
  if ((Property == TBoardProperty::Rows || Property == TBoardProperty::Columns) && accessibleName().isEmpty()) {
    // An update handler of Qt's may destroy the board.
    const QPointer<TZarvoStackle> Alive(this);
    AnnounceChange(*this, QAccessible::NameChanged);
    if (!Alive) return;
  }
  EmitPropertyChanged(*this, Property);
}

void TZarvoStackle::StateDescriptionChanged() {
  if (accessibleDescription().isEmpty()) AnnounceChange(*this, QAccessible::DescriptionChanged);
}

// Without the window's picture a painter only warns, on every repaint. Only
// a picture Qt was asked to make and could not counts: a widget whose window
// has none yet (never shown, or shown but not yet given its size) paints
// wherever it is rendered to, as grab() does.
void TZarvoStackle::paintEvent(QPaintEvent* Event) {
  QBackingStore* Store = backingStore();
  if (Store != nullptr && !Store->size().isEmpty()) {
    QPaintDevice* Device = Store->paintDevice();
    if (Device == nullptr || Device->paintEngine() == nullptr) {
      if (!std::exchange(FShowFailed, true)) ReportTooLarge();
      return;
    }
  }
  FShowFailed = false;
  TGraphicControl::paintEvent(Event);
}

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

void TZarvoStackle::addAnnouncement(const QString& text) { TStackleEngine::addAnnouncement(text); }

void TZarvoStackle::announceHeights() { TStackleEngine::announceHeights(); }

void TZarvoStackle::announceLanding() { TStackleEngine::announceLanding(); }

}  // namespace plumo
