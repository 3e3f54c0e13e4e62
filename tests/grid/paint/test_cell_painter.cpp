// The cell painter: header fills and edges of the looks, the headers of the current cell, the
// sorted column's header, per-cell borders, the focus rectangle, the text switches and the order
// in which one cell is drawn.
#include <algorithm>
#include <functional>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Clipbrd.h"
#include "classlib/Forms.h"
#include "classlib/Messages.h"
#include "classlib/StdCtrls.h"
#include "PaintFixture.h"

namespace {

using namespace gridpaint;

using CellPainter = PaintTest;

TEST_F(CellPainter, XPHeaderHasTheLookGradientAndItsEdges) {
  Paint();
  const TRect c = Content(2, 0);
  const int mid = (c.Left + c.Right) / 2;
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_GT(At(mid, c.Top + 1) & 0xFF, face & 0xFF) << "the gradient starts light";
  EXPECT_EQ(At(mid, c.Bottom - 1), face) << "and ends in the button face";
  const TColor middle = At(mid, (c.Top + c.Bottom) / 2);
  EXPECT_NE(middle, ColorToRGB(clWhite));
  EXPECT_NE(middle, ColorToRGB(clBtnFace));
  EXPECT_EQ(At(mid, c.Bottom + 1), Halved(grid_->FixedColor())) << "the darkened bottom line";
  EXPECT_EQ(At(mid, c.Top), ColorToRGB(clWhite)) << "white top line";
  EXPECT_EQ(At(c.Left, c.Top + 8), ColorToRGB(clWhite)) << "white left line";
  // A flat grid keeps the base fill and draws no edges.
  grid_->SetFlat(true);
  Paint();
  EXPECT_NE(At(mid, c.Bottom + 1), Halved(grid_->FixedColor()));
}

TEST_F(CellPainter, ActiveCellHeadersAndTheSortedHeaderTakeTheirColours) {
  grid_->SetActiveCellShow(true);
  grid_->SetActiveCellColor(0x3050F0);
  grid_->SetActiveCellColorTo(clNone);
  grid_->FocusCell(2, 3);
  grid_->SortSettings()->SetHeaderColor(0x10A010);
  grid_->SortSettings()->Column = 3;
  Paint();
  const struct {
    int col, row;
    TColor expected;
    const char* what;
  } cases[] = {
      {0, 3, 0x3050F0, "the current row's header"},
      {2, 0, 0x3050F0, "the current column's header"},
      {0, 2, clNone, "another row header keeps the look"},
      {3, 0, 0x10A010, "the sorted column's header"},
      {1, 0, clNone, "another column header keeps the look"},
  };
  for (const auto& k : cases) {
    const TRect c = Content(k.col, k.row);
    const TColor inside = At((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2);
    if (k.expected == clNone) {
      EXPECT_NE(inside, 0x3050F0) << k.what;
      EXPECT_NE(inside, 0x10A010) << k.what;
    } else {
      EXPECT_EQ(inside, k.expected) << k.what;
    }
  }
}

// Marks above capital letters ("\u0130", "\u011E", "\u00C5") are drawn whole in title and data
// cells, in the main window's font and row height: a cell holds as many pixels of its text as
// the same text drawn on a canvas of its own with room to spare.
TEST_F(CellPainter, MarksAboveCapitalLettersAreDrawnWhole) {
  for (TFont* f : {grid_->Font(), grid_->FixedFont()}) {
    f->SetName("Tahoma");
    f->SetSize(8);
    f->SetColor(clBlack);
  }
  grid_->FixedFont()->SetStyle(TFontStyles{fsBold});
  grid_->SetDefaultRowHeight(22);
  grid_->SetDefaultColWidth(70);
  struct Case {
    int col, row;
    const char* text;
  };
  const Case cases[] = {{1, 0, "\u011E\u00C5\u00C9"}, {0, 1, "\u011E\u00D6"}, {1, 1, "\u0130\u011E\u00C5"},
                        {2, 1, "\u015A\u017B"}};
  for (const Case& c : cases) grid_->SetCells(c.col, c.row, c.text);
  Paint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const bool title = c.col < grid_->FixedCols() || c.row < grid_->FixedRows();
    TBitmap free(100, 60);
    free.Canvas()->Brush()->SetColor(clWhite);
    free.Canvas()->FillRect(Rect(0, 0, 100, 60));
    free.Canvas()->Font()->Assign(title ? grid_->FixedFont() : grid_->Font());
    free.Canvas()->SetBkMode(TRANSPARENT);
    free.Canvas()->TextOut(10, 20, c.text);
    int whole = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) whole += free.Canvas()->Pixel(x, y) == 0;
    ASSERT_GT(whole, 0);
    const TRect cell = grid_->CellRect(c.col, c.row);
    EXPECT_EQ(CountIn(cell, clBlack), whole);
    // Text placed at y = 20 is drawn from its ascent down: the marks lie below 20 too.
    int top = 60;
    for (int y = 0; y < 60 && top == 60; ++y)
      for (int x = 0; x < 100; ++x)
        if (free.Canvas()->Pixel(x, y) == 0) top = y;
    EXPECT_GE(top, 20) << "the ascent holds the marks";
  }
}

// The mark over a capital shows in every cell the grid draws text in, in the main window's
// title font (bold, 11 px) too, where the hinted letter at that size has lost its dot: the cell
// painted with the marked letter differs from the cell painted with the bare letter, and the
// difference lies inside the cell, above the letter's top.
TEST_F(CellPainter, MarksOverCapitalsShowAboveTheLetterInsideTheCell) {
  grid_->SetDefaultRowHeight(22);
  grid_->Font()->SetSize(8);
  grid_->SetColWidths(0, 120);
  grid_->SetColWidths(1, 120);
  struct Case {
    int col, row;
    bool bold, html;
    const char* marked;
    const char* bare;
  };
  const Case cases[] = {
      {0, 1, true, false, "\xC4\xB0stanbul_\xC3\xA7" "am\xC4\xB1", "Istanbul_\xC3\xA7" "am\xC4\xB1"},
      {1, 0, true, false, "\xC4\x9E" "ebze", "Gebze"},
      {1, 2, false, false, "\xC4\xB0zmir", "Izmir"},
      {1, 2, true, false, "\xC4\xB0zmir", "Izmir"},
      {1, 3, true, true, "<b>\xC4\xB0zmir</b>", "<b>Izmir</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    grid_->EnableHTML = c.html;
    grid_->Font()->SetStyle(c.bold ? TFontStyles{fsBold} : TFontStyles{});
    const TRect cell = grid_->CellRect(c.col, c.row);
    std::vector<TColor> bare;
    grid_->SetCells(c.col, c.row, c.bare);
    Paint();
    int capTop = cell.Bottom;
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x) {
        bare.push_back(At(x, y));
        if (At(x, y) == 0 && y < capTop) capTop = y;
      }
    grid_->SetCells(c.col, c.row, c.marked);
    Paint();
    int differ = 0, below = 0;
    size_t i = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x, ++i)
        if (At(x, y) != bare[i]) {
          ++differ;
          below += y >= capTop;
        }
    EXPECT_GT(differ, 0) << "the mark is drawn inside the cell";
    EXPECT_EQ(below, 0) << "above the letter, clear of it";
  }
}

TEST_F(CellPainter, HoveredHeaderOnlyWhileHoverFixedCellsIncludesIt) {
  grid_->FHoverFixedX = 1;
  grid_->FHoverFixedY = 0;
  grid_->SetVAVGradientFrom(0xFFFFFF);
  const TRect c = Content(1, 0);
  const TPoint mid = Point((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2);
  grid_->HoverFixedCells = hfNone;
  Paint();
  const TColor plain = At(mid.X, mid.Y);
  grid_->HoverFixedCells = hfAll;
  Paint();
  EXPECT_NE(At(mid.X, mid.Y), plain) << "the hover gradient";
}

// Tree lines in column 0 of a grid with nodes: a node over rows 1 to 4 and one nested in it over
// rows 2 and 3 (indent 12, rows 20 px high). A row of a level draws its line across to the cell's
// right edge (or 4 px past its indent without ShowTreeFull), its vertical line by how the next row
// goes on, and one line per level at the outer indents, ended at the middle where the next row
// has no level.
TEST_F(CellPainter, TreeLinesFollowTheLevelsOfTheRows) {
  using Line = std::vector<TPoint>;
  struct Case {
    const char* name;
    bool full, tree;
    std::vector<Line> drawn, notDrawn;
  };
  const Case cases[] = {
      {"full",
       true,
       true,
       {{{20, 70}, {60, 70}}, {{20, 60}, {20, 70}}, {{8, 60}, {8, 84}}, {{-4, 60}, {-4, 84}},  // row 3, level 2
        {{8, 90}, {60, 90}}, {{8, 80}, {8, 90}}, {{-4, 80}, {-4, 90}}},                      // row 4, level 1
       {{{20, 60}, {20, 84}}}},
      {"short", false, true, {{{20, 70}, {28, 70}}, {{8, 90}, {16, 90}}}, {{{20, 70}, {60, 70}}}},
      {"no tree", true, false, {}, {{{20, 70}, {60, 70}}, {{8, 80}, {8, 90}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid_->WithNodes = true;
    grid_->SetFixedCols(0);
    grid_->SetColWidths(0, 60);
    grid_->AddNode(1, 4);
    grid_->AddNode(2, 2);
    grid_->CellNode()->SetTreeColor(0x0000FE);
    grid_->CellNode()->SetShowTreeFull(c.full);
    grid_->CellNode()->SetShowTree(c.tree);
    bitmap_ = std::make_unique<TBitmap>(300, 200);
    std::vector<Line> lines;
    {
      Recorder rec(bitmap_->Canvas());
      grid_->PaintTo(bitmap_->Canvas());
      for (const TCanvasCall& call : rec.calls)
        if (call.Op == "LineTo" && call.PenColor == 0x0000FE) lines.push_back(call.Points);
    }
    auto has = [&](const Line& L) { return std::find(lines.begin(), lines.end(), L) != lines.end(); };
    for (const Line& l : c.drawn) EXPECT_TRUE(has(l)) << l[0].X << "," << l[0].Y << " - " << l[1].X << "," << l[1].Y;
    for (const Line& l : c.notDrawn) EXPECT_FALSE(has(l)) << l[0].X << "," << l[0].Y << " - " << l[1].X << "," << l[1].Y;
  }
}

TEST_F(CellPainter, BordersKeepInsideTheGridAndTakeTheirOwnPens) {
  grid_->SetFixedCols(0);
  grid_->SetFixedRows(0);
  grid_->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen* Pen, TCellBorders& Borders) {
    if (ACol == 0 && ARow == 1) {
      Borders = TCellBorders{cbLeft, cbTop, cbRight, cbBottom};
      Pen->SetColor(0x0000FF);
    }
  };
  grid_->OnGetCellBorderProp = [](TObject*, int, int, TPen*, TPen* Top, TPen*, TPen*) { Top->SetColor(0x00FF00); };
  Paint();
  const TRect r = grid_->CellRect(0, 1);
  EXPECT_EQ(At(0, r.Top + 8), 0x0000FF) << "a left border at the grid's edge stays at x = 0";
  EXPECT_EQ(At(r.Right - 1 - 1, r.Top + 8), 0x0000FF) << "right border";
  EXPECT_EQ(At(r.Left + 10, r.Top), 0x00FF00) << "the top border in its own pen";
  EXPECT_EQ(At(r.Left + 10, r.Bottom - 1 - 1), 0x0000FF) << "bottom border";
  EXPECT_NE(At(10, grid_->CellRect(0, 3).Top + 8), 0x0000FF) << "other cells have none";
}

class FocusRect : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    form_.reset(New<TForm>(nullptr));
    parent_->SetParent(form_.get());
    form_->Show();
    grid_->SetFocus();
    grid_->GotoCell(2, 2);
  }
  void TearDown() override { parent_->SetParent(nullptr); }
  int FocusRects() {
    bitmap_ = std::make_unique<TBitmap>(300, 200);
    Recorder rec(bitmap_->Canvas());
    grid_->PaintTo(bitmap_->Canvas());
    return static_cast<int>(std::count_if(rec.calls.begin(), rec.calls.end(),
                                          [](const TCanvasCall& c) { return c.Op == "DrawFocusRect"; }));
  }
  std::unique_ptr<TForm> form_;
};

TEST_F(FocusRect, OnlyOnTheFocusedGridsCurrentScrollingCell) {
  ASSERT_TRUE(grid_->Focused());
  ASSERT_EQ(grid_->Col(), 2);
  ASSERT_EQ(grid_->Row(), 2);
  bitmap_ = std::make_unique<TBitmap>(300, 200);
  {
    Recorder rec(bitmap_->Canvas());
    grid_->PaintTo(bitmap_->Canvas());
    std::vector<TCanvasCall> rects;
    for (const TCanvasCall& c : rec.calls)
      if (c.Op == "DrawFocusRect") rects.push_back(c);
    ASSERT_EQ(rects.size(), 1u);
    const TRect cell = grid_->CellRect(2, 2);
    EXPECT_EQ(rects[0].Points, (std::vector<TPoint>{Point(cell.Left, cell.Top), Point(cell.Right - 1, cell.Bottom - 1)}));
  }
  grid_->HideFocusRect = true;
  EXPECT_EQ(FocusRects(), 0) << "HideFocusRect";
  grid_->HideFocusRect = false;
  grid_->SetOptions(grid_->Options() + goRowSelect);
  EXPECT_EQ(FocusRects(), 0) << "row select";
  grid_->SetOptions(grid_->Options() - goRowSelect);
  auto* other = New<TEdit>(form_.get());
  other->SetParent(form_.get());
  other->SetFocus();
  EXPECT_FALSE(grid_->Focused());
  EXPECT_EQ(FocusRects(), 0) << "without the focus";
}

// The marks over capitals and over a small i or j show whole in the current cell under its
// focus rectangle and in the cells of a selection, in its colours and under its frame: the
// cell holds as many pixels of its text as the same text drawn on a canvas of its own.
TEST_F(FocusRect, MarksOverLettersShowWholeInSelectedAndFocusedCells) {
  const char* const texts[] = {"\xC4\xB0stanbul_\xC3\xA7" "am\xC4\xB1", "\xC4\x9E\xC3\x85\xC7\xBA",
                               "\xC3\xAD\xC4\xB5"};  // İstanbul_çamı, ĞÅǺ, íĵ
  const TColor ink = 0x0000FF;
  grid_->SetColWidths(0, 10);
  grid_->SetColWidths(1, 140);
  grid_->SetColWidths(2, 140);
  grid_->Font()->SetName("Tahoma");
  grid_->Font()->SetColor(ink);
  grid_->SelectionTextColor = ink;
  grid_->SelectionColor = 0x00FFFF;
  struct State {
    int col, row;
    bool frame, focused;
    const char* what;
  };
  const State states[] = {
      {1, 1, false, true, "the current cell"},
      {2, 2, false, true, "a selected cell"},
      {2, 2, true, true, "a selected cell under the selection's frame"},
      {1, 1, true, true, "the current cell under the selection's frame"},
      {2, 2, false, false, "a selected cell of a grid without the focus"},
  };
  auto* other = New<TEdit>(form_.get());
  other->SetParent(form_.get());
  for (const int size : {7, 8, 11, 14}) {
    grid_->Font()->SetSize(size);
    TBitmap free(300, 80);
    free.Canvas()->Font()->Assign(grid_->Font());
    grid_->SetDefaultRowHeight(free.Canvas()->TextHeight("Wg") + 6);
    for (const State& k : states) {
      for (const char* text : texts) {
        SCOPED_TRACE(::testing::Message() << text << " " << size << " pt, " << k.what);
        if (k.focused) grid_->SetFocus();
        else other->SetFocus();
        ASSERT_EQ(grid_->Focused(), k.focused);
        grid_->SelectionRectangle = k.frame;
        grid_->FocusCell(1, 1);
        grid_->SelectCells(1, 1, 2, 2);
        grid_->SetCells(k.col, k.row, text);
        free.Canvas()->Brush()->SetColor(clWhite);
        free.Canvas()->FillRect(Rect(0, 0, 300, 80));
        free.Canvas()->SetBkMode(TRANSPARENT);
        free.Canvas()->TextOut(10, 20, text);
        int whole = 0;
        for (int y = 0; y < 80; ++y)
          for (int x = 0; x < 300; ++x) whole += free.Canvas()->Pixel(x, y) == ink;
        ASSERT_GT(whole, 0);
        Paint();
        EXPECT_EQ(CountIn(grid_->CellRect(k.col, k.row), ink), whole);
        grid_->SetCells(k.col, k.row, "");
      }
    }
  }
}

TEST_F(CellPainter, OneCellIsDrawnInItsFixedOrder) {
  grid_->SetCells(2, 2, "text");
  grid_->AddComment(2, 2, "note");
  auto mark = [](TCanvas* C, TColor Color) { C->SetPixel(0, 199, Color); };
  grid_->OnCustomCellBkgDraw = [&](TObject*, TCanvas* C, int ACol, int ARow, TGridDrawState, TRect, bool) {
    if (ACol == 2 && ARow == 2) mark(C, 0x000001);
  };
  grid_->OnDrawCell = [&](TObject*, int ACol, int ARow, TRect, TGridDrawState) {
    if (ACol == 2 && ARow == 2) mark(grid_->Canvas(), 0x000002);
  };
  grid_->OnCustomCellDraw = [&](TObject*, TCanvas* C, int ACol, int ARow, TGridDrawState, TRect, bool) {
    if (ACol == 2 && ARow == 2) mark(C, 0x000003);
  };
  grid_->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen* Pen, TCellBorders& Borders) {
    if (ACol == 2 && ARow == 2) Borders = TCellBorders{cbBottom}, Pen->SetColor(0x000004);
  };
  bitmap_ = std::make_unique<TBitmap>(300, 200);
  Recorder rec(bitmap_->Canvas());
  grid_->PaintTo(bitmap_->Canvas());
  auto first = [&](auto pred) {
    for (size_t i = 0; i < rec.calls.size(); ++i)
      if (pred(rec.calls[i])) return static_cast<int>(i);
    return -1;
  };
  auto pixel = [&](TColor C) {
    return first([C](const TCanvasCall& c) { return c.Op == "SetPixel" && c.Color == C; });
  };
  const int background = pixel(0x000001);
  const int text = first([](const TCanvasCall& c) { return c.Op == "DrawText" && c.Text == "text"; });
  const int border = first([](const TCanvasCall& c) { return c.Op == "LineTo" && c.PenColor == 0x000004; });
  const int comment = first([](const TCanvasCall& c) { return c.Op == "Polygon"; });
  const int drawCell = pixel(0x000002);
  const int custom = pixel(0x000003);
  ASSERT_GE(background, 0);
  EXPECT_LT(background, text);
  EXPECT_LT(text, border);
  EXPECT_LT(border, comment) << "the graphic after the borders";
  EXPECT_LT(comment, drawCell);
  EXPECT_LT(drawCell, custom);
}

TEST_F(CellPainter, TextSwitchesForDrawEventsAndGraphicCells) {
  grid_->SetCells(2, 2, "shown");
  grid_->AddComment(2, 2, "note");
  auto texts = [&] {
    bitmap_ = std::make_unique<TBitmap>(300, 200);
    Recorder rec(bitmap_->Canvas());
    grid_->PaintTo(bitmap_->Canvas());
    return std::count_if(rec.calls.begin(), rec.calls.end(),
                         [](const TCanvasCall& c) { return c.Op == "DrawText" && c.Text == "shown"; });
  };
  EXPECT_EQ(texts(), 1);
  grid_->SetNoImageAndText(true);
  EXPECT_EQ(texts(), 0) << "a cell with a graphic shows the graphic only";
  grid_->SetNoImageAndText(false);
  grid_->SetNoDefaultDraw(true);
  EXPECT_EQ(texts(), 1) << "no draw event assigned";
  grid_->OnDrawCell = [](TObject*, int, int, TRect, TGridDrawState) {};
  EXPECT_EQ(texts(), 0) << "the draw event draws instead";
}

TEST_F(CellPainter, SelectedUnfocusedCellWithoutSelectionColourIsHighlighted) {
  grid_->SelectionColor = clNone;
  grid_->FocusCell(1, 1);
  grid_->SelectCells(1, 1, 3, 3);
  Paint();
  const TRect c = Content(2, 2);
  EXPECT_GT(CountIn(c, clHighlight), c.Width() * c.Height() / 2);
}

// A persistent disjunct row selection keeps real rows: under a hidden row, the row shown as
// selected draws its text and its transparent picture in the selection colours, and no other.
TEST_F(CellPainter, PersistentRowSelectionColoursTheSelectedRowUnderAHiddenRow) {
  grid_->MouseActions()->SetDisjunctRowSelect(true);
  grid_->MouseActions()->RowSelectPersistent = true;
  grid_->SetOptions(grid_->Options() + goRowSelect);
  grid_->SelectionColor = 0x00FFFF;
  grid_->SelectionTextColor = 0x0000FF;
  grid_->Font()->SetSize(14);
  TBitmap picture(8, 8);
  picture.Canvas()->Brush()->SetColor(0xFF00FF);
  picture.Canvas()->FillRect(Rect(0, 0, 8, 8));
  for (int r = 1; r < 6; ++r) {
    grid_->SetCells(2, r, "WWW");
    grid_->AddBitmap(3, r, &picture, true, haLeft, vaTop);
  }
  grid_->HideRow(1);
  grid_->SetRow(3);
  grid_->ClearRowSelect();
  grid_->SetRowSelected(4, true);  // shown as display row 3
  Paint();
  for (int r = 1; r < grid_->RowCount(); ++r) {
    const bool selected = r == 3;
    EXPECT_EQ(CountIn(Content(2, r), 0x0000FF) > 0, selected) << "the text of display row " << r;
    const TRect c = Content(3, r);
    EXPECT_EQ(CountIn(Rect(c.Left, c.Top, c.Left + 12, c.Top + 12), 0x00FFFF) > 40, selected)
        << "the picture of display row " << r;
  }
}

// The disjunct row selection keeps display rows unless it persists through hiding; enabled
// rows in use change nothing in that: under a hidden row the row shown as selected is drawn in
// the selection colour, and no other.
TEST_F(CellPainter, DisjunctRowSelectionUnderAHiddenRowWithEnabledRowsInUse) {
  for (const bool persistent : {false, true}) {
    SCOPED_TRACE(persistent);
    SetUp();
    grid_->SetRowCount(8);
    grid_->MouseActions()->SetDisjunctRowSelect(true);
    grid_->MouseActions()->RowSelectPersistent = persistent;
    grid_->UseEnabledRows = true;
    grid_->SetOptions(grid_->Options() + goRowSelect);
    grid_->SelectionColor = 0x00FFFF;
    grid_->HideRow(1);
    grid_->FocusCell(1, 6);
    grid_->ClearRowSelect();
    grid_->SetRowSelected(persistent ? grid_->RealRowIndex(3) : 3, true);
    Paint();
    for (int r = 1; r < grid_->RowCount() - 1; ++r) {
      const TRect c = Content(2, r);
      EXPECT_EQ(At(c.Left + 3, c.Top + 3) == 0x00FFFF, r == 3) << "display row " << r;
    }
  }
}

// Highlighted text (<HI>, the search footer's marks) shows in the grid's own highlight colours,
// also after they changed.
TEST_F(CellPainter, HighlightedTextTakesTheGridsHighlightColours) {
  grid_->SetColWidths(2, 80);
  grid_->SetCells(2, 2, "<HI>WWWW</HI>");
  for (const TColor fill : {clYellow, clAqua}) {
    grid_->SetHighlightColor(fill);
    grid_->SetHighlightTextColor(clRed);
    Paint();
    const TRect c = Content(2, 2);
    EXPECT_GT(CountIn(c, fill), 20) << "the highlight's background";
    EXPECT_GT(CountIn(c, clRed), 5) << "the highlighted text";
    EXPECT_EQ(CountIn(c, fill == clYellow ? clAqua : clYellow), 0);
  }
}

TEST_F(CellPainter, ModifiedMarkAndRowIndicator) {
  grid_->ShowModified()->Enabled = true;
  grid_->ShowModified()->SetColor(0x00C0FF);
  grid_->SetRowModified(3, true);
  TBitmap indicator(6, 6);
  indicator.Canvas()->Brush()->SetColor(0xFF00FF);
  indicator.Canvas()->FillRect(Rect(0, 0, 6, 6));
  indicator.Canvas()->Brush()->SetColor(0x800000);
  indicator.Canvas()->FillRect(Rect(1, 1, 5, 5));
  grid_->SetRowIndicator(&indicator);
  grid_->FocusCell(2, 2);
  Paint();
  const TRect marked = Content(0, 3);
  EXPECT_EQ(At(marked.Right - 2, marked.Top + 5), 0x00C0FF) << "the modified mark";
  EXPECT_NE(At(Content(0, 4).Right - 2, Content(0, 4).Top + 5), 0x00C0FF);
  const TRect current = Content(0, 2);
  EXPECT_EQ(At(current.Left + 4, current.Top + 2), 0x800000) << "the indicator at the top (vtaTop)";
  EXPECT_NE(At(Content(0, 3).Left + 4, Content(0, 3).Top + 2), 0x800000);
}

// The row indicator is drawn transparently as bitmaps are by default: its bottom-left pixel's
// colour lets the header's own fill show through, whatever its top-left pixel holds.
TEST_F(CellPainter, TheRowIndicatorLetsTheHeaderShowThroughItsTransparentColour) {
  grid_->VAlignment = vtaCenter;
  grid_->FocusCell(2, 2);
  Paint();
  const TRect current = Content(0, 2);
  std::vector<TColor> header;
  for (int y = current.Top; y < current.Bottom; ++y)
    for (int x = current.Left; x < current.Right; ++x) header.push_back(At(x, y));
  TBitmap indicator(6, 6);
  indicator.Canvas()->Brush()->SetColor(0xFF00FF);
  indicator.Canvas()->FillRect(Rect(0, 0, 6, 6));
  indicator.Canvas()->Brush()->SetColor(0x800000);
  indicator.Canvas()->FillRect(Rect(1, 1, 5, 5));
  indicator.Canvas()->SetPixel(0, 0, 0x800000);
  grid_->SetRowIndicator(&indicator);
  Paint();
  EXPECT_EQ(CountIn(current, 0xFF00FF), 0) << "the transparent colour";
  EXPECT_EQ(CountIn(current, 0x800000), 17) << "the arrow, and the corner pixel of its colour";
  int changed = 0;
  for (int y = current.Top, i = 0; y < current.Bottom; ++y)
    for (int x = current.Left; x < current.Right; ++x, ++i) changed += At(x, y) != header[static_cast<size_t>(i)];
  EXPECT_EQ(changed, 17) << "only the arrow's pixels are the indicator's";
}

TEST_F(CellPainter, ModifiedMarkStaysWithItsRowOverHiddenRows) {
  grid_->ShowModified()->Enabled = true;
  grid_->ShowModified()->SetColor(0x00C0FF);
  grid_->SetOptions(grid_->Options() + goEditing);
  grid_->SetRowCount(9);
  auto marked = [&](int ARow) { return At(Content(0, ARow).Right - 2, Content(0, ARow).Top + 5) == 0x00C0FF; };
  grid_->SetRowModified(6, true);
  grid_->HideRow(2);
  // A paste into display row 4 (real row 5) marks that row.
  Clipboard()->SetAsText("x");
  grid_->SelectCells(1, 4, 1, 4);
  grid_->PasteSelectionFromClipboard();
  Paint();
  EXPECT_TRUE(marked(4));
  EXPECT_FALSE(marked(3));
  EXPECT_TRUE(marked(5)) << "the row marked before the hiding moved up with its row";
  EXPECT_TRUE(grid_->IsRowModified(5));
  grid_->UnHideRow(2);
  Paint();
  EXPECT_TRUE(marked(5));
  EXPECT_TRUE(marked(6));
  EXPECT_FALSE(marked(4));
}

TEST_F(CellPainter, ModifiedMarkFollowsItsRowThroughFiltersMovesAndSorts) {
  struct Case {
    const char* Name;
    int Marked;  // the display row marked first; display row r holds 10 - r
    std::function<void(TRivErodovOzar&)> Change;
  };
  const std::vector<Case> cases = {
      {"filtered", 5, [](TRivErodovOzar& G) { G.HideRowList({2}); }},
      {"two filter levels over a row hidden by hand", 5,
       [](TRivErodovOzar& G) {
         G.HideRow(1);
         G.HideRowList({1});
         G.HideRowList({2});
       }},
      {"filtered and shown again", 5,
       [](TRivErodovOzar& G) {
         G.HideRowList({2, 3});
         G.UnHideRowList();
       }},
      {"itself hidden by hand and shown again", 5,
       [](TRivErodovOzar& G) {
         G.HideRow(5);
         G.UnHideRow(5);
       }},
      {"itself hidden by copying and shown again", 5,
       [](TRivErodovOzar& G) {
         G.HideRowsEx(5, 5);
         G.UnHideRowsAll();
       }},
      {"itself filtered out and shown again", 5,
       [](TRivErodovOzar& G) {
         G.HideRowList({5});
         G.UnHideRowList();
       }},
      {"itself under a node contracted and expanded", 5,
       [](TRivErodovOzar& G) {
         G.AddNode(4, 3);
         G.ContractNode(4);
         G.ExpandNode(4);
       }},
      {"moved", 5, [](TRivErodovOzar& G) { G.MoveRow(5, 1); }},
      {"sorted", 1, [](TRivErodovOzar& G) { G.SortByColumn(1); }},
  };
  for (const Case& c : cases) {
    grid_->ShowModified()->Enabled = true;
    grid_->ShowModified()->SetColor(0x00C0FF);
    grid_->SetRowCount(8);
    grid_->ClearModifiedRows();
    for (int r = 1; r < 8; ++r) grid_->SetCells(1, r, IntToStr(10 - r));
    grid_->SetRowModified(c.Marked, true);
    c.Change(*grid_);
    Paint();
    for (int r = 1; r < grid_->RowCount(); ++r) {
      const bool marked = At(Content(0, r).Right - 2, Content(0, r).Top + 5) == 0x00C0FF;
      EXPECT_EQ(marked, grid_->Cells(1, r) == IntToStr(10 - c.Marked))
          << c.Name << ", display row " << r << " \"" << grid_->Cells(1, r) << "\"";
    }
    grid_->UnHideRowsAll();
  }
}

TEST_F(CellPainter, FilterGlyphMarksHeaderCellsWithFilterEntries) {
  // Column 2 offers entries; column 3 offers entries and is filtered, with its own glyph.
  grid_->SetCells(2, 0, "");
  grid_->OnGetColumnFilter = [](TObject*, int ACol, TStrings* Items) {
    if (ACol == 2 || ACol == 3) Items->Add("a");
  };
  TBitmap active(8, 8);
  active.Canvas()->Brush()->SetColor(0x00C000);
  active.Canvas()->FillRect(Rect(0, 0, 8, 8));
  active.Canvas()->SetPixel(0, 7, 0xFFFFFF);
  grid_->FilterDropDown()->SetGlyphActive(&active);
  grid_->Filter()->FilterOfColumn(3)->Condition = "*";
  grid_->SetFilterActive(true);
  Paint();
  struct Case {
    int col;
    TColor ink;
    int count;
  };
  for (const Case& k : {Case{1, clBlack, 0}, Case{2, clBlack, 30}, Case{3, 0x00C000, 63}}) {
    const TRect c = Content(k.col, 0);
    const TRect glyph = Rect(c.Right - 16, c.Top, c.Right - 6, c.Top + 10);
    const int n = CountIn(glyph, k.ink);
    if (k.count == 0) {
      EXPECT_EQ(n, 0) << k.col;
    }
    else EXPECT_GE(n, k.count) << k.col;
  }
  const TRect c = Content(3, 0);
  EXPECT_NE(At(c.Right - 16, c.Top + 7), ColorToRGB(clWhite)) << "the glyph's transparent corner";
}

// Blocks are kept by real column. With a hidden column left of a block, the block must look
// as the same block does in a grid where nothing was hidden: one rectangle over both of its
// shown columns, its text once, no line between its columns, selected as one.
TEST_F(CellPainter, BlockRightOfAHiddenColumnPaintsAsWithoutIt) {
  grid_->SetColCount(7);
  grid_->MergeCells(4, 2, 2, 1);  // real columns 4 and 5
  grid_->SetCells(4, 2, "block");
  grid_->HideColumn(2);
  ASSERT_EQ(grid_->ColCount(), 6);

  auto* plain = New<TPaintedGrid>(parent_.get());
  plain->SetParent(parent_.get());
  plain->SetBounds(0, 0, 300, 200);
  plain->SetColCount(6);
  plain->SetRowCount(6);
  plain->SetDefaultColWidth(40);
  plain->SetDefaultRowHeight(20);
  plain->Font()->Assign(grid_->Font());
  plain->HandleNeeded();
  plain->MergeCells(3, 2, 2, 1);
  plain->SetCells(3, 2, "block");

  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 6; ++r) EXPECT_EQ(grid_->CellRect(c, r), plain->CellRect(c, r)) << c << "," << r;
  const TRect block = grid_->CellRect(3, 2);
  EXPECT_EQ(block.Right, grid_->CellRect(5, 2).Left);
  EXPECT_EQ(grid_->ShownFullCell(4, 2), Rect(3, 2, 4, 2));

  struct Case {
    const char* what;
    TGridRect sel;
  };
  const Case cases[] = {
      {"away from the block", TGridRect{1, 4, 1, 4}},
      {"on the block's base", TGridRect{3, 2, 3, 2}},
      {"reaching only its second shown column", TGridRect{4, 3, 5, 1}},
      {"ending just before it", TGridRect{1, 2, 2, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    grid_->SetSelection(k.sel);
    plain->SetSelection(k.sel);
    TBitmap want(300, 200), got(300, 200);
    plain->PaintTo(want.Canvas());
    std::vector<TCanvasCall> calls;
    {
      Recorder rec(got.Canvas());
      grid_->PaintTo(got.Canvas());
      calls = rec.calls;
    }
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) differing += want.Canvas()->Pixel(x, y) != got.Canvas()->Pixel(x, y);
    EXPECT_EQ(differing, 0);

    int texts = 0;
    const int between = grid_->PlatformCellRect(3, 2).Left + grid_->ColWidths(3) - 1;
    for (const TCanvasCall& c : calls) {
      if (c.Op == "DrawText" && c.Text == "block") {
        ++texts;
        // Within the block, across the edge between its shown columns.
        EXPECT_GE(c.Points[0].X, block.Left);
        EXPECT_LT(c.Points[0].X, between);
        EXPECT_GT(c.Points[1].X, between + 1);
        EXPECT_LE(c.Points[1].X, block.Right);
      }
      if (c.Op == "LineTo" && c.Points[0].X == between && c.Points[1].X == between) {
        EXPECT_FALSE(std::min(c.Points[0].Y, c.Points[1].Y) < block.Bottom - 1 &&
                     std::max(c.Points[0].Y, c.Points[1].Y) > block.Top)
            << "a line between the block's columns";
      }
    }
    EXPECT_GE(texts, 1);
  }
}

}  // namespace

namespace {

class TInvalidateCountingGrid : public TPaintedGrid {
 public:
  using TPaintedGrid::TPaintedGrid;
  int Repaints = 0;
  void Invalidate() override {
    ++Repaints;
    TPaintedGrid::Invalidate();
  }
};

// Writing a selection setting repaints the grid when the value changes, and only then.
TEST(SelectionSettings, WritingANewValueRepaintsTheGrid) {
  std::unique_ptr<TPanel> parent(New<TPanel>(nullptr));
  auto* g = New<TInvalidateCountingGrid>(parent.get());
  g->SetParent(parent.get());
  const struct {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"SelectionColor", [g] { g->SelectionColor = 0x00FF00; }},
      {"SelectionColorTo", [g] { g->SelectionColorTo = 0x00FF00; }},
      {"SelectionMirrorColor", [g] { g->SelectionMirrorColor = 0x00FF00; }},
      {"SelectionMirrorColorTo", [g] { g->SelectionMirrorColorTo = 0x00FF00; }},
      {"SelectionTextColor", [g] { g->SelectionTextColor = 0x0000FF; }},
      {"SelectionRectangle", [g] { g->SelectionRectangle = true; }},
      {"SelectionResizer", [g] { g->SelectionResizer = true; }},
      {"ShowSelection", [g] { g->ShowSelection = false; }},
      {"VAlignment", [g] { g->VAlignment = vtaBottom; }},
  };
  for (const auto& c : cases) {
    g->Repaints = 0;
    c.write();
    EXPECT_EQ(g->Repaints, 1) << c.what;
    c.write();
    EXPECT_EQ(g->Repaints, 1) << c.what << " written again";
  }
  EXPECT_EQ(g->FVAlign, DT_BOTTOM);
  g->VAlignment = vtaCenter;
  EXPECT_EQ(g->FVAlign, DT_VCENTER);
  // Inside an update block the alignment is stored without a repaint.
  g->Repaints = 0;
  g->StartUpdate();
  g->VAlignment = vtaTop;
  EXPECT_EQ(g->Repaints, 0);
  EXPECT_EQ(g->FVAlign, 0u);
  g->ResetUpdate();
}

// The header of a column being moved keeps its pressed look while the mouse passes over other
// headers, and those are not drawn hot meanwhile.
TEST_F(CellPainter, TheHeaderOfAMovedColumnKeepsItsPressedLook) {
  grid_->HoverFixedCells = hfAll;
  grid_->SetOptions(grid_->Options() + goColMoving);
  auto header = [&](int ACol) {
    const TRect c = Content(ACol, 0);
    return At((c.Left + c.Right) / 2, c.Top + 3);
  };
  Paint();
  const TColor plain2 = header(2), plain3 = header(3);
  const TRect r = grid_->CellRect(2, 0);
  grid_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r.Left + 10, r.Top + 5));
  // The mouse is over the next header now.
  grid_->FHoverFixedX = 3;
  grid_->FHoverFixedY = 0;
  Paint();
  EXPECT_NE(header(2), plain2) << "the moved column's header";
  EXPECT_EQ(header(3), plain3) << "the header under the mouse";
  grid_->Perform(WM_LBUTTONUP, 0, MakeLParam(r.Left + 10, r.Top + 5));
}

// An embedded scroll bar shows in every cell whose page is below its range, also in cells that
// are not current; the text scrolls by its position only then.
TEST_F(CellPainter, CellScrollBarsShowWhereThePageIsBelowTheRange) {
  grid_->SetColWidths(1, 80);
  grid_->SetRowHeights(1, 40);
  grid_->SetRowHeights(2, 40);
  grid_->SetRowHeights(3, 40);
  for (int row : {1, 2, 3}) {
    grid_->SetCells(1, row, "Top");
    grid_->SetCellBackColor(1, row, 0xFFFFFF);
  }
  grid_->AddScrollBar(1, 1, false);
  grid_->SetScrollProp(1, 1, TScrollProp{20, 100});
  grid_->SetScrollPosition(1, 1, 30);
  grid_->AddScrollBar(1, 2, false);
  grid_->SetScrollProp(1, 2, TScrollProp{100, 100});
  grid_->SetScrollPosition(1, 2, 30);
  grid_->FocusCell(3, 4);
  Paint();
  auto strip = [&](int ARow) {
    const TRect r = Content(1, ARow);
    return Rect(r.Right - 17, r.Top, r.Right, r.Bottom);
  };
  auto text = [&](int ARow) {
    const TRect r = Content(1, ARow);
    return CountIn(Rect(r.Left, r.Top, r.Right - 17, r.Bottom), ColorToRGB(clBlack));
  };
  const int stripArea = strip(1).Width() * strip(1).Height();
  EXPECT_LT(CountIn(strip(1), 0xFFFFFF), stripArea / 2) << "the bar in a cell that is not current";
  EXPECT_EQ(CountIn(strip(2), 0xFFFFFF), stripArea) << "a page as large as the range shows no bar";
  EXPECT_EQ(text(2), text(3)) << "and does not scroll the text";
  EXPECT_LT(text(1), text(3)) << "the text scrolled up by 30";
}

// A block whose base row is hidden shows its base's scroll bar in the cell standing in for the
// base, as it shows any other graphic of the base; a bar that cell holds of its own does not show.
TEST_F(CellPainter, ABlockWhoseBaseRowIsHiddenShowsItsBasesScrollBar) {
  for (const bool baseHasBar : {true, false}) {
    SCOPED_TRACE(baseHasBar ? "the base's bar" : "the standing-in cell's own bar");
    SetUp();  // a fresh grid
    grid_->SetColWidths(1, 80);
    for (int row : {1, 2, 3}) {
      grid_->SetRowHeights(row, 40);
      grid_->SetCells(1, row, "Top");
      grid_->SetCellBackColor(1, row, 0xFFFFFF);
    }
    const int bar = baseHasBar ? 1 : 2;
    grid_->AddScrollBar(1, bar, false);
    grid_->SetScrollProp(1, bar, TScrollProp{20, 100});
    grid_->AddCheckBox(1, 3 - bar, false, false);
    grid_->MergeCells(1, 1, 1, 2);
    grid_->HideRow(1);
    grid_->FocusCell(3, 4);
    Paint();
    const TRect r = Content(1, 1);
    const TRect strip = Rect(r.Right - 17, r.Top, r.Right, r.Bottom);
    const int white = CountIn(strip, 0xFFFFFF), area = strip.Width() * strip.Height();
    if (baseHasBar)
      EXPECT_LT(white, area / 2) << "the bar at the cell's right edge";
    else
      EXPECT_EQ(white, area) << "no bar";
  }
}

}  // namespace

namespace {

using namespace gridpaint;

// Paints Plain (the grid the hidden line never had) and Grid into images of the same size with
// the selection out of the way: the pixels that differ, and Grid's canvas calls in Calls.
int PixelsDifferingFrom(TRivErodovOzar& Plain, TRivErodovOzar& Grid, std::vector<TCanvasCall>& Calls) {
  for (TRivErodovOzar* g : {&Grid, &Plain}) g->SetSelection(TGridRect{3, 4, 3, 4});
  TBitmap want(300, 200), got(300, 200);
  Plain.PaintTo(want.Canvas());
  {
    Recorder rec(got.Canvas());
    Grid.PaintTo(got.Canvas());
    Calls = rec.calls;
  }
  int differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) differing += want.Canvas()->Pixel(x, y) != got.Canvas()->Pixel(x, y);
  return differing;
}

// A block whose first row is hidden paints as the block over its shown rows, as a grid that
// never had that row does: its text once, no covered cell's own text, no line inside it.
TEST_F(CellPainter, ABlockWhoseFirstRowIsHiddenPaintsAsTheBlock) {
  grid_->SetCells(1, 2, "own");
  grid_->SetCells(2, 3, "own");
  grid_->MergeCells(1, 1, 2, 3);  // rows 1..3
  grid_->SetCells(1, 1, "BASE");
  grid_->HideRow(1);
  auto* plain = New<TPaintedGrid>(parent_.get());
  plain->SetParent(parent_.get());
  plain->SetBounds(0, 0, 304, 204);
  plain->SetColCount(5);
  plain->SetRowCount(5);
  plain->SetDefaultColWidth(40);
  plain->SetDefaultRowHeight(20);
  plain->Font()->Assign(grid_->Font());
  plain->HandleNeeded();
  plain->MergeCells(1, 1, 2, 2);
  plain->SetCells(1, 1, "BASE");
  std::vector<TCanvasCall> calls;
  EXPECT_EQ(PixelsDifferingFrom(*plain, *grid_, calls), 0);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const TCanvasCall& c) { return c.Op == "DrawText" && c.Text == "BASE"; }), 1);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const TCanvasCall& c) { return c.Text == "own"; }), 0);
}

// The hidden last row is painted blank, but a block starting above it is one cell and is drawn
// whole; a cell or a block of the last row alone stays blank.
TEST_F(CellPainter, ABlockReachingIntoTheHiddenLastRowIsDrawnWhole) {
  grid_->MergeCells(1, 4, 2, 2);  // rows 4 and 5, the last
  grid_->SetCells(1, 4, "BASE");
  grid_->MergeCells(3, 5, 2, 1);  // the last row only
  grid_->SetHideLastRow(true);
  grid_->OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* B, TFont*) { B->SetColor(0x0000FF); };
  std::vector<TCanvasCall> calls;
  {
    bitmap_ = std::make_unique<TBitmap>(300, 200);
    Recorder rec(bitmap_->Canvas());
    grid_->PaintTo(bitmap_->Canvas());
    calls = rec.calls;
  }
  const int top5 = grid_->CellRect(0, 5).Top, bottom5 = grid_->CellRect(0, 5).Bottom;
  const TRect block = grid_->CellRect(1, 4);
  ASSERT_EQ(block.Bottom, bottom5);
  const TRect lower = Rect(block.Left + 2, top5 + 2, block.Right - 2, bottom5 - 2);
  EXPECT_EQ(CountIn(lower, 0x0000FF), lower.Width() * lower.Height()) << "the block's part in the last row";
  const TRect alone = Rect(grid_->CellRect(3, 5).Left + 2, top5 + 2, grid_->CellRect(4, 5).Right - 2, bottom5 - 2);
  EXPECT_EQ(CountIn(alone, 0x0000FF), 0) << "a block of the last row alone";
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const TCanvasCall& c) { return c.Op == "DrawText" && c.Text == "BASE"; }), 1);
  EXPECT_TRUE(grid_->CheckGridRules().empty());
}

// A block shows the check box its base holds also while the base's column or row is hidden and
// another of its cells is drawn in the base's place, as a grid that never had that line does.
TEST_F(CellPainter, ABlockShowsItsBasesCheckBoxWhileTheBaseIsHidden) {
  struct Case {
    const char* what;
    bool hideColumn;
  };
  for (const Case& k : {Case{"base column hidden", true}, Case{"base row hidden", false}}) {
    SCOPED_TRACE(k.what);
    SetUp();
    grid_->MergeCells(2, 2, 2, 3);  // columns 2..3, rows 2..4
    grid_->AddCheckBox(2, 2, true, false);
    if (k.hideColumn) grid_->HideColumn(2);
    else grid_->HideRow(2);
    auto* plain = New<TPaintedGrid>(parent_.get());
    plain->SetParent(parent_.get());
    plain->SetBounds(0, 0, 304, 204);
    plain->SetColCount(grid_->ColCount());
    plain->SetRowCount(grid_->RowCount());
    plain->SetDefaultColWidth(40);
    plain->SetDefaultRowHeight(20);
    plain->Font()->Assign(grid_->Font());
    plain->HandleNeeded();
    plain->MergeCells(2, 2, k.hideColumn ? 1 : 2, k.hideColumn ? 3 : 2);
    plain->AddCheckBox(2, 2, true, false);
    TBitmap want(300, 200), got(300, 200);
    plain->PaintTo(want.Canvas());
    grid_->PaintTo(got.Canvas());
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) differing += want.Canvas()->Pixel(x, y) != got.Canvas()->Pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

// A block is one cell to the look and text hooks: drawn from another of its cells while its
// base column is hidden, it is asked about by its base and shows what a grid that never had
// that column shows: a password column's text stays masked, the base's colour, alignment, word
// wrap and number format stay, and so do its borders, its always-visible editor buttons and
// what the draw events draw on it.
TEST_F(CellPainter, ABlockAsksItsHooksByItsBaseWhileTheBaseColumnIsHidden) {
  using Hook = std::function<void(TRivErodovOzar*, int BaseCol)>;
  struct Case {
    const char* what;
    const char* text;
    Hook hook;
  };
  const Case cases[] = {
      {"password", "secret",
       [](TRivErodovOzar* g, int b) {
         g->OnIsPasswordCell = [b](TObject*, int, int c, bool& p) { p = c == b; };
       }},
      {"colour", "x",
       [](TRivErodovOzar* g, int b) {
         g->OnGetCellColor = [b](TObject*, int r, int c, TGridDrawState, TBrush* br, TFont*) {
           if (c == b && r == 1) br->SetColor(0x00FFFF);
         };
       }},
      {"alignment", "x",
       [](TRivErodovOzar* g, int b) {
         g->OnGetAlignment = [b](TObject*, int, int c, TAlignment& h, TVAlignment&) {
           if (c == b) h = taRightJustify;
         };
       }},
      {"word wrap", "two words",
       [](TRivErodovOzar* g, int b) { g->OnGetWordWrap = [b](TObject*, int c, int, bool& w) { w = c != b; }; }},
      {"number format", "3.5",
       [](TRivErodovOzar* g, int b) {
         g->OnGetFloatFormat = [b](TObject*, int c, int, bool& f, String& fmt) {
           f = c == b;
           fmt = "%.3f";
         };
       }},
      {"borders", "x",
       [](TRivErodovOzar* g, int b) {
         g->OnGetCellBorder = [b](TObject*, int r, int c, TPen* p, TCellBorders& B) {
           if (c != b || r != 1) return;
           B = TCellBorders{cbLeft, cbTop, cbRight, cbBottom};
           p->SetColor(0x0000FF);
           p->SetWidth(2);
         };
       }},
      {"border pens", "x",
       [](TRivErodovOzar* g, int b) {
         g->OnGetCellBorder = [](TObject*, int r, int, TPen*, TCellBorders& B) {
           if (r == 1) B = TCellBorders{cbLeft, cbRight};
         };
         g->OnGetCellBorderProp = [b](TObject*, int, int c, TPen* l, TPen*, TPen* r, TPen*) {
           if (c != b) return;
           l->SetColor(0x0000FF);
           r->SetColor(0x00FF00);
         };
       }},
      {"drop-down button", "x",
       [](TRivErodovOzar* g, int b) {
         g->ControlLook()->SetDropDownAlwaysVisible(true);
         g->OnGetEditorType = [b](TObject*, int c, int r, TEditorType& e) {
           if (c == b && r == 1) e = edComboList;
         };
       }},
      {"spin buttons", "x",
       [](TRivErodovOzar* g, int b) {
         g->ControlLook()->SetSpinButtonsAlwaysVisible(true);
         g->OnGetEditorType = [b](TObject*, int c, int r, TEditorType& e) {
           if (c == b && r == 1) e = edSpinEdit;
         };
       }},
      {"draw events", "x",
       [](TRivErodovOzar* g, int b) {
         auto mark = [b](TColor Color, int Dx) {
           return [b, Color, Dx](TObject*, TCanvas* C, int c, int r, TGridDrawState, TRect R, bool) {
             if (c != b || r != 1) return;
             C->Brush()->SetColor(Color);
             C->FillRect(Rect(R.Left + Dx, R.Top + 2, R.Left + Dx + 6, R.Top + 8));
           };
         };
         g->OnCustomCellBkgDraw = mark(0x00FF00, 2);
         g->OnCustomCellDraw = mark(0xFF0000, 10);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    grid_->SetDefaultColWidth(30);
    grid_->MergeCells(1, 1, 3, 2);  // real columns 1..3
    grid_->SetCells(1, 1, k.text);
    k.hook(grid_, 1);
    grid_->HideColumn(1);
    auto* plain = New<TPaintedGrid>(parent_.get());
    plain->SetParent(parent_.get());
    plain->SetBounds(0, 0, 304, 204);
    plain->SetColCount(4);
    plain->SetRowCount(6);
    plain->SetDefaultColWidth(30);
    plain->SetDefaultRowHeight(20);
    plain->Font()->Assign(grid_->Font());
    plain->HandleNeeded();
    plain->MergeCells(1, 1, 2, 2);
    plain->SetCells(1, 1, k.text);
    k.hook(plain, 1);
    std::vector<TCanvasCall> calls;
    EXPECT_EQ(PixelsDifferingFrom(*plain, *grid_, calls), 0);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const TCanvasCall& c) { return c.Text == "secret"; }), 0);
  }
}

// A header block sorted by its base's column shows the sort glyph and the sorted header's
// colours also while that column is hidden and another of its cells is drawn in the base's
// place, as a grid that never had the column shows them: plain, turned or in colour.
TEST_F(CellPainter, AHeaderBlockSortedByItsHiddenBaseColumnShowsItsSortGlyph) {
  using Look = std::function<void(TRivErodovOzar*)>;
  struct Case {
    const char* what;
    Look look;
  };
  const Case cases[] = {
      {"plain", [](TRivErodovOzar* g) { g->SetCells(1, 0, "Sites"); }},
      {"turned", [](TRivErodovOzar* g) { g->AddRotated(1, 0, 90, "Sites"); }},
      {"header colours",
       [](TRivErodovOzar* g) {
         g->SetCells(1, 0, "Sites");
         g->SortSettings()->SetHeaderColor(0x10A010);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    grid_->SetDefaultColWidth(30);
    grid_->SetDefaultRowHeight(40);
    auto* plain = New<TPaintedGrid>(parent_.get());
    plain->SetParent(parent_.get());
    plain->SetBounds(0, 0, 304, 204);
    plain->SetColCount(4);
    plain->SetRowCount(6);
    plain->SetDefaultColWidth(30);
    plain->SetDefaultRowHeight(40);
    plain->Font()->Assign(grid_->Font());
    plain->HandleNeeded();
    for (TRivErodovOzar* g : {static_cast<TRivErodovOzar*>(grid_), static_cast<TRivErodovOzar*>(plain)}) {
      g->MergeCells(1, 0, g == plain ? 2 : 3, 1);
      k.look(g);
      g->SortSettings()->SetShow(true);
      g->SortSettings()->Column = 1;
    }
    grid_->HideColumn(1);
    std::vector<TCanvasCall> calls;
    EXPECT_EQ(PixelsDifferingFrom(*plain, *grid_, calls), 0);
    // (and the glyph is there: its grey edge goes when the glyph is switched off)
    const TRect first = grid_->CellRect(1, 0);
    const auto grey = [&] {
      Paint();
      return CountIn(Rect(first.Left, first.Top, grid_->CellRect(2, 0).Right, first.Bottom), 0x808080);
    };
    const int withGlyph = grey();
    grid_->SortSettings()->SetShow(false);
    EXPECT_GT(withGlyph, grey() + 3);
  }
}

// The selection frame runs around a merged block at the selection's edge: a selection that ends
// in a block is closed on the block's far sides, also when the block's base is not its corner.
TEST_F(CellPainter, TheSelectionFrameClosesAroundABlockAtItsEdge) {
  struct Case {
    const char* what;
    TGridRect sel;
  };
  const Case cases[] = {
      {"the block itself", TGridRect{2, 2, 3, 3}},
      {"ending in the block", TGridRect{1, 1, 3, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    grid_->SelectionRectangle = true;
    grid_->SelectionRectangleColor = 0x0000FF;
    grid_->MergeCells(2, 2, 2, 2);
    grid_->SetSelection(k.sel);
    Paint();
    const TRect b = grid_->CellRect(2, 2);
    auto framed = [&](int x, int y) { return At(x, y) == 0x0000FF || At(x - 1, y) == 0x0000FF || At(x, y - 1) == 0x0000FF; };
    int right = 0, bottom = 0;
    for (int y = b.Top + 3; y < b.Bottom - 3; ++y) right += framed(b.Right - 1, y);
    for (int x = b.Left + 3; x < b.Right - 3; ++x) bottom += framed(x, b.Bottom - 1);
    EXPECT_EQ(right, b.Height() - 6);
    EXPECT_EQ(bottom, b.Width() - 6);
  }
}

}  // namespace
