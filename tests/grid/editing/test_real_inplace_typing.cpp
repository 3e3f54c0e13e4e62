// Typing into the data grid under the real window system: the column grows with the text
// while size-while-typing is on, the keypad's decimal key types the regional separator, and a
// combo editor that sizes its list to its items opens.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/RivErodovOzar.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

class RealInplaceTyping : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<Scope>();
    form_.reset(New<TForm>(nullptr));
    form_->SetBounds(100, 100, 620, 300);
    grid_ = New<TRivErodovOzar>(form_.get());
    grid_->SetParent(form_.get());
    grid_->SetBounds(0, 0, 600, 260);
    grid_->SetColCount(4);
    grid_->SetRowCount(5);
    grid_->SetOptions(grid_->Options() + goEditing);
    form_->Show();
    Settle();
    const TRect r = grid_->CellRect(1, 2);
    ClickAt(grid_, r.Left + 5, r.Top + 5);
  }
  void TearDown() override {
    form_.reset();
    scope_.reset();
    ResetFormatSettings();
  }

  std::unique_ptr<Scope> scope_;
  std::unique_ptr<TForm> form_;
  TRivErodovOzar* grid_ = nullptr;
};

TEST_F(RealInplaceTyping, TheColumnGrowsWithTheTypedTextAndTheEditorWithIt) {
  grid_->SizeWhileTyping()->Width = true;
  const int before = grid_->ColWidths(1);
  Type(grid_, "a text far wider than the column was");
  TInplaceEdit* editor = grid_->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(HasFocus(editor));
  EXPECT_GT(grid_->ColWidths(1), before + 100);
  EXPECT_EQ(ViewBounds(editor).Width(), grid_->ColWidths(1) - 1) << "the editor on screen covers the cell";
  Key(editor, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 2), "a text far wider than the column was");
}

// A block merged over two columns never narrows while a-z is typed into it.
TEST_F(RealInplaceTyping, TypingIntoAMergedBlockNeverNarrowsIt) {
  Key(grid_, VK_ESCAPE);
  grid_->SizeWhileTyping()->Width = true;
  grid_->SetCells(2, 1, "some text");
  grid_->MergeCells(1, 3, 2, 1);
  const TRect r = grid_->CellRect(1, 3);
  ClickAt(grid_, r.Left + 5, r.Top + 5);
  const auto blockWidth = [&] { return grid_->ColWidths(1) + grid_->ColWidths(2); };
  int previous = blockWidth();
  for (char c = 'a'; c <= 'z'; ++c) {
    Type(grid_, String(1, c));
    EXPECT_GE(blockWidth(), previous) << "after " << c;
    previous = blockWidth();
  }
  TInplaceEdit* editor = grid_->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(HasFocus(editor));
  EXPECT_EQ(ViewBounds(editor).Width(), blockWidth() - 1) << "the editor on screen covers the block";
  Key(editor, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 3), "abcdefghijklmnopqrstuvwxyz");
}

// Each character typed reaches OnKeyPress once, the one that opens the editor too; a character
// of several bytes once per byte, also when its first byte opens the editor.
TEST_F(RealInplaceTyping, EachTypedCharacterIsReportedOnce) {
  for (const String typed : {"abc", "\xC3\xA9", "\xC3\xA9" "b\xC3\xA9"}) {
    SCOPED_TRACE(typed);
    String pressed;
    grid_->OnKeyPress = [&](TObject*, char& Key) { pressed += Key; };
    Type(grid_, typed);
    TInplaceEdit* editor = grid_->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(pressed, typed);
    EXPECT_EQ(ShownText(editor), typed);
    grid_->OnKeyPress = nullptr;
    Key(editor, VK_ESCAPE);
  }
}

// A letter the keyboard types without a key code of its own ("ü", "é") brings no key-up; what
// follows a key's release follows it all the same: the lookup completes and the column grows.
TEST_F(RealInplaceTyping, ALetterWithoutAKeyOfItsOwnCompletesAndGrowsTheColumn) {
  grid_->Lookup = true;
  grid_->LookupItems()->Add("Z\xC3\xBCrich");
  grid_->LookupItems()->Add("\xC3\x96lfeld");
  Type(grid_, "Z\xC3\xBC");
  TInplaceEdit* editor = grid_->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(ShownText(editor), "Z\xC3\xBCrich");
  EXPECT_EQ(editor->SelText(), "rich");
  Key(editor, VK_ESCAPE);
  Key(grid_, VK_RIGHT);
  Type(grid_, "\xC3\x96");
  EXPECT_EQ(ShownText(editor), "\xC3\x96lfeld") << "the letter that opens the editor completes too";
  Key(editor, VK_ESCAPE);
  grid_->Lookup = false;
  grid_->SizeWhileTyping()->Width = true;
  Key(grid_, VK_RIGHT);
  const int before = grid_->ColWidths(grid_->Col());
  String letters;
  for (int i = 0; i < 30; ++i) letters += "\xC3\xA9";
  Type(grid_, letters);
  EXPECT_GT(grid_->ColWidths(grid_->Col()), before + 60);
  Key(editor, VK_ESCAPE);
}

// A cell with an edit mask is edited through it: its blank and literal places show, a
// character the mask refuses stays out whole, and auto-advance moves on only once the mask is
// filled. The cell keeps the literals as the mask's save-literals flag says; a cell without a
// mask stays a plain text box.
TEST_F(RealInplaceTyping, AMaskedCellIsFilledBeforeAutoAdvanceMovesOn) {
  const String masks[] = {"", "99;0;_", "99-99;1;_", "99-99;0;_", ""};
  grid_->SetColCount(5);
  grid_->OnGetEditMask = [&masks](TObject*, int ACol, int, String& Value) { Value = masks[ACol]; };
  grid_->Navigation()->SetAdvanceAuto(true);
  Key(grid_, VK_ESCAPE);
  Key(grid_, VK_F2);
  TInplaceEdit* editor = grid_->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(HasFocus(editor));
  EXPECT_EQ(ShownText(editor), "__");
  Type(grid_, "a\xC3\xA9");
  EXPECT_EQ(ShownText(editor), "__") << "no letter has a place in the mask";
  Type(grid_, "1");
  EXPECT_EQ(ShownText(editor), "1_");
  EXPECT_EQ(grid_->Col(), 1) << "a blank place is left";
  Type(grid_, "2");
  EXPECT_EQ(grid_->Cells(1, 2), "12");
  ASSERT_EQ(grid_->Col(), 2) << "moves on after the second digit";
  ASSERT_TRUE(HasFocus(editor)) << "and edits the next cell";
  EXPECT_EQ(ShownText(editor), "__-__");
  Type(grid_, "1234");
  EXPECT_EQ(grid_->Cells(2, 2), "12-34");
  ASSERT_EQ(grid_->Col(), 3);
  Type(grid_, "5678");
  EXPECT_EQ(grid_->Cells(3, 2), "5678");
  ASSERT_EQ(grid_->Col(), 4);
  ASSERT_TRUE(HasFocus(editor));
  Type(grid_, "12");
  EXPECT_EQ(ShownText(editor), "12") << "without a mask nothing is laid out and nothing moves on";
  EXPECT_EQ(grid_->Col(), 4);
  Key(editor, VK_RETURN);
  EXPECT_EQ(grid_->Cells(4, 2), "12");
}

TEST_F(RealInplaceTyping, AClickThatOpensTheEditorPutsTheCaretUnderTheMouse) {
  grid_->MouseActions()->DirectEdit = true;
  grid_->MouseActions()->CaretPositioning = true;
  grid_->SetColWidths(2, 200);
  grid_->SetCells(2, 3, "WWWWWWWW");
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(grid_->Font());
  const int w = measure.Canvas()->TextWidth("W");
  const TRect r = grid_->CellRect(2, 3);
  // A quarter into the fourth letter.
  ClickAt(grid_, r.Left + 3 + 3 * w + w / 4, r.Top + r.Height() / 2);
  TInplaceEdit* editor = grid_->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(HasFocus(editor));
  EXPECT_EQ(editor->SelLength(), 0) << "the text is not selected";
  EXPECT_NEAR(editor->SelStart(), 3, 1) << "the caret where the click was";
  Type(grid_, "x");
  EXPECT_EQ(editor->Text().find('x'), static_cast<size_t>(editor->SelStart() - 1));
  Key(editor, VK_ESCAPE);
}

TEST_F(RealInplaceTyping, TheKeypadsDecimalKeyTypesTheRegionalSeparator) {
  grid_->ExcelStyleDecimalSeparator = true;
  FormatSettings.DecimalSeparator = ',';
  TypeOnKeypad(grid_, "1.5");
  ASSERT_NE(grid_->InplaceEditor(), nullptr);
  EXPECT_EQ(grid_->InplaceEditor()->Text(), "1,5");
  Type(grid_, ".");
  EXPECT_EQ(grid_->InplaceEditor()->Text(), "1,5.") << "the main keyboard's point stays";
}

// The keypad's decimal key that starts an edit in a grid editing on request types the regional
// separator too.
TEST_F(RealInplaceTyping, TheKeypadsDecimalKeyStartingAnEditOnRequestTypesTheRegionalSeparator) {
  grid_->SetOptions(grid_->Options() - goEditing);
  grid_->MouseActions()->RangeSelectAndEdit = true;
  grid_->ExcelStyleDecimalSeparator = true;
  FormatSettings.DecimalSeparator = ',';
  TypeOnKeypad(grid_, ".5");
  ASSERT_NE(grid_->InplaceEditor(), nullptr);
  EXPECT_EQ(grid_->InplaceEditor()->Text(), ",5");
}

// A value refused in a combo editor one types into shows the invalid-entry balloon at its edit
// part.
TEST_F(RealInplaceTyping, ARefusedValueInAComboEditorShowsTheBalloon) {
  grid_->OnGetEditorType = [](TObject*, int, int, TEditorType& AEditor) { AEditor = edComboEdit; };
  grid_->OnCellValidate = [](TObject*, int, int, String& Value, bool& Valid) { Valid = Value != "bad"; };
  grid_->InvalidEntryText = "Not allowed";
  Key(grid_, VK_F2);
  ASSERT_TRUE(HasFocus(grid_->EditCombo));
  Type(grid_->EditCombo, "bad");
  Key(grid_->EditCombo, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 2), "");
  EXPECT_NE(ShownToolTip().find("Not allowed"), String::npos) << ShownToolTip();
  grid_->OnCellValidate = nullptr;
  Key(grid_->EditCombo, VK_ESCAPE);
}

TEST_F(RealInplaceTyping, AComboEditorSizingItsListToItsItemsOpens) {
  grid_->Navigation()->AutoComboDropSize = true;
  grid_->AddComboString("alder");
  grid_->AddComboString("a tree name much longer than the cell is wide");
  grid_->OnGetEditorType = [](TObject*, int, int, TEditorType& AEditor) { AEditor = edComboList; };
  Key(grid_, VK_F2);
  ASSERT_TRUE(HasFocus(grid_->EditCombo));
  EXPECT_GT(grid_->EditCombo->DropWidth(), grid_->EditCombo->Width());
  Key(grid_->EditCombo, VK_DOWN, TShiftState{ssAlt});
  EXPECT_TRUE(ComboListShown(grid_->EditCombo));
  Key(grid_->EditCombo, VK_ESCAPE);
}

}  // namespace
