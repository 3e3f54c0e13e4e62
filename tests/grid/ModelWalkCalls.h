// The model walk's steps for the grid's routines that write cells by other doors than Cells,
// each under the walk's states (the merged block standing, its base row hidden too, rows hidden
// by hand, by filter levels and by contracted nodes, hidden columns). Routines driven:
//   lines of texts: SetRowTexts (a display row's texts by real column, hidden columns too),
//     Rows (the row's string list, read into a list and written back, by real column too),
//     SetColTexts (a real column's texts by display row); the block's cells bring one text
//   one cell: SetBlockStoredText (a covered cell's is the block's), SetCellObject (the caller's
//     number, read back; the text stays)
//   the current cell and the editor's writes: SetCurrentCell, SetCurrentCellText,
//     HandleSetEditText, SetEditCellText; DropURL and DropRTF of the drop target
//   headers shown again: ShowColumnHeaders, ShowRowHeaders (the lists SetColumnHeaders and
//     SetRowHeaders kept, over header cells changed since; a list that would give the block two
//     texts writes nothing)
//   rows: AppendRow (the footer rows stay last), FilterRow by a condition of the filter (a row
//     that fails it is hidden by hand), SetFilterActive on (a level) and off (the last level
//     shown again)
//   the cell checker: CheckCells, CheckCol, CheckRow, CheckGrid with a checker that corrects
//     each text (a merged block once)
//   AssignCells from the second grid (a whole grid read, over a grid of its shape)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "grid/base/rozcheck.h"
#include "grid/exchange/GridDragDrop.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GridFilter.h"

namespace modelwalk {

// A row's texts by real column, or a real column's by display row: the merged block is one
// cell, so its cells on the line bring the text of its first one there.
template <class W>
std::string LineTextsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  if (g.RowCount() < 1) return "";
  if (w.Pick(2) == 0) {
    const int d = w.Pick(g.RowCount());
    std::vector<String> texts(static_cast<size_t>(m.Cols()));
    for (String& t : texts) t = w.Text();
    if (m.InBlock(m.Bc, d))
      for (int c = m.Bc + 1; c < m.Bc + m.Bx; ++c) texts[static_cast<size_t>(c)] = texts[static_cast<size_t>(m.Bc)];
    if (w.Pick(3) == 0) {
      // Through the row's string list: read into a list, its strings changed there (the
      // objects stay theirs) and the list written back.
      Name << "texts of row " << d << " by real column through its string list";
      TStrings* row = g.Rows(d);
      TStringList copy;
      copy.Assign(row);
      if (copy.Count() != m.Cols()) ADD_FAILURE() << Name.str() << ": the list holds " << copy.Count() << " items";
      for (int c = 0; c < std::min(copy.Count(), m.Cols()); ++c) copy.Put(c, texts[static_cast<size_t>(c)]);
      row->Assign(&copy);
    } else {
      Name << "texts of row " << d << " by real column";
      g.SetRowTexts(d, texts);
    }
    for (int c = 0; c < m.Cols(); ++c) ModelWrite(m, c, d, texts[static_cast<size_t>(c)]);
    return Name.str();
  }
  const int c = w.Pick(m.Cols());
  std::vector<String> texts(static_cast<size_t>(g.RowCount()));
  for (String& t : texts) t = w.Text();
  if (m.InBlock(c, m.Br))
    for (int d = m.Br + 1; d < m.Br + m.By; ++d) texts[static_cast<size_t>(d)] = texts[static_cast<size_t>(m.Br)];
  Name << "texts of real column " << c << (m.ColShown[static_cast<size_t>(c)] ? "" : " (hidden)") << " by display row";
  g.SetColTexts(c, texts);
  for (int d = 0; d < g.RowCount(); ++d) ModelWrite(m, c, d, texts[static_cast<size_t>(d)]);
  return Name.str();
}

// A cell of any shown row and any real column, the block's cells half the time while it stands.
template <class W>
void AnyCell(W& w, int& c, int& d) {
  Model& m = w.M;
  if (m.Bc >= 0 && m.By > 0 && w.Pick(2) == 0) {
    c = m.Bc + w.Pick(m.Bx);
    d = m.Br + w.Pick(m.By);
  } else {
    c = w.Pick(m.Cols());
    d = w.Pick(w.G->RowCount());
  }
}

// The block's stored text written through one of its cells, or a cell's own number set.
template <class W>
std::string StoredTextStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  if (g.RowCount() < 1) return "";
  int c = 0, d = 0;
  AnyCell(w, c, d);
  const String at = "(" + std::to_string(c) + "," + std::to_string(d) + ")" + (m.Covered(c, d) ? " covered" : "") +
                    (StandsIn(m, c, d) ? " standing in for the hidden base" : "");
  if (w.Pick(2) == 0) {
    const String t = w.Text();
    Name << "stored text '" << t << "' at " << at;
    g.SetBlockStoredText(c, d, t);
    ModelWrite(m, c, d, t);
    return Name.str();
  }
  const int n = 1 + w.Pick(1000);
  Name << "cell object " << n << " at " << at;
  g.SetCellObject(c, d, n);
  if (g.GetCellObject(c, d) != n) ADD_FAILURE() << Name.str() << ": reads " << g.GetCellObject(c, d);
  return Name.str();
}

// The current cell written by the routines that write it, the editor's write of a display
// cell, or a URL or a rich text dropped on a cell.
template <class W>
std::string CurrentCellStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  const int how = w.Pick(6);
  const String t = w.Text();
  if (how >= 4) {
    if (g.RowCount() < 1 || g.ColCount() < 1) return "";
    const int dc = w.Pick(g.ColCount()), d = w.Pick(g.RowCount());
    if (!CellInView(g, dc, d)) return "";
    auto* target = dynamic_cast<TGridDropTarget*>(DropTargetOf(g.Handle()).get());
    if (target == nullptr) return "";
    Name << (how == 4 ? "URL '" : "rich text '") << t << "' dropped on (" << dc << "," << d << ")" << (m.Covered(m.RealCol(dc), d) ? " covered" : "");
    if (how == 4)
      target->DropURL(CellCentre(g, dc, d), t);
    else
      target->DropRTF(CellCentre(g, dc, d), t);
    ModelWrite(m, m.RealCol(dc), d, t);
    return Name.str();
  }
  const int first = g.FixedCols(), last = g.ColCount() - g.VisibleFixedRightCols() - 1;
  if (w.DataRows() < 1 || last < first) return "";
  const int dc = first + w.Pick(last - first + 1), d = g.FixedRows() + w.Pick(w.DataRows());
  if (how >= 2) {
    Name << (how == 2 ? "editor's write '" : "edit cell text '") << t << "' at (" << dc << "," << d << ")" << (m.Covered(m.RealCol(dc), d) ? " covered" : "");
    if (how == 2)
      g.HandleSetEditText(dc, d, t);
    else
      g.SetEditCellText(dc, d, t);
    ModelWrite(m, m.RealCol(dc), d, t);
    return Name.str();
  }
  g.FocusCell(dc, d);
  const int cc = g.Col(), cr = g.Row();
  Name << (how == 0 ? "current cell '" : "current cell text '") << t << "' at (" << cc << "," << cr << ")" << (m.Covered(m.RealCol(cc), cr) ? " covered" : "");
  if (how == 0)
    g.SetCurrentCell(t);
  else
    g.SetCurrentCellText(t);
  ModelWrite(m, m.RealCol(cc), cr, t);
  return Name.str();
}

// The header lists SetColumnHeaders and SetRowHeaders kept, written into the header cells again.
template <class W>
std::string ShowHeadersStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  const bool columns = w.Pick(2) == 0;
  const TStringList& list = columns ? *g.ColumnHeaders() : *g.RowHeaders();
  if (list.Count() == 0) return "";
  Name << "show the " << list.Count() << (columns ? " column" : " row") << " headers";
  std::vector<Model::Put> puts;
  if (columns && g.FixedRows() > 0)
    for (int c = 0; c < std::min(list.Count(), m.Cols()); ++c) puts.push_back({c, 0, HeaderText(list.Strings(c))});
  if (!columns && g.FixedCols() > 0)
    for (int r = 0; r < std::min(list.Count(), g.RowCount()); ++r) puts.push_back({0, r, HeaderText(list.Strings(r))});
  if (columns)
    g.ShowColumnHeaders();
  else
    g.ShowRowHeaders();
  if (!m.Keeps(puts)) {
    Name << " (refused: two texts for the block)";
    return Name.str();
  }
  for (const Model::Put& p : puts) ModelWrite(m, p.Col, p.Row, p.Value);
  FlattenHeaderBreaks(w, list, Name);
  return Name.str();
}

// A row appended, a row hidden by the filter's condition, or a filter level put on or taken off
// by the filter's active flag.
template <class W>
std::string FilterRowsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  // the block is kept by its rows' ids through a step that hides or shows rows
  struct Follow {
    W& X;
    ~Follow() { X.FollowBlockIds(); }
  };
  const int how = w.Pick(3);
  if (how == 0) {
    Name << "append a row";
    const int rows = g.RowCount();
    // while rows are hidden the block is kept by its rows' ids
    struct FollowIfHidden {
      W& X;
      bool On;
      ~FollowIfHidden() {
        if (On) X.FollowBlockIds();
      }
    } f{w, !m.Store.empty()};
    if (f.On) w.KeepBlockIds();
    g.AppendRow();
    // the footer rows stay last: the new row comes above them
    w.InsertModelRows(rows - g.FixedFooters(), 1);
    return Name.str();
  }
  if (how == 1) {
    if (w.DataRows() < 2 || g.ColCount() < 1) return "";
    const int c = g.RealColIndex(w.Pick(g.ColCount()));
    const String letter(1, "abcd"[w.Pick(4)]);
    const int d = g.FixedRows() + w.Pick(w.DataRows());
    bool hides = m.Shows(c, d).substr(0, 1) != letter;
    w.KeepBlockIds();
    Follow f{w};
    // a split gives the block's cells their own texts again: the condition reads those
    w.SplitIfHidesBlock([&](int r) { return hides && r == d; }, Name);
    hides = m.Shows(c, d).substr(0, 1) != letter;
    Name << "filter row " << d << " by " << c << " on " << letter << (hides ? " (hidden)" : " (stays)");
    g.Filter()->Clear();
    TFilterData* cond = g.Filter()->Add();
    cond->Column = static_cast<int16_t>(c);
    cond->Condition = letter + "*";
    g.FilterRow(d);
    g.Filter()->Clear();
    if (hides) {
      const int r = m.RealRow(d);
      m.Store.insert(m.Store.begin() + m.Below(r), Stored{r, m.Shown[static_cast<size_t>(d)], -1});
      m.Shown.erase(m.Shown.begin() + d);
    }
    return Name.str();
  }
  w.KeepBlockIds();
  Follow f{w};
  if (g.FilterActive()) {
    Name << "filter off";
    g.SetFilterActive(false);
    if (m.Levels > 0) {
      Name << " (level " << m.Levels << " shown again)";
      w.UnHideLevel();
    }
    return Name.str();
  }
  if (m.Levels >= 2 || g.ColCount() < 1) return Name.str();
  const int c = g.RealColIndex(w.Pick(g.ColCount()));
  const String letter(1, "abcd"[w.Pick(4)]);
  w.RememberFilterFixed(g.FixedRows());
  const int fixed = m.FilterFixed, end = g.RowCount() - g.FixedFooters();
  const auto hides = [&](int r) { return r >= fixed && r < end && m.Shows(c, r).substr(0, 1) != letter; };
  Name << "filter on: " << c << " on " << letter;
  w.SplitIfHidesBlock(hides, Name);
  g.Filter()->Clear();
  TFilterData* cond = g.Filter()->Add();
  cond->Column = static_cast<int16_t>(c);
  cond->Condition = letter + "*";
  g.SetFilterActive(true);
  g.Filter()->Clear();
  w.HideLevel(hides);
  return Name.str();
}

// A checker that turns each text round: a text corrected twice would read as it was.
class TurningChecker : public TRivErodovOzarCheck {
 public:
  TurningChecker() : TRivErodovOzarCheck(nullptr) { UseCorrect = true; }
  String Correct(int, int, const String& s) override { return String(s.rbegin(), s.rend()); }
};

// The cell checker over a rectangle, a column, a row or the grid: every cell of it shown is
// corrected, the merged block once.
template <class W>
std::string CheckerStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  if (g.RowCount() < 1 || g.ColCount() < 1) return "";
  const bool fixed = w.Pick(2) == 0;
  TRect range = fixed ? TRect{0, 0, g.ColCount() - 1, g.RowCount() - 1}
                      : TRect{g.FixedCols(), g.FixedRows(), g.ColCount() - g.VisibleFixedRightCols() - 1, g.RowCount() - g.FixedFooters() - 1};
  static TurningChecker checker;
  g.SetCellChecker(&checker);
  const int how = w.Pick(4);
  if (how == 0) {
    const int l = w.Pick(g.ColCount()), t = w.Pick(g.RowCount());
    range = TRect{l, t, l + w.Pick(g.ColCount() - l), t + w.Pick(g.RowCount() - t)};
    Name << "check cells (" << range.Left << "," << range.Top << ")-(" << range.Right << "," << range.Bottom << ")";
    g.CheckCells(range.Left, range.Top, range.Right, range.Bottom);
  } else if (how == 1 && range.Right >= range.Left) {
    const int dc = range.Left + w.Pick(range.Right - range.Left + 1);
    Name << "check column " << dc << (fixed ? " with fixed cells" : "");
    range.Left = range.Right = dc;
    g.CheckCol(fixed, dc);
  } else if (how == 2 && range.Bottom >= range.Top) {
    const int d = range.Top + w.Pick(range.Bottom - range.Top + 1);
    Name << "check row " << d << (fixed ? " with fixed cells" : "");
    range.Top = range.Bottom = d;
    g.CheckRow(fixed, d);
  } else {
    Name << "check the grid" << (fixed ? " with fixed cells" : "");
    g.CheckGrid(fixed);
  }
  g.SetCellChecker(nullptr);
  bool blockDone = false;
  for (int d = range.Top; d <= range.Bottom; ++d)
    for (int dc = range.Left; dc <= range.Right; ++dc) {
      const int c = m.RealCol(dc);
      if (m.InBlock(c, d)) {
        if (blockDone) continue;
        blockDone = true;
      }
      const String s = m.Shows(c, d);
      ModelWrite(m, c, d, String(s.rbegin(), s.rend()));
    }
  return Name.str();
}

// The second grid's cells assigned to this one: the other grid written to a stream and read
// here as a whole grid, over a grid of the same shape with nothing hidden (no node, no filter
// level, no footer row; the merged block split first).
template <class W>
std::string AssignCellsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  const int cols = w.T->ColCount(), rows = w.T->RowCount();
  if (g.ColCount() != cols || g.AllColCount() != cols || g.RowCount() != rows || !m.Store.empty() || m.Levels > 0 ||
      m.NumNodes > 0 || g.FixedFooters() > 0 || w.FooterIn != 0)
    return "";
  for (const auto& line : w.TC)
    for (const String& x : line)
      if (IsNodeMark(x)) return "";
  if (m.Bc >= 0) w.Split(Name);
  Name << "assign the other grid's cells";
  const auto block = w.BlockOf(true, TGridRect{0, 0, cols - 1, rows - 1});
  g.AssignCells(w.T.get());
  w.ClearModel();
  w.Drop(false, block, 0, 0, true);
  return Name.str();
}

template <class W>
std::string CallsStep(W& w, std::ostringstream& Name, int Which) {
  switch (Which) {
    case 0: return LineTextsStep(w, Name);
    case 1: return StoredTextStep(w, Name);
    case 2: return CurrentCellStep(w, Name);
    case 3: return ShowHeadersStep(w, Name);
    case 4: return FilterRowsStep(w, Name);
    case 5: return CheckerStep(w, Name);
    default: return AssignCellsStep(w, Name);
  }
}

}  // namespace modelwalk
