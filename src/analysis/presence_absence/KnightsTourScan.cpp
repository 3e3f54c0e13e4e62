#include "analysis/presence_absence/KnightsTourScan.h"

#include <algorithm>

#include "analysis/common/RandomSteps.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace knights_scan {

// Pairs per vector, and per round of the all-miss count.
constexpr int kLanes = 16;
constexpr int kRoundPairs = 4 * kLanes;

// Pair j of a round from the seed it starts at: its column draw on state 2j + 1, its row draw
// on state 2j + 2.
struct RoundMaps {
  uint32_t A1[kRoundPairs], C1[kRoundPairs], A2[kRoundPairs], C2[kRoundPairs];
};
constexpr RoundMaps MakeRoundMaps() {
  RoundMaps t{};
  for (int j = 0; j < kRoundPairs; ++j) {
    const StepMap m1 = RandomSteps(static_cast<uint64_t>(2 * j + 1));
    const StepMap m2 = RandomSteps(static_cast<uint64_t>(2 * j + 2));
    t.A1[j] = m1.A;
    t.C1[j] = m1.C;
    t.A2[j] = m2.A;
    t.C2[j] = m2.C;
  }
  return t;
}
constexpr RoundMaps kMaps = MakeRoundMaps();
constexpr StepMap kBlockStep = RandomSteps(2 * kLanes);
constexpr StepMap kRoundStep = RandomSteps(2 * kRoundPairs);

// The draw Random(Range) on state s is 0 exactly when s < this.
constexpr uint32_t ZeroBelow(uint32_t Range) {
  return static_cast<uint32_t>(((uint64_t{1} << 32) + Range - 1) / Range);
}

// The step's inverse: the multiplier is odd, so it has an inverse mod 2^32 (Newton's iteration
// doubles the correct low bits each time).
constexpr uint32_t InverseMultiplier() {
  constexpr uint32_t a = RandomSteps(1).A;
  uint32_t x = a;
  for (int k = 0; k < 5; ++k) x *= 2 - a * x;
  return x;
}
constexpr uint32_t kInverse = InverseMultiplier();
static_assert(kInverse * RandomSteps(1).A == 1u);
constexpr uint32_t StepBack(uint32_t Seed) { return (Seed - RandomSteps(1).C) * kInverse; }

#if defined(__x86_64__)
#define KNIGHTS_WIDE [[gnu::target("avx512f,avx512bw,avx512dq,avx512vl")]]

// The high halves of the lanes' products with M: the draws Random(M) of 16 states.
KNIGHTS_WIDE inline __m512i HighProducts(__m512i S, __m512i M) {
  const __m512i even = _mm512_mul_epu32(S, M);
  const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(S, 32), M);
  return _mm512_mask_blend_epi32(0x5555, odd, _mm512_srli_epi64(even, 32));
}

KNIGHTS_WIDE int64_t SkipMissesWide(const MissScanCells& K, uint32_t& Seed, int64_t Budget, int64_t& Pairs) {
  uint32_t seed = Seed;
  int64_t left = Budget;  // the skipped candidates stay below it
  int64_t pairs = 0;
  const __m512i columnZero = _mm512_set1_epi32(static_cast<int>(ZeroBelow(K.Columns)));
  const __m512i rowZero = _mm512_set1_epi32(static_cast<int>(ZeroBelow(K.Rows)));
  if (!K.AnyOpen) {
    // Every candidate misses: only their count matters, and rounds that cannot reach the
    // budget are counted in lanes without looking at it.
    __m512i a1[4], c1[4], a2[4], c2[4];
    for (int b = 0; b < 4; ++b) {
      a1[b] = _mm512_loadu_si512(kMaps.A1 + b * kLanes);
      c1[b] = _mm512_loadu_si512(kMaps.C1 + b * kLanes);
      a2[b] = _mm512_loadu_si512(kMaps.A2 + b * kLanes);
      c2[b] = _mm512_loadu_si512(kMaps.C2 + b * kLanes);
    }
    const __m512i one = _mm512_set1_epi32(1);
    while (left > kRoundPairs) {
      // Lane counts stay far below 2^31.
      const int64_t rounds = std::min<int64_t>((left - 1) / kRoundPairs, int64_t{1} << 24);
      __m512i count0 = _mm512_setzero_si512(), count1 = _mm512_setzero_si512();
      for (int64_t k = 0; k < rounds; ++k) {
        const __m512i s = _mm512_set1_epi32(static_cast<int>(seed));
        __m512i s1[4], s2[4];
        __mmask16 valid[4];
        for (int b = 0; b < 4; ++b) {
          s1[b] = _mm512_add_epi32(_mm512_mullo_epi32(a1[b], s), c1[b]);
          s2[b] = _mm512_add_epi32(_mm512_mullo_epi32(a2[b], s), c2[b]);
          valid[b] = _mm512_mask_cmpge_epu32_mask(_mm512_cmpge_epu32_mask(s1[b], columnZero), s2[b], rowZero);
        }
        count0 = _mm512_mask_add_epi32(count0, valid[0], count0, one);
        count1 = _mm512_mask_add_epi32(count1, valid[1], count1, one);
        count0 = _mm512_mask_add_epi32(count0, valid[2], count0, one);
        count1 = _mm512_mask_add_epi32(count1, valid[3], count1, one);
        seed = kRoundStep.After(seed);
      }
      left -= _mm512_reduce_add_epi32(_mm512_add_epi32(count0, count1));
      pairs += rounds * kRoundPairs;
    }
  }
  // A block at a time, up to the block that holds an open candidate or reaches the budget.
  const __m512i a1 = _mm512_loadu_si512(kMaps.A1), c1 = _mm512_loadu_si512(kMaps.C1);
  const __m512i a2 = _mm512_loadu_si512(kMaps.A2), c2 = _mm512_loadu_si512(kMaps.C2);
  const __m512i columns = _mm512_set1_epi32(static_cast<int>(K.Columns));
  const __m512i rows = _mm512_set1_epi32(static_cast<int>(K.Rows));
  const __m512i cellByte = _mm512_set1_epi32(0xFF);
  for (;;) {
    const __m512i s = _mm512_set1_epi32(static_cast<int>(seed));
    const __m512i s1 = _mm512_add_epi32(_mm512_mullo_epi32(a1, s), c1);
    const __m512i s2 = _mm512_add_epi32(_mm512_mullo_epi32(a2, s), c2);
    const __mmask16 valid = _mm512_mask_cmpge_epu32_mask(_mm512_cmpge_epu32_mask(s1, columnZero), s2, rowZero);
    if (K.AnyOpen) {
      const __m512i cell = _mm512_or_si512(_mm512_slli_epi32(HighProducts(s1, columns), K.Shift),
                                           HighProducts(s2, rows));
      const __m512i open = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), valid, cell, K.Open, 1);
      if (_mm512_mask_test_epi32_mask(valid, open, cellByte) != 0) break;
    }
    const int count = __builtin_popcount(valid);
    if (count >= left) break;
    left -= count;
    pairs += kLanes;
    seed = kBlockStep.After(seed);
  }
  Seed = seed;
  Pairs = pairs;
  return Budget - left;
}

const bool kWideAvailable = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#else
const bool kWideAvailable = false;
#endif

bool wideOn = kWideAvailable;

}  // namespace knights_scan

using namespace knights_scan;

int64_t SkipMisses(const MissScanCells& Cells, uint32_t& Seed, int64_t Budget, int64_t& Pairs) {
  Pairs = 0;
#if defined(__x86_64__)
  if (wideOn && Budget > 1) return SkipMissesWide(Cells, Seed, Budget, Pairs);
#endif
  (void)Cells;
  (void)Seed;
  return 0;
}

void LastCandidate(uint32_t Seed, int64_t Pairs, uint32_t Columns, uint32_t Rows, int32_t& Column, int32_t& Row) {
  uint32_t after = Seed;  // the state a pair's row draw leaves
  for (; Pairs > 0; --Pairs) {
    const uint32_t before = StepBack(after);  // the state its column draw leaves
    const auto column = static_cast<int32_t>((uint64_t{Columns} * before) >> 32);
    const auto row = static_cast<int32_t>((uint64_t{Rows} * after) >> 32);
    if (column != 0 && row != 0) {
      Column = column;
      Row = row;
      return;
    }
    after = StepBack(before);
  }
}

bool WideMissScan() { return wideOn; }
void SetWideMissScan(bool On) { wideOn = On && kWideAvailable; }
