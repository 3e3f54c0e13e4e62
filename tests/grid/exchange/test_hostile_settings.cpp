// Every reader of a settings text or file over the hostile settings table (see
// tests/support/HostileSettings.h for the routines and what each must do): it applies what is
// valid or refuses with the grid as it was, raises nothing but its stated refusal, allocates
// nothing in proportion to a number it reads, and reads a megabyte in proportion to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <functional>

#include "classlib/ExtCtrls.h"
#include "classlib/Graphics.h"
#include "classlib/IniFiles.h"
#include "classlib/Registry.h"
#include "grid/base/RivObjLists.h"
#include "grid/model/ColumnSize.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/model/SortSettings.h"
#include "ExchangeFixture.h"
#include "support/HostileSettings.h"
#include "support/MemoryHeadroom.h"

namespace {

using namespace exchange;

// The files of these tests live in memory where the system has such a folder: every case
// writes and reads several of them, and a disk would make that the whole cost of the test.
String ScratchPath(const String& Suffix) {
  const String path = TempPath(Suffix);
  if (access("/dev/shm", W_OK) != 0) return path;
  return "/dev/shm/" + path.substr(path.find_last_of('/') + 1);
}

struct TSettingsCase {
  String Name;
  std::function<void(TRivErodovOzar&)> Load;
};

// The grids are painted after a load as their window would paint them.
TPanel* Parent() {
  static TPanel* panel = [] {
    TPanel* p = New<TPanel>(nullptr);
    p->SetBounds(0, 0, 300, 200);
    return p;
  }();
  return panel;
}

std::unique_ptr<TRivErodovOzar> SampleGrid() {
  auto g = MakeGrid(4, 5);
  g->SetParent(Parent());
  g->SetBounds(0, 0, 204, 124);
  g->HandleNeeded();
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  // The fixed row names each column, so that what the grid shows can be told apart.
  for (int c = 0; c < 4; ++c) g->SetCells(c, 0, "c" + IntToStr(c));
  for (int r = 1; r < 5; ++r)
    for (int c = 0; c < 4; ++c) g->SetCells(c, r, IntToStr((r * 7 + c * 3) % 5));
  g->SetColWidths(2, 90);
  return g;
}

// A block that refuses a move which would cut it, beside a hidden column.
std::unique_ptr<TRivErodovOzar> BlockGrid() {
  auto g = SampleGrid();
  g->MergeCells(1, 2, 2, 2);
  g->HideColumn(3);
  return g;
}

// Everything a settings reader may change, as one text.
String GridState(TRivErodovOzar& G, const String& Scratch) {
  String s = IntToStr(G.ColCount()) + "x" + IntToStr(G.RowCount()) + "/" + IntToStr(G.NumHiddenColumns()) + "/" +
             G.ColumnStatesToString() + "/" + G.ColumnOrder()->StrValue() + "/";
  for (int r = 0; r < G.RowCount(); ++r)
    for (int c = 0; c < G.ColCount(); ++c) s += G.Cells(c, r) + "|";
  const TSortSettings& sort = *G.SortSettings();
  s += "/sort " + IntToStr(sort.Column) + IntToStr(sort.Direction) + IntToStr(sort.Show()) + IntToStr(sort.IndexShow) +
       G.SortIndexes()->SaveToString();
  G.SaveVisualProps(Scratch);
  s += "/" + ReadBytes(Scratch);
  std::remove(Scratch.c_str());
  G.SavePrintSettings(Scratch, "P");
  s += "/" + ReadBytes(Scratch);
  std::remove(Scratch.c_str());
  return s;
}

// What no load may leave behind, whatever it applied.
String BrokenInvariant(TRivErodovOzar& G) {
  const int all = G.AllColCount();
  const TIntList& order = *G.ColumnOrder();
  if (order.Count() > 0) {
    std::vector<int> seen;
    for (int i = 0; i < order.Count(); ++i) seen.push_back(order.Items(i));
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < static_cast<int>(seen.size()); ++i)
      if (seen[static_cast<size_t>(i)] != i || static_cast<int>(seen.size()) != all)
        return "the column order is no arrangement of the columns: " + order.StrValue();
  }
  const int column = G.SortSettings()->Column;
  if (column < -1 || column >= all) return "the sort column is outside the grid: " + IntToStr(column);
  for (int i = 0; i < G.SortIndexes()->Count(); ++i)
    if (G.SortIndexes()->ColumnAt(i) >= all) return "a sort index is outside the grid: " + G.SortIndexes()->SaveToString();
  // The order kept names the column each place shows.
  for (int c = 0; c < G.ColCount(); ++c) {
    const String title = G.Cells(G.RealColIndex(c), 0);
    if (!title.empty() && title != "c" + IntToStr(G.ColumnAtPosition(c)))
      return "place " + IntToStr(c) + " shows " + title + ", the order kept says " + IntToStr(G.ColumnAtPosition(c));
  }
  if (G.ColCount() <= G.FixedCols()) return "no column is left beside the fixed ones";
  for (int c = 0; c < G.ColCount(); ++c)
    if (G.ColWidths(c) < 0) return "a negative column width";
  return String();
}

bool StatedRefusal(const Exception& E) {
  return dynamic_cast<const EConvertError*>(&E) != nullptr || dynamic_cast<const ERegistryException*>(&E) != nullptr ||
         E.Message == "Invalid sort settings specifier" || E.Message == "No indexes specified for indexed sort";
}

using TGridMaker = std::unique_ptr<TRivErodovOzar> (*)();

// Runs every case on a fresh grid and checks it.
void Drive(const std::vector<TSettingsCase>& Cases, TGridMaker Make = SampleGrid) {
  const String scratch = ScratchPath(".state");
  for (const TSettingsCase& c : Cases) {
    SCOPED_TRACE(c.Name.substr(0, 120));
    auto grid = Make();
    const String before = GridState(*grid, scratch);
    const auto start = std::chrono::steady_clock::now();
    try {
      c.Load(*grid);
    } catch (const Exception& e) {
      EXPECT_TRUE(StatedRefusal(e)) << "raised " << e.Message;
      EXPECT_EQ(GridState(*grid, scratch), before) << "a refusal changed the grid (" << e.Message << ")";
      continue;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "raised " << e.what();
      continue;
    }
    // A megabyte read in proportion to it takes well under this even on a loaded machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_EQ(BrokenInvariant(*grid).substr(0, 200), "");
    TBitmap bitmap(200, 120);
    grid->PaintTo(bitmap.Canvas());
  }
}

// The same loads in a child process held to a little more memory than it has: none may take
// memory in proportion to a number it reads.
void DriveWithinMemory(const std::vector<TSettingsCase>& Cases) {
  if (memoryheadroom::Unavailable()) return;
  EXPECT_WITHIN_MEMORY(256u << 20, [&Cases] {
    for (const TSettingsCase& c : Cases) {
      auto grid = SampleGrid();
      try {
        c.Load(*grid);
      } catch (const Exception&) {
      }
      TBitmap bitmap(200, 120);
      grid->PaintTo(bitmap.Canvas());
    }
    return 0;
  });
}

// ---- the texts -------------------------------------------------------------------------------

std::vector<TSettingsCase> SortCases() {
  std::vector<TSettingsCase> out;
  auto add = [&](const String& Text) {
    out.push_back({"sort settings '" + Text + "'", [Text](TRivErodovOzar& G) { G.SortSettings()->LoadFromString(Text); }});
  };
  for (const THostileSettingNumber& n : HostileSettingNumbers()) {
    const String v = n.Text;
    for (const String& t : {"u" + v, "d" + v, "i;u" + v, "i;d1;u" + v, "i;" + v, "i;u1;" + v + ";d2"}) add(t);
  }
  for (const char* t : {"u", "i", "i;", ";", "i;;;", "iu1", "u1;d2", "i;u1;u1;u1", "di;u2", "u 2", "u2 "}) add(t);
  add("i;" + HostileMegabyte("u1;d2;"));
  add("i;" + HostileMegabyte(";"));
  add("u" + HostileMegabyte("9"));
  return out;
}

std::vector<TSettingsCase> IntListCases() {
  std::vector<TSettingsCase> out;
  auto add = [&](const String& Text) {
    out.push_back({"integer list '" + Text + "'", [Text](TRivErodovOzar&) {
                     TIntList list(0, 0);
                     list.SetStrValue(Text);
                   }});
  };
  for (const THostileSettingNumber& n : HostileSettingNumbers()) add(String("1,") + n.Text + ",3");
  for (const char* t : {",", "1,,2", "\"1\",\"2\"", "1 2"}) add(t);
  add(HostileMegabyte("7,"));
  return out;
}

std::vector<TSettingsCase> ColumnStateCases() {
  std::vector<TSettingsCase> out;
  auto add = [&](const String& Text) {
    out.push_back({"column states '" + Text + "'", [Text](TRivErodovOzar& G) { G.StringToColumnStates(Text); }});
  };
  for (const THostileSettingNumber& n : HostileSettingNumbers()) {
    const String v = n.Text;
    add(v + "#64,64,64,64#0,1,2,3#1,1,1,1");
    add("4#64," + v + ",64,64#0,1,2,3#1,1,1,1");
    add("4#64,64,64,64#0," + v + ",2,3#1,1,1,1");
    add("4#64,64,64,64#0,1,2,3#1," + v + ",1,1");
    add(v + "#");
  }
  for (const char* t : {"#", "##", "###", "4###", "4#64#", "4#64,,64,64#0,1,2,3#1,1,1,1", "4#64,64,64,64#0,0,0,0#1,1,1,1",
                          "4#64,64,64,64#3,2,1#1,1,1,1", "4#64,64,64,64#0,1,2,3,4,5#1,1,1,1", "4#64,64,64,64#0,1,2,3#0,0,0,0",
                          "4#64,64,64,64#1,0,3,2#1,1,1,1#extra", "4 64 64 64 64 0 1 2 3", "2#64,64#1,0#1,1",
                          "4#64,64,64,64#-1,-1,-1,-1#1,1,1,1"})
    add(t);
  add("4#" + HostileMegabyte("64,") + "64#0,1,2,3#1,1,1,1");
  add("4#64,64,64,64#" + HostileMegabyte("0,") + "0#1,1,1,1");
  add("4#64,64,64,64#0,1,2,3#" + HostileMegabyte("0,") + "0");
  add(HostileMegabyte("#"));
  // Arrangements of the grid's own columns that a merged block over columns 1 and 2 refuses
  // (cut or reversed) or takes whole.
  for (const char* t : {"4#64,64,64,64#0,2,1,3#1,1,1,1", "4#64,64,64,64#3,2,1,0#1,1,1,1", "4#64,64,64,64#0,3,1,2#1,1,1,1",
                          "4#64,64,64,64#0,2,1,3#1,0,1,1"})
    add(t);
  // Around the counts of bytes and words and the 512 columns that can be hidden, the last two
  // columns hidden and the order reversed.
  for (int n : {255, 256, 511, 512, 513, 514}) {
    String widths, order, visible;
    for (int i = 0; i < n; ++i) {
      widths += (i > 0 ? "," : "") + IntToStr(30 + i % 7);
      order += (i > 0 ? "," : "") + IntToStr(n - 1 - i);
      visible += (i > 0 ? "," : "") + String(i >= n - 2 ? "0" : "1");
    }
    add(IntToStr(n) + "#" + widths + "#" + order + "#" + visible);
  }
  return out;
}

// The column-size keys, in an INI file or the registry store.
std::vector<TSettingsCase> ColumnStoreCases(TColumnSizeLocation Location, const String& File) {
  std::vector<TSettingsCase> out;
  auto add = [&](const String& Name, const std::vector<std::pair<String, String>>& Keys, bool Positions) {
    out.push_back({Name, [=](TRivErodovOzar& G) {
                     G.ColumnSize()->Location = Location;
                     G.ColumnSize()->Section = "Grid";
                     if (Location == clIniFile) {
                       String text = "[Grid]\r\n";
                       for (const auto& [k, v] : Keys) text += k + "=" + v + "\r\n";
                       WriteBytes(File, text);
                       G.ColumnSize()->Key = File;
                     } else {
                       TRegistry::SetStoreFileName(File);
                       std::remove(File.c_str());
                       TRegistry reg;
                       reg.OpenKey("Software\\Zorvan\\Hostile\\Grid", true);
                       for (const auto& [k, v] : Keys) {
                         Integer i = 0;
                         if (TryStrToInt(v, i)) reg.WriteInteger(k, i);
                         else reg.WriteString(k, v);
                       }
                       G.ColumnSize()->Key = "Software\\Zorvan\\Hostile";
                     }
                     if (Positions) G.LoadColPositions();
                     else G.LoadColSizes();
                   }});
  };
  for (const THostileSettingNumber& n : HostileSettingNumbers()) {
    const String v = n.Text;
    add(String("widths, Col1=") + v, {{"Col0", "30"}, {"Col1", v}, {"Col2", "40"}}, false);
    add(String("widths, Col3=") + v + " after valid ones", {{"Col0", "30"}, {"Col1", "31"}, {"Col3", v}}, false);
    add(String("positions, Pos0=") + v, {{"Pos0", v}, {"Pos1", "0"}, {"Pos2", "2"}, {"Pos3", "3"}}, true);
    add(String("positions, Pos2=") + v, {{"Pos0", "1"}, {"Pos1", "0"}, {"Pos2", v}, {"Pos3", "3"}}, true);
  }
  add("duplicated width keys", {{"Col1", "30"}, {"col1", "70"}, {"COL1", "50"}}, false);
  add("duplicated positions", {{"Pos0", "1"}, {"Pos1", "1"}, {"Pos2", "1"}, {"Pos3", "1"}}, true);
  add("positions of part of the columns", {{"Pos0", "1"}, {"Pos1", "0"}}, true);
  add("positions with a gap", {{"Pos0", "3"}, {"Pos1", "2"}, {"Pos3", "0"}}, true);
  add("a position key past the columns", {{"Pos0", "1"}, {"Pos1", "0"}, {"Pos2", "2"}, {"Pos3", "3"}, {"Pos4", "4"}}, true);
  if (Location == clIniFile) {
    std::vector<std::pair<String, String>> many;
    for (int i = 0; i < 60000; ++i) many.push_back({"Key" + IntToStr(i), "1"});
    add("a megabyte of other keys", many, false);
    many.push_back({"Col1", "33"});
    add("a megabyte of other keys before the positions", many, true);
  }
  return out;
}

std::vector<TSettingsCase> VisualPropCases(const String& File) {
  std::vector<TSettingsCase> out;
  auto add = [&](const String& Name, const String& Text) {
    out.push_back({Name, [=](TRivErodovOzar& G) {
                     WriteBytes(File, Text);
                     G.LoadVisualProps(File);
                   }});
  };
  const char* intKeys[] = {"Font.Size",        "ActiveCellFont.Size",       "FixedFont.Size",
                           "Balloon.Transparency", "ControlLook.CheckSize",  "ControlLook.RadioSize",
                           "Grouping.HeaderLineWidth", "Grouping.SummaryLineWidth", "BackGround.Top",
                           "BackGround.Left", "Color", "Font.Color"};
  for (const char* key : intKeys)
    for (const THostileSettingNumber& n : HostileSettingNumbers())
      add(String(key) + "=" + n.Text, String("Look=glWin7\r\nURLShow=true\r\n") + key + "=" + n.Text + "\r\n");
  add("duplicated keys", "Font.Size=12\r\nfont.size=2147483647\r\nFONT.SIZE=x\r\n");
  add("empty names and values", "=\r\n==\r\nFont.Name=\r\nLook=\r\n=12\r\n");
  add("no separator", "Font.Size 12\r\nLook glWin7\r\n");
  add("a megabyte of lines", HostileMegabyte("Nothing=1\r\n") + "Font.Size=11\r\n");
  add("a megabyte of font name", "Font.Name=" + HostileMegabyte("A") + "\r\n");
  add("a megabyte of one line", HostileMegabyte("x"));
  return out;
}

std::vector<TSettingsCase> PrintSettingCases(const String& File) {
  std::vector<TSettingsCase> out;
  auto add = [&](const String& Name, const String& Text) {
    out.push_back({Name, [=](TRivErodovOzar& G) {
                     WriteBytes(File, Text);
                     G.LoadPrintSettings(File, "P");
                   }});
  };
  const char* intKeys[] = {"ColumnSpacing", "RowSpacing", "FixedHeight", "Borders", "BorderStyle", "Date",
                           "FooterSize",    "FitToPage",  "FontSize",    "HeaderFontStyle", "FontColor", "Orientation"};
  for (const char* key : intKeys)
    for (const THostileSettingNumber& n : HostileSettingNumbers())
      add(String(key) + "=" + n.Text, String("[P]\r\nCentered=N\r\n") + key + "=" + n.Text + "\r\n");
  add("duplicated keys", "[P]\r\nFontSize=12\r\nfontsize=14\r\n[p]\r\nFONTSIZE=16\r\n");
  add("empty names and values", "[P]\r\n=\r\nTitleLines=\r\nFontName=\r\n=5\r\n[]\r\n");
  add("no separator", "[P]\r\nFontSize 12\r\n[P\r\nRowSpacing=3\r\n");
  add("a megabyte of title", "[P]\r\nTitleLines=" + HostileMegabyte("ab\\n") + "\r\n");
  add("a megabyte of keys", "[P]\r\n" + HostileMegabyte("K=1\r\n"));
  add("a megabyte of sections", HostileMegabyte("[S]\r\n") + "[P]\r\nRowSpacing=5\r\n");
  return out;
}

// ---- the tests -------------------------------------------------------------------------------

TEST(HostileSettings, SortSettingsTexts) {
  Drive(SortCases());
  DriveWithinMemory(SortCases());
}

// A grid whose merged block spans rows refuses every sort: a sort-settings text is then refused
// whole, and the settings do not show a sort that did not happen.
TEST(HostileSettings, SortSettingsTextsOnAGridThatRefusesToSort) {
  const String scratch = ScratchPath(".state");
  for (const char* text : {"d1", "u2", "i;d1", "i;u2;d1"}) {
    SCOPED_TRACE(text);
    auto grid = SampleGrid();
    grid->MergeCells(1, 1, 1, 2);
    const String before = GridState(*grid, scratch);
    grid->SortSettings()->LoadFromString(text);
    EXPECT_EQ(GridState(*grid, scratch), before);
  }
}

TEST(HostileSettings, IntegerListTexts) {
  Drive(IntListCases());
  DriveWithinMemory(IntListCases());
}

TEST(HostileSettings, ColumnStateStrings) {
  Drive(ColumnStateCases());
  DriveWithinMemory(ColumnStateCases());
}

TEST(HostileSettings, ColumnStateStringsOnAGridWithAMergedBlockAndAHiddenColumn) { Drive(ColumnStateCases(), BlockGrid); }

TEST(HostileSettings, ColumnSizeKeysInAnIniFileAndTheRegistry) {
  const String ini = ScratchPath(".ini"), registry = ScratchPath(".reg");
  for (TColumnSizeLocation location : {clIniFile, clRegistry}) {
    SCOPED_TRACE(location == clIniFile ? "INI file" : "registry");
    const auto cases = ColumnStoreCases(location, location == clIniFile ? ini : registry);
    Drive(cases);
    Drive(cases, BlockGrid);
    DriveWithinMemory(cases);
  }
  TRegistry::SetStoreFileName("");
  std::remove(ini.c_str());
  std::remove(registry.c_str());
}

TEST(HostileSettings, VisualPropertyFiles) {
  const String file = ScratchPath(".txt");
  Drive(VisualPropCases(file));
  DriveWithinMemory(VisualPropCases(file));
  std::remove(file.c_str());
}

// Sizes the grid adds to measured widths and heights: one that would wrap those sums round is
// refused whole (a check-box column auto-sized to 2 pixels, every printed row on one page);
// the largest kept still lays out, a row spacing past the page giving each row a page.
TEST(HostileSettings, SizesPastWhatTheLayoutCanAddAreRefused) {
  const String file = ScratchPath(".ini"), scratch = ScratchPath(".state");
  struct TSizeCase {
    const char* Text;
    bool Print;
    bool Refused;
  };
  const TSizeCase cases[] = {
      {"ControlLook.CheckSize=2147483647", false, true}, {"ControlLook.CheckSize=32768", false, true},
      {"ControlLook.CheckSize=-1", false, true},         {"ControlLook.RadioSize=2147483647", false, true},
      {"Grouping.HeaderLineWidth=2147483647", false, true}, {"Grouping.SummaryLineWidth=-5", false, true},
      {"ControlLook.CheckSize=32767", false, false},     {"ControlLook.CheckSize=0", false, false},
      {"RowSpacing=2147483647", true, true},             {"ColumnSpacing=2147483647", true, true},
      {"RowSpacing=-2147483648", true, true},            {"TitleSpacing=1000001", true, true},
      {"FixedHeight=2000000000", true, true},            {"FooterSize=2147483647", true, true},
      {"LeftSize=-1000001", true, true},                 {"RowSpacing=1000000", true, false},
  };
  for (const TSizeCase& c : cases) {
    SCOPED_TRACE(c.Text);
    auto grid = SampleGrid();
    const String before = GridState(*grid, scratch);
    WriteBytes(file, c.Print ? String("[P]\r\n") + c.Text + "\r\n" : String(c.Text) + "\r\n");
    bool refused = false;
    try {
      if (c.Print) grid->LoadPrintSettings(file, "P");
      else grid->LoadVisualProps(file);
    } catch (const EConvertError&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.Refused);
    if (refused) {
      EXPECT_EQ(GridState(*grid, scratch), before);
      continue;
    }
    if (!c.Print) {
      grid->AddCheckBox(1, 2, false, false);
      grid->AutoSizeColumns(false, 0);
      EXPECT_GE(grid->ColWidths(1), grid->ControlLook()->CheckSize());
      continue;
    }
    TBitmap page(794, 1123);
    grid->SetPreviewPage(1);
    grid->PrintPreview(page.Canvas(), TRect{0, 0, 794, 1123});
    EXPECT_GE(grid->PrintNrOfPages(), grid->RowCount() - 1);
  }
  std::remove(file.c_str());
}

TEST(HostileSettings, PrintSettingSections) {
  const String file = ScratchPath(".ini");
  Drive(PrintSettingCases(file));
  DriveWithinMemory(PrintSettingCases(file));
  std::remove(file.c_str());
}

}  // namespace
