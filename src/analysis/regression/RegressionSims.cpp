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

TRegressionLine Do_Regression(const std::vector<double>& X, const std::vector<double>& Y) {
  const RegressionSums sums = CalculateRegressionSums(X, Y, static_cast<Integer>(Y.size()));
  return LineFromSums(sums, CrossProductSum(X, Y, sums.Count));
}

TRegressionLine Do_PermutedRegression(RegressionSums& Sums, const std::vector<double>& X,
                                      const std::vector<double>& Y) {
  const long double sxy = CalculateRegressionYSums(Sums, X, Y);
  return LineFromSums(Sums, sxy);
}

// The draws of Random(n) in turn, four seeds at a time: seed k + 1 .. k + 4 each follow from
// seed k by the generator's step taken one to four times, so the four do not wait for one
// another. The sequence, the swaps and the seed left behind are those of one
// Random(n) per element.
void RandomizeLists(std::vector<double>& Y) {
  const Integer n = static_cast<Integer>(Y.size());
  constexpr StepMap t1 = RandomSteps(1), t2 = RandomSteps(2), t3 = RandomSteps(3), t4 = RandomSteps(4);
  const uint64_t range = static_cast<uint32_t>(n);
  auto pick = [range](uint32_t seed) { return static_cast<size_t>((range * seed) >> 32); };
  uint32_t seed = RandSeed;
  double* y = Y.data();
  Integer k = 0;
  for (; k + 4 <= n; k += 4) {
    const uint32_t s1 = t1.After(seed), s2 = t2.After(seed), s3 = t3.After(seed), s4 = t4.After(seed);
    std::swap(y[k], y[pick(s1)]);
    std::swap(y[k + 1], y[pick(s2)]);
    std::swap(y[k + 2], y[pick(s3)]);
    std::swap(y[k + 3], y[pick(s4)]);
    seed = s4;
  }
  RandSeed = seed;
  for (; k < n; ++k) std::swap(y[k], y[static_cast<size_t>(Random(n))]);
}

RegressionPermutations::RegressionPermutations(const RegressionSums& Sums, const std::vector<double>& X, int Workers,
                                               std::vector<double>& Slopes, std::vector<double>& Intercepts,
                                               std::vector<double>& Rs)
    : FX(X), FSlopes(Slopes), FIntercepts(Intercepts), FRs(Rs) {
  FPipeline = std::make_unique<IterationPipeline>(Workers, kBatch, [this](int First, int Count, int Worker) {
    RegressionSums& sums = FSums[static_cast<size_t>(Worker)];
    for (int slot = First; slot < First + Count; ++slot) {
      const TRegressionLine line = Do_PermutedRegression(sums, FX, FY[static_cast<size_t>(slot)]);
      const size_t i = static_cast<size_t>(FIteration[static_cast<size_t>(slot)] - 1);
      FSlopes[i] = line.Slope;
      FIntercepts[i] = line.Intercept;
      FRs[i] = line.R;
    }
  });
  FY.assign(static_cast<size_t>(FPipeline->Slots()), std::vector<double>(Sums.Count, 0.0));
  FIteration.assign(FY.size(), 0);
  FSums.assign(static_cast<size_t>(FPipeline->ScratchSets()), Sums);
}

void RegressionPermutations::Add(Integer Iteration, const std::vector<double>& Y) {
  const size_t slot = static_cast<size_t>(FPipeline->Acquire());
  std::copy(Y.begin(), Y.begin() + static_cast<std::ptrdiff_t>(FY[slot].size()), FY[slot].begin());
  FIteration[slot] = Iteration;
  FPipeline->Submit();
}

void RegressionPermutations::Finish() { FPipeline->Finish(); }

std::vector<TChartPoint> RegressionLinePoints(const std::vector<double>& X, const std::vector<double>& Y,
                                              double LargestX, double Slope) {
  double meanX = 0, varianceX = 0, meanY = 0, varianceY = 0;
  CalculateMeanVariance(static_cast<Integer>(X.size()), X, meanX, varianceX);
  CalculateMeanVariance(static_cast<Integer>(Y.size()), Y, meanY, varianceY);
  const double b = meanY - Slope * meanX;
  return {{0, b}, {meanX, meanY}, {LargestX, Slope * LargestX + b}};
}

void SimulateRegression(const std::vector<double>& X, std::vector<double>& Y, Integer Iterations, int Workers,
                        std::vector<double>& Slopes, std::vector<double>& Intercepts, std::vector<double>& Rs) {
  const RegressionSums sums = CalculateRegressionSums(X, Y, static_cast<Integer>(Y.size()));
  RegressionPermutations lines(sums, X, Workers, Slopes, Intercepts, Rs);
  for (Integer n = 1; n <= Iterations; ++n) {
    RandomizeLists(Y);
    lines.Add(n, Y);
  }
  lines.Finish();
}
