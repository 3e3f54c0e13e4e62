// The grid's floating move button under the real window system: a column whose header is
// formatted text shows it formatted in the button while it is dragged, not its tags.
#include <gtest/gtest.h>

#include "app/ZorvanMain.h"
#include "grid/base/RivObjControls.h"
#include "grid/model/RivErodovOzar.h"
#include "support/RealMouse.h"
#include "support/RealWindowFixture.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

class GridAuxControlsReal : public RealWindowTest {};

TEST_F(GridAuxControlsReal, TheMoveButtonShowsAFormattedHeaderFormatted) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  grid->SetRowCount(6);
  grid->SetColCount(5);
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  grid->SetCells(2, 0, "<font color=\"clRed\">ab</font>");
  grid->SetOptions(grid->Options() + goColMoving);
  grid->DragDropSettings()->ShowCells = false;
  Settle();
  const TRect from = grid->CellRect(2, 0), to = grid->CellRect(4, 3);
  PressAt(grid, (from.Left + from.Right) / 2, (from.Top + from.Bottom) / 2);
  MoveMouse(grid, (to.Left + to.Right) / 2, (to.Top + to.Bottom) / 2);
  ASSERT_TRUE(ControlOnScreen(grid->MoveButton));
  EXPECT_EQ(grid->MoveButton->Caption(), "<font color=\"clRed\">ab</font>");
  EXPECT_GT(PixelsOfColor(grid->MoveButton, clRed), 5) << "the header's text in its colour";
  ReleaseAt(grid, (to.Left + to.Right) / 2, (to.Top + to.Bottom) / 2);
  EXPECT_FALSE(ControlOnScreen(grid->MoveButton));
  // Moved, the header is formatted at its new place, and moving it again shows it so again.
  ASSERT_EQ(grid->Cells(4, 0), "<font color=\"clRed\">ab</font>");
  EXPECT_EQ(grid->Cells(2, 0), "3:0");
  Settle();
  EXPECT_GT(PixelsOfColorInWindow(grid, clRed, grid->CellRect(4, 0)), 5);
  EXPECT_EQ(PixelsOfColorInWindow(grid, clRed, grid->CellRect(2, 0)), 0);
  const TRect moved = grid->CellRect(4, 0), back = grid->CellRect(1, 3);
  PressAt(grid, (moved.Left + moved.Right) / 2, (moved.Top + moved.Bottom) / 2);
  MoveMouse(grid, (back.Left + back.Right) / 2, (back.Top + back.Bottom) / 2);
  ASSERT_TRUE(ControlOnScreen(grid->MoveButton));
  EXPECT_EQ(grid->MoveButton->Caption(), "<font color=\"clRed\">ab</font>");
  EXPECT_GT(PixelsOfColor(grid->MoveButton, clRed), 5);
  ReleaseAt(grid, (back.Left + back.Right) / 2, (back.Top + back.Bottom) / 2);
  EXPECT_EQ(grid->Cells(1, 0), "<font color=\"clRed\">ab</font>");
  grid->SetOptions(grid->Options() - goColMoving);
  ExpectMainWindowUsable();
}

}  // namespace
