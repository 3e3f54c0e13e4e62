// The grid's selections, fills, checks and row flags.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <memory>
#include <set>
#include <string>

#include "classlib/Random.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/SearchPanel.h"

namespace {

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.reset(New<TRivErodovOzar>(nullptr));
    grid->SetColCount(5);
    grid->SetRowCount(10);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
  }
  std::vector<int> Items(const TIntList* List) {
    std::vector<int> v;
    for (int i = 0; i < List->Count(); ++i) v.push_back(List->GetItem(i));
    return v;
  }
  std::unique_ptr<TRivErodovOzar> grid;
};

// A checker that upper-cases texts.
class TUpperChecker : public TRivErodovOzarCheck {
 public:
  using TRivErodovOzarCheck::TRivErodovOzarCheck;
  String Correct(int, int, const String& s) override { return UpperCase(s); }
  void StartCheck() override { ++Starts; }
  void StopCheck() override { ++Stops; }
  int Starts = 0, Stops = 0;
};

TEST_F(Selection, RectangleTextAndCounts) {
  grid->SetCells(1, 1, "a");
  grid->SetCells(2, 1, "b");
  grid->SetCells(1, 2, "c");
  grid->SetCells(2, 2, "d");
  grid->SelectCells(1, 1, 2, 2);
  EXPECT_EQ(grid->SelectedText(), "a\tb\r\nc\td");
  EXPECT_TRUE(grid->IsSelected(2, 2));
  EXPECT_FALSE(grid->IsSelected(3, 2));
  EXPECT_FALSE(grid->IsSelected(0, 1));  // fixed cells never are
  grid->SelectCells(1, 1, 3, 2);
  EXPECT_EQ(grid->SelectedCellsCount(), 6);
  EXPECT_EQ(grid->SelectedRowCount(), 2);
  EXPECT_EQ(grid->SelectedColCount(), 3);
  EXPECT_EQ(grid->RowSelectCount(), 2);
  EXPECT_EQ(grid->ColSelectCount(), 3);
  EXPECT_TRUE(grid->IsRowSelected(2));
  EXPECT_FALSE(grid->IsRowSelected(3));

  // A multi-line cell becomes one quoted line for spreadsheets.
  grid->SetCells(1, 1, "x\r\n\"y\"");
  grid->ExcelClipboardFormat = true;
  grid->SelectCells(1, 1, 1, 1);
  EXPECT_EQ(grid->SelectedText(), "\"x\n\"\"y\"\"\"");

  // A merged block counts its whole span.
  grid->MergeCells(1, 4, 2, 3);
  grid->SelectCells(1, 4, 1, 4);
  EXPECT_EQ(grid->SelectedRowCount(), 3);
  EXPECT_EQ(grid->SelectedColCount(), 2);
}

TEST_F(Selection, DisjunctRows) {
  grid->MouseActions()->SetDisjunctRowSelect(true);
  std::vector<int> asked, told;
  grid->OnRowDisjunctSelect = [&](TObject*, int ARow, bool, bool& Allow) {
    asked.push_back(ARow);
    Allow = ARow != 9;
  };
  grid->OnRowDisjunctSelected = [&](TObject*, int ARow) { told.push_back(ARow); };
  for (int r : {5, 2, 7, 9}) grid->SetRowSelected(r, true);
  EXPECT_EQ(Items(grid->SelectedRows()), (std::vector<int>{5, 2, 7}));
  EXPECT_EQ(grid->RowSelectCount(), 3);
  EXPECT_EQ(grid->SelectedRowCount(), 3);
  EXPECT_EQ(told, (std::vector<int>{5, 2, 7}));
  EXPECT_FALSE(grid->IsRowSelected(9));  // refused by the handler
  EXPECT_TRUE(grid->IsSelected(3, 7));
  // Selecting a selected row again asks nothing.
  grid->SetRowSelected(5, true);
  EXPECT_EQ(asked.size(), 4u);

  grid->SetCells(1, 2, "two");
  grid->SetCells(1, 5, "five");
  grid->SelectCells(1, 1, 1, 1);
  EXPECT_EQ(grid->SelectedText(), "two\r\nfive\r\n");  // rows 2, 5 and the empty 7

  grid->ClearRowSelect();
  EXPECT_EQ(grid->RowSelectCount(), 0);
  EXPECT_EQ(grid->SelectedRowCount(), 0);

  grid->SelectRows(8, 5);  // cut to the rows that exist
  EXPECT_EQ(Items(grid->SelectedRows()), (std::vector<int>{8}));
  grid->UnSelectRows(0, 10);
  EXPECT_EQ(grid->RowSelectCount(), 0);

  grid->SelectCells(1, 3, 2, 4);
  grid->SelectionToRowSelect(true);
  EXPECT_EQ(Items(grid->SelectedRows()), (std::vector<int>{3, 4}));

  for (int bad : {-1, 10}) {
    try {
      grid->IsRowSelected(bad);
      FAIL() << bad;
    } catch (const ERivGridError& e) {
      EXPECT_EQ(e.Message, "Invalid row accessed");
    }
    EXPECT_THROW(grid->SetRowSelected(bad, true), ERivGridError);
  }
}

// Runs that start before the first row or column are cut to the grid, disjunct or not.
TEST_F(Selection, RunsStartingBeforeTheGridAreCut) {
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->SelectRows(-1, 3);
  EXPECT_EQ(Items(grid->SelectedRows()), (std::vector<int>{0, 1}));
  grid->SelectRows(-5, 2);
  EXPECT_EQ(grid->RowSelectCount(), 2) << "a run wholly before the grid selects nothing";
  grid->MouseActions()->SetDisjunctRowSelect(false);
  grid->SelectRows(-1, 3);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 4, 1}));

  grid->MouseActions()->SetDisjunctColSelect(true);
  grid->SelectCols(-2, 4);
  EXPECT_EQ(grid->ColSelectCount(), 2);
  EXPECT_TRUE(grid->IsColSelected(1));
  EXPECT_FALSE(grid->IsColSelected(2));
  grid->MouseActions()->SetDisjunctColSelect(false);
  grid->SelectCols(-1, 3);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 9}));
}

// A count up to the largest integer reaches to the last row or column, from any start.
TEST_F(Selection, RunsOfTheLargestCountReachTheLastRowOrColumn) {
  constexpr int kMax = std::numeric_limits<int>::max();
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->MouseActions()->SetDisjunctColSelect(true);
  grid->SelectRows(2, kMax);
  EXPECT_EQ(grid->RowSelectCount(), 8);
  grid->UnSelectRows(4, kMax);
  EXPECT_EQ(Items(grid->SelectedRows()), (std::vector<int>{2, 3}));
  grid->SelectCols(1, kMax);
  grid->UnSelectCols(3, kMax);
  EXPECT_EQ(grid->ColSelectCount(), 2);
  // Runs that end before the grid or start past it, and negative counts, change nothing.
  for (auto run : {std::pair{kMax, 1}, std::pair{-1, std::numeric_limits<int>::min()}, std::pair{-kMax, 1}}) {
    grid->SelectRows(run.first, run.second);
    grid->UnSelectRows(run.first, run.second);
    grid->SelectCols(run.first, run.second);
    grid->UnSelectCols(run.first, run.second);
  }
  EXPECT_EQ(Items(grid->SelectedRows()), (std::vector<int>{2, 3}));
  EXPECT_EQ(grid->ColSelectCount(), 2);
}

TEST_F(Selection, DisjunctColumnsAndCells) {
  grid->MouseActions()->SetDisjunctColSelect(true);
  grid->SetColSelected(3, true);
  grid->SetColSelected(1, true);
  grid->SetColSelected(4, false);
  EXPECT_EQ(grid->ColSelectCount(), 2);
  EXPECT_EQ(grid->SelectedColCount(), 2);  // selected columns, not the list's length
  EXPECT_TRUE(grid->IsSelected(3, 5));
  grid->ClearColSelect();
  EXPECT_EQ(grid->ColSelectCount(), 0);
  grid->SelectCols(2, 9);
  EXPECT_EQ(grid->ColSelectCount(), 3);
  grid->UnSelectCols(3, 1);
  EXPECT_FALSE(grid->IsColSelected(3));
  try {
    grid->IsColSelected(grid->ColCount());
    FAIL();
  } catch (const ERivGridError& e) {
    EXPECT_EQ(e.Message, "Invalid column accessed");
  }
  EXPECT_THROW(grid->SetColSelected(-1, true), ERivGridError);
  grid->MouseActions()->SetDisjunctColSelect(false);

  // Without disjunct columns, selecting columns selects their normal rows.
  grid->SelectCols(2, 2);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 3, 9}));
  grid->SelectRows(4, 2);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 4, 5}));

  grid->MouseActions()->SetDisjunctCellSelect(true);
  grid->SelectedCells()->Add(3 * 65536 + 2);
  EXPECT_TRUE(grid->IsSelected(2, 3));
  EXPECT_FALSE(grid->IsSelected(3, 2));
  EXPECT_EQ(grid->SelectedCellsCount(), 1);
  grid->ClearSelectedCells();
  EXPECT_EQ(grid->SelectedCellsCount(), 0);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1}));
}

// Blocks are kept by real column: with a hidden column left of a block, the counts and the
// widening before a copy are those of a grid where the block sits in the same shown columns
// and nothing is hidden.
TEST_F(Selection, BlockRightOfAHiddenColumnCountsByShownColumns) {
  grid->SetColCount(7);
  grid->MergeCells(4, 2, 2, 2);  // real columns 4-5, shown 3-4 once column 2 is hidden
  grid->HideColumn(2);
  std::unique_ptr<TRivErodovOzar> plain(New<TRivErodovOzar>(nullptr));
  plain->SetColCount(6);
  plain->SetRowCount(10);
  plain->SetFixedCols(1);
  plain->SetFixedRows(1);
  plain->MergeCells(3, 2, 2, 2);
  const TGridRect cases[] = {{3, 2, 3, 2}, {4, 3, 4, 3}, {1, 1, 3, 2}, {1, 1, 4, 2}, {4, 2, 5, 5}, {1, 5, 2, 6}};
  for (const TGridRect& sel : cases) {
    SCOPED_TRACE(testing::Message() << sel.Left << "," << sel.Top << "-" << sel.Right << "," << sel.Bottom);
    grid->SetSelection(sel);
    plain->SetSelection(sel);
    EXPECT_EQ(grid->SelectedColCount(), plain->SelectedColCount());
    EXPECT_EQ(grid->SelectedRowCount(), plain->SelectedRowCount());
    grid->CopySelectionToClipboard();
    plain->CopySelectionToClipboard();
    const TGridRect got = grid->Selection(), want = plain->Selection();
    EXPECT_EQ(Rect(got.Left, got.Top, got.Right, got.Bottom), Rect(want.Left, want.Top, want.Right, want.Bottom));
  }
}

TEST_F(Selection, MovingAndHiding) {
  grid->SelectRange(1, 3, 2, 4);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 4}));

  grid->HideSelection();
  EXPECT_TRUE(grid->SelectionHidden());
  EXPECT_FALSE(grid->IsSelected(2, 3));
  grid->UnHideSelection();
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 4}));

  // The remembered rows are gone: back to the first normal cell.
  grid->HideSelection();
  grid->SetRowCount(2);
  grid->UnHideSelection();
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1}));

  grid->SetRowCount(200);
  grid->SetBounds(0, 0, 300, 200);
  grid->ScrollInView(2, 150);
  EXPECT_EQ(grid->Row(), 150);
  EXPECT_GT(grid->TopRow(), 100);
  EXPECT_LE(grid->TopRow(), 150);
  grid->ScrollInView(2, 200);  // beyond the grid: nothing
  EXPECT_EQ(grid->Row(), 150);
}

// Row 1 holds r1 in its fixed column and a, b, c, d in columns 1 to 4 of 6; columns 1 and 2 of
// row 1 are selected.
TEST_F(Selection, SelectedTextOfRichCellsAndWholeRows) {
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> set;
    String text;
  };
  const Case cases[] = {
      {"rectangle", [](TRivErodovOzar&) {}, "a\tb"},
      {"rich text", [](TRivErodovOzar& g) { g.SetCells(1, 1, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 hello\\par}"); },
       "hello\tb"},
      // Row selection widens the rectangle to the scrolling columns; only OleEntireRows adds
      // the fixed ones.
      {"row select", [](TRivErodovOzar& g) { g.SetOptions(g.Options() + goRowSelect); }, "a\tb\tc\td\t"},
      {"row select, entire rows",
       [](TRivErodovOzar& g) {
         g.SetOptions(g.Options() + goRowSelect);
         g.DragDropSettings()->OleEntireRows = true;
       },
       "r1\ta\tb\tc\td\t"},
      // The rectangle holds the columns shown: a hidden one is left out.
      {"hidden column", [](TRivErodovOzar& g) { g.HideColumn(2); }, "a\tc"},
      // The search's highlight and mark tags are no part of the texts dragged away.
      {"search tags",
       [](TRivErodovOzar& g) {
         g.HilightInGrid(false, false, "a");
         g.MarkInGrid(false, false, "b");
       },
       "a\tb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    grid->SetColCount(6);
    grid->SetCells(0, 1, "r1");
    const char* texts[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) grid->SetCells(i + 1, 1, texts[i]);
    grid->SelectCells(1, 1, 2, 1);
    c.set(*grid);
    EXPECT_EQ(grid->SelectedText(), c.text);
  }
}

// A row that centres to the top row that shows the last row at the very bottom: with the
// search footer over that bottom, one more row scrolls in.
TEST_F(Selection, ScrollInViewKeepsTheLastRowClearOfTheSearchFooter) {
  grid->SetRowCount(40);
  const int visible = grid->VisibleRowCount();
  const int row = 40 - visible + visible / 2;
  grid->ScrollInView(2, row);
  EXPECT_EQ(grid->TopRow(), 40 - visible);
  grid->SetRow(1);
  grid->SetTopRow(1);
  grid->SearchFooter()->SetVisible(true);
  grid->ScrollInView(2, row);
  EXPECT_EQ(grid->Row(), row);
  EXPECT_EQ(grid->TopRow(), 40 - visible + 1);
}

TEST_F(Selection, Fills) {
  grid->FormatFill(false, "%d-%d");
  EXPECT_EQ(grid->Cells(1, 1), "1-1");
  EXPECT_EQ(grid->Cells(4, 9), "4-9");
  EXPECT_EQ(grid->Cells(0, 0), "");
  grid->LinearFill(true);
  EXPECT_EQ(grid->Cells(0, 0), "0:0");
  EXPECT_EQ(grid->Cells(3, 2), "3:2");
  grid->SetFixedFooters(1);
  grid->SetFixedRightCols(1);
  grid->TextFill(false, "t");
  EXPECT_EQ(grid->Cells(3, 8), "t");
  EXPECT_EQ(grid->Cells(4, 8), "4:8");  // fixed right column
  EXPECT_EQ(grid->Cells(3, 9), "3:9");  // fixed footer row
  RandSeed = 7;
  grid->RandomFill(false, 3);
  for (int r = 1; r < 9; ++r)
    for (int c = 1; c < 4; ++c) EXPECT_TRUE(grid->Cells(c, r) == "0" || grid->Cells(c, r) == "1" || grid->Cells(c, r) == "2");
}

TEST_F(Selection, Checks) {
  EXPECT_TRUE(grid->CheckGrid(false));  // no checker
  TUpperChecker checker(nullptr);
  checker.UseCorrect = true;
  grid->SetCellChecker(&checker);
  grid->SetCells(1, 1, "ok");
  grid->SetCells(2, 1, "OK");
  EXPECT_TRUE(grid->CheckCell(2, 1));
  EXPECT_FALSE(grid->CheckRow(false, 1));
  EXPECT_EQ(grid->Cells(1, 1), "OK");
  EXPECT_TRUE(grid->CheckRow(false, 1));
  EXPECT_EQ(checker.Starts, 2);
  EXPECT_EQ(checker.Stops, 2);
  // Every cell is checked even after a failing one.
  grid->SetCells(1, 3, "a");
  grid->SetCells(1, 4, "b");
  EXPECT_FALSE(grid->CheckCol(false, 1));
  EXPECT_EQ(grid->Cells(1, 4), "B");
  // With GotoCell the current cell visits the cells and comes back.
  checker.GotoCell = true;
  grid->SetRow(6);
  grid->SetCol(2);
  EXPECT_TRUE(grid->CheckCells(1, 1, 3, 3));
  EXPECT_EQ(grid->Row(), 6);
  EXPECT_EQ(grid->Col(), 2);
  // A text the checker leaves as it was stays as the grid tagged it: its highlight comes out.
  checker.UseCorrect = false;
  grid->SetCells(3, 2, "OK");
  grid->HilightInGrid(false, false, "K");
  ASSERT_NE(grid->Cells(3, 2), "OK");
  EXPECT_TRUE(grid->CheckCell(3, 2));
  grid->UnHilightInGrid(false);
  EXPECT_EQ(grid->Cells(3, 2), "OK");
}

// A merged block is one cell to the checker: its text is corrected and marked once, not once per
// cell the block covers.
TEST_F(Selection, AMergedBlockIsCheckedOnce) {
  class TMarkingChecker : public TRivErodovOzarCheck {
   public:
    using TRivErodovOzarCheck::TRivErodovOzarCheck;
    String MarkError(int, int, const String& s) override { return "[" + s + "]"; }
  } checker(nullptr);
  checker.UseMarkError = true;
  grid->SetCellChecker(&checker);
  grid->SetCells(1, 2, "x");
  grid->MergeCells(1, 2, 3, 2);
  EXPECT_FALSE(grid->CheckGrid(false));
  EXPECT_EQ(grid->Cells(1, 2), "[x]");
  EXPECT_EQ(grid->Cells(3, 3), "[x]");
  EXPECT_EQ(grid->Cells(4, 2), "[]");  // beside the block
}

TEST_F(Selection, RowFlags) {
  grid->SetRowModified(4, true);
  grid->SetRowModified(2, true);
  grid->SetRowModified(4, false);
  EXPECT_TRUE(grid->IsRowModified(2));
  EXPECT_FALSE(grid->IsRowModified(4));
  EXPECT_FALSE(grid->IsRowModified(50));
  EXPECT_EQ(grid->ModifiedRowCount(), 1);
  grid->ClearModifiedRows();
  EXPECT_EQ(grid->ModifiedRowCount(), 0);
  EXPECT_TRUE(grid->IsRowEnabled(3));
  grid->SetRowEnabled(3, false);
  EXPECT_FALSE(grid->IsRowEnabled(3));
  EXPECT_TRUE(grid->IsRowEnabled(30));

  // A row past the grid is refused: the flag lists do not grow to reach it.
  grid->SetRowModified(1000000, true);
  grid->SetRowEnabled(1000000, false);
  EXPECT_EQ(grid->ModifiedRowCount(), 0);
  EXPECT_FALSE(grid->IsRowModified(1000000));
  EXPECT_TRUE(grid->IsRowEnabled(1000000));
}

// A row cut off by the row count comes back with its flags when the grid grows, but not after
// a Clear: the texts past the rows go with it, and a row the grid then grows by is a new one.
TEST_F(Selection, RowFlagsOfCutRowsGoWithClear) {
  for (const bool modified : {true, false}) {
    SCOPED_TRACE(modified ? "modified" : "enabled");
    SetUp();
    grid->UseEnabledRows = true;
    if (modified) grid->SetRowModified(8, true);
    else grid->SetRowEnabled(8, false);
    grid->SetRowCount(6);
    grid->SetRowCount(10);
    EXPECT_EQ(modified ? grid->IsRowModified(8) : !grid->IsRowEnabled(8), true) << "the cut row comes back with its flag";
    grid->SetRowCount(6);
    grid->Clear();
    grid->SetRowCount(10);
    EXPECT_FALSE(grid->IsRowModified(8));
    EXPECT_TRUE(grid->IsRowEnabled(8));
    EXPECT_EQ(grid->ModifiedRowCount(), 0);
  }
}

// Shown rows cut off by the row count keep their flags past the rows; the hidden rows after
// them, moved up into the cut rows' real rows, keep their own.
TEST_F(Selection, RowFlagsOfCutRowsStayOffTheHiddenRowsMovedUp) {
  const std::set<String> flagged = {"r5", "r9"};
  for (const bool modified : {true, false}) {
    SCOPED_TRACE(modified ? "modified" : "enabled");
    SetUp();
    grid->UseEnabledRows = true;
    for (int r = 0; r < grid->RowCount(); ++r) {
      grid->SetCells(1, r, "r" + IntToStr(r));
      if (flagged.count(grid->Cells(1, r)) == 0) continue;
      if (modified) grid->SetRowModified(r, true);
      else grid->SetRowEnabled(r, false);
    }
    const auto check = [&](const char* when, int rows) {
      ASSERT_EQ(grid->RowCount(), rows) << when;
      for (int r = 0; r < rows; ++r) {
        const String record = grid->Cells(1, r);
        const bool flag = modified ? grid->IsRowModified(r) : !grid->IsRowEnabled(r);
        EXPECT_EQ(flag, flagged.count(record) == 1) << when << ", record " << record;
      }
    };
    grid->HideRows(6, 7);
    grid->SetRowCount(5);  // r5, r8 and r9 cut off; hidden r6 and r7 move up to real rows 5 and 6
    grid->SetRowCount(8);
    check("cut rows back", 8);
    grid->UnHideRowsAll();
    check("hidden rows shown", 10);
    if (modified) EXPECT_EQ(grid->ModifiedRowCount(), 2);
  }
}

// With only the selection searched, a block whose base lies outside it is still found where
// it is taken in, once, by the block's text.
TEST_F(Selection, SearchingTheSelectionFindsABlockWhoseBaseLiesOutside) {
  grid->SetCells(1, 1, "blk");
  grid->MergeCells(1, 1, 2, 2);  // columns 1..2, rows 1..2
  struct Case {
    const char* name;
    TGridRect sel;
    TFindParams params;
    TPoint found;
  };
  const Case cases[] = {
      {"covered column", TGridRect{2, 1, 3, 3}, {fnSelectedCells}, TPoint{2, 1}},
      {"covered row", TGridRect{1, 2, 3, 3}, {fnSelectedCells, fnDirectionLeftRight}, TPoint{1, 2}},
      {"covered corner", TGridRect{2, 2, 3, 3}, {fnSelectedCells}, TPoint{2, 2}},
      {"block outside", TGridRect{3, 1, 4, 3}, {fnSelectedCells}, TPoint{-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetSelection(c.sel);
    const TPoint first = grid->Find(TPoint{-1, -1}, "blk", c.params);
    EXPECT_EQ(first, c.found);
    if (first.X >= 0) EXPECT_EQ(grid->Find(first, "blk", c.params), (TPoint{-1, -1})) << "found once";
  }
}

}  // namespace

// A row's modified and enabled flags belong to its record: hidden rows are still data, so the
// flags travel with the rows through every way of hiding and showing them, and no flag lands on
// the record that takes a hidden row's display place.
TEST_F(Selection, RowFlagsStayWithTheirRecordsThroughHidingAndShowing) {
  struct Way {
    const char* name;
    std::function<void(TRivErodovOzar&)> hide, show;  // hide records r3 and r4
  };
  const auto keepFilter = [](TRivErodovOzar& G) {
    G.Filter()->Clear();
    TFilterData* f = G.Filter()->Add();
    f->Column = 1;
    f->Condition = "keep*";
    G.ApplyFilter();
  };
  const std::vector<Way> ways = {
      {"by hand", [](TRivErodovOzar& G) { G.HideRows(3, 4); }, [](TRivErodovOzar& G) { G.UnHideRows(3, 4); }},
      {"HideRowsEx", [](TRivErodovOzar& G) { G.HideRowsEx(3, 4); }, [](TRivErodovOzar& G) { G.UnHideRowsAll(); }},
      {"HideRowList", [](TRivErodovOzar& G) { G.HideRowList({3, 4}); }, [](TRivErodovOzar& G) { G.UnHideRowList(); }},
      {"ApplyFilter", keepFilter, [](TRivErodovOzar& G) { G.RemoveLastFilter(); }},
      {"NarrowDown", [](TRivErodovOzar& G) { G.NarrowDown("keep", 1); }, [](TRivErodovOzar& G) { G.RemoveLastFilter(); }},
      {"ContractNode",
       [](TRivErodovOzar& G) {
         G.AddNode(2, 3);
         G.ContractNode(2);
       },
       [](TRivErodovOzar& G) { G.ExpandNode(2); }},
  };
  const std::set<String> flagged = {"r2", "r3", "r5", "r7"};
  for (const Way& way : ways) {
    for (const bool modified : {true, false}) {
      SCOPED_TRACE(std::string(way.name) + (modified ? " modified" : " enabled"));
      SetUp();
      grid->UseEnabledRows = true;
      grid->ShowModified()->Enabled = true;
      for (int r = 0; r < grid->RowCount(); ++r) {
        grid->SetCells(0, r, "r" + IntToStr(r));
        grid->SetCells(1, r, r == 3 || r == 4 ? "drop" : "keep");
      }
      for (int r = 0; r < grid->RowCount(); ++r) {
        if (!flagged.count(grid->Cells(0, r))) continue;
        if (modified)
          grid->SetRowModified(r, true);
        else
          grid->SetRowEnabled(r, false);
      }
      const auto check = [&](const char* when) {
        for (int r = 0; r < grid->RowCount(); ++r) {
          const String record = grid->Cells(0, r);
          const bool flag = modified ? grid->IsRowModified(r) : !grid->IsRowEnabled(r);
          EXPECT_EQ(flag, flagged.count(record) == 1) << when << ", record " << record;
        }
      };
      way.hide(*grid);
      ASSERT_EQ(grid->RowCount(), 8);
      check("hidden");
      way.show(*grid);
      ASSERT_EQ(grid->RowCount(), 10);
      check("shown");
      if (modified) EXPECT_EQ(grid->ModifiedRowCount(), 4);
    }
  }
}

// Rows swapped or laid out anew by grouping take their flags along: each record keeps its own
// modified and enabled flags, the group headers get none, and ungrouping gives them back to the
// records where they close up.
TEST_F(Selection, RowFlagsGoWithTheirRecordsWhenRowsAreRearranged) {
  struct Way {
    const char* name;
    std::function<void(TRivErodovOzar&)> apply;
  };
  const std::vector<Way> ways = {
      {"SwapRows", [](TRivErodovOzar& G) { G.SwapRows(2, 7); }},
      {"Group", [](TRivErodovOzar& G) { G.Group(2); }},
      {"Group, UnGroup",
       [](TRivErodovOzar& G) {
         G.Group(2);
         G.UnGroup();
       }},
  };
  const std::set<String> flagged = {"r2", "r5", "r8"};
  for (const Way& way : ways)
    for (const bool modified : {true, false}) {
      SCOPED_TRACE(std::string(way.name) + (modified ? " modified" : " enabled"));
      SetUp();
      grid->UseEnabledRows = true;
      grid->SetColCount(4);
      for (int r = 0; r < grid->RowCount(); ++r) {
        grid->SetCells(1, r, "r" + IntToStr(r));
        grid->SetCells(2, r, r % 3 == 0 ? "x" : "y");
      }
      for (int r = 0; r < grid->RowCount(); ++r)
        if (flagged.count(grid->Cells(1, r)) != 0) {
          if (modified) grid->SetRowModified(r, true);
          else grid->SetRowEnabled(r, false);
        }
      way.apply(*grid);
      int seen = 0;
      for (int r = 0; r < grid->RowCount(); ++r) {
        const String record = grid->Cells(1, r);
        const bool flag = modified ? grid->IsRowModified(r) : !grid->IsRowEnabled(r);
        seen += flag ? 1 : 0;
        EXPECT_EQ(flag, flagged.count(record) == 1) << "row " << r << ", record " << record;
      }
      EXPECT_EQ(seen, 3);
    }
}
