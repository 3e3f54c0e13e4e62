// A merged block whose rows are hidden, removed or moved: its covered cells never reach a cell
// outside the block, reading or writing.
#include <gtest/gtest.h>

#include <functional>

#include "ToolsFixture.h"

using namespace gridtools;

namespace {

// Data rows ka, drop, kc, kd, ke; column 1 holds a block over rows 1-3 with "block".
std::unique_ptr<TGrid> GridWithBlock() {
  auto grid = GridOf({{"ka", "x", "1"}, {"drop", "x", "2"}, {"kc", "x", "3"}, {"kd", "x", "4"}, {"ke", "x", "5"}});
  grid->SetCells(1, 1, "block");
  grid->MergeCells(1, 1, 1, 3);
  return grid;
}

TEST(MergedBlocksUnderRowChanges, AFilterInsideTheBlockLeavesTheTitleAlone) {
  auto grid = GridWithBlock();
  TFilterData* f = grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "k*";
  grid->ApplyFilter();
  ASSERT_EQ(Column(*grid, 0), (std::vector<String>{"ka", "kc", "kd", "ke"}));
  // The shown rows of the block still read the block.
  EXPECT_EQ(grid->Cells(1, 1), "block");
  EXPECT_EQ(grid->Cells(1, 2), "block");
  EXPECT_EQ(grid->BaseCell(1, 2), Point(1, 1));
  EXPECT_EQ(grid->CellSpan(1, 1), Point(0, 1));
  EXPECT_EQ(grid->Cells(1, 3), "x");  // below the block
  grid->SetCells(1, 2, "typed");
  EXPECT_EQ(grid->Cells(1, 0), "c1");
  grid->RemoveAllFilters();
  EXPECT_EQ(grid->Cells(1, 0), "c1");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(grid->Cells(1, r), "typed") << r;
  EXPECT_EQ(grid->Cells(1, 4), "x");
}

TEST(MergedBlocksUnderRowChanges, ACutBlockNeverReachesOutsideCells) {
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Change;
  };
  const Case cases[] = {
      {"contracted node ending inside the block",
       [](TGrid& g) {
         g.AddNode(1, 2);  // rows 1-2: the block's base row hides with row 2
         g.ContractNode(1);
       }},
      {"hidden base row", [](TGrid& g) { g.HideRow(1); }},
      {"removed middle row", [](TGrid& g) { g.RemoveRows(2, 1); }},
      {"removed base row", [](TGrid& g) { g.RemoveRows(1, 1); }},
      {"row inserted above", [](TGrid& g) { g.InsertRows(1, 1); }},
      {"row inserted inside the block", [](TGrid& g) { g.InsertRows(2, 1); }},
      {"rows swapped", [](TGrid& g) { g.SwapRows(3, 4); }},
  };
  for (const Case& c : cases) {
    auto grid = GridWithBlock();
    c.Change(*grid);
    for (int r = 0; r < grid->RowCount(); ++r) {
      const TPoint base = grid->BaseCell(1, r);
      const String own = grid->Cells(1, r);
      EXPECT_TRUE(own == "block" || own == "x" || own.empty() || own == "c1") << c.Name << " row " << r << ": " << own;
      if (r > 0) {
        EXPECT_GT(base.Y, 0) << c.Name << ": row " << r << " resolves to the title";
      }
      EXPECT_LE(base.Y, r) << c.Name;
      // a base cell, or the first shown cell standing in for a hidden one
      EXPECT_TRUE(base == Point(1, r) || grid->IsBaseCell(base.X, base.Y) || grid->BaseCell(base.X, base.Y) == base)
          << c.Name << ": row " << r << " resolves to a covered cell";
    }
    for (int r = 0; r < grid->RowCount(); ++r) grid->SetCells(1, r, "w" + IntToStr(r));
    EXPECT_EQ(grid->Cells(1, 0), "w0") << c.Name;
    // Every row a block covers on screen reads the block's text, so what is typed there shows.
    for (int r = 0; r < grid->RowCount(); ++r) {
      const TRect block = grid->FullCell(1, r);
      for (int q = block.Top; q <= block.Bottom; ++q)
        EXPECT_EQ(grid->Cells(1, q), grid->Cells(1, block.Top)) << c.Name << ": row " << q << " under the block at " << block.Top;
    }
  }
}

// SortSwapRows called directly swaps only rows no block joins to others: a row of a block over
// several rows, or (sorting one column alone) a block's cell in the sort column, stays put.
TEST(MergedBlocksUnderRowChanges, ASortSwapThatWouldCutABlockChangesNothing) {
  struct Case {
    const char* Name;
    int Row1, Row2;
    bool SingleColumn;
    bool Swaps;
  };
  const Case cases[] = {
      {"the base row with a row below the block", 1, 4, false, false},
      {"a covered row with a row below", 3, 5, false, false},
      {"two rows of the block", 1, 2, false, false},
      {"two rows below the block", 4, 5, false, true},
      {"the sort column's cell of a block in one row, alone", 4, 5, true, false},
  };
  for (const Case& c : cases) {
    auto grid = GridWithBlock();
    grid->SetCells(2, 4, "wide");
    grid->MergeCells(1, 4, 2, 1);  // a block in one row, over columns 1-2
    grid->SortSettings()->SingleColumn = c.SingleColumn;
    grid->SortSettings()->Column = 1;
    auto texts = [&grid] {
      std::vector<String> all;
      for (int col = 0; col < grid->ColCount(); ++col)
        for (const String& t : Column(*grid, col)) all.push_back(t);
      return all;
    };
    const std::vector<String> before = texts();
    grid->SortSwapRows(c.Row1, c.Row2);
    EXPECT_TRUE(grid->CheckGridRules().empty()) << c.Name;
    EXPECT_EQ(grid->Cells(1, 1), "block") << c.Name;
    EXPECT_EQ(grid->CellSpan(1, 1), Point(0, 2)) << c.Name;
    EXPECT_EQ(texts() != before, c.Swaps) << c.Name;
  }
}

// A plain row inserted into a block ends the block above it: the block no longer covers the
// row on screen, whose own text shows there.
TEST(MergedBlocksUnderRowChanges, ARowInsertedIntoABlockGrowsItWithoutShowingAnOwnText) {
  auto grid = GridWithBlock();
  grid->InsertRows(2, 1);
  EXPECT_EQ(grid->CellSpan(1, 1), Point(0, 3));
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(grid->BaseCell(1, r), Point(1, 1)) << "row " << r;
    EXPECT_EQ(grid->Cells(1, r), "block") << "row " << r;
  }
  EXPECT_EQ(grid->Cells(1, 5), "x");
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

}  // namespace

namespace {

TEST(MergedBlocksUnderRowChanges, SearchAndReplaceTakeABlockAsOneCell) {
  auto grid = GridOf({{"a", "b", "c"}, {"x", "y", "z"}});
  grid->MergeCells(0, 1, 3, 1);
  EXPECT_EQ(grid->Replace("a", "ab", TFindParams()), 1);
  EXPECT_EQ(grid->Cells(0, 1), "ab");
  std::vector<TPoint> found;
  for (TPoint p = grid->FindFirst("ab", TFindParams()); p.X >= 0 && found.size() < 5; p = grid->FindNext())
    found.push_back(p);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], Point(0, 1));
}

// Hidden rows searched too, a block whose base row is hidden is still one cell: found and
// replaced once, at its base, not again where its first shown row stands in for the base.
TEST(MergedBlocksUnderRowChanges, ABlockWithItsBaseRowHiddenIsReplacedOnce) {
  for (const TFindParams params : {TFindParams{fnIncludeHiddenRows}, TFindParams{fnIncludeHiddenRows, fnIncludeHiddenColumns}}) {
    auto grid = GridWithBlock();
    grid->HideRow(1);
    ASSERT_EQ(grid->Cells(1, 1), "block");
    EXPECT_EQ(grid->Replace("block", "block+", params), 1);
    EXPECT_EQ(grid->Cells(1, 1), "block+");
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->Cells(1, 1), "block+");
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

}  // namespace

// Grouping lays the rows out anew: a block whose rows stay together in one group stays whole; a
// block over rows of two groups, which headers now stand between, becomes plain cells, each
// holding the block's text (no row loses the value it showed, no covered cell shows an old
// text). Ungrouping keeps the rules.
TEST(MergedBlocksUnderRowChanges, GroupingKeepsABlockWholeOrMakesItPlainCells) {
  const struct {
    const char* Name;
    int Top;
    std::vector<String> Label;  // column 2 once grouped on column 0, header rows included
  } cases[] = {
      {"rows 1-2, both in group ka", 1, {"", "block", "block", "", "x", "x"}},
      {"rows 2-3, groups ka and kc", 2, {"", "x", "block", "", "block", "x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = GridOf({{"ka", "1", "x"}, {"ka", "2", "x"}, {"kc", "3", "x"}, {"kc", "4", "x"}});
    grid->SetCells(2, c.Top, "block");
    grid->MergeCells(2, c.Top, 1, 2);
    grid->Group(0);
    EXPECT_TRUE(grid->CheckGridRules().empty()) << grid->CheckGridRules().front();
    EXPECT_EQ(Column(*grid, 1), c.Label);
    grid->UnGroup();
    EXPECT_TRUE(grid->CheckGridRules().empty());
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"ka", "ka", "kc", "kc"}));
  }
}

// A block over several rows has one value for rows a sort would send apart: every sort over its
// rows, and an unsort that would part them, is refused with the grid as it was. A block inside
// one row goes along with its row, unless only the sort column's cells move.
TEST(MergedBlocksUnderRowChanges, ASortOverABlocksRowsIsRefusedAndABlockInOneRowGoesAlong) {
  const struct {
    const char* Name;
    std::function<void(TGrid&)> Sort;
    bool Grouped = false;  // the first data row is the node's, the rows below it sort
  } sorts[] = {
      {"Sort", [](TGrid& g) { g.Sort(0, sdAscending); }},
      {"QSortIndexed",
       [](TGrid& g) {
         g.SortIndexes()->AddIndex(0, true);
         g.QSortIndexed();
       }},
      {"QuickSort", [](TGrid& g) { g.QuickSort(0, 1, g.RowCount() - 1); }},
      {"QuickSortIndexed",
       [](TGrid& g) {
         g.SortIndexes()->AddIndex(0, true);
         g.QuickSortIndexed(1, g.RowCount() - 1);
       }},
      {"QSortGroup",
       [](TGrid& g) {
         g.AddNode(1, 5);
         g.SortSettings()->Column = 0;
         g.QSortGroup();
       },
       true},
  };
  const std::vector<String> unsorted{"kd", "kb", "kc", "ka", "ke"};
  for (const auto& s : sorts) {
    SCOPED_TRACE(s.Name);
    auto tall = GridOf({{"kd", "x", "1"}, {"kb", "block", "2"}, {"kc", "x", "3"}, {"ka", "x", "4"}, {"ke", "x", "5"}});
    tall->MergeCells(1, 2, 1, 2);
    s.Sort(*tall);
    EXPECT_EQ(Column(*tall, 0), unsorted);
    EXPECT_EQ(Column(*tall, 1), (std::vector<String>{"x", "block", "block", "x", "x"}));
    EXPECT_EQ(tall->CellSpan(1, 2), Point(0, 1));
    EXPECT_TRUE(tall->CheckGridRules().empty()) << tall->CheckGridRules().front();

    auto wide = GridOf({{"kd", "x", "1"}, {"kb", "wide", "2"}, {"kc", "x", "3"}, {"ka", "x", "4"}, {"ke", "x", "5"}});
    wide->MergeCells(1, 2, 2, 1);
    s.Sort(*wide);
    if (s.Grouped) {
      EXPECT_EQ(Column(*wide, 0), (std::vector<String>{"kd", "ka", "kb", "kc", "ke"}));
      EXPECT_EQ(Column(*wide, 2), (std::vector<String>{"1", "4", "wide", "3", "5"}));
      EXPECT_EQ(wide->CellSpan(1, 3), Point(1, 0));
    } else {
      EXPECT_EQ(Column(*wide, 0), (std::vector<String>{"ka", "kb", "kc", "kd", "ke"}));
      EXPECT_EQ(Column(*wide, 2), (std::vector<String>{"4", "wide", "3", "1", "5"}));
      EXPECT_EQ(wide->CellSpan(1, 2), Point(1, 0));
    }
    EXPECT_TRUE(wide->CheckGridRules().empty()) << wide->CheckGridRules().front();
  }

  // Only the sort column's cells move: a block holding one of them would be cut.
  auto single = GridOf({{"kd", "1"}, {"kb", "2"}, {"kc", "3"}});
  single->SortSettings()->SingleColumn = true;
  single->MergeCells(0, 2, 2, 1);
  single->Sort(0, sdAscending);
  EXPECT_EQ(Column(*single, 0), (std::vector<String>{"kd", "kb", "kc"}));
  EXPECT_TRUE(single->CheckGridRules().empty()) << single->CheckGridRules().front();

  // Sorted, then a block made over rows the unsort would part: the unsort is refused.
  auto later = GridOf({{"kb", "x"}, {"ka", "x"}, {"kc", "x"}});
  later->InitSortXRef();
  later->Sort(0, sdAscending);
  later->MergeCells(1, 1, 1, 2);
  later->QUnSort();
  EXPECT_EQ(Column(*later, 0), (std::vector<String>{"ka", "kb", "kc"}));
  EXPECT_EQ(later->CellSpan(1, 1), Point(0, 1));
  EXPECT_TRUE(later->CheckGridRules().empty()) << later->CheckGridRules().front();
}
