// The model walk's steps for the routines that must keep the grid's own rules: merged blocks
// stay one cell through clears and through rows and columns inserted or removed inside them,
// and the tags the grid puts into texts come out again in full. Routines driven:
//   clears: ClearRect, ClearSelection, ClearRows, ClearCols, ClearNormalRows, ClearNormalCols,
//     over cells, fixed ones included, meeting the merged block in part or whole
//   inside the block: InsertRows, RemoveRows, RemoveRowsEx, InsertCols, RemoveCols (the block
//     grows or shrinks, its covered cells' old texts never shown), rows of it hidden or not
//   tags: HilightInGrid, MarkInGrid, HilightInRow, MarkInCol, then UnHilightInGrid and
//     UnMarkInGrid over every cell: no tag is left and every text is what it was
//   the whole grid: ExpandAll, ClearNormalCells, RemoveDuplicates (by case or not, over
//     letters whose other case is no single letter or another letter too: ß and SS, ı and I,
//     İ and i), the
//     merged block standing (kept by its rows' ids; its rows read as its one value)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// Real columns RealCols of display rows R1..R2 cleared: texts and what the cells carry go; a
// block met only in part stays whole, keeps what its cells carry and loses its text; a block
// wholly inside goes with the cells. The clear does not reach hidden rows: a block over one
// is never wholly inside.
template <class W>
void ClearModelCells(W& w, const std::vector<int>& RealCols, int R1, int R2) {
  Model& m = w.M;
  const std::set<int> cols(RealCols.begin(), RealCols.end());
  bool meets = false, whole = m.Bc >= 0 && (m.Store.empty() || m.BIds.empty() || static_cast<int>(m.BIds.size()) == m.By);
  for (int r = R1; r <= R2; ++r)
    for (int c : RealCols) meets = meets || m.InBlock(c, r);
  for (int r = m.Br; whole && r < m.Br + m.By; ++r)
    for (int c = m.Bc; whole && c < m.Bc + m.Bx; ++c) whole = cols.count(c) != 0 && r >= R1 && r <= R2;
  const bool partly = meets && !whole;
  // The cells of the block by row id, before a node cleared shows rows again.
  const int baseId = m.Bc >= 0 ? m.BaseRow().Id : 0;
  std::set<std::pair<int, int>> blockCells;
  for (int r = m.Br; m.Bc >= 0 && r < m.Br + m.By; ++r)
    for (int c = m.Bc; c < m.Bc + m.Bx; ++c) blockCells.insert({m.Shown[static_cast<size_t>(r)].Id, c});
  // A node cleared goes as RemoveNode takes it: the rows a contracted one hid come back after
  // it, the clear reaches the rows it was given.
  std::vector<int> ids;
  for (int r = R1; r <= R2; ++r) ids.push_back(m.Shown[static_cast<size_t>(r)].Id);
  if (cols.count(0) != 0)
    for (int r = R2; r >= R1; --r) {
      String& mark = m.Shown[static_cast<size_t>(r)].Carried[0];
      if (!IsNodeMark(mark)) continue;
      w.ExpandNodes({r});
      m.Shown[static_cast<size_t>(r)].Carried[0].clear();
      m.NumNodes = std::max(0, m.NumNodes - 1);
    }
  for (int id : ids) {
    const int r = static_cast<int>(std::find_if(m.Shown.begin(), m.Shown.end(), [id](const Row& x) { return x.Id == id; }) - m.Shown.begin());
    for (int c : RealCols) {
      Row& x = m.Shown[static_cast<size_t>(r)];
      x.Cells[static_cast<size_t>(c)].clear();
      if (!(partly && blockCells.count({id, c}) != 0)) x.Carried[static_cast<size_t>(c)].clear();
    }
  }
  if (partly) m.FindRow(baseId)->Cells[static_cast<size_t>(m.Bc)].clear();
  if (meets && whole) {
    m.Bc = -1;
    m.BIds.clear();
  }
}

template <class W>
std::string ClearStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Bc < 0 && m.Store.empty() && w.Pick(2) == 0) w.MakeBlock(Name, 3, 2);
  const int rows = g.RowCount();
  // A rectangle of display rows and shown columns, around the block half the time.
  int dc1 = w.Pick(g.ColCount()), r1 = w.Pick(rows);
  if (m.Bc >= 0 && w.Pick(2) == 0 && m.ColShown[static_cast<size_t>(m.Bc)]) {
    dc1 = std::max(0, w.DisplayOf(m.Bc) + w.Pick(m.Bx + 1) - 1);
    r1 = std::max(0, m.Br + w.Pick(m.By + 1) - 1);
  }
  dc1 = std::min(dc1, g.ColCount() - 1);
  r1 = std::min(r1, rows - 1);
  const int dc2 = std::min(g.ColCount() - 1, dc1 + w.Pick(3)), r2 = std::min(rows - 1, r1 + w.Pick(3));
  std::vector<int> cols;
  int a1 = r1, a2 = r2;
  const int what = w.Pick(6);
  switch (what) {
    case 0: {  // real columns of the shown ones' places
      const int c1 = m.RealCol(dc1), c2 = m.RealCol(dc2);
      for (int c = c1; c <= c2; ++c) cols.push_back(c);
      Name << "clear rect real columns " << c1 << ".." << c2 << ", rows " << r1 << ".." << r2;
      break;
    }
    case 1: {
      g.SetSelection(TGridRect{dc1, r1, dc2, r2});
      const TGridRect s = g.Selection();
      for (int dc = std::min(s.Left, s.Right); dc <= std::max(s.Left, s.Right); ++dc) cols.push_back(m.RealCol(dc));
      a1 = std::min(s.Top, s.Bottom);
      a2 = std::max(s.Top, s.Bottom);
      Name << "clear selection (" << s.Left << "," << s.Top << ")-(" << s.Right << "," << s.Bottom << ")";
      break;
    }
    case 2:
    case 4: {
      const int from = what == 4 ? std::max(g.FixedCols(), 0) : 0;
      for (int c = from; c < m.Cols(); ++c) cols.push_back(c);
      Name << (what == 4 ? "clear normal rows " : "clear rows ") << r1 << ".." << r2;
      break;
    }
    default: {
      const int c1 = m.RealCol(dc1), c2 = m.RealCol(dc2);
      for (int c = c1; c <= c2; ++c) cols.push_back(c);
      // the normal columns' clear stops above the footer rows
      a1 = what == 5 ? g.FixedRows() : 0;
      a2 = what == 5 ? rows - g.FixedFooters() - 1 : rows - 1;
      Name << (what == 5 ? "clear normal columns " : "clear columns ") << c1 << ".." << c2;
      break;
    }
  }
  if (a1 > a2 || cols.empty()) return "";
  if (std::find(cols.begin(), cols.end(), 0) != cols.end()) w.LevelsLeft();
  switch (what) {
    case 0: g.ClearRect(cols.front(), r1, cols.back(), r2); break;
    case 1: g.ClearSelection(); break;
    case 2: g.ClearRows(r1, r2 - r1 + 1); break;
    case 3: g.ClearCols(cols.front(), static_cast<int>(cols.size())); break;
    case 4: g.ClearNormalRows(r1, r2 - r1 + 1); break;
    default: g.ClearNormalCols(cols.front(), static_cast<int>(cols.size())); break;
  }
  ClearModelCells(w, cols, a1, a2);
  return Name.str();
}

// A row or a column inserted or removed inside the block (made first when there is none).
template <class W>
std::string BlockReshapeStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // While rows are hidden the block that stands is reshaped (one made now would cover them).
  if (m.Bc < 0 && (!m.Store.empty() || !w.MakeBlock(Name, 3, 2))) return "";
  const int what = w.Pick(4);
  if (what == 0) {
    const int d = m.Br + 1 + w.Pick(m.By), n = 1 + w.Pick(2);
    Name << "insert " << n << " rows at " << d << " inside the block";
    w.LevelsLeft();
    g.InsertRows(d, n);
    w.InsertModelRows(d, n);
  } else if (what == 1) {
    const int d = m.Br + w.Pick(m.By), n = 1 + w.Pick(2);
    // the rows past the block it may reach stay above the footer rows
    if (g.RowCount() - n < g.FixedRows() + 1 || d + n > g.RowCount() - g.FixedFooters()) return "";
    Name << "remove " << n << " rows at " << d << " inside the block";
    g.RemoveRows(d, n);
    w.RemoveModelRows(d, n);
  } else if (what == 2) {
    const int c = m.Bc + 1 + w.Pick(m.Bx);
    Name << "insert column " << c << " inside the block";
    g.InsertCols(c, 1);
    m.ColInserted(c);
    m.ColIds.insert(m.ColIds.begin() + c, m.NextColId++);
    m.ColShown.insert(m.ColShown.begin() + c, true);
    for (Row* r : m.AllRows()) {
      r->Cells.insert(r->Cells.begin() + c, String());
      r->Carried.insert(r->Carried.begin() + c, String());
    }
  } else {
    const int c = m.Bc + w.Pick(m.Bx);
    if (m.Cols() < 4 || (m.ColShown[static_cast<size_t>(c)] && m.ShownCols() < 3)) return "";
    Name << "remove column " << c << " inside the block";
    g.RemoveCols(c, 1);
    m.ColRemoved(c);
    m.ColIds.erase(m.ColIds.begin() + c);
    m.ColShown.erase(m.ColShown.begin() + c);
    for (Row* r : m.AllRows()) {
      r->Cells.erase(r->Cells.begin() + c);
      r->Carried.erase(r->Carried.begin() + c);
    }
    // The nodes go with column 0, and the rows they hid come back; the node graphics the column
    // that takes its place brings are nodes there.
    if (c == 0) {
      m.NumNodes = 0;
      for (Row* x : m.AllRows()) m.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
      w.KeepModelNodes();
    }
  }
  return Name.str();
}

// A text highlighted or marked, and the tags taken out of the whole grid again: every text is
// what it was. MODELWALK_TAGS_HIDDEN=1 also hides a row in between (the removal must reach it).
template <class W>
std::string TagStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const bool mark = w.Pick(2) == 0, fixed = w.Pick(2) == 0;
  const String letter(1, "abcd"[w.Pick(4)]);
  const int how = w.Pick(3);
  Name << (mark ? "mark '" : "highlight '") << letter << "'" << (fixed ? " with fixed cells" : "");
  if (how == 0) {
    const int r = w.Pick(g.RowCount());
    Name << " in row " << r;
    if (mark) g.MarkInRow(fixed, false, r, letter);
    else g.HilightInRow(fixed, false, r, letter);
  } else if (how == 1 && !mark) {
    const int c = w.M.RealCol(w.Pick(g.ColCount()));
    Name << " in column " << c;
    g.HilightInCol(fixed, false, c, letter);
  } else {
    Name << " in the grid";
    if (mark) g.MarkInGrid(fixed, false, letter);
    else g.HilightInGrid(fixed, false, letter);
  }
  if (std::getenv("MODELWALK_TAGS_HIDDEN") != nullptr && w.DataRows() >= 2 && w.M.Bc < 0 && w.Pick(2) == 0) {
    Name << ", ";
    w.HideByHand(g.FixedRows() + w.Pick(w.DataRows()), Name);
  }
  Name << ", taken out of the grid";
  if (mark) g.UnMarkInGrid(true);
  else g.UnHilightInGrid(true);
  w.TagsGone = mark ? std::vector<String>{"<e>", "</e>"} : std::vector<String>{"<hi>", "</hi>"};
  return Name.str();
}

// The text RemoveDuplicates compares without case: each letter in its lower form, one whose
// lower form is more than one letter (the dotted capital I) as it is. The walk's texts hold
// ASCII letters and the few others named here.
inline String EachLetterLower(const String& S) {
  static const std::pair<const char*, const char*> lower[] = {{"Ä", "ä"}, {"ẞ", "ß"}};
  String out = LowerCase(S);
  for (const auto& [upper, small] : lower) out = StringReplace(out, upper, small, rfReplaceAll);
  return out;
}

// Routines over the whole grid: ExpandAll, ClearNormalCells, RemoveDuplicates.
template <class W>
std::string WholeGridStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int what = w.Pick(3);
  if (what == 0) {
    // The rows shown again inside the block are its rows again (it is kept by its rows' ids).
    if (m.NumNodes == 0) return "";
    Name << "expand all";
    g.ExpandAll();
    // every contracted node below the fixed rows, and those the expansions show
    for (bool more = true; more;) {
      std::vector<int> nodes;
      for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d)
        if (IsContracted(m.Shown[static_cast<size_t>(d)].Carried[0])) nodes.push_back(d);
      more = !nodes.empty() && w.ExpandNodes(nodes);
    }
    return Name.str();
  }
  if (what == 1) {
    // Without a fixed column the nodes go first, wherever they are: not modelled past the shown rows.
    if (g.FixedCols() == 0 && m.NumNodes > 0) return "";
    std::vector<int> cols;
    for (int c = g.FixedCols(); c < m.Cols(); ++c) cols.push_back(c);
    const int r1 = g.FixedRows(), r2 = g.RowCount() - g.FixedFooters() - 1;
    if (cols.empty() || r1 > r2) return "";
    Name << "clear normal cells";
    g.ClearNormalCells();
    ClearModelCells(w, cols, r1, r2);
    return Name.str();
  }
  const int dc = w.Pick(g.ColCount());
  const int c = m.RealCol(dc);
  const bool doCase = w.Pick(2) == 0;
  Name << "remove duplicates of column " << dc << (doCase ? " by case" : "");
  if (w.Pick(2) == 0) {
    // Letters whose other case is no single letter of its own, or one of another letter: the
    // sharp s and "SS", the dotless i and "I", the dotted capital I and "i" never match; the
    // umlaut matches its capital as the plain letters do.
    static const char* const texts[] = {"ß", "SS", "ss", "ı", "I", "i", "İ", "ä", "Ä", "aß", "Aẞ"};
    Name << " over letters of other alphabets";
    for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d)
      if (!m.InBlock(c, d) && m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)].empty() && w.Pick(3) != 0)
        w.SetText(c, d, texts[w.Pick(11)]);
  }
  g.RemoveDuplicates(dc, doCase);
  // Each row by what it shows in the column: the rows of a block over it show its one value,
  // so all but the first go, and the block shrinks with them (or goes, its first row a
  // repeat of a row above it).
  // The footer rows are no data: they stay whatever they show.
  std::set<String> seen;
  for (int r = g.FixedRows(); r < static_cast<int>(m.Shown.size()) - g.FixedFooters();) {
    const String key = doCase ? m.Shows(c, r) : EachLetterLower(m.Shows(c, r));
    if (seen.insert(key).second) {
      ++r;
    } else {
      // kept by its rows' ids, the block's shown rows are taken again for the next row's read,
      // also when the removal showed the last hidden rows (a contracted node's row that went)
      const bool byIds = !m.Store.empty();
      w.RemoveModelRows(r, 1);
      if (byIds) w.FollowBlockIds();
    }
  }
  // The other alphabets' letters go again: the files the other steps write are not Unicode.
  for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d) {
    const String& t = m.Shown[static_cast<size_t>(d)].Cells[static_cast<size_t>(c)];
    if (!m.InBlock(c, d) && std::any_of(t.begin(), t.end(), [](char x) { return static_cast<unsigned char>(x) >= 0x80; }))
      w.SetText(c, d, "ab");
  }
  return Name.str();
}

template <class W>
std::string RulesStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0:
    case 1: return ClearStep(w, Name);
    case 2:
    case 3: return BlockReshapeStep(w, Name);
    case 4:
    case 5: return TagStep(w, Name);
    default: return WholeGridStep(w, Name);
  }
}

}  // namespace modelwalk
