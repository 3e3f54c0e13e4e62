// Chi-square and the runs test by randomisation: the kernels alone (10,000 random tables of a
// 50 x 50 table under each randomisation; 10,000 occupancy vectors of 10,000 rows under each
// null model, and of 40,000 rows for the equiprobable permutations, beside the permutations
// made one after another) and whole runs as a person starts them, headless, with the windows
// shown and not. Runs-test figures are given per random draw beside a bare draw (DrawCost.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <functional>

#include "analysis/chi_square/ChiSquareMain.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/chi_square/ChiSquareSims.h"
#include "analysis/runs_test/RunsTestMain.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "analysis/runs_test/RunsTestSims.h"
#include "DrawCost.h"
#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Forms.h"
#include "classlib/Random.h"
#include "classlib/SysUtils.h"

double RunsDraws(int Rows, bool Proportional, bool Replacement);

namespace {

constexpr int kSize = 50;
constexpr int kRows = 10000;
constexpr int kIterations = 10000;

// One step of a 64-bit multiply-add generator (wrapping modulo 2^64); it returns the upper 31 bits
// of the new state, so every bench that starts from the same seed builds the same data.
uint32_t Next(uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<uint32_t>(s >> 33);
}

// A 50 x 50 table of counts 1..4 (grand total about 6,250).
std::vector<std::vector<int>> Counts() {
  // A fixed seed makes each call return the same table, so the kernel bench and the whole run's
  // grid fill score identical counts.
  uint64_t s = 12345;
  std::vector<std::vector<int>> t(kSize, std::vector<int>(kSize));
  for (auto& row : t)
    for (int& v : row) v = 1 + static_cast<int>(Next(s) % 4);
  return t;
}

// Builds the margins and expected counts once, outside the timed loop; only SimulateChiSquare over
// kIterations random tables is timed.
void ChiSquareBench(benchmark::State& state, TChiSquareRandomization choice) {
  const auto t = Counts();
  std::vector<Integer> rows(kSize, 0), cols(kSize, 0);
  Integer total = 0;
  // Row sums, column sums and the grand total come from one pass over the 2,500 cells; with counts
  // 1..4 averaging 2.5, the total comes to about 6,250.
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) rows[r] += t[r][c], cols[c] += t[r][c], total += t[r][c];
  // ExpectedCounts takes the margins as doubles, while the model keeps the Integer margins.
  std::vector<double> rt(rows.begin(), rows.end()), ct(cols.begin(), cols.end());
  Real_Matrix e;
  ExpectedCounts(rt, ct, e);
  TChiSquareModel model;
  model.SetUp(choice, rows, cols, total);
  std::vector<double> simulated(kIterations);
  // RandSeed is the library's global seed; setting it before timing makes each randomisation draw
  // the same stream.
  RandSeed = 11;
  for (auto _ : state) {
    SimulateChiSquare(model, e, kIterations, simulated);
    benchmark::DoNotOptimize(simulated.data());
  }
}

// Workers: -1 for every usable processor.
void RunsBench(benchmark::State& state, bool proportional, bool replacement, int rows = kRows, int Workers = -1) {
  // Seed 99 and the order of draws (x first, then y, in each row) are shared with RunsSerialBench,
  // RunsDraws and the whole run's grid fill, so all of them see the same data; reordering the two
  // draws would change every data set.
  uint64_t s = 99;
  std::vector<double> x(rows);
  std::vector<Integer> y(rows);
  // x lies in 1..1000, so 10,000 or 40,000 rows hold many ties; y is 1 where the draw is divisible
  // by 3, about a third of the rows.
  for (int i = 0; i < rows; ++i) x[i] = 1 + Next(s) % 1000, y[i] = Next(s) % 3 == 0 ? 1 : 0;
  const TRunsData d = SortByX(x, y);
  TRunsModel m;
  m.Proportional = proportional;
  m.WithReplacement = replacement;
  m.OnesCount = CountOnes(y, replacement);
  // Prepare is given the sorted x values before any simulation uses the model.
  m.Prepare(d.xVarsSorted);
  std::vector<Integer> longest(kIterations);
  std::vector<double> means(kIterations), variances(kIterations);
  RandSeed = 11;
  // A negative Workers lets RunsPermutations::Workers choose a count for kIterations; 0 is passed
  // through unchanged, as the one-thread bench does.
  const int workers = Workers < 0 ? RunsPermutations::Workers(kIterations) : Workers;
  state.counters["workers"] = workers;
  // Counted before timing starts, since RunsDraws builds its own data and runs the model's draws;
  // it also moves RandSeed on from 11.
  const double draws = RunsDraws(rows, proportional, replacement);
  TimePerDraw(state, draws, [&] {
    // Each timed repetition starts from a fresh copy of the sorted y values, so repetitions
    // permute the same input; the copy is part of the time.
    std::vector<Integer> v = d.yVarsSims;
    SimulateRuns(m, d.xVarsSorted, v, kIterations, longest, means, variances, workers);
    benchmark::DoNotOptimize(means.data());
  });
}

// The permutations one after another on the calling thread, measured with a branch per
// position, as the program made them before the replay.
void RunsSerialBench(benchmark::State& state, int rows) {
  uint64_t s = 99;
  std::vector<double> x(rows);
  std::vector<Integer> y(rows);
  for (int i = 0; i < rows; ++i) x[i] = 1 + Next(s) % 1000, y[i] = Next(s) % 3 == 0 ? 1 : 0;
  const TRunsData d = SortByX(x, y);
  TRunsModel m;
  // Only OnesCount is set here; Proportional and WithReplacement are left as the model has them.
  m.OnesCount = CountOnes(y, false);
  m.Prepare(d.xVarsSorted);
  // Scratch space sized to the count of ones, passed to CalculateRuns_WithoutReplacement on every
  // iteration.
  std::vector<double> ones(static_cast<size_t>(m.OnesCount));
  std::vector<double> means(kIterations);
  RandSeed = 11;
  // One draw per position per vector: 10,000 vectors of 10,000 rows give 100,000,000 draws, the
  // figure RunsDraws returns for this model.
  TimePerDraw(state, static_cast<double>(kIterations) * rows, [&] {
    std::vector<Integer> v = d.yVarsSims;
    for (int i = 0; i < kIterations; ++i) {
      // v is permuted in place and not restored, so each permutation starts from the previous one.
      Equiprobable_WithoutReplacement(v);
      means[static_cast<size_t>(i)] = CalculateRuns_WithoutReplacement(m.OnesCount, ones, v, d.xVarsSorted, false).Mean;
    }
    benchmark::DoNotOptimize(means.data());
  });
}

// The whole program's run, started from the menu with the options answered.
void WholeRun(benchmark::State& state, TMenuItem* (*Item)(), TCustomForm* (*Options)(),
              const std::function<void()>& Answer, TCustomForm* (*Results)(), const std::function<void()>& Fill,
              bool Views = false, double Draws = 0) {
  // Views must be set before CreateAllForms so that the forms are made shown or hidden.
  Application->SetViewsEnabled(Views);
  CreateAllForms();
  // The grid is filled after the forms exist, since Fill writes into the main form's grid.
  Fill();
  int results = 0;
  Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  // The options form is answered and the results form is counted and closed, so Click returns
  // without waiting on a person.
  Application->Hooks.ModalForm = [&](TCustomForm* form) {
    if (form == Options()) Answer();
    if (form == Results()) {
      ++results;
      form->Close();
    }
  };
  // Draws defaults to 0; the chi-square whole run passes none.
  TimePerDraw(state, Draws, [&] { Item()->Click(); });
  // Each Click must open the results form once; any other count marks the bench as failed.
  if (results != static_cast<int>(state.iterations())) state.SkipWithError("the run did not complete");
  Application->ResetHooks();
  while (!Application->Forms().empty()) delete Application->Forms().back();
  Application->SetViewsEnabled(false);
}

}  // namespace

static void BM_ChiSquareKernel_10000_50x50_RandomizeMatrix(benchmark::State& s) {
  ChiSquareBench(s, TChiSquareRandomization::Matrix);
}
static void BM_ChiSquareKernel_10000_50x50_RandomizeColumns(benchmark::State& s) {
  ChiSquareBench(s, TChiSquareRandomization::Columns);
}
static void BM_ChiSquareKernel_10000_50x50_RandomizeRows(benchmark::State& s) {
  ChiSquareBench(s, TChiSquareRandomization::Rows);
}
// One iteration each, since a single call already makes 10,000 tables.
BENCHMARK(BM_ChiSquareKernel_10000_50x50_RandomizeMatrix)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ChiSquareKernel_10000_50x50_RandomizeColumns)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ChiSquareKernel_10000_50x50_RandomizeRows)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_RunsKernel_10000x10000_Equiprobable(benchmark::State& s) { RunsBench(s, false, false); }
static void BM_RunsKernel_10000x10000_EquiprobableWithReplacement(benchmark::State& s) { RunsBench(s, false, true); }
static void BM_RunsKernel_10000x10000_Proportional(benchmark::State& s) { RunsBench(s, true, false); }
static void BM_RunsKernel_10000x10000_ProportionalWithReplacement(benchmark::State& s) { RunsBench(s, true, true); }
// UseManualTime makes the library report the time the bench sets itself rather than the wall time
// of the loop.
BENCHMARK(BM_RunsKernel_10000x10000_Equiprobable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
static void BM_RunsKernel_10000x40000_Equiprobable(benchmark::State& s) { RunsBench(s, false, false, 40000); }
BENCHMARK(BM_RunsKernel_10000x40000_Equiprobable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
static void BM_RunsKernelSerial_10000x10000_Equiprobable(benchmark::State& s) { RunsSerialBench(s, 10000); }
static void BM_RunsKernelSerial_10000x40000_Equiprobable(benchmark::State& s) { RunsSerialBench(s, 40000); }
BENCHMARK(BM_RunsKernelSerial_10000x10000_Equiprobable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_RunsKernelSerial_10000x40000_Equiprobable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
// The bare draw from DrawCost.h, against which the per-draw figures of the runs benches compare.
BENCHMARK(BM_BareDraw);
BENCHMARK(BM_RunsKernel_10000x10000_EquiprobableWithReplacement)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_RunsKernel_10000x10000_Proportional)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_RunsKernel_10000x10000_ProportionalWithReplacement)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
static void BM_RunsKernel_10000x40000_EquiprobableWithReplacement(benchmark::State& s) { RunsBench(s, false, true, 40000); }
static void BM_RunsKernel_10000x40000_Proportional(benchmark::State& s) { RunsBench(s, true, false, 40000); }
static void BM_RunsKernel_10000x40000_ProportionalWithReplacement(benchmark::State& s) { RunsBench(s, true, true, 40000); }
BENCHMARK(BM_RunsKernel_10000x40000_EquiprobableWithReplacement)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_RunsKernel_10000x40000_Proportional)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_RunsKernel_10000x40000_ProportionalWithReplacement)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
// The proportional model without replacement on the calling thread alone.
static void BM_RunsKernelOneThread_Proportional(benchmark::State& s) {
  // The positions come from the argument; workers 0 keeps the work on the calling thread.
  RunsBench(s, true, false, static_cast<int>(s.range(0)), 0);
}
BENCHMARK(BM_RunsKernelOneThread_Proportional)->ArgName("positions")->Arg(10000)->Arg(40000)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

static void BM_ChiSquareWholeRun_10000_50x50_RandomizeMatrix(benchmark::State& state) {
  WholeRun(
      state, [] { return Zorvan->ChiSquare1; }, []() -> TCustomForm* { return ChiSquareOpts; },
      [] {
        ChiSquareOpts->IterationsEdit->SetText("10000");
        ChiSquareOpts->RandomSeedEdit->SetText("5");
        ChiSquareOpts->Run1->Click();
      },
      []() -> TCustomForm* { return ChiSquareShell; },
      [] {
        const auto t = Counts();
        TRivErodovOzar* g = Zorvan->MainGrid;
        // One row and one column more than the table, for the labels in row 0 and column 0.
        g->SetRowCount(kSize + 1);
        g->SetColCount(kSize + 1);
        for (int r = 1; r <= kSize; ++r) {
          g->SetCells(0, r, "sp" + IntToStr(r));
          g->SetCells(r, 0, "s" + IntToStr(r));
          // Cell (column c, row r) gets t[r - 1][c - 1], the same table the kernel bench uses.
          for (int c = 1; c <= kSize; ++c) g->SetCells(c, r, IntToStr(t[r - 1][c - 1]));
        }
      });
}
BENCHMARK(BM_ChiSquareWholeRun_10000_50x50_RandomizeMatrix)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The draws of 10,000 vectors over Rows positions of the bench's data under a model: one a
// position for the permutations, one an individual with replacement, counted for the
// proportional draws without replacement (a drawn position may be taken).
double RunsDraws(int Rows, bool Proportional, bool Replacement) {
  // Permutations draw once per position: 10,000 vectors of 10,000 rows give 100,000,000 draws.
  if (!Proportional && !Replacement) return 10000.0 * Rows;
  uint64_t s = 99;
  std::vector<double> x(Rows);
  std::vector<Integer> y(Rows);
  // The same generator, seed and order of draws as RunsBench, so k and the sorted data match the
  // bench being scaled.
  for (int i = 0; i < Rows; ++i) x[i] = 1 + Next(s) % 1000, y[i] = Next(s) % 3 == 0 ? 1 : 0;
  const Integer k = CountOnes(y, Replacement);
  // With replacement, each vector makes k draws, k being the value CountOnes returns.
  if (Replacement) return 10000.0 * k;
  const TRunsData d = SortByX(x, y);
  TRunsModel m;
  m.Proportional = true;
  m.OnesCount = k;
  m.Prepare(d.xVarsSorted);
  std::vector<Integer> v = d.yVarsSims;
  // Seed 5, as the whole runs enter it, so the count matches what those runs draw.
  RandSeed = 5;
  // The model's 10,000 proportional randomisations run only to advance RandSeed; their vectors are
  // not used.
  for (int i = 0; i < 10000; ++i) m.Randomize(v, nullptr, nullptr);
  double n = 0;
  // Counts the draws by stepping a copy of the seed with the same multiply-add from 5 until it
  // equals the final RandSeed; if the randomisations advanced the seed 3 times, the loop runs 3
  // times and n is 3.
  for (Cardinal seed = 5; seed != RandSeed; ++n) seed = seed * 134775813u + 1u;
  return n;
}

// The whole run, 10,000 iterations over Rows positions, with the progress and results windows
// shown (Views) or not, under the model chosen.
void RunsTestWholeRun(benchmark::State& state, int Rows, bool Views, bool Proportional = false,
                      bool Replacement = false) {
  WholeRun(
      state, [] { return Zorvan->RunsTest1; }, []() -> TCustomForm* { return RunsTestOpts; },
      [Proportional, Replacement] {
        // Item 1 selects the proportional model and 0 the equiprobable one; in the next line, item
        // 1 selects sampling with replacement.
        RunsTestOpts->SimulationGroup->SetItemIndex(Proportional ? 1 : 0);
        RunsTestOpts->SamplingAlgorithmGroup->SetItemIndex(Replacement ? 1 : 0);
        RunsTestOpts->IterationsEdit->SetText("10000");
        RunsTestOpts->RandomSeedEdit->SetText("5");
        RunsTestOpts->Run1->Click();
      },
      []() -> TCustomForm* { return RunsTestShell; },
      [Rows] {
        uint64_t s = 99;
        TRivErodovOzar* g = Zorvan->MainGrid;
        g->SetRowCount(Rows + 1);
        // Three columns: the label, x and y.
        g->SetColCount(3);
        g->SetCells(1, 0, "x");
        g->SetCells(2, 0, "y");
        for (int r = 1; r <= Rows; ++r) {
          g->SetCells(0, r, "sp" + IntToStr(r));
          // The x draw comes before the y draw in each row, as in RunsBench, so the grid holds the
          // same data as the kernels.
          g->SetCells(1, r, IntToStr(static_cast<Integer>(1 + Next(s) % 1000)));
          g->SetCells(2, r, Next(s) % 3 == 0 ? "1" : "0");
        }
      },
      Views, RunsDraws(Rows, Proportional, Replacement));
}
static void BM_RunsTestWholeRun_10000x10000(benchmark::State& state) { RunsTestWholeRun(state, 10000, false); }
static void BM_RunsTestWholeRun_10000x40000(benchmark::State& state) { RunsTestWholeRun(state, 40000, false); }
static void BM_RunsTestWholeRunWithWindows_10000x10000(benchmark::State& state) { RunsTestWholeRun(state, 10000, true); }
static void BM_RunsTestWholeRunWithWindows_10000x40000(benchmark::State& state) { RunsTestWholeRun(state, 40000, true); }
BENCHMARK(BM_RunsTestWholeRun_10000x10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_RunsTestWholeRun_10000x40000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_RunsTestWholeRunWithWindows_10000x10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_RunsTestWholeRunWithWindows_10000x40000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
// Arguments: the model (1 equiprobable with replacement, 2 proportional without, 3 proportional
// with), the positions, windows shown.
static void BM_RunsTestModelRun_10000(benchmark::State& state) {
  const int model = static_cast<int>(state.range(0));
  // model 1 gives equiprobable with replacement (1 >= 2 is false, 1 != 2 is true); 2 gives
  // proportional without (true, false); 3 gives proportional with (true, true).
  RunsTestWholeRun(state, static_cast<int>(state.range(1)), state.range(2) != 0, model >= 2, model != 2);
}
// Every combination of 3 models, 2 sizes and windows shown or not: 12 runs.
BENCHMARK(BM_RunsTestModelRun_10000)->ArgsProduct({{1, 2, 3}, {10000, 40000}, {0, 1}})
    ->ArgNames({"model", "positions", "windows"})->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
  // The last argument 0 keeps any platform already set in the environment; otherwise Qt draws
  // offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The QApplication exists before any bench, since every bench creates forms.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
