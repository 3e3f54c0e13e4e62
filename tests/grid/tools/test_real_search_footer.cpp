// The search footer and the filter drop-down of the main window's grid under the real window
// system: typing in the find box finds as the user types, Enter and the buttons go to the
// next and the previous match, the close button hides the footer; a click on a header's glyph
// zone opens the column's entries and a click on one filters; the main window stays usable.
#include <gtest/gtest.h>

#include <memory>

#include "app/ZorvanMain.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "grid/base/RivObjControls.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/SearchPanel.h"
#include "grid/tools/GridFilter.h"
#include "support/RealMouse.h"
#include "support/RealWindowFixture.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

class GridSearchFooterReal : public RealWindowTest {
 protected:
  void SetUp() override {
    RealWindowTest::SetUp();
    grid = Zorvan->MainGrid;
    grid->SetRowCount(8);
    grid->SetColCount(4);
    const char* names[] = {"species", "Anas", "Bubo", "Anser", "Corvus", "Aquila", "Falco", "Pica"};
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 4; ++c) grid->SetCells(c, r, c == 1 ? names[r] : (c == 0 ? "s" + IntToStr(r) : "1"));
    grid->SearchFooter()->SetFindNextCaption("Find next");
    grid->SearchFooter()->SetFindPrevCaption("Find previous");
    grid->SearchFooter()->SetVisible(true);
    panel = grid->SearchPanel();
    Settle();
  }
  void TearDown() override {
    grid->SearchFooter()->SetVisible(false);
    Settle();
    RealWindowTest::TearDown();
  }
  TRivErodovOzar* grid = nullptr;
  TSearchPanel* panel = nullptr;
};

// Alt with the underlined letter of a button acts as that button; the letter is not typed.
TEST_F(GridSearchFooterReal, AltWithAButtonsLetterFindsNextAndPrevious) {
  grid->SearchFooter()->SetFindNextCaption("Find &next");
  grid->SearchFooter()->SetFindPrevCaption("Find &previous");
  Settle();
  Click(panel->Edit());
  ASSERT_TRUE(HasFocus(panel->Edit()));
  Type(panel->Edit(), "a");
  EXPECT_EQ(grid->Row(), 1) << "Anas";
  Key(panel->Edit(), 'N', TShiftState{ssAlt});
  EXPECT_EQ(grid->Row(), 3) << "Anser";
  Key(panel->Edit(), 'N', TShiftState{ssAlt});
  EXPECT_EQ(grid->Row(), 5) << "Aquila";
  Key(panel->Edit(), 'P', TShiftState{ssAlt});
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(ShownText(panel->Edit()), "a");
  EXPECT_TRUE(HasFocus(panel->Edit()));
  // The main menu's "&Help" has the same letter: the footer's button goes first.
  grid->SearchFooter()->SetHighLightCaption("&Highlight");
  Settle();
  Key(panel->Edit(), 'H', TShiftState{ssAlt});
  EXPECT_TRUE(panel->HiliteButton()->Down());
  EXPECT_EQ(grid->Cells(1, 1), "<hi>A</hi>n<hi>a</hi>s");
  Key(panel->Edit(), 'H', TShiftState{ssAlt});
  EXPECT_EQ(grid->Cells(1, 1), "Anas");
  EXPECT_TRUE(HasFocus(panel->Edit()));
  ExpectMainWindowUsable();
}

TEST_F(GridSearchFooterReal, TypingFindsAsTheUserTypesAndTheButtonsStepThroughTheMatches) {
  ASSERT_TRUE(ControlOnScreen(panel));
  ASSERT_TRUE(ControlOnScreen(panel->Edit()));
  Click(panel->Edit());
  ASSERT_TRUE(HasFocus(panel->Edit()));
  Type(panel->Edit(), "a");
  EXPECT_EQ(ShownText(panel->Edit()), "a");
  EXPECT_EQ(grid->Row(), 1) << "Anas, the first cell holding an a";
  Type(panel->Edit(), "q");
  EXPECT_EQ(grid->Row(), 5) << "Aquila";
  Type(panel->Edit(), "z");
  EXPECT_EQ(panel->Edit()->Color(), clRed);
  EXPECT_GT(PixelsOfColor(panel->Edit(), clRed), 100) << "the box shows red on screen";
  Key(panel->Edit(), VK_BACK);
  Key(panel->Edit(), VK_BACK);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(panel->Edit()->Color(), clWindow);

  ASSERT_TRUE(panel->ForwardButton()->Enabled());
  Click(panel->ForwardButton());
  EXPECT_EQ(grid->Row(), 3) << "Anser";
  Click(panel->BackwardButton());
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_TRUE(HasFocus(panel->Edit())) << "the buttons leave the focus in the find box";
  Key(panel->Edit(), VK_RETURN);
  EXPECT_EQ(grid->SearchCell.Y, 3);
  EXPECT_EQ(ShownText(panel->Edit()), "a") << "Enter inserts nothing";

  Click(panel->ExitButton());
  EXPECT_FALSE(grid->SearchFooter()->Visible());
  EXPECT_FALSE(ControlOnScreen(panel));
  ExpectMainWindowUsable();
}

// A flat button enabled again under the mouse turns hot at once: the entering it missed while
// disabled is made up for by asking which control is under the pointer.
TEST_F(GridSearchFooterReal, AButtonEnabledUnderTheMouseTurnsHot) {
  Click(panel->Edit());
  Type(panel->Edit(), "a");
  TRivGridButton* forward = panel->ForwardButton();
  forward->SetFlat(true);
  forward->SetEnabled(false);
  PointAt(forward, 5, 5);
  EXPECT_FALSE(forward->MouseInControl());
  forward->SetEnabled(true);
  EXPECT_TRUE(forward->MouseInControl());
  PointAt(panel->Edit(), 5, 5);
  EXPECT_FALSE(forward->MouseInControl());
  ExpectMainWindowUsable();
}

TEST_F(GridSearchFooterReal, AClickOnAHeaderGlyphOpensTheEntriesAndAClickOnOneFilters) {
  grid->SearchFooter()->SetVisible(false);
  grid->FilterDropDownAuto = true;
  Settle();
  const TRect header = grid->CellRect(1, 0);
  ClickAt(grid, header.Right - 8, header.Top + 6);
  TDropList* list = grid->DropList();
  ASSERT_TRUE(ControlOnScreen(list));
  const int aquila = list->Items()->IndexOf("Aquila");
  ASSERT_GT(aquila, 0);
  ClickItem(list, aquila);
  EXPECT_FALSE(ControlOnScreen(list));
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "Aquila");

  // "(All)" shows every row again.
  ClickAt(grid, header.Right - 8, header.Top + 6);
  ASSERT_TRUE(ControlOnScreen(list));
  ClickItem(list, 0);
  EXPECT_EQ(grid->RowCount(), 8);
  grid->SetFilterActive(false);
  grid->Filter()->Clear();
  grid->FilterDropDownAuto = false;
  ExpectMainWindowUsable();
}

// A cell scrolled into view on a shown grid with the search footer lies wholly above the footer,
// as it does when the current row is set to it.
TEST(SearchFooterScrollReal, ACellScrolledIntoViewLiesAboveTheFooter) {
  Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(100, 100, 420, 240);
  auto* grid = New<TRivErodovOzar>(form.get());
  grid->SetParent(form.get());
  grid->SetBounds(0, 0, 400, 200);
  grid->SetRowCount(40);
  grid->SearchFooter()->SetVisible(true);
  form->Show();
  Settle();
  TSearchPanel* panel = grid->SearchPanel();
  ASSERT_TRUE(ControlOnScreen(panel));
  auto clear = [&](int ARow) { return grid->CellRect(1, ARow).Bottom <= panel->Top() && grid->CellRect(1, ARow).Bottom > 0; };
  for (const int row : {39, 30, 20}) {
    grid->SetTopRow(1);
    grid->SetRow(1);
    Settle();
    grid->ScrollInView(1, row);
    Settle();
    EXPECT_EQ(grid->Row(), row);
    EXPECT_TRUE(clear(row)) << row << ": top row " << grid->TopRow() << ", footer at " << panel->Top();
  }
  grid->SetTopRow(1);
  grid->SetRow(1);
  grid->SetRow(39);
  Settle();
  EXPECT_TRUE(clear(39)) << "setting the row shows it above the footer";
}

// The open filter list closes when a press puts the focus into a control beside the grid; the
// same glyph then opens it again.
TEST(FilterListReal, APressOnAControlBesideTheGridClosesTheList) {
  Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(100, 100, 560, 260);
  auto* grid = New<TRivErodovOzar>(form.get());
  grid->SetParent(form.get());
  grid->SetBounds(0, 0, 400, 220);
  grid->SetColCount(3);
  grid->SetRowCount(6);
  const char* names[] = {"species", "Anas", "Bubo", "Anser", "Corvus", "Pica"};
  for (int r = 0; r < 6; ++r) grid->SetCells(1, r, names[r]);
  grid->FilterDropDownAuto = true;
  auto* edit = New<TEdit>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(420, 20, 120, 24);
  form->Show();
  Settle();
  const TRect header = grid->CellRect(1, 0);
  ClickAt(grid, header.Right - 8, header.Top + 6);
  TDropList* list = grid->DropList();
  ASSERT_TRUE(ControlOnScreen(list));
  Click(edit);
  EXPECT_TRUE(HasFocus(edit));
  EXPECT_FALSE(ControlOnScreen(list));
  ClickAt(grid, header.Right - 8, header.Top + 6);
  EXPECT_TRUE(ControlOnScreen(list)) << "the column's list opens again";
  Click(edit);
  EXPECT_FALSE(ControlOnScreen(list));
  EXPECT_EQ(grid->RowCount(), 6) << "nothing was filtered";
}

}  // namespace
