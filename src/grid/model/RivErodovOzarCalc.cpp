// Statistics over a column or a row, and automatic numbering.
#include <algorithm>

#include "grid/model/RivErodovOzar.h"

// Whether row ARow of column ACol counts. In a grouped grid the header, sub-header and summary
// rows do not, also when a contracted group hides them; any other hidden row counts. Merged cells count once, at their base: over the shown rows
// as the grid shows them (the first shown cell of a block whose base row is hidden counts the
// block's value), over the real rows as whole blocks again (a hidden base counts, every covered
// cell is left out, shown or hidden; a hidden row keeps its cells' properties in the hidden-row
// store).
bool TRivErodovOzar::IsCalcCell(int ACol, int ARow, bool RealRows) {
  if (ARow < 0) return true;
  const bool hidden = RealRows && IsHiddenRow(ARow);
  const int shown = RealRows ? DisplRowIndex(ARow) : ARow;
  if (!hidden && FGroupColumn != -1 && (IsNode(shown) || IsSummary(shown))) return false;
  if (hidden && IsGroupingRealRow(ARow)) return false;
  if (!RealRows) return BaseCell(ACol, ARow) == Point(ACol, ARow);
  const TCellProperties* props = nullptr;
  if (hidden) {
    for (int i = 0; i < FGridItems.Count() && props == nullptr; ++i)
      if (FGridItems.Items(i)->Idx() == ARow)
        props = dynamic_cast<const TCellProperties*>(FGridItems.Items(i)->Cells().Object(static_cast<size_t>(ACol)));
  } else {
    props = Props(ACol, shown);
  }
  return props == nullptr || props->IsBaseCell();
}

bool TRivErodovOzar::CellNumber(int ACol, int ARow, bool AllRows, long double& Value) {
  try {
    Value = AllRows ? GetAllCellFloat(ACol, ARow) : GetCellFloat(ACol, ARow);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// One walk for the column statistics (Stat 0 sum, 1 minimum, 2 maximum). A range reaching
// beyond the display rows is read by real row, hidden rows included: already one row past the
// last display row is, or a whole column with a single hidden row would lose that row.
// The walk is cut to the rows there are, so that a range reaching to the largest integer (or
// from below 0) ends at once instead of stepping through rows that hold nothing. The sum is
// kept in the wider type the numbers are read in: numbers near the largest double whose sum
// comes back into range (1e308 + 1e308 - 1e308), or whose average lies in range, are not lost
// to an infinity on the way.
long double TRivErodovOzar::ColumnStat(int ACol, int fromRow, int toRow, int Stat, bool RealRows) {
  const bool realRows = RealRows || toRow > RowCount() - 1;
  const int last = std::min(toRow, (realRows ? AllRowCount() : RowCount()) - 1);
  // The minimum and maximum start from the range's first cell; when that row does not count (a
  // group's header or summary row, a covered cell of a block) from the first one that does: a
  // header's group value or sum, or its empty cell read as 0, is no value of the column.
  long double result = 0.0L;
  if (Stat != 0) {
    int start = fromRow;
    while (start <= last && !IsCalcCell(ACol, start, realRows)) ++start;
    // Read in the range's own kind of row: over real rows the shown row of the same number may
    // lie past the range (the footer row, when every row above it is hidden).
    const int first = start > last ? fromRow : start;
    result = realRows ? GetAllCellFloat(ACol, first) : GetCellFloat(ACol, first);
  }
  ExportNotification(esExportStart, fromRow);
  for (int r = std::max(fromRow, 0); r <= last; ++r) {
    if (!IsCalcCell(ACol, r, realRows)) continue;
    ExportNotification(esExportNextRow, r);
    long double value = 0;
    if (!CellNumber(ACol, r, realRows, value)) continue;
    if (Stat == 0) result += value;
    else if (Stat == 1) result = std::min(result, value);
    else result = std::max(result, value);
  }
  ExportNotification(esExportDone, -1);
  return result;
}

// The number of rows (columns) of a range, counted wide: a range of more than the largest
// integer's count does not wrap.
static long double RangeLength(int From, int To) { return static_cast<long double>(To) - From + 1; }

double TRivErodovOzar::ColumnSum(int ACol, int fromRow, int toRow) {
  return static_cast<double>(ColumnStat(ACol, fromRow, toRow, 0));
}

double TRivErodovOzar::ColumnAvg(int ACol, int fromRow, int toRow) {
  if (toRow < fromRow) return 0;
  return static_cast<double>(ColumnStat(ACol, fromRow, toRow, 0) / RangeLength(fromRow, toRow));
}

double TRivErodovOzar::ColumnMin(int ACol, int fromRow, int toRow) {
  return static_cast<double>(ColumnStat(ACol, fromRow, toRow, 1));
}

double TRivErodovOzar::ColumnMax(int ACol, int fromRow, int toRow) {
  return static_cast<double>(ColumnStat(ACol, fromRow, toRow, 2));
}

double TRivErodovOzar::ColumnCustomCalc(int ACol, int fromRow, int toRow) {
  double res = 0;
  if (OnGroupCalc) OnGroupCalc(this, ACol, fromRow, toRow, res);
  return res;
}

// Stat as in ColumnStat, across the base cells of a row, cut to the columns there are.
long double TRivErodovOzar::RowStat(int ARow, int fromCol, int toCol, int Stat) {
  long double result = Stat == 0 ? 0.0L : GetCellFloat(fromCol, ARow);
  const int last = std::min(toCol, AllColCount() - 1);
  for (int c = std::max(fromCol, 0); c <= last; ++c) {
    long double value = 0;
    if (!IsBaseCell(c, ARow) || !CellNumber(c, ARow, false, value)) continue;
    if (Stat == 0) result += value;
    else if (Stat == 1) result = std::min(result, value);
    else result = std::max(result, value);
  }
  return result;
}

double TRivErodovOzar::RowSum(int ARow, int fromCol, int toCol) {
  if (toCol < fromCol) return 0;
  return static_cast<double>(RowStat(ARow, fromCol, toCol, 0));
}

double TRivErodovOzar::RowAvg(int ARow, int fromCol, int toCol) {
  if (toCol < fromCol) return 0;
  return static_cast<double>(RowStat(ARow, fromCol, toCol, 0) / RangeLength(fromCol, toCol));
}

double TRivErodovOzar::RowMin(int ARow, int fromCol, int toCol) {
  return static_cast<double>(RowStat(ARow, fromCol, toCol, 1));
}

double TRivErodovOzar::RowMax(int ARow, int fromCol, int toCol) {
  return static_cast<double>(RowStat(ARow, fromCol, toCol, 2));
}

void TRivErodovOzar::AutoNumberCol(int ACol) {
  if (RowCount() <= 0) return;
  const int first = FixedRows() + AutoNumberStart;
  const int last = RowCount() - FixedFooters() - 1;
  for (int r = first; r <= last; ++r) {
    const int number = r - FixedRows() + 1 + AutoNumberOffset;
    const int target = AutoNumberDirection == sdAscending ? r : last - (r - first);
    SetCellInteger(ACol, target, number);
  }
}

void TRivErodovOzar::AutoNumberRow(int ARow) {
  if (ColCount() <= 0) return;
  const int first = FixedCols() + AutoNumberStart;
  const int last = ColCount() - VisibleFixedRightCols() - 1;
  for (int c = first; c <= last; ++c) {
    const int number = c - FixedCols() + 1 + AutoNumberOffset;
    const int target = AutoNumberDirection == sdAscending ? c : last - (c - first);
    SetCellInteger(ToReal(GridIndex::DisplayCol(target)).Value, ARow, number);
  }
}
