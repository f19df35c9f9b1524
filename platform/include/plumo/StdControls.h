#pragma once
// Plain controls of a window: a panel with a bevelled border and a static
// text. Neither takes the keyboard focus, so keys go to the window itself.

#include <plumo/Colors.h>

#include <QFrame>
#include <QLabel>

#include <cstdint>
#include <string>

namespace plumo {

class TPanel : public QFrame {
  Q_OBJECT
public:
  explicit TPanel(QWidget* AOwner = nullptr);

  void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);
  // Fills the panel's background.
  void SetColor(TColor Value);
};

class TStaticText : public QLabel {
  Q_OBJECT
public:
  explicit TStaticText(QWidget* AOwner = nullptr);

  std::string Caption() const { return text().toStdString(); }
  void SetCaption(const std::string& Value) { setText(QString::fromStdString(Value)); }
  void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);
  void SetColor(TColor Value);
  void SetFontColor(TColor Value);
};

}  // namespace plumo
