#include "analysis/common/SeriesCounts.h"

#include <cmath>
#include <cstring>

// A copy of each routine for the widest vectors the processor has, where there is a choice.
// Clang 14 (the fuzz tree's compiler) makes no callable symbol of these clones for other units.
#if defined(__x86_64__) && !defined(__clang__)
#define SERIES_COUNTS_CLONES [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#else
#define SERIES_COUNTS_CLONES
#endif

// Inlined into each instruction set's copy of the routines (they pass whole vectors).
// Named, so that nothing here meets a like name of another file built in the same unit.
namespace series_counts {

constexpr size_t kWidth = 4;
using Doubles = double __attribute__((vector_size(kWidth * sizeof(double))));
using Masks = int64_t __attribute__((vector_size(kWidth * sizeof(int64_t))));

[[gnu::always_inline]] inline void Broadcast(double x, Doubles& To) { To = Doubles{x, x, x, x}; }

[[gnu::always_inline]] inline void Load(const double* From, Doubles& To) { std::memcpy(&To, From, sizeof To); }

[[gnu::always_inline]] inline int64_t Total(const Masks& Counts) {
  int64_t total = 0;
  for (size_t i = 0; i < kWidth; ++i) total += Counts[i];
  return total;
}

// The masks of one step, -1 where the value counts; the scalar tail takes lanes of one value.
template <typename V, typename M>
[[gnu::always_inline]] inline void AroundOf(const V& s, const V& observed, bool tolerant, const V& tolerance, M& same,
                                            M& above, M& below) {
  if (tolerant) {
    const V d = observed - s;
    same = (d <= tolerance) & (d >= -tolerance);
  } else {
    same = observed == s;
  }
  above = ~same & (observed > s);
  below = ~same & ~above & (observed < s);
}

}  // namespace series_counts

using namespace series_counts;

SERIES_COUNTS_CLONES
void CountAroundObserved(const double* Values, size_t Count, double Observed, bool Tolerant, double Tolerance,
                         int64_t& Greater, int64_t& Equal, int64_t& Less) {
  Doubles observed, tolerance;
  Broadcast(Observed, observed);
  Broadcast(Tolerance, tolerance);
  Masks equal = {}, greater = {}, less = {};
  size_t i = 0;
  for (; i + kWidth <= Count; i += kWidth) {
    Doubles v;
    Load(Values + i, v);
    Masks same, above, below;
    AroundOf(v, observed, Tolerant, tolerance, same, above, below);
    equal -= same;
    greater -= above;
    less -= below;
  }
  Equal = Total(equal);
  Greater = Total(greater);
  Less = Total(less);
  for (; i < Count; ++i) {
    const double s = Values[i];
    const bool same = Tolerant ? std::fabs(Observed - s) <= Tolerance : Observed == s;
    const bool above = !same && Observed > s;
    Equal += same;
    Greater += above;
    Less += !same && !above && Observed < s;
  }
}

SERIES_COUNTS_CLONES
void CountEdgesReached(const double* Values, size_t Count, const double* Edges, bool StrictLow, int64_t* Reached,
                       int64_t& Low) {
  constexpr size_t kEdges = 11;
  Doubles edge[kEdges + 1];
  for (size_t k = 0; k <= kEdges; ++k) Broadcast(Edges[k], edge[k]);
  Masks reached[kEdges] = {};
  Masks low = {};
  size_t i = 0;
  for (; i + kWidth <= Count; i += kWidth) {
    Doubles v;
    Load(Values + i, v);
    for (size_t k = 0; k < kEdges; ++k) reached[k] -= v >= edge[k + 1];
    Masks in = v < edge[1];
    if (StrictLow) in &= v >= edge[0];
    low -= in;
  }
  for (size_t k = 0; k < kEdges; ++k) Reached[k] = Total(reached[k]);
  Low = Total(low);
  for (; i < Count; ++i) {
    const double v = Values[i];
    for (size_t k = 0; k < kEdges; ++k) Reached[k] += v >= Edges[k + 1];
    Low += v < Edges[1] && (!StrictLow || v >= Edges[0]);
  }
}

SERIES_COUNTS_CLONES
bool FindEnds(const double* Values, size_t Count, size_t& Lowest, size_t& Highest) {
  Lowest = Highest = 0;
  if (Count == 0) return true;
  double lo = Values[0], hi = Values[0];
  size_t i = 0;
  if (Count >= kWidth) {
    Doubles low, high;
    Load(Values, low);
    high = low;
    Masks odd = {};
    for (; i + kWidth <= Count; i += kWidth) {
      Doubles v;
      Load(Values + i, v);
      Masks bits;
      std::memcpy(&bits, &v, sizeof bits);
      odd |= (v != v) | (bits == INT64_MIN);
      low = v < low ? v : low;
      high = v > high ? v : high;
    }
    for (size_t k = 0; k < kWidth; ++k) {
      if (odd[k] != 0) return false;
      lo = low[k] < lo ? low[k] : lo;
      hi = high[k] > hi ? high[k] : hi;
    }
  }
  for (; i < Count; ++i) {
    const double v = Values[i];
    if (std::isnan(v) || (v == 0 && std::signbit(v))) return false;
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  // Without NaN and -0, a value equal to the smallest is the smallest: the first such.
  while (Values[Lowest] != lo) ++Lowest;
  while (Values[Highest] != hi) ++Highest;
  return true;
}
