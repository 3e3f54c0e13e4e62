// The model walk's steps for the row order, the filter levels, the footer and fixed rows, the
// nodes' spans and the blocks made by content along a row. Routines driven:
//   sorts: SortByColumn (the direction the sort settings hold), QuickSort over a run of display
//     rows (the rows outside it stay; one over rows of a block standing over two rows or more
//     is refused and moves nothing), QSortGroup (the child rows inside each expanded node of the
//     deepest level, on a grid with nodes), under filter levels and
//     hidden rows too
//   filter levels: RemoveAllFilters (every level shown, rows hidden by hand or by nodes stay),
//     UnHideRowList (the last level's rows shown, the level count left as it was) with or
//     without SetFilterLevel lowering the count after it; FilterLevel compared with the model's
//   footers and fixed rows: SetFixedFooters with a sort under it (the footer rows stay; rows
//     a contracted node hid among the last rows show as footer rows),
//     SetFixedRowAlways with the fixed rows set to none (the first row stays fixed through a
//     sort), both put back after the step
//   nodes: SetSummaryRow on a shown row (a node there goes, its rows back; compared within the
//     step, then taken off again: grouping and filters give a summary row meanings the model
//     does not follow), SetNodeSpan and
//     UpdateNodeSpan on an expanded node, kept inside the rows
//   blocks by content: MergeRowCells (runs of equal shown cells, over hidden columns of the
//     same value only; one block lives on in the
//     walk, the others are split again), SplitRowCells, SplitAllColumnCells, RemergeColumns
//     over one column listed in MergedColumns
// Not compared: the order QuickSort leaves among rows whose texts are not all plain letters
// (numbers, empty cells and boxes sort by rules of their own; the rows' contents are followed
// through the grid's record of where each came from); the new span of a contracted node is
// not set (the raw setter would leave hidden rows outside every contracted span, which the
// grid's callers never do); a summary row's own meaning to group calculations.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// Whether a text is made of lowercase letters only, which every sort orders alphabetically.
inline bool PlainLetters(const String& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

// The rows of display rows First .. Last as the grid's sort record says they came, after a
// sort of that run on real column c; their order checked where the column holds plain letters.
template <class W>
void AdoptRunSort(W& w, std::ostringstream& Name, int c, int First, int Last, bool Down) {
  Model& m = w.M;
  const std::vector<Row> before = m.Shown;
  const int blockRow = m.Bc >= 0 && m.By > 0 ? before[static_cast<size_t>(m.Br)].Id : 0;
  TIntList* xref = w.G->SortRowXRef();
  for (int d = First; d <= Last; ++d) {
    const int real = m.RealRow(d);
    const int from = real < xref->Count() ? xref->Items(real) : -1;
    const int was = from < 0 ? -1 : from - m.Below(from);
    if (was < First || was > Last) {
      ADD_FAILURE() << Name.str() << ": sorted row " << d << " comes from row " << was << ", outside the sorted rows";
      m.Shown = before;
      return;
    }
    m.Shown[static_cast<size_t>(d)] = before[static_cast<size_t>(was)];
    if (m.Bc >= 0 && m.Shown[static_cast<size_t>(d)].Id == blockRow) m.Br = d;
  }
  bool letters = true;
  for (int d = First; d <= Last && letters; ++d) {
    const String& carried = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
    letters = PlainLetters(m.Shows(c, d)) && !IsPlainCheck(carried) && !IsDataCheck(carried);
  }
  for (int d = First + 1; d <= Last && letters; ++d) {
    const String a = m.Shows(c, d - 1), b = m.Shows(c, d);
    if (!(Down ? a >= b : a <= b)) ADD_FAILURE() << Name.str() << ": rows out of order: '" << a << "' then '" << b << "'";
  }
  // The rows a contracted node sorted away from them shows again move the block below them:
  // it is kept by its rows.
  const bool byIds = m.Bc >= 0 && m.By > 0 && !m.Store.empty();
  if (byIds) w.KeepBlockIds();
  w.KeepModelNodes();
  if (byIds) w.FollowBlockIds();
}

// QSortGroup: the shown child rows of every expanded node of the deepest node level sorted
// inside their node, on the column the settings hold; a block over rows of any of them refuses
// the whole sort. The node levels are the grid's (the model does not keep them); each node's
// rows are the real rows of its span.
// Sort: what sorts the grid (QSortGroup, or a header click that runs it).
template <class W, class F>
std::string GroupSortStep(W& w, std::ostringstream& Name, int c, bool Down, F Sort) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int first = g.FixedRows(), last = g.RowCount() - g.FixedFooters() - 1;
  int deepest = -1;
  for (int d = first; d <= last; ++d)
    if (IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[0])) deepest = std::max(deepest, g.GetNodeLevel(d));
  std::vector<std::pair<int, int>> groups;
  for (int d = first; d <= last; ++d) {
    const String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    if (!IsNodeMark(mark) || IsContracted(mark) || g.GetNodeLevel(d) != deepest) continue;
    const int end = m.RealRow(d) + NodeSpan(mark);
    int to = d;
    while (to + 1 <= last && m.RealRow(to + 1) < end) ++to;
    if (to - d > 1) groups.emplace_back(d + 1, to);
  }
  Name << "sort inside the nodes on column " << c << (Down ? " down" : " up");
  Sort();
  for (const auto& [from, to] : groups)
    if (BlockIsTall(m) && m.By > 0 && m.Br <= to && m.Br + m.By - 1 >= from) return Name.str() + ", refused";
  for (const auto& [from, to] : groups) AdoptRunSort(w, Name, c, from, to, Down);
  return Name.str();
}

// SortByColumn in the direction the settings hold, or QuickSort over a run of data rows.
template <class W>
std::string OrderSortStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.DataRows() < 2) return "";
  const int c = g.RealColIndex(w.Pick(g.ColCount()));
  const bool down = w.Pick(2) == 0;
  g.SortSettings()->Direction = down ? sdDescending : sdAscending;
  g.InitSortXRef();
  if (m.NumNodes > 0 && w.Pick(3) == 0)
    return GroupSortStep(w, Name, c, down, [&g, c] {
      g.SortSettings()->Column = c;
      g.QSortGroup();
    });
  if (w.Pick(2) == 0) {
    Name << "sort by column " << c << (down ? " down" : " up");
    w.LevelsLeft();
    // the footer rows stay where they are
    const bool refused = w.SortRefused(g.FixedFooters());
    g.SortByColumn(c);
    if (!refused) w.AdoptSort(c, down, g.FixedFooters());
    return Name.str();
  }
  // a run of data rows: the footer rows are the caller's to leave out
  const int first = g.FixedRows() + w.Pick(w.DataRows() - 1);
  const int last = first + 1 + w.Pick(g.RowCount() - g.FixedFooters() - first - 1);
  Name << "quick sort rows " << first << ".." << last << " on column " << c << (down ? " down" : " up");
  w.LevelsLeft();
  g.QuickSort(c, first, last);
  const bool refused = BlockIsTall(m) && m.By > 0 && m.Br <= last && m.Br + m.By - 1 >= first;
  if (!refused) AdoptRunSort(w, Name, c, first, last, down);
  return Name.str();
}

// Every filter level taken away, or the last level's rows shown with the count kept or lowered.
template <class W>
std::string FilterLevelsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Levels == 0 && w.Pick(2) == 0) return "";
  // The rows shown again move the block: it is kept by its rows.
  w.KeepBlockIds();
  if (w.Pick(3) == 0) {
    Name << "remove all filters";
    g.RemoveAllFilters();
    while (m.Levels > 0) w.UnHideLevel();
  } else {
    const bool lower = w.Pick(2) == 0;
    Name << "unhide the last level's rows" << (lower ? ", level count lowered" : "");
    g.UnHideRowList();
    // The rows of the last level come back; the count says so only when lowered.
    // (those under a node contracted since stay hidden, the node's)
    if (m.Levels > 0)
      for (int r : w.LevelRowsBack(m.Levels - 1)) w.UnHide(r);
    if (lower && m.Levels > 0) {
      g.SetFilterLevel(g.FilterLevel() - 1);
      --m.Levels;
    }
  }
  w.FollowBlockIds();
  if (g.FilterLevel() != m.Levels) ADD_FAILURE() << Name.str() << ": FilterLevel " << g.FilterLevel() << " vs " << m.Levels;
  return Name.str();
}

// A sort under footer rows, or under the first row kept fixed with no fixed rows set.
template <class W>
std::string FootersStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  if (w.DataRows() < 4 || g.FixedFooters() != 0) return "";
  const int c = g.RealColIndex(w.Pick(g.ColCount()));
  const bool down = w.Pick(2) == 0;
  if (w.Pick(2) == 0) {
    const int footers = 1 + w.Pick(2);
    Name << "sort on " << c << (down ? " down" : " up") << " under " << footers << " fixed footers";
    w.LevelsLeft();
    g.SetFixedFooters(footers);
    w.ShowModelFooterRows();
    g.InitSortXRef();
    const bool refused = w.SortRefused(footers);
    g.Sort(c, down ? sdDescending : sdAscending);
    if (!refused) w.AdoptSort(c, down, footers);
    g.SetFixedFooters(0);
    w.OpenModelNodesHidingNone();  // the footer rows data rows again under a contracted node
    return Name.str();
  }
  const int fixed = g.TCustomGrid::FixedRows();
  const bool always = g.FixedRowAlways();
  Name << "sort on " << c << (down ? " down" : " up") << " with the first row kept fixed and no fixed rows";
  w.LevelsLeft();
  g.SetFixedRowAlways(true);
  g.SetFixedRows(0);
  if (g.FixedRows() != 1) ADD_FAILURE() << Name.str() << ": FixedRows " << g.FixedRows() << " with the row kept fixed";
  g.InitSortXRef();
  const bool refused = w.SortRefused();
  g.Sort(c, down ? sdDescending : sdAscending);
  if (!refused) w.AdoptSort(c, down);
  g.SetFixedRows(fixed);
  g.SetFixedRowAlways(always);
  return Name.str();
}

// A shown row made a summary row, or an expanded node's span set or moved.
template <class W>
std::string NodeSpanStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.DataRows() < 2) return "";
  const int all = static_cast<int>(m.Shown.size() + m.Store.size());
  if (w.Pick(3) == 0) {
    const int d = g.FixedRows() + w.Pick(w.DataRows());
    if (m.InBlock(0, d)) return "";
    Name << "summary row " << d << " (real " << m.RealRow(d) << ")";
    g.SetSummaryRow(m.RealRow(d));
    w.GraphicReplaces(0, d);
    // a fresh graphic: a marker the cell had goes
    m.Shown[static_cast<size_t>(d)].Carried[0] = "#?" + std::to_string(static_cast<int>(ctSummary));
    // A summary row means something of its own to grouping (UnGroup drops it) and to filters
    // (which never hide it), which the model does not follow: it is compared and its rules
    // checked here, then its graphic is taken off again.
    if (!g.IsSummary(d)) ADD_FAILURE() << Name.str() << ": no summary row";
    std::string diff = w.Diff();
    for (const String& broken : g.CheckGridRules({}, false, true)) diff += "rule broken: " + broken + "; ";
    if (!diff.empty()) ADD_FAILURE() << Name.str() << ": " << diff;
    g.RemoveCellGraphic(0, d);
    m.Shown[static_cast<size_t>(d)].Carried[0].clear();
    return Name.str() + ", taken off again";
  }
  // A node stays above the footer rows: its span ends before the first of them.
  const int footer = g.FixedFooters() > 0 ? m.RealRow(g.RowCount() - g.FixedFooters()) : all;
  std::vector<int> nodes;
  for (int d = 0; d < static_cast<int>(m.Shown.size()); ++d) {
    const String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    if (IsNodeMark(mark) && !IsContracted(mark) && m.RealRow(d) < footer) nodes.push_back(d);
  }
  if (nodes.empty()) return "";
  const int d = nodes[static_cast<size_t>(w.Pick(static_cast<int>(nodes.size())))];
  const int real = m.RealRow(d);
  String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
  const int span = 1 + w.Pick(std::min(4, footer - real));
  if (w.Pick(2) == 0) {
    Name << "node " << d << " (real " << real << ") span set to " << span;
    w.LevelsLeft();
    g.SetNodeSpan(d, span);
  } else {
    Name << "node " << d << " (real " << real << ") span moved by " << span - NodeSpan(mark);
    w.LevelsLeft();
    g.UpdateNodeSpan(d, span - NodeSpan(mark));
  }
  if (g.GetNodeSpan(d) != span) ADD_FAILURE() << Name.str() << ": span " << g.GetNodeSpan(d) << " vs " << span;
  mark = "#N" + std::to_string(span) + "-" + MarkOf(mark);
  return Name.str();
}

// Blocks by content along a row, split by row or by column, or merged again by the listed column.
template <class W>
std::string RowBlocksStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.FixedRightCols() != 0 || g.ColCount() - g.FixedCols() < 2) return "";
  const int what = w.Pick(4);
  if (what == 0) {  // a data row merged by content
    if (w.DataRows() < 1) return "";
    const int d = g.FixedRows() + w.Pick(w.DataRows());
    const int first = g.FixedCols(), last = g.ColCount() - 1;
    for (int dc = first; dc <= last; ++dc) {
      const String kind = KindOf(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(m.RealCol(dc))]);
      if (!kind.empty() && kind[0] == '#') return "";  // a control's cell is its own
    }
    if (m.Bc >= 0) w.Split(Name);
    const bool main = w.Pick(2) == 0;
    Name << "merge the cells of row " << d << (main ? " (main)" : "");
    g.MergeRowCells(d, main);
    // Without the main merge a run also needs its columns merged alike in another row: with
    // no block standing there is none.
    std::vector<std::pair<int, int>> runs;  // first and last display column
    for (int dc = first; dc <= last && main;) {
      int e = dc + 1;
      // a hidden column between two of its shown ones holds its value, or the run ends there
      const auto hiddenHold = [&](int a, int b) {
        for (int c = m.RealCol(a) + 1; c < m.RealCol(b); ++c)
          if (m.Shows(c, d) != m.Shows(m.RealCol(b), d)) return false;
        return true;
      };
      while (e <= last && m.Shows(m.RealCol(e), d) == m.Shows(m.RealCol(e - 1), d) && hiddenHold(e - 1, e)) ++e;
      if (e - dc > 1) runs.emplace_back(dc, e - 1);
      dc = e;
    }
    // a run takes the real columns between its shown ends, hidden ones too
    for (const auto& [a, b] : runs)
      for (int c = m.RealCol(a); c <= m.RealCol(b); ++c)
        if (!(g.BaseCell(c, d) == Point(m.RealCol(a), d))) ADD_FAILURE() << Name.str() << ": (" << c << "," << d << ") not in the block from column " << m.RealCol(a);
    if (runs.empty()) return Name.str();
    const size_t kept = static_cast<size_t>(w.Pick(static_cast<int>(runs.size())));
    for (size_t i = 0; i < runs.size(); ++i)
      if (i != kept) g.SplitCells(m.RealCol(runs[i].first), d);
    if (runs.size() > 1) Name << ", all but one split again";
    m.Bc = m.RealCol(runs[kept].first);
    m.Bx = m.RealCol(runs[kept].second) - m.Bc + 1;
    m.Br = d;
    m.By = 1;
    m.BIds.clear();
    if (!m.Store.empty()) w.KeepBlockIds();
    return Name.str();
  }
  if (what == 1) {  // a row's blocks split: those wider than one column that start before the last
    const int d = w.Pick(g.RowCount());
    Name << "split the cells of row " << d;
    const int end = g.RealColIndex(g.ColCount() - 1);
    g.SplitRowCells(d);
    if (m.Bc >= 0 && d >= m.Br && d < m.Br + m.By && m.Bx > 1 && m.Bc < end) {
      m.Bc = -1;
      m.BIds.clear();
    }
    return Name.str();
  }
  if (what == 2) {  // every block over two rows or more split, hidden rows counted
    Name << "split all column cells";
    g.SplitAllColumnCells();
    // a block goes by the real rows it spans, its hidden rows too (kept by their ids)
    const size_t rows = !m.BIds.empty() && !m.Store.empty() ? m.BIds.size() : static_cast<size_t>(m.By);
    if (m.Bc >= 0 && rows > 1) {
      m.Bc = -1;
      m.BIds.clear();
    }
    return Name.str();
  }
  // one column listed for the merges by content and merged again
  if (!m.Store.empty()) return "";
  const int c = m.RealCol(w.Pick(g.ColCount()));
  const int top = g.FixedRows(), bottom = g.RowCount() - g.FixedFooters() - 1;
  if (c < 1 || bottom - top < 1) return "";
  for (int d = top; d <= bottom; ++d) {
    const String kind = KindOf(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)]);
    if (!kind.empty() && kind[0] == '#') return "";
  }
  Name << "remerge the listed column " << c;
  // The list's change event would split and merge on its own: it is held off, so that
  // RemergeColumns alone merges.
  TIntList& listed = *g.MergedColumns();
  const auto changed = listed.OnChange;
  listed.OnChange = nullptr;
  listed.Clear();
  listed.Add(c);
  g.RemergeColumns();
  listed.Clear();
  listed.OnChange = changed;
  ColumnMerged(w, Name, c, true);
  return Name.str();
}

template <class W>
std::string OrderStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0: return OrderSortStep(w, Name);
    case 1: return FilterLevelsStep(w, Name);
    case 2: return w.Pick(2) == 0 ? FootersStep(w, Name) : NodeSpanStep(w, Name);
    default: return RowBlocksStep(w, Name);
  }
}

}  // namespace modelwalk
