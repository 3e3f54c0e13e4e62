// The regression run through the shared run frame: checks, the observed line, the permutations
// of Y, the statistics of slope, intercept and r, and what the window shows.
#include <algorithm>
#include <memory>

#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/regression/RegressionMain.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/standard_tests/StandardChecks.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RunMemoryNeed.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

namespace {

class TRegressionRun : public TAnalysisRun {
 public:
  explicit TRegressionRun(TRegressionShell& Form) : F(Form) {}

 protected:
  bool Validate() override { return CheckStandardRun([this] { return F.Init(); }); }
  String SeedText() override { return RegressionOpts->RandomSeedEdit->Text(); }
  String ModelName() override { return "Regression"; }
  TMemo* TimeMemo() override { return F.TimeMemo; }

  void ComputeObserved() override {
    F.CurrentSeed = SeedInUse;
    F.InitMatrices();
    const TRegressionLine observed = Do_Regression(F.xVariableList, F.yVariableList);
    FSums = CalculateRegressionSums(F.xVariableList, F.yVariableList, static_cast<Integer>(F.yVariableList.size()));
    F.Observed_Coefficient = observed.Slope;
    F.Observed_Intercept = observed.Intercept;
    F.Observed_cc = observed.R;
    F.ObservedRegressionDisplay(F.Observed_Coefficient);
    const size_t iterations = static_cast<size_t>(Zorvan->Iterations);
    F.SimCOEfficients.assign(iterations, 0.0);
    F.SimIntercepts.assign(iterations, 0.0);
    F.SimCCs.assign(iterations, 0.0);
    // The permutations and their lines are made on worker threads; a run that writes each
    // permutation to a file makes them here in turn.
    FLines = std::make_unique<RegressionPermutations>(
        FSums, F.xVariableList, F.yVariableList, RegressionPermutations::Workers(Zorvan->Iterations),
        SavesSimulations(), F.SimCOEfficients, F.SimIntercepts, F.SimCCs);
  }

  bool SimulateIteration(Integer Iteration) override {
    FLines->Add(Iteration);
    return true;
  }
  bool SavesSimulations() override { return RegressionOpts->SaveMatrixCheckBox->Checked(); }
  void SaveSimulated(Integer Iteration) override {
    const std::vector<double>& y = FLines->Permuted();
    Zorvan->SaveTwoColumnsToFile(Iteration, static_cast<Integer>(y.size()), F.xVariableList, y,
                                 RegressionOpts->FirstTitle(), RegressionOpts->SecondTitle());
  }

  void ComputeStatistics() override {
    const Integer n = Zorvan->Iterations;
    FLines->Finish();
    F.yVariableList = FLines->Permuted();
    FLines.reset();
    if (n > 0) {
      const size_t last = static_cast<size_t>(n - 1);
      F.Sims_Coefficient = F.SimCOEfficients[last];
      F.Sims_Intercept = F.SimIntercepts[last];
      F.Sims_cc = F.SimCCs[last];
    }
    FillStatistic(n, F.SimCOEfficients, F.Observed_Coefficient, F.Mmeans, F.Vmeans, F.meanP1, F.meanP2, F.gmean,
                  F.emean, F.lmean, F.SlopeStat);
    FillStatistic(n, F.SimIntercepts, F.Observed_Intercept, F.I_Mmeans, F.I_Vmeans, F.I_meanP1, F.I_meanP2,
                  F.I_gmean, F.I_emean, F.I_lmean, F.InterceptStat);
    FillStatistic(n, F.SimCCs, F.Observed_cc, F.r_Mmeans, F.r_Vmeans, F.r_meanP1, F.r_meanP2, F.r_gmean, F.r_emean,
                  F.r_lmean, F.RStat);
    F.StatsToStrings();
    CopyGridColumns(F.InputGrid, F.SimulationGrid, F.XColumn(), F.YColumn());
    F.SimulationDisplay();
    CopyRowTitles(F.SimulationGrid);
    F.SlopeDisplay();
    F.InterceptDisplay();
    F.rDisplay();
    F.SummaryDisplay();
    F.SimulatedRegressionDisplay(F.Mmeans);
    F.xVariableList.clear();
    F.yVariableList.clear();
    F.PageControl1->SetActivePage(F.InputSheet);
  }
  String SesText() override { return StatText(F.ses); }
  String P1Text() override { return StatText(F.meanP1); }
  String P2Text() override { return StatText(F.meanP2); }
  TForm* ResultsForm() override { return &F; }
  TMemo* SummaryMemo() override { return F.Memo1; }

 private:
  TRegressionShell& F;
  RegressionSums FSums;  // the sums over X, which a permutation of Y leaves as they are
  std::unique_ptr<RegressionPermutations> FLines;
};

}  // namespace

void TRegressionShell::Run() {
  TRegressionRun run(*this);
  run.Execute();
}

bool TRegressionShell::Init() {
  if (!CheckColumnPair(RegressionOpts->XvariableCList->ItemIndex(), RegressionOpts->YvariableCList->ItemIndex())) return false;
  if (!CheckDataRows(Zorvan->MainGrid)) return false;
  return CheckMemoryNeed(Zorvan->MainGrid->RowCount() - 1, Zorvan->Iterations);
}

// Every row is held as X, Y and sorted X, shown on the input and simulation pages, as a point
// of the observed and the simulated chart and as a line of the summary, and permuted by every
// worker in a Y of its own; every iteration keeps its slope, intercept and correlation.
bool TRegressionShell::CheckMemoryNeed(int Rows, Integer Iterations) {
  const uint64_t rows = static_cast<uint64_t>(std::max(Rows, 0));
  const uint64_t iterations = static_cast<uint64_t>(std::max<Integer>(Iterations, 0));
  const uint64_t workers = static_cast<uint64_t>(std::max(1, UsableProcessors()));
  return TRunMemoryNeed("Regression")
      .Add("of " + Counted(rows, "row", "rows"), rows,
           sizeof(double) * (3 + workers) + RunFrame::kResultCellBytes * 6 + RunFrame::kChartPointBytes * 2 +
               RunFrame::kSummaryLineBytes)
      .Add("over " + Counted(iterations, "iteration", "iterations"), iterations, 3 * sizeof(double))
      .Check();
}
