/*
 * Computes the chi-square statistic and the expected counts, and draws random tables in one of
 * three ways. Individuals are placed over the whole table by the row and column proportions, or
 * each column's or each row's total is spread evenly over the other line. TChiSquareModel holds
 * the chosen way and the totals from SetUp. Draw polls and reports refusals, while DrawFrom draws
 * from a given seed for the replay, which skips DrawsPerTable seeds for each table.
 */
#include "analysis/chi_square/ChiSquareSims.h"

#include <algorithm>

#include "analysis/common/RandomSteps.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Math.h"
#include "classlib/Random.h"


// Sums (observed − expected)² / expected over every cell, both matrices indexed [column][row]. A
// cell with 7 observed and 5 expected adds 4 / 5 = 0.8.
double CalculateChiSquare_Simulated(const Matrix& S_Mat, const Real_Matrix& E_Mat) {
  double x2 = 0;
  for (int c = 0; c < S_Mat.Cols(); ++c) {
    const int32_t* t = S_Mat[c];
    const double* e = E_Mat[c];
    for (int r = 0; r < S_Mat.Rows(); ++r) {
      const double d = t[r] - e[r];
      x2 += d * d / e[r];
    }
  }
  // A statistic beyond the range of a double (an expected count next to 0) ends the run with
  // the floating-point error rather than report an infinite index.
  return FiniteStatistic(x2);
}

// E[c][r] is the row total × the column total / the grand total. Rows of 10 and 30 with columns of
// 20 and 20 give E[0][0] = 10 × 20 / 40 = 5. A zero grand total returns false before E is touched.
bool ExpectedCounts(const std::vector<double>& RowTotal, const std::vector<double>& ColTotal, Real_Matrix& E) {
  double total = 0;
  for (double t : ColTotal) total += t;
  if (total == 0) return false;
  E.SetLength(static_cast<int>(ColTotal.size()), static_cast<int>(RowTotal.size()));
  for (size_t c = 0; c < ColTotal.size(); ++c)
    for (size_t r = 0; r < RowTotal.size(); ++r)
      E[static_cast<int>(c)][r] = RowTotal[r] * ColTotal[c] / total;
  return true;
}

// Gives each total's share of their sum, so {1, 3} gives {0.25, 0.75}. When the sum is not
// positive, every share stays 0.
NumberLine Proportions(const std::vector<Integer>& Totals) {
  double sum = 0;
  for (Integer t : Totals) sum += t;
  NumberLine line(Totals.size(), 0.0);
  if (sum > 0)
    for (size_t i = 0; i < Totals.size(); ++i) line[i] = Totals[i] / sum;
  return line;
}

namespace {
// Random(n) of the seed a draw leaves.
inline size_t Below(uint64_t n, uint32_t Seed) { return static_cast<size_t>((n * Seed) >> 32); }
}  // namespace

// Each individual takes two draws: first the column, by the column proportions, then the row, by
// the row proportions. A Total of 3 therefore uses six seeds. With Poll, an interruption returns
// false and leaves the table partly filled.
bool RandomizeMatrix(Matrix& S, Integer Total, const TProportionalPick& Sites, const TProportionalPick& Species,
                     uint32_t& Seed, const PollFn& Poll) {
  S.Fill(0);
  if (Poll) {
    constexpr StepMap step = RandomSteps(1);
    for (Integer k = 0; k < Total; ++k) {
      if (Poll()) return false;
      const uint32_t u1 = Seed = step.After(Seed);  // the column
      const uint32_t u2 = Seed = step.After(Seed);  // the row
      ++S[Sites.AtLeast(u1)][Species.AtLeast(u2)];
    }
    return true;
  }
  // Draws in pairs: u1 the column, u2 the row.
  uint32_t u1 = 0;
  // A negative Total draws nothing. Even draw numbers choose the column and odd ones place the
  // individual.
  EachDrawSeed(Seed, 2 * static_cast<size_t>(std::max(Total, 0)), [&](size_t k, uint32_t seed) {
    if ((k & 1) == 0) {
      u1 = seed;
    } else {
      ++S[Sites.AtLeast(u1)][Species.AtLeast(seed)];
    }
  });
  return true;
}

bool RandomizeMatrix(Matrix& S, Integer Total, const TProportionalPick& Sites, const TProportionalPick& Species,
                     const PollFn& Poll, const MessageSink& Message) {
  // A refused table is left all zero and the message is sent. DrawsEveryTable tests these same
  // conditions.
  if (Total <= 0 || !Sites.Any() || !Species.Any()) {
    S.Fill(0);
    if (Message) Message(kTableRestraintsFailed);
    return false;
  }
  return RandomizeMatrix(S, Total, Sites, Species, RandSeed, Poll);
}

// Each column keeps its own total, and each individual goes to a row chosen evenly by Below. Row
// totals are not kept. The columns are drawn in order, each one going on from the seed the last
// one left.
void RandomizeColumns(Matrix& S, const std::vector<Integer>& ColTotal, uint32_t& Seed) {
  S.Fill(0);
  const uint64_t rows = static_cast<uint32_t>(S.Rows());
  for (size_t c = 0; c < ColTotal.size(); ++c) {
    int32_t* column = S[static_cast<int>(c)];
    EachDrawSeed(Seed, static_cast<size_t>(std::max(ColTotal[c], 0)),
                 [&](size_t, uint32_t seed) { ++column[Below(rows, seed)]; });
  }
}

// Works as RandomizeColumns does with rows and columns swapped: row totals are kept and columns
// are chosen evenly.
void RandomizeRows(Matrix& S, const std::vector<Integer>& RowTotal, uint32_t& Seed) {
  S.Fill(0);
  const uint64_t columns = static_cast<uint32_t>(S.Cols());
  for (size_t r = 0; r < RowTotal.size(); ++r)
    EachDrawSeed(Seed, static_cast<size_t>(std::max(RowTotal[r], 0)),
                 [&](size_t, uint32_t seed) { ++S[static_cast<int>(Below(columns, seed))][r]; });
}

void TChiSquareModel::SetUp(TChiSquareRandomization AChoice, const std::vector<Integer>& Rows,
                            const std::vector<Integer>& Cols, Integer GrandTotal) {
  Choice = AChoice;
  RowTotal = Rows;
  ColTotal = Cols;
  Total = GrandTotal;
  SetUpProportionalRows();
  SetUpProportionalColumns();
}

void TChiSquareModel::SetUpProportionalRows() {
  SpeciesNumberLine = Proportions(RowTotal);
  SpeciesPick.Build(SpeciesNumberLine);
}

void TChiSquareModel::SetUpProportionalColumns() {
  SitesNumberLine = Proportions(ColTotal);
  SitesPick.Build(SitesNumberLine);
}

bool TChiSquareModel::Draw(Matrix& S, const PollFn& Poll, const MessageSink& Message) const {
  switch (Choice) {
    case TChiSquareRandomization::Columns:
      RandomizeColumns(S, ColTotal);
      return true;
    case TChiSquareRandomization::Rows:
      RandomizeRows(S, RowTotal);
      return true;
    case TChiSquareRandomization::Matrix:
      break;
  }
  return RandomizeMatrix(S, Total, SitesPick, SpeciesPick, Poll, Message);
}

bool TChiSquareModel::DrawsEveryTable() const {
  return Choice != TChiSquareRandomization::Matrix || (Total > 0 && SitesPick.Any() && SpeciesPick.Any());
}

// Counts the seeds one table uses: the sum of the kept totals, or twice the grand total for the
// whole table, so a grand total of 40 uses 80. The replay moves the random source on by this
// count, so it must match what DrawFrom uses.
uint64_t TChiSquareModel::DrawsPerTable() const {
  uint64_t draws = 0;
  switch (Choice) {
    case TChiSquareRandomization::Columns:
      for (Integer t : ColTotal) draws += static_cast<uint64_t>(std::max(t, 0));
      break;
    case TChiSquareRandomization::Rows:
      for (Integer t : RowTotal) draws += static_cast<uint64_t>(std::max(t, 0));
      break;
    case TChiSquareRandomization::Matrix:
      draws = 2 * static_cast<uint64_t>(std::max(Total, 0));
      break;
  }
  return draws;
}

// Neither polls nor sends a message, and the result of RandomizeMatrix is dropped. The replay is
// built only for models that draw every table.
void TChiSquareModel::DrawFrom(Matrix& S, uint32_t& Seed) const {
  switch (Choice) {
    case TChiSquareRandomization::Columns:
      RandomizeColumns(S, ColTotal, Seed);
      return;
    case TChiSquareRandomization::Rows:
      RandomizeRows(S, RowTotal, Seed);
      return;
    case TChiSquareRandomization::Matrix:
      RandomizeMatrix(S, Total, SitesPick, SpeciesPick, Seed);
      return;
  }
}

// Draws tables in turn, never interrupted and without messages. Simulated needs at least
// Iterations entries, indexed from 0.
void SimulateChiSquare(const TChiSquareModel& Model, const Real_Matrix& E, Integer Iterations,
                       std::vector<double>& Simulated) {
  Matrix s(E.Cols(), E.Rows());
  const PollFn poll = NeverInterrupted;
  for (Integer i = 0; i < Iterations; ++i) {
    Model.Draw(s, poll, nullptr);
    Simulated[static_cast<size_t>(i)] = CalculateChiSquare_Simulated(s, E);
  }
}
