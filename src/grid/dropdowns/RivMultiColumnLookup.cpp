// The keys of the multi-column drop-down: navigation in the edit, Enter and Escape against the
// lookup list, the keys that reach it from the list in the pop-up, the lookup of characters
// typed into the list and the completion of the text typed into the edit.
#include <algorithm>

#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivListPopup.h"
#include "grid/dropdowns/RivLookupText.h"
#include "grid/dropdowns/RivMultiColumnDropDown.h"
#include "grid/dropdowns/RivTypeAhead.h"

namespace RivMultiColumnDropDown {

// ---- Lookup in the list -----------------------------------------------------------------------

bool TRivMultiColumnDropDown::FindLookup(const String& s, int& Index, String& Found) const {
  if (FRivColGrid == nullptr || s.empty()) return false;
  for (int i = 0; i < FItems->Count(); ++i) {
    // An item without a string in the lookup column has the empty one there.
    const String candidate = FItems->Items(i)->ColumnText(FLookupColumn);
    if (LookupStartsWith(candidate, s, CaseSensitive)) {
      Index = i;
      Found = candidate;
      return true;
    }
  }
  return false;
}

int TRivMultiColumnDropDown::DoLookup(char Key) {
  if (Key == '\b') {
    TListShared::LookupBackspace(this);
    return -1;
  }
  // Printable characters make up the lookup text, the space included.
  const bool text = IsTypeAheadChar(Key);
  if (text) FLookupEntry += Key;
  int index = -1;
  String found;
  if (FindLookup(FLookupEntry, index, found)) {
    FItemIndex = index;
    AssignText(found);
    // The item's text is shown: what the lookup text stands for in it stays unselected.
    const auto covered = static_cast<size_t>(std::max(0, LookupMatchLength(found, FLookupEntry, CaseSensitive)));
    SetSelStart(static_cast<int>(covered));
    SetSelLength(static_cast<int>(found.size() - std::min(found.size(), covered)));
    return index;
  }
  // A lookup text that ends inside a character of an item ("F" of "ﬀ") waits for the rest of it.
  auto endsInsideAnItem = [this](const String& s) {
    for (int i = 0; i < FItems->Count(); ++i)
      if (LookupEndsInsideACharacter(FItems->Items(i)->ColumnText(FLookupColumn), s, CaseSensitive)) return true;
    return false;
  };
  if (text && FRivColGrid != nullptr && endsInsideAnItem(FLookupEntry)) return -1;
  // Nothing starts so: the lookup starts over with the character alone.
  if (text && FindLookup(String(1, Key), index, found)) {
    FItemIndex = index;
    AssignText(found);
    FLookupEntry = String(1, Key);
    SetSelStart(1);
    SetSelLength(static_cast<int>(found.size()) - 1);
    return index;
  }
  if (text && FRivColGrid != nullptr && endsInsideAnItem(String(1, Key))) {
    FLookupEntry = String(1, Key);
    return -1;
  }
  FLookupEntry.clear();
  return -1;
}

void TRivMultiColumnDropDown::UpdateLookupItems() {
  TListShared::UpdateLookupItems(this, FLookupColumn);
}

// ---- Keys from the list --------------------------------------------------------------------------

void TRivMultiColumnDropDown::ControlKeyDown(Word& Key, TShiftState Shift) {
  const bool stays = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
  if (stays && !Shift.Contains(ssAlt)) return;
  TRivCustomDropDown::ControlKeyDown(Key, Shift);
}

void TRivMultiColumnDropDown::ControlKeyUp(Word& Key, TShiftState Shift) {
  const bool stays = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
  if (stays && !Shift.Contains(ssAlt)) return;
  TRivCustomDropDown::ControlKeyUp(Key, Shift);
}

void TRivMultiColumnDropDown::ControlKeyPress(char& Key) {
  const bool altUp = GetKeyState(VK_MENU) >= 0;
  const bool editable = FRivColGrid != nullptr && FRivColGrid->Options().Contains(goEditing);
  if (!((Key == '\r' || Key == 27) && altUp) && !editable) {
    const int i = DoLookup(Key);
    if (i != -1 && FRivColGrid != nullptr) {
      const int r = i + FRivColGrid->FixedRows();
      if (FRivColGrid->VisibleRowCount() + FRivColGrid->TopRow() < r || r < FRivColGrid->TopRow())
        FRivColGrid->SetTopRow(r);
      FRivColGrid->SetRow(r);
      FRivColGrid->SetCol(0);
    }
    return;
  }
  FLookupEntry.clear();
}

// ---- Keys in the edit -------------------------------------------------------------------------------

void TRivMultiColumnDropDown::HandleKeyDown(TMessage& Message) {
  const Word key = static_cast<Word>(Message.WParam);
  TRivCustomDropDown::WndProc(Message);
  // A read-only control keeps its choice and text, as its edit keeps the typed text.
  if (!Enabled() || ReadOnly() || GetKeyState(VK_MENU) < 0) return;
  switch (key) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_END:
      if (!EditorEnabled()) SelectLast();
      break;
    case VK_HOME:
      if (!EditorEnabled()) SelectFirst();
      break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    default: break;
  }
}

void TRivMultiColumnDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (FLookupColumn < 0 || FItems->Count() == 0) {
    TRivCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  const Word key = Key;
  TListShared::LookupKeyDown(this, Key, false);
  TRivCustomDropDown::KeyDown(Key, Shift);
  TListShared::LookupKeyDownDone(this, key);
}

void TRivMultiColumnDropDown::KeyPress(char& Key) {
  if (!TListShared::ReturnMovesOn(this, Key)) TRivCustomDropDown::KeyPress(Key);
}

void TRivMultiColumnDropDown::KeyUp(Word& Key, TShiftState Shift) {
  if (!(Key == VK_RETURN && FReturnIsTab)) TRivCustomDropDown::KeyUp(Key, Shift);
  TListShared::ChooseCompleted(this);
}

void TRivMultiColumnDropDown::Change() {
  if (FBlockChange) {
    FBlockChange = false;
    return;
  }
  FItemChange = false;
  TRivCustomDropDown::Change();
  if (ComponentState().Contains(csDesigning) || !workmode) return;
  SetModifiedFlag(Text() != FOldValue);
  TListShared::CompleteOrKeep(this, FLookupColumn);
}

void TRivMultiColumnDropDown::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      HandleKeyDown(Message);
      return;
    case WM_SETFOCUS:
      TRivCustomDropDown::WndProc(Message);
      // Typing marks the control modified against the value it had when entered.
      FOldValue = Text();
      return;
    default:
      TRivCustomDropDown::WndProc(Message);
  }
}

}  // namespace RivMultiColumnDropDown
