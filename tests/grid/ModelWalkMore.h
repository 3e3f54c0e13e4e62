// The model walk's steps for the grid's further routines over rows, columns, cells and their
// looks, each under the walk's states (the merged block standing, its base row hidden too, rows
// hidden by hand, by filter levels and by contracted nodes, hidden columns). Routines driven:
//   rows: AddRow, AutoAppendRow, InsertNormalRow (real row, a hidden one too), RemoveNormalRow,
//     InsertOneRow and RemoveOneRow (without nodes, or on a row no shown node holds: a node row
//     hidden by hand or by a filter may hold it), HideRows over a
//     run of real rows (rows of it hidden already too), UnHideRows over a run of rows hidden by
//     hand
//   columns: AddColumn (at the shown column count, hidden columns counted in the real ones),
//     HideColumns, UnHideColumns over a run of real columns, UnHideColumnsAll
//   typed writers: SetCellInteger, SetCellFloat, SetWideCell (a covered cell writes its block),
//     AutoNumberCol, AutoNumberRow
//   looks and graphics: SetRowBackColor, SetRowBackColorTo, SetRowFontColor (the block's base
//     takes them, covered cells keep none), RemoveCheckBox, SetNodeState, RemoveAllNodes
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// The model's cell at real column c, display row d as a write through the grid's cells finds
// it: a covered cell is its block's base.
inline String& WrittenCell(Model& m, int c, int d) {
  return m.Covered(c, d) ? m.BaseRow().Cells[static_cast<size_t>(m.Bc)] : m.Shown[static_cast<size_t>(d)].Cells[static_cast<size_t>(c)];
}

// Rows put in, taken out, hidden and shown again by the routines the other steps leave out.
template <class W>
std::string MoreRowsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int rows = g.RowCount();
  // The block is kept by its rows' ids through a step that hides or shows rows, and through
  // one that puts rows in or takes them out while rows are hidden.
  struct Follow {
    W& w;
    bool On;
    Follow(W& x, bool Hides) : w(x), On(Hides || !x.M.Store.empty()) {
      if (On) w.KeepBlockIds();
    }
    ~Follow() {
      if (On) w.FollowBlockIds();
    }
  };
  const int what = w.Pick(7);
  switch (what) {
    case 0: {  // a row added after the last one, empty: by AddRow or AutoAppendRow
      const bool automatic = w.Pick(2) == 0;
      Name << (automatic ? "auto append row" : "add row");
      Follow f(w, false);
      if (automatic) g.AutoAppendRow();
      else g.AddRow();
      // the footer rows stay last: the new row comes above them
      w.InsertModelRows(rows - g.FixedFooters(), 1);
      return Name.str();
    }
    case 1: {  // a row put in at a real row (hidden or not): at the display row standing for it
      const int all = g.AllRowCount();
      const int r = 1 + w.Pick(all - 1);
      const int d = r - m.Below(r);
      Name << "insert normal row at real " << r << (m.IsHidden(r) ? " (hidden)" : "");
      w.LevelsLeft();  // a new row has no level, the spans stay
      Follow f(w, false);
      g.InsertNormalRow(r);
      w.InsertModelRows(d, 1);
      return Name.str();
    }
    case 2:
    case 4: {  // one data row taken out (RemoveOneRow on a row no node holds)
      if (w.DataRows() < 3) return "";
      const int d = g.FixedRows() + w.Pick(w.DataRows());
      if (what == 4 && g.GetParentRow(d) >= 0) return "";
      Name << (what == 2 ? "remove normal row " : "remove one row ") << d;
      // a node row hidden by hand or by a filter still holds it: it goes as that node's child
      for (int r = g.FixedRows(), real = m.RealRow(d); what == 4 && r < real; ++r) {
        const String& mark = w.RealRowOf(r)->Carried[0];
        if (m.IsHidden(r) && IsNodeMark(mark) && real < r + NodeSpan(mark)) {
          Name << " (its node row " << r << " hidden)";
          break;
        }
      }
      Follow f(w, false);
      if (what == 2)
        g.RemoveNormalRow(d);
      else
        g.RemoveOneRow(d);
      w.RemoveModelRows(d, 1);
      return Name.str();
    }
    case 3: {  // one row put in at a display row no node holds
      const int d = g.FixedRows() + w.Pick(std::max(1, rows - g.FixedRows()));
      if (d >= rows || g.GetParentRow(d) >= 0) return "";
      // nor a node row hidden by hand or by a filter, which still owns its span
      for (int r = g.FixedRows(), real = m.RealRow(d); r < real; ++r) {
        const String& mark = w.RealRowOf(r)->Carried[0];
        if (IsNodeMark(mark) && real < r + std::atoi(mark.c_str() + 2)) return "";
      }
      Name << "insert one row at " << d;
      Follow f(w, false);
      g.InsertOneRow(d);
      w.InsertModelRows(d, 1);
      return Name.str();
    }
    case 5: {  // a run of real rows hidden by hand, some of them hidden already
      if (w.DataRows() < 2) return "";
      const int from = m.RealRow(g.FixedRows() + w.Pick(w.DataRows()));
      const int to = std::min(g.AllRowCount() - 1, from + 1 + w.Pick(2));
      std::vector<int> goes;  // the display rows that go, in order
      for (int r = from; r <= to; ++r)
        if (!m.IsHidden(r)) goes.push_back(r - m.Below(r));
      const bool footer = !goes.empty() && goes.back() >= rows - g.FixedFooters();
      // one row always stays on screen
      const int keep = std::min(static_cast<int>(goes.size()), rows - 1);
      goes.resize(static_cast<size_t>(std::max(0, keep)));
      Name << "hide rows " << from << ".." << to;
      // a run that holds a footer row is refused whole: the footer rows stay shown
      if (footer) {
        g.HideRows(from, to);
        return Name.str() + ", refused (a footer row)";
      }
      w.SplitIfHidesBlock([&](int d) { return std::find(goes.begin(), goes.end(), d) != goes.end(); }, Name);
      Follow f(w, true);
      g.HideRows(from, to);
      for (auto it = goes.rbegin(); it != goes.rend(); ++it) {
        const int d = *it, r = m.RealRow(d);
        m.Store.insert(m.Store.begin() + m.Below(r), Stored{r, m.Shown[static_cast<size_t>(d)], -1});
        m.Shown.erase(m.Shown.begin() + d);
      }
      return Name.str();
    }
    default: {  // a run of real rows shown again, every hidden row in it hidden by hand
      std::vector<int> byHand;
      for (const Stored& s : m.Store)
        if (s.Level == -1) byHand.push_back(s.Idx);
      if (byHand.empty()) return "";
      const int from = byHand[static_cast<size_t>(w.Pick(static_cast<int>(byHand.size())))];
      const int to = from + w.Pick(3);
      std::vector<int> back;
      for (const Stored& s : m.Store)
        if (s.Idx >= from && s.Idx <= to) {
          if (s.Level != -1) return "";
          back.push_back(s.Idx);
        }
      std::sort(back.begin(), back.end());
      Name << "show rows " << from << ".." << to;
      Follow f(w, true);
      g.UnHideRows(from, to);
      for (int r : back) w.UnHide(r);
      w.OpenModelNodesHidingNone();  // a contracted node left hiding none of its rows is open
      return Name.str();
    }
  }
}

// A column added at the end of the shown ones, or a run of columns hidden or shown.
template <class W>
std::string MoreColumnsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int what = w.Pick(4);
  if (what == 0) {
    // The shown column count as a real column: hidden columns before it put it among them.
    if (m.Cols() >= 9) return "";
    const int c = g.ColCount();
    Name << "add column (real " << c << ")";
    g.AddColumn();
    m.ColInserted(c);
    m.ColIds.insert(m.ColIds.begin() + c, m.NextColId++);
    m.ColShown.insert(m.ColShown.begin() + c, true);
    for (Row* r : m.AllRows()) {
      r->Cells.insert(r->Cells.begin() + c, String());
      r->Carried.insert(r->Carried.begin() + c, String());
    }
    return Name.str();
  }
  if (what == 3) {
    Name << "show all columns";
    g.UnHideColumnsAll();
    std::fill(m.ColShown.begin(), m.ColShown.end(), true);
    return Name.str();
  }
  const int from = w.Pick(m.Cols()), to = std::min(m.Cols() - 1, from + 1 + w.Pick(2));
  Name << (what == 1 ? "hide columns " : "show columns ") << from << ".." << to;
  if (what == 1) {
    g.HideColumns(from, to);
    // one column always stays
    for (int c = from; c <= to; ++c)
      if (m.ShownCols() > 1) m.ColShown[static_cast<size_t>(c)] = false;
  } else {
    g.UnHideColumns(from, to);
    for (int c = from; c <= to; ++c) m.ColShown[static_cast<size_t>(c)] = true;
  }
  return Name.str();
}

// Cells written through the typed writers and the numbering of a column or a row.
template <class W>
std::string TypedWriteStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int what = w.Pick(5);
  if (what == 3) {
    const int c = w.Pick(m.Cols());
    Name << "number column " << c;
    g.AutoNumberCol(c);
    const int first = g.FixedRows() + g.AutoNumberStart, last = g.RowCount() - g.FixedFooters() - 1;
    for (int d = first; d <= last; ++d) WrittenCell(m, c, d) = IntToStr(d - g.FixedRows() + 1 + g.AutoNumberOffset);
    return Name.str();
  }
  if (what == 4) {
    const int d = w.Pick(g.RowCount());
    Name << "number row " << d;
    g.AutoNumberRow(d);
    const int first = g.FixedCols() + g.AutoNumberStart, last = g.ColCount() - g.VisibleFixedRightCols() - 1;
    for (int dc = first; dc <= last; ++dc) WrittenCell(m, m.RealCol(dc), d) = IntToStr(dc - g.FixedCols() + 1 + g.AutoNumberOffset);
    return Name.str();
  }
  // any cell, a hidden column's too
  const int c = w.Pick(m.Cols()), d = w.Pick(g.RowCount());
  String text;
  if (what == 0) {
    const int value = w.Pick(200) - 100;
    Name << "integer " << value << " at (" << c << "," << d << ")";
    g.SetCellInteger(c, d, value);
    text = IntToStr(value);
  } else if (what == 1) {
    const double value = (w.Pick(2000) - 1000) / 8.0;
    Name << "float " << value << " at (" << c << "," << d << ")";
    g.SetCellFloat(c, d, value);
    text = Format(g.FloatFormat, {value});
  } else {
    text = w.Text();
    Name << "wide text " << text << " at (" << c << "," << d << ")";
    g.SetWideCell(c, d, Utf8ToWide(text));
  }
  WrittenCell(m, c, d) = text;
  return Name.str();
}

// A row's looks, a check box taken off, a node set open or closed, every node taken away.
template <class W>
std::string MoreLooksStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int what = w.Pick(4);
  if (what == 0) {
    const int d = w.Pick(g.RowCount());
    const TColor colour = static_cast<TColor>(0x20000 + ++w.LookCount);
    const int which = w.Pick(3);
    static const char* const names[] = {"back colour", "back colour to", "font colour"};
    Name << "row " << d << " " << names[which];
    switch (which) {
      case 0: g.SetRowBackColor(d, colour); break;
      case 1: g.SetRowBackColorTo(d, colour); break;
      default: g.SetRowFontColor(d, colour); break;
    }
    // every normal cell of the row no block holds reads it; a block takes it at its base
    for (int c = g.FixedCols(); c < m.Cols(); ++c) {
      if (m.InBlock(c, d) && !(c == m.Bc && d == m.Br && !m.BaseHidden())) continue;
      const TCellProperties* p = g.HasCellProperties(c, d) ? g.GetCellProperties(c, d) : nullptr;
      const bool holds = which == 0 ? g.GetCellBackColor(c, d) == colour
                         : which == 1 ? p != nullptr && p->BrushColorTo() == colour
                                      : g.GetCellFontColor(c, d) == colour;
      if (!holds) ADD_FAILURE() << Name.str() << ": cell (" << c << "," << d << ") does not read it";
    }
    // the looks go again: a cell with looks is one of its own to the writers of blocks
    switch (which) {
      case 0: g.SetRowBackColor(d, clNone); break;
      case 1: g.SetRowBackColorTo(d, clNone); break;
      default: g.SetRowFontColor(d, clNone); break;
    }
    return Name.str();
  }
  if (what == 1) {
    // a check box of a cell no block covers
    std::vector<std::pair<int, int>> boxes;
    for (int d = 0; d < g.RowCount(); ++d)
      for (int c = 0; c < m.Cols(); ++c) {
        const String& x = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
        if ((IsPlainCheck(x) || IsDataCheck(x)) && !m.InBlock(c, d)) boxes.emplace_back(c, d);
      }
    if (boxes.empty()) return "";
    const auto [c, d] = boxes[static_cast<size_t>(w.Pick(static_cast<int>(boxes.size())))];
    Name << "remove check box (" << c << "," << d << ")";
    g.RemoveCheckBox(c, d);
    m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)].clear();
    return Name.str();
  }
  if (m.NumNodes == 0) return "";
  if (what == 2) {
    // SetNodeState: a shown node closed or opened, as ContractNode and ExpandNode do
    std::vector<int> nodes;
    for (int d = 0; d < g.RowCount(); ++d)
      if (IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[0])) nodes.push_back(d);
    if (nodes.empty()) return "";
    const int d = nodes[static_cast<size_t>(w.Pick(static_cast<int>(nodes.size())))];
    const int real = m.RealRow(d);
    String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    if (IsContracted(mark)) {
      Name << "node state " << d << " (real " << real << ") open";
      w.KeepBlockIds();
      g.SetNodeState(d, false);
      w.ExpandNodes({d});
      w.FollowBlockIds();
      return Name.str();
    }
    // a span of 0 reaches to the next node row shown
    const int span = m.NodeEnd(real, mark) - real;
    const int all = static_cast<int>(m.Shown.size() + m.Store.size());
    if (real + span > all) return "";
    for (int k = 1; k < span; ++k)
      if (w.RealRowOf(real + k) == nullptr || (!m.IsHidden(real + k) && IsContracted(w.RealRowOf(real + k)->Carried[0]))) return "";
    Name << "node state " << d << " (real " << real << ") closed";
    // the footer rows stay shown, a node's span over them too
    const int footer = g.FixedFooters() > 0 ? m.RealRow(g.RowCount() - g.FixedFooters()) : all;
    int goes = 0;
    for (int k = 1; k < span; ++k) goes += m.IsHidden(real + k) || real + k >= footer ? 0 : 1;
    w.SplitIfHidesBlock([=](int r) { return r > d && r <= d + goes; }, Name);
    w.KeepBlockIds();
    g.SetNodeState(d, true);
    mark = NodeMark(mark, true);
    for (int k = 1; k < span; ++k) {
      if (m.IsHidden(real + k) || real + k >= footer) continue;
      m.Store.insert(m.Store.begin() + m.Below(real + k), Stored{real + k, m.Shown[static_cast<size_t>(d + 1)], -2});
      m.Shown.erase(m.Shown.begin() + d + 1);
    }
    w.FollowBlockIds();
    return Name.str();
  }
  // every node goes: all of them expanded first, then the graphics taken off, those of node
  // rows hidden by hand or by a filter too; the rows a hidden node's contraction hid come back
  Name << "remove all nodes";
  w.KeepBlockIds();
  g.RemoveAllNodes();
  for (bool more = true; more;) {
    std::vector<int> nodes;
    for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d)
      if (IsContracted(m.Shown[static_cast<size_t>(d)].Carried[0])) nodes.push_back(d);
    more = !nodes.empty() && w.ExpandNodes(nodes);
  }
  for (int d = 0; d < static_cast<int>(m.Shown.size()); ++d) {
    String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    if (!IsNodeMark(mark)) continue;
    w.ExpandNodes({d});
    mark.clear();
    m.NumNodes = std::max(0, m.NumNodes - 1);
  }
  int hidden = 0;
  for (Stored& s : m.Store)
    if (IsNodeMark(s.R.Carried[0])) {
      s.R.Carried[0].clear();
      m.NumNodes = std::max(0, m.NumNodes - 1);
      ++hidden;
    }
  w.KeepModelNodes();
  w.FollowBlockIds();
  if (hidden > 0) Name << " (" << hidden << " of them on hidden rows)";
  return Name.str();
}

template <class W>
std::string MoreStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0: return MoreRowsStep(w, Name);
    case 1: return MoreColumnsStep(w, Name);
    case 2: return TypedWriteStep(w, Name);
    default: return MoreLooksStep(w, Name);
  }
}

}  // namespace modelwalk
