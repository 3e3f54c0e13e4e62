// Every export over every way a grid hides cells: each gives the cells the grid shows, once per
// merged block, and nothing of a hidden row or column.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>

#include "classlib/Clipbrd.h"
#include "classlib/Streams.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GridFilter.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;
using TTable = std::vector<std::vector<String>>;

// 6 x 6, one fixed row and column, every cell "c:r" by its real index; a merged block keeps
// its text in its base cell only.
struct TState {
  const char* Name;
  std::function<void(TRivErodovOzar&)> Prepare;
};

void Merge(TRivErodovOzar& Grid, int C, int R, int W, int H) {
  for (int c = C; c < C + W; ++c)
    for (int r = R; r < R + H; ++r)
      if (c != C || r != R) Grid.SetCells(c, r, "");
  Grid.MergeCells(C, R, W, H);
}

const std::vector<TState> kStates = {
    {"hidden row", [](TRivErodovOzar& G) { G.HideRow(2); }},
    {"hidden column", [](TRivErodovOzar& G) { G.HideColumn(2); }},
    {"hidden row and column",
     [](TRivErodovOzar& G) {
       G.HideRow(3);
       G.HideColumn(2);
     }},
    {"block over a hidden row",
     [](TRivErodovOzar& G) {
       Merge(G, 1, 1, 2, 3);
       G.HideRow(2);
     }},
    {"block over a hidden column",
     [](TRivErodovOzar& G) {
       Merge(G, 1, 1, 3, 1);
       G.HideColumn(2);
     }},
    {"block whose base column is hidden",
     [](TRivErodovOzar& G) {
       Merge(G, 1, 1, 3, 1);
       G.HideColumn(1);
     }},
};

std::unique_ptr<TRivErodovOzar> StateGrid(const TState& State) {
  auto grid = MakeGrid(6, 6);
  grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
  grid->SaveFixedCells = false;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  State.Prepare(*grid);
  return grid;
}

// What the grid shows in its data cells. The cell formats write a merged block's text once,
// in its first shown cell; the plain-text ones give it in every shown cell of the block, as
// reading the cell does.
TTable Shown(TRivErodovOzar& Grid, bool BlockOnce = true) {
  TTable t;
  for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r) {
    t.emplace_back();
    for (int c = Grid.FixedCols(); c < Grid.ColCount(); ++c) {
      const TPoint base = Grid.ShownBaseCell(c, r);
      const bool first = base.X == c && base.Y == r;
      t.back().push_back(first || !BlockOnce ? Grid.Cells(Grid.RealColIndex(c), r) : String());
    }
  }
  return t;
}

TTable Split(const String& Text, char Field) {
  TTable t;
  size_t pos = 0;
  while (pos < Text.size()) {
    size_t end = Text.find("\r\n", pos);
    if (end == String::npos) end = Text.size();
    const String line = Text.substr(pos, end - pos);
    t.emplace_back();
    size_t start = 0;
    for (;;) {
      const size_t f = line.find(Field, start);
      t.back().push_back(line.substr(start, f == String::npos ? String::npos : f - start));
      if (f == String::npos) break;
      start = f + 1;
    }
    pos = end + 2;
  }
  return t;
}

// A fresh grid of the same fixed counts, filled by Load.
TTable Reloaded(const std::function<void(TRivErodovOzar&)>& Load) {
  auto target = MakeGrid(2, 2);
  target->SaveFixedCells = false;
  Load(*target);
  return Shown(*target);
}

TTable FromXML(const String& Xml, size_t Cols) {
  TTable t;
  const std::regex record("<row>([\\s\\S]*?)</row>"), field("<FIELD(\\d+)>([^<]*)</FIELD\\d+>");
  for (auto it = std::sregex_iterator(Xml.begin(), Xml.end(), record); it != std::sregex_iterator(); ++it) {
    t.emplace_back(Cols);
    const std::string body = (*it)[1];
    for (auto f = std::sregex_iterator(body.begin(), body.end(), field); f != std::sregex_iterator(); ++f) {
      const size_t k = std::stoul((*f)[1]);
      if (k < Cols) t.back()[k] = (*f)[2];
    }
  }
  return t;
}

TEST(HiddenCrossing, EveryExportGivesWhatTheGridShows) {
  const String path = TempPath(".xml");
  struct TExport {
    const char* Name;
    bool BlockOnce;
    std::function<TTable(TRivErodovOzar&)> Run;
  };
  const std::vector<TExport> exports = {
      {"delimited", false,
       [&](TRivErodovOzar& G) {
         G.SaveToCSV(path, false);
         return Split(ReadBytes(path), ',');
       }},
      {"clipboard text", false,
       [](TRivErodovOzar& G) {
         G.CopyToClipBoard();
         return Split(Clipboard()->AsText(), '\t');
       }},
      {"selected text", false,
       [](TRivErodovOzar& G) {
         G.SelectCells(G.FixedCols(), G.FixedRows(), G.ColCount() - 1, G.RowCount() - 1);
         return Split(G.SelectedText(), '\t');
       }},
      {"own text stream", false,
       [](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           TMemoryStream s;
           G.SaveToStream(&s);
           s.SetPosition(0);
           T.LoadFromStream(&s);
         });
       }},
      {"own text file", false,
       [&](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           G.SaveToFile(path, false);
           T.LoadFromFile(path);
         });
       }},
      {"fixed width", false,
       [&](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           TIntList widths(0, 0);
           G.SaveToFixed(path, &widths);
           TIntList starts(0, 0);
           starts.Add(1);
           for (int i = 0; i < widths.Count(); ++i) starts.Add(starts.Items(i) + widths.Items(i));
           T.LoadFromFixed(path, &starts, true, -1);
         });
       }},
      {"binary stream", true,
       [](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           TMemoryStream s;
           G.SaveToBinStream(&s);
           s.SetPosition(0);
           T.LoadFromBinStream(&s);
         });
       }},
      {"XML", true,
       [&](TRivErodovOzar& G) {
         G.SaveToXML(path, "rows", "row", nullptr, true);
         return FromXML(ReadBytes(path), static_cast<size_t>(G.ColCount() - G.FixedCols()));
       }},
  };
  for (const TState& state : kStates) {
    for (const TExport& e : exports) {
      auto grid = StateGrid(state);
      const TTable shown = Shown(*grid, e.BlockOnce);
      EXPECT_EQ(e.Run(*grid), shown) << state.Name << ", " << e.Name;
    }
  }
  std::remove(path.c_str());
}

}  // namespace

namespace {

std::vector<String> Column0(TRivErodovOzar& Grid, int ACol = 0) {
  std::vector<String> texts;
  for (int r = 0; r < Grid.RowCount(); ++r) texts.push_back(Grid.Cells(ACol, r));
  return texts;
}

// The records of a query: one field per data column of a grid, named by its fixed row.
struct TGridRecords : TRivErodovOzar::TDatabaseRecordSet {
  std::vector<String> Names;
  std::vector<std::vector<String>> Records;
  size_t At = 0;
  int FieldCount() const override { return static_cast<int>(Names.size()); }
  String FieldName(int Index) const override { return Names[static_cast<size_t>(Index)]; }
  int ActualSize(int Index) const override { return static_cast<int>(Value(Index).size()); }
  String Value(int Index) const override { return Records[At][static_cast<size_t>(Index)]; }
  int RecordCount() const override { return static_cast<int>(Records.size()); }
  bool Eof() const override { return At >= Records.size(); }
  void MoveNext() override { ++At; }
  void Close() override {}
};

// Loads To from a sheet that holds every cell of From.
void LoadSheetOf(TRivErodovOzar& From, TRivErodovOzar& To) {
  TRivErodovOzar::TSpreadsheetServer server;
  server.SheetNames = [](const String&) { return std::vector<String>{"Sheet1"}; };
  server.ReadSheet = [&From](const String&, const String&) {
    std::vector<std::vector<String>> values;
    for (int r = 0; r < From.RowCount(); ++r) {
      values.emplace_back();
      for (int c = 0; c < From.ColCount(); ++c) values.back().push_back(From.Cells(c, r));
    }
    return values;
  };
  server.WriteSheet = [](const String&, const String&, const std::vector<std::vector<String>>&) {};
  TRivErodovOzar::SetSpreadsheetServer(server);
  To.LoadFromXLS("book.xls");
  TRivErodovOzar::SetSpreadsheetServer({});
}

// Loads To from a table of From's data cells, its last fixed row naming the fields.
void LoadTableOf(TRivErodovOzar& From, TRivErodovOzar& To) {
  TRivErodovOzar::TDatabaseServer server;
  server.OpenQuery = [&From](const String&, const String&) {
    auto records = std::make_unique<TGridRecords>();
    for (int c = From.FixedCols(); c < From.ColCount(); ++c) records->Names.push_back(From.Cells(c, From.FixedRows() - 1));
    for (int r = From.FixedRows(); r < From.RowCount(); ++r) {
      records->Records.emplace_back();
      for (int c = From.FixedCols(); c < From.ColCount(); ++c) records->Records.back().push_back(From.Cells(c, r));
    }
    return std::unique_ptr<TRivErodovOzar::TDatabaseRecordSet>(std::move(records));
  };
  TRivErodovOzar::SetDatabaseServer(server);
  To.LoadFromMDBTable("base.mdb", "T");
  TRivErodovOzar::SetDatabaseServer({});
}

struct TLoad {
  const char* Name;
  std::function<void(TRivErodovOzar& From, TRivErodovOzar& To)> Run;
  int Col = 0;  // the column it fills from the first row (a table fills the data columns)
};

// Every load of a whole grid, From saved (through the file at Path) and read into To.
std::vector<TLoad> WholeLoads(const String& path) {
  return {
      {"CSV", [path](TRivErodovOzar& F, TRivErodovOzar& T) { F.SaveToCSV(path); T.LoadFromCSV(path); }},
      {"text file", [path](TRivErodovOzar& F, TRivErodovOzar& T) { F.SaveToFile(path); T.LoadFromFile(path); }},
      {"text stream",
       [](TRivErodovOzar& F, TRivErodovOzar& T) {
         TMemoryStream s;
         F.SaveToStream(&s);
         s.SetPosition(0);
         T.LoadFromStream(&s);
       }},
      {"binary stream",
       [](TRivErodovOzar& F, TRivErodovOzar& T) {
         TMemoryStream s;
         F.SaveToBinStream(&s);
         s.SetPosition(0);
         T.LoadFromBinStream(&s);
       }},
      {"binary file", [path](TRivErodovOzar& F, TRivErodovOzar& T) { F.SaveToBinFile(path); T.LoadFromBinFile(path); }},
      {"XML",
       [path](TRivErodovOzar& F, TRivErodovOzar& T) {
         F.SaveToXML(path, "rows", "row", nullptr, true);
         T.LoadFromXML(path);
       }},
      {"fixed width",
       [path](TRivErodovOzar& F, TRivErodovOzar& T) {
         TIntList widths(0, 0), starts(0, 0);
         F.SaveToFixed(path, &widths);
         starts.Add(1);
         for (int i = 0; i < widths.Count(); ++i) starts.Add(starts.Items(i) + widths.Items(i));
         T.LoadFromFixed(path, &starts);
       }},
      {"spreadsheet", LoadSheetOf},
      {"database table", LoadTableOf, 1},
  };
}

// A load of a whole grid gives the grid the rows it reads: a row hidden by hand or by a filter
// is a row of the grid replaced and never comes back among them. A load at a point keeps it.
TEST(HiddenCrossing, AWholeGridLoadLeavesNoHiddenRowToComeBack) {
  const String path = TempPath(".load");
  const std::vector<TLoad> loads = WholeLoads(path);
  for (const TLoad& load : loads)
    for (const bool filter : {false, true}) {
      SCOPED_TRACE(std::string(load.Name) + (filter ? " under a filter" : " with rows hidden by hand"));
      auto from = MakeGrid(2, 4);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) from->SetCells(c, r, "s" + IntToStr(r));
      auto to = MakeGrid(2, 5);
      for (int r = 0; r < 5; ++r) {
        to->SetCells(0, r, "t" + IntToStr(r));
        to->SetCells(1, r, r == 2 || r == 3 ? "h" : "k");
      }
      if (filter) {
        TFilterData* f = to->Filter()->Add();
        f->Column = 1;
        f->Condition = "!h";
        to->SetFilterActive(true);
      } else {
        to->HideRows(2, 3);
      }
      ASSERT_EQ(to->NumHiddenRows(), 2);
      to->Clear();
      load.Run(*from, *to);
      const std::vector<String> read{"s0", "s1", "s2", "s3"};
      EXPECT_EQ(Column0(*to, load.Col), read);
      EXPECT_EQ(to->NumHiddenRows(), 0);
      EXPECT_FALSE(to->FilterActive());
      EXPECT_EQ(to->FilterLevel(), 0);
      to->UnHideRowsAll();
      to->SetFilterActive(false);
      EXPECT_EQ(Column0(*to, load.Col), read) << "no old row comes back among the rows read";
      EXPECT_TRUE(to->CheckGridRules().empty());
    }
  std::remove(path.c_str());

  // Read at a point, a block of cells is no whole grid: the hidden rows stay the grid's.
  auto from = MakeGrid(2, 4);
  from->SetCells(0, 0, "s0");
  auto to = MakeGrid(2, 5);
  for (int r = 0; r < 5; ++r) to->SetCells(0, r, "t" + IntToStr(r));
  to->HideRows(2, 3);
  TMemoryStream s;
  from->SaveRectToBinStream(TRect{0, 0, 0, 0}, &s);
  s.SetPosition(0);
  to->LoadAtPointFromBinStream(TPoint{0, 1}, &s);
  EXPECT_EQ(to->NumHiddenRows(), 2);
  to->UnHideRowsAll();
  EXPECT_EQ(Column0(*to), (std::vector<String>{"t0", "s0", "t2", "t3", "t4"}));
}

// A filter that hid every record left too few rows for the header rows, which it lowered: a
// load of a whole grid over it takes the filter off, and the header rows stand again for the
// rows read, as in a grid that was never filtered.
TEST(HiddenCrossing, AWholeGridLoadOverAFilterThatHidEveryRecordGivesTheHeaderBack) {
  const String path = TempPath(".load");
  for (const TLoad& load : WholeLoads(path))
    for (const bool fixedCells : {true, false}) {
      SCOPED_TRACE(std::string(load.Name) + (fixedCells ? "" : " without the fixed cells"));
      std::unique_ptr<TRivErodovOzar> grids[2];
      for (auto& g : grids) {
        g.reset(New<TRivErodovOzar>(nullptr));
        g->SaveFixedCells = fixedCells;
        g->SetColCount(2);
        g->SetRowCount(5);
        for (int r = 0; r < 5; ++r) g->SetCells(1, r, r == 0 ? "head" : "k");
      }
      TRivErodovOzar& filtered = *grids[0];
      TFilterData* f = filtered.Filter()->Add();
      f->Column = 1;
      f->Condition = "none";
      filtered.SetFilterActive(true);
      ASSERT_EQ(filtered.NumHiddenRows(), 4);
      auto from = MakeGrid(2, 4);
      from->SaveFixedCells = fixedCells;
      for (int r = 0; r < 4; ++r) from->SetCells(1, r, "s" + IntToStr(r));
      for (auto& g : grids) load.Run(*from, *g);
      TTable tables[2];
      for (int i = 0; i < 2; ++i)
        for (int r = 0; r < grids[i]->RowCount(); ++r)
          tables[i].push_back({grids[i]->Cells(0, r), grids[i]->Cells(1, r)});
      // The fixed-width load keeps the rows past its lines: the grid never filtered still has
      // a record there, the filtered one dropped its records.
      if (std::string(load.Name) == "fixed width" && tables[1].size() > tables[0].size()) tables[1].resize(tables[0].size());
      EXPECT_EQ(filtered.FixedRows(), grids[1]->FixedRows());
      EXPECT_EQ(tables[0], tables[1]);
      EXPECT_TRUE(filtered.CheckGridRules().empty());
    }
}

// A whole load that sets a smaller row count cuts the rows past it for good: a row the count
// gains later is empty, not the old record with its check box and row marks. The fixed-width
// load keeps the rows past its lines; the rows it regains, cut before, come back empty too.
TEST(HiddenCrossing, ARowAWholeLoadCutComesBackEmpty) {
  const String path = TempPath(".load");
  for (const TLoad& load : WholeLoads(path)) {
    SCOPED_TRACE(load.Name);
    const bool fixedWidth = std::string(load.Name) == "fixed width";
    auto from = MakeGrid(2, 3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c) from->SetCells(c, r, "s" + IntToStr(r));
    auto to = MakeGrid(2, 6);
    for (int r = 0; r < 6; ++r) to->SetCells(0, r, "t" + IntToStr(r));
    to->AddCheckBox(1, 4, true, false);
    to->SetRowModified(4, true);
    to->SetRowEnabled(5, false);
    if (fixedWidth) to->SetRowCount(2);
    load.Run(*from, *to);
    ASSERT_EQ(to->RowCount(), 3);
    to->SetRowCount(6);
    for (int r = 3; r < 6; ++r) {
      EXPECT_EQ(to->Cells(0, r), "") << "row " << r;
      EXPECT_FALSE(to->HasCheckBox(1, r)) << "row " << r;
      EXPECT_FALSE(to->IsRowModified(r)) << "row " << r;
      EXPECT_TRUE(to->IsRowEnabled(r)) << "row " << r;
    }
    EXPECT_TRUE(to->CheckGridRules().empty());
  }
  std::remove(path.c_str());
}

// The fixed-width lines go below the header rows a filter level lowered, which the load puts
// back: what they write onto a block among the header rows is weighed there too, not over the
// rows the header rows showed as while lowered.
TEST(HiddenCrossing, AFixedWidthLoadWeighsItsLinesBelowTheHeaderRowsAFilterLowered) {
  const String path = TempPath(".load");
  auto from = MakeGrid(3, 3);
  from->SaveFixedCells = false;
  for (int r = 1; r < 3; ++r)
    for (int c = 1; c < 3; ++c) from->SetCells(c, r, IntToStr(c) + IntToStr(r));
  auto to = MakeGrid(3, 5);
  to->SaveFixedCells = false;
  to->SetFixedRows(2);
  to->MergeCells(1, 1, 2, 1);
  to->SetCells(1, 1, "head");
  for (int r = 2; r < 5; ++r) to->SetCells(0, r, "k");
  TFilterData* f = to->Filter()->Add();
  f->Column = 0;
  f->Condition = "none";
  to->SetFilterActive(true);
  ASSERT_EQ(to->NumHiddenRows(), 3);
  ASSERT_LT(to->FixedRows(), 2) << "the filter lowers the header rows";
  TIntList widths(0, 0), starts(0, 0);
  from->SaveToFixed(path, &widths);
  starts.Add(1);
  for (int i = 0; i < widths.Count(); ++i) starts.Add(starts.Items(i) + widths.Items(i));
  EXPECT_NO_THROW(to->LoadFromFixed(path, &starts));
  std::remove(path.c_str());
  EXPECT_EQ(to->FixedRows(), 2);
  EXPECT_EQ(to->Cells(1, 1), "head");
  EXPECT_EQ(to->Cells(1, 2), "11");
  EXPECT_EQ(to->Cells(2, 3), "22");
  EXPECT_TRUE(to->CheckGridRules().empty());
}

// The rows a contracted node hides come back as rows a whole load writes over: what it writes
// onto a merged block is weighed over the rows it writes, not over the rows shown before.
TEST(HiddenCrossing, AWholeLoadOverAContractedNodeGivesNoBlockTwoValues) {
  const String path = TempPath(".load");
  for (const TLoad& load : WholeLoads(path)) {
    if (std::string(load.Name).rfind("binary", 0) == 0) continue;  // it splits the blocks it reads over
    SCOPED_TRACE(load.Name);
    auto from = MakeGrid(2, 5);
    const char* read[] = {"n", "a", "b", "b", "c"};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 2; ++c) from->SetCells(c, r, read[r]);
    auto to = MakeGrid(2, 5);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 2; ++c) to->SetCells(c, r, "t" + IntToStr(r));
    to->AddNode(1, 2);
    to->ContractNode(1);
    // Shown rows 2 and 3 are rows 3 and 4: the block takes "b" twice over them, but "b" and
    // "c" once row 2 shows again.
    to->MergeCells(1, 2, 1, 2);
    ASSERT_EQ(to->NumHiddenRows(), 1);
    EXPECT_THROW(load.Run(*from, *to), ERivGridError);
    to->UnHideRowsAll();
    EXPECT_EQ(to->Cells(1, 3), "t3");
    EXPECT_TRUE(to->CheckGridRules().empty());
  }
  std::remove(path.c_str());
}

}  // namespace
