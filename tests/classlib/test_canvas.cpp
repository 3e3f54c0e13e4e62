// Canvas pixel rules: painting into an off-screen bitmap and reading the pixels back.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "classlib/Graphics.h"

namespace {

// A white bitmap of the given size.
std::unique_ptr<TBitmap> WhiteBitmap(int w = 60, int h = 40) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  // Every pixel count below depends on this fill, because Ink and CountColor treat any pixel that
  // is not clWhite as drawn.
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

// Bounding box of the pixels that differ from `background` ({0,0,0,0} when none).
TRect Ink(TCanvas* c, int w, int h, TColor background = clWhite) {
  // The box starts inverted (Left=w, Top=h, Right=-1, Bottom=-1), so the first pixel that differs
  // sets all four edges. Right and Bottom take x+1 and y+1 so the result is half-open like
  // FillRect's rectangles. For example, a single pixel at (3,4) gives {3,4,4,5}.
  TRect box{w, h, -1, -1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c->Pixel(x, y) != background) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  // Right stays -1 only when no pixel differed, and the empty TRect stands for "no ink".
  return box.Right < 0 ? TRect{} : box;
}

// Counts pixels over the half-open area [Left,Right) x [Top,Bottom); each match adds the bool as
// 1. An empty or inverted area counts 0 because the loops never run.
int CountColor(TCanvas* c, const TRect& area, TColor color) {
  int n = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) n += c->Pixel(x, y) == color;
  return n;
}

}  // namespace

// ---- Colours --------------------------------------------------------------------------------

TEST(Colors, SystemColorsResolveThroughTheFixedTable) {
  // System colours resolve to fixed RGB values, so the expected pixels are the same on every
  // machine.
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clInfoBk), RGB(255, 255, 225));
  EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
  EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(10, 36, 106));
  EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0xFF00000Fu);
  EXPECT_EQ(static_cast<uint32_t>(clInfoBk), 0xFF000018u);
  // Plain colours and the special values pass unchanged.
  EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), 0x030201);
  EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFF);
  EXPECT_EQ(ColorToRGB(clDefault), 0x20000000);
  EXPECT_EQ(GetRValue(RGB(10, 20, 30)), 10);
  EXPECT_EQ(GetGValue(RGB(10, 20, 30)), 20);
  EXPECT_EQ(GetBValue(RGB(10, 20, 30)), 30);
}

TEST(Colors, NamesRoundTripAndBadTextRaises) {
  // This covers named, system, special and unnamed colours; the streamed name labels any failing
  // case.
  for (TColor c : {clRed, clBtnFace, clNone, clDefault, clMoneyGreen, cl3DDkShadow, RGB(1, 2, 3)})
    EXPECT_EQ(StringToColor(ColorToString(c)), c) << ColorToString(c);
  EXPECT_EQ(ColorToString(clRed), "clRed");
  // A colour with no name is written as '$' plus eight hex digits of the packed value, blue first.
  // RGB(0x12,0x34,0x56) gives $00563412.
  EXPECT_EQ(ColorToString(RGB(0x12, 0x34, 0x56)), "$00563412");
  // Name lookup ignores case.
  EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
  // Plain decimal text is read as the packed value: 255 fills only the red byte, which is clRed.
  EXPECT_EQ(StringToColor("255"), clRed);
  // Unknown names and empty text both throw rather than returning a default colour.
  EXPECT_THROW(StringToColor("reddish"), EConvertError);
  EXPECT_THROW(StringToColor(""), EConvertError);
}

// ---- Tools ----------------------------------------------------------------------------------

TEST(Font, SizeAndHeightConvertAt96PixelsPerInch) {
  TFont f;
  // Size and height convert at 96/72 pixels per point with rounding. Size 8 gives 10.67, so -11;
  // size 10 gives 13.33, so -13; height -16 gives 16*72/96 = 12.
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(10);
  EXPECT_EQ(f.Height(), -13);
  f.SetHeight(-16);
  EXPECT_EQ(f.Size(), 12);
  int changes = 0;
  // The handler counts notifications. The second SetStyle with an equal set must not fire it, so
  // the setter compares before notifying.
  f.OnChange = [&](TObject*) { ++changes; };
  f.SetStyle({fsBold, fsUnderline});
  f.SetStyle({fsBold, fsUnderline});  // same value: no change
  EXPECT_EQ(changes, 1);
  TFont g;
  g.Assign(f);
  // Assign must carry every property that == compares, style included.
  EXPECT_TRUE(g == f);
  EXPECT_TRUE(g.Style().Contains(fsUnderline));
  EXPECT_FALSE(g.Style().Contains(fsItalic));
}

TEST(Font, WindowsFacesMapToDejaVu) {
  EXPECT_EQ(TFont::SubstituteFamily("Tahoma"), "DejaVu Sans");
  EXPECT_EQ(TFont::SubstituteFamily("MS Sans Serif"), "DejaVu Sans");
  EXPECT_EQ(TFont::SubstituteFamily("Arial"), "DejaVu Sans");
  EXPECT_EQ(TFont::SubstituteFamily("Courier New"), "DejaVu Sans Mono");
  EXPECT_EQ(TFont::SubstituteFamily("Times New Roman"), "DejaVu Serif");
}

TEST(Brush, SettingAColourEndsAClearStyle) {
  // A colour set on a clear brush switches it back to bsSolid, so a later fill is visible.
  TBrush b;
  b.SetStyle(bsClear);
  b.SetColor(clRed);
  EXPECT_EQ(b.Style(), bsSolid);
}

// ---- Fills and shapes -----------------------------------------------------------------------

TEST(Canvas, FillRectCoversLeftTopButNotRightBottom) {
  // Expected counts are width times height: 10*4 = 40. The inverted case shows that Left > Right
  // paints nothing rather than being normalised.
  struct Case {
    TRect r;
    int expected;  // pixels painted
  } cases[] = {
      {Rect(5, 6, 15, 10), 40},
      {Rect(0, 0, 1, 1), 1},
      {Rect(10, 10, 10, 20), 0},  // empty
      {Rect(20, 10, 10, 20), 0},  // inverted: nothing
  };
  for (const Case& c : cases) {
    auto bmp = WhiteBitmap();
    TCanvas* cv = bmp->Canvas();
    cv->Brush()->SetColor(clRed);
    cv->FillRect(c.r);
    EXPECT_EQ(CountColor(cv, Rect(0, 0, 60, 40), clRed), c.expected);
    // The last inside pixel is at Right-1, Bottom-1; the first pixels at Right and at Bottom must
    // stay white.
    if (c.expected > 1) {
      EXPECT_EQ(cv->Pixel(c.r.Left, c.r.Top), clRed);
      EXPECT_EQ(cv->Pixel(c.r.Right - 1, c.r.Bottom - 1), clRed);
      EXPECT_EQ(cv->Pixel(c.r.Right, c.r.Top), clWhite);
      EXPECT_EQ(cv->Pixel(c.r.Left, c.r.Bottom), clWhite);
    }
  }
}

TEST(Canvas, ClearBrushFillsNothingAndFrameRectDrawsOnePixelFrame) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Brush()->SetStyle(bsClear);
  cv->FillRect(Rect(0, 0, 60, 40));
  EXPECT_EQ(Ink(cv, 60, 40), TRect{});
  // SetColor also ends bsClear (see the Brush test), so FrameRect paints with a solid blue brush.
  cv->Brush()->SetColor(clBlue);
  cv->FrameRect(Rect(10, 10, 20, 15));
  // A 10x5 frame has two rows of 10 and two columns of 3 between them: 26 pixels.
  EXPECT_EQ(CountColor(cv, Rect(0, 0, 60, 40), clBlue), 2 * 10 + 2 * 3);
  EXPECT_EQ(Ink(cv, 60, 40), Rect(10, 10, 20, 15));
  EXPECT_EQ(cv->Pixel(11, 11), clWhite);
}

TEST(Canvas, LineToLeavesOutTheEndPoint) {
  struct Case {
    TPoint from, to;
    int pixels;
  } cases[] = {
      {{5, 5}, {15, 5}, 10},    // right
      {{15, 7}, {5, 7}, 10},    // left
      {{20, 2}, {20, 12}, 10},  // down
      {{30, 12}, {30, 2}, 10},  // up
      {{40, 0}, {50, 10}, 10},  // diagonal
  };
  for (const Case& c : cases) {
    auto bmp = WhiteBitmap();
    TCanvas* cv = bmp->Canvas();
    cv->Pen()->SetColor(clBlack);
    cv->MoveTo(c.from.X, c.from.Y);
    cv->LineTo(c.to.X, c.to.Y);
    // LineTo leaves the pen at the end point even though that pixel is not painted.
    EXPECT_EQ(cv->PenPos(), c.to);
    EXPECT_EQ(cv->Pixel(c.from.X, c.from.Y), clBlack);
    EXPECT_EQ(cv->Pixel(c.to.X, c.to.Y), clWhite);
    EXPECT_EQ(CountColor(cv, Rect(0, 0, 60, 40), clBlack), c.pixels);
  }
}

TEST(Canvas, PolylineDrawsEachVertexOnceAndKeepsPenPos) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Pen()->SetMode(pmXor);
  // Each segment leaves out its end point. The five points give four segments of 10, so 40 pixels.
  // The closing vertex (10,10) is painted once, by the first segment, and stays black.
  cv->Pen()->SetColor(clWhite);  // XOR with white inverts: a pixel drawn twice would vanish
  cv->MoveTo(1, 1);
  cv->Polyline({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
  // Polyline draws from its own first point and does not move the pen, so PenPos keeps the MoveTo
  // point.
  EXPECT_EQ(cv->PenPos(), (TPoint{1, 1}));
  EXPECT_EQ(CountColor(cv, Rect(0, 0, 60, 40), clBlack), 40);
  EXPECT_EQ(cv->Pixel(10, 10), clBlack);
}

TEST(Canvas, RectangleOutlinesWithThePenAndFillsInsideWithTheBrush) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Pen()->SetColor(clBlue);
  cv->Brush()->SetColor(clRed);
  // The one-pixel pen paints the outer ring: columns 10 and 19 and rows 5 and 14. The brush fills
  // the 8x8 inside.
  cv->Rectangle(10, 5, 20, 15);
  EXPECT_EQ(Ink(cv, 60, 40), Rect(10, 5, 20, 15));
  for (int x = 10; x < 20; ++x) {
    EXPECT_EQ(cv->Pixel(x, 5), clBlue);
    EXPECT_EQ(cv->Pixel(x, 14), clBlue);
  }
  for (int y = 5; y < 15; ++y) {
    EXPECT_EQ(cv->Pixel(10, y), clBlue);
    EXPECT_EQ(cv->Pixel(19, y), clBlue);
  }
  EXPECT_EQ(CountColor(cv, Rect(11, 6, 19, 14), clRed), 8 * 8);

  // Clear brush: outline only. Clear pen: the fill stops one pixel short right and bottom.
  auto b2 = WhiteBitmap();
  b2->Canvas()->Brush()->SetStyle(bsClear);
  b2->Canvas()->Rectangle(10, 5, 20, 15);
  EXPECT_EQ(b2->Canvas()->Pixel(15, 10), clWhite);
  // With the default black pen and no fill, the ring has 10+10 pixels in its two rows and 8+8 in
  // its two columns: 36.
  EXPECT_EQ(CountColor(b2->Canvas(), Rect(0, 0, 60, 40), clBlack), 36);
  auto b3 = WhiteBitmap();
  b3->Canvas()->Pen()->SetStyle(psClear);
  b3->Canvas()->Brush()->SetColor(clRed);
  b3->Canvas()->Rectangle(10, 5, 20, 15);
  // With no pen, the fill covers only [10,19) x [5,14).
  EXPECT_EQ(Ink(b3->Canvas(), 60, 40), Rect(10, 5, 19, 14));
}

TEST(Canvas, WidePenIsCentredOnTheEdgeOrInsideForInsideFrame) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Pen()->SetWidth(3);
  cv->Brush()->SetStyle(bsClear);
  cv->Rectangle(10, 10, 30, 30);
  // The outer edge pixels are columns 10 and 29. A 3-pixel pen centred on them reaches one pixel
  // further out on each side, to 9 and 30, so the half-open box is (9,9,31,31).
  EXPECT_EQ(Ink(cv, 60, 40), Rect(9, 9, 31, 31));
  auto b2 = WhiteBitmap();
  b2->Canvas()->Pen()->SetWidth(3);
  b2->Canvas()->Pen()->SetStyle(psInsideFrame);
  b2->Canvas()->Brush()->SetStyle(bsClear);
  b2->Canvas()->Rectangle(10, 10, 30, 30);
  EXPECT_EQ(Ink(b2->Canvas(), 60, 40), Rect(10, 10, 30, 30));
  // Under psInsideFrame, the three pen columns are 10, 11 and 12, so 12 is black and 13 shows the
  // white inside.
  EXPECT_EQ(b2->Canvas()->Pixel(12, 20), clBlack);
  EXPECT_EQ(b2->Canvas()->Pixel(13, 20), clWhite);
}

TEST(Canvas, EllipseAndRoundRectStayInsideTheirBox) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Brush()->SetColor(clRed);
  cv->Ellipse(10, 5, 30, 25);
  // The default black pen outlines the ellipse and the red brush fills it; nothing leaves the
  // half-open box.
  EXPECT_EQ(Ink(cv, 60, 40), Rect(10, 5, 30, 25));
  EXPECT_EQ(cv->Pixel(20, 15), clRed);
  EXPECT_EQ(cv->Pixel(10, 5), clWhite);  // corner outside the curve
  auto b2 = WhiteBitmap();
  b2->Canvas()->RoundRect(10, 5, 30, 25, 8, 8);
  EXPECT_EQ(Ink(b2->Canvas(), 60, 40), Rect(10, 5, 30, 25));
  EXPECT_EQ(b2->Canvas()->Pixel(10, 5), clWhite);
  // The 8x8 corner rounding leaves the corner pixel white, while the middle of the top edge
  // carries the pen.
  EXPECT_EQ(b2->Canvas()->Pixel(20, 5), clBlack);
}

TEST(Canvas, PolygonFillsAndOutlines) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Brush()->SetColor(clLime);
  cv->Polygon({{10, 10}, {30, 10}, {20, 30}});
  EXPECT_EQ(cv->Pixel(20, 15), clLime);
  EXPECT_EQ(cv->Pixel(10, 10), clBlack);
  // At y=25 the left edge of the triangle is at x = 10 + 15/20*10 = 17.5, so (11,25) is outside
  // the fill.
  EXPECT_EQ(cv->Pixel(11, 25), clWhite);
}

TEST(Canvas, XorDottedLineAndFocusRectEraseThemselvesWhenDrawnTwice) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Brush()->SetColor(clYellow);
  // The left half is yellow and the right half white, so the XOR line crosses two different
  // backgrounds.
  cv->FillRect(Rect(0, 0, 30, 40));
  // copy() takes a deep copy of the pixels, so the later drawing leaves the snapshot unchanged.
  QImage before = bmp->Image().copy();
  cv->Pen()->SetStyle(psDot);
  cv->Pen()->SetMode(pmXor);
  cv->Pen()->SetColor(clRed);
  cv->Brush()->SetStyle(bsClear);
  // The second identical XOR pass inverts the same dots again, which restores every pixel.
  for (int pass = 0; pass < 2; ++pass) {
    cv->MoveTo(2, 3);
    cv->LineTo(55, 31);
    if (pass == 0) {
      EXPECT_NE(bmp->Image(), before);
    }
  }
  EXPECT_EQ(bmp->Image(), before);
  cv->DrawFocusRect(Rect(5, 5, 50, 30));
  EXPECT_NE(bmp->Image(), before);
  // Every other pixel of the frame inverts.
  EXPECT_NE(cv->Pixel(5, 5), cv->Pixel(6, 5));
  cv->DrawFocusRect(Rect(5, 5, 50, 30));
  EXPECT_EQ(bmp->Image(), before);
}

TEST(Canvas, DottedPenLeavesGapsUntouchedOverAClearBrush) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Pen()->SetStyle(psDot);
  cv->Brush()->SetStyle(bsClear);
  cv->MoveTo(0, 5);
  cv->LineTo(12, 5);
  int black = CountColor(cv, Rect(0, 5, 12, 6), clBlack);
  // The dot pattern runs 3 on and 3 off: pixels 0-2 and 6-8 are black, which is 6 of 12.
  EXPECT_EQ(black, 6);  // 3 on, 3 off
  EXPECT_EQ(cv->Pixel(0, 5), clBlack);
  // Pixel 3 falls in the first gap; with a clear brush the gap keeps the background.
  EXPECT_EQ(cv->Pixel(3, 5), clWhite);
}

TEST(Canvas, PixelsReadAndWrite) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->SetPixel(3, 4, clRed);
  cv->SetPixel(4, 4, clBtnFace);
  EXPECT_EQ(cv->Pixel(3, 4), clRed);
  // A system colour is stored as its resolved RGB value, so reading it back gives the fixed value
  // for clBtnFace.
  EXPECT_EQ(cv->Pixel(4, 4), RGB(212, 208, 200));
  // Coordinates outside the bitmap read as clNone instead of failing.
  EXPECT_EQ(cv->Pixel(-1, 0), clNone);
  EXPECT_EQ(cv->Pixel(60, 0), clNone);
}

TEST(Canvas, FloodFillSurfaceAndBorder) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Brush()->SetStyle(bsClear);
  // The default black pen draws the ring with no fill, leaving an 8x8 white inside.
  cv->Rectangle(10, 10, 20, 20);
  cv->Brush()->SetColor(clRed);
  // The fsBorder fill spreads from (15,15) until it meets black: the 64 inside pixels.
  cv->FloodFill(15, 15, clBlack, fsBorder);
  EXPECT_EQ(CountColor(cv, Rect(0, 0, 60, 40), clRed), 8 * 8);
  cv->Brush()->SetColor(clBlue);
  // The fsSurface fill spreads over connected white from the outer corner. The red inside is not
  // white and sits behind the black ring, so it stays red.
  cv->FloodFill(0, 0, clWhite, fsSurface);
  EXPECT_EQ(cv->Pixel(59, 39), clBlue);
  EXPECT_EQ(cv->Pixel(15, 15), clRed);
}

// ---- Clipping and state ---------------------------------------------------------------------

TEST(Canvas, ClipRectLimitsDrawingAndSaveDcRestoresIt) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  EXPECT_EQ(cv->ClipRect(), Rect(0, 0, 60, 40));
  // SaveDC returns a level that RestoreDC takes back; the saved state includes clip and brush.
  int level = cv->SaveDC();
  cv->IntersectClipRect(Rect(10, 10, 20, 20));
  cv->ExcludeClipRect(Rect(10, 10, 15, 20));
  // Excluding the left half of the 10x10 clip leaves the right half, [15,20) x [10,20).
  EXPECT_EQ(cv->ClipRect(), Rect(15, 10, 20, 20));
  cv->Brush()->SetColor(clRed);
  cv->FillRect(Rect(0, 0, 60, 40));
  EXPECT_EQ(Ink(cv, 60, 40), Rect(15, 10, 20, 20));
  cv->RestoreDC(level);
  EXPECT_FALSE(cv->HasClip());
  // WhiteBitmap left the brush white, and RestoreDC returns to that.
  EXPECT_EQ(cv->Brush()->Color(), clWhite);  // the brush came back too
  cv->Brush()->SetColor(clBlue);
  cv->FillRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(cv->Pixel(0, 0), clBlue);
}

TEST(Canvas, StateSaverRestoresAfterAnException) {
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  try {
    // The saver's destructor runs during unwinding and puts back the map mode and clip changed
    // inside the block.
    TCanvasStateSaver saver(cv);
    cv->SetMapMode(MM_LOMETRIC);
    cv->SetClipRect(Rect(0, 0, 1, 1));
    throw Exception("boom");
  } catch (const Exception&) {
  }
  EXPECT_EQ(cv->MapMode(), MM_TEXT);
  EXPECT_FALSE(cv->HasClip());
}

// ---- Painting on a lent painter -------------------------------------------------------------

TEST(Canvas, PaintsThroughALentPainterAndGivesItBack) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Canvas (0,0) falls at image (5,3). The painter clip, given after the translate, covers image
  // [5,25) x [3,23).
  painter.translate(5, 3);  // a child widget's offset
  painter.setClipRect(QRect(0, 0, 20, 20));
  QPen before(Qt::green);
  painter.setPen(before);
  {
    TCanvas canvas;
    // For the lifetime of the scope the canvas draws through the lent painter; leaving the block
    // restores the painter's pen.
    TCanvasPaintScope scope(&canvas, &painter);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 100, 100));  // limited by the painter's clip
    canvas.SetPixel(1, 1, clBlue);
    EXPECT_EQ(canvas.Pixel(1, 1), clBlue);
    // ClipRect reports the painter's clip in canvas coordinates, without the translation.
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 20, 20));
  }
  EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
  // The painter is finished before the image pixels are read.
  painter.end();
  EXPECT_EQ(image.pixel(5, 3), qRgb(255, 0, 0));
  // Canvas pixel (1,1) lands at image (6,4) after the (5,3) offset.
  EXPECT_EQ(image.pixel(6, 4), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(24, 22), qRgb(255, 0, 0));
  // Image (25,23) is the first pixel past both clip edges, so the 100x100 fill stopped there.
  EXPECT_EQ(image.pixel(25, 23), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(4, 3), qRgb(255, 255, 255));
}

// ---- Mapping modes --------------------------------------------------------------------------

TEST(Canvas, LoMetricConvertsToPixelsWithYGrowingUp) {
  auto bmp = WhiteBitmap(100, 100);
  TCanvas* cv = bmp->Canvas();
  // At 254 pixels per inch one pixel is 0.1 mm, so a logical unit maps to one device pixel.
  cv->SetPixelsPerInch(254);  // one 0.1 mm unit per pixel
  cv->SetMapMode(MM_LOMETRIC);
  // Only y changes sign: logical (10,-20) is device (10,20).
  EXPECT_EQ(cv->LPtoDP(TPoint{10, -20}), (TPoint{10, 20}));
  cv->Brush()->SetColor(clRed);
  cv->FillRect(Rect(10, -20, 30, -40));
  // Pixel takes logical coordinates, so it reads the same red pixel as device (10,20).
  EXPECT_EQ(cv->Pixel(10, -20), clRed);
  EXPECT_EQ(cv->Pixel(30, -20), clWhite);
  cv->SetMapMode(MM_TEXT);
  // Back in MM_TEXT, the ink reads in device pixels: (10,20,30,40).
  EXPECT_EQ(Ink(cv, 100, 100), Rect(10, 20, 30, 40));
  cv->SetMapMode(MM_LOMETRIC);
  // Text stays upright: the same ink as in MM_TEXT at the same device place.
  auto reference = WhiteBitmap(100, 100);
  reference->Canvas()->Font()->SetHeight(-12);
  reference->Canvas()->Brush()->SetStyle(bsClear);
  reference->Canvas()->TextOut(5, 50, "Ag");
  auto mapped = WhiteBitmap(100, 100);
  TCanvas* mc = mapped->Canvas();
  mc->SetPixelsPerInch(254);
  mc->SetMapMode(MM_LOMETRIC);
  mc->Font()->SetHeight(-12);
  mc->Brush()->SetStyle(bsClear);
  // Logical y -50 is device y 50, so this must paint the same pixels as the MM_TEXT reference at
  // (5,50).
  mc->TextOut(5, -50, "Ag");
  EXPECT_EQ(mapped->Image(), reference->Image());
  EXPECT_EQ(mc->TextHeight("Ag"), reference->Canvas()->TextHeight("Ag"));
  // The clip box reads back in logical units, height negative.
  TRect clip = mc->ClipRect();
  // The 100x100 device box reads as logical (0,0,100,-100), with y running negative downward.
  EXPECT_EQ(clip, Rect(0, 0, 100, -100));
}

TEST(Canvas, GdiCallsForwardToTheCanvas) {
  auto bmp = WhiteBitmap();
  // The HDC forwards GDI calls to this canvas, so its answers track the canvas state.
  HDC dc = bmp->Canvas()->Handle();
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 60);
  // SetMapMode returns the previous mode, which is MM_TEXT.
  EXPECT_EQ(SetMapMode(dc, MM_LOMETRIC), MM_TEXT);
  EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
  SetMapMode(dc, MM_TEXT);
  // Without an override, the background mode follows the brush style: solid means OPAQUE and clear
  // means TRANSPARENT.
  EXPECT_EQ(GetBkMode(dc), OPAQUE);  // solid brush
  bmp->Canvas()->Brush()->SetStyle(bsClear);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  SetBkMode(dc, OPAQUE);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  bmp->Canvas()->Brush()->SetColor(clRed);  // a brush change ends the override
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  // After the brush change ended the override, the clear style is reported as TRANSPARENT again.
  bmp->Canvas()->Brush()->SetStyle(bsClear);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

// ---- Copies and pictures --------------------------------------------------------------------

// Shrinking a picture of one-pixel lines to a third: dropping pixels loses most lines, halftone
// keeps every line as a grey one.
TEST(Canvas, HalftoneStretchKeepsThinLinesOfAShrunkPicture) {
  TBitmap lines(90, 30);
  lines.Canvas()->Brush()->SetColor(clWhite);
  lines.Canvas()->FillRect(Rect(0, 0, 90, 30));
  lines.Canvas()->Brush()->SetColor(clBlack);
  // Lines of one pixel at x = 0, 9, ..., 81 make 10 lines. Shrinking 90 to 30 maps every 3 source
  // columns to one.
  for (int x = 0; x < 90; x += 9) lines.Canvas()->FillRect(Rect(x, 0, x + 1, 30));
  auto columnsWithInk = [&](int Mode) {
    auto bmp = WhiteBitmap();
    // Each new canvas starts in COLORONCOLOR, so the mode under test must be set explicitly.
    EXPECT_EQ(bmp->Canvas()->StretchBltMode(), COLORONCOLOR);
    bmp->Canvas()->SetStretchBltMode(Mode);
    bmp->Canvas()->StretchDraw(Rect(0, 0, 30, 10), &lines);
    int n = 0;
    // Row 5 lies inside the 10-pixel-high result, where every line runs from top to bottom.
    for (int x = 0; x < 30; ++x) n += bmp->Canvas()->Pixel(x, 5) != clWhite;
    return n;
  };
  EXPECT_LT(columnsWithInk(COLORONCOLOR), 10);
  EXPECT_GE(columnsWithInk(HALFTONE), 10);
}

TEST(Canvas, DrawHonoursTransparencyAndCopyRectCopiesPixels) {
  TBitmap glyph(10, 10);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(Rect(0, 0, 10, 10));
  glyph.Canvas()->Brush()->SetColor(clBlue);
  glyph.Canvas()->FillRect(Rect(3, 3, 7, 7));
  // The transparent colour is read from the bottom-left pixel, which is red here.
  EXPECT_EQ(glyph.TransparentColor(), clRed);  // bottom-left pixel
  auto bmp = WhiteBitmap();
  TCanvas* cv = bmp->Canvas();
  cv->Draw(5, 5, &glyph);
  EXPECT_EQ(cv->Pixel(5, 5), clRed);
  glyph.SetTransparent(true);
  cv->Draw(20, 5, &glyph);
  // With transparency on, red source pixels are skipped, so (20,5) stays white while the blue
  // centre at glyph (3,3) lands on (23,8).
  EXPECT_EQ(cv->Pixel(20, 5), clWhite);
  EXPECT_EQ(cv->Pixel(23, 8), clBlue);
  // Doubling 10 to 20 puts the blue at glyph [3,7) on [46,54): (53,13) is blue and (54,14) is
  // white.
  cv->StretchDraw(Rect(40, 0, 60, 20), &glyph);
  // The leftmost ink is still the opaque Draw at x=5.
  EXPECT_EQ(Ink(cv, 60, 40).Left, 5);
  EXPECT_EQ(cv->Pixel(46, 6), clBlue);
  EXPECT_EQ(cv->Pixel(53, 13), clBlue);
  EXPECT_EQ(cv->Pixel(54, 14), clWhite);

  auto target = WhiteBitmap();
  target->Canvas()->CopyRect(Rect(0, 0, 10, 10), cv, Rect(5, 5, 15, 15));
  // Source (5,5) is the red corner of the first Draw, and source (8,8) is glyph (3,3), which is
  // blue.
  EXPECT_EQ(target->Canvas()->Pixel(0, 0), clRed);
  EXPECT_EQ(target->Canvas()->Pixel(3, 3), clBlue);
  EXPECT_EQ(target->Canvas()->Pixel(10, 10), clWhite);
  // Copying within one canvas reads the source before writing.
  cv->CopyRect(Rect(6, 6, 16, 16), cv, Rect(5, 5, 15, 15));
  EXPECT_EQ(cv->Pixel(6, 6), clRed);
  EXPECT_EQ(cv->Pixel(9, 9), clBlue);
  // cmSrcInvert twice restores.
  QImage before = target->Image().copy();
  target->Canvas()->SetCopyMode(cmSrcInvert);
  target->Canvas()->CopyRect(Rect(20, 0, 30, 10), cv, Rect(5, 5, 15, 15));
  EXPECT_NE(target->Image(), before);
  // cmSrcInvert XORs the source into the target, and XOR applied twice gives back the original
  // pixels.
  target->Canvas()->CopyRect(Rect(20, 0, 30, 10), cv, Rect(5, 5, 15, 15));
  EXPECT_EQ(target->Image(), before);
}

TEST(Canvas, BrushCopyReplacesOneColourWithTheBrush) {
  TBitmap glyph(4, 4);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
  glyph.Canvas()->SetPixel(1, 1, clBlack);
  auto bmp = WhiteBitmap();
  bmp->Canvas()->Brush()->SetColor(clLime);
  // Glyph pixels equal to clRed take the lime brush colour; other pixels, such as the black one at
  // (1,1), are copied as they are.
  bmp->Canvas()->BrushCopy(Rect(0, 0, 4, 4), &glyph, Rect(0, 0, 4, 4), clRed);
  EXPECT_EQ(bmp->Canvas()->Pixel(0, 0), clLime);
  EXPECT_EQ(bmp->Canvas()->Pixel(1, 1), clBlack);
  bmp->Canvas()->Brush()->SetStyle(bsClear);
  bmp->Canvas()->BrushCopy(Rect(10, 0, 14, 4), &glyph, Rect(0, 0, 4, 4), clRed);
  // With a clear brush, the replaced pixels are left untouched, so the white background shows.
  EXPECT_EQ(bmp->Canvas()->Pixel(10, 0), clWhite);
  EXPECT_EQ(bmp->Canvas()->Pixel(11, 1), clBlack);
}
