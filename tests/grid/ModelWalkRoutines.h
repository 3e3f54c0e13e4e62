// The model walk's steps for the routines that change rows, columns and cells by the
// selection, by check box, by content and through tree nodes. Routines driven:
//   by the selected rectangle: HideSelectedRows, HideUnSelectedRows, RemoveUnSelectedRows,
//     RemoveUnSelectedCols (column 0 and its nodes too), under filter levels too
//   by check box: RemoveCheckedRows (checked or unchecked, plain and data boxes)
//   the whole grid: ClearAll (the hidden rows keep their place and lose their texts)
//   columns: MergeCols (hidden rows merged as well, a hidden row's cell of the block into the block)
//   by content: MergeColumnCells (one block lives on in the walk, the standing one or the
//     one made; more are split again with SplitCells), SplitColumnCells of the standing block
//   nodes: InsertChildRow (under the node row, moving its texts, its row marks and the undo
//     steps of them down, then Undo now and then; or beside a child row; before the rows a
//     filter hid), RemoveChildRow, ContractAll, under filter levels too (the node row hidden
//     by one as well)
// All of them with the merged block standing: rows and columns that go shrink it (or take it
// away), rows hidden keep it by its rows' ids, a clear of all it stands in takes it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// Display rows Rows (descending) hidden by hand in the model.
template <class W>
void HideModelRows(W& w, const std::vector<int>& Rows, int Level) {
  Model& m = w.M;
  for (int d : Rows) {
    const int r = m.RealRow(d);
    m.Store.insert(m.Store.begin() + m.Below(r), Stored{r, m.Shown[static_cast<size_t>(d)], Level});
    m.Shown.erase(m.Shown.begin() + d);
  }
}

// Real column c gone from the model; column 0 takes its nodes along and the rows they hid
// come back, and the node graphics column 1 brings into column 0 are nodes there (hidden rows'
// too), as after a move of column 0.
template <class W>
void RemoveModelColumn(W& w, int c) {
  Model& m = w.M;
  m.ColRemoved(c);
  m.ColIds.erase(m.ColIds.begin() + c);
  m.ColShown.erase(m.ColShown.begin() + c);
  for (Row* x : m.AllRows()) {
    x->Cells.erase(x->Cells.begin() + c);
    x->Carried.erase(x->Carried.begin() + c);
  }
  if (c == 0) {
    int nodes = 0;
    for (Row* x : m.AllRows()) nodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
    m.NumNodes = nodes;
    w.KeepModelNodes();
  }
}

template <class W>
std::string SelectionStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int first = g.FixedRows(), last = g.RowCount() - g.FixedFooters() - 1;
  if (last - first < 1 || g.FixedCols() >= g.ColCount()) return "";
  const int d1 = first + w.Pick(last - first + 1), d2 = std::min(last, d1 + w.Pick(3));
  const int what = w.Pick(4);
  if (what == 3) {
    // Every column right of the selection's last one goes, hidden ones too, then the normal
    // columns left of its first one.
    const int l = g.FixedCols() + w.Pick(g.ColCount() - g.FixedCols()), r = std::min(g.ColCount() - 1, l + w.Pick(2));
    const int right = m.RealCol(r) + 1, from = m.RealCol(g.FixedCols()), to = m.RealCol(l);
    std::vector<int> gone;
    for (int c = m.Cols() - 1; c >= right; --c) gone.push_back(c);
    for (int c = to - 1; c >= from && l > g.FixedCols(); --c) gone.push_back(c);
    int shownLeft = m.ShownCols();
    for (int c : gone) shownLeft -= m.ColShown[static_cast<size_t>(c)] ? 1 : 0;
    if (m.Cols() - static_cast<int>(gone.size()) < 3 || shownLeft < 2) return "";
    Name << "remove the columns outside the selected " << l << ".." << r;
    g.SetSelection(TGridRect{l, d1, r, d1});
    g.RemoveUnSelectedCols();
    for (int c : gone) RemoveModelColumn(w, c);  // descending
    return Name.str();
  }
  std::vector<int> rows;  // the display rows the routine takes, last first
  for (int d = last; d >= first; --d)
    if ((d >= d1 && d <= d2) == (what == 0)) rows.push_back(d);
  if (rows.empty() || static_cast<int>(rows.size()) > last - first) return "";
  if (what < 2) {
    // The block stands over the rows hidden, kept by its rows' ids; one that would lose every
    // shown row is split first (the walk splits through a shown cell).
    w.SplitIfHidesBlock([&rows](int d) { return std::find(rows.begin(), rows.end(), d) != rows.end(); }, Name);
    w.KeepBlockIds();
  }
  g.SetSelection(TGridRect{g.FixedCols(), d1, g.FixedCols(), d2});
  if (what == 0) {
    Name << "hide the selected rows " << d1 << ".." << d2;
    g.HideSelectedRows();
    HideModelRows(w, rows, -1);
    w.FollowBlockIds();
  } else if (what == 1) {
    Name << "hide the rows outside the selected " << d1 << ".." << d2;
    g.HideUnSelectedRows();
    HideModelRows(w, rows, -1);
    w.FollowBlockIds();
  } else {
    Name << "remove the rows outside the selected " << d1 << ".." << d2;
    g.RemoveUnSelectedRows();
    for (int d : rows) w.RemoveModelRows(d, 1);
  }
  return Name.str();
}

// The rows whose check box in a column is (is not) checked removed; rows without one stay.
template <class W>
std::string CheckedRowsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int c = w.Pick(m.Cols());
  const bool checked = w.Pick(3) != 0;
  std::vector<int> rows;
  // from the last data row: the footer rows stay
  for (int d = g.RowCount() - g.FixedFooters() - 1; d >= g.FixedRows(); --d) {
    // a row the block covers shows the block's box, kept at its base, and the block's text
    const bool inBlock = m.InBlock(c, d);
    const Row& x = inBlock ? m.BaseRow() : m.Shown[static_cast<size_t>(d)];
    const size_t at = static_cast<size_t>(inBlock ? m.Bc : c);
    const String& carried = x.Carried[at];
    if (!IsPlainCheck(carried) && !IsDataCheck(carried)) continue;
    const bool state = IsPlainCheck(carried) ? carried[2] == '1' : x.Cells[at] == "Y";
    if (state == checked) rows.push_back(d);
  }
  if (rows.empty() || static_cast<int>(rows.size()) >= w.DataRows()) return "";
  Name << "remove the rows " << (checked ? "checked" : "unchecked") << " in column " << c;
  g.RemoveCheckedRows(c, checked);
  for (int d : rows) w.RemoveModelRows(d, 1);
  return Name.str();
}

// ClearAll, or two columns merged into one (MergeCols).
template <class W>
std::string WholeColumnsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.Pick(2) == 0) {
    Name << "clear all";
    w.LevelsLeft();  // the cleared cells' properties go, and their levels with them
    g.ClearAll();
    // The nodes go first and show the rows they hid; a block all of whose rows are then
    // shown is cleared whole and goes, one over hidden rows stays and keeps what its cells
    // carry, as any clear that meets a block in part: but for a node's graphic, which went
    // with its node (a node's graphic moved out of column 0 is no node: it stays).
    const bool byIds = !m.Store.empty() && m.Bc >= 0;
    if (byIds) w.KeepBlockIds();
    // the block's cells are those shown once the nodes opened: rows a node hid among them
    w.ExpandAllNodes();
    if (byIds) w.FollowBlockIds();
    std::vector<std::pair<int, int>> ids;  // the block's shown cells: row id, real column
    std::vector<String> carried;
    for (int d = m.Br; m.Bc >= 0 && d < m.Br + m.By; ++d)
      for (int c = m.Bc; c < m.Bc + m.Bx; ++c) {
        ids.emplace_back(m.Shown[static_cast<size_t>(d)].Id, c);
        carried.push_back(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)]);
      }
    w.ClearModel();
    if (byIds) w.FollowBlockIds();
    if (m.Bc >= 0 && (!byIds || static_cast<int>(m.BIds.size()) == m.By)) {
      m.Bc = -1;
      m.BIds.clear();
    } else if (m.Bc >= 0) {
      for (size_t i = 0; i < ids.size(); ++i)
        if (!IsNodeMark(carried[i]) || ids[i].second != 0) m.FindRow(ids[i].first)->Carried[static_cast<size_t>(ids[i].second)] = carried[i];
    }
    for (Stored& s : m.Store) std::fill(s.R.Cells.begin(), s.R.Cells.end(), String());
    return Name.str();
  }
  if (m.Cols() < 4) return "";
  const int c1 = 1 + w.Pick(m.Cols() - 1), c2 = 1 + w.Pick(m.Cols() - 1);
  if (c1 == c2 || (m.ColShown[static_cast<size_t>(c2)] && m.ShownCols() < 3)) return "";
  const String sep = w.Pick(2) == 0 ? " " : "-";
  Name << "merge column " << c2 << " into " << c1 << " with '" << sep << "'";
  g.MergeCols(c1, c2, sep);
  const int fixed = g.FixedRows();
  auto merge = [&](Row& x) { x.Cells[static_cast<size_t>(c1)] = Trim(x.Cells[static_cast<size_t>(c1)] + sep + x.Cells[static_cast<size_t>(c2)]); };
  // The block is one cell: the rows join what each cell shows, a write into the block going to
  // its base; it takes each value of the other column once, none from itself when it spans
  // both columns. The rows go in real order, hidden ones among them: a hidden row's cell of the
  // block is the block's too.
  const auto storedInBlock = [&](const Stored& s, int c) {
    if (m.Bc < 0 || c < m.Bc || c >= m.Bc + m.Bx) return false;
    return !m.BIds.empty() ? std::find(m.BIds.begin(), m.BIds.end(), s.R.Id) != m.BIds.end()
                           : m.By > 1 && s.Idx > m.RealRow(m.Br) && s.Idx < m.RealRow(m.Br + m.By - 1);
  };
  const int all = static_cast<int>(m.Shown.size() + m.Store.size());
  for (int real = 0; real < all; ++real) {
    Stored* s = nullptr;
    for (Stored& x : m.Store)
      if (x.Idx == real) s = &x;
    if (s == nullptr) {
      const int d = real - m.Below(real);
      if (d < fixed || d >= static_cast<int>(m.Shown.size())) continue;
      const bool in1 = m.InBlock(c1, d);
      if (in1 && m.InBlock(c2, d)) continue;
      String& to = in1 ? m.BaseRow().Cells[static_cast<size_t>(m.Bc)] : m.Shown[static_cast<size_t>(d)].Cells[static_cast<size_t>(c1)];
      to = Trim(m.Shows(c1, d) + sep + m.Shows(c2, d));
      continue;
    }
    if (real < fixed) continue;
    const bool in1 = storedInBlock(*s, c1), in2 = storedInBlock(*s, c2);
    if (!in1 && !in2) {
      merge(s->R);
      continue;
    }
    if (in1 && in2) continue;
    String& to = in1 ? m.BaseRow().Cells[static_cast<size_t>(m.Bc)] : s->R.Cells[static_cast<size_t>(c1)];
    to = Trim(m.AllCell(c1, real) + sep + m.AllCell(c2, real));
  }
  RemoveModelColumn(w, c2);
  return Name.str();
}

// A shown column merged by content: runs of equal texts become blocks. One block lives on in
// the walk; more are split again. Or the standing block split by its column.
template <class W>
std::string ColumnCellsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (!m.Store.empty()) return "";
  if (m.Bc >= 0 && w.Pick(2) == 0) {
    // Any column of the block splits it; a block one row high is no column's block.
    const int c = m.Bc + w.Pick(m.Bx);
    Name << "split the cells of column " << c;
    g.SplitColumnCells(c);
    if (m.By > 1) m.Bc = -1;
    return Name.str();
  }
  const int c = m.RealCol(w.Pick(g.ColCount()));
  const int first = g.FixedRows(), last = g.RowCount() - g.FixedFooters() - 1;
  if (c < 1 || last - first < 1) return "";
  for (int d = first; d <= last; ++d) {
    const String kind = KindOf(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)]);
    if (!kind.empty() && kind[0] == '#') return "";  // a control's cell is its own
  }
  const bool main = w.Pick(2) == 0;
  Name << "merge the cells of column " << c << (main ? " (main)" : "");
  g.MergeColumnCells(c, main);
  ColumnMerged(w, Name, c, main);
  return Name.str();
}

// The model after real column c was merged by content (as MergeColumnCells does): the runs
// are checked in the grid, one block lives on in the walk, the grid's others are split again.
template <class W>
void ColumnMerged(W& w, std::ostringstream& Name, int c, bool main) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int first = g.FixedRows(), last = g.RowCount() - g.FixedFooters() - 1;
  // Each cell is read as it shows (a covered one as its block). Without the main merge a run
  // also needs its rows merged alike in another column: rows of the standing block, in
  // whichever stored columns it lies (hidden ones too).
  const bool tall = m.Bc >= 0 && m.By > 1;
  const auto alike = [&](int a, int b) { return tall && a >= m.Br && b >= m.Br && a < m.Br + m.By && b < m.Br + m.By; };
  std::vector<std::pair<int, int>> runs;  // first row, length
  for (int d = first; d <= last;) {
    int e = d + 1;
    while (e <= last && m.Shows(c, e) == m.Shows(c, e - 1) && (main || alike(e - 1, e))) ++e;
    if (e - d > 1) runs.emplace_back(d, e - d);
    d = e;
  }
  for (const auto& [top, n] : runs)
    for (int d = top; d < top + n; ++d)
      if (!(g.BaseCell(c, d) == Point(c, top))) ADD_FAILURE() << Name.str() << ": (" << c << "," << d << ") not in the block from row " << top;
  // A run over part of the standing block splits it first (its covered cells' own texts are
  // theirs again); one block lives on in the walk: the standing one when it is left, else a
  // single run. The other runs are split again.
  for (const auto& [top, n] : runs)
    if (m.Bc >= 0 && c >= m.Bc && c < m.Bc + m.Bx && top < m.Br + m.By && top + n > m.Br) m.Bc = -1;
  if (m.Bc < 0 && runs.size() == 1) {
    m.Bc = c;
    m.Br = runs[0].first;
    m.Bx = 1;
    m.By = runs[0].second;
    m.BIds.clear();
  } else if (!runs.empty()) {
    Name << ", split again";
    for (const auto& [top, n] : runs) g.SplitCells(c, top);
  }
}

// A node's mark with its sub-node count (kept where a marker's start is) moved by Delta.
inline String WithSubNodes(const String& Kind, const String& Mark, int Delta) {
  int from = 0, len = 0;
  if (!Mark.empty()) std::sscanf(Mark.c_str(), "|m%d,%d", &from, &len);
  from += Delta;
  return Kind + (from != 0 || len != 0 ? "|m" + std::to_string(from) + "," + std::to_string(len) : String());
}

// Child rows inserted and removed under the one node of the grid, or every node contracted;
// under filter levels too (the node row among the rows a level hid as well), but with no row
// hidden by hand or by a node.
template <class W>
std::string ChildRowsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.NumNodes != 1) return "";
  if (std::any_of(m.Store.begin(), m.Store.end(), [](const Stored& s) { return s.Level < 0; })) return "";
  // The node by its real row, shown (n its display row) or hidden by a filter level (n -1).
  int n = -1, real = -1, nodeId = 0;
  String* markAt = nullptr;
  for (int d = 0; d < static_cast<int>(m.Shown.size()); ++d)
    if (IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[0])) {
      n = d;
      real = m.RealRow(d);
      nodeId = m.Shown[static_cast<size_t>(d)].Id;
      markAt = &m.Shown[static_cast<size_t>(d)].Carried[0];
    }
  for (Stored& s : m.Store)
    if (IsNodeMark(s.R.Carried[0])) {
      real = s.Idx;
      nodeId = s.R.Id;
      markAt = &s.R.Carried[0];
    }
  if (markAt == nullptr || (n >= 0 && n < g.FixedRows())) return "";
  String& mark = *markAt;
  const int span = NodeSpan(mark);
  if (span < 1) return "";
  const bool hidden = n < 0;
  // The rows on screen the node holds, its own row first when shown.
  std::vector<int> rows;
  for (int d = 0; d < static_cast<int>(m.Shown.size()); ++d)
    if (m.RealRow(d) >= real && m.RealRow(d) < real + span) rows.push_back(d);
  if (rows.empty()) return "";
  // While rows are hidden the block is kept by its rows' ids.
  const bool byIds = !m.Store.empty();
  if (byIds) w.KeepBlockIds();
  const auto done = [&] {
    if (byIds) w.FollowBlockIds();
    return Name.str();
  };
  const int what = w.Pick(3);
  if (what == 2) {
    if (hidden) return "";  // ContractAll contracts the nodes on screen
    // The footer rows stay shown, also under a node that reaches them (one a sort's swap moved
    // down).
    std::vector<int> gone;
    for (auto d = rows.rbegin(); d != rows.rend() - 1; ++d)
      if (*d < g.RowCount() - g.FixedFooters()) gone.push_back(*d);
    // The block stands over the rows the node hides, kept by its rows' ids; one that would
    // lose every shown row is split first (the walk splits through a shown cell).
    w.SplitIfHidesBlock([&gone](int d) { return std::find(gone.begin(), gone.end(), d) != gone.end(); }, Name);
    w.KeepBlockIds();
    Name << "contract all";
    g.ContractAll();
    mark = "#N" + std::to_string(span) + "+" + MarkOf(mark);
    HideModelRows(w, gone, -2);
    w.FollowBlockIds();
    return Name.str();
  }
  // The node opens, but for one whose row a filter hid: that one keeps its state.
  const String state = hidden && IsContracted(mark) ? "+" : "-";
  const auto expanded = [&](int Span, int Delta) { return WithSubNodes("#N" + std::to_string(Span) + state, MarkOf(mark), Delta); };
  const int k = rows[static_cast<size_t>(w.Pick(static_cast<int>(rows.size())))];
  const bool nodeRow = k == n;
  if (what == 1) {
    if (nodeRow || w.DataRows() < 3) return "";
    Name << "remove child row " << k << " (real " << m.RealRow(k) << ") of the node at real " << real << (hidden ? ", hidden" : "");
    g.RemoveChildRow(m.RealRow(k));
    // The sub-node count counts the rows put in under the node: it never drops below none.
    int subNodes = 0, len = 0;
    if (!MarkOf(mark).empty()) std::sscanf(MarkOf(mark).c_str(), "|m%d,%d", &subNodes, &len);
    mark = expanded(span, span > 1 && subNodes > 0 ? -1 : 0);
    w.RemoveModelRows(k, 1);
    return done();
  }
  const int at = w.Pick(2);
  Name << "insert a child row at " << k << " (real " << m.RealRow(k) << ")" << (at == 0 ? " before it" : " after it") << ", node at real " << real
       << (hidden ? ", hidden" : "");
  // The floating footer's row stays the last row: a node standing in it takes no child row
  // (nothing changes), and a row put in after it goes above it.
  const bool footerRow = w.FooterIn == 1 && k == static_cast<int>(m.Shown.size()) - 1;
  // The block's columns on the node row, before the row goes in.
  std::vector<bool> blockCells(static_cast<size_t>(m.Cols()));
  for (int c = 0; nodeRow && c < m.Cols(); ++c) blockCells[static_cast<size_t>(c)] = m.InBlock(c, n);
  g.InsertChildRow(m.RealRow(k), at);
  if (footerRow && nodeRow) {
    Name << " (refused: the node stands in the footer row)";
    return done();
  }
  // One row longer, once: a node left contracted does not grow again over the row put in, as
  // a contracted node does over rows inserted among its own. Set after the rows move.
  const String grown = expanded(span + 1, 1);
  if (nodeRow && at == 0) {
    // Under the node row, which hands its texts and cells (but the node's) to the new row;
    // the cells of a block stay, the block keeping its value (a new row inside it is its).
    // A block of one cell (one shrunk by removals) is a plain cell here: it goes down too; one
    // shown cell over hidden rows as well is a block still, and stays.
    const bool single = m.Bc >= 0 && m.Bx == 1 && m.By == 1 && m.Br == n && !m.BaseHidden() && w.BlockReals().size() == 1;
    // A child row goes right under the row above it, before the rows a filter hid there.
    w.InsertModelRows(n + 1, 1, m.RealRow(n) + 1);
    Row& node = m.Shown[static_cast<size_t>(n)];
    Row& moved = m.Shown[static_cast<size_t>(n + 1)];
    for (int c = 0; c < m.Cols(); ++c) {
      if (blockCells[static_cast<size_t>(c)] && !single) continue;
      moved.Cells[static_cast<size_t>(c)] = node.Cells[static_cast<size_t>(c)];
      node.Cells[static_cast<size_t>(c)].clear();
      if (c == 0) continue;
      moved.Carried[static_cast<size_t>(c)] = node.Carried[static_cast<size_t>(c)];
      node.Carried[static_cast<size_t>(c)].clear();
    }
    // The row's modified and disabled marks go with its texts.
    std::swap(moved.Modified, node.Modified);
    std::swap(moved.Disabled, node.Disabled);
    // The grid's undo steps of the texts that moved go with them to the new row.
    for (Step& s : m.Steps)
      for (Change& ch : s) {
        const auto c = std::find(m.ColIds.begin(), m.ColIds.end(), ch.ColId);
        if (ch.RowId == node.Id && c != m.ColIds.end() && (single || !blockCells[static_cast<size_t>(c - m.ColIds.begin())]))
          ch.RowId = moved.Id;
      }
    if (single) {
      m.Br = n + 1;
      m.BIds.clear();
    }
    if (w.Pick(2) == 0) {
      // and the undo that follows takes back the last edit where its text went
      m.FindRow(nodeId)->Carried[0] = grown;
      done();
      w.ForcedKind = 14;
      Name << ", then " << w.Step();
      w.ForcedKind = -1;
      return Name.str();
    }
  } else if (footerRow) {
    w.InsertModelRows(k, 1);
  } else {
    w.InsertModelRows(k + at, 1, at > 0 ? m.RealRow(k) + 1 : -1);
  }
  m.FindRow(nodeId)->Carried[0] = grown;
  return done();
}

template <class W>
std::string RoutinesStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0: return SelectionStep(w, Name);
    case 1: return CheckedRowsStep(w, Name);
    case 2: return WholeColumnsStep(w, Name);
    case 3: return ColumnCellsStep(w, Name);
    default: return ChildRowsStep(w, Name);
  }
}

}  // namespace modelwalk
