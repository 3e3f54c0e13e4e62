// Column widths and order in INI files and the registry stand-in, and column-state strings.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "ExchangeFixture.h"
#include "classlib/ExtCtrls.h"
#include "classlib/IniFiles.h"
#include "classlib/Registry.h"
#include "grid/model/RivErodovOzar.h"

namespace {

using namespace exchange;

TEST(ColumnStates, StringListsCountWidthsOrderAndVisibility) {
  auto grid = MakeGrid(4, 2);
  for (int c = 0; c < 4; ++c) grid->SetColWidths(c, c == 1 ? 80 : c == 3 ? 120 : 64);
  EXPECT_EQ(grid->ColumnStatesToString(), "4#64,80,64,120#0,1,2,3#1,1,1,1");

  grid->HideColumn(2);
  const String states = grid->ColumnStatesToString();
  EXPECT_EQ(states.substr(states.rfind('#')), "#1,1,0,1");
  auto other = MakeGrid(2, 2);
  other->StringToColumnStates(states);
  EXPECT_EQ(other->AllColCount(), 4);
  EXPECT_TRUE(other->IsHiddenColumn(2));
  EXPECT_EQ(other->ColWidths(1), 80);

  auto untouched = MakeGrid(3, 2);
  untouched->StringToColumnStates("no separator");
  EXPECT_EQ(untouched->ColCount(), 3);
  for (const char* damaged : {"x#1#0#1", "65536#", "-1#"}) {
    EXPECT_THROW(untouched->StringToColumnStates(damaged), EConvertError) << damaged;
    EXPECT_EQ(untouched->ColCount(), 3) << "a damaged string changes nothing";
  }
}

// A kept arrangement names where every column stands, not a move from where they stand now:
// loaded onto a grid whose columns were moved since (or onto the grid that kept it), it puts
// the columns exactly there, and a column hidden by hand stays hidden.
TEST(ColumnStates, AKeptArrangementLoadsTheSameOntoAGridAlreadyArranged) {
  const String ini = TempPath(".ini");
  auto shown = [](TRivErodovOzar& G) {
    String s;
    for (int c = 0; c < G.ColCount(); ++c) s += G.Cells(G.RealColIndex(c), 0);
    return s;
  };
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Keep, Load;
  } cases[] = {
      {"column-state string", nullptr, nullptr},
      {"Pos keys", [](TRivErodovOzar& G) { G.SaveColPositions(); }, [](TRivErodovOzar& G) { G.LoadColPositions(); }},
  };
  String states;
  cases[0].Keep = [&](TRivErodovOzar& G) { states = G.ColumnStatesToString(); };
  cases[0].Load = [&](TRivErodovOzar& G) { G.StringToColumnStates(states); };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(5, 2);
    for (int c = 0; c < 5; ++c) grid->SetCells(c, 0, String(1, char('a' + c)));
    grid->ColumnSize()->Location = clIniFile;
    grid->ColumnSize()->Key = ini;
    grid->ColumnSize()->Section = "Order";
    grid->MoveColumn(0, 2);
    k.Keep(*grid);
    ASSERT_EQ(shown(*grid), "bcade");
    k.Load(*grid);
    EXPECT_EQ(shown(*grid), "bcade") << "onto the grid that kept it";
    grid->MoveColumn(4, 0);
    grid->HideColumn(grid->RealColIndex(4));  // d, hidden by hand
    k.Load(*grid);
    EXPECT_EQ(shown(*grid), k.Name[0] == 'P' ? "bcae" : "bcade") << "after other moves";
  }
  // Loaded onto a grid never moved, a column hidden by hand stays the one hidden wherever the
  // arrangement puts it.
  WriteBytes(ini, "[Fresh]\r\nPos0=1\r\nPos1=4\r\nPos2=2\r\nPos3=3\r\nPos4=0\r\n");
  auto fresh = MakeGrid(5, 2);
  for (int c = 0; c < 5; ++c) fresh->SetCells(c, 0, String(1, char('a' + c)));
  fresh->ColumnSize()->Location = clIniFile;
  fresh->ColumnSize()->Key = ini;
  fresh->ColumnSize()->Section = "Fresh";
  fresh->HideColumn(4);  // e
  fresh->LoadColPositions();
  EXPECT_EQ(shown(*fresh), "bcda");
  std::remove(ini.c_str());
}

// Columns cut off by the count and put back are no longer in the recorded order: what the
// grid keeps still names every column (those past the recorded ones where they stand), so that
// it loads back onto the grid, and elsewhere, as the arrangement it shows.
TEST(ColumnStates, AnArrangementKeptAfterTheCountWasCutAndPutBackLoadsBack) {
  const String ini = TempPath(".ini");
  auto shown = [](TRivErodovOzar& G) {
    String s;
    for (int c = 0; c < G.ColCount(); ++c) s += G.Cells(G.RealColIndex(c), 0);
    return s;
  };
  for (bool positions : {false, true}) {
    SCOPED_TRACE(positions ? "Pos keys" : "column-state string");
    auto grid = MakeGrid(5, 2);
    grid->ColumnSize()->Location = clIniFile;
    grid->ColumnSize()->Key = ini;
    grid->ColumnSize()->Section = "Cut";
    grid->SetColumnOrder();
    grid->SetColCount(3);
    grid->SetColCount(5);
    for (int c = 0; c < 5; ++c) grid->SetCells(c, 0, String(1, char('a' + c)));
    grid->MoveColumn(1, 2);
    ASSERT_EQ(shown(*grid), "acbde");
    const String states = grid->ColumnStatesToString();
    if (positions) grid->SaveColPositions();
    grid->MoveColumn(0, 4);
    if (positions) grid->LoadColPositions();
    else EXPECT_NO_THROW(grid->StringToColumnStates(states)) << states;
    EXPECT_EQ(shown(*grid), "acbde");
  }
  std::remove(ini.c_str());
}

// A merged block over two columns refuses a move that would cut it (their swap) and takes one
// that carries it whole. Whatever an arrangement loaded onto such a grid reached, the order the
// grid keeps is the one it shows: the string it gives back loads the same elsewhere, and a
// later arrangement, once the block is split, is reached exactly.
TEST(ColumnStates, AnArrangementAMergedBlockRefusesKeepsTheOrderTheGridShows) {
  const String ini = TempPath(".ini");
  auto shown = [](TRivErodovOzar& G) {
    String s;
    for (int c = 0; c < G.ColCount(); ++c) s += G.Cells(G.RealColIndex(c), 0);
    return s;
  };
  auto sample = [] {
    auto g = MakeGrid(5, 4);
    g->SetFixedCols(1);
    for (int c = 0; c < 5; ++c) g->SetCells(c, 0, String(1, char('a' + c)));
    g->MergeCells(1, 1, 2, 2);
    return g;
  };
  struct Case {
    const char* Order;
    const char* Shows;
  } cases[] = {{"0,2,1,3,4", "abcde"}, {"0,3,4,1,2", "adebc"}, {"0,2,1,4,3", "abced"}, {"4,3,2,1,0", "edbca"}};
  for (const Case& k : cases) {
    for (bool positions : {false, true}) {
      SCOPED_TRACE(String(k.Order) + (positions ? ", Pos keys" : ", column-state string"));
      auto grid = sample();
      if (positions) {
        String text = "[G]\r\n";
        const String order = k.Order;
        for (int i = 0; i < 5; ++i) text += "Pos" + IntToStr(i) + "=" + order.substr(static_cast<size_t>(2 * i), 1) + "\r\n";
        WriteBytes(ini, text);
        grid->ColumnSize()->Location = clIniFile;
        grid->ColumnSize()->Key = ini;
        grid->ColumnSize()->Section = "G";
        grid->LoadColPositions();
      } else {
        grid->StringToColumnStates(String("5#64,64,64,64,64#") + k.Order + "#1,1,1,1,1");
      }
      EXPECT_EQ(shown(*grid), k.Shows);
      for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->ColumnAtPosition(c), shown(*grid)[static_cast<size_t>(c)] - 'a') << c;
      auto other = MakeGrid(5, 4);
      for (int c = 0; c < 5; ++c) other->SetCells(c, 0, String(1, char('a' + c)));
      other->StringToColumnStates(grid->ColumnStatesToString());
      EXPECT_EQ(shown(*other), k.Shows) << "the kept string elsewhere";
      grid->SplitCells(grid->RealColIndex(static_cast<int>(shown(*grid).find('b'))), 1);
      grid->StringToColumnStates("5#64,64,64,64,64#0,1,2,3,4#1,1,1,1,1");
      EXPECT_EQ(shown(*grid), "abcde") << "the block split, the first arrangement again";
    }
  }
  std::remove(ini.c_str());
}

// The nodes stand in column 0: a move that takes its cells out opens them. An arrangement that
// leaves the column at place 0 where it is (loaded onto the grid that kept it, one column moved
// elsewhere since) moves nothing through place 0, so a contracted node stays contracted over
// its hidden rows, although the column at place 0 is not the grid's first own column.
TEST(ColumnStates, AnArrangementThatKeepsColumnZeroKeepsItsNodesContracted) {
  const String ini = TempPath(".ini");
  for (bool positions : {false, true}) {
    SCOPED_TRACE(positions ? "Pos keys" : "column-state string");
    auto grid = MakeGrid(5, 6);
    grid->SetFixedCols(0);
    grid->ColumnSize()->Location = clIniFile;
    grid->ColumnSize()->Key = ini;
    grid->ColumnSize()->Section = "Nodes";
    grid->MoveColumn(2, 0);
    grid->AddNode(2, 3);
    grid->ContractNode(2);
    ASSERT_EQ(grid->RowCount(), 4);
    const String states = grid->ColumnStatesToString();
    if (positions) grid->SaveColPositions();
    grid->MoveColumn(3, 1);
    if (positions) grid->LoadColPositions();
    else grid->StringToColumnStates(states);
    EXPECT_EQ(grid->ColumnStatesToString(), states);
    EXPECT_EQ(grid->RowCount(), 4) << "the node's rows still hidden";
    EXPECT_TRUE(grid->GetNodeState(2)) << "contracted";
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << broken;
  }
  std::remove(ini.c_str());
}

TEST(ColumnStates, WidthsInAnIniFileAndTheRegistry) {
  const String ini = TempPath(".ini");
  const String registry = TempPath(".reg");
  TRegistry::SetStoreFileName(registry);
  for (const TColumnSizeLocation location : {clIniFile, clRegistry}) {
    auto grid = MakeGrid(3, 2);
    grid->ColumnSize()->Location = location;
    grid->ColumnSize()->Key = location == clIniFile ? ini : String("Software\\Zorvan\\Test");
    grid->ColumnSize()->Section = "Grid";
    grid->SetColWidths(1, 111);
    grid->SaveColSizes();
    auto loaded = MakeGrid(3, 2);
    loaded->ColumnSize()->Assign(grid->ColumnSize());
    loaded->LoadColSizes();
    EXPECT_EQ(loaded->ColWidths(1), 111) << location;
    EXPECT_EQ(loaded->ColWidths(2), grid->ColWidths(2)) << location;
  }
  // A section holding only the first column's width changes only the first column.
  WriteBytes(ini, "[Only]\r\nCol0=33\r\n");
  auto grid = MakeGrid(3, 2);
  grid->ColumnSize()->Location = clIniFile;
  grid->ColumnSize()->Key = ini;
  grid->ColumnSize()->Section = "Only";
  const int before = grid->ColWidths(1);
  grid->LoadColSizes();
  EXPECT_EQ(grid->ColWidths(0), 33);
  EXPECT_EQ(grid->ColWidths(1), before);
  TRegistry::SetStoreFileName("");
  std::remove(ini.c_str());
  std::remove(registry.c_str());
}

TEST(ColumnStates, SaveFlagKeepsWidthsFromOneGridToTheNext) {
  const String ini = TempPath(".ini");
  auto configure = [&](TRivErodovOzar& G) {
    G.ColumnSize()->Save = true;
    G.ColumnSize()->Location = clIniFile;
    G.ColumnSize()->Key = ini;
    G.ColumnSize()->Section = "Kept";
  };
  {
    auto grid = MakeGrid(3, 2);
    configure(*grid);
    grid->SetColWidths(2, 150);
  }
  auto next = MakeGrid(3, 2);
  configure(*next);
  next->Loaded();
  EXPECT_EQ(next->ColWidths(2), 150);
  std::remove(ini.c_str());
}

// A grid made in code loads the kept widths when it gets its window, without a form loader.
TEST(ColumnStates, SaveFlagLoadsTheWidthsWhenAGridMadeInCodeGetsItsWindow) {
  const String ini = TempPath(".ini");
  WriteBytes(ini, "[Kept]\r\nCol2=150\r\n");
  std::unique_ptr<TPanel> parent(New<TPanel>(nullptr));
  parent->SetBounds(0, 0, 400, 300);
  auto grid = MakeGrid(3, 2);
  grid->ColumnSize()->Save = true;
  grid->ColumnSize()->Location = clIniFile;
  grid->ColumnSize()->Key = ini;
  grid->ColumnSize()->Section = "Kept";
  grid->SetParent(parent.get());
  ASSERT_NE(grid->ColWidths(2), 150);
  grid->HandleNeeded();
  EXPECT_EQ(grid->ColWidths(2), 150);
  grid.reset();
  std::remove(ini.c_str());
}

}  // namespace
