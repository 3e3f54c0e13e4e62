/*
 * Edit controls with an embedded button. TRivSpeedButton paints a themed or classic push-button
 * face. TZirEditButton hosts one such button and turns a left release over it into OnClick.
 * TZirEditBtn places that host at its right and narrows its formatting rectangle to leave room for
 * it; TZirUnitEditBtn adds a unit label between the text and the button and a popup menu of units.
 * Clicks run from the speed button's mouse-up through OnClick to ClickButton, and F4 takes the
 * same path; each SetBounds places the button first and then recomputes the edit rectangle.
 */
#include "grid/base/ZIREdit.h"

#include "grid/base/RivXPVS.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/WinApi.h"

// ---- TRivSpeedButton ----

void TRivSpeedButton::SetFlat(bool Value) {
  // Kept for Paint, which hands it to the classic face when no theme draws the button.
  FFlatLook = Value;
  TSpeedButton::SetFlat(Value);
}

void TRivSpeedButton::MouseEnter() {
  // The hot flag selects PBS_HOT in Paint; Invalidate makes the change show at once.
  FHot = true;
  Invalidate();
}

void TRivSpeedButton::MouseLeave() {
  FHot = false;
  Invalidate();
}

void TRivSpeedButton::Paint() {
  TRect r = ClientRect();
  bool down = FState == bsDown || FState == bsExclusive;
  // Pressed wins over hot, so a held button keeps its pressed look while the mouse is over it.
  const int state = down ? PBS_PRESSED : FHot ? PBS_HOT : PBS_NORMAL;
  // The themed face is used only when IsWinXP is set and the theme actually drew the part;
  // otherwise the classic face is drawn. Glyph and caption follow in both cases.
  if (!(IsWinXP && DrawThemePart(nullptr, Canvas(), "button", BP_PUSHBUTTON, state, r)))
    DrawButtonFace(Canvas(), r, down, FFlatLook);
  DrawGlyphAndCaption(Canvas(), r, down);
}

// ---- TZirEditButton ----

TZirEditButton::TZirEditButton(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle.Exclude(csAcceptsControls);
  ControlStyle.Exclude(csSetCaption);
  ControlStyle.Include(csOpaque);
  FButton = New<TRivSpeedButton>(this);
  FButton->SetParent(this);
  // The coordinates arrive in the speed button's client space, which BtnMouseUp tests against its
  // size.
  FButton->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) { BtnMouseUp(Button, X, Y); };
  SetBounds(0, 0, 20, 25);
}

void TZirEditButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // While loading, the size is not final yet; Loaded places the button once all properties are
  // read.
  if (!ComponentState().Contains(csLoading)) AdjustButton();
}

void TZirEditButton::Loaded() {
  TCustomControl::Loaded();
  AdjustButton();
}

void TZirEditButton::AdjustButton() {
  // The speed button always covers the whole host.
  if (FButton != nullptr) FButton->SetBounds(0, 0, Width(), Height());
}

void TZirEditButton::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  // Registers for removal so Notification can clear the pointer before it dangles.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TZirEditButton::SetFlat(bool Value) {
  FFlat = Value;
  FButton->SetFlat(Value);
}

void TZirEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TZirEditButton::BtnMouseUp(TMouseButton Button, int X, int Y) {
  if (Button != mbLeft) return;
  // A release outside the button, after dragging off it, is not a click; X equal to the width
  // already counts as outside.
  if (X < 0 || Y < 0 || X >= FButton->Width() || Y >= FButton->Height()) return;
  if (OnClick) OnClick(this);
  // Focus goes back to the linked edit when it can take it; otherwise the host itself takes focus
  // if it is a tab stop.
  if (FFocusControl != nullptr && FFocusControl->TabStop && FFocusControl->CanFocus() && !FFocusControl->Focused())
    FFocusControl->SetFocus();
  else if (TabStop && !Focused() && CanFocus())
    SetFocus();
}

void TZirEditButton::Paint() {
  // Only the background is filled here; the speed button child paints over it.
  Canvas()->Brush()->SetColor(clBtnFace);
  Canvas()->FillRect(ClientRect());
}

// ---- TZirEditBtn ----

TZirEditBtn::TZirEditBtn(TComponent* AOwner) : TCustomEdit(AOwner) {
  FButton = New<TZirEditButton>(this);
  FButton->SetBounds(0, 0, 18, 18);
  FButton->SetParent(this);
  // Clicking the button then returns focus to this edit.
  FButton->SetFocusControl(this);
  FButton->OnClick = [this](TObject*) { ClickButton(); };
  ControlStyle.Exclude(csSetCaption);
  SetText("0");
  // Runs after the button exists, since the rectangle depends on its width.
  SetEditRect();
}

void TZirEditBtn::SetButtonWidth(int Value) {
  FButton->SetWidth(Value);
  // Setting the same bounds again re-runs the layout for the new button width.
  SetBounds(Left(), Top(), Width(), Height());
}

void TZirEditBtn::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  // The speed button reads this flag when it chooses between the themed and the classic face.
  FButton->Button()->IsWinXP = Value;
}

void TZirEditBtn::SetRightAlign(bool Value) {
  // An unchanged value returns early and skips the relayout.
  if (Value == FRightAlign) return;
  FRightAlign = Value;
  Alignment = Value ? taRightJustify : taLeftJustify;
  UpdateView();
  SetEditRect();
}

void TZirEditBtn::SetEditRect() {
  if (FButton == nullptr) return;
  int inset = BorderStyle == bsSingle ? 1 : 3;
  // With ClientWidth 100 and an 18-wide button, right is 77 without units; with FUnitSize 20 it is
  // 100 - 18 - 20 - 5 - 3 = 54.
  int right = ClientWidth() - FButton->Width() - FUnitSize - 5;
  if (FUnitSize > 0) right -= 3;
  FEditRect = Rect(inset, inset, right, ClientHeight() + 1);
  SetFormattingRect(FEditRect);
}

void TZirEditBtn::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Never lower than the text needs.
  int minHeight = FontTextHeight(Font()) + ExtraEditHeight(Font());
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, std::max(AHeight, minHeight));
  if (FButton == nullptr) return;
  // The button is placed from the edit's size, the button width, the 3D setting and the border
  // style.
  TRect b = EmbeddedButtonBounds(Width(), Height(), FButton->Width(), Ctl3D, BorderStyle == bsSingle);
  FButton->SetBounds(b.Left, b.Top, b.Width(), b.Height());
  // The button may have moved or changed size, so the text area follows.
  SetEditRect();
}

void TZirEditBtn::ClickButton() {
  if (OnClickBtn) OnClickBtn(this);
}

void TZirEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  // A negative GetKeyState marks a key held down; either Alt key or the Alt shift flag counts.
  const bool altDown = GetKeyState(VK_LMENU) < 0 || GetKeyState(VK_RMENU) < 0 || Shift.Contains(ssAlt);
  // F4 does not consume the key: it still reaches the inherited handling below.
  if (Key == VK_F4 && !Shift.Contains(ssCtrl) && !altDown) ClickButton();
  // Paste and cut by key only where the edit may change.
  const bool pasteOrCut = (Shift.Contains(ssCtrl) && (Key == 'V' || Key == 'X')) ||
                          (Shift.Contains(ssShift) && (Key == VK_INSERT || Key == VK_DELETE));
  // Setting Key to 0 swallows the keystroke.
  if (pasteOrCut && (!EditorEnabled || ReadOnly())) {
    Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TZirEditBtn::KeyPress(char& Key) {
  // A disabled editor refuses all typing, even when it is not read-only.
  if (!EditorEnabled) {
    Key = 0;
    return;
  }
  TCustomEdit::KeyPress(Key);
}

void TZirEditBtn::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PASTE:
    case WM_CUT:
      // Clipboard messages from the context menu or any other sender are refused under the same
      // rule as the keys.
      if (!EditorEnabled || ReadOnly()) return;
      break;
    case WM_SIZE:
      TCustomEdit::WndProc(Message);
      // The client width changed, so the formatting rectangle is recomputed after the base has
      // handled the size.
      SetEditRect();
      return;
    case CM_ENTER:
      TCustomEdit::WndProc(Message);
      // Entering by a mouse click leaves the caret where the click put it; only keyboard entry
      // selects everything.
      if (AutoSelect && !(GetKeyState(VK_LBUTTON) < 0)) SelectAll();
      return;
    default:
      break;
  }
  TCustomEdit::WndProc(Message);
}

// ---- TZirUnitEditBtn ----

// Shows the unit over the edit, between the text and the button.
class TZirUnitEditBtn::TUnitLabel : public TGraphicControl {
 public:
  TUnitLabel(TZirUnitEditBtn* AEdit) : TGraphicControl(AEdit), FEdit(AEdit) { ControlStyle.Include(csOpaque); }

 protected:
  // Fills with the edit's colour and lets the edit paint the unit in the label's own coordinates.
  void Paint() override {
    Canvas()->Brush()->SetColor(FEdit->Color());
    Canvas()->FillRect(ClientRect());
    FEdit->PaintUnit(Canvas(), Left(), Top());
  }

 private:
  TZirUnitEditBtn* FEdit;
};

// FUnitSize is set after the base constructor already laid out the edit, so the SetBounds below
// lays it out again with the unit space and places the label.
TZirUnitEditBtn::TZirUnitEditBtn(TComponent* AOwner) : TZirEditBtn(AOwner), FUnits(std::make_unique<TStringList>()) {
  FUnitSize = 20;
  FUnitLabel = new TUnitLabel(this);
  FUnitLabel->SetParent(this);
  SetRightAlign(true);
  SetBounds(Left(), Top(), Width(), Height());
}

void TZirUnitEditBtn::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TZirEditBtn::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FUnitLabel == nullptr) return;
  // With ClientWidth 100, ButtonWidth 18 and UnitSpace 20, the label spans x 59 to 79, from 2
  // pixels below the top to 2 above the bottom.
  int right = ClientWidth() - ButtonWidth() - 3;
  FUnitLabel->SetBounds(right - UnitSpace(), 2, UnitSpace(), std::max(0, ClientHeight() - 4));
  FUnitLabel->Invalidate();
}

void TZirUnitEditBtn::SetTextAndUnit(const String& Value) {
  // Units are tried in list order; the first whose occurrence ends the text wins. For example,
  // "12kg" with the unit "kg" gives the text "12". Without a match, neither text nor unit changes.
  for (int i = 0; i < FUnits->Count(); ++i) {
    const String u = FUnits->Strings(i);
    if (u.empty()) continue;
    size_t at = Value.find(u);
    if (at != String::npos && at + u.size() == Value.size()) {
      SetText(Value.substr(0, at));
      SetUnitID(u);
      return;
    }
  }
}

void TZirUnitEditBtn::SetUnitID(const String& Value) {
  FUnitID = Value;
  // Both the edit and the label repaint, since the label draws the unit text.
  Invalidate();
  if (FUnitLabel != nullptr) FUnitLabel->Invalidate();
}

void TZirUnitEditBtn::SetUnitSpace(int Value) {
  FUnitSize = Value;
  // Re-running SetBounds moves the label and narrows the edit rectangle to the new width.
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TZirUnitEditBtn::ClickButton() {
  // OnClickBtn fires before the menu opens.
  TZirEditBtn::ClickButton();
  // Created on the first click and owned by the edit.
  if (FMenu == nullptr) FMenu = New<TPopupMenu>(this);
  // The items of the last menu go: they are owned by the menu and would pile up.
  while (FMenu->Items()->Count() > 0) delete FMenu->Items()->Items(0);
  for (int i = 0; i < FUnits->Count(); ++i) {
    auto* item = New<TMenuItem>(FMenu);
    item->SetCaption(FUnits->Strings(i));
    // Tag holds the index plus one; UnitChosen maps it back and ignores any value outside
    // 1..Count.
    item->Tag = i + 1;
    item->OnClick = [this](TObject* Sender) { UnitChosen(static_cast<int>(static_cast<TMenuItem*>(Sender)->Tag)); };
    FMenu->Items()->Add(item);
  }
  // Opens below the client area, 15 pixels left of its right edge, in screen coordinates.
  TPoint p = ClientToScreen(TPoint{ClientWidth() - 15, ClientHeight()});
  FMenu->Popup(p.X, p.Y);
}

void TZirUnitEditBtn::UnitChosen(int ID) {
  if (ID < 1 || ID > FUnits->Count()) return;
  const String unit = FUnits->Strings(ID - 1);
  // SetUnitID always repaints, but OnUnitChanged fires only for a different unit.
  const bool changed = unit != FUnitID;
  SetUnitID(unit);
  if (changed && OnUnitChanged) OnUnitChanged(this, unit);
}

void TZirUnitEditBtn::PaintUnit(TCanvas* Canvas, int OriginX, int OriginY) {
  int right = ClientWidth() - ButtonWidth() - 3 - OriginX;
  // Called with the label's Left and Top, this gives (0, 0, UnitSpace, ClientHeight - 2) in the
  // label's own space.
  TRect r = Rect(right - UnitSpace(), 2 - OriginY, right, ClientHeight() - OriginY);
  Canvas->Font()->Assign(Font());
  // A transparent background keeps the fill already painted under the text.
  Canvas->SetBkMode(TRANSPARENT);
  Canvas->DrawText(FUnitID, r, DT_EDITCONTROL);
}
