// Hidden columns and rows and the mapping between real and display indexes.
//
// A hidden column keeps its cells in place; only a flag per real column leaves it out of the
// display. A hidden row is taken out of the cell store, with its texts, object slots and
// height, into the hidden-row store. Runs of rows are moved in one step each way, so hiding
// and showing n rows costs time linear in n, not n squared.
#include <algorithm>
#include <climits>

#include "grid/base/BaseGridUndoRedo.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/SyncHandingOn.h"

namespace {
constexpr int kHideableCols = 512;
}

// ---- Columns ----

bool TRivErodovOzar::IsHiddenColumn(int ColIndex) const {
  if (ColIndex < 0 || ColIndex >= kHideableCols) return false;
  return !FVisibleCol[static_cast<size_t>(ColIndex)];
}

// Columns from 512 on are never hidden, but the hidden ones below still push them along: a
// display column past the flags lies FNumHidden real columns further on.
int TRivErodovOzar::RealColIndex(int ACol) const {
  if (FNumHidden == 0 || ACol < 0) return ACol;
  int visible = 0;
  for (int c = 0; c < kHideableCols; ++c) {
    if (!FVisibleCol[static_cast<size_t>(c)]) continue;
    if (visible == ACol) return c;
    ++visible;
  }
  return ACol > INT_MAX - FNumHidden ? INT_MAX : ACol + FNumHidden;
}

int TRivErodovOzar::DisplColFromReal(int ACol) const {
  if (FNumHidden == 0 || ACol < 0) return ACol;
  if (ACol >= kHideableCols) return ACol - FNumHidden;
  int hidden = 0;
  for (int c = 0; c < ACol; ++c)
    if (!FVisibleCol[static_cast<size_t>(c)]) ++hidden;
  return ACol - hidden;
}

int TRivErodovOzar::DisplColIndex(int ACol) { return DisplColFromReal(ACol); }

bool TRivErodovOzar::IsIgnoredColumn(int ACol) const { return FIgnoreColumns->HasValue(ACol); }

void TRivErodovOzar::HideColumns(int FromCol, int ToCol) {
  EndEditBeforeColsMove(ToDisplay(GridIndex::RealCol(std::max(FromCol, 0))).Value);
  // The editor goes wherever its cell is: its text validated, not written unchecked with the
  // edit left counted as going on.
  EndPlainEditBeforeGridLines();
  HideEditor();
  for (int c = std::max(FromCol, 0); c <= ToCol && c < kHideableCols; ++c) {
    if (IsHiddenColumn(c) || c >= AllColCount() || ColCount() <= 1) continue;
    const int d = ToDisplay(GridIndex::RealCol(c)).Value;
    FAllColWidths[static_cast<size_t>(c)] = static_cast<uint16_t>(ColWidths(d));
    for (int i = d; i < ColCount() - 1; ++i) SetColWidths(i, ColWidths(i + 1));
    ++FNumHidden;
    FVisibleCol[static_cast<size_t>(c)] = false;
    if (Col() == ColCount() - 1 && Col() > TCustomGrid::FixedCols()) TCustomGrid::SetCol(Col() - 1);
    TBaseGrid::SetColCount(ColCount() - 1);
  }
  Invalidate();
}

void TRivErodovOzar::UnHideColumns(int FromCol, int ToCol) {
  EndEditBeforeColsMove(ToDisplay(GridIndex::RealCol(std::max(FromCol, 0))).Value);
  // The editor goes wherever its cell is: its text validated, not written unchecked with the
  // edit left counted as going on.
  EndPlainEditBeforeGridLines();
  HideEditor();
  for (int c = std::max(FromCol, 0); c <= ToCol && c < kHideableCols; ++c) {
    if (!IsHiddenColumn(c)) continue;
    --FNumHidden;
    FVisibleCol[static_cast<size_t>(c)] = true;
    TBaseGrid::SetColCount(ColCount() + 1);
    const int d = ToDisplay(GridIndex::RealCol(c)).Value;
    for (int i = ColCount() - 1; i > d; --i) SetColWidths(i, ColWidths(i - 1));
    SetColWidths(d, FAllColWidths[static_cast<size_t>(c)]);
  }
  // The count went up without the count setter: the fixed columns it gives back come back here.
  RestoreFixedColsAlways();
  Invalidate();
}

void TRivErodovOzar::UnHideColumnsAll() { UnHideColumns(0, ColCount() + FNumHidden); }

// ---- Index mapping of rows ----

bool TRivErodovOzar::IsHiddenRow(int RowIndex) const { return FGridItems.HasIdx(RowIndex); }

bool TRivErodovOzar::IsHiddenRow(int RowIndex, TIntList*& ListHidden) const {
  if (ListHidden == nullptr) {
    ListHidden = new TIntList(0, 0);
    for (int i = 0; i < FGridItems.Count(); ++i) ListHidden->Add(FGridItems.Items(i)->Idx());
  }
  return ListHidden->HasValue(RowIndex);
}

int TRivErodovOzar::RealRowIndex(int ARow) const {
  if (FGridItems.Count() == 0 || ARow < 0) return ARow;
  return FGridItems.RealFromDisplay(ARow);
}

int TRivErodovOzar::DisplRowIndex(int ARow) const { return ARow - FGridItems.CountBelow(ARow); }

// The base of a hidden covered cell (real column, real row), where that base still spans it.
bool TRivErodovOzar::HiddenCoveredCellBase(int ACol, int ARow, TPoint& Base) {
  const TCellProperties* p = RealCellProps(ACol, ARow);
  if (p == nullptr || p->IsBaseCell() || p->CellSpanX() < 0 || p->CellSpanY() < 0) return false;
  const int bc = ACol - p->CellSpanX(), br = ARow - p->CellSpanY();
  const TCellProperties* b = bc >= 0 && br >= 0 ? RealCellProps(bc, br) : nullptr;
  if (b == nullptr || !b->IsBaseCell() || b->CellSpanX() < p->CellSpanX() || b->CellSpanY() < p->CellSpanY()) return false;
  Base = TPoint{bc, br};
  return true;
}

// A shown cell reads through its block already; a hidden covered cell reads its base too, where
// that base still spans it (one whose base is gone stands alone): the text its own slot kept
// from before the merge is no text of the grid's.
String TRivErodovOzar::GetAllCell(int ACol, int ARow) {
  if (FGridItems.HasIdx(ARow)) {
    if (TPoint base; HiddenCoveredCellBase(ACol, ARow, base)) return GetAllCell(base.X, base.Y);
    for (int i = 0; i < FGridItems.Count(); ++i) {
      TGridItem* item = FGridItems.Items(i);
      if (item->Idx() != ARow) continue;
      String value = item->Items()->Strings(ACol);
      DoGetDisplText(ACol, ARow, value);
      return value;
    }
  }
  return Cells(ACol, ToDisplay(GridIndex::RealRow(ARow)).Value);
}

String TRivErodovOzar::BlockAllCell(int ACol, int ARealRow) { return GetAllCell(ACol, ARealRow); }

bool TRivErodovOzar::AllCellTagged(int ACol, int ARow) {
  if (FGridItems.HasIdx(ARow)) {
    if (TPoint base; HiddenCoveredCellBase(ACol, ARow, base)) return AllCellTagged(base.X, base.Y);
    if (const TGridItem* item = HiddenItemOf(ARow)) return item->CellText(ACol).Tagged();
  }
  return TextTagged(ACol, ToDisplay(GridIndex::RealRow(ARow)).Value);
}

String TRivErodovOzar::UntaggedAllCell(int ACol, int ARow) {
  const String text = GetAllCell(ACol, ARow);
  return AllCellTagged(ACol, ARow) ? WithoutHighlights(text) : text;
}

String TRivErodovOzar::HiddenRowText(int ACol, int ARealRow) const {
  for (int i = 0; i < FGridItems.Count(); ++i)
    if (FGridItems.Items(i)->Idx() == ARealRow) return FGridItems.Items(i)->Items()->Strings(ACol);
  return String();
}

const TCellProperties* TRivErodovOzar::HiddenRowProps(int ACol, int ARealRow) const {
  const TGridItem* item = ACol >= 0 ? HiddenItemOf(ARealRow) : nullptr;
  return item != nullptr ? dynamic_cast<const TCellProperties*>(item->Cells().Object(static_cast<size_t>(ACol))) : nullptr;
}

bool TRivErodovOzar::HiddenRowsHold(const TCellProperties* P) const {
  for (int i = 0; i < FGridItems.Count(); ++i)
    for (const TObject* slot : FGridItems.Items(i)->Cells().Objects)
      if (slot == P) return true;
  return false;
}

void TRivErodovOzar::SetHiddenRowText(int ACol, int ARealRow, const String& Value) {
  for (int i = 0; i < FGridItems.Count(); ++i)
    if (FGridItems.Items(i)->Idx() == ARealRow) FGridItems.Items(i)->Items()->Put(ACol, Value);
}

bool TRivErodovOzar::HiddenRowTagged(int ACol, int ARealRow) const {
  const TGridItem* item = ACol >= 0 ? HiddenItemOf(ARealRow) : nullptr;
  if (item == nullptr || static_cast<size_t>(ACol) >= item->Cells().Texts.size()) return false;
  return item->Cells().Texts[static_cast<size_t>(ACol)].Tagged();
}

void TRivErodovOzar::SetHiddenRowTagged(int ACol, int ARealRow, bool Tagged) {
  for (int i = 0; i < FGridItems.Count(); ++i) {
    auto& texts = FGridItems.Items(i)->Cells().Texts;
    if (FGridItems.Items(i)->Idx() == ARealRow && ACol >= 0 && static_cast<size_t>(ACol) < texts.size())
      texts[static_cast<size_t>(ACol)].SetTagged(Tagged);
  }
}

namespace {

// Calls Fn(item, column, props) for every cell of columns c .. c + SpanX - 1 in the hidden rows
// stored strictly between real rows From and To (the rows a block spans past its shown ones);
// props is the cell's properties object, null where it has none.
template <class Fn>
void EachHiddenCellOfBlock(TGridItems& Items, int From, int To, int c, int SpanX, Fn fn) {
  for (int k = 0; k < Items.Count(); ++k) {
    TGridItem* item = Items.Items(k);
    if (item->Idx() <= From || item->Idx() >= To) continue;
    for (int i = c; i < c + SpanX; ++i)
      fn(item, i, dynamic_cast<TCellProperties*>(item->Cells().Object(static_cast<size_t>(i))));
  }
}

}  // namespace

void TRivErodovOzar::CoverHiddenRowsOfBlock(int c, int r, int SpanX, int SpanY) {
  if (FGridItems.Count() == 0 || r < 0 || r + SpanY - 1 >= RowCount()) return;
  if (Props(c, r) == nullptr) return;
  const int from = RealRowIndex(r), to = RealRowIndex(r + SpanY - 1);
  SplitBlocksInHiddenRows(c, SpanX, from, to);
  EachHiddenCellOfBlock(FGridItems, from, to, c, SpanX, [&](TGridItem* item, int i, TCellProperties* props) {
    if (props == nullptr) {
      // Only the block's place, no look: the block shows its base's, and split again the
      // cell holds what a new cell's properties hold, as a shown cell of the block does.
      props = new TCellProperties(this, i, item->Idx());
      props->SetAlignment(FDefaultAlignment);
      item->Cells().SetObject(static_cast<size_t>(i), props);
    }
    props->SetIsBaseCell(false);
    props->SetCellSpanX(i - c);
    props->SetCellSpanY(item->Idx() - from);
  });
}

// A block over shown rows has been split where the new one takes part of it; one kept in rows
// hidden between them (a filter takes a whole block, as it reads its base's text) is split
// here, or two blocks would claim its cells.
void TRivErodovOzar::SplitBlocksInHiddenRows(int c, int SpanX, int RealFrom, int RealTo) {
  if (FMergeCount <= 1) return;
  // The whole grid is looked through only when a hidden cell there belongs to a block.
  bool merged = false;
  EachHiddenCellOfBlock(FGridItems, RealFrom, RealTo, c, SpanX, [&](TGridItem*, int, TCellProperties* props) {
    merged = merged || (props != nullptr && props->CellSpanX() >= 0 && props->CellSpanY() >= 0 &&
                        (!props->IsBaseCell() || props->CellSpanX() > 0 || props->CellSpanY() > 0));
  });
  if (!merged) return;
  for (const TMergedBlock& b : CollectMergedBlocks()) {
    if (b.Col == c && b.Row == RealFrom) continue;  // the new block
    if (b.Col > c + SpanX - 1 || b.Col + b.SpanX < c || b.Row > RealTo || b.Row + b.SpanY < RealFrom) continue;
    int shown = -1;
    for (int real = b.Row; real <= b.Row + b.SpanY && shown < 0; ++real)
      if (!IsHiddenRow(real)) shown = real;
    if (shown >= 0) {
      SplitCells(b.Col, DisplRowIndex(shown));
    } else {
      UncoverHiddenRowsOfBlock(b.Col, b.SpanX + 1, b.Row, b.Row + b.SpanY);
      FMergeCount = std::max(0, FMergeCount - 1);
    }
  }
}

void TRivErodovOzar::UncoverHiddenRowsOfBlock(int c, int SpanX, int RealFrom, int RealTo) {
  if (FGridItems.Count() == 0 || RealFrom < 0) return;
  EachHiddenCellOfBlock(FGridItems, RealFrom - 1, RealTo + 1, c, SpanX, [&](TGridItem* item, int i, TCellProperties* props) {
    // Only the block's own cells: its hidden base, and cells covered from there.
    const int dy = item->Idx() - RealFrom;
    if (props == nullptr || props->IsBaseCell() != (i == c && dy == 0)) return;
    if (!props->IsBaseCell() && (props->CellSpanX() != i - c || props->CellSpanY() != dy)) return;
    props->SetIsBaseCell(true);
    props->SetCellSpanX(-1);
    props->SetCellSpanY(-1);
  });
}

// ---- Hiding rows ----

// Every hidden row is a data row: a footer row is refused while it is shown as the footer, so
// that rows shown again can all go back above the footer rows. Hidden by hand and shown again,
// a footer row could not be told from a data row hidden past it, and a data row landing last
// would take the footer's calculation over its own cells.
bool TRivErodovOzar::RunHoldsAFooterRow(int FromRow, int ToRow) const {
  for (int d = std::max(0, RowCount() - FixedFooters()); d < RowCount(); ++d) {
    const int real = RealRowIndex(d);
    if (real >= FromRow && real <= ToRow) return true;
  }
  return false;
}

void TRivErodovOzar::HideRows(int FromRow, int ToRow) {
  if (RunHoldsAFooterRow(FromRow, ToRow)) return;
  HideRowsAtLevel(FromRow, ToRow, kHiddenByHandLevel);
}

void TRivErodovOzar::HideRowsAtLevel(int FromRow, int ToRow, int Level) {
  // Rows past the grid's last row do not exist: a run reaching past it ends there.
  ToRow = std::min(ToRow, AllRowCount() - 1);
  if (FromRow < 0 || ToRow < FromRow) return;
  // The rows of the run still shown, with their display positions before anything moves.
  const int dispFrom = FromRow - FGridItems.CountBelow(FromRow);
  EndEditBeforeRowsMove(dispFrom);
  std::vector<int> newRows;
  for (int r = FromRow; r <= ToRow; ++r)
    if (!FGridItems.HasIdx(r)) newRows.push_back(r);
  if (newRows.empty()) return;
  // Rows that do not exist are not hidden, and one row always stays on screen.
  const int available = std::max(0, std::min(RowCount() - dispFrom, RowCount() - 1));
  if (static_cast<int>(newRows.size()) > available) newRows.resize(static_cast<size_t>(available));
  if (newRows.empty()) return;
  const bool wholeRun = static_cast<int>(newRows.size()) == ToRow - FromRow + 1;
  std::vector<std::unique_ptr<TGridItem>> run;
  run.reserve(newRows.size());
  for (size_t k = 0; k < newRows.size(); ++k) {
    const int d = dispFrom + static_cast<int>(k);
    run.push_back(FGridItems.MakeItem(newRows[k], RowHeights(d), StoreTakeRow(d), Level));
  }
  if (wholeRun) {
    FGridItems.InsertRun(FGridItems.LowerBound(FromRow), std::move(run));
  } else {
    // Already hidden rows inside the run: each new item goes to its own place.
    for (auto& item : run) {
      const int at = FGridItems.LowerBound(item->Idx());
      std::vector<std::unique_ptr<TGridItem>> one;
      one.push_back(std::move(item));
      FGridItems.InsertRun(at, std::move(one));
    }
  }
  RemoveRowsCore(dispFrom, static_cast<int>(newRows.size()), false);
  CellControlsUpdate(false);  // the controls of hidden rows hide with them
}

void TRivErodovOzar::HideRowsEx(int FromRow, int ToRow) {
  ToRow = std::min(ToRow, AllRowCount() - 1);
  if (FromRow < 0 || ToRow < FromRow || IsHiddenRow(FromRow) || RunHoldsAFooterRow(FromRow, ToRow)) return;
  const int dispFrom = ToDisplay(GridIndex::RealRow(FromRow)).Value;
  // A row of the run hidden before is no shown row: the run's shown rows follow each other on
  // screen, and each is stored under its own real row, not under its place in the run.
  std::vector<int> shown;
  for (int r = FromRow; r <= ToRow; ++r)
    if (!FGridItems.HasIdx(r)) shown.push_back(r);
  const int count = std::min(static_cast<int>(shown.size()), std::max(0, std::min(RowCount() - dispFrom, RowCount() - 1)));
  if (count <= 0) return;
  EndEditBeforeRowsMove(dispFrom);
  for (int k = 0; k < count; ++k) FGridItems.Add(shown[static_cast<size_t>(k)], 0, StoreTakeRow(dispFrom + k));
  // The run goes by copying, as RemoveRowsEx does; hiding changes no other hidden row's index.
  RemoveRowsExCore(dispFrom, count, false);
  CellControlsUpdate(false);
}

void TRivErodovOzar::HideRowList(const std::vector<int>& RowList) {
  if (RowList.empty()) return;
  for (int r : RowList)
    if (r >= RowCount() - FixedFooters() && r < RowCount()) return;  // a footer row stays shown
  // The first level keeps the header rows to give back when it goes (a level that hides
  // every data row lowers them), also when no filter made it.
  if (FFilterLevel <= 0) FFilterFixedRows = FixedRows();
  std::vector<int> heights = AllRowHeights();
  const int rows = RowCount();
  std::vector<bool> listed(static_cast<size_t>(rows), false);
  std::vector<int> shown;  // the listed display rows, ascending, once each
  for (int r : RowList) {
    if (r < 0 || r >= rows || listed[static_cast<size_t>(r)]) continue;
    listed[static_cast<size_t>(r)] = true;
  }
  for (int r = 0; r < rows; ++r)
    if (listed[static_cast<size_t>(r)]) shown.push_back(r);
  // One row always stays on screen, as with HideRows: of a list of every row the last stays.
  if (!shown.empty() && static_cast<int>(shown.size()) >= rows) {
    listed[static_cast<size_t>(shown.back())] = false;
    shown.pop_back();
  }
  if (!shown.empty()) EndEditBeforeRowsMove(shown.front());
  // Stored by real row, as every hidden row is, so that rows hidden before (by hand or by
  // older levels) keep their places and the index mapping stays right.
  const std::vector<int> real = FGridItems.RealFromDisplayAscending(shown);
  std::vector<std::unique_ptr<TGridItem>> run;
  run.reserve(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    const int r = shown[k];
    run.push_back(FGridItems.MakeItem(real[k], heights[static_cast<size_t>(r)], StoreTakeRow(r), FFilterLevel));
  }
  const int count = static_cast<int>(run.size());
  FGridItems.MergeRun(std::move(run));
  ++FFilterLevel;
  // Compact from the top: every row not listed moves up to the next free position.
  int w = 0;
  for (int r = 0; r < rows; ++r) {
    if (listed[static_cast<size_t>(r)]) continue;
    if (w != r) {
      StorePutRow(w, StoreTakeRow(r));
      heights[static_cast<size_t>(w)] = heights[static_cast<size_t>(r)];
    }
    ++w;
  }
  // The emptied rows at the end go out of the store: rows cut off by the row count, kept past
  // the rows, follow the last row still.
  StoreDeleteRows(w, rows - w);
  SetRowCountKeepRows(std::max(1, rows - count));
  heights.resize(static_cast<size_t>(RowCount()));
  SetAllRowHeights(heights);
  CellControlsUpdate(false);
}

// ---- Showing rows ----

namespace {
// The display rows the stored rows go back to, one row each: ascending targets, kept apart
// and inside the grid of NewRows rows, so that every stored row finds a place even when the
// indexes it kept have come to collide or lie beyond the grid.
std::vector<int> PlaceableTargets(std::vector<int> Targets, int NewRows) {
  const int n = static_cast<int>(Targets.size());
  for (int k = 0; k < n; ++k) {
    int& t = Targets[static_cast<size_t>(k)];
    t = std::max(t, k == 0 ? 0 : Targets[static_cast<size_t>(k - 1)] + 1);
  }
  for (int k = n - 1; k >= 0; --k) {
    int& t = Targets[static_cast<size_t>(k)];
    t = std::min(t, NewRows - (n - k));
  }
  return Targets;
}
}  // namespace

// Puts stored rows back: each item goes to the display row its real index gives once the
// rows still hidden above it are counted, above the last KeepLast rows, which stay last. Items
// must come in ascending Idx order and must already be out of the store. One pass from the
// bottom places old rows and stored ones.
void TRivErodovOzar::RestoreHiddenItems(std::vector<std::unique_ptr<TGridItem>> Items, int KeepLast) {
  if (Items.empty()) return;
  std::vector<int> target(Items.size());
  for (size_t k = 0; k < Items.size(); ++k) target[k] = Items[k]->Idx() - FGridItems.CountBelow(Items[k]->Idx());
  const int oldRows = RowCount();
  const int newRows = oldRows + static_cast<int>(Items.size());
  target = PlaceableTargets(std::move(target), newRows - std::clamp(KeepLast, 0, oldRows));
  EndEditBeforeRowsMove(target.front());
  std::vector<int> heights = AllRowHeights();
  heights.resize(static_cast<size_t>(newRows), DefaultRowHeight());
  // Rows cut off by the row count keep their cells past the rows, to come back with them when
  // the count grows: they move down before the rows coming back, which take the places
  // after the last row, and still follow it.
  StoreInsertRows(oldRows, static_cast<int>(Items.size()));
  // The real row each shown row and each row coming back has now. The rows that stay last (the
  // footer rows) go past the rows coming back from beyond them, which then stand one place
  // nearer the top each: the marks, picks, cell controls and undo steps kept by real row must
  // follow.
  std::vector<int> oldRealAt(static_cast<size_t>(oldRows));  // by display row
  std::vector<int> fromReal(static_cast<size_t>(newRows));   // by new display row
  {
    std::vector<int> hidden;
    for (int i = 0; i < FGridItems.Count(); ++i) hidden.push_back(FGridItems.Items(i)->Idx());
    for (const auto& item : Items) hidden.push_back(item->Idx());
    std::sort(hidden.begin(), hidden.end());
    size_t h = 0;
    for (int real = 0, d = 0; d < oldRows; ++real) {
      if (h < hidden.size() && hidden[h] == real) {
        ++h;
        continue;
      }
      oldRealAt[static_cast<size_t>(d++)] = real;
    }
  }
  int r = oldRows - 1;
  int k = static_cast<int>(Items.size()) - 1;
  for (int w = newRows - 1; w >= 0; --w) {
    if (k >= 0 && target[static_cast<size_t>(k)] >= w) {
      fromReal[static_cast<size_t>(w)] = Items[static_cast<size_t>(k)]->Idx();
      TGridItem* item = Items[static_cast<size_t>(k)].get();
      heights[static_cast<size_t>(w)] = item->Height() > 0 ? item->Height() : DefaultRowHeight();
      if (!item->Cells().Objects.empty()) FHasCellProps = true;
      StorePutRow(w, std::move(item->Cells()));
      --k;
    } else if (r >= 0) {
      fromReal[static_cast<size_t>(w)] = oldRealAt[static_cast<size_t>(r)];
      if (r != w) {
        StorePutRow(w, StoreTakeRow(r));
        heights[static_cast<size_t>(w)] = heights[static_cast<size_t>(r)];
      }
      --r;
    }
  }
  const int first = target.front();
  const bool wasModified = FShowModified->Enabled;
  FShowModified->Enabled = false;  // rows shown again are not modified rows
  const int current = Row();
  SetRowCountKeepRows(newRows);
  SetAllRowHeights(heights);
  FShowModified->Enabled = wasModified;
  std::vector<int> newRealOf(static_cast<size_t>(AllRowCount()));
  for (size_t i = 0; i < newRealOf.size(); ++i) newRealOf[i] = static_cast<int>(i);
  bool renumbered = false;
  for (int w = 0; w < newRows; ++w) {
    const int was = fromReal[static_cast<size_t>(w)], now = RealRowIndex(w);
    if (was == now || was < 0 || was >= static_cast<int>(newRealOf.size())) continue;
    newRealOf[static_cast<size_t>(was)] = now;
    renumbered = true;
  }
  if (renumbered) {
    RowSideListsRenumbered(newRealOf);
    if (FUndoRedo != nullptr && FLoadingRows == 0) FUndoRedo->RowsRenumbered(newRealOf);
  }
  if (current >= first && current < RowCount()) SetRow(current);
  DoCellsChanged(Rect(0, first, ColCount() - 1, newRows - 1));
  CellControlsUpdate(false);  // the controls of rows shown again come back
}

void TRivErodovOzar::UnHideRow(int RowIndex) {
  for (int i = 0; i < FGridItems.Count(); ++i) {
    if (FGridItems.Items(i)->Idx() != RowIndex) continue;
    std::vector<std::unique_ptr<TGridItem>> one;
    one.push_back(FGridItems.Extract(i));
    RestoreHiddenItems(std::move(one), FixedFooters());
    // The last row a contracted node hid shown again: the node stands open.
    OpenNodesHidingNone();
    return;
  }
}

void TRivErodovOzar::UnHideRows(int FromRow, int ToRow) {
  if (!IsHiddenRow(FromRow)) return;
  std::vector<std::unique_ptr<TGridItem>> items;
  std::vector<std::unique_ptr<TGridItem>> keep;
  const int count = FGridItems.Count();
  auto all = FGridItems.ExtractRun(0, count);
  for (auto& item : all) {
    if (item->Idx() >= FromRow && item->Idx() <= ToRow)
      items.push_back(std::move(item));
    else
      keep.push_back(std::move(item));
  }
  FGridItems.InsertRun(0, std::move(keep));
  std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
  // Every hidden row is a data row: it goes back above the footer rows, as a filter's do.
  RestoreHiddenItems(std::move(items), FixedFooters());
  OpenNodesHidingNone();
}

void TRivErodovOzar::UnHideRowsByNode(int FromRow, int ToRow) {
  std::vector<std::unique_ptr<TGridItem>> items;
  std::vector<std::unique_ptr<TGridItem>> keep;
  for (auto& item : FGridItems.ExtractRun(0, FGridItems.Count())) {
    const bool ours = item->Idx() >= FromRow && item->Idx() <= ToRow && item->Level() == kHiddenByNodeLevel;
    (ours ? items : keep).push_back(std::move(item));
  }
  FGridItems.InsertRun(0, std::move(keep));
  std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
  RestoreHiddenItems(std::move(items));
}

void TRivErodovOzar::ShowAllStoredRows(int KeepLast) {
  if (FGridItems.Count() == 0) return;
  auto items = FGridItems.ExtractRun(0, FGridItems.Count());
  std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
  RestoreHiddenItems(std::move(items), KeepLast);
}

// The rows contracted nodes hide come back before a whole load weighs what it writes.
void TRivErodovOzar::OpenNodesForWholeLoad() {
  if (FGridItems.Count() > 0 && FNumNodes > 0) {
    ExpandAll();
    // ExpandAll starts below the fixed rows.
    for (int d = 0; d < std::min(FixedRows(), RowCount()); ++d)
      if (GetNodeState(d)) DoExpandNode(RealRowIndex(d));
  }
}

void TRivErodovOzar::DropUndoOfRowsCutUnderFooter(int NewRows, int OldRows) {
  if (FUndoRedo == nullptr || !FooterRowShown() || FFixedFooters <= 0 || NewRows < 1 || NewRows >= OldRows) return;
  // Counted after the hidden rows went: every row was shown, its real row its display row.
  FUndoRedo->RowsRemoved(NewRows - 1, OldRows - NewRows);
}

// A load of a whole grid gives the grid the rows it reads: a row hidden by hand or by a filter
// is a row of the grid being replaced, and kept it would come back later among the rows read.
// Such rows go for good, each as RemoveRows takes a row (spans, blocks, flags, controls follow),
// the rows hidden under a node in them too; the filter's levels go with them, its items stay for
// the rows read. A shown node's cell stands through a load that does not clear it: the rows it
// hides come back first, as rows the load writes over, and it stands open.
void TRivErodovOzar::DropHiddenRowsForWholeLoad() {
  OpenNodesForWholeLoad();
  if (FGridItems.Count() > 0) {
    auto items = FGridItems.ExtractRun(0, FGridItems.Count());
    std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
    std::vector<int> targets;
    for (const auto& item : items) targets.push_back(item->Idx());
    // Each at its own real row, nothing else hidden now (a footer row among them for a moment:
    // they all go again), so that what is kept by real row stays with its row.
    targets = PlaceableTargets(std::move(targets), RowCount() + static_cast<int>(items.size()));
    RestoreHiddenItems(std::move(items));
    for (size_t end = targets.size(); end > 0;) {
      size_t begin = end - 1;
      while (begin > 0 && targets[begin - 1] + 1 == targets[begin]) --begin;
      RemoveRows(targets[begin], static_cast<int>(end - begin));
      end = begin;
    }
    KeepNodesInStep(true);
  }
  // Nothing is hidden now: what lies past the count are rows cut before, which a row the load
  // gains must not bring back.
  ForgetRowsPastCount();
  if (FFilterLevel > 0) {
    FFilterLevel = 0;
    // A level that hid every data row lowered the header rows: they stand again, with a row
    // under them when the rows dropped left none (the load sets the count it reads anyway).
    if (FixedRows() != FFilterFixedRows) {
      EndEditBeforeRowsMove(0);
      if (FFilterFixedRows >= RowCount()) SetRowCountForLoad(FFilterFixedRows + 1);
      SetFixedRows(FFilterFixedRows);
    }
  }
  FFilterActive = false;
}

// Every row shows, those of contracted nodes too (the callers want every row of the data on
// screen), so a node whose contraction hid rows is open afterwards: left marked contracted, it
// would show its rows and hide none, and its next expansion would do nothing.
void TRivErodovOzar::UnHideRowsAll() {
  if (FGridItems.Count() == 0) return;
  ShowAllStoredRows(FixedFooters());
  // Nothing is hidden now: every contracted node over data rows is open, also one whose rows
  // a filter or the hand hid rather than its contraction.
  OpenNodesHidingNone();
  Invalidate();
}

// The real rows each contracted node holds (after its own row to its last), whether the node
// row is shown or hidden itself.
std::vector<std::pair<int, int>> TRivErodovOzar::ContractedNodeRanges() {
  std::vector<std::pair<int, int>> ranges;
  if (FNumNodes <= 0) return ranges;
  for (int d = 0; d < RowCount(); ++d) {
    const TCellGraphic* g = NodeGraphic(d);
    if (g != nullptr && g->CellBoolean) ranges.emplace_back(RealRowIndex(d) + 1, NodeLastRealRow(d));
  }
  const int rows = AllRowCount();
  for (int i = 0; i < FGridItems.Count(); ++i) {
    const int real = FGridItems.Items(i)->Idx();
    const TCellGraphic* g = NodeGraphicOfReal(real);
    if (g == nullptr || !g->CellBoolean) continue;
    int last = rows - 1;
    if (g->CellIndex > 0) {
      last = static_cast<int>(std::min<Int64>(Int64{real} + g->CellIndex, rows)) - 1;
    } else {
      for (int r = real + 1; r < rows; ++r)
        if (NodeGraphicOfReal(r) != nullptr) {
          last = r - 1;
          break;
        }
    }
    ranges.emplace_back(real + 1, last);
  }
  return ranges;
}

void TRivErodovOzar::UnHideRowList() {
  // Only the last level's rows leave the store: rows hidden by hand or by older levels stay.
  // Without a level there is nothing to undo (the levels below 0 are those of rows hidden by
  // hand and by contracted nodes).
  if (FFilterLevel <= 0) return;
  const int level = FFilterLevel - 1;
  // A row of the level that lies under a node contracted since the filter came is the node's
  // now: it stays hidden, held by the node, until the node is expanded.
  const std::vector<std::pair<int, int>> held = ContractedNodeRanges();
  const auto underNode = [&held](int Idx) {
    return std::any_of(held.begin(), held.end(), [Idx](const std::pair<int, int>& R) { return R.first <= Idx && Idx <= R.second; });
  };
  std::vector<std::unique_ptr<TGridItem>> items;
  std::vector<std::unique_ptr<TGridItem>> keep;
  for (auto& item : FGridItems.ExtractRun(0, FGridItems.Count())) {
    if (item->Level() == level && underNode(item->Idx())) item->SetLevel(kHiddenByNodeLevel);
    (item->Level() == level ? items : keep).push_back(std::move(item));
  }
  FGridItems.InsertRun(0, std::move(keep));
  if (items.empty()) return;
  if (Row() >= RowCount()) GotoCell(FixedCols(), FixedRows());
  // A filter leaves the footer rows alone, and they stay the last rows when its rows come
  // back: rows it hid past them (footers set while it stood) go above them, or a data row
  // would stand among the footers and take the floating footer's calculation.
  RestoreHiddenItems(std::move(items), FixedFooters());
}

// ---- The current row ----

namespace {
struct TRowMoveTag;
using TRowHandingOn = TSyncHandingOn<TRowMoveTag>;
}  // namespace

void TRivErodovOzar::SetRow(int Value) {
  const int oldRow = Row();
  // The fixed column scrolls into view together with the new row.
  if (Col() < 0 || Col() >= ColCount()) GotoCell(FixedCols(), Value);
  TCustomGrid::SetRow(Value);
  if (Row() != FLastReportedRow && OnRowUpdate) {
    OnRowUpdate(this, oldRow, Row());
    FLastReportedRow = Row();
  }
  if (FMouseActions->DisjunctRowSelect()) SelectionToRowSelect(false);
  auto* sync = dynamic_cast<TRivErodovOzar*>(FSyncGrid->Grid());
  if (sync != nullptr && FSyncGrid->SelectionRow && !TRowHandingOn::Busy(this)) {
    TRowHandingOn handing(this);
    sync->SetRow(Value);
  }
  if (Row() == RowCount() - 1 && FSearchFooter->Visible()) ScrollClearOfSearchFooter();
}
