// What the grid does with its editor controls' notifications (typing shown in the cell as it
// happens, the combo editor's choices and the close of its list), with a cursor set from
// outside, with characters it does not ask for, and the picture of a dragged range.
#include <algorithm>
#include <map>
#include <vector>

#include "InteractionFixture.h"
#include "classlib/ExtCtrls.h"
#include "grid/editing/GridEditLink.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/editing/RivInplaceEdit.h"

namespace {

class GridControlNotifications : public InteractionGridTest {
 protected:
  void SetUp() override {
    InteractionGridTest::SetUp();
    grid->SetOptions(grid->Options() + goEditing);
    grid->OnGetEditorType = [this](TObject*, int ACol, int ARow, TEditorType& AEditor) {
      auto it = types_.find({ACol, ARow});
      if (it != types_.end()) AEditor = it->second;
    };
    grid->EditCombo->Items()->Add("alder");
    grid->EditCombo->Items()->Add("birch");
    grid->EditCombo->Items()->Add("cedar");
    grid->OnComboChange = [this](TObject*, int ACol, int ARow, int AItemIndex, const String& ASelection) {
      changes.push_back({ACol, ARow, AItemIndex, ASelection});
    };
  }
  static TWinControl* Focus() { return FindControl(GetFocus()); }
  // Opens the editor of type T on a cell holding Text, with F2.
  void Open(TEditorType T, const String& Text, int ACol, int ARow) {
    types_.clear();
    types_[{grid->RealColIndex(ACol), ARow}] = T;
    types_[{ACol, ARow}] = T;
    grid->SetCells(grid->RealColIndex(ACol), ARow, Text);
    grid->FocusCell(ACol, ARow);
    KeyInput(grid, WM_KEYDOWN, VK_F2);
    Application->ProcessMessages();
    changes.clear();
  }
  static void TypeChar(char C) { KeyInput(Focus(), WM_CHAR, static_cast<unsigned char>(C)); }

  struct Change {
    int Col, Row, Index;
    String Text;
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> changes;
  std::map<std::pair<int, int>, TEditorType> types_;
};

TEST_F(GridControlNotifications, TypingInATextEditorShowsInTheCellAtOnceAndEscapePutsItBack) {
  struct Case {
    const char* name;
    TEditorType type;
    TWinControl* (*editor)(TRivErodovOzar*);
  };
  const Case cases[] = {
      {"plain editor", edNormal, [](TRivErodovOzar* g) -> TWinControl* { return g->NormalEdit(); }},
      {"spin editor", edSpinEdit, [](TRivErodovOzar* g) -> TWinControl* { return g->EditSpin; }},
  };
  grid->ShowEditProcess = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.type, "12", 3, 4);
    TWinControl* editor = c.editor(grid);
    ASSERT_EQ(Focus(), editor);
    TypeChar('7');
    EXPECT_NE(editor->Text(), "12");
    EXPECT_EQ(grid->Cells(3, 4), editor->Text());  // still editing, already in the cell
    TypeChar('5');
    EXPECT_EQ(grid->Cells(3, 4), editor->Text());
    KeyInput(Focus(), WM_KEYDOWN, VK_ESCAPE);
    Application->ProcessMessages();
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(grid->Cells(3, 4), "12");
  }
  // Without the setting the cell waits for the end of the edit.
  grid->ShowEditProcess = false;
  Open(edNormal, "12", 3, 4);
  TypeChar('7');
  EXPECT_EQ(grid->Cells(3, 4), "12");
}

TEST_F(GridControlNotifications, AComboChoiceReportsTheRealColumnAndTypingReportsTwice) {
  grid->HideColumn(1);  // display column 2 is real column 3
  Open(edComboList, "alder", 2, 5);
  ASSERT_EQ(Focus(), grid->EditCombo);
  KeyInput(Focus(), WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(changes, (std::vector<Change>{{3, 5, 1, "birch"}}));

  KeyInput(Focus(), WM_KEYDOWN, VK_ESCAPE);
  Open(edComboEdit, "", 2, 6);
  ASSERT_EQ(Focus(), grid->EditCombo);
  TypeChar('q');
  // First as the combo editor's choice (real column), then as typing (display column).
  EXPECT_EQ(changes, (std::vector<Change>{{3, 6, -1, "q"}, {2, 6, -1, "q"}}));
}

// A linked editor whose control is a drop-down list.
class TComboLink : public TEditLink {
 public:
  using TEditLink::TEditLink;
  TWinControl* GetEditControl() override { return Combo; }
  void CreateEditor(TWinControl* AParent) override {
    if (Combo == nullptr) {
      Combo = New<TComboBox>(this);
      Combo->SetStyle(csDropDownList);
      Combo->Items()->Add("alder");
      Combo->Items()->Add("birch");
    }
    Combo->SetParent(AParent);
  }
  String GetEditorValue() override { return Combo != nullptr ? Combo->Text() : String(); }
  TComboBox* Combo = nullptr;
};

TEST_F(GridControlNotifications, AChoiceInALinkedComboReportsTheDisplayColumn) {
  auto* link = New<TComboLink>(form_.get());
  grid->SetEditLink(link);
  grid->HideColumn(1);
  Open(edCustom, "", 2, 3);
  ASSERT_NE(link->Combo, nullptr);
  ASSERT_EQ(Focus(), link->Combo);
  KeyInput(link->Combo, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(changes, (std::vector<Change>{{2, 3, 0, "alder"}}));
  KeyInput(link->Combo, WM_KEYDOWN, VK_ESCAPE);
  grid->SetEditLink(nullptr);
}

TEST_F(GridControlNotifications, ClosingTheComboListWritesTheItemOnlyWithDirectComboClose) {
  std::vector<std::pair<int, int>> closeUps;
  grid->OnComboCloseUp = [&](TObject*, int ARow, int ACol) { closeUps.push_back({ARow, ACol}); };
  grid->HideColumn(1);

  Open(edComboList, "alder", 2, 7);
  grid->EditCombo->SetItemIndex(2);
  grid->EditCombo->NotifyParent(CBN_CLOSEUP);
  EXPECT_TRUE(grid->EditCombo->Visible());  // the edit goes on
  EXPECT_EQ(grid->Cells(3, 7), "alder");
  EXPECT_TRUE(changes.empty());
  KeyInput(Focus(), WM_KEYDOWN, VK_ESCAPE);

  grid->MouseActions()->DirectComboClose = true;
  Open(edComboList, "alder", 2, 8);
  grid->EditCombo->SetItemIndex(2);
  grid->EditCombo->NotifyParent(CBN_CLOSEUP);
  Application->ProcessMessages();
  EXPECT_FALSE(grid->EditCombo->Visible());
  EXPECT_EQ(grid->Cells(3, 8), "cedar");
  EXPECT_EQ(Focus(), grid);
  EXPECT_EQ(changes, (std::vector<Change>{{3, 8, 2, "cedar"}}));
  EXPECT_EQ(closeUps, (std::vector<std::pair<int, int>>{{7, 3}, {8, 3}}));

  // A close-up that comes after the edit ended (the list went with the editor) writes nothing
  // into the cell that is current by then.
  grid->FocusCell(2, 9);
  grid->EditCombo->NotifyParent(CBN_CLOSEUP);
  EXPECT_EQ(grid->Cells(3, 9), "3:9");
  EXPECT_EQ(closeUps.size(), 2u);
}

TEST_F(GridControlNotifications, ACursorSetFromOutsideEndsTheHeaderSelectionPreparedByHovering) {
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MouseActions()->ColSelect = true;
  const TRect title = grid->CellRect(3, 0);
  const TPoint at{(title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2};
  MoveTo(at.X, at.Y, false);
  ASSERT_EQ(grid->MouseSelectMode(), msColumn);
  grid->SetCursor(crHourGlass);
  EXPECT_EQ(grid->MouseSelectMode(), msNormal);
  EXPECT_EQ(grid->ShownCursor(), crHourGlass);
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(at.X, at.Y));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(at.X, at.Y));
  EXPECT_NE(Sel(), (TGridRect{3, 1, 3, 39}));
  // Hovering again prepares it again, over the grid's new cursor.
  MoveTo(at.X + 1, at.Y, false);
  EXPECT_EQ(grid->MouseSelectMode(), msColumn);
  const TRect data = grid->CellRect(5, 5);
  MoveTo(data.Left + 5, data.Top + 5, false);
  EXPECT_EQ(grid->ShownCursor(), crHourGlass);
}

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

TEST_F(GridControlNotifications, TheGridsDialogCodeDecidesWhetherATypedLetterIsItsOrTheFormsAccelerator) {
  auto* run = New<TRunControl>(form_.get());
  run->SetParent(form_.get());
  struct Case {
    const char* name;
    TGridOptions options;
    bool autoGoto;
    int runs;
  };
  const Case cases[] = {
      {"editing rows: the grid does not ask for characters", {goEditing, goRowSelect}, false, 1},
      {"editing rows that search as typed", {goEditing, goRowSelect}, true, 0},
      {"editing cells", {goEditing}, false, 0},
      {"not editing: the grid searches as typed", {goRowSelect}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetOptions(c.options);
    grid->Navigation()->AutoGotoWhenSorted = c.autoGoto;
    run->Runs = 0;
    KeyInput(grid, WM_CHAR, 'r');
    EXPECT_EQ(run->Runs, c.runs);
    grid->HideInplaceEdit();
  }
}

TEST_F(GridControlNotifications, TheDragPictureIsTheRangeAsPaintedOnASeeThroughFormOfItsSize) {
  const TGridRect range{2, 3, 3, 5};
  std::unique_ptr<TForm> picture(grid->SelectionToForm(range));
  ASSERT_NE(picture, nullptr);
  const TRect a = grid->CellRect(2, 3);
  const TRect b = grid->CellRect(3, 5);
  EXPECT_EQ(picture->Width(), b.Right - a.Left + 1);
  EXPECT_EQ(picture->Height(), b.Bottom - a.Top + 1);
  EXPECT_TRUE(picture->AlphaBlend);
  EXPECT_EQ(picture->AlphaBlendValue, 192);
  EXPECT_EQ(picture->BorderStyle, bsNone);
  EXPECT_EQ(picture->FormStyle, fsStayOnTop);
  EXPECT_EQ(picture->Owner(), grid);
  ASSERT_EQ(picture->ControlCount(), 1);
  auto* image = dynamic_cast<TImage*>(picture->Controls(0));
  ASSERT_NE(image, nullptr);
  // Its pixels are the grid's, one pixel in from the range's corner.
  TBitmap whole;
  whole.SetSize(grid->Width(), grid->Height());
  grid->PaintTo(whole.Canvas());
  TBitmap* shown = image->Picture()->Bitmap();
  for (const TPoint p : {TPoint{0, 0}, TPoint{5, 5}, TPoint{30, 20}})
    EXPECT_EQ(shown->Canvas()->Pixel(p.X, p.Y), whole.Canvas()->Pixel(a.Left + 1 + p.X, a.Top + 1 + p.Y));
}

// A right-to-left grid shows its cells mirrored: the picture of a range is the mirror of the
// left-to-right one, taken where the range shows.
TEST_F(GridControlNotifications, TheDragPictureOfARightToLeftGridIsTheRangeWhereItShows) {
  // Text reads left to right in either grid: the cells hold none, only colours; the current
  // cell and its focus mark stand outside the ranges.
  grid->SetCol(6);
  grid->SetRow(6);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) grid->SetCells(c, r, "");
  grid->SetCellBackColor(1, 1, 0x0000FF);
  grid->SetCellBackColor(2, 2, 0x00C000);
  grid->SetCellBackColor(4, 1, 0xC00000);
  auto pictureOf = [this](const TGridRect& Range) {
    std::unique_ptr<TForm> form(grid->SelectionToForm(Range));
    TBitmap* b = dynamic_cast<TImage*>(form->Controls(0))->Picture()->Bitmap();
    std::vector<std::vector<TColor>> rows(b->Height(), std::vector<TColor>(b->Width()));
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) rows[y][x] = b->Canvas()->Pixel(x, y);
    return rows;
  };
  for (const TGridRect range : {TGridRect{1, 1, 2, 2}, TGridRect{0, 0, 1, 2}}) {
    SCOPED_TRACE(range.Left);
    grid->SetBiDiMode(bdLeftToRight);
    const auto ltr = pictureOf(range);
    grid->SetBiDiMode(bdRightToLeft);
    auto rtl = pictureOf(range);
    for (auto& row : rtl) std::reverse(row.begin(), row.end());
    ASSERT_EQ(rtl.size(), ltr.size());
    int differing = 0;
    for (size_t y = 0; y < ltr.size(); ++y)
      for (size_t x = 0; x < ltr[y].size(); ++x)
        if (rtl[y][x] != ltr[y][x] && differing++ < 3) ADD_FAILURE() << "at (" << x << ", " << y << ")";
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
