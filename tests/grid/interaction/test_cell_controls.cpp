// HTML controls in cells: a press toggles check boxes and radio buttons and holds buttons
// down; the edit and combo types open an editor over the control whose value goes back into
// the cell's HTML; Tab and Enter in those editors.
#include "InteractionFixture.h"

#include <functional>

#include "classlib/Bitmap.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/interaction/GridCellControlEditors.h"

namespace {

class TControlGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::HitHTMLCell;
};

class CellControlTest : public InteractionGridTest {
 protected:
  void SetUp() override {
    InteractionGridTest::SetUp();
    grid->SetOptions(grid->Options() + goEditing);
    grid->SetDefaultRowHeight(40);
    grid->SetColWidths(3, 260);
  }
  // The centre of control ID in cell (3, 2), as drawn.
  TPoint ControlCentre(const String& ID) {
    THTMLRenderResult hit;
    const auto hitTest = &TControlGrid::HitHTMLCell;  // a member of the grid itself
    EXPECT_TRUE((static_cast<TRivErodovOzar*>(grid)->*hitTest)(3, 2, -1, -1, ID, hit));
    return TPoint{(hit.ControlRect.Left + hit.ControlRect.Right) / 2, (hit.ControlRect.Top + hit.ControlRect.Bottom) / 2};
  }
  String ValueOf(const String& ID) {
    THTMLRenderResult hit;
    const auto hitTest = &TControlGrid::HitHTMLCell;
    (static_cast<TRivErodovOzar*>(grid)->*hitTest)(3, 2, -1, -1, ID, hit);
    return hit.ControlValue;
  }
  void PressControl(const String& ID) {
    const TPoint p = ControlCentre(ID);
    Down(p.X, p.Y);
  }
  static void Key(TWinControl* Target, Word Vk, char Ch) {
    if (KeyInput(Target, WM_KEYDOWN, Vk) != 0 && Ch != 0) KeyInput(Target, WM_CHAR, static_cast<unsigned char>(Ch));
    KeyInput(Target, WM_KEYUP, Vk);
  }
  static TWinControl* Focus() { return FindControl(GetFocus()); }
};

TEST_F(CellControlTest, PressesToggleCheckBoxesSwitchRadioButtonsAndHoldButtons) {
  const String cell = "<CONTROL TYPE=\"CHECK\" ID=\"c\" WIDTH=\"16\" VALUE=\"FALSE\"> "
                      "<CONTROL TYPE=\"RADIO\" ID=\"r1\" WIDTH=\"16\" VALUE=\"TRUE\"> <CONTROL TYPE=\"RADIO\" ID=\"r2\" WIDTH=\"16\" VALUE=\"FALSE\"> "
                      "<CONTROL TYPE=\"BUTTON\" ID=\"b\" WIDTH=\"70\" VALUE=\"Go\">";
  grid->SetCells(3, 2, cell);
  std::vector<String> clicks;
  grid->OnControlClick = [&](TObject*, int ARow, int ACol, const String& ID, const String& Type, const String& Value) {
    EXPECT_EQ(ARow, 2);
    EXPECT_EQ(ACol, 3);
    clicks.push_back(ID + " " + Type + " " + Value);
  };
  PressControl("c");
  Up(0, 0);
  EXPECT_EQ(ValueOf("c"), "TRUE") << grid->Cells(3, 2);
  PressControl("r2");
  Up(0, 0);
  EXPECT_EQ(ValueOf("r1"), "FALSE") << grid->Cells(3, 2);
  EXPECT_EQ(ValueOf("r2"), "TRUE") << grid->Cells(3, 2);
  PressControl("b");
  EXPECT_TRUE(grid->ControlButtonDown());
  Up(0, 0);
  EXPECT_FALSE(grid->ControlButtonDown());
  EXPECT_EQ(clicks, (std::vector<String>{"c CHECK TRUE", "r2 RADIO TRUE", "b BUTTON Go"}));

  // A grid that edits nothing leaves the controls alone; the press selects the cell.
  grid->SetOptions(grid->Options() - goEditing);
  const String before = grid->Cells(3, 2);
  PressControl("c");
  Up(0, 0);
  EXPECT_EQ(grid->Cells(3, 2), before);
  EXPECT_EQ(Sel(), (TGridRect{3, 2, 3, 2}));
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(CellControlTest, EditControlsWriteTheirValueBackAndTabMovesToTheNextOne) {
  grid->SetCells(3, 2, "<CONTROL TYPE=\"EDIT\" ID=\"e1\" WIDTH=\"70\" VALUE=\"abc\" MAXLEN=\"5\"> "
                       "<CONTROL TYPE=\"PASSWORD\" ID=\"p\" WIDTH=\"70\" VALUE=\"\">");
  std::vector<String> done;
  grid->OnControlEditDone = [&](TObject*, int ARow, int ACol, const String& ID, const String& Type, const String& Value) {
    done.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + " " + ID + " " + Type + " " + Value);
  };
  PressControl("e1");
  TControlEdit* edit = grid->ControlEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(Focus(), edit);
  EXPECT_EQ(edit->Text(), "abc");
  EXPECT_EQ(edit->MaxLength(), 5);
  EXPECT_EQ(edit->PasswordChar, '\0');
  edit->SetText("xyz");
  Key(edit, VK_TAB, '\t');
  EXPECT_EQ(ValueOf("e1"), "xyz") << grid->Cells(3, 2);
  // Tab opened the password control of the same cell.
  EXPECT_TRUE(grid->ControlEditing());
  EXPECT_EQ(edit->PasswordChar, '*');
  EXPECT_EQ(Focus(), edit);
  edit->SetText("s3cret");
  Key(edit, VK_RETURN, '\r');
  EXPECT_FALSE(grid->ControlEditing());
  EXPECT_FALSE(edit->Visible());
  EXPECT_EQ(Focus(), grid);
  EXPECT_EQ(ValueOf("p"), "s3cret") << grid->Cells(3, 2);
  EXPECT_EQ(done, (std::vector<String>{"3,2 e1 EDIT xyz", "3,2 p PASSWORD s3cret"}));

  // Enter on the cell opens its first control again; Tab after the last control ends in the grid.
  grid->FocusCell(3, 2);
  Press(VK_RETURN);
  EXPECT_TRUE(grid->ControlEditing());
  EXPECT_EQ(edit->Text(), "xyz");
  Key(edit, VK_TAB, '\t');
  Key(edit, VK_TAB, '\t');
  EXPECT_FALSE(grid->ControlEditing());
  EXPECT_EQ(Focus(), grid);
}

TEST_F(CellControlTest, ControlsRightOfAHiddenColumnWriteTheirValueBack) {
  // Real column 4 shows as display column 3, the last one.
  grid->SetColCount(5);
  grid->SetColWidths(4, 260);
  grid->SetCells(4, 2, "<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"70\" VALUE=\"old\"> "
                       "<CONTROL TYPE=\"COMBO\" ID=\"k\" WIDTH=\"70\" VALUE=\"pear\">");
  grid->HideColumn(1);
  std::vector<String> done;
  grid->OnControlEditDone = [&](TObject*, int ARow, int ACol, const String& ID, const String&, const String& Value) {
    done.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + " " + ID + " " + Value);
  };
  PressControl("e");
  ASSERT_TRUE(grid->ControlEditing());
  grid->ControlEdit()->SetText("new");
  Key(grid->ControlEdit(), VK_RETURN, '\r');
  EXPECT_EQ(ValueOf("e"), "new") << grid->Cells(4, 2);
  PressControl("k");
  ASSERT_TRUE(grid->ControlEditing());
  grid->ControlCombo()->SetText("plum");
  grid->SetFocus();
  EXPECT_EQ(ValueOf("k"), "plum") << grid->Cells(4, 2);
  EXPECT_EQ(done, (std::vector<String>{"4,2 e new", "4,2 k plum"}));
}

TEST_F(CellControlTest, ComboControlTakesItsListFromTheEventAndReportsTheChoice) {
  grid->SetCells(3, 2, "<CONTROL TYPE=\"COMBO\" ID=\"k\" WIDTH=\"70\" VALUE=\"pear\">");
  bool editable = false;
  grid->OnControlComboList = [&](TObject*, int ARow, int ACol, const String& ID, const String&, const String& Value,
                                 TStrings* Values, bool& Edit, int& DropCount) {
    EXPECT_EQ(ARow, 2);
    EXPECT_EQ(ACol, 3);
    EXPECT_EQ(ID, "k");
    EXPECT_EQ(Value, editable ? "plum" : "pear");
    EXPECT_TRUE(Edit);
    EXPECT_EQ(DropCount, 8);
    Values->Add("apple");
    Values->Add("pear");
    Values->Add("plum");
    Edit = editable;
    DropCount = 3;
  };
  std::vector<String> chosen;
  grid->OnControlComboSelect = [&](TObject*, int ARow, int ACol, int Index, const String& ID, const String& Value) {
    chosen.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + " " + IntToStr(Index) + " " + ID + " " + Value);
  };
  PressControl("k");
  TControlCombo* combo = grid->ControlCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->Visible());
  EXPECT_EQ(combo->Style(), csDropDownList) << "Edit False makes a drop-down list";
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->DropDownCount, 3);
  EXPECT_TRUE(combo->DroppedDown);
  combo->SetItemIndex(2);
  grid->CellControlComboSelect(combo);
  grid->SetFocus();
  EXPECT_FALSE(combo->Visible());
  EXPECT_EQ(ValueOf("k"), "plum");
  EXPECT_EQ(chosen, (std::vector<String>{"3,2 2 k plum"}));

  editable = true;
  PressControl("k");
  EXPECT_EQ(combo->Style(), csDropDown);
  EXPECT_EQ(combo->Text(), "plum");
}

// The next control of a cell opens its editor where the control is drawn, also beside a check
// box in the cell.
TEST_F(CellControlTest, TheNextControlsEditorLiesOverTheDrawnControl) {
  const String control = "<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"70\" VALUE=\"abc\">";
  for (const bool checkBox : {false, true}) {
    SCOPED_TRACE(checkBox);
    grid->SetCells(3, 2, "");
    if (checkBox) grid->AddCheckBox(3, 2, false, false);
    const TRect cell = grid->CellRect(3, 2);
    TBitmap without;
    without.SetSize(grid->Width(), grid->Height());
    grid->PaintTo(without.Canvas());
    grid->SetCells(3, 2, control);
    TBitmap with;
    with.SetSize(grid->Width(), grid->Height());
    grid->PaintTo(with.Canvas());
    int drawnLeft = -1;
    for (int x = cell.Left; x < cell.Right && drawnLeft < 0; ++x)
      for (int y = cell.Top; y < cell.Bottom; ++y)
        if (with.Canvas()->Pixel(x, y) != without.Canvas()->Pixel(x, y)) {
          drawnLeft = x;
          break;
        }
    ASSERT_GE(drawnLeft, 0);
    grid->NextCellControl(3, 2, "");
    TControlEdit* edit = grid->ControlEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(grid->ControlEditing());
    EXPECT_NEAR(edit->Left(), drawnLeft, 2);
    Key(edit, VK_ESCAPE, 27);
    grid->SetFocus();
  }
}

// On a right-to-left grid the control shows mirrored; its editor opens over it there.
TEST_F(CellControlTest, ControlEditorsLieOverTheDrawnControlRightToLeft) {
  grid->SetBiDiMode(bdRightToLeft);
  const int w = grid->ClientWidth();
  for (const char* type : {"EDIT", "COMBO"}) {
    SCOPED_TRACE(type);
    grid->SetCells(3, 2, "");
    const TRect cell = grid->CellRect(3, 2);
    TBitmap without;
    without.SetSize(grid->Width(), grid->Height());
    grid->PaintTo(without.Canvas());
    grid->SetCells(3, 2, String("<CONTROL TYPE=\"") + type + "\" ID=\"c\" WIDTH=\"70\" VALUE=\"abc\">");
    TBitmap with;
    with.SetSize(grid->Width(), grid->Height());
    grid->PaintTo(with.Canvas());
    int drawnLeft = -1, drawnRight = -1;
    for (int x = w - cell.Right; x < w - cell.Left; ++x)
      for (int y = cell.Top; y < cell.Bottom; ++y)
        if (with.Canvas()->Pixel(x, y) != without.Canvas()->Pixel(x, y)) {
          if (drawnLeft < 0) drawnLeft = x;
          drawnRight = x;
        }
    ASSERT_GE(drawnLeft, 0);
    // The control's rectangle is where it shows; a press there opens its editor.
    const TPoint centre = ControlCentre("c");
    EXPECT_GE(centre.X, drawnLeft);
    EXPECT_LE(centre.X, drawnRight);
    Down(centre.X, centre.Y);
    ASSERT_TRUE(grid->ControlEditing());
    TWinControl* editor = String(type) == "EDIT" ? static_cast<TWinControl*>(grid->ControlEdit()) : grid->ControlCombo();
    EXPECT_NEAR(editor->Left() + editor->Width() / 2, (drawnLeft + drawnRight) / 2, 3);
    grid->SetFocus();
    EXPECT_FALSE(grid->ControlEditing());
  }
}

// Rows or columns that move while a control in a cell is edited take the cell away from under
// the edit: it ends in its own cell first, and no other cell with a control of that name gets
// the value.
TEST_F(CellControlTest, AControlEditEndsInItsOwnCellWhenRowsOrColumnsMoveOrTheViewScrolls) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Change;
  };
  const Case cases[] = {
      {"row hidden above", [](TRivErodovOzar& g) { g.HideRow(1); }},
      {"row inserted above", [](TRivErodovOzar& g) { g.InsertRows(1, 1); }},
      {"row removed above", [](TRivErodovOzar& g) { g.RemoveRows(1, 1); }},
      {"column inserted left", [](TRivErodovOzar& g) { g.InsertCols(1, 1); }},
      {"column removed left", [](TRivErodovOzar& g) { g.RemoveCols(1, 1); }},
      {"view scrolled down past it", [](TRivErodovOzar& g) { g.SetTopRow(4); }},
  };
  const String control = " <CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"70\" VALUE=\"old\">";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, r, "");
    grid->SetCells(3, 2, "A" + control);
    grid->SetCells(3, 3, "B" + control);
    PressControl("e");
    ASSERT_TRUE(grid->ControlEditing());
    grid->ControlEdit()->SetText("new");
    c.Change(*grid);
    EXPECT_FALSE(grid->ControlEdit()->Visible()) << "it would stand over another cell";
    grid->SetFocus();
    EXPECT_FALSE(grid->ControlEditing());
    grid->UnHideRowsAll();
    int seen = 0;
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int col = 0; col < grid->ColCount(); ++col) {
        const String text = grid->Cells(col, r);
        if (text.rfind("A ", 0) != 0 && text.rfind("B ", 0) != 0) continue;
        ++seen;
        const String want = text[0] == 'A' ? "VALUE=\"new\"" : "VALUE=\"old\"";
        EXPECT_NE(text.find(want), String::npos) << text;
      }
    EXPECT_EQ(seen, 2);
  }
}

// A control written in a highlighted cell changes the user's text: taking the highlight out
// afterwards gives exactly that text with the control's new value, angles and all.
TEST_F(CellControlTest, AControlWrittenInAHighlightedCellGivesItsTextBackWhole) {
  const String plain = "2 > 1 pear <CONTROL TYPE=\"CHECK\" ID=\"c\" WIDTH=\"16\" VALUE=\"FALSE\"> "
                       "<CONTROL TYPE=\"RADIO\" ID=\"r1\" WIDTH=\"16\" VALUE=\"TRUE\"> "
                       "<CONTROL TYPE=\"RADIO\" ID=\"r2\" WIDTH=\"16\" VALUE=\"FALSE\"> "
                       "<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"50\" VALUE=\"pear\"> "
                       "<CONTROL TYPE=\"COMBO\" ID=\"k\" WIDTH=\"50\" VALUE=\"pear\">";
  // A press on the control; an edit or combo control's editor gets Value, and the focus going
  // back to the grid ends the edit.
  const auto write = [&](const String& ID, const String& Value) {
    PressControl(ID);
    Up(0, 0);
    if (ID == "e") grid->ControlEdit()->SetText(Value);
    if (ID == "k") grid->ControlCombo()->SetText(Value);
    grid->SetFocus();
  };
  const struct {
    const char* ID;
    const char* Value;
  } cases[] = {{"c", "TRUE"}, {"r2", "TRUE"}, {"e", "x<y pear"}, {"k", "plum"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.ID);
    grid->SetCells(3, 2, plain);
    grid->HilightInGrid(false, false, "pear");
    ASSERT_NE(grid->Cells(3, 2), plain);
    write(k.ID, k.Value);
    ASSERT_FALSE(grid->ControlEditing());
    String want = String(k.ID) == "r2" ? ClearHTMLRadioControls(plain) : plain;
    ASSERT_TRUE(SetHTMLControlValue(want, k.ID, k.Value));
    grid->UnHilightInGrid(false);
    EXPECT_EQ(grid->Cells(3, 2), want);
    EXPECT_EQ(ValueOf(k.ID), k.Value);
  }
}

// A data check box or a radio group writes a value of its own over a highlighted text: the
// value is the user's, and taking the highlight out leaves it as written.
TEST_F(CellControlTest, ADataCheckBoxOrRadioGroupOverAHighlightedTextWritesItsValue) {
  grid->CheckTrue = "a<yes";
  grid->CheckFalse = "a<no";
  grid->SetCells(1, 2, "a<yes");
  grid->AddCheckBox(1, 2, true, true);
  TStringList items;
  items.Add("a<x");
  items.Add("a<y");
  grid->SetCells(2, 2, "a<x");
  grid->AddRadio(2, 2, 0, -2, &items);
  grid->HilightInGrid(false, false, "a");
  ASSERT_NE(grid->Cells(1, 2), "a<yes");
  ASSERT_NE(grid->Cells(2, 2), "a<x");
  EXPECT_TRUE(grid->ToggleCheckBox(1, 2));
  grid->CycleRadioGroup(2, 2, false);
  grid->UnHilightInGrid(false);
  EXPECT_EQ(grid->Cells(1, 2), "a<no");
  EXPECT_EQ(grid->Cells(2, 2), "a<y");
}

}  // namespace

namespace {
// A check box toggled or an edit control's edit ended in a highlighted or marked cell, the
// search text standing in the words, in the control's own attributes or in its value: once
// the tags are out the cell holds the control's new value and no tag; an edit ended on the
// value it had leaves the text exactly as it was.
TEST_F(CellControlTest, AControlWriteUnderHighlightOrMarkLeavesNoTag) {
  const String plain = "TRUE value check <b>pear</b> <CONTROL TYPE=\"CHECK\" ID=\"c\" WIDTH=\"16\" VALUE=\"FALSE\"> "
                       "<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"50\" VALUE=\"pear\">";
  const struct {
    const char* ID;
    const char* Value;  // the edit control's new value; the check box toggles
    const char* Search;
    bool Mark;
  } cases[] = {{"c", "TRUE", "TRUE", false}, {"c", "TRUE", "check", true},   {"e", "pear", "pear", false},
               {"e", "pear", "VALUE", true}, {"e", "p<e>", "pear", false},  {"e", "TRUE", "e", true},
               {"e", "", "pear", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.ID) + " '" + k.Value + "' by " + k.Search + (k.Mark ? " marked" : ""));
    grid->SetCells(3, 2, plain);
    if (k.Mark)
      grid->MarkInGrid(false, false, k.Search);
    else
      grid->HilightInGrid(false, false, k.Search);
    ASSERT_NE(grid->Cells(3, 2), plain);
    PressControl(k.ID);
    Up(0, 0);
    if (String(k.ID) == "e") {
      ASSERT_TRUE(grid->ControlEditing());
      grid->ControlEdit()->SetText(k.Value);
      grid->SetFocus();
    }
    ASSERT_FALSE(grid->ControlEditing());
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
    EXPECT_EQ(grid->TextTagged(3, 2), HoldsHighlightOrMark(grid->Cells(3, 2))) << grid->Cells(3, 2);
    String want = plain;
    ASSERT_TRUE(SetHTMLControlValue(want, k.ID, k.Value));
    if (k.Mark)
      grid->UnMarkInGrid(false);
    else
      grid->UnHilightInGrid(false);
    EXPECT_EQ(grid->Cells(3, 2), want);
    EXPECT_FALSE(grid->TextTagged(3, 2));
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
  }
}
}  // namespace
