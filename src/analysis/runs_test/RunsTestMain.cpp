// The runs test results window: its pages and what each shows after a run.
#include "analysis/runs_test/RunsTestMain.h"

#include "analysis/common/CellNumber.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "analysis/standard_tests/StatisticBlock.h"
#include "app/ResultsFormParts.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"

// Starts null, and the constructor does not set it, so it must be assigned before other units use
// it.
TRunsTestShell* RunsTestShell = nullptr;

namespace {


// The three lines that ShowStatistic writes on each page: the observed value, the mean of the
// simulated values and their variance.
const TStatisticLabels kLongestRunLabels{"Observed longest run = ", "Mean of simulated longest runs = ",
                                         "Variance of simulated longest runs = "};
const TStatisticLabels kMeanLabels{"Observed mean = ", "Mean of simulated means = ", "Variance of simulated means = "};
const TStatisticLabels kVarianceLabels{"Observed variance = ", "Mean of simulated variances = ",
                                       "Variance of simulated variances = "};

// Used by AddStatisticBlock in the summary: a heading, the three figures, then the counts of
// simulations that the observed value is below, equal to and above.
const TBlockWords kLongestRunWords{"LONGEST RUN",
                                   "Observed longest run = ",
                                   "Mean of simulated longest runs = ",
                                   "Variance of simulated longest runs = ",
                                   "Number of times observed longest run < simulated longest runs = ",
                                   "Number of times observed longest run = simulated longest runs = ",
                                   "Number of times observed longest run > simulated longest runs = "};
const TBlockWords kMeanWords{"MEAN",
                             "Observed mean = ",
                             "Mean of simulated mean = ",
                             "Variance of simulated mean = ",
                             "Number of times observed mean < simulated mean = ",
                             "Number of times observed mean = simulated mean = ",
                             "Number of times observed mean > simulated mean = "};
const TBlockWords kVarianceWords{"VARIANCE",
                                 "Observed variance = ",
                                 "Mean of simulated variance = ",
                                 "Variance of simulated variance = ",
                                 "Number of times observed variance < simulated variance = ",
                                 "Number of times observed variance = simulated variance = ",
                                 "Number of times observed variance > simulated variance = "};

}  // namespace

// Each page is built with an observed memo, two histogram memos and a statistics memo. The page's
// pointers are then copied into the named memo fields, so code that uses those names reaches the
// same controls.
TRunsTestShell::TRunsTestShell(TComponent* AOwner)
    : TStandardResults(AOwner, "RunsTestShell", "Zorvan Professional: Runs Test Results") {
  LongestRunSheet = NewSheet("LongestRunSheet", "Length of Longest Run");
  LongestRunPage = BuildStatisticPage(this, LongestRunSheet,
                                      {"Observed length", "ObservedLongestRunMemo", "LongestRunHistogramMemo",
                                       "LongestRunHistogramMemo2", "LongestRunMemo"});
  MeanSheet = NewSheet("MeanSheet", "Mean");
  MeanPage = BuildStatisticPage(
      this, MeanSheet, {"Observed mean", "ObservedMeanMemo", "MeanHistogramMemo", "MeanHistogramMemo2", "MeanMemo"});
  VarianceSheet = NewSheet("VarianceSheet", "Variance");
  VariancePage = BuildStatisticPage(this, VarianceSheet,
                                    {"Observed variance", "ObservedRMemo", "VarianceHistogramMemo",
                                     "VarianceHistogramMemo2", "VarianceMemo"});
  ObservedLongestRunMemo = LongestRunPage.Observed;
  LongestRunHistogramMemo = LongestRunPage.Histogram;
  LongestRunHistogramMemo2 = LongestRunPage.Histogram2;
  LongestRunMemo = LongestRunPage.Statistics;
  ObservedMeanMemo = MeanPage.Observed;
  MeanHistogramMemo = MeanPage.Histogram;
  MeanHistogramMemo2 = MeanPage.Histogram2;
  MeanMemo = MeanPage.Statistics;
  ObservedRMemo = VariancePage.Observed;
  VarianceHistogramMemo = VariancePage.Histogram;
  VarianceHistogramMemo2 = VariancePage.Histogram2;
  VarianceMemo = VariancePage.Statistics;
  BuildClosingPages();
}

// ItemIndex counts data columns from 0, and the +1 skips grid column 0, which holds the row titles
// that InitMatrices reads.
Integer TRunsTestShell::XColumn() const { return RunsTestOpts->XvariableList->ItemIndex() + 1; }

Integer TRunsTestShell::YColumn() const { return RunsTestOpts->YvariableList->ItemIndex() + 1; }

bool TRunsTestShell::InitMatrices() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  // Row 0 is the header, so a grid with RowCount 11 gives n = 10, and an empty grid is clamped to
  // 0 rather than going negative.
  const size_t n = static_cast<size_t>(std::max(grid->RowCount() - 1, 0));
  xVariableList.assign(n, 0.0);
  yVariableList.assign(n, 0);
  VarsLabelList.assign(n, String());
  for (size_t i = 0; i < n; ++i) {
    const int row = static_cast<int>(i) + 1;
    xVariableList[i] = CellReal(grid->Cells(XColumn(), row));
    bool fits = true;
    yVariableList[i] = CellInteger(grid->Cells(YColumn(), row), fits);
    // A Y whose digits run past a 32-bit integer would be read cut short: another count.
    if (!fits) {
      RunFrame::ShowCheck("Count out of range @ Row " + IntToStr(row) + " Col " + IntToStr(YColumn()));
      Zorvan->InterruptFlag = true;
      return false;
    }
    VarsLabelList[i] = grid->Cells(0, row);
  }
  // Index 1 of each option group selects proportional, with replacement and angular, and any other
  // index selects the alternative.
  Model.Proportional = RunsTestOpts->SimulationGroup->ItemIndex() == 1;
  Model.WithReplacement = RunsTestOpts->SamplingAlgorithmGroup->ItemIndex() == 1;
  Model.Angular = RunsTestOpts->DataTypeGroup->ItemIndex() == 1;
  // The sampling choice is passed along, so the count depends on it, and a count of zero or less
  // stops the run before Ones is sized.
  OnesCount = CountOnes(yVariableList, Model.WithReplacement);
  if (OnesCount <= 0) {
    RunFrame::ShowCheck("OnesCount error!");
    Zorvan->InterruptFlag = true;
    return false;
  }
  Model.OnesCount = OnesCount;
  Ones.assign(static_cast<size_t>(OnesCount), 0.0);
  // Order[k] is the grid index of the k-th sorted row, used to put the row titles in the same
  // order as the sorted X and Y.
  TRunsData sorted = SortByX(xVariableList, yVariableList);
  xVarsSorted = std::move(sorted.xVarsSorted);
  yVarsSims = std::move(sorted.yVarsSims);
  VarsLabels.clear();
  for (Integer row : sorted.Order) VarsLabels.push_back(VarsLabelList[static_cast<size_t>(row)]);
  // Prepared on the sorted X, so every later statistic and draw works in X order.
  Model.Prepare(xVarsSorted);
  return true;
}

// Only the mean's significance and two p values become strings, since they form the batch row.
void TRunsTestShell::StatsToStrings() {
  M_ses_string = StatText(MStat.Ses);
  M_mp1 = StatText(MStat.P1);
  M_mp2 = StatText(MStat.P2);
}

void TRunsTestShell::LongestRunDisplay() { ShowStatistic(LongestRunPage, kLongestRunLabels, LRStat); }

void TRunsTestShell::MeanDisplay() { ShowStatistic(MeanPage, kMeanLabels, MStat); }

void TRunsTestShell::VarianceDisplay() { ShowStatistic(VariancePage, kVarianceLabels, VStat); }

void TRunsTestShell::SimulationDisplay() {
  // The grid gets one header row plus one row per data row, each showing its title, sorted X and
  // the Y of the last simulated vector.
  SimulationGrid->SetRowCount(Zorvan->MainGrid->RowCount());
  for (size_t i = 0; i < yVarsSims.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    SimulationGrid->SetCells(0, row, VarsLabels[i]);
    SimulationGrid->SetCells(1, row, StatText(xVarsSorted[i]));
    SimulationGrid->SetCells(2, row, IntToStr(yVarsSims[i]));
  }
}

// Lists the run settings, then a block for each statistic, then the whole input grid, and replaces
// all of Memo1's text at once.
void TRunsTestShell::SummaryDisplay() {
  TStringList summary;
  summary.Add("Input file = " + Zorvan->FileName);
  summary.Add("XVariable = " + RunsTestOpts->FirstTitle());
  summary.Add("YVariable = " + RunsTestOpts->SecondTitle());
  summary.Add("Iterations = " + IntToStr(Zorvan->Iterations));
  summary.Add("Random seed = " + IntToStr(CurrentSeed));
  summary.Add(Model.Proportional ? "Simulation constraints = proportional." : "Simulation constraints = equiprobable.");
  summary.Add(Model.WithReplacement ? "SamplingAlgorithm = with replacement." : "SamplingAlgorithm = without replacement.");
  summary.Add(Model.Angular ? "Data type = angular." : "Data type = linear.");
  AddStatisticBlock(&summary, kLongestRunWords, LRStat);
  AddStatisticBlock(&summary, kMeanWords, MStat);
  AddStatisticBlock(&summary, kVarianceWords, VStat);
  summary.Add(kRule);
  summary.Add("");
  summary.Add("INPUT MATRIX:");
  summary.Add("");
  AddGridLines(&summary, Zorvan->MainGrid);
  Memo1->Lines()->SetText(summary.Text());
}
