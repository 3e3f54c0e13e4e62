/*
 * Drives a PermutationChain over the run's labels and turns each reshuffle it hands back into a
 * pseudo-F statistic, stored by iteration. Workers read only this object's copies of the starting
 * labels and both value readings. Evaluate regroups up to kLanes consecutive reshuffles into the
 * worker's scratch and scores them in one Do_ObservedAnova call. Finish must come before the
 * labels are read back into Sims.
 */
#include "analysis/anova/AnovaPermutations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "classlib/Math.h"

AnovaPermutations::AnovaPermutations(TAnovaSims& Sims, int Workers, bool EachInTurn, std::vector<double>& Simulated)
    : FSims(Sims),
      FSimulated(Simulated),
      FStartLabels(Sims.Labels()),
      FListValue(Sims.ListValues()),
      FValue(Sims.yVariableList),
      FGrandMean(Sims.GA) {
  FSameValues = FValue.size() == FListValue.size() &&
                (FValue.empty() || std::memcmp(FValue.data(), FListValue.data(), FValue.size() * sizeof(double)) == 0);
  // Counting-sort offsets: labels {0,1,0,2} count [0,2,1,1] and sum to [0,2,3,4], so group 1
  // starts at place 2; these hold for every reshuffle because the group counts never change.
  const size_t k = static_cast<size_t>(Sims.NumLabels);
  FStart.assign(k + 1, 0);
  for (Integer g : FStartLabels) ++FStart[static_cast<size_t>(g) + 1];
  for (size_t g = 0; g < k; ++g) FStart[g + 1] += FStart[g];
  FLabels = FStartLabels;
  // Every iteration's reshuffle, on positions and on labels alike, is TAnovaSims::ReShuffle.
  const Integer n = static_cast<Integer>(FStartLabels.size());
  FChain = std::make_unique<PermutationChain>(
      FStartLabels.size(), Workers, EachInTurn,
      [this](const PermutationBatch& Batch, int Worker) { Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]); },
      static_cast<Integer>(Simulated.size()),
      [n](uint32_t& Seed, int32_t* Values) { TAnovaSims::ReShuffle(Seed, Values, n); }, static_cast<uint64_t>(n));
  // Sized from the chain, because Evaluate indexes the scratch sets by the worker number the chain
  // passes.
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

void AnovaPermutations::Finish() {
  FChain->Finish();
  FSims.SetLabels(Labels());
}

const std::vector<Integer>& AnovaPermutations::Labels() {
  const std::vector<int32_t>& order = FChain->Order();
  // Order[r] is the starting row whose label now sits at row r.
  for (size_t r = 0; r < order.size(); ++r) FLabels[r] = FStartLabels[static_cast<size_t>(order[r])];
  return FLabels;
}

void AnovaPermutations::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  const size_t n = Batch.Size();
  // A worker's scratch is sized on its first batch; Cursor gets k + 1 places to match FStart.
  if (S.Labels.size() != n) {
    S.Labels.assign(n, 0);
    S.Grouped.assign(n * kLanes, 0.0);
    if (!FSameValues) S.GroupedW.assign(n * kLanes, 0.0);
    S.Cursor.assign(FStart.size(), 0);
  }
  Batch.StartValues(FStartLabels.data(), S.Labels.data());
  const double* v = FListValue.data();
  const double* w = FSameValues ? nullptr : FValue.data();
  double* gw = FSameValues ? nullptr : S.GroupedW.data();
  for (int j = 0; j < Batch.Count(); j += kLanes) {
    const int lanes = std::min(kLanes, Batch.Count() - j);
    for (int l = 0; l < lanes; ++l) {
      Batch.Permute(j + l, S.Labels.data());
      // Group moves the cursors on, so each lane restarts them from the group starts.
      std::copy(FStart.begin(), FStart.end(), S.Cursor.begin());
      TAnovaSims::Group(S.Labels.data(), n, v, w, S.Cursor.data(), S.Grouped.data(), gw, l);
    }
    double f[kLanes];
    TAnovaSims::Do_ObservedAnova(S.Grouped.data(), FSameValues ? S.Grouped.data() : S.GroupedW.data(), FStart,
                                 FGrandMean, lanes, f);
    // In a short last chunk the unused lanes are scored from leftovers, but only the first lanes
    // are stored; iteration n lands at [n - 1].
    for (int l = 0; l < lanes; ++l) FSimulated[static_cast<size_t>(Batch.Iteration(j + l) - 1)] = f[l];
  }
}

void SimulateAnova(TAnovaSims& Sims, Integer Iterations, int Workers, std::vector<double>& Simulated) {
  AnovaPermutations statistics(Sims, Workers, false, Simulated);
  for (Integer i = 1; i <= Iterations; ++i) statistics.Add(i);
  statistics.Finish();
}
