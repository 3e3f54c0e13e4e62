// The model walk's steps for states a step leaves standing while others meet them, and for the
// routines that reach past the cells a person sees. Routines driven:
//   Ctrl+A (the grid's key handling, with row selection on): every data row selected, over
//     hidden columns and rows and over a block that covers the last data cell, its base row
//     hidden too; then ClearSelection or CutSelectionToClipboard over what it selected
//   FixedColAlways with SetFixedCols: HideColumns down to one shown column, then UnHideColumns
//     in one run or two (the fixed columns set come back once there are columns enough)
//   SetCellProperties given to a cell that holds a graphic or a node: the old object goes with
//     what it carried (a node as RemoveNode takes it, the rows it hid coming back)
//   RemoveRows while rows cut off by SetRowCount wait past the count: they come back with their
//     texts when the count grows again, after the rows that stayed (their undo steps gone)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/CellProperties.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// A block over the last rows and the last real columns, its base row hidden now and then: the
// last data cell is a covered one.
template <class W>
void BlockOverLastCell(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Bc >= 0 || !m.Store.empty() || m.Levels > 0 || m.NumNodes > 0 || w.DataRows() < 3 || m.Cols() < 3) return;
  const int sy = 2 + w.Pick(2), r = g.RowCount() - g.FixedFooters() - sy, c = 1 + w.Pick(m.Cols() - 2);
  if (r < g.FixedRows()) return;
  Name << "merge (" << c << "," << r << ") " << m.Cols() - c << "x" << sy << "; ";
  g.MergeCells(c, r, m.Cols() - c, sy);
  m.BIds.clear();
  m.Bc = c;
  m.Br = r;
  m.Bx = m.Cols() - c;
  m.By = sy;
  if (w.Pick(2) == 0) {
    w.KeepBlockIds();
    w.HideByHand(r, Name);
    w.FollowBlockIds();
    Name << "; ";
  }
}

// Ctrl+A selects every data row; ClearSelection or a cut as text then reaches all of them.
template <class W>
std::string SelectAllKeyStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  // A node column left of the fixed ones is no data column: the key selects from the next one.
  const int firstData = g.FixedCols() == 0 && g.HasNodes() && m.ColShown[0] ? 1 : g.FixedCols();
  if (w.DataRows() < 1 || firstData >= g.ColCount()) return "";
  if (w.Pick(2) == 0) BlockOverLastCell(w, Name);
  // A block over hidden rows is kept by its rows' ids: the clear meets it whole or in part.
  // With no row hidden the ids an earlier step kept are stale (rows put into the block since
  // are not among them): the block is left as it stands.
  struct Follow {
    W& X;
    bool On;
    ~Follow() {
      if (On) X.FollowBlockIds();
    }
  } follow{w, !m.Store.empty()};
  if (follow.On) w.KeepBlockIds();
  const bool cut = m.Bc < 0 && w.Pick(2) == 0;
  Name << "Ctrl+A, then " << (cut ? "cut as text" : "clear selection");
  struct RowSelect {
    TRivErodovOzar& G;
    ~RowSelect() { G.SetOptions(G.Options() - goRowSelect); }
  } rowSelect{g};
  g.SetOptions(g.Options() + goRowSelect);
  g.FocusCell(g.FixedCols(), g.FixedRows());
  SetKeyDown(VK_CONTROL, true);
  g.Perform(WM_KEYDOWN, 'A', 0);
  g.Perform(WM_KEYUP, 'A', 0);
  SetKeyDown(VK_CONTROL, false);
  const TGridRect s = g.Selection();
  const int top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
  const int left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
  // Row selection takes whole rows: from the platform's fixed columns on, down to the last data
  // row (the footer rows are no data rows).
  if (top != g.FixedRows() || bottom != g.RowCount() - g.FixedFooters() - 1 || left != g.TCustomGrid::FixedCols() || right != g.ColCount() - 1) {
    ADD_FAILURE() << Name.str() << ": selected (" << left << "," << top << ")-(" << right << "," << bottom << "), not every data row of " << g.FixedCols() << "," << g.FixedRows() << " " << g.ColCount() << "x" << g.RowCount();
    return Name.str();
  }
  std::vector<int> cols;
  for (int dc = left; dc <= right; ++dc) cols.push_back(m.RealCol(dc));
  if (!cut) {
    g.ClearSelection();
    ClearModelCells(w, cols, top, bottom);
    return Name.str();
  }
  g.Navigation()->AllowFmtClipboard = false;
  g.CutSelectionToClipboard();
  modelwalk::Step step;
  for (int r = top; r <= bottom; ++r)
    for (int dc = left; dc <= right; ++dc) step.push_back(w.Write(false, dc, r, String()));
  m.Register(step);
  return Name.str();
}

// FixedColAlways keeps the fixed columns through a grid shown down to one column: they come
// back with the columns.
template <class W>
std::string FixedColAlwaysStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  if (g.ColCount() < 3 || g.FixedRightCols() != 0) return "";
  const int fixed = g.TCustomGrid::FixedCols();
  const bool always = g.FixedColAlways();
  const int n = 1 + w.Pick(std::min(2, g.ColCount() - 2));
  Name << n << " fixed columns kept always, every column but one hidden";
  g.SetFixedColAlways(true);
  g.SetFixedCols(n);
  std::vector<int> hid;
  g.HideColumns(0, m.Cols() - 1);
  for (int c = 0; c < m.Cols(); ++c)
    if (m.ColShown[static_cast<size_t>(c)] && m.ShownCols() > 1) {
      m.ColShown[static_cast<size_t>(c)] = false;
      hid.push_back(c);
    }
  if (g.ColCount() != 1) ADD_FAILURE() << Name.str() << ": " << g.ColCount() << " columns shown, not one";
  // shown again in one run, or the first part first
  const size_t part = hid.size() > 1 && w.Pick(2) == 0 ? 1 + static_cast<size_t>(w.Pick(static_cast<int>(hid.size()) - 1)) : hid.size();
  for (size_t from = 0; from < hid.size();) {
    const size_t to = from == 0 ? part : hid.size();
    Name << ", show columns " << hid[from] << ".." << hid[to - 1];
    g.UnHideColumns(hid[from], hid[to - 1]);
    for (int c = hid[from]; c <= hid[to - 1]; ++c) m.ColShown[static_cast<size_t>(c)] = true;
    if (g.ColCount() > n && g.FixedCols() != n)
      ADD_FAILURE() << Name.str() << ": FixedCols " << g.FixedCols() << " with " << g.ColCount() << " columns, not " << n;
    from = to;
  }
  g.SetFixedCols(fixed);
  g.SetFixedColAlways(always);
  return Name.str();
}

// A caller's properties object given to a cell that carries a graphic or a node.
template <class W>
std::string PropertiesOverGraphicStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  std::vector<std::pair<int, int>> held;
  for (int d = 0; d < g.RowCount(); ++d)
    for (int c = 0; c < m.Cols(); ++c)
      if (!KindOf(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)]).empty() && !m.InBlock(c, d)) held.push_back({c, d});
  if (held.empty()) return "";
  const auto [c, d] = held[static_cast<size_t>(w.Pick(static_cast<int>(held.size())))];
  Name << "own properties given to real column " << c << ", row " << d << " holding '" << m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)] << "'";
  g.SetCellProperties(c, d, new TCellProperties(&g, c, d));
  w.GraphicReplaces(c, d);
  m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)].clear();
  return Name.str();
}

// Rows cut off by SetRowCount, rows removed above them, the count grown again: the cut rows
// come back after the rows that stayed, with their texts.
template <class W>
std::string RemoveUnderCutStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  if (!m.Store.empty() || m.Levels > 0 || m.NumNodes > 0 || w.DataRows() < 4) return "";
  const int rows = g.RowCount(), k = 1 + w.Pick(2);
  // The floating footer's row moves up to the new last row first: the rows cut are the data
  // rows above it, and it moves down past them again when they come back.
  const int cutFrom = rows - k - (w.FooterIn == 1 ? 1 : 0);
  if (cutFrom - g.FixedRows() < 2) return "";
  for (int d = cutFrom; d < cutFrom + k; ++d) {
    const Row& x = m.Shown[static_cast<size_t>(d)];
    if (x.Modified || x.Disabled || m.InBlock(m.Bc, d) ||
        std::any_of(x.Carried.begin(), x.Carried.end(), [](const String& s) { return !s.empty(); }))
      return "";
  }
  const int first = g.FixedRows(), d = first + w.Pick(cutFrom - first - 1), n = 1 + w.Pick(std::min(2, cutFrom - d - 1));
  Name << "row count " << rows - k << ", remove " << n << " rows at " << d << ", row count " << rows - n;
  g.SetRowCount(rows - k);
  // The cut rows' undo steps go with them (the rows come back later, their steps do not): an
  // undo would otherwise write into whatever row stood there.
  for (modelwalk::Step& s : m.Steps)
    s.erase(std::remove_if(s.begin(), s.end(),
                           [&](const Change& x) {
                             for (int c = cutFrom; c < cutFrom + k; ++c)
                               if (m.Shown[static_cast<size_t>(c)].Id == x.RowId) return true;
                             return false;
                           }),
            s.end());
  g.RemoveRows(d, n);
  g.SetRowCount(rows - n);
  w.RemoveModelRows(d, n);
  return Name.str();
}

template <class W>
std::string StandingStep(W& w, std::ostringstream& Name, int Which) {
  switch (Which) {
    case 0: return SelectAllKeyStep(w, Name);
    case 1: return FixedColAlwaysStep(w, Name);
    case 2: return w.Pick(2) == 0 ? PropertiesOverGraphicStep(w, Name) : RemoveUnderCutStep(w, Name);
    default: return "";
  }
}

}  // namespace modelwalk
