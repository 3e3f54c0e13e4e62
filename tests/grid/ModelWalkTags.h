// The model walk's steps for the tags the grid writes into texts on its own and for the header
// texts of the fixed row and column. Routines driven:
//   one cell: HilightInCell, MarkInCell, then UnHilightInCell, UnMarkInCell (a covered cell of
//     the merged block, its base, a hidden column's cell, fixed cells)
//   a column or a row: HilightInCol, MarkInCol, then UnHilightInCol, UnMarkInCol, a row hidden
//     in between (the removal reaches it); HilightInRow, MarkInRow, then UnHilightInRow,
//     UnMarkInRow
//   any rectangle and tag: TagTextInRange by real or by display columns, then
//     UnTagTextInRange and UnTagTextInHiddenRows over it, a row of it hidden in between
//   headers: SetColumnHeaders, ClearColumnHeaders (every real column of row 0, hidden ones
//     too), SetRowHeaders, ClearRowHeaders (column 0 of the display rows; hidden rows keep
//     their texts), with fixed rows and columns or without; a list that would give the merged
//     block two texts is refused whole
// Every tag step writes texts with "<", "&", entities, mark-up and letters that change length
// when upper-cased into the cells it tags first, compares every cell with the model after the
// tags went in (the block tagged once, where it shows first in the range) and after they came
// out (every text exactly as it was), and writes the walk's own texts back after that, so that
// the sorts and filters of other steps never meet them. Not compared: the tagged text of a cell
// holding a wide text (only that it comes back whole).
// Highlights and marks of a whole row, column or grid are also left in (LeaveTagsStep) for a
// few steps and taken out of the whole grid after them (TakeOutTagsStep), so that the other
// steps meet tagged cells; the highlights of the whole grid now and then through the search
// footer's highlight button (SearchHighlightClick pressed, then let up).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/SearchPanel.h"

namespace modelwalk {

using CellAt = std::pair<int, int>;  // real column, display row

// Texts a tag must not spoil: angles, entities, mark-up, letters whose upper case differs in
// length (a search without case meets them), and a user's own highlight and mark tags.
inline const std::vector<String>& TagTexts() {
  static const std::vector<String> texts{"a<b", "&lt;a", "a&amp;b&", "\xC3\x9F" "a", "\xC4\xB0" "b", "<b>a</b>c",
                                         "a>b<c", "&#60;a", "b&nbsp;a", "aa", "ba&gt;", "a<e>b</e>&#60;", "<hi>b</HI>a"};
  return texts;
}

// A text of the user's holding the highlight and mark tags and an angle reference of its own.
// No closing tag: such a text would count as mark-up, which the editor shows as plain text.
inline const std::vector<String>& UserTaggedTexts() {
  static const std::vector<String> texts{"a<e>b", "<hi>c&#60;", "d&#060;<e>", "<E>a<Hi>", "<HI>b&#62;"};
  return texts;
}
inline const std::vector<String>& SearchTexts() {
  static const std::vector<String> texts{"a", "b", "A", "<", "&", "\xC3\x9F", "ss", "SS", "\xC4\xB0", "i", ";", "a<b", "&lt;"};
  return texts;
}

// The first row a column's or the grid's tags without the fixed cells reach: below the header
// rows a filter level that hid every record lowered (they stand again once the levels go; one
// hidden by hand takes no display row), and no lower than the footer rows.
template <class W>
int FirstTagRow(const W& w) {
  const TRivErodovOzar& g = *w.G;
  const Model& m = w.M;
  if (m.Levels == 0 || g.FixedRows() >= m.FilterFixed) return g.FixedRows();
  int shown = 0;
  while (shown < g.RowCount() && g.RealRowIndex(shown) < m.FilterFixed) ++shown;
  return std::max(g.FixedRows(), std::min(shown, g.RowCount() - g.FixedFooters()));
}

// The cell of the range that is tagged for cell (c, r): a cell of the merged block is tagged
// where the block shows first (its base column, or by display columns its first shown one).
template <class W>
CellAt TagAnchor(const W& w, int c, int r, bool DisplayColumns) {
  const Model& m = w.M;
  if (!m.InBlock(c, r)) return {c, r};
  int col = m.Bc;
  if (DisplayColumns) {
    col = -1;
    for (int k = m.Bc; k < m.Bc + m.Bx && col < 0; ++k)
      if (m.ColShown[static_cast<size_t>(k)]) col = k;
  }
  return {col, m.Br};
}

// Tags put in by Put over the cells In (real column, display row), then taken out by TakeOut
// (given the real row hidden in between, or -1): every cell holds the tagged text, then the text
// it held. Hideable: display rows one of which may be hidden in between.
template <class W>
std::string TagRoundTrip(W& w, std::ostringstream& Name, const String& Tag, const std::vector<CellAt>& In,
                         bool DisplayColumns, bool DoCase, const String& Search, const std::function<void()>& Put,
                         const std::function<void(int)>& TakeOut, const std::vector<int>& Hideable) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  std::set<CellAt> tagged;
  for (const CellAt& x : In)
    if (x.first >= 0 && x.first < m.Cols() && x.second >= 0 && x.second < g.RowCount() && TagAnchor(w, x.first, x.second, DisplayColumns) == x)
      tagged.insert(x);
  // Texts that tags spoil easily, into two of the cells tagged; the old ones come back at the end.
  std::vector<std::pair<CellAt, String>> old;
  for (int k = 0; k < 2 && !tagged.empty(); ++k) {
    auto it = tagged.begin();
    std::advance(it, w.Pick(static_cast<int>(tagged.size())));
    const String t = TagTexts()[static_cast<size_t>(w.Pick(static_cast<int>(TagTexts().size())))];
    old.push_back({*it, m.Shows(it->first, it->second)});
    w.SetText(it->first, it->second, t);
    Name << (k == 0 ? " over '" : ", '") << t << "' at (" << it->first << "," << it->second << ")";
  }
  // What every shown cell reads after the tags went in.
  std::vector<Texts> want(static_cast<size_t>(g.RowCount()), Texts(static_cast<size_t>(m.Cols())));
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < m.Cols(); ++c) {
      const String now = m.Shows(c, r);
      const bool hit = tagged.count(TagAnchor(w, c, r, DisplayColumns)) != 0;
      want[static_cast<size_t>(r)][static_cast<size_t>(c)] = hit ? HilightInHTML(now, Search, Tag, DoCase, false) : now;
    }
  Put();
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < m.Cols(); ++c) {
      const String& x = want[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (g.Cells(c, r) != x && m.Shows(c, r).rfind("|\\", 0) != 0)
        ADD_FAILURE() << Name.str() << ": cell (" << c << "," << r << ") tagged '" << g.Cells(c, r) << "' vs '" << x << "'";
    }
  // Hidden rows keep their texts; a hidden row of the block reads the block, tagged with it.
  const bool blockTagged = m.Bc >= 0 && m.By > 0 && tagged.count(TagAnchor(w, m.Bc, m.Br, DisplayColumns)) != 0;
  for (const Stored& s : m.Store)
    for (int c = 0; c < m.Cols(); ++c) {
      const bool inRows = !m.BIds.empty() ? std::find(m.BIds.begin(), m.BIds.end(), s.R.Id) != m.BIds.end()
                                          : m.By > 1 && s.Idx > m.RealRow(m.Br) && s.Idx < m.RealRow(m.Br + m.By - 1);
      const String now = m.AllCell(c, s.Idx);
      const String x = blockTagged && inRows && c >= m.Bc && c < m.Bc + m.Bx ? HilightInHTML(now, Search, Tag, DoCase, false) : now;
      if (s.Idx < g.AllRowCount() && g.GetAllCell(c, s.Idx) != x)
        ADD_FAILURE() << Name.str() << ": hidden real cell (" << c << "," << s.Idx << ") '" << g.GetAllCell(c, s.Idx) << "' vs '" << x << "'";
    }
  // A row of the range hidden while it holds its tags: the removal must reach it.
  int hidden = -1;
  if (!Hideable.empty() && m.Bc < 0 && w.DataRows() >= 2 && w.Pick(2) == 0) {
    const int d = Hideable[static_cast<size_t>(w.Pick(static_cast<int>(Hideable.size())))];
    // a footer row stays shown: a data row is hidden
    if (d >= g.FixedRows() && d < g.RowCount() - g.FixedFooters()) {
      Name << ", ";
      hidden = g.RealRowIndex(d);
      w.HideByHand(d, Name);
    }
  }
  Name << ", taken out";
  TakeOut(hidden);
  w.TagsGone = {"<" + Tag + ">", "</" + Tag + ">"};
  std::string diff = w.Diff();
  for (const String& broken : g.CheckGridRules(w.TagsGone, w.M.LevelsKept, true)) diff += "rule broken: " + broken + "; ";
  if (!diff.empty()) ADD_FAILURE() << Name.str() << ": " << diff;
  if (hidden >= 0) {
    g.UnHideRow(hidden);
    w.UnHide(hidden);
  }
  for (auto it = old.rbegin(); it != old.rend(); ++it) w.SetText(it->first.first, it->first.second, it->second);
  return Name.str();
}

template <class W>
String SearchText(W& w) {
  return w.Pick(3) == 0 ? w.Text() : SearchTexts()[static_cast<size_t>(w.Pick(static_cast<int>(SearchTexts().size())))];
}

// HilightInCell or MarkInCell, then UnHilightInCell or UnMarkInCell, on any cell.
template <class W>
std::string CellTagStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  if (g.RowCount() < 1) return "";
  const bool mark = w.Pick(2) == 0, doCase = w.Pick(2) == 0;
  // now and then a cell of the block: its base, or a covered one (nothing tagged there)
  int c = w.Pick(w.M.Cols()), r = w.Pick(g.RowCount());
  if (w.M.Bc >= 0 && w.M.By > 0 && w.Pick(2) == 0) {
    c = w.M.Bc + w.Pick(w.M.Bx);
    r = w.M.Br + w.Pick(w.M.By);
  }
  const String search = SearchText(w);
  Name << (mark ? "mark '" : "highlight '") << search << "'" << (doCase ? " by case" : "") << " in cell (" << c << "," << r << ")";
  return TagRoundTrip(
      w, Name, mark ? "e" : "hi", {{c, r}}, false, doCase, search,
      [&] {
        if (mark) g.MarkInCell(doCase, c, r, search);
        else g.HilightInCell(doCase, c, r, search);
      },
      [&](int) {
        if (mark) g.UnMarkInCell(c, r);
        else g.UnHilightInCell(c, r);
      },
      {});
}

// A column's or a row's tags put in and taken out by the column's or row's removal.
template <class W>
std::string LineTagStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.RowCount() < 1 || g.ColCount() < 1) return "";
  const bool mark = w.Pick(2) == 0, doCase = w.Pick(2) == 0, fixed = w.Pick(2) == 0;
  const String search = SearchText(w), tag = mark ? "e" : "hi";
  std::vector<CellAt> in;
  if (w.Pick(2) == 0) {
    const int c = w.Pick(m.Cols());
    const int top = fixed ? 0 : FirstTagRow(w), bottom = fixed ? g.RowCount() - 1 : g.RowCount() - g.FixedFooters() - 1;
    std::vector<int> rows;
    for (int r = top; r <= bottom; ++r) {
      in.push_back({c, r});
      rows.push_back(r);
    }
    Name << (mark ? "mark '" : "highlight '") << search << "'" << (doCase ? " by case" : "") << (fixed ? " with fixed cells" : "") << " in column " << c;
    return TagRoundTrip(
        w, Name, tag, in, false, doCase, search,
        [&] {
          if (mark) g.MarkInCol(fixed, doCase, c, search);
          else g.HilightInCol(fixed, doCase, c, search);
        },
        [&](int) {
          if (mark) g.UnMarkInCol(fixed, c);
          else g.UnHilightInCol(fixed, c);
        },
        rows);
  }
  const int r = w.Pick(g.RowCount());
  int right = g.ColCount() - 1;
  if (!fixed) {
    int shownRight = 0;
    for (int k = 0; k < g.FixedRightCols() && k < m.Cols(); ++k) shownRight += m.ColShown[static_cast<size_t>(m.Cols() - 1 - k)] ? 1 : 0;
    right -= shownRight;
  }
  for (int dc = fixed ? 0 : g.FixedCols(); dc <= right; ++dc) in.push_back({m.RealCol(dc), r});
  Name << (mark ? "mark '" : "highlight '") << search << "'" << (doCase ? " by case" : "") << (fixed ? " with fixed cells" : "") << " in row " << r;
  return TagRoundTrip(
      w, Name, tag, in, true, doCase, search,
      [&] {
        if (mark) g.MarkInRow(fixed, doCase, r, search);
        else g.HilightInRow(fixed, doCase, r, search);
      },
      [&](int) {
        if (mark) g.UnMarkInRow(fixed, r);
        else g.UnHilightInRow(fixed, r);
      },
      {});
}

// TagTextInRange over any rectangle, by real or by display columns, with a tag of its own; then
// UnTagTextInRange over it and UnTagTextInHiddenRows for a row of it hidden in between.
template <class W>
std::string RangeTagStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.RowCount() < 1 || g.ColCount() < 1) return "";
  static const char* const tags[] = {"hi", "e", "x", "mark"};
  const String tag = tags[w.Pick(4)], search = SearchText(w);
  const bool doCase = w.Pick(2) == 0, display = w.Pick(2) == 0;
  const int cols = display ? g.ColCount() : m.Cols();
  TGridRect R;
  R.Left = w.Pick(cols);
  R.Right = std::min(cols - 1, R.Left + w.Pick(3));
  R.Top = w.Pick(g.RowCount());
  R.Bottom = std::min(g.RowCount() - 1, R.Top + w.Pick(4));
  std::vector<CellAt> in;
  std::vector<int> rows;
  for (int r = R.Top; r <= R.Bottom; ++r) {
    for (int c = R.Left; c <= R.Right; ++c) in.push_back({display ? m.RealCol(c) : c, r});
    rows.push_back(r);
  }
  // a row hidden in between leaves the range one row shorter: a range of one row keeps it
  if (rows.size() < 2) rows.clear();
  Name << "tag '" << search << "' as <" << tag << ">" << (doCase ? " by case" : "") << " in " << (display ? "display " : "real ")
       << "columns " << R.Left << ".." << R.Right << ", rows " << R.Top << ".." << R.Bottom;
  return TagRoundTrip(
      w, Name, tag, in, display, doCase, search, [&] { g.TagTextInRange(search, tag, R, doCase, display); },
      [&](int Hidden) {
        // By display columns the tags are taken out of every real column of the rows, as the
        // grid's row removal does: a block shown first in a later column has its base before it.
        TGridRect out = R;
        if (display) {
          out.Left = 0;
          out.Right = m.Cols() - 1;
        }
        if (Hidden >= 0) --out.Bottom;
        g.UnTagTextInRange(tag, out);
        if (Hidden >= 0) g.UnTagTextInHiddenRows(tag, out);
      },
      rows);
}

// A header list entry as the grid writes it into a header cell: "\n" read as a line break.
inline String HeaderText(String s) {
  for (size_t p = s.find("\\n"); p != String::npos; p = s.find("\\n", p + 1)) s.replace(p, 2, "\r");
  return s;
}

// After a header list went into the header cells: a header with a line break is compared at
// once, then written on one line, since the file formats of other steps write a line break
// their own way.
template <class W>
void FlattenHeaderBreaks(W& w, const TStringList& list, const std::ostringstream& Name) {
  if (list.Text().find("\\n") == String::npos) return;
  const std::string diff = w.Diff();
  if (!diff.empty()) ADD_FAILURE() << Name.str() << ": " << diff;
  for (int r = 0; r < w.G->RowCount(); ++r)
    for (int c = 0; c < w.M.Cols(); ++c)
      if (w.M.Shows(c, r).find('\r') != String::npos) w.SetText(c, r, StringReplace(w.M.Shows(c, r), "\r", "", rfReplaceAll));
}

// The header texts: entry i into cell (i, 0) with a fixed row, into cell (0, i) with a fixed
// column ("\n" read as a line break); the clears empty that row or column.
template <class W>
std::string HeadersStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.RowCount() < 1) return "";
  const int what = w.Pick(4);
  const auto entry = [&w] {
    const int k = w.Pick(4);
    return k == 0 ? String() : k == 1 ? w.Text() + "\\n" + w.Text() : w.Text();
  };
  if (what == 0 || what == 1) {
    const bool columns = what == 0;
    const int n = w.Pick((columns ? m.Cols() : g.RowCount()) + 2);
    TStringList list;
    for (int i = 0; i < n; ++i) list.Add(entry());
    Name << "set " << n << (columns ? " column" : " row") << " headers";
    // The header line's final texts (a column's cleared first): a merged block among them
    // that would get two texts refuses the whole list.
    std::vector<Model::Put> puts;
    if (columns && g.FixedRows() > 0)
      for (int c = 0; c < m.Cols(); ++c) puts.push_back({c, 0, c < n ? HeaderText(list.Strings(c)) : String()});
    if (!columns && g.FixedCols() > 0)
      for (int r = 0; r < n && r < g.RowCount(); ++r) puts.push_back({0, r, HeaderText(list.Strings(r))});
    if (columns) g.SetColumnHeaders(&list);
    else g.SetRowHeaders(&list);
    if (!m.Keeps(puts)) Name << " (refused: two texts for the block)";
    else
      for (const Model::Put& p : puts) ModelWrite(m, p.Col, p.Row, p.Value);
    FlattenHeaderBreaks(w, list, Name);
    return Name.str();
  }
  if (what == 2) {
    Name << "clear the column headers";
    g.ClearColumnHeaders();
    for (int c = 0; c < m.Cols(); ++c) ModelWrite(m, c, 0, "");
  } else {
    Name << "clear the row headers";
    g.ClearRowHeaders();
    for (int r = 0; r < g.RowCount(); ++r) ModelWrite(m, 0, r, "");
  }
  return Name.str();
}

// HilightInGrid, HilightInCol, HilightInRow, MarkInGrid, MarkInCol or MarkInRow of a letter,
// the tags left in the grid: the steps that follow meet the tagged cells, until
// TakeOutTagsStep takes them out.
template <class W>
std::string LeaveTagsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  if (g.RowCount() < 1 || g.ColCount() < 1) return "";
  const bool mark = w.Pick(2) == 0, fixed = w.Pick(2) == 0, doCase = w.Pick(2) == 0;
  const String search(1, "abcd"[w.Pick(4)]);
  const int how = w.Pick(3);
  // Now and then a text of the user's with tags of its own goes into a data cell first: it is
  // tagged with the rest, and stays the user's text in every step after, the savers' included.
  if (w.DataRows() > 0 && w.Pick(2) == 0) {
    const int c = w.M.RealCol(w.Pick(g.ColCount())), r = g.FixedRows() + w.Pick(w.DataRows());
    const String t = UserTaggedTexts()[static_cast<size_t>(w.Pick(static_cast<int>(UserTaggedTexts().size())))];
    w.SetText(c, r, t);
    Name << "'" << t << "' at (" << c << "," << r << "), ";
  }
  Name << (mark ? "mark '" : "highlight '") << search << "'" << (doCase ? " by case" : "") << (fixed ? " with fixed cells" : "");
  if (how == 0) {
    const int r = w.Pick(g.RowCount());
    Name << " in row " << r;
    if (mark) g.MarkInRow(fixed, doCase, r, search);
    else g.HilightInRow(fixed, doCase, r, search);
  } else if (how == 1) {
    const int c = w.M.RealCol(w.Pick(g.ColCount()));
    Name << " in column " << c;
    if (mark) g.MarkInCol(fixed, doCase, c, search);
    else g.HilightInCol(fixed, doCase, c, search);
  } else {
    Name << " in the grid";
    if (mark) {
      g.MarkInGrid(fixed, doCase, search);
    } else if (!fixed && w.Pick(2) == 0) {
      // the search footer's highlight button: the data cells, its case box taken as it is
      Name << " by the search footer's highlight button";
      TSearchPanel& panel = *g.SearchPanel();
      // A button still down (highlights taken out without it) is let up first: while down, the
      // new search text would highlight already, and the press would highlight a second time.
      panel.HiliteButton()->SetDown(false);
      panel.Edit()->SetText(search);
      panel.MatchCase()->SetChecked(doCase);
      panel.HiliteButton()->SetDown(true);
      g.SearchHighlightClick(nullptr);
    } else {
      g.HilightInGrid(fixed, doCase, search);
    }
  }
  w.TagsIn = mark ? "e" : "hi";
  w.TagsSearch = search;
  w.TagsCase = doCase;
  w.TagsInSteps = 4 + w.Pick(16);
  Name << ", left in for " << w.TagsInSteps << " steps";
  return Name.str();
}

// The tags LeaveTagsStep left taken out of the whole grid, hidden rows too. With the fixed
// cells every text is what the model holds, and no tag is left anywhere. Without them the data
// cells (below the header rows a filter lowered, above the footer rows, between the fixed
// columns) and the hidden rows among them lose theirs, and every other cell keeps its text as
// it stood; the model holds the untagged texts, which the comparison reads tagged cells as,
// until no tag is left (a later removal takes the rest).
template <class W>
std::string TakeOutTagsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  const Model& m = w.M;
  const bool mark = w.TagsIn == "e", fixed = w.Pick(2) == 0;
  Name << "take the " << (mark ? "marks" : "highlights") << " out of the grid" << (fixed ? "" : " without the fixed cells");
  const int cols = g.AllColCount();
  std::vector<std::vector<String>> before(static_cast<size_t>(g.RowCount()), std::vector<String>(static_cast<size_t>(cols)));
  for (int d = 0; d < g.RowCount(); ++d)
    for (int c = 0; c < cols; ++c) before[static_cast<size_t>(d)][static_cast<size_t>(c)] = g.Cells(c, d);
  if (mark) {
    g.UnMarkInGrid(fixed);
  } else if (fixed && g.SearchPanel()->HiliteButton()->Down()) {
    // the search footer's button let up takes them out, fixed cells too
    Name << " by the search footer's highlight button";
    g.SearchPanel()->HiliteButton()->SetDown(false);
    g.SearchHighlightClick(nullptr);
  } else {
    g.UnHilightInGrid(fixed);
  }
  const int top = fixed ? 0 : FirstTagRow(w), bottom = fixed ? g.RowCount() - 1 : g.RowCount() - g.FixedFooters() - 1;
  const int left = fixed ? 0 : g.FixedCols(), right = fixed ? cols - 1 : cols - g.FixedRightCols() - 1;
  const auto blockCol = [&](int c) { return m.Bc >= 0 && c >= m.Bc && c < m.Bc + m.Bx; };
  bool tagsLeft = false;
  for (int d = 0; d < g.RowCount(); ++d)
    for (int c = 0; c < cols; ++c) {
      const bool reached = d >= top && d <= bottom && c >= left && c <= right;
      tagsLeft = tagsLeft || g.TextTagged(c, d);
      if (m.InBlock(c, d)) continue;
      if (reached && g.TextTagged(c, d))
        ADD_FAILURE() << Name.str() << ": data cell (" << c << "," << d << ") keeps its tags: '" << g.Cells(c, d) << "'";
      if (!reached && g.Cells(c, d) != before[static_cast<size_t>(d)][static_cast<size_t>(c)])
        ADD_FAILURE() << Name.str() << ": cell (" << c << "," << d << ") outside the data cells '" << g.Cells(c, d) << "', was '"
                      << before[static_cast<size_t>(d)][static_cast<size_t>(c)] << "'";
    }
  // The hidden rows between the first and the last data row shown are data rows.
  // A lowered header row hidden by hand is none of them.
  const int headerEnd = fixed || m.Levels == 0 ? 0 : std::max(g.FixedRows(), m.FilterFixed);
  const int after = std::max(top > 0 ? g.RealRowIndex(top - 1) : -1, headerEnd - 1);
  const int until = bottom + 1 < g.RowCount() ? g.RealRowIndex(bottom + 1) : g.AllRowCount();
  for (const Stored& st : m.Store)
    for (int c = 0; c < cols && st.Idx < g.AllRowCount(); ++c) {
      const bool tagged = g.AllCellTagged(c, st.Idx);
      tagsLeft = tagsLeft || tagged;
      if (tagged && !blockCol(c) && st.Idx > after && st.Idx < until && c >= left && c <= right)
        ADD_FAILURE() << Name.str() << ": hidden data cell (" << c << ", real " << st.Idx << ") keeps its tags";
    }
  if (!tagsLeft) {
    w.TagsGone = {"<" + w.TagsIn + ">", "</" + w.TagsIn + ">"};
    w.TagsIn.clear();
  } else {
    if (fixed) ADD_FAILURE() << Name.str() << ": tags left in the grid";
    w.TagsInSteps = 2 + w.Pick(6);
  }
  return Name.str();
}

template <class W>
std::string TagsStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0: return w.Pick(2) == 0 ? LeaveTagsStep(w, Name) : CellTagStep(w, Name);
    case 1: return w.Pick(2) == 0 ? LeaveTagsStep(w, Name) : LineTagStep(w, Name);
    case 2: return RangeTagStep(w, Name);
    default: return HeadersStep(w, Name);
  }
}

}  // namespace modelwalk
