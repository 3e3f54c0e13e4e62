// The data-defined constraint's iterations: Y permuted among the fixed X values, each
// permutation from the order the one before left. X, the sorted values, the extremes and the
// medians never change, so neither does any line: each line's value at every point, the
// points' side of the X median and the sums over X are taken once for the run, and a point set
// is measured in one pass over its Y values. The permutations are replayed on worker threads
// (PermutationChain); every value is the one MeasurePoints gives, summed in the same order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/common/PermutationChain.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/macroecology/MacroecologySims.h"

// What measuring a point set uses besides its own fields, sized once.
struct TPatternScratch {
  std::vector<int32_t> InShape, Beyond;  // points inside the shape, beyond the boundary
  void Size(size_t n);
};

// MeasurePoints for the point sets that differ from one set only in the order of Y.
class TFixedXMeasure {
 public:
  // The run's fixed parts from P (at least one point) and the choice.
  void Prepare(const TPointSet& P, const TPatternChoice& Choice);
  // The values of the point set of P's X with Y[0 .. n) (a permutation of P's Y).
  void Measure(const double* Y, TPatternScratch& Scratch, TPatternValues& Values) const;

 private:
  template <TShapeRule R>
  void Pass(const double* Y, TPatternScratch& Scratch, TPatternValues& Values) const;

  size_t FCount = 0;
  TShapeRule FRule = TShapeRule::Below;
  bool FAbove = false;           // the boundary counts points above its line
  double FMedianY = 0;
  std::vector<double> FX;
  std::vector<double> FLine1, FLine2;  // the shape's line values at each point
  std::vector<double> FDistance;       // the value a shape's point is measured from
  std::vector<double> FBoundary;       // the boundary line's value at each point
  std::vector<int32_t> FSide;   // each point's side of the X median (XSideOf), times 3
  RegressionSums FSums;          // the sums over X (and over Y when no order changes them)
  TPatternValues FFixed;         // boundary slope and end points
};

// The statistics of a run's data-defined iterations, computed on worker threads: iteration
// i's values go to [i - 1] of Values (sized by the caller). EachInTurn makes every permutation
// on the calling thread as Add is called, so that Permuted() holds it then.
class MacroPermutations {
 public:
  MacroPermutations(const TPointSet& P, const TPatternChoice& Choice, int Workers, bool EachInTurn,
                    std::vector<TPatternValues>& Values);
  void Add(Integer Iteration) { FChain->Add(Iteration); }
  void Finish() { FChain->Finish(); }
  // Y in the order the last permutation evaluated left.
  const std::vector<double>& Permuted();
  static int Workers(Integer Iterations) { return PermutationChain::Workers(Iterations); }

 private:
  struct Scratch {
    std::vector<double> Y;
    TPatternScratch Pattern;
  };
  void Evaluate(const PermutationBatch& Batch, Scratch& S);

  TFixedXMeasure FMeasure;
  const std::vector<double> FY;  // Y as the run began
  std::vector<TPatternValues>& FValues;
  std::vector<Scratch> FScratch;
  std::vector<double> FPermuted;
  std::unique_ptr<PermutationChain> FChain;
};

// The data-defined randomisation without a user interface (benchmarks, tests): Iterations
// permutations of P's Y on Workers threads, the values of each at [i]; P's Y ends in the
// last permutation's order.
void SimulateDataDefined(TPointSet& P, const TPatternChoice& Choice, Integer Iterations, int Workers,
                         std::vector<TPatternValues>& Values);
