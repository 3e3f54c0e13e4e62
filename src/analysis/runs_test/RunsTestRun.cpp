// The runs test run through the shared run frame: checks, the observed statistics, one
// randomised occupancy vector per iteration, the three statistics and what the window shows.
#include <algorithm>
#include <memory>

#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/runs_test/RunsTestMain.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "analysis/standard_tests/StandardChecks.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RunMemoryNeed.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

namespace {

class TRunsTestRun : public TAnalysisRun {
 public:
  explicit TRunsTestRun(TRunsTestShell& Form) : F(Form) {}

 protected:
  bool Validate() override { return CheckStandardRun([this] { return F.Init(); }); }
  String SeedText() override { return RunsTestOpts->RandomSeedEdit->Text(); }
  String ModelName() override { return "Runs Test"; }
  TMemo* TimeMemo() override { return F.TimeMemo; }

  void ComputeObserved() override {
    F.CurrentSeed = SeedInUse;
    // A failure sets InterruptFlag: the run ends at its first interrupt test.
    if (!F.InitMatrices()) return;
    const TRunStatistics observed = F.Model.Statistics(F.Ones, F.yVarsSims, F.xVarsSorted);
    F.Observed_LongestRun = observed.LongestRun;
    F.Observed_Mean = observed.Mean;
    F.Observed_Variance = observed.Variance;
    const size_t iterations = static_cast<size_t>(Zorvan->Iterations);
    F.SimLongestRuns.assign(iterations, 0);
    F.SimMeans.assign(iterations, 0.0);
    F.SimVariances.assign(iterations, 0.0);
    // Permutations are made and measured on worker threads; a run that writes each vector to
    // a file makes them here in turn.
    if (!F.Model.Proportional && !F.Model.WithReplacement)
      FChain = std::make_unique<RunsPermutations>(F.Model, F.xVarsSorted, F.yVarsSims,
                                                  RunsPermutations::Workers(Zorvan->Iterations), SavesSimulations(),
                                                  F.SimLongestRuns, F.SimMeans, F.SimVariances);
    // Vectors with replacement are drawn from noted seeds on worker threads too, unless each
    // is written to a file.
    else if (RunsReplay::Replays(F.Model) && !SavesSimulations())
      FReplay = std::make_unique<RunsReplay>(F.Model, F.xVarsSorted, RunsReplay::Workers(Zorvan->Iterations),
                                             F.SimLongestRuns, F.SimMeans, F.SimVariances);
    // Proportional vectors without replacement are placed here and measured on worker threads.
    else if (F.Model.Proportional && !F.Model.WithReplacement && !SavesSimulations())
      FPlaced = std::make_unique<RunsPlaced>(F.Model, F.xVarsSorted, RunsPlaced::Workers(Zorvan->Iterations),
                                             F.SimLongestRuns, F.SimMeans, F.SimVariances);
  }

  bool SimulateIteration(Integer Iteration) override {
    if (FChain) {
      FChain->Add(Iteration);
      return true;
    }
    if (FReplay) {
      FReplay->Add(Iteration);
      return true;
    }
    if (FPlaced) {
      // As RandomizeMatrix: messages run at the start of every vector, and within it on a
      // time budget.
      RunFrame::PollSoon();
      return FPlaced->Add(Iteration, RunFrame::PollOnBudget, [](const std::string& text) { RunFrame::ShowCheck(text); },
                          kBudgetPollStride);
    }
    if (!F.RandomizeMatrix()) return false;
    const TRunStatistics s = F.Model.Statistics(F.Ones, F.yVarsSims, F.xVarsSorted);
    const size_t i = static_cast<size_t>(Iteration - 1);
    F.SimLongestRuns[i] = s.LongestRun;
    F.SimMeans[i] = s.Mean;
    F.SimVariances[i] = s.Variance;
    return true;
  }
  bool SavesSimulations() override { return RunsTestOpts->SaveMatrixCheckBox->Checked(); }
  void SaveSimulated(Integer Iteration) override {
    if (FChain) F.yVarsSims = FChain->Permuted();
    Zorvan->SaveTwoColumnsToFile_Real_Integer(Iteration, static_cast<Integer>(F.yVarsSims.size()), F.xVarsSorted,
                                              F.yVarsSims, RunsTestOpts->FirstTitle(), RunsTestOpts->SecondTitle());
  }

  void ComputeStatistics() override {
    const Integer n = Zorvan->Iterations;
    if (FChain) {
      FChain->Finish();
      F.yVarsSims = FChain->Permuted();
      FChain.reset();
    }
    if (FReplay) {
      FReplay->Finish();
      FReplay->Last(F.yVarsSims);
      FReplay.reset();
    }
    if (FPlaced) {
      FPlaced->Finish();
      FPlaced->Last(F.yVarsSims);
      FPlaced.reset();
    }
    FillStatistic_Integer(n, F.SimLongestRuns, F.Observed_LongestRun, F.LRStat);
    FillStatistic(n, F.SimMeans, F.Observed_Mean, F.MStat);
    FillStatistic(n, F.SimVariances, F.Observed_Variance, F.VStat);
    F.StatsToStrings();
    CopyGridColumns(F.InputGrid, F.SimulationGrid, F.XColumn(), F.YColumn());
    F.SimulationDisplay();
    F.LongestRunDisplay();
    F.MeanDisplay();
    F.VarianceDisplay();
    F.SummaryDisplay();
    // The working arrays go; the row titles in X order stay.
    for (auto* v : {&F.xVariableList, &F.xVarsSorted, &F.Ones, &F.SimMeans, &F.SimVariances}) std::vector<double>().swap(*v);
    for (auto* v : {&F.yVariableList, &F.yVarsSims, &F.SimLongestRuns}) std::vector<Integer>().swap(*v);
    F.PageControl1->SetActivePage(F.InputSheet);
  }
  String SesText() override { return F.M_ses_string; }
  String P1Text() override { return F.M_mp1; }
  String P2Text() override { return F.M_mp2; }
  TForm* ResultsForm() override { return &F; }
  TMemo* SummaryMemo() override { return F.Memo1; }

 private:
  TRunsTestShell& F;
  std::unique_ptr<RunsPermutations> FChain;
  std::unique_ptr<RunsReplay> FReplay;
  std::unique_ptr<RunsPlaced> FPlaced;
};

}  // namespace

void TRunsTestShell::Run() {
  TRunsTestRun run(*this);
  run.Execute();
}

bool TRunsTestShell::Init() {
  if (!CheckColumnPair(RunsTestOpts->XvariableList->ItemIndex(), RunsTestOpts->YvariableList->ItemIndex())) return false;
  if (!CheckDataRows(Zorvan->MainGrid)) return false;
  return CheckMemoryNeed(Zorvan->MainGrid->RowCount() - 1, Zorvan->Iterations);
}

// Every row is held as its X (and sorted), its state (and simulated), its title (and in X
// order) and its one, shown on the input and simulation pages and as a line of the summary,
// and drawn by every worker in a vector of its own; every iteration keeps its longest run,
// mean and variance.
bool TRunsTestShell::CheckMemoryNeed(int Rows, Integer Iterations) {
  const uint64_t rows = static_cast<uint64_t>(std::max(Rows, 0));
  const uint64_t iterations = static_cast<uint64_t>(std::max<Integer>(Iterations, 0));
  const uint64_t workers = static_cast<uint64_t>(std::max(1, UsableProcessors()));
  return TRunMemoryNeed("Runs test")
      .Add("of " + Counted(rows, "row", "rows"), rows,
           3 * sizeof(double) + 2 * sizeof(Integer) + 2 * sizeof(String) +
               workers * (sizeof(Integer) + sizeof(double)) + RunFrame::kResultCellBytes * 6 +
               RunFrame::kSummaryLineBytes)
      .Add("over " + Counted(iterations, "iteration", "iterations"), iterations, sizeof(Integer) + 2 * sizeof(double))
      .Check();
}

bool TRunsTestShell::RandomizeMatrix() {
  // Messages run at the start of every draw, and within a long one on a time budget.
  RunFrame::PollSoon();
  return Model.Randomize(yVarsSims, RunFrame::PollOnBudget, [](const std::string& text) { RunFrame::ShowCheck(text); },
                         kBudgetPollStride);
}
