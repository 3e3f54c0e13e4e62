// The wheel (moving the current row or the view, Ctrl+wheel zoom), middle-button panning with
// its cursors, the zoom step and column stretching.
#include "InteractionFixture.h"

#include <functional>

namespace {
class GridWheelPanZoom : public InteractionGridTest {};
}  // namespace
#include "classlib/ScreenMetrics.h"
#include "grid/interaction/GridInteractionTypes.h"
#include "grid/paint/FloatingFooter.h"

TEST_F(GridWheelPanZoom, AWheelNotchMovesTheCurrentRowByTheLinesOfANotch) {
  WheelTurn(-1);
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_EQ(grid->Col(), 2);
  WheelTurn(-2);
  EXPECT_EQ(grid->Row(), 11);
  WheelTurn(5);
  EXPECT_EQ(grid->Row(), 1) << "not above the first data row";
  grid->MouseActions()->WheelIncrement = 1;
  WheelTurn(-1);
  EXPECT_EQ(grid->Row(), 2);
  // A notch in parts (a fine wheel) moves once the parts make a notch.
  const TPoint at = grid->ClientToScreen(TPoint{100, 100});
  const auto half = static_cast<uint16_t>(static_cast<int16_t>(-WHEEL_DELTA / 2));
  grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(half) << 16, MakeLParam(at.X, at.Y));
  EXPECT_EQ(grid->Row(), 2);
  grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(half) << 16, MakeLParam(at.X, at.Y));
  EXPECT_EQ(grid->Row(), 3);
}

// The lines of a notch are the desktop's setting when the grid's window is made; a desktop
// that scrolls a page per notch moves the grid by the rows it shows.
TEST_F(GridWheelPanZoom, TheLinesOfANotchAreTheDesktops) {
  struct Case {
    unsigned Lines;
    int Moved;  // rows one notch moves; -1: the rows shown
  };
  for (const Case& c : {Case{1, 1}, Case{5, 5}, Case{WHEEL_PAGESCROLL, -1}}) {
    SCOPED_TRACE(c.Lines);
    TScreenMetrics desktop;
    desktop.WheelScrollLines = c.Lines;
    SetScreenMetrics(desktop);
    auto* other = New<TInteractionGrid>(form_.get());
    other->SetBounds(0, 0, 600, 360);
    other->SetColCount(4);
    other->SetRowCount(60);
    other->SetParent(form_.get());
    other->SetFocus();
    other->FocusCell(1, 1);
    const TPoint at = other->ClientToScreen(TPoint{100, 100});
    const auto down = static_cast<uint16_t>(static_cast<int16_t>(-WHEEL_DELTA));
    other->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(down) << 16, MakeLParam(at.X, at.Y));
    SetScreenMetrics(std::nullopt);
    EXPECT_EQ(other->Row(), 1 + (c.Moved < 0 ? other->VisibleRowCount() : c.Moved));
    delete other;
  }
}

TEST_F(GridWheelPanZoom, WithWheelScrollTheViewMovesAndTheCurrentRowStays) {
  grid->MouseActions()->SetWheelAction(waScroll);
  WheelTurn(-2);
  EXPECT_EQ(grid->TopRow(), 7);
  EXPECT_EQ(grid->Row(), 2);
  WheelTurn(1);
  EXPECT_EQ(grid->TopRow(), 4);
  WheelTurn(5);
  EXPECT_EQ(grid->TopRow(), 1);
  grid->EnableWheel = false;
  grid->MouseActions()->SetWheelAction(waMoveSelection);
  WheelTurn(-1);
  EXPECT_EQ(grid->Row(), 2) << "the wheel is off";
  EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridWheelPanZoom, CtrlWheelZoomsInStepsUpToTen) {
  const int width = grid->ColWidths(3);
  WheelTurn(-1, TShiftState{ssCtrl});
  EXPECT_EQ(grid->ZoomFactor(), 3);
  EXPECT_EQ(grid->Row(), 2) << "zooming moves no cell";
  WheelTurn(1, TShiftState{ssCtrl});
  EXPECT_EQ(grid->ZoomFactor(), 0);
  grid->IntelliZoom = false;
  WheelTurn(-1, TShiftState{ssCtrl});
  EXPECT_EQ(grid->ZoomFactor(), 0);
  EXPECT_EQ(grid->Row(), 5) << "without zoom Ctrl+wheel moves as the wheel does";

  grid->SetColWidths(3, width);
  for (int i = 0; i < 3; ++i) grid->Zoom(3);
  EXPECT_EQ(grid->ZoomFactor(), 9);
  EXPECT_EQ(grid->ColWidths(3), width + 9);
  grid->Zoom(3);
  EXPECT_EQ(grid->ZoomFactor(), 9) << "12 is beyond the steps";
  EXPECT_EQ(grid->ColWidths(3), width + 9);
  grid->SetColWidths(4, 2);
  grid->Zoom(-3);
  EXPECT_EQ(grid->ColWidths(4), 2) << "a width that would not stay positive is kept";
}

TEST_F(GridWheelPanZoom, TheMiddleButtonPansWithDirectionCursorsUntilAnyButton) {
  const TPoint origin{200, 150};
  grid->Perform(WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(origin.X, origin.Y));
  ASSERT_TRUE(grid->WheelPanning());
  EXPECT_EQ(grid->ShownCursor(), crPanNeutral);
  grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
  EXPECT_EQ(grid->Row(), 2) << "the pointer still at the origin";
  grid->Perform(WM_MOUSEMOVE, 0, MakeLParam(origin.X, origin.Y + 40));
  grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
  grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->ShownCursor(), 8001);
  grid->Perform(WM_MOUSEMOVE, 0, MakeLParam(origin.X + 40, origin.Y - 40));
  grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
  EXPECT_EQ(grid->Row(), 3) << "vertical panning only";
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->ShownCursor(), 8004);
  ClickAt(origin.X, origin.Y);  // ends the pan, and clicks as ever
  EXPECT_FALSE(grid->WheelPanning());
  const int row = grid->Row();
  const int col = grid->Col();
  grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
  EXPECT_EQ(grid->Row(), row);

  grid->IntelliPan = ipHorizontal;
  grid->Perform(WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(origin.X, origin.Y));
  grid->Perform(WM_MOUSEMOVE, 0, MakeLParam(origin.X + 40, origin.Y + 40));
  grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
  EXPECT_EQ(grid->Col(), col + 1);
  EXPECT_EQ(grid->Row(), row);
  EXPECT_EQ(grid->ShownCursor(), 8003);
  grid->Perform(WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_FALSE(grid->WheelPanning()) << "a key ends the panning";
  grid->IntelliPan = ipNone;
  grid->Perform(WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(origin.X, origin.Y));
  EXPECT_FALSE(grid->WheelPanning());
}

// The stretched column fills the client width again after the grid, or the form it sizes with,
// is resized; with SynchWithGrid every column keeps its share of the grid's width.
TEST_F(GridWheelPanZoom, ResizingTheGridOrItsFormStretchesAgainAndSynchronisesWidths) {
  grid->SetColCount(3);
  grid->ColumnSize()->SetStretch(true);
  int resizes = 0;
  grid->OnGridResize = [&](TObject*) { ++resizes; };
  auto total = [&] { return grid->ColWidths(0) + grid->ColWidths(1) + grid->ColWidths(2); };
  for (int width : {400, 500, 300}) {
    grid->SetBounds(0, 0, width, 360);
    EXPECT_EQ(total(), grid->ClientWidth() - 1) << "grid " << width;
  }
  EXPECT_EQ(resizes, 3);
  grid->SizeWithForm = true;
  grid->PrevSizeX = grid->Owner() != nullptr ? static_cast<TControl*>(grid->Owner())->Width() : 0;
  grid->PrevSizeY = static_cast<TControl*>(grid->Owner())->Height();
  static_cast<TControl*>(grid->Owner())->SetBounds(0, 0, 540, 420);
  EXPECT_EQ(grid->Width(), 300 - 100);
  EXPECT_EQ(total(), grid->ClientWidth() - 1) << "after the form";

  grid->ColumnSize()->SetStretch(false);
  grid->SetBounds(0, 0, 300, 360);
  grid->SetColWidths(0, 50);
  grid->SetColWidths(1, 100);
  grid->SetColWidths(2, 60);
  grid->InitOrigColSizes();
  grid->ColumnSize()->SynchWithGrid = true;
  grid->SetBounds(0, 0, 600, 360);
  EXPECT_EQ(grid->ColWidths(0), 100);
  EXPECT_EQ(grid->ColWidths(1), 200);
  EXPECT_EQ(grid->ColWidths(2), 120);
}

// A stretched column fills the client to the pixel: the horizontal bar shows only once the
// other columns alone are more than the client takes.
TEST_F(GridWheelPanZoom, AStretchedGridShowsNoHorizontalBarUntilItsColumnsOverflow) {
  grid->SetColCount(4);
  grid->ColumnSize()->SetStretch(true);
  for (int width : {400, 500, 300}) {
    grid->SetBounds(0, 0, width, 360);
    EXPECT_FALSE(grid->ScrollInfo(SB_HORZ).Visible) << width;
  }
  grid->SetColWidths(0, 500);
  EXPECT_TRUE(grid->ScrollInfo(SB_HORZ).Visible);
}

TEST_F(GridWheelPanZoom, StretchingFillsTheClientWidthAndRefusesIndexesOutsideTheColumns) {
  grid->SetColCount(3);
  grid->ColumnSize()->SetStretch(true);
  const int client = grid->ClientWidth();
  EXPECT_EQ(grid->ColWidths(0) + grid->ColWidths(1) + grid->ColWidths(2), client - 1);
  grid->SetColWidths(0, 100);
  EXPECT_EQ(grid->ColWidths(0) + grid->ColWidths(1) + grid->ColWidths(2), client - 1) << "follows width changes";
  for (int bad : {3, -2, 100}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(grid->DoStretchColumn(bad), ERivGridError);
  }
  try {
    grid->DoStretchColumn(3);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Stretch column index out of range");
  }
  grid->SetColCount(1);
  grid->StretchRightColumn();
  EXPECT_EQ(grid->ColWidths(0), client);
  grid->SetColCount(3);
  grid->ColumnSize()->SetStretch(false);
  grid->SetColWidths(0, 700);
  grid->SetColWidths(2, 30);
  grid->ColumnSize()->SetStretch(true);
  EXPECT_EQ(grid->ColWidths(2), grid->DefaultColWidth()) << "the others fill the grid already";
}

// A stretch column that the columns no longer reach (hidden, removed, grouped out, cut off by a
// smaller count) is left alone by the changes of the count and of the size of the grid or its
// form: the change itself is done whole and raises nothing, and the column is stretched again
// once it is back.
TEST_F(GridWheelPanZoom, AStretchColumnPastTheColumnsLeavesCountAndSizeChangesWhole) {
  struct Case {
    const char* Name;
    std::function<void(TInteractionGrid&)> Change;
    int Cols;
  };
  const Case cases[] = {
      {"HideColumn", [](TInteractionGrid& G) { G.HideColumn(3); }, 3},
      {"RemoveCols", [](TInteractionGrid& G) { G.RemoveCols(1, 1); }, 3},
      {"SetColCount", [](TInteractionGrid& G) { G.SetColCount(2); }, 2},
      {"Group", [](TInteractionGrid& G) { G.Group(1); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SetColCount(4);
    grid->SetRowCount(4);
    const String keys[] = {"Key", "A", "A", "B"};
    for (int r = 0; r < 4; ++r) grid->SetCells(1, r, keys[r]);
    grid->ColumnSize()->StretchColumn = 3;
    grid->ColumnSize()->SetStretch(true);
    EXPECT_NO_THROW(c.Change(*grid));
    EXPECT_EQ(grid->ColCount(), c.Cols);
    EXPECT_NO_THROW(grid->SetBounds(0, 0, 500, 360));
    auto* form = static_cast<TControl*>(grid->Owner());
    EXPECT_NO_THROW(form->SetBounds(0, 0, form->Width() + 20, form->Height())) << "the form resized";
    if (String(c.Name) == "Group") {
      EXPECT_EQ(grid->RowCount(), 6) << "two headers";
      EXPECT_TRUE(grid->IsNode(1));
      grid->UnGroup();
      for (int r = 0; r < 4; ++r) EXPECT_EQ(grid->Cells(1, r), keys[r]) << r;
      int total = 0;
      for (int col = 0; col < grid->ColCount(); ++col) total += grid->ColWidths(col);
      EXPECT_EQ(total, grid->ClientWidth() - 1) << "stretched again";
    }
    grid->ColumnSize()->StretchColumn = -1;
    grid->ColumnSize()->SetStretch(false);
    grid->UnHideColumnsAll();
    grid->SetBounds(0, 0, 600, 360);
  }
}

// Writing Stretch stretches at once only on a grid with a parent, and switching it off
// stretches nothing, so it raises nothing whatever StretchColumn names (a settings load switches
// it off around its widths).
TEST_F(GridWheelPanZoom, SwitchingStretchStretchesOnlyAParentedGridAndOffRaisesNothing) {
  grid->SetColCount(3);
  grid->ColumnSize()->StretchColumn = 5;
  EXPECT_NO_THROW(grid->ColumnSize()->SetStretch(false));
  EXPECT_THROW(grid->ColumnSize()->SetStretch(true), ERivGridError) << "an explicit stretch of no column";
  grid->ColumnSize()->StretchColumn = -1;
  EXPECT_NO_THROW(grid->ColumnSize()->SetStretch(false));

  std::unique_ptr<TInteractionGrid> loose(New<TInteractionGrid>(nullptr));
  loose->SetBounds(0, 0, 600, 360);
  loose->SetColCount(3);
  const int before = loose->ColWidths(2);
  loose->ColumnSize()->SetStretch(true);
  EXPECT_EQ(loose->ColWidths(2), before) << "no parent: stored only";
  loose->ColumnSize()->StretchColumn = 7;
  EXPECT_NO_THROW(loose->ColumnSize()->SetStretch(false));
}

// Writing Stretch stretches at once only on a grid with a parent, and only when switched on:
// on a grid without one, or switched off, a stretch column outside the columns raises nothing
// and no width changes.
TEST_F(GridWheelPanZoom, WritingStretchStretchesOnlyOnAParentedGridSwitchedOn) {
  struct Case {
    bool parent, value;
    int column;
  };
  const Case cases[] = {{false, true, -1}, {false, true, 10}, {false, false, 10}, {true, false, 10}, {true, false, -5}};
  for (const Case k : cases) {
    SCOPED_TRACE(String(k.parent ? "parent, " : "no parent, ") + (k.value ? "on, " : "off, ") + IntToStr(k.column));
    std::unique_ptr<TRivErodovOzar> own{New<TRivErodovOzar>(nullptr)};
    own->SetBounds(0, 0, 400, 200);
    own->SetColCount(3);
    if (k.parent) own->SetParent(grid->Parent());
    own->ColumnSize()->StretchColumn = k.column;
    const int width = own->ColWidths(2);
    EXPECT_NO_THROW(own->ColumnSize()->SetStretch(k.value));
    EXPECT_EQ(own->ColumnSize()->Stretch(), k.value);
    EXPECT_EQ(own->ColWidths(2), width);
  }
}

// A stretch lines the visible floating footer's strip up at the bottom again; a hidden one is
// left alone, with one column as with several.
TEST_F(GridWheelPanZoom, StretchingAlignsAVisibleFloatingFooterToTheBottom) {
  for (int cols : {1, 3}) {
    for (bool visible : {true, false}) {
      SCOPED_TRACE(String(visible ? "visible, " : "hidden, ") + IntToStr(cols));
      grid->SetColCount(cols);
      grid->ColumnSize()->SetStretch(true);
      grid->FloatingFooter()->SetVisible(visible);
      grid->FooterPanel()->SetAlign(alNone);
      grid->DoStretchColumn(-1);
      EXPECT_EQ(grid->FooterPanel()->Align(), visible ? alBottom : alNone);
      grid->ColumnSize()->SetStretch(false);
    }
  }
}

// A merged block is one stop of the wheel: it enters the block at its base and leaves it below
// its last row, never resting on a covered cell.
TEST_F(GridWheelPanZoom, TheWheelStepsOverAMergedBlockAsOneCell) {
  grid->MergeCells(2, 3, 1, 3);  // column 2, rows 3-5
  grid->MouseActions()->WheelIncrement = 1;
  grid->FocusCell(2, 2);
  std::vector<int> rows;
  for (int i = 0; i < 3; ++i) {
    WheelTurn(-1);
    rows.push_back(grid->Row());
  }
  for (int i = 0; i < 3; ++i) {
    WheelTurn(1);
    rows.push_back(grid->Row());
  }
  EXPECT_EQ(rows, (std::vector<int>{3, 6, 7, 6, 3, 2}));

  // The arrow keys stop at the same rows; Up from below the block enters it at its base too.
  rows.clear();
  for (Word key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_UP}) {
    Press(key);
    rows.push_back(grid->Row());
  }
  EXPECT_EQ(rows, (std::vector<int>{3, 6, 7, 6, 3, 2}));
  // Started on a covered cell (a backward advance steps onto one), both leave below the block.
  grid->FocusCell(2, 4);
  WheelTurn(-1);
  EXPECT_EQ(grid->Row(), 6);
  grid->FocusCell(2, 4);
  Press(VK_DOWN);
  EXPECT_EQ(grid->Row(), 6);
}

// Panning stops on a merged block as the wheel does: at its base cell, and past it at once.
TEST_F(GridWheelPanZoom, PanningStepsOverAMergedBlockAsOneCell) {
  grid->MergeCells(2, 3, 1, 3);  // column 2, rows 3-5
  grid->MergeCells(3, 7, 2, 1);  // row 7, columns 3-4
  grid->FocusCell(2, 2);
  const TPoint origin{200, 150};
  auto pan = [&](int DX, int DY, int Ticks) {
    std::vector<std::pair<int, int>> cells;
    grid->Perform(WM_MOUSEMOVE, 0, MakeLParam(origin.X + DX, origin.Y + DY));
    for (int i = 0; i < Ticks; ++i) {
      grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
      cells.emplace_back(grid->Col(), grid->Row());
    }
    return cells;
  };
  grid->IntelliPan = ipBoth;
  grid->Perform(WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(origin.X, origin.Y));
  ASSERT_TRUE(grid->WheelPanning());
  using Cells = std::vector<std::pair<int, int>>;
  EXPECT_EQ(pan(0, 40, 3), (Cells{{2, 3}, {2, 6}, {2, 7}}));
  EXPECT_EQ(pan(40, 0, 2), (Cells{{3, 7}, {5, 7}}));
  EXPECT_EQ(pan(-40, 0, 2), (Cells{{3, 7}, {2, 7}}));
  EXPECT_EQ(pan(0, -40, 3), (Cells{{2, 6}, {2, 3}, {2, 2}}));
  // Started on a covered cell, the step leaves the block.
  grid->FocusCell(2, 4);
  EXPECT_EQ(pan(0, 40, 1), (Cells{{2, 6}}));
  grid->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
}

// The reference widths belong to the columns, not to display places: a column hidden after they
// were recorded leaves the others their own widths, and comes back at its share too.
TEST_F(GridWheelPanZoom, SynchronisedWidthsFollowTheirColumnsPastAHiddenOne) {
  grid->SetColCount(5);
  for (int c = 0; c < 5; ++c) grid->SetColWidths(c, 80 + 20 * c);
  grid->InitOrigColSizes();
  grid->ColumnSize()->SynchWithGrid = true;
  grid->HideColumn(1);
  grid->SetBounds(0, 0, 1200, 360);
  std::vector<int> widths;
  for (int c = 0; c < grid->ColCount(); ++c) widths.push_back(grid->ColWidths(c));
  EXPECT_EQ(widths, (std::vector<int>{160, 240, 280, 320}));
  grid->UnHideColumn(1);
  EXPECT_EQ(grid->ColWidths(1), 200);
  // Recorded while a column is hidden: its width is kept for it all the same.
  grid->SetBounds(0, 0, 600, 360);
  grid->HideColumn(2);
  grid->InitOrigColSizes();
  grid->UnHideColumn(2);
  grid->SetBounds(0, 0, 1200, 360);
  widths.clear();
  for (int c = 0; c < grid->ColCount(); ++c) widths.push_back(grid->ColWidths(c));
  EXPECT_EQ(widths, (std::vector<int>{160, 200, 240, 280, 320}));
}

// Rows and columns hidden while the zoom changes come back at the zoom they are shown in, so
// zooming in and out again leaves every size as it was.
TEST_F(GridWheelPanZoom, HiddenRowsAndColumnsFollowTheZoom) {
  const int height = grid->RowHeights(6), width = grid->ColWidths(5);
  grid->Zoom(3);
  grid->HideRow(6);
  grid->HideColumn(5);
  grid->Zoom(-3);
  grid->UnHideRow(6);
  grid->UnHideColumn(5);
  EXPECT_EQ(grid->RowHeights(6), height);
  EXPECT_EQ(grid->ColWidths(5), width);
  grid->HideRow(6);
  grid->HideColumn(5);
  grid->Zoom(2);
  grid->UnHideRow(6);
  grid->UnHideColumn(5);
  EXPECT_EQ(grid->RowHeights(6), grid->RowHeights(7));
  EXPECT_EQ(grid->ColWidths(5), grid->ColWidths(4));
}
