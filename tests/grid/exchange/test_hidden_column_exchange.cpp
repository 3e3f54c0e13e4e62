// Savers, loaders and the clipboard over a grid with a hidden column: what travels is what the
// grid shows, and what arrives lands in the shown columns.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/Clipbrd.h"
#include "classlib/Streams.h"
#include "grid/model/RivErodovOzar.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

// Cols x Rows, no fixed cells, every cell named "c:r" by its real index.
std::unique_ptr<TRivErodovOzar> NamedGrid(int Cols, int Rows) {
  // Fixed counts drop to zero, so row 0 and column 0 are data cells that the savers carry, and
  // each cell's "c:r" name matches the stored indexes the tests read back.
  auto grid = MakeGrid(Cols, Rows);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  return grid;
}

// The shown texts of a display row, "[a][b]...".
String ShownRow(TRivErodovOzar& Grid, int ARow) {
  String s;
  // Walks display columns and maps each one to its stored column through RealColIndex. For
  // example, with column 1 of 4 hidden, display columns 0, 1 and 2 read stored columns 0, 2 and 3,
  // which gives "[0:0][2:0][3:0]".
  for (int c = 0; c < Grid.ColCount(); ++c) s += "[" + Grid.Cells(Grid.RealColIndex(c), ARow) + "]";
  return s;
}

TEST(HiddenColumnExchange, OwnTextAndBinaryFormatsCarryTheShownColumns) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&, TRivErodovOzar&)> Copy;
  };
  // One temporary path serves both file cases in this test and is deleted once, after the loop.
  const String path = TempPath(".grid");
  const std::vector<Case> cases = {
      {"text stream",
       [](TRivErodovOzar& From, TRivErodovOzar& To) {
         TMemoryStream s;
         From.SaveToStream(&s);
         // Rewinds the stream so the load reads from the first byte the save wrote, not from where
         // the save ended.
         s.SetPosition(0);
         To.LoadFromStream(&s);
       }},
      {"text file",
       [&](TRivErodovOzar& From, TRivErodovOzar& To) {
         From.SaveToFile(path, false);
         To.LoadFromFile(path);
       }},
      {"binary stream",
       [](TRivErodovOzar& From, TRivErodovOzar& To) {
         TMemoryStream s;
         From.SaveToBinStream(&s);
         s.SetPosition(0);
         To.LoadFromBinStream(&s);
       }},
  };
  for (const Case& c : cases) {
    auto source = NamedGrid(4, 2);
    // Stored column 2 becomes display column 1 once column 1 is hidden, so its width of 61 should
    // reach the target's column 1.
    source->SetColWidths(2, 61);
    source->HideColumn(1);
    // The target starts at 1 x 1, so the load has to set its size; its three columns are only the
    // source's shown ones.
    auto target = MakeGrid(1, 1);
    target->SetFixedCols(0);
    target->SetFixedRows(0);
    c.Copy(*source, *target);
    EXPECT_EQ(target->ColCount(), 3) << c.Name;
    EXPECT_EQ(ShownRow(*target, 0), "[0:0][2:0][3:0]") << c.Name;
    EXPECT_EQ(ShownRow(*target, 1), "[0:1][2:1][3:1]") << c.Name;
    EXPECT_EQ(target->ColWidths(1), 61) << c.Name << ": the width goes with its column";
  }
  std::remove(path.c_str());
}

TEST(HiddenColumnExchange, LoadedCellsLandInTheShownColumns) {
  const String path = TempPath(".grid");
  const std::vector<std::pair<const char*, std::function<void(TRivErodovOzar&, TRivErodovOzar&)>>> cases = {
      {"text stream",
       [](TRivErodovOzar& From, TRivErodovOzar& To) {
         TMemoryStream s;
         From.SaveToStream(&s);
         s.SetPosition(0);
         To.LoadFromStream(&s);
       }},
      {"text file",
       [&](TRivErodovOzar& From, TRivErodovOzar& To) {
         From.SaveToFile(path, false);
         To.LoadFromFile(path);
       }},
      {"binary block",
       [](TRivErodovOzar& From, TRivErodovOzar& To) {
         TMemoryStream s;
         // Takes only row 0, columns 0 to 2 of the plain grid, and places them from display cell
         // (0, 0) of the target.
         From.SaveRectToBinStream(Rect(0, 0, 2, 0), &s);
         s.SetPosition(0);
         To.LoadAtPointFromBinStream(TPoint{0, 0}, &s);
       }},
      {"fixed width",
       [&](TRivErodovOzar& From, TRivErodovOzar& To) {
         TIntList widths(0, 0);
         From.SaveToFixed(path, &widths);
         TIntList starts(0, 0);
         // Start positions of the four fields, counted from 1 and two characters apart.
         for (int p : {1, 3, 5, 7}) starts.Add(p);
         To.LoadFromFixed(path, &starts, true, -1);
       }},
      {"XML",
       [&](TRivErodovOzar& From, TRivErodovOzar& To) {
         From.SaveToXML(path, "rows", "row", nullptr);
         To.LoadFromXML(path);
       }},
      {"CSV",
       [&](TRivErodovOzar& From, TRivErodovOzar& To) {
         From.SaveToCSV(path, false);
         To.LoadFromCSV(path, 0);
       }},
      {"spreadsheet sheet",
       [](TRivErodovOzar& From, TRivErodovOzar& To) {
         TRivErodovOzar::TSpreadsheetServer server;
         server.SheetNames = [](const String&) { return std::vector<String>{"Sheet1"}; };
         server.ReadSheet = [&From](const String&, const String&) {
           return std::vector<std::vector<String>>{{From.Cells(0, 0), From.Cells(1, 0), From.Cells(2, 0)}};
         };
         server.WriteSheet = [](const String&, const String&, const std::vector<std::vector<String>>&) {};
         // The spreadsheet server is process-wide. It is installed only around this load and reset
         // to empty right after.
         TRivErodovOzar::SetSpreadsheetServer(server);
         To.LoadFromXLSSheet("book.xls", "Sheet1");
         TRivErodovOzar::SetSpreadsheetServer({});
       }},
      {"database query",
       [](TRivErodovOzar& From, TRivErodovOzar& To) {
         // One record of three fields, the source's first row.
         struct TOneRecord : TRivErodovOzar::TDatabaseRecordSet {
           std::vector<String> Values;
           bool Done = false;
           int FieldCount() const override { return 3; }
           String FieldName(int) const override { return "f"; }
           int ActualSize(int) const override { return 1; }
           String Value(int Index) const override { return Values[static_cast<size_t>(Index)]; }
           int RecordCount() const override { return 1; }
           bool Eof() const override { return Done; }
           void MoveNext() override { Done = true; }
           void Close() override {}
         };
         TRivErodovOzar::TDatabaseServer server;
         server.OpenQuery = [&From](const String&, const String&) {
           auto records = std::make_unique<TOneRecord>();
           records->Values = {From.Cells(0, 0), From.Cells(1, 0), From.Cells(2, 0)};
           return std::unique_ptr<TRivErodovOzar::TDatabaseRecordSet>(std::move(records));
         };
         TRivErodovOzar::SetDatabaseServer(server);
         To.LoadFromMDBTable("base.mdb", "T");
         TRivErodovOzar::SetDatabaseServer({});
       }},
  };
  for (const auto& [name, copy] : cases) {
    auto plain = MakeGrid(3, 2);
    plain->SetFixedCols(0);
    plain->SetFixedRows(0);
    plain->SetCells(0, 0, "a");
    plain->SetCells(1, 0, "b");
    plain->SetCells(2, 0, "c");
    // Five stored columns with column 1 hidden, so display columns 0 to 3 are stored columns 0, 2,
    // 3 and 4. The loaded "a", "b" and "c" should go to stored columns 0, 2 and 3.
    auto hiding = NamedGrid(5, 2);
    hiding->HideColumn(1);
    copy(*plain, *hiding);
    EXPECT_EQ(hiding->Cells(1, 0), "1:0") << name << ": the hidden column is left alone";
    // Only the first three shown cells are compared (nine characters), so whatever a load does to
    // the fourth shown column is not checked.
    EXPECT_EQ(ShownRow(*hiding, 0).substr(0, 9), "[a][b][c]") << name;
  }
  std::remove(path.c_str());
}

TEST(HiddenColumnExchange, SavingHiddenCellsWritesEveryStoredColumn) {
  auto source = NamedGrid(4, 1);
  source->HideColumn(1);
  // With SaveHiddenCells set, the file carries stored column 1 too, and the target, which hides
  // nothing, shows all four.
  source->SaveHiddenCells = true;
  const String path = TempPath(".grid");
  source->SaveToFile(path, false);
  auto target = MakeGrid(1, 1);
  target->SetFixedCols(0);
  target->SetFixedRows(0);
  target->LoadFromFile(path);
  std::remove(path.c_str());
  EXPECT_EQ(ShownRow(*target, 0), "[0:0][1:0][2:0][3:0]");
}

// With SaveHiddenCells a file holds every stored column (CSV, text, XML), and loading it back
// puts each in its own column: the hidden one keeps hidden, the shown count stays.
TEST(HiddenColumnExchange, SavedHiddenCellsLoadBackIntoTheirOwnColumns) {
  const String path = TempPath(".grid");
  const std::vector<std::pair<const char*, std::function<void(TRivErodovOzar&)>>> cases = {
      {"CSV", [&](TRivErodovOzar& G) { G.SaveToCSV(path, false); G.Clear(); G.LoadFromCSV(path, 0); }},
      {"text file", [&](TRivErodovOzar& G) { G.SaveToFile(path, false); G.Clear(); G.LoadFromFile(path); }},
      {"XML",
       [&](TRivErodovOzar& G) {
         G.SaveToXML(path, "list", "rec", nullptr, true);
         G.Clear();
         G.LoadFromXML(path, false, false);
       }},
  };
  for (const auto& [name, roundTrip] : cases) {
    auto grid = NamedGrid(4, 2);
    grid->HideColumn(1);
    grid->SaveHiddenCells = true;
    // The same grid saves, clears and reloads. Afterwards column 1 is expected to be still hidden
    // and the shown count to stay 3.
    roundTrip(*grid);
    EXPECT_EQ(grid->ColCount(), 3) << name;
    EXPECT_TRUE(grid->IsHiddenColumn(1)) << name;
    // Unhiding shows whether the hidden column's own cells came back into stored column 1.
    grid->UnHideColumnsAll();
    EXPECT_EQ(ShownRow(*grid, 1), "[0:1][1:1][2:1][3:1]") << name;
  }
  std::remove(path.c_str());
}

// The grid's own file names the widths of every stored column with SaveHiddenCells: each comes
// back to its own column, a hidden one's for when it is shown again.
TEST(HiddenColumnExchange, SavedHiddenCellsBringBackEachColumnsWidth) {
  const String path = TempPath(".grid");
  auto grid = NamedGrid(4, 2);
  // Widths are 10, 20, 30 and 40 by stored column, so each loaded width can be traced back to its
  // column.
  for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 10 * (c + 1));
  grid->HideColumn(1);
  grid->SaveHiddenCells = true;
  grid->SaveToFile(path, false);
  auto into = NamedGrid(4, 2);
  into->HideColumn(1);
  into->SaveHiddenCells = true;
  into->LoadFromFile(path);
  // GetAllColWidth reads by stored index, hidden column included; ColWidths reads by display
  // index, which only matches after the unhide below.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(into->GetAllColWidth(c), 10 * (c + 1)) << c;
  into->UnHideColumnsAll();
  EXPECT_EQ(into->ColWidths(1), 20);
  std::remove(path.c_str());
}

TEST(HiddenColumnExchange, AlignedTextTakesEachShownColumnsAlignment) {
  auto grid = NamedGrid(4, 2);
  grid->SetCells(2, 0, "7");
  // The right alignment set on stored column 2 should govern display column 1. In the expected
  // text, "7" is padded on the left to the width of "2:1" below it.
  grid->SetCellAlignment(2, 0, taRightJustify);
  grid->SetCellAlignment(2, 1, taRightJustify);
  grid->HideColumn(1);
  const String path = TempPath(".txt");
  grid->SaveToASCII(path);
  EXPECT_EQ(ReadBytes(path),
            "0:0   7 3:0 \r\n"
            "0:1 2:1 3:1 \r\n");
  std::remove(path.c_str());
}

TEST(HiddenColumnExchange, ClipboardCopiesPastesAndCutsOnlyTheShownCells) {
  auto grid = NamedGrid(5, 3);
  grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
  grid->Navigation()->AllowFmtClipboard = true;
  grid->Navigation()->AllowRTFClipboard = true;
  // Both cells hold rich text. The plain-text clipboard gets "shown", while the rich-text format
  // gets the cell text as stored.
  grid->SetCells(1, 0, "{\\rtf1 hidden}");
  grid->SetCells(2, 0, "{\\rtf1 shown}");
  grid->SetCellBackColor(1, 0, clLime);
  grid->SetCellBackColor(1, 1, clLime);
  grid->HideColumn(1);

  // Display columns 1-2 are real columns 2-3: the grid's own cells and the rich text are theirs.
  grid->SelectCells(1, 0, 2, 0);
  grid->CopySelectionToClipboard();
  // Display columns 1 and 2 are stored columns 2 and 3. Each cell ends with a tab, and the hidden
  // cell's text never appears.
  EXPECT_EQ(Clipboard()->AsText(), "shown\t3:0\t");
  String rich = Clipboard()->AsFormat("Rich Text Format");
  // The rich-text data is cut at its first NUL before being compared.
  EXPECT_EQ(rich.substr(0, rich.find('\0')), "{\\rtf1 shown}");
  grid->SelectCells(0, 2, 0, 2);
  // Pasting from display cell (0, 2) fills display columns 0 and 1, which are stored columns 0 and
  // 2. The rich text lands in the first of them.
  grid->PasteSelectionFromClipboard();
  EXPECT_EQ(ShownRow(*grid, 2), "[{\\rtf1 shown}][3:0][3:2][4:2]");
  EXPECT_EQ(grid->Cells(1, 2), "1:2") << "the hidden column is not pasted into";

  // A cut over the hidden column leaves that column's colour alone.
  grid->SelectCells(0, 1, 1, 1);
  grid->CutSelectionToClipboard();
  EXPECT_EQ(grid->GetCellBackColor(1, 1), clLime);
  EXPECT_EQ(grid->Cells(1, 1), "1:1");
  // Only the two cut cells are emptied; stored columns 3 and 4 keep their names.
  EXPECT_EQ(ShownRow(*grid, 1), "[][][3:1][4:1]");
}

}  // namespace
