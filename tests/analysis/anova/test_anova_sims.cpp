// The ANOVA core: the pseudo-F against statistics worked by hand and against a plain
// reference, groups of labels compared exactly, and the reshuffle that keeps every group's
// size and never moves a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "analysis/anova/AnovaPermutations.h"
#include "analysis/anova/AnovaReference.h"
#include "analysis/anova/AnovaSims.h"
#include "classlib/Exceptions.h"
#include "classlib/Random.h"

namespace {

using anova_test::ReferenceF;

using Texts = std::vector<String>;

TEST(AnovaSims, StatisticsWorkedByHand) {
  struct Case {
    const char* name;
    Texts labels, values;
    double f;
  };
  const Case cases[] = {
      // Means 1.5 and 5.5, GA 3.5, SSB 16, SSW 1: (16 / 1) / (1 / 2).
      {"two groups", {"A", "A", "B", "B"}, {"1", "2", "5", "6"}, 32},
      // X {3,4,5}, Y {7,8}, Z {10}: SSB 97/3, SSW 2.5, (97/6) / (2.5/3) = 19.4.
      {"three groups of 3, 2, 1", {"X", "Y", "X", "Z", "Y", "X"}, {"3", "7", "4", "10", "8", "5"}, 19.4},
      {"every label different", {"A", "B", "C"}, {"1", "5", "9"}, 0},
      {"two rows", {"A", "B"}, {"1", "2"}, 0},
      {"one group with spread", {"A", "A", "A"}, {"1", "2", "9"}, 0},
      {"no spread within groups", {"A", "A", "B", "B"}, {"1", "1", "5", "5"}, 0},
      // Letter case counts: "a" is a group of its own, and each row belongs to its group.
      {"labels differing in case", {"A", "a", "A", "a"}, {"1", "5", "2", "6"}, 32},
      // Values read as the run reads cells: a leading number, else 0.
      {"texts", {"A", "A", "B", "B"}, {"1.0", "2abc", "5", "6e0"}, 32},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TAnovaSims sims;
    sims.Begin(k.labels, k.values);
    double f = -1;
    sims.Do_ObservedAnova(f);
    EXPECT_NEAR(f, k.f, 1e-12);
  }
}

TEST(AnovaSims, GroupsInOrderOfTheirFirstRow) {
  TAnovaSims sims;
  sims.Begin({"B", "A", "b", "B", "A"}, {"1", "2", "3", "5", "4"});
  double f = 0;
  sims.Do_ObservedAnova(f);
  EXPECT_EQ(sims.LabelsList2, (Texts{"B", "A", "b"}));
  EXPECT_EQ(sims.IndividualsList, (std::vector<Integer>{2, 2, 1}));
  EXPECT_EQ(sims.MeansList, (std::vector<double>{3, 3, 3}));
  EXPECT_EQ(sims.VariancesList, (std::vector<double>{8, 2, 0}));  // one row: variance 0
  EXPECT_EQ(sims.GA, 3);
  EXPECT_EQ(sims.LabelOf(2), "b");
}

// Every reshuffle is a permutation of the labels: group sizes stay, the values stay, and the
// statistic is the reference statistic of the labels as they now stand.
TEST(AnovaSims, ReshuffleMovesLabelsOnly) {
  const Texts labels{"p", "q", "q", "r", "p", "p", "r", "q", "p"};
  const std::vector<double> values{1.5, 4, 2, 8, 3, 2.5, 9, 5, 1};
  Texts texts;
  for (double v : values) texts.push_back(std::to_string(v));
  TAnovaSims sims;
  sims.Begin(labels, texts);
  double f = -1;
  sims.Do_ObservedAnova(f);
  EXPECT_NEAR(f, ReferenceF(labels, values), 1e-12);
  RandSeed = 5;
  bool changed = false;
  for (int i = 0; i < 20; ++i) {
    sims.ReShuffle();
    Texts now;
    for (Integer r = 0; r < sims.Rows(); ++r) now.push_back(sims.LabelOf(r));
    changed = changed || now != labels;
    sims.Do_ObservedAnova(f);
    EXPECT_NEAR(f, ReferenceF(now, values), 1e-12);
    EXPECT_EQ(sims.IndividualsList, (std::vector<Integer>{4, 3, 2}));
    EXPECT_EQ(sims.yVariableList, values);
  }
  EXPECT_TRUE(changed);
}

// The reshuffles replayed on workers give, bit for bit, the statistics of the reshuffles made
// one after another, the labels of the last one and the random source's state after them, on
// any number of workers; a run that writes each reshuffle to a file sees each in turn.
TEST(AnovaSims, ReplayedReshufflesGiveTheStatisticsInTurn) {
  struct Case {
    const char* name;
    Texts labels, values;
  };
  std::vector<Case> cases = {
      {"one group with spread", {"A", "A", "A"}, {"1", "2", "9"}},
      {"every label different", {"A", "B", "C", "D"}, {"1", "5", "9", "2"}},
      {"one row", {"A"}, {"3"}},
      // Texts the two readings of a value may take apart.
      {"texts", {"A", "B", "A", "B", "C"}, {"1.0", "2abc", "x", "6e0", " 4"}},
  };
  Case large{"3000 rows, 7 groups", {}, {}};
  uint64_t seed = 99;
  for (int r = 0; r < 3000; ++r) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    large.labels.push_back("g" + std::to_string((seed >> 40) % 7));
    large.values.push_back(std::to_string(static_cast<double>(seed >> 20) / 1e9));
  }
  cases.push_back(large);
  constexpr Integer kIterations = 123;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TAnovaSims serial;
    serial.Begin(k.labels, k.values);
    RandSeed = 8;
    std::vector<double> f;
    std::vector<std::vector<Integer>> labels;
    for (Integer i = 0; i < kIterations; ++i) {
      serial.ReShuffle();
      double statistic = 0;
      serial.Do_ObservedAnova(statistic);
      f.push_back(statistic);
      labels.push_back(serial.Labels());
    }
    const Cardinal seedAfter = RandSeed;
    for (int workers : {0, 3}) {
      SCOPED_TRACE(workers);
      TAnovaSims sims;
      sims.Begin(k.labels, k.values);
      std::vector<double> simulated(kIterations);
      RandSeed = 8;
      SimulateAnova(sims, kIterations, workers, simulated);
      EXPECT_EQ(simulated, f);
      EXPECT_EQ(sims.Labels(), labels.back());
      EXPECT_EQ(RandSeed, seedAfter);
    }
    TAnovaSims sims;
    sims.Begin(k.labels, k.values);
    std::vector<double> simulated(kIterations);
    AnovaPermutations inTurn(sims, 3, true, simulated);
    RandSeed = 8;
    for (Integer i = 1; i <= kIterations; ++i) {
      inTurn.Add(i);
      ASSERT_EQ(inTurn.Labels(), labels[static_cast<size_t>(i - 1)]) << "iteration " << i;
    }
    inTurn.Finish();
    EXPECT_EQ(simulated, f);
  }
}

// Sums of squares beyond the range of a double end the replay with the floating-point error.
TEST(AnovaSims, AnOverflowingStatisticIsRaised) {
  for (int workers : {0, 3}) {
    TAnovaSims sims;
    sims.Begin({"A", "B", "A", "B"}, {"1e300", "-1e300", "1e200", "0"});
    std::vector<double> simulated(400);
    RandSeed = 2;
    EXPECT_THROW(SimulateAnova(sims, 400, workers, simulated), EOverflow) << workers << " workers";
  }
}

}  // namespace
