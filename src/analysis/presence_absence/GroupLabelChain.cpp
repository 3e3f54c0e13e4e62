#include "analysis/presence_absence/GroupLabelChain.h"

#include "analysis/common/ZorvanHelpersStatistics.h"

GroupLabelChain::GroupLabelChain(const GroupSims& Sims, GroupIndexKind Kind, bool Favored, Integer Iterations,
                                 int Workers, bool EachInTurn, std::vector<double>& FavoredSeries,
                                 std::vector<double>& GroupSeries, std::vector<double>& Means,
                                 std::vector<double>& Variances)
    : FSims(Sims), FKind(Kind), FFavored(Favored), FIterations(static_cast<size_t>(Iterations)),
      FStart(Sims.Labels()), FFavoredSeries(FavoredSeries), FGroupSeries(GroupSeries), FMeans(Means),
      FVariances(Variances) {
  FChain = std::make_unique<PermutationChain>(FStart.size(), Workers, EachInTurn,
                                              [this](const PermutationBatch& Batch, int Worker) {
                                                Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]);
                                              },
                                              static_cast<Integer>(FIterations));
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

std::vector<int32_t> GroupLabelChain::Labels() const {
  const std::vector<int32_t>& order = FChain->Order();
  std::vector<int32_t> labels(order.size());
  for (size_t u = 0; u < labels.size(); ++u) labels[u] = FStart[static_cast<size_t>(order[u])];
  return labels;
}

void GroupLabelChain::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  const int32_t G = FSims.GroupCount();
  const size_t groups = static_cast<size_t>(G);
  if (S.Labels.size() != Batch.Size()) {
    S.Labels.assign(Batch.Size(), 0);
    S.Indices.assign(groups, 0.0);
  }
  Batch.StartValues(FStart.data(), S.Labels.data());
  for (int j = 0; j < Batch.Count(); ++j) {
    Batch.Permute(j, S.Labels.data());
    const size_t i = static_cast<size_t>(Batch.Iteration(j) - 1);
    if (FFavored) FFavoredSeries[i] = FSims.FavoredStatesOf(S.Labels.data(), S.Group);
    // A group that the shuffle left without presence counts with index 0.
    FSims.GroupIndicesOf(FKind, S.Labels.data(), S.Group, S.Indices);
    for (size_t g = 0; g < groups; ++g) FGroupSeries[g * FIterations + i] = S.Indices[g];
    CalculateMeanVariance(G, S.Indices, FMeans[i], FVariances[i]);
  }
}

bool SimulateGuildLabels(GroupSims& Sims, GroupIndexKind Kind, bool Favored, Integer Iterations, int Workers,
                         std::vector<double>& FavoredSeries, std::vector<double>& GroupSeries,
                         std::vector<double>& Means, std::vector<double>& Variances) {
  if (!Sims.PrepareLabelIndices(Kind)) return false;
  GroupLabelChain chain(Sims, Kind, Favored, Iterations, Workers, false, FavoredSeries, GroupSeries, Means,
                        Variances);
  for (Integer i = 1; i <= Iterations; ++i) chain.Add(i);
  chain.Finish();
  Sims.SetLabels(chain.Labels());
  return true;
}
