// An editor open while the rows move under it (a filter, rows inserted, removed, sorted or
// hidden), or the columns, writes into the cell it was opened on, never into the one that took
// its place.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "EditingFixture.h"
#include "classlib/Streams.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/tools/GridFilter.h"

namespace {

class EditorUnderRowChanges : public EditingGridTest {};

TEST_F(EditorUnderRowChanges, APlainEditorWritesIntoItsOwnRecord) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Change;
  };
  const Case cases[] = {
      {"filter hiding the row",
       [](TEditGrid& g) {
         TFilterData* f = g.Filter()->Add();
         f->Column = 0;
         f->Condition = "!0:2";
         g.ApplyFilter();
       }},
      {"row inserted above", [](TEditGrid& g) { g.InsertRows(1, 1); }},
      {"row removed above", [](TEditGrid& g) { g.RemoveRows(1, 1); }},
      {"row hidden above", [](TEditGrid& g) { g.HideRow(1); }},
      {"rows swapped", [](TEditGrid& g) { g.SwapRows(2, 3); }},
      {"rows sorted", [](TEditGrid& g) { g.Sort(0, sdDescending); }},
      {"rows swapped by the sort's swap", [](TEditGrid& g) { g.SortSwapRows(1, 2); }},
  };
  for (const Case& c : cases) {
    SetUp();
    GoTo(2, 2);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown()) << c.Name;
    Editor()->SetText("EDITED");
    c.Change(*grid);
    grid->HideInplaceEdit();
    Flush();
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    // Exactly one cell holds the text, in the record "0:2".
    int found = 0;
    for (int r = 0; r < grid->RowCount(); ++r) {
      if (grid->Cells(2, r) != "EDITED") continue;
      ++found;
      EXPECT_EQ(grid->Cells(0, r), "0:2") << c.Name;
    }
    EXPECT_EQ(found, 1) << c.Name;
    for (int r = 0; r < grid->RowCount(); ++r) {
      if (grid->Cells(0, r) != "0:2" && !grid->Cells(0, r).empty()) {
        EXPECT_EQ(grid->Cells(2, r), "2:" + grid->Cells(0, r).substr(2)) << c.Name << ": record " << grid->Cells(0, r);
      }
    }
    TearDown();
  }
}

TEST_F(EditorUnderRowChanges, ASpinEditorEndedWithEnterAfterARowWentInAboveWritesItsOwnRecord) {
  grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& AEditor) {
    if (ACol == 1) AEditor = edSpinEdit;
  };
  grid->SetCells(1, 3, "12");
  GoTo(1, 3);
  Press(VK_F2);
  Flush();
  ASSERT_EQ(Focus(), grid->EditSpin);
  Press(VK_PRIOR);
  grid->InsertRows(1, 1);
  Press(VK_RETURN);
  Flush();
  EXPECT_EQ(grid->Cells(0, 3), "0:2");
  EXPECT_EQ(grid->Cells(1, 3), "1:2") << "the record that moved into row 3 is left alone";
  EXPECT_EQ(grid->Cells(0, 4), "0:3");
  EXPECT_EQ(grid->Cells(1, 4), "13");
}

}  // namespace

namespace {

TEST_F(EditorUnderRowChanges, UndoWithTheEditorOpenEndsTheEditAsAStepOfItsOwnFirst) {
  std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
  grid->SetUndoRedo(undo.get());
  GoTo(1, 1);
  Press(VK_F2);
  Editor()->SetText("first");
  Press(VK_RETURN);
  Flush();
  ASSERT_EQ(grid->Cells(1, 1), "first");
  ASSERT_EQ(undo->Level(), 1);

  GoTo(2, 2);
  Press(VK_F2);
  ASSERT_TRUE(EditorShown());
  Editor()->SetText("typed");
  undo->Undo();  // the open edit becomes a step, and that step is undone
  Flush();
  EXPECT_EQ(grid->Cells(2, 2), "2:2");
  EXPECT_EQ(grid->Cells(1, 1), "first");
  EXPECT_EQ(undo->Level(), 1);
  undo->Undo();
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  undo->Redo();
  undo->Redo();
  EXPECT_EQ(grid->Cells(1, 1), "first");
  EXPECT_EQ(grid->Cells(2, 2), "typed");
  grid->SetUndoRedo(nullptr);
}

// An edit open on the last row when the floating footer makes that row its footer row: an undo
// ends the edit as a step of its own and takes that step back, as on any other row.
TEST_F(EditorUnderRowChanges, UndoOfAnEditTheFooterRowTookEndsItAndTakesItBack) {
  std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
  grid->SetUndoRedo(undo.get());
  std::vector<String> validated;
  grid->OnCellValidate = [&validated](TObject*, int, int, String& Value, bool&) { validated.push_back(Value); };
  const int last = grid->RowCount() - 1;
  GoTo(1, last);
  Press(VK_F2);
  ASSERT_TRUE(EditorShown());
  Editor()->SetText("typed");
  grid->FloatingFooter()->SetVisible(true);
  undo->Undo();
  Flush();
  EXPECT_EQ(validated, std::vector<String>{"typed"});
  EXPECT_EQ(grid->Cells(1, last), "1:" + std::to_string(last));
  EXPECT_EQ(undo->Level(), 0);
  undo->Redo();
  EXPECT_EQ(grid->Cells(1, last), "typed");
  grid->OnCellValidate = nullptr;
  grid->FloatingFooter()->SetVisible(false);
  grid->SetUndoRedo(nullptr);
}

// The same for columns: an editor open while columns are inserted, removed, hidden, moved or
// swapped on its left writes into the cell it was opened on (found by its title), and no other
// cell of the row takes the text.
TEST_F(EditorUnderRowChanges, AnEditorOpenWhileColumnsMoveWritesIntoItsOwnCell) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Change;
  };
  const Case cases[] = {
      {"column inserted left", [](TEditGrid& g) { g.InsertCols(1, 1); }},
      {"column removed left", [](TEditGrid& g) { g.RemoveCols(1, 1); }},
      {"column hidden left", [](TEditGrid& g) { g.HideColumn(1); }},
      {"column moved past it", [](TEditGrid& g) { g.MoveColumn(1, 4); }},
      {"columns swapped", [](TEditGrid& g) { g.SwapColumns(1, 3); }},
  };
  for (const TEditorType editor : {edNormal, edComboEdit}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(String(c.Name) + (editor == edNormal ? ", plain editor" : ", combo editor"));
      SetUp();
      grid->OnGetEditorType = [editor](TObject*, int, int, TEditorType& AEditor) { AEditor = editor; };
      GoTo(3, 2);
      grid->ShowInplaceEdit();
      if (editor == edNormal) {
        ASSERT_TRUE(EditorShown());
        Editor()->SetText("EDITED");
      } else {
        ASSERT_NE(grid->EditCombo, nullptr);
        grid->EditCombo->SetText("EDITED");
      }
      c.Change(*grid);
      grid->HideInplaceEdit();
      Flush();
      grid->UnHideColumnsAll();
      int found = 0;
      for (int col = 0; col < grid->ColCount(); ++col) {
        const String title = grid->Cells(col, 0);
        if (grid->Cells(col, 2) == "EDITED") {
          ++found;
          EXPECT_EQ(title, "3:0");
        } else if (!title.empty()) {
          EXPECT_EQ(grid->Cells(col, 2), title.substr(0, title.find(':')) + ":2") << "column " << col;
        }
      }
      EXPECT_EQ(found, 1);
      TearDown();
    }
  }
}

// A file loaded while an editor is open replaces the cells the edit began on: the edit ends
// before the load, and the loaded texts stay.
TEST_F(EditorUnderRowChanges, AFileLoadedWhileAnEditorIsOpenKeepsItsTexts) {
  const String path = ::testing::TempDir() + "editor_under_load_" + std::to_string(getpid());
  struct Case {
    const char* Name;
    const char* Bytes;
    std::function<void(TEditGrid&, const String&)> Load;
  };
  const Case cases[] = {
      {"fixed-width", "aaaabbbbcccc\r\nddddeeeeffff\r\ngggghhhhIIII\r\n",
       [](TEditGrid& g, const String& p) {
         TIntList positions(0, 0);
         for (int i : {1, 5, 9, 13}) positions.Add(i);
         g.LoadFromFixed(p, &positions);
       }},
      {"XML",
       "<?xml version=\"1.0\"?><l><r><a>1</a><b>2</b><c>3</c></r><r><a>4</a><b>5</b><c>6</c></r>"
       "<r><a>7</a><b>8</b><c>IIII</c></r></l>",
       [](TEditGrid& g, const String& p) { g.LoadFromXML(p); }},
      {"delimited", "p,q,r\r\ns,t,u\r\nv,w,IIII\r\n", [](TEditGrid& g, const String& p) { g.LoadFromCSV(p); }},
      {"binary cell stream", "",
       [](TEditGrid& g, const String&) {
         std::unique_ptr<TRivErodovOzar> source(New<TRivErodovOzar>(nullptr));
         source->SetColCount(3);
         source->SetRowCount(3);
         source->SetCells(2, 2, "IIII");
         TMemoryStream stream;
         source->SaveRectToBinStream(Rect(2, 2, 2, 2), &stream);
         stream.SetPosition(0);
         g.LoadAtPointFromBinStream(TPoint{2, 2}, &stream);
       }},
      {"text format stream", "",
       [](TEditGrid& g, const String&) {
         std::unique_ptr<TRivErodovOzar> source(New<TRivErodovOzar>(nullptr));
         source->SetColCount(3);
         source->SetRowCount(3);
         source->SetCells(2, 2, "IIII");
         TMemoryStream stream;
         source->SaveToStream(&stream);
         stream.SetPosition(0);
         g.LoadFromStream(&stream);
       }},
      {"text format file", "",
       [](TEditGrid& g, const String& p) {
         std::unique_ptr<TRivErodovOzar> source(New<TRivErodovOzar>(nullptr));
         source->SetColCount(3);
         source->SetRowCount(3);
         source->SetCells(2, 2, "IIII");
         source->SaveToFile(p);
         g.LoadFromFile(p);
       }},
      {"database", "",
       [](TEditGrid& g, const String&) {
         // three records of three fields, each value IIII
         struct TRecords : TRivErodovOzar::TDatabaseRecordSet {
           int Left = 3;
           int FieldCount() const override { return 3; }
           String FieldName(int Index) const override { return "f" + IntToStr(Index); }
           int ActualSize(int) const override { return 4; }
           String Value(int) const override { return "IIII"; }
           int RecordCount() const override { return 3; }
           bool Eof() const override { return Left == 0; }
           void MoveNext() override { --Left; }
           void Close() override {}
         };
         TRivErodovOzar::TDatabaseServer server;
         server.OpenQuery = [](const String&, const String&) {
           return std::unique_ptr<TRivErodovOzar::TDatabaseRecordSet>(std::make_unique<TRecords>());
         };
         TRivErodovOzar::SetDatabaseServer(server);
         g.LoadFromMDBTable("base.mdb", "T");
         TRivErodovOzar::SetDatabaseServer({});
       }},
      {"sheet", "",
       [](TEditGrid& g, const String&) {
         TRivErodovOzar::TSpreadsheetServer server;
         server.SheetNames = [](const String&) { return std::vector<String>{"Sheet1"}; };
         server.ReadSheet = [](const String&, const String&) {
           return std::vector<std::vector<String>>(3, std::vector<String>(3, "IIII"));
         };
         server.WriteSheet = [](const String&, const String&, const std::vector<std::vector<String>>&) {};
         TRivErodovOzar::SetSpreadsheetServer(server);
         g.LoadFromXLS("book.xls");
         TRivErodovOzar::SetSpreadsheetServer({});
       }},
  };
  for (const TEditorType editor : {edNormal, edComboEdit}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(String(c.Name) + (editor == edNormal ? ", plain editor" : ", combo editor"));
      SetUp();
      grid->OnGetEditorType = [editor](TObject*, int, int, TEditorType& AEditor) { AEditor = editor; };
      std::ofstream(path, std::ios::binary) << c.Bytes;
      GoTo(2, 2);
      grid->ShowInplaceEdit();
      ASSERT_TRUE(grid->EditMode);
      if (editor == edNormal) Editor()->SetText("EDITED");
      else grid->EditCombo->SetText("EDITED");
      c.Load(*grid, path);
      grid->HideInplaceEdit();
      Flush();
      EXPECT_EQ(grid->Cells(2, 2), "IIII");
      TearDown();
    }
  }
  std::remove(path.c_str());
}

// A sheet read while an editor is open on the floating footer's row, its rows more than the
// grid's: the edit ends in its own row before the count moves the footer row down, and the
// modified mark goes along with that row.
TEST_F(EditorUnderRowChanges, ASheetReadWhileAnEditorIsOpenEndsTheEditInItsOwnRow) {
  grid->UseEnabledRows = true;
  const int footer = grid->RowCount() - 1;
  GoTo(2, footer);
  grid->ShowInplaceEdit();
  ASSERT_TRUE(grid->EditMode);
  Editor()->SetText("EDITED");
  grid->FloatingFooter()->SetVisible(true);
  TRivErodovOzar::TSpreadsheetServer server;
  server.SheetNames = [](const String&) { return std::vector<String>{"Sheet1"}; };
  const int rows = grid->RowCount() + 2;
  server.ReadSheet = [rows](const String&, const String&) {
    return std::vector<std::vector<String>>(static_cast<size_t>(rows), std::vector<String>(3, "s"));
  };
  server.WriteSheet = [](const String&, const String&, const std::vector<std::vector<String>>&) {};
  TRivErodovOzar::SetSpreadsheetServer(server);
  grid->LoadFromXLS("book.xls");
  TRivErodovOzar::SetSpreadsheetServer({});
  grid->HideInplaceEdit();
  Flush();
  ASSERT_EQ(grid->RowCount(), rows);
  for (int r = 0; r < rows; ++r) EXPECT_EQ(grid->IsRowModified(r), r == rows - 1) << "row " << r;
}

}  // namespace

namespace {

// A paste or a drop over the cell an editor is open on, its lines reaching the footer row (rows
// go in above it): the edit ends first in its own cell, and the pasted text stays.
TEST_F(EditorUnderRowChanges, APasteWhileAnEditorIsOpenKeepsThePastedText) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Paste;
  };
  const String lines = "PASTED\r\nq\r\nq\r\nq\r\n";
  const Case cases[] = {
      {"PasteFromClipboard",
       [](TEditGrid& g) {
         // the save range starts at the grid's first cell: (2,2) is the third field of the third line
         String text;
         for (int r = g.SaveStartRow(); r < 6; ++r) {
           for (int c = g.SaveStartCol(); c <= 2; ++c)
             text += String(c == 2 && r == 2 ? "PASTED" : "q") + (c < 2 ? "\t" : "\r\n");
         }
         Clipboard()->SetAsText(text);
         g.PasteFromClipboard();
       }},
      {"PasteSelectionFromClipboard",
       [&lines](TEditGrid& g) {
         Clipboard()->SetAsText(lines);
         g.PasteSelectionFromClipboard();
       }},
      {"PasteSelectionFromClipboard of cells",
       [](TEditGrid& g) {
         std::unique_ptr<TRivErodovOzar> source(New<TRivErodovOzar>(nullptr));
         source->SetColCount(3);
         source->SetRowCount(3);
         source->SetCells(1, 1, "PASTED");
         source->Navigation()->AllowFmtClipboard = true;
         source->SetSelection(TGridRect{1, 1, 1, 1});
         source->CopySelectionToClipboard();
         g.Navigation()->AllowFmtClipboard = true;
         g.PasteSelectionFromClipboard();
       }},
      {"text drop",
       [&lines](TEditGrid& g) {
         g.DragDropSettings()->SetOleDropTarget(true);
         const TRect r = g.CellRect(2, 2);
         g.OleDropTargetObject()->DropText(g.ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}),
                                           lines);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    grid->SetFixedFooters(1);
    grid->Navigation()->AllowClipboardRowGrow = true;
    GoTo(2, 2);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    Type("EDITED");
    c.Paste(*grid);
    grid->HideInplaceEdit();
    Flush();
    EXPECT_EQ(grid->Cells(2, 2), "PASTED");
    TearDown();
  }
}

// The fills write every scrolling cell, the edited one too: the edit ends before they do, so
// neither the typed text (the editor closed) nor the text from before the edit (Escape) is
// written later over what the fill put there.
TEST_F(EditorUnderRowChanges, AFillDuringAnEditKeepsTheFilledTexts) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Fill;
  };
  const Case cases[] = {
      {"TextFill", [](TEditGrid& g) { g.TextFill(false, "T"); }},
      {"FormatFill", [](TEditGrid& g) { g.FormatFill(false, "%d-%d"); }},
      {"LinearFill", [](TEditGrid& g) { g.LinearFill(false); }},
      {"RandomFill", [](TEditGrid& g) { g.RandomFill(false, 1000); }},
  };
  for (const Case& c : cases)
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(String(c.Name) + (escape ? ", Escape" : ", closed"));
      SetUp();
      GoTo(2, 2);
      Press(VK_F2);
      ASSERT_TRUE(EditorShown());
      Type("EDITED");
      c.Fill(*grid);
      const String filled = grid->Cells(2, 2);
      if (escape) Press(VK_ESCAPE);
      else grid->HideInplaceEdit();
      Flush();
      EXPECT_EQ(grid->Cells(2, 2), filled);
      TearDown();
    }
}

// A block made over the cell an editor is open on: the typed text goes into that cell, and the
// block keeps its base's text. An editor open on the block's base stays and writes into it.
TEST_F(EditorUnderRowChanges, ABlockMadeOverAnOpenEditorKeepsItsBasesText) {
  struct Case {
    int Col, Row;
    const char* Base;  // the block's text after Enter
    const char* Slot;  // what cell (2,2) holds
  };
  const Case cases[] = {{2, 2, "1:1", "2:2Z"}, {1, 1, "1:1Z", "2:2"}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(IntToStr(c.Col) + "," + IntToStr(c.Row));
    GoTo(c.Col, c.Row);
    Press(VK_F2);
    Press(VK_END);
    Type("Z");
    grid->MergeCells(1, 1, 2, 2);
    if (EditorShown()) Press(VK_RETURN);
    Flush();
    EXPECT_EQ(grid->GetRawCellText(1, 1), c.Base);
    EXPECT_EQ(grid->GetRawCellText(2, 2), c.Slot);
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
    TearDown();
  }
}

// An edit typed on a cell a block covers is the block's: once the block is split, its undo
// gives the base its text back (a hidden base too), and the covered cell keeps its own.
TEST_F(EditorUnderRowChanges, AnEditOfABlockIsUndoneAtItsBaseAfterTheSplit) {
  for (const bool baseHidden : {false, true}) {
    SetUp();
    SCOPED_TRACE(baseHidden ? "base row hidden" : "base row shown");
    std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
    grid->SetUndoRedo(undo.get());
    grid->MergeCells(1, 1, 1, 2);  // rows 1-2 of column 1, (1,2) covered
    if (baseHidden) grid->HideRow(1);
    const int covered = baseHidden ? 1 : 2;
    grid->SetCol(1);
    grid->SetRow(covered);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    Editor()->SetText("typed");
    Press(VK_RETURN);
    Flush();
    grid->UnHideRowsAll();
    ASSERT_EQ(grid->GetRawCellText(1, 1), "typed");
    grid->SplitCells(1, 1);
    undo->Undo();
    EXPECT_EQ(grid->Cells(1, 1), "1:1");
    EXPECT_EQ(grid->Cells(1, 2), "1:2");
    undo->Redo();
    EXPECT_EQ(grid->Cells(1, 1), "typed");
    EXPECT_EQ(grid->Cells(1, 2), "1:2");
    grid->SetUndoRedo(nullptr);
    TearDown();
  }
}

}  // namespace

namespace {

// A value refused while the rows move (the edit ends before they do) leaves the refusal's text
// in its own record, and no editor stays over the record that takes its place: nothing typed
// or undone afterwards reaches another record.
TEST_F(EditorUnderRowChanges, AValueRefusedAsTheRowsMoveStaysInItsOwnRecord) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Change;
  };
  const Case cases[] = {
      {"filter hiding the row",
       [](TEditGrid& g) {
         TFilterData* f = g.Filter()->Add();
         f->Column = 0;
         f->Condition = "!0:2";
         g.ApplyFilter();
       }},
      {"rows sorted", [](TEditGrid& g) { g.Sort(0, sdDescending); }},
  };
  for (const Case& c : cases)
    for (const char* replacement : {"", "REPL"}) {
      SetUp();
      SCOPED_TRACE(String(c.Name) + " / " + replacement);
      const String repl = replacement;
      grid->OnCellValidate = [repl](TObject*, int, int, String& Value, bool& Valid) {
        Valid = false;
        if (!repl.empty()) Value = repl;
      };
      GoTo(2, 2);
      Press(VK_F2);
      Press(VK_END);
      Type("Z");
      c.Change(*grid);
      EXPECT_FALSE(EditorShown());
      if (EditorShown()) Press(VK_ESCAPE);
      Flush();
      grid->OnCellValidate = nullptr;
      grid->RemoveAllFilters();
      for (int r = 1; r < grid->RowCount(); ++r) {
        const String rec = grid->Cells(0, r).substr(2);
        const String want = rec == "2" ? (repl.empty() ? String("2:2") : repl) : "2:" + rec;
        EXPECT_EQ(grid->Cells(2, r), want) << "record " << rec;
      }
      TearDown();
    }
}

}  // namespace

namespace {

// Tab on the last cell appends a row and leaves the editor open on it, empty. Cells changed
// under that editor by a routine keep their new texts when the editor goes, whether it goes by
// a move, by being closed or by a command that ends it: the editor, untouched, has nothing to
// write.
TEST_F(EditorUnderRowChanges, AnUntouchedEditorTabLeftOnANewRowWritesNothingBack) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Change;
  };
  const Case cases[] = {
      {"cell written", [](TEditGrid& g) { g.SetCells(1, 6, "NEW"); }},
      {"rows sorted", [](TEditGrid& g) { g.Sort(1, sdDescending); }},
      {"rows swapped", [](TEditGrid& g) { g.SwapRows(2, 6); }},
  };
  for (const Case& c : cases)
    for (const char* close : {"moved away", "closed", "ended for a command"}) {
      SetUp();
      SCOPED_TRACE(String(c.Name) + " / " + close);
      grid->SetOptions(grid->Options() + goTabs);
      grid->Navigation()->SetAdvanceInsert(true);
      GoTo(4, 5);
      Press(VK_F2);
      Type("Q");
      Press(VK_TAB);
      Flush();
      ASSERT_EQ(grid->RowCount(), 7);
      ASSERT_EQ(grid->Row(), 6);
      ASSERT_TRUE(EditorShown());
      ASSERT_EQ(grid->Cells(4, 5), "Q");
      c.Change(*grid);
      std::vector<String> want;
      for (int r = 0; r < grid->RowCount(); ++r) want.push_back(grid->Cells(1, r));
      if (close[0] == 'm') GoTo(2, 2);
      else if (close[0] == 'c') grid->HideInplaceEdit();
      else grid->Perform(CM_ENDEDIT, 0, 0);
      Flush();
      for (int r = 0; r < grid->RowCount(); ++r) EXPECT_EQ(grid->Cells(1, r), want[r]) << "row " << r;
      TearDown();
    }
}

}  // namespace

namespace {

// A filter applied while a cell is being edited tests the value the edit leaves in the cell
// (the typed one, or what a refusal puts there), not the one from before the edit: the
// edited record is shown exactly when that value meets the condition.
TEST_F(EditorUnderRowChanges, AFilterAppliedDuringAnEditTestsTheValueTheEditLeaves) {
  struct Case {
    const char* Name;
    const char* Replacement;  // nullptr: the value is taken
    const char* Condition;
    bool Shown;
  };
  const Case cases[] = {
      {"taken, condition met", nullptr, "2:2Z", true},
      {"taken, old value's condition", nullptr, "2:2", false},
      {"refused for a replacement that meets it", "REPL", "REPL", true},
      {"refused for a replacement, old value's condition", "REPL", "2:2", false},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.Name);
    const String repl = c.Replacement != nullptr ? c.Replacement : "";
    if (c.Replacement != nullptr)
      grid->OnCellValidate = [repl](TObject*, int, int, String& Value, bool& Valid) {
        Valid = false;
        Value = repl;
      };
    GoTo(2, 2);
    Press(VK_F2);
    Press(VK_END);
    Type("Z");
    TFilterData* f = grid->Filter()->Add();
    f->Column = 2;
    f->Condition = c.Condition;
    grid->ApplyFilter();
    if (EditorShown()) Press(VK_ESCAPE);
    Flush();
    grid->OnCellValidate = nullptr;
    bool shown = false;
    for (int r = 1; r < grid->RowCount(); ++r) shown = shown || grid->Cells(0, r) == "0:2";
    EXPECT_EQ(shown, c.Shown);
    grid->RemoveAllFilters();
    EXPECT_EQ(grid->Cells(2, 2), c.Replacement != nullptr ? repl : String("2:2Z"));
    TearDown();
  }
}

}  // namespace

namespace {

// A grid's editor that a Tab handed to the grid itself (not typed into the editor) carried to
// the appended row is refilled there, untouched. When it then loses the focus, or a command
// ends it, it validates nothing: the cell it was first opened on keeps what a routine wrote
// into it meanwhile.
// Tags the grid put into the edited cell and took out again while the editor stayed open do
// not come back with the text Escape restores.
TEST_F(EditorUnderRowChanges, TagsTakenOutDuringAnEditStayOutAfterEscape) {
  const struct {
    const char* Name;
    std::function<void(TEditGrid&)> In, Out;
  } cases[] = {
      {"marks of the grid", [](TEditGrid& g) { g.MarkInGrid(true, true, "a"); }, [](TEditGrid& g) { g.UnMarkInGrid(true); }},
      {"highlight of the cell", [](TEditGrid& g) { g.HilightInCell(false, 2, 2, "a"); },
       [](TEditGrid& g) { g.UnHilightInCell(2, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SetCells(2, 2, "ba");
    c.In(*grid);
    ASSERT_NE(grid->Cells(2, 2), "ba");
    GoTo(2, 2);
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    Type("dd");
    c.Out(*grid);
    Press(VK_ESCAPE);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(2, 2), "ba");
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
  }
}

TEST_F(EditorUnderRowChanges, AnUntouchedEditorEndingWritesNothingIntoTheCellItWasOpenedOn) {
  for (const bool command : {false, true}) {
    SCOPED_TRACE(command ? "a command ends it" : "the focus leaves it");
    std::unique_ptr<TEditGrid> g(New<TEditGrid>(nullptr));
    g->SetBounds(0, 0, 600, 400);
    g->SetColCount(5);
    g->SetRowCount(6);
    g->SetOptions(g->Options() + goEditing + goTabs);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 5; ++c) g->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    g->Navigation()->SetAdvanceInsert(true);
    g->FocusCell(4, 5);
    g->ShowInplaceEdit();
    g->Perform(WM_KEYDOWN, VK_TAB, 0);
    g->Perform(WM_KEYUP, VK_TAB, 0);
    ASSERT_EQ(g->RowCount(), 7);
    ASSERT_NE(g->NormalEdit(), nullptr);
    g->SetCells(4, 5, "NEW");
    if (command) g->NormalEdit()->Perform(CM_ENDEDIT, 0, 0);
    else g->NormalEdit()->Perform(WM_KILLFOCUS, 0, 0);
    Flush();
    EXPECT_EQ(g->Cells(4, 5), "NEW");
    EXPECT_EQ(g->Cells(1, 6), "");
  }
}

}  // namespace

namespace {

// Rows or columns changed away from the edited cell (below it, on its right) still close the
// editor; the typed text is validated on the way, so a refused one lands in no cell: the
// edited cell keeps its text or takes the replacement.
TEST_F(EditorUnderRowChanges, AValueRefusedAsLinesChangeAwayFromItLandsNowhere) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Change;
  };
  const Case cases[] = {
      {"row inserted below", [](TEditGrid& g) { g.InsertRows(4, 1); }},
      {"row removed below", [](TEditGrid& g) { g.RemoveRows(4, 1); }},
      {"row moved below", [](TEditGrid& g) { g.MoveRow(3, 5); }},
      {"column moved on its right", [](TEditGrid& g) { g.MoveColumn(3, 4); }},
      {"column hidden on its right", [](TEditGrid& g) { g.HideColumn(4); }},
      {"column shown on its right", [](TEditGrid& g) { g.UnHideColumn(4); }},
  };
  for (const Case& c : cases)
    for (const char* replacement : {"", "REPL"}) {
      SetUp();
      SCOPED_TRACE(String(c.Name) + " / " + replacement);
      const String repl = replacement;
      grid->OnCellValidate = [repl](TObject*, int, int, String& Value, bool& Valid) {
        Valid = false;
        if (!repl.empty()) Value = repl;
      };
      GoTo(2, 2);
      Press(VK_F2);
      Press(VK_END);
      Type("Z");
      c.Change(*grid);
      if (EditorShown()) Press(VK_ESCAPE);
      Flush();
      grid->OnCellValidate = nullptr;
      EXPECT_EQ(grid->Cells(2, 2), repl.empty() ? String("2:2") : repl);
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int col = 0; col < grid->ColCount(); ++col) EXPECT_NE(grid->Cells(col, r), "2:2Z") << col << "," << r;
      TearDown();
    }
}

}  // namespace

namespace {

// A fixed count set while a cell is edited sends the current cell to the first scrolling cell:
// the edit ends in its own cell first. The typed text lands there, or, refused, nowhere; the
// cell the editor was opened on never takes the text of the cell the current one went to.
TEST_F(EditorUnderRowChanges, AFixedCountSetDuringAnEditEndsItInItsOwnCell) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Change;
  };
  const Case cases[] = {
      {"fixed rows", [](TEditGrid& g) { g.SetFixedRows(2); }},
      {"fixed rows, the first kept fixed", [](TEditGrid& g) {
         g.SetFixedRowAlways(true);
         g.SetFixedRows(0);
       }},
      {"fixed columns", [](TEditGrid& g) { g.SetFixedCols(2); }},
  };
  for (const Case& c : cases)
    for (const bool refused : {false, true}) {
      SetUp();
      SCOPED_TRACE(String(c.Name) + (refused ? " / refused" : ""));
      if (refused)
        grid->OnCellValidate = [](TObject*, int, int, String&, bool& Valid) { Valid = false; };
      GoTo(3, 4);
      Press(VK_F2);
      Press(VK_END);
      Type("Z");
      c.Change(*grid);
      if (EditorShown()) Press(VK_ESCAPE);
      GoTo(4, 5);
      Flush();
      grid->OnCellValidate = nullptr;
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int col = 0; col < grid->ColCount(); ++col) {
          const String was = IntToStr(col) + ":" + IntToStr(r);
          EXPECT_EQ(grid->Cells(col, r), col == 3 && r == 4 && !refused ? was + "Z" : was) << col << "," << r;
        }
      TearDown();
    }
}

}  // namespace

namespace {

// Two columns merged while a cell of either is edited: the edit ends first, so the typed text
// is merged with the rest (the column that goes too), and a refused one is merged nowhere.
TEST_F(EditorUnderRowChanges, ColumnsMergedDuringAnEditTakeTheEditedTextFirst) {
  for (const int edited : {1, 3})
    for (const bool refused : {false, true}) {
      SetUp();
      SCOPED_TRACE(String("column ") + IntToStr(edited) + (refused ? " / refused" : ""));
      if (refused)
        grid->OnCellValidate = [](TObject*, int, int, String&, bool& Valid) { Valid = false; };
      GoTo(edited, 2);
      Press(VK_F2);
      Press(VK_END);
      Type("Z");
      grid->MergeCols(3, 1, " ");
      if (EditorShown()) Press(VK_ESCAPE);
      GoTo(1, 4);
      Flush();
      grid->OnCellValidate = nullptr;
      // the merged column stands at display 2 once column 1 has gone
      for (int r = 1; r < grid->RowCount(); ++r) {
        const String z = r == 2 && !refused ? "Z" : "";
        const String want = "3:" + IntToStr(r) + (edited == 3 ? z : String()) + " 1:" + IntToStr(r) + (edited == 1 ? z : String());
        EXPECT_EQ(grid->Cells(2, r), want) << "row " << r;
      }
      TearDown();
    }
}

}  // namespace

namespace {

// The floating footer shown over the last row hides an edit open there from sight, the keyboard
// back with the grid. Rows changed above it, or a file loaded, then end the edit in its own
// record, validated: the typed text lands there and marks that record alone, never the record
// that took its row.
TEST_F(EditorUnderRowChanges, AnEditHiddenByTheFooterEndsInItsOwnRecord) {
  const String path = ::testing::TempDir() + "editor_under_footer_" + std::to_string(getpid()) + ".csv";
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Change;
    int Record;  // the edited record's row afterwards; -1: the load wrote over it
  };
  const Case cases[] = {
      {"row inserted above", [](TEditGrid& g) { g.InsertRows(1, 1); }, 6},
      {"row removed above", [](TEditGrid& g) { g.RemoveRows(1, 1); }, 4},
      {"file loaded",
       [&path](TEditGrid& g) {
         std::ofstream(path, std::ios::binary) << "a,b\r\nc,d\r\n";
         g.LoadFromCSV(path);
       },
       -1},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.Name);
    std::vector<String> validated;
    grid->OnCellValidate = [&validated](TObject*, int, int, String& Value, bool&) { validated.push_back(Value); };
    GoTo(1, 5);
    Press(VK_F2);
    Press(VK_END);
    Type("Z");
    grid->FloatingFooter()->SetVisible(true);
    c.Change(*grid);
    grid->FloatingFooter()->SetVisible(false);
    if (EditorShown()) Press(VK_ESCAPE);
    GoTo(3, 2);
    Flush();
    grid->OnCellValidate = nullptr;
    EXPECT_EQ(validated, std::vector<String>{"1:5Z"});
    if (c.Record >= 0) {
      EXPECT_EQ(grid->Cells(1, c.Record), "1:5Z");
      EXPECT_TRUE(grid->IsRowModified(c.Record));
      EXPECT_EQ(grid->ModifiedRowCount(), 1);
    }
    TearDown();
  }
  std::remove(path.c_str());
}

}  // namespace

namespace {

// A column merged by content while one of its cells is edited: the edit ends first, so the runs
// are those of the texts the cells hold once the typed one is stored.
TEST_F(EditorUnderRowChanges, AColumnMergedByContentDuringAnEditReadsTheTypedText) {
  struct Case {
    const char* Name;
    int Row;                    // the edited row, its text replaced by a typed "X" or "Y"
    const char* Typed;
    std::vector<int> BaseRows;  // the base row of column 1's cells 1..5 afterwards
  };
  const Case cases[] = {
      {"the typed text joins the run", 5, "X", {1, 2, 2, 2, 2}},
      {"the typed text breaks the run", 3, "Y", {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.Name);
    for (int r = 2; r <= 4; ++r) grid->SetCells(1, r, "X");
    GoTo(1, c.Row);
    Type(c.Typed);
    ASSERT_TRUE(EditorShown());
    grid->MergeColumnCells(1, true);
    if (EditorShown()) Press(VK_ESCAPE);
    Flush();
    EXPECT_EQ(grid->Cells(1, c.Row), c.Typed);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->BaseCell(1, r).Y, c.BaseRows[static_cast<size_t>(r - 1)]) << "row " << r;
    TearDown();
  }
}

}  // namespace

namespace {

// A row merged by content, or a column reading a block the edited cell is the base of, while
// the editor is open: the edit ends first there too, so the runs are those of the typed text.
TEST_F(EditorUnderRowChanges, AMergeByContentReadsTheTypedTextOfTheEditedBlock) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Merge;
    std::vector<std::pair<TPoint, TPoint>> Bases;  // a cell and the base it has afterwards
  };
  const Case cases[] = {
      {"the edited row merged", [](TEditGrid& g) { g.MergeRowCells(3, true); },
       {{Point(1, 3), Point(1, 3)}, {Point(2, 3), Point(1, 3)}, {Point(3, 3), Point(1, 3)}, {Point(4, 3), Point(4, 3)}}},
      {"a column the edited block covers merged", [](TEditGrid& g) { g.MergeColumnCells(2, true); },
       {{Point(2, 2), Point(2, 2)}, {Point(2, 3), Point(2, 2)}, {Point(2, 4), Point(2, 2)}}},
      {"a merged column listed", [](TEditGrid& g) { g.MergedColumns()->Add(2); },
       {{Point(2, 2), Point(2, 2)}, {Point(2, 3), Point(2, 2)}, {Point(2, 4), Point(2, 2)}}},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.Name);
    // row 3: "B" typed into the base of the block (1,3)-(2,3), "B" beside it and above and below
    grid->SetCells(3, 3, "B");
    grid->SetCells(2, 2, "B");
    grid->SetCells(2, 4, "B");
    grid->MergeCells(1, 3, 2, 1);
    GoTo(1, 3);
    Type("B");
    ASSERT_TRUE(EditorShown());
    c.Merge(*grid);
    if (EditorShown()) Press(VK_ESCAPE);
    Flush();
    EXPECT_EQ(grid->Cells(1, 3), "B");
    for (const auto& [cell, base] : c.Bases)
      EXPECT_EQ(grid->BaseCell(cell.X, cell.Y), base) << "(" << cell.X << "," << cell.Y << ")";
    EXPECT_TRUE(grid->CheckGridRules({}).empty());
    TearDown();
  }
}

}  // namespace

namespace {

// A control given to the cell being edited (or to its column) takes no text editor: the edit
// ends first, validated, its typed text stored, and the keys move the current cell again.
TEST_F(EditorUnderRowChanges, AControlGivenToTheEditedCellEndsTheEditFirst) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Add;
    const char* Text;  // the edited cell's text afterwards
  };
  const Case cases[] = {
      {"a check box", [](TEditGrid& g) { g.AddCheckBox(2, 3, false, false); }, "X"},
      {"a column's check boxes", [](TEditGrid& g) { g.AddCheckBoxColumn(2, false, false); }, "X"},
      {"a column's data boxes", [](TEditGrid& g) { g.AddCheckBoxColumn(2, true, true); }, "Y"},
      {"a radio button", [](TEditGrid& g) { g.AddRadioButton(2, 3, false); }, "X"},
      {"a column's radio buttons", [](TEditGrid& g) { g.AddRadioButtonColumn(2); }, "X"},
      {"a button", [](TEditGrid& g) { g.AddButton(2, 3, 20, 16, "b", haCenter, vaCenter); }, "X"},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.Name);
    GoTo(2, 3);
    Type("X");
    ASSERT_TRUE(EditorShown());
    c.Add(*grid);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(2, 3), c.Text);
    Press(VK_DOWN);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_FALSE(EditorShown());
    TearDown();
  }
}

}  // namespace

namespace {

// Duplicates removed while a cell of the column is edited: the edit ends first, so a row is
// kept or taken by the text typed into it, never taken with the typed text for the one it had.
TEST_F(EditorUnderRowChanges, DuplicatesRemovedDuringAnEditReadTheTypedText) {
  struct Case {
    const char* Name;
    const char* Typed;
    std::vector<String> Left;  // column 1 of the data rows afterwards
  };
  const Case cases[] = {
      {"the typed text makes the row unique", "Y", {"X", "1:2", "1:3", "1:4", "Y"}},
      {"the typed text makes the row a duplicate", "1:2", {"X", "1:2", "1:3", "1:4"}},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.Name);
    grid->SetCells(1, 1, "X");
    grid->SetCells(1, 5, "X");
    GoTo(1, 5);
    Type(c.Typed);
    ASSERT_TRUE(EditorShown());
    grid->RemoveDuplicates(1, true);
    if (EditorShown()) Press(VK_ESCAPE);
    Flush();
    std::vector<String> left;
    for (int r = 1; r < grid->RowCount(); ++r) left.push_back(grid->Cells(1, r));
    EXPECT_EQ(left, c.Left);
    TearDown();
  }
}

}  // namespace

namespace {

// A node contracted over the row of an open edit takes the row out of sight: the edit ends
// there, validated in its own record as one undo step, and nothing is left to validate when the
// current cell is next left (against whatever record stands at the old place by then).
TEST_F(EditorUnderRowChanges, AnEditUnderAContractedNodeEndsValidatedInItsOwnRecord) {
  std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
  grid->SetUndoRedo(undo.get());
  int validated = 0;
  grid->OnCellValidate = [&validated](TObject*, int, int, String&, bool&) { ++validated; };
  grid->AddNode(2, 3);
  GoTo(2, 3);
  Press(VK_F2);
  Press(VK_END);
  Type("Z");
  grid->ContractNode(2);
  EXPECT_EQ(validated, 1) << "validated as the node closed";
  GoTo(1, 1);
  Flush();
  EXPECT_EQ(validated, 1) << "nothing left to validate";
  grid->OnCellValidate = nullptr;
  grid->ExpandNode(2);
  EXPECT_EQ(grid->Cells(2, 3), "2:3Z");
  EXPECT_EQ(undo->Level(), 1);
  undo->Undo();
  EXPECT_EQ(grid->Cells(2, 3), "2:3");
  for (int r = 1; r < grid->RowCount(); ++r)
    if (r != 3) {
      EXPECT_EQ(grid->Cells(2, r), "2:" + IntToStr(r)) << "row " << r;
    }
  grid->SetUndoRedo(nullptr);
}

}  // namespace

namespace {

// Editing switched off while a cell is edited closes the editor: the edit ends there, validated
// in its own cell as one undo step, with nothing left to validate when the cell is next left.
TEST_F(EditorUnderRowChanges, EditingSwitchedOffDuringAnEditEndsItValidated) {
  std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
  grid->SetUndoRedo(undo.get());
  int validated = 0;
  grid->OnCellValidate = [&validated](TObject*, int, int, String&, bool&) { ++validated; };
  GoTo(2, 3);
  Press(VK_F2);
  Press(VK_END);
  Type("Z");
  grid->SetOptions(grid->Options() - goEditing);
  EXPECT_EQ(validated, 1) << "validated as editing went off";
  EXPECT_EQ(undo->Level(), 1);
  grid->SetOptions(grid->Options() + goEditing);
  GoTo(1, 1);
  Flush();
  EXPECT_EQ(validated, 1) << "nothing left to validate";
  grid->OnCellValidate = nullptr;
  EXPECT_EQ(grid->Cells(2, 3), "2:3Z");
  EXPECT_EQ(undo->Level(), 1);
  grid->SetUndoRedo(nullptr);
}

}  // namespace
namespace {

// The current cell moved by a routine onto a cell with a control (which takes no editor) ends
// the edit there and then, validated in its own cell: left counted as open, it would be
// validated later against whatever cell is current then, and write that cell's text into its own.
TEST_F(EditorUnderRowChanges, AMoveOntoACellWithAControlValidatesTheEdit) {
  struct Case {
    const char* Name;
    std::function<void(TEditGrid&)> Control;  // put at (2,1)
  };
  const Case cases[] = {
      {"data check box", [](TEditGrid& g) { g.AddCheckBox(2, 1, true, true); }},
      {"plain check box", [](TEditGrid& g) { g.AddCheckBox(2, 1, false, false); }},
      {"radio button", [](TEditGrid& g) { g.AddRadioButton(2, 1, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    c.Control(*grid);
    int validated = 0;
    grid->OnCellValidate = [&validated](TObject*, int, int, String&, bool&) { ++validated; };
    GoTo(2, 2);
    Press(VK_F2);
    Type("d");
    grid->SetSelection(TGridRect{2, 1, 2, 1});
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(grid->FEditing);
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(grid->Cells(2, 2), "d");
    GoTo(3, 4);
    GoTo(1, 3);
    EXPECT_EQ(grid->Cells(2, 2), "d");
    TearDown();
  }
}

}  // namespace
