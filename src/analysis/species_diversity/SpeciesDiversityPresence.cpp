/*
 * Turns a samples-by-species count matrix into one presence bitset per sample plus each sample's
 * individual total, then gives the richness of a drawn set of samples by OR-ing their bit rows and
 * counting the set bits. Assign must run before RichnessOfDrawn. At each call, the shared wideOn
 * flag picks between a plain loop over four-word blocks and an AVX-512 pass over eight words.
 * SetWidePresenceUnion can only turn wideOn on where kWideAvailable allows it.
 */
#include "analysis/species_diversity/SpeciesDiversityPresence.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>

namespace {

// The union is built a block of words at a time, kept in registers over all the drawn samples,
// and counted once: no scratch written and read back per sample.
int32_t UnionCountPlain(const uint64_t* Bits, size_t Words, const int32_t* Drawn, size_t k) {
  // Words=10: two blocks cover words 0–7, and the tail loop takes words 8 and 9.
  constexpr size_t kBlock = 4;
  int32_t richness = 0;
  size_t w0 = 0;
  for (; w0 + kBlock <= Words; w0 += kBlock) {
    uint64_t u[kBlock] = {};
    for (size_t i = 0; i < k; ++i) {
      const uint64_t* b = Bits + static_cast<size_t>(Drawn[i]) * Words + w0;
      for (size_t w = 0; w < kBlock; ++w) u[w] |= b[w];
    }
    for (uint64_t x : u) richness += std::popcount(x);
  }
  for (; w0 < Words; ++w0) {
    uint64_t u = 0;
    for (size_t i = 0; i < k; ++i) u |= Bits[static_cast<size_t>(Drawn[i]) * Words + w0];
    richness += std::popcount(u);
  }
  return richness;
}

#if defined(__x86_64__)
// The individuals are added in the first block's pass over the drawn samples.
[[gnu::target("avx512f,avx512vpopcntdq")]]
int32_t UnionCountWide(const uint64_t* Bits, size_t Words, const int32_t* Drawn, size_t k, const int64_t* Totals,
                       int64_t& Individuals) {
  __m512i total = _mm512_setzero_si512();
  int64_t individuals = 0;
  for (size_t w0 = 0; w0 < Words; w0 += 8) {
    // Masked loads leave the words past a sample's last alone, so the rows need no padding.
    const __mmask8 mask = Words - w0 >= 8 ? __mmask8{0xFF} : static_cast<__mmask8>((1u << (Words - w0)) - 1);
    const uint64_t* bits = Bits + w0;
    __m512i a = _mm512_setzero_si512(), b = _mm512_setzero_si512();
    size_t i = 0;
    // Totals are added only on the first block, so each entry of Drawn counts once; a repeated
    // index counts each time.
    if (w0 == 0) {
      // Two accumulators give two independent OR chains; with an odd k, the last sample's total is
      // added at the next step and its bits further on.
      for (; i + 2 <= k; i += 2) {
        const size_t j0 = static_cast<size_t>(Drawn[i]), j1 = static_cast<size_t>(Drawn[i + 1]);
        a = _mm512_or_si512(a, _mm512_maskz_loadu_epi64(mask, bits + j0 * Words));
        b = _mm512_or_si512(b, _mm512_maskz_loadu_epi64(mask, bits + j1 * Words));
        individuals += Totals[j0] + Totals[j1];
      }
      if (i < k) individuals += Totals[Drawn[i]];
    } else {
      for (; i + 2 <= k; i += 2) {
        a = _mm512_or_si512(a, _mm512_maskz_loadu_epi64(mask, bits + static_cast<size_t>(Drawn[i]) * Words));
        b = _mm512_or_si512(b, _mm512_maskz_loadu_epi64(mask, bits + static_cast<size_t>(Drawn[i + 1]) * Words));
      }
    }
    if (i < k) a = _mm512_or_si512(a, _mm512_maskz_loadu_epi64(mask, bits + static_cast<size_t>(Drawn[i]) * Words));
    // Each lane's popcount accumulates across blocks; the lanes are summed once at the end.
    total = _mm512_add_epi64(total, _mm512_popcnt_epi64(_mm512_or_si512(a, b)));
  }
  Individuals = individuals;
  alignas(64) uint64_t lanes[8];
  _mm512_store_si512(lanes, total);
  uint64_t richness = 0;
  for (uint64_t lane : lanes) richness += lane;
  return static_cast<int32_t>(richness);
}

// Checked once at static initialisation.
const bool kWideAvailable = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
#else
const bool kWideAvailable = false;
#endif

bool wideOn = kWideAvailable;

}  // namespace

bool WidePresenceUnion() { return wideOn; }
// A request to turn it on is ignored where kWideAvailable is false.
void SetWidePresenceUnion(bool On) { wideOn = On && kWideAvailable; }

void SamplePresence::Assign(const Matrix& Samples) {
  const int32_t M = Samples.Cols();
  const int32_t S = Samples.Rows();
  // Rounds up: S=130 species takes 3 words.
  words_ = (static_cast<size_t>(S) + 63) / 64;
  bits_.assign(static_cast<size_t>(M) * words_, 0);
  totals_.assign(static_cast<size_t>(M), 0);
  for (int32_t j = 0; j < M; ++j) {
    const int32_t* column = Samples[j];
    uint64_t* bits = bits_.data() + static_cast<size_t>(j) * words_;
    int64_t total = 0;
    for (int32_t s = 0; s < S; ++s) {
      total += column[s];
      // Bits past the last species stay zero, so they never add to a popcount.
      if (column[s] != 0) bits[s / 64] |= uint64_t{1} << (s % 64);
    }
    totals_[static_cast<size_t>(j)] = total;
  }
}

int32_t SamplePresence::RichnessOfDrawn(std::span<const int32_t> Drawn, int64_t& Individuals) const {
#if defined(__x86_64__)
  // The wide routine fills Individuals itself.
  if (wideOn) return UnionCountWide(bits_.data(), words_, Drawn.data(), Drawn.size(), totals_.data(), Individuals);
#endif
  Individuals = IndividualsOfDrawn(Drawn);
  return UnionCountPlain(bits_.data(), words_, Drawn.data(), Drawn.size());
}

int64_t SamplePresence::IndividualsOfDrawn(std::span<const int32_t> Drawn) const {
  int64_t individuals = 0;
  // An empty Drawn gives 0.
  for (int32_t j : Drawn) individuals += totals_[static_cast<size_t>(j)];
  return individuals;
}
