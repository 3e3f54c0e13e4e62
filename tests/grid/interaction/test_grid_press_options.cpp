// Presses whose effect depends on the grid's look and mouse options: fixed cells used as
// buttons, the always-visible spin buttons, DirectEdit and the always-visible combo button,
// presses on partly visible rows, caret positioning, the disjunct cell selection, the hot
// header of the list-view look, cells fixed inside the data area; link hints while moving.
#include <map>

#include "InteractionFixture.h"

#include "classlib/Bitmap.h"
#include "grid/editing/GridEditorControls.h"

namespace {

class GridPressOptions : public InteractionGridTest {
 protected:
  TPoint Mid(int ACol, int ARow) const {
    const TRect r = grid->CellRect(ACol, ARow);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The colour of the cell's top edge, a few pixels in from its left.
  TColor TopEdge(int ACol, int ARow) {
    TBitmap b;
    b.SetSize(grid->Width(), grid->Height());
    grid->PaintTo(b.Canvas());
    const TRect r = grid->CellRect(ACol, ARow);
    return b.Canvas()->Pixel(r.Left + 4, r.Top);
  }
  // Enter (Escape) as typed into whatever has the focus.
  static void KeyToFocus(Word Vk) {
    TWinControl* target = FindControl(GetFocus());
    ASSERT_NE(target, nullptr);
    target->Perform(WM_KEYDOWN, Vk, 0);
    target->Perform(WM_CHAR, Vk == VK_RETURN ? '\r' : 27, 0);
    target->Perform(WM_KEYUP, Vk, 0);
    Application->ProcessMessages();
  }
  void Editors(std::function<TEditorType(int, int)> Type) {
    grid->OnGetEditorType = [Type](TObject*, int ACol, int ARow, TEditorType& AEditor) { AEditor = Type(ACol, ARow); };
  }
};

}  // namespace

// A fixed cell used as a button is drawn sunken while the button is held and raised after it;
// the release clicks it. A header moved with its column is pushed where it stands.
TEST_F(GridPressOptions, AFixedCellUsedAsAButtonIsSunkenWhileHeldAndClickedByTheRelease) {
  struct Case {
    const char* name;
    bool asButtons;
    bool fixedLines;
    int col, row;
    bool pushed;
    bool hideCol1 = false;  // then shown column c is real column c + 1
    bool flat = false;      // a flat grid is painted without 3-D edges: its fixed cells are no buttons
  };
  const Case cases[] = {
      {"header of a moved column", true, true, 5, 0, true},
      {"fixed column", true, true, 0, 4, true},
      {"option off", false, true, 3, 0, false},
      {"without fixed lines", true, false, 3, 0, false},
      {"header right of a hidden column", true, true, 4, 0, true, true},
      {"flat grid", true, true, 3, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetCells(2, 0, "moved");
    grid->MoveColumn(2, 5);
    if (c.hideCol1) grid->HideColumn(1);
    const int real = c.hideCol1 ? c.col + 1 : c.col;
    grid->FixedAsButtons = c.asButtons;
    grid->SetFlat(c.flat);
    if (!c.fixedLines) grid->SetOptions(grid->Options() - goFixedVertLine - goFixedHorzLine);
    std::vector<TPoint> buttons;
    int fixedClicks = 0;
    grid->OnButtonClick = [&](TObject*, int ACol, int ARow) { buttons.push_back(TPoint{ACol, ARow}); };
    grid->OnFixedCellClick = [&](TObject*, int, int) { ++fixedClicks; };
    const TColor before = TopEdge(c.col, c.row);
    const TPoint p = Mid(c.col, c.row);
    Down(p.X, p.Y);
    const TColor held = TopEdge(c.col, c.row);
    Up(p.X, p.Y);
    const TColor after = TopEdge(c.col, c.row);
    if (c.pushed) {
      EXPECT_EQ(before, clWhite) << "raised";
      EXPECT_EQ(held, 0x808080) << "sunken";
      EXPECT_EQ(after, clWhite) << "raised again";
      EXPECT_EQ(buttons, (std::vector<TPoint>{TPoint{real, c.row}})) << "the real column";
    } else {
      EXPECT_EQ(held, before);
      EXPECT_TRUE(buttons.empty());
    }
    EXPECT_EQ(fixedClicks, 1);
    EXPECT_EQ(grid->Cells(5, 0), "moved");
  }
  // Sizing a column by its header's border is no click on the header.
  grid->FixedAsButtons = true;
  grid->SetOptions(grid->Options() + goColSizing + goFixedVertLine + goFixedHorzLine);
  int clicks = 0;
  grid->OnButtonClick = [&](TObject*, int, int) { ++clicks; };
  const TRect h = grid->CellRect(3, 0);
  const int width = grid->ColWidths(3);
  Down(h.Right - 1, h.Top + 5);
  MoveTo(h.Right + 20, h.Top + 5, true);
  Up(h.Right + 20, h.Top + 5);
  EXPECT_EQ(grid->ColWidths(3), width + 21);
  EXPECT_EQ(clicks, 0);
}

// A press in the spin buttons of a spin cell that opens the editor steps the value once, up
// in the upper half and down in the lower, and Enter writes the step; a merged cell's buttons
// stand at the block's right edge. A press that opens no editor leaves nothing for an editor
// opened later.
TEST_F(GridPressOptions, APressOnTheSpinButtonsStepsTheValueOfTheEditorItOpens) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->ControlLook()->SetSpinButtonsAlwaysVisible(true);
  Editors([](int ACol, int) { return ACol == 3 ? edSpinEdit : edNormal; });
  grid->MergeCells(3, 8, 2, 2);
  struct Case {
    const char* name;
    int row;
    bool upper;
    int fromRight;
    int value;
  };
  const Case cases[] = {
      {"upper button", 4, true, 5, 8},
      {"lower button", 4, false, 5, 6},
      {"left of the buttons", 4, true, 30, 7},
      {"upper button of a merged cell", 8, true, 5, 8},
      {"lower button of a merged cell", 8, false, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetCells(3, c.row, "7");
    grid->FocusCell(3, c.row);
    const TRect r = grid->CellRect(3, c.row);
    ClickAt(r.Right - c.fromRight, c.upper ? r.Top + 3 : r.Bottom - 3);
    ASSERT_TRUE(grid->EditSpin->Visible());
    EXPECT_EQ(grid->EditSpin->Value(), c.value);
    KeyToFocus(VK_RETURN);
    EXPECT_FALSE(grid->EditSpin->Visible());
    EXPECT_EQ(grid->Cells(3, c.row), IntToStr(c.value)) << "the step is written back";
  }
  // The first press only makes the cell current; F2 then opens the editor unstepped.
  grid->SetCells(3, 6, "7");
  const TRect r = grid->CellRect(3, 6);
  ClickAt(r.Right - 5, r.Top + 3);
  ASSERT_EQ(grid->Row(), 6);
  ASSERT_FALSE(grid->EditSpin->Visible());
  Press(VK_F2);
  ASSERT_TRUE(grid->EditSpin->Visible());
  EXPECT_EQ(grid->EditSpin->Value(), 7);
}

// DirectEdit (or the always-visible combo button on a combo cell) opens the editor with the
// first press; not near the cell's side borders.
TEST_F(GridPressOptions, DirectEditOpensTheEditorWithTheFirstPress) {
  grid->SetOptions(grid->Options() + goEditing);
  Editors([](int ACol, int) { return ACol == 4 ? edComboList : edNormal; });
  grid->EditCombo->Items()->SetText("a\nb");
  struct Case {
    const char* name;
    bool direct;
    bool comboShown;
    int col;
    int x;  // from the cell's left edge; -1 the middle
    bool opens;
  };
  const Case cases[] = {
      {"plain press", false, false, 3, -1, false},
      {"DirectEdit", true, false, 3, -1, true},
      {"DirectEdit near the left border", true, false, 3, 2, false},
      {"combo button shown, combo cell", false, true, 4, -1, true},
      {"combo button shown, text cell", false, true, 3, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->MouseActions()->DirectEdit = c.direct;
    grid->ControlLook()->SetDropDownAlwaysVisible(c.comboShown);
    grid->FocusCell(2, 2);
    const TRect r = grid->CellRect(c.col, 6);
    ClickAt(c.x < 0 ? (r.Left + r.Right) / 2 : r.Left + c.x, r.Top + 5);
    const bool open = grid->EditorMode() || grid->EditCombo->Visible();
    EXPECT_EQ(open, c.opens);
    if (c.opens) {
      EXPECT_EQ(grid->Col(), c.col);
      EXPECT_EQ(grid->Row(), 6);
    }
    Press(VK_ESCAPE);
    grid->HideInplaceEdit();
  }
}

// A press on the row below the last fully visible one makes it current; NoScrollOnPartialRow
// keeps the view where it was, also with a floating footer over the grid's bottom.
// NoAutoRangeScroll starts no range selection there.
TEST_F(GridPressOptions, APressOnAPartlyVisibleRowKeepsTheViewByTheOptions) {
  struct Case {
    const char* name;
    bool noScroll;
    bool footer;
    bool scrolls;
  };
  const Case cases[] = {
      {"default", false, false, true},
      {"NoScrollOnPartialRow", true, false, false},
      {"NoScrollOnPartialRow with a floating footer", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->MouseActions()->NoScrollOnPartialRow = c.noScroll;
    grid->FloatingFooter()->SetFooterStyle(fsColumnPreview);
    grid->FloatingFooter()->SetVisible(c.footer);
    const int partial = grid->TopRow() + grid->VisibleRowCount();
    const TRect r = grid->CellRect(3, partial);
    ASSERT_LT(r.Top + 3, grid->ClientHeight());
    ClickAt((r.Left + r.Right) / 2, r.Top + 3);
    EXPECT_EQ(grid->Row(), partial);
    EXPECT_EQ(grid->TopRow() != 1, c.scrolls);
  }
  // A range dragged from a partly visible row: selected as far as the mouse goes, unless
  // NoAutoRangeScroll.
  for (const bool noAuto : {false, true}) {
    SCOPED_TRACE(noAuto ? "NoAutoRangeScroll" : "range selection");
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goRangeSelect - goEditing);
    grid->MouseActions()->NoAutoRangeScroll = noAuto;
    const int partial = grid->TopRow() + grid->VisibleRowCount();
    const TRect r = grid->CellRect(3, partial);
    Down((r.Left + r.Right) / 2, r.Top + 3);
    const TPoint to = Mid(5, 3);
    MoveTo(to.X, to.Y, true);
    Up(to.X, to.Y);
    EXPECT_EQ(Sel().Left == Sel().Right && Sel().Top == Sel().Bottom, noAuto);
  }
}

// CaretPositioning puts the caret of the editor a click opens under the mouse; without it the
// caret stands at the end.
TEST_F(GridPressOptions, CaretPositioningPutsTheCaretOfTheOpenedEditorUnderTheMouse) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->Navigation()->EditSelectAll = false;
  Editors([](int, int) { return edComboEdit; });
  grid->SetCells(3, 4, "cedar");
  for (const bool positioning : {false, true}) {
    SCOPED_TRACE(positioning ? "CaretPositioning" : "default");
    grid->MouseActions()->CaretPositioning = positioning;
    grid->FocusCell(3, 4);
    const TRect r = grid->CellRect(3, 4);
    ClickAt(r.Left + 1, r.Top + 3);
    ASSERT_TRUE(grid->EditCombo->Visible());
    EXPECT_EQ(grid->EditCombo->SelStart(), positioning ? 0 : 5);
    EXPECT_FALSE(grid->LButFlg);
    Press(VK_ESCAPE);
    grid->HideInplaceEdit();
  }
}

// A plain or Shift press starts the disjunct cell selection afresh; a Ctrl press adds to it.
// A grid that edits by RangeSelectAndEdit and is a drag source: a press on the selection may
// start a drag, so it sets no rating and follows no link; it is reported as a press and a
// click. Off the selection the same cells take the press as usual.
TEST_F(GridPressOptions, APressOnTheSelectionOfADragSourceIsADragStartBeforeAnyCellAction) {
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
  grid->MouseActions()->RangeSelectAndEdit = true;
  grid->DragDropSettings()->OleDropSource = true;
  grid->AddRating(3, 3, 5, clYellow, clGray);
  grid->AddRating(3, 6, 5, clYellow, clGray);
  grid->SetCellFloat(3, 3, 1);
  grid->SetCellFloat(3, 6, 1);
  int presses = 0;
  int clicks = 0;
  grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
  grid->OnClickCell = [&](TObject*, int, int) { ++clicks; };
  grid->SetSelection(TGridRect{2, 2, 4, 4});
  const TRect r = grid->CellRect(3, 3);
  Down(r.Left + 40, r.Top + 4);
  EXPECT_TRUE(grid->FSelectionClick);
  EXPECT_EQ(grid->GetCellFloat(3, 3), 1) << "a drag may start: no rating";
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(clicks, 1);
  Up(r.Left + 40, r.Top + 4);
  const TRect off = grid->CellRect(3, 6);
  ClickAt(off.Left + 40, off.Top + 4);
  EXPECT_NE(grid->GetCellFloat(3, 6), 1) << "off the selection the press rates";
}

TEST_F(GridPressOptions, APressWithoutCtrlStartsTheDisjunctCellSelectionAfresh) {
  grid->SetOptions(grid->Options() + goRangeSelect - goEditing);
  grid->MouseActions()->SetDisjunctCellSelect(true);
  auto cells = [&] {
    std::vector<int> v;
    for (int i = 0; i < grid->SelectedCells()->Count(); ++i) v.push_back(grid->SelectedCells()->Items(i));
    std::sort(v.begin(), v.end());
    return v;
  };
  auto packed = [](int c, int r) { return r * 65536 + c; };
  ClickCell(2, 3);
  ClickCell(4, 5, TShiftState{ssCtrl});
  ClickCell(6, 7, TShiftState{ssCtrl});
  EXPECT_EQ(cells(), (std::vector<int>{packed(2, 3), packed(4, 5), packed(6, 7)}));
  const TPoint p = Mid(3, 9);
  Down(p.X, p.Y);
  EXPECT_TRUE(cells().empty()) << "emptied by the press";
  Up(p.X, p.Y);
  EXPECT_EQ(cells(), (std::vector<int>{packed(3, 9)}));
  ClickCell(4, 10, TShiftState{ssShift});
  EXPECT_EQ(cells(), (std::vector<int>{packed(3, 9), packed(4, 9), packed(3, 10)}))
      << "the Shift range but the pressed cell";
}

// The list-view look keeps the fixed cell under the mouse as its hot cell until the mouse
// leaves the grid; other looks keep none.
TEST_F(GridPressOptions, TheListViewLookTracksItsHotFixedCell) {
  for (const TGridLook look : {glListView, glXP}) {
    SCOPED_TRACE(look == glListView ? "list view" : "XP");
    grid->SetLook(look);
    const bool tracks = look == glListView;
    const TPoint none{-1, -1};
    TPoint p = Mid(3, 0);
    MoveTo(p.X, p.Y, false);
    EXPECT_EQ(grid->FHotFixedCell, (tracks ? TPoint{3, 0} : none));
    p = Mid(0, 5);
    MoveTo(p.X, p.Y, false);
    EXPECT_EQ(grid->FHotFixedCell, (tracks ? TPoint{0, 5} : none));
    p = Mid(3, 5);
    MoveTo(p.X, p.Y, false);
    EXPECT_EQ(grid->FHotFixedCell, none);
    p = Mid(3, 0);
    MoveTo(p.X, p.Y, false);
    grid->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(grid->FHotFixedCell, none);
  }
}

// A cell fixed inside the data area (a fixed footer row) is clicked but never made current;
// the footer row of the fixed-last-row floating footer is not even clicked.
TEST_F(GridPressOptions, ACellFixedInTheDataAreaIsClickedButNotMadeCurrent) {
  grid->SetFixedFooters(1);
  std::vector<TPoint> clicks;
  grid->OnClickCell = [&](TObject*, int ARow, int ACol) { clicks.push_back(TPoint{ACol, ARow}); };
  const int last = grid->RowCount() - 1;
  grid->SetTopRow(last - grid->VisibleRowCount() + 1);
  grid->FocusCell(3, last - 2);
  ClickCell(3, last);
  EXPECT_EQ(grid->Row(), last - 2);
  EXPECT_EQ(clicks, (std::vector<TPoint>{TPoint{3, last}}));
}

// With CheckAllCheck the check box of a column's header sets every row's; a row's check box
// marks its row modified when modified rows are shown.
TEST_F(GridPressOptions, AHeaderCheckBoxSetsTheColumnAndARowCheckBoxMarksItsRowModified) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->MouseActions()->CheckAllCheck = true;
  grid->ShowModified()->Enabled = true;
  grid->AddCheckBoxColumn(4, false, false);
  auto checkedRows = [&] {
    int n = 0;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) n += grid->IsChecked(4, r) ? 1 : 0;
    return n;
  };
  ClickCell(4, 0);
  EXPECT_TRUE(grid->IsChecked(4, 0));
  EXPECT_EQ(checkedRows(), grid->RowCount() - grid->FixedRows());
  EXPECT_FALSE(grid->IsRowModified(5));
  ClickCell(4, 5);
  EXPECT_FALSE(grid->IsChecked(4, 5));
  EXPECT_TRUE(grid->IsRowModified(5));
  ClickCell(4, 0);
  EXPECT_FALSE(grid->IsChecked(4, 0));
  EXPECT_EQ(checkedRows(), 0);
}

// A merged block over columns 2-3, rows 4-5 is one cell with one box, which shows in both
// columns: the header's check box of the block's second column sets it, also with the base's
// column hidden. A data box a covered cell kept from before the merge is not the block's and
// writes nothing into the block's text.
TEST_F(GridPressOptions, AHeaderCheckBoxSetsTheBoxOfABlockOverItsColumn) {
  struct Case {
    const char* name;
    bool dataAtBase;
    bool hideBaseCol;
    bool dataUnderBlock;
  };
  const Case cases[] = {
      {"data box at the base", true, false, false},
      {"plain box at a base in a hidden column", false, true, false},
      {"data box at a base in a hidden column, one kept under the block", true, true, true},
      {"plain box at the base, a data box kept under the block", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goEditing);
    grid->MouseActions()->CheckAllCheck = true;
    grid->AddCheckBox(3, 0, false, false);
    grid->AddCheckBox(2, 4, false, c.dataAtBase);
    if (c.dataUnderBlock) grid->AddCheckBox(3, 5, false, true);
    grid->MergeCells(2, 4, 2, 2);
    const String text = grid->Cells(2, 4);
    if (c.hideBaseCol) grid->HideColumn(2);
    ClickCell(c.hideBaseCol ? 2 : 3, 0);
    bool state = false;
    EXPECT_TRUE(grid->GetCheckBoxState(3, 0, state) && state) << "the header's box";
    EXPECT_TRUE(grid->GetCheckBoxState(2, 4, state) && state) << "the block's box";
    EXPECT_EQ(grid->GetAllCell(2, 4), c.dataAtBase ? String("Y") : text) << "the block's text";
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
  }
}

// Moving from one link of a cell to another takes the first link's hint away at once; resting
// then shows the second one's.
TEST_F(GridPressOptions, AnotherLinkInTheCellTakesAwayTheHintOfTheFirst) {
  grid->ShowHint = true;
  grid->AnchorHint = true;
  grid->SetColWidths(3, 240);
  grid->SetCells(3, 4, "<a href=\"one\">first</a> and then <a href=\"two\">second</a>");
  std::map<String, int> at;
  grid->OnAnchorEnter = [&](TObject*, int, int, const String& Anchor) { at.emplace(Anchor, 0); };
  const TRect r = grid->CellRect(3, 4);
  const int y = (r.Top + r.Bottom) / 2;
  for (int x = r.Left; x < r.Right; ++x) {
    MoveTo(x, y, false);
    for (auto& [anchor, pos] : at)
      if (pos == 0) pos = x + 2;
  }
  ASSERT_EQ(at.size(), 2u);
  auto rest = [&] { grid->Perform(WM_TIMER, TRivErodovOzar::GridTimerID, 0); };
  auto shown = [&] { return grid->CellHintWindow() != nullptr && grid->CellHintWindow()->Visible(); };
  MoveTo(at["one"], y, false);
  rest();
  ASSERT_TRUE(shown());
  EXPECT_EQ(grid->CellHintWindow()->Caption(), "one");
  MoveTo(at["two"], y, false);
  EXPECT_FALSE(shown());
  rest();
  ASSERT_TRUE(shown());
  EXPECT_EQ(grid->CellHintWindow()->Caption(), "two");
}

// A press on a node's expand mark reports the press and the click before it closes (opens) the
// node, and with MoveRowOnNodeClick makes the row current; elsewhere in column 0 a press is only
// reported.
TEST_F(GridPressOptions, APressOnANodeMarkReportsItselfThenTogglesTheNode) {
  grid->MouseActions()->PreciseNodeClick = false;
  grid->MouseActions()->MoveRowOnNodeClick = true;
  grid->AddNode(3, 4);
  std::vector<String> events;
  grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); };
  grid->OnClickCell = [&](TObject*, int ARow, int ACol) { events.push_back("click " + IntToStr(ACol) + "," + IntToStr(ARow)); };
  grid->OnContractNode = [&](TObject*, int ARow, int) { events.push_back("contract " + IntToStr(ARow)); };
  grid->OnExpandNode = [&](TObject*, int ARow, int) { events.push_back("expand " + IntToStr(ARow)); };
  const int rows = grid->RowCount();
  ClickCell(0, 3);
  EXPECT_EQ(events, (std::vector<String>{"down", "click 0,3", "contract 3"}));
  EXPECT_LT(grid->RowCount(), rows);
  EXPECT_EQ(grid->Row(), 3);
  events.clear();
  ClickCell(0, 3);
  EXPECT_EQ(events, (std::vector<String>{"down", "click 0,3", "expand 3"}));
  EXPECT_EQ(grid->RowCount(), rows);
  events.clear();
  grid->FocusCell(2, 2);
  ClickCell(0, 10);
  EXPECT_EQ(events, (std::vector<String>{"down", "click 0,10"}));
  EXPECT_EQ(grid->Row(), 2);
}
