// A progress pie in a cell fills its swept part and nothing outside its 20-pixel box.
#include "PaintFixture.h"

namespace {

class ProgressPiePaint : public gridpaint::PaintTest {};

TEST_F(ProgressPiePaint, FillsOnlyTheSweptPartOfItsBox) {
  grid_->SetRowHeights(1, 30);
  grid_->AddProgressPie(1, 1, clRed, 40);
  Paint();
  const TRect cell = grid_->CellRect(1, 1);
  const int inCell = CountIn(cell, clRed);
  EXPECT_GT(inCell, 40) << "the swept part";
  EXPECT_LT(inCell, 20 * 20 / 2) << "less than half of the box for 40 percent";
  EXPECT_EQ(CountIn(Rect(0, 0, 300, 200), clRed), inCell) << "nothing red outside the cell";
}

}  // namespace
