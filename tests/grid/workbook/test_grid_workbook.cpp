// The grid workbook: its first sheets and tabs, what a sheet keeps while another is active,
// a never-used sheet, refusing a change, and adding, inserting, renaming and removing sheets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Forms.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/workbook/RivGridWorkbook.h"

namespace {

class GridWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    form.reset(New<TForm>(nullptr));
    form->SetBounds(0, 0, 500, 400);
    book = New<TRivGridWorkbook>(form.get());
    book->SetParent(form.get());
    book->SetBounds(0, 0, 480, 360);
    grid = book->Grid();
  }
  std::vector<String> TabCaptions() {
    std::vector<String> tabs;
    for (int i = 0; i < book->TabSet()->Tabs()->Count(); ++i) tabs.push_back(book->TabSet()->Tabs()->Strings(i));
    return tabs;
  }
  std::unique_ptr<TForm> form;
  TRivGridWorkbook* book = nullptr;
  TRivErodovOzar* grid = nullptr;
};

TEST_F(GridWorkbook, StartsWithThreeSheetsAndTheFirstTabSelected) {
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(TabCaptions(), (std::vector<String>{"Sheet 1", "Sheet 2", "Sheet 3"}));
  EXPECT_EQ(book->TabSet()->TabIndex(), 0);
  EXPECT_EQ(book->ActiveSheet(), 0);
  EXPECT_EQ(book->Version(), "3.3.0.5");
  EXPECT_TRUE(grid->Options().Contains(goEditing));
}

TEST_F(GridWorkbook, ASheetKeepsItsCellsPlaceWidthsAndSortColumnWhileAnotherIsActive) {
  const int cols = grid->ColCount(), rows = grid->RowCount();
  grid->SetColCount(8);
  grid->SetRowCount(40);
  grid->SetCells(1, 1, "typed");
  grid->SetCells(3, 30, "far");
  grid->SetColWidths(2, 91);
  grid->FocusCell(3, 30);
  grid->SortSettings()->Column = 2;

  book->SetActiveSheet(1);
  EXPECT_EQ(grid->Cells(1, 1), "") << "a never-used sheet is empty";
  EXPECT_EQ(grid->ColCount(), cols);
  EXPECT_EQ(grid->RowCount(), rows);
  grid->SetCells(1, 1, "second");

  book->TabSet()->SetTabIndex(0);  // as a click on the first tab
  EXPECT_EQ(book->ActiveSheet(), 0);
  EXPECT_EQ(grid->ColCount(), 8);
  EXPECT_EQ(grid->RowCount(), 40);
  EXPECT_EQ(grid->Cells(1, 1), "typed");
  EXPECT_EQ(grid->Cells(3, 30), "far");
  EXPECT_EQ(grid->ColWidths(2), 91);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 30);
  EXPECT_EQ(grid->SortSettings()->Column, 2);
  book->SetActiveSheet(1);
  EXPECT_EQ(grid->Cells(1, 1), "second");
}

// Everything a cell holds comes back with its sheet: looks, merged blocks, comments, check
// boxes and pictures; none of it stays behind in the sheet shown meanwhile.
TEST_F(GridWorkbook, ASheetKeepsItsCellPropertiesAndGraphics) {
  grid->SetColCount(6);
  grid->SetRowCount(6);
  grid->SetCells(1, 1, "red");
  grid->SetCellBackColor(1, 1, clRed);
  grid->SetCellFontStyle(1, 1, TFontStyles{fsBold});
  grid->MergeCells(2, 2, 2, 2);
  grid->AddComment(1, 3, "noted");
  grid->AddCheckBox(4, 1, true, false);
  TBitmap* bitmap = grid->CreateBitmap(4, 4, false, haLeft, vaTop);
  bitmap->SetSize(5, 4);

  book->SetActiveSheet(1);
  EXPECT_EQ(grid->GetCellBackColor(1, 1), clNone) << "the next sheet starts without the looks";
  EXPECT_EQ(grid->CellSpan(2, 2), (TPoint{0, 0}));
  String comment;
  EXPECT_FALSE(grid->IsComment(1, 3, comment));
  EXPECT_EQ(grid->GetBitmap(4, 4), nullptr);

  book->SetActiveSheet(0);
  EXPECT_EQ(grid->GetCellBackColor(1, 1), clRed);
  EXPECT_TRUE(grid->GetCellFontStyle(1, 1).Contains(fsBold));
  EXPECT_EQ(grid->CellSpan(2, 2), (TPoint{1, 1}));
  ASSERT_TRUE(grid->IsComment(1, 3, comment));
  EXPECT_EQ(comment, "noted");
  bool state = false;
  ASSERT_TRUE(grid->GetCheckBoxState(4, 1, state));
  EXPECT_TRUE(state);
  ASSERT_NE(grid->GetBitmap(4, 4), nullptr);
  EXPECT_EQ(grid->GetBitmap(4, 4)->Width(), 5);
  EXPECT_EQ(grid->GetBitmap(4, 4)->Height(), 4);
}

// The sheet's stream holds shown cells; hidden rows and columns are kept shown rather than
// lost, and the next sheet finds none of them hidden.
TEST_F(GridWorkbook, HiddenRowsAndColumnsComeBackShown) {
  grid->SetColCount(5);
  grid->SetRowCount(5);
  grid->SetCells(1, 2, "hidden row");
  grid->SetCells(3, 1, "hidden column");
  grid->HideRow(2);
  grid->HideColumn(3);
  book->SetActiveSheet(1);
  EXPECT_EQ(grid->NumHiddenRows(), 0);
  EXPECT_EQ(grid->NumHiddenColumns(), 0);
  EXPECT_EQ(grid->Cells(1, 2), "");
  book->SetActiveSheet(0);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->Cells(1, 2), "hidden row");
  EXPECT_EQ(grid->Cells(3, 1), "hidden column");
}

TEST_F(GridWorkbook, LeavingASheetOpensItsContractedNodes) {
  grid->SetRowCount(8);
  for (int r = 1; r < 8; ++r) grid->SetCells(1, r, "row" + IntToStr(r));
  grid->AddNode(2, 3);
  grid->ContractNode(2);
  ASSERT_EQ(grid->RowCount(), 6);
  book->SetActiveSheet(1);
  book->SetActiveSheet(0);
  EXPECT_EQ(grid->RowCount(), 8);
  EXPECT_EQ(grid->Cells(1, 4), "row4");
}

// Grouping and the sort belong to the sheet's rows: another sheet starts ungrouped and unsorted
// (ungrouping or unsorting there leaves its cells alone), and the first sheet comes back still
// grouped, with its header marks, so that UnGroup and QUnSort give its table back.
TEST_F(GridWorkbook, ASheetKeepsItsGroupingAndSortToItself) {
  const std::vector<std::vector<String>> records = {{"k1", "b", "5"}, {"k2", "a", "3"}, {"k3", "b", "1"}, {"k4", "a", "6"}};
  grid->SetColCount(3);
  grid->SetRowCount(5);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) grid->SetCells(c, r + 1, records[static_cast<size_t>(r)][static_cast<size_t>(c)]);
  grid->SortByColumn(2);
  grid->Group(1);
  ASSERT_EQ(grid->GroupColumn(), 1);

  book->SetActiveSheet(1);
  EXPECT_EQ(grid->GroupColumn(), -1);
  grid->SetColCount(2);
  grid->SetRowCount(4);
  for (int r = 1; r < 4; ++r) {
    grid->SetCells(0, r, "s" + IntToStr(r));
    grid->SetCells(1, r, "v" + IntToStr(r));
  }
  grid->UnGroup();
  grid->QUnSort();
  EXPECT_EQ(grid->ColCount(), 2);
  for (int r = 1; r < 4; ++r) EXPECT_EQ(grid->Cells(0, r) + grid->Cells(1, r), "s" + IntToStr(r) + "v" + IntToStr(r));

  book->SetActiveSheet(0);
  EXPECT_EQ(grid->GroupColumn(), 1);
  grid->UnGroup();
  grid->QUnSort();
  ASSERT_EQ(grid->RowCount(), 5);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, r + 1), records[static_cast<size_t>(r)][static_cast<size_t>(c)]) << c << "," << r + 1;
}

// A sheet grouped on a hidden column keeps that mark while another sheet is active: back on
// it, ungrouping gives the column back hidden, with its width and texts.
TEST_F(GridWorkbook, ASheetGroupedOnAHiddenColumnUngroupsItHidden) {
  const std::vector<std::vector<String>> records = {{"k1", "b"}, {"k2", "a"}, {"k3", "b"}};
  grid->SetColCount(3);
  grid->SetRowCount(4);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) grid->SetCells(c, r + 1, records[static_cast<size_t>(r)][static_cast<size_t>(c)]);
  grid->SetColWidths(1, 77);
  grid->HideColumn(1);
  grid->Group(1);
  ASSERT_EQ(grid->GroupColumn(), 1);

  book->SetActiveSheet(1);
  book->SetActiveSheet(0);
  ASSERT_EQ(grid->GroupColumn(), 1);
  grid->UnGroup();
  grid->QUnSort();
  EXPECT_TRUE(grid->IsHiddenColumn(1));
  EXPECT_EQ(grid->GetAllColWidth(1), 77);
  grid->UnHideColumnsAll();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(grid->Cells(c, r + 1), records[static_cast<size_t>(r)][static_cast<size_t>(c)]) << c << "," << r + 1;
}

// Each sheet keeps its own undo history: undoing on another sheet never writes the first
// sheet's old text into that sheet's cells, and back on the first sheet its steps undo again.
TEST_F(GridWorkbook, ASheetKeepsItsUndoHistoryToItself) {
  auto* undo = New<TRivGridUndoRedo>(form.get());
  grid->SetUndoRedo(undo);
  grid->SetCells(1, 1, "typed");
  undo->RegisterChange(1, 1, "", "typed");

  book->SetActiveSheet(1);
  grid->SetCells(1, 1, "other");
  EXPECT_FALSE(undo->CanUndo());
  undo->Undo();
  EXPECT_EQ(grid->Cells(1, 1), "other");

  book->SetActiveSheet(0);
  EXPECT_EQ(grid->Cells(1, 1), "typed");
  ASSERT_TRUE(undo->CanUndo());
  undo->Undo();
  EXPECT_EQ(grid->Cells(1, 1), "");
  undo->Redo();
  EXPECT_EQ(grid->Cells(1, 1), "typed");
  book->SetActiveSheet(1);
  EXPECT_EQ(grid->Cells(1, 1), "other");
}

TEST_F(GridWorkbook, RefusedSheetChangeKeepsTheSheet) {
  grid->SetCells(1, 1, "first");
  int asked = -1;
  book->OnSheetChange = [&](TObject*, int NewSheet, bool& Allow) {
    asked = NewSheet;
    Allow = false;
  };
  book->TabSet()->SetTabIndex(2);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(book->ActiveSheet(), 0);
  EXPECT_EQ(book->TabSet()->TabIndex(), 0);
  EXPECT_EQ(grid->Cells(1, 1), "first");
}

// A grid with more rows than a sheet can keep: leaving its sheet is refused before anything
// changes (contracted nodes, hidden columns, the filter, the undo history and an open edit stay).
TEST_F(GridWorkbook, ASheetTooLargeToKeepIsNotLeft) {
  auto* undo = New<TRivGridUndoRedo>(form.get());
  grid->SetUndoRedo(undo);
  grid->SetColCount(4);
  grid->SetRowCount(65537);
  grid->SetCells(1, 2, "node");
  undo->RegisterChange(1, 2, "", "node");
  grid->AddNode(2, 2);
  grid->ContractNode(2);
  grid->HideColumn(2);
  const int rows = grid->RowCount(), cols = grid->ColCount();
  grid->FocusCell(1, 5);
  grid->ShowInplaceEdit();
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  const std::function<void()> leaves[] = {
      [&] { book->SetActiveSheet(1); },
      [&] { book->AddSheet("added"); },
      [&] { book->InsertSheet(0, "inserted"); },
      [&] { book->RemoveSheet(2); },
  };
  for (const auto& leave : leaves) {
    EXPECT_THROW(leave(), ERivGridError);
    EXPECT_EQ(book->ActiveSheet(), 0);
    EXPECT_EQ(book->Sheets()->Count(), 3);
    EXPECT_EQ(grid->RowCount(), rows);
    EXPECT_EQ(grid->ColCount(), cols);
    EXPECT_TRUE(grid->IsHiddenColumn(2));
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(undo->CanUndo());
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
  // Within the bound, the sheet is left and comes back.
  grid->RemoveRows(10, 1);
  book->SetActiveSheet(1);
  book->SetActiveSheet(0);
  EXPECT_EQ(grid->Cells(1, 2), "node");
  EXPECT_EQ(grid->AllRowCount(), 65536);
}

TEST_F(GridWorkbook, AddInsertRenameAndRemoveSheets) {
  grid->SetCells(1, 1, "one");
  book->AddSheet("Extra");
  EXPECT_EQ(book->ActiveSheet(), 3);
  EXPECT_EQ(TabCaptions().back(), "Extra");
  grid->SetCells(1, 1, "extra");

  book->InsertSheet(1, "Inserted");
  EXPECT_EQ(book->ActiveSheet(), 1);
  EXPECT_EQ(TabCaptions(), (std::vector<String>{"Sheet 1", "Inserted", "Sheet 2", "Sheet 3", "Extra"}));
  book->InsertSheet(9, "Ignored");
  EXPECT_EQ(book->Sheets()->Count(), 5);
  EXPECT_THROW(book->InsertSheet(-1, "Refused"), EListError);
  EXPECT_EQ(book->Sheets()->Count(), 5);
  EXPECT_EQ(book->ActiveSheet(), 1) << "the active sheet stays";

  book->Sheets()->Items(2)->SetName("Renamed");
  EXPECT_EQ(TabCaptions()[2], "Renamed");

  book->SetActiveSheet(4);
  EXPECT_EQ(grid->Cells(1, 1), "extra");
  book->RemoveSheet(4);
  EXPECT_EQ(book->ActiveSheet(), 0) << "removing the active sheet activates sheet 0";
  EXPECT_EQ(grid->Cells(1, 1), "one");
  EXPECT_EQ(TabCaptions(), (std::vector<String>{"Sheet 1", "Inserted", "Renamed", "Sheet 3"}));
  book->RemoveSheet(7);
  EXPECT_EQ(book->Sheets()->Count(), 4);

  book->Sheets()->Clear();
  EXPECT_EQ(book->Sheets()->Count(), 0);
  EXPECT_EQ(book->ActiveSheet(), -1);
  EXPECT_TRUE(TabCaptions().empty());
  book->AddSheet("Fresh");
  EXPECT_EQ(book->ActiveSheet(), 0);
  EXPECT_EQ(grid->Cells(1, 1), "") << "a fresh sheet loads without saving the grid into it";
}

// Sheets deleted or inserted through Sheets keep the active index on its sheet, so that no
// sheet's cells are saved into another.
TEST_F(GridWorkbook, SheetsComingAndGoingThroughTheCollectionKeepTheirCells) {
  grid->SetCells(1, 1, "one");
  book->SetActiveSheet(2);
  grid->SetCells(1, 1, "three");
  book->SetActiveSheet(1);
  grid->SetCells(1, 1, "two");

  book->Sheets()->Delete(0);
  EXPECT_EQ(book->ActiveSheet(), 0);
  EXPECT_EQ(book->TabSet()->TabIndex(), 0);
  book->Sheets()->Insert(0)->SetName("New");
  EXPECT_EQ(book->ActiveSheet(), 1);
  EXPECT_EQ(book->TabSet()->TabIndex(), 1);
  const std::pair<int, const char*> visits[] = {{2, "three"}, {1, "two"}, {0, ""}};
  for (const auto& [sheet, text] : visits) {
    book->SetActiveSheet(sheet);
    EXPECT_EQ(grid->Cells(1, 1), text) << "sheet " << sheet;
  }

  book->Sheets()->Delete(0);
  EXPECT_EQ(book->ActiveSheet(), -1) << "the active sheet itself went";
  book->SetActiveSheet(1);
  EXPECT_EQ(grid->Cells(1, 1), "three");
  book->SetActiveSheet(0);
  EXPECT_EQ(grid->Cells(1, 1), "two");
}

}  // namespace
