// The fixed-cell editor: the press each FixedRowsEdit / FixedColsEdit mode asks for opens the
// edit over a title cell; leaving it writes the text once OnCellValidate accepts it, a refused
// text keeps the edit open and focused, and Enter does not end it.
#include "EditingFixture.h"

#include <functional>
#include "grid/editing/GridTransEdit.h"

namespace {

class FixedCellEdit : public EditingGridTest {
 protected:
  TPoint Mid(int ACol, int ARow) {
    const TRect r = grid->CellRect(ACol, ARow);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Mouse(UINT Down, UINT Up, int ACol, int ARow) {
    const TPoint p = Mid(ACol, ARow);
    grid->Perform(Down, 0, MakeLParam(p.X, p.Y));
    if (Up != 0) grid->Perform(Up, 0, MakeLParam(p.X, p.Y));
  }
  bool EditOpen() const { return grid->EditTrans != nullptr && grid->EditTrans->Visible(); }
};

TEST_F(FixedCellEdit, EachModeOpensTheEditOnItsPressAndLeavingItWritesTheText) {
  const struct {
    TGridFixedCellEdit mode;
    bool rows;  // FixedRowsEdit (a title cell of row 0), else FixedColsEdit (column 0)
    UINT down, up;
  } cases[] = {
      {fceLeftClick, true, WM_LBUTTONDOWN, WM_LBUTTONUP},
      {fceRightClick, false, WM_RBUTTONDOWN, WM_RBUTTONUP},
      {fceDblClick, true, WM_LBUTTONDBLCLK, WM_LBUTTONUP},  // (another title than the left click's)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    grid->MouseActions()->FixedRowsEdit = c.rows ? c.mode : fceNone;
    grid->MouseActions()->FixedColsEdit = c.rows ? fceNone : c.mode;
    const int col = c.rows ? (c.mode == fceDblClick ? 4 : 3) : 0;
    const int row = c.rows ? 0 : 4;
    if (c.mode == fceDblClick) {
      Mouse(WM_LBUTTONDOWN, WM_LBUTTONUP, col, row);  // a single click does not edit
      EXPECT_FALSE(EditOpen());
    }
    if (c.mode == fceRightClick)
      Mouse(WM_LBUTTONDOWN, WM_LBUTTONUP, col, row);  // the other button does not
    else
      Mouse(WM_RBUTTONDOWN, WM_RBUTTONUP, col, row);
    EXPECT_FALSE(EditOpen());
    Mouse(c.down, c.up, col, row);
    ASSERT_TRUE(EditOpen());
    EXPECT_EQ(Focus(), grid->EditTrans);
    EXPECT_EQ(grid->EditTrans->Text(), IntToStr(col) + ":" + IntToStr(row));
    grid->EditTrans->SetText("title");
    grid->SetFocus();
    EXPECT_FALSE(EditOpen());
    EXPECT_EQ(grid->Cells(col, row), "title");
  }
}

TEST_F(FixedCellEdit, ARefusedTextKeepsTheEditAndEnterDoesNotEndIt) {
  grid->MouseActions()->FixedRowsEdit = fceLeftClick;
  int done = 0;
  grid->OnEditingDone = [&](TObject*) { ++done; };
  grid->OnCellValidate = [](TObject*, int, int, String& Value, bool& Valid) { Valid = !Value.empty(); };
  Mouse(WM_LBUTTONDOWN, WM_LBUTTONUP, 2, 0);
  ASSERT_TRUE(EditOpen());
  grid->EditTrans->SetText("");
  Press(VK_RETURN);
  EXPECT_TRUE(EditOpen());
  grid->SetFocus();  // leaving with an empty title is refused
  EXPECT_TRUE(EditOpen());
  EXPECT_EQ(Focus(), grid->EditTrans);
  EXPECT_EQ(grid->Cells(2, 0), "2:0");
  EXPECT_EQ(done, 0);
  grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 4; };
  Mouse(WM_LBUTTONDOWN, WM_LBUTTONUP, 4, 0);  // another title: the refused edit stays
  EXPECT_EQ(grid->EditTrans->EditCol(), 2);
  grid->EditTrans->SetText("x");
  grid->SetFocus();
  EXPECT_FALSE(EditOpen());
  EXPECT_EQ(grid->Cells(2, 0), "x");
  EXPECT_EQ(done, 1);
  Mouse(WM_LBUTTONDOWN, WM_LBUTTONUP, 4, 0);  // OnCanEditCell refuses this one
  EXPECT_FALSE(EditOpen());
}

// Rows or columns moving while a title cell is edited end the edit in its own cell first: the
// text never lands in the cell that moves into its place.
TEST_F(FixedCellEdit, AnEditOpenWhileRowsOrColumnsMoveOrTheViewScrollsWritesIntoItsOwnCell) {
  const struct {
    const char* Name;
    int Col, Row;
    std::function<void(TRivErodovOzar&)> Change;
    TPoint Own;  // where the edited cell is afterwards, every row shown
  } cases[] = {
      {"row hidden above a title column cell", 0, 4, [](TRivErodovOzar& g) { g.HideRow(2); }, TPoint{0, 4}},
      {"row inserted above it", 0, 4, [](TRivErodovOzar& g) { g.InsertRows(2, 1); }, TPoint{0, 5}},
      {"column inserted left of a title row cell", 3, 0, [](TRivErodovOzar& g) { g.InsertCols(1, 1); }, TPoint{4, 0}},
      // Scrolling takes the cell from under the edit too.
      {"view scrolled right under a title row cell", 3, 0,
       [](TRivErodovOzar& g) {
         g.SetColCount(40);
         g.SetLeftCol(3);
       },
       TPoint{3, 0}},
      {"view scrolled down under a title column cell", 0, 5,
       [](TRivErodovOzar& g) {
         g.SetRowCount(60);
         g.SetTopRow(3);
       },
       TPoint{0, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SetCells(c.Col, c.Row, "own");
    grid->EditFixedCell(c.Col, c.Row);
    ASSERT_TRUE(EditOpen());
    grid->EditTrans->SetText("EDITED");
    c.Change(*grid);
    EXPECT_FALSE(EditOpen());
    grid->UnHideRowsAll();
    int found = 0;
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int col = 0; col < grid->ColCount(); ++col) found += grid->Cells(col, r) == "EDITED";
    EXPECT_EQ(found, 1);
    EXPECT_EQ(grid->Cells(c.Own.X, c.Own.Y), "EDITED");
    grid->SetCells(c.Own.X, c.Own.Y, "");
  }
}

// A title the search highlighted, edited and left as it was, is still the grid's highlight:
// taking the highlights out gives the title back.
TEST_F(FixedCellEdit, AHighlightedTitleLeftAsItWasStaysTheGrids) {
  grid->MouseActions()->FixedRowsEdit = fceLeftClick;
  grid->HilightInGrid(true, false, ":");
  const String tagged = grid->Cells(3, 0);
  ASSERT_NE(tagged, "3:0");
  Mouse(WM_LBUTTONDOWN, WM_LBUTTONUP, 3, 0);
  ASSERT_TRUE(EditOpen());
  grid->SetFocus();
  ASSERT_FALSE(EditOpen());
  EXPECT_EQ(grid->Cells(3, 0), tagged);
  grid->UnHilightInGrid(true);
  EXPECT_EQ(grid->Cells(3, 0), "3:0");
}

// The edit shows a highlighted title as its user wrote it, never the highlight's tags: a text
// typed onto it is the user's, and taking the highlights out leaves it as typed.
TEST_F(FixedCellEdit, AHighlightedTitleShowsWithoutTheTagsAndAnEditOfItKeepsNone) {
  grid->HilightInGrid(true, false, ":");
  ASSERT_NE(grid->Cells(3, 0), "3:0");
  grid->EditFixedCell(3, 0);
  ASSERT_TRUE(EditOpen());
  EXPECT_EQ(grid->EditTrans->Text(), "3:0");
  grid->EditTrans->SetText(grid->EditTrans->Text() + "x");
  grid->SetFocus();
  ASSERT_FALSE(EditOpen());
  EXPECT_EQ(grid->Cells(3, 0), "3:0x");
  grid->UnHilightInGrid(true);
  EXPECT_EQ(grid->Cells(3, 0), "3:0x");
  EXPECT_EQ(grid->Cells(4, 0), "4:0");
}

}  // namespace

// A refused title goes back to where it belongs: the cell under the edit becomes the current one
// as far as the grid can hold it (the column of a title row cell, the row of a title column
// cell), shown at its display column when columns are hidden, and the edit stays open there.
TEST_F(FixedCellEdit, ARefusedTextMakesItsCellTheCurrentOne) {
  grid->SetRowCount(60);
  grid->HideColumn(1);  // real column 4 is now shown as the third
  grid->OnCellValidate = [](TObject*, int, int, String& Value, bool& Valid) { Valid = Value != "no"; };
  const struct {
    const char* Name;
    int DisplayCol, Row;
    bool Scrolled;   // the current row scrolled out of view first
    TPoint Current;  // (Col, Row) after the refusal, starting from (1, 2)
  } cases[] = {
      {"title row cell", 3, 0, false, TPoint{3, 2}},
      {"title column cell", 0, 5, false, TPoint{1, 5}},
      {"title row cell, the current row out of view", 3, 0, true, TPoint{3, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->FocusCell(1, 2);
    if (c.Scrolled) grid->SetTopRow(5);
    grid->EditFixedCell(c.DisplayCol, c.Row);
    ASSERT_TRUE(EditOpen());
    grid->EditTrans->SetText("no");
    grid->SetFocus();
    EXPECT_TRUE(EditOpen());
    EXPECT_EQ(Focus(), grid->EditTrans);
    EXPECT_EQ(grid->Col(), c.Current.X);
    EXPECT_EQ(grid->Row(), c.Current.Y);
    grid->EditTrans->SetText("yes");
    grid->SetFocus();
    EXPECT_FALSE(EditOpen());
    grid->SetTopRow(1);
  }
  EXPECT_EQ(grid->Cells(4, 0), "yes");
  EXPECT_EQ(grid->Cells(0, 5), "yes");
}

// On a right-to-left grid the edit lies over the title cell where it is drawn, mirrored.
TEST_F(FixedCellEdit, OnARightToLeftGridTheEditLiesOverTheMirroredCell) {
  grid->SetBiDiMode(bdRightToLeft);
  const int w = grid->ClientWidth();
  for (const TPoint cell : {TPoint{3, 0}, TPoint{0, 4}}) {
    SCOPED_TRACE(cell.X);
    grid->EditFixedCell(cell.X, cell.Y);
    ASSERT_TRUE(EditOpen());
    const TRect r = grid->CellRect(cell.X, cell.Y);
    EXPECT_EQ(grid->EditTrans->Left(), w - r.Right + 1);
    EXPECT_EQ(grid->EditTrans->Width(), r.Width() - 2);
    EXPECT_EQ(grid->EditTrans->Top(), r.Top + 1);
    grid->SetFocus();
    EXPECT_FALSE(EditOpen());
  }
  // A click where the title shows opens it, also with column sizing on (the border test).
  grid->MouseActions()->FixedRowsEdit = fceLeftClick;
  grid->SetOptions(grid->Options() + goColSizing);
  const TPoint mid = Mid(3, 0);
  grid->Perform(WM_LBUTTONDOWN, 0, MakeLParam(w - mid.X, mid.Y));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(w - mid.X, mid.Y));
  ASSERT_TRUE(EditOpen());
  EXPECT_EQ(grid->EditTrans->EditCol(), 3);
}
