// The ANOVA test's numerical core: data rows with a group label and a value, the pseudo-F
// statistic of the labels as they stand, and the reshuffle of the labels among the rows (the
// values never move). Draws come from the program's one random source.
//
// The statistic, for k groups over n rows: each group's count, mean and sample variance (its
// values read as the list routines read number texts); GA the mean of all values; SSB the sum
// of (group mean - GA)^2 x count; SSW the sum over groups and their rows of (value - group
// mean)^2. It is (SSB / (k - 1)) / (SSW / (n - k)), and 0 when SSW is 0 or there is only one
// group (no variation between groups to compare).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "classlib/Types.h"

class TAnovaSims {
 public:
  // Labelings whose statistics one call of Do_ObservedAnova works out side by side: four
  // chains of additions keep the processor busy where one would wait on each addition.
  static constexpr int kLanes = 4;

  // Labels and value texts of the data rows, in row order (equally many). The groups are the
  // distinct labels, compared exactly (letter case counts), in the order of their first row.
  void Begin(const std::vector<String>& Labels, const std::vector<String>& Values);

  Integer Rows() const { return static_cast<Integer>(FLabel.size()); }
  // The values as the list routines read the same texts (the group means and variances).
  const std::vector<double>& ListValues() const { return FListValue; }
  // The group of each row, in row order, and its replacement (a permutation of it).
  const std::vector<Integer>& Labels() const { return FLabel; }
  void SetLabels(std::vector<Integer> Labels) { FLabel = std::move(Labels); }

  // The statistic of the labels as they stand into F; also sets IndividualsList, MeansList and
  // VariancesList. Sums of squares beyond the range of a double raise EOverflow.
  void Do_ObservedAnova(double& F);
  // The same for Lanes (1 .. kLanes) labelings at once, F[l] that of lane l. Their rows are put
  // group by group (each group's rows in row order, group g from place Start[g]): place p of
  // lane l holds at [p * kLanes + l] the list reading of its value in Grouped and the run's
  // reading in GroupedW (Grouped itself when the two agree). Means and Variances, when given,
  // receive lane 0's group means and variances. The sums run group by group, row by row.
  static void Do_ObservedAnova(const double* Grouped, const double* GroupedW, const std::vector<Integer>& Start,
                               double GA, int Lanes, double* F, double* Means = nullptr, double* Variances = nullptr);
  // Lane of Grouped (and GroupedW, when not null) := the values of the rows put group by group
  // under Labels; Cursor holds each group's first place on entry and is moved on.
  static void Group(const Integer* Label, size_t n, const double* Values, const double* ValuesW, Integer* Cursor,
                    double* Grouped, double* GroupedW, int Lane) {
    double* gv = Grouped + Lane;
    if (GroupedW == nullptr) {
      for (size_t r = 0; r < n; ++r) gv[static_cast<size_t>(Cursor[Label[r]]++) * kLanes] = Values[r];
      return;
    }
    double* gw = GroupedW + Lane;
    for (size_t r = 0; r < n; ++r) {
      const size_t p = static_cast<size_t>(Cursor[Label[r]]++) * kLanes;
      gv[p] = Values[r];
      gw[p] = ValuesW[r];
    }
  }

  // For a = 0 .. n-1 in turn, the labels of rows a and Random(n) change places.
  void ReShuffle();
  // The same on Labels[0 .. n) from the random source's state Seed, which it leaves as the n
  // draws do: the reshuffle the run's iterations make, on any thread.
  static void ReShuffle(uint32_t& Seed, Integer* Labels, Integer n);

  // The group of row r (0-based) as the labels stand, and its label.
  Integer GroupOf(Integer Row) const { return FLabel[static_cast<size_t>(Row)]; }
  const String& LabelOf(Integer Row) const { return LabelsList2[static_cast<size_t>(GroupOf(Row))]; }

  // The values as the run reads them ('.' decimals; a text that is no number reads 0).
  std::vector<double> yVariableList;
  // The distinct labels in the order of their first row, and how many.
  std::vector<String> LabelsList2;
  Integer NumLabels = 0;
  // Per group, from the last Do_ObservedAnova.
  std::vector<Integer> IndividualsList;
  std::vector<double> MeansList, VariancesList;
  // The mean of all values.
  double GA = 0;

 private:
  std::vector<Integer> FLabel;       // group index of each row
  std::vector<double> FListValue;    // the value texts read as number lists are read
  std::vector<Integer> FStart, FCursor;
  std::vector<double> FGrouped, FGroupedW;
};
