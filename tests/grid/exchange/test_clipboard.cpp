// Copy, cut and paste through the class library's clipboard, the smart paste and the keyboard
// shortcuts.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/Clipbrd.h"
#include "classlib/Messages.h"
#include "classlib/WinApi.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

std::unique_ptr<TRivErodovOzar> EditGrid(int Cols, int Rows) {
  auto grid = MakeGrid(Cols, Rows);
  grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
  return grid;
}

String Block(TRivErodovOzar& G, int L, int T, int R, int B) {
  String s;
  for (int r = T; r <= B; ++r) {
    for (int c = L; c <= R; ++c) s += G.Cells(c, r) + (c < R ? "," : "");
    s += r < B ? "/" : "";
  }
  return s;
}

TEST(ClipboardCopy, TextLayoutOfBlocksRowsAndMultiLineCells) {
  auto grid = EditGrid(4, 4);
  grid->SetCells(1, 1, "a");
  grid->SetCells(2, 1, "b");
  grid->SetCells(1, 2, "two\r\nlines");
  grid->SetCells(2, 2, "lone\rCR");
  grid->SelectCells(1, 1, 2, 2);
  grid->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "a\tb\r\n\"two\nlines\"\t\"lone\nCR\"\r\n");
  EXPECT_EQ(grid->ClipTopLeft().X, 1);
  EXPECT_EQ(grid->LastClipOperation(), coCopy);
  grid->SetCells(3, 3, "\"x\"\r\ny");
  grid->SelectCells(3, 3, 3, 3);
  grid->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "\"\"\"x\"\"\ny\"\t") << "quotes doubled inside a quoted cell";

  grid->SelectCells(1, 1, 3, 1);
  grid->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "a\tb\t\t") << "a one-row copy keeps the TAB after every cell";
}

// A merged block is one cell: every cell of it copies the block's value, a check box's state
// too, the base's box wherever the copy meets the block; a covered cell's own box stays hidden.
TEST(ClipboardCopy, ABlocksCellsCopyTheBasesCheckBox) {
  struct Case {
    bool BaseBox, BaseTicked, CoveredTicked;
    const char* Text;
    const char* Copied;
  };
  for (const Case& k : std::vector<Case>{{true, true, false, "", "Y\tY\t"},
                                         {true, false, true, "", "N\tN\t"},
                                         {false, false, true, "x", "x\tx\t"},
                                         {false, false, false, "", "\t\t"}}) {
    auto grid = EditGrid(4, 3);
    grid->AddCheckBox(2, 1, k.CoveredTicked, false);  // a box of the covered cell's own
    grid->MergeCells(1, 1, 2, 1);
    if (k.BaseBox) grid->AddCheckBox(1, 1, k.BaseTicked, false);
    grid->SetCells(1, 1, k.Text);
    grid->SelectCells(1, 1, 2, 1);
    grid->CopySelectionToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), k.Copied) << k.BaseBox << k.BaseTicked << k.CoveredTicked;
  }
  // the base row hidden: the block's row in view gives the hidden base's box
  auto grid = EditGrid(4, 4);
  grid->MergeCells(1, 1, 2, 2);
  grid->AddCheckBox(1, 1, true, false);
  grid->HideRow(1);
  grid->SelectCells(1, 1, 2, 1);
  grid->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "Y\tY\t");
}

// An HTML cell copied as plain text keeps its line-break tag's break inside its own field, so
// pasted anywhere its second line stays in the same cell.
TEST(ClipboardCopy, HTMLCellsAsPlainTextStayOneField) {
  auto grid = EditGrid(4, 4);
  grid->Navigation()->CopyHTMLTagsToClipboard = false;
  grid->SetCells(1, 1, "<b>a</b><br>b");
  grid->SetCells(2, 1, "next");
  grid->SelectCells(1, 1, 2, 1);
  grid->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "\"a\nb\"\tnext\t");
  auto target = EditGrid(4, 4);
  target->SelectCells(1, 1, 1, 1);
  target->PasteSelectionFromClipboard();
  EXPECT_EQ(target->Cells(2, 1), "next");
  EXPECT_EQ(target->Cells(1, 2), "");
}

// A line break written as LF alone (as workbook cells and delimited files hold it) stays inside
// its field as a CR LF or a lone CR does: pasted back, the cell below keeps its text.
TEST(ClipboardCopy, ALineFeedAloneStaysInsideItsField) {
  auto grid = EditGrid(4, 4);
  grid->SetCells(1, 1, "two\nlines");
  grid->SetCells(2, 1, "next");
  grid->SelectCells(1, 1, 2, 1);
  grid->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "\"two\nlines\"\tnext\t");
  auto target = EditGrid(4, 4);
  target->SetCells(1, 2, "keep");
  target->SelectCells(1, 1, 1, 1);
  target->PasteSelectionFromClipboard();
  EXPECT_EQ(target->Cells(1, 2), "keep");
  EXPECT_EQ(target->Cells(2, 1), "next");
}

// A copy the grid's own cell format refuses (cells beyond row 65535) raises before the
// clipboard changes, and the next copy still reaches the clipboard.
TEST(ClipboardCopy, ACopyTheCellFormatRefusesLeavesTheClipboardWorking) {
  Clipboard()->SetAsText("before");
  auto grid = EditGrid(2, 65537);
  grid->Navigation()->AllowFmtClipboard = true;
  grid->SetCells(1, 65536, "far");
  grid->SelectCells(1, 65535, 1, 65536);
  EXPECT_THROW(grid->CopySelectionToClipboard(), ERivGridError);
  EXPECT_EQ(Clipboard()->AsText(), "before");
  auto other = EditGrid(2, 2);
  other->SetCells(1, 1, "next");
  other->SelectCells(1, 1, 1, 1);
  other->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "next\t");
}

// The search's highlights and marks are no part of a cell's value: every entry a copy or a cut
// puts on the clipboard (text, rich text, the grid's own cells) is the one the cells gave before
// they were tagged.
TEST(ClipboardCopy, EveryEntryLeavesOutTheSearchsTags) {
  struct Case {
    const char* Name;
    void (TRivErodovOzar::*Copy)();
    void (TRivErodovOzar::*Op)();
  } cases[] = {
      {"copy of the selection", &TRivErodovOzar::CopySelectionToClipboard, &TRivErodovOzar::CopySelectionToClipboard},
      {"copy of the grid", &TRivErodovOzar::CopyToClipBoard, &TRivErodovOzar::CopyToClipBoard},
      {"cut of the selection", &TRivErodovOzar::CopySelectionToClipboard, &TRivErodovOzar::CutSelectionToClipboard},
      {"cut of the grid", &TRivErodovOzar::CopyToClipBoard, &TRivErodovOzar::CutToClipboard},
  };
  const char* formats[] = {"Rich Text Format", "TRivErodovOzar Cells"};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = EditGrid(3, 3);
    grid->SaveFixedCells = false;  // both copies start at the rich cell
    grid->Navigation()->AllowRTFClipboard = true;
    grid->Navigation()->AllowFmtClipboard = true;
    grid->SetCells(1, 1, "{\\rtf1 Anas anser}");
    grid->SetCells(2, 1, "Anser");
    grid->SetCells(1, 2, "x");
    grid->SelectCells(1, 1, 2, 2);
    (grid.get()->*k.Copy)();
    const String text = Clipboard()->AsText();
    std::vector<String> entries;
    for (const char* f : formats) entries.push_back(Clipboard()->AsFormat(f));
    ASSERT_NE(entries[0].find("Anas"), String::npos);

    grid->HilightInGrid(false, false, "an");
    grid->MarkInGrid(false, false, "ser");
    ASSERT_NE(grid->Cells(1, 1).find("<hi>"), String::npos);
    ASSERT_NE(grid->Cells(2, 1).find("<e>"), String::npos);
    (grid.get()->*k.Op)();
    EXPECT_EQ(Clipboard()->AsText(), text);
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(Clipboard()->AsFormat(formats[i]), entries[i]) << formats[i];
  }
}

TEST(ClipboardPaste, TextLandsCellForCellAndCounts) {
  auto source = EditGrid(4, 4);
  source->SetCells(1, 1, "x");
  source->SetCells(2, 1, "Ωμέγα");
  source->SetCells(1, 2, "two\r\nlines");
  source->SetCells(2, 2, "say \"hi\"\r\nthere");
  source->SelectCells(1, 1, 2, 2);
  source->CopySelectionToClipboard();

  auto target = EditGrid(5, 5);
  target->SelectCells(2, 2, 2, 2);
  int written = 0;
  target->OnClipboardAfterPasteCell = [&](TObject*, int, int, const String&) { ++written; };
  target->PasteSelectionFromClipboard();
  EXPECT_EQ(written, 4);
  EXPECT_EQ(target->Cells(3, 2), "Ωμέγα");
  EXPECT_EQ(target->Cells(2, 3), "two\r\nlines") << "the LF of a copied line break comes back as CR LF";
  EXPECT_EQ(target->Cells(3, 3), "say \"hi\"\r\nthere") << "quotes inside a multi-line cell";
  EXPECT_EQ(target->Cells(2, 2), "x");
}

TEST(ClipboardPaste, TextFromOtherProgramsWithLFLineEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"1\t2\n3\t4\n", "1,2/3,4"},
      // Quoted whole (a spreadsheet's cell with a line break and a doubled quote).
      {"\"a\n\"\"b\"\"\"\t2\n3\t4\n", "a\r\n\"b\",2/3,4"},
      // Only starting with a quote (an editor's line): no quoted field, the rows stay rows.
      {"\"1\" x\t2\n3\t4\n", "\"1\" x,2/3,4"},
  };
  for (const auto& [offered, block] : cases) {
    auto grid = EditGrid(4, 4);
    Clipboard()->SetAsText(offered);
    grid->SelectCells(1, 1, 1, 1);
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(Block(*grid, 1, 1, 2, 2), block) << offered;
    EXPECT_EQ(grid->Cells(1, 3), "") << "no extra blank line";
  }
}

// Texts that start with a quote, beside multi-line ones, copied and pasted back, and read by
// Python's csv module as a spreadsheet reads tab-separated text: every cell where it was.
TEST(ClipboardPaste, TextsStartingWithAQuoteBesideMultiLineCellsComeBackInPlace) {
  const std::vector<std::vector<String>> rows = {
      {"\"", "x\r\ny", "z"},
      {"\"a", "b", "c\r\nd"},
      {"\"q\" and", "\"two\"\r\nlines\"", "\"\""},
  };
  auto source = EditGrid(3, 3);
  source->SetFixedRows(0);
  source->SetFixedCols(0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) source->SetCells(c, r, rows[r][c]);
  source->CopyToClipBoard();
  auto target = EditGrid(3, 3);
  target->SetFixedRows(0);
  target->SetFixedCols(0);
  target->PasteFromClipboard();
  EXPECT_EQ(target->RowCount(), 3);
  String expected;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(target->Cells(c, r), rows[r][c]) << c << "," << r;
      expected += rows[r][c] + (c < 2 ? "|" : "/");
    }
  const String path = TempPath(".txt");
  WriteBytes(path, Clipboard()->AsText());
  EXPECT_EQ(Python("import csv, sys\n"
                   "rows = csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), dialect='excel-tab')\n"
                   "sys.stdout.write(''.join('|'.join(f.replace('\\n', '\\r\\n') for f in row) + '/' for row in rows))\n",
                   path),
            expected);
  std::remove(path.c_str());
}

TEST(ClipboardPaste, GrowthRulesAndInsert) {
  auto grid = EditGrid(3, 3);
  Clipboard()->SetAsText("a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
  grid->SelectCells(1, 1, 1, 1);
  grid->PasteSelectionFromClipboard();
  EXPECT_EQ(grid->ColCount(), 4) << "one more column at a time";
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(Block(*grid, 1, 1, 3, 3), "a,b,c/d,e,f/g,h,i");

  auto fixedSize = EditGrid(3, 3);
  fixedSize->Navigation()->AllowClipboardColGrow = false;
  fixedSize->Navigation()->AllowClipboardRowGrow = false;
  fixedSize->SelectCells(1, 1, 1, 1);
  fixedSize->PasteSelectionFromClipboard();
  EXPECT_EQ(fixedSize->ColCount(), 3);
  EXPECT_EQ(fixedSize->RowCount(), 3);
  EXPECT_EQ(Block(*fixedSize, 1, 1, 2, 2), "a,b/d,e") << "what lies outside the grid is dropped";

  // Under the last-row footer its row stays last; under a preview footer the last row is data.
  for (TFooterStyle style : {fsFixedLastRow, fsColumnPreview}) {
    SCOPED_TRACE(style == fsFixedLastRow ? "last-row footer" : "preview footer");
    auto footed = EditGrid(3, 3);
    footed->FloatingFooter()->SetFooterStyle(style);
    footed->FloatingFooter()->SetVisible(true);
    footed->SetCells(0, 2, "TOTAL");
    footed->SelectCells(1, 1, 1, 1);
    footed->PasteSelectionFromClipboard();
    EXPECT_EQ(Block(*footed, 1, 1, 3, 3), "a,b,c/d,e,f/g,h,i");
    EXPECT_EQ(footed->RowCount(), style == fsFixedLastRow ? 5 : 4);
    EXPECT_EQ(footed->Cells(0, style == fsFixedLastRow ? 4 : 2), "TOTAL");
  }

  auto inserting = EditGrid(2, 4);
  inserting->Navigation()->ClipboardPasteAction = paInsert;
  inserting->SetCells(1, 1, "below");
  Clipboard()->SetAsText("1\r\n2\r\n3\r\n");
  inserting->SelectCells(1, 1, 1, 1);
  inserting->PasteSelectionFromClipboard();
  EXPECT_EQ(inserting->RowCount(), 7);
  EXPECT_EQ(Block(*inserting, 1, 1, 1, 4), "1/2/3/below");

  auto readOnly = MakeGrid(3, 3);
  readOnly->SelectCells(1, 1, 1, 1);
  readOnly->PasteSelectionFromClipboard();
  EXPECT_EQ(readOnly->Cells(1, 1), "") << "a grid without editing takes no paste";
  readOnly->Navigation()->AllowClipboardAlways = true;
  readOnly->PasteSelectionFromClipboard();
  EXPECT_EQ(readOnly->Cells(1, 1), "1");
}

// A paste grows the grid one row early only where the fixed-last-row footer holds the grid's
// last row; under a preview footer the last row is data.
TEST(ClipboardPaste, RowsGrowBeforeTheFooterRowOnly) {
  struct Case {
    const char* name;
    bool visible;
    TFooterStyle style;
    int rows;
  };
  const Case cases[] = {
      {"no footer", false, fsFixedLastRow, 4},
      {"fixed last row", true, fsFixedLastRow, 5},
      {"column preview", true, fsColumnPreview, 4},
      {"custom preview", true, fsCustomPreview, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = EditGrid(3, 4);
    grid->FloatingFooter()->SetFooterStyle(c.style);
    grid->FloatingFooter()->SetVisible(c.visible);
    Clipboard()->SetAsText("a\r\nb\r\n");
    grid->SelectCells(1, 2, 1, 2);
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(grid->RowCount(), c.rows);
    EXPECT_EQ(Block(*grid, 1, 2, 1, 3), "a/b");
  }
}

// The footer rows hold totals, not records: the lines of a paste that reach them go into rows
// added above them (the footer rows moving down), or, without row growth, are dropped. The
// footer rows keep their texts and stay the last rows, under the floating footer's row as
// under fixed footer rows; as text and as the grid's own cells.
TEST(ClipboardPaste, LinesReachingTheFooterRowsGoAboveThem) {
  struct Case {
    const char* Name;
    bool Floating;
    int Footers;
    bool Grow, Cells;
    int Rows;            // the row count after the paste
    const char* Pasted;  // column 1 from row 3 down to the first footer row
  };
  const Case cases[] = {
      {"floating footer, text", true, 1, true, false, 7, "a/b/c"},
      {"floating footer, cells", true, 1, true, true, 7, "a/b/c"},
      {"one fixed footer row, text", false, 1, true, false, 7, "a/b/c"},
      {"one fixed footer row, cells", false, 1, true, true, 7, "a/b/c"},
      {"two fixed footer rows, text", false, 2, true, false, 8, "a/b/c"},
      {"two fixed footer rows, cells", false, 2, true, true, 8, "a/b/c"},
      {"no growth, text", false, 2, false, false, 6, "a"},
      {"no growth, cells", false, 2, false, true, 6, "a"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto source = EditGrid(3, 5);
    source->SetCells(1, 1, "a");
    source->SetCells(1, 2, "b");
    source->SetCells(1, 3, "c");
    source->Navigation()->AllowFmtClipboard = k.Cells;
    source->SelectCells(1, 1, 1, 3);
    source->CopySelectionToClipboard();
    auto grid = EditGrid(3, 6);
    grid->Navigation()->AllowFmtClipboard = k.Cells;
    grid->Navigation()->AllowClipboardRowGrow = k.Grow;
    if (k.Floating) {
      grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
      grid->FloatingFooter()->SetVisible(true);
    } else {
      grid->SetFixedFooters(k.Footers);
    }
    for (int f = 0; f < k.Footers; ++f) grid->SetCells(1, 6 - k.Footers + f, "TOTAL" + IntToStr(f));
    grid->SelectCells(1, 3, 1, 3);
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(grid->RowCount(), k.Rows);
    const int firstFooter = grid->RowCount() - k.Footers;
    EXPECT_EQ(Block(*grid, 1, 3, 1, firstFooter - 1), k.Pasted);
    for (int f = 0; f < k.Footers; ++f) EXPECT_EQ(grid->Cells(1, firstFooter + f), "TOTAL" + IntToStr(f));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

TEST(ClipboardPaste, OwnFormatCarriesPropertiesAndGraphicsThroughCut) {
  auto grid = EditGrid(5, 5);
  grid->Navigation()->AllowFmtClipboard = true;
  grid->SetCells(1, 1, "text");
  grid->SetCellBackColor(1, 1, clLime);
  grid->AddCheckBox(2, 1, true, false);
  grid->SelectCells(1, 1, 2, 1);
  grid->CutSelectionToClipboard();
  EXPECT_EQ(grid->Cells(1, 1), "");
  EXPECT_EQ(grid->LastClipOperation(), coCut);
  grid->SelectCells(2, 3, 2, 3);
  grid->PasteSelectionFromClipboard();
  EXPECT_EQ(grid->Cells(2, 3), "text");
  EXPECT_EQ(grid->GetCellBackColor(2, 3), clLime);
  bool state = false;
  EXPECT_TRUE(grid->GetCheckBoxState(3, 3, state));
  EXPECT_TRUE(state);

  // A damaged block is refused before the grid grows for it.
  Clipboard()->SetAsFormat("TRivErodovOzar Cells", String("TPF0\x0BTGridPropIO\0\x08ColCount\x04\xFF\xFF\0\0", 29));
  grid->SelectCells(4, 4, 4, 4);
  EXPECT_THROW(grid->PasteSelectionFromClipboard(), EReadError);
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->RowCount(), 5);
}

// A cut that takes the cells' properties along leaves no covered cell behind: a block wholly
// inside goes whole, with a covered cell in a hidden column, and its cells come back empty; a
// block the selection's corners do not widen to stays one block, emptied.
TEST(ClipboardCut, TakingThePropertiesLeavesEveryBlockWholeOrGone) {
  struct Case {
    const char* name;
    TGridRect block;  // real columns, rows 1 and 2
    int hidden;       // a real column hidden before the cut, or -1
    TGridRect sel;    // display columns
    bool staysMerged;
  } cases[] = {
      {"hidden column inside", {1, 1, 3, 2}, 2, {1, 1, 1, 1}, false},
      {"shown columns", {1, 1, 3, 2}, -1, {1, 1, 1, 1}, false},
      {"met in part", {2, 1, 3, 2}, -1, {1, 2, 2, 3}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto grid = EditGrid(5, 5);
    grid->Navigation()->AllowFmtClipboard = true;
    for (int c = 1; c < 5; ++c)
      for (int r = 1; r < 5; ++r) grid->SetCells(c, r, IntToStr(c) + IntToStr(r));
    grid->MergeCells(k.block.Left, k.block.Top, k.block.Right - k.block.Left + 1, k.block.Bottom - k.block.Top + 1);
    if (k.hidden >= 0) grid->HideColumn(k.hidden);
    grid->SelectCells(k.sel.Left, k.sel.Top, k.sel.Right, k.sel.Bottom);
    grid->CutSelectionToClipboard();
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
    grid->UnHideColumnsAll();
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
    EXPECT_EQ(grid->IsMergedCell(k.block.Left, 1), k.staysMerged);
    EXPECT_EQ(grid->Cells(k.block.Left, 1), "");
    EXPECT_EQ(grid->Cells(3, 2), "") << "a cell of the block shows an old text of its own";
  }
}

// All data cells of a grid copied in the grid's own format are a block like any other: the
// paste fills it at the target and keeps every cell it does not cover.
TEST(ClipboardPaste, AWholeGridOfCellsPastesAsABlock) {
  auto source = EditGrid(3, 3);
  source->SaveFixedCells = false;
  source->Navigation()->AllowFmtClipboard = true;
  source->SetCells(1, 1, "a");
  source->SetCells(2, 1, "b");
  source->SetCells(1, 2, "c");
  source->SetCells(2, 2, "d");
  source->SelectCells(1, 1, 2, 2);
  source->CopySelectionToClipboard();
  auto target = EditGrid(6, 6);
  target->Navigation()->AllowFmtClipboard = true;
  target->SetCells(5, 5, "keep");
  target->SelectCells(3, 3, 3, 3);
  target->PasteSelectionFromClipboard();
  EXPECT_EQ(target->ColCount(), 6);
  EXPECT_EQ(target->RowCount(), 6);
  EXPECT_EQ(Block(*target, 3, 3, 4, 4), "a,b/c,d");
  EXPECT_EQ(target->Cells(5, 5), "keep");
}

// Pasted onto a merged block it cannot keep every value in, a whole grid of cells is refused as
// any block is: nothing raised, the grid neither grown nor changed.
TEST(ClipboardPaste, AWholeGridOfCellsOntoAMergedBlockIsRefusedLikeAnyBlock) {
  auto source = EditGrid(4, 4);
  source->SaveFixedCells = false;
  source->Navigation()->AllowFmtClipboard = true;
  for (int r = 1; r < 4; ++r)
    for (int c = 1; c < 4; ++c) source->SetCells(c, r, IntToStr(c) + IntToStr(r));
  source->SelectCells(1, 1, 3, 3);
  source->CopySelectionToClipboard();
  auto target = EditGrid(6, 6);
  target->Navigation()->AllowFmtClipboard = true;
  target->MergeCells(4, 4, 2, 2);
  target->SetCells(4, 4, "B");
  target->SelectCells(4, 4, 4, 4);
  EXPECT_NO_THROW(target->PasteSelectionFromClipboard());
  EXPECT_EQ(target->ColCount(), 6);
  EXPECT_EQ(target->RowCount(), 6);
  EXPECT_EQ(Block(*target, 3, 3, 5, 5), ",,/,B,B/,B,B");
}

// A node is its graphic in column 0: cut as a cell it goes as RemoveNode takes it, and the
// grid counts no node, whether the paste then writes the cells or a merged block refuses them.
TEST(ClipboardPaste, ANodeCutAsACellIsCountedNoMore) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "paste refused" : "pasted");
    auto grid = EditGrid(5, 6);
    grid->SetFixedCols(0);
    grid->Navigation()->AllowFmtClipboard = true;
    grid->SetCells(1, 1, "a");
    grid->SetCells(1, 2, "b");
    grid->AddNode(1, 2);
    grid->SelectCells(0, 1, 1, 2);
    grid->CutSelectionToClipboard();
    if (refused) grid->MergeCells(2, 3, 2, 2);
    grid->SelectCells(2, 3, 2, 3);
    grid->PasteSelectionFromClipboard();
    EXPECT_FALSE(grid->HasNodes());
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
  }
}

TEST(ClipboardPaste, PasteAndCutAreOneUndoStepEach) {
  auto grid = EditGrid(4, 4);
  std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
  grid->SetUndoRedo(undo.get());
  grid->SetCells(1, 1, "old");
  Clipboard()->SetAsText("a\tb\r\nc\td\r\n");
  grid->SelectCells(1, 1, 1, 1);
  grid->PasteSelectionFromClipboard();
  EXPECT_EQ(Block(*grid, 1, 1, 2, 2), "a,b/c,d");
  grid->SelectCells(1, 1, 2, 1);
  grid->CutSelectionToClipboard();
  EXPECT_EQ(Block(*grid, 1, 1, 2, 2), ",/c,d");
  undo->Undo();
  EXPECT_EQ(Block(*grid, 1, 1, 2, 2), "a,b/c,d");
  undo->Undo();
  EXPECT_EQ(Block(*grid, 1, 1, 2, 2), "old,/,");
  grid->SetUndoRedo(nullptr);
}

TEST(SmartPaste, FillsRepeatsAndContinuesSeries) {
  auto grid = EditGrid(6, 8);
  grid->Navigation()->AllowSmartClipboard = true;
  Clipboard()->SetAsText("v");
  grid->SelectCells(1, 1, 3, 4);
  grid->PasteSelectionFromClipboard();
  EXPECT_EQ(Block(*grid, 1, 1, 3, 4), "v,v,v/v,v,v/v,v,v/v,v,v");

  struct Series {
    String first, second;
    std::vector<String> expected;
  };
  const std::vector<Series> cases = {
      {"1", "3", {"1", "3", "5", "7", "9", "11"}},
      {"1.5", "2", {"1.50", "2.00", "2.50", "3.00", "3.50", "4.00"}},
      {"2024-11-30", "2024-12-30", {"2024-11-30", "2024-12-30", "2025-01-30", "2025-02-28", "2025-03-30", "2025-04-30"}},
      {"2023-02-28", "2024-02-28", {"2023-02-28", "2024-02-28", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-28"}},
      {"10:00:00", "10:30:00", {"10:00:00", "10:30:00", "11:00:00", "11:30:00", "12:00:00", "12:30:00"}},
      {"ab", "cd", {"ab", "cd", "ab", "cd", "ab", "cd"}},
  };
  TFormatSettings saved = FormatSettings;
  FormatSettings.DateSeparator = '-';
  FormatSettings.ShortDateFormat = "yyyy/mm/dd";
  for (const Series& s : cases) {
    auto column = EditGrid(2, 8);
    column->Navigation()->AllowSmartClipboard = true;
    Clipboard()->SetAsText(s.first + "\r\n" + s.second + "\r\n");
    column->SelectCells(1, 1, 1, 6);
    column->PasteSelectionFromClipboard();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(column->Cells(1, 1 + i), s.expected[static_cast<size_t>(i)]) << s.first << " " << i;
  }
  FormatSettings = saved;
}

TEST(ClipboardKeys, ShortcutsRunTheOperationsWhenAllowed) {
  auto grid = EditGrid(4, 4);
  grid->SetCells(1, 1, "k");
  grid->SelectCells(1, 1, 1, 1);
  grid->Perform(WM_KEYDOWN, 'C', 0);
  Clipboard()->SetAsText("untouched");
  grid->Navigation()->AllowClipboardShortCuts = true;
  SetKeyDown(VK_CONTROL, true);
  grid->Perform(WM_KEYDOWN, 'C', 0);
  EXPECT_EQ(Clipboard()->AsText(), "k\t");
  grid->SelectCells(2, 2, 2, 2);
  bool asked = false;
  grid->OnClipboardPaste = [&](TObject*, bool& Allow) {
    asked = true;
    Allow = false;
  };
  grid->Perform(WM_KEYDOWN, 'V', 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(grid->Cells(2, 2), "") << "a refused paste does nothing";
  grid->OnClipboardPaste = nullptr;
  grid->Perform(WM_KEYDOWN, 'V', 0);
  EXPECT_EQ(grid->Cells(2, 2), "k");
  SetKeyDown(VK_CONTROL, false);
  SetKeyDown(VK_SHIFT, true);
  grid->Perform(WM_KEYDOWN, VK_DELETE, 0);
  SetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(grid->Cells(2, 2), "") << "Shift+Delete cuts";
  EXPECT_EQ(grid->RowCount(), 4);
}

TEST(ClipboardKeys, TheCharactersOfTheShortcutsAreNoTyping) {
  auto grid = EditGrid(4, 4);
  grid->Navigation()->AllowClipboardShortCuts = true;
  grid->SetCells(1, 1, "12");
  grid->SelectCells(1, 1, 1, 1);
  int pressed = 0;
  grid->OnKeyPress = [&](TObject*, char&) { ++pressed; };
  SetKeyDown(VK_CONTROL, true);
  for (const auto& [key, ch] : {std::pair{'C', 3}, std::pair{'V', 22}, std::pair{'X', 24}}) {
    grid->Perform(WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    grid->Perform(WM_CHAR, static_cast<WPARAM>(ch), 0);
    EXPECT_FALSE(grid->EditMode) << "no editor opens for character " << ch;
  }
  EXPECT_EQ(pressed, 0);
  // In an open editor of numbers the characters neither beep nor change the text.
  SetKeyDown(VK_CONTROL, false);
  grid->OnGetEditorType = [](TObject*, int, int, TEditorType& Editor) { Editor = edNumeric; };
  grid->SetCells(1, 1, "12");
  grid->Perform(WM_KEYDOWN, VK_F2, 0);
  ASSERT_TRUE(grid->EditMode);
  Application->Hooks.Beeps = 0;
  SetKeyDown(VK_CONTROL, true);
  for (WPARAM ch : {3, 22, 24}) grid->InplaceEditor()->Perform(WM_CHAR, ch, 0);
  SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(Application->Hooks.Beeps, 0);
  EXPECT_EQ(grid->InplaceEditor()->Text(), "12");
  grid->OnKeyPress = nullptr;
}

}  // namespace
