// The main window's grid under the real window system: the default look's gradient headers,
// the focus rectangle of the current cell, and a hint window over a cell whose hint is set.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "PaintFixture.h"
#include "app/ZorvanMain.h"
#include "classlib/Graphics.h"
#include "classlib/ToolTips.h"
#include "grid/model/RivErodovOzar.h"
#include "support/RealMouse.h"
#include "support/RealWindowFixture.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;
using gridpaint::Halved;

using RealGridPaint = RealWindowTest;

TEST_F(RealGridPaint, HeadersHaveTheLookGradientAndTheCurrentCellItsFocusRectangle) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  Settle();
  ASSERT_EQ(grid->Look(), glXP);
  // The header row: white at the top, the button face at the bottom, the darkened line below.
  const TRect header = Rect(grid->CellRect(1, 0).Left, 0, grid->CellRect(grid->ColCount() - 1, 0).Right,
                            grid->RowHeights(0));
  const int width = header.Width();
  EXPECT_GT(PixelsOfColorInWindow(grid, clWhite, header), width / 2) << "the white top line";
  EXPECT_GT(PixelsOfColorInWindow(grid, ColorToRGB(clBtnFace), header), width / 2) << "the gradient's end";
  EXPECT_GT(PixelsOfColorInWindow(grid, Halved(grid->FixedColor()), header), width / 2) << "the dark bottom line";

  // The focus rectangle inverts the current cell's colour along its edges.
  ClickAt(grid, grid->CellRect(2, 2).Left + 5, grid->CellRect(2, 2).Top + 5);
  ASSERT_TRUE(WaitFor([&] { return HasFocus(grid); }));
  const TRect cell = grid->CellRect(2, 2);
  const TColor inverted = ~ColorToRGB(grid->SelectionColor) & 0xFFFFFF;
  const int dots = PixelsOfColorInWindow(grid, inverted, cell);
  EXPECT_GT(dots, cell.Width() / 2) << "dots along the frame";
  EXPECT_EQ(PixelsOfColorInWindow(grid, inverted, grid->CellRect(3, 3)), 0) << "other cells have none";

  ExpectMainWindowUsable();
}

// Blocks are kept by real column: with a hidden column left of a block, the window shows the
// block's colour over the block's two shown columns and nowhere right of them.
TEST_F(RealGridPaint, AMergedBlockRightOfAHiddenColumnFillsItsShownColumns) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  ASSERT_GE(grid->ColCount(), 6);
  const TColor blockColor = 0x3080F0;
  grid->MergeCells(3, 2, 2, 1);  // real columns 3 and 4
  grid->GetCellProperties(3, 2)->SetBrushColor(blockColor);
  grid->HideColumn(1);  // the block shows in columns 2 and 3
  grid->Invalidate();
  Settle();
  const TRect block = grid->CellRect(2, 2);
  EXPECT_EQ(block, grid->CellRect(3, 2));
  ASSERT_TRUE(WaitFor([&] { return PixelsOfColorInWindow(grid, blockColor, block) > 0; }));
  for (const int col : {2, 3}) {
    const TRect part = grid->CalcCellRect(col, 2);
    EXPECT_GT(PixelsOfColorInWindow(grid, blockColor, part), part.Width() * part.Height() / 2) << col;
  }
  EXPECT_EQ(PixelsOfColorInWindow(grid, blockColor, grid->CalcCellRect(4, 2)), 0) << "right of the block";
  grid->UnHideColumn(1);
  grid->SplitCells(3, 2);
  ExpectMainWindowUsable();
}

TEST_F(RealGridPaint, AHintWindowAppearsOverACellWhoseHintIsSet) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  grid->OnGridHint = [](TObject*, int ARow, int ACol, String& Hint) {
    if (ACol == 2 && ARow == 3) Hint = "<b>species</b> count";
  };
  Settle();
  grid->ShowCellHint(2, 3);
  THintWindow* hint = grid->CellHintWindow();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(hint); }));
  const TRect cell = grid->CellRect(2, 3);
  const TPoint below = grid->ClientToScreen(Point(cell.Left, cell.Bottom));
  const TRect shown = ViewBounds(hint);
  EXPECT_EQ(Point(shown.Left, shown.Top), below);
  EXPECT_GT(PixelsOfColor(hint, ColorToRGB(clInfoBk)), shown.Width() * shown.Height() / 3);
  EXPECT_EQ(ActiveForm(), Zorvan) << "the hint does not take the activation";
  grid->ShowCellHint(1, 1);
  EXPECT_TRUE(WaitFor([&] { return !ControlOnScreen(hint); }));
  grid->OnGridHint = nullptr;
  ExpectMainWindowUsable();
}

TEST_F(RealGridPaint, AFloatingFooterShownOverTheMainGridIsPaintedBelowTheCells) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  Settle();
  TFloatingFooter* footer = grid->FloatingFooter();
  const TColor line = 0x40C0F0;
  footer->SetBorderColor(line);
  footer->SetHeight(26);
  footer->SetVisible(true);
  TFooterPanel* panel = grid->FooterPanel();
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(panel); }));
  const TRect shown = ViewBounds(panel);
  EXPECT_EQ(shown.Height(), 25);
  // The view stands in the grid's window, whose client area begins inside its frame.
  EXPECT_EQ(shown.Bottom, grid->ClientEdgeWidth() + grid->ClientHeight());
  int columns = 0;
  for (int c = 0; c < grid->ColCount(); ++c) columns += grid->ColWidths(c);
  const TRect area = Rect(0, 0, panel->Width(), panel->Height());
  EXPECT_EQ(PixelsOfColorInWindow(panel, line, area), columns) << "the border line over the columns";
  EXPECT_GT(PixelsOfColorInWindow(panel, clBlack, area), 0) << "the last row's texts";

  // Hidden again, the strip leaves the grid, and the window below still answers.
  footer->SetVisible(false);
  EXPECT_TRUE(WaitFor([&] { return !ControlOnScreen(panel); }));
  EXPECT_EQ(PixelsOfColorInWindow(grid, line, grid->ClientRect()), 0);
  ExpectMainWindowUsable();
}

// A mouse resting over the footer brings the footer's hint through the window system's hint
// machinery: the grid is asked for the column under the mouse, and its answer shows.
TEST_F(RealGridPaint, TheMouseRestingOverTheFloatingFooterAsksForItsColumnsHint) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  Settle();
  TFloatingFooter* footer = grid->FloatingFooter();
  footer->SetHeight(26);
  footer->SetVisible(true);
  footer->SetShowHint(true);
  std::vector<std::pair<int, int>> asked;
  grid->OnGridHint = [&](TObject*, int ARow, int ACol, String& Hint) {
    asked.emplace_back(ACol, ARow);
    Hint = "total of " + IntToStr(ACol);
  };
  TFooterPanel* panel = grid->FooterPanel();
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(panel); }));
  const TRect cell = grid->CellRect(2, grid->FixedRows());
  MoveMouse(panel, cell.Left + 5, panel->Height() / 2);
  ASSERT_TRUE(WaitFor([&] { return !asked.empty(); }, 4000)) << "the footer is never asked for a hint";
  EXPECT_EQ(asked.back(), std::make_pair(2, grid->RowCount() - 1));
  EXPECT_TRUE(WaitFor([&] { return ShownToolTip() == "total of 2"; })) << ShownToolTip();
  // Without its hint switched on the footer is not asked.
  footer->SetShowHint(false);
  asked.clear();
  MoveMouse(panel, cell.Left + 9, panel->Height() / 2);
  MoveMouse(panel, cell.Left + 5, panel->Height() / 2);
  WaitFor([] { return false; }, 1500);
  EXPECT_TRUE(asked.empty());
  grid->OnGridHint = nullptr;
  footer->SetVisible(false);
  ExpectMainWindowUsable();
}

// The footer's strip is a window of its own over the grid: it is drawn again whenever the grid
// is asked to be, and when the look changes.
TEST_F(RealGridPaint, TheFloatingFooterIsDrawnAgainWithTheGridAndOnALookChange) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  TFloatingFooter* footer = grid->FloatingFooter();
  footer->SetVisible(true);
  TFooterPanel* panel = grid->FooterPanel();
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(panel); }));
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"Invalidate", [&] { grid->Invalidate(); }},
      {"a look of its own colours", [&] { grid->SetLook(glCustom); }},
      {"a preset look", [&] { grid->SetLook(glXP); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaintCount(panel);
    Settle();
    const int before = PaintCount(panel);
    c.change();
    EXPECT_TRUE(WaitFor([&] { return PaintCount(panel) > before; }));
  }
  footer->SetVisible(false);
  ExpectMainWindowUsable();
}

TEST_F(RealGridPaint, AFloatingFooterShownBeforeItsWindowIsPaintedWhenTheWindowComesUp) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(10, 10, 500, 300);
  auto* grid = New<TRivErodovOzar>(form.get());
  grid->SetParent(form.get());
  grid->SetAlign(alClient);
  grid->SetColCount(4);
  grid->SetRowCount(8);
  TFloatingFooter* footer = grid->FloatingFooter();
  const TColor line = 0x40C0F0;
  footer->SetBorderColor(line);
  footer->SetHeight(26);
  footer->SetVisible(true);
  form->Show();
  TFooterPanel* panel = grid->FooterPanel();
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(panel); }));
  EXPECT_EQ(ViewBounds(panel).Bottom, grid->ClientEdgeWidth() + grid->ClientHeight());
  EXPECT_EQ(PixelsOfColorInWindow(panel, line, Rect(0, 0, panel->Width(), panel->Height())), 4 * grid->ColWidths(0));
  // The grid above the strip still repaints.
  grid->SetCells(1, 1, "x");
  const TRect cell = grid->CellRect(1, 1);
  EXPECT_TRUE(WaitFor([&] { return PixelsOfColorInWindow(grid, clBlack, cell) > 0; }));
  form->Close();
  ExpectMainWindowUsable();
}

TEST_F(RealGridPaint, ARightToLeftGridShowsItsCellsAndFooterFromItsRightEdge) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(10, 10, 500, 300);
  auto* grid = New<TRivErodovOzar>(form.get());
  grid->SetParent(form.get());
  grid->SetAlign(alClient);
  grid->SetColCount(4);
  grid->SetRowCount(8);
  grid->SetBiDiMode(bdRightToLeft);
  const TColor marked = 0x2040E0, line = 0x40C0F0;
  grid->SetCellBackColor(1, 2, marked);
  grid->SetCells(2, 3, "Rb");
  grid->FloatingFooter()->SetBorderColor(line);
  grid->FloatingFooter()->SetHeight(26);
  grid->FloatingFooter()->SetVisible(true);
  form->Show();
  TFooterPanel* panel = grid->FooterPanel();
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(panel); }));
  const int w = grid->ClientWidth();
  auto mirrored = [w](const TRect& R) { return Rect(w - R.Right, R.Top, w - R.Left, R.Bottom); };
  const TRect cell = grid->CellRect(1, 2);
  EXPECT_TRUE(WaitFor([&] { return PixelsOfColorInWindow(grid, marked, mirrored(cell)) > cell.Width() * cell.Height() / 2; }));
  EXPECT_EQ(PixelsOfColorInWindow(grid, marked, cell), 0) << "nothing where a left-to-right grid has it";
  EXPECT_GT(PixelsOfColorInWindow(grid, clBlack, mirrored(grid->CellRect(2, 3))), 0) << "the text";
  int columns = 0;
  for (int c = 0; c < grid->ColCount(); ++c) columns += grid->ColWidths(c);
  const int pw = panel->Width();
  EXPECT_EQ(PixelsOfColorInWindow(panel, line, Rect(pw - columns, 0, pw, 1)), columns) << "the footer from the right";
  EXPECT_EQ(PixelsOfColorInWindow(panel, line, Rect(0, 0, pw - columns, panel->Height())), 0);
  form->Close();
  ExpectMainWindowUsable();
}

TEST_F(RealGridPaint, ABalloonTooltipShowsTheTextOfTheCellTheMouseRestsOn) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  grid->Balloon()->InitialDelay = 100;
  grid->Balloon()->BackgroundColor = 0xE0FFFF;
  grid->Balloon()->SetEnable(true);
  TToolTipWindow* tip = nullptr;
  for (int i = 0; i < grid->ComponentCount() && tip == nullptr; ++i)
    tip = dynamic_cast<TToolTipWindow*>(grid->Components(i));
  ASSERT_NE(tip, nullptr);
  Settle();
  const TRect cell = grid->CellRect(2, 3);
  MoveMouse(grid, cell.Left + 5, cell.Top + 5);
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(tip); }));
  EXPECT_EQ(WideToUtf8(tip->ShownText()), grid->Cells(2, 3));
  // The stem's tip stands at the mouse, the box below it.
  const TPoint mouse = grid->ClientToScreen(Point(cell.Left + 5, cell.Top + 5));
  const TRect shown = ViewBounds(tip);
  EXPECT_EQ(shown.Top, mouse.Y);
  EXPECT_LE(shown.Left, mouse.X);
  EXPECT_GT(PixelsOfColor(tip, 0xE0FFFF), shown.Width() * shown.Height() / 3);
  EXPECT_EQ(ActiveForm(), Zorvan) << "the balloon does not take the activation";

  // The next cell's balloon follows the mouse there; leaving the grid takes it away.
  const TRect next = grid->CellRect(3, 3);
  MoveMouse(grid, next.Left + 5, next.Top + 5);
  ASSERT_TRUE(WaitFor([&] { return ControlOnScreen(tip) && WideToUtf8(tip->ShownText()) == grid->Cells(3, 3); }));
  MoveMouse(Zorvan, 2, Zorvan->ClientHeight() - 2);
  EXPECT_TRUE(WaitFor([&] { return !ControlOnScreen(tip); }));
  grid->Balloon()->SetEnable(false);
  ExpectMainWindowUsable();
}

}  // namespace
