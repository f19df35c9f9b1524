// Instruction-count driver: sets up one board operation and runs it N times,
// each run inside Measure(). Under
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=Measure
// only what Measure() runs is counted: the operation and, for operations that
// change the screen, the paint event that copies the touched area to it, or
// for the Qt Quick item the frame that shows it. With several operations,
// each one's counts are dumped on their own (named after it) when it is done.
//
// usage: board_ops OPERATION... N    (bench/run.sh lists the operations)
//
// On the offscreen platform Qt Quick draws with its software renderer on this
// thread; elsewhere it uses the platform's default, perhaps with a render
// thread (count with --separate-threads=yes).

#include "BenchBoard.h"
#include "QuickScene.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern "C" __attribute__((noinline)) void Measure(const std::function<void()>& Operation) { Operation(); }

namespace {

constexpr int kWindowColumns = 24, kWindowRows = 32;
constexpr int kLargestColumns = 30, kLargestRows = 50;
constexpr int kWarmUp = 3;

// One measured operation; Arm, when given, runs before each, uncounted.
struct Setup {
  std::function<void()> Arm, Operation;
};

std::unique_ptr<BenchBoard> Board;
std::unique_ptr<BareWindow> Bare;
decltype(BenchBoard::FBoard) Cells{};
bool Left = false;
int Runs = 0;
// The faces driven through their slots: the widget, or an item in a scene.
std::unique_ptr<TZarvoStackle> Widget;
std::unique_ptr<QuickScene> Scene;
std::unique_ptr<QQuickItem> Item;
std::unique_ptr<QQmlEngine> Qml;

BenchBoard& MakeBoard(int Columns, int Rows, std::int32_t Y) {
  Board = std::make_unique<BenchBoard>(Columns, Rows, kTKind, Columns / 2 - 1, Y);
  return *Board;
}

Setup PaintOf(int Columns, int Rows, bool Full, bool Shown) {
  BenchBoard& B = MakeBoard(Columns, Rows, 2);
  if (Full)
    B.FillAll();
  else
    B.FillLowerHalf();
  return {nullptr, [Shown] {
            Board->Paint();
            if (Shown) BenchBoard::Settle();
          }};
}

Setup BareOf(int Columns, int Rows) {
  Bare = std::make_unique<BareWindow>(Columns * 16 + 1, Rows * 16 + 1);
  return {nullptr, [] {
            Bare->update();
            BenchBoard::Settle();
          }};
}

// A bare window asked to show the two areas that a shift of the "T" touches.
Setup BareCells() {
  Bare = std::make_unique<BareWindow>(kWindowColumns * 16 + 1, kWindowRows * 16 + 1);
  return {nullptr, [] {
            Bare->update(QRect(161, 65, 47, 31));
            Bare->update(QRect(145, 65, 47, 31));
            BenchBoard::Settle();
          }};
}

Setup ShiftOf(bool Shown) {
  MakeBoard(kWindowColumns, kWindowRows, 5);
  return {nullptr, [Shown] {
            Left = !Left;
            if (Left)
              Board->MoveLeft();
            else
              Board->MoveRight();
            if (Shown) BenchBoard::Settle();
          }};
}

// --- the same game on every face, driven through its Qt-style calls -----------

// The window's board playing only "T"s.
const char* const kOnlyT = "T;clFuchsia;3;010111000";

struct Face {
  std::function<void()> NewGame, MoveDown, MoveLeft, MoveRight, Repaint;
  std::function<void()> Show;  // brings what changed to the screen
};

template <class Engine>
Face FaceOf(Engine& E, std::function<void()> Show) {
  E.setColumns(kWindowColumns);
  E.setRows(kWindowRows);
  E.setBlockSize(16);
  E.setPieces({kOnlyT});
  E.setSeed(1);
  return {[&E] { E.newGame(); },
          [&E] { E.moveDown(); },
          [&E] { E.moveLeft(); },
          [&E] { E.moveRight(); },
          [&E] { E.setColor(E.color()); },  // writing a colour repaints the whole board
          std::move(Show)};
}

Face WidgetFace() {
  Widget = std::make_unique<TZarvoStackle>();
  Face F = FaceOf(*Widget, BenchBoard::Settle);
  Widget->show();
  return F;
}

// Quick faces: the library's item and the two other ways of QuickScene.h.
enum class QuickWay { Tiles, WholeTexture, Painted };

Face QuickFace(QuickWay Way) {
  Scene = std::make_unique<QuickScene>();
  const auto Show = [] { Scene->Frame(); };
  Face F;
  switch (Way) {
    case QuickWay::Tiles: {
      auto* B = new plumo::Board;
      Item.reset(B);
      F = FaceOf(*B, Show);
      break;
    }
    case QuickWay::WholeTexture: {
      auto* W = new WholeTextureItem;
      Item.reset(W);
      F = FaceOf(W->Engine, Show);
      break;
    }
    case QuickWay::Painted: {
      auto* P = new PaintedItem;
      Item.reset(P);
      F = FaceOf(P->Engine, Show);
      break;
    }
  }
  Item->setSize(QSizeF(kWindowColumns * 16 + 1, kWindowRows * 16 + 1));
  Scene->Show(*Item);
  return F;
}

// A well made in QML from a file of bench/quick_grid, driven through its
// calls as QML would call them: the board (BoardWell.qml) or the plain-QML
// grid of rectangles (GridWell.qml).
Face QmlFace(const char* File) {
  Scene = std::make_unique<QuickScene>();
  Qml = std::make_unique<QQmlEngine>();
  QQmlComponent Component(Qml.get(), QUrl::fromLocalFile(QString::fromUtf8(PLUMO_BENCH_QML_DIR "/") + QLatin1String(File)));
  auto* Made = qobject_cast<QQuickItem*>(Component.create());
  if (Made == nullptr) {
    std::fprintf(stderr, "board_ops: %s: %s\n", File, qPrintable(Component.errorString()));
    std::exit(1);
  }
  Item.reset(Made);
  const auto Call = [Made](const char* Name) { return [Made, Name] { QMetaObject::invokeMethod(Made, Name); }; };
  Face F{Call("newGame"), Call("moveDown"), Call("moveLeft"), Call("moveRight"), nullptr, [] { Scene->Frame(); }};
  Scene->Show(*Item);
  return F;
}

// A new game, the "T" taken down and sideways by amounts that sweep the well
// from run to run, so that a count is the mean over where a move happens (on
// the item, a move costs more where it touches more tiles). Returns the
// direction of a shift from there that is never blocked: towards the middle.
int Sideways = 0;
void StartAt(const Face& F, int Run) {
  constexpr int kRowsSwept = 27, kColumnsSwept = 21;
  F.NewGame();
  for (int Step = 0; Step < 1 + Run * 5 % kRowsSwept; ++Step) F.MoveDown();
  Sideways = Run * 7 % kColumnsSwept - kColumnsSwept / 2;
  for (int Step = 0; Step < std::abs(Sideways); ++Step) Sideways < 0 ? F.MoveLeft() : F.MoveRight();
  F.Show();
}

// One shift of the piece, one column towards the middle.
Setup ShiftOn(Face F) {
  return {[F] { StartAt(F, ++Runs); },
          [F] {
            Sideways < 0 ? F.MoveRight() : F.MoveLeft();
            F.Show();
          }};
}

// A drop tick: the piece falls one row.
Setup TickOn(Face F) {
  return {[F] { StartAt(F, ++Runs); },
          [F] {
            F.MoveDown();
            F.Show();
          }};
}

// The whole board drawn again and shown.
Setup RepaintOn(Face F) {
  StartAt(F, 0);
  return {nullptr, [F] {
            F.Repaint();
            F.Show();
          }};
}

// The item given a new size while a game runs, cells of 20 and 18 pixels in
// turn: laid out, drawn and shown again.
Setup QuickResize() {
  const Face F = QuickFace(QuickWay::Tiles);
  StartAt(F, 0);
  return {nullptr, [] {
            static bool Larger = false;
            Larger = !Larger;
            Item->setSize(Larger ? QSizeF(kWindowColumns * 20 + 1, kWindowRows * 20 + 1)
                                 : QSizeF(kWindowColumns * 18 + 1, kWindowRows * 18 + 1));
            Scene->Frame();
          }};
}

// The smallest frame: one rectangle of the size of a shift's area changes colour.
class BareQuickItem final : public QQuickItem {
public:
  BareQuickItem() {
    setFlag(ItemHasContents);
    setSize(QSizeF(47, 31));
  }
  void Toggle() {
    FRed = !FRed;
    update();
  }

protected:
  QSGNode* updatePaintNode(QSGNode* Old, UpdatePaintNodeData*) override {
    auto* Node = static_cast<QSGRectangleNode*>(Old);
    if (Node == nullptr) Node = window()->createRectangleNode();
    Node->setRect(boundingRect());
    Node->setColor(FRed ? Qt::red : Qt::black);
    return Node;
  }

private:
  bool FRed = false;
};

Setup QuickBare() {
  Scene = std::make_unique<QuickScene>();
  auto* Bare = new BareQuickItem;
  Item.reset(Bare);
  Scene->Show(*Bare);
  return {nullptr, [Bare] {
            Bare->Toggle();
            Scene->Frame();
          }};
}

const std::map<std::string, std::function<Setup()>> kOperations = {
    {"bare-24x32", [] { return BareOf(kWindowColumns, kWindowRows); }},
    {"bare-cells", BareCells},
    {"paint-24x32", [] { return PaintOf(kWindowColumns, kWindowRows, false, false); }},
    {"paint-24x32-full", [] { return PaintOf(kWindowColumns, kWindowRows, true, false); }},
    {"paint-24x32-shown", [] { return PaintOf(kWindowColumns, kWindowRows, false, true); }},
    {"bare-30x50", [] { return BareOf(kLargestColumns, kLargestRows); }},
    {"paint-30x50", [] { return PaintOf(kLargestColumns, kLargestRows, false, false); }},
    {"paint-30x50-shown", [] { return PaintOf(kLargestColumns, kLargestRows, false, true); }},
    {"shift", [] { return ShiftOf(true); }},
    {"shift-unshown", [] { return ShiftOf(false); }},
    {"turn",
     [] {
       MakeBoard(kWindowColumns, kWindowRows, 5);
       return Setup{nullptr, [] {
                      Board->Rotate(1);
                      BenchBoard::Settle();
                    }};
     }},
    {"drop",
     [] {
       MakeBoard(kWindowColumns, kWindowRows, 1);
       return Setup{[] { Board->Place(kWindowColumns / 2 - 1, 1); },
                    [] {
                      Board->Drop();
                      BenchBoard::Settle();
                    }};
     }},
    {"landing",
     [] {
       Cells = LandingCells(MakeBoard(kWindowColumns, kWindowRows, 1));
       return Setup{[] { ArmLanding(*Board, Cells); },
                    [] {
                      Board->MoveDown();
                      BenchBoard::Settle();
                    }};
     }},
    {"init-pieces",
     [] {
       MakeBoard(kWindowColumns, kWindowRows, 1);
       return Setup{nullptr, [] { Board->InitPieces(); }};
     }},
    {"widget-shift", [] { return ShiftOn(WidgetFace()); }},
    {"widget-tick", [] { return TickOn(WidgetFace()); }},
    {"widget-repaint", [] { return RepaintOn(WidgetFace()); }},
    {"quick-bare", QuickBare},
    {"quick-shift", [] { return ShiftOn(QuickFace(QuickWay::Tiles)); }},
    {"quick-tick", [] { return TickOn(QuickFace(QuickWay::Tiles)); }},
    {"quick-repaint", [] { return RepaintOn(QuickFace(QuickWay::Tiles)); }},
    {"quick-resize", QuickResize},
    {"qml-board-shift", [] { return ShiftOn(QmlFace("BoardWell.qml")); }},
    {"qml-board-tick", [] { return TickOn(QmlFace("BoardWell.qml")); }},
    {"qml-grid-shift", [] { return ShiftOn(QmlFace("GridWell.qml")); }},
    {"qml-grid-tick", [] { return TickOn(QmlFace("GridWell.qml")); }},
    {"quick-whole-shift", [] { return ShiftOn(QuickFace(QuickWay::WholeTexture)); }},
    {"quick-whole-tick", [] { return TickOn(QuickFace(QuickWay::WholeTexture)); }},
    {"quick-painted-shift", [] { return ShiftOn(QuickFace(QuickWay::Painted)); }},
    {"quick-painted-tick", [] { return TickOn(QuickFace(QuickWay::Painted)); }},
};

// Runs one operation: a warm-up, then Count runs inside Measure().
void Run(const Setup& Run, long Count) {
  // The first runs pay for caches and lazy set-up; they are not counted.
  for (long I = 0; I < kWarmUp + Count; ++I) {
    if (Run.Arm) Run.Arm();
    if (I < kWarmUp)
      Run.Operation();
    else
      Measure(Run.Operation);
  }
}

void Release() {
  Board.reset();
  Bare.reset();
  Widget.reset();
  Item.reset();
  Qml.reset();
  Scene.reset();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A window's update request is handled at the next turn of the event loop,
  // not after the default 5 ms: a frame is then drawn within Measure().
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QApplication App(argc, argv);
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  std::vector<std::string> Names(argv + 1, argv + std::max(argc - 1, 1));
  const bool Known = argc >= 3 && std::all_of(Names.begin(), Names.end(), [](const std::string& Name) {
                       return kOperations.count(Name) != 0;
                     });
  if (!Known) {
    std::fprintf(stderr, "usage: %s OPERATION... N\noperations:", argv[0]);
    for (const auto& [Name, Make] : kOperations) std::fprintf(stderr, " %s", Name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const long Count = std::strtol(argv[argc - 1], nullptr, 10);
  for (const std::string& Name : Names) {
    Run(kOperations.at(Name)(), Count);
    if (Names.size() > 1) CALLGRIND_DUMP_STATS_AT(Name.c_str());
    Release();
  }
  return 0;
}
