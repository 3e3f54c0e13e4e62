// Hidden columns and rows: the index mapping both ways, and hiding and showing that keeps
// every text, height and cell property where it belongs.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "RivGridFixture.h"
#include "grid/tools/GridFilter.h"
#include "grid/tools/SearchPanel.h"

using namespace rivgrid;

namespace {

std::vector<String> HiddenFirstColumn(TRivErodovOzar& Grid) {
  std::vector<String> texts;
  for (int r = 0; r < Grid.RowCount(); ++r) texts.push_back(Grid.Cells(0, r));
  return texts;
}

std::vector<String> HiddenNamed(std::initializer_list<int> Rows) {
  std::vector<String> texts;
  for (int r : Rows) texts.push_back("r" + IntToStr(r));
  return texts;
}

TEST(RivHidden, ColumnIndexesMapBothWays) {
  auto grid = MakeGrid(6, 4);
  grid->HideColumn(1);
  grid->HideColumn(3);
  EXPECT_EQ(grid->ColCount(), 4);
  EXPECT_EQ(grid->AllColCount(), 6);
  EXPECT_EQ(grid->NumHiddenColumns(), 2);
  struct Case {
    int Index, Real, Displ;
  };
  for (Case c : {Case{0, 0, 0}, Case{1, 2, 1}, Case{2, 4, 1}, Case{3, 5, 2}, Case{4, 6, 2}, Case{509, 511, 507}, Case{510, 512, 508}, Case{600, 602, 598}}) {
    EXPECT_EQ(grid->RealColIndex(c.Index), c.Real) << c.Index;
    EXPECT_EQ(grid->DisplColIndex(c.Index), c.Displ) << c.Index;
  }
  EXPECT_TRUE(grid->IsHiddenColumn(3));
  EXPECT_FALSE(grid->IsHiddenColumn(600));
  // The typed mappings agree, and the kinds do not mix.
  EXPECT_EQ(grid->ToReal(GridIndex::DisplayCol(2)), GridIndex::RealCol(4));
  EXPECT_EQ(grid->ToDisplay(GridIndex::RealCol(3)), GridIndex::DisplayCol(2));
  static_assert(!std::is_convertible_v<GridIndex::DisplayCol, GridIndex::RealCol>);
  static_assert(!std::is_constructible_v<GridIndex::RealCol, GridIndex::DisplayCol>);
  static_assert(!std::is_convertible_v<int, GridIndex::DisplayRow>);
  static_assert(!std::is_constructible_v<GridIndex::RealRow, GridIndex::RealCol>);
}

TEST(RivHidden, ColumnsPastTheHideableOnesShiftByTheHiddenBelow) {
  auto grid = MakeGrid(515, 2);
  grid->SetCells(513, 1, "real 513");
  grid->HideColumn(1);
  EXPECT_EQ(grid->ColCount(), 514);
  EXPECT_EQ(grid->RealColIndex(512), 513);
  EXPECT_EQ(grid->DisplColIndex(513), 512);
  EXPECT_EQ(grid->Cells(grid->RealColIndex(512), 1), "real 513");
  EXPECT_EQ(grid->RealColIndex(513), 514);  // the last shown column maps to the last stored one
}

TEST(RivHidden, HiddenColumnsKeepTheirCellsAndWidths) {
  auto grid = MakeGrid(5, 4);
  FillNamed(*grid);
  grid->SetColWidths(2, 77);
  grid->SetColWidths(3, 33);
  grid->HideColumns(2, 2);
  EXPECT_EQ(grid->ColWidths(2), 33);  // the next column moved into the place
  grid->SetCells(2, 1, "written while hidden");
  grid->HideColumn(2);  // already hidden: nothing
  EXPECT_EQ(grid->NumHiddenColumns(), 1);
  grid->UnHideColumnsAll();
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->ColWidths(2), 77);
  EXPECT_EQ(grid->ColWidths(3), 33);
  EXPECT_EQ(grid->Cells(2, 1), "written while hidden");
  EXPECT_EQ(grid->Cells(3, 1), "3:1");
  // The last visible column is never hidden.
  auto narrow = MakeGrid(2, 2);
  narrow->HideColumns(0, 1);
  EXPECT_EQ(narrow->ColCount(), 1);
}

TEST(RivHidden, HidingARunOfRowsAndShowingItAgain) {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->SetRowHeights(3, 40);
  grid->SetRowHeights(5, 50);
  grid->HideRows(2, 4);
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->AllRowCount(), 10);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->RealRowIndex(2), 5);
  EXPECT_EQ(grid->RealRowIndex(1), 1);
  EXPECT_EQ(grid->DisplRowIndex(5), 2);
  EXPECT_EQ(grid->RowHeights(2), 50);
  EXPECT_TRUE(grid->IsHiddenRow(3));
  {
    // The list variant builds its list once and answers from it.
    TIntList* hidden = nullptr;
    for (int r = 0; r < 10; ++r) EXPECT_EQ(grid->IsHiddenRow(r, hidden), r >= 2 && r <= 4) << r;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->Count(), 3);
    delete hidden;
  }
  EXPECT_EQ(grid->GetAllCell(2, 3), "2:3");
  EXPECT_EQ(grid->GetAllCell(2, 5), "2:5");
  grid->HideRows(2, 4);  // all hidden already
  EXPECT_EQ(grid->RowCount(), 7);

  grid->UnHideRows(2, 4);
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_EQ(grid->NumHiddenRows(), 0);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->Cells(2, 3), "2:3");
  EXPECT_EQ(grid->RowHeights(3), 40);
  EXPECT_EQ(grid->RowHeights(5), 50);
}

TEST(RivHidden, RowsInsertedBesideHiddenRowsLeaveThemInTheirPlace) {
  // Rows 3 and 5 hidden; shown: r0 r1 r2 r4 r6 r7. Each insertion names where it goes.
  struct Case {
    int At;
    std::vector<String> After;
  };
  const Case cases[] = {
      {3, {"r0", "r1", "r2", "r3", "new", "r4", "r5", "r6", "r7"}},
      {1, {"r0", "new", "r1", "r2", "r3", "r4", "r5", "r6", "r7"}},
      {6, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "new"}},
  };
  for (const Case& c : cases) {
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    grid->HideRow(3);
    grid->HideRow(5);
    grid->InsertRows(c.At, 1);
    grid->SetCells(0, c.At, "new");
    grid->UnHideRowsAll();
    EXPECT_EQ(HiddenFirstColumn(*grid), c.After) << c.At;
  }
}

TEST(RivHidden, ShowingARunStartsOnlyAtAHiddenRowAndPutsEachRowInItsPlace) {
  auto grid = MakeGrid(2, 10);
  FillNamed(*grid);
  grid->HideRows(2, 3);
  grid->UnHideRows(4, 4);
  EXPECT_EQ(grid->RowCount(), 8);
  grid->UnHideRows(2, 4);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // Separate runs, hidden one row at a time and by runs, come back all at once.
  grid->HideRow(7);
  grid->HideRows(1, 2);
  grid->HideRow(5);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 3, 4, 6, 8, 9}));
  EXPECT_EQ(grid->RealRowIndex(3), 6);
  grid->UnHideRow(5);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 3, 4, 5, 6, 8, 9}));
  grid->UnHideRowsAll();
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RivHidden, HiddenRowsCarryTheirCellPropertiesAndHiddenColumns) {
  auto grid = MakeGrid(4, 6);
  FillNamed(*grid);
  grid->HideColumn(3);
  TCellGraphic* g = grid->CreateCellGraphic(1, 2);
  grid->HideRow(2);
  EXPECT_EQ(grid->GetCellGraphic(1, 2), nullptr);  // row 3 is shown there now
  grid->UnHideRow(2);
  EXPECT_EQ(grid->GetCellGraphic(1, 2), g);
  grid->UnHideColumn(3);
  EXPECT_EQ(grid->Cells(3, 2), "3:2");
}

// The look the painter gives a cell, in the parts a cell's properties can hold.
std::string LookOf(TRivErodovOzar& Grid, int ACol, int ARow) {
  TFont font;
  TBrush brush;
  TColor to = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  TCellGradientDirection gd = GradientVertical;
  Grid.GetCellLook(ACol, ARow, &font, &brush, to, mirror, mirrorTo, ha, va, ww, gd);
  return std::to_string(brush.Color()) + "/" + std::to_string(to) + "/" + font.Name() + "/" +
         std::to_string(font.Color()) + "/" + std::to_string(font.Size()) + "/" + (font.Style().Empty() ? "plain" : "styled") +
         "/" + std::to_string(static_cast<int>(ha)) + "/" + (ww ? "wrap" : "nowrap");
}

// A block over a row hidden by hand takes the hidden cells in; split again, none of them keeps
// the base's look: one with properties of its own looks as it did, one without looks as the
// shown cells of the block do.
TEST(RivHidden, ASplitBlockLeavesItsHiddenCellsTheirOwnLook) {
  for (const bool ownLook : {false, true}) {
    SCOPED_TRACE(ownLook ? "hidden cell with a look of its own" : "hidden cell without properties");
    auto grid = MakeGrid(4, 8);
    FillNamed(*grid);
    if (ownLook) grid->SetCellBackColor(1, 2, clLime);
    const std::string ownBefore = LookOf(*grid, 1, 2);
    grid->SetCellBackColor(1, 1, clRed);
    grid->SetCellBackColorTo(1, 1, clAqua);
    grid->SetCellFontColor(1, 1, clBlue);
    grid->SetCellFontName(1, 1, "Face");
    grid->SetCellFontSize(1, 1, 30);
    grid->SetCellFontStyle(1, 1, TFontStyles{fsBold});
    grid->SetCellAlignment(1, 1, taRightJustify);
    grid->HideRow(2);
    grid->MergeCells(1, 1, 1, 2);  // display rows 1 and 2: real rows 1 to 3
    grid->SplitCells(1, 1);
    grid->UnHideRow(2);
    EXPECT_FALSE(grid->IsMergedCell(1, 2));
    EXPECT_EQ(grid->Cells(1, 2), "1:2");
    EXPECT_EQ(LookOf(*grid, 1, 2), ownLook ? ownBefore : LookOf(*grid, 1, 3));
    EXPECT_NE(LookOf(*grid, 1, 2), LookOf(*grid, 1, 1));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

TEST(RivHidden, HideRowsExAppendsAndShowsBack) {
  auto grid = MakeGrid(2, 8);
  FillNamed(*grid);
  grid->HideRow(6);
  grid->HideRowsEx(2, 3);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 4, 5, 7}));
  EXPECT_TRUE(grid->IsHiddenRow(6));  // hiding moves no other hidden row
  grid->HideRowsEx(2, 2);             // first row hidden already: nothing
  EXPECT_EQ(grid->RowCount(), 5);
  grid->UnHideRowsAll();
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7}));
}

// A run reaching past the last row, up to the largest index, hides the rows there are from its
// first row on and no more (the last row stays, as one row always does).
TEST(RivHidden, RunsReachingPastTheLastRowEndThere) {
  const struct {
    const char* name;
    void (TRivErodovOzar::*hide)(int, int);
    int to;
  } cases[] = {{"HideRows", &TRivErodovOzar::HideRows, 2147483647},
               {"HideRows", &TRivErodovOzar::HideRows, 20},
               {"HideRowsEx", &TRivErodovOzar::HideRowsEx, 2147483647},
               {"HideRowsEx", &TRivErodovOzar::HideRowsEx, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " to " + IntToStr(c.to));
    auto grid = MakeGrid(2, 10);
    FillNamed(*grid);
    ((*grid).*c.hide)(5, c.to);
    EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4}));
    grid->UnHideRowsAll();
    EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

// A run over a row hidden before hides the run's other rows, each under its own real row, so
// that the mapping and the reads by real row still name the rows the grid shows.
TEST(RivHidden, HideRowsExOverARowHiddenBeforeStoresEachRowUnderItsOwnIndex) {
  auto grid = MakeGrid(2, 10);
  FillNamed(*grid);
  grid->HideRow(3);
  grid->HideRowsEx(2, 4);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 5, 6, 7, 8, 9}));
  for (int d = 0; d < grid->RowCount(); ++d)
    EXPECT_EQ("r" + IntToStr(grid->RealRowIndex(d)), grid->Cells(0, d)) << "display row " << d;
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(grid->GetAllCell(0, r), "r" + IntToStr(r)) << "real row " << r;
    EXPECT_EQ(grid->IsHiddenRow(r), r >= 2 && r <= 4) << "real row " << r;
  }
  grid->UnHideRowsAll();
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A covered cell reads as its block by real row too, hidden or shown: the text its own slot
// kept from before the merge never shows.
TEST(RivHidden, ACoveredCellOfAHiddenRowReadsAsItsBlock) {
  const struct {
    const char* name;
    std::function<void(TRivErodovOzar&)> hide;
  } cases[] = {{"by hand", [](TRivErodovOzar& g) { g.HideRow(2); }},
               {"by a row list", [](TRivErodovOzar& g) { g.HideRowList({2}); }},
               {"by copying", [](TRivErodovOzar& g) { g.HideRowsEx(2, 2); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    grid->MergeCells(1, 1, 1, 3);
    c.hide(*grid);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(grid->GetAllCell(1, r), "1:1") << "real row " << r;
    EXPECT_EQ(grid->GetAllCell(2, 2), "2:2");
  }
}

// Undoing the last filter level with no level applied has nothing to undo: rows hidden by hand
// stay hidden.
TEST(RivHidden, UndoingAFilterLevelWhenThereIsNoneLeavesHandHiddenRows) {
  auto grid = MakeGrid(2, 8);
  FillNamed(*grid);
  grid->HideRow(3);
  grid->UnHideRowList();
  EXPECT_TRUE(grid->IsHiddenRow(3));
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 4, 5, 6, 7}));
  grid->HideRowList({1});
  grid->UnHideRowList();
  grid->SetFilterLevel(grid->FilterLevel() - 1);  // as the filter code does after each
  grid->UnHideRowList();
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 4, 5, 6, 7}));
}

// The mapping of the largest index stays an index: a count of hidden ones does not wrap it.
TEST(RivHidden, TheLargestIndexMapsWithoutWrapping) {
  auto grid = MakeGrid(4, 6);
  grid->HideRow(2);
  grid->HideColumn(1);
  EXPECT_EQ(grid->RealRowIndex(2147483647), 2147483647);
  EXPECT_EQ(grid->RealColIndex(2147483647), 2147483647);
  EXPECT_EQ(grid->RealRowIndex(2147483646), 2147483647);
  EXPECT_EQ(grid->RealColIndex(2147483646), 2147483647);
}

TEST(RivHidden, FilterLevelsUndoneInReverseGiveTheOrderBack) {
  auto grid = MakeGrid(2, 10);
  FillNamed(*grid);
  grid->SetRowHeights(4, 30);
  grid->HideRowList({2, 4, 5});
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 3, 6, 7, 8, 9}));
  grid->HideRowList({1, 4});  // display rows: r1 and r7
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 3, 6, 8, 9}));
  EXPECT_EQ(grid->FilterLevel(), 2);
  grid->UnHideRowList();
  grid->SetFilterLevel(grid->FilterLevel() - 1);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 3, 6, 7, 8, 9}));
  grid->UnHideRowList();
  grid->SetFilterLevel(grid->FilterLevel() - 1);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->RowHeights(4), 30);
  EXPECT_EQ(grid->NumHiddenRows(), 0);
}

// A level hidden through the row list and not by a filter still gives the header rows back
// when it is taken away as the last filter level.
TEST(RivHidden, ARowListLevelRemovedAsAFilterKeepsTheHeaderRows) {
  auto grid = MakeGrid(3, 6);
  FillNamed(*grid);
  grid->HideRowList({2});
  EXPECT_TRUE(grid->RemoveLastFilter() == false);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Cells(0, 2), "r2");
}

// Rows cut off by the row count keep their cells past the rows and come back with them when
// the count grows. Hidden rows shown in between come down among the rows: the cut rows stay
// past the last one, their texts and cell objects not overwritten by the rows that moved down.
TEST(RivHidden, RowsCutByTheCountKeepTheirCellsWhileHiddenRowsComeBack) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Hide, Show;
  };
  const auto byHand = [](TRivErodovOzar& G) {
    G.HideRow(5);
    G.HideRow(3);
  };
  const Case cases[] = {
      {"UnHideRowsAll", byHand, [](TRivErodovOzar& G) { G.UnHideRowsAll(); }},
      {"UnHideRow", byHand, [](TRivErodovOzar& G) { G.UnHideRow(3); G.UnHideRow(5); }},
      {"UnHideRows", byHand, [](TRivErodovOzar& G) { G.UnHideRows(3, 5); }},
      {"UnHideRowList", [](TRivErodovOzar& G) { G.HideRowList({3, 5}); }, [](TRivErodovOzar& G) { G.UnHideRowList(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(2, 10);
    FillNamed(*grid);
    grid->AddComment(1, 8, "on r8");
    k.Hide(*grid);
    ASSERT_EQ(grid->RowCount(), 8);
    grid->SetRowCount(6);  // r8 and r9 cut off
    k.Show(*grid);
    EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7}));
    grid->SetRowCount(10);
    EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid->Cells(1, 8), "1:8");
    String comment;
    EXPECT_TRUE(grid->IsComment(1, 8, comment)) << "the cut row's comment back with it";
    EXPECT_EQ(comment, "on r8");
    EXPECT_FALSE(grid->IsComment(1, 6, comment));
  }
  // Rows hidden after the cut go up out of the rows: the cut rows follow the last row still.
  const Case hiders[] = {
      {"HideRows", byHand, nullptr},
      {"HideRowsEx", [](TRivErodovOzar& G) { G.HideRowsEx(5, 5); G.HideRowsEx(3, 3); }, nullptr},
      {"HideRowList", [](TRivErodovOzar& G) { G.HideRowList({3, 5}); }, nullptr},
  };
  for (const Case& k : hiders) {
    SCOPED_TRACE(String(k.Name) + " after the cut");
    auto grid = MakeGrid(2, 10);
    FillNamed(*grid);
    grid->SetRowCount(6);
    k.Hide(*grid);
    grid->SetRowCount(8);
    EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 4, 6, 7, 8, 9}));
    grid->UnHideRowsAll();
    EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

// A filter that hid every data row leaves the header no room to stay fixed; a row added
// after it does not make the header data: the next level keeps it shown and the removal of
// both levels makes it fixed again.
TEST(RivHidden, AFilterOverAnEmptiedGridWithARowAddedKeepsTheHeader) {
  auto grid = MakeGrid(2, 4);
  FillNamed(*grid);
  auto filter = [&](const char* Condition) {
    grid->Filter()->Clear();
    TFilterData* f = grid->Filter()->Add();
    f->Column = 1;
    f->Condition = Condition;
    grid->ApplyFilter();
  };
  filter("z*");
  ASSERT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->FixedRows(), 0);
  grid->SetRowCount(2);
  grid->SetCells(1, 1, "c");
  filter("c*");
  EXPECT_FALSE(grid->IsHiddenRow(0));
  EXPECT_EQ(grid->Cells(0, 0), "r0");
  grid->RemoveLastFilter();
  grid->RemoveLastFilter();
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->RowCount(), 5);
}

// One row always stays on screen, as with HideRows: a list of every row leaves its last row
// shown, and undoing the level gives back exactly the rows there were.
TEST(RivHidden, AListOfEveryRowLeavesTheLastOneShown) {
  auto grid = MakeGrid(2, 4);
  FillNamed(*grid);
  grid->HideRowList({0, 1, 2, 3});
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->NumHiddenRows(), 3);
  EXPECT_EQ(grid->AllRowCount(), 4);
  EXPECT_EQ(grid->Cells(0, 0), "r3");
  grid->UnHideRowList();
  grid->SetFilterLevel(grid->FilterLevel() - 1);
  EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3}));
  EXPECT_EQ(grid->NumHiddenRows(), 0);
}

TEST(RivHidden, SettingTheRowReportsTheChangeOnce) {
  auto grid = MakeGrid(3, 10);
  std::vector<std::pair<int, int>> updates;
  grid->OnRowUpdate = [&](TObject*, int OldRow, int NewRow) { updates.push_back({OldRow, NewRow}); };
  grid->SetRow(4);
  grid->SetRow(4);
  grid->SetRowEx(6);
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1], (std::pair<int, int>{4, 6}));
  EXPECT_EQ(grid->Row(), 6);
}

TEST(RivHidden, SettingTheRowSelectsItDisjunctlyAndClearsTheSearchFooter) {
  auto grid = MakeGrid(4, 30);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->SetRow(5);
  EXPECT_TRUE(grid->IsRowSelected(5));
  grid->SetRow(7);
  EXPECT_TRUE(grid->IsRowSelected(7));
  EXPECT_TRUE(grid->IsRowSelected(5)) << "earlier rows stay selected";

  grid->SearchFooter()->SetVisible(true);
  grid->SetRow(29);
  const int bottom = grid->CellRect(0, 29).Bottom;
  EXPECT_GT(bottom, 0);
  EXPECT_LE(bottom, grid->ClientHeight() - grid->SearchPanel()->Height() + 2);
}

// The selection names the columns shown: clearing it clears those, never the hidden column
// whose real index a shown column has.
TEST(RivHidden, ClearingTheSelectionClearsTheShownColumns) {
  for (bool disjunct : {false, true}) {
    SCOPED_TRACE(disjunct ? "disjunct columns" : "rectangle");
    auto grid = MakeGrid(5, 4);
    FillNamed(*grid);
    grid->HideColumn(1);  // display column 1 shows real column 2
    if (disjunct) {
      grid->MouseActions()->SetDisjunctColSelect(true);
      grid->SetColSelected(1, true);
    } else {
      grid->SetSelection(TGridRect{1, 1, 1, 2});
    }
    grid->ClearSelection();
    EXPECT_EQ(grid->Cells(1, 1), "1:1") << "the hidden column keeps its cells";
    EXPECT_EQ(grid->Cells(2, 1), "");
    EXPECT_EQ(grid->Cells(2, 2), "");
    EXPECT_EQ(grid->Cells(3, 2), "3:2");
  }
}

// A filter leaves the footer rows alone, and they stay the last rows when its level is undone:
// footer rows set while it stood (the floating footer's, or fixed footer rows) would otherwise
// land among the data, and the floating footer's calculation would overwrite the data row that
// then is last.
TEST(RivHidden, AFilterLevelUndoneKeepsTheFooterRowsLast) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Footer;
    std::vector<String> After;
  } cases[] = {
      {"floating footer", [](TRivErodovOzar& g) { g.FloatingFooter()->SetVisible(true); },
       {"r0", "r1", "r2", "r3", "r4", "r6", "r7", "r5"}},
      {"two fixed footer rows", [](TRivErodovOzar& g) { g.SetFixedFooters(2); },
       {"r0", "r1", "r2", "r3", "r6", "r7", "r4", "r5"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    grid->HideRowList({6, 7});
    k.Footer(*grid);
    grid->UnHideRowList();
    EXPECT_EQ(HiddenFirstColumn(*grid), k.After);
  }
  // Through the filter: its removal recalculates the footer at once.
  auto grid = MakeGrid(3, 8);
  FillNamed(*grid);
  TFilterData* f = grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "!r7";
  grid->ApplyFilter();
  grid->FloatingFooter()->SetVisible(true);
  grid->GetCellProperties(1, grid->RowCount() - 1)->SetCalcType(acCOUNT);
  grid->RemoveLastFilter();
  EXPECT_EQ(grid->Cells(0, 6), "r7");
  EXPECT_EQ(grid->Cells(1, 6), "1:7") << "a data row took the footer's calculation";
}

// Rows shown again past the footer rows go above them, and every row's modified and enabled
// marks go with its cells: the footer's stay on the footer, the rows shown again keep theirs.
TEST(RivHidden, RowsShownAgainAboveTheFooterRowsTakeTheirRowMarksAlong) {
  const struct {
    const char* Name;
    int Footers;  // 0: the floating footer's row
    std::function<void(TRivErodovOzar&)> Show;
  } cases[] = {
      {"UnHideRowList under the floating footer", 0, [](TRivErodovOzar& g) { g.UnHideRowList(); }},
      {"RemoveAllFilters under the floating footer", 0, [](TRivErodovOzar& g) { g.RemoveAllFilters(); }},
      {"UnHideRows under two fixed footer rows", 2, [](TRivErodovOzar& g) { g.UnHideRows(6, 7); }},
      {"UnHideRowsAll under the floating footer", 0, [](TRivErodovOzar& g) { g.UnHideRowsAll(); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    grid->SetRowModified(7, true);
    grid->HideRowList({6, 7});
    if (k.Footers == 0)
      grid->FloatingFooter()->SetVisible(true);
    else
      grid->SetFixedFooters(k.Footers);
    const int last = grid->RowCount() - 1;  // r5
    grid->SetRowModified(last, true);
    grid->SetRowEnabled(last, false);
    k.Show(*grid);
    ASSERT_EQ(grid->RowCount(), 8);
    for (int r = 0; r < 8; ++r) {
      const String name = grid->Cells(0, r);
      EXPECT_EQ(grid->IsRowModified(r), name == "r5" || name == "r7") << name;
      EXPECT_EQ(grid->IsRowEnabled(r), name != "r5") << name;
    }
    EXPECT_EQ(grid->ModifiedRowCount(), 2);
  }
}

// Rows hidden by hand come back above the footer rows set while they were hidden, on every
// path: a data row left last would take the footer's calculation. A footer row itself is never
// hidden while it is the footer, so the rows shown again are always data rows.
TEST(RivHidden, RowsHiddenByHandComeBackAboveTheFooterRows) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Show;
  } shows[] = {
      {"UnHideRows", [](TRivErodovOzar& g) { g.UnHideRows(6, 7); }},
      {"UnHideRow", [](TRivErodovOzar& g) { g.UnHideRow(6); g.UnHideRow(7); }},
      {"UnHideRowsAll", [](TRivErodovOzar& g) { g.UnHideRowsAll(); }},
  };
  for (const auto& k : shows) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    grid->HideRows(6, 7);
    grid->FloatingFooter()->SetVisible(true);
    grid->GetCellProperties(1, grid->RowCount() - 1)->SetCalcType(acCOUNT);
    k.Show(*grid);
    EXPECT_EQ(HiddenFirstColumn(*grid), HiddenNamed({0, 1, 2, 3, 4, 6, 7, 5}));
    grid->CalcFooter(-1);
    EXPECT_EQ(grid->Cells(1, 6), "1:7") << "a data row took the footer's calculation";
  }
  const struct {
    const char* Name;
    int Footers;  // 0: the floating footer's row
    std::function<void(TRivErodovOzar&)> Hide;
  } hides[] = {
      {"HideRow of the floating footer's row", 0, [](TRivErodovOzar& g) { g.HideRow(7); }},
      {"HideRows over a fixed footer row", 2, [](TRivErodovOzar& g) { g.HideRows(4, 6); }},
      {"HideRowsEx over the footer row", 0, [](TRivErodovOzar& g) { g.HideRowsEx(6, 7); }},
      {"HideRowList with a fixed footer row", 2, [](TRivErodovOzar& g) { g.HideRowList({2, 7}); }},
      {"HideRows past a hidden row", 0, [](TRivErodovOzar& g) { g.HideRow(2); g.HideRows(6, 7); }},
  };
  for (const auto& k : hides) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    if (k.Footers == 0)
      grid->FloatingFooter()->SetVisible(true);
    else
      grid->SetFixedFooters(k.Footers);
    std::vector<String> before = HiddenFirstColumn(*grid);
    k.Hide(*grid);
    if (grid->IsHiddenRow(2)) before.erase(before.begin() + 2);  // hidden before the refused call
    EXPECT_EQ(HiddenFirstColumn(*grid), before) << "the grid is left as it was";
  }
}

// With FixedColAlways (FixedRowAlways) the fixed column (row) the platform had to give up while
// only one column (row) was shown comes back with the columns (rows) shown again.
TEST(RivHidden, ShowingColumnsAndRowsAgainBringsTheFixedOnesBack) {
  auto grid = MakeGrid(3, 4);
  grid->SetFixedColAlways(true);
  grid->SetFixedRowAlways(true);
  grid->SetFixedCols(1);
  grid->SetFixedRows(1);
  grid->HideColumns(1, 2);
  grid->HideRows(1, 3);
  EXPECT_EQ(grid->TCustomGrid::FixedCols(), 0);
  EXPECT_EQ(grid->TCustomGrid::FixedRows(), 0);
  grid->UnHideColumnsAll();
  grid->UnHideRowsAll();
  EXPECT_EQ(grid->TCustomGrid::FixedCols(), 1);
  EXPECT_EQ(grid->TCustomGrid::FixedRows(), 1);
}

}  // namespace
