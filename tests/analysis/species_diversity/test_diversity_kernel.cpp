// The species-diversity core alone: the four indices against hand-worked values, the draws of
// individuals against a plain walk over the rows with the program's generator, the sample
// draws, the default and user levels, and the curve statistics and file text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>
#include <string>

#include "analysis/species_diversity/SpeciesDiversityCurve.h"
#include "analysis/species_diversity/SpeciesDiversityDraws.h"
#include "analysis/species_diversity/SpeciesDiversityIndices.h"
#include "analysis/species_diversity/SpeciesDiversityLevels.h"
#include "analysis/species_diversity/SpeciesDiversityPresence.h"
#include "analysis/species_diversity/SpeciesDiversityReplay.h"
#include "classlib/Exceptions.h"
#include "classlib/Math.h"
#include "classlib/Random.h"

namespace {

using Counts = std::vector<int32_t>;

// One draw as the rows are walked: u in [1, T], the first species whose running sum reaches u.
int32_t WalkDraw(Counts& pool) {
  const int32_t T = std::accumulate(pool.begin(), pool.end(), 0);
  const int32_t u = 1 + Random(T);
  int32_t sum = 0;
  for (size_t s = 0; s < pool.size(); ++s) {
    sum += pool[s];
    if (sum >= u) {
      --pool[s];
      return static_cast<int32_t>(s);
    }
  }
  ADD_FAILURE() << "walk ran past the last species";
  return -1;
}

Counts Pseudo(size_t S, uint32_t seed, int32_t maxCount, bool zeros) {
  Counts c(S);
  uint64_t x = seed;
  for (size_t s = 0; s < S; ++s) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    c[s] = static_cast<int32_t>((x >> 33) % static_cast<uint64_t>(maxCount + 1));
    if (!zeros && c[s] == 0) c[s] = 1;
  }
  return c;
}

TEST(DiversityIndices, CountsFiveThreeTwo) {
  const Counts c{5, 3, 2};
  EXPECT_EQ(SpeciesRichness(c), 3);
  EXPECT_DOUBLE_EQ(Dominance(c, 10), 0.5);
  EXPECT_NEAR(HurlbertsPIE(c, 10), 31.0 / 45.0, 1e-15);
  EXPECT_NEAR(ShannonIndex(c, 10), -(0.5 * std::log(0.5) + 0.3 * std::log(0.3) + 0.2 * std::log(0.2)), 1e-15);
  EXPECT_NEAR(ShannonIndex(c, 10), 1.029653, 1e-6);
  // The table of functions follows the options' list order.
  EXPECT_EQ(DiversityIndex(DiversityIndexKind::Richness, c, 10), 3.0);
  EXPECT_EQ(DiversityIndex(DiversityIndexKind::HurlbertsPIE, c, 10), HurlbertsPIE(c, 10));
  EXPECT_EQ(DiversityIndex(DiversityIndexKind::Dominance, c, 10), 0.5);
  EXPECT_EQ(DiversityIndex(DiversityIndexKind::Shannon, c, 10), ShannonIndex(c, 10));
}

TEST(DiversityIndices, EdgesOfTheCounts) {
  // One individual: PIE 0 (not a division by zero), dominance 1, Shannon 0.
  const Counts one{0, 1, 0};
  EXPECT_EQ(HurlbertsPIE(one, 1), 0.0);
  EXPECT_EQ(Dominance(one, 1), 1.0);
  EXPECT_EQ(ShannonIndex(one, 1), 0.0);
  EXPECT_EQ(SpeciesRichness(one), 1);
  // Nothing above 0: dominance 0; zero counts add nothing to Shannon.
  EXPECT_EQ(Dominance(Counts{0, 0}, 3), 0.0);
  EXPECT_NEAR(ShannonIndex(Counts{0, 2, 0, 2}, 4), std::log(2.0), 1e-15);
  // Two individuals of two species: PIE = 2 / 1 * (1 - 1/2) = 1.
  EXPECT_DOUBLE_EQ(HurlbertsPIE(Counts{1, 1}, 2), 1.0);
}

// The tree finds the species the walk over the rows finds, draw after draw, zero counts
// included, and the pool's counts stay those of the walk.
TEST(DiversityDraws, EveryDrawIsTheWalksDraw) {
  for (size_t S : {1u, 2u, 7u, 64u, 200u, 333u}) {
    SCOPED_TRACE(S);
    Counts counts = Pseudo(S, static_cast<uint32_t>(S) * 17u, 9, true);
    counts[0] += 1;  // at least one individual
    IndividualPool pool;
    pool.Assign(counts);
    Counts walk = counts;
    const int32_t N = pool.Total();
    ASSERT_EQ(N, std::accumulate(counts.begin(), counts.end(), 0));
    for (int32_t i = 0; i < N; ++i) {
      RandSeed = 1000u + static_cast<uint32_t>(i);
      const int32_t expected = WalkDraw(walk);
      RandSeed = 1000u + static_cast<uint32_t>(i);
      ASSERT_EQ(pool.DrawOne(), expected) << "draw " << i;
    }
    EXPECT_EQ(pool.Total(), 0);
    for (size_t s = 0; s < S; ++s) EXPECT_EQ(pool.Count(static_cast<int32_t>(s)), 0);
  }
}

// Draws many at a time (a loop for each depth of the tree: 1 to 4 levels, and the general
// one beyond) and four pools in step (and one after another when the pools differ) take the
// species the walk takes, each pool from its own seed.
TEST(DiversityDraws, EveryDepthAndFourInStepDrawTheWalksSpecies) {
  for (size_t S : {5u, 200u, 333u, 5000u, 70000u}) {
    SCOPED_TRACE(S);
    Counts counts = Pseudo(S, static_cast<uint32_t>(S) * 7u, 6, true);
    counts[S / 2] += 400;
    IndividualPool pool;
    pool.Assign(counts);
    const int32_t k = std::min<int32_t>(300, pool.Total() - 1);
    // The walk's tallies of k draws from seed 1000 + q, and from a pool one individual short.
    auto walked = [&](uint32_t seed, bool short1) {
      Counts walk = counts, tally(S, 0);
      RandSeed = 999;
      if (short1) WalkDraw(walk);
      RandSeed = seed;
      for (int32_t d = 0; d < k; ++d) ++tally[static_cast<size_t>(WalkDraw(walk))];
      return tally;
    };
    IndividualPool work;
    work.Assign(counts);
    Counts tally(S, 0);
    uint32_t seed = 1000;
    work.Draw(k, seed, tally.data());
    EXPECT_EQ(tally, walked(1000, false));
    for (bool differ : {false, true}) {
      SCOPED_TRACE(differ ? "pools differ" : "pools alike");
      IndividualPool four[4];
      IndividualPool* pools[4];
      std::vector<Counts> tallies(4, Counts(S, 0)), firsts(4, Counts(S + 1, 0));
      int32_t* tallyOf[4];
      int32_t* firstsOf[4];
      int32_t firstCounts[4] = {0, 0, 0, 0};
      uint32_t seeds[4];
      for (int q = 0; q < 4; ++q) {
        four[q].Assign(counts);
        pools[q] = &four[q];
        tallyOf[q] = tallies[static_cast<size_t>(q)].data();
        firstsOf[q] = firsts[static_cast<size_t>(q)].data();
        seeds[q] = 1000u + static_cast<uint32_t>(q);
      }
      if (differ) {
        RandSeed = 999;
        four[2].DrawOne();
      }
      IndividualPool::DrawFour(pools, seeds, tallyOf, firstsOf, firstCounts, k);
      for (int q = 0; q < 4; ++q) {
        const Counts expected = walked(1000u + static_cast<uint32_t>(q), differ && q == 2);
        EXPECT_EQ(tallies[static_cast<size_t>(q)], expected) << "pool " << q;
        const int32_t richness = static_cast<int32_t>(
            std::count_if(expected.begin(), expected.end(), [](int32_t c) { return c > 0; }));
        EXPECT_EQ(firstCounts[q], richness) << "pool " << q;
      }
    }
  }
}

TEST(DiversityDraws, RarefactionLeavesThePoolAndTakesTheWholeSampleAtN) {
  const Counts counts{5, 0, 3, 2};
  IndividualPool pool, work;
  pool.Assign(counts);
  Counts tally(4, 0);
  RandSeed = 99;
  DoRandomDraw(pool, 10, work, tally);
  EXPECT_EQ(tally, counts);
  EXPECT_EQ(pool.Total(), 10);
  for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(pool.Count(s), counts[static_cast<size_t>(s)]);
  // Level 1: one individual of a species that has some.
  for (uint32_t seed = 1; seed < 40; ++seed) {
    Counts one(4, 0);
    RandSeed = seed;
    DoRandomDraw(pool, 1, work, one);
    EXPECT_EQ(std::accumulate(one.begin(), one.end(), 0), 1);
    EXPECT_EQ(one[1], 0);
  }
  // More than the pool holds is refused, not walked past the last species.
  EXPECT_THROW(DoRandomDraw(pool, 11, work, tally), ERangeError);
}

// Accumulation extends one subsample: richness never falls from one level to the next, and
// after N draws the tally is the sample.
TEST(DiversityDraws, AccumulationGrowsToTheWholeSample) {
  const Counts counts = Pseudo(30, 5, 6, true);
  const int32_t N = std::accumulate(counts.begin(), counts.end(), 0);
  const std::vector<int32_t> levels = setDefaultAbundanceLevels(N, 20);
  IndividualPool base, pool;
  base.Assign(counts);
  RandSeed = 3;
  for (int iteration = 0; iteration < 50; ++iteration) {
    pool.CopyFrom(base);
    Counts tally(counts.size(), 0);
    int32_t drawn = 0, richness = 0;
    for (int32_t level : levels) {
      Accumulation_DoRandomDraw(pool, level - drawn, tally);
      drawn = level;
      ASSERT_EQ(std::accumulate(tally.begin(), tally.end(), 0), level);
      const int32_t r = SpeciesRichness(tally);
      ASSERT_GE(r, richness) << "level " << level;
      richness = r;
    }
    Accumulation_DoRandomDraw(pool, N - drawn, tally);
    EXPECT_EQ(tally, counts);
  }
  Counts tally(counts.size(), 0);
  EXPECT_THROW(Accumulation_DoRandomDraw(pool, 1, tally), ERangeError);
}

// The poll is asked before the first draw and then every kDrawsPerPoll draws; asking takes no
// step of the random source, so a subsample with a poll is the one without it. A poll that
// says stop ends the draw there.
TEST(DiversityDraws, IndividualDrawsPollOnTheWayAndStopWhenTold) {
  const Counts counts{3000, 1, 2500, 700};
  const int32_t k = 5000;
  IndividualPool pool, work;
  pool.Assign(counts);
  Counts plain(4, 0);
  RandSeed = 21;
  DoRandomDraw(pool, k, work, plain);
  const Cardinal after = RandSeed;

  int polls = 0;
  Counts polled(4, 0);
  RandSeed = 21;
  EXPECT_TRUE(DoRandomDraw(pool, k, work, polled, [&] { return ++polls > 99; }));
  EXPECT_EQ(polled, plain);
  EXPECT_EQ(RandSeed, after);
  EXPECT_EQ(polls, (k + kDrawsPerPoll - 1) / kDrawsPerPoll);

  for (bool accumulation : {false, true}) {
    SCOPED_TRACE(accumulation);
    polls = 0;
    Counts part(4, 0);
    auto stopAtThird = [&] { return ++polls == 3; };
    IndividualPool own;
    own.Assign(counts);
    const bool done = accumulation ? Accumulation_DoRandomDraw(own, k, part, stopAtThird)
                                   : DoRandomDraw(pool, k, work, part, stopAtThird);
    EXPECT_FALSE(done);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(std::accumulate(part.begin(), part.end(), 0), 2 * kDrawsPerPoll);
  }
}

TEST(DiversityDraws, SampleDraws) {
  // Three samples of two species: [sample][species].
  Matrix samples(3, 2);
  samples[0][0] = 1;
  samples[1][0] = 10;
  samples[1][1] = 2;
  samples[2][1] = 100;
  std::vector<uint8_t> picked(3);
  // Without replacement, level 3 is every sample once, whatever the seed.
  for (uint32_t seed = 1; seed < 20; ++seed) {
    Counts tally(2, 0);
    RandSeed = seed;
    ASSERT_TRUE(DoSampleDrawIndependent(samples, 3, picked, tally));
    EXPECT_EQ(tally, (Counts{11, 102}));
  }
  // With replacement: each draw adds the sample Random(M) names, repeats counting twice.
  bool repeated = false;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    RandSeed = seed;
    Counts expected(2, 0);
    int seen[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const int32_t j = Random(3);
      ++seen[j];
      expected[0] += samples[j][0];
      expected[1] += samples[j][1];
    }
    repeated = repeated || *std::max_element(seen, seen + 3) > 1;
    Counts tally(2, 0);
    RandSeed = seed;
    DoSampleDrawAccumulation(samples, 3, tally);
    EXPECT_EQ(tally, expected);
  }
  EXPECT_TRUE(repeated);
  // A pick that cannot find an unpicked sample gives up after its allowance plus one draw and
  // adds nothing.
  Counts tally(2, 0);
  RandSeed = 5;
  EXPECT_FALSE(DoSampleDrawIndependent(samples, 4, picked, tally));
  EXPECT_EQ(tally, (Counts{0, 0}));
  uint32_t replay = 5;
  int found = 0;
  bool flags[3] = {false, false, false};
  // Replays the draws: three successful picks, then kPickedDrawsAllowed picked ones and one more.
  auto step = [&replay] {
    replay = replay * 134775813u + 1u;
    return static_cast<int32_t>((3ull * replay) >> 32);
  };
  while (found < 3) {
    const int32_t j = step();
    if (!flags[j]) {
      flags[j] = true;
      ++found;
    }
  }
  for (int k = 0; k < kPickedDrawsAllowed + 1; ++k) step();
  EXPECT_EQ(RandSeed, replay);
}

// The picks as the obvious loop makes them, one draw after another.
bool ReferencePick(int32_t M, int32_t k, std::vector<uint8_t>& Picked, std::vector<int32_t>& Order) {
  std::fill(Picked.begin(), Picked.end(), uint8_t{0});
  Order.clear();
  for (int32_t pick = 0; pick < k; ++pick) {
    int32_t j = Random(M);
    int32_t pickedDraws = 0;
    while (Picked[static_cast<size_t>(j)] != 0) {
      if (++pickedDraws == kPickedDrawsAllowed) {
        Random(M);
        return false;
      }
      j = Random(M);
    }
    Picked[static_cast<size_t>(j)] = 1;
    Order.push_back(j);
  }
  return true;
}

// The picks, worked out a block of draws ahead, are the obvious loop's, and leave the random
// source where it does: one sample, a pick that ends a block or runs past one, and at 20,000
// samples the last picks, which often draw their allowance of picked samples and fail; with
// wide vectors and without.
TEST(DiversityDraws, SamplePicksAreTheOneByOnePicks) {
  const bool wide = WideSamplePicks();
  for (bool useWide : {false, true}) {
    SetWideSamplePicks(useWide);
    SCOPED_TRACE(testing::Message() << "wide " << useWide);
    if (WideSamplePicks() != useWide) continue;
    int failures = 0;
    for (int32_t M : {1, 3, 16, 17, 50, 20000}) {
      std::vector<uint8_t> picked(static_cast<size_t>(M)), expectedPicked(picked);
      std::vector<int32_t> order(static_cast<size_t>(M)), expectedOrder;
      for (int32_t k : {0, 1, M / 2, M - 1, M}) {
        for (uint32_t seed : {1u, 77u, 123456789u, 4000000000u}) {
          SCOPED_TRACE(testing::Message() << "M " << M << " level " << k << " seed " << seed);
          RandSeed = seed;
          const bool expected = ReferencePick(M, k, expectedPicked, expectedOrder);
          const uint32_t after = RandSeed;
          failures += expected ? 0 : 1;
          RandSeed = seed;
          ASSERT_EQ(SampleRarefactionPick(M, k, picked, order), expected);
          EXPECT_EQ(RandSeed, after);
          EXPECT_EQ(picked, expectedPicked);
          EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(expectedOrder.size())),
                    expectedOrder);
          RandSeed = seed;
          ASSERT_EQ(SampleRarefactionPick(M, k, picked), expected);
          EXPECT_EQ(RandSeed, after);
        }
      }
    }
    EXPECT_GT(failures, 0);
  }
  SetWideSamplePicks(wide);
}

// The richness and individuals of a subsample of samples from the samples' species bits are
// those of the subsample's added counts: one species, a word's worth and one more, a wide
// vector's worth and one more, empty samples, a level of 1 and of every sample, and samples
// drawn more than once; with wide vectors and without.
TEST(DiversityDraws, SamplePresenceGivesTheAddedSubsamplesRichness) {
  const bool wide = WidePresenceUnion();
  for (bool useWide : {false, true}) {
    SetWidePresenceUnion(useWide);
    if (WidePresenceUnion() != useWide) continue;
    for (int32_t S : {1, 63, 64, 65, 130, 512, 577}) {
      SCOPED_TRACE(testing::Message() << S << " species, wide " << useWide);
      const int32_t M = 7;
      Matrix samples(M, S);
      for (int32_t j = 0; j < M; ++j) {
        // Sample 0 empty, sample 1 only the last species, the others sparse.
        const Counts c = Pseudo(static_cast<size_t>(S), static_cast<uint32_t>(S * 31 + j), 4, true);
        for (int32_t s = 0; s < S; ++s)
          samples[j][s] = j == 0   ? 0
                          : j == 1 ? (s == S - 1 ? 3 : 0)
                                   : (c[static_cast<size_t>(s)] > 2 ? c[static_cast<size_t>(s)] : 0);
      }
      SamplePresence presence;
      presence.Assign(samples);
      std::vector<uint8_t> picked(M);
      std::vector<int32_t> drawn(M);
      for (int32_t k : {1, 2, 3, M}) {
        for (uint32_t seed = 1; seed < 30; ++seed) {
          SCOPED_TRACE(testing::Message() << "level " << k << " seed " << seed);
          const std::span<const int32_t> some(drawn.data(), static_cast<size_t>(k));
          Counts tally(static_cast<size_t>(S), 0);
          RandSeed = seed;
          ASSERT_TRUE(SampleRarefactionPick(M, k, picked, drawn));
          for (int32_t j = 0; j < M; ++j)
            if (picked[static_cast<size_t>(j)] != 0) AddColumnToList(samples, j, tally);
          int64_t individuals = -1;
          EXPECT_EQ(presence.RichnessOfDrawn(some, individuals), SpeciesRichness(tally));
          EXPECT_EQ(individuals, std::accumulate(tally.begin(), tally.end(), int64_t{0}));
          std::fill(tally.begin(), tally.end(), 0);
          RandSeed = seed;
          SampleAccumulationPick(M, k, drawn);
          for (int32_t j : some) AddColumnToList(samples, j, tally);
          individuals = -1;
          EXPECT_EQ(presence.RichnessOfDrawn(some, individuals), SpeciesRichness(tally));
          EXPECT_EQ(individuals, std::accumulate(tally.begin(), tally.end(), int64_t{0}));
        }
      }
      // Only the empty sample: nothing held.
      const int32_t empty[] = {0};
      int64_t individuals = -1;
      EXPECT_EQ(presence.RichnessOfDrawn(empty, individuals), 0);
      EXPECT_EQ(individuals, 0);
    }
  }
  SetWidePresenceUnion(wide);
}

TEST(DiversityLevels, DefaultLevels) {
  std::vector<int32_t> odd;
  for (int32_t v = 1; v <= 99; v += 2) odd.push_back(v);
  EXPECT_EQ(setDefaultAbundanceLevels(100, 50), odd);
  EXPECT_EQ(setDefaultAbundanceLevels(10, 4), (std::vector<int32_t>{1, 4, 6, 8}));
  // Three singletons: the fourth level would reach N and is left out; the repeat stays.
  EXPECT_EQ(setDefaultAbundanceLevels(3, 4), (std::vector<int32_t>{1, 2, 2}));
  EXPECT_TRUE(setDefaultAbundanceLevels(5, 0).empty());
  // Samples: step (M + 1) / L; a level may equal the number of samples.
  EXPECT_EQ(SetDefaultSampleLevels(10, 4), (std::vector<int32_t>{1, 4, 6, 9}));
  EXPECT_EQ(SetDefaultSampleLevels(4, 2), (std::vector<int32_t>{1, 4}));
  EXPECT_TRUE(SetDefaultSampleLevels(1, 0).empty());
  for (int32_t M = 2; M <= 100; ++M) {
    const std::vector<int32_t> levels = SetDefaultSampleLevels(M, static_cast<int32_t>(std::lround(M * 0.4)));
    for (int32_t level : levels) EXPECT_LE(level, M) << M;
  }
}

TEST(DiversityLevels, UserLines) {
  EXPECT_EQ(LevelsFromLines({"10", "2.7", "abc", "-3", "0", " 7 x"}), (std::vector<int32_t>{10, 2, 1, 1, 1, 7}));
  EXPECT_EQ(FirstLevelNotPositive({"5", "0", "20"}), 2);
  EXPECT_EQ(FirstLevelNotPositive({"5", "20"}), 0);
  EXPECT_EQ(FirstLevelNotPositive({"5", "x"}), 2);
}

TEST(DiversityCurve, StatisticsPositions) {
  struct Case {
    int I;
    double low, high;
  };
  // Values 0 .. I - 1 shuffled: the sorted value at a position is the position.
  for (const Case& c : {Case{1000, 24, 974}, Case{100, 2, 97}, Case{1, 0, 0}, Case{2, 0, 1}}) {
    SCOPED_TRACE(c.I);
    std::vector<double> v(static_cast<size_t>(c.I));
    for (int i = 0; i < c.I; ++i) v[static_cast<size_t>((i * 37) % c.I)] = i;
    if (c.I == 1000 || c.I == 100) {
      ASSERT_EQ(std::set<double>(v.begin(), v.end()).size(), v.size());
    }
    const TCurveStatistics s = CurveStatistics(v);
    EXPECT_EQ(s.Low, c.low);
    EXPECT_EQ(s.High, c.high);
    EXPECT_DOUBLE_EQ(s.Mean, (c.I - 1) / 2.0);
    EXPECT_DOUBLE_EQ(s.Median, (c.I - 1) / 2.0);
    if (c.I == 1) {
      EXPECT_EQ(s.Variance, 0.0);
    } else if (c.I == 2) {
      EXPECT_DOUBLE_EQ(s.Variance, 0.5);
    }
  }
}

// Runs of equal values, as a level's richness gives: the median and the tails are the values
// at their places in the sorted order, for odd and even counts; whole numbers in a short range
// (counted), spread wide, and with fractions (selected).
TEST(DiversityCurve, StatisticsOfTiedValuesAreTheSortedOnes) {
  const std::function<double(int32_t)> forms[] = {[](int32_t x) { return x - 2.0; },
                                                   [](int32_t x) { return x * 1000.0; },
                                                   [](int32_t x) { return x * 0.25 + 0.125; }};
  for (size_t f = 0; f < std::size(forms); ++f) {
    for (int I : {1, 2, 3, 4, 7, 40, 41, 999, 1000}) {
      for (int32_t spread : {1, 3, 50}) {
        SCOPED_TRACE(testing::Message() << I << " values, " << spread + 1 << " distinct, form " << f);
        const Counts c = Pseudo(static_cast<size_t>(I), static_cast<uint32_t>(I * 7 + spread), spread, true);
        std::vector<double> v(c.size());
        std::transform(c.begin(), c.end(), v.begin(), forms[f]);
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        const size_t m = sorted.size() / 2;
        const double median = sorted.size() % 2 == 1 ? sorted[m] : (sorted[m - 1] + sorted[m]) * 0.5;
        const TCurveStatistics s = CurveStatistics(v);
        EXPECT_EQ(s.Median, median);
        EXPECT_EQ(s.Low, sorted[static_cast<size_t>(Trunc(0.025 * (I - 1)))]);
        EXPECT_EQ(s.High, sorted[static_cast<size_t>(Round(0.975 * (I - 1)))]);
      }
    }
  }
}

TEST(DiversityCurve, FileText) {
  const std::vector<std::vector<std::string>> rows{{"Abundance", "A", ""}, {"10(Obs.)", "3.00000", "0.00000"}};
  // An empty cell between blanks is "", so the line keeps its width.
  EXPECT_EQ(CurveText(rows, false), "Abundance A \"\"\r\n10(Obs.) 3.00000 0.00000\r\n");
  EXPECT_EQ(CurveText(rows, true), "Abundance,A,,\r\n10(Obs.),3.00000,0.00000,\r\n");
}

}  // namespace

// Subsamples replayed on worker threads from their noted seeds, four in step, give the values
// the subsamples drawn in turn give, and leave the random source where they leave it: two
// rarefaction levels (one small enough to be put back) and an accumulation over several
// levels, every index, over batches enough to keep several workers busy, with an odd count
// left over.
TEST(DiversityDraws, ReplayedSubsamplesAreTheSubsamplesInTurn) {
  Counts counts;
  for (int s = 0; s < 300; ++s) counts.push_back(s % 7 == 0 ? 0 : 1 + (s * 37) % 23);
  IndividualPool pool, work;
  pool.Assign(counts);
  work.Assign(counts);
  constexpr size_t kIterations = 403;
  for (int kind = 0; kind < 4; ++kind)
    // A level small beside the species is put back into the pools after each subsample.
    for (const std::vector<int32_t>& levels :
         {std::vector<int32_t>{517}, std::vector<int32_t>{3, 40, 41, 600}, std::vector<int32_t>{60}}) {
      const bool accumulation = levels.size() > 1;
      std::vector<double> expected(levels.size() * kIterations), got(expected.size());
      Counts tally(counts.size());
      RandSeed = 31;
      for (size_t t = 0; t < kIterations; ++t) {
        std::fill(tally.begin(), tally.end(), 0);
        work.CopyFrom(pool);
        int32_t drawn = 0;
        for (size_t l = 0; l < levels.size(); ++l) {
          if (accumulation)
            Accumulation_DoRandomDraw(work, levels[l] - drawn, tally);
          else
            DoRandomDraw(pool, levels[l], work, tally);
          drawn = levels[l];
          expected[l * kIterations + t] = DiversityIndex(static_cast<DiversityIndexKind>(kind), tally, levels[l]);
        }
      }
      const Cardinal after = RandSeed;
      const Counts lastTally = tally;
      for (int workers : {0, 3}) {
        std::fill(got.begin(), got.end(), -1.0);
        RandSeed = 31;
        SubsampleReplay replay(pool, static_cast<DiversityIndexKind>(kind), levels, workers, got, kIterations, 0);
        for (size_t t = 0; t < kIterations; ++t) replay.Add(t);
        replay.Finish();
        const std::string where = "kind " + std::to_string(kind) + (accumulation ? " accumulation" : " rarefaction") +
                                  " workers " + std::to_string(workers);
        EXPECT_EQ(RandSeed, after) << where;
        EXPECT_EQ(got, expected) << where;
        Counts last(counts.size());
        replay.LastTally(last);
        EXPECT_EQ(last, lastTally) << where;
      }
    }
}
