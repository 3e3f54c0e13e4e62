#include "analysis/common/MedianBySelection.h"

#include <algorithm>
#include <bit>

#include "analysis/common/RadixSortReals.h"

namespace {

// Below this a search among all the values is as fast.
constexpr size_t kFewest = 64;
// Values whose extremes set the buckets' span: the buckets of values beyond them are the first
// and the last, which keeps the order, and the middle ranks seldom fall there.
constexpr size_t kSampled = 32;

}  // namespace

bool MedianBySelection(const double* Values, size_t n, TMedianScratch& Scratch, double& Median, double& Min,
                       double& Max) {
  if (n == 0) return false;
  const size_t m = n / 2;
  // The values of ranks m - 1 (n even) and m.
  const size_t upper = m, lower = n % 2 == 1 ? m : m - 1;
  uint64_t sampleLow = OrderedKeyOf(Values[0]), sampleHigh = sampleLow;
  for (size_t k = 1; k < std::min(n, kSampled); ++k) {
    sampleLow = std::min(sampleLow, OrderedKeyOf(Values[k]));
    sampleHigh = std::max(sampleHigh, OrderedKeyOf(Values[k]));
  }
  const size_t buckets = std::clamp<size_t>(std::bit_ceil(n / 4), 64, 1 << 14);
  // Buckets are spans of keys: the sampled span in about half of them.
  int shift = 0;
  while (((sampleHigh - sampleLow) >> shift) >= buckets / 2) ++shift;
  const bool byBuckets = n >= kFewest && sampleHigh > sampleLow;
  const uint64_t top = buckets - 1, offset = buckets / 4;
  // The sampled span fills buckets offset .. offset + buckets / 2 - 1: a key's bucket is
  // offset plus or minus its distance from the sampled low key in spans of 2^shift keys, held
  // within 0 .. top. It grows with the key, which grows with the value, so the buckets hold the
  // ranks in turn.
  auto bucketOf = [sampleLow, shift, top, offset](double v) {
    const uint64_t key = OrderedKeyOf(v);
    const uint64_t up = (key - sampleLow) >> shift, down = (sampleLow - key) >> shift;
    const uint64_t b = key >= sampleLow ? std::min(offset + up, top) : offset - std::min(offset, down);
    return static_cast<uint32_t>(b);
  };
  std::vector<uint32_t>& counts = Scratch.Counts;
  if (byBuckets) {
    counts.assign(buckets, 0);
    if (Scratch.Buckets.size() < n) Scratch.Buckets.resize(n);
  }
  uint16_t* noted = Scratch.Buckets.data();
  double lo = Values[0], hi = Values[0];
  bool plain = true;  // no NaN, no zero
  for (size_t k = 0; k < n; ++k) {
    const double v = Values[k];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
    plain &= v != 0 && v == v;
    if (byBuckets) {
      const uint32_t b = bucketOf(v);
      noted[k] = static_cast<uint16_t>(b);
      ++counts[b];
    }
  }
  if (!plain) return false;
  std::vector<double>& middle = Scratch.Middle;
  if (middle.size() < n) middle.resize(n);
  size_t count = 0, before = 0;  // values gathered; values in the buckets below them
  if (!byBuckets) {
    std::copy(Values, Values + n, middle.begin());
    count = n;
  } else {
    size_t first = 0;
    while (before + counts[first] <= lower) before += counts[first++];
    size_t last = first, through = before + counts[first];
    while (through <= upper) through += counts[++last];
    double* out = middle.data();
    const uint32_t from = static_cast<uint32_t>(first), to = static_cast<uint32_t>(last);
    // The buckets as the counting pass noted them: from .. to as one unsigned compare.
    const uint32_t span = to - from;
    for (size_t k = 0; k < n; ++k) {
      out[count] = Values[k];
      count += static_cast<uint32_t>(noted[k] - from) <= span;
    }
  }
  double* begin = middle.data();
  double* at = begin + (upper - before);
  std::nth_element(begin, at, begin + count);
  const double high = *at;
  if (lower == upper) {
    Median = high;
  } else {
    Median = (*std::max_element(begin, at) + high) * 0.5;
  }
  Min = lo;
  Max = hi;
  return true;
}
