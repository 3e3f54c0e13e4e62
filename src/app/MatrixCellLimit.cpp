/*
 * Works out why a grid is too large for an analysis, raises EMatrixTooLarge with that reason, and
 * counts a whole cell's text the way TCellTextCount counts it byte by byte.
 */
#include "app/MatrixCellLimit.h"

#include <algorithm>

String CellLimitExcess(int64_t Rows, int64_t Cols) {
  const int64_t dataRows = std::max<int64_t>(Rows - 1, 0);
  const int64_t dataCols = std::max<int64_t>(Cols - 1, 0);
  const String limit = "it has more than 440,000 ";
  // Too many rows or columns is the plainer reason, so it is named first.
  if (dataRows > kCellLimit) return limit + "rows.";
  if (dataCols > kCellLimit) return limit + "columns.";
  // Both factors are at most 440,000 here, so the product fits; a 700 x 700 grid gives 699 x 699 =
  // 488,601 data cells and is refused.
  if (dataRows * dataCols > kCellLimit) return limit + "data cells.";
  return String();
}

String CellTextExcess() { return "a cell has more than 32,767 characters."; }

int64_t CellTextCharacters(std::string_view Text) {
  TCellTextCount count;
  for (const char ch : Text) count.Add(ch);
  return count.Characters();
}

void CheckCellLimit(const String& FileName, int64_t Rows, int64_t Cols) {
  const String why = CellLimitExcess(Rows, Cols);
  if (!why.empty()) throw EMatrixTooLarge("Cannot open file \"" + FileName + "\": " + why);
}
