// Grid settings that act the moment they are written: the normal cursor the grid returns to,
// the vetoes asked before a border drag, automatic column sizing and the editor's length limit.
#include "InteractionFixture.h"

#include "grid/editing/RivInplaceEdit.h"

namespace {

// Adds nothing to InteractionGridTest, which supplies the grid and the MoveTo, Down and Up mouse
// helpers.
class GridSettingsAtOnce : public InteractionGridTest {};

TEST_F(GridSettingsAtOnce, TheCursorWrittenIsTheOneTheGridReturnsToAfterASizingBorder) {
  grid->SetOptions(grid->Options() + goColSizing);
  grid->SetCursor(crHandPoint);
  EXPECT_EQ(grid->Cursor(), crHandPoint);
  EXPECT_EQ(grid->ShownCursor(), crHandPoint) << "shown at once while nothing else is";
  const TRect title = grid->CellRect(3, 0);
  const int y = (title.Top + title.Bottom) / 2;
  // One pixel inside the right edge of column 3's title is on its sizing border, which goColSizing
  // marks with crHSplit.
  MoveTo(title.Right - 1, y, false);
  EXPECT_EQ(grid->ShownCursor(), crHSplit);
  // Written while the border cursor shows, the new cursor is stored but not shown yet.
  grid->SetCursor(crCross);
  EXPECT_EQ(grid->ShownCursor(), crHSplit) << "the border's cursor stays while the mouse is on it";
  const TRect cell = grid->CellRect(3, 5);
  // The middle of a data cell is on no border, so the grid returns to the cursor written last.
  MoveTo((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, false);
  EXPECT_EQ(grid->ShownCursor(), crCross);
}

TEST_F(GridSettingsAtOnce, AVetoBeforeABorderDragKeepsTheColumnWidthOrRowHeight) {
  grid->SetOptions(grid->Options() + goColSizing + goRowSizing);
  std::vector<int> askedCols, askedRows;
  // Both handlers record the index they are asked about and veto every drag.
  grid->OnColumnSize = [&](TObject*, int ACol, bool& Allow) {
    askedCols.push_back(ACol);
    Allow = false;
  };
  grid->OnRowSize = [&](TObject*, int ARow, bool& Allow) {
    askedRows.push_back(ARow);
    Allow = false;
  };
  const int width = grid->ColWidths(2);
  const TRect title = grid->CellRect(2, 0);
  const int y = (title.Top + title.Bottom) / 2;
  // Pressing on the title's right edge and dragging 30 pixels right would widen column 2 if
  // allowed.
  Down(title.Right, y);
  MoveTo(title.Right + 30, y, true);
  Up(title.Right + 30, y);
  EXPECT_EQ(grid->ColWidths(2), width);
  // One question per drag, naming the column being sized.
  EXPECT_EQ(askedCols, std::vector<int>{2});

  const int height = grid->RowHeights(3);
  const TRect head = grid->CellRect(0, 3);
  const int x = (head.Left + head.Right) / 2;
  Down(x, head.Bottom);
  MoveTo(x, head.Bottom + 25, true);
  Up(x, head.Bottom + 25);
  EXPECT_EQ(grid->RowHeights(3), height);
  EXPECT_EQ(askedRows, std::vector<int>{3});

  // With no handler nothing vetoes, so the same drag adds its 25 pixels to row 3.
  grid->OnRowSize = nullptr;
  Down(x, head.Bottom);
  MoveTo(x, head.Bottom + 25, true);
  Up(x, head.Bottom + 25);
  EXPECT_EQ(grid->RowHeights(3), height + 25) << "allowed, the drag sizes the row";
}

TEST_F(GridSettingsAtOnce, AutoSizeSizesTheColumnsWhenSwitchedOnOnly) {
  // Only column 3 holds long text, so once sized it must be wider than column 1.
  grid->SetCells(3, 4, "a considerably longer text than the others");
  const int before = grid->ColWidths(3);
  grid->SetAutoSize(false);
  EXPECT_EQ(grid->ColWidths(3), before);
  grid->SetAutoSize(true);
  EXPECT_TRUE(grid->AutoSize());
  EXPECT_GT(grid->ColWidths(3), before);
  EXPECT_LT(grid->ColWidths(1), grid->ColWidths(3)) << "every column takes its own contents' width";
  const int sized = grid->ColWidths(3);
  grid->SetCells(3, 5, grid->Cells(3, 4) + " and more");
  // Loaded stands for the end of streaming; with AutoSize on, the grid sizes again to the longer
  // text.
  grid->Loaded();
  EXPECT_GT(grid->ColWidths(3), sized) << "a streamed-in AutoSize sizes at the end of loading";
}

TEST_F(GridSettingsAtOnce, MaxEditLengthLimitsAnEditorThatIsAlreadyOpen) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->FocusCell(2, 2);
  grid->Perform(WM_KEYDOWN, VK_F2, 0);
  auto* editor = dynamic_cast<TRivInplaceEdit*>(grid->InplaceEditor());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(grid->EditMode);
  // Emptied first, so the limit counts only the typed characters.
  editor->SetText("");
  // Set after the editor opened: with a limit of 3, a, b and c are taken and d, e and f refused.
  grid->SetMaxEditLength(3);
  for (char ch : String("abcdef")) editor->Perform(WM_CHAR, static_cast<unsigned char>(ch), 0);
  EXPECT_EQ(editor->Text(), "abc");
}

}  // namespace
