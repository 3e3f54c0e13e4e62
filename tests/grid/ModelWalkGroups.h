// The model walk's steps for grouping: Group on a column (sorted first or not, the column or the
// header text column hidden or shown), perhaps SubGroup on a second column (the column right of
// it hidden first or not; the sub-headers' values stand in the first one shown) and a column moved,
// swapped, put in or taken out then, now and then QSort or QSortIndexed (the records sorted
// within their groups) and a block merged in the grouped grid, SubUnGroup, then UnGroup; the grid's own rules are
// checked in the grouped state as well (now and then grouped and ungrouped through
// SetGroupColumn). A grid with nodes of its own refuses the grouping. Now and then the floating
// footer is shown or hidden between the last change while grouped and the ungrouping, and
// turned back after it.
// Between Group and UnGroup the grid shows an outline the model does not draw: what the model
// knows is that the pair gives every record back, hidden or shown, in the order the grouping's
// sort (if any) and the sort within the groups left it, with the grouped column's texts and
// hidden flag, and what the cells of that column carried gone with the column while it was
// out. The merged block stands through it: carried
// along when its rows stay together, else dissolved with its text in every cell; a block over
// the grouped column refuses the grouping. Sub-grouping meets the block the same way: refused
// over it, else the block goes along or dissolves, which the grid after UnGroup shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/GroupHeaderMark.h"

namespace modelwalk {

// Where each record of the model came from, read from the sort cross-reference right after
// Group (started from the identity): the records keep their entries in their order, each
// header ranks right after the record above it. From[k] is the real row before the grouping of
// the k-th record, in the order of the grouped grid.
inline std::vector<int> RecordsAfterGroup(TRivErodovOzar& G, int Records) {
  TIntList* xref = G.SortRowXRef();
  std::vector<std::pair<int, int>> ranks;  // (rank, real row now) of every record
  for (int r = 0; r < G.AllRowCount() && r < xref->Count(); ++r) {
    // a header or sub-header by the grouping's mark: a record may carry a node graphic too (one
    // a column's move left in the column that takes the grouped column's place)
    const TCellGraphic* node = G.IsHiddenRow(r) || !G.IsNode(G.DisplRowIndex(r)) ? nullptr : G.GetCellGraphic(0, G.DisplRowIndex(r));
    const bool header = (node != nullptr && (grouping::GroupHeaderTextColumn(node) >= 0 || grouping::IsSubHeader(node))) ||
                        (!G.IsHiddenRow(r) && G.IsSummary(G.DisplRowIndex(r)));
    if (!header) ranks.emplace_back(xref->Items(r), r);
  }
  if (static_cast<int>(ranks.size()) != Records) return {};
  std::vector<int> byRank(ranks.size());
  for (size_t i = 0; i < byRank.size(); ++i) byRank[i] = static_cast<int>(i);
  std::sort(byRank.begin(), byRank.end(), [&](int A, int B) { return ranks[static_cast<size_t>(A)].first < ranks[static_cast<size_t>(B)].first; });
  // byRank[k]: the record that was at real row k; its place now among the records
  std::vector<int> placeOf(ranks.size());
  for (size_t k = 0; k < byRank.size(); ++k) placeOf[static_cast<size_t>(byRank[k])] = static_cast<int>(k);
  std::vector<int> from(ranks.size());
  for (size_t i = 0; i < ranks.size(); ++i) from[i] = placeOf[i];
  return from;
}

// The model's records laid out anew: the record at real row r came from real row From[r];
// hidden records stay hidden at their level.
template <class W>
bool RearrangeModel(W& w, const std::vector<int>& From, std::ostringstream& Name) {
  Model& m = w.M;
  const int rows = static_cast<int>(m.Shown.size() + m.Store.size());
  if (static_cast<int>(From.size()) != rows) {
    ADD_FAILURE() << Name.str() << ": the grouped grid holds " << From.size() << " records of " << rows;
    return false;
  }
  std::vector<Stored> byReal(static_cast<size_t>(rows));
  for (int r = 0, shown = 0; r < rows; ++r) {
    if (m.IsHidden(r)) {
      for (const Stored& s : m.Store)
        if (s.Idx == r) byReal[static_cast<size_t>(r)] = s;
    } else {
      byReal[static_cast<size_t>(r)] = Stored{r, m.Shown[static_cast<size_t>(shown++)], -3};
    }
  }
  std::vector<Row> shown;
  std::vector<Stored> store;
  for (int r = 0; r < rows; ++r) {
    const Stored& s = byReal[static_cast<size_t>(From[static_cast<size_t>(r)])];
    if (s.Level == -3)
      shown.push_back(s.R);
    else
      store.push_back(Stored{r, s.R, s.Level});
  }
  m.Shown = shown;
  m.Store = store;
  return true;
}

// The block after Group and UnGroup: rows laid out apart (other records or a header between
// them) dissolve it, every cell of its rows keeping the text it showed; rows that stayed
// together keep it whole.
// Whether the records at real rows Reals (before the grouping) lie on rows that follow each
// other in the grouped grid: a block over records the grouping puts into different groups, or
// apart within one, is dissolved then, even when UnGroup brings its rows together again.
inline bool TogetherWhenGrouped(TRivErodovOzar& G, const std::vector<int>& Reals) {
  TIntList* xref = G.SortRowXRef();
  std::vector<std::pair<int, int>> ranks;  // (rank, real row now) of every record
  for (int r = 0; r < G.AllRowCount() && r < xref->Count(); ++r)
    if (G.IsHiddenRow(r) || !G.IsNode(G.DisplRowIndex(r))) ranks.emplace_back(xref->Items(r), r);
  std::sort(ranks.begin(), ranks.end());
  for (size_t j = 0; j < Reals.size(); ++j) {
    const size_t k = static_cast<size_t>(Reals[j]);
    if (k >= ranks.size() || (j > 0 && ranks[k].second != ranks[static_cast<size_t>(Reals[0])].second + static_cast<int>(j))) return false;
  }
  return true;
}

// Grouped: whether the block's records lay together in the grouped grid (TogetherWhenGrouped);
// a block in view is asked directly.
template <class W>
void FollowGroupedBlock(W& w, const String& Text, bool Grouped, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  std::vector<int> reals;
  for (int id : m.BIds)
    for (int r = 0; r < static_cast<int>(m.Shown.size() + m.Store.size()); ++r)
      if (w.RealRowOf(r) != nullptr && w.RealRowOf(r)->Id == id) reals.push_back(r);
  bool together = reals.size() == m.BIds.size();
  for (size_t j = 1; together && j < reals.size(); ++j) together = reals[j] == reals[0] + static_cast<int>(j);
  w.FollowBlockIds();
  if (together && (m.By == 0 ? Grouped : g.IsMergedCell(m.Bc, m.Br))) {
    Name << " (the block along)";
    return;
  }
  Name << " (the block dissolved)";
  for (int id : m.BIds)
    for (int c = m.Bc; c < m.Bc + m.Bx; ++c) m.FindRow(id)->Cells[static_cast<size_t>(c)] = Text;
  m.Bc = -1;
  m.BIds.clear();
}

// A block merged while grouped (sub-grouped or not), one column wide, from a record over the
// rows below it, headers among them or not. Ids: the records it covers, top to bottom (header
// rows leave it with UnGroup); Col: its real column once the grouped column is back.
struct GroupedBlock {
  std::vector<int> Ids;
  int Col = -1;
};

template <class W>
GroupedBlock MergeWhileGrouped(W& w, const std::vector<int>& From, int Grouped, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  GroupedBlock made;
  // Kept simple for the model: no block yet, no hidden row, and the grouped grid's records in
  // their real order.
  if (m.Bc >= 0 || !m.Store.empty() || g.RowCount() != g.AllRowCount()) return made;
  const int first = std::max(1, g.FixedCols());
  if (first >= g.AllColCount()) return made;
  const int gc = first + w.Pick(g.AllColCount() - first);
  const int gr = g.FixedRows() + w.Pick(std::max(1, g.RowCount() - g.FixedRows() - 1));
  const int rows = 2 + w.Pick(3);
  const auto record = [&](int r) { return !g.IsNode(r) && !g.IsSummary(r); };
  if (g.IsHiddenColumn(gc) || gr + rows > g.RowCount() - g.FixedFooters() || !record(gr)) return made;
  Name << ", merge (" << gc << "," << gr << ") 1x" << rows << " grouped";
  g.MergeCells(gc, gr, 1, rows);
  for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": merged grouped, rule broken: " << broken;
  if (!g.IsMergedCell(gc, gr)) return made;
  int k = 0;  // the records above, fixed rows too: the k-th record came from real row From[k]
  for (int r = 0; r < gr + rows; ++r) {
    if (!record(r)) continue;
    if (r >= gr) made.Ids.push_back(m.Shown[static_cast<size_t>(From[static_cast<size_t>(k)])].Id);
    ++k;
  }
  made.Col = gc >= Grouped ? gc + 1 : gc;
  return made;
}

// The block merged while grouped after UnGroup: over the records it covered, which follow one
// another again, its base record's text its text; a single record left keeps a plain cell.
template <class W>
void FollowBlockMadeGrouped(W& w, const GroupedBlock& Made, std::ostringstream& Name) {
  Model& m = w.M;
  if (Made.Ids.size() < 2) return;
  std::vector<int> rows;
  for (int d = 0; d < static_cast<int>(m.Shown.size()); ++d)
    if (std::find(Made.Ids.begin(), Made.Ids.end(), m.Shown[static_cast<size_t>(d)].Id) != Made.Ids.end()) rows.push_back(d);
  for (size_t j = 1; j < rows.size(); ++j)
    if (rows[j] != rows[0] + static_cast<int>(j)) {
      ADD_FAILURE() << Name.str() << ": the records of the block made while grouped lie apart";
      return;
    }
  Name << " (the block made while grouped over " << rows.size() << " records)";
  m.Bc = Made.Col;
  m.Bx = 1;
  m.Br = rows[0];
  m.By = static_cast<int>(rows.size());
  m.BIds.clear();
}

// A column moved, swapped, put in or taken out while grouped (perhaps sub-grouped), or the
// column count cut and put back. Cols: the real column of the grouped grid before the change at
// each real column after it (-1: put in); Sub: where the sub-grouped column went (-1: it went).
// A column that holds group values hands them on as it goes; one that holds the sub-groups or
// their texts undoes them as it goes.
struct GroupedColumnChange {
  std::vector<int> Cols;
  int Sub = -1;
  bool Moved = false;
  int From = 0, To = 0;
  bool CutLast = false;  // the last column cut by the count and put back
};

template <class W>
GroupedColumnChange ChangeColumnsWhileGrouped(W& w, int Sub, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  GroupedColumnChange ch;
  const int cols = g.AllColCount();
  for (int x = 0; x < cols; ++x) ch.Cols.push_back(x);
  const int what = w.Pick(5);
  if (what <= 1 && g.ColCount() >= 3) {
    const int a = 1 + w.Pick(g.ColCount() - 1), b = 1 + w.Pick(g.ColCount() - 1);
    const int ra = g.RealColIndex(a), rb = g.RealColIndex(b);
    if (what == 0) {
      Name << ", move column " << a << " to " << b << " grouped";
      g.MoveColumn(a, b);
      const int moved = ch.Cols[static_cast<size_t>(ra)];
      ch.Cols.erase(ch.Cols.begin() + ra);
      ch.Cols.insert(ch.Cols.begin() + rb, moved);
      ch.Moved = ra != rb;
      ch.From = ra;
      ch.To = rb;
    } else {
      Name << ", swap columns " << a << " and " << b << " grouped";
      g.SwapColumns(a, b);
      std::swap(ch.Cols[static_cast<size_t>(ra)], ch.Cols[static_cast<size_t>(rb)]);
    }
  } else if (what == 2) {
    const int at = 1 + w.Pick(cols);
    Name << ", insert column " << at << " grouped";
    g.InsertCols(at, 1);
    w.M.OrderColInserted(at);
    ch.Cols.insert(ch.Cols.begin() + at, -1);
  } else if (what == 3 && cols >= 4) {
    // The group values' column too: they move into the column that takes its place.
    const int x = 1 + w.Pick(cols - 1);
    if (g.IsHiddenColumn(x) || g.ColCount() >= 3) {
      Name << ", remove column " << x << " grouped";
      g.RemoveCols(x, 1);
      w.M.OrderColRemoved(x);
      ch.Cols.erase(ch.Cols.begin() + x);
    }
  } else if (what == 4 && g.ColCount() >= 3 && !g.IsHiddenColumn(cols - 1)) {
    // The last column cut by the count and put back: it comes back with its cells, and the
    // group values, when it held them, stay in the column left of it.
    Name << ", column count cut by 1 and put back grouped";
    g.SetColCount(g.ColCount() - 1);
    for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": cut grouped, rule broken: " << broken;
    g.SetColCount(g.ColCount() + 1);
    w.M.OrderColRemoved(cols - 1);
    w.M.OrderColInserted(cols - 1);
    ch.CutLast = true;
  }
  for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": columns changed grouped, rule broken: " << broken;
  const auto at = std::find(ch.Cols.begin(), ch.Cols.end(), Sub);
  ch.Sub = at != ch.Cols.end() ? static_cast<int>(at - ch.Cols.begin()) : -1;
  return ch;
}

// The model's columns after UnGroup: the change made while grouped (Cols, counted without the
// grouped column Grouped), then the grouped column back at Back.
template <class W>
void ChangeModelColumns(W& w, const GroupedColumnChange& Change, int Grouped, int Back) {
  Model& m = w.M;
  std::vector<int> from;  // the model column before, at each one after (-1: put in)
  for (int x : Change.Cols) from.push_back(x < 0 ? -1 : x >= Grouped ? x + 1 : x);
  // The narrowing's column, cut by the count, does not come back with its cells.
  if (Change.CutLast && !from.empty() && m.NarrowCol() == from.back()) m.NarrowColId = 0;
  from.insert(from.begin() + Back, Grouped);
  const auto rebuild = [&](auto& v, auto fresh) {
    std::decay_t<decltype(v)> out;
    for (int f : from) out.push_back(f >= 0 ? v[static_cast<size_t>(f)] : fresh());
    v = std::move(out);
  };
  for (Row* r : m.AllRows()) {
    rebuild(r->Cells, [] { return String(); });
    rebuild(r->Carried, [] { return String(); });
  }
  rebuild(m.ColIds, [&] { return m.NextColId++; });
  rebuild(m.ColShown, [] { return true; });
  // The recorded order turns with a move by real column, as the grid's turns.
  if (Change.Moved && Change.From < static_cast<int>(m.Order.size()) && Change.To < static_cast<int>(m.Order.size())) {
    const int x = m.Order[static_cast<size_t>(Change.From)];
    m.Order.erase(m.Order.begin() + Change.From);
    m.Order.insert(m.Order.begin() + Change.To, x);
  }
}

// Calc: the grouped grid's calculations run on it too (GroupCalcWhileGrouped), summary rows
// now and then, a column given numbers first.
template <class W>
std::string GroupStep(W& w, std::ostringstream& Name, bool Calc = false) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if ((Calc && g.FixedFooters() > 0) || w.DataRows() < 2 || m.Cols() - g.FixedCols() < 2) return "";
  const int c = g.FixedCols() + w.Pick(m.Cols() - g.FixedCols());
  const bool sorted = w.Pick(2) == 0;
  // now and then the column or the header text column hidden first
  if (w.Pick(4) == 0) {
    const int hide = w.Pick(2) == 0 ? c : (c == 1 ? 2 : 1);
    if (hide < m.Cols() && m.ShownCols() > 2) {
      Name << "hide column " << hide << "; ";
      g.HideColumn(hide);
      m.ColShown[static_cast<size_t>(hide)] = false;
    }
  }
  Name << "group on " << c << (sorted ? " sorted" : "");
  if (m.NumNodes > 0) {
    // the grid's own nodes keep the grouping out
    g.Group(c);
    Name << " (over nodes)";
    return Name.str();
  }
  const std::vector<Row*> all = m.AllRows();
  if (c == 0 && m.Cols() > 1 && std::any_of(all.begin(), all.end(), [](const Row* x) { return IsNodeMark(x->Carried[1]); })) {
    // a node graphic column 0's going would bring into column 0 is a node there: refused alike
    g.Group(c);
    Name << " (over a node graphic in column 1)";
    return Name.str();
  }
  if (m.Bc >= 0 && c >= m.Bc && c < m.Bc + m.Bx && (m.Bx > 1 || (!m.Store.empty() && !m.BIds.empty() ? m.BIds.size() > 1 : m.By > 1))) {
    // the block over the grouped column refuses the grouping
    g.Group(c);
    Name << " (over the block)";
    return Name.str();
  }
  if (m.ShownCols() == 1 && m.ColShown[static_cast<size_t>(c)]) {
    // the only column shown stays: the grouping is refused
    g.Group(c);
    Name << " (the only column shown)";
    return Name.str();
  }
  if ((c == 1 ? 2 : 1) >= m.Cols()) {
    // no column to keep the group values in: the grouping is refused
    g.Group(c);
    Name << " (no text column)";
    return Name.str();
  }
  // The column calculated, counted in the grouped grid, given numbers; summary rows or not.
  const int calcCol = Calc ? w.Pick(m.Cols() - 1) : -1;
  const bool summary = Calc && w.Pick(3) == 0;
  if (Calc) {
    GiveCalcTexts(w, calcCol >= c ? calcCol + 1 : calcCol);
    g.Grouping()->SetSummary(summary);
    if (summary) Name << " with summaries";
  }
  // The block stands through the grouping, kept by its rows' ids, with the text it shows.
  w.KeepBlockIds();
  const String blockText = m.Bc >= 0 ? m.FindRow(m.BIds[0])->Cells[static_cast<size_t>(m.Bc)] : String();
  std::vector<int> footerIds;  // from the bottom up
  for (int k = 1; k <= g.FixedFooters(); ++k) footerIds.push_back(m.Shown[m.Shown.size() - static_cast<size_t>(k)].Id);
  g.SortSettings()->AutoSortForGrouping = sorted;
  g.InitSortXRef();
  const String caption = g.GetAllCell(c, 0);
  const std::vector<int> blockReals = w.BlockReals();
  // now and then through the grouped column's setting, which groups and ungroups as well
  const bool bySetting = w.Pick(3) == 0;
  if (bySetting) {
    Name << " (by SetGroupColumn)";
    g.SetGroupColumn(c);
  } else {
    g.Group(c);
  }
  for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": grouped, rule broken: " << broken;
  const bool blockGrouped = TogetherWhenGrouped(g, blockReals);
  const std::vector<int> from = RecordsAfterGroup(g, static_cast<int>(m.Shown.size() + m.Store.size()));
  // A second column, counted in the grouped grid: its texts go into the sub-headers and back.
  const int sub = g.FixedCols() + w.Pick(std::max(1, g.AllColCount() - g.FixedCols() - 1));
  const bool subGrouped = w.Pick(2) == 0 && sub + 1 < g.AllColCount() && !summary;
  if (subGrouped) {
    // now and then the column right of it hidden first (counted in the grouped grid, the
    // model's column one further on from the grouped one)
    const auto modelCol = [&](int x) { return x >= c ? x + 1 : x; };
    if (w.Pick(3) == 0 && g.ColCount() > 2 && m.ColShown[static_cast<size_t>(modelCol(sub + 1))]) {
      Name << ", hide column " << sub + 1 << " grouped";
      g.HideColumn(sub + 1);
      m.ColShown[static_cast<size_t>(modelCol(sub + 1))] = false;
    }
    // The rows as they stand, each a grouping row or a record with its value in the column.
    std::vector<std::pair<bool, String>> rowsBefore;
    for (int d = 0; d < g.RowCount(); ++d) rowsBefore.emplace_back(g.IsNode(d) || g.IsSummary(d), g.GetRawCellText(sub, d));
    Name << ", sub-group on " << sub;
    g.SubGroup(sub);
    for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": sub-grouped, rule broken: " << broken;
    // Each sub-header shows the value of the record after it in the first column shown right of
    // the sub-grouped one (the one after it when none is shown there).
    int textCol = sub + 1;
    for (int x = sub + 1; x < g.AllColCount(); ++x)
      if (m.ColShown[static_cast<size_t>(modelCol(x))]) {
        textCol = x;
        break;
      }
    size_t k = 0;
    for (int d = 0; d < g.RowCount() && k < rowsBefore.size(); ++d) {
      const TCellGraphic* node = g.IsNode(d) ? g.GetCellGraphic(0, d) : nullptr;
      if (!grouping::IsSubHeader(node)) {
        ++k;
        continue;
      }
      if (rowsBefore[k].first || g.GetRawCellText(textCol, d) != rowsBefore[k].second)
        ADD_FAILURE() << Name.str() << ": the sub-header at " << d << " shows '" << g.GetRawCellText(textCol, d) << "' in column " << textCol << ", its record held '"
                      << rowsBefore[k].second << "'";
    }
  }
  // now and then the records sorted within their groups (sub-groups when sub-grouped) by QSort:
  // the headers stay, and where each record went is read as after Group, the sort started
  // from the identity
  std::vector<int> order = from;
  if (w.Pick(3) == 0 && !from.empty()) {
    const int sc = g.FixedCols() + w.Pick(std::max(1, g.AllColCount() - g.FixedCols()));
    const bool down = w.Pick(2) == 0, indexed = w.Pick(2) == 0;
    Name << ", sort on " << sc << (down ? " down" : " up") << (indexed ? " by index" : "") << " grouped";
    g.InitSortXRef();
    if (indexed) {
      g.SortIndexes()->Clear();
      g.SortIndexes()->AddIndex(sc, !down);
      g.QSortIndexed();
      g.SortIndexes()->Clear();
    } else {
      g.SortSettings()->Column = sc;
      g.SortSettings()->Direction = down ? sdDescending : sdAscending;
      g.QSort();
    }
    for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": sorted grouped, rule broken: " << broken;
    const std::vector<int> moved = RecordsAfterGroup(g, static_cast<int>(from.size()));
    if (moved.size() != from.size()) ADD_FAILURE() << Name.str() << ": the sort took records out of the grouped grid";
    for (size_t k = 0; k < moved.size() && moved.size() == from.size(); ++k) order[k] = from[static_cast<size_t>(moved[k])];
  }
  if (Calc && !from.empty()) {
    GroupCalcWhileGrouped(w, order, c, subGrouped ? sub : -1, calcCol, Name);
    if (w.Pick(2) == 0) GroupCalcWhileGrouped(w, order, c, subGrouped ? sub : -1, w.Pick(g.AllColCount()), Name);
  }
  // now and then columns changed while grouped (the model's block kept out of it)
  GroupedColumnChange change;
  for (int x = 0; x < g.AllColCount(); ++x) change.Cols.push_back(x);
  change.Sub = sub;
  if (m.Bc < 0 && w.Pick(2) == 0) change = ChangeColumnsWhileGrouped(w, sub, Name);
  // The grouped column goes back right of the column left of it (the next one left when that went).
  int left = c - 1;
  while (left >= 0 && std::find(change.Cols.begin(), change.Cols.end(), left) == change.Cols.end()) --left;
  const int back = left < 0 ? 0 : static_cast<int>(std::find(change.Cols.begin(), change.Cols.end(), left) - change.Cols.begin()) + 1;
  if (g.GroupColumn() != back) ADD_FAILURE() << Name.str() << ": the grouped column goes back to " << g.GroupColumn() << ", not " << back;
  // now and then a block merged in the grouped grid, over headers or within one group
  const GroupedBlock made = w.Pick(3) == 0 ? MergeWhileGrouped(w, order, back, Name) : GroupedBlock{};
  // now and then the floating footer shown just before the grouping is undone, its row the
  // last record or summary row, and hidden after it; or one left standing hidden and shown
  // again: the records get their values back either way, and the footer row its text
  const bool footerTurned = (w.FooterIn == 0 ? g.FixedFooters() == 0 : w.FooterIn == 1) && made.Ids.empty() && m.Bc < 0 &&
                            g.RowCount() == g.AllRowCount() && w.Pick(4) == 0;
  if (footerTurned) {
    Name << (w.FooterIn == 1 ? ", floating footer hidden" : ", floating footer shown");
    g.FloatingFooter()->SetVisible(w.FooterIn != 1);
  }
  if (subGrouped && change.Sub >= 0) {
    g.SubUnGroup(change.Sub);
    for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": sub-ungrouped, rule broken: " << broken;
  }
  if (bySetting)
    g.SetGroupColumn(-1);
  else
    g.UnGroup();
  g.Grouping()->SetSummary(false);
  Name << ", ungrouped";
  if (footerTurned) {
    Name << (w.FooterIn == 1 ? ", floating footer shown again" : ", floating footer hidden again");
    g.FloatingFooter()->SetVisible(w.FooterIn == 1);
  }
  g.SortSettings()->AutoSortForGrouping = true;
  if (g.FixedRows() > 0 && g.GetAllCell(back, 0) != caption) ADD_FAILURE() << Name.str() << ": caption '" << g.GetAllCell(back, 0) << "' vs '" << caption << "'";
  if (!RearrangeModel(w, order, Name)) return Name.str();
  // The footer rows are no records: they stay the last rows through the grouping.
  for (int k = 1; k <= g.FixedFooters(); ++k)
    if (m.Shown[m.Shown.size() - static_cast<size_t>(k)].Id != footerIds[static_cast<size_t>(k - 1)])
      ADD_FAILURE() << Name.str() << ": footer row " << k << " from the bottom moved";
  ChangeModelColumns(w, change, c, back);
  if (m.Bc >= 0) FollowGroupedBlock(w, blockText, blockGrouped, Name);
  FollowBlockMadeGrouped(w, made, Name);
  // The column was out of the grid while grouped: its texts come back, what its cells carried
  // does not; old undo steps of its cells are gone with it.
  for (Row* x : m.AllRows()) x->Carried[static_cast<size_t>(back)].clear();
  m.ColIds[static_cast<size_t>(back)] = m.NextColId++;
  return Name.str();
}

}  // namespace modelwalk
