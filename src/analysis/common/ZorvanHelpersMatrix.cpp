/*
 * Computes row, column and grand totals of a site-by-species matrix and drops species rows or site
 * columns whose total is zero, shrinking the counts in info_Mat to match. Each column M[c] is one
 * site, row 0 holds column totals and column 0 holds row totals.
 */
#include "analysis/common/ZorvanHelpersMatrix.h"

#include <algorithm>


void CalculateMargins(Matrix& M, const InfoMat& info_Mat) {
  CalculateMargins_Size(M, info_Mat[2], info_Mat[3]);
}

void CalculateMargins_Size(Matrix& M, int32_t columns, int32_t rows) {
  if (columns < 1 || rows < 1) return;
  M.RequireIndex(columns, rows);
  int32_t* rowTotals = M[0];
  // Row totals are added to column by column, so rows 1..rows start from zero; row totals beyond
  // rows are left alone.
  std::fill(rowTotals + 1, rowTotals + rows + 1, 0);
  int32_t grand = 0;
  // Column by column: a column is contiguous, so both totals come from one pass.
  for (int32_t c = 1; c <= columns; ++c) {
    const int32_t* col = M[c];
    int32_t colTotal = 0;
    for (int32_t r = 1; r <= rows; ++r) {
      colTotal += col[r];
      rowTotals[r] += col[r];
    }
    M[c][0] = colTotal;
    grand += colTotal;
  }
  M[0][0] = grand;
}

void CopyNonEmptyRows(const Matrix& P, Matrix& Q, InfoMat& info_Mat) {
  const int32_t sites = info_Mat[2];
  const int32_t species = info_Mat[3];
  if (species >= 1) {
    P.RequireIndex(std::max(sites, 0), species);
    Q.RequireIndex(std::max(sites, 0), 0);
  }
  int32_t k = 0;
  for (int32_t r = 1; r <= species; ++r) {
    // Relies on P's row totals being current; a row whose total is zero or less is skipped.
    if (P[0][r] <= 0) continue;
    ++k;
    Q.RequireIndex(0, k);
    for (int32_t c = 1; c <= sites; ++c) Q[c][k] = P[c][r];
  }
  info_Mat[3] = k;
}

void RemoveEmptyColumns(Matrix& M, InfoMat& info_Mat) {
  const int32_t sites = info_Mat[2];
  const int32_t species = info_Mat[3];
  if (sites >= 1) M.RequireIndex(sites, std::max(species, 0));
  if (M.Cols() != info_Mat[0] || M.Rows() != info_Mat[1]) {
    // Rare: the matrix is not of the run's size; build the result in a new one.
    Matrix N(info_Mat[0], info_Mat[1]);
    int32_t k = 0;
    for (int32_t c = 1; c <= sites; ++c) {
      if (M[c][0] <= 0) continue;
      ++k;
      N.RequireIndex(k, std::max(species, 0));
      for (int32_t r = 1; r <= species; ++r) N[k][r] = M[c][r];
    }
    info_Mat[2] = k;
    M = std::move(N);
    return;
  }
  const int32_t rows = M.Rows();
  int32_t k = 0;
  for (int32_t c = 1; c <= sites; ++c) {
    if (M[c][0] <= 0) continue;
    ++k;
    int32_t* to = M[k];
    // k never exceeds c, so data only moves to a lower column that has already been read. For
    // example, with three sites and site 2 empty, column 3 moves to column 2 and info_Mat[2]
    // becomes 2.
    if (k != c) std::copy(M[c] + 1, M[c] + species + 1, to + 1);
    to[0] = 0;
    std::fill(to + species + 1, to + rows, 0);
  }
  // Every total is zeroed here, so the caller must recompute the margins afterwards.
  std::fill(M[0], M[0] + rows, 0);
  for (int32_t c = k + 1; c < M.Cols(); ++c) std::fill(M[c], M[c] + rows, 0);
  info_Mat[2] = k;
}

int32_t OccupiedRowCount(const Matrix& M, int32_t rowCount) {
  // rowCount includes the title row, so rowCount 5 checks species rows 1..4.
  if (rowCount > 1) M.RequireIndex(0, rowCount - 1);
  int32_t count = 0;
  for (int32_t r = 1; r <= rowCount - 1; ++r)
    if (M[0][r] > 0) ++count;
  return count;
}
