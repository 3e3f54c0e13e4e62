// The model walk's steps for the routines that must see past hidden rows and columns, filter
// levels and contracted nodes. Each step either changes the grid and the model alike (the walk
// compares the two afterwards) or checks a routine's answer against the model and leaves the
// grid as it was. Routines driven:
//   keys: Insert (before and after the current row) and Delete, rows hidden above or not
//   RowLineCount of every shown row, a cell (of a shown or a hidden column) made multi-line
//   ColumnSum over the whole column by real row and over the shown rows, every row numbered
//   RemoveAllComments, RemoveAllButtons, RemoveAllMarkers (hidden rows and columns included)
//   AutoSizeCol, AutoSizeRow against a plain grid that holds the shown cells alone
//   ColumnSize SynchWithGrid: widths recorded, a column hidden or shown, the grid resized
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ModelWalkEdits.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/model/ColumnSize.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

inline int LinesOf(const String& S) { return 1 + static_cast<int>(std::count(S.begin(), S.end(), '\n')); }

// True when display row d lies in no node's span (node rows count as inside their own): a row
// inserted or deleted there is a plain row, whatever nodes the grid has.
template <class W>
bool OutsideNodes(W& w, int d) {
  const int real = w.M.RealRow(d);
  auto covers = [&](int At, const String& Mark) {
    return IsNodeMark(Mark) && real >= At && real < At + std::max(1, NodeSpan(Mark));
  };
  for (int k = 0; k < static_cast<int>(w.M.Shown.size()); ++k)
    if (covers(w.M.RealRow(k), w.M.Shown[static_cast<size_t>(k)].Carried[0])) return false;
  for (const Stored& s : w.M.Store)
    if (covers(s.Idx, s.R.Carried[0])) return false;
  return true;
}

// Insert or Delete pressed on display row d.
template <class W>
std::string KeyRowStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const int rows = g.RowCount();
  if (w.DataRows() < 2 || g.FixedCols() >= g.ColCount()) return "";
  const int d = g.FixedRows() + w.Pick(w.DataRows());
  const int what = w.Pick(3);  // 0 insert before, 1 insert after, 2 delete
  if (!OutsideNodes(w, d) || (what == 1 && d + 1 < rows && !OutsideNodes(w, d + 1))) return "";
  // The key acts on the current row: the row is made current in a column whose cells can be
  // (not the node column of a grid with nodes).
  const int dc = w.FirstCurrentColumn();
  if (dc < 0) return "";
  Name << (what == 0 ? "Insert key before " : what == 1 ? "Insert key after " : "Delete key on ") << d << " (real "
       << w.M.RealRow(d) << ")";
  g.FocusCell(dc, d);
  if (g.Row() != d) return Name.str() + " (not reached)";
  g.Navigation()->AllowInsertRow = true;
  g.Navigation()->AllowDeleteRow = true;
  g.Navigation()->InsertPosition = what == 1 ? pInsertAfter : pInsertBefore;
  int reported = -1;
  g.OnAutoInsertRow = [&reported](TObject*, int ARow) { reported = ARow; };
  const Word key = what == 2 ? VK_DELETE : VK_INSERT;
  if (what == 2) {
    g.Perform(WM_KEYDOWN, key, 0);
    g.Perform(WM_KEYUP, key, 0);
    w.RemoveModelRows(d, 1);
  } else {
    const int at = d + what;
    const int real = at < rows ? w.M.RealRow(at) : static_cast<int>(w.M.Shown.size() + w.M.Store.size());
    g.Perform(WM_KEYDOWN, key, 0);
    g.Perform(WM_KEYUP, key, 0);
    for (Stored& s : w.M.Store)
      if (s.Idx >= real) ++s.Idx;
    w.M.Shown.insert(w.M.Shown.begin() + at, w.M.NewRow());
    if (reported != real) ADD_FAILURE() << Name.str() << ": OnAutoInsertRow reported " << reported << ", not " << real;
    if (g.Row() != at) ADD_FAILURE() << Name.str() << ": the current row is " << g.Row() << ", not the new row " << at;
  }
  g.OnAutoInsertRow = nullptr;
  g.Navigation()->AllowInsertRow = false;
  g.Navigation()->AllowDeleteRow = false;
  return Name.str();
}

// RowLineCount of every shown row, with one cell of any real column given several lines.
template <class W>
std::string LineCountStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const int c = w.Pick(w.M.Cols()), r = w.Pick(g.RowCount());
  // The text goes back as it was, a search's tags in it still the grid's.
  const String old = g.Cells(c, r);
  const bool tagged = g.TextTagged(c, r);
  const String lines = w.Pick(2) == 0 ? "x\ny" : "x\ny\nz";
  Name << "row line counts, real column " << c << (w.M.ColShown[static_cast<size_t>(c)] ? "" : " (hidden)") << " row " << r
       << " of " << LinesOf(lines) << " lines";
  g.SetCells(c, r, lines);
  g.Multilinecells = true;
  for (int d = 0; d < g.RowCount(); ++d) {
    int want = 1;
    for (int k = 0; k < w.M.Cols(); ++k)
      if (w.M.ColShown[static_cast<size_t>(k)]) want = std::max(want, LinesOf(d == r && k == c ? lines : w.M.Shows(k, d)));
    if (g.RowLineCount(d) != want) ADD_FAILURE() << Name.str() << ": RowLineCount(" << d << ") " << g.RowLineCount(d) << ", not " << want;
  }
  g.Multilinecells = false;
  g.SetCells(c, r, old);
  g.SetBlockTagged(c, r, tagged);
  return Name.str();
}

// Every row of a real column numbered for the step, hidden ones too: the sum over the whole
// column by real row counts them all, the sum over the shown rows the shown ones.
template <class W>
std::string ColumnSumStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const int c = w.Pick(w.M.Cols());
  Name << "column sums of real column " << c << " over " << w.M.Store.size() << " hidden rows";
  double all = 0, shown = 0;
  for (int d = 0; d < g.RowCount(); ++d) {
    const int v = 1 + w.Pick(9);
    g.SetCells(c, d, IntToStr(v));
    all += v;
    shown += v;
  }
  // A hidden row kept past a cut of the row count has a real row beyond AllRowCount - 1: the
  // whole column by real row does not reach it.
  for (const Stored& s : w.M.Store) {
    const int v = 1 + w.Pick(9);
    g.SetHiddenRowText(c, s.Idx, IntToStr(v));
    if (s.Idx < g.AllRowCount()) all += v;
  }
  const double whole = g.ColumnSum(c, 0, g.AllRowCount() - 1), onScreen = g.ColumnSum(c, 0, g.RowCount() - 1);
  if (whole != all) ADD_FAILURE() << Name.str() << ": the whole column sums to " << whole << ", not " << all;
  if (onScreen != shown) ADD_FAILURE() << Name.str() << ": the shown rows sum to " << onScreen << ", not " << shown;
  for (int d = 0; d < g.RowCount(); ++d) g.SetCells(c, d, w.M.Shown[static_cast<size_t>(d)].Cells[static_cast<size_t>(c)]);
  for (const Stored& s : w.M.Store) g.SetHiddenRowText(c, s.Idx, s.R.Cells[static_cast<size_t>(c)]);
  return Name.str();
}

// One of the remove-all routines: every cell loses that kind, shown, hidden by hand, by a node
// or by a filter level, in shown and hidden columns alike.
template <class W>
std::string RemoveAllStep(W& w, std::ostringstream& Name) {
  const int what = w.Pick(3);
  Name << (what == 0 ? "remove all comments" : what == 1 ? "remove all buttons" : "remove all markers");
  if (what == 0) w.G->RemoveAllComments();
  if (what == 1) w.G->RemoveAllButtons();
  if (what == 2) w.G->RemoveAllMarkers();
  for (Row* r : w.M.AllRows())
    for (String& carried : r->Carried) {
      if (what == 0 && !carried.empty() && carried[0] == 'n') carried.clear();
      if (what == 1 && KindOf(carried).compare(0, 2, "#b") == 0) carried.clear();
      if (what == 2) carried = KindOf(carried);
    }
  return Name.str();
}

// Autosizing of a display column or row, compared with a plain grid of the same fixed rows, footer rows and
// columns that holds only the cells shown there, in their own font styles. Cells that carry a
// graphic are left to the sizing tests; the size the grid had is given back afterwards.
template <class W>
std::string AutoSizeStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const bool column = w.Pick(2) == 0;
  const int dc = w.Pick(g.ColCount()), r = w.Pick(g.RowCount());
  std::unique_ptr<TRivErodovOzar> plain(New<TRivErodovOzar>(nullptr));
  plain->SetColCount(g.ColCount());
  plain->SetRowCount(g.RowCount());
  plain->SetFixedCols(std::min(g.FixedCols(), g.ColCount() - 1));
  plain->SetFixedRows(std::min(g.FixedRows(), g.RowCount() - 1));
  if (plain->FixedCols() != g.FixedCols() || plain->FixedRows() != g.FixedRows()) return "";
  // The footer rows are drawn, and measured, in the fixed font.
  plain->SetFixedFooters(g.FixedFooters());
  // A wrapping grid sizes a row by its texts wrapped at the widths their columns have.
  for (int k = 0; k < g.ColCount(); ++k) plain->SetColWidths(k, g.ColWidths(k));
  for (int d = 0; d < g.RowCount(); ++d)
    for (int k = 0; k < g.ColCount(); ++k) {
      if (column ? k != dc : d != r) continue;
      const int real = w.M.RealCol(k);
      if (!w.M.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(real)].empty()) return "";
      // The highlight or mark a search left in a cell is drawn, and measured, as mark-up: the
      // cell holds it here too (the grid's text, which Diff found to be the model's with tags
      // around the letter searched alone).
      const String shown = w.M.Shows(real, d), drawn = g.Cells(real, d);
      const String text = !w.TagsIn.empty() && w.Untagged(drawn, g.TextTagged(real, d)) == shown ? drawn : shown;
      // The open editor's cell is sized for the editor's text (an editor left open there).
      plain->SetCells(k, d, EditorOpen(g) && g.Col() == k && g.Row() == d ? g.InplaceEditor()->Text() : text);
      // A cell's properties keep the font style they took when made (a header cell's bold one,
      // and a swap of cells takes it into the data rows), and the face and size a look on a
      // block's base gave it, kept after the block is split (a block's cell reads its base's):
      // the cell is drawn and measured in that font.
      if (const TFontStyles style = g.GetCellFontStyle(real, d); !style.Empty()) plain->SetCellFontStyle(k, d, style);
      const TCellProperties* props = g.IsMergedCell(real, d)      ? g.BlockBaseProps(real, d)
                                     : g.HasCellProperties(real, d) ? g.GetCellProperties(real, d)
                                                                    : nullptr;
      if (props != nullptr && props->FontSize() != 0) plain->SetCellFontSize(k, d, props->FontSize());
      if (props != nullptr && !props->FontName().empty()) plain->SetCellFontName(k, d, props->FontName());
    }
  if (column) {
    Name << "autosize column " << dc;
    const int was = g.ColWidths(dc);
    g.AutoSizeCol(dc);
    plain->AutoSizeCol(dc);
    if (g.ColWidths(dc) != plain->ColWidths(dc))
      ADD_FAILURE() << Name.str() << ": width " << g.ColWidths(dc) << ", not " << plain->ColWidths(dc);
    g.SetColWidths(dc, was);
  } else {
    Name << "autosize row " << r;
    const int was = g.RowHeights(r);
    g.AutoSizeRow(r);
    plain->AutoSizeRow(r);
    if (g.RowHeights(r) != plain->RowHeights(r))
      ADD_FAILURE() << Name.str() << ": height " << g.RowHeights(r) << ", not " << plain->RowHeights(r);
    g.SetRowHeights(r, was);
  }
  return Name.str();
}

// Widths recorded, perhaps a column hidden or shown (in the model too), the grid made twice as
// wide and back: every column recorded while shown takes twice its width, then its own again.
template <class W>
std::string SynchWidthsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const int width = g.Width(), height = g.Height();
  std::vector<int> recorded(static_cast<size_t>(w.M.Cols()), -1);
  for (int c = 0; c < w.M.Cols(); ++c)
    if (w.M.ColShown[static_cast<size_t>(c)]) {
      g.SetColWidths(g.DisplColIndex(c), 20 + 7 * w.Pick(12));
      recorded[static_cast<size_t>(c)] = g.ColWidths(g.DisplColIndex(c));
    }
  g.InitOrigColSizes();
  Name << "synchronised widths";
  const int c = w.Pick(w.M.Cols());
  if (w.Pick(2) == 0 && w.M.ColShown[static_cast<size_t>(c)] && w.M.ShownCols() > 1) {
    Name << ", column " << c << " hidden";
    g.HideColumn(c);
    w.M.ColShown[static_cast<size_t>(c)] = false;
  } else if (!w.M.ColShown[static_cast<size_t>(c)]) {
    Name << ", column " << c << " shown";
    g.UnHideColumn(c);
    w.M.ColShown[static_cast<size_t>(c)] = true;
  }
  g.ColumnSize()->SynchWithGrid = true;
  g.ColumnSize()->SynchNormalCellsOnly = false;
  for (int factor : {2, 1}) {
    g.SetBounds(0, 0, width * factor, height);
    for (int k = 0; k < w.M.Cols(); ++k)
      if (w.M.ColShown[static_cast<size_t>(k)] && recorded[static_cast<size_t>(k)] >= 0 &&
          g.ColWidths(g.DisplColIndex(k)) != factor * recorded[static_cast<size_t>(k)])
        ADD_FAILURE() << Name.str() << ": real column " << k << " is " << g.ColWidths(g.DisplColIndex(k)) << " wide at "
                      << factor << " times the width, not " << factor * recorded[static_cast<size_t>(k)];
  }
  g.ColumnSize()->SynchWithGrid = false;
  return Name.str();
}

// One of the steps above.
template <class W>
std::string HiddenRoutineStep(W& w, std::ostringstream& Name) {
  switch (w.Pick(7)) {
    case 0:
    case 1: return KeyRowStep(w, Name);
    case 2: return LineCountStep(w, Name);
    case 3: return ColumnSumStep(w, Name);
    case 4: return RemoveAllStep(w, Name);
    case 5: return AutoSizeStep(w, Name);
    default: return SynchWidthsStep(w, Name);
  }
}

}  // namespace modelwalk
