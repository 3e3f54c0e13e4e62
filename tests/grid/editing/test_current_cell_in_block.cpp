// The current cell on a cell a merged block covers (put there by the caller: the advance steps
// past such cells): reading, writing and toggling go to the block's base cell, whose text the
// block shows; the covered cell's own slot keeps what it held before the merge.
#include <functional>

#include "EditingFixture.h"
#include "classlib/StringList.h"

namespace {

class CurrentCellInBlock : public EditingGridTest {
 protected:
  void SetUp() override {
    EditingGridTest::SetUp();
    grid->SetCells(1, 1, "block");
    grid->MergeCells(1, 1, 2, 1);  // columns 1-2 of row 1; (2,1) keeps "2:1" in its own slot
    GoTo(3, 1);
    grid->SetCol(2);
    ASSERT_EQ(grid->Col(), 2) << "the current cell stands on the covered cell";
  }
};

TEST_F(CurrentCellInBlock, ReadsAndWritesGoToTheBaseCell) {
  grid->OnGetDisplText = [](TObject*, int, int, String& Value) { Value = "<" + Value + ">"; };
  std::vector<String> written;
  grid->OnSetEditText = [&](TObject*, int ACol, int ARow, const String& Value) {
    written.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + "=" + Value);
  };
  EXPECT_EQ(grid->CurrentCell(), "block") << "the stored text, without display hooks";
  EXPECT_EQ(grid->GetCurrentCellText(), "<block>") << "the display text";

  grid->SetCurrentCellText("pasted");
  EXPECT_EQ(grid->GetRawCellText(1, 1), "pasted");
  EXPECT_EQ(grid->GetRawCellText(2, 1), "2:1");
  EXPECT_EQ(written, (std::vector<String>{"1,1=pasted"})) << "the edit-text write names the base cell";

  grid->SetCurrentCell("set");
  EXPECT_EQ(grid->GetRawCellText(1, 1), "set");
  EXPECT_EQ(grid->GetRawCellText(2, 1), "2:1");
}

TEST_F(CurrentCellInBlock, SpaceTogglesTheBlocksCheckBox) {
  grid->AddCheckBox(1, 1, false, false);
  std::vector<String> clicks;
  grid->OnCheckBoxClick = [&](TObject*, int ACol, int ARow, bool State) {
    clicks.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + (State ? " on" : " off"));
  };
  Press(VK_SPACE);
  EXPECT_TRUE(grid->IsChecked(1, 1));
  Press(VK_SPACE);
  EXPECT_FALSE(grid->IsChecked(1, 1));
  EXPECT_EQ(clicks, (std::vector<String>{"1,1 on", "1,1 off"}));
  EXPECT_EQ(grid->GetCellGraphic(2, 1), nullptr) << "no check box of its own on the covered cell";
}

}  // namespace

namespace {

// The block's radio group, radio button and button answer Space (Enter for the button) as its
// check box does: on the base cell, and reported there.
TEST_F(CurrentCellInBlock, SpaceWorksTheBlocksRadioCellsAndButton) {
  TStringList items;
  items.Add("one");
  items.Add("two");
  std::vector<String> events;
  const auto at = [](int ACol, int ARow) { return IntToStr(ACol) + "," + IntToStr(ARow); };
  grid->OnRadioClick = [&](TObject*, int ACol, int ARow, int Index) {
    events.push_back("radio " + at(ACol, ARow) + " " + IntToStr(Index));
  };
  grid->OnRadioButtonClick = [&](TObject*, int ACol, int ARow) { events.push_back("radio button " + at(ACol, ARow)); };
  grid->OnButtonClick = [&](TObject*, int ACol, int ARow) { events.push_back("button " + at(ACol, ARow)); };
  struct Case {
    const char* name;
    std::function<void()> add;
    Word key;
    std::function<bool()> done;
    String event;
  };
  const std::vector<Case> cases = {
      {"radio group", [&] { grid->AddRadio(1, 1, 0, 0, &items); }, VK_SPACE,
       [&] {
         int index = -1;
         return grid->GetRadioIdx(1, 1, index) && index == 1;
       },
       "radio 1,1 1"},
      {"radio button", [&] { grid->AddRadioButton(1, 1, false); }, VK_SPACE,
       [&] { return grid->IsRadioButtonChecked(1, 1); }, "radio button 1,1"},
      {"button", [&] { grid->AddButton(1, 1, 20, 16, "b", haCenter, vaCenter); }, VK_RETURN, [] { return true; },
       "button 1,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->RemoveCellGraphic(1, 1);
    events.clear();
    c.add();
    grid->SetCol(2);
    ASSERT_EQ(grid->Col(), 2);
    Press(c.key);
    EXPECT_TRUE(c.done());
    EXPECT_EQ(events, (std::vector<String>{c.event}));
    EXPECT_EQ(grid->GetCellGraphic(2, 1), nullptr);
  }
}

}  // namespace

namespace {

// F2 and Enter open the block's editor at once, on its text, whichever of its cells is current.
TEST_F(CurrentCellInBlock, F2AndEnterOpenTheBlocksEditorAtOnce) {
  for (Word key : {Word(VK_F2), Word(VK_RETURN)}) {
    SCOPED_TRACE(key == VK_F2 ? "F2" : "Enter");
    grid->SetCol(2);
    ASSERT_EQ(grid->Col(), 2);
    Press(key);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "block");
    Press(VK_ESCAPE);
    Flush();
    EXPECT_EQ(grid->GetRawCellText(1, 1), "block");
    EXPECT_EQ(grid->GetRawCellText(2, 1), "2:1");
  }
}

}  // namespace

namespace {

// A block whose base column or base row is hidden shows the base's check box or button in the
// cell standing in for the base; Space (Enter for the button) there works the base's graphic
// and reports it at the base (real column, real row).
TEST_F(CurrentCellInBlock, KeysWorkTheGraphicOfAHiddenBase) {
  std::vector<String> events;
  const auto at = [](int ACol, int ARow) { return IntToStr(ACol) + "," + IntToStr(ARow); };
  grid->OnCheckBoxClick = [&](TObject*, int ACol, int ARow, bool State) {
    events.push_back("check " + at(ACol, ARow) + (State ? " on" : " off"));
  };
  grid->OnButtonClick = [&](TObject*, int ACol, int ARow) { events.push_back("button " + at(ACol, ARow)); };
  struct Case {
    const char* name;
    bool hideRow;  // else the base column
    bool button;   // else a check box
    String event;
  };
  const Case cases[] = {
      {"hidden column, check box", false, false, "check 1,1 on"},
      {"hidden column, button", false, true, "button 1,1"},
      {"hidden row, check box", true, false, "check 1,1 on"},
      {"hidden row, button", true, true, "button 1,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->UnHideColumnsAll();
    grid->UnHideRowsAll();
    grid->SplitCells(1, 1);
    grid->RemoveCellGraphic(1, 1);
    events.clear();
    if (c.hideRow)
      grid->MergeCells(1, 1, 1, 2);
    else
      grid->MergeCells(1, 1, 2, 1);
    if (c.button)
      grid->AddButton(1, 1, 20, 16, "b", haCenter, vaCenter);
    else
      grid->AddCheckBox(1, 1, false, false);
    if (c.hideRow)
      grid->HideRow(1);
    else
      grid->HideColumn(1);
    grid->FocusCell(1, 1);  // the cell standing in for the base
    ASSERT_EQ(grid->Col(), 1);
    ASSERT_EQ(grid->Row(), 1);
    ASSERT_NE(grid->ShownCellGraphic(grid->RealColIndex(1), 1), nullptr);
    Press(c.button ? VK_RETURN : VK_SPACE);
    if (!c.button) {
      bool state = false;
      EXPECT_TRUE(grid->GetCheckBoxState(1, 1, state));
      EXPECT_TRUE(state);
    }
    EXPECT_EQ(events, (std::vector<String>{c.event}));
  }
}

}  // namespace

namespace {

// Escape after typing on a cell of the block puts back the block's text, never the covered
// cell's own text from before the merge; on a read-only cell of the block nothing changes.
TEST_F(CurrentCellInBlock, EscapeKeepsTheBlocksText) {
  struct Case {
    const char* name;
    bool readOnly;
    bool byF2;
  };
  const Case cases[] = {{"typed", false, false}, {"F2", false, true}, {"read-only, typed", true, false}, {"read-only, F2", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetCellReadOnly(2, 1, c.readOnly);
    GoTo(3, 1);
    grid->SetCol(2);  // entered after the flag is set: a read-only cell switches editing off
    ASSERT_EQ(grid->Col(), 2);
    if (c.byF2) Press(VK_F2);
    Type("d");
    Press(VK_ESCAPE);
    Flush();
    EXPECT_EQ(grid->Cells(2, 1), "block");
    EXPECT_EQ(grid->GetRawCellText(1, 1), "block");
    EXPECT_EQ(grid->GetRawCellText(2, 1), "2:1");
  }
  grid->SetCellReadOnly(2, 1, false);
}

}  // namespace

namespace {

// A block whose base stands in a fixed row is a title cell: a key on a data cell it covers
// opens no editor that Enter cannot close, and the title keeps its text.
TEST_F(EditingGridTest, ABlockBasedInAFixedRowTakesNoTypedEdit) {
  grid->MergeCells(1, 0, 3, 2);  // columns 1-3 of the title row 0 and data row 1
  grid->FocusCell(3, 1);
  if (grid->Col() == 3 && grid->Row() == 1) {
    Type("a");
    Press(VK_RETURN);
    EXPECT_FALSE(EditorShown());
  }
  EXPECT_EQ(grid->GetRawCellText(1, 0), "1:0");
  EXPECT_FALSE(grid->EditorMode() && EditorShown());
}

}  // namespace
