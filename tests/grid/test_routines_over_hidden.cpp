// Structural routines, finds, selections and per-cell stores with a column or rows hidden: each
// works on the cells the grid shows (or, where it takes real indexes, on the real ones).
#include <gtest/gtest.h>

#include "RivGridFixture.h"

using namespace rivgrid;

namespace {

// The shown texts of a display row, "[a][b]...".
String ShownRow(TRivErodovOzar& Grid, int ARow) {
  String s;
  for (int c = 0; c < Grid.ColCount(); ++c) s += "[" + Grid.Cells(Grid.RealColIndex(c), ARow) + "]";
  return s;
}

std::unique_ptr<TGrid> NamedGrid(int Cols, int Rows) {
  auto grid = MakeGrid(Cols, Rows);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  return grid;
}

TEST(RoutinesOverHidden, SwapColumnsSwapsTheShownColumnsAndTheirWidths) {
  auto grid = NamedGrid(6, 2);
  grid->HideColumn(1);
  grid->SetColWidths(2, 31);
  grid->SetColWidths(4, 55);
  grid->SwapColumns(2, 4);
  EXPECT_EQ(ShownRow(*grid, 1), "[0:1][2:1][5:1][4:1][3:1]");
  EXPECT_EQ(grid->ColWidths(2), 55);
  EXPECT_EQ(grid->ColWidths(4), 31);
  EXPECT_TRUE(grid->IsHiddenColumn(1));
  grid->UnHideColumnsAll();
  EXPECT_EQ(ShownRow(*grid, 1), "[0:1][1:1][2:1][5:1][4:1][3:1]");
}

TEST(RoutinesOverHidden, MovedColumnsComeBackInOrderAfterAColumnWasHidden) {
  auto grid = NamedGrid(6, 2);
  grid->HideColumn(1);
  grid->MoveColumn(4, 1);
  grid->ResetColumnOrder();
  EXPECT_EQ(ShownRow(*grid, 1), "[0:1][1:1][2:1][3:1][4:1][5:1]");
}

TEST(RoutinesOverHidden, IsCellFindsShownCellsOnly) {
  auto grid = NamedGrid(6, 3);
  grid->SetCells(5, 2, "shown");
  grid->SetCells(1, 1, "hidden");
  grid->HideColumn(1);
  int col = -1, row = -1;
  ASSERT_TRUE(grid->IsCell("shown", col, row));
  EXPECT_EQ(col, 4);
  EXPECT_EQ(row, 2);
  EXPECT_FALSE(grid->IsCell("hidden", col, row));
}

TEST(RoutinesOverHidden, FindIncludingHiddenColumnsGoesToTheShownCell) {
  auto grid = NamedGrid(6, 4);
  grid->HideColumn(1);
  const TFindParams params{fnAutoGoto, fnIncludeHiddenColumns, fnMatchFull};
  const TPoint found = grid->FindFirst("3:2", params);
  EXPECT_EQ(found, (TPoint{3, 2})) << "the match is reported by real column";
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Cells(grid->RealCol(), grid->Row()), "3:2");
  // A match inside the hidden column is found but not gone to.
  grid->FindFirst("1:3", params);
  EXPECT_EQ(grid->Row(), 2);
}

TEST(RoutinesOverHidden, SelectedTextOfDisjunctRowsEndsEveryRow) {
  auto grid = NamedGrid(4, 8);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->SetRow(5);
  grid->SetRow(2);
  grid->SelectCells(1, 2, 1, 2);
  EXPECT_EQ(grid->SelectedText(), "1:2\r\n1:5");
}

TEST(RoutinesOverHidden, RemovingAllAnnotationsCoversEveryColumn) {
  auto grid = NamedGrid(4, 3);
  for (int c : {1, 3}) {
    grid->AddComment(c, 1, "note");
    grid->AddButton(c, 2, 20, 14, "b", haRight, vaCenter);
    grid->AddMarker(c, 0, 1, 2);
  }
  grid->HideColumn(1);
  grid->RemoveAllComments();
  grid->RemoveAllButtons();
  grid->RemoveAllMarkers();
  for (int c : {1, 3}) {
    String comment;
    EXPECT_FALSE(grid->IsComment(c, 1, comment)) << c;
    EXPECT_FALSE(grid->HasButton(c, 2)) << c;
    int pos = -1, len = -1;
    grid->GetMarker(c, 0, pos, len);
    EXPECT_EQ(len, 0) << c;
  }
}

TEST(RoutinesOverHidden, CheckBoxesGoOnShownRowsAndStayWithThemWhenRowsAreShown) {
  auto grid = NamedGrid(3, 10);
  grid->HideRows(2, 3);
  // Display row 7 is real row 9; display rows 8 and 9 do not exist while two rows are hidden.
  grid->AddCheckBox(1, 7, true, false);
  EXPECT_THROW(grid->AddCheckBox(1, 8, true, false), ERivGridError);
  EXPECT_THROW(grid->AddRadioButton(1, 9, true), ERivGridError);
  bool state = false;
  EXPECT_TRUE(grid->GetCheckBoxState(1, 9, state)) << "the state is read by real row";
  EXPECT_TRUE(state);
  grid->UnHideRows(2, 3);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(grid->HasCheckBox(1, r), r == 9) << r;
  // A whole column of boxes, rows hidden: every shown row gets its box, and rows shown again
  // have none.
  grid->HideRows(4, 5);
  grid->AddCheckBoxColumn(2, false, false);
  grid->UnHideRows(4, 5);
  for (int r = 1; r < 10; ++r) EXPECT_EQ(grid->HasCheckBox(2, r), r != 4 && r != 5) << r;
}

}  // namespace
