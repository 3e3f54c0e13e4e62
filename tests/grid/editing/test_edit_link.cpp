// The editor link: a custom editor over the cell or on the link's own pop-up form, its ending
// keys, Escape, and the text hooks of the inplace editor.
#include "EditingFixture.h"

#include "classlib/PopupForms.h"
#include "classlib/StdCtrls.h"
#include "grid/editing/GridEditLink.h"
#include "support/WholeCharTyping.h"

namespace {

// A link whose editor is a plain edit, hooked up as an application would.
class TTextLink : public TEditLink {
 public:
  using TEditLink::TEditLink;
  TWinControl* GetEditControl() override { return Edit; }
  void CreateEditor(TWinControl* AParent) override {
    if (Edit == nullptr) {
      Edit = New<TEdit>(this);
      Edit->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); };
      Edit->OnExit = [this](TObject* Sender) { FormExit(Sender); };
    }
    Edit->SetParent(AParent);
  }
  void DestroyEditor() override { ++Destroyed; }
  String GetEditorValue() override { return Edit != nullptr ? Edit->Text() : String(); }
  void SetEditorValue(const String& s) override {
    if (Edit != nullptr) Edit->SetText(s);
  }
  void SetCellProps(TColor AColor, TFont* AFont) override {
    CellColor = AColor;
    FontColor = AFont != nullptr ? AFont->Color() : clNone;
  }
  TEdit* Edit = nullptr;
  TColor CellColor = clNone;
  TColor FontColor = clNone;
  int Destroyed = 0;
};

class EditLinkTest : public EditingGridTest {
 protected:
  void SetUp() override {
    EditingGridTest::SetUp();
    link = New<TTextLink>(form_.get());
    grid->SetEditLink(link);
    grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& AEditor) {
      if (ACol == 2) AEditor = edCustom;
    };
    GoTo(2, 2);
  }
  void Open() {
    Press(VK_F2);
    ASSERT_NE(link->Edit, nullptr);
    ASSERT_TRUE(link->Edit->Visible());
  }
  TTextLink* link = nullptr;
};

TEST_F(EditLinkTest, InplaceEditorLiesOverTheCellAndAnArrowWritesBackAndMoves) {
  Open();
  EXPECT_EQ(Focus(), link->Edit);
  EXPECT_EQ(link->Edit->Parent(), grid);
  EXPECT_EQ(link->Edit->Text(), "2:2");
  const TRect r = grid->CellRect(2, 2);
  EXPECT_EQ(link->Edit->Left(), r.Left);
  EXPECT_EQ(link->Edit->Width(), r.Width() - grid->GridLineWidth());
  EXPECT_FALSE(EditorShown()) << "the platform's editor stays away";
  link->Edit->SetText("new");
  Press(VK_DOWN);
  EXPECT_EQ(grid->Cells(2, 2), "new");
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_FALSE(link->Edit->Visible());
  EXPECT_EQ(Focus(), grid);
  EXPECT_FALSE(grid->EditMode);
}

// A right-to-left grid shows the cell mirrored, its grid line at its left.
TEST_F(EditLinkTest, OnARightToLeftGridTheEditorLiesOverTheMirroredCell) {
  grid->SetBiDiMode(bdRightToLeft);
  Open();
  const TRect r = grid->CellRect(2, 2);
  const int w = grid->ClientWidth();
  EXPECT_EQ(link->Edit->Left(), w - r.Right + 1);
  EXPECT_EQ(link->Edit->Width(), r.Width() - grid->GridLineWidth());
  EXPECT_EQ(link->Edit->Top(), r.Top);
}

TEST_F(EditLinkTest, EscapePutsBackTheTextTheCellHadWhenEditingBegan) {
  Open();
  link->Edit->SetText("typed");
  Press(VK_ESCAPE);
  EXPECT_EQ(grid->Cells(2, 2), "2:2");
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(Focus(), grid);
  // A text the search highlighted goes back as the grid's: the highlight still comes out.
  grid->HilightInGrid(false, false, ":");
  const String tagged = grid->Cells(2, 2);
  ASSERT_NE(tagged, "2:2");
  Open();
  link->Edit->SetText("typed");
  Press(VK_ESCAPE);
  EXPECT_EQ(grid->Cells(2, 2), tagged);
  grid->UnHilightInGrid(false);
  EXPECT_EQ(grid->Cells(2, 2), "2:2");
}

TEST_F(EditLinkTest, WantedKeysStayWithTheEditorOthersEndIt) {
  struct Case {
    Word Key;
    bool WantHomeEnd, WantUpDown, Ends;
  } cases[] = {
      {VK_HOME, false, false, true}, {VK_HOME, true, false, false}, {VK_END, true, false, false},
      {VK_UP, false, true, false},   {VK_UP, false, false, true},   {'A', false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    GoTo(2, 2);
    link->WantKeyHomeEnd = c.WantHomeEnd;
    link->WantKeyUpDown = c.WantUpDown;
    Open();
    Press(c.Key);
    EXPECT_EQ(link->Edit->Visible(), !c.Ends);
    EXPECT_EQ(Focus() == grid, c.Ends);
    if (!c.Ends) {
      Press(VK_ESCAPE);
      link->WantKeyHomeEnd = link->WantKeyUpDown = false;
    }
  }
}

TEST_F(EditLinkTest, PopupFormIsTheLinksOwnAndComesBackForTheNextEdit) {
  link->EditStyle = esPopup;
  link->PopupWidth = 140;
  link->PopupHeight = 70;
  Open();
  TPopupForm* form = link->PopupForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), link);
  EXPECT_EQ(link->Edit->Parent(), form);
  EXPECT_EQ(link->GetParent(), form);
  EXPECT_TRUE(form->Visible());
  const TRect r = grid->CellRect(2, 2);
  const TPoint at = grid->ClientToScreen(TPoint{r.Left, r.Top});
  EXPECT_EQ(form->Left(), at.X);
  EXPECT_EQ(form->Top(), at.Y);
  EXPECT_EQ(form->Width(), 140);
  EXPECT_EQ(form->Height(), 70);
  link->Edit->SetText("picked");
  form->Deactivate(nullptr);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(link->Destroyed, 1);
  EXPECT_EQ(grid->Cells(2, 2), "picked");
  EXPECT_FALSE(grid->EditMode);

  // The next edit, at a set place and as wide as the cell, reuses the form.
  link->AutoPopupWidth = true;
  link->PopupLeft = 50;
  link->PopupTop = 60;
  grid->SetFocus();
  Open();
  EXPECT_EQ(link->PopupForm(), form);
  EXPECT_EQ(form->Left(), 50);
  EXPECT_EQ(form->Top(), 60);
  EXPECT_EQ(form->Width(), r.Width());
  EXPECT_EQ(link->Edit->Text(), "picked");
}

TEST_F(EditLinkTest, FreeingEitherSideLeavesNoDanglingLink) {
  delete link;
  EXPECT_EQ(grid->EditLink(), nullptr);
  GoTo(2, 3);
  Press(VK_F2) ;
  EXPECT_FALSE(grid->EditMode) << "edCustom without a link shows nothing";

  auto* other = New<TTextLink>(nullptr);
  grid->SetEditLink(other);
  EXPECT_EQ(other->Grid(), grid);
  form_.reset();
  EXPECT_EQ(other->Grid(), nullptr);
  delete other;
}

// The link freed while its editor has the focus: the edit ends, the cell keeps its text, and
// the grid goes on editing with its own editor.
TEST_F(EditLinkTest, FreeingTheLinkWithItsEditorOpenEndsTheEdit) {
  Open();
  link->Edit->SetText("typed");
  delete link;
  EXPECT_FALSE(grid->EditMode);
  grid->SetFocus();
  EXPECT_EQ(Focus(), grid);
  EXPECT_EQ(grid->Cells(2, 2), "2:2");
  GoTo(3, 3);
  Press(VK_F2);
  ASSERT_TRUE(EditorShown());
  Type("x");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(3, 3), "x");
}

TEST_F(EditLinkTest, EditTextHooksTurnLineBreakTagsIntoLinesUnlessTagsAreEdited) {
  grid->SetCells(1, 1, "one<BR>two");
  EXPECT_EQ(grid->HandleGetEditText(1, 1), "one\r\ntwo");
  grid->EditWithTags = true;
  EXPECT_EQ(grid->HandleGetEditText(1, 1), "one<BR>two");
  grid->HandleSetEditText(1, 1, "plain");
  EXPECT_EQ(grid->Cells(1, 1), "plain");
}

// Every way a linked edit ends writes its value, takes it off the screen and announces the end
// once, as a special editor's end is announced.
TEST_F(EditLinkTest, HideCellEditAndEnterEndTheEditOnceEach) {
  int done = 0;
  grid->OnEditingDone = [&](TObject*) { ++done; };
  Open();
  link->Edit->SetText("hidden");
  grid->HideCellEdit();
  EXPECT_EQ(grid->Cells(2, 2), "hidden");
  EXPECT_FALSE(link->Edit->Visible());
  EXPECT_FALSE(grid->EditMode);
  EXPECT_EQ(done, 1);

  grid->SetFocus();
  GoTo(2, 3);
  Open();
  link->Edit->SetText("entered");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 3), "entered");
  EXPECT_FALSE(link->Edit->Visible());
  EXPECT_EQ(done, 2);
}

// A linked editor a caller ends by HideEditLinkEditor ends the edit: the value is validated
// at once in its own cell, the end announced once, and the next edit of another cell is its own.
TEST_F(EditLinkTest, HideEditLinkEditorValidatesTheValueAtOnce) {
  std::vector<String> validated;
  grid->OnCellValidate = [&](TObject*, int ACol, int ARow, String& Value, bool&) {
    validated.push_back(IntToStr(ACol) + ":" + IntToStr(ARow) + "=" + Value);
  };
  int done = 0;
  grid->OnEditingDone = [&](TObject*) { ++done; };
  Open();
  link->Edit->SetText("new");
  grid->HideEditLinkEditor(2, 2);
  EXPECT_EQ(validated, (std::vector<String>{"2:2=new"}));
  EXPECT_EQ(grid->Cells(2, 2), "new");
  EXPECT_FALSE(link->Edit->Visible());
  EXPECT_FALSE(grid->EditMode);
  EXPECT_EQ(done, 1);

  grid->SetFocus();
  GoTo(3, 3);
  Type("x");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 2), "new");
  EXPECT_EQ(grid->Cells(3, 3), "x");
  EXPECT_EQ(validated, (std::vector<String>{"2:2=new", "3:3=x"}));
}

// A linked editor a caller ended stays ended: a later change of the fixed rows opens it (or
// the plain editor) on the cell no more.
TEST_F(EditLinkTest, AnEndedLinkedEditorDoesNotOpenAgainOnItsOwn) {
  Open();
  grid->HideEditLinkEditor(2, 2);
  ASSERT_FALSE(link->Edit->Visible());
  grid->SetFixedRows(0);
  EXPECT_FALSE(link->Edit->Visible());
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(grid->EditMode);
}

// A linked editor's value is validated as every edited value is: a refused value never
// reaches the cell and the editor opens again on it; a replaced one shows in the cell; an
// accepted one is written once and the grid moves on.
TEST_F(EditLinkTest, TheLinkedEditorsValueIsValidated) {
  struct Case {
    const char* Typed;
    Word Key;
    const char* Cell;  // the cell's text afterwards
    bool Reopened;
  } cases[] = {
      {"bad", VK_RETURN, "2:2", true}, {"bad", VK_DOWN, "2:2", true},
      {"fix", VK_RETURN, "fixed", true}, {"good", VK_DOWN, "good", false},
  };
  std::vector<String> validated;
  grid->OnCellValidate = [&](TObject*, int ACol, int ARow, String& Value, bool& Valid) {
    validated.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + "=" + Value);
    if (Value == "bad") Valid = false;
    if (Value == "fix") {
      Value = "fixed";
      Valid = false;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Typed) + " " + IntToStr(c.Key));
    grid->SetCells(2, 2, "2:2");
    validated.clear();
    grid->SetFocus();
    GoTo(2, 2);
    Open();
    link->Edit->SetText(c.Typed);
    Press(c.Key);
    EXPECT_EQ(validated, (std::vector<String>{"2,2=" + String(c.Typed)}));
    EXPECT_EQ(grid->Cells(2, 2), c.Cell);
    EXPECT_EQ(link->Edit->Visible(), c.Reopened);
    if (c.Reopened) {
      EXPECT_EQ(grid->Row(), 2);
      EXPECT_EQ(Focus(), link->Edit);
      EXPECT_EQ(link->Edit->Text(), c.Cell);
      Press(VK_ESCAPE);
      EXPECT_FALSE(link->Edit->Visible());
    } else {
      EXPECT_EQ(grid->Row(), 3);
    }
  }
}

// A custom editor is dressed in the cell's own colour and font, not the grid's.
TEST_F(EditLinkTest, TheEditorTakesTheCellsColourAndFont) {
  grid->SetColor(clWhite);
  grid->SetCellBackColor(2, 2, clYellow);
  grid->SetCellFontColor(2, 2, clMaroon);
  Open();
  EXPECT_EQ(link->CellColor, clYellow);
  EXPECT_EQ(link->FontColor, clMaroon);
}

// Rows inserted or removed above an open linked editor: the edit ends in the cell it was opened
// on, and no other row's cell takes its value.
TEST_F(EditLinkTest, RowsMovingUnderAnOpenEditEndItInItsOwnCell) {
  struct Case {
    bool Insert;
    int EditedRowAfter;  // where the edited row lies once the rows moved
    int OtherRow;        // the row that lies at the edited row's old place
    const char* Other;
  };
  for (const Case& c : {Case{true, 5, 4, "2:3"}, Case{false, 3, 4, "2:5"}}) {
    SCOPED_TRACE(c.Insert ? "insert" : "remove");
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(2, r, "2:" + IntToStr(r));
    grid->SetFocus();
    GoTo(2, 4);
    Open();
    link->Edit->SetText("typed");
    if (c.Insert) grid->InsertRows(1, 1);
    else grid->RemoveRows(1, 1);
    grid->HideCellEdit();
    EXPECT_EQ(grid->Cells(2, c.EditedRowAfter), "typed");
    EXPECT_EQ(grid->Cells(2, c.OtherRow), c.Other);
    EXPECT_FALSE(link->Edit->Visible());
    EXPECT_FALSE(grid->EditMode);
  }
}

// A linked editor on a merged block edits the block's base cell, wherever in the block the
// current cell lies.
TEST_F(EditLinkTest, AMergedBlockIsEditedInItsBaseCell) {
  grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& AEditor) {
    if (ACol == 1 || ACol == 2) AEditor = edCustom;
  };
  grid->MergeCells(1, 2, 2, 2);
  GoTo(2, 3);
  grid->ShowInplaceEdit();
  ASSERT_NE(link->Edit, nullptr);
  ASSERT_TRUE(link->Edit->Visible());
  EXPECT_EQ(link->Edit->Text(), "1:2");
  EXPECT_EQ(link->Edit->Left(), grid->CellRect(1, 2).Left);
  link->Edit->SetText("merged");
  grid->HideCellEdit();
  EXPECT_EQ(grid->Cells(1, 2), "merged");
  EXPECT_EQ(grid->GetRawCellText(2, 3), "2:3");
  EXPECT_FALSE(link->Edit->Visible());
}

// A character typed on the cell opens the linked editor and arrives in it whole, also when the
// window system sends its later bytes straight to the editor that took the focus.
TEST_F(EditLinkTest, ACharacterTypedOnTheCellArrivesWholeInTheLinkedEditor) {
  for (const String& ch : {String("\xC3\xA9"), String("\xF0\x9F\x98\x80"), String("x")}) {
    SCOPED_TRACE(ch);
    grid->SetCells(2, 2, "old");
    RealTypeCharacter(ch);
    Flush();
    ASSERT_NE(link->Edit, nullptr);
    ASSERT_EQ(Focus(), link->Edit);
    const String text = link->Edit->Text();
    EXPECT_TRUE(IsValidUtf8(text)) << text;
    EXPECT_EQ(text.substr(text.size() >= ch.size() ? text.size() - ch.size() : 0), ch) << text;
    Press(VK_ESCAPE);
    Flush();
  }
}

}  // namespace
