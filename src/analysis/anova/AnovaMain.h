// The ANOVA results window and its run: the pseudo-F of the observed group labels against
// that of data sets whose labels are reshuffled among the rows; the group tables of the
// observed and the last reshuffled labels, the statistic's page, the summary and the batch row.
//
// The window lives for the whole program; a completed run overwrites what it shows. A run that
// stops (failed check or abort) leaves the pages as they were, except that an abort has
// already written the start time and the observed group table, drawn before the iterations;
// the window is shown only after a completed run, which redraws both.
#pragma once

#include <vector>

#include "analysis/anova/AnovaSims.h"
#include "analysis/standard_tests/StandardResults.h"
#include "classlib/StringList.h"

class TAnovaShell : public TStandardResults {
 public:
  explicit TAnovaShell(TComponent* AOwner);

  TTabSheet* ObservedMeansSheet;   // "Observed Means"
  TTabSheet* SimulatedMeansSheet;  // "Simulated Means"
  TTabSheet* FRatioSheet;          // "Pseudo F-Ratio"
  TStringGrid* MeansStringGrid;
  TStringGrid* SimulatedMeansStringGrid;
  TStatisticPage FRatioPage;
  TMemo* ObservedVarianceMemo;
  TMemo* FRatioHistogramMemo;
  TMemo* FRatioHistogramMemo2;
  TMemo* FRatioMemo;

  // --- Run state (overwritten by every completed run)
  TStringList LabelsList;  // each data row's label as the last reshuffle left it
  TStringList ValuesList;  // each data row's value text
  TAnovaSims Sims;
  double Observed_F = 0;
  double F = 0;
  // The simulated statistics by iteration; sorted ascending once the statistics are made.
  std::vector<double> FRatios;
  TStatisticRecord FRatioStat;
  // The statistic's figures by their own names: the record's members, which FillStatistic fills.
  double& MFRatios = FRatioStat.Mean;
  double& VFRatios = FRatioStat.Variance;
  Integer& lFRatio = FRatioStat.Less;
  Integer& eFRatio = FRatioStat.Equal;
  Integer& gFRatio = FRatioStat.Greater;
  double& FRatioP1 = FRatioStat.P1;
  double& FRatioP2 = FRatioStat.P2;
  double& Ses = FRatioStat.Ses;
  String& obsFRatio = FRatioStat.Marker;
  String& hstFRatio = FRatioStat.Edges;
  String& hstFRatio2 = FRatioStat.Counts;
  Integer CurrentSeed = 0;
  // The texts the summary shows, made by StatsToStrings.
  String Observed_F_s, s_m, s_v, s_lf, s_ef, s_gf, fP1, fP2, Ses_string;

  void Run();

  // --- Steps of the run
  bool Init();
  // False (after the run's failure message) when what the run holds for this data and this
  // many iterations cannot be held.
  bool CheckMemoryNeed(int Rows, Integer Iterations);
  void InitMatrices();
  void StatsToStrings();
  void DisplayObserved();
  void DisplaySimulated();
  void SimulationDisplay();
  void DisplayRowTitles();
  void FRatioDisplay();
  void SummaryDisplay();
  // LabelsList := the labels as they stand.
  void LabelsToList();

  // The data grid columns read (L + 1 and Y + 1), as chosen in the options form.
  Integer LabelColumn() const;
  Integer ValueColumn() const;

 private:
  void GroupTable(TStringGrid* Grid);
};

extern TAnovaShell* AnovaShell;
