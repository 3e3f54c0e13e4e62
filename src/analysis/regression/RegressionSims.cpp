/*
 * Fits the least-squares line of Y on X and runs the permutation test that repeats that fit for
 * each shuffle of Y. Do_Regression takes every sum afresh, while Do_PermutedRegression and
 * Evaluate keep the sums over X held in a RegressionSums and retake only those over Y. Every path
 * ends in LineFromSums, so each line gets the same range check. RegressionPermutations hands
 * iterations to a PermutationChain, which draws orders of positions from the seed and calls
 * Evaluate on a worker with that worker's Scratch. SimulateRegression drives the same class
 * without a window.
 */
#include "analysis/regression/RegressionSims.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analysis/common/RandomSteps.h"
#include "analysis/common/RegressionYSums.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Math.h"
#include "classlib/Random.h"

namespace {

// Sxy is the cross-product sum for Y in its current order, and the remaining sums are read from
// Sums.
TRegressionLine LineFromSums(const RegressionSums& Sums, long double Sxy) {
  TRegressionLine line;
  RegressionFromSums(Sums, Sxy, line.Slope, line.Intercept, line.R);
  // Data whose line lies beyond the range of a double end the run with the floating-point
  // error, rather than report infinities as results.
  line.Slope = FiniteStatistic(line.Slope);
  line.Intercept = FiniteStatistic(line.Intercept);
  line.R = FiniteStatistic(line.R);
  return line;
}

}  // namespace

// The count is the size of Y, so X must hold at least that many values.
TRegressionLine Do_Regression(const std::vector<double>& X, const std::vector<double>& Y) {
  const RegressionSums sums = CalculateRegressionSums(X, Y, static_cast<Integer>(Y.size()));
  return LineFromSums(sums, CrossProductSum(X, Y, sums.Count));
}

// Sums is rewritten in place with the sums over Y, so a RegressionSums reused across permutations
// keeps the X sums it started with.
TRegressionLine Do_PermutedRegression(RegressionSums& Sums, const std::vector<double>& X,
                                      const std::vector<double>& Y) {
  const long double sxy = CalculateRegressionYSums(Sums, X, Y);
  return LineFromSums(Sums, sxy);
}

// Works on a copy of RandSeed and writes it back afterwards, so the next draw from the random
// source continues after these n draws.
void RandomizeLists(std::vector<double>& Y) {
  uint32_t seed = RandSeed;
  RandomizeLists(seed, Y.data(), static_cast<Integer>(Y.size()));
  RandSeed = seed;
}

// Y is copied into FY, but X is held by reference and must outlive this object. The chain permutes
// int32 positions rather than values, and the size of Slopes sets its iteration count. FScratch is
// sized only after the chain exists, one set for each worker index the chain passes to Evaluate.
RegressionPermutations::RegressionPermutations(const RegressionSums& Sums, const std::vector<double>& X,
                                               const std::vector<double>& Y, int Workers, bool EachInTurn,
                                               std::vector<double>& Slopes, std::vector<double>& Intercepts,
                                               std::vector<double>& Rs)
    : FX(X), FY(Y), FSlopes(Slopes), FIntercepts(Intercepts), FRs(Rs), FSums(Sums) {
  FChain = std::make_unique<PermutationChain>(Y.size(), Workers, EachInTurn,
                                              [this](const PermutationBatch& Batch, int Worker) {
                                                Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]);
                                              },
                                              static_cast<Integer>(Slopes.size()),
                                              [n = static_cast<Integer>(Y.size())](uint32_t& Seed, int32_t* Order) {
                                                RandomizeLists(Seed, Order, n);
                                              },
                                              Y.size(), true);
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

// Does nothing once Y has been filled or when Count is zero, so the X sums copied from First are
// set once and later batches overwrite only the sums over Y.
void RegressionPermutations::Scratch::Size(size_t Count, const RegressionSums& First) {
  if (!Y.empty() || Count == 0) return;
  Start.assign(Count, 0.0);
  Y.assign(Count, 0.0);
  Y2.assign(Count, 0.0);
  Sums = First;
  Sums2 = First;
}

// Maps the chain's order back to values: with FY = {5, 7, 9} and order {2, 0, 1}, FPermuted
// becomes {9, 5, 7}.
const std::vector<double>& RegressionPermutations::Permuted() {
  const std::vector<int32_t>& order = FChain->Order();
  FPermuted.resize(order.size());
  for (size_t k = 0; k < order.size(); ++k) FPermuted[k] = FY[static_cast<size_t>(order[k])];
  return FPermuted;
}

void RegressionPermutations::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  S.Size(Batch.Size(), FSums);
  Batch.StartValues(FY.data(), S.Start.data());
  auto store = [&](int j, const TRegressionLine& line) {
    // Iterations are numbered from 1, so iteration 1 is stored at index 0.
    const size_t i = static_cast<size_t>(Batch.Iteration(j) - 1);
    FSlopes[i] = line.Slope;
    FIntercepts[i] = line.Intercept;
    FRs[i] = line.R;
  };
  // Each permutation's values gathered from the start through the positions the chain kept;
  // two permutations at a time, their sums taking turns.
  const int count = Batch.Count();
  int j = 0;
  // With count 5, the pairs (0, 1) and (2, 3) are handled here and j ends at 4.
  for (; j + 2 <= count; j += 2) {
    long double sxyA = 0, sxyB = 0;
    CalculateRegressionYSumsPair(S.Sums, S.Sums2, FX.data(), S.Start.data(), Batch.Positions(j),
                                 Batch.Positions(j + 1), S.Y.data(), S.Y2.data(), sxyA, sxyB);
    store(j, LineFromSums(S.Sums, sxyA));
    store(j + 1, LineFromSums(S.Sums2, sxyB));
  }
  // An odd last permutation is gathered from Start by its positions and evaluated on its own.
  if (j < count) {
    const int32_t* p = Batch.Positions(j);
    for (size_t k = 0; k < S.Y.size(); ++k) S.Y[k] = S.Start[static_cast<size_t>(p[k])];
    store(j, Do_PermutedRegression(S.Sums, FX, S.Y));
  }
}

std::vector<TChartPoint> RegressionLinePoints(const std::vector<double>& X, const std::vector<double>& Y,
                                              double LargestX, double Slope) {
  double meanX = 0, varianceX = 0, meanY = 0, varianceY = 0;
  CalculateMeanVariance(static_cast<Integer>(X.size()), X, meanX, varianceX);
  CalculateMeanVariance(static_cast<Integer>(Y.size()), Y, meanY, varianceY);
  // With mean x 2, mean y 5, slope 1.5 and LargestX 4: b = 2, giving the points (0, 2), (2, 5) and
  // (4, 8).
  const double b = meanY - Slope * meanX;
  return {{0, b}, {meanX, meanY}, {LargestX, Slope * LargestX + b}};
}

void SimulateRegression(const std::vector<double>& X, std::vector<double>& Y, Integer Iterations, int Workers,
                        std::vector<double>& Slopes, std::vector<double>& Intercepts, std::vector<double>& Rs) {
  // The sums are taken once on the unpermuted data. EachInTurn is false, so workers make the
  // permutations, and Finish must come before Permuted so that Y leaves holding the last one.
  const RegressionSums sums = CalculateRegressionSums(X, Y, static_cast<Integer>(Y.size()));
  RegressionPermutations lines(sums, X, Y, Workers, false, Slopes, Intercepts, Rs);
  for (Integer n = 1; n <= Iterations; ++n) lines.Add(n);
  lines.Finish();
  Y = lines.Permuted();
}
