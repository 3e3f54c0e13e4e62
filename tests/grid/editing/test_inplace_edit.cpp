// The data grid's inplace text editor: typing opens it over the cell, Enter writes the value
// back, Escape restores the cell, the arrows leave the cell, the character filters of the
// editor types, the length limit, type-ahead completion and paste.
#include <functional>

#include "classlib/Clipbrd.h"
#include "classlib/TextCarets.h"
#include "grid/editing/RivInplaceEdit.h"
#include "support/HostileTexts.h"
#include "EditingFixture.h"

namespace {

using InplaceEdit = EditingGridTest;

TEST_F(InplaceEdit, TypingOpensTheGridsOwnEditorOverTheCellAndEnterWritesTheValueBack) {
  GoTo(2, 3);
  Type("7");
  ASSERT_TRUE(EditorShown());
  EXPECT_NE(dynamic_cast<TRivInplaceEdit*>(grid->InplaceEditor()), nullptr);
  EXPECT_EQ(Focus(), Editor());
  EXPECT_EQ(Editor()->Text(), "7");  // typed over the old text
  const TRect cell = grid->CellRect(2, 3);
  EXPECT_EQ(Editor()->BoundsRect(), Rect(cell.Left, cell.Top, cell.Right - 1, cell.Bottom - 1));
  EXPECT_EQ(Editor()->FormattingRect(), Rect(3, 3, Editor()->Width() - 2, Editor()->Height()));
  EXPECT_EQ(grid->Cells(2, 3), "2:3");  // nothing written while typing
  Type("5");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 3), "75");
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(grid->EditMode);
  EXPECT_EQ(Focus(), grid);
  EXPECT_EQ(grid->Col(), 2);  // AdvanceOnEnter is off: the cell stays
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_TRUE(grid->GridModified());
  EXPECT_TRUE(grid->IsRowModified(3));

  // Enter again opens the editor on the value; F2 too.
  Press(VK_RETURN);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->Text(), "75");
  Press(VK_ESCAPE);
  EXPECT_FALSE(EditorShown());
  Press(VK_F2);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->Text(), "75");
}

// The character that opens the editor is reported once, as every later one; what the handler
// makes of it is what is typed.
TEST_F(InplaceEdit, EachTypedCharacterReachesOnKeyPressOnce) {
  std::vector<char> pressed;
  grid->OnKeyPress = [&](TObject*, char& Key) {
    pressed.push_back(Key);
    Key = static_cast<char>(std::toupper(static_cast<unsigned char>(Key)));
  };
  GoTo(2, 2);
  Type("abc");
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(pressed, (std::vector<char>{'a', 'b', 'c'}));
  EXPECT_EQ(Editor()->Text(), "ABC");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 2), "ABC");
  grid->OnKeyPress = nullptr;
}

TEST_F(InplaceEdit, EscapePutsBackTheTextTheCellHadWhenEditingBegan) {
  GoTo(1, 1);
  Type("abc");
  ASSERT_TRUE(EditorShown());
  Press(VK_ESCAPE);
  EXPECT_FALSE(EditorShown());
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  EXPECT_FALSE(grid->GridModified());
  // A paste writes the cell at once; Escape still brings back the text from before the edit.
  Clipboard()->SetAsText("pasted");
  Type("x");
  Press('V', TShiftState{ssCtrl});
  EXPECT_EQ(grid->Cells(1, 1), "xpasted");
  Press(VK_ESCAPE);
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
}

// Escape ends the edit also on a cell the grid will not enter again as it closes the editor
// (the node column's, the only column shown; a row disabled meanwhile): nothing of the edit is
// left over to be validated later into whatever cell its place holds by then.
TEST_F(InplaceEdit, EscapeEndsTheEditOnACellTheGridWillNotEnterAgain) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Before, After;
  };
  const Case cases[] = {
      {"node column, the only one shown",
       [](TEditGrid& g) {
         g.SetFixedCols(0);
         g.AddNode(1, 2);
         g.HideColumns(1, 4);
       },
       nullptr},
      {"row disabled",
       [](TEditGrid& g) {
         g.UseEnabledRows = true;
         g.Navigation()->SkipDisabledRows = true;
       },
       [](TEditGrid& g) { g.SetRowEnabled(g.Row(), false); }},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.Name);
    c.Before(*grid);
    const int col = grid->Col(), row = grid->Row();
    const String was = grid->Cells(grid->RealColIndex(col), row);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    Type("Z");
    if (c.After) c.After(*grid);
    Press(VK_ESCAPE);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(grid->RealColIndex(col), row), was);
    EXPECT_FALSE(grid->FEditing);
    TearDown();
  }
}

// A cell the search footer highlighted opens its editor on the text as it was, without the
// tags and the references the highlight wrote for its angles: Enter writes that text back,
// not a "&#60;" the user never typed, and taking the highlights out later leaves it so.
TEST_F(InplaceEdit, AHighlightedCellIsEditedAsItWasBeforeTheHighlight) {
  for (const char* text : {"1 < 2 ab", "x > y ab", "ab &#60;", "a &lt; b ab", "<b>ab</b> c"}) {
    SCOPED_TRACE(text);
    grid->SetCells(1, 2, text);
    GoTo(1, 2);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    const String before = Editor()->Text();
    Press(VK_ESCAPE);
    grid->HilightInGrid(false, false, "ab");
    ASSERT_NE(grid->Cells(1, 2), text);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), before);
    Press(VK_RETURN);
    grid->UnHilightInGrid(false);
    EXPECT_EQ(grid->Cells(1, 2), before);
  }
}

TEST_F(InplaceEdit, UpAndDownLeaveTheCellWithTheValueWrittenAndTheGridMoves) {
  GoTo(1, 2);
  Type("up");
  Press(VK_UP);
  EXPECT_EQ(grid->Cells(1, 2), "up");
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_FALSE(EditorShown());
  Type("down");
  Press(VK_DOWN);
  EXPECT_EQ(grid->Cells(1, 1), "down");
  EXPECT_EQ(grid->Row(), 2);
  // Left and Right work on the text.
  Type("ab");
  Press(VK_LEFT);
  Type("X");
  EXPECT_EQ(Editor()->Text(), "aXb");
  EXPECT_EQ(grid->Col(), 1);
}

TEST_F(InplaceEdit, AnArrowMoveAndThenTypingWritesTheCellTypedIn) {
  GoTo(1, 1);
  Press(VK_RIGHT);
  Press(VK_DOWN);
  Type("9");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 2), "9");
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
}

// What each editor type lets through, typed into an empty cell.
TEST_F(InplaceEdit, EditorTypesFilterTypedCharacters) {
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  struct Case {
    TEditorType type;
    String typed;
    String shown;
    int beeps;
  };
  const Case cases[] = {
      {edNormal, "a-1,.", "a-1,.", 0},
      {edNumeric, "-1-2a", "-12", 2},
      {edPositiveNumeric, "-12", "12", 1},
      {edFloat, "1,2,3.4-", "1,234", 1},
      {edPositiveFloat, "-1,5x", "1,5", 0},
      {edUpperCase, "ab1", "AB1", 0},
      {edCapital, "xY", "XY", 0},
      {edLowerCase, "AbC", "abc", 0},
      {edMixedCase, "john mc", "John Mc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    grid->OnGetEditorType = [&](TObject*, int, int, TEditorType& editor) { editor = c.type; };
    GoTo(1, 1);
    grid->SetCells(1, 1, "");
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    Application->Hooks.Beeps = 0;
    Type(c.typed);
    EXPECT_EQ(Editor()->Text(), c.shown);
    EXPECT_EQ(Application->Hooks.Beeps, c.beeps);
    Press(VK_ESCAPE);
  }
  grid->ValidChars = "01";
  grid->OnGetEditorType = [](TObject*, int, int, TEditorType& editor) { editor = edValidChars; };
  Press(VK_F2);
  Type("1021");
  EXPECT_EQ(Editor()->Text(), "101");
}

TEST_F(InplaceEdit, AFullEditorTakesOnlyBackspaceEnterAndEscapeAndCanAdvanceByItself) {
  grid->SetMaxEditLength(3);
  GoTo(1, 1);
  Type("abcd");
  EXPECT_EQ(Editor()->Text(), "abc");
  Press(VK_BACK);
  EXPECT_EQ(Editor()->Text(), "ab");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(1, 1), "ab");

  grid->Navigation()->SetAdvanceAuto(true);  // also AdvanceOnEnter
  Type("xyz");
  EXPECT_EQ(grid->Cells(1, 1), "xyz");
  EXPECT_EQ(grid->Col(), 2);
}

// A masked cell is full when its mask is, whatever the editor type changes of a character or
// the length limit says: the mask's places bound the text.
TEST_F(InplaceEdit, AMaskedCellAdvancesByItselfOnceItsMaskIsFilled) {
  const struct {
    const char* Mask;
    TEditorType Type;
    int Limit;
    const char* Typed;
    const char* Stored;
  } cases[] = {
      {"LL;0;_", edUpperCase, 0, "ab", "AB"},
      {"99-99;1;_", edNormal, 5, "1234", "12-34"},
  };
  grid->Navigation()->SetAdvanceAuto(true);  // also AdvanceOnEnter
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mask);
    grid->OnGetEditMask = [&c](TObject*, int, int, String& Value) { Value = c.Mask; };
    grid->OnGetEditorType = [&c](TObject*, int, int, TEditorType& AEditor) { AEditor = c.Type; };
    grid->SetMaxEditLength(c.Limit);
    GoTo(1, 1);
    Type(c.Typed);
    EXPECT_EQ(grid->Cells(1, 1), c.Stored);
    EXPECT_EQ(grid->Col(), 2);
    if (EditorShown()) Press(VK_ESCAPE);
  }
  // The caret put after the text (on opening, or by F2 in the editor) stands after what was
  // entered, before the mask's first blank place: typing goes on there.
  grid->OnGetEditorType = nullptr;
  grid->SetMaxEditLength(0);
  grid->OnGetEditMask = [](TObject*, int, int, String& Value) { Value = "99;0;_"; };
  for (const bool selectAll : {false, true}) {
    SCOPED_TRACE(selectAll);
    grid->Navigation()->EditSelectAll = selectAll;
    grid->SetCells(1, 2, "1");
    GoTo(1, 2);
    Press(VK_F2);
    if (selectAll) Press(VK_F2);
    Type("5");
    EXPECT_EQ(grid->Cells(1, 2), "15");
    if (EditorShown()) Press(VK_ESCAPE);
  }
}

// A mask whose cell leaves out its literals (";0") still shows them: the caret counts over
// them, so the walk out of the cell at the text's end, a paste and the caret after a changed
// character go by what is shown.
TEST_F(InplaceEdit, AMaskThatLeavesOutItsLiteralsCountsTheCaretOverThem) {
  grid->OnGetEditMask = [](TObject*, int, int, String& Value) { Value = "99-99;0;_"; };
  grid->Navigation()->CursorWalkEditor = true;
  const struct {
    int Caret;
    TShiftState Shift;
    bool Leaves;
  } walks[] = {{4, {}, false}, {4, {ssShift}, false}, {5, {}, true}, {5, {ssShift}, true}};
  for (const auto& w : walks) {
    SCOPED_TRACE(w.Caret);
    grid->SetCells(2, 2, "1234");
    GoTo(2, 2);
    Press(VK_F2);
    Editor()->SetSelStart(w.Caret);
    Press(VK_RIGHT, w.Shift);
    EXPECT_EQ(grid->Col() != 2 || !EditorShown(), w.Leaves);
    if (EditorShown()) Press(VK_ESCAPE);
  }
  grid->SetCells(1, 1, "12");
  GoTo(1, 1);
  Press(VK_F2);
  Editor()->SetSelStart(3);
  Clipboard()->SetAsText("34");
  Press('V', TShiftState{ssCtrl});
  EXPECT_EQ(grid->Cells(1, 1), "1234");
  Press(VK_ESCAPE);
  grid->OnGetEditMask = [](TObject*, int, int, String& Value) { Value = "LL-LL;0;_"; };
  grid->OnGetEditorType = [](TObject*, int, int, TEditorType& AEditor) { AEditor = edMixedCase; };
  grid->SetCells(1, 1, "");
  GoTo(1, 1);
  Press(VK_F2);
  Type("abcd");
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(1, 1), "Abcd");
}

// Escape gives the cell back its text as it was, also a text its mask does not take as it
// stands; a character of several bytes takes one place of a mask, not one per byte.
TEST_F(InplaceEdit, EscapeGivesAMaskedCellBackItsTextAsItWas) {
  const struct {
    const char* Mask;
    const char* Stored;
  } cases[] = {{"99;0;_", "abc"}, {"99-99;1;_", "1234"}, {"99-99;0;_", "1 "}, {"CCC;1;_", "\xC3\xA9" "12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mask);
    grid->OnGetEditMask = [&c](TObject*, int, int, String& Value) { Value = c.Mask; };
    grid->SetCells(1, 1, c.Stored);
    GoTo(1, 1);
    Press(VK_F2);
    Type("9");
    Press(VK_ESCAPE);
    EXPECT_EQ(grid->Cells(1, 1), c.Stored);
  }
  Press(VK_F2);
  EXPECT_EQ(Editor()->EditText(), "_12");
  Press(VK_ESCAPE);
}

// A case rule gives each letter its own one-character case form: a letter whose case form is
// several characters ("ß" upper-cased is "SS", "İ" lower-cased "i" and a dot) stays as it is, typed or pasted, with or without
// a mask, never half changed. A mask's place holds one byte, so there it is refused whole.
TEST_F(InplaceEdit, ACaseRuleKeepsALetterWhoseCaseFormIsSeveralCharactersWhole) {
  const struct {
    TEditorType Type;
    const char* Mask;
    bool Pasted;
    const char* Entered;
    const char* Stored;
  } cases[] = {
      {edUpperCase, "", false, "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},
      {edCapital, "", false, "\xC3\x9F", "\xC3\x9F"},
      {edUpperCase, "", false, "\xC5\x89" "a", "\xC5\x89" "A"},  // ŉ
      {edUpperCase, "", false, "\xC7\xB0", "\xC7\xB0"},          // ǰ
      {edUpperCase, "", false, "\xEF\xAC\x81" "x", "\xEF\xAC\x81" "X"},  // ﬁ
      {edLowerCase, "", false, "A\xC4\xB0" "B", "a\xC4\xB0" "b"},  // İ
      {edUpperCase, "", true, "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},
      {edLowerCase, "", true, "\xC4\xB0" "ST", "\xC4\xB0" "st"},
      {edUpperCase, "lll;1;_", false, "a\xC3\x9F" "b", "AB "},
      {edNormal, ">lll;1;_", false, "a\xC3\x9F" "b", "AB "},
      {edLowerCase, "lll;1;_", false, "\xC4\xB0" "XY", "xy "},
      {edUpperCase, "ccc;1;_", true, "\xC3\x9F" "ab", "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Entered << " " << c.Mask << (c.Pasted ? " pasted" : ""));
    grid->OnGetEditorType = [&c](TObject*, int, int, TEditorType& AEditor) { AEditor = c.Type; };
    grid->OnGetEditMask = [&c](TObject*, int, int, String& Value) { Value = c.Mask; };
    grid->SetCells(1, 1, "");
    GoTo(1, 1);
    Press(VK_F2);
    if (c.Pasted) {
      Clipboard()->SetAsText(c.Entered);
      Press('V', TShiftState{ssCtrl});
    } else {
      Type(c.Entered);
    }
    Press(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), c.Stored);
  }
}

TEST_F(InplaceEdit, TypeAheadCompletesFromTheLookupItemsUntilBackspace) {
  grid->Lookup = true;
  grid->LookupItems()->Add("Apple");
  grid->LookupItems()->Add("apricot");
  GoTo(1, 1);
  Type("ap");
  EXPECT_EQ(Editor()->Text(), "apple");
  EXPECT_EQ(Editor()->SelStart(), 2);
  EXPECT_EQ(Editor()->SelLength(), 3);
  Press(VK_BACK);  // takes the completed part away and stops completion
  EXPECT_EQ(Editor()->Text(), "ap");
  Press(VK_BACK);
  EXPECT_EQ(Editor()->Text(), "a");
  Type("pr");
  EXPECT_EQ(Editor()->Text(), "apricot");
}

// Type-ahead over items in any script: the typed upper case may take more or fewer bytes than
// the item's letters ("I" for "ı", "SS" for "ß"); the completion goes on after what the typed
// part stands for, with whole characters, and the rest is cut after 255 characters, never
// inside one.
TEST_F(InplaceEdit, TypeAheadCompletesItemsOfAnyScriptWithWholeCharacters) {
  grid->Lookup = true;
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    grid->LookupItems()->Clear();
    grid->LookupItems()->Add(h.Text);
    int covered = 0;
    for (int chars = 1; chars <= 3; ++chars) {
      covered = NextCharBoundary(h.Text, covered);
      for (bool caseSensitive : {false, true}) {
        grid->LookupCaseSensitive = caseSensitive;
        const String prefix = h.Text.substr(0, static_cast<size_t>(covered));
        const String typed = caseSensitive ? prefix : AnsiUpperCase(prefix);
        String completed;
        ASSERT_TRUE(LookupCompletion(grid, typed, static_cast<int>(typed.size()), completed)) << chars;
        EXPECT_TRUE(IsValidUtf8(completed)) << chars;
        EXPECT_EQ(completed, typed + h.Text.substr(static_cast<size_t>(covered))) << chars;
      }
    }
  }
  grid->LookupCaseSensitive = false;
  const String leaf = "\xF0\x9F\x8C\xBF";  // four bytes, beyond the 16-bit range
  String name = "q";
  for (int i = 0; i < 300; ++i) name += leaf;
  grid->LookupItems()->Clear();
  grid->LookupItems()->Add(name);
  String completed;
  ASSERT_TRUE(LookupCompletion(grid, "Q", 1, completed));
  EXPECT_EQ(completed.size(), 1 + 255 * leaf.size());
  EXPECT_TRUE(IsValidUtf8(completed));
  // Typed into the editor, as a person types it.
  grid->LookupItems()->Clear();
  grid->LookupItems()->Add("ılık");
  GoTo(1, 1);
  Type("IL");
  EXPECT_EQ(Editor()->Text(), "ILık");
  EXPECT_EQ(Editor()->SelLength(), static_cast<int>(String("ık").size()));
}

TEST_F(InplaceEdit, PasteFollowsTheEditorTypeAndItsEvents) {
  grid->OnGetEditorType = [](TObject*, int, int, TEditorType& editor) { editor = edNumeric; };
  std::vector<String> after;
  grid->OnClipboardAfterPasteCell = [&](TObject*, int, int, const String& Value) { after.push_back(Value); };
  GoTo(1, 1);
  Press(VK_F2);
  Editor()->SetText("12");
  Editor()->SetSelStart(2);
  Clipboard()->SetAsText("x3");
  Press('V', TShiftState{ssCtrl});
  EXPECT_EQ(Editor()->Text(), "12");  // not a number: not taken
  Clipboard()->SetAsText("34\r\n");
  Press('V', TShiftState{ssCtrl});
  EXPECT_EQ(Editor()->Text(), "1234");
  EXPECT_EQ(grid->Cells(1, 1), "1234");  // written at once
  EXPECT_EQ(after, (std::vector<String>{"12", "1234"}));
  bool allow = false;
  grid->OnClipboardPaste = [&](TObject*, bool& Allow) { Allow = allow; };
  Press('V', TShiftState{ssCtrl});
  EXPECT_EQ(Editor()->Text(), "1234");
  EXPECT_EQ(after.size(), 2u);
}

TEST_F(InplaceEdit, EditChangeFiresForTypingNotForFilling) {
  std::vector<String> changes;
  grid->OnEditChange = [&](TObject*, int ACol, int ARow, const String& Value) {
    changes.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + "=" + Value);
  };
  GoTo(2, 1);
  Press(VK_F2);
  EXPECT_TRUE(changes.empty());
  Press(VK_END);
  Type("x");
  EXPECT_EQ(changes, (std::vector<String>{"2,1=2:1x"}));
}

TEST_F(InplaceEdit, RightAlignedCellsGetARightAlignedEditorAndPasswordCellsHideTheirText) {
  grid->OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HA, TVAlignment&) {
    if (ACol == 2) HA = taRightJustify;
  };
  GoTo(2, 1);
  Press(VK_F2);
  EXPECT_TRUE(Editor()->VAlign());
  EXPECT_EQ(Editor()->Alignment, taRightJustify);
  Press(VK_ESCAPE);
  GoTo(1, 1);
  grid->OnGetEditorType = [](TObject*, int, int, TEditorType& editor) { editor = edPassword; };
  Press(VK_F2);
  EXPECT_FALSE(Editor()->VAlign());
  EXPECT_EQ(Editor()->PasswordChar, grid->PasswordChar);
}

// The grid's word wrap reaches an editor that is open over a cell, not only the next one.
TEST_F(InplaceEdit, WordWrapSetWhileEditingReachesTheOpenEditor) {
  GoTo(2, 1);
  Press(VK_F2);
  ASSERT_TRUE(EditorShown());
  EXPECT_TRUE(Editor()->WordWrap());
  grid->SetWordWrap(false);
  EXPECT_FALSE(Editor()->WordWrap());
  grid->SetWordWrap(true);
  EXPECT_TRUE(Editor()->WordWrap());
}

// Size-while-typing: the column widens with the typed text, a wrapping row grows as the text
// wraps, and Shift+Enter in a multi-line cell gives the row a line more; OnEndRowSize tells
// only of a row that was sized.
TEST_F(InplaceEdit, SizeWhileTypingGrowsTheColumnAndTheRowAsTheTextGrows) {
  std::vector<int> rowsSized;
  grid->OnEndRowSize = [&](TObject*, int ARow) { rowsSized.push_back(ARow); };
  grid->Multilinecells = true;
  const String typed(49, 'w');
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(grid->Font());
  const int line = measure.Canvas()->TextHeight("gh");
  struct Case {
    bool width, height, wordWrap;
  };
  const Case cases[] = {{false, false, true}, {false, false, false}, {true, true, false}, {false, true, true}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " height " << c.height << " wrap " << c.wordWrap);
    grid->SizeWhileTyping()->Width = c.width;
    grid->SizeWhileTyping()->Height = c.height;
    grid->SetWordWrap(c.wordWrap);
    grid->SetColWidths(2, 64);
    grid->SetRowHeights(3, 22);
    rowsSized.clear();
    GoTo(2, 3);
    Type(typed);
    ASSERT_TRUE(EditorShown());
    if (c.width) {
      EXPECT_GT(grid->ColWidths(2), measure.Canvas()->TextWidth(typed));
      EXPECT_EQ(Editor()->Width(), grid->ColWidths(2) - 1) << "the editor covers the wider cell";
    } else {
      EXPECT_EQ(grid->ColWidths(2), 64);
    }
    if (c.height && c.wordWrap) {
      // The text wraps in the narrow column: the row grows line by line as it is typed.
      EXPECT_GE(grid->RowHeights(3), 4 * line);
      EXPECT_EQ(rowsSized.size(), typed.size()) << "once for each character typed, the one that opened the editor too";
      Press(VK_ESCAPE);
      continue;
    }
    EXPECT_TRUE(rowsSized.empty()) << "no row sized while typing";
    // Shift+Enter; its key-up reaches whatever has the focus then.
    SetKeyDown(VK_SHIFT, true);
    KeyInput(Editor(), WM_KEYDOWN, VK_RETURN);
    KeyInput(Focus(), WM_CHAR, '\r');
    KeyInput(Focus(), WM_KEYUP, VK_RETURN);
    SetKeyDown(VK_SHIFT, false);
    if (c.height) {
      EXPECT_GE(grid->RowHeights(3), 2 * line) << "room for a second line";
      EXPECT_EQ(rowsSized, std::vector<int>{3});
    } else {
      EXPECT_EQ(grid->RowHeights(3), 22);
      EXPECT_TRUE(rowsSized.empty());
    }
    if (EditorShown()) Press(VK_ESCAPE);
  }
}

// A row that grows under an open editor until the rows no longer all fit: the editor is shown
// again over its cell, its text kept and the caret at its end. While the rows still fit, or
// without size-while-typing, the caret stays where it was.
TEST_F(InplaceEdit, ARowGrowingPastTheClientShowsTheEditorAgainWithTheCaretAtTheEnd) {
  struct Case {
    const char* name;
    bool sizeHeight;
    int lines;  // of the cell beside the edited one
    bool shownAgain;
  };
  const Case cases[] = {
      {"rows no longer fit", true, 40, true},
      {"rows still fit", true, 2, false},
      {"without size-while-typing", false, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SizeWhileTyping()->Height = c.sizeHeight;
    grid->SetWordWrap(true);
    grid->SetRowHeights(5, grid->DefaultRowHeight());
    ASSERT_GE(grid->VisibleRowCount() + grid->FixedRows(), grid->RowCount());
    GoTo(2, 5);
    Type("abc");
    ASSERT_TRUE(EditorShown());
    Editor()->SetSelStart(0);
    String tall = "x";
    for (int i = 1; i < c.lines; ++i) tall += "\nx";
    grid->SetCells(1, 5, tall);
    grid->AutoSizeRow(5);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "abc");
    EXPECT_EQ(Editor()->SelStart(), c.shownAgain ? 3 : 0);
    if (c.shownAgain) {
      const TRect cell = grid->CellRect(2, 5);
      EXPECT_EQ(Editor()->BoundsRect(), Rect(cell.Left, cell.Top, cell.Right - 1, cell.Bottom - 1));
    }
    Press(VK_ESCAPE);
    grid->SetCells(1, 5, "");
  }
}

// Typing into a block merged over two columns: the block never narrows while its text grows,
// and it ends wide enough for the text (the column's own sizing leaves such a block out).
TEST_F(InplaceEdit, SizeWhileTypingNeverNarrowsAMergedBlock) {
  grid->SizeWhileTyping()->Width = true;
  grid->SetColWidths(1, 64);
  grid->SetColWidths(2, 64);
  grid->MergeCells(1, 3, 2, 1);
  GoTo(1, 3);
  const String typed = "abcdefghijklmnopqrstuvwxyz";
  int previous = grid->ColWidths(1) + grid->ColWidths(2);
  for (char c : typed) {
    Type(String(1, c));
    const int width = grid->ColWidths(1) + grid->ColWidths(2);
    EXPECT_GE(width, previous) << "after " << c;
    previous = width;
  }
  ASSERT_TRUE(EditorShown());
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(grid->Font());
  EXPECT_GT(previous, measure.Canvas()->TextWidth(typed));
  EXPECT_EQ(Editor()->Width(), previous - 1) << "the editor covers the whole block";
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 3), typed);
}

// The editor shows the cell as it is drawn, zoom included, and size-while-typing makes room
// for the text in that font; a hidden column before the edited one changes neither.
TEST_F(InplaceEdit, SizeWhileTypingUnderZoomAndBesideAHiddenColumnFitsTheTextAsDrawn) {
  grid->SizeWhileTyping()->Width = true;
  const String typed(30, 'w');
  struct Case {
    int zoom;
    bool hideColumn;
  };
  const Case cases[] = {{0, true}, {4, false}, {4, true}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " hidden " << c.hideColumn);
    grid->UnHideColumnsAll();
    for (int col = 0; col < grid->ColCount(); ++col) grid->SetColWidths(col, 64);
    if (c.hideColumn) grid->HideColumn(1);
    grid->SetZoomFactor(c.zoom);
    const int shown = c.hideColumn ? 1 : 2;  // real column 2 on screen
    GoTo(shown, 3);
    Type(typed);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Font()->Size(), grid->Font()->Size() + c.zoom);
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Editor()->Font());
    EXPECT_GT(grid->ColWidths(shown), measure.Canvas()->TextWidth(typed)) << "the typed text fits as drawn";
    EXPECT_EQ(Editor()->Width(), grid->ColWidths(shown) - 1);
    Press(VK_RETURN);
    EXPECT_EQ(grid->Cells(2, 3), typed);
    if (c.hideColumn) {
      grid->UnHideColumn(1);
      EXPECT_EQ(grid->ColWidths(1), 64) << "the hidden column keeps its width";
    }
  }
}

// With CaretPositioning the click that opens the editor puts the caret at the character under
// the mouse; without it the text stays selected (EditSelectAll).
TEST_F(InplaceEdit, CaretPositioningPutsTheCaretUnderTheClick) {
  grid->MouseActions()->DirectEdit = true;
  grid->SetCells(2, 3, "abcdefgh");
  grid->SetColWidths(2, 160);
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(grid->Font());
  const TRect cell = grid->CellRect(2, 3);
  // The middle of the fourth character, 3 pixels in from the cell's left as the editor shows.
  const int x = cell.Left + 3 + measure.Canvas()->TextWidth("abc") + measure.Canvas()->TextWidth("d") / 2 - 1;
  for (const bool positioning : {true, false}) {
    SCOPED_TRACE(positioning);
    grid->MouseActions()->CaretPositioning = positioning;
    GoTo(1, 1);
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, cell.Top + 5));
    grid->Perform(WM_LBUTTONUP, 0, MakeLParam(x, cell.Top + 5));
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Focus(), Editor());
    EXPECT_EQ(Editor()->SelStart(), positioning ? 3 : 0);
    EXPECT_EQ(Editor()->SelLength(), positioning ? 0 : 8) << "EditSelectAll: all selected unless placed";
    EXPECT_FALSE(grid->LButFlg);
    Press(VK_ESCAPE);
  }
}

// Blocks are kept by real column: with a hidden column left of a block, the editor covers the
// block's shown columns and the arrows step over the block as a whole.
TEST_F(InplaceEdit, EditorOnABlockRightOfAHiddenColumnCoversTheBlock) {
  grid->MergeCells(2, 2, 2, 1);  // real columns 2 and 3
  grid->HideColumn(1);           // shown as columns 1 and 2
  GoTo(1, 2);
  Type("7");
  ASSERT_TRUE(EditorShown());
  const TRect first = grid->CalcCellRect(1, 2), second = grid->CalcCellRect(2, 2);
  EXPECT_EQ(grid->CellRect(2, 2), Rect(first.Left, first.Top, second.Right, second.Bottom));
  EXPECT_EQ(Editor()->BoundsRect(), Rect(first.Left, first.Top, second.Right - 1, second.Bottom - 1));
  Press(VK_RETURN);
  EXPECT_EQ(grid->Cells(2, 2), "7");
  EXPECT_EQ(grid->Cells(3, 2), "7");
  Press(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 3);
  Press(VK_LEFT);
  EXPECT_EQ(grid->Col(), 1);
}

// The limit counts characters, whose bytes arrive one at a time.
TEST_F(InplaceEdit, TheLengthLimitCountsCharactersNotBytes) {
  grid->SetMaxEditLength(3);
  GoTo(1, 1);
  Type("\xC3\xA4\xC3\xB6\xF0\x9F\x98\x80\xC3\xBC");
  EXPECT_EQ(Editor()->Text(), "\xC3\xA4\xC3\xB6\xF0\x9F\x98\x80") << "three whole characters, the fourth refused";
  Press(VK_ESCAPE);
  GoTo(1, 2);
  Press(VK_F2);
  Editor()->SetText("a");
  Editor()->SetSelStart(1);
  Clipboard()->SetAsText("\xC3\xA4\xC3\xB6");
  Press('V', TShiftState{ssCtrl});
  EXPECT_EQ(Editor()->Text(), "a\xC3\xA4\xC3\xB6") << "a paste that fits in characters";
  Press(VK_ESCAPE);
  grid->Navigation()->SetAdvanceAuto(true);  // also AdvanceOnEnter
  GoTo(1, 3);
  Type("x\xC3\xA4y");
  EXPECT_EQ(grid->Cells(1, 3), "x\xC3\xA4y") << "advances after the third character";
  EXPECT_EQ(grid->Col(), 2);
}

// The limit counts characters of the case-changed text ("ß" upper-cased and "İ" lower-cased
// stay as they are); a limit past 16 bits is kept as it was set.
TEST_F(InplaceEdit, TheLengthLimitTakesACaseChangedCharacterWholeAndHoldsPastSixteenBits) {
  TEditorType type = edNormal;
  grid->OnGetEditorType = [&type](TObject*, int, int, TEditorType& AEditor) { AEditor = type; };
  const struct {
    TEditorType Type;
    const char* Typed;
    const char* Kept;
  } cases[] = {
      {edUpperCase, "Stra\xC3\x9F" "e", "STRA\xC3\x9F"},
      {edCapital, "Stra\xC3\x9F" "e", "STRA\xC3\x9F"},
      {edLowerCase, "abcd\xC4\xB0" "x", "abcd\xC4\xB0"},
      {edLowerCase, "abc\xC4\xB0", "abc\xC4\xB0"},
  };
  grid->SetMaxEditLength(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    type = c.Type;
    GoTo(1, 1);
    grid->SetCells(1, 1, "");
    Type(c.Typed);
    EXPECT_EQ(Editor()->Text(), c.Kept);
    Press(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), c.Kept);
  }
  type = edNormal;
  for (const int limit : {70000, 65536}) {
    SCOPED_TRACE(limit);
    grid->SetMaxEditLength(limit);
    GoTo(1, 1);
    Press(VK_F2);
    Editor()->SetText("");
    Clipboard()->SetAsText(String(static_cast<size_t>(limit) - 1, 'x'));
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(Editor()->Text().size(), static_cast<size_t>(limit) - 1) << "a paste within the limit";
    Editor()->SetText("");
    Clipboard()->SetAsText(String(static_cast<size_t>(limit) + 1, 'x'));
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(Editor()->Text(), "") << "a paste past the limit";
    Press(VK_ESCAPE);
  }
}

// The window system hands every byte of a character typed on the grid to the grid, also those
// that arrive after the first has opened the editor.
TEST_F(InplaceEdit, AllBytesOfACharacterTypedOnTheGridReachTheEditorAsOneCharacter) {
  for (const String typed : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    SCOPED_TRACE(typed);
    GoTo(1, 1);
    for (char c : typed) KeyInput(grid, WM_CHAR, static_cast<unsigned char>(c));
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), typed);
    Press(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), typed);
  }
}

// Right at the end of the text steps over a block by its shown columns: a hidden column inside
// the block takes no place, so the cell after the block is the next one shown.
TEST_F(InplaceEdit, TheWalkOutOfABlockOverAHiddenColumnLandsOnTheNextShownCell) {
  grid->Navigation()->CursorWalkEditor = true;
  grid->SetColCount(7);
  grid->MergeCells(1, 2, 3, 1);           // real columns 1 to 3
  grid->AddCheckBox(5, 2, false, false);  // a check box two shown columns after the block
  grid->HideColumn(2);                    // the block shows as columns 1 and 2
  GoTo(1, 2);
  Type("ab");
  ASSERT_TRUE(EditorShown());
  Press(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->RealColIndex(grid->Col()), 4);
}

}  // namespace

// A masked cell opened by F2 with ImproveMaskSel has its first character selected: what is
// typed takes its place, a literal first place stays. In a right-to-left grid the mask lays and
// stores the text as in a left-to-right one, and the caret follows the mask's places.
TEST_F(InplaceEdit, AMaskedCellSelectsItsFirstCharacterAndTypesAlikeRightToLeft) {
  const struct {
    const char* Mask;
    const char* Stored;
    bool RightToLeft;
    const char* Typed;
    const char* After;
  } cases[] = {
      {"99-99;1;_", "12-34", false, "5", "52-34"},
      {"(999);1;_", "(123)", false, "7", "(723)"},
      {"99-99;1;_", "12-34", true, "5", "52-34"},
      {"99-99;0;_", "", true, "1234", "1234"},
  };
  grid->Navigation()->ImproveMaskSel = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Mask << " " << c.Stored << (c.RightToLeft ? " right to left" : ""));
    grid->SetBiDiMode(c.RightToLeft ? bdRightToLeft : bdLeftToRight);
    grid->OnGetEditMask = [&c](TObject*, int, int, String& Value) { Value = c.Mask; };
    grid->SetCells(1, 1, c.Stored);
    GoTo(1, 1);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    if (*c.Stored != 0) {
      EXPECT_EQ(Editor()->SelStart(), 0);
      EXPECT_EQ(Editor()->SelLength(), 1);
    }
    Type(c.Typed);
    EXPECT_EQ(Editor()->SelStart(), c.Stored[0] == '(' ? 2 : 1 + (*c.Stored == 0 ? 4 : 0));
    Press(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), c.After);
  }
  grid->SetBiDiMode(bdLeftToRight);
}

// Down in the editor on the last data row with AppendOnArrowDown: the typed value stays in its
// row, a new empty row comes in below and becomes current, also when rows below the current
// one are hidden.
TEST_F(InplaceEdit, DownInTheEditorOnTheLastDataRowWritesTheValueAndAppendsARow) {
  for (const bool hiddenBelow : {false, true}) {
    SCOPED_TRACE(hiddenBelow);
    TearDown();
    SetUp();
    grid->Navigation()->AppendOnArrowDown = true;
    int row = 5;
    if (hiddenBelow) {
      grid->HideRow(5);
      row = 4;
    }
    GoTo(2, row);
    Type("7");
    ASSERT_TRUE(EditorShown());
    Press(VK_DOWN);
    EXPECT_EQ(grid->AllRowCount(), 7);
    EXPECT_EQ(grid->Cells(2, row), "7");
    EXPECT_EQ(grid->Row(), grid->RowCount() - 1) << "the new row is current";
    EXPECT_EQ(grid->Cells(2, grid->Row()), "");
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->UnHideRowsAll();
    std::vector<String> column;
    for (int r = 0; r < grid->RowCount(); ++r) column.push_back(grid->Cells(2, r));
    if (hiddenBelow) {
      EXPECT_NE(std::find(column.begin(), column.end(), "2:5"), column.end()) << "the hidden row keeps its value";
    }
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

namespace {
class THookedGrid : public TEditGrid {
 public:
  using TEditGrid::TEditGrid;
  std::vector<String> Calls;
  void EditorWMKeyDown(TMessage& Message) override { Calls.push_back("msg " + IntToStr(int(Message.WParam))); }
  void EditorKeyDown(Word& Key, TShiftState) override { Calls.push_back("key " + IntToStr(int(Key))); }
};
}  // namespace

// The editor's key hooks see each key pressed in it: the message first, then the key.
TEST_F(InplaceEdit, TheEditorsKeyHooksSeeEveryKeyPressedInTheEditorInOrder) {
  auto* hooked = New<THookedGrid>(form_.get());
  hooked->SetBounds(0, 0, 300, 200);
  hooked->SetOptions(hooked->Options() + goEditing);
  hooked->SetParent(form_.get());
  hooked->SetFocus();
  Type("a");  // the grid opens the editor: no editor key yet
  EXPECT_TRUE(hooked->Calls.empty());
  Type("b");
  Press(VK_LEFT);
  const std::vector<String> expected = {"msg 66", "key 66", "msg 37", "key 37"};
  EXPECT_EQ(hooked->Calls, expected);
}
