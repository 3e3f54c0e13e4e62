/*
 * Runs the cell randomisation as a PermutationChain over the working table's cells. The
 * constructor copies the table into FStart and gives the chain the cell count, a shuffle closure
 * with its draw count, and an evaluator that uses one Scratch per worker. Add queues iterations
 * and Finish ends them. Evaluate writes each iteration's results into slots fixed by its iteration
 * number. Cells maps the chain's final order back onto the starting values.
 */
#include "analysis/presence_absence/GroupCellChain.h"

#include "analysis/common/ZorvanHelpersStatistics.h"

GroupCellChain::GroupCellChain(const GroupSims& Sims, GroupIndexKind Kind, GroupShuffle Shuffle, Integer Iterations,
                               int Workers, std::vector<double>& GroupSeries, std::vector<double>& Means,
                               std::vector<double>& Variances)
    : FSims(Sims), FKind(Kind), FIterations(static_cast<size_t>(Iterations)),
      FStart(Sims.Working().Data(),
             Sims.Working().Data() + static_cast<size_t>(Sims.Working().Cols()) * static_cast<size_t>(Sims.Working().Rows())),
      FGroupSeries(GroupSeries), FMeans(Means), FVariances(Variances) {
  // Sites and species are copied into the shuffle closure, which captures them by value.
  const int32_t S = Sims.Sites(), n = Sims.Species();
  FChain = std::make_unique<PermutationChain>(
      FStart.size(), Workers, false,
      [this](const PermutationBatch& Batch, int Worker) { Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]); },
      static_cast<Integer>(FIterations),
      [Shuffle, S, n](uint32_t& Seed, int32_t* Cells) { GroupSims::ShuffleCellsFrom(Shuffle, Seed, Cells, S, n); },
      GroupSims::CellDraws(Shuffle, S, n));
  // The evaluator indexes FScratch by worker number, so it needs one Scratch for each set the
  // chain reports.
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

std::vector<int32_t> GroupCellChain::Cells() const {
  const std::vector<int32_t>& order = FChain->Order();
  std::vector<int32_t> cells(order.size());
  // order[k] names the starting position whose value ends up at position k.
  for (size_t k = 0; k < cells.size(); ++k) cells[k] = FStart[static_cast<size_t>(order[k])];
  return cells;
}

void GroupCellChain::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  const int32_t G = FSims.GroupCount();
  const size_t groups = static_cast<size_t>(G);
  const Matrix& working = FSims.Working();
  // Scratch is reused from batch to batch; the table and indices are sized only on first use or
  // when the table's shape differs.
  if (S.Table.Cols() != working.Cols() || S.Table.Rows() != working.Rows()) {
    S.Table.SetLength(working.Cols(), working.Rows());
    S.Indices.assign(groups, 0.0);
  }
  Batch.StartValues(FStart.data(), S.Table.Data());
  for (int j = 0; j < Batch.Count(); ++j) {
    Batch.Permute(j, S.Table.Data());
    // Iterations count from 1 and slots from 0: with 100 iterations, group 2 of iteration 5 goes
    // to GroupSeries[2 * 100 + 4], which is 204.
    const size_t i = static_cast<size_t>(Batch.Iteration(j) - 1);
    // A group that the shuffle left without presence counts with index 0.
    FSims.CellIndicesOf(FKind, S.Table, S.Group, S.Indices);
    for (size_t g = 0; g < groups; ++g) FGroupSeries[g * FIterations + i] = S.Indices[g];
    CalculateMeanVariance(G, S.Indices, FMeans[i], FVariances[i]);
  }
}

void SimulateGroupCells(GroupSims& Sims, GroupIndexKind Kind, GroupShuffle Shuffle, Integer Iterations, int Workers,
                        std::vector<double>& GroupSeries, std::vector<double>& Means, std::vector<double>& Variances) {
  GroupCellChain chain(Sims, Kind, Shuffle, Iterations, Workers, GroupSeries, Means, Variances);
  // Iterations are added in order 1..Iterations, and Finish is called before the final cells are
  // read.
  for (Integer i = 1; i <= Iterations; ++i) chain.Add(i);
  chain.Finish();
  // The working table becomes the one the last iteration left, so a later run continues from it.
  Sims.SetWorking(chain.Cells());
}
