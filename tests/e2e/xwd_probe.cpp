// Reads window dumps made by xwd (true-colour images) for the
// end-to-end tests:
//   xwd_probe size  DUMP                         -> "W H"
//   xwd_probe png   DUMP OUT.png                 -> writes a PNG to look at
//   xwd_probe count DUMP X Y W H RRGGBB TOL      -> pixels within TOL of the colour
//   xwd_probe bbox  DUMP X Y W H RRGGBB          -> "X Y W H" of the pixels that differ
//                                                   from the colour, or "none"
//   xwd_probe diff  DUMP OTHER X Y W H           -> number of pixels that differ
//   xwd_probe well  DUMP                         -> "X Y W H" of the largest connected
//                                                   black area, or "none"
//   xwd_probe cells DUMP X Y COLUMNS ROWS SIZE   -> the colour (RRGGBB) of each cell's
//                                                   centre, a line for each row

#include <QImage>
#include <QRect>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fields of the dump's header, 32-bit big-endian words.
enum Field {
  // The values are indexes of 32-bit words, not byte offsets: ReadDump multiplies by 4, so
  // kBytesPerLine = 12 is read at byte 48.
  kHeaderSize = 0,
  kPixmapFormat = 2,
  kWidth = 4,
  kHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColorCount = 19,
  kFieldCount = 25
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kColorEntrySize = 12;

std::uint32_t BigEndian(const unsigned char* Bytes) {
  // The shifted bytes are widened to unsigned first, so a leading byte of 0x80 or more doesn't
  // pass through a signed int. Bytes 00 00 01 02 give 258.
  return std::uint32_t{Bytes[0]} << 24 | std::uint32_t{Bytes[1]} << 16 | std::uint32_t{Bytes[2]} << 8 | Bytes[3];
}

// The 8-bit value of a channel given by its mask.
int Channel(std::uint32_t Pixel, std::uint32_t Mask) {
  // A zero mask has no lowest set bit: the shift below would be 32, the full width of the type.
  if (Mask == 0) return 0;
  const int Shift = std::countr_zero(Mask);
  // The channel's largest value scales it to 0..255, rounding down. For mask 0x3FF00000 the shift
  // is 20 and Max 1023, so 512 becomes 512 * 255 / 1023 = 127; an 8-bit channel is unchanged.
  const std::uint32_t Max = Mask >> Shift;
  return static_cast<int>(((Pixel & Mask) >> Shift) * 255 / Max);
}

// Checks the header before it touches a pixel, then converts each pixel through the dump's own
// masks. The result is empty for a file that can't be read, since it yields no data, as well as
// for an unsupported format.
std::optional<QImage> ReadDump(const char* Path) {
  std::ifstream File(Path, std::ios::binary);
  const std::vector<unsigned char> Data((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
  // The Word calls below rely on this: with 25 words, or 100 bytes, present, each header field
  // lies inside Data.
  if (Data.size() < kFieldCount * 4) return std::nullopt;
  const auto Word = [&Data](int Index) { return BigEndian(&Data[static_cast<std::size_t>(Index) * 4]); };
  const std::uint32_t Width = Word(kWidth), Height = Word(kHeight), Line = Word(kBytesPerLine);
  if (Word(kPixmapFormat) != kZPixmap || Width == 0 || Height == 0) return std::nullopt;
  const std::uint32_t BitsPerPixel = Word(kBitsPerPixel);
  if (BitsPerPixel != 24 && BitsPerPixel != 32) return std::nullopt;
  const std::uint32_t PixelBytes = BitsPerPixel / 8;
  // The pixels come after the header, whose length the dump states itself, and the colour table. A
  // header of 107 bytes with 256 entries puts them at 107 + 256 * 12 = 3179.
  const std::uint64_t Start = std::uint64_t{Word(kHeaderSize)} + std::uint64_t{Word(kColorCount)} * kColorEntrySize;
  // Rows may be padded, so Line may exceed the bytes of the pixels in it, but not fall short. A
  // dump cut off before its last row is refused.
  if (Line < Width * PixelBytes || Start + std::uint64_t{Line} * Height > Data.size()) return std::nullopt;
  const bool MostSignificantFirst = Word(kByteOrder) != 0;
  QImage Image(static_cast<int>(Width), static_cast<int>(Height), QImage::Format_RGB32);
  for (std::uint32_t Y = 0; Y < Height; ++Y)
    for (std::uint32_t X = 0; X < Width; ++X) {
      // Rows are stepped by Line rather than by the width, which skips the padding.
      const unsigned char* B = &Data[Start + std::uint64_t{Y} * Line + std::uint64_t{X} * PixelBytes];
      std::uint32_t Pixel = 0;
      // Bytes 11 22 33 of a 24-bit pixel make 0x112233 with the most significant byte first,
      // otherwise 0x332211.
      for (std::uint32_t I = 0; I < PixelBytes; ++I)
        Pixel |= std::uint32_t{B[I]} << (8 * (MostSignificantFirst ? PixelBytes - 1 - I : I));
      Image.setPixel(static_cast<int>(X), static_cast<int>(Y),
                     qRgb(Channel(Pixel, Word(kRedMask)), Channel(Pixel, Word(kGreenMask)),
                          Channel(Pixel, Word(kBlueMask))));
    }
  return Image;
}

// Returns the exit code for failure, so main can report and leave in one statement; standard
// output is kept for results.
int Fail(const std::string& Message) {
  std::fprintf(stderr, "xwd_probe: %s\n", Message.c_str());
  return 2;
}

// Args must hold four entries, which main's argc checks ensure. Text that is no number counts as
// 0.
QRect ReadRect(char** Args) {
  return QRect(std::atoi(Args[0]), std::atoi(Args[1]), std::atoi(Args[2]), std::atoi(Args[3]));
}

// qRgb supplies the opaque alpha, so FF8000 becomes 0xFFFF8000.
QRgb ReadColor(const char* Text) { return qRgb(0, 0, 0) | static_cast<QRgb>(std::strtoul(Text, nullptr, 16)); }

// The tolerance holds for each channel separately, not for their sum: at 5, (10, 10, 10) is near
// (15, 5, 10). Alpha is ignored.
bool Near(QRgb A, QRgb B, int Tolerance) {
  return std::abs(qRed(A) - qRed(B)) <= Tolerance && std::abs(qGreen(A) - qGreen(B)) <= Tolerance &&
         std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

// The bounds of the largest 4-connected area of black pixels: the well,
// wherever the dump puts the window's client area.
QRect LargestBlackArea(const QImage& Image) {
  const int W = Image.width(), H = Image.height();
  std::vector<bool> Seen(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
  const auto Index = [W](int X, int Y) { return static_cast<std::size_t>(Y) * static_cast<std::size_t>(W) + X; };
  const auto Black = [&Image](int X, int Y) { return (Image.pixel(X, Y) & RGB_MASK) == 0; };
  QRect Best;
  long BestSize = 0;
  // An explicit stack keeps a large area from exhausting the call stack, as a recursive fill
  // could.
  std::vector<std::pair<int, int>> Stack;
  for (int Y0 = 0; Y0 < H; ++Y0)
    for (int X0 = 0; X0 < W; ++X0) {
      if (Seen[Index(X0, Y0)] || !Black(X0, Y0)) continue;
      QRect Box;
      long Size = 0;
      // Cells are marked when pushed, not when popped; otherwise a pixel with several black
      // neighbours could be pushed and counted more than once.
      Seen[Index(X0, Y0)] = true;
      Stack.assign(1, {X0, Y0});
      while (!Stack.empty()) {
        const auto [X, Y] = Stack.back();
        Stack.pop_back();
        ++Size;
        // Uniting with the initial null rectangle gives just this pixel, so Box needs no special
        // first case.
        Box |= QRect(X, Y, 1, 1);
        for (const auto& [NX, NY] : {std::pair{X - 1, Y}, std::pair{X + 1, Y}, std::pair{X, Y - 1}, std::pair{X, Y + 1}})
          if (NX >= 0 && NY >= 0 && NX < W && NY < H && !Seen[Index(NX, NY)] && Black(NX, NY)) {
            Seen[Index(NX, NY)] = true;
            Stack.push_back({NX, NY});
          }
      }
      // Size counts pixels, not the area of the bounds. On a tie the area met first, reading from
      // the top left, stays.
      if (Size > BestSize) {
        BestSize = Size;
        Best = Box;
      }
    }
  // Still null when no pixel is black, which main prints as "none".
  return Best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: xwd_probe size|png|count|bbox|diff|well|cells DUMP ...");
  const std::string Command = argv[1];
  const std::optional<QImage> Image = ReadDump(argv[2]);
  if (!Image) return Fail(std::string("not a true-colour dump: ") + argv[2]);

  if (Command == "size" && argc == 3) {
    std::printf("%d %d\n", Image->width(), Image->height());
  } else if (Command == "png" && argc == 4) {
    if (!Image->save(argv[3], "PNG")) return Fail(std::string("cannot write ") + argv[3]);
  } else if (Command == "count" && argc == 9) {
    // Clipping keeps the pixel reads inside the image. An area wholly outside it becomes empty,
    // the loops don't run and the count is 0.
    const QRect Area = ReadRect(argv + 3).intersected(Image->rect());
    const QRgb Color = ReadColor(argv[7]);
    const int Tolerance = std::atoi(argv[8]);
    long Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
      for (int X = Area.left(); X <= Area.right(); ++X) Count += Near(Image->pixel(X, Y), Color, Tolerance) ? 1 : 0;
    std::printf("%ld\n", Count);
  } else if (Command == "bbox" && argc == 8) {
    const QRect Area = ReadRect(argv + 3).intersected(Image->rect());
    const QRgb Color = ReadColor(argv[7]);
    // Stays empty if the whole area has the colour. The bounds are in the image's coordinates, not
    // relative to the area.
    QRect Box;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
      for (int X = Area.left(); X <= Area.right(); ++X)
        if ((Image->pixel(X, Y) & RGB_MASK) != (Color & RGB_MASK)) Box |= QRect(X, Y, 1, 1);
    if (Box.isEmpty())
      std::printf("none\n");
    else
      std::printf("%d %d %d %d\n", Box.x(), Box.y(), Box.width(), Box.height());
  } else if (Command == "diff" && argc == 8) {
    const std::optional<QImage> Other = ReadDump(argv[3]);
    if (!Other) return Fail(std::string("not a true-colour dump: ") + argv[3]);
    // Dumps of different sizes are compared only where they overlap; pixels beyond that don't
    // count as differences.
    const QRect Area = ReadRect(argv + 4).intersected(Image->rect()).intersected(Other->rect());
    long Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
      for (int X = Area.left(); X <= Area.right(); ++X)
        Count += (Image->pixel(X, Y) & RGB_MASK) != (Other->pixel(X, Y) & RGB_MASK) ? 1 : 0;
    std::printf("%ld\n", Count);
  } else if (Command == "well" && argc == 3) {
    const QRect Well = LargestBlackArea(*Image);
    if (Well.isEmpty())
      std::printf("none\n");
    else
      std::printf("%d %d %d %d\n", Well.x(), Well.y(), Well.width(), Well.height());
  } else if (Command == "cells" && argc == 8) {
    const int X = std::atoi(argv[3]), Y = std::atoi(argv[4]), Columns = std::atoi(argv[5]), Rows = std::atoi(argv[6]);
    const int Size = std::atoi(argv[7]);
    constexpr int kMost = 10000;  // keeps the grid's extent within an int
    const auto Within = [](int Value, int Least) { return Value >= Least && Value <= kMost; };
    if (!Within(X, 0) || !Within(Y, 0) || !Within(Columns, 1) || !Within(Rows, 1) || !Within(Size, 1))
      return Fail("cells: X and Y must lie in 0 to 10000, COLUMNS, ROWS and SIZE in 1 to 10000");
    const QRect Grid(X, Y, Columns * Size, Rows * Size);
    // Makes each centre sampled below a valid pixel of the image.
    if (!Image->rect().contains(Grid)) return Fail("cells: the grid lies outside the dump");
    // With an even SIZE the centre is the pixel just before the middle: for X = 100 and SIZE = 24,
    // column 2 is read at 100 + 48 + 11 = 159.
    for (int Row = 0; Row < Rows; ++Row)
      for (int Column = 0; Column < Columns; ++Column)
        std::printf("%06X%c", Image->pixel(X + Column * Size + (Size - 1) / 2, Y + Row * Size + (Size - 1) / 2) & RGB_MASK,
                    Column + 1 < Columns ? ' ' : '\n');
  } else {
    return Fail("unknown command or wrong number of arguments: " + Command);
  }
  // Zero means the probe ran: "none" or a count of differing pixels is a result, not a failure.
  return 0;
}
