// The track-bar drop-down: the position kept in its range and shown in the edit, the pop-up's
// track bar, the keys and dragging on the edit.
#include "grid/dropdowns/RivTrackBarDropDown.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "classlib/ComCtrls.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivDropDownStrips.h"

TRivTrackBarDropDown::TRivTrackBarDropDown(TComponent* AOwner) : TRivCustomDropDown(AOwner) {}

// Runs after the base set-up, so these defaults replace the base's: the text cannot be typed (keys
// and drags move the position instead), the pop-up opens, the edit is numeric, the pop-up has no
// header or footer, and the edit starts out showing the initial position.
void TRivTrackBarDropDown::AfterConstruction() {
  TRivCustomDropDown::AfterConstruction();
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  SetEditType(etNumeric);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  SetDropDownShadow(true);
  ShowPosition();
}

// FInternal tells Change to return early, so writing the position into the edit is never read back
// and passed to SetPosition again.
void TRivTrackBarDropDown::ShowPosition() {
  FInternal = true;
  AssignText(IntToStr(FPosition));
  FInternal = false;
}

// Only the lower bound moves; the position is pulled up to it when below. If the new minimum is
// above FMax, SetPosition falls back to FMin.
void TRivTrackBarDropDown::SetMin(int Value) {
  FMin = Value;
  if (FTrackBar != nullptr) FTrackBar->SetMin(Value);
  if (FPosition < FMin) SetPosition(FMin);
}

// Example with an upside-down range: Min 10, position 10, SetMax(5). The position is above 5, so
// SetPosition(5) runs; because FMax < FMin the result is FMin, 10, not 5.
void TRivTrackBarDropDown::SetMax(int Value) {
  FMax = Value;
  if (FTrackBar != nullptr) FTrackBar->SetMax(Value);
  if (FPosition > FMax) SetPosition(FMax);
}

void TRivTrackBarDropDown::SetPosition(int Value) {
  // std::clamp needs lo <= hi, so an upside-down range is handled first by taking FMin. Example:
  // Min 0, Max 100, Value 250 gives 100; Value -3 gives 0.
  const int clamped = FMax >= FMin ? std::clamp(Value, FMin, FMax) : FMin;
  FPosition = clamped;
  if (FTrackBar != nullptr) {
    FTrackBar->SetPosition(clamped);
    // Once the track bar exists, FPosition takes whatever position it holds after the set, so the
    // two never disagree.
    FPosition = FTrackBar->Position();
  }
  // The edit is rewritten only when its text differs, so a value typed in and accepted unchanged
  // keeps its text.
  if (Text() != IntToStr(FPosition)) ShowPosition();
}

void TRivTrackBarDropDown::SetPageSize(int Value) {
  FPageSize = Value;
  if (FTrackBar != nullptr) FTrackBar->PageSize = Value;
}

void TRivTrackBarDropDown::SetFrequency(int Value) {
  FFrequency = Value;
  if (FTrackBar != nullptr) FTrackBar->Frequency = Value;
}

void TRivTrackBarDropDown::Change() {
  TRivCustomDropDown::Change();
  if (FInternal) return;
  // A text that is no whole number leaves the position as it was.
  int value = 0;
  // The text is trimmed first, so " 42 " counts as 42. A value outside the range is clamped by
  // SetPosition, and the edit then shows the clamped number.
  if (TryStrToInt(Trim(Text()), value)) SetPosition(value);
}

// The track bar is created once, on the first form, and is 40 pixels high. Its OnChange is
// attached again on every call, because DoBeforeDropDown detaches it while it syncs.
void TRivTrackBarDropDown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  if (DropDownForm() == nullptr) return;
  if (FTrackBar == nullptr) {
    FTrackBar = New<TTrackBar>(this);
    FTrackBar->SetParent(DropDownForm());
    FTrackBar->SetBounds(0, 0, FTrackBar->Width(), 40);
  }
  FTrackBar->OnChange = [this](TObject*) { TrackChanged(); };
}

void TRivTrackBarDropDown::DoBeforeDropDown() {
  TRivCustomDropDown::DoBeforeDropDown();
  // The pop-up is not cancelled when it loses activation.
  if (DropDownForm() != nullptr) DropDownForm()->SetCancelOnDeActivate(false);
  // Kept so that CloseDropDown(true) can return to it.
  FOpenPosition = FPosition;
  if (FTrackBar == nullptr) return;
  // Detached while min, max and position are copied over. Otherwise each set could call
  // TrackChanged, overwrite FPosition with an in-between value and fire OnTrackChange before the
  // pop-up opens.
  FTrackBar->OnChange = nullptr;
  FTrackBar->SetMin(FMin);
  FTrackBar->SetMax(FMax);
  FTrackBar->SetPosition(FPosition);
  FTrackBar->PageSize = FPageSize;
  FTrackBar->Frequency = FFrequency;
  // The track bar is made as wide as the edit control.
  FTrackBar->SetBounds(FTrackBar->Left(), FTrackBar->Top(), Width(), FTrackBar->Height());
  FTrackBar->OnChange = [this](TObject*) { TrackChanged(); };
  SetDropDownControl(FTrackBar);
}

// A drag in the pop-up becomes the position and the edit text, and then OnTrackChange fires. The
// track bar keeps its own range, so no clamping happens here.
void TRivTrackBarDropDown::TrackChanged() {
  FPosition = FTrackBar->Position();
  ShowPosition();
  if (OnTrackChange) OnTrackChange(this);
}

void TRivTrackBarDropDown::CloseDropDown(bool Cancel) {
  // Read before the base closes the form, because only a pop-up that was actually showing has a
  // position to restore.
  const bool wasOpen = DropDownForm() != nullptr && DropDownForm()->Visible();
  // Any text the base writes while closing must not go through Change into SetPosition.
  FInternal = true;
  TRivCustomDropDown::CloseDropDown(Cancel);
  FInternal = false;
  // A cancelled pop-up leaves the position from its opening.
  if (wasOpen && Cancel) SetPosition(FOpenPosition);
  if (Text() != IntToStr(FPosition)) ShowPosition();
}

void TRivTrackBarDropDown::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN: {
      // The key is read before the base handler runs, and the base handler sees every key-down.
      const Word key = static_cast<Word>(Message.WParam);
      TRivCustomDropDown::WndProc(Message);
      // A read-only track bar keeps its position, under the keys as under a drag.
      if (EditorEnabled() || ReadOnly() || GetKeyState(VK_MENU) < 0) return;
      // Counted in 64 bits: a step past either end of the 32-bit range must not wrap round.
      const int64_t up = int64_t{FPosition} - FFrequency, down = int64_t{FPosition} + FFrequency;
      // Up lowers the position by Frequency and Down raises it; a step that would pass an end is
      // skipped, not clamped. Example: Min 0, Frequency 5, position 3: Up gives -2, which is below
      // 0, so nothing moves.
      if (key == VK_UP && up >= FMin) SetPosition(static_cast<int>(up));
      if (key == VK_DOWN && down <= FMax) SetPosition(static_cast<int>(down));
      return;
    }
    case WM_LBUTTONDOWN:
      // A drag starts only on a pop-up edit that cannot be typed in and is not read-only. The
      // start x is recorded and any old remainder is dropped.
      if (DropDownEnabled() && !EditorEnabled() && !ReadOnly()) {
        FMouseDraging = true;
        // The low word is taken as signed, so a captured mouse left of the control gives a
        // negative x.
        FMouseX = SmallIntLo(Message.LParam);
        FDragRest = 0;
      }
      TRivCustomDropDown::WndProc(Message);
      return;
    case WM_MOUSEMOVE:
      if (FMouseDraging) {
        const int x = SmallIntLo(Message.LParam);
        // A page size of 0 counts as 1; slow drags add up until they make a step.
        const int step = std::max(1, FPageSize);
        FDragRest += x - FMouseX;
        FMouseX = x;
        // Integer division truncates toward zero, so the remainder keeps its sign. Example with
        // page size 4: moves of +3 and +3 give a rest of 6, so one step and a rest of 2; a move of
        // -5 gives -1 step and a rest of -1.
        const int steps = FDragRest / step;
        FDragRest -= steps * step;
        if (steps != 0)
          SetPosition(static_cast<int>(std::clamp<int64_t>(int64_t{FPosition} + steps, INT_MIN, INT_MAX)));
      }
      TRivCustomDropDown::WndProc(Message);
      return;
    case WM_LBUTTONUP:
      // Cleared on any release, even when no drag had started.
      FMouseDraging = false;
      TRivCustomDropDown::WndProc(Message);
      return;
    default:
      TRivCustomDropDown::WndProc(Message);
  }
}
