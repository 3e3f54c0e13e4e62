// The grid drop-down without a window system: the choice and its edit text, the grid filled at
// each opening, choosing with keys and cancelling, the lookup of typed characters, Enter and
// Escape against the lookup list, the completion of typed text and the column scaling.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "support/HostileTexts.h"

namespace {

using namespace RivCustomGridDropDown;

void TypeKeys(TWinControl* c, const String& text) {
  for (char ch : text) {
    const Word vk = static_cast<Word>(std::toupper(static_cast<unsigned char>(ch)));
    KeyInput(c, WM_KEYDOWN, vk);
    KeyInput(c, WM_CHAR, static_cast<unsigned char>(ch));
    KeyInput(c, WM_KEYUP, vk);
  }
}

void PressKey(TWinControl* c, Word vk) {
  KeyInput(c, WM_KEYDOWN, vk);
  KeyInput(c, WM_KEYUP, vk);
}

struct GridDropDownTest : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TCustomRivGridDropDown* dd = nullptr;
  int selects = 0;

  void SetUp() override {
    TScreenMetrics screen;
    screen.Width = 1024;
    screen.Height = 768;
    screen.WorkArea = Rect(0, 0, 1024, 768);
    SetScreenMetrics(screen);
    form->SetBounds(50, 50, 500, 300);
    dd = New<TCustomRivGridDropDown>(form.get());
    dd->SetParent(form.get());
    dd->SetBounds(10, 10, 200, 24);
    dd->Columns()->Add()->Header = "Name";
    dd->Columns()->Add()->Header = "Code";
    dd->OnSelect = [this](TObject*) { ++selects; };
    form->Show();
  }
  void TearDown() override {
    form.reset();
    SetScreenMetrics(std::nullopt);
  }
  void Fill(std::initializer_list<const char*> names) {
    int n = 0;
    for (const char* name : names) {
      TDropDownItem* item = dd->Items()->Add();
      item->Text()->Add(name);
      item->Text()->Add("C" + IntToStr(++n));
    }
    dd->EndUpdate();
    dd->SetFocus();
  }
  TRivColGrid* Grid() const { return dd->RivColGrid(); }
  bool Open() const { return dd->DropDownForm()->Visible(); }
};

// The control's own defaults come after the look its base applies while it is made; a look
// chosen later sets the header colours as the table of looks says.
TEST_F(GridDropDownTest, DefaultsAfterConstructionAndALookAfterIt) {
  EXPECT_EQ(dd->HeaderColor, clWhite);
  EXPECT_EQ(dd->HeaderColorTo, clGray);
  EXPECT_EQ(dd->HeaderHeight, 25);
  EXPECT_EQ(dd->LineColor, static_cast<TColor>(0xF1EDEB));
  EXPECT_EQ(dd->FixedLineColor, static_cast<TColor>(0xD1BBA4));
  dd->SetComponentStyle(tsOffice2003Blue);
  EXPECT_EQ(dd->HeaderColor, static_cast<TColor>(0xD68759));
  EXPECT_EQ(dd->HeaderColorTo, static_cast<TColor>(0x933803));
  EXPECT_EQ(dd->LineColor, static_cast<TColor>(0x962D00));
}

TEST_F(GridDropDownTest, TheChoiceWritesTheLookupTextAndIgnoresItemsItDoesNotHave) {
  Fill({"apple", "Banana", "berry"});
  dd->SetItemIndex(1);
  EXPECT_EQ(dd->Text(), "Banana");
  dd->SetItemIndex(5);
  EXPECT_EQ(dd->ItemIndex(), 1);
  dd->LookupColumn = 1;
  dd->SetItemIndex(2);
  EXPECT_EQ(dd->Text(), "C3");
  dd->LookupColumn = 4;  // beyond the item's strings
  dd->SetItemIndex(0);
  EXPECT_EQ(dd->Text(), "");

  // A copied item brings its strings along.
  TDropDownItems copy(nullptr);
  copy.Assign(dd->Items());
  EXPECT_EQ(copy.Items(1)->ColumnText(0), "Banana");
}

TEST_F(GridDropDownTest, SelectionOperationsStayInsideTheItems) {
  // Without items nothing moves.
  dd->SelectFirst();
  dd->SelectNext();
  dd->SelectNextPage();
  EXPECT_EQ(dd->ItemIndex(), -1);
  Fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
  struct Step {
    void (TCustomRivGridDropDown::*Op)();
    int Expected;
  } steps[] = {{&TCustomRivGridDropDown::SelectNext, 0},         {&TCustomRivGridDropDown::SelectPrevious, 0},
               {&TCustomRivGridDropDown::SelectNextPage, 10},    {&TCustomRivGridDropDown::SelectNextPage, 11},
               {&TCustomRivGridDropDown::SelectNext, 11},        {&TCustomRivGridDropDown::SelectPreviousPage, 1},
               {&TCustomRivGridDropDown::SelectPreviousPage, 0}, {&TCustomRivGridDropDown::SelectLast, 11}};
  for (const Step& s : steps) {
    (dd->*s.Op)();
    EXPECT_EQ(dd->ItemIndex(), s.Expected);
  }
}

TEST_F(GridDropDownTest, OpeningFillsTheGridWithItemNumbersAndCancelRestoresTheChoice) {
  Fill({"apple", "Banana", "berry"});
  dd->SetItemIndex(1);
  dd->ShowDropDown();
  ASSERT_TRUE(Open());
  TRivColGrid* grid = Grid();
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->GetRawCellText(0, 0), "Name");
  EXPECT_EQ(grid->GetRawCellText(1, 3), "C3");
  EXPECT_EQ(grid->GetCellObject(0, 0), -1);
  EXPECT_EQ(grid->GetCellObject(0, 3), 2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(dd->RowOfItem(2), 3);
  EXPECT_EQ(dd->ItemOfRow(3), 2);

  // Moving through the rows follows in the edit; cancelling takes the old choice back.
  grid->SetRow(3);
  EXPECT_EQ(dd->Text(), "berry");
  dd->HideDropDown(true);
  EXPECT_FALSE(Open());
  EXPECT_EQ(dd->ItemIndex(), 1);
  EXPECT_EQ(dd->Text(), "Banana");

  // A key in the grid confirms the row it moves to; Enter chooses it and closes.
  dd->ShowDropDown();
  KeyInput(grid, WM_KEYDOWN, VK_DOWN);
  KeyInput(grid, WM_KEYDOWN, VK_RETURN);
  EXPECT_FALSE(Open());
  EXPECT_EQ(dd->ItemIndex(), 2);
  EXPECT_EQ(selects, 1);
}

// A pop-up closed by going elsewhere keeps the choice it opened with, also after an earlier
// opening chose by key, and after a key that moved nothing (Down on the last row).
TEST_F(GridDropDownTest, ClosingAReopenedPopupByGoingElsewhereKeepsTheChoice) {
  Fill({"apple", "Banana", "berry", "cherry"});
  struct Case {
    const char* name;
    int chosen;      // the choice when the pop-up opens again
    Word keyBefore;  // a key pressed in that opening before it closes (0: none)
  };
  for (const Case& c : {Case{"nothing pressed", 2, 0}, Case{"Down on the last row", 3, VK_DOWN}}) {
    SCOPED_TRACE(c.name);
    dd->ShowDropDown();
    KeyInput(Grid(), WM_KEYDOWN, VK_DOWN);
    KeyInput(Grid(), WM_KEYDOWN, VK_RETURN);
    ASSERT_FALSE(Open());
    dd->SetItemIndex(c.chosen);
    dd->ShowDropDown();
    if (c.keyBefore != 0) KeyInput(Grid(), WM_KEYDOWN, c.keyBefore);
    dd->HideDropDown(false);
    EXPECT_EQ(dd->ItemIndex(), c.chosen);
    EXPECT_EQ(dd->Text(), dd->Items()->Items(c.chosen)->ColumnText(0));
  }
}

// The chosen row shows whole when the pop-up opens, also at the first opening, when the grid
// is sized to the pop-up only after the row was made current.
TEST_F(GridDropDownTest, TheChosenRowShowsWholeWhenThePopupOpens) {
  for (int i = 0; i < 30; ++i) dd->Items()->Add()->Text()->Add("item " + IntToStr(i));
  dd->DropDownRowHeight = 24;  // one row fewer fits the pop-up than the grid before it
  dd->EndUpdate();
  dd->SetFocus();
  for (int chosen : {25, 29, 0, 12}) {
    SCOPED_TRACE(chosen);
    dd->SetItemIndex(chosen);
    dd->ShowDropDown();
    ASSERT_EQ(Grid()->Row(), chosen + 1);
    const TRect shown = Grid()->CellRect(0, Grid()->Row());
    EXPECT_GT(shown.Bottom, shown.Top);
    EXPECT_LE(shown.Bottom, Grid()->ClientHeight());
    dd->HideDropDown(true);
  }
}

TEST_F(GridDropDownTest, TypedCharactersLookUpTheItemAndCompleteTheText) {
  Fill({"apple", "Banana", "berry"});
  EXPECT_EQ(dd->DoLookup('b'), 1);
  EXPECT_EQ(dd->ItemIndex(), 1);
  EXPECT_EQ(dd->EditText(), "Banana");
  EXPECT_EQ(dd->SelStart(), 1);
  EXPECT_EQ(dd->SelLength(), 5);
  // Backspace takes exactly the selection away.
  EXPECT_EQ(dd->DoLookup('\b'), -1);
  EXPECT_EQ(dd->EditText(), "B");

  // A list starts over with the character alone, and forgets what nothing starts with.
  dd->SetStyle(dsDropDownList);
  dd->SetItemIndex(0);
  EXPECT_EQ(dd->DoLookup('b'), 1);
  EXPECT_EQ(dd->DoLookup('e'), 2);
  EXPECT_EQ(dd->LookupEntry(), "be");
  EXPECT_EQ(dd->DoLookup('x'), -1);
  EXPECT_EQ(dd->LookupEntry(), "");
  EXPECT_EQ(dd->ItemIndex(), 2);
}

TEST_F(GridDropDownTest, EnterTakesTheListedSpellingAndEscapeTheItemOfTheText) {
  Fill({"apple", "Banana", "berry"});
  dd->SetText("BANANA");
  PressKey(dd, VK_RETURN);
  EXPECT_EQ(dd->Text(), "Banana");
  EXPECT_EQ(dd->ItemIndex(), 1);

  dd->SetText("APPLE");
  PressKey(dd, VK_ESCAPE);
  EXPECT_EQ(dd->ItemIndex(), 0);
  dd->SetText("plum");
  PressKey(dd, VK_ESCAPE);
  EXPECT_EQ(dd->ItemIndex(), -1);
  EXPECT_EQ(dd->Text(), "");

  // Home and End choose only in a list.
  dd->SetItemIndex(1);
  PressKey(dd, VK_END);
  EXPECT_EQ(dd->ItemIndex(), 1);
  dd->SetStyle(dsDropDownList);
  PressKey(dd, VK_END);
  EXPECT_EQ(dd->ItemIndex(), 2);
  PressKey(dd, VK_HOME);
  EXPECT_EQ(dd->ItemIndex(), 0);
}

TEST_F(GridDropDownTest, TypingInTheEditLooksUpAndCompletesTheText) {
  Fill({"apple", "Banana", "berry"});
  dd->SetText("");
  TypeKeys(dd, "ba");
  EXPECT_EQ(dd->EditText(), "Banana");
  EXPECT_EQ(dd->ItemIndex(), 1);
  EXPECT_EQ(dd->SelStart(), 2);
  EXPECT_EQ(dd->SelLength(), 4);

  // Text that nothing starts with stays as typed and leaves the choice.
  dd->SetText("");
  TypeKeys(dd, "q");
  EXPECT_EQ(dd->EditText(), "q");
  EXPECT_EQ(dd->ItemIndex(), 1);
}

TEST_F(GridDropDownTest, TypingInsideTheTextCompletesOrKeepsWhatFollowsTheCaret) {
  struct Case {
    const char* start;
    int caret;
    const char* typed;
    const char* text;
    int item;  // the choice afterwards (it starts at 0)
  };
  Fill({"apple", "Banana", "berry"});
  for (const Case& c : {Case{"Hello", 2, "x", "Hexllo", 0}, Case{"Hello", 5, "x", "Hellox", 0},
                        Case{"qz", 1, "b", "qbz", 0}}) {
    SCOPED_TRACE(c.start + std::string(" + ") + c.typed);
    dd->SetItemIndex(0);
    dd->SetText(c.start);
    dd->SetSelStart(c.caret);
    dd->SetSelLength(0);
    TypeKeys(dd, c.typed);
    EXPECT_EQ(dd->EditText(), c.text);
    EXPECT_EQ(dd->ItemIndex(), c.item);
  }
}

TEST_F(GridDropDownTest, NarrowingDownKeepsTheMatchingRowsAndWidensAgainWithBackspace) {
  Fill({"apple", "Banana", "berry", "cherry"});
  dd->LookupMethod = lmNarrowDown;
  dd->ShowDropDown();
  ASSERT_TRUE(Open());
  TRivColGrid* grid = Grid();
  // Typed in the pop-up: the rows that hold the text stay, the first of them is chosen.
  KeyInput(grid, WM_CHAR, 'b');
  EXPECT_EQ(grid->RowCount(), 3);
  KeyInput(grid, WM_CHAR, 'e');
  ASSERT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(dd->Text(), "berry");
  EXPECT_EQ(dd->ItemOfRow(1), 2) << "the item number stays with its row when others are filtered away";
  KeyInput(grid, WM_KEYDOWN, VK_RETURN);
  EXPECT_FALSE(Open());
  EXPECT_EQ(dd->ItemIndex(), 2);

  // Typed in the edit: the text is completed from the first remaining row.
  dd->SetText("");
  dd->SetSelLength(0);
  EXPECT_EQ(dd->DoLookup('\b'), 1);
  EXPECT_EQ(grid->RowCount(), 3) << "one character less widens the grid again";
  EXPECT_EQ(dd->DoLookup('\b'), 1);
  EXPECT_EQ(grid->RowCount(), 5) << "no text left: every row again";
  EXPECT_EQ(dd->DoLookup('c'), 1);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(dd->EditText(), "cherry");
  EXPECT_EQ(dd->SelStart(), 1);
  EXPECT_EQ(dd->SelLength(), 5);
}

// Text typed in the pop-up, one byte at a time, over the hostile texts: narrowing down keeps the
// item that holds it, a lookup finds the item that starts with it, and nothing typed is lost.
TEST_F(GridDropDownTest, HostileTextsTypedInThePopupNarrowDownAndLookUp) {
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    dd->Items()->Clear();
    Fill({"other", h.Text.c_str()});
    TRivColGrid* grid = Grid();
    for (TLookupMethod method : {lmNarrowDown, lmLookup}) {
      dd->LookupMethod = method;
      dd->SetItemIndex(0);
      dd->ShowDropDown();
      KeyInput(grid, WM_KEYUP, VK_HOME);  // a navigation key starts a new lookup text
      ASSERT_EQ(dd->LookupEntry(), "");
      const String typed =
          method == lmNarrowDown ? h.Needle : h.Text.substr(0, static_cast<size_t>(PreviousCharBoundary(h.Text, 13)));
      for (unsigned char b : typed) KeyInput(grid, WM_CHAR, b);
      EXPECT_EQ(dd->LookupEntry(), typed) << method;
      EXPECT_EQ(grid->Cells(0, grid->Row()), h.Text) << method;
      EXPECT_TRUE(IsValidUtf8(dd->EditText())) << method;
      dd->HideDropDown(true);
      grid->RemoveAllFilters();
    }
  }
}

// A character of several bytes typed in the pop-up arrives one byte at a time: the grid is
// narrowed down by the whole character, in any letter case, not by its first byte.
TEST_F(GridDropDownTest, ACharacterOfSeveralBytesNarrowsDownWhole) {
  Fill({"apple", "\u0131x", "Iy", "zoo"});  // "ıx": dotless i, whose upper case is I
  dd->LookupMethod = lmNarrowDown;
  dd->ShowDropDown();
  TRivColGrid* grid = Grid();
  for (unsigned char b : String("\u0131")) KeyInput(grid, WM_CHAR, b);
  String rows;
  for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) rows += grid->Cells(0, r) + " ";
  EXPECT_EQ(rows, "\u0131x Iy ");
  EXPECT_EQ(dd->LookupEntry(), "\u0131");
  EXPECT_EQ(grid->Row(), 1);
}

// Narrowed down by typing in the edit, then opened: the opening refills the grid from the items
// and narrows it again, and no row the narrowing hid stays behind to come back as a copy when
// the narrowing ends.
TEST_F(GridDropDownTest, OpeningANarrowedGridShowsEachItemOnce) {
  Fill({"apple", "Banana", "berry", "cherry"});
  dd->LookupMethod = lmNarrowDown;
  dd->ShowDropDown();
  dd->HideDropDown(true);
  TRivColGrid* grid = Grid();
  auto rows = [grid] {
    String s;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) s += grid->Cells(0, r) + "=" + IntToStr(grid->GetCellObject(0, r)) + " ";
    return s;
  };
  dd->SetText("");
  TypeKeys(dd, "b");
  ASSERT_EQ(rows(), "Banana=1 berry=2 ");
  dd->ShowDropDown();
  EXPECT_EQ(rows(), "Banana=1 berry=2 ");
  EXPECT_EQ(grid->Row(), 1);
  dd->HideDropDown(true);
  grid->RemoveAllFilters();  // as the next focus entry does
  EXPECT_EQ(rows(), "apple=0 Banana=1 berry=2 cherry=3 ");
  EXPECT_EQ(grid->AllRowCount(), 5);
}

TEST_F(GridDropDownTest, SortingThePopupKeepsTheChosenItemCurrentAlsoAtTheNextOpening) {
  Fill({"cherry", "apple", "banana"});
  dd->Sorting = gsSingleColumn;
  dd->SetItemIndex(0);
  dd->ShowDropDown();
  ASSERT_TRUE(Open());
  TRivColGrid* grid = Grid();
  std::vector<int> sorted;
  dd->OnGridClickSort = [&](TObject*, int ACol) { sorted.push_back(ACol); };
  const TRect header = grid->CellRect(0, 0);
  const LPARAM at = MakeLParam((header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2);
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  grid->Perform(WM_LBUTTONUP, 0, at);
  ASSERT_EQ(grid->GetRawCellText(0, 1), "apple");
  EXPECT_EQ(grid->GetRawCellText(0, 3), "cherry");
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(dd->ItemIndex(), 0);
  EXPECT_EQ(sorted, std::vector<int>{0});

  // The next opening fills the grid in item order and sorts it again before it looks for the row.
  dd->HideDropDown(true);
  dd->SetItemIndex(1);
  dd->ShowDropDown();
  EXPECT_EQ(grid->GetRawCellText(0, 1), "apple");
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(dd->ItemIndex(), 1);
}

TEST_F(GridDropDownTest, ColumnsAreScaledToThePopupWidthCarryingTheRoundingOver) {
  dd->Columns()->Clear();
  for (int i = 0; i < 3; ++i) dd->Columns()->Add();
  Fill({"a"});
  dd->DropDownAutoWidth = false;
  dd->ShowDropDown();
  ASSERT_TRUE(Open());
  dd->DropDownForm()->SetWidth(200);
  dd->SizeColumnsToDropDown();
  EXPECT_EQ(Grid()->ColWidths(0), 66);
  EXPECT_EQ(Grid()->ColWidths(1), 66);
  EXPECT_EQ(Grid()->ColWidths(2), 67);
}

}  // namespace

namespace {

// Without items the grid's own rows are the items: a choice made in the narrowed grid names
// its row among all rows, not among those left shown.
TEST_F(GridDropDownTest, InGridModeTheChoiceOfANarrowedGridCountsAllRows) {
  dd->UseItems = false;
  dd->LookupMethod = lmNarrowDown;
  dd->SetFocus();
  dd->ShowDropDown();
  ASSERT_TRUE(Open());
  TRivColGrid* grid = Grid();
  grid->SetRowCount(5);
  const char* names[] = {"apple", "Banana", "berry", "cherry"};
  for (int i = 0; i < 4; ++i) grid->SetCells(0, i + 1, names[i]);
  for (char c : String("ber")) KeyInput(grid, WM_CHAR, c);
  ASSERT_EQ(grid->RowCount(), 2);
  KeyInput(grid, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(dd->ItemIndex(), 2);
  EXPECT_EQ(dd->Text(), "berry");
  grid->RemoveAllFilters();
  EXPECT_EQ(grid->Cells(0, dd->ItemIndex() + grid->FixedRows()), "berry");
}

// A read-only drop-down keeps its choice: neither the navigation keys, nor typed characters (the
// lookup), nor the wheel move it.
TEST_F(GridDropDownTest, AReadOnlyDropDownKeepsItsChoice) {
  Fill({"apple", "Banana", "berry", "cherry"});
  for (TDropDownStyle style : {dsDropDown, dsDropDownList}) {
    SCOPED_TRACE(style == dsDropDown ? "dsDropDown" : "dsDropDownList");
    dd->SetStyle(style);
    dd->SetReadOnly(false);
    dd->SetItemIndex(1);
    dd->SetReadOnly(true);
    for (Word key : {Word(VK_DOWN), Word(VK_UP), Word(VK_HOME), Word(VK_END), Word(VK_NEXT), Word(VK_PRIOR)})
      PressKey(dd, key);
    TypeKeys(dd, "c");
    dd->PopupWheelDown();
    EXPECT_EQ(dd->ItemIndex(), 1);
    EXPECT_EQ(dd->Text(), "Banana");
    EXPECT_FALSE(Open());
  }
}

// A letter whose upper case takes another number of bytes ("ı" typed, "I" found): the lookup
// selects exactly the completed part of the found text, in both lookup methods, so that the next
// character typed over the selection leaves no letter the user did not type.
TEST_F(GridDropDownTest, TheLookupSelectsTheCompletedPartAfterALetterOfAnotherLength) {
  struct Case {
    TLookupMethod method;
    const char* typed;
    const char* text;
    int selStart;
  };
  Fill({"Istanbul", "ffoo", "Banana"});
  dd->ShowDropDown();
  dd->HideDropDown(true);
  for (const Case& c : {Case{lmLookup, "\u0131", "Istanbul", 1}, Case{lmNarrowDown, "\u0131", "Istanbul", 1},
                        Case{lmLookup, "\ufb00", "ffoo", 2}, Case{lmLookup, " b", "Banana", 2}}) {
    SCOPED_TRACE(c.typed);
    dd->LookupMethod = c.method;
    PressKey(dd, VK_HOME);  // a new lookup text
    for (char b : String(c.typed)) dd->DoLookup(b);
    EXPECT_EQ(dd->EditText(), c.text);
    EXPECT_EQ(dd->SelStart(), c.selStart);
    EXPECT_EQ(dd->SelLength(), static_cast<int>(String(c.text).size()) - c.selStart);
    Grid()->RemoveAllFilters();
  }
}

// A cancelled pop-up gives back the text the edit showed when it opened, also text that is no
// item's, not only the choice.
TEST_F(GridDropDownTest, CancellingThePopupGivesBackTheTextItOpenedWith) {
  struct Case {
    int item;
    const char* text;
    Word move;
  };
  Fill({"apple", "Banana", "berry"});
  for (const Case& c : {Case{-1, "plum", VK_DOWN}, Case{2, "Banana split", VK_UP}, Case{2, "plum", 0},
                        Case{1, "Banana", VK_DOWN}}) {
    SCOPED_TRACE(c.text);
    dd->SetItemIndex(c.item);
    dd->SetText(c.text);
    dd->ShowDropDown();
    ASSERT_TRUE(Open());
    if (c.move != 0) KeyInput(Grid(), WM_KEYDOWN, c.move);
    KeyInput(Grid(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(Open());
    EXPECT_EQ(dd->ItemIndex(), c.item);
    EXPECT_EQ(dd->Text(), c.text);
  }
}

}  // namespace

namespace {

// In grid mode a merged block in the pop-up is one row for the keys: Down passes it and reaches
// the rows below, Up comes back over it.
TEST_F(GridDropDownTest, TheKeysPassAMergedBlockInThePopup) {
  dd->UseItems = false;
  dd->SetFocus();
  dd->ShowDropDown();
  ASSERT_TRUE(Open());
  TRivColGrid* grid = Grid();
  grid->SetRowCount(6);
  const char* names[] = {"apple", "Banana", "berry", "cherry", "date"};
  for (int i = 0; i < 5; ++i) grid->SetCells(0, i + 1, names[i]);
  grid->MergeCells(0, 2, 1, 2);
  grid->SetRow(1);
  std::vector<int> rows;
  for (int i = 0; i < 4; ++i) {
    KeyInput(grid, WM_KEYDOWN, VK_DOWN);
    rows.push_back(grid->Row());
  }
  EXPECT_EQ(rows, (std::vector<int>{2, 4, 5, 5}));
  rows.clear();
  for (int i = 0; i < 3; ++i) {
    KeyInput(grid, WM_KEYDOWN, VK_UP);
    rows.push_back(grid->Row());
  }
  EXPECT_EQ(rows, (std::vector<int>{4, 2, 1}));
}

}  // namespace

namespace {

// The pop-up's grid filled again from the items over hidden columns and rows and a merged
// block: the column count stays the columns', every item lands in its own real row (a hidden
// one too) with its number, and the block goes rather than make two items' texts one.
TEST_F(GridDropDownTest, FillingTheGridReachesHiddenRowsAndColumnsAndSplitsABlock) {
  Fill({"apple", "Banana", "berry", "cherry"});
  dd->ShowDropDown();
  dd->HideDropDown(true);
  TRivColGrid* grid = Grid();
  ASSERT_NE(grid, nullptr);
  const char* fresh[] = {"kiwi", "lime", "mango", "nut"};
  for (int i = 0; i < 4; ++i) dd->Items()->Items(i)->Text()->Put(0, fresh[i]);
  grid->HideColumn(1);
  grid->HideRow(2);
  grid->MergeCells(0, 2, 1, 2);  // display rows 2 and 3: items 2 and 3
  grid->FillGrid();
  EXPECT_TRUE(grid->CheckGridRules().empty());
  EXPECT_EQ(grid->AllColCount(), 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(grid->GetAllCell(0, i + 1), fresh[i]) << "item " << i;
    EXPECT_EQ(grid->GetAllCell(1, i + 1), "C" + IntToStr(i + 1)) << "item " << i;
  }
  grid->UnHideRowsAll();
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid->GetCellObject(0, r), r - 1) << "row " << r;
}

}  // namespace
