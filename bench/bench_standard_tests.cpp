// Regression and ANOVA by randomisation at 1,000 and 4,000 rows: the kernels alone (10,000
// permutations) and whole runs as a person starts them (menu command, options answered, 10,000
// iterations, results window closed), headless and with the windows shown. Each reports its
// wall time per random draw beside a bare draw (bench/DrawCost.h); a permutation of n rows is n
// draws. bench/peers/run_peers.sh times the same runs in R's coin and in numpy.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "analysis/anova/AnovaMain.h"
#include "analysis/anova/AnovaOptions.h"
#include "analysis/anova/AnovaPermutations.h"
#include "analysis/anova/AnovaSims.h"
#include "analysis/regression/RegressionMain.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/regression/RegressionSims.h"
#include "analysis/standard_tests/StandardCharts.h"
#include "DrawCost.h"
#include "WholeRuns.h"
#include "classlib/Random.h"

namespace {

constexpr int kIterations = 10000;
constexpr int kGroups = 8;

// Columns: a group label, X (the row number) and Y (noise).
void FillGroupsXY(int rows) {
  Lcg g{12345};
  FillGrid(rows, 3, [&](int r, int c) {
    return c == 1 ? String("g").append(IntToStr(r % kGroups)) : c == 2 ? IntToStr(r) : FloatToStr(g.Noise() * 100);
  });
  TRivErodovOzar* grid = Zorvan->MainGrid;
  grid->SetCells(1, 0, "group");
  grid->SetCells(2, 0, "x");
  grid->SetCells(3, 0, "y");
}

}  // namespace

static void BM_RegressionKernel_10000(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<double> x(rows), y(rows), slopes(kIterations), intercepts(kIterations), rs(kIterations);
  Lcg g{12345};
  for (int i = 0; i < rows; ++i) x[static_cast<size_t>(i)] = i + 1, y[static_cast<size_t>(i)] = g.Noise();
  RandSeed = 11;
  TimePerDraw(state, double{kIterations} * rows, [&] {
    SimulateRegression(x, y, kIterations, RegressionPermutations::Workers(kIterations), slopes, intercepts, rs);
    benchmark::DoNotOptimize(slopes.data());
  });
}
BENCHMARK(BM_RegressionKernel_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The shuffle the regression chain makes for every iteration, RandomizeLists on a list of row
// positions, 10,000 times in turn on one thread: the draws and swaps alone, without the lines.
static void BM_RandomizeLists_10000(benchmark::State& state) {
  const Integer rows = static_cast<Integer>(state.range(0));
  std::vector<int32_t> order(static_cast<size_t>(rows));
  for (Integer i = 0; i < rows; ++i) order[static_cast<size_t>(i)] = i;
  uint32_t seed = 11;
  TimePerDraw(state, double{kIterations} * rows, [&] {
    for (int i = 0; i < kIterations; ++i) RandomizeLists(seed, order.data(), rows);
    benchmark::DoNotOptimize(order.data());
  });
}
BENCHMARK(BM_RandomizeLists_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

// kGroups groups of noise values, in turn, begun as the run begins them.
static void BeginAnova(TAnovaSims& Sims, int Rows) {
  std::vector<String> labels, values;
  Lcg g{12345};
  for (int i = 0; i < Rows; ++i) {
    labels.push_back("g" + std::to_string(i % kGroups));
    values.push_back(FloatToStr(g.Noise() * 100));
  }
  Sims.Begin(labels, values);
}

static void BM_AnovaKernel_10000_8Groups(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TAnovaSims sims;
  BeginAnova(sims, rows);
  std::vector<double> simulated(kIterations);
  RandSeed = 11;
  TimePerDraw(state, double{kIterations} * rows, [&] {
    SimulateAnova(sims, kIterations, AnovaPermutations::Workers(kIterations), simulated);
    benchmark::DoNotOptimize(simulated.data());
  });
}
BENCHMARK(BM_AnovaKernel_10000_8Groups)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The reshuffles and statistics one after another on one thread, as the run made them before
// they were replayed on workers: beside the kernel above, what the replay gains.
static void BM_AnovaInTurn_10000_8Groups(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TAnovaSims sims;
  BeginAnova(sims, rows);
  std::vector<double> simulated(kIterations);
  RandSeed = 11;
  TimePerDraw(state, double{kIterations} * rows, [&] {
    for (int i = 0; i < kIterations; ++i) {
      sims.ReShuffle();
      sims.Do_ObservedAnova(simulated[static_cast<size_t>(i)]);
    }
    benchmark::DoNotOptimize(simulated.data());
  });
}
BENCHMARK(BM_AnovaInTurn_10000_8Groups)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The whole run through the program, the columns First and Second chosen.
// With Views, the windows are real ones on the platform in use (offscreen by default).
void ColumnPairRun(benchmark::State& state, TMenuItem* (*Item)(), TCustomForm* (*Results)(),
                   TColumnPairOpts* (*Options)(), int First, int Second, bool Views = false) {
  const int rows = static_cast<int>(state.range(0));
  const Analysis run{Item, Results, [rows] { FillGroupsXY(rows); },
                     [Options, First, Second](TCustomForm*) {
                       TColumnPairOpts* o = Options();
                       o->FirstList->SetItemIndex(First);
                       o->SecondList->SetItemIndex(Second);
                       Start(o, "10000");
                     }};
  WholeRun(state, run, Views,
           [&](const std::function<void()>& Run) { TimePerDraw(state, double{kIterations} * rows, Run); });
}

static void BM_RegressionRun_10000(benchmark::State& state) {
  ColumnPairRun(
      state, [] { return Zorvan->Regression1; }, []() -> TCustomForm* { return RegressionShell; },
      []() -> TColumnPairOpts* { return RegressionOpts; }, 1, 2);
}
BENCHMARK(BM_RegressionRun_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same with the progress and results windows shown: beside the run above, the time the
// windows take.
static void BM_RegressionRunWithWindows_10000(benchmark::State& state) {
  ColumnPairRun(
      state, [] { return Zorvan->Regression1; }, []() -> TCustomForm* { return RegressionShell; },
      []() -> TColumnPairOpts* { return RegressionOpts; }, 1, 2, true);
}
BENCHMARK(BM_RegressionRunWithWindows_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

static void BM_AnovaRun_10000_8Groups(benchmark::State& state) {
  ColumnPairRun(
      state, [] { return Zorvan->Anova1; }, []() -> TCustomForm* { return AnovaShell; },
      []() -> TColumnPairOpts* { return AnovaOpts; }, 0, 2);
}
BENCHMARK(BM_AnovaRun_10000_8Groups)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

static void BM_AnovaRunWithWindows_10000_8Groups(benchmark::State& state) {
  ColumnPairRun(
      state, [] { return Zorvan->Anova1; }, []() -> TCustomForm* { return AnovaShell; },
      []() -> TColumnPairOpts* { return AnovaOpts; }, 0, 2, true);
}
BENCHMARK(BM_AnovaRunWithWindows_10000_8Groups)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK(BM_BareDraw);

// A results chart as a person looks at it: a scatter of n points and its line set anew, then
// the chart shown and drawn. Its cost should stay with the pixels, not grow with the points.
static void BM_ScatterChartShown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Application->SetViewsEnabled(true);
  auto* form = New<TForm>(nullptr);
  form->SetBounds(0, 0, 500, 350);
  auto* chart = New<TChart>(form);
  chart->SetParent(form);
  chart->SetBounds(0, 0, 480, 320);
  auto* points = New<TPointSeries>(form);
  auto* line = New<TLineSeries>(form);
  chart->AddSeries(points);
  chart->AddSeries(line);
  form->Show();
  std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  Lcg g{12345};
  for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = i + 1, y[static_cast<size_t>(i)] = g.Noise();
  for (auto _ : state) {
    DrawPoints(points, x, y);
    DrawLine(line, {0, n / 2.0, static_cast<double>(n)}, {0.5, 0.5, 0.5});
    // What the chart does when messages are next handled, and its drawing, made at once.
    chart->UpdateView();
    chart->Update();
  }
  delete form;
  Application->SetViewsEnabled(false);
}
BENCHMARK(BM_ScatterChartShown)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
