/*
 * Runs the guild label randomisation as a PermutationChain over the labels FStart copied from
 * Sims. Evaluate takes a batch kSets iterations at a time: it permutes each set from the one
 * before, records favored states, then computes the chunk's group indices in one call. Each
 * iteration's results go into slots fixed by its iteration number. Labels maps the chain's final
 * order back onto the starting labels. SimulateGuildLabels refuses kinds whose index needs more
 * than labels, then runs every iteration and stores the last labels in Sims.
 */
#include "analysis/presence_absence/GroupLabelChain.h"

#include <algorithm>

#include "analysis/common/ZorvanHelpersStatistics.h"

GroupLabelChain::GroupLabelChain(const GroupSims& Sims, GroupIndexKind Kind, bool Favored, Integer Iterations,
                                 int Workers, bool EachInTurn, std::vector<double>& FavoredSeries,
                                 std::vector<double>& GroupSeries, std::vector<double>& Means,
                                 std::vector<double>& Variances)
    : FSims(Sims), FKind(Kind), FFavored(Favored), FIterations(static_cast<size_t>(Iterations)),
      FStart(Sims.Labels()), FFavoredSeries(FavoredSeries), FGroupSeries(GroupSeries), FMeans(Means),
      FVariances(Variances) {
  // No shuffle closure or draw count is passed here, only the label count, workers, EachInTurn,
  // the evaluator and the iteration count.
  FChain = std::make_unique<PermutationChain>(FStart.size(), Workers, EachInTurn,
                                              [this](const PermutationBatch& Batch, int Worker) {
                                                Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]);
                                              },
                                              static_cast<Integer>(FIterations));
  // The evaluator indexes FScratch by worker, so there is one Scratch for each set the chain
  // reports.
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

std::vector<int32_t> GroupLabelChain::Labels() const {
  const std::vector<int32_t>& order = FChain->Order();
  std::vector<int32_t> labels(order.size());
  // order[u] names the starting position whose label ends up at u.
  for (size_t u = 0; u < labels.size(); ++u) labels[u] = FStart[static_cast<size_t>(order[u])];
  return labels;
}

// The batch's iterations a few at a time: their labels one after another, then their indices
// together, which reads the pair values once for all of them.
void GroupLabelChain::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  constexpr int kSets = GroupPairTerms::kSets;
  const int32_t G = FSims.GroupCount();
  const size_t groups = static_cast<size_t>(G);
  const size_t n = Batch.Size();
  // Labels holds kSets sets of n labels and Indices holds kSets × groups values; both are
  // reallocated only when the batch size changes.
  if (S.Labels.size() != kSets * n) {
    S.Labels.assign(kSets * n, 0);
    S.Indices.assign(kSets * groups, 0.0);
  }
  const int32_t* sets[kSets];
  for (int t = 0; t < kSets; ++t) sets[t] = S.Labels.data() + static_cast<size_t>(t) * n;
  // The labels the last permutation left, kept in the last set.
  int32_t* last = S.Labels.data() + (kSets - 1) * n;
  // The batch's starting labels go into the last set, so the first permutation of the first chunk
  // copies from there.
  Batch.StartValues(FStart.data(), last);
  for (int j = 0; j < Batch.Count(); j += kSets) {
    // The last chunk may be short: a batch of 10 with kSets of 4 runs chunks of 4, 4 and 2.
    const int count = std::min(kSets, Batch.Count() - j);
    for (int t = 0; t < count; ++t) {
      int32_t* labels = S.Labels.data() + static_cast<size_t>(t) * n;
      // Each set starts from the labels the previous permutation left; there is nothing to copy
      // when the set already is that one.
      if (labels != last) std::copy(last, last + n, labels);
      Batch.Permute(j + t, labels);
      last = labels;
      // Favored states are taken right away, because a later chunk overwrites this set.
      if (FFavored) FFavoredSeries[static_cast<size_t>(Batch.Iteration(j + t) - 1)] = FSims.FavoredStatesOf(labels, S.Group);
    }
    // A group that the shuffle left without presence counts with index 0.
    FSims.GroupIndicesOf(FKind, sets, count, S.Group, S.Indices);
    for (int t = 0; t < count; ++t) {
      const size_t i = static_cast<size_t>(Batch.Iteration(j + t) - 1);
      const double* indices = S.Indices.data() + static_cast<size_t>(t) * groups;
      // This set's slice of Indices is copied into a vector for CalculateMeanVariance.
      S.Iteration.assign(indices, indices + groups);
      for (size_t g = 0; g < groups; ++g) FGroupSeries[g * FIterations + i] = indices[g];
      CalculateMeanVariance(G, S.Iteration, FMeans[i], FVariances[i]);
    }
  }
}

bool SimulateGuildLabels(GroupSims& Sims, GroupIndexKind Kind, bool Favored, Integer Iterations, int Workers,
                         std::vector<double>& FavoredSeries, std::vector<double>& GroupSeries,
                         std::vector<double>& Means, std::vector<double>& Variances) {
  // False before any chain is built, leaving the series and labels untouched.
  if (!Sims.PrepareLabelIndices(Kind)) return false;
  // EachInTurn is false, so the iterations may run on the workers.
  GroupLabelChain chain(Sims, Kind, Favored, Iterations, Workers, false, FavoredSeries, GroupSeries, Means,
                        Variances);
  for (Integer i = 1; i <= Iterations; ++i) chain.Add(i);
  chain.Finish();
  // Sims takes the labels the last iteration left.
  Sims.SetLabels(chain.Labels());
  return true;
}
