#include "analysis/species_diversity/SpeciesDiversityCurve.h"

#include <algorithm>
#include <cmath>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Math.h"

namespace {

// Without NaN or -0: values that compare equal are then the same value, so the value at a
// position of the sorted order is the same however the rest is ordered.
bool SelectableValues(const std::vector<double>& Values) {
  for (double v : Values)
    if (std::isnan(v) || (v == 0 && std::signbit(v))) return false;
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
  // Only four positions of the sorted order are needed: selected, not sorted (a level's values
  // are sorted twice per curve otherwise, the larger part of the summary's time).
  const auto begin = Values.begin();
  const auto m = static_cast<std::ptrdiff_t>(Values.size() / 2);
  std::nth_element(begin, begin + m, Values.end());
  const double upper = begin[m];
  s.Median = Values.size() % 2 == 1 ? upper : (*std::max_element(begin, begin + m) + upper) * 0.5;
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
        line += row[c] + ",";
      } else {
        if (c > 0) line += ' ';
        line += row[c];
      }
    }
    if (!Comma) line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\r\n";
  }
  return text;
}
