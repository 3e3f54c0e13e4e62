#include "analysis/presence_absence/KnightsTourScan.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "analysis/common/RandomSteps.h"
#include "analysis/presence_absence/KnightsTourStream.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace knights_scan {

// Pairs per vector, and per round of the all-miss count.
constexpr int kLanes = 16;
constexpr int kRoundPairs = 4 * kLanes;
static_assert(kRoundPairs == kStreamRoundPairs && kStreamChunkRounds % 8 == 0);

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

// The lanes whose candidate is open, for blocks whose column draws are on the states S1 and
// row draws on S2; Valid marks the lanes whose draws are no 0.
struct NoneOpen {
  KNIGHTS_WIDE __mmask16 operator()(__m512i, __m512i, __mmask16) const { return 0; }
};

// A candidate is cell [c][r] exactly when its column state lies in c's states and its row state
// in r's: two unsigned comparisons each, and the draws themselves are never made. Count cells,
// known when compiled, so that the comparisons unroll.
template <int Count>
struct FewOpen {
  uint32_t ColumnFrom[Count], ColumnStates[Count], RowFrom[Count], RowStates[Count];
  KNIGHTS_WIDE __mmask16 operator()(__m512i S1, __m512i S2, __mmask16) const {
    __mmask16 hit = 0;
#pragma GCC unroll 8
    for (int k = 0; k < Count; ++k) {
      const __mmask16 column =
          _mm512_cmplt_epu32_mask(_mm512_sub_epi32(S1, _mm512_set1_epi32(static_cast<int>(ColumnFrom[k]))),
                                  _mm512_set1_epi32(static_cast<int>(ColumnStates[k])));
      hit |= _mm512_mask_cmplt_epu32_mask(column, _mm512_sub_epi32(S2, _mm512_set1_epi32(static_cast<int>(RowFrom[k]))),
                                          _mm512_set1_epi32(static_cast<int>(RowStates[k])));
    }
    return hit;
  }
};

// The high halves of the lanes' products with M: the draws Random(M) of 16 states.
// (The masked forms: the unmasked ones make GCC 12 warn of an uninitialised operand.)
KNIGHTS_WIDE inline __m512i HighProducts(__m512i S, __m512i M) {
  const __m512i even = _mm512_maskz_mul_epu32(0xFF, S, M);
  const __m512i odd = _mm512_maskz_mul_epu32(0xFF, _mm512_maskz_srli_epi64(0xFF, S, 32), M);
  return _mm512_mask_blend_epi32(0x5555, odd, _mm512_maskz_srli_epi64(0xFF, even, 32));
}

// The sum of the 16 lanes, halved twice with masked extracts (the header's own reduction makes
// GCC 12 warn of an uninitialised operand).
KNIGHTS_WIDE inline int32_t LaneSum(__m512i V) {
  const __m256i half = _mm256_add_epi32(_mm512_maskz_extracti32x8_epi32(0xFF, V, 0), _mm512_maskz_extracti32x8_epi32(0xFF, V, 1));
  const __m128i quarter = _mm_add_epi32(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), quarter);
  return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

// The draws made, and each valid candidate's cell looked up in the open table at once.
struct ManyOpen {
  const uint8_t* Open;
  int Shift;
  uint32_t Columns, Rows;
  KNIGHTS_WIDE __mmask16 operator()(__m512i S1, __m512i S2, __mmask16 Valid) const {
    const __m512i cell =
        _mm512_or_si512(_mm512_maskz_slli_epi32(0xFFFF, HighProducts(S1, _mm512_set1_epi32(static_cast<int>(Columns))), Shift),
                        HighProducts(S2, _mm512_set1_epi32(static_cast<int>(Rows))));
    const __m512i open = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), Valid, cell, Open, 1);
    return _mm512_mask_test_epi32_mask(Valid, open, _mm512_set1_epi32(0xFF));
  }
};

template <typename Hit>
KNIGHTS_WIDE int64_t SkipBlocks(const Hit& Open, uint32_t Columns, uint32_t Rows, uint32_t& Seed, int64_t Budget,
                                int64_t& Pairs) {
  uint32_t seed = Seed;
  int64_t left = Budget;  // the skipped candidates stay below it
  int64_t pairs = 0;
  const __m512i columnZero = _mm512_set1_epi32(static_cast<int>(DrawFrom(1, Columns)));
  const __m512i rowZero = _mm512_set1_epi32(static_cast<int>(DrawFrom(1, Rows)));
  __m512i a1[4], c1[4], a2[4], c2[4];
#pragma GCC unroll 4
  for (int b = 0; b < 4; ++b) {
    a1[b] = _mm512_loadu_si512(kMaps.A1 + b * kLanes);
    c1[b] = _mm512_loadu_si512(kMaps.C1 + b * kLanes);
    a2[b] = _mm512_loadu_si512(kMaps.A2 + b * kLanes);
    c2[b] = _mm512_loadu_si512(kMaps.C2 + b * kLanes);
  }
  // Rounds of four blocks that cannot reach the budget: their candidates are counted in lanes,
  // without looking at the budget, up to the first round with an open candidate.
  const __m512i one = _mm512_set1_epi32(1);
  bool open = false;
  while (left > kRoundPairs && !open) {
    // A lane counts at most 2 a round: far below 2^31.
    const int64_t rounds = std::min<int64_t>((left - 1) / kRoundPairs, int64_t{1} << 24);
    __m512i count0 = _mm512_setzero_si512(), count1 = _mm512_setzero_si512();
    int64_t k = 0;
    for (; k < rounds; ++k) {
      const __m512i s = _mm512_set1_epi32(static_cast<int>(seed));
      __mmask16 valid[4], hit = 0;
#pragma GCC unroll 4
      for (int b = 0; b < 4; ++b) {
        const __m512i s1 = _mm512_add_epi32(_mm512_mullo_epi32(a1[b], s), c1[b]);
        const __m512i s2 = _mm512_add_epi32(_mm512_mullo_epi32(a2[b], s), c2[b]);
        valid[b] = _mm512_mask_cmpge_epu32_mask(_mm512_cmpge_epu32_mask(s1, columnZero), s2, rowZero);
        hit |= Open(s1, s2, valid[b]);
      }
      if (hit != 0) {
        open = true;
        break;
      }
      count0 = _mm512_mask_add_epi32(count0, valid[0], count0, one);
      count1 = _mm512_mask_add_epi32(count1, valid[1], count1, one);
      count0 = _mm512_mask_add_epi32(count0, valid[2], count0, one);
      count1 = _mm512_mask_add_epi32(count1, valid[3], count1, one);
      seed = kRoundStep.After(seed);
    }
    left -= LaneSum(_mm512_add_epi32(count0, count1));
    pairs += k * kRoundPairs;
  }
  // Then a block at a time, up to the block that holds an open candidate or reaches the budget,
  // and in that block up to the pair of the first of those: the tour's steps go on from there.
  for (;;) {
    const __m512i s = _mm512_set1_epi32(static_cast<int>(seed));
    const __m512i s1 = _mm512_add_epi32(_mm512_mullo_epi32(a1[0], s), c1[0]);
    const __m512i s2 = _mm512_add_epi32(_mm512_mullo_epi32(a2[0], s), c2[0]);
    const __mmask16 valid = _mm512_mask_cmpge_epu32_mask(_mm512_cmpge_epu32_mask(s1, columnZero), s2, rowZero);
    const unsigned hit = Open(s1, s2, valid);
    const int count = __builtin_popcount(valid);
    if (hit == 0 && count < left) {
      left -= count;
      pairs += kLanes;
      seed = kBlockStep.After(seed);
      continue;
    }
    int lanes = hit != 0 ? __builtin_ctz(hit) : kLanes;
    if (count >= left) {
      unsigned rest = valid;  // the lane of candidate number left
      for (int64_t k = 1; k < left; ++k) rest &= rest - 1;
      lanes = std::min(lanes, __builtin_ctz(rest));
    }
    if (lanes > 0) {
      left -= __builtin_popcount(valid & ((1u << lanes) - 1));
      pairs += lanes;
      seed = StepMap{kMaps.A2[lanes - 1], kMaps.C2[lanes - 1]}.After(seed);
    }
    break;
  }
  Seed = seed;
  Pairs = pairs;
  return Budget - left;
}

// The valid pairs among the Count (at most a round's) pairs from Seed, and whether one of them
// is open.
template <typename Hit>
KNIGHTS_WIDE int HeadPairs(const Hit& Open, uint32_t Seed, uint32_t Columns, uint32_t Rows, int Count, bool& Opened) {
  const __m512i s = _mm512_set1_epi32(static_cast<int>(Seed));
  const __m512i columnZero = _mm512_set1_epi32(static_cast<int>(DrawFrom(1, Columns)));
  const __m512i rowZero = _mm512_set1_epi32(static_cast<int>(DrawFrom(1, Rows)));
  int valid = 0;
  unsigned hit = 0;
  for (int b = 0; b < 4 && Count > b * kLanes; ++b) {
    const int lanes = std::min(Count - b * kLanes, kLanes);
    const auto in = static_cast<__mmask16>((uint32_t{1} << lanes) - 1);
    const __m512i s1 = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_loadu_si512(kMaps.A1 + b * kLanes), s),
                                        _mm512_loadu_si512(kMaps.C1 + b * kLanes));
    const __m512i s2 = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_loadu_si512(kMaps.A2 + b * kLanes), s),
                                        _mm512_loadu_si512(kMaps.C2 + b * kLanes));
    const __mmask16 ok = _mm512_mask_cmpge_epu32_mask(_mm512_mask_cmpge_epu32_mask(in, s1, columnZero), s2, rowZero);
    valid += __builtin_popcount(ok);
    hit |= Open(s1, s2, ok);
  }
  Opened = hit != 0;
  return valid;
}

KNIGHTS_WIDE void CountRoundsWide(uint32_t Seed, uint32_t Columns, uint32_t Rows, uint8_t* Counts, int Rounds) {
  const __m512i columnZero = _mm512_set1_epi32(static_cast<int>(DrawFrom(1, Columns)));
  const __m512i rowZero = _mm512_set1_epi32(static_cast<int>(DrawFrom(1, Rows)));
  __m512i a1[4], c1[4], a2[4], c2[4];
#pragma GCC unroll 4
  for (int b = 0; b < 4; ++b) {
    a1[b] = _mm512_loadu_si512(kMaps.A1 + b * kLanes);
    c1[b] = _mm512_loadu_si512(kMaps.C1 + b * kLanes);
    a2[b] = _mm512_loadu_si512(kMaps.A2 + b * kLanes);
    c2[b] = _mm512_loadu_si512(kMaps.C2 + b * kLanes);
  }
  uint32_t seed = Seed;
  for (int i = 0; i < Rounds; ++i) {
    const __m512i s = _mm512_set1_epi32(static_cast<int>(seed));
    int valid = 0;
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      const __m512i s1 = _mm512_add_epi32(_mm512_mullo_epi32(a1[b], s), c1[b]);
      const __m512i s2 = _mm512_add_epi32(_mm512_mullo_epi32(a2[b], s), c2[b]);
      valid += __builtin_popcount(_mm512_mask_cmpge_epu32_mask(_mm512_cmpge_epu32_mask(s1, columnZero), s2, rowZero));
    }
    Counts[i] = static_cast<uint8_t>(valid);
    seed = kRoundStep.After(seed);
  }
}

// SkipBlocks over the rounds the stream has counted: a round goes by its count when none of its
// candidates is open (with no cell open, eight rounds at a time, without their states). The
// pairs up to the first such round, and from the round of the run's end on, are scanned.
template <typename Hit>
KNIGHTS_WIDE int64_t SkipCounted(const Hit& Open, uint32_t Columns, uint32_t Rows, uint32_t& Seed, int64_t Budget,
                                 int64_t& Pairs, MissStream& Stream, int64_t Pair) {
  constexpr bool none = std::is_same_v<Hit, NoneOpen>;
  uint32_t seed = Seed;
  int64_t left = Budget;
  int64_t pairs = 0;
  if (const int head = static_cast<int>((kRoundPairs - Pair % kRoundPairs) % kRoundPairs); head > 0) {
    bool opened = false;
    const int valid = HeadPairs(Open, seed, Columns, Rows, head, opened);
    if (opened || valid >= left) return SkipBlocks(Open, Columns, Rows, Seed, Budget, Pairs);
    left -= valid;
    pairs = head;
    seed = StepMap{kMaps.A2[head - 1], kMaps.C2[head - 1]}.After(seed);
  }
  __m512i a1[4], c1[4], a2[4], c2[4];
  if constexpr (!none) {
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      a1[b] = _mm512_loadu_si512(kMaps.A1 + b * kLanes);
      c1[b] = _mm512_loadu_si512(kMaps.C1 + b * kLanes);
      a2[b] = _mm512_loadu_si512(kMaps.A2 + b * kLanes);
      c2[b] = _mm512_loadu_si512(kMaps.C2 + b * kLanes);
    }
  }
  const int64_t first = (Pair + pairs) / kRoundPairs;
  int64_t rounds = 0;  // counted rounds gone by
  for (bool found = false; !found;) {
    const uint8_t* counts = Stream.Counts((first + rounds) / kStreamChunkRounds);
    if (counts == nullptr) break;
    const int from = static_cast<int>((first + rounds) % kStreamChunkRounds);
    int i = from;
    if constexpr (none) {
      while (i < kStreamChunkRounds) {
        if (i % 8 == 0) {
          uint64_t eight;
          std::memcpy(&eight, counts + i, sizeof eight);
          const int64_t valid =
              _mm_cvtsi128_si64(_mm_sad_epu8(_mm_cvtsi64_si128(static_cast<long long>(eight)), _mm_setzero_si128()));
          if (valid < left) {
            left -= valid;
            i += 8;
            continue;
          }
        }
        if (counts[i] >= left) {
          found = true;
          break;
        }
        left -= counts[i];
        ++i;
      }
    } else {
      for (; i < kStreamChunkRounds; ++i) {
        const __m512i s = _mm512_set1_epi32(static_cast<int>(seed));
        __mmask16 hit = 0;
#pragma GCC unroll 4
        for (int b = 0; b < 4; ++b)
          hit |= Open(_mm512_add_epi32(_mm512_mullo_epi32(a1[b], s), c1[b]),
                      _mm512_add_epi32(_mm512_mullo_epi32(a2[b], s), c2[b]), 0xFFFF);
        if (hit != 0 || counts[i] >= left) {
          found = true;
          break;
        }
        left -= counts[i];
        seed = kRoundStep.After(seed);
      }
    }
    rounds += i - from;
  }
  pairs += rounds * kRoundPairs;
  if constexpr (none) seed = RandomSteps(2 * static_cast<uint64_t>(rounds) * kRoundPairs).After(seed);
  int64_t more = 0;
  left -= SkipBlocks(Open, Columns, Rows, seed, left, more);
  Seed = seed;
  Pairs = pairs + more;
  return Budget - left;
}

// Over the counted rounds where the stream has them and the open test is short: with more
// than 4 open cells a round's count saves less than it costs to read (as measured on BCI).
template <typename Hit>
KNIGHTS_WIDE int64_t Skip(const Hit& Open, const MissScanCells& K, uint32_t& Seed, int64_t Budget, int64_t& Pairs,
                          MissStream* Stream, int64_t Pair) {
  if (Stream != nullptr && K.OpenCount <= 4) return SkipCounted(Open, K.Columns, K.Rows, Seed, Budget, Pairs, *Stream, Pair);
  return SkipBlocks(Open, K.Columns, K.Rows, Seed, Budget, Pairs);
}

template <int Count>
KNIGHTS_WIDE int64_t SkipFew(const MissScanCells& K, uint32_t& Seed, int64_t Budget, int64_t& Pairs, MissStream* Stream,
                             int64_t Pair) {
  FewOpen<Count> few;
  const uint32_t rowMask = (uint32_t{1} << K.Shift) - 1;
  for (int k = 0; k < Count; ++k) {
    const uint32_t c = K.OpenCells[k] >> K.Shift, r = K.OpenCells[k] & rowMask;
    // The last column's and row's states end at 2^32, kept as 0: 0 - from.
    if (K.ColumnFrom != nullptr) {
      few.ColumnFrom[k] = K.ColumnFrom[c];
      few.ColumnStates[k] = K.ColumnFrom[c + 1] - few.ColumnFrom[k];
      few.RowFrom[k] = K.RowFrom[r];
      few.RowStates[k] = K.RowFrom[r + 1] - few.RowFrom[k];
    } else {
      few.ColumnFrom[k] = DrawFrom(c, K.Columns);
      few.ColumnStates[k] = DrawFrom(c + 1, K.Columns) - few.ColumnFrom[k];
      few.RowFrom[k] = DrawFrom(r, K.Rows);
      few.RowStates[k] = DrawFrom(r + 1, K.Rows) - few.RowFrom[k];
    }
  }
  return Skip(few, K, Seed, Budget, Pairs, Stream, Pair);
}

// Up to 8 open cells, a candidate is compared with each of them; beyond, it looks its cell up.
KNIGHTS_WIDE int64_t SkipMissesWide(const MissScanCells& K, uint32_t& Seed, int64_t Budget, int64_t& Pairs,
                                    MissStream* Stream, int64_t Pair) {
  if (K.OpenCount == 0) return Skip(NoneOpen{}, K, Seed, Budget, Pairs, Stream, Pair);
  switch (K.OpenCount) {
    case 1: return SkipFew<1>(K, Seed, Budget, Pairs, Stream, Pair);
    case 2: return SkipFew<2>(K, Seed, Budget, Pairs, Stream, Pair);
    case 3: return SkipFew<3>(K, Seed, Budget, Pairs, Stream, Pair);
    case 4: return SkipFew<4>(K, Seed, Budget, Pairs, Stream, Pair);
    case 5: return SkipFew<5>(K, Seed, Budget, Pairs, Stream, Pair);
    case 6: return SkipFew<6>(K, Seed, Budget, Pairs, Stream, Pair);
    case 7: return SkipFew<7>(K, Seed, Budget, Pairs, Stream, Pair);
    case 8: return SkipFew<8>(K, Seed, Budget, Pairs, Stream, Pair);
    default: break;
  }
  // A lane whose draw is 0 looks up a cell of row or column 0, never open.
  return Skip(ManyOpen{K.Open, K.Shift, K.Columns, K.Rows}, K, Seed, Budget, Pairs, Stream, Pair);
}

const bool kWideAvailable = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#else
const bool kWideAvailable = false;
#endif

bool wideOn = kWideAvailable;

}  // namespace knights_scan

using namespace knights_scan;

int64_t SkipMisses(const MissScanCells& Cells, uint32_t& Seed, int64_t Budget, int64_t& Pairs, MissStream* Stream,
                   int64_t Pair) {
  Pairs = 0;
#if defined(__x86_64__)
  if (wideOn && Budget > 1) {
    return SkipMissesWide(Cells, Seed, Budget, Pairs, Stream != nullptr && Stream->Active() ? Stream : nullptr, Pair);
  }
#endif
  (void)Cells;
  (void)Seed;
  (void)Stream;
  (void)Pair;
  return 0;
}

void CountValidRounds(uint32_t Seed, uint32_t Columns, uint32_t Rows, uint8_t* Counts, int Rounds) {
#if defined(__x86_64__)
  if (kWideAvailable) return CountRoundsWide(Seed, Columns, Rows, Counts, Rounds);
#endif
  const uint32_t columnZero = DrawFrom(1, Columns), rowZero = DrawFrom(1, Rows);
  constexpr StepMap one = RandomSteps(1);
  uint32_t seed = Seed;
  for (int i = 0; i < Rounds; ++i) {
    int valid = 0;
    for (int j = 0; j < kRoundPairs; ++j) {
      const uint32_t s1 = one.After(seed);
      seed = one.After(s1);
      valid += s1 >= columnZero && seed >= rowZero;
    }
    Counts[i] = static_cast<uint8_t>(valid);
  }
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
