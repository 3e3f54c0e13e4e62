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
      FValue(Sims.Values()),
      FGrandMean(Sims.GrandMean()) {
  FSameValues = FValue.size() == FListValue.size() &&
                (FValue.empty() || std::memcmp(FValue.data(), FListValue.data(), FValue.size() * sizeof(double)) == 0);
  const size_t k = static_cast<size_t>(Sims.Groups());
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
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

void AnovaPermutations::Finish() {
  FChain->Finish();
  FSims.SetLabels(Labels());
}

const std::vector<Integer>& AnovaPermutations::Labels() {
  const std::vector<int32_t>& order = FChain->Order();
  for (size_t r = 0; r < order.size(); ++r) FLabels[r] = FStartLabels[static_cast<size_t>(order[r])];
  return FLabels;
}

void AnovaPermutations::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  const size_t n = Batch.Size();
  if (S.Labels.size() != n) {
    S.Labels.assign(n, 0);
    S.Grouped.assign(n * kLanes, 0.0);
    if (!FSameValues) S.GroupedW.assign(n * kLanes, 0.0);
    S.Cursor.assign(FStart.size(), 0);
  }
  Batch.StartValues(FStartLabels.data(), S.Labels.data());
  const double* v = FListValue.data();
  const double* w = FValue.data();
  const Integer* label = S.Labels.data();
  Integer* cursor = S.Cursor.data();
  for (int j = 0; j < Batch.Count(); j += kLanes) {
    const int lanes = std::min(kLanes, Batch.Count() - j);
    for (int l = 0; l < lanes; ++l) {
      Batch.Permute(j + l, S.Labels.data());
      std::copy(FStart.begin(), FStart.end(), S.Cursor.begin());
      double* gv = S.Grouped.data() + l;
      if (FSameValues) {
        for (size_t r = 0; r < n; ++r) gv[static_cast<size_t>(cursor[label[r]]++) * kLanes] = v[r];
      } else {
        double* gw = S.GroupedW.data() + l;
        for (size_t r = 0; r < n; ++r) {
          const size_t p = static_cast<size_t>(cursor[label[r]]++) * kLanes;
          gv[p] = v[r];
          gw[p] = w[r];
        }
      }
    }
    double f[kLanes];
    Statistics(S, lanes, f);
    for (int l = 0; l < lanes; ++l) FSimulated[static_cast<size_t>(Batch.Iteration(j + l) - 1)] = f[l];
  }
}

void AnovaPermutations::Statistics(const Scratch& S, int Lanes, double* F) const {
  const size_t k = FStart.size() - 1;
  const size_t n = FValue.size();
  const double* gv = S.Grouped.data();
  const double* gw = FSameValues ? gv : S.GroupedW.data();
  const double ga = FGrandMean;
  // Group by group, each group's places in order: the sums of TAnovaSims::Do_ObservedAnova, whose SSW
  // also runs group by group, so each group's part follows its mean at once.
  double ssb[kLanes] = {0, 0, 0, 0}, ssw[kLanes] = {0, 0, 0, 0};
  for (size_t g = 0; g < k; ++g) {
    const size_t from = static_cast<size_t>(FStart[g]), to = static_cast<size_t>(FStart[g + 1]);
    const size_t count = to - from;
    double sum[kLanes] = {0, 0, 0, 0};
    for (size_t p = from; p < to; ++p)
      for (int l = 0; l < kLanes; ++l) sum[l] += gv[p * kLanes + static_cast<size_t>(l)];
    double mean[kLanes];
    for (int l = 0; l < kLanes; ++l) {
      mean[l] = count > 0 ? sum[l] / static_cast<double>(count) : 0.0;
      ssb[l] += (mean[l] - ga) * (mean[l] - ga) * static_cast<double>(count);
    }
    for (size_t p = from; p < to; ++p)
      for (int l = 0; l < kLanes; ++l) {
        const double d = gw[p * kLanes + static_cast<size_t>(l)] - mean[l];
        ssw[l] += d * d;
      }
  }
  for (int l = 0; l < Lanes; ++l) {
    if (!std::isfinite(ssb[l]) || !std::isfinite(ssw[l])) RaiseOverflow();
    F[l] = (ssw[l] == 0 || k < 2 || n == k)
               ? 0.0
               : (ssb[l] / static_cast<double>(k - 1)) / (ssw[l] / static_cast<double>(n - k));
  }
}

void SimulateAnova(TAnovaSims& Sims, Integer Iterations, int Workers, std::vector<double>& Simulated) {
  AnovaPermutations statistics(Sims, Workers, false, Simulated);
  for (Integer i = 1; i <= Iterations; ++i) statistics.Add(i);
  statistics.Finish();
}
