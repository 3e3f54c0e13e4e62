/*
 * Routes a picker's keys and typed characters either to its open item selector or to the control's
 * own moves while it is closed. Every change to the selector's choice runs inside Internally,
 * which keeps the shared InternalCall flag raised for the duration. Type-ahead adds to the shared
 * Search string, has the selector look it up and starts KeyTimer. TypedAhead tells the caller that
 * the key went into the search.
 */
#include "grid/dropdowns/RivListKeys.h"

#include <algorithm>

#include "classlib/ExtCtrls.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivItemSelector.h"
#include "grid/dropdowns/RivTypeAhead.h"

namespace {

// The selector's choice moved by the control itself: the selection event must not close it.
template <class F>
void Internally(TListKeyTarget& T, F Move) {
  *T.InternalCall = true;
  Move();
  *T.InternalCall = false;
}

void ChooseInSelector(TListKeyTarget& T, int Index) {
  // An out-of-range index, including one past either end after a move, leaves the choice as it is.
  if (Index < 0 || Index >= T.Selector->Items()->Count()) return;
  Internally(T, [&] {
    T.Selector->SetItemIndex(Index);
    T.Selector->ScrollItemInView(Index);
  });
}

bool TypeAheadAllowed(const TListKeyTarget& T) {
  // GetKeyState is negative while Ctrl is down, so any Ctrl chord is kept out of the search.
  return T.Selector != nullptr && !(T.TypeAheadOnlyOpen && !T.Open) && GetKeyState(VK_CONTROL) >= 0;
}

// Typed goes on the search, the selector looks the search up, and the key timer runs.
void TypeAhead(const String& Typed, TListKeyTarget& T) {
  *T.Search += Typed;
  Internally(T, [&] { T.Selector->LookupItem(*T.Search); });
  T.TypedAhead = true;
  // With RestartTimer the timer is first stopped, so the next line starts the window again.
  // Without it, a running timer is left to run out.
  if (T.RestartTimer) T.KeyTimer->SetEnabled(false);
  if (!T.KeyTimer->Enabled()) T.KeyTimer->SetEnabled(true);
}

}  // namespace

bool HandleListChar(const String& Whole, TListKeyTarget& T) {
  // Control characters (below 32, and 127) never reach the search.
  if (Whole.empty() || static_cast<unsigned char>(Whole[0]) < 32 || Whole[0] == 127 || !TypeAheadAllowed(T)) return false;
  TypeAhead(AnsiUpperCase(Whole), T);
  return true;
}

bool HandleListKey(Word Key, TListKeyTarget& T) {
  switch (Key) {
    case VK_PRIOR: case VK_NEXT: {
      if (T.Selector == nullptr) return false;
      // The selector is refilled before paging when its item count no longer matches the
      // control's.
      if (T.Selector->Items()->Count() != T.ItemCount && T.Reload) T.Reload();
      const int n = T.Selector->GetVisibleItemCount();
      if (n < 1) return T.Open;
      const int current = T.Selector->ItemIndex();
      // With 10 visible rows and the choice at 3, PageUp picks max(0, -7) = 0. With 100 items and
      // the choice at 95, PageDown picks min(105, 99) = 99.
      ChooseInSelector(T, Key == VK_PRIOR ? std::max(0, current - n) : std::min(current + n, T.ItemCount - 1));
      return T.Open;
    }
    case VK_HOME: case VK_END:
      if (T.Open)
        Internally(T, [&] { Key == VK_HOME ? T.Selector->SelectFirst() : T.Selector->SelectLast(); });
      else if (!T.HomeEndClosedOnlyWithoutEditor || !T.EditorEnabled)
        T.MoveClosed(Key == VK_HOME ? TChoiceMove::First : TChoiceMove::Last);
      // Home and End report false whether the pop-up is open or closed.
      return false;
    case VK_LEFT: case VK_RIGHT:
      if (T.Open && !T.EditorEnabled)
        Internally(T, [&] { Key == VK_LEFT ? T.Selector->SelectPrevious() : T.Selector->SelectNext(); });
      return T.Open;
    case VK_UP: case VK_DOWN:
      if (T.Open) {
        const int current = T.Selector->ItemIndex();
        // With no choice (-1), Up and Down both pick item 0. Otherwise the choice moves by Step;
        // with Step 1 at item 0, Up asks for -1 and nothing moves.
        ChooseInSelector(T, current < 0 ? 0 : Key == VK_UP ? current - T.Step : current + T.Step);
        return true;
      }
      T.MoveClosed(Key == VK_UP ? TChoiceMove::Previous : TChoiceMove::Next);
      return false;
    default: {
      const char c = TypeAheadChar(Key);
      if (c == 0 || !TypeAheadAllowed(T)) return false;
      TypeAhead(String(1, c), T);
      // A key's character joins the search, but the result stays false; only TypedAhead reports
      // it.
      return false;
    }
  }
}
