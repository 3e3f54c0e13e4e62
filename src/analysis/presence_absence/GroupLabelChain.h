// Guild structure's iterations replayed on worker threads: every iteration shuffles the labels
// the one before left (one draw per unit), and while no cell moves the index and the favored
// states come from the labels alone (GroupSims::GroupIndicesOf, FavoredStatesOf). So the
// shuffles are a PermutationChain over the labels, and each iteration's group indices, their
// mean and variance and its favored states go to its own places in the series, the very values
// the iterations in turn give, on any number of processors.
#pragma once

#include <memory>
#include <vector>

#include "analysis/common/PermutationChain.h"
#include "analysis/presence_absence/GroupSims.h"

class GroupLabelChain {
 public:
  // The series are sized by the caller for Iterations: GroupSeries holds group g's index of
  // iteration i at [g * Iterations + i - 1], the others iteration i's value at [i - 1];
  // FavoredSeries is filled only when Favored. Sims must have PrepareLabelIndices(Kind) true and
  // outlive the chain. EachInTurn makes every iteration on the calling thread as Add is called,
  // so that Labels() holds it then.
  GroupLabelChain(const GroupSims& Sims, GroupIndexKind Kind, bool Favored, Integer Iterations, int Workers,
                  bool EachInTurn, std::vector<double>& FavoredSeries, std::vector<double>& GroupSeries,
                  std::vector<double>& Means, std::vector<double>& Variances);
  void Add(Integer Iteration) { FChain->Add(Iteration); }
  void Finish() { FChain->Finish(); }
  // The labels the last iteration evaluated left.
  std::vector<int32_t> Labels() const;
  static int Workers(Integer Iterations) { return PermutationChain::Workers(Iterations); }

 private:
  struct Scratch {
    std::vector<int32_t> Labels;    // one set per iteration evaluated together
    std::vector<double> Indices;    // per set and group
    std::vector<double> Iteration;  // one iteration's indices
    GroupSims::LabelScratch Group;
  };
  void Evaluate(const PermutationBatch& Batch, Scratch& S);

  const GroupSims& FSims;
  GroupIndexKind FKind;
  bool FFavored;
  size_t FIterations;
  const std::vector<int32_t> FStart;  // the labels as the run began
  std::vector<double>& FFavoredSeries;
  std::vector<double>& FGroupSeries;
  std::vector<double>& FMeans;
  std::vector<double>& FVariances;
  std::vector<Scratch> FScratch;
  std::unique_ptr<PermutationChain> FChain;
};

// The whole label randomisation without a user interface (benchmarks): Iterations shuffles
// from Sims' labels on Workers threads into the series (as above); Sims ends with the last
// labels. False when the index does not come from labels alone.
bool SimulateGuildLabels(GroupSims& Sims, GroupIndexKind Kind, bool Favored, Integer Iterations, int Workers,
                         std::vector<double>& FavoredSeries, std::vector<double>& GroupSeries,
                         std::vector<double>& Means, std::vector<double>& Variances);
