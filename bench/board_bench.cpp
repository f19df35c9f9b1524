// Wall-clock benchmarks of the board's drawing and moves on the offscreen
// platform, each next to a bare Qt window of the same size measured in the
// same run. Operations that change the screen include the paint event that
// copies the touched area to the window.

#include "BenchBoard.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWindowColumns = 24, kWindowRows = 32;
constexpr int kLargestColumns = 30, kLargestRows = 50;

void Bare(benchmark::State& State, int Columns, int Rows) {
  BareWindow Window(Columns * 16 + 1, Rows * 16 + 1);
  for (auto _ : State) {
    Window.update();
    BenchBoard::Settle();
  }
}

// Paint alone draws into the retained image; "shown" adds the paint event.
void Paint(benchmark::State& State, int Columns, int Rows, bool Shown) {
  BenchBoard Board(Columns, Rows, kTKind, Columns / 2, 2);
  Board.FillLowerHalf();
  for (auto _ : State) {
    Board.Paint();
    if (Shown) BenchBoard::Settle();
  }
}

void Shift(benchmark::State& State) {
  BenchBoard Board(kWindowColumns, kWindowRows, kTKind, 11, 5);
  bool Left = true;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Left ? Board.MoveLeft() : Board.MoveRight());
    BenchBoard::Settle();
    Left = !Left;
  }
}

void Turn(benchmark::State& State) {
  BenchBoard Board(kWindowColumns, kWindowRows, kTKind, 11, 5);
  for (auto _ : State) {
    Board.Rotate(1);
    BenchBoard::Settle();
  }
}

// From the top to the floor of an empty well; putting the piece back at the
// top costs two field writes.
void Drop(benchmark::State& State) {
  BenchBoard Board(kWindowColumns, kWindowRows, kTKind, 11, 1);
  for (auto _ : State) {
    Board.Place(11, 1);
    benchmark::DoNotOptimize(Board.Drop());
    BenchBoard::Settle();
  }
}

void Landing(benchmark::State& State) {
  BenchBoard Board(kWindowColumns, kWindowRows, kTKind, 11, 1);
  const auto Cells = LandingCells(Board);
  for (auto _ : State) {
    State.PauseTiming();
    ArmLanding(Board, Cells);
    State.ResumeTiming();
    benchmark::DoNotOptimize(Board.MoveDown());
    BenchBoard::Settle();
  }
}

void InitPieces(benchmark::State& State) {
  TZarvoStackle Board;
  Board.SetPieces(kWindowPieces);
  for (auto _ : State) benchmark::DoNotOptimize(Board.InitPieces());
}

}  // namespace

BENCHMARK_CAPTURE(Bare, window_24x32, kWindowColumns, kWindowRows)->Name("BareWindowRepaint/24x32");
BENCHMARK_CAPTURE(Paint, board_24x32, kWindowColumns, kWindowRows, false)->Name("Paint/24x32");
BENCHMARK_CAPTURE(Paint, board_24x32_shown, kWindowColumns, kWindowRows, true)->Name("PaintShown/24x32");
BENCHMARK_CAPTURE(Bare, window_30x50, kLargestColumns, kLargestRows)->Name("BareWindowRepaint/30x50");
BENCHMARK_CAPTURE(Paint, board_30x50, kLargestColumns, kLargestRows, false)->Name("Paint/30x50");
BENCHMARK_CAPTURE(Paint, board_30x50_shown, kLargestColumns, kLargestRows, true)->Name("PaintShown/30x50");
BENCHMARK(Shift)->Name("Shift/24x32");
BENCHMARK(Turn)->Name("Turn/24x32");
BENCHMARK(Drop)->Name("Drop/24x32");
BENCHMARK(Landing)->Name("LandingWithRow/24x32");
BENCHMARK(InitPieces)->Name("InitPieces/ten");

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
