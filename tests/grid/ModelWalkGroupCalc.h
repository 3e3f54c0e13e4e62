// The model walk's steps for the grouped grid's calculations and for the columns merged by
// content. Routines driven:
//   group calculations (inside GroupStep, between Group and UnGroup): GroupSum, GroupAvg,
//     GroupMin, GroupMax, GroupCount, GroupCustomCalc (OnGroupCalc), GroupCalc with a method
//     outside them, on any column of the grouped grid (the header values' column and hidden
//     columns too), with summary rows or not, sub-grouped or not, a group contracted or not,
//     hidden rows and filter levels standing; the values go into the header (or the summary
//     row) and nowhere else: no record is written, a header keeps its group value, and UnGroup
//     gives the records back as they were
//   columns merged by content: MergedColumns written (Add, SetStrValue, PutItem, Delete),
//     each change running MergedColumnsChanged (every vertical block split, the listed columns
//     merged by content again, the first as the main merge), with the merged block standing,
//     hidden rows and columns and filter levels
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GroupHeaderMark.h"

namespace modelwalk {

// The texts a calculation's column is given before the grouping: numbers, an empty cell (it
// reads 0) and now and then a word (left out of the sums, but an error as the first value of a
// minimum or maximum).
inline const char* const kCalcTexts[] = {"1", "2", "3", "-2", "2.5", "10", "", "x"};

// The number a text reads as; false for a word.
inline bool CalcNumber(const String& Text, long double& Value) {
  const String t = Trim(Text);
  Value = 0;
  if (t.empty() || t == "-") return true;
  if (!(std::isdigit(static_cast<unsigned char>(t[0])) != 0 || t[0] == '-')) return false;
  char* end = nullptr;
  Value = std::strtold(t.c_str(), &end);
  return end != nullptr && *end == 0;
}

// The column Mc of the model given calculation texts in its shown data rows; cells with a
// control keep theirs.
template <class W>
void GiveCalcTexts(W& w, int Mc) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d) {
    if (m.InBlock(Mc, d) || KindOf(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(Mc)]).compare(0, 1, "#") == 0) continue;
    const int pick = w.Pick(16);
    w.SetText(Mc, d, kCalcTexts[pick < 14 ? pick % 7 : 7]);
  }
}

// One calculation on column x of the grouped grid, checked against the model: Order[k] is the
// real row before the grouping of the k-th record (real order of the grouped grid), Grouped
// the column the grouping took out, Sub the sub-grouped column (-1: none), whose values stand
// in the sub-headers, the records' cells left empty. Every cell stays as it was but the
// calculated groups' targets.
template <class W>
void GroupCalcWhileGrouped(W& w, const std::vector<int>& Order, int Grouped, int Sub, int x, std::ostringstream& Name) {
  const bool SubGrouped = Sub >= 0;
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int cols = g.AllColCount();
  const int mc = x >= Grouped ? x + 1 : x;
  // The block keeps the column out: its covered cells count once, at a base the model does
  // not follow into the grouped grid.
  if (m.Bc >= 0 && mc >= m.Bc && mc < m.Bc + m.Bx) return;
  const int method = w.Pick(8);  // 0 and 7: no method, nothing done
  static const char* const names[] = {"GroupCalc 0", "GroupSum", "GroupAvg", "GroupMin", "GroupMax", "GroupCount", "GroupCustomCalc", "GroupCalc 7"};
  // Now and then a group contracted first (not while sub-grouped: its sub-headers would hide).
  int contracted = -1;
  if (!SubGrouped && w.Pick(4) == 0) {
    std::vector<int> headers;
    for (int d = g.FixedRows(); d < g.RowCount(); ++d)
      if (g.IsNode(d)) headers.push_back(d);
    if (!headers.empty()) {
      contracted = headers[static_cast<size_t>(w.Pick(static_cast<int>(headers.size())))];
      Name << ", contract the group at " << contracted;
      g.ContractNode(g.RealRowIndex(contracted));
    }
  }
  Name << ", " << names[method] << " on " << x << (g.IsHiddenColumn(x) ? " (hidden)" : "");
  // The records by real row of the grouped grid, as RecordsAfterGroup counts them.
  std::vector<int> recReal;
  for (int r = 0; r < g.AllRowCount(); ++r) {
    const int d = g.DisplRowIndex(r);
    const bool shownRow = !g.IsHiddenRow(r) && d >= 0;
    if (!(shownRow && (g.IsNode(d) || g.IsSummary(d)))) recReal.push_back(r);
  }
  const auto isRecord = [&](int d) { return !g.IsNode(d) && !g.IsSummary(d); };
  const auto modelText = [&](int d) -> String {
    const int real = g.RealRowIndex(d);
    const auto at = std::lower_bound(recReal.begin(), recReal.end(), real);
    if (at == recReal.end() || *at != real) return String();
    const size_t k = static_cast<size_t>(at - recReal.begin());
    if (k >= Order.size()) return String();
    const Row* row = w.RealRowOf(Order[k]);
    return row == nullptr || x == Sub ? String() : row->Cells[static_cast<size_t>(mc)];
  };
  // Every cell before, and what the model expects the calculation to change.
  std::vector<std::vector<String>> before(static_cast<size_t>(g.RowCount()), std::vector<String>(static_cast<size_t>(cols)));
  // Whether the grid tagged each of them (a search's tags left in); the model's texts hold none.
  std::vector<std::vector<bool>> beforeTagged(static_cast<size_t>(g.RowCount()), std::vector<bool>(static_cast<size_t>(cols)));
  for (int d = 0; d < g.RowCount(); ++d)
    for (int c = 0; c < cols; ++c) {
      before[static_cast<size_t>(d)][static_cast<size_t>(c)] = g.Cells(c, d);
      beforeTagged[static_cast<size_t>(d)][static_cast<size_t>(c)] = g.TextTagged(c, d);
    }
  std::vector<std::vector<String>> want = before;
  bool wantError = false;
  // The group value of the records at display row d (the grouped column's text).
  const auto groupValue = [&](int d) -> String {
    const int real = g.RealRowIndex(d);
    const auto at = std::lower_bound(recReal.begin(), recReal.end(), real);
    if (at == recReal.end() || *at != real || static_cast<size_t>(at - recReal.begin()) >= Order.size()) return String();
    const Row* row = w.RealRowOf(Order[static_cast<size_t>(at - recReal.begin())]);
    return row == nullptr ? String() : row->Cells[static_cast<size_t>(Grouped)];
  };
  for (int d = g.FixedRows(); d < g.RowCount() && method >= 1 && method <= 6;) {
    const ::TCellGraphic* node = g.GetCellGraphic(0, d);
    if (!g.IsNode(d) || node == nullptr || node->CellBoolean) {
      ++d;
      continue;
    }
    // The group runs to the next header of the grid's outline: the next row after d that is a
    // node at the header's level (sub-headers lie inside).
    int end = d + 1;
    while (end < g.RowCount() && !(g.IsNode(end) && g.GetNodeLevel(end) <= g.GetNodeLevel(d))) ++end;
    const bool summary = g.Grouping()->Summary() && end - 1 > d && g.IsSummary(end - 1);
    const int target = summary ? end - 1 : d;
    const int from = d + 1, to = summary ? end - 2 : end - 1;
    // The header's value stands in the column its mark names (column 1, or 2 when 1 was
    // grouped, or where a sub-grouping moved it); it is its records' value.
    const int textCol = grouping::GroupHeaderTextColumn(node);
    if (textCol < 0 || textCol >= cols) ADD_FAILURE() << Name.str() << ": the header at " << d << " names column " << textCol;
    // (a highlight a search left in is no part of the value: a group holds the tagged and
    // the untagged texts alike, its header shows the one its first record held)
    for (int r = from; r <= to && textCol >= 0 && textCol < cols; ++r)
      if (isRecord(r) && groupValue(r) != w.Untagged(before[static_cast<size_t>(d)][static_cast<size_t>(textCol)],
                                                     beforeTagged[static_cast<size_t>(d)][static_cast<size_t>(textCol)])) {
        ADD_FAILURE() << Name.str() << ": the header at " << d << " shows '" << before[static_cast<size_t>(d)][static_cast<size_t>(textCol)] << "', its record at " << r << " held '" << groupValue(r) << "'";
        break;
      }
    if (!(target == d && x == textCol)) {
      long double sum = 0, best = 0;
      int records = 0;
      bool first = true;
      for (int r = from; r <= to; ++r) {
        if (!isRecord(r)) continue;
        ++records;
        long double v = 0;
        const bool number = CalcNumber(modelText(r), v);
        if (first && (method == 3 || method == 4) && !number) wantError = true;
        if (number) {
          sum += v;
          if (first) best = v;
          else best = method == 3 ? std::min(best, v) : std::max(best, v);
        }
        first = false;
      }
      if (wantError) break;
      String value;
      switch (method) {
        case 1: value = Format(g.FloatFormat, {static_cast<double>(sum)}); break;
        case 2: value = Format(g.FloatFormat, {records > 0 ? static_cast<double>(sum / records) : 0.0}); break;
        case 3:
        case 4: value = to >= from ? Format(g.FloatFormat, {static_cast<double>(best)}) : before[static_cast<size_t>(target)][static_cast<size_t>(x)]; break;
        case 5: value = IntToStr(records); break;
        default: value = Format(g.FloatFormat, {static_cast<double>(from * 1000 + to)}); break;
      }
      want[static_cast<size_t>(target)][static_cast<size_t>(x)] = value;
    }
    d = end;
  }
  g.OnGroupCalc = [](TObject*, int, int FromRow, int ToRow, double& Res) { Res = FromRow * 1000 + ToRow; };
  bool raised = false;
  try {
    g.GroupCalc(x, method);
  } catch (const Exception&) {
    raised = true;
  }
  g.OnGroupCalc = nullptr;
  if (raised != wantError) ADD_FAILURE() << Name.str() << ": an error " << (raised ? "raised" : "not raised");
  for (int d = 0; d < g.RowCount() && !raised; ++d)
    for (int c = 0; c < cols; ++c)
      if (g.Cells(c, d) != want[static_cast<size_t>(d)][static_cast<size_t>(c)])
        ADD_FAILURE() << Name.str() << ": (" << c << "," << d << ") '" << g.Cells(c, d) << "', not '" << want[static_cast<size_t>(d)][static_cast<size_t>(c)] << "' (was '"
                      << before[static_cast<size_t>(d)][static_cast<size_t>(c)] << "'" << (isRecord(d) ? ", a record" : ", a header") << ")";
  // A raised calculation wrote the groups before the failing one: the records still stand.
  for (int d = g.FixedRows(); d < g.RowCount() && raised; ++d)
    if (isRecord(d) && g.Cells(x, d) != before[static_cast<size_t>(d)][static_cast<size_t>(x)]) ADD_FAILURE() << Name.str() << ": record " << d << " written";
  for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": calculated grouped, rule broken: " << broken;
  if (contracted >= 0) g.ExpandNode(g.RealRowIndex(contracted));
}

// The blocks the listed columns Cols get from MergedColumnsChanged, read from what each cell
// shows once the vertical blocks are split (After: the model without them): each column's runs
// of equal texts, the first column's whole, another's only between rows that lie in one block
// in every column merging both (the blocks made so far). A block made splits the older blocks
// it meets, After's block too. Check: the grid's blocks compared with the runs.
template <class W>
void ListedColumnsMerged(W& w, Model& After, const std::vector<int>& Cols, bool Check, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  // An edit left open ends with the first change, its text stored into the model meanwhile:
  // the texts are the model's as they stand now; only the block is After's own.
  const int bc = After.Bc;
  After = w.M;
  After.Bc = bc;
  const int first = g.FixedRows(), last = g.RowCount() - g.FixedFooters() - 1;
  const size_t rows = static_cast<size_t>(std::max(0, g.RowCount()));
  // The top row of each row's vertical block, by column (-1: none).
  std::vector<std::vector<int>> top(static_cast<size_t>(After.Cols()), std::vector<int>(rows, -1));
  const auto alike = [&](int a, int b) {
    bool counted = false;
    for (const std::vector<int>& t : top) {
      if (t[static_cast<size_t>(a)] < 0 || t[static_cast<size_t>(b)] < 0) continue;
      counted = true;
      if (t[static_cast<size_t>(a)] != t[static_cast<size_t>(b)]) return false;
    }
    return counted;
  };
  // A run goes on over the rows hidden between two of its shown rows only where they hold its
  // value (the block would cover them).
  const auto hiddenHold = [&](int c, int a, int b) {
    for (int real = After.RealRow(a) + 1; real < After.RealRow(b); ++real)
      if (After.AllCell(c, real) != After.Shows(c, b)) return false;
    return true;
  };
  // The block's real rows: a run over display rows covers the hidden rows between them too.
  std::vector<int> blockReals;
  if (After.Bc >= 0 && !After.BIds.empty() && !After.Store.empty()) {
    for (int r = 0; r < static_cast<int>(After.Shown.size() + After.Store.size()); ++r)
      if (const Row* x = w.RealRowOf(r); x != nullptr && std::find(After.BIds.begin(), After.BIds.end(), x->Id) != After.BIds.end()) blockReals.push_back(r);
  } else if (After.Bc >= 0) {
    for (int d = After.Br; d < After.Br + After.By; ++d) blockReals.push_back(After.RealRow(d));
  }
  for (size_t i = 0; i < Cols.size(); ++i) {
    const int c = Cols[i];
    std::vector<int>& mine = top[static_cast<size_t>(c)];
    for (int d = first; d <= last;) {
      int e = d + 1;
      while (e <= last && After.Shows(c, e) == After.Shows(c, e - 1) && (i == 0 || alike(e - 1, e)) &&
             hiddenHold(c, e - 1, e))
        ++e;
      if (e - d > 1) {
        // the older blocks of the column it meets go whole
        for (int r = d; r < e; ++r)
          if (const int old = mine[static_cast<size_t>(r)]; old >= 0)
            for (size_t k = static_cast<size_t>(old); k < rows && mine[k] == old; ++k) mine[k] = -1;
        for (int r = d; r < e; ++r) mine[static_cast<size_t>(r)] = d;
        const int from = After.RealRow(d), to = After.RealRow(e - 1);
        if (After.Bc >= 0 && c >= After.Bc && c < After.Bc + After.Bx)
          for (int r : blockReals)
            if (r >= from && r <= to) After.Bc = -1;
      }
      d = e;
    }
  }
  for (size_t i = 0; i < Cols.size() && Check; ++i) {
    const int c = Cols[i];
    for (int r = first; r <= last; ++r) {
      const int want = top[static_cast<size_t>(c)][static_cast<size_t>(r)] >= 0 ? top[static_cast<size_t>(c)][static_cast<size_t>(r)] : r;
      if (want == r && After.Covered(c, r)) continue;
      const TPoint base = g.BaseCell(c, r);
      if (base.X != c || base.Y != want)
        ADD_FAILURE() << Name.str() << ": (" << c << "," << r << ") based at (" << base.X << "," << base.Y << "), not (" << c << "," << want << ")";
    }
  }
}

// MergedColumns written: every change splits the vertical blocks and merges the listed columns
// by content again (the first as the main merge). The list is emptied at the end, which leaves
// no vertical block: the model's block goes when it spans rows (hidden ones too), a block one
// row high stays unless a run took one of its cells.
template <class W>
std::string MergedColumnsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Cols() < 3) return "";
  TIntList* list = g.MergedColumns();
  const int n = 1 + w.Pick(3);
  std::vector<int> cols;
  for (int i = 0; i < n; ++i) {
    const int c = 1 + w.Pick(m.Cols() - 1);
    // a control's cell is its own: no run takes it
    for (Row* x : m.AllRows())
      if (KindOf(x->Carried[static_cast<size_t>(c)]).compare(0, 1, "#") == 0) return "";
    cols.push_back(c);
  }
  const bool put = n > 1 && w.Pick(3) == 0;  // the last entry written over the first
  const bool asText = w.Pick(3) == 0;          // the entries written as one text
  Name << "merged columns";
  for (int c : cols) Name << " " << c;
  if (put) Name << " (the last written over the first)";
  if (asText) Name << " as text";
  // The model's block as each change leaves it.
  Model after = m;
  // (its rows by id while rows are hidden, hidden ones too)
  const size_t rows = !after.BIds.empty() && !after.Store.empty() ? after.BIds.size() : static_cast<size_t>(after.By);
  if (after.Bc >= 0 && rows > 1) after.Bc = -1;
  std::vector<int> listed;
  String text;
  for (int c : cols) text += (text.empty() ? "" : ",") + IntToStr(c);
  if (asText) list->SetStrValue(text);
  // Each change rebuilds from the blocks the one before left; the last one's are compared.
  for (size_t i = 0; i < cols.size(); ++i) {
    if (!asText) list->Add(cols[i]);
    listed.push_back(cols[i]);
    ListedColumnsMerged(w, after, listed, !put && i + 1 == cols.size(), Name);
    for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": merged column added, rule broken: " << broken;
  }
  if (put) {
    list->PutItem(0, cols.back());
    listed.front() = cols.back();
    ListedColumnsMerged(w, after, listed, true, Name);
  }
  while (list->Count() > 0) {
    list->Delete(list->Count() - 1);
    for (const String& broken : g.CheckGridRules({}, w.M.LevelsKept, true)) ADD_FAILURE() << Name.str() << ": merged column taken out, rule broken: " << broken;
  }
  if (after.Bc < 0) {
    m.Bc = -1;
    m.BIds.clear();
  }
  return Name.str();
}

}  // namespace modelwalk
