// The grid's scroll messages, the in-cell scroll bar, hints on hover and the procedure the grid
// puts in front of an inplace editor link's control, driven by window messages.
#include "InteractionFixture.h"

#include <functional>

#include "classlib/HintWindow.h"
#include "classlib/ScrollBar.h"
#include "classlib/StdCtrls.h"
#include "grid/editing/GridEditLink.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/interaction/GridInteractionTypes.h"
#include "grid/paint/HTMLHintWindow.h"
#include "grid/tools/SearchPanel.h"
#include "support/RealWindows.h"

namespace {

TPoint Middle(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class GridScrollingTest : public InteractionGridTest {
 protected:
  void Hover(int ACol, int ARow) {
    const TPoint p = Middle(grid->CellRect(ACol, ARow));
    MoveTo(p.X, p.Y, false);
  }
  void Tick() { grid->Perform(WM_TIMER, TRivErodovOzar::GridTimerID, 0); }
  static WPARAM Code(Word Sb, int Pos = 0) { return Sb | (static_cast<WPARAM>(Pos) << 16); }
};

TEST_F(GridScrollingTest, TheInCellBarStandsInAScrollBarCellUnderTheMouse) {
  grid->AddScrollBar(3, 4, false);
  grid->SetScrollProp(3, 4, TScrollProp{10, 100});
  grid->SetScrollPosition(3, 4, 7);
  grid->AddScrollBar(5, 4, false);
  grid->SetScrollProp(5, 4, TScrollProp{100, 100});  // all of it in view: no bar
  Hover(3, 4);
  TScrollBar* bar = grid->CellScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Parent(), grid);
  const TRect r = grid->CellRect(3, 4);
  EXPECT_EQ(bar->Left() + bar->Width(), r.Right - grid->GridLineWidth());
  EXPECT_EQ(bar->Width(), 17);
  EXPECT_EQ(bar->Top(), r.Top + grid->GridLineWidth());
  EXPECT_EQ(bar->Kind(), sbVertical);
  EXPECT_EQ(bar->Max(), 100);
  EXPECT_EQ(bar->PageSize(), 10);
  EXPECT_EQ(bar->Position(), 7);
  EXPECT_EQ(grid->CellScrollBarCell(), (TPoint{3, 4}));
  Hover(5, 4);
  EXPECT_FALSE(bar->Visible());
  Hover(3, 4);
  EXPECT_TRUE(bar->Visible());
  Hover(1, 1);
  EXPECT_FALSE(bar->Visible());
  EXPECT_EQ(grid->CellScrollBarCell(), (TPoint{-1, -1}));  Hover(3, 4);
  ASSERT_TRUE(bar->Visible());
  grid->SetTopRow(grid->TopRow() + 1);
  EXPECT_FALSE(bar->Visible()) << "scrolled away from under the bar";
}

// Over a block whose base row is hidden the bar is the base's, as the cell shows it: it stands
// there for the base's bar and moves the base's position; a bar of the standing-in cell's own
// does not stand.
TEST_F(GridScrollingTest, OverABlockWhoseBaseRowIsHiddenTheBarIsTheBases) {
  for (const bool baseHasBar : {true, false}) {
    SCOPED_TRACE(baseHasBar ? "the base's bar" : "the standing-in cell's own bar");
    grid->Perform(WM_MOUSEMOVE, 0, 0);
    grid->UnHideRowsAll();
    grid->SplitAllCells();
    for (int row : {3, 4}) {
      grid->RemoveScrollBar(3, row);
      grid->RemoveCheckBox(3, row);
    }
    const int bar = baseHasBar ? 3 : 4;
    grid->AddScrollBar(3, bar, false);
    grid->SetScrollProp(3, bar, TScrollProp{10, 100});
    grid->SetScrollPosition(3, bar, 7);
    grid->AddCheckBox(3, 7 - bar, false, false);
    grid->MergeCells(3, 3, 1, 2);
    grid->HideRow(3);
    Hover(3, 3);
    TScrollBar* shown = grid->CellScrollBar();
    EXPECT_EQ(shown != nullptr && shown->Visible(), baseHasBar);
    if (!baseHasBar || shown == nullptr) continue;
    EXPECT_EQ(shown->Position(), 7);
    shown->ScrollRequest(SB_LINEDOWN, 0);
    EXPECT_EQ(grid->GetScrollPosition(3, 3), 8) << "the base's position, through the cell in its stead";
  }
}

// The bar keeps to its cell when the cell is resized: at its right edge and as tall as it.
TEST_F(GridScrollingTest, TheInCellBarFollowsItsCellsNewSize) {
  grid->AddScrollBar(3, 4, false);
  grid->SetScrollProp(3, 4, TScrollProp{10, 100});
  Hover(3, 4);
  TScrollBar* bar = grid->CellScrollBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->Visible());
  grid->SetColWidths(3, grid->ColWidths(3) + 48);
  grid->SetColWidths(2, grid->ColWidths(2) + 10);
  grid->SetRowHeights(4, grid->RowHeights(4) + 20);
  const TRect r = grid->CellRect(3, 4);
  EXPECT_EQ(bar->Left() + bar->Width(), r.Right - grid->GridLineWidth());
  EXPECT_EQ(bar->Top(), r.Top + grid->GridLineWidth());
  EXPECT_EQ(bar->Height(), r.Height() - 2 * grid->GridLineWidth());
}

// Rows or columns that move under the in-cell bar take its cell away: the bar does not stay
// over the cell that now lies there, and comes back over its cell at its new place.
TEST_F(GridScrollingTest, TheInCellBarLeavesWhenItsCellMoves) {
  struct Case {
    const char* Name;
    std::function<void(TInteractionGrid&)> Change;
    TPoint Moved;  // the bar's cell afterwards
  };
  const Case cases[] = {
      {"row inserted above", [](TInteractionGrid& g) { g.InsertRows(2, 1); }, {3, 5}},
      {"row removed above", [](TInteractionGrid& g) { g.RemoveRows(2, 1); }, {3, 3}},
      {"column inserted left", [](TInteractionGrid& g) { g.InsertCols(1, 1); }, {4, 4}},
      {"rows swapped", [](TInteractionGrid& g) { g.SwapRows(4, 6); }, {3, 6}},
      {"row hidden above", [](TInteractionGrid& g) { g.HideRow(2); }, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    grid->AddScrollBar(3, 4, false);
    grid->SetScrollProp(3, 4, TScrollProp{10, 100});
    Hover(3, 4);
    TScrollBar* bar = grid->CellScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Visible());
    c.Change(*grid);
    ASSERT_EQ(grid->GetCellType(c.Moved.X, c.Moved.Y), ctScrollbar);
    EXPECT_FALSE(bar->Visible() && grid->CellScrollBarCell() != c.Moved)
        << "the bar stands over cell " << grid->CellScrollBarCell().X << "," << grid->CellScrollBarCell().Y;
    Hover(c.Moved.X, c.Moved.Y);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Top(), grid->CellRect(c.Moved.X, c.Moved.Y).Top + grid->GridLineWidth());
    TearDown();
  }
}

TEST_F(GridScrollingTest, TheInCellBarMovesItsCellsPositionAndNeverTheGrid) {
  grid->AddScrollBar(3, 4, false);
  grid->SetScrollProp(3, 4, TScrollProp{10, 100});
  Hover(3, 4);
  TScrollBar* bar = grid->CellScrollBar();
  ASSERT_NE(bar, nullptr);
  std::vector<std::vector<int>> events;
  grid->OnScrollCell = [&](TObject*, int ACol, int ARow, int Pos, int Min, int Max) {
    events.push_back({ACol, ARow, Pos, Min, Max});
  };
  const int top = grid->TopRow();
  struct Step {
    Word Code;
    int Pos;
    int Expected;
  };
  const Step steps[] = {{SB_LINEDOWN, 0, 1},   {SB_PAGEDOWN, 0, 11},   {SB_THUMBTRACK, 50, 50},
                        {SB_THUMBPOSITION, 80, 50}, {SB_LINEUP, 0, 49}, {SB_PAGEUP, 0, 39},
                        {SB_THUMBTRACK, 500, 91}};  // kept within the range less the page
  for (const Step& s : steps) {
    bar->ScrollRequest(s.Code, s.Pos);
    EXPECT_EQ(grid->GetScrollPosition(3, 4), s.Expected) << s.Code;
    EXPECT_EQ(bar->Position(), s.Expected) << s.Code;
  }
  EXPECT_EQ(grid->TopRow(), top);
  ASSERT_EQ(events.size(), std::size(steps));
  EXPECT_EQ(events.front(), (std::vector<int>{3, 4, 1, 0, 100}));
}

TEST_F(GridScrollingTest, DraggingTheThumbShowsTheTargetRowInAHint) {
  grid->ScrollHints = shVertical;
  grid->Perform(WM_VSCROLL, Code(SB_THUMBTRACK, 5), 0);
  ASSERT_NE(grid->ScrollHintWindow(), nullptr);
  EXPECT_TRUE(grid->ScrollHintShowing());
  EXPECT_TRUE(grid->ScrollHintWindow()->Active());
  EXPECT_EQ(grid->ScrollHintWindow()->Caption(), "Row : 6");
  auto* window = dynamic_cast<THTMLHintWindow*>(grid->ScrollHintWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->TextHeight(), window->CalcHintRect(1000, "Row : 6", nullptr).Height()) << "on one line";
  EXPECT_EQ(grid->ScrollHintWindow()->Color(), grid->HintColor);
  EXPECT_EQ(grid->TopRow(), 1) << "without ScrollSynch the cells wait for the thumb";
  grid->Perform(WM_VSCROLL, Code(SB_ENDSCROLL), 0);
  EXPECT_FALSE(grid->ScrollHintShowing());
  EXPECT_FALSE(grid->ScrollHintWindow()->Active());

  grid->Perform(WM_HSCROLL, Code(SB_THUMBTRACK, 2), 0);
  EXPECT_FALSE(grid->ScrollHintShowing()) << "columns have no hint under shVertical";

  grid->ScrollHints = shBoth;
  grid->ScrollSynch = true;
  grid->OnScrollHint = [](TObject*, int ARow, String& Hint) { Hint = "to " + IntToStr(ARow); };
  grid->Perform(WM_VSCROLL, Code(SB_THUMBTRACK, 9), 0);
  EXPECT_EQ(grid->ScrollHintWindow()->Caption(), "to 10");
  EXPECT_EQ(grid->TopRow(), 10) << "ScrollSynch scrolls while the thumb moves";
  grid->Perform(WM_HSCROLL, Code(SB_THUMBTRACK, 2), 0);
  EXPECT_EQ(grid->ScrollHintWindow()->Caption(), "to 3");
}

// A proportional bar counts pixels: a tall row takes its share of the track, and a thumb
// dragged to a pixel brings the row there to the top.
TEST_F(GridScrollingTest, ProportionalBarsCountPixels) {
  const int line = grid->GridLineWidth();
  const int h = grid->RowHeights(1);
  grid->SetRowHeights(5, 400);
  const TGridScrollInfo rows = grid->ScrollInfo(SB_VERT);
  EXPECT_EQ(rows.Page, grid->VisibleRowCount());
  grid->SetScrollProportional(true);
  grid->SetTopRow(6);
  const TGridScrollInfo pixels = grid->ScrollInfo(SB_VERT);
  const int before = 4 * (h + line) + 400 + line;  // rows 1..5
  EXPECT_EQ(pixels.Position, before);
  EXPECT_EQ(pixels.Page, grid->ClientHeight() - (grid->RowHeights(0) + line));
  EXPECT_EQ(pixels.Max, before + (rows.Max + 1 - 6) * (h + line));
  grid->Perform(WM_VSCROLL, Code(SB_THUMBPOSITION, 0), 0);
  EXPECT_EQ(grid->TopRow(), 1);
  grid->Perform(WM_VSCROLL, Code(SB_THUMBPOSITION, 4 * (h + line) + 150), 0);
  EXPECT_EQ(grid->TopRow(), 5) << "into the tall row, short of its middle";
  grid->Perform(WM_VSCROLL, Code(SB_THUMBPOSITION, before - 2), 0);
  EXPECT_EQ(grid->TopRow(), 6);
  grid->Perform(WM_VSCROLL, Code(SB_LINEDOWN), 0);
  EXPECT_EQ(grid->TopRow(), 7) << "lines stay rows";
  grid->SetScrollProportional(false);
  EXPECT_EQ(grid->ScrollInfo(SB_VERT).Position, 6);
}

TEST_F(GridScrollingTest, AHintShowsWhenTheMouseRestsOnACellAndGoesWhenItLeaves) {
  grid->OnGridHint = [](TObject*, int ARow, int ACol, String& Hint) {
    if (ACol == 2 && ARow == 3) Hint = "resting";
  };
  Hover(2, 3);
  Tick();
  EXPECT_EQ(grid->CellHintWindow(), nullptr) << "no hints while ShowHint is off";
  grid->ShowHint = true;
  Tick();
  ASSERT_NE(grid->CellHintWindow(), nullptr);
  EXPECT_TRUE(grid->CellHintWindow()->Active());
  EXPECT_EQ(grid->CellHintWindow()->Caption(), "resting");
  auto* window = dynamic_cast<THTMLHintWindow*>(grid->CellHintWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->TextHeight(), window->CalcHintRect(1000, "resting", nullptr).Height()) << "on one line";
  Hover(2, 3);
  Tick();
  EXPECT_TRUE(grid->CellHintWindow()->Active()) << "moving within the cell keeps it";
  Hover(4, 3);
  EXPECT_FALSE(grid->CellHintWindow()->Active()) << "the next cell has no hint";
  Tick();
  EXPECT_FALSE(grid->CellHintWindow()->Active());
  Hover(2, 3);
  Tick();
  EXPECT_TRUE(grid->CellHintWindow()->Active());
  grid->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(grid->CellHintWindow()->Active());
  Hover(2, 3);
  Tick();
  const TPoint p = Middle(grid->CellRect(2, 3));
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(p.X, p.Y));
  EXPECT_FALSE(grid->CellHintWindow()->Active()) << "a press takes the hint away";
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(p.X, p.Y));
}

TEST_F(GridScrollingTest, TheHintOfACellFollowsTheHintSettings) {
  grid->SetCells(3, 5, "<b>bold</b> text");
  grid->SetCells(4, 5, "a text far too long to fit into the width of its cell");
  // Asked as the hint machinery asks a control: CM_HINTSHOW with the hint's information.
  auto hintOf = [&](int ACol, int ARow) {
    THintInfo info;
    info.CursorPos = Middle(grid->CellRect(ACol, ARow));
    EXPECT_EQ(grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.HintColor, grid->HintColor);
    return info.HintStr;
  };
  struct Case {
    bool Cells, Large, HTML;
    int Col, Row;
    String Expected;
  };
  const Case cases[] = {
      {false, false, false, 3, 5, ""},
      {true, false, false, 3, 5, "bold text"},
      {true, false, true, 3, 5, "<b>bold</b> text"},
      {true, false, false, 3, 0, ""},  // a fixed cell
      {false, true, false, 3, 5, ""},  // it fits
      {false, true, false, 4, 5, "a text far too long to fit into the width of its cell"},
  };
  for (const Case& c : cases) {
    grid->HintShowCells = c.Cells;
    grid->HintShowLargeText = c.Large;
    grid->HTMLHint = c.HTML;
    EXPECT_EQ(hintOf(c.Col, c.Row), c.Expected) << c.Cells << c.Large << c.HTML << " " << c.Col << "," << c.Row;
  }
  // The fixed-last-row footer's row holds no data; a preview footer's last row does.
  grid->HintShowCells = true;
  grid->HintShowLargeText = false;
  grid->SetTopRow(grid->RowCount() - grid->VisibleRowCount());
  for (const TFooterStyle style : {fsFixedLastRow, fsColumnPreview, fsCustomPreview}) {
    grid->FloatingFooter()->SetFooterStyle(style);
    grid->FloatingFooter()->SetVisible(true);
    EXPECT_EQ(hintOf(3, 39), style == fsFixedLastRow ? "" : "3:39") << style;
  }
  grid->FloatingFooter()->SetVisible(false);
  grid->SetTopRow(grid->FixedRows());
  grid->HintShowCells = true;
  grid->OnGridHint = [](TObject*, int, int, String& Hint) { Hint = "[" + Hint + "]"; };
  EXPECT_EQ(hintOf(3, 5), "[bold text]") << "the event has the last word";
}

// A search's highlight is no part of a plain hint: neither its tags nor the references it
// wrote for the text's own angles show.
TEST_F(GridScrollingTest, TheHintOfAHighlightedCellShowsItsTextAsItWas) {
  struct Case {
    bool Cells;
    int Col;
    String Text, Found, Expected;
  };
  const Case cases[] = {
      {true, 3, "x < y & z", "y", "x < y & z"},
      {true, 3, "<b>bold</b> text", "text", "bold text"},
      {false, 4, "a < b: a text far too long to fit into the width of its cell", "far",
       "a < b: a text far too long to fit into the width of its cell"},
  };
  for (const Case& c : cases) {
    grid->SetCells(c.Col, 5, c.Text);
    grid->HilightInCell(false, c.Col, 5, c.Found);
    ASSERT_NE(grid->Cells(c.Col, 5), c.Text);
    grid->HintShowCells = c.Cells;
    grid->HintShowLargeText = !c.Cells;
    THintInfo info;
    info.CursorPos = Middle(grid->CellRect(c.Col, 5));
    grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, c.Expected) << c.Text;
  }
}

// A merged block is one cell to its hint: over any of its cells the hint is the block's, the
// event names the block's base, and moving inside the block keeps the hint standing.
TEST_F(GridScrollingTest, TheHintOfAMergedBlockIsTheBlocksWhereverTheMouseRests) {
  grid->MergeCells(2, 4, 3, 2);
  grid->SetCells(2, 4, "block");
  grid->HintShowCells = true;
  std::vector<TPoint> asked;
  grid->OnGridHint = [&](TObject*, int ARow, int ACol, String&) { asked.push_back(TPoint{ACol, ARow}); };
  for (int c = 2; c <= 4; ++c)
    for (int r = 4; r <= 5; ++r) {
      THintInfo info;
      info.CursorPos = Middle(grid->PlatformCellRect(c, r));
      grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
      EXPECT_EQ(info.HintStr, "block") << c << "," << r;
      EXPECT_EQ(asked.back(), (TPoint{2, 4})) << c << "," << r;
    }
  grid->OnGridHint = nullptr;
  grid->ShowHint = true;
  const TPoint away = Middle(grid->CellRect(6, 5));
  MoveTo(away.X, away.Y, false);
  const TRect base = grid->PlatformCellRect(2, 4);
  MoveTo(base.Left + 3, base.Top + 3, false);
  Tick();
  ASSERT_NE(grid->CellHintWindow(), nullptr);
  ASSERT_TRUE(grid->CellHintWindow()->Active());
  const TPoint covered = Middle(grid->PlatformCellRect(4, 5));
  MoveTo(covered.X, covered.Y, false);
  EXPECT_TRUE(grid->CellHintWindow()->Active()) << "still over the same block";
  MoveTo(away.X, away.Y, false);
  EXPECT_FALSE(grid->CellHintWindow()->Active());
}

// A grid of four columns and Rows rows filling a form of its own (not yet shown), for the tests
// that need the grid in a real window.
TRivErodovOzar* FourColumnGridOn(TForm* Form, int Rows) {
  Form->SetBounds(100, 100, 520, 300);
  TRivErodovOzar* grid = New<TRivErodovOzar>(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 0, 500, 260);
  grid->SetColCount(4);
  grid->SetRowCount(Rows);
  return grid;
}

// The footer row drawn by the floating footer is hidden in the grid: a write into it repaints
// the footer panel, which shows it, also inside an update block that holds back every other
// repaint.
TEST(GridScrollingFooter, AWriteIntoTheHiddenLastRowRepaintsTheFooter) {
  RealWindows::Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  TRivErodovOzar* grid = FourColumnGridOn(form.get(), 40);
  form->Show();
  grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
  grid->FloatingFooter()->SetVisible(true);
  RealWindows::Settle();
  std::vector<int> painted;
  grid->OnFooterPaint = [&](TObject*, int ACol, TCanvas*, TRect) { painted.push_back(ACol); };
  // Inside an update block the grid repaints nothing (its footer neither) until the block ends.
  grid->BeginUpdate();
  grid->SetCells(2, 2, "a data row");
  RealWindows::Settle();
  EXPECT_TRUE(painted.empty());
  grid->SetCells(2, grid->RowCount() - 1, "total");
  RealWindows::Settle();
  EXPECT_FALSE(painted.empty()) << "the footer shows the written row";
  grid->EndUpdate();
  grid->OnFooterPaint = nullptr;
}

// With the search footer shown, the bar's line-down stops once the last row stands clear above
// the footer. Where the rows in view fill the client exactly, the last row is just out of view:
// it is not clear, and the line-down still brings it up above the footer. (Every height over
// two rows, so that one of them fills the client exactly whatever the row heights.) Without
// fixed columns and scrolled to the right, column 0 is out of view, the last row is not.
TEST_F(GridScrollingTest, LineDownBringsTheLastRowAboveTheSearchFooterWhereTheRowsFillTheClient) {
  grid->SetColCount(20);
  grid->SearchFooter()->SetVisible(true);
  for (bool scrolledRight : {false, true}) {
    grid->SetFixedCols(scrolledRight ? 0 : 1);
    for (int h = 330; h < 330 + 2 * (grid->RowHeights(1) + grid->GridLineWidth()); ++h) {
      grid->SetBounds(0, 0, 600, h);
      grid->SetTopRow(1);
      grid->SetLeftCol(scrolledRight ? 5 : grid->FixedCols());
      for (int i = 0; i < 60; ++i) grid->Perform(WM_VSCROLL, Code(SB_LINEDOWN), 0);
      const TRect last = grid->CellRect(grid->LeftCol(), grid->RowCount() - 1);
      EXPECT_GT(last.Bottom, last.Top) << "the last row in view at height " << h << ", " << scrolledRight;
      EXPECT_LE(last.Bottom, grid->ClientHeight() - grid->SearchPanel()->Height() + 2) << h << ", " << scrolledRight;
    }
  }
}

// The footer shows the hidden last row also where the grid is not scrolled down to it: a change
// of that row's look without a text write (a check box set, cells merged or split) shows there too.
TEST(GridScrollingFooter, ALookChangeInTheHiddenLastRowRepaintsTheFooter) {
  struct Case {
    const char* what;
    std::function<void(TRivErodovOzar*, int Last)> run;
  };
  const Case cases[] = {
      {"check box set", [](TRivErodovOzar* g, int last) { g->SetCheckBoxState(1, last, true); }},
      {"check box toggled", [](TRivErodovOzar* g, int last) { g->ToggleCheckBox(1, last); }},
      {"merged", [](TRivErodovOzar* g, int last) { g->MergeCells(2, last, 2, 1); }},
      {"split", [](TRivErodovOzar* g, int last) { g->SplitCells(2, last); }},
  };
  RealWindows::Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  TRivErodovOzar* grid = FourColumnGridOn(form.get(), 40);
  grid->AddCheckBox(1, grid->RowCount() - 1, false, false);
  form->Show();
  grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
  grid->FloatingFooter()->SetVisible(true);
  RealWindows::Settle();
  std::vector<int> painted;
  grid->OnFooterPaint = [&](TObject*, int ACol, TCanvas*, TRect) { painted.push_back(ACol); };
  for (const Case& k : cases) {
    RealWindows::Settle();
    painted.clear();
    k.run(grid, grid->RowCount() - 1);
    RealWindows::Settle();
    EXPECT_FALSE(painted.empty()) << k.what;
  }
  grid->OnFooterPaint = nullptr;
}

// Switching proportional bars on or off shows the bar in the units its thumb is read in at
// once: a thumb dragged next lands where the bar shows it.
TEST(GridScrollingFooter, SwitchingProportionalBarsShowsTheBarInItsNewUnits) {
  RealWindows::Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  TRivErodovOzar* grid = FourColumnGridOn(form.get(), 300);
  form->Show();
  grid->SetTopRow(30);
  RealWindows::Settle();
  ASSERT_EQ(RealWindows::ScrollBarPosition(grid, true), 29);
  for (bool on : {true, false}) {
    grid->SetScrollProportional(on);
    RealWindows::Settle();
    const int pixels = 29 * (grid->RowHeights(1) + grid->GridLineWidth());
    EXPECT_EQ(RealWindows::ScrollBarPosition(grid, true), on ? pixels : 29) << on;
  }
}

class TInplaceTextLink : public TEditLink {
 public:
  using TEditLink::TEditLink;
  TWinControl* GetEditControl() override { return Edit; }
  void CreateEditor(TWinControl* AParent) override {
    if (Edit == nullptr) {
      Edit = New<TEdit>(this);
      Edit->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); };
    }
    Edit->SetParent(AParent);
  }
  String GetEditorValue() override { return Edit != nullptr ? Edit->Text() : String(); }
  void SetEditorValue(const String& s) override {
    if (Edit != nullptr) Edit->SetText(s);
  }
  TEdit* Edit = nullptr;
};

// With goTabs the grid stands in front of an inplace link's control so that the control asks
// for arrows, Tab and characters; the control's own procedure answers everything else and is
// back alone once the edit ends.
TEST_F(GridScrollingTest, AnInplaceLinksControlAsksForTabAndArrowsInATabbingGrid) {
  auto* link = New<TInplaceTextLink>(form_.get());
  grid->SetEditLink(link);
  grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& AEditor) {
    if (ACol == 2) AEditor = edCustom;
  };
  grid->SetOptions(grid->Options() + goEditing + goTabs);
  grid->FocusCell(2, 2);
  Press(VK_F2);
  ASSERT_NE(link->Edit, nullptr);
  ASSERT_TRUE(link->Edit->Visible());
  TMessage own{WM_GETDLGCODE, 0, 0, 0};
  link->Edit->WndProc(own);
  ASSERT_EQ(own.Result & DLGC_WANTTAB, 0) << "an edit of its own lets Tab move the focus";
  const LRESULT wanted = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
  EXPECT_EQ(link->Edit->Perform(WM_GETDLGCODE, 0, 0), wanted);
  EXPECT_EQ(link->Edit->Perform(WM_GETTEXTLENGTH, 0, 0), 3) << "other messages reach the control";
  grid->SetOptions(grid->Options() - goTabs);
  EXPECT_EQ(link->Edit->Perform(WM_GETDLGCODE, 0, 0), own.Result) << "without goTabs the control answers";
  grid->SetOptions(grid->Options() + goTabs);
  KeyInput(link->Edit, WM_KEYDOWN, VK_ESCAPE);
  EXPECT_FALSE(link->Edit->Visible());
  EXPECT_EQ(link->Edit->Perform(WM_GETDLGCODE, 0, 0), own.Result);
  grid->SetEditLink(nullptr);
}

// An edit in progress rides along when the columns scroll under fixed columns, mirrored in a
// right-to-left grid: the editor covers its cell as long as it shows, hides while the cell is
// out of view and comes back with the typed text.
TEST_F(GridScrollingTest, AnOpenEditorFollowsItsCellAcrossHorizontalScrollsInBothDirections) {
  for (const bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    TearDown();
    SetUp();
    grid->SetFixedCols(1);
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 120);
    grid->SetOptions(grid->Options() + goEditing);
    if (rtl) grid->SetBiDiMode(bdRightToLeft);
    grid->FocusCell(3, 3);
    grid->Perform(WM_KEYDOWN, VK_F2, 0);
    TInplaceEdit* edit = grid->InplaceEditor();
    ASSERT_NE(edit, nullptr);
    edit->SetText("typed");
    auto expectOverCell = [&] {
      ASSERT_TRUE(edit->Visible());
      const TRect cell = grid->CellRect(3, 3);
      const int left = rtl ? grid->ClientWidth() - cell.Right + 1 : cell.Left;
      EXPECT_EQ(edit->Left(), left);
      EXPECT_EQ(edit->Width(), cell.Width() - 1);
    };
    expectOverCell();
    grid->Perform(WM_HSCROLL, Code(SB_LINEDOWN), 0);
    ASSERT_EQ(grid->LeftCol(), 2);
    expectOverCell();
    grid->Perform(WM_HSCROLL, Code(SB_LINEDOWN), 0);
    grid->Perform(WM_HSCROLL, Code(SB_LINEDOWN), 0);
    ASSERT_EQ(grid->LeftCol(), 4);
    EXPECT_FALSE(edit->Visible()) << "its cell is under the fixed column or gone";
    grid->Perform(WM_HSCROLL, Code(SB_LINEUP), 0);
    grid->Perform(WM_HSCROLL, Code(SB_LINEUP), 0);
    grid->Perform(WM_HSCROLL, Code(SB_ENDSCROLL), 0);
    expectOverCell();
    EXPECT_EQ(edit->Text(), "typed");
    EXPECT_EQ(grid->Col(), 3);
  }
}

}  // namespace

// Columns that all fit: the proportional horizontal bar goes, unless the grid keeps it.
TEST_F(GridScrollingTest, AProportionalHorizontalBarOverColumnsThatFitStaysOnlyWhenKept) {
  grid->SetScrollProportional(true);
  int total = 0;
  for (int c = 0; c < grid->ColCount(); ++c) total += grid->ColWidths(c) + grid->GridLineWidth();
  ASSERT_LT(total, grid->ClientWidth());
  for (const TScrollBarAlways always : {saNone, saVert, saHorz, saBoth}) {
    SCOPED_TRACE(static_cast<int>(always));
    grid->SetScrollBarAlways(always);
    EXPECT_EQ(grid->ScrollInfo(SB_HORZ).Visible, always == saHorz || always == saBoth);
    grid->SetColWidths(3, 2000);
    EXPECT_TRUE(grid->ScrollInfo(SB_HORZ).Visible) << "columns wider than the grid";
    grid->SetColWidths(3, 64);
  }
}

// No editor stands over a check box cell after a scroll either way (the box closes it when it
// comes); one over a text cell stays.
TEST_F(GridScrollingTest, ScrollingClosesTheEditorOfACheckBoxCell) {
  grid->SetOptions(grid->Options() + goEditing);
  for (const UINT msg : {WM_HSCROLL, WM_VSCROLL}) {
    for (const int col : {3, 4}) {
      SCOPED_TRACE(testing::Message() << (msg == WM_HSCROLL ? "horizontal " : "vertical ") << col);
      grid->FocusCell(col, 3);
      grid->ShowInplaceEdit();
      // the box comes while the editor stands over the cell
      grid->AddCheckBox(3, 3, false, false);
      grid->Perform(msg, Code(SB_ENDSCROLL), 0);
      EXPECT_EQ(grid->EditorMode(), col == 4);
      grid->HideInplaceEdit();
      grid->RemoveCheckBox(3, 3);
    }
  }
}

// With the current cell shown in the headers, a selection set elsewhere repaints the header
// cells of the cell left and of the new one.
TEST_F(GridScrollingTest, ASelectionSetElsewhereRepaintsTheActiveHeaders) {
  grid->SetActiveCellShow(true);
  grid->FocusCell(2, 2);
  grid->Repainted.clear();
  grid->WholeRepaints = 0;
  grid->SetSelection(TGridRect{4, 6, 5, 7});
  ASSERT_EQ(grid->Col(), 5);
  ASSERT_EQ(grid->Row(), 7);
  const auto repainted = [&](int ACol, int ARow) {
    if (grid->WholeRepaints > 0) return true;
    const TRect c = grid->CellRect(ACol, ARow);
    for (const TRect& r : grid->Repainted)
      if (r.Left <= c.Left && r.Top <= c.Top && r.Right >= c.Right && r.Bottom >= c.Bottom) return true;
    return false;
  };
  EXPECT_TRUE(repainted(2, 0));
  EXPECT_TRUE(repainted(0, 2));
  EXPECT_TRUE(repainted(5, 0));
  EXPECT_TRUE(repainted(0, 7));
}
