/*
 * Sorts doubles by turning each into a 64-bit key whose unsigned order is the value order,
 * counting every 11-bit digit of every key in one sweep, then making stable
 * least-significant-digit-first scatters between two key buffers. The sorted keys are turned back
 * into doubles in place.
 */
#include "analysis/common/RadixSortReals.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Below this the comparison sort is as fast.
constexpr size_t kShortest = 1024;
constexpr int kDigitBits = 11;
constexpr size_t kDigits = size_t{1} << kDigitBits;
// Six passes: 6 × 11 = 66 bits cover the 64, and the last digit holds only the top 9 bits.
constexpr int kPasses = (64 + kDigitBits - 1) / kDigitBits;

double ValueOf(uint64_t Key) {
  // Undoes OrderedKeyOf: a set top bit marks a positive, whose top bit is cleared; otherwise every
  // bit is flipped back.
  const uint64_t bits = (Key >> 63) != 0 ? Key & ~(uint64_t{1} << 63) : ~Key;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

bool RadixSortReals(double* First, double* Last) { return RadixSortReals(First, Last, kShortest); }

bool RadixSortReals(double* First, double* Last, size_t Shortest) {
  const size_t n = static_cast<size_t>(Last - First);
  if (n < Shortest || n < 2) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::isnan(First[i]) || (First[i] == 0 && std::signbit(First[i]))) return false;

  std::vector<uint64_t> keys(n), other(n);
  // Every digit's counts in one pass over the keys.
  std::vector<uint32_t> counts(kPasses * kDigits, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t key = OrderedKeyOf(First[i]);
    keys[i] = key;
    for (int p = 0; p < kPasses; ++p) ++counts[p * kDigits + ((key >> (p * kDigitBits)) & (kDigits - 1))];
  }
  for (int p = 0; p < kPasses; ++p) {
    uint32_t* count = &counts[p * kDigits];
    const int shift = p * kDigitBits;
    // A digit every key shares (the high bits of values of one magnitude) moves nothing.
    if (count[(keys[0] >> shift) & (kDigits - 1)] == n) continue;
    uint32_t start = 0;
    for (size_t d = 0; d < kDigits; ++d) {
      const uint32_t c = count[d];
      count[d] = start;
      start += c;
    }
    for (size_t i = 0; i < n; ++i) {
      const uint64_t key = keys[i];
      other[count[(key >> shift) & (kDigits - 1)]++] = key;
    }
    keys.swap(other);
  }
  for (size_t i = 0; i < n; ++i) First[i] = ValueOf(keys[i]);
  return true;
}
