/*
 * Turns colour names and numbers into TColor values, and TColor values into the QRgb that Qt draws
 * with. StringToColorDef tries the name table and then TryStrToInt, while ColorToRgb sorts a value
 * into plain, system or other. System colours are read from the application palette at each call,
 * so a result holds only for the palette of that moment.
 */
#include <plumo/Colors.h>

#include <plumo/Text.h>

#include <QGuiApplication>
#include <QPalette>

namespace plumo {

const std::array<TColorName, 42> ColorNames = {{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clNone", clNone},
}};

bool IdentToColor(std::string_view Name, TColor& Color) {
  for (const TColorName& Entry : ColorNames) {
    if (SameTextAsciiUpper(Entry.Name, Name)) {
      Color = Entry.Value;
      return true;
    }
  }
  return false;
}

TColor StringToColorDef(std::string_view Text, TColor Default) {
  TColor Color = Default;
  if (IdentToColor(Text, Color)) return Color;
  std::int32_t Value = 0;
  // Hexadecimal text can carry a system colour too: "$80000005" comes back as the negative number
  // that equals clWindow, and "$0000FF" as clRed.
  return TryStrToInt(Text, Value) ? Value : Default;
}

namespace {

// Which palette entry stands in for each system colour, by its number.
struct TSystemColorRole {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// Row n belongs to kSystemColorBase + n, so the order must follow the constants: clBtnFace is base
// + 15 and takes the sixteenth row. With a row too few this would still compile and leave the last
// entry zeroed, so the table must grow together with kSystemColorCount.
constexpr std::array<TSystemColorRole, kSystemColorCount> SystemColorRoles = {{
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Window},           // clBackground
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Mid},            // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::Text},             // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Window},           // clActiveBorder
    {QPalette::Inactive, QPalette::Window},         // clInactiveBorder
    {QPalette::Active, QPalette::Dark},             // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Disabled, QPalette::WindowText},     // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
}};

// Red sits in the low byte here but in the third byte of a QRgb: clMaroon, 0x000080, becomes
// qRgb(128, 0, 0).
QRgb BgrToRgb(std::uint32_t Bgr) {
  return qRgb(Bgr & 0xFF, (Bgr >> 8) & 0xFF, (Bgr >> 16) & 0xFF);
}

}  // namespace

QRgb ColorToRgb(TColor Color) {
  // System colours are negative as TColor; unsigned bits make the shift below yield 0x80 for them
  // instead of a sign-extended value.
  const auto Bits = static_cast<std::uint32_t>(Color);
  if ((Bits >> 24) == 0) return BgrToRgb(Bits);
  // Taken in 64 bits so that a value under the base turns negative instead of wrapping round:
  // clNone, 0x1FFFFFFF, fails the range test this way.
  const std::int64_t SystemIndex = static_cast<std::int64_t>(Bits) - 0x80000000LL;
  // Without a QGuiApplication there is no palette to ask, and a system colour falls through to its
  // low bytes: clBtnFace then gives qRgb(15, 0, 0).
  if (SystemIndex >= 0 && SystemIndex < kSystemColorCount && qGuiApp != nullptr) {
    const TSystemColorRole& Entry = SystemColorRoles[static_cast<std::size_t>(SystemIndex)];
    return QGuiApplication::palette().color(Entry.Group, Entry.Role).rgb();
  }
  return BgrToRgb(Bits & 0xFFFFFFu);
}

}  // namespace plumo
