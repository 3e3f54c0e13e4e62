// The regression core: the least-squares line against lines worked by hand, the chart line's
// three points, the permutation of Y, and the tail probability of the slope under data with
// no relation (uniform, so that P1 <= 0.05 in about 5% of data sets).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/regression/RegressionSims.h"
#include "classlib/Exceptions.h"
#include "classlib/Random.h"

namespace {

TEST(RegressionSims, LinesWorkedByHand) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    double slope, intercept, r;
  };
  const Case cases[] = {
      // Sxx = 10, Syy = 6, Sxy = 6: slope 0.6, intercept 4 - 0.6 * 3, r = 6 / sqrt(60).
      {"x 1..5", {1, 2, 3, 4, 5}, {2, 4, 5, 4, 5}, 0.6, 2.2, 6 / std::sqrt(60.0)},
      {"y = 2x + 1", {1, 2, 3, 4, 5}, {3, 5, 7, 9, 11}, 2, 1, 1},
      {"y = -x", {-2, 0, 2}, {2, 0, -2}, -1, 0, -1},
      {"two points", {0, 1}, {0, 2}, 2, 0, 1},
      {"constant y", {1, 2, 3}, {4, 4, 4}, 0, 4, 0},
      {"constant x", {2, 2, 2}, {1, 5, 3}, 0, 3, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const TRegressionLine line = Do_Regression(k.x, k.y);
    EXPECT_NEAR(line.Slope, k.slope, 1e-12);
    EXPECT_NEAR(line.Intercept, k.intercept, 1e-12);
    EXPECT_NEAR(line.R, k.r, 1e-12);
  }
}

// From x = 0 through the means to the largest x, whatever the data's X range.
TEST(RegressionSims, ChartLineStartsAtZeroAndPassesTheMeans) {
  const std::vector<TChartPoint> p = RegressionLinePoints({1, 2, 3, 4, 5}, {2, 4, 5, 4, 5}, 5, 0.6);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_DOUBLE_EQ(p[0].X, 0);
  EXPECT_DOUBLE_EQ(p[0].Y, 2.2);
  EXPECT_DOUBLE_EQ(p[1].X, 3);
  EXPECT_DOUBLE_EQ(p[1].Y, 4);
  EXPECT_DOUBLE_EQ(p[2].X, 5);
  EXPECT_DOUBLE_EQ(p[2].Y, 5.2);
  const std::vector<TChartPoint> far = RegressionLinePoints({100, 101}, {1, 3}, 101, 2);
  EXPECT_DOUBLE_EQ(far[0].X, 0);
  EXPECT_DOUBLE_EQ(far[0].Y, 2 - 2 * 100.5);
}

// Each call is one more permutation of what the last one left; the values are kept.
TEST(RegressionSims, PermutationKeepsTheValuesAndDrawsOncePerElement) {
  std::vector<double> y{1, 2, 3, 4, 5, 6, 7};
  RandSeed = 99;
  RandomizeLists(y);
  const Cardinal after = RandSeed;
  RandSeed = 99;
  for (int k = 0; k < 7; ++k) Random(7);
  EXPECT_EQ(after, RandSeed);  // seven draws, no more
  std::vector<double> sorted = y;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
  const std::vector<double> first = y;
  RandomizeLists(y);
  EXPECT_NE(y, first);
  // Two rows: each permutation keeps or swaps them.
  std::vector<double> two{1, 2};
  bool kept = false, swapped = false;
  for (int i = 0; i < 50; ++i) {
    RandomizeLists(two);
    (two[0] == 1 ? kept : swapped) = true;
  }
  EXPECT_TRUE(kept && swapped);
}

// Under no relation the observed slope's rank among 5000 permutations is uniform: across 200
// independent data sets, P1 <= 0.05 in 5% of them, within three standard errors.
TEST(RegressionSims, LowerTailOfTheSlopeIsUniformWithoutRelation) {
  constexpr int kSeeds = 200;
  constexpr int kIterations = 5000;
  constexpr int kRows = 12;
  std::vector<double> x(kRows), y(kRows), slopes(kIterations), intercepts(kIterations), rs(kIterations);
  for (int i = 0; i < kRows; ++i) x[static_cast<size_t>(i)] = i + 1;
  int small = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // Y from a generator of its own, independent of X and of the permutations.
    std::mt19937 data(static_cast<unsigned>(seed));
    std::normal_distribution<double> noise(10, 3);
    for (double& v : y) v = noise(data);
    const double observed = Do_Regression(x, y).Slope;
    RandSeed = static_cast<Cardinal>(seed) * 7919u;
    SimulateRegression(x, y, kIterations, 2, slopes, intercepts, rs);
    double p1 = 0, p2 = 0;
    Integer greater = 0, equal = 0, less = 0;
    CalculateTailCounts(kIterations, slopes, observed, p1, p2, greater, equal, less);
    if (p1 <= 0.05) ++small;
  }
  const double fraction = static_cast<double>(small) / kSeeds;
  const double se = std::sqrt(0.05 * 0.95 / kSeeds);
  EXPECT_NEAR(fraction, 0.05, 3 * se) << small << " of " << kSeeds;
}

}  // namespace

// A permuted line from the X sums taken once equals the line computed afresh, for data typed
// with decimals (whose extended sums are not exact, so their order matters) as for whole
// numbers, with ties in X.
TEST(RegressionSims, PermutedLinesFromFixedSumsEqualFreshLines) {
  std::mt19937 gen(4);
  for (bool decimals : {true, false}) {
    std::vector<double> x, y;
    for (int i = 0; i < 300; ++i) {
      x.push_back(i % 37);
      y.push_back(decimals ? std::round(std::uniform_real_distribution<double>(-50, 150)(gen) * 1000) / 1000
                           : static_cast<double>(gen() % 1000));
    }
    RegressionSums sums = CalculateRegressionSums(x, y, static_cast<Integer>(y.size()));
    RandSeed = 31;
    for (int i = 0; i < 300; ++i) {
      RandomizeLists(y);
      const TRegressionLine fresh = Do_Regression(x, y), permuted = Do_PermutedRegression(sums, x, y);
      ASSERT_EQ(fresh.Slope, permuted.Slope) << "permutation " << i << (decimals ? " (decimals)" : "");
      ASSERT_EQ(fresh.Intercept, permuted.Intercept) << "permutation " << i;
      ASSERT_EQ(fresh.R, permuted.R) << "permutation " << i;
    }
  }
}

// A total of Y that no order of adding changes is taken once; any doubt keeps it summed afresh.
TEST(RegressionSims, TotalsExactInAnyOrder) {
  const double big = std::ldexp(1.0, 62);
  const struct {
    const char* name;
    std::vector<double> values;
    bool exact;
  } cases[] = {
      {"whole numbers", {3, -7, 1000000, 12}, true},
      {"halves and quarters", {0.5, 2.25, -1.75}, true},
      {"all zeros", {0, 0, -0.0}, true},
      // 0.1 holds bits down to 2^-55: a few such values still add up exactly, a thousand not.
      {"a few typed decimals", {0.1, 2.3, 4.5}, true},
      {"typed decimals", {0.1, 1000.3, 4.5}, false},
      {"one bit past the significand", {big, big, 1}, false},
      {"just inside it", {big, 1}, true},
      {"tiny beside large", {1e-300, 1}, false},
      {"not a number", {1, std::nan("")}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SumExactInAnyOrder(c.values, c.values.size()), c.exact) << c.name;
  // Only the first Count values count.
  EXPECT_TRUE(SumExactInAnyOrder({1, 2, 0.1}, 2));
}

// The lines of a run computed on worker threads are those of the permutations in turn, for
// decimals and whole numbers, over batches that each take the order the one before left; the
// random source ends where the permutations in turn leave it, and a run that keeps each
// permutation on its own thread sees each one as it is made.
TEST(RegressionSims, LinesOnWorkersAreThoseInTurn) {
  for (bool decimals : {true, false}) {
    std::mt19937 gen(3);
    std::vector<double> x, y;
    for (int i = 0; i < 200; ++i) {
      x.push_back(i % 23);
      y.push_back(decimals ? std::round(std::uniform_real_distribution<double>(-50, 150)(gen) * 1000) / 1000
                           : static_cast<double>(gen() % 1000));
    }
    constexpr Integer kIterations = 150;
    std::vector<double> slopes, intercepts, rs;
    std::vector<std::vector<double>> orders;
    std::vector<double> yTurn = y;
    RandSeed = 8;
    RegressionSums sums = CalculateRegressionSums(x, yTurn, static_cast<Integer>(y.size()));
    for (Integer i = 0; i < kIterations; ++i) {
      RandomizeLists(yTurn);
      orders.push_back(yTurn);
      const TRegressionLine line = Do_PermutedRegression(sums, x, yTurn);
      slopes.push_back(line.Slope);
      intercepts.push_back(line.Intercept);
      rs.push_back(line.R);
    }
    const Cardinal seedAfter = RandSeed;
    for (int workers : {0, 3}) {
      SCOPED_TRACE(workers);
      std::vector<double> s(kIterations), b(kIterations), r(kIterations), yRun = y;
      RandSeed = 8;
      SimulateRegression(x, yRun, kIterations, workers, s, b, r);
      EXPECT_EQ(s, slopes);
      EXPECT_EQ(b, intercepts);
      EXPECT_EQ(r, rs);
      EXPECT_EQ(yRun, yTurn);
      EXPECT_EQ(RandSeed, seedAfter);
    }
    std::vector<double> s(kIterations), b(kIterations), r(kIterations);
    RegressionPermutations inTurn(CalculateRegressionSums(x, y, static_cast<Integer>(y.size())), x, y, 3, true, s,
                                  b, r);
    RandSeed = 8;
    for (Integer i = 1; i <= kIterations; ++i) {
      inTurn.Add(i);
      ASSERT_EQ(inTurn.Permuted(), orders[static_cast<size_t>(i - 1)]) << "iteration " << i;
    }
    inTurn.Finish();
    EXPECT_EQ(s, slopes);
  }
}

// A list so long that the batches hold only a few permutations each (their positions kept
// for the values to be gathered would take too much memory otherwise), of an odd count, gives
// the lines of the permutations in turn too.
TEST(RegressionSims, LongListsGiveTheLinesInTurn) {
  constexpr size_t kRows = 87001;  // three permutations a batch
  constexpr Integer kIterations = 11;
  std::mt19937 gen(5);
  std::vector<double> x(kRows), y(kRows);
  for (size_t i = 0; i < kRows; ++i) {
    x[i] = static_cast<double>(i % 101);
    y[i] = std::round(std::uniform_real_distribution<double>(-50, 150)(gen) * 1000) / 1000;
  }
  std::vector<double> slopes, yTurn = y;
  RandSeed = 6;
  RegressionSums sums = CalculateRegressionSums(x, yTurn, static_cast<Integer>(kRows));
  for (Integer i = 0; i < kIterations; ++i) {
    RandomizeLists(yTurn);
    slopes.push_back(Do_PermutedRegression(sums, x, yTurn).Slope);
  }
  std::vector<double> s(kIterations), b(kIterations), r(kIterations), yRun = y;
  RandSeed = 6;
  SimulateRegression(x, yRun, kIterations, 2, s, b, r);
  EXPECT_EQ(s, slopes);
  EXPECT_EQ(yRun, yTurn);
}

// A line beyond the range of a double stops the run with the error of the first iteration that
// has one, whichever thread computed it, and every worker ends.
TEST(RegressionSims, AnOverflowingLineIsRaised) {
  std::vector<double> x{0, 1e-300, 2e-300, 3e-300}, y{1e300, -1e300, 3e300, 0};
  std::vector<double> s(400), b(400), r(400);
  for (int workers : {0, 3}) {
    RandSeed = 2;
    std::vector<double> yRun = y;
    EXPECT_THROW(SimulateRegression(x, yRun, 400, workers, s, b, r), EOverflow) << workers << " workers";
  }
}
