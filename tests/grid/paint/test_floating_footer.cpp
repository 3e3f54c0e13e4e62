// The floating footer: column results in the footer row and their following of edits, showing
// and hiding, the preview template, the panel's columns and clicks, and its painting.
#include <climits>
#include <cmath>

#include "PaintFixture.h"
#include "classlib/Forms.h"
#include "classlib/HintWindow.h"
#include "classlib/WinApi.h"
#include "support/HostileNumbers.h"

namespace {

using namespace gridpaint;

class FloatingFooterTest : public PaintTest {
 protected:
  TFloatingFooter* Footer() { return grid_->FloatingFooter(); }
  void ShowFooter() {
    Footer()->SetHeight(24);
    Footer()->SetVisible(true);
  }
  void SetCalc(int ACol, TColumnCalcType Type) {
    grid_->GetCellProperties(ACol, grid_->RowCount() - 1)->SetCalcType(Type);
  }
  String FooterText(int ACol) { return grid_->Cells(ACol, grid_->RowCount() - 1); }
};

TEST_F(FloatingFooterTest, ColumnResultsOverAThousandRowsFollowTypedEdits) {
  // Row 0 fixed, rows 1..999 data holding r / 2, row 1000 the footer.
  grid_->SetColCount(8);
  grid_->SetRowCount(1001);
  for (int c = 1; c < 8; ++c)
    for (int r = 1; r <= 999; ++r) grid_->SetCells(c, r, FloatToStr(r / 2.0));
  ShowFooter();
  const TColumnCalcType types[] = {acSUM, acAVG, acMIN, acMAX, acCOUNT, acCUSTOM, acNONE};
  for (int c = 1; c < 8; ++c) SetCalc(c, types[c - 1]);
  grid_->SetCells(7, 1000, "untouched");
  grid_->OnCalcFooter = [](TObject*, int ACol, int ARow, String& Value) {
    Value = "col " + IntToStr(ACol) + " row " + IntToStr(ARow);
  };
  grid_->CalcFooter(-1);
  // Sum of r / 2 for r = 1..999 is 999 * 1000 / 4; the average divides by 999 rows.
  EXPECT_EQ(FooterText(1), "249750.00");
  EXPECT_EQ(FooterText(2), "250.00");
  EXPECT_EQ(FooterText(3), "0.50");
  EXPECT_EQ(FooterText(4), "499.50");
  EXPECT_EQ(FooterText(5), "999");
  EXPECT_EQ(FooterText(6), "col 6 row 1000");
  EXPECT_EQ(FooterText(7), "untouched");

  // A value typed into a cell moves the results.
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  parent_->SetParent(form.get());
  form->Show();
  grid_->SetOptions(grid_->Options() + goEditing);
  grid_->SetFocus();
  grid_->GotoCell(1, 10);
  for (char ch : String("1005")) {
    KeyInput(FindControl(GetFocus()), WM_KEYDOWN, static_cast<Word>(ch));
    KeyInput(FindControl(GetFocus()), WM_CHAR, static_cast<unsigned char>(ch));
  }
  KeyInput(FindControl(GetFocus()), WM_KEYDOWN, VK_RETURN);
  KeyInput(FindControl(GetFocus()), WM_CHAR, '\r');
  Application->ProcessMessages();
  ASSERT_EQ(grid_->Cells(1, 10), "1005");
  EXPECT_EQ(FooterText(1), "250750.00") << "5 became 1005";
  EXPECT_EQ(FooterText(4), "499.50") << "other columns keep theirs";
  parent_->SetParent(nullptr);
}

// A minimum or maximum whose first cell holds no number shows nothing, and the columns after it
// are still worked out: the calculation runs inside edits, so nothing may raise out of it.
TEST_F(FloatingFooterTest, AMinimumOrMaximumStartingOnANonNumberShowsNothing) {
  grid_->SetColCount(5);
  grid_->SetRowCount(4);
  ShowFooter();
  SetCalc(1, acMIN);
  SetCalc(2, acMAX);
  SetCalc(3, acMIN);
  SetCalc(4, acSUM);
  for (const char* first : {"x", "NaN", "INF", "-INF"}) {
    SCOPED_TRACE(first);
    for (int c = 1; c <= 4; ++c) {
      grid_->SetCells(c, 1, c == 3 ? "7" : first);
      grid_->SetCells(c, 2, "2");
      grid_->SetCells(c, 3, "stale");
    }
    grid_->SetCells(4, 1, "5");
    EXPECT_NO_THROW(grid_->CalcFooter(-1));
    EXPECT_EQ(FooterText(1), "");
    EXPECT_EQ(FooterText(2), "");
    EXPECT_EQ(FooterText(3), "2.00");
    EXPECT_EQ(FooterText(4), "7.00");
  }
}

// Each hostile number beside a 1 in a summed and an averaged column: the footer raises
// nothing, skips what reads as no number and shows the sum and the average as doubles.
TEST_F(FloatingFooterTest, HostileNumbersInTheSumAndTheAverage) {
  grid_->SetColCount(3);
  grid_->SetRowCount(4);
  ShowFooter();
  SetCalc(1, acSUM);
  SetCalc(2, acAVG);
  for (const THostileNumber& n : kHostileNumbers) {
    SCOPED_TRACE(n.Name);
    for (int c = 1; c <= 2; ++c) {
      grid_->SetCells(c, 1, "1");
      grid_->SetCells(c, 2, n.Text);
    }
    EXPECT_NO_THROW(grid_->CalcFooter(-1));
    const double counted = std::isfinite(n.Value) && n.Text[0] != 'N' ? n.Value : 0.0;
    EXPECT_DOUBLE_EQ(StrToFloat(FooterText(1)), 1 + counted) << FooterText(1);
    EXPECT_DOUBLE_EQ(StrToFloat(FooterText(2)), (1 + counted) / 2) << FooterText(2);
  }
}

TEST_F(FloatingFooterTest, CountLeavesOutTheFooterAndHiddenRowsCountWhenAsked) {
  grid_->SetColCount(3);
  grid_->SetRowCount(10);
  for (int r = 1; r <= 8; ++r) grid_->SetCells(1, r, IntToStr(r));
  ShowFooter();
  SetCalc(1, acSUM);
  SetCalc(2, acCOUNT);
  grid_->CalcFooter(-1);
  EXPECT_EQ(FooterText(2), "8") << "1 fixed row, 10 rows";
  EXPECT_EQ(FooterText(1), "36.00");
  // Hidden rows: one (the case that could take the footer row itself) and three.
  for (int hidden : {1, 3}) {
    grid_->UnHideRowsAll();
    grid_->HideRows(2, 1 + hidden);
    Footer()->CalculateHiddenRows = true;
    grid_->CalcFooter(-1);
    EXPECT_EQ(FooterText(1), "36.00") << hidden << " hidden rows counted";
    EXPECT_EQ(FooterText(2), "8");
    Footer()->CalculateHiddenRows = false;
    grid_->CalcFooter(-1);
    double expected = 36;
    for (int r = 2; r <= 1 + hidden; ++r) expected -= r;
    EXPECT_EQ(FooterText(1), FormatFloat("0.00", expected)) << hidden << " hidden rows left out";
  }
  // Nothing is calculated while hidden, in another style or with the calculation off.
  grid_->UnHideRowsAll();
  grid_->SetCells(1, 9, "kept");
  Footer()->EnableCalculation = false;
  grid_->CalcFooter(1);
  EXPECT_EQ(FooterText(1), "kept");
}

// A footer calculation of a column outside the grid, past the last one up to the largest index
// or before the first down to the smallest (only -1 means every column), ends at once and
// leaves the footer row as it was.
TEST_F(FloatingFooterTest, AColumnOutsideTheGridCalculatesNothing) {
  grid_->SetColCount(3);
  grid_->SetRowCount(5);
  for (int r = 1; r <= 3; ++r) grid_->SetCells(1, r, IntToStr(r));
  ShowFooter();
  SetCalc(1, acSUM);
  grid_->SetCells(1, 4, "kept");
  for (int col : {3, 4, INT_MAX, -2, INT_MIN}) {
    grid_->CalcFooter(col);
    EXPECT_EQ(FooterText(1), "kept") << col;
    EXPECT_EQ(grid_->AllColCount(), 3) << col;
  }
}

// A footer cell a merged block covers shows the block: its result is not written, neither into
// the block's base in the data rows above nor into a base beside it in the footer row.
TEST_F(FloatingFooterTest, AFooterCellABlockCoversKeepsTheBlocksValue) {
  grid_->SetColCount(4);
  grid_->SetRowCount(6);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) grid_->SetCells(c, r, IntToStr(r * c));
  ShowFooter();
  for (int c = 1; c <= 3; ++c) SetCalc(c, acSUM);
  grid_->MergeCells(1, 4, 1, 2);  // the last data row's cell reaching over the footer cell
  grid_->MergeCells(2, 5, 2, 1);  // a footer block over two columns
  grid_->CalcFooter(-1);
  EXPECT_EQ(grid_->Cells(1, 4), "4");
  EXPECT_EQ(grid_->Cells(2, 5), "20.00");  // its own column's sum, not column 3's over it
  EXPECT_EQ(grid_->Cells(3, 4), "12");
  EXPECT_TRUE(grid_->CheckGridRules({}, false).empty());
}

// The footer row is recalculated only while the grid itself counts the footer as shown: not
// while it is hidden, in a preview style, with the calculation off, or put aside by a sort.
TEST_F(FloatingFooterTest, AFooterTheGridDoesNotShowIsNotCalculated) {
  grid_->SetColCount(2);
  grid_->SetRowCount(5);
  for (int r = 1; r <= 3; ++r) grid_->SetCells(1, r, IntToStr(r));
  struct Case {
    const char* Name;
    void (*Set)(TPaintedGrid*, bool);
  } const cases[] = {
      {"hidden", [](TPaintedGrid* g, bool On) { g->FloatingFooter()->SetVisible(!On); }},
      {"preview style",
       [](TPaintedGrid* g, bool On) { g->FloatingFooter()->SetFooterStyle(On ? fsColumnPreview : fsFixedLastRow); }},
      {"calculation off", [](TPaintedGrid* g, bool On) { g->FloatingFooter()->EnableCalculation = !On; }},
      {"put aside by a sort", [](TPaintedGrid* g, bool On) { g->FFooterSuspended = On; }},
  };
  ShowFooter();
  SetCalc(1, acSUM);
  for (const Case& k : cases) {
    grid_->SetCells(1, 4, "kept");
    k.Set(grid_, true);
    grid_->CalcFooter(-1);
    EXPECT_EQ(FooterText(1), "kept") << k.Name;
    k.Set(grid_, false);
    grid_->CalcFooter(-1);
    EXPECT_EQ(FooterText(1), "6.00") << k.Name;
  }
}

// Outside its painting the footer's canvas measures text in the footer's font.
TEST_F(FloatingFooterTest, TheFootersCanvasMeasuresInItsFontAtAnyTime) {
  ShowFooter();
  grid_->FooterPanel()->Font()->SetSize(20);
  TCanvas* canvas = grid_->FooterCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Font()->Size(), 20);
  const int wide = canvas->TextWidth("footer");
  grid_->FooterPanel()->Font()->SetSize(8);
  EXPECT_LT(grid_->FooterCanvas()->TextWidth("footer"), wide);
}

TEST_F(FloatingFooterTest, ShowingAndHidingTheLastRowFooter) {
  ShowFooter();
  EXPECT_EQ(grid_->FixedFooters(), 1);
  EXPECT_TRUE(grid_->FloatingFooterVisible());
  EXPECT_TRUE(grid_->FooterPanel()->Visible());
  EXPECT_EQ(grid_->FooterPanel()->Height(), 23);
  Footer()->SetFooterStyle(fsColumnPreview);
  EXPECT_EQ(grid_->FixedFooters(), 1) << "until Visible is written again";
  Footer()->SetVisible(true);
  EXPECT_EQ(grid_->FixedFooters(), 0);
  Footer()->SetFooterStyle(fsFixedLastRow);
  Footer()->SetVisible(false);
  EXPECT_EQ(grid_->FixedFooters(), 0);
  EXPECT_FALSE(grid_->FooterPanel()->Visible());
  EXPECT_EQ(grid_->FooterPanel()->Height(), 0);
}

TEST_F(FloatingFooterTest, TheLastRowIsBlankInTheGridAndShownInThePanel) {
  grid_->SetCells(1, 5, "total");
  Paint();
  const TRect last = Content(1, 5);
  const int withText = CountIn(last, clBlack);
  ASSERT_GT(withText, 0);
  ShowFooter();
  Footer()->SetColor(0x40C0C0);
  Footer()->SetBorderColor(0x0000FF);
  Paint();
  EXPECT_EQ(CountIn(last, clBlack), 0) << "the grid's own last row is blank";

  TFooterPanel* panel = grid_->FooterPanel();
  panel->SetBounds(0, 0, 300, 23);
  TBitmap strip(300, 23);
  panel->PaintTo(strip.Canvas());
  TCanvas* c = strip.Canvas();
  int width = 0;
  for (int col = 0; col < grid_->ColCount(); ++col) width += grid_->ColWidths(col);
  EXPECT_EQ(c->Pixel(5, 0), 0x0000FF) << "the border line";
  EXPECT_EQ(c->Pixel(width - 3, 0), 0x0000FF);
  EXPECT_EQ(c->Pixel(width + 5, 0), ColorToRGB(grid_->Color())) << "right of the columns";
  EXPECT_EQ(c->Pixel(width + 5, 12), ColorToRGB(grid_->Color()));
  int text = 0;
  for (int y = 1; y < 23; ++y)
    for (int x = grid_->ColWidths(0); x < grid_->ColWidths(0) + grid_->ColWidths(1); ++x)
      text += c->Pixel(x, y) == ColorToRGB(clBlack);
  EXPECT_GT(text, withText / 2) << "the last row's text in its column";
}

// Blocks are kept by real column: a merged footer cell right of a hidden column is painted
// once, from its first shown column across both of its shown columns.
TEST_F(FloatingFooterTest, MergedFooterCellRightOfAHiddenColumnSpansItsShownColumns) {
  grid_->SetColCount(6);
  grid_->SetCells(3, 5, "sum");
  grid_->MergeCells(3, 5, 2, 1);  // real columns 3 and 4
  grid_->HideColumn(1);           // shown as columns 2 and 3
  ShowFooter();
  std::vector<std::pair<int, TRect>> painted;
  grid_->OnFooterPaint = [&](TObject*, int ACol, TCanvas*, TRect R) { painted.emplace_back(ACol, R); };
  TFooterPanel* panel = grid_->FooterPanel();
  panel->SetBounds(0, 0, 300, 23);
  TBitmap strip(300, 23);
  panel->PaintTo(strip.Canvas());
  std::vector<int> cols;
  for (const auto& p : painted) cols.push_back(p.first);
  EXPECT_EQ(cols, (std::vector<int>{1, 2, 4}));
  for (const auto& p : painted) {
    if (p.first != 2) continue;
    EXPECT_EQ(p.second.Right, 4 * 40 - 1) << "across shown columns 2 and 3";
  }
}

TEST_F(FloatingFooterTest, RightToLeftPanelLaysItsColumnsFromItsRightEdge) {
  grid_->SetCells(1, 5, "total");
  grid_->SetBiDiMode(bdRightToLeft);
  ShowFooter();
  Footer()->SetColor(0x40C0C0);
  Footer()->SetBorderColor(0x0000FF);
  TFooterPanel* panel = grid_->FooterPanel();
  panel->SetBounds(0, 0, 300, 23);
  TBitmap strip(300, 23);
  panel->PaintTo(strip.Canvas());
  TCanvas* c = strip.Canvas();
  const int w0 = grid_->ColWidths(0), w1 = grid_->ColWidths(1);
  int width = 0;
  for (int col = 0; col < grid_->ColCount(); ++col) width += grid_->ColWidths(col);
  EXPECT_EQ(c->Pixel(294, 0), 0x0000FF) << "the border line from the right";
  EXPECT_EQ(c->Pixel(300 - width + 2, 0), 0x0000FF);
  EXPECT_EQ(c->Pixel(300 - width - 5, 12), ColorToRGB(grid_->Color())) << "left of the columns";
  int text = 0, elsewhere = 0;
  for (int y = 1; y < 23; ++y)
    for (int x = 0; x < 300; ++x) {
      const bool black = c->Pixel(x, y) == ColorToRGB(clBlack);
      (x >= 300 - w0 - w1 && x < 300 - w0 ? text : elsewhere) += black;
    }
  EXPECT_GT(text, 0) << "the last row's text in its mirrored column";
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(panel->ColumnAt(299 - (w0 + 5)), 1) << "clicks and hints mirror too";
}

TEST_F(FloatingFooterTest, PreviewTemplateTakesTheCurrentRowsTexts) {
  grid_->SetCells(2, 3, "17");
  EXPECT_EQ(FillFooterTemplate(grid_, "Total: <#2> of <#x>", 3), "Total: 17 of ");
  EXPECT_EQ(FillFooterTemplate(grid_, "<#2><#2> <#99> <# no end", 3), "1717  <# no end");
  // A placeholder names a shown column, as the column preview does: hidden ones do not count.
  grid_->SetCells(3, 3, "21");
  grid_->SetCells(4, 3, "25");
  grid_->HideColumn(2);
  EXPECT_EQ(FillFooterTemplate(grid_, "<#2>/<#3>/<#4>", 3), "21/25/");
  grid_->UnHideColumn(2);
}

TEST_F(FloatingFooterTest, PanelColumnsClicksAndHints) {
  grid_->SetColCount(4);
  ShowFooter();
  TFooterPanel* panel = grid_->FooterPanel();
  const int w = grid_->ColWidths(0);
  EXPECT_EQ(panel->ColumnAt(w / 2), grid_->LeftCol() - 1) << "over the fixed columns";
  EXPECT_EQ(panel->ColumnAt(w + 5), 1);
  EXPECT_EQ(panel->ColumnAt(2 * w + 5), 2);
  EXPECT_EQ(panel->ColumnAt(4 * w + 5), -1) << "right of the last column";

  int clicks = 0;
  std::vector<std::pair<int, int>> cells;
  grid_->OnClick = [&](TObject* Sender) { clicks += Sender == grid_; };
  grid_->OnClickCell = [&](TObject*, int ARow, int ACol) { cells.emplace_back(ARow, ACol); };
  grid_->OnGridHint = [](TObject*, int ARow, int ACol, String& Hint) {
    Hint = IntToStr(ACol) + "/" + IntToStr(ARow);
  };
  Footer()->SetShowHint(true);
  EXPECT_EQ(panel->HintAt(2 * w + 5), "2/5") << "the same column as a click there";
  EXPECT_EQ(panel->LastHintX(), 2);
  panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(2 * w + 5, 5));
  panel->Perform(WM_LBUTTONUP, 0, MakeLParam(2 * w + 5, 5));
  panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(4 * w + 5, 5));
  panel->Perform(WM_LBUTTONUP, 0, MakeLParam(4 * w + 5, 5));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{5, 2}})) << "no cell right of the last column";
  panel->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(panel->LastHintX(), -1);
}

// The hint machinery asks the panel for the hint of the column under the mouse; the grid's
// OnGridHint answers it, and the panel's ShowHint lets it show.
TEST_F(FloatingFooterTest, TheHintMachineryAsksThePanelForTheColumnsHint) {
  grid_->SetColCount(4);
  ShowFooter();
  TFooterPanel* panel = grid_->FooterPanel();
  const int w = grid_->ColWidths(0);
  int asked = 0;
  grid_->OnGridHint = [&](TObject*, int ARow, int ACol, String& Hint) {
    ++asked;
    Hint = IntToStr(ACol) + "/" + IntToStr(ARow);
  };
  Footer()->SetShowHint(true);
  THintInfo info;
  EXPECT_TRUE(AskControlHint(panel, TPoint{3 * w + 5, 5}, info));
  EXPECT_EQ(info.HintStr, "3/5");
  EXPECT_EQ(asked, 1);
  Footer()->SetShowHint(false);
  EXPECT_FALSE(AskControlHint(panel, TPoint{3 * w + 5, 5}, info)) << "asked, but nothing shows";
  grid_->OnGridHint = nullptr;
}

TEST_F(FloatingFooterTest, FooterPanelNeedsAGridForOwner) {
  std::unique_ptr<TPanel> owner(New<TPanel>(nullptr));
  EXPECT_THROW(TFooterPanel{owner.get()}, EInvalidCast);
}

// The panel answers the hint machinery's ask with the column's hint, and moving to another
// column cancels the hint shown.
TEST_F(FloatingFooterTest, HintsAreAskedOfThePanelAndCancelledByAMoveToAnotherColumn) {
  grid_->SetColCount(4);
  ShowFooter();
  TFooterPanel* panel = grid_->FooterPanel();
  const int w = grid_->ColWidths(0);
  grid_->OnGridHint = [](TObject*, int ARow, int ACol, String& Hint) { Hint = IntToStr(ACol) + "/" + IntToStr(ARow); };
  Footer()->SetShowHint(true);
  THintInfo info;
  info.CursorPos = TPoint{2 * w + 5, 5};
  panel->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, "2/5");
  const int cancelled = Application->Hooks.HintsCancelled;
  panel->Perform(WM_MOUSEMOVE, 0, MakeLParam(2 * w + 9, 5));
  EXPECT_EQ(Application->Hooks.HintsCancelled, cancelled) << "same column";
  panel->Perform(WM_MOUSEMOVE, 0, MakeLParam(3 * w + 5, 5));
  EXPECT_EQ(Application->Hooks.HintsCancelled, cancelled + 1);
}

}  // namespace
