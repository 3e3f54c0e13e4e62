#include "analysis/common/MedianBySelection.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this a search among all the values is as fast.
constexpr size_t kFewest = 64;

}  // namespace

bool MedianBySelection(const double* Values, size_t n, TMedianScratch& Scratch, double& Median, double& Min,
                       double& Max) {
  if (n == 0) return false;
  double lo = Values[0], hi = Values[0];
  bool plain = true;  // no NaN, no zero
  for (size_t k = 0; k < n; ++k) {
    const double v = Values[k];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
    plain &= v != 0 && v == v;
  }
  if (!plain) return false;
  const size_t m = n / 2;
  // The values of ranks m - 1 (n even) and m.
  const size_t upper = m, lower = n % 2 == 1 ? m : m - 1;
  std::vector<double>& middle = Scratch.Middle;
  size_t count = 0, before = 0;  // values gathered; values in the buckets below them
  if (hi == lo) {
    Median = lo;
    Min = lo;
    Max = hi;
    return true;
  }
  const size_t buckets = std::clamp<size_t>(std::bit_ceil(n / 4), 64, 1 << 14);
  const double scale = static_cast<double>(buckets) / (hi - lo);
  if (n < kFewest || !(scale > 0) || !std::isfinite(scale)) {
    middle.assign(Values, Values + n);
    count = n;
  } else {
    // A value's bucket grows with the value (a subtraction, a product by a positive number
    // and a truncation all keep the order), so the buckets hold the ranks in turn.
    auto bucketOf = [lo, scale, buckets](double v) {
      const double b = (v - lo) * scale;
      return b < static_cast<double>(buckets - 1) ? static_cast<uint32_t>(b) : static_cast<uint32_t>(buckets - 1);
    };
    std::vector<uint32_t>& counts = Scratch.Counts;
    counts.assign(buckets, 0);
    for (size_t k = 0; k < n; ++k) ++counts[bucketOf(Values[k])];
    size_t first = 0;
    while (before + counts[first] <= lower) before += counts[first++];
    size_t last = first, through = before + counts[first];
    while (through <= upper) through += counts[++last];
    if (middle.size() < n) middle.resize(n);
    double* out = middle.data();
    for (size_t k = 0; k < n; ++k) {
      const double v = Values[k];
      const uint32_t b = bucketOf(v);
      out[count] = v;
      count += (b >= first) & (b <= last);
    }
  }
  double* begin = middle.data();
  double* at = begin + (upper - before);
  std::nth_element(begin, at, begin + count);
  const double high = *at;
  if (lower == upper) {
    Median = high;
  } else {
    const double low = at == begin ? high : *std::max_element(begin, at);
    Median = (low + high) * 0.5;
  }
  Min = lo;
  Max = hi;
  return true;
}
