// The macroecology run through the shared run frame: the checks of the choices and of the
// constraint's values, the observed pass, a random point set per iteration, the statistics of
// six values and what the window shows.
#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/macroecology/MacroEcologyUDefined1.h"
#include "analysis/macroecology/MacroEcologyUDefined2.h"
#include "analysis/macroecology/MacroecologyMain.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/macroecology/MacroecologyDraws.h"
#include "analysis/macroecology/MacroecologyPermutations.h"
#include "analysis/standard_tests/StandardChecks.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RunMemoryNeed.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

namespace {

class TMacroEcologyRun : public TAnalysisRun {
 public:
  explicit TMacroEcologyRun(TMacroEcology& Form) : F(Form) {}

 protected:
  bool Validate() override { return CheckStandardRun([this] { return F.Init(); }); }
  String SeedText() override { return MacroecologyOpts->RandomSeedEdit->Text(); }
  String ModelName() override { return "Macro Ecology"; }
  TMemo* TimeMemo() override { return F.TimeMemo; }

  void ComputeObserved() override {
    F.CurrentSeed = SeedInUse;
    F.InitMatrices();
    F.InputGridDisplay();
    F.Observed = TPatternValues{};
    MeasurePoints(F.Points, F.RunChoice, F.Observed);
    F.ObservedChartDisplay();
    F.ObservedRegressionDisplay(F.Observed_Coefficient);
    const size_t iterations = static_cast<size_t>(Zorvan->Iterations);
    for (std::vector<double>* values : {&F.SimSpaces, &F.SimBoundarySpaces, &F.SimSumSquares,
                                        &F.SimBoundarySumSquares, &F.SimCOEfficients, &F.SimVariances})
      values->assign(iterations, 0.0);
    F.XTitle = MacroecologyOpts->XTitle();
    F.YTitle = MacroecologyOpts->YTitle();
    // Permutations of Y are made and measured on worker threads; a run that writes each point
    // set to a file makes them here in turn.
    if (F.RunConstraint.Constraint == TConstraint::DataDefined && F.Points.Count() > 0) {
      FValues.assign(iterations, TPatternValues{});
      FChain = std::make_unique<MacroPermutations>(F.Points, F.RunChoice, MacroPermutations::Workers(Zorvan->Iterations),
                                                   SavesSimulations(), FValues);
    } else if (MacroDraws::Draws(F.RunConstraint) && F.Points.Count() > 0 && !SavesSimulations()) {
      // Uniform and normal point sets are sorted and measured on worker threads, unless each
      // is written to a file.
      FValues.assign(iterations, TPatternValues{});
      FDraws = std::make_unique<MacroDraws>(F.Points, F.RunChoice, F.RunConstraint,
                                            MacroDraws::Workers(Zorvan->Iterations, F.RunConstraint.Constraint), FValues);
    }
  }

  bool SimulateIteration(Integer Iteration) override {
    if (FChain) {
      FChain->Add(Iteration);
      return true;
    }
    if (FDraws) {
      if (FDraws->Add(Iteration)) return true;
      RunFrame::ShowCheck(kRestraintsMessage);
      return false;
    }
    F.Sims = TPatternValues{};
    if (!DoSims(F.Points, F.RunConstraint, F.RunChoice, F.Sims)) {
      RunFrame::ShowCheck(kRestraintsMessage);
      return false;
    }
    F.StoreSimulated(static_cast<size_t>(Iteration - 1));
    return true;
  }
  bool SavesSimulations() override { return MacroecologyOpts->SaveMatrixCheckBox->Checked(); }
  void SaveSimulated(Integer Iteration) override {
    if (FChain) F.Points.Y = FChain->Permuted();
    Zorvan->SaveTwoColumnsToFile(Iteration, F.Points.Count(), F.Points.X, F.Points.Y, F.XTitle, F.YTitle);
  }

  void ComputeStatistics() override {
    const Integer n = Zorvan->Iterations;
    if (FDraws) {
      FDraws->Finish();
      FDraws->Last(F.Points);
      FDraws.reset();
    }
    if (FChain) {
      FChain->Finish();
      F.Points.Y = FChain->Permuted();
      FChain.reset();
    }
    if (!FValues.empty()) {
      for (Integer i = 1; i <= n; ++i) {
        F.Sims = FValues[static_cast<size_t>(i - 1)];
        F.StoreSimulated(static_cast<size_t>(i - 1));
      }
    }
    FillMacroStatistic(n, F.SimSpaces, F.Observed_WithinSpace, F.SpaceStat);
    FillMacroStatistic(n, F.SimBoundarySpaces, F.Observed_BoundaryWithinSpace, F.BoundarySpaceStat);
    FillMacroStatistic(n, F.SimSumSquares, F.Observed_SumSquares, F.SumSquaresStat);
    FillMacroStatistic(n, F.SimBoundarySumSquares, F.Observed_BoundarySumSquares, F.BoundarySumSquaresStat);
    FillMacroStatistic(n, F.SimCOEfficients, F.Observed_Coefficient, F.SlopeStat);
    FillMacroStatistic(n, F.SimVariances, F.Observed_Variance, F.DispersionStat);
    F.StatsToStrings();
    F.SimulationDisplay();
    F.MeanDisplay();
    F.SquaresDisplay();
    F.BoundaryDisplay();
    F.BoundarySquaresDisplay();
    F.SlopeDisplay();
    F.DispersionDisplay();
    F.SummaryDisplay();
    F.SimulatedChartDisplay();
    F.SimulatedRegressionDisplay(F.SlopeStat.Record.Mean);
    F.Points = TPointSet{};
    F.PageControl1->SetActivePage(F.InputSheet);
  }
  String SesText() override { return F.ses; }
  String P1Text() override { return F.fP1; }
  String P2Text() override { return F.fP2; }
  TForm* ResultsForm() override { return &F; }
  TMemo* SummaryMemo() override { return F.Memo1; }

 private:
  TMacroEcology& F;
  std::vector<TPatternValues> FValues;
  std::unique_ptr<MacroPermutations> FChain;
  std::unique_ptr<MacroDraws> FDraws;
};

}  // namespace

void TMacroEcology::Run() {
  TMacroEcologyRun run(*this);
  run.Execute();
}

bool TMacroEcology::Init() {
  if (!CheckColumnPair(MacroecologyOpts->XvariableList->ItemIndex(), MacroecologyOpts->YvariableList->ItemIndex())) return false;
  // A batch file may have fewer columns than the matrix the options form was shown on.
  if (Zorvan->MainGrid->ColCount() - 1 < 2) {
    RunFrame::ShowCheck("At least two columns required.");
    return false;
  }
  if (!CheckDataRows(Zorvan->MainGrid)) return false;
  RunChoice = MacroecologyOpts->Choice();
  RunConstraint = TConstraintParameters{};
  RunConstraint.Constraint = MacroecologyOpts->Constraint();
  if (RunConstraint.Constraint == TConstraint::UserNormal) {
    RunConstraint.Normal = MacroEcologyUD2->Parameters();
    if (RunConstraint.Normal.SDX == 0) {
      RunFrame::ShowCheck("SD x = 0 is not allowed.");
      return false;
    }
    if (RunConstraint.Normal.SDY == 0) {
      RunFrame::ShowCheck("SD y = 0 is not allowed.");
      return false;
    }
    // The dialog's own rules again: values kept by closing it with its close box are
    // unchecked, and a mean far below 0 would make the positive-deviate redraws endless.
    if (!TestNormalParameters(RunConstraint.Normal)) return false;
  } else if (RunConstraint.Constraint == TConstraint::UserUniform) {
    RunConstraint.Box = MacroEcologyUD1->EndPoints();
    if (!TestEndPoints(RunConstraint.Box)) return false;
  }
  return CheckMemoryNeed(Zorvan->MainGrid->RowCount() - 1, Zorvan->Iterations);
}

// Every point is held as X and Y (and sorted), in a point set of every worker's own, and shown
// on the input and simulation pages, on the observed and simulated boundary and regression
// charts and as a line of the summary; every iteration keeps its six values and its pattern.
bool TMacroEcology::CheckMemoryNeed(int Points, Integer Iterations) {
  const uint64_t points = static_cast<uint64_t>(std::max(Points, 0));
  const uint64_t iterations = static_cast<uint64_t>(std::max<Integer>(Iterations, 0));
  const uint64_t workers = static_cast<uint64_t>(std::max(1, UsableProcessors()));
  return TRunMemoryNeed("Macroecology")
      .Add("of " + Counted(points, "point", "points"), points,
           sizeof(double) * (4 + 4 * workers) + RunFrame::kResultCellBytes * 6 + RunFrame::kChartPointBytes * 4 +
               RunFrame::kSummaryLineBytes)
      .Add("over " + Counted(iterations, "iteration", "iterations"), iterations,
           6 * sizeof(double) + sizeof(TPatternValues))
      .Check();
}
