// The keys of a picker whose pop-up holds an item selector (the colour list, the image picker,
// the detail drop-down): Home and End, the arrows, the page keys and type-ahead, in one place.
#pragma once

#include <functional>

#include "classlib/SysUtils.h"
#include "grid/dropdowns/RivChoiceMoves.h"

class TRivCustomItemSelector;
class TTimer;

struct TListKeyTarget {
  TRivCustomItemSelector* Selector = nullptr;  // none before the first opening
  bool Open = false;                           // dropped down, with a selector
  bool EditorEnabled = false;
  int Step = 1;                                // Up and Down in the open selector
  int ItemCount = 0;                           // the control's items
  bool HomeEndClosedOnlyWithoutEditor = false; // closed, Home and End choose only then
  bool TypeAheadOnlyOpen = false;              // closed, the keys type into the edit instead
  bool RestartTimer = false;                   // every key starts the 500 ms window again
  bool* InternalCall = nullptr;                // set while the selector's choice moves
  String* Search = nullptr;
  TTimer* KeyTimer = nullptr;
  std::function<void()> Reload;                // refills the selector from the items
  std::function<void(TChoiceMove)> MoveClosed; // the control's own move with the pop-up closed
  bool TypedAhead = false;                     // out: the key went into the type-ahead search
};

// Acts on Key (a WM_KEYDOWN key code, Alt up); true when it moved the open selector's choice
// with an arrow or a page key.
bool HandleListKey(Word Key, TListKeyTarget& T);

// Acts on Whole, one whole character typed without a key code of its own (a letter outside
// A..Z, a mark, an emoji: its bytes come as characters only): it goes into the type-ahead search
// upper-cased, as a key's character does; false when it does not (no selector, Ctrl down, a
// control character, a closed picker that only searches open).
bool HandleListChar(const String& Whole, TListKeyTarget& T);

// The moves of a control with SelectFirst, SelectLast, SelectNext and SelectPrevious.
template <class TControl>
std::function<void(TChoiceMove)> ClosedMoves(TControl& Control) {
  return [&Control](TChoiceMove Move) {
    switch (Move) {
      case TChoiceMove::First: Control.SelectFirst(); break;
      case TChoiceMove::Last: Control.SelectLast(); break;
      case TChoiceMove::Next: Control.SelectNext(); break;
      case TChoiceMove::Previous: Control.SelectPrevious(); break;
      default: break;
    }
  };
}
