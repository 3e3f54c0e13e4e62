// The macroecology results window: its pages, charts and what each shows after a run.
#include "analysis/macroecology/MacroecologyMain.h"

#include "analysis/common/CellNumber.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/regression/RegressionSims.h"
#include "analysis/standard_tests/StatisticBlock.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"

// Starts null.
TMacroEcology* MacroEcology = nullptr;

namespace {

// The shape and boundary pages share the points labels and the squares labels; only the statistics
// shown differ.
const TStatisticLabels kPointsLabels{"Observed number of points = ", "Mean of simulated number of points = ",
                                     "Variance of simulated number of points = "};
const TStatisticLabels kSquaresLabels{"Observed sum of squares = ", "Mean of simulated sum of squares = ",
                                      "Variance of simulated sum of squares = "};
const TStatisticLabels kMacroSlopeLabels{"Observed slope = ", "Mean of simulated slopes = ",
                                    "Variance of simulated slopes = "};
const TStatisticLabels kDispersionLabels{"Observed dispersion = ", "Mean of simulated dispersions = ",
                                         "Variance of simulated disersions = "};

// These are the summary's block headings and lines for dispersion and slope. The points and
// squares blocks come from the two functions below, because they appear twice under different
// titles.
const TBlockWords kDispersionWords{"DISPERSION",
                                   "Observed dispersion = ",
                                   "Mean of simulated dispersions = ",
                                   "Variance of simulated dispersions = ",
                                   "Number of times observed dispersion < simulated dispersions = ",
                                   "Number of times observed dispersion = simulated dispersions = ",
                                   "Number of times observed dispersion > simulated dispersions = "};
const TBlockWords kMacroSlopeWords{"REGRESSION SLOPE",
                              "Observed slope = ",
                              "Mean of simulated slope = ",
                              "Variance of simulated slope = ",
                              "Number of times observed slope < simulated slope = ",
                              "Number of times observed slope = simulated slope = ",
                              "Number of times observed slope > simulated slope = "};
TBlockWords PointsWords(const char* Title) {
  return {Title,
          "Observed Points within space = ",
          "Mean of simulated # of points = ",
          "Variance of simulated # of points = ",
          "Number of times observed # of points < simulated # of points = ",
          "Number of times observed # of points = simulated # of points = ",
          "Number of times observed # of points > simulated # of points = "};
}
TBlockWords SquaresWords(const char* Title) {
  return {Title,
          "Observed Sum of Squares = ",
          "Mean of simulated ss = ",
          "Variance of simulated ss = ",
          "Number of times observed ss < simulated ss = ",
          "Number of times observed ss = simulated ss = ",
          "Number of times observed ss > simulated ss = "};
}

// These arrays are indexed by the enum value cast to int. Their order must therefore follow the
// enumerators of Distribution, Constraint, Shape and Boundary, and a value past the end would read
// outside the array.
const char* const kDistributionTexts[] = {"Data distribution = Symmetric", "Data distribution = Asymmetric"};
const char* const kConstraintTexts[] = {"Constraint = Data-defined", "Constraint = User-defined (uniform)",
                                        "Constraint = User-defined (normal)"};
const char* const kShapeTexts[] = {"Shape = Left Triangle", "Shape = Right Triangle", "Shape = Pyramid",
                                   "Shape = Inverted Pyramid"};
const char* const kBoundaryTexts[] = {"Boundary test = Upper Right", "Boundary test = Upper Left",
                                      "Boundary test = Lower Right", "Boundary test = Lower Left"};

// The observed value beside its bin, with the page's own arrow.
void ShowMacroStatistic(const TMacroStatisticPage& Page, const TStatisticLabels& Labels, const TMacroStatistic& Stat,
                        const char* Arrow) {
  // ShowStatistic fills the page in the standard way. The observed memo is then overwritten with
  // the marker, the value and this page's arrow.
  ShowStatistic(Page.Page, Labels, Stat.Record);
  Page.Page.Observed->Lines()->SetText(Stat.Record.Marker + StatText(Stat.Record.Observed) + Arrow);
  // The low and high columns are the text FillMacroStatistic prepared from the histogram counts.
  Page.Low->Lines()->SetText(Stat.Low);
  Page.High->Lines()->SetText(Stat.High);
}

}  // namespace

void FillMacroStatistic(Integer Iterations, std::vector<double>& Simulated, double Observed, TMacroStatistic& Stat) {
  FillStatistic(Iterations, Simulated, Observed, Stat.Record);
  // HistogramToColumns turns Stat.Counts into separate low-edge and high-edge text, shown by
  // ShowMacroStatistic.
  HistogramToColumns(Stat.Low, Stat.High, Stat.Counts);
}

TMacroEcology::TMacroEcology(TComponent* AOwner)
    : TStandardResults(AOwner, "MacroEcology", "Zorvan -- Macroecology Results") {
  SetBounds(0, 0, 1000, 600);
  DispersionSheet = NewSheet("DispersionSheet", "Dispersion");
  DispersionPage = NewStatisticPage(DispersionSheet, "Observed dispersion",
                                    "Histogram Low.......High.....................    # Simulations ", "Dispersion",
                                    "ObservedDispersionVarianceMemo", "DispersionMemo");
  SlopeSheet = NewSheet("SlopeSheet", "Regression Slope");
  SlopePage = NewStatisticPage(SlopeSheet, "Observed slope", "Histogram Low.....  High.....................    # Simulations ",
                               "COMean", "ObservedCOmeanMemo", "SlopeMemo");
  RegressionChartsSheet = NewSheet("RegressionChartsSheet", "Regression Charts");
  // observed and simulated are filled again by the second BuildChartPair call. Each call's
  // pointers are copied into the members right after it.
  TScatterChart observed, simulated;
  BuildChartPair(this, RegressionChartsSheet, {"Chart3", "Observed", "Series5", "Series6"},
                 {"Chart4", "Simulated", "Series7", "Series8"}, observed, simulated);
  Chart3 = observed.Chart, Series5 = observed.Points, Series6 = observed.Line;
  Chart4 = simulated.Chart, Series7 = simulated.Points, Series8 = simulated.Line;
  MeanSheet = NewSheet("MeanSheet", "Shape # of Points");
  MeanPage = NewStatisticPage(MeanSheet, "Observed # pts", "Histogram Low...... High.....................    # Simulations ",
                              "Mean", "ObservedMeanMemo", "MeanMemo");
  SquaresSheet = NewSheet("SquaresSheet", "Shape Sum of Squares");
  SquaresPage = NewStatisticPage(SquaresSheet, "Observed ss",
                                 "Histogram Low...... High.....................    # Simulations ", "Squares",
                                 "SquaresObservedMemo", "SquaresMemo");
  BoundaryMeanSheet = NewSheet("BoundaryMeanSheet", "Boundary # of Points");
  BoundaryMeanPage = NewStatisticPage(BoundaryMeanSheet, "Observed # pts",
                                      "Histogram Low.....  High.....................    # Simulations ", "BoundaryMean",
                                      "BoundaryObservedMeanMemo", "BoundaryMeanMemo");
  BoundarySquaresSheet = NewSheet("BoundarySquaresSheet", "Boundary Sum of Squares");
  BoundarySquaresPage = NewStatisticPage(BoundarySquaresSheet, "Observed ss",
                                         "Histogram Low.....  High.......................    # Simulations ",
                                         "BoundarySquares", "BoundarySquaresObservedMemo", "BoundarySquaresMemo");
  BoundaryChartsSheet = NewSheet("BoundaryChartsSheet", "Boundary Charts");
  BuildChartPair(this, BoundaryChartsSheet, {"Chart1", "Observed", "Series1", "Series2"},
                 {"Chart2", "Simulated", "Series3", "Series4"}, observed, simulated);
  Chart1 = observed.Chart, Series1 = observed.Points, Series2 = observed.Line;
  Chart2 = simulated.Chart, Series3 = simulated.Points, Series4 = simulated.Line;
  BuildClosingPages();
  // The menu handler is wired after BuildClosingPages.
  SuMmary1->OnClick = [this](TObject* s) { Summary1Click(s); };
}

// This forwards to SuMmary1Click.
void TMacroEcology::Summary1Click(TObject* Sender) { SuMmary1Click(Sender); }

TMacroStatisticPage TMacroEcology::NewStatisticPage(TTabSheet* Sheet, const char* ObservedCaption,
                                                    const char* HistogramCaption, const char* Prefix,
                                                    const char* ObservedName, const char* StatisticsName) {
  // The memo names come from Prefix. For "Dispersion" they are DispersionHistogramMemo for the
  // edges, DispersionHistogramMemo2 for the counts, and DispersionHistogramMemoLow and
  // DispersionHistogramMemoHigh for the two new columns.
  const String histogram = String(Prefix) + "HistogramMemo";
  const String edges = histogram, counts = histogram + "2";
  // Value-initialising p leaves Low and High null until the memos below are made.
  TMacroStatisticPage p{};
  p.Page = BuildStatisticPage(this, Sheet, {ObservedCaption, ObservedName, edges.c_str(), counts.c_str(), StatisticsName});
  p.Page.HistogramGroup->SetCaption(HistogramCaption);
  // The edges as one column stay hidden; low and high edges stand in two columns instead.
  p.Page.Histogram->SetVisible(false);
  // The two memos stand side by side at left 8 and 160, each 148 wide, inside the histogram group.
  p.Low = NewMemo(this, p.Page.HistogramGroup, histogram + "Low", 8, 18, 148, 264, true);
  p.High = NewMemo(this, p.Page.HistogramGroup, histogram + "High", 160, 18, 148, 264, true);
  return p;
}

void TMacroEcology::InitMatrices() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  // The max with 0 keeps an empty grid from giving a negative size. Row 0 is skipped, and grid row
  // r fills index r - 1.
  const int n = std::max(grid->RowCount() - 1, 0);
  std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  for (int r = 1; r <= n; ++r) {
    x[static_cast<size_t>(r - 1)] = CellReal(grid->Cells(MacroecologyOpts->XColumn(), r));
    y[static_cast<size_t>(r - 1)] = CellReal(grid->Cells(MacroecologyOpts->YColumn(), r));
  }
  // Points receives the chosen X and Y columns as read from the grid.
  Points.Assign(x, y);
}

void TMacroEcology::DisplayColumnTitles(TStringGrid* Grid) {
  // Column 0 is left for the row titles set by DisplayRowTitles.
  Grid->SetCells(1, 0, MacroecologyOpts->XTitle());
  Grid->SetCells(2, 0, MacroecologyOpts->YTitle());
}

void TMacroEcology::DisplayRowTitles(TStringGrid* Grid) {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  // Every row, including row 0, copies its first-column cell from the main grid.
  for (int r = 0; r < grid->RowCount(); ++r) Grid->SetCells(0, r, grid->Cells(0, r));
}

void TMacroEcology::PointsToGrid(TStringGrid* Grid) {
  // The grid gets three columns and as many rows as the main grid. Value k goes to row k + 1, so
  // both value lists must hold no more entries than there are data rows. yVariableList must be at
  // least as long as xVariableList, since index k is read from both.
  ResetGrid(Grid, 3, Zorvan->MainGrid->RowCount());
  DisplayRowTitles(Grid);
  DisplayColumnTitles(Grid);
  for (size_t k = 0; k < xVariableList.size(); ++k) {
    Grid->SetCells(1, static_cast<int>(k) + 1, StatText(xVariableList[k]));
    Grid->SetCells(2, static_cast<int>(k) + 1, StatText(yVariableList[k]));
  }
}

void TMacroEcology::InputGridDisplay() { PointsToGrid(InputGrid); }

void TMacroEcology::SimulationDisplay() { PointsToGrid(SimulationGrid); }

void TMacroEcology::StoreSimulated(size_t i) {
  // This copies the current iteration's Sims_ values into slot i of each of the six arrays, so
  // each array must already hold more than i entries.
  SimSpaces[i] = Sims_WithinSpace;
  SimBoundarySpaces[i] = Sims_BoundaryWithinSpace;
  SimSumSquares[i] = Sims_SumSquares;
  SimBoundarySumSquares[i] = Sims_BoundarySumSquares;
  SimCOEfficients[i] = Sims_Coefficient;
  SimVariances[i] = Sims_Variance;
}

void TMacroEcology::StatsToStrings() {
  // ses, fP1 and fP2 are taken from the shape points statistic only.
  its = IntToStr(Zorvan->Iterations);
  ses = StatText(SpaceStat.Record.Ses);
  fP1 = StatText(SpaceStat.Record.P1);
  fP2 = StatText(SpaceStat.Record.P2);
}

// The dot count of the arrow differs from page to page: nine here and on the boundary and slope
// pages, six on the sums of squares, and eleven on dispersion.
void TMacroEcology::MeanDisplay() { ShowMacroStatistic(MeanPage, kPointsLabels, SpaceStat, ".........>"); }

void TMacroEcology::BoundaryDisplay() {
  ShowMacroStatistic(BoundaryMeanPage, kPointsLabels, BoundarySpaceStat, ".........>");
}

void TMacroEcology::SquaresDisplay() { ShowMacroStatistic(SquaresPage, kSquaresLabels, SumSquaresStat, "......>"); }

void TMacroEcology::BoundarySquaresDisplay() {
  ShowMacroStatistic(BoundarySquaresPage, kSquaresLabels, BoundarySumSquaresStat, "......>");
}

void TMacroEcology::SlopeDisplay() { ShowMacroStatistic(SlopePage, kMacroSlopeLabels, SlopeStat, ".........>"); }

void TMacroEcology::DispersionDisplay() {
  ShowMacroStatistic(DispersionPage, kDispersionLabels, DispersionStat, "...........>");
}

void TMacroEcology::BoundaryChart(TPointSeries* PointSeries, TLineSeries* Line, const TPatternValues& V) {
  // Both the observed and simulated charts plot xVariableList and yVariableList. The caller must
  // load those lists with the set to show before each call. The line runs from (BoundaryX1,
  // BoundaryY1) to (BoundaryX2, BoundaryY2).
  DrawPoints(PointSeries, xVariableList, yVariableList);
  DrawLine(Line, {V.BoundaryX1, V.BoundaryX2}, {V.BoundaryY1, V.BoundaryY2});
}

void TMacroEcology::RegressionChart(TPointSeries* PointSeries, TLineSeries* Line, double Slope) {
  DrawPoints(PointSeries, xVariableList, yVariableList);
  // The last element of xVarsSorted is taken as the largest X, which holds while that list is in
  // ascending order. An empty list gives 0.
  const double largest = xVarsSorted.empty() ? 0 : xVarsSorted.back();
  std::vector<double> x, y;
  // The line's points are split into separate X and Y lists for DrawLine.
  for (const TChartPoint& p : RegressionLinePoints(xVariableList, yVariableList, largest, Slope)) {
    x.push_back(p.X);
    y.push_back(p.Y);
  }
  DrawLine(Line, x, y);
}

// Series1 and Series2 belong to Chart1 on the boundary charts sheet.
void TMacroEcology::ObservedChartDisplay() { BoundaryChart(Series1, Series2, Observed); }

void TMacroEcology::SimulatedChartDisplay() { BoundaryChart(Series3, Series4, Sims); }

// Series5 and Series6 belong to Chart3 on the regression charts sheet.
void TMacroEcology::ObservedRegressionDisplay(double Slope) { RegressionChart(Series5, Series6, Slope); }

void TMacroEcology::SimulatedRegressionDisplay(double Slope) { RegressionChart(Series7, Series8, Slope); }

void TMacroEcology::SummaryDisplay() {
  // Built apart and set at once: a memo re-splits its whole text on every line added.
  TStringList summary;
  summary.Add("Input file = " + Zorvan->FileName);
  summary.Add("XVariable = " + MacroecologyOpts->XTitle());
  summary.Add("YVariable = " + MacroecologyOpts->YTitle());
  summary.Add("Iterations = " + its);
  summary.Add("Random seed = " + IntToStr(CurrentSeed));
  summary.Add(kDistributionTexts[static_cast<int>(RunChoice.Distribution)]);
  // RunChoice and RunConstraint are the settings of the run, not the options' present state.
  summary.Add(kConstraintTexts[static_cast<int>(RunConstraint.Constraint)]);
  summary.Add(kShapeTexts[static_cast<int>(RunChoice.Shape)]);
  summary.Add(kBoundaryTexts[static_cast<int>(RunChoice.Boundary)]);
  // The blocks follow the order of the pages: dispersion, slope, then shape and boundary points
  // and sums of squares.
  AddStatisticBlock(&summary, kDispersionWords, DispersionStat.Record);
  AddStatisticBlock(&summary, kMacroSlopeWords, SlopeStat.Record);
  AddStatisticBlock(&summary, PointsWords("SHAPE # OF POINTS"), SpaceStat.Record);
  AddStatisticBlock(&summary, SquaresWords("SHAPE SUM OF SQUARES"), SumSquaresStat.Record);
  AddStatisticBlock(&summary, PointsWords("BOUNDARY # OF POINTS"), BoundarySpaceStat.Record);
  AddStatisticBlock(&summary, SquaresWords("BOUNDARY SUM OF SQUARES"), BoundarySumSquaresStat.Record);
  // A line of 46 underscores separates the statistics from the input matrix.
  summary.Add(String(46, '_'));
  summary.Add("");
  summary.Add("INPUT MATRIX:");
  summary.Add("");
  // AddGridLines appends the main grid as text lines beneath the heading.
  AddGridLines(&summary, Zorvan->MainGrid);
  Memo1->Lines()->SetText(summary.Text());
}
