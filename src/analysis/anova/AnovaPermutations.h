// The statistics of an ANOVA run's reshuffles, computed on worker threads (see
// PermutationChain): the statistic of iteration n goes to [n - 1] of Simulated (sized by the
// caller), the very number TAnovaSims::Do_ObservedAnova gives after the reshuffles in turn.
//
// A reshuffle never changes how many rows each group holds, so where each group's rows stand
// once the rows are put group by group is known before the run. A worker puts the values of
// four reshuffles there side by side (one pass over the rows each) and hands the four to
// TAnovaSims::Do_ObservedAnova at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/anova/AnovaSims.h"
#include "analysis/common/PermutationChain.h"
#include "classlib/Types.h"

class AnovaPermutations {
 public:
  // Sims holds the data and the labels the run starts from (and keeps its own labels until
  // Finish). EachInTurn makes every reshuffle on the calling thread as Add is called, so that
  // Labels() holds it then (a run that writes each one to a file). A statistic beyond the range
  // of a double raises EOverflow from Add or Finish, that of the first such iteration.
  AnovaPermutations(TAnovaSims& Sims, int Workers, bool EachInTurn, std::vector<double>& Simulated);
  // Iteration n reshuffles the labels iteration n - 1 left, with the draws from RandSeed on.
  void Add(Integer Iteration) { FChain->Add(Iteration); }
  // Waits for every statistic and leaves Sims' labels as the last reshuffle left them.
  void Finish();
  // Each row's group as the last reshuffle evaluated left it.
  const std::vector<Integer>& Labels();

  static int Workers(Integer Iterations) { return PermutationChain::Workers(Iterations); }

 private:
  static constexpr int kLanes = TAnovaSims::kLanes;
  struct Scratch {
    std::vector<Integer> Labels;   // permuted in place, one reshuffle after another
    std::vector<double> Grouped;   // [place * kLanes + lane]: values put group by group
    std::vector<double> GroupedW;  // the same for the values SSW reads, when they differ
    std::vector<Integer> Cursor;
  };
  void Evaluate(const PermutationBatch& Batch, Scratch& S);

  TAnovaSims& FSims;
  std::vector<double>& FSimulated;
  const std::vector<Integer> FStartLabels;
  std::vector<double> FListValue, FValue;
  bool FSameValues;                 // the two readings agree everywhere
  std::vector<Integer> FStart;      // per group: its first place, group by group
  double FGrandMean;
  std::vector<Integer> FLabels;
  std::vector<Scratch> FScratch;    // per worker
  // Last, so that it ends its workers before the buffers they use go.
  std::unique_ptr<PermutationChain> FChain;
};

// The whole randomisation without a user interface (benchmarks): Iterations reshuffles, the
// statistic of each stored at [i] of Simulated (sized by the caller), with Workers threads
// computing the statistics; Sims' labels are then those of the last reshuffle.
void SimulateAnova(TAnovaSims& Sims, Integer Iterations, int Workers, std::vector<double>& Simulated);
