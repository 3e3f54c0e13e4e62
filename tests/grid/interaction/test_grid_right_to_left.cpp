// A right-to-left grid shows mirrored: the mouse finds the cell drawn under the pointer, and
// the editor opens over that cell.
#include "InteractionFixture.h"
#include "grid/interaction/GridInteractionTypes.h"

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

}  // namespace
