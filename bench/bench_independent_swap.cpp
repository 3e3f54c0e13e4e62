// Co-occurrence with the independent swap (fixed row and column sums; every matrix K =
// max(R x C, 30,000) successful swaps from the observed one).
//
// Kernel: the engine's IndependentSwap alone, matrix after matrix, polled as a run polls it,
// per random draw beside a bare draw (DrawCost.h); the draws are counted from the random
// source's state, four per attempt. Whole run: the menu command with the options answered (C-score, Retain, seed 11),
// the data opened from a file, with the progress and results windows shown or not; per
// simulated matrix and per draw.
//
// Data: the BCI matrix (225 species x 50 plots) when ZORVAN_BCI_FILE names a file as
// bench/peers/swap_vegan.R exports it, otherwise a matrix of that size and fill made here; a
// matrix of the sipoo birds' size (50 x 18); and 1400 x 300, a third filled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DrawCost.h"
#include "analysis/common/ZorvanHelpersMatrix.h"
#include "analysis/presence_absence/CoOccurrenceMain.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/presence_absence/CoOccurrenceSims.h"
#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Dialogs.h"
#include "classlib/Forms.h"
#include "classlib/Random.h"
#include "classlib/SysUtils.h"

namespace {

constexpr double kBciFill = 0.4034667;  // BCI's share of occupied cells

// Rows of 0/1 cells, species by sites.
using Cells = std::vector<std::vector<int>>;

Cells Generated(int Species, int Sites, double Fill) {
  Cells m(static_cast<size_t>(Species), std::vector<int>(static_cast<size_t>(Sites)));
  uint64_t s = 12345;
  for (auto& row : m)
    for (int& v : row) {
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      v = static_cast<double>(s >> 11) / 9007199254740992.0 < Fill ? 1 : 0;
    }
  return m;
}

// A space-delimited matrix file: titles in the first line and column.
Cells ReadFile(const std::string& Path) {
  std::ifstream in(Path);
  std::string line;
  std::getline(in, line);
  Cells m;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string title, cell;
    fields >> title;
    std::vector<int> row;
    while (fields >> cell) row.push_back(std::atof(cell.c_str()) > 0 ? 1 : 0);
    if (!row.empty()) m.push_back(row);
  }
  return m;
}

Cells Data(int Species) {
  // The size of the sipoo birds (50 species on 18 islands).
  if (Species == 50) return Generated(50, 18, 0.4);
  if (Species == 225) {
    if (const char* bci = std::getenv("ZORVAN_BCI_FILE"); bci && *bci) return ReadFile(bci);
    return Generated(225, 50, kBciFill);
  }
  return Generated(1400, 300, 1.0 / 3.0);
}

std::string WriteFile(const Cells& m) {
  std::string text = "species";
  for (size_t c = 1; c <= m[0].size(); ++c) text += " s" + std::to_string(c);
  text += "\r\n";
  for (size_t r = 0; r < m.size(); ++r) {
    text += "sp" + std::to_string(r + 1);
    for (int v : m[r]) text += v ? " 1" : " 0";
    text += "\r\n";
  }
  const std::string path = "/tmp/zorvan_bench_iswap_" + std::to_string(::getpid()) + "_" + std::to_string(m.size()) + ".txt";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Draws from state From to state To (at most Limit).
int64_t DrawsBetween(Cardinal From, Cardinal To, int64_t Limit) {
  int64_t n = 0;
  for (Cardinal s = From; s != To && n <= Limit; ++n) s = s * 134775813u + 1u;
  return n;
}

// The observed matrix of Cells (1-based, columns first) and its margins.
void Observed(const Cells& cells, Matrix& O, InfoMat& info) {
  const int32_t R = static_cast<int32_t>(cells.size()), C = static_cast<int32_t>(cells[0].size());
  O.SetLength(C + 1, R + 1);
  for (int32_t c = 1; c <= C; ++c)
    for (int32_t r = 1; r <= R; ++r) O[c][r] = cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
  info = InfoMat{C + 1, R + 1, C, R};
  CalculateMargins(O, info);
}

void BM_IndependentSwapKernel(benchmark::State& State) {
  const Cells cells = Data(static_cast<int>(State.range(0)));
  const int matrices = static_cast<int>(State.range(1));
  Matrix O;
  InfoMat info;
  Observed(cells, O, info);
  NullModelOptions options;
  options.FixedFixed = FixedFixedAlgorithm::IndependentSwap;
  CoOccurrenceSims sims;
  NullModelServices services;
  services.Poll = &NeverInterrupted;
  services.PollStride = 16;  // as the run asks
  sims.BeginRun(O, info, options, {}, {}, services);
  Matrix S = O;
  // The draws of the benchmark's matrices, counted once beforehand.
  RandSeed = 11;
  for (int i = 0; i < matrices; ++i) sims.IndependentSwap(O, S);
  const double draws = static_cast<double>(DrawsBetween(11, RandSeed, int64_t{1} << 40));
  State.counters["attempts_per_swap"] = draws / 4 / (static_cast<double>(sims.SwapCount()) * matrices);
  TimePerDraw(State, draws, [&] {
    RandSeed = 11;
    for (int i = 0; i < matrices; ++i) sims.IndependentSwap(O, S);
    benchmark::DoNotOptimize(S.Data());
  });
}

// For comparison: the same matrices made with the one-swap routine (SwapCheckerboard on the
// matrix itself, a branch on each attempt's outcome, the poll through std::function), as the
// independent swap was made before its own loop.
void BM_IndependentSwapOneByOne(benchmark::State& State) {
  const Cells cells = Data(static_cast<int>(State.range(0)));
  const int matrices = static_cast<int>(State.range(1));
  Matrix O;
  InfoMat info;
  Observed(cells, O, info);
  NullModelOptions options;
  options.FixedFixed = FixedFixedAlgorithm::IndependentSwap;
  CoOccurrenceSims sims;
  NullModelServices services;
  services.Poll = [] { return NeverInterrupted(); };
  sims.BeginRun(O, info, options, {}, {}, services);
  Matrix S = O;
  RandSeed = 11;
  for (int i = 0; i < matrices; ++i) sims.IndependentSwap(O, S);
  const Cardinal end = RandSeed;
  const double draws = static_cast<double>(DrawsBetween(11, end, int64_t{1} << 40));
  TimePerDraw(State, draws, [&] {
    RandSeed = 11;
    for (int i = 0; i < matrices; ++i) {
      S = O;
      for (int32_t k = 0; k < sims.SwapCount(); ++k) sims.SwapCheckerboard(S);
    }
    benchmark::DoNotOptimize(S.Data());
  });
  if (RandSeed != end) State.SkipWithError("not the same draws");
}

void BM_IndependentSwapRun(benchmark::State& State) {
  const Cells cells = Data(static_cast<int>(State.range(0)));
  const int iterations = static_cast<int>(State.range(1));
  const bool views = State.range(2) != 0;
  const std::string path = WriteFile(cells);
  Application->SetViewsEnabled(views);
  CreateAllForms();
  int results = 0;
  Application->Hooks.FileDialog = [&](TCommonDialog* Dialog) {
    static_cast<TOpenDialog*>(Dialog)->FileName = path;
    return true;
  };
  Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  Application->Hooks.ModalForm = [&](TCustomForm* Form) {
    if (Form == CoOccurrenceOpts) {
      CoOccurrenceOpts->IndexList->SetItemIndex(0);
      CoOccurrenceOpts->RowGroup->SetItemIndex(1);
      CoOccurrenceOpts->ColumnGroup->SetItemIndex(1);
      CoOccurrenceOpts->FixedFixedGroup->SetItemIndex(1);
      CoOccurrenceOpts->DegenerateGroup->SetItemIndex(0);
      CoOccurrenceOpts->IterationsEdit->SetText(IntToStr(iterations));
      CoOccurrenceOpts->RandomSeedEdit->SetText("11");
      CoOccurrenceOpts->Run1->Click();
    } else if (Form == CoOccurrence) {
      ++results;
      CoOccurrence->Close1->Click();
    }
  };
  Zorvan->Spacedelimitedtext1->Click();
  if (Zorvan->MainGrid->RowCount() != static_cast<Integer>(cells.size()) + 1) State.SkipWithError("file not read");
  // The draws of one run: counted on the first.
  double draws = 0;
  double seconds = 0;
  BareDrawNs();
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    Zorvan->CoOccurrence1->Click();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    State.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
    if (draws == 0) draws = static_cast<double>(DrawsBetween(11, RandSeed, int64_t{1} << 40));
  }
  if (results != static_cast<int>(State.iterations())) State.SkipWithError("the run did not complete");
  ReportPerDraw(State, seconds, draws * static_cast<double>(State.iterations()));
  State.counters["ms_per_matrix"] = seconds * 1e3 / (static_cast<double>(iterations) * State.iterations());
  Application->ResetHooks();
  while (!Application->Forms().empty()) delete Application->Forms().back();
  Application->SetViewsEnabled(false);
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_BareDraw);
// species (225: BCI), simulated matrices
BENCHMARK(BM_IndependentSwapKernel)->Args({50, 50})->Args({225, 50})->Args({1400, 4})->ArgNames({"species", "matrices"})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_IndependentSwapOneByOne)->Args({225, 50})->Args({1400, 4})->ArgNames({"species", "matrices"})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
// species, iterations, windows shown
BENCHMARK(BM_IndependentSwapRun)->Args({50, 500, 0})->Args({50, 500, 1})->Args({225, 500, 0})->Args({225, 500, 1})->Args({1400, 10, 0})->Args({1400, 10, 1})
    ->ArgNames({"species", "iterations", "windows"})->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
