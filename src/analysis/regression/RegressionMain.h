// The regression results window and its run: the observed slope, y-intercept and r of Y on X
// against those of data sets whose Y values are permuted among the X values; pages for each
// statistic, the observed and last simulated data with their fitted lines as charts, the
// summary and the batch row.
//
// The window lives for the whole program; a completed run overwrites what it shows. A run that
// stops (failed check or abort) leaves the pages as they were, except that an abort has
// already written the start time and the observed chart, drawn before the iterations; the
// window is shown only after a completed run, which redraws both.
#pragma once

#include <vector>

#include "analysis/regression/RegressionSims.h"
#include "analysis/standard_tests/StandardResults.h"
#include "classlib/Charts.h"

class TRegressionShell : public TStandardResults {
 public:
  explicit TRegressionShell(TComponent* AOwner);

  TTabSheet* ChartsSheet;     // "Charts"
  TTabSheet* InterceptSheet;  // "Intercept"
  TTabSheet* SlopeSheet;      // "Slope"
  TTabSheet* RSheet;          // "r"
  TChart* Chart4;             // "Simulated"
  TPointSeries* Series7;
  TLineSeries* Series8;
  TChart* Chart3;             // "Observed"
  TPointSeries* Series5;
  TLineSeries* Series6;
  TStatisticPage InterceptPage;
  TStatisticPage SlopePage;
  TStatisticPage RPage;
  // The pages' memos by their names.
  TMemo* ObservedInterceptMemo;
  TMemo* InterceptHistogramMemo;
  TMemo* InterceptHistogramMemo2;
  TMemo* InterceptMemo;
  TMemo* ObservedSlopeMemo;
  TMemo* SlopeHistogramMemo;
  TMemo* SlopeHistogramMemo2;
  TMemo* SlopeMemo;
  TMemo* ObservedRMemo;
  TMemo* RHistogramMemo;
  TMemo* RHistogramMemo2;
  TMemo* RMemo;

  // --- Run state (overwritten by every completed run)
  std::vector<double> xVariableList, yVariableList;  // Y permuted in place by the iterations
  std::vector<double> XVarsSorted;
  double Observed_Coefficient = 0, Observed_Intercept = 0, Observed_cc = 0;
  double Sims_Coefficient = 0, Sims_Intercept = 0, Sims_cc = 0;
  // Simulated values by iteration; sorted ascending once the statistics are made.
  std::vector<double> SimCOEfficients, SimIntercepts, SimCCs;
  Integer CurrentSeed = 0;
  // The slope against its simulated values: their mean and variance, how many lie above
  // (lmean), at (emean) and below (gmean) the observed slope, the two tail probabilities and the
  // effect size; the y-intercept's (I_) and r's (r_) alike.
  double Mmeans = 0, Vmeans = 0, meanP1 = 0, meanP2 = 0, ses = 0;
  Integer lmean = 0, emean = 0, gmean = 0;
  double I_Mmeans = 0, I_Vmeans = 0, I_meanP1 = 0, I_meanP2 = 0, I_ses = 0;
  Integer I_lmean = 0, I_emean = 0, I_gmean = 0;
  double r_Mmeans = 0, r_Vmeans = 0, r_meanP1 = 0, r_meanP2 = 0, r_ses = 0;
  Integer r_lmean = 0, r_emean = 0, r_gmean = 0;
  // What the pages and the summary show of slope, intercept and r: the values above and each
  // histogram's texts.
  TStatisticRecord SlopeStat, InterceptStat, RStat;

  void Run();

  // --- Steps of the run
  bool Init();
  // False (after the run's failure message) when what the run holds for this data and this
  // many iterations cannot be held.
  bool CheckMemoryNeed(int Rows, Integer Iterations);
  void InitMatrices();
  void StatsToStrings();
  void SlopeDisplay();
  void InterceptDisplay();
  void rDisplay();
  void SimulationDisplay();
  void ObservedRegressionDisplay(double Slope);
  void SimulatedRegressionDisplay(double Slope);
  void SummaryDisplay();

  // The data grid columns read (X + 1 and Y + 1), as chosen in the options form.
  Integer XColumn() const;
  Integer YColumn() const;

 private:
  void BuildCharts();
  void DrawRegression(TPointSeries* Points, TLineSeries* Line, double Slope);
};

extern TRegressionShell* RegressionShell;
