#pragma once
// Colour values as stored in definitions and settings: $00BBGGRR for a plain
// colour, $80000000 + n for system colour n, $1FFFFFFF for clNone.

#include <QRgb>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plumo {

using TColor = std::int32_t;

constexpr TColor kSystemColorBase = static_cast<TColor>(0x80000000u);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clScrollBar = kSystemColorBase + 0;
constexpr TColor clBackground = kSystemColorBase + 1;
constexpr TColor clActiveCaption = kSystemColorBase + 2;
constexpr TColor clInactiveCaption = kSystemColorBase + 3;
constexpr TColor clMenu = kSystemColorBase + 4;
constexpr TColor clWindow = kSystemColorBase + 5;
constexpr TColor clWindowFrame = kSystemColorBase + 6;
constexpr TColor clMenuText = kSystemColorBase + 7;
constexpr TColor clWindowText = kSystemColorBase + 8;
constexpr TColor clCaptionText = kSystemColorBase + 9;
constexpr TColor clActiveBorder = kSystemColorBase + 10;
constexpr TColor clInactiveBorder = kSystemColorBase + 11;
constexpr TColor clAppWorkSpace = kSystemColorBase + 12;
constexpr TColor clHighlight = kSystemColorBase + 13;
constexpr TColor clHighlightText = kSystemColorBase + 14;
constexpr TColor clBtnFace = kSystemColorBase + 15;
constexpr TColor clBtnShadow = kSystemColorBase + 16;
constexpr TColor clGrayText = kSystemColorBase + 17;
constexpr TColor clBtnText = kSystemColorBase + 18;
constexpr TColor clInactiveCaptionText = kSystemColorBase + 19;
constexpr TColor clBtnHighlight = kSystemColorBase + 20;
constexpr TColor cl3DDkShadow = kSystemColorBase + 21;
constexpr TColor cl3DLight = kSystemColorBase + 22;
constexpr TColor clInfoText = kSystemColorBase + 23;
constexpr TColor clInfoBk = kSystemColorBase + 24;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr int kSystemColorCount = 25;

struct TColorName {
  std::string_view Name;
  TColor Value;
};

// The named colours in lookup order: the first equal name wins.
extern const std::array<TColorName, 42> ColorNames;

// Looks a colour up by name; names are equal when they have the same length
// and the same characters after folding a-z to capitals.
bool IdentToColor(std::string_view Name, TColor& Color);

// Reads a colour field: a name first, then an integer; Default when neither.
TColor StringToColorDef(std::string_view Text, TColor Default);

// The screen colour of a colour value. Plain colours map directly, system
// colours through the application palette; any other value (clNone among
// them) is drawn as its low three bytes read as $BBGGRR.
QRgb ColorToRgb(TColor Color);

}  // namespace plumo
