#include "analysis/species_diversity/SpeciesDiversityCurve.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "app/DelimitedFields.h"
#include "classlib/Math.h"

namespace {

// Without NaN or -0: values that compare equal are then the same value, so the value at a
// position of the sorted order is the same however the rest is ordered.
bool SelectableValues(const std::vector<double>& Values) {
  for (double v : Values)
    if (std::isnan(v) || (v == 0 && std::signbit(v))) return false;
  return true;
}

// Whole numbers over a range not much wider than their count (richness, individuals drawn):
// counted, and the values at the positions Wanted (ascending) read off the counts. False,
// nothing written, for other values.
bool CountedPositions(const std::vector<double>& Values, std::span<const std::ptrdiff_t> Wanted, double* Out) {
  double lo = Values[0], hi = Values[0];
  for (double v : Values) {
    if (v != std::floor(v)) return false;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Far below 2^53, so that every offset from lo and back is exact.
  if (!(hi - lo <= 4.0 * static_cast<double>(Values.size()) + 64 && std::fabs(lo) < 0x1p40 && std::fabs(hi) < 0x1p40))
    return false;
  std::vector<int32_t> counts(static_cast<size_t>(hi - lo) + 1, 0);
  for (double v : Values) ++counts[static_cast<size_t>(v - lo)];
  size_t at = 0;
  std::ptrdiff_t before = 0;  // values below lo + at
  for (size_t w = 0; w < Wanted.size(); ++w) {
    while (before + counts[at] <= Wanted[w]) before += counts[at++];
    Out[w] = lo + static_cast<double>(at);
  }
  return true;
}

}  // namespace

TCurveStatistics CurveStatistics(std::vector<double>& Values) {
  TCurveStatistics s;
  const Integer I = static_cast<Integer>(Values.size());
  if (I < 1) return s;
  CalculateMeanVariance(I, Values, s.Mean, s.Variance);
  const double last = static_cast<double>(I - 1);
  const auto low = static_cast<std::ptrdiff_t>(Trunc(0.025 * last));
  const auto high = static_cast<std::ptrdiff_t>(Round(0.975 * last));
  if (!SelectableValues(Values)) {
    CalculateMedian(Values, s.Median);  // sorts
    s.Low = Values[static_cast<size_t>(low)];
    s.High = Values[static_cast<size_t>(high)];
    return s;
  }
  // Only four positions of the sorted order are needed: counted or selected, not sorted (a
  // level's values are sorted twice per curve otherwise, the larger part of the summary's time).
  const auto begin = Values.begin();
  const auto m = static_cast<std::ptrdiff_t>(Values.size() / 2);
  const bool odd = Values.size() % 2 == 1;
  const std::ptrdiff_t wanted[4] = {low, odd ? m : m - 1, m, high};
  double at[4];
  if (CountedPositions(Values, wanted, at)) {
    s.Low = at[0];
    s.Median = odd ? at[2] : (at[1] + at[2]) * 0.5;
    s.High = at[3];
    return s;
  }
  std::nth_element(begin, begin + m, Values.end());
  const double upper = begin[m];
  s.Median = odd ? upper : (*std::max_element(begin, begin + m) + upper) * 0.5;
  if (low < m) std::nth_element(begin, begin + low, begin + m);
  s.Low = begin[low];
  if (high > m) std::nth_element(begin + m + 1, begin + high, Values.end());
  s.High = begin[high];
  return s;
}

std::string CurveText(const std::vector<std::vector<std::string>>& Rows, bool Comma) {
  std::string text;
  for (const std::vector<std::string>& row : Rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (Comma) {
        AppendDelimitedField(line, row[c], ',');
        line += ',';
      } else {
        if (c > 0) line += ' ';
        AppendDelimitedField(line, row[c], ' ', c + 1 == row.size());
      }
    }
    text += line + "\r\n";
  }
  return text;
}
