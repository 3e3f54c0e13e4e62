// Filtering: the row test over the grid's conditions, filters applied as levels of hidden
// rows and removed level by level, narrowing by typed text, and a choice made in a column's
// filter drop-down.
#include <algorithm>

#include "classlib/Math.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/FilterEntries.h"
#include "grid/tools/GridFilter.h"
#include "grid/tools/GroupHeaderMark.h"

namespace {
const String kWidePrefix = "|\\";

String DecodedText(const String& Value) {
  if (Value.find(kWidePrefix) == String::npos) return Value;
  return WideToUtf8(DecodeWideText(Value));
}
}  // namespace

bool FilterTextNeedsQuotes(const String& Text) { return Text.find_first_of(" &;^|()<>!*?\"=") != String::npos; }

String QuotedFilterText(const String& Text, const String& Around) {
  String inner;
  for (char c : Text) inner.push_back(c == '*' || c == '?' || c == '"' ? '?' : c);
  return "\"" + Around + inner + Around + "\"";
}

size_t FilterEntrySplit(const String& Entry) {
  for (size_t p = Entry.find("=\""); p != String::npos; p = Entry.find("=\"", p + 1))
    if (Entry.compare(p + 1, String::npos, QuotedFilterText(Entry.substr(0, p))) == 0) return p;
  return Entry.find('=');
}

String TRivErodovOzar::FilterValue(const TFilterData& Item, int ARow) {
  // A cell of a merged block is judged as the block: by its base cell (the cell standing in for
  // a hidden base), whatever kind of text the item reads. The text left under a covered cell is
  // never shown, so it neither keeps nor hides a row.
  const TPoint cell = IsMergedCell(Item.Column, ARow) ? BaseCell(Item.Column, ARow) : Point(Item.Column, ARow);
  const int col = cell.X;
  // The tags a highlight or mark put into a text, and the angles it escaped, are the grid's
  // own and not the user's data: every value is judged as the text was before them.
  switch (Item.Data) {
    case fcNormal: return BlockTagged(col, cell.Y) ? WithoutHighlights(BlockStoredText(col, cell.Y)) : BlockStoredText(col, cell.Y);
    case fcStripHTML: return GetCellPlainText(col, cell.Y);
    case fcCalculated: return UntaggedText(col, cell.Y, GetCalculatedCellText(col, cell.Y));
    case fcRow: {
      // The row as it shows: a text only a hidden column holds is not one the user sees.
      String row;
      for (int c = 0; c < ColCount(); ++c) {
        if (c > 0) row += "\r\n";
        row += UntaggedCells(RealColIndex(c), ARow);
      }
      return row;
    }
    case fcVirtual: break;
  }
  return UntaggedCells(col, cell.Y);
}

bool TRivErodovOzar::MatchesFilter(int ARow) {
  bool result = true;
  for (int i = 0; i < FFilter->Count(); ++i) {
    const TFilterData& item = *FFilter->Items(i);
    String value = DecodedText(Trim(FilterValue(item, ARow)));
    bool match = false;
    if (item.Data == fcRow) {
      match = AnsiUpperCase(value).find(AnsiUpperCase(item.Condition)) != String::npos;
    } else {
      if (!item.Prefix.empty() && value.compare(0, item.Prefix.size(), item.Prefix) == 0)
        value.erase(0, item.Prefix.size());
      // The suffix at the end, also when the text holds it before as well.
      if (!item.Suffix.empty() && value.size() >= item.Suffix.size() &&
          value.compare(value.size() - item.Suffix.size(), item.Suffix.size(), item.Suffix) == 0)
        value.erase(value.size() - item.Suffix.size());
      try {
        match = item.Condition.empty() || MatchFilterExpression(item.Condition, value, item.CaseSensitive);
      } catch (const Exception&) {
        match = false;
      }
    }
    bool stop = false;
    switch (item.Operation) {
      case foSHORT:
        result = match;
        stop = !match;
        break;
      case foNONE: result = match; break;
      case foAND: result = result && match; break;
      case foXOR: result = result != match; break;
      case foOR: result = result || match; break;
    }
    if (stop) break;
  }
  if (OnCustomFilter) OnCustomFilter(this, ARow, result);
  return result;
}

void TRivErodovOzar::FilterRow(int ARow) {
  if (!MatchesFilter(ARow)) HideRow(RealRowIndex(ARow));
}

// A grouped grid's header and summary rows are the grouping's, not data: they stay as the
// grouping made them, whatever a condition says of the values they show.
bool TRivErodovOzar::IsGroupingRow(int ARow) {
  if (FGroupColumn < 0) return false;
  if (IsSummary(ARow)) return true;
  const TCellGraphic* node = NodeGraphic(ARow);
  return grouping::GroupHeaderTextColumn(node) >= 0 || grouping::IsSubHeader(node);
}

bool TRivErodovOzar::IsGroupingRealRow(int ARealRow) const {
  if (FGroupColumn < 0) return false;
  const TCellProperties* p = const_cast<TRivErodovOzar*>(this)->RealCellProps(0, ARealRow);
  const auto* g = p != nullptr ? dynamic_cast<const TCellGraphic*>(p->GraphicObject()) : nullptr;
  if (g == nullptr) return false;
  return g->CellType == ctSummary ||
         (g->CellType == ctNode && (grouping::GroupHeaderTextColumn(g) >= 0 || grouping::IsSubHeader(g)));
}

void TRivErodovOzar::ApplyFilter() {
  // A level that hid every data row leaves a grid too short to keep its header rows fixed:
  // further levels keep the fixed rows remembered before, and never test them as data, also
  // when rows were added since. Any other level remembers them, also one over a level hidden
  // by a row list alone.
  if (FFilterLevel <= 0 || (RowCount() > FFilterFixedRows && FixedRows() >= FFilterFixedRows))
    FFilterFixedRows = FixedRows();
  const int first = std::max(FixedRows(), FFilterFixedRows);
  // An edit in a data row ends before the values are tested: its record is kept or hidden by
  // the value it leaves (typed, or what a refusal puts there), not by the one it had before.
  EndEditBeforeRowsMove(first);
  const int last = RowCount() - FFixedFooters - 1;
  const int dataRows = last - first + 1;
  std::vector<int> failing;
  for (int r = first; r <= last; ++r) {
    if (IsGroupingRow(r)) continue;
    if (!MatchesFilter(r)) failing.push_back(r);
    if (OnFilterProgress && dataRows > 0)
      OnFilterProgress(this, static_cast<int16_t>(Round(100.0 * (r - first + 1) / dataRows)));
  }
  HideRowList(failing);
  // An empty list still makes a level, so that removing it is always one step back.
  if (failing.empty()) ++FFilterLevel;
  if (OnFilterProgress && dataRows > 0) OnFilterProgress(this, 100);
}

void TRivErodovOzar::ShowLastFilterLevel() {
  UnHideRowList();
  // Setting the fixed rows sends the current cell to the first row, and an open editor with it:
  // only a change of them is made, and the edit ends in its own cell first.
  // While a lower level still hides every data row, the header waits for that level's removal.
  if (FixedRows() != FFilterFixedRows && FFilterFixedRows < RowCount()) {
    EndEditBeforeRowsMove(0);
    SetFixedRows(FFilterFixedRows);
  }
  if (FSelHidden) UnHideSelection();
}

void TRivErodovOzar::FollowFilterColumns(const std::function<int(int)>& NewColumn) {
  // The narrowing's column follows the grouping's taking out and putting back of the grouped
  // column too, so that it stays in step with the columns changed while grouped; grouped on, it
  // is gone as any column taken out.
  if (FLastFilterColumn >= 0) {
    const int to = NewColumn(FLastFilterColumn);
    FLastFilterColumn = to >= 0 ? to : kNoNarrowColumn;
  }
  // The grouping's own taking out and putting back of the grouped column changes nothing else
  // here.
  if (FIsGrouping) return;
  bool dropped = false;
  for (int i = FFilter->Count() - 1; i >= 0; --i) {
    TFilterData* item = FFilter->Items(i);
    // A condition on the whole row names no column.
    if (item->Data == fcRow) continue;
    const int to = NewColumn(item->Column);
    if (to >= 0) {
      item->Column = static_cast<int16_t>(to);
    } else {
      FFilter->Delete(i);
      dropped = true;
    }
  }
  if (!dropped || FFilterLevel <= 0) return;
  // Which level a row hides at says nothing of the condition that hid it: every level is shown
  // and the rows are filtered once more by what is left. Rows hidden by hand or by a
  // contracted node are no level's and stay as they are.
  const bool active = FFilterActive;
  while (FFilterLevel > 0) {
    ShowLastFilterLevel();
    --FFilterLevel;
  }
  if (FFilter->Count() > 0) ApplyFilter();
  FFilterActive = active && FFilter->Count() > 0;
  RecalcFooters();
}

void TRivErodovOzar::SetFilterActive(bool Value) {
  if (Value != FFilterActive) {
    FFilterActive = Value;
    if (Value) {
      if (Col() >= ColCount() || Row() >= RowCount()) FocusCell(FixedCols(), FixedRows());
      {
        TUpdateBlock block(this);
        ApplyFilter();
      }
      FSelHidden = false;
    } else if (FFilterLevel > 0) {
      ShowLastFilterLevel();
      --FFilterLevel;
    }
    SetTopRow(FixedRows());
  }
  RecalcFooters();
}

bool TRivErodovOzar::RemoveLastFilter() {
  if (FFilterLevel <= 0) return false;
  ShowLastFilterLevel();
  RecalcFooters();
  --FFilterLevel;
  return FFilterLevel > 0;
}

void TRivErodovOzar::RemoveAllFilters() {
  if (FFilterLevel <= 0) {
    FFilter->Clear();
    return;
  }
  while (FFilterLevel > 0) RemoveLastFilter();
  FFilterActive = false;
}

void TRivErodovOzar::NarrowDown(const String& ACondition, int AColumn) {
  SetFixedRowAlways(true);
  auto applyNew = [&] {
    FFilter->Clear();
    TFilterData* item = FFilter->Add();
    item->CaseSensitive = false;
    if (AColumn == -1) {
      item->Data = fcRow;
      item->Condition = ACondition;
    } else {
      item->Column = AColumn;
      item->Data = fcNormal;
      // The typed text is looked for as it stands, operators and all.
      item->Condition = FilterTextNeedsQuotes(ACondition) ? QuotedFilterText(ACondition, "*") : "*" + ACondition + "*";
    }
    ApplyFilter();
  };
  // Levels taken away by other calls are no longer the narrowing's.
  while (!FNarrowSteps.empty() && FNarrowSteps.back().Level > FFilterLevel) FNarrowSteps.pop_back();
  // A text in another column is no step from the last one: the rows shown were narrowed by
  // the other column's text, and would neither hold all the rows nor only the rows it matches.
  const bool sameColumn = FLastFilter.empty() || AColumn == FLastFilterColumn;
  const bool oneMore = sameColumn && ACondition.size() == FLastFilter.size() + 1 &&
                       ACondition.compare(0, FLastFilter.size(), FLastFilter) == 0;
  const bool oneLess = sameColumn && !ACondition.empty() && FLastFilter.size() == ACondition.size() + 1 &&
                       FLastFilter.compare(0, ACondition.size(), ACondition) == 0;
  // A text pasted or typed over a selection made one level for several characters: showing
  // that level again would bring back rows the shorter text does not hold.
  const size_t steps = FNarrowSteps.size();
  const bool levelBelowHoldsIt = steps >= 2 && FNarrowSteps[steps - 1].Level == FFilterLevel &&
                                 FNarrowSteps[steps - 1].Condition == FLastFilter &&
                                 FNarrowSteps[steps - 2].Condition == ACondition;
  if (oneMore) {
    applyNew();
    FNarrowSteps.push_back({ACondition, FFilterLevel});
  } else if (oneLess && levelBelowHoldsIt) {
    RemoveLastFilter();
    FNarrowSteps.pop_back();
  } else {
    RemoveAllFilters();
    FNarrowSteps.clear();
    if (!ACondition.empty()) {
      applyNew();
      FNarrowSteps.push_back({ACondition, FFilterLevel});
    }
  }
  if (ACondition.empty()) FFilter->Clear();
  FLastFilter = ACondition;
  FLastFilterColumn = AColumn;
}

void TRivErodovOzar::ApplyFilterChoice(int ItemIndex) {
  if (CanFocus()) SetFocus();
  const int col = FFilterCol;
  FFilterCol = -1;
  if (col < 0 || col >= AllColCount() || ItemIndex < 0 || ItemIndex >= FDropList->Items()->Count()) return;
  BuildColumnFilterList(col);
  if (ItemIndex >= FFilterList->Count()) return;
  const String entry = FFilterList->Strings(ItemIndex);
  const size_t eq = FilterEntrySplit(entry);
  const String friendly = eq == String::npos ? entry : entry.substr(0, eq);
  String condition = eq == String::npos ? entry : entry.substr(eq + 1);
  // The entry of the cells without a text picks those cells: an empty condition would keep
  // every row. Two quotes match the empty text only.
  if (entry.empty()) condition = "\"\"";
  if (AutoFilterUpdate) SetFilterActive(false);
  if (condition == FilterDropDownClear) condition.clear();
  if (OnFilterSelect) OnFilterSelect(this, col, ItemIndex, friendly, condition);
  if (!condition.empty())
    FFilter->FilterOfColumn(col)->Condition = condition;
  else
    FFilter->RemoveColumnFilter(col);
  if (AutoFilterUpdate) {
    SetFixedRowAlways(true);
    SetFilterActive(true);
    if (!(RowCount() == FixedRows() || (RowCount() == 1 && FixedRowAlways()))) SetRow(FixedRows());
    DoFilterDone();
  }
}

void TRivErodovOzar::SetFilterDropDownRow(int Value) {
  if (Value >= FixedRows()) return;
  FFilterDropDownRow = Value;
  Invalidate();
}
