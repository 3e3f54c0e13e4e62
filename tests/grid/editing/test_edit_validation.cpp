// Validation of an edit and the change notification: what OnCellValidate sees and decides,
// what a refused value leaves in the cell and the editor, the change notifiers, the modified
// flags, the balloon, and the end-of-edit notification.
#include <functional>
#include <vector>
#include "EditingFixture.h"

#include "grid/editing/GridEditorControls.h"

namespace {

using EditValidation = EditingGridTest;

class TRecordingNotifier : public TGridChangeNotifier {
 public:
  explicit TRecordingNotifier(std::vector<String>& Log) : log_(Log) {}
  void CellsChanged(const TRect& R) override {
    log_.push_back("notifier " + IntToStr(R.Left) + "," + IntToStr(R.Top) + "-" + IntToStr(R.Right) + "," +
                   IntToStr(R.Bottom));
  }

 private:
  std::vector<String>& log_;
};

TEST_F(EditValidation, AnUnchangedTextIsNotValidatedAndChangesNothing) {
  int validations = 0;
  int changes = 0;
  grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) { ++validations; };
  grid->OnCellsChanged = [&](TObject*, const TRect&) { ++changes; };
  GoTo(1, 1);
  Press(VK_F2);
  Press(VK_RETURN);
  EXPECT_EQ(validations, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(grid->GridModified());
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  grid->AlwaysValidate = true;
  Press(VK_F2);
  Press(VK_RETURN);
  EXPECT_EQ(validations, 1);
  EXPECT_EQ(changes, 0);
}

TEST_F(EditValidation, AnAcceptedValueIsWrittenAndAnnouncedToEventsThenNotifiersInOrder) {
  std::vector<String> log;
  TRecordingNotifier notifier(log);
  grid->RegisterNotifier(&notifier);
  grid->RegisterNotifier(&notifier);  // once only
  grid->OnCellValidate = [&](TObject*, int ACol, int ARow, String& Value, bool&) {
    log.push_back("validate " + IntToStr(ACol) + "," + IntToStr(ARow) + " " + Value);
    Value += "!";
  };
  grid->OnCellsChanged = [&](TObject*, const TRect& R) {
    log.push_back("changed " + IntToStr(R.Left) + "," + IntToStr(R.Top));
  };
  GoTo(3, 2);
  Type("new");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(3, 2), "new!");
  EXPECT_EQ(log, (std::vector<String>{"validate 3,2 new", "changed 3,2", "notifier 3,2-3,2"}));
  grid->UnRegisterNotifier(&notifier);
  grid->UnRegisterNotifier(&notifier);
}

TEST_F(EditValidation, ARefusedValueKeepsTheEditorOpenWithTheTextAndTheCellsOldValue) {
  grid->OnCellValidate = [](TObject*, int, int, String& Value, bool& Valid) { Valid = Value != "bad"; };
  grid->InvalidEntryTitle = "Input";
  grid->InvalidEntryText = "Not allowed";
  GoTo(2, 2);
  Type("bad");
  Press(VK_RETURN);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Focus(), Editor());
  EXPECT_EQ(Editor()->Text(), "bad");
  EXPECT_EQ(grid->Cells(2, 2), "2:2");
  EXPECT_FALSE(grid->GridModified());
  EXPECT_FALSE(grid->LastValidation());
  EXPECT_EQ(Editor()->BalloonTitle(), "Input");
  EXPECT_EQ(Editor()->BalloonText(), "Not allowed");
  EXPECT_EQ(Editor()->BalloonIcon(), TTI_WARNING);
  // Moving away is refused too.
  Press(VK_DOWN);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(EditorShown());
  // Corrected, the value goes in.
  Press(VK_BACK);
  Press(VK_BACK);
  Press(VK_BACK);
  Type("ok");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 2), "ok");
  EXPECT_FALSE(EditorShown());
  EXPECT_TRUE(grid->GridModified());
}

// A special editor's refused value shows the balloon on that editor.
TEST_F(EditValidation, ARefusedValueInASpinEditorShowsTheBalloonOnIt) {
  grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& AEditor) {
    if (ACol == 2) AEditor = edSpinEdit;
  };
  grid->OnCellValidate = [](TObject*, int, int, String& Value, bool& Valid) { Valid = Value != "7"; };
  grid->InvalidEntryTitle = "Input";
  grid->InvalidEntryText = "Not allowed";
  grid->SetCells(2, 2, "6");
  GoTo(2, 2);
  Press(VK_F2);
  ASSERT_EQ(Focus(), grid->EditSpin);
  grid->EditSpin->SetValue(7);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(2, 2), "6");
  EXPECT_EQ(Focus(), grid->EditSpin);
  EXPECT_EQ(grid->EditSpin->BalloonTitle(), "Input");
  EXPECT_EQ(grid->EditSpin->BalloonText(), "Not allowed");
  EXPECT_EQ(grid->EditSpin->BalloonIcon(), TTI_WARNING);
}

TEST_F(EditValidation, ARefusedValueReplacedByTheHandlerShowsTheReplacementInTheCell) {
  grid->OnCellValidate = [](TObject*, int, int, String& Value, bool& Valid) {
    if (Value == "x") {
      Value = "fixed";
      Valid = false;
    }
  };
  GoTo(1, 3);
  Type("x");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(1, 3), "fixed");
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->Text(), "fixed");
}

// The routines that move the current cell while an edit is open.
struct RoutineMove {
  const char* Name;
  std::function<void(TRivErodovOzar&)> Move;
};
std::vector<RoutineMove> RoutineMoves() {
  return {{"selection set", [](TRivErodovOzar& g) { g.SetSelection(TGridRect{1, 1, 1, 1}); }},
          {"cell focused", [](TRivErodovOzar& g) { g.FocusCell(3, 4); }}};
}

// The current cell moved by a routine (a selection set, a cell focused) while the editor holds
// a value the handler refuses stays where it is, the editor open on it: the refused edit is
// not left behind as one still under way, to be validated against whatever cell the grid
// enters next.
TEST_F(EditValidation, ARoutineMovingTheCurrentCellOffARefusedValueLeavesItWhereItIs) {
  for (const RoutineMove& c : RoutineMoves()) {
    SetUp();
    SCOPED_TRACE(c.Name);
    grid->OnCellValidate = [](TObject*, int, int, String&, bool& Valid) { Valid = false; };
    GoTo(2, 2);
    Press(VK_F2);
    Type("Z");
    c.Move(*grid);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(EditorShown());
    Press(VK_ESCAPE);
    grid->OnCellValidate = nullptr;
    GoTo(1, 1);
    EXPECT_EQ(grid->Cells(2, 2), "2:2");
    EXPECT_EQ(grid->Cells(1, 1), "1:1");
    TearDown();
  }
}

// A refusal with a replacement as a routine moves the current cell reopens the editor on the
// replacement: Escape ends the edit there, with no validation of the text from before it, and
// nothing of the edit is left to be validated when the current cell is next left.
TEST_F(EditValidation, EscapeEndsAnEditReopenedOnAReplacementAsARoutineMovedTheCurrentCell) {
  for (const RoutineMove& c : RoutineMoves()) {
    SetUp();
    SCOPED_TRACE(c.Name);
    grid->SetFixedCols(1);
    int validations = 0;
    grid->OnCellValidate = [&validations](TObject*, int, int, String& Value, bool& Valid) {
      ++validations;
      Value = "REPL";
      Valid = false;
    };
    GoTo(2, 2);
    Press(VK_F2);
    Type("Z");
    c.Move(*grid);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "REPL");
    Press(VK_ESCAPE);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(grid->Cells(2, 2), "REPL");
    grid->OnCellValidate = nullptr;
    // A routine writes the cell; leaving it afterwards is no end of an edit.
    grid->SetCells(2, 2, "LATER");
    GoTo(3, 4);
    EXPECT_EQ(grid->Cells(2, 2), "LATER");
    EXPECT_FALSE(grid->IsRowModified(2));
    EXPECT_EQ(grid->ModifiedRowCount(), 0);
    TearDown();
  }
}

// A refusal leaves the rows' modified marks as they were: a row marked by an earlier accepted
// edit stays marked, one that was not stays unmarked, with or without a replacement.
TEST_F(EditValidation, ARefusedValueLeavesTheRowsModifiedMarkAsItWas) {
  grid->SetFixedCols(1);
  grid->OnCellValidate = [](TObject*, int, int, String& Value, bool& Valid) {
    Valid = Value != "bad" && Value != "x";
    if (Value == "x") Value = "fixed";
  };
  struct Case {
    int row;
    bool markedBefore;  // another cell of the row was edited first (the grid's flag cleared after)
    const char* typed;
  } cases[] = {{2, false, "bad"}, {3, true, "bad"}, {4, false, "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + std::string(c.markedBefore ? ", marked before" : ""));
    if (c.markedBefore) {
      GoTo(1, c.row);
      Type("ok");
      Press(VK_RETURN);
      ASSERT_TRUE(grid->IsRowModified(c.row));
      grid->SetGridModified(false);
    }
    GoTo(2, c.row);
    Type(c.typed);
    Press(VK_RETURN);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(grid->IsRowModified(c.row), c.markedBefore);
    EXPECT_FALSE(grid->GridModified());
    Press(VK_ESCAPE);
    grid->SetGridModified(false);
  }
}

// The cell a merged block covers is edited in the block's text: ending the edit without a
// change validates nothing and changes nothing.
TEST_F(EditValidation, AnUnchangedTextOfACellInAMergedBlockIsNotValidated) {
  int validations = 0;
  int changes = 0;
  grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) { ++validations; };
  grid->OnCellsChanged = [&](TObject*, const TRect&) { ++changes; };
  grid->SetCells(1, 1, "block");
  grid->MergeCells(1, 1, 2, 2);
  grid->FocusCell(2, 2);
  Press(VK_F2);
  Press(VK_RETURN);
  EXPECT_EQ(validations, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(grid->GridModified());
  EXPECT_EQ(grid->Cells(1, 1), "block");
}

// The highlight or mark a search left in a cell is no part of its value: the editor shows the
// text without it, and ending the edit unchanged validates nothing and marks nothing.
TEST_F(EditValidation, AnUnchangedTextOfACellTheSearchTaggedIsNotValidated) {
  for (const bool mark : {false, true}) {
    SCOPED_TRACE(mark ? "mark" : "highlight");
    int validations = 0;
    int changes = 0;
    grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) { ++validations; };
    grid->OnCellsChanged = [&](TObject*, const TRect&) { ++changes; };
    grid->SetCells(2, 1, "ab");
    if (mark) grid->MarkInCell(true, 2, 1, "b");
    else grid->HilightInCell(true, 2, 1, "b");
    const String tagged = grid->Cells(2, 1);
    ASSERT_NE(tagged, "ab");
    grid->FocusCell(2, 1);
    Press(VK_F2);
    Press(VK_RETURN);
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(grid->GridModified());
    EXPECT_FALSE(grid->IsRowModified(1));
    EXPECT_EQ(grid->Cells(2, 1), tagged);
  }
}

// Escape puts back the text the cell had when the edit began, also after a refused value: a
// text the search tagged is still the grid's, and taking the tags out gives the cell's own.
TEST_F(EditValidation, EscapeAndARefusedValueLeaveASearchsTagsRemovable) {
  for (const bool mark : {false, true})
    for (const bool refuse : {false, true}) {
      SCOPED_TRACE(String(mark ? "mark" : "highlight") + (refuse ? ", refused" : ""));
      grid->OnCellValidate = [refuse](TObject*, int, int, String&, bool& Valid) { Valid = !refuse; };
      grid->SetCells(2, 1, "ab");
      if (mark) grid->MarkInCell(true, 2, 1, "b");
      else grid->HilightInCell(true, 2, 1, "b");
      const String tagged = grid->Cells(2, 1);
      grid->FocusCell(2, 1);
      Press(VK_F2);
      ASSERT_TRUE(EditorShown());
      Type("z");
      if (refuse) {
        Press(VK_RETURN);
        ASSERT_TRUE(EditorShown());
        EXPECT_EQ(grid->Cells(2, 1), tagged);
      }
      Press(VK_ESCAPE);
      EXPECT_FALSE(EditorShown());
      EXPECT_EQ(grid->Cells(2, 1), tagged);
      EXPECT_TRUE(grid->TextTagged(2, 1));
      grid->UnHilightInGrid(false);
      grid->UnMarkInGrid(false);
      EXPECT_EQ(grid->Cells(2, 1), "ab");
      EXPECT_FALSE(grid->TextTagged(2, 1));
    }
}

// A user who types, as text of their own, exactly the tagged text a search left in the cell
// writes their own text: taking the search's tags out leaves it as typed.
TEST_F(EditValidation, ATypedTextEqualToTheTaggedOneIsTheUsers) {
  for (const bool mark : {false, true})
    for (const Word key : {Word(VK_RETURN), Word(VK_DOWN)}) {
      SCOPED_TRACE(String(mark ? "mark" : "highlight") + (key == VK_RETURN ? ", Enter" : ", Down"));
      grid->SetCells(2, 1, "ab");
      if (mark) grid->MarkInCell(true, 2, 1, "b");
      else grid->HilightInCell(true, 2, 1, "b");
      const String tagged = grid->Cells(2, 1);
      ASSERT_TRUE(grid->TextTagged(2, 1));
      GoTo(2, 1);
      Type(tagged);
      Press(key);
      EXPECT_FALSE(EditorShown());
      EXPECT_EQ(grid->Cells(2, 1), tagged);
      EXPECT_FALSE(grid->TextTagged(2, 1));
      grid->UnHilightInGrid(false);
      grid->UnMarkInGrid(false);
      EXPECT_EQ(grid->Cells(2, 1), tagged);
      EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
    }
}

TEST_F(EditValidation, AValidationStartedInsideAnotherAnswersAtOnce) {
  bool inner = false;
  grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) { inner = grid->ValidateCell("other"); };
  GoTo(1, 1);
  Type("v");
  Press(VK_RETURN);
  EXPECT_TRUE(inner);
  EXPECT_EQ(grid->Cells(1, 1), "v");
}

TEST_F(EditValidation, LeavingTheGridValidatesAndEndsTheEditFocusBackToTheGridOnlyNotifies) {
  TEdit* other = New<TEdit>(form_.get());
  other->SetParent(form_.get());
  other->SetBounds(0, 380, 100, 20);
  std::vector<String> done;
  grid->OnEditingDone = [&](TObject*) { done.push_back("done"); };
  grid->OnEditCellDone = [&](TObject*, int ACol, int ARow) {
    done.push_back("cell " + IntToStr(ACol) + "," + IntToStr(ARow));
  };
  GoTo(2, 1);
  Type("left");
  other->SetFocus();
  EXPECT_EQ(grid->Cells(2, 1), "left");
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(grid->EditMode);
  EXPECT_EQ(done, (std::vector<String>{"done"}));
  Flush();  // the cell notification is posted
  EXPECT_EQ(done, (std::vector<String>{"done", "cell 2,1"}));

  // A refused value leaves the cell's old text when the focus leaves.
  grid->OnCellValidate = [](TObject*, int, int, String&, bool& Valid) { Valid = false; };
  grid->SetFocus();
  Type("no");
  other->SetFocus();
  EXPECT_EQ(grid->Cells(2, 1), "left");
  EXPECT_FALSE(EditorShown());
}

TEST_F(EditValidation, EditOnDblClickOnlySwitchesEditingOffAfterAnEdit) {
  grid->MouseActions()->SetEditOnDblClickOnly(true);
  grid->SetOptions(grid->Options() + goEditing);
  GoTo(1, 1);
  Press(VK_F2);
  Type("d");
  Press(VK_RETURN);
  Flush();
  EXPECT_FALSE(grid->Options().Contains(goEditing));
}

TEST_F(EditValidation, WideTextCellsAreValidatedWithTheirWideText) {
  WideString seen;
  grid->OnCellValidateWide = [&](TObject*, int, int, WideString& Value, bool&) { seen = Value; };
  grid->SetCells(1, 1, "|\\wide");
  GoTo(1, 1);
  Press(VK_F2);
  Press(VK_END);
  Type("r");
  // The click on another cell closes the editor; the move validates the edit.
  grid->SetFocus();
  GoTo(2, 2);
  EXPECT_EQ(grid->Cells(1, 1), "|\\wider");
  EXPECT_FALSE(seen.empty());
}

// A refused edit of a cell holding a search's mark, ended as a filter level's rows come back
// above it: the mark read back from the cell is no change of the user's, so nothing reopens the
// editor over the record that comes into its place, and every text is its own once the marks
// are out.
TEST_F(EditValidation, ARefusedEditOfAMarkedCellEndsInItsRecordAsAFilterLevelGoes) {
  grid->SetFixedCols(1);
  grid->MarkInGrid(false, false, ":");
  grid->HideRowList({1});
  grid->OnCellValidate = [](TObject*, int, int, String&, bool& Valid) { Valid = false; };
  GoTo(2, 1);
  Press(VK_F2);
  Press(VK_END);
  Type("Z");
  grid->RemoveLastFilter();
  // the edited record moved down: no editor stays over the record now in its place
  EXPECT_FALSE(EditorShown());
  if (EditorShown()) Press(VK_ESCAPE);
  grid->OnCellValidate = nullptr;
  grid->UnMarkInGrid(false);
  EXPECT_EQ(grid->Cells(2, 1), "2:1");
  EXPECT_EQ(grid->Cells(2, 2), "2:2");
  EXPECT_EQ(grid->Cells(2, 3), "2:3");
}

}  // namespace
