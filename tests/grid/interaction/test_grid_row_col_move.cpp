// Moving columns and rows by their headers with the grid's own look (EnhRowColMove): the move
// button or the picture of the cells at the mouse, the arrows where the column (row) will land,
// scrolling, the vetoes, the cancels that leave nothing on screen; and sizing the fixed
// columns and rows by their borders.
#include <algorithm>

#include "InteractionFixture.h"
#include "classlib/Forms.h"
#include "grid/paint/FloatingFooter.h"

namespace {

class GridRowColMove : public InteractionGridTest {
 protected:
  void SetUp() override {
    InteractionGridTest::SetUp();
    grid->SetOptions(grid->Options() - goEditing + goColMoving + goRowMoving);
    grid->DragDropSettings()->ShowCells = false;
    grid->OnStartBlockFocus = [this](TObject*) { ++blockStarts; };
    grid->OnEndBlockFocus = [this](TObject*) { ++blockEnds; };
  }
  TPoint Mid(int ACol, int ARow) {
    const TRect r = grid->CellRect(ACol, ARow);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Presses on the header of the column (row) From and moves to the middle of cell To.
  void DragHeader(TPoint From, TPoint To) {
    Down(From.X, From.Y);
    MoveTo(To.X, To.Y, true);
  }
  TPoint ScreenOf(int X, int Y) { return grid->ClientToScreen(TPoint{X, Y}); }
  static TPoint Pos(TControl* C) { return TPoint{C->Left(), C->Top()}; }
  void ExpectNothingLeft(const char* What) {
    SCOPED_TRACE(What);
    for (TControl* c : {static_cast<TControl*>(grid->ArwU), static_cast<TControl*>(grid->ArwD),
                        static_cast<TControl*>(grid->ArwL), static_cast<TControl*>(grid->ArwR),
                        static_cast<TControl*>(grid->MoveButton)})
      EXPECT_FALSE(c->Visible()) << c->ClassName();
    EXPECT_EQ(grid->MoveForm, nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  int blockStarts = 0;
  int blockEnds = 0;
};

TEST_F(GridRowColMove, AColumnDraggedByItsHeaderShowsTheButtonAndArrowsAndLandsWhereDropped) {
  std::vector<int> moving;
  grid->OnColumnMoving = [&](TObject*, int ACol, bool&) { moving.push_back(ACol); };
  const TPoint from = Mid(2, 0);
  const TPoint to = Mid(5, 3);
  DragHeader(from, to);

  EXPECT_TRUE(grid->MoveButton->Visible());
  EXPECT_TRUE(grid->MoveButton->Enabled());
  EXPECT_EQ(grid->MoveButton->Caption(), "2:0");
  EXPECT_EQ(grid->MoveButton->Width(), grid->ColWidths(2));
  // The button keeps the place in it where the header was pressed under the mouse.
  const TRect header = grid->CellRect(2, 0);
  EXPECT_EQ(Pos(grid->MoveButton), ScreenOf(to.X - (from.X - header.Left), to.Y - (from.Y - header.Top)));
  // Right of the source: the arrows stand at the right border of the column under the mouse,
  // the down arrow above the header, the up arrow below it.
  const TRect target = grid->CellRect(5, 0);
  EXPECT_TRUE(grid->ArwU->Visible());
  EXPECT_TRUE(grid->ArwD->Visible());
  EXPECT_EQ(Pos(grid->ArwD), ScreenOf(target.Right - 5, target.Top - 8));
  EXPECT_EQ(Pos(grid->ArwU), ScreenOf(target.Right - 5, target.Bottom));
  EXPECT_FALSE(grid->ArwL->Visible());
  EXPECT_EQ(Screen->Cursor(), crDrag);
  EXPECT_EQ(moving, std::vector<int>{5});
  EXPECT_GE(blockStarts, 1);

  Up(to.X, to.Y);
  EXPECT_EQ(grid->Cells(5, 1), "2:1");
  EXPECT_EQ(grid->Cells(2, 1), "3:1");
  EXPECT_EQ(grid->Cells(4, 0), "5:0");
  ExpectNothingLeft("after the drop");
  EXPECT_EQ(blockEnds, 1);
}

TEST_F(GridRowColMove, ARowDraggedWithItsCellsPictureLandsAndThePictureGoes) {
  grid->DragDropSettings()->ShowCells = true;
  const TPoint from = Mid(0, 6);
  const TPoint to = Mid(3, 2);
  DragHeader(from, to);
  ASSERT_NE(grid->MoveForm, nullptr);
  EXPECT_TRUE(grid->MoveForm->Visible());
  EXPECT_FALSE(grid->MoveButton->Visible()) << "the picture stands in for the button";
  // The picture spans the row's visible cells.
  EXPECT_EQ(grid->MoveForm->Height(), grid->RowHeights(6) + 1);
  // Above the source: the arrows flank the top border of the row under the mouse.
  const TRect target = grid->CellRect(0, 2);
  EXPECT_EQ(Pos(grid->ArwL), ScreenOf(target.Left - 10, target.Top - 5));
  EXPECT_EQ(Pos(grid->ArwR), ScreenOf(target.Right, target.Top - 5));
  Up(to.X, to.Y);
  EXPECT_EQ(grid->Cells(1, 2), "1:6");
  EXPECT_EQ(grid->Cells(1, 3), "1:2");
  EXPECT_EQ(grid->Cells(1, 7), "1:7");
  ExpectNothingLeft("after the drop");
}

// Every way a move ends without landing leaves the columns as they were and nothing on screen.
TEST_F(GridRowColMove, RefusedCancelledOrMisplacedMovesLeaveTheColumnsAndNothingOnScreen) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<void(TPoint)> finish;
    bool buttonShown;
  };
  const Case cases[] = {
      {"OnColumnMove refuses", [&] { grid->OnColumnMove = [](TObject*, int, bool& A) { A = false; }; },
       [&](TPoint p) { Up(p.X, p.Y); }, false},
      {"OnColumnMoving refuses the place: no-drop", [&] { grid->OnColumnMoving = [](TObject*, int, bool& A) { A = false; }; },
       [&](TPoint p) {
         EXPECT_EQ(Screen->Cursor(), crNoDrop);
         Up(p.X, p.Y);
       },
       true},
      {"Escape", [] {}, [&](TPoint p) {
         grid->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
         Up(p.X, p.Y);
       },
       true},
      {"WM_CANCELMODE", [] {}, [&](TPoint p) {
         grid->Perform(WM_CANCELMODE, 0, 0);
         Up(p.X, p.Y);
       },
       true},
      {"released on the fixed column", [] {}, [&](TPoint) {
         const TPoint f = Mid(0, 3);
         MoveTo(f.X, f.Y, true);
         Up(f.X, f.Y);
       },
       true},
      {"a right click on the way opens no menu", [] {}, [&](TPoint p) {
         bool rightClick = false;
         grid->OnRightClickCell = [&](TObject*, int, int) { rightClick = true; };
         EXPECT_EQ(grid->Perform(WM_RBUTTONUP, 0, MakeLParam(p.X, p.Y)), 0);
         EXPECT_FALSE(rightClick);
         grid->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
         Up(p.X, p.Y);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->OnColumnMove = nullptr;
    grid->OnColumnMoving = nullptr;
    c.arrange();
    const TPoint to = Mid(5, 3);
    DragHeader(Mid(2, 0), to);
    EXPECT_EQ(grid->MoveButton->Visible(), c.buttonShown);
    c.finish(to);
    EXPECT_EQ(grid->Cells(2, 1), "2:1");
    EXPECT_EQ(grid->Cells(5, 1), "5:1");
    ExpectNothingLeft(c.what);
  }
}

TEST_F(GridRowColMove, TheViewScrollsTowardAMouseOutsideIt) {
  grid->SetColCount(30);
  const int left = grid->LeftCol();
  DragHeader(Mid(2, 0), TPoint{grid->Width() + 20, 5});
  EXPECT_EQ(grid->LeftCol(), left + 1);
  MoveTo(grid->Width() + 25, 5, true);
  EXPECT_EQ(grid->LeftCol(), left + 2);
  grid->Perform(WM_CANCELMODE, 0, 0);
  Up(5, 5);
  ExpectNothingLeft("after the cancel");
}

TEST_F(GridRowColMove, WithoutTheGridsOwnLookAColumnStillMovesAndNothingShows) {
  grid->EnhRowColMove = false;
  const TPoint to = Mid(5, 3);
  DragHeader(Mid(2, 0), to);
  EXPECT_FALSE(grid->MoveButton->Visible());
  EXPECT_FALSE(grid->ArwU->Visible());
  Up(to.X, to.Y);
  EXPECT_EQ(grid->Cells(5, 1), "2:1");
  ExpectNothingLeft("after the drop");
  // A click on a header moves nothing.
  ClickCell(3, 0);
  EXPECT_EQ(grid->Cells(3, 1), "4:1");
  EXPECT_EQ(grid->Cells(4, 1), "5:1");
}

// The sort column, the sort-index entries and the current column stay on the data they were
// on when a column is dragged before, onto or after them.
TEST_F(GridRowColMove, TheSortColumnTheSortIndexesAndTheCurrentColumnFollowADraggedColumn) {
  struct Case {
    int From, To, Index, Expected;
  };
  const Case cases[] = {
      {2, 5, 1, 1}, {2, 5, 2, 5}, {2, 5, 3, 2}, {2, 5, 5, 4}, {2, 5, 6, 6},
      {5, 2, 1, 1}, {5, 2, 2, 3}, {5, 2, 4, 5}, {5, 2, 5, 2}, {5, 2, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.From) + " to " + IntToStr(c.To) + ", column " + IntToStr(c.Index));
    TearDown();
    SetUp();
    grid->SortSettings()->Column = c.Index;
    grid->SortIndexes()->AddIndex(c.Index, false);
    grid->SortIndexes()->AddIndex(7, true);
    grid->FocusCell(c.Index, 3);
    const TPoint to = Mid(c.To, 3);
    DragHeader(Mid(c.From, 0), to);
    Up(to.X, to.Y);
    ASSERT_EQ(grid->Cells(c.To, 1), IntToStr(c.From) + ":1");
    EXPECT_EQ(grid->SortSettings()->Column, c.Expected);
    EXPECT_EQ(grid->SortIndexes()->ColumnAt(0), c.Expected);
    EXPECT_FALSE(grid->SortIndexes()->AscendingAt(0));
    EXPECT_EQ(grid->SortIndexes()->ColumnAt(1), 7);
    EXPECT_EQ(grid->Col(), c.Expected);
    EXPECT_EQ(grid->Row(), 3);
  }
}

// The sort column and the sort indexes name real columns (a header click sorts by the real
// column it shows): with a column hidden left of a move they still follow their data.
TEST_F(GridRowColMove, WithAColumnHiddenTheSortColumnFollowsItsDataThroughAMove) {
  struct Case {
    int From, To;     // shown columns
    int Sorted;       // real column sorted on before the move
  };
  // Real column 1 is hidden: shown 2 is real 3, shown 5 is real 6.
  const Case cases[] = {{2, 5, 3}, {2, 5, 5}, {2, 5, 7}, {5, 2, 6}, {5, 2, 4}, {5, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.From) + " to " + IntToStr(c.To) + ", real column " + IntToStr(c.Sorted));
    TearDown();
    SetUp();
    grid->HideColumn(1);
    grid->SortSettings()->Column = c.Sorted;
    grid->SortIndexes()->AddIndex(c.Sorted, false);
    const String header = grid->Cells(c.Sorted, 0);
    grid->MoveColumn(c.From, c.To);
    const int now = grid->SortSettings()->Column;
    EXPECT_EQ(grid->Cells(now, 0), header);
    EXPECT_EQ(grid->SortIndexes()->ColumnAt(0), now);
    grid->UnHideColumn(1);
    EXPECT_EQ(grid->Cells(now, 0), header) << "the real index holds once the column shows again";
  }
}

// The recorded column order counts real columns: a column moved while another is hidden is put
// back where it was recorded.
TEST_F(GridRowColMove, AColumnMovedWhileAnotherIsHiddenGoesBackToItsRecordedPlace) {
  grid->SetColumnOrder();
  grid->HideColumn(1);
  grid->MoveColumn(2, 5);
  grid->MoveColumn(6, 1);
  grid->ResetColumnOrder();
  ASSERT_EQ(grid->ColCount(), 8);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(grid->Cells(c, 1), IntToStr(c) + ":1") << "column " << c;
}

// A contracted node dragged by its header takes the rows it hides along: they stay right under
// it, and expanding it shows them there.
TEST_F(GridRowColMove, AContractedNodeDraggedByItsHeaderTakesItsHiddenRowsAlong) {
  grid->AddNode(2, 3);
  grid->ContractNode(2);  // rows 3 and 4 hidden
  // A press in the node column only opens or closes nodes: the row is taken by its second
  // header column.
  grid->SetFixedCols(2);
  DragHeader(Mid(1, 2), Mid(1, 4));
  Up(Mid(1, 4).X, Mid(1, 4).Y);
  ASSERT_EQ(grid->Cells(1, 4), "1:2");
  grid->ExpandNode(grid->RealRowIndex(4));
  std::vector<String> order;
  for (int r = 0; r < 9; ++r) order.push_back(grid->Cells(1, r));
  EXPECT_EQ(order, (std::vector<String>{"1:0", "1:1", "1:5", "1:6", "1:2", "1:3", "1:4", "1:7", "1:8"}));
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// The footer rows (the floating footer's or fixed ones) hold totals, not records: a row drag
// neither starts on one nor lands on one, and no arrow offers one as a place.
TEST_F(GridRowColMove, ARowDragNeitherStartsNorLandsOnAFooterRow) {
  for (const bool floating : {true, false}) {
    SCOPED_TRACE(floating ? "floating footer" : "fixed footers");
    TearDown();
    SetUp();
    grid->SetRowCount(8);
    if (floating) {
      grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
      grid->FloatingFooter()->SetVisible(true);
    } else {
      grid->SetFixedFooters(2);
    }
    const auto unchanged = [&] {
      for (int r = 0; r < 8; ++r) EXPECT_EQ(grid->Cells(1, r), "1:" + IntToStr(r));
    };
    DragHeader(Mid(0, 7), Mid(0, 3));
    EXPECT_FALSE(grid->MoveButton->Visible()) << "no move starts on the footer row";
    Up(Mid(0, 3).X, Mid(0, 3).Y);
    unchanged();
    ExpectNothingLeft("after a press on the footer row");
    DragHeader(Mid(0, 3), Mid(0, 5));
    EXPECT_TRUE(grid->ArwL->Visible());
    MoveTo(Mid(0, 7).X, Mid(0, 7).Y, true);
    EXPECT_FALSE(grid->ArwL->Visible()) << "no arrow at the footer row";
    Up(Mid(0, 7).X, Mid(0, 7).Y);
    unchanged();
    ExpectNothingLeft("after a drop on the footer row");
  }
}

// Picked rows are picked for their data: a moved row takes its pick along, and the rows between
// keep theirs.
TEST_F(GridRowColMove, APickedRowMovedStaysPicked) {
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->SetRowSelected(3, true);
  grid->SetRowSelected(5, true);
  grid->MoveRow(3, 7);
  ASSERT_EQ(grid->Cells(1, 7), "1:3");
  std::vector<String> picked;
  for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
    if (grid->IsRowSelected(r)) picked.push_back(grid->Cells(1, r));
  EXPECT_EQ(picked, (std::vector<String>{"1:5", "1:3"}));
}

// Picks kept by real row go with their records when a shown row moves past hidden rows: the
// hidden rows keep their places, and so do their picks, as their modified and disabled flags.
TEST_F(GridRowColMove, PicksKeptByRealRowStayWithTheirRecordsAcrossHiddenRows) {
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->MouseActions()->RowSelectPersistent = true;
  for (int r : {3, 5, 7}) grid->SetRowSelected(r, true);  // by real row: 5 is hidden below
  grid->HideRows(4, 5);
  grid->MoveRow(3, 8);  // "1:3" goes below "1:10"
  grid->UnHideRowsAll();
  std::vector<String> picked;
  for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
    if (grid->IsRowSelected(r)) picked.push_back(grid->Cells(1, r));
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<String>{"1:3", "1:5", "1:7"}));
}

// A moved row reports itself once its cells moved; a grid coupled by SyncGrid moves the same
// column and row, without echoing the move back.
TEST_F(GridRowColMove, MovedRowsAreReportedAndACoupledGridMovesAlike) {
  auto* other = New<TInteractionGrid>(grid->Owner());
  other->SetParent(grid->Parent());
  other->SetColCount(8);
  other->SetRowCount(40);
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 8; ++c) other->SetCells(c, r, "o" + IntToStr(c) + ":" + IntToStr(r));
  grid->SyncGrid()->SetGrid(other);
  grid->SyncGrid()->MoveColumn = true;
  grid->SyncGrid()->MoveRow = true;
  other->SyncGrid()->SetGrid(grid);
  other->SyncGrid()->MoveColumn = true;
  other->SyncGrid()->MoveRow = true;
  std::vector<String> seen;
  grid->OnRowMoved = [&](TObject*, int From, int To) {
    seen.push_back(IntToStr(From) + ">" + IntToStr(To) + " " + grid->Cells(1, To));
  };
  grid->MoveColumn(2, 5);
  EXPECT_EQ(grid->Cells(5, 1), "2:1");
  EXPECT_EQ(other->Cells(5, 1), "o2:1");
  EXPECT_EQ(other->Cells(2, 1), "o3:1");
  const TPoint to = Mid(0, 7);
  DragHeader(Mid(0, 4), to);
  Up(to.X, to.Y);
  EXPECT_EQ(seen, std::vector<String>{"4>7 1:4"});
  EXPECT_EQ(other->Cells(1, 7), "o1:4");
  EXPECT_EQ(other->Cells(1, 4), "o1:5");
}

TEST_F(GridRowColMove, AnAutosizedColumnTakesTheWidthOnUpdateColumnSizeGives) {
  std::vector<int> asked;
  grid->OnUpdateColumnSize = [&](TObject*, int ACol, int& W) {
    asked.push_back(ACol);
    W = 77;
  };
  grid->AutoSizeCol(3);
  EXPECT_EQ(grid->ColWidths(3), 77);
  EXPECT_EQ(asked, std::vector<int>{3});
}

TEST_F(GridRowColMove, ArrowColorColoursAllFourArrows) {
  EXPECT_EQ(grid->ArrowColor(), 0x00FF00);
  grid->SetArrowColor(clRed);
  EXPECT_EQ(grid->ArrowColor(), clRed);
  for (TArrowWindow* a : {grid->ArwU, grid->ArwD, grid->ArwL, grid->ArwR}) EXPECT_EQ(a->Color(), clRed);
}

// Sizing a fixed column (row) along its whole border: a line follows the mouse, the size is
// set at the release and the end events may change it.
TEST_F(GridRowColMove, AFixedColumnOrRowSizedByItsBorderTakesTheSizeAtTheRelease) {
  for (const bool column : {true, false}) {
    SCOPED_TRACE(column ? "column" : "row");
    grid->MouseActions()->SizeFixedCol = column;
    grid->MouseActions()->SizeFixedRow = !column;
    std::vector<int> sizing;
    std::vector<int> ended;
    grid->OnColumnSizing = [&](TObject*, int, int Size) { sizing.push_back(Size); };
    grid->OnRowSizing = [&](TObject*, int, int Size) { sizing.push_back(Size); };
    grid->OnEndColumnSize = [&](TObject*, int ACol) { ended.push_back(ACol); };
    grid->OnEndRowSize = [&](TObject*, int ARow) { ended.push_back(ARow); };
    grid->OnUpdateColumnSize = [](TObject*, int, int& W) { W += 1; };
    const int before = column ? grid->ColWidths(0) : grid->RowHeights(0);
    // On the border of a data row (column): the border lies past the size and its grid line.
    const TPoint border = column ? TPoint{before + 1, Mid(3, 5).Y} : TPoint{Mid(3, 5).X, before + 1};
    Down(border.X, border.Y);
    const TPoint to = column ? TPoint{border.X + 40, border.Y} : TPoint{border.X, border.Y + 30};
    MoveTo(to.X, to.Y, true);
    EXPECT_EQ(column ? grid->ColWidths(0) : grid->RowHeights(0), before) << "only the line follows the mouse";
    EXPECT_EQ(sizing.back(), column ? to.X : to.Y);
    Up(to.X, to.Y);
    if (column) {
      EXPECT_EQ(grid->ColWidths(0), to.X + 1) << "OnUpdateColumnSize has the last word";
    } else {
      EXPECT_EQ(grid->RowHeights(0), to.Y);
    }
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(grid->Cells(2, 2), "2:2") << "no cell was clicked";
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// Right to left the sizing line shows at the pointer: the window repaints where the line was and
// where it goes, as the window shows them.
TEST_F(GridRowColMove, RightToLeftTheSizingLineRepaintsWhereItShows) {
  grid->SetBiDiMode(bdRightToLeft);
  grid->MouseActions()->SizeFixedCol = true;
  const int w = grid->ClientWidth(), before = grid->ColWidths(0);
  const int border = w - 1 - (before + 1);
  const int y = Mid(3, 5).Y;
  auto repainted = [&](int X) {
    for (const TRect& r : grid->Repainted)
      if (r.Left <= X && X < r.Right && r.Top <= y && y < r.Bottom) return true;
    return false;
  };
  Down(border, y);
  grid->Repainted.clear();
  MoveTo(border - 40, y, true);
  EXPECT_TRUE(repainted(border)) << "the line's old place";
  EXPECT_TRUE(repainted(border - 40)) << "the line's new place";
  Up(border - 40, y);
  EXPECT_EQ(grid->ColWidths(0), before + 1 + 40) << "the width to the line";
}

// Right to left the button keeps the pressed point of the header under the pointer, where the
// header shows.
TEST_F(GridRowColMove, RightToLeftTheButtonFollowsThePointerWhereTheHeaderShows) {
  grid->SetBiDiMode(bdRightToLeft);
  const int w = grid->ClientWidth();
  const TRect header = grid->CellRect(2, 0);
  const TRect target = grid->CellRect(5, 3);
  const TPoint from{w - header.Right + 10, header.Top + 5};
  const TPoint to{w - (target.Left + target.Right) / 2, (target.Top + target.Bottom) / 2};
  DragHeader(from, to);
  ASSERT_TRUE(grid->MoveButton->Visible());
  EXPECT_EQ(Pos(grid->MoveButton), ScreenOf(to.X - 10, to.Y - 5));
  Up(to.X, to.Y);
}

}  // namespace
