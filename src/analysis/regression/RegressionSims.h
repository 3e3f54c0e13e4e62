// The regression test's numerical core: the least-squares line of Y on X, the permutation of
// the Y values among the X values, and the three points of a fitted line as the charts draw
// it. Draws come from the program's one random source, in the order the run makes them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/common/PermutationChain.h"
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

// Permutes the n values of Y in place from the random source's state Seed: for k = 0 .. n-1 in
// turn, Y[k] and Y[Random(n)] change places, which leaves Seed as the n draws do. Each call
// permutes the order the previous one left. A run permutes the order of its Y list so (T a
// position), on the thread that evaluates the permutation.
template <typename T>
void RandomizeLists(uint32_t& Seed, T* Y, Integer n) {
  PermuteFrom(Seed, Y, n);
}

// The same on the whole list, with the draws from RandSeed on.
void RandomizeLists(std::vector<double>& Y);

// The lines of a run's permutations, computed on worker threads (see PermutationChain): the
// line of iteration n goes to [n - 1] of the arrays (sized by the caller), the very line
// Do_PermutedRegression gives for the permutations RandomizeLists makes in turn. A line beyond the range of a
// double raises EOverflow from Add or Finish, that of the first such iteration. EachInTurn
// makes every permutation on the calling thread as Add is called, so that Permuted() holds it
// then (a run that writes each one to a file).
class RegressionPermutations {
 public:
  RegressionPermutations(const RegressionSums& Sums, const std::vector<double>& X, const std::vector<double>& Y,
                         int Workers, bool EachInTurn, std::vector<double>& Slopes,
                         std::vector<double>& Intercepts, std::vector<double>& Rs);
  // Iteration n permutes the order iteration n - 1 left, with the draws from RandSeed on.
  void Add(Integer Iteration) { FChain->Add(Iteration); }
  // Waits for every line.
  void Finish() { FChain->Finish(); }
  // Y in the order the last permutation evaluated left: after Finish, the last of the run.
  const std::vector<double>& Permuted();

  // Workers worth starting for a run: every usable processor, since they draw too.
  static int Workers(Integer Iterations) { return PermutationChain::Workers(Iterations); }

 private:
  struct Scratch {
    std::vector<double> Start;       // Y as the batch begins
    std::vector<double> Y, Y2;       // the two permutations whose sums are taken together
    RegressionSums Sums, Sums2;      // the sums over Y are taken again for each
    // Sized for Count values, once.
    void Size(size_t Count, const RegressionSums& First);
  };
  void Evaluate(const PermutationBatch& Batch, Scratch& S);

  const std::vector<double>& FX;
  const std::vector<double> FY;      // Y as the run began
  std::vector<double>& FSlopes;
  std::vector<double>& FIntercepts;
  std::vector<double>& FRs;
  std::vector<Scratch> FScratch;     // per worker
  RegressionSums FSums;              // the sums of the unpermuted data
  std::vector<double> FPermuted;
  // Last, so that it ends its workers before the buffers they use go.
  std::unique_ptr<PermutationChain> FChain;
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
