// Components the grid refers to may be freed before it: the grid lets go of each, and keeps
// working without it.
#include <gtest/gtest.h>

#include "RivGridFixture.h"
#include "classlib/Menus.h"
#include "grid/base/rozcheck.h"

namespace {


TEST(ComponentRemoval, FreedComponentsAreDroppedAndTheGridKeepsWorking) {
  auto grid = rivgrid::MakeGrid(4, 8);
  rivgrid::FillNamed(*grid);

  auto* followed = New<TRivErodovOzar>(nullptr);
  followed->SetColCount(4);
  followed->SetRowCount(8);
  TSyncGrid sync(nullptr);
  sync.SetGrid(followed);
  sync.SelectionRow = true;
  grid->SetSyncGrid(&sync);

  auto* checker = New<TRivErodovOzarCheck>(nullptr);
  checker->AutoCorrect = true;
  grid->SetCellChecker(checker);

  auto* menu = New<TPopupMenu>(nullptr);
  grid->SetFixedDropDownMenu(menu);

  ASSERT_EQ(grid->SyncGrid()->Grid(), followed);
  grid->SetRow(3);
  EXPECT_EQ(followed->Row(), 3);

  followed->Free();
  checker->Free();
  menu->Free();

  EXPECT_EQ(grid->SyncGrid()->Grid(), nullptr);
  EXPECT_EQ(grid->CellChecker(), nullptr);
  EXPECT_EQ(grid->FixedDropDownMenu(), nullptr);
  // Moving the row and checking cells reach none of them any more.
  grid->SetRow(4);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_TRUE(grid->CheckGrid(false));
}

TEST(ComponentRemoval, AGridFreedFirstLeavesTheComponentsItReferredToWhole) {
  auto* checker = New<TRivErodovOzarCheck>(nullptr);
  auto* other = New<TRivErodovOzar>(nullptr);
  {
    auto grid = rivgrid::MakeGrid(3, 3);
    grid->SetCellChecker(checker);
    TSyncGrid sync(nullptr);
    sync.SetGrid(other);
    grid->SetSyncGrid(&sync);
  }
  // Freeing them afterwards must not reach the freed grid.
  checker->Free();
  other->Free();
  SUCCEED();
}

// Two grids may follow each other: a move in either reaches the other once, and the one left
// after the other is freed keeps moving.
TEST(ComponentRemoval, TwoGridsFollowingEachOtherMoveTogetherUntilOneIsFreed) {
  auto a = rivgrid::MakeGrid(4, 8);
  auto* b = New<TRivErodovOzar>(nullptr);
  b->SetColCount(4);
  b->SetRowCount(8);
  TSyncGrid toB(nullptr);
  toB.SetGrid(b);
  toB.SelectionRow = toB.SelectionColumn = true;
  a->SetSyncGrid(&toB);
  TSyncGrid toA(nullptr);
  toA.SetGrid(a.get());
  toA.SelectionRow = toA.SelectionColumn = true;
  b->SetSyncGrid(&toA);

  a->SetRow(3);
  EXPECT_EQ(b->Row(), 3);
  b->SetCol(2);
  EXPECT_EQ(a->Col(), 2);
  a->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(b->Row(), 4);

  b->Free();
  a->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(a->Row(), 5);
}

}  // namespace
