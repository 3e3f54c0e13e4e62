// The XLS file object's cells: the typed text conversion through which grids are exported,
// values with formats and rich-text runs, fonts and formats by index, cell positions in rows.
#include <gtest/gtest.h>

#include <functional>

#include "OtherReaders.h"
#include "XlsTestHelpers.h"
#include "classlib/SysUtils.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavUExcelRecords.h"
#include "xls/vavUBiffPalette.h"
#include "xls/vavUWbkNumberFormat.h"

using namespace xlstest;

namespace {

class XlsFileCells : public ::testing::Test {
 protected:
  // The typed conversion reads the process-wide FormatSettings, so each test starts from fixed
  // separators, currency and date pattern. Connect must come before NewFile(1), which gives a
  // workbook with one sheet.
  void SetUp() override {
    FormatSettings = TFormatSettings::Invariant();
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    FormatSettings.CurrencyString = "$";
    FormatSettings.CurrencyFormat = 0;
    FormatSettings.NegCurrFormat = 0;
    FormatSettings.CurrencyDecimals = 2;
    FormatSettings.ShortDateFormat = "m/d/yyyy";
    FormatSettings.DateSeparator = '/';
    book.Connect();
    book.NewFile(1);
  }
  // FormatSettings outlives the fixture, so later tests must not see this one's separators; tests
  // that change it rely on this reset.
  void TearDown() override { FormatSettings = TFormatSettings::Invariant(); }

  // Looks up the XF a cell uses, then that XF's number format string, as UTF-8 so it compares with
  // plain literals.
  std::string FormatOf(Integer Row, Integer Col) {
    return WideToUtf8(book.GetFormatList(book.GetCellFormat(Row, Col)).Format);
  }

  TXLSFile book{nullptr};
};

// Describes one typed text and what the conversion must store for it; Number and Format only
// matter for the kinds that use them.
struct TTypedCase {
  const char16_t* Text;
  Word Kind;           // varDouble, varBoolean or varUString
  double Number;       // the number, or 1 / 0 for a Boolean
  const char* Format;  // number format stored with a number ("" = General)
};

// Types the text into column 1 of the given row. Text must come back exactly as typed, spaces
// included. A Boolean is checked by truth only. A number is checked by its value and by the number
// format stored with its cell.
void ExpectTyped(TXLSFile& book, Integer row, const TTypedCase& c) {
  SCOPED_TRACE(WideToUtf8(c.Text));
  book.SetCellString(row, 1, c.Text, "", "");
  const Variant v = book.GetCellValue(row, 1);
  if (c.Kind == varUString) {
    ASSERT_TRUE(v.IsString()) << VarToStr(v);
    EXPECT_EQ(v.AsWideString(), WideString(c.Text));  // untrimmed
    return;
  }
  // The Variant kind is asserted first, since reading a Boolean or double out of the wrong kind
  // would make the later checks meaningless.
  ASSERT_EQ(v.VType(), c.Kind) << VarToStr(v);
  if (c.Kind == varBoolean) {
    EXPECT_EQ(v.AsBoolean(), c.Number != 0);
    return;
  }
  EXPECT_DOUBLE_EQ(v.AsDouble(), c.Number);
  const WideString format = book.GetFormatList(book.GetCellFormat(row, 1)).Format;
  EXPECT_EQ(WideToUtf8(format), c.Format);
}

TEST_F(XlsFileCells, TypedTextBecomesNumbersBooleansDatesOrStaysText) {
  const TTypedCase cases[] = {
      {u"42", varDouble, 42, ""},
      {u"-0.5", varDouble, -0.5, ""},
      {u"$1,234.50", varDouble, 1234.5, "$###,###.00_);[Red]\\($###,###.00\\)"},
      {u"$1,234", varDouble, 1234, "$###,###_);[Red]\\($###,###\\)"},
      {u"1234$", varDouble, 1234, "$###,###_);[Red]\\($###,###\\)"},
      {u"12%", varDouble, 0.12, "0%"},
      {u"12.5%", varDouble, 0.125, "0.00%"},
      {u"%7", varDouble, 0.07, "0%"},
      // Exponent forms keep the typed mantissa's decimals, mark and sign (shown as typed).
      {u"1.5e3", varDouble, 1500, "0.0e-0"},
      {u"1.234567e-5", varDouble, 1.234567e-5, "0.000000e-0"},
      {u"6.02214076e23", varDouble, 6.02214076e23, "0.00000000e-00"},
      {u"-4.5678e-12", varDouble, -4.5678e-12, "0.0000e-00"},
      {u"1.7976931348623157e308", varDouble, 1.7976931348623157e308, "0.0000000000000000e-000"},
      {u"1.5E+03", varDouble, 1500, "0.0E+00"},
      {u"1e5", varDouble, 1e5, "0e-0"},
      {u"1e0005", varDouble, 1e5, "0e-000"},  // exponent digits: up to the three a double needs
      {u"12.5e3", varDouble, 12500, "0.00e-0"},  // no typed digit is lost: 1.25e4
      {u"0.5e3", varDouble, 500, "0.0e-0"},
      {u"1e400", varUString, 0, ""},  // beyond the largest number: text
      {u"1,234", varDouble, 1234, ""},
      {u"1,234,567.25", varDouble, 1234567.25, ""},
      {u"12,34", varUString, 0, ""},
      {u"1,5", varUString, 0, ""},   // a separator outside the groups of three is no grouping
      {u"1,23,456", varUString, 0, ""},
      {u"true", varBoolean, 1, ""},
      {u" FALSE ", varBoolean, 0, ""},
      {u"  abc ", varUString, 0, ""},
      {u"3/4/2024", varDouble, 45355, "m/d/yyyy"},
      {u"1-2", varUString, 0, ""},   // labels, not dates
      {u"3/4", varUString, 0, ""},
      {u"3-4-2024", varUString, 0, ""},  // not the regional separator
      {u"=A1+1", varUString, 0, ""},
      {u"nan", varUString, 0, ""},
      {u"inf", varUString, 0, ""},
      {u"e5", varUString, 0, ""},
      {u"", varUString, 0, ""},
  };
  // Each case gets a row of its own, so the format stored for one typed text is never read back
  // for another.
  Integer row = 0;
  for (const TTypedCase& c : cases) {
    // Empty text leaves no value at all, so it is checked here for an empty Variant rather than
    // passed to ExpectTyped, which would expect a string.
    if (*c.Text == 0) {
      book.SetCellString(++row, 1, c.Text, "", "");
      EXPECT_TRUE(book.GetCellValue(row, 1).IsEmpty());
      continue;
    }
    // The pre-increment makes the first case row 1; rows count from 1 at this interface.
    ExpectTyped(book, ++row, c);
  }
}

// The settings swap the roles of point and comma and rename the currency. A point met without a
// comma is still taken as the decimal point ("1.234" is 1.234). Once a comma is present, points
// are read as thousand groups ("1.234,5" is 1234.5). "1.2.3" fits neither reading and stays text.
TEST_F(XlsFileCells, NumbersWithAPointAreNumbersAlsoWhereTheDecimalSeparatorIsAComma) {
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  FormatSettings.CurrencyString = "EUR";
  const TTypedCase cases[] = {
      {u"1.5", varDouble, 1.5, ""},
      {u"0.25", varDouble, 0.25, ""},
      {u"1.234", varDouble, 1.234, ""},     // a point alone is the decimal point
      {u"-3.5e-2", varDouble, -0.035, "0.0e-0"},
      {u"-3,25e-2", varDouble, -0.0325, "0.00e-0"},
      {u"1,5", varDouble, 1.5, ""},
      {u"1.234,5", varDouble, 1234.5, ""},
      {u"1.234.567", varDouble, 1234567, ""},
      {u"12.5%", varDouble, 0.125, "0.00%"},
      {u"1.2.3", varUString, 0, ""},
  };
  Integer row = 0;
  for (const TTypedCase& c : cases) ExpectTyped(book, ++row, c);
}

TEST_F(XlsFileCells, TypedTextWithAGivenFormatUsesThatFormat) {
  // Starts from the format at XF 15 and changes only the font style.
  TWbkFormat bold = book.GetFormatList(15);
  bold.Font.Style = {flsBold};
  const Integer boldXF = book.AddFormat(bold);
  // AddFormat returns the index of an equal XF instead of appending a duplicate, so repeating the
  // call gives boldXF again.
  EXPECT_EQ(book.AddFormat(bold), boldXF);  // an equal format is found again

  // A Boolean or plain text needs no number format, so the cell takes the given XF unchanged.
  book.SetCellString(1, 1, u"TRUE", bold, "", "");
  EXPECT_EQ(book.GetCellFormat(1, 1), boldXF);
  EXPECT_TRUE(book.GetCellValue(1, 1).AsBoolean());

  book.SetCellString(2, 1, u"Quercus robur", bold, "", "");
  EXPECT_EQ(book.GetCellFormat(2, 1), boldXF);

  // A percentage needs "0%", so the cell gets an XF combining the given bold font with that number
  // format, not boldXF itself.
  book.SetCellString(3, 1, u"25%", bold, "", "");
  EXPECT_EQ(book.GetFormatList(book.GetCellFormat(3, 1)).Font.Style, Set<TWbkFontStyle>{flsBold});
  EXPECT_EQ(FormatOf(3, 1), "0%");

  // A number format passed in explicitly overrides the date format the typed text would otherwise
  // pick; the value is still the day count 45063.
  book.SetCellString(4, 1, u"5/17/2023", bold, "yyyy-mm-dd", "");
  EXPECT_EQ(FormatOf(4, 1), "yyyy-mm-dd");
  EXPECT_DOUBLE_EQ(book.GetCellValue(4, 1).AsDouble(), 45063);
}

TEST_F(XlsFileCells, FormulaTextIsStoredAsAFormula) {
  // The formula is parsed and stored; no cached result exists yet.
  book.SetCellFormula(1, 1, u"=SUM(A2:A3)");
  EXPECT_TRUE(book.GetCellValue(1, 1).IsEmpty());  // no result until a spreadsheet calculates it
  EXPECT_TRUE(book.GetCellValueX(1, 1).IsFormula);
  EXPECT_EQ(book.GetCellFormula(1, 1), u"=SUM(A2:A3)");
  // A formula that fails to parse throws with the parser's message, and the next line shows the
  // cell keeps its previous formula.
  EXPECT_EQ(MessageOf([&] { book.SetCellFormula(1, 1, u"=SUM(A2:"); }), "Unexpected end of formula: \"=SUM(A2:\"");
  EXPECT_EQ(book.GetCellFormula(1, 1), u"=SUM(A2:A3)");
  // The X variant stores a cached result alongside the formula, and GetCellValue returns that
  // result.
  book.SetCellFormulaX(2, 1, u"=1+1", Variant(2.0));
  EXPECT_DOUBLE_EQ(book.GetCellValue(2, 1).AsDouble(), 2.0);
  EXPECT_EQ(book.GetCellFormula(2, 1), u"=1+1");
  // Empty formula text removes the formula and its cached result together, leaving an empty,
  // non-formula cell.
  book.SetCellFormulaX(2, 1, u"", Variant(2.0));
  EXPECT_TRUE(book.GetCellValue(2, 1).IsEmpty());
  EXPECT_FALSE(book.GetCellValueX(2, 1).IsFormula);
}

TEST_F(XlsFileCells, RunsCountCharactersFromOneOutsideAndFromZeroInside) {
  // The new font lands at 5, not 4: index 4 is a gap in the font list, yet FontListCount still
  // counts it, giving 6.
  const Integer bold = book.AddFont(TWbkFont{u"Arial", 200, 1, {flsBold}});
  EXPECT_EQ(bold, 5);  // font index 4 does not exist in formats
  EXPECT_EQ(book.FontListCount(), 6);
  EXPECT_EQ(book.GetFontList(5).Style, Set<TWbkFontStyle>{flsBold});
  // Reading the gap at 4, or an index far past the end such as 99, gives font 0's data instead of
  // failing.
  EXPECT_EQ(book.GetFontList(4).Style, book.GetFontList(0).Style);
  EXPECT_EQ(book.GetFontList(99).Name, book.GetFontList(0).Name);

  // Outside, run positions count characters from 1: bold from character 1, font 0 from character
  // 5, so "abcd" is bold.
  TRTFRunList runs{{1, static_cast<Word>(bold)}, {5, 0}};
  book.AssignCellValueX2(1, 1, TXlsCellValue{Variant(u"abcdefgh"), -1, false}, runs);
  TXlsCellValue v;
  TRTFRunList inside;
  // GetCellDataX2 is called here with column 0 for the cell written at column 1. Its runs start
  // one lower, at 0 and 4, while the characters they cover stay the same.
  book.GetCellDataX2(1, 0, v, inside);
  EXPECT_EQ(inside, (TRTFRunList{{0, static_cast<Word>(bold)}, {4, 0}}));
  TRTFRunList outside;
  // GetCellValueX2 hands back the 1-based runs exactly as they were assigned.
  book.GetCellValueX2(1, 1, v, outside);
  EXPECT_EQ(outside, runs);
  EXPECT_EQ(v.Value.AsString(), "abcdefgh");
}

TEST_F(XlsFileCells, FormatsOutsideTheListReadTheFirst) {
  const Integer count = book.FormatListCount();
  // Indexes below or past the XF list read as XF 0, instead of failing.
  EXPECT_EQ(book.GetFormatList(-1).Parent, book.GetFormatList(0).Parent);
  EXPECT_EQ(book.GetFormatList(count).Font.Name, book.GetFormatList(0).Font.Name);
  // -1 means there is no cell at all, as distinct from a cell using XF 0.
  EXPECT_EQ(book.GetCellFormat(1, 1), -1);  // no cell
  // Setting a format where no cell exists creates a blank cell that carries the XF but no value.
  book.SetCellFormat(1, 1, 16);             // makes a blank cell
  EXPECT_EQ(book.GetCellFormat(1, 1), 16);
  EXPECT_TRUE(book.GetCellValue(1, 1).IsEmpty());
  const BooleanArray used = book.GetUsedPaletteColors();
  // Palette entries count from 1 up to 56, so the flag array has 57 slots and slot 0 is never a
  // colour.
  EXPECT_EQ(used.size(), 57u);
}

// A cell, row or column format must be an XF of the list: one past it makes a workbook other
// readers refuse, and a row's XF has only 12 bits before its flags. A refusal changes nothing.
TEST_F(XlsFileCells, FormatIndexesPastTheListAreRefusedWithoutChange) {
  // This cell gets XF 15, and the checks after each refusal compare against it.
  book.SetCellValue(2, 2, Variant(1.0));
  TWorkSheet& sheet = book.GetTWorkbook()->WorkSheetAt(0);
  const Integer count = book.FormatListCount();
  // Every refusal message ends the same way; the highest allowed XF is count - 1.
  const std::string range = " of the property \"XF\" is not in the range 0-" + std::to_string(count - 1);
  struct Case {
    const char* What;
    Integer XF;
    // Set applies the index under test through one particular setter. The cases span sheet-level
    // and file-level calls, rows, columns, cells and a value with its own XF, with indexes just
    // past the list, far past it, and negative.
    std::function<void(Integer)> Set;
  };
  const std::vector<Case> cases = {
      {"sheet row", 9999, [&](Integer x) { sheet.SetRowFormat(2, x); }},
      {"sheet row", count, [&](Integer x) { sheet.SetRowFormat(1, x); }},
      {"sheet column", count, [&](Integer x) { sheet.SetColFormat(1, x); }},
      {"sheet cell", count, [&](Integer x) { sheet.Cells().CellList().SetFormat(1, 1, x); }},
      {"sheet cell", -2, [&](Integer x) { sheet.Cells().CellList().SetFormat(4, 4, x); }},
      {"file row", count, [&](Integer x) { book.SetRowFormat(2, x); }},
      {"file row", -1, [&](Integer x) { book.SetRowFormat(5, x); }},
      {"file column", 70000, [&](Integer x) { book.SetColumnFormat(2, x); }},
      {"file cell", count, [&](Integer x) { book.SetCellFormat(2, 2, x); }},
      {"file cell", count + 5, [&](Integer x) { book.SetCellFormat(6, 6, x); }},
      {"file cell value", count, [&](Integer x) { book.SetCellValueX(2, 2, TXlsCellValue{Variant(2.0), x, false}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.What) + " " + std::to_string(c.XF));
    // After each refusal nothing may have changed. No new row, such as 5 or 6, appears (MaxRow
    // stays 2). No row or column format is set. Cell (2,2) keeps XF 15 and its value. No cell is
    // created at (6,6).
    EXPECT_EQ(MessageOf([&] { c.Set(c.XF); }), "The index \"" + std::to_string(c.XF) + "\"" + range);
    EXPECT_EQ(book.MaxRow(), 2);
    for (Integer r = 1; r <= 6; ++r) EXPECT_EQ(book.GetRowFormat(r), -1) << r;
    for (Integer col = 1; col <= 6; ++col) EXPECT_EQ(book.GetColumnFormat(col), -1) << col;
    EXPECT_EQ(book.GetCellFormat(2, 2), 15);
    EXPECT_EQ(book.GetCellValue(2, 2).AsDouble(), 1.0);
    EXPECT_EQ(book.GetCellFormat(6, 6), -1);
  }
  // The last XF of the list is taken; a row keeps the flag bits above its XF.
  book.SetRowFormat(2, count - 1);
  // count - 1 is the largest index accepted.
  EXPECT_EQ(book.GetRowFormat(2), count - 1);
  // This is the row record that sheet-level index 1 names, the same row the file calls 2.
  TRowRecord* row = sheet.Cells().RowList().Row(1);
  // Offset 14 of the row data holds the XF in its low 12 bits with flags above: 0x3000 | 15 is
  // 0x300F.
  SetWord(row->Data, 14, 0x3000 | 15);
  sheet.SetRowFormat(1, 16);
  // Only the low 12 bits are replaced: 0x3000 | 16 is 0x3010, so the flag bits 0x3000 survive.
  EXPECT_EQ(GetWord(row->Data, 14), 0x3000 | 16);
  EXPECT_EQ(sheet.GetRowFormat(1), 16);
}

// A cell holds its XF in 16 bits: a new format past XF 65,535 is refused before any list
// changes, while formats already in the list are still handed out.
TEST_F(XlsFileCells, AFormatPastTheLastXFIsRefusedWithoutChange) {
  // The list is filled straight through the globals, with copies of XF 15, until it holds 65536
  // entries. That is the most a 16-bit cell index can reach.
  TWorkbookGlobals& globals = book.GetTWorkbook()->Globals();
  const TWbkFormat standard = book.GetFormatList(15);
  const Integer firstCopy = globals.XF().Count();
  while (globals.XF().Count() < 65536) globals.XF().Add(TXFRecord::CreateFromFormat(standard, globals.Fonts(), globals.Formats()));
  const Integer fonts = book.FontListCount(), formats = globals.Formats().Count();
  // A format that would also need a new number format string and a new font, so the checks can
  // show that neither of those lists grew.
  TWbkFormat other = standard;
  other.Format = u"0.0000";
  other.Font.Name = u"Courier";
  EXPECT_EQ(MessageOf([&] { book.AddFormat(other); }),
            "Too many entries for this kind of record (65536 out of a maximum of 65535)");
  // The limit is checked before anything is appended: XF, font and number format counts are all
  // unchanged after the throw.
  EXPECT_EQ(book.FormatListCount(), 65536);
  EXPECT_EQ(book.FontListCount(), fonts);
  EXPECT_EQ(globals.Formats().Count(), formats);
  // An equal format is still found among the existing entries, either XF 15 itself or one of its
  // copies, so no new entry is needed.
  EXPECT_LE(book.AddFormat(standard), firstCopy);
}

TEST_F(XlsFileCells, PaletteEntriesCountFromOne) {
  // Entry 1 is the first palette colour; there is no entry 0 at this interface.
  const Cardinal first = book.GetColorPalette(1);
  EXPECT_EQ(first, 0x000000u);  // black
  book.SetColorPalette(2, 0x00336699);
  EXPECT_EQ(book.GetColorPalette(2), 0x00336699u);
  EXPECT_EQ(book.GetColorPalette(1), first);
  TWbkFormat filled = book.GetFormatList(15);
  // This fill uses palette colour 2 as its foreground, which makes entry 2 count as used.
  filled.FillPattern = TWbkFillPattern{2, 2, 1};
  book.SetCellFormat(1, 1, book.AddFormat(filled));
  EXPECT_TRUE(book.GetUsedPaletteColors()[2]);

  TMemoryStream saved;
  // Saves into the memory stream instead of a file; the stream is rewound so the second workbook
  // reads it from the start.
  book.Save(false, "", nullptr, nullptr, &saved);
  saved.SetPosition(0);
  TXLSFile back(nullptr);
  back.Connect();
  back.LoadFromStream(&saved);
  EXPECT_EQ(back.GetColorPalette(2), 0x00336699u);
  // The changed colour and the fill's colour index both survive the round trip.
  EXPECT_EQ(back.GetFormatList(back.GetCellFormat(1, 1)).FillPattern.FgColorIndex, 2);
}

// A palette record of another writer with 16 entries: the entries past it read as the standard
// colours, and writing one of them is taken by the same rule (the palette grows to 56).
TEST_F(XlsFileCells, AShortPaletteReadsAndWritesByOneRule) {
  // The record starts with its entry count, then 16 colours. Entry i is 0x00010203 * i, so entry 5
  // is 0x00050A0F.
  std::vector<Byte> palette = Bytes16(16);
  for (unsigned i = 0; i < 16; ++i) palette = Join({palette, Bytes32(0x00010203u * (i + 1))});
  TempDir dir;
  WriteFileBytes(dir.File("palette16.xls"),
                 CompoundWithStream(OneSheetWorkbook(Join({MinimalFormats(), Rec(0x0092, palette)}), {})));
  TXLSFile file(nullptr);
  file.Connect();
  file.OpenFile(dir.File("palette16.xls"));
  EXPECT_EQ(file.GetColorPalette(5), 0x00010203u * 5);
  // Entry 41 lies past the 16 stored ones and reads as the standard colour at zero-based position
  // 40.
  EXPECT_EQ(file.GetColorPalette(41), StandardPaletteColor(40));
  // Writing past the stored entries grows the palette to 56. Stored entries keep their values, and
  // the new ones start as the standard colours.
  file.SetColorPalette(41, 0x00336699);
  EXPECT_EQ(file.GetColorPalette(41), 0x00336699u);
  EXPECT_EQ(file.GetColorPalette(5), 0x00010203u * 5);
  EXPECT_EQ(file.GetColorPalette(30), StandardPaletteColor(29));
  // rfind at position 0 tests that the message starts with the text: entry 57 lies past the 56 a
  // palette can hold.
  EXPECT_EQ(MessageOf([&] { file.SetColorPalette(57, 0); }).rfind("Too many entries", 0), 0u);

  file.Save(false, dir.File("palette56.xls"), nullptr, nullptr, nullptr);
  // xlrd's colour indexes 8.. are the palette's entries 1..
  const TOtherReaders read = ReadByOthers(dir, "palette56.xls",
                                          "import sys,xlrd\n"
                                          "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                                          "print(b.colour_map[12], b.colour_map[48])\n");
  // Colour 12 is entry 5, 0x00050A0F, printed as (15, 10, 5), so the low byte is red. Colour 48 is
  // entry 41, 0x00336699, printed as (153, 102, 51).
  EXPECT_EQ(read.Xlrd, "(15, 10, 5) (153, 102, 51)\n");
  // LibreOffice opens it (and writes back only the colours its cells use).
  if (testsupport::HaveLibreOffice()) {
    EXPECT_FALSE(read.LibreOffice.empty());
  }
}

TEST_F(XlsFileCells, CellsOfARowByPosition) {
  book.SetCellValue(2, 3, Variant(1.0));
  book.SetCellValue(2, 7, Variant(2.0));
  // ColIndexCount counts the cells of a row; ColByIndex maps a 1-based position in the row to its
  // column, and gives 0 past the last cell.
  EXPECT_EQ(book.ColIndexCount(2), 2);
  EXPECT_EQ(book.ColByIndex(2, 1), 3);
  EXPECT_EQ(book.ColByIndex(2, 2), 7);
  EXPECT_EQ(book.ColByIndex(2, 3), 0);
  EXPECT_EQ(book.ColIndex(2, 3), 1);
  // For a column with no cell, ColIndex gives the position it would take: 5 falls between 3 and 7,
  // at position 2.
  EXPECT_EQ(book.ColIndex(2, 5), 2);  // where it would go
  EXPECT_EQ(book.ColIndexCount(1), 0);
  EXPECT_EQ(book.ColIndex(1, 1), 0);
  EXPECT_TRUE(book.IsEmptyRow(1));
  EXPECT_FALSE(book.IsEmptyRow(2));
  EXPECT_TRUE(book.IsEmptyRow(3));
  EXPECT_EQ(book.MaxRow(), 2);
  EXPECT_EQ(book.MaxCol(), 7);
}

TEST_F(XlsFileCells, AddressesOutsideTheSheetFailWithTheStoreMessage) {
  // The messages give zero-based indexes: row 65537 is reported as 65536, row 0 as -1 and column
  // 257 as 256.
  EXPECT_EQ(MessageOf([&] { book.SetCellValue(65537, 1, Variant(1.0)); }), "Invalid Row (65536)");
  EXPECT_EQ(MessageOf([&] { book.GetCellValue(1, 257); }), "Invalid Column (256)");
  EXPECT_EQ(MessageOf([&] { book.SetCellString(0, 1, u"x", "", ""); }), "Invalid Row (-1)");
  // Choosing a sheet that does not exist is accepted; the failure comes at the first cell access,
  // naming zero-based sheet 1 against the range 0-0.
  book.SetActiveSheet(2);
  EXPECT_EQ(MessageOf([&] { book.GetCellValue(1, 1); }), "The index \"1\" of the property \"Sheets\" is not in the range 0-0");
}

// A workbook whose globals hold no FORMAT records (or no FONT records either) still saves the
// formats and fonts added to it, in their place before the sheets: counted but not written, they
// would move every sheet away from where its BOUNDSHEET record says it starts.
TEST(XlsFileFormats, FormatsAddedToAWorkbookWithoutSuchRecordsAreWritten) {
  const std::vector<Byte> formats = MinimalFormats();
  // The first record's size is its 4-byte header plus the little-endian length in bytes 2 and 3.
  // The second case drops that record.
  const size_t fontRecord = 4 + static_cast<size_t>(formats[2] | formats[3] << 8);
  struct TCase {
    const char* What;
    std::vector<Byte> Globals;
  };
  const TCase cases[] = {{"no FORMAT records", formats},
                         {"no FONT and no FORMAT records", std::vector<Byte>(formats.begin() + static_cast<long>(fontRecord), formats.end())}};
  // One number record at row 0, column 0, with XF 15. Its upper four bytes 0x3FF80000 over a zero
  // lower half make the double 1.5, which is read back below.
  const std::vector<Byte> number = Rec(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(15), Bytes32(0), Bytes32(0x3FF80000)}));
  TempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryStream source;
    // The filler is a CODEPAGE record; it names UTF-16 so that xlrd takes it.
    std::vector<Byte> filler = Filler();
    // Bytes 4 and 5 are the record's payload after its 4-byte header, set little-endian to 0x04B0.
    filler[4] = 0xB0, filler[5] = 0x04;
    const std::string compound = CompoundWithStream(OneSheetWorkbook(Join({filler, c.Globals}), number));
    source.WriteString(compound);
    source.SetPosition(0);
    TXLSFile book(nullptr);
    book.Connect();
    book.LoadFromStream(&source);
    TWbkFormat fm = book.GetFormatList(15);
    fm.Format = u"0.000";
    fm.Font.Style = {flsBold};
    // The new XF needs both a new number format and a new font. It is applied to the cell that
    // already holds 1.5 from the record.
    book.SetCellFormat(1, 1, book.AddFormat(fm));
    book.SetCellValue(2, 1, Variant(2.25));
    const std::string path = dir.File("added.xls");
    // The same path is reused by every case, so the previous case's file is removed before saving.
    DeleteFile(path);
    book.Save(false, path, nullptr, nullptr, nullptr);

    TXLSFile back(nullptr);
    back.Connect();
    back.OpenFile(path);
    EXPECT_DOUBLE_EQ(back.GetCellValue(1, 1).AsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(back.GetCellValue(2, 1).AsDouble(), 2.25);
    const TWbkFormat read = back.GetFormatList(back.GetCellFormat(1, 1));
    EXPECT_EQ(WideToUtf8(read.Format), "0.000");
    EXPECT_TRUE(read.Font.Style.Contains(flsBold));
    const std::string python = PythonWithXlrd();
    // Without python and xlrd the engine's own read-back above is the whole check for this case.
    if (python.empty()) continue;
    EXPECT_EQ(RunXlrd(python, "import sys,xlrd\ns=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\nprint(s.cell_value(0,0),s.cell_value(1,0))\n", path),
              "1.5 2.25\n");
  }
}

// A workbook LibreOffice made from cell_formats.fods: what each cell's style says reads back
// through the interface, and the independent reader sees the same numbers in the file.
TEST(XlsFileFormats, AlignmentsBordersDiagonalsAndFillsOfALibreOfficeWorkbook) {
  using H = THWbkAlignment;
  using V = TVWbkAlignment;
  using B = TWbkBorderStyle;
  using D = TWbkDiagonalBorder;
  // One text cell of the fixture and the alignment, borders, diagonals and fill its style must
  // read as.
  struct TCase {
    Integer Row, Col;
    const char16_t* Text;
    H HAlign;
    V VAlign;
    B Sides;  // all four sides alike
    D Diagonals;
    B Diagonal;
    TWbkPatternStyle Pattern;
    // FgColor is only compared when Pattern is not 1.
    Integer FgColor;
  } cases[] = {
      {1, 1, u"centred", H::fha_center, V::fva_bottom, B::fbs_None, D::fdb_None, B::fbs_None, 1, 1},
      {1, 2, u"right", H::fha_right, V::fva_bottom, B::fbs_None, D::fdb_None, B::fbs_None, 1, 1},
      {1, 3, u"top", H::fha_general, V::fva_top, B::fbs_None, D::fdb_None, B::fbs_None, 1, 1},
      {2, 1, u"thin", H::fha_general, V::fva_bottom, B::fbs_Thin, D::fdb_None, B::fbs_None, 1, 1},
      {2, 2, u"medium", H::fha_general, V::fva_bottom, B::fbs_Medium, D::fdb_None, B::fbs_None, 1, 1},
      {2, 3, u"dashed", H::fha_general, V::fva_bottom, B::fbs_Dashed, D::fdb_None, B::fbs_None, 1, 1},
      {2, 4, u"double", H::fha_general, V::fva_bottom, B::fbs_Double, D::fdb_None, B::fbs_None, 1, 1},
      {3, 1, u"diagonal down", H::fha_general, V::fva_bottom, B::fbs_None, D::fdb_DiagDown, B::fbs_Thin, 1, 1},
      {3, 2, u"both diagonals", H::fha_general, V::fva_bottom, B::fbs_None, D::fdb_Both, B::fbs_Thin, 1, 1},
      {3, 3, u"yellow fill", H::fha_general, V::fva_bottom, B::fbs_None, D::fdb_None, B::fbs_None, 2, 6},
  };
  TXLSFile book(nullptr);
  book.Connect();
  book.OpenFile(FixturePath("cell_formats.xls"));
  std::string engine;
  for (const TCase& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    EXPECT_EQ(book.GetCellValue(c.Row, c.Col).AsWideString(), WideString(c.Text));
    const TWbkFormat f = book.GetFormatList(book.GetCellFormat(c.Row, c.Col));
    EXPECT_EQ(f.HAlignment, c.HAlign);
    EXPECT_EQ(f.VAlignment, c.VAlign);
    // Every case sets the four sides alike, so a single expected style covers them all.
    for (const TWbkOneBorder* side : {&f.Borders.Left, &f.Borders.Right, &f.Borders.Top, &f.Borders.Bottom})
      EXPECT_EQ(side->Style, c.Sides);
    EXPECT_EQ(f.Borders.DiagonalStyle, c.Diagonals);
    EXPECT_EQ(f.Borders.Diagonal.Style, c.Diagonal);
    EXPECT_EQ(f.FillPattern.Pattern, c.Pattern);
    if (c.Pattern != 1) {
      EXPECT_EQ(f.FillPattern.FgColorIndex, c.FgColor);
    }
    // Builds the line the xlrd script prints for the same cell. Rows and columns are zero-based
    // there, and the enum values are printed as integers. The fill pattern is one lower in xlrd's
    // numbering. The cases are in row-major order, as the script walks the sheet.
    engine += std::to_string(c.Row - 1) + " " + std::to_string(c.Col - 1) + " " + std::to_string(int(f.HAlignment)) + " " +
              std::to_string(int(f.VAlignment)) + " " + std::to_string(int(f.Borders.Left.Style)) + " " +
              std::to_string(int(f.Borders.DiagonalStyle)) + " " + std::to_string(int(f.Borders.Diagonal.Style)) + " " +
              std::to_string(f.FillPattern.Pattern - 1) + "\n";
  }
  const std::string python = PythonWithXlrd();
  // The per-cell checks above have already run; only the comparison with the independent reader is
  // skipped.
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";
  const std::string reader =
      "import sys,xlrd\n"
      "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
      "s=b.sheet_by_index(0)\n"
      "for r in range(s.nrows):\n"
      "  for c in range(s.ncols):\n"
      "    if s.cell_type(r,c)!=1: continue\n"
      "    x=b.xf_list[s.cell_xf_index(r,c)]; d=x.border\n"
      "    print(r,c,x.alignment.hor_align,x.alignment.vert_align,d.left_line_style,d.diag_down+2*d.diag_up,"
      "d.diag_line_style,x.background.fill_pattern)\n";
  // The script prints only cells of type 1, text, and every case holds text, so the two outputs
  // list the same cells.
  EXPECT_EQ(RunXlrd(python, reader, FixturePath("cell_formats.xls")), engine);
}

// What the typed conversion stores is shown by LibreOffice as the grid showed it.
TEST_F(XlsFileCells, LibreOfficeShowsTypedCellsAsTyped) {
  if (!testsupport::HaveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
  const char16_t* texts[] = {u"Species", u"12%", u"$1,234.50", u"3/4/2024", u"1.5e3", u"1-2", u"TRUE", u"0.125"};
  Integer col = 0;
  // One typed text per column of row 1, in the order the expected CSV line lists them.
  for (const char16_t* t : texts) book.SetCellString(1, ++col, t, "", "");
  TempDir dir;
  book.Save(false, dir.File("typed.xls"), nullptr, nullptr, nullptr);
  testsupport::LibreOfficeConvert(dir.Path, {"typed.xls"}, "csv:Text - txt - csv (StarCalc):44,34,76");
  // The currency cell ends in a space left by the format's "_)". That is why it is quoted along
  // with its comma. The Boolean comes out as 1.
  EXPECT_EQ(xlstest::ReadFileBytes(dir.File("typed.csv")), "Species,12%,\"$1,234.50 \",3/4/2024,1.5e3,1-2,1,0.125\n");
}

// A typed date or time is stored with the separators the grid shows (the regional pattern's "/"
// and ":" stand for them), so other programs show it as typed.
TEST_F(XlsFileCells, TypedDateTimesKeepTheSeparatorsTheGridShows) {
  const struct {
    const char* Settings;
    std::vector<const char16_t*> Texts;
  } cases[] = {
      {"", {u"2024-12-31 12:30", u"2024-12-31", u"12:30"}},
      {"de_DE", {u"31.12.24 12:30", u"31.12.24"}},
  };
  // Every case's file in one folder, read by LibreOffice in one run.
  TempDir dir;
  std::vector<std::string> names, expectedCsv;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Settings);
    // An empty name selects the invariant settings; a locale name loads that locale's separators
    // and date pattern into the global settings the conversion reads.
    FormatSettings = *c.Settings ? TFormatSettings::FromLocaleName(c.Settings) : TFormatSettings::Invariant();
    // A workbook per case, so each one's formats come only from its own locale.
    TXLSFile typed(nullptr);
    typed.Connect();
    typed.NewFile(1);
    std::string expected;
    Integer col = 0;
    for (const char16_t* t : c.Texts) {
      typed.SetCellString(1, ++col, t, "", "");
      const TXlsCellValue v = typed.GetCellValueX(1, col);
      Integer colour = 0;
      // The stored value rendered through its stored format must reproduce the typed text exactly,
      // before any other program reads the file.
      EXPECT_EQ(FormatCellValue(v.Value, WideToUtf8(typed.GetFormatList(v.XF).Format), false, colour), Text(t));
      expected += (col > 1 ? "," : "") + Text(t);
    }
    names.push_back("dates" + std::to_string(names.size()) + ".xls");
    expectedCsv.push_back(expected + "\n");
    typed.Save(false, dir.File(names.back()), nullptr, nullptr, nullptr);
    // Restores the settings before the next case or test changes them. The call after the loop
    // covers the path where the loop ends.
    ResetFormatSettings();
  }
  ResetFormatSettings();
  // Without LibreOffice only the in-engine rendering above is checked.
  if (!testsupport::HaveLibreOffice()) return;
  // One conversion covers every file in the folder, each producing a CSV of the same base name.
  testsupport::LibreOfficeConvert(dir.Path, names, "csv:Text - txt - csv (StarCalc):44,34,76");
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(cases[i].Settings);
    EXPECT_EQ(xlstest::ReadFileBytes(dir.File("dates" + std::to_string(i) + ".csv")), expectedCsv[i]);
  }
}

// In a workbook counting from 1904 a typed date is the same day as in one counting from 1900,
// and a typed time alone the same time; times are stored with a spreadsheet's minute letters.
TEST_F(XlsFileCells, TypedDatesAndTimesIn1904Workbooks) {
  // The 1904 option is set before typing, so each typed date is converted under that count.
  book.SetOptions1904Dates(true);
  book.SetCellString(1, 1, u"12/31/2024", "", "");
  book.SetCellString(1, 2, u"12:30", "", "");
  book.SetCellString(1, 3, u"12/31/2024 12:30", "", "");
  // 12/31/2024 is day 45657 counted from 1900. In a 1904 workbook it is 1462 days fewer, so the
  // same day reads back.
  EXPECT_EQ(book.GetCellValue(1, 1).AsDouble(), 45657 - 1462);
  // A time alone is a fraction of a day with no date part: 12:30 is 750 of 1440 minutes,
  // 0.5208333….
  EXPECT_DOUBLE_EQ(book.GetCellValue(1, 2).AsDouble(), 0.5208333333333334);
  EXPECT_DOUBLE_EQ(book.GetCellValue(1, 3).AsDouble(), 45657 - 1462 + 0.5208333333333334);
  // The stored format of a time or date-time must not contain 'n'; per the comment above, minutes
  // are written with a spreadsheet's minute letters.
  EXPECT_EQ(FormatOf(1, 2).find('n'), std::string::npos);
  EXPECT_EQ(FormatOf(1, 3).find('n'), std::string::npos);

  TempDir dir;
  book.Save(false, dir.File("dates1904.xls"), nullptr, nullptr, nullptr);
  // xlrd turns each serial into a date tuple using the file's own date mode, so a wrong 1904 flag
  // or offset would show up as a different day.
  const TOtherReaders read = ReadByOthers(dir, "dates1904.xls",
                                          "import sys,xlrd\n"
                                          "b=xlrd.open_workbook(sys.argv[1])\n"
                                          "s=b.sheet_by_index(0)\n"
                                          "print([xlrd.xldate_as_tuple(s.cell_value(0,c),b.datemode) for c in range(3)])\n");
  const std::string expected = "[(2024, 12, 31, 0, 0, 0), (0, 0, 0, 12, 30, 0), (2024, 12, 31, 12, 30, 0)]\n";
  EXPECT_EQ(read.Xlrd, expected);
  // LibreOffice output is compared only when it was produced.
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice, expected);
  }
}

}  // namespace
