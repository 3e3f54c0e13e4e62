// What the grid does with the notifications of its editor controls (WM_COMMAND): the typing in
// a text editor shown in the cell as it happens, and the combo editors' choices and close-up;
// and with a change of its cursor from outside.
#include "classlib/WinApi.h"
#include "grid/editing/GridEditLink.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/editing/RivInplaceEdit.h"
#include "grid/model/RivErodovOzar.h"

namespace {
bool IsPlainTextType(TEditorType Type) {
  switch (Type) {
    case edNormal: case edNumeric: case edPositiveNumeric: case edFloat: case edCapital: case edMixedCase:
    case edPassword: case edLowerCase: case edUpperCase: case edPositiveFloat:
      return true;
    default:
      return false;
  }
}

bool IsSpinType(TEditorType Type) {
  return Type == edSpinEdit || Type == edFloatSpinEdit || Type == edTimeSpinEdit || Type == edDateSpinEdit;
}

bool IsEditBtnType(TEditorType Type) {
  return Type == edEditBtn || Type == edNumericEditBtn || Type == edFloatEditBtn;
}
}  // namespace

TWinControl* TRivErodovOzar::LiveTextEditor() {
  TWinControl* editor = nullptr;
  if (IsPlainTextType(EditControl))
    editor = NormalEdit();
  else if (IsSpinType(EditControl))
    editor = EditSpin;
  else if (IsEditBtnType(EditControl))
    editor = EditBtn;
  return editor != nullptr && editor->Visible() ? editor : nullptr;
}

bool TRivErodovOzar::HandleCommandMessage(TMessage& Message) {
  const Word code = HiWord(Message.WParam);
  const HWND source = reinterpret_cast<HWND>(Message.LParam);
  TWinControl* sender = FindControl(source);
  if (code == EN_CHANGE) {
    if (sender != nullptr && sender != this) SendMessage(source, WM_COMMAND, Message.WParam, Message.LParam);
    if (!ShowEditProcess) return false;
    TRivInplaceEdit* plain = NormalEdit();
    if (plain != nullptr) plain->Perform(WM_SETREDRAW, 0, 0);
    if (TWinControl* editor = LiveTextEditor(); editor != nullptr && !FEditStart)
      SetEditText(Col(), Row(), editor->Text());
    if (plain != nullptr) {
      plain->Perform(WM_SETREDRAW, 1, 0);
      plain->Invalidate();
    }
    return true;
  }
  if (sender != nullptr && sender != this) SendMessage(source, WM_COMMAND, Message.WParam, Message.LParam);
  auto* combo = dynamic_cast<TCustomComboBox*>(sender);
  if (combo == nullptr) return false;
  const bool choice = code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
  if (choice && combo == EditCombo && EditCombo->Visible()) EditCombo->FireComboChange();
  TWinControl* linked = FEditLink != nullptr ? FEditLink->GetEditControl() : nullptr;
  if (choice && linked != nullptr && combo == linked && OnComboChange) {
    const int i = combo->ItemIndex();
    OnComboChange(this, Col(), Row(), i, i != -1 ? combo->Items()->Strings(i) : String());
  }
  if (code == CBN_CLOSEUP && combo == EditCombo) {
    // The close-up comes after the events of the moment: an edit already ended (the list went
    // with the editor) writes nothing, least of all into the cell that is current now.
    if (MouseActions()->DirectComboClose && EditCombo->Visible()) {
      const int i = EditCombo->ItemIndex();
      if (i >= 0) EditCombo->SetText(EditCombo->Items()->Strings(i));
      EditCombo->FireComboChange();
      EditControl = edComboEdit;
      EditMode = true;
      HideInplaceEdit();
      if (CanFocus()) SetFocus();
    }
    if (OnComboCloseUp) OnComboCloseUp(this, Row(), RealColIndex(Col()));
  }
  if (code == CBN_EDITCHANGE && OnComboChange && EditCombo != nullptr)
    OnComboChange(this, Col(), Row(), -1, EditCombo->Text());
  return false;
}

// The grid shows its own cursors without changing Cursor, so a change of Cursor is always
// someone else's: a column, row or all-cells selection prepared by hovering a header is off.
void TRivErodovOzar::HandleCursorChanged(TMessage& Message) {
  TBaseGrid::WndProc(Message);
  FMouseSelectMode = msNormal;
  FOldCursor = Cursor();
  // A sizing or link cursor still belongs where the mouse is; a pan keeps its direction cursor.
  if (wheelpan)
    ShowGridCursor(FShownCursor);
  else
    HandleSetCursor();
}
