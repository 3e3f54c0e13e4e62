// Hints, hover-to-select, the update lock and the zoom on grids with a merged block, hidden rows
// and columns and a right-to-left layout, driven by the messages the window system sends.
#include "InteractionFixture.h"

#include "classlib/HintWindow.h"

namespace {

TPoint CellMiddle(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class HoverZoomCrossingTest : public InteractionGridTest {
 protected:
  void ExpectRules(const char* Where) {
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << Where << ": rule broken: " << broken;
  }
  // Perform sends CM_HINTSHOW straight to the grid, which fills HintStr for the point in
  // CursorPos.
  String HintAt(TPoint P) {
    THintInfo info;
    info.CursorPos = P;
    grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
  }
};

// The block spans columns 2-4 of rows 4-5, so row 5 is its second row; a hint in any of its three
// columns must read the block's text, not the covered cells'.
TEST_F(HoverZoomCrossingTest, TheHintOfABlockRightToLeftIsTheBlocks) {
  grid->SetBiDiMode(bdRightToLeft);
  grid->MergeCells(2, 4, 3, 2);
  grid->SetCells(2, 4, "block");
  grid->HintShowCells = true;
  // Each covered column is tried, so a hit test that maps only the base column would fail on
  // columns 3 and 4.
  for (int c = 2; c <= 4; ++c) {
    TRect pr = grid->PlatformCellRect(c, 5);
    // Where the window shows the cell: mirrored.
    const int w = grid->ClientWidth();
    TPoint m = CellMiddle(pr);
    // Mirrors the cell's middle across the client width: with a width of 600, x = 100 becomes 600
    // - 1 - 100 = 499.
    m.X = w - 1 - m.X;
    EXPECT_EQ(HintAt(m), "block") << c;
  }
}

TEST_F(HoverZoomCrossingTest, TheHintPastAHiddenColumnIsTheShownCells) {
  grid->HideColumn(3);
  grid->HintShowCells = true;
  const TPoint p = CellMiddle(grid->CellRect(3, 5));  // display 3 = real 4
  EXPECT_EQ(HintAt(p), "4:5");
}

TEST_F(HoverZoomCrossingTest, TheWheelStopsAtTheLastAndFirstRowsPastABlockAndAHiddenRow) {
  grid->MergeCells(2, 37, 1, 3);  // last rows 37..39
  grid->HideRow(36);
  grid->FocusCell(2, 35);
  const TPoint p = CellMiddle(grid->CellRect(2, 5));
  // The wheel delta goes in the high word of WPARAM; casting -120 to uint16_t first keeps it from
  // sign-extending into the other bits.
  for (int i = 0; i < 5; ++i) grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, MakeLParam(p.X, p.Y));
  EXPECT_EQ(grid->Row(), 36);
  EXPECT_EQ(grid->Col(), 2);
  ExpectRules("wheel down");
  // Thirty notches up are more than enough to reach the top, so the cursor must stop on the first
  // non-fixed row.
  for (int i = 0; i < 30; ++i) grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, MakeLParam(p.X, p.Y));
  EXPECT_EQ(grid->Row(), 1);
  ExpectRules("wheel up");
}

TEST_F(HoverZoomCrossingTest, CtrlWheelZoomLeavesEveryTextAndHiddenSizesShowable) {
  grid->MergeCells(2, 4, 3, 2);
  grid->SetCells(2, 4, "a block text");
  grid->HideColumn(6);
  grid->HideRow(10);
  std::vector<String> texts;
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) texts.push_back(grid->Cells(c, r));
  const TPoint p = CellMiddle(grid->CellRect(2, 8));
  SetKeyDown(VK_CONTROL, true);
  // The wheel message carries MK_CONTROL and the key state is also held down, so the grid sees
  // Ctrl either way.
  for (int i = 0; i < 5; ++i) grid->Perform(WM_MOUSEWHEEL, MK_CONTROL | (static_cast<WPARAM>(120) << 16), MakeLParam(p.X, p.Y));
  SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(grid->ZoomFactor(), -9);
  size_t i = 0;
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) EXPECT_EQ(grid->Cells(c, r), texts[i++]) << c << "," << r;
  ExpectRules("ctrl wheel");
  // After the zoom, hidden sizes must still come back as nonzero widths and heights once shown
  // again.
  grid->UnHideColumn(6);
  grid->UnHideRow(10);
  EXPECT_EQ(grid->Cells(6, 10), "6:10");
  EXPECT_GT(grid->ColWidths(6), 0);
  EXPECT_GT(grid->RowHeights(10), 0);
  ExpectRules("unhidden");
}

TEST_F(HoverZoomCrossingTest, TheWheelReachesTheLastRowAFilterLeaves) {
  TFilterData* f = grid->Filter()->Add();
  f->Column = 1;
  f->Condition = "<>1:3*";
  grid->ApplyFilter();
  grid->FocusCell(1, 1);
  const TPoint p = CellMiddle(grid->CellRect(2, 5));
  // Fifty notches down overshoot the filtered rows, so the cursor must stop on the last row the
  // filter leaves.
  for (int i = 0; i < 50; ++i) grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, MakeLParam(p.X, p.Y));
  EXPECT_EQ(grid->Row(), grid->RowCount() - 1);
  EXPECT_EQ(grid->Cells(1, grid->Row()), "1:39");
  ExpectRules("wheel filter");
}

}  // namespace
