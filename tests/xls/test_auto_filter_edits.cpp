// The automatic filter through row and column deletes, and set outside the sheet: it follows its
// cells, goes with its row or all its columns, and is refused before anything is added. Written
// files are read again by xlrd and LibreOffice.
#include <gtest/gtest.h>

#include "OtherReaders.h"
#include "xls/vavBiffAdapter.h"

using namespace xlstest;

namespace {

// A filter on row 2, columns B to D (1-based as the workbook file takes them).
std::unique_ptr<TXLSFile> FilteredBook() {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  for (Integer c = 1; c <= 5; ++c) book->SetCellValue(2, c, Variant(static_cast<double>(c)));
  book->SetAutoFilter(2, 2, 4);
  return book;
}

// Where LibreOffice shows the filter of each file Names of Dir: the range of its database range
// with buttons, or "". One LibreOffice run for all of them; "(no LibreOffice)" without it.
std::vector<std::string> LibreOfficeFilters(const TempDir& Dir, const std::vector<std::string>& Names) {
  // LibreOffice converts every file of Names into the "fods" subfolder in one run; when that
  // fails, every entry gets the same marker, so callers can compare it and skip their LibreOffice
  // checks.
  if (!testsupport::LibreOfficeConvert(Dir.Path, Names, "fods", Dir.Path / "fods"))
    return std::vector<std::string>(Names.size(), "(no LibreOffice)");
  std::vector<std::string> shown;
  for (const std::string& name : Names) {
    // Dropping the last four characters turns "filter0.xls" into "filter0.fods", the name
    // LibreOffice gives the converted file.
    const std::string fods = xlstest::ReadFileBytes((Dir.Path / "fods" / (name.substr(0, name.size() - 4) + ".fods")).string());
    // Only the first range with filter buttons is looked at; a file without one gives "", which
    // the cases expect when the filter is gone.
    const size_t buttons = fods.find("table:display-filter-buttons=\"true\"");
    if (buttons == std::string::npos) {
      shown.emplace_back();
      continue;
    }
    // Searching backwards from the buttons attribute finds the database-range element that carries
    // it, and the address is then searched forward from that element's start.
    const size_t start = fods.rfind("<table:database-range ", buttons);
    const size_t at = fods.find("table:target-range-address=\"", start);
    if (start == std::string::npos || at == std::string::npos) {
      shown.emplace_back("?");
      continue;
    }
    // 28 is the length of the text table:target-range-address=" with its quote, so from points at
    // the address's first character.
    const size_t from = at + 28;
    // The address runs to the closing quote, giving text such as "Sheet1.B1:Sheet1.D1".
    shown.push_back(fods.substr(from, fods.find('"', from) - from));
  }
  return shown;
}

// Each call starts LibreOffice once, so tests with several files go through LibreOfficeFilters
// instead.
std::string LibreOfficeFilter(const TempDir& Dir, const std::string& Name) { return LibreOfficeFilters(Dir, {Name})[0]; }

TEST(AutoFilterEdits, TheFilterFollowsDeletedRowsAndColumns) {
  struct Case {
    const char* What;
    std::function<void(TXLSFile&)> Delete;
    bool Kept;
    Integer Row, Left, Right;
    const char* Shown;
  };
  // Row, Left and Right are the expected 1-based filter after the delete: deleting column 3 from
  // B..D leaves B..C, so Right becomes 3; a case whose Kept is false expects no filter at all and
  // an empty Shown.
  const std::vector<Case> cases = {
      {"its row", [](TXLSFile& b) { b.DeleteRows(2, 1); }, false, 0, 0, 0, ""},
      {"the row above", [](TXLSFile& b) { b.DeleteRows(1, 1); }, true, 1, 2, 4, "Sheet1.B1:Sheet1.D1"},
      {"one of its columns", [](TXLSFile& b) { b.DeleteCols(3, 1); }, true, 2, 2, 3, "Sheet1.B2:Sheet1.C2"},
      {"all its columns", [](TXLSFile& b) { b.DeleteCols(2, 3); }, false, 0, 0, 0, ""},
      {"the column before", [](TXLSFile& b) { b.DeleteCols(1, 1); }, true, 2, 1, 3, "Sheet1.A2:Sheet1.C2"},
      {"columns across its start", [](TXLSFile& b) { b.DeleteCols(1, 2); }, true, 2, 1, 2, "Sheet1.A2:Sheet1.B2"},
  };
  // Every case's file in one folder, so that LibreOffice reads them all in one run.
  TempDir dir;
  std::vector<std::string> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto book = FilteredBook();
    c.Delete(*book);
    ASSERT_EQ(book->HasAutoFilter(), c.Kept);
    if (c.Kept) {
      const TXlsCellRange r = book->GetAutoFilterRange();
      // The filter stays on a single row, so the expected Top and Bottom are both Row.
      EXPECT_EQ(std::make_tuple(r.Top, r.Left, r.Bottom, r.Right), std::make_tuple(c.Row, c.Left, c.Row, c.Right));
      // The check runs at the right edge, where HasAutoFilter must say yes, and one column past
      // it, where it must say no.
      EXPECT_TRUE(book->HasAutoFilter(c.Row, c.Right));
      EXPECT_FALSE(book->HasAutoFilter(c.Row, c.Right + 1));
    }
    // Each case gets its own name in the shared folder, so both other readers take all the files
    // in one pass.
    names.push_back("filter" + std::to_string(names.size()) + ".xls");
    book->Save(false, dir.File(names.back()), nullptr, nullptr, nullptr);
    auto back = std::make_unique<TXLSFile>(nullptr);
    back->Connect();
    // Reading the saved file back with the engine checks that whether the filter exists survives a
    // save.
    back->OpenFile(dir.File(names.back()));
    EXPECT_EQ(back->HasAutoFilter(), c.Kept);
  }
  // The script only prints the row count: the check is that xlrd opens each file and prints
  // something.
  const std::vector<TOtherReaders> read = ReadAllByOthers(dir, names,
                                                          "import sys,xlrd\n"
                                                          "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                          "print(s.nrows)\n");
  const std::vector<std::string> shown = LibreOfficeFilters(dir, names);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].What);
    EXPECT_FALSE(read[i].Xlrd.empty());
    if (shown[i] != "(no LibreOffice)") {
      EXPECT_EQ(shown[i], cases[i].Shown);
    }
  }
}

TEST(AutoFilterEdits, AFilterOutsideTheSheetIsRefusedBeforeAnythingIsAdded) {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  // The messages carry 0-based numbers: row 70000 is reported as 69999, column 300 as 299 and
  // column 0 as -1.
  EXPECT_EQ(MessageOf([&] { book->SetAutoFilter(70000, 1, 3); }), "Invalid Row (69999)");
  EXPECT_EQ(MessageOf([&] { book->SetAutoFilter(1, 200, 300); }), "Invalid Column (299)");
  EXPECT_EQ(MessageOf([&] { book->SetAutoFilter(1, 0, 3); }), "Invalid Column (-1)");
  // No refused call leaves a filter behind.
  EXPECT_FALSE(book->HasAutoFilter());
  TempDir dir;
  book->Save(false, dir.File("none.xls"), nullptr, nullptr, nullptr);
  // No "Sheet1" address in LibreOffice's answer means it shows no filter; the no-LibreOffice
  // marker also passes this check.
  EXPECT_EQ(LibreOfficeFilter(dir, "none.xls").find("Sheet1"), std::string::npos);
  const TOtherReaders read = ReadByOthers(dir, "none.xls",
                                          "import sys,xlrd\n"
                                          "print(xlrd.open_workbook(sys.argv[1]).nsheets)\n");
  EXPECT_EQ(read.Xlrd, "1\n");
}

TEST(AutoFilterEdits, RowsBelowItsOwnStayCoveredThroughADelete) {
  // Other writers store the filter's database over the rows below it: here rows 2 to 5.
  struct Case {
    const char* What;
    std::function<void(TXLSFile&)> Delete;
    Integer Top, Left, Bottom, Right;
    const char* Shown;
  };
  // Expected ranges for a database over B2:D5: deleting column A and then row 1 moves it to A2:C5
  // and then A1:C4; deleting rows 5 to 7 removes its last row, so Bottom becomes 4.
  const std::vector<Case> cases = {
      {"one of its columns", [](TXLSFile& b) { b.DeleteCols(3, 1); }, 2, 2, 5, 3, "Sheet1.B2:Sheet1.C5"},
      {"a row it covers", [](TXLSFile& b) { b.DeleteRows(4, 1); }, 2, 2, 4, 4, "Sheet1.B2:Sheet1.D4"},
      {"rows from above it into it", [](TXLSFile& b) { b.DeleteCols(1, 1); b.DeleteRows(1, 1); }, 1, 1, 4, 3,
       "Sheet1.A1:Sheet1.C4"},
      {"rows past its last", [](TXLSFile& b) { b.DeleteRows(5, 3); }, 2, 2, 4, 4, "Sheet1.B2:Sheet1.D4"},
  };
  TempDir dir;
  std::vector<std::string> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto book = FilteredBook();
    // The name added here covers B2:D5 on the first sheet, and the assertion below shows that the
    // filter's bottom is taken from it.
    TXlsNamedRange database;
    database.Name = WideString(1, char16_t{13});
    database.RangeFormula = u"=$B$2:$D$5";
    database.OptionFlags = 0x21;
    database.NameSheetIndex = 1;
    book->AddRange(database);
    ASSERT_EQ(book->GetAutoFilterRange().Bottom, 5);
    c.Delete(*book);
    const TXlsCellRange r = book->GetAutoFilterRange();
    EXPECT_EQ(std::make_tuple(r.Top, r.Left, r.Bottom, r.Right), std::make_tuple(c.Top, c.Left, c.Bottom, c.Right));
    names.push_back("filter" + std::to_string(names.size()) + ".xls");
    book->Save(false, dir.File(names.back()), nullptr, nullptr, nullptr);
  }
  const std::vector<std::string> shown = LibreOfficeFilters(dir, names);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].What);
    if (shown[i] != "(no LibreOffice)") {
      EXPECT_EQ(shown[i], cases[i].Shown);
    }
  }
}

TEST(AutoFilterEdits, ColumnsInsertedInsideTheFilterGetDropDowns) {
  auto book = FilteredBook();
  // An insertion inside B..D widens the filter by two columns, to B..F, as the check below
  // expects.
  book->InsertAndCopyCols(256, 256, 3, 2, true);
  const TXlsCellRange r = book->GetAutoFilterRange();
  EXPECT_EQ(std::make_tuple(r.Top, r.Left, r.Bottom, r.Right), std::make_tuple(2, 2, 2, 6));
  TempDir dir;
  book->Save(false, dir.File("filter.xls"), nullptr, nullptr, nullptr);
  // The drop-down count of the AUTOFILTERINFO record written.
  const std::vector<Byte> stream = StreamOf(xlstest::ReadFileBytes(dir.File("filter.xls")), u"Workbook");
  // The count stays -1 when no such record is found, so the check fails.
  Integer count = -1;
  // Walks the stream's records, each a little-endian two-byte id and two-byte size followed by the
  // data; the first word of an AUTOFILTERINFO record (0x009D) is its drop-down count, and the last
  // such record wins.
  for (size_t at = 0; at + 4 <= stream.size();) {
    const Word id = static_cast<Word>(stream[at] | stream[at + 1] << 8);
    const size_t size = static_cast<size_t>(stream[at + 2] | stream[at + 3] << 8);
    if (id == 0x009D && size >= 2) count = stream[at + 4] | stream[at + 5] << 8;
    at += 4 + size;
  }
  // Five drop-downs, one for each column from B to F.
  EXPECT_EQ(count, 5);
  const std::string shown = LibreOfficeFilter(dir, "filter.xls");
  if (shown != "(no LibreOffice)") {
    EXPECT_EQ(shown, "Sheet1.B2:Sheet1.F2");
  }
}

}  // namespace
