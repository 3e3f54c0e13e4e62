// A cell's colours, alignment and text: the visual properties each cell resolves, its display
// text, the text drawn into its rectangle (checked on the pixels of a bitmap the grid paints
// into) and the measuring of its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "classlib/ExtCtrls.h"
#include "classlib/GraphicsObjects.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/GridBackground.h"

namespace {

bool Dark(TColor C) {
  const TColor rgb = ColorToRGB(C);
  return (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) < 300;
}

// 4 columns of 60 and 6 rows of 20 pixels, one fixed row and column; cell (c, r) starts at
// (60c, 20r). The window is the 240 x 160 client area in its 2-px frame.
class CellPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_.reset(New<TPanel>(nullptr));
    parent_->SetBounds(0, 0, 400, 300);
    grid_ = New<TRivErodovOzar>(parent_.get());
    grid_->SetParent(parent_.get());
    grid_->SetBounds(0, 0, 244, 164);
    grid_->SetColCount(4);
    grid_->SetRowCount(6);
    grid_->SetDefaultColWidth(60);
    grid_->SetDefaultRowHeight(20);
    grid_->Font()->SetName("DejaVu Sans");
    grid_->Font()->SetSize(9);
    grid_->HandleNeeded();
  }
  void Paint() {
    bitmap_ = std::make_unique<TBitmap>(240, 160);
    grid_->PaintTo(bitmap_->Canvas());
  }
  TColor At(int x, int y) { return bitmap_->Canvas()->Pixel(x, y); }
  int InkIn(const TRect& R) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += Dark(At(x, y));
    return n;
  }
  TRect CellBox(int c, int r) { return grid_->CellRect(c, r); }

  std::unique_ptr<TPanel> parent_;
  TRivErodovOzar* grid_ = nullptr;
  std::unique_ptr<TBitmap> bitmap_;
};

TEST_F(CellPaint, PixelTableOfLooksColoursAndSelection) {
  grid_->Bands()->SetPrimaryColor(0xE0FFE0);
  grid_->Bands()->SetSecondaryColor(0xFFE0E0);
  grid_->Bands()->SetActive(true);
  grid_->SetCellBackColor(1, 2, 0x00FFFF);
  grid_->FocusCell(3, 5);
  Paint();
  // Bands: (row - fixed rows) mod 2 < 1 gives the primary colour, so rows 1, 3, 5 are primary.
  struct Probe {
    int x, y;
    TColor color;
    const char* what;
  } probes[] = {
      {100, 0, 0xFFFFFF, "top of the default look's header gradient"},
      {170, 0, 0xFFFFFF, "another header cell, same gradient"},
      {2, 40, 0xFFFFFF, "the fixed column takes the gradient too"},
      {175, 35, 0xE0FFE0, "row 1: primary band"},
      {175, 55, 0xFFE0E0, "row 2: secondary band"},
      {175, 75, 0xE0FFE0, "row 3: primary band"},
      {175, 95, 0xFFE0E0, "row 4: secondary band"},
      {100, 56, 0x00FFFF, "the cell with its own colour, over the band"},
      {215, 112, 0xEACAB6, "the selected cell in the default look's selection colour"},
      {175, 112, 0xE0FFE0, "row 5 beside it: primary band"},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.color) << p.what;
  // The header gradient runs from white down toward the button face.
  const TColor face = ColorToRGB(clBtnFace);
  const TColor low = At(100, 16);
  EXPECT_NE(low, 0xFFFFFF);
  EXPECT_GE(low & 0xFF, face & 0xFF);
}

TEST_F(CellPaint, AlignmentWrapAndEllipsisPlaceTheInk) {
  grid_->SetCells(1, 1, "88");
  grid_->SetCellAlignment(1, 1, taRightJustify);
  grid_->SetCells(2, 1, "8");
  grid_->SetCellAlignment(2, 1, taCenter);
  grid_->SetCells(3, 1, "88");
  grid_->SetRowHeights(3, 40);
  grid_->SetCells(1, 3, "aaa bbb ccc ddd");
  grid_->SetCells(2, 3, "aaa bbb ccc ddd");
  grid_->SetCellFontColor(2, 3, 0x0000FF);
  grid_->FocusCell(3, 5);
  Paint();
  const TRect right = CellBox(1, 1), centre = CellBox(2, 1), left = CellBox(3, 1);
  const int half = 30;
  EXPECT_EQ(InkIn(Rect(right.Left, right.Top, right.Left + half, right.Bottom)), 0) << "right-aligned";
  EXPECT_GT(InkIn(Rect(right.Left + half, right.Top, right.Right, right.Bottom)), 0);
  EXPECT_EQ(InkIn(Rect(left.Left + half, left.Top, left.Right, left.Bottom)), 0) << "left-aligned";
  EXPECT_GT(InkIn(Rect(left.Left, left.Top, left.Left + half, left.Bottom)), 0);
  EXPECT_EQ(InkIn(Rect(centre.Left, centre.Top, centre.Left + 20, centre.Bottom)), 0) << "centred";
  EXPECT_EQ(InkIn(Rect(centre.Right - 20, centre.Top, centre.Right, centre.Bottom)), 0);
  EXPECT_GT(InkIn(Rect(centre.Left + 20, centre.Top, centre.Right - 20, centre.Bottom)), 0);
  // Word wrap (on by default) puts the rest of the text on a second line.
  const TRect wrapped = CellBox(1, 3);
  EXPECT_GT(InkIn(Rect(wrapped.Left, wrapped.Top + 20, wrapped.Right, wrapped.Bottom)), 0);
  // The cell's own font colour.
  const TRect red = CellBox(2, 3);
  int reds = 0;
  for (int y = red.Top; y < red.Bottom; ++y)
    for (int x = red.Left; x < red.Right; ++x) reds += (ColorToRGB(At(x, y)) & 0xFFFFFF) == 0x0000FF;
  EXPECT_GT(reds, 5);

  // Without word wrap only one line shows; with the enhanced text size a cut line ends in an
  // ellipsis: only dots (low ink) at the end, no letter strokes in the upper part.
  grid_->SetWordWrap(false);
  grid_->SetCells(1, 2, "WWWWWWWWWWWWWW");
  Paint();
  const TRect cut = CellBox(1, 2);
  const TRect endTop = Rect(cut.Right - 12, cut.Top + 2, cut.Right - 2, cut.Top + 10);
  EXPECT_GT(InkIn(endTop), 0) << "clipped letters reach the end";
  EXPECT_EQ(InkIn(Rect(wrapped.Left, wrapped.Top + 20, wrapped.Right, wrapped.Bottom)), 0) << "one line only";
  grid_->EnhTextSize = true;
  Paint();
  EXPECT_EQ(InkIn(endTop), 0) << "an ellipsis instead";
  EXPECT_GT(InkIn(Rect(cut.Left, cut.Top, cut.Right, cut.Bottom)), 0);
}

// The zoom grows a cell's font once, also where a disjunct row or column selection gives an
// unselected cell its own colours back.
TEST_F(CellPaint, ZoomGrowsTheFontOnceUnderDisjunctSelections) {
  struct Case {
    const char* what;
    bool rows, cols;
  };
  const Case cases[] = {{"no disjunct selection", false, false},
                        {"disjunct rows", true, false},
                        {"disjunct columns", false, true}};
  int expected = -1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    grid_->SetZoomFactor(6);
    grid_->SetCells(1, 2, "iiii");
    grid_->SetCells(2, 2, "iiii");
    grid_->SetCellFontSize(2, 2, 8);
    grid_->FocusCell(3, 5);
    grid_->MouseActions()->SetDisjunctRowSelect(k.rows);
    grid_->MouseActions()->SetDisjunctColSelect(k.cols);
    Paint();
    // Ink rows of the two texts: the height of their letters.
    auto inkHeight = [&](const TRect& R) {
      int top = -1, bottom = -1;
      for (int y = R.Top; y < R.Bottom - 1; ++y)
        if (InkIn(Rect(R.Left + 1, y, R.Right - 1, y + 1)) > 0) {
          if (top < 0) top = y;
          bottom = y;
        }
      return top < 0 ? 0 : bottom - top + 1;
    };
    const int heights = inkHeight(CellBox(1, 2)) * 100 + inkHeight(CellBox(2, 2));
    if (expected < 0) expected = heights;
    EXPECT_EQ(heights, expected);
  }
}

TEST_F(CellPaint, APasswordCellShowsOneMaskPerCharacter) {
  // Five characters each: an accented letter, and one beyond the basic plane (two UTF-16 units).
  grid_->SetCells(1, 1, "abcdé");
  grid_->SetCells(2, 1, "ab\xF0\x9F\x98\x80" "cd");
  grid_->SetCells(1, 2, "*****");
  grid_->OnIsPasswordCell = [](TObject*, int ARow, int, bool& IsPassword) { IsPassword = ARow == 1; };
  grid_->FocusCell(3, 5);
  Paint();
  const TRect b = CellBox(1, 2);
  for (const int col : {1, 2}) {
    SCOPED_TRACE(col);
    const TRect a = CellBox(col, 1);
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 58; ++x) ASSERT_EQ(Dark(At(a.Left + x, a.Top + y)), Dark(At(b.Left + x, b.Top + y))) << x << "," << y;
    EXPECT_GT(InkIn(a), 0);
  }
}

// The search's highlight is no part of a password: a password cell whose text a search
// highlighted (angles and all) still shows one mask per character of its text.
TEST_F(CellPaint, APasswordCellKeepsItsMaskWhileTheSearchHighlightsIt) {
  const struct {
    const char* text;
    const char* find;
    size_t characters;
  } cases[] = {{"abcd", "bc", 4}, {"a<2x", "2", 4}, {"ab\xF0\x9F\x98\x80" "d", "d", 4}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    SetUp();
    grid_->SetCells(1, 1, k.text);
    grid_->SetCells(1, 2, String(k.characters, '*'));
    grid_->OnIsPasswordCell = [](TObject*, int ARow, int, bool& IsPassword) { IsPassword = ARow == 1; };
    grid_->HilightInCell(false, 1, 1, k.find);
    ASSERT_NE(grid_->Cells(1, 1), k.text);
    grid_->FocusCell(3, 5);
    Paint();
    const TRect a = CellBox(1, 1), b = CellBox(1, 2);
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 58; ++x) ASSERT_EQ(Dark(At(a.Left + x, a.Top + y)), Dark(At(b.Left + x, b.Top + y))) << x << "," << y;
  }
}

// A marked error stays under its characters while a search highlights or marks the text: the
// wave lies where it lies without the tags.
TEST_F(CellPaint, AnErrorWaveStaysWhileTheSearchHighlightsItsText) {
  auto waveAt = [&](const TRect& Box) {
    std::vector<TPoint> red;
    for (int y = Box.Top; y < Box.Bottom; ++y)
      for (int x = Box.Left; x < Box.Right; ++x)
        if (const TColor c = ColorToRGB(At(x, y)); (c & 0xFF) > 180 && ((c >> 8) & 0xFF) < 90 && (c >> 16) < 90)
          red.push_back(Point(x - Box.Left, y - Box.Top));
    return red;
  };
  const struct {
    const char* what;
    std::function<void()> tag;
  } cases[] = {
      {"highlight before the wave", [&] { grid_->HilightInCell(false, 1, 1, "ab"); }},
      {"highlight inside the wave", [&] { grid_->HilightInCell(false, 1, 1, "d"); }},
      {"mark after the wave", [&] { grid_->MarkInCell(false, 1, 1, "h"); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    grid_->SetColWidths(1, 120);
    grid_->SetRowHeights(1, 30);
    grid_->SetCells(1, 1, "abcdefgh");
    grid_->AddMarker(1, 1, 3, 3);
    grid_->FocusCell(2, 5);
    Paint();
    const TRect box = Rect(CellBox(1, 1).Left, CellBox(1, 1).Top + 12, CellBox(1, 1).Left + 42, CellBox(1, 1).Bottom);
    const std::vector<TPoint> plain = waveAt(box);
    ASSERT_GT(plain.size(), 10u);
    k.tag();
    ASSERT_NE(grid_->Cells(1, 1), "abcdefgh");
    Paint();
    const std::vector<TPoint> tagged = waveAt(box);
    EXPECT_TRUE(tagged == plain) << tagged.size() << " red pixels, " << plain.size() << " without the tags";
  }
}

// A link a search highlighted or marked keeps its look: underlined in the link colour, without
// its protocol part unless URLFull asks for it, as wide as the same link untagged.
TEST_F(CellPaint, ALinkKeepsItsLookWhileTheSearchHighlightsIt) {
  const struct {
    const char* what;
    bool full;
    std::function<void()> tag;
  } cases[] = {
      {"highlight after the protocol", false, [&] { grid_->HilightInCell(false, 1, 1, "a.b"); }},
      {"highlight inside the protocol", false, [&] { grid_->HilightInCell(false, 1, 1, "tp:"); }},
      {"mark across the protocol's end", false, [&] { grid_->MarkInCell(false, 1, 1, "//a"); }},
      {"highlight, protocol shown", true, [&] { grid_->HilightInCell(false, 1, 1, "a.b"); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    grid_->SetURLShow(true);
    grid_->SetURLFull(k.full);
    grid_->SetURLColor(0xFF0000);
    grid_->SetColWidths(1, 150);
    grid_->SetCells(1, 1, "http://a.b/cd");
    grid_->SetCells(1, 2, "http://a.b/cd");
    k.tag();
    ASSERT_NE(grid_->Cells(1, 1), "http://a.b/cd");
    grid_->FocusCell(1, 5);
    Paint();
    auto look = [&](int Row, int& Blue) {
      const TRect box = CellBox(1, Row);
      int last = -1;
      Blue = 0;
      for (int y = 2; y < 18; ++y)
        for (int x = 0; x < 148; ++x) {
          const TColor c = At(box.Left + x, box.Top + y);
          Blue += c == 0xFF0000;
          if (c != ColorToRGB(clWindow)) last = std::max(last, x);
        }
      return last;
    };
    int taggedBlue = 0, plainBlue = 0;
    const int taggedEnd = look(1, taggedBlue), plainEnd = look(2, plainBlue);
    EXPECT_GT(taggedBlue, 5) << "underlined in the link colour";
    EXPECT_NEAR(taggedEnd, plainEnd, 1) << "the same characters shown";
    EXPECT_GT(plainEnd, k.full ? 50 : 20);
  }
}

// A highlighted number is drawn formatted with its highlight, as a cell holding the formatted
// number highlighted whole is.
TEST_F(CellPaint, AHighlightedNumberIsDrawnInItsFloatFormat) {
  grid_->SetCells(1, 1, "3.5");
  grid_->SetCells(1, 2, "<hi>3.50</hi>");
  grid_->OnGetFloatFormat = [](TObject*, int, int ARow, bool& IsFloat, String& Fmt) {
    IsFloat = ARow == 1;
    Fmt = "%.2f";
  };
  grid_->HilightInCell(false, 1, 1, "5");
  ASSERT_EQ(grid_->Cells(1, 1), "3.<hi>5</hi>");
  grid_->FocusCell(3, 5);
  Paint();
  const TRect a = CellBox(1, 1), b = CellBox(1, 2);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 58; ++x) ASSERT_EQ(At(a.Left + x, a.Top + y), At(b.Left + x, b.Top + y)) << x << "," << y;
}

// Links show without their protocol, underlined in the link colour; HTML cells are rendered,
// not shown as tags.
TEST_F(CellPaint, LinksAndHTMLCells) {
  grid_->SetURLShow(true);
  grid_->SetURLColor(0xFF0000);
  grid_->SetCells(1, 1, "http://a.b");
  grid_->SetCells(1, 2, "a.b");
  grid_->SetCells(2, 1, "<b>x</b>");
  grid_->SetCells(2, 2, "x");
  grid_->FocusCell(3, 5);
  Paint();
  const TRect link = CellBox(1, 1), plain = CellBox(1, 2);
  int blue = 0, linkInk = 0, plainInk = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 58; ++x) {
      const TColor c = At(link.Left + x, link.Top + y);
      blue += c == 0xFF0000;
      linkInk += c != ColorToRGB(clWindow);
      plainInk += Dark(At(plain.Left + x, plain.Top + y));
    }
  EXPECT_GT(blue, 5);
  EXPECT_GT(linkInk, plainInk) << "the same letters plus the underline";
  EXPECT_LT(linkInk, 2 * plainInk) << "no protocol drawn";
  const TRect html = CellBox(2, 1), x = CellBox(2, 2);
  EXPECT_GT(InkIn(html), InkIn(x)) << "bold";
  EXPECT_LT(InkIn(html), 2 * InkIn(x)) << "no tags drawn";
}

// A link in a selected cell takes the selection's text colour; while that colour is clNone
// (no colour) the link keeps its own, as the rest of the text keeps the font's.
TEST_F(CellPaint, ASelectedLinkWithoutASelectionTextColourKeepsItsLinkColour) {
  grid_->SetURLShow(true);
  grid_->SetURLColor(0xFF0000);
  grid_->SelectionColor = 0x00FFFF;
  grid_->SetCells(1, 1, "http://wwww.ww");
  const struct {
    TColor textColor, ink;
  } cases[] = {{0x0000FF, 0x0000FF}, {clNone, 0xFF0000}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.textColor);
    grid_->SelectionTextColor = k.textColor;
    grid_->FocusCell(1, 1);
    Paint();
    const TRect link = CellBox(1, 1);
    int ink = 0;
    for (int y = link.Top; y < link.Bottom; ++y)
      for (int x = link.Left; x < link.Right; ++x) ink += At(x, y) == k.ink;
    EXPECT_GT(ink, 10);
  }
}

std::unique_ptr<TRivErodovOzar> NewGrid() {
  std::unique_ptr<TRivErodovOzar> g(New<TRivErodovOzar>(nullptr));
  g->SetColCount(4);
  g->SetRowCount(6);
  return g;
}

struct TLook {
  TColor brush = clNone, colorTo = clNone, mirror = clNone, mirrorTo = clNone, font = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  TGridDrawState state;
};

TLook LookOf(TRivErodovOzar& G, int ACol, int ARow, bool Select = false) {
  TLook l;
  TBrush brush;
  TFont font;
  bool ww = true;
  TCellGradientDirection gd = GradientVertical;
  G.GetVisualProperties(ACol, ARow, l.state, false, Select, true, &brush, l.colorTo, l.mirror, l.mirrorTo, &font, l.ha,
                        l.va, ww, gd);
  l.brush = brush.Color();
  l.font = font.Color();
  return l;
}

TEST_F(CellPaint, TheGridBackgroundShowsInsideCellsWithoutAColourOfTheirOwn) {
  grid_->BackGround()->SetColor(0xFFFFFF);
  grid_->BackGround()->SetColorTo(0x000000);
  grid_->BackGround()->SetDisplay(bdGradientVert);
  grid_->BackGround()->SetCells(bcNormal);
  grid_->SetCellBackColor(2, 3, 0x00FFFF);
  Paint();
  // One gradient over the grid's height (160): lighter higher up, the same across a row.
  const TColor upper = ColorToRGB(At(150, 30)), lower = ColorToRGB(At(150, 110));
  EXPECT_GT(upper & 0xFF, lower & 0xFF);
  EXPECT_NEAR(static_cast<int>(upper & 0xFF), 255 - 255 * 30 / 160, 12);
  EXPECT_EQ(ColorToRGB(At(75, 30)), upper);
  EXPECT_EQ(ColorToRGB(At(150, 70)), 0x00FFFF) << "a cell's own colour wins";
  EXPECT_NE(ColorToRGB(At(150, 10)) & 0xFF, ColorToRGB(At(150, 30)) & 0xFF) << "fixed cells keep their look";

  // A picture of two columns, black then white, tiled so that its pattern goes on from cell to
  // cell: after a column of 61 pixels the next cell's pattern is one pixel further on.
  grid_->BackGround()->SetDisplay(bdTile);
  TBitmap picture(2, 1);
  picture.Canvas()->SetPixel(0, 0, clBlack);
  picture.Canvas()->SetPixel(1, 0, clWhite);
  grid_->BackGround()->SetBitmap(&picture);
  grid_->SetColWidths(1, 61);
  Paint();
  const int y = CellBox(1, 4).Top + 5;
  const int x1 = CellBox(1, 4).Left + 4, x2 = CellBox(2, 4).Left + 4;
  EXPECT_NE(ColorToRGB(At(x1, y)), ColorToRGB(At(x1 + 1, y)));
  for (int k : {0, 1}) {
    EXPECT_TRUE(ColorToRGB(At(x1 + k, y)) == 0 || ColorToRGB(At(x1 + k, y)) == 0xFFFFFF);
    EXPECT_NE(ColorToRGB(At(x2 + k, y)), ColorToRGB(At(x1 + k, y)));
  }
}

TEST(CellVisuals, WhichColourWinsForNormalCells) {
  auto g = NewGrid();
  g->Bands()->SetActive(true);
  EXPECT_EQ(LookOf(*g, 2, 1).brush, g->Bands()->PrimaryColor());
  g->SetCellBackColor(2, 1, 0x111111);
  EXPECT_EQ(LookOf(*g, 2, 1).brush, 0x111111) << "own colour over the band";
  g->OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* B, TFont*) { B->SetColor(0x222222); };
  EXPECT_EQ(LookOf(*g, 2, 1).brush, 0x222222) << "the colour event over the own colour";
  g->OnGetCellGradient = [](TObject*, int, int, TColor& C, TColor& To, TColor&, TColor&, TCellGradientDirection&) {
    C = 0x333333;
    To = 0x444444;
  };
  TLook l = LookOf(*g, 2, 1);
  EXPECT_EQ(l.brush, 0x333333) << "the gradient event over the colour event";
  EXPECT_EQ(l.colorTo, 0x444444);
  g->FocusCell(2, 1);
  l = LookOf(*g, 2, 1, true);
  EXPECT_EQ(l.brush, g->SelectionColor) << "the selection over everything";
  EXPECT_TRUE(l.state.Contains(gdSelected));
  EXPECT_EQ(g->UnselectedBrushColor(), 0x333333);
}

// Both colour events name the cell by its real column: with a column hidden left of it, a
// handler that colours real column 2 colours the cell shown in its place and no other.
TEST(CellVisuals, TheColourEventsNameTheRealColumnPastAHiddenOne) {
  constexpr TColor kMark = 0x2222AA;
  const struct {
    const char* what;
    std::function<void(TRivErodovOzar&)> handler;
  } cases[] = {
      {"colour event",
       [](TRivErodovOzar& g) {
         g.OnGetCellColor = [](TObject*, int, int c, TGridDrawState, TBrush* B, TFont*) {
           if (c == 2) B->SetColor(kMark);
         };
       }},
      {"gradient event",
       [](TRivErodovOzar& g) {
         g.OnGetCellGradient = [](TObject*, int, int c, TColor& C, TColor&, TColor&, TColor&, TCellGradientDirection&) {
           if (c == 2) C = kMark;
         };
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = NewGrid();
    g->HideColumn(1);
    k.handler(*g);
    EXPECT_EQ(LookOf(*g, 1, 2).brush, kMark) << "real column 2, shown second";
    EXPECT_NE(LookOf(*g, 2, 2).brush, kMark) << "real column 3";
  }
}

// A block whose first row or column is hidden shows in its first shown cell with the look its
// base keeps: colour, font colour and alignment, as when the base is shown.
TEST(CellVisuals, ABlockWhoseBaseIsHiddenShowsItsBasesLook) {
  const struct {
    const char* Name;
    bool Row, Col;
  } cases[] = {{"base row hidden", true, false}, {"base column hidden", false, true}, {"both hidden", true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto g = NewGrid();
    g->MergeCells(1, 1, 3, 3);  // columns 1..3, rows 1..3
    g->SetCellBackColor(1, 1, 0x2040E0);
    g->SetCellFontColor(1, 1, 0x00A000);
    g->SetCellAlignment(1, 1, taCenter);
    if (k.Row) g->HideRow(1);
    if (k.Col) g->HideColumn(1);
    const TLook l = LookOf(*g, 1, 1);  // display indexes: the block's first shown cell
    EXPECT_EQ(l.brush, 0x2040E0);
    EXPECT_EQ(l.font, 0x00A000);
    EXPECT_EQ(l.ha, taCenter);
  }
}

TEST(CellVisuals, FixedCellsTakeTheLookUnlessTheyHaveTheirOwnColour) {
  auto g = NewGrid();
  TLook l = LookOf(*g, 1, 0);
  EXPECT_EQ(l.brush, 0xFFFFFF);
  EXPECT_EQ(l.colorTo, ColorToRGB(clBtnFace));
  EXPECT_TRUE(l.state.Contains(gdFixed));
  g->SetCellBackColor(1, 0, 0x00FF00);
  g->SetCellBackColor(2, 0, 0x00FF00);
  g->AddCheckBox(2, 0, false, false);
  for (TGridLook look : {glStandard, glXP, glVista, glOffice2007}) {
    SCOPED_TRACE(look);
    g->SetLook(look);
    EXPECT_EQ(LookOf(*g, 1, 0).brush, 0x00FF00) << "a plain fixed cell keeps its colour";
    const TLook check = LookOf(*g, 2, 0);
    EXPECT_NE(check.brush, 0x00FF00) << "a fixed check box cell shows the look";
    EXPECT_EQ(check.brush, look > glClassic ? g->VAVGradientFrom() : g->FixedColor());
  }
}

// A grid that works out one formula: "=1+2", read without the search's tags, gives 3.
class TFormulaGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  String GetCalculatedCellText(int ACol, int ARow) override {
    return UntaggedCells(ACol, ARow) == "=1+2" ? "3" : Cells(ACol, ARow);
  }
};

// Under AutoNumAlign a number aligns right and a formula by its result, also where a search
// highlighted part of it (the formula's "=" too); without it the properties and the event decide.
TEST(CellVisuals, AlignmentByNumbersPropertiesAndEvent) {
  std::unique_ptr<TRivErodovOzar> g(New<TFormulaGrid>(nullptr));
  g->SetColCount(4);
  g->SetRowCount(6);
  g->AutoNumAlign = true;
  const struct {
    const char* text;
    TAlignment ha;
    const char* found;  // what a search highlights in it: a number stays a number
  } cases[] = {{"12", taRightJustify, ""},        {"1.5e3", taRightJustify, ""}, {" -4 ", taRightJustify, ""},
               {"abc", taLeftJustify, ""},        {"1.2.3", taLeftJustify, ""},  {"", taLeftJustify, ""},
               {"12", taRightJustify, "2"},       {"-4", taRightJustify, "-"},   {"1.5e3", taRightJustify, "e"},
               {"abc", taLeftJustify, "b"},       {"=1+2", taRightJustify, ""},  {"=1+2", taRightJustify, "="},
               {"=1+2", taRightJustify, "1"},     {"=a+b", taLeftJustify, "="}};
  for (const auto& c : cases) {
    g->SetCells(1, 1, c.text);
    if (*c.found) g->HilightInCell(false, 1, 1, c.found);
    TAlignment ha;
    TVAlignment va;
    g->ResolveCellAlignment(1, 1, ha, va);
    EXPECT_EQ(ha, c.ha) << g->Cells(1, 1);
  }
  g->AutoNumAlign = false;
  g->SetCellAlignment(1, 1, taCenter);
  g->VAlignment = vtaBottom;
  EXPECT_EQ(LookOf(*g, 1, 1).ha, taCenter);
  EXPECT_EQ(LookOf(*g, 1, 1).va, vtaBottom);
  g->OnGetAlignment = [](TObject*, int, int, TAlignment& H, TVAlignment&) { H = taRightJustify; };
  EXPECT_EQ(LookOf(*g, 1, 1).ha, taRightJustify);
}

TEST(CellVisuals, FloatFormatOnlyThroughTheEvent) {
  auto g = NewGrid();
  g->FloatFormat = "%.2f";
  g->SetCells(1, 1, "3.5");
  g->SetCells(1, 2, "abc");
  g->SetCells(1, 3, "7");
  EXPECT_EQ(g->GetFormattedCellText(1, 1), "3.5");
  g->OnGetFloatFormat = [](TObject*, int, int ARow, bool& IsFloat, String& Fmt) {
    if (ARow == 3) Fmt = "%.3d";
    if (ARow == 4) Fmt = "%s%s%d";
    IsFloat = ARow != 5;
  };
  EXPECT_EQ(g->GetFormattedCellText(1, 1), "3.50");
  EXPECT_EQ(g->GetFormattedCellText(1, 2), "abc");
  EXPECT_EQ(g->GetFormattedCellText(1, 3), "007");
  g->SetCells(1, 4, "9");
  EXPECT_EQ(g->GetFormattedCellText(1, 4), "9") << "a format that does not fit keeps the text";
  g->SetCells(1, 5, "1.25");
  EXPECT_EQ(g->GetFormattedCellText(1, 5), "1.25");
}

// A number the search highlighted or marked still shows in its format, the highlight or mark
// over the formatted number; a format that gives the text as it stands leaves the tags where
// the search put them, and a text that is no number keeps them as they are.
TEST(CellVisuals, AHighlightedNumberShowsFormattedUnderItsTags) {
  auto g = NewGrid();
  g->OnGetFloatFormat = [](TObject*, int, int ARow, bool& IsFloat, String& Fmt) {
    IsFloat = true;
    Fmt = ARow == 2 ? "%d" : "%.2f";
  };
  const struct {
    int row;
    const char* text;
    const char* hilight;
    const char* mark;
    const char* shown;
  } cases[] = {
      {1, "3.5", "3.5", "", "<hi>3.50</hi>"},   {1, "3.5", "5", "", "<hi>3.50</hi>"},
      {1, "3.5", "3", "5", "<hi><e>3.50</e></hi>"}, {1, "1.5e3", "", "e", "<e>1500.00</e>"},
      {2, "12", "2", "", "1<hi>2</hi>"},          {1, "a3.5", "3", "", "a<hi>3</hi>.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.text) + " / " + c.hilight + " / " + c.mark);
    g->SetCells(1, c.row, c.text);
    if (*c.hilight) g->HilightInCell(false, 1, c.row, c.hilight);
    if (*c.mark) g->MarkInCell(false, 1, c.row, c.mark);
    EXPECT_EQ(g->GetFormattedCellText(1, c.row), c.shown);
    g->UnHilightInCell(1, c.row);
    g->UnMarkInCell(1, c.row);
    EXPECT_EQ(g->Cells(1, c.row), c.text) << "the tags come out of the stored text";
  }
}

// A number text is formatted only when it reads as the number written: misplaced thousand
// separators and values beyond a float's range keep the stored text.
TEST(CellVisuals, FloatFormatNeverShowsANumberTheTextDoesNotHold) {
  auto g = NewGrid();
  g->OnGetFloatFormat = [](TObject*, int, int, bool& IsFloat, String& Fmt) {
    IsFloat = true;
    Fmt = "%.2f";
  };
  ASSERT_EQ(FormatSettings.ThousandSeparator, ',');
  ASSERT_EQ(FormatSettings.DecimalSeparator, '.');
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"1e400", "1e400"},          {"-1e400", "-1e400"},     {"1,5", "1,5"},
      {"1,00.5", "1,00.5"},        {"12,34,567", "12,34,567"}, {"1.5,000", "1.5,000"},
      {"1,500.25", "1500.25"},     {" 12,345,678 ", "12345678.00"}, {"(1,000)", "(1,000)"},
      {"-2,000", "-2000.00"},      {"1.5e3", "1500.00"},     {"3.5", "3.50"},
  };
  for (const auto& c : cases) {
    g->SetCells(1, 1, c.text);
    EXPECT_EQ(g->GetFormattedCellText(1, 1), c.shown) << c.text;
  }
}

TEST(CellVisuals, RotatedTextSizesAddBothTerms) {
  auto g = NewGrid();
  g->AddRotated(1, 1, 0, "Rotated");
  const TSize flat = g->GetCellTextSize(1, 1, false, false);
  const int w = flat.cx - 12, h = flat.cy - 12;
  ASSERT_GT(w, h);
  g->SetRotated(1, 1, 90);
  EXPECT_EQ(g->GetCellTextSize(1, 1, false, false), (TSize{h + 12, w + 12}));
  g->SetRotated(1, 1, 45);
  const double s = std::sin(M_PI / 4), c = std::cos(M_PI / 4);
  const int cx = static_cast<int>(std::trunc(h * s)) + static_cast<int>(std::trunc(w * c)) + 12;
  const int cy = static_cast<int>(std::trunc(h * c)) + static_cast<int>(std::trunc(w * s)) + 12;
  EXPECT_EQ(g->GetCellTextSize(1, 1, false, false), (TSize{cx, cy}));
}

// A link a search highlighted measures as it is drawn: without its protocol part unless
// URLFull asks for it.
TEST(CellVisuals, AHighlightedLinkMeasuresAsItIsDrawn) {
  auto g = NewGrid();
  g->SetURLShow(true);
  g->SetCells(1, 1, "http://example.com");
  g->SetCells(1, 2, "example.com");
  g->HilightInCell(false, 1, 1, "ample");
  g->HilightInCell(false, 1, 2, "ample");
  EXPECT_EQ(g->GetCellTextSize(1, 1, false, false), g->GetCellTextSize(1, 2, false, false));
  g->SetURLFull(true);
  EXPECT_GT(g->GetCellTextSize(1, 1, false, false).cx, g->GetCellTextSize(1, 2, false, false).cx + 20);
}

TEST(CellVisuals, MultiLineTextMeasuresLineByLine) {
  auto g = NewGrid();
  g->SetCells(1, 1, "a\r\nlonger line");
  const TSize one = g->GetCellTextSize(1, 1, false, false);
  g->Multilinecells = true;
  const TSize two = g->GetCellTextSize(1, 1, false, false);
  EXPECT_EQ(two.cy, 2 * one.cy);
  EXPECT_LT(two.cx, one.cx);
}

}  // namespace
