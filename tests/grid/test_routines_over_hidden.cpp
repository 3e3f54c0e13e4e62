// Structural routines, finds, selections and per-cell stores with a column or rows hidden: each
// works on the cells the grid shows (or, where it takes real indexes, on the real ones).
#include <gtest/gtest.h>

#include <functional>

#include "RivGridFixture.h"
#include "classlib/StringList.h"
#include "grid/model/SortSettings.h"
#include "grid/tools/GridFilter.h"

using namespace rivgrid;

namespace {

// The shown texts of a display row, "[a][b]...".
String ShownRow(TRivErodovOzar& Grid, int ARow) {
  String s;
  for (int c = 0; c < Grid.ColCount(); ++c) s += "[" + Grid.Cells(Grid.RealColIndex(c), ARow) + "]";
  return s;
}

std::unique_ptr<TGrid> NamedGrid(int Cols, int Rows) {
  auto grid = MakeGrid(Cols, Rows);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  return grid;
}

TEST(RoutinesOverHidden, SwapColumnsSwapsTheShownColumnsAndTheirWidths) {
  auto grid = NamedGrid(6, 2);
  grid->HideColumn(1);
  grid->SetColWidths(2, 31);
  grid->SetColWidths(4, 55);
  grid->SwapColumns(2, 4);
  EXPECT_EQ(ShownRow(*grid, 1), "[0:1][2:1][5:1][4:1][3:1]");
  EXPECT_EQ(grid->ColWidths(2), 55);
  EXPECT_EQ(grid->ColWidths(4), 31);
  EXPECT_TRUE(grid->IsHiddenColumn(1));
  grid->UnHideColumnsAll();
  EXPECT_EQ(ShownRow(*grid, 1), "[0:1][1:1][2:1][5:1][4:1][3:1]");
}

TEST(RoutinesOverHidden, MovedColumnsComeBackInOrderAfterAColumnWasHidden) {
  auto grid = NamedGrid(6, 2);
  grid->HideColumn(1);
  grid->MoveColumn(4, 1);
  grid->ResetColumnOrder();
  EXPECT_EQ(ShownRow(*grid, 1), "[0:1][1:1][2:1][3:1][4:1][5:1]");
}

TEST(RoutinesOverHidden, IsCellFindsShownCellsOnly) {
  auto grid = NamedGrid(6, 3);
  grid->SetCells(5, 2, "shown");
  grid->SetCells(1, 1, "hidden");
  grid->HideColumn(1);
  int col = -1, row = -1;
  ASSERT_TRUE(grid->IsCell("shown", col, row));
  EXPECT_EQ(col, 4);
  EXPECT_EQ(row, 2);
  EXPECT_FALSE(grid->IsCell("hidden", col, row));
}

TEST(RoutinesOverHidden, FindIncludingHiddenColumnsGoesToTheShownCell) {
  auto grid = NamedGrid(6, 4);
  grid->HideColumn(1);
  const TFindParams params{fnAutoGoto, fnIncludeHiddenColumns, fnMatchFull};
  const TPoint found = grid->FindFirst("3:2", params);
  EXPECT_EQ(found, (TPoint{3, 2})) << "the match is reported by real column";
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Cells(grid->RealCol(), grid->Row()), "3:2");
  // A match inside the hidden column is found but not gone to.
  grid->FindFirst("1:3", params);
  EXPECT_EQ(grid->Row(), 2);
}

TEST(RoutinesOverHidden, SelectedTextOfDisjunctRowsEndsEveryRow) {
  auto grid = NamedGrid(4, 8);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->SetRow(5);
  grid->SetRow(2);
  grid->SelectCells(1, 2, 1, 2);
  EXPECT_EQ(grid->SelectedText(), "1:2\r\n1:5");
}

TEST(RoutinesOverHidden, RemovingAllAnnotationsCoversEveryColumn) {
  auto grid = NamedGrid(4, 3);
  for (int c : {1, 3}) {
    grid->AddComment(c, 1, "note");
    grid->AddButton(c, 2, 20, 14, "b", haRight, vaCenter);
    grid->AddMarker(c, 0, 1, 2);
  }
  grid->HideColumn(1);
  grid->RemoveAllComments();
  grid->RemoveAllButtons();
  grid->RemoveAllMarkers();
  for (int c : {1, 3}) {
    String comment;
    EXPECT_FALSE(grid->IsComment(c, 1, comment)) << c;
    EXPECT_FALSE(grid->HasButton(c, 2)) << c;
    int pos = -1, len = -1;
    grid->GetMarker(c, 0, pos, len);
    EXPECT_EQ(len, 0) << c;
  }
}

// A hidden row's cells lose their annotations with the shown ones: they are there again when
// the row is shown.
TEST(RoutinesOverHidden, RemovingAllAnnotationsReachesHiddenRows) {
  auto grid = NamedGrid(4, 6);
  for (int r : {2, 4}) {
    grid->AddComment(1, r, "note");
    grid->AddButton(2, r, 20, 14, "b", haRight, vaCenter);
    grid->AddMarker(3, r, 1, 2);
  }
  grid->AddMarker(1, 4, 1, 3);  // a marker on a comment: the comment goes, then the marker
  grid->HideRow(2);
  grid->HideRows(4, 4);
  grid->RemoveAllComments();
  grid->RemoveAllButtons();
  grid->RemoveAllMarkers();
  grid->UnHideRowsAll();
  for (int r : {2, 4}) {
    String comment;
    EXPECT_FALSE(grid->IsComment(1, r, comment)) << r;
    EXPECT_FALSE(grid->HasButton(2, r)) << r;
    for (int c : {1, 3}) {
      int pos = -1, len = -1;
      grid->GetMarker(c, r, pos, len);
      EXPECT_EQ(len, 0) << c << "," << r;
    }
    EXPECT_EQ(grid->GetCellGraphic(3, r), nullptr) << "a marker alone leaves no graphic";
    EXPECT_EQ(grid->Cells(1, r), "1:" + IntToStr(r)) << "the texts stay";
  }
}

// The column statistics over the whole column, by real row, count a single hidden row too; over
// the shown rows they count the shown ones.
TEST(RoutinesOverHidden, ColumnSumCountsHiddenRowsOverTheWholeColumn) {
  auto grid = MakeGrid(2, 5);
  grid->SetFixedRows(1);
  const char* values[] = {"1", "2", "4", "8"};
  for (int r = 1; r <= 4; ++r) grid->SetCells(1, r, values[r - 1]);
  for (int hidden : {1, 2}) {
    grid->HideRows(2, 1 + hidden);
    SCOPED_TRACE(hidden);
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, grid->AllRowCount() - 1), 15);
    EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, grid->AllRowCount() - 1), 8);
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, grid->RowCount() - 1), hidden == 1 ? 13 : 9);
    grid->UnHideRowsAll();
  }
}

// The line count of a row is that of the cells it shows: a hidden column's lines do not count,
// the last shown column's do.
TEST(RoutinesOverHidden, RowLineCountReadsTheShownColumns) {
  auto grid = MakeGrid(4, 3);
  grid->Multilinecells = true;
  grid->SetCells(1, 1, "a\nb\nc");
  grid->SetCells(3, 1, "a\nb");
  grid->HideColumn(1);
  EXPECT_EQ(grid->RowLineCount(1), 2);
  grid->UnHideColumn(1);
  EXPECT_EQ(grid->RowLineCount(1), 3);
}

TEST(RoutinesOverHidden, CheckBoxesGoOnShownRowsAndStayWithThemWhenRowsAreShown) {
  auto grid = NamedGrid(3, 10);
  grid->HideRows(2, 3);
  // Display row 7 is real row 9; display rows 8 and 9 do not exist while two rows are hidden.
  grid->AddCheckBox(1, 7, true, false);
  EXPECT_THROW(grid->AddCheckBox(1, 8, true, false), ERivGridError);
  EXPECT_THROW(grid->AddRadioButton(1, 9, true), ERivGridError);
  bool state = false;
  EXPECT_TRUE(grid->GetCheckBoxState(1, 9, state)) << "the state is read by real row";
  EXPECT_TRUE(state);
  grid->UnHideRows(2, 3);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(grid->HasCheckBox(1, r), r == 9) << r;
  // A whole column of boxes, rows hidden: every shown row gets its box, and rows shown again
  // have none.
  grid->HideRows(4, 5);
  grid->AddCheckBoxColumn(2, false, false);
  grid->UnHideRows(4, 5);
  for (int r = 1; r < 10; ++r) EXPECT_EQ(grid->HasCheckBox(2, r), r != 4 && r != 5) << r;
}

// Structural routines over a hidden row, a hidden column and both: the shown cells change as
// the same edit changes a plain table of them, and the hidden cells stay with their row or
// column.
TEST(RoutinesOverHidden, StructureEditsChangeTheShownCellsAsATableOfThem) {
  using TTable = std::vector<std::vector<String>>;
  auto shown = [](TRivErodovOzar& G) {
    TTable t;
    for (int r = 0; r < G.RowCount(); ++r) {
      t.emplace_back();
      for (int c = 0; c < G.ColCount(); ++c) t.back().push_back(G.Cells(G.RealColIndex(c), r));
    }
    return t;
  };
  struct TEdit {
    const char* Name;
    std::function<void(TRivErodovOzar&)> OnGrid;
    std::function<void(TTable&)> OnTable;
  };
  auto moveIn = [](auto& V, int From, int To) {
    auto x = V[static_cast<size_t>(From)];
    V.erase(V.begin() + From);
    V.insert(V.begin() + To, x);
  };
  const std::vector<TEdit> edits = {
      {"swap columns", [](TRivErodovOzar& G) { G.SwapColumns(1, 3); },
       [](TTable& T) {
         for (auto& row : T) std::swap(row[1], row[3]);
       }},
      {"swap rows", [](TRivErodovOzar& G) { G.SwapRows(1, 3); }, [](TTable& T) { std::swap(T[1], T[3]); }},
      {"move column", [](TRivErodovOzar& G) { G.MoveColumn(3, 1); },
       [&](TTable& T) {
         for (auto& row : T) moveIn(row, 3, 1);
       }},
      {"move row", [](TRivErodovOzar& G) { G.MoveRow(3, 1); }, [&](TTable& T) { moveIn(T, 3, 1); }},
      {"insert rows", [](TRivErodovOzar& G) { G.InsertRows(2, 1); },
       [](TTable& T) { T.insert(T.begin() + 2, std::vector<String>(T[0].size())); }},
      {"remove rows", [](TRivErodovOzar& G) { G.RemoveRows(2, 1); }, [](TTable& T) { T.erase(T.begin() + 2); }},
  };
  struct THiding {
    const char* Name;
    int Row, Col;
  };
  for (const THiding& h : {THiding{"row", 2, -1}, THiding{"column", -1, 2}, THiding{"both", 4, 1}}) {
    for (const TEdit& e : edits) {
      auto grid = NamedGrid(6, 7);
      if (h.Row >= 0) grid->HideRow(h.Row);
      if (h.Col >= 0) grid->HideColumn(h.Col);
      TTable want = shown(*grid);
      e.OnTable(want);
      e.OnGrid(*grid);
      EXPECT_EQ(shown(*grid), want) << e.Name << " with a hidden " << h.Name;
      if (h.Col >= 0) {
        // The hidden column's cells are still together in one column (a move between shown
        // columns carries the hidden one along with the columns it passes).
        grid->UnHideColumnsAll();
        int found = 0;
        for (int c = 0; c < grid->ColCount(); ++c) {
          int n = 0;
          for (int r = 0; r < grid->RowCount(); ++r) n += grid->Cells(c, r).rfind(IntToStr(h.Col) + ":", 0) == 0;
          found = std::max(found, n);
        }
        EXPECT_GE(found, grid->RowCount() - 1) << e.Name << " with a hidden " << h.Name;
      }
    }
  }
}

// The selected rectangle is in shown columns and rows: a hidden column or row lying between
// two selected ones is not selected and stays.
TEST(RoutinesOverHidden, RemovingTheSelectionTakesOnlyTheSelectedShownColumnsAndRows) {
  auto grid = NamedGrid(6, 3);
  grid->HideColumn(2);
  grid->SetSelection(TGridRect{1, 1, 2, 2});  // real columns 1 and 3
  grid->RemoveSelectedCols();
  EXPECT_EQ(grid->AllColCount(), 4);
  EXPECT_EQ(ShownRow(*grid, 0), "[0:0][4:0][5:0]");
  grid->UnHideColumnsAll();
  EXPECT_EQ(ShownRow(*grid, 0), "[0:0][2:0][4:0][5:0]");

  grid = NamedGrid(2, 7);
  grid->HideRow(3);
  grid->SetSelection(TGridRect{1, 2, 1, 3});  // real rows 2 and 4
  grid->RemoveSelectedRows();
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->NumHiddenRows(), 1);
  grid->UnHideRowsAll();
  std::vector<String> rows;
  for (int r = 0; r < grid->RowCount(); ++r) rows.push_back(grid->Cells(1, r));
  EXPECT_EQ(rows, (std::vector<String>{"1:0", "1:1", "1:3", "1:5", "1:6"}));
}

// Comments, markers and check boxes put on the shown cells are found again on the same cells
// once every row and column is shown.
TEST(RoutinesOverHidden, PerCellStoresStayWithTheirCellsWhenRowsAndColumnsAreShown) {
  struct THiding {
    const char* Name;
    int Row, Col;
  };
  for (const THiding& h : {THiding{"row", 2, -1}, THiding{"column", -1, 2}, THiding{"both", 3, 1}}) {
    auto grid = NamedGrid(5, 6);
    if (h.Row >= 0) grid->HideRow(h.Row);
    if (h.Col >= 0) grid->HideColumn(h.Col);
    for (int r = 1; r < grid->RowCount(); ++r)
      for (int c = 1; c < grid->ColCount(); ++c) {
        const int real = grid->RealColIndex(c);
        if ((r + c) % 3 == 0) grid->AddComment(real, r, grid->Cells(real, r));
        if ((r + c) % 3 == 1) grid->AddCheckBox(real, r, true, false);
        if ((r + c) % 3 == 2) grid->AddMarker(real, r, 0, 1 + c);
      }
    const int shownRows = grid->RowCount();
    grid->UnHideRowsAll();
    grid->UnHideColumnsAll();
    int comments = 0, boxes = 0, markers = 0;
    for (int r = 1; r < grid->RowCount(); ++r)
      for (int c = 1; c < grid->ColCount(); ++c) {
        String text;
        if (grid->IsComment(c, r, text)) {
          ++comments;
          EXPECT_EQ(text, grid->Cells(c, r)) << h.Name;
        }
        boxes += grid->HasCheckBox(c, r);
        int pos = 0, len = 0;
        grid->GetMarker(c, r, pos, len);
        markers += len > 0;
        const bool hiddenCell = r == h.Row || c == h.Col;
        EXPECT_FALSE(hiddenCell && (grid->HasCheckBox(c, r) || len > 0 || grid->IsComment(c, r, text)))
            << h.Name << ": a hidden cell got a store at " << c << "," << r;
      }
    // Every store placed is found again.
    const int placed = (shownRows - 1) * (grid->ColCount() - (h.Col >= 0 ? 1 : 0) - 1);
    EXPECT_EQ(comments + boxes + markers, placed) << h.Name;
  }
}

}  // namespace

namespace {

// The sort column is kept by real column: a swap of two shown columns takes it along to the
// real column it went to.
TEST(RoutinesOverHidden, SwapColumnsTakesTheSortColumnAlongByRealColumn) {
  auto grid = NamedGrid(6, 3);
  grid->HideColumn(1);
  grid->SortSettings()->Column = 3;  // shown at 2
  grid->SwapColumns(2, 4);
  EXPECT_EQ(grid->SortSettings()->Column, 5);
  grid->SwapColumns(4, 2);
  EXPECT_EQ(grid->SortSettings()->Column, 3);
}

// Whole rows and removed columns are cleared by their real columns also while SaveHiddenCells
// maps the ranges of ClearRect: no other column loses its texts, and the hidden one is cleared
// with its row.
TEST(RoutinesOverHidden, WholeRowClearsAndColumnRemovalUnderSaveHiddenCells) {
  struct TCase {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Edit;
    const char* Row1;
  };
  const std::vector<TCase> cases = {
      {"Clear", [](TRivErodovOzar& G) { G.Clear(); }, "[][][][][][]"},
      {"ClearRows", [](TRivErodovOzar& G) { G.ClearRows(1, 1); }, "[][][][][][]"},
      {"ClearNormalCells", [](TRivErodovOzar& G) { G.ClearNormalCells(); }, "[0:1][][][][][]"},
      {"RemoveCols", [](TRivErodovOzar& G) { G.RemoveCols(3, 1); }, "[0:1][1:1][2:1][4:1][5:1]"},
  };
  for (const TCase& c : cases) {
    auto grid = NamedGrid(6, 3);
    grid->SaveHiddenCells = true;
    grid->HideColumn(1);
    c.Edit(*grid);
    grid->UnHideColumnsAll();
    EXPECT_EQ(ShownRow(*grid, 1), c.Row1) << c.Name;
  }
}

// Merging two columns merges the texts of hidden rows as well: the removed column takes
// nothing with it.
TEST(RoutinesOverHidden, MergeColsMergesTheHiddenRowsToo) {
  auto grid = NamedGrid(4, 5);
  grid->HideRow(2);
  grid->MergeCols(1, 2, "-");
  grid->UnHideRowsAll();
  for (int r = 1; r < 5; ++r) {
    const String row = IntToStr(r);
    EXPECT_EQ(ShownRow(*grid, r), "[0:" + row + "][1:" + row + "-2:" + row + "][3:" + row + "]") << r;
  }
}

// Moving or swapping columns moves the cells of rows hidden by hand and by a filter as well:
// shown again, every row reads in the new column order, also a row whose last cells are empty.
TEST(RoutinesOverHidden, ColumnMovesAndSwapsTakeTheHiddenRowsAlong) {
  const std::pair<const char*, std::function<void(TGrid&)>> changes[] = {
      {"MoveColumn", [](TGrid& g) { g.MoveColumn(1, 3); }},
      {"SwapColumns", [](TGrid& g) { g.SwapColumns(1, 3); }},
  };
  const char* const expected[] = {"[0:%][2:%][3:%][1:%]", "[0:%][3:%][2:%][1:%]"};
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(changes[k].first);
    // Row 2's last two cells are never written, so its stored row ends before the moved columns.
    auto grid = MakeGrid(4, 5);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < (r == 2 ? 2 : 4); ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    grid->HideRow(2);
    TFilterData* f = grid->Filter()->Add();
    f->Column = 0;
    f->Condition = "!0:4";
    grid->ApplyFilter();
    changes[k].second(*grid);
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    for (int r = 1; r < 5; ++r) {
      String want = r == 2 ? "[0:%][][][1:%]" : expected[k];
      for (size_t at; (at = want.find('%')) != String::npos;) want.replace(at, 1, IntToStr(r));
      EXPECT_EQ(ShownRow(*grid, r), want) << r;
    }
  }
}

// New column headers replace the old ones in every real column, a hidden one included.
TEST(RoutinesOverHidden, ColumnHeadersAreReplacedWhileAColumnIsHidden) {
  auto grid = NamedGrid(4, 3);
  auto first = std::make_unique<TStringList>();
  for (const char* s : {"a", "b", "c", "d"}) first->Add(s);
  grid->SetColumnHeaders(first.get());
  grid->HideColumn(1);
  auto second = std::make_unique<TStringList>();
  for (const char* s : {"x", "y"}) second->Add(s);
  grid->SetColumnHeaders(second.get());
  grid->UnHideColumnsAll();
  EXPECT_EQ(ShownRow(*grid, 0), "[x][y][][]");
}

// Splitting every block reaches the real columns right of a hidden one.
TEST(RoutinesOverHidden, SplittingAllBlocksReachesTheLastRealColumn) {
  for (bool columnsOnly : {true, false}) {
    auto grid = NamedGrid(5, 5);
    grid->MergeCells(4, 1, 1, 3);
    grid->HideColumn(1);
    if (columnsOnly)
      grid->SplitAllColumnCells();
    else
      grid->SplitAllCells();
    EXPECT_FALSE(grid->IsMergedCell(4, 1)) << columnsOnly;
  }
}

// The base grid's walks over every column (spans, freeing, clearing a row) go over every stored
// column: a hidden column does not push the last real one out of them.
TEST(RoutinesOverHidden, WalksOverEveryColumnReachTheLastRealColumn) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "column 1 hidden" : "nothing hidden");
    auto grid = NamedGrid(6, 8);
    grid->MergeCells(5, 2, 1, 3);
    for (int r = 2; r <= 4; ++r) grid->SetCells(3, r, "same");
    if (hidden) grid->HideColumn(1);
    EXPECT_EQ(grid->MinRowSpan(2), 2);
    EXPECT_EQ(grid->MaxRowSpan(2), 2);
    EXPECT_TRUE(grid->RowSpanIdentical(2, 3));
    grid->MergeColumnCells(3, false);  // the run lies beside the block's rows
    EXPECT_TRUE(grid->IsMergedCell(3, 3));
    grid->ClearRowCells(6);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid->GetRawCellText(c, 6), "") << c;
    grid->FreeAllCellProperties();
    EXPECT_FALSE(grid->HasCellProperties(5, 2));
  }
}

}  // namespace

namespace {

// A row's texts are by real column, as Cells takes them: the hidden columns are among them,
// the last real ones too.
TEST(RoutinesOverHidden, RowTextsReachEveryRealColumn) {
  auto grid = NamedGrid(4, 2);
  grid->HideColumns(0, 1);
  EXPECT_EQ(grid->RowTexts(1), (std::vector<String>{"0:1", "1:1", "2:1", "3:1"}));
  grid->SetRowTexts(1, {"a", "b", "c", "d"});
  grid->UnHideColumnsAll();
  EXPECT_EQ(ShownRow(*grid, 1), "[a][b][c][d]");
}

// The row as a string list is by real column too: a row read into a list and written back
// leaves every cell as it was (the block over the last real columns whole, its properties in
// their slots), and a list written into the row reaches the hidden and the last real columns.
TEST(RoutinesOverHidden, RowListReachesEveryRealColumn) {
  auto grid = NamedGrid(5, 3);
  grid->MergeCells(3, 1, 2, 1);
  grid->HideColumns(0, 1);
  TStrings* row = grid->Rows(1);
  ASSERT_EQ(row->Count(), 5);
  EXPECT_EQ(row->CommaText(), "0:1,1:1,2:1,3:1,3:1");
  TObject* const blockProps = grid->GetRawCellObject(4, 1);
  ASSERT_NE(blockProps, nullptr);

  TStringList copy;
  copy.Assign(row);
  row->Assign(&copy);
  EXPECT_EQ(row->CommaText(), "0:1,1:1,2:1,3:1,3:1");
  EXPECT_EQ(grid->GetRawCellObject(4, 1), blockProps);

  const char* texts[] = {"a", "b", "c", "d", "d"};
  for (int i = 0; i < copy.Count(); ++i) copy.Put(i, texts[i]);
  row->Assign(&copy);
  grid->UnHideColumnsAll();
  EXPECT_EQ(ShownRow(*grid, 1), "[a][b][c][d][d]");
  EXPECT_TRUE(grid->IsMergedCell(4, 1));
  EXPECT_EQ(ShownRow(*grid, 2), "[0:2][1:2][2:2][3:2][4:2]");
}

// A row's or a column's string list emptied by Clear or written by Assign from a shorter list
// writes texts: the slots keep the grid's cell properties, so the merged block stays one cell
// (emptied or written as one, a covered cell showing no old text of its own) and the check box
// stays, its column hidden, a covered row of the block hidden, the block's base row hidden too.
// A list that would give the block two texts writes nothing, given as a list or as texts
// (SetRowTexts, SetColTexts).
TEST(RoutinesOverHidden, LineListsWriteTextsAndLeaveTheCellsTheirProperties) {
  const auto list = [](std::initializer_list<const char*> Items) {
    auto l = std::make_shared<TStringList>();
    for (const char* item : Items) l->Add(item);
    return l;
  };
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Write;
    bool IsRow;
    int Line;  // the real row or column written, all shown again
    const char* Texts;
    const char* Block;
  } cases[] = {
      {"a row through the block cleared", [](TRivErodovOzar& G) { G.Rows(2)->Clear(); }, true, 2, "[][][][][]", ""},
      {"a shorter list into a row through the block", [&](TRivErodovOzar& G) { G.Rows(2)->Assign(list({"a", "b"}).get()); },
       true, 2, "[a][b][][][]", ""},
      {"the block's base row given one text", [&](TRivErodovOzar& G) { G.Rows(1)->Assign(list({"a", "b", "c", "c"}).get()); },
       true, 1, "[a][b][c][c][]", "c"},
      {"the block's base row given two texts", [&](TRivErodovOzar& G) { G.Rows(1)->Assign(list({"a", "b", "c"}).get()); },
       true, 1, "[r1][1:1][2:1][2:1][4:1]", "2:1"},
      {"the row standing in for the hidden base cleared", [](TRivErodovOzar& G) { G.HideRow(1); G.Rows(1)->Clear(); },
       true, 2, "[][][][][]", ""},
      {"the block's base column cleared", [](TRivErodovOzar& G) { G.Cols(2)->Clear(); }, false, 2, "[][][][][][]", ""},
      {"a shorter list into the hidden column of the check box", [&](TRivErodovOzar& G) { G.Cols(4)->Assign(list({"x"}).get()); },
       false, 4, "[x][][][4:3][][]", "2:1"},
      {"the block's covered column given one text", [&](TRivErodovOzar& G) { G.Cols(3)->Assign(list({"x", "y", "y"}).get()); },
       false, 3, "[x][y][y][y][][]", "y"},
      {"the block's covered column given two texts", [&](TRivErodovOzar& G) { G.Cols(3)->Assign(list({"x", "y"}).get()); },
       false, 3, "[3:0][2:1][2:1][2:1][3:4][3:5]", "2:1"},
      {"the block's base row given one text by SetRowTexts", [](TRivErodovOzar& G) { G.SetRowTexts(1, {"a", "b", "c", "c"}); },
       true, 1, "[a][b][c][c][]", "c"},
      {"the block's base row given two texts by SetRowTexts", [](TRivErodovOzar& G) { G.SetRowTexts(1, {"a", "b", "c"}); },
       true, 1, "[r1][1:1][2:1][2:1][4:1]", "2:1"},
      {"the block's covered column given two texts by SetColTexts", [](TRivErodovOzar& G) { G.SetColTexts(3, {"x", "y"}); },
       false, 3, "[3:0][2:1][2:1][2:1][3:4][3:5]", "2:1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(5, 6);
    FillNamed(*grid);
    grid->MergeCells(2, 1, 2, 3);
    grid->AddCheckBox(4, 2, true, false);
    grid->HideColumn(4);
    grid->HideRow(3);
    k.Write(*grid);
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
    grid->UnHideRowsAll();
    grid->UnHideColumnsAll();
    String line;
    for (int i = 0; i < (k.IsRow ? 5 : 6); ++i) line += "[" + (k.IsRow ? grid->Cells(i, k.Line) : grid->Cells(k.Line, i)) + "]";
    EXPECT_EQ(line, k.Texts);
    for (int c = 2; c <= 3; ++c)
      for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid->BaseCell(c, r), Point(2, 1)) << c << "," << r;
        EXPECT_EQ(grid->Cells(c, r), k.Block) << c << "," << r;
      }
    bool state = false;
    EXPECT_TRUE(grid->GetCheckBoxState(4, 2, state));
    EXPECT_TRUE(state);
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
  }
}

// Positions of the recorded order are display positions also while a column is hidden.
TEST(RoutinesOverHidden, ColumnPositionsAreShownPositions) {
  auto grid = NamedGrid(6, 2);
  grid->SetColumnOrder();
  grid->HideColumn(1);
  grid->MoveColumn(4, 1);
  ASSERT_EQ(ShownRow(*grid, 1), "[0:1][5:1][2:1][3:1][4:1]");
  EXPECT_EQ(grid->ColumnPosition(5), 1);
  EXPECT_EQ(grid->ColumnAtPosition(1), 5);
  for (int p = 0; p < grid->ColCount(); ++p) EXPECT_EQ(grid->ColumnPosition(grid->ColumnAtPosition(p)), p) << p;
}

// Merging a row by content compares the shown cells; a hidden column inside a run goes into
// its block when it holds the run's value (one of another value ends the run, its value not
// covered), and splitting the row reaches blocks right of a hidden column.
TEST(RoutinesOverHidden, MergingARowByContentGoesOverTheShownCells) {
  for (const char* hidden : {"a", "hidden"}) {
    SCOPED_TRACE(hidden);
    auto grid = NamedGrid(6, 3);
    for (int c : {1, 3, 4}) grid->SetCells(c, 1, "a");
    grid->SetCells(2, 1, hidden);
    grid->HideColumn(2);
    grid->MergeRowCells(1, true);
    const bool same = String(hidden) == "a";
    EXPECT_EQ(grid->CellSpan(1, 1).X, same ? 3 : 0);
    EXPECT_EQ(grid->BaseCell(4, 1).X, same ? 1 : 3);
    grid->UnHideColumn(2);
    EXPECT_EQ(grid->Cells(2, 1), hidden);
    grid->HideColumn(2);
    grid->SplitRowCells(1);
    EXPECT_FALSE(grid->IsMergedCell(1, 1));
    EXPECT_FALSE(grid->IsMergedCell(3, 1));
  }
  auto grid = NamedGrid(6, 3);
  grid->HideColumn(2);
  grid->MergeCells(4, 2, 2, 1);
  grid->SplitRowCells(2);
  EXPECT_FALSE(grid->IsMergedCell(4, 2));
}

TEST(RoutinesOverHidden, MergingAColumnByContentCoversTheShownRun) {
  auto grid = NamedGrid(4, 7);
  for (int r = 1; r <= 4; ++r) grid->SetCells(2, r, "a");
  grid->HideRow(3);
  grid->MergeColumnCells(2, true);
  EXPECT_EQ(grid->CellSpan(2, 1).Y, 2);
  EXPECT_EQ(grid->BaseCell(2, 3).Y, 1);
  EXPECT_FALSE(grid->IsMergedCell(2, 4));
  grid->UnHideRowsAll();
  EXPECT_EQ(grid->CellSpan(2, 1).Y, 3) << "the row shown again lies inside the block";
}

// A hidden row between two shown rows of a run holds a value of its own: the run ends there,
// rather than the block covering that value.
TEST(RoutinesOverHidden, MergingAColumnByContentEndsAtAHiddenRowOfAnotherValue) {
  auto grid = NamedGrid(4, 8);
  for (int r = 1; r <= 5; ++r) grid->SetCells(2, r, r == 3 ? "b" : "a");
  grid->HideRow(3);
  grid->MergeColumnCells(2, true);
  EXPECT_EQ(grid->CellSpan(2, 1).Y, 1);
  EXPECT_EQ(grid->CellSpan(2, 3).Y, 1) << "the rows after the hidden one make a block of their own";
  EXPECT_EQ(grid->BaseCell(2, 4).Y, 3);
  grid->UnHideRowsAll();
  EXPECT_EQ(grid->Cells(2, 3), "b");
  EXPECT_FALSE(grid->IsMergedCell(2, 3));
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// A block whose rows are all hidden (a filter took them, as the block reads its base's text)
// lies under a run merged over the shown rows around it: it is split, so that no cell is
// claimed by two blocks, also after the filter went.
TEST(RoutinesOverHidden, MergingByContentOverAHiddenBlockSplitsIt) {
  auto grid = NamedGrid(5, 12);
  for (int r = 1; r < 12; ++r) grid->SetCells(3, r, "y");
  grid->MergeCells(2, 5, 2, 3);  // columns 2..3, rows 5..7, reading "2:5"
  grid->NarrowDown("y", 3);
  ASSERT_EQ(grid->RowCount(), 9);
  grid->MergedColumns()->Add(3);
  grid->MergedColumnsChanged();
  EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
  EXPECT_FALSE(grid->IsMergedCell(2, 4));
  grid->RemoveLastFilter();
  EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
  EXPECT_EQ(grid->BaseCell(3, 6).Y, 1);
  EXPECT_EQ(grid->Cells(2, 6), "2:6");
}

// Every block over rows is split however few of its rows are shown: its other rows or its base
// row hidden, its shown part on the last row, none of it shown. Left standing, it would come
// back whole once the rows are shown, a vertical block the rebuild of merged columns never made.
TEST(RoutinesOverHidden, SplittingTheColumnsSplitsBlocksWhoseRowsAreHidden) {
  struct Case {
    const char* Name;
    int Count, Top, Rows;
    std::vector<int> Hidden;
  };
  const Case cases[] = {
      {"rows below the base hidden", 6, 2, 3, {3, 4}},
      {"the base row hidden", 6, 2, 3, {2}},
      {"the base hidden, the rest on the last row", 6, 4, 2, {4}},
      {"the rows below the last row hidden", 7, 5, 2, {6}},
      {"every row of it hidden", 6, 2, 2, {2, 3}},
  };
  for (const Case& c : cases) {
    for (bool byList : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.Name << (byList ? ", by the merged columns' change" : ""));
      auto grid = NamedGrid(4, c.Count);
      grid->MergeCells(2, c.Top, 1, c.Rows);
      for (auto it = c.Hidden.rbegin(); it != c.Hidden.rend(); ++it) grid->HideRow(*it);
      if (byList)
        grid->MergedColumns()->Add(1);
      else
        grid->SplitAllColumnCells();
      grid->UnHideRowsAll();
      EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
      for (int r = c.Top; r < c.Top + c.Rows; ++r) {
        EXPECT_FALSE(grid->IsMergedCell(2, r)) << "row " << r;
        EXPECT_EQ(grid->Cells(2, r), "2:" + IntToStr(r));
      }
    }
  }
}

TEST(RoutinesOverHidden, MovedRowsTakeTheirEnabledFlagAlong) {
  auto grid = NamedGrid(3, 8);
  grid->SetRowEnabled(2, false);
  grid->MoveRow(2, 4);
  EXPECT_TRUE(grid->IsRowEnabled(2));
  EXPECT_FALSE(grid->IsRowEnabled(4));
  grid->MoveRow(6, 1);  // from past the flags' end
  EXPECT_FALSE(grid->IsRowEnabled(5));
  EXPECT_TRUE(grid->IsRowEnabled(1));
  EXPECT_TRUE(grid->IsRowEnabled(4));
}

}  // namespace

namespace {

// Without a fixed column the nodes lie in a normal column: clearing the normal cells removes
// them first, and the rows a contracted node hid come back.
TEST(RoutinesOverHidden, ClearingNormalCellsWithoutAFixedColumnRemovesTheNodesFirst) {
  auto grid = NamedGrid(3, 6);
  grid->SetFixedCols(0);
  grid->AddNode(1, 3);
  grid->ContractNode(1);
  ASSERT_EQ(grid->RowCount(), 4);
  grid->ClearNormalCells();
  EXPECT_FALSE(grid->HasNodes());
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->NumHiddenRows(), 0);
}

// A filter level over every row, the header included, leaves a contracted node as the one shown
// row, in the header's place (a grid that always keeps a fixed row still counts one): removing
// all nodes still expands it, and the row it hid comes back.
TEST(RoutinesOverHidden, RemovingAllNodesExpandsANodeShownInTheHeaderPlace) {
  auto grid = NamedGrid(3, 6);
  grid->SetFixedRowAlways(true);
  grid->AddNode(4, 2);
  grid->ContractNode(4);
  grid->HideRowList({0, 1, 2, 3, 4});
  ASSERT_EQ(grid->RowCount(), 1);
  ASSERT_EQ(grid->RealRowIndex(0), 4);
  ASSERT_EQ(grid->FixedRows(), 1);
  grid->RemoveAllNodes();
  EXPECT_FALSE(grid->HasNodes());
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->NumHiddenRows(), 4);
  EXPECT_EQ(grid->Cells(1, 1), "1:5");
}

// A node row hidden by hand or by a filter is still data: removing all nodes takes its node
// too, its rows leave its level, and the rows its contraction hid come back (nothing else
// would show them). A row put in at its place afterwards is a plain row.
TEST(RoutinesOverHidden, RemovingAllNodesReachesNodeRowsHidden) {
  const struct {
    const char* Name;
    bool ByFilter, Contracted;
  } cases[] = {{"by hand", false, false}, {"by a filter", true, false}, {"contracted, by hand", false, true},
               {"contracted, by a filter", true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = NamedGrid(3, 8);
    grid->AddNode(2, 3);
    if (k.Contracted) grid->ContractNode(2);
    if (k.ByFilter)
      grid->HideRowList({2});
    else
      grid->HideRow(2);
    grid->RemoveAllNodes();
    EXPECT_FALSE(grid->HasNodes());
    EXPECT_EQ(grid->NumHiddenRows(), 1);
    EXPECT_EQ(grid->CheckGridRules({}, true), std::vector<String>{});
    grid->InsertOneRow(2);
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->Cells(1, 2), "");
    EXPECT_EQ(grid->Cells(1, 3), "1:3");
    EXPECT_EQ(grid->CheckGridRules({}, true), std::vector<String>{});
    grid->UnHideRowsAll();
    EXPECT_FALSE(grid->IsNode(2));
    ASSERT_EQ(grid->Cells(1, 4), "1:3");
    EXPECT_EQ(grid->GetCellProperties(0, 4)->NodeLevel(), 0);
  }
}

// Fills, row numbering and the cell checker go over the shown columns, leaving a hidden
// column's cells as they were; the used block counts the shown cells.
TEST(RoutinesOverHidden, FillsNumbersAndChecksGoOverTheShownColumns) {
  class TUpper : public TRivErodovOzarCheck {
   public:
    using TRivErodovOzarCheck::TRivErodovOzarCheck;
    String Correct(int, int, const String& s) override { return UpperCase(s); }
  };
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Run;
    String Row1;
  } cases[] = {
      {"TextFill", [](TGrid& g) { g.TextFill(false, "x"); }, "[0:1][x][x][4:1]"},
      {"LinearFill", [](TGrid& g) { g.LinearFill(false); }, "[0:1][1:1][2:1][4:1]"},
      {"FormatFill", [](TGrid& g) { g.FormatFill(false, "%d-%d"); }, "[0:1][1-1][2-1][4:1]"},
      {"AutoNumberRow", [](TGrid& g) { g.AutoNumberRow(1); }, "[0:1][1][2][4:1]"},
      {"CheckGrid",
       [](TGrid& g) {
         for (int c = 0; c < g.ColCount(); ++c) g.SetCells(g.RealColIndex(c), 1, "c" + IntToStr(c));
         TUpper checker(nullptr);
         checker.UseCorrect = true;
         g.SetCellChecker(&checker);
         g.CheckGrid(false);
         g.SetCellChecker(nullptr);
       },
       "[c0][C1][C2][c3]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = NamedGrid(5, 4);
    grid->SetFixedRightCols(1);
    grid->HideColumn(2);
    const String hidden = grid->Cells(2, 1);
    k.Run(*grid);
    EXPECT_EQ(ShownRow(*grid, 1), k.Row1);
    EXPECT_EQ(grid->Cells(2, 1), hidden);
  }
  auto grid = MakeGrid(5, 5);
  grid->SetCells(4, 3, "x");
  grid->SetCells(1, 1, "hidden");
  grid->HideColumn(1);
  const TGridRect used = grid->UsedCells();
  EXPECT_EQ(std::vector<int>({used.Left, used.Top, used.Right, used.Bottom}), std::vector<int>({3, 3, 3, 3}));
}

// Row and cell sizing behind a hidden column: a column left out of sizing and a merged block
// are told apart by the real column each shown column stands for.
TEST(RoutinesOverHidden, SizingBehindAHiddenColumnSkipsIgnoredColumnsAndMergedBlocks) {
  auto plain = MakeGrid(5, 3);
  plain->HideColumn(1);
  plain->AutoSizeRow(1);
  auto grid = MakeGrid(5, 3);
  grid->SetCells(3, 1, "a\nb\nc\nd\ne");
  grid->IgnoreColumns()->Add(3);
  grid->HideColumn(1);
  grid->AutoSizeRow(1);
  EXPECT_EQ(grid->RowHeights(1), plain->RowHeights(1));  // real column 3 is left out

  auto cells = MakeGrid(5, 3);
  cells->SetCells(2, 1, "a text far wider than one column of the grid");
  cells->MergeCells(2, 1, 2, 1);  // real columns 2 and 3
  cells->HideColumn(1);
  cells->AutoSizeCells(false, 0, 0);
  EXPECT_LT(cells->ColWidths(1), 100);  // the block's text widens no single column
}

}  // namespace

// Rows cut off at the end by a smaller row count: a hidden row after or among them stays one of
// the grid's rows (moved up by the cut rows above it) and shows its own texts again.
TEST(RoutinesOverHidden, ASmallerRowCountKeepsTheHiddenRowsInStep) {
  const struct {
    int Rows, Hidden, Count;
    const char* Back;  // the hidden row's texts, shown again as the last row
  } cases[] = {{6, 5, 3, "[0:5][1:5]"}, {7, 4, 3, "[0:4][1:4]"}, {6, 5, 5, "[0:5][1:5]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Rows << " rows, " << c.Hidden << " hidden, count " << c.Count);
    auto grid = NamedGrid(2, c.Rows);
    grid->HideRow(c.Hidden);
    grid->SetRowCount(c.Count);
    EXPECT_EQ(grid->AllRowCount(), c.Count + 1);
    EXPECT_TRUE(grid->IsHiddenRow(c.Count));
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
    grid->UnHideRowsAll();
    ASSERT_EQ(grid->RowCount(), c.Count + 1);
    EXPECT_EQ(ShownRow(*grid, c.Count), c.Back);
  }
}
