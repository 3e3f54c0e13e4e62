// A right-to-left canvas: shapes mirrored about the mirror width, text kept readable in the
// mirrored box, clips staying on the device when the orientation changes.
#include <gtest/gtest.h>

#include "classlib/Graphics.h"

namespace {

// Every bitmap here is kW x kH, and kW is the mirror width given to SetLayoutRightToLeft.
constexpr int kW = 40, kH = 20;

std::unique_ptr<TBitmap> White() {
  auto bmp = std::make_unique<TBitmap>(kW, kH);
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(Rect(0, 0, kW, kH));
  return bmp;
}

// Pixel takes coordinates in the canvas's current orientation, so both bitmaps must be read
// left-to-right for the comparison to mean anything.
bool SamePixels(TBitmap* A, TBitmap* B) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (A->Canvas()->Pixel(x, y) != B->Canvas()->Pixel(x, y)) return false;
  return true;
}

bool HasInk(TBitmap* A) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (A->Canvas()->Pixel(x, y) != clWhite) return true;
  return false;
}

}  // namespace

TEST(CanvasOrientation, ShapesAndLinesMirrorAboutTheWidth) {
  auto bmp = White();
  TCanvas* c = bmp->Canvas();
  // With the mirror width 40, pixel x lands on 39-x and the half-open span [a,b) lands on
  // [40-b,40-a).
  c->SetLayoutRightToLeft(true, kW);
  EXPECT_TRUE(c->LayoutRightToLeft());
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(0, 0, 5, 5));
  c->Pen()->SetColor(clBlack);
  c->MoveTo(0, 10);
  c->LineTo(3, 10);
  // Switching back makes the Pixel reads below use device columns.
  c->SetLayoutRightToLeft(false);
  EXPECT_FALSE(c->LayoutRightToLeft());
  // [0, 5) lands on [35, 40); the line's pixels 0..2 on 39..37.
  EXPECT_EQ(c->Pixel(35, 0), clRed);
  EXPECT_EQ(c->Pixel(39, 4), clRed);
  EXPECT_EQ(c->Pixel(34, 0), clWhite);
  EXPECT_EQ(c->Pixel(0, 0), clWhite);
  for (int x : {37, 38, 39}) EXPECT_EQ(c->Pixel(x, 10), clBlack) << x;
  EXPECT_EQ(c->Pixel(36, 10), clWhite);
}

TEST(CanvasOrientation, TextKeepsItsGlyphsInTheMirroredBox) {
  // Left-aligned text on a right-to-left canvas looks exactly like right-aligned text in the
  // mirrored box of a left-to-right one; TextOut at x ends at the mirror of x.
  struct Case {
    const char* name;
    std::function<void(TCanvas*, bool)> draw;
  };
  const Case cases[] = {
      {"DrawText", [](TCanvas* c, bool rtl) {
         // The mirror of [2,30) about 40 is [10,38), so the right-aligned plain box occupies the
         // place of the left-aligned mirrored one.
         TRect r = rtl ? Rect(2, 0, 30, kH) : Rect(kW - 30, 0, kW - 2, kH);
         c->DrawText("Rb", r, DT_SINGLELINE | DT_NOPREFIX | (rtl ? DT_LEFT : DT_RIGHT));
       }},
      {"TextOut", [](TCanvas* c, bool rtl) {
         const int w = c->TextWidth("Rb");
         // Text that starts at x=3 right-to-left ends at 40-3 = 37, so the plain text starts at
         // 37-w.
         c->TextOut(rtl ? 3 : kW - 3 - w, 2, "Rb");
       }},
      {"TextRect", [](TCanvas* c, bool rtl) {
         const int w = c->TextWidth("Rb");
         c->TextRect(rtl ? Rect(1, 0, 20, kH) : Rect(kW - 20, 0, kW - 1, kH), rtl ? 3 : kW - 3 - w, 2, "Rb");
       }},
  };
  for (const Case& k : cases) {
    auto mirrored = White(), plain = White();
    for (TBitmap* b : {mirrored.get(), plain.get()}) {
      b->Canvas()->Brush()->SetStyle(bsClear);
      b->Canvas()->Font()->SetColor(clBlack);
    }
    mirrored->Canvas()->SetLayoutRightToLeft(true, kW);
    k.draw(mirrored->Canvas(), true);
    // The mirrored canvas is switched back before SamePixels, so both bitmaps are read in device
    // columns.
    mirrored->Canvas()->SetLayoutRightToLeft(false);
    k.draw(plain->Canvas(), false);
    // This guards against two blank bitmaps comparing equal.
    EXPECT_TRUE(HasInk(plain.get())) << k.name;
    EXPECT_TRUE(SamePixels(mirrored.get(), plain.get())) << k.name;
  }
}

TEST(CanvasOrientation, ClipStaysOnTheDeviceAcrossASwitch) {
  auto bmp = White();
  TCanvas* c = bmp->Canvas();
  c->SetLayoutRightToLeft(true, kW);
  // In right-to-left logical units, [0,10) is device [30,40).
  c->IntersectClipRect(Rect(0, 0, 10, kH));
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 10, kH));
  {
    TLeftToRightScope ltr(c);
    // Inside the scope, logical coordinates are device ones, so the same clip reads as
    // (30,0,40,20). Mirror maps a rectangle between the two orientations.
    EXPECT_EQ(c->ClipRect(), Rect(30, 0, kW, kH));
    EXPECT_EQ(ltr.Mirror(Rect(0, 1, 10, 2)), Rect(30, 1, 40, 2));
    c->Brush()->SetColor(clBlue);
    // The full fill is cut to the device clip, so only columns 30-39 turn blue.
    c->FillRect(Rect(0, 0, kW, kH));
  }
  EXPECT_TRUE(c->LayoutRightToLeft());
  // The clip is removed before the orientation changes, so it cannot be read back in the other
  // orientation.
  c->RemoveClip();
  c->SetLayoutRightToLeft(false);
  EXPECT_EQ(c->Pixel(29, 5), clWhite);
  EXPECT_EQ(c->Pixel(30, 5), clBlue);
  EXPECT_EQ(c->Pixel(39, 5), clBlue);
}
