/*
 * Implements the drop-down family's buttons: a colour set that reports changes, a hot-tracking
 * button for the pop-up's header and footer, a themed or classic speed button, and a fixed-width
 * wrapper that hosts that speed button in a drop-down edit. TRivButton draws with a
 * TRivButtonAppearance it does not own, and its group behaviour relies on a CM_BUTTONPRESSED
 * broadcast through the parent. Clicking a TRivButton with a modal result sets that result on the
 * parent form and may close its drop-down. Both button classes run a 1 ms timer while hot, because
 * the leave message can be lost. TDropDownEditButton sizes its child speed button and turns the
 * child's mouse release into its own OnClick.
 */
#include "grid/dropdowns/RivDropDownButtons.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/ImgList.h"
#include "classlib/PlatformInfo.h"
#include "classlib/SysUtils.h"
#include "classlib/UxTheme.h"
#include "classlib/WinApi.h"
#include "grid/base/RivStyleIF.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivDropDownDraw.h"

// ---------------------------------------------------------------------------------------------
// TRivButtonAppearance

TRivButtonAppearance::TRivButtonAppearance()
    : FColorCheckedTo(ScaleColorChannels(0xF9D2B2, -10, -10, 0)),
      FColorChecked(ScaleColorChannels(0xF5F0E1, -10, -10, 0)),
      FFont(std::make_unique<TFont>()) {
  FFont->SetName("Tahoma");
}

TRivButtonAppearance::~TRivButtonAppearance() = default;

// Runs only when a handler is set; each setter below calls it at most once per call.
void TRivButtonAppearance::Changed() {
  if (OnChange) OnChange(this);
}

// An equal value returns before notifying, so redundant sets cost nothing.
void TRivButtonAppearance::SetColor(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TRivButtonAppearance::SetGradient(TGradientDirection Value) {
  if (FGradient == Value) return;
  FGradient = Value;
  Changed();
}

// A source of any other type goes to the base Assign. The font is never copied.
void TRivButtonAppearance::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TRivButtonAppearance*>(Source);
  if (src == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Each of the 16 setters notifies separately, so OnChange can fire up to 16 times during one
  // Assign, once for each field that differs.
  SetBorderColor(src->FBorderColor);
  SetBorderColorHot(src->FBorderColorHot);
  SetBorderColorDown(src->FBorderColorDown);
  SetBorderColorDisabled(src->FBorderColorDisabled);
  SetBorderColorChecked(src->FBorderColorChecked);
  SetColor(src->FColor);
  SetColorTo(src->FColorTo);
  SetColorDown(src->FColorDown);
  SetColorDownTo(src->FColorDownTo);
  SetColorHot(src->FColorHot);
  SetColorHotTo(src->FColorHotTo);
  SetColorCheckedTo(src->FColorCheckedTo);
  SetColorDisabled(src->FColorDisabled);
  SetColorDisabledTo(src->FColorDisabledTo);
  SetColorChecked(src->FColorChecked);
  SetGradient(src->FGradient);
}

// ---------------------------------------------------------------------------------------------
// TRivButton

TRivButton::TRivButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  // Assignment replaces the whole style set. Only these three flags remain.
  ControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks};
  ParentFont = true;
  Font()->SetName("Tahoma");
  ShowHint = false;
  // The leave message can be lost (the pointer leaves faster than a move reaches the button):
  // while the mouse is over it the timer checks where the pointer is.
  FUnHotTimer = New<TTimer>(this);
  FUnHotTimer->SetEnabled(false);
  // With a 1 ms interval the timer fires as often as the timer service allows for as long as it is
  // enabled.
  FUnHotTimer->SetInterval(1);
  FUnHotTimer->SetOnTimer([this](TObject*) { UnHotTimerTick(); });
}

TRivButton::~TRivButton() = default;

namespace {

// Whether the screen's pointer lies in the control's client rectangle.
bool PointerOverControl(const TControl& Control) {
  TPoint p;
  // If the cursor position cannot be read, the pointer counts as outside, so a hot-tracking timer
  // lets the button go cold.
  if (!GetCursorPos(p)) return false;
  p = Control.ScreenToClient(p);
  return p.X >= 0 && p.Y >= 0 && p.X < Control.ClientWidth() && p.Y < Control.ClientHeight();
}

}  // namespace

bool TRivButton::PointerOver() const { return PointerOverControl(*this); }

// Stays silent while the pointer is still over the button. Once it is outside, it clears the same
// state as MouseLeave but does not fire OnMouseLeave.
void TRivButton::UnHotTimerTick() {
  if (PointerOver()) return;
  FUnHotTimer->SetEnabled(false);
  FMouseInControl = false;
  FHot = false;
  if (Enabled()) Invalidate();
}

void TRivButton::CheckMouseOver(int X, int Y) {
  // Once the button counts as entered, only the timer or a real leave message clears it, so moves
  // inside do nothing more.
  if (FMouseInControl) return;
  Perform(Inside(X, Y) ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TRivButton::SetAppearance(TRivButtonAppearance* Value) {
  // The button stores the pointer as given. DrawButton and AutoSizeToText do nothing while it is
  // null.
  FAppearance = Value;
  Invalidate();
}

void TRivButton::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // Moving the free notification to the new list lets Notification clear FImages if that list is
  // destroyed.
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages != nullptr) FImages->FreeNotification(this);
  Invalidate();
}

void TRivButton::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Invalidate();
}

void TRivButton::SetRivDropDown(TRivCustomDropDown* Value) {
  if (FRivDropDown == Value) return;
  if (FRivDropDown != nullptr) FRivDropDown->RemoveFreeNotification(this);
  FRivDropDown = Value;
  if (FRivDropDown != nullptr) FRivDropDown->FreeNotification(this);
}

void TRivButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Clears the stored pointers when those components are destroyed, so painting and clicking never
  // use a freed object.
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FRivDropDown) FRivDropDown = nullptr;
}

// Takes client coordinates. X must be below ClientWidth, while Y may equal ClientHeight.
bool TRivButton::Inside(int X, int Y) const { return X >= 0 && Y >= 0 && X < ClientWidth() && Y <= ClientHeight(); }

void TRivButton::Loaded() {
  TCustomControl::Loaded();
  // During streaming SetDown only records FInitialDown. The recorded value is applied here once
  // loading ends.
  if (FInitialDown != FDown) SetDown(FInitialDown);
}

void TRivButton::SetDown(bool Value) {
  // While loading, the value is only remembered. Loaded applies it afterwards.
  if (ComponentState().Contains(csLoading)) {
    FInitialDown = Value;
    return;
  }
  // A plain button outside any group can never stay down.
  if (FStyle == TRivButtonStyle::tasButton && FGroupIndex == 0) Value = false;
  // A check button takes the value directly and repaints, skipping the group rules.
  if (FStyle == TRivButtonStyle::tasCheck) {
    FDown = Value;
    FState = Value ? absDown : absUp;
    Repaint();
    return;
  }
  // A down button in a group cannot be released here unless AllowAllUp is set. Setting the value
  // it already has does nothing.
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    if (FState == absUp) Invalidate();
    FState = absExclusive;
    if (Parent() != nullptr) {
      // Sends the group index and this button to every sibling. Each sibling's WndProc releases
      // itself if it is in the same group.
      TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
      Parent()->Broadcast(m);
    }
  } else {
    FState = absUp;
    Repaint();
  }
}

void TRivButton::Click() { ClickFrom(false); }

// A null parent form skips setting the modal result. Worked values: ModalResult 1 closes the
// drop-down with cancel false, 2 closes it with cancel true, 4 and values outside 1..10 leave it
// open.
void TRivButton::ClickFrom(bool Keyboard) {
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
  const bool cancel = FModalResult == 2 || FModalResult == 3 || FModalResult == 5 || FModalResult == 7 || FModalResult == 9;
  const bool closes = FModalResult >= 1 && FModalResult <= 10 && FModalResult != 4;
  if (FRivDropDown != nullptr && closes) FRivDropDown->CloseDropDown(cancel);
  // The keyboard path sets the modal result and may close the drop-down, but it skips the base
  // Click and so does not raise OnClick.
  if (!Keyboard) TCustomControl::Click();
}

void TRivButton::MouseEnter() {
  // At design time hovering changes nothing and starts no timer.
  if (ComponentState().Contains(csDesigning)) return;
  FMouseInControl = true;
  if (Enabled()) Invalidate();
  // The timer polls the pointer so that a lost leave message still ends the hot state.
  FUnHotTimer->SetEnabled(true);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TRivButton::MouseLeave() {
  FUnHotTimer->SetEnabled(false);
  FMouseInControl = false;
  FHot = false;
  if (Enabled()) Invalidate();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TRivButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // Only the enabled left button starts a press. FDragging then lets MouseMove follow the press
  // and MouseUp act on it.
  if (Button != mbLeft || !Enabled()) return;
  FMouseDownInControl = true;
  if (!FDown) {
    FState = absDown;
    Invalidate();
  }
  if (FStyle == TRivButtonStyle::tasCheck) {
    FState = absDown;
    Repaint();
  }
  FDragging = true;
}

void TRivButton::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // While pressed, the drawn state follows the pointer. Inside, an up button shows absDown;
  // outside, it shows absUp. A down button shows absExclusive in both places, and a down check
  // button always shows absDown.
  if (FDragging) {
    TRivButtonState next = FDown ? absExclusive : absUp;
    if (Inside(X, Y)) next = FDown ? absExclusive : absDown;
    if (FStyle == TRivButtonStyle::tasCheck && FDown) next = absDown;
    if (next != FState) {
      FState = next;
      Invalidate();
    }
  } else {
    // Without a press, a move is only used to detect entering.
    CheckMouseOver(X, Y);
  }
}

void TRivButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FMouseDownInControl = false;
  Invalidate();
  // A release without a prior left press in the button only repaints.
  if (!FDragging) return;
  FDragging = false;
  const bool inside = Inside(X, Y);
  // In a group, releasing inside toggles through SetDown, which may refuse to release. Releasing
  // outside keeps a down button drawn exclusive.
  if (FGroupIndex != 0) {
    if (inside) {
      SetDown(!FDown);
      if (FDown) Invalidate();
    } else if (FDown) {
      FState = absExclusive;
      Invalidate();
    }
  } else {
    FState = absUp;
    // Clearing the hot flags here lets the CheckMouseOver below send a fresh enter if the release
    // happened inside.
    FMouseInControl = false;
    FHot = false;
    if (FStyle == TRivButtonStyle::tasCheck) {
      SetDown(!FDown);
      FState = absUp;
    }
    if (inside && FState != absDown && FState != absExclusive) Invalidate();
  }
  // Released over the button it is hot again; released elsewhere it is not.
  CheckMouseOver(X, Y);
}

void TRivButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // The enter and leave messages are handled fully here and never reach the base class.
    case CM_MOUSEENTER:
      MouseEnter();
      return;
    case CM_MOUSELEAVE:
      MouseLeave();
      return;
    case WM_KEYDOWN:
      // Return or Space draws the button pressed and performs the keyboard click. The message then
      // still goes to the base class.
      if (Message.WParam == VK_RETURN || Message.WParam == VK_SPACE) {
        if (!FDown) {
          FState = absDown;
          Invalidate();
        }
        if (FStyle == TRivButtonStyle::tasCheck) {
          FState = absDown;
          Repaint();
        }
        ClickFrom(true);
      }
      break;
    case CM_DIALOGCHAR: {
      const String caption = Caption();
      // Only the character after the first '&' counts, compared without case. For example, a
      // caption of "&Close" reacts to 'c' and 'C'.
      size_t amp = caption.find('&');
      if (Enabled() && amp != String::npos && amp + 1 < caption.size() &&
          std::toupper(static_cast<unsigned char>(caption[amp + 1])) ==
              std::toupper(static_cast<unsigned char>(Message.WParam))) {
        Click();
        // Setting Result to 1 tells the dialog that the key was used.
        Message.Result = 1;
        return;
      }
      break;
    }
    case WM_ERASEBKGND:
      // The base class still sees the message. Paint fills the whole background itself.
      Message.Result = 1;
      break;
    case CM_BUTTONPRESSED: {
      auto* sender = reinterpret_cast<TRivButton*>(Message.LParam);
      // Ignores its own broadcast and those of other groups.
      if (static_cast<int>(Message.WParam) == FGroupIndex && sender != this && sender != nullptr) {
        if (sender->Down() && FDown) {
          FDown = false;
          FState = absUp;
          Invalidate();
        }
        // Every member of the group takes the sender's AllowAllUp, so the whole group follows the
        // last button that went down.
        FAllowAllUp = sender->AllowAllUp();
      }
      return;
    }
    case CM_FOCUSCHANGED:
    case CM_ENABLEDCHANGED:
      TCustomControl::WndProc(Message);
      // Focus and enabled state both change the face colour in DrawButton, so the button repaints
      // after the base class handles them.
      Invalidate();
      return;
    default:
      break;
  }
  TCustomControl::WndProc(Message);
}

void TRivButton::Paint() {
  // The stored state is reconciled with Enabled at paint time. Re-enabling restores absExclusive
  // for a down button in a group and absUp otherwise.
  if (!Enabled()) {
    FState = absDisabled;
    FDragging = false;
  } else if (FState == absDisabled) {
    FState = FDown && FGroupIndex != 0 ? absExclusive : absUp;
  }
  if (FStyle == TRivButtonStyle::tasCheck && FDown) FState = absDown;
  // The strip's background shows where the face leaves it.
  if (auto* backdrop = dynamic_cast<TButtonBackdrop*>(Parent())) {
    TRect area = Parent()->ClientRect();
    // Shifts the parent's client rectangle into this button's coordinates. For example, a button
    // at Left 30, Top 4 on a parent client of (0,0,200,24) passes (-30,-4,170,20).
    backdrop->PaintBackdrop(Canvas(), Rect(area.Left - Left(), area.Top - Top(), area.Right - Left(), area.Bottom - Top()));
  } else if (Parent() != nullptr) {
    Canvas()->Brush()->SetColor(Parent()->Color());
    Canvas()->FillRect(ClientRect());
  }
  DrawButton();
}

void TRivButton::DrawButton() {
  if (FAppearance == nullptr) return;
  TRivButtonAppearance* a = FAppearance;
  // Precedence: disabled, then pressed with the pointer still over the button, then down, then hot
  // or focused, then normal. Only the normal and disabled faces take a second colour; the others
  // pass clNone.
  TColor color = a->Color(), colorTo = a->ColorTo(), border = a->BorderColor();
  if (!Enabled()) {
    color = a->ColorDisabled();
    colorTo = a->ColorDisabledTo();
    border = a->BorderColorDisabled();
  } else if (FMouseDownInControl && FMouseInControl) {
    color = a->ColorDown();
    colorTo = clNone;
    border = a->BorderColorDown();
  } else if (FDown) {
    color = a->ColorChecked();
    colorTo = clNone;
    border = a->BorderColorChecked();
  } else if (FMouseInControl || Focused()) {
    color = a->ColorHot();
    colorTo = clNone;
    border = a->BorderColorHot();
  }
  const TRect r = ClientRect();
  DrawButtonFace(Canvas(), r, color, colorTo, border, 1, a->Gradient());
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Font()->Assign(a->Font());
  Canvas()->SetBkMode(TRANSPARENT);
  DrawImageAndText(Canvas(), r, Caption(), FImages, FImageIndex);
}

// Worked numbers: a caption extent of 40x13 with a 16x16 image gives a 48x20 button. The image and
// text sizes are combined by maximum, not summed, and 8 and 4 pixels of padding are added.
void TRivButton::AutoSizeToText() {
  if (FAppearance == nullptr) return;
  TCanvas* canvas = MeasuringCanvas();
  canvas->Font()->Assign(FAppearance->Font());
  TSize size = TextExtent(canvas, Caption());
  if (FImages != nullptr && FImageIndex >= 0) {
    size.cx = std::max(size.cx, FImages->Width());
    size.cy = std::max(size.cy, FImages->Height());
  }
  SetBounds(Left(), Top(), size.cx + 8, size.cy + 4);
}

// ---------------------------------------------------------------------------------------------
// TRivDropDownSpeedButton

TRivDropDownSpeedButton::TRivDropDownSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  // Only a comctl major version above 5 enables the themed paths in DrawThemed and
  // PaintPushButton. The all-ones value is excluded.
  FIsWinXP = PlatformInfo().ComCtlMajorVersion > 5 && PlatformInfo().ComCtlMajorVersion != 0xFFFFFFFF;
  // The leave message is lost when the pointer leaves while the pop-up this button opened
  // holds the mouse: while hot, the timer looks where the pointer is.
  FUnHotTimer = New<TTimer>(this);
  FUnHotTimer->SetEnabled(false);
  FUnHotTimer->SetInterval(1);
  FUnHotTimer->SetOnTimer([this](TObject*) {
    // Sending the leave message calls MouseLeave, which stops this timer.
    if (!PointerOverControl(*this)) Perform(CM_MOUSELEAVE, 0, 0);
  });
}

void TRivDropDownSpeedButton::SetButtonStyle(TButtonStyle Value) {
  FButtonStyle = Value;
  Invalidate();
}

void TRivDropDownSpeedButton::SetEtched(bool Value) {
  if (Value == FEtched) return;
  FEtched = Value;
  Invalidate();
}

void TRivDropDownSpeedButton::SetFocused(bool Value) {
  if (Value == FFocused) return;
  FFocused = Value;
  Invalidate();
}

void TRivDropDownSpeedButton::MouseEnter() {
  TSpeedButton::MouseEnter();
  // FHot drives ThemeState and the hot wash in both paint paths.
  FHot = true;
  FUnHotTimer->SetEnabled(true);
  Invalidate();
}

void TRivDropDownSpeedButton::MouseLeave() {
  // Stopping the timer first keeps a pending tick from sending a second leave.
  FUnHotTimer->SetEnabled(false);
  TSpeedButton::MouseLeave();
  FHot = false;
  Invalidate();
}

TRivCustomDropDown* TRivDropDownSpeedButton::DropDown() const {
  return Owner() != nullptr ? dynamic_cast<TRivCustomDropDown*>(Owner()->Owner()) : nullptr;
}

void TRivDropDownSpeedButton::Paint() {
  if (FButtonStyle == bsDropDown)
    PaintDropDownArrow();
  else
    PaintPushButton();
}

namespace {

// The face of a button under the pointer: a light wash of the selection colour.
TColor HotFaceColor() { return BlendColor(clHighlight, clWindow, 20); }

// The frame of a flat push button over R (R shrinks to its inside): raised, or etched (a
// groove) with Etched; pressed, a flat frame in the shadow colour.
void DrawFlatFrame(TCanvas* C, TRect& R, bool Etched, bool Pressed) {
  auto frame = [C](const TRect& r, TColor topLeft, TColor bottomRight) {
    C->Pen()->SetColor(topLeft);
    C->MoveTo(r.Left, r.Bottom - 1);
    C->LineTo(r.Left, r.Top);
    C->LineTo(r.Right - 1, r.Top);
    C->Pen()->SetColor(bottomRight);
    C->LineTo(r.Right - 1, r.Bottom - 1);
    C->LineTo(r.Left - 1, r.Bottom - 1);
  };
  const TRect inner = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  if (Pressed) {
    frame(R, clBtnShadow, clBtnShadow);
    frame(inner, clBtnFace, clBtnFace);
  } else if (Etched) {
    frame(R, clBtnShadow, clBtnHighlight);
    frame(inner, clBtnHighlight, clBtnShadow);
  } else {
    frame(R, clBtnFace, cl3DDkShadow);
    frame(inner, clBtnHighlight, clBtnShadow);
  }
  R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
}

}  // namespace

// SetUp(true) makes the button draw up even while the speed button's state is down.
bool TRivDropDownSpeedButton::Pressed() const { return (State() == bsDown || State() == bsExclusive) && !FUp; }

int TRivDropDownSpeedButton::ThemeState() const {
  if (!Enabled()) return 4;
  if (Pressed()) return 3;
  return FHot ? 2 : 1;
}

bool TRivDropDownSpeedButton::DrawThemed(const String& ClassName, const TRect& R) {
  // Returning false tells the caller to paint the classic face. This happens when theming is off,
  // the comctl check failed, or no theme data opens.
  if (!FIsWinXP || !IsThemeActive()) return false;
  // The theme opens against the parent's window when the parent has a handle, and it is closed
  // again after every draw.
  HTHEME theme = OpenThemeData(Parent() != nullptr && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr, ClassName);
  if (theme == nullptr) return false;
  const bool drawn = DrawThemeBackground(theme, Canvas(), 1, ThemeState(), R);
  CloseThemeData(theme);
  return drawn;
}

void TRivDropDownSpeedButton::PaintDropDownArrow() {
  if (TRivCustomDropDown* dd = DropDown()) {
    // The arrow follows its drop-down: disabled when the drop-down is disabled or read-only.
    const bool enabled = dd->Enabled() && !dd->ReadOnly();
    if (enabled != Enabled()) SetEnabled(enabled);
  }
  TRect themed = ClientRect();
  if (IsVistaOrLater()) {
    themed.Left += 1;
  } else {
    // Before Vista the rectangle grows by one pixel on every side and then gives up two on the
    // left. For example, a client of (0,0,16,21) becomes (1,-1,17,22).
    themed = Rect(themed.Left - 1, themed.Top - 1, themed.Right + 1, themed.Bottom + 1);
    themed.Left += 2;
  }
  if (DrawThemed("combobox", themed)) return;
  // The classic button with its arrow glyph in the four states (hot washed in the selection
  // colour), and the light edges that join it to the edit.
  TCanvas* c = Canvas();
  const bool pressed = Pressed();
  TRect r = ClientRect();
  TSpeedButton::DrawButtonFace(c, r, pressed, false);
  if (FHot && !pressed && Enabled()) {
    c->Brush()->SetColor(HotFaceColor());
    c->FillRect(r);
  }
  DrawGlyphAndCaption(c, r, pressed);
  // Draws the top and left edges in the face colour with a white line inside them.
  c->Pen()->SetColor(clBtnFace);
  c->MoveTo(Width() - 2, 0);
  c->LineTo(0, 0);
  c->LineTo(0, Height() - 1);
  c->Pen()->SetColor(clWhite);
  c->MoveTo(Width() - 3, 1);
  c->LineTo(1, 1);
  c->LineTo(1, Height() - 2);
}

void TRivDropDownSpeedButton::PaintPushButton() {
  // The caption takes the drop-down's font.
  if (TRivCustomDropDown* dd = DropDown()) Font()->Assign(dd->Font());
  const bool pressed = Pressed();
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (FIsWinXP && IsThemeActive()) {
    // Fills with the canvas's current brush before the theme draws, over a rectangle one pixel
    // larger than the client. If the themed draw fails, the classic face below paints over this
    // fill.
    c->FillRect(r);
    if (DrawThemed("button", Rect(0, 0, Width() + 1, Height() + 1))) {
      PaintThemedGlyphAndCaption(pressed);
      return;
    }
  }
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(r);
  TRect inner = r;
  if (Flat())
    DrawFlatFrame(c, inner, FEtched, pressed);
  else
    TSpeedButton::DrawButtonFace(c, inner, pressed, false);
  // The hot wash applies only when the button is enabled, hot and not pressed.
  const TColor face = FHot && !pressed && Enabled() ? HotFaceColor() : clBtnFace;
  if (face != clBtnFace) {
    c->Brush()->SetColor(face);
    c->FillRect(inner);
  }
  if (!Flat()) {
    DrawGlyphAndCaption(c, inner, pressed);
    return;
  }
  if (!Glyph()->Empty()) {
    // The flat glyph is centred in the client area inset by 3 pixels, with the face colour as its
    // transparent background. For example, a 16x21 button with an 8x8 glyph puts it at (4,6).
    TRect g = Rect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
    int x = g.Left + (g.Width() - Glyph()->Width()) / 2;
    int y = g.Top + (g.Height() - Glyph()->Height()) / 2;
    DrawTransparentBitmap(c, Glyph(), face, Bounds(x, y, Glyph()->Width(), Glyph()->Height()));
  }
  if (!ButtonCaption.empty()) {
    c->Font()->Assign(Font());
    c->SetBkMode(TRANSPARENT);
    TRect t = r;
    c->DrawText(ButtonCaption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void TRivDropDownSpeedButton::PaintThemedGlyphAndCaption(bool Pressed) {
  TCanvas* c = Canvas();
  // A pressed button shifts glyph and caption one pixel right and down.
  const int d = Pressed ? 1 : 0;
  const TRect inner = Rect(2, 2, Width() - 2, Height() - 2);
  const bool hasGlyph = !Glyph()->Empty();
  if (hasGlyph) {
    const int gw = Glyph()->Width(), gh = Glyph()->Height();
    // The glyph is centred when there is no caption. Otherwise it sits 2 pixels into the inner
    // area, and the caption starts at 6 plus the glyph width, so 22 for a 16-pixel glyph.
    const int x = ButtonCaption.empty() ? inner.Left + (inner.Width() - gw) / 2 : inner.Left + 2;
    const int y = inner.Top + (inner.Height() - gh) / 2;
    DrawTransparentBitmap(c, Glyph(), c->Brush()->Color(), Bounds(x + d, y + d, gw, gh));
  }
  if (ButtonCaption.empty()) return;
  c->Font()->Assign(Font());
  c->SetBkMode(TRANSPARENT);
  if (!hasGlyph) {
    TRect t = Rect(3 + d, 1 + d, Width() - 3 + d, Height() - 1 + d);
    c->DrawText(ButtonCaption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    TRect t = Rect(inner.Left + 2 + Glyph()->Width() + 2 + d, inner.Top - 1 + d, inner.Right + d, inner.Bottom - 1 + d);
    c->DrawText(ButtonCaption, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---------------------------------------------------------------------------------------------
// TDropDownEditButton

TDropDownEditButton::TDropDownEditButton(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle.Exclude(csAcceptsControls);
  ControlStyle.Exclude(csSetCaption);
  ControlStyle.Include(csOpaque);
  FButton = new TRivDropDownSpeedButton(this);
  FButton->SetParent(this);
  FButton->SetVisible(true);
  FButton->SetEnabled(Enabled());
  FButton->SetCaption("");
  // The speed button's own click does nothing. Clicks reach this control only through OnMouseUp
  // and ButtonMouseUp.
  FButton->OnClick = [](TObject*) {};
  FButton->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    ButtonMouseUp(Sender, Button, Shift, X, Y);
  };
  FButton->SetButtonStyle(bsDropDown);
  FButton->SetGlyph(nullptr);
  // The override of SetBounds ignores the 16 here and uses FBWidth.
  SetBounds(Left(), Top(), 16, 25);
}

void TDropDownEditButton::ApplySizeRule() {
  if (FButton == nullptr) return;
  // At run time sizing waits until Loaded, so the streamed height is in place first.
  if (ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning)) return;
  // The speed button fills the wrapper's full height and the FBWidth width.
  FButton->SetBounds(0, 0, FBWidth, Height());
}

void TDropDownEditButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  (void)AWidth;
  // The requested width is always replaced with FBWidth.
  TWinControl::SetBounds(ALeft, ATop, FBWidth, AHeight);
  ApplySizeRule();
}

void TDropDownEditButton::Resize() {
  // A width changed by any other route is forced back to FBWidth.
  if (Width() != FBWidth) SetBounds(Left(), Top(), FBWidth, Height());
  ApplySizeRule();
  TWinControl::Resize();
}

void TDropDownEditButton::Loaded() {
  TWinControl::Loaded();
  ApplySizeRule();
}

void TDropDownEditButton::SetButtonWidth(int Value) {
  // The width is stored as given, without checks.
  FBWidth = Value;
  SetBounds(Left(), Top(), FBWidth, Height());
}

void TDropDownEditButton::EnabledChanged() {
  TWinControl::EnabledChanged();
  // At design time the speed button keeps its own Enabled value.
  if (FButton != nullptr && !ComponentState().Contains(csDesigning)) FButton->SetEnabled(Enabled());
}

void TDropDownEditButton::WndProc(TMessage& Message) { TWinControl::WndProc(Message); }

void TDropDownEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
  // Clearing FButton makes ApplySizeRule, EnabledChanged and ButtonMouseUp skip the destroyed
  // button.
  if (Operation == opRemove && AComponent == FButton) FButton = nullptr;
}

void TDropDownEditButton::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl != nullptr) FFocusControl->FreeNotification(this);
}

void TDropDownEditButton::ButtonMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // X and Y are in the speed button's coordinates. OnClick fires only for a left release strictly
  // inside it.
  const bool inside = FButton != nullptr && X >= 0 && Y >= 0 && X < FButton->Width() && Y < FButton->Height();
  if (Button == mbLeft && inside && OnClick) OnClick(this);
}

TBitmap* TDropDownEditButton::Glyph() const { return FButton->Glyph(); }
void TDropDownEditButton::SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
int TDropDownEditButton::NumGlyphs() const { return FButton->NumGlyphs(); }
void TDropDownEditButton::SetNumGlyphs(int Value) { FButton->SetNumGlyphs(Value); }
String TDropDownEditButton::ButtonCaption() const { return FButton->ButtonCaption; }
void TDropDownEditButton::SetButtonCaption(const String& Value) {
  // ButtonCaption is a plain field, so the button has to be repainted explicitly.
  FButton->ButtonCaption = Value;
  FButton->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// TDbgList, TWinCtrl

void TDbgList::AssignList(const TList* ListA) {
  // The list is always cleared first. A null source leaves it empty; otherwise each item pointer
  // is added in order.
  Clear();
  if (ListA == nullptr) return;
  for (Integer i = 0; i < ListA->Count(); ++i) Add(ListA->Get(i));
}

void* TDbgList::Items(Integer Index) const {
  // Only an Index at or above Count raises here. Lower values go straight to TList::Get.
  if (Index >= Count()) throw Exception("Index out of bounds in list read access");
  return TList::Get(Index);
}

void TWinCtrl::PaintCtrls(TCanvas* DC, TControl* First) {
  // A null First paints every child. Otherwise painting starts at First in child order, and
  // nothing is painted if First is not a child.
  bool started = First == nullptr;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c == First) started = true;
    if (!started || !c->Visible()) continue;
    // Only visible windowless children are painted. Windowed children are skipped.
    if (auto* g = dynamic_cast<TGraphicControl*>(c)) g->PaintTo(DC);
  }
}
