// The main window's grid under the real window system, moving a column and a row by their
// headers as a person does, and sizing the fixed column by its border: the arrows and the
// move button are windows of their own on the screen while the mouse drags, they never take
// the activation, and nothing of them is left once the drag is over. The pointer itself goes
// along (PointAt): the move's timer reads it to scroll when the mouse is held outside the grid,
// and a pointer left elsewhere would scroll the grid under the drag whenever the timer fires.
#include <gtest/gtest.h>

#include "app/ZorvanMain.h"
#include "grid/model/RivErodovOzar.h"
#include "support/RealMouse.h"
#include "support/RealWindowFixture.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

class RealGridMove : public RealWindowTest {
 protected:
  void SetUp() override {
    RealWindowTest::SetUp();
    grid = Zorvan->MainGrid;
    grid->SetRowCount(20);
    grid->SetColCount(8);
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    Settle();
  }
  void TearDown() override {
    grid->SetOptions(grid->Options() - goColMoving - goRowMoving);
    grid->MouseActions()->SizeFixedCol = false;
    RealWindowTest::TearDown();
  }
  TPoint Mid(int ACol, int ARow) {
    const TRect r = grid->CellRect(ACol, ARow);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void ExpectMoveWindowsGone() {
    for (TControl* c : {static_cast<TControl*>(grid->ArwU), static_cast<TControl*>(grid->ArwD),
                        static_cast<TControl*>(grid->ArwL), static_cast<TControl*>(grid->ArwR),
                        static_cast<TControl*>(grid->MoveButton)})
      EXPECT_FALSE(ControlOnScreen(c)) << c->ClassName() << " left on screen";
    EXPECT_EQ(grid->MoveForm, nullptr);
  }
  TRivErodovOzar* grid = nullptr;
};

TEST_F(RealGridMove, AColumnDraggedByItsHeaderLandsWhereDroppedWithTheArrowsOnTheWay) {
  grid->SetOptions(grid->Options() + goColMoving);
  grid->DragDropSettings()->ShowCells = false;
  const TPoint from = Mid(2, 0);
  const TPoint to = Mid(5, 4);
  PointAt(grid, from.X, from.Y);
  PressAt(grid, from.X, from.Y);
  PointAt(grid, (from.X + to.X) / 2, to.Y);
  PointAt(grid, to.X, to.Y);
  EXPECT_TRUE(ControlOnScreen(grid->ArwU));
  EXPECT_TRUE(ControlOnScreen(grid->ArwD));
  EXPECT_GT(PixelsOfColor(grid->ArwD, 0x00FF00), 10) << "the arrow is painted in its colour";
  EXPECT_TRUE(ControlOnScreen(grid->MoveButton));
  EXPECT_EQ(ActiveForm(), Zorvan) << "the windows of the move take no activation";
  ReleaseAt(grid, to.X, to.Y);
  EXPECT_EQ(grid->Cells(5, 3), "2:3");
  EXPECT_EQ(grid->Cells(2, 3), "3:3");
  ExpectMoveWindowsGone();
  ExpectMainWindowUsable();
}

TEST_F(RealGridMove, ARowDraggedWithThePictureOfItsCellsLandsAndEscapeCancelsTheNext) {
  grid->SetOptions(grid->Options() + goRowMoving);
  grid->DragDropSettings()->ShowCells = true;
  const TPoint from = Mid(0, 7);
  const TPoint to = Mid(3, 3);
  PointAt(grid, from.X, from.Y);
  PressAt(grid, from.X, from.Y);
  PointAt(grid, to.X, (from.Y + to.Y) / 2);
  PointAt(grid, to.X, to.Y);
  ASSERT_NE(grid->MoveForm, nullptr);
  EXPECT_TRUE(ControlOnScreen(grid->MoveForm));
  EXPECT_GT(PixelsOfColor(grid->MoveForm, clWhite), 100) << "the picture shows the row's cells";
  EXPECT_TRUE(ControlOnScreen(grid->ArwL));
  EXPECT_TRUE(ControlOnScreen(grid->ArwR));
  EXPECT_EQ(ActiveForm(), Zorvan);
  ReleaseAt(grid, to.X, to.Y);
  EXPECT_EQ(grid->Cells(1, 3), "1:7");
  ExpectMoveWindowsGone();

  PointAt(grid, Mid(0, 9).X, Mid(0, 9).Y);
  PressAt(grid, Mid(0, 9).X, Mid(0, 9).Y);
  PointAt(grid, to.X, to.Y + 10);
  PointAt(grid, to.X, to.Y);
  ASSERT_TRUE(ControlOnScreen(grid->ArwL));
  Key(grid, VK_ESCAPE);
  ExpectMoveWindowsGone();
  ReleaseAt(grid, to.X, to.Y);
  EXPECT_EQ(grid->Cells(1, 9), "1:9") << "the cancelled move moves nothing";
  ExpectMainWindowUsable();
}

TEST_F(RealGridMove, TheFixedColumnIsSizedByItsBorder) {
  grid->MouseActions()->SizeFixedCol = true;
  const int before = grid->ColWidths(0);
  const int y = Mid(0, 5).Y;
  MoveMouse(grid, before + 1, y);
  EXPECT_EQ(grid->ShownCursor(), crHSplit);
  PressAt(grid, before + 1, y);
  MoveMouse(grid, before + 20, y);
  MoveMouse(grid, before + 41, y);
  ReleaseAt(grid, before + 41, y);
  EXPECT_EQ(grid->ColWidths(0), before + 41);
  ExpectMainWindowUsable();
}

}  // namespace
