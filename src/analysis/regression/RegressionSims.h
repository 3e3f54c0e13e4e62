// The regression test's numerical core: the least-squares line of Y on X, the permutation of
// the Y values among the X values, and the three points of a fitted line as the charts draw
// it. Draws come from the program's one random source, in the order the run makes them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RandomSteps.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Types.h"

struct TRegressionLine {
  double Slope = 0;
  double Intercept = 0;
  double R = 0;
};

// The least-squares line of Y on X over all points (slope and r 0 when X does not vary). A
// slope or intercept beyond the range of a double raises EOverflow.
TRegressionLine Do_Regression(const std::vector<double>& X, const std::vector<double>& Y);

// The line of Y on X after Y has been permuted, Sums taken over the same X and Y values: the
// sums over X are not taken again (those over Y are, into Sums; see RegressionYSums.h).
TRegressionLine Do_PermutedRegression(RegressionSums& Sums, const std::vector<double>& X,
                                      const std::vector<double>& Y);

// Permutes Y in place: for k = 0 .. n-1 in turn, Y[k] and Y[Random(n)] change places. Each
// call permutes the order the previous one left.
void RandomizeLists(std::vector<double>& Y);

// The lines of a run's permutations, computed on worker threads. Every permutation takes n
// draws, so iteration i's first seed is known without its draws: Add only notes it and moves
// the random source on past the permutation, as RandomizeLists would. Workers replay the swaps
// on positions rather than values, a batch of iterations from the batch's own seeds, and
// gather Y through them once the order the batch starts from is known (the batches take it in
// turn from the one before). The line of iteration n goes to [n - 1] of the arrays (sized by
// the caller), the very line Do_PermutedRegression gives for the permutations in turn. A line
// beyond the range of a double raises EOverflow from Add or Finish, that of the first such
// iteration. EachInTurn makes every permutation on the calling thread as Add is called, so
// that Permuted() holds it then (a run that writes each one to a file).
class RegressionPermutations {
 public:
  RegressionPermutations(const RegressionSums& Sums, const std::vector<double>& X, const std::vector<double>& Y,
                         int Workers, bool EachInTurn, std::vector<double>& Slopes,
                         std::vector<double>& Intercepts, std::vector<double>& Rs);
  // Iteration n permutes the order iteration n - 1 left, with the draws from RandSeed on.
  void Add(Integer Iteration);
  // Waits for every line.
  void Finish();
  // Y in the order the last permutation evaluated left: after Finish, the last of the run.
  const std::vector<double>& Permuted() const { return FChainY; }

  // Workers worth starting for a run: every usable processor, since they draw too.
  static int Workers(Integer Iterations) { return IterationPipeline::WorkersFor(Iterations, 16, UsableProcessors()); }

 private:
  struct Scratch {
    std::vector<int32_t> Positions;  // per iteration of a batch: where each of Y's values comes from
    std::vector<double> Start;       // Y as the batch begins
    std::vector<double> Y, Y2;       // two permutations
    RegressionSums Sums, Sums2;      // the sums over Y are taken again for each
    // Sized for batches of Batch permutations of Count values, once.
    void Size(size_t Batch, size_t Count, const RegressionSums& First);
  };
  void Evaluate(int First, int Count, Scratch& S);
  // Waits for the batch before the one that begins with Iteration, takes the order it left
  // into Start and leaves the order after Final (Count iterations) for the next.
  void TakeTurn(Integer Iteration, int Count, const int32_t* Final, std::vector<double>& Start);

  const std::vector<double>& FX;
  std::vector<double>& FSlopes;
  std::vector<double>& FIntercepts;
  std::vector<double>& FRs;
  size_t FCount;
  // One permutation's draws.
  StepMap FStep;
  std::vector<uint32_t> FSeed;       // per slot: the first seed
  std::vector<Integer> FIteration;   // per slot
  std::vector<Scratch> FScratch;     // per worker
  int FBatch = 1;                    // permutations a batch holds at most
  RegressionSums FSums;              // the sums of the unpermuted data
  // The order of Y the permutations up to FNext - 1 leave, which batch FNext takes.
  std::mutex FTurnLock;
  std::condition_variable FTurn;
  std::atomic<Integer> FNext{1};
  int FAsleep = 0;  // batches waiting on FTurn
  std::vector<double> FChainY;
  // Last, so that it ends its workers before the buffers they use go.
  std::unique_ptr<IterationPipeline> FPipeline;
};

// A point of a chart.
struct TChartPoint {
  double X = 0;
  double Y = 0;
};

// The line of the given slope through the means of X and Y, drawn from x = 0 through the means
// to the largest x: (0, b), (mean x, mean y), (LargestX, Slope * LargestX + b), with
// b = mean y - Slope * mean x.
std::vector<TChartPoint> RegressionLinePoints(const std::vector<double>& X, const std::vector<double>& Y,
                                              double LargestX, double Slope);

// The whole randomisation without a user interface (benchmarks): Iterations permutations of Y,
// the line of each stored at [i] of the three arrays (sized by the caller), with Workers
// threads computing the lines.
void SimulateRegression(const std::vector<double>& X, std::vector<double>& Y, Integer Iterations, int Workers,
                        std::vector<double>& Slopes, std::vector<double>& Intercepts, std::vector<double>& Rs);
