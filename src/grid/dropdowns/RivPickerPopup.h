// The item selector in the pop-up of the image, colour and detail pickers: made the same way
// and sizing the pop-up the same way for each.
#pragma once

#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivItemSelector.h"

// Makes the selector once, on the picker's pop-up form, 150 high; true when this call made it.
bool MakePickerSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector*& Selector, TSelectorType Type);

// Sizes the pop-up to the selector: its panel size where the picker's width or height is
// automatic, then the base's sizing, then room for the selector's scroll bar when it shows.
void SizePopupToSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector* Selector);
