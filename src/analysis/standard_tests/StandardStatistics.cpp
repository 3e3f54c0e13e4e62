/*
 * Turns a run's simulated values into a TStatisticRecord. The steps are fixed in order: the mean,
 * variance and tail counts come from the unsorted values, then the values are sorted in place, and
 * the sorted values feed the histogram. The histogram's texts are copied into the record at once.
 * ObservedTextOf, HistogramLines and ObservedMarker format what the record holds.
 */
#include "analysis/standard_tests/StandardStatistics.h"

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/SysUtils.h"

// The effect size is computed last because it needs the mean and variance that the inner call
// fills.
void FillStatistic(Integer n, std::vector<double>& Simulated, double Observed, TStatisticRecord& Stat) {
  Stat.Observed = Observed;
  FillStatistic(n, Simulated, Observed, Stat.Mean, Stat.Variance, Stat.P1, Stat.P2, Stat.Greater, Stat.Equal,
                Stat.Less, Stat);
  Stat.Ses = StandardizedEffectSize(Observed, Stat.Mean, Stat.Variance);
}

void FillStatistic(Integer n, std::vector<double>& Simulated, double Observed, double& Mean, double& Variance,
                   double& P1, double& P2, Integer& Greater, Integer& Equal, Integer& Less,
                   TStatisticRecord& Histogram) {
  CalculateMeanVariance(n, Simulated, Mean, Variance);
  CalculateTailCounts(n, Simulated, Observed, P1, P2, Greater, Equal, Less);
  // The histogram builders below need ascending values, so Simulated is reordered here.
  QuickSortReals(Simulated, 0, n - 1);
  BuildHistogram_LastIndex(n - 1, Simulated, Observed, Histogram.Marker);
  HistogramToText(Histogram.Edges, Histogram.Counts);
}

void FillStatistic_Integer(Integer n, std::vector<Integer>& Simulated, Integer Observed, TStatisticRecord& Stat) {
  Stat.Observed = Observed;
  // The observed text is stored so that ObservedTextOf shows the integer rather than the fixed
  // format.
  Stat.ObservedText = IntToStr(Observed);
  CalculateMeanVariance_Integer(n, Simulated, Stat.Mean, Stat.Variance);
  CalculateTailCounts_Integer(n, Simulated, Observed, Stat.P1, Stat.P2, Stat.Greater, Stat.Equal, Stat.Less);
  Stat.Ses = StandardizedEffectSize(Observed, Stat.Mean, Stat.Variance);
  QuickSortIntegers(Simulated, 0, n - 1);
  BuildHistogram_Integer(n - 1, Simulated, Observed, Stat.Marker);
  HistogramToText(Stat.Edges, Stat.Counts);
}

String ObservedTextOf(const TStatisticRecord& Stat) {
  // An empty ObservedText means the double is formatted with StatText.
  return Stat.ObservedText.empty() ? StatText(Stat.Observed) : Stat.ObservedText;
}

std::vector<String> HistogramLines(const TStatisticRecord& Stat, size_t Count) {
  return HistogramSummaryLines(Stat.Edges, Stat.Counts, Count);
}

String ObservedMarker(const TStatisticRecord& Stat) { return Stat.Marker + ObservedTextOf(Stat) + ".........>"; }
