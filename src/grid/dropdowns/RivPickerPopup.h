// The item selector in the pop-up of the image, colour and detail pickers: made the same way
// and sizing the pop-up the same way for each.
#pragma once

#include <functional>

#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivItemSelector.h"

// Makes the selector once, on the picker's pop-up form, 150 high; true when this call made it.
bool MakePickerSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector*& Selector, TSelectorType Type);

// Sizes the pop-up to the selector: its panel size where the picker's width or height is
// automatic, then the base's sizing, then room for the selector's scroll bar when it shows.
void SizePopupToSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector* Selector);

// What a picker hands its selector at each opening.
struct TPickerSelectorLoad {
  int Columns = 1;
  TItemLayout Layout = ilCaptionRight;
  TItemAppearance* Appearance = nullptr;
  int Count = 0;
  // Fills selector item i from the picker's item i.
  std::function<void(int Index, TSelectorItem* Item)> Fill;
  int ItemIndex = -1;
  // The selector's choice handler, hooked once the selector is loaded.
  TNotifyEvent OnItemSelect;
};

// Reloads the selector: no choice handler while loading; columns, the picker's images, layout,
// the pop-up colour and the item appearance; the items; the panel; the choice; the handler.
void LoadPickerSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector* Selector, const TPickerSelectorLoad& Load);
