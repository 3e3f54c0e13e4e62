// The main window's grid under the real window system, worked with the mouse as a person
// does: dragging a range, Shift+click, sizing a column by its border, the double click on a
// border, the wheel and Ctrl+wheel, a check box in a cell, links, the middle-button pan.
#include <gtest/gtest.h>

#include "app/ZorvanMain.h"
#include "classlib/Clipbrd.h"
#include "classlib/HintWindow.h"
#include "classlib/Menus.h"
#include "classlib/ScrollBar.h"
#include "grid/dropdowns/RivDropDownDraw.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/interaction/GridInteractionTypes.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/Grouping.h"
#include "support/RealMouse.h"
#include "support/RealWindowFixture.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

class RealGridMouse : public RealWindowTest {
 protected:
  void SetUp() override {
    RealWindowTest::SetUp();
    grid = Zorvan->MainGrid;
    grid->SetRowCount(60);
    grid->SetColCount(12);
    Settle();
  }
  void TearDown() override {
    Application->Hooks.Shell = nullptr;
    Application->Hooks.ShellRequests.clear();
    RealWindowTest::TearDown();
  }
  TPoint Mid(int ACol, int ARow) {
    const TRect r = grid->CellRect(ACol, ARow);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TRivErodovOzar* grid = nullptr;
};

TEST_F(RealGridMouse, DraggingSelectsARangeAndShiftClickExtendsIt) {
  // The program's grid edits; a grid that only selects drags ranges.
  grid->SetOptions(grid->Options() - goEditing);
  const TPoint a = Mid(2, 2);
  const TPoint b = Mid(4, 5);
  Drag(grid, a.X, a.Y, b.X, b.Y);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 4, 5}));
  const TPoint c = Mid(6, 7);
  ClickAt(grid, c.X, c.Y, TShiftState{ssShift});
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 6, 7}));
  grid->SetOptions(grid->Options() + goEditing);
  ExpectMainWindowUsable();
}

// The main grid has a single border: its window is a 2-px frame around the client area. Clicks
// count from inside the frame (a cell's first and last pixels hit that cell), and the look's
// outline is drawn over the frame one pixel in.
TEST_F(RealGridMouse, ClientPointsStartInsideTheFrameTheLookBorderIsDrawnOn) {
  ASSERT_EQ(grid->ClientEdgeWidth(), 2);
  grid->SetOptions(grid->Options() - goEditing);
  const TRect r = grid->CellRect(3, 4);
  for (const TPoint p : {TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Bottom - 1}}) {
    const TPoint away = Mid(1, 1);
    ClickAt(grid, away.X, away.Y);
    ClickAt(grid, p.X, p.Y);
    EXPECT_EQ(grid->Col(), 3) << p.X << "," << p.Y;
    EXPECT_EQ(grid->Row(), 4) << p.X << "," << p.Y;
  }
  grid->SetOptions(grid->Options() + goEditing);
  const TColor look = grid->LastLookBorder().Color;
  ASSERT_NE(look, clNone) << "the program's grid has a look with an outline";
  const int w = grid->Width();
  EXPECT_TRUE(WaitFor([&] { return PixelsOfColorInWindow(grid, look, Rect(-1, -1, w - 3, 0)) == w - 2; }))
      << PixelsOfColorInWindow(grid, look, Rect(-1, -1, w - 3, 0)) << " of " << w - 2;
  ExpectMainWindowUsable();
}

// The editing grid with the selection resizer: dragging the handle at the selection's
// bottom-right corner repeats the selected cells over the new area, and the user's clipboard
// keeps what it had.
// A right-to-left grid shows its columns from the right edge: a click on the cell the user
// sees there edits that cell, with the editor standing over it.
TEST_F(RealGridMouse, ARightToLeftGridEditsTheMirroredCellUnderThePointer) {
  grid->SetBiDiMode(bdRightToLeft);
  Settle();
  const int w = grid->ClientWidth();
  const TRect cell = grid->CellRect(2, 3);
  const TRect shown{w - cell.Right, cell.Top, w - cell.Left, cell.Bottom};
  grid->SetCells(2, 3, "before");
  const String other = grid->Cells(grid->ColCount() - 3, 3);
  ClickAt(grid, (shown.Left + shown.Right) / 2, (shown.Top + shown.Bottom) / 2);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 3);
  Type(grid, "after");
  auto* edit = grid->InplaceEditor();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(edit); }));
  const TRect at = ViewBounds(edit);
  // The grid line of a mirrored cell is its leftmost pixel; the editor covers the rest. Its view
  // stands in the grid's window, whose client area begins inside the frame.
  const int edge = grid->ClientEdgeWidth();
  EXPECT_EQ(at.Left, edge + shown.Left + 1);
  EXPECT_EQ(at.Right, edge + shown.Right);
  EXPECT_EQ(at.Top, edge + shown.Top);
  Key(grid, VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 3), "after");
  EXPECT_EQ(grid->Cells(grid->ColCount() - 3, 3), other);
  grid->SetBiDiMode(bdLeftToRight);
  ExpectMainWindowUsable();
}

// Grouped rows under the window system: a click on a column's header sorts inside each group
// and leaves the groups in place; a click on an expanded group's row selects the group.
TEST_F(RealGridMouse, AHeaderClickSortsInsideTheGroupsAndANodeClickSelectsTheGroup) {
  grid->SetOptions(grid->Options() - goEditing);
  const char* values[] = {"g1", "3", "1", "2", "g2", "9", "8"};
  for (int i = 0; i < 7; ++i) grid->SetCells(2, 1 + i, values[i]);
  grid->AddNode(1, 4);
  grid->AddNode(5, 3);
  grid->SortSettings()->SetShow(true);
  grid->SortSettings()->Full = false;
  grid->Grouping()->SetAutoSelectGroup(true);
  Settle();
  const TPoint header = Mid(2, 0);
  ClickAt(grid, header.X, header.Y);
  const char* sorted[] = {"g1", "1", "2", "3", "g2", "8", "9"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(grid->Cells(2, 1 + i), sorted[i]) << "row " << 1 + i;
  EXPECT_TRUE(grid->IsNode(1) && grid->IsNode(5));
  const TPoint node = Mid(3, 5);
  ClickAt(grid, node.X, node.Y);
  EXPECT_EQ(grid->Selection(), (TGridRect{grid->FixedCols(), 5, grid->ColCount() - 1, 7}));
  grid->Grouping()->SetAutoSelectGroup(false);
  grid->SortSettings()->SetShow(false);
  grid->RemoveAllNodes();
  grid->SetOptions(grid->Options() + goEditing);
  ExpectMainWindowUsable();
}

TEST_F(RealGridMouse, DraggingTheSelectionResizerRepeatsTheCellsAndLeavesTheClipboard) {
  grid->SelectionRectangle = true;
  grid->SelectionResizer = true;
  const char* pattern[2][2] = {{"a", "b"}, {"c", "d"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) grid->SetCells(2 + c, 2 + r, pattern[r][c]);
  grid->SetSelection(TGridRect{2, 2, 3, 3});
  Settle();
  Clipboard()->SetAsText("kept");
  const TRect corner = grid->CellRect(3, 3);
  const TPoint to = Mid(6, 5);
  Drag(grid, corner.Right - 3, corner.Bottom - 3, to.X, to.Y);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 6, 5}));
  for (int r = 2; r <= 5; ++r)
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(grid->Cells(c, r), pattern[(r - 2) % 2][(c - 2) % 2]) << c << "," << r;
  EXPECT_EQ(Clipboard()->AsText(), "kept");
  grid->SelectionResizer = false;
  grid->SelectionRectangle = false;
  ExpectMainWindowUsable();
}

TEST_F(RealGridMouse, AColumnBorderDragResizesItAndTheOthersWhereAsked) {
  grid->SetOptions(grid->Options() + goColSizing);
  grid->MouseActions()->AllColumnSize = true;
  for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 50);
  Settle();
  TRect r = grid->CellRect(2, 0);
  const int y = (r.Top + r.Bottom) / 2;
  MoveMouse(grid, r.Right, y);
  EXPECT_EQ(grid->ShownCursor(), crHSplit);
  Drag(grid, r.Right, y, r.Left + 100, y);
  EXPECT_EQ(grid->ColWidths(2), 100);
  EXPECT_EQ(grid->ColWidths(5), 100);
  EXPECT_EQ(grid->ColWidths(0), 50);

  grid->MouseActions()->AllColumnSize = false;
  grid->SetCells(3, 4, "a text much wider than fifty pixels");
  r = grid->CellRect(4, 0);
  DoubleClickAt(grid, r.Left + 1, y);
  EXPECT_GT(grid->ColWidths(3), 150);
  EXPECT_EQ(grid->ColWidths(4), 100);
  grid->SetOptions(grid->Options() - goColSizing);
  ExpectMainWindowUsable();
}

TEST_F(RealGridMouse, TheWheelMovesThreeRowsAndCtrlWheelZooms) {
  const TPoint p = Mid(2, 3);
  ClickAt(grid, p.X, p.Y);
  ASSERT_EQ(grid->Row(), 3);
  Wheel(grid, p.X, p.Y, -1);
  EXPECT_EQ(grid->Row(), 6);
  Wheel(grid, p.X, p.Y, -2);
  EXPECT_EQ(grid->Row(), 12);
  Wheel(grid, p.X, p.Y, 1);
  EXPECT_EQ(grid->Row(), 9);
  const int height = grid->RowHeights(9);
  Wheel(grid, p.X, p.Y, -1, TShiftState{ssCtrl});
  EXPECT_EQ(grid->ZoomFactor(), 3);
  EXPECT_EQ(grid->Row(), 9);
  EXPECT_NE(grid->RowHeights(9), height);
  Wheel(grid, p.X, p.Y, 1, TShiftState{ssCtrl});
  EXPECT_EQ(grid->ZoomFactor(), 0);
  ExpectMainWindowUsable();
}

TEST_F(RealGridMouse, ACheckBoxClickTogglesItAndLinksOpenOnlyWebAddresses) {
  grid->AddCheckBox(2, 2, false, false);
  Settle();
  const TRect r = grid->CellRect(2, 2);
  ClickAt(grid, r.Left + 4 + grid->ControlLook()->CheckSize() / 2, (r.Top + r.Bottom) / 2);
  EXPECT_TRUE(grid->IsChecked(2, 2));
  ClickAt(grid, r.Left + 4 + grid->ControlLook()->CheckSize() / 2, (r.Top + r.Bottom) / 2);
  EXPECT_FALSE(grid->IsChecked(2, 2));

  Application->Hooks.Shell = [](const TShellRequest&) { return 42; };
  grid->SetURLShow(true);
  grid->SetCells(3, 3, "/etc/passwd://");
  grid->SetCells(4, 3, "https://example.org/");
  Settle();
  const TPoint file = Mid(3, 3);
  ClickAt(grid, file.X, file.Y);
  EXPECT_TRUE(Application->Hooks.ShellRequests.empty()) << "a file path is not opened";
  const TPoint web = Mid(4, 3);
  MoveMouse(grid, web.X, web.Y);
  EXPECT_EQ(grid->ShownCursor(), crLinkCursor);
  ClickAt(grid, web.X, web.Y);
  ASSERT_EQ(Application->Hooks.ShellRequests.size(), 1u);
  EXPECT_EQ(Application->Hooks.ShellRequests[0].File, "https://example.org/");
  ExpectMainWindowUsable();
}

// A click on the second item of a radio group chooses it; with disjunct row selection a
// click picks one row and Ctrl+clicks add rows or take one out.
TEST_F(RealGridMouse, ARadioItemClickChoosesItAndCtrlClicksPickDisjunctRows) {
  grid->SetRowHeights(4, 60);
  TStrings* items = grid->CreateRadio(3, 4, 0, 0);
  items->Add("first");
  items->Add("second");
  items->Add("third");
  Settle();
  TCanvas* measure = MeasuringCanvas();
  measure->Font()->Assign(grid->Font());
  const int h = std::max(grid->ControlLook()->RadioSize(), measure->TextHeight("gh"));
  const TRect r = grid->CellRect(3, 4);
  ClickAt(grid, r.Left + 6, r.Top + h + h / 2);
  int idx = -1;
  EXPECT_TRUE(grid->GetRadioIdx(3, 4, idx));
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(grid->Cells(3, 4), "second");
  grid->RemoveRadio(3, 4);

  grid->SetOptions(grid->Options() - goEditing + goRowSelect);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  Settle();
  const TPoint a = Mid(2, 6);
  const TPoint b = Mid(2, 8);
  const TPoint c = Mid(2, 9);
  ClickAt(grid, a.X, a.Y);
  ClickAt(grid, b.X, b.Y, TShiftState{ssCtrl});
  ClickAt(grid, c.X, c.Y, TShiftState{ssCtrl});
  ClickAt(grid, b.X, b.Y, TShiftState{ssCtrl});
  std::vector<int> selected;
  for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
    if (grid->IsRowSelected(row)) selected.push_back(row);
  EXPECT_EQ(selected, (std::vector<int>{6, 9}));

  // A header click that sorts (rows reversed) takes the picked rows along with their data.
  for (int row = 1; row < grid->RowCount(); ++row) {
    grid->SetCells(1, row, "r" + IntToStr(row));
    grid->SetCells(3, row, IntToStr(1000 - row));
  }
  grid->SortSettings()->SetShow(true);
  grid->Navigation()->MoveRowOnSort = true;
  Settle();
  const TPoint header = Mid(3, 0);
  ClickAt(grid, header.X, header.Y);
  std::vector<String> picked;
  for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
    if (grid->IsRowSelected(row)) picked.push_back(grid->Cells(1, row));
  EXPECT_EQ(grid->Cells(1, 1), "r59") << "sorted";
  EXPECT_EQ(picked, (std::vector<String>{"r9", "r6"}));
  grid->SortSettings()->SetShow(false);
  grid->SortSettings()->Column = -1;
  grid->Navigation()->MoveRowOnSort = false;
  grid->ClearRowSelect();
  grid->MouseActions()->SetDisjunctRowSelect(false);
  grid->SetOptions(grid->Options() + goEditing - goRowSelect);
  ExpectMainWindowUsable();
}

// A header used as a button is drawn sunken while the button is held on it and clicks when
// it comes up; a press on the upper spin button of the current spin cell opens its editor a
// step up, the lower one of a merged spin cell a step down.
TEST_F(RealGridMouse, AHeaderUsedAsAButtonAndTheSpinButtonsOfACellTakeThePress) {
  grid->FixedAsButtons = true;
  std::vector<TPoint> buttons;
  grid->OnButtonClick = [&](TObject*, int ACol, int ARow) { buttons.push_back(TPoint{ACol, ARow}); };
  Settle();
  const TRect h = grid->CellRect(3, 0);
  const TRect topEdge{h.Left + 2, h.Top, h.Right - 2, h.Top + 1};
  const int width = topEdge.Right - topEdge.Left;
  EXPECT_EQ(PixelsOfColorInWindow(grid, clWhite, topEdge), width) << "raised";
  PressAt(grid, h.Left + 10, h.Top + 5);
  EXPECT_TRUE(WaitFor([&] { return PixelsOfColorInWindow(grid, 0x808080, topEdge) == width; })) << "sunken";
  ReleaseAt(grid, h.Left + 10, h.Top + 5);
  EXPECT_TRUE(WaitFor([&] { return PixelsOfColorInWindow(grid, clWhite, topEdge) == width; })) << "raised again";
  EXPECT_EQ(buttons, (std::vector<TPoint>{TPoint{3, 0}}));
  grid->FixedAsButtons = false;
  grid->OnButtonClick = nullptr;

  grid->ControlLook()->SetSpinButtonsAlwaysVisible(true);
  grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& AEditor) {
    if (ACol == 2) AEditor = edSpinEdit;
  };
  grid->MergeCells(2, 7, 1, 2);
  grid->SetCells(2, 3, "7");
  grid->SetCells(2, 7, "7");
  Settle();
  struct Case {
    int row;
    bool upper;
    int value;
  };
  for (const Case& c : {Case{3, true, 8}, Case{7, false, 6}}) {
    SCOPED_TRACE(c.row);
    grid->FocusCell(2, c.row);
    Settle();
    const TRect r = grid->CellRect(2, c.row);
    ClickAt(grid, r.Right - 5, c.upper ? r.Top + 3 : r.Bottom - 4);
    ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(grid->EditSpin); }));
    EXPECT_EQ(grid->EditSpin->Value(), c.value);
    Key(grid->EditSpin, VK_RETURN);
    Settle();
    EXPECT_EQ(grid->Cells(2, c.row), IntToStr(c.value));
  }
  grid->SplitCells(2, 7);
  grid->OnGetEditorType = nullptr;
  grid->ControlLook()->SetSpinButtonsAlwaysVisible(false);
  ExpectMainWindowUsable();
}

TEST_F(RealGridMouse, TheMiddleButtonPansAndAClickEndsIt) {
  const TPoint p = Mid(2, 3);
  ClickAt(grid, p.X, p.Y);
  MiddleClickAt(grid, p.X, p.Y);
  ASSERT_TRUE(grid->WheelPanning());
  EXPECT_TRUE(ShowsPictureCursor(grid));
  MoveMouse(grid, p.X + 2, p.Y + 60);
  ASSERT_TRUE(WaitFor([&] { return grid->Row() >= 6; }));
  ClickAt(grid, p.X, p.Y + 60);
  EXPECT_FALSE(grid->WheelPanning());
  EXPECT_TRUE(Application->Hooks.Errors.empty()) << (Application->Hooks.Errors.empty() ? "" : Application->Hooks.Errors[0]);
  EXPECT_FALSE(AnyModalWindow());
  EXPECT_EQ(ActiveForm(), Zorvan);
  ExpectMainWindowUsable();
}

// A fixed cell's drop-down button pops its menu up under the real window system, and the
// chosen item runs.
TEST_F(RealGridMouse, AFixedCellDropDownButtonPopsUpItsMenu) {
  grid->HoverFixedCells = hfFixedRows;
  grid->ControlLook()->SetFixedDropDownButton(true);
  auto* menu = New<TPopupMenu>(Zorvan);
  int chosen = -1;
  menu->Items()->AddItem("Pick column", scNone, [&](TObject*) { chosen = static_cast<int>(menu->Tag); });
  grid->SetFixedDropDownMenu(menu);
  Settle();
  const TRect head = grid->CellRect(4, 0);
  MoveMouse(grid, head.Right - 8, head.Top + 5);
  ChoosePopupItem("Pick column");
  ClickAt(grid, head.Right - 8, head.Top + 5);
  ASSERT_TRUE(WaitFor([&] { return chosen >= 0; }));
  EXPECT_EQ(chosen, 4);
  grid->SetFixedDropDownMenu(nullptr);
  grid->ControlLook()->SetFixedDropDownButton(false);
  grid->HoverFixedCells = hfNone;
  delete menu;
  ExpectMainWindowUsable();
}

// Resting the mouse on a cell shows its hint in a window that does not take the activation;
// moving on to a cell without a hint takes it away.
TEST_F(RealGridMouse, RestingOnACellShowsItsHintAndMovingAwayTakesItAway) {
  grid->ShowHint = true;
  grid->OnGridHint = [](TObject*, int ARow, int ACol, String& Hint) {
    if (ACol == 2 && ARow == 3) Hint = "<b>species</b> count";
  };
  const TPoint p = Mid(2, 3);
  MoveMouse(grid, p.X, p.Y);
  ASSERT_TRUE(WaitFor([&] { return grid->CellHintWindow() != nullptr && ControlOnScreen(grid->CellHintWindow()); }));
  EXPECT_EQ(grid->CellHintWindow()->Caption(), "<b>species</b> count");
  EXPECT_EQ(ActiveForm(), Zorvan) << "the hint does not take the activation";
  const TPoint q = Mid(5, 6);
  MoveMouse(grid, q.X, q.Y);
  EXPECT_TRUE(WaitFor([&] { return !ControlOnScreen(grid->CellHintWindow()); }));
  grid->OnGridHint = nullptr;
  grid->ShowHint = false;
  ExpectMainWindowUsable();
}

// The shared in-cell scroll bar appears over a scroll-bar cell under the mouse; its arrows move
// the cell's position, not the grid.
TEST_F(RealGridMouse, TheInCellScrollBarScrollsItsCellAndNotTheGrid) {
  grid->SetRowHeights(3, 90);
  grid->AddScrollBar(2, 3, false);
  grid->SetScrollProp(2, 3, TScrollProp{10, 100});
  Settle();
  const TPoint p = Mid(2, 3);
  MoveMouse(grid, p.X, p.Y);
  TScrollBar* bar = grid->CellScrollBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(bar); }));
  const int top = grid->TopRow();
  ClickAt(bar, bar->Width() / 2, bar->Height() - 5);
  EXPECT_TRUE(WaitFor([&] { return grid->GetScrollPosition(2, 3) == 1; }));
  ClickAt(bar, bar->Width() / 2, bar->Height() - 30);
  EXPECT_TRUE(WaitFor([&] { return grid->GetScrollPosition(2, 3) == 11; })) << "a page is ten";
  EXPECT_EQ(grid->TopRow(), top);
  const TPoint q = Mid(5, 6);
  MoveMouse(grid, q.X, q.Y);
  EXPECT_TRUE(WaitFor([&] { return !ControlOnScreen(bar); }));
  grid->RemoveScrollBar(2, 3);
  ExpectMainWindowUsable();
}

// The header's node mark pressed again and again contracts and expands every node in turn.
TEST_F(RealGridMouse, TheHeaderNodeMarkPressedTwiceContractsThenExpandsAllNodes) {
  grid->SetRowCount(10);
  grid->AddNode(1, 3);
  grid->AddNode(4, 3);
  grid->AddNode(7, 3);
  grid->AddNode(0, 1);
  grid->MouseActions()->NodeAllExpandContract = true;
  Settle();
  const TRect mark = grid->CellRect(0, 0);
  const int y = (mark.Top + mark.Bottom) / 2;
  ClickAt(grid, mark.Left + 10, y);
  EXPECT_TRUE(WaitFor([&] { return grid->RowCount() == 4; }));
  ClickAt(grid, mark.Left + 10, y);
  EXPECT_TRUE(WaitFor([&] { return grid->RowCount() == 10; })) << grid->RowCount();
  ClickAt(grid, mark.Left + 10, y);
  EXPECT_TRUE(WaitFor([&] { return grid->RowCount() == 4; }));
  grid->MouseActions()->NodeAllExpandContract = false;
  grid->RemoveAllNodes();
  ExpectMainWindowUsable();
}

}  // namespace
