// The size-overlap null model and metrics alone: the scales, segments and metrics by hand,
// the generators' draw order walked with a generator written out here, the laws of the draws
// over many values, the histogram draw without replacement, and the bounded redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/size_overlap/NumberLineSort.h"
#include "analysis/size_overlap/SizeOverlapColumn.h"
#include "analysis/size_overlap/SizeOverlapSims.h"
#include "classlib/Exceptions.h"
#include "classlib/Random.h"

namespace {

using Line = std::vector<double>;

// The program's generator written out: seed := seed * 134775813 + 1, a real is seed / 2^32.
struct HandGenerator {
  uint32_t seed;
  double Real() {
    seed = seed * 134775813u + 1u;
    return seed / 4294967296.0;
  }
  // Polar method; counts the pairs it throws away.
  double Normal(double mean, double sd, int& rejected) {
    for (;;) {
      const double u1 = 2 * Real() - 1, u2 = 2 * Real() - 1, s = u1 * u1 + u2 * u2;
      if (s < 1 && s > 0) return mean + sd * u1 * std::sqrt(-2 * std::log(s) / s);
      ++rejected;
    }
  }
};

struct Sims {
  SizeOverlapSims sims;
  std::vector<std::string> messages;
  int polls = 0;
  bool abortAtPoll = false;
  explicit Sims(const SizeOverlapOptions& o) {
    sims.Begin(
        o,
        [this] {
          ++polls;
          return abortAtPoll;
        },
        [this](const std::string& m) { messages.push_back(m); });
  }
  bool Draw(const Line& source, Line& target) { return sims.RandomizeNumberLine(source, target); }
};

SizeOverlapOptions Options(SizeDistribution d, bool user = false, bool integer = false) {
  SizeOverlapOptions o;
  o.Distribution = d;
  o.UserDefined = user;
  o.IntegerSizes = integer;
  return o;
}

// A size beyond the range of a double is the overflow error: read as 0 it would drop a
// positive size from the count and the sizes.
TEST(SizeColumnReading, AnOverflowingSizeRaisesTheOverflowError) {
  std::unique_ptr<TStringGrid> grid(New<TStringGrid>(nullptr));
  grid->SetColCount(2);
  grid->SetRowCount(5);
  const char* sizes[] = {"3", "1e400", "2", "1e-400"};
  for (int r = 1; r <= 4; ++r) grid->SetCells(1, r, sizes[r - 1]);
  EXPECT_THROW(CountNonZeroRows(grid.get(), 1), EOverflow);
  std::vector<double> read;
  EXPECT_THROW(ColumnToSizes(grid.get(), 1, read), EOverflow);
  grid->SetCells(1, 2, "-1e400");
  EXPECT_THROW(CountNonZeroRows(grid.get(), 1), EOverflow);
  // Text that is no number and a size too small to tell from 0 are no size.
  grid->SetCells(1, 2, "NaN");
  EXPECT_EQ(CountNonZeroRows(grid.get(), 1), 2);
}

TEST(SizeOverlapScales, LogScaleAndBackAreExact) {
  const Line sizes{1, 10, 100, 0.5, 0.25, 0.001, 3.7, 0.3, 5};
  Line log, back;
  DistributionTransform(SizeDistribution::LogUniform, sizes, log);
  EXPECT_EQ(log[0], 0.0);
  EXPECT_EQ(log[1], 1.0);
  EXPECT_EQ(log[2], 2.0);
  EXPECT_EQ(log[3], std::log10(0.5));
  // Sizes taken to the log scale come back as they were, those below 1 too (10^log10(0.3) is
  // 0.29999999999999993, 10^log10(5) is 5.0000000000000009).
  LogScaleSizes taken;
  Line sorted = sizes;
  std::sort(sorted.begin(), sorted.end());
  taken.Take(sorted);
  DistributionTransform(SizeDistribution::LogNormal, sorted, log);
  DistributionBackTransform(SizeDistribution::LogNormal, log, back, &taken);
  EXPECT_EQ(back, sorted);
  // Neighbouring sizes whose logs are equal each come back; a line holding some sizes' logs
  // among other values gets those sizes back and 10^x for the rest.
  const Line close{9.900000000000004, 9.900000000000006};
  ASSERT_EQ(std::log10(close[0]), std::log10(close[1]));
  taken.Take(close);
  DistributionTransform(SizeDistribution::LogNormal, close, log);
  DistributionBackTransform(SizeDistribution::LogNormal, log, back, &taken);
  EXPECT_EQ(back, close);
  taken.Take(Line{0.3, 2, 700});
  DistributionBackTransform(SizeDistribution::LogUniform, Line{std::log10(0.3), 0.1, 0.1, std::log10(700.0)}, back,
                            &taken);
  EXPECT_EQ(back, (Line{0.3, std::pow(10.0, 0.1), std::pow(10.0, 0.1), 700}));
  // A drawn line has no sizes beside it: 10^x.
  DistributionBackTransform(SizeDistribution::LogUniform, Line{0, 1, -1, 0.5}, back);
  EXPECT_EQ(back, (Line{1, 10, std::pow(10.0, -1.0), std::pow(10.0, 0.5)}));
  // The other laws and "None" leave sizes as they are; a value that is no size maps to 0.
  for (SizeDistribution d : {SizeDistribution::Uniform, SizeDistribution::Normal, SizeDistribution::Histogram}) {
    DistributionTransform(d, sizes, log);
    EXPECT_EQ(log, sizes);
    DistributionBackTransform(d, sizes, back);
    EXPECT_EQ(back, sizes);
  }
  TransformNumberLine(false, sizes, log);
  EXPECT_EQ(log, sizes);
  TransformNumberLine(true, Line{100, 0, -5}, log);
  EXPECT_EQ(log, (Line{2, 0, 0}));
}

TEST(SizeOverlapMetric, SegmentsAndTheirMetrics) {
  Line segments;
  CalculateSegments(Line{2, 3, 7}, segments);
  EXPECT_EQ(segments, (Line{1, 4}));
  EXPECT_EQ(SegmentMetric(SizeMetric::MinimumSegment, segments), 1.0);
  EXPECT_EQ(SegmentMetric(SizeMetric::SegmentVariance, segments), 4.5);
  // Two equal sizes touch; a single segment has no variance.
  CalculateSegments(Line{4, 4, 9}, segments);
  EXPECT_EQ(SegmentMetric(SizeMetric::MinimumSegment, segments), 0.0);
  CalculateSegments(Line{4, 9}, segments);
  EXPECT_EQ(segments, (Line{5}));
  EXPECT_EQ(SegmentMetric(SizeMetric::SegmentVariance, segments), 0.0);
  EXPECT_EQ(SegmentMetric(SizeMetric::MinimumSegment, segments), 5.0);
}

// Uniform with data-defined limits on 2, 3, 7: the observed extremes first, then one draw.
TEST(SizeOverlapDraws, DataDefinedUniformWalkedByHand) {
  Sims s(Options(SizeDistribution::Uniform));
  HandGenerator hand{4242};
  RandSeed = 4242;
  Line target;
  ASSERT_TRUE(s.Draw(Line{2, 3, 7}, target));
  const double u = hand.Real();
  EXPECT_EQ(target, (Line{2, 7, 2 + u * 5}));
  EXPECT_EQ(RandSeed, hand.seed);
  EXPECT_EQ(s.sims.Parameters().DistributionMinimum, 2.0);
  EXPECT_EQ(s.sims.Parameters().DistributionMaximum, 7.0);
  // Whole sizes: m + Trunc((M - m + 1) u).
  Sims w(Options(SizeDistribution::Uniform, false, true));
  ASSERT_TRUE(w.Draw(Line{2, 3, 7}, target));
  EXPECT_EQ(target, (Line{2, 7, 2 + std::trunc(6 * hand.Real())}));
  // With a data minimum below 1 too: 0.4, 2.4, 5.4 give 0.4 + 0 .. 5, the minimum itself
  // included, each value one draw.
  {
    std::map<double, int> seen;
    Line line(2000);
    Line source(2000, 2.4);
    source[0] = 0.4;
    source[1] = 5.4;
    RandSeed = 11;
    hand.seed = 11;
    ASSERT_TRUE(w.Draw(source, line));
    for (size_t k = 2; k < line.size(); ++k) {
      ASSERT_EQ(line[k], 0.4 + std::trunc((5.4 - 0.4 + 1) * hand.Real())) << k;
      ++seen[line[k]];
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_GT(seen[0.4], 0);
    EXPECT_EQ(w.sims.Parameters().DistributionMinimum, 0.4);
  }
  // Two sizes: both ends, nothing drawn.
  const uint32_t before = RandSeed;
  ASSERT_TRUE(s.Draw(Line{4, 9}, target));
  EXPECT_EQ(target, (Line{4, 9}));
  EXPECT_EQ(RandSeed, before);
  // Longer lines, with the data's ends or the user's, draw one value after another.
  SizeOverlapOptions user = Options(SizeDistribution::Uniform, true);
  user.Minimum = -1;
  user.Maximum = 3;
  for (bool typed : {false, true})
    for (size_t n : {6u, 11u}) {
      SCOPED_TRACE(std::to_string(n) + (typed ? " sizes between typed ends" : " sizes"));
      Sims line(typed ? user : Options(SizeDistribution::Uniform));
      Line source;
      for (size_t k = 0; k < n; ++k) source.push_back(1.5 * static_cast<double>(k) + 2);
      const double low = typed ? -1 : 2, high = typed ? 3 : source.back();
      Line expected;
      if (!typed) expected = {low, high};
      hand.seed = 77;
      while (expected.size() < n) expected.push_back(low + hand.Real() * (high - low));
      RandSeed = 77;
      ASSERT_TRUE(line.Draw(source, target));
      EXPECT_EQ(target, expected);
      EXPECT_EQ(RandSeed, hand.seed);
    }
}

// The first three deviates of seed 6 include a pair thrown away (outside the unit circle).
TEST(SizeOverlapDraws, NormalDeviatesWalkedByHand) {
  SizeOverlapOptions o = Options(SizeDistribution::LogNormal, true);
  o.Mean = 0;
  o.SD = 1;
  Sims s(o);
  HandGenerator hand{6};
  int rejected = 0;
  Line expected;
  for (int k = 0; k < 3; ++k) expected.push_back(hand.Normal(0, 1, rejected));
  ASSERT_GE(rejected, 1);
  RandSeed = 6;
  Line target;
  ASSERT_TRUE(s.Draw(Line{1, 2, 3}, target));
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(target[k], expected[k]) << k;
  EXPECT_EQ(RandSeed, hand.seed);

  // Data-defined normal: mean and sample SD of the sizes; values not above 0 are drawn again.
  Sims d(Options(SizeDistribution::Normal));
  RandSeed = 6;
  hand.seed = 6;
  ASSERT_TRUE(d.Draw(Line{1, 2, 3}, target));
  for (double& v : expected) {
    do v = hand.Normal(2, 1, rejected);
    while (!(v > 0));
  }
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(target[k], expected[k]) << k;
  EXPECT_EQ(d.sims.Parameters().DistributionMean, 2.0);
  EXPECT_EQ(d.sims.Parameters().DistributionSD, 1.0);
}

// Whole normal sizes are Round(N(mean, SD)) drawn again until above 0: centred on the mean
// itself, never below 1.
TEST(SizeOverlapDraws, IntegerNormalSizesCentreOnTheMean) {
  SizeOverlapOptions o = Options(SizeDistribution::Normal, true, true);
  o.Mean = 5;
  o.SD = 1;
  Sims s(o);
  RandSeed = 99;
  Line target(20000), source(20000, 1.0);
  ASSERT_TRUE(s.Draw(source, target));
  double sum = 0;
  for (double v : target) {
    ASSERT_GE(v, 1.0);
    ASSERT_EQ(v, std::round(v));
    sum += v;
  }
  EXPECT_NEAR(sum / 20000, 5.0, 4 * std::sqrt(1.0 / 20000 + 1.0 / 12 / 20000));
}

double MeanOf(const Line& v) {
  double s = 0;
  for (double x : v) s += x;
  return s / v.size();
}
double VarianceOf(const Line& v) {
  const double m = MeanOf(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return s / (v.size() - 1);
}

// 20,000 draws against the laws, within four standard errors.
TEST(SizeOverlapDraws, UniformAndNormalLawsOverManyDraws) {
  constexpr double N = 20000;
  Line source(20000, 1.0), target;
  SizeOverlapOptions u = Options(SizeDistribution::Uniform, true);
  u.Minimum = 2;
  u.Maximum = 10;
  Sims su(u);
  RandSeed = 123;
  ASSERT_TRUE(su.Draw(source, target));
  // Width w: variance w^2 / 12, fourth central moment w^4 / 80.
  const double w = 8, var = w * w / 12, mu4 = w * w * w * w / 80;
  EXPECT_NEAR(MeanOf(target), 6.0, 4 * std::sqrt(var / N));
  EXPECT_NEAR(VarianceOf(target), var, 4 * std::sqrt((mu4 - var * var) / N));
  for (double v : target) ASSERT_TRUE(v >= 2 && v < 10);

  SizeOverlapOptions n = Options(SizeDistribution::LogNormal, true);
  n.Mean = 0;
  n.SD = 1;
  Sims sn(n);
  ASSERT_TRUE(sn.Draw(source, target));
  EXPECT_NEAR(MeanOf(target), 0.0, 4 * std::sqrt(1 / N));
  EXPECT_NEAR(VarianceOf(target), 1.0, 4 * std::sqrt(2 / N));
}

SizeOverlapOptions Histogram(const Line& sizes, const Line& weights) {
  SizeOverlapOptions o = Options(SizeDistribution::Histogram);
  o.HistogramSizes = sizes;
  o.HistogramWeights = weights;
  return o;
}

// Rows are drawn in proportion to their colonization weights; rows without a size or a weight
// never are.
TEST(SizeOverlapHistogram, RowsInProportionToTheirWeights) {
  Sims s(Histogram({10, 20, 30, 40, 50, 0}, {1, 2, 3, 4, 0, 5}));
  RandSeed = 77;
  std::map<double, int> counts;
  Line target;
  constexpr int N = 20000;
  for (int i = 0; i < N; ++i) {
    ASSERT_TRUE(s.Draw(Line{1}, target));
    ++counts[target[0]];
  }
  EXPECT_EQ(counts.size(), 4u);
  for (int k = 1; k <= 4; ++k) {
    const double p = k / 10.0;
    EXPECT_NEAR(counts[10.0 * k] / double(N), p, 4 * std::sqrt(p * (1 - p) / N)) << k;
  }
  EXPECT_EQ(CountDrawableRows({10, 20, 30, 40, 50, 0}, {1, 2, 3, 4, 0, 5}), 4);
}

// A line takes distinct rows: as many rows as sizes give every row once.
TEST(SizeOverlapHistogram, DrawnWithoutReplacement) {
  Sims s(Histogram({1, 2, 3, 4}, {1, 1, 1, 1}));
  RandSeed = 5;
  Line target;
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(s.Draw(Line{0, 0, 0, 0}, target));
    std::sort(target.begin(), target.end());
    EXPECT_EQ(target, (Line{1, 2, 3, 4}));
  }
  EXPECT_GT(s.polls, 200);  // messages run before every draw
}

TEST(SizeOverlapHistogram, TooFewRowsOrNoWeight) {
  Line target;
  // Five drawable rows for six sizes.
  Sims few(Histogram({1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 0}));
  EXPECT_FALSE(few.Draw(Line(6, 1.0), target));
  EXPECT_EQ(few.messages, std::vector<std::string>{kRestraintsMessage});
  // No weight at all: the run stops without a message.
  Sims none(Histogram({1, 2, 3}, {0, 0, 0}));
  EXPECT_FALSE(none.Draw(Line(2, 1.0), target));
  EXPECT_TRUE(none.messages.empty());
  // An abort during the draw.
  Sims aborted(Histogram({1, 2, 3}, {1, 1, 1}));
  aborted.abortAtPoll = true;
  EXPECT_FALSE(aborted.Draw(Line(2, 1.0), target));
  EXPECT_TRUE(aborted.messages.empty());
}

// Redraws are bounded and honour an abort; whole sizes are never below 1.
TEST(SizeOverlapDraws, RedrawsAreBounded) {
  Line target;
  SizeOverlapOptions far = Options(SizeDistribution::Normal, true);
  far.Mean = -1000;
  far.SD = 1;
  Sims s(far);
  EXPECT_FALSE(s.Draw(Line(3, 1.0), target));
  EXPECT_EQ(s.messages, std::vector<std::string>{kRestraintsMessage});
  EXPECT_EQ(s.polls, kMaxRedraws - 1);
  Sims aborted(far);
  aborted.abortAtPoll = true;
  EXPECT_FALSE(aborted.Draw(Line(3, 1.0), target));
  EXPECT_TRUE(aborted.messages.empty());
  EXPECT_EQ(aborted.polls, 1);

  // User-defined whole sizes between 0.3 and 0.4 round to 0: no size can be drawn.
  SizeOverlapOptions small = Options(SizeDistribution::Uniform, true, true);
  small.Minimum = 0.3;
  small.Maximum = 0.4;
  Sims tiny(small);
  EXPECT_FALSE(tiny.Draw(Line(2, 1.0), target));
  EXPECT_EQ(tiny.messages, std::vector<std::string>{kRestraintsMessage});
  // Between 0.4 and 2.6: Round(0.4) = 0, width Round(2.2) = 2; the 0s are drawn again.
  small.Minimum = 0.4;
  small.Maximum = 2.6;
  Sims some(small);
  RandSeed = 3;
  ASSERT_TRUE(some.Draw(Line(2000, 1.0), target));
  std::map<double, int> seen;
  for (double v : target) ++seen[v];
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[1.0], 0);
  EXPECT_GT(seen[2.0], 0);
  EXPECT_EQ(some.sims.Parameters().DistributionMinimum, 0.0);
  EXPECT_EQ(some.sims.Parameters().DistributionMaximum, 2.6);
}

}  // namespace

namespace {
Line SortedByLibrary(Line v) {
  QuickSortReals(v, 0, static_cast<Integer>(v.size()) - 1);
  return v;
}
}  // namespace

// The number-line sort gives the library sort's order for lines of every shape, ties,
// crowded buckets and values that are not finite included.
TEST(SizeOverlapSort, GivesTheLibraryOrder) {
  uint32_t s = 3;
  auto next = [&] {
    s = s * 134775813u + 1u;
    return s / 4294967296.0;
  };
  std::vector<Line> lines = {{}, {2.5}, {3, 1}, {1, 1, 1, 1}, {-2, 5, 0, -7.5, 5, 3}, {1, NAN, -1, INFINITY, 0}};
  Line uniform, crowded, ties;
  for (int i = 0; i < 300; ++i) {
    uniform.push_back(1 + 99 * next());
    crowded.push_back(i % 50 == 0 ? 1e6 * next() : 1 + 1e-9 * next());
    ties.push_back(std::floor(next() * 7));
  }
  lines.insert(lines.end(), {uniform, crowded, ties});
  NumberLineSort sort;
  sort.Reserve(4);
  for (const Line& line : lines) {
    Line sorted = line;
    sort.Sort(sorted);
    const Line expected = SortedByLibrary(line);
    ASSERT_EQ(sorted.size(), expected.size());
    for (size_t i = 0; i < sorted.size(); ++i)
      EXPECT_TRUE(sorted[i] == expected[i] || (std::isnan(sorted[i]) && std::isnan(expected[i])))
          << "line of " << line.size() << " at " << i;
  }
}

// The metrics of drawn lines computed on worker threads are those computed in turn.
TEST(SizeOverlapMetric, MetricsOnWorkersAreThoseInTurn) {
  for (SizeMetric metric : {SizeMetric::SegmentVariance, SizeMetric::MinimumSegment})
    for (SizeDistribution d : {SizeDistribution::Uniform, SizeDistribution::LogNormal}) {
      SizeOverlapOptions o = Options(d);
      o.Metric = metric;
      o.Mean = 1;
      o.SD = 0.3;
      o.UserDefined = d == SizeDistribution::LogNormal;
      Sims sims(o);
      Line source;
      for (int i = 1; i <= 30; ++i) source.push_back(i * 1.7);
      constexpr int kIterations = 300;
      std::vector<Line> lines;
      std::vector<double> expected;
      NumberLineScratch scratch(source.size());
      RandSeed = 4;
      for (int i = 0; i < kIterations; ++i) {
        Line target;
        ASSERT_TRUE(sims.Draw(source, target));
        lines.push_back(target);
        LineSegments(o, scratch, target);
        expected.push_back(SegmentMetric(o.Metric, scratch.Segments));
      }
      for (int workers : {0, 3}) {
        SCOPED_TRACE(workers);
        std::vector<double> metrics(kIterations, -1);
        NumberLineMetrics run(o, source.size(), workers, metrics);
        for (int i = 0; i < kIterations; ++i) run.Add(i + 1, lines[static_cast<size_t>(i)]);
        run.Finish();
        EXPECT_EQ(metrics, expected);
      }
    }
}


// Uniform lines drawn from their seeds elsewhere, by the same generators, are those the random
// source draws in turn, value for value, and the source is left where the draws would leave it.
TEST(SizeOverlapDraws, LinesFromTheirSeedsAreTheDrawnOnes) {
  struct Case {
    SizeDistribution d;
    bool user, integer;
    size_t n;
  };
  const Case cases[] = {{SizeDistribution::Uniform, false, false, 1},    {SizeDistribution::Uniform, false, false, 2},
                        {SizeDistribution::Uniform, false, false, 37},   {SizeDistribution::LogUniform, false, true, 5},
                        {SizeDistribution::Uniform, true, false, 1},     {SizeDistribution::LogUniform, true, false, 20},
                        {SizeDistribution::Uniform, false, true, 9},     {SizeDistribution::LogUniform, true, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.d) << " user " << c.user << " n " << c.n);
    SizeOverlapOptions o = Options(c.d, c.user, c.integer);
    o.Minimum = 0.5;
    o.Maximum = 2.25;
    Sims drawn(o), seeded(o);
    ASSERT_TRUE(seeded.sims.SeedsLines());
    Line source;
    for (size_t i = 0; i < c.n; ++i) source.push_back(0.3 + static_cast<double>((i * 7) % c.n));
    seeded.sims.BeginSeededLines(c.n);
    constexpr int kLines = 150;
    std::vector<Line> lines;
    std::vector<uint32_t> seeds;
    RandSeed = 77;
    for (int i = 0; i < kLines; ++i) {
      Line target;
      ASSERT_TRUE(drawn.Draw(source, target));
      lines.push_back(target);
    }
    const uint32_t after = RandSeed;
    RandSeed = 77;
    for (int i = 0; i < kLines; ++i) seeds.push_back(seeded.sims.SkipNumberLine());
    EXPECT_EQ(RandSeed, after);
    for (int i = 0; i < kLines; ++i) {
      Line line;
      uint32_t seed = seeds[static_cast<size_t>(i)];
      seeded.sims.RandomizeNumberLine(seed, source, line);
      ASSERT_EQ(line, lines[static_cast<size_t>(i)]) << "line " << i;
      EXPECT_EQ(seed, i + 1 < kLines ? seeds[static_cast<size_t>(i) + 1] : after);
    }
    // The metrics and kept sizes of lines handed over as seeds are those of the lines themselves.
    NumberLineScratch scratch(c.n);
    std::vector<double> expected, expectedKept;
    const size_t kept = c.n / 2;
    for (Line line : lines) {
      expectedKept.push_back(line[kept]);
      LineSegments(o, scratch, line);
      expected.push_back(SegmentMetric(o.Metric, scratch.Segments));
    }
    for (int workers : {0, 3}) {
      std::vector<double> metrics(kLines, -1), keptSizes(kLines, -1);
      NumberLineMetrics run(o, c.n, workers, metrics);
      run.SeedLines(seeded.sims, source, kept, keptSizes);
      for (int i = 0; i < kLines; ++i) run.AddSeeded(i + 1, seeds[static_cast<size_t>(i)]);
      run.Finish();
      EXPECT_EQ(metrics, expected) << workers << " workers";
      EXPECT_EQ(keptSizes, expectedKept) << workers << " workers";
    }
  }
  // The user's whole uniform sizes redraw, and the other distributions take a varying number
  // of draws.
  EXPECT_FALSE(Sims(Options(SizeDistribution::Uniform, true, true)).sims.SeedsLines());
  EXPECT_FALSE(Sims(Options(SizeDistribution::Normal)).sims.SeedsLines());
  EXPECT_FALSE(Sims(Options(SizeDistribution::Histogram)).sims.SeedsLines());
}
