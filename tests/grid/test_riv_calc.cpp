// The grid's column and row statistics, numbering and automatic sizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "grid/model/RivErodovOzar.h"
#include "grid/paint/ControlLook.h"
#include "grid/paint/FloatingFooter.h"
#include "support/HostileNumbers.h"

namespace {

class Calc : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.reset(New<TRivErodovOzar>(nullptr));
    grid->SetColCount(3);
    grid->SetRowCount(5);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
  }
  void Column(int ACol, std::vector<String> Texts) {
    for (size_t i = 0; i < Texts.size(); ++i) grid->SetCells(ACol, static_cast<int>(i) + 1, Texts[i]);
  }
  std::vector<String> ColumnTexts(int ACol) {
    std::vector<String> t;
    for (int r = 1; r < grid->RowCount(); ++r) t.push_back(grid->Cells(ACol, r));
    return t;
  }
  // A canvas with the grid's font.
  TCanvas* Measure() {
    bitmap.Canvas()->Font()->Assign(grid->Font());
    return bitmap.Canvas();
  }
  std::unique_ptr<TRivErodovOzar> grid;
  TBitmap bitmap{1, 1};
};

// Each hostile number beside a 1: the words that are no number are skipped, the others add up
// as doubles (the digit texts rounded to the nearest double); nothing raises while the first
// cell of the range holds a number, and a cell's own float format never raises either.
TEST_F(Calc, HostileNumbersInTheStatisticsAndTheFloatFormat) {
  grid->OnGetFloatFormat = [](TObject*, int, int, bool& IsFloat, String&) { IsFloat = true; };
  for (const THostileNumber& n : kHostileNumbers) {
    SCOPED_TRACE(n.Name);
    Column(1, {"1", n.Text});
    const double counted = std::isfinite(n.Value) && n.Text[0] != 'N' ? n.Value : 0.0;
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 2), 1 + counted);
    EXPECT_DOUBLE_EQ(grid->ColumnAvg(1, 1, 2), (1 + counted) / 2);
    const bool skipped = !std::isfinite(n.Value) || n.Text[0] == 'N';
    EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 2), skipped ? 1.0 : std::max(1.0, counted));
    EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 2), skipped ? 1.0 : std::min(1.0, counted));
    for (const char* format : {"%.2f", "%d", "%n", "%.3e", "%m"}) {
      grid->FloatFormat = format;
      EXPECT_NO_THROW(grid->GetFormattedCellText(1, 2)) << format;
    }
  }
  grid->FloatFormat = "%.2f";
}

// Each hostile number in a cell drawn with a float format: the autosizes raise nothing, the
// column takes the width of the text as drawn (formatted), and the row one line.
TEST_F(Calc, HostileNumbersThroughTheAutosizes) {
  grid->OnGetFloatFormat = [](TObject*, int, int, bool& IsFloat, String& Format) {
    IsFloat = true;
    Format = "%.2f";
  };
  grid->SetWordWrap(false);
  const int line = Measure()->TextHeight("gh");
  for (const THostileNumber& n : kHostileNumbers) {
    SCOPED_TRACE(n.Name);
    grid->SetCells(1, 1, n.Text);
    const String drawn = grid->GetFormattedCellText(1, 1);
    EXPECT_NO_THROW(grid->AutoSizeCol(1));
    EXPECT_EQ(grid->ColWidths(1), 2 * 2 + Measure()->TextWidth(drawn) + 2 + 2) << drawn;
    EXPECT_NO_THROW(grid->AutoSizeCells(false, 0, 0));
    EXPECT_GE(grid->ColWidths(1), Measure()->TextWidth(drawn));
    EXPECT_NO_THROW(grid->AutoSizeRow(1));
    EXPECT_EQ(grid->RowHeights(1), 2 * 2 + line + 2);
    EXPECT_NO_THROW(grid->AutoSizeRows(false, 0));
    EXPECT_EQ(grid->RowHeights(1), line + line / 8);
  }
}

TEST_F(Calc, ColumnStatisticsSkipNonNumbers) {
  Column(1, {"1", "x", "2.5", ""});
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 4), 3.5);
  EXPECT_DOUBLE_EQ(grid->ColumnAvg(1, 1, 4), 0.875);
  EXPECT_DOUBLE_EQ(grid->ColumnAvg(1, 5, 4), 0);
  EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 4), 2.5);
  EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 4), 0);  // the empty cell reads 0
  Column(2, {"-3", "7", "", "2"});
  EXPECT_DOUBLE_EQ(grid->ColumnMin(2, 1, 2), -3);
  // The first cell must hold a number.
  try {
    grid->ColumnMin(1, 2, 4);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Cell does not contain a float value");
  }
  EXPECT_THROW(grid->ColumnMax(1, 2, 4), Exception);

  double seen = -1;
  grid->OnGroupCalc = [&](TObject*, int ACol, int From, int To, double& Res) {
    seen = ACol * 100 + From * 10 + To;
    Res = 42;
  };
  EXPECT_DOUBLE_EQ(grid->ColumnCustomCalc(1, 2, 3), 42);
  EXPECT_DOUBLE_EQ(seen, 123);
}

// Numbers the search footer highlighted are still numbers: the statistics and the typed reads
// take the text without the highlight's tags.
TEST_F(Calc, HighlightedNumbersAreStillNumbers) {
  Column(1, {"12", "3", "21", "100"});
  grid->HilightInGrid(false, false, "1");
  grid->MarkInGrid(false, false, "2");
  ASSERT_NE(grid->Cells(1, 1), "12");
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 4), 136);
  EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 4), 3);
  EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 4), 100);
  EXPECT_EQ(grid->GetCellInteger(1, 3), 21);
  EXPECT_DOUBLE_EQ(static_cast<double>(grid->GetCellFloat(1, 4)), 100);
}

TEST_F(Calc, RowStatistics) {
  grid->SetColCount(5);
  for (int c = 1; c < 5; ++c) grid->SetCells(c, 2, std::vector<String>{"", "4", "y", "-1", "3"}[static_cast<size_t>(c)]);
  EXPECT_DOUBLE_EQ(grid->RowSum(2, 1, 4), 6);
  EXPECT_DOUBLE_EQ(grid->RowAvg(2, 1, 4), 1.5);
  EXPECT_DOUBLE_EQ(grid->RowMin(2, 1, 4), -1);
  EXPECT_DOUBLE_EQ(grid->RowMax(2, 1, 4), 4);
  // Empty or reversed ranges give 0 instead of dividing by nothing.
  EXPECT_DOUBLE_EQ(grid->RowSum(2, 4, 1), 0);
  EXPECT_DOUBLE_EQ(grid->RowAvg(2, 4, 1), 0);
  EXPECT_DOUBLE_EQ(grid->RowAvg(2, 3, 2), 0);
  EXPECT_THROW(grid->RowMin(2, 2, 4), Exception);
}

TEST_F(Calc, MergedCellsCountOnceAtTheirBase) {
  Column(1, {"1", "2", "4", "8"});
  grid->MergeCells(1, 2, 1, 2);  // rows 2 and 3 become one cell holding "2"
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 4), 11);
}

// A block merged across rows with one of its rows hidden still counts once, at its base: the
// whole column (hidden rows read too) keeps the base's value and leaves the covered cell out,
// and the shown rows count what the grid shows, a covered row cut off from its hidden base
// being a cell of its own.
TEST_F(Calc, MergedBlocksCountOnceWithOneOfTheirRowsHidden) {
  struct Case {
    const char* name;
    int hidden;        // real row hidden; the block covers rows 3 and 4 of column 1
    double wholeSum;   // rows 1..10, hidden row included
    double shownSum;   // the shown rows
  };
  // Rows 1..10 hold 1..10; the block leaves row 4 out: 55 - 4.
  const Case cases[] = {
      {"base row hidden", 3, 51, 51},     // shown: 1 2 5..10 and the block's 3 in row 4
      {"covered row hidden", 4, 51, 51},  // shown: 1 2 3 5..10
      {"row above hidden", 2, 51, 49},    // shown: 1 3 5..10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    grid->SetRowCount(11);
    for (int r = 1; r <= 10; ++r) grid->SetCells(1, r, IntToStr(r));
    grid->MergeCells(1, 3, 1, 2);
    ASSERT_DOUBLE_EQ(grid->ColumnSum(1, 1, 10), 51);
    grid->HideRow(c.hidden);
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 10), c.wholeSum);
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 9), c.shownSum);
    EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 10), 10);
  }
}

// A block split while one of its rows is hidden leaves that row a plain cell: counted over the
// whole column while hidden, and shown again as a cell of its own.
TEST_F(Calc, ABlockSplitOverAHiddenRowLeavesThatRowPlain) {
  grid->SetRowCount(8);
  for (int r = 1; r < 8; ++r) grid->SetCells(1, r, IntToStr(r));
  grid->HideRow(3);
  grid->MergeCells(1, 2, 1, 3);  // real rows 2 to 5, hidden row 3 inside
  grid->SplitCells(1, 2);
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 7), 28);
  grid->UnHideRowsAll();
  EXPECT_TRUE(grid->IsBaseCell(1, 3));
  EXPECT_FALSE(grid->IsMergedCell(1, 3));
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 7), 28);
}

// Numbers near the largest double: a sum that comes back into range and an average of two
// such numbers are what they are, not an infinity met on the way.
TEST_F(Calc, SumsNearTheLargestDoubleComeBackIntoRange) {
  Column(1, {"1e308", "1e308", "-1e308", ""});
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 3), 1e308);
  EXPECT_DOUBLE_EQ(grid->ColumnAvg(1, 1, 2), 1e308);
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 2), HUGE_VAL) << "a sum out of range stays infinite";
  grid->SetCells(1, 2, "1e308");
  grid->SetCells(2, 2, "1e308");
  EXPECT_DOUBLE_EQ(grid->RowAvg(2, 1, 2), 1e308);
}

// Rows and columns outside the grid hold nothing: a range reaching from the smallest to the
// largest integer walks only the rows there are (hidden ones included), and the average still
// divides by the whole range's count.
TEST_F(Calc, RangesReachingOutsideTheGridAreCutToItsRows) {
  struct TCounting : TRivErodovOzar {
    using TRivErodovOzar::TRivErodovOzar;
    int Rows = 0;
    void ExportNotification(TGridExportState State, int) override {
      if (State == esExportNextRow && ++Rows > 100) throw Exception("walked past the grid");
    }
  };
  std::unique_ptr<TCounting> counting(New<TCounting>(nullptr));
  counting->SetColCount(3);
  counting->SetRowCount(5);
  for (int r = 1; r < 5; ++r) counting->SetCells(1, r, IntToStr(r));
  counting->HideRow(2);
  EXPECT_DOUBLE_EQ(counting->ColumnSum(1, INT_MIN, INT_MAX), 10);
  EXPECT_DOUBLE_EQ(counting->ColumnMax(1, 1, INT_MAX), 4);
  EXPECT_DOUBLE_EQ(counting->ColumnAvg(1, 1, INT_MAX), 10.0 / INT_MAX);
  EXPECT_DOUBLE_EQ(counting->ColumnAvg(1, INT_MIN, INT_MAX), 10.0 / 4294967296.0);
  EXPECT_LE(counting->Rows, 4 * counting->AllRowCount());
  for (int c = 0; c < 3; ++c) counting->SetCells(c, 3, IntToStr(c + 1));
  EXPECT_DOUBLE_EQ(counting->RowSum(3, INT_MIN, INT_MAX), 6);
  EXPECT_DOUBLE_EQ(counting->RowMin(3, 0, INT_MAX), 1);
}

TEST_F(Calc, AutoNumbering) {
  grid->AutoNumberCol(0);
  EXPECT_EQ(ColumnTexts(0), (std::vector<String>{"1", "2", "3", "4"}));
  grid->AutoNumberDirection = sdDescending;
  grid->AutoNumberCol(0);
  EXPECT_EQ(ColumnTexts(0), (std::vector<String>{"4", "3", "2", "1"}));
  grid->AutoNumberDirection = sdAscending;
  Column(2, {"keep", "", "", ""});
  grid->AutoNumberStart = 1;
  grid->AutoNumberCol(2);
  EXPECT_EQ(ColumnTexts(2), (std::vector<String>{"keep", "2", "3", "4"}));
  grid->AutoNumberStart = 0;
  grid->AutoNumberOffset = 10;
  grid->AutoNumberRow(0);
  EXPECT_EQ(grid->Cells(1, 0), "11");
  EXPECT_EQ(grid->Cells(2, 0), "12");
}

TEST_F(Calc, ColumnSizingFollowsTheTextAndTheLimits) {
  grid->SetCells(1, 1, "a rather long text for one cell");
  grid->SetCells(1, 2, "short");
  grid->AutoSizeCol(1);
  const int fitted = grid->ColWidths(1);
  const int text = Measure()->TextWidth("a rather long text for one cell");
  EXPECT_EQ(fitted, 2 * 2 + text + 2 + 2);
  grid->AutoSizeCol(1, 10);
  EXPECT_EQ(grid->ColWidths(1), fitted + 10);

  // A cell drawn in a larger font needs more room.
  grid->OnGetCellColor = [](TObject*, int ARow, int, TGridDrawState, TBrush*, TFont* AFont) {
    if (ARow == 1) AFont->SetSize(AFont->Size() * 2);
  };
  grid->AutoSizeCol(1);
  EXPECT_GT(grid->ColWidths(1), fitted + text / 2);
  grid->OnGetCellColor = nullptr;

  grid->MaxColWidth = 50;
  grid->AutoSizeCol(1);
  EXPECT_EQ(grid->ColWidths(1), 50);
  grid->MaxColWidth = 0;

  // Grow only: a column wider than its text keeps its width.
  grid->SetColWidths(2, 300);
  grid->SizeGrowOnly = true;
  grid->AutoSizeColumns(false);
  EXPECT_EQ(grid->ColWidths(2), 300);
  grid->SizeGrowOnly = false;
  grid->AutoSizeColumns(false);
  EXPECT_LT(grid->ColWidths(2), 300);
}

// A column leaves room for the buttons its cells show: an always-visible combo button, and the
// filter button of the filter row when the column has something to filter on.
TEST_F(Calc, ColumnSizingMakesRoomForComboAndFilterButtons) {
  grid->SetCells(1, 0, "a long heading");
  Column(1, {"1", "2", "3", "4"});
  grid->AutoSizeCol(1);
  const int plain = grid->ColWidths(1);

  grid->OnHasComboBox = [](TObject*, int ACol, int ARow, bool& Has) { Has = ACol == 1 && ARow == 0; };
  grid->AutoSizeCol(1);
  EXPECT_EQ(grid->ColWidths(1), plain) << "combo buttons show only while always visible";
  grid->ControlLook()->SetDropDownAlwaysVisible(true);
  grid->AutoSizeCol(1);
  EXPECT_EQ(grid->ColWidths(1), plain + 16);
  grid->ControlLook()->SetDropDownAlwaysVisible(false);

  grid->FilterDropDownAuto = true;
  grid->AutoSizeCol(1);
  EXPECT_EQ(grid->ColWidths(1), plain + 12);
  grid->ColumnSize()->Rows = arNormal;  // the filter row is not measured
  grid->AutoSizeCol(1);
  EXPECT_LT(grid->ColWidths(1), plain);
}

// A graphic that fills its cell's width sizes the column by its own width, not by the cell's
// width it is drawn across: sizing the column again leaves it as it is.
TEST_F(Calc, ColumnSizingByAGraphicFillingTheCellKeepsItsWidth) {
  TBitmap bmp(60, 10);
  grid->AddBitmap(1, 1, &bmp, false, haFull, vaTop);
  const int lines = 2 * grid->GridLineWidth();
  const int expected = 2 * 2 + (60 - lines - 2 - 2) + lines + 2;
  for (int pass = 1; pass <= 2; ++pass) {
    grid->AutoSizeCol(1);
    EXPECT_EQ(grid->ColWidths(1), expected) << "pass " << pass;
  }
  grid.reset();  // before the bitmap its cell shows
}

TEST_F(Calc, RowSizingCountsLines) {
  grid->SetCells(1, 1, "one\r\ntwo\r\nthree");
  grid->AutoSizeRow(1);
  const int h = Measure()->TextHeight("gh");
  EXPECT_EQ(grid->RowHeights(1), 2 * 2 + 3 * h + 2);
  grid->SizeRowToLines(2, 2, 4);
  EXPECT_EQ(grid->RowHeights(2), 4 + 2 * (h + h / 8));

  // A zoomed grid draws its cells' fonts larger, and sizes its rows for them.
  grid->SetZoomFactor(6);
  grid->AutoSizeRow(1);
  TCanvas* measure = Measure();
  measure->Font()->SetSize(measure->Font()->Size() + 6);
  const int zh = measure->TextHeight("gh");
  EXPECT_GT(zh, h);
  EXPECT_EQ(grid->RowHeights(1), 2 * 2 + 3 * zh + 2);
}

// Sizing a row to its lines measures a line in the font the row's first data cell is drawn in,
// whatever the other cells' fonts; rows sized by their lines without word wrap follow it.
TEST_F(Calc, RowsSizedToLinesTakeTheFontOfTheFirstDataCell) {
  grid->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush*, TFont* AFont) {
    if ((ARow == 2 && ACol == 1) || (ARow == 3 && ACol == 2)) AFont->SetSize(AFont->Size() * 3);
  };
  TCanvas* canvas = Measure();
  const int h = canvas->TextHeight("gh");
  canvas->Font()->SetSize(canvas->Font()->Size() * 3);
  const int big = canvas->TextHeight("gh");
  ASSERT_GT(big, h);
  grid->SetWordWrap(false);
  grid->AutoSizeRows(false, 0);
  EXPECT_EQ(grid->RowHeights(1), h + h / 8);
  EXPECT_EQ(grid->RowHeights(2), big + big / 8) << "column 1 is the first data column";
  EXPECT_EQ(grid->RowHeights(3), h + h / 8) << "another column's font does not count";
  grid->SizeRowToLines(2, 2, 3);
  EXPECT_EQ(grid->RowHeights(2), 3 + 2 * (big + big / 8));
}

// HTML and rich-text cells are sized by what they show, not by their raw characters.
TEST_F(Calc, SizingMeasuresHTMLAndRichTextAsDrawn) {
  struct Case {
    const char* text;
    bool wordWrap;
  };
  const Case cases[] = {
      {"<b>a</b><br>b<br>c", false},
      {"<b>a</b><br>b<br>c", true},
      {"{\\rtf1\\ansi a\\par b\\par c}", false},
  };
  grid->EnableHTML = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    grid->SetWordWrap(c.wordWrap);
    grid->SetCells(1, 1, c.text);
    grid->SetColWidths(1, 300);
    const TSize drawn = grid->GetCellTextSize(1, 1, false, false);
    ASSERT_LT(drawn.cx, Measure()->TextWidth(c.text) / 2);
    grid->AutoSizeCol(1);
    EXPECT_EQ(grid->ColWidths(1), 2 * 2 + drawn.cx + 2 + 2);
    grid->AutoSizeRow(1);
    EXPECT_EQ(grid->RowHeights(1), 2 * 2 + drawn.cy + 2);
    EXPECT_GT(drawn.cy, 2 * Measure()->TextHeight("gh")) << "three lines";
  }
}

// A cell merged across rows is left out of each row's height: its text has the block's rows.
TEST_F(Calc, RowSizingLeavesOutCellsMergedAcrossRows) {
  grid->SetCells(1, 1, "one\r\ntwo\r\nthree");
  grid->SetCells(2, 1, "x");
  grid->MergeCells(1, 1, 1, 3);
  grid->AutoSizeRow(1);
  const int h = Measure()->TextHeight("gh");
  EXPECT_EQ(grid->RowHeights(1), 2 * 2 + h + 2);
}

TEST_F(Calc, AutoFitColumnsFillsTheWidth) {
  grid->SetBounds(0, 0, 400, 300);
  grid->SetScrollBars(ssNone);
  for (int c = 0; c < 3; ++c) grid->SetColWidths(c, 50 + 10 * c);
  grid->AutoFitColumns(true);
  EXPECT_EQ(grid->ColWidths(0) + grid->ColWidths(1) + grid->ColWidths(2), 400);
  EXPECT_LT(grid->ColWidths(0), grid->ColWidths(2));  // proportions kept
  // Columns that fill the width exactly stay as they are.
  const std::vector<int> before{grid->ColWidths(0), grid->ColWidths(1), grid->ColWidths(2)};
  grid->AutoFitColumns(true);
  EXPECT_EQ((std::vector<int>{grid->ColWidths(0), grid->ColWidths(1), grid->ColWidths(2)}), before);
}

// Cell (1, 1) holds "ab" and a 40 x 30 bitmap placed as each case says.
TEST_F(Calc, AutoSizeCellsMakesRoomForTextAndGraphic) {
  struct Case {
    const char* name;
    TCellHAlign hal;
    TCellVAlign val;
    int extraWidth, extraHeight;
  };
  const Case cases[] = {
      {"beside the text", haBeforeText, vaTop, 40, 0},
      {"under the text", haLeft, vaUnderText, 0, 30},
      {"without a graphic", haLeft, vaTop, 0, 0},
  };
  TBitmap bmp(40, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    grid->SetCells(1, 1, "ab");
    if (c.extraWidth + c.extraHeight > 0) grid->AddBitmap(1, 1, &bmp, false, c.hal, c.val);
    grid->AutoSizeCells(false, 3, 1);
    const int w = Measure()->TextWidth("ab"), h = Measure()->TextHeight("gh");
    EXPECT_EQ(grid->ColWidths(1), w + c.extraWidth + 3 + 2);
    EXPECT_EQ(grid->RowHeights(1), std::max(grid->DefaultRowHeight(), h + c.extraHeight + 1 + 2));
  }
  grid.reset();  // before the bitmap its cell shows
}

// The footer rows and the right fixed columns are drawn in the fixed font, as the title row
// is: a text there sizes its column as it does in the title row, HTML or plain.
TEST_F(Calc, FooterAndRightFixedCellsAreSizedInTheFixedFont) {
  struct Case {
    const char* name;
    int col, row;
  };
  const Case cases[] = {{"footer row", 1, 4}, {"right fixed column", 2, 2}};
  for (const Case& c : cases)
    for (const String& text : {String("wwwwwwww"), String("w<b>wwwwwww</b>")}) {
      SCOPED_TRACE(c.name + (", " + text));
      SetUp();
      grid->FixedFont()->SetSize(grid->Font()->Size() + 6);
      grid->SetFixedFooters(1);
      grid->SetFixedRightCols(1);
      grid->SetCells(c.col, 0, text);
      grid->AutoSizeCol(c.col);
      const int title = grid->ColWidths(c.col);
      grid->SetCells(c.col, 0, "");
      grid->SetColWidths(c.col, 10);
      grid->SetCells(c.col, c.row, text);
      grid->AutoSizeCol(c.col);
      EXPECT_EQ(grid->ColWidths(c.col), title);
    }
}

// Cells are sized for the font they are drawn in, zoom included.
TEST_F(Calc, AutomaticSizingMeasuresInTheZoomedFont) {
  const String text = "wwwwwwwwww";
  for (int zoom : {0, 6}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    SetUp();
    grid->Multilinecells = true;
    grid->SetCells(1, 1, text);
    grid->SetCells(1, 2, "a\nb\nc");
    grid->SetZoomFactor(zoom);
    TCanvas* canvas = Measure();
    canvas->Font()->SetSize(canvas->Font()->Size() + zoom);
    const int w = canvas->TextWidth(text), h = canvas->TextHeight("gh");
    grid->AutoSizeCells(false, 3, 1);
    EXPECT_EQ(grid->ColWidths(1), w + 3 + 2);
    EXPECT_EQ(grid->RowHeights(1), std::max(grid->DefaultRowHeight(), h + 1 + 2));
    EXPECT_EQ(grid->RowHeights(2), 3 * h + 1 + 2);
    // Without word wrap rows are sized by their lines.
    grid->SetWordWrap(false);
    grid->AutoSizeRows(false, 0);
    EXPECT_EQ(grid->RowHeights(2), 3 * (h + h / 8)) << "three lines";
  }
}

TEST_F(Calc, AutoFitColumnsLeavesRoomForAVerticalBarKeptAlways) {
  grid->SetBounds(0, 0, 400, 300);
  grid->SetScrollBars(ssNone);
  grid->SetScrollBarAlways(saVert);
  for (int c = 0; c < 3; ++c) grid->SetColWidths(c, 50 + 10 * c);
  grid->AutoFitColumns(true);
  EXPECT_EQ(grid->ColWidths(0) + grid->ColWidths(1) + grid->ColWidths(2), 400 - grid->ScrollWidth);
}

// A minimum or maximum over real rows starts from the range's first real row, not from the shown
// row of that number: with every data row hidden that is the footer row, whose own old value
// (or emptiness) would be taken for one of the column's.
TEST_F(Calc, MinimumAndMaximumOverHiddenRowsStartInsideTheirRange) {
  Column(1, {"5", "6", "7", ""});
  grid->FloatingFooter()->SetVisible(true);
  grid->FloatingFooter()->CalculateHiddenRows = true;
  grid->HideRows(1, 3);
  ASSERT_EQ(grid->RowCount(), 2);
  const int footer = grid->RowCount() - 1;
  const struct {
    TColumnCalcType Type;
    String Before, After;
  } cases[] = {{acMIN, "", "5.00"}, {acMIN, "1", "5.00"}, {acMAX, "99", "7.00"}, {acSUM, "99", "18.00"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.Type << " over a footer holding '" << k.Before << "'");
    grid->SetCells(1, footer, k.Before);
    grid->GetCellProperties(1, footer)->SetCalcType(k.Type);
    grid->CalcFooter(1);
    EXPECT_EQ(grid->Cells(1, footer), k.After);
  }
  // The same through the column statistics over a range reaching past the shown rows.
  EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 2, 3), 7);
  EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 2, 3), 6);
}

// A row hidden before the floating footer was shown stays after the footer row among the real
// rows: counted with the hidden rows, it is one of the column's, and the footer row (no longer
// the last real row) never is, however often the footer is worked out again.
TEST_F(Calc, TheFooterCountsARowHiddenAfterItAndNeverItself) {
  grid->SetRowCount(6);
  Column(1, {"1", "2", "3", "4", "5"});
  grid->HideRow(5);
  grid->FloatingFooter()->SetVisible(true);
  grid->FloatingFooter()->CalculateHiddenRows = true;
  const int footer = grid->RowCount() - 1;
  ASSERT_EQ(grid->RealRowIndex(footer), 4);
  const struct {
    TColumnCalcType Type;
    String Value;
  } cases[] = {{acSUM, "11.00"}, {acAVG, "2.75"}, {acMAX, "5.00"}, {acMIN, "1.00"}, {acCOUNT, "4"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "calculation " << k.Type);
    grid->GetCellProperties(1, footer)->SetCalcType(k.Type);
    for (int pass = 0; pass < 2; ++pass) {
      grid->CalcFooter(1);
      EXPECT_EQ(grid->Cells(1, footer), k.Value);
    }
  }
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// The rows hidden after the footer row go on with the range of the rows above it: a text there
// that is no number is skipped as inside any range, and the numbers after it still count,
// however the minimum or maximum stands before them.
TEST_F(Calc, TheFootersMinimumAndMaximumSkipATextHiddenAfterTheFooterRow) {
  grid->SetRowCount(8);
  Column(1, {"4", "2", "3", "9", "1", "n/a", "1.5"});
  grid->HideRow(6);
  grid->HideRow(7);
  grid->FloatingFooter()->SetVisible(true);
  grid->FloatingFooter()->CalculateHiddenRows = true;
  const int footer = grid->RowCount() - 1;
  ASSERT_EQ(grid->RealRowIndex(footer), 5);
  const struct {
    TColumnCalcType Type;
    String Value;
  } cases[] = {{acMIN, "1.50"}, {acMAX, "9.00"}, {acSUM, "19.50"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "calculation " << k.Type);
    grid->GetCellProperties(1, footer)->SetCalcType(k.Type);
    grid->CalcFooter(1);
    EXPECT_EQ(grid->Cells(1, footer), k.Value);
  }
}

}  // namespace
