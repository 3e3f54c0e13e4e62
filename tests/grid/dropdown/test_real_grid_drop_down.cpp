// The grid drop-down under the real window system: typing into the edit completes the text from
// the items, F4 opens the data grid under the edit with the keyboard in it, the arrows move the
// choice and the edit follows, Enter keeps it, Escape takes it back, a click on a row chooses it,
// and the edit beside it takes input afterwards.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "../dropdowns/FruitDropDown.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;
using namespace RivCustomGridDropDown;

class RealGridDropDown : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<Scope>();
    form_.reset(New<TForm>(nullptr));
    form_->SetBounds(100, 100, 420, 120);
    dd_ = FruitDropDown<TCustomRivGridDropDown>(form_.get(), {"apple", "apricot", "banana", "cherry"});
    beside_ = New<TEdit>(form_.get());
    beside_->SetParent(form_.get());
    beside_->SetBounds(250, 10, 140, 24);
    form_->Show();
    Settle();
    Click(dd_);
  }
  void TearDown() override {
    form_.reset();
    scope_.reset();
  }
  void WaitOpen(bool Open) {
    TDropDownForm* popup = dd_->DropDownForm();
    EXPECT_TRUE(WaitFor([&] { return (popup->View() != nullptr && popup->View()->isVisible()) == Open; }))
        << (Open ? "open" : "closed");
  }

  std::unique_ptr<Scope> scope_;
  std::unique_ptr<TForm> form_;
  TCustomRivGridDropDown* dd_ = nullptr;
  TEdit* beside_ = nullptr;
};

TEST_F(RealGridDropDown, TypingCompletesTheGridChoosesAndTheWindowGoesOn) {
  Type(dd_, "apr");
  EXPECT_EQ(dd_->Text(), "apricot");
  EXPECT_EQ(ShownText(dd_), "apricot");
  Key(dd_, VK_F4);
  WaitOpen(true);
  ASSERT_TRUE(ControlOnScreen(dd_->RivColGrid()));
  EXPECT_TRUE(WaitFor([&] { return HasFocus(dd_->RivColGrid()); })) << "the grid takes the keys";
  Key(dd_->RivColGrid(), VK_DOWN);
  EXPECT_EQ(dd_->Text(), "banana");
  Key(dd_->RivColGrid(), VK_RETURN);
  WaitOpen(false);
  EXPECT_EQ(dd_->ItemIndex(), 2);
  EXPECT_EQ(ShownText(dd_), "banana");
  // Escape takes a moved choice back.
  Key(dd_, VK_F4);
  WaitOpen(true);
  Key(dd_->RivColGrid(), VK_DOWN);
  EXPECT_EQ(dd_->Text(), "cherry");
  Key(dd_->RivColGrid(), VK_ESCAPE);
  WaitOpen(false);
  EXPECT_EQ(dd_->ItemIndex(), 2);
  EXPECT_EQ(ShownText(dd_), "banana");
  // A click on a row chooses it and closes the pop-up.
  Key(dd_, VK_F4);
  WaitOpen(true);
  TRivColGrid* grid = dd_->RivColGrid();
  const TRect first = grid->CellRect(0, 1);
  ClickAt(grid, first.Left + 5, first.Top + 3);
  WaitOpen(false);
  EXPECT_EQ(dd_->ItemIndex(), 0);
  EXPECT_EQ(ShownText(dd_), "apple");
  Click(beside_);
  ASSERT_TRUE(WaitFor([&] { return HasFocus(beside_); }));
  Type(beside_, "ok");
  EXPECT_EQ(beside_->Text(), "ok");
}

// A wheel turn in the pop-up moves the current row and nothing else: the edit keeps the chosen
// text, and closing the pop-up without a click or a key keeps the item chosen before.
TEST_F(RealGridDropDown, AWheelTurnInThePopupMovesTheRowButChoosesNothing) {
  for (const char* name : {"damson", "elder", "fig", "grape"}) {
    auto* item = dd_->Items()->Add();
    item->Text()->Add(name);
    item->Text()->Add("X");
  }
  dd_->EndUpdate();
  dd_->SetItemIndex(1);
  ASSERT_EQ(dd_->Text(), "apricot");
  Key(dd_, VK_F4);
  WaitOpen(true);
  TRivColGrid* grid = dd_->RivColGrid();
  ASSERT_EQ(grid->Row(), 2);
  const TRect cell = grid->CellRect(0, 3);
  Wheel(grid, cell.Left + 5, cell.Top + 3, -1);
  EXPECT_TRUE(WaitFor([&] { return grid->Row() > 2; })) << "the wheel moves the row";
  EXPECT_EQ(dd_->Text(), "apricot");
  EXPECT_EQ(dd_->ItemIndex(), 1);
  Click(beside_);
  WaitOpen(false);
  EXPECT_EQ(dd_->ItemIndex(), 1);
  EXPECT_EQ(ShownText(dd_), "apricot");
}

}  // namespace
