// The grid's background outside its cells and the sizing lines.
#include "PaintFixture.h"
#include "classlib/Menus.h"

namespace {

using namespace gridpaint;

using GridBackground = PaintTest;

// A horizontal gradient from Color to ColorTo is checked only at points outside the cells: right
// of column 4 and below row 5.
TEST_F(GridBackground, GradientFillsOnlyWhereNoCellIs) {
  // 5 columns of 40 and 6 rows of 20 in a 300 x 200 client: room right of and below the cells.
  grid_->BackGround()->SetDisplay(bdGradientHorz);
  grid_->BackGround()->SetColor(0x0000FF);
  grid_->BackGround()->SetColorTo(0xFF0000);
  Paint();
  // right and bottom are the first pixel column and row past the last cell, one beyond the Right
  // of column 4 and the Bottom of row 5.
  const int right = grid_->CellRect(4, 0).Right + 1, bottom = grid_->CellRect(0, 5).Bottom + 1;
  // Red ($0000FF) at the client's left, below the rows, blue at its right.
  EXPECT_GT(At(0, bottom + 5) & 0xFF, 0xF0u);
  // A TColor shifted right by 16 leaves its blue byte, so a red sample keeps that byte under 0x10.
  EXPECT_LT(At(0, bottom + 5) >> 16, 0x10u);
  EXPECT_GT(At(299, 10) >> 16, 0xF0u);
  EXPECT_LT(At(299, 10) & 0xFF, 0x10u);
  const TColor mid = At(150, bottom + 5);
  EXPECT_NE(mid, 0x0000FF);
  EXPECT_NE(mid, 0xFF0000);
  // Two points at the same x but different heights match, as they must when the colour depends on
  // x alone.
  EXPECT_EQ(At(right + 20, 10), At(right + 20, bottom + 20)) << "a horizontal gradient";
  // The rectangle stops one pixel short of right and bottom, so it holds cells only and no
  // gradient pixel may be found in it.
  EXPECT_EQ(CountIn(Rect(0, 0, right - 1, bottom - 1), 0x0000FF), 0) << "no cell is painted over";
  // No end colour: nothing.
  grid_->BackGround()->SetColorTo(clNone);
  // With clNone as the end colour no gradient is drawn, and the background sample is the grid's
  // own Color in RGB.
  Paint();
  EXPECT_EQ(At(0, bottom + 5), ColorToRGB(grid_->Color()));
}

TEST_F(GridBackground, NothingWhenTheLastRowAndColumnAreBothOutOfView) {
  grid_->SetColCount(30);
  grid_->SetRowCount(40);
  grid_->BackGround()->SetDisplay(bdGradientVert);
  grid_->BackGround()->SetColor(0x0000FF);
  // Start and end colours are equal, so every pixel the gradient paints is exactly 0x0000FF and
  // counting that colour finds them all.
  grid_->BackGround()->SetColorTo(0x0000FF);
  // Only the fixed cells take their slice of the gradient; the rest of the client area is cells.
  grid_->BackGround()->SetCells(bcFixed);
  Paint();
  const TRect first = grid_->CellRect(1, 1);
  // Thirty columns and forty rows fill the client, so nothing from the first scrolling cell to the
  // corner is left to the gradient.
  EXPECT_EQ(CountIn(Rect(first.Left + 1, first.Top + 1, 300, 200), 0x0000FF), 0);
  // Stopping two pixels above the first scrolling row keeps the count inside the fixed row's
  // slice.
  EXPECT_GT(CountIn(Rect(0, 0, 300, first.Top - 2), 0x0000FF), 0) << "the fixed row shows its slice";
}

TEST_F(GridBackground, PictureIsTiledFromTheFirstScrollingCell) {
  // An 8 x 8 green tile with one marker pixel at (3, 3) lets the tile origin be read back from
  // where the marker lands.
  TBitmap tile(8, 8);
  tile.Canvas()->Brush()->SetColor(0x00A000);
  tile.Canvas()->FillRect(Rect(0, 0, 8, 8));
  tile.Canvas()->SetPixel(3, 3, 0xA00000);
  grid_->BackGround()->SetBitmap(&tile);
  Paint();
  const int bottom = grid_->CellRect(0, 5).Bottom + 1;
  EXPECT_GT(CountIn(Rect(0, bottom, 300, 200), 0x00A000), 1000);
  // Tiles start one pixel above and left of the first scrolling cell (moved by the margin).
  const TRect first = grid_->CellRect(1, 1);
  const int x0 = first.Left + grid_->XYOffset().X - 1, y0 = first.Top + grid_->XYOffset().Y - 1;
  int y = y0;
  while (y + 3 < bottom) y += 8;
  EXPECT_EQ(At(x0 + 3, y + 3), 0xA00000);
  // The marker one tile further right shows the picture repeats rather than being drawn once.
  EXPECT_EQ(At(x0 + 11, y + 3), 0xA00000);
  const int right = grid_->CellRect(4, 0).Right;
  EXPECT_GT(CountIn(Rect(first.Left + 1, first.Top + 1, right, bottom - 1), 0x00A000), 0)
      << "normal cells without a colour of their own show the picture too";
  EXPECT_EQ(CountIn(Rect(0, 0, right, first.Top - 2), 0x00A000), 0) << "fixed cells do not with bcNormal";
}

// A sizing line drawn a second time over the same place undoes the first, which a copy of the
// canvas taken before proves pixel by pixel.
TEST_F(GridBackground, SizingLineDrawnTwiceLeavesTheCanvasAsItWas) {
  TCanvas* c = Paint();
  TBitmap before(300, 200);
  before.Canvas()->CopyRect(Rect(0, 0, 300, 200), c, Rect(0, 0, 300, 200));
  auto differing = [&] {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) n += c->Pixel(x, y) != before.Canvas()->Pixel(x, y);
    return n;
  };
  // The sizing lines paint onto FPaintCanvas, so it points at the painted canvas here and is
  // cleared at the end.
  grid_->FPaintCanvas = c;
  grid_->DrawColSizingLine(57);
  const int once = differing();
  EXPECT_GT(once, 50) << "a dotted line down the grid";
  // A dotted line down a 200 pixel client changes at most one pixel per row.
  EXPECT_LE(once, 200);
  grid_->DrawColSizingLine(57);
  EXPECT_EQ(differing(), 0);
  grid_->DrawRowSizingLine(33);
  EXPECT_GT(differing(), 75);
  grid_->DrawRowSizingLine(33);
  EXPECT_EQ(differing(), 0);
  grid_->FPaintCanvas = nullptr;
}

TEST_F(GridBackground, TheDesignPanelFindsItsEntriesAndActsOnTheirClicks) {
  grid_->SetDesigning(true);
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->SetName("Tahoma");
  measure.Canvas()->Font()->SetSize(8);
  const int h = measure.Canvas()->TextHeight("gh");
  const TRect R = grid_->ClientRect();
  // The panel's top sits three text lines plus 16 pixels above the client's bottom, in the same
  // font the panel uses; the entry points are placed from it.
  const int top = R.Bottom - (3 * h + 16);
  // Points inside each entry as the panel lays them out.
  const TPoint allowEdit = Point(R.Right - 140, top + h + 10);
  const TPoint setLook = Point(R.Right - 145, top + 2 * h + 12);
  const TPoint close = Point(R.Right - 8, top + 4);
  const struct {
    TPoint at;
    int entry;
  } cases[] = {{allowEdit, 1}, {setLook, 2}, {close, 3}, {Point(R.Right - 100, top - 5), -1}, {Point(5, 5), -1}};
  for (const auto& k : cases) EXPECT_EQ(grid_->DesignHelperHitTest(k.at.X, k.at.Y), k.entry) << k.at.X << "," << k.at.Y;

  // The designer's hit test: an entry takes the click.
  EXPECT_EQ(grid_->Perform(CM_DESIGNHITTEST, 0, MakeLParam(allowEdit.X, allowEdit.Y)), 1);
  EXPECT_EQ(grid_->Perform(CM_DESIGNHITTEST, 0, MakeLParam(5, 5)), 0);

  const bool editing = grid_->Options().Contains(goEditing);
  grid_->DesignHelperClick(allowEdit.X, allowEdit.Y);
  EXPECT_NE(grid_->Options().Contains(goEditing), editing);

  grid_->DesignHelperClick(setLook.X, setLook.Y);
  TPopupMenu* menu = nullptr;
  // The look menu is the first popup menu among the grid's owned components.
  for (int i = 0; i < grid_->ComponentCount() && menu == nullptr; ++i) menu = dynamic_cast<TPopupMenu*>(grid_->Components(i));
  ASSERT_NE(menu, nullptr);
  String captions, checked;
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    captions += menu->Items()->Items(i)->Caption() + ";";
    if (menu->Items()->Items(i)->Checked()) checked += menu->Items()->Items(i)->Caption();
  }
  EXPECT_EQ(captions, "Standard;Soft;Classic;VAV;ListView;Office 2007;Windows XP;Windows Vista;Windows 7;");
  String current;
  TRivErodovOzar::GetLookDisplayName(grid_->Look(), current);
  // The look's display name lacks the blank the menu caption has for Office 2007.
  EXPECT_EQ(checked, current == "Office2007" ? "Office 2007" : current) << "the current look is checked";
  // Item 7 in the caption list is Windows Vista, hence glVista.
  menu->Items()->Items(7)->Click();
  EXPECT_EQ(grid_->Look(), glVista);

  grid_->DesignHelperClick(close.X, close.Y);
  EXPECT_FALSE(grid_->ShowDesignHelper());
  EXPECT_EQ(grid_->DesignHelperHitTest(allowEdit.X, allowEdit.Y), 1) << "the hit test itself does not look";
  grid_->DesignHelperClick(allowEdit.X, allowEdit.Y);
  EXPECT_NE(grid_->Options().Contains(goEditing), editing) << "a closed panel takes no clicks";
  grid_->SetDesigning(false);
}

// The panel is where its hit test finds it, at the client's bottom right, and reads left to right
// on a right-to-left grid too.
TEST_F(GridBackground, TheDesignPanelOfARightToLeftGridIsTheSameAtTheBottomRight) {
  grid_->SetDesigning(true);
  const TRect R = grid_->ClientRect();
  const TRect panel = Rect(R.Right - 150, R.Bottom - 40, R.Right, R.Bottom);
  auto pixels = [&] {
    std::vector<TColor> p;
    for (int y = panel.Top; y < panel.Bottom; ++y)
      for (int x = panel.Left; x < panel.Right; ++x) p.push_back(At(x, y));
    return p;
  };
  Paint();
  const std::vector<TColor> ltr = pixels();
  // More than half the bottom-right rectangle in clInfoBk confirms the panel is there before the
  // two directions are compared.
  ASSERT_GT(CountIn(panel, clInfoBk), panel.Width() * panel.Height() / 2);
  grid_->SetBiDiMode(bdRightToLeft);
  Paint();
  EXPECT_TRUE(pixels() == ltr);
  EXPECT_EQ(CountIn(Rect(0, panel.Top, R.Right - 150, R.Bottom), clInfoBk), 0);
  grid_->SetDesigning(false);
}

}  // namespace
