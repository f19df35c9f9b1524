// The board in Qt Quick next to the widget: the same pixels for the same
// game, crisp at any pixel ratio, tiles uploaded only where a move drew,
// and an item that survives being destroyed by the receivers of its size
// signals.
// Run at the pixel ratio that QT_SCALE_FACTOR sets (ctest runs 1, 1.5, 2).

#include "ImageTiles.h"
#include "BoardProbe.h"

#include <plumo/Board.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace plumo;

namespace {

const QStringList kKinds = {"Stick;clWhite;4;0100010001000100", "Block;clRed;2;1111", "T;clFuchsia;3;010111000",
                            "Slash;$008000FF;3;001010100", "Dot;clTeal;1;1"};

// The same game played on either face.
template <class Face>
void Play(Face& Board, bool Ghost = false, int Steps = 60) {
  Board.setGhostPiece(Ghost);
  Board.setPieces(kKinds);
  Board.setColumns(7);
  Board.setRows(9);
  Board.setBlockSize(12);
  Board.setDrawGrid(true);
  Board.setGridColor(QColor(Qt::yellow));
  Board.setSeed(17);
  Board.newGame();
  for (int Step = 0; Step < Steps && Board.isRunning(); ++Step) {
    switch (Step % 5) {
      case 0: Board.moveLeft(); break;
      case 1: Board.rotate(1); break;
      case 2: Board.moveRight(); break;
      case 3: Board.drop(); break;
      default: break;
    }
    Board.moveDown();
  }
}

// A window that shows one item at its top-left corner.
struct QuickScene {
  QQuickWindow Window;
  Board* Item = new Board(Window.contentItem());
  QuickScene() {
    Window.resize(200, 200);
    Window.show();
  }
  // What the window shows of the item, in device pixels.
  QImage Shot() {
    // The grab holds device pixels, whatever ratio it claims.
    const QImage Whole = Window.grabWindow();
    const qreal Ratio = Window.devicePixelRatio();
    const QRect Device(0, 0, qRound(Item->width() * Ratio), qRound(Item->height() * Ratio));
    return Whole.copy(Device).convertToFormat(QImage::Format_RGB32);
  }
};

QImage WidgetShot(QWidget& Widget) {
  return Widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the item's drawings of the whole board, which it tells its logging
// category.
struct PaintCounter {
  static inline int Count = 0;
  static inline QtMessageHandler Previous = nullptr;
  PaintCounter() {
    Count = 0;
    QLoggingCategory::setFilterRules(QStringLiteral("plumo.board.paint.debug=true"));
    Previous = qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
      if (qstrcmp(Context.category, "plumo.board.paint") == 0)
        ++Count;
      else
        Previous(Type, Context, Text);
    });
  }
  ~PaintCounter() {
    qInstallMessageHandler(Previous);
    QLoggingCategory::setFilterRules(QString());
  }
};

}  // namespace

// With ghostPiece on too: the landing place under the piece.
TEST(QuickBoard, ShowsThePixelsOfTheWidget) {
  for (const bool Ghost : {false, true}) {
    SCOPED_TRACE(Ghost ? "ghostPiece on" : "ghostPiece off");
    // With the landing place, a game still running.
    const int Steps = Ghost ? 12 : 60;
    Probe Widget;
    Play(Widget, Ghost, Steps);
    Widget.show();
    QuickScene Scene;
    Play(*Scene.Item, Ghost, Steps);
    Scene.Item->setSize(QSizeF(Scene.Item->implicitWidth(), Scene.Item->implicitHeight()));
    ASSERT_EQ(Scene.Item->implicitWidth(), 7 * 12 + 1);
    ASSERT_EQ(Scene.Item->implicitHeight(), 9 * 12 + 1);

    const QImage Expected = WidgetShot(Widget);
    const QImage Shown = Scene.Shot();
    ASSERT_EQ(Shown.size(), Expected.size());
    EXPECT_TRUE(Shown == Expected) << "ratio " << Scene.Window.devicePixelRatio();

    // Crisp: every pixel has one of the colours the board draws with, none
    // blended at a cell's edge; the landing place has the kinds' colours
    // blended half and half with the well's black.
    std::set<QRgb> Drawn{qRgb(0, 0, 0),     qRgb(255, 255, 0), qRgb(255, 255, 255), qRgb(255, 0, 0),
                         qRgb(255, 0, 255), qRgb(255, 0, 128), qRgb(0, 128, 128)};
    int Blended = 0;
    if (Ghost)
      for (const QRgb Kind : {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(255, 0, 255), qRgb(255, 0, 128),
                              qRgb(0, 128, 128)})
        Drawn.insert(qRgb(qRed(Kind) / 2, qGreen(Kind) / 2, qBlue(Kind) / 2));
    for (int Y = 0; Y < Shown.height(); ++Y)
      for (int X = 0; X < Shown.width(); ++X) {
        const QRgb Pixel = Shown.pixel(X, Y) | 0xFF000000u;
        ASSERT_TRUE(Drawn.count(Pixel)) << X << "," << Y << ": " << std::hex << Shown.pixel(X, Y);
        Blended += qRed(Pixel) == 127 || qGreen(Pixel) == 64 || qBlue(Pixel) == 127;
      }
    EXPECT_EQ(Blended > 0, Ghost && Widget.isRunning()) << "a landing place shows only with ghostPiece";
    if (Ghost) {
      EXPECT_TRUE(Widget.isRunning());
    }

    // A move afterwards still matches.
    Widget.moveLeft();
    Scene.Item->moveLeft();
    EXPECT_TRUE(Scene.Shot() == WidgetShot(Widget));
    Widget.stopGame();
    Scene.Item->stopGame();
    EXPECT_TRUE(Scene.Shot() == WidgetShot(Widget)) << "stopped";
  }
}

// At any size but its implicit one the item lays the well out in device
// pixels: the largest whole cell that fits with lines as wide as the
// widget's at that ratio, centred, offsets rounded down, the rest
// transparent. Checked pixel for pixel against that rule, with the cells'
// colours from a widget that played the same game.
TEST(QuickBoard, FillsItsSizeWithWholeDevicePixels) {
  Probe Widget;
  Play(Widget);
  Widget.show();
  const QImage WidgetImage = WidgetShot(Widget);
  const qreal WidgetRatio = Widget.devicePixelRatioF();

  for (const QSizeF& Size : {QSizeF(200, 380), QSizeF(333.5, 150), QSizeF(86, 110), QSizeF(20, 400)}) {
    SCOPED_TRACE(QString("%1 x %2").arg(Size.width()).arg(Size.height()).toStdString());
    // A window each: Qt's software renderer, which repaints only what
    // changed, leaves an odd row of an earlier frame where an edge lay on
    // half a logical pixel.
    QuickScene Scene;
    Scene.Window.setColor(QColor(0x33, 0x66, 0x99));
    Scene.Window.resize(400, 500);
    Play(*Scene.Item);
    const qreal Ratio = Scene.Window.devicePixelRatio();
    const int Line = std::max(1, static_cast<int>(std::lround(Ratio)));
    Scene.Item->setSize(Size);
    const QImage Shown = Scene.Shot();
    const int Width = static_cast<int>(std::floor(Size.width() * Ratio + 1e-6));
    const int Height = static_cast<int>(std::floor(Size.height() * Ratio + 1e-6));
    const int Pitch = std::min((Width - Line) / 7, (Height - Line) / 9);
    QImage Expected(Shown.size(), QImage::Format_RGB32);
    Expected.fill(Scene.Window.color());
    if (Pitch >= 2) {
      const int Left = (Width - (7 * Pitch + Line)) / 2, Top = (Height - (9 * Pitch + Line)) / 2;
      for (int Y = 0; Y < 9 * Pitch + Line; ++Y)
        for (int X = 0; X < 7 * Pitch + Line; ++X) {
          const int Column = X / Pitch, Row = Y / Pitch;
          const bool OnLine = X % Pitch < Line || Y % Pitch < Line;
          const bool Dot = X % Pitch < Line && Y % Pitch < Line && Column > 0 && Column < 7 && Row > 0 && Row < 9;
          QRgb Colour = qRgb(0, 0, 0);
          if (Dot)
            Colour = qRgb(255, 255, 0);
          else if (!OnLine)
            Colour = WidgetImage.pixel(qRound((Column * 12 + 6) * WidgetRatio), qRound((Row * 12 + 6) * WidgetRatio));
          Expected.setPixel(Left + X, Top + Y, Colour);
        }
    }
    ASSERT_EQ(Shown.size(), Expected.size());
    int Wrong = 0;
    for (int Y = 0; Y < Shown.height(); ++Y)
      for (int X = 0; X < Shown.width(); ++X) Wrong += (Shown.pixel(X, Y) | 0xFF000000u) != Expected.pixel(X, Y);
    EXPECT_EQ(Wrong, 0) << "pitch " << Pitch << ", line " << Line;
  }
}

// Untouched, made in C++, the item is drawn as soon as it is shown.
TEST(QuickBoard, UntouchedItemIsDrawnWhenShown) {
  QQuickWindow Window;
  Window.setColor(Qt::white);
  Window.resize(200, 400);
  auto* Item = new Board(Window.contentItem());
  Window.show();
  const QImage Shot = Window.grabWindow();
  const qreal Ratio = Window.devicePixelRatio();
  EXPECT_EQ(Shot.pixelColor(qRound(70 * Ratio), qRound(160 * Ratio)), QColor(Qt::black)) << "the well";
  EXPECT_EQ(Shot.pixelColor(qRound(170 * Ratio), qRound(160 * Ratio)), QColor(Qt::white)) << "beside it";
  (void)Item;
}

// What QML writes while it creates the item is drawn once, not once a write.
TEST(QuickBoard, WritesWhileQmlCreatesTheItemDrawOnce) {
  QQuickWindow Window;
  Window.resize(300, 400);
  Window.show();
  QQmlEngine Engine;
  Engine.addImportPath(QStringLiteral(PLUMO_QML_IMPORT_DIR));
  QQmlComponent Component(&Engine);
  Component.setData(R"(import Plumo
                       Board { color: "navy"; gridColor: "red"; drawGrid: true; rows: 10; columns: 6;
                               blockSize: 20; width: 250; height: 300 })",
                    QUrl());
  const PaintCounter Paints;
  std::unique_ptr<QObject> Created(Component.create());
  ASSERT_TRUE(Created) << Component.errorString().toStdString();
  auto* Item = qobject_cast<QQuickItem*>(Created.get());
  Item->setParentItem(Window.contentItem());
  Window.grabWindow();
  EXPECT_EQ(PaintCounter::Count, 1);
  // Once made, a write is drawn at once, and a new size again.
  Item->setProperty("color", QColor(Qt::darkGreen));
  EXPECT_EQ(PaintCounter::Count, 2);
  Item->setWidth(260);
  Window.grabWindow();
  EXPECT_EQ(PaintCounter::Count, 3);
}

// The scene graph gets only the tiles that a change touched.
TEST(QuickBoard, TilesUploadOnlyWhatChanged) {
  constexpr int Side = TImageTiles::kTileSide;
  const auto TilesFor = [](int Pixels) { return (Pixels + Side - 1) / Side; };
  QQuickWindow Window;
  Window.show();
  QImage Image(385, 513, QImage::Format_RGB32);
  Image.fill(Qt::black);
  TImageTiles Tiles;
  Tiles.Update(Window, Image, QRect(), QPointF(), 1);
  EXPECT_EQ(Tiles.UploadedTiles(), TilesFor(385) * TilesFor(513));
  EXPECT_EQ(Tiles.childCount(), TilesFor(385) * TilesFor(513));
  Tiles.Update(Window, Image, QRect(Side + 6, Side + 6, 20, 20), QPointF(), 1);  // inside one tile
  EXPECT_EQ(Tiles.UploadedTiles(), 1);
  Tiles.Update(Window, Image, QRect(Side - 4, Side - 4, 10, 10), QPointF(), 1);  // across a corner of four
  EXPECT_EQ(Tiles.UploadedTiles(), 4);
  Tiles.Update(Window, Image, QRect(380, 508, 5, 5), QPointF(), 1);  // the last tile, cut by the image's edges
  EXPECT_EQ(Tiles.UploadedTiles(), 1);
  Tiles.Update(Window, Image, QRect(), QPointF(), 1);
  EXPECT_EQ(Tiles.UploadedTiles(), 0);
  Image = QImage(481, 801, QImage::Format_RGB32);  // a new size: all again
  Image.fill(Qt::black);
  Tiles.Update(Window, Image, QRect(), QPointF(), 1);
  EXPECT_EQ(Tiles.UploadedTiles(), TilesFor(481) * TilesFor(801));
}

// A receiver of the signals that the item has as a QQuickItem, raised by a
// size written to the board, may destroy it; the item stops at once (the
// sanitizers see any later touch). The board's own signals are checked over
// both faces (faces_test.cpp).
TEST(QuickBoard, SurvivesItsDeletionFromItsSizeSignals) {
  using Target = QPointer<Board>;
  struct Case {
    const char* Name;
    std::function<void(Board*, std::function<void()>)> Arm;
    std::function<void(Target&)> Trigger;
  };
  const Case Cases[] = {
      {"implicitWidthChanged, columns",
       [](Board* B, auto Kill) { QObject::connect(B, &QQuickItem::implicitWidthChanged, Kill); },
       [](Target& B) { B->setColumns(9); }},
      {"implicitHeightChanged, rows",
       [](Board* B, auto Kill) { QObject::connect(B, &QQuickItem::implicitHeightChanged, Kill); },
       [](Target& B) { B->setRows(20); }},
      {"implicitWidthChanged, blockSize",
       [](Board* B, auto Kill) { QObject::connect(B, &QQuickItem::implicitWidthChanged, Kill); },
       [](Target& B) { B->setBlockSize(30); }},
      {"implicitHeightChanged, blockSize",
       [](Board* B, auto Kill) { QObject::connect(B, &QQuickItem::implicitHeightChanged, Kill); },
       [](Target& B) { B->setBlockSize(30); }},
      {"widthChanged, blockSize", [](Board* B, auto Kill) { QObject::connect(B, &QQuickItem::widthChanged, Kill); },
       [](Target& B) { B->setBlockSize(30); }},
      {"heightChanged, rows", [](Board* B, auto Kill) { QObject::connect(B, &QQuickItem::heightChanged, Kill); },
       [](Target& B) { B->setRows(20); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    QQuickWindow Window;
    auto* Item = new Board(Window.contentItem());
    Item->setPieces({"Dot;clRed;1;1"});
    Item->setColumns(2);
    Item->setRows(3);
    Target Watch(Item);
    C.Arm(Item, [Item] { delete Item; });
    C.Trigger(Watch);
    EXPECT_TRUE(Watch.isNull());
    delete Watch.data();
  }
}
