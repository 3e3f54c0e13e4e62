// Type-ahead in the open list of every picker, fed with real key presses: every printable key
// (the space bar too) adds to the text looked up, modifier and function keys add nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivColorPickerDropDown.h"
#include "grid/dropdowns/RivDetailDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivImagePickerDropDown.h"
#include "grid/dropdowns/RivItemSelector.h"
#include "RealKeyPress.h"

namespace {

// Drives real key presses into the open list of three pickers (image, colour and detail), each
// filled with the same six captions, and checks where the list's index lands. For each picker and
// case the control's choice is set to "Tan", its list is opened and the keys go to the control. A
// manual clock replaces the system clock, so advancing it between cases ends one search before the
// next begins.
const char* const kCaptions[] = {"Green", "Red", "Rose", "Tan", "Light Blue", "Light Green"};

struct Picker {
  const char* name;
  TRivCustomDropDown* control;
  std::function<TRivCustomItemSelector*()> list;
  std::function<void(int)> choose;
};

TEST(PickerTypeAhead, PrintableKeysMakeTheSearchModifierAndFunctionKeysDoNot) {
  TManualClock clock;
  SetClockSource(&clock);
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(100, 100, 400, 300);
  auto* image = New<TRivImagePickerDropDown>(form.get());
  auto* colour = New<TRivColorPickerDropDown>(form.get());
  auto* detail = New<TRivDetailDropDown>(form.get());
  for (const char* c : kCaptions) {
    image->Items()->Add()->SetCaption(c);
    TColorItem* item = colour->Colors()->Add();
    item->SetCaption(c);
    // Count is read after Add, so the colours run 1 to 6 and each item gets its own.
    item->SetColor(static_cast<TColor>(colour->Colors()->Count()));
    detail->Items()->Add()->SetCaption(c);
  }
  const std::vector<Picker> pickers = {
      {"image", image, [&] { return image->ItemSelector(); }, [&](int i) { image->SetItemIndex(i); }},
      {"colour", colour, [&] { return colour->ListSelector(); }, [&](int i) { colour->SetItemIndex(i); }},
      {"detail", detail, [&] { return detail->ItemSelector(); }, [&](int i) { detail->SetItemIndex(i); }}};
  struct Case {
    const char* name;
    std::function<void(TWinControl*)> keys;
    // Index 1 is "Red" in kCaptions; the last case expects 5, "Light Green", which only the space
    // and G tell apart from "Light Blue" at 4.
    int found = 1;  // Red
  };
  const std::vector<Case> cases = {
      {"R alone", [](TWinControl* c) { RealKeyPress(c, 'R', 'r'); }},
      {"Shift then R", [](TWinControl* c) { RealShiftedPress(c, 'R'); }},
      {"F5 then R", [](TWinControl* c) { RealKeyPress(c, VK_F1 + 4); RealKeyPress(c, 'R', 'r'); }},
      {"F12 then R", [](TWinControl* c) { RealKeyPress(c, VK_F1 + 11); RealKeyPress(c, 'R', 'r'); }},
      {"light, space, g",
       [](TWinControl* c) {
         // The key code is the upper-case letter, and for the space it is VK_SPACE; the character
         // sent is the lower-case letter.
         for (char k : String("LIGHT G")) RealKeyPress(c, static_cast<Word>(k), static_cast<char>(std::tolower(k)));
       },
       5},
  };
  int top = 10;
  for (const Picker& p : pickers) {
    p.control->SetParent(form.get());
    p.control->SetBounds(10, top, 160, 24);
    // Stacks the pickers 30 pixels apart so their edits do not overlap.
    top += 30;
  }
  form->Show();
  for (const Picker& p : pickers)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.name) + ": " + c.name);
      // The list opens on "Tan": only a search that finds "Red" moves it.
      p.choose(3);
      p.control->SetFocus();
      p.control->ShowDropDown();
      ASSERT_NE(p.list(), nullptr);
      ASSERT_TRUE(p.control->DropDownForm()->Visible());
      c.keys(p.control);
      // Read from the list rather than the control, since the list is what the search moves.
      EXPECT_EQ(p.list()->ItemIndex(), c.found);
      p.control->HideDropDown(true);
      // The search ends after half a second without a key.
      clock.Advance(600);
      Application->ProcessMessages();
    }
  form.reset();
  SetClockSource(nullptr);
}

}  // namespace
