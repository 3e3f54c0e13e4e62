#include "analysis/presence_absence/GroupPairTerms.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "analysis/presence_absence/GroupPairValues.h"
#include "analysis/presence_absence/GroupSims.h"

namespace {

constexpr size_t kLanes = 8;
using Lanes = int32_t __attribute__((vector_size(kLanes * sizeof(int32_t))));

// Each non-empty row's total over the species of its own group, from the row's first vector
// holding a later species on (the values before it are 0): the group's mask keeps its
// non-empty members. Rows fit 32 bits, so a row's lanes add up without overflow.
[[gnu::target_clones("avx2", "default")]]
void AddRowTotals(const int32_t* Values, size_t Stride, int32_t n, const int32_t* Labels, const uint8_t* NonEmpty,
                  const int32_t* Masks, int64_t* Totals) {
  for (int32_t a = 0; a < n; ++a) {
    if (NonEmpty[a + 1] == 0) continue;
    const int32_t g = Labels[a];
    const int32_t* row = Values + static_cast<size_t>(a) * Stride;
    const int32_t* mask = Masks + static_cast<size_t>(g) * Stride;
    Lanes sum = {};
    for (size_t b = static_cast<size_t>(a + 1) / kLanes * kLanes; b < Stride; b += kLanes) {
      Lanes v, m;
      std::memcpy(&v, row + b, sizeof v);
      std::memcpy(&m, mask + b, sizeof m);
      sum += v & m;
    }
    int32_t total = 0;
    for (size_t i = 0; i < kLanes; ++i) total += sum[i];
    Totals[g] += total;
  }
}

constexpr size_t kNarrowLanes = 16;

// The narrow table's rows: row a (non-empty, of group g) times g's 0/1 mask, from a's own
// block of 16 on, in 32-bit lanes, four blocks at a time into four sums. With GroupsFit the
// lanes of a group's rows are added in Lanes (8 per group) and summed across later; otherwise
// each row is summed at once.
using Sums = int32_t __attribute__((vector_size(32)));

[[gnu::target("avx2")]] inline Sums MaddBlock(const int16_t* Row, const int16_t* Mask, size_t i) {
  return reinterpret_cast<Sums>(_mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row) + i),
                                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Mask) + i)));
}

[[gnu::target("avx2")]]
void AddNarrowRowsAvx2(const int16_t* Values, size_t Stride, const int32_t* Rows, size_t RowCount,
                       const int32_t* Labels, const int16_t* Masks, bool GroupsFit, int32_t* Lanes, int64_t* Totals) {
  for (size_t k = 0; k < RowCount; ++k) {
    const size_t a = static_cast<size_t>(Rows[k]);
    const size_t g = static_cast<size_t>(Labels[a]);
    const size_t first = (a + 1) / kNarrowLanes * kNarrowLanes;
    const int16_t* row = Values + a * Stride + first;
    const int16_t* mask = Masks + g * Stride + first;
    const size_t blocks = (Stride - first) / kNarrowLanes;
    // The odd blocks first, then four at a time.
    Sums s0 = {}, s1 = {}, s2 = {}, s3 = {};
    size_t i = blocks % 4;
    switch (i) {
      case 3: s2 += MaddBlock(row, mask, 2); [[fallthrough]];
      case 2: s1 += MaddBlock(row, mask, 1); [[fallthrough]];
      case 1: s0 += MaddBlock(row, mask, 0); break;
      default: break;
    }
    for (; i < blocks; i += 4) {
      s0 += MaddBlock(row, mask, i);
      s1 += MaddBlock(row, mask, i + 1);
      s2 += MaddBlock(row, mask, i + 2);
      s3 += MaddBlock(row, mask, i + 3);
    }
    s0 = (s0 + s1) + (s2 + s3);
    if (GroupsFit) {
      Sums lanes;
      std::memcpy(&lanes, Lanes + g * 8, sizeof lanes);
      lanes += s0;
      std::memcpy(Lanes + g * 8, &lanes, sizeof lanes);
    } else {
      const __m256i v = reinterpret_cast<__m256i>(s0);
      __m128i h = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
      h = _mm_add_epi32(h, _mm_shuffle_epi32(h, 0x4e));
      h = _mm_add_epi32(h, _mm_shuffle_epi32(h, 0xb1));
      Totals[g] += _mm_cvtsi128_si32(h);
    }
  }
}

// A row's 16 lane sums into its group's lanes, or into its total where the lanes could overflow.
[[gnu::target("avx512f,avx512bw,avx512vnni")]] inline void AddRowSums(__m512i Sum, size_t Slot, bool GroupsFit,
                                                                     int32_t* Lanes, int64_t* Totals) {
  if (GroupsFit) {
    int32_t* lanes = Lanes + Slot * 16;
    _mm512_storeu_si512(lanes, _mm512_add_epi32(_mm512_loadu_si512(lanes), Sum));
  } else {
    alignas(64) int32_t sums[16];
    _mm512_store_si512(sums, Sum);
    int32_t total = 0;
    for (const int32_t v : sums) total += v;
    Totals[Slot] += total;
  }
}

// The row sums above with AVX-512: 32 values a block, each multiplied and added into 16 lanes in one
// step; Lanes holds 16 per group.
[[gnu::target("avx512f,avx512bw,avx512vnni")]]
void AddNarrowRowsAvx512(const int16_t* Values, size_t Stride, const int32_t* Rows, size_t RowCount,
                         const int32_t* Labels, const int16_t* Masks, bool GroupsFit, int32_t* Lanes,
                         int64_t* Totals) {
  constexpr size_t kBlock = 32;
  for (size_t k = 0; k < RowCount; ++k) {
    const size_t a = static_cast<size_t>(Rows[k]);
    const size_t g = static_cast<size_t>(Labels[a]);
    const size_t first = (a + 1) / kBlock * kBlock;
    const int16_t* row = Values + a * Stride + first;
    const int16_t* mask = Masks + g * Stride + first;
    const size_t blocks = (Stride - first) / kBlock;
    __m512i s0 = _mm512_setzero_si512(), s1 = _mm512_setzero_si512();
    size_t i = 0;
    for (; i + 2 <= blocks; i += 2) {
      s0 = _mm512_dpwssd_epi32(s0, _mm512_loadu_si512(row + i * kBlock), _mm512_loadu_si512(mask + i * kBlock));
      s1 = _mm512_dpwssd_epi32(s1, _mm512_loadu_si512(row + (i + 1) * kBlock),
                               _mm512_loadu_si512(mask + (i + 1) * kBlock));
    }
    if (i < blocks)
      s0 = _mm512_dpwssd_epi32(s0, _mm512_loadu_si512(row + i * kBlock), _mm512_loadu_si512(mask + i * kBlock));
    AddRowSums(_mm512_add_epi32(s0, s1), g, GroupsFit, Lanes, Totals);
  }
}

// The same for several label sets at once (Sets iterations, 2 to 4): each block of a row is
// read once and multiplied by its group's mask in every set, so that the table passes through
// the caches once for all of them. Masks holds set t's G masks from (t * G) * Stride on; Lanes
// and Totals are per set and group, set t's from t * G on.
template <int Sets>
[[gnu::target("avx512f,avx512bw,avx512vnni")]]
void AddNarrowRowsAvx512Sets(const int16_t* Values, size_t Stride, const int32_t* Rows, size_t RowCount,
                             const int32_t* const* Labels, const int16_t* Masks, size_t G, bool GroupsFit,
                             int32_t* Lanes, int64_t* Totals) {
  static_assert(Sets >= 2 && Sets <= 4);
  constexpr size_t kBlock = 32;
  const size_t last = Sets - 1;
  for (size_t k = 0; k < RowCount; ++k) {
    const size_t a = static_cast<size_t>(Rows[k]);
    const size_t first = (a + 1) / kBlock * kBlock;
    const int16_t* row = Values + a * Stride + first;
    const size_t blocks = (Stride - first) / kBlock;
    // Each set's slot (set, group of a) and mask; sets beyond Sets repeat the last, unread.
    const size_t slot0 = static_cast<size_t>(Labels[0][a]);
    const size_t slot1 = G + static_cast<size_t>(Labels[1][a]);
    const size_t slot2 = std::min<size_t>(2, last) * G + static_cast<size_t>(Labels[std::min<size_t>(2, last)][a]);
    const size_t slot3 = last * G + static_cast<size_t>(Labels[last][a]);
    const int16_t* m0 = Masks + slot0 * Stride + first;
    const int16_t* m1 = Masks + slot1 * Stride + first;
    const int16_t* m2 = Masks + slot2 * Stride + first;
    const int16_t* m3 = Masks + slot3 * Stride + first;
    __m512i s0 = _mm512_setzero_si512(), s1 = s0, s2 = s0, s3 = s0;
    for (size_t i = 0; i < blocks * kBlock; i += kBlock) {
      const __m512i v = _mm512_loadu_si512(row + i);
      s0 = _mm512_dpwssd_epi32(s0, v, _mm512_loadu_si512(m0 + i));
      s1 = _mm512_dpwssd_epi32(s1, v, _mm512_loadu_si512(m1 + i));
      if constexpr (Sets > 2) s2 = _mm512_dpwssd_epi32(s2, v, _mm512_loadu_si512(m2 + i));
      if constexpr (Sets > 3) s3 = _mm512_dpwssd_epi32(s3, v, _mm512_loadu_si512(m3 + i));
    }
    AddRowSums(s0, slot0, GroupsFit, Lanes, Totals);
    AddRowSums(s1, slot1, GroupsFit, Lanes, Totals);
    if constexpr (Sets > 2) AddRowSums(s2, slot2, GroupsFit, Lanes, Totals);
    if constexpr (Sets > 3) AddRowSums(s3, slot3, GroupsFit, Lanes, Totals);
  }
}

void AddNarrowRowsPlain(const int16_t* Values, size_t Stride, const int32_t* Rows, size_t RowCount,
                        const int32_t* Labels, const int16_t* Masks, int64_t* Totals) {
  for (size_t k = 0; k < RowCount; ++k) {
    const size_t a = static_cast<size_t>(Rows[k]);
    const size_t g = static_cast<size_t>(Labels[a]);
    const int16_t* row = Values + a * Stride;
    const int16_t* mask = Masks + g * Stride;
    int32_t sum = 0;
    for (size_t b = a + 1; b < Stride; ++b) sum += row[b] * mask[b];
    Totals[g] += sum;
  }
}

// Each group's 0/1 mask over the narrow rows: the species' labels as 16-bit lanes (-1 for an
// empty species and the padding) compared with the group, 16 at a time; the masks' sums are
// the groups' numbers of non-empty members.
using Shorts = int16_t __attribute__((vector_size(kNarrowLanes * sizeof(int16_t))));

[[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
void BuildNarrowMasks(const int32_t* Labels, int32_t n, const int16_t* Empty, size_t Stride, size_t G, int16_t* Own,
                      int16_t* Masks, int32_t* Kept) {
  using Ints = int32_t __attribute__((vector_size(kNarrowLanes * sizeof(int32_t))));
  size_t u = 0;
  for (; u + kNarrowLanes <= static_cast<size_t>(n); u += kNarrowLanes) {
    Ints labels;
    Shorts empty;
    std::memcpy(&labels, Labels + u, sizeof labels);
    std::memcpy(&empty, Empty + u, sizeof empty);
    const Shorts own = __builtin_convertvector(labels, Shorts) | empty;
    std::memcpy(Own + u, &own, sizeof own);
  }
  for (; u < static_cast<size_t>(n); ++u) Own[u] = static_cast<int16_t>(static_cast<int16_t>(Labels[u]) | Empty[u]);
  for (; u < Stride; ++u) Own[u] = -1;
  for (size_t g = 0; g < G; ++g) {
    const Shorts group = Shorts{} + static_cast<int16_t>(g);
    Shorts count = {};
    for (size_t b = 0; b < Stride; b += kNarrowLanes) {
      Shorts own;
      std::memcpy(&own, Own + b, sizeof own);
      const Shorts mask = (own == group) & 1;
      std::memcpy(Masks + g * Stride + b, &mask, sizeof mask);
      count += mask;
    }
    int32_t kept = 0;
    for (size_t i = 0; i < kNarrowLanes; ++i) kept += count[i];
    Kept[g] = kept;
  }
}

// A bound on the kind's pair values from the species' largest number of sites.
int64_t PairValueBound(GroupIndexKind Kind, int64_t MostSites) {
  switch (Kind) {
    case GroupIndexKind::CScore: return MostSites * MostSites;
    case GroupIndexKind::Union: return 2 * MostSites;
    case GroupIndexKind::Checkerboards: return 1;
    default: return MostSites;
  }
}

const bool kAvx2 = __builtin_cpu_supports("avx2");
const bool kAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vnni");

}  // namespace

void GroupPairTerms::GroupTotals(const int32_t* Labels, int32_t G, Scratch& S, int64_t* Totals, int32_t* Kept) const {
  const size_t groups = static_cast<size_t>(std::max(G, 0));
  std::fill(Totals, Totals + groups, 0);
  std::fill(Kept, Kept + groups, 0);
  if (!narrow_.empty()) {
    S.Narrow.resize(groups * narrowStride_);
    S.Own.resize(narrowStride_);
    BuildNarrowMasks(Labels, n_, empty_.data(), narrowStride_, groups, S.Own.data(), S.Narrow.data(), Kept);
    if (kAvx2 || kAvx512) {
      const size_t lanes = kAvx512 ? 16 : 8;
      S.Lanes.assign(groups * lanes, 0);
      if (kAvx512)
        AddNarrowRowsAvx512(narrow_.data(), narrowStride_, rows_.data(), rows_.size(), Labels, S.Narrow.data(),
                            groupsFit_, S.Lanes.data(), Totals);
      else
        AddNarrowRowsAvx2(narrow_.data(), narrowStride_, rows_.data(), rows_.size(), Labels, S.Narrow.data(),
                          groupsFit_, S.Lanes.data(), Totals);
      if (groupsFit_)
        for (size_t g = 0; g < groups; ++g)
          for (size_t i = 0; i < lanes; ++i) Totals[g] += S.Lanes[g * lanes + i];
    } else {
      AddNarrowRowsPlain(narrow_.data(), narrowStride_, rows_.data(), rows_.size(), Labels, S.Narrow.data(), Totals);
    }
    return;
  }
  std::vector<int32_t>& Masks = S.Masks;
  if (!rowsFit_) {
    // Rows whose totals could leave 32 bits: each group's members pair by pair.
    Masks.assign(static_cast<size_t>(n_) + groups + 1, 0);
    int32_t* start = Masks.data() + n_;  // first slot of each group
    for (int32_t u = 0; u < n_; ++u)
      if (NonEmpty(u + 1)) ++start[Labels[u] + 1];
    start[0] = 0;
    for (size_t g = 0; g < groups; ++g) {
      Kept[g] = start[g + 1];
      start[g + 1] += start[g];
    }
    for (int32_t u = 0; u < n_; ++u)
      if (NonEmpty(u + 1)) Masks[static_cast<size_t>(start[Labels[u]]++)] = u + 1;
    for (size_t g = 0; g < groups; ++g) {
      const int32_t first = start[g] - Kept[g];
      Totals[g] = Total(Masks.data() + first, Kept[g]);
    }
    return;
  }
  Masks.assign(groups * stride_, 0);
  for (int32_t u = 0; u < n_; ++u) {
    if (!NonEmpty(u + 1)) continue;
    Masks[static_cast<size_t>(Labels[u]) * stride_ + static_cast<size_t>(u)] = -1;
    ++Kept[Labels[u]];
  }
  AddRowTotals(value_.data(), stride_, n_, Labels, nonEmpty_.data(), Masks.data(), Totals);
}

void GroupPairTerms::GroupTotals(const int32_t* const* Labels, int Sets, int32_t G, Scratch& S, int64_t* Totals,
                                 int32_t* Kept) const {
  const size_t groups = static_cast<size_t>(std::max(G, 0));
  if (narrow_.empty() || !kAvx512 || Sets < 2 || Sets > kSets) {
    for (int t = 0; t < Sets; ++t)
      GroupTotals(Labels[t], G, S, Totals + static_cast<size_t>(t) * groups, Kept + static_cast<size_t>(t) * groups);
    return;
  }
  const size_t sets = static_cast<size_t>(Sets);
  std::fill(Totals, Totals + sets * groups, 0);
  S.Narrow.resize(sets * groups * narrowStride_);
  S.Own.resize(narrowStride_);
  for (size_t t = 0; t < sets; ++t)
    BuildNarrowMasks(Labels[t], n_, empty_.data(), narrowStride_, groups, S.Own.data(),
                     S.Narrow.data() + t * groups * narrowStride_, Kept + t * groups);
  S.Lanes.assign(sets * groups * 16, 0);
  switch (Sets) {
    case 2:
      AddNarrowRowsAvx512Sets<2>(narrow_.data(), narrowStride_, rows_.data(), rows_.size(), Labels, S.Narrow.data(),
                                 groups, groupsFit_, S.Lanes.data(), Totals);
      break;
    case 3:
      AddNarrowRowsAvx512Sets<3>(narrow_.data(), narrowStride_, rows_.data(), rows_.size(), Labels, S.Narrow.data(),
                                 groups, groupsFit_, S.Lanes.data(), Totals);
      break;
    default:
      AddNarrowRowsAvx512Sets<4>(narrow_.data(), narrowStride_, rows_.data(), rows_.size(), Labels, S.Narrow.data(),
                                 groups, groupsFit_, S.Lanes.data(), Totals);
      break;
  }
  if (groupsFit_)
    for (size_t g = 0; g < sets * groups; ++g)
      for (size_t i = 0; i < 16; ++i) Totals[g] += S.Lanes[g * 16 + i];
}

bool GroupPairTerms::Handles(GroupIndexKind Kind) {
  return Kind == GroupIndexKind::CScore || Kind == GroupIndexKind::Checkerboards ||
         Kind == GroupIndexKind::Overlap || Kind == GroupIndexKind::Union;
}

void GroupPairTerms::Build(GroupIndexKind Kind, const Matrix& Presence, int32_t S, int32_t n) {
  kind_ = Kind;
  n_ = n;
  tried_ = true;
  built_ = false;
  narrow_.clear();
  narrowStride_ = 0;
  value_.clear();
  rows_.clear();
  PackedSpecies packed;
  PackSpecies(Presence, S, n, packed);
  const std::vector<int32_t>& ones = packed.Ones;
  nonEmpty_.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  for (int32_t r = 1; r <= n; ++r) nonEmpty_[static_cast<size_t>(r)] = ones[static_cast<size_t>(r - 1)] > 0 ? 1 : 0;

  stride_ = (static_cast<size_t>(std::max(n, 0)) + kLanes - 1) / kLanes * kLanes;
  // Rows padded to whole blocks of the kernel that sums the narrow table (32 values with
  // AVX-512, else 16).
  const size_t block = kAvx512 ? 2 * kNarrowLanes : kNarrowLanes;
  const size_t narrowStride = (static_cast<size_t>(std::max(n, 0)) + block - 1) / block * block;
  const int64_t mostSites = n > 0 ? *std::max_element(ones.begin(), ones.end()) : 0;
  int64_t largest = 0;
  if (PairValueBound(Kind, mostSites) * std::max(n, 1) < (int64_t{1} << 31) &&
      PairValueBound(Kind, mostSites) <= INT16_MAX) {
    // Values known to fit 16 bits go to the narrow table at once.
    narrowStride_ = narrowStride;
    narrow_.assign(static_cast<size_t>(n) * narrowStride_, 0);
    largest = PairValues(Kind, packed, narrow_.data(), narrowStride_);
  } else {
    value_.assign(static_cast<size_t>(std::max(n, 0)) * stride_, 0);
    largest = PairValues(Kind, packed, value_.data(), stride_);
    if (largest > INT32_MAX) {
      // Values beyond the table's width: the groups take their own matrices instead.
      value_ = {};
      return;
    }
  }
  rowsFit_ = largest * std::max(n, 1) < (int64_t{1} << 31);
  for (int32_t r = 1; r <= n; ++r)
    if (NonEmpty(r)) rows_.push_back(r - 1);
  if (narrow_.empty() && rowsFit_ && largest <= INT16_MAX) {
    narrowStride_ = narrowStride;
    narrow_.assign(static_cast<size_t>(n) * narrowStride_, 0);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
      const int32_t* from = value_.data() + i * stride_;
      int16_t* to = narrow_.data() + i * narrowStride_;
      for (size_t j = 0; j < static_cast<size_t>(n); ++j) to[j] = static_cast<int16_t>(from[j]);
    }
    value_ = {};
  }
  if (!narrow_.empty()) {
    groupsFit_ = largest * n * n < (int64_t{1} << 31);
    empty_.assign(static_cast<size_t>(n), 0);
    for (int32_t r = 1; r <= n; ++r)
      if (!NonEmpty(r)) empty_[static_cast<size_t>(r - 1)] = -1;
  }
  built_ = true;
}

int64_t GroupPairTerms::Total(const int32_t* Members, int32_t Count) const {
  int64_t total = 0;
  for (int32_t a = 0; a + 1 < Count; ++a) {
    const int32_t* row = value_.data() + static_cast<size_t>(Members[a] - 1) * stride_ - 1;
    int64_t sum = 0;
    for (int32_t b = a + 1; b < Count; ++b) sum += row[Members[b]];
    total += sum;
  }
  return total;
}
