// The grid's mouse layer: presses that are vetoed, toggle check boxes, follow links or select
// whole rows and columns; sizing a column by its border and the proportional resizing after
// it; the double click on a border; the cursors over the headers.
#include "InteractionFixture.h"

#include <functional>

#include "classlib/Bitmap.h"
#include "classlib/HintWindow.h"
#include "classlib/Menus.h"
#include "grid/dropdowns/RivDropDownDraw.h"
#include "grid/tools/Grouping.h"

namespace {
class GridMousePresses : public InteractionGridTest {};
}  // namespace
#include "grid/interaction/GridInteractionTypes.h"

namespace {

// The middle of a cell.
TPoint Mid(TRivErodovOzar& g, int ACol, int ARow) {
  const TRect r = g.CellRect(ACol, ARow);
  return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

}  // namespace

TEST_F(GridMousePresses, AVetoedPressChangesNothing) {
  grid->OnCanClickCell = [](TObject*, int, int, bool& Allow) { Allow = false; };
  int clicks = 0;
  grid->OnClickCell = [&](TObject*, int, int) { ++clicks; };
  ClickCell(5, 6);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(clicks, 0);
  grid->OnCanClickCell = nullptr;
  ClickCell(5, 6);
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(grid->Row(), 6);
  EXPECT_EQ(clicks, 1);
}

// Merged blocks are kept by real column: with a hidden column left of a block, a press on
// the block makes its base cell current, and a press beside it the cell pressed.
TEST_F(GridMousePresses, APressBesideAHiddenColumnFindsTheBlockUnderTheMouse) {
  grid->MergeCells(4, 5, 2, 1);  // real columns 4 and 5
  grid->HideColumn(2);           // the block shows in columns 3 and 4
  const int y = Mid(*grid, 1, 5).Y;
  struct Case {
    int shown, current;
  };
  const Case cases[] = {{3, 3}, {4, 3}, {5, 5}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shown column " << c.shown);
    grid->FocusCell(1, 1);
    ClickAt(Mid(*grid, c.shown, 10).X, y);
    EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{c.current, 5}));
  }
}

// A press on a block whose base cell is scrolled out of view makes the base current, as a
// press with the base in view does, and leaves the view where it was.
TEST_F(GridMousePresses, APressOnABlockWhoseBaseIsScrolledAwayMakesTheBaseCurrent) {
  struct Case {
    const char* what;
    int col, row, spanX, spanY, topRow, leftCol;
  };
  const Case cases[] = {{"base row above the top row", 2, 2, 1, 8, 5, 1},
                        {"base column left of the left column", 2, 6, 6, 1, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->SetColCount(20);
    grid->MergeCells(c.col, c.row, c.spanX, c.spanY);
    grid->FocusCell(1, 30);
    grid->SetTopRow(c.topRow);
    grid->SetLeftCol(c.leftCol);
    // Under a shown cell of the block: its column below the block, its row in the fixed column.
    const int x = Mid(*grid, c.spanX > 1 ? c.leftCol + 1 : c.col, c.topRow + 10).X;
    const int y = Mid(*grid, 0, c.spanY > 1 ? c.topRow + 1 : c.row).Y;
    ClickAt(x, y);
    EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{c.col, c.row}));
    EXPECT_EQ(grid->TopRow(), c.topRow);
    EXPECT_EQ(grid->LeftCol(), c.leftCol);
    grid->SplitCells(c.col, c.row);
  }
}

TEST_F(GridMousePresses, DragSelectsARangeAndShiftClickExtendsIt) {
  grid->SetOptions(grid->Options() + goRangeSelect);
  const TPoint a = Mid(*grid, 2, 3);
  const TPoint b = Mid(*grid, 4, 6);
  Down(a.X, a.Y);
  MoveTo(b.X, b.Y, true);
  Up(b.X, b.Y);
  EXPECT_EQ(Sel(), (TGridRect{2, 3, 4, 6}));
  ClickCell(5, 8, TShiftState{ssShift});
  EXPECT_EQ(Sel(), (TGridRect{2, 3, 5, 8}));
}

// With precise checks a press must hit the box: the box drawn before a left, right or centred
// text, left to right and right to left, toggles where it shows.
TEST_F(GridMousePresses, APreciseCheckHitsTheBoxWhereItIsDrawn) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->MouseActions()->PreciseCheckBoxCheck = true;
  grid->SetColWidths(2, 120);
  grid->SetCells(2, 2, "1234");
  grid->AddCheckBox(2, 2, false, false);
  for (const bool rtl : {false, true}) {
    for (const TAlignment align : {taLeftJustify, taRightJustify, taCenter}) {
      SCOPED_TRACE(String(rtl ? "right to left, " : "") + IntToStr(static_cast<int>(align)));
      grid->SetBiDiMode(rtl ? bdRightToLeft : bdLeftToRight);
      grid->GetCellProperties(2, 2)->SetAlignment(align);
      // The box's check mark: what changes when it is checked.
      const bool was = grid->IsChecked(2, 2);
      TBitmap before, after;
      before.SetSize(grid->Width(), grid->Height());
      grid->PaintTo(before.Canvas());
      grid->SetCheckBoxState(2, 2, !was);
      after.SetSize(grid->Width(), grid->Height());
      grid->PaintTo(after.Canvas());
      grid->SetCheckBoxState(2, 2, was);
      const TRect cell = grid->CellRect(2, 2);
      int left = grid->Width(), right = -1, top = cell.Bottom, bottom = -1;
      for (int x = 0; x < grid->ClientWidth(); ++x)
        for (int y = cell.Top; y < cell.Bottom; ++y)
          if (before.Canvas()->Pixel(x, y) != after.Canvas()->Pixel(x, y)) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      ASSERT_GE(right, 0);
      ClickAt((left + right) / 2, (top + bottom) / 2);
      EXPECT_NE(grid->IsChecked(2, 2), was);
    }
  }
}

// Every pixel of a box as painted toggles it and no pixel around it does: the hit test and
// the painter agree for every alignment, before and after the text, right to left and over a
// merged block. The bevelled look fills the whole box in the button face colour, inside its
// one-pixel edges, so the painted box can be found; the red text never shows that colour.
TEST_F(GridMousePresses, EveryPixelOfAPaintedBoxAndNoneAroundItToggles) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->MouseActions()->PreciseCheckBoxCheck = true;
  grid->ControlLook()->SetControlStyle(RivGrid::csBevel);
  grid->SetColWidths(3, 110);
  grid->SetColWidths(4, 40);
  grid->SetRowHeights(4, 30);
  grid->SetRowHeights(5, 14);
  struct Case {
    TAlignment ha;
    TVAlignment va;
    TCellHAlign side;
    bool rtl, merged;
  };
  std::vector<Case> cases;
  for (const bool rtl : {false, true})
    for (const TAlignment ha : {taLeftJustify, taCenter, taRightJustify})
      for (const TVAlignment va : {vtaTop, vtaCenter, vtaBottom})
        for (const TCellHAlign side : {haBeforeText, haAfterText}) cases.push_back({ha, va, side, rtl, false});
  for (const TAlignment ha : {taLeftJustify, taCenter, taRightJustify})
    for (const bool rtl : {false, true}) cases.push_back({ha, vtaCenter, haBeforeText, rtl, true});
  TAlignment cellHa = taLeftJustify;
  TVAlignment cellVa = vtaTop;
  grid->OnGetAlignment = [&](TObject*, int ARow, int ACol, TAlignment& HA, TVAlignment& VA) {
    if (ACol == 3 && ARow == 4) HA = cellHa, VA = cellVa;
  };
  const TColor face = ColorToRGB(clBtnFace);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.ha << "/" << c.va << ", after text " << (c.side == haAfterText)
                                    << ", right to left " << c.rtl << ", merged " << c.merged);
    grid->SetBiDiMode(c.rtl ? bdRightToLeft : bdLeftToRight);
    if (c.merged) grid->MergeCells(3, 4, 2, 2);
    else grid->SplitCells(3, 4);
    grid->SetCells(3, 4, "12345");
    grid->GetCellProperties(3, 4)->SetFontColor(0x0000FF);
    grid->AddCheckBox(3, 4, false, false);
    grid->GetCellGraphic(3, 4)->CellHAlign = c.side;
    cellHa = c.ha, cellVa = c.va;
    grid->FocusCell(1, 1);
    TBitmap shot;
    shot.SetSize(grid->Width(), grid->Height());
    grid->PaintTo(shot.Canvas());
    const TRect cell = grid->CellRect(3, 4);
    const int mirror = grid->ClientWidth();
    const int cellLeft = c.rtl ? mirror - cell.Right : cell.Left, cellRight = c.rtl ? mirror - cell.Left : cell.Right;
    TRect box{cellRight, cell.Bottom, cellLeft - 1, cell.Top - 1};
    for (int x = cellLeft; x < cellRight; ++x)
      for (int y = cell.Top; y < cell.Bottom; ++y)
        if (shot.Canvas()->Pixel(x, y) == face)
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y)};
    box = {box.Left - 1, box.Top - 1, box.Right + 2, box.Bottom + 2};  // the edges, right and bottom exclusive
    ASSERT_EQ(box.Width(), grid->ControlLook()->CheckSize());
    ASSERT_EQ(box.Height(), grid->ControlLook()->CheckSize());
    int missed = 0, stray = 0;
    for (int x = box.Left - 1; x <= box.Right; ++x)
      for (int y = box.Top - 1; y <= box.Bottom; ++y) {
        const bool inside = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
        const bool was = grid->IsChecked(3, 4);
        ClickAt(x, y);
        if (inside && grid->IsChecked(3, 4) == was) ++missed;
        if (!inside && grid->IsChecked(3, 4) != was) ++stray;
      }
    EXPECT_EQ(missed, 0) << "pixels of the box that do not toggle it";
    EXPECT_EQ(stray, 0) << "pixels around the box that toggle it";
    grid->RemoveCheckBox(3, 4);
  }
}

TEST_F(GridMousePresses, APressOnACheckBoxTogglesItOnceAndMakesItsCellCurrent) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->AddCheckBox(4, 5, false, false);
  int clicks = 0;
  grid->OnCheckBoxClick = [&](TObject*, int ACol, int ARow, bool State) {
    ++clicks;
    EXPECT_EQ(ACol, 4);
    EXPECT_EQ(ARow, 5);
    EXPECT_TRUE(State);
  };
  ClickCell(4, 5);
  EXPECT_TRUE(grid->IsChecked(4, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_FALSE(grid->EditorMode());
  grid->SetOptions(grid->Options() - goEditing);
  ClickCell(4, 5);
  EXPECT_TRUE(grid->IsChecked(4, 5)) << "a grid that edits nothing does not toggle";
}

// Below a hidden row the release reports the state of the box pressed, under the row shown.
TEST_F(GridMousePresses, TheReleaseOnACheckBoxBelowAHiddenRowReportsItsNewState) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->AddCheckBox(2, 5, false, false);
  grid->HideRow(3);  // display row 4 shows real row 5
  std::vector<String> released;
  grid->OnCheckBoxMouseUp = [&](TObject*, int ACol, int ARow, bool State) {
    released.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + (State ? " on" : " off"));
  };
  const TRect r = grid->CellRect(2, 4);
  ClickAt(r.Left + 8, (r.Top + r.Bottom) / 2);
  ASSERT_TRUE(grid->IsChecked(2, 5));
  EXPECT_EQ(released, (std::vector<String>{"2,4 on"}));
}

TEST_F(GridMousePresses, LinksGoToCellsOrOpenWebAndMailAddressesOnly) {
  grid->SetURLShow(true);
  Application->Hooks.Shell = [](const TShellRequest&) { return 42; };
  const struct {
    const char* text;
    bool opened;
  } cases[] = {{"http://example.org/a", true}, {"https://example.org/b", true},  {"mailto:a@example.org", true},
               {"file:///etc/passwd", false},  {"ftp://example.org/c", false},   {"/usr/bin/xterm://x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Application->Hooks.ShellRequests.clear();
    grid->SetCells(6, 7, c.text);
    ClickCell(6, 7);
    ASSERT_EQ(Application->Hooks.ShellRequests.size(), c.opened ? 1u : 0u);
    if (c.opened) {
      EXPECT_EQ(Application->Hooks.ShellRequests[0].File, c.text);
    }
  }
  Application->Hooks.ShellRequests.clear();
  grid->SetCells(6, 7, "<a href=\"CELL://R3C5\">go</a>");
  const TRect r = grid->CellRect(6, 7);
  ClickAt(r.Left + grid->XYOffset().X + 4, r.Top + grid->XYOffset().Y + 6);
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_TRUE(Application->Hooks.ShellRequests.empty());
  bool autoHandle = true;
  grid->OnAnchorClick = [&](TObject*, int, int, const String& Anchor, bool& AutoHandle) {
    EXPECT_EQ(Anchor, "CELL://R3C5");
    AutoHandle = autoHandle;
  };
  grid->FocusCell(1, 1);
  autoHandle = false;
  ClickAt(r.Left + grid->XYOffset().X + 4, r.Top + grid->XYOffset().Y + 6);
  EXPECT_EQ(grid->Col(), 1) << "the handler kept the link from being followed";
}

TEST_F(GridMousePresses, HeaderPressesSelectWholeColumnsAndRows) {
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MouseActions()->ColSelect = true;
  grid->MouseActions()->RowSelect = true;
  const TPoint title = Mid(*grid, 3, 0);
  MoveTo(title.X, title.Y, false);
  EXPECT_EQ(grid->MouseSelectMode(), msColumn);
  EXPECT_EQ(grid->ShownCursor(), crColSelectCursor);
  ClickAt(title.X, title.Y);
  EXPECT_EQ(Sel(), (TGridRect{3, 1, 3, 39}));
  grid->SetTopRow(1);  // the selection took the view to its last row
  const TPoint rowHead = Mid(*grid, 0, 4);
  MoveTo(rowHead.X, rowHead.Y, false);
  EXPECT_EQ(grid->ShownCursor(), crRowSelectCursor);
  ClickAt(rowHead.X, rowHead.Y);
  EXPECT_EQ(Sel(), (TGridRect{1, 4, 7, 4}));
  ClickAt(Mid(*grid, 0, 6).X, Mid(*grid, 0, 6).Y, TShiftState{ssShift});
  EXPECT_EQ(Sel(), (TGridRect{1, 4, 7, 6}));
  // Near a border the column is sized, not selected.
  grid->SetOptions(grid->Options() + goColSizing);
  const TRect r = grid->CellRect(3, 0);
  MoveTo(r.Right - 1, title.Y, false);
  EXPECT_EQ(grid->MouseSelectMode(), msNormal);
  EXPECT_EQ(grid->ShownCursor(), crHSplit);
}

TEST_F(GridMousePresses, DraggingAColumnBorderSizesItAndReportsTheWidths) {
  grid->SetOptions(grid->Options() + goColSizing);
  grid->HintShowSizing = true;
  std::vector<int> sizing;
  grid->OnColumnSizing = [&](TObject*, int ACol, int W) {
    EXPECT_EQ(ACol, 2);
    sizing.push_back(W);
  };
  std::vector<int> ended;
  grid->OnEndColumnSize = [&](TObject*, int ACol) { ended.push_back(ACol); };
  const TRect r = grid->CellRect(2, 0);
  const int y = (r.Top + r.Bottom) / 2;
  Down(r.Right, y);
  MoveTo(r.Right + 20, y, true);
  EXPECT_EQ(grid->SizingHint(), "cw=<b>" + IntToStr(grid->ColWidths(2)) + "</b>");
  ASSERT_NE(grid->ScrollHintWindow(), nullptr);
  EXPECT_TRUE(grid->ScrollHintWindow()->Active());
  EXPECT_EQ(grid->ScrollHintWindow()->Caption(), grid->SizingHint());
  EXPECT_EQ(grid->ScrollHintWindow()->Left(), grid->ClientToScreen(TPoint{r.Left, r.Top}).X) << "at the title's corner";
  MoveTo(r.Left + 100, y, true);
  Up(r.Left + 100, y);
  EXPECT_FALSE(grid->ScrollHintWindow()->Active()) << "the release closes it";
  EXPECT_EQ(grid->ColWidths(2), 100);
  ASSERT_FALSE(sizing.empty());
  EXPECT_EQ(sizing.back(), 100);
  EXPECT_EQ(ended, std::vector<int>{2});
  EXPECT_EQ(grid->Col(), 2) << "sizing moves no cell";
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(grid->SizingHint().empty());

  // An OnUpdateColumnSize handler has the last word.
  grid->OnColumnSizing = nullptr;
  grid->OnUpdateColumnSize = [](TObject*, int, int& W) { W = 80; };
  const TRect r3 = grid->CellRect(3, 0);
  Down(r3.Right, y);
  Up(r3.Right + 30, y);
  EXPECT_EQ(grid->ColWidths(3), 80);
}

// Right to left the sizing hint stands at the title's corner where the title shows.
TEST_F(GridMousePresses, RightToLeftTheSizingHintStandsOverTheTitleWhereItShows) {
  grid->SetOptions(grid->Options() + goColSizing);
  grid->HintShowSizing = true;
  grid->SetBiDiMode(bdRightToLeft);
  const int w = grid->ClientWidth();
  const TRect r = grid->CellRect(2, 0);
  const int y = (r.Top + r.Bottom) / 2;
  // The border at the title's layout right edge shows at its mirror.
  Down(w - 1 - r.Right, y);
  MoveTo(w - 1 - r.Right - 20, y, true);
  ASSERT_GT(grid->ColWidths(2), r.Width()) << "the column grew";
  ASSERT_NE(grid->ScrollHintWindow(), nullptr);
  const TRect now = grid->CellRect(2, 0);
  EXPECT_EQ(grid->ScrollHintWindow()->Left(), grid->ClientToScreen(TPoint{w - now.Right, now.Top}).X);
  Up(w - 1 - r.Right - 20, y);
}

TEST_F(GridMousePresses, WithAllColumnSizeTheOtherDataColumnsFollowTheDraggedOne) {
  grid->SetOptions(grid->Options() + goColSizing);
  grid->MouseActions()->AllColumnSize = true;
  for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 50);
  const TRect r = grid->CellRect(3, 0);
  const int y = (r.Top + r.Bottom) / 2;
  Down(r.Right, y);
  Up(r.Left + 100, y);
  EXPECT_EQ(grid->ColWidths(3), 100);
  EXPECT_EQ(grid->ColWidths(0), 50) << "fixed columns keep theirs";
  for (int c = 1; c < grid->ColCount(); ++c) EXPECT_EQ(grid->ColWidths(c), 100) << c;
}

// A fixed right column is fixed too: it keeps its width while the data columns follow.
TEST_F(GridMousePresses, WithAllColumnSizeAFixedRightColumnKeepsItsWidth) {
  grid->SetOptions(grid->Options() + goColSizing);
  grid->MouseActions()->AllColumnSize = true;
  grid->SetFixedRightCols(1);
  for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 50);
  const TRect r = grid->CellRect(3, 0);
  const int y = (r.Top + r.Bottom) / 2;
  Down(r.Right, y);
  Up(r.Left + 100, y);
  const int last = grid->ColCount() - 1;
  EXPECT_EQ(grid->ColWidths(last), 50);
  for (int c = 1; c < last; ++c) EXPECT_EQ(grid->ColWidths(c), 100) << c;
}

// A fixed footer row is fixed too: it keeps its height while the data rows follow.
TEST_F(GridMousePresses, WithAllRowSizeAFixedFooterRowKeepsItsHeight) {
  grid->SetOptions(grid->Options() + goRowSizing);
  grid->MouseActions()->AllRowSize = true;
  grid->SetFixedFooters(1);
  for (int r = 0; r < grid->RowCount(); ++r) grid->SetRowHeights(r, 20);
  const TRect c = grid->CellRect(0, 3);
  const int x = (c.Left + c.Right) / 2;
  Down(x, c.Bottom);
  Up(x, c.Top + 40);
  ASSERT_EQ(grid->RowHeights(3), 40);
  const int last = grid->RowCount() - 1;
  EXPECT_EQ(grid->RowHeights(0), 20);
  EXPECT_EQ(grid->RowHeights(last), 20);
  for (int r = 1; r < last; ++r) EXPECT_EQ(grid->RowHeights(r), 40) << r;
}

TEST_F(GridMousePresses, ADoubleClickOnATitleBorderAutosizesTheColumnLeftOfIt) {
  grid->SetOptions(grid->Options() + goColSizing);
  grid->SetCells(2, 5, "a much longer text than the column is wide");
  int dblClicks = 0;
  grid->OnDblClickCell = [&](TObject*, int, int) { ++dblClicks; };
  const int before = grid->ColWidths(2);
  const TRect r = grid->CellRect(3, 0);
  grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(r.Left + 1, (r.Top + r.Bottom) / 2));
  EXPECT_GT(grid->ColWidths(2), before + 100);
  EXPECT_EQ(dblClicks, 0);
  const TPoint m = Mid(*grid, 4, 4);
  grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(m.X, m.Y));
  EXPECT_EQ(dblClicks, 1);
}

TEST_F(GridMousePresses, ARightClickReportsTheCellAndSelectsOnlyWhenAsked) {
  std::vector<TPoint> clicked;
  grid->OnRightClickCell = [&](TObject*, int ARow, int ACol) { clicked.push_back(TPoint{ACol, ARow}); };
  const TPoint m = Mid(*grid, 5, 5);
  grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(m.X, m.Y));
  grid->Perform(WM_RBUTTONUP, 0, MakeLParam(m.X, m.Y));
  EXPECT_EQ(grid->Col(), 2);
  grid->MouseActions()->SelectOnRightClick = true;
  grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(m.X, m.Y));
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(grid->Row(), 5);
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[0].X, 5);
  EXPECT_EQ(clicked[0].Y, 5);

  // Picked rows: a right click picks its row alone, with Ctrl it flips it, and over one of
  // several picked rows with a popup menu it keeps them for the menu.
  grid->MouseActions()->SetDisjunctRowSelect(true);
  auto rightClick = [&](int ARow, WPARAM Keys) {
    const TPoint p = Mid(*grid, 3, ARow);
    grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON | Keys, MakeLParam(p.X, p.Y));
    grid->Perform(WM_RBUTTONUP, Keys, MakeLParam(p.X, p.Y));
  };
  auto picked = [&] {
    std::vector<int> rows;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
      if (grid->IsRowSelected(r)) rows.push_back(r);
    return rows;
  };
  rightClick(4, 0);
  EXPECT_EQ(picked(), (std::vector<int>{4}));
  rightClick(7, MK_CONTROL);
  EXPECT_EQ(picked(), (std::vector<int>{4, 7}));
  TPopupMenu menu(nullptr);
  grid->PopupMenu = &menu;
  rightClick(4, 0);
  EXPECT_EQ(picked(), (std::vector<int>{4, 7}));
  grid->PopupMenu = nullptr;
  rightClick(4, 0);
  EXPECT_EQ(picked(), (std::vector<int>{4}));
}

// With SelectOnRightClick a right click selects as a left click does: the same current cell (a
// merged block's base, none where the select is refused), the same view, and a coupled grid
// follows alike.
TEST_F(GridMousePresses, ARightClickSelectsAsALeftClickDoes) {
  grid->MouseActions()->SelectOnRightClick = true;
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MergeCells(4, 4, 2, 2);
  grid->MergeCells(2, 12, 1, 8);
  grid->HideColumn(6);
  bool refuse = false;
  grid->OnSelectCell = [&](TObject*, int, int, bool& CanSelect) { CanSelect = !refuse; };
  auto* other = New<TInteractionGrid>(form_.get());
  other->SetParent(form_.get());
  other->SetColCount(8);
  other->SetRowCount(40);
  grid->SyncGrid()->SetGrid(other);
  grid->SyncGrid()->SelectionColumn = true;
  grid->SyncGrid()->SelectionRow = true;
  struct Case {
    const char* name;
    int col, row, top;
    bool refused;
    TPoint current;
  };
  const Case cases[] = {
      {"a plain cell", 3, 8, 1, false, {3, 8}},
      {"a covered cell of a block", 5, 5, 1, false, {4, 4}},
      {"a block whose base is scrolled above the view", 2, 17, 15, false, {2, 12}},
      {"right of a hidden column", 6, 9, 1, false, {6, 9}},
      {"a refused cell", 3, 8, 1, true, {1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<TPoint> followed;
    for (const bool right : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (right ? ", right button" : ", left button"));
      refuse = false;
      grid->FocusCell(1, 1);
      grid->SetTopRow(c.top);
      other->FocusCell(7, 30);
      refuse = c.refused;
      const TPoint m = Mid(*grid, c.col, c.row);
      grid->Perform(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MakeLParam(m.X, m.Y));
      grid->Perform(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MakeLParam(m.X, m.Y));
      EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), c.current);
      EXPECT_EQ(grid->TopRow(), c.top);
      followed.push_back(TPoint{other->Col(), other->Row()});
    }
    EXPECT_EQ(followed[1], followed[0]) << c.name << ": the coupled grid";
  }
}

// A press on any item of a radio group chooses that item, in either layout; the release
// reports the choice.
TEST_F(GridMousePresses, APressOnARadioGroupItemChoosesThatItem) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->SetColWidths(4, 200);
  grid->SetRowHeights(5, 60);
  TCanvas* measure = MeasuringCanvas();
  measure->Font()->Assign(grid->Font());
  const int size = grid->ControlLook()->RadioSize();
  const std::vector<String> items = {"one", "two", "three"};
  for (bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "left to right" : "top to bottom");
    TStrings* list = grid->CreateRadio(4, 5, horizontal ? 1 : 0, 0);
    for (const String& s : items) list->Add(s);
    std::vector<int> released;
    grid->OnRadioMouseUp = [&](TObject*, int, int, int Idx) { released.push_back(Idx); };
    const TRect cell = grid->CellRect(4, 5);
    int left = 0;
    for (int i : {1, 2, 0}) {
      int x = cell.Left + 4;
      int y = cell.Top + 2;
      if (horizontal) {
        left = 0;
        for (int k = 0; k < i; ++k) left += measure->TextWidth(items[static_cast<size_t>(k)]) + size;
        x = cell.Left + left + (measure->TextWidth(items[static_cast<size_t>(i)]) + size) / 2;
      } else {
        const int h = std::max(size, measure->TextHeight("gh"));
        y = cell.Top + i * h + h / 2;
      }
      ClickAt(x, y);
      int idx = -1;
      EXPECT_TRUE(grid->GetRadioIdx(4, 5, idx));
      EXPECT_EQ(idx, i);
      EXPECT_EQ(grid->Cells(4, 5), items[static_cast<size_t>(i)]);
      EXPECT_EQ(grid->Col(), 4);
      EXPECT_EQ(grid->Row(), 5);
      EXPECT_FALSE(grid->EditorMode());
    }
    EXPECT_EQ(released, (std::vector<int>{1, 2, 0}));
    grid->RemoveRadio(4, 5);
  }
}

// In a grid with nodes a press in column 0 is only reported, but a radio group there still
// takes its item.
TEST_F(GridMousePresses, ARadioGroupInTheNodeColumnOfAGridWithNodesChoosesItsItem) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->AddNode(5, 3);
  grid->SetRowHeights(12, 80);
  TStrings* list = grid->CreateRadio(0, 12, 0, 0);
  for (const char* s : {"one", "two", "three"}) list->Add(s);
  TCanvas* measure = MeasuringCanvas();
  measure->Font()->Assign(grid->Font());
  const int h = std::max(grid->ControlLook()->RadioSize(), measure->TextHeight("gh"));
  const TRect cell = grid->CellRect(0, 12);
  ASSERT_GT(cell.Height(), 0);
  int clicks = 0;
  grid->OnClickCell = [&](TObject*, int, int) { ++clicks; };
  ClickAt(cell.Left + 4, cell.Top + h + h / 2);
  int idx = -1;
  EXPECT_TRUE(grid->GetRadioIdx(0, 12, idx));
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(grid->Cells(0, 12), "two");
  // A press elsewhere in the column is still only reported.
  const TRect plain = grid->CellRect(0, 3);
  ClickAt(plain.Left + plain.Width() / 2, plain.Top + 2);
  EXPECT_EQ(clicks, 1);
}

// The node marks live in real column 0: with that column hidden, the first shown column is a
// column like the others and a press on it leaves the node alone.
TEST_F(GridMousePresses, WithTheNodeColumnHiddenAPressInTheFirstShownColumnTogglesNoNode) {
  grid->AddNode(3, 4);
  grid->MouseActions()->PreciseNodeClick = false;
  grid->HideColumn(0);
  const bool expanded = grid->GetNodeState(3);
  const TRect cell = grid->CellRect(0, 3);
  ClickAt(cell.Left + 4, (cell.Top + cell.Bottom) / 2);
  EXPECT_EQ(grid->GetNodeState(3), expanded);
  EXPECT_EQ(grid->RowCount(), 40) << "no rows went into a contracted node";
  grid->UnHideColumn(0);
  ClickAt(cell.Left + 4, (cell.Top + cell.Bottom) / 2);
  EXPECT_NE(grid->GetNodeState(3), expanded) << "the node column shown again toggles";
}

// With DisjunctRowSelect a click makes its row the only selected one and a Ctrl+click adds a
// row or takes a selected one out.
TEST_F(GridMousePresses, ClicksAndCtrlClicksPickDisjunctRows) {
  grid->SetOptions(grid->Options() + goRowSelect + goRangeSelect);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  auto selected = [&] {
    std::vector<int> rows;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
      if (grid->IsRowSelected(r)) rows.push_back(r);
    return rows;
  };
  struct Step {
    int Row;
    bool Ctrl;
    std::vector<int> Selected;
  };
  const Step steps[] = {
      {4, false, {4}}, {6, true, {4, 6}}, {8, true, {4, 6, 8}}, {6, true, {4, 8}}, {3, false, {3}}, {3, true, {}},
  };
  for (const Step& s : steps) {
    ClickCell(3, s.Row, s.Ctrl ? TShiftState{ssCtrl} : TShiftState());
    EXPECT_EQ(selected(), s.Selected) << "after a " << (s.Ctrl ? "Ctrl+" : "") << "click on row " << s.Row;
    EXPECT_EQ(grid->Row(), s.Row);
  }
}

// Rows picked by Ctrl+clicks and a header click that sorts: with MoveRowOnSort the picks travel
// with their rows' data (by real row when some are hidden), and the header click picks no row
// (not the current one the user took out).
TEST_F(GridMousePresses, PickedRowsTravelWithTheirDataThroughAHeaderClickSort) {
  grid->SetOptions(grid->Options() - goEditing + goRowSelect + goRangeSelect);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->SortSettings()->SetShow(true);
  grid->Navigation()->MoveRowOnSort = true;
  for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(3, r, IntToStr(100 - r));
  for (const bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "RowSelectPersistent" : "plain");
    grid->MouseActions()->RowSelectPersistent = persistent;
    grid->ClearRowSelect();
    grid->SortSettings()->Column = -1;
    if (persistent) grid->HideRow(2);  // shown rows 2.. hold real rows 3..
    ClickCell(2, 4);
    ClickCell(2, 6, TShiftState{ssCtrl});
    ClickCell(2, 8, TShiftState{ssCtrl});
    ClickCell(2, 8, TShiftState{ssCtrl});  // taken out again, but still the current row
    const String a = grid->Cells(1, 4), b = grid->Cells(1, 6);
    ClickCell(3, 0);
    ASSERT_EQ(grid->SortSettings()->Column, 3);
    std::vector<String> picked;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
      if (grid->IsRowSelected(persistent ? grid->RealRowIndex(r) : r)) picked.push_back(grid->Cells(1, r));
    std::vector<String> expected{a, b};
    std::sort(picked.begin(), picked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(picked, expected);
    if (persistent) grid->UnHideRow(2);
  }
}

// A header block is one header: a click anywhere on it sorts by its base's column, the column
// whose glyph and colours the block shows, also while that column is hidden and another of the
// block's cells stands in for it.
TEST_F(GridMousePresses, AClickOnAHeaderBlockSortsByItsBasesColumn) {
  grid->SortSettings()->SetShow(true);
  for (int r = 1; r < grid->RowCount(); ++r) {
    grid->SetCells(1, r, IntToStr(100 + (r * 7) % 39));  // the base's column: the order to follow
    grid->SetCells(2, r, IntToStr(r));                    // covered columns, already in order
    grid->SetCells(3, r, IntToStr(r));
  }
  grid->MergeCells(1, 0, 3, 1);
  for (const bool baseHidden : {false, true}) {
    if (baseHidden) grid->HideColumn(1);
    const int shown = baseHidden ? 2 : 3;
    for (int part = 0; part < shown; ++part) {
      SCOPED_TRACE(String(baseHidden ? "base hidden" : "base shown") + ", click on shown column " + IntToStr(1 + part));
      grid->SortSettings()->Column = -1;
      const TRect r = grid->PlatformCellRect(1 + part, 0);
      ClickAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      EXPECT_EQ(grid->SortSettings()->Column, 1);
      for (int row = 2; row < grid->RowCount(); ++row)
        EXPECT_LE(StrToInt(grid->GetAllCell(1, row - 1)), StrToInt(grid->GetAllCell(1, row))) << "row " << row;
    }
  }
}

// With AutoSelectGroup a click on an expanded node, right of its node column, selects its
// group: the rows of its span, or its child rows picked beside the clicked one.
TEST_F(GridMousePresses, AClickOnAnExpandedNodeSelectsItsGroup) {
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->AddNode(3, 4);
  grid->Grouping()->SetAutoSelectGroup(true);
  ClickCell(2, 3);
  const TGridRect group{grid->FixedCols(), 3, grid->ColCount() - 1, 6};
  EXPECT_EQ(Sel(), group);

  grid->MouseActions()->SetDisjunctRowSelect(true);
  auto picked = [&] {
    std::vector<int> rows;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
      if (grid->IsRowSelected(r)) rows.push_back(r);
    return rows;
  };
  ClickCell(2, 3);
  EXPECT_EQ(picked(), (std::vector<int>{3, 4, 5, 6}));
  grid->ContractNode(3);
  ClickCell(2, 3);
  EXPECT_EQ(picked(), (std::vector<int>{3})) << "a contracted node selects its own row only";

  // A span reaching past the last row selects up to the last row.
  grid->MouseActions()->SetDisjunctRowSelect(false);
  grid->ExpandNode(3);
  grid->RemoveNode(3);
  grid->AddNode(3, 2147483647);
  ClickCell(2, 3);
  EXPECT_EQ(Sel(), (TGridRect{grid->FixedCols(), 3, grid->ColCount() - 1, grid->RowCount() - 1}));
}

// The group a click selects is the node's rows as they show: rows hidden inside its span leave
// it shorter on screen, a span of 0 reaches to the next node, and footer rows are no part of it.
// With the node column hidden, the first shown column is right of it.
TEST_F(GridMousePresses, AClickOnAnExpandedNodeSelectsTheRowsItShows) {
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->Grouping()->SetAutoSelectGroup(true);
  const int last = grid->RowCount() - 1;
  const struct {
    const char* name;
    std::function<void()> setUp;
    int lastSelected;  // display row
    int clickCol = 2;
  } cases[] = {
      {"a row hidden inside the span", [&] { grid->AddNode(3, 4), grid->AddNode(7, 3), grid->HideRow(5); }, 5},
      {"span 0 up to the next node", [&] { grid->AddNode(3, 0), grid->AddNode(6, 2); }, 5},
      {"span reaching the footer rows", [&] { grid->AddNode(3, last - 2), grid->SetFixedFooters(2); }, last - 2},
      {"the node column hidden", [&] { grid->AddNode(3, 4), grid->SetFixedCols(0), grid->HideColumn(0); }, 6, 0},
  };
  for (const auto& c : cases) {
    for (const bool disjunct : {false, true}) {
      SCOPED_TRACE(String(c.name) + (disjunct ? ", picked rows" : ", rectangle"));
      c.setUp();
      grid->MouseActions()->SetDisjunctRowSelect(disjunct);
      ClickCell(c.clickCol, 3);
      if (disjunct) {
        std::vector<int> picked, expected;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
          if (grid->IsRowSelected(r)) picked.push_back(r);
        for (int r = 3; r <= c.lastSelected; ++r) expected.push_back(r);
        EXPECT_EQ(picked, expected);
      } else {
        EXPECT_EQ(Sel(), (TGridRect{grid->FixedCols(), 3, grid->ColCount() - 1, c.lastSelected}));
      }
      grid->MouseActions()->SetDisjunctRowSelect(false);
      grid->ClearRowSelect();
      grid->SetFixedFooters(0);
      grid->RemoveAllNodes();
      grid->UnHideRowsAll();
      grid->UnHideColumnsAll();
      grid->SetFixedCols(1);
      grid->FocusCell(2, 2);
    }
  }
}

// The expand mark sits in the real first column. With that column hidden, the row header shown
// first is a plain header on a node row too: pointing at it and clicking it selects the row.
TEST_F(GridMousePresses, TheFirstShownHeaderSelectsANodeRowWhenTheNodeColumnIsHidden) {
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MouseActions()->RowSelect = true;
  grid->MouseActions()->PreciseNodeClick = false;  // the whole node cell acts as its mark
  grid->AddNode(4, 3);
  grid->HideColumn(0);
  ASSERT_EQ(grid->FixedCols(), 1);
  const int rows = grid->RowCount();
  const TPoint head = Mid(*grid, 0, 4);
  MoveTo(head.X, head.Y, false);
  EXPECT_EQ(grid->MouseSelectMode(), msRow);
  ClickAt(head.X, head.Y);
  EXPECT_EQ(Sel(), (TGridRect{1, 4, grid->ColCount() - 1, 4}));
  EXPECT_EQ(grid->RowCount(), rows) << "the click selected, it did not contract the node";
}

// A cell button rises again at the release, clicked or not, on a node row as on any other.
TEST_F(GridMousePresses, ACellButtonRisesAgainAtTheReleaseOnANodeRowToo) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->AddNode(6, 3);
  int clicks = 0;
  grid->OnButtonClick = [&](TObject*, int, int) { ++clicks; };
  for (const int row : {4, 6}) {
    for (const bool onButton : {true, false}) {
      SCOPED_TRACE(String(row == 6 ? "node row" : "plain row") + (onButton ? ", released on it" : ", released outside"));
      grid->AddButton(3, row, 30, 16, "b", haLeft, vaTop);
      const TRect b = grid->GetCellButtonRect(3, row);
      const TPoint m{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
      const int before = clicks;
      Down(m.X, m.Y);
      EXPECT_TRUE(grid->GetCellGraphic(3, row)->CellBoolean) << "held down";
      Up(onButton ? m.X : m.X + 200, m.Y);
      EXPECT_FALSE(grid->GetCellGraphic(3, row)->CellBoolean) << "drawn pressed after the release";
      EXPECT_EQ(clicks - before, onButton ? 1 : 0);
    }
  }
  EXPECT_TRUE(grid->IsNode(6));
}

// A grid that edits on request: a double click on a cell that may be edited opens its editor.
TEST_F(GridMousePresses, ADoubleClickEditsInARangeSelectAndEditGrid) {
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
  grid->MouseActions()->RangeSelectAndEdit = true;
  const TPoint m = Mid(*grid, 4, 6);
  ClickAt(m.X, m.Y);
  EXPECT_FALSE(grid->EditorMode());
  grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(m.X, m.Y));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(m.X, m.Y));
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 6);
}

// A double click on the part of a block right of its base cell, in a grid that edits on
// double clicks only, opens the block's button editor; Escape there leaves the block's text as
// it was.
TEST_F(GridMousePresses, EscapeOnAnEditorOpenedOverABlocksSecondCellKeepsTheBlocksText) {
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
  grid->MouseActions()->SetEditOnDblClickOnly(true);
  grid->OnGetEditorType = [](TObject*, int, int ARow, TEditorType& Editor) {
    if (ARow == 2) Editor = edButton;
  };
  grid->SetCells(2, 2, "block");
  grid->MergeCells(2, 2, 2, 1);
  const TPoint m = Mid(*grid, 3, 2);
  ClickAt(m.X, m.Y);
  grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(m.X, m.Y));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(m.X, m.Y));
  Application->ProcessMessages();
  TWinControl* editor = FindControl(GetFocus());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, grid) << "the button editor has the focus";
  KeyInput(editor, WM_KEYDOWN, VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_EQ(grid->Cells(2, 2), "block");
  grid->SplitCells(2, 2);
  EXPECT_EQ(grid->Cells(3, 2), "3:2") << "the covered cell's own text";
}

namespace {

// A click on a header fires OnClick once, as a click on a data cell does; a press that sizes a
// column by its border is no click.
TEST_F(GridMousePresses, AClickOnAHeaderFiresOnClickOnce) {
  int clicks = 0;
  grid->OnClick = [&](TObject*) { ++clicks; };
  ClickCell(3, 0);
  EXPECT_EQ(clicks, 1) << "column header";
  ClickCell(0, 5);
  EXPECT_EQ(clicks, 2) << "row header";
  clicks = 0;
  ClickCell(4, 6);
  EXPECT_EQ(clicks, 1) << "data cell";
  clicks = 0;
  grid->SetOptions(grid->Options() + goColSizing);
  const TRect r = grid->CellRect(3, 0);
  const int y = (r.Top + r.Bottom) / 2;
  MoveTo(r.Right - 1, y, false);
  Down(r.Right - 1, y);
  MoveTo(r.Right + 20, y, true);
  Up(r.Right + 20, y);
  EXPECT_EQ(clicks, 0);
}

// The row check boxes of a Hotmail-style grid: a press picks the row under it also below a
// hidden row, and the view stays where it is.
TEST_F(GridMousePresses, ARowCheckBoxPressBelowAHiddenRowPicksThatRow) {
  grid->MouseActions()->SetHotmailRowSelect(true);
  grid->HideRow(4);  // display row 5 shows real row 6
  grid->FocusCell(1, 1);
  const int top = grid->TopRow();
  const TRect r = grid->CellRect(0, 5);
  ClickAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_TRUE(grid->IsChecked(0, 6)) << "the row's box, by real row";
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_EQ(grid->TopRow(), top);
  const TGridRect s = grid->Selection();
  EXPECT_EQ((TRect{s.Left, s.Top, s.Right, s.Bottom}), (TRect{1, 5, grid->ColCount() - 1, 5}));
  // A second press takes the row out again and hides the selection.
  ClickAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_FALSE(grid->IsChecked(0, 6));
  EXPECT_FALSE(grid->IsChecked(0, 5));
}

}  // namespace

namespace {

// A footer row holds totals, not a record: a right click that selects, as a left click does,
// leaves it out of the picked rows, under a fixed footer row and under the floating footer,
// with Ctrl too.
TEST_F(GridMousePresses, ARightClickPicksNoFooterRow) {
  grid->MouseActions()->SelectOnRightClick = true;
  grid->MouseActions()->SetDisjunctRowSelect(true);
  for (const bool floating : {false, true})
    for (const WPARAM keys : {WPARAM{0}, WPARAM{MK_CONTROL}}) {
      SCOPED_TRACE(testing::Message() << (floating ? "floating footer" : "fixed footer row") << (keys ? ", Ctrl" : ""));
      grid->FloatingFooter()->SetVisible(false);
      grid->SetFixedFooters(0);
      if (floating) {
        grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
        grid->FloatingFooter()->SetVisible(true);
      } else {
        grid->SetFixedFooters(1);
      }
      grid->ClearRowSelect();
      grid->FocusCell(2, 2);
      const int last = grid->RowCount() - 1;
      grid->SetTopRow(last - 5);
      const TPoint m = Mid(*grid, 3, last);
      grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON | keys, MakeLParam(m.X, m.Y));
      grid->Perform(WM_RBUTTONUP, keys, MakeLParam(m.X, m.Y));
      EXPECT_FALSE(grid->IsRowSelected(last));
      EXPECT_EQ(grid->RowSelectCount(), 0);
      EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{2, 2}));
    }
}

// A right click on a link edits the cell it makes current: in a merged block its base, not the
// covered cell under the mouse, and what is typed goes into the block; in a footer row none.
TEST_F(GridMousePresses, ARightClickOnALinkInABlockEditsTheBlock) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->SetURLShow(true);
  grid->URLEdit = true;
  grid->SetCells(3, 5, "http://example.org");
  grid->MergeCells(3, 5, 2, 2);
  const TPoint m = Mid(*grid, 4, 6);
  grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(m.X, m.Y));
  grid->Perform(WM_RBUTTONUP, 0, MakeLParam(m.X, m.Y));
  EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{3, 5}));
  ASSERT_TRUE(grid->EditorMode());
  grid->InplaceEditor()->SetText("http://example.net");
  KeyInput(grid->InplaceEditor(), WM_KEYDOWN, VK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(grid->Cells(3, 5), "http://example.net");
  EXPECT_TRUE(grid->CheckGridRules().empty());
  grid->SplitCells(3, 5);
  EXPECT_EQ(grid->Cells(4, 6), "4:6") << "the covered cell keeps its own text";

  // A link in a footer row: the row cannot be current, so no editor opens (on no other cell).
  grid->SetFixedFooters(1);
  const int last = grid->RowCount() - 1;
  grid->SetCells(3, last, "http://example.org");
  grid->FocusCell(2, 2);
  grid->SetTopRow(last - 5);
  const TPoint f = Mid(*grid, 3, last);
  grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(f.X, f.Y));
  grid->Perform(WM_RBUTTONUP, 0, MakeLParam(f.X, f.Y));
  EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{2, 2}));
  EXPECT_FALSE(grid->EditorMode()) << "a link in a footer row";
}

// A grid that edits on double clicks only opens the editor on the cell double-clicked: where
// the first press made no cell current (a footer row, a select refused), no other cell's
// editor opens.
TEST_F(GridMousePresses, ADoubleClickEditsOnlyTheCellItMadeCurrent) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->MouseActions()->SetEditOnDblClickOnly(true);
  bool refuse = false;
  grid->OnSelectCell = [&](TObject*, int, int, bool& CanSelect) { CanSelect = !refuse; };
  auto doubleClick = [&](int ACol, int ARow) {
    const TPoint m = Mid(*grid, ACol, ARow);
    ClickAt(m.X, m.Y);
    grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(m.X, m.Y));
    grid->Perform(WM_LBUTTONUP, 0, MakeLParam(m.X, m.Y));
  };
  doubleClick(4, 6);
  EXPECT_TRUE(grid->EditorMode()) << "a data cell";
  EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{4, 6}));
  Press(VK_ESCAPE);

  grid->SetFixedFooters(1);
  const int last = grid->RowCount() - 1;
  grid->SetTopRow(last - 5);
  grid->FocusCell(2, last - 3);
  grid->HideInplaceEdit();
  doubleClick(3, last);
  EXPECT_FALSE(grid->EditorMode()) << "a footer row";
  EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{2, last - 3}));

  refuse = true;
  doubleClick(5, last - 2);
  EXPECT_FALSE(grid->EditorMode()) << "a refused select";
  EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{2, last - 3}));
}

}  // namespace

// A drag that selected a range ends with its release: the grid is out of its selecting state,
// the click is reported once, and a move without the button selects nothing more.
TEST_F(GridMousePresses, TheReleaseEndsADragSelectionAndReportsTheClick) {
  grid->SetOptions(grid->Options() + goRangeSelect - goEditing);
  int clicks = 0;
  grid->OnClick = [&](TObject*) { ++clicks; };
  const TPoint from = Mid(*grid, 2, 5), to = Mid(*grid, 4, 7), past = Mid(*grid, 6, 9);
  Down(from.X, from.Y);
  MoveTo(to.X, to.Y, true);
  EXPECT_EQ(grid->FGridState, gsSelecting);
  Up(to.X, to.Y);
  EXPECT_EQ(grid->FGridState, gsNormal);
  EXPECT_EQ(clicks, 1);
  MoveTo(past.X, past.Y, false);
  const TGridRect sel = grid->Selection();
  EXPECT_EQ(sel.Left, 2);
  EXPECT_EQ(sel.Top, 5);
  EXPECT_EQ(sel.Right, 4);
  EXPECT_EQ(sel.Bottom, 7);
}
