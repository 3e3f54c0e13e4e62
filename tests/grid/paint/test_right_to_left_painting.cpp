// A right-to-left grid: laid out from its right edge, with texts and pictures that still read
// left to right inside their mirrored cells.
#include "PaintFixture.h"
#include "classlib/ImgList.h"
#include "grid/base/RivObjLists.h"

namespace {

using namespace gridpaint;

class RightToLeftPaint : public PaintTest {
 protected:
  // The cell's content rectangle where a right-to-left grid shows it.
  TRect Mirrored(const TRect& R) const {
    const int w = grid_->ClientWidth();
    return Rect(w - R.Right, R.Top, w - R.Left, R.Bottom);
  }
  std::vector<TColor> Pixels() const {
    std::vector<TColor> p;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) p.push_back(At(x, y));
    return p;
  }
};

TEST_F(RightToLeftPaint, ShapesOfTheGridAreTheMirrorOfItsLeftToRightPaint) {
  // Header gradients and edges, cell colours and grid lines, without text or pictures.
  grid_->SetCellBackColor(2, 3, 0x2040E0);
  grid_->SetCellBackColor(4, 1, 0x20C040);
  Paint();
  const std::vector<TColor> ltr = Pixels();
  grid_->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(grid_->UseRightToLeftAlignment());
  Paint();
  const int w = grid_->ClientWidth(), h = grid_->ClientHeight();
  int differences = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differences += At(x, y) != ltr[y * 300 + (w - 1 - x)];
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(At(w - 1 - grid_->CellRect(2, 3).Left - 5, grid_->CellRect(2, 3).Top + 5), 0x2040E0);
}

TEST_F(RightToLeftPaint, TextAlignsFromTheRightAndPicturesAreNotMirrored) {
  // Left-aligned text of a right-to-left grid looks like right-aligned text of a left-to-right
  // one, moved into the mirrored cell.
  grid_->SetCells(1, 1, "Rb 12");
  grid_->SetDefaultAlignment(taRightJustify);
  // The sort glyph of column 2's header, which its text pushes near the cell's end.
  grid_->SetCells(2, 0, "Count");
  grid_->SortSettings()->SetShow(true);
  grid_->SortSettings()->Column = 2;
  Paint();
  auto inside = [](TRect R) { return Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2); };
  const int glyph = CountIn(inside(Content(2, 0)), 0x808080);
  const TRect cell = Content(1, 1);
  std::vector<TColor> expected;
  for (int y = cell.Top; y < cell.Bottom; ++y)
    for (int x = cell.Left; x < cell.Right; ++x) expected.push_back(At(x, y));
  grid_->SetDefaultAlignment(taLeftJustify);
  grid_->SetBiDiMode(bdRightToLeft);

  // A picture, red on its left half, blue on its right half, at the start of its cell.
  TBitmap picture(10, 10);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 5, 10));
  picture.Canvas()->Brush()->SetColor(clBlue);
  picture.Canvas()->FillRect(Rect(5, 0, 10, 10));
  grid_->AddBitmap(3, 2, &picture, false, haLeft, vaTop);
  Paint();

  const TRect m = Mirrored(cell);
  std::vector<TColor> shown;
  for (int y = m.Top; y < m.Bottom; ++y)
    for (int x = m.Left; x < m.Right; ++x) shown.push_back(At(x, y));
  EXPECT_EQ(shown, expected);

  const TRect p = Mirrored(Content(3, 2));
  int lastRed = -1, firstBlue = 10000;
  for (int y = p.Top; y < p.Bottom; ++y)
    for (int x = p.Left; x < p.Right; ++x) {
      if (At(x, y) == clRed) lastRed = std::max(lastRed, x);
      if (At(x, y) == clBlue) firstBlue = std::min(firstBlue, x);
    }
  ASSERT_GE(lastRed, 0);
  EXPECT_EQ(firstBlue, lastRed + 1) << "red still left of blue";
  EXPECT_GT(lastRed, (p.Left + p.Right) / 2) << "at the right, where the cell starts";

  EXPECT_GE(glyph, 8) << "the sort glyph's grey sides";
  EXPECT_EQ(CountIn(inside(Mirrored(Content(2, 0))), 0x808080), glyph) << "the whole glyph inside its header";
}

// Images of the grid's image list read left to right too, in each kind of image cell, and
// stand at the cell's start, its right end.
TEST_F(RightToLeftPaint, ImageListImagesAreNotMirrored) {
  TImageList images(nullptr);
  images.SetWidth(10);
  images.SetHeight(10);
  TBitmap picture(10, 10);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 5, 10));
  picture.Canvas()->Brush()->SetColor(clBlue);
  picture.Canvas()->FillRect(Rect(5, 0, 10, 10));
  images.Add(&picture);
  grid_->SetGridImages(&images);
  grid_->SetBiDiMode(bdRightToLeft);
  grid_->AddImageIdx(1, 1, 0, haLeft, vaTop);
  grid_->AddDataImage(2, 1, 0, haLeft, vaTop);
  grid_->SetCells(2, 1, "0");
  grid_->AddMultiImage(3, 1, 0, haLeft, vaTop);
  dynamic_cast<TIntList*>(grid_->GetCellImageIndexes(3, 1))->Add(0);
  Paint();
  for (int col = 1; col <= 3; ++col) {
    const TRect p = Mirrored(Content(col, 1));
    int lastRed = -1, firstBlue = 10000;
    for (int y = p.Top; y < p.Bottom; ++y)
      for (int x = p.Left; x < p.Right; ++x) {
        if (At(x, y) == clRed) lastRed = std::max(lastRed, x);
        if (At(x, y) == clBlue) firstBlue = std::min(firstBlue, x);
      }
    ASSERT_GE(lastRed, 0) << col;
    EXPECT_EQ(firstBlue, lastRed + 1) << "red still left of blue in column " << col;
    EXPECT_GT(lastRed, (p.Left + p.Right) / 2) << "at the cell's start in column " << col;
  }
}

// The background picture reads left to right too, placed or tiled, outside the cells and in
// them: each picture's red strip is followed by its green one, not by its blue rest.
TEST_F(RightToLeftPaint, TheBackgroundPictureIsNotMirrored) {
  TBitmap picture(40, 20);
  const TColor strips[] = {clRed, clLime, clBlue};
  const int widths[] = {5, 5, 30};
  for (int i = 0, x = 0; i < 3; x += widths[i++]) {
    picture.Canvas()->Brush()->SetColor(strips[i]);
    picture.Canvas()->FillRect(Rect(x, 0, x + widths[i], 20));
  }
  grid_->BackGround()->SetBitmap(&picture);
  grid_->BackGround()->SetLeft(240);
  grid_->BackGround()->SetTop(160);
  grid_->SetBiDiMode(bdRightToLeft);
  const struct {
    TBackGroundDisplay display;
    TBackGroundCells cells;
    int y;
  } cases[] = {{bdFixed, bcNormal, 170}, {bdTile, bcNormal, 170}, {bdTile, bcAll, 50}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.y);
    SCOPED_TRACE(k.display);
    grid_->BackGround()->SetDisplay(k.display);
    grid_->BackGround()->SetCells(k.cells);
    Paint();
    int ends = 0, wrong = 0;
    for (int x = 0; x + 1 < grid_->ClientWidth(); ++x)
      if (At(x, k.y) == clRed && At(x + 1, k.y) != clRed) {
        ++ends;
        wrong += At(x + 1, k.y) != ColorToRGB(clLime);
      }
    EXPECT_GT(ends, 0);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace

namespace {

// Records the areas the grid asks the window to repaint.
class TRepaintRecordingGrid : public TPaintedGrid {
 public:
  using TPaintedGrid::TPaintedGrid;
  std::vector<TRect> Areas;
  void InvalidateArea(const TRect& R) override {
    Areas.push_back(R);
    TPaintedGrid::InvalidateArea(R);
  }
};

// A repainted cell is repainted where it shows: mirrored in a right-to-left grid.
TEST(RightToLeftRepaint, ACellIsRepaintedWhereItShows) {
  std::unique_ptr<TPanel> parent(New<TPanel>(nullptr));
  parent->SetBounds(0, 0, 400, 300);
  auto* grid = New<TRepaintRecordingGrid>(parent.get());
  grid->SetParent(parent.get());
  grid->SetBounds(0, 0, 300, 200);
  grid->SetDefaultColWidth(40);
  grid->SetDefaultRowHeight(20);
  grid->HandleNeeded();
  const TRect cell = grid->CellRect(1, 1);
  const int w = grid->ClientWidth();
  for (bool rightToLeft : {false, true}) {
    grid->SetBiDiMode(rightToLeft ? bdRightToLeft : bdLeftToRight);
    grid->Areas.clear();
    grid->RepaintCell(1, 1);
    ASSERT_EQ(grid->Areas.size(), 1u);
    const TRect expected = rightToLeft ? Rect(w - cell.Right, cell.Top, w - cell.Left, cell.Bottom) : cell;
    EXPECT_EQ(grid->Areas[0], expected) << (rightToLeft ? "right to left" : "left to right");
  }
}

}  // namespace
