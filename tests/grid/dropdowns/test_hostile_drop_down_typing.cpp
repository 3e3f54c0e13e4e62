// The drop-down edit of every edit type, typed into character by character through the real key
// path and pasted into, over the hostile texts: whatever it holds is valid UTF-8 with every
// character whole, within its length limit in characters, and a character its filter refuses
// is refused whole.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <memory>

#include "classlib/Clipbrd.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/ZudAzud.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/dropdowns/RivCalculatorDropdown.h"
#include "grid/dropdowns/RivColorPickerDropDown.h"
#include "grid/dropdowns/RivDetailDropDown.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivImagePickerDropDown.h"
#include "grid/dropdowns/RivMemoDropDown.h"
#include "grid/dropdowns/RivMultiColumnDropDown.h"
#include "support/HostileTexts.h"
#include "support/WholeCharTyping.h"

namespace {

const TDropDownEditType kEditTypes[] = {etString,   etNumeric, etFloat, etUppercase,    etMixedCase,  etLowerCase,
                                        etPassword, etMoney,   etRange, etHex,          etAlphaNumeric, etValidChars};

// "©" (C2 A9) is made of the first byte of "¢" and the last of "é": a filter that looks at bytes
// lets it through.
const String kValidChars = "ab \xC3\xA9\xC2\xA2\xC4\xB1\xF0\x9F\x98\x80";

String FirstCharacters(const String& Text, int Count) {
  String out;
  for (const String& c : Utf8Characters(Text)) {
    if (Count-- == 0) break;
    out += c;
  }
  return out;
}

struct HostileDropDownTyping : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivCustomDropDown* dd = nullptr;
  void SetUp() override {
    dd = New<TRivCustomDropDown>(form.get());
    dd->SetParent(form.get());
    dd->SetValidChars(kValidChars);
    form->Show();
    dd->SetFocus();
  }
  void TearDown() override {
    form.reset();
    ResetFormatSettings();
  }
  void Start(TDropDownEditType Type, int Limit) {
    dd->SetEditType(Type);
    dd->SetMaxLength(Limit);
    dd->SetText("");
    dd->SetFocus();
  }
  // What a text typed whole into an empty edit of the type keeps, without a limit.
  static bool Kept(TDropDownEditType Type, const String& Text, String& Out) {
    Out.clear();
    for (const String& c : Utf8Characters(Text)) {
      switch (Type) {
        case etString:
        case etPassword: Out += c; break;
        case etUppercase: Out += UpperCaseEachChar(c); break;
        case etLowerCase: Out += LowerCaseEachChar(c); break;
        case etValidChars:
          if (EveryCharacterIn(c, kValidChars)) Out += c;
          break;
        default: return false;  // no exact expectation: the number types reformat
      }
    }
    return true;
  }
};

TEST_F(HostileDropDownTyping, EveryEditTypeKeepsWholeCharactersTypedOneByOne) {
  for (TDropDownEditType type : kEditTypes) {
    for (int limit : {0, 4}) {
      for (const THostileText& h : HostileTexts()) {
        if (limit == 0 && h.Text.size() > 200) continue;
        SCOPED_TRACE(String(h.Name) + ", edit type " + IntToStr(type) + ", limit " + IntToStr(limit));
        Start(type, limit);
        for (const String& c : Utf8Characters(h.Text)) {
          RealTypeCharacter(c);
          ASSERT_TRUE(IsValidUtf8(dd->Text())) << "after " << c;
        }
        const String text = dd->Text();
        // (The number types lay out what is typed, with separators, past the limit of the typed.)
        String kept;
        const bool textType = Kept(type, h.Text, kept) || type == etMixedCase;
        if (limit > 0 && textType) {
          EXPECT_LE(Utf8CharCount(text), limit) << text;
        }
        if (type == etValidChars) {
          EXPECT_TRUE(EveryCharacterIn(text, kValidChars)) << text;
        }
        if (type == etMixedCase) {
          EXPECT_EQ(text, CapitalizeWords(h.Text).substr(0, text.size()));
        }
        if (Kept(type, h.Text, kept)) {
          EXPECT_EQ(text, limit > 0 ? FirstCharacters(kept, limit) : kept);
        }
      }
    }
  }
}

TEST_F(HostileDropDownTyping, EveryEditTypeTakesAPasteWholeOrNotAtAll) {
  for (TDropDownEditType type : kEditTypes) {
    for (int limit : {0, 300}) {
      for (const THostileText& h : HostileTexts()) {
        SCOPED_TRACE(String(h.Name) + ", edit type " + IntToStr(type) + ", limit " + IntToStr(limit));
        Start(type, limit);
        Clipboard()->SetAsText(h.Text);
        dd->Perform(WM_PASTE, 0, 0);
        const String text = dd->Text();
        EXPECT_TRUE(IsValidUtf8(text)) << text;
        if (type == etValidChars || type == etAlphaNumeric) {
          EXPECT_EQ(text, EveryCharacterIn(h.Text, kValidChars + "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                              ? h.Text : String());
        }
        // The limit counts characters: every hostile text fits 300 of them.
        if (type == etString) {
          EXPECT_EQ(text, h.Text);
        }
      }
    }
  }
  Start(etValidChars, 0);
  Clipboard()->SetAsText("a\xC2\xA9");
  dd->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(dd->Text(), "") << "\"\xC2\xA9\" is no valid character";
}

// A paste into a case type: the caret after the pasted characters (support/WholeCharTyping.h).
TEST_F(HostileDropDownTyping, ACaseTypeSetsTheCaretAfterThePastedCharacters) {
  for (const TCasePaste& c : CasePastes()) {
    const TDropDownEditType type = c.Rule == TCaseRule::Upper   ? etUppercase
                                   : c.Rule == TCaseRule::Mixed ? etMixedCase
                                                                : etLowerCase;
    SCOPED_TRACE(::testing::Message() << "edit type " << type << ", pasted " << c.Pasted);
    Start(type, 0);
    dd->SetText(c.Before);
    dd->SetSelStart(c.SelStart);
    dd->SetSelLength(c.SelLength);
    Clipboard()->SetAsText(c.Pasted);
    dd->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(dd->Text(), c.Text);
    EXPECT_EQ(dd->SelStart(), c.WantStart);
    EXPECT_EQ(dd->SelLength(), c.WantLength);
  }
}

// Typing, deleting, moving the caret and pasting in any order: never a part of a character,
// never more characters than the limit.
TEST_F(HostileDropDownTyping, AnyMixOfKeysAndPastesKeepsTheTextWhole) {
  const std::vector<String> pieces = {"a", " ", "\xC4\xB1", "\xC3\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                      "e\xCC\x81", "\xC2\xA9", "-", "1", ".", "\xC4\xB0"};
  const bool ok = rc::check("drop-down edit keeps whole characters", [&] {
    Start(*rc::gen::elementOf(std::vector<TDropDownEditType>(std::begin(kEditTypes), std::end(kEditTypes))),
          *rc::gen::inRange(0, 6));
    const auto steps = *rc::gen::container<std::vector<std::pair<int, int>>>(
        rc::gen::pair(rc::gen::inRange(0, 8), rc::gen::inRange(0, static_cast<int>(pieces.size()))));
    for (const auto& [what, piece] : steps) {
      switch (what) {
        case 0:
          KeyInput(dd, WM_KEYDOWN, VK_BACK);
          KeyInput(dd, WM_CHAR, '\b');
          KeyInput(dd, WM_KEYUP, VK_BACK);
          break;
        case 1: KeyInput(dd, WM_KEYDOWN, VK_LEFT); KeyInput(dd, WM_KEYUP, VK_LEFT); break;
        case 2: KeyInput(dd, WM_KEYDOWN, VK_HOME); KeyInput(dd, WM_KEYUP, VK_HOME); break;
        case 3: KeyInput(dd, WM_KEYDOWN, VK_DELETE); KeyInput(dd, WM_KEYUP, VK_DELETE); break;
        case 4:
          Clipboard()->SetAsText(pieces[static_cast<size_t>(piece)]);
          dd->Perform(WM_PASTE, 0, 0);
          break;
        default: RealTypeText(pieces[static_cast<size_t>(piece)]);
      }
      RC_ASSERT(IsValidUtf8(dd->Text()));
      // The limit holds for what is typed and pasted; a float or money value is formatted again
      // after the paste fitted, and the thousand separators that adds are not counted ("110"
      // and a pasted "1" fit 4 and show as "1,110").
      const bool reformats = dd->EditType() == etFloat || dd->EditType() == etMoney;
      if (dd->MaxLength() > 0 && !reformats) RC_ASSERT(Utf8CharCount(dd->Text()) <= dd->MaxLength());
    }
  });
  EXPECT_TRUE(ok);
}

// The memo drop-down, typed into at its summary (which edits the memo's first line) and in its
// pop-up memo, character by character: every line keeps every character whole.
TEST(HostileMemoDropDownTyping, TheSummaryAndThePopUpMemoKeepWholeCharacters) {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(100, 100, 400, 300);
  auto* dd = New<TRivMemoDropDown>(form.get());
  dd->SetParent(form.get());
  dd->SetBounds(10, 10, 200, 24);
  form->Show();
  for (const THostileText& h : HostileTexts()) {
    if (h.Text.size() > 200) continue;
    SCOPED_TRACE(h.Name);
    dd->SetFocus();
    dd->MemoText()->SetText("first line\r\nsecond line");
    dd->SetSelStart(static_cast<int>(String("first line").size()));
    dd->SetSelLength(0);
    RealTypeText(h.Text);
    // (The summary takes as many characters as it shows.)
    const String first = dd->MemoText()->Strings(0);
    EXPECT_TRUE(IsValidUtf8(first)) << first;
    EXPECT_EQ(first, "first line" + h.Text.substr(0, first.size() - 10));
    EXPECT_TRUE(IsValidUtf8(dd->EditText())) << dd->EditText();

    dd->MemoText()->SetText("x");
    dd->ShowDropDown();
    ASSERT_TRUE(dd->DropDownForm()->Visible());
    dd->Memo()->SetFocus();
    dd->Memo()->SetSelStart(1);
    for (const String& c : Utf8Characters(h.Text)) {
      RealTypeCharacter(c);
      ASSERT_TRUE(IsValidUtf8(dd->Memo()->Text())) << "after " << c;
    }
    Word f4 = VK_F4;
    dd->ControlKeyDown(f4, TShiftState());
    EXPECT_EQ(dd->MemoText()->Strings(0), "x" + h.Text);
    EXPECT_TRUE(IsValidUtf8(dd->EditText())) << dd->EditText();
  }
}

// The memo drop-down pasted into and given composed characters, at its summary (a paste as the
// message, a commit of the input method into its view) and in its pop-up memo (a paste and a
// commit into the memo's view): every line keeps every character whole, and all of them.
TEST(HostileMemoDropDownTyping, PastedAndComposedTextKeepsWholeCharacters) {
  Application->SetViewsEnabled(true);
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(100, 100, 400, 300);
  auto* dd = New<TRivMemoDropDown>(form.get());
  dd->SetParent(form.get());
  dd->SetBounds(10, 10, 200, 24);
  form->Show();
  for (const THostileText& h : HostileTexts()) {
    for (bool paste : {true, false}) {
      SCOPED_TRACE(String(h.Name) + (paste ? ", pasted" : ", composed"));
      dd->SetFocus();
      dd->MemoText()->SetText("first line\r\nsecond line");
      dd->SetSelStart(static_cast<int>(String("first line").size()));
      dd->SetSelLength(0);
      if (paste) {
        Clipboard()->SetAsText(h.Text);
        dd->Perform(WM_PASTE, 0, 0);
      } else {
        ASSERT_TRUE(InputMethodCommit(dd, h.Text));
      }
      const String first = dd->MemoText()->Strings(0);
      EXPECT_TRUE(IsValidUtf8(first)) << first;
      // (Typing stops where the summary is full; a paste goes in whole.)
      EXPECT_EQ(first, "first line" + (paste ? h.Text : h.Text.substr(0, first.size() - 10)));
      EXPECT_TRUE(IsValidUtf8(dd->EditText())) << dd->EditText();

      dd->MemoText()->Clear();
      dd->ShowDropDown();
      ASSERT_TRUE(dd->DropDownForm()->Visible());
      dd->Memo()->SetFocus();
      if (paste) {
        ASSERT_TRUE(RealPasteText(dd->Memo(), h.Text));
      } else {
        ASSERT_TRUE(InputMethodCommit(dd->Memo(), h.Text));
      }
      Word f4 = VK_F4;
      dd->ControlKeyDown(f4, TShiftState());
      EXPECT_EQ(dd->MemoText()->Strings(0), h.Text);
      EXPECT_TRUE(IsValidUtf8(dd->EditText())) << dd->EditText();
    }
  }
}

// Whether the selection of Edit starts and ends between characters.
template <class TEditControl>
bool SelectionWhole(TEditControl* Edit) {
  const String text = Edit->Text();
  const int start = Edit->SelStart(), end = start + Edit->SelLength();
  return IsValidUtf8(text.substr(0, static_cast<size_t>(start))) && IsValidUtf8(text.substr(0, static_cast<size_t>(end)));
}

// The calculator, with its keypad closed and open: a typed character of several bytes is no
// key of it and leaves the display as it was, with one beep at most; the display never holds a
// byte outside ASCII.
TEST(HostileCalculatorTyping, ACharacterOfSeveralBytesLeavesTheDisplayWhole) {
  FormatSettings.DecimalSeparator = '.';
  FormatSettings.ThousandSeparator = ',';
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(100, 100, 400, 300);
  auto* calc = New<TRivCalculatorDropdown>(form.get());
  calc->SetParent(form.get());
  calc->SetBounds(10, 10, 200, 24);
  form->Show();
  for (bool open : {false, true}) {
    for (const THostileText& h : HostileTexts()) {
      SCOPED_TRACE(String(h.Name) + (open ? ", keypad open" : ", keypad closed"));
      calc->SetFocus();
      calc->SetValue(12);
      if (open) calc->ShowDropDown();
      for (const String& c : Utf8Characters(h.Text)) {
        const String before = calc->EditText();
        const int beeps = Application->Hooks.Beeps;
        RealTypeCharacter(c);
        ASSERT_TRUE(IsValidUtf8(calc->EditText())) << "after " << c;
        ASSERT_TRUE(std::all_of(calc->EditText().begin(), calc->EditText().end(),
                                [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
            << calc->EditText();
        if (c.size() > 1) {
          EXPECT_EQ(calc->EditText(), before) << c;
          EXPECT_LE(Application->Hooks.Beeps - beeps, 1) << c;
        }
      }
      if (open) calc->HideDropDown(true);
    }
  }
  ResetFormatSettings();
}

// The multi-column drop-down over items named by the hostile texts: typed character by
// character into its pop-up list (the lookup) and into its edit (the completion), it holds and
// selects whole characters only and ends on the item typed.
TEST(HostileMultiColumnTyping, TheLookupAndTheCompletionTakeWholeCharacters) {
  using namespace RivMultiColumnDropDown;
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(50, 50, 500, 300);
  auto* dd = New<TRivMultiColumnDropDown>(form.get());
  dd->SetParent(form.get());
  dd->SetBounds(10, 10, 200, 24);
  dd->Columns()->Add()->Header = "Name";
  dd->Columns()->Add()->Header = "Code";
  for (const String& decoy : {String("\xC3\x84pfel"), String("\xC3\x96l")}) dd->Items()->Add()->Text()->Add(decoy);
  for (const THostileText& h : HostileTexts()) {
    TDropDownItem* item = dd->Items()->Add();
    item->Text()->Add(h.Text);
    item->Text()->Add(h.Name);
  }
  dd->EndUpdate();
  form->Show();
  // What the control reports while a character's bytes arrive is whole too.
  String halfReported;
  auto report = [&halfReported, dd](TObject*) {
    if (!IsValidUtf8(dd->Text()) || !SelectionWhole(dd))
      halfReported = dd->Text() + " at " + IntToStr(dd->SelStart()) + "+" + IntToStr(dd->SelLength());
  };
  dd->OnChange = report;
  dd->OnSelect = report;
  for (size_t i = 0; i < HostileTexts().size(); ++i) {
    const THostileText& h = HostileTexts()[i];
    for (bool inList : {true, false}) {
      SCOPED_TRACE(String(h.Name) + (inList ? ", typed into the list" : ", typed into the edit"));
      dd->SetFocus();
      dd->SetText("");
      if (inList) {
        dd->ShowDropDown();
        ASSERT_TRUE(dd->DropDownForm()->Visible());
        dd->ColGrid()->SetFocus();
        ASSERT_EQ(FocusedControl(), dd->ColGrid());
      }
      for (const String& c : Utf8Characters(h.Text)) {
        RealTypeCharacter(c);
        ASSERT_TRUE(IsValidUtf8(dd->Text())) << "after " << c;
        ASSERT_TRUE(SelectionWhole(dd)) << "after " << c << ": " << dd->SelStart() << "+" << dd->SelLength();
        if (inList) {
          ASSERT_TRUE(IsValidUtf8(dd->LookupEntry())) << "after " << c;
        }
      }
      EXPECT_EQ(halfReported, "");
      halfReported.clear();
      EXPECT_EQ(dd->Text(), h.Text);
      EXPECT_EQ(dd->ItemIndex(), static_cast<int>(i) + 2);
      if (inList) dd->HideDropDown(true);
    }
  }
}

// The colour picker, focused or open, typed the name of one of its colours (the name as it
// shows): every character counts, also those without a key of their own, and the choice ends
// on that colour.
TEST(HostileColorPickerTyping, TypingAColourNameFindsItWithEveryCharacter) {
  TManualClock clock;
  SetClockSource(&clock);
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(100, 100, 400, 300);
  auto* picker = New<TRivColorPickerDropDown>(form.get());
  picker->SetParent(form.get());
  picker->SetBounds(10, 10, 160, 24);
  picker->AddDefaultColors();
  const int first = picker->Colors()->Count();
  for (const THostileText& h : HostileTexts()) {
    TColorItem* item = picker->Colors()->Add();
    item->SetCaption(h.Text);
    item->SetColor(0x102030);
  }
  form->Show();
  // (Closed, the picker searches the list its pop-up was given at its last opening.)
  for (bool open : {true, false}) {
    for (size_t i = 0; i < HostileTexts().size(); ++i) {
      const THostileText& h = HostileTexts()[i];
      SCOPED_TRACE(String(h.Name) + (open ? ", open" : ", closed"));
      picker->SetFocus();
      if (open) picker->ShowDropDown();
      RealTypeText(Trim(HTMLToPlainText(h.Text)));
      EXPECT_EQ(picker->ListSelector()->ItemIndex(), first + static_cast<int>(i));
      EXPECT_EQ(picker->ItemIndex(), first + static_cast<int>(i));
      if (open) picker->HideDropDown(true);
      // The search ends half a second after it began.
      clock.Advance(600);
      Application->ProcessMessages();
    }
  }
  form.reset();
  SetClockSource(nullptr);
}

// Typed as a person types (the real key path) or committed by the input method to the edit's
// line edit, one character at a time.
void TypeThrough(bool InputMethod, TWinControl* Edit, const String& Text) {
  for (const String& c : Utf8Characters(Text)) {
    if (InputMethod) {
      ASSERT_TRUE(InputMethodCommit(Edit, c));
    } else {
      RealTypeCharacter(c);
    }
  }
}

// The image picker, focused or open, typed the caption of one of its items (as it shows):
// every character counts, also those without a key of their own, by key or by input method.
TEST(HostileImagePickerTyping, TypingACaptionFindsItWithEveryCharacter) {
  TManualClock clock;
  SetClockSource(&clock);
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(100, 100, 400, 300);
  auto* picker = New<TRivImagePickerDropDown>(form.get());
  picker->SetParent(form.get());
  picker->SetBounds(10, 10, 160, 24);
  // Decoys that a search missing a character without a key would find instead.
  for (const char* decoy : {"K", "I", "STRA", "SMILE  HERE", "CAFE"}) picker->Items()->Add()->SetCaption(decoy);
  const int first = picker->Items()->Count();
  for (const THostileText& h : HostileTexts()) picker->Items()->Add()->SetCaption(h.Text);
  // The input method commits to the window system's own line edit of the edit.
  Application->SetViewsEnabled(true);
  form->Show();
  // (Closed, the picker searches the list its pop-up was given at its last opening.)
  for (bool inputMethod : {false, true}) {
    for (bool open : {true, false}) {
      for (size_t i = 0; i < HostileTexts().size(); ++i) {
        const THostileText& h = HostileTexts()[i];
        SCOPED_TRACE(String(h.Name) + (open ? ", open" : ", closed") + (inputMethod ? ", input method" : ""));
        picker->SetFocus();
        if (open) picker->ShowDropDown();
        TypeThrough(inputMethod, picker, Trim(HTMLToPlainText(h.Text)));
        EXPECT_EQ(picker->ItemSelector()->ItemIndex(), first + static_cast<int>(i));
        EXPECT_EQ(picker->ItemIndex(), first + static_cast<int>(i));
        if (open) picker->HideDropDown(false);
        clock.Advance(600);
        Application->ProcessMessages();
      }
    }
  }
  form.reset();
  SetClockSource(nullptr);
}

// The detail drop-down over items captioned with the hostile texts: typed into its open list,
// every character goes into the list's search (and none into the edit), also those without a
// key of their own; typed or committed by the input method into its edit, the completion ends
// on the item typed.
TEST(HostileDetailTyping, TheListSearchAndTheCompletionTakeEveryCharacter) {
  TManualClock clock;
  SetClockSource(&clock);
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(100, 100, 400, 300);
  auto* dd = New<TRivDetailDropDown>(form.get());
  dd->SetParent(form.get());
  dd->SetBounds(10, 10, 160, 24);
  for (const char* decoy : {"K", "I", "STRA", "SMILE  HERE", "CAFE"}) dd->Items()->Add()->SetCaption(decoy);
  const int first = dd->Items()->Count();
  for (const THostileText& h : HostileTexts()) dd->Items()->Add()->SetCaption(h.Text);
  // The input method commits to the window system's own line edit of the edit.
  Application->SetViewsEnabled(true);
  form->Show();
  for (size_t i = 0; i < HostileTexts().size(); ++i) {
    const THostileText& h = HostileTexts()[i];
    SCOPED_TRACE(String(h.Name) + ", typed into the open list");
    dd->SetFocus();
    dd->SetText("");
    dd->ShowDropDown();
    ASSERT_TRUE(dd->DroppedDown());
    ASSERT_EQ(FocusedControl(), dd->ItemSelector());
    TypeThrough(false, nullptr, Trim(HTMLToPlainText(h.Text)));
    EXPECT_EQ(dd->ItemSelector()->ItemIndex(), first + static_cast<int>(i));
    EXPECT_EQ(dd->Text(), h.Text);
    dd->HideDropDown(false);
    EXPECT_EQ(dd->ItemIndex(), first + static_cast<int>(i));
    clock.Advance(600);
    Application->ProcessMessages();
  }
  for (bool inputMethod : {false, true}) {
    for (size_t i = 0; i < HostileTexts().size(); ++i) {
      const THostileText& h = HostileTexts()[i];
      SCOPED_TRACE(String(h.Name) + ", typed into the edit" + (inputMethod ? " by the input method" : ""));
      dd->SetFocus();
      dd->SetItemIndex(-1);
      dd->SetText("");
      TypeThrough(inputMethod, dd, h.Text);
      EXPECT_EQ(dd->Text(), h.Text);
      EXPECT_EQ(dd->ItemIndex(), first + static_cast<int>(i));
    }
  }
  form.reset();
  SetClockSource(nullptr);
}

}  // namespace
