#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/common/RandomSteps.h"
#include "analysis/presence_absence/KnightsTourScan.h"
#include "analysis/presence_absence/KnightsTourStream.h"
#include "analysis/presence_absence/PaTestSupport.h"

using namespace pa_test;

namespace {

int CellsDiffering(const Matrix& a, const Matrix& b) {
  int n = 0;
  for (int c = 1; c < a.Cols(); ++c)
    for (int r = 1; r < a.Rows(); ++r) n += a[c][r] != b[c][r];
  return n;
}

}  // namespace

// First matrix for seed 1, worked by hand from the draws of the random source (seed 1:
// Random(2) gives 0 1 0 0 1 0 0 0 ..., Random(3) gives 0 2 0 0 2 0 0 1 1 0 1 0 2 0 0 2 1 2 ...,
// reals .0314 .8610 .2026 .2729 .6717 .3187 .1618 .3722 .4257 ...).
TEST(NullModelGenerators, FirstMatrixForSeedOne) {
  struct Case {
    const char* name;
    NullModelOptions options;
    std::vector<std::string> observed;
    std::vector<double> siteWeights;
    std::vector<std::string> expected;
    int draws;
  };
  const Case cases[] = {
      // 6 cells x (rr, cc); the exchanges (1,1)-(3,1), (2,1)-(1,1), (3,1)-(1,2), (1,2)-(2,1),
      // (2,2)-(1,1), (3,2)-(1,1).
      {"ShuffleCells", Options(kEq, kEq), {"110", "001"}, {}, {"110", "010"}, 12},
      // k = 1 3 1 | 1 3 1 within each row.
      {"ShuffleWithinRows", Options(kFixed, kEq), {"110", "001"}, {}, {"101", "010"}, 6},
      // k = 1 2 | 1 1 | 2 1 within each column.
      {"ShuffleWithinColumns", Options(kEq, kFixed), {"110", "001"}, {}, {"100", "011"}, 6},
      // Equal site weights (cum 1/3 2/3 1, cum > x): row 1 takes sites 1, 3, then 1 1 3 1 1
      // hit occupied cells and .3722 gives site 2; row 2 takes site 2 (.4257).
      {"FillRowsBySiteWeights", Options(kFixed, kUser), {"111", "001"}, {1, 1, 1}, {"111", "010"}, 9},
      // Species line from row totals 2, 1 (cum 2/3, 1): columns take species 1, 2, 1.
      {"FillColumnsBySpeciesWeights", Options(kProp, kFixed), {"110", "001"}, {}, {"101", "010"}, 3},
      // Rows drawn 1 1 2, sites by cum >= x over 1/3 2/3 1: 3, 1, 1.
      {"FillRandomRowsWeightedSites", Options(kEq, kProp), {"110", "001"}, {}, {"101", "100"}, 6},
      // Sites drawn 1 1 3, species by cum >= x over 2/3 1: 2, 1, 1.
      {"FillRandomSitesWeightedRows", Options(kProp, kEq), {"110", "001"}, {}, {"101", "100"}, 6},
      // (x1, x2) pairs: species from x2, site from x1: (2,1), (1,1), (1,3).
      {"FillWeightedRowsWeightedSites", Options(kProp, kProp), {"110", "001"}, {}, {"101", "100"}, 6},
      // Candidates (column, row) with a 0 are drawn again; (1,2) is placed, (2,2) misses (row 2
      // full), (2,1) is placed.
      {"KnightsTour", Options(kFixed, kFixed, FixedFixedAlgorithm::KnightsTour), {"10", "01"}, {}, {"01", "10"}, 36},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Matrix O = MakeMatrix(k.observed);
    Engine e;
    e.Begin(O, k.options, k.siteWeights);
    RandSeed = 1;
    const Matrix& S = e.Next(O);
    EXPECT_EQ(Rows(S), k.expected);
    EXPECT_EQ(DrawsSince(1), k.draws);
    EXPECT_FALSE(e.sims.Interrupted());
    Matrix margins = S;
    CalculateMargins(margins, e.info);
    EXPECT_EQ(S, margins);  // totals current on return
  }
}

// The knight's tour written out plainly, step by step from its definition, on the program's
// random source; it stops before step limit + 1 and counts the cells placed. After placement
// number drawAt (> 0) it draws once, as a poll that draws does.
Matrix PlainKnightsTour(const Matrix& O, int64_t& steps, int64_t limit = INT64_MAX, int64_t* placed = nullptr,
                        int64_t drawAt = 0) {
  int64_t placements = 0;
  const int C = O.Cols() - 1, R = O.Rows() - 1;
  Matrix S(O.Cols(), O.Rows());
  const int64_t slack = static_cast<int64_t>(R) * C - O[0][0];
  int64_t misses = 0;
  int candC = 0, candR = 0, prevC = 0, prevR = 0;
  steps = 0;
  if (placed) *placed = 0;
  while (S[0][0] < O[0][0]) {
    if (++steps > limit) {
      --steps;
      break;
    }
    if (misses > slack) {
      if (prevC > 0 && S[prevC][prevR] == 1) {
        S[prevC][prevR] = 0;
        --S[prevC][0], --S[0][prevR], --S[0][0];
      }
      misses = 0;
      continue;
    }
    prevC = candC;
    prevR = candR;
    do {
      candC = Random(C + 1);
      candR = Random(R + 1);
    } while (candC == 0 || candR == 0);
    if (S[candC][0] < O[candC][0] && S[0][candR] < O[0][candR] && S[candC][candR] == 0) {
      S[candC][candR] = 1;
      ++S[candC][0], ++S[0][candR], ++S[0][0];
      misses = 0;
      if (++placements == drawAt) Random(2);
      if (placed) ++*placed;
    } else {
      ++misses;
    }
  }
  return S;
}

// Matrices of many cells placed and cleared: the same cells, steps and draws as the plain tour,
// matrix after matrix, sparse and dense.
TEST(NullModelGenerators, KnightsTourMatchesItsPlainSteps) {
  for (const double fill : {0.2, 0.45, 0.7}) {
    SCOPED_TRACE(fill);
    const Matrix O = RandomMatrix(17, 11, fill, 5);
    Engine e;
    e.Begin(O, Options(kFixed, kFixed, FixedFixedAlgorithm::KnightsTour));
    for (uint32_t seed : {3u, 40u, 977u}) {
      RandSeed = seed;
      int64_t steps = 0;
      const Matrix expected = PlainKnightsTour(O, steps);
      const Cardinal after = RandSeed;
      RandSeed = seed;
      EXPECT_EQ(e.Next(O), expected);
      EXPECT_EQ(e.sims.KnightsTourSteps(), steps);
      EXPECT_EQ(RandSeed, after);
    }
  }
}

// Long runs of misses are skipped many candidates at a time where the processor can, over
// rounds counted on other threads or not: with and without that, the same cells, steps, polls
// and draws as the plain tour, on matrices that jam (no cell open for long stretches, or a
// few), sparse ones, one-site and one-species shapes where most pairs are drawn again, step
// limits that end the tour inside a run of misses, and a poll that draws (the tour's pairs no
// longer those counted).
TEST(NullModelGenerators, KnightsTourSkipsMissesAsItsPlainSteps) {
  struct Case {
    const char* name;
    int species, sites;
    double fill;
    int64_t limit;  // 0: the default
    int64_t drawAtPoll = 0;
  };
  const Case cases[] = {
      {"jams", 40, 60, 0.4, 0},
      {"dense", 40, 60, 0.75, 0},
      {"sparse", 40, 60, 0.1, 0},
      {"ends in a run", 40, 60, 0.4, 100000},
      {"ends at once", 40, 60, 0.4, 2},
      {"one site", 200, 1, 0.5, 0},
      {"one species", 1, 200, 0.5, 0},
      {"wide and dense", 3, 90, 0.85, 0},
      {"a poll draws", 40, 60, 0.4, 0, 500},
  };
  const bool wide = WideMissScan();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Matrix O = RandomMatrix(k.species, k.sites, k.fill, 7);
    NullModelOptions options = Options(kFixed, kFixed, FixedFixedAlgorithm::KnightsTour);
    options.KnightsTourStepLimit = k.limit;
    for (const uint32_t seed : {5u, 2024u}) {
      RandSeed = seed;
      int64_t steps = 0, placed = 0;
      const Matrix expected = PlainKnightsTour(O, steps, k.limit > 0 ? k.limit : INT64_MAX, &placed, k.drawAtPoll);
      const Cardinal after = RandSeed;
      // Scanned, scanned over the rounds counted on other threads, and step by step.
      const struct {
        const char* name;
        bool scan, counted;
      } ways[] = {{"scanned", wide, false}, {"counted", wide, true}, {"step by step", false, false}};
      for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SetWideMissScan(way.scan);
        ForceMissStream(way.counted);
        Engine e;
        e.rec.drawAtPoll = k.drawAtPoll;
        e.Begin(O, options);
        RandSeed = seed;
        e.sims.ConstrainedRandomMatrix(O, e.S);
        SetWideMissScan(wide);
        ForceMissStream(false);
        EXPECT_EQ(e.sims.KnightsTourSteps(), steps);
        EXPECT_EQ(RandSeed, after);
        EXPECT_EQ(e.rec.polls, placed);
        EXPECT_EQ(e.sims.Interrupted(), expected[0][0] < O[0][0]);
        for (int c = 1; c < O.Cols(); ++c)
          for (int r = 1; r < O.Rows(); ++r) ASSERT_EQ(e.S[c][r], expected[c][r]) << c << ", " << r;
      }
    }
  }
}

// A run of misses with no cell open, over the rounds counted on other threads, ends at the pair
// of candidate number Budget, as the pairs one by one say: budgets that end just before and
// just at the start of a round (eight rounds and a chunk among them), runs that begin anywhere
// in a round, and enough runs to go round the ring of counted chunks.
TEST(NullModelGenerators, KnightsTourCountedRunsEndAtTheirBudget) {
  if (!WideMissScan()) GTEST_SKIP() << "no wide scan on this processor";
  const uint32_t columns = 41, rows = 7;  // one pair in six has a 0
  auto valid = [&](uint32_t s1, uint32_t s2) {
    return ((uint64_t{columns} * s1) >> 32) != 0 && ((uint64_t{rows} * s2) >> 32) != 0;
  };
  constexpr StepMap one = RandomSteps(1);
  const uint32_t start = 99;
  MissScanCells none;
  none.Columns = columns;
  none.Rows = rows;
  ForceMissStream(true);
  struct Unforce {
    ~Unforce() { ForceMissStream(false); }
  } unforce;  // also when an assertion ends the test
  MissStream stream(start, columns, rows, true);
  ASSERT_TRUE(stream.Active());
  int64_t pair = 65536 - 3000;  // a run that crosses into the second chunk soon
  uint32_t seed = RandomSteps(2 * static_cast<uint64_t>(pair)).After(start);
  uint64_t mix = 12345;
  for (int k = 0; k < 4000; ++k) {
    mix = mix * 6364136223846793005u + 1442695040888963407u;
    // Candidates up to a round start 1 to 96 rounds on; the budget ends there, one before or
    // one after, or anywhere.
    const int64_t to = (pair / 64 + 1 + static_cast<int64_t>((mix >> 33) % 96)) * 64;
    int64_t budget = 0;
    uint32_t s = seed;
    for (int64_t p = pair; p < to; ++p) {
      const uint32_t s1 = one.After(s);
      s = one.After(s1);
      budget += valid(s1, s);
    }
    budget += static_cast<int64_t>((mix >> 20) % 4) - 1;  // -1 .. 2 past the last before it
    if ((mix >> 40) % 5 == 0) budget = 2 + static_cast<int64_t>((mix >> 44) % 5000);
    budget = std::max<int64_t>(budget, 2);
    SCOPED_TRACE(testing::Message() << "run " << k << " from pair " << pair << ", budget " << budget);
    // The pairs one by one: up to the one of candidate number budget.
    int64_t expectedPairs = 0;
    uint32_t expectedSeed = seed;
    for (int64_t found = 0;;) {
      const uint32_t s1 = one.After(expectedSeed), s2 = one.After(s1);
      if (valid(s1, s2) && ++found == budget) break;
      expectedSeed = s2;
      ++expectedPairs;
    }
    int64_t pairs = -1;
    uint32_t scanned = seed;
    ASSERT_EQ(SkipMisses(none, scanned, budget, pairs, &stream, pair), budget - 1);
    ASSERT_EQ(pairs, expectedPairs);
    ASSERT_EQ(scanned, expectedSeed);
    // The tour then draws that candidate itself.
    seed = one.After(one.After(scanned));
    pair += pairs + 1;
  }
}

// Attempts (r1, c1, r2, c2): (1,2,1,1), (2,1,1,1), (1,1,1,1) fail; (2,1,1,2) finds the
// filled diagonal and inverts it.
TEST(NullModelGenerators, CheckerboardSwapForSeedOne) {
  Matrix M = MakeMatrix({"10", "01"});
  Engine e;
  e.Begin(M, Options(kFixed, kFixed));
  RandSeed = 1;
  EXPECT_TRUE(e.sims.SwapCheckerboard(M));
  EXPECT_EQ(Rows(M), (std::vector<std::string>{"01", "10"}));
  EXPECT_EQ(DrawsSince(1), 16);
  EXPECT_EQ(e.rec.polls, 4);
  EXPECT_EQ(M[0][1], 1);  // totals not touched
}

// Every generator over many seeds keeps what its constraints fix, keeps the grand total,
// leaves 0/1 cells with current totals, and never writes the observed matrix.
TEST(NullModelGenerators, MarginsKeptOverManySeeds) {
  const Matrix O = RandomMatrix(6, 9, 0.4, 11);
  const Matrix original = O;
  const std::vector<double> sites = {1, 2, 3, 1, 2, 3, 1, 2, 3}, species = {3, 1, 2, 2, 1, 3};
  std::vector<NullModelOptions> all;
  for (Constraint r : {kEq, kFixed, kProp, kUser})
    for (Constraint c : {kEq, kFixed, kProp, kUser})
      if (!(r == kFixed && c == kFixed)) all.push_back(Options(r, c));
  for (auto ff : {FixedFixedAlgorithm::SequentialSwap, FixedFixedAlgorithm::IndependentSwap,
                  FixedFixedAlgorithm::KnightsTour})
    all.push_back(Options(kFixed, kFixed, ff));

  for (const NullModelOptions& o : all) {
    SCOPED_TRACE(testing::Message() << "rows " << int(o.Rows) << " columns " << int(o.Columns)
                                    << " fixed-fixed " << int(o.FixedFixed));
    Engine e;
    e.Begin(O, o, sites, species);
    // A weighted fill with fixed rows (columns) places each row's (column's) occurrences
    // itself, so it keeps those totals too.
    const bool rowsKept = o.Rows == kFixed;
    const bool colsKept = o.Columns == kFixed;
    RandSeed = 77;
    for (int i = 0; i < 60; ++i) {
      const Matrix& S = e.Next(O);
      ASSERT_FALSE(e.sims.Interrupted());
      Matrix margins = S;
      CalculateMargins(margins, e.info);
      ASSERT_EQ(S, margins);
      for (int c = 1; c < S.Cols(); ++c)
        for (int r = 1; r < S.Rows(); ++r) ASSERT_TRUE(S[c][r] == 0 || S[c][r] == 1);
      ASSERT_EQ(S[0][0], O[0][0]);
      for (int r = 1; r < S.Rows() && rowsKept; ++r) ASSERT_EQ(S[0][r], O[0][r]) << "row " << r;
      for (int c = 1; c < S.Cols() && colsKept; ++c) ASSERT_EQ(S[c][0], O[c][0]) << "column " << c;
    }
    ASSERT_EQ(O, original);
  }
}

TEST(NullModelGenerators, ZeroWeightSiteIsNeverChosen) {
  const Matrix O = MakeMatrix({"1100", "0110", "1000"});
  Engine e;
  e.Begin(O, Options(kFixed, kUser), {0, 1, 1, 1});
  RandSeed = 3;
  for (int i = 0; i < 200; ++i) ASSERT_EQ(e.Next(O)[1][0], 0);
}

TEST(NullModelGenerators, UserLinesKeepTheirOwnLengthAndSumEveryWeight) {
  const Matrix O = MakeMatrix({"110", "011"});
  Engine e;
  e.Begin(O, Options(kFixed, kUser), {1, 1, 2, 4}, {});
  EXPECT_EQ(e.sims.SitesNumberLine(), (NumberLine{8, 0.125, 0.125, 0.25}));
  EXPECT_EQ(e.sims.SpeciesNumberLine(), (NumberLine{0, 0, 0}));  // no weights: sum 0
}

// The sequential swap is one chain: a burn-in of K swaps on the first call, then one swap per
// matrix. The independent swap starts every matrix from the observed one.
TEST(NullModelGenerators, SequentialChainVersusIndependentRestart) {
  const Matrix O = RandomMatrix(8, 10, 0.35, 5);
  Engine seq;
  seq.Begin(O, Options(kFixed, kFixed, FixedFixedAlgorithm::SequentialSwap));
  ASSERT_EQ(seq.sims.SwapCount(), kMinimumSwaps);
  RandSeed = 9;
  Matrix first = seq.Next(O);
  EXPECT_EQ(seq.rec.burnInMax, kMinimumSwaps);
  EXPECT_EQ(seq.rec.steps, kMinimumSwaps);
  EXPECT_EQ(seq.rec.endBurnIns, 1);
  EXPECT_TRUE(seq.sims.Done());

  // The burn-in is K swaps of the one-swap routine from the observed data.
  Matrix byHand = O;
  RandSeed = 9;
  for (int k = 0; k < kMinimumSwaps; ++k) seq.sims.SwapCheckerboard(byHand);
  EXPECT_EQ(CellsDiffering(first, byHand), 0);

  RandSeed = 21;
  Matrix previous = first;
  for (int i = 0; i < 20; ++i) {
    const Matrix& next = seq.Next(O);
    EXPECT_EQ(CellsDiffering(previous, next), 4);
    previous = next;
  }
  EXPECT_EQ(seq.rec.steps, kMinimumSwaps);  // no second burn-in

  Engine ind;
  ind.Begin(O, Options(kFixed, kFixed, FixedFixedAlgorithm::IndependentSwap));
  RandSeed = 9;
  EXPECT_EQ(CellsDiffering(ind.Next(O), first), 0);  // the same K swaps from O
  const Cardinal afterFirst = RandSeed;
  Matrix second = ind.Next(O);
  EXPECT_GT(CellsDiffering(second, first), 4);
  Engine fresh;
  fresh.Begin(O, Options(kFixed, kFixed, FixedFixedAlgorithm::IndependentSwap));
  RandSeed = afterFirst;
  EXPECT_EQ(CellsDiffering(fresh.Next(O), second), 0);
  EXPECT_EQ(ind.rec.steps, 0);  // the progress bar is not stepped

  // A new run restarts the chain from the observed data.
  seq.Begin(O, Options(kFixed, kFixed, FixedFixedAlgorithm::SequentialSwap));
  RandSeed = 9;
  EXPECT_EQ(CellsDiffering(seq.Next(O), first), 0);
}

// The independent swap's own attempt loop makes each matrix exactly as K calls of the one-swap
// routine from the observed matrix do (the same matrix and the same draws), polled before
// every attempt through a std::function, or through a plain function before every 16th, on
// shapes where the swap count is the minimum or the cells, and cells far apart.
namespace {
int64_t gIndependentSwapPolls = 0;
bool CountedIndependentSwapPoll() {
  ++gIndependentSwapPolls;
  return false;
}
}  // namespace

TEST(NullModelGenerators, IndependentSwapIsKOneSwapsFromTheObservedMatrix) {
  struct Shape {
    int species, sites;
    double fill;
  };
  for (const Shape& k : {Shape{2, 3, 0.5}, Shape{37, 9, 0.4}, Shape{300, 130, 0.35}}) {
    const Matrix O = RandomMatrix(k.species, k.sites, k.fill, 13);
    for (bool plain : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.species << " x " << k.sites << (plain ? " plain poll" : " std::function"));
      Engine e;
      e.Begin(O, Options(kFixed, kFixed, FixedFixedAlgorithm::IndependentSwap));
      if (plain) {
        NullModelServices services;
        services.Poll = &CountedIndependentSwapPoll;
        services.PollStride = 16;
        e.sims.BeginRun(O, e.info, Options(kFixed, kFixed, FixedFixedAlgorithm::IndependentSwap), {}, {}, services);
      }
      ASSERT_TRUE(e.sims.SwapsPossible());
      Matrix byHand = O;
      RandSeed = 8;
      int64_t stridedPolls = 0;
      for (int i = 0; i < 2; ++i) {  // the second matrix starts from O again
        byHand = O;
        gIndependentSwapPolls = 0;
        for (int32_t s = 0; s < e.sims.SwapCount(); ++s) ASSERT_TRUE(e.sims.SwapCheckerboard(byHand));
        stridedPolls += (gIndependentSwapPolls + 15) / 16;  // the attempts of this matrix, a poll per 16
      }
      const Cardinal after = RandSeed;
      const int64_t polls = e.rec.polls;
      e.rec.polls = 0;
      gIndependentSwapPolls = 0;
      RandSeed = 8;
      e.sims.ConstrainedRandomMatrix(O, e.S);
      e.sims.ConstrainedRandomMatrix(O, e.S);
      EXPECT_EQ(RandSeed, after);
      EXPECT_EQ(CellsDiffering(e.S, byHand), 0);
      EXPECT_EQ(plain ? gIndependentSwapPolls : e.rec.polls, plain ? stridedPolls : polls);
    }
  }
}

TEST(NullModelGenerators, SwapCountIsCellsButAtLeastThirtyThousand) {
  Engine e;
  e.Begin(RandomMatrix(2, 2, 0.5, 1), Options(kFixed, kFixed));
  EXPECT_EQ(e.sims.SwapCount(), 30000);
  e.Begin(RandomMatrix(180, 200, 0.3, 1), Options(kFixed, kFixed));
  EXPECT_EQ(e.sims.SwapCount(), 36000);
}

TEST(NullModelGenerators, CheckerboardDetection) {
  struct Case {
    std::vector<std::string> rows;
    bool has;
  };
  const Case cases[] = {
      {{"10", "01"}, true},           {{"110", "011"}, true},
      {{"111", "110", "100"}, false},  // nested rows
      {{"100", "111", "110"}, false},  // nested in another order
      {{"101", "101"}, false},        {{"1011"}, false},
      {{"1", "0", "1"}, false},        {{"1100", "0011", "1111"}, true},
  };
  for (const Case& k : cases) {
    const Matrix m = MakeMatrix(k.rows);
    EXPECT_EQ(HasCheckerboard(m, m.Cols() - 1, m.Rows() - 1), k.has) << k.rows[0];
  }
}

// With no checkerboard the observed matrix is the only one with its totals: both swap
// algorithms return it at once, without draws, instead of searching for ever.
TEST(NullModelGenerators, SwapsReturnTheObservedMatrixWhenItIsTheOnlyOne) {
  const Matrix O = MakeMatrix({"1110", "1100", "1111", "1000"});
  for (auto ff : {FixedFixedAlgorithm::SequentialSwap, FixedFixedAlgorithm::IndependentSwap}) {
    Engine e;
    e.Begin(O, Options(kFixed, kFixed, ff));
    EXPECT_FALSE(e.sims.SwapsPossible());
    RandSeed = 4;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e.Next(O), O);
    EXPECT_EQ(DrawsSince(4), 0);
    EXPECT_EQ(e.rec.polls, 0);
  }
}

TEST(NullModelGenerators, FixedFixedSelectionOutsideTheListGeneratesNothing) {
  const Matrix O = MakeMatrix({"10", "01"});
  const NullModelOptions o = NullModelOptionsFromItems(1, 1, -1, 0);
  EXPECT_EQ(o.FixedFixed, FixedFixedAlgorithm::None);
  Engine e;
  e.Begin(O, o);
  RandSeed = 4;
  e.Next(O);
  EXPECT_EQ(DrawsSince(4), 0);
  const NullModelOptions m = NullModelOptionsFromItems(3, 2, 2, 3);
  EXPECT_EQ(m.Rows, kUser);
  EXPECT_EQ(m.Columns, kProp);
  EXPECT_EQ(m.FixedFixed, FixedFixedAlgorithm::KnightsTour);
  EXPECT_EQ(m.Degenerate, DegeneratePolicy::Fix);
}
