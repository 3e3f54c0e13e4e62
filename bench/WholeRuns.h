// Whole runs as a person starts them, for the benchmarks that time them: the main grid filled
// from the generator bench/peers/peers_data.py repeats, the menu command clicked, every form
// before the results answered, and the results window (drawn once when the windows are shown)
// closed.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Charts.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"

// The benchmarks' generator: a 64-bit LCG, its top 53 bits.
struct Lcg {
  uint64_t s;
  uint64_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 11;
  }
  double Noise() { return static_cast<double>(Next()) / 9007199254740992.0; }
};

// The main grid: Rows x Cols values under titled rows and columns, Value(row, col) 1-based.
inline void FillGrid(int Rows, int Cols, const std::function<String(int, int)>& Value) {
  TRivErodovOzar* g = Zorvan->MainGrid;
  g->SetRowCount(Rows + 1);
  g->SetColCount(Cols + 1);
  for (int c = 1; c <= Cols; ++c) g->SetCells(c, 0, String("c").append(IntToStr(c)));
  for (int r = 1; r <= Rows; ++r) {
    g->SetCells(0, r, String("sp").append(IntToStr(r)));
    for (int c = 1; c <= Cols; ++c) g->SetCells(c, r, Value(r, c));
  }
}

struct Analysis {
  TMenuItem* (*Item)();
  TCustomForm* (*Results)();
  std::function<void()> Fill;
  // Answers the options form (and any other form the run shows before its results).
  std::function<void(TCustomForm*)> Answer;
};

// The options' iterations and seed set and the run started.
template <typename Options>
void Start(Options* o, const char* Iterations) {
  o->IterationsEdit->SetText(Iterations);
  o->RandomSeedEdit->SetText("11");
  o->Run1->Click();
}

// The texts of a results window, to check a peer's numbers by: each memo's name and lines.
inline void PrintMemos(TCustomForm* Form) {
  for (int i = 0; i < Form->ComponentCount(); ++i)
    if (auto* memo = dynamic_cast<TCustomMemo*>(Form->Components(i)))
      fprintf(stderr, "== %s\n%s\n", memo->Name().c_str(), memo->Lines()->GetTextStr().c_str());
}

// Hooks the forms of A's runs: Results counts the results windows, Shown (when set) is called
// as one has come up, before it is closed. Shown (Views), the window takes what its run left
// for the next handling of messages and draws itself once as it comes up. With PRINT_RESULTS
// set in the environment its memos go to standard error.
inline void AnswerForms(const Analysis& A, bool Views, int& Results, std::function<void()> Shown = {}) {
  Application->Hooks.ModalForm = [&A, Views, &Results, Shown = std::move(Shown)](TCustomForm* form) {
    if (form != A.Results()) {
      A.Answer(form);
      return;
    }
    ++Results;
    if (Views) {
      Application->ProcessMessages();
      for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* chart = dynamic_cast<TChart*>(form->Components(i))) chart->UpdateView();
      form->Update();
    }
    if (Shown) Shown();
    if (getenv("PRINT_RESULTS")) PrintMemos(form);
    form->Close();
  };
  Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
}

inline void DeleteForms() {
  while (!Application->Forms().empty()) delete Application->Forms().back();
}

// Each benchmark iteration's wall time as its own.
inline void TimeEach(benchmark::State& state, const std::function<void()>& Body) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Body();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// A's run from the menu once a benchmark iteration, on forms made once with the grid filled;
// Time runs its argument once a benchmark iteration and times it. Views: the windows shown.
inline void WholeRun(
    benchmark::State& state, const Analysis& A, bool Views,
    const std::function<void(const std::function<void()>&)>& Time = {}) {
  Application->SetViewsEnabled(Views);
  CreateAllForms();
  A.Fill();
  int results = 0;
  AnswerForms(A, Views, results);
  const std::function<void()> run = [&A] { A.Item()->Click(); };
  if (Time)
    Time(run);
  else
    TimeEach(state, run);
  if (results != static_cast<int>(state.iterations())) state.SkipWithError("the run did not complete");
  Application->ResetHooks();
  DeleteForms();
  Application->SetViewsEnabled(false);
}

// A benchmark program's main: offscreen unless a platform is named, without the offscreen
// platform's note at every window raised (a line a run).
inline int RunBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Message) {
    if (!Message.contains("does not support raise")) fprintf(stderr, "%s\n", qPrintable(Message));
  });
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
