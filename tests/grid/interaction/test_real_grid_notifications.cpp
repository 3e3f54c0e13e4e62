// The grid hears its editor controls under the real window system, used as a person does: an
// item picked in the combo editor's list with the mouse, typing seen in the cell while it
// happens, a letter the grid does not ask for taken by the form's accelerator, and End and
// typing on a range.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/RivErodovOzar.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

// A control of the form that runs on its accelerator, "&Run".
class TRunControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Runs = 0;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(Message.WParam), "&Run")) {
      ++Runs;
      Message.Result = 1;
      return;
    }
    TCustomControl::WndProc(Message);
  }
};

class RealGridNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<Scope>();
    form_.reset(New<TForm>(nullptr));
    form_->SetBounds(100, 100, 520, 300);
    grid_ = New<TRivErodovOzar>(form_.get());
    grid_->SetParent(form_.get());
    grid_->SetBounds(0, 0, 500, 220);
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
    run_ = New<TRunControl>(form_.get());
    run_->SetParent(form_.get());
    run_->SetBounds(0, 230, 60, 20);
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
    const TRect r = grid_->CellRect(ACol, ARow);
    ClickAt(grid_, r.Left + 5, r.Top + 5);
    Key(grid_, VK_F2);
  }

  std::unique_ptr<Scope> scope_;
  std::unique_ptr<TForm> form_;
  TRivErodovOzar* grid_ = nullptr;
  TRunControl* run_ = nullptr;
  std::map<std::pair<int, int>, TEditorType> types_;
};

TEST_F(RealGridNotifications, AnItemPickedWithTheMouseReachesTheGridAndADirectCloseWritesIt) {
  std::vector<String> picked;
  int closeUps = 0;
  grid_->OnComboChange = [&](TObject*, int, int, int, const String& ASelection) { picked.push_back(ASelection); };
  grid_->OnComboCloseUp = [&](TObject*, int, int) { ++closeUps; };
  grid_->MouseActions()->DirectComboClose = true;
  Open(1, 1, edComboList, "alder");
  ASSERT_TRUE(HasFocus(grid_->EditCombo));
  Click(grid_->EditCombo);
  ASSERT_TRUE(ComboListShown(grid_->EditCombo));
  ClickComboListItem(grid_->EditCombo, 2);
  ASSERT_TRUE(WaitFor([&] { return closeUps == 1; }));
  // The pick is heard before the close, which writes it and ends the edit.
  ASSERT_FALSE(picked.empty());
  EXPECT_EQ(picked.front(), "cedar");
  EXPECT_EQ(grid_->Cells(1, 1), "cedar");
  EXPECT_FALSE(ControlOnScreen(grid_->EditCombo));
  EXPECT_TRUE(HasFocus(grid_));
}

TEST_F(RealGridNotifications, TypingShowsInTheCellAsItHappensAndEscapeTakesItBack) {
  grid_->ShowEditProcess = true;
  grid_->SetCells(2, 2, "old");
  const TRect r = grid_->CellRect(2, 2);
  ClickAt(grid_, r.Left + 5, r.Top + 5);
  Type(grid_, "new");
  ASSERT_TRUE(grid_->EditMode);
  EXPECT_EQ(grid_->Cells(2, 2), "new");
  Key(grid_, VK_ESCAPE);
  EXPECT_EQ(grid_->Cells(2, 2), "old");
}

TEST_F(RealGridNotifications, ALetterTheGridDoesNotAskForIsTheFormsAccelerator) {
  grid_->SetOptions(grid_->Options() + goRowSelect);
  Click(grid_);
  Type(grid_, "r");
  EXPECT_EQ(run_->Runs, 1);
  // Searching as the user types, the grid asks for letters itself.
  grid_->Navigation()->AutoGotoWhenSorted = true;
  Type(grid_, "r");
  EXPECT_EQ(run_->Runs, 1);
}

// Keys from the keyboard: End stops left of a right fixed column; in a grid that edits by
// RangeSelectAndEdit a letter typed on a range edits the current cell alone.
TEST_F(RealGridNotifications, EndStopsBeforeTheRightFixedColumnAndTypingOnARangeEditsOneCell) {
  grid_->SetFixedRightCols(1);
  grid_->SetOptions(grid_->Options() - goEditing + goRangeSelect);
  grid_->MouseActions()->RangeSelectAndEdit = true;
  grid_->FocusCell(1, 1);
  grid_->SetFocus();
  Settle();
  Key(grid_, VK_END);
  EXPECT_EQ(grid_->Col(), 2);
  Key(grid_, VK_LEFT);
  Key(grid_, VK_DOWN, TShiftState{ssShift});
  Key(grid_, VK_RIGHT, TShiftState{ssShift});
  ASSERT_EQ(grid_->Selection(), (TGridRect{1, 1, 2, 2}));
  Type(grid_, "q");
  Settle();
  EXPECT_EQ(grid_->Selection(), (TGridRect{2, 2, 2, 2}));
  ASSERT_NE(grid_->InplaceEditor(), nullptr);
  EXPECT_TRUE(grid_->InplaceEditor()->Visible());
  EXPECT_EQ(grid_->InplaceEditor()->Text(), "q");
}

// The window system sends the Delete key with the character 127. Without an editor the key
// does nothing to the cell (it opens no editor that would write that character into it), and
// in the editor it deletes the character after the caret.
TEST_F(RealGridNotifications, TheDeleteKeyTypesNoCharacterIntoTheCellNorItsEditor) {
  grid_->SetCells(1, 1, "keep");
  grid_->FocusCell(1, 1);
  grid_->SetFocus();
  Settle();
  KeyWithText(grid_, VK_DELETE, "\x7f");
  EXPECT_FALSE(grid_->EditorMode());
  Key(grid_, VK_RETURN);
  Key(grid_, VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 1), "keep");
  Key(grid_, VK_F2);
  ASSERT_TRUE(grid_->EditorMode());
  Key(grid_, VK_HOME);
  KeyWithText(grid_, VK_DELETE, "\x7f");
  EXPECT_EQ(grid_->InplaceEditor()->Text(), "eep");
}

// Enter opens the editor on the current cell also in a grid that edits only on a double click
// or on request: the Enter character that follows the key is no second Enter that would close
// the editor the key opened. A second Enter ends the edit.
TEST_F(RealGridNotifications, EnterOpensTheEditorAlsoWhereEditingIsOnRequest) {
  struct Case {
    const char* name;
    bool dblClickOnly, rangeSelectAndEdit, editing;
  };
  const Case cases[] = {{"editing on a double click only", true, false, false},
                        {"range select and edit", false, true, false},
                        {"an editing grid", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_->HideInplaceEdit();
    grid_->MouseActions()->SetEditOnDblClickOnly(c.dblClickOnly);
    grid_->MouseActions()->RangeSelectAndEdit = c.rangeSelectAndEdit;
    grid_->SetOptions(c.editing ? grid_->Options() + goEditing : grid_->Options() - goEditing);
    grid_->SetCells(1, 1, "alder");
    grid_->FocusCell(1, 1);
    grid_->SetFocus();
    Settle();
    Key(grid_, VK_RETURN);
    ASSERT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor()->Text(), "alder");
    Type(grid_, "s");
    Key(grid_, VK_RETURN);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(1, 1), "s");
  }
}

TEST_F(RealGridNotifications, TheDragPictureStaysOnTopWithoutTakingTheActivation) {
  grid_->SetCells(1, 1, "alder");
  std::unique_ptr<TForm> picture(grid_->SelectionToForm(TGridRect{1, 1, 2, 2}));
  const TPoint at = grid_->ClientToScreen(TPoint{40, 40});
  picture->SetBounds(at.X, at.Y, picture->Width(), picture->Height());
  picture->Show();
  ASSERT_TRUE(WaitFor([&] { return IsOnScreen(picture.get()); }));
  Settle();
  EXPECT_EQ(ActiveForm(), form_.get());
  // It shows the grid's cells: the white of the cells and the black of the text.
  EXPECT_GT(PixelsOfColor(picture->Controls(0), clWhite), 0);
  EXPECT_GT(PixelsOfColor(picture->Controls(0), clBlack), 0);
  picture->Hide();
  Settle();
  EXPECT_EQ(ActiveForm(), form_.get());
}

}  // namespace
