// The keys of the grid drop-down: navigation in the edit, Enter and Escape against the lookup
// list, the keys that reach it from the grid in the pop-up, the lookup of typed characters in
// the lookup column and the completion of the text typed into the edit.
#include <algorithm>

#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/dropdowns/RivListPopup.h"
#include "grid/dropdowns/RivLookupText.h"

namespace RivCustomGridDropDown {

// ---- Lookup ---------------------------------------------------------------------------------------

bool TCustomRivGridDropDown::FindLookup(const String& s, String& Found, int& Number) const {
  if (s.empty()) return false;
  if (UseItems) {
    for (int i = 0; i < FItems->Count(); ++i) {
      // An item without a string in the lookup column has the empty one there.
      const String candidate = FItems->Items(i)->ColumnText(LookupColumn);
      if (!LookupStartsWith(candidate, s, CaseSensitive)) continue;
      Found = candidate;
      Number = i;
      return true;
    }
    return false;
  }
  if (FRivColGrid == nullptr) return false;
  for (int r = FRivColGrid->FixedRows(); r < FRivColGrid->RowCount(); ++r) {
    const String candidate = FRivColGrid->GetRawCellText(LookupColumn, r);
    if (!LookupStartsWith(candidate, s, CaseSensitive)) continue;
    Found = candidate;
    Number = r;
    return true;
  }
  return false;
}

void TCustomRivGridDropDown::NarrowDownTo(const String& s) {
  TRivColGrid* grid = FRivColGrid;
  if (grid == nullptr) return;
  if (s.empty()) {
    grid->RemoveAllFilters();
    return;
  }
  grid->SetFixedRowAlways(true);
  grid->NarrowDown(s, LookupColumn);
}

int TCustomRivGridDropDown::DoLookup(char Key) {
  if (Key == '\b') {
    // The narrowed grid widens with the shorter text, back to all rows when it is empty.
    if (TListShared::LookupBackspace(this) && LookupMethod == lmNarrowDown && FRivColGrid != nullptr) {
      NarrowDownTo(Trim(FLookupEntry));
      return FRivColGrid->FixedRows();
    }
    return -1;
  }
  if (Key != '\t') FLookupEntry += Key;
  // A character of several bytes arrives one byte at a time: it is looked up, and narrows the
  // grid down, once it is whole.
  if (LookupCharPending()) return -1;
  const String s = Trim(FLookupEntry);
  if (LookupMethod == lmNarrowDown && FRivColGrid != nullptr) {
    TRivColGrid* grid = FRivColGrid;
    NarrowDownTo(s);
    if (!s.empty() && FStyle == dsDropDown && grid->RowCount() > grid->FixedRows()) {
      const String first = grid->GetRawCellText(LookupColumn, grid->FixedRows());
      AssignText(first);
      const int from = TypedEndIn(first, s);
      SetSelStart(from);
      SetSelLength(static_cast<int>(first.size()) - from);
    }
    return grid->FixedRows();
  }
  String found;
  int number = -1;
  auto choose = [&]() {
    FItemIndex = UseItems ? number : (FRivColGrid != nullptr ? GridItemOfRow(number) : number - 1);
    AssignText(found);
  };
  if (FindLookup(s, found, number)) {
    choose();
    if (FStyle == dsDropDown) {
      const int from = TypedEndIn(found, s);
      SetSelStart(from);
      SetSelLength(static_cast<int>(found.size()) - from);
    }
    return number;
  }
  if (FStyle == dsDropDown) return -1;
  // A list takes no text it does not hold: the lookup starts over with the character alone.
  const int size = static_cast<int>(FLookupEntry.size());
  const String last = Key == '\t' ? String(1, Key) : FLookupEntry.substr(static_cast<size_t>(PreviousCharBoundary(FLookupEntry, size)));
  if (FindLookup(last, found, number)) {
    choose();
    FLookupEntry = last;
    return number;
  }
  FLookupEntry.clear();
  return -1;
}

int TCustomRivGridDropDown::TypedEndIn(const String& Found, const String& Trimmed) const {
  // The typed letters may take another number of bytes in the found text than typed ("ı"
  // typed, "I" found): the selection starts where they end there, the blanks typed before
  // them counted as typed.
  const int covered = LookupMatchLength(Found, Trimmed, CaseSensitive);
  const int typed = static_cast<int>(FLookupEntry.size());
  const int from = covered < 0 ? typed : typed - static_cast<int>(Trimmed.size()) + covered;
  return std::clamp(from, 0, static_cast<int>(Found.size()));
}

bool TCustomRivGridDropDown::LookupCharPending() const {
  return Utf8CharOpenAt(FLookupEntry, static_cast<int>(FLookupEntry.size()));
}

void TCustomRivGridDropDown::UpdateLookupItems() { TListShared::UpdateLookupItems(this, LookupColumn); }

// ---- Keys from the grid ---------------------------------------------------------------------------

namespace {
bool IsGridNavigationKey(Word Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}
}  // namespace

void TCustomRivGridDropDown::ControlKeyDown(Word& Key, TShiftState Shift) {
  if (!(IsGridNavigationKey(Key) && !Shift.Contains(ssAlt))) TRivCustomDropDown::ControlKeyDown(Key, Shift);
  DoGridKeyDown(this, Key, Shift);
}

void TCustomRivGridDropDown::ControlKeyUp(Word& Key, TShiftState Shift) {
  if (IsGridNavigationKey(Key) && !Shift.Contains(ssAlt))
    FLookupEntry.clear();
  else
    TRivCustomDropDown::ControlKeyUp(Key, Shift);
  DoGridKeyUp(this, Key, Shift);
}

void TCustomRivGridDropDown::ControlKeyPress(char& Key) {
  TRivColGrid* grid = FRivColGrid;
  const bool altUp = GetKeyState(VK_MENU) >= 0;
  const bool editable = grid != nullptr && grid->Options().Contains(goEditing);
  if (((Key == '\r' || Key == 27) && altUp) || editable || grid == nullptr) {
    FLookupEntry.clear();
  } else {
    int v = DoLookup(Key);
    // An item found by lmLookup is shown in the row that holds it (sorting moves items);
    // narrowing down answers the first remaining row itself.
    if (v != -1 && UseItems && LookupMethod == lmLookup) v = RowOfItem(v);
    if (v == -1 && LookupCharPending()) {
      // The rest of a character is still to come.
    } else if (v >= grid->FixedRows() && v < grid->RowCount()) {
      if (grid->VisibleRowCount() + grid->FixedRows() < grid->RowCount()) grid->SetTopRow(v);
      grid->SetRow(v);
      grid->SetCol(0);
      grid->RepaintRow(v);
    } else {
      FLookupEntry.clear();
    }
  }
  DoGridKeyPress(this, Key);
}

// ---- Keys in the edit -------------------------------------------------------------------------------

bool TCustomRivGridDropDown::GridEditing() const {
  return FRivColGrid != nullptr && FRivColGrid->Options().Contains(goEditing) && FRivColGrid->EditMode;
}

void TCustomRivGridDropDown::HandleKeyDown(TMessage& Message) {
  const Word key = static_cast<Word>(Message.WParam);
  if (key == VK_RETURN && FRivColGrid != nullptr) FRivColGrid->FConfirmSelection = true;
  TRivCustomDropDown::WndProc(Message);
  // A read-only drop-down keeps its choice.
  if (!Enabled() || ReadOnly() || GetKeyState(VK_MENU) < 0 || !IsGridNavigationKey(key)) return;
  FLookupEntry.clear();
  const bool list = FStyle == dsDropDownList && GetKeyState(VK_SHIFT) >= 0;
  switch (key) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_END:
      if (list) SelectLast();
      break;
    case VK_HOME:
      if (list) SelectFirst();
      break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    default: break;
  }
}

void TCustomRivGridDropDown::HandleChar(TMessage& Message) {
  const char key = static_cast<char>(Message.WParam);
  TRivCustomDropDown::WndProc(Message);
  if (ReadOnly()) return;
  DoLookup(key);
  if (AutoShowDropDown) ShowDropDown();
}

void TCustomRivGridDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (GridEditing() && Key == VK_RETURN && !Shift.Contains(ssShift)) {
    FRivColGrid->HideInplaceEdit();
    AssignText(FRivColGrid->GetRawCellText(LookupColumn, FRivColGrid->Row()));
    SetItemIndex(GridItemOfRow(FRivColGrid->Row()));
    Key = 0;
    return;
  }
  if (LookupColumn < 0 || FItems->Count() == 0) {
    TRivCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  const Word key = Key;
  TListShared::LookupKeyDown(this, Key, true);
  if (key == VK_ESCAPE || (key >= VK_PRIOR && key <= VK_DOWN)) FLookupEntry.clear();
  TRivCustomDropDown::KeyDown(Key, Shift);
  TListShared::LookupKeyDownDone(this, key);
}

void TCustomRivGridDropDown::KeyPress(char& Key) {
  if (!TListShared::ReturnMovesOn(this, Key)) TRivCustomDropDown::KeyPress(Key);
}

void TCustomRivGridDropDown::KeyUp(Word& Key, TShiftState Shift) {
  if (!(Key == VK_RETURN && ReturnIsTab)) TRivCustomDropDown::KeyUp(Key, Shift);
  if (GridEditing() && Key == VK_RETURN && !Shift.Contains(ssShift)) {
    if (FRivColGrid->Col() == LookupColumn)
      HideDropDown(false);
    else
      FRivColGrid->HideInplaceEdit();
  }
  TListShared::ChooseCompleted(this);
}

void TCustomRivGridDropDown::Change() {
  if (FBlockChange) {
    TRivCustomDropDown::Change();
    return;
  }
  FItemChange = false;
  TRivCustomDropDown::Change();
  if (ComponentState().Contains(csDesigning) || !workmode) return;
  SetModifiedFlag(Text() != FOldValue);
  TListShared::CompleteOrKeep(this, LookupColumn);
}

void TCustomRivGridDropDown::ApplyText(const String& Value) {
  TRivCustomDropDown::ApplyText(Value);
  // The modified mark measures typing from the value loaded last.
  FOldValue = Text();
}

void TCustomRivGridDropDown::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      HandleKeyDown(Message);
      return;
    case WM_CHAR:
      HandleChar(Message);
      return;
    default:
      TRivCustomDropDown::WndProc(Message);
  }
}

}  // namespace RivCustomGridDropDown
