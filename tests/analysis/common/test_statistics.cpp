// The shared statistics: tolerances of the variance and tail counts, the 12-bin histogram and
// its marker, median, circular mean, least squares and the reporting texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <functional>
#include <numeric>

#include "analysis/common/MedianBySelection.h"
#include "analysis/common/RadixSortReals.h"
#include "analysis/common/RegressionYSums.h"
#include "analysis/common/SeriesCounts.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Exceptions.h"
#include "classlib/SysUtils.h"

namespace {

class Statistics : public ::testing::Test {
 protected:
  void SetUp() override { FormatSettings = TFormatSettings::Invariant(); }
  void TearDown() override { FormatSettings = TFormatSettings::Invariant(); }
};

// A list holding the given number texts.
struct TNumberList : TStringList {
  TNumberList(std::initializer_list<const char*> items) {
    for (auto s : items) Add(s);
  }
};

TEST_F(Statistics, AllSimulatedValuesEqualToTheObserved) {
  const std::vector<double> sim(100, 0.25);
  double mean, variance, p1, p2;
  Integer g, e, l;
  CalculateMeanVariance(100, sim, mean, variance);
  EXPECT_EQ(mean, 0.25);
  EXPECT_EQ(variance, 0.0);
  EXPECT_EQ(StandardizedEffectSize(0.25, mean, variance), 0.0);
  CalculateTailCounts(100, sim, 0.25, p1, p2, g, e, l);
  EXPECT_EQ(p1, 1.0);
  EXPECT_EQ(p2, 1.0);
  EXPECT_EQ(e, 100);
  String marker;
  BuildHistogram(100, sim, 0.25, marker);
  for (double edge : Intervals) EXPECT_EQ(edge, 0.25);
  EXPECT_EQ(Frequencies[11], 100);
  EXPECT_EQ(std::accumulate(Frequencies.begin(), Frequencies.end(), 0), 100);
  EXPECT_EQ(marker, "\r\n");  // position 1
}

TEST_F(Statistics, VarianceTolerancesDifferByRoutine) {
  double mean, variance;
  CalculateMeanVariance(1, {7.5}, mean, variance);
  EXPECT_EQ(mean, 7.5);
  EXPECT_EQ(variance, 0.0);
  CalculateMeanVariance(2, {1.0, 1.0 + 1e-10}, mean, variance);
  EXPECT_EQ(variance, 0.0);  // the quotient is within 1e-17 of 0
  TNumberList list({"1", "1.0000000001"});
  CalculateMeanVariance_List(list, mean, variance);
  EXPECT_GT(variance, 0.0);
  EXPECT_LT(variance, 1e-17);
  CalculateMeanVariance(4, {1, 2, 3, 4, 100}, mean, variance);  // first n only
  EXPECT_EQ(mean, 2.5);
  EXPECT_NEAR(variance, 5.0 / 3.0, 1e-15);
  CalculateMeanVariance(0, {1, 2}, mean, variance);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(variance, 0.0);
  CalculateMeanVariance_Integer(3, {2, 4, 9}, mean, variance);
  EXPECT_EQ(mean, 5.0);
  EXPECT_EQ(variance, 13.0);
  CalculateMeanVariance_Integer(1, {2}, mean, variance);
  EXPECT_EQ(variance, 0.0);
  TStringList empty;
  CalculateMeanVariance_List(empty, mean, variance);
  EXPECT_EQ(mean, 0.0);
}

TEST_F(Statistics, TailCountsUseTheTolerance) {
  double p1 = -1, p2 = -1;
  Integer g, e, l;
  const double x = 1e-3;
  CalculateTailCounts(4, {x - 1e-16, x + 2e-15, x - 2e-15, 5.0}, x, p1, p2, g, e, l);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(p1, 0.5);
  EXPECT_EQ(p2, 0.75);
  CalculateTailCounts(3, {1, 2, 3}, 10, p1, p2, g, e, l);
  EXPECT_EQ(p1, 1.0);
  EXPECT_EQ(p2, 0.0);
  CalculateTailCounts(0, {}, 1, p1, p2, g, e, l);
  EXPECT_EQ(p1, 0.0);
  EXPECT_EQ(p2, 0.0);

  CalculateTailCounts_Integer(3, {1, 2, 2, 9}, 2.0, p1, p2, g, e, l);  // exact, first 3 only
  EXPECT_EQ(g, 1);
  EXPECT_EQ(e, 2);
  EXPECT_EQ(l, 0);
  EXPECT_DOUBLE_EQ(p2, 2.0 / 3.0);
  CalculateTailCounts_Integer(1, {2}, 2.0 + 1e-12, p1, p2, g, e, l);
  EXPECT_EQ(g, 1);

  FormatSettings.DecimalSeparator = ',';
  TNumberList list({"0,5", "1.5", "2,50000"});
  CalculateTailCounts_List(list, 1.5, p1, p2, g, e, l);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(l, 1);
  EXPECT_DOUBLE_EQ(p1, 2.0 / 3.0);
  TStringList empty;
  p1 = p2 = 7;
  CalculateTailCounts_List(empty, 1.5, p1, p2, g, e, l);
  EXPECT_EQ(g + e + l, 0);
  EXPECT_EQ(p1, 7.0);  // unchanged
}

TEST_F(Statistics, HistogramBinsAndMarkerPositions) {
  std::vector<double> v(13);
  std::iota(v.begin(), v.end(), 0.0);  // 0 .. 12: edges 0..12 in steps of 1
  String marker;
  BuildHistogram_LastIndex(12, v, 5.5, marker);
  for (size_t k = 0; k <= 12; ++k) EXPECT_EQ(Intervals[k], static_cast<double>(k));
  const frequencyArray expected{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};  // the maximum falls in bin 11
  EXPECT_EQ(Frequencies, expected);
  EXPECT_EQ(marker, "\r\n\r\n\r\n\r\n\r\n\r\n");  // position 6
  struct {
    double x;
    Integer p;
  } positions[] = {{-0.1, 0}, {0, 1}, {1, 1}, {1.5, 2}, {2, 2}, {11.5, 12}, {12, 12}, {12.5, 13}};
  for (const auto& c : positions) EXPECT_EQ(HistogramPosition(c.x), c.p) << c.x;

  String edges, counts, lower, upper, counts2;
  HistogramToText(edges, counts);
  EXPECT_EQ(edges.substr(0, 21), "\r\n0.00000 1.00000\r\n1.");
  EXPECT_EQ(counts, "\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n2\r\n");
  // Summary lines: the texts side by side, two blanks between, empty beyond their ends.
  const std::vector<String> lines = HistogramSummaryLines(edges, counts, 14);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "  ");
  EXPECT_EQ(lines[1], "0.00000 1.00000  1");
  EXPECT_EQ(lines[12], "11.00000 12.00000  2");
  EXPECT_EQ(lines[13], "  ");
  EXPECT_EQ(HistogramSummaryLines(edges, counts, 13), std::vector<String>(lines.begin(), lines.begin() + 13));
  HistogramToColumns(lower, upper, counts2);
  EXPECT_EQ(counts2, counts);
  EXPECT_EQ(lower.substr(0, 11), "\r\n0.00000\r\n");
  EXPECT_EQ(upper.substr(upper.size() - 10), "12.00000\r\n");
  String edgesBoth, countsBoth, lowerBoth, upperBoth;
  HistogramToTextAndColumns(edgesBoth, countsBoth, lowerBoth, upperBoth);
  EXPECT_EQ(std::vector<String>({edgesBoth, countsBoth, lowerBoth, upperBoth}),
            std::vector<String>({edges, counts, lower, upper}));
  EXPECT_EQ(ObservedMarkerText("\r\n", "5.50000"), "\r\n5.50000.................>");

  // Input that is not ascending: a value below e(0) goes to bin 0 here and to bin 11 in the
  // iterations form.
  BuildHistogram_LastIndex(2, {1, 0, 2}, 0, marker);
  EXPECT_EQ(Frequencies[0], 2);
  EXPECT_EQ(marker, "");
  BuildHistogram(3, {1, 0, 2}, 0, marker);
  EXPECT_EQ(Frequencies[0], 1);
  EXPECT_EQ(Frequencies[11], 2);

  BuildHistogram_Integer(3, {2, 4, 6, 14}, 20, marker);
  EXPECT_EQ(Intervals[0], 2.0);
  EXPECT_EQ(Intervals[12], 14.0);
  EXPECT_EQ(marker.size(), 26u);  // position 13
}

// Long series are counted several values a step: every bin, tail count, end and mean/variance
// must still be what the value-by-value definitions give, for series with repeated edges,
// infinities, NaN and lengths that leave a remainder, ends first or not (the iterations form
// and the last-index form), and mean/variance of any number of series taken together.
TEST_F(Statistics, LongSeriesCountAsTheirDefinitions) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  uint64_t seed = 7;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  struct Series {
    const char* name;
    std::function<double(size_t)> value;
  };
  const Series cases[] = {
      {"spread", [&](size_t) { return std::floor(next() * 24) / 2; }},  // values on the edges
      {"with infinities", [&](size_t i) { return i % 97 == 5 ? -inf : i % 89 == 3 ? inf : next(); }},
      {"with NaN", [&](size_t i) { return i % 31 == 7 ? nan : next() - 0.5; }},
      {"all equal", [&](size_t) { return 2.5; }},
  };
  for (const Series& c : cases)
    for (size_t n : {size_t{7}, size_t{13}, size_t{1001}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " values");
      std::vector<double> v(n);
      for (size_t i = 0; i < n; ++i) v[i] = c.value(i);
      const double observed = v[n / 2];
      for (bool iterationsForm : {true, false}) {
        String marker;
        if (iterationsForm)
          BuildHistogram(static_cast<Integer>(n), v, observed, marker);
        else
          BuildHistogram_LastIndex(static_cast<Integer>(n) - 1, v, observed, marker);
        frequencyArray expected{};
        for (double x : v) {
          size_t bin = 11;
          if (x < Intervals[1] && (!iterationsForm || x >= Intervals[0]))
            bin = 0;
          else
            for (size_t k = 1; k <= 10; ++k)
              if (x >= Intervals[k] && x < Intervals[k + 1]) {
                bin = k;
                break;
              }
          ++expected[bin];
        }
        EXPECT_EQ(Frequencies, expected) << (iterationsForm ? "iterations form" : "last-index form");
      }
      double p1 = 0, p2 = 0;
      Integer g = 0, e = 0, l = 0;
      CalculateTailCounts(static_cast<Integer>(n), v, observed, p1, p2, g, e, l);
      Integer greater = 0, equal = 0, less = 0;
      for (double x : v) {
        if (std::fabs(observed - x) <= 1e-15) ++equal;
        else if (observed > x) ++greater;
        else if (observed < x) ++less;
      }
      EXPECT_EQ(std::vector<Integer>({g, e, l}), std::vector<Integer>({greater, equal, less}));
      // The ends: the first smallest and the first largest, or none with a NaN among them.
      size_t lowest = 0, highest = 0;
      const bool found = FindEnds(v.data(), n, lowest, highest);
      EXPECT_EQ(found, std::none_of(v.begin(), v.end(), [](double x) { return std::isnan(x); }));
      if (found) {
        EXPECT_EQ(lowest, static_cast<size_t>(std::min_element(v.begin(), v.end()) - v.begin()));
        EXPECT_EQ(highest, static_cast<size_t>(std::max_element(v.begin(), v.end()) - v.begin()));
      }
    }
  // Mean and variance of 1 .. 9 series at once, bit for bit those of each alone.
  std::vector<std::vector<double>> series(9, std::vector<double>(1003));
  for (auto& one : series)
    for (double& x : one) x = next() * 1e6;
  for (size_t count = 1; count <= series.size(); ++count) {
    std::vector<const double*> from;
    for (size_t j = 0; j < count; ++j) from.push_back(series[j].data());
    std::vector<double> means(count), variances(count);
    CalculateMeanVariances(1001, from, means.data(), variances.data());
    for (size_t j = 0; j < count; ++j) {
      double mean = 0, variance = 0;
      CalculateMeanVariance(1001, series[j], mean, variance);
      EXPECT_EQ(means[j], mean) << count << " series, series " << j;
      EXPECT_EQ(variances[j], variance) << count << " series, series " << j;
    }
  }
}

TEST_F(Statistics, MedianExtremesAndSorts) {
  std::vector<double> four{4, 1, 3, 2};
  double median = -1;
  CalculateMedian(four, median);
  EXPECT_EQ(median, 2.5);
  std::vector<double> three{3, 1, 2};
  CalculateMedian(three, median);
  EXPECT_EQ(median, 2.0);
  EXPECT_EQ(three, (std::vector<double>{1, 2, 3}));  // the caller's array is left sorted
  std::vector<double> none;
  CalculateMedian(none, median);
  EXPECT_EQ(median, 2.0);
  TNumberList list({"5", "1.5", "3"});
  CalculateMedian_List(list, median);
  EXPECT_EQ(median, 3.0);

  EXPECT_EQ(FindMinimum(3, {4, -2, 7, -9}), -2);
  EXPECT_EQ(FindMaximum(3, {4, -2, 7, 90}), 7);
  EXPECT_EQ(FindMaximum(0, {4, 90}), 4);

  std::vector<double> equal(1000000, 3.0);
  equal[500000] = 1.0;
  QuickSortReals(equal, 0, static_cast<Integer>(equal.size()) - 1);
  EXPECT_EQ(equal[0], 1.0);
  EXPECT_EQ(equal[1], 3.0);
  std::vector<Integer> ints{5, 3, 9, 1, 7};
  QuickSortIntegers(ints, 1, 3);  // only the given range
  EXPECT_EQ(ints, (std::vector<Integer>{5, 1, 3, 9, 7}));
}

// Long lists are sorted by their bits: the order is the comparison sort's, bit for bit, for
// every kind of value; lists holding values a comparison sort may leave in an order of its own
// (NaN, -0) are left to it.
TEST_F(Statistics, LongListsSortAsTheComparisonSortDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double big = std::numeric_limits<double>::max();
  uint64_t s = 99;
  auto next = [&] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 11;
  };
  const std::vector<std::function<double()>> kinds = {
      [&] { return static_cast<double>(next() % 2000) / 7.0 - 140; },        // decimals, both signs
      [&] { return static_cast<double>(next() % 5); },                      // few values, +0 among them
      [&] { return std::ldexp(static_cast<double>(next()), -600) * ((next() & 1) ? 1 : -1); },  // tiny
      [&] {
        const double pick[] = {inf, -inf, tiny, -tiny, big, -big, 1e-310, 1.0};
        return pick[next() % 8];
      },
  };
  for (size_t k = 0; k < kinds.size(); ++k) {
    for (size_t n : {size_t{1023}, size_t{1024}, size_t{20000}}) {
      SCOPED_TRACE(testing::Message() << "kind " << k << ", " << n << " values");
      std::vector<double> values(n);
      for (double& v : values) v = kinds[k]();
      std::vector<double> expected = values;
      std::sort(expected.begin(), expected.end());
      std::vector<double> byBits = values;
      EXPECT_EQ(RadixSortReals(byBits.data(), byBits.data() + n), n >= 1024);
      if (n >= 1024) {
        EXPECT_EQ(0, std::memcmp(byBits.data(), expected.data(), n * sizeof(double)));
      }
      QuickSortReals(values, 0, static_cast<Integer>(n) - 1);
      ASSERT_EQ(0, std::memcmp(values.data(), expected.data(), n * sizeof(double)));
    }
  }
  // Declined, untouched: too short, a NaN, a -0.
  std::vector<double> shortList(1023, 1.0), withNaN(5000, 2.0), withNegativeZero(5000, 2.0);
  withNaN[7] = std::nan("");
  withNegativeZero[9] = -0.0;
  for (std::vector<double>* v : {&shortList, &withNaN, &withNegativeZero}) {
    const std::vector<double> before = *v;
    EXPECT_FALSE(RadixSortReals(v->data(), v->data() + v->size()));
    EXPECT_EQ(0, std::memcmp(v->data(), before.data(), v->size() * sizeof(double)));
  }
  // The list with a NaN still sorts, NaN last.
  QuickSortReals(withNaN, 0, 4999);
  EXPECT_TRUE(std::isnan(withNaN.back()));
  EXPECT_EQ(withNaN.front(), 2.0);
}

// The median and extremes found by selection are those of the sorted list bit for bit, for
// either parity, lists searched whole or by buckets, ties, one repeated value and values over
// the whole range of a double; a list holding a zero or a NaN is declined.
TEST_F(Statistics, MedianBySelectionIsTheSortedListsMedian) {
  const double inf = std::numeric_limits<double>::infinity();
  uint64_t s = 5;
  auto next = [&] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 11;
  };
  const std::vector<std::function<double()>> kinds = {
      [&] { return (static_cast<double>(next() % 2000) + 0.5) / 7.0 - 140; },  // decimals, both signs
      [&] { return static_cast<double>(1 + next() % 5); },                     // many ties
      [&] { return 3.25; },                                                    // one value
      [&] {  // crowded in the middle, a few far out
        const double u = static_cast<double>(next() % 1000 + next() % 1000 + next() % 1000) + 1;
        return next() % 50 == 0 ? u * 1e12 : u;
      },
      [&] {
        const double pick[] = {inf, -inf, 4.9e-324, -4.9e-324, 1.7e308, -1.7e308, 1e-310, 1.0};
        return pick[next() % 8];
      },
  };
  TMedianScratch scratch;
  for (size_t k = 0; k < kinds.size(); ++k)
    for (size_t n : {size_t{1}, size_t{2}, size_t{63}, size_t{64}, size_t{65}, size_t{1000}, size_t{1001}, size_t{4000}}) {
      SCOPED_TRACE(testing::Message() << "kind " << k << ", " << n << " values");
      std::vector<double> values(n);
      for (double& v : values) v = kinds[k]();
      std::vector<double> sorted = values;
      std::sort(sorted.begin(), sorted.end());
      const size_t m = n / 2;
      const double expected = n % 2 == 1 ? sorted[m] : (sorted[m - 1] + sorted[m]) * 0.5;
      double median = 0, low = 0, high = 0;
      ASSERT_TRUE(MedianBySelection(values.data(), n, scratch, median, low, high));
      EXPECT_EQ(0, std::memcmp(&median, &expected, sizeof median)) << median << " vs " << expected;
      EXPECT_EQ(0, std::memcmp(&low, &sorted.front(), sizeof low));
      EXPECT_EQ(0, std::memcmp(&high, &sorted.back(), sizeof high));
    }
  for (double odd : {0.0, -0.0, std::nan("")}) {
    std::vector<double> values(500, 2.0);
    values[77] = odd;
    double median = 7, low = 7, high = 7;
    EXPECT_FALSE(MedianBySelection(values.data(), values.size(), scratch, median, low, high)) << odd;
    EXPECT_EQ(median, 7);
  }
}

TEST_F(Statistics, CircularMeanIsTheDirectionOfTheResultant) {
  double direction, dispersion;
  CalculateCircularStatistics(2, {350, 10}, direction, dispersion);
  EXPECT_NEAR(std::remainder(direction, 360.0), 0.0, 1e-9);
  EXPECT_GE(direction, 0.0);
  EXPECT_LT(direction, 360.0);
  EXPECT_NEAR(dispersion, 1 - std::cos(10 * M_PI / 180), 1e-12);  // about 0.015
  CalculateCircularStatistics(2, {300, 320}, direction, dispersion);
  EXPECT_NEAR(direction, 310.0, 1e-9);
  CalculateCircularStatistics(2, {180, 270}, direction, dispersion);
  EXPECT_NEAR(direction, 225.0, 1e-9);
  CalculateCircularStatistics(3, {10, 20, 30, 300}, direction, dispersion);
  EXPECT_NEAR(direction, 20.0, 1e-9);
  CalculateCircularStatistics(0, {}, direction, dispersion);
  EXPECT_EQ(direction, 0.0);
  EXPECT_EQ(dispersion, 0.0);
}

TEST_F(Statistics, LeastSquares) {
  double slope, intercept, r;
  CalculateRegression({0, 1}, {0, 2}, 2, slope, intercept, r);
  EXPECT_DOUBLE_EQ(slope, 2.0);
  EXPECT_DOUBLE_EQ(intercept, 0.0);
  EXPECT_DOUBLE_EQ(r, 1.0);
  CalculateRegression({1, 2, 3, 4}, {10, 8, 6, 4}, 4, slope, intercept, r);
  EXPECT_DOUBLE_EQ(slope, -2.0);
  EXPECT_DOUBLE_EQ(intercept, 12.0);
  EXPECT_DOUBLE_EQ(r, -1.0);
  CalculateRegression({1, 2, 3}, {1, 3, 2}, 3, slope, intercept, r);
  EXPECT_DOUBLE_EQ(slope, 0.5);
  EXPECT_DOUBLE_EQ(r, 0.5);
  CalculateRegression({2, 2, 2}, {1, 5, 3}, 3, slope, intercept, r);  // X does not vary
  EXPECT_EQ(slope, 0.0);
  EXPECT_EQ(intercept, 3.0);
  EXPECT_EQ(r, 0.0);
  CalculateSlope({0, 1, 2}, {1, 4, 7}, 3, slope);
  EXPECT_DOUBLE_EQ(slope, 3.0);
}

// Two permuted Ys gathered and summed together give, bit for bit, the sums each gives alone:
// over 0 to 2 points, odd and even lengths, typed decimals (whose extended sums depend on
// their order), whole numbers (whose total is kept) and ties.
TEST_F(Statistics, PairedRegressionSumsAreTheSingleSums) {
  uint64_t state = 17;
  auto decimal = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(static_cast<int64_t>(state >> 40) % 200000 - 50000) / 1000;
  };
  for (size_t m : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33, 301}) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::to_string(m) + " points, kind " + std::to_string(kind));
      std::vector<double> x(m), y(m);
      for (size_t i = 0; i < m; ++i) {
        x[i] = kind == 2 ? 4.0 : decimal();
        y[i] = kind == 0 ? decimal() : kind == 1 ? std::round(decimal()) : static_cast<double>(i % 3) / 10;
      }
      const RegressionSums first = CalculateRegressionSums(x, y, static_cast<Integer>(m));
      // Two other orders of the same values, and where they stood.
      std::vector<int32_t> pa(m), pb(m);
      std::iota(pa.begin(), pa.end(), 0);
      pb = pa;
      std::reverse(pa.begin(), pa.end());
      std::rotate(pb.begin(), pb.begin() + static_cast<std::ptrdiff_t>(m / 3), pb.end());
      std::vector<double> ya(m), yb(m), gatheredA(m, -1), gatheredB(m, -1);
      for (size_t i = 0; i < m; ++i) {
        ya[i] = y[static_cast<size_t>(pa[i])];
        yb[i] = y[static_cast<size_t>(pb[i])];
      }
      RegressionSums a = first, b = first, aloneA = first, aloneB = first;
      long double sxyA = 0, sxyB = 0;
      CalculateRegressionYSumsPair(a, b, x.data(), y.data(), pa.data(), pb.data(), gatheredA.data(),
                                   gatheredB.data(), sxyA, sxyB);
      EXPECT_EQ(gatheredA, ya);
      EXPECT_EQ(gatheredB, yb);
      EXPECT_EQ(sxyA, CalculateRegressionYSums(aloneA, x, ya));
      EXPECT_EQ(sxyB, CalculateRegressionYSums(aloneB, x, yb));
      for (auto [paired, alone] : {std::pair{&a, &aloneA}, std::pair{&b, &aloneB}}) {
        EXPECT_EQ(paired->SumY, alone->SumY);
        EXPECT_EQ(paired->MeanY, alone->MeanY);
        EXPECT_EQ(paired->Syy, alone->Syy);
      }
    }
  }
}

TEST_F(Statistics, CountsBeyondTheArrayRaiseInsteadOfBeingCut) {
  const std::vector<double> three{1, 2, 3};
  std::vector<double> sortable{3, 2, 1};
  std::vector<Integer> ints{3, 2, 1};
  double a, b, c;
  Integer g, e, l;
  String marker;
  const std::function<void()> cases[] = {
      [&] { CalculateMeanVariance(4, three, a, b); },
      [&] { CalculateMeanVariance_Integer(4, ints, a, b); },
      [&] { FindMinimum(4, three); },
      [&] { FindMaximum(1, {}); },
      [&] { QuickSortReals(sortable, 0, 3); },
      [&] { QuickSortIntegers(ints, -1, 2); },
      // P1 and P2 would be divided by 4 with only 3 values counted.
      [&] { CalculateTailCounts(4, three, 2, a, b, g, e, l); },
      [&] { CalculateTailCounts_Integer(4, ints, 2, a, b, g, e, l); },
      [&] { BuildHistogram(4, three, 2, marker); },
      [&] { BuildHistogram_LastIndex(3, three, 2, marker); },
      [&] { BuildHistogram_Integer(3, ints, 2, marker); },
      [&] { CalculateCircularStatistics(4, three, a, b); },
      [&] { CalculateRegression(three, {1, 2}, 3, a, b, c); },
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_THROW(cases[i](), ERangeError) << "case " << i;
  // Nothing to do is no error: a run of 0 iterations has empty arrays.
  EXPECT_EQ(FindMinimum(0, {}), 0.0);
  QuickSortReals(sortable, 0, -1);
  CalculateTailCounts(0, {}, 1, a, b, g, e, l);
  EXPECT_EQ(sortable, (std::vector<double>{3, 2, 1}));
}

TEST_F(Statistics, ReportingTexts) {
  EXPECT_DOUBLE_EQ(StandardizedEffectSize(7, 5, 4), 1.0);
  EXPECT_EQ(StandardizedEffectSize(7, 5, 0), 0.0);
  EXPECT_EQ(StandardizedEffectSize(7, 5, -1e-20), 0.0);
  EXPECT_EQ(StandardizedEffectSizeLine(-1.2345678), "Standardized Effect Size = -1.23457");
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(LowerTailLine(0.5), "p(observed <= expected) = 0,50000");
  EXPECT_EQ(UpperTailLine(1), "p(observed >= expected) = 1,00000");
}

}  // namespace
