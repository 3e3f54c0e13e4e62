// The runs test results window and its run: the longest run of occupied positions along X and
// the mean and variance of the occupied X values, observed and over randomised occupancy
// vectors; a page for each statistic, the input columns and the last simulated vector, the
// summary and the batch row (built on the mean).
//
// The window lives for the whole program; a completed run overwrites what it shows. A run that
// stops (failed check, abort, or a vector that cannot be drawn) leaves the pages as they were,
// the start time aside.
#pragma once

#include <vector>

#include "analysis/runs_test/RunsTestSims.h"
#include "analysis/standard_tests/StandardResults.h"

class TRunsTestShell : public TStandardResults {
 public:
  explicit TRunsTestShell(TComponent* AOwner);

  TTabSheet* LongestRunSheet;  // "Length of Longest Run"
  TTabSheet* MeanSheet;        // "Mean"
  TTabSheet* VarianceSheet;    // "Variance"
  TStatisticPage LongestRunPage, MeanPage, VariancePage;
  TMemo* ObservedLongestRunMemo;
  TMemo* LongestRunHistogramMemo;
  TMemo* LongestRunHistogramMemo2;
  TMemo* LongestRunMemo;
  TMemo* ObservedMeanMemo;
  TMemo* MeanHistogramMemo;
  TMemo* MeanHistogramMemo2;
  TMemo* MeanMemo;
  TMemo* ObservedRMemo;
  TMemo* VarianceHistogramMemo;
  TMemo* VarianceHistogramMemo2;
  TMemo* VarianceMemo;

  // --- Run state (the working arrays are released at the end of a completed run)
  std::vector<double> xVariableList, xVarsSorted;
  std::vector<Integer> yVariableList, yVarsSims;
  std::vector<String> VarsLabelList, VarsLabels;  // row titles in grid and in X order
  std::vector<double> Ones;
  TRunsModel Model;
  Integer OnesCount = 0;
  Integer Observed_LongestRun = 0;
  double Observed_Mean = 0;
  double Observed_Variance = 0;
  std::vector<Integer> SimLongestRuns;
  std::vector<double> SimMeans, SimVariances;
  Integer CurrentSeed = 0;
  TStatisticRecord LRStat, MStat, VStat;
  // Each statistic's figures by their own names (longest run LR_, mean M_, variance V_): the
  // records' members, which FillStatistic fills.
  double& LR_Mmeans = LRStat.Mean;
  double& LR_Vmeans = LRStat.Variance;
  double& LR_meanP1 = LRStat.P1;
  double& LR_meanP2 = LRStat.P2;
  Integer& LR_lmean = LRStat.Less;
  Integer& LR_emean = LRStat.Equal;
  Integer& LR_gmean = LRStat.Greater;
  double& LR_ses = LRStat.Ses;
  String& LR_hstMean = LRStat.Edges;
  String& LR_hstMean2 = LRStat.Counts;
  String& obsLongestRun = LRStat.Marker;
  double& M_Mmeans = MStat.Mean;
  double& M_Vmeans = MStat.Variance;
  double& M_meanP1 = MStat.P1;
  double& M_meanP2 = MStat.P2;
  Integer& M_lmean = MStat.Less;
  Integer& M_emean = MStat.Equal;
  Integer& M_gmean = MStat.Greater;
  double& M_ses = MStat.Ses;
  String& M_hstMean = MStat.Edges;
  String& M_hstMean2 = MStat.Counts;
  String& obsMean = MStat.Marker;
  double& V_Mmeans = VStat.Mean;
  double& V_Vmeans = VStat.Variance;
  double& V_meanP1 = VStat.P1;
  double& V_meanP2 = VStat.P2;
  Integer& V_lmean = VStat.Less;
  Integer& V_emean = VStat.Equal;
  Integer& V_gmean = VStat.Greater;
  double& V_ses = VStat.Ses;
  String& V_hstMean = VStat.Edges;
  String& V_hstMean2 = VStat.Counts;
  String& obsVariance = VStat.Marker;
  String M_ses_string, M_mp1, M_mp2;  // the batch row

  void Run();

  // --- Steps of the run
  bool Init();
  // False (after the run's failure message) when what the run holds for this data and this
  // many iterations cannot be held.
  bool CheckMemoryNeed(int Rows, Integer Iterations);
  // False after "OnesCount error!" (InterruptFlag set).
  bool InitMatrices();
  // One simulated vector into yVarsSims; false when it could not be drawn or on abort.
  bool RandomizeMatrix();
  void StatsToStrings();
  void LongestRunDisplay();
  void MeanDisplay();
  void VarianceDisplay();
  void SimulationDisplay();
  void SummaryDisplay();

  // The data grid columns read (X + 1 and Y + 1), as chosen in the options form.
  Integer XColumn() const;
  Integer YColumn() const;
};

extern TRunsTestShell* RunsTestShell;
