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

namespace {

// The swaps of one permutation of Y[0 .. n) from the random source's state Seed, which it
// leaves as the n draws of Random(n) do; T is a value or a position.
template <typename T>
void PermuteFrom(uint32_t& Seed, T* y, Integer n) {
  const uint64_t range = static_cast<uint32_t>(n);
  EachDrawSeed(Seed, static_cast<size_t>(std::max<Integer>(n, 0)),
               [&](size_t k, uint32_t seed) { std::swap(y[k], y[static_cast<size_t>((range * seed) >> 32)]); });
}

// Permutations evaluated per batch, about 128 KB of positions: enough that a batch's hand-over
// and its turn at the order before it cost little beside its lines.
int BatchFor(size_t n) { return static_cast<int>(std::clamp<size_t>(32768 / std::max<size_t>(n, 1), 1, 32)); }

}  // namespace

void RandomizeLists(std::vector<double>& Y) {
  uint32_t seed = RandSeed;
  PermuteFrom(seed, Y.data(), static_cast<Integer>(Y.size()));
  RandSeed = seed;
}

RegressionPermutations::RegressionPermutations(const RegressionSums& Sums, const std::vector<double>& X,
                                               const std::vector<double>& Y, int Workers, bool EachInTurn,
                                               std::vector<double>& Slopes, std::vector<double>& Intercepts,
                                               std::vector<double>& Rs)
    : FX(X), FSlopes(Slopes), FIntercepts(Intercepts), FRs(Rs), FCount(Y.size()), FStep(RandomSteps(Y.size())),
      FChainY(Y) {
  const int batch = EachInTurn ? 1 : BatchFor(FCount);
  FPipeline = std::make_unique<IterationPipeline>(EachInTurn ? 0 : Workers, batch,
                                                  [this](int First, int Count, int Worker) {
                                                    Evaluate(First, Count, FScratch[static_cast<size_t>(Worker)]);
                                                  });
  FSeed.assign(static_cast<size_t>(FPipeline->Slots()), 0);
  FIteration.assign(FSeed.size(), 0);
  FBatch = batch;
  FSums = Sums;
  // Each set is sized by its thread at its first batch: fresh memory is slow to touch the
  // first time (a megabyte took milliseconds on a virtual machine), and so it is touched on
  // the workers at once rather than here, before the first iteration.
  FScratch.resize(static_cast<size_t>(FPipeline->ScratchSets()));
}

void RegressionPermutations::Scratch::Size(size_t Batch, size_t Count, const RegressionSums& First) {
  if (!Y.empty() || Count == 0) return;
  Positions.assign(Batch * Count, 0);
  Start.assign(Count, 0.0);
  Y.assign(Count, 0.0);
  Y2.assign(Count, 0.0);
  Sums = First;
  Sums2 = First;
}

void RegressionPermutations::Add(Integer Iteration) {
  const size_t slot = static_cast<size_t>(FPipeline->Acquire());
  FSeed[slot] = RandSeed;
  FIteration[slot] = Iteration;
  RandSeed = FStep.After(RandSeed);
  FPipeline->Submit();
}

void RegressionPermutations::Finish() { FPipeline->Finish(); }

void RegressionPermutations::Evaluate(int First, int Count, Scratch& S) {
  const size_t n = FCount;
  S.Size(static_cast<size_t>(FBatch), n, FSums);
  // Where each value of the order the batch starts from stands after each of its
  // permutations: the same swaps made on positions.
  int32_t* positions = S.Positions.data();
  for (int j = 0; j < Count; ++j) {
    int32_t* p = positions + static_cast<size_t>(j) * n;
    if (j == 0) {
      for (size_t k = 0; k < n; ++k) p[k] = static_cast<int32_t>(k);
    } else {
      std::copy(p - n, p, p);
    }
    uint32_t seed = FSeed[static_cast<size_t>(First + j)];
    PermuteFrom(seed, p, static_cast<Integer>(n));
  }
  TakeTurn(FIteration[static_cast<size_t>(First)], Count, positions + static_cast<size_t>(Count - 1) * n, S.Start);
  auto gather = [&](int j, std::vector<double>& Y) {
    const int32_t* p = positions + static_cast<size_t>(j) * n;
    for (size_t k = 0; k < n; ++k) Y[k] = S.Start[static_cast<size_t>(p[k])];
  };
  auto store = [&](int j, const TRegressionLine& line) {
    const size_t i = static_cast<size_t>(FIteration[static_cast<size_t>(First + j)] - 1);
    FSlopes[i] = line.Slope;
    FIntercepts[i] = line.Intercept;
    FRs[i] = line.R;
  };
  // Two permutations at a time, their sums taking turns in one loop.
  int j = 0;
  for (; j + 2 <= Count; j += 2) {
    gather(j, S.Y);
    gather(j + 1, S.Y2);
    long double sxyA = 0, sxyB = 0;
    CalculateRegressionYSumsPair(S.Sums, S.Sums2, FX.data(), S.Y.data(), S.Y2.data(), sxyA, sxyB);
    store(j, LineFromSums(S.Sums, sxyA));
    store(j + 1, LineFromSums(S.Sums2, sxyB));
  }
  if (j < Count) {
    gather(j, S.Y);
    store(j, Do_PermutedRegression(S.Sums, FX, S.Y));
  }
}

void RegressionPermutations::TakeTurn(Integer Iteration, int Count, const int32_t* Final,
                                      std::vector<double>& Start) {
  // The batches are taken up in iteration order, so the one before is under way or done, and
  // its turn comes soon: look for it a while before sleeping on it.
  auto mine = [&] { return FNext.load(std::memory_order_acquire) == Iteration; };
  if (!SpinFor(mine)) {
    std::unique_lock<std::mutex> lock(FTurnLock);
    ++FAsleep;
    FTurn.wait(lock, mine);
    --FAsleep;
  }
  Start = FChainY;
  for (size_t k = 0; k < FCount; ++k) FChainY[k] = Start[static_cast<size_t>(Final[k])];
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(FTurnLock);
    FNext.store(Iteration + Count, std::memory_order_release);
    wake = FAsleep > 0;
  }
  if (wake) FTurn.notify_all();
}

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
  RegressionPermutations lines(sums, X, Y, Workers, false, Slopes, Intercepts, Rs);
  for (Integer n = 1; n <= Iterations; ++n) lines.Add(n);
  lines.Finish();
  Y = lines.Permuted();
}
