// Structure edits: rows and columns inserted, removed, moved and swapped with their texts,
// heights and cell properties; the hidden-row store kept in step; clearing and merging.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include <unistd.h>

#include "RivGridFixture.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/paint/FloatingFooter.h"

using namespace rivgrid;

namespace {

std::vector<String> FirstColumn(TRivErodovOzar& Grid) {
  std::vector<String> texts;
  for (int r = 0; r < Grid.RowCount(); ++r) texts.push_back(Grid.Cells(0, r));
  return texts;
}

std::vector<String> Named(std::initializer_list<int> Rows) {
  std::vector<String> texts;
  for (int r : Rows) texts.push_back(r < 0 ? String() : "r" + IntToStr(r));
  return texts;
}

TEST(RivStructure, InsertedRowsAreEmptyAndRowsBelowKeepTheirCells) {
  auto grid = MakeGrid(3, 6);
  FillNamed(*grid);
  grid->SetRowHeights(2, 40);
  TCellGraphic* g = grid->CreateCellGraphic(1, 2);
  grid->InsertRows(2, 2);
  EXPECT_EQ(FirstColumn(*grid), Named({0, 1, -1, -1, 2, 3, 4, 5}));
  EXPECT_EQ(grid->RowHeights(2), grid->DefaultRowHeight());
  EXPECT_EQ(grid->RowHeights(4), 40);
  EXPECT_EQ(grid->GetCellGraphic(1, 4), g);
  EXPECT_EQ(grid->GetCellGraphic(1, 2), nullptr);
  grid->AddRow();
  EXPECT_EQ(grid->RowCount(), 9);
  EXPECT_EQ(grid->Cells(0, 8), "");
}

// AddRow puts the new row in before the footer row (or the fixed footer rows): a block reaching
// from the last data row into them takes the new row in and keeps its text, and the footer's
// texts stay last.
TEST(RivStructure, AnAddedRowLeavesABlockReachingIntoTheFootersItsText) {
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating ? "footer row" : "fixed footers");
    auto grid = MakeGrid(5, 8);
    FillNamed(*grid);
    if (floating) {
      grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
      grid->FloatingFooter()->SetVisible(true);
    } else {
      grid->SetFixedFooters(2);
    }
    const int top = floating ? 6 : 5;
    grid->MergeCells(2, top, 2, 2);
    grid->SetCells(2, top, "BLOCK");
    grid->AddRow();
    ASSERT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(grid->Cells(0, 8), "r7") << "the last footer row stays last";
    EXPECT_EQ(grid->Cells(0, top + 1), "") << "the new row";
    for (int r = top; r <= top + 2; ++r) {
      EXPECT_EQ(grid->BaseCell(3, r), Point(2, top)) << r;
      EXPECT_EQ(grid->Cells(2, r), "BLOCK") << r;
    }
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

TEST(RivStructure, RemovedRowsFreeTheirPropertiesAndLeaveNothingBeyondTheGrid) {
  auto grid = MakeGrid(3, 8);
  FillNamed(*grid);
  TCountedGraphic::Freed = 0;
  AttachCounted(*grid, 1, 3);
  TCellGraphic* kept = grid->CreateCellGraphic(2, 6);
  grid->SetRowHeights(6, 44);
  grid->RemoveRows(2, 2);
  EXPECT_EQ(TCountedGraphic::Freed, 1);
  EXPECT_EQ(FirstColumn(*grid), Named({0, 1, 4, 5, 6, 7}));
  EXPECT_EQ(grid->GetCellGraphic(2, 4), kept);
  EXPECT_EQ(grid->RowHeights(4), 44);
  grid->SetRowCount(8);
  EXPECT_EQ(grid->Cells(0, 6), "");
  EXPECT_EQ(grid->Cells(0, 7), "");
  grid->RemoveRows(20, 1);  // beyond the grid: nothing
  grid->RemoveRows(1, 0);
  EXPECT_EQ(grid->RowCount(), 8);
}

TEST(RivStructure, HiddenRowIndexesFollowRemovalsAndInsertions) {
  auto grid = MakeGrid(2, 10);
  FillNamed(*grid);
  grid->HideRow(6);
  grid->RemoveRows(2, 2);
  EXPECT_TRUE(grid->IsHiddenRow(4));
  EXPECT_FALSE(grid->IsHiddenRow(6));
  grid->InsertRows(1, 1);  // above the hidden row: it moves down with its neighbours
  EXPECT_TRUE(grid->IsHiddenRow(5));
  grid->UnHideRowsAll();
  EXPECT_EQ(grid->Cells(0, 4), "r5");
  EXPECT_EQ(grid->Cells(0, 5), "r6");
}

TEST(RivStructure, RemoveRowsExMovesTextsButNotHeights) {
  auto grid = MakeGrid(2, 8);
  FillNamed(*grid);
  grid->SetRowHeights(2, 40);
  TCountedGraphic::Freed = 0;
  AttachCounted(*grid, 1, 2);
  grid->HideRow(7);
  grid->RemoveRowsEx(2, 2);
  EXPECT_EQ(TCountedGraphic::Freed, 1);
  EXPECT_EQ(FirstColumn(*grid), Named({0, 1, 4, 5, 6}));
  EXPECT_EQ(grid->RowHeights(2), 40);
  EXPECT_TRUE(grid->IsHiddenRow(5));
  for (int r = grid->RowCount(); r < grid->RowCount() + 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->GetRawCellObject(c, r), nullptr);
}

TEST(RivStructure, RemoveDuplicatesHonoursTheLetterCaseChoice) {
  for (bool doCase : {true, false}) {
    auto grid = MakeGrid(2, 6);
    const char* texts[] = {"head", "a", "A", "b", "a", "B"};
    for (int r = 0; r < 6; ++r) grid->SetCells(1, r, texts[r]);
    // a highlight a search left in a row is no part of its value: the row still repeats row 1
    grid->HilightInRow(true, true, 4, "a");
    ASSERT_EQ(grid->Cells(1, 4), "<hi>a</hi>");
    grid->RemoveDuplicates(1, doCase);
    std::vector<String> left;
    for (int r = 0; r < grid->RowCount(); ++r) left.push_back(WithoutHighlights(grid->Cells(1, r)));
    if (doCase)
      EXPECT_EQ(left, (std::vector<String>{"head", "a", "A", "b", "B"}));
    else
      EXPECT_EQ(left, (std::vector<String>{"head", "a", "b"}));
  }
}

TEST(RivStructure, ColumnsInsertedAndRemovedAroundAHiddenColumn) {
  auto grid = MakeGrid(5, 3);
  FillNamed(*grid);
  grid->HideRow(2);
  grid->HideColumn(3);
  grid->InsertCols(2, 1);
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->AllColCount(), 6);
  EXPECT_TRUE(grid->IsHiddenColumn(4));
  EXPECT_EQ(grid->Cells(2, 1), "");
  EXPECT_EQ(grid->Cells(3, 1), "2:1");
  EXPECT_EQ(grid->Cells(4, 1), "3:1");
  grid->RemoveCols(4, 1);  // the hidden one
  EXPECT_EQ(grid->NumHiddenColumns(), 0);
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->Cells(4, 1), "4:1");
  grid->RemoveCols(3, 10);  // shortened to the last column
  EXPECT_EQ(grid->ColCount(), 3);
  grid->UnHideRow(2);  // the hidden row's cells moved with the columns
  EXPECT_EQ(grid->Cells(1, 2), "1:2");
  EXPECT_EQ(grid->Cells(2, 2), "");
  grid->MergeCols(1, 2, "-");
  EXPECT_EQ(grid->Cells(1, 1), "1:1-");
  EXPECT_EQ(grid->ColCount(), 2);
}

// A removal that takes every shown column leaves one of the hidden columns shown, as hiding
// does: the grid keeps the columns it had less the run, and none that was never there.
TEST(RivStructure, RemovingEveryShownColumnShowsAHiddenOneInsteadOfAnEmptyOne) {
  struct Case {
    const char* Name;
    int Cols, Hide1, Hide2, From, Count;
    std::vector<String> Left;  // the texts of row 1 afterwards, by real column
  };
  const Case cases[] = {
      {"the only shown column", 3, 1, 2, 0, 1, {"1:1", "2:1"}},
      {"both shown columns, the hidden ones after them", 4, 2, 3, 0, 2, {"2:1", "3:1"}},
      {"a run around a hidden column", 4, 1, 3, 0, 3, {"3:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = MakeGrid(c.Cols, 3);
    FillNamed(*grid);
    grid->HideColumn(c.Hide1);
    grid->HideColumn(c.Hide2);
    grid->RemoveCols(c.From, c.Count);
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
    std::vector<String> left;
    for (int col = 0; col < grid->AllColCount(); ++col) left.push_back(grid->Cells(col, 1));
    EXPECT_EQ(left, c.Left);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_FALSE(grid->IsHiddenColumn(0));
    EXPECT_EQ(grid->NumHiddenColumns(), grid->AllColCount() - 1);
  }
}

TEST(RivStructure, SwapsAndMovesCarryPropertiesAndLeaveNoTrace) {
  auto grid = MakeGrid(3, 6);
  FillNamed(*grid);
  TCellGraphic* g = grid->CreateCellGraphic(1, 1);
  grid->SetRowHeights(1, 33);
  grid->SwapRows(1, 4);
  EXPECT_EQ(grid->Cells(0, 4), "r1");
  EXPECT_EQ(grid->Cells(0, 1), "r4");
  EXPECT_EQ(grid->GetCellGraphic(1, 4), g);
  EXPECT_EQ(grid->GetCellGraphic(1, 1), nullptr);
  EXPECT_EQ(grid->RowHeights(4), 33);
  EXPECT_EQ(grid->Cells(0, 6), "");  // nothing left beyond the grid
  grid->SwapColumns(1, 2);
  EXPECT_EQ(grid->GetCellGraphic(2, 4), g);
  EXPECT_EQ(grid->Cells(1, 0), "2:0");
  grid->SwapCells({2, 4}, {0, 2});
  EXPECT_EQ(grid->GetCellGraphic(0, 2), g);
  EXPECT_EQ(grid->Cells(2, 4), "r2");
  grid->MoveRow(1, 3);
  EXPECT_EQ(FirstColumn(*grid), (std::vector<String>{"r0", "1:1", "r3", "r4", "r1", "r5"}));
}

// The footer rows hold totals, not records: a move or swap that would carry a record under the
// footer (where the next footer calculation writes over it, and no save reaches it) or the
// totals into the data changes nothing. Rows 6 and 7 are the fixed footer rows, or row 7 the
// floating footer's.
TEST(RivStructure, FooterRowsTakePartInNoMoveOrSwap) {
  const std::vector<std::pair<const char*, std::function<void(TGrid&)>>> refused = {
      {"MoveRow from the footer row", [](TGrid& g) { g.MoveRow(7, 2); }},
      {"MoveRow onto the footer row", [](TGrid& g) { g.MoveRow(2, 7); }},
      {"MoveRow between footer rows", [](TGrid& g) { g.MoveRow(7, 6); }},
      {"SwapRows with the footer row", [](TGrid& g) { g.SwapRows(2, 7); }},
      {"SwapRows of the footer row", [](TGrid& g) { g.SwapRows(7, 1); }},
      {"SwapCells into the footer row", [](TGrid& g) { g.SwapCells(TGridCoord{1, 2}, TGridCoord{1, 7}); }},
      {"SwapCells out of the footer row", [](TGrid& g) { g.SwapCells(TGridCoord{2, 7}, TGridCoord{3, 3}); }},
      {"SwapCells inside the footer row", [](TGrid& g) { g.SwapCells(TGridCoord{1, 7}, TGridCoord{2, 7}); }},
  };
  for (const bool floating : {true, false}) {
    for (const auto& [name, call] : refused) {
      SCOPED_TRACE(std::string(floating ? "floating footer: " : "fixed footers: ") + name);
      auto grid = MakeGrid(4, 8);
      FillNamed(*grid);
      grid->SetFixedRows(1);
      if (floating) {
        grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
        grid->FloatingFooter()->SetVisible(true);
      } else {
        grid->SetFixedFooters(2);
      }
      grid->SetRowHeights(7, 31);
      grid->SetRowHeights(2, 44);
      call(*grid);
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->Cells(c, r), c == 0 ? "r" + IntToStr(r) : IntToStr(c) + ":" + IntToStr(r));
      EXPECT_EQ(grid->RowHeights(7), 31);
      EXPECT_EQ(grid->RowHeights(2), 44);
      EXPECT_TRUE(grid->CheckGridRules().empty());
    }
  }
  // The data rows above the footer still move and swap among themselves.
  auto grid = MakeGrid(4, 8);
  FillNamed(*grid);
  grid->SetFixedRows(1);
  grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
  grid->FloatingFooter()->SetVisible(true);
  grid->MoveRow(1, 6);
  grid->SwapRows(1, 2);
  grid->SwapCells(TGridCoord{1, 1}, TGridCoord{1, 6});
  EXPECT_EQ(FirstColumn(*grid), Named({0, 3, 2, 4, 5, 6, 1, 7}));
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  EXPECT_EQ(grid->Cells(1, 6), "1:3");
}

// The header rows hold captions, not records: a move or swap that would put a record among
// them (where no sort, filter or edit reaches it) or a caption among the records changes
// nothing. Rows 0 and 1 are the header rows; among themselves they still move and swap.
TEST(RivStructure, HeaderRowsKeepTheirPlaceAmongTheHeaderRows) {
  const std::vector<std::pair<const char*, std::function<void(TGrid&)>>> refused = {
      {"MoveRow from a header row", [](TGrid& g) { g.MoveRow(0, 3); }},
      {"MoveRow onto a header row", [](TGrid& g) { g.MoveRow(4, 1); }},
      {"SwapRows with a header row", [](TGrid& g) { g.SwapRows(1, 5); }},
      {"SwapRows of a header row", [](TGrid& g) { g.SwapRows(3, 0); }},
      {"SwapCells into a header row", [](TGrid& g) { g.SwapCells(TGridCoord{1, 4}, TGridCoord{1, 0}); }},
      {"SwapCells out of a header row", [](TGrid& g) { g.SwapCells(TGridCoord{2, 1}, TGridCoord{3, 5}); }},
  };
  const auto make = [] {
    auto grid = MakeGrid(4, 7);
    FillNamed(*grid);
    grid->SetFixedRows(2);
    grid->SetRowHeights(1, 31);
    grid->SetRowHeights(4, 44);
    return grid;
  };
  for (const auto& [name, call] : refused) {
    SCOPED_TRACE(name);
    auto grid = make();
    call(*grid);
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->Cells(c, r), c == 0 ? "r" + IntToStr(r) : IntToStr(c) + ":" + IntToStr(r));
    EXPECT_EQ(grid->RowHeights(1), 31);
    EXPECT_EQ(grid->RowHeights(4), 44);
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
  auto grid = make();
  grid->MoveRow(0, 1);
  grid->SwapRows(2, 5);
  grid->SwapCells(TGridCoord{1, 0}, TGridCoord{2, 1});
  EXPECT_EQ(FirstColumn(*grid), Named({1, 0, 5, 3, 4, 2, 6}));
  EXPECT_EQ(grid->Cells(1, 0), "2:0");
  EXPECT_EQ(grid->Cells(2, 1), "1:1");
  EXPECT_EQ(grid->RowHeights(0), 31);
}

TEST(RivStructure, ClearingKeepsWhatEachVariantKeeps) {
  auto grid = MakeGrid(5, 8);
  FillNamed(*grid);
  grid->HideRow(6);
  grid->Clear();
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Cells(0, 0), "");
  EXPECT_EQ(grid->GetAllCell(0, 6), "r6");
  grid->ClearAll();
  EXPECT_EQ(grid->GetAllCell(0, 6), "");
  EXPECT_TRUE(grid->IsHiddenRow(6));

  auto normal = MakeGrid(5, 6);
  FillNamed(*normal);
  normal->SetFixedFooters(1);
  normal->SetFixedRightCols(1);
  normal->ClearNormalCells();
  EXPECT_EQ(normal->Cells(2, 0), "2:0");
  EXPECT_EQ(normal->Cells(0, 3), "r3");
  EXPECT_EQ(normal->Cells(2, 5), "2:5");
  EXPECT_EQ(normal->Cells(4, 3), "4:3");
  EXPECT_EQ(normal->Cells(2, 3), "");
  normal->ClearRows(0, 1);
  EXPECT_EQ(normal->Cells(4, 0), "");
  normal->ClearCols(4, 1);
  EXPECT_EQ(normal->Cells(4, 3), "");
}

// A hidden column is still data: clearing the normal cells reaches a hidden data column, and
// a hidden right fixed column keeps its texts while the data column shown in its place is
// cleared as the data it is.
TEST(RivStructure, ClearingNormalCellsGoesByRealColumnPastHiddenColumns) {
  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "ClearNormalRows" : "ClearNormalCells");
    auto grid = MakeGrid(6, 5);
    FillNamed(*grid);
    grid->SetFixedRightCols(1);
    grid->HideColumn(5);
    grid->HideColumn(2);
    if (rows)
      grid->ClearNormalRows(2, 1);
    else
      grid->ClearNormalCells();
    for (int c = 0; c < 6; ++c) {
      const bool kept = c == 0 || c == 5;
      EXPECT_EQ(grid->GetAllCell(c, 2), !kept ? String() : c == 0 ? String("r2") : IntToStr(c) + ":2") << c;
    }
    EXPECT_EQ(grid->GetAllCell(3, 0), "3:0");
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

TEST(RivStructure, ClearRectFreesPropertiesUnlessTextOnly) {
  auto grid = MakeGrid(4, 4);
  TCountedGraphic::Freed = 0;
  AttachCounted(*grid, 1, 1);
  AttachCounted(*grid, 2, 2);
  grid->ClearTextOnly = true;
  grid->ClearRect(0, 0, 3, 3);
  EXPECT_EQ(TCountedGraphic::Freed, 0);
  grid->ClearTextOnly = false;
  grid->ClearRect(1, 1, 1, 1);
  EXPECT_EQ(TCountedGraphic::Freed, 1);
  EXPECT_FALSE(grid->HasCellProperties(1, 1));
  std::vector<TRect> changed;
  grid->OnCellsChanged = [&](TObject*, const TRect& R) { changed.push_back(R); };
  grid->ClearRect(0, 0, 3, 3);
  EXPECT_EQ(TCountedGraphic::Freed, 2);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], Rect(0, 0, 3, 3));
}

// With SaveHiddenCells the cleared columns are mapped past the hidden ones, and listeners hear
// of the stored columns that changed.
TEST(RivStructure, ClearRectUnderSaveHiddenCellsReportsTheRealColumns) {
  auto grid = MakeGrid(5, 4);
  FillNamed(*grid);
  grid->SaveHiddenCells = true;
  grid->HideColumn(1);
  std::vector<TRect> changed;
  grid->OnCellsChanged = [&](TObject*, const TRect& R) { changed.push_back(R); };
  grid->ClearRect(1, 1, 2, 2);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], Rect(2, 1, 3, 2));
  grid->UnHideColumnsAll();
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  EXPECT_EQ(grid->Cells(3, 2), "");
  EXPECT_EQ(grid->Cells(4, 2), "4:2");
}

TEST(RivStructure, MergingColumnsByContent) {
  auto grid = MakeGrid(3, 6);
  const char* texts[] = {"head", "a", "a", "b", "b", "b"};
  for (int r = 0; r < 6; ++r) grid->SetCells(1, r, texts[r]);
  grid->MergeColumnCells(1, true);
  EXPECT_EQ(grid->CellSpan(1, 1).Y, 1);
  EXPECT_EQ(grid->CellSpan(1, 3).Y, 2);
  EXPECT_EQ(grid->BaseCell(1, 5).Y, 3);
  grid->SplitColumnCells(1);
  EXPECT_FALSE(grid->IsMergedCell(1, 1));
  EXPECT_FALSE(grid->IsMergedCell(1, 4));

  auto distinct = MakeGrid(3, 4);
  for (int r = 0; r < 4; ++r) distinct->SetCells(1, r, IntToStr(r));
  distinct->MergeColumnCells(1, true);
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(distinct->IsMergedCell(1, r));
}

// A highlight or mark a search left in a cell is no part of its value: the run goes on over it.
TEST(RivStructure, MergingByContentReadsCellsWithoutTheSearchsTags) {
  for (const bool mark : {false, true})
    for (const bool byColumn : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (mark ? "mark" : "highlight") << (byColumn ? " in a column" : " in a row"));
      auto grid = MakeGrid(5, 5);
      for (int k = 1; k <= 3; ++k) grid->SetCells(byColumn ? 1 : k, byColumn ? k : 1, "ab");
      const int c = byColumn ? 1 : 2, r = byColumn ? 2 : 1;
      if (mark) grid->MarkInCell(true, c, r, "b");
      else grid->HilightInCell(true, c, r, "b");
      ASSERT_NE(grid->Cells(c, r), "ab");
      if (byColumn) grid->MergeColumnCells(1, true);
      else grid->MergeRowCells(1, true);
      EXPECT_EQ(grid->BaseCell(3 - (byColumn ? 2 : 0), 3 - (byColumn ? 0 : 2)), Point(1, 1));
      EXPECT_EQ(grid->CellSpan(1, 1), byColumn ? Point(0, 2) : Point(2, 0));
    }
}

}  // namespace

namespace {

TEST(RivStructure, RemovingAndHidingByTheSelectedRectangle) {
  auto grid = MakeGrid(5, 8);
  FillNamed(*grid);
  grid->SetSelection({1, 2, 2, 4});
  grid->HideSelectedRows();
  EXPECT_EQ(FirstColumn(*grid), Named({0, 1, 5, 6, 7}));  // rows sliding in are not taken
  grid->UnHideRowsAll();
  grid->SetSelection({1, 2, 2, 4});
  grid->RemoveSelectedRows();
  EXPECT_EQ(FirstColumn(*grid), Named({0, 1, 5, 6, 7}));
  grid->SetSelection({1, 2, 1, 3});
  grid->RemoveUnSelectedRows();
  EXPECT_EQ(FirstColumn(*grid), Named({0, 5, 6}));

  grid->SetSelection({2, 1, 3, 1});
  grid->RemoveUnSelectedCols();
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->Cells(1, 0), "2:0");
  EXPECT_EQ(grid->Cells(2, 0), "3:0");
  grid->SetSelection({2, 1, 2, 1});
  grid->RemoveSelectedCols();
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->Cells(1, 0), "2:0");
}

}  // namespace

namespace {

// Where the control list places each control, as "col:row" by control.
std::map<TControl*, String> ControlCells(TGrid& Grid) {
  std::map<TControl*, String> cells;
  for (int i = 0; i < Grid.FControlList->Count(); ++i) {
    TControlItem* item = Grid.FControlList->ControlAt(i);
    cells[item->Control()] = IntToStr(item->X()) + ":" + IntToStr(item->Y());
  }
  return cells;
}

// Column 2 sorts; controls sit in cells (2, 3) and (4, 5).
TEST(RivStructure, SortColumnAndCellControlsFollowEveryMove) {
  struct Case {
    const char* name;
    std::function<void(TGrid&)> change;
    int sortColumn;
    String first, second;  // the cells of the two controls afterwards
  };
  const Case cases[] = {
      {"SwapColumns", [](TGrid& g) { g.SwapColumns(2, 4); }, 4, "4:3", "2:5"},
      {"MoveColumn right", [](TGrid& g) { g.MoveColumn(2, 4); }, 4, "4:3", "3:5"},
      {"MoveColumn left", [](TGrid& g) { g.MoveColumn(4, 1); }, 3, "3:3", "1:5"},
      {"MoveColumn elsewhere", [](TGrid& g) { g.MoveColumn(3, 5); }, 2, "2:3", "3:5"},
      {"SwapRows", [](TGrid& g) { g.SwapRows(3, 5); }, 2, "2:5", "4:3"},
      {"MoveRow", [](TGrid& g) { g.MoveRow(5, 1); }, 2, "2:4", "4:1"},
      // Moves that move no row leave the controls where they are.
      {"MoveRow outside the grid", [](TGrid& g) { g.MoveRow(3, 40); }, 2, "2:3", "4:5"},
      {"MoveRow onto the fixed footer row",
       [](TGrid& g) {
         g.FloatingFooter()->SetFooterStyle(fsFixedLastRow);
         g.FloatingFooter()->SetVisible(true);
         g.MoveRow(3, 7);
       },
       2, "2:3", "4:5"},
      {"InsertRows", [](TGrid& g) { g.InsertRows(4, 2); }, 2, "2:3", "4:7"},
      {"RemoveRows", [](TGrid& g) { g.RemoveRows(1, 2); }, 2, "2:1", "4:3"},
      {"Sort", [](TGrid& g) { g.Sort(2, sdDescending); }, 2, "2:5", "4:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(6, 8);
    FillNamed(*grid);
    grid->SortSettings()->Column = 2;
    TControl first(nullptr), second(nullptr);
    grid->FControlList->AddControl(2, 3, &first);
    grid->FControlList->AddControl(4, 5, &second);
    c.change(*grid);
    EXPECT_EQ(grid->SortSettings()->Column, c.sortColumn);
    const auto cells = ControlCells(*grid);
    EXPECT_EQ(cells.at(&first), c.first);
    EXPECT_EQ(cells.at(&second), c.second);
  }
  // A removed row takes its control out of the list.
  auto grid = MakeGrid(6, 8);
  TControl gone(nullptr);
  grid->FControlList->AddControl(2, 3, &gone);
  grid->RemoveRows(3, 1);
  EXPECT_EQ(grid->FControlList->Count(), 0);
}

// Shown rows 2 and 4 removed as one display run with row 3 hidden between them: the hidden row
// keeps its place among its neighbours, the control of a removed row goes, the others follow.
TEST(RivStructure, ARunOfShownRowsAroundAHiddenRowLeavesItInPlace) {
  const std::pair<const char*, std::function<void(TGrid&)>> removals[] = {
      {"RemoveRows", [](TGrid& g) { g.RemoveRows(2, 2); }},
      {"RemoveRowsEx", [](TGrid& g) { g.RemoveRowsEx(2, 2); }},
      {"RemoveRowsCore", [](TGrid& g) { g.RemoveRowsCore(2, 2, true); }},
  };
  for (const auto& [name, remove] : removals) {
    for (bool sorted : {false, true}) {
      SCOPED_TRACE(std::string(name) + (sorted ? ", sorted" : ""));
      auto grid = MakeGrid(3, 9);
      FillNamed(*grid);
      TControl removed(nullptr), below(nullptr);
      grid->FControlList->AddControl(1, 4, &removed);
      grid->FControlList->AddControl(1, 5, &below);
      if (sorted) {
        // Sorted on column 0 ("r0".."r8" keep their order), so unsorting must too.
        grid->Sort(0, sdAscending);
      }
      grid->HideRow(3);
      grid->HideRow(6);
      remove(*grid);
      EXPECT_TRUE(grid->IsHiddenRow(2));
      EXPECT_TRUE(grid->IsHiddenRow(4));
      const auto cells = ControlCells(*grid);
      EXPECT_EQ(cells.count(&removed), 0u);
      EXPECT_EQ(cells.at(&below), "1:3");
      if (sorted) grid->QUnSort();
      grid->UnHideRowsAll();
      EXPECT_EQ(FirstColumn(*grid), Named({0, 1, 3, 5, 6, 7, 8}));
    }
  }
}

// Sorted descending, r6 and r3 hidden, the run r7 and r5 removed: unsorting gives the rows left
// their order before the sort, the hidden ones included.
TEST(RivStructure, UnsortingAfterARunAroundAHiddenRowWentKeepsTheOrder) {
  const std::pair<const char*, std::function<void(TGrid&)>> removals[] = {
      {"RemoveRows", [](TGrid& g) { g.RemoveRows(2, 2); }},
      {"RemoveRowsEx", [](TGrid& g) { g.RemoveRowsEx(2, 2); }},
  };
  for (const auto& [name, remove] : removals) {
    SCOPED_TRACE(name);
    auto grid = MakeGrid(3, 9);
    FillNamed(*grid);
    grid->Sort(0, sdDescending);
    grid->HideRow(3);  // r6
    grid->HideRow(6);  // r3
    remove(*grid);
    grid->QUnSort();
    grid->UnHideRowsAll();
    EXPECT_EQ(FirstColumn(*grid), Named({0, 1, 2, 3, 4, 6, 8}));
  }
}

// Rows move by display index; a control's entry names its real row, past a hidden row too.
TEST(RivStructure, CellControlsFollowRowsMovedPastAHiddenRow) {
  const std::pair<const char*, std::function<void(TGrid&)>> cases[] = {
      {"MoveRow", [](TGrid& g) { g.MoveRow(4, 1); }},
      {"SwapRows", [](TGrid& g) { g.SwapRows(4, 1); }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    TControl moved(nullptr), hidden(nullptr);
    auto grid = MakeGrid(4, 8);
    grid->FControlList->AddControl(2, 5, &moved);  // display row 4 once row 2 is hidden
    grid->FControlList->AddControl(1, 2, &hidden);
    grid->HideRow(2);
    change(*grid);
    const auto cells = ControlCells(*grid);
    EXPECT_EQ(cells.at(&moved), "2:1");
    EXPECT_EQ(cells.at(&hidden), "1:2");
  }
}

// Letters that only look alike once upper-cased are different texts: the dotless and the
// dotted i, the sharp s and a double S stay, while each letter's own capital still matches it.
TEST(RivStructure, RemoveDuplicatesKeepsLettersThatOnlyShareACapital) {
  auto grid = MakeGrid(2, 9);
  const char* texts[] = {"head", "i", "\u0131", "I", "\u00DF", "SS", "ss", "\u00C9t\u00E9", "\u00E9T\u00C9"};
  for (int r = 0; r < 9; ++r) grid->SetCells(1, r, texts[r]);
  grid->RemoveDuplicates(1, false);
  std::vector<String> left;
  for (int r = 0; r < grid->RowCount(); ++r) left.push_back(grid->Cells(1, r));
  EXPECT_EQ(left, (std::vector<String>{"head", "i", "\u0131", "\u00DF", "SS", "\u00C9t\u00E9"}));
}

// A node row moved by sorting's row swap carries its node away from the rows it hid: those
// rows are shown again rather than left hidden under no node, and no span reaches past the rows.
TEST(RivStructure, SortSwapOfAContractedNodeRowLeavesNoRowHiddenUnderNoNode) {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->AddNode(2, 3);  // rows 2..4
  grid->ContractNode(2);
  grid->SortSwapRows(2, 6);  // r2 and r9
  EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
  grid->ExpandAll();
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_EQ(grid->NumHiddenRows(), 0);
}

// Sorting's row swap takes the disjunct selection with the rows: by real row when it persists
// through hiding, and also to a row the selection list does not reach yet.
TEST(RivStructure, SortSwapCarriesTheDisjunctSelection) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "persistent, a row hidden" : "by display row");
    auto grid = MakeGrid(3, 9);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->RowSelectPersistent = persistent;
    grid->Navigation()->MoveRowOnSort = true;
    if (persistent) grid->HideRow(1);
    grid->SetRowSelected(persistent ? grid->RealRowIndex(3) : 3, true);
    grid->SortSwapRows(3, 6);
    EXPECT_FALSE(grid->IsSelected(1, 3));
    EXPECT_TRUE(grid->IsSelected(1, 6));
  }
}

// Rows inserted above a disjunct selection push it down with its rows (by real row when it
// persists through hiding), so removing the selected rows afterwards removes the rows selected.
TEST(RivStructure, InsertedRowsPushTheDisjunctSelectionDown) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "persistent, a row hidden" : "by display row");
    auto grid = MakeGrid(3, 9);
    FillNamed(*grid);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->RowSelectPersistent = persistent;
    if (persistent) grid->HideRow(1);
    grid->ClearRowSelect();  // hiding the current row selects the next one
    grid->SetRowSelected(persistent ? grid->RealRowIndex(3) : 3, true);
    const String selected = grid->Cells(0, 3);
    grid->InsertRows(2, 2);
    EXPECT_FALSE(grid->IsSelected(1, 3));
    EXPECT_TRUE(grid->IsSelected(1, 5));
    EXPECT_EQ(grid->SelectedRowCount(), 1);
    grid->RemoveSelectedRows();
    for (int r = 0; r < grid->RowCount(); ++r) EXPECT_NE(grid->Cells(0, r), selected) << "row " << r;
    EXPECT_EQ(grid->RowCount(), persistent ? 9 : 10);
  }
}

// A disjunct selection that persists through hiding is kept by real row: removing a run over
// hidden rows, or hiding by copying, must leave every other record's selection with it.
TEST(RivStructure, APersistentDisjunctSelectionStaysWithItsRecordsOverHiddenRows) {
  struct Case {
    const char* name;
    std::vector<int> hidden, selected;  // real rows; r1 holds the current row, which stays selected
    std::function<void(TGrid&)> change;
    std::vector<int> left;  // records selected once every row is shown again
  };
  const Case cases[] = {
      {"RemoveRows below a hidden row", {2}, {1, 2, 5}, [](TGrid& g) { g.RemoveRows(2, 1); }, {1, 2, 5}},
      {"RemoveRows around a hidden row", {3}, {1, 3, 6}, [](TGrid& g) { g.RemoveRows(2, 2); }, {1, 3, 6}},
      {"RemoveRowsEx below a hidden row", {2}, {1, 2, 5}, [](TGrid& g) { g.RemoveRowsEx(2, 1); }, {1, 2, 5}},
      {"RemoveRowsEx around a hidden row", {3}, {1, 3, 6}, [](TGrid& g) { g.RemoveRowsEx(2, 2); }, {1, 3, 6}},
      {"RemoveRowsCore around a hidden row", {3}, {1, 3, 6}, [](TGrid& g) { g.RemoveRowsCore(2, 2, true); }, {1, 3, 6}},
      {"HideRowsEx", {}, {1, 5}, [](TGrid& g) { g.HideRowsEx(2, 3); }, {1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(3, 9);
    FillNamed(*grid);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->RowSelectPersistent = true;
    for (int r : c.hidden) grid->HideRow(r);
    grid->ClearRowSelect();  // hiding the current row selects the next one
    for (int r : c.selected) grid->SetRowSelected(r, true);
    c.change(*grid);
    grid->UnHideRowsAll();
    std::vector<String> selected;
    for (int r = 0; r < grid->RowCount(); ++r)
      if (grid->IsSelected(1, r)) selected.push_back(grid->Cells(0, r));
    std::vector<String> expected;
    for (int r : c.left) expected.push_back("r" + IntToStr(r));
    EXPECT_EQ(selected, expected);
  }
}

// With a column hidden left of the move, the shown columns move with their cells; the hidden
// column keeps its cells and stays hidden after the column it followed.
TEST(RivStructure, ColumnsMoveAmongHiddenOnes) {
  struct Case {
    int from, to;
    std::vector<String> shown;
    String control;  // the cell of the control that sat in cell 2:1
  };
  const Case cases[] = {
      {1, 3, {"r1", "3:1", "4:1", "2:1"}, "4:1"},
      {3, 1, {"r1", "4:1", "2:1", "3:1"}, "3:1"},
      {2, 1, {"r1", "3:1", "2:1", "4:1"}, "3:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.from) + " to " + IntToStr(c.to));
    TControl control(nullptr);
    auto grid = MakeGrid(5, 3);
    FillNamed(*grid);
    grid->FControlList->AddControl(2, 1, &control);
    grid->HideColumn(1);
    grid->MoveColumn(c.from, c.to);
    std::vector<String> shown;
    for (int d = 0; d < grid->ColCount(); ++d) shown.push_back(grid->Cells(grid->RealColIndex(d), 1));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ControlCells(*grid).at(&control), c.control);
    EXPECT_EQ(grid->NumHiddenColumns(), 1);
    grid->UnHideColumnsAll();
    EXPECT_EQ(grid->Cells(1, 1), "1:1");
  }
}

// Only the first 512 columns can be hidden. A move between them and the columns past them
// shifts every column between by one: a hidden column stays hidden with its cells and width,
// and the one pushed past the hideable ones is shown, never a shown one hidden instead.
TEST(RivStructure, AColumnMovedAcrossTheHideableOnesKeepsTheHiddenColumnsWithTheirCells) {
  struct Case {
    const char* Name;
    int Hidden;       // real column hidden before the move
    int From, To;     // real columns, both shown
    bool StaysHidden;  // false: pushed past 511, shown
  };
  const Case cases[] = {
      {"from past the flags to the left", 5, 520, 1, true},
      {"from the left to past the flags", 5, 1, 520, true},
      {"from column 512 to the left", 5, 512, 3, true},
      {"to column 512", 5, 3, 512, true},
      {"column 511 pushed past the flags", 511, 520, 1, false},
      {"column 511 moved left by one", 511, 1, 512, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = MakeGrid(530, 2);
    for (int col = 0; col < grid->AllColCount(); ++col) grid->SetCells(col, 1, "c" + IntToStr(col));
    grid->SetColWidths(c.Hidden, 41);
    grid->HideColumn(c.Hidden);
    std::vector<String> expected;
    for (int col = 0; col < grid->AllColCount(); ++col) expected.push_back("c" + IntToStr(col));
    const String moved = expected[static_cast<size_t>(c.From)];
    expected.erase(expected.begin() + c.From);
    expected.insert(expected.begin() + c.To, moved);
    grid->MoveColumn(grid->DisplColIndex(c.From), grid->DisplColIndex(c.To));
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
    EXPECT_EQ(grid->AllColCount(), 530);
    EXPECT_EQ(grid->NumHiddenColumns(), c.StaysHidden ? 1 : 0);
    const String hidden = "c" + IntToStr(c.Hidden);
    for (int col = 0; col < grid->AllColCount(); ++col) {
      EXPECT_EQ(grid->Cells(col, 1), expected[static_cast<size_t>(col)]) << col;
      EXPECT_EQ(grid->IsHiddenColumn(col), c.StaysHidden && expected[static_cast<size_t>(col)] == hidden) << col;
    }
    grid->UnHideColumnsAll();
    const auto at = std::find(expected.begin(), expected.end(), hidden) - expected.begin();
    EXPECT_EQ(grid->ColWidths(static_cast<int>(at)), 41);
    EXPECT_EQ(grid->ColCount(), 530);
  }
}

// Rebuilt from the cells, the list names each control's real cell: right of a hidden column,
// below a hidden row, and in the hidden column and row themselves.
TEST(RivStructure, RebuiltControlListNamesRealCells) {
  TControl right(nullptr), inHiddenRow(nullptr), inHiddenCol(nullptr);
  auto grid = MakeGrid(6, 8);
  grid->Handle();
  grid->GetCellProperties(4, 5)->SetControl(&right);
  grid->GetCellProperties(2, 3)->SetControl(&inHiddenRow);
  grid->GetCellProperties(5, 1)->SetControl(&inHiddenCol);
  grid->HideColumn(1);
  grid->HideColumn(5);
  grid->HideRow(3);
  grid->CellControlsUpdate(true);
  EXPECT_EQ(grid->FControlList->Count(), 3);
  const auto cells = ControlCells(*grid);
  EXPECT_EQ(cells.at(&right), "4:5");
  EXPECT_EQ(cells.at(&inHiddenRow), "2:3");
  EXPECT_EQ(cells.at(&inHiddenCol), "5:1");
}

// Scrolled to the end, removing rows keeps a row of room below the last row; a grid whose
// rows all fit is not scrolled.
// Rows cut off by a smaller row count are kept past the last row and follow it: a row removed
// above moves them up with the rest, and they come back whole, their cell objects too, when the
// count grows again.
TEST(RivStructure, RowsCutByTheCountFollowTheLastRowWhenARowGoes) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Remove;
  } cases[] = {
      {"RemoveRows", [](TRivErodovOzar& g) { g.RemoveRows(2, 1); }},
      {"RemoveNormalRow", [](TRivErodovOzar& g) { g.RemoveNormalRow(2); }},
      {"RemoveChildRow", [](TRivErodovOzar& g) { g.RemoveChildRow(2); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(2, 10);
    FillNamed(*grid);
    grid->AddComment(1, 6, "on r6");
    grid->SetRowCount(6);  // r6 .. r9 cut off
    k.Remove(*grid);
    grid->SetRowCount(9);
    EXPECT_EQ(FirstColumn(*grid), Named({0, 1, 3, 4, 5, 6, 7, 8, 9}));
    String comment;
    EXPECT_TRUE(grid->IsComment(1, 5, comment)) << "the cut row's comment back with it";
    EXPECT_EQ(comment, "on r6");
  }
}

// The floating footer's row keeps its modified and enabled marks wherever a routine moves it
// to the new last row, and the data rows it passes keep theirs.
TEST(RivStructure, TheFooterRowTakesItsRowMarksToItsNewPlace) {
  const String path = ::testing::TempDir() + "riv_structure_" + std::to_string(::getpid()) + "_footer.csv";
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Move;
    int Rows;
  } cases[] = {
      {"row count up", [](TRivErodovOzar& g) { g.SetRowCount(8); }, 8},
      {"row count down", [](TRivErodovOzar& g) { g.SetRowCount(5); }, 5},
      {"rows appended from a file",
       [&path](TRivErodovOzar& g) {
         std::ofstream(path, std::ios::binary) << "p,q\nr,s\n";
         g.FDelimiter = ',';
         g.InsertFromCSV(path, 0);
       },
       8},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(2, 6);
    FillNamed(*grid);
    grid->FloatingFooter()->SetVisible(true);
    grid->SetRowModified(5, true);
    grid->SetRowEnabled(5, false);
    grid->SetRowModified(2, true);
    k.Move(*grid);
    ASSERT_EQ(grid->RowCount(), k.Rows);
    const int last = k.Rows - 1;
    EXPECT_EQ(grid->Cells(0, last), "r5");
    for (int r = 0; r < k.Rows; ++r) {
      EXPECT_EQ(grid->IsRowModified(r), r == 2 || r == last) << r;
      EXPECT_EQ(grid->IsRowEnabled(r), r != last) << r;
    }
    EXPECT_EQ(grid->ModifiedRowCount(), 2);
  }
  std::remove(path.c_str());
}

// What is kept by real row besides the marks, the controls in cells and a persistent pick,
// stays with its record when the footer row moves: by the count, by rows appended from a file,
// or past rows shown again that a filter had hidden after it.
TEST(RivStructure, TheFooterRowAndTheRowsItPassesKeepTheirControlsAndPicks) {
  const String path = ::testing::TempDir() + "riv_structure_" + std::to_string(::getpid()) + "_picks.csv";
  const struct {
    const char* Name;
    int Footers;  // 0: the floating footer's row
    std::function<void(TRivErodovOzar&)> Move;
  } cases[] = {
      {"row count up", 0, [](TRivErodovOzar& g) { g.SetRowCount(9); }},
      {"row count down", 0, [](TRivErodovOzar& g) { g.SetRowCount(4); }},
      {"rows appended from a file", 0,
       [&path](TRivErodovOzar& g) {
         std::ofstream(path, std::ios::binary) << "p,q\nr,s\n";
         g.FDelimiter = ',';
         g.InsertFromCSV(path, 0);
       }},
      {"filter taken off under the floating footer", 0, [](TRivErodovOzar& g) { g.UnHideRowList(); }},
      {"rows shown again under a fixed footer row", 1, [](TRivErodovOzar& g) { g.UnHideRows(6, 7); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(2, 8);
    FillNamed(*grid);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->RowSelectPersistent = true;
    grid->HideRowList({6, 7});  // the footer row is r5
    if (k.Footers == 0)
      grid->FloatingFooter()->SetVisible(true);
    else
      grid->SetFixedFooters(k.Footers);
    TControl onFooter(nullptr), onPassed(nullptr), onHidden(nullptr);
    grid->FControlList->AddControl(1, 5, &onFooter);
    grid->FControlList->AddControl(1, 4, &onPassed);
    grid->FControlList->AddControl(1, 7, &onHidden);
    grid->ClearRowSelect();
    for (int real : {4, 5, 7}) grid->SetRowSelected(real, true);
    k.Move(*grid);
    std::map<TControl*, String> records;
    for (int i = 0; i < grid->FControlList->Count(); ++i) {
      TControlItem* item = grid->FControlList->ControlAt(i);
      records[item->Control()] = grid->GetAllCell(0, item->Y());
    }
    EXPECT_EQ(records[&onFooter], "r5");
    EXPECT_EQ(records[&onPassed], "r4");
    EXPECT_EQ(records[&onHidden], "r7");
    for (int real = 0; real < grid->AllRowCount(); ++real) {
      const String record = grid->GetAllCell(0, real);
      EXPECT_EQ(grid->IsRowSelected(real), record == "r4" || record == "r5" || record == "r7") << record;
    }
  }
  std::remove(path.c_str());
}

TEST(RivStructure, RemovingRowsAtTheEndKeepsARowOfRoomBelowTheLast) {
  auto grid = MakeGrid(3, 40);
  const int visible = grid->VisibleRowCount();
  ASSERT_LT(visible, 30);
  grid->SetRow(39);
  grid->SetTopRow(40 - visible);
  grid->RemoveRows(10, 2);
  EXPECT_EQ(grid->RowCount(), 38);
  EXPECT_EQ(grid->TopRow(), 38 + 1 - visible - 2);
  auto small = MakeGrid(3, 6);
  small->RemoveRows(2, 1);
  EXPECT_EQ(small->TopRow(), 1);
}

TEST(RivStructure, MergedColumnsAreSplitAndMergedAgainByContent) {
  auto grid = MakeGrid(3, 7);
  const char* texts[] = {"h", "a", "a", "b", "b", "b", "c"};
  for (int r = 0; r < 7; ++r) grid->SetCells(1, r, texts[r]);
  grid->MergedColumns()->Add(1);
  EXPECT_EQ(grid->CellSpan(1, 1).Y, 1);
  EXPECT_EQ(grid->CellSpan(1, 3).Y, 2);
  grid->SplitAllColumnCells();
  EXPECT_EQ(grid->CellSpan(1, 3).Y, 0);
  grid->SetCells(1, 6, "b");
  grid->RemergeColumns();
  EXPECT_EQ(grid->CellSpan(1, 3).Y, 3);
}

std::vector<String> HeaderRow(TRivErodovOzar& Grid) {
  std::vector<String> texts;
  for (int c = 0; c < Grid.ColCount(); ++c) texts.push_back(Grid.Cells(c, 0) + "|" + Grid.Cells(c, 3));
  return texts;
}

TEST(RivColumnOrder, MovedColumnsAreFoundAndPutBackWithTheirCells) {
  auto grid = MakeGrid(6, 5);
  FillNamed(*grid);
  TCellGraphic* g = grid->CreateCellGraphic(1, 2);
  const std::vector<String> original = HeaderRow(*grid);
  EXPECT_EQ(grid->ColumnOrder()->Count(), 0);
  EXPECT_EQ(grid->ColumnPosition(3), 3);  // nothing recorded
  grid->MoveColumn(1, 3);
  grid->MoveColumn(4, 1);
  const int expected[] = {0, 4, 2, 3, 1, 5};
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(grid->ColumnAtPosition(p), expected[p]) << p;
    EXPECT_EQ(grid->ColumnPosition(grid->ColumnAtPosition(p)), p) << p;
    EXPECT_EQ(grid->Cells(p, 0), p == 0 ? "r0" : IntToStr(expected[p]) + ":0");
  }
  EXPECT_EQ(grid->GetCellGraphic(4, 2), g);
  grid->HideColumn(2);
  grid->ResetColumnOrder();
  EXPECT_EQ(grid->NumHiddenColumns(), 0);
  EXPECT_EQ(HeaderRow(*grid), original);
  EXPECT_EQ(grid->GetCellGraphic(1, 2), g);
  for (int p = 0; p < 6; ++p) EXPECT_EQ(grid->ColumnAtPosition(p), p);
  // With a grouping column the positions skip it.
  grid->SetGroupColumn(2);
  EXPECT_EQ(grid->ColumnPosition(4), 3);
  EXPECT_EQ(grid->ColumnAtPosition(3), 4);
  EXPECT_EQ(grid->ColumnPosition(1), 1);
}

// The sort column, the sort indexes and the recorded order are kept by real column: a column
// moved beside a hidden one takes them along by its real place, and the order still puts every
// column back.
TEST(RivColumnOrder, AColumnMovedBesideAHiddenColumnCarriesTheSortByRealColumn) {
  struct Case {
    int sortColumn, expected;
  };
  // Shown column 1 is real column 2 (real 1 is hidden); moving shown 1 to 3 takes it to real 4.
  const Case cases[] = {{2, 4}, {3, 2}, {4, 3}, {1, 1}, {5, 5}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.sortColumn);
    auto grid = MakeGrid(7, 4);
    FillNamed(*grid);
    const std::vector<String> original = HeaderRow(*grid);
    grid->SetColumnOrder();
    grid->HideColumn(1);
    grid->SortSettings()->Column = c.sortColumn;
    grid->SortIndexes()->AddIndex(c.sortColumn, false);
    const String sorted = grid->Cells(c.sortColumn, 0);
    grid->MoveColumn(1, 3);
    EXPECT_EQ(grid->Cells(4, 0), "2:0");
    EXPECT_TRUE(grid->IsHiddenColumn(1));
    EXPECT_EQ(grid->SortSettings()->Column, c.expected);
    EXPECT_EQ(grid->SortIndexes()->ColumnAt(0), c.expected);
    EXPECT_EQ(grid->Cells(grid->SortSettings()->Column, 0), sorted) << "the sort stays on its data";
    grid->ResetColumnOrder();
    EXPECT_EQ(HeaderRow(*grid), original);
  }
}

TEST(RivColumnOrder, LoadingRecordsTheStreamedOrderAndAppliesScrollBarAlways) {
  auto grid = MakeGrid(4, 3);
  FillNamed(*grid);
  grid->SetScrollBarAlways(saHorz);
  grid->Loaded();
  EXPECT_EQ(grid->ColumnOrder()->Count(), 4);
  EXPECT_TRUE(grid->ScrollInfo(SB_HORZ).Visible);
  grid->MoveColumn(1, 3);
  grid->ResetColumnOrder();
  EXPECT_EQ(grid->Cells(1, 0), "1:0");
}

// Columns put in or taken out after the order was recorded: the reset still brings every
// column that stayed back to its recorded place among the others, with its cells; a column put
// in stays where it was put, one taken out leaves the order.
TEST(RivColumnOrder, InsertedAndRemovedColumnsKeepTheRecordedOrderInStep) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Change;
    std::vector<int> After;  // the column (FillNamed's number, -1 put in) at each place after the reset
  };
  const Case cases[] = {
      {"put in at 0", [](TRivErodovOzar& G) { G.InsertCols(0, 1); }, {-1, 0, 1, 2, 3, 4, 5}},
      {"put in between", [](TRivErodovOzar& G) { G.InsertCols(3, 2); }, {0, 1, 2, -1, -1, 3, 4, 5}},
      {"put in at the end", [](TRivErodovOzar& G) { G.InsertCols(6, 1); }, {0, 1, 2, 3, 4, 5, -1}},
      {"taken out at 0", [](TRivErodovOzar& G) { G.RemoveCols(0, 1); }, {1, 2, 3, 4, 5}},
      {"taken out between", [](TRivErodovOzar& G) { G.RemoveCols(2, 1); }, {0, 1, 2, 4, 5}},
      {"the moved one taken out", [](TRivErodovOzar& G) { G.RemoveCols(4, 1); }, {0, 2, 3, 4, 5}},
      {"taken out at the end", [](TRivErodovOzar& G) { G.RemoveCols(5, 1); }, {0, 1, 2, 3, 4}},
      {"cut by the column count", [](TRivErodovOzar& G) { G.SetColCount(4); }, {0, 2, 3, 4}},
      {"more columns by the count", [](TRivErodovOzar& G) { G.SetColCount(7); }, {0, 1, 2, 3, 4, 5, -1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(6, 5);
    FillNamed(*grid);
    grid->SetColumnOrder();
    grid->MoveColumn(1, 4);  // 0 2 3 4 1 5
    k.Change(*grid);
    grid->ResetColumnOrder();
    std::vector<String> want;
    for (int c : k.After)
      want.push_back(c < 0 ? String("|") : c == 0 ? String("r0|r3") : IntToStr(c) + ":0|" + IntToStr(c) + ":3");
    EXPECT_EQ(HeaderRow(*grid), want);
  }
}

TEST(RivColumnOrder, ResetRecordsWhenNothingIsRecordedAndHeadersAreFoundHidden) {
  auto grid = MakeGrid(4, 3);
  FillNamed(*grid);
  grid->ResetColumnOrder();
  EXPECT_EQ(grid->ColumnOrder()->Count(), 4);
  grid->HideColumn(2);
  EXPECT_EQ(grid->ColumnByHeader("2:0"), 2);
  EXPECT_EQ(grid->ColumnByHeader("3:0"), 3);
  EXPECT_EQ(grid->ColumnByHeader("2:1"), -1);
  EXPECT_EQ(grid->ColumnByHeader("2:"), -1);
}

}  // namespace
namespace {

// The columns left unselected go on both sides of the selected rectangle, hidden ones too;
// a hidden column inside the rectangle stays.
TEST(RivStructure, UnselectedColumnsGoOnBothSidesHiddenOnesToo) {
  for (const bool lastShown : {false, true}) {
    SCOPED_TRACE(lastShown ? "selection up to the last shown column" : "a shown column right of it");
    auto grid = MakeGrid(8, 3);
    for (int c = 0; c < 8; ++c) grid->SetCells(c, 0, "c" + IntToStr(c));
    grid->HideColumn(2);
    grid->HideColumn(4);
    grid->HideColumn(6);
    if (lastShown) grid->HideColumn(7);
    grid->SetSelection(TGridRect{2, 1, 3, 1});  // real 3 and 5
    grid->RemoveUnSelectedCols();
    std::vector<String> left;
    for (int c = 0; c < grid->AllColCount(); ++c) left.push_back(grid->Cells(c, 0));
    EXPECT_EQ(left, (std::vector<String>{"c0", "c3", "c4", "c5"}));
  }
}

}  // namespace

// Lines outside the grid: a merge, swap or duplicate removal that names one leaves the grid as
// it was (the other line's texts would have been lost), and a clear to "the end" given as the
// largest count ends at the last row.
TEST(RivStructure, RoutinesGivenALineOutsideTheGridChangeNothing) {
  const std::vector<std::pair<const char*, std::function<void(TGrid&)>>> refused = {
      {"MergeCols(-1, 2)", [](TGrid& g) { g.MergeCols(-1, 2, "-"); }},
      {"MergeCols(1, 99)", [](TGrid& g) { g.MergeCols(1, 99, "-"); }},
      {"MergeCols(2, 2)", [](TGrid& g) { g.MergeCols(2, 2, "-"); }},
      {"SwapCells((-1,0), (1,1))", [](TGrid& g) { g.SwapCells(TGridCoord{-1, 0}, TGridCoord{1, 1}); }},
      {"SwapCells((1,1), (99,1))", [](TGrid& g) { g.SwapCells(TGridCoord{1, 1}, TGridCoord{99, 1}); }},
      {"SwapCells((1,1), (1,8))", [](TGrid& g) { g.SwapCells(TGridCoord{1, 1}, TGridCoord{1, 8}); }},
      {"SortSwapRows(1, 99)", [](TGrid& g) { g.SortSwapRows(1, 99); }},
      {"SwapColumns(1, 9)", [](TGrid& g) { g.SwapColumns(1, 9); }},
      {"SwapColumns(4, 2)", [](TGrid& g) { g.SwapColumns(4, 2); }},
      {"RemoveDuplicates(-1)", [](TGrid& g) { g.RemoveDuplicates(-1, true); }},
      {"RemoveDuplicates(99)", [](TGrid& g) { g.RemoveDuplicates(99, false); }},
  };
  for (const auto& [name, call] : refused) {
    SCOPED_TRACE(name);
    auto grid = MakeGrid(4, 8);
    FillNamed(*grid);
    grid->SetFixedRows(1);
    call(*grid);
    ASSERT_EQ(grid->RowCount(), 8);
    ASSERT_EQ(grid->AllColCount(), 4);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->Cells(c, r), c == 0 ? "r" + IntToStr(r) : IntToStr(c) + ":" + IntToStr(r));
  }
  const std::vector<std::pair<const char*, std::function<void(TGrid&)>>> toTheEnd = {
      {"ClearRows(6, max)", [](TGrid& g) { g.ClearRows(6, INT_MAX); }},
      {"ClearNormalRows(6, max)", [](TGrid& g) { g.ClearNormalRows(6, INT_MAX); }},
      {"ClearCols(2, max)", [](TGrid& g) { g.ClearCols(2, INT_MAX); }},
      {"ClearNormalCols(2, max)", [](TGrid& g) { g.ClearNormalCols(2, INT_MAX); }},
  };
  for (const auto& [name, clear] : toTheEnd) {
    SCOPED_TRACE(name);
    auto grid = MakeGrid(4, 8);
    FillNamed(*grid);
    grid->SetFixedRows(1);
    grid->MergeCells(1, 1, 2, 2);  // cell properties to walk over
    clear(*grid);
    const bool rows = String(name).find("Rows") != String::npos;
    EXPECT_EQ(grid->Cells(rows ? 3 : 2, 7), "");
    EXPECT_EQ(grid->Cells(3, rows ? 5 : 0), rows ? "3:5" : String(name).find("Normal") != String::npos ? "3:0" : "");
  }
}

// A column put in front of the node column pushes the nodes out of column 0: the rows a
// contracted node hid come back, and no node is counted that no row holds.
TEST(RivStructure, AColumnInsertedAtZeroLeavesNoRowHiddenUnderAGoneNode) {
  auto grid = MakeGrid(4, 10);
  FillNamed(*grid);
  grid->SetFixedRows(1);
  grid->AddNode(4, 3);
  grid->ContractNode(4);
  ASSERT_EQ(grid->NumHiddenRows(), 2);
  grid->InsertCols(0, 1);
  EXPECT_EQ(grid->NumHiddenRows(), 0);
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_EQ(grid->Cells(1, 5), "r5");
  EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
}


// Putting the current row back after rows went or were hidden is no move of the user's: the
// disjunct row selection keeps the rows it had and takes in no other (a row selected that way
// would go with the next RemoveSelectedRows, or stay through RemoveUnSelectedRows).
TEST(RivStructure, RowsRemovedOrHiddenLeaveTheDisjunctRowSelectionAsItWas) {
  const struct {
    const char* name;
    std::function<void(TGrid&)> act;
  } cases[] = {
      {"HideRow", [](TGrid& G) { G.HideRow(2); }},
      {"RemoveRows", [](TGrid& G) { G.RemoveRows(2, 1); }},
      {"RemoveRowsEx", [](TGrid& G) { G.RemoveRowsEx(2, 1); }},
      {"RemoveDuplicates", [](TGrid& G) { G.SetCells(2, 3, "2:2"), G.RemoveDuplicates(2, true); }},
      {"ContractNode", [](TGrid& G) { G.AddNode(3, 2), G.ContractNode(3); }},
  };
  for (const bool persistent : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (persistent ? " persistent" : ""));
      auto grid = MakeGrid(3, 8);
      FillNamed(*grid);
      grid->MouseActions()->SetDisjunctRowSelect(true);
      grid->MouseActions()->RowSelectPersistent = persistent;
      grid->SetRow(1);
      grid->ClearRowSelect();
      grid->SetRowSelected(6, true);
      c.act(*grid);
      std::vector<String> selected;
      for (int r = 0; r < grid->RowCount(); ++r)
        if (grid->IsRowSelected(grid->RowSelectEntry(grid->RealRowIndex(r)))) selected.push_back(grid->Cells(0, r));
      EXPECT_EQ(selected, std::vector<String>{"r6"});
      EXPECT_EQ(grid->SelectedRowCount(), 1);
      EXPECT_EQ(grid->Row(), 1);
    }
  }
}

// A selection that persists through hiding is kept by real row: after the unselected rows went,
// every shown data row is selected by its real row, and a hidden row keeps the state it had.
TEST(RivStructure, RemovingUnselectedRowsSelectsTheShownRowsByRealRow) {
  auto grid = MakeGrid(3, 8);
  FillNamed(*grid);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->MouseActions()->RowSelectPersistent = true;
  grid->HideRow(2);
  grid->ClearRowSelect();
  for (int r : {3, 5, 7}) grid->SetRowSelected(r, true);
  grid->RemoveUnSelectedRows();
  EXPECT_EQ(FirstColumn(*grid), Named({0, 3, 5, 7}));
  std::vector<String> selected;
  for (int r = 0; r < grid->AllRowCount(); ++r)
    if (grid->IsRowSelected(r)) selected.push_back(grid->GetAllCell(0, r));
  EXPECT_EQ(selected, Named({3, 5, 7}));
  EXPECT_EQ(grid->SelectedRowCount(), 3);
}

// A merged block over columns moves only whole, carried by the columns that pass it: the reset
// still brings every column back when moving a column left to its place would cut the block,
// by moving the one in the way right to its own.
TEST(RivColumnOrder, TheResetPutsColumnsBackAroundABlockOverColumns) {
  struct Case {
    int from, to;
  };
  const Case cases[] = {{3, 0}, {4, 1}, {0, 3}, {3, 1}};
  for (const Case k : cases) {
    SCOPED_TRACE(IntToStr(k.from) + " to " + IntToStr(k.to));
    auto grid = MakeGrid(5, 4);
    FillNamed(*grid);
    grid->SetFixedCols(0);
    grid->MergeCells(1, 1, 2, 2);
    grid->SetColumnOrder();
    grid->MoveColumn(k.from, k.to);
    ASSERT_NE(grid->Cells(k.to, 0), k.to == 0 ? "r0" : IntToStr(k.to) + ":0") << "moved";
    grid->ResetColumnOrder();
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->Cells(c, 3), c == 0 ? "r3" : IntToStr(c) + ":3") << c;
    EXPECT_TRUE(grid->IsMergedCell(2, 2));
    for (int p = 0; p < 5; ++p) EXPECT_EQ(grid->ColumnAtPosition(p), p) << p;
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
  }
}

// A change handler that throws halfway through an edit: the edit's update block is closed, and
// what the edit switched off for its duration is back on.
TEST(RivStructure, AnEditWhoseChangeHandlerThrowsLeavesTheGridUsable) {
  const std::vector<std::pair<const char*, std::function<void(TGrid&)>>> edits = {
      {"InsertRows", [](TGrid& G) { G.InsertRows(3, 2); }},
      {"RemoveRows", [](TGrid& G) { G.RemoveRows(3, 2); }},
      {"RemoveRowsEx", [](TGrid& G) { G.RemoveRowsEx(3, 2); }},
      {"RemoveDuplicates", [](TGrid& G) { G.RemoveDuplicates(2, false); }},
      {"InsertCols", [](TGrid& G) { G.InsertCols(1, 1); }},
      {"RemoveCols", [](TGrid& G) { G.RemoveCols(1, 1); }},
      {"UnHideRows", [](TGrid& G) { G.UnHideRows(6, 6); }},
      {"ClearRows", [](TGrid& G) { G.ClearRows(3, 2); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    auto grid = MakeGrid(5, 12);
    FillNamed(*grid);
    for (int r = 1; r < 12; ++r) grid->SetCells(2, r, "same");
    grid->MergeCells(1, 4, 2, 2);
    grid->HideColumn(3);
    grid->HideRow(6);
    grid->SetOptions(grid->Options() + goRowSelect);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->FloatingFooter()->SetVisible(true);
    const int footers = grid->FixedFooters();
    grid->OnCellsChanged = [](TObject*, const TRect&) { throw std::runtime_error("handler"); };
    EXPECT_THROW(edit(*grid), std::runtime_error);
    grid->OnCellsChanged = nullptr;
    EXPECT_EQ(grid->UpdateCount(), 0);
    EXPECT_TRUE(grid->MouseActions()->DisjunctRowSelect());
    EXPECT_TRUE(grid->Options().Contains(goRowSelect));
    EXPECT_TRUE(grid->FloatingFooter()->Visible());
    EXPECT_EQ(grid->FixedFooters(), footers);
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
  }
}
