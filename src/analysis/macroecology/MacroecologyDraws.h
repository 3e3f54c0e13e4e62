// The uniform and normal constraints' iterations, drawn apart from their measuring, which
// worker threads do. Each point set is new (nothing carries from one iteration to the next),
// and measuring it is most of an iteration's work:
// - uniform: a point set takes 2n draws, so its first seed is noted and the random source moved
//   on past them; a worker draws the set from there;
// - normal: the draws of a set are down to chance (rejected pairs, redrawn deviates), so the
//   calling thread makes them, keeping of each value only the state its pair of reals was
//   drawn from, and a worker takes the deviates from those states.
// A worker measures a set without sorting it (MeasureUnsorted). Iteration i's values go to
// [i - 1] of Values (sized by the caller): the values the point sets in turn give, on any
// number of processors.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RandomSteps.h"
#include "analysis/macroecology/MacroecologySims.h"

class MacroDraws {
 public:
  // Whether a constraint's point sets are made this way (the data-defined ones are
  // permutations: MacroPermutations).
  static bool Draws(const TConstraintParameters& Parameters) { return Parameters.Constraint != TConstraint::DataDefined; }
  // Workers for a run of Iterations point sets under Constraint.
  static int Workers(Integer Iterations, TConstraint Constraint);

  // Point sets of P's size (at least one point).
  MacroDraws(const TPointSet& P, const TPatternChoice& Choice, const TConstraintParameters& Parameters, int Workers,
             std::vector<TPatternValues>& Values);
  ~MacroDraws();
  MacroDraws(const MacroDraws&) = delete;
  MacroDraws& operator=(const MacroDraws&) = delete;

  // Iteration (1-based) from RandSeed on, which moves on past its draws; false when the normal
  // generator gave up (the iteration is not added).
  bool Add(Integer Iteration);
  // Waits for every point set.
  void Finish();
  // The point set of the last iteration added, as RandomizePoints leaves it (after Finish).
  void Last(TPointSet& P) const;

 private:
  void Evaluate(int First, int Count, int Worker);

  const TPatternChoice FChoice;
  const TConstraintParameters FParameters;
  const size_t FCount;
  std::vector<TPatternValues>& FValues;
  StepMap FStep;                          // a uniform point set's draws
  uint32_t FLastSeed = 0;
  int FLastSlot = -1;
  std::vector<uint32_t> FSeed;            // per slot (uniform)
  std::vector<std::vector<uint32_t>> FSeeds;  // per slot: the states of its values (normal)
  std::vector<Integer> FIteration;        // per slot
  struct Scratch {
    TPointSet Points;
    TUnsortedScratch Measure;
  };
  std::vector<Scratch> FScratch;          // per worker
  std::unique_ptr<IterationPipeline> FPipeline;
};

// The uniform or normal randomisation without a user interface (benchmarks, tests): Iterations
// point sets of P's size on Workers threads, the values of each at [i]; P ends as the last.
// False when the normal generator gave up.
bool SimulateDrawnPoints(TPointSet& P, const TPatternChoice& Choice, const TConstraintParameters& Parameters,
                         Integer Iterations, int Workers, std::vector<TPatternValues>& Values);
