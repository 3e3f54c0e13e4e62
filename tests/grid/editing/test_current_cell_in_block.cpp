// The current cell on a cell a merged block covers (put there by the caller: the advance steps
// past such cells): reading, writing and toggling go to the block's base cell, whose text the
// block shows; the covered cell's own slot keeps what it held before the merge.
#include "EditingFixture.h"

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
