// The median of many doubles and their extremes without sorting them: a run that measures a
// new list every iteration needs only its middle values, which one pass of counts into
// buckets and a search among the few values of the middle buckets find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the search uses, sized by the longest list it has seen.
struct TMedianScratch {
  std::vector<uint32_t> Counts;
  std::vector<uint16_t> Buckets;  // each value's bucket, noted by the counting pass
  std::vector<double> Middle;
};

// Median := the middle value of Values[0 .. n) ascending, or the mean of the two middle
// ones, exactly as a sort followed by SortedMedian gives it; Min and Max := the extremes. False,
// with nothing set, when a value is NaN or a zero (each compares equal to a value with other
// bits, so that a sort places them in an order of its own) or n is 0.
bool MedianBySelection(const double* Values, size_t n, TMedianScratch& Scratch, double& Median, double& Min,
                       double& Max);
