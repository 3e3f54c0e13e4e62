// The data grid's core and cell access: starting values, fixed counts kept always, the
// integral height, the save range, typed values, finding cells, headers and cell graphics.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <functional>

#include "RivGridFixture.h"
#include "classlib/StringList.h"
#include "grid/interaction/GridDragScroll.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/print/PrintSettings.h"
#include "grid/tools/GridFilter.h"

using namespace rivgrid;

namespace {

class TRepaintCountingGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  void Invalidate() override {
    ++Repaints;
    TRivErodovOzar::Invalidate();
  }
  int Repaints = 0;
};

// The view settings repaint the grid when set; UpdateXYOffset stores without repainting, and
// the colours of highlighted text and the design helper only when they change.
TEST(RivCore, ViewSettingsRepaintTheGridWhenSet) {
  std::unique_ptr<TRepaintCountingGrid> grid(New<TRepaintCountingGrid>(nullptr));
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> set;
    bool repaints;
  };
  const Case cases[] = {
      {"ActiveCellShow", [](TRivErodovOzar& g) { g.SetActiveCellShow(true); }, true},
      {"ActiveCellColor", [](TRivErodovOzar& g) { g.SetActiveCellColor(0x3050F0); }, true},
      {"ActiveCellColorTo", [](TRivErodovOzar& g) { g.SetActiveCellColorTo(0x3050F0); }, true},
      {"XYOffset", [](TRivErodovOzar& g) { g.SetXYOffset(TPoint{4, 3}); }, true},
      {"UpdateXYOffset", [](TRivErodovOzar& g) { g.UpdateXYOffset(5, 6); }, false},
      {"HighlightColor", [](TRivErodovOzar& g) { g.SetHighlightColor(0x00FFFF); }, true},
      {"HighlightColor again", [](TRivErodovOzar& g) { g.SetHighlightColor(0x00FFFF); }, false},
      {"HighlightTextColor", [](TRivErodovOzar& g) { g.SetHighlightTextColor(0x0000FF); }, true},
      {"ShowDesignHelper", [](TRivErodovOzar& g) { g.SetShowDesignHelper(false); }, true},
      {"ShowDesignHelper again", [](TRivErodovOzar& g) { g.SetShowDesignHelper(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->Repaints = 0;
    c.set(*grid);
    EXPECT_EQ(grid->Repaints > 0, c.repaints);
  }
  EXPECT_TRUE(grid->ActiveCellShow());
  EXPECT_EQ(grid->ActiveCellColor(), 0x3050F0);
  EXPECT_EQ(grid->XYOffset(), (TPoint{5, 6}));
  EXPECT_EQ(grid->HighlightColor(), 0x00FFFF);
  EXPECT_EQ(grid->HighlightTextColor(), 0x0000FF);
  EXPECT_FALSE(grid->ShowDesignHelper());
}

TEST(RivCore, NewGridStartsWithTheDocumentedValues) {
  auto grid = MakeGrid();
  std::unique_ptr<TGrid> fresh(New<TGrid>(nullptr));
  EXPECT_EQ(fresh->RowCount(), 10);
  EXPECT_EQ(fresh->ColCount(), 5);
  EXPECT_EQ(fresh->FixedRows(), 1);
  EXPECT_EQ(fresh->FixedCols(), 1);
  EXPECT_EQ(fresh->DefaultRowHeight(), 22);
  EXPECT_EQ(fresh->FixedRowHeight(), 22);
  EXPECT_EQ(fresh->RowHeights(0), 22);
  EXPECT_EQ(fresh->RowHeights(9), 22);
  EXPECT_EQ(fresh->Width(), 400);
  EXPECT_EQ(fresh->Height(), 250);
  EXPECT_EQ(fresh->AllRowCount(), 10);
  EXPECT_EQ(fresh->NumHiddenRows(), 0);
  EXPECT_EQ(fresh->NumHiddenColumns(), 0);
  for (int c = 0; c < 512; ++c) ASSERT_FALSE(fresh->IsHiddenColumn(c)) << c;
  EXPECT_EQ(fresh->Version(), "5.7.0.1");
  EXPECT_EQ(fresh->GetVersionNr(), 84344833);
  EXPECT_EQ(fresh->VersionString(), "5.7.0.1 Jan, 2011");
  EXPECT_EQ(fresh->FloatFormat, "%.2f");
  EXPECT_EQ(fresh->CheckTrue, "Y");
  EXPECT_EQ(fresh->CheckFalse, "N");
  EXPECT_EQ(fresh->FilterDropDownClear, "(All)");
  EXPECT_EQ(fresh->Delimiter(), '\0');
  EXPECT_TRUE(fresh->SaveFixedCells);
  EXPECT_FALSE(fresh->SaveHiddenCells);
  EXPECT_TRUE(fresh->ShowNullDates);
  EXPECT_TRUE(fresh->WordWrap());
  EXPECT_EQ(fresh->DefaultAlignment(), taLeftJustify);
  EXPECT_EQ(fresh->ActiveCellColor(), 0x808080);
  EXPECT_EQ(fresh->SelectionColor, 0xEACAB6);
  EXPECT_EQ(fresh->Look(), glXP);
  EXPECT_EQ(fresh->GroupColumn(), -1);
  EXPECT_EQ(fresh->FixedFont()->Name(), "Tahoma");
  EXPECT_TRUE(fresh->FixedFont()->Style().Contains(fsBold));
  EXPECT_TRUE(fresh->ActiveCellFont()->Style().Contains(fsBold));
}

TEST(RivCore, FixedRowAlwaysKeepsOneFixedRowAndRestoresTheAskedCount) {
  auto grid = MakeGrid();
  grid->SetFixedRowAlways(true);
  grid->SetRowCount(1);
  EXPECT_EQ(grid->TCustomGrid::FixedRows(), 0);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_TRUE(grid->IsFixed(2, 0));  // every cell of the only row counts as fixed
  grid->SetRowCount(5);
  EXPECT_EQ(grid->TCustomGrid::FixedRows(), 1);

  grid->SetRowCount(2);
  grid->SetFixedRows(3);
  EXPECT_EQ(grid->TCustomGrid::FixedRows(), 1);
  EXPECT_EQ(grid->FFixedRowsMin, 3);
  grid->SetRowCount(4);
  EXPECT_EQ(grid->FixedRows(), 3);

  // Rows that come by insertion or by adding bring the fixed rows back as the count does.
  for (const bool add : {false, true}) {
    SCOPED_TRACE(add ? "AddRow" : "InsertRows");
    grid->SetFixedRows(1);
    grid->SetRowCount(1);
    ASSERT_EQ(grid->TCustomGrid::FixedRows(), 0);
    if (add)
      grid->AddRow();
    else
      grid->InsertRows(1, 1);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->TCustomGrid::FixedRows(), 1);
    EXPECT_TRUE(grid->IsFixed(2, 0));
    EXPECT_FALSE(grid->IsFixed(2, 1));
  }
}

TEST(RivCore, FixedCountsOutsideTheGridFailWithoutFixedRowAlways) {
  auto grid = MakeGrid(3, 2);
  EXPECT_THROW(
      {
        try {
          grid->SetFixedRows(2);
        } catch (const EInvalidGridOperation& e) {
          EXPECT_STREQ(e.what(), "Fixed row count must be less than row count");
          throw;
        }
      },
      EInvalidGridOperation);
  EXPECT_THROW(grid->SetFixedCols(3), EInvalidGridOperation);
  EXPECT_THROW(grid->SetFixedCols(-1), EInvalidGridOperation);
  EXPECT_EQ(grid->FixedRows(), 1);
}

TEST(RivCore, CountsKeepTheirBookkeeping) {
  auto grid = MakeGrid();
  grid->SetRowCount(50);
  grid->SetRowCount(12);
  EXPECT_EQ(grid->FMaxRowCount, 50);
  EXPECT_EQ(grid->FNormalRowCount, 12);
  grid->HideRows(3, 4);
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_EQ(grid->AllRowCount(), 12);
  grid->SetRowCount(12);
  EXPECT_EQ(grid->AllRowCount(), 14);
  EXPECT_EQ(grid->NumHiddenRows(), 2);
}

// A smaller count cuts what reaches past it: a merged block ends at the last column or row
// that stays (its text kept, no covered cell left outside it) and a node at the last row. The
// cut cells come back when the count grows again; a block or a node among them that reached
// further than the cells back ends at the last of them, and a covered cell cut off its block
// comes back plain.
TEST(RivCore, CountsCuttingAndBringingBackBlocksAndNodesKeepThemWhole) {
  struct Case {
    const char* Name;
    int Cols, Rows;
    std::function<void(TGrid&)> Make;
    std::vector<std::pair<bool, int>> Counts;  // (columns?, count), one after another
  };
  const std::vector<Case> cases = {
      {"columns cut through a block", 6, 6, [](TGrid& g) { g.MergeCells(2, 1, 3, 2); }, {{true, 4}, {true, 6}}},
      {"a block cut whole, columns back in part", 6, 5, [](TGrid& g) { g.MergeCells(3, 1, 2, 1); },
       {{true, 3}, {true, 4}, {true, 6}}},
      {"a block cut whole, rows back in part", 5, 10, [](TGrid& g) { g.MergeCells(1, 7, 1, 3); },
       {{false, 7}, {false, 8}, {false, 10}}},
      {"rows cut through a node", 5, 10, [](TGrid& g) { g.AddNode(5, 4); }, {{false, 7}, {false, 10}}},
      {"a node cut whole, rows back", 5, 10, [](TGrid& g) { g.AddNode(7, 3); }, {{false, 7}, {false, 8}, {false, 10}}},
      {"a hidden column among the cut", 8, 4, [](TGrid& g) { g.HideColumn(6); }, {{true, 5}, {true, 8}}},
      {"hidden columns kept and cut", 8, 4, [](TGrid& g) { g.HideColumns(1, 2); g.HideColumn(6); }, {{true, 3}, {true, 6}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(k.Cols, k.Rows);
    FillNamed(*grid);
    k.Make(*grid);
    for (const auto& [columns, count] : k.Counts) {
      if (columns)
        grid->SetColCount(count);
      else
        grid->SetRowCount(count);
      for (const String& broken : grid->CheckGridRules())
        ADD_FAILURE() << (columns ? "columns " : "rows ") << count << ": " << broken;
    }
  }
  // The block keeps its text in what stays of it; the node keeps the rows that stay.
  auto grid = MakeGrid(6, 6);
  grid->MergeCells(2, 1, 3, 2);
  grid->SetCells(2, 1, "B");
  grid->SetColCount(4);
  EXPECT_EQ(grid->CellSpan(2, 1), Point(1, 1));
  EXPECT_EQ(grid->Cells(3, 2), "B");
  // A hidden column among the cut goes with them and comes back shown; one before them stays hidden.
  auto hidden = MakeGrid(8, 3);
  FillNamed(*hidden);
  hidden->HideColumn(1);
  hidden->HideColumn(6);
  hidden->SetColCount(4);
  EXPECT_EQ(hidden->AllColCount(), 5);
  EXPECT_TRUE(hidden->IsHiddenColumn(1));
  EXPECT_EQ(hidden->Cells(4, 1), "4:1");  // columns are real
  hidden->SetColCount(6);
  EXPECT_EQ(hidden->AllColCount(), 7);
  EXPECT_EQ(hidden->Cells(6, 1), "6:1");
  EXPECT_FALSE(hidden->IsHiddenColumn(6));
  auto nodes = MakeGrid(5, 10);
  nodes->AddNode(5, 4);
  nodes->SetRowCount(7);
  EXPECT_EQ(nodes->GetNodeSpan(5), 2);
}

TEST(RivCore, IntegralHeightFillsTheHeightWithWholeRows) {
  auto grid = MakeGrid(3, 30);
  grid->SetDefaultColWidth(40);
  grid->SetBounds(0, 0, 400, 250);
  grid->SetIntegralHeight(true);
  EXPECT_EQ(grid->Height(), 250 + 2 - (248 % 22)) << "switching it on corrects the height at once";  // 246
  grid->SetBounds(0, 0, 400, 250);
  EXPECT_EQ(grid->Height(), 246);
  grid->BorderStyle = bsNone;
  grid->SetBounds(0, 0, 400, 250);
  EXPECT_EQ(grid->Height(), 250 - (250 % 22));
  grid->BorderStyle = bsSingle;
  grid->SetColCount(30);  // now a horizontal scroll bar takes room
  grid->SetBounds(0, 0, 400, 250);
  EXPECT_EQ(grid->Height(), 250 + 2 - ((250 - TCustomGrid::ScrollBarSize - 2) % 22));
  grid->SetIntegralHeight(false);
  grid->SetBounds(0, 0, 400, 250);
  EXPECT_EQ(grid->Height(), 250);
}

TEST(RivCore, SaveRangeLeavesOutFixedFootersAndRightColumnsOnlyWithoutSaveFixedCells) {
  auto grid = MakeGrid(6, 8);
  grid->SetFixedFooters(1);
  grid->SetFixedRightCols(2);
  struct Case {
    bool SaveFixed;
    int StartCol, StartRow, EndCol, EndRow, Cols, Rows;
  };
  for (Case c : {Case{true, 0, 0, 5, 7, 6, 8}, Case{false, 1, 1, 3, 6, 3, 6}}) {
    grid->SaveFixedCells = c.SaveFixed;
    EXPECT_EQ(grid->SaveStartCol(), c.StartCol);
    EXPECT_EQ(grid->SaveStartRow(), c.StartRow);
    EXPECT_EQ(grid->SaveEndCol(), c.EndCol);
    EXPECT_EQ(grid->SaveEndRow(), c.EndRow);
    EXPECT_EQ(grid->SaveColCount(), c.Cols);
    EXPECT_EQ(grid->SaveRowCount(), c.Rows);
  }
}

TEST(RivCore, UsedCellsIsTheBlockOfNonEmptyCells) {
  auto grid = MakeGrid();
  EXPECT_EQ(grid->UsedCells(), (TGridRect{0, 0, 0, 0}));
  grid->SetCells(3, 2, "x");
  grid->SetCells(1, 7, "y");
  grid->SetCells(9, 9, "beyond the columns");
  EXPECT_EQ(grid->UsedCells(), (TGridRect{1, 2, 3, 7}));
}

TEST(RivCells, TextsOfEveryLengthComeBackWhole) {
  auto grid = MakeGrid(3, 3);
  const String texts[] = {"", "1", String(14, 'a'), String(15, 'b'), String(16, 'c'), String(300, 'd'),
                          String("nul\0inside", 10)};
  for (const String& text : texts) {
    grid->SetCells(1, 1, "previous text that is long enough for the heap");
    grid->SetCells(1, 1, text);
    EXPECT_EQ(grid->Cells(1, 1), text);
    grid->SetCells(2, 2, grid->Cells(1, 1));  // copied, not shared
    grid->SetCells(1, 1, "");
    EXPECT_EQ(grid->Cells(2, 2), text);
  }
  grid->Rows(2)->Assign(grid->Rows(0));
  EXPECT_EQ(grid->Cells(2, 2), "");
}

TEST(RivCells, IntegersReadTrimmedAndRefuseOtherText) {
  auto grid = MakeGrid();
  struct Case {
    const char* Text;
    int Value;
  };
  for (Case c : {Case{" 42 ", 42}, Case{"", 0}, Case{"-", 0}, Case{"-7", -7}}) {
    grid->SetCells(1, 1, c.Text);
    EXPECT_EQ(grid->GetCellInteger(1, 1), c.Value) << c.Text;
  }
  for (const char* bad : {"4x", "1.5", "x"}) {
    grid->SetCells(1, 1, bad);
    try {
      grid->GetCellInteger(1, 1);
      ADD_FAILURE() << bad;
    } catch (const ERivGridError& e) {
      EXPECT_STREQ(e.what(), "Cell does not contain integer value");
    }
    EXPECT_EQ(grid->Cells(1, 1), bad);
  }
  grid->SetCellInteger(2, 2, -15);
  EXPECT_EQ(grid->Cells(2, 2), "-15");
}

TEST(RivCells, FloatsReadFinancialTextUnderTheLocale) {
  auto grid = MakeGrid();
  FormatSettings.DecimalSeparator = '.';
  FormatSettings.ThousandSeparator = ',';
  struct Case {
    const char* Text;
    long double Value;
  };
  for (Case c : {Case{"(1,234.5)", -1234.5L}, Case{"-2.25", -2.25L}, Case{" 3 ", 3}, Case{"", 0}, Case{"-", 0},
                 Case{"1e3", 1000}}) {
    grid->SetCells(1, 1, c.Text);
    EXPECT_EQ(grid->GetCellFloat(1, 1), c.Value) << c.Text;
  }
  for (const char* bad : {"x", "4x", "1.2.3"}) {
    grid->SetCells(1, 1, bad);
    try {
      grid->GetCellFloat(1, 1);
      ADD_FAILURE() << bad;
    } catch (const ERivGridError& e) {
      EXPECT_STREQ(e.what(), "Cell does not contain a float value");
    }
  }
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  grid->SetCells(1, 1, "(1.234,5)");
  EXPECT_EQ(grid->GetCellFloat(1, 1), -1234.5L);
  ResetFormatSettings();

  grid->SetCellFloat(2, 2, 3.14159);
  EXPECT_EQ(grid->Cells(2, 2), "3.14");
  // A hidden row is read by its real index.
  grid->SetCells(1, 4, "2.5");
  grid->HideRow(4);
  EXPECT_EQ(grid->GetAllCellFloat(1, 4), 2.5L);
}

TEST(RivCells, DatesWideTextsAndFindingCells) {
  auto grid = MakeGrid();
  grid->SetCellDate(1, 1, 0);
  EXPECT_EQ(grid->Cells(1, 1), DateToStr(0));
  grid->ShowNullDates = false;
  grid->SetCellDate(1, 1, 0);
  EXPECT_EQ(grid->Cells(1, 1), "");
  grid->SetCellDate(1, 1, 40000);
  EXPECT_EQ(grid->Cells(1, 1), DateToStr(40000));
  grid->SetCellTime(1, 2, 0.5);
  EXPECT_EQ(grid->Cells(1, 2), TimeToStr(0.5));

  grid->SetWideCell(2, 1, u"\u00e9t\u00e9");
  EXPECT_EQ(grid->GetWideCell(2, 1), u"\u00e9t\u00e9");
  EXPECT_FALSE(grid->IsWideCell(2, 1));
  grid->SetCells(2, 2, "|\\xx");
  EXPECT_TRUE(grid->IsWideCell(2, 2));

  grid->SetCells(3, 5, "needle");
  grid->SetCells(1, 6, "needle");
  grid->SetCells(4, 3, "Needle");
  grid->SetCells(2, 8, "hidden");
  grid->HideRow(8);
  int col = -1, row = -1;
  EXPECT_TRUE(grid->IsCell("needle", col, row));
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 5);
  col = row = -1;
  EXPECT_FALSE(grid->IsCell("hidden", col, row));
  EXPECT_EQ(col, -1);
}

// A covered cell of a merged block shows the block's text: IsCell finds the block, never the
// text the covered cell held before the merge, also while the base's row is hidden.
TEST(RivCells, IsCellFindsWhatAMergedBlockShows) {
  for (const bool baseHidden : {false, true}) {
    SCOPED_TRACE(baseHidden ? "base row hidden" : "base row shown");
    auto grid = MakeGrid(4, 6);
    FillNamed(*grid);
    grid->MergeCells(1, 1, 2, 3);  // columns 1..2, rows 1..3
    grid->SetCells(1, 1, "BLOCK");
    if (baseHidden) grid->HideRow(1);
    int col = -1, row = -1;
    EXPECT_FALSE(grid->IsCell("2:2", col, row)) << "found at " << col << "," << row << " showing " << grid->Cells(col, row);
    ASSERT_TRUE(grid->IsCell("BLOCK", col, row));
    EXPECT_EQ(grid->Cells(col, row), "BLOCK");
    EXPECT_EQ(Point(col, row), baseHidden ? Point(1, 1) : Point(1, 1));
  }
}

TEST(RivCells, HeadersAreWrittenIntoTheFixedCells) {
  auto grid = MakeGrid(4, 4);
  grid->SetCells(3, 0, "old");
  TStringList headers;
  headers.Add("corner");
  headers.Add("two\\nlines");
  grid->SetColumnHeaders(&headers);
  EXPECT_EQ(grid->Cells(0, 0), "corner");
  EXPECT_EQ(grid->Cells(1, 0), "two\rlines");
  EXPECT_EQ(grid->Cells(3, 0), "");  // the header row was cleared first
  grid->ColumnHeaders()->Add("third");  // a change in place is shown at once
  EXPECT_EQ(grid->Cells(2, 0), "third");
  grid->RowHeaders()->Add("h0");
  grid->RowHeaders()->Add("h1");
  EXPECT_EQ(grid->Cells(0, 1), "h1");
  grid->SetLookupItems(nullptr);
  EXPECT_EQ(grid->LookupItems()->Count(), 0);
}

TEST(RivCells, CellGraphicsKeepEmptyCellsEmptyAndReplaceTheOldGraphic) {
  auto grid = MakeGrid();
  TCountedGraphic::Freed = 0;
  AttachCounted(*grid, 2, 2);
  TCellGraphic* g = grid->CreateCellGraphic(2, 2);
  EXPECT_EQ(TCountedGraphic::Freed, 1);
  EXPECT_EQ(grid->Cells(2, 2), "");
  EXPECT_EQ(grid->GetCellGraphic(2, 2), g);
  EXPECT_EQ(grid->GetCellType(2, 2), ctNone);  // a new graphic is of no kind yet
  g->CellType = ctCheckBox;
  EXPECT_EQ(grid->GetCellType(2, 2), ctCheckBox);
  EXPECT_EQ(grid->GetCellType(-1, 2), ctEmpty);
  EXPECT_EQ(grid->GetCellGraphic(3, 3), nullptr);
  g->CellType = ctImageList;
  g->CellIndex = 4;
  EXPECT_EQ(grid->GetCellGraphicObjectValue(2, 2), 4);
  EXPECT_EQ(grid->GetCellGraphicObjectValue(3, 3), -1);
}

TEST(RivCells, RowCheckBoxesUnderHotmailRowSelect) {
  auto grid = MakeGrid();
  grid->MouseActions()->SetHotmailRowSelect(true);
  EXPECT_EQ(grid->GetCellType(0, 3), ctRowCheckBox);
  EXPECT_EQ(grid->GetCellGraphic(0, 0)->CellAngle, 0);
}

TEST(RivCells, LinksAreShownWithTheFirstPrefixOfTheList) {
  auto grid = MakeGrid();
  grid->SetCells(1, 1, "see www.a.org or http://b.org");
  EXPECT_EQ(grid->Cells(1, 1), "see www.a.org or http://b.org");
  grid->SetURLShowInText(true);
  const String shown = grid->Cells(1, 1);
  EXPECT_NE(shown.find("<a href=\"http://b.org\">"), String::npos) << shown;
  EXPECT_EQ(shown.find("<a href=\"www"), String::npos) << shown;
  EXPECT_EQ(grid->GetRawCellText(1, 1), "see www.a.org or http://b.org");
}

TEST(RivCore, HiddenRowsPropertiesAreFreedWithTheGrid) {
  TCountedGraphic::Freed = 0;
  {
    auto grid = MakeGrid();
    grid->SetCells(1, 3, "x");
    AttachCounted(*grid, 1, 3);
    AttachCounted(*grid, 2, 5);
    grid->HideRow(3);
    grid->SetRowCount(4);  // row 5 now lies beyond the count
  }
  EXPECT_EQ(TCountedGraphic::Freed, 2);
}

TEST(RivCore, AssignCopiesSettingsAndCellsButNotFixedColAlways) {
  auto source = MakeGrid(4, 6);
  FillNamed(*source);
  source->SetFixedColAlways(true);
  source->SetFixedRowAlways(true);
  source->SetColWidths(2, 90);
  auto dest = MakeGrid();
  dest->Assign(source.get());
  EXPECT_EQ(dest->ColCount(), 4);
  EXPECT_EQ(dest->RowCount(), 6);
  EXPECT_TRUE(dest->FixedRowAlways());
  EXPECT_FALSE(dest->FixedColAlways());
  EXPECT_EQ(dest->ColWidths(2), 90);
  EXPECT_EQ(dest->Cells(3, 5), "3:5");
  TStringList notAGrid;
  dest->Assign(&notAGrid);  // ignored
  EXPECT_EQ(dest->Cells(3, 5), "3:5");
}

// Row 9 of a 10-row grid holds the footer texts; the floating footer shows it.
TEST(RivCore, FloatingFooterRowStaysLastThroughRowChanges) {
  struct Case {
    const char* name;
    std::function<void(TGrid&)> change;
    std::vector<String> rowsFrom7;  // column 0 from row 7 to the last row
  };
  const Case cases[] = {
      {"AddRow", [](TGrid& g) { g.AddRow(); }, {"r7", "r8", "", "TOTAL"}},
      {"InsertRows at the end", [](TGrid& g) { g.InsertRows(g.RowCount(), 1); }, {"r7", "r8", "", "TOTAL"}},
      {"RowCount up", [](TGrid& g) { g.SetRowCount(12); }, {"r7", "r8", "", "", "TOTAL"}},
      {"RowCount down", [](TGrid& g) { g.SetRowCount(8); }, {"TOTAL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->SetCells(0, 9, "TOTAL");
    TCellGraphic* footerGraphic = grid->CreateCellGraphic(1, 9);
    grid->FloatingFooter()->SetVisible(true);
    c.change(*grid);
    std::vector<String> texts;
    for (int r = 7; r < grid->RowCount(); ++r) texts.push_back(grid->Cells(0, r));
    EXPECT_EQ(texts, c.rowsFrom7);
    EXPECT_EQ(grid->GetCellGraphic(1, grid->RowCount() - 1), footerGraphic);
  }
}

// A row appended is a data row: the footer rows, fixed ones too, stay the last rows.
TEST(RivCore, AppendRowKeepsTheFooterRowsLast) {
  struct Case {
    const char* Name;
    bool Floating;
    int FixedFooters;
    const char* Column0;
  };
  const Case cases[] = {
      {"no footer row", false, 0, "r0 r1 r2 F -"},
      {"one fixed footer row", false, 1, "r0 r1 r2 - F"},
      {"two fixed footer rows", false, 2, "r0 r1 - r2 F"},
      {"floating footer", true, 0, "r0 r1 r2 - F"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(2, 4);
    FillNamed(*grid);
    grid->SetCells(0, 3, "F");
    if (k.Floating) grid->FloatingFooter()->SetVisible(true);
    grid->SetFixedFooters(k.FixedFooters);
    grid->AppendRow();
    String column0;
    for (int r = 0; r < grid->RowCount(); ++r) column0 += (r > 0 ? " " : "") + (grid->Cells(0, r).empty() ? String("-") : grid->Cells(0, r));
    EXPECT_EQ(column0, k.Column0);
  }
}

// The row count cut and grown again, by steps: the footer row of a visible floating footer
// stays last, and the data rows it passes keep their texts, cut rows coming back with them.
// Fixed footer rows alone are rows like any other to the count.
TEST(RivCore, FooterRowsThroughRowCountShrinkAndGrowLoseNoRow) {
  const auto column0 = [](TGrid& g) {
    String s;
    for (int r = 0; r < g.RowCount(); ++r) s += (r > 0 ? " " : "") + (g.Cells(0, r).empty() ? String("-") : g.Cells(0, r));
    return s;
  };
  struct Step {
    int Rows;
    const char* Column0;
  };
  struct Case {
    const char* Name;
    bool Floating;
    int FixedFooters;
    std::vector<Step> Steps;
  };
  const std::vector<Step> floating = {{6, "r0 r1 r2 r3 r4 F"},
                                      {9, "r0 r1 r2 r3 r4 r5 r6 r7 F"},
                                      {12, "r0 r1 r2 r3 r4 r5 r6 r7 r8 - - F"},
                                      {8, "r0 r1 r2 r3 r4 r5 r6 F"},
                                      {12, "r0 r1 r2 r3 r4 r5 r6 r7 r8 - - F"},
                                      {10, "r0 r1 r2 r3 r4 r5 r6 r7 r8 F"}};
  const Case cases[] = {
      {"floating footer", true, -1, floating},
      {"floating footer and two fixed footer rows", true, 2, floating},
      {"two fixed footer rows",
       false,
       2,
       {{6, "r0 r1 r2 r3 r4 r5"}, {12, "r0 r1 r2 r3 r4 r5 r6 r7 r8 F - -"}, {10, "r0 r1 r2 r3 r4 r5 r6 r7 r8 F"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(2, 10);
    FillNamed(*grid);
    grid->SetCells(0, 9, "F");
    TCellGraphic* footerGraphic = grid->CreateCellGraphic(1, 9);
    if (k.Floating) grid->FloatingFooter()->SetVisible(true);
    if (k.FixedFooters >= 0) grid->SetFixedFooters(k.FixedFooters);
    for (const Step& s : k.Steps) {
      SCOPED_TRACE(s.Rows);
      grid->SetRowCount(s.Rows);
      EXPECT_EQ(column0(*grid), s.Column0);
      if (k.Floating) {
        EXPECT_EQ(grid->GetCellGraphic(1, s.Rows - 1), footerGraphic);
      }
    }
    EXPECT_EQ(grid->Cells(1, 5), "1:5");
  }
}

// A block reaching from the last data row into the footer row, and one above it, through a
// count that shrinks and grows: the footer row moves with its texts, and the block reaching
// into it, whose rows no longer follow one another, leaves its text in each of its cells
// instead of covering cells away from its base; the other block stays as it was.
TEST(RivCore, ABlockReachingIntoTheFooterRowStaysWholeThroughTheRowCount) {
  for (const int rows : {9, 12}) {
    SCOPED_TRACE(rows);
    auto grid = MakeGrid(4, 10);
    FillNamed(*grid);
    grid->FloatingFooter()->SetVisible(true);
    grid->MergeCells(2, 8, 2, 2);
    grid->SetCells(2, 8, "LOW");
    grid->MergeCells(1, 2, 2, 2);
    grid->SetCells(1, 2, "HIGH");
    grid->SetRowCount(rows);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    const int footer = rows - 1;
    EXPECT_EQ(grid->Cells(0, footer), "r9");
    for (int c = 2; c <= 3; ++c) {
      EXPECT_EQ(grid->Cells(c, footer), "LOW") << c;
      EXPECT_EQ(grid->BaseCell(c, footer), Point(c, footer)) << c;
      if (rows > 10) {
        EXPECT_EQ(grid->Cells(c, 8), "LOW") << c;
        EXPECT_EQ(grid->BaseCell(c, 9), Point(c, 9)) << "a row between, no block's: " << c;
      }
    }
    EXPECT_EQ(grid->BaseCell(2, 3), Point(1, 2));
    EXPECT_EQ(grid->Cells(2, 3), "HIGH");
  }
}

// A preview footer shows the current row; the last row holds data, and rows are added after it.
TEST(RivCore, RowsAreAddedAfterTheLastRowUnderAPreviewFooter) {
  const std::pair<const char*, std::function<void(TGrid&)>> cases[] = {
      {"AddRow", [](TGrid& g) { g.AddRow(); }},
      {"InsertRows at the end", [](TGrid& g) { g.InsertRows(g.RowCount(), 1); }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->FloatingFooter()->SetFooterStyle(fsColumnPreview);
    grid->FloatingFooter()->SetVisible(true);
    change(*grid);
    EXPECT_EQ(grid->RowCount(), 11);
    EXPECT_EQ(grid->Cells(0, 9), "r9");
    EXPECT_EQ(grid->Cells(0, 10), "");
  }
}

TEST(RivCore, FloatingFooterIsOneDefaultRowHigh) {
  auto grid = MakeGrid();
  EXPECT_EQ(grid->FloatingFooter()->Height(), 22);
  grid->SetDefaultRowHeight(30);
  EXPECT_EQ(grid->FloatingFooter()->Height(), 30);
  grid->FloatingFooter()->SetVisible(true);
  EXPECT_GT(grid->FooterPanel()->Height(), 20);
}

TEST(RivCore, AssignCopiesEverySettingsObject) {
  struct Case {
    const char* name;
    std::function<void(TGrid&)> set;
    std::function<bool(TGrid&)> copied;
  };
  const Case cases[] = {
      {"SortSettings",
       [](TGrid& g) {
         g.SortSettings()->Column = 3;
         g.SortSettings()->SetShow(true);
       },
       [](TGrid& g) { return g.SortSettings()->Column == 3 && g.SortSettings()->Show(); }},
      {"PrintSettings", [](TGrid& g) { g.PrintSettings()->TitleText = "Sites"; },
       [](TGrid& g) { return g.PrintSettings()->TitleText == "Sites"; }},
      {"HTMLSettings", [](TGrid& g) { g.HTMLSettings()->Width = 80; }, [](TGrid& g) { return g.HTMLSettings()->Width == 80; }},
      {"Filter", [](TGrid& g) { g.Filter()->FilterOfColumn(2)->Condition = ">5"; },
       [](TGrid& g) { return g.Filter()->Count() == 1 && g.Filter()->Items(0)->Condition == ">5"; }},
      {"FilterDropDown", [](TGrid& g) { g.FilterDropDown()->Height = 77; },
       [](TGrid& g) { return g.FilterDropDown()->Height == 77; }},
      {"DragScrollOptions", [](TGrid& g) { g.DragScrollOptions()->Active = true; },
       [](TGrid& g) { return g.DragScrollOptions()->Active; }},
      {"DragDropSettings", [](TGrid& g) { g.DragDropSettings()->OleEntireRows = true; },
       [](TGrid& g) { return g.DragDropSettings()->OleEntireRows; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = MakeGrid();
    auto dest = MakeGrid();
    c.set(*source);
    ASSERT_FALSE(c.copied(*dest));
    dest->Assign(source.get());
    EXPECT_TRUE(c.copied(*dest));
  }
}

TEST(RivCore, ScrollBarAlwaysKeepsTheBarWhileEverythingFits) {
  auto grid = MakeGrid(3, 3);
  EXPECT_FALSE(grid->ScrollInfo(SB_VERT).Visible);
  const int width = grid->ClientWidth();
  grid->SetScrollBarAlways(saVert);
  EXPECT_TRUE(grid->ScrollInfo(SB_VERT).Visible);
  EXPECT_FALSE(grid->ScrollInfo(SB_HORZ).Visible);
  EXPECT_EQ(grid->ClientWidth(), width - TCustomGrid::ScrollBarSize);
  EXPECT_EQ(grid->ScrollInfo(SB_VERT).Max, 0) << "nothing to scroll";
  grid->SetScrollBarAlways(saBoth);
  EXPECT_TRUE(grid->ScrollInfo(SB_HORZ).Visible);
  auto copy = MakeGrid(3, 3);
  copy->Assign(grid.get());
  EXPECT_TRUE(copy->ScrollInfo(SB_HORZ).Visible && copy->ScrollInfo(SB_VERT).Visible);
  grid->SetScrollBarAlways(saNone);
  EXPECT_FALSE(grid->ScrollInfo(SB_VERT).Visible);
  EXPECT_EQ(grid->ClientWidth(), width);
}

TEST(RivCore, RowsComingToAGridOfFixedRowsBringTheSelectionBack) {
  auto grid = MakeGrid(4, 5);
  grid->SetFixedRowAlways(true);
  grid->SelectCells(1, 2, 2, 3);
  grid->HideSelection();
  grid->SetRowCount(1);
  ASSERT_TRUE(grid->SelectionHidden());
  grid->SetRowCount(6);
  EXPECT_FALSE(grid->SelectionHidden());
  EXPECT_LT(grid->Selection().Bottom, grid->RowCount());
}

// The drop target installed before loading takes the settings' accept flags once loaded.
TEST(RivCore, LoadingGivesTheDropTargetTheAcceptFlags) {
  auto grid = MakeGrid();
  TDragDropSettings* settings = grid->DragDropSettings();
  settings->SetOleDropTarget(true);
  settings->OleAcceptText = false;
  settings->OleAcceptURLs = false;
  grid->Loaded();
  TGridDropTarget* target = grid->OleDropTargetObject();
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(target->AcceptText);
  EXPECT_TRUE(target->AcceptFiles);
  EXPECT_FALSE(target->AcceptURLs);
}

}  // namespace

// A row or column count no table reaches is refused with a grid error and the grid as it was,
// before any memory is claimed for it; the largest count taken still works.
TEST(RivCore, CountsFarBeyondAnyTableAreRefusedWithTheGridAsItWas) {
  const auto peakKiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  enum TWay { Rows, Cols, InsertedRows, InsertedCols };
  struct Case {
    TWay way;
    int value;
  };
  // Insertions add to the count: an int sum past the largest would wrap to a small count.
  const Case cases[] = {{Rows, INT_MAX},         {Rows, MaxGridCount + 1},        {Rows, 1 << 30},
                        {Cols, INT_MAX},         {Cols, MaxGridCount + 1},        {InsertedRows, INT_MAX},
                        {InsertedRows, MaxGridCount}, {InsertedCols, INT_MAX}, {InsertedCols, MaxGridCount}};
  const long before = peakKiB();
  for (const Case k : cases) {
    SCOPED_TRACE(IntToStr(k.way) + " " + IntToStr(k.value));
    auto grid = MakeGrid(4, 5);
    FillNamed(*grid);
    try {
      switch (k.way) {
        case Rows: grid->SetRowCount(k.value); break;
        case Cols: grid->SetColCount(k.value); break;
        case InsertedRows: grid->InsertRows(1, k.value); break;
        case InsertedCols: grid->InsertCols(1, k.value); break;
      }
      ADD_FAILURE() << "taken";
    } catch (const EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message, "Grid too large for operation");
    }
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->Cells(3, 4), "3:4");
  }
  EXPECT_LT(peakKiB() - before, 256 * 1024) << "no memory claimed for the counts refused";
  auto grid = MakeGrid(2, 2);
  grid->SetRowCount(MaxGridCount);
  EXPECT_EQ(grid->RowCount(), MaxGridCount);
  grid->SetRowCount(3);
  EXPECT_EQ(grid->RowCount(), 3);
}

// A grid that keeps its fixed row (or column) always still has it when the rows (columns)
// shrink to that one: the headers go into it, old ones cleared, as with any fixed row.
TEST(RivCells, HeadersGoIntoTheFixedLineKeptAlways) {
  for (bool columns : {true, false}) {
    SCOPED_TRACE(columns ? "column headers" : "row headers");
    auto grid = MakeGrid(4, 4);
    if (columns) {
      grid->SetFixedRowAlways(true);
      grid->SetRowCount(1);
      ASSERT_EQ(grid->FixedRows(), 1);
    } else {
      grid->SetFixedColAlways(true);
      grid->SetColCount(1);
      ASSERT_EQ(grid->FixedCols(), 1);
    }
    grid->SetCells(0, 0, "old");
    TStringList headers;
    headers.Add("new");
    if (columns) grid->SetColumnHeaders(&headers);
    else grid->SetRowHeaders(&headers);
    EXPECT_EQ(grid->Cells(0, 0), "new");
  }
}

// A merged block among the header cells is one cell: a list giving it two texts is refused
// whole (no header written, the block keeps its text); one giving it one text is written.
TEST(RivCells, HeadersGiveAMergedBlockOneTextOrAreRefused) {
  struct Case {
    bool Columns;
    std::vector<const char*> Entries;
    const char* Block;   // the block's text afterwards
    const char* Corner;  // cell (0, 0) afterwards
  };
  const Case cases[] = {{true, {"A", "B", ""}, "block", "corner"},  {true, {"A", "B", "B"}, "B", "A"},
                        {true, {"A", "B"}, "block", "corner"},       {false, {"", "x", "y"}, "block", "corner"},
                        {false, {"", "x", "x"}, "x", ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << (k.Columns ? "columns " : "rows ") << k.Entries.size() << " entries, last '" << k.Entries.back() << "'");
    auto grid = MakeGrid(4, 4);
    grid->SetFixedCols(1);
    grid->SetCells(0, 0, "corner");
    if (k.Columns) grid->MergeCells(1, 0, 2, 1);
    else grid->MergeCells(0, 1, 1, 2);
    grid->SetCells(k.Columns ? 1 : 0, k.Columns ? 0 : 1, "block");
    TStringList headers;
    for (const char* e : k.Entries) headers.Add(e);
    if (k.Columns) grid->SetColumnHeaders(&headers);
    else grid->SetRowHeaders(&headers);
    EXPECT_EQ(k.Columns ? grid->Cells(2, 0) : grid->Cells(0, 2), k.Block);
    EXPECT_EQ(grid->Cells(0, 0), k.Corner);
  }
}
