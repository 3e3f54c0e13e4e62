// The chi-square run through the shared run frame: checks of the expected counts, the observed
// statistic, one random table per iteration, the statistics and what the window shows.
#include <algorithm>
#include <memory>

#include "analysis/chi_square/ChiSquareMain.h"
#include "analysis/chi_square/ChiSquareReplay.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/standard_tests/StandardChecks.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RunMemoryNeed.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

namespace {

class TChiSquareRun : public TAnalysisRun {
 public:
  explicit TChiSquareRun(TChiSquareShell& Form) : S(Form) {}

 protected:
  bool Validate() override { return CheckStandardRun([this] { return S.Init(); }); }
  String SeedText() override { return ChiSquareOpts->RandomSeedEdit->Text(); }
  String ModelName() override { return "Chi-square"; }
  TMemo* TimeMemo() override { return S.TimeMemo; }

  void ComputeObserved() override {
    S.CurrentSeed = SeedInUse;
    S.InitMatrices();
    S.CalculateChiSquare_Observed();
    S.Observed_F = S.RVar;
    S.Observed_F_s = StatText(S.Observed_F);
    // The proportion lines: rows, then columns.
    S.Model.SetUp(static_cast<TChiSquareRandomization>(ChiSquareOpts->RandomizationGroup->ItemIndex()),
                  ChiSquareOpts->IntegerRowTotal, ChiSquareOpts->IntegerColTotal, ChiSquareOpts->IntegerMatrixTotal);
    S.Simulated.assign(static_cast<size_t>(Zorvan->Iterations), 0.0);
    // The tables and their statistics are made on worker threads; a run that writes each table
    // to a file, or whose tables are long or may be refused, draws them here in turn.
    if (!SavesSimulations() && ChiSquareReplay::Replays(S.Model))
      FTables = std::make_unique<ChiSquareReplay>(S.Model, S.E_Mat, ChiSquareReplay::Workers(Zorvan->Iterations),
                                                  S.Simulated);
  }

  bool SimulateIteration(Integer Iteration) override {
    if (FTables) {
      FTables->Add(Iteration);
      return true;
    }
    if (!S.SimulationOptions()) return false;
    S.CalculateChiSquare_Simulated();
    S.Simulated[static_cast<size_t>(Iteration - 1)] = S.RVar;
    return true;
  }
  bool SavesSimulations() override { return ChiSquareOpts->SaveMatrixCheckBox->Checked(); }
  void SaveSimulated(Integer Iteration) override { Zorvan->SaveSimulation_4(Iteration, 0, S.S_Mat); }

  void ComputeStatistics() override {
    if (FTables) {
      FTables->Finish();
      if (Zorvan->Iterations > 0) FTables->LastTable(S.S_Mat);
      FTables.reset();
    }
    FillStatistic(Zorvan->Iterations, S.Simulated, S.Observed_F, S.ChiSquareStat);
    S.StatsToStrings();
    S.MeanDisplay();
    S.InputGridDisplay();
    S.ExpectedGridDisplay();
    S.SimulationDisplay();
    S.SummaryDisplay();
    S.PageControl1->SetActivePage(S.InputSheet);
  }
  String SesText() override { return S.Ses_string; }
  String P1Text() override { return S.fP1; }
  String P2Text() override { return S.fP2; }
  TForm* ResultsForm() override { return &S; }
  TMemo* SummaryMemo() override { return S.Memo1; }

 private:
  TChiSquareShell& S;
  std::unique_ptr<ChiSquareReplay> FTables;
};

}  // namespace

void TChiSquareShell::Run() {
  TChiSquareRun run(*this);
  run.Execute();
}

bool TChiSquareShell::Init() {
  TStringGrid* expected = ChiSquareOpts->ExpectedGrid;
  if (!CheckPositiveReals(expected)) {
    RunFrame::ShowCheck("Expected Grid 0 error: ");
    Zorvan->BringToFront();
    return false;
  }
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  // The totals the randomisations spread must be those of this table, too.
  const bool totalsFit = ChiSquareOpts->IntegerRowTotal.size() == static_cast<size_t>(grid->RowCount() - 1) &&
                         ChiSquareOpts->IntegerColTotal.size() == static_cast<size_t>(grid->ColCount() - 1);
  if (grid->RowCount() != expected->RowCount() || grid->ColCount() != expected->ColCount() || !totalsFit) {
    RunFrame::ShowCheck("Expected Row/Col counts <> Input Row/Col counts.");
    return false;
  }
  if (!CheckDataRows(grid)) return false;
  return CheckMemoryNeed(grid->RowCount() - 1, grid->ColCount() - 1, Zorvan->Iterations);
}

// Every cell is held observed, simulated and expected, in a table of every worker's own, and
// shown on the input, expected and simulation pages; every iteration keeps its statistic.
bool TChiSquareShell::CheckMemoryNeed(int Rows, int Columns, Integer Iterations) {
  const uint64_t rows = static_cast<uint64_t>(std::max(Rows, 0));
  const uint64_t columns = static_cast<uint64_t>(std::max(Columns, 0));
  const uint64_t iterations = static_cast<uint64_t>(std::max<Integer>(Iterations, 0));
  const uint64_t workers = static_cast<uint64_t>(std::max(1, UsableProcessors()));
  return TRunMemoryNeed("Chi-square")
      .Add("of " + Counted(rows, "row", "rows") + " and " + Counted(columns, "column", "columns"),
           SaturatedProduct(rows + 1, columns + 1),
           2 * sizeof(Integer) + sizeof(double) + workers * sizeof(Integer) + RunFrame::kResultCellBytes * 3)
      .Add("over " + Counted(iterations, "iteration", "iterations"), iterations, sizeof(double))
      .Check();
}

bool TChiSquareShell::SimulationOptions() {
  // Messages run at the start of every draw, and within a long one on a time budget.
  RunFrame::PollSoon();
  return Model.Draw(S_Mat, RunFrame::PollOnBudget, [](const std::string& text) { RunFrame::ShowCheck(text); });
}
