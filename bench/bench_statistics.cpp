// Cost of turning a run's simulated values into its statistics and texts.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Random.h"
#include "classlib/SysUtils.h"

namespace {

std::vector<double> Simulated(size_t n) {
  // The seed is reset on every call, so each benchmark, and the sort check below, sees the same
  // sequence of values for a given n.
  RandSeed = 42;
  std::vector<double> v(n);
  for (auto& x : v) x = RandG(10, 2);
  return v;
}

void BM_StatisticsOfARun(benchmark::State& state) {
  const auto base = Simulated(static_cast<size_t>(state.range(0)));
  const Integer n = static_cast<Integer>(base.size());
  for (auto _ : state) {
    // QuickSortReals sorts in place, so each iteration works on a fresh copy; without it, later
    // iterations would sort data that is already sorted.
    std::vector<double> v = base;
    double mean, variance, p1, p2;
    Integer g, e, l;
    String marker, edges, counts;
    CalculateMeanVariance(n, v, mean, variance);
    CalculateTailCounts(n, v, 10.5, p1, p2, g, e, l);
    QuickSortReals(v, 0, n - 1);
    // The histogram takes the last index, n - 1, not the count, and is built from the sorted copy.
    BuildHistogram_LastIndex(n - 1, v, 10.5, marker);
    HistogramToText(edges, counts);
    benchmark::DoNotOptimize(edges);
  }
}
BENCHMARK(BM_StatisticsOfARun)->Arg(1000)->Arg(100000);

// A run's simulated values sorted as the statistics sort them, beside the plain comparison
// sort of the same values.
template <bool Plain>
void SortSimulated(benchmark::State& state) {
  const auto base = Simulated(static_cast<size_t>(state.range(0)));
  std::vector<double> v;
  for (auto _ : state) {
    // Assigning into the same vector reuses its buffer, and v outlives the loop so the last result
    // can be checked.
    v = base;
    if (Plain)
      std::sort(v.begin(), v.end());
    else
      QuickSortReals(v, 0, static_cast<Integer>(v.size()) - 1);
    benchmark::DoNotOptimize(v.data());
  }
  // Only the last iteration's order is compared, and a mismatch marks the run as an error instead
  // of reporting a time.
  std::vector<double> expected = base;
  std::sort(expected.begin(), expected.end());
  if (v != expected) state.SkipWithError("order differs from the comparison sort");
}
void BM_SortSimulated_Plain(benchmark::State& s) { SortSimulated<true>(s); }
void BM_SortSimulated(benchmark::State& s) { SortSimulated<false>(s); }
BENCHMARK(BM_SortSimulated_Plain)->Arg(10000)->Arg(30000);
BENCHMARK(BM_SortSimulated)->Arg(10000)->Arg(30000);

void BM_SortAllEqual(benchmark::State& state) {
  for (auto _ : state) {
    // The vector is built inside the loop, so filling it is timed along with the sort of equal
    // values.
    std::vector<double> v(static_cast<size_t>(state.range(0)), 3.0);
    QuickSortReals(v, 0, static_cast<Integer>(v.size()) - 1);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_SortAllEqual)->Arg(100000);

void BM_FixedFormat(benchmark::State& state) {
  const auto values = Simulated(1000);
  for (auto _ : state)
    for (double x : values) benchmark::DoNotOptimize(FloatToStrF(x, ffFixed, 7, 5));
  // Each iteration formats 1000 values, so the reported rate is per value.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FixedFormat);

}  // namespace
