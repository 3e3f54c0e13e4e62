// The date pickers and the drop-down pickers as grid editors: the keys that end an edit, the
// field advance of the date picker, focus loss and change reports.
#include "classlib/Canvas.h"
#include "classlib/DateTimeCalendar.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/ZudAzud.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// The message id is registered once, on the first call, and kept in a function-local static, so
// every later call returns the same id without registering again.
UINT ShiftFocusMessage() {
  static const UINT id = RegisterWindowMessage("DTPShiftFocus");
  return id;
}

// A cell text read as the picker's value (a time for a time picker); false when it is none.
bool ReadPickerText(const TDateTimePicker& Picker, const String& Text, TDateTime& Value) {
  // A time picker reads only a time from the text; the other kinds parse a date and time by the
  // locale's settings.
  return Picker.Kind() == dtkTime ? TryReadTime(Text, Value) : ParseDateTimeLocale(Text, Value);
}
}  // namespace

// ---- TGridDatePicker --------------------------------------------------------------------------

TGridDatePicker::TGridDatePicker(TComponent* AOwner) : TDateTimePicker(AOwner), FGrid(GridOf(AOwner)) {}

// Runs after a typed digit has changed the value. It sends a Right arrow to the picker to move on
// to the next field, unless the value stayed the same or the changed field comes last in the
// format. For a format "dd/MM/yyyy" the last letter is 'Y': a digit that changes the day moves on
// to the month, and one that changes only the year stays. With no format, a change to the year
// alone also stays.
void TGridDatePicker::DoShiftFocus() {
  Word y, m, d, h, mi, s, ms;
  DecodeDate(DateTime(), y, m, d);
  DecodeTime(DateTime(), h, mi, s, ms);
  if (Kind() == dtkTime) {
    if (h == Fth && mi == Ftm && s == Fts) return;
  } else if (!Format().empty()) {
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(Format().back())));
    const bool dayChanged = d != Fd, monthChanged = m != Fm, yearChanged = y != Fy;
    if (!dayChanged && !monthChanged && !yearChanged) return;
    if ((last == 'D' && dayChanged) || (last == 'M' && monthChanged) || (last == 'Y' && yearChanged)) return;
  } else if (d == Fd && m == Fm) {
    return;
  }
  PostMessage(Handle(), WM_KEYDOWN, VK_RIGHT, 0);
}

// The grid's OnKeyPress sees each character first, with the grid as sender, and may change or
// clear it before the picker gets it.
void TGridDatePicker::KeyPress(char& Key) {
  if (FGrid != nullptr && FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, Key);
  TDateTimePicker::KeyPress(Key);
}

void TGridDatePicker::KeyDown(Word& Key, TShiftState Shift) {
  // These keys end or move the edit. Any other key, and every key when the picker has no grid,
  // goes to the picker's own handling.
  const bool leaving = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                       Key == VK_END;
  if (FGrid == nullptr || !leaving) {
    TDateTimePicker::KeyDown(Key, Shift);
    return;
  }
  TDateTime v = 0;
  // Escape drops the edit, and the picker shows the cell's value again, or the current time when
  // the cell text cannot be read. It then falls through to DoneInplaceEdit.
  if (Key == VK_ESCAPE) {
    FGrid->CancelSpecialEdit();
    SetDateTime(ReadPickerText(*this, FGrid->CurrentCell(), v) ? v : Now());
  }
  // Tab validates only when the grid lets its editor take Tab.
  const bool validates = Key == VK_RETURN || (Key == VK_TAB && FGrid->EditorWantsTab());
  if (validates) {
    // The picker shows what validation left: its corrected value, or the value written.
    const bool valid = FGrid->ValidateSpecialEdit(Text());
    if (ReadPickerText(*this, valid ? FGrid->CurrentCell() : FGrid->FNewCellText, v)) SetDateTime(v);
    // A refused value keeps the editor open: the key is swallowed and the grid is told not to
    // auto-advance.
    if (!valid) {
      Invalidate();
      Key = 0;
      FGrid->FNoAutoAdvance = true;
      return;
    }
  }
  // The key is cleared, so neither the picker nor the grid's message handling acts on it a second
  // time.
  const Word key = Key;
  Key = 0;
  if (key == VK_TAB && FGrid->EditorWantsTab()) {
    if (FGrid->Options().Contains(goTabs)) {
      TabOutOfEditor(FGrid, Shift);
      return;
    }
    // Without goTabs, the Tab is posted to the grid, so it is handled after this edit has ended.
    PostMessage(FGrid->Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter) {
    AdvanceOutOfEditor(FGrid);
    return;
  }
  // While the calendar is dropped down, the edit stays open; FOldDropped follows DoDropDown and
  // DoCloseUp.
  if (!FOldDropped) FGrid->DoneInplaceEdit(key, Shift);
}

void TGridDatePicker::WndProc(TMessage& Message) {
  // The date and time parts are saved before the digit changes them. The posted message runs
  // DoShiftFocus once the picker has applied the digit, so it compares the value before and after.
  if (Message.Msg == WM_CHAR && Message.WParam >= '0' && Message.WParam <= '9') {
    DecodeDate(DateTime(), Fy, Fm, Fd);
    DecodeTime(DateTime(), Fth, Ftm, Fts, Ftms);
    TDateTimePicker::WndProc(Message);
    PostMessage(Handle(), ShiftFocusMessage(), 0, 0);
    return;
  }
  if (Message.Msg == ShiftFocusMessage()) {
    DoShiftFocus();
    return;
  }
  // Claiming Enter, Escape and, when allowed, Tab makes these keys reach KeyDown above, instead of
  // the form handling them.
  if (Message.Msg == CM_WANTSPECIALKEY && FGrid != nullptr) {
    TDateTimePicker::WndProc(Message);
    const auto key = static_cast<Word>(Message.WParam);
    if (key == VK_RETURN || key == VK_ESCAPE || (key == VK_TAB && FGrid->EditorWantsTab())) Message.Result = 1;
    return;
  }
  TDateTimePicker::WndProc(Message);
}

void TGridDatePicker::DoDropDown() {
  // KeyDown reads this flag so that a leaving key does not end the edit while the calendar is
  // open.
  FOldDropped = true;
  // The calendar shows what the picker's options ask for.
  if (TDateTimeCalendar* calendar = Calendar(); calendar != nullptr) {
    calendar->WeekNumbers = Weeknumbers;
    calendar->ShowToday = ShowToday;
    calendar->ShowTodayCircle = ShowTodayCircle;
    calendar->Arrange();
  }
  TDateTimePicker::DoDropDown();
}

void TGridDatePicker::DoCloseUp() {
  FOldDropped = false;
  TDateTimePicker::DoCloseUp();
}

void TGridDatePicker::Paint() {
  TDateTimePicker::Paint();
  // The outer two pixels in the window colour: no border shows inside the cell.
  TCanvas* c = Canvas();
  c->Brush()->SetColor(clWindow);
  const TRect r = ClientRect();
  // The outer two pixels are painted in the window colour: one frame on the client edge, one a
  // pixel inside it.
  c->FrameRect(r);
  c->FrameRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
}

void TGridDatePicker::DoExit() {
  // Losing focus ends a special edit, and HideInplaceEdit writes the picker's value back.
  if (FGrid != nullptr && FGrid->FSpecialEditor) FGrid->HideInplaceEdit();
  TDateTimePicker::DoExit();
}

// ---- TGridDateTimePicker ----------------------------------------------------------------------

TGridDateTimePicker::TGridDateTimePicker(TComponent* AOwner) : TRivDateTimePicker(AOwner), FGrid(GridOf(AOwner)) {}

// This picker does not validate on its own keys. Escape restores the saved value, Enter may
// advance, and Tab writes the text into the cell before moving.
void TGridDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  if (FGrid == nullptr) {
    TRivDateTimePicker::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) {
    FGrid->CancelSpecialEdit();
    SetDateTime(FGrid->FDateTimeSaved);
    Key = 0;
    if (FGrid->CanFocus()) FGrid->SetFocus();
    return;
  }
  if (Key == VK_RETURN) {
    Key = 0;
    if (FGrid->CanFocus()) FGrid->SetFocus();
    if (FGrid->Navigation()->AdvanceOnEnter) FGrid->AdvanceEdit(FGrid->Col(), FGrid->Row(), true, false, true, true, false);
    return;
  }
  if (Key == VK_TAB && FGrid->EditorWantsTab()) {
    Key = 0;
    if (FGrid->CanFocus()) FGrid->SetFocus();
    FGrid->SetCurrentCellFromEditor(Text());
    FGrid->TabMove(Shift.Contains(ssShift));
    return;
  }
  TRivDateTimePicker::KeyDown(Key, Shift);
}

// ---- Drop-down pickers ------------------------------------------------------------------------

bool TGridPickerKeys::IsLeavingKey(Word Key, TShiftState Shift, bool) const {
  // Alt+Down stays with the picker, so the list can open.
  if (Shift.Contains(ssAlt) && Key == VK_DOWN) return false;
  return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
         Key == VK_END || Key == VK_UP || Key == VK_DOWN;
}

bool TGridColorDropDown::IsLeavingKey(Word Key, TShiftState Shift, bool Dropped) const {
  // With the list open, only Tab, Enter and Escape leave; the arrow and page keys work inside the
  // pop-up. With it closed, Home leaves as well.
  if (Dropped) return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
  return Key == VK_HOME || TGridPickerKeys::IsLeavingKey(Key, Shift, Dropped);
}

// Returns true when the key was taken here, or false to hand it on to the base drop-down. WorkMode
// turns false only for Backspace and Delete among the keys that do not leave.
bool TGridPickerKeys::LeavingKeyDown(TRivCustomDropDown* Picker, TRivErodovOzar* Grid, Word& Key, TShiftState Shift) {
  Forced = false;
  const bool dropped = Picker->DroppedDown();
  if (Grid == nullptr || !IsLeavingKey(Key, Shift, dropped)) {
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    return false;
  }
  WorkMode = true;
  if (Key == VK_ESCAPE) {
    Grid->CancelSpecialEdit();
    Picker->SetText(Grid->CurrentCell());
    Grid->HideInplaceEdit();
    if (Grid->CanFocus()) Grid->SetFocus();
    Key = 0;
    return true;
  }
  if (Key == VK_RETURN) BeforeEnter();
  const bool tab = Key == VK_TAB && Grid->EditorWantsTab();
  if (ValidatesKey(Key) || tab) {
    if (!Grid->ValidateSpecialEdit(Picker->Text())) {
      // After a refusal, the picker shows the text validation left. Tab puts the caret at its end;
      // other keys select all of it.
      Picker->SetText(Grid->FNewCellText);
      if (tab)
        Picker->SetSelStart(static_cast<int>(Picker->EditText().size()));
      else
        Picker->SelectAll();
      Picker->Invalidate();
      Key = 0;
      Grid->FNoAutoAdvance = true;
      return true;
    }
    // An accepted value is shown as the cell now stores it.
    Picker->SetText(Grid->CurrentCell());
  }
  if (tab) {
    if (Grid->Options().Contains(goTabs)) {
      TabOutOfEditor(Grid, Shift);
      Key = 0;
      return true;
    }
    PostMessage(Grid->Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (dropped) {
    Grid->HideInplaceEdit();
  } else if (Key == VK_END) {
    return false;
  }
  const Word key = Key;
  Key = 0;
  Grid->DoneInplaceEdit(key, Shift);
  // The editor reopens after any leaving key, not only Enter, when AdvanceOnEnter and
  // AdvanceAutoEdit are both set.
  if (Grid->Navigation()->AdvanceOnEnter && Grid->Navigation()->AdvanceAutoEdit) Grid->ShowInplaceEdit();
  return true;
}

TPoint TGridPickerKeys::GridClickPos(const TRivErodovOzar* Grid) { return TPoint{Grid->Clickposx, Grid->Clickposy}; }

void TGridPickerKeys::WantSpecialKey(TRivErodovOzar* Grid, TMessage& Message) const {
  const auto key = static_cast<Word>(Message.WParam);
  if (Grid != nullptr && key == VK_TAB && Grid->EditorWantsTab()) Message.Result = 1;
  if (KeepsEnterAndEscape() && (key == VK_RETURN || key == VK_ESCAPE)) Message.Result = 1;
}

template <class TBase>
TGridPicker<TBase>::TGridPicker(TComponent* AOwner) : TBase(AOwner), FGrid(GridOf(AOwner)) {
  WorkMode = true;
}

template <class TBase>
void TGridPicker<TBase>::KeyDown(Word& Key, TShiftState Shift) {
  if (!LeavingKeyDown(this, FGrid, Key, Shift)) TBase::KeyDown(Key, Shift);
}

template <class TBase>
void TGridPicker<TBase>::KeyPress(char& Key) {
  if (FGrid != nullptr && FGrid->OnKeyPress) FGrid->OnKeyPress(this, Key);
  // Escape, Enter and Tab have already been handled in KeyDown, so their characters are dropped
  // here, after the grid's OnKeyPress has seen them.
  if (Key == 27 || Key == '\r' || Key == '\t') {
    Key = 0;
    return;
  }
  TBase::KeyPress(Key);
}

template <class TBase>
void TGridPicker<TBase>::WndProc(TMessage& Message) {
  if (Message.Msg == CM_WANTSPECIALKEY) {
    TBase::WndProc(Message);
    WantSpecialKey(FGrid, Message);
    return;
  }
  TBase::WndProc(Message);
}

template <class TBase>
void TGridPicker<TBase>::DoExit() {
  // Focus that moved into the picker's own pop-up does not end the edit.
  const bool intoPopup = this->DropDownForm() != nullptr && this->DropDownForm()->Visible();
  // The edit ends only while the grid counts it as active.
  if (FGrid != nullptr && FGrid->EditActive() && !intoPopup) FGrid->HideInplaceEdit();
  TBase::DoExit();
}

template <class TBase>
void TGridPicker<TBase>::DoEnter() {
  TBase::DoEnter();
  if (FGrid == nullptr) return;
  // After a click on the grid, the caret goes to the character under the click, with the grid
  // point turned into picker coordinates. LButFlg is then cleared, so a later focus change does
  // not reuse the old click.
  if (FGrid->LButFlg && CaretAtClick()) {
    // The click was on the grid, where the picker now lies.
    const TPoint click = GridClickPos(FGrid);
    this->SetSelStart(this->CharFromPos(TPoint{click.X - this->Left(), click.Y - this->Top()}));
    this->SetSelLength(0);
  }
  FGrid->LButFlg = false;
}

template <class TBase>
void TGridPicker<TBase>::Change() {
  TBase::Change();
  // Each change of text is reported to the grid.
  ReportEditChange(FGrid, this->Text());
}

TGridTimepickerDropDown::TGridTimepickerDropDown(TComponent* AOwner) : TGridPicker(AOwner) { FFocusDraw = false; }

// The template's members are defined in this file, so each drop-down base used with it is
// instantiated here; any other base would have no member code to link against.
template class TGridPicker<TRivTrackBarDropDown>;
template class TGridPicker<TRivMemoDropDown>;
template class TGridPicker<TRivCalculatorDropdown>;
template class TGridPicker<TRivTimePickerDropDown>;
template class TGridPicker<TRivDetailDropDown>;
template class TGridPicker<TRivMultiColumnDropDown>;
template class TGridPicker<TRivColorPickerDropDown>;
template class TGridPicker<TRivImagePickerDropDown>;
template class TGridPicker<TCustomRivGridDropDown>;
