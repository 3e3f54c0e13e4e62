/*
 * Totals a real matrix laid out over the main grid's data and runs the checks an analysis needs
 * before it starts. Most checks come in pairs: a Fault routine that returns the message it finds,
 * empty when the grid passes, and a Check routine that shows that message through
 * RunFrame::ShowCheck. The row-total routines also record what they find in the global Zorvan's
 * NonZeroRows and RowError. The copy routines move whole columns between the main grid and result
 * grids, so that each grid is set in one go.
 */
#include "analysis/common/ZorvanHelpersGrid.h"

#include <algorithm>
#include <cmath>

#include "analysis/common/ZorvanHelpersMatrix.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"
#include "classlib/Math.h"
#include "classlib/SysUtils.h"

namespace {

// For example, CellName(3, 2) gives "@ Row 3 Col 2".
String CellName(int r, int c) { return "@ Row " + IntToStr(r) + " Col " + IntToStr(c); }

}  // namespace

void CalculateMargins_Real(Real_Matrix& M) {
  const int columns = Zorvan->MainGrid->ColCount() - 1;
  const int rows = Zorvan->MainGrid->RowCount() - 1;
  if (columns <= 0 || rows <= 0) return;
  // The size is checked before any read, so a matrix smaller than the grid raises before any total
  // is written into it.
  M.RequireIndex(columns, rows);
  // Each total is summed in the order of its cells, as a double, and must stay finite.
  for (int r = 1; r <= rows; ++r) {
    double total = 0;
    for (int c = 1; c <= columns; ++c) total += M[c][r];
    M[0][r] = static_cast<double>(CheckFinite(total));
  }
  // The grand total is the sum of the column totals already checked, not of the row totals, so it
  // follows the column order.
  double grand = 0;
  for (int c = 1; c <= columns; ++c) {
    const double* column = M[c];
    double total = 0;
    for (int r = 1; r <= rows; ++r) total += column[r];
    M[c][0] = static_cast<double>(CheckFinite(total));
    grand += M[c][0];
  }
  M[0][0] = static_cast<double>(CheckFinite(grand));
}

bool CheckRowTotals_Real(const Real_Matrix& M) {
  const int rows = Zorvan->MainGrid->RowCount() - 1;
  // With no data row, nothing is checked or read: NonZeroRows and RowError stay 0 and the result
  // is true.
  if (rows > 0) M.RequireIndex(0, rows);
  Zorvan->NonZeroRows = 0;
  for (int r = 1; r <= rows; ++r) {
    if (M[0][r] > 0) {
      ++Zorvan->NonZeroRows;
      continue;
    }
    // -1 tells a failed check apart from a count of rows.
    Zorvan->NonZeroRows = -1;
    Zorvan->RowError = r;
    // A failed check of the run: within a batch it stops the batch at this file, naming the row.
    RunFrame::Fail("Non Zero Row = " + IntToStr(r) + " ; aborting simulation.");
    return false;
  }
  Zorvan->RowError = 0;
  return true;
}

String PositiveIntegersFault(const TStringGrid* Grid) {
  for (int r = 1; r < Grid->RowCount(); ++r) {
    for (int c = 1; c < Grid->ColCount(); ++c) {
      Integer value = 0;
      // Parsing comes first, so "x" gives "Not an integer" and "0" gives "Non-positive integer";
      // the first failing cell, row by row, is the one reported.
      if (!TryStrToInt(Grid->Cells(c, r), value)) return "Not an integer " + CellName(r, c);
      if (value <= 0) return "Non-positive integer " + CellName(r, c);
    }
  }
  return String();
}

bool CheckPositiveIntegers(TStringGrid* Grid) {
  const String fault = PositiveIntegersFault(Grid);
  // A cell that is no integer at all is left for the caller to report.
  if (fault.rfind("Non-positive", 0) == 0) RunFrame::ShowCheck(fault);
  // Either kind of fault gives false, whether or not a message was shown.
  return fault.empty();
}

String PositiveRealsFault(const TStringGrid* Grid) {
  for (int r = 1; r < Grid->RowCount(); ++r) {
    for (int c = 1; c < Grid->ColCount(); ++c) {
      double value = 0;
      // A number beyond the range of a double reads as infinite: no count to compare with.
      if (!TryStrToFloat(Grid->Cells(c, r), value) || !std::isfinite(value)) return "Not a real number " + CellName(r, c);
      if (value <= 0) return "Non-positive real " + CellName(r, c);
    }
  }
  return String();
}

String WeightsCountFault(const TStringGrid* Weights, Integer Count, const String& What) {
  // Both counts include a title row, so the message subtracts one from each: a weights grid of 5
  // rows against a Count of 6 reads "for 4 ..., but the file has 5."
  if (Weights->RowCount() == Count) return String();
  return "The user-defined weights are for " + IntToStr(Weights->RowCount() - 1) + " " + What + ", but the file has " +
         IntToStr(Count - 1) + ".";
}

bool CheckPositiveReals(TStringGrid* Grid) {
  const String fault = PositiveRealsFault(Grid);
  if (fault.empty()) return true;
  RunFrame::ShowCheck(fault);
  return false;
}

void CountOccupiedRows(const Matrix& M) { Zorvan->NonZeroRows = OccupiedRowCount(M, Zorvan->MainGrid->RowCount()); }

String DiversityLimitsFault() {
  if (Zorvan->MainGrid->RowCount() - 1 > kDiversityMaxRows)
    return "Species Diversity Row Count Maximum = " + IntToStr(kDiversityMaxRows);
  if (Zorvan->MainGrid->ColCount() - 1 > kDiversityMaxColumns)
    return "Species Diversity Column Count Maximum = " + IntToStr(kDiversityMaxColumns);
  return String();
}

bool CheckDiversityLimits() {
  const String fault = DiversityLimitsFault();
  if (!fault.empty()) RunFrame::ShowCheck(fault);
  return fault.empty();
}

String ColumnItemsFault(std::initializer_list<Integer> Items) {
  const Integer dataColumns = Zorvan->MainGrid->ColCount() - 1;
  // Items are list positions starting at 0; with 3 data columns, item 3 is refused and reported as
  // "data column 4, but the file has 3 data columns."
  for (Integer item : Items)
    if (item < 0 || item >= dataColumns)
      return "The options use data column " + IntToStr(item + 1) + ", but the file has " + IntToStr(dataColumns) +
             (dataColumns == 1 ? " data column." : " data columns.");
  return String();
}

void IntegersToGridColumn(const std::vector<Integer>& Values, TStringGrid* Grid) {
  for (size_t i = 0; i < Values.size(); ++i) Grid->SetCells(1, static_cast<int>(i) + 1, IntToStr(Values[i]));
}

void CopyGridColumns(TStringGrid* G1, TStringGrid* G2, Integer a, Integer b) {
  TStringGrid* main = Zorvan->MainGrid;
  const int rows = main->RowCount();
  // Each column is read once and set in one go in both grids.
  const std::vector<String> columns[3] = {main->ColTexts(0), main->ColTexts(a), main->ColTexts(b)};
  // Both grids receive the same three columns, read once above.
  for (TStringGrid* g : {G1, G2}) {
    g->SetRowCount(rows);
    for (int c = 0; c < 3; ++c) g->SetColTexts(c, columns[c]);
  }
}

void CopyRowTitles(TStringGrid* G) { SetColumnFrom(G, 0, 0, Zorvan->MainGrid->ColTexts(0)); }

void SetColumnFrom(TStringGrid* Grid, int Col, int FirstRow, const std::vector<String>& Texts) {
  // The current column is read first, so rows before FirstRow and after the last text keep their
  // cells; a negative FirstRow counts as 0.
  std::vector<String> column = Grid->ColTexts(Col);
  const size_t first = static_cast<size_t>(std::max(FirstRow, 0));
  for (size_t i = 0; i < Texts.size() && first + i < column.size(); ++i) column[first + i] = Texts[i];
  // Cells beyond the row count are stored by SetCells but not by SetColTexts.
  for (size_t i = column.size() > first ? column.size() - first : 0; i < Texts.size(); ++i)
    Grid->SetCells(Col, static_cast<int>(first + i), Texts[i]);
  Grid->SetColTexts(Col, column);
}

void CopyIntegers(const std::vector<Integer>& Source, std::vector<Integer>& Target) {
  // The size is checked first, so std::copy never writes past Target's end.
  if (Target.size() < Source.size()) RaiseRangeError();
  std::copy(Source.begin(), Source.end(), Target.begin());
}
