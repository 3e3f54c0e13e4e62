// The cell drawing routines. Geometry follows the classic drawing arithmetic exactly, so that
// the grids look the same everywhere and pixels can be pinned in tests.
#include "grid/base/ZudAzudDraw.h"

#include "grid/base/RivXPVS.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "classlib/Controls.h"
#include "classlib/Math.h"
#include "classlib/SysUtils.h"

namespace {

// Long double keeps full precision in the angle arithmetic of the pie and the star.
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Shift 0 gives red, 8 green and 16 blue, read after ColorToRGB resolves system colours.
int Channel(TColor c, int shift) { return (ColorToRGB(c) >> shift) & 0xFF; }

// Rounded channel steps can fall a little outside 0..255.
int ClampByte(Int64 v) { return static_cast<int>(std::clamp<Int64>(v, 0, 255)); }

// With pen and brush in one solid colour, Rectangle and Polygon draw outline and fill alike.
void PenAndBrush(TCanvas* Canvas, TColor Color) {
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(Color);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
}

void Line(TCanvas* Canvas, int x1, int y1, int x2, int y2) {
  Canvas->MoveTo(x1, y1);
  Canvas->LineTo(x2, y2);
}

void Pixel(TCanvas* Canvas, int x, int y, TColor Color) { Canvas->SetPixel(x, y, Color); }

// The classic flat scroll-arrow button: a raised (or flat) face with a small filled triangle,
// greyed when inactive. Up is true for the arrow pointing up.
void DrawArrowButton(TCanvas* Canvas, const TRect& R, bool Up, bool Inactive) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  Canvas->Pen()->SetWidth(1);
  PenAndBrush(Canvas, clBtnFace);
  Canvas->FillRect(R);
  // FrameRect draws with the brush colour, so the brush is switched to the shadow colour for the
  // frame.
  Canvas->Brush()->SetColor(clBtnShadow);
  Canvas->FrameRect(R);
  const TColor arrow = Inactive ? clBtnShadow : clBtnText;
  // The triangle is 7 pixels wide. In a box from (0,0) to (16,10) the up arrow has its corners at
  // (5,6), (11,6) and (8,3).
  const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
  PenAndBrush(Canvas, arrow);
  if (Up)
    Canvas->Polygon({Point(cx - 3, cy + 1), Point(cx + 3, cy + 1), Point(cx, cy - 2)});
  else
    Canvas->Polygon({Point(cx - 3, cy - 1), Point(cx + 3, cy - 1), Point(cx, cy + 2)});
}

}  // namespace

void FillRectColor(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

// The mask keeps the result to 24 bits; clWhite becomes 0.
TColor InvertedColor(TColor C) { return (~ColorToRGB(C)) & 0xFFFFFF; }

TColor InterpolateColor(TColor From, TColor To, int Low, int N, int High) {
  // An end colour of clNone, or an empty range that would divide by zero, leaves From unchanged.
  if (To == clNone || High == Low) return From;
  auto step = [&](int shift) {
    const int f = Channel(From, shift), t = Channel(To, shift);
    // Each channel moves by (t - f) / (High - Low) per unit of N. For a channel going from 0 to
    // 255 with Low 0 and High 10, N 4 gives 102.
    return ClampByte(f + Round(static_cast<Extended>(t - f) / (High - Low) * N));
  };
  return RGB(step(0), step(8), step(16));
}

void DrawGradient(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, TRect R, int Steps) {
  if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
  // Runs after swapping any reversed edges, so an inverted rectangle still draws.
  if (R.Width() == 0 || R.Height() == 0) return;
  Canvas->Pen()->SetWidth(1);
  // Without an end colour the whole rectangle is solid.
  if (To == clNone) {
    PenAndBrush(Canvas, From);
    Canvas->Rectangle(R);
    return;
  }
  const int extent = (Horizontal ? R.Width() : R.Height()) - 1;
  // Steps is limited to the pixel extent and never falls below 1, which prevents a division by
  // zero for a 1-pixel strip.
  Steps = std::max(1, std::min(Steps, extent));
  const Extended step = static_cast<Extended>(extent) / Steps;
  const int r0 = Channel(From, 0), g0 = Channel(From, 8), b0 = Channel(From, 16);
  const int dr = Channel(To, 0) - r0, dg = Channel(To, 8) - g0, db = Channel(To, 16) - b0;
  const int end = Horizontal ? R.Right : R.Bottom;
  // There are Steps + 1 bands, and band i has the colour From + i * delta / Steps, so the last
  // band is exactly To.
  for (int i = 0; i <= Steps; ++i) {
    const int offset = static_cast<int>(Trunc(i * step));
    const TColor c = RGB(ClampByte(r0 + Round(static_cast<Extended>(i) * dr / Steps)),
                         ClampByte(g0 + Round(static_cast<Extended>(i) * dg / Steps)),
                         ClampByte(b0 + Round(static_cast<Extended>(i) * db / Steps)));
    PenAndBrush(Canvas, c);
    // Each band is one pixel longer than the step, so neighbouring bands overlap and leave no
    // gaps. For a width of 11 (extent 10), the 10 steps give 2-pixel bands at offsets 0 to 10.
    const int length = static_cast<int>(Trunc(step + 1));
    if (Horizontal) {
      const int a = R.Left + offset;
      // The end clip keeps the last band inside R.
      Canvas->Rectangle(a, R.Top, std::min(end, a + length), R.Bottom);
    } else {
      const int a = R.Top + offset;
      Canvas->Rectangle(R.Left, a, R.Right, std::min(end, a + length));
    }
  }
}

void DrawStyledSelection(TCanvas* Canvas, TColor Color, TColor ColorTo, TColor MirrorColor, TColor MirrorColorTo,
                         TColor InnerTopColor, TColor InnerBottomColor, TColor BorderColor, TColor EdgePixelColor,
                         TColor BackgroundColor, TRect R, int PositionType) {
  // The pill is drawn 2 pixels short at the bottom and 1 at the right of the given rectangle.
  R.Bottom -= 2;
  R.Right -= 1;
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // PositionType 0 rounds both ends, 1 only the left end, 2 only the right end; any other value
  // draws a square-ended middle piece.
  const bool leftEnd = PositionType == 0 || PositionType == 1;
  const bool rightEnd = PositionType == 0 || PositionType == 2;
  // The top and bottom border lines stop 2 pixels short at a rounded end, so the corner pixels set
  // below can shape the curve.
  const int li = leftEnd ? 2 : 0, ri = rightEnd ? 2 : 0;
  const int l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
  const int mid = (t + b) / 2;
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);

  // The inner highlight lines come first; the border and the corner pixels drawn after them
  // overwrite where they meet.
  Canvas->Pen()->SetColor(InnerTopColor);
  Line(Canvas, l, t + 1, r, t + 1);
  if (leftEnd) Line(Canvas, l + 1, t + 1, l + 1, mid);
  if (rightEnd) Line(Canvas, r - 2, t + 1, r - 2, mid);

  Canvas->Pen()->SetColor(InnerBottomColor);
  Line(Canvas, l, b - 1, r, b - 1);
  if (leftEnd) Line(Canvas, l + 1, mid, l + 1, b - 1);
  if (rightEnd) Line(Canvas, r - 2, mid, r - 2, b - 1);

  Canvas->Pen()->SetColor(BorderColor);
  Line(Canvas, l + li, t, r - ri, t);
  Line(Canvas, l + li, b, r - ri, b);
  if (rightEnd) Line(Canvas, r - 1, t + 2, r - 1, b - 1);
  if (leftEnd) Line(Canvas, l, t + 2, l, b - 1);

  // At each rounded end, edge pixels soften the corner and the outermost corner pixel takes the
  // background colour to cut it off.
  auto corners = [&](int inner, int outer) {
    for (auto [x, y] : {std::pair{inner, t}, {inner, t + 1}, {outer, t + 1}, {inner, b}, {inner, b - 1}, {outer, b - 1}})
      Pixel(Canvas, x, y, EdgePixelColor);
    Pixel(Canvas, outer, t, BackgroundColor);
    Pixel(Canvas, outer, b, BackgroundColor);
  };
  if (leftEnd) corners(l + 1, l);
  if (rightEnd) corners(r - 2, r - 1);

  // The fill stops short of the inner lines and of the corner pixels, so drawing it last leaves
  // them intact.
  const TRect inner = Rect(l + li, t + 2, r - ri, b - 1);
  if (inner.Width() <= 0 || inner.Height() <= 0) return;
  if (ColorTo == clNone) {
    FillRectColor(Canvas, inner, Color);
  } else if (MirrorColor == clNone) {
    DrawGradient(Canvas, Color, ColorTo, false, inner, 16);
  } else {
    // With a mirror colour, the top half blends Color to ColorTo and the bottom half MirrorColor
    // to MirrorColorTo, each in 16 steps.
    const int half = inner.Top + inner.Height() / 2;
    DrawGradient(Canvas, Color, ColorTo, false, Rect(inner.Left, inner.Top, inner.Right, half), 16);
    DrawGradient(Canvas, MirrorColor, MirrorColorTo, false, Rect(inner.Left, half, inner.Right, inner.Bottom), 16);
  }
}

void FillCellBackground(TCanvas* Canvas, TRect R, TColor Color, bool Fill, bool SidesOnly, TColor BorderColor,
                        bool VerticalHalves, TColor MirrorColor, TColor MirrorColorTo, TColor ColorTo) {
  // The solid fill reaches one row below R, so an empty R must stop here.
  if (R.Width() <= 0 || R.Height() <= 0) return;
  if (Fill && Color != clNone) {
    if (MirrorColor == clNone && ColorTo == clNone) {
      PenAndBrush(Canvas, Color);
      Canvas->Pen()->SetWidth(1);
      // With the pen in the fill colour, Rectangle paints R and one more row at the bottom.
      Canvas->Rectangle(R.Left, R.Top, R.Right, R.Bottom + 1);
    } else if (MirrorColor == clNone) {
      // VerticalHalves set makes a single gradient run top to bottom; otherwise it runs left to
      // right.
      DrawGradient(Canvas, Color, ColorTo, !VerticalHalves, R, 128);
    } else if (VerticalHalves) {
      // A half whose end colour is clNone comes out solid, since DrawGradient then fills with its
      // start colour.
      const int half = R.Top + R.Height() / 2;
      DrawGradient(Canvas, Color, ColorTo, false, Rect(R.Left, R.Top, R.Right, half), 128);
      DrawGradient(Canvas, MirrorColor, MirrorColorTo, false, Rect(R.Left, half, R.Right, R.Bottom), 128);
    } else {
      const int half = R.Left + R.Width() / 2;
      DrawGradient(Canvas, Color, ColorTo, true, Rect(R.Left, R.Top, half, R.Bottom), 128);
      DrawGradient(Canvas, MirrorColor, MirrorColorTo, true, Rect(half, R.Top, R.Right, R.Bottom), 128);
    }
  }
  if (BorderColor == clNone) return;
  // SidesOnly draws only the left line and the line one pixel inside the right edge; otherwise the
  // full frame is drawn with the brush.
  if (SidesOnly) {
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(BorderColor);
    Line(Canvas, R.Left, R.Top, R.Left, R.Bottom);
    Line(Canvas, R.Right - 1, R.Top, R.Right - 1, R.Bottom);
  } else {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(BorderColor);
    Canvas->FrameRect(R);
  }
}

void DrawProgressBar(TCanvas* Canvas, TRect R, TColor Color, TColor TextColor, TColor EmptyColor,
                     TColor EmptyTextColor, double Position, int HMargin, int VMargin, int Min, int Max,
                     const String& FormatText, TColor BorderColor, bool TextOffset) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // The brush colour on entry paints the outermost ring at the end.
  const TColor entryBrush = Canvas->Brush()->Color();
  String text;
  Int64 fill = 0;
  // A value beyond the whole numbers (a cell's float may hold any) fills the bar to its end and
  // is written as it is, rather than breaking the paint.
  const bool whole = std::fabs(Position) < 1e18;
  // NaN counts as 0; other values are clamped to -1..101 before rounding and to 0..100 further
  // down.
  auto percent = [](Extended p) { return std::isnan(p) ? 0 : Round(std::clamp<Extended>(p, -1, 101)); };
  if (FormatText.empty()) {
    fill = percent(Position);
    // Without a format the position is the percentage itself: 42.6 gives a bar 43 percent full and
    // the text "43%".
    text = (whole ? IntToStr(Round(Position)) : FloatToStr(Position)) + "%";
  } else {
    // Any 'd' or 'u' in the format text selects the integer path.
    const bool integral = FormatText.find_first_of("du") != String::npos;
    try {
      text = integral && whole ? Format(FormatText, {static_cast<long long>(Round(Position))})
             : integral        ? FloatToStr(Position)
                               : Format(FormatText, {Position});
    } catch (const Exception&) {
      // A format that does not fit the value shows as it stands rather than breaking the paint.
      text = FormatText;
    }
    // The fill is measured against Min..Max: with Min 0, Max 200 and Position 50 it is 25. Equal
    // limits give an empty bar rather than a division by zero.
    fill = Max == Min ? 0 : percent((Position - Min) * 100.0L / (static_cast<Extended>(Max) - Min));
  }
  fill = std::clamp<Int64>(fill, 0, 100);
  R = Rect(R.Left + HMargin, R.Top + VMargin, R.Right - HMargin, R.Bottom - VMargin);
  if (R.Width() > 0 && R.Height() > 0) {
    // With a width of 100 and a fill of 25, the split lies at Left + 25.
    const int split = R.Left + static_cast<int>(Round(static_cast<Extended>(R.Width()) * fill / 100));
    const TSize size = Canvas->TextExtent(text);
    const int x = R.Left + (R.Width() - size.cx) / 2;
    // TextOffset puts the text one text height lower than the centred position.
    const int y = TextOffset ? R.Top + (R.Height() + size.cy) / 2 : R.Top + (R.Height() - size.cy) / 2;
    Canvas->Pen()->SetStyle(psSolid);
    // TextRect fills its clip rectangle with the solid brush, so each call paints its part of the
    // bar and the share of the centred text that falls there; the text changes colour at the
    // split.
    if (split > R.Left) {
      PenAndBrush(Canvas, Color);
      Canvas->Font()->SetColor(TextColor);
      Canvas->TextRect(Rect(R.Left, R.Top, split, R.Bottom), x, y, text);
    }
    if (split < R.Right) {
      PenAndBrush(Canvas, EmptyColor);
      Canvas->Font()->SetColor(EmptyTextColor);
      Canvas->TextRect(Rect(split, R.Top, R.Right, R.Bottom), x, y, text);
    }
  }
  // The border ring lies one pixel outside the inset bar.
  R = Rect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
  Canvas->Brush()->SetStyle(bsSolid);
  if (BorderColor != clNone) {
    Canvas->Brush()->SetColor(BorderColor);
    Canvas->FrameRect(R);
  }
  // The second ring lies two pixels outside the inset bar, so it stays inside the cell only when
  // both margins are at least 2.
  R = Rect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
  Canvas->Brush()->SetColor(entryBrush);
  Canvas->FrameRect(R);
}

namespace {

// One block or segment of a styled bar: two gradient halves across the bar, or a plain fill.
void FillProgressBlock(TCanvas* Canvas, const TRect& B, TColor Color, TColor ColorTo,
                       const TProgressAppearance& A) {
  if (B.Width() <= 0 || B.Height() <= 0) return;
  if (!A.ShowGradient) {
    FillRectColor(Canvas, B, Color);
    return;
  }
  // The gradients run across the bar: ColorTo at both edges and Color where the halves meet in the
  // middle.
  if (A.Vertical) {
    const int half = B.Left + B.Width() / 2;
    DrawGradient(Canvas, ColorTo, Color, true, Rect(B.Left, B.Top, half, B.Bottom), A.Steps);
    DrawGradient(Canvas, Color, ColorTo, true, Rect(half, B.Top, B.Right, B.Bottom), A.Steps);
  } else {
    const int half = B.Top + B.Height() / 2;
    DrawGradient(Canvas, ColorTo, Color, false, Rect(B.Left, B.Top, B.Right, half), A.Steps);
    DrawGradient(Canvas, Color, ColorTo, false, Rect(B.Left, half, B.Right, B.Bottom), A.Steps);
  }
}

}  // namespace

void DrawStyledProgressBar(TCanvas* Canvas, TRect R, int Percent, TProgressAppearance A) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  int along = A.Vertical ? R.Height() : R.Width();
  // Without a border the outline takes the background colour, so it blends in.
  const TColor pen = A.ShowBorder ? A.BorderColor : A.BackgroundColor;
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(pen);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(A.BackgroundColor);
  Canvas->Rectangle(R);
  // The 1-pixel outline on each side is taken from the length the blocks may fill.
  along -= 2;
  // A stretch [from, to) along the bar, inset Across pixels across it; vertical bars grow up.
  auto block = [&](int from, int to, int across) {
    if (A.Vertical) return Rect(R.Left + across, R.Bottom - 1 - to, R.Right - across, R.Bottom - 1 - from);
    return Rect(R.Left + 1 + from, R.Top + across, R.Left + 1 + to, R.Bottom - across);
  };
  // For example, an along of 98 and 90 percent give 88 pixels.
  auto part = [&](Extended percent) { return static_cast<int>(Round(along * percent / 100)); };
  const int p = Percent;
  if (p > 0) {
    // Stacked bars show one segment per level reached. With along 98, Level1Perc 50, Level2Perc 80
    // and 90 percent, the segments end at 49, 78 and 88.
    if (A.Stacked) {
      const int end1 = part(std::min(p, A.Level1Perc));
      FillProgressBlock(Canvas, block(0, end1, 1), A.Level0Color, A.Level0ColorTo, A);
      if (p >= A.Level1Perc) {
        const int end2 = part(std::min(p, A.Level2Perc));
        FillProgressBlock(Canvas, block(end1, end2, 1), A.Level1Color, A.Level1ColorTo, A);
        if (p >= A.Level2Perc) {
          // At 100 percent or more the last segment reaches the far end exactly, free of rounding.
          const int end3 = p >= 100 ? along : part(p);
          FillProgressBlock(Canvas, block(end2, end3, 1), A.Level3Color, A.Level3ColorTo, A);
        }
      }
    } else {
      // One colour for the whole bar: level 0 below Level1Perc, level 1 below Level2Perc, level 3
      // above 99 and level 2 otherwise; 90 percent with Level2Perc 80 uses level 2.
      TColor c = A.Level2Color, ct = A.Level2ColorTo;
      if (p < A.Level1Perc) {
        c = A.Level0Color;
        ct = A.Level0ColorTo;
      } else if (p < A.Level2Perc) {
        c = A.Level1Color;
        ct = A.Level1ColorTo;
      } else if (p > 99) {
        c = A.Level3Color;
        ct = A.Level3ColorTo;
      }
      if (A.CompletionSmooth) {
        FillProgressBlock(Canvas, block(0, part(p), 1), c, ct, A);
      } else {
        // Segmented bars use 7-pixel blocks on a 9-pixel pitch. For u 40 there are 4 blocks at 0,
        // 9, 18 and 27, and since the remainder of 4 is more than 2, a short block covers 36 to
        // 40. A length below 10 gives one block only when it is more than 1.
        const int u = part(p);
        if (u < 10) {
          if (u > 1) FillProgressBlock(Canvas, block(0, u, 2), c, ct, A);
        } else {
          for (int k = 0; k < u / 9; ++k) FillProgressBlock(Canvas, block(k * 9, k * 9 + 7, 2), c, ct, A);
          if (u % 9 > 2) FillProgressBlock(Canvas, block(u / 9 * 9, u / 9 * 9 + u % 9, 2), c, ct, A);
        }
        Canvas->Brush()->SetStyle(bsClear);
      }
    }
  }
  if (A.ShowPercentage) {
    if (A.Font != nullptr) Canvas->Font()->Assign(A.Font);
    Canvas->Font()->SetColor(A.FontColor);
    Canvas->Brush()->SetStyle(bsClear);
    const String text = IntToStr(Percent) + "%";
    if (A.Vertical) {
      // Text turned a quarter to the left runs upward from its origin, its top facing left:
      // the origin sits half the text's height left of the centre and half its width below.
      const TSize size = Canvas->TextExtent(text);
      Canvas->Font()->SetOrientation(900);
      Canvas->TextOut((R.Left + R.Right) / 2 - size.cy / 2, (R.Top + R.Bottom) / 2 + size.cx / 2, text);
      Canvas->Font()->SetOrientation(0);
    } else {
      TRect box = R;
      Canvas->DrawText(text, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
  }
  // The outline is drawn again over the blocks and the text; the clear brush keeps the inside
  // untouched.
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetColor(pen);
  Canvas->Rectangle(R);
}

void DrawProgressPie(TCanvas* Canvas, TRect R, TColor FillColor, bool Flag, int Percent) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(clGray);
  Canvas->Pen()->SetWidth(1);
  Canvas->Brush()->SetStyle(bsClear);
  // The gray outline and the gray radii together bound the area that the flood fill stops at.
  Canvas->Ellipse(R);
  const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
  // The angle runs clockwise from twelve o'clock: 25 percent gives a quarter turn, and the radius
  // ends at the right edge.
  const Extended angle = Percent / 100.0L * 2 * kPi;
  Canvas->MoveTo(cx, R.Top);
  Canvas->LineTo(cx, cy);
  Canvas->LineTo(cx + static_cast<int>(Round((R.Width() + 1) / 2.0L * std::sin(angle))),
                 cy - static_cast<int>(Round((R.Height() + 1) / 2.0L * std::cos(angle))));
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(FillColor);
  // The seed lies just right of the upright radius, inside the wedge that the second radius
  // closes. With Flag it lies two pixels above the circle instead, outside the outline.
  Canvas->FloodFill(cx + 2, Flag ? R.Top - 2 : R.Top + 2, clGray, fsBorder);
}

void DrawRangeIndicator(TCanvas* Canvas, TRect R, double Value, TColor PositiveColor, TColor NegativeColor,
                        bool ShowValue, double Range) {
  // The bar and the value text use a rectangle 2 pixels inside R.
  R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
  if (R.Width() <= 0 || R.Height() <= 0) return;
  const int half = R.Width() / 2;
  const int centre = R.Left + half;
  // Without a range there is no scale to draw the bar on, and a value that is no number has no
  // bar; an infinite range shows every finite value at the centre.
  if (Range > 0 && !std::isnan(Value)) {
    // Clamping keeps the bar within its half of the box.
    const double v = std::clamp(Value, -Range, Range);
    const double share = std::isinf(Range) ? (std::isinf(v) ? (v < 0 ? -1.0 : 1.0) : 0.0) : v / Range;
    // With a width of 100 the half is 50; a Range of 10 and a Value of -5 give a share of -0.5 and
    // a length of -25.
    const int length = static_cast<int>(Round(half * share));
    const TColor c = v < 0 ? NegativeColor : PositiveColor;
    PenAndBrush(Canvas, c);
    Canvas->Pen()->SetWidth(1);
    // Negative bars grow left from the centre and others grow right; zero uses the positive colour
    // and has no width.
    if (v < 0)
      Canvas->Rectangle(centre + length, R.Top, centre, R.Bottom);
    else
      Canvas->Rectangle(centre, R.Top, centre + length, R.Bottom);
  }
  if (ShowValue) {
    // The background mode is set on the raw handle and restored afterwards, so the canvas state is
    // left as it was.
    const int oldMode = SetBkMode(Canvas->Handle(), TRANSPARENT);
    DrawText(Canvas->Handle(), FloatToStr(Value), -1, &R, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SetBkMode(Canvas->Handle(), oldMode);
  }
}

std::vector<TPoint> CellShapePolygon(int X, int Y, TCellShape Shape, int H, int W) {
  const int w2 = W / 2, h2 = H / 2;
  // Star points are 36 degrees apart, clockwise from the top; even points sit on the outer radii
  // and odd points at a third of them.
  auto star = [&](std::initializer_list<int> ks) {
    std::vector<TPoint> pts;
    const int cx = X + w2, cy = Y + h2;
    for (int k : ks) {
      const Extended a = k * 36 * kPi / 180;
      const Extended rx = k % 2 == 0 ? w2 : w2 / 3.0L, ry = k % 2 == 0 ? h2 : h2 / 3.0L;
      pts.push_back(Point(cx + static_cast<int>(Round(std::sin(a) * rx)), cy - static_cast<int>(Round(std::cos(a) * ry))));
    }
    return pts;
  };
  // The widths are rounded down to even numbers. W 11 gives We 10 and q 2, so the arrow head spans
  // X to X+10 with its tip at X+5, and the shaft runs from X+2 to X+6.
  const int We = W & ~1, q = We / 4;
  const int He = H & ~1, v = He / 4;
  switch (Shape) {
    case csTriangleLeft: return {Point(X + W, Y), Point(X + W, Y + H), Point(X, Y + h2)};
    case csTriangleRight: return {Point(X, Y), Point(X, Y + H), Point(X + W, Y + h2)};
    case csTriangleUp: return {Point(X, Y + H), Point(X + W, Y + H), Point(X + w2, Y)};
    case csTriangleDown: return {Point(X, Y), Point(X + W, Y), Point(X + w2, Y + H)};
    // Using 2 * w2 drops the last column of an odd width.
    case csDiamond: return {Point(X, Y + h2), Point(X + w2, Y), Point(X + 2 * w2, Y + h2), Point(X + w2, Y + 2 * h2)};
    case csStar: return star({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The top point, then points 5 to 9, trace the star's left half; the polygon closes back at
    // the top.
    case csHalfStar: return star({0, 5, 6, 7, 8, 9});
    case csArrowUp:
      return {Point(X, Y + h2), Point(X + We / 2, Y), Point(X + We, Y + h2), Point(X + 3 * q, Y + h2),
              Point(X + 3 * q, Y + H), Point(X + q, Y + H), Point(X + q, Y + h2)};
    case csArrowDown:
      return {Point(X, Y + h2), Point(X + We / 2, Y + H), Point(X + We, Y + h2), Point(X + 3 * q, Y + h2),
              Point(X + 3 * q, Y), Point(X + q, Y), Point(X + q, Y + h2)};
    case csArrowLeft:
      return {Point(X, Y + He / 2), Point(X + w2, Y), Point(X + w2, Y + v), Point(X + W, Y + v),
              Point(X + W, Y + 3 * v), Point(X + w2, Y + 3 * v), Point(X + w2, Y + He)};
    case csArrowRight:
      return {Point(X + W, Y + He / 2), Point(X + w2, Y), Point(X + w2, Y + v), Point(X, Y + v),
              Point(X, Y + 3 * v), Point(X + w2, Y + 3 * v), Point(X + w2, Y + He)};
    // Shapes without a polygon give an empty list, which the caller draws as nothing.
    default: return {};
  }
}

void DrawCellShape(TCanvas* Canvas, int X, int Y, TColor BorderColor, TColor FillColor, TCellShape Shape, int H,
                   int W) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(FillColor);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(BorderColor);
  // Circles and squares take the shorter side for both dimensions.
  if (Shape == csCircle || Shape == csSquare || Shape == csRoundSquare) W = H = std::min(W, H);
  const int w2 = W / 2, h2 = H / 2;
  switch (Shape) {
    case csRectangle:
    // Rectangles are inset by 1 pixel on each side.
    case csSquare: Canvas->Rectangle(X + 1, Y + 1, X + W - 1, Y + H - 1); break;
    case csCircle:
    case csEllips: Canvas->Ellipse(X, Y, X + W, Y + H); break;
    // Lines are 1-pixel-wide rectangles through the middle.
    case csLineVert: Canvas->Rectangle(X + w2, Y, X + w2 + 1, Y + H); break;
    case csLineHorz: Canvas->Rectangle(X, Y + h2, X + W, Y + h2 + 1); break;
    case csRoundRect:
    // Corners are rounded with a fixed 10-pixel ellipse.
    case csRoundSquare: Canvas->RoundRect(X, Y, X + W, Y + H, 10, 10); break;
    default: {
      const std::vector<TPoint> pts = CellShapePolygon(X, Y, Shape, H, W);
      if (!pts.empty()) Canvas->Polygon(pts);
    }
  }
}

void DrawComboButton(TCanvas* Canvas, TRect R, bool Enabled, bool Themed) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  const TRect box = Rect(R.Right - 17 - 2, R.Top + 1, R.Right - 2, R.Bottom - 1);
  // The button is 17 pixels wide, 2 pixels in from the right and 1 pixel in from the top and
  // bottom. The classic arrow is drawn only when no theme drew it.
  if (Themed && DrawThemePart(nullptr, Canvas, "combobox", CP_DROPDOWNBUTTON, Enabled ? CBXS_NORMAL : CBXS_DISABLED, box))
    return;
  DrawArrowButton(Canvas, box, false, !Enabled);
}

void DrawSpinButtons(TCanvas* Canvas, TRect R, int Enabled, bool Themed) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // The button is 15 pixels wide, 1 pixel in from the right, and starts 1 pixel above R.
  const TRect box = Rect(R.Right - 15 - 1, R.Top - 1, R.Right - 1, R.Bottom - 1);
  const int mid = (box.Top + box.Bottom) / 2;
  if (Themed) {
    const int state = Enabled ? 1 : 4;
    // Both halves must draw themed. If the first fails the second is not tried, and the classic
    // pair is drawn over the whole box.
    if (DrawThemePart(nullptr, Canvas, "spin", SPNP_UP, state, Rect(box.Left, box.Top, box.Right, mid)) &&
        DrawThemePart(nullptr, Canvas, "spin", SPNP_DOWN, state, Rect(box.Left, mid, box.Right, box.Bottom)))
      return;
  }
  // The classic enabled look only for exactly 1.
  const bool inactive = Enabled != 1;
  DrawArrowButton(Canvas, Rect(box.Left, box.Top, box.Right, mid), true, inactive);
  // The lower arrow starts one pixel below the middle.
  DrawArrowButton(Canvas, Rect(box.Left, mid + 1, box.Right, box.Bottom), false, inactive);
}

void DrawDownTriangle(TCanvas* Canvas, int X, int Y, TColor Color) {
  PenAndBrush(Canvas, Color);
  Canvas->Pen()->SetWidth(1);
  // The triangle points down, 7 pixels wide, with its tip 3 pixels below Y.
  Canvas->Polygon({Point(X - 3, Y), Point(X + 3, Y), Point(X, Y + 3)});
}

void DrawErrorWave(TControl* Owner, TCanvas* Canvas, const String& Text, int Count, int Start, int Offset, TRect R) {
  if (Count <= 0 || Start < 1 || R.Width() <= 0) return;
  // The positions an edit would report: measured in the owner's font on one line.
  TCanvasStateSaver saver(Canvas);
  if (Owner != nullptr) Canvas->Font()->Assign(Owner->Font());
  const int n = static_cast<int>(Text.size());
  // Positions are measured as the width of the prefix in the owner's font.
  auto xOf = [&](int index) {  // 0-based character start; past the end: the end plus 4
    if (index >= n) return Canvas->TextWidth(Text) + 4;
    return Canvas->TextWidth(Text.substr(0, static_cast<size_t>(std::max(0, index))));
  };
  // A start and length read from a stream may reach past the largest integer: the mark's last
  // character is counted wide and ends past the text at most.
  const int64_t lastIndex = static_cast<int64_t>(Start) + Count - 2;
  // For the text "hello world" with Start 7 and Count 5, first is the width of "hello " and last
  // is the width of "hello worl". A Count of 1 makes both the same, which gives a single step.
  const int first = xOf(Start - 1), last = xOf(static_cast<int>(std::min<int64_t>(lastIndex, n)));
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(clRed);
  Canvas->Pen()->SetWidth(2);
  // The wave starts 3 pixels below Top + Offset and runs 3 pixels past the last position.
  int x = first + R.Left;
  const int y = R.Top + Offset + 3;
  const int stop = R.Left + last + 3;
  Canvas->MoveTo(x, y);
  bool up = true;
  // Each step moves 3 pixels right and alternates between 3 pixels up and the baseline; the final
  // step may overshoot stop by up to 2 pixels.
  while (x < stop) {
    x += 3;
    Canvas->LineTo(x, up ? y - 3 : y);
    up = !up;
  }
}

void DrawBitmapTransparent(TCanvas* Canvas, TBitmap* Bitmap, TColor Color, const TRect& R) {
  if (Bitmap == nullptr || Bitmap->Empty()) return;
  const int w = Bitmap->Width(), h = Bitmap->Height();
  // The top-left pixel is taken as the key colour.
  const TColor transparent = Bitmap->Canvas()->Pixel(0, 0);
  TBitmap copy(w, h);
  copy.Canvas()->Brush()->SetStyle(bsSolid);
  copy.Canvas()->Brush()->SetColor(Color);
  // BrushCopy replaces the key colour with Color in the copy, so the keyed pixels are filled
  // rather than left see-through.
  copy.Canvas()->BrushCopy(Rect(0, 0, w, h), Bitmap, Rect(0, 0, w, h), transparent);
  // The copy is drawn unscaled at R's top-left corner.
  Canvas->Draw(R.Left, R.Top, &copy);
}

// The bitmap is loaded from the resource on every call.
void DrawResourceBitmap(TCanvas* Canvas, TColor Color, const TRect& R, const String& ResourceName) {
  TBitmap bitmap;
  bitmap.LoadFromResourceName(ResourceName);
  DrawBitmapTransparent(Canvas, &bitmap, Color, R);
}

bool CallUpdateLayeredWindow(HWND, HDC, const TPoint*, const TSize*, HDC, const TPoint*, TColor, const void*,
                             uint32_t) {
  return true;
}

bool CallSetLayeredWindowAttributes(HWND, TColor, Byte, uint32_t) { return true; }
