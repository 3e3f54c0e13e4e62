// The regression results window: its pages, charts and what each shows after a run.
#include "analysis/regression/RegressionMain.h"

#include "analysis/common/CellNumber.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/standard_tests/StandardCharts.h"
#include "analysis/standard_tests/StatisticBlock.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"

TRegressionShell* RegressionShell = nullptr;

namespace {


// The page labels repeat the summary block words below, except that the slope's mean and variance
// here say "slopes" and there say "slope", so edit both sets together.
const TStatisticLabels kSlopeLabels{"Observed slope = ", "Mean of simulated slopes = ",
                                    "Variance of simulated slopes = "};
const TStatisticLabels kInterceptLabels{"Observed y-intercept = ", "Mean of simulated y-intercepts = ",
                                        "Variance of simulated y-intercepts = "};
const TStatisticLabels kRLabels{"Observed r = ", "Mean of simulated r = ", "Variance of simulated r = "};

// Each summary block is a title, the three value labels and the less, equal and greater count
// lines; SummaryDisplay writes the blocks for intercept, slope and r in that order.
const TBlockWords kInterceptWords{"Y-INTERCEPT",
                                  "Observed y-intercept = ",
                                  "Mean of simulated y-intercepts = ",
                                  "Variance of simulated y-intercepts = ",
                                  "Number of times observed y-intercept < simulated y-intercepts = ",
                                  "Number of times observed y-intercept = simulated y-intercepts = ",
                                  "Number of times observed y-intercept > simulated y-intercepts = "};
const TBlockWords kSlopeWords{"SLOPE",
                              "Observed slope = ",
                              "Mean of simulated slope = ",
                              "Variance of simulated slope = ",
                              "Number of times observed slope < simulated slope = ",
                              "Number of times observed slope = simulated slope = ",
                              "Number of times observed slope > simulated slope = "};
const TBlockWords kRWords{"R",
                          "Observed r = ",
                          "Mean of simulated r = ",
                          "Variance of simulated r = ",
                          "Number of times observed r < simulated r = ",
                          "Number of times observed r = simulated r = ",
                          "Number of times observed r > simulated r = "};

}  // namespace

// Pages are created in tab order: charts, intercept, slope, r, then the closing pages. Each page's
// memos are then copied into the named fields, so code can reach those controls directly.
TRegressionShell::TRegressionShell(TComponent* AOwner)
    : TStandardResults(AOwner, "RegressionShell", "Zorvan Professional: Regression Results") {
  ChartsSheet = NewSheet("ChartsSheet", "Charts");
  BuildCharts();
  InterceptSheet = NewSheet("InterceptSheet", "Intercept");
  InterceptPage = BuildStatisticPage(this, InterceptSheet,
                                     {"Observed intercept", "ObservedInterceptMemo", "InterceptHistogramMemo",
                                      "InterceptHistogramMemo2", "InterceptMemo"});
  SlopeSheet = NewSheet("SlopeSheet", "Slope");
  SlopePage = BuildStatisticPage(
      this, SlopeSheet,
      {"Observed slope", "ObservedSlopeMemo", "SlopeHistogramMemo", "SlopeHistogramMemo2", "SlopeMemo"});
  RSheet = NewSheet("RSheet", "r");
  RPage = BuildStatisticPage(this, RSheet, {"Observed r", "ObservedRMemo", "RHistogramMemo", "RHistogramMemo2", "RMemo"});
  ObservedInterceptMemo = InterceptPage.Observed;
  InterceptHistogramMemo = InterceptPage.Histogram;
  InterceptHistogramMemo2 = InterceptPage.Histogram2;
  InterceptMemo = InterceptPage.Statistics;
  ObservedSlopeMemo = SlopePage.Observed;
  SlopeHistogramMemo = SlopePage.Histogram;
  SlopeHistogramMemo2 = SlopePage.Histogram2;
  SlopeMemo = SlopePage.Statistics;
  ObservedRMemo = RPage.Observed;
  RHistogramMemo = RPage.Histogram;
  RHistogramMemo2 = RPage.Histogram2;
  RMemo = RPage.Statistics;
  BuildClosingPages();
}

// The first spec is the simulated chart (Chart4, Series7 and Series8) and the second is the
// observed one (Chart3, Series5 and Series6). The Observed and Simulated display methods draw into
// these same series pairs.
void TRegressionShell::BuildCharts() {
  TScatterChart simulated, observed;
  BuildChartPair(this, ChartsSheet, {"Chart4", "Simulated", "Series7", "Series8"},
                 {"Chart3", "Observed", "Series5", "Series6"}, simulated, observed);
  Chart4 = simulated.Chart;
  Series7 = simulated.Points;
  Series8 = simulated.Line;
  Chart3 = observed.Chart;
  Series5 = observed.Points;
  Series6 = observed.Line;
}

// The option lists count from 0, and the grid column read is the list index plus one.
Integer TRegressionShell::XColumn() const { return RegressionOpts->XvariableCList->ItemIndex() + 1; }

Integer TRegressionShell::YColumn() const { return RegressionOpts->YvariableCList->ItemIndex() + 1; }

void TRegressionShell::InitMatrices() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  // Grid row 0 is skipped, so 11 rows give 10 pairs; an empty grid is clamped to 0 rather than -1.
  const size_t n = static_cast<size_t>(std::max(grid->RowCount() - 1, 0));
  xVariableList.assign(n, 0.0);
  yVariableList.assign(n, 0.0);
  XVarsSorted.assign(n, 0.0);
  // Columns are re-read from the options form for every row, and each cell is converted by
  // CellReal.
  for (size_t i = 0; i < n; ++i) {
    const int row = static_cast<int>(i) + 1;
    xVariableList[i] = CellReal(grid->Cells(XColumn(), row));
    yVariableList[i] = CellReal(grid->Cells(YColumn(), row));
    // XVarsSorted is a separate copy of X. Sorting it leaves xVariableList paired with
    // yVariableList.
    XVarsSorted[i] = xVariableList[i];
  }
  // The guard matters because with n = 0 the high index passed to the sort would be -1.
  if (n > 0) QuickSortReals(XVarsSorted, 0, static_cast<Integer>(n) - 1);
}

namespace {

// Copies one statistic's run results into the record that both the pages and the summary read.
void ShownValues(TStatisticRecord& Stat, double Observed, double Mean, double Variance, Integer Less, Integer Equal,
                 Integer Greater, double P1, double P2, double Ses) {
  Stat.Observed = Observed;
  Stat.Mean = Mean;
  Stat.Variance = Variance;
  Stat.Less = Less;
  Stat.Equal = Equal;
  Stat.Greater = Greater;
  Stat.P1 = P1;
  Stat.P2 = P2;
  Stat.Ses = Ses;
}

}  // namespace

// The effect sizes are computed before copying, so the records carry this run's values. Call this
// only after the means and variances are set.
void TRegressionShell::StatsToStrings() {
  ses = StandardizedEffectSize(Observed_Coefficient, Mmeans, Vmeans);
  I_ses = StandardizedEffectSize(Observed_Intercept, I_Mmeans, I_Vmeans);
  r_ses = StandardizedEffectSize(Observed_cc, r_Mmeans, r_Vmeans);
  ShownValues(SlopeStat, Observed_Coefficient, Mmeans, Vmeans, lmean, emean, gmean, meanP1, meanP2, ses);
  ShownValues(InterceptStat, Observed_Intercept, I_Mmeans, I_Vmeans, I_lmean, I_emean, I_gmean, I_meanP1, I_meanP2,
              I_ses);
  ShownValues(RStat, Observed_cc, r_Mmeans, r_Vmeans, r_lmean, r_emean, r_gmean, r_meanP1, r_meanP2, r_ses);
}

void TRegressionShell::SlopeDisplay() { ShowStatistic(SlopePage, kSlopeLabels, SlopeStat); }

void TRegressionShell::InterceptDisplay() { ShowStatistic(InterceptPage, kInterceptLabels, InterceptStat); }

void TRegressionShell::rDisplay() { ShowStatistic(RPage, kRLabels, RStat); }

// Writes the current X and Y into columns 1 and 2 from row 1, with Y as left by the last
// permutation. The loop is bounded by Y's length, which InitMatrices makes equal to X's.
void TRegressionShell::SimulationDisplay() {
  std::vector<String> x, y;
  x.reserve(yVariableList.size());
  y.reserve(yVariableList.size());
  for (size_t i = 0; i < yVariableList.size(); ++i) {
    x.push_back(StatText(xVariableList[i]));
    y.push_back(StatText(yVariableList[i]));
  }
  SetColumnFrom(SimulationGrid, 1, 1, x);
  SetColumnFrom(SimulationGrid, 2, 1, y);
}

// The line's extent comes from the sorted copy's last element, the largest X, or 0 with no data.
// The points from RegressionLinePoints are split into x and y vectors for DrawLine.
void TRegressionShell::DrawRegression(TPointSeries* Points, TLineSeries* Line, double Slope) {
  DrawPoints(Points, xVariableList, yVariableList);
  const double largest = XVarsSorted.empty() ? 0 : XVarsSorted.back();
  std::vector<double> x, y;
  for (const TChartPoint& p : RegressionLinePoints(xVariableList, yVariableList, largest, Slope)) {
    x.push_back(p.X);
    y.push_back(p.Y);
  }
  DrawLine(Line, x, y);
}

void TRegressionShell::ObservedRegressionDisplay(double Slope) { DrawRegression(Series5, Series6, Slope); }

void TRegressionShell::SimulatedRegressionDisplay(double Slope) { DrawRegression(Series7, Series8, Slope); }

void TRegressionShell::SummaryDisplay() {
  // Built apart and set at once: a memo re-splits its whole text on every line added.
  TStringList summary;
  summary.Add("Input file = " + Zorvan->FileName);
  summary.Add("XVariable = " + RegressionOpts->FirstTitle());
  summary.Add("YVariable = " + RegressionOpts->SecondTitle());
  summary.Add("Iterations = " + IntToStr(Zorvan->Iterations));
  summary.Add("Random seed = " + IntToStr(CurrentSeed));
  AddStatisticBlock(&summary, kInterceptWords, InterceptStat);
  AddStatisticBlock(&summary, kSlopeWords, SlopeStat);
  AddStatisticBlock(&summary, kRWords, RStat);
  // The statistic blocks are followed by the rule, then the input grid under its own heading.
  summary.Add(kRule);
  summary.Add("");
  summary.Add("INPUT MATRIX:");
  summary.Add("");
  AddGridLines(&summary, Zorvan->MainGrid);
  // A single SetText replaces the memo's whole text with the assembled list.
  Memo1->Lines()->SetText(summary.Text());
}
