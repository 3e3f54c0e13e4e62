// The selection resizer (its cells repeated over the dragged-out area, the user's clipboard
// left alone), drag scrolling on the grid's own timer, and the disjunct cell selection picked
// with clicks and Space.
#include "InteractionFixture.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "classlib/Clipbrd.h"
#include "grid/exchange/GridDragDrop.h"
#include "grid/paint/FloatingFooter.h"

namespace {

class GridSelectionResizer : public InteractionGridTest {
 protected:
  void SetUp() override {
    InteractionGridTest::SetUp();
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SelectionRectangle = true;
    grid->SelectionResizer = true;
    grid->SetSelection(TGridRect{2, 2, 3, 3});
    grid->OnSelectionResize = [this](TObject*, TGridRect Orig, TGridRect New) { events.push_back({Orig, New}); };
    grid->OnSelectionResized = [this](TObject*, TGridRect Orig, TGridRect New) { events.push_back({Orig, New}); };
  }
  // The middle of the handle at the bottom-right corner of the selection.
  TPoint Handle() {
    const TRect r = grid->CellRect(grid->Selection().Right, grid->Selection().Bottom);
    return TPoint{r.Right - 3, r.Bottom - 3};
  }
  // Takes the handle and lets it go inside cell (ACol, ARow).
  void DragHandleTo(int ACol, int ARow) {
    const TPoint h = Handle();
    Down(h.X, h.Y);
    const TRect target = grid->CellRect(ACol, ARow);
    MoveTo(target.Left + 5, target.Top + 5, true);
    Up(target.Left + 5, target.Top + 5);
  }
  std::vector<std::pair<TGridRect, TGridRect>> events;
};

TEST_F(GridSelectionResizer, DraggingTheHandleRepeatsTheCellsOverTheNewAreaAndLeavesTheClipboard) {
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing grid" : "selecting grid");
    grid->SetOptions(editing ? grid->Options() + goEditing : grid->Options() - goEditing);
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    grid->SetSelection(TGridRect{2, 2, 3, 3});
    events.clear();
    Clipboard()->SetAsText("the user's");
    const TPoint h = Handle();
    MoveTo(h.X, h.Y, false);
    EXPECT_EQ(grid->MouseSelectMode(), msResize);
    Down(h.X, h.Y);
    const TRect target = grid->CellRect(6, 4);
    MoveTo(target.Left + 5, target.Top + 5, true);
    Up(target.Left + 5, target.Top + 5);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 6, 4}));
    const char* expected[3][5] = {{"2:2", "3:2", "2:2", "3:2", "2:2"},
                                  {"2:3", "3:3", "2:3", "3:3", "2:3"},
                                  {"2:2", "3:2", "2:2", "3:2", "2:2"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->Cells(2 + c, 2 + r), expected[r][c]) << c << "," << r;
    EXPECT_EQ(grid->Cells(7, 4), "7:4");  // outside the new area nothing changed
    EXPECT_EQ(grid->Cells(2, 5), "2:5");
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
      EXPECT_EQ(e.first, (TGridRect{2, 2, 3, 3}));
      EXPECT_EQ(e.second, (TGridRect{2, 2, 6, 4}));
    }
    EXPECT_EQ(Clipboard()->AsText(), "the user's");
  }
}

// Footer rows are no data: a drag onto one stops at the last data row, with one data row or
// more, under the floating footer or a fixed footer row set by hand.
TEST_F(GridSelectionResizer, ADragOntoAFooterRowStopsAtTheLastDataRow) {
  for (int footer : {1, 2})
    for (int dataRows : {1, 2, 4}) {
      SCOPED_TRACE((footer == 1 ? "floating footer, data rows " : "fixed footer row, data rows ") + std::to_string(dataRows));
      grid->FloatingFooter()->SetVisible(false);
      grid->SetFixedFooters(0);
      grid->SetRowCount(1 + dataRows + 1);
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
      if (footer == 1)
        grid->FloatingFooter()->SetVisible(true);
      else
        grid->SetFixedFooters(1);
      const int last = grid->RowCount() - 1;
      grid->SetSelection(TGridRect{2, 1, 2, 1});
      DragHandleTo(3, last);
      EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 3, dataRows}));
      for (int c = 0; c < grid->ColCount(); ++c) EXPECT_EQ(grid->Cells(c, last), IntToStr(c) + ":" + IntToStr(last)) << c;
      EXPECT_EQ(grid->Cells(3, dataRows), "2:1");
    }
}

// Over a merged block the repeated cells must leave the block one value, as a paste must: two
// values for one block refuse the whole resize (nothing is written, as the same row pasted as
// text is refused), one value for it is written.
TEST_F(GridSelectionResizer, AResizeThatWouldLoseValuesInAMergedBlockWritesNothing) {
  const struct {
    const char* Name;
    TGridRect From;
    bool Written;
  } cases[] = {{"two values into the block", TGridRect{2, 2, 3, 2}, false},
               {"one value into the block", TGridRect{2, 2, 2, 2}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, 2, IntToStr(col) + ":2");
    grid->SetCells(2, 2, "a");
    grid->SetCells(3, 2, "b");
    grid->MergeCells(4, 2, 2, 1);
    grid->SetCells(4, 2, "block");
    // The same row pasted as text.
    grid->Navigation()->AllowClipboardAlways = true;
    Clipboard()->SetAsText(c.Written ? "a\ta\ta\ta\ta" : "a\tb\ta\tb\ta");
    grid->SetSelection(TGridRect{2, 2, 2, 2});
    grid->PasteSelectionFromClipboard();
    grid->Navigation()->AllowClipboardAlways = false;
    EXPECT_EQ(grid->Cells(4, 2), c.Written ? "a" : "block");
    grid->SetCells(2, 2, "a");
    grid->SetCells(3, 2, "b");
    grid->SetCells(4, 2, "block");
    grid->SetCells(6, 2, "6:2");
    grid->SetSelection(c.From);
    events.clear();
    DragHandleTo(6, 2);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 6, 2}));
    EXPECT_EQ(events.size(), 2u);
    const std::vector<String> row{grid->Cells(2, 2), grid->Cells(3, 2), grid->Cells(4, 2), grid->Cells(5, 2),
                                  grid->Cells(6, 2)};
    if (c.Written)
      EXPECT_EQ(row, (std::vector<String>{"a", "a", "a", "a", "a"}));
    else
      EXPECT_EQ(row, (std::vector<String>{"a", "b", "block", "block", "6:2"}));
    EXPECT_TRUE(grid->IsMergedCell(5, 2));
    grid->SplitCells(4, 2);
  }
}

// The repeat is one step of the undo history, as a paste is: one undo gives back every cell it
// wrote, with the rows hidden between the drag and the undo too, and a redo writes them again.
TEST_F(GridSelectionResizer, OneUndoTakesBackTheWholeRepeat) {
  TRivGridUndoRedo* undo = New<TRivGridUndoRedo>(grid);
  grid->SetUndoRedo(undo);
  grid->SetCells(2, 2, "a");
  grid->SetCells(2, 3, "b");
  grid->SetSelection(TGridRect{2, 2, 2, 3});
  DragHandleTo(3, 5);
  ASSERT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 5}));
  const auto area = [this] {
    std::vector<String> texts;
    for (int r = 2; r <= 5; ++r)
      for (int c = 2; c <= 3; ++c) texts.push_back(grid->Cells(c, r));
    return texts;
  };
  ASSERT_EQ(area(), (std::vector<String>{"a", "a", "b", "b", "a", "a", "b", "b"}));
  grid->HideRow(1);
  undo->Undo();
  grid->UnHideRowsAll();
  EXPECT_EQ(area(), (std::vector<String>{"a", "3:2", "b", "3:3", "2:4", "3:4", "2:5", "3:5"}));
  undo->Redo();
  EXPECT_EQ(area(), (std::vector<String>{"a", "a", "b", "b", "a", "a", "b", "b"}));
  grid->SetUndoRedo(nullptr);
}

// A drag of the handle that ends on a cell's button ends there all the same: the cells are
// repeated, the button is not clicked, and the next plain drag resizes nothing.
TEST_F(GridSelectionResizer, AReleaseOnACellsButtonEndsTheResize) {
  grid->SetOptions(grid->Options() + goEditing);
  int clicks = 0;
  grid->OnButtonClick = [&](TObject*, int, int) { ++clicks; };
  grid->SetCells(2, 2, "a");
  grid->SetCells(2, 3, "b");
  grid->SetCells(2, 4, "c");
  grid->AddButton(2, 4, 40, 16, "btn", haLeft, vaTop);
  grid->SetSelection(TGridRect{2, 2, 2, 3});
  const TPoint h = Handle();
  MoveTo(h.X, h.Y, false);
  Down(h.X, h.Y);
  const TRect button = grid->GetCellButtonRect(2, 4);
  MoveTo(button.Left + 3, button.Top + 3, true);
  Up(button.Left + 3, button.Top + 3);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 2, 4}));
  EXPECT_EQ(grid->Cells(2, 4), "a");
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(clicks, 0);
  // nothing of the resize is left for a later drag
  grid->SetCells(2, 4, "c");
  const TRect from = grid->CellRect(5, 5), to = grid->CellRect(6, 6);
  Down(from.Left + 5, from.Top + 5);
  MoveTo(to.Left + 5, to.Top + 5, true);
  Up(to.Left + 5, to.Top + 5);
  EXPECT_EQ(grid->Cells(2, 4), "c");
  EXPECT_EQ(grid->Cells(6, 6), "6:6");
  grid->OnButtonClick = nullptr;
}

TEST_F(GridSelectionResizer, APressBesideTheHandleOrWithoutTheResizerSelectsAsUsual) {
  const TPoint h = Handle();
  grid->SelectionResizer = false;
  Down(h.X, h.Y);
  const TRect target = grid->CellRect(5, 5);
  MoveTo(target.Left + 5, target.Top + 5, true);
  Up(target.Left + 5, target.Top + 5);
  EXPECT_EQ(grid->Selection(), (TGridRect{3, 3, 5, 5}));  // a plain drag from the pressed cell
  EXPECT_EQ(grid->Cells(5, 5), "5:5");
  EXPECT_TRUE(events.empty());
}

class GridDragScroll : public InteractionGridTest {
 protected:
  void SetUp() override {
    InteractionGridTest::SetUp();
    SetClockSource(&clock);
    grid->DragScrollOptions()->Active = true;
    grid->SetColCount(20);
    grid->SetTopRow(10);
    grid->SetLeftCol(3);
  }
  void TearDown() override {
    InteractionGridTest::TearDown();
    SetClockSource(nullptr);
  }
  void Wait(int Millis) {
    clock.Advance(Millis);
    Application->ProcessMessages();
  }
  TManualClock clock;
};

TEST_F(GridDragScroll, AMarginScrollsAfterTheInitialDelayThenAtTheRepeatDelayUntilTheDragLeaves) {
  grid->DragScrollOver(dsDragEnter, 300, 10);  // inside the top margin
  EXPECT_TRUE(grid->DragScrollTimerRunning());
  EXPECT_EQ(grid->DragScrollDirection(), TDragScrollDirection{dsdUp});
  Wait(999);
  EXPECT_EQ(grid->TopRow(), 10);
  Wait(1);
  EXPECT_EQ(grid->TopRow(), 9);
  Wait(250);
  EXPECT_EQ(grid->TopRow(), 8);
  // A corner scrolls both ways; a handler may change the direction or skip a step.
  grid->DragScrollOver(dsDragMove, 10, grid->Height() - 10);
  EXPECT_EQ(grid->DragScrollDirection(), (TDragScrollDirection{dsdDown, dsdLeft}));
  Wait(1000);
  EXPECT_EQ(grid->TopRow(), 9);
  EXPECT_EQ(grid->LeftCol(), 2);
  bool skip = true;
  grid->OnDragScroll = [&](TObject*, int, int, TDragScrollDirection& Dir, bool& CanScroll) {
    CanScroll = !skip;
    Dir = TDragScrollDirection{dsdRight};
  };
  Wait(250);
  EXPECT_EQ(grid->TopRow(), 9);
  EXPECT_TRUE(grid->DragScrollTimerRunning());  // a skipped step keeps the timer
  skip = false;
  Wait(250);
  EXPECT_EQ(grid->LeftCol(), 3);
  EXPECT_EQ(grid->TopRow(), 9);
  grid->DragScrollOver(dsDragMove, 300, 150);  // back in the middle
  EXPECT_FALSE(grid->DragScrollTimerRunning());
  Wait(2000);
  EXPECT_EQ(grid->LeftCol(), 3);
}

TEST_F(GridDragScroll, TheTimerStopsWhenTheDragLeavesWhenSwitchedOffAndWithTheGrid) {
  grid->DragScrollOver(dsDragEnter, 300, 10);
  grid->DragScrollOver(dsDragLeave, 300, 10);
  EXPECT_FALSE(grid->DragScrollTimerRunning());
  grid->DragScrollOver(dsDragEnter, 300, 10);
  grid->DragScrollOptions()->Active = false;  // switched off during the drag: the next tick stops
  Wait(1000);
  EXPECT_FALSE(grid->DragScrollTimerRunning());
  EXPECT_EQ(grid->TopRow(), 10);
  grid->DragScrollOptions()->Active = true;
  grid->DragScrollOver(dsDragEnter, 300, 10);
  ASSERT_TRUE(grid->DragScrollTimerRunning());
  form_.reset();  // the grid goes with its timer running
  Wait(2000);     // no tick reaches the freed grid
}

// A drag that reaches the grid through its drop target drives the same timer: held near an
// edge the grid scrolls towards it (on a right-to-left grid the left edge shows the later
// columns), and a drop or the drag leaving stops it.
TEST_F(GridDragScroll, ADragOverTheDropTargetScrollsTowardsTheEdgeItIsHeldAt) {
  grid->DragDropSettings()->SetOleDropTarget(true);
  TGridDropTarget* target = grid->OleDropTargetObject();
  ASSERT_NE(target, nullptr);
  bool allow = true;
  target->DragMouseMove(grid->ClientToScreen(TPoint{300, 40}), allow, TDropFormats{dfText});
  EXPECT_TRUE(grid->DragScrollTimerRunning());
  const int top = grid->TopRow();
  Wait(1000);
  EXPECT_EQ(grid->TopRow(), top - 1);
  target->DragMouseLeave();
  EXPECT_FALSE(grid->DragScrollTimerRunning());

  grid->SetBiDiMode(bdRightToLeft);
  target->DragMouseMove(grid->ClientToScreen(TPoint{40, 150}), allow, TDropFormats{dfText});
  EXPECT_EQ(grid->DragScrollDirection(), TDragScrollDirection{dsdRight});
  const int left = grid->LeftCol();
  Wait(1000);
  EXPECT_EQ(grid->LeftCol(), left + 1);
  DWORD effect = DROPEFFECT_NONE;
  target->Drop(nullptr, 0, grid->ClientToScreen(TPoint{10, 150}), effect);
  EXPECT_FALSE(grid->DragScrollTimerRunning());
}

TEST(DragScrollOptions, StartValuesAndAssign) {
  TDragScrollOptions a;
  EXPECT_FALSE(a.Active);
  EXPECT_EQ(a.Delays()->InitialDelay, 1000);
  EXPECT_EQ(a.Delays()->RepeatDelay, 250);
  EXPECT_EQ(a.Margins()->TopMargin, 50);
  EXPECT_EQ(a.Margins()->RightMargin, 50);
  TDragScrollOptions b;
  b.Active = true;
  b.Delays()->RepeatDelay = 100;
  b.Margins()->LeftMargin = 7;
  a.Assign(&b);
  EXPECT_TRUE(a.Active);
  EXPECT_EQ(a.Delays()->RepeatDelay, 100);
  EXPECT_EQ(a.Margins()->LeftMargin, 7);
}

class GridDisjunctCells : public InteractionGridTest {
 protected:
  void SetUp() override {
    InteractionGridTest::SetUp();
    grid->MouseActions()->SetDisjunctCellSelect(true);
  }
  std::vector<int64_t> Picked() const {
    std::vector<int64_t> cells;
    for (int i = 0; i < grid->SelectedCells()->Count(); ++i) cells.push_back(grid->SelectedCells()->Items(i));
    return cells;
  }
  static int64_t Packed(int ACol, int ARow) { return int64_t{ARow} * 65536 + ACol; }
};

TEST_F(GridDisjunctCells, ClicksAndCtrlClicksPickCellsAndAFixedCellClears) {
  ClickCell(3, 4);
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(3, 4)}));
  ClickCell(5, 6, TShiftState{ssCtrl});
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(3, 4), Packed(5, 6)}));
  ClickCell(3, 4, TShiftState{ssCtrl});  // Ctrl again: out
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(5, 6)}));
  ClickCell(2, 2);  // a plain click: only this one
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(2, 2)}));
  grid->OnSelectCell = [](TObject*, int ACol, int, bool& CanSelect) { CanSelect = ACol != 4; };
  ClickCell(4, 3, TShiftState{ssCtrl});  // refused
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(2, 2)}));
  grid->OnSelectCell = nullptr;
  ClickCell(3, 0);  // the title row
  EXPECT_TRUE(Picked().empty());
}

TEST_F(GridDisjunctCells, SpaceToggleAndASelectedRangeJoinTheList) {
  grid->FocusCell(2, 2);
  Press(VK_SPACE);
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(2, 2)}));
  grid->FocusCell(4, 5);
  Press(VK_SPACE, TShiftState{ssCtrl});
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(2, 2), Packed(4, 5)}));
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->SetSelection(TGridRect{1, 1, 2, 2});
  Press(VK_SPACE);  // the current cell (2, 2) alone, then the rest of the range
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(2, 2), Packed(1, 1), Packed(1, 2), Packed(2, 1)}));
}

// Rows past 32767 and past 65535 keep their own entries: a small row, row 40,000 and row
// 65,537 (one full 65536 above row 1) are told apart, toggled on their own and painted so.
TEST_F(GridDisjunctCells, CellsFarDownTheGridAreKeptApartFromSmallRows) {
  grid->SetRowCount(65538);
  const std::vector<int> rows = {1, 40000, 65537};
  for (int r : rows) {
    grid->FocusCell(2, r);
    Press(VK_SPACE, TShiftState{ssCtrl});
  }
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(2, 1), Packed(2, 40000), Packed(2, 65537)}));
  for (int r : rows) EXPECT_TRUE(grid->IsSelected(2, r)) << r;
  for (int r : {2, 39999, 65536}) EXPECT_FALSE(grid->IsSelected(2, r)) << r;
  grid->FocusCell(2, 65537);
  Press(VK_SPACE, TShiftState{ssCtrl});  // out again: row 1 stays
  EXPECT_EQ(Picked(), (std::vector<int64_t>{Packed(2, 1), Packed(2, 40000)}));
  EXPECT_EQ(grid->SelectedCellsCount(), 2);
}

}  // namespace
