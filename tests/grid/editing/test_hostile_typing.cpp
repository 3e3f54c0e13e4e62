// Every plain editor type of the grid's inplace editor, typed into character by character
// through the real key path and pasted into, over the hostile texts: whatever the editor holds
// and writes to the cell is valid UTF-8 with every character whole, and a character a filter
// refuses is refused whole.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include "EditingFixture.h"
#include "classlib/Clipbrd.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextCarets.h"
#include "grid/base/ZudAzud.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/editing/GridTransEdit.h"
#include "support/HostileTexts.h"
#include "support/WholeCharTyping.h"

namespace {

const TEditorType kPlainTypes[] = {edNormal,    edNumeric,   edPositiveNumeric, edFloat,       edCapital,
                                   edMixedCase, edPassword,  edLowerCase,       edUpperCase,   edValidChars,
                                   edPositiveFloat};

// Characters that share bytes with others: "©" (C2 A9) is made of the first byte of "¢" and the
// last of "é", so a filter that looks at bytes lets it through.
const String kValidChars = "ab \xC3\xA9\xC2\xA2\xC4\xB1\xF0\x9F\x98\x80";

String PerCharacter(const String& Text, String (*Map)(const String&)) {
  String out;
  for (const String& c : Utf8Characters(Text)) out += Map(c);
  return out;
}

String FirstCharacters(const String& Text, int Count) {
  if (Count <= 0) return Text;
  String out;
  for (const String& c : Utf8Characters(Text)) {
    if (Count-- == 0) break;
    out += c;
  }
  return out;
}

String KeptBy(const String& Text, const String& Allowed) {
  String out;
  for (const String& c : Utf8Characters(Text))
    if (EveryCharacterIn(c, Allowed)) out += c;
  return out;
}

bool AllAscii(const String& Text) {
  return std::all_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class HostileTyping : public EditingGridTest {
 protected:
  void SetUp() override {
    EditingGridTest::SetUp();
    grid->ValidChars = kValidChars;
    grid->OnGetEditorType = [this](TObject*, int, int, TEditorType& editor) { editor = type_; };
    GoTo(1, 1);
  }
  void OpenEmpty() {
    grid->SetCells(1, 1, "");
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
  }
  // What typing Text into an empty cell of the current type keeps, without a length limit.
  String Expected(const String& Text) const {
    switch (type_) {
      case edCapital:
      case edUpperCase: return PerCharacter(Text, UpperCaseEachChar);
      case edLowerCase: return PerCharacter(Text, LowerCaseEachChar);
      case edMixedCase: return CapitalizeWords(Text);
      case edValidChars: return KeptBy(Text, kValidChars);
      default: return Text;
    }
  }
  void CheckKept(const String& Text, const String& Kept, int Limit) {
    EXPECT_TRUE(IsValidUtf8(Kept)) << Kept;
    if (Limit > 0) {
      EXPECT_LE(Utf8CharCount(Kept), Limit) << Kept;
    }
    switch (type_) {
      case edNumeric:
      case edPositiveNumeric:
      case edFloat:
      case edPositiveFloat: EXPECT_TRUE(AllAscii(Kept)) << Kept; break;
      case edValidChars: EXPECT_TRUE(EveryCharacterIn(Kept, kValidChars)) << Kept; [[fallthrough]];
      default:
        EXPECT_EQ(Kept, type_ == edMixedCase ? CapitalizeWords(FirstCharacters(Text, Limit))
                                             : FirstCharacters(Expected(Text), Limit));
    }
  }

  TEditorType type_ = edNormal;
};

TEST_F(HostileTyping, EveryEditorTypeKeepsWholeCharactersTypedOneByOne) {
  // What the editor reports as its text while typing is whole too.
  String halfReported;
  grid->OnEditChange = [&halfReported](TObject*, int, int, String Value) {
    if (!IsValidUtf8(Value)) halfReported = Value;
  };
  for (TEditorType type : kPlainTypes) {
    type_ = type;
    for (int limit : {0, 4}) {
      grid->SetMaxEditLength(limit);
      for (const THostileText& h : HostileTexts()) {
        if (limit == 0 && h.Text.size() > 200) continue;  // the long ones are there for the limit
        SCOPED_TRACE(String(h.Name) + ", editor type " + IntToStr(type) + ", limit " + IntToStr(limit));
        OpenEmpty();
        for (const String& c : Utf8Characters(h.Text)) {
          RealTypeCharacter(c);
          ASSERT_TRUE(IsValidUtf8(Editor()->Text())) << "after " << c;
        }
        CheckKept(h.Text, Editor()->Text(), limit);
        EXPECT_EQ(halfReported, "") << "OnEditChange reported a part of a character";
        halfReported.clear();
        Press(VK_RETURN);
        EXPECT_TRUE(IsValidUtf8(grid->Cells(1, 1)));
      }
    }
  }
}

TEST_F(HostileTyping, EveryEditorTypeTakesAPasteWholeOrNotAtAll) {
  for (TEditorType type : kPlainTypes) {
    type_ = type;
    for (const THostileText& h : HostileTexts()) {
      SCOPED_TRACE(String(h.Name) + ", editor type " + IntToStr(type));
      OpenEmpty();
      Clipboard()->SetAsText(h.Text);
      Press('V', TShiftState{ssCtrl});
      const String kept = Editor()->Text();
      EXPECT_TRUE(IsValidUtf8(kept)) << kept;
      switch (type) {
        case edNumeric:
        case edPositiveNumeric:
        case edFloat:
        case edPositiveFloat: EXPECT_EQ(kept, ""); break;
        case edValidChars: EXPECT_EQ(kept, EveryCharacterIn(h.Text, kValidChars) ? h.Text : String()); break;
        case edCapital: EXPECT_EQ(kept, h.Text); break;  // the paste has no case rule of its own here
        case edUpperCase: EXPECT_EQ(kept, UpperCaseEachChar(h.Text)); break;
        case edLowerCase: EXPECT_EQ(kept, LowerCaseEachChar(h.Text)); break;
        default: EXPECT_EQ(kept, Expected(h.Text));
      }
      EXPECT_EQ(grid->Cells(1, 1), kept) << "a paste writes the cell at once";
      Press(VK_ESCAPE);
    }
  }
  // "©" shares its bytes with "¢" and "é" but is none of the valid characters.
  type_ = edValidChars;
  OpenEmpty();
  Clipboard()->SetAsText("a\xC2\xA9");
  Press('V', TShiftState{ssCtrl});
  EXPECT_EQ(Editor()->Text(), "");
  Press(VK_ESCAPE);
}

// A paste into a case type: the caret after the pasted characters (support/WholeCharTyping.h).
TEST_F(HostileTyping, ACaseTypeSetsTheCaretAfterThePastedCharacters) {
  for (const TCasePaste& c : CasePastes()) {
    const TEditorType type = c.Rule == TCaseRule::Upper   ? edUpperCase
                             : c.Rule == TCaseRule::Mixed ? edMixedCase
                                                          : edLowerCase;
    SCOPED_TRACE(::testing::Message() << "editor type " << type << ", pasted " << c.Pasted);
    type_ = type;
    grid->SetCells(1, 1, c.Before);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    Editor()->SetSelStart(c.SelStart);
    Editor()->SetSelLength(c.SelLength);
    Clipboard()->SetAsText(c.Pasted);
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(Editor()->Text(), c.Text);
    EXPECT_EQ(Editor()->SelStart(), c.WantStart);
    EXPECT_EQ(Editor()->SelLength(), c.WantLength);
    Press(VK_ESCAPE);
  }
}

// An edit mask lays a character into each of its places: a character of several bytes takes one
// place or none, never a part of one.
TEST_F(HostileTyping, AMaskedCellTakesWholeCharactersOrNone) {
  String mask;
  grid->OnGetEditMask = [&mask](TObject*, int, int, String& Value) { Value = mask; };
  for (const String m : {"llll", "l-l;1;_", "cccccc", ">llll", "aaaa;0; "}) {
    mask = m;
    for (const THostileText& h : HostileTexts()) {
      SCOPED_TRACE(String(h.Name) + ", mask " + m);
      OpenEmpty();
      RealTypeText(FirstCharacters(h.Text, 8));
      EXPECT_TRUE(IsValidUtf8(Editor()->Text())) << Editor()->Text();
      Press(VK_BACK);
      EXPECT_TRUE(IsValidUtf8(Editor()->Text())) << Editor()->Text();
      Press(VK_ESCAPE);
      OpenEmpty();
      Clipboard()->SetAsText(h.Text);
      Press('V', TShiftState{ssCtrl});
      EXPECT_TRUE(IsValidUtf8(Editor()->Text())) << Editor()->Text();
      Press(VK_ESCAPE);
    }
  }
}

// Typing, pasting, deleting and moving the caret in any order over characters of every width:
// the editor never holds a part of a character, and never more than its limit.
TEST_F(HostileTyping, AnyMixOfKeysAndPastesKeepsTheTextWhole) {
  const std::vector<String> pieces = {"a", " ", "\xC4\xB1", "\xC3\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                      "e\xCC\x81", "\xC2\xA9", "-", "1", ",", "\xC4\xB0"};
  const bool ok = rc::check("inplace editor keeps whole characters", [&] {
    type_ = *rc::gen::elementOf(std::vector<TEditorType>(std::begin(kPlainTypes), std::end(kPlainTypes)));
    const int limit = *rc::gen::inRange(0, 6);
    grid->SetMaxEditLength(limit);
    if (EditorShown()) Press(VK_ESCAPE);
    OpenEmpty();
    const auto steps = *rc::gen::container<std::vector<std::pair<int, int>>>(
        rc::gen::pair(rc::gen::inRange(0, 8), rc::gen::inRange(0, static_cast<int>(pieces.size()))));
    for (const auto& [what, piece] : steps) {
      switch (what) {
        case 0: Press(VK_BACK); break;
        case 1: Press(VK_LEFT); break;
        case 2: Press(VK_HOME); break;
        case 3: Press(VK_DELETE); break;
        case 4:
          Clipboard()->SetAsText(pieces[static_cast<size_t>(piece)]);
          Press('V', TShiftState{ssCtrl});
          break;
        default: RealTypeText(pieces[static_cast<size_t>(piece)]);
      }
      if (!EditorShown()) Press(VK_F2);
      const String text = Editor()->Text();
      RC_ASSERT(IsValidUtf8(text));
      if (limit > 0) RC_ASSERT(Utf8CharCount(text) <= limit);
    }
    Press(VK_RETURN);
    RC_ASSERT(IsValidUtf8(grid->Cells(1, 1)));
  });
  EXPECT_TRUE(ok);
}

// The grid's special editors, typed into character by character: the spin edits and the number
// edits with a button take no character outside ASCII and refuse each whole, with at most one
// beep; the others keep every character whole, the combo edit within its limit in characters,
// and the combo list moves to the item that starts with the whole character typed.
TEST_F(HostileTyping, SpecialEditorsTakeWholeCharactersOrRefuseThemWhole) {
  grid->AddComboString("\xC3\x84pfel");  // "Äpfel"
  grid->AddComboString("\xC3\x96l");      // "Öl": the same first byte
  grid->AddComboString("\xF0\x9F\x98\x80 smile");
  const TEditorType types[] = {edSpinEdit, edFloatSpinEdit, edComboEdit, edEditBtn, edNumericEditBtn,
                               edFloatEditBtn, edUnitEditBtn};
  String halfReported;
  grid->OnEditChange = [&halfReported](TObject*, int, int, String Value) {
    if (!IsValidUtf8(Value)) halfReported = Value;
  };
  for (TEditorType type : types) {
    type_ = type;
    const bool numbers = type == edSpinEdit || type == edFloatSpinEdit || type == edNumericEditBtn || type == edFloatEditBtn;
    for (int limit : {0, 4}) {
      grid->SetMaxEditLength(limit);
      grid->MaxComboLength = limit;
      for (const THostileText& h : HostileTexts()) {
        if (h.Text.size() > 200) continue;
        SCOPED_TRACE(String(h.Name) + ", editor type " + IntToStr(type) + ", limit " + IntToStr(limit));
        grid->SetCells(1, 1, "");
        Press(VK_F2);
        TWinControl* editor = FocusedControl();
        ASSERT_NE(editor, grid);
        editor->SetText("");
        for (const String& c : Utf8Characters(h.Text)) {
          const int beeps = Application->Hooks.Beeps;
          RealTypeCharacter(c);
          ASSERT_TRUE(IsValidUtf8(editor->Text())) << "after " << c;
          EXPECT_EQ(halfReported, "") << "OnEditChange reported a part of " << c;
          halfReported.clear();
          if (c.size() > 1 && numbers) {
            EXPECT_LE(Application->Hooks.Beeps - beeps, 1) << "a refused character beeps once: " << c;
            if (type == edSpinEdit || type == edNumericEditBtn) {
              EXPECT_EQ(Application->Hooks.Beeps - beeps, 1) << c;
            }
          }
        }
        const String text = editor->Text();
        if (numbers) {
          EXPECT_TRUE(AllAscii(text)) << text;
        } else {
          EXPECT_EQ(text, limit == 0 ? h.Text : h.Text.substr(0, text.size()));
          if (type == edComboEdit && limit > 0) {
            EXPECT_LE(Utf8CharCount(text), limit) << text;
          }
        }
        Press(VK_RETURN);
        if (FocusedControl() != grid) Press(VK_ESCAPE);
        EXPECT_TRUE(IsValidUtf8(grid->Cells(1, 1)));
      }
    }
  }
  grid->SetMaxEditLength(0);
  grid->MaxComboLength = 0;
  type_ = edComboList;
  grid->SetCells(1, 1, "");
  Press(VK_F2);
  ASSERT_EQ(FocusedControl(), grid->EditCombo);
  RealTypeCharacter("\xC3\x96");
  EXPECT_EQ(grid->EditCombo->Text(), "\xC3\x96l") << "the item of the whole character, not of its first byte";
  RealTypeCharacter("\xF0\x9F\x98\x80");
  EXPECT_EQ(grid->EditCombo->Text(), "\xF0\x9F\x98\x80 smile");
  Press(VK_ESCAPE);
}

// A character typed on the grid opens the special editor of the cell, which then takes it: its
// first byte opens the editor and the window system sends the others straight to the editor
// that has the focus, so they must arrive after the first one. The editor then holds the whole
// character (the combo edit after the cell's text), and so does the cell after Enter.
TEST_F(HostileTyping, ACharacterTypedOnTheGridArrivesWholeInTheSpecialEditorItOpens) {
  struct Case {
    TEditorType type;
    bool keepsText;
  };
  const Case cases[] = {{edEditBtn, false},       {edUnitEditBtn, false},    {edComboEdit, true},
                        {edMemoDropDown, false},  {edDetailDropDown, false}, {edNormal, false}};
  for (const Case& c : cases) {
    type_ = c.type;
    for (const String& ch : {String("\xC3\xA9"), String("\xC4\xB1"), String("\xE2\x82\xAC"),
                            String("\xF0\x9F\x98\x80"), String("x")}) {
      SCOPED_TRACE("editor type " + IntToStr(c.type) + ", character " + ch);
      grid->SetCells(1, 1, "old");
      GoTo(1, 1);
      RealTypeCharacter(ch);
      Flush();
      TWinControl* editor = FocusedControl();
      ASSERT_NE(editor, grid);
      const String expected = (c.keepsText ? String("old") : String()) + ch;
      EXPECT_EQ(editor->Text(), expected);
      Press(VK_RETURN);
      Flush();
      if (FocusedControl() != grid) Press(VK_ESCAPE);
      EXPECT_EQ(grid->Cells(1, 1), expected);
    }
  }
}

// The edit laid over a title cell, typed into character by character and pasted into: it holds,
// reports and writes into the cell every character whole, and keeps every one.
TEST_F(HostileTyping, TheFixedCellEditKeepsWholeCharactersTypedAndPasted) {
  // Pasting is the window system's line edit's own work: the form shows again with views.
  Application->SetViewsEnabled(true);
  form_->Hide();
  form_->Show();
  grid->SetFocus();
  String halfReported, validated;
  grid->OnCellValidate = [&validated](TObject*, int, int, String& Value, bool&) { validated = Value; };
  for (const THostileText& h : HostileTexts()) {
    for (bool paste : {false, true}) {
      SCOPED_TRACE(String(h.Name) + (paste ? ", pasted" : ", typed"));
      grid->EditFixedCell(2, 0);
      TGridTransEdit* edit = grid->EditTrans;
      ASSERT_EQ(FocusedControl(), edit);
      edit->OnChange = [&halfReported, edit](TObject*) {
        if (!IsValidUtf8(edit->Text())) halfReported = edit->Text();
      };
      edit->SetText("");
      if (paste) {
        ASSERT_TRUE(RealPasteText(edit, h.Text));
      } else {
        for (const String& c : Utf8Characters(h.Text)) {
          RealTypeCharacter(c);
          ASSERT_TRUE(IsValidUtf8(edit->Text())) << "after " << c;
        }
      }
      EXPECT_EQ(halfReported, "") << "OnChange saw a part of a character";
      halfReported.clear();
      EXPECT_EQ(edit->Text(), h.Text);
      grid->SetFocus();
      EXPECT_EQ(validated, h.Text);
      EXPECT_EQ(grid->Cells(2, 0), h.Text);
    }
  }
}

// Characters the input method composes (a dead key and a letter) reach the editor without a
// key: each meets the character rules of the editor type as a typed one does. An input method
// for words commits several characters at once, plain and multi-byte ones mixed: each meets the
// rules in its turn and the kept ones stand in the order typed.
TEST_F(HostileTyping, ComposedCharactersMeetTheEditorTypesRules) {
  Application->SetViewsEnabled(true);
  form_->Hide();
  form_->Show();
  grid->SetFocus();
  for (TEditorType type : {edNormal, edUpperCase, edLowerCase, edNumeric, edFloat, edValidChars}) {
    type_ = type;
    for (const THostileText& h : HostileTexts()) {
      if (h.Text.size() > 200) continue;
      for (bool atOnce : {false, true}) {
        SCOPED_TRACE(String(h.Name) + ", editor type " + IntToStr(type) + (atOnce ? ", committed at once" : ""));
        OpenEmpty();
        if (atOnce) {
          ASSERT_TRUE(InputMethodCommit(Editor(), h.Text));
        } else {
          for (const String& c : Utf8Characters(h.Text)) ASSERT_TRUE(InputMethodCommit(Editor(), c));
        }
        CheckKept(h.Text, Editor()->Text(), 0);
        Press(VK_ESCAPE);
      }
    }
  }
}

// A character the input method composes while the grid has the focus and no editor is open (a
// dead key and a letter) opens the cell's editor as a typed character does, and the editor
// holds it whole as its first text; so does a word the input method commits at once, each
// character meeting the editor's rules in its turn, and a key that types a character of several
// bytes itself (the dotless i of a Turkish keyboard). An editor for numbers refuses each whole.
TEST_F(HostileTyping, ACharacterComposedOnTheGridOpensTheEditorWithItWhole) {
  Application->SetViewsEnabled(true);
  form_->Hide();
  form_->Show();
  enum TKept { Text, TextAfterOld, Numbers };
  struct Case {
    TEditorType type;
    TKept kept;
  };
  const Case cases[] = {{edNormal, Text},          {edCapital, Text},          {edMixedCase, Text},
                        {edPassword, Text},        {edLowerCase, Text},        {edUpperCase, Text},
                        {edValidChars, Text},      {edComboEdit, TextAfterOld}, {edEditBtn, Text},
                        {edUnitEditBtn, Text},     {edMemoDropDown, Text},     {edNumeric, Numbers},
                        {edPositiveNumeric, Numbers}, {edFloat, Numbers},      {edPositiveFloat, Numbers},
                        {edSpinEdit, Numbers},     {edFloatSpinEdit, Numbers}, {edNumericEditBtn, Numbers},
                        {edFloatEditBtn, Numbers}, {edCalculatorDropDown, Numbers}};
  for (const Case& c : cases) {
    type_ = c.type;
    for (const String& composed : {String("\xC3\xA9"), String("k\xC4\xB1y\xC4\xB1"), String("\xF0\x9F\x98\x80!")}) {
      for (bool key : {false, true}) {
        if (key && Utf8Characters(composed).size() > 1) continue;
        SCOPED_TRACE("editor type " + IntToStr(c.type) + ", " + (key ? "key typing " : "composed ") + composed);
        grid->SetCells(1, 1, "old");
        GoTo(1, 1);
        grid->SetFocus();
        ASSERT_TRUE(key ? RealKeyOfLayout(grid, composed) : InputMethodCommit(grid, composed));
        Flush();
        TWinControl* editor = FocusedControl();
        if (c.kept == Numbers) {
          if (editor != grid) {
            EXPECT_TRUE(AllAscii(editor->Text())) << editor->Text();
            Press(VK_ESCAPE);
            Flush();
          }
          EXPECT_TRUE(IsValidUtf8(grid->Cells(1, 1))) << grid->Cells(1, 1);
          if (FocusedControl() != grid) Press(VK_ESCAPE);
          continue;
        }
        if (editor == grid) {
          ADD_FAILURE() << "no editor opened";
          continue;
        }
        const String expected = (c.kept == TextAfterOld ? String("old") : String()) + Expected(composed);
        EXPECT_EQ(editor->Text(), expected);
        Press(VK_RETURN);
        Flush();
        if (FocusedControl() != grid) Press(VK_ESCAPE);
        EXPECT_EQ(grid->Cells(1, 1), expected);
      }
    }
  }
}

// A length limit counts characters, whichever way they come: typed through the keys, typed on
// the window system's own view, composed by the input method one by one or as a word, pasted.
// A character that does not fit is refused whole, those after it too; a paste into the cell
// editor fits whole or is refused whole, one into an edit or a combo box keeps the characters
// that fit. Texts whose characters take two units of the window system's own text count
// (an emoji) or one (the others) make each limit fall inside and after them.
enum class TWay { Keys, KeysOnView, Composed, ComposedAtOnce, Pasted, PastedOnView };

TEST_F(HostileTyping, ALengthLimitCountsWholeCharactersWhateverWayTheyCome) {
  Application->SetViewsEnabled(true);
  TEdit* edit = New<TEdit>(form_.get());
  edit->SetParent(form_.get());
  edit->SetBounds(0, 370, 200, 21);
  form_->Hide();
  form_->Show();
  grid->SetFocus();
  enum TTarget { CellEditor, PlainEdit, ComboEdit };
  const TWay ways[] = {TWay::Keys, TWay::KeysOnView, TWay::Composed, TWay::ComposedAtOnce, TWay::Pasted, TWay::PastedOnView};
  const String texts[] = {"ab\xF0\x9F\x98\x80", "abc\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                          "k\xC4\xB1y\xC4\xB1", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "ab"};
  for (TTarget target : {CellEditor, PlainEdit, ComboEdit}) {
    for (int limit : {3, 4}) {
      grid->SetMaxEditLength(limit);
      grid->MaxComboLength = limit;
      edit->SetMaxLength(limit);
      for (TWay way : ways) {
        for (const String& text : texts) {
          SCOPED_TRACE(::testing::Message() << "target " << target << ", limit " << limit << ", way "
                                            << static_cast<int>(way) << ", text " << text);
          TWinControl* control = edit;
          if (target == PlainEdit) {
            edit->SetText("");
            edit->SetFocus();
          } else {
            type_ = target == CellEditor ? edNormal : edComboEdit;
            grid->SetCells(1, 1, "");
            GoTo(1, 1);
            grid->SetFocus();
            Press(VK_F2);
            control = FocusedControl();
            ASSERT_NE(control, grid);
            control->SetText("");
          }
          ASSERT_EQ(FocusedControl(), control);
          switch (way) {
            case TWay::Keys: RealTypeText(text); break;
            case TWay::KeysOnView:
              for (const String& c : Utf8Characters(text)) ASSERT_TRUE(RealKeyOfLayout(control, c));
              break;
            case TWay::Composed:
              for (const String& c : Utf8Characters(text)) ASSERT_TRUE(InputMethodCommit(control, c));
              break;
            case TWay::ComposedAtOnce: ASSERT_TRUE(InputMethodCommit(control, text)); break;
            case TWay::Pasted:
              Clipboard()->SetAsText(text);
              Press('V', TShiftState{ssCtrl});
              break;
            case TWay::PastedOnView: ASSERT_TRUE(RealPasteText(control, text)); break;
          }
          const bool wholeOrNone = target == CellEditor && (way == TWay::Pasted || way == TWay::PastedOnView);
          const String expected = !wholeOrNone                         ? FirstCharacters(text, limit)
                                  : Utf8CharCount(text) <= limit ? text
                                                                       : String();
          if (way == TWay::Pasted && target != CellEditor) continue;  // only a view pastes there
          EXPECT_TRUE(IsValidUtf8(control->Text())) << control->Text();
          EXPECT_EQ(control->Text(), expected);
          if (target == PlainEdit) {
            EXPECT_EQ(edit->SelStart(), static_cast<int>(expected.size())) << "the caret after the kept characters";
            continue;
          }
          Press(VK_RETURN);
          Flush();
          if (FocusedControl() != grid) Press(VK_ESCAPE);
          EXPECT_EQ(grid->Cells(1, 1), expected);
        }
      }
    }
  }
}

// A paste on the edit's own view between characters of every width: the characters that fit go
// in where the caret stands, whole, the caret after them, the text around them kept.
TEST_F(HostileTyping, APasteBetweenCharactersKeepsWhatFitsWhereTheCaretStands) {
  Application->SetViewsEnabled(true);
  TEdit* edit = New<TEdit>(form_.get());
  edit->SetParent(form_.get());
  form_->Hide();
  form_->Show();
  struct Case {
    const char* Before;
    int Caret;  // bytes
    const char* Pasted;
    int Limit;
    const char* Want;
    int WantCaret;  // bytes
  };
  const Case cases[] = {
      {"x\xF0\x9F\x98\x80", 1, "ab", 4, "xab\xF0\x9F\x98\x80", 3},
      {"x\xF0\x9F\x98\x80", 1, "a\xF0\x9F\x98\x80" "b", 3, "xa\xF0\x9F\x98\x80", 2},
      {"ab", 0, "ab", 3, "aab", 1},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4, "\xC4\xB1\xF0\x9F\x98\x80", 3, "\xF0\x9F\x98\x80\xC4\xB1\xF0\x9F\x98\x80", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Before << " + " << c.Pasted << ", limit " << c.Limit);
    edit->SetMaxLength(c.Limit);
    edit->SetText(c.Before);
    edit->SetFocus();
    edit->SetSelStart(c.Caret);
    ASSERT_TRUE(RealPasteText(edit, c.Pasted));
    EXPECT_EQ(edit->Text(), c.Want);
    EXPECT_EQ(edit->SelStart(), c.WantCaret);
  }
}

}  // namespace
