#include "analysis/niche_overlap/NicheOverlapSims.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "analysis/common/CellNumber.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RandomSteps.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Random.h"
#include "classlib/SysUtils.h"

NicheAlgorithm ChooseNicheAlgorithm(bool RelaxedBreadth, bool RetainedZeros) {
  static constexpr NicheAlgorithm table[2][2] = {{NicheAlgorithm::RA3, NicheAlgorithm::RA4},
                                                 {NicheAlgorithm::RA1, NicheAlgorithm::RA2}};
  return table[RelaxedBreadth ? 1 : 0][RetainedZeros ? 1 : 0];
}

NicheInput ReadNicheInput(int Species, int States, const std::function<std::string(int, int)>& Cell) {
  NicheInput in;
  in.Species = Species;
  in.States = States;
  const size_t cells = static_cast<size_t>(Species) * static_cast<size_t>(States);
  in.Observed.assign(cells, 0.0);
  in.Excluded.assign(cells, 0);
  for (int s = 0; s < Species; ++s)
    for (int c = 0; c < States; ++c) {
      const std::string text = Cell(c, s);
      const size_t k = static_cast<size_t>(s) * States + c;
      if (text == "x") {
        in.Excluded[k] = 1;
        continue;
      }
      in.Observed[k] = CellReal(text);
    }
  return in;
}

namespace {

// Out[0..n) := Row[0..n) / Total, several quotients at once: a quotient is correctly rounded in
// every lane as in a scalar, so the doubles are those of one at a time.
[[gnu::target_clones("avx512f", "avx2", "default")]]
void DivideRow(const double* Row, double Total, int n, double* Out) {
  typedef double Quotients __attribute__((vector_size(8 * sizeof(double))));
  int c = 0;
  for (; c + 8 <= n; c += 8) {
    Quotients q;
    std::memcpy(&q, Row + c, sizeof q);
    q = q / Total;
    std::memcpy(Out + c, &q, sizeof q);
  }
  for (; c < n; ++c) Out[c] = Row[c] / Total;
}

}  // namespace

void StandardizeRows(int Species, int States, const double* Values, double* Out) {
  auto divide = [&](int s, double total) {
    const double* row = Values + static_cast<size_t>(s) * States;
    double* out = Out + static_cast<size_t>(s) * States;
    if (total > 0) {
      DivideRow(row, total, States, out);
    } else {
      std::fill(out, out + States, 0.0);
    }
  };
  // Four rows' totals side by side, each still added in state order: one row's chain of
  // additions need not wait on the one before.
  int s = 0;
  for (; s + 4 <= Species; s += 4) {
    const double* row = Values + static_cast<size_t>(s) * States;
    double t0 = 0, t1 = 0, t2 = 0, t3 = 0;
    for (int c = 0; c < States; ++c) {
      t0 += row[c];
      t1 += row[States + c];
      t2 += row[2 * static_cast<size_t>(States) + c];
      t3 += row[3 * static_cast<size_t>(States) + c];
    }
    divide(s, t0);
    divide(s + 1, t1);
    divide(s + 2, t2);
    divide(s + 3, t3);
  }
  for (; s < Species; ++s) {
    const double* row = Values + static_cast<size_t>(s) * States;
    double total = 0;
    for (int c = 0; c < States; ++c) total += row[c];
    divide(s, total);
  }
}

void SpeciesSumSquares(int Species, int States, const double* P, std::vector<double>& SumSquares) {
  SumSquares.resize(static_cast<size_t>(Species));
  for (int s = 0; s < Species; ++s) {
    const double* p = P + static_cast<size_t>(s) * States;
    double q = 0;
    for (int c = 0; c < States; ++c) q += p[c] * p[c];
    SumSquares[static_cast<size_t>(s)] = q;
  }
}

void PiankaPairs(int Species, int States, const double* P, std::vector<double>& SumSquares, double* Out) {
  // Each species' sum of squares once; a pair then costs one dot product. Four pairs at a time
  // keep four independent sums in flight, each added in state order as a single pair would be.
  SpeciesSumSquares(Species, States, P, SumSquares);
  auto overlap = [&](int i, int j, double dot) {
    const double root = std::sqrt(SumSquares[static_cast<size_t>(i)] * SumSquares[static_cast<size_t>(j)]);
    return root == 0 ? 0.0 : dot / root;
  };
  size_t k = 0;
  for (int i = 0; i < Species; ++i) {
    const double* a = P + static_cast<size_t>(i) * States;
    int j = i + 1;
    for (; j + 3 < Species; j += 4) {
      const double* b0 = P + static_cast<size_t>(j) * States;
      const double* b1 = b0 + States;
      const double* b2 = b1 + States;
      const double* b3 = b2 + States;
      double d0 = 0, d1 = 0, d2 = 0, d3 = 0;
      for (int c = 0; c < States; ++c) {
        const double x = a[c];
        d0 += x * b0[c];
        d1 += x * b1[c];
        d2 += x * b2[c];
        d3 += x * b3[c];
      }
      Out[k++] = overlap(i, j, d0);
      Out[k++] = overlap(i, j + 1, d1);
      Out[k++] = overlap(i, j + 2, d2);
      Out[k++] = overlap(i, j + 3, d3);
    }
    for (; j < Species; ++j) {
      const double* b = P + static_cast<size_t>(j) * States;
      double d = 0;
      for (int c = 0; c < States; ++c) d += a[c] * b[c];
      Out[k++] = overlap(i, j, d);
    }
  }
}

void CzekanowskiPairs(int Species, int States, const double* P, double* Out) {
  // Four pairs at a time, as for Pianka's index; each pair's sum runs in state order.
  size_t k = 0;
  for (int i = 0; i < Species; ++i) {
    const double* a = P + static_cast<size_t>(i) * States;
    int j = i + 1;
    for (; j + 3 < Species; j += 4) {
      const double* b0 = P + static_cast<size_t>(j) * States;
      const double* b1 = b0 + States;
      const double* b2 = b1 + States;
      const double* b3 = b2 + States;
      double d0 = 0, d1 = 0, d2 = 0, d3 = 0;
      for (int c = 0; c < States; ++c) {
        const double x = a[c];
        d0 += std::fabs(x - b0[c]);
        d1 += std::fabs(x - b1[c]);
        d2 += std::fabs(x - b2[c]);
        d3 += std::fabs(x - b3[c]);
      }
      Out[k++] = 1 - 0.5 * d0;
      Out[k++] = 1 - 0.5 * d1;
      Out[k++] = 1 - 0.5 * d2;
      Out[k++] = 1 - 0.5 * d3;
    }
    for (; j < Species; ++j) {
      const double* b = P + static_cast<size_t>(j) * States;
      double d = 0;
      for (int c = 0; c < States; ++c) d += std::fabs(a[c] - b[c]);
      Out[k++] = 1 - 0.5 * d;
    }
  }
}

std::string PairIndexText(double Value) { return FloatToStrF(FiniteStatistic(Value), ffGeneral, 7, 0); }

void NicheOverlapSims::Begin(const NicheInput& Input, NicheAlgorithm Algorithm, NicheIndex Index) {
  FInput = Input;
  FAlgorithm = Algorithm;
  FIndex = Index;
  FOwn.Begin(FInput.Species, FInput.States);
  ListEligible();
}

void NicheIterationScratch::Begin(int Species, int States) {
  SimulatedMatrix.assign(static_cast<size_t>(Species) * static_cast<size_t>(std::max(States, 0)), 0.0);
  Draw.Begin(States);
  Indices.Begin(Species, States);
}

void NicheOverlapSims::UserDefined(const std::vector<double>& Weights) {
  for (int s = 0; s < FInput.Species; ++s)
    for (int c = 0; c < FInput.States; ++c) FInput.Observed[static_cast<size_t>(s) * FInput.States + c] /= Weights[c];
  // A quotient may fall to 0, which the algorithms keeping zeros then keep.
  ListEligible();
}

void NicheOverlapSims::ListEligible() {
  const NicheAlgorithm Algorithm = FAlgorithm;
  const size_t cells = FInput.Observed.size();
  // Each row's eligible cells for the permuting algorithms: not "x" and, keeping zeros, not 0.
  const bool keepZeros = Algorithm == NicheAlgorithm::RA4;
  FEligible.clear();
  FEligibleStart.assign(static_cast<size_t>(FInput.Species) + 1, 0);
  for (int s = 0; s < FInput.Species; ++s) {
    for (int c = 0; c < FInput.States; ++c) {
      const size_t k = static_cast<size_t>(s) * FInput.States + c;
      if (FInput.Excluded[k] != 0 || (keepZeros && FInput.Observed[k] == 0)) continue;
      FEligible.push_back(c);
    }
    FEligibleStart[static_cast<size_t>(s) + 1] = static_cast<int32_t>(FEligible.size());
  }
  // One draw per eligible cell, or per cell that gets a random real.
  FDraws = 0;
  for (size_t k = 0; k < cells; ++k) {
    const bool fixedZero = FInput.Excluded[k] != 0 || (Algorithm == NicheAlgorithm::RA2 && FInput.Observed[k] == 0);
    FDraws += fixedZero ? 0 : 1;
  }
  if (Algorithm == NicheAlgorithm::RA3 || Algorithm == NicheAlgorithm::RA4) FDraws = FEligible.size();
}

void NichePairIndices::Begin(int Species, int States) {
  FSpecies = Species;
  FStates = States;
  StandardizedMatrix.assign(static_cast<size_t>(Species) * static_cast<size_t>(std::max(States, 0)), 0.0);
  FSumSquares.assign(static_cast<size_t>(Species), 0.0);
  FBlocks.Begin(Species, States);
}

void NichePairIndices::Standardize(const double* Values) {
  StandardizeRows(FSpecies, FStates, Values, StandardizedMatrix.data());
}

void NichePairIndices::Pianka(double* Out) {
  SpeciesSumSquares(FSpecies, FStates, StandardizedMatrix.data(), FSumSquares);
  FBlocks.Pianka(StandardizedMatrix.data(), FSumSquares.data(), Out);
}

void NichePairIndices::Czekanowski(double* Out) { FBlocks.Czekanowski(StandardizedMatrix.data(), Out); }

void NicheOverlapSims::StandardizeMatrix() { FOwn.Indices.Standardize(FInput.Observed.data()); }

void NicheOverlapSims::StandardizeSimMatrix() { StandardizeSimMatrix(FOwn); }

void NicheOverlapSims::StandardizeSimMatrix(NicheIterationScratch& Scratch) const {
  Scratch.Indices.Standardize(Scratch.SimulatedMatrix.data());
}

void NicheOverlapSims::PiankaIndexArray(std::vector<double>& List) {
  List.resize(static_cast<size_t>(PairCount(FInput.Species)));
  PiankaIndexArray(FOwn, List.data());
}

void NicheOverlapSims::CzekanowskiIndexArray(std::vector<double>& List) {
  List.resize(static_cast<size_t>(PairCount(FInput.Species)));
  CzekanowskiIndexArray(FOwn, List.data());
}

void NicheOverlapSims::PiankaIndexArray(NicheIterationScratch& Scratch, double* List) const {
  Scratch.Indices.Pianka(List);
}

void NicheOverlapSims::CzekanowskiIndexArray(NicheIterationScratch& Scratch, double* List) const {
  Scratch.Indices.Czekanowski(List);
}

void NicheDrawScratch::Begin(int States) {
  const size_t n = static_cast<size_t>(std::max(States, 0));
  Keys.assign((n + 15) / 16 * 16, 0);
  Order.assign(n, 0);
  Buckets.assign(n, 0);
  Counts.assign(4 * n + 1, 0);
  const size_t counted = (std::min<size_t>(n, NicheOverlapSims::kCountedRow) + 15) / 16 * 16;
  Tagged.assign(counted, 0);
  Ranks.assign(counted, 0);
}

// Algorithms 1 and 2: a new random real for every cell that takes one; "x" cells (and, keeping
// zeros, observed zeros) stay 0.
void NicheOverlapSims::RandomReals(bool KeepZeros, uint32_t& Seed, double* Target) const {
  constexpr StepMap step = RandomSteps(1);
  const size_t cells = FInput.Observed.size();
  uint32_t seed = Seed;
  for (size_t k = 0; k < cells; ++k) {
    const bool fixedZero = FInput.Excluded[k] != 0 || (KeepZeros && FInput.Observed[k] == 0);
    if (fixedZero) {
      Target[k] = 0.0;
      continue;
    }
    seed = step.After(seed);
    Target[k] = SeedReal(seed);
  }
  Seed = seed;
}

// Algorithms 3 and 4: per species, the observed values of its eligible cells (not "x"; keeping
// zeros, also not 0) are permuted among those cells. Cell t draws a key, its random real
// rounded to 5 decimals; ranked ascending, equal keys in cell order; the value of cell t moves
// to the cell of its key's rank. Values move unrounded, so each row keeps its total exactly.
//
// A row's eligible cells never change, so they are listed once (Begin), and the cells that are
// not eligible stay 0 in every target. The keys of a row take their draws sixteen seeds at a
// time (see DrawKeys).
void NicheOverlapSims::Permute(uint32_t& Seed, NicheDrawScratch& Scratch, double* Target) const {
  const int S = FInput.Species, N = FInput.States;
  for (int s = 0; s < S; ++s) {
    const size_t base = static_cast<size_t>(s) * N;
    const int32_t* cells = FEligible.data() + FEligibleStart[static_cast<size_t>(s)];
    const int m = FEligibleStart[static_cast<size_t>(s) + 1] - FEligibleStart[static_cast<size_t>(s)];
    DrawKeys(Seed, m, Scratch.Keys.data());
    if (m <= kCountedRow) {
      CountRanks(m, Scratch);
      // The value of cell t goes to the cell of its key's rank.
      for (int t = 0; t < m; ++t)
        Target[base + cells[Scratch.Ranks[static_cast<size_t>(t)]]] = FInput.Observed[base + cells[t]];
      continue;
    }
    RankKeys(m, Scratch);
    // Order[rank] names the cell t whose key has that rank: t's value goes to cell c_rank.
    for (int rank = 0; rank < m; ++rank) {
      const int t = Scratch.Order[static_cast<size_t>(rank)];
      Target[base + cells[rank]] = FInput.Observed[base + cells[t]];
    }
  }
}

namespace {

typedef int32_t KeyLanes __attribute__((vector_size(16 * sizeof(int32_t))));
constexpr int kKeyLanes = 16;

// Lane k of sixteen draws takes the step k + 1 times from the seed before them.
constexpr std::array<StepMap, 16> kLaneSteps = [] {
  std::array<StepMap, 16> steps{};
  for (size_t k = 0; k < steps.size(); ++k) steps[k] = RandomSteps(k + 1);
  return steps;
}();

// Ranks of Vectors x 16 tagged keys from First on: each lane counts the tagged keys below its
// own. Tags are distinct, so the counts are the ranks.
template <int Vectors>
[[gnu::always_inline]] inline void CountBelow(int m, const int32_t* Tagged, int First, int32_t* Ranks) {
  KeyLanes own[Vectors], below[Vectors] = {};
#pragma GCC unroll 4
  for (int v = 0; v < Vectors; ++v) std::memcpy(&own[v], Tagged + First + v * kKeyLanes, sizeof own[v]);
  for (int i = 0; i < m; ++i) {
    const KeyLanes other = KeyLanes{} + Tagged[i];
    // A true comparison is -1 in its lane.
#pragma GCC unroll 4
    for (int v = 0; v < Vectors; ++v) below[v] -= other < own[v];
  }
#pragma GCC unroll 4
  for (int v = 0; v < Vectors; ++v) std::memcpy(Ranks + First + v * kKeyLanes, &below[v], sizeof below[v]);
}

[[gnu::target_clones("avx2", "default")]]
void CountBelowAll(int m, const int32_t* Tagged, int32_t* Ranks) {
  const int vectors = (m + kKeyLanes - 1) / kKeyLanes;
  int v = 0;
  for (; v + 4 <= vectors; v += 4) CountBelow<4>(m, Tagged, v * kKeyLanes, Ranks);
  switch (vectors - v) {
    case 3: return CountBelow<3>(m, Tagged, v * kKeyLanes, Ranks);
    case 2: return CountBelow<2>(m, Tagged, v * kKeyLanes, Ranks);
    case 1: return CountBelow<1>(m, Tagged, v * kKeyLanes, Ranks);
    default: return;
  }
}

#if defined(__x86_64__)
// Keys[0..8) := PermutationKey of the reals of eight seeds, each lane rounded as the scalar key
// is. The fraction is not formed: scaled - key is exact, so comparing scaled with key + 1/2
// (exact too) says the same, and leaves no product followed by a subtraction that the compiler
// could fuse into one multiply-add, rounded once. (The conversions are the masked forms with
// every lane kept: the plain ones start from an undefined vector that GCC 12 warns of.)
[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline void StoreKeys(__m256i Seeds, int32_t* Keys) {
  const __m512d real = _mm512_mul_pd(_mm512_maskz_cvtepu32_pd(0xFF, Seeds), _mm512_set1_pd(1.0 / 4294967296.0));
  const __m512d scaled = _mm512_mul_pd(real, _mm512_set1_pd(100000.0));
  const __m256i key = _mm512_maskz_cvttpd_epi32(0xFF, scaled);
  const __m512d half = _mm512_add_pd(_mm512_maskz_cvtepi32_pd(0xFF, key), _mm512_set1_pd(0.5));
  const __mmask8 above = _mm512_cmp_pd_mask(scaled, half, _CMP_GT_OQ);
  const __mmask8 tie = _mm512_cmp_pd_mask(scaled, half, _CMP_EQ_OQ);
  const __mmask8 odd = _mm256_test_epi32_mask(key, _mm256_set1_epi32(1));
  const __m256i rounded = _mm256_mask_add_epi32(key, above | (tie & odd), key, _mm256_set1_epi32(1));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Keys), rounded);
}

// Keys[0..m) as NicheOverlapSims::DrawKeys gives them, sixteen draws at a time: every lane of a
// vector of seeds advances sixteen steps at once. Keys has room for whole vectors.
[[gnu::target("avx512f,avx512vl")]] void DrawKeysWide(uint32_t& Seed, int m, int32_t* Keys) {
  alignas(64) uint32_t a[16], c[16];
  for (size_t k = 0; k < 16; ++k) {
    a[k] = kLaneSteps[k].A;
    c[k] = kLaneSteps[k].C;
  }
  constexpr StepMap sixteen = RandomSteps(16);
  const __m512i stepA = _mm512_set1_epi32(static_cast<int>(sixteen.A));
  const __m512i stepC = _mm512_set1_epi32(static_cast<int>(sixteen.C));
  __m512i seeds = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_load_si512(a), _mm512_set1_epi32(static_cast<int>(Seed))),
                                   _mm512_load_si512(c));
  for (int k = 0; k < m; k += 16) {
    StoreKeys(_mm512_maskz_extracti64x4_epi64(0xFF, seeds, 0), Keys + k);
    StoreKeys(_mm512_maskz_extracti64x4_epi64(0xFF, seeds, 1), Keys + k + 8);
    if (m - k <= 16) {
      alignas(64) uint32_t last[16];
      _mm512_store_si512(last, seeds);
      Seed = last[m - k - 1];
      return;
    }
    seeds = _mm512_add_epi32(_mm512_mullo_epi32(seeds, stepA), stepC);
  }
}

// CountBelow's lanes as masked steps: one comparison and one masked subtraction per vector.
template <int Vectors>
[[gnu::target("avx512f"), gnu::always_inline]] inline void CountBelowWide(int m, const int32_t* Tagged, int First,
                                                                         int32_t* Ranks) {
  __m512i own[Vectors], below[Vectors];
  const __m512i minusOne = _mm512_set1_epi32(-1);
#pragma GCC unroll 4
  for (int v = 0; v < Vectors; ++v) {
    own[v] = _mm512_loadu_si512(Tagged + First + v * kKeyLanes);
    below[v] = _mm512_setzero_si512();
  }
  for (int i = 0; i < m; ++i) {
    const __m512i other = _mm512_set1_epi32(Tagged[i]);
#pragma GCC unroll 4
    for (int v = 0; v < Vectors; ++v)
      below[v] = _mm512_mask_sub_epi32(below[v], _mm512_cmplt_epi32_mask(other, own[v]), below[v], minusOne);
  }
#pragma GCC unroll 4
  for (int v = 0; v < Vectors; ++v) _mm512_storeu_si512(Ranks + First + v * kKeyLanes, below[v]);
}

[[gnu::target("avx512f")]] void CountBelowAllWide(int m, const int32_t* Tagged, int32_t* Ranks) {
  const int vectors = (m + kKeyLanes - 1) / kKeyLanes;
  int v = 0;
  for (; v + 4 <= vectors; v += 4) CountBelowWide<4>(m, Tagged, v * kKeyLanes, Ranks);
  switch (vectors - v) {
    case 3: return CountBelowWide<3>(m, Tagged, v * kKeyLanes, Ranks);
    case 2: return CountBelowWide<2>(m, Tagged, v * kKeyLanes, Ranks);
    case 1: return CountBelowWide<1>(m, Tagged, v * kKeyLanes, Ranks);
    default: return;
  }
}

const bool kWideKeys = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#else
const bool kWideKeys = false;
#endif

}  // namespace

// Sixteen draws at a time where the processor has AVX-512, else four (see EachDrawSeed).
void NicheOverlapSims::DrawKeys(uint32_t& Seed, int m, int32_t* Keys) {
#if defined(__x86_64__)
  if (kWideKeys) return DrawKeysWide(Seed, m, Keys);
#endif
  EachDrawSeed(Seed, static_cast<size_t>(std::max(m, 0)),
               [&](size_t t, uint32_t seed) { Keys[t] = PermutationKey(SeedReal(seed)); });
}

// The keys are random integers below 2^17, so 4m buckets by their top bits rarely hold two
// keys: a stable counting pass into the buckets, then an insertion pass that finishes the order
// (keeping equal keys in cell order) with hardly a move, and seldom a branch the processor
// mispredicts. Linear in the row, with no table larger than four rows to clear.
void NicheOverlapSims::RankKeys(int m, NicheDrawScratch& Scratch) {
  const int32_t* keys = Scratch.Keys.data();
  int32_t* counts = Scratch.Counts.data();
  int32_t* bucket = Scratch.Buckets.data();
  int32_t* order = Scratch.Order.data();
  const int buckets = 4 * m;
  std::fill(counts, counts + buckets + 1, 0);
  for (int i = 0; i < m; ++i) {
    bucket[i] = static_cast<int32_t>((static_cast<int64_t>(keys[i]) * buckets) >> 17);
    ++counts[bucket[i] + 1];
  }
  // The running total in a register: added in place, each step would wait on the store of the
  // one before.
  int32_t running = 0;
  for (int b = 1; b <= buckets; ++b) {
    running += counts[b];
    counts[b] = running;
  }
  for (int i = 0; i < m; ++i) order[counts[bucket[i]]++] = i;
  for (int r = 1; r < m; ++r) {
    const int32_t t = order[r];
    const int32_t key = keys[t];
    int q = r;
    for (; q > 0 && keys[order[q - 1]] > key; --q) order[q] = order[q - 1];
    order[q] = t;
  }
}


// Each key tagged with its position below it (keys are below 2^17, positions below 2^8, so a tag
// fits 25 bits and equal keys order by position); the rank of a tag is the number of tags below
// it: m^2 comparisons, but sixteen at a time and without a branch, cheaper than the buckets'
// passes in a short row. Only the m tags are counted; the lanes past them give ranks no one
// reads.
void NicheOverlapSims::CountRanks(int m, NicheDrawScratch& Scratch) {
  int32_t* tagged = Scratch.Tagged.data();
  for (int t = 0; t < m; ++t) tagged[t] = Scratch.Keys[static_cast<size_t>(t)] * 256 + t;
#if defined(__x86_64__)
  if (kWideKeys) return CountBelowAllWide(m, tagged, Scratch.Ranks.data());
#endif
  CountBelowAll(m, tagged, Scratch.Ranks.data());
}

void NicheOverlapSims::RandomizeMatrix() {
  uint32_t seed = RandSeed;
  RandomizeMatrix(seed, FOwn);
  RandSeed = seed;
}

void NicheOverlapSims::RandomizeMatrix(uint32_t& Seed, NicheIterationScratch& Scratch) const {
  double* target = Scratch.SimulatedMatrix.data();
  switch (FAlgorithm) {
    case NicheAlgorithm::RA1: return RandomReals(false, Seed, target);
    case NicheAlgorithm::RA2: return RandomReals(true, Seed, target);
    case NicheAlgorithm::RA3:
    case NicheAlgorithm::RA4: return Permute(Seed, Scratch.Draw, target);
  }
}

int NicheOverlapSims::Workers(int32_t Iterations) {
  return IterationPipeline::WorkersFor(Iterations, kBatch, UsableProcessors());
}

bool NicheOverlapSims::Simulate(int32_t Iterations, int Workers, const std::function<bool(int32_t)>& Before,
                                const std::function<void(int32_t, const std::vector<double>&)>& Drawn,
                                const std::function<void(int32_t)>& After, std::vector<double>& Means,
                                std::vector<double>& Variances) {
  if (Drawn) Workers = 0;
  const size_t pairs = static_cast<size_t>(PairCount(FInput.Species));
  // Every matrix takes the same number of draws, so iteration n draws from the seed
  // (n - 1) x Draws() steps into the stream.
  const StepMap iterationSteps = RandomSteps(FDraws);
  // Per slot: the iteration and its first seed; per worker: the scratch of a draw and of its
  // pair overlaps. Declared before the pipeline, which the workers use them through: it ends
  // them first.
  std::vector<int32_t> iteration;
  std::vector<uint32_t> seeds;
  // A worker's scratch is made by that worker on its first batch: several megabytes each, so
  // made here they would be cleared and first touched by this thread alone while the workers
  // wait for it.
  struct Scratch {
    bool Ready = false;
    NicheIterationScratch Own;
    std::unique_ptr<double[]> Overlaps;  // the pair lists of a batch, written before they are read
    std::vector<const double*> Lists;    // where they begin
    std::array<double, 2 * kBatch> Sums; // their means and variances
  };
  std::vector<Scratch> scratch;
  std::vector<double> last;  // the last iteration's matrix, written by whoever draws it
  IterationPipeline pipeline(Workers, Drawn ? 1 : kBatch, [&](int First, int Count, int Worker) {
    Scratch& own = scratch[static_cast<size_t>(Worker)];
    if (!own.Ready) {
      own.Own.Begin(FInput.Species, FInput.States);
      own.Overlaps.reset(new double[pairs * kBatch]);
      own.Lists.reserve(kBatch);
      own.Ready = true;
    }
    own.Lists.clear();
    for (int j = 0; j < Count; ++j) {
      const size_t slot = static_cast<size_t>(First + j);
      uint32_t seed = seeds[slot];
      RandomizeMatrix(seed, own.Own);
      StandardizeSimMatrix(own.Own);
      double* list = own.Overlaps.get() + static_cast<size_t>(j) * pairs;
      if (FIndex == NicheIndex::Pianka) {
        PiankaIndexArray(own.Own, list);
      } else {
        CzekanowskiIndexArray(own.Own, list);
      }
      own.Lists.push_back(list);
      if (iteration[slot] == Iterations) last = own.Own.SimulatedMatrix;
    }
    // The batch's lists side by side: each is still summed in pair order, so the means and
    // variances are those of one list at a time, but one list's long chain of additions no
    // longer waits on the other's.
    double* means = own.Sums.data();
    double* variances = means + kBatch;
    CalculateMeanVariances(static_cast<Integer>(pairs), own.Lists, means, variances);
    for (int j = 0; j < Count; ++j) {
      const size_t i = static_cast<size_t>(iteration[static_cast<size_t>(First + j)] - 1);
      Means[i] = means[j];
      Variances[i] = variances[j];
    }
  });
  iteration.assign(static_cast<size_t>(pipeline.Slots()), 0);
  seeds.assign(iteration.size(), 0);
  scratch.resize(static_cast<size_t>(pipeline.ScratchSets()));
  for (int32_t n = 1; n <= Iterations; ++n) {
    if (!Before(n)) return false;
    const size_t slot = static_cast<size_t>(pipeline.Acquire());
    iteration[slot] = n;
    seeds[slot] = RandSeed;
    RandSeed = iterationSteps.After(RandSeed);
    pipeline.Submit();
    // Without workers, in batches of one, the matrix was drawn just now into the one scratch
    // matrix.
    if (Drawn) Drawn(n, scratch[0].Own.SimulatedMatrix);
    After(n);
  }
  pipeline.Finish();
  if (!last.empty()) FOwn.SimulatedMatrix = last;
  return true;
}
