// The grid's special editors under the real window system, used as a person does: a combo
// editor's list opened and an item picked with the keys and with the mouse, a date typed into
// the date editor, Escape in the editors, the spin editor on a cell it cannot read whole, and
// a rich-text cell typed into.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Caret.h"
#include "classlib/Colors.h"
#include "classlib/DateTimeCalendar.h"
#include "classlib/Forms.h"
#include "classlib/RichText.h"
#include "classlib/SysUtils.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/ROzuRiriRavi.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

class RealSpecialEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<Scope>();
    form_.reset(New<TForm>(nullptr));
    form_->SetBounds(100, 100, 520, 300);
    grid_ = New<TRivErodovOzar>(form_.get());
    grid_->SetParent(form_.get());
    grid_->SetBounds(0, 0, 500, 260);
    grid_->SetColCount(4);
    grid_->SetRowCount(5);
    grid_->SetOptions(grid_->Options() + goEditing);
    grid_->OnGetEditorType = [this](TObject*, int ACol, int ARow, TEditorType& AEditor) {
      auto it = types_.find({ACol, ARow});
      if (it != types_.end()) AEditor = it->second;
    };
    grid_->EditCombo->Items()->Add("alder");
    grid_->EditCombo->Items()->Add("birch");
    grid_->EditCombo->Items()->Add("cedar");
    form_->Show();
    Settle();
  }
  void TearDown() override {
    form_.reset();
    scope_.reset();
  }
  // Clicks the cell, then F2 opens its editor.
  void Open(int ACol, int ARow, TEditorType Type, const String& Text) {
    types_[{ACol, ARow}] = Type;
    grid_->SetCells(ACol, ARow, Text);
    // A click on the current cell would itself open the editor, with the caret at the click.
    if (grid_->Col() != ACol || grid_->Row() != ARow) {
      const TRect r = grid_->CellRect(ACol, ARow);
      ClickAt(grid_, r.Left + 5, r.Top + 5);
    }
    Key(grid_, VK_F2);
  }

  std::unique_ptr<Scope> scope_;
  std::unique_ptr<TForm> form_;
  TRivErodovOzar* grid_ = nullptr;
  std::map<std::pair<int, int>, TEditorType> types_;
};

TEST_F(RealSpecialEditors, ComboEditorListIsOpenedAndPickedWithKeysAndMouse) {
  Open(1, 1, edComboList, "alder");
  ASSERT_TRUE(HasFocus(grid_->EditCombo));
  EXPECT_TRUE(ControlOnScreen(grid_->EditCombo));
  EXPECT_EQ(ShownText(grid_->EditCombo), "alder");

  // Keys: Alt+Down opens the list, Down and Enter pick the next item, Enter writes it.
  Key(grid_->EditCombo, VK_DOWN, TShiftState{ssAlt});
  ASSERT_TRUE(ComboListShown(grid_->EditCombo));
  EXPECT_TRUE(grid_->EditCombo->DroppedDown);
  ComboListKey(grid_->EditCombo, VK_DOWN);
  ComboListKey(grid_->EditCombo, VK_RETURN);
  EXPECT_FALSE(ComboListShown(grid_->EditCombo));
  EXPECT_EQ(grid_->EditCombo->Text(), "birch");
  EXPECT_TRUE(grid_->EditMode);
  EXPECT_TRUE(HasFocus(grid_->EditCombo));
  Key(grid_->EditCombo, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 1), "birch");
  EXPECT_FALSE(ControlOnScreen(grid_->EditCombo));
  EXPECT_TRUE(HasFocus(grid_));

  // Mouse: a click on the combo opens the list, a click on an item picks it.
  Open(2, 2, edComboList, "alder");
  ASSERT_TRUE(HasFocus(grid_->EditCombo));
  Click(grid_->EditCombo);
  ASSERT_TRUE(ComboListShown(grid_->EditCombo));
  ClickComboListItem(grid_->EditCombo, 2);
  EXPECT_EQ(grid_->EditCombo->Text(), "cedar");
  Key(grid_->EditCombo, VK_RETURN);
  EXPECT_EQ(grid_->Cells(2, 2), "cedar");
}

// The typed-in combo's list is (cell height - 6) x (DropDownCount + 1) high, never taller than
// its items; its items keep their own height in a low row and a high one.
TEST_F(RealSpecialEditors, ComboEditorsListFollowsTheCellAndItsItemsKeepTheirHeight) {
  TGridCombo* combo = grid_->EditCombo;
  for (const char* s : {"dogwood", "elm", "fir", "gum", "hazel", "ironwood"}) combo->Items()->Add(s);
  combo->DropDownCount = 4;
  grid_->SetRowHeights(1, 14);
  grid_->SetRowHeights(2, 60);
  struct Case {
    int row;
    int items;
  };
  const Case cases[] = {{1, 9}, {2, 9}, {2, 3}};
  int itemHeight = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row * 100 + c.items);
    while (combo->Items()->Count() > c.items) combo->Items()->Delete(c.items);
    Open(1, c.row, edComboEdit, "alder");
    ASSERT_TRUE(HasFocus(combo));
    const TRect r = grid_->CellRect(1, c.row);
    const int listHeight = (r.Bottom - r.Top - 1 - 6) * (combo->DropDownCount + 1);
    Key(combo, VK_DOWN, TShiftState{ssAlt});
    ASSERT_TRUE(ComboListShown(combo));
    const int item = ComboListItemHeight(combo, 0);
    if (itemHeight == 0) itemHeight = item;
    EXPECT_EQ(item, itemHeight);
    EXPECT_EQ(ComboListItemHeight(combo, 2), item);
    const int shown = ComboListHeight(combo);
    if (c.items * item < listHeight) {
      EXPECT_GE(shown, item * c.items);
      EXPECT_LT(shown, item * (c.items + 1));
    } else {
      EXPECT_EQ(shown, listHeight);
    }
    ComboListKey(combo, VK_ESCAPE);
    Key(combo, VK_ESCAPE);
  }
}

// A list-only combo drops DropDownCount items below itself, as the typed-in one does.
TEST_F(RealSpecialEditors, ComboListEditorsListShowsDropDownCountItems) {
  TGridCombo* combo = grid_->EditCombo;
  for (const char* s : {"dogwood", "elm", "fir", "gum", "hazel", "ironwood", "juniper", "larch", "maple"})
    combo->Items()->Add(s);
  combo->DropDownCount = 4;
  Open(1, 1, edComboList, "alder");
  Key(combo, VK_DOWN, TShiftState{ssAlt});
  ASSERT_TRUE(ComboListShown(combo));
  const int item = ComboListItemHeight(combo, 0);
  EXPECT_GE(ComboListHeight(combo), item * 4);
  EXPECT_LT(ComboListHeight(combo), item * 5);
  ComboListKey(combo, VK_ESCAPE);
  Key(combo, VK_ESCAPE);
}

// DirectComboDrop drops the list as the editor opens, also when a click opened it; the list is
// as wide as DropWidth, or as its widest item with AutoComboDropSize.
TEST_F(RealSpecialEditors, ComboEditorDropsAtOnceWhenAskedAndItsListTakesTheDroppedWidth) {
  TGridCombo* combo = grid_->EditCombo;
  grid_->MouseActions()->DirectComboDrop = true;
  Open(1, 1, edComboEdit, "alder");
  EXPECT_TRUE(ComboListShown(combo));
  ComboListKey(combo, VK_ESCAPE);
  Key(combo, VK_ESCAPE);
  ASSERT_FALSE(ControlOnScreen(combo));
  // A click on the current cell opens the editor: the button let go does not close its list.
  types_[{1, 1}] = edComboList;
  const TRect cell = grid_->CellRect(1, 1);
  ClickAt(grid_, cell.Left + 5, cell.Top + 5);
  ASSERT_TRUE(ControlOnScreen(combo));
  EXPECT_TRUE(ComboListShown(combo));
  ComboListKey(combo, VK_ESCAPE);
  Key(combo, VK_ESCAPE);
  grid_->MouseActions()->DirectComboDrop = false;

  combo->SetDropWidth(300);
  Open(2, 2, edComboEdit, "alder");
  Key(combo, VK_DOWN, TShiftState{ssAlt});
  ASSERT_TRUE(ComboListShown(combo));
  EXPECT_LT(combo->Width(), 300);
  EXPECT_EQ(ComboListWidth(combo), 300);
  ComboListKey(combo, VK_ESCAPE);
  Key(combo, VK_ESCAPE);

  combo->Items()->Add("an item far wider than the column it drops from");
  grid_->Navigation()->AutoComboDropSize = true;
  Open(2, 3, edComboEdit, "alder");
  Key(combo, VK_DOWN, TShiftState{ssAlt});
  ASSERT_TRUE(ComboListShown(combo));
  EXPECT_GT(combo->DroppedWidth(), combo->Width());
  EXPECT_EQ(ComboListWidth(combo), combo->DroppedWidth());
  ComboListKey(combo, VK_ESCAPE);
  Key(combo, VK_ESCAPE);
}

// An open special editor follows its cell when the grid zooms or the row's height changes.
TEST_F(RealSpecialEditors, OpenEditorFollowsItsCellOnZoomAndRowHeight) {
  for (TEditorType type : {edComboEdit, edSpinEdit}) {
    SCOPED_TRACE(static_cast<int>(type));
    Open(2, 2, type, "1");
    TWinControl* editor = type == edComboEdit ? static_cast<TWinControl*>(grid_->EditCombo) : grid_->EditSpin;
    ASSERT_TRUE(ControlOnScreen(editor));
    auto expectOverCell = [&] {
      Settle();
      const TRect cell = grid_->CellRect(2, 2);
      const TRect shown = ViewBounds(editor);
      // The editor's view stands in the grid's window, whose client area begins inside its frame.
      const int edge = grid_->ClientEdgeWidth();
      EXPECT_EQ(shown.Left, edge + cell.Left);
      EXPECT_EQ(shown.Top, edge + cell.Top);
      EXPECT_EQ(shown.Right - shown.Left, cell.Right - cell.Left - 1);
      EXPECT_EQ(shown.Bottom - shown.Top, cell.Bottom - cell.Top - 1);
    };
    grid_->Zoom(5);
    expectOverCell();
    grid_->SetRowHeights(2, 40);
    expectOverCell();
    Key(editor, VK_ESCAPE);
    grid_->Zoom(-5);
    grid_->SetRowHeights(2, grid_->DefaultRowHeight());
  }
}

TEST_F(RealSpecialEditors, EscapeLeavesTheCellsAsTheyWere) {
  Open(1, 1, edComboList, "birch");
  ASSERT_TRUE(HasFocus(grid_->EditCombo));
  Key(grid_->EditCombo, VK_DOWN, TShiftState{ssAlt});
  ASSERT_TRUE(ComboListShown(grid_->EditCombo));
  ClickComboListItem(grid_->EditCombo, 0);
  Key(grid_->EditCombo, VK_ESCAPE);
  EXPECT_EQ(grid_->Cells(1, 1), "birch");
  EXPECT_TRUE(HasFocus(grid_));

  Open(2, 1, edSpinEdit, "12abc");
  ASSERT_TRUE(HasFocus(grid_->EditSpin));
  EXPECT_EQ(ShownText(grid_->EditSpin), "12");
  Key(grid_->EditSpin, VK_PRIOR);
  Key(grid_->EditSpin, VK_ESCAPE);
  EXPECT_EQ(grid_->Cells(2, 1), "12abc");
  EXPECT_FALSE(ControlOnScreen(grid_->EditSpin));
  EXPECT_TRUE(HasFocus(grid_));
}

// "Error" on the calculator and Enter: the cell keeps its value; a number is written.
TEST_F(RealSpecialEditors, CalculatorCellKeepsItsValueOverAnError) {
  Open(1, 1, edCalculatorDropDown, "5");
  ASSERT_TRUE(HasFocus(grid_->EditCalculator));
  Type(grid_->EditCalculator, "/0");
  Key(grid_->EditCalculator, VK_F4);
  ASSERT_TRUE(WaitFor([&] { return grid_->EditCalculator->DroppedDown(); }));
  Key(grid_->EditCalculator, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 1), "5");
  EXPECT_FALSE(ControlOnScreen(grid_->EditCalculator));
  EXPECT_TRUE(HasFocus(grid_));

  Open(1, 1, edCalculatorDropDown, "5");
  ASSERT_TRUE(HasFocus(grid_->EditCalculator));
  Type(grid_->EditCalculator, "*3");
  Key(grid_->EditCalculator, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 1), "15.00");
  EXPECT_TRUE(HasFocus(grid_));
}

TEST_F(RealSpecialEditors, DateEditorWritesTheTypedDateInTheShortFormat) {
  Open(1, 2, edDateEdit, DateToStr(EncodeDate(2024, 3, 5)));
  ASSERT_TRUE(HasFocus(grid_->EditDate));
  // The fields in the regional order (year, month, day): the day is the last.
  Key(grid_->EditDate, VK_RIGHT);
  Key(grid_->EditDate, VK_RIGHT);
  Type(grid_->EditDate, "17");
  Key(grid_->EditDate, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 2), DateToStr(EncodeDate(2024, 3, 17)));
  EXPECT_TRUE(HasFocus(grid_));

  Open(1, 3, edDateEdit, DateToStr(EncodeDate(2024, 3, 5)));
  Type(grid_->EditDate, "2030");
  Key(grid_->EditDate, VK_ESCAPE);
  EXPECT_EQ(grid_->Cells(1, 3), DateToStr(EncodeDate(2024, 3, 5)));
}

TEST_F(RealSpecialEditors, DateEditorsCalendarIsOpenedByItsButtonAndPickedByClickAndKeys) {
  Open(1, 2, edDateEdit, DateToStr(EncodeDate(2024, 3, 5)));
  ASSERT_TRUE(HasFocus(grid_->EditDate));
  TGridDatePicker* picker = grid_->EditDate;
  ClickAt(picker, picker->Width() - 6, picker->Height() / 2);
  ASSERT_TRUE(picker->DroppedDown());
  TDateTimeCalendar* calendar = picker->Calendar();
  EXPECT_TRUE(ControlOnScreen(calendar));
  const TRect day = calendar->DayRect(EncodeDate(2024, 3, 20));
  ClickAt(calendar, day.Left + day.Width() / 2, day.Top + day.Height() / 2);
  EXPECT_FALSE(ControlOnScreen(calendar));
  EXPECT_TRUE(HasFocus(picker)) << "the edit goes on after the calendar closes";
  Key(picker, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 2), DateToStr(EncodeDate(2024, 3, 20)));
  EXPECT_TRUE(HasFocus(grid_));

  // F4 opens it, its keys move the day, Escape closes it and a second Escape leaves the cell.
  Open(1, 3, edDateEdit, DateToStr(EncodeDate(2024, 3, 5)));
  Key(picker, VK_F4);
  ASSERT_TRUE(ControlOnScreen(picker->Calendar()));
  Key(picker, VK_DOWN);
  Key(picker, VK_ESCAPE);
  EXPECT_FALSE(ControlOnScreen(picker->Calendar()));
  Key(picker, VK_ESCAPE);
  EXPECT_EQ(grid_->Cells(1, 3), DateToStr(EncodeDate(2024, 3, 5)));

  // On screen today is ringed in red and named below the days; without the ring, no red.
  Open(2, 3, edDateEdit, DateToStr(Date()));
  Key(picker, VK_F4);
  ASSERT_TRUE(ControlOnScreen(picker->Calendar()));
  EXPECT_GT(PixelsOfColor(picker->Calendar(), ColorToRGB(clRed)), 0);
  Key(picker, VK_ESCAPE);
  picker->ShowTodayCircle = false;
  Key(picker, VK_F4);
  ASSERT_TRUE(ControlOnScreen(picker->Calendar()));
  EXPECT_EQ(PixelsOfColor(picker->Calendar(), ColorToRGB(clRed)), 0);
  Key(picker, VK_ESCAPE);
  Key(picker, VK_ESCAPE);
  picker->ShowTodayCircle = true;

  // The grid below goes on taking clicks.
  const TRect r = grid_->CellRect(2, 1);
  ClickAt(grid_, r.Left + 5, r.Top + 5);
  EXPECT_EQ(grid_->Col(), 2);
  EXPECT_EQ(grid_->Row(), 1);
}

// The runs as text, bold ones between asterisks: "*ab*cd".
String Marked(const TRichDocument& Doc) {
  String out;
  for (const TRichRun& run : Doc) out += run.Style.Contains(fsBold) ? "*" + run.Text + "*" : run.Text;
  return out;
}

TEST_F(RealSpecialEditors, RichTextCellIsTypedIntoAndWrittenBackWithItsFormatting) {
  TRichRun bold;
  bold.Text = "ab";
  bold.Style = TFontStyles{fsBold};
  TRichRun plain;
  plain.Text = "cd";
  Open(1, 3, edRichEdit, WriteRTF({bold, plain}));
  ROzuRiriRavi* rich = grid_->InplaceRichEdit();
  ASSERT_TRUE(HasFocus(rich));
  EXPECT_TRUE(ControlOnScreen(rich));
  EXPECT_EQ(rich->Text(), "abcd");

  // Typed after the bold part, the text is bold; Backspace takes one character.
  Key(rich, VK_HOME);
  Key(rich, VK_RIGHT);
  Key(rich, VK_RIGHT);
  Type(rich, "Z");
  Key(rich, VK_END);
  Key(rich, VK_BACK);
  Type(rich, "e");
  EXPECT_EQ(Marked(rich->Document()), "*abZ*ce");
  EXPECT_GT(CaretRect(rich).Height(), 0) << "the caret is shown where the next key lands";
  EXPECT_EQ(CaretRect(rich).Left, rich->PosFromChar(5).X);

  // Shift+arrows select (shown highlighted), the clipboard keys copy and paste with the look.
  Key(rich, VK_HOME);
  Key(rich, VK_RIGHT, TShiftState{ssShift});
  Key(rich, VK_RIGHT, TShiftState{ssShift});
  EXPECT_EQ(rich->SelText(), "ab");
  EXPECT_GT(PixelsOfColor(rich, ColorToRGB(clHighlight)), 0);
  Key(rich, 'C', TShiftState{ssCtrl});
  Key(rich, VK_END);
  Key(rich, 'V', TShiftState{ssCtrl});
  EXPECT_EQ(Marked(rich->Document()), "*abZ*ce*ab*");

  // Leaving the cell writes the rich text back.
  const TRect other = grid_->CellRect(2, 1);
  ClickAt(grid_, other.Left + 5, other.Top + 5);
  EXPECT_FALSE(ControlOnScreen(rich));
  EXPECT_EQ(Marked(ReadRTF(grid_->Cells(1, 3), TRichRun{})), "*abZ*ce*ab*");
}

TEST_F(RealSpecialEditors, ComboEditShowsTheCaretAtTheEndOrWhereTheClickWas) {
  grid_->Navigation()->EditSelectAll = false;
  Open(1, 1, edComboEdit, "cedar");
  TGridCombo* combo = grid_->EditCombo;
  ASSERT_TRUE(HasFocus(combo));
  EXPECT_EQ(combo->SelStart(), 5);
  Key(combo, VK_LEFT);
  Key(combo, VK_LEFT);
  Type(combo, "x");
  EXPECT_EQ(ShownText(combo), "cedxar") << "typed where the caret stands";
  EXPECT_EQ(combo->SelStart(), 4);
  Key(combo, VK_ESCAPE);
  EXPECT_EQ(grid_->Cells(1, 1), "cedar");

  // With CaretPositioning a click that opens the editor leaves the caret under the mouse, here
  // about before the "d", and the next key lands there.
  grid_->MouseActions()->CaretPositioning = true;
  const TRect r = grid_->CellRect(1, 1);
  TBitmap measure(1, 1);
  ClickAt(grid_, r.Left + 3 + measure.Canvas()->TextWidth("ce"), r.Top + r.Height() / 2);
  ASSERT_TRUE(HasFocus(combo));
  const int caret = combo->SelStart();
  EXPECT_NEAR(caret, 2, 1);
  EXPECT_EQ(combo->SelLength(), 0);
  EXPECT_FALSE(grid_->LButFlg);
  Type(combo, "y");
  Key(combo, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 1), String("cedar").insert(static_cast<size_t>(caret), "y"));

  // Type-ahead selects the completion on screen: the next key replaces it.
  grid_->Lookup = true;
  Open(1, 2, edComboEdit, "");
  ASSERT_TRUE(HasFocus(combo));
  Type(combo, "b");
  EXPECT_EQ(ShownText(combo), "birch");
  EXPECT_EQ(combo->SelText(), "irch");
  Type(combo, "e");
  EXPECT_EQ(ShownText(combo), "be");
  Key(combo, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 2), "be");
}

// The edit-button editor's type-ahead takes a letter that comes with no key code, as an input
// method sends it, as it takes a typed key: the first letter and the ones after it.
TEST_F(RealSpecialEditors, EditButtonTypeAheadTakesLettersWithoutAKeyCode) {
  grid_->Lookup = true;
  grid_->LookupItems()->Add("Z\xC3\xBCrich");
  grid_->LookupItems()->Add("\xC3\x96lfeld");
  grid_->LookupItems()->Add("ab\xC3\xA7" "d");
  TGridEditBtn* edit = grid_->EditBtn;
  struct Case {
    const char* keyed;    // typed with keys first
    const char* keyless;  // then sent without key codes
    const char* shown;
    const char* selected;
  };
  const Case cases[] = {{"Z", "\xC3\xBC", "Z\xC3\xBCrich", "rich"},
                        {"", "\xC3\x96", "\xC3\x96lfeld", "lfeld"},
                        {"", "ab", "ab\xC3\xA7" "d", "\xC3\xA7" "d"},
                        {"a", "b\xC3\xA7", "ab\xC3\xA7" "d", "d"}};
  int row = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Open(1, row, edEditBtn, "");
    ASSERT_TRUE(HasFocus(edit));
    Type(edit, c.keyed);
    TypeWithoutKeys(edit, c.keyless);
    EXPECT_EQ(ShownText(edit), c.shown);
    EXPECT_EQ(edit->SelText(), c.selected);
    Key(edit, VK_RETURN);
    EXPECT_EQ(grid_->Cells(1, row), c.shown);
    ++row;
  }
}

// A letter without a key code past the editor's length limit is refused whole, as a typed one.
TEST_F(RealSpecialEditors, EditButtonLengthLimitHoldsForLettersWithoutAKeyCode) {
  grid_->SetMaxEditLength(3);
  TGridEditBtn* edit = grid_->EditBtn;
  const struct {
    const char* sent;
    const char* kept;
  } cases[] = {{"abcdef", "abc"}, {"\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7", "\xC3\xA7\xC3\xA7\xC3\xA7"}};
  int row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    Open(1, row, edEditBtn, "");
    TypeWithoutKeys(edit, c.sent);
    EXPECT_EQ(edit->Text(), c.kept);
    Key(edit, VK_RETURN);
    EXPECT_EQ(grid_->Cells(1, row), c.kept);
    ++row;
  }
}

// The edit-button editors of numbers refuse, under the window system too, what their number kind
// does not take: typed with keys and sent without key codes, of one byte or several.
TEST_F(RealSpecialEditors, EditButtonOfNumbersRefusesLettersOnTheScreen) {
  TGridEditBtn* edit = grid_->EditBtn;
  const struct {
    TEditorType type;
    const char* sent;
    const char* kept;
  } cases[] = {{edNumericEditBtn, "1a2\xC3\xA7" "3", "123"}, {edFloatEditBtn, "1.5.x\xC3\xA9" "7", "1.57"}};
  int row = 1;
  for (const auto& c : cases) {
    for (const bool keyless : {false, true}) {
      SCOPED_TRACE(std::string(c.sent) + (keyless ? " without key codes" : " typed"));
      Open(1, row, c.type, "");
      if (keyless) TypeWithoutKeys(edit, c.sent);
      else Type(edit, c.sent);
      EXPECT_EQ(ShownText(edit), c.kept);
      EXPECT_EQ(edit->Text(), c.kept);
      Key(edit, VK_ESCAPE);
      ++row;
    }
  }
}

}  // namespace
