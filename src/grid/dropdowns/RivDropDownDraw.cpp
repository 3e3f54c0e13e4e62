/*
 * Stateless canvas helpers that turn colours, rectangles and strings into painted pixels or
 * measured sizes. TextExtent measures without drawing, and FitText calls it once for each
 * shortening it tries. DrawHTMLText hands measuring and drawing to the HTML engine, with the image
 * list wrapped for it.
 */
#include "grid/dropdowns/RivDropDownDraw.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/ImgList.h"
#include "classlib/Math.h"

void FillGradientRect(TCanvas* Canvas, TColor Color, TColor ColorTo, int Steps, TRect R, bool Horizontal) {
  if (Canvas == nullptr) return;
  // Steps is a divisor below, so 0 is raised to 1 rather than dividing by zero.
  if (Steps == 0) Steps = 1;
  const TColor from = ColorToRGB(Color);
  const TColor to = ColorToRGB(ColorTo);
  const int r1 = GetRValue(from), g1 = GetGValue(from), b1 = GetBValue(from);
  const int dr = GetRValue(to) - r1, dg = GetGValue(to) - g1, db = GetBValue(to) - b1;
  double band = 0;
  if (Horizontal) {
    // The far edge moves in one pixel before the band size is derived, so the bands cover R less
    // its last pixel column or row.
    R.Right -= 1;
    band = static_cast<double>(R.Right - R.Left) / Steps;
  } else {
    R.Bottom -= 1;
    band = static_cast<double>(R.Bottom - R.Top) / Steps;
  }
  // Each band is one pixel wider than its rounded share, so neighbouring bands overlap instead of
  // leaving gaps. For R 0..100 with Steps 4: band = 99/4 = 24.75 and width = 26, and the bands
  // start at 0, 25, 50 and 74.
  const int width = static_cast<int>(Round(band)) + 1;
  for (int n = 0; n < Steps; ++n) {
    // n stops at Steps-1, so the last band never reaches ColorTo. With a red difference of 100
    // over 4 steps, the offsets are 0, 25, 50 and 75.
    auto step = [&](int delta) { return static_cast<int>(Round(static_cast<double>(n) * delta / Steps)); };
    TColor c = RGB(r1 + step(dr), g1 + step(dg), b1 + step(db));
    Canvas->Pen()->SetColor(c);
    Canvas->Brush()->SetColor(c);
    const int start = static_cast<int>(Round(n * band));
    if (Horizontal)
      Canvas->Rectangle(R.Left + start, R.Top, R.Left + start + width, R.Bottom);
    else
      Canvas->Rectangle(R.Left, R.Top + start, R.Right, R.Top + start + width);
  }
}

TColor BlendColor(TColor Color1, TColor Color2, int Percent) {
  if (Percent >= 100) return Color1;
  if (Percent <= 0) return Color2;
  const TColor c1 = ColorToRGB(Color1);
  const TColor c2 = ColorToRGB(Color2);
  const double p = Percent / 100.0;
  // Example: Percent 20, channel 0 in Color1 and 255 in Color2 gives 0.2*0 + 0.8*255 = 204.
  auto mix = [p](int a, int b) { return static_cast<int>(Round(p * a + (1 - p) * b)); };
  return RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)), mix(GetBValue(c1), GetBValue(c2)));
}

TColor ScaleColorChannels(TColor Color, int DeltaR, int DeltaG, int DeltaB) {
  const TColor c = ColorToRGB(Color);
  auto scale = [](int channel, int delta) {
    // A zero channel cannot be scaled, so a positive delta becomes its value. Delta 30 gives 30,
    // and delta -10 gives 0.
    if (channel == 0) return std::max(0, delta);
    // The factor is capped at 100%, so only darkening happens. Channel 200 with delta -25 gives
    // 150, while delta +30 leaves it at 200.
    return static_cast<int>(Round(std::min(100, 100 + delta) / 100.0 * channel));
  };
  return RGB(scale(GetRValue(c), DeltaR), scale(GetGValue(c), DeltaG), scale(GetBValue(c), DeltaB));
}

void DrawButtonFace(TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo, TColor BorderColor, int BorderWidth,
                    TGradientDirection Gradient) {
  if (Canvas == nullptr) return;
  if (ColorTo != clNone) {
    FillGradientRect(Canvas, Color, ColorTo, 80, R, Gradient == gdHorizontal);
  } else if (Color != clNone) {
    Canvas->Brush()->SetColor(Color);
    Canvas->Pen()->SetColor(Color);
    Canvas->FillRect(R);
  }
  if (BorderColor != clNone && BorderWidth > 0) {
    // The brush is cleared so Rectangle draws only the frame over the fill. The pen width is reset
    // afterwards for later drawing.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetWidth(BorderWidth);
    Canvas->Pen()->SetColor(BorderColor);
    Canvas->Rectangle(R);
    Canvas->Pen()->SetWidth(1);
  }
}

void DrawImageAndText(TCanvas* Canvas, TRect R, const String& Text, TCustomImageList* Images, int ImageIndex) {
  if (Canvas == nullptr) return;
  uint32_t format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (ImageIndex >= 0 && Images != nullptr) {
    // The image sits 4 px in and is centred vertically; the text then starts 4 px past the image's
    // right edge.
    Images->Draw(Canvas, R.Left + 4, R.Top + (R.Height() - Images->Height()) / 2, ImageIndex);
    R.Left += Images->Width() + 8;
  } else {
    format |= DT_CENTER;
  }
  Canvas->DrawText(Text, R, format);
}

void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, TColor Color, TRect R) {
  if (Canvas == nullptr || Bitmap == nullptr || Bitmap->Empty()) return;
  TBitmap copy(Bitmap->Width(), Bitmap->Height());
  const TRect all = Rect(0, 0, Bitmap->Width(), Bitmap->Height());
  copy.Canvas()->Brush()->SetColor(Color);
  // BrushCopy paints the bitmap into the copy, replacing every pixel of the source's top-left
  // colour with the brush colour Color.
  copy.Canvas()->BrushCopy(all, Bitmap, all, Bitmap->Canvas()->Pixel(0, 0));
  // The copy's top-left R.Width() by R.Height() area is placed into R.
  Canvas->CopyRect(R, copy.Canvas(), Rect(0, 0, R.Width(), R.Height()));
}

TSize TextExtent(TCanvas* Canvas, const String& Text) {
  if (Canvas == nullptr || Text.empty()) return TSize{};
  TRect r = Rect(0, 0, 1000, 500);
  // DT_CALCRECT makes DrawText resize r to the text instead of drawing. The start rectangle only
  // seeds that calculation.
  Canvas->DrawText(Text, r, DT_CALCRECT | DT_SINGLELINE);
  return TSize{r.Width(), r.Height()};
}

void FitText(TCanvas* Canvas, const String& Text, int MaxWidth, bool Ellipsis, String& Fitted) {
  Fitted = Text;
  if (Canvas == nullptr || TextExtent(Canvas, Text).cx < MaxWidth) return;
  // Characters are taken off whole: a cut inside a multi-byte character would show a broken one.
  for (size_t k = 1; k <= Text.size(); ++k) {
    // A byte of the form 10xxxxxx continues a multi-byte character. For a text ending in a
    // three-byte character, k=1 and k=2 are skipped and k=3 drops the character whole.
    if (k < Text.size() && (static_cast<unsigned char>(Text[Text.size() - k]) & 0xC0) == 0x80) continue;
    String tried = Text.substr(0, Text.size() - k);
    if (Ellipsis) tried += "...";
    // The first candidate narrower than MaxWidth wins. When k reaches the whole length, the empty
    // text (or "...") is tried last.
    if (TextExtent(Canvas, tried).cx < MaxWidth) {
      Fitted = tried;
      return;
    }
  }
}

void DrawHTMLText(TCanvas* Canvas, const String& Text, TRect R, TCustomImageList* Images, bool Draw, HWND Window,
                  TSize& Size) {
  // Size is zeroed first, so an early return reports (0, 0).
  Size = TSize{};
  if (Canvas == nullptr || Text.empty()) return;
  TImageListHTMLImages images(Images);
  THTMLRenderParams params;
  // The wrapper is passed only when there is an image list; otherwise the engine gets no image
  // source.
  params.Images = Images != nullptr ? &images : nullptr;
  params.MeasureOnly = !Draw;
  params.Window = Window;
  THTMLRenderResult result;
  RenderHTMLText(Canvas, Text, R, params, result);
  Size = TSize{result.Width, result.Height};
}
