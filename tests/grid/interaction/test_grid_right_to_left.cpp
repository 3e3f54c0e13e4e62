// A right-to-left grid shows mirrored: the mouse finds the cell drawn under the pointer, and
// the editor opens over that cell.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "InteractionFixture.h"
#include "classlib/Bitmap.h"
#include "classlib/HintWindow.h"
#include "classlib/Messages.h"
#include "classlib/ScrollBar.h"
#include "grid/exchange/GridDragDrop.h"
#include "grid/interaction/GridInteractionTypes.h"
#include "grid/paint/FloatingFooter.h"

namespace {

class RightToLeftGrid : public InteractionGridTest {
 protected:
  void SetUp() override {
    InteractionGridTest::SetUp();
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 60);
    grid->SetBiDiMode(bdRightToLeft);
    W = grid->ClientWidth();
  }
  int W = 0;
  // Row 3's middle, for a press at physical X.
  int MidY() const {
    const TRect r = grid->CellRect(1, 3);
    return (r.Top + r.Bottom) / 2;
  }
};

TEST_F(RightToLeftGrid, APressSelectsTheCellShownUnderThePointer) {
  // Columns of 60 pixels laid out from the right edge: column c spans physical
  // [W - 60 (c + 1), W - 60 c).
  struct Case {
    int X;
    int Col;
  } const cases[] = {
      {W - 60 * 2 - 30, 2},  // mid column 2
      {W - 60 * 2 - 1, 2},   // its rightmost pixel, next to column 1
      {W - 60 * 3, 2},       // its leftmost pixel
      {W - 60 * 3 - 1, 3},   // the next column starts one pixel further left
      {W - 60 * 6 - 10, 6},
      {W - 60 - 5, 1},
  };
  for (const Case& k : cases) {
    grid->FocusCell(7, 7);
    ClickAt(k.X, MidY());
    EXPECT_EQ(grid->Col(), k.Col) << "x " << k.X;
    EXPECT_EQ(grid->Row(), 3) << "x " << k.X;
  }
}

TEST_F(RightToLeftGrid, ArrowsGoTheWayTheyPointOnScreen) {
  grid->FocusCell(3, 3);
  Press(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 2);
  Press(VK_LEFT);
  Press(VK_LEFT);
  EXPECT_EQ(grid->Col(), 4);
  // Stepping over a run of cells the grid reports fixed goes the same way.
  grid->Navigation()->SkipFixedCells = true;
  grid->OnIsFixedCell = [](TObject*, int ARow, int ACol, bool& IsFixed) { IsFixed = ARow == 3 && (ACol == 5 || ACol == 6); };
  Press(VK_LEFT);
  EXPECT_EQ(grid->Col(), 7);
}

// A merged block two columns wide is one step for the arrows, mirrored too: Right (towards the
// lower columns on screen) and Left (towards the higher ones) go onto the block and on past it.
TEST_F(RightToLeftGrid, ArrowsStepOverAMergedBlockTheWayTheyPoint) {
  struct Case {
    const char* name;
    int col, row;
    Word key;
    TShiftState shift;
    int toCol;
    TGridRect selection;
  };
  const Case cases[] = {
      {"Right from the block", 3, 3, VK_RIGHT, {}, 2, {2, 3, 2, 3}},
      {"Left from the block", 3, 3, VK_LEFT, {}, 5, {5, 3, 5, 3}},
      {"Right onto the block", 5, 4, VK_RIGHT, {}, 3, {3, 3, 3, 3}},
      {"Left onto the block", 2, 4, VK_LEFT, {}, 3, {3, 3, 3, 3}},
      {"Shift+Left from the block", 3, 3, VK_LEFT, {ssShift}, 5, {3, 3, 5, 3}},
  };
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MergeCells(3, 3, 2, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->FocusCell(c.col, c.row);
    Press(c.key, c.shift);
    EXPECT_EQ(grid->Col(), c.toCol);
    EXPECT_EQ(grid->Selection(), c.selection);
  }
}

TEST_F(RightToLeftGrid, ADragSelectsTheRangeBetweenTheCellsShown) {
  grid->SetOptions(grid->Options() - goEditing);
  const TRect top = grid->CellRect(1, 2);
  const TRect bottom = grid->CellRect(1, 5);
  Down(W - 60 * 2 - 30, (top.Top + top.Bottom) / 2);
  MoveTo(W - 60 * 4 - 30, (bottom.Top + bottom.Bottom) / 2, true);
  Up(W - 60 * 4 - 30, (bottom.Top + bottom.Bottom) / 2);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 4, 5}));
}

TEST_F(RightToLeftGrid, EditorsCoverTheMirroredCellButItsGridLine) {
  struct Case {
    const char* name;
    TEditorType type;
    TWinControl* (*editor)(TRivErodovOzar*);
  };
  const Case cases[] = {
      {"plain editor", edNormal, [](TRivErodovOzar* g) -> TWinControl* { return g->InplaceEditor(); }},
      {"spin editor", edSpinEdit, [](TRivErodovOzar* g) -> TWinControl* { return g->EditSpin; }},
  };
  grid->SetOptions(grid->Options() + goEditing);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    grid->OnGetEditorType = [&](TObject*, int, int, TEditorType& AEditor) { AEditor = k.type; };
    grid->FocusCell(7, 7);
    ClickAt(W - 60 * 3 - 30, MidY());
    ASSERT_EQ(grid->Col(), 3);
    grid->Perform(WM_KEYDOWN, VK_F2, 0);
    TWinControl* edit = k.editor(grid);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->Visible());
    const TRect cell = grid->CellRect(3, 3);
    ASSERT_EQ(cell.Left, 180);
    // Column 3 shows at [W - 240, W - 180); its grid line is its leftmost pixel.
    EXPECT_EQ(edit->Left(), W - 240 + 1);
    EXPECT_EQ(edit->Width(), cell.Width() - 1);
    EXPECT_EQ(edit->Top(), cell.Top);
    grid->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
    if (edit->Visible()) edit->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
    Application->ProcessMessages();
  }
}

// The mark stands where the middle button went down, and a pointer moved to the left pans
// towards the columns shown there: the later ones.
TEST_F(RightToLeftGrid, PanningFollowsThePointerOverTheMirroredGrid) {
  grid->IntelliPan = ipHorizontal;
  const int x = W - 200;
  const int y = MidY();
  grid->Perform(WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(x, y));
  ASSERT_TRUE(grid->WheelPanning());
  ASSERT_NE(grid->FPanMark, nullptr);
  EXPECT_EQ(grid->FPanMark->Left(), x);
  const int col = grid->Col();
  grid->Perform(WM_MOUSEMOVE, 0, MakeLParam(x - 40, y));
  grid->Perform(WM_TIMER, TRivErodovOzar::PanTimerID, 0);
  EXPECT_EQ(grid->Col(), col + 1);
  grid->Perform(WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_FALSE(grid->WheelPanning());
}

// Every place a routine hands out for a cell, or acts on, lies where the cell is drawn: the
// cell (2, 3) shows at the mirror of its layout rectangle, and so do its editor, the drop arrow
// beside it, its check box, its button and its footer column.
TEST_F(RightToLeftGrid, EveryPlaceOfACellLiesWhereTheCellIsDrawn) {
  const TRect layout = grid->CellRect(2, 3);
  const TRect drawn = Rect(W - layout.Right, layout.Top, W - layout.Left, layout.Bottom);
  const int midY = (drawn.Top + drawn.Bottom) / 2;
  // A rectangle lies in the drawn cell, give or take the grid line beside it.
  auto inCell = [&](const TRect& R) {
    return R.Left >= drawn.Left - 1 && R.Right <= drawn.Right + 1 && R.Top >= drawn.Top - 1 &&
           R.Bottom <= drawn.Bottom + 1;
  };
  struct Case {
    const char* Name;
    std::function<bool()> Holds;
  };
  const Case cases[] = {
      {"the cell's colour is painted there",
       [&] {
         const TColor colour = 0x2040E0;
         grid->SetCellBackColor(2, 3, colour);
         TBitmap bitmap(grid->ClientWidth(), grid->ClientHeight());
         grid->PaintTo(bitmap.Canvas());
         int inside = 0, outside = 0;
         for (int y = 0; y < bitmap.Height(); ++y)
           for (int x = 0; x < bitmap.Width(); ++x)
             if (bitmap.Canvas()->Pixel(x, y) == colour) (drawn.Contains(TPoint{x, y}) ? inside : outside) += 1;
         grid->SetCellBackColor(2, 3, clNone);
         return inside > drawn.Width() * drawn.Height() / 2 && outside == 0;
       }},
      {"the editor opens over it",
       [&] {
         grid->SetOptions(grid->Options() + goEditing);
         grid->FocusCell(2, 3);
         grid->ShowInplaceEdit();
         const bool over =
             grid->NormalEdit() != nullptr && grid->NormalEdit()->Visible() && inCell(grid->NormalEdit()->BoundsRect());
         grid->HideInplaceEdit();
         return over;
       }},
      {"the drop arrow stands at its start, pointing at it",
       [&] {
         grid->DragDropSettings()->SetOleDropTarget(true);
         bool allow = true;
         const TPoint at = grid->ClientToScreen(TPoint{(drawn.Left + drawn.Right) / 2, midY});
         grid->OleDropTargetObject()->DragMouseMove(at, allow, TDropFormats{dfText});
         // The start of a right-to-left cell is its right edge; the arrow there points left.
         const TPoint start = grid->ClientToScreen(TPoint{drawn.Right, drawn.Top});
         const bool placed = allow && grid->ArwR->Visible() && !grid->ArwL->Visible() &&
                             grid->ArwR->Left() > start.X - 2 &&
                             grid->ArwR->Left() + grid->ArwR->Width() <= start.X + 12 && grid->ArwR->Top() == start.Y;
         grid->OleDropTargetObject()->DragMouseLeave();
         grid->DragDropSettings()->SetOleDropTarget(false);
         return placed;
       }},
      {"its check box toggles where it is drawn, and only there",
       [&] {
         grid->SetOptions(grid->Options() + goEditing);
         grid->MouseActions()->PreciseCheckBoxCheck = true;
         grid->AddCheckBox(2, 3, false, false);
         const int size = grid->ControlLook()->CheckSize();
         // Laid out at the cell's left, drawn at its right.
         ClickAt(drawn.Left + 2 + size / 2, midY);
         const bool wrongSide = grid->IsChecked(2, 3);
         ClickAt(drawn.Right - 2 - size / 2, midY);
         const bool rightSide = grid->IsChecked(2, 3);
         grid->RemoveCheckBox(2, 3);
         grid->MouseActions()->PreciseCheckBoxCheck = false;
         return !wrongSide && rightSide;
       }},
      {"its button is pressed where it is drawn, and only there",
       [&] {
         grid->SetOptions(grid->Options() + goEditing);
         int clicks = 0;
         grid->OnButtonClick = [&](TObject*, int, int) { ++clicks; };
         grid->AddButton(2, 3, 20, layout.Height() - 4, "b", haLeft, vaCenter);
         ClickAt(drawn.Left + 6, midY);
         const int wrongSide = clicks;
         ClickAt(drawn.Right - 8, midY);
         grid->RemoveButton(2, 3);
         grid->OnButtonClick = nullptr;
         return wrongSide == 0 && clicks == 1;
       }},
      {"its footer column is under it",
       [&] {
         grid->FloatingFooter()->SetHeight(24);
         grid->FloatingFooter()->SetVisible(true);
         TFooterPanel* panel = grid->FooterPanel();
         const bool under = panel->ColumnAt(drawn.Left + 5) == 2 && panel->ColumnAt(drawn.Right - 5) == 2;
         grid->FloatingFooter()->SetVisible(false);
         return under;
       }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.Holds()) << c.Name;
}

// The same under a fixed column, a hidden column, a scrolled view and a merged block, with the
// cell's place read back from a grab of the grid: the area a repaint asks for, the editor, a
// press, a drop point, the footer column and the cell's hint all lie where the cell shows.
TEST_F(RightToLeftGrid, UnderHiddenScrolledAndMergedColumnsEveryPlaceLiesWhereTheGrabShowsTheCell) {
  grid->SetColCount(12);
  for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 40 + 6 * c);
  grid->SetFixedCols(1);
  grid->HideColumn(3);
  grid->MergeCells(4, 5, 2, 2);  // real columns 4 and 5: shown as columns 3 and 4
  grid->SetLeftCol(2);
  grid->SetOptions(grid->Options() + goEditing);
  grid->HintShowCells = true;
  grid->FloatingFooter()->SetHeight(24);
  grid->FloatingFooter()->SetVisible(true);
  W = grid->ClientWidth();
  struct Cell {
    const char* Name;
    int Col, Row;  // shown column
    int LastCol;   // the block's last shown column
    TColor Colour;
  } const cells[] = {
      {"a plain cell", 2, 3, 2, 0x2040E0},
      {"a merged block", 3, 5, 4, 0x20C040},
      {"a cell after the hidden column", 5, 8, 5, 0xC04020},
  };
  for (const Cell& k : cells) {
    SCOPED_TRACE(k.Name);
    const int real = grid->RealColIndex(k.Col);
    grid->SetCellBackColor(real, k.Row, k.Colour);
    TBitmap grab(grid->ClientWidth(), grid->ClientHeight());
    grid->PaintTo(grab.Canvas());
    grid->SetCellBackColor(real, k.Row, clNone);
    TRect drawn{grab.Width(), grab.Height(), -1, -1};
    for (int y = 0; y < grab.Height(); ++y)
      for (int x = 0; x < grab.Width(); ++x)
        if (grab.Canvas()->Pixel(x, y) == k.Colour)
          drawn = TRect{std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x + 1),
                        std::max(drawn.Bottom, y + 1)};
    ASSERT_GT(drawn.Right, drawn.Left) << "the cell shows";
    // The grab leaves out the grid lines at the cell's edge: one pixel either way.
    auto lies = [&](const TRect& R) {
      return std::abs(R.Left - drawn.Left) <= 1 && std::abs(R.Right - drawn.Right) <= 1 &&
             std::abs(R.Top - drawn.Top) <= 1 && std::abs(R.Bottom - drawn.Bottom) <= 1;
    };
    // The cell's start: its top right corner on screen, inside its base cell for the block.
    const TPoint start{drawn.Right - 4, drawn.Top + 4};

    grid->Repainted.clear();
    grid->RepaintCell(k.Col, k.Row);
    ASSERT_FALSE(grid->Repainted.empty());
    EXPECT_TRUE(lies(grid->Repainted.back())) << "repaint";

    ASSERT_FALSE(grid->Col() == k.Col && grid->Row() == k.Row);
    ClickAt(start.X, start.Y);
    EXPECT_EQ(grid->Col(), k.Col) << "press";
    EXPECT_EQ(grid->Row(), k.Row) << "press";
    grid->HideInplaceEdit();

    grid->FocusCell(k.Col, k.Row);
    grid->ShowInplaceEdit();
    ASSERT_NE(grid->NormalEdit(), nullptr);
    EXPECT_TRUE(grid->NormalEdit()->Visible() && lies(grid->NormalEdit()->BoundsRect())) << "editor";
    grid->HideInplaceEdit();

    int col = -1, row = -1;
    grid->ScreenToCell(grid->ClientToScreen(start), col, row);
    EXPECT_EQ(col, k.Col) << "drop point";
    EXPECT_EQ(row, k.Row) << "drop point";

    TFooterPanel* panel = grid->FooterPanel();
    EXPECT_EQ(panel->ColumnAt(drawn.Left + 3), k.LastCol) << "footer column";
    EXPECT_EQ(panel->ColumnAt(drawn.Right - 3), k.Col) << "footer column";

    // The window system asks for the hint at the pointer, in the window's own coordinates.
    THintInfo info;
    info.CursorPos = start;
    grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, grid->Cells(real, k.Row)) << "hint";
    const TPoint hint = grid->ScreenToClient(info.HintPos);
    EXPECT_TRUE(hint.X >= drawn.Left - 1 && hint.X < drawn.Right && hint.Y >= drawn.Top - 1 && hint.Y < drawn.Bottom)
        << "hint at " << hint.X << "," << hint.Y;

    // The cell's own scroll bar, shown while the pointer is over the cell.
    grid->AddScrollBar(real, k.Row, false);
    grid->SetScrollProp(real, k.Row, TScrollProp{10, 100});
    MoveTo(start.X, start.Y, false);
    TScrollBar* bar = grid->CellScrollBar();
    ASSERT_NE(bar, nullptr);
    const TRect b = bar->BoundsRect();
    EXPECT_TRUE(bar->Visible() && b.Left >= drawn.Left - 1 && b.Right <= drawn.Right + 1 && b.Top >= drawn.Top - 1 &&
                b.Bottom <= drawn.Bottom + 1)
        << "scroll bar at " << b.Left << ".." << b.Right;
    MoveTo(1, 1, false);
    grid->RemoveScrollBar(real, k.Row);
  }
}

}  // namespace
