/*
 * Gives panels and static texts their geometry and colours by way of shared helpers that work on
 * any QWidget.
 */
#include <plumo/StdControls.h>

#include <QPalette>

#include <algorithm>

namespace plumo {

namespace {

void SetRoleColor(QWidget& Control, QPalette::ColorRole Role, TColor Value) {
  // Works on a copy, which keeps the control's other roles; the change takes effect only through
  // setPalette.
  QPalette Palette = Control.palette();
  // The colour is resolved now, so a system colour set here does not follow later changes of the
  // application palette.
  Palette.setColor(Role, QColor::fromRgb(ColorToRgb(Value)));
  Control.setPalette(Palette);
}

void FillBackground(QWidget& Control, TColor Value) {
  SetRoleColor(Control, QPalette::Window, Value);
  // A plain child widget does not paint its Window colour by itself; without this the parent would
  // show through.
  Control.setAutoFillBackground(true);
}

void SetGeometry(QWidget& Control, std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) {
  Control.setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
}

}  // namespace

TPanel::TPanel(QWidget* AOwner) : QFrame(AOwner) {
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void TPanel::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) {
  SetGeometry(*this, ALeft, ATop, AWidth, AHeight);
}

void TPanel::SetColor(TColor Value) { FillBackground(*this, Value); }

TStaticText::TStaticText(QWidget* AOwner) : QLabel(AOwner) {
  setFocusPolicy(Qt::NoFocus);
  // Keeps QLabel from detecting rich text, so "<b>" appears as typed.
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void TStaticText::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) {
  SetGeometry(*this, ALeft, ATop, AWidth, AHeight);
}

void TStaticText::SetColor(TColor Value) { FillBackground(*this, Value); }

void TStaticText::SetFontColor(TColor Value) { SetRoleColor(*this, QPalette::WindowText, Value); }

}  // namespace plumo
