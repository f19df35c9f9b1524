#pragma once
// The accessible object through which the board speaks its announcements: a
// notification that is shown, and hidden and shown again for the next text,
// which screen readers speak while the keyboard focus stays on the board. It
// has no pixels of its own; assistive technology finds it among the board's
// children.

#include <QObject>
#include <QString>

namespace plumo {

class TBoardNotice final : public QObject {
public:
  // Board is the face whose child it reads as.
  explicit TBoardNotice(QObject* Board);

  QObject* Board() const { return FBoard; }
  const QString& Text() const { return FText; }
  bool Shown() const { return FShown; }
  // Shows Text, hidden first when shown already. Tells Qt's accessibility
  // update handlers, which may destroy the board and this with it.
  void Show(const QString& Text);

private:
  QObject* const FBoard;
  QString FText;
  bool FShown = false;
};

}  // namespace plumo
