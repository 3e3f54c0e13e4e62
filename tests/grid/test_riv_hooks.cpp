// The cell query hooks (the grid's rule first, then the event) and the small services.
#include <gtest/gtest.h>

#include "RivGridFixture.h"
#include "classlib/Clipbrd.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/StringList.h"

using namespace rivgrid;

namespace {

TEST(RivHooks, FixedCellsByCountByAlwaysRuleAndByEvent) {
  auto grid = MakeGrid(4, 4);
  int asked = 0;
  grid->OnIsFixedCell = [&](TObject*, int ARow, int ACol, bool& IsFixed) {
    ++asked;
    IsFixed = ACol == 3 && ARow == 3;
  };
  EXPECT_TRUE(grid->IsFixed(0, 2));
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(grid->IsFixed(2, 2));
  EXPECT_TRUE(grid->IsFixed(3, 3));
  EXPECT_EQ(asked, 2);
  grid->SetFixedFooters(1);
  EXPECT_TRUE(grid->IsFixed(2, 3));  // a footer row
  grid->SetFixedFooters(0);

  grid->SetFixedRowAlways(true);
  grid->SetRowCount(1);  // the row count now equals the remembered fixed count
  asked = 0;
  EXPECT_TRUE(grid->IsFixed(2, 0));
  EXPECT_EQ(asked, 0);
}

// A fixed row (column) kept always while the platform count is 0 is fixed to every routine
// that asks, a paste of text among them: it keeps its texts.
TEST(RivHooks, TheFixedLineKeptAlwaysIsFixedWhereThePlatformCountsNone) {
  for (const bool rows : {true, false}) {
    SCOPED_TRACE(rows ? "row" : "column");
    auto grid = MakeGrid(4, 4);
    grid->SetOptions(grid->Options() + goEditing);
    if (rows) {
      grid->SetFixedRowAlways(true);
      grid->SetFixedRows(0);
      ASSERT_EQ(grid->FixedRows(), 1);
    } else {
      grid->SetFixedColAlways(true);
      grid->SetFixedCols(0);
      ASSERT_EQ(grid->FixedCols(), 1);
    }
    // the other fixed line stays as it is (1 row, 1 column)
    const int c = rows ? 2 : 0, r = rows ? 0 : 1;
    grid->SetCells(c, r, "title");
    EXPECT_TRUE(grid->IsFixed(c, r));
    EXPECT_FALSE(grid->IsEditable(c, r));
    EXPECT_TRUE(grid->IsEditable(2, 2));
    Clipboard()->SetAsText("x\ty\tz\nu\tv\tw");
    grid->SaveFixedCells = true;
    grid->PasteFromClipboard();
    EXPECT_EQ(grid->Cells(c, r), "title");
    EXPECT_EQ(grid->Cells(1, 1), "v");
  }
}

// A block reaching from the data area into the right fixed columns is data there too; a
// block lying in them stays fixed.
TEST(RivHooks, RightFixedColumnsAreTestedAtTheBlocksBaseCell) {
  auto grid = MakeGrid(6, 5);
  grid->SetFixedRightCols(2);  // columns 4 and 5
  grid->MergeCells(3, 1, 2, 1);
  grid->MergeCells(4, 2, 2, 1);
  EXPECT_FALSE(grid->IsFixed(3, 1));
  EXPECT_FALSE(grid->IsFixed(4, 1)) << "in a block based in the data area";
  EXPECT_TRUE(grid->IsFixed(5, 1));
  EXPECT_TRUE(grid->IsFixed(4, 2));
  EXPECT_TRUE(grid->IsFixed(5, 2));
}

TEST(RivHooks, EditorButtonsAndEditorTypes) {
  auto grid = MakeGrid(4, 4);
  int spinAsked = 0;
  grid->OnHasSpinEdit = [&](TObject*, int, int, bool& Has) {
    ++spinAsked;
    Has = true;
  };
  EXPECT_FALSE(grid->HasSpinEdit(0, 2));
  EXPECT_EQ(spinAsked, 0);
  EXPECT_TRUE(grid->HasSpinEdit(2, 2));
  grid->OnHasSpinEdit = nullptr;
  EXPECT_FALSE(grid->HasSpinEdit(2, 2));
  grid->ControlLook()->SetSpinButtonsAlwaysVisible(true);
  grid->DefaultEditor = edFloatSpinEdit;
  EXPECT_TRUE(grid->HasSpinEdit(2, 2));

  EXPECT_FALSE(grid->HasComboBox(2, 2));
  grid->ControlLook()->SetDropDownAlwaysVisible(true);
  grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& AEditor) {
    if (ACol == 2) AEditor = edComboList;
    if (ACol == 3) AEditor = edNone;
  };
  EXPECT_TRUE(grid->HasComboBox(2, 1));
  EXPECT_FALSE(grid->HasComboBox(1, 1));
  EXPECT_TRUE(grid->HasNoEditor(3, 1));
  EXPECT_FALSE(grid->HasNoEditor(2, 1));

  String value;
  grid->OnGetCheckTrue = [](TObject*, int ACol, int, String& Value) {
    if (ACol == 2) Value = "yes";
  };
  grid->GetCheckTrue(1, 1, value);
  EXPECT_EQ(value, "Y");
  grid->GetCheckTrue(2, 1, value);
  EXPECT_EQ(value, "yes");
}

TEST(RivHooks, EditPermissionFromReadOnlyCellsTheOptionsAndTheEvent) {
  auto grid = MakeGrid(4, 4);
  auto check = [&](int ACol, int ARow) {
    bool can = true;
    grid->CheckCellEditable(ACol, ARow, can);
    return can;
  };
  EXPECT_FALSE(check(1, 1));  // goEditing is off
  grid->SetOptions(grid->Options() + goEditing);
  EXPECT_TRUE(check(1, 1));
  grid->GetCellProperties(2, 1)->SetReadOnly(true);
  EXPECT_FALSE(check(2, 1));
  grid->OnCanEditCell = [](TObject*, int ARow, int, bool& CanEdit) { CanEdit = CanEdit && ARow != 3; };
  EXPECT_FALSE(check(1, 3));
  EXPECT_TRUE(check(9, 3));  // beyond the columns: editable, the event not asked
}

// A read-only block stays read-only while its first row is hidden (by hand or by a filter)
// and a cell below stands in for the base: the flag is the base's.
TEST(RivHooks, AReadOnlyBlockWhoseBaseRowIsHiddenStaysReadOnly) {
  auto grid = MakeGrid(4, 6);
  grid->SetOptions(grid->Options() + goEditing);
  grid->MergeCells(1, 1, 2, 3);
  grid->GetCellProperties(1, 1)->SetReadOnly(true);
  grid->HideRow(1);
  for (const int col : {1, 2}) {
    bool can = true;
    grid->CheckCellEditable(col, 1, can);
    EXPECT_FALSE(can) << col;
    EXPECT_FALSE(grid->IsEditable(col, 1)) << col;
  }
}

TEST(RivHooks, ColumnFilterListQuotesTextsWithBlanks) {
  auto grid = MakeGrid(3, 5);
  const char* texts[] = {"head", "c", "a b", " c", "zz"};
  for (int r = 0; r < 5; ++r) grid->SetCells(1, r, texts[r]);
  grid->HideRow(4);
  grid->FilterDropDownAuto = true;
  EXPECT_TRUE(grid->BuildColumnFilterList(1));
  const TStringList* list = grid->FilterList();
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(list->Strings(0), "(All)");
  EXPECT_EQ(list->Strings(1), "a b=\"a b\"");
  EXPECT_EQ(list->Strings(2), "c");
  EXPECT_EQ(list->Strings(3), "zz");  // hidden rows count too
  grid->FilterIncremental = true;
  grid->BuildColumnFilterList(1);
  EXPECT_EQ(grid->FilterList()->Count(), 3);
  EXPECT_FALSE(grid->BuildColumnFilterList(0));  // a fixed column has none
}

TEST(RivHooks, ActiveCellHeadersAndPropertiesColour) {
  auto grid = MakeGrid(4, 4);
  grid->SetActiveCellShow(true);
  grid->SetRow(2);
  grid->SetCol(3);
  TBrush brush;
  TFont font;
  brush.SetColor(clWhite);
  grid->GetCellColor(0, 2, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), grid->ActiveCellColor());
  brush.SetColor(clWhite);
  grid->GetCellColor(0, 1, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), clWhite);
  grid->GetCellColor(3, 0, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), grid->ActiveCellColor());

  brush.SetColor(clWhite);
  grid->GetCellProperties(1, 1)->SetBrushColor(clRed);
  grid->GetCellProperties(1, 1)->SetFontColor(clBlue);
  grid->GetCellColor(1, 1, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), clRed);
  EXPECT_EQ(font.Color(), clBlue);
  // A checkbox cell's background is the painter's business.
  brush.SetColor(clWhite);
  grid->CreateCellGraphic(1, 1)->CellType = ctCheckBox;
  grid->GetCellColor(1, 1, {}, &brush, &font);
  EXPECT_EQ(brush.Color(), clWhite);
}

// A cell of the disjunct cell selection that gets its properties object while selected takes
// its unselected look, not the selection's colours, as its own.
TEST(RivHooks, ASelectedCellsNewPropertiesHoldNoSelectionColours) {
  auto grid = MakeGrid(4, 4);
  grid->SelectionColor = clNavy;
  grid->SelectionTextColor = clYellow;
  grid->Font()->SetColor(clMaroon);
  grid->MouseActions()->SetDisjunctCellSelect(true);
  grid->SelectedCells()->Add(2 * 65536 + 2);
  grid->SelectedCells()->Add(2 * 65536 + 3);
  TCellProperties* selected = grid->GetCellProperties(2, 2);
  EXPECT_EQ(selected->BrushColor(), clNone);
  EXPECT_EQ(selected->FontColor(), clMaroon);
  EXPECT_EQ(selected->FontColor(), grid->GetCellProperties(1, 2)->FontColor());
  // Out of the selection, the cell shows the grid's colours.
  grid->ClearSelectedCells();
  TBrush brush;
  TFont font;
  TColor to = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  TCellGradientDirection gd = GradientVertical;
  TGridDrawState state;
  grid->GetVisualProperties(2, 2, state, false, true, true, &brush, to, mirror, mirrorTo, &font, ha, va, ww, gd);
  EXPECT_EQ(brush.Color(), grid->Color());
  EXPECT_EQ(font.Color(), clMaroon);
}

// A cell's first properties take the grid's default alignment and word wrap, on a shown row
// and on one hidden when they are made; the look then reads as it did before the cell had any.
TEST(RivHooks, ACellsNewPropertiesKeepTheGridsDefaultAlignmentAndWordWrap) {
  for (const bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrapping grid" : "grid without wrap");
    auto grid = MakeGrid(4, 6);
    grid->SetDefaultAlignment(taRightJustify);
    grid->SetWordWrap(wrap);
    grid->HideRow(3);
    grid->AddNode(2, 3);  // column 0 of the hidden row 3 gets its properties there
    grid->AddComment(1, 1, "note");
    grid->GetCellProperties(2, 1)->SetBrushColor(clRed);
    grid->UnHideRow(3);
    for (const TPoint cell : {Point(1, 1), Point(2, 1), Point(0, 3), Point(3, 4)}) {
      SCOPED_TRACE(::testing::Message() << "cell " << cell.X << "," << cell.Y);
      TFont font;
      TBrush brush;
      TColor to = clNone, mirror = clNone, mirrorTo = clNone;
      TAlignment ha = taCenter;
      TVAlignment va = vtaTop;
      bool ww = wrap;
      TCellGradientDirection gd = GradientVertical;
      grid->GetCellLook(cell.X, cell.Y, &font, &brush, to, mirror, mirrorTo, ha, va, ww, gd);
      EXPECT_EQ(ha, taRightJustify);
      EXPECT_EQ(ww, wrap);
    }
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// A header given a colour while it marks the current cell keeps its own font once the
// current cell moves on.
TEST(RivHooks, HeaderLooksSetWhileActiveDoNotKeepTheActiveCellFont) {
  auto grid = MakeGrid(5, 6);
  grid->SetActiveCellShow(true);
  grid->FixedFont()->SetStyle(TFontStyles{});
  grid->FixedFont()->SetColor(0x00AA00);
  grid->ActiveCellFont()->SetColor(0x0000AA);
  grid->SetRow(2);
  grid->SetCol(2);
  grid->SetCellBackColor(0, 2, 0xFFEEDD);  // the current row's header
  grid->SetCellBackColor(2, 0, 0xFFEEDD);  // the current column's header
  grid->SetRow(4);
  grid->SetCol(3);
  for (const TPoint header : {TPoint{0, 2}, TPoint{2, 0}}) {
    SCOPED_TRACE(header.X);
    TBrush brush;
    TFont font;
    font.Assign(*grid->FixedFont());
    grid->GetCellColor(header.X, header.Y, TGridDrawState{gdFixed}, &brush, &font);
    EXPECT_FALSE(font.Style().Contains(fsBold));
    EXPECT_EQ(font.Color(), 0x00AA00);
  }
  // While it is the active header it still shows the active font.
  TBrush brush;
  TFont font;
  grid->GetCellColor(0, 4, TGridDrawState{gdFixed}, &brush, &font);
  EXPECT_EQ(font.Color(), 0x0000AA);
}

TEST(RivHooks, RemoveOneRowEmptiesTheLastDataRowUnlessFixedRowAlways) {
  auto grid = MakeGrid(3, 2);
  grid->SetCells(1, 1, "data");
  std::vector<int> deleted;
  grid->OnAutoDeleteRow = [&](TObject*, int ARow) { deleted.push_back(ARow); };
  grid->RemoveOneRow(1);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "");
  grid->SetFixedRowAlways(true);
  grid->RemoveOneRow(1);
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(deleted, (std::vector<int>{1, 1}));
  grid->InsertOneRow(1);
  EXPECT_EQ(grid->RowCount(), 2);
}

TEST(RivHooks, CellToRealNamesThePositionAndTheCell) {
  auto grid = MakeGrid(3, 3);
  FormatSettings.DecimalSeparator = '.';
  FormatSettings.ThousandSeparator = ',';
  grid->SetCells(1, 1, "(1,234.5)");
  EXPECT_EQ(grid->CellToReal(1, 1), -1234.5L);
  EXPECT_EQ(grid->CellToReal(2, 2), 0);
  grid->SetCells(1, 2, "12a4");
  try {
    grid->CellToReal(1, 2);
    ADD_FAILURE();
  } catch (const ERivGridError& e) {
    EXPECT_STREQ(e.what(), "Error at position: 3 in Cell [1, 2].");
  }
  ResetFormatSettings();
}

// The column is a shown one: a hidden column before it does not count.
TEST(RivHooks, CellToRealReadsADisplayColumn) {
  auto grid = MakeGrid(4, 3);
  grid->SetCells(1, 1, "5");
  grid->SetCells(2, 1, "7");
  grid->HideColumn(1);
  EXPECT_EQ(grid->CellToReal(1, 1), 7);
  EXPECT_EQ(grid->CellToReal(GridIndex::DisplayCol(1), 1), 7);
}

TEST(RivHooks, ScalingResizesTheExtraFonts) {
  auto grid = MakeGrid();
  grid->FixedFont()->SetSize(8);
  grid->ActiveCellFont()->SetSize(9);
  grid->ChangeScale(120, 96);
  EXPECT_EQ(grid->FixedFont()->Size(), 10);
  EXPECT_EQ(grid->ActiveCellFont()->Size(), 11);  // 11.25 rounded
  grid->ChangeScale(96, 96);
  EXPECT_EQ(grid->FixedFont()->Size(), 10);

  // The base grid's rescaling comes first: bounds and font, the cell sizes kept.
  grid->SetBounds(8, 16, 96, 80);
  grid->ParentFont = false;  // a font of its own, which the base grid scales
  grid->Font()->SetSize(8);
  grid->SetColWidths(1, 50);
  const int rowHeight = grid->DefaultRowHeight();
  grid->ChangeScale(5, 4);
  EXPECT_EQ(grid->BoundsRect(), Rect(10, 20, 130, 120));
  EXPECT_EQ(grid->Font()->Size(), 10);
  EXPECT_EQ(grid->FixedFont()->Size(), 13);  // 12.5 rounded away from zero
  EXPECT_EQ(grid->ColWidths(1), 50);
  EXPECT_EQ(grid->DefaultRowHeight(), rowHeight);
}

TEST(RivHooks, SelectionChangesAndCellChangesReachTheirListeners) {
  auto grid = MakeGrid();
  std::vector<int> sel;
  grid->OnSelectionChanged = [&](TObject*, int L, int T, int R, int B) { sel = {L, T, R, B}; };
  grid->DoSelectionChanged(1, 2, 3, 4);
  EXPECT_EQ(sel, (std::vector<int>{1, 2, 3, 4}));
  struct Notifier : TGridChangeNotifier {
    std::vector<TRect> Seen;
    void CellsChanged(const TRect& R) override { Seen.push_back(R); }
  } notifier;
  grid->AddChangeNotifier(&notifier);
  grid->InsertRows(2, 3);
  grid->RemoveChangeNotifier(&notifier);
  grid->InsertRows(2, 1);
  ASSERT_EQ(notifier.Seen.size(), 1u);
  EXPECT_EQ(notifier.Seen[0], Rect(0, 2, grid->ColCount() - 1, 5));
  grid->SetCells(1, 1, "=1+2");
  EXPECT_EQ(grid->GetCalculatedCellText(1, 1), "=1+2");
}

// Row 2 is a grouping header (node) row, row 5 a summary row, row 7 both.
TEST(RivHooks, GroupingLinesAreCellBorders) {
  struct Case {
    const char* name;
    bool underline, summaryLine;
    int col, row;
    TCellBorders borders;
    TColor color;
    int width;
  };
  const Case cases[] = {
      {"header underlined", true, false, 1, 2, TCellBorders{cbBottom}, clRed, 3},
      {"summary line", false, true, 2, 5, TCellBorders{cbTop}, clGreen, 4},
      {"both: the summary line wins", true, true, 1, 7, TCellBorders{cbTop}, clGreen, 4},
      {"header without underline", false, true, 1, 2, TCellBorders{}, clBlack, 1},
      {"column 0 keeps none", true, true, 0, 5, TCellBorders{}, clBlack, 1},
      {"a data row", true, true, 1, 3, TCellBorders{}, clBlack, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(4, 10);
    grid->AddNode(2, 2);
    grid->SetSummaryRow(5);
    grid->AddNode(7, 1);
    grid->SetSummaryRow(7);
    TGrouping* g = grid->Grouping();
    g->SetHeaderUnderline(c.underline);
    g->SetHeaderLineColor(clRed);
    g->SetHeaderLineWidth(3);
    g->SetSummaryLine(c.summaryLine);
    g->SetSummaryLineColor(clGreen);
    g->SetSummaryLineWidth(4);
    EXPECT_TRUE(grid->HasCellBorders());
    TPen pen;
    TCellBorders borders;
    grid->GetCellBorder(c.col, c.row, &pen, borders);
    EXPECT_EQ(borders, c.borders);
    EXPECT_EQ(pen.Color(), c.color);
    EXPECT_EQ(pen.Width(), c.width);
  }
}

}  // namespace
