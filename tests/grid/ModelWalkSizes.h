// The model walk's steps for sizes, kept column states and the base grid's own cell stores.
// Each step changes the grid and the model alike (the walk compares the two afterwards), or
// checks a routine's answer and gives the sizes back, so that the steps after it (drags at
// places on screen, the sizing against a plain grid) meet the grid as it was. Routines driven:
//   sizes: AutoSizeColumns and AutoSizeRows (fixed lines or not, a padding or none) against
//     AutoSizeCol, AutoSizeRow and SizeRowToLines of each line on the same grid, the line
//     count read from the model (shown columns only, a covered cell as its block); the
//     columns out of the range keep their widths and the hidden columns theirs
//     (GetAllColWidth); SizeRowToLines (a line more adds the same height each time, the
//     padding adds itself); AutoFitColumns twice (the second finds the width filled and
//     changes nothing; the hidden columns keep their widths); SizeToCols and SizeToRows (the
//     client area holds the shown columns, the rows, each with its grid line)
//   kept column states: ColumnStatesToString then StringToColumnStates, and SaveColSizes,
//     SaveColPositions then LoadColSizes, LoadColPositions through an INI file: the widths, a
//     column hidden or shown and (with no block standing) a column moved in between; the load
//     gives back the order, the widths and (from the string) the hidden columns as saved
//   cell stores: FreeCellPropertiesRect (real columns, display rows, at the block or not) and
//     FreeAllCellProperties; ClearColumnCells and ClearRowCells on a column or row that holds
//     no objects but those of a block it crosses in part (see ClearCellsStep)
// Not compared: the heights of hidden rows (a hidden row has no height of its own), a text's
// measured size itself (the sizing tests and the plain-grid step do that).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ModelWalkEditor.h"
#include "classlib/SysUtils.h"
#include "grid/model/ColumnSize.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// Every column's width by real column (hidden ones where the grid keeps them) and every shown
// row's height.
struct Sizes {
  std::vector<int> Cols, Rows;
  bool operator==(const Sizes& o) const { return Cols == o.Cols && Rows == o.Rows; }
};
inline Sizes SizesOf(TRivErodovOzar& g) {
  Sizes s;
  for (int c = 0; c < g.AllColCount(); ++c) s.Cols.push_back(g.GetAllColWidth(c));
  for (int r = 0; r < g.RowCount(); ++r) s.Rows.push_back(g.RowHeights(r));
  return s;
}
inline void PutSizes(TRivErodovOzar& g, const Sizes& s) {
  for (int c = 0; c < g.AllColCount() && c < static_cast<int>(s.Cols.size()); ++c)
    if (!g.IsHiddenColumn(c)) g.SetColWidths(g.DisplColIndex(c), s.Cols[static_cast<size_t>(c)]);
  for (int r = 0; r < g.RowCount() && r < static_cast<int>(s.Rows.size()); ++r) g.SetRowHeights(r, s.Rows[static_cast<size_t>(r)]);
}
inline std::string SizesDiff(const Sizes& a, const Sizes& b) {
  std::ostringstream d;
  for (size_t c = 0; c < std::min(a.Cols.size(), b.Cols.size()); ++c)
    if (a.Cols[c] != b.Cols[c]) d << " real column " << c << " " << a.Cols[c] << " vs " << b.Cols[c] << ";";
  for (size_t r = 0; r < std::min(a.Rows.size(), b.Rows.size()); ++r)
    if (a.Rows[r] != b.Rows[r]) d << " row " << r << " " << a.Rows[r] << " vs " << b.Rows[r] << ";";
  if (a.Cols.size() != b.Cols.size() || a.Rows.size() != b.Rows.size()) d << " counts differ;";
  return d.str();
}

// The largest line count among the row's shown cells, as the model shows them.
template <class W>
int ShownLines(W& w, int d) {
  int lines = 1;
  for (int c = 0; c < w.M.Cols(); ++c)
    if (w.M.ColShown[static_cast<size_t>(c)]) lines = std::max(lines, LinesOf(w.M.Shows(c, d)));
  return lines;
}

template <class W>
std::string AutoSizeAllStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const Sizes was = SizesOf(g);
  const bool fixed = w.Pick(2) == 0;
  const int padding = w.Pick(3) == 0 ? 3 : 0;
  Sizes want = was;
  if (w.Pick(2) == 0) {
    Name << "autosize columns" << (fixed ? " with the fixed ones" : "") << " padded " << padding;
    const int from = fixed ? 0 : g.FixedCols(), to = fixed ? g.ColCount() - 1 : g.ColCount() - g.FixedRightCols() - 1;
    for (int dc = from; dc <= to; ++dc) {
      g.AutoSizeCol(dc, padding);
      want.Cols[static_cast<size_t>(g.RealColIndex(dc))] = g.ColWidths(dc);
    }
    PutSizes(g, was);
    g.AutoSizeColumns(fixed, padding);
  } else {
    // Lines counted over the shown cells: a multi-line text in a hidden column counts nothing.
    const bool multi = w.Pick(2) == 0;
    const bool wrap = g.WordWrap();
    if (w.Pick(2) == 0) g.SetWordWrap(!wrap);
    g.Multilinecells = multi;
    Name << "autosize rows" << (fixed ? " with the fixed ones" : "") << " padded " << padding << (g.WordWrap() ? " wrapping" : "")
         << (multi ? " multi-line" : "");
    for (int r = fixed ? 0 : g.FixedRows(); r < g.RowCount(); ++r) {
      if (g.WordWrap()) {
        g.AutoSizeRow(r, padding);
      } else {
        const int lines = multi ? ShownLines(w, r) : 1;
        if (multi && g.RowLineCount(r) != lines)
          ADD_FAILURE() << Name.str() << ": row " << r << " counts " << g.RowLineCount(r) << " lines, not " << lines;
        g.SizeRowToLines(r, lines, padding);
      }
      want.Rows[static_cast<size_t>(r)] = g.RowHeights(r);
    }
    PutSizes(g, was);
    g.AutoSizeRows(fixed, padding);
    g.Multilinecells = false;
    g.SetWordWrap(wrap);
  }
  const Sizes got = SizesOf(g);
  if (!(got == want)) ADD_FAILURE() << Name.str() << ":" << SizesDiff(got, want);
  PutSizes(g, was);
  return Name.str();
}

template <class W>
std::string LinesStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const int r = w.Pick(g.RowCount());
  const int was = g.RowHeights(r);
  Name << "size row " << r << " to lines";
  std::vector<int> h;
  for (int lines = 1; lines <= 3; ++lines) {
    g.SizeRowToLines(r, lines, 0);
    h.push_back(g.RowHeights(r));
  }
  g.SizeRowToLines(r, 2, 5);
  const int padded = g.RowHeights(r);
  if (h[1] - h[0] != h[2] - h[1] || h[1] <= h[0] || padded != h[1] + 5)
    ADD_FAILURE() << Name.str() << ": heights " << h[0] << ", " << h[1] << ", " << h[2] << ", padded " << padded;
  g.SetRowHeights(r, was);
  return Name.str();
}

template <class W>
std::string FitStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const Sizes was = SizesOf(g);
  const bool fixed = w.Pick(2) == 0;
  Name << "fit columns" << (fixed ? " with the fixed ones" : "");
  g.AutoFitColumns(fixed);
  const Sizes once = SizesOf(g);
  g.AutoFitColumns(fixed);
  const Sizes twice = SizesOf(g);
  if (!(once == twice)) ADD_FAILURE() << Name.str() << ": a second fit changed" << SizesDiff(twice, once);
  for (int c = 0; c < g.AllColCount(); ++c)
    if (g.IsHiddenColumn(c) && once.Cols[static_cast<size_t>(c)] != was.Cols[static_cast<size_t>(c)])
      ADD_FAILURE() << Name.str() << ": hidden real column " << c << " took width " << once.Cols[static_cast<size_t>(c)];
  PutSizes(g, was);
  return Name.str();
}

template <class W>
std::string SizeToStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const int width = g.Width(), height = g.Height();
  const bool cols = w.Pick(2) == 0;
  Name << (cols ? "size to columns" : "size to rows");
  int sum = 0;
  if (cols) {
    g.SizeToCols();
    for (int dc = 0; dc < g.ColCount(); ++dc) sum += g.ColWidths(dc) + g.GridLineWidth();
    if (g.ClientWidth() != sum) ADD_FAILURE() << Name.str() << ": client width " << g.ClientWidth() << ", not " << sum;
  } else {
    g.SizeToRows();
    for (int r = 0; r < g.RowCount(); ++r) sum += g.RowHeights(r) + g.GridLineWidth();
    if (g.ClientHeight() != sum) ADD_FAILURE() << Name.str() << ": client height " << g.ClientHeight() << ", not " << sum;
  }
  g.SetBounds(0, 0, width, height);
  return Name.str();
}

// The widths given other values, and now and then a column hidden or shown (in the model too):
// what the load must give back.
template <class W>
void StirColumns(W& w, std::ostringstream& Name, bool Hiding) {
  TRivErodovOzar& g = *w.G;
  for (int dc = 0; dc < g.ColCount(); ++dc)
    if (w.Pick(2) == 0) g.SetColWidths(dc, 20 + 9 * w.Pick(10));
  const int c = w.Pick(w.M.Cols());
  if (!Hiding || w.Pick(2) == 0) return;
  if (w.M.ColShown[static_cast<size_t>(c)] && w.M.ShownCols() > 2) {
    Name << ", column " << c << " hidden";
    g.HideColumn(c);
    w.M.ColShown[static_cast<size_t>(c)] = false;
  } else if (!w.M.ColShown[static_cast<size_t>(c)]) {
    Name << ", column " << c << " shown";
    g.UnHideColumn(c);
    w.M.ColShown[static_cast<size_t>(c)] = true;
  }
}

template <class W>
std::string ColumnStatesStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const bool text = w.Pick(2) == 0;
  // A column moved in between: the load puts it back through the order reset, which a
  // standing block may refuse; with the block standing the order is not stirred.
  const bool move = w.M.Bc < 0 && g.ColCount() >= 3 && w.Pick(2) == 0;
  // The arrangement comes back through the grid's order reset: with the columns moved since the
  // order was recorded, a standing block would refuse moves; it is split first then.
  bool moved = false;
  for (size_t i = 0; i < w.M.Order.size(); ++i) moved = moved || w.M.Order[i] != static_cast<int>(i);
  if (w.M.Bc >= 0 && moved) w.Split(Name);
  const Sizes was = SizesOf(g);
  const Model saved = w.M;
  const EditorLeftOpen openBefore = w.LeftOpen;
  String states;
  const String path = ::testing::TempDir() + "modelwalk_" + std::to_string(getpid()) + ".ini";
  g.ColumnSize()->Location = clIniFile;
  g.ColumnSize()->Key = path;
  g.ColumnSize()->Section = "walk";
  if (text) {
    states = g.ColumnStatesToString();
    Name << "column states '" << states << "'";
  } else {
    Name << "column sizes and positions saved";
    g.SaveColSizes();
    g.SaveColPositions();
  }
  StirColumns(w, Name, text);
  if (move) {
    const int from = 1 + w.Pick(g.ColCount() - 1), to = 1 + w.Pick(g.ColCount() - 1);
    Name << ", column " << from << " moved to " << to;
    const int rf = w.M.RealCol(from), rt = w.M.RealCol(to);
    g.MoveColumn(from, to);
    w.MoveModelColumn(rf, rt);
  }
  bool positions = true;  // a position list that names every column once
  if (text) {
    Name << ", read back";
    g.StringToColumnStates(states);
  } else {
    // The positions are loaded only when they name every column: a list the grid kept shorter
    // (columns cut off by the count and put back) leaves the columns where they stand.
    std::vector<int> named = saved.Order;
    std::sort(named.begin(), named.end());
    for (size_t i = 0; i < named.size(); ++i) positions = positions && named[i] == static_cast<int>(i);
    positions = positions && static_cast<int>(named.size()) == saved.Cols() && !named.empty();
    Name << ", loaded";
    // the order first: the widths are those of the display columns as they stood
    g.LoadColPositions();
    g.LoadColSizes();
  }
  g.ColumnSize()->Key.clear();
  g.ColumnSize()->Section.clear();
  std::remove(path.c_str());
  if (!text && !positions) {
    // only the widths come back, by display column where the columns stand now
    for (int dc = 0; dc < g.ColCount() && dc < saved.ShownCols(); ++dc)
      if (g.ColWidths(dc) != was.Cols[static_cast<size_t>(saved.RealCol(dc))])
        ADD_FAILURE() << Name.str() << ": display column " << dc << " is " << g.ColWidths(dc) << " wide";
    return Name.str();
  }
  // The columns stand, are hidden and are as wide as at the save; the order recorded is the
  // one saved (the columns as they stand when none was recorded).
  w.M = saved;
  KeepLeftOpenEnd(w, openBefore);
  if (w.M.Order.empty())
    for (int c = 0; c < w.M.Cols(); ++c) w.M.Order.push_back(c);
  const Sizes got = SizesOf(g);
  if (got.Cols != was.Cols) ADD_FAILURE() << Name.str() << ":" << SizesDiff(got, was);
  if (g.ColumnOrder()->Count() != static_cast<int>(w.M.Order.size()))
    ADD_FAILURE() << Name.str() << ": " << g.ColumnOrder()->Count() << " places recorded, not " << w.M.Order.size();
  for (int c = 0; c < g.ColumnOrder()->Count() && c < static_cast<int>(w.M.Order.size()); ++c)
    if (g.ColumnOrder()->Items(c) != w.M.Order[static_cast<size_t>(c)])
      ADD_FAILURE() << Name.str() << ": the recorded order at " << c << " is " << g.ColumnOrder()->Items(c) << ", not "
                    << w.M.Order[static_cast<size_t>(c)];
  return Name.str();
}

// The base grid's property store: FreeCellPropertiesRect over real columns and display rows, or
// FreeAllCellProperties. What the freed cells carry goes, their texts stay; hidden rows are not
// reached. A merged block the rectangle meets keeps its cells' properties, and with them the
// block and what its base carries, unless the whole block, hidden rows included, lies inside:
// then it goes as a split leaves it. A node's cell is left to RemoveNode (its contracted rows):
// a rectangle over one is not drawn.
template <class W>
std::string FreePropsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int rows = g.RowCount();
  int c1 = 0, c2 = m.Cols() - 1, r1 = 0, r2 = rows - 1;
  const bool all = w.Pick(4) == 0;
  if (!all) {
    c1 = w.Pick(m.Cols());
    r1 = w.Pick(rows);
    if (m.Bc >= 0 && w.Pick(2) == 0) {
      c1 = std::max(0, m.Bc + w.Pick(m.Bx + 1) - 1);
      r1 = std::max(0, m.Br + w.Pick(m.By + 1) - 1);
    }
    c1 = std::min(c1, m.Cols() - 1);
    r1 = std::min(r1, rows - 1);
    c2 = std::min(m.Cols() - 1, c1 + w.Pick(3));
    r2 = std::min(rows - 1, r1 + w.Pick(3));
  }
  if (c1 == 0)
    for (int r = r1; r <= r2; ++r)
      if (IsNodeMark(m.Shown[static_cast<size_t>(r)].Carried[0])) return "";
  // whole: no hidden row in it or below its base, none between its shown rows
  bool meets = false, whole = m.Bc >= 0 && m.By > 0 && !m.BaseHidden() && (m.Store.empty() || m.BIds.empty() || static_cast<int>(m.BIds.size()) == m.By) &&
                              m.RealRow(m.Br + m.By - 1) - m.RealRow(m.Br) == m.By - 1;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) meets = meets || m.InBlock(c, r);
  whole = whole && meets && m.Bc >= c1 && m.Bc + m.Bx - 1 <= c2 && m.Br >= r1 && m.Br + m.By - 1 <= r2;
  if (all) {
    Name << "free all cell properties";
    w.LevelsLeft();
    g.FreeAllCellProperties();
  } else {
    Name << "free cell properties of real columns " << c1 << ".." << c2 << ", rows " << r1 << ".." << r2;
    if (c1 == 0) w.LevelsLeft();
    g.FreeCellPropertiesRect(c1, r1, c2, r2);
  }
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c)
      if (!m.InBlock(c, r) || whole) m.Shown[static_cast<size_t>(r)].Carried[static_cast<size_t>(c)].clear();
  if (whole) {
    m.Bc = -1;
    m.BIds.clear();
  }
  return Name.str();
}

// ClearColumnCells and ClearRowCells empty the object slots without freeing what they hold: they
// serve moves that took the slots' objects elsewhere first. Called on cells that hold objects
// they would lose them unfreed, so the walk calls them on a real column or a display row whose
// cells hold none but the cells of a block they cross only in part, which keep theirs (nothing
// carried): the texts go, the block's with them, in hidden columns too for a row; a column's
// hidden rows are not reached.
template <class W>
std::string ClearCellsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const bool column = w.Pick(2) == 0;
  const int c = w.Pick(m.Cols()), r = w.Pick(g.RowCount());
  // A block the line crosses only in part (one of several columns, a row of a tall block) may
  // be met: it is one cell, its text goes and its cells keep their slots.
  const bool crossesBlock = m.Bc >= 0 && (column ? m.Bx > 1 : BlockIsTall(m)) && m.BaseRow().Carried[static_cast<size_t>(m.Bc)].empty();
  for (int k = 0; k < (column ? g.RowCount() : m.Cols()); ++k) {
    const int kc = column ? c : k, kr = column ? k : r;
    if (!g.HasCellProperties(kc, kr)) continue;
    if (!crossesBlock || !m.InBlock(kc, kr) || !m.Shown[static_cast<size_t>(kr)].Carried[static_cast<size_t>(kc)].empty()) return "";
  }
  if (column) {
    Name << "clear column cells of real column " << c;
    g.ClearColumnCells(c);
    for (int d = 0; d < g.RowCount(); ++d) ModelWrite(m, c, d, "");
  } else {
    Name << "clear row cells of row " << r;
    g.ClearRowCells(r);
    for (int k = 0; k < m.Cols(); ++k) ModelWrite(m, k, r, "");
  }
  return Name.str();
}

// Sizes (kind 99), kept column states (kind 100), the property store (101), the slot clears (102).
template <class W>
std::string SizesStep(W& w, std::ostringstream& Name, int Kind) {
  if (Kind == 1) return ColumnStatesStep(w, Name);
  if (Kind == 2) return FreePropsStep(w, Name);
  if (Kind == 3) return ClearCellsStep(w, Name);
  switch (w.Pick(5)) {
    case 0:
    case 1: return AutoSizeAllStep(w, Name);
    case 2: return LinesStep(w, Name);
    case 3: return FitStep(w, Name);
    default: return SizeToStep(w, Name);
  }
}

}  // namespace modelwalk
