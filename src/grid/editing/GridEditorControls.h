// The grid's special editor controls: one of each is made, hidden and disabled, with the grid
// and lives as long as it; ShowSpecialEditor lays one over a cell, fills it and gives it the
// focus, HideSpecialEditor writes its value back. Each control adds to its base how it ends an
// edit (Enter, Escape, Tab, the arrows), what it tells the grid on focus loss and on change,
// and which keys it keeps from the dialog navigation. ReCreate is asked for before a control
// is shown; our windows keep no state that a fresh one would reset, so it has nothing to do.
#pragma once

#include "classlib/DateTimePicker.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextCarets.h"
#include "grid/base/RivDateTimePicker.h"
#include "grid/base/ZIREdit.h"
#include "grid/base/rozcombo.h"
#include "grid/base/rozspin.h"
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/dropdowns/RivCalculatorDropdown.h"
#include "grid/dropdowns/RivColorPickerDropDown.h"
#include "grid/dropdowns/RivDetailDropDown.h"
#include "grid/dropdowns/RivImagePickerDropDown.h"
#include "grid/dropdowns/RivMemoDropDown.h"
#include "grid/dropdowns/RivMultiColumnDropDown.h"
#include "grid/dropdowns/RivTimePickerDropDown.h"
#include "grid/dropdowns/RivTrackBarDropDown.h"

class TRivErodovOzar;

// The grid an editor control was made by (its owner), or none.
TRivErodovOzar* GridOf(TComponent* AOwner);
// How the editor controls hand an edit back: Tab (with goTabs) ends it and moves by Tab,
// Enter (with Navigation.AdvanceOnEnter) ends it and opens the next cell's editor; a change
// of the control's text is the grid's OnEditChange.
void TabOutOfEditor(TRivErodovOzar* Grid, TShiftState Shift);
void AdvanceOutOfEditor(TRivErodovOzar* Grid);
void ReportEditChange(TRivErodovOzar* Grid, const String& Text);

// ---- Spin edit ----

class TGridSpin : public TZirSpinEdit {
 public:
  explicit TGridSpin(TComponent* AOwner);
  void ReCreate() {}
  void UpClick(bool Page) override;
  void DownClick(bool Page) override;
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  void Change() override;

 private:
  void ReportStep(bool Up);
  TRivErodovOzar* FGrid;
};

// ---- Combo box ----

class TGridCombo : public TROZComboBox {
 public:
  explicit TGridCombo(TComponent* AOwner);
  void ReCreate() {}
  // The list as wide as its widest item (with room for a scroll bar when it needs one).
  void SizeDropDownWidth();
  bool Forced = false;
  bool WorkMode = true;
  int ItemIdx = -1;
  bool ItemChange = false;
  TNotifyEvent OnReturnKey;
  void WndProc(TMessage& Message) override;
  // OnComboChange and OnComboObjectChange of the grid with the current item (the typed text
  // when none is chosen).
  void FireComboChange();

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DoExit() override;
  void DoEnter() override;
  void Change() override;

 private:
  // The item equal to the text selected (csDropDownList: the text follows it).
  void SelectItemOf(const String& Value);
  // Type-ahead: completes the typed part from the items, then from the grid's lookup items.
  void DoChange();
  TRivErodovOzar* FGrid;
};

// ---- Edit with an ellipsis button, and with a unit ----

class TGridEditBtn : public TZirEditBtn {
 public:
  explicit TGridEditBtn(TComponent* AOwner);
  void ReCreate() {}
  bool WorkMode = true;
  bool StopEditAfterClick = false;
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  void Change() override;
  void DblClick() override;

 private:
  void ButtonClicked();
  // The characters the cell's editor type takes (numbers for the numeric kinds).
  void HandleChar(TMessage& Message);
  void TypeKeylessChar(const String& Whole, TMessage& Message);
  // Type-ahead: the lookup item that starts with the text before the caret completes it, the
  // completion selected.
  void CompleteTyped();
  // The clipboard text into the selection, and at once into the cell.
  void HandlePaste(TMessage& Message);
  TRivErodovOzar* FGrid;
  int FSelKeyDown = 0;
  // Between a key's key-down and its key-up in this editor.
  bool FKeyHeld = false;
  TTypedCharBytes FTypedChar;
};

class TGridUnitEditBtn : public TZirUnitEditBtn {
 public:
  explicit TGridUnitEditBtn(TComponent* AOwner);
  void ReCreate() {}
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DoExit() override;

 private:
  TRivErodovOzar* FGrid;
};

// ---- Check box and push button ----

class TGridCheckBox : public TCheckBox {
 public:
  explicit TGridCheckBox(TComponent* AOwner);
  void ReCreate() {}
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DoExit() override;

 private:
  TRivErodovOzar* FGrid;
};

class TGridButton : public TButton {
 public:
  explicit TGridButton(TComponent* AOwner);
  void ReCreate() {}
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoExit() override;

 private:
  void Pressed();
  TRivErodovOzar* FGrid;
};

// ---- Date pickers ----

class TGridDatePicker : public TDateTimePicker {
 public:
  explicit TGridDatePicker(TComponent* AOwner);
  void ReCreate() {}
  TDateTime MinDate = 0;
  TDateTime MaxDate = 0;
  bool Weeknumbers = false;
  bool ShowToday = true;
  bool ShowTodayCircle = true;
  // Moves the caret to the next field when the typed digit completed one.
  virtual void DoShiftFocus();
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  void DoDropDown() override;
  void DoCloseUp() override;
  // The picker shows no border inside the cell.
  void Paint() override;

 private:
  TRivErodovOzar* FGrid;
  Word Fy = 0, Fm = 0, Fd = 0, Fth = 0, Ftm = 0, Fts = 0, Ftms = 0;
  bool FOldDropped = false;
};

class TGridDateTimePicker : public TRivDateTimePicker {
 public:
  explicit TGridDateTimePicker(TComponent* AOwner);
  void ReCreate() {}

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  TRivErodovOzar* FGrid;
};

// ---- Drop-down pickers ----

// How a drop-down picker ends an edit; the pickers differ in which keys leave and validate.
class TGridPickerKeys {
 public:
  virtual ~TGridPickerKeys() = default;
  bool Forced = false;
  bool WorkMode = true;

 protected:
  // Whether the key ends the edit (Alt+Down never: it opens the pop-up).
  virtual bool IsLeavingKey(Word Key, TShiftState Shift, bool Dropped) const;
  virtual bool ValidatesKey(Word Key) const { return Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN; }
  virtual bool KeepsEnterAndEscape() const { return false; }
  // An edit opened by a click puts the caret under the mouse.
  virtual bool CaretAtClick() const { return false; }
  // Where the click that opened the edit was, in the grid's client coordinates.
  static TPoint GridClickPos(const TRivErodovOzar* Grid);
  // Before Enter is validated (the calculator computes its result).
  virtual void BeforeEnter() {}
  // Runs the leaving-key pattern; false when the key is not one and goes to the base.
  bool LeavingKeyDown(TRivCustomDropDown* Picker, TRivErodovOzar* Grid, Word& Key, TShiftState Shift);
  void WantSpecialKey(TRivErodovOzar* Grid, TMessage& Message) const;
};

// One picker class over each drop-down: the grid's text change, focus loss, key press and the
// leaving keys.
template <class TBase>
class TGridPicker : public TBase, public TGridPickerKeys {
 public:
  explicit TGridPicker(TComponent* AOwner);
  void ReCreate() {}
  TRivErodovOzar* Grid() const { return FGrid; }
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  void DoEnter() override;
  void Change() override;
  TRivErodovOzar* FGrid;
};

class TGridTrackbarDropDown : public TGridPicker<TRivTrackBarDropDown> {
 public:
  using TGridPicker::TGridPicker;

 protected:
  bool KeepsEnterAndEscape() const override { return true; }
  bool CaretAtClick() const override { return true; }
};

class TGridMemoDropDown : public TGridPicker<TRivMemoDropDown> {
 public:
  using TGridPicker::TGridPicker;

 protected:
  bool CaretAtClick() const override { return true; }
};

class TGridCalculatorDropDown : public TGridPicker<TRivCalculatorDropdown> {
 public:
  using TGridPicker::TGridPicker;

 protected:
  void BeforeEnter() override { EnterResult(); }
  bool CaretAtClick() const override { return true; }
};

class TGridTimepickerDropDown : public TGridPicker<TRivTimePickerDropDown> {
 public:
  explicit TGridTimepickerDropDown(TComponent* AOwner);
};

class TGridDetailPickerDropDown : public TGridPicker<TRivDetailDropDown> {
 public:
  using TGridPicker::TGridPicker;
};

class TGridGridDropDown : public TGridPicker<TRivMultiColumnDropDown> {
 public:
  using TGridPicker::TGridPicker;
};

class TGridColorDropDown : public TGridPicker<TRivColorPickerDropDown> {
 public:
  using TGridPicker::TGridPicker;

 protected:
  bool IsLeavingKey(Word Key, TShiftState Shift, bool Dropped) const override;
  bool ValidatesKey(Word Key) const override { return Key == VK_RETURN; }
  bool KeepsEnterAndEscape() const override { return true; }
};

class TGridImageDropDown : public TGridPicker<TRivImagePickerDropDown> {
 public:
  using TGridPicker::TGridPicker;
};

class TGridRivGridDropDown : public TGridPicker<TCustomRivGridDropDown> {
 public:
  using TGridPicker::TGridPicker;
  // The grid in the pop-up.
  RivCustomGridDropDown::TRivColGrid* GetGrid() const { return RivColGrid(); }
};
