/*
 * Compares, capitalizes and parses text byte by byte, independent of the locale; bytes outside a-z
 * are never folded.
 */
#include <plumo/Text.h>

namespace plumo {

namespace {

char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

int HexDigitValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

constexpr std::uint64_t kMaxDecimal = 2147483647u;
constexpr std::uint64_t kMaxHex = 0xFFFFFFFFu;

}  // namespace

bool SameTextAsciiUpper(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (UpperAscii(A[I]) != UpperAscii(B[I])) return false;
  return true;
}

std::string UpperCaseAscii(std::string_view Text) {
  std::string Result(Text);
  for (char& C : Result) C = UpperAscii(C);
  return Result;
}

// Leading spaces are skipped but trailing ones fail, and a sign cannot precede "$". Value is
// written only on success.
bool TryStrToInt(std::string_view Text, std::int32_t& Value) {
  std::size_t Pos = Text.find_first_not_of(' ');
  if (Pos == std::string_view::npos) return false;

  std::uint64_t Magnitude = 0;
  if (Text[Pos] == '$') {
    std::string_view Digits = Text.substr(Pos + 1);
    if (Digits.empty()) return false;
    for (char C : Digits) {
      const int Digit = HexDigitValue(C);
      if (Digit < 0) return false;
      Magnitude = Magnitude * 16 + static_cast<std::uint64_t>(Digit);
      // Testing after each digit stops the loop long before 64 bits could overflow.
      if (Magnitude > kMaxHex) return false;
    }
    // Keeps the 32 bits as they are: "$FFFFFFFF" gives -1.
    Value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Magnitude));
    return true;
  }

  bool Negative = false;
  if (Text[Pos] == '+' || Text[Pos] == '-') {
    Negative = Text[Pos] == '-';
    ++Pos;
  }
  std::string_view Digits = Text.substr(Pos);
  if (Digits.empty()) return false;
  for (char C : Digits) {
    if (C < '0' || C > '9') return false;
    Magnitude = Magnitude * 10 + static_cast<std::uint64_t>(C - '0');
    // The limit applies before the sign, so decimals run from -2147483647 to 2147483647 and the
    // negation below cannot overflow.
    if (Magnitude > kMaxDecimal) return false;
  }
  const auto Signed = static_cast<std::int32_t>(Magnitude);
  Value = Negative ? -Signed : Signed;
  return true;
}

}  // namespace plumo
