// Cell advance after Enter (along the row or down the column, appending at the end, skipping
// cells that may not be edited, the events that may redirect or refuse it) and the grid's key
// press: Enter on a read-only cell, Escape, the type-ahead search of a sorted grid.
#include "EditingFixture.h"

namespace {

using CellAdvance = EditingGridTest;

// Enter after a value: where the current cell goes (data cells 1..4 x 1..5).
TEST_F(CellAdvance, EnterAdvancesAlongTheConfiguredDirectionAndWraps) {
  struct Case {
    TAdvanceDirection direction;
    TGridCoord from;
    TGridCoord to;
  };
  const Case cases[] = {
      {adLeftRight, {1, 1}, {2, 1}},
      {adLeftRight, {4, 1}, {1, 2}},
      {adLeftRight, {4, 5}, {1, 1}},  // the last cell wraps to the top
      {adTopBottom, {2, 1}, {2, 2}},
      {adTopBottom, {2, 5}, {3, 1}},
      {adTopBottom, {4, 5}, {1, 1}},
  };
  grid->Navigation()->AdvanceOnEnter = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.from.X) + "," + IntToStr(c.from.Y));
    grid->Navigation()->SetAdvanceDirection(c.direction);
    GoTo(c.from.X, c.from.Y);
    Type("v");
    Press(VK_RETURN);
    EXPECT_EQ(grid->Cells(c.from.X, c.from.Y), "v");
    EXPECT_EQ(grid->Col(), c.to.X);
    EXPECT_EQ(grid->Row(), c.to.Y);
    // AdvanceAutoEdit opens the editor on the new cell.
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), grid->Cells(c.to.X, c.to.Y));
    Press(VK_ESCAPE);
  }
}

TEST_F(CellAdvance, BackwardsFromTheFirstDataCellWrapsToTheLastCell) {
  GoTo(1, 1);
  grid->AdvanceEdit(1, 1, false, false, false, false, true);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 5);
  grid->Navigation()->SetAdvanceDirection(adTopBottom);
  GoTo(1, 1);
  grid->AdvanceEdit(1, 1, false, false, false, false, true);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 5);
}

TEST_F(CellAdvance, AtTheEndAdvanceInsertAppendsOneRowUnlessOnCanAddRowRefuses) {
  grid->Navigation()->AdvanceOnEnter = true;
  grid->Navigation()->SetAdvanceInsert(true);
  std::vector<int> added;
  grid->OnAutoAddRow = [&](TObject*, int ARow) { added.push_back(ARow); };
  GoTo(4, 5);
  Type("end");
  Press(VK_RETURN);
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 6);
  EXPECT_EQ(added, std::vector<int>{6});
  Press(VK_ESCAPE);

  grid->OnCanAddRow = [](TObject*, bool& CanAdd) { CanAdd = false; };
  GoTo(4, 6);
  Type("no");
  Press(VK_RETURN);
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 6);
}

// The row appended at the end goes above the fixed footer rows, which stay last.
TEST_F(CellAdvance, TheRowAppendedAtTheEndGoesAboveTheFixedFooters) {
  grid->SetFixedFooters(1);
  grid->Navigation()->SetAdvanceInsert(true);
  GoTo(4, 4);
  grid->AdvanceEdit(4, 4, false, false, true, false, true);
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_EQ(grid->Cells(1, 5), "");
  EXPECT_EQ(grid->Cells(1, 6), "1:5");
}

// Columns the advance steps over and wraps to, by display column: a merged block over a
// hidden column, and a hidden node column, whose data columns start at display column 0.
TEST_F(CellAdvance, HiddenColumnsNeitherSwallowNorHideTheNextCell) {
  grid->SetColCount(6);
  grid->MergeCells(1, 1, 3, 1);  // real columns 1..3
  grid->HideColumn(2);           // shown: 0, 1, 3, 4, 5
  GoTo(1, 1);
  grid->AdvanceEdit(1, 1, false, false, true, false, true);
  EXPECT_EQ(grid->Col(), 3) << "the first column after the block (real 4)";
  EXPECT_EQ(grid->Row(), 1);

  grid->UnHideColumn(2);
  grid->SplitCells(1, 1);
  grid->SetFixedCols(0);
  grid->AddNode(1, 2);
  grid->HideColumn(0);
  EXPECT_EQ(grid->FirstDataCol(), 0);
  GoTo(4, 1);
  grid->AdvanceEdit(4, 1, false, false, true, false, true);
  EXPECT_EQ(grid->Col(), 0) << "real column 1";
  EXPECT_EQ(grid->Row(), 2);
}

// Down the column a block is one cell as it is along the row: Enter in a block of rows 1..3
// goes to the row after it (a row hidden inside the block no step either), and a block ending
// at the last data row goes on to the next column; the block's text is edited once.
TEST_F(CellAdvance, TopBottomAdvanceStepsOverABlocksRows) {
  grid->Navigation()->AdvanceOnEnter = true;
  grid->Navigation()->SetAdvanceDirection(adTopBottom);
  grid->MergeCells(2, 1, 1, 3);
  GoTo(2, 1);
  Type("block");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 1), "block");
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 4);
  Press(VK_ESCAPE);

  grid->HideRow(2);  // the block now shows rows 1 and 2 (real 3)
  grid->AdvanceEdit(2, 1, false, false, true, false, true);
  EXPECT_EQ(grid->Row(), 3) << "display row 3 is real row 4, the first after the block";

  grid->UnHideRow(2);
  grid->MergeCells(3, 4, 1, 2);  // rows 4..5, the last data rows
  grid->AdvanceEdit(3, 4, false, false, true, false, true);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 1);
}

// Any step that lands on a cell a block covers goes on to the cell the block shows at or past
// the block: back up the column or along the row into the block, and a wrap onto the next
// column or row that the block reaches; else the block is opened once per cell it covers.
TEST_F(CellAdvance, NoStepLandsOnACellABlockCovers) {
  struct Case {
    const char* Name;
    TAdvanceDirection Direction;
    bool Forward;
    TRect Block;  // base column, base row, span x, span y
    int HiddenRow;
    TGridCoord From, To;
  };
  const std::vector<Case> cases = {
      {"back up into a block of rows 2..4", adTopBottom, false, Rect(2, 2, 0, 2), -1, {2, 5}, {2, 2}},
      {"back up, its first row hidden", adTopBottom, false, Rect(2, 2, 0, 2), 2, {2, 4}, {2, 2}},
      {"back along the row into columns 2..3", adLeftRight, false, Rect(2, 2, 1, 0), -1, {4, 2}, {2, 2}},
      {"down, wrapping onto column 2 of a block 1..2", adTopBottom, true, Rect(1, 1, 1, 0), -1, {1, 5}, {2, 2}},
      {"along, wrapping onto row 2 of a block 1..2", adLeftRight, true, Rect(1, 1, 0, 1), -1, {4, 1}, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SplitAllCells();
    grid->UnHideRowsAll();
    grid->Navigation()->SetAdvanceDirection(c.Direction);
    grid->MergeCells(c.Block.Left, c.Block.Top, c.Block.Right + 1, c.Block.Bottom + 1);
    if (c.HiddenRow >= 0) grid->HideRow(c.HiddenRow);
    GoTo(c.From.X, c.From.Y);
    grid->AdvanceEdit(c.From.X, c.From.Y, false, false, c.Forward, false, true);
    EXPECT_EQ(grid->Col(), c.To.X);
    EXPECT_EQ(grid->Row(), c.To.Y);
  }
}

TEST_F(CellAdvance, ColumnsAreAppendedAtTheEndOfTopBottomAdvance) {
  grid->Navigation()->SetAdvanceDirection(adTopBottom);
  grid->Navigation()->SetAdvanceInsert(true);
  int inserted = -1;
  grid->OnAutoInsertCol = [&](TObject*, int ACol) { inserted = ACol; };
  GoTo(4, 5);
  grid->AdvanceEdit(4, 5, false, false, true, false, true);
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(inserted, 5);
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(CellAdvance, ReadOnlyCellsAreSkippedAndWithNoneEditableTheCellStays) {
  bool allReadOnly = false;
  grid->OnCanEditCell = [&](TObject*, int ARow, int ACol, bool& CanEdit) {
    CanEdit = !allReadOnly && !(ARow == 1 && (ACol == 2 || ACol == 3));
  };
  GoTo(1, 1);
  grid->AdvanceEdit(1, 1, false, false, true, false, true);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 1);
  allReadOnly = true;
  grid->Navigation()->SetAdvanceInsert(true);
  grid->AdvanceEdit(4, 1, false, false, true, false, true);  // ends, without hanging
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->RowCount(), 7);  // the one row the advance may append
}

TEST_F(CellAdvance, OnAutoAdvanceMayRedirectOrRefuseTheMove) {
  grid->Navigation()->AdvanceOnEnter = true;
  grid->Navigation()->AdvanceAutoEdit = false;
  grid->OnAutoAdvance = [](TObject*, int OldRow, int, int& NewRow, int& NewCol, bool& Allow) {
    if (OldRow == 1) {
      NewRow = 4;
      NewCol = 3;
    } else {
      Allow = false;
    }
  };
  GoTo(1, 1);
  Type("a");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_FALSE(EditorShown());
  GoTo(1, 2);
  Type("b");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Cells(1, 2), "b");
}

TEST_F(CellAdvance, EnterOnAReadOnlyCellDoesNothing) {
  grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
  std::vector<char> pressed;
  grid->OnKeyPress = [&](TObject*, char& Key) { pressed.push_back(Key); };
  GoTo(1, 1);
  Press(VK_RETURN);
  Type("x");
  EXPECT_FALSE(EditorShown());
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
}

TEST_F(CellAdvance, TypingInASortedGridWithoutEditingFindsTheRowAndTheTextExpires) {
  grid->SetOptions(grid->Options() - goEditing);
  grid->Navigation()->AutoGotoWhenSorted = true;
  grid->Navigation()->AutoGotoIncremental = true;
  const char* names[] = {"apple", "banana", "bean", "cherry", "date"};
  for (int r = 1; r <= 5; ++r) grid->SetCells(2, r, names[r - 1]);
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->Column = 2;
  GoTo(1, 1);
  Type("be");
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->IncrSearchText(), "be");
  Type("z");  // matches nothing: the search text starts again
  EXPECT_EQ(grid->IncrSearchText(), "");
  Type("c");
  EXPECT_EQ(grid->Row(), 4);
  // The grid timer's fourth tick after the last character clears the search text.
  Type("h");
  for (int tick = 1; tick <= 4; ++tick) {
    EXPECT_EQ(grid->IncrSearchText(), "ch") << tick;
    grid->Perform(WM_TIMER, TRivErodovOzar::GridTimerID, 0);
  }
  EXPECT_EQ(grid->IncrSearchText(), "");
}

// The typed search text arrives a byte at a time and is compared in upper case: a letter of
// any script finds its row once all its bytes are typed ("ı" finds "ılık", its upper case "I"
// too), and Backspace takes the whole character back.
TEST_F(CellAdvance, TypingInASortedGridFindsRowsOfAnyScript) {
  grid->SetOptions(grid->Options() - goEditing);
  grid->Navigation()->AutoGotoWhenSorted = true;
  grid->Navigation()->AutoGotoIncremental = true;
  const char* names[] = {"apple", "ılık", "straße", "çay", "İzmir"};
  for (int r = 1; r <= 5; ++r) grid->SetCells(2, r, names[r - 1]);
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->Column = 2;
  struct Case {
    const char* typed;
    int row;
  };
  for (const Case& c : {Case{"ıl", 2}, Case{"Il", 2}, Case{"STRASS", 3}, Case{"Ç", 4}, Case{"çA", 4}, Case{"İz", 5}}) {
    SCOPED_TRACE(c.typed);
    GoTo(1, 1);
    grid->Perform(WM_TIMER, TRivErodovOzar::GridTimerID, 0);
    for (int tick = 0; tick < 4; ++tick) grid->Perform(WM_TIMER, TRivErodovOzar::GridTimerID, 0);
    Type(c.typed);
    EXPECT_EQ(grid->Row(), c.row);
    EXPECT_EQ(grid->IncrSearchText(), c.typed);
  }
  Type("\b");
  EXPECT_EQ(grid->IncrSearchText(), "İ");
  // Without the incremental search each character searches alone.
  grid->Navigation()->AutoGotoIncremental = false;
  GoTo(1, 1);
  Type("ç");
  EXPECT_EQ(grid->Row(), 4);
}

}  // namespace
