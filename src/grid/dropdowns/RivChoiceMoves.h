// Moving the choice of a list: the pickers and the list drop-downs move their item index the
// same way for the keys, the wheel and code. Each control keeps its own SetItemIndex (what a
// choice shows differs); where a move lands is decided here once.
#pragma once

enum class TChoiceMove { First, Last, Next, Previous, NextPage, PreviousPage };

// The item a move takes a choice at Index among Count items to; -1 when the choice stays.
// Without a choice (or with one left past the list) every move but Last and PreviousPage lands
// on the first item; a page is ten items.
int ChoiceAfterMove(TChoiceMove Move, int Index, int Count);

// Moves Control's choice (its ItemIndex among Count items) through its SetItemIndex.
template <class TControl>
void MoveChoice(TControl& Control, TChoiceMove Move, int Count) {
  const int to = ChoiceAfterMove(Move, Control.ItemIndex(), Count);
  if (to >= 0) Control.SetItemIndex(to);
}
