/*
 * Gives screen readers an object whose accessible name is the text to speak. TNoticeAccessible
 * keeps no copy of the state but asks TBoardNotice at each query, so text and shown flag must be
 * set before the event that reports them is sent.
 */
#include "BoardNotice.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>

namespace plumo {

namespace {

class TNoticeAccessible final : public QAccessibleObject {
public:
  explicit TNoticeAccessible(TBoardNotice* Notice) : QAccessibleObject(Notice) {}

  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Notice()->Board()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QWindow* window() const override {
    const QAccessibleInterface* Board = parent();
    // A board without an accessible interface leaves the notice without a window.
    return Board != nullptr ? Board->window() : nullptr;
  }
  QString text(QAccessible::Text Text) const override {
    return Text == QAccessible::Name ? Notice()->Text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State State;
    State.invisible = !Notice()->Shown();
    State.readOnly = true;
    return State;
  }

private:
  // The cast holds because the constructor accepts nothing but a TBoardNotice.
  const TBoardNotice* Notice() const { return static_cast<const TBoardNotice*>(object()); }
};

}  // namespace

TBoardNotice::TBoardNotice(QObject* Board) : FBoard(Board) {
  // Qt's cache owns the interface and deletes it with this object.
  QAccessible::registerAccessibleInterface(new TNoticeAccessible(this));
}

void TBoardNotice::Show(const QString& Text) {
  const QPointer<TBoardNotice> Alive(this);
  if (FShown) {
    // Cleared before the event, so that a handler asking for the state already finds it invisible.
    FShown = false;
    QAccessibleEvent Hide(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&Hide);
    // A handler of the hide event may have deleted this object; the writes below would then hit
    // freed memory.
    if (!Alive) return;
  }
  FText = Text;
  FShown = true;
  QAccessibleEvent Show(this, QAccessible::ObjectShow);
  // Must stay the last step, as this handler too may delete the object.
  QAccessible::updateAccessibility(&Show);
}

}  // namespace plumo
