// A whole co-occurrence run as a person starts it, headless: the menu command, the options
// form answered (fixed row and column sums with the sequential swap, C-score, 5000
// iterations), the run with its progress window and abort checks, and the results window
// (answered by closing it). The data: 50 species x 50 sites, a third of the cells occupied.
//
// BM_CoOccurrenceRunBci: the run on BCI (225 species x 50 plots; the file ZORVAN_BCI_FILE as
// bench/peers/cooccurrence_vegan.R exports it, otherwise a matrix of that size and fill made
// here) under each null model that has a counterpart in bench/peers/cooccurrence_vegan.R,
// C-score, Retain, seed 11, with the progress and results windows shown or not. Only the run
// is timed (the data is opened once, before).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "analysis/presence_absence/CoOccurrenceMain.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Dialogs.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"

namespace {

void FillData(int species, int sites, double fill) {
  TRivErodovOzar* g = Zorvan->MainGrid;
  g->SetRowCount(species + 1);
  g->SetColCount(sites + 1);
  uint64_t s = 12345;
  for (int r = 1; r <= species; ++r) {
    g->SetCells(0, r, String("sp").append(IntToStr(r)));
    for (int c = 1; c <= sites; ++c) {
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      g->SetCells(c, r, static_cast<double>(s >> 11) / 9007199254740992.0 < fill ? "1" : "0");
    }
  }
  for (int c = 1; c <= sites; ++c) g->SetCells(c, 0, String("s").append(IntToStr(c)));
}

}  // namespace

static void BM_CoOccurrenceRun_CScore_SequentialSwap_50x50(benchmark::State& state) {
  CreateAllForms();
  FillData(50, 50, 1.0 / 3.0);
  int results = 0;
  Application->Hooks.ModalForm = [&](TCustomForm* form) {
    if (form == CoOccurrenceOpts) {
      CoOccurrenceOpts->IndexList->SetItemIndex(0);
      CoOccurrenceOpts->RowGroup->SetItemIndex(1);
      CoOccurrenceOpts->ColumnGroup->SetItemIndex(1);
      CoOccurrenceOpts->FixedFixedGroup->SetItemIndex(0);
      CoOccurrenceOpts->DegenerateGroup->SetItemIndex(0);
      CoOccurrenceOpts->IterationsEdit->SetText("5000");
      CoOccurrenceOpts->RandomSeedEdit->SetText("11");
      CoOccurrenceOpts->Run1->Click();
    } else if (form == CoOccurrence) {
      ++results;
      CoOccurrence->Close1->Click();
    }
  };
  Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  for (auto _ : state) Zorvan->CoOccurrence1->Click();
  if (results != static_cast<int>(state.iterations())) state.SkipWithError("the run did not complete");
  Application->ResetHooks();
  while (!Application->Forms().empty()) delete Application->Forms().back();
}
BENCHMARK(BM_CoOccurrenceRun_CScore_SequentialSwap_50x50)->Unit(benchmark::kMillisecond);

namespace {

// The null models with a counterpart among vegan's: option items of the rows (species), the
// columns (sites) and the fixed-fixed algorithm.
struct BciModel {
  int rows, columns, fixedFixed;
};
constexpr BciModel kBciModels[] = {
    {0, 0, 0},  // 0 equiprobable cells (r00)
    {1, 0, 0},  // 1 fixed species totals, equiprobable sites (c0)
    {0, 1, 0},  // 2 equiprobable species, fixed site totals (r0)
    {2, 1, 0},  // 3 proportional species, fixed site totals (r1)
    {1, 1, 0},  // 4 sequential swap (swap, thin 1)
    {1, 1, 1},  // 5 independent swap (swap, thinned)
    {1, 1, 2},  // 6 knight's tour (backtrack)
};

// BCI as a space-delimited file: the file named by ZORVAN_BCI_FILE, or one made here (225 x 50,
// BCI's share of occupied cells) and removed afterwards.
std::string BciFile(bool& Made) {
  if (const char* bci = std::getenv("ZORVAN_BCI_FILE"); bci && *bci) {
    Made = false;
    return bci;
  }
  Made = true;
  std::string text = "species";
  for (int c = 1; c <= 50; ++c) text += " p" + std::to_string(c);
  text += "\r\n";
  uint64_t s = 12345;
  for (int r = 1; r <= 225; ++r) {
    text += "sp" + std::to_string(r);
    for (int c = 1; c <= 50; ++c) {
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      text += static_cast<double>(s >> 11) / 9007199254740992.0 < 0.4034667 ? " 1" : " 0";
    }
    text += "\r\n";
  }
  const std::string path = "/tmp/zorvan_bench_bci_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace

static void BM_CoOccurrenceRunBci(benchmark::State& State) {
  const BciModel model = kBciModels[State.range(0)];
  const int iterations = static_cast<int>(State.range(1));
  const bool views = State.range(2) != 0;
  bool made = false;
  const std::string path = BciFile(made);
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
      CoOccurrenceOpts->RowGroup->SetItemIndex(model.rows);
      CoOccurrenceOpts->ColumnGroup->SetItemIndex(model.columns);
      CoOccurrenceOpts->FixedFixedGroup->SetItemIndex(model.fixedFixed);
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
  if (Zorvan->MainGrid->RowCount() < 3) State.SkipWithError("file not read");
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    Zorvan->CoOccurrence1->Click();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    State.SetIterationTime(elapsed.count());
  }
  if (results != static_cast<int>(State.iterations())) State.SkipWithError("the run did not complete");
  Application->ResetHooks();
  while (!Application->Forms().empty()) delete Application->Forms().back();
  Application->SetViewsEnabled(false);
  if (made) std::remove(path.c_str());
}
// model (kBciModels), simulated matrices (as bench/peers/cooccurrence_vegan.sh asks of vegan),
// windows shown
void BciRuns(benchmark::internal::Benchmark* B) {
  for (int model = 0; model < 7; ++model)
    for (int windows = 0; windows <= 1; ++windows) B->Args({model, model < 5 ? 1000 : 100, windows});
}
BENCHMARK(BM_CoOccurrenceRunBci)
    ->Apply(BciRuns)
    ->ArgNames({"model", "iterations", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
