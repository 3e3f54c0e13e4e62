// Random grids for the round trips of the writers and readers (tests/grid/exchange/
// test_round_trip_properties.cpp, tests/app/test_round_trips.cpp): a shape drawn by rapidcheck
// (texts, empty cells anywhere, the first row included, hidden rows and columns, a merged block,
// widths and heights), the grid built from it, and the cells a grid shows, to compare a grid
// read back with the one written. Only test programs that link rapidcheck include it.
#pragma once

#include <rapidcheck.h>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "grid/model/RivErodovOzar.h"
#include "support/HostileNumbers.h"
#include "support/HostileTexts.h"

namespace roundtrip {

using TTable = std::vector<std::vector<String>>;

struct TGridShape {
  int Cols = 1, Rows = 1;      // every column and row, hidden ones included
  std::vector<String> Texts;   // row by row, Rows x Cols, by real index
  std::vector<int> Widths, Heights;
  std::vector<int> HiddenCols, HiddenRows;  // real indexes, none of them fixed
  int MergeCol = -1, MergeRow = -1, MergeW = 1, MergeH = 1;  // real indexes; -1: no block
  const String& Text(int C, int R) const { return Texts[static_cast<size_t>(R * Cols + C)]; }
};

inline void showValue(const TGridShape& S, std::ostream& Out) {
  Out << S.Cols << " x " << S.Rows << " hidden cols";
  for (int c : S.HiddenCols) Out << ' ' << c;
  Out << ", hidden rows";
  for (int r : S.HiddenRows) Out << ' ' << r;
  if (S.MergeCol >= 0) Out << ", block " << S.MergeCol << ',' << S.MergeRow << ' ' << S.MergeW << 'x' << S.MergeH;
  Out << '\n';
  for (int r = 0; r < S.Rows; ++r) {
    for (int c = 0; c < S.Cols; ++c) {
      String t = S.Text(c, r);
      std::ostringstream q;
      for (unsigned char ch : t)
        if (ch < 0x20 || ch == '"' || ch == '\\') q << "\\x" << std::hex << int(ch) << std::dec;
        else q << ch;
      Out << " \"" << q.str().substr(0, 60) << '"';
    }
    Out << '\n';
  }
}

// Texts that break writers and readers: the shared hostile texts and numbers, separators and
// quotes of every kind, line breaks of every kind, and the marks some formats give a meaning.
inline const std::vector<String>& HostileCellTexts() {
  static const std::vector<String> pool = [] {
    std::vector<String> p;
    for (const THostileText& h : HostileTexts()) p.push_back(h.Text);
    for (const THostileNumber& n : kHostileNumbers) p.push_back(n.Text);
    for (const char* t : {"~", "^", "\"\"", "\"", "\"a", "a\"", " lead", "trail ", "a\r\nb", "a\nb", "a\rb",
                          "a\tb\r\nc", "\v", "#", "x,y;z|w", "007", "-0", "0.50000", "1,5", "a  b", "&amp;"})
      p.push_back(t);
    return p;
  }();
  return pool;
}

// rapidcheck scales the range of inRange and elementOf by the size of the case, and the cases
// here are small (CheckProperty): at size 12 a range of 2 to 5 columns gives 2 alone and a list
// of texts its first few. These draw from the whole range at every size (shrinking still goes
// towards the first value); only the lengths of texts grow with the size.
inline rc::Gen<int> AnyInRange(int Min, int Max) { return rc::gen::resize(100, rc::gen::inRange(Min, Max)); }

template <typename T>
rc::Gen<T> AnyOf(const std::vector<T>& Items) {
  return rc::gen::resize(100, rc::gen::elementOf(Items));
}

inline rc::Gen<String> CellTexts() {
  static const std::vector<String> pieces = {"a", "b", "1", " ", ",", ";", "\t", "|", "\"", "\r", "\n", "\r\n",
                                             "\v", "~", "^", "#", "é", "€", "😀", "<", "&"};
  return rc::gen::weightedOneOf<String>(
      {{4, rc::gen::just(String())},
       {3, AnyOf(HostileCellTexts())},
       {3, rc::gen::map(rc::gen::container<std::vector<String>>(AnyOf(pieces)), [](const std::vector<String>& v) {
          String s;
          for (const String& p : v) s += p;
          return s;
        })}});
}

// Small grids: 2 to 5 columns, 1 to 6 rows (one fixed row and column when there is room).
inline rc::Gen<TGridShape> GridShapes(bool Hidden = true, bool Merges = true) {
  return rc::gen::exec([Hidden, Merges] {
    TGridShape s;
    s.Cols = *AnyInRange(2, 6);
    s.Rows = *AnyInRange(2, 7);
    s.Texts = *rc::gen::container<std::vector<String>>(static_cast<size_t>(s.Cols * s.Rows), CellTexts());
    s.Widths = *rc::gen::container<std::vector<int>>(static_cast<size_t>(s.Cols), AnyInRange(8, 200));
    s.Heights = *rc::gen::container<std::vector<int>>(static_cast<size_t>(s.Rows), AnyInRange(8, 80));
    if (Hidden) {
      for (int c = 1; c < s.Cols; ++c)
        if (*AnyInRange(0, 4) == 0 && static_cast<int>(s.HiddenCols.size()) + 2 < s.Cols) s.HiddenCols.push_back(c);
      for (int r = 1; r < s.Rows; ++r)
        if (*AnyInRange(0, 4) == 0 && static_cast<int>(s.HiddenRows.size()) + 2 < s.Rows) s.HiddenRows.push_back(r);
    }
    if (Merges && *AnyInRange(0, 3) == 0) {
      s.MergeCol = *AnyInRange(1, s.Cols);
      s.MergeRow = *AnyInRange(1, s.Rows);
      s.MergeW = *AnyInRange(1, s.Cols - s.MergeCol + 1);
      s.MergeH = *AnyInRange(1, s.Rows - s.MergeRow + 1);
      if (s.MergeW * s.MergeH < 2) s.MergeCol = -1;
    }
    return s;
  });
}

// The grid of a shape, each text first put through Fit (what the format under test can hold).
inline std::unique_ptr<TRivErodovOzar> BuildGrid(const TGridShape& S,
                                                 const std::function<String(const String&)>& Fit = nullptr) {
  std::unique_ptr<TRivErodovOzar> g(New<TRivErodovOzar>(nullptr));
  g->SetColCount(S.Cols);
  g->SetRowCount(S.Rows);
  for (int r = 0; r < S.Rows; ++r)
    for (int c = 0; c < S.Cols; ++c) g->SetCells(c, r, Fit ? Fit(S.Text(c, r)) : S.Text(c, r));
  for (int c = 0; c < S.Cols; ++c) g->SetColWidths(c, S.Widths[static_cast<size_t>(c)]);
  for (int r = 0; r < S.Rows; ++r) g->SetRowHeights(r, S.Heights[static_cast<size_t>(r)]);
  if (S.MergeCol >= 0) {
    for (int c = S.MergeCol; c < S.MergeCol + S.MergeW; ++c)
      for (int r = S.MergeRow; r < S.MergeRow + S.MergeH; ++r)
        if (c != S.MergeCol || r != S.MergeRow) g->SetCells(c, r, "");
    g->MergeCells(S.MergeCol, S.MergeRow, S.MergeW, S.MergeH);
  }
  for (auto it = S.HiddenRows.rbegin(); it != S.HiddenRows.rend(); ++it) g->HideRow(*it);
  for (int c : S.HiddenCols) g->HideColumn(c);
  return g;
}

// The texts a grid shows, row by row: its display columns (every stored column with AllCols),
// a merged block's text in each of its shown cells, or with BlockOnce in its first one only.
inline TTable ShownTexts(TRivErodovOzar& G, bool AllCols = false, bool BlockOnce = false) {
  TTable t;
  const int cols = AllCols ? G.AllColCount() : G.ColCount();
  for (int r = 0; r < G.RowCount(); ++r) {
    t.emplace_back();
    for (int c = 0; c < cols; ++c) {
      const int real = AllCols ? c : G.RealColIndex(c);
      bool first = true;
      if (BlockOnce && !AllCols) {
        const TPoint base = G.ShownBaseCell(c, r);
        first = base.X == c && base.Y == r;
      }
      t.back().push_back(first ? G.Cells(real, r) : String());
    }
  }
  return t;
}

// The cells of Got that differ from Expected, as "col,row: got | expected"; a cell outside
// either table reads empty.
inline std::vector<String> Differences(const TTable& Expected, const TTable& Got) {
  std::vector<String> out;
  size_t rows = std::max(Expected.size(), Got.size());
  auto at = [](const TTable& T, size_t r, size_t c) { return r < T.size() && c < T[r].size() ? T[r][c] : String(); };
  for (size_t r = 0; r < rows; ++r) {
    size_t cols = std::max(r < Expected.size() ? Expected[r].size() : 0, r < Got.size() ? Got[r].size() : 0);
    for (size_t c = 0; c < cols; ++c)
      if (at(Expected, r, c) != at(Got, r, c))
        out.push_back(std::to_string(c) + "," + std::to_string(r) + ": \"" + at(Got, r, c).substr(0, 40) + "\" | \"" +
                      at(Expected, r, c).substr(0, 40) + "\"");
  }
  return out;
}

// Runs a property over Cases random cases with a fixed seed (the same cases on every run, small
// sizes), failing the running test with the shrunk case.
template <typename Testable>
void CheckProperty(const std::string& Name, Testable&& Property, int Cases = 40) {
  rc::detail::TestParams params;
  params.seed = 102;
  params.maxSuccess = Cases;
  params.maxSize = 12;
  rc::detail::TestMetadata meta;
  meta.id = Name;
  meta.description = Name;
  const auto result = rc::detail::checkTestable(std::forward<Testable>(Property), meta, params);
  if (!result.template is<rc::detail::SuccessResult>()) {
    std::ostringstream ss;
    rc::detail::printResultMessage(result, ss);
    ADD_FAILURE() << Name << ": " << ss.str();
  }
}

// Line breaks of every kind as the grid gives them back from a line-based format: CR LF.
inline String CrLfBreaks(const String& Text) {
  String out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else if (Text[i] == '\n') {
      out += "\r\n";
    } else {
      out += Text[i];
    }
  }
  return out;
}

}  // namespace roundtrip
