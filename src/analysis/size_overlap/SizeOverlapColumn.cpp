/*
 * Reads grid cells as sizes: the positive sizes of one data column, counted or collected in row
 * order, and the histogram grid's size and weight columns as two parallel vectors. Each loop skips
 * row 0, and every cell passes through CellSize.
 */
#include "analysis/size_overlap/SizeOverlapColumn.h"

#include <cmath>

#include "analysis/common/CellNumber.h"
#include "analysis/size_overlap/SizeOverlapSims.h"
#include "classlib/SysUtils.h"

double CellSize(const String& Text) {
  return CellReal(Text);
}

int32_t CountNonZeroRows(const TStringGrid* Grid, int Column) {
  int32_t n = 0;
  for (int r = 1; r < Grid->RowCount(); ++r)
    if (CellSize(Grid->Cells(Column, r)) > 0) ++n;
  return n;
}

void ColumnToSizes(const TStringGrid* Grid, int Column, std::vector<double>& Sizes) {
  Sizes.clear();
  for (int r = 1; r < Grid->RowCount(); ++r) {
    const double size = CellSize(Grid->Cells(Column, r));
    if (size > 0) Sizes.push_back(size);
  }
}

void HistogramRows(const TStringGrid* Histogram, std::vector<double>& Sizes, std::vector<double>& Weights) {
  Sizes.clear();
  Weights.clear();
  for (int r = 1; r < Histogram->RowCount(); ++r) {
    // Every row is pushed, zero or not, so Sizes[i] and Weights[i] always come from the same row;
    // CountHistogramNonZeroRows leaves the screening to CountDrawableRows.
    Sizes.push_back(CellSize(Histogram->Cells(1, r)));
    Weights.push_back(CellSize(Histogram->Cells(2, r)));
  }
}

int32_t CountHistogramNonZeroRows(const TStringGrid* Histogram) {
  std::vector<double> sizes, weights;
  HistogramRows(Histogram, sizes, weights);
  return CountDrawableRows(sizes, weights);
}
