// Searching and replacing cells with the find options, the type-ahead lookup, and the
// highlighting and marking of texts inside cells.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "ToolsFixture.h"
#include "classlib/Forms.h"
#include "classlib/Messages.h"
#include "grid/base/RivObjControls.h"
#include "grid/base/ZudAzud.h"
#include "grid/tools/GridFilter.h"
#include "grid/tools/SearchPanel.h"

using namespace gridtools;

namespace {

// Columns 0..2 below a title row:   r1: "xABy" "ab"  ""
//                                   r2: "AB"   "cab" "<b>ab</b>"
//                                   r3: "zz"   "Ab"  "ab"
std::unique_ptr<TGrid> Table() {
  return GridOf({{"xABy", "ab", ""}, {"AB", "cab", "<b>ab</b>"}, {"zz", "Ab", "ab"}});
}

TPoint P(int X, int Y) { return TPoint{X, Y}; }

TEST(GridSearchFind, TheOptionsSelectTheCellsTheyDescribe) {
  struct Case {
    const char* Name;
    String Text;
    TFindParams Params;
    TPoint Found;
  };
  const Case cases[] = {
      {"contains, any case, column order", "ab", {}, P(0, 1)},
      {"match case", "ab", {fnMatchCase}, P(1, 1)},
      {"match start", "ab", {fnMatchStart}, P(0, 2)},
      {"match full", "ab", {fnMatchFull, fnDirectionLeftRight}, P(1, 1)},
      {"row order", "cab", {fnDirectionLeftRight}, P(1, 2)},
      {"backward from the last cell", "ab", {fnBackward}, P(2, 3)},
      {"empty cell", "\"\"", {}, P(2, 1)},
      {"empty text finds nothing", "", {}, P(-1, -1)},
      {"tags stripped", "<B>", {fnIgnoreHTMLTags}, P(-1, -1)},
      {"tags kept", "<B>", {}, P(2, 2)},
      {"expression", "a*|z*", {fnMatchRegular, fnDirectionLeftRight}, P(1, 1)},
      {"fixed cells", "c1", {fnIncludeFixed}, P(1, 0)},
      {"not in fixed cells", "c1", {}, P(-1, -1)},
  };
  for (const Case& c : cases) {
    auto grid = Table();
    const TPoint found = grid->Find(P(-1, -1), c.Text, c.Params);
    EXPECT_EQ(found, c.Found) << c.Name;
  }
}

TEST(GridSearchFind, RestrictionsToARowAColumnAndTheSelection) {
  auto grid = Table();
  grid->SetRow(3);
  grid->SetCol(1);
  EXPECT_EQ(grid->Find(P(-1, -1), "ab", {fnFindInCurrentRow, fnDirectionLeftRight}), P(1, 3));
  EXPECT_EQ(grid->Find(P(1, 3), "ab", {fnFindInCurrentRow, fnDirectionLeftRight}), P(2, 3));
  EXPECT_EQ(grid->Find(P(2, 3), "ab", {fnFindInCurrentRow, fnDirectionLeftRight}), P(-1, -1)) << "stops at the row's end";
  EXPECT_EQ(grid->Find(P(-1, -1), "ab", {fnFindInCurrentCol}), P(1, 1));
  grid->FindCol = 2;
  EXPECT_EQ(grid->Find(P(-1, -1), "ab", {fnFindInPresetCol}), P(2, 2));
  grid->FindRow = 2;
  EXPECT_EQ(grid->Find(P(-1, -1), "ab", {fnFindInPresetRow, fnDirectionLeftRight}), P(0, 2));
  grid->SetSelection(TGridRect{1, 2, 2, 3});
  EXPECT_EQ(grid->Find(P(-1, -1), "ab", {fnSelectedCells}), P(1, 2));
}

TEST(GridSearchFind, IgnoredColumnsAreSkippedOnlyInRowOrder) {
  auto grid = Table();
  grid->IgnoreColumns()->Add(0);
  EXPECT_EQ(grid->Find(P(-1, -1), "ab", {fnDirectionLeftRight}), P(1, 1));
  EXPECT_EQ(grid->Find(P(-1, -1), "ab", {}), P(0, 1));
}

TEST(GridSearchFind, FindNextRunsOutAndThenStartsOver) {
  auto grid = Table();
  EXPECT_EQ(grid->FindFirst("zz", {fnAutoGoto}), P(0, 3));
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Col(), 0);
  EXPECT_EQ(grid->FindNext(), P(-1, -1));
  EXPECT_EQ(grid->SearchCell, P(-1, -1));
  EXPECT_EQ(grid->FindNext(), P(0, 3));
  // A direct Find without result leaves the last found cell.
  grid->Find(P(-1, -1), "none", {});
  EXPECT_EQ(grid->SearchCell, P(0, 3));
}

TEST(GridSearchFind, WideTextsAreFoundInAnyCase) {
  auto grid = Table();
  grid->SetCells(1, 3, "Ärger");
  EXPECT_EQ(grid->FindWide(P(-1, -1), u"äRG", {}), P(1, 3));
  EXPECT_EQ(grid->FindWide(P(-1, -1), u"äRG", {fnMatchCase}), P(-1, -1));
}

// A wide search reads the cells a narrow one reads: a hidden row by its real index (not the
// shown row of that number), and a highlighted text as it was, without the tags and escaped
// angles the highlight wrote.
TEST(GridSearchFind, AWideSearchReadsHiddenRowsAndHighlightedTextsAsANarrowOne) {
  struct Case {
    const char16_t* Text;
    TFindParams Params;
    TPoint Found;
  };
  auto grid = GridOf({{"a<b"}, {"q"}, {"zz"}});
  grid->HilightInGrid(false, false, "a");
  ASSERT_EQ(grid->Cells(0, 1), "<hi>a</hi>&#60;b");
  for (const Case& c : {Case{u"a<b", {}, P(0, 1)}, Case{u"hi", {}, P(-1, -1)}, Case{u"a<b", {fnMatchFull}, P(0, 1)}}) {
    EXPECT_EQ(grid->FindWide(P(-1, -1), c.Text, c.Params), c.Found) << WideToUtf8(c.Text);
    EXPECT_EQ(grid->Find(P(-1, -1), WideToUtf8(c.Text), c.Params), c.Found) << WideToUtf8(c.Text);
  }
  grid->HideRow(1);
  for (const Case& c : {Case{u"zz", {fnIncludeHiddenRows}, P(0, 3)}, Case{u"a<b", {fnIncludeHiddenRows}, P(0, 1)},
                        Case{u"q", {fnIncludeHiddenRows}, P(0, 2)}}) {
    EXPECT_EQ(grid->FindWide(P(-1, -1), c.Text, c.Params), c.Found) << WideToUtf8(c.Text);
    EXPECT_EQ(grid->Find(P(-1, -1), WideToUtf8(c.Text), c.Params), c.Found) << WideToUtf8(c.Text);
  }
}

TEST(GridSearchReplace, CaseAndHiddenRowsAreHonoured) {
  struct Case {
    const char* Name;
    TFindParams Params;
    int Count;
    std::vector<String> Col0;
  };
  for (const Case& c : {Case{"any case", {}, 2, {"xxy", "x", "zz"}},
                        Case{"match case", {fnMatchCase}, 0, {"xABy", "AB", "zz"}}}) {
    auto grid = Table();
    grid->IgnoreColumns()->Add(1);
    grid->IgnoreColumns()->Add(2);
    EXPECT_EQ(grid->Replace("ab", "x", c.Params + fnDirectionLeftRight), c.Count) << c.Name;
    EXPECT_EQ(Column(*grid, 0), c.Col0) << c.Name;
  }
  // The matching cell under match case only changes its matching part.
  auto mixed = GridOf({{"ab AB"}});
  EXPECT_EQ(mixed->Replace("ab", "x", {fnMatchCase}), 1);
  EXPECT_EQ(mixed->Cells(0, 1), "x AB");

  // A hidden row is read and written as the real row it is, and marked modified as it is.
  auto grid = GridOf({{"keep ab"}, {"hide ab"}, {"keep ab"}, {"hide"}});
  grid->ShowModified()->Enabled = true;
  TFilterData* f = grid->Filter()->Add();
  f->Condition = "keep*";
  grid->ApplyFilter();
  ASSERT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Replace("ab", "cd", {fnIncludeHiddenRows}), 3);
  grid->RemoveLastFilter();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"keep cd", "hide cd", "keep cd", "hide"}));
  std::vector<bool> modified;
  for (int r = 1; r < grid->RowCount(); ++r) modified.push_back(grid->IsRowModified(r));
  EXPECT_EQ(modified, (std::vector<bool>{true, true, true, false}));
}

// Replacing over highlighted and marked cells changes their text only: a match inside a tag
// (or an escaped angle) is left alone, so every highlight and mark can be taken out after. A
// match reaching over the edge of a highlight, a mark or an escaped angle is replaced in the
// text as it was before them. A cell whose found match cannot be replaced as a whole ("s" in
// the "SS" of "ß") is not counted as changed, nor its row marked modified.
TEST(GridSearchReplace, TagsStayRemovableAndOnlyChangedCellsCount) {
  struct Case {
    String Old, New;
    int Count;
    std::vector<String> After;
  };
  const Case cases[] = {
      {"hi", "y", 1, {"ab y", "Axe 1<2", "ßa"}},
      {"e", "q", 1, {"ab hi", "Axq 1<2", "ßa"}},
      {"60", "z", 0, {"ab hi", "Axe 1<2", "ßa"}},
      {"s", "z", 0, {"ab hi", "Axe 1<2", "ßa"}},
      {"ss", "z", 1, {"ab hi", "Axe 1<2", "za"}},
      {"b h", "q", 1, {"aqi", "Axe 1<2", "ßa"}},
      {"xe", "q", 1, {"ab hi", "Aq 1<2", "ßa"}},
      {"1<", "q", 1, {"ab hi", "Axe q2", "ßa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Old);
    auto grid = GridOf({{"ab hi"}, {"Axe 1<2"}, {"ßa"}});
    grid->ShowModified()->Enabled = true;
    grid->HilightInGrid(false, false, "ab");
    grid->MarkInGrid(false, false, "x");
    EXPECT_EQ(grid->Replace(c.Old, c.New, {}), c.Count);
    EXPECT_EQ(grid->ModifiedRowCount(), c.Count);
    grid->UnHilightInGrid(false);
    grid->UnMarkInGrid(false);
    EXPECT_EQ(Column(*grid, 0), c.After);
  }
}

TEST(GridSearchTypeAhead, TheSortColumnIsSearchedByItsBeginning) {
  auto grid = GridOf({{"x", "beta"}, {"abc", "alpha"}, {"Abd", "gamma"}});
  EXPECT_EQ(grid->Search("AB"), 2) << "column FixedCols while the sort glyph is off";
  EXPECT_EQ(grid->Search("ABD"), 3);
  EXPECT_EQ(grid->Search("Q"), -1);
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->Column = 1;
  EXPECT_EQ(grid->Search("G"), 3);
  grid->SortSettings()->Column = -1;
  EXPECT_EQ(grid->Search("G"), -1);
}

TEST(GridHighlight, TextsAreTaggedAndUntagged) {
  auto grid = Table();
  struct Case {
    bool DoCase;
    String In, Text, Out;
  };
  for (const Case& c : {Case{false, "Abc abc", "abc", "<hi>Abc</hi> <hi>abc</hi>"},
                        Case{true, "Abc abc", "abc", "Abc <hi>abc</hi>"},
                        Case{false, "abcabc", "abc", "<hi>abc</hi><hi>abc</hi>"},
                        Case{false, "<b>abc</b>", "abc", "<hi><b>abc</hi></b>"}})
    EXPECT_EQ(grid->HilightText(c.DoCase, c.In, c.Text), c.Out) << c.In;
  EXPECT_EQ(grid->UnHilightText("<HI>a</hi>b<hi><hi>c</hi></hi>"), "abc");
  EXPECT_EQ(grid->MarkText(false, "xAx", "a"), "x<e>A</e>x");
  EXPECT_EQ(grid->UnMarkText("x<E>A</e>x<hi>y</hi>"), "xAx<hi>y</hi>");
}

TEST(GridHighlight, CellRangesTagTheirCellsOnly) {
  auto grid = Table();
  grid->HilightInGrid(false, false, "ab");
  EXPECT_EQ(grid->Cells(0, 1), "x<hi>AB</hi>y");
  EXPECT_EQ(grid->Cells(0, 0), "c0") << "fixed row untouched";
  grid->UnHilightInGrid(false);
  EXPECT_EQ(grid->Cells(0, 1), "xABy");

  grid->MarkInCol(false, true, 1, "ab");
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"<e>ab</e>", "c<e>ab</e>", "Ab"}));
  grid->UnMarkInCol(false, 1);
  grid->HilightInRow(true, false, 0, "c");
  EXPECT_EQ(grid->Cells(2, 0), "<hi>c</hi>2");
  grid->UnHilightInRow(true, 0);
  EXPECT_EQ(grid->Cells(2, 0), "c2");

  grid->MergeCells(0, 3, 2, 1);
  grid->SetRawCellText(1, 3, "ab");  // covered by the merge: left alone
  grid->HilightInCell(false, 0, 3, "z");
  grid->HilightInRow(false, false, 3, "ab");
  EXPECT_EQ(grid->GetRawCellText(1, 3), "ab");
  EXPECT_EQ(grid->Cells(0, 3), "<hi>z</hi><hi>z</hi>");
}

// Column 2 hidden: marking a row or the grid tags every shown column and leaves the hidden one;
// highlighting the grid's normal cells takes the hidden column in too.
TEST(GridHighlight, RowAndGridRangesCoverTheShownColumns) {
  auto grid = GridOf({{"xx", "xx", "xx", "xx", "xx"}, {"xx", "xx", "xx", "xx", "xx"}});
  grid->HideColumn(2);
  const auto row = [&](int R) {
    String s;
    for (int c = 0; c < 5; ++c) s += "[" + grid->GetAllCell(c, R) + "]";
    return s;
  };
  const String marked = "[<e>xx</e>][<e>xx</e>][xx][<e>xx</e>][<e>xx</e>]";
  grid->MarkInGrid(false, false, "xx");
  EXPECT_EQ(row(1), marked);
  EXPECT_EQ(row(2), marked);
  grid->UnMarkInGrid(false);
  EXPECT_EQ(row(2), "[xx][xx][xx][xx][xx]");
  grid->MarkInRow(false, false, 2, "xx");
  EXPECT_EQ(row(1), "[xx][xx][xx][xx][xx]");
  EXPECT_EQ(row(2), marked);
  grid->UnMarkInRow(false, 2);
  grid->HilightInGrid(false, false, "xx");
  EXPECT_EQ(row(1), "[<hi>xx</hi>][<hi>xx</hi>][<hi>xx</hi>][<hi>xx</hi>][<hi>xx</hi>]");
}

// A hidden fixed right column takes no shown place: the ranges over shown columns still reach
// the last shown data column, and the fixed right column stays untagged.
TEST(GridHighlight, AHiddenFixedRightColumnLeavesTheLastShownColumnInTheRanges) {
  auto grid = GridOf({{"xx", "xx", "xx", "xx", "xx"}, {"xx", "xx", "xx", "xx", "xx"}});
  grid->SetFixedRightCols(1);
  grid->HideColumn(4);
  const auto row = [&](int R) {
    String s;
    for (int c = 0; c < 5; ++c) s += "[" + grid->GetAllCell(c, R) + "]";
    return s;
  };
  const String marked = "[<e>xx</e>][<e>xx</e>][<e>xx</e>][<e>xx</e>][xx]";
  grid->MarkInRow(false, false, 1, "xx");
  EXPECT_EQ(row(1), marked);
  grid->UnMarkInRow(false, 1);
  grid->MarkInGrid(false, false, "xx");
  EXPECT_EQ(row(2), marked);
  grid->UnMarkInGrid(false);
  grid->HilightInRow(false, false, 2, "xx");
  EXPECT_EQ(row(2), "[<hi>xx</hi>][<hi>xx</hi>][<hi>xx</hi>][<hi>xx</hi>][xx]");
}

// Tags the grid put into its cells come out again from rows hidden since, whatever hid them (a
// filter, a contracted node, a hand, two of these at once), when a column or the whole grid is
// untagged; the rows shown again then hold their texts as before. A single row or cell is only
// that one.
TEST(GridHighlight, UntaggingAColumnOrTheGridReachesRowsHiddenSince) {
  const std::vector<String> texts{"abc1", "abc2", "abc3", "abc4", "abc5", "abc6"};
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Hide;
  } hides[] = {
      {"filter keeping rows 1, 3, 5",
       [](TRivErodovOzar& G) {
         TFilterData* f = G.Filter()->Add();
         f->Column = 1;
         f->Condition = "k";
         G.ApplyFilter();
       }},
      {"node over rows 2..4 contracted",
       [](TRivErodovOzar& G) {
         G.AddNode(2, 3);
         G.ContractNode(2);
       }},
      {"rows 5 and 6 by hand", [](TRivErodovOzar& G) { G.HideRows(5, 6); }},
      {"row 6 by hand, then a filter",
       [](TRivErodovOzar& G) {
         G.HideRow(6);
         TFilterData* f = G.Filter()->Add();
         f->Column = 1;
         f->Condition = "k";
         G.ApplyFilter();
       }},
      // No record shown between the header and the footer row: the rows hidden there are
      // still the range's.
      {"every record by a filter, a footer row kept",
       [](TRivErodovOzar& G) {
         G.SetFixedFooters(1);
         G.SetCells(0, 6, "abc6");  // the footer's own value, written over the tagged record
         TFilterData* f = G.Filter()->Add();
         f->Column = 1;
         f->Condition = "none";
         G.ApplyFilter();
       }},
  };
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Tag, Untag;
  } tags[] = {
      {"highlighted grid", [](TRivErodovOzar& G) { G.HilightInGrid(false, false, "abc"); },
       [](TRivErodovOzar& G) { G.UnHilightInGrid(false); }},
      {"marked grid", [](TRivErodovOzar& G) { G.MarkInGrid(true, false, "abc"); },
       [](TRivErodovOzar& G) { G.UnMarkInGrid(true); }},
      {"highlighted column", [](TRivErodovOzar& G) { G.HilightInCol(false, false, 0, "abc"); },
       [](TRivErodovOzar& G) { G.UnHilightInCol(false, 0); }},
      {"marked column", [](TRivErodovOzar& G) { G.MarkInCol(true, false, 0, "abc"); },
       [](TRivErodovOzar& G) { G.UnMarkInCol(true, 0); }},
  };
  for (const auto& hide : hides)
    for (const auto& tag : tags) {
      SCOPED_TRACE(String(tag.Name) + ", " + hide.Name);
      auto grid = GridOf({{"abc1", "k"}, {"abc2", "d"}, {"abc3", "k"}, {"abc4", "d"}, {"abc5", "k"}, {"abc6", "d"}});
      grid->SetCells(0, 0, "abc title");
      tag.Tag(*grid);
      hide.Hide(*grid);
      ASSERT_LT(grid->RowCount(), 7);
      tag.Untag(*grid);
      grid->RemoveAllFilters();
      grid->ExpandAll();
      grid->UnHideRowsAll();
      ASSERT_EQ(grid->RowCount(), 7);
      EXPECT_EQ(Column(*grid, 0), texts);
      EXPECT_EQ(grid->Cells(0, 0), "abc title");
    }

  // One row or one cell: the hidden row beside it keeps its tag.
  auto grid = GridOf({{"abc1"}, {"abc2"}, {"abc3"}});
  grid->HilightInGrid(false, false, "abc");
  grid->HideRow(2);
  grid->UnHilightInRow(false, 1);
  grid->UnHilightInCell(0, 2);
  grid->UnHideRowsAll();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"abc1", "<hi>abc</hi>2", "abc3"}));
}

// With a fixed footer row, rows hidden by a filter or by hand may leave no data row shown: the
// removals over the grid and over a column still reach them.
TEST(GridHighlight, UntaggingReachesEveryRecordHiddenAboveAFooterRow) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Hide;
  } hides[] = {
      {"a filter keeping nothing",
       [](TRivErodovOzar& G) {
         TFilterData* f = G.Filter()->Add();
         f->Column = 1;
         f->Condition = "none";
         G.ApplyFilter();
       }},
      {"every record by hand", [](TRivErodovOzar& G) { G.HideRows(1, 3); }},
  };
  for (const auto& hide : hides) {
    SCOPED_TRACE(hide.Name);
    auto grid = GridOf({{"ab1", "k"}, {"ab2", "k"}, {"ab3", "k"}, {"sum", ""}});
    grid->SetFixedFooters(1);
    grid->HilightInGrid(false, false, "ab");
    grid->MarkInCol(false, false, 0, "ab");
    hide.Hide(*grid);
    grid->UnHilightInGrid(false);
    grid->UnMarkInCol(false, 0);
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"ab1", "ab2", "ab3", "sum"}));
    EXPECT_EQ(grid->CheckGridRules({"hi", "e"}), std::vector<String>{});
  }
}

// A filter that hides every record lowers the header rows until it goes: they are header rows
// all the same, and a tag without the fixed cells leaves them alone, so that its removal
// without the fixed cells, once the header rows stand again, leaves no tag behind.
TEST(GridHighlight, HeaderRowsLoweredByAFilterAreNoDataRowsForTheTags) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Tag, Untag;
  } tags[] = {
      {"highlighted grid", [](TRivErodovOzar& G) { G.HilightInGrid(false, false, "x"); },
       [](TRivErodovOzar& G) { G.UnHilightInGrid(false); }},
      {"marked grid", [](TRivErodovOzar& G) { G.MarkInGrid(false, false, "x"); },
       [](TRivErodovOzar& G) { G.UnMarkInGrid(false); }},
      {"highlighted column", [](TRivErodovOzar& G) { G.HilightInCol(false, false, 1, "x"); },
       [](TRivErodovOzar& G) { G.UnHilightInCol(false, 1); }},
      {"marked column", [](TRivErodovOzar& G) { G.MarkInCol(false, false, 1, "x"); },
       [](TRivErodovOzar& G) { G.UnMarkInCol(false, 1); }},
  };
  for (const auto& tag : tags) {
    SCOPED_TRACE(tag.Name);
    auto grid = GridOf({{"k", "x1"}, {"k", "x2"}});
    grid->SetCells(1, 0, "x title");
    TFilterData* f = grid->Filter()->Add();
    f->Column = 0;
    f->Condition = "none";
    grid->ApplyFilter();
    ASSERT_EQ(grid->FixedRows(), 0);
    tag.Tag(*grid);
    EXPECT_EQ(grid->Cells(1, 0), "x title");
    grid->RemoveAllFilters();
    ASSERT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->UntaggedCells(1, 1), "x1");
    tag.Untag(*grid);
    EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"x1", "x2"}));
    EXPECT_EQ(grid->Cells(1, 0), "x title");
    EXPECT_EQ(grid->CheckGridRules({"<hi>", "<e>"}), std::vector<String>{});
  }
}

// The lowered header row hidden by hand leaves a data row at the top of the grid: the tags go
// in and out of it as of any data row, also of a covered cell whose block's base is the hidden
// header cell, while a tag the header row got with the fixed cells stays through a removal
// without them (unless the header cell is the base of a block shown in the data row).
TEST(GridHighlight, AHiddenLoweredHeaderRowLeavesTheDataRowUnderItToTheTags) {
  for (const bool mark : {false, true})
    for (const bool block : {false, true}) {
      SCOPED_TRACE(std::string(mark ? "mark" : "highlight") + (block ? ", block" : ""));
      auto grid = GridOf({{"k", "x1"}, {"k", "x2"}});
      grid->SetCells(1, 0, "x title");
      TFilterData* f = grid->Filter()->Add();
      f->Column = 0;
      f->Condition = "none";
      grid->ApplyFilter();
      ASSERT_EQ(grid->FixedRows(), 0);
      grid->UnHideRow(1);
      ASSERT_EQ(grid->RowCount(), 2);
      if (mark) {
        grid->MarkInCell(false, 1, 0, "title");
        grid->MarkInGrid(false, false, "x");
      } else {
        grid->HilightInCell(false, 1, 0, "title");
        grid->HilightInGrid(false, false, "x");
      }
      ASSERT_NE(grid->Cells(1, 1), "x1");
      if (block) grid->MergeCells(1, 0, 1, 2);
      grid->HideRow(0);
      if (mark)
        grid->UnMarkInGrid(false);
      else
        grid->UnHilightInGrid(false);
      grid->RemoveAllFilters();
      grid->UnHideRowsAll();
      if (block) grid->SplitCells(1, 0);
      EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"x1", "x2"}));
      EXPECT_EQ(grid->UntaggedCells(1, 0), "x title");
      // A block over both rows shows in the data row: its text is untagged there, the base's.
      if (!block) EXPECT_NE(grid->Cells(1, 0), "x title") << "the header's own tag is no data row's";
    }
}

// A row a filter hides keeps, while the grid is grouped, the text of the grouped column apart
// from its cells; untagging the whole grid takes the tags out of that text too, so ungrouping
// and showing the rows again gives every text back as it was.
TEST(GridHighlight, UntaggingTheGridReachesTheGroupedTextOfHiddenRows) {
  for (const bool mark : {false, true}) {
    SCOPED_TRACE(mark ? "mark" : "highlight");
    auto grid = GridOf({{"abc1", "k"}, {"abc1", "d"}, {"abc2", "k"}, {"abc2", "d"}});
    if (mark) grid->MarkInGrid(false, false, "abc");
    else grid->HilightInGrid(false, false, "abc");
    TFilterData* f = grid->Filter()->Add();
    f->Column = 1;
    f->Condition = "k";
    grid->ApplyFilter();
    grid->Group(0);
    if (mark) grid->UnMarkInGrid(false);
    else grid->UnHilightInGrid(false);
    grid->UnGroup();
    grid->RemoveAllFilters();
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"abc1", "abc1", "abc2", "abc2"}));
    EXPECT_TRUE(grid->CheckGridRules({"<hi>", "<e>"}).empty());
  }
}

// The search footer's close and its highlight button take the highlights out of filtered rows
// as well.
TEST(GridHighlight, TheSearchFooterUnhighlightsFilteredRows) {
  auto grid = GridOf({{"abc1", "k"}, {"abc2", "d"}, {"abc3", "k"}});
  grid->SearchFooter()->SetVisible(true);
  TSearchPanel* panel = grid->SearchPanel();
  KeyInput(panel->Edit(), WM_CHAR, 'a');
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "button released");
    grid->SearchFooter()->SetVisible(true);
    panel->HiliteButton()->SetDown(true);
    grid->SearchHighlightClick(panel);
    ASSERT_EQ(grid->Cells(0, 2), "<hi>a</hi>bc2");
    TFilterData* f = grid->Filter()->Add();
    f->Column = 1;
    f->Condition = "k";
    grid->ApplyFilter();
    if (close) {
      panel->ExitButton()->Click();
    } else {
      panel->HiliteButton()->SetDown(false);
      grid->SearchHighlightClick(panel);
    }
    grid->RemoveAllFilters();
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"abc1", "abc2", "abc3"}));
  }
}

// A cell holding a wide text ("|\" and two bytes a character) is tagged in the text it shows:
// the tags go around whole characters and show as tags, a letter never matches one byte of a
// character, and taking the tags out gives the stored text back. The bytes of "丼放" spell
// "<e>" and those of "丼桩" "<hi" with the bytes beside them: a cell never tagged stays as it is.
TEST(GridHighlight, WideCellsAreTaggedInTheTextTheyShow) {
  auto grid = GridOf({{"", "", ""}});
  const String mixed = EncodeWideText(u"ab x \u4E3C"), cjk = EncodeWideText(u"\u4E3C\u653E x"),
               hiBytes = EncodeWideText(u"\u4E3C\u6869\u3E00");
  const auto shown = [&](int C) { return WideToUtf8(DecodeWideText(grid->Cells(C, 1))); };
  grid->SetCells(0, 1, mixed);
  grid->SetCells(1, 1, cjk);
  grid->SetCells(2, 1, hiBytes);
  grid->HilightInGrid(false, false, "x");
  EXPECT_EQ(shown(0), "ab <hi>x</hi> \xE4\xB8\xBC");
  EXPECT_EQ(shown(1), "\xE4\xB8\xBC\xE6\x94\xBE <hi>x</hi>");
  EXPECT_EQ(grid->Cells(2, 1), hiBytes);
  grid->MarkInGrid(false, false, "N");  // the high byte of 丼
  EXPECT_EQ(shown(0), "ab <hi>x</hi> \xE4\xB8\xBC");
  grid->UnHilightInGrid(false);
  grid->UnMarkInGrid(false);
  EXPECT_EQ(grid->Cells(0, 1), mixed);
  EXPECT_EQ(grid->Cells(1, 1), cjk);
  EXPECT_EQ(grid->Cells(2, 1), hiBytes);
}

// Cells tagged and merged afterwards: removing the tags reaches the covered cells' own texts
// too, so splitting the block shows each text as it was.
TEST(GridHighlight, TagsOfCellsMergedSinceComeOutOfTheCoveredCells) {
  for (const bool hideRow : {false, true}) {
    SCOPED_TRACE(hideRow ? "covered row hidden" : "all rows shown");
    auto grid = GridOf({{"x1", "x2"}, {"x3", "x4"}, {"x5", "x6"}});
    grid->HilightInGrid(false, false, "x");
    grid->MarkInGrid(false, false, "x");
    grid->MergeCells(0, 1, 2, 2);
    if (hideRow) grid->HideRow(2);
    grid->UnHilightInGrid(false);
    grid->UnMarkInGrid(false);
    if (hideRow) grid->UnHideRowsAll();
    grid->SplitCells(0, 1);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"x1", "x3", "x5"}));
    EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"x2", "x4", "x6"}));
  }
}

// A block whose base row is hidden shows its text in its first shown row: that is where it is
// tagged, in the block's text, like every other match, and where one cell's or row's removal
// takes the tags out again.
TEST(GridHighlight, ABlockWhoseBaseRowIsHiddenIsTaggedWhereItShows) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Untag;
  } untags[] = {
      {"cell", [](TRivErodovOzar& G) { G.UnHilightInCell(0, 1); }},
      {"row", [](TRivErodovOzar& G) { G.UnHilightInRow(false, 1); }},
      {"grid", [](TRivErodovOzar& G) { G.UnHilightInGrid(false); }},
  };
  for (const auto& untag : untags) {
    SCOPED_TRACE(untag.Name);
    auto grid = GridOf({{"abc", "z"}, {"", "z"}, {"", "z"}, {"abc 4", "z"}});
    grid->MergeCells(0, 1, 1, 3);
    grid->HideRow(1);
    ASSERT_EQ(grid->Cells(0, 1), "abc");
    grid->HilightInGrid(false, false, "abc");
    EXPECT_EQ(grid->Cells(0, 1), "<hi>abc</hi>");
    EXPECT_EQ(grid->Cells(0, 3), "<hi>abc</hi> 4");
    untag.Untag(*grid);
    EXPECT_EQ(grid->Cells(0, 1), "abc");
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->Cells(0, 1), "abc");
    EXPECT_EQ(grid->GetRawCellText(0, 2), "");
  }
}

// A column or row named past the grid, up to the largest and the smallest integer, is no cell:
// every routine returns at once and leaves the texts alone.
TEST(GridHighlight, ColumnsAndRowsPastTheGridAreLeftAlone) {
  auto grid = GridOf({{"ax", "bx"}, {"cx", "dx"}});
  const int bounds[] = {-1, 2, 3, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (const int v : bounds) {
    SCOPED_TRACE(v);
    grid->HilightInCell(false, v, 1, "x");
    grid->MarkInCell(false, 0, v, "x");
    grid->HilightInCol(false, false, v, "x");
    grid->MarkInRow(true, false, v, "x");
    grid->UnHilightInCell(v, v);
    grid->UnMarkInRow(false, v);
    grid->UnHilightInCol(true, v);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"ax", "cx"}));
    EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"bx", "dx"}));
  }
}

// A block whose base column is hidden shows its text in its first shown column: the routines
// that walk the shown columns tag the block's text there, once, and leave the covered cell's own
// text alone.
TEST(GridHighlight, ABlockWhoseBaseColumnIsHiddenIsTaggedWhereItShows) {
  const struct {
    const char* Name;
    const char* Tag;
    std::function<void(TRivErodovOzar&)> Run;
  } routines[] = {
      {"highlighted row", "hi", [](TRivErodovOzar& G) { G.HilightInRow(false, false, 1, "x"); }},
      {"highlighted grid with the fixed cells", "hi", [](TRivErodovOzar& G) { G.HilightInGrid(true, false, "x"); }},
      {"marked row", "e", [](TRivErodovOzar& G) { G.MarkInRow(true, false, 1, "x"); }},
      {"marked grid", "e", [](TRivErodovOzar& G) { G.MarkInGrid(false, false, "x"); }},
  };
  for (const auto& routine : routines) {
    SCOPED_TRACE(routine.Name);
    auto grid = GridOf({{"a", "bx", "cx", "d"}, {"e", "fx", "gx", "h"}});
    grid->MergeCells(1, 1, 2, 1);
    grid->SetRawCellText(2, 1, "own x");
    grid->HideColumn(1);
    routine.Run(*grid);
    const String tag = routine.Tag;
    EXPECT_EQ(grid->GetAllCell(1, 1), "b<" + tag + ">x</" + tag + ">");
    EXPECT_EQ(grid->GetRawCellText(2, 1), "own x");
    grid->UnHilightInGrid(true);
    grid->UnMarkInGrid(true);
    EXPECT_EQ(grid->GetAllCell(1, 1), "bx");
  }
}

}  // namespace

namespace {

TEST(GridSearchFind, AMatchInAContractedNodeOpensItAndBecomesCurrent) {
  auto grid = GridOf({{"g1", "a"}, {"", "b"}, {"", "needle"}, {"g2", "c"}, {"", "d"}});
  grid->AddNode(1, 3);
  grid->AddNode(4, 2);
  grid->ContractNode(1);
  ASSERT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Find(TPoint{-1, -1}, "needle", {fnIncludeHiddenRows, fnAutoGoto}), (TPoint{1, 3}));
  EXPECT_FALSE(grid->GetNodeState(1)) << "expanded";
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Cells(1, grid->Row()), "needle");
}

// A node whose span reaches past the last row, up to the largest integer, holds the rest.
TEST(GridSearchFind, AMatchInAContractedNodeReachingPastTheLastRowOpensIt) {
  auto grid = GridOf({{"g1", "a"}, {"", "b"}, {"", "needle"}});
  grid->AddNode(1, 2147483647);
  grid->ContractNode(1);
  ASSERT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Find(TPoint{-1, -1}, "needle", {fnIncludeHiddenRows, fnAutoGoto}), (TPoint{1, 3}));
  EXPECT_FALSE(grid->GetNodeState(1)) << "expanded";
  EXPECT_EQ(grid->RowCount(), 4);
}

// Plain rows before the node and a filtered-out child inside it: the match is still found in
// the node that holds it, which opens, and the filtered row stays hidden.
TEST(GridSearchFind, AMatchInAContractedNodeAfterPlainRowsUnderAFilterOpensItsNode) {
  auto grid = GridOf({{"p1", "a"}, {"p2", "b"}, {"g", "c"}, {"drop", "d"}, {"", "e"}, {"", "needle"}, {"p3", "f"}});
  grid->AddNode(3, 4);
  TFilterData* f = grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "!drop";
  grid->ApplyFilter();
  grid->ContractNode(3);
  ASSERT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Find(TPoint{-1, -1}, "needle", {fnIncludeHiddenRows, fnAutoGoto}), (TPoint{1, 6}));
  EXPECT_FALSE(grid->GetNodeState(3)) << "expanded";
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Cells(1, grid->Row()), "needle");
  EXPECT_TRUE(grid->IsHiddenRow(4));
}

}  // namespace

namespace {

// A grid whose every cell names itself "<col>:<row>" by real column and row.
std::unique_ptr<TGrid> NamedCells(int Cols, int Rows) {
  auto grid = MakeGrid(Cols, Rows);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  return grid;
}

// With real indexes asked for, the current column and row and the selection are the cells the
// user sees there, taken over by their real indexes: with column 1 and row 2 hidden, display
// column 3 is real column 4 and display row 4 real row 5 (cells name their real place).
TEST(GridSearchFind, RealIndexesTakeTheCurrentCellAndTheSelectionWhereTheyShow) {
  struct Case {
    const char* Name;
    TFindParams Params;
    String Text;
    TPoint Found;
  };
  const Case cases[] = {
      {"current column, its cell", {fnFindInCurrentCol, fnIncludeHiddenColumns, fnMatchFull}, "4:5", P(4, 4)},
      {"current column, not the one left of it", {fnFindInCurrentCol, fnIncludeHiddenColumns}, "3:5", P(-1, -1)},
      {"current row, its cell", {fnFindInCurrentRow, fnIncludeHiddenRows, fnMatchFull}, "2:5", P(1, 5)},
      {"current row, not the one above it", {fnFindInCurrentRow, fnIncludeHiddenRows}, "2:4", P(-1, -1)},
      {"selection, a cell inside", {fnSelectedCells, fnIncludeHiddenColumns, fnMatchFull}, "5:6", P(5, 5)},
      {"selection, a column left of it", {fnSelectedCells, fnIncludeHiddenColumns}, "3:5", P(-1, -1)},
      {"selection by real rows, a row inside", {fnSelectedCells, fnIncludeHiddenRows, fnMatchFull}, "4:5", P(3, 5)},
      {"selection by real rows, a row above it", {fnSelectedCells, fnIncludeHiddenRows}, "4:4", P(-1, -1)},
  };

  for (const Case& c : cases) {
    auto grid = NamedCells(6, 8);
    grid->HideColumn(1);
    grid->HideRow(2);
    if (c.Params.Contains(fnSelectedCells)) {
      grid->SetSelection(TGridRect{3, 4, 4, 5});  // real columns 4..5, real rows 5..6
    } else {
      grid->SetCol(3);
      grid->SetRow(4);
    }
    EXPECT_EQ(grid->Find(P(-1, -1), c.Text, c.Params), c.Found) << c.Name;
  }
}

// A merged block whose first column is hidden shows its text in its first shown column: it is
// found there (once), gone to, and replaced.
TEST(GridSearchFind, ABlockWhoseFirstColumnIsHiddenIsFoundWhereItShows) {
  auto grid = NamedCells(6, 4);
  grid->SetCells(1, 1, "block");
  grid->MergeCells(1, 1, 3, 1);
  grid->HideColumn(1);
  EXPECT_EQ(grid->FindFirst("block", {fnMatchFull, fnAutoGoto, fnDirectionLeftRight}), P(1, 1));
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->FindNext(), P(-1, -1)) << "the block is one cell";
  EXPECT_EQ(grid->FindFirst("block", {fnMatchFull, fnIncludeHiddenColumns}), P(1, 1)) << "by its real base";
  EXPECT_EQ(grid->Replace("block", "new", {}), 1);
  EXPECT_EQ(grid->Cells(grid->RealColIndex(1), 1), "new");
}

// With hidden rows searched by real index, a row hidden inside a merged block is a covered cell
// like any other: its own stored text is never shown, so it is neither found nor replaced.
TEST(GridSearchFind, ARowHiddenInsideAMergedBlockIsNotACellOfItsOwn) {
  for (int hidden : {3, 4}) {
    SCOPED_TRACE(hidden);
    auto grid = GridOf({{"x"}, {"a"}, {"stale a"}, {"stale a"}, {"y"}});
    grid->MergeCells(0, 2, 1, 3);
    grid->HideRow(hidden);
    EXPECT_EQ(grid->FindFirst("stale", {fnIncludeHiddenRows}), P(-1, -1));
    EXPECT_EQ(grid->FindFirst("a", {fnIncludeHiddenRows}), P(0, 2));
    EXPECT_EQ(grid->FindNext(), P(-1, -1)) << "the block is one cell";
    EXPECT_EQ(grid->Replace("a", "ab", {fnIncludeHiddenRows}), 1);
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"x", "ab", "ab", "ab", "y"}));
  }
}

// A match in a row a filter hid outside every node opens no node: the contracted node on the
// last shown row stays as it is.
TEST(GridSearchFind, AMatchInAFilteredRowOutsideTheNodesOpensNone) {
  auto grid = GridOf({{"drop", "needle"}, {"p", "a"}, {"g", "b"}, {"", "c"}});
  grid->AddNode(3, 2);
  TFilterData* f = grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "!drop";
  grid->ApplyFilter();
  grid->ContractNode(3);
  ASSERT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Find(P(-1, -1), "needle", {fnIncludeHiddenRows, fnAutoGoto}), P(1, 1));
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_TRUE(grid->GetNodeState(2)) << "still contracted";
}

}  // namespace
