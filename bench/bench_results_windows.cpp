// What the progress and results windows add to a run, per analysis, at the base sizes: each
// benchmark iteration starts the same run twice from the menu with the options answered, once
// headless and once with the windows shown on the platform in use (offscreen by default), each
// time on forms made afresh (the first run after the program starts, window creation included).
// Counters, medians over the iterations, in the main thread's processor time (the windows' work
// is all there, and a shared machine's load moves it far less than wall time): "run_ms" the
// headless run, "shown_ms" the run with its windows, "windows_ms" the difference, "again_ms" a
// second run with the windows on the same forms (views made); "wall_run_ms" the headless run
// and "wall_windows_ms" the difference in wall time; "results_ms" the part of the run with
// windows from the progress window's close to the end of the results window's first paint (the
// results window made and drawn), which the run's own spread does not reach. For a run of more
// than about 0.1 s the difference is within the run's own spread on a loaded machine; pinned to
// one processor (taskset -c N) a run starts no workers and the figures are steadier. With
// ONLY_SHOWN set in the environment only the first run with windows is made, for a profiler:
//   ONLY_SHOWN=1 valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='TZorvan::LaunchAnalysis*' build/bench/bench_results_windows --benchmark_filter=Guild
// (one command line).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "analysis/anova/AnovaMain.h"
#include "analysis/anova/AnovaOptions.h"
#include "analysis/presence_absence/CoOccurrenceMain.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/regression/RegressionMain.h"
#include "analysis/regression/RegressionOptions.h"
#include "app/ProgressSims.h"
#include "app/RunFrame.h"
#include "RunAnalyses.h"
#include "WholeRuns.h"

namespace {

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Timing {
  double Cpu = 0, Wall = 0;
  // From the progress window's close to the end of the results window's first paint.
  double Results = 0;
};

// One run from the menu.
Timing TimedRun(const Analysis& A, bool Views) {
  int results = 0;
  double closedAt = -1, paintedAt = -1;
  const TCloseEvent progressClose = Progress->OnClose;
  Progress->OnClose = [&](TObject* Sender, TCloseAction& Action) {
    if (closedAt < 0) closedAt = ThreadMs();
    if (progressClose) progressClose(Sender, Action);
  };
  AnswerForms(A, Views, results, [&] { paintedAt = ThreadMs(); });
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadMs();
  A.Item()->Click();
  const Timing t{ThreadMs() - cpu, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                 paintedAt - closedAt};
  Application->ResetHooks();
  Progress->OnClose = progressClose;
  return results == 1 && closedAt >= 0 ? t : Timing{-1, -1, -1};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Measure(benchmark::State& state, const Analysis& A) {
  std::vector<double> run, shown, again, windows, wallRun, wallWindows, results;
  bool failed = false;
  for (auto _ : state) {
    Timing headless, first, second;
    for (bool views : {false, true}) {
      if (!views && getenv("ONLY_SHOWN")) continue;
      Application->SetViewsEnabled(views);
      CreateAllForms();
      A.Fill();
      (views ? first : headless) = TimedRun(A, views);
      if (views && !getenv("ONLY_SHOWN")) second = TimedRun(A, true);
      DeleteForms();
    }
    failed = failed || headless.Cpu < 0 || first.Cpu < 0 || second.Cpu < 0;
    run.push_back(headless.Cpu);
    shown.push_back(first.Cpu);
    again.push_back(second.Cpu);
    windows.push_back(first.Cpu - headless.Cpu);
    results.push_back(first.Results);
    wallRun.push_back(headless.Wall);
    wallWindows.push_back(first.Wall - headless.Wall);
  }
  Application->SetViewsEnabled(false);
  if (failed) state.SkipWithError("a run did not complete");
  state.counters["run_ms"] = Median(run);
  state.counters["shown_ms"] = Median(shown);
  state.counters["windows_ms"] = Median(windows);
  state.counters["again_ms"] = Median(again);
  state.counters["wall_run_ms"] = Median(wallRun);
  state.counters["wall_windows_ms"] = Median(wallWindows);
  state.counters["results_ms"] = Median(results);
}

#define WINDOWS_BENCHMARK(Name, ...)                                                      \
  static void BM_Windows_##Name(benchmark::State& state) { Measure(state, __VA_ARGS__); } \
  BENCHMARK(BM_Windows_##Name)->Unit(benchmark::kMillisecond)->Iterations(9)

// 100 sizes, 30,000 iterations.
WINDOWS_BENCHMARK(SizeOverlap_100, SizeOverlapRun(100));

// 1,000 rows of x and y, 10,000 iterations.
WINDOWS_BENCHMARK(Regression_1000,
                  {[] { return Zorvan->Regression1; }, []() -> TCustomForm* { return RegressionShell; },
                   [] {
                     Lcg g{12345};
                     FillGrid(1000, 2, [&](int r, int c) { return c == 1 ? IntToStr(r) : FloatToStr(g.Noise() * 100); });
                   },
                   [](TCustomForm*) {
                     RegressionOpts->FirstList->SetItemIndex(0);
                     RegressionOpts->SecondList->SetItemIndex(1);
                     Start(RegressionOpts, "10000");
                   }});

// 1,000 rows in 8 groups, 10,000 iterations.
WINDOWS_BENCHMARK(Anova_1000,
                  {[] { return Zorvan->Anova1; }, []() -> TCustomForm* { return AnovaShell; },
                   [] {
                     Lcg g{12345};
                     FillGrid(1000, 2, [&](int r, int c) {
                       return c == 1 ? String("g").append(IntToStr(r % 8)) : FloatToStr(g.Noise() * 100);
                     });
                   },
                   [](TCustomForm*) {
                     AnovaOpts->FirstList->SetItemIndex(0);
                     AnovaOpts->SecondList->SetItemIndex(1);
                     Start(AnovaOpts, "10000");
                   }});

// 200 species x 50 sites, a third occupied, in 5 guilds; 5,000 iterations.
WINDOWS_BENCHMARK(GuildStructure_200x50, GuildStructureRun(200, 50));
WINDOWS_BENCHMARK(SpeciesOverlap_200x50, SpeciesOverlapRun(200, 50));

// 200 species x 100 resource states, utilisations 0..9 with about a quarter zeros; 1,000 iterations.
WINDOWS_BENCHMARK(NicheOverlap_200x100, NicheOverlapRun(200, 100));

// A 50 x 50 table of counts 0..20; 10,000 tables.
WINDOWS_BENCHMARK(ChiSquare_50x50, ChiSquareRun(50));

// 10,000 positions, a third of them ones; 10,000 iterations.
WINDOWS_BENCHMARK(RunsTest_10000, RunsTestRun(10000));

// 50 species x 50 sites, a third occupied; C-score, fixed rows and columns, 5,000 iterations.
WINDOWS_BENCHMARK(CoOccurrence_50x50,
                  {[] { return Zorvan->CoOccurrence1; }, []() -> TCustomForm* { return CoOccurrence; },
                   [] {
                     Lcg g{12345};
                     FillGrid(50, 50, [&](int, int) { return String(g.Noise() < 1.0 / 3.0 ? "1" : "0"); });
                   },
                   [](TCustomForm*) {
                     CoOccurrenceOpts->IndexList->SetItemIndex(0);
                     CoOccurrenceOpts->RowGroup->SetItemIndex(1);
                     CoOccurrenceOpts->ColumnGroup->SetItemIndex(1);
                     Start(CoOccurrenceOpts, "5000");
                   }});

// 1,000 points of size and range; 10,000 iterations.
WINDOWS_BENCHMARK(Macroecology_1000, MacroecologyRun(1000));

// 200 species' counts in one plot; 1,000 iterations.
WINDOWS_BENCHMARK(SpeciesDiversity_200, DiversityIndividualsRun(200));

// The progress window every run shows, on forms made afresh: made, shown, its first messages
// handled and closed ("progress_ms", main thread's processor time).
void BM_Windows_Progress(benchmark::State& state) {
  std::vector<double> progress;
  for (auto _ : state) {
    Application->SetViewsEnabled(true);
    CreateAllForms();
    FillGrid(10, 10, [](int, int) { return String("1"); });
    Progress->SoundCheck->SetChecked(false);
    const double cpu = ThreadMs();
    RunFrame::StartProgress("Size Overlap");
    Progress->Close();
    progress.push_back(ThreadMs() - cpu);
    DeleteForms();
  }
  Application->SetViewsEnabled(false);
  state.counters["progress_ms"] = Median(progress);
}
BENCHMARK(BM_Windows_Progress)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
