// Ascending order of many doubles by their bits rather than by comparisons: a run's lists of
// 10,000 and more simulated values are sorted several times over, and a comparison sort of
// them mispredicts about one branch in two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Sorts [First, Last) when the order is the same whichever sort gives it: no NaN and no -0
// (each compares equal to a value with other bits, and a comparison sort leaves such values in
// an order of its own), and long enough to be worth it. False, with the values untouched,
// otherwise.
bool RadixSortReals(double* First, double* Last);
// The same with the caller's own threshold: lists of Shortest values and more (at least two).
bool RadixSortReals(double* First, double* Last, size_t Shortest);

// A key whose unsigned order is the doubles' order: positives with the sign bit set,
// negatives with every bit flipped.
inline uint64_t OrderedKeyOf(double Value) {
  uint64_t bits;
  std::memcpy(&bits, &Value, sizeof bits);
  return bits ^ (static_cast<uint64_t>(static_cast<int64_t>(bits) >> 63) | (uint64_t{1} << 63));
}
