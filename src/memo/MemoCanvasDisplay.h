// TCanvasMemoDisplay: the memo's measuring and drawing on a canvas of the class library in a
// given font (the printer's canvas while a memo is laid out for a page). It is no window:
// invalidating, scrolling and the caret do nothing, and its client is the size it is given.
#pragma once

#include "classlib/GraphicsObjects.h"
#include "memo/MemoDisplay.h"

class TCanvas;

// The font styles of the memo's style bits (0 bold, 1 italic, 2 underline, 3 strike-out).
TFontStyles MemoFontStyles(Byte Style);

class TCanvasMemoDisplay : public TMemoDisplay {
 public:
  TCanvasMemoDisplay(TCanvas* Canvas, TFont* Font, int Width, int Height);

  void SelectFont(Byte Style) override;
  int TextWidth(const char16_t* Text, int Count) override;
  int FontHeight() override;
  void DrawText(int X, int Y, const char16_t* Text, int Count, TColor Foreground, TColor Background) override;
  void FillRect(const TRect& R, TColor Color) override;

  int ClientWidth() override { return FWidth; }
  int ClientHeight() override { return FHeight; }
  bool Focused() override { return false; }
  void InvalidateRect(const TRect&) override {}
  void Invalidate() override {}
  void ScrollWindow(int, int, const TRect&) override {}
  void UpdateWindow() override {}
  void CreateCaret(int, int) override {}
  void DestroyCaret() override {}
  void ShowCaret() override {}
  void SetCaretPos(int, int) override {}
  void SetScrollRange(int, int, int) override {}
  void SetScrollPos(int, int) override {}
  void ShowScrollBar(int, bool) override {}
  Cardinal TickCount() override;

 private:
  TCanvas* FCanvas;
  TFont* FFont;
  int FWidth;
  int FHeight;
};
