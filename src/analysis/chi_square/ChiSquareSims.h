// The chi-square test's numerical core: the statistic of a table against its expected counts,
// the expected counts from the table's totals, and the three randomisations of a table (the
// grand total spread in proportion to the row and column totals, each column's total spread
// over the rows, each row's total spread over the columns). Tables are indexed [column][row]
// from 0, without totals. Draws come from the program's one random source in the order given.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/common/MatrixTypes.h"
#include "analysis/common/RunServices.h"
#include "analysis/standard_tests/ProportionalPick.h"
#include "classlib/Random.h"
#include "classlib/Types.h"

inline constexpr const char* kTableRestraintsFailed = "Unable to satisfy restraints. Aborting simulation.";

// X^2 = sum over the cells of (S_Mat - E_Mat)^2 / E_Mat: the statistic of every random table,
// on whichever thread draws it (and, through TChiSquareShell::CalculateChiSquare_Observed, of
// the observed table).
double CalculateChiSquare_Simulated(const Matrix& S_Mat, const Real_Matrix& E_Mat);

// E[c][r] = RowTotal[r] x ColTotal[c] / the grand total (the sum of ColTotal). False, E
// unchanged, when the grand total is 0: there are no expected counts to give.
bool ExpectedCounts(const std::vector<double>& RowTotal, const std::vector<double>& ColTotal, Real_Matrix& E);

// Each total over the sum of all of them (0 each when that sum is not positive).
NumberLine Proportions(const std::vector<Integer>& Totals);

// The randomisations; each starts from an all-zero S and draws from the random source's state
// Seed, which it leaves as the draws do (the run's own source, or a seed a replay noted).
//
// RandomizeMatrix places Total individuals one by one: with Poll, Poll runs before each (true
// ends the draw, false returned); u1 then u2 are drawn; the column is Sites' pick for u1 (the
// first position with a positive proportion whose running sum of the column proportions
// reaches u1), the row Species' pick for u2. It needs Total > 0 and a positive proportion on
// either line.
bool RandomizeMatrix(Matrix& S, Integer Total, const TProportionalPick& Sites, const TProportionalPick& Species,
                     uint32_t& Seed, const PollFn& Poll = {});
// The same from the run's random source, refused through Message with kTableRestraintsFailed
// (false) when Total is not positive or either line has no positive proportion.
bool RandomizeMatrix(Matrix& S, Integer Total, const TProportionalPick& Sites, const TProportionalPick& Species,
                     const PollFn& Poll, const MessageSink& Message);
// For each column c in order, ColTotal[c] times: row Random(rows) gains one.
void RandomizeColumns(Matrix& S, const std::vector<Integer>& ColTotal, uint32_t& Seed = RandSeed);
// For each row r in order, RowTotal[r] times: column Random(columns) gains one.
void RandomizeRows(Matrix& S, const std::vector<Integer>& RowTotal, uint32_t& Seed = RandSeed);

// The three choices of the options form's "Si&mulation options", in its item order.
enum class TChiSquareRandomization { Matrix = 0, Columns = 1, Rows = 2 };

// Everything one randomisation needs; the lines are made once from the totals.
struct TChiSquareModel {
  TChiSquareRandomization Choice = TChiSquareRandomization::Matrix;
  std::vector<Integer> RowTotal, ColTotal;
  Integer Total = 0;
  NumberLine SpeciesNumberLine, SitesNumberLine;
  TProportionalPick SpeciesPick, SitesPick;

  // Stores the choice and the totals, then the proportion lines: rows, then columns.
  void SetUp(TChiSquareRandomization AChoice, const std::vector<Integer>& Rows, const std::vector<Integer>& Cols,
             Integer GrandTotal);
  // SpeciesNumberLine from the row totals, SitesNumberLine from the column totals.
  void SetUpProportionalRows();
  void SetUpProportionalColumns();
  // One random table into S (sized by the caller); false as RandomizeMatrix.
  bool Draw(Matrix& S, const PollFn& Poll, const MessageSink& Message) const;

  // Whether every table can be drawn (none is refused), and the draws a table takes: each
  // table's first seed is then known before the tables before it are drawn.
  bool DrawsEveryTable() const;
  uint64_t DrawsPerTable() const;
  // One table from Seed, as Draw makes it from the random source (DrawsEveryTable must hold).
  void DrawFrom(Matrix& S, uint32_t& Seed) const;
};

// The whole randomisation without a user interface (benchmarks): Iterations tables, the
// statistic of each at [i] of Simulated (sized by the caller).
void SimulateChiSquare(const TChiSquareModel& Model, const Real_Matrix& E, Integer Iterations,
                       std::vector<double>& Simulated);
