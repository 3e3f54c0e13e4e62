// The runs test kernel: ordering by X, the run statistics of presence and count vectors
// worked by hand (linear and angular), what each randomiser keeps over several seeds, the
// proportional draw walked by hand, and the proportional refusals and interrupt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "analysis/runs_test/RunsTestSims.h"
#include "classlib/Random.h"

namespace {

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TProportionalPick P(const NumberLine& Line) {
  TProportionalPick p;
  p.Build(Line);
  return p;
}

TEST(RunsTestSims, OrderingAndStatisticsWorkedByHand) {
  const TRunsData d = SortByX({5, 1, 3, 2, 4}, {1, 0, 1, 1, 0});
  EXPECT_EQ(d.xVarsSorted, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(d.yVarsSims, (std::vector<Integer>{0, 1, 1, 0, 1}));
  EXPECT_EQ(d.Order, (std::vector<Integer>{1, 3, 2, 4, 0}));
  EXPECT_EQ(CountOnes({1, 0, 1, 1, 0}, false), 3);
  std::vector<double> ones(3);
  TRunStatistics s = CalculateRuns_WithoutReplacement(3, ones, d.yVarsSims, d.xVarsSorted, false);
  EXPECT_EQ(s.LongestRun, 2);
  EXPECT_NEAR(s.Mean, 10.0 / 3, 1e-14);  // 2, 3, 5
  EXPECT_NEAR(s.Variance, 7.0 / 3, 1e-14);

  // Counts: Y = 2, 0, 1, 1, 0 gives 0, 1, 1, 0, 2 and the values 2, 3, 5, 5.
  const TRunsData c = SortByX({5, 1, 3, 2, 4}, {2, 0, 1, 1, 0});
  EXPECT_EQ(c.yVarsSims, (std::vector<Integer>{0, 1, 1, 0, 2}));
  EXPECT_EQ(CountOnes({2, 0, 1, 1, 0}, true), 4);
  ones.assign(4, 0);
  s = CalculateRuns_WithReplacement(4, ones, c.yVarsSims, c.xVarsSorted, false);
  EXPECT_EQ(s.LongestRun, 2);
  EXPECT_NEAR(s.Mean, 15.0 / 4, 1e-14);
  EXPECT_NEAR(s.Variance, (1.75 * 1.75 + 0.75 * 0.75 + 2 * 1.25 * 1.25) / 3, 1e-14);
  // Two adjacent counts of 3 make a run of 6 individuals.
  ones.assign(6, 0);
  EXPECT_EQ(CalculateRuns_WithReplacement(6, ones, {0, 3, 3, 0}, {1, 2, 3, 4}, false).LongestRun, 6);

  // Equal X keep their grid order.
  const TRunsData e = SortByX({2, 1, 2, 1}, {7, 8, 9, 10});
  EXPECT_EQ(e.yVarsSims, (std::vector<Integer>{8, 10, 7, 9}));

  // Angles 350 and 10 (and 20, unoccupied): mean direction 0, not 180.
  ones.assign(2, 0);
  s = CalculateRuns_WithoutReplacement(2, ones, {1, 0, 1}, {10, 20, 350}, true);
  EXPECT_NEAR(s.Mean, 0, 1e-9);
  EXPECT_NEAR(s.Variance, 1 - std::cos(10 * M_PI / 180), 1e-12);
}

// The run statistics over every position and over the marked positions alone (one vector, or
// several at once) are one walk: counts of 0 or less end a run and add no value, working space
// too small is grown, and the marked forms leave their marks and values 0.
TEST(RunsTestSims, RunStatisticsAgreeOverEveryAndOverMarkedPositions) {
  const std::vector<double> x{1, 2, 4, 7, 11, 16, 22, 29};
  struct Case {
    const char* name;
    std::vector<Integer> v;
    Integer longest;
    double mean;
  };
  const Case counts[] = {
      {"negative count ends a run", {2, -3, 1, 1, 0, 0, 0, 0}, 2, (1 + 1 + 4 + 7) / 4.0},
      {"runs of counts", {0, 3, 1, 0, 2, 0, 0, 1}, 4, (2 * 3 + 4 + 11 * 2 + 29) / 7.0},
      {"one individual at the end", {0, 0, 0, 0, 0, 0, 0, 1}, 1, 29},
  };
  for (const Case& c : counts) {
    SCOPED_TRACE(c.name);
    Integer k = 0;
    for (Integer y : c.v) k += y > 0 ? y : 0;
    std::vector<double> ones;  // grown by the routine
    const TRunStatistics all = CalculateRuns_WithReplacement(k, ones, c.v, x, false);
    EXPECT_EQ(all.LongestRun, c.longest);
    EXPECT_NEAR(all.Mean, c.mean, 1e-12);
    std::vector<Integer> v = c.v;
    std::vector<uint64_t> marks(1, 0);
    for (size_t p = 0; p < v.size(); ++p)
      if (v[p] > 0) marks[0] |= uint64_t{1} << p;
    std::vector<double> ones2;
    const TRunStatistics marked = CalculateRuns_WithReplacement(k, ones2, v.data(), marks.data(), x, false);
    EXPECT_EQ(marked.LongestRun, all.LongestRun);
    EXPECT_TRUE(Same(marked.Mean, all.Mean) && Same(marked.Variance, all.Variance));
    EXPECT_EQ(marks[0], 0u);
    for (size_t p = 0; p < v.size(); ++p) EXPECT_EQ(v[p], c.v[p] > 0 ? 0 : c.v[p]) << p;
  }
  // Presence vectors of three individuals, five of them measured at once, linear and angular.
  const std::vector<std::vector<Integer>> presence{{1, 1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 1},
                                                   {1, 0, 1, 0, 1, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0},
                                                   {1, 0, 0, 0, 0, 0, 1, 1}};
  for (bool angular : {false, true}) {
    std::vector<std::vector<uint64_t>> marks(presence.size(), std::vector<uint64_t>(1, 0));
    std::vector<uint64_t*> bits;
    for (size_t j = 0; j < presence.size(); ++j) {
      for (size_t p = 0; p < presence[j].size(); ++p)
        if (presence[j][p] != 0) marks[j][0] |= uint64_t{1} << p;
      bits.push_back(marks[j].data());
    }
    std::vector<std::vector<double>> ones(presence.size());
    std::vector<TRunStatistics> out(presence.size());
    CalculateRuns_WithoutReplacement(3, ones.data(), bits.data(), static_cast<int>(presence.size()), x, angular,
                                     out.data());
    for (size_t j = 0; j < presence.size(); ++j) {
      std::vector<double> alone;
      const TRunStatistics r = CalculateRuns_WithoutReplacement(3, alone, presence[j], x, angular);
      EXPECT_EQ(out[j].LongestRun, r.LongestRun) << j;
      EXPECT_TRUE(Same(out[j].Mean, r.Mean) && Same(out[j].Variance, r.Variance)) << j << (angular ? " angular" : "");
      EXPECT_EQ(marks[j][0], 0u);
    }
  }
}

TEST(RunsTestSims, EachRandomiserKeepsWhatItMustOverSeveralSeeds) {
  const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<Integer> observed{0, 2, 1, 0, 0, 3, 1, 0};
  for (bool proportional : {false, true})
    for (bool replacement : {false, true}) {
      SCOPED_TRACE(std::to_string(proportional) + std::to_string(replacement));
      TRunsModel m;
      m.Proportional = proportional;
      m.WithReplacement = replacement;
      m.OnesCount = CountOnes(observed, replacement);
      m.Prepare(x);
      for (Cardinal seed : {1u, 17u, 99999u, 3000000000u}) {
        RandSeed = seed;
        std::vector<Integer> v = observed;
        for (int i = 0; i < 30; ++i) {
          ASSERT_TRUE(m.Randomize(v, NeverInterrupted, nullptr));
          if (!proportional && !replacement) {
            std::vector<Integer> a = v, b = observed;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
          } else if (!replacement) {
            EXPECT_EQ(std::count(v.begin(), v.end(), 1), 4);
            EXPECT_EQ(std::count(v.begin(), v.end(), 0), 4);
          } else {
            Integer sum = 0;
            for (Integer k : v) sum += k;
            EXPECT_EQ(sum, 7);
          }
        }
      }
    }
}

// The first position whose running proportion exceeds u; weight-0 positions never drawn.
TEST(RunsTestSims, ProportionalDrawWalkedByHand) {
  const std::vector<double> x{0, 1, 0, 3};
  NumberLine line(4, 0);
  double sum = 0;
  SetUpNumberLine(x, line, sum);
  EXPECT_EQ(sum, 4);
  EXPECT_EQ(line, (NumberLine{0, 0.25, 0, 0.75}));
  RandSeed = 5;
  std::vector<Integer> v(4, 9);
  ASSERT_TRUE(Proportional_WithReplacement(50, P(line), v, sum, NeverInterrupted, nullptr));
  std::vector<Integer> expected(4, 0);
  RandSeed = 5;
  for (int k = 0; k < 50; ++k) ++expected[RandomReal() < 0.25 ? 1 : 3];
  EXPECT_EQ(v, expected);
  // Without replacement the second individual redraws until it finds the other position.
  RandSeed = 5;
  ASSERT_TRUE(Proportional_WithoutReplacement(2, P(line), v, sum, NeverInterrupted, nullptr));
  EXPECT_EQ(v, (std::vector<Integer>{0, 1, 0, 1}));
}

TEST(RunsTestSims, ProportionalRefusalsAndInterrupt) {
  std::vector<std::string> messages;
  const MessageSink sink = [&](const std::string& m) { messages.push_back(m); };
  std::vector<Integer> v(3, 0);
  NumberLine line(3, 0);
  double sum = 0;
  SetUpNumberLine({0, 0, 0}, line, sum);
  EXPECT_FALSE(Proportional_WithReplacement(1, P(line), v, sum, NeverInterrupted, sink));
  SetUpNumberLine({-1, 2, 3}, line, sum);
  EXPECT_FALSE(Proportional_WithoutReplacement(1, P(line), v, sum, NeverInterrupted, sink));
  // Two individuals, one position with any weight: the second gives up after its draws.
  SetUpNumberLine({0, 5, 0}, line, sum);
  int polls = 0;
  EXPECT_FALSE(Proportional_WithoutReplacement(2, P(line), v, sum, [&] { return ++polls < 0; }, sink));
  EXPECT_EQ(polls, 1 + kMaxDrawsPerIndividual);
  EXPECT_EQ(messages, std::vector<std::string>(3, "Unable to satisfy restraints. Aborting simulation."));
  polls = 0;
  SetUpNumberLine({1, 5, 2}, line, sum);
  EXPECT_FALSE(Proportional_WithReplacement(10, P(line), v, sum, [&] { return ++polls == 4; }, sink));
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(messages.size(), 3u);
  // X values whose sum overflows leave every proportion 0: refused, not drawn off the line.
  SetUpNumberLine({1e308, 1e308, 1}, line, sum);
  EXPECT_FALSE(Proportional_WithReplacement(1, P(line), v, sum, NeverInterrupted, sink));
  EXPECT_FALSE(Proportional_WithoutReplacement(1, P(line), v, sum, NeverInterrupted, sink));
  EXPECT_EQ(messages.size(), 5u);
  TRunsModel m;
  m.Proportional = m.WithReplacement = true;
  m.OnesCount = 1;
  m.Prepare({1e308, 1e308, 1});
  EXPECT_FALSE(RunsReplay::Replays(m));
}

}  // namespace


// The equiprobable permutations replayed on worker threads, measured without a branch, give
// the statistics of the permutations made in turn: presence and count data, linear and
// angular, and a run whose batches are many.
TEST(RunsTestSims, PermutationsReplayedGiveTheSerialStatistics) {
  uint64_t s = 5;
  auto next = [&s] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  };
  for (size_t n : {size_t{1}, size_t{37}, size_t{3000}})
    for (bool counts : {false, true})
      for (bool angular : {false, true}) {
        std::vector<double> x(n);
        std::vector<Integer> y(n);
        for (size_t k = 0; k < n; ++k) {
          x[k] = angular ? next() % 360 : 1 + (next() % 100000) / 7.0;
          y[k] = next() % 3 == 0 ? (counts ? 1 + static_cast<Integer>(next() % 3) : 1) : 0;
        }
        y[0] = 1;
        const TRunsData d = SortByX(x, y);
        TRunsModel m;
        m.Angular = angular;
        m.OnesCount = CountOnes(y, false);
        m.Prepare(d.xVarsSorted);
        const Integer iterations = n > 100 ? 150 : 60;
        // The permutations one after another, as the run used to make them.
        std::vector<Integer> v = d.yVarsSims;
        std::vector<double> ones(static_cast<size_t>(m.OnesCount));
        std::vector<Integer> longest(static_cast<size_t>(iterations));
        std::vector<double> means(longest.size()), variances(longest.size());
        RandSeed = 17;
        for (Integer i = 0; i < iterations; ++i) {
          Equiprobable_WithoutReplacement(v);
          const TRunStatistics r = CalculateRuns_WithoutReplacement(m.OnesCount, ones, v, d.xVarsSorted, angular);
          longest[static_cast<size_t>(i)] = r.LongestRun;
          means[static_cast<size_t>(i)] = r.Mean;
          variances[static_cast<size_t>(i)] = r.Variance;
        }
        const Cardinal after = RandSeed;
        for (int workers : {0, 3}) {
          std::vector<Integer> w = d.yVarsSims, gotLongest(longest.size());
          std::vector<double> gotMeans(longest.size()), gotVariances(longest.size());
          RandSeed = 17;
          SimulateRuns(m, d.xVarsSorted, w, iterations, gotLongest, gotMeans, gotVariances, workers);
          const std::string where = "n " + std::to_string(n) + (counts ? " counts" : " presence") +
                                    (angular ? " angular" : " linear") + " workers " + std::to_string(workers);
          EXPECT_EQ(RandSeed, after) << where;
          EXPECT_EQ(w, v) << where;
          EXPECT_EQ(gotLongest, longest) << where;
          for (size_t i = 0; i < longest.size(); ++i) {
            EXPECT_TRUE(Same(gotMeans[i], means[i])) << where << " iteration " << i + 1;
            EXPECT_TRUE(Same(gotVariances[i], variances[i])) << where << " iteration " << i + 1;
          }
        }
      }
}

// The other three null models as SimulateRuns makes them (with replacement: from noted seeds on
// worker threads, counted in one pass; proportional without replacement: placed without a
// branch on the outcome, measured in one pass) give the statistics, the last vector and the
// random source's state of the vectors drawn in turn by their definitions.
TEST(RunsTestSims, DrawnModelsGiveTheSerialStatistics) {
  uint64_t s = 9;
  auto next = [&s] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  };
  struct Model {
    bool proportional, replacement;
  };
  for (Model model : {Model{false, true}, Model{true, true}, Model{true, false}})
    for (size_t n : {size_t{1}, size_t{37}, size_t{3000}, size_t{6000}})
      for (bool counts : {false, true})
        for (bool angular : {false, true}) {
          std::vector<double> x(n);
          std::vector<Integer> y(n);
          const uint32_t every = n > 5000 ? 40 : 3;  // the longest line holds few individuals
          for (size_t k = 0; k < n; ++k) {
            x[k] = angular ? next() % 360 : 1 + (next() % 100000) / 7.0;
            y[k] = next() % every == 0 ? (counts ? 1 + static_cast<Integer>(next() % 3) : 1) : 0;
          }
          y[0] = 1;
          x[0] = 5;  // a drawable line even for one position at angle 0
          const TRunsData d = SortByX(x, y);
          TRunsModel m;
          m.Proportional = model.proportional;
          m.WithReplacement = model.replacement;
          m.Angular = angular;
          m.OnesCount = CountOnes(y, model.replacement);
          m.Prepare(d.xVarsSorted);
          const Integer iterations = n > 100 ? 150 : 60;
          std::vector<Integer> v(n);
          std::vector<double> ones(static_cast<size_t>(m.OnesCount));
          std::vector<Integer> longest(static_cast<size_t>(iterations));
          std::vector<double> means(longest.size()), variances(longest.size());
          RandSeed = 23;
          for (Integer i = 0; i < iterations; ++i) {
            if (!model.proportional) {
              Equiprobable_WithReplacement(m.OnesCount, v);
            } else if (model.replacement) {
              ASSERT_TRUE(Proportional_WithReplacement(m.OnesCount, m.Pick, v, m.NumberLineSum, nullptr, nullptr));
            } else {
              // Each individual redraws until its position is free.
              std::fill(v.begin(), v.end(), 0);
              for (Integer k = 0; k < m.OnesCount; ++k)
                for (;;) {
                  RandomReal();
                  Integer& cell = v[static_cast<size_t>(m.Pick.Strict(RandSeed))];
                  if (cell == 0) {
                    cell = 1;
                    break;
                  }
                }
            }
            const TRunStatistics r = model.replacement
                                         ? CalculateRuns_WithReplacement(m.OnesCount, ones, v, d.xVarsSorted, angular)
                                         : CalculateRuns_WithoutReplacement(m.OnesCount, ones, v, d.xVarsSorted, angular);
            longest[static_cast<size_t>(i)] = r.LongestRun;
            means[static_cast<size_t>(i)] = r.Mean;
            variances[static_cast<size_t>(i)] = r.Variance;
          }
          const Cardinal after = RandSeed;
          for (int workers : {0, 3}) {
            std::vector<Integer> w = d.yVarsSims, gotLongest(longest.size());
            std::vector<double> gotMeans(longest.size()), gotVariances(longest.size());
            RandSeed = 23;
            SimulateRuns(m, d.xVarsSorted, w, iterations, gotLongest, gotMeans, gotVariances, workers);
            const std::string where = std::string(model.proportional ? "proportional" : "equiprobable") +
                                      (model.replacement ? " with" : " without") + " n " + std::to_string(n) +
                                      (counts ? " counts" : " presence") + (angular ? " angular" : " linear") +
                                      " workers " + std::to_string(workers);
            EXPECT_EQ(RandSeed, after) << where;
            EXPECT_EQ(w, v) << where;
            EXPECT_EQ(gotLongest, longest) << where;
            for (size_t i = 0; i < longest.size(); ++i) {
              EXPECT_TRUE(Same(gotMeans[i], means[i])) << where << " iteration " << i + 1;
              EXPECT_TRUE(Same(gotVariances[i], variances[i])) << where << " iteration " << i + 1;
            }
          }
        }
}

// Proportional placement without replacement asks its poll before the first draw and then
// before every PollStride-th: the vectors and the random source's state do not depend on the
// stride, a stop at a poll leaves the source exactly past the draws made before it, and a
// stopped vector leaves no mark behind for the next one.
TEST(RunsTestSims, StridedPollsPlaceTheSameVectorsAndStopWhereAsked) {
  std::vector<double> x(60);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i % 7 == 3 ? 0 : 1 + (i * 37) % 11);
  NumberLine line(x.size(), 0);
  double sum = 0;
  SetUpNumberLine(x, line, sum);
  const TProportionalPick pick = P(line);
  const Integer k = 40;  // most positions: many draws find theirs taken
  std::vector<Integer> expected(x.size());
  int draws = 0;
  RandSeed = 77;
  ASSERT_TRUE(Proportional_WithoutReplacement(k, pick, expected, sum, [&] { return ++draws < 0; }, nullptr));
  const Cardinal after = RandSeed;
  ASSERT_GT(draws, 2 * k);
  auto stepped = [](Cardinal seed, int n) {
    for (int i = 0; i < n; ++i) seed = seed * 134775813u + 1u;
    return seed;
  };
  EXPECT_EQ(stepped(77, draws), after);
  for (int stride : {2, 16, 1000}) {
    SCOPED_TRACE(stride);
    std::vector<Integer> v(x.size(), 9);
    int polls = 0;
    RandSeed = 77;
    ASSERT_TRUE(Proportional_WithoutReplacement(k, pick, v, sum, [&] { return ++polls < 0; }, nullptr, stride));
    EXPECT_EQ(v, expected);
    EXPECT_EQ(RandSeed, after);
    EXPECT_EQ(polls, (draws + stride - 1) / stride);
    for (int stopAt : {1, 2, (draws + stride - 1) / stride}) {
      if (stopAt > (draws + stride - 1) / stride) continue;
      SCOPED_TRACE(stopAt);
      polls = 0;
      RandSeed = 77;
      EXPECT_FALSE(Proportional_WithoutReplacement(k, pick, v, sum, [&] { return ++polls == stopAt; }, nullptr, stride));
      EXPECT_EQ(polls, stopAt);
      EXPECT_EQ(RandSeed, stepped(77, (stopAt - 1) * stride));
    }
  }
  // A run's placement: one vector stopped halfway, then the next placed from the same state as
  // a fresh run places it.
  TRunsModel m;
  m.Proportional = true;
  m.OnesCount = k;
  m.Prepare(x);
  std::vector<Integer> longest(2), fresh(2);
  std::vector<double> means(2), variances(2), freshMeans(2), freshVariances(2);
  {
    RunsPlaced placed(m, x, 0, longest, means, variances);
    int polls = 0;
    RandSeed = 5;
    EXPECT_FALSE(placed.Add(1, [&] { return ++polls == 3; }, nullptr, kBudgetPollStride));
    RandSeed = 77;
    ASSERT_TRUE(placed.Add(1, NeverInterrupted, nullptr, kBudgetPollStride));
    EXPECT_EQ(RandSeed, after);
    placed.Finish();
    std::vector<Integer> last;
    placed.Last(last);
    EXPECT_EQ(last, expected);
  }
  RunsPlaced placed(m, x, 0, fresh, freshMeans, freshVariances);
  RandSeed = 77;
  ASSERT_TRUE(placed.Add(1, NeverInterrupted, nullptr));
  placed.Finish();
  EXPECT_EQ(longest[0], fresh[0]);
  EXPECT_TRUE(Same(means[0], freshMeans[0]));
  EXPECT_TRUE(Same(variances[0], freshVariances[0]));
}

// The pick's form for draw loops answers as Strict for every state: lines with positions of
// proportion 0 first, between and last, weights below a slice (settled by the slice's finer
// parts) and far below (searched), one position, and a line that an infinite X left without a
// number.
TEST(RunsTestSims, PickDrawLoopAgreesWithStrict) {
  const double inf = HUGE_VAL;
  const std::vector<std::vector<double>> lines = {
      {0, 0, 3, 0, 1, 0, 0, 2, 0, 0},
      {5},
      {0, 0, 0, 7},
      {1, 1e-13, 1e-13, 1e-13, 1e-13, 2, 1e-13, 0, 1e-13, 3, 0},
      {50, 1, 2, 1, 3, 0, 1, 1, 2, 60, 1, 1, 4, 70, 2},  // slices settled by their finer parts
      {1, inf, 2},
  };
  std::mt19937 gen(3);
  for (size_t l = 0; l < lines.size(); ++l) {
    SCOPED_TRACE(l);
    NumberLine line(lines[l].size(), 0);
    double sum = 0;
    SetUpNumberLine(lines[l], line, sum);
    const TProportionalPick pick = P(line);
    const TProportionalPick::StrictDraw draw(pick);
    std::vector<uint32_t> states = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    double cum = 0;
    for (double p : line) {
      cum += p;
      const double scaled = std::floor(cum * 4294967296.0);
      if (scaled >= 0 && scaled < 4294967296.0)
        for (uint32_t d : {0u, 1u, 0xFFFFFFFFu}) states.push_back(static_cast<uint32_t>(scaled) + d);
    }
    for (int i = 0; i < 20000; ++i) states.push_back(static_cast<uint32_t>(gen()));
    for (uint32_t state : states) ASSERT_EQ(draw(state), pick.Strict(state)) << "state " << state;
  }
}
