// The model walk's steps for the routines over a column's check boxes and radio buttons and
// for the sort's own row swap, the merged block standing (its base row hidden too) and rows
// hidden around it. Routines driven:
//   whole columns: AddCheckBoxColumn (plain and data boxes), AddRadioButtonColumn,
//     RemoveCheckBoxColumn, RemoveRadioButtonColumn, CheckAll, UnCheckAll,
//     SetRadioButtonColumnIndex with GetRadioButtonColumnIndex (a hidden row's button goes off)
//   a block's covered rows: DoToggleCheckBox, GetCheckBoxState, HasCheckBox,
//     DoToggleRadioButton there answer for the block's base
//   rows: SortSwapRows called directly (refused over the rows of a block taller than a row),
//     on a contracted node row too (the rows it hid come back unless a node still holds them)
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// Whether display row d's cell of real column c stands in for the block's hidden base.
inline bool StandsIn(const Model& M, int c, int d) { return M.Bc >= 0 && M.By > 0 && c == M.Bc && d == M.Br && M.BaseHidden(); }

// A data column: 1 .. Cols - 1 (column 0 holds the nodes), the block's base column half the
// time while a block stands, a block made first now and then while no row is hidden.
template <class W>
int CheckColumn(W& w, std::ostringstream& Name) {
  Model& m = w.M;
  if (m.Bc < 0 && m.Store.empty() && w.Pick(3) == 0) w.MakeBlock(Name, 2, 3);
  if (m.Bc >= 0 && w.Pick(2) == 0) return m.Bc + w.Pick(m.Bx);
  return 1 + w.Pick(m.Cols() - 1);
}

// A whole column's check boxes or radio buttons added or removed, on shown rows only. A covered
// cell gives the new graphic to the block's base, shown or hidden (a cell standing in for a
// hidden node keeps none; one covered by a block whose base holds a node takes one of its own,
// out of sight). A removal takes a row's graphic when the row shows one (a covered row shows
// the block's): its own, and the block's base's.
template <class W>
std::string ColumnGraphicsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int c = CheckColumn(w, Name);
  const bool radio = w.Pick(3) == 0, data = !radio && w.Pick(2) == 0, state = w.Pick(2) == 0, add = w.Pick(2) == 0;
  const auto kind = [radio](const String& x) { return radio ? IsRadio(x) : IsPlainCheck(x) || IsDataCheck(x); };
  if (!add) {
    Name << "remove the " << (radio ? "radio buttons" : "check boxes") << " of column " << c;
    if (radio) g.RemoveRadioButtonColumn(c);
    else g.RemoveCheckBoxColumn(c);
    for (int d = g.FixedRows(); d < g.RowCount(); ++d) {
      const String& shows = m.Covered(c, d) ? m.BaseRow().Carried[static_cast<size_t>(m.Bc)] : m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
      if (!kind(shows)) continue;
      if (m.Covered(c, d)) m.BaseRow().Carried[static_cast<size_t>(m.Bc)].clear();
      String& own = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
      if (kind(own)) own.clear();
    }
    return Name.str();
  }
  // A box put over a shown node row's own node takes the node as RemoveNode does, which the
  // model does not follow: the block's column 0 is left alone while such a row stands.
  for (int d = 0; c == 0 && d < g.RowCount(); ++d)
    if (!StandsIn(m, c, d) && !m.Covered(c, d) && IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[0])) return "";
  Name << "add " << (radio ? String("radio buttons") : String(data ? "data " : "") + "check boxes" + (state ? " ticked" : "")) << " to column " << c;
  if (radio) g.AddRadioButtonColumn(c);
  else g.AddCheckBoxColumn(c, state, data);
  for (int d = g.FixedRows(); d < g.RowCount(); ++d) {
    // (a node's graphic in any column: one moved out of column 0 is kept out of sight too)
    if (StandsIn(m, c, d) && IsNodeMark(m.BaseRow().Carried[static_cast<size_t>(m.Bc)])) continue;
    const bool in = StandsIn(m, c, d) || (m.Covered(c, d) && !IsNodeMark(m.BaseRow().Carried[static_cast<size_t>(m.Bc)]));
    Row& x = in ? m.BaseRow() : m.Shown[static_cast<size_t>(d)];
    const size_t at = static_cast<size_t>(in ? m.Bc : c);
    x.Carried[at] = radio ? "#r0" : data ? "#d" : state ? "#c1" : "#c0";
    // A data box's text says its state; a text that is neither takes the state's, written as
    // any write to the cell (a covered one's goes to the block's base).
    if (data && m.Shows(c, d) != "Y" && m.Shows(c, d) != "N") ModelWrite(m, c, d, state ? "Y" : "N");
  }
  return Name.str();
}

// CheckAll or UnCheckAll of a column: each shown row's own box (the hidden base's where a cell
// stands in for it) takes the state, a data box as its text.
template <class W>
std::string CheckAllStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int c = CheckColumn(w, Name);
  const bool state = w.Pick(2) == 0;
  Name << (state ? "check all of column " : "uncheck all of column ") << c;
  if (state) g.CheckAll(c);
  else g.UnCheckAll(c);
  for (int d = g.FixedRows(); d < g.RowCount(); ++d) {
    const bool in = StandsIn(m, c, d);
    Row& x = in ? m.BaseRow() : m.Shown[static_cast<size_t>(d)];
    String& carried = x.Carried[static_cast<size_t>(in ? m.Bc : c)];
    if (IsPlainCheck(carried)) carried = PlainCheck(state, carried);
    else if (IsDataCheck(carried)) ModelWrite(m, c, d, state ? "Y" : "N");
  }
  return Name.str();
}

// SetRadioButtonColumnIndex of a column outside the block: the button of the display row given
// goes on (none for a row past the rows), every other button of the column off, a hidden row's
// too; GetRadioButtonColumnIndex then names that row, or none.
template <class W>
std::string RadioIndexStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int c = 1 + w.Pick(m.Cols() - 1);
  if (m.Bc >= 0 && c >= m.Bc && c < m.Bc + m.Bx) return "";
  const int index = w.Pick(4) == 0 ? -1 : g.FixedRows() + w.Pick(g.RowCount() - g.FixedRows() + 1);
  Name << "radio button index of column " << c << " set to " << index;
  g.SetRadioButtonColumnIndex(c, index);
  int on = -1;
  for (int d = g.FixedRows(); d < g.RowCount(); ++d) {
    String& carried = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
    if (!IsRadio(carried)) continue;
    carried = String(d == index ? "#r1" : "#r0") + MarkOf(carried);
    if (d == index) on = d;
  }
  for (Stored& s : m.Store) {
    String& carried = s.R.Carried[static_cast<size_t>(c)];
    if (IsRadio(carried)) carried = "#r0" + MarkOf(carried);
  }
  if (g.GetRadioButtonColumnIndex(c) != on)
    ADD_FAILURE() << Name.str() << ": the column's index reads " << g.GetRadioButtonColumnIndex(c) << " vs " << on;
  return Name.str();
}

// A covered row of the block asked for its box, its box toggled (an undo step) or its radio
// button switched on: the block's base answers and changes.
template <class W>
std::string CoveredControlStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Bc < 0 || m.By < 2) return "";
  const int c = m.Bc + w.Pick(m.Bx), d = m.Br + 1 + w.Pick(m.By - 1);
  Row& base = m.BaseRow();
  String& carried = base.Carried[static_cast<size_t>(m.Bc)];
  const bool box = IsPlainCheck(carried) || IsDataCheck(carried);
  bool state = false;
  const bool found = g.GetCheckBoxState(c, g.RealRowIndex(d), state);
  const bool want = IsPlainCheck(carried) ? carried[2] == '1' : base.Cells[static_cast<size_t>(m.Bc)] == "Y";
  if (found != box || g.HasCheckBox(c, d) != box || (box && state != want))
    ADD_FAILURE() << Name.str() << "covered cell (" << c << "," << d << ") answers " << found << "/" << state << " for the block's box " << box << "/" << want;
  if (IsRadio(carried)) {
    Name << "switch on radio button at covered (" << c << "," << d << ")";
    g.DoToggleRadioButton(c, d, false);
    if (KindOf(carried) == "#r1") return Name.str();
    // the column's group: every other row's own button goes off
    for (int k = 0; k < g.RowCount(); ++k) {
      if (k == m.Br) continue;
      String& other = m.Shown[static_cast<size_t>(k)].Carried[static_cast<size_t>(m.Bc)];
      if (IsRadio(other)) other = "#r0" + MarkOf(other);
    }
    // a hidden row's button is in the group too
    for (Stored& s : m.Store) {
      String& other = s.R.Carried[static_cast<size_t>(m.Bc)];
      if (IsRadio(other)) other = "#r0" + MarkOf(other);
    }
    carried = "#r1" + MarkOf(carried);
    return Name.str();
  }
  Name << "toggle covered (" << c << "," << d << ")";
  g.DoToggleCheckBox(c, d, false);
  if (!box) return Name.str();
  bool now;
  if (IsPlainCheck(carried)) {
    now = carried[2] == '0';
    carried = PlainCheck(now, carried);
  } else {
    now = base.Cells[static_cast<size_t>(m.Bc)] != "Y";
    base.Cells[static_cast<size_t>(m.Bc)] = now ? "Y" : "N";
  }
  m.Register(modelwalk::Step{Change{base.Id, m.ColIds[static_cast<size_t>(m.Bc)], now ? "N" : "Y", now ? "Y" : "N", true}});
  return Name.str();
}

// Two shown rows swapped as a sort swaps them; one of a block over several rows is refused.
// With nodes (no block standing), a contracted node row half the time: its node goes with it,
// still contracted, and the rows it hid, now under no contracted node, are shown again.
template <class W>
std::string SortSwapStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if ((m.NumNodes > 0 && m.Bc >= 0) || w.DataRows() < 2) return "";
  int a = g.FixedRows() + w.Pick(w.DataRows());
  const int b = g.FixedRows() + w.Pick(w.DataRows());
  std::vector<int> contracted;
  for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d)
    if (IsContracted(m.Shown[static_cast<size_t>(d)].Carried[0])) contracted.push_back(d);
  if (!contracted.empty() && w.Pick(2) == 0) a = contracted[static_cast<size_t>(w.Pick(static_cast<int>(contracted.size())))];
  Name << "sort swap rows " << a << " and " << b << (m.NumNodes > 0 ? " among nodes" : "");
  w.LevelsLeft();
  g.SortSwapRows(a, b);
  if (a == b) return Name.str();
  const bool inA = m.Bc >= 0 && a >= m.Br && a < m.Br + m.By, inB = m.Bc >= 0 && b >= m.Br && b < m.Br + m.By;
  if ((inA || inB) && BlockIsTall(m)) return Name.str();
  std::swap(m.Shown[static_cast<size_t>(a)], m.Shown[static_cast<size_t>(b)]);
  if (inA) m.Br = b;
  else if (inB) m.Br = a;
  if (m.NumNodes > 0) w.KeepModelNodes();
  return Name.str();
}

template <class W>
std::string ChecksStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0: return ColumnGraphicsStep(w, Name);
    case 1: return w.Pick(3) == 0 ? RadioIndexStep(w, Name) : CheckAllStep(w, Name);
    case 2: return CoveredControlStep(w, Name);
    default: return SortSwapStep(w, Name);
  }
}

}  // namespace modelwalk
