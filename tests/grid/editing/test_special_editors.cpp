// The grid's special editors: made once per grid (none of the grid drop-down inside a grid
// drop-down), laid over the cell with its value, and what they write back when the edit ends.
#include <cmath>
#include <map>
#include <vector>

#include "classlib/Clipbrd.h"
#include "classlib/DateTimeCalendar.h"
#include "classlib/RichText.h"
#include "classlib/TextCarets.h"

#include "EditingFixture.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/ROzuRiriRavi.h"

namespace {

class SpecialEditors : public EditingGridTest {
 protected:
  void SetUp() override {
    EditingGridTest::SetUp();
    grid->OnGetEditorType = [this](TObject*, int ACol, int ARow, TEditorType& AEditor) {
      auto it = types_.find({ACol, ARow});
      if (it != types_.end()) AEditor = it->second;
    };
  }
  // Opens the editor of type T on the cell holding Text, with F2.
  void Open(TEditorType T, const String& Text, int ACol = 1, int ARow = 1) {
    types_[{ACol, ARow}] = T;
    grid->SetCells(ACol, ARow, Text);
    GoTo(ACol, ARow);
    Press(VK_F2);
    Flush();
  }
  std::map<std::pair<int, int>, TEditorType> types_;
};

template <class T>
int CountOwned(TComponent* Owner) {
  int n = 0;
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (dynamic_cast<T*>(Owner->Components(i)) != nullptr) ++n;
  return n;
}

TEST_F(SpecialEditors, EveryEditorIsMadeOnceHiddenAndAGridInAGridDropDownMakesNoGridDropDown) {
  const int counts[] = {
      CountOwned<TGridSpin>(grid),          CountOwned<TGridCombo>(grid),
      CountOwned<TGridEditBtn>(grid),
      CountOwned<TGridUnitEditBtn>(grid),   CountOwned<TGridCheckBox>(grid),
      CountOwned<TGridButton>(grid),        CountOwned<TGridDatePicker>(grid),
      CountOwned<TGridDateTimePicker>(grid), CountOwned<TGridTrackbarDropDown>(grid),
      CountOwned<TGridMemoDropDown>(grid),  CountOwned<TGridCalculatorDropDown>(grid),
      CountOwned<TGridTimepickerDropDown>(grid), CountOwned<TGridDetailPickerDropDown>(grid),
      CountOwned<TGridGridDropDown>(grid),  CountOwned<TGridColorDropDown>(grid),
      CountOwned<TGridImageDropDown>(grid), CountOwned<TGridRivGridDropDown>(grid)};
  for (size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(counts[i], 1) << "editor " << i;
  EXPECT_FALSE(grid->EditSpin->Visible());
  EXPECT_FALSE(grid->EditSpin->Enabled());
  EXPECT_FALSE(grid->EditRivGridPicker->Visible());

  // The grid in the grid drop-down's pop-up has every editor but a grid drop-down.
  RivCustomGridDropDown::TRivColGrid* inner = grid->EditRivGridPicker->GetGrid();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->EditRivGridPicker, nullptr);
  EXPECT_EQ(CountOwned<TGridRivGridDropDown>(inner), 0);
  EXPECT_NE(inner->EditCombo, nullptr);

  // The grid's look reaches its drop-down editors.
  grid->SetComponentStyle(tsWindows7);
  EXPECT_EQ(grid->EditColorPicker->GetComponentStyle(), tsWindows7);
  EXPECT_EQ(grid->EditRivGridPicker->GetComponentStyle(), tsWindows7);
}

TEST_F(SpecialEditors, SpinOpensWithTheLeadingNumberAndWritesOnlyAChangedValue) {
  Open(edSpinEdit, "12abc");
  ASSERT_EQ(Focus(), grid->EditSpin);
  EXPECT_TRUE(grid->EditSpin->Visible());
  EXPECT_EQ(grid->EditSpin->Value(), 12);
  const TRect cell = grid->CellRect(1, 1);
  EXPECT_EQ(grid->EditSpin->Left(), cell.Left);
  EXPECT_EQ(grid->EditSpin->Top(), cell.Top);

  // Escape: the cell keeps its text exactly, the editor goes.
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "12abc");
  EXPECT_FALSE(grid->EditSpin->Visible());
  EXPECT_EQ(Focus(), grid);

  // Opened and left with Enter, unchanged: still the text it had.
  Open(edSpinEdit, "12abc");
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "12abc");

  // A step up is a change: the number is written.
  Open(edSpinEdit, "12abc");
  Press(VK_PRIOR);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "13");
  EXPECT_FALSE(grid->EditMode);
}

TEST_F(SpecialEditors, SpinPageHomeAndEndKeepToTheLimits) {
  int reported = -1;
  grid->OnSpinClick = [&](TObject*, int, int, int AValue, bool) { reported = AValue; };
  Open(edSpinEdit, "95");
  grid->EditSpin->Increment = 10;
  struct Step {
    Word Key;
    int Value;
  } steps[] = {{VK_PRIOR, 95}, {VK_HOME, 100}, {VK_END, 0}, {VK_NEXT, 0}};
  for (const Step& s : steps) {
    Press(s.Key);
    EXPECT_EQ(grid->EditSpin->Value(), s.Value) << s.Key;
    EXPECT_EQ(reported, s.Value) << s.Key;
  }
}

TEST_F(SpecialEditors, ComboListOfferingTheFirstItemForAnUnknownTextReportsIt) {
  grid->EditCombo->Items()->Add("red");
  grid->EditCombo->Items()->Add("green");
  int reportedIndex = -1;
  String reported;
  grid->OnComboChange = [&](TObject*, int, int, int AItemIndex, const String& ASelection) {
    reportedIndex = AItemIndex;
    reported = ASelection;
  };
  Open(edComboList, "blue");
  ASSERT_EQ(Focus(), grid->EditCombo);
  EXPECT_EQ(grid->EditCombo->ItemIndex(), 0);
  EXPECT_EQ(reportedIndex, 0);
  EXPECT_EQ(reported, "red");
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "blue");

  // A listed text opens on its item; a chosen item is written with Enter.
  reportedIndex = -1;
  Open(edComboList, "green");
  EXPECT_EQ(grid->EditCombo->ItemIndex(), 1);
  EXPECT_EQ(reportedIndex, -1);
  grid->EditCombo->SetItemIndex(0);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "red");
}

// A search's highlight around a listed text is no part of it: the list editor opens on its
// item, and Enter keeps the value.
TEST_F(SpecialEditors, ComboListOpensOnTheItemOfAHighlightedText) {
  grid->EditCombo->Items()->Add("red");
  grid->EditCombo->Items()->Add("green");
  grid->SetCells(1, 1, "green");
  grid->HilightInCell(false, 1, 1, "ree");
  ASSERT_EQ(grid->Cells(1, 1), "g<hi>ree</hi>n");
  types_[{1, 1}] = edComboList;
  GoTo(1, 1);
  Press(VK_F2);
  Flush();
  ASSERT_EQ(Focus(), grid->EditCombo);
  EXPECT_EQ(grid->EditCombo->ItemIndex(), 1);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(WithoutHighlights(grid->Cells(1, 1)), "green");
}

// The spin and date editors opened on a highlighted cell and left unchanged (Escape, or Enter
// on the same value) leave the cell the grid's tagged text, so the highlight still comes out
// to the user's text; a value changed in them is the user's, untagged.
TEST_F(SpecialEditors, SpinAndDateEditorsLeaveAHighlightedCellTheGridsUnlessChanged) {
  const String date = DateToStr(EncodeDate(2020, 5, 10));
  const struct {
    TEditorType Type;
    String Text, Search;
    Word Change;
  } cases[] = {{edSpinEdit, "12", "2", VK_PRIOR}, {edDateEdit, date, "5", VK_UP}};
  for (const auto& c : cases) {
    for (const Word leave : {Word(VK_ESCAPE), Word(VK_RETURN), c.Change}) {
      SCOPED_TRACE(std::to_string(c.Type) + " " + c.Text + " " + std::to_string(leave));
      grid->SetCells(1, 1, c.Text);
      grid->HilightInCell(false, 1, 1, c.Search);
      const String tagged = grid->Cells(1, 1);
      ASSERT_NE(tagged, c.Text);
      types_[{1, 1}] = c.Type;
      GoTo(1, 1);
      Press(VK_F2);
      Flush();
      ASSERT_TRUE(grid->EditMode);
      if (leave == c.Change) Press(c.Change);
      Press(leave == VK_ESCAPE ? VK_ESCAPE : VK_RETURN);
      Flush();
      EXPECT_FALSE(grid->EditMode);
      if (leave == c.Change) {
        EXPECT_NE(grid->Cells(1, 1), c.Text);
        EXPECT_FALSE(grid->TextTagged(1, 1));
        continue;
      }
      EXPECT_EQ(grid->Cells(1, 1), tagged);
      EXPECT_TRUE(grid->TextTagged(1, 1));
      grid->UnHilightInGrid(false);
      EXPECT_EQ(grid->Cells(1, 1), c.Text);
      EXPECT_FALSE(grid->TextTagged(1, 1));
    }
  }
}

// The grid's combo-list operations fill the list the next combo editor shows; a preset
// selection picks the item a list editor opens on when the cell's text is not listed.
TEST_F(SpecialEditors, ComboListOperationsFillTheListAndPresetTheSelection) {
  TObject tag;
  grid->AddComboString("old");
  grid->ClearComboString();
  grid->AddComboString("red");
  grid->AddComboStringObject("green", &tag);
  grid->AddComboString("blue");
  EXPECT_EQ(grid->GetComboCount(), 3);
  EXPECT_EQ(grid->EditCombo->Items()->Objects(1), &tag);
  EXPECT_TRUE(grid->RemoveComboString("blue"));
  EXPECT_FALSE(grid->RemoveComboString("blue")) << "no longer listed";
  EXPECT_EQ(grid->GetComboCount(), 2);

  EXPECT_TRUE(grid->SetComboSelectionString("green"));
  EXPECT_FALSE(grid->SetComboSelectionString("purple")) << "the preset stays";
  Open(edComboList, "unlisted");
  ASSERT_EQ(Focus(), grid->EditCombo);
  EXPECT_EQ(grid->EditCombo->ItemIndex(), 1);
  EXPECT_EQ(grid->EditCombo->Text(), "green");
  Press(VK_ESCAPE);
  Flush();

  grid->SetComboSelection(0);
  Open(edComboList, "unlisted", 2, 2);
  EXPECT_EQ(grid->EditCombo->ItemIndex(), 0);
  Press(VK_ESCAPE);
  Flush();
  // A listed text still opens on its own item.
  Open(edComboList, "green", 3, 3);
  EXPECT_EQ(grid->EditCombo->ItemIndex(), 1);
}

// A list editor on the last data row above the fixed-last-row footer: the item chosen is
// written and the footer's sum follows; Down from there never enters the footer row.
TEST_F(SpecialEditors, AComboChoiceAboveTheFooterRowUpdatesItsSum) {
  grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
  grid->FloatingFooter()->SetVisible(true);
  const int footerRow = grid->RowCount() - 1;
  grid->GetCellProperties(2, footerRow)->SetCalcType(acSUM);
  for (int r = 1; r < footerRow; ++r) grid->SetCells(2, r, "1");
  grid->CalcFooter(-1);
  ASSERT_EQ(grid->Cells(2, footerRow), "4.00");
  for (const char* item : {"1", "5", "10"}) grid->AddComboString(item);
  ASSERT_TRUE(grid->SetComboSelectionString("5"));
  Open(edComboList, "unlisted", 2, footerRow - 1);
  ASSERT_EQ(Focus(), grid->EditCombo);
  EXPECT_EQ(grid->EditCombo->Text(), "5");
  grid->EditCombo->SetDroppedDown(true);
  Press(VK_DOWN);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(2, footerRow - 1), "10");
  EXPECT_EQ(grid->Cells(2, footerRow), "13.00") << "the footer sums the chosen item";
  Open(edComboList, "5", 2, footerRow - 1);
  ASSERT_EQ(Focus(), grid->EditCombo);
  Press(VK_ESCAPE);
  Flush();
  Press(VK_DOWN);
  EXPECT_EQ(grid->Row(), footerRow - 1) << "the footer row never becomes current";
}

// With AutoComboDropSize the list is as wide as its longest item (with room for a scroll bar
// when it has more items than it shows), measured while nothing paints.
TEST_F(SpecialEditors, AutoComboDropSizeMakesTheListAsWideAsItsLongestItem) {
  grid->Navigation()->AutoComboDropSize = true;
  TGridCombo* combo = grid->EditCombo;
  const String longest = "an item much wider than the cell it drops from";
  struct Case {
    int items;  // short items besides the longest
    bool withLongest;
    int room;   // added to the longest item's width; -1: the control's own width
  };
  const Case cases[] = {{2, true, 8}, {12, true, 25}, {2, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    combo->Items()->Clear();
    for (int i = 0; i < c.items; ++i) combo->Items()->Add("i" + IntToStr(i));
    if (c.withLongest) combo->Items()->Add(longest);
    Open(edComboList, "i0");
    ASSERT_TRUE(combo->Visible());
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(combo->Font());
    const int expected = c.room < 0 ? combo->Width() : measure.Canvas()->TextWidth(longest) + c.room;
    EXPECT_EQ(combo->DropWidth(), expected);
    Press(VK_ESCAPE);
    Flush();
  }
}

TEST_F(SpecialEditors, ComboEditPutsTheCaretAtTheEndOrTheClickAndCompletesAtTheCaret) {
  TGridCombo* combo = grid->EditCombo;
  combo->Items()->Add("alder");
  combo->Items()->Add("birch");
  grid->Navigation()->EditSelectAll = false;
  Open(edComboEdit, "cedar");
  ASSERT_EQ(Focus(), combo);
  EXPECT_EQ(combo->SelStart(), 5);
  EXPECT_EQ(combo->SelLength(), 0);
  // Typing goes in at the caret, not at the end.
  Press(VK_HOME);
  Type("x");
  EXPECT_EQ(combo->Text(), "xcedar");
  EXPECT_EQ(combo->SelStart(), 1);
  Press(VK_ESCAPE);
  Flush();

  // Opened by a click at the cell's left edge: the caret is where the click was.
  // (A click on the current cell opens its editor; with CaretPositioning the press marks such
  // an opening.)
  const TRect cell = grid->CellRect(1, 1);
  grid->MouseActions()->CaretPositioning = true;
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 1, cell.Top + 3));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(cell.Left + 1, cell.Top + 3));
  Flush();
  ASSERT_EQ(Focus(), combo);
  EXPECT_EQ(combo->SelStart(), 0);
  EXPECT_FALSE(grid->LButFlg);
  Press(VK_ESCAPE);
  Flush();

  // Type-ahead completes what stands before the caret and selects the completion.
  grid->Lookup = true;
  Open(edComboEdit, "");
  Type("b");
  EXPECT_EQ(combo->Text(), "birch");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Perform(CB_GETEDITSEL, 0, 0), MakeLParam(1, 5));
  Type("e");
  EXPECT_EQ(combo->Text(), "be") << "typing replaces the completion";
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "be");
}

// The combo's type-ahead over items whose letters take other byte counts in upper case: the
// item chosen shows as the list holds it, with the completion selected from where the typed
// part ends in it; from the grid's lookup items the typed part keeps its case.
TEST_F(SpecialEditors, ComboTypeAheadCompletesAnItemOfAnyScript) {
  TGridCombo* combo = grid->EditCombo;
  combo->Items()->Add("ılık");
  grid->LookupItems()->Add("straße");
  grid->Lookup = true;
  Open(edComboEdit, "");
  Type("IL");
  EXPECT_EQ(combo->Text(), "ılık");
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Perform(CB_GETEDITSEL, 0, 0), MakeLParam(3, 6));
  combo->SetText("");
  Type("STRA");
  EXPECT_EQ(combo->Text(), "STRAße");
  EXPECT_TRUE(IsValidUtf8(combo->Text()));
  Press(VK_ESCAPE);
  Flush();
}

TEST_F(SpecialEditors, ComboEditorFillsTheRowAndItsListIsOneLineMoreThanDropDownCount) {
  TGridCombo* combo = grid->EditCombo;
  combo->DropDownCount = 5;
  grid->SetRowHeights(1, 30);
  grid->SetRowHeights(2, 6);
  const auto cellHeight = [&](int ARow) {
    const TRect r = grid->CellRect(1, ARow);
    return r.Bottom - r.Top - 1;
  };
  struct Case {
    TEditorType type;
    int row;
    int listHeight;
  };
  const int h = cellHeight(1);
  // The list-only combo keeps the default list even after a typed-in combo set its height, and
  // a row too low for a line keeps it too.
  const Case cases[] = {{edComboEdit, 1, (h - 6) * 6}, {edComboList, 1, 0}, {edComboEdit, 2, 0}};
  ASSERT_LE(cellHeight(2), 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row * 100 + c.type);
    Open(c.type, "alder", 1, c.row);
    ASSERT_EQ(Focus(), combo);
    EXPECT_EQ(combo->Height(), cellHeight(c.row));
    EXPECT_EQ(combo->DropDownHeight, c.listHeight);
    Press(VK_ESCAPE);
    Flush();
  }
}

TEST_F(SpecialEditors, DateEditorsCalendarShowsTheWeekNumbersAndTodayAsThePickerAsks) {
  TGridDatePicker* picker = grid->EditDate;
  picker->Weeknumbers = true;
  picker->ShowTodayCircle = false;
  Open(edDateEdit, DateToStr(EncodeDate(2024, 3, 5)));
  ASSERT_EQ(Focus(), picker);
  Press(VK_F4);
  ASSERT_TRUE(picker->DroppedDown());
  TDateTimeCalendar* calendar = picker->Calendar();
  EXPECT_TRUE(calendar->WeekNumbers);
  EXPECT_TRUE(calendar->ShowToday);
  EXPECT_FALSE(calendar->ShowTodayCircle);
  EXPECT_GE(calendar->DayRect(EncodeDate(2024, 2, 25)).Left, calendar->WeekNumberRect(0).Right);
  Press(VK_ESCAPE);
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), DateToStr(EncodeDate(2024, 3, 5)));
}

TEST_F(SpecialEditors, DateEditorKeepsInsideItsLimitsAndEscapeKeepsTheCell) {
  grid->EditDate->MaxDate = EncodeDate(2020, 6, 30);
  Open(edDateEdit, DateToStr(EncodeDate(2021, 1, 15)));
  ASSERT_EQ(Focus(), grid->EditDate);
  EXPECT_DOUBLE_EQ(grid->EditDate->Date(), EncodeDate(2020, 6, 29));
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), DateToStr(EncodeDate(2021, 1, 15)));

  grid->EditDate->MaxDate = 0;
  grid->EditDate->MinDate = EncodeDate(2020, 1, 1);
  Open(edDateEdit, DateToStr(EncodeDate(2020, 1, 1)));
  EXPECT_DOUBLE_EQ(grid->EditDate->Date(), EncodeDate(2020, 1, 2));
  // The date it only showed is not written; a date the user chose is.
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), DateToStr(EncodeDate(2020, 1, 1)));
  Open(edDateEdit, DateToStr(EncodeDate(2020, 1, 1)));
  Press(VK_UP);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), DateToStr(EncodeDate(2021, 1, 2)));
}

// Enter in a date editor shows what validation left: a refused date's replacement stays in the
// open editor. The date-and-time editor reports a changed time through OnDateTimeChange.
TEST_F(SpecialEditors, DateEditorsShowTheValidatedDateAndReportTheirTime) {
  const String corrected = DateToStr(EncodeDate(2022, 2, 2));
  grid->OnCellValidate = [&](TObject*, int, int, String& Value, bool& Valid) {
    Value = corrected;
    Valid = false;
  };
  Open(edDateEdit, DateToStr(EncodeDate(2020, 5, 10)));
  ASSERT_EQ(Focus(), grid->EditDate);
  Press(VK_UP);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(Focus(), grid->EditDate) << "a refused date keeps the editor open";
  EXPECT_DOUBLE_EQ(grid->EditDate->Date(), EncodeDate(2022, 2, 2));
  grid->OnCellValidate = nullptr;
  Press(VK_ESCAPE);
  Flush();

  std::vector<TDateTime> reported;
  grid->OnDateTimeChange = [&](TObject*, int ACol, int ARow, TDateTime Value) {
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 2);
    reported.push_back(Value);
  };
  Open(edDateTimeEdit, DateToStr(EncodeDate(2020, 5, 10)), 2, 2);
  ASSERT_NE(grid->EditDateTime->TimePicker(), nullptr);
  TCustomDateTimePicker* time = grid->EditDateTime->TimePicker();
  time->SetFocus();
  const TDateTime before = time->Time();
  KeyInput(time, WM_KEYDOWN, VK_UP);
  KeyInput(time, WM_KEYUP, VK_UP);
  ASSERT_FALSE(reported.empty()) << "the time stepped up is reported";
  EXPECT_NE(time->Time(), before);
  EXPECT_NEAR(reported.back() - std::floor(reported.back()), time->Time() - std::floor(time->Time()), 1e-6);
}

// A time editor with a format of its own writes its text while that format is the long time
// format, so a handler reading the text back gets the time it shows; the format is put back.
TEST_F(SpecialEditors, TimeEditorsTextIsReadInItsOwnFormatWhileWritten) {
  const String regional = FormatSettings.LongTimeFormat;
  String written, readBack;
  grid->OnSetEditText = [&](TObject*, int, int, const String& Value) {
    written = Value;
    readBack = TimeToStr(grid->EditDate->Time());
  };
  types_[{1, 1}] = edTimeEdit;
  grid->SetCells(1, 1, "09:30:00");
  GoTo(1, 1);
  grid->EditDate->SetFormat("H' h 'mm");
  Press(VK_F2);
  Flush();
  ASSERT_EQ(Focus(), grid->EditDate);
  Press(VK_UP);
  grid->HideCellEdit();
  EXPECT_EQ(written, grid->EditDate->Text());
  EXPECT_EQ(readBack, written);
  EXPECT_EQ(FormatSettings.LongTimeFormat, regional);
  grid->EditDate->SetFormat("");
}

// An editor a caller ends by its routine ends the edit with it: the value is validated at once
// in its own cell, and a later plain edit of another cell is that cell's alone. A refused
// value is put back at once, the editor staying closed.
TEST_F(SpecialEditors, ACallersEndOfAnEditorValidatesItsValueAtOnce) {
  for (const TEditorType type : {edEditBtn, edComboEdit}) {
    SCOPED_TRACE(type == edEditBtn ? "edit button" : "combo");
    std::vector<String> validated;
    grid->OnCellValidate = [&](TObject*, int ACol, int ARow, String& Value, bool& Valid) {
      validated.push_back(IntToStr(ACol) + ":" + IntToStr(ARow) + "=" + Value);
      Valid = Value != "no";
    };
    grid->SetRowModified(1, false);
    grid->SetCells(2, 2, "2:2");
    Open(type, "old");
    const auto setText = [&](const String& t) {
      if (type == edEditBtn)
        grid->EditBtn->SetText(t);
      else
        grid->EditCombo->SetText(t);
    };
    setText("new");
    grid->HideSpecialEditor(1, 1);
    EXPECT_EQ(validated, (std::vector<String>{"1:1=new"}));
    EXPECT_TRUE(grid->IsRowModified(1));
    EXPECT_EQ(grid->Cells(1, 1), "new");
    EXPECT_EQ(Focus(), grid);

    GoTo(2, 2);
    types_.erase({2, 2});
    Type("x");
    Press(VK_RETURN);
    Flush();
    EXPECT_EQ(grid->Cells(1, 1), "new");
    EXPECT_EQ(grid->Cells(2, 2), "x");
    EXPECT_EQ(validated, (std::vector<String>{"1:1=new", "2:2=x"}));

    validated.clear();
    Open(type, "old");
    setText("no");
    grid->HideSpecialEditor(1, 1);
    EXPECT_EQ(validated, (std::vector<String>{"1:1=no"}));
    EXPECT_EQ(grid->Cells(1, 1), "old");
    EXPECT_FALSE(grid->EditBtn->Visible());
    EXPECT_FALSE(grid->EditCombo->Visible());
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(grid->EditMode);
    GoTo(2, 2);
    EXPECT_EQ(validated, (std::vector<String>{"1:1=no"}));
    grid->OnCellValidate = nullptr;
  }
}

// A caller's end of an editor left as it opened, on a cell holding the grid's mark tags (a
// merged block's cell too, which edits the block): no change, the tags still the grid's, so
// that they come out to the text the cell had.
TEST_F(SpecialEditors, ACallersEndOfAnUnchangedEditorLeavesTheGridsTagsTheGrids) {
  grid->SetCells(1, 3, "a");
  grid->MergeCells(1, 3, 2, 2);
  grid->SetCells(3, 1, "a");
  grid->MarkInGrid(false, false, "a");
  const String tagged = grid->Cells(1, 3);
  ASSERT_NE(tagged, "a");
  ASSERT_TRUE(grid->TextTagged(3, 1));
  for (const TEditorType type : {edEditBtn, edComboEdit})
    for (const TPoint cell : {TPoint{3, 1}, TPoint{1, 3}, TPoint{2, 4}}) {
      SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(cell.X) + "," + std::to_string(cell.Y));
      for (int r = 0; r < grid->RowCount(); ++r) grid->SetRowModified(r, false);
      types_[{cell.X, cell.Y}] = type;
      GoTo(cell.X, cell.Y);
      Press(VK_F2);
      Flush();
      ASSERT_TRUE(grid->EditMode);
      grid->HideSpecialEditor(cell.X, cell.Y);
      EXPECT_FALSE(grid->EditMode);
      for (const TPoint base : {TPoint{3, 1}, TPoint{1, 3}}) {
        EXPECT_EQ(grid->Cells(base.X, base.Y), tagged);
        EXPECT_TRUE(grid->TextTagged(base.X, base.Y));
        EXPECT_FALSE(grid->IsRowModified(base.Y));
      }
      GoTo(4, 5);
      EXPECT_FALSE(grid->IsRowModified(cell.Y));
    }
  grid->UnMarkInGrid(false);
  EXPECT_EQ(grid->Cells(3, 1), "a");
  EXPECT_EQ(grid->Cells(1, 3), "a");
}

// An editor ended, whoever ended it, takes the grid out of editing: a later change of the
// fixed rows opens no editor on the current cell, and nothing is validated into it.
TEST_F(SpecialEditors, AnEndedEditorLeavesNoEditorToOpenOnItsOwn) {
  static const char* const ends[] = {"HideSpecialEditor", "Enter", "Escape"};
  for (const TEditorType type : {edEditBtn, edComboEdit, edSpinEdit})
    for (int end = 0; end < 3; ++end) {
      SCOPED_TRACE(std::to_string(type) + " ended by " + ends[end]);
      grid->SetFixedRows(1);
      Open(type, "5");
      ASSERT_TRUE(grid->EditMode);
      if (end == 0) grid->HideSpecialEditor(1, 1);
      if (end == 1) Press(VK_RETURN);
      if (end == 2) Press(VK_ESCAPE);
      Flush();
      ASSERT_FALSE(grid->EditMode);
      types_.clear();
      grid->SetRowModified(1, false);
      grid->SetFixedRows(0);
      EXPECT_FALSE(EditorShown());
      EXPECT_FALSE(grid->EditMode);
      EXPECT_EQ(Focus(), grid);
      GoTo(2, 2);
      EXPECT_EQ(grid->Cells(1, 1), "5");
      EXPECT_FALSE(grid->IsRowModified(0));
      EXPECT_FALSE(grid->IsRowModified(1));
    }
}

// An editor opened under a press leaves no selecting behind it: the grid is back to normal.
TEST_F(SpecialEditors, OpeningAnEditorEndsTheGridsSelectingState) {
  grid->FGridState = gsSelecting;
  Open(edSpinEdit, "4");
  EXPECT_EQ(grid->FGridState, gsNormal);
}

TEST_F(SpecialEditors, DateEditorsCalendarTakesKeysUntilItClosesAndEndsWithTheEdit) {
  std::vector<String> calendar;
  grid->OnDatePickerDropDown = [&](TObject*, int, int) { calendar.push_back("down"); };
  grid->OnDatePickerCloseUp = [&](TObject*, int, int) { calendar.push_back("up"); };
  grid->MouseActions()->DirectDateDrop = true;
  Open(edDateEdit, DateToStr(EncodeDate(2020, 5, 10)));
  ASSERT_TRUE(grid->EditDate->DroppedDown()) << "opened at once";
  // Enter takes the calendar's day; the edit goes on until the next Enter.
  Press(VK_DOWN);
  Press(VK_RETURN);
  Flush();
  EXPECT_FALSE(grid->EditDate->DroppedDown());
  ASSERT_EQ(Focus(), grid->EditDate);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), DateToStr(EncodeDate(2020, 5, 17)));
  EXPECT_EQ(calendar, (std::vector<String>{"down", "up"}));

  // Ending the edit while the calendar is open closes it too.
  Open(edDateEdit, DateToStr(EncodeDate(2020, 5, 10)));
  ASSERT_TRUE(grid->EditDate->DroppedDown());
  grid->HideCellEdit();
  EXPECT_FALSE(grid->EditDate->DroppedDown());
  EXPECT_FALSE(grid->EditDate->Visible());
}

TEST_F(SpecialEditors, EditButtonAndPickersWriteTheirTextAndEscapeRestoresIt) {
  grid->OnEllipsClick = [](TObject*, int, int, String& S) { S += "!"; };
  Open(edEditBtn, "abc");
  ASSERT_EQ(Focus(), grid->EditBtn);
  grid->EditBtn->ClickButton();
  EXPECT_EQ(grid->EditBtn->Text(), "abc!");
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "abc!");

  Open(edMemoDropDown, "first");
  ASSERT_EQ(Focus(), grid->EditMemo);
  EXPECT_EQ(grid->EditMemo->MemoText()->Strings(0), "first");
  grid->EditMemo->MemoText()->SetText("second");
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "first");
  EXPECT_FALSE(grid->EditMemo->Visible());

  Open(edMemoDropDown, "first");
  grid->EditMemo->MemoText()->SetText("second");
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "second");
}

TEST_F(SpecialEditors, EditButtonTakesTheCharactersOfItsNumberKindAndPastesIntoTheCellAtOnce) {
  Open(edNumericEditBtn, "12");
  grid->EditBtn->SetSelStart(2);
  Type("3a-");
  EXPECT_EQ(grid->EditBtn->Text(), "123") << "a letter and a minus after the start are refused";
  Press(VK_ESCAPE);
  Flush();
  Open(edFloatEditBtn, "1.5");
  grid->EditBtn->SetSelStart(3);
  Type(".7");
  EXPECT_EQ(grid->EditBtn->Text(), "1.57") << "one decimal separator only";
  Press(VK_ESCAPE);
  Flush();

  // A paste replaces the selection (the final line end dropped) and writes the cell at once;
  // Escape takes the cell back as it was.
  std::vector<String> pasted;
  grid->OnClipboardBeforePasteCell = [&](TObject*, int, int, String& Value, bool&) { pasted.push_back(Value); };
  Clipboard()->SetAsText("xy\r\n");
  Open(edEditBtn, "ab");
  grid->EditBtn->SetSelStart(1);
  grid->EditBtn->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(grid->EditBtn->Text(), "axyb");
  EXPECT_EQ(grid->Cells(1, 1), "axyb");
  EXPECT_EQ(pasted, std::vector<String>{"xy\r\n"});
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "ab");
}

TEST_F(SpecialEditors, EditButtonWalksOutOfItsCellAtTheEdgesOfItsText) {
  grid->Navigation()->CursorWalkEditor = true;
  types_[{2, 1}] = edEditBtn;
  Open(edEditBtn, "ab", 1, 1);
  grid->EditBtn->SetText("abc");
  grid->EditBtn->SetSelStart(3);
  Press(VK_RIGHT);
  Flush();
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "abc") << "the changed text is written as the editor is left";
  // The walk edits the cell it reaches.
  ASSERT_EQ(Focus(), grid->EditBtn);
  EXPECT_EQ(grid->EditBtn->Left(), grid->CellRect(2, 1).Left);

  // Left with the caret at the start walks back.
  grid->EditBtn->SetSelStart(0);
  Press(VK_LEFT);
  Flush();
  EXPECT_EQ(grid->Col(), 1);
  // In the middle of the text the arrows only move the caret.
  Open(edEditBtn, "ab", 1, 1);
  grid->EditBtn->SetSelStart(1);
  Press(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(Focus(), grid->EditBtn);
}

TEST_F(SpecialEditors, RichTextEditorOpensWithTheCellsTextAndWritesItBackWhenChanged) {
  Open(edRichEdit, "plain");
  ROzuRiriRavi* rich = grid->InplaceRichEdit();
  ASSERT_EQ(Focus(), rich);
  EXPECT_TRUE(rich->Visible());
  EXPECT_EQ(rich->Parent(), grid);
  EXPECT_EQ(rich->Text(), "plain");
  EXPECT_EQ(rich->Left(), grid->CellRect(1, 1).Left);
  rich->Lines()->Put(0, "changed");
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "plain");
  EXPECT_FALSE(rich->Visible());
  EXPECT_EQ(rich->Parent(), nullptr) << "it lies in the grid only while it edits";

  // Unchanged: the plain text stays plain; changed: the cell takes the rich text.
  Open(edRichEdit, "plain");
  grid->SetFocus();
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "plain");
  Open(edRichEdit, "plain");
  grid->InplaceRichEdit()->Lines()->Put(0, "changed");
  grid->SetFocus();
  Flush();
  EXPECT_TRUE(IsRTFText(grid->Cells(1, 1)));
  EXPECT_NE(grid->Cells(1, 1).find("changed"), String::npos);
  EXPECT_FALSE(grid->EditMode);
}

// A rich-text cell's editor reports each move of its selection, by keys and by calls, to the
// grid's listener; a key that moves nothing reports nothing.
TEST_F(SpecialEditors, RichTextEditorReportsSelectionChanges) {
  int changes = 0;
  TObject* sender = nullptr;
  grid->OnRichEditSelectionChange = [&](TObject* Sender) {
    ++changes;
    sender = Sender;
  };
  Open(edRichEdit, "plain");
  ROzuRiriRavi* rich = grid->InplaceRichEdit();
  ASSERT_EQ(Focus(), rich);
  rich->SetSelStart(0);
  changes = 0;
  Press(VK_RIGHT, TShiftState() + ssShift);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sender, grid);
  Press(VK_HOME);
  EXPECT_EQ(changes, 2);
  Press(VK_HOME);
  EXPECT_EQ(changes, 2) << "the caret stayed where it was";
  Type("x");
  EXPECT_EQ(changes, 3) << "the caret moved on past the typed character";
  rich->SelectAll();
  EXPECT_EQ(changes, 4);
  Press(VK_ESCAPE);
}

// The calculator cell: digits typed past what a number holds show "Error" in the editor at the
// digit that overflows; Escape gives the cell its value back.
TEST_F(SpecialEditors, CalculatorDigitsPastTheRangeShowError) {
  Open(edCalculatorDropDown, "5");
  ASSERT_EQ(Focus(), grid->EditCalculator);
  Type(String(308, '9'));
  EXPECT_EQ(grid->EditCalculator->Text().size(), 311u);
  Type("9");
  EXPECT_EQ(grid->EditCalculator->Text(), "Error");
  Press(VK_ESCAPE);
  Flush();
  EXPECT_EQ(grid->Cells(1, 1), "5");
}

// Enter on a display reading "Error" stores nothing the user did not type: the cell keeps its
// value. A result that is a number is written as usual.
TEST_F(SpecialEditors, EnterOnACalculatorErrorKeepsTheCell) {
  struct Case {
    const char* name;
    String typed;
    bool open;  // the keypad opened before Enter
    const char* cell;
  };
  for (const Case& c : {Case{"digits past the range", String(309, '9'), false, "5"},
                        Case{"digits past the range, keypad open", String(309, '9'), true, "5"},
                        Case{"division by zero", "/0", false, "5"},
                        Case{"division by zero, keypad open", "/0", true, "5"},
                        Case{"a product", "*2", false, "10.00"}}) {
    SCOPED_TRACE(c.name);
    Open(edCalculatorDropDown, "5");
    ASSERT_EQ(Focus(), grid->EditCalculator);
    Type(c.typed);
    if (c.open) {
      Press(VK_F4);
      Flush();
      ASSERT_TRUE(grid->EditCalculator->DroppedDown());
    }
    Press(VK_RETURN);
    Flush();
    EXPECT_EQ(grid->Cells(1, 1), c.cell);
    EXPECT_NE(Focus(), grid->EditCalculator);
  }
}

TEST_F(SpecialEditors, TheCharacterThatStartsAnEditArrivesInTheEditor) {
  types_[{2, 2}] = edEditBtn;
  GoTo(2, 2);
  Type("x");
  Flush();
  ASSERT_EQ(Focus(), grid->EditBtn);
  // It takes the place of the text, as in the plain editor.
  EXPECT_EQ(grid->EditBtn->Text(), "x");
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(2, 2), "x");
}

// A character that opened no editor where it was typed is not typed later into an editor F2
// opens on another cell: that editor starts with the cell's own text.
TEST_F(SpecialEditors, ACharacterThatOpenedNoEditorNeverReachesALaterOne) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    String typed;
  };
  const std::vector<Case> cases = {
      {"a cell without editor", [this] { types_[{1, 2}] = edNone; }, "z"},
      {"Space on a check box", [this] { grid->AddCheckBox(1, 2, false, false); }, " "},
      {"a character OnKeyPress took",
       [this] { grid->OnKeyPress = [](TObject*, char& Key) { Key = Key == 'z' ? '\0' : Key; }; }, "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    types_.clear();
    types_[{2, 2}] = edEditBtn;
    c.setup();
    GoTo(1, 2);
    // Space as typed: its key toggles the box, its character follows.
    if (c.typed == " ") KeyInput(grid, WM_KEYDOWN, VK_SPACE);
    Type(c.typed);
    Press(VK_RIGHT);
    ASSERT_EQ(grid->Col(), 2);
    Press(VK_F2);
    Flush();
    ASSERT_EQ(Focus(), grid->EditBtn);
    EXPECT_EQ(grid->EditBtn->Text(), "2:2");
    Press(VK_ESCAPE);
    Flush();
    EXPECT_EQ(grid->Cells(2, 2), "2:2");
  }
}

// An editor closed by a scroll, not by a key, gives the focus back to the grid, so that the
// keys go on moving the current cell.
TEST_F(SpecialEditors, AnEditorClosedByAScrollLeavesTheFocusOnTheGrid) {
  for (const TEditorType type : {edComboEdit, edSpinEdit, edEditBtn}) {
    SCOPED_TRACE(type);
    grid->SetTopRow(1);
    Open(type, "7", 1, 4);
    ASSERT_TRUE(grid->EditMode);
    ASSERT_NE(Focus(), grid);
    grid->SetTopRow(2);
    Flush();
    EXPECT_FALSE(grid->EditMode);
    EXPECT_EQ(Focus(), grid);
    Press(VK_DOWN);
    EXPECT_EQ(grid->Row(), 5);
  }
}

}  // namespace

namespace {

// The unit and drop-down button relays name the edited cell by its display column, also with a
// hidden column before it.
TEST_F(SpecialEditors, RelaysNameTheEditedCellByItsDisplayColumn) {
  grid->HideColumn(0);
  std::pair<int, int> relayed{-1, -1};
  grid->OnUnitChanged = [&](TObject*, int ACol, int ARow, const String&) { relayed = {ACol, ARow}; };
  grid->OnDropDownHeaderButtonClick = [&](TObject*, int ACol, int ARow, int) { relayed = {ACol, ARow}; };
  grid->OnDropDownFooterButtonClick = [&](TObject*, int ACol, int ARow, int) { relayed = {ACol, ARow}; };
  struct Case {
    TEditorType Type;
    std::function<void()> Fire;
  };
  for (const Case& c : {Case{edUnitEditBtn, [&] { grid->UnitEditBtn->OnUnitChanged(grid->UnitEditBtn, "kg"); }},
                        Case{edMemoDropDown, [&] { grid->EditMemo->OnDropDownHeaderButtonClick(grid->EditMemo, 1); }},
                        Case{edMemoDropDown, [&] { grid->EditMemo->OnDropDownFooterButtonClick(grid->EditMemo, 0); }}}) {
    types_[{3, 1}] = c.Type;  // the same cell by its real column
    Open(c.Type, "5", 2, 1);
    relayed = {-1, -1};
    c.Fire();
    EXPECT_EQ(relayed, (std::pair<int, int>{2, 1})) << c.Type;
    Press(VK_ESCAPE);
    Flush();
  }
}

// The date editor reports its changes in the regional short date format (the long time format
// when it shows a time), whatever format it displays, so a handler reads them back as dates.
TEST_F(SpecialEditors, DateEditorReportsChangesInTheRegionalFormats) {
  std::vector<String> got;
  grid->OnEditChange = [&](TObject*, int ACol, int ARow, const String& Value) {
    EXPECT_EQ(ACol, 1);
    EXPECT_EQ(ARow, 1);
    got.push_back(Value);
  };
  Open(edDateEdit, DateToStr(EncodeDate(2020, 5, 10)));
  ASSERT_EQ(Focus(), grid->EditDate);
  grid->EditDate->SetFormat("yyyy/MM/dd");
  got.clear();
  Press(VK_UP);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), DateToStr(grid->EditDate->Date()));
  grid->EditDate->SetKind(dtkTime);
  grid->EditDate->SetFormat("HH.mm");
  got.clear();
  Press(VK_UP);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), FormatDateTime(FormatSettings.LongTimeFormat, grid->EditDate->DateTime()));
  Press(VK_ESCAPE);
}

}  // namespace

// The colour picker's edit takes no typing: with its pop-up closed the keys choose among the
// list colours (arrows one on or back, Home and End the first and last, PgUp and PgDn by the
// items the list shows at once, a typed letter the colour whose caption begins so), F4 and
// Alt+Down open the pop-up, Escape and Tab end the edit, Right moves nothing.
TEST_F(SpecialEditors, TheClosedColourPickerChoosesByKeysAndOpensByF4AndAltDown) {
  TGridColorDropDown* picker = grid->EditColorPicker;
  const struct {
    Word Key;
    bool Alt;
    int Start;
    int Index;
    bool Dropped;
    bool Editing;
  } cases[] = {
      {VK_DOWN, false, 3, 4, false, true},   {VK_UP, false, 3, 2, false, true},
      {VK_DOWN, false, -1, 0, false, true},  {VK_HOME, false, 3, 0, false, true},
      {VK_END, false, 3, 15, false, true},   {VK_NEXT, false, 0, 5, false, true},
      {VK_RIGHT, false, 3, 3, false, true},  {'R', false, 3, 9, false, true},
      {VK_F4, false, 3, 3, true, true},      {VK_DOWN, true, 3, 3, true, true},
      {VK_ESCAPE, false, 3, 3, false, false}, {VK_TAB, false, 3, 3, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.Key << (c.Alt ? " with Alt" : "") << " from " << c.Start);
    Open(edColorPickerDropDown, "");
    ASSERT_EQ(Focus(), picker);
    picker->SetItemIndex(c.Start);
    SetKeyDown(VK_MENU, c.Alt);
    Press(c.Key);
    SetKeyDown(VK_MENU, false);
    Flush();
    EXPECT_EQ(picker->ItemIndex(), c.Index);
    EXPECT_EQ(picker->DroppedDown(), c.Dropped);
    EXPECT_EQ(picker->Visible(), c.Editing);
    EXPECT_EQ(grid->Row(), 1);
    if (picker->DroppedDown()) picker->HideDropDown(true);
    if (picker->Visible()) Press(VK_ESCAPE);
    grid->SetFocus();
  }
}

namespace {

// The colour picker's style changed to a panel and back to the list, while its pop-up is up or
// before it opens: the keys then choose in the list as before the change, and Enter writes the
// chosen colour's caption into the cell.
TEST_F(SpecialEditors, TheColourPickerChoosesByKeysAfterItsStyleWentToAPanelAndBack) {
  TGridColorDropDown* picker = grid->EditColorPicker;
  TManualClock clock;
  SetClockSource(&clock);
  struct Case {
    bool open;  // the style changes while the pop-up is up
    int start;
    const char* keys;  // D down, R right, a letter typed
    const char* written;
  };
  const Case cases[] = {
      {true, -1, "DD", "Maroon"}, {true, 3, "D", "Navy"}, {true, -1, "g", "Green"}, {true, 3, "R", "Navy"},
      {true, 3, "", "Olive"},     {false, -1, "DD", "Maroon"}, {false, 3, "D", "Navy"}, {false, -1, "g", "Green"},
  };
  for (const Case& c : cases) {
    for (const TColorSelectionStyle panel : {csSpectrum, csDiscrete, csColorCube}) {
      SCOPED_TRACE(::testing::Message() << (c.open ? "open" : "closed") << ", from " << c.start << ", keys " << c.keys
                                        << ", through style " << panel);
      // A fresh cell: no colour to come back to, no letters typed just before.
      clock.Advance(1000);
      Flush();
      grid->SetCellBackColor(1, 1, clNone);
      Open(edColorPickerDropDown, "");
      ASSERT_EQ(Focus(), picker);
      picker->SetItemIndex(c.start);
      if (c.open) Press(VK_F4);
      picker->SetColorSelectionStyle(panel);
      Flush();
      picker->SetColorSelectionStyle(csList);
      Flush();
      if (!c.open) Press(VK_F4);
      ASSERT_TRUE(picker->DroppedDown());
      for (const char* k = c.keys; *k != 0; ++k)
        Press(*k == 'D' ? Word(VK_DOWN) : *k == 'R' ? Word(VK_RIGHT) : Word(std::toupper(*k)));
      Press(VK_RETURN);
      Flush();
      EXPECT_FALSE(picker->Visible());
      EXPECT_EQ(grid->Cells(1, 1), c.written);
      grid->SetFocus();
    }
  }
  SetClockSource(nullptr);
}

}  // namespace

// Escape in the spin and edit-button editors puts a searched cell back with the search's tags,
// still removable; tags taken out while the cell is current stay out when an edit of it is
// escaped.
TEST_F(SpecialEditors, EscapeLeavesASearchsTagsRemovableInEveryEditor) {
  for (const TEditorType type : {edNormal, edSpinEdit, edEditBtn})
    for (const bool untagFirst : {false, true}) {
      SCOPED_TRACE(std::to_string(int(type)) + (untagFirst ? " untagged while current" : ""));
      types_[{1, 1}] = type;
      grid->SetCells(1, 1, "12");
      grid->HilightInCell(true, 1, 1, "2");
      const String tagged = grid->Cells(1, 1);
      GoTo(1, 1);
      if (untagFirst) grid->UnHilightInCell(1, 1);
      Press(VK_F2);
      Flush();
      Type("5");
      ASSERT_TRUE(grid->EditMode);
      Press(VK_ESCAPE);
      Flush();
      EXPECT_EQ(grid->Cells(1, 1), untagFirst ? "12" : tagged);
      EXPECT_EQ(grid->TextTagged(1, 1), !untagFirst);
      grid->UnHilightInGrid(false);
      EXPECT_EQ(grid->Cells(1, 1), "12");
      EXPECT_FALSE(grid->TextTagged(1, 1));
      EXPECT_TRUE(grid->CheckGridRules().empty());
      GoTo(2, 2);
    }
}

// Tab out of the date editors left unchanged on a highlighted cell moves on and leaves the
// highlight the grid's: taken out, the date is as it was.
TEST_F(SpecialEditors, TabOutOfAnUnchangedDateEditorLeavesTheHighlightRemovable) {
  const String date = DateToStr(EncodeDate(2020, 5, 10));
  grid->SetOptions(grid->Options() + goTabs);
  for (const TEditorType type : {edDateEdit, edDateEditUpDown, edTimeEdit}) {
    SCOPED_TRACE(std::to_string(int(type)));
    const String text = type == edTimeEdit ? TimeToStr(EncodeTime(10, 15, 0, 0)) : date;
    grid->SetCells(1, 1, text);
    grid->HilightInCell(false, 1, 1, "1");
    types_[{1, 1}] = type;
    GoTo(1, 1);
    Press(VK_F2);
    Flush();
    ASSERT_TRUE(grid->EditMode);
    Press(VK_TAB);
    Flush();
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(grid->TextTagged(1, 1));
    grid->UnHilightInGrid(false);
    EXPECT_EQ(grid->Cells(1, 1), text);
    EXPECT_FALSE(grid->TextTagged(1, 1));
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->HideInplaceEdit();
  }
}
