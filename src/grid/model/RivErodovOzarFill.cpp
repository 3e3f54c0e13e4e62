// Filling a range of cells with generated text, and running the attached cell checker over a
// range.
#include <set>

#include "classlib/Random.h"
#include "grid/model/RivErodovOzar.h"

TRect TRivErodovOzar::FillRange(bool DoFixed) const {
  if (DoFixed) return Rect(0, 0, ColCount() - 1, RowCount() - 1);
  return Rect(FixedCols(), FixedRows(), ColCount() - VisibleFixedRightCols() - 1, RowCount() - FixedFooters() - 1);
}

void TRivErodovOzar::RequireBlockKeepsValues(const std::vector<TBlockWriteCell>& Cells) const {
  if (!BlockWriteKeepsValues(Cells))
    throw ERivGridError("Cells cannot be written onto a merged block that would lose values");
}

// The texts are made first and written only when every merged block takes one value.
void TRivErodovOzar::FillCells(bool DoFixed, const std::function<String(int, int)>& Text) {
  const TRect range = FillRange(DoFixed);
  std::vector<TBlockWriteCell> cells;
  for (int r = range.Top; r <= range.Bottom; ++r)
    for (int c = range.Left; c <= range.Right; ++c) cells.push_back({ToReal(GridIndex::DisplayCol(c)).Value, r, Text(c, r)});
  RequireBlockKeepsValues(cells);
  // An edit still open ends first, validated in its own cell: written back later (or its old
  // text put back by Escape), it would land on a filled cell.
  EndEditBeforeRowsMove(0);
  for (const TBlockWriteCell& cell : cells) SetCells(cell.Col, cell.Row, cell.Value);
  RecalcFooters();
}

void TRivErodovOzar::TextFill(bool DoFixed, const String& Txt) {
  FillCells(DoFixed, [&Txt](int, int) { return Txt; });
}

void TRivErodovOzar::FormatFill(bool DoFixed, const String& Fmt) {
  FillCells(DoFixed, [&Fmt](int c, int r) { return Format(Fmt, {c, r}); });
}

void TRivErodovOzar::RandomFill(bool DoFixed, int Rnd) {
  const TRect range = FillRange(DoFixed);
  std::vector<TBlockWriteCell> cells;
  std::vector<int> values;
  for (int r = range.Top; r <= range.Bottom; ++r)
    for (int c = range.Left; c <= range.Right; ++c) {
      values.push_back(Random(Rnd));
      cells.push_back({ToReal(GridIndex::DisplayCol(c)).Value, r, IntToStr(values.back())});
    }
  RequireBlockKeepsValues(cells);
  EndEditBeforeRowsMove(0);  // as in FillCells
  for (size_t i = 0; i < cells.size(); ++i) SetCellInteger(cells[i].Col, cells[i].Row, values[i]);
  RecalcFooters();
}

void TRivErodovOzar::LinearFill(bool DoFixed) {
  FillCells(DoFixed, [](int c, int r) { return IntToStr(c) + ":" + IntToStr(r); });
}

bool TRivErodovOzar::CheckCell(int ACol, int ARow) {
  if (FCellChecker == nullptr) return true;
  const int real = ToReal(GridIndex::DisplayCol(ACol)).Value;
  const String before = Cells(real, ARow);
  const bool tagged = TextTagged(real, ARow);
  if (FCellChecker->GotoCell) GotoCell(ACol, ARow);
  String text = before;
  if (FCellChecker->UseCorrect) text = FCellChecker->Correct(ACol, ARow, text);
  if (FCellChecker->UseMarkError) text = FCellChecker->MarkError(ACol, ARow, text);
  // A text the checker left as it was is the cell's own, flag and all.
  if (text == before)
    SetCellsTagged(real, ARow, text, tagged);
  else
    SetCells(real, ARow, text);
  return text == before;
}

bool TRivErodovOzar::CheckCells(int FromCol, int FromRow, int ToCol, int ToRow) {
  if (FCellChecker == nullptr) return true;
  const int oldCol = Col(), oldRow = Row();
  FCellChecker->StartCheck();
  bool all = true;
  // A merged block is checked once, at the first of its cells met: they all hold one text.
  std::set<std::pair<int, int>> blocksChecked;
  for (int r = FromRow; r <= ToRow; ++r)
    for (int c = FromCol; c <= ToCol; ++c) {
      const TPoint base = BaseCell(ToReal(GridIndex::DisplayCol(c)).Value, r);
      if (IsMergedCell(base.X, base.Y) && !blocksChecked.insert({base.X, base.Y}).second) continue;
      all = CheckCell(c, r) && all;
    }
  FCellChecker->StopCheck();
  if (FCellChecker->GotoCell) {
    SetRow(oldRow);
    SetCol(oldCol);
  }
  return all;
}

bool TRivErodovOzar::CheckCol(bool DoFixed, int ACol) {
  const TRect range = FillRange(DoFixed);
  return CheckCells(ACol, range.Top, ACol, range.Bottom);
}

bool TRivErodovOzar::CheckRow(bool DoFixed, int ARow) {
  const TRect range = FillRange(DoFixed);
  return CheckCells(range.Left, ARow, range.Right, ARow);
}

bool TRivErodovOzar::CheckGrid(bool DoFixed) {
  const TRect range = FillRange(DoFixed);
  return CheckCells(range.Left, range.Top, range.Right, range.Bottom);
}
