// Every feature that remembers a row or a cell, crossed with every change of rows: after the
// change, every shown record reads its own texts (found by its key in column 0 and by the
// column titles in row 0), the feature's own text stays with its record, and once filters,
// hidden rows, contracted nodes and grouping are undone every record is back as it was.
#include <functional>
#include <map>
#include <set>

#include "EditingFixture.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/tools/GridFilter.h"

namespace {

constexpr int kRecords = 9;

// Record n's text under column title "t<j>": the key "k<n>", two texts, a group key, a text.
String RecordText(int Title, int N) {
  if (Title == 0) return "k" + IntToStr(N);
  if (Title == 3) return N <= 4 ? "g1" : "g2";
  return String(1, "-abgd"[Title]) + IntToStr(N);
}

void FillRecords(TRivErodovOzar& Grid) {
  Grid.SetColCount(5);
  Grid.SetRowCount(kRecords + 1);
  for (int c = 0; c < 5; ++c) Grid.SetCells(c, 0, "t" + IntToStr(c));
  for (int n = 1; n <= kRecords; ++n)
    for (int c = 0; c < 5; ++c) Grid.SetCells(c, n, RecordText(c, n));
}

// What the texts of a grid should be: record texts, with what a feature wrote into a record.
struct TExpected {
  std::map<std::pair<int, int>, std::set<String>> Allowed;  // (record, title) -> texts allowed besides
  std::map<std::pair<int, int>, String> Written;            // (record, title) -> the text it must hold
  std::set<int> Removed;
};

int RecordOf(TRivErodovOzar& Grid, int ARow) {
  const String key = Grid.Cells(0, ARow);
  if (key.size() < 2 || key[0] != 'k') return -1;
  return StrToIntDef(key.substr(1), -1);
}

// Every shown record reads its own texts; each record is shown at most once. Returns the
// records shown.
std::set<int> ExpectRecords(TRivErodovOzar& Grid, const TExpected& E, const String& Where) {
  std::set<int> shown;
  for (int c = 0; c < Grid.ColCount(); ++c) {
    const String title = Grid.Cells(c, 0);
    EXPECT_TRUE(title.size() == 2 && title[0] == 't') << Where << ": title of column " << c << " reads " << title;
  }
  for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r) {
    const int n = RecordOf(Grid, r);
    if (n < 0) continue;  // an inserted row, a group header or summary
    EXPECT_TRUE(shown.insert(n).second) << Where << ": record " << n << " shown twice";
    EXPECT_EQ(E.Removed.count(n), 0u) << Where << ": removed record " << n << " shown";
    for (int c = 1; c < Grid.ColCount(); ++c) {
      const String title = Grid.Cells(c, 0);
      if (title.size() != 2) continue;
      const int j = title[1] - '0';
      const String actual = Grid.Cells(c, r);
      const auto written = E.Written.find({n, j});
      if (written != E.Written.end()) {
        EXPECT_EQ(actual, written->second) << Where << ": record " << n << ", column t" << j;
        continue;
      }
      const auto allowed = E.Allowed.find({n, j});
      if (allowed != E.Allowed.end() && allowed->second.count(actual) > 0) continue;
      EXPECT_EQ(actual, RecordText(j, n)) << Where << ": record " << n << ", column t" << j << " (row " << r << ")";
    }
  }
  return shown;
}

void AddFilterLevel(TRivErodovOzar& Grid, int Col, const String& Condition) {
  Grid.Filter()->Clear();
  TFilterData* f = Grid.Filter()->Add();
  f->Column = static_cast<int16_t>(Col);
  f->Condition = Condition;
  Grid.ApplyFilter();
}

int RowOfRecord(TRivErodovOzar& Grid, int N) {
  for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r)
    if (RecordOf(Grid, r) == N) return r;
  return -1;
}

class RowChangesCrossing : public EditingGridTest {
 protected:
  struct TChange {
    const char* Name;
    std::function<void(TEditGrid&, TExpected&)> Apply;
  };
  struct TFeature {
    const char* Name;
    // Sets the feature up; answers the check to run after the change (before the restore).
    std::function<void(RowChangesCrossing&, TExpected&)> Setup;
    std::function<void(RowChangesCrossing&, TExpected&, const String&)> AfterChange;
    std::function<void(RowChangesCrossing&, TExpected&, const String&)> AfterRestore;
  };

  static std::vector<TChange> Changes() {
    return {
        {"filter", [](TEditGrid& g, TExpected&) { AddFilterLevel(g, 0, "!k6"); }},
        {"unfilter",
         [](TEditGrid& g, TExpected&) {
           AddFilterLevel(g, 0, "!k6");
           g.RemoveLastFilter();
         }},
        {"sort", [](TEditGrid& g, TExpected&) { g.Sort(1, sdDescending); }},  // the column the undo step is in
        {"unsort",
         [](TEditGrid& g, TExpected&) {
           g.Sort(1, sdDescending);
           g.QUnSort();
         }},
        {"unsort under a filter",  // rows the sort moved are hidden while the order comes back
         [](TEditGrid& g, TExpected&) {
           g.Sort(1, sdDescending);
           AddFilterLevel(g, 0, "!k6");
           g.HideRow(g.RealRowIndex(2));
           g.QUnSort();
         }},
        {"insert", [](TEditGrid& g, TExpected&) { g.InsertRows(2, 1); }},
        {"remove",
         [](TEditGrid& g, TExpected& e) {
           const int n = RecordOf(g, 2);
           if (n > 0) e.Removed.insert(n);
           g.RemoveRows(2, 1);
         }},
        {"move", [](TEditGrid& g, TExpected&) { g.MoveRow(6, 1); }},
        {"hide", [](TEditGrid& g, TExpected&) { g.HideRow(g.RealRowIndex(3)); }},
        {"show",
         [](TEditGrid& g, TExpected&) {
           const int real = g.RealRowIndex(3);
           g.HideRow(real);
           g.UnHideRow(real);
         }},
        {"contract",
         [](TEditGrid& g, TExpected&) {
           g.AddNode(g.RealRowIndex(3), 3);
           g.ContractNode(g.RealRowIndex(3));
         }},
        {"expand",
         [](TEditGrid& g, TExpected&) {
           g.AddNode(g.RealRowIndex(3), 3);
           g.ContractNode(g.RealRowIndex(3));
           g.ExpandNode(g.RealRowIndex(3));
         }},
        {"contract all",
         [](TEditGrid& g, TExpected&) {
           g.AddNode(g.RealRowIndex(2), 2);
           g.AddNode(g.RealRowIndex(5), 2);
           g.ContractAll();
         }},
        {"hide by real index", [](TEditGrid& g, TExpected&) { g.HideRowsEx(g.RealRowIndex(2), g.RealRowIndex(2)); }},
        {"group", [](TEditGrid& g, TExpected&) { g.Group(3); }},
        {"ungroup",
         [](TEditGrid& g, TExpected&) {
           g.Group(3);
           g.UnGroup();
         }},
    };
  }

  // Filters off, hidden rows shown, nodes expanded, grouping undone.
  void Restore() {
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    grid->ExpandAll();
    if (grid->GroupColumn() > 0) grid->UnGroup();
  }

  void EndEdit() {
    grid->HideInplaceEdit();
    Flush();
  }

  std::vector<TFeature> Features();

  std::unique_ptr<TRivGridUndoRedo> undo_;
  TEditGrid* coupled_ = nullptr;
};

std::vector<RowChangesCrossing::TFeature> RowChangesCrossing::Features() {
  const auto none = [](RowChangesCrossing&, TExpected&, const String&) {};
  // A record hidden by hand stays hidden when the filters go.
  const auto byHandStaysHidden = [](RowChangesCrossing& t, TExpected& e, const String& where) {
    t.grid->RemoveAllFilters();
    for (int n : {7, 8}) {
      if (e.Removed.count(n) == 0) {
        EXPECT_EQ(RowOfRecord(*t.grid, n), -1) << where << ": record " << n << " hidden by hand came back";
      }
    }
  };
  const auto editedRecord = [](RowChangesCrossing&, TExpected& e, const String&) { e.Written[{5, 1}] = "EDITED"; };
  return {
      {"plain rows", [](RowChangesCrossing&, TExpected&) {}, none, none},
      {"merged block",
       [](RowChangesCrossing& t, TExpected& e) {
         t.grid->SetCells(2, 4, "block");
         t.grid->MergeCells(2, 4, 1, 3);  // column t2 of records 4-6
         for (int n = 4; n <= 6; ++n) e.Allowed[{n, 2}] = {"block", "W"};
       },
       [](RowChangesCrossing& t, TExpected& e, const String& where) {
         // Writing through every cell that shows the block reaches no other record or title.
         for (int r = t.grid->FixedRows(); r < t.grid->RowCount(); ++r)
           if (t.grid->Cells(2, r) == "block") t.grid->SetCells(2, r, "W");
         ExpectRecords(*t.grid, e, where + ", written through the block");
       },
       none},
      {"one filter level, rows hidden by hand",
       [](RowChangesCrossing& t, TExpected&) {
         t.grid->HideRow(7);  // record 7, before the filter
         AddFilterLevel(*t.grid, 0, "!k2");
         t.grid->HideRow(8);  // record 8, under the filter
       },
       byHandStaysHidden, none},
      {"two filter levels, rows hidden by hand",
       [](RowChangesCrossing& t, TExpected&) {
         t.grid->HideRow(7);
         AddFilterLevel(*t.grid, 0, "!k2");
         AddFilterLevel(*t.grid, 4, "!d5");
         t.grid->HideRow(8);
       },
       byHandStaysHidden, none},
      {"contracted node",
       [](RowChangesCrossing& t, TExpected&) {
         t.grid->AddNode(1, 3);  // records 1-3
         t.grid->ContractNode(1);
       },
       none, none},
      {"grouping",
       [](RowChangesCrossing& t, TExpected& e) {
         t.grid->Group(3);
         // A grouped row's value is its header's: a row sorted or moved under the other header
         // takes that one's.
         for (int n = 1; n <= kRecords; ++n) e.Allowed[{n, 3}] = {"g1", "g2"};
       },
       none, none},
      {"undo history",
       [](RowChangesCrossing& t, TExpected& e) {
         t.undo_.reset(New<TRivGridUndoRedo>(nullptr));
         t.grid->SetUndoRedo(t.undo_.get());
         t.grid->SetCells(1, 5, "U");
         t.undo_->RegisterChange(1, 5, "a5", "U");
         e.Written[{5, 1}] = "U";
       },
       [](RowChangesCrossing& t, TExpected& e, const String& where) {
         t.undo_->Undo();
         e.Written[{5, 1}] = "a5";
         ExpectRecords(*t.grid, e, where + ", undone");
         t.undo_->Redo();
         e.Written[{5, 1}] = "U";
         ExpectRecords(*t.grid, e, where + ", redone");
       },
       [](RowChangesCrossing& t, TExpected&, const String&) {
         t.grid->SetUndoRedo(nullptr);
         t.undo_.reset();
       }},
      {"open plain editor",
       [](RowChangesCrossing& t, TExpected& e) {
         e.Allowed[{5, 1}] = {"EDITED"};  // a change of rows may end the edit first
         t.GoTo(1, 5);
         t.Press(VK_F2);
         ASSERT_TRUE(t.EditorShown());
         t.Editor()->SetText("EDITED");
       },
       [editedRecord](RowChangesCrossing& t, TExpected& e, const String& where) {
         t.EndEdit();
         editedRecord(t, e, where);
       },
       none},
      {"open combo editor",
       [](RowChangesCrossing& t, TExpected& e) {
         e.Allowed[{5, 1}] = {"EDITED"};
         t.grid->OnGetEditorType = [](TObject*, int, int, TEditorType& AEditor) { AEditor = edComboEdit; };
         t.GoTo(1, 5);
         t.grid->ShowInplaceEdit();
         ASSERT_NE(t.grid->EditCombo, nullptr);
         t.grid->EditCombo->SetText("EDITED");
       },
       [editedRecord](RowChangesCrossing& t, TExpected& e, const String& where) {
         t.EndEdit();
         editedRecord(t, e, where);
       },
       none},
      {"current cell",
       [](RowChangesCrossing& t, TExpected&) { t.GoTo(2, 5); },
       [](RowChangesCrossing& t, TExpected& e, const String& where) {
         // The current cell is a shown cell, and writing it writes the record shown there.
         TEditGrid& g = *t.grid;
         ASSERT_GE(g.Row(), g.FixedRows()) << where;
         ASSERT_LT(g.Row(), g.RowCount()) << where;
         ASSERT_LT(g.Col(), g.ColCount()) << where;
         const int n = RecordOf(g, g.Row());
         const String title = g.Cells(g.Col(), 0);
         if (n < 0 || title.size() != 2 || title == "t0") return;
         g.SetCurrentCell("CUR");
         EXPECT_EQ(g.Cells(g.Col(), g.Row()), "CUR") << where;
         e.Written[{n, title[1] - '0'}] = "CUR";
       },
       none},
      {"coupled grid",
       [](RowChangesCrossing& t, TExpected&) {
         t.coupled_ = New<TEditGrid>(t.form_.get());
         t.coupled_->SetParent(t.form_.get());
         t.coupled_->SetBounds(0, 0, 300, 200);
         FillRecords(*t.coupled_);
         t.grid->SyncGrid()->SetGrid(t.coupled_);
         t.grid->SyncGrid()->MoveRow = true;
         t.grid->SyncGrid()->SelectionRow = true;
         t.GoTo(2, 5);
       },
       [](RowChangesCrossing& t, TExpected&, const String& where) {
         t.Press(VK_DOWN);
         TExpected whole;
         const std::set<int> shown = ExpectRecords(*t.coupled_, whole, where + ", coupled grid");
         EXPECT_EQ(shown.size(), static_cast<size_t>(kRecords)) << where << ": the coupled grid lost a record";
       },
       [](RowChangesCrossing& t, TExpected&, const String&) {
         t.grid->SyncGrid()->SetGrid(nullptr);
         delete t.coupled_;
         t.coupled_ = nullptr;
       }},
  };
}

TEST_F(RowChangesCrossing, EveryRecordKeepsItsTextsThroughEveryChangeOfRows) {
  const std::vector<TChange> changes = Changes();
  const size_t features = Features().size();
  for (size_t f = 0; f < features; ++f) {
    for (const TChange& change : changes) {
      SetUp();
      FillRecords(*grid);
      TFeature feature = Features()[f];
      const String where = String(feature.Name) + " / " + change.Name;
      SCOPED_TRACE(where);
      TExpected e;
      feature.Setup(*this, e);
      change.Apply(*grid, e);
      ExpectRecords(*grid, e, where);
      feature.AfterChange(*this, e, where);
      ExpectRecords(*grid, e, where + ", after the feature's step");
      Restore();
      const std::set<int> shown = ExpectRecords(*grid, e, where + ", restored");
      EXPECT_EQ(shown.size() + e.Removed.size(), static_cast<size_t>(kRecords)) << where << ": a record was lost";
      feature.AfterRestore(*this, e, where);
      TearDown();
    }
  }
}

}  // namespace
