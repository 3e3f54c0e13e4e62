/*
 * A masked edit with a button at its right edge that opens a borderless pop-up form around one
 * hosted control, with an optional header above it and a footer below. OpenDropDown runs
 * DoBeforeDropDown, sizes the form from the control, header and footer, places it below or above
 * the edit within the monitor's work area, lets OnDropDown veto, and shows it. CloseDropDown hides
 * the form, keeps the size the user left it at for the next opening, and on cancel puts FOldText
 * back. The form's OnHide then clears FDroppedDown. Keys from the pop-up and its control are
 * re-sent with Perform into this control's WndProc, so a single key path serves the edit and the
 * list. Subclasses supply the content and override the wheel and key hooks.
 */
#include "grid/dropdowns/RivDropDown.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/ImgList.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/EditorMetrics.h"
#include "grid/dropdowns/RivDropDownButtons.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivDropDownStrips.h"

namespace {

// The classic combo-box arrow: a small black triangle on the button face.
void PaintComboArrow(TBitmap* Bitmap) {
  // The arrow rows are 7, 5, 3 and 1 pixels wide, one pixel high each, shrinking by a pixel from
  // each side per row, which gives a downward triangle on a 9×6 face.
  Bitmap->SetSize(9, 6);
  TCanvas* c = Bitmap->Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(Rect(0, 0, 9, 6));
  c->Brush()->SetColor(clBlack);
  for (int row = 0; row < 4; ++row) c->FillRect(Rect(1 + row, 1 + row, 8 - row, 2 + row));
}

}  // namespace

TRivCustomDropDown::TRivCustomDropDown(TComponent* AOwner)
    : TCustomMaskEdit(AOwner), FButtonGlyph(std::make_unique<TBitmap>()) {
  FDropDownBorderColor = 0;
  FDropDownGradient = gdHorizontal;
  FDropDownColor = 0xFFFFFF;
  FDropDownColorTo = clNone;
  // The base SetBounds is called directly for the default 200×21 size.
  TCustomMaskEdit::SetBounds(Left(), Top(), 200, 21);
  // The button exists only from AfterConstruction on, so glyph changes before that are ignored. A
  // glyph emptied later falls back to the painted arrow.
  FButtonGlyph->OnChange = [this](TObject*) {
    if (FButton == nullptr) return;
    if (FButtonGlyph->Empty())
      UpdateDropDownButton();
    else
      FButton->SetGlyph(FButtonGlyph.get());
  };
  ControlStyle.Exclude(csSetCaption);
  ControlStyle.Include(csDoubleClicks);
  SetReadOnly(false);
  FDropDownHeader = std::make_unique<THeaderAppearance>(this);
  FDropDownFooter = std::make_unique<TFooterAppearance>(this);
  // Header and footer changes rebuild the form only while it is open. A closed form is initialised
  // again on the next OpenDropDown.
  auto changed = [this](TObject*) { HeaderOrFooterChanged(); };
  FDropDownHeader->OnChange = changed;
  FDropDownHeader->OnButtonsChanged = changed;
  FDropDownFooter->OnChange = changed;
  FDropDownFooter->OnButtonsChanged = changed;
  FButtonAppearance = std::make_unique<TRivButtonAppearance>();
}

void TRivCustomDropDown::AfterConstruction() {
  TCustomMaskEdit::AfterConstruction();
  // The form is created before the button, and never at design time. Subclasses overriding
  // CreateDropDownForm get their content made here, before the style setters below reach it.
  if (!ComponentState().Contains(csDesigning)) CreateDropDownForm();
  CreateDropDownButton();
  // The text starts empty and FOldText is cleared, so a cancel before any other value was saved
  // puts back an empty text.
  ApplyText("");
  FOldText.clear();
  SetSelectionColorStyle(scOffice2007);
  SetComponentStyle(tsOffice2007Luna);
}

TRivCustomDropDown::~TRivCustomDropDown() {
  // csDestroying is marked first. Notification then ignores the removal of the button and form
  // deleted here, and PopupHidden does not try to refocus.
  FComponentState.Include(csDestroying);
  delete FButton;
  FButton = nullptr;
  if (!ComponentState().Contains(csDesigning)) {
    delete FDropDownForm;
    FDropDownForm = nullptr;
  }
}

void TRivCustomDropDown::Loaded() {
  TCustomMaskEdit::Loaded();
  // After streaming, the edit rectangle and the button are laid out again from the loaded size and
  // border settings.
  UpdateEditRect();
  PositionButton();
  if (FButton != nullptr) FButton->SetEnabled(Enabled());
}

String TRivCustomDropDown::Version() const { return VersionNumberText(static_cast<uint32_t>(VersionNumber())); }

void TRivCustomDropDown::HeaderOrFooterChanged() {
  // A closed form is left alone here because OpenDropDown initialises it anyway.
  if (FDropDownForm != nullptr && FDroppedDown) FDropDownForm->InitializeAndUpdate();
}

void TRivCustomDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomMaskEdit::Notification(AComponent, Operation);
  // References to freed components are dropped so they are not used later. This is skipped during
  // the control's own destruction, which frees them itself.
  if (Operation != opRemove || ComponentState().Contains(csDestroying)) return;
  if (AComponent == FImages) {
    FImages = nullptr;
    Invalidate();
  }
  if (AComponent == FControl) SetDropDownControl(nullptr);
  if (AComponent == FFocusControl) FFocusControl = nullptr;
  if (AComponent == FDropDownForm) FDropDownForm = nullptr;
  if (AComponent == FButton) FButton = nullptr;
}

// ---- Properties -------------------------------------------------------------------------------

void TRivCustomDropDown::SetDropDownWidth(int Value) {
  if (FDropDownWidth == Value) return;
  FDropDownWidth = Value;
  // A size set in code replaces the one the user dragged to, so the next opening uses it.
  FUserDropDownWidth = -1;
}

void TRivCustomDropDown::SetDropDownHeight(int Value) {
  if (FDropDownHeight == Value) return;
  FDropDownHeight = Value;
  // The same rule holds for the height: -1 means the last dragged height is forgotten.
  FUserDropDownHeight = -1;
}

void TRivCustomDropDown::SetEditorEnabled(bool Value) {
  FEditorEnabled = Value;
  // Double clicks are wanted only when the text can be edited.
  if (Value)
    ControlStyle.Include(csDoubleClicks);
  else
    ControlStyle.Exclude(csDoubleClicks);
}

void TRivCustomDropDown::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // The old list's free notification is removed and the new one's added, so Notification clears
  // FImages if the list is freed first.
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages != nullptr) FImages->FreeNotification(this);
}

void TRivCustomDropDown::SetDropDownButtonHint(const String& Value) {
  if (FButtonHint == Value) return;
  FButtonHint = Value;
  if (FButton == nullptr) return;
  FButton->Hint = Value;
  // The hint is shown only when it has text.
  FButton->ShowHint = !Value.empty();
  FButton->UpdateView();
}

void TRivCustomDropDown::SetDropDownButtonWidth(int Value) {
  // Before the button exists the width is not stored, and the button is repositioned only once it
  // has a window.
  if (FButton == nullptr || FButtonWidth == Value) return;
  FButtonWidth = Value;
  FButton->SetButtonWidth(Value);
  if (FButton->HandleAllocated()) PositionButton();
}

void TRivCustomDropDown::SetDropDownButtonGlyph(TBitmap* Value) {
  // nullptr clears the glyph, and the button goes back to the painted arrow.
  if (Value == nullptr)
    FButtonGlyph->Assign(nullptr);
  else
    FButtonGlyph->Assign(Value);
  if (FButton == nullptr) return;
  if (FButtonGlyph->Empty())
    UpdateDropDownButton();
  else
    FButton->SetGlyph(FButtonGlyph.get());
}

void TRivCustomDropDown::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl != nullptr) FFocusControl->FreeNotification(this);
}

void TRivCustomDropDown::SetDropDownHeader(THeaderAppearance* Value) { FDropDownHeader->Assign(Value); }
void TRivCustomDropDown::SetDropDownFooter(TFooterAppearance* Value) { FDropDownFooter->Assign(Value); }
void TRivCustomDropDown::SetButtonAppearance(TRivButtonAppearance* Value) { FButtonAppearance->Assign(Value); }

void TRivCustomDropDown::SetDropDownControl(TControl* Value) {
  if (FControl == Value) return;
  if (FControl != nullptr) FControl->RemoveFreeNotification(this);
  FControl = Value;
  if (FControl != nullptr) FControl->FreeNotification(this);
  // The control is parented into the form only at run time, when a form exists.
  if (!ComponentState().Contains(csDesigning)) PlaceDropDownControl();
}

// ---- Creation of the pop-up and the button ------------------------------------------------------

void TRivCustomDropDown::CreateDropDownForm() {
  // One form serves the control for its whole life. Later calls keep the existing form.
  if (FDropDownForm != nullptr) return;
  FDropDownForm = new TDropDownForm(this);
  FDropDownForm->SetRivDropDown(this);
  FDropDownForm->BorderStyle = bsNone;
  FDropDownForm->SetVisible(false);
  // The form starts at DropDownWidth by DropDownHeight and is sized again on each opening.
  FDropDownForm->SetBounds(FDropDownForm->Left(), FDropDownForm->Top(), FDropDownWidth, FDropDownHeight);
  FDropDownForm->OnClose = [](TObject*, TCloseAction&) {};
  // Hiding the form by any route runs PopupHidden, which is what clears FDroppedDown.
  FDropDownForm->OnHide = [this](TObject*) { PopupHidden(); };
  FDropDownForm->OnKeyPress = [this](TObject*, char& Key) { PopupKeyPress(Key); };
  FDropDownForm->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { PopupKeyDown(Key, Shift); };
  FDropDownForm->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) { PopupKeyUp(Key, Shift); };
  FDropDownForm->OnMouseWheelDown = [this](TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
    HandlePopupWheelDown(Shift, MousePos, Handled);
  };
  FDropDownForm->OnMouseWheelUp = [this](TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
    HandlePopupWheelUp(Shift, MousePos, Handled);
  };
  FDropDownForm->OnDestroy = [this](TObject*) { PopupDestroyed(); };
  FDropDownForm->OnSizing = [this](TObject*) { PopupSizing(); };
}

void TRivCustomDropDown::CreateDropDownButton() {
  if (FButton == nullptr) {
    FButton = new TDropDownEditButton(this);
    FButton->SetParent(this);
    FButton->OnClick = [this](TObject*) { ButtonPressed(); };
    if (ComponentState().Contains(csDesigning)) FButton->SetColor(clBtnFace);
  }
  UpdateDropDownButton();
}

void TRivCustomDropDown::UpdateDropDownButton() {
  if (FButton == nullptr) return;
  FButton->SetButtonWidth(FButtonWidth);
  // The 17-pixel height lasts only until PositionButton fits the button to the edit.
  FButton->SetBounds(FButton->Left(), FButton->Top(), FButtonWidth, 17);
  FButton->SetVisible(true);
  FButton->SetFocusControl(this);
  if (FButtonGlyph->Empty()) {
    TBitmap arrow;
    PaintComboArrow(&arrow);
    FButton->SetGlyph(&arrow);
  } else {
    FButton->SetGlyph(FButtonGlyph.get());
  }
  PositionButton();
}

void TRivCustomDropDown::ButtonPressed() {
  if (ComponentState().Contains(csDesigning) || FDropDownForm == nullptr || FDropDownForm->Visible()) return;
  // A click within 250 ms of the pop-up losing activation is ignored, so the click that closed it
  // by clicking the button does not reopen it. Deactivated at 10000 and clicked at 10100 gives
  // 100, which is ignored.
  if (GetTickCount() - FDropDownForm->DeActivateTime() <= 250) return;
  OpenDropDown();
}

// ---- Opening and closing ------------------------------------------------------------------------

void TRivCustomDropDown::DoBeforeDropDown() {
  // This runs before any sizing, so a handler can change the content and the form fits the new
  // content.
  if (OnBeforeDropDown) OnBeforeDropDown(this);
}

void TRivCustomDropDown::FocusPopupControl() {
  // Focus moves only to a focus control that is a tab stop, can take focus and does not have it
  // already.
  if (FFocusControl != nullptr && FFocusControl->TabStop && FFocusControl->CanFocus() && !FFocusControl->Focused())
    FFocusControl->SetFocus();
}

void TRivCustomDropDown::PlaceDropDownControl() {
  if (FDropDownForm == nullptr || FControl == nullptr || FDropDownHeader == nullptr) return;
  FControl->SetParent(FDropDownForm);
  // The control starts just under a visible header, 2 pixels below it, or else at the border
  // width.
  const int top = FDropDownHeader->Visible() ? FDropDownHeader->Height() + 2 : FDropDownBorderWidth;
  FControl->SetTop(top);
  FControl->SetAlign(alClient);
}

void TRivCustomDropDown::SizeDropDownForm() {
  if (FDropDownForm == nullptr) return;
  // The width is DropDownWidth when set, else the visible control's width, else the edit's. A
  // height of 0 or less sums borders, header, footer and control, so a 1-pixel border, a 20-pixel
  // header and a 100-pixel control give 122.
  int width = Width();
  if (FDropDownWidth > 0)
    width = FDropDownWidth;
  else if (FControl != nullptr && FControl->Visible())
    width = FControl->Width();
  int height = FDropDownHeight;
  if (FDropDownHeight <= 0) {
    height = 2 * FDropDownBorderWidth;
    if (FDropDownHeader->Visible()) height += FDropDownHeader->Height();
    if (FDropDownFooter->Visible()) height += FDropDownFooter->Height();
    if (FControl != nullptr && FControl->Visible()) height += FControl->Height();
  }
  FDropDownForm->SetBounds(FDropDownForm->Left(), FDropDownForm->Top(), width, height);
}

void TRivCustomDropDown::OpenDropDown() {
  // A form that is missing, already open, disabled or read-only does not open.
  if (ComponentState().Contains(csDesigning) || FDropDownForm == nullptr || FDropDownForm->Visible()) return;
  if (!Enabled() || ReadOnly()) return;
  DoBeforeDropDown();
  FDropDownForm->SetShadow(FDropDownShadow);
  FDropDownForm->InitializeAndUpdate();
  // The drop shadow is the window system's business on this platform; nothing to set.
  FDropDownForm->SetBounds(Left(), Top(), FDropDownForm->Width(), FDropDownForm->Height());
  SizeDropDownForm();
  PlaceDropDownControl();
  FDropDownForm->Constraints.MinWidth = 80;
  FDropDownForm->Constraints.MinHeight = 50;
  RouteControlKeys(dynamic_cast<TWinControl*>(FControl));
  // The anchor is the edit's top-left in screen coordinates, taken through the parent when there
  // is one.
  const TPoint anchor = Parent() != nullptr ? Parent()->ClientToScreen(TPoint{Left(), Top()}) : ClientToScreen(TPoint{0, 0});
  // The work area of the monitor the edit is on: the pop-up opens below the edit when it fits
  // there, else above it, and never leaves the work area sideways.
  TRect work = MonitorWorkAreaFromPoint(anchor);
  int width = FUserDropDownWidth != -1 ? FUserDropDownWidth : FDropDownForm->Width();
  int height = FUserDropDownHeight != -1 ? FUserDropDownHeight : FDropDownForm->Height();
  // The remembered or computed size is raised to the 80×50 minimum, then the height is capped to
  // the work area but never below 50.
  width = std::max(width, FDropDownForm->Constraints.MinWidth);
  height = std::max(height, FDropDownForm->Constraints.MinHeight);
  // A pop-up taller than the work area would put its lower part out of reach; cut to the work
  // area, its content scrolls instead.
  if (work.Height() > 0) height = std::min(height, std::max(work.Height(), FDropDownForm->Constraints.MinHeight));
  // Below the edit, the pop-up overlaps its bottom pixel. Above it, the pop-up's bottom meets the
  // edit's top.
  const int below = anchor.Y + Height() - 1;
  const int above = anchor.Y - height;
  int top = below;
  switch (FDropPosition) {
    case dpDown: top = below; break;
    case dpUp: top = above; break;
    // With dpAuto, a work area from 0 to 768, an edit at Y 600 that is 21 high and a 200-pixel
    // pop-up, below gives 620 + 200 > 768, while above gives 400 ≥ 0, so the pop-up opens above.
    // When neither fits, it goes to the roomier side, pinned to that edge of the work area.
    case dpAuto:
      if (below + height <= work.Bottom)
        top = below;
      else if (above >= work.Top)
        top = above;
      else if (work.Bottom - (anchor.Y + Height()) >= anchor.Y - work.Top)
        top = std::max(work.Top, work.Bottom - height);
      else
        top = work.Top;
      break;
  }
  // The place is set before OnDropDown so a handler sees where the form will go. A veto leaves it
  // hidden with FDroppedDown unchanged.
  FDropDownForm->SetBounds(anchor.X, top, FDropDownForm->Width(), FDropDownForm->Height());
  bool accept = true;
  if (OnDropDown) OnDropDown(this, accept);
  if (!accept) return;
  // Left and top are read back from the form, so a handler that moved it is honoured before the
  // sideways clamp.
  int left = FDropDownForm->Left();
  // A form past the right edge is moved left, then a form past the left edge is moved right. With
  // work.Right 1024, a left of 900 and a width of 200, left becomes 824.
  if (left + width > work.Right) left = work.Right - width;
  if (left < work.Left) left = work.Left;
  top = FDropDownForm->Top();
  FDropDownForm->SetBounds(left, top, width, height);
  FDropDownForm->Show();
  FDropDownForm->Realign();
  // FDroppedDown is set only after Show, and PopupHidden clears it again.
  FDroppedDown = true;
  FocusPopupControl();
}

void TRivCustomDropDown::CloseDropDown(bool Cancel) {
  if (ComponentState().Contains(csDesigning) || FDropDownForm == nullptr || !FDropDownForm->Visible()) return;
  if (OnBeforeDropUp) OnBeforeDropUp(this);
  // The size the user left the form at is kept for the next opening, unless a size set in code
  // replaces it.
  FUserDropDownWidth = FDropDownForm->Width();
  FUserDropDownHeight = FDropDownForm->Height();
  FDropDownForm->Hide();
  // A hint shown over the pop-up would otherwise stay on screen without it.
  Application->CancelHint();
  // A cancel puts FOldText back before OnDropUp, so the handler sees the restored text.
  if (Cancel) ApplyText(FOldText);
  if (OnDropUp) OnDropUp(this, Cancel);
}

void TRivCustomDropDown::PopupHidden() {
  FDroppedDown = false;
  // After the pop-up hides, focus returns to the edit when it can take it, except while the
  // control is being destroyed.
  if (TabStop && CanFocus() && !Focused() && !ComponentState().Contains(csDestroying)) SetFocus();
}

void TRivCustomDropDown::HandlePopupWheelDown(TShiftState, TPoint, bool&) { PopupWheelDown(); }
void TRivCustomDropDown::HandlePopupWheelUp(TShiftState, TPoint, bool&) { PopupWheelUp(); }

// Keys the pop-up form gets are replayed into this control with a zero lParam, so they pass
// through WndProc as if typed in the edit.
void TRivCustomDropDown::PopupKeyPress(char& Key) { Perform(WM_CHAR, static_cast<unsigned char>(Key), 0); }
void TRivCustomDropDown::PopupKeyDown(Word& Key, TShiftState) { Perform(WM_KEYDOWN, Key, 0); }
void TRivCustomDropDown::PopupKeyUp(Word& Key, TShiftState) { Perform(WM_KEYUP, Key, 0); }

void TRivCustomDropDown::RouteControlKeys(TWinControl* C) {
  if (C == nullptr) return;
  C->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { ControlKeyDown(Key, Shift); };
  C->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) { ControlKeyUp(Key, Shift); };
  C->OnKeyPress = [this](TObject*, char& Key) { ControlKeyPress(Key); };
}

// The hosted control's keys take the same route as the pop-up form's.
void TRivCustomDropDown::ControlKeyDown(Word& Key, TShiftState) { Perform(WM_KEYDOWN, Key, 0); }
void TRivCustomDropDown::ControlKeyUp(Word& Key, TShiftState) { Perform(WM_KEYUP, Key, 0); }
void TRivCustomDropDown::ControlKeyPress(char& Key) { Perform(WM_CHAR, static_cast<unsigned char>(Key), 0); }

// ---- Layout of the edit and its button ----------------------------------------------------------

void TRivCustomDropDown::PositionButton() {
  const int fontHeight = FontTextHeight(Font());
  // The minimum height is the font height plus a quarter of the smaller of the font and system
  // font heights: fonts of 16 and 13 give 16 + 3 = 19. A shorter edit is enlarged and the button
  // is not placed in this call.
  const int minHeight = fontHeight + std::min(fontHeight, SystemFontTextHeight()) / 4;
  if (Height() < minHeight) {
    SetBounds(Left(), Top(), Width(), minHeight);
    Invalidate();
    return;
  }
  if (FButton != nullptr) {
    const int bw = FButton->ButtonWidth();
    // With 3D and a single border, the button sits 4 pixels in from the right and is 4 pixels
    // shorter. Otherwise it starts 1 pixel down, is 2 pixels shorter, and without 3D sits 2 pixels
    // further in.
    if (Ctl3D && BorderStyle == bsSingle)
      FButton->SetBounds(Width() - bw - 4, 0, bw, Height() - 4);
    else
      FButton->SetBounds(Width() - bw - (Ctl3D ? 0 : 2), 1, bw, Height() - 2);
  }
  UpdateEditRect();
  Invalidate();
}

void TRivCustomDropDown::UpdateEditRect() {
  const int buttonWidth = FButton != nullptr ? FButton->Width() : 0;
  const bool borderless = BorderStyle == bsNone;
  // The text area ends 3 pixels before the button. Without a border it starts at (2, 3) instead of
  // (1, 1).
  FEditRect = Rect(borderless ? 2 : 1, borderless ? 3 : 1, ClientWidth() - buttonWidth - 3, ClientHeight() + 1);
  TRect sent = FEditRect;
  // Without 3D, only the rectangle sent to the edit moves one pixel right; FEditRect keeps the
  // unshifted left edge.
  if (!Ctl3D) ++sent.Left;
  SetFormattingRect(sent);
}

void TRivCustomDropDown::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TRivCustomDropDown::Resize() {
  TCustomMaskEdit::Resize();
  PositionButton();
}

void TRivCustomDropDown::EnabledChanged() {
  TCustomMaskEdit::EnabledChanged();
  if (FButton != nullptr) FButton->SetEnabled(Enabled());
}

void TRivCustomDropDown::DoEnter() {
  TCustomMaskEdit::DoEnter();
  UpdateEditRect();
}

void TRivCustomDropDown::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  UpdateEditRect();
}

void TRivCustomDropDown::PaintFocusRect(TCanvas* ACanvas) {
  // The highlight box and the text are painted only in list-only mode, with the editor disabled,
  // while focused at run time and with FFocusDraw set.
  if (ACanvas == nullptr || FEditorEnabled || !Focused() || ComponentState().Contains(csDesigning) || !FFocusDraw)
    return;
  const int buttonWidth = FButton != nullptr ? FButton->Width() : 0;
  TRect r = Rect(2, 2, Width() - buttonWidth - 1, Height() - 2);
  ACanvas->Pen()->SetColor(clBlack);
  ACanvas->Brush()->SetColor(clHighlight);
  ACanvas->Rectangle(r);
  r.Left += 2;
  r.Right -= 3;
  ACanvas->Font()->Assign(Font());
  ACanvas->Font()->SetColor(clHighlightText);
  ACanvas->SetBkMode(TRANSPARENT);
  ACanvas->DrawText(Text(), r, DT_SINGLELINE | DT_VCENTER);
}

// ---- Keys that open and close the pop-up ----------------------------------------------------------

void TRivCustomDropDown::KeyOpensOrCloses(Word Key) {
  // Enter closes and keeps the choice, Escape closes and cancels, and F4 toggles the pop-up.
  if (Key == VK_RETURN) {
    CloseDropDown(false);
  } else if (Key == VK_ESCAPE) {
    CloseDropDown(true);
  } else if (Key == VK_F4) {
    if (FDropDownForm != nullptr && FDropDownForm->Visible())
      CloseDropDown(false);
    else
      OpenDropDown();
  }
}

void TRivCustomDropDown::KeyPress(char& Key) {
  // Only the key events here: the edit's own editing runs in InheritedChar, after the rules
  // (a masked edit lays the character into its mask itself).
  if (IsMasked())
    TCustomMaskEdit::KeyPress(Key);
  else
    TWinControl::KeyPress(Key);
  // A carriage return is zeroed after the key events so it goes no further as a character.
  if (Key == '\r') Key = 0;
}

void TRivCustomDropDown::HandleKeyDown(TMessage& Message) {
  const Word key = static_cast<Word>(Message.WParam);
  if (ComponentState().Contains(csDesigning)) {
    TCustomMaskEdit::WndProc(Message);
    return;
  }
  // Alt+Up and Alt+Down toggle the pop-up whether or not the editor is enabled.
  if (GetKeyState(VK_MENU) < 0 && (key == VK_UP || key == VK_DOWN)) {
    if (FDroppedDown) CloseDropDown(false); else OpenDropDown();
    // Handled here: the key-down event must not toggle the pop-up a second time.
    Message.WParam = 0;
    Message.Result = 0;
    return;
  }
  // With the editor disabled, every key but Enter and Escape is zeroed so the text cannot change,
  // and a read-only control does not open or close by key.
  if (!FEditorEnabled && Enabled()) {
    if (!ReadOnly()) KeyOpensOrCloses(key);
    if (key == VK_RETURN || key == VK_ESCAPE)
      TCustomMaskEdit::WndProc(Message);
    else
      Message.WParam = 0;
    return;
  }
  // When TextKeyDown returns false the key has been dealt with and open/close is skipped.
  // Otherwise the key, possibly changed by it, can still open or close the pop-up.
  if (!TextKeyDown(Message)) return;
  KeyOpensOrCloses(static_cast<Word>(Message.WParam));
}

void TRivCustomDropDown::HandleWantSpecialKey(TMessage& Message) {
  TCustomForm* form = GetParentForm();
  if (form == nullptr) return;
  const Word key = static_cast<Word>(Message.WParam);
  if (!form->KeyPreview) {
    // Without KeyPreview on the form, Escape with FCanUndo selects all, clears both modified flags
    // and swallows the key. With FDefaultHandling, it also reposts Escape to the parent so the
    // parent still sees it.
    if (key == VK_ESCAPE && FCanUndo) {
      SelectAll();
      Modified = false;
      FIsModified = false;
      Message.WParam = 0;
      Message.Result = 0;
      if (Parent() != nullptr && FDefaultHandling) {
        PostMessage(Parent()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessage(Parent()->Handle(), WM_KEYUP, VK_ESCAPE, 0);
      }
    } else if (key == VK_RETURN && FDefaultHandling && Parent() != nullptr && Parent()->Focused()) {
      PostMessage(Parent()->Handle(), WM_KEYDOWN, VK_RETURN, 0);
      PostMessage(Parent()->Handle(), WM_KEYUP, VK_RETURN, 0);
    }
  }
  TCustomMaskEdit::WndProc(Message);
  // While the pop-up is open, a nonzero result keeps Escape for this control, so it closes the
  // pop-up.
  if (key == VK_ESCAPE && FDroppedDown) Message.Result = 1;
}

void TRivCustomDropDown::WndProc(TMessage& Message) {
  // The registered message stands for a Tab after Enter. A synthesised Tab key-down lets the form
  // move focus onward, and only while the control is visible.
  if (Message.Msg == ReturnTabMessage()) {
    // The Tab that Enter stands for, delivered as a typed key is: the form moves on.
    if (Visible()) KeyInput(this, WM_KEYDOWN, VK_TAB);
    return;
  }
  switch (Message.Msg) {
    case WM_KEYDOWN:
      HandleKeyDown(Message);
      return;
    case WM_CHAR:
      HandleChar(Message);
      return;
    case CM_WANTSPECIALKEY:
      HandleWantSpecialKey(Message);
      return;
    case WM_GETDLGCODE:
      // Asking only for the arrow keys leaves Tab and Enter to the dialog handling.
      Message.Result = DLGC_WANTARROWS;
      return;
    case WM_PASTE:
      HandlePaste(Message);
      return;
    case WM_CUT:
      HandleCut(Message);
      return;
    case WM_COPY:
      HandleCopy(Message);
      return;
    case WM_SETFOCUS:
      HandleSetFocus(Message);
      return;
    case WM_KILLFOCUS:
      HandleKillFocus(Message);
      return;
    case CM_ENTER:
      // Entry by mouse click does not select all, so the click can place the caret.
      if (AutoSelect && !ControlState.Contains(csLButtonDown)) SelectAll();
      TCustomMaskEdit::WndProc(Message);
      return;
    case WM_LBUTTONDOWN:
      HandleLButtonDown(Message);
      return;
    case WM_LBUTTONUP:
      HandleLButtonUp(Message);
      return;
    case EM_SETREADONLY:
      SetReadOnly(Message.WParam != 0);
      if (FButton != nullptr) FButton->Invalidate();
      return;
    case CM_FONTCHANGED:
      TCustomMaskEdit::WndProc(Message);
      if (HandleAllocated()) UpdateEditRect();
      return;
    case WM_PAINT:
      TCustomMaskEdit::WndProc(Message);
      // The message's WParam is taken as the canvas, and PaintFocusRect returns at once when it is
      // null.
      PaintFocusRect(reinterpret_cast<TCanvas*>(Message.WParam));
      return;
    case WM_MOUSEWHEEL:
      // The wheel over the edit moves the choice as it does over the pop-up.
      TCustomMaskEdit::WndProc(Message);
      // The wheel delta is the signed high word. A negative delta, rolling toward the user, moves
      // down, and a positive one moves up.
      if (static_cast<int16_t>(HiWord(Message.WParam)) < 0)
        PopupWheelDown();
      else
        PopupWheelUp();
      Message.Result = 1;
      return;
    default:
      TCustomMaskEdit::WndProc(Message);
  }
}

UINT TRivCustomDropDown::ReturnTabMessage() {
  // The message is registered once, on the first call, and every later call reuses the same value.
  static const UINT message = RegisterWindowMessage("RivDropDownReturnTab");
  return message;
}
