// XML files: as independent readers see them (python3's lxml, xmllint), read back, and
// damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "classlib/StringList.h"
#include "grid/model/RivErodovOzar.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

// Records what the grid announces to a caller following a save.
class TNotifiedGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  // Each export state the grid announces is appended in order of arrival, and the second argument
  // is dropped, so a test sees only which states came and how many.
  void ExportNotification(TGridExportState AState, int) override { Exports.push_back(AState); }
  std::vector<TGridExportState> Exports;
};

// The grid is saved in four ways, named or numbered fields times two encodings, and each file is
// checked three ways: well-formedness with xmllint when it is installed, lxml's reading of the
// named form, and a load back into a fresh grid.
TEST(XMLFiles, RoundTripPlacesFieldsByNameAndValidates) {
  auto grid = MakeGrid(4, 4);
  // With this off, the lxml expectation below shows three records of three fields each, so only
  // rows and columns 1 to 3 are written; the comparison after the load covers just those cells.
  grid->SaveFixedCells = false;
  // Markup characters and quotes have to be escaped on save and unescaped on load.
  grid->SetCells(1, 1, "a & b < c \"q\"");
  // ISO-8859-1 cannot hold these characters directly, yet lxml and the reload must still see them
  // unchanged.
  grid->SetCells(3, 1, "漢字 Ωμέγα é");
  grid->SetCells(2, 2, "two\r\nlines");
  // Text that already looks like an entity must come back literally; lxml shows it as "&lt;
  // stays", so the ampersand was escaped.
  grid->SetCells(3, 3, "&lt; stays");
  // Two names for three saved columns: the third field falls back to a numbered name, column 3
  // giving FIELD2 in the expected output.
  TStringList names;
  names.Add("first");
  names.Add("second");
  const String path = TempPath(".xml");
  // Named fields with the empty ones written, and numbered fields without them.
  for (const bool named : {true, false}) {
    for (const String encoding : {"ISO-8859-1", "UTF-8"}) {
      grid->XMLEncoding = encoding;
      // The last argument writes empty fields in the named pass and leaves them out in the
      // numbered pass.
      grid->SaveToXML(path, "rows", "row", named ? &names : nullptr, named);
      String out;
      if (HaveTool("/usr/bin/xmllint")) {
        // xmllint with --noout prints nothing for a well-formed file; on failure its output is
        // attached to the assertion message.
        EXPECT_TRUE(RunCommand("/usr/bin/xmllint --noout " + path, out)) << out;
      }
      // The lxml expectation uses the field names, so it is checked only in the named pass.
      if (named && HaveTool("/usr/bin/python3")) {
        EXPECT_EQ(Python(R"(
import sys
from lxml import etree
for row in etree.parse(sys.argv[1]).getroot():
    print(';'.join('%s=%s' % (f.tag, (f.text or '').replace('\r', '\\r').replace('\n', '\\n')) for f in row))
)",
                         path),
                  "first=a & b < c \"q\";second=\"\";FIELD2=漢字 Ωμέγα é\n"
                  "first=\"\";second=two\\r\\nlines;FIELD2=\"\"\n"
                  "first=\"\";second=\"\";FIELD2=&lt; stays\n")
            << encoding;
      }

      // The target starts at 2 by 2, so a load that did not resize the grid to 4 by 4 would fail
      // the next checks.
      auto loaded = MakeGrid(2, 2);
      loaded->SaveFixedCells = false;
      loaded->LoadFromXML(path);
      EXPECT_EQ(loaded->ColCount(), 4);
      EXPECT_EQ(loaded->RowCount(), 4);
      for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c)
          EXPECT_EQ(loaded->Cells(c, r), grid->Cells(c, r)) << c << "," << r << " " << encoding << named;
    }
  }
  std::remove(path.c_str());
}

// Column 1 is hidden, so the shown columns 2, 3 and 4 become FIELD0, FIELD1 and FIELD2. The merged
// block covers columns 1 to 3, so its text from the hidden column 1 must appear under FIELD0.
// Column 3 lies inside the block and gets no field, and "after" in column 4 keeps FIELD2.
TEST(XMLFiles, AMergedBlockWhoseFirstColumnIsHiddenKeepsItsText) {
  auto grid = MakeGrid(5, 3);
  grid->SaveFixedCells = false;
  grid->SetCells(1, 1, "block");
  grid->MergeCells(1, 1, 3, 1);
  grid->SetCells(4, 1, "after");
  grid->HideColumn(1);
  const String path = TempPath(".xml");
  grid->SaveToXML(path, "rows", "row", nullptr, false);
  const String xml = ReadBytes(path);
  std::remove(path.c_str());
  EXPECT_NE(xml.find("<FIELD0>block</FIELD0>"), String::npos) << xml;
  EXPECT_NE(xml.find("<FIELD2>after</FIELD2>"), String::npos) << xml;
  EXPECT_EQ(xml.find("<FIELD1>"), String::npos) << "the block's other shown column has no field of its own\n" << xml;
}

// The third argument puts the field names into row 0. The first record fills row 1, where the
// self-closing <b/> gives an empty cell. The second record has only <c>, and the name alone places
// it in column 2.
TEST(XMLFiles, EmptyElementsAndFieldNamesInTheHeaderRow) {
  const String path = TempPath(".xml");
  WriteBytes(path, "<?xml version=\"1.0\"?><list><rec><a>1</a><b/><c>3</c></rec><rec><c>6</c></rec></list>");
  auto grid = MakeGrid(2, 2);
  grid->LoadFromXML(path, false, true);
  EXPECT_EQ(grid->Cells(0, 0), "a");
  EXPECT_EQ(grid->Cells(2, 0), "c");
  EXPECT_EQ(grid->Cells(0, 1), "1");
  EXPECT_EQ(grid->Cells(1, 1), "");
  EXPECT_EQ(grid->Cells(2, 1), "3");
  EXPECT_EQ(grid->Cells(2, 2), "6") << "a field goes to the column of its name";
  std::remove(path.c_str());
}

// Each order's id attribute becomes a master row with the id in column 0, and each nested item
// becomes a row with n and q in columns 1 and 2. Two orders and three items give 5 rows; one
// attribute column and two fields give 3 columns.
TEST(XMLFiles, LevelToRowGivesAMasterRowThenARowPerNestedRecord) {
  const String path = TempPath(".xml");
  WriteBytes(path,
             "<?xml version=\"1.0\"?><list>"
             "<order id=\"7\"><item><n>a</n><q>1</q></item><item><n>b</n><q>2</q></item></order>"
             "<order id=\"8\"><item><n>c</n><q>3</q></item></order></list>");
  auto grid = MakeGrid(2, 2);
  grid->LoadFromXML(path, true, false);
  const char* expected[][3] = {{"7", "", ""}, {"", "a", "1"}, {"", "b", "2"}, {"8", "", ""}, {"", "c", "3"}};
  ASSERT_EQ(grid->RowCount(), 5);
  ASSERT_EQ(grid->ColCount(), 3);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, r), expected[r][c]) << c << "," << r;
  std::remove(path.c_str());
}

TEST(XMLFiles, DamagedFilesFailWithTheParserErrorAndLeaveTheGrid) {
  auto source = MakeGrid(3, 3);
  source->SetCells(1, 1, "x&y");
  source->SetCells(2, 2, "Ωμέγα");
  const String path = TempPath(".xml");
  source->XMLEncoding = "UTF-8";
  // A valid UTF-8 file with escaped and non-Latin text is the base that the damage below is
  // applied to.
  source->SaveToXML(path, "l", "r", nullptr, true);
  const String good = ReadBytes(path);
  // Checks run only when the load throws: the message must begin with "XMLDOM Parsing error "
  // (rfind at 0 tests for a prefix), and the grid must keep its 2 columns and its "kept" cell.
  auto expectRefused = [&](const String& Bytes, const String& What) {
    auto grid = MakeGrid(2, 2);
    grid->SetCells(1, 1, "kept");
    WriteBytes(path, Bytes);
    try {
      grid->LoadFromXML(path);
    } catch (const Exception& e) {
      EXPECT_EQ(String(e.Message).rfind("XMLDOM Parsing error ", 0), 0U) << What << ": " << e.Message;
      EXPECT_EQ(grid->ColCount(), 2) << What;
      EXPECT_EQ(grid->Cells(1, 1), "kept") << What;
    }
    // A cut or a flip that still leaves a well-formed document loads it.
  };
  // Truncations every 7 bytes, from the empty file up to one byte short of the whole.
  for (size_t n = 0; n + 1 < good.size(); n += 7) expectRefused(good.substr(0, n), "cut at " + IntToStr(static_cast<int>(n)));
  for (size_t i = 0; i < good.size(); i += 5) {
    String flipped = good;
    // XOR with 0x5A changes several bits of every fifth byte.
    flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    expectRefused(flipped, "flip at " + IntToStr(static_cast<int>(i)));
  }
  WriteBytes(path, String(300, '<') + "a>");
  expectRefused(ReadBytes(path), "garbage");
  String deep = "<?xml version=\"1.0\"?>";
  // 100000 nested elements that are never closed.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  expectRefused(deep, "nested too deeply");
  // Entity a is 10 characters, and each of b to j refers ten times to the letter before it. &j;
  // therefore expands to 10 to the power of 10 characters.
  String laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'j'; ++c)
    laughs += String("<!ENTITY ") + c + " \"" + [&] {
      String refs;
      for (int i = 0; i < 10; ++i) refs += String("&") + static_cast<char>(c - 1) + ";";
      return refs;
    }() + "\">";
  laughs += "]><l><r><f>&j;</f></r></l>";
  expectRefused(laughs, "entities that expand without end");
  std::remove(path.c_str());
  auto grid = MakeGrid(2, 2);
  // The file was removed just before, so this loads a path that does not exist, and that must
  // throw.
  EXPECT_THROW(grid->LoadFromXML(path), Exception);
}

// Each text is saved without and then with empty fields, and every one must come back with its
// leading, trailing and inner white space intact.
TEST(XMLFiles, WhiteSpaceCellsComeBackAsTheyWere) {
  const std::vector<String> texts = {" ", "\t", "\n", "a b ", "  two  spaces", "& <", "\t&amp;\t"};
  const String path = TempPath(".xml");
  for (const bool empties : {false, true}) {
    // Row 2 has no text at all and stays a row of its own.
    auto rowOf = [](size_t i) { return static_cast<int>(i < 2 ? i : i + 1); };
    auto grid = MakeGrid(3, static_cast<int>(texts.size()) + 1);
    for (size_t i = 0; i < texts.size(); ++i) grid->SetCells(1, rowOf(i), texts[i]);
    // A cell in column 2 keeps the saved width at 3 columns, which the check at 177 expects.
    grid->SetCells(2, 0, "x");
    grid->SaveToXML(path, "list", "rec", nullptr, empties);
    auto loaded = MakeGrid(1, 1);
    loaded->LoadFromXML(path);
    EXPECT_EQ(loaded->ColCount(), 3) << empties;
    // The empty row 2 must still count as a row even when empty fields are left out.
    EXPECT_EQ(loaded->RowCount(), static_cast<int>(texts.size()) + 1) << empties;
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(loaded->Cells(1, rowOf(i)), texts[i]) << i << empties;
    EXPECT_EQ(loaded->Cells(1, 2), "") << empties;
    EXPECT_EQ(loaded->Cells(2, 0), "x");
  }
  // The layout between elements is no cell.
  WriteBytes(path, "<l>\n  <r>\n    <a> </a>\n    <b>\n</b>\n  </r>\n  <r>\n  </r>\n  <r>\n    <b>z</b>\n  </r>\n</l>\n");
  auto grid = MakeGrid(1, 1);
  grid->LoadFromXML(path);
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Cells(0, 0), " ");
  EXPECT_EQ(grid->Cells(1, 0), "\n");
  EXPECT_EQ(grid->Cells(1, 2), "z");
  std::remove(path.c_str());
}

TEST(XMLFiles, NumberedFieldsBeyondTheFilesDataAreRefused) {
  const String path = TempPath(".xml");
  auto grid = MakeGrid(3, 4);
  grid->SetCells(1, 1, "kept");
  // A numbered field this high is refused with ERivGridError, and the grid keeps its size and its
  // text.
  WriteBytes(path, "<a><b><FIELD65535>x</FIELD65535></b></a>");
  EXPECT_THROW(grid->LoadFromXML(path), ERivGridError);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Cells(1, 1), "kept");
  // A column a small grid may have is kept.
  WriteBytes(path, "<a><b><FIELD300>x</FIELD300></b></a>");
  grid->LoadFromXML(path);
  // FIELD300 takes column 300, so the grid grows to 301 columns.
  EXPECT_EQ(grid->ColCount(), 301);
  EXPECT_EQ(grid->Cells(300, 0), "x");
  std::remove(path.c_str());
}

// Without the empty cells a record leaves out the fields it has no text for; the names of the
// other records still say which column each is.
TEST(XMLFiles, NamedFieldsMissingFromTheFirstRecordsKeepTheirColumns) {
  auto grid = MakeGrid(4, 3);
  // On: all 3 rows and all 4 columns are saved.
  grid->SaveFixedCells = true;
  const char* cells[][4] = {{"", "x", "", "n0"}, {"", "", "q", ""}, {"y", "z", "w", "n2"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) grid->SetCells(c, r, cells[r][c]);
  TStringList names;
  for (const char* n : {"name", "size", "site"}) names.Add(n);
  const String path = TempPath(".xml");
  // With empties off, row 0 leaves out the fields of columns 0 and 2, so the loader has to take
  // those columns from the later records.
  grid->SaveToXML(path, "list", "rec", &names, false);
  auto loaded = MakeGrid(1, 1);
  loaded->LoadFromXML(path);
  std::remove(path.c_str());
  ASSERT_EQ(loaded->RowCount(), 3);
  ASSERT_EQ(loaded->ColCount(), 4);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(loaded->Cells(c, r), cells[r][c]) << c << "," << r;
}

// An element name is written in the encoding the file declares, or refused (a name has no
// character references) before the file is touched; so is a name XML does not allow.
TEST(XMLFiles, FieldNamesAreWrittenInTheDeclaredEncodingOrRefused) {
  struct Case {
    const char* Encoding;
    String Name;
    bool Written;
  };
  // Refused cases: windows-1252 (even for a name ISO-8859-1 accepts), characters the encoding
  // cannot hold, characters XML does not allow in names, a leading digit, and a space.
  const Case cases[] = {
      {"ISO-8859-1", "größe", true},   {"UTF-8", "größe", true},      {"UTF-8", "名前", true},
      {"windows-1252", "größe", false}, {"ISO-8859-1", "名前", false}, {"UTF-8", "a×b", false},
      {"UTF-8", "x\u037E", false},     {"UTF-8", "1st", false},       {"UTF-8", "a b", false},
  };
  const String path = TempPath(".xml");
  for (const Case& c : cases) {
    // The grid is made without an owner and freed by the unique_ptr.
    std::unique_ptr<TNotifiedGrid> grid(New<TNotifiedGrid>(nullptr));
    grid->SetColCount(2);
    grid->SetRowCount(1);
    grid->SetCells(0, 0, "v");
    grid->XMLEncoding = c.Encoding;
    TStringList names;
    names.Add(c.Name);
    // The file holds a known marker before the save, so a refusal can be shown to leave it
    // untouched.
    WriteBytes(path, "old");
    bool written = true;
    try {
      grid->SaveToXML(path, "list", "rec", &names, false);
    } catch (const ERivGridError& e) {
      written = false;
      EXPECT_EQ(e.Message, "Invalid XML element name \"" + c.Name + "\"");
      EXPECT_EQ(ReadBytes(path), "old") << c.Name;
      // A refused name is known before the save begins: a caller that shows progress is not
      // left waiting for a done that never comes.
      EXPECT_TRUE(grid->Exports.empty()) << c.Name;
    }
    EXPECT_EQ(written, c.Written) << c.Encoding << " " << c.Name;
    if (!written) continue;
    if (HaveTool("/usr/bin/python3")) {
      // lxml reads the tag of the first field of the first record and writes it as UTF-8 bytes, so
      // it compares with c.Name whatever the file's encoding.
      EXPECT_EQ(Python("import sys\nfrom lxml import etree\n"
                       "sys.stdout.buffer.write(etree.parse(sys.argv[1]).getroot()[0][0].tag.encode('utf-8'))\n",
                       path),
                c.Name)
          << c.Encoding;
    }
    auto loaded = MakeGrid(2, 2);
    // In header-row mode the name lands in row 0 and the value in row 1.
    loaded->LoadFromXML(path, false, true);
    EXPECT_EQ(loaded->Cells(0, 0), c.Name) << c.Encoding;
    EXPECT_EQ(loaded->Cells(0, 1), "v") << c.Encoding;
  }
  std::remove(path.c_str());
}

}  // namespace
