// The ANOVA run through the shared run frame: checks, the observed statistic, the reshuffles
// of the labels, the statistics and what the window shows.
#include <algorithm>
#include <memory>

#include "analysis/anova/AnovaMain.h"
#include "analysis/anova/AnovaPermutations.h"
#include "analysis/anova/AnovaOptions.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RunMemoryNeed.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/standard_tests/StandardChecks.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

namespace {

class TAnovaRun : public TAnalysisRun {
 public:
  explicit TAnovaRun(TAnovaShell& Form) : S(Form) {}

 protected:
  bool Validate() override { return CheckStandardRun([this] { return S.Init(); }); }
  String SeedText() override { return AnovaOpts->RandomSeedEdit->Text(); }
  String ModelName() override { return "ANOVA"; }
  TMemo* TimeMemo() override { return S.TimeMemo; }

  void ComputeObserved() override {
    S.CurrentSeed = SeedInUse;
    S.InitMatrices();
    S.Sims.Do_ObservedAnova(S.Observed_F);
    S.Observed_F_s = StatText(S.Observed_F);
    S.DisplayObserved();
    S.FRatios.assign(static_cast<size_t>(Zorvan->Iterations), 0.0);
    // The reshuffles and their statistics are made on worker threads; a run that writes each
    // reshuffle to a file makes them here in turn.
    FStatistics = std::make_unique<AnovaPermutations>(S.Sims, AnovaPermutations::Workers(Zorvan->Iterations),
                                                      SavesSimulations(), S.FRatios);
  }

  bool SimulateIteration(Integer Iteration) override {
    FStatistics->Add(Iteration);
    return true;
  }
  bool SavesSimulations() override { return AnovaOpts->SaveMatrixCheckBox->Checked(); }
  void SaveSimulated(Integer Iteration) override {
    S.Sims.SetLabels(FStatistics->Labels());
    S.LabelsToList();
    Zorvan->SaveTwoColumnsToFile_Labels(Iteration, S.Sims.Rows(), &S.LabelsList, S.Sims.yVariableList,
                                        AnovaOpts->FirstTitle(), AnovaOpts->SecondTitle());
  }

  void ComputeStatistics() override {
    FStatistics->Finish();
    FStatistics.reset();
    // The group table of the last reshuffle, and its statistic, as the iterations in turn
    // leave them.
    S.Sims.Do_ObservedAnova(S.F);
    FillStatistic(Zorvan->Iterations, S.FRatios, S.Observed_F, S.FRatioStat);
    S.StatsToStrings();
    S.LabelsToList();
    CopyGridColumns(S.InputGrid, S.SimulationGrid, S.LabelColumn(), S.ValueColumn());
    S.SimulationDisplay();
    S.DisplayRowTitles();
    S.DisplaySimulated();
    S.FRatioDisplay();
    S.SummaryDisplay();
    S.PageControl1->SetActivePage(S.InputSheet);
  }
  String SesText() override { return S.Ses_string; }
  String P1Text() override { return S.fP1; }
  String P2Text() override { return S.fP2; }
  TForm* ResultsForm() override { return &S; }
  TMemo* SummaryMemo() override { return S.Memo1; }

 private:
  TAnovaShell& S;
  std::unique_ptr<AnovaPermutations> FStatistics;
};

}  // namespace

void TAnovaShell::Run() {
  TAnovaRun run(*this);
  run.Execute();
}

bool TAnovaShell::Init() {
  if (AnovaOpts->LabelsList->ItemIndex() == AnovaOpts->YvariableList->ItemIndex()) {
    RunFrame::ShowCheck("Labels cannot equal YVariable.");
    return false;
  }
  if (!CheckDataRows(Zorvan->MainGrid)) return false;
  return CheckMemoryNeed(Zorvan->MainGrid->RowCount() - 1, Zorvan->Iterations);
}

// Every row is held as its label and value (and the list's texts), shown on the input and
// simulation pages and as a line of the summary, and reshuffled by every worker in lanes of its
// own; every iteration keeps its F ratio.
bool TAnovaShell::CheckMemoryNeed(int Rows, Integer Iterations) {
  const uint64_t rows = static_cast<uint64_t>(std::max(Rows, 0));
  const uint64_t iterations = static_cast<uint64_t>(std::max<Integer>(Iterations, 0));
  const uint64_t workers = static_cast<uint64_t>(std::max(1, UsableProcessors()));
  return TRunMemoryNeed("ANOVA")
      .Add("of " + Counted(rows, "row", "rows"), rows,
           sizeof(Integer) + sizeof(double) + RunFrame::kResultCellBytes * 7 + RunFrame::kSummaryLineBytes +
               workers * (sizeof(Integer) + sizeof(double) * TAnovaSims::kLanes))
      .Add("over " + Counted(iterations, "iteration", "iterations"), iterations, sizeof(double))
      .Check();
}
