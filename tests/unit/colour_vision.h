// What tells colours apart: the contrast of two colours, the CIEDE2000
// difference of two CIELAB colours, and colours as people with dichromacy
// see them.

#pragma once

#include <QColor>

#include <array>

namespace colour_vision {

// L*, a*, b* under D65.
using Lab = std::array<double, 3>;

enum class Vision { Typical, Protanopia, Deuteranopia, Tritanopia };

// The contrast ratio of two colours, 1 to 21, from their relative luminance.
double Contrast(const QColor& A, const QColor& B);

// Colour as seen with Vision (fully dichromatic), in CIELAB.
Lab Seen(const QColor& Colour, Vision Vision);

// The CIEDE2000 colour difference, with kL = kC = kH = 1.
double Difference(const Lab& A, const Lab& B);

}  // namespace colour_vision
