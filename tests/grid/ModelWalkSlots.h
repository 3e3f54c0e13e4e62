// The model walk's steps for a pick in a column's filter drop-down and for a caller's own work
// on the base grid's object slots. Routines driven:
//   ApplyFilterChoice: a shown column's drop-down built (BuildColumnFilterList) and shown
//     (ShowFilterDropDown), and an entry picked: the rows whose cell shows another text (a
//     covered cell as its block, the empty entry the empty cells) go as one more filter level;
//     the "(All)" entry makes a level that hides nothing; a pick while the last pick's filter
//     is active takes that level away first (AutoFilterUpdate)
//   SetCellProperties: a caller's own properties object given to a cell that carries nothing
//     but its text and look, the block's cells too (the new object takes the cell's place in the
//     block); nil given to a cell of the block is refused
//   ClearRowCells, ClearColumnCells over cells holding objects, as a move uses them: the texts
//     and slot references of a row (of a real column, over the shown rows) copied into an empty
//     one, then the vacated slots emptied without freeing
//   ClearCellAndObject on a cell of the block: the block's text emptied, the block kept whole
//   Rows and Cols as string lists: Clear, and Assign from a list shorter than the line (or as
//     long), by display row and by real column, hidden columns too: the texts are written,
//     every cell keeps what it carries; a list that would give the block two texts writes
//     nothing
//   SetObjects, the string grid's slot writer: a caller's object of another class refused, a
//     properties object taken as SetCellProperties takes it, nil refused in the block and
//     freeing a cell's properties outside it
// Not compared: the look of the given properties (they are the caller's own).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "grid/base/CellProperties.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/FilterEntries.h"

namespace modelwalk {

// An entry of the drop-down picked: the text the entry stands for (its part before the
// condition), or the "(All)" entry, which is no text.
template <class W>
std::string FilterChoiceStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // An edit left open ends first: the pick's filter reads the value it leaves.
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  if (w.DataRows() < 2) return "";
  const int dc = g.FixedCols() + w.Pick(std::max(1, g.ColCount() - g.FixedCols()));
  if (dc >= g.ColCount()) return "";
  const int c = g.RealColIndex(dc);
  // The drop-down's values are the column's own; its button is there for this step only (it
  // takes room in the column's width).
  struct Auto {
    TRivErodovOzar& G;
    bool Was = G.FilterDropDownAuto;
    ~Auto() { G.FilterDropDownAuto = Was; }
  } autoValues{g};
  g.FilterDropDownAuto = true;
  if (!g.BuildColumnFilterList(c)) return "";
  g.ShowFilterDropDown(dc);
  int pick = w.Pick(g.FilterList()->Count());
  const String entry = g.FilterList()->Strings(pick);
  const bool all = entry == g.FilterDropDownClear;
  const String text = entry.substr(0, FilterEntrySplit(entry));
  // The level the last pick made goes first while its filter is active.
  const bool levelGoes = g.FilterActive() && m.Levels > 0;
  const auto closeList = [&] {
    g.DropList()->Hide();
    g.FFilterCol = -1;
  };
  if (m.Levels - (levelGoes ? 1 : 0) >= 2) {
    closeList();
    return "";
  }
  Name << "pick '" << entry << "' in the filter drop-down of column " << c << "; ";
  // The level goes inside the pick, before the block could be split through a row the grid
  // still hides: a block standing then is split first.
  // The pick reads the list as it is made at the pick: a split may have added entries, and
  // the block's text that the entry stood for may be gone with it.
  const auto showAgain = [&] {
    g.BuildColumnFilterList(c);
    g.ShowFilterDropDown(dc);
    pick = g.FilterList()->IndexOf(entry);
    if (pick < 0) closeList();
    return pick >= 0;
  };
  if (levelGoes && m.Bc >= 0) {
    w.Split(Name);
    if (!showAgain()) return Name.str() + "the entry gone";
  }
  if (levelGoes) w.UnHideLevel();
  // The pick keeps a fixed row always (as a narrowing does): a grid without one counts its
  // first row as fixed from then on. The list was made before, with the rows as they were.
  w.RememberFilterFixed(std::max(g.FixedRows(), 1));
  const int fixed = m.FilterFixed;
  // The filter reads each cell as it shows (a covered one as its block), trimmed; the footer
  // rows are no data rows and stay.
  const auto hides = [&](int r) {
    return !all && r >= fixed && r < static_cast<int>(m.Shown.size()) - g.FixedFooters() && Trim(m.Shows(c, r)) != text;
  };
  if (m.Bc >= 0) {
    w.SplitIfHidesBlock(hides, Name);
    if (m.Bc < 0 && !showAgain()) return Name.str() + "the entry gone";
  }
  w.KeepBlockIds();
  g.ApplyFilterChoice(pick);
  closeList();
  // The pick's condition stays with its column; the walk's other filter steps make their own.
  g.Filter()->Clear();
  w.HideLevel(hides);
  w.FollowBlockIds();
  if (g.FilterLevel() != m.Levels) ADD_FAILURE() << Name.str() << ": FilterLevel " << g.FilterLevel() << " vs " << m.Levels;
  return Name.str();
}

// Whether display row d carries nothing but texts (no box, comment, button, node, marker) and
// lies outside the block.
inline bool RowCarriesTextsOnly(const Model& m, int d) {
  const Row& row = m.Shown[static_cast<size_t>(d)];
  for (int c = 0; c < m.Cols(); ++c)
    if (!row.Carried[static_cast<size_t>(c)].empty() || m.InBlock(c, d)) return false;
  return true;
}

// A display row's or a real column's string list emptied, or written from a list that reaches
// only its first items (or all of them): the items past the list's end are emptied. Texts
// alone: every cell keeps what it carries, and the block is one cell, so a list giving its
// cells two texts writes nothing.
template <class W>
std::string LineListStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int rows = g.RowCount();
  if (rows < 1) return "";
  const bool isRow = w.Pick(2) == 0;
  const int line = w.Pick(isRow ? rows : m.Cols());
  const int count = isRow ? m.Cols() : rows;
  const bool clear = w.Pick(3) == 0;
  TStringList source;
  if (!clear)
    for (int i = 0, n = w.Pick(count + 1); i < n; ++i) source.Add(w.Text());
  // Half the time the block's cells on the line the list reaches bring one text.
  const int first = isRow ? m.Bc : m.Br, size = isRow ? m.Bx : m.By;
  if (m.Bc >= 0 && (isRow ? m.InBlock(m.Bc, line) : m.InBlock(line, m.Br)) && w.Pick(2) == 0)
    for (int i = first + 1; i < std::min(first + size, source.Count()); ++i) source.Put(i, source.Strings(first));
  std::vector<Model::Put> puts;
  for (int i = 0; i < count; ++i)
    puts.push_back({isRow ? i : line, isRow ? line : i, i < source.Count() ? source.Strings(i) : String()});
  TStrings* list = isRow ? g.Rows(line) : g.Cols(line);
  Name << (clear ? "clear the string list of " : "assign " + std::to_string(source.Count()) + " texts to the string list of ")
       << (isRow ? "row " : "real column ") << line
       << (!isRow && !m.ColShown[static_cast<size_t>(line)] ? " (hidden)" : "");
  if (list->Count() != count) ADD_FAILURE() << Name.str() << ": the list holds " << list->Count() << " items";
  if (clear)
    list->Clear();
  else
    list->Assign(&source);
  if (m.Keeps(puts))
    for (const Model::Put& p : puts) ModelWrite(m, p.Col, p.Row, p.Value);
  else
    Name << " (two texts for the block: refused)";
  return Name.str();
}

// The string grid's own slot writer, used by a caller: an object of its own (refused), a new
// properties object (taken as SetCellProperties takes it: the grid's from then on), or nil
// (refused in the block; the cell's properties freed outside it).
template <class W>
std::string SetObjectsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.RowCount() < 1) return "";
  const int c = w.Pick(m.Cols()), d = w.Pick(g.RowCount());
  TObject* const before = g.GetRawCellObject(c, d);
  const int how = w.Pick(3);
  if (how == 0) {
    Name << "a caller's own object written into the slot of real column " << c << ", row " << d;
    auto foreign = std::make_unique<TStringList>();
    g.SetObjects(c, d, foreign.get());
    if (g.GetRawCellObject(c, d) != before) {
      ADD_FAILURE() << Name.str() << ": taken";
      g.SetRawCellObject(c, d, before);
    }
    return Name.str();
  }
  if (!m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)].empty()) return "";
  // The stand-in of a hidden base carries the base's box or node: the base row decides.
  const bool inBlock = m.InBlock(c, d);
  if (inBlock && !m.BaseRow().Carried[static_cast<size_t>(m.Bc)].empty()) return "";
  const bool none = how == 2;
  Name << (none ? "nil written into the slot of real column " : "a properties object written into the slot of real column ") << c
       << ", row " << d << (inBlock ? " in the block" : "");
  // Column 0's properties hold the row's node level: freed, the level goes with them.
  if (c == 0) w.LevelsLeft();
  auto* props = none ? nullptr : new TCellProperties(&g, c, d);
  g.SetObjects(c, d, props);
  TObject* const after = g.GetRawCellObject(c, d);
  if (!none && after != props) ADD_FAILURE() << Name.str() << ": not taken";
  if (none && after != (inBlock ? before : nullptr)) ADD_FAILURE() << Name.str() << ": the slot holds " << after;
  return Name.str();
}

// A caller's own properties for one cell, or a row's or column's cells moved by hand into an
// empty one.
template <class W>
std::string SlotsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // An edit left open ends first: it would write its value back into a slot moved away.
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  const int rows = g.RowCount();
  switch (w.Pick(6)) {
    case 4: return LineListStep(w, Name);
    case 5: return SetObjectsStep(w, Name);
    case 3: {
      // A cell of the block emptied by its slot: the block is one cell, so its text goes and
      // the cell stays in it.
      if (m.Bc < 0) return "";
      const int c = m.Bc + w.Pick(m.Bx), d = w.Pick(rows);
      if (!m.InBlock(c, d) || !m.BaseRow().Carried[static_cast<size_t>(m.Bc)].empty() ||
          !m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)].empty())
        return "";
      Name << "clear the cell and object of real column " << c << ", row " << d << " in the block";
      g.ClearCellAndObject(c, d);
      ModelWrite(m, c, d, "");
      return Name.str();
    }
    case 0: {
      const int c = w.Pick(m.Cols()), d = w.Pick(rows);
      if (!m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)].empty()) return "";
      // The stand-in of a hidden base carries the base's box or node: the base row decides.
      if (m.InBlock(c, d) && !m.BaseRow().Carried[static_cast<size_t>(m.Bc)].empty()) return "";
      const bool none = m.InBlock(c, d) && w.Pick(3) == 0;
      Name << (none ? "no properties given to real column " : "own properties given to real column ") << c << ", row " << d;
      if (c == 0) w.LevelsLeft();
      // The slots are the shown rows': a display row.
      g.SetCellProperties(c, d, none ? nullptr : new TCellProperties(&g, c, d));
      return Name.str();
    }
    case 1: {
      // Row from moved into the empty row to, both shown rows of data outside the block.
      const int from = w.Pick(rows), to = w.Pick(rows);
      if (from == to || !RowCarriesTextsOnly(m, to) || m.InBlock(m.Bc, from) || m.InBlock(m.Bc, to)) return "";
      Row& a = m.Shown[static_cast<size_t>(from)];
      Row& b = m.Shown[static_cast<size_t>(to)];
      if (std::any_of(b.Cells.begin(), b.Cells.end(), [](const String& t) { return !t.empty(); })) return "";
      if (std::any_of(a.Carried.begin(), a.Carried.end(), [](const String& x) { return IsNodeMark(x) || IsRadio(x); })) return "";
      Name << "move the cells of row " << from << " into row " << to << " by their slots";
      w.LevelsLeft();
      for (int c = 0; c < g.AllColCount(); ++c) {
        g.SetRawCell(c, to, g.GetRawCell(c, from));
        g.SetRawCellObject(c, to, g.GetRawCellObject(c, from));
      }
      g.ClearRowCells(from);
      b.Cells = a.Cells;
      b.Carried = a.Carried;
      std::fill(a.Cells.begin(), a.Cells.end(), String());
      std::fill(a.Carried.begin(), a.Carried.end(), String());
      return Name.str();
    }
    default: {
      // Real column from moved into the empty real column to over the shown rows; the hidden
      // rows keep theirs (the slots of a column are its shown rows').
      const int from = w.Pick(m.Cols()), to = w.Pick(m.Cols());
      if (from == to || from == 0 || to == 0) return "";
      if (m.Bc >= 0 && ((from >= m.Bc && from < m.Bc + m.Bx) || (to >= m.Bc && to < m.Bc + m.Bx))) return "";
      for (int d = 0; d < rows; ++d) {
        const Row& x = m.Shown[static_cast<size_t>(d)];
        if (!x.Cells[static_cast<size_t>(to)].empty() || !x.Carried[static_cast<size_t>(to)].empty() || IsRadio(x.Carried[static_cast<size_t>(from)]))
          return "";
      }
      Name << "move the cells of real column " << from << " into real column " << to << " by their slots";
      for (int d = 0; d < rows; ++d) {
        g.SetRawCell(to, d, g.GetRawCell(from, d));
        g.SetRawCellObject(to, d, g.GetRawCellObject(from, d));
      }
      g.ClearColumnCells(from);
      for (Row& x : m.Shown) {
        x.Cells[static_cast<size_t>(to)] = x.Cells[static_cast<size_t>(from)];
        x.Carried[static_cast<size_t>(to)] = x.Carried[static_cast<size_t>(from)];
        x.Cells[static_cast<size_t>(from)].clear();
        x.Carried[static_cast<size_t>(from)].clear();
      }
      return Name.str();
    }
  }
}

}  // namespace modelwalk
