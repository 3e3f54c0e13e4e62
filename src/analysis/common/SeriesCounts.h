// Counts over a series of simulated values, and its ends, made without branches and several
// values a step: the values fall on either side of an observed value, and into the bins of a
// histogram, at random, so tests that branch would mispredict about every other value. Counts
// are exact in any order, so they equal what a value-by-value loop gives.
#pragma once

#include <cstddef>
#include <cstdint>

// Values equal to Observed (within Tolerance of it when Tolerant, else exactly), below it
// (Greater: the observed value is greater) and above it; NaN values count in none.
void CountAroundObserved(const double* Values, size_t Count, double Observed, bool Tolerant, double Tolerance,
                         int64_t& Greater, int64_t& Equal, int64_t& Less);

// Reached[k] := the values v >= Edges[k + 1] (k = 0 .. 10), and Low := the values v < Edges[1]
// (and v >= Edges[0] when StrictLow).
void CountEdgesReached(const double* Values, size_t Count, const double* Edges, bool StrictLow, int64_t* Reached,
                       int64_t& Low);

// The first position of the smallest value and of the largest; false when a NaN or a -0 is
// among the values (a value then compares equal to another that differs from it, or to none).
bool FindEnds(const double* Values, size_t Count, size_t& Lowest, size_t& Highest);
