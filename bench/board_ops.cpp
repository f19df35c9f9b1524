// Instruction-count driver: sets up one board operation and runs it N times,
// each run inside Measure(). Under
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=Measure
// only what Measure() runs is counted: the operation and, for operations that
// change the screen, the paint event that copies the touched area to it.
//
// usage: board_ops OPERATION N    (bench/run.sh lists the operations)

#include "BenchBoard.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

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
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  const auto Found = argc == 3 ? kOperations.find(argv[1]) : kOperations.end();
  if (Found == kOperations.end()) {
    std::fprintf(stderr, "usage: %s OPERATION N\noperations:", argv[0]);
    for (const auto& [Name, Make] : kOperations) std::fprintf(stderr, " %s", Name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const long Count = std::strtol(argv[2], nullptr, 10);
  const Setup Run = Found->second();
  // The first runs pay for caches and lazy set-up; they are not counted.
  for (long I = 0; I < kWarmUp + Count; ++I) {
    if (Run.Arm) Run.Arm();
    if (I < kWarmUp)
      Run.Operation();
    else
      Measure(Run.Operation);
  }
  Board.reset();
  Bare.reset();
  return 0;
}
