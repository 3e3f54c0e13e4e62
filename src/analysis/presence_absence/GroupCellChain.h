// Species overlap's cell shuffles replayed on worker threads: every iteration shuffles the cells
// of the table the one before left, within their sites, within their species or both, with a
// known count of draws, and the swaps are chosen by the draws alone. So the shuffles are a
// PermutationChain over the table's cells: a worker replays a batch's swaps on positions from
// its seeds, takes the table the batch before left and evaluates each iteration on its own copy
// (GroupSims::CellIndicesOf). Each iteration's group indices and their mean and variance go to
// its own places in the series, the very values the iterations in turn give, on any number of
// processors.
#pragma once

#include <memory>
#include <vector>

#include "analysis/common/PermutationChain.h"
#include "analysis/presence_absence/GroupSims.h"

class GroupCellChain {
 public:
  // The series are sized by the caller for Iterations: GroupSeries holds group g's index of
  // iteration i at [g * Iterations + i - 1], the others iteration i's value at [i - 1]. Shuffle
  // is a cell shuffle (not Labels); Sims must outlive the chain, its labels and table unchanged
  // meanwhile.
  GroupCellChain(const GroupSims& Sims, GroupIndexKind Kind, GroupShuffle Shuffle, Integer Iterations, int Workers,
                 std::vector<double>& GroupSeries, std::vector<double>& Means, std::vector<double>& Variances);
  void Add(Integer Iteration) { FChain->Add(Iteration); }
  void Finish() { FChain->Finish(); }
  // The cells of the table the last iteration evaluated left, laid out as Working().Data().
  std::vector<int32_t> Cells() const;
  static int Workers(Integer Iterations) { return PermutationChain::Workers(Iterations); }

 private:
  struct Scratch {
    Matrix Table;
    std::vector<double> Indices;
    GroupSims::MatrixScratch Group;
  };
  void Evaluate(const PermutationBatch& Batch, Scratch& S);

  const GroupSims& FSims;
  GroupIndexKind FKind;
  size_t FIterations;
  const std::vector<int32_t> FStart;  // the table's cells as the run began
  std::vector<double>& FGroupSeries;
  std::vector<double>& FMeans;
  std::vector<double>& FVariances;
  std::vector<Scratch> FScratch;
  std::unique_ptr<PermutationChain> FChain;
};

// The whole cell randomisation without a user interface: Iterations shuffles of Shuffle from
// Sims' table on Workers threads into the series (as above); Sims ends with the last table.
void SimulateGroupCells(GroupSims& Sims, GroupIndexKind Kind, GroupShuffle Shuffle, Integer Iterations, int Workers,
                        std::vector<double>& GroupSeries, std::vector<double>& Means, std::vector<double>& Variances);
