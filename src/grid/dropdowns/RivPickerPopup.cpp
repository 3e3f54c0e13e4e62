/*
 * Makes, sizes and loads the selector in a picker's pop-up. MakePickerSelector comes first: it
 * needs the pop-up form and makes a selector only into an empty slot. SizePopupToSelector falls
 * back to the base's sizing alone when there is no selector, and LoadPickerSelector expects one.
 */
#include "grid/dropdowns/RivPickerPopup.h"

#include "classlib/ScreenMetrics.h"
#include "grid/dropdowns/RivDropDownForm.h"

bool MakePickerSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector*& Selector, TSelectorType Type) {
  if (Selector != nullptr || Picker->DropDownForm() == nullptr) return false;
  Selector = New<TRivCustomItemSelector>(Picker);
  Selector->SetParent(Picker->DropDownForm());
  Selector->SetSelectorType(Type);
  // Only the height is fixed here; SizePopupToSelector later takes the panel width when the
  // picker's width is automatic.
  Selector->SetBounds(0, 0, Selector->Width(), 150);
  return true;
}

void SizePopupToSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector* Selector) {
  if (Selector == nullptr) {
    // Qualified, so the base's own sizing runs rather than the picker's override.
    Picker->TRivCustomDropDown::SizeDropDownForm();
    return;
  }
  Selector->SetAlign(alNone);
  const TSize size = Selector->GetPanelSize();
  if (Picker->DropDownWidth() < 1) Selector->SetBounds(Selector->Left(), Selector->Top(), size.cx, Selector->Height());
  if (Picker->DropDownHeight() < 1) Selector->SetBounds(Selector->Left(), Selector->Top(), Selector->Width(), size.cy);
  Picker->TRivCustomDropDown::SizeDropDownForm();
  if (Selector->VertScrollBar()->Visible() && Picker->DropDownForm() != nullptr) {
    TDropDownForm* f = Picker->DropDownForm();
    f->SetBounds(f->Left(), f->Top(), f->Width() + GetSystemMetrics(SM_CXVSCROLL), f->Height());
  }
}

void LoadPickerSelector(TRivCustomDropDown* Picker, TRivCustomItemSelector* Selector, const TPickerSelectorLoad& Load) {
  // Unhooked first so that setting the choice below does not report it as the user's.
  Selector->OnItemSelect = nullptr;
  Selector->SetColumns(Load.Columns);
  Selector->SetImages(Picker->Images());
  Selector->SetItemLayout(Load.Layout);
  Selector->SetColor(Picker->DropDownColor());
  Selector->SetItemAppearance(Load.Appearance);
  // One layout for the whole list: each added or filled item would lay out all items again.
  Selector->Items()->BeginUpdate();
  Selector->Items()->Clear();
  for (int i = 0; i < Load.Count; ++i) Load.Fill(i, Selector->Items()->Add());
  Selector->Items()->EndUpdate();
  Selector->SetItemIndex(Load.ItemIndex);
  Selector->OnItemSelect = Load.OnItemSelect;
}
