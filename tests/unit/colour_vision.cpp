// The simulation applies the matrices of Machado, Oliveira and Fernandes
// (2009) at severity 1.0 to linear sRGB; CIEDE2000 follows Sharma, Wu and
// Dalal (2005).

#include "colour_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colour_vision {
namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

// The coefficients of each row add up to 1 within rounding, so greys pass through the simulation
// practically unchanged.
constexpr Matrix Protan{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix Deutan{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix Tritan{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
// Linear sRGB to XYZ (D65).
constexpr Matrix ToXyz{{{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}}};
// These are the row sums of ToXyz, so pure white gives ratios of 1 in Seen and comes out as L =
// 100 with a and b near 0.
constexpr Rgb White{0.95047, 1.0, 1.08883};

double Linear(double Channel) {
  return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
}

Rgb Linear(const QColor& Colour) {
  return {Linear(Colour.redF()), Linear(Colour.greenF()), Linear(Colour.blueF())};
}

Rgb Times(const Matrix& M, const Rgb& V) {
  Rgb Result{};
  for (int Row = 0; Row < 3; ++Row) Result[Row] = M[Row][0] * V[0] + M[Row][1] * V[1] + M[Row][2] * V[2];
  return Result;
}

double Luminance(const QColor& Colour) { return Times(ToXyz, Linear(Colour))[1]; }

double Radians(double Degrees) { return Degrees * std::numbers::pi / 180; }
double Degrees(double Radians) { return Radians * 180 / std::numbers::pi; }

}  // namespace

double Contrast(const QColor& A, const QColor& B) {
  const double La = Luminance(A), Lb = Luminance(B);
  // The 0.05 keeps the divisor above zero for black; black against white gives 1.05 / 0.05 = 21,
  // in either argument order.
  return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

Lab Seen(const QColor& Colour, Vision Vision) {
  Rgb Rgb = Linear(Colour);
  if (Vision != Vision::Typical) {
    Rgb = Times(Vision == Vision::Protanopia ? Protan : Vision == Vision::Deuteranopia ? Deutan : Tritan, Rgb);
    // The matrices can leave the range: pure red through Tritan gives 1.255528 red and -0.078411
    // green, which become 1 and 0.
    for (double& Channel : Rgb) Channel = std::clamp(Channel, 0.0, 1.0);
  }
  const auto Xyz = Times(ToXyz, Rgb);
  Lab F{};
  for (int I = 0; I < 3; ++I) {
    const double T = Xyz[I] / White[I];
    // The cube root and the straight line meet at the threshold, where both give 6/29; for black
    // the line gives 16/116, so L is 0.
    F[I] = T > 216.0 / 24389 ? std::cbrt(T) : (24389.0 / 27 * T + 16) / 116;
  }
  return {116 * F[1] - 16, 500 * (F[0] - F[1]), 200 * (F[1] - F[2])};
}

double Difference(const Lab& A, const Lab& B) {
  const auto [L1, A1, B1] = A;
  const auto [L2, A2, B2] = B;
  const double MeanC = (std::hypot(A1, B1) + std::hypot(A2, B2)) / 2;
  const double Pow25 = std::pow(25.0, 7);
  // G falls from 0.5 near grey towards 0 at high chroma, so the a axis is stretched mainly for
  // weak colours.
  const double G = 0.5 * (1 - std::sqrt(std::pow(MeanC, 7) / (std::pow(MeanC, 7) + Pow25)));
  const double A1p = (1 + G) * A1, A2p = (1 + G) * A2;
  const double C1p = std::hypot(A1p, B1), C2p = std::hypot(A2p, B2);
  const auto Hue = [](double B, double Ap) {
    // atan2 returns -180 to 180 degrees; adding 360 before fmod maps -90 to 270.
    return B == 0 && Ap == 0 ? 0.0 : std::fmod(Degrees(std::atan2(B, Ap)) + 360, 360);
  };
  const double H1p = Hue(B1, A1p), H2p = Hue(B2, A2p);
  const bool Grey = C1p * C2p == 0;

  double DeltaH = Grey ? 0 : H2p - H1p;
  // Takes the shorter way round the circle: hues 350 and 10 differ by -340, which becomes 20.
  if (DeltaH > 180) DeltaH -= 360;
  if (DeltaH < -180) DeltaH += 360;
  const double DeltaLp = L2 - L1, DeltaCp = C2p - C1p;
  const double DeltaHp = 2 * std::sqrt(C1p * C2p) * std::sin(Radians(DeltaH / 2));

  const double MeanL = (L1 + L2) / 2, MeanCp = (C1p + C2p) / 2;
  double MeanH = H1p + H2p;
  // Hues 350 and 10 are 340 apart and sum to 360, so their mean is 0, not 180. With a grey, whose
  // hue is 0, the plain sum is already the other colour's hue.
  if (!Grey) MeanH = std::abs(H1p - H2p) <= 180 ? MeanH / 2 : MeanH < 360 ? (MeanH + 360) / 2 : (MeanH - 360) / 2;
  const double T = 1 - 0.17 * std::cos(Radians(MeanH - 30)) + 0.24 * std::cos(Radians(2 * MeanH)) +
                   0.32 * std::cos(Radians(3 * MeanH + 6)) - 0.20 * std::cos(Radians(4 * MeanH - 63));
  const double Theta = 30 * std::exp(-std::pow((MeanH - 275) / 25, 2));
  const double Rc = 2 * std::sqrt(std::pow(MeanCp, 7) / (std::pow(MeanCp, 7) + Pow25));
  const double Sl = 1 + 0.015 * std::pow(MeanL - 50, 2) / std::sqrt(20 + std::pow(MeanL - 50, 2));
  const double Sc = 1 + 0.045 * MeanCp, Sh = 1 + 0.015 * MeanCp * T;
  // Theta peaks at 30 for a mean hue of 275, so this term matters mostly among blues, where it
  // ties chroma and hue differences together.
  const double Rt = -std::sin(Radians(2 * Theta)) * Rc;
  const double L = DeltaLp / Sl, C = DeltaCp / Sc, H = DeltaHp / Sh;
  return std::sqrt(L * L + C * C + H * H + Rt * C * H);
}

}  // namespace colour_vision
