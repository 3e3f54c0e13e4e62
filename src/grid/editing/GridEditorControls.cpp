// The spin, combo, edit-button, unit, check-box and button editors of the grid: how each ends
// an edit and what it reports to the grid.
#include "grid/editing/GridEditorControls.h"

#include <algorithm>

#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivLookupText.h"
#include "grid/editing/RivInplaceEdit.h"
#include "grid/model/RivErodovOzar.h"

// A failed cast gives nullptr, for an owner that is not the grid type. Each editor keeps the
// result as FGrid, and its handlers either fall back to the base control or do nothing while FGrid
// is null.
TRivErodovOzar* GridOf(TComponent* AOwner) { return dynamic_cast<TRivErodovOzar*>(AOwner); }

// The editor is hidden and the grid takes the focus, when it can, before TabMove runs. TabMove is
// told whether Shift is held, so Tab and Shift+Tab reach it as different moves.
void TabOutOfEditor(TRivErodovOzar* Grid, TShiftState Shift) {
  Grid->HideInplaceEdit();
  if (Grid->CanFocus()) Grid->SetFocus();
  Grid->TabMove(Shift.Contains(ssShift));
}

// Hides the editor and refocuses the grid, as TabOutOfEditor does, then asks AdvanceEdit to move
// on from the current column and row with a fixed set of flags.
void AdvanceOutOfEditor(TRivErodovOzar* Grid) {
  Grid->HideInplaceEdit();
  if (Grid->CanFocus()) Grid->SetFocus();
  Grid->AdvanceEdit(Grid->Col(), Grid->Row(), true, false, true, true, false);
}

// Nothing happens without a grid or an assigned handler. The visible Col() is passed as it is,
// while the spin and combo events below pass RealColIndex(Col()).
void ReportEditChange(TRivErodovOzar* Grid, const String& Text) {
  if (Grid != nullptr && Grid->OnEditChange) Grid->OnEditChange(Grid, Grid->Col(), Grid->Row(), Text);
}

namespace {

// Enter, Escape and Tab by the rule given (CM_WANTSPECIALKEY).
void KeepEditKeys(TMessage& Message, bool KeepTab) {
  // Runs after the base WndProc has answered. It only ever sets Result to 1, for Enter, Escape
  // and, with KeepTab, Tab, and never clears an answer the base already gave.
  const auto key = static_cast<Word>(Message.WParam);
  if (key == VK_RETURN || key == VK_ESCAPE || (key == VK_TAB && KeepTab)) Message.Result = 1;
}

}  // namespace

// ---- TGridSpin --------------------------------------------------------------------------------

TGridSpin::TGridSpin(TComponent* AOwner) : TZirSpinEdit(AOwner), FGrid(GridOf(AOwner)) {
  // Start as an integer spin over 0..100, stepping by 1. The float kind keeps its own limits and
  // step (MaxFloatValue, MinFloatValue, IncrementFloat).
  MaxValue = 100;
  MinValue = 0;
  Increment = 1;
}

// Only the event that matches SpinType fires. The column goes through RealColIndex, the row is
// passed as it is, and without a grid nothing is reported.
void TGridSpin::ReportStep(bool Up) {
  if (FGrid == nullptr) return;
  const int c = FGrid->RealColIndex(FGrid->Col());
  const int r = FGrid->Row();
  switch (SpinType()) {
    case sptNormal:
      if (FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, c, r, Value(), Up);
      break;
    case sptFloat:
      if (FGrid->OnFloatSpinClick) FGrid->OnFloatSpinClick(FGrid, c, r, FloatValue(), Up);
      break;
    case sptDate:
      if (FGrid->OnDateSpinClick) FGrid->OnDateSpinClick(FGrid, c, r, DateValue(), Up);
      break;
    case sptTime:
      if (FGrid->OnTimeSpinClick) FGrid->OnTimeSpinClick(FGrid, c, r, TimeValue(), Up);
      break;
  }
}

void TGridSpin::UpClick(bool Page) {
  // The base moves the value first, so ReportStep hands the grid the value after the click.
  TZirSpinEdit::UpClick(Page);
  ReportStep(true);
}

void TGridSpin::DownClick(bool Page) {
  TZirSpinEdit::DownClick(Page);
  ReportStep(false);
}

void TGridSpin::KeyDown(Word& Key, TShiftState Shift) {
  if (FGrid == nullptr) {
    TZirSpinEdit::KeyDown(Key, Shift);
    return;
  }
  const bool isFloat = SpinType() == sptFloat;
  const bool dated = SpinType() == sptDate || SpinType() == sptTime;
  // PageUp, PageDown, Home and End are handled here for the integer and float kinds only; the date
  // and time kinds send them to the base. A page step that would cross a limit is refused: with
  // Value 98, Increment 5 and MaxValue 100, 103 > 100, so the value stays at 98. Home jumps to the
  // maximum and End to the minimum.
  if (!dated && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME || Key == VK_END)) {
    if (isFloat) {
      if (Key == VK_PRIOR && FloatValue() + IncrementFloat <= MaxFloatValue) SetFloatValue(FloatValue() + IncrementFloat);
      if (Key == VK_NEXT && FloatValue() - IncrementFloat >= MinFloatValue) SetFloatValue(FloatValue() - IncrementFloat);
      if (Key == VK_HOME) SetFloatValue(MaxFloatValue);
      if (Key == VK_END) SetFloatValue(MinFloatValue);
    } else {
      if (Key == VK_PRIOR && Value() + Increment <= MaxValue) SetValue(Value() + Increment);
      if (Key == VK_NEXT && Value() - Increment >= MinValue) SetValue(Value() - Increment);
      if (Key == VK_HOME) SetValue(MaxValue);
      if (Key == VK_END) SetValue(MinValue);
    }
    // Fires after any of the four keys, even when the step was refused at a limit, and for float
    // spins too, with the integer Value(). Up is true for PageUp and Home.
    if (FGrid->OnSpinClick)
      FGrid->OnSpinClick(FGrid, FGrid->RealColIndex(FGrid->Col()), FGrid->Row(), Value(), Key == VK_PRIOR || Key == VK_HOME);
    // The key is consumed, so neither the base nor the grid acts on it again.
    Key = 0;
    return;
  }
  // Keys outside Tab, Enter, Escape, Up and Down reach the base unchanged.
  if (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE && Key != VK_UP && Key != VK_DOWN) {
    TZirSpinEdit::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) {
    FGrid->CancelSpecialEdit();
    SetText(FGrid->FCellCache);
  } else {
    // A refused value puts the cell's text back with the caret at its end, swallows the key and
    // raises FNoAutoAdvance. The method returns before DoneInplaceEdit, so the editor stays open
    // on the cell.
    if (!FGrid->ValidateSpecialEdit(Text())) {
      SetText(FGrid->CurrentCell());
      SetSelStart(static_cast<int>(Text().size()));
      Key = 0;
      FGrid->FNoAutoAdvance = true;
      Invalidate();
      return;
    }
    // After a successful validation the editor shows the cell's text as it now stands.
    SetText(FGrid->CurrentCell());
  }
  // The key is saved, then cleared for the caller, so the dispatch below still sees which key it
  // was.
  const Word key = Key;
  Key = 0;
  // Tab leaves by TabMove only with goTabs, and Enter advances only with AdvanceOnEnter. Escape,
  // Up, Down and the other Tab and Enter cases all go to DoneInplaceEdit with the key.
  if (key == VK_TAB && FGrid->Options().Contains(goTabs)) {
    TabOutOfEditor(FGrid, Shift);
  } else if (key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter) {
    AdvanceOutOfEditor(FGrid);
  } else {
    FGrid->DoneInplaceEdit(key, Shift);
  }
}

void TGridSpin::KeyPress(char& Key) {
  // KeyDown has already handled Escape and Enter. Escape's character is consumed, and Enter's
  // returns unchanged without reaching the base.
  if (Key == 27) {
    Key = 0;
    return;
  }
  if (Key == '\r') return;
  TZirSpinEdit::KeyPress(Key);
}

void TGridSpin::WndProc(TMessage& Message) {
  // Tab and Enter characters are dropped before the base control sees them; KeyDown has already
  // acted on those keys.
  if (Message.Msg == WM_CHAR && (Message.WParam == VK_TAB || Message.WParam == VK_RETURN)) {
    Message.Result = 0;
    return;
  }
  // Tab is claimed from the dialog navigation only when the grid has goTabs; Enter and Escape are
  // always claimed.
  if (Message.Msg == CM_WANTSPECIALKEY && FGrid != nullptr) {
    TZirSpinEdit::WndProc(Message);
    KeepEditKeys(Message, FGrid->Options().Contains(goTabs));
    return;
  }
  TZirSpinEdit::WndProc(Message);
}

void TGridSpin::DoExit() {
  // The grid hides the editor only while its FSpecialEditor flag is set, and does so before the
  // base's exit handling runs.
  if (FGrid != nullptr && FGrid->FSpecialEditor) FGrid->HideInplaceEdit();
  TZirSpinEdit::DoExit();
}

void TGridSpin::Change() {
  // The base handles the change first; the grid then gets the control's current text.
  TZirSpinEdit::Change();
  ReportEditChange(FGrid, Text());
}

// ---- TGridCombo -------------------------------------------------------------------------------

TGridCombo::TGridCombo(TComponent* AOwner) : TROZComboBox(AOwner), FGrid(GridOf(AOwner)) {
  // WorkMode enables the type-ahead in DoChange. KeyDown clears it for Backspace and Delete.
  WorkMode = true;
  SetButtonWidth(16);
  ItemChange = false;
}

void TGridCombo::SelectItemOf(const String& Value) {
  // An item is chosen only on a match; with no match the current item stays.
  const int i = Items()->IndexOf(Value);
  if (i >= 0) SetItemIndex(i);
}

// With no item chosen (i = -1), both events get the typed text, and OnComboObjectChange gets a
// null object. When both handlers are set, OnComboChange fires first.
void TGridCombo::FireComboChange() {
  if (FGrid == nullptr) return;
  const int c = FGrid->RealColIndex(FGrid->Col());
  const int r = FGrid->Row();
  const int i = ItemIndex();
  const String s = i >= 0 ? Items()->Strings(i) : Text();
  if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, c, r, i, s);
  if (FGrid->OnComboObjectChange) FGrid->OnComboObjectChange(FGrid, c, r, i, s, i >= 0 ? Items()->Objects(i) : nullptr);
}

void TGridCombo::KeyDown(Word& Key, TShiftState Shift) {
  if (FGrid == nullptr) {
    TROZComboBox::KeyDown(Key, Shift);
    return;
  }
  // In list mode (a drop-down list, or an open list) Left and Right leave as well. In an editable
  // combo they move the caret, and PageUp, PageDown, End, Up and Down leave instead.
  const bool list = Style() == csDropDownList || DroppedDown;
  bool leaving = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
  if (list)
    leaving = leaving || Key == VK_LEFT || Key == VK_RIGHT;
  else
    leaving = leaving || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_UP || Key == VK_DOWN;
  // Alt+Down never leaves; it goes to the base with the other non-leaving keys.
  if (Shift.Contains(ssAlt) && Key == VK_DOWN) leaving = false;
  // Blocks type-ahead right after a deletion. Say "ab" was completed to "abc" with "c" selected.
  // Backspace removes "c", Change follows, and DoChange would otherwise add "c" straight back.
  WorkMode = Key != VK_BACK && Key != VK_DELETE;
  if (!leaving) {
    TROZComboBox::KeyDown(Key, Shift);
    return;
  }
  // Up or Down on a closed combo, without ComboGetUpDown, goes to the grid's own KeyDown with
  // AlwaysEdit switched off just for that call and restored afterwards. This path skips
  // ValidateSpecialEdit below.
  if ((Key == VK_UP || Key == VK_DOWN) && !DroppedDown && !FGrid->Navigation()->ComboGetUpDown) {
    FGrid->HideInplaceEdit();
    const bool alwaysEdit = FGrid->Navigation()->AlwaysEdit;
    FGrid->Navigation()->AlwaysEdit = false;
    if (FGrid->CanFocus()) FGrid->SetFocus();
    FGrid->KeyDown(Key, Shift);
    FGrid->Navigation()->AlwaysEdit = alwaysEdit;
    Key = 0;
    return;
  }
  // Escape restores the text and item from the current cell, hides the editor and refocuses the
  // grid, without calling DoneInplaceEdit.
  if (Key == VK_ESCAPE) {
    FGrid->CancelSpecialEdit();
    SetText(FGrid->CurrentCell());
    SelectItemOf(FGrid->CurrentCell());
    FGrid->HideInplaceEdit();
    if (FGrid->CanFocus()) FGrid->SetFocus();
    Key = 0;
    return;
  }
  // Tab is validated only when EditorWantsTab. On a refusal the text becomes FNewCellText,
  // selected whole when the combo is editable, and the editor stays open.
  const bool validates = Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN || (Key == VK_TAB && FGrid->EditorWantsTab());
  if (validates) {
    if (!FGrid->ValidateSpecialEdit(Text())) {
      SetText(FGrid->FNewCellText);
      if (Style() != csDropDownList) {
        SetSelStart(0);
        SetSelLength(static_cast<int>(Text().size()));
      }
      Invalidate();
      Key = 0;
      FGrid->FNoAutoAdvance = true;
      return;
    }
    // On success a drop-down list picks the item equal to the cell, and an editable combo takes
    // the cell's text.
    if (Style() == csDropDownList)
      SelectItemOf(FGrid->CurrentCell());
    else
      SetText(FGrid->CurrentCell());
  }
  // Without goTabs the Tab is posted to the grid, so it arrives after this handler returns, and
  // the edit still ends through DoneInplaceEdit below.
  if (Key == VK_TAB && FGrid->EditorWantsTab()) {
    if (FGrid->Options().Contains(goTabs)) {
      TabOutOfEditor(FGrid, Shift);
      Key = 0;
      return;
    }
    PostMessage(FGrid->Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  Word key = Key;
  // List mode hides the editor with DirectComboClose off for that call only and closes the list.
  // In an editable combo End reaches the base without ending the edit.
  if (list) {
    const bool directClose = FGrid->MouseActions()->DirectComboClose;
    FGrid->MouseActions()->DirectComboClose = false;
    FGrid->HideInplaceEdit();
    FGrid->MouseActions()->DirectComboClose = directClose;
    DroppedDown = false;
  } else if (Key == VK_END) {
    TROZComboBox::KeyDown(Key, Shift);
    return;
  }
  Key = 0;
  // Reached by Enter, the validated arrows, Tab, and the leaving keys that are not validated.
  FGrid->DoneInplaceEdit(key, Shift);
  // After any of these keys, not only Enter, the next editor opens when both AdvanceOnEnter and
  // AdvanceAutoEdit are set.
  if (FGrid->Navigation()->AdvanceOnEnter && FGrid->Navigation()->AdvanceAutoEdit) FGrid->ShowInplaceEdit();
}

// A choice made with a key reaches the grid as the combo's notification.
void TGridCombo::KeyPress(char& Key) {
  // The grid's OnKeyPress sees every character first, with the combo as sender, and may change or
  // clear it.
  if (FGrid != nullptr && FGrid->OnKeyPress) FGrid->OnKeyPress(this, Key);
  if (Key == 27) {
    Key = 0;
    return;
  }
  // OnReturnKey fires before Enter's character is consumed. Tab and Enter characters never reach
  // the base.
  if (Key == '\r' && OnReturnKey) OnReturnKey(this);
  if (Key == '\r' || Key == '\t') {
    Key = 0;
    return;
  }
  TROZComboBox::KeyPress(Key);
}

void TGridCombo::KeyUp(Word& Key, TShiftState Shift) {
  // Any key-up lifts the FNoAutoAdvance that a refused validation raised on key-down. Enter's
  // key-up is kept from the base.
  if (FGrid != nullptr) FGrid->FNoAutoAdvance = false;
  if (Key != VK_RETURN) TROZComboBox::KeyUp(Key, Shift);
}

void TGridCombo::Change() {
  // DoChange runs before the report, so OnEditChange gets the text with any completion already in
  // it.
  TROZComboBox::Change();
  DoChange();
  ReportEditChange(FGrid, Text());
}

// The typed part is the text before the caret; the completion after it is selected.
void TGridCombo::DoChange() {
  // Type-ahead only applies in an editable csDropDown combo of a grid with Lookup set, while
  // WorkMode is on.
  if (!WorkMode || FGrid == nullptr || !FGrid->Lookup || Style() != csDropDown) return;
  const String typed = Text().substr(0, static_cast<size_t>(SelStart()));
  if (typed.empty()) return;
  // For example, if CompleteFromList returns 1 and "Apricot" for typed "Apr", item 1 is chosen and
  // characters 3 to 7 ("icot") are left selected.
  auto complete = [&](TStrings* List, bool SelectIt) {
    String completed;
    const int i = CompleteFromList(*List, typed, FGrid->LookupCaseSensitive, completed);
    if (i < 0) return false;
    // Typed out in full: nothing to complete.
    if (completed == typed) return true;
    // The SetItemIndex and SetText calls below can raise Change. With WorkMode off, that nested
    // DoChange returns at once instead of completing again.
    WorkMode = false;
    // A chosen item of the list shows its own text: the completion runs from what the typed
    // part stands for there, which may take other bytes than typed ("ı" for "I").
    int from = static_cast<int>(typed.size());
    if (SelectIt) {
      SetItemIndex(i);
      from = std::max(0, LookupMatchLength(List->Strings(i), typed, FGrid->LookupCaseSensitive));
    } else {
      SetText(completed);
    }
    Perform(CB_SETEDITSEL, 0, MakeLParam(from, static_cast<int>(Text().size())));
    WorkMode = true;
    // ItemIdx holds the index in whichever list matched; for a lookup-item match it is not an
    // index into Items().
    ItemIdx = i;
    ItemChange = true;
    return true;
  };
  // The combo's own items come first. The grid's lookup items are tried only when those give no
  // match, and a lookup match sets the text rather than an item.
  if (!complete(Items(), true)) complete(FGrid->LookupItems(), false);
}

void TGridCombo::SizeDropDownWidth() {
  if (FGrid == nullptr) return;
  // The width starts at the combo's own and only grows. With scrolling, a 90 px item against a
  // width of 100 gives 75 < 90, so the width becomes 115. Without scrolling, a 98 px item gives 95
  // < 98, so the width becomes 106.
  int w = Width();
  // The grid's own canvas measures only while the grid paints; the list shows the combo's font.
  TCanvas* canvas = MeasuringCanvas();
  canvas->Font()->Assign(Font());
  const bool scrolls = Items()->Count() > DropDownCount;
  for (int i = 0; i < Items()->Count(); ++i) {
    const int tw = canvas->TextWidth(Items()->Strings(i));
    if (scrolls && w - 25 < tw) w = tw + 25;
    if (!scrolls && w - 5 < tw) w = tw + 8;
  }
  SetDropWidth(w);
}

void TGridCombo::WndProc(TMessage& Message) {
  if (Message.Msg == CM_WANTSPECIALKEY && FGrid != nullptr) {
    TROZComboBox::WndProc(Message);
    KeepEditKeys(Message, FGrid->EditorWantsTab());
    return;
  }
  // With an empty list the wheel goes to the base. Otherwise a negative delta moves one item down
  // and a positive one moves up, clamped to the list. With nothing chosen (-1), either direction
  // lands on item 0.
  if (Message.Msg == WM_MOUSEWHEEL && FGrid != nullptr && Items()->Count() > 0) {
    const auto delta = static_cast<int16_t>(HiWord(static_cast<uint32_t>(Message.WParam)));
    const int i = delta < 0 ? std::min(ItemIndex() + 1, Items()->Count() - 1) : std::max(ItemIndex() - 1, 0);
    SetItemIndex(i);
    ReportEditChange(FGrid, Text());
    FireComboChange();
    // The wheel never reaches the base; the grid gets OnEditChange, then the combo events.
    Message.Result = 0;
    return;
  }
  TROZComboBox::WndProc(Message);
}

void TGridCombo::DoEnter() {
  TROZComboBox::DoEnter();
  if (FGrid == nullptr) return;
  // Without EditSelectAll the caret goes to the end of the text. A click that opened the editor
  // then moves the caret under the mouse, with the grid's click point shifted by the combo's Left
  // and Top. LButFlg is cleared on every entry.
  if (Style() == csDropDown && !FGrid->Navigation()->EditSelectAll) SetSelStart(static_cast<int>(Text().size()));
  if (FGrid->LButFlg && Style() == csDropDown) {
    // The click was on the grid, where the combo now lies.
    SetSelStart(CharFromPos(TPoint{FGrid->Clickposx - Left(), FGrid->Clickposy - Top()}));
  }
  FGrid->LButFlg = false;
}

void TGridCombo::DoExit() {
  if (FGrid != nullptr && FGrid->FSpecialEditor) FGrid->HideInplaceEdit();
  TROZComboBox::DoExit();
}

// ---- TGridEditBtn -----------------------------------------------------------------------------

TGridEditBtn::TGridEditBtn(TComponent* AOwner) : TZirEditBtn(AOwner), FGrid(GridOf(AOwner)) {
  // The ellipsis button runs ButtonClicked, which does nothing without a grid.
  OnClickBtn = [this](TObject*) { ButtonClicked(); };
  WorkMode = true;
}

// DoEllipsClick gets the current text, and whatever it leaves in result becomes the whole text,
// selected. StopEditAfterClick then closes the editor and refocuses the grid.
void TGridEditBtn::ButtonClicked() {
  if (FGrid == nullptr) return;
  String result;
  FGrid->DoEllipsClick(Text(), result);
  SetText(result);
  SelectAll();
  Invalidate();
  if (StopEditAfterClick) {
    FGrid->HideInplaceEdit();
    if (FGrid->CanFocus()) FGrid->SetFocus();
  }
}

void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  if (FGrid == nullptr) {
    TZirEditBtn::KeyDown(Key, Shift);
    return;
  }
  const bool leaving = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                       Key == VK_UP || Key == VK_DOWN;
  // The grid's OnKeyDown sees only non-leaving keys; the control's own OnKeyDown sees the leaving
  // keys below.
  if (!leaving && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  // FKeyHeld stays set until KeyUp or DoExit. While it is set, HandleChar passes characters to the
  // base instead of treating them as keyless.
  FKeyHeld = true;
  WorkMode = Key != VK_BACK && Key != VK_DELETE;
  // The caret position before the key lets KeyUp leave on Left only from a caret that was already
  // at 0. From caret 1, Left records 1 and the caret moves to 0, so the editor stays; the next
  // Left records 0 and walks out.
  FSelKeyDown = SelStart();
  // With Ctrl held, even the leaving keys stay in the editor and go to the base.
  if (Shift.Contains(ssCtrl) || !leaving) {
    TZirEditBtn::KeyDown(Key, Shift);
    return;
  }
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  // The text becomes FNewCellText whether the validation passed or not. A refusal selects it
  // whole, swallows the key and keeps the editor open.
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    const bool valid = FGrid->ValidateSpecialEdit(Text());
    SetText(FGrid->FNewCellText);
    if (!valid) {
      SelectAll();
      Invalidate();
      Key = 0;
      FGrid->FNoAutoAdvance = true;
      return;
    }
  }
  const Word key = Key;
  Key = 0;
  if (key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter) {
    AdvanceOutOfEditor(FGrid);
    return;
  }
  // A Tab without EditorWantsTab is not validated and goes straight to DoneInplaceEdit, as PageUp
  // and PageDown do.
  if (key == VK_TAB && FGrid->EditorWantsTab()) {
    if (FGrid->Options().Contains(goTabs)) {
      TabOutOfEditor(FGrid, Shift);
      return;
    }
    PostMessage(FGrid->Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (key == VK_ESCAPE) {
    FGrid->CancelSpecialEdit();
    SetText(FGrid->FCellCache);
    // A paste wrote the cell at once: Escape takes that back too.
    if (FGrid->CurrentCell() != FGrid->FCellCache || FGrid->CurrentCellTagged() != FGrid->FCellCacheTagged)
      FGrid->RestoreCellCache();
  }
  // Reached by Escape, Up, Down, PageUp, PageDown, and the Tab and Enter cases not handled above.
  FGrid->DoneInplaceEdit(key, Shift);
}

void TGridEditBtn::KeyUp(Word& Key, TShiftState Shift) {
  if (FGrid == nullptr) {
    TZirEditBtn::KeyUp(Key, Shift);
    return;
  }
  // The grid's OnKeyUp sees every key-up, before any walking out.
  FKeyHeld = false;
  if (FGrid->OnKeyUp) FGrid->OnKeyUp(FGrid, Key, Shift);
  // Walking out needs no modifier, no selection and CursorWalkEditor. The walk is then Right with
  // the caret at the end of the text, or Left at 0 as KeyDown recorded. WalkOutOfCell gets the
  // direction, a validation of the current text, and a refocus of the grid.
  const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && SelLength() == 0;
  const bool atEnd = Key == VK_RIGHT && SelStart() == static_cast<int>(Text().size());
  const bool atStart = Key == VK_LEFT && SelStart() == 0 && FSelKeyDown == 0;
  if (plain && (atEnd || atStart) && FGrid->Navigation()->CursorWalkEditor) {
    Key = 0;
    WalkOutOfCell(FGrid, atEnd, [this] { return FGrid->ValidateSpecialEdit(Text()); },
                  [this] {
                    if (FGrid->CanFocus()) FGrid->SetFocus();
                  });
    return;
  }
  // Every key-up but Enter's reaches the base, and type-ahead runs after each one, Enter included.
  if (Key != VK_RETURN) TZirEditBtn::KeyUp(Key, Shift);
  CompleteTyped();
}

void TGridEditBtn::CompleteTyped() {
  // After a completion the tail is selected, so this does nothing again until the user types over
  // the selection or moves the caret.
  if (!WorkMode || SelLength() > 0) return;
  // For example, with text "ab" and the caret at 2, a completion "abcd" is put in with "cd"
  // selected (start 2, length 2).
  const int typed = SelStart();
  String completed;
  if (!LookupCompletion(FGrid, Text(), typed, completed)) return;
  SetText(completed);
  SetSelStart(typed);
  SetSelLength(static_cast<int>(completed.size()) - typed);
}

void TGridEditBtn::HandleChar(TMessage& Message) {
  const char ch = static_cast<char>(Message.WParam);
  const TEditorType type = FGrid->EditControl;
  // The numeric editor kinds filter every character. NumberCharAllowed decides whether each one
  // goes in, and also whether a refusal beeps.
  if (type == edNumericEditBtn || type == edFloatEditBtn) {
    bool beep = false;
    // A character of several bytes arrives one byte per message; no number takes it, and it
    // is refused whole: at most one beep, once its last byte is in.
    if (static_cast<unsigned char>(ch) >= 0x80) {
      String whole;
      if (FTypedChar.Add(ch, whole)) {
        NumberCharAllowed(type == edNumericEditBtn ? edNumeric : edFloat, ch, Text(), SelStart(), SelText(), false, beep);
        if (beep) MessageBeep(0);
      }
      // Refused: the edit's view, which puts a typed character in itself, leaves it out too.
      Message.WParam = 0;
      Message.Result = 1;
      return;
    }
    // A plain byte ends any partly gathered character. That character's bytes are dropped, and the
    // byte is judged alone, with the Ctrl state read at that moment.
    FTypedChar.Clear();
    if (!NumberCharAllowed(type == edNumericEditBtn ? edNumeric : edFloat, ch, Text(), SelStart(), SelText(),
                           GetKeyState(VK_CONTROL) < 0, beep)) {
      if (beep) MessageBeep(0);
      // A refused character is emptied and answered, so the base control never inserts it.
      Message.WParam = 0;
      Message.Result = 1;
      return;
    }
  } else if (static_cast<unsigned char>(ch) >= 0x80) {
    // The edit takes a character of several bytes one byte per message; while its bytes are
    // still awaited, Change reports nothing (a half character is no text).
    String whole;
    // A character of several bytes goes in here only once its last byte has arrived and no key of
    // this editor is down. Until then, each byte reaches the base on its own.
    if (FTypedChar.Add(ch, whole) && !FKeyHeld) {
      TypeKeylessChar(whole, Message);
      return;
    }
  } else {
    FTypedChar.Clear();
    // A printable byte typed without a key-down of this editor counts as keyless; control
    // characters below 32 always reach the base.
    if (!FKeyHeld && static_cast<unsigned char>(ch) >= 32) {
      TypeKeylessChar(String(1, ch), Message);
      return;
    }
  }
  TZirEditBtn::WndProc(Message);
}

// A character that comes without a key of its own (an input method's, a letter the keyboard
// has no key code for) brings no key-down and no key-up: it goes in here, whole, and the
// type-ahead that follows a key's release follows it at once.
void TGridEditBtn::TypeKeylessChar(const String& Whole, TMessage& Message) {
  // Whether the view will put the character in itself must be read before the base handles the
  // message.
  const bool fromView = KeyFromView();
  TZirEditBtn::WndProc(Message);  // the key press events; typing not from the view goes in here
  // A key-press handler that cleared the character, or a hidden editor, ends the handling here.
  if (Message.WParam == 0 || !Visible()) return;
  if (fromView && !ReadOnly()) {
    // The edit's length limit counts characters: one past it is refused whole, as the view
    // refuses a typed one.
    if (MaxLength() > 0 && Utf8CharCount(Text()) - Utf8CharCount(SelText()) >= MaxLength()) {
      Message.WParam = 0;
      return;
    }
    // The view would put the character in after its last byte; it goes in now, so that the
    // type-ahead sees it.
    SetSelText(Whole);
    Message.WParam = 0;
  }
  // A Backspace or Delete key-down may have turned type-ahead off; a keyless character turns it
  // back on.
  WorkMode = true;
  CompleteTyped();
}

void TGridEditBtn::HandlePaste(TMessage& Message) {
  // When CellPasteText gives no text, the paste does nothing at all, since the base control never
  // sees the message.
  Message.Result = 0;
  String value;
  if (!CellPasteText(FGrid, this, value)) return;
  const int start = SelStart();
  const int length = SelLength();
  String text = Text();
  // The start is clamped to the text. For example, "hello" with start 1, length 3 and value "XY"
  // becomes "hXYo".
  text.replace(static_cast<size_t>(std::clamp(start, 0, static_cast<int>(text.size()))), static_cast<size_t>(length),
               value);
  SetText(text);
  // The cell is written at once, which Escape in KeyDown undoes through RestoreCellCache.
  FGrid->SetCurrentCellText(Text());
  // A pasted replacement stays selected (1..3 over "XY" in the example). A plain insertion leaves
  // the caret after it (1 + 2 = 3).
  if (length > 0) {
    SetSelStart(start);
    SetSelLength(static_cast<int>(value.size()));
  } else {
    SetSelStart(start + static_cast<int>(value.size()));
  }
}

void TGridEditBtn::KeyPress(char& Key) {
  // The grid's OnKeyPress gets the grid as sender, unlike the combo's, and may change or clear the
  // character.
  if (FGrid != nullptr && FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, Key);
  if (Key != '\t') TZirEditBtn::KeyPress(Key);
}

void TGridEditBtn::WndProc(TMessage& Message) {
  // Tab and Enter characters are answered here and never reach HandleChar or the base; KeyDown has
  // already acted on them.
  if (Message.Msg == WM_CHAR && (Message.WParam == VK_TAB || Message.WParam == VK_RETURN)) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == CM_WANTSPECIALKEY && FGrid != nullptr) {
    TZirEditBtn::WndProc(Message);
    KeepEditKeys(Message, FGrid->EditorWantsTab());
    return;
  }
  // Without a grid, characters and pastes go straight to the base control, unfiltered.
  if (Message.Msg == WM_CHAR && FGrid != nullptr) {
    HandleChar(Message);
    return;
  }
  if (Message.Msg == WM_PASTE && FGrid != nullptr) {
    HandlePaste(Message);
    return;
  }
  TZirEditBtn::WndProc(Message);
}

void TGridEditBtn::DblClick() {
  TZirEditBtn::DblClick();
  // The grid's OnDblClickCell gets Row() before Col().
  if (FGrid != nullptr && FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

void TGridEditBtn::DoExit() {
  // The key that takes the focus away is let go elsewhere.
  FKeyHeld = false;
  if (FGrid != nullptr && FGrid->FSpecialEditor) FGrid->HideInplaceEdit();
  TZirEditBtn::DoExit();
}

void TGridEditBtn::Change() {
  // A character whose bytes are still arriving raises neither the base's Change nor OnEditChange.
  if (FTypedChar.Pending()) return;
  TZirEditBtn::Change();
  ReportEditChange(FGrid, Text());
}

// ---- TGridUnitEditBtn -------------------------------------------------------------------------

TGridUnitEditBtn::TGridUnitEditBtn(TComponent* AOwner) : TZirUnitEditBtn(AOwner), FGrid(GridOf(AOwner)) {
  // Same as TGridEditBtn::ButtonClicked, except that the editor always stays open after the click.
  OnClickBtn = [this](TObject*) {
    if (FGrid == nullptr) return;
    String result;
    FGrid->DoEllipsClick(Text(), result);
    SetText(result);
    SelectAll();
    Invalidate();
  };
}

// Unlike the other editors, the unit edit validates and restores the text together with its unit
// (TextAndUnit and SetTextAndUnit). A refusal swallows the key without raising FNoAutoAdvance.
void TGridUnitEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  const bool leaving = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                       Key == VK_UP || Key == VK_DOWN;
  if (FGrid == nullptr || !leaving) {
    TZirUnitEditBtn::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    if (!FGrid->ValidateSpecialEdit(TextAndUnit())) {
      SetText(FGrid->CurrentCell());
      Key = 0;
      return;
    }
    SetTextAndUnit(FGrid->CurrentCell());
  }
  const Word key = Key;
  Key = 0;
  if (key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter) {
    AdvanceOutOfEditor(FGrid);
    return;
  }
  if (key == VK_TAB && FGrid->Options().Contains(goTabs)) {
    TabOutOfEditor(FGrid, Shift);
    return;
  }
  // Escape clears the unit before reloading the plain text from the cell.
  if (key == VK_ESCAPE) {
    FGrid->CancelSpecialEdit();
    SetUnitID("");
    SetText(FGrid->CurrentCell());
  }
  FGrid->DoneInplaceEdit(key, Shift);
}

void TGridUnitEditBtn::WndProc(TMessage& Message) {
  // Only Enter's character is dropped; a Tab character still reaches the base. Tab is claimed from
  // navigation only with goTabs.
  if (Message.Msg == WM_CHAR && Message.WParam == VK_RETURN) {
    Message.Result = 0;
    return;
  }
  if (Message.Msg == CM_WANTSPECIALKEY && FGrid != nullptr) {
    TZirUnitEditBtn::WndProc(Message);
    KeepEditKeys(Message, FGrid->Options().Contains(goTabs));
    return;
  }
  TZirUnitEditBtn::WndProc(Message);
}

void TGridUnitEditBtn::DoExit() {
  if (FGrid != nullptr && FGrid->FSpecialEditor) FGrid->HideInplaceEdit();
  TZirUnitEditBtn::DoExit();
}

// ---- TGridCheckBox ----------------------------------------------------------------------------

TGridCheckBox::TGridCheckBox(TComponent* AOwner) : TCheckBox(AOwner), FGrid(GridOf(AOwner)) {}

void TGridCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  // Left, Up, Right and Down form one range of virtual key codes, so all four arrows end the edit.
  const bool leaving = Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END ||
                       (Key >= VK_LEFT && Key <= VK_DOWN);
  if (FGrid == nullptr || !leaving) {
    // Space toggles the box here and is consumed, with or without a grid.
    if (Key == VK_SPACE) {
      SetChecked(!Checked());
      Key = 0;
      return;
    }
    TCheckBox::KeyDown(Key, Shift);
    return;
  }
  const Word key = Key;
  Key = 0;
  // Escape reloads the caption from the cell; the checked state is not touched.
  if (key == VK_ESCAPE) {
    FGrid->CancelSpecialEdit();
    SetCaption(FGrid->CurrentCell());
  }
  FGrid->HideInplaceEdit();
  if (FGrid->CanFocus()) FGrid->SetFocus();
  // Enter advances to the next cell, and Up or Down are replayed to the grid's KeyDown on a copy
  // of the key. Left, Right, PageUp, PageDown and End only close the editor.
  if (key == VK_RETURN) FGrid->AdvanceEdit(FGrid->Col(), FGrid->Row(), true, false, true, true, false);
  if (key == VK_UP || key == VK_DOWN) {
    Word k = key;
    FGrid->KeyDown(k, Shift);
  }
}

void TGridCheckBox::WndProc(TMessage& Message) {
  // A left press toggles the box before the base handles the message, which still reaches it.
  if (Message.Msg == WM_LBUTTONDOWN) SetChecked(!Checked());
  TCheckBox::WndProc(Message);
}

void TGridCheckBox::DoExit() {
  if (FGrid != nullptr && FGrid->FSpecialEditor) FGrid->HideInplaceEdit();
  TCheckBox::DoExit();
}

// ---- TGridButton ------------------------------------------------------------------------------

TGridButton::TGridButton(TComponent* AOwner) : TButton(AOwner), FGrid(GridOf(AOwner)) {}

// The caption goes to DoEllipsClick, and the result becomes both the caption and the cell's value.
void TGridButton::Pressed() {
  if (FGrid == nullptr) return;
  String result;
  FGrid->DoEllipsClick(Caption(), result);
  SetCaption(result);
  FGrid->SetCurrentCell(result);
}

void TGridButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Only a left-button release presses, before the base's own MouseUp.
  if (Button == mbLeft) Pressed();
  TButton::MouseUp(Button, Shift, X, Y);
}

void TGridButton::KeyUp(Word& Key, TShiftState Shift) {
  // Space acts on key-up: the press, then the base, then the focus back on the button and a
  // repaint.
  if (Key == VK_SPACE) {
    Pressed();
    TButton::KeyUp(Key, Shift);
    if (CanFocus()) SetFocus();
    Invalidate();
    return;
  }
  TButton::KeyUp(Key, Shift);
}

void TGridButton::KeyDown(Word& Key, TShiftState Shift) {
  const bool arrow = Key >= VK_LEFT && Key <= VK_DOWN;
  // Arrows and Escape close the button editor; other keys go to the base.
  if (FGrid == nullptr || (!arrow && Key != VK_ESCAPE)) {
    TButton::KeyDown(Key, Shift);
    return;
  }
  const Word key = Key;
  Key = 0;
  // An arrow is sent synchronously to the grid before the button hides, and its key-up is sent
  // after the grid has the focus.
  if (arrow) SendMessage(FGrid->Handle(), WM_KEYDOWN, key, 0);
  Hide();
  SetEnabled(false);
  FGrid->EditMode = false;
  if (FGrid->CanFocus()) FGrid->SetFocus();
  if (arrow) {
    SendMessage(FGrid->Handle(), WM_KEYUP, key, 0);
  } else {
    // Escape restores the cell from the cache before the grid gets its own Escape.
    FGrid->RestoreCellCache();
    SendMessage(FGrid->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  }
}

void TGridButton::WndProc(TMessage& Message) {
  if (Message.Msg == CM_WANTSPECIALKEY) {
    const auto key = static_cast<Word>(Message.WParam);
    // Only Escape and the four arrows are claimed, so they reach KeyDown; Tab and Enter are left
    // to navigation.
    if (key == VK_ESCAPE || (key >= VK_LEFT && key <= VK_DOWN)) {
      Message.Result = 1;
      return;
    }
  }
  TButton::WndProc(Message);
}

void TGridButton::DoExit() {
  // The grid hides the editor only while its FSpecialEditor flag is set, before the base's exit
  // handling.
  if (FGrid != nullptr && FGrid->FSpecialEditor) FGrid->HideInplaceEdit();
  TButton::DoExit();
}
