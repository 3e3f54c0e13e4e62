// The ANOVA results window: its pages and what each shows after a run.
#include "analysis/anova/AnovaMain.h"

#include "analysis/anova/AnovaOptions.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"

TAnovaShell* AnovaShell = nullptr;

namespace {


// Captions for the statistic page; the summary reuses the mean and variance captions, so both
// places read alike.
const TStatisticLabels kFRatioLabels{"Observed index = ", "Mean of simulated indices = ",
                                    "Variance of simulated indices = "};

// A four-column group table with one fixed header row; the two rows are only a start, because
// GroupTable resizes it to one row per group plus the header.
TStringGrid* NewGroupGrid(TComponent* Owner, TTabSheet* Page, const String& Name) {
  TStringGrid* grid = NewResultGrid(Owner, Page, Name, "");
  grid->SetColCount(4);
  grid->SetRowCount(2);
  grid->SetFixedCols(0);
  grid->SetFixedRows(1);
  return grid;
}

}  // namespace

TAnovaShell::TAnovaShell(TComponent* AOwner)
    : TStandardResults(AOwner, "AnovaShell", "Zorvan Professional: ANOVA Results") {
  ObservedMeansSheet = NewSheet("ObservedMeansSheet", "Observed Means");
  MeansStringGrid = NewGroupGrid(this, ObservedMeansSheet, "MeansStringGrid");
  SimulatedMeansSheet = NewSheet("SimulatedMeansSheet", "Simulated Means");
  SimulatedMeansStringGrid = NewGroupGrid(this, SimulatedMeansSheet, "SimulatedMeansStringGrid");
  FRatioSheet = NewSheet("FRatioSheet", "Pseudo F-Ratio");
  FRatioPage = BuildStatisticPage(this, FRatioSheet,
                                  {"Observed group variance", "ObservedVarianceMemo", "FRatioHistogramMemo",
                                   "FRatioHistogramMemo2", "FRatioMemo"});
  // These names are the same controls as FRatioPage's members, so writing through either reaches
  // one memo.
  ObservedVarianceMemo = FRatioPage.Observed;
  FRatioHistogramMemo = FRatioPage.Histogram;
  FRatioHistogramMemo2 = FRatioPage.Histogram2;
  FRatioMemo = FRatioPage.Statistics;
  BuildClosingPages();
}

// List item i reads grid column i + 1: item 0 reads column 1, item 2 reads column 3, and with
// nothing chosen (ItemIndex -1) it reads column 0.
Integer TAnovaShell::LabelColumn() const { return AnovaOpts->LabelsList->ItemIndex() + 1; }

Integer TAnovaShell::ValueColumn() const { return AnovaOpts->YvariableList->ItemIndex() + 1; }

void TAnovaShell::InitMatrices() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  // Row 0 is skipped, so the data rows are 1 .. RowCount - 1; a grid of 11 rows gives 10, and an
  // empty grid gives 0 rather than -1.
  const int n = std::max(grid->RowCount() - 1, 0);
  std::vector<String> labels, values;
  labels.reserve(static_cast<size_t>(n));
  values.reserve(static_cast<size_t>(n));
  // Cleared first, so a repeated run replaces the row texts rather than extending them.
  LabelsList.Clear();
  ValuesList.Clear();
  for (int r = 1; r <= n; ++r) {
    labels.push_back(grid->Cells(LabelColumn(), r));
    values.push_back(grid->Cells(ValueColumn(), r));
    LabelsList.Add(labels.back());
    ValuesList.Add(values.back());
  }
  // Sims numbers the groups and reads the values from the same texts the lists hold.
  Sims.Begin(labels, values);
}

void TAnovaShell::LabelsToList() {
  // Put overwrites entries, so LabelsList must already hold one per row, as InitMatrices leaves
  // it.
  for (Integer r = 0; r < Sims.Rows(); ++r) LabelsList.Put(r, Sims.LabelOf(r));
}

void TAnovaShell::StatsToStrings() {
  // The figures are references into FRatioStat, so this must follow FillStatistic.
  s_m = StatText(MFRatios);
  s_v = StatText(VFRatios);
  s_lf = IntToStr(lFRatio);
  s_ef = IntToStr(eFRatio);
  s_gf = IntToStr(gFRatio);
  Ses_string = StatText(FRatioStat.Ses);
  fP1 = StatText(FRatioStat.P1);
  fP2 = StatText(FRatioStat.P2);
}

// Reads the per-group figures the last Sims.Do_ObservedAnova left, so the observed table is drawn
// after the observed statistic and the simulated one after the final recount; three groups give
// rows 1 to 3 under the header.
void TAnovaShell::GroupTable(TStringGrid* Grid) {
  const Integer k = Sims.NumLabels;
  ResetGrid(Grid, 4, k + 1);
  const char* header[] = {"Label", "Count", "Mean", "Variance"};
  for (int c = 0; c < 4; ++c) Grid->SetCells(c, 0, header[c]);
  for (Integer g = 0; g < k; ++g) {
    const size_t i = static_cast<size_t>(g);
    Grid->SetCells(0, g + 1, Sims.LabelsList2[i]);
    Grid->SetCells(1, g + 1, StatText(Sims.IndividualsList[i]));
    Grid->SetCells(2, g + 1, StatText(Sims.MeansList[i]));
    Grid->SetCells(3, g + 1, StatText(Sims.VariancesList[i]));
  }
}

void TAnovaShell::DisplayObserved() { GroupTable(MeansStringGrid); }

void TAnovaShell::DisplaySimulated() { GroupTable(SimulatedMeansStringGrid); }

void TAnovaShell::SimulationDisplay() {
  std::vector<String> labels, values;
  labels.reserve(static_cast<size_t>(Sims.Rows()));
  values.reserve(static_cast<size_t>(Sims.Rows()));
  for (Integer r = 0; r < Sims.Rows(); ++r) {
    labels.push_back(LabelsList.Strings(r));
    values.push_back(ValuesList.Strings(r));
  }
  // Column 1 gets each row's label as LabelsList holds it after the last reshuffle, and column 2
  // gets its unmoved value text, from row 1 down.
  SetColumnFrom(SimulationGrid, 1, 1, labels);
  SetColumnFrom(SimulationGrid, 2, 1, values);
}

void TAnovaShell::DisplayRowTitles() { CopyRowTitles(SimulationGrid); }

void TAnovaShell::FRatioDisplay() { ShowStatistic(FRatioPage, kFRatioLabels, FRatioStat); }

void TAnovaShell::SummaryDisplay() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  // Built apart and set at once: a memo re-splits its whole text on every line added.
  TStringList summary;
  summary.Add("Input file = " + Zorvan->FileName);
  // Both counts subtract one, leaving out row 0 and column 0.
  summary.Add("Rows = " + IntToStr(grid->RowCount() - 1) + "; Columns = " + IntToStr(grid->ColCount() - 1));
  summary.Add("Iterations = " + IntToStr(Zorvan->Iterations));
  summary.Add("Random seed = " + IntToStr(CurrentSeed));
  summary.Add("Analyzed labels column = " + AnovaOpts->LabelsList->Text());
  summary.Add("Analyzed variables column = " + AnovaOpts->YvariableList->Text());
  summary.Add(kRule);
  summary.Add("");
  summary.Add("INDEX");
  // Observed_F_s was set with the observed statistic; the other figures come from StatsToStrings,
  // which must run first.
  summary.Add("Observed index = " + Observed_F_s);
  summary.Add(kFRatioLabels.Mean + s_m);
  summary.Add(kFRatioLabels.Variance + s_v);
  summary.Add(LowerTailLine(FRatioStat.P1));
  summary.Add(UpperTailLine(FRatioStat.P2));
  summary.Add("");
  summary.Add("Number of times observed index < simulated indices = " + s_lf);
  summary.Add("Number of times observed index = simulated indices = " + s_ef);
  summary.Add("Number of times observed index > simulated indices = " + s_gf);
  summary.Add(kSesLabel + Ses_string);
  summary.Add("");
  summary.Add("Simulation frequencies:");
  summary.Add("Histogram          # Simulations");
  for (const String& line : HistogramLines(FRatioStat, kHistogramLines)) summary.Add(line);
  summary.Add(kRule);
  summary.Add("");
  summary.Add("INPUT MATRIX:");
  summary.Add("");
  AddGridLines(&summary, grid);
  // One SetText at the end replaces whatever an earlier run left.
  Memo1->Lines()->SetText(summary.Text());
}
