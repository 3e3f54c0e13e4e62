// The niche-overlap core alone: pair overlaps against values worked by hand, the choice of
// algorithm, the first simulated matrix of each algorithm walked draw by draw with the
// generator's formula, the tie rule of the permuting algorithms, and what each algorithm keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/niche_overlap/NicheOverlapSims.h"
#include "classlib/Exceptions.h"
#include "classlib/Random.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

NicheInput Input(const Rows& rows) {
  return ReadNicheInput(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()),
                        [&](int c, int s) { return rows[static_cast<size_t>(s)][static_cast<size_t>(c)]; });
}

std::vector<double> ObservedPairs(const Rows& rows, NicheIndex index) {
  NicheOverlapSims sims;
  sims.Begin(Input(rows), NicheAlgorithm::RA3, index);
  std::vector<double> out;
  sims.StandardizeMatrix();
  if (index == NicheIndex::Pianka) {
    sims.PiankaIndexArray(out);
  } else {
    sims.CzekanowskiIndexArray(out);
  }
  return out;
}

std::vector<std::string> Texts(const std::vector<double>& v) {
  std::vector<std::string> out;
  for (double x : v) out.push_back(PairIndexText(x));
  return out;
}

// The generator written out: the next seed and its real.
struct Lcg {
  uint32_t seed;
  double Next() {
    seed = seed * 134775813u + 1u;
    return seed / 4294967296.0;
  }
};

TEST(NichePairs, IndicesWorkedByHand) {
  // Proportions: A = .5 .25 .25 0, B = .25 each, C = 0 0 .75 .25.
  const Rows abc = {{"4", "2", "2", "0"}, {"1", "1", "1", "1"}, {"0", "0", "3", "1"}};
  EXPECT_EQ(Texts(ObservedPairs(abc, NicheIndex::Pianka)),
            (std::vector<std::string>{"0.8164966", "0.3872983", "0.6324555"}));
  EXPECT_EQ(Texts(ObservedPairs(abc, NicheIndex::Czekanowski)), (std::vector<std::string>{"0.75", "0.25", "0.5"}));
  // AB by hand: .25 / sqrt(.375 * .25).
  EXPECT_DOUBLE_EQ(ObservedPairs(abc, NicheIndex::Pianka)[0], 0.25 / std::sqrt(0.375 * 0.25));

  struct Case {
    const char* name;
    Rows rows;
    double pianka, czekanowski;
  };
  const Case cases[] = {
      {"identical proportions", {{"1", "2", "3"}, {"2", "4", "6"}}, 1, 1},
      {"no shared state", {{"1", "0", "0"}, {"0", "5", "5"}}, 0, 0},
      // "x" reads as 0, a text that begins with a number reads as that number.
      {"x cells and leading numbers", {{"x", "2abc", "2"}, {"3", "1", "1"}}, 0.2 / std::sqrt(0.5 * (0.36 + 0.08)),
       1 - 0.5 * (0.6 + 0.3 + 0.3)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_NEAR(ObservedPairs(k.rows, NicheIndex::Pianka)[0], k.pianka, 1e-15);
    EXPECT_NEAR(ObservedPairs(k.rows, NicheIndex::Czekanowski)[0], k.czekanowski, 1e-15);
  }
  EXPECT_EQ(Texts(ObservedPairs({{"1", "1"}, {"2", "2"}}, NicheIndex::Pianka)), std::vector<std::string>{"1"});
}

// A row without a positive total has proportions 0: Pianka 0 against everything, Czekanowski
// 0.5 against a species with a positive row (1 against another empty row).
TEST(NichePairs, AnEmptyRowHasOverlapZeroOrOneHalf) {
  const Rows rows = {{"0", "0"}, {"1", "3"}, {"-1", "0"}};
  EXPECT_EQ(Texts(ObservedPairs(rows, NicheIndex::Pianka)), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(Texts(ObservedPairs(rows, NicheIndex::Czekanowski)), (std::vector<std::string>{"0.5", "1", "0.5"}));
}

// Each proportion is the value over its row's total added in state order, the quotient itself
// (not the value times the total's reciprocal), for row lengths on both sides of the quotients
// taken at once, and rows whose total is not positive are all 0.
TEST(NichePairs, ProportionsAreQuotientsOfTheRowTotal) {
  uint32_t s = 5;
  for (int N : {1, 3, 7, 8, 9, 15, 16, 17, 100}) {
    const int S = 6;
    std::vector<double> values(static_cast<size_t>(S) * N), p(values.size(), -1);
    for (double& v : values) {
      s = s * 1103515245u + 12345u;
      v = ((s >> 8) % 100000) / 7.0 + 1;
    }
    std::fill(values.begin() + 4 * N, values.begin() + 5 * N, 0.0);  // total 0
    values[static_cast<size_t>(5) * N] = -1e9;                         // total below 0
    StandardizeRows(S, N, values.data(), p.data());
    for (int r = 0; r < S; ++r) {
      double total = 0;
      for (int c = 0; c < N; ++c) total += values[static_cast<size_t>(r) * N + c];
      for (int c = 0; c < N; ++c) {
        const size_t k = static_cast<size_t>(r) * N + c;
        EXPECT_EQ(p[k], total > 0 ? values[k] / total : 0.0) << N << " states, row " << r << ", state " << c;
      }
    }
  }
}

// Many species: the four-at-a-time pair loop gives each pair exactly what one pair alone gives.
TEST(NichePairs, EveryPairMatchesItsOwnComputation) {
  Rows rows;
  uint32_t s = 99;
  for (int r = 0; r < 11; ++r) {
    rows.emplace_back();
    for (int c = 0; c < 7; ++c) {
      s = s * 1103515245u + 12345u;
      rows.back().push_back(std::to_string((s >> 16) % 9));
    }
  }
  for (NicheIndex index : {NicheIndex::Pianka, NicheIndex::Czekanowski}) {
    const std::vector<double> all = ObservedPairs(rows, index);
    size_t k = 0;
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t j = i + 1; j < rows.size(); ++j, ++k)
        EXPECT_EQ(all[k], ObservedPairs({rows[i], rows[j]}, index)[0]) << i << "," << j;
    EXPECT_EQ(k, all.size());
  }
}

// A resource state beyond the range of a double is the overflow error, not a state of 0; one
// too small to tell from 0 reads 0.
TEST(NicheInputReading, AnOverflowingStateRaisesTheOverflowError) {
  for (const char* text : {"1e400", "-1e400"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Input({{"1", "2"}, {text, "3"}}), EOverflow);
  }
  const NicheInput in = Input({{"1", "x"}, {"1e-400", "2,5"}});
  EXPECT_EQ(in.Observed, (std::vector<double>{1, 0, 0, 2}));
  EXPECT_EQ(in.Excluded, (std::vector<uint8_t>{0, 1, 0, 0}));
}

TEST(NicheAlgorithms, OptionsChooseTheAlgorithm) {
  EXPECT_EQ(ChooseNicheAlgorithm(true, false), NicheAlgorithm::RA1);
  EXPECT_EQ(ChooseNicheAlgorithm(true, true), NicheAlgorithm::RA2);
  EXPECT_EQ(ChooseNicheAlgorithm(false, false), NicheAlgorithm::RA3);
  EXPECT_EQ(ChooseNicheAlgorithm(false, true), NicheAlgorithm::RA4);
}

TEST(NicheAlgorithms, KeysRoundToFiveDecimalsHalfToEven) {
  EXPECT_EQ(PermutationKey(0.015625), 1562);  // 1562.5 exactly
  EXPECT_EQ(PermutationKey(0.046875), 4688);  // 4687.5 exactly
  EXPECT_EQ(PermutationKey(0.123456), 12346);
  EXPECT_EQ(PermutationKey(0.999996), 100000);
  EXPECT_EQ(PermutationKey(0.0), 0);
}

// The keys of a row as the draws in turn give them, one PermutationKey each, for rows shorter
// than, equal to and longer than the draws taken at once, and the seed they leave; among them
// keys that lie exactly halfway (the seeds j 2^26, j odd: j 1562.5) at the first and last
// places of the draws taken at once, rounded to even either way.
TEST(NicheAlgorithms, DrawnKeysAreTheKeysInTurn) {
  constexpr uint32_t A = 134775813u;
  uint32_t inverse = A;  // A^-1 mod 2^32, by Newton's steps
  for (int k = 0; k < 5; ++k) inverse *= 2u - A * inverse;
  ASSERT_EQ(A * inverse, 1u);
  auto back = [&](uint32_t seed, int steps) {
    for (int k = 0; k < steps; ++k) seed = (seed - 1u) * inverse;
    return seed;
  };
  int halves = 0;
  for (int m : {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 48, 100}) {
    std::vector<uint32_t> starts = {1u, 2463534242u};
    for (int place : {0, 7, 8, 15, 16, 31, m - 1})
      for (uint32_t j : {1u, 3u})
        if (place < m) starts.push_back(back(j << 26, place + 1));
    for (uint32_t start : starts) {
      Lcg g{start};
      std::vector<int32_t> expected;
      for (int t = 0; t < m; ++t) {
        expected.push_back(PermutationKey(g.Next()));
        halves += g.seed % (1u << 26) == 0 && (g.seed >> 26) % 2 == 1;
      }
      std::vector<int32_t> keys(static_cast<size_t>(m + 16), -1);
      uint32_t seed = start;
      NicheOverlapSims::DrawKeys(seed, m, keys.data());
      EXPECT_EQ(std::vector<int32_t>(keys.begin(), keys.begin() + m), expected) << m << " from " << start;
      EXPECT_EQ(seed, g.seed) << m << " from " << start;
    }
  }
  EXPECT_GT(halves, 100);
}

// The first simulated matrix of each algorithm, walked by hand: species by species, state by
// state, one draw for each cell that takes one.
TEST(NicheAlgorithms, FirstMatrixFollowsTheDrawOrder) {
  const Rows rows = {{"5", "0", "2", "x"}, {"1.5", "3", "0", "4"}};
  const double obs[2][4] = {{5, 0, 2, 0}, {1.5, 3, 0, 4}};
  const bool x[2][4] = {{false, false, false, true}, {false, false, false, false}};
  const uint32_t seed = 20261210u;
  for (NicheAlgorithm a : {NicheAlgorithm::RA1, NicheAlgorithm::RA2, NicheAlgorithm::RA3, NicheAlgorithm::RA4}) {
    SCOPED_TRACE(static_cast<int>(a));
    Lcg g{seed};
    double expected[2][4] = {};
    for (int s = 0; s < 2; ++s) {
      if (a == NicheAlgorithm::RA1 || a == NicheAlgorithm::RA2) {
        for (int c = 0; c < 4; ++c) {
          const bool zero = x[s][c] || (a == NicheAlgorithm::RA2 && obs[s][c] == 0);
          expected[s][c] = zero ? 0 : g.Next();
        }
        continue;
      }
      std::vector<int> cells;
      for (int c = 0; c < 4; ++c)
        if (!x[s][c] && !(a == NicheAlgorithm::RA4 && obs[s][c] == 0)) cells.push_back(c);
      std::vector<double> keys;
      for (size_t t = 0; t < cells.size(); ++t) keys.push_back(std::nearbyint(g.Next() * 1e5));  // half to even
      for (size_t t = 0; t < cells.size(); ++t) {
        // rank = keys below, plus equal keys of earlier cells
        size_t rank = 0;
        for (size_t u = 0; u < cells.size(); ++u) rank += keys[u] < keys[t] || (keys[u] == keys[t] && u < t);
        expected[s][cells[rank]] = obs[s][cells[t]];
      }
    }
    NicheOverlapSims sims;
    sims.Begin(Input(rows), a, NicheIndex::Pianka);
    RandSeed = seed;
    sims.RandomizeMatrix();
    EXPECT_EQ(RandSeed, g.seed) << "one draw per cell that takes one, none elsewhere";
    for (int s = 0; s < 2; ++s)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(sims.SimulatedMatrix()[static_cast<size_t>(s * 4 + c)], expected[s][c]) << s << c;
  }
}

// Two equal keys: the earlier cell's value takes the lower rank, so both values stay put when
// the keys of a two-cell row tie.
TEST(NicheAlgorithms, EqualKeysRankInCellOrder) {
  // A seed whose next two draws round to the same key (found by a search over seeds).
  const uint32_t seed = 486478669u;
  Lcg g{seed};
  ASSERT_EQ(PermutationKey(g.Next()), PermutationKey(g.Next()));
  NicheOverlapSims sims;
  sims.Begin(Input({{"7", "9"}, {"1", "1"}}), NicheAlgorithm::RA3, NicheIndex::Pianka);
  RandSeed = seed;
  sims.RandomizeMatrix();
  EXPECT_EQ(sims.SimulatedMatrix()[0], 7);
  EXPECT_EQ(sims.SimulatedMatrix()[1], 9);
}

// Rows of every length from one cell to past the longest that is ranked by counting, with "x"
// cells among them and every value its own: each simulated row is the observed one moved by its
// keys' ranks, equal keys in cell order, however the row is ranked. Three matrices, so that
// equal keys occur in rows of either kind.
TEST(NicheAlgorithms, PermutedRowsFollowTheKeyRanksAtEveryLength) {
  const int N = NicheOverlapSims::kCountedRow + 24;
  Rows rows(static_cast<size_t>(N));
  for (int s = 0; s < N; ++s)
    for (int c = 0; c < N; ++c)
      rows[static_cast<size_t>(s)].push_back(c > s || (c + s) % 17 == 4 ? "x" : std::to_string(s * 1000 + c + 1));
  const NicheInput in = Input(rows);
  NicheOverlapSims sims;
  sims.Begin(in, NicheAlgorithm::RA3, NicheIndex::Pianka);
  Lcg g{424242u};
  RandSeed = g.seed;
  int ties = 0;
  std::vector<int> lengths;
  for (int it = 0; it < 3; ++it) {
    sims.RandomizeMatrix();
    for (int s = 0; s < N; ++s) {
      const size_t base = static_cast<size_t>(s) * N;
      std::vector<int> cells;
      for (int c = 0; c < N; ++c)
        if (!in.Excluded[base + c]) cells.push_back(c);
      std::vector<std::pair<int32_t, int>> keys;
      for (size_t t = 0; t < cells.size(); ++t) keys.emplace_back(PermutationKey(g.Next()), static_cast<int>(t));
      std::sort(keys.begin(), keys.end());
      std::vector<double> expected(static_cast<size_t>(N), 0.0);
      for (size_t rank = 0; rank < keys.size(); ++rank) {
        ties += rank > 0 && keys[rank].first == keys[rank - 1].first;
        expected[static_cast<size_t>(cells[rank])] = in.Observed[base + cells[static_cast<size_t>(keys[rank].second)]];
      }
      const std::vector<double> got(sims.SimulatedMatrix().begin() + static_cast<std::ptrdiff_t>(base),
                                    sims.SimulatedMatrix().begin() + static_cast<std::ptrdiff_t>(base + N));
      ASSERT_EQ(got, expected) << "row of " << cells.size() << " cells, matrix " << it;
      lengths.push_back(static_cast<int>(cells.size()));
    }
  }
  EXPECT_EQ(RandSeed, g.seed);
  EXPECT_GT(ties, 3) << "equal keys met";
  EXPECT_EQ(*std::min_element(lengths.begin(), lengths.end()), 1);
  EXPECT_GT(*std::max_element(lengths.begin(), lengths.end()), NicheOverlapSims::kCountedRow);
}

// Over many iterations: algorithm 3 keeps each row's values as a multiset, algorithm 4 also
// keeps the zero positions, "x" cells stay 0 in every algorithm, and row totals stay exactly
// the observed ones (values with no short binary form and very small values included).
TEST(NicheAlgorithms, WhatEachAlgorithmKeeps) {
  const Rows rows = {{"0.1", "0", "x", "123.456789", "1e-6", "0.3"}, {"x", "x", "2", "0", "0.7", "5"},
                     {"1", "1", "1", "1", "1", "1"}};
  const NicheInput in = Input(rows);
  const int N = 6;
  for (NicheAlgorithm a : {NicheAlgorithm::RA1, NicheAlgorithm::RA2, NicheAlgorithm::RA3, NicheAlgorithm::RA4}) {
    SCOPED_TRACE(static_cast<int>(a));
    NicheOverlapSims sims;
    sims.Begin(in, a, NicheIndex::Czekanowski);
    RandSeed = 5;
    bool moved = false;
    for (int it = 0; it < 200; ++it) {
      sims.RandomizeMatrix();
      const std::vector<double>& sim = sims.SimulatedMatrix();
      for (int s = 0; s < 3; ++s) {
        std::vector<double> o(in.Observed.begin() + s * N, in.Observed.begin() + (s + 1) * N);
        std::vector<double> p(sim.begin() + s * N, sim.begin() + (s + 1) * N);
        for (int c = 0; c < N; ++c) {
          if (in.Excluded[static_cast<size_t>(s * N + c)]) {
            EXPECT_EQ(p[c], 0);
          }
          if (a == NicheAlgorithm::RA2 || a == NicheAlgorithm::RA4) {
            EXPECT_EQ(p[c] == 0, o[c] == 0);
          }
          if (a == NicheAlgorithm::RA1 || a == NicheAlgorithm::RA2) {
            EXPECT_TRUE(p[c] >= 0 && p[c] < 1);
          }
        }
        moved = moved || p != o;
        if (a == NicheAlgorithm::RA3 || a == NicheAlgorithm::RA4) {
          std::vector<double> so = o, sp = p;
          std::sort(so.begin(), so.end());
          std::sort(sp.begin(), sp.end());
          EXPECT_EQ(sp, so);
          double to = 0, tp = 0;
          for (int c = 0; c < N; ++c) to += o[c];
          // The total of the values in their new order, added as the row is read.
          for (int c = 0; c < N; ++c) tp += p[c];
          EXPECT_NEAR(tp, to, 1e-12);
        }
      }
    }
    EXPECT_TRUE(moved);
  }
}

// A run's iterations with workers drawing from seeds taken ahead give every mean and variance,
// the last matrix and the seed left behind that the draws in turn give on one thread; saving
// sees every matrix in order; a stop leaves the seed after the matrices drawn.
TEST(NicheAlgorithms, RunsWithWorkersGiveTheDrawsInTurn) {
  const Rows rows = {{"0.1", "0", "x", "123.456789", "1e-6", "0.3"}, {"x", "x", "2", "0", "0.7", "5"},
                     {"1", "1", "1", "1", "1", "1"},           {"3", "0", "0", "2", "x", "1"}};
  const NicheInput in = Input(rows);
  constexpr int kIterations = 23;
  auto always = [](int32_t) { return true; };
  auto nothing = [](int32_t) {};
  for (NicheAlgorithm a : {NicheAlgorithm::RA1, NicheAlgorithm::RA2, NicheAlgorithm::RA3, NicheAlgorithm::RA4})
    for (NicheIndex index : {NicheIndex::Pianka, NicheIndex::Czekanowski}) {
      SCOPED_TRACE(static_cast<int>(a));
      NicheOverlapSims sims;
      sims.Begin(in, a, index);
      std::vector<double> pairs(static_cast<size_t>(PairCount(in.Species)));
      std::vector<double> means(kIterations), variances(kIterations);
      std::vector<std::vector<double>> matrices;
      RandSeed = 77;
      for (int n = 0; n < kIterations; ++n) {
        sims.RandomizeMatrix();
        matrices.push_back(sims.SimulatedMatrix());
        sims.StandardizeSimMatrix();
        if (index == NicheIndex::Pianka) {
          sims.PiankaIndexArray(pairs);
        } else {
          sims.CzekanowskiIndexArray(pairs);
        }
        CalculateMeanVariance(static_cast<Integer>(pairs.size()), pairs, means[n], variances[n]);
      }
      const Cardinal seedAfter = RandSeed;
      for (int workers : {0, 3}) {
        SCOPED_TRACE(workers);
        std::vector<double> m(kIterations, -1), v(kIterations, -1);
        RandSeed = 77;
        ASSERT_TRUE(sims.Simulate(kIterations, workers, always, nullptr, nothing, m, v));
        EXPECT_EQ(m, means);
        EXPECT_EQ(v, variances);
        EXPECT_EQ(sims.SimulatedMatrix(), matrices.back());
        EXPECT_EQ(RandSeed, seedAfter);
      }
      // Saving: each matrix seen in order, then the progress step.
      std::vector<std::string> calls;
      std::vector<double> m(kIterations), v(kIterations);
      RandSeed = 77;
      ASSERT_TRUE(sims.Simulate(
          kIterations, 3, always,
          [&](int32_t n, const std::vector<double>& drawn) {
            calls.push_back("drawn " + std::to_string(n));
            EXPECT_EQ(drawn, matrices[static_cast<size_t>(n - 1)]);
          },
          [&](int32_t n) { calls.push_back("after " + std::to_string(n)); }, m, v));
      ASSERT_EQ(calls.size(), 2u * kIterations);
      EXPECT_EQ(calls[2 * kIterations - 2], "drawn 23");
      EXPECT_EQ(calls[2 * kIterations - 1], "after 23");
      EXPECT_EQ(m, means);
    }
  // Stopped before the fourth draw: the seed of three matrices.
  NicheOverlapSims sims;
  sims.Begin(in, NicheAlgorithm::RA3, NicheIndex::Pianka);
  RandSeed = 9;
  for (int n = 0; n < 3; ++n) sims.RandomizeMatrix();
  const Cardinal afterThree = RandSeed;
  std::vector<double> m(kIterations), v(kIterations);
  RandSeed = 9;
  EXPECT_FALSE(sims.Simulate(kIterations, 3, [](int32_t n) { return n < 4; }, nullptr, [](int32_t) {}, m, v));
  EXPECT_EQ(RandSeed, afterThree);
}

}  // namespace

// The blocked pair loops against the plain ones, bit for bit, for species counts below,
// at and across the groups of four and eight rows and the blocks of 8, 16, 32 and 64 species up to the sizes
// users run, and state counts from 1 up; a fifth of the values are zeros, which the blocked
// Pianka sums skip where no row of a group has a value. With Negative a tenth of the values
// are below 0 (a row's total stays positive), so that zero terms of either sign meet the sums.
TEST(NichePairs, BlockedLoopsGiveThePlainLoopsDoubles) {
  uint32_t s = 7;
  struct Size {
    int S, N;
    bool Negative;
  };
  const std::vector<Size> sizes = {{1, 1, false},   {2, 1, false},  {3, 5, false},   {4, 3, false},
                                   {5, 8, true},    {6, 2, false},  {8, 4, false},   {9, 6, true},
                                   {15, 5, false},  {16, 7, false}, {17, 3, false},  {25, 11, false},
                                   {31, 4, false},  {32, 6, false}, {33, 5, true},   {40, 33, false},
                                   {64, 5, false},  {65, 7, true},  {70, 9, false},  {200, 100, false},
                                   {401, 100, true}};
  for (const auto& [S, N, Negative] : sizes) {
    std::vector<double> values(static_cast<size_t>(S) * N), p(values.size());
    for (double& v : values) {
      s = s * 1103515245u + 12345u;
      v = (s >> 16) % 5 == 0 ? 0.0 : ((s >> 8) % 1000) / 7.0;
      if (Negative && (s >> 20) % 10 == 0) v = -v / 50;
    }
    StandardizeRows(S, N, values.data(), p.data());
    const size_t pairs = static_cast<size_t>(PairCount(S));
    std::vector<double> plain(pairs + 1, -1), blocked(pairs + 1, -1), squares;
    NichePairBlocks blocks;
    blocks.Begin(S, N);

    PiankaPairs(S, N, p.data(), squares, plain.data());
    blocks.Pianka(p.data(), squares.data(), blocked.data());
    EXPECT_EQ(0, std::memcmp(plain.data(), blocked.data(), plain.size() * sizeof(double))) << S << "x" << N;

    CzekanowskiPairs(S, N, p.data(), plain.data());
    blocks.Czekanowski(p.data(), blocked.data());
    EXPECT_EQ(0, std::memcmp(plain.data(), blocked.data(), plain.size() * sizeof(double))) << S << "x" << N;
    EXPECT_EQ(-1, blocked[pairs]) << "wrote past the pairs";
  }
}

// A value that is not finite poisons every sum it meets, even against a zero: no term is
// skipped then.
TEST(NichePairs, BlockedPiankaKeepsANotFiniteValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> p = {0.0, 0.5, nan, 0.5, 0.5, 0.5};
  std::vector<double> plain(3), blocked(3), squares;
  PiankaPairs(3, 2, p.data(), squares, plain.data());
  NichePairBlocks blocks;
  blocks.Begin(3, 2);
  blocks.Pianka(p.data(), squares.data(), blocked.data());
  EXPECT_TRUE(std::isnan(plain[0]) && std::isnan(blocked[0]));
  EXPECT_TRUE(std::isnan(plain[2]) && std::isnan(blocked[2]));
  EXPECT_EQ(plain[1], blocked[1]);
}
