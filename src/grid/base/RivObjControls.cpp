// The grid's small painted controls and their shared drawing.
#include "grid/base/RivObjControls.h"

#include <algorithm>

#include "classlib/FloatingWindows.h"
#include "classlib/Math.h"
#include "classlib/Messages.h"
#include "classlib/UxTheme.h"
#include "classlib/WinApi.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/RivXPVS.h"
#include "grid/base/ZudAzudDraw.h"

// ---- Theme queries ----

// The widget style stands for the visual styles: a program that runs themed answers True, and
// the answer is asked at each call, as the style may change while the program runs.
bool IsThemedComCtl6() { return IsWinXPOrLater() && IsThemeActive() && IsComCtl6(); }

// The scheme of the active visual style whatever version the common controls have (the office
// theme's detection asks for the themed ones as well).
int CurrentXPScheme() {
  // Binds the theme library on each call and releases it before returning. Returns 0 before XP,
  // with no active theme, or for any other colour name.
  if (!IsWinXPOrLater()) return 0;
  TXPVSBinding uxtheme;
  BindThemeLibrary(uxtheme);
  int scheme = 0;
  if (uxtheme.IsThemeActive && uxtheme.IsThemeActive() && uxtheme.GetCurrentThemeName) {
    String fileName, colorName, sizeName;
    uxtheme.GetCurrentThemeName(fileName, colorName, sizeName);
    if (colorName == "NormalColor") scheme = 1;
    else if (colorName == "HomeStead") scheme = 2;
    else if (colorName == "Metallic") scheme = 3;
  }
  UnbindThemeLibrary(uxtheme);
  return scheme;
}

// Fills R in Steps bands, each in one colour linearly between the two. The last band stops one
// step short of ToColor. A Steps of 0 is treated as 1.
void DrawButtonGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, TRect R, int Steps,
                        TColor BorderColor) {
  if (Steps == 0) Steps = 1;
  const Extended width = static_cast<Extended>(Horizontal ? R.Width() : R.Height()) / Steps;
  const TColor from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  auto channel = [&](int shift, int i) {
    // ColorToRGB gives red in the low byte, green at shift 8 and blue at shift 16.
    const int f = (from >> shift) & 0xFF, t = (to >> shift) & 0xFF;
    return std::clamp(static_cast<int>(f + Round(i * (static_cast<Extended>(t - f) / Steps))), 0, 255);
  };
  // Each band is one pixel longer than its share, so rounded band edges leave no gaps. For
  // example, 100 pixels in 3 steps gives bands 34 long starting at 0, 33 and 67, and a red channel
  // from 0 to 255 takes 0, 85 and 170.
  const int length = static_cast<int>(Round(width)) + 1;
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetWidth(1);
  Canvas->Brush()->SetStyle(bsSolid);
  for (int i = 0; i < Steps; ++i) {
    const TColor c = RGB(channel(0, i), channel(8, i), channel(16, i));
    Canvas->Brush()->SetColor(c);
    Canvas->Pen()->SetColor(c);
    const int start = static_cast<int>(Round(i * width));
    if (Horizontal)
      Canvas->FillRect(Rect(R.Left + start, R.Top, R.Left + start + length, R.Bottom));
    else
      Canvas->FillRect(Rect(R.Left, R.Top + start, R.Right, R.Top + start + length));
  }
  if (BorderColor != clNone) {
    // A clear brush makes Rectangle draw only the outline over the bands.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetColor(BorderColor);
    Canvas->Rectangle(R);
  }
}

// ---- TArrowWindow ----

std::array<TPoint, 7> TArrowWindow::ArrowPoints(TArrowDirection direction) {
  // Each case is a seven-point outline of an arrow within about 10 x 10 pixels. Any direction not
  // listed gets the upward arrow.
  switch (direction) {
    case arrDown: return {Point(3, 0), Point(7, 0), Point(7, 4), Point(9, 4), Point(5, 8), Point(1, 4), Point(3, 4)};
    case arrLeft: return {Point(0, 3), Point(0, 7), Point(4, 7), Point(4, 10), Point(8, 5), Point(4, 0), Point(4, 3)};
    case arrRight: return {Point(0, 5), Point(4, 10), Point(4, 7), Point(8, 7), Point(8, 3), Point(4, 3), Point(4, 0)};
    default: return {Point(5, 0), Point(10, 5), Point(7, 5), Point(7, 9), Point(3, 9), Point(3, 5), Point(0, 5)};
  }
}

void TArrowWindow::Init(TWinControl*, TArrowDirection direction) {
  Dir = direction;
  Arrow = ArrowPoints(direction);
  SetColor(0x00FF00);
  SetVisible(false);
  // The window is sized to the outline's largest coordinates plus one: the down arrow's 9 and 8
  // give 10 x 9.
  int right = 0;
  int bottom = 0;
  for (const TPoint& p : Arrow) {
    right = std::max(right, p.X);
    bottom = std::max(bottom, p.Y);
  }
  SetBounds(Left(), Top(), right + 1, bottom + 1);
}

// Fills the whole client area. The arrow's shape comes from the outline given to the floating
// view.
void TArrowWindow::Paint() {
  if (TCanvas* c = Canvas()) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
  }
}

QWidget* TArrowWindow::MakeView(QWidget*) { return MakeFloatingView(this, std::vector<TPoint>(Arrow.begin(), Arrow.end())); }

// ---- TPopupButton ----

TPopupButton::TPopupButton(TComponent* AOwner) : TCustomControl(AOwner) {
  FColor = clBtnFace;
  SetEnabled(false);
  SetVisible(false);
}

QWidget* TPopupButton::MakeView(QWidget*) { return MakeFloatingView(this); }

void TPopupButton::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Invalidate();
}

void TPopupButton::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  FImages = Value;
  // Asks to be told when the image list is destroyed, so Notification can clear the pointer.
  if (Value != nullptr) Value->FreeNotification(this);
  Invalidate();
}

void TPopupButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TPopupButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TPopupButton::SetGradFrom(TColor Value) {
  FGradFrom = Value;
  Invalidate();
}
void TPopupButton::SetGradTo(TColor Value) {
  FGradTo = Value;
  Invalidate();
}
void TPopupButton::SetGradMirrorFrom(TColor Value) {
  FGradMirrorFrom = Value;
  Invalidate();
}
void TPopupButton::SetGradMirrorTo(TColor Value) {
  FGradMirrorTo = Value;
  Invalidate();
}

void TPopupButton::Paint() {
  TCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TRect r = ClientRect();
  // The window's own background, as the window system clears it before the paint.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  // A raised edge, white top-left and gray bottom-right. The gradient is then drawn one pixel
  // inside it.
  if (!FFlat) {
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clWhite);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Right - 1, r.Top);
    canvas->Pen()->SetColor(clGray);
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Bottom - 1);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  FillCellBackground(canvas, r, FGradFrom, true, false, clNone, true, FGradMirrorFrom, FGradMirrorTo, FGradTo);
  canvas->Font()->Assign(Font());
  // A transparent text background keeps the gradient under the caption. The old mode is put back
  // afterwards.
  const int oldMode = SetBkMode(canvas->Handle(), TRANSPARENT);
  // A caption containing "</" is taken as HTML. Anything else is drawn as one centred line, cut
  // with an ellipsis.
  if (FCaption.find("</") == String::npos) {
    TRect box = r;
    DrawText(canvas->Handle(), FCaption, -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
  } else {
    DrawHTMLCaption(canvas, r);
  }
  SetBkMode(canvas->Handle(), oldMode);
}

void TPopupButton::DrawHTMLCaption(TCanvas* ACanvas, const TRect& R) {
  TImageListHTMLImages images(FImages);
  THTMLRenderParams params;
  // Images are passed on only when an image list is set.
  params.Images = FImages != nullptr ? &images : nullptr;
  params.BiDiMode = static_cast<int>(BiDiMode());
  THTMLRenderResult result;
  RenderHTMLText(ACanvas, FCaption, R, params, result);
}

// ---- TRivCheckBox ----

TRivCheckBox::TRivCheckBox(TComponent* AOwner) : TCustomControl(AOwner), FBkgBmp(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 98, 20);
  // Not opaque, so a transparent box can show its parent through it.
  ControlStyle.Exclude(csOpaque);
  FIsWinXP = IsWinXPOrLater();
  TabStop = true;
}

// The 20-pixel strip that holds the box, at the right or the left edge.
TRect TRivCheckBox::BoxArea() const {
  return RightAligned() ? Rect(Width() - 20, 0, Width(), Height()) : Rect(0, 0, 20, Height());
}

void TRivCheckBox::SetChecked(bool Value) {
  SetState(Value ? cbChecked : cbUnchecked);
}

// A state change repaints only the box strip, not the caption.
void TRivCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  InvalidateArea(BoxArea());
}

void TRivCheckBox::SetCaption(const String& Value) {
  FCaption = Value;
  SetText(Value);
  Invalidate();
}

void TRivCheckBox::SetButtonVertAlign(TTextLayout Value) {
  if (Value == FBtnVAlign) return;
  FBtnVAlign = Value;
  Invalidate();
}

void TRivCheckBox::SetAlignment(TLeftRight Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TRivCheckBox::SetEllipsis(bool Value) {
  if (Value == FEllipsis) return;
  FEllipsis = Value;
  Invalidate();
}

void TRivCheckBox::SetTransparent(bool Value) {
  FTransparent = Value;
  // The cached background is thrown away, so the next paint copies it again.
  FBkgCache = false;
  Invalidate();
}

// Only drops the cache. The next paint that happens will refill it.
void TRivCheckBox::SetTransparentChaching(bool Value) {
  FTransparentCaching = Value;
  FBkgCache = false;
}

void TRivCheckBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const bool moved = ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A transparent box shows what lies behind it, so any move or resize needs a fresh copy.
  if (moved && FTransparent) {
    FBkgCache = false;
    Invalidate();
  }
}

void TRivCheckBox::DrawParentBackground(TCanvas* Canvas) {
  TWinControl* parent = Parent();
  if (parent == nullptr) return;
  const int w = Width(), h = Height();
  // With caching off, the parent is drawn again on every paint. With caching on, the copy is
  // reused until a change clears FBkgCache.
  if (!FTransparentCaching || !FBkgCache) {
    // The parent's erased background and its painting, in its client coordinates; only what
    // lies inside its client area.
    const TRect client = parent->ClientRect();
    TBitmap whole(std::max(client.Width(), 1), std::max(client.Height(), 1));
    whole.Canvas()->Brush()->SetStyle(bsSolid);
    whole.Canvas()->Brush()->SetColor(parent->Color());
    whole.Canvas()->FillRect(Rect(0, 0, whole.Width(), whole.Height()));
    if (auto* painted = dynamic_cast<TCustomControl*>(parent)) painted->PaintTo(whole.Canvas());
    FBkgBmp->SetSize(w, h);
    // Outside the parent's client area the box's own colour stands.
    FBkgBmp->Canvas()->Brush()->SetStyle(bsSolid);
    FBkgBmp->Canvas()->Brush()->SetColor(Color());
    FBkgBmp->Canvas()->FillRect(Rect(0, 0, w, h));
    // Clips the box to the parent's client area. For example, a 20 x 20 box at (-5, 10) in a 100 x
    // 100 parent copies parent area (0,10)-(15,30) to (5,0)-(20,20).
    const TRect behind = Rect(std::max(Left(), 0), std::max(Top(), 0), std::min(Left() + w, client.Width()),
                              std::min(Top() + h, client.Height()));
    if (behind.Left < behind.Right && behind.Top < behind.Bottom)
      FBkgBmp->Canvas()->CopyRect(
          Rect(behind.Left - Left(), behind.Top - Top(), behind.Right - Left(), behind.Bottom - Top()), whole.Canvas(),
          behind);
    FBkgCache = FTransparentCaching;
  }
  Canvas->Draw(0, 0, FBkgBmp.get());
}

void TRivCheckBox::Toggle() {
  if (!FReadOnly) SetChecked(!Checked());
}

void TRivCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // Only the left button presses the box. The press shows as the pressed look until release.
  if (Button != mbLeft) return;
  FMouseDown = true;
  if (CanFocus()) SetFocus();
  FDown = true;
  // Only the 16 x 16 corner is repainted, not the box strip when right-aligned.
  if (FIsWinXP) InvalidateArea(Rect(0, 0, 16, 16));
}

void TRivCheckBox::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FMouseDown) return;
  const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
  // While the button is held, the pressed look follows the pointer in and out of the control.
  if (inside != FDown) {
    FDown = inside;
    InvalidateArea(Rect(0, 0, 16, 16));
  }
}

void TRivCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Toggles only if the press began on this box, the release is inside it, and the box has focus
  // or cannot take it.
  const bool pressed = FMouseDown;
  FMouseDown = false;
  FDown = false;
  const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
  // The class library fires Click for the release.
  if (inside && pressed && (Focused() || !CanFocus())) Toggle();
  if (FIsWinXP) InvalidateArea(Rect(0, 0, 16, 16));
}

void TRivCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  // With FReturnIsTab, Enter moves focus to the next control, or to the previous one with Shift,
  // and the key is used up.
  if (Key == VK_RETURN && FReturnIsTab) {
    if (Parent() != nullptr) Parent()->SelectNext(this, !Shift.Contains(ssShift), true);
    Key = 0;
  } else if (Key == VK_SPACE) {
    FDown = true;
    Invalidate();
  }
  TCustomControl::KeyDown(Key, Shift);
}

// The keyboard toggle happens on release and calls Click itself, as no mouse release comes.
void TRivCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_SPACE && FDown) {
    FDown = false;
    Toggle();
    Click();
  }
  TCustomControl::KeyUp(Key, Shift);
}

void TRivCheckBox::DoEnter() {
  FFocused = true;
  Invalidate();
  TCustomControl::DoEnter();
}

void TRivCheckBox::DoExit() {
  FFocused = false;
  Invalidate();
  TCustomControl::DoExit();
}

void TRivCheckBox::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    // An accelerator letter in the caption focuses the box when it is a tab stop, toggles it, and
    // is used up.
    if (IsAccel(static_cast<Word>(Message.WParam), FCaption) && CanFocus()) {
      if (TabStop) SetFocus();
      Toggle();
      Message.Result = 1;
      return;
    }
  } else if (Message.Msg == WM_ERASEBKGND && FTransparent) {
    // The parent's background is drawn in Paint.
    Message.Result = 1;
    return;
  } else if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    // The hot look is shown while the pointer is over the control.
    FHot = Message.Msg == CM_MOUSEENTER;
    InvalidateArea(Rect(0, 0, 16, 16));
  } else if (Message.Msg == CM_ENABLEDCHANGED) {
    Invalidate();
  }
  TCustomControl::WndProc(Message);
}

void TRivCheckBox::Paint() {
  TCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // Keeps the control's text in step with the caption for the class library, which reads Text for
  // accelerators and accessibility.
  SetText(FCaption);
  const TRect client = ClientRect();
  if (FTransparent)
    DrawParentBackground(canvas);
  else
    FillRectColor(canvas, client, Color());
  if (IsThemedComCtl6()) {
    // The style's check box, 14 x 14; disabled before pressed before hot.
    const int x = RightAligned() ? client.Width() - 15 : 0;
    const int y = FBtnVAlign == tlTop ? 4 : FBtnVAlign == tlCenter ? client.Height() / 2 - 6 : client.Bottom - 14;
    // The theme numbers each state group as normal, hot, pressed and disabled in turn. Adding 0 to
    // 3 picks one, so a pressed checked box is CBS_CHECKEDNORMAL + 2.
    const int group = FState == cbChecked ? CBS_CHECKEDNORMAL : FState == cbGrayed ? CBS_MIXEDNORMAL : CBS_UNCHECKEDNORMAL;
    const int offset = !Enabled() ? 3 : FDown ? 2 : FHot ? 1 : 0;
    // If the themed part cannot be drawn, the classic box below is painted instead.
    if (DrawThemePart(Handle(), canvas, "button", BP_CHECKBOX, group + offset, Bounds(x, y, 14, 14))) {
      PaintCaption(canvas, client);
      return;
    }
  }
  // The classic 13 x 13 box.
  const int x = RightAligned() ? client.Width() - 13 : 0;
  // With a centred box in a 20-pixel-high box area, y is 4.
  const int y = FBtnVAlign == tlTop ? 4 : FBtnVAlign == tlCenter ? client.Height() / 2 - 6 : client.Bottom - 17;
  const TRect box = Bounds(x, y, 13, 13);
  const bool inactive = FState == cbGrayed || !Enabled();
  // A grayed, disabled or pressed box has a face-coloured fill instead of the window colour.
  FillRectColor(canvas, box, inactive || FDown ? clBtnFace : clWindow);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->MoveTo(box.Left, box.Bottom - 1);
  canvas->LineTo(box.Left, box.Top);
  canvas->LineTo(box.Right, box.Top);
  canvas->Pen()->SetColor(clBtnHighlight);
  canvas->MoveTo(box.Right - 1, box.Top + 1);
  canvas->LineTo(box.Right - 1, box.Bottom - 1);
  canvas->LineTo(box.Left, box.Bottom - 1);
  if (FState != cbUnchecked) {
    // The tick.
    canvas->Pen()->SetColor(inactive ? clBtnShadow : clWindowText);
    // Three strokes, each one pixel lower, make a tick three pixels thick.
    for (int i = 0; i < 3; ++i) {
      canvas->MoveTo(box.Left + 3, box.Top + 5 + i);
      canvas->LineTo(box.Left + 5, box.Top + 7 + i);
      canvas->LineTo(box.Left + 10, box.Top + 2 + i);
    }
  }
  PaintCaption(canvas, client);
}

void TRivCheckBox::PaintCaption(TCanvas* canvas, const TRect& client) {
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetStyle(bsClear);
  // The caption starts 15 pixels from the left edge, or stops 9 pixels short of the right edge for
  // a right-aligned box.
  TRect text = RightAligned() ? Rect(6, 4, client.Width() - 9, client.Bottom) : Rect(15, 4, client.Right, client.Bottom);
  uint32_t format = DT_SINGLELINE | DT_LEFT | DT_TOP;
  if (FEllipsis) format |= DT_END_ELLIPSIS;
  // A disabled caption is drawn in white one pixel down and right, then in gray over it, which
  // gives an engraved look.
  if (!Enabled()) {
    canvas->Font()->SetColor(clWhite);
    TRect shadow = Rect(text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1);
    canvas->DrawText(FCaption, shadow, format);
    canvas->Font()->SetColor(clGray);
  }
  TRect drawn = text;
  canvas->DrawText(FCaption, drawn, format);
  if (FFocused) {
    TRect focus = text;
    // DT_CALCRECT only measures the text. The focus frame is then drawn one pixel larger around
    // it.
    canvas->DrawText(FCaption, focus, format | DT_CALCRECT);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->DrawFocusRect(Rect(focus.Left - 1, focus.Top, focus.Right + 1, focus.Bottom + 1));
  }
}
