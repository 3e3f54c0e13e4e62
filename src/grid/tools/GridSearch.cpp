// Searching cells: the type-ahead lookup in the sort column, the general cell search with its
// sixteen options, and the bulk replacement on top of it.
#include <algorithm>

#include "classlib/TextCarets.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/RivErodovOzar.h"

namespace {
const String kEmptyCellSearch = "\"\"";
const WideString kEmptyCellSearchWide = u"\"\"";

WideString WideUpper(const WideString& W) { return Utf8ToWide(AnsiUpperCase(WideToUtf8(W))); }

// Every occurrence of Old in S replaced by New, with or without regard to case. Without, the
// text is compared a whole character at a time in the upper case Find compares in, so that a
// letter whose upper case has another length ("ß", "ı") is replaced where Find found it.
String ReplaceAll(const String& S, const String& Old, const String& New, bool MatchCase) {
  if (Old.empty()) return S;
  if (MatchCase || !IsValidUtf8(S)) return StringReplace(S, Old, New, MatchCase ? rfReplaceAll : rfReplaceAll | rfIgnoreCase);
  const String old = AnsiUpperCase(Old);
  const int n = static_cast<int>(S.size());
  String result;
  int i = 0;
  while (i < n) {
    String folded;
    int j = i;
    while (j < n && folded.size() < old.size()) {
      const int next = NextCharBoundary(S, j);
      folded += AnsiUpperCase(S.substr(static_cast<size_t>(j), static_cast<size_t>(next - j)));
      j = next;
      if (old.compare(0, folded.size(), folded) != 0) break;
    }
    if (folded == old) {
      result += New;
      i = j;
    } else {
      const int next = NextCharBoundary(S, i);
      result.append(S, static_cast<size_t>(i), static_cast<size_t>(next - i));
      i = next;
    }
  }
  return result;
}
}  // namespace

int TRivErodovOzar::Search(const String& s) {
  if (RowCount() < 2) return -1;
  const TSortSettings& sort = *FSortSettings;
  int col = FixedCols();
  if (sort.Show()) {
    if (sort.IndexShow)
      col = FSortIndexes->Count() > 0 ? FSortIndexes->ColumnAt(0) : FixedCols();
    else
      col = sort.Column;
  }
  if (col == -1) return -1;
  // The whole text is upper-cased before its start is compared: a cut at the length of s
  // could split a character, or leave out part of one whose upper case is longer ("ß").
  for (int r = FixedRows(); r < RowCount(); ++r)
    if (AnsiUpperCase(GetCellPlainText(col, r)).compare(0, s.size(), s) == 0) return r;
  return -1;
}

TPoint TRivErodovOzar::Find(TPoint StartCell, const String& s, TFindParams FindParams) {
  ExportNotification(esExportStart, -1);
  const TPoint found = DoFind(StartCell, s, FindParams, false, WideString());
  ExportNotification(found.X == -1 ? esExportDone : esExportFail, -1);
  return found;
}

TPoint TRivErodovOzar::FindWide(TPoint StartCell, const WideString& s, TFindParams FindParams) {
  ExportNotification(esExportStart, -1);
  const TPoint found = DoFind(StartCell, String(), FindParams, true, s);
  ExportNotification(found.X == -1 ? esExportDone : esExportFail, -1);
  return found;
}

TPoint TRivErodovOzar::FindFirst(const String& s, TFindParams FindParams) {
  SearchCell = Find(TPoint{-1, -1}, s, FindParams);
  return SearchCell;
}

TPoint TRivErodovOzar::FindNext() {
  SearchCell = Find(SearchCell, SearchCache, FFindParams);
  return SearchCell;
}

TPoint TRivErodovOzar::DoFind(TPoint StartCell, const String& S, TFindParams P, bool Wide, const WideString& W) {
  const TPoint none{-1, -1};
  FFindParams = P;
  const bool matchCase = P.Contains(fnMatchCase);
  SearchCache = matchCase ? S : AnsiUpperCase(S);
  SearchCacheWide = matchCase ? W : WideUpper(W);
  if (ColCount() == FixedCols() || ColCount() == 0 || RowCount() == FixedRows() || RowCount() == 0) return none;

  // With real indexes the current cell and the selection are taken over as real ones too.
  const bool realCols = P.Contains(fnIncludeHiddenColumns);
  const bool realRows = P.Contains(fnIncludeHiddenRows);
  const int curCol = realCols ? ToReal(GridIndex::DisplayCol(Col())).Value : Col();
  const int curRow = realRows ? ToReal(GridIndex::DisplayRow(Row())).Value : Row();
  int c1, c2, r1, r2;
  if (P.Contains(fnIncludeFixed)) {
    c1 = 0, c2 = ColCount() - 1, r1 = 0, r2 = RowCount() - 1;
  } else {
    c1 = FixedCols(), c2 = ColCount() - VisibleFixedRightCols() - 1;
    r1 = FixedRows(), r2 = RowCount() - FFixedFooters - 1;
  }
  if (P.Contains(fnSelectedCells)) {
    // The hidden columns and rows inside the selection belong to it, none outside.
    const TGridRect sel = Selection();
    c1 = realCols ? ToReal(GridIndex::DisplayCol(sel.Left)).Value : sel.Left;
    c2 = realCols ? ToReal(GridIndex::DisplayCol(sel.Right)).Value : sel.Right;
    r1 = realRows ? ToReal(GridIndex::DisplayRow(sel.Top)).Value : sel.Top;
    r2 = realRows ? ToReal(GridIndex::DisplayRow(sel.Bottom)).Value : sel.Bottom;
  } else {
    if (realCols) c2 += NumHiddenColumns();
    // Real row indexes reach every hidden row, nodes or not.
    if (realRows) r2 += NumHiddenRows();
  }

  const bool backward = P.Contains(fnBackward);
  const bool rowOrder = P.Contains(fnDirectionLeftRight);
  int x, y;
  if (StartCell.X == -1 && StartCell.Y == -1) {
    x = backward ? c2 : c1;
    y = backward ? r2 : r1;
  } else {
    const int x0 = StartCell.X, y0 = StartCell.Y;
    x = x0, y = y0;
    if (rowOrder && !backward) {
      if (x0 <= c2) x = x0 + 1; else if (y0 <= r2) y = y0 + 1; else x = c1, y = r1;
    } else if (rowOrder) {
      if (x0 >= c1) x = x0 - 1; else if (y0 >= r1) y = y0 - 1; else x = c2, y = r2;
    } else if (!backward) {
      if (y0 <= r2) y = y0 + 1; else if (x0 <= c2) x = x0 + 1; else x = c1, y = r1;
    } else {
      if (y0 >= r1) y = y0 - 1; else if (x0 >= c1) x = x0 - 1; else x = c2, y = r2;
    }
  }
  if (P.Contains(fnFindInCurrentRow)) y = r1 = r2 = curRow;
  if (P.Contains(fnFindInPresetRow)) y = r1 = r2 = FindRow;
  if (P.Contains(fnFindInCurrentCol)) x = c1 = c2 = curCol;
  if (P.Contains(fnFindInPresetCol)) x = c1 = c2 = FindCol;

  const int step = backward ? -1 : 1;
  bool found = false;
  if (rowOrder) {
    while (!found && r1 <= y && y <= r2) {
      while (c1 <= x && x <= c2) {
        ExportNotification(esExportNewRow, y);
        if (!IsIgnoredColumn(x) && CellMatchesSearch(x, y, Wide)) {
          found = true;
          break;
        }
        x += step;
      }
      if (found) break;
      x = P.Contains(fnFindInCurrentCol) ? curCol : (backward ? c2 : c1);
      y += step;
    }
  } else {
    while (!found && c1 <= x && x <= c2) {
      while (r1 <= y && y <= r2) {
        ExportNotification(esExportNewRow, y);
        if (CellMatchesSearch(x, y, Wide)) {
          found = true;
          break;
        }
        y += step;
      }
      if (found) break;
      y = P.Contains(fnFindInCurrentRow) ? curRow : (backward ? r2 : r1);
      x += step;
    }
  }
  if (!found) return none;

  SearchCell = TPoint{x, y};
  if (P.Contains(fnAutoGoto)) {
    int target = y;
    if (P.Contains(fnIncludeHiddenRows) && NumHiddenRows() > 0) {
      // A match inside a contracted node opens the node first.
      if (IsHiddenRow(y) && FNumNodes > 0) {
        const int node = NodeRowOfRealRow(y);
        if (node >= 0) ExpandNode(ToReal(GridIndex::DisplayRow(node)).Value);
      }
      // A row still hidden (by a filter) has no place on screen to go to.
      if (IsHiddenRow(y)) return SearchCell;
      target = ToDisplay(GridIndex::RealRow(y)).Value;
    }
    if (MouseActions()->DisjunctRowSelect()) {
      ClearRowSelect();
      SetRowSelected(target, true);
      SetRow(target);
    } else if (!P.Contains(fnIncludeHiddenColumns)) {
      SetRow(target);
      SetCol(x);
    } else if (!IsHiddenColumn(x)) {
      // x is a real column here; a hidden one has no place on screen to go to.
      SetRow(target);
      SetCol(ToDisplay(GridIndex::RealCol(x)).Value);
    }
  }
  return SearchCell;
}

// The innermost shown node whose own rows (real rows, hidden or not, as its span counts them)
// hold the real row ARow. Adding spans up would hold only while every row lies in a top-level
// node; rows outside nodes and sub-nodes would throw the sum off. -1 when no node holds it (a
// row a filter hid outside the nodes): the last row's node is not its node.
int TRivErodovOzar::NodeRowOfRealRow(int ARow) {
  int result = -1;
  for (int d = FixedRows(); d < RowCount(); ++d) {
    const int from = RealRowIndex(d);
    if (from > ARow) break;
    if (IsNode(d) && GetNodeSpan(d) > 0 && ARow < int64_t{from} + GetNodeSpan(d)) result = d;
  }
  return result;
}

bool TRivErodovOzar::CellMatchesSearch(int ACol, int ARow, bool Wide) {
  const TFindParams& p = FFindParams;
  const bool matchCase = p.Contains(fnMatchCase);
  const bool realCols = p.Contains(fnIncludeHiddenColumns);
  const int col = realCols ? ACol : ToReal(GridIndex::DisplayCol(ACol)).Value;
  // A merged block is one cell: it is searched (and replaced in) once, at its base; among
  // the shown columns at its first shown cell, so a block whose base column is hidden is
  // still found where it shows.
  const bool byReal = p.Contains(fnIncludeHiddenRows);
  const int shownRow = byReal ? ToDisplay(GridIndex::RealRow(ARow)).Value : ARow;
  int textCol = col, textRow = ARow;
  if ((!byReal || !IsHiddenRow(ARow)) && shownRow >= 0 && shownRow < RowCount()) {
    const TPoint base = realCols ? BaseCell(col, shownRow) : ShownBaseCell(ACol, shownRow);
    const TPoint here = Point(realCols ? col : ACol, shownRow);
    // With hidden rows searched, a block whose base row is hidden is searched at that base
    // when its column is searched there: the cell standing in for it on screen is the same
    // cell, and a replacement would otherwise change the block twice.
    if (byReal) {
      const TPoint block = BaseCell(col, shownRow);
      if (StandsInForHiddenBase(block.X, block.Y) && (realCols || !IsHiddenColumn(block.X))) return false;
    }
    if (base != here) {
      // Searching the selection only, a block whose base lies outside it is still one cell
      // of it: searched once, at its first cell inside the selection, by the base's text.
      if (!p.Contains(fnSelectedCells)) return false;
      const TGridRect sel = Selection();
      const int left = realCols ? ToReal(GridIndex::DisplayCol(sel.Left)).Value : sel.Left;
      if (base.X >= left && base.Y >= sel.Top) return false;
      if (here != Point(std::max(base.X, left), std::max(base.Y, sel.Top))) return false;
      textCol = realCols ? base.X : ToReal(GridIndex::DisplayCol(base.X)).Value;
      textRow = byReal ? ToReal(GridIndex::DisplayRow(base.Y)).Value : base.Y;
    }
  } else if (byReal) {
    // A row hidden inside a block keeps a text of its own that never shows: the block is
    // searched at its base only.
    const auto* props = dynamic_cast<const TCellProperties*>(GetAllObject(col, ARow));
    if (props != nullptr && !props->IsBaseCell()) return false;
  }
  // A highlighted cell is searched as it was: the highlight wrote its angles as references.
  // With hidden rows searched the row is a real index, in a wide search too.
  const String stored = byReal ? UntaggedAllCell(textCol, textRow) : UntaggedCells(textCol, textRow);
  if (!Wide) {
    String t = stored;
    if (!matchCase) t = AnsiUpperCase(t);
    if (p.Contains(fnIgnoreHTMLTags)) t = HTMLToPlainText(t);
    if (SearchCache == kEmptyCellSearch) return t.empty();
    if (p.Contains(fnMatchRegular)) {
      try {
        return MatchFilterExpression(SearchCache, t, matchCase);
      } catch (const Exception&) {
        return false;
      }
    }
    const size_t at = SearchCache.empty() ? String::npos : t.find(SearchCache);
    const bool positioned = p.Contains(fnMatchStart) ? at == 0 : at != String::npos;
    return positioned && (!p.Contains(fnMatchFull) || t == SearchCache);
  }
  // The wide text of the cell, as GetWideCell gives it for a shown row.
  WideString t = Utf8ToWide(stored);
  if (!matchCase) t = WideUpper(t);
  if (SearchCacheWide == kEmptyCellSearchWide) return t.empty();
  const size_t at = SearchCacheWide.empty() ? WideString::npos : t.find(SearchCacheWide);
  const bool positioned = p.Contains(fnMatchStart) ? at == 0 : at != WideString::npos;
  return positioned && (!p.Contains(fnMatchFull) || t == SearchCacheWide);
}

// Under fnMatchCase only the occurrences in the case searched for are replaced: the option
// picked the cells by that case, and the text in another case is no part of what was asked
// for (a cell "ab AB" becomes "x AB", not "x x").
// A cell counts (and its row is marked modified) only when its text changed: a cell found
// where no whole occurrence can be replaced (the "S" of an upper-cased "ß", or a match inside
// a highlight's tag, which is left alone) is not reported as changed.
int TRivErodovOzar::Replace(const String& OrigStr, const String& NewStr, TFindParams FindParams) {
  const bool real = FindParams.Contains(fnIncludeHiddenRows);
  const bool matchCase = FindParams.Contains(fnMatchCase);
  // Only a text the grid tagged has tags of the grid to keep apart; any other is replaced whole.
  // Tagged says whether the grid tagged the text, and is left saying whether the result keeps
  // the tags.
  const auto replaced = [&](const String& Text, bool& Tagged) {
    if (!Tagged) return ReplaceAll(Text, OrigStr, NewStr, matchCase);
    const String runs = MapHighlightedTextRuns(Text, [&](const String& Run) { return ReplaceAll(Run, OrigStr, NewStr, matchCase); });
    // Find compares the text as it was before any highlight or mark: a match reaching over the
    // edge of one of their tags (or of an angle they escaped) lies in no single run. Then the
    // cell's text is replaced as it was, and the cell goes without its tags.
    const String plain = WithoutHighlights(Text);
    if (plain == Text) return runs;
    const String whole = ReplaceAll(plain, OrigStr, NewStr, matchCase);
    Tagged = WithoutHighlights(runs) == whole;
    return Tagged ? runs : whole;
  };
  TPoint c{-1, -1};
  int count = 0;
  for (;;) {
    c = Find(c, OrigStr, FindParams);
    if (c.X == -1 || c.Y == -1) break;
    const int col = FindParams.Contains(fnIncludeHiddenColumns) ? c.X : ToReal(GridIndex::DisplayCol(c.X)).Value;
    // With hidden rows searched, the found row is a real index: read and write it as one.
    if (real && IsHiddenRow(c.Y)) {
      TStrings* hidden = HiddenRowItems(c.Y);
      const TGridItem* item = HiddenItemOf(c.Y);
      bool tagged = item != nullptr && item->CellText(col).Tagged();
      const String text = replaced(hidden->Strings(col), tagged);
      if (text == hidden->Strings(col)) continue;
      hidden->Put(col, text);
      SetRealCellTagged(col, c.Y, tagged);
      // The modified marks are kept by real row: the row shows its mark when it shows again.
      if (FShowModified->Enabled) {
        while (FModifiedRows->Count() <= c.Y) FModifiedRows->Add(0);
        FModifiedRows->PutItem(c.Y, 1);
      }
    } else {
      const int row = real ? ToDisplay(GridIndex::RealRow(c.Y)).Value : c.Y;
      bool tagged = TextTagged(col, row);
      const String old = Cells(col, row), text = replaced(old, tagged);
      if (text == old) continue;
      SetCells(col, row, text);
      SetBlockTagged(col, row, tagged);
      if (FShowModified->Enabled) SetRowModified(row, true);
    }
    ++count;
  }
  return count;
}
