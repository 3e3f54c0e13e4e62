// Type-ahead in the drop-downs' lists: which keys and characters make up the text looked up.
// Every list that looks typed text up goes through here, so modifier and function keys never
// land in a search.
#pragma once

#include "classlib/SysUtils.h"

class TComponent;
class TTimer;

// Every printable character makes up a lookup text, the space included; control characters
// (Enter, Esc, Backspace, Tab, Delete) do not.
bool IsTypeAheadChar(char C);

// The character a key code types into a lookup: 'A'..'Z' for the letter keys, the digit for the
// digit keys of either block, the space for the space bar, the US-layout character for a
// punctuation key; 0 for modifier, function, navigation and control keys.
char TypeAheadChar(Word Key);

// The type-ahead window of a picker: a disabled 500 ms timer owned by Owner that, once started,
// ends the search (empties Search) when it fires.
TTimer* CreateTypeAheadTimer(TComponent* Owner, String& Search);
