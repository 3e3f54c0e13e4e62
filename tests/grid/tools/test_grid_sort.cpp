// Sorting rows: the comparison styles and blank placement, ties broken on the next column,
// indexed sorts, fixed and footer rows kept in place, the way back to the unsorted order, and
// the short text form of a sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include <unistd.h>

#include "ToolsFixture.h"
#include "grid/tools/GridFilter.h"
#include "classlib/Colors.h"
#include "classlib/Messages.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"

using namespace gridtools;

namespace {

String DateText(int Day, int Month, int Year) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%d", Day, Month, Year);
  return buf;
}

void UseStyle(TRivErodovOzar& Grid, TSortStyle Style) {
  Grid.OnGetFormat = [Style](TObject*, int, TSortStyle& AStyle, String&, String&) { AStyle = Style; };
}

std::unique_ptr<TGrid> OneColumn(const std::vector<String>& Texts) {
  std::vector<std::vector<String>> rows;
  for (size_t i = 0; i < Texts.size(); ++i) rows.push_back({Texts[i], IntToStr(static_cast<int>(i))});
  return GridOf(rows);
}

TEST(GridSortCompare, NumbersReadTheirLongestNumericPrefixAndTextsGoAfterThem) {
  struct Case {
    const char* Name;
    std::vector<String> In;
    TSortDirection Direction;
    std::vector<String> Out;
  };
  const Case cases[] = {
      {"units and signs", {"12 kg", "13", "-3x", "11", "1.5x", "2"}, sdAscending, {"-3x", "1.5x", "2", "11", "12 kg", "13"}},
      {"texts after numbers", {"b", "10", "a", "9"}, sdAscending, {"9", "10", "a", "b"}},
      {"descending", {"b", "10", "a", "9"}, sdDescending, {"b", "a", "10", "9"}},
      {"blank counts as 0", {"5", "", "-1"}, sdAscending, {"-1", "", "5"}},
      {"exponent", {"1e3", "999", "2E-1"}, sdAscending, {"2E-1", "999", "1e3"}},
  };
  for (const Case& c : cases) {
    auto grid = OneColumn(c.In);
    UseStyle(*grid, ssNumeric);
    grid->SortSettings()->Full = false;
    grid->Sort(0, c.Direction);
    EXPECT_EQ(Column(*grid, 0), c.Out) << c.Name;
  }
}

// With texts the numbers cannot order, every pivot gives the same order.
TEST(GridSortCompare, AMixedNumericColumnSortsTheSameFromAnyStartingOrder) {
  std::vector<String> texts = {"x", "12 kg", "", "3", "-3x", "abc", "1.5x", "7", "b", "0.5", "13"};
  std::vector<String> expected;
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(texts.begin(), texts.end(), rng);
    auto grid = OneColumn(texts);
    UseStyle(*grid, ssNumeric);
    grid->SortSettings()->Full = false;
    grid->Sort(0, sdAscending);
    std::vector<String> got = Column(*grid, 0);
    if (expected.empty()) expected = got;
    EXPECT_EQ(got, expected) << "round " << round;
  }
  EXPECT_EQ(expected, (std::vector<String>{"-3x", "", "0.5", "1.5x", "3", "7", "12 kg", "13", "abc", "b", "x"}));
}

// The automatic style is the column's, not the first cell's of each comparison: every input
// order of the same values sorts to the same result.
TEST(GridSortCompare, TheAutomaticStyleIsDecidedOncePerColumnSoEveryInputOrderSortsAlike) {
  struct Case {
    const char* Name;
    std::vector<String> Values;
    TSortDirection Direction;
    bool IgnoreBlanks;
    std::vector<String> Out;
  };
  const Case cases[] = {
      {"a blank counts as 0", {"-2", "", "-1"}, sdAscending, false, {"-2", "-1", ""}},
      {"a blank counts as 0, descending", {"-2", "", "-1"}, sdDescending, false, {"", "-1", "-2"}},
      {"a blank placed last", {"-2", "", "-1"}, sdAscending, true, {"-2", "-1", ""}},
      {"a number with a unit", {"10", "5 kg", "9"}, sdAscending, false, {"5 kg", "9", "10"}},
      {"texts after every number", {"b", "10", "a", "9 m"}, sdAscending, false, {"9 m", "10", "a", "b"}},
      {"texts only", {"b", "10 kg", "a", "9 kg"}, sdAscending, false, {"10 kg", "9 kg", "a", "b"}},
      {"dates with a blank", {"05/03/2024", "", "28/02/2024"}, sdAscending, false, {"", "28/02/2024", "05/03/2024"}},
  };
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "dd/mm/yyyy";
  for (const Case& c : cases) {
    std::vector<String> in = c.Values;
    std::sort(in.begin(), in.end());
    int orders = 0;
    do {
      auto grid = OneColumn(in);
      grid->SortSettings()->Full = false;
      grid->SortSettings()->IgnoreBlanks = c.IgnoreBlanks;
      grid->SortSettings()->BlankPos = blLast;
      grid->Sort(0, c.Direction);
      EXPECT_EQ(Column(*grid, 0), c.Out) << c.Name << ", input order " << orders;
      ++orders;
    } while (std::next_permutation(in.begin(), in.end()));
  }
  ResetFormatSettings();
}

TEST(GridSortCompare, BlanksGoFirstOrLastInEitherDirection) {
  for (TSortBlankPosition pos : {blFirst, blLast}) {
    for (TSortDirection dir : {sdAscending, sdDescending}) {
      auto grid = OneColumn({"3", "", "1", "", "2"});
      UseStyle(*grid, ssNumeric);
      grid->SortSettings()->IgnoreBlanks = true;
      grid->SortSettings()->BlankPos = pos;
      grid->SortSettings()->Full = false;
      grid->Sort(0, dir);
      std::vector<String> numbers = dir == sdAscending ? std::vector<String>{"1", "2", "3"} : std::vector<String>{"3", "2", "1"};
      std::vector<String> expected = numbers;
      if (pos == blFirst)
        expected.insert(expected.begin(), {"", ""});
      else
        expected.insert(expected.end(), {"", ""});
      EXPECT_EQ(Column(*grid, 0), expected) << pos << " " << dir;
    }
  }
}

TEST(GridSortCompare, CaseStylesAndDetectedStyles) {
  auto grid = OneColumn({"b", "ABC", "abc", "B"});
  grid->SortSettings()->AutoFormat = false;
  grid->SortSettings()->IgnoreCase = true;
  grid->SortSettings()->Full = false;
  grid->Sort(0, sdAscending);
  // Equal when upper-cased; the texts themselves then put capitals first.
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"ABC", "abc", "B", "b"}));

  grid->SortSettings()->IgnoreCase = false;
  grid->Sort(0, sdAscending);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"ABC", "B", "abc", "b"}));

  // Detected: "10" is a number, so the column compares as numbers, not as text.
  auto numbers = OneColumn({"10", "9", "100"});
  numbers->Sort(0, sdAscending);
  EXPECT_EQ(Column(*numbers, 0), (std::vector<String>{"9", "10", "100"}));
}

// Cells the search footer highlighted sort as the person sees them: by their text without the
// highlight's tags and escaped angles, numbers as numbers, dates as dates.
TEST(GridSortCompare, HighlightedCellsSortByTheirTextAsItWas) {
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "dd/mm/yyyy";
  const struct {
    const char* Name;
    std::vector<String> In;
    const char* Search;
    std::vector<String> Out;
  } cases[] = {
      {"texts", {"b", "ab", "c", "bb"}, "b", {"ab", "b", "bb", "c"}},
      {"numbers", {"12", "3", "21", "100"}, "1", {"3", "12", "21", "100"}},
      {"angles", {"a<1", "a'1"}, "1", {"a'1", "a<1"}},
      {"dates", {DateText(2, 1, 2020), DateText(1, 2, 2019), DateText(3, 1, 2018)}, "/",
       {DateText(3, 1, 2018), DateText(1, 2, 2019), DateText(2, 1, 2020)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = OneColumn(c.In);
    grid->SortSettings()->Full = false;
    grid->HilightInGrid(false, false, c.Search);
    grid->Sort(0, sdAscending);
    grid->UnHilightInGrid(false);
    EXPECT_EQ(Column(*grid, 0), c.Out);
  }
  ResetFormatSettings();
}

TEST(GridSortCompare, DatesAndTimesAreDetectedAndCompareAsMoments) {
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "dd/mm/yyyy";
  auto dates = OneColumn({"05/03/2024", "28/02/2024", "01/12/2023"});
  dates->Sort(0, sdAscending);
  EXPECT_EQ(Column(*dates, 0), (std::vector<String>{"01/12/2023", "28/02/2024", "05/03/2024"}));
  auto times = OneColumn({"10:05", "9:30", "23:00:01"});
  times->Sort(0, sdDescending);
  EXPECT_EQ(Column(*times, 0), (std::vector<String>{"23:00:01", "10:05", "9:30"}));
  ResetFormatSettings();
}

TEST(GridSortCompare, CustomAndRawStylesAskTheirEvents) {
  auto grid = OneColumn({"aaa", "b", "cc"});
  UseStyle(*grid, ssCustom);
  grid->SortSettings()->Full = false;
  grid->OnCustomCompare = [](TObject*, const String& A, const String& B, int& Res) {
    Res = A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
  };
  grid->Sort(0, sdAscending);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"b", "cc", "aaa"}));
  UseStyle(*grid, ssRaw);
  grid->OnRawCompare = [&](TObject*, int ACol, int R1, int R2, int& Res) {
    Res = -grid->GetRawCellText(ACol, R1).compare(grid->GetRawCellText(ACol, R2));
    Res = Res > 0 ? 1 : (Res < 0 ? -1 : 0);
  };
  grid->Sort(0, sdAscending);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"cc", "b", "aaa"}));
}

TEST(GridSort, TiesAreBrokenByTheNextColumnsAndFixedRowsAndFootersStay) {
  auto grid = GridOf({{"2", "b"}, {"1", "z"}, {"2", "a"}, {"1", "y"}, {"sum", "footer"}});
  grid->SetFixedFooters(1);
  grid->Sort(0, sdAscending);
  EXPECT_EQ(Column(*grid, 0, 0), (std::vector<String>{"c0", "1", "1", "2", "2", "sum"}));
  EXPECT_EQ(Column(*grid, 1, 0), (std::vector<String>{"c1", "y", "z", "a", "b", "footer"}));
  EXPECT_EQ(grid->RowCount(), 6);
}

// A check box compares by the box of the row being sorted, also with rows hidden (whose real
// rows are not the sorted rows): read anywhere else, a row and its own copy as the pivot differ
// and the order breaks.
TEST(GridSort, CheckBoxesCompareByTheSortedRowsOwnBoxesWithRowsHidden) {
  struct Case {
    const char* Name;
    int BoxCol;   // a check box in every data row of this column, ticked by its row's "t"
    int SortCol;  // ties on it go on to the column of boxes
  };
  const Case cases[] = {{"on the boxes", 1, 1}, {"ties broken by the boxes", 1, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = GridOf({{"cd", "t"}, {"a", "f"}, {"x", "t"}, {"ab", "f"}, {"b", "t"}, {"d", "f"}, {"cd", "f"},
                        {"ba", "t"}, {"cd", "t"}, {"a", "t"}});
    for (int r = 1; r < grid->RowCount(); ++r) grid->AddCheckBox(k.BoxCol, r, grid->Cells(1, r) == "t", false);
    grid->HideRow(3);
    grid->Sort(k.SortCol, sdAscending);
    std::vector<String> rows;
    for (int r = 1; r < grid->RowCount(); ++r) rows.push_back(grid->Cells(0, r) + (grid->IsChecked(1, grid->RealRowIndex(r)) ? "+" : "-"));
    std::vector<String> sorted = rows;
    // a ticked box after an empty one
    auto ticks = [](const String& a, const String& b) { return a.back() == '-' && b.back() == '+'; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const String& a, const String& b) {
      const String ta = a.substr(0, a.size() - 1), tb = b.substr(0, b.size() - 1);
      return k.SortCol == 1 ? ticks(a, b) : ta < tb || (ta == tb && ticks(a, b));
    });
    if (k.SortCol == 1) {  // only the boxes are in order
      for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].back(), sorted[i].back()) << i;
    } else {
      EXPECT_EQ(rows, sorted);
    }
  }
}

TEST(GridSort, ASingleColumnSortMovesOnlyThatColumn) {
  auto grid = GridOf({{"c", "1"}, {"a", "2"}, {"b", "3"}});
  grid->SortSettings()->SingleColumn = true;
  grid->SortSettings()->Full = false;
  grid->Sort(0, sdAscending);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"a", "b", "c"}));
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3"}));
}

TEST(GridSort, ANegativeColumnDoesNothingAndAnEmptyIndexListRaisesFirst) {
  auto grid = GridOf({{"b"}, {"a"}});
  grid->SortSettings()->Column = -1;
  grid->QSort();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"b", "a"}));
  try {
    grid->QSortIndexed();
    FAIL() << "no error";
  } catch (const ERivGridError& e) {
    EXPECT_STREQ(e.what(), "No indexes specified for indexed sort");
  }
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"b", "a"}));
  EXPECT_EQ(grid->SortRowXRef()->Count(), 0) << "the grid was not touched";
}

TEST(GridSort, AnIndexedSortTakesEachColumnInItsOwnDirection) {
  auto grid = GridOf({{"x", "1", "p"}, {"y", "2", "q"}, {"x", "3", "r"}, {"y", "1", "s"}});
  grid->SortIndexes()->AddIndex(0, false);
  grid->SortIndexes()->AddIndex(1, true);
  grid->QSortIndexed();
  EXPECT_EQ(Column(*grid, 2), (std::vector<String>{"s", "q", "p", "r"}));
  grid->SortSettings()->IndexShow = true;
  EXPECT_EQ(grid->SortSettings()->SaveToString(), "i;d0;u1");
}

// A large random table: each column in each direction comes out ordered, and the way back
// restores every row whole.
TEST(GridSort, LargeTablesSortByNumberTextAndDateAndUnsortBack) {
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "dd/mm/yyyy";
  std::mt19937 rng(44);
  const int n = 3000;
  std::vector<std::vector<String>> rows;
  for (int i = 0; i < n; ++i) {
    const int day = 1 + static_cast<int>(rng() % 28), month = 1 + static_cast<int>(rng() % 12);
    const int year = 1990 + static_cast<int>(rng() % 30);
    rows.push_back({FloatToStr((static_cast<int>(rng() % 20000) - 10000) / 10.0), "sp" + IntToStr(static_cast<int>(rng() % 5000)),
                    DateText(day, month, year), IntToStr(i)});
  }
  auto grid = GridOf(rows);
  const std::vector<String> original = Column(*grid, 3);
  auto numberOf = [](const String& S) { return StrToFloat(S); };
  auto dateOf = [](const String& S) { return StrToInt(S.substr(6)) * 10000 + StrToInt(S.substr(3, 2)) * 100 + StrToInt(S.substr(0, 2)); };
  for (TSortDirection dir : {sdAscending, sdDescending}) {
    grid->Sort(0, dir);
    std::vector<String> c = Column(*grid, 0);
    for (size_t i = 1; i < c.size(); ++i)
      ASSERT_TRUE(dir == sdAscending ? numberOf(c[i - 1]) <= numberOf(c[i]) : numberOf(c[i - 1]) >= numberOf(c[i])) << i;
    grid->Sort(1, dir);
    c = Column(*grid, 1);
    for (size_t i = 1; i < c.size(); ++i) ASSERT_TRUE(dir == sdAscending ? c[i - 1] <= c[i] : c[i - 1] >= c[i]) << i;
    grid->Sort(2, dir);
    c = Column(*grid, 2);
    for (size_t i = 1; i < c.size(); ++i)
      ASSERT_TRUE(dir == sdAscending ? dateOf(c[i - 1]) <= dateOf(c[i]) : dateOf(c[i - 1]) >= dateOf(c[i])) << i;
  }
  grid->QUnSort();
  EXPECT_EQ(Column(*grid, 3), original);
  for (int r = 1; r <= n; ++r) ASSERT_EQ(grid->Cells(1, r), rows[static_cast<size_t>(r - 1)][1]) << r;
  ResetFormatSettings();
}

// Rows moved (by the grid or by a header drag) between a sort and its undo: unsorting still puts
// every row back where it stood before the sort, the moved ones too.
TEST(GridSort, UnsortingAfterRowMovesGivesBackTheOrderBeforeTheSort) {
  auto grid = GridOf({{"d", "0"}, {"b", "1"}, {"e", "2"}, {"a", "3"}, {"c", "4"}, {"f", "5"}});
  grid->Sort(0, sdAscending);
  ASSERT_EQ(Column(*grid, 0), (std::vector<String>{"a", "b", "c", "d", "e", "f"}));
  grid->MoveRow(1, 5);
  grid->MoveRow(4, 2);
  grid->QUnSort();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"0", "1", "2", "3", "4", "5"}));
}

// Rows inserted and removed between a sort and its undo: unsorting gives the rows left their
// order before the sort, and a new row stays under the row it was inserted below.
TEST(GridSort, UnsortingAfterRowsInsertedAndRemovedGivesBackTheOrderBeforeTheSort) {
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> change;
    std::vector<String> unsorted;
  };
  auto insert = [](int Row) {
    return [Row](TRivErodovOzar& g) {
      g.InsertRows(Row, 1);
      g.SetCells(1, Row, "new");
    };
  };
  // Sorted, rows 1 to 6 hold a, b, c, d, e, f.
  const Case cases[] = {
      {"two removed", [](TRivErodovOzar& g) { g.RemoveRows(2, 2); }, {"0", "2", "3", "5"}},
      {"the last removed by RemoveRowsEx", [](TRivErodovOzar& g) { g.RemoveRowsEx(6, 1); }, {"0", "1", "2", "3", "4"}},
      {"inserted under b", insert(3), {"0", "1", "new", "2", "3", "4", "5"}},
      {"inserted first", insert(1), {"new", "0", "1", "2", "3", "4", "5"}},
      {"inserted last", insert(7), {"0", "1", "2", "3", "4", "5", "new"}},
      {"removed, then inserted",
       [&insert](TRivErodovOzar& g) {
         g.RemoveRows(1, 1);
         insert(2)(g);
       },
       {"0", "1", "new", "2", "4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = GridOf({{"d", "0"}, {"b", "1"}, {"e", "2"}, {"a", "3"}, {"c", "4"}, {"f", "5"}});
    grid->Sort(0, sdAscending);
    ASSERT_EQ(Column(*grid, 0), (std::vector<String>{"a", "b", "c", "d", "e", "f"}));
    c.change(*grid);
    grid->QUnSort();
    EXPECT_EQ(Column(*grid, 1), c.unsorted);
    // A sort after the change starts from the order the rows have now and is undone as well.
    grid->Sort(1, sdDescending);
    grid->QUnSort();
    EXPECT_EQ(Column(*grid, 1), c.unsorted);
  }
}

// The row count changed under a footer row between a sort and its undo (the footer row going
// with the last row, rows appended from a file above it): unsorting gives the rows left their
// order before the sort, the new rows after them, and the footer row stays last.
TEST(GridSort, UnsortingAfterTheRowCountChangesUnderAFooterRowKeepsTheFooterLast) {
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> change;
    std::vector<String> unsorted;
  };
  const String path = ::testing::TempDir() + "sorted_then_appended_" + std::to_string(getpid()) + ".csv";
  // Sorted, rows 1 to 5 hold a, b, c, d, e (ids 3, 1, 4, 0, 2); row 6 is the footer row.
  const Case cases[] = {
      {"two rows cut", [](TRivErodovOzar& g) { g.SetRowCount(5); }, {"1", "3", "4", "f"}},
      {"two rows added", [](TRivErodovOzar& g) { g.SetRowCount(9); }, {"0", "1", "2", "3", "4", "", "", "f"}},
      {"rows appended from a file", [&path](TRivErodovOzar& g) { g.InsertFromCSV(path, 0); },
       {"0", "1", "2", "3", "4", "7", "8", "f"}},
      {"cut, then added",
       [](TRivErodovOzar& g) {
         g.SetRowCount(4);
         g.SetRowCount(6);
       },
       {"1", "3", "4", "0", "f"}},  // the rows cut come back with their cells, as new rows
  };
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x,7\ny,8\n", f);
    std::fclose(f);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = GridOf({{"d", "0"}, {"b", "1"}, {"e", "2"}, {"a", "3"}, {"c", "4"}, {"sum", "f"}});
    grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
    grid->FloatingFooter()->SetVisible(true);
    grid->Sort(0, sdAscending);
    ASSERT_EQ(Column(*grid, 1), (std::vector<String>{"3", "1", "4", "0", "2", "f"}));
    c.change(*grid);
    grid->QUnSort();
    EXPECT_EQ(Column(*grid, 1), c.unsorted);
  }
  std::remove(path.c_str());
}

// Rows hidden and shown between a sort and its undo (filters at one and two levels, rows hidden
// by hand): unsorting puts every record back where it stood before the sort.
namespace unsort_hidden {

// Records (column 0, column 1, id); the ids read 0..5 in the order before any sort.
std::unique_ptr<TGrid> Records() {
  return GridOf({{"k", "4", "0"}, {"d", "9", "1"}, {"k", "2", "2"}, {"k", "3", "3"}, {"d", "1", "4"}, {"k", "1", "5"}});
}

void FilterRows(TRivErodovOzar& Grid, int Col, const String& Condition) {
  Grid.Filter()->Clear();
  TFilterData* f = Grid.Filter()->Add();
  f->Column = static_cast<int16_t>(Col);
  f->Condition = Condition;
  Grid.ApplyFilter();
}

}  // namespace unsort_hidden

TEST(GridSort, UnsortingAfterRowsHiddenOrShownGivesBackTheOrderBeforeTheSort) {
  using namespace unsort_hidden;
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> steps;  // ends with the undo of the sort
    std::vector<String> ids;
  };
  const std::vector<String> all{"0", "1", "2", "3", "4", "5"};
  const Case cases[] = {
      {"filter removed, then undone",
       [](TRivErodovOzar& g) {
         FilterRows(g, 0, "k");
         g.Sort(1, sdAscending);
         g.RemoveAllFilters();
         g.QUnSort();
       },
       all},
      {"undone under the filter",
       [](TRivErodovOzar& g) {
         FilterRows(g, 0, "k");
         g.Sort(1, sdAscending);
         g.QUnSort();
       },
       all},
      {"a row hidden by hand and shown again",
       [](TRivErodovOzar& g) {
         g.Sort(1, sdAscending);
         g.HideRow(3);
         g.UnHideRow(3);
         g.QUnSort();
       },
       all},
      {"hidden by hand under the filter, everything shown, then undone",
       [](TRivErodovOzar& g) {
         FilterRows(g, 0, "k");
         g.Sort(1, sdAscending);
         g.HideRow(g.RealRowIndex(2));
         g.RemoveAllFilters();
         g.UnHideRowsAll();
         g.QUnSort();
       },
       all},
      {"two filter levels removed one by one, then undone",
       [](TRivErodovOzar& g) {
         FilterRows(g, 0, "k");
         FilterRows(g, 1, "!3");
         ASSERT_EQ(Column(g, 2), (std::vector<String>{"0", "2", "5"}));
         g.Sort(1, sdAscending);
         g.RemoveLastFilter();
         g.RemoveLastFilter();
         g.QUnSort();
       },
       all},
      {"two filter levels, undone between the removals",
       [](TRivErodovOzar& g) {
         FilterRows(g, 0, "k");
         FilterRows(g, 1, "!3");
         g.Sort(1, sdAscending);
         g.RemoveLastFilter();
         g.QUnSort();
       },
       all},
      {"sorted, then filtered, undone under the filter",
       [](TRivErodovOzar& g) {
         g.Sort(1, sdAscending);
         FilterRows(g, 0, "k");
         g.QUnSort();
       },
       all},
      {"a row removed under the filter",
       [](TRivErodovOzar& g) {
         FilterRows(g, 0, "k");
         g.Sort(1, sdAscending);
         ASSERT_EQ(g.Cells(2, 1), "5");
         g.RemoveRows(1, 1);
         g.RemoveAllFilters();
         g.QUnSort();
       },
       {"0", "1", "2", "3", "4"}},
      {"a row inserted under the filter",
       [](TRivErodovOzar& g) {
         FilterRows(g, 0, "k");
         g.Sort(1, sdAscending);
         ASSERT_EQ(g.Cells(2, 2), "2");
         g.InsertRows(3, 1);  // under record 2
         g.SetCells(2, 3, "new");
         g.RemoveAllFilters();
         g.QUnSort();
       },
       {"0", "1", "2", "new", "3", "4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = Records();
    c.steps(*grid);
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(*grid, 2), c.ids);
  }
}

// With the filter gone, each shown row's sorted index names the row its record held before the
// sort, and the unsorted index leads back to where the record is now.
TEST(GridSort, SortedAndUnsortedRowIndexesNameEachRecordsOwnRowsAfterAFilterGoes) {
  using namespace unsort_hidden;
  auto grid = Records();
  FilterRows(*grid, 0, "k");
  grid->Sort(1, sdAscending);
  for (int r = 1; r < grid->RowCount(); ++r)
    EXPECT_EQ(grid->SortedRowIndex(r), StrToInt(grid->Cells(2, r)) + 1) << "under the filter, row " << r;
  grid->RemoveAllFilters();
  for (int r = 1; r < grid->RowCount(); ++r) {
    const int before = StrToInt(grid->Cells(2, r)) + 1;
    EXPECT_EQ(grid->SortedRowIndex(r), before) << "row " << r;
    EXPECT_EQ(grid->UnSortedRowIndex(before), r) << "row " << r;
  }
}

TEST(GridSort, CellPropertiesTravelWithTheirRowsAndAreNotFreed) {
  auto grid = GridOf({{"3"}, {"1"}, {"2"}});
  grid->SetCellBackColor(0, 1, 0x0000FF);
  rivgrid::TCountedGraphic::Freed = 0;
  auto* g = rivgrid::AttachCounted(*grid, 0, 2);
  grid->Sort(0, sdAscending);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"1", "2", "3"}));
  EXPECT_EQ(grid->GetCellBackColor(0, 3), 0x0000FF);
  EXPECT_EQ(grid->GetCellGraphic(0, 1), g);
  EXPECT_EQ(rivgrid::TCountedGraphic::Freed, 0);
  grid.reset();
  EXPECT_EQ(rivgrid::TCountedGraphic::Freed, 1) << "freed once, by its own cell only";
}

// Rows cut off by the row count keep their cells past the rows, to come back with them when
// the count grows: the rows a sort borrows past the last row are others, and leave them as
// they were (texts and cell objects, which stay unfreed).
TEST(GridSort, RowsCutByTheCountKeepTheirCellsThroughASort) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Sort;
  };
  const Case cases[] = {
      {"Sort", [](TRivErodovOzar& G) { G.Sort(0, sdAscending); }},
      {"QSortIndexed",
       [](TRivErodovOzar& G) {
         G.SortIndexes()->Clear();
         G.SortIndexes()->AddIndex(0, true);
         G.QSortIndexed();
       }},
      {"QuickSort", [](TRivErodovOzar& G) { G.QuickSort(0, 1, 4); }},
      {"QuickSortIndexed",
       [](TRivErodovOzar& G) {
         G.SortIndexes()->Clear();
         G.SortIndexes()->AddIndex(0, true);
         G.QuickSortIndexed(1, 4);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = GridOf({{"4"}, {"3"}, {"2"}, {"1"}, {"c5"}, {"c6"}, {"c7"}, {"c8"}});
    rivgrid::TCountedGraphic::Freed = 0;
    auto* g = rivgrid::AttachCounted(*grid, 0, 6);
    grid->SetRowCount(5);  // c5 .. c8 cut off
    k.Sort(*grid);
    ASSERT_EQ(Column(*grid, 0), (std::vector<String>{"1", "2", "3", "4"}));
    grid->SetRowCount(9);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"1", "2", "3", "4", "c5", "c6", "c7", "c8"}));
    EXPECT_EQ(grid->GetCellGraphic(0, 6), g);
    EXPECT_EQ(rivgrid::TCountedGraphic::Freed, 0);
  }
}

// A row's modified and disabled flags are its own: a sort takes them along with its cells, as a
// row move does, whether the grid shows the modified rows or not.
TEST(GridSort, RowFlagsTravelWithTheirRows) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "modified rows shown" : "modified rows not shown");
    auto grid = GridOf({{"3"}, {"1"}, {"2"}});
    grid->ShowModified()->Enabled = shown;
    grid->SetRowEnabled(1, false);
    grid->SetRowModified(3, true);
    grid->Sort(0, sdAscending);
    ASSERT_EQ(Column(*grid, 0), (std::vector<String>{"1", "2", "3"}));
    EXPECT_EQ(std::vector<bool>({grid->IsRowEnabled(1), grid->IsRowEnabled(2), grid->IsRowEnabled(3)}),
              std::vector<bool>({true, true, false}));
    EXPECT_EQ(std::vector<bool>({grid->IsRowModified(1), grid->IsRowModified(2), grid->IsRowModified(3)}),
              std::vector<bool>({false, true, false}));
  }
}

TEST(GridSort, TheCurrentRowFollowsItsDataOnlyWithMoveRowOnSort) {
  for (bool move : {false, true}) {
    auto grid = GridOf({{"c"}, {"a"}, {"b"}});
    grid->Navigation()->MoveRowOnSort = move;
    grid->SetRow(1);  // "c"
    grid->Sort(0, sdAscending);
    EXPECT_EQ(grid->Row(), move ? 3 : 1) << move;
  }
}

TEST(GridSortSettings, TextFormRoundTripsAndBadValuesRaise) {
  auto grid = GridOf({{"1"}, {"3"}, {"2"}});
  grid->Sort(0, sdAscending);
  EXPECT_EQ(grid->SortSettings()->SaveToString(), "u0");
  grid->SortSettings()->LoadFromString("d0");
  EXPECT_TRUE(grid->SortSettings()->Show());
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"3", "2", "1"}));
  grid->SortSettings()->LoadFromString("dx");  // not a column: nothing more happens
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"3", "2", "1"}));
  EXPECT_THROW(grid->SortSettings()->LoadFromString("u"), Exception);
  EXPECT_THROW(grid->SortSettings()->SetRow(1), Exception);
  grid->SortSettings()->SetRow(0);
  grid->SortSettings()->Remove();
  EXPECT_EQ(grid->SortSettings()->Column, -1);
}

TEST(GridSortSettings, StartsWithItsDefaults) {
  auto grid = GridOf({{"1"}});
  const TSortSettings& s = *grid->SortSettings();
  EXPECT_FALSE(s.Show() || s.IndexShow || s.SingleColumn || s.IgnoreBlanks || s.NormalCellsOnly || s.FixedCols ||
               s.AutoColumnMerge || s.UndoSort || s.IgnoreCase);
  EXPECT_TRUE(s.Full && s.AutoFormat && s.AutoSortForGrouping && s.SortOnVirtualCells);
  EXPECT_EQ(s.BlankPos, blFirst);
  EXPECT_EQ(s.Direction, sdAscending);
  EXPECT_EQ(s.InitSortDirection, sdAscending);
  EXPECT_EQ(s.Column, -1);
  EXPECT_EQ(s.Row(), 0);
  EXPECT_EQ(s.IndexColor, clYellow) << "the index numbers' colour";
  EXPECT_EQ(s.IndexSortKey, ikShift);
  EXPECT_EQ(s.HeaderColor(), clNone);
  EXPECT_TRUE(s.UpGlyph()->Empty() && s.IndexDownGlyph()->Empty());
}

TEST(GridSortSettings, AssignCopiesEverySetting) {
  auto a = GridOf({{"1"}});
  auto b = GridOf({{"1"}});
  TSortSettings& s = *a->SortSettings();
  s.Column = 3, s.Direction = sdDescending, s.Full = false, s.SingleColumn = true, s.IgnoreBlanks = true;
  s.BlankPos = blLast, s.AutoFormat = false, s.NormalCellsOnly = true, s.AutoColumnMerge = true;
  s.InitSortDirection = sdDescending, s.UndoSort = true, s.AutoSortForGrouping = false, s.SortOnVirtualCells = false;
  s.IgnoreCase = true, s.IndexSortKey = ikCtrl, s.IndexShow = true, s.FixedCols = true, s.IndexColor = 0x123456;
  s.SetShow(true);
  s.SetHeaderColor(0x010203);
  b->SortSettings()->Assign(&s);
  const TSortSettings& t = *b->SortSettings();
  EXPECT_EQ(t.Column, 3);
  EXPECT_EQ(t.Direction, sdDescending);
  EXPECT_FALSE(t.Full);
  EXPECT_TRUE(t.SingleColumn && t.IgnoreBlanks && t.NormalCellsOnly && t.AutoColumnMerge && t.UndoSort && t.IndexShow);
  EXPECT_EQ(t.BlankPos, blLast);
  EXPECT_FALSE(t.AutoFormat || t.AutoSortForGrouping || t.SortOnVirtualCells);
  EXPECT_TRUE(t.IgnoreCase && t.FixedCols && t.Show());
  EXPECT_EQ(t.InitSortDirection, sdDescending);
  EXPECT_EQ(t.IndexSortKey, ikCtrl);
  EXPECT_EQ(t.IndexColor, 0x123456);
  EXPECT_EQ(t.HeaderColor(), 0x010203);
}

}  // namespace

namespace {

void ClickHeader(TRivErodovOzar& Grid, int ACol) {
  const TRect r = Grid.CellRect(ACol, 0);
  const LPARAM at = MakeLParam((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Grid.Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  Grid.Perform(WM_LBUTTONUP, 0, at);
}

TEST(GridSortClick, HeaderClicksSortFlipAndUndoTheSort) {
  auto grid = GridOf({{"b", "2"}, {"c", "1"}, {"a", "3"}});
  grid->SetBounds(0, 0, 400, 250);
  ClickHeader(*grid, 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"b", "c", "a"})) << "no sorting while the glyph is off";
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->UndoSort = true;
  std::vector<int> clicked;
  grid->OnClickSort = [&](TObject*, int ACol) { clicked.push_back(ACol); };
  ClickHeader(*grid, 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"a", "b", "c"}));
  ClickHeader(*grid, 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"c", "b", "a"}));
  ClickHeader(*grid, 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"b", "c", "a"})) << "the third click restores the order";
  EXPECT_EQ(grid->SortSettings()->Column, -1);
  EXPECT_EQ(clicked, (std::vector<int>{0, 0, -1}));

  grid->OnCanSort = [](TObject*, int ACol, bool& DoSort) { DoSort = ACol != 1; };
  ClickHeader(*grid, 1);
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"2", "1", "3"})) << "refused";
}

// With a column hidden, a header click sorts by the real column shown there, hidden cells travel
// with their rows, and the sorted column stays the sorted one when it is moved: the next click on
// its header flips the direction.
TEST(GridSortClick, WithAHiddenColumnTheSortedColumnKeepsItsSortThroughAMove) {
  auto grid = GridOf({{"a3", "3", "b3", "c3"}, {"a1", "1", "b1", "c1"}, {"a4", "4", "b4", "c4"}, {"a2", "2", "b2", "c2"}});
  grid->SetBounds(0, 0, 400, 250);
  grid->SortSettings()->SetShow(true);
  grid->HideColumn(0);
  ClickHeader(*grid, 0);
  EXPECT_EQ(grid->SortSettings()->Column, 1);
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"a1", "a2", "a3", "a4"})) << "hidden cells travel along";
  grid->MoveColumn(0, 2);
  ASSERT_EQ(grid->Cells(3, 0), "c1");
  ClickHeader(*grid, 2);
  EXPECT_EQ(Column(*grid, 3), (std::vector<String>{"4", "3", "2", "1"}));
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"a4", "a3", "a2", "a1"}));
}

// With nodes a header click sorts inside every group and leaves the groups where they are; a
// further click flips the direction, never undoes the sort.
TEST(GridSortClick, WithNodesAHeaderClickSortsInsideTheGroups) {
  auto grid = GridOf({{"g1", ""}, {"", "3"}, {"", "1"}, {"", "2"}, {"g2", ""}, {"", "9"}, {"", "8"}});
  grid->SetBounds(0, 0, 400, 250);
  grid->AddNode(1, 4);
  grid->AddNode(5, 3);
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->UndoSort = true;
  grid->SortSettings()->Full = false;
  const std::vector<String> up = {"", "1", "2", "3", "", "8", "9"};
  const std::vector<String> down = {"", "3", "2", "1", "", "9", "8"};
  ClickHeader(*grid, 1);
  EXPECT_EQ(Column(*grid, 1), up);
  ClickHeader(*grid, 1);
  EXPECT_EQ(Column(*grid, 1), down);
  ClickHeader(*grid, 1);
  EXPECT_EQ(Column(*grid, 1), up) << "no way back to the unsorted order with nodes";
  EXPECT_EQ(grid->SortSettings()->Column, 1);
  EXPECT_TRUE(grid->IsNode(1) && grid->IsNode(5));

  grid->SortSettings()->IndexShow = true;
  ClickHeader(*grid, 1);
  EXPECT_EQ(grid->SortIndexes()->SaveToString(), "u1");
  EXPECT_EQ(Column(*grid, 1), up) << "the indexed sort keeps to the groups too";
}

// Merged column blocks do not travel with single rows: a header click splits them, sorts and
// merges the listed columns again by their new contents.
TEST(GridSortClick, AutoColumnMergeMergesTheColumnsAgainAfterTheSort) {
  auto grid = GridOf({{"y", "3"}, {"x", "2"}, {"x", "1"}});
  grid->SetBounds(0, 0, 400, 250);
  grid->MergedColumns()->Add(0);
  ASSERT_EQ(grid->CellSpan(0, 2).Y, 1);
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->AutoColumnMerge = true;
  ClickHeader(*grid, 1);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"x", "x", "y"}));
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3"}));
  EXPECT_EQ(grid->CellSpan(0, 1).Y, 1);
  EXPECT_TRUE(grid->IsBaseCell(0, 3));
  EXPECT_EQ(grid->CellSpan(0, 3).Y, 0);
}

// A click whose sort would cut a merged block sorts nothing: the header keeps showing the sort
// the rows have (column, direction, indexes) and no sort is reported, whichever sort it was.
TEST(GridSortClick, AClickWhoseSortWouldCutABlockLeavesTheSortAsItWas) {
  const struct {
    const char* Name;
    bool Indexed;
    int Clicks;  // clicks on column 0 before the block is made
  } cases[] = {{"a first sort", false, 0}, {"the flip", false, 1}, {"the way back", false, 2}, {"an indexed sort", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = GridOf({{"kd", "x"}, {"kb", "y"}, {"kc", "y"}, {"ka", "x"}});
    grid->SetBounds(0, 0, 400, 250);
    grid->SortSettings()->SetShow(true);
    grid->SortSettings()->UndoSort = true;
    grid->SortSettings()->IndexShow = c.Indexed;
    for (int i = 0; i < c.Clicks; ++i) ClickHeader(*grid, 0);
    const int column = grid->SortSettings()->Column;
    const TSortDirection direction = grid->SortSettings()->Direction;
    const String indexes = grid->SortIndexes()->SaveToString();
    const std::vector<String> rows = Column(*grid, 0);
    grid->MergeCells(1, 1, 1, 2);
    int reported = 0;
    grid->OnClickSort = [&](TObject*, int) { ++reported; };
    ClickHeader(*grid, 0);
    EXPECT_EQ(Column(*grid, 0), rows);
    EXPECT_EQ(grid->SortSettings()->Column, column);
    EXPECT_EQ(grid->SortSettings()->Direction, direction);
    EXPECT_EQ(grid->SortIndexes()->SaveToString(), indexes);
    EXPECT_EQ(reported, 0);
  }
}

// A sort or unsort called directly that would cut a merged block is refused: the rows, the sort
// column, direction and indexes and the record of the rows' places before the sort all stay as
// they were, whichever routine it was and whatever column or direction it was given. Each call
// moves rows without the block, so every case is one the block refuses.
TEST(GridSort, ASortOrUnsortThatWouldCutABlockLeavesRowsAndSettingsAsTheyWere) {
  const struct {
    const char* Name;
    bool Nodes;  // the data rows are the children of a node at row 1
    std::function<void(TRivErodovOzar&)> Call;
  } cases[] = {
      {"Sort", false, [](TRivErodovOzar& g) { g.Sort(1, sdDescending); }},
      {"SortByColumn", false, [](TRivErodovOzar& g) { g.SortByColumn(1); }},
      {"QSort", false, [](TRivErodovOzar& g) { g.QSort(); }},
      {"QSortIndexed", false, [](TRivErodovOzar& g) { g.QSortIndexed(); }},
      {"QuickSort", false, [](TRivErodovOzar& g) { g.QuickSort(0, 1, 4); }},
      {"QuickSortIndexed", false, [](TRivErodovOzar& g) { g.QuickSortIndexed(1, 4); }},
      {"QSortGroup", true, [](TRivErodovOzar& g) { g.QSortGroup(); }},
      {"QSortGroupIndexed", true, [](TRivErodovOzar& g) { g.QSortGroupIndexed(); }},
      {"QUnSort", false, [](TRivErodovOzar& g) { g.QUnSort(); }},
  };
  for (const auto& c : cases) {
    for (const bool block : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.Name << (block ? " with the block" : " without it"));
      auto grid = GridOf({{"kb", "x"}, {"ka", "y"}, {"kd", "y"}, {"kc", "z"}});
      grid->Sort(0, sdDescending);  // kd kc kb ka: an unsort has a way back
      grid->SortSettings()->Direction = sdAscending;
      grid->SortIndexes()->AddIndex(0, true);
      if (c.Nodes) grid->AddNode(1, 4);
      if (block) grid->MergeCells(1, 2, 1, 2);
      const std::vector<String> rows = Column(*grid, 0);
      const String indexes = grid->SortIndexes()->SaveToString();
      std::vector<int> xref;
      for (int i = 0; i < grid->SortRowXRef()->Count(); ++i) xref.push_back(grid->SortRowXRef()->Items(i));
      c.Call(*grid);
      if (!block) {
        EXPECT_NE(Column(*grid, 0), rows) << "the call moves rows";
        continue;
      }
      EXPECT_EQ(Column(*grid, 0), rows);
      EXPECT_EQ(grid->SortSettings()->Column, 0);
      EXPECT_EQ(grid->SortSettings()->Direction, sdAscending);
      EXPECT_EQ(grid->SortIndexes()->SaveToString(), indexes);
      std::vector<int> xrefAfter;
      for (int i = 0; i < grid->SortRowXRef()->Count(); ++i) xrefAfter.push_back(grid->SortRowXRef()->Items(i));
      EXPECT_EQ(xrefAfter, xref);
      EXPECT_EQ(grid->CellSpan(1, 2).Y, 1) << "the block stands";
    }
  }
}

TEST(GridSortClick, WithIndexesShiftAddsAColumnAndAPlainClickStartsOver) {
  auto grid = GridOf({{"x", "2"}, {"y", "1"}, {"x", "1"}});
  grid->SetBounds(0, 0, 400, 250);
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->IndexShow = true;
  ClickHeader(*grid, 0);
  SetKeyDown(VK_SHIFT, true);
  ClickHeader(*grid, 1);
  SetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(grid->SortIndexes()->SaveToString(), "u0;u1");
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "1"}));
  ClickHeader(*grid, 1);
  EXPECT_EQ(grid->SortIndexes()->SaveToString(), "u1");
  EXPECT_EQ(grid->SortSettings()->Column, 1);
}

}  // namespace

namespace {

TEST(GridSortGroups, ChildRowsAreSortedInsideTheirNodesOnly) {
  auto grid = GridOf({{"g1", ""}, {"", "3"}, {"", "1"}, {"", "2"}, {"g2", ""}, {"", "9"}, {"", "8"}});
  grid->AddNode(1, 4);
  grid->AddNode(5, 3);
  grid->SortSettings()->Column = 1;
  grid->SortSettings()->Full = false;
  grid->QSortGroup();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"", "1", "2", "3", "", "8", "9"}));
  EXPECT_TRUE(grid->IsNode(1) && grid->IsNode(5));
  grid->SortIndexes()->AddIndex(1, false);
  grid->QSortGroupIndexed();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"", "3", "2", "1", "", "9", "8"}));
}

// A node's span counts its own rows, hidden or not: a filtered-out child shortens what the node
// sorts on screen, and the next node's row stays out of the sort.
TEST(GridSortGroups, AFilteredChildLeavesTheNextNodeOutOfTheSort) {
  auto grid = GridOf({{"g1", "m"}, {"", "3"}, {"drop", "1"}, {"", "2"}, {"g2", "0"}, {"", "9"}, {"", "8"}});
  grid->AddNode(1, 4);
  grid->AddNode(5, 3);
  TFilterData* f = grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "!drop";
  grid->ApplyFilter();
  grid->SortSettings()->Column = 1;
  grid->SortSettings()->Full = false;
  grid->QSortGroup();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"m", "2", "3", "0", "8", "9"}));
  EXPECT_TRUE(grid->IsNode(1) && grid->IsNode(4));
  grid->RemoveAllFilters();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"g1", "", "drop", "", "g2", "", ""}));
}

}  // namespace
