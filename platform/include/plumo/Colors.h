#pragma once
/// \file
/// Colour values as stored in definitions and settings: $00BBGGRR for a plain
/// colour, $80000000 + n for system colour n, $1FFFFFFF for clNone.

#include <QRgb>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plumo {

/// A colour value: $00BBGGRR, a system colour or clNone.
using TColor = std::int32_t;

/// System colour n is kSystemColorBase + n.
constexpr TColor kSystemColorBase = static_cast<TColor>(0x80000000u);

/// \name Plain colours
/// The sixteen basic colours, as $00BBGGRR.
/** @{ */
constexpr TColor clBlack = 0x000000;    ///< `#000000` on screen.
constexpr TColor clMaroon = 0x000080;   ///< `#800000` on screen.
constexpr TColor clGreen = 0x008000;    ///< `#008000` on screen.
constexpr TColor clOlive = 0x008080;    ///< `#808000` on screen.
constexpr TColor clNavy = 0x800000;     ///< `#000080` on screen.
constexpr TColor clPurple = 0x800080;   ///< `#800080` on screen.
constexpr TColor clTeal = 0x808000;     ///< `#008080` on screen.
constexpr TColor clGray = 0x808080;     ///< `#808080` on screen.
constexpr TColor clSilver = 0xC0C0C0;   ///< `#C0C0C0` on screen.
constexpr TColor clRed = 0x0000FF;      ///< `#FF0000` on screen.
constexpr TColor clLime = 0x00FF00;     ///< `#00FF00` on screen.
constexpr TColor clYellow = 0x00FFFF;   ///< `#FFFF00` on screen.
constexpr TColor clBlue = 0xFF0000;     ///< `#0000FF` on screen.
constexpr TColor clFuchsia = 0xFF00FF;  ///< `#FF00FF` on screen.
constexpr TColor clAqua = 0xFFFF00;     ///< `#00FFFF` on screen.
constexpr TColor clWhite = 0xFFFFFF;    ///< `#FFFFFF` on screen.
/** @} */

/// \name System colours
/// Drawn in the application palette's colour of the group and role named.
/** @{ */
constexpr TColor clScrollBar = kSystemColorBase + 0;             ///< Active Button.
constexpr TColor clBackground = kSystemColorBase + 1;            ///< Active Window.
constexpr TColor clActiveCaption = kSystemColorBase + 2;         ///< Active Highlight.
constexpr TColor clInactiveCaption = kSystemColorBase + 3;       ///< Inactive Mid.
constexpr TColor clMenu = kSystemColorBase + 4;                  ///< Active Window.
constexpr TColor clWindow = kSystemColorBase + 5;                ///< Active Base.
constexpr TColor clWindowFrame = kSystemColorBase + 6;           ///< Active Shadow.
constexpr TColor clMenuText = kSystemColorBase + 7;              ///< Active WindowText.
constexpr TColor clWindowText = kSystemColorBase + 8;            ///< Active Text.
constexpr TColor clCaptionText = kSystemColorBase + 9;           ///< Active HighlightedText.
constexpr TColor clActiveBorder = kSystemColorBase + 10;         ///< Active Window.
constexpr TColor clInactiveBorder = kSystemColorBase + 11;       ///< Inactive Window.
constexpr TColor clAppWorkSpace = kSystemColorBase + 12;         ///< Active Dark.
constexpr TColor clHighlight = kSystemColorBase + 13;            ///< Active Highlight.
constexpr TColor clHighlightText = kSystemColorBase + 14;        ///< Active HighlightedText.
constexpr TColor clBtnFace = kSystemColorBase + 15;              ///< Active Button.
constexpr TColor clBtnShadow = kSystemColorBase + 16;            ///< Active Dark.
constexpr TColor clGrayText = kSystemColorBase + 17;             ///< Disabled Text.
constexpr TColor clBtnText = kSystemColorBase + 18;              ///< Active ButtonText.
constexpr TColor clInactiveCaptionText = kSystemColorBase + 19;  ///< Disabled WindowText.
constexpr TColor clBtnHighlight = kSystemColorBase + 20;         ///< Active Light.
constexpr TColor cl3DDkShadow = kSystemColorBase + 21;           ///< Active Shadow.
constexpr TColor cl3DLight = kSystemColorBase + 22;              ///< Active Midlight.
constexpr TColor clInfoText = kSystemColorBase + 23;             ///< Active ToolTipText.
constexpr TColor clInfoBk = kSystemColorBase + 24;               ///< Active ToolTipBase.
/** @} */

/// No colour; drawn as `#FFFFFF`.
constexpr TColor clNone = 0x1FFFFFFF;

/// The number of system colours, clScrollBar to clInfoBk.
constexpr int kSystemColorCount = 25;

/// A colour's name, as definitions and settings write it, and its value.
struct TColorName {
  std::string_view Name;  ///< Such as "clRed".
  TColor Value;           ///< The colour the name stands for.
};

/// The named colours in lookup order: the first equal name wins.
extern const std::array<TColorName, 42> ColorNames;

/// Looks a colour up by name; names are equal when they have the same length
/// and the same characters after folding a-z to capitals. Returns false and
/// leaves Color alone for a name that is not in ColorNames.
bool IdentToColor(std::string_view Name, TColor& Color);

/// Reads a colour field: a name first, then an integer; Default when neither.
TColor StringToColorDef(std::string_view Text, TColor Default);

/// The screen colour of a colour value. Plain colours map directly, system
/// colours through the application palette; any other value (clNone among
/// them) is drawn as its low three bytes read as $BBGGRR.
QRgb ColorToRgb(TColor Color);

}  // namespace plumo
