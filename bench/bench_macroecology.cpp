// Macroecology: the core alone, 10,000 random point sets of 1000 points measured with every
// shape and boundary in both data distributions (data-defined constraint), each constraint's
// generator, the data-defined iterations of 1000 and 4000 points per draw beside a bare draw
// (DrawCost.h), and whole runs as a person starts them, headless (menu command, options
// answered, results window closed), with the windows shown and not.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <utility>

#include "analysis/macroecology/MacroEcologyUDefined1.h"
#include "analysis/macroecology/MacroEcologyUDefined2.h"
#include "analysis/macroecology/MacroecologyDraws.h"
#include "analysis/macroecology/MacroecologyMain.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/macroecology/MacroecologyPermutations.h"
#include "analysis/macroecology/MacroecologySims.h"
#include "DrawCost.h"
#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Forms.h"
#include "classlib/Random.h"
#include "classlib/SysUtils.h"

namespace {

constexpr int kPoints = 1000;
constexpr int kIterations = 10000;

double Noise(uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<double>(s >> 11) / 9007199254740992.0;
}

TPointSet NoisePoints(int Points = kPoints) {
  std::vector<double> x(Points), y(Points);
  uint64_t s = 12345;
  for (int i = 0; i < Points; ++i) {
    x[static_cast<size_t>(i)] = 1 + Noise(s) * 100;
    y[static_cast<size_t>(i)] = 1 + Noise(s) * 50;
  }
  TPointSet p;
  p.Assign(x, y);
  return p;
}

}  // namespace

// Arguments: shape, boundary, data distribution (0 symmetric, 1 asymmetric).
static void BM_MacroecologyKernel_10000x1000(benchmark::State& state) {
  const TPatternChoice choice{static_cast<TDataDistribution>(state.range(2)), static_cast<TShape>(state.range(0)),
                              static_cast<TBoundary>(state.range(1))};
  std::vector<TPatternValues> values(kIterations);
  for (auto _ : state) {
    TPointSet p = NoisePoints();
    RandSeed = 11;
    SimulateMacroecology(p, choice, {}, kIterations, values);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_MacroecologyKernel_10000x1000)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Argument: the constraint (0 data-defined, 1 uniform, 2 normal); left triangle, upper right.
static void BM_MacroecologyConstraint_10000x1000(benchmark::State& state) {
  TConstraintParameters parameters;
  parameters.Constraint = static_cast<TConstraint>(state.range(0));
  parameters.Box = {1, 101, 1, 51};
  parameters.Normal = {50, 20, 25, 10};
  std::vector<TPatternValues> values(kIterations);
  for (auto _ : state) {
    TPointSet p = NoisePoints();
    RandSeed = 11;
    SimulateMacroecology(p, {}, parameters, kIterations, values);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_MacroecologyConstraint_10000x1000)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The data-defined iterations as a run makes them (replayed on the usable processors, one
// pass per point set) and as they were made before (one after another, every value taken
// afresh), per draw beside a bare draw. Argument: the number of points; left triangle, upper
// right, symmetric.
static void BM_MacroecologyDataDefined_10000(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<TPatternValues> values(kIterations);
  const int workers = MacroPermutations::Workers(kIterations);
  state.counters["workers"] = workers;
  TimePerDraw(state, static_cast<double>(kIterations) * points, [&] {
    TPointSet p = NoisePoints(points);
    RandSeed = 11;
    SimulateDataDefined(p, {}, kIterations, workers, values);
    benchmark::DoNotOptimize(values.data());
  });
}
BENCHMARK(BM_MacroecologyDataDefined_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

static void BM_MacroecologyDataDefinedSerial_10000(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<TPatternValues> values(kIterations);
  TimePerDraw(state, static_cast<double>(kIterations) * points, [&] {
    TPointSet p = NoisePoints(points);
    RandSeed = 11;
    SimulateMacroecology(p, {}, {}, kIterations, values);
    benchmark::DoNotOptimize(values.data());
  });
}
BENCHMARK(BM_MacroecologyDataDefinedSerial_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareDraw);

namespace {

TConstraintParameters DrawnParameters(int Constraint) {
  TConstraintParameters parameters;
  parameters.Constraint = static_cast<TConstraint>(Constraint);
  parameters.Box = {1, 101, 1, 51};
  parameters.Normal = {50, 20, 25, 10};
  return parameters;
}

// Draws from state From to state To.
double DrawsBetween(Cardinal From, Cardinal To) {
  double n = 0;
  for (Cardinal s = From; s != To; ++n) s = s * 134775813u + 1u;
  return n;
}

// The draws of kIterations point sets of the constraint from seed 11 (uniform: two a point;
// normal: down to chance, counted).
double DrawnDraws(const TConstraintParameters& Parameters, int Points) {
  if (Parameters.Constraint == TConstraint::UserUniform) return 2.0 * kIterations * Points;
  TPointSet p = NoisePoints(Points);
  RandSeed = 11;
  for (int i = 0; i < kIterations; ++i) RandomizePoints(p, Parameters);
  return DrawsBetween(11, RandSeed);
}

}  // namespace

// The uniform and normal constraints as a run makes them (sorted and measured on the usable
// processors) and one point set after another, per draw beside a bare draw. Arguments: the
// constraint (1 uniform, 2 normal), the number of points; left triangle, upper right,
// symmetric.
static void BM_MacroecologyDrawn_10000(benchmark::State& state) {
  const TConstraintParameters parameters = DrawnParameters(static_cast<int>(state.range(0)));
  const int points = static_cast<int>(state.range(1));
  std::vector<TPatternValues> values(kIterations);
  const int workers = MacroDraws::Workers(kIterations, parameters.Constraint);
  state.counters["workers"] = workers;
  TimePerDraw(state, DrawnDraws(parameters, points), [&] {
    TPointSet p = NoisePoints(points);
    RandSeed = 11;
    SimulateDrawnPoints(p, {}, parameters, kIterations, workers, values);
    benchmark::DoNotOptimize(values.data());
  });
}
static void BM_MacroecologyDrawnSerial_10000(benchmark::State& state) {
  const TConstraintParameters parameters = DrawnParameters(static_cast<int>(state.range(0)));
  const int points = static_cast<int>(state.range(1));
  std::vector<TPatternValues> values(kIterations);
  TimePerDraw(state, DrawnDraws(parameters, points), [&] {
    TPointSet p = NoisePoints(points);
    RandSeed = 11;
    SimulateMacroecology(p, {}, parameters, kIterations, values);
    benchmark::DoNotOptimize(values.data());
  });
}
// The same on the calling thread alone: the work per draw whatever the processors.
static void BM_MacroecologyDrawnOneThread_10000(benchmark::State& state) {
  const TConstraintParameters parameters = DrawnParameters(static_cast<int>(state.range(0)));
  const int points = static_cast<int>(state.range(1));
  std::vector<TPatternValues> values(kIterations);
  TimePerDraw(state, DrawnDraws(parameters, points), [&] {
    TPointSet p = NoisePoints(points);
    RandSeed = 11;
    SimulateDrawnPoints(p, {}, parameters, kIterations, 0, values);
    benchmark::DoNotOptimize(values.data());
  });
}
// The normal constraint's draws alone, as the calling thread makes them (the states of the
// accepted pairs noted, no deviate taken): the least a run can spend per draw on any number
// of processors. Argument: the number of points.
static void BM_MacroecologyNormalDrawsAlone_10000(benchmark::State& state) {
  const TConstraintParameters parameters = DrawnParameters(2);
  const int points = static_cast<int>(state.range(0));
  std::vector<uint32_t> seeds(2 * static_cast<size_t>(points));
  TimePerDraw(state, DrawnDraws(parameters, points), [&] {
    uint32_t seed = 11;
    for (int i = 0; i < kIterations; ++i) NormalSeedsFrom(seed, seeds.data(), seeds.size(), parameters.Normal);
    benchmark::DoNotOptimize(seeds.data());
  });
}
BENCHMARK(BM_MacroecologyNormalDrawsAlone_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseManualTime();
BENCHMARK(BM_MacroecologyDrawn_10000)->ArgsProduct({{1, 2}, {1000, 4000}})->ArgNames({"constraint", "points"})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_MacroecologyDrawnOneThread_10000)->ArgsProduct({{1, 2}, {1000, 4000}})
    ->ArgNames({"constraint", "points"})->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_MacroecologyDrawnSerial_10000)->ArgsProduct({{1, 2}, {1000, 4000}})->ArgNames({"constraint", "points"})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The whole run as a person starts it, 10,000 iterations over Points points, with the progress
// and results windows shown (Views) or not; Constraint is the item of "Co&nstraints" (the
// user-defined dialogs answered with the kernel's parameters).
void MacroecologyRun(benchmark::State& state, int Points, bool Views, int Constraint = 0) {
  Application->SetViewsEnabled(Views);
  CreateAllForms();
  TRivErodovOzar* g = Zorvan->MainGrid;
  g->SetRowCount(Points + 1);
  g->SetColCount(3);
  g->SetCells(1, 0, "size");
  g->SetCells(2, 0, "range");
  uint64_t s = 12345;
  for (int r = 1; r <= Points; ++r) {
    g->SetCells(0, r, String("sp").append(IntToStr(r)));
    g->SetCells(1, r, FloatToStr(1 + Noise(s) * 100));
    g->SetCells(2, r, FloatToStr(1 + Noise(s) * 50));
  }
  int results = 0;
  Application->Hooks.ModalForm = [&](TCustomForm* form) {
    if (form == MacroEcology) {
      ++results;
      form->Close();
      return;
    }
    if (form == MacroEcologyUD1) {
      for (auto [edit, text] : {std::pair{MacroEcologyUD1->MinimumXEdit, "1"}, {MacroEcologyUD1->MaximumXEdit, "101"},
                                {MacroEcologyUD1->MinimumYEdit, "1"}, {MacroEcologyUD1->MaximumYEdit, "51"}})
        edit->SetText(text);
      MacroEcologyUD1->OkButton->Click();
      return;
    }
    if (form == MacroEcologyUD2) {
      for (auto [edit, text] : {std::pair{MacroEcologyUD2->MeanXEdit, "50"}, {MacroEcologyUD2->SDXEdit, "20"},
                                {MacroEcologyUD2->MeanYEdit, "25"}, {MacroEcologyUD2->SDYEdit, "10"}})
        edit->SetText(text);
      MacroEcologyUD2->OKButton->Click();
      return;
    }
    if (MacroecologyOpts->ConstraintsGroup->ItemIndex() != Constraint) MacroecologyOpts->ConstraintsGroup->SetItemIndex(Constraint);
    MacroecologyOpts->IterationsEdit->SetText("10000");
    MacroecologyOpts->RandomSeedEdit->SetText("11");
    MacroecologyOpts->Run1->Click();
  };
  Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  const double draws = Constraint == 0 ? static_cast<double>(kIterations) * Points
                                        : DrawnDraws(DrawnParameters(Constraint), Points);
  TimePerDraw(state, draws, [] { Zorvan->Macroecology1->Click(); });
  if (results != static_cast<int>(state.iterations())) state.SkipWithError("the run did not complete");
  Application->ResetHooks();
  while (!Application->Forms().empty()) delete Application->Forms().back();
  Application->SetViewsEnabled(false);
}
static void BM_MacroecologyRun_10000(benchmark::State& state) { MacroecologyRun(state, static_cast<int>(state.range(0)), false); }
static void BM_MacroecologyRunWithWindows_10000(benchmark::State& state) {
  MacroecologyRun(state, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_MacroecologyRun_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MacroecologyRunWithWindows_10000)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();
// Arguments: the constraint (1 uniform, 2 normal), the number of points, windows shown.
static void BM_MacroecologyDrawnRun_10000(benchmark::State& state) {
  MacroecologyRun(state, static_cast<int>(state.range(1)), state.range(2) != 0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_MacroecologyDrawnRun_10000)->ArgsProduct({{1, 2}, {1000, 4000}, {0, 1}})
    ->ArgNames({"constraint", "points", "windows"})->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
