/*
 * Turns row texts into group indices and two numeric readings, then computes the pseudo-F by
 * placing each row's value in group order and summing group by group. The member Do_ObservedAnova
 * recounts the groups from the current labels, fills lane 0 and hands it to the static form, which
 * worker code also calls with up to kLanes labelings at once. Begin must run before either.
 */
#include "analysis/anova/AnovaSims.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "analysis/common/CellNumber.h"
#include "analysis/common/PermutationChain.h"
#include "classlib/Math.h"
#include "classlib/Random.h"
#include "classlib/SysUtils.h"

void TAnovaSims::Begin(const std::vector<String>& Labels, const std::vector<String>& Values) {
  const size_t n = Labels.size();
  LabelsList2.clear();
  FLabel.assign(n, 0);
  yVariableList.assign(n, 0.0);
  FListValue.assign(n, 0.0);
  std::unordered_map<String, Integer> index;
  for (size_t r = 0; r < n; ++r) {
    // emplace keeps the first index for a repeated label: labels b, a, b give groups 0, 1, 0 and
    // LabelsList2 {b, a}.
    auto [it, added] = index.emplace(Labels[r], static_cast<Integer>(LabelsList2.size()));
    if (added) LabelsList2.push_back(Labels[r]);
    FLabel[r] = it->second;
    // Two readings of one text: the run's (yVariableList, which also gives GA and the SSW values)
    // and the lists' (group means and variances).
    yVariableList[r] = CellReal(Values[r]);
    FListValue[r] = ReadListNumber(Values[r]);
  }
  double sum = 0;
  for (double v : yVariableList) sum += v;
  GA = n > 0 ? sum / static_cast<double>(n) : 0.0;
  NumLabels = static_cast<Integer>(LabelsList2.size());
  const size_t k = LabelsList2.size();
  IndividualsList.assign(k, 0);
  MeansList.assign(k, 0.0);
  VariancesList.assign(k, 0.0);
  FStart.assign(k + 1, 0);
  FGrouped.assign(n * kLanes, 0.0);
  // The run's reading differs from the lists' only for texts such as "1e400" or "NaN".
  const bool same = std::equal(yVariableList.begin(), yVariableList.end(), FListValue.begin(),
                               [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; });
  // An empty FGroupedW signals that the readings agree bit for bit; Do_ObservedAnova tests for it.
  FGroupedW.assign(same ? 0 : n * kLanes, 0.0);
}

void TAnovaSims::Do_ObservedAnova(double& F) {
  const size_t n = FLabel.size();
  const size_t k = LabelsList2.size();
  std::fill(IndividualsList.begin(), IndividualsList.end(), 0);
  for (Integer g : FLabel) ++IndividualsList[static_cast<size_t>(g)];
  FStart[0] = 0;
  // Prefix sums of the counts: counts 2, 1, 1 give starts 0, 2, 3, 4; FCursor takes all but the
  // last.
  for (size_t g = 0; g < k; ++g) FStart[g + 1] = FStart[g] + IndividualsList[g];
  FCursor.assign(FStart.begin(), FStart.end() - 1);
  const bool same = FGroupedW.empty();
  Group(FLabel.data(), n, FListValue.data(), same ? nullptr : yVariableList.data(), FCursor.data(), FGrouped.data(),
        same ? nullptr : FGroupedW.data(), 0);
  Do_ObservedAnova(FGrouped.data(), same ? FGrouped.data() : FGroupedW.data(), FStart, GA, 1, &F, MeansList.data(),
                   VariancesList.data());
}

void TAnovaSims::Do_ObservedAnova(const double* Grouped, const double* GroupedW, const std::vector<Integer>& Start,
                                  double GA, int Lanes, double* F, double* Means, double* Variances) {
  const size_t k = Start.size() - 1;
  const size_t n = static_cast<size_t>(Start.back());
  const double* gv = Grouped;
  const double* gw = GroupedW;
  // Group by group, each group's places in order; a group's part of SSW follows its mean at
  // once.
  double ssb[kLanes] = {0, 0, 0, 0}, ssw[kLanes] = {0, 0, 0, 0};
  for (size_t g = 0; g < k; ++g) {
    const size_t from = static_cast<size_t>(Start[g]), to = static_cast<size_t>(Start[g + 1]);
    const size_t count = to - from;
    double sum[kLanes] = {0, 0, 0, 0};
    for (size_t p = from; p < to; ++p)
      for (int l = 0; l < kLanes; ++l) sum[l] += gv[p * kLanes + static_cast<size_t>(l)];
    double mean[kLanes];
    for (int l = 0; l < kLanes; ++l) {
      // An empty group would get mean 0 and add nothing to SSB.
      mean[l] = count > 0 ? sum[l] / static_cast<double>(count) : 0.0;
      ssb[l] += (mean[l] - GA) * (mean[l] - GA) * static_cast<double>(count);
    }
    for (size_t p = from; p < to; ++p)
      for (int l = 0; l < kLanes; ++l) {
        const double d = gw[p * kLanes + static_cast<size_t>(l)] - mean[l];
        ssw[l] += d * d;
      }
    if (Means != nullptr) {
      // The group's sample variance reads its values as the lists do.
      double s = 0;
      for (size_t p = from; p < to; ++p) {
        const double d = gv[p * kLanes] - mean[0];
        s += d * d;
      }
      Means[g] = mean[0];
      // The sample variance divides by count - 1; a one-row group shows 0.
      Variances[g] = (s == 0 || count < 2) ? 0.0 : s / static_cast<double>(count - 1);
    }
  }
  // Only the first Lanes lanes are checked and stored; the rest hold leftovers.
  for (int l = 0; l < Lanes; ++l) {
    // Values whose squares lie beyond the range of a double end the run with the
    // floating-point error, rather than give a statistic of 0 or an undefined one.
    if (!std::isfinite(ssb[l]) || !std::isfinite(ssw[l])) RaiseOverflow();
    // With k = 3, n = 12, SSB 6 and SSW 18: (6 / 2) / (18 / 9) = 1.5. When n == k every group has
    // one row and there are no within-group degrees of freedom, so the statistic is 0.
    F[l] = (ssw[l] == 0 || k < 2 || n == k)
               ? 0.0
               : (ssb[l] / static_cast<double>(k - 1)) / (ssw[l] / static_cast<double>(n - k));
  }
}

// Draws from and advances the program's RandSeed, so repeated calls continue one random sequence.
void TAnovaSims::ReShuffle() { ReShuffle(RandSeed, FLabel.data(), Rows()); }

void TAnovaSims::ReShuffle(uint32_t& Seed, Integer* Labels, Integer n) { PermuteFrom(Seed, Labels, n); }
