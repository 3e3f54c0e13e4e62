/*
 * Builds sampling-level lists. Both default-level functions share one template that starts at 1,
 * moves a value b on by a fixed step and keeps only the values its test accepts; user levels are
 * read one per line with CellInteger.
 */
#include "analysis/species_diversity/SpeciesDiversityLevels.h"

#include "analysis/common/CellNumber.h"
#include "classlib/Math.h"
#include "classlib/SysUtils.h"

namespace {

// The rule shared by both kinds of default levels; Keep tells whether a level stays.
template <typename KeepFn>
std::vector<int32_t> DefaultLevels(double Step, int32_t L, KeepFn Keep) {
  std::vector<int32_t> levels;
  if (L < 1) return levels;
  levels.reserve(static_cast<size_t>(L));
  levels.push_back(1);
  double b = 1;
  for (int32_t k = 1; k < L; ++k) {
    const double x = b + Step;
    // Odd k rounds and even k cuts, and b moves on even when a level is dropped. For example, N =
    // 10 and L = 4 give step 2.5, and b becomes 4 (3.5 rounded to even), 6 (6.5 cut) and 8 (8.5
    // rounded to even), so the levels are 1, 4, 6, 8.
    b = static_cast<double>(k % 2 == 1 ? Round(x) : Trunc(x));
    if (Keep(b)) levels.push_back(static_cast<int32_t>(b));
  }
  return levels;
}

}  // namespace

std::vector<int32_t> setDefaultAbundanceLevels(int32_t N, int32_t L) {
  if (L < 1) return {};
  const double step = static_cast<double>(N) / static_cast<double>(L);
  return DefaultLevels(step, L, [N](double b) { return b < N; });
}

std::vector<int32_t> SetDefaultSampleLevels(int32_t M, int32_t L) {
  if (L < 1) return {};
  const double step = static_cast<double>(M + 1) / static_cast<double>(L);
  return DefaultLevels(step, L, [M](double b) { return b <= M; });
}

std::vector<int32_t> LevelsFromLines(const std::vector<std::string>& Lines) {
  std::vector<int32_t> levels;
  levels.reserve(Lines.size());
  for (const std::string& line : Lines) {
    const int32_t level = CellInteger(line);
    levels.push_back(level < 1 ? 1 : level);
  }
  return levels;
}

int32_t FirstLevelNotPositive(const std::vector<std::string>& Lines) {
  for (size_t i = 0; i < Lines.size(); ++i)
    if (CellInteger(Lines[i]) <= 0) return static_cast<int32_t>(i + 1);
  return 0;
}
