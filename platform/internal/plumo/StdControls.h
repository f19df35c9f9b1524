#pragma once
/// \file
/// Plain controls of a window: a panel with a bevelled border and a static
/// text. Neither takes the keyboard focus, so keys go to the window itself.

#include <plumo/Colors.h>

#include <QFrame>
#include <QLabel>

#include <cstdint>
#include <string>

namespace plumo {

/// A panel with a sunken bevelled border.
class TPanel : public QFrame {
  Q_OBJECT
public:
  /// A panel without focus, a child of AOwner when given.
  explicit TPanel(QWidget* AOwner = nullptr);

  /// Position in the parent and size at once; a negative size gives 0.
  void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);
  /// Fills the panel's background.
  void SetColor(TColor Value);
};

/// A line of plain text in a sunken bevelled border.
class TStaticText : public QLabel {
  Q_OBJECT
public:
  /// An empty text without focus, a child of AOwner when given.
  explicit TStaticText(QWidget* AOwner = nullptr);

  /// The text shown, as UTF-8.
  std::string Caption() const { return text().toStdString(); }
  /// Shows Value, UTF-8, as plain text.
  void SetCaption(const std::string& Value) { setText(QString::fromStdString(Value)); }
  /// Position in the parent and size at once; a negative size gives 0.
  void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);
  /// Fills the background.
  void SetColor(TColor Value);
  /// The colour of the text.
  void SetFontColor(TColor Value);
};

}  // namespace plumo
