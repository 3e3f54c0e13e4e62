/*
 * Computes a value for every species pair of a group index kind from a bit-packed presence table.
 * PackSpecies packs each species' sites into 64-bit words and counts each species' sites.
 * PairValues then fills the upper triangle (j > i) of a 16- or 32-bit table and returns the
 * largest value written. The fill uses AVX-512 vector popcounts when the CPU has them, otherwise
 * it goes pair by pair. Cells at or below the diagonal are never written.
 */
#include "analysis/presence_absence/GroupPairValues.h"

#include <algorithm>

#if defined(__x86_64__)
// GCC 12's AVX-512 header leaves vectors it fills undefined on purpose; its warning about them
// is not about this code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#define GROUP_PAIR_VALUES_X86 1
#else
#define GROUP_PAIR_VALUES_X86 0
#endif

#include "analysis/presence_absence/GroupSims.h"

namespace {

// The kind's value of a pair from the sites of each species and the sites they share: C-score
// units, joint sites, whether two species with sites share none, shared sites.
template <GroupIndexKind Kind>
[[gnu::always_inline]] inline int64_t ValueOf(int64_t ri, int64_t rj, int64_t s) {
  // Sites of i without j times sites of j without i: ri = 5, rj = 3, s = 2 gives 3 * 1 = 3.
  if constexpr (Kind == GroupIndexKind::CScore) return (ri - s) * (rj - s);
  // Sites held by either species: ri = 5, rj = 3, s = 2 gives 6.
  if constexpr (Kind == GroupIndexKind::Union) return ri + rj - s;
  // An empty species never forms a checkerboard, even though it shares no site.
  if constexpr (Kind == GroupIndexKind::Checkerboards) return static_cast<int64_t>(ri > 0 && rj > 0 && s == 0);
  return s;
}

// Pair by pair; Words is fixed where it is known, so that a pair's shared sites are a few
// instructions. (No lambdas here: they would not take the instruction set of the clone.)
template <GroupIndexKind Kind, int32_t Words, typename T>
[[gnu::always_inline]] inline int64_t FillPairs(const PackedSpecies& P, T* Values, size_t Stride) {
  // With Words fixed at 1 or 2, row i's words stay in a and the word loop unrolls. With Words 0
  // the count comes from P.Words and row i's words are reread from columns.
  const size_t words = static_cast<size_t>(Words > 0 ? Words : P.Words), span = P.Span;
  const uint64_t* const columns = P.Columns.data();
  const int32_t* const ones = P.Ones.data();
  const size_t n = static_cast<size_t>(P.n);
  int64_t largest = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    // Sized 1 when Words is 0, where it is never read.
    uint64_t a[Words > 0 ? Words : 1];
    if constexpr (Words > 0)
      for (size_t w = 0; w < words; ++w) a[w] = columns[w * span + i];
    const int32_t ri = ones[i];
    T* row = Values + i * Stride;
    for (size_t j = i + 1; j < n; ++j) {
      int32_t shared = 0;
      for (size_t w = 0; w < words; ++w)
        shared += __builtin_popcountll((Words > 0 ? a[w] : columns[w * span + i]) & columns[w * span + j]);
      const int64_t v = ValueOf<Kind>(ri, ones[j], shared);
      // largest starts at 0, so a table of fewer than two species returns 0.
      largest = std::max(largest, v);
      // The narrowing to T is exact only if the returned largest fits T, which callers check.
      row[j] = static_cast<T>(v);
    }
  }
  return largest;
}

template <GroupIndexKind Kind, typename T>
[[gnu::always_inline]] inline int64_t FillPairsOf(const PackedSpecies& P, T* Values, size_t Stride) {
  switch (P.Words) {
    case 1: return FillPairs<Kind, 1>(P, Values, Stride);
    case 2: return FillPairs<Kind, 2>(P, Values, Stride);
    default: return FillPairs<Kind, 0>(P, Values, Stride);
  }
}

// Clang 14 takes no target_clones on a template; its build (the fuzz tree) goes without the
// popcnt clone.
template <typename T>
#if GROUP_PAIR_VALUES_X86 && !defined(__clang__)
[[gnu::target_clones("popcnt", "default")]]
#endif
int64_t PairValuesPlain(GroupIndexKind Kind, const PackedSpecies& P, T* Values, size_t Stride) {
  switch (Kind) {
    case GroupIndexKind::CScore: return FillPairsOf<GroupIndexKind::CScore>(P, Values, Stride);
    case GroupIndexKind::Union: return FillPairsOf<GroupIndexKind::Union>(P, Values, Stride);
    case GroupIndexKind::Checkerboards: return FillPairsOf<GroupIndexKind::Checkerboards>(P, Values, Stride);
    default: return FillPairsOf<GroupIndexKind::Overlap>(P, Values, Stride);
  }
}

#if GROUP_PAIR_VALUES_X86

// Eight pairs (i, j .. j + 7) a step: the shared sites of each by vector popcounts over the
// packed words, the values in 64-bit lanes, stored narrowed to T for the lanes j > i inside
// the table.
#define GROUP_PAIR_VALUES_AVX512 gnu::target("avx512f,avx512dq,avx512vpopcntdq")

template <GroupIndexKind Kind, typename T>
[[GROUP_PAIR_VALUES_AVX512, gnu::always_inline]] inline int64_t FillPairsAvx512(const PackedSpecies& P, T* Values,
                                                                                 size_t Stride) {
  const uint64_t* columns = P.Columns.data();
  __m512i largest = _mm512_setzero_si512();
  for (int32_t i = 0; i + 1 < P.n; ++i) {
    const __m512i ri = _mm512_set1_epi64(P.Ones[static_cast<size_t>(i)]);
    T* row = Values + static_cast<size_t>(i) * Stride;
    // j starts at the block of eight holding species i + 1, so the loads fall on whole blocks.
    // Span is a multiple of 8, so a block never reads past Columns. For example, i = 10 starts at
    // j = 8.
    for (size_t j = static_cast<size_t>(i + 1) / 8 * 8; j < static_cast<size_t>(P.n); j += 8) {
      __m512i shared = _mm512_setzero_si512();
      for (size_t w = 0; w < static_cast<size_t>(P.Words); ++w) {
        const __m512i a = _mm512_set1_epi64(static_cast<long long>(columns[w * P.Span + static_cast<size_t>(i)]));
        const __m512i b = _mm512_loadu_si512(columns + w * P.Span + j);
        shared = _mm512_add_epi64(shared, _mm512_popcnt_epi64(_mm512_and_si512(a, b)));
      }
      // Ones has Span entries zeroed past n, so this load stays inside the vector.
      const __m512i rj = _mm512_cvtepi32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(P.Ones.data() + j)));
      __m512i v = shared;
      if constexpr (Kind == GroupIndexKind::CScore) {
        v = _mm512_mullo_epi64(_mm512_sub_epi64(ri, shared), _mm512_sub_epi64(rj, shared));
      } else if constexpr (Kind == GroupIndexKind::Union) {
        v = _mm512_sub_epi64(_mm512_add_epi64(ri, rj), shared);
      } else if constexpr (Kind == GroupIndexKind::Checkerboards) {
        const __m512i zero = _mm512_setzero_si512();
        // A lane is 1 only where both species have sites and share none; every other lane is 0.
        v = _mm512_maskz_set1_epi64(_mm512_cmpgt_epi64_mask(ri, zero) & _mm512_cmpgt_epi64_mask(rj, zero) &
                                        _mm512_cmpeq_epi64_mask(shared, zero),
                                    1);
      }
      // Lanes of later species inside the table.
      const unsigned before = static_cast<unsigned>(std::max<int64_t>(int64_t{i} + 1 - static_cast<int64_t>(j), 0));
      // Lanes past the last species are dropped: n = 13, j = 8 gives after = 5. With before = 3,
      // keep is 0b11000, which is species 11 and 12.
      const unsigned after = static_cast<unsigned>(std::min<size_t>(static_cast<size_t>(P.n) - j, 8));
      const __mmask8 keep = static_cast<__mmask8>(((1u << after) - 1) & ~((1u << before) - 1));
      // Only kept lanes update the maximum, so padding and lower-triangle lanes never raise it.
      largest = _mm512_mask_max_epi64(largest, keep, largest, v);
      if constexpr (sizeof(T) == 2)
        _mm512_mask_cvtepi64_storeu_epi16(row + j, keep, v);
      else
        _mm512_mask_cvtepi64_storeu_epi32(row + j, keep, v);
    }
  }
  return _mm512_reduce_max_epi64(largest);
}

template <typename T>
[[GROUP_PAIR_VALUES_AVX512]]
int64_t PairValuesAvx512(GroupIndexKind Kind, const PackedSpecies& P, T* Values, size_t Stride) {
  switch (Kind) {
    case GroupIndexKind::CScore: return FillPairsAvx512<GroupIndexKind::CScore>(P, Values, Stride);
    case GroupIndexKind::Union: return FillPairsAvx512<GroupIndexKind::Union>(P, Values, Stride);
    case GroupIndexKind::Checkerboards: return FillPairsAvx512<GroupIndexKind::Checkerboards>(P, Values, Stride);
    default: return FillPairsAvx512<GroupIndexKind::Overlap>(P, Values, Stride);
  }
}

// Checked once, at load; all three features are needed by the kernel.
const bool kVectorPopcount = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vpopcntdq");

template <typename T>
int64_t PairValuesOf(GroupIndexKind Kind, const PackedSpecies& P, T* Values, size_t Stride) {
  return kVectorPopcount ? PairValuesAvx512(Kind, P, Values, Stride) : PairValuesPlain(Kind, P, Values, Stride);
}

#pragma GCC diagnostic pop

#else

template <typename T>
int64_t PairValuesOf(GroupIndexKind Kind, const PackedSpecies& P, T* Values, size_t Stride) {
  return PairValuesPlain(Kind, P, Values, Stride);
}

#endif

}  // namespace

void PackSpecies(const Matrix& Presence, int32_t S, int32_t n, PackedSpecies& P) {
  P.n = std::max(n, 0);
  // One word per 64 sites, rounded up: S = 130 gives 3 words.
  P.Words = (std::max(S, 0) + 63) / 64;
  // Species are padded to whole blocks of eight for the vector loads: n = 13 gives 16.
  P.Span = (static_cast<size_t>(P.n) + 7) / 8 * 8;
  P.Columns.assign(static_cast<size_t>(P.Words) * P.Span, 0);
  P.Ones.assign(P.Span, 0);
  for (int32_t c = 1; c <= S; ++c) {
    // Presence is indexed [site][species], both from 1; only bit 0 of a cell counts.
    const int32_t* column = Presence[c];
    // Site c sets bit (c - 1) % 64 of word (c - 1) / 64. Each word row holds all species at stride
    // Span, so eight consecutive species' words load together.
    uint64_t* word = P.Columns.data() + static_cast<size_t>(c - 1) / 64 * P.Span;
    const int shift = (c - 1) % 64;
    for (int32_t r = 0; r < P.n; ++r) {
      const uint64_t present = static_cast<uint64_t>(column[r + 1] & 1);
      word[r] |= present << shift;
      P.Ones[static_cast<size_t>(r)] += static_cast<int32_t>(present);
    }
  }
}

// The 16-bit table; Build uses it only when the kind's bound fits 16 bits.
int64_t PairValues(GroupIndexKind Kind, const PackedSpecies& P, int16_t* Values, size_t Stride) {
  return PairValuesOf(Kind, P, Values, Stride);
}

// The 32-bit table; the returned largest tells whether its values were exact.
int64_t PairValues(GroupIndexKind Kind, const PackedSpecies& P, int32_t* Values, size_t Stride) {
  return PairValuesOf(Kind, P, Values, Stride);
}
