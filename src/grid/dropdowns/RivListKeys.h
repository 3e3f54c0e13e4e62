// The keys of a picker whose pop-up holds an item selector (the colour list, the image picker,
// the detail drop-down): Home and End, the arrows, the page keys and type-ahead, in one place.
#pragma once

#include <functional>

#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"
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

// The characters typed on a control whose list searches them. A key with a code of its own has
// put its character into the search when it went down, so the one-byte character of the next
// message, its own, adds nothing (a key the control consumed brings none, and a character of
// several bytes is never a key's). Any other character (a letter outside A..Z, a mark, an
// emoji, one the input method composed) comes as its bytes alone, one message each, and is
// taken whole with the last.
class TListTypedChars {
 public:
  // After each WM_KEYDOWN: whether that key went into the search.
  void KeyDown(bool TypedAhead) {
    FKeyTypedAhead = TypedAhead;
    FBytes.Clear();
  }
  // One byte of a WM_CHAR: true, with Whole, when it completes a character no key put in.
  bool Add(char Byte, String& Whole) {
    if (!IsUtf8Continuation(Byte)) FKeyed = FKeyTypedAhead && static_cast<unsigned char>(Byte) < 0x80;
    FKeyTypedAhead = false;
    return FBytes.Add(Byte, Whole) && !FKeyed;
  }

 private:
  TTypedCharBytes FBytes;
  bool FKeyTypedAhead = false;
  bool FKeyed = false;  // the character being typed is the last key's
};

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
