// Each sheet of a grid workbook keeps its own filter: a sheet never filtered shows no filter,
// and a filtered sheet comes back filtered.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/Forms.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GridFilter.h"
#include "grid/workbook/RivGridWorkbook.h"

namespace {

TEST(WorkbookSheetFilters, EachSheetKeepsItsOwnFilter) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  auto* book = New<TRivGridWorkbook>(form.get());
  book->SetParent(form.get());
  TRivErodovOzar* grid = book->Grid();
  grid->SetRowCount(5);
  for (int r = 1; r < 5; ++r) grid->SetCells(1, r, r % 2 == 0 ? "even" : "odd");
  TFilterData* f = grid->Filter()->Add();
  f->Column = 1;
  f->Condition = "even";
  grid->SetFilterActive(true);
  ASSERT_EQ(grid->RowCount(), 3);

  book->SetActiveSheet(1);
  EXPECT_FALSE(grid->FilterActive());
  EXPECT_EQ(grid->FilterLevel(), 0);
  EXPECT_EQ(grid->Filter()->Count(), 0);

  book->SetActiveSheet(0);
  EXPECT_TRUE(grid->FilterActive());
  EXPECT_EQ(grid->RowCount(), 3);
  grid->SetFilterActive(false);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->FilterLevel(), 0);
}

// The current cell stays on its record over a round trip through another sheet, whatever the
// filter and a row hidden by hand moved on screen.
TEST(WorkbookSheetFilters, TheCurrentCellKeepsItsRecordOverARoundTrip) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  auto* book = New<TRivGridWorkbook>(form.get());
  book->SetParent(form.get());
  TRivErodovOzar* grid = book->Grid();
  grid->SetRowCount(8);
  for (int r = 1; r < 8; ++r) {
    grid->SetCells(0, r, "k" + IntToStr(r));
    grid->SetCells(1, r, r % 2 == 0 ? "even" : "odd");
  }
  grid->HideRow(2);
  TFilterData* f = grid->Filter()->Add();
  f->Column = 1;
  f->Condition = "even";
  grid->SetFilterActive(true);
  grid->FocusCell(1, 2);
  ASSERT_EQ(grid->Cells(0, grid->Row()), "k6");

  book->SetActiveSheet(1);
  book->SetActiveSheet(0);
  EXPECT_EQ(grid->Cells(0, grid->Row()), "k6");
  EXPECT_EQ(grid->Col(), 1);
}

}  // namespace
