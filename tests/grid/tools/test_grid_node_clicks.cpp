// Nodes opened and closed by a click on their expand mark, with the events that may refuse it.
#include "grid/interaction/InteractionFixture.h"

namespace {

class GridNodeClicks : public InteractionGridTest {};

TEST_F(GridNodeClicks, ClickOnTheMarkTogglesTheNodeAndFiresItsEvents) {
  grid->AddNode(2, 4);
  std::vector<String> events;
  bool allowContract = true;
  grid->OnBeforeContractNode = [&](TObject*, int ARow, int ARowReal, bool& Allow) {
    events.push_back("before contract " + IntToStr(ARow) + "/" + IntToStr(ARowReal));
    Allow = allowContract;
  };
  grid->OnContractNode = [&](TObject*, int ARow, int) { events.push_back("contract " + IntToStr(ARow)); };
  grid->OnBeforeExpandNode = [&](TObject*, int ARow, int, bool&) { events.push_back("before expand " + IntToStr(ARow)); };
  grid->OnExpandNode = [&](TObject*, int ARow, int) { events.push_back("expand " + IntToStr(ARow)); };
  const TRect mark = grid->CellRect(0, 2);
  const int y = (mark.Top + mark.Bottom) / 2;

  ClickAt(mark.Left + 10, y);  // level 1, cnXP: the mark lies between x 5 and 15
  EXPECT_TRUE(grid->GetNodeState(2));
  EXPECT_EQ(grid->RowCount(), 37);
  ClickAt(mark.Left + 10, y);
  EXPECT_FALSE(grid->GetNodeState(2));
  EXPECT_EQ(events, (std::vector<String>{"before contract 2/2", "contract 2", "before expand 2", "expand 2"}));

  // A refusal keeps the node open, and so does a click beside the mark.
  allowContract = false;
  ClickAt(mark.Left + 10, y);
  EXPECT_FALSE(grid->GetNodeState(2));
  allowContract = true;
  ClickAt(mark.Left + 20, y);
  EXPECT_FALSE(grid->GetNodeState(2));
  EXPECT_EQ(grid->RowCount(), 40);
  EXPECT_EQ(events.size(), 5u);
}

// Right to left the mark is drawn mirrored, near the grid's right edge, and is hit there.
TEST_F(GridNodeClicks, RightToLeftTheMarkIsHitWhereItIsDrawn) {
  grid->AddNode(2, 4);
  grid->SetBiDiMode(bdRightToLeft);
  const TRect mark = grid->CellRect(0, 2);
  const int y = (mark.Top + mark.Bottom) / 2;
  const int w = grid->ClientWidth();
  ClickAt(w - 1 - 20, y);  // beside the mark
  EXPECT_FALSE(grid->GetNodeState(2));
  ClickAt(w - 1 - 10, y);
  EXPECT_TRUE(grid->GetNodeState(2));
  ClickAt(10, y);  // where a left-to-right grid has its mark: another column here
  EXPECT_TRUE(grid->GetNodeState(2));
  ClickAt(w - 1 - 10, y);
  EXPECT_FALSE(grid->GetNodeState(2));
}

}  // namespace

namespace {

TEST_F(GridNodeClicks, TheHeaderMarkContractsAndExpandsAllNodesInTurn) {
  grid->SetRowCount(10);
  grid->AddNode(1, 3);
  grid->AddNode(4, 3);
  grid->AddNode(7, 3);
  grid->AddNode(0, 1);
  grid->MouseActions()->NodeAllExpandContract = true;
  const TRect mark = grid->CellRect(0, 0);
  const int y = (mark.Top + mark.Bottom) / 2;
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    ClickAt(mark.Left + 10, y);
    counts.push_back(grid->RowCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{4, 10, 4, 10}));
}

}  // namespace
