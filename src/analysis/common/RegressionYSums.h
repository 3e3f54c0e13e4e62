// The sums over Y of a regression taken again after Y has been permuted. Extended sums of the
// same values in another order can differ in their last bit, so a permuted Y needs its squared
// deviations afresh, in the order it now stands, and its total too unless that total is exact
// in every order (SumYFixed); the sums over X stay as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/common/ZorvanHelpersStatistics.h"

// SumY, MeanY and Syy of Sums := those of Y[0 .. Sums.Count), as CalculateRegressionSums takes
// them; returns CrossProductSum of X and Y, summed in the same pass as Syy. Y must be a
// permutation of the values the sums were first taken from.
long double CalculateRegressionYSums(RegressionSums& Sums, const std::vector<double>& X, const std::vector<double>& Y);

// The same for two permutations at once, A's Y being Values[PositionsA[i]] and B's
// Values[PositionsB[i]] (i < Count), each sum added up exactly as CalculateRegressionYSums adds
// it, in point order: the sums only take turns in the loops, so that the chains of extended
// additions, each waiting on itself, overlap. The gathered Ys are left in YA and YB (Count
// values each); SxyA and SxyB get the cross products.
void CalculateRegressionYSumsPair(RegressionSums& A, RegressionSums& B, const double* X, const double* Values,
                                  const int32_t* PositionsA, const int32_t* PositionsB, double* YA, double* YB,
                                  long double& SxyA, long double& SxyB);
