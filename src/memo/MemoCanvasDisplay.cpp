/*
 * Measures and draws the memo's text on a canvas given from outside, in a font given from outside,
 * with no window behind it. The constructor and each SelectFont first assign the base font and
 * then apply the style bits, so no style carries over from an earlier call. Text arrives as UTF-16
 * and is turned into UTF-8 before the canvas measures or draws it.
 */
#include "memo/MemoCanvasDisplay.h"

#include "classlib/Canvas.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"

// Only the low four bits count, one style each; for example 0x05 gives bold and underline, and
// 0x30 gives no style.
TFontStyles MemoFontStyles(Byte Style) {
  TFontStyles styles;
  if (Style & 0x01) styles += fsBold;
  if (Style & 0x02) styles += fsItalic;
  if (Style & 0x04) styles += fsUnderline;
  if (Style & 0x08) styles += fsStrikeOut;
  return styles;
}

namespace {
String Utf8Of(const char16_t* Text, int Count) { return WideToUtf8(WideString(Text, static_cast<size_t>(Count))); }
}  // namespace

TCanvasMemoDisplay::TCanvasMemoDisplay(TCanvas* Canvas, TFont* Font, int Width, int Height)
    : FCanvas(Canvas), FFont(Font), FWidth(Width), FHeight(Height) {
  FCanvas->Font()->Assign(FFont);
}

void TCanvasMemoDisplay::SelectFont(Byte Style) {
  FCanvas->Font()->Assign(FFont);
  FCanvas->Font()->SetStyle(MemoFontStyles(Style));
}

int TCanvasMemoDisplay::TextWidth(const char16_t* Text, int Count) {
  return Count <= 0 ? 0 : FCanvas->TextWidth(Utf8Of(Text, Count));
}

int TCanvasMemoDisplay::FontHeight() { return FCanvas->GetTextMetrics().tmHeight; }

void TCanvasMemoDisplay::DrawText(int X, int Y, const char16_t* Text, int Count, TColor Foreground,
                                  TColor Background) {
  const String text = Utf8Of(Text, Count);
  // A background of clNone skips the fill, and the clear brush then draws the glyphs over whatever
  // is already there.
  if (Background != clNone) {
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(Background);
    FCanvas->FillRect(Bounds(X, Y, FCanvas->TextWidth(text), FontHeight()));
  }
  FCanvas->Brush()->SetStyle(bsClear);
  FCanvas->Font()->SetColor(Foreground);
  FCanvas->TextOut(X, Y, text);
}

void TCanvasMemoDisplay::FillRect(const TRect& R, TColor Color) {
  FCanvas->Brush()->SetStyle(bsSolid);
  FCanvas->Brush()->SetColor(Color);
  FCanvas->FillRect(R);
}

Cardinal TCanvasMemoDisplay::TickCount() { return GetTickCount(); }
