// The undo history follows its records when rows are removed, inserted, moved, sorted, hidden
// or filtered: undoing restores the record that was edited, never the one that took its row.
#include <gtest/gtest.h>

#include <functional>

#include "RivGridFixture.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/tools/GridFilter.h"

namespace {

struct UndoRows {
  std::unique_ptr<rivgrid::TGrid> grid = rivgrid::MakeGrid(3, 7);
  std::unique_ptr<TRivGridUndoRedo> undo{New<TRivGridUndoRedo>(nullptr)};
  UndoRows() {
    rivgrid::FillNamed(*grid);
    grid->SetUndoRedo(undo.get());
  }
  ~UndoRows() { grid->SetUndoRedo(nullptr); }
  void Edit(int c, int r, const String& text) {
    const String old = grid->Cells(c, r);
    grid->SetCells(c, r, text);
    undo->RegisterChange(c, r, old, text);
  }
  // Column 2 of every shown record ("r<n>") must read "2:<n>", except the one named.
  void ExpectUntouchedBut(const String& Record, const String& Text, const char* Name) {
    for (int r = 0; r < grid->RowCount(); ++r) {
      const String rec = grid->Cells(0, r);
      if (rec.empty()) continue;
      EXPECT_EQ(grid->Cells(2, r), rec == Record ? Text : "2:" + rec.substr(1)) << Name << ": " << rec;
    }
  }
};

TEST(UndoUnderRowChanges, UndoAndRedoFollowTheEditedRecord) {
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&)> Change;
  };
  const Case cases[] = {
      {"row removed above", [](rivgrid::TGrid& g) { g.RemoveRows(1, 1); }},
      {"row inserted above", [](rivgrid::TGrid& g) { g.InsertRows(1, 2); }},
      {"sorted descending", [](rivgrid::TGrid& g) { g.Sort(0, sdDescending); }},
      {"rows swapped", [](rivgrid::TGrid& g) { g.SwapRows(4, 2); }},
      {"row moved up", [](rivgrid::TGrid& g) { g.MoveRow(4, 1); }},
      {"row hidden above", [](rivgrid::TGrid& g) { g.HideRow(2); }},
      {"the edited row hidden", [](rivgrid::TGrid& g) { g.HideRow(4); }},
  };
  for (const Case& c : cases) {
    UndoRows t;
    t.Edit(2, 4, "edited");
    c.Change(*t.grid);
    t.undo->Undo();
    t.ExpectUntouchedBut("r4", "2:4", c.Name);
    t.undo->Redo();
    t.ExpectUntouchedBut("r4", "edited", c.Name);
    t.grid->UnHideRowsAll();
    t.ExpectUntouchedBut("r4", "edited", c.Name);
  }
}

TEST(UndoUnderRowChanges, AStepMadeUnderAFilterFollowsItsRecordOnceTheFilterGoes) {
  UndoRows t;
  TFilterData* f = t.grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "!r2";
  t.grid->ApplyFilter();
  t.Edit(2, 3, "edited");  // record r4, shown in row 3
  t.grid->RemoveAllFilters();
  t.undo->Undo();
  t.ExpectUntouchedBut("r4", "2:4", "filter removed");
  t.undo->Redo();
  t.ExpectUntouchedBut("r4", "edited", "filter removed");
}

TEST(UndoUnderRowChanges, AStepOfARemovedRecordWritesNothing) {
  UndoRows t;
  t.Edit(2, 4, "edited");
  t.grid->RemoveRows(4, 1);
  int events = 0;
  t.undo->OnUndo = [&](TObject*, TBaseGrid*, int, int, const String&, const String&) { ++events; };
  t.undo->Undo();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(t.undo->Level(), 0);
  t.ExpectUntouchedBut("", "", "removed");
}

TEST(UndoUnderRowChanges, AStartMarkerReachedAloneIsSteppedOver) {
  UndoRows t;
  std::vector<std::pair<int, int>> cells;
  t.undo->OnUndo = [&](TObject*, TBaseGrid*, int ACol, int ARow, const String&, const String&) {
    cells.emplace_back(ACol, ARow);
  };
  t.undo->OnRedo = t.undo->OnUndo;
  t.Edit(1, 1, "before");
  t.undo->StartSequence();
  t.Edit(2, 2, "inside");
  t.undo->Undo();  // the change inside the sequence still open
  t.undo->Undo();  // the start marker: stepped over, so the change before it is undone
  EXPECT_EQ(t.grid->Cells(1, 1), "1:1");
  for (const auto& cell : cells) EXPECT_GE(cell.first, 0) << "a marker was applied as a change";
  EXPECT_EQ(t.undo->Level(), 0);

  // A stop marker whose start is gone is stepped over by redo.
  t.undo->Reset();
  cells.clear();
  t.undo->StopSequence();
  t.Edit(1, 2, "after");
  t.undo->Undo();
  t.undo->Undo();
  t.undo->Redo();
  t.undo->Redo();
  EXPECT_EQ(t.grid->Cells(1, 2), "after");
  for (const auto& cell : cells) EXPECT_GE(cell.first, 0) << "a marker was applied as a change";
}

}  // namespace

namespace {

// Columns inserted, removed or moved after a step: undoing restores the field that was edited.
TEST(UndoUnderRowChanges, UndoFollowsTheEditedColumn) {
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&)> Change;
  };
  const Case cases[] = {
      {"column removed on the left", [](rivgrid::TGrid& g) { g.RemoveCols(1, 1); }},
      {"column inserted on the left", [](rivgrid::TGrid& g) { g.InsertCols(1, 1); }},
      {"column moved", [](rivgrid::TGrid& g) { g.MoveColumn(3, 1); }},
      {"columns swapped", [](rivgrid::TGrid& g) { g.SwapColumns(3, 4); }},
  };
  for (const Case& c : cases) {
    // The same change on a grid never edited gives the texts the row must read after undo.
    auto reference = rivgrid::MakeGrid(6, 5);
    rivgrid::FillNamed(*reference);
    c.Change(*reference);
    auto grid = rivgrid::MakeGrid(6, 5);
    rivgrid::FillNamed(*grid);
    std::unique_ptr<TRivGridUndoRedo> undo{New<TRivGridUndoRedo>(nullptr)};
    grid->SetUndoRedo(undo.get());
    grid->SetCells(3, 2, "edited");
    undo->RegisterChange(3, 2, "3:2", "edited");
    c.Change(*grid);
    undo->Undo();
    for (int col = 0; col < grid->ColCount(); ++col)
      EXPECT_EQ(grid->Cells(col, 2), reference->Cells(col, 2)) << c.Name << ", column " << col;
    undo->Redo();
    int edited = 0;
    for (int col = 0; col < grid->ColCount(); ++col) {
      if (grid->Cells(col, 2) == "edited") {
        ++edited;
        EXPECT_EQ(reference->Cells(col, 2), "3:2") << c.Name;
      } else {
        EXPECT_EQ(grid->Cells(col, 2), reference->Cells(col, 2)) << c.Name << ", column " << col;
      }
    }
    EXPECT_EQ(edited, 1) << c.Name;
    grid->SetUndoRedo(nullptr);
  }
}

}  // namespace
