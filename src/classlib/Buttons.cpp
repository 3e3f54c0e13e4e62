/*
 * A speed button keeps two kinds of state: FDown, which persists for grouped buttons, and FState,
 * which drives painting. A left press sets bsDown and starts a drag. Mouse moves switch between
 * the pressed state and the rest state depending on whether the pointer is inside the client area.
 * Release ends the drag and may toggle FDown. Paint derives "down" from FState, draws the face (or
 * only the background for a flat button at rest), then the glyph and caption inside the rectangle
 * the face leaves. Every setter that changes the look invalidates.
 */
#include "classlib/Buttons.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 23, 22);
  ControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
}

TSpeedButton::~TSpeedButton() = default;

// A null value installs a fresh empty bitmap. Any other value is copied by Assign into the
// button's own bitmap, so the caller keeps ownership of Value.
void TSpeedButton::SetGlyph(TBitmap* Value) {
  if (Value == nullptr)
    FGlyph = std::make_unique<TBitmap>();
  else
    FGlyph->Assign(Value);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int Value) {
  // Clamping keeps the divisor in DrawGlyphAndCaption positive. For example, 0 becomes 1 and 7
  // becomes 4.
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  // A button with GroupIndex 0 can never stay down, so SetDown(true) on it is a no-op when it is
  // already up.
  if (GroupIndex == 0) Value = false;
  if (Value == FDown) return;
  FDown = Value;
  SetState(Value ? bsExclusive : bsUp);
}

void TSpeedButton::SetState(TButtonState Value) {
  if (Value == FState) return;
  FState = Value;
  Invalidate();
}

void TSpeedButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      // A disabled button does not track the pointer. Both messages return without reaching the
      // base WndProc.
      if (!FMouseInControl && Enabled()) {
        FMouseInControl = true;
        MouseEnter();
      }
      return;
    case CM_MOUSELEAVE:
      if (FMouseInControl) {
        FMouseInControl = false;
        MouseLeave();
      }
      return;
    default:
      TGraphicControl::WndProc(Message);
  }
}

void TSpeedButton::MouseEnter() {
  if (FFlat) Invalidate();
}

void TSpeedButton::MouseLeave() {
  if (FFlat) Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // The base handler runs first for every button. Only a left press on an enabled button starts
  // the drag.
  if (Button != mbLeft || !Enabled()) return;
  // A button that is already down keeps bsExclusive while pressed instead of showing bsDown.
  if (!FDown) SetState(bsDown);
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  // The test uses client coordinates with an exclusive right and bottom edge. At width 23, X = 22
  // is inside and X = 23 is outside.
  bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
  TButtonState pressed = FDown ? bsExclusive : bsDown;
  SetState(inside ? pressed : (FDown ? bsExclusive : bsUp));
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // A release without a preceding press on this button, such as one that started elsewhere, does
  // nothing.
  if (Button != mbLeft || !FDragging) return;
  FDragging = false;
  bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
  // Only grouped buttons toggle, and only when released over the button. A down button comes back
  // up only when AllowAllUp is set. A release outside leaves FDown unchanged.
  if (GroupIndex != 0 && inside) {
    if (!FDown) FDown = true;
    else if (AllowAllUp) FDown = false;
  }
  SetState(FDown ? bsExclusive : bsUp);
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

// The face is filled, then framed once, and R shrinks by 1 on each side. A non-flat face gets a
// second frame and shrinks again. For example, R 0,0,23,22 becomes 1,1,22,21, then 2,2,21,20.
void TSpeedButton::DrawButtonFace(TCanvas* Canvas, TRect& R, bool Down, bool Flat) {
  Canvas->Brush()->SetColor(clBtnFace);
  Canvas->FillRect(R);
  TColor topLeft = Down ? clBtnShadow : clBtnHighlight;
  TColor bottomRight = Down ? clBtnHighlight : clBtnShadow;
  auto frame = [&](const TRect& r, TColor tl, TColor br) {
    Canvas->Pen()->SetColor(tl);
    // LineTo leaves out its end pixel. The left edge therefore runs from Bottom-1 up to Top+1, and
    // the top edge from Left to Right-1. The bottom-right pair likewise stops short, so no corner
    // pixel is drawn twice.
    Canvas->MoveTo(r.Left, r.Bottom - 1);
    Canvas->LineTo(r.Left, r.Top);
    Canvas->LineTo(r.Right, r.Top);
    Canvas->Pen()->SetColor(br);
    Canvas->MoveTo(r.Right - 1, r.Top + 1);
    Canvas->LineTo(r.Right - 1, r.Bottom - 1);
    Canvas->LineTo(r.Left - 1, r.Bottom - 1);
  };
  frame(R, topLeft, bottomRight);
  R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  if (!Flat) {
    frame(R, Down ? clBtnShadow : clBtnFace, Down ? clBtnFace : clBtnShadow);
    R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  }
}

void TSpeedButton::DrawGlyphAndCaption(TCanvas* Canvas, const TRect& R, bool Down) {
  int shift = Down ? 1 : 0;
  if (!FGlyph->Empty()) {
    // Only the first image of the strip is used. A 64-pixel-wide glyph with NumGlyphs 4 gives w =
    // 16.
    int w = FGlyph->Width() / FNumGlyphs;
    int h = FGlyph->Height();
    // The slice is copied into its own bitmap so that Draw shows only that image. The transparent
    // colour is taken from the whole strip, so with tmAuto it is the strip's bottom-left pixel.
    TBitmap first(w, h);
    first.Canvas()->CopyRect(Rect(0, 0, w, h), FGlyph->Canvas(), Rect(0, 0, w, h));
    first.SetTransparentColor(FGlyph->TransparentColor());
    first.SetTransparent(true);
    // The glyph is centred and nudged by one pixel when down. With R.Left 2, R.Width() 19 and w
    // 16, x is 3, or 4 when down.
    int x = R.Left + (R.Width() - w) / 2 + shift;
    int y = R.Top + (R.Height() - h) / 2 + shift;
    first.Draw(Canvas, Bounds(x, y, w, h));
  }
  String caption = Caption();
  if (!caption.empty()) {
    // The caption rectangle gets the same one-pixel nudge as the glyph.
    TRect r = Rect(R.Left + shift, R.Top + shift, R.Right + shift, R.Bottom + shift);
    Canvas->Font()->Assign(Font());
    if (!Enabled()) Canvas->Font()->SetColor(clGrayText);
    Canvas->SetBkMode(TRANSPARENT);
    Canvas->DrawText(caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void TSpeedButton::Paint() {
  TRect r = ClientRect();
  bool down = FState == bsDown || FState == bsExclusive;
  // A flat button at rest has no frame. In this branch r stays the full client rectangle, whereas
  // DrawButtonFace shrinks r before the glyph and caption are drawn.
  if (FFlat && !down && !FMouseInControl) {
    if (!Transparent) {
      Canvas()->Brush()->SetColor(clBtnFace);
      Canvas()->FillRect(r);
    }
  } else {
    DrawButtonFace(Canvas(), r, down, FFlat);
  }
  DrawGlyphAndCaption(Canvas(), r, down);
}
