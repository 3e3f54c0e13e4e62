// A list drop-down for the tests of the multi-column and grid drop-downs: on the form at
// (10, 10), 200 x 24, with a "Fruit" and a "Code" column and one item per name (its code the
// upper-case first letter).
#pragma once

#include <cctype>
#include <initializer_list>

#include "classlib/Forms.h"

template <class TDropDown>
TDropDown* FruitDropDown(TForm* Form, std::initializer_list<const char*> Names) {
  auto* dd = New<TDropDown>(Form);
  dd->SetParent(Form);
  dd->SetBounds(10, 10, 200, 24);
  dd->Columns()->Add()->Header = "Fruit";
  dd->Columns()->Add()->Header = "Code";
  for (const char* name : Names) {
    auto* item = dd->Items()->Add();
    item->Text()->Add(name);
    item->Text()->Add(String(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))));
  }
  dd->EndUpdate();
  return dd;
}
