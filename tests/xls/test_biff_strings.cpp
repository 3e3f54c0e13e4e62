// BIFF8 strings: 8-bit and 16-bit characters, rich-text runs and far-east blocks, strings that
// run on into CONTINUE records, building, comparing and writing them, and the same layouts in
// plain byte blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "WorkbookTestHelpers.h"
#include "XlsTestHelpers.h"
#include "xls/vavUBiffHyperLink.h"
#include "xls/vavUBiffStrings.h"

using namespace xlstest;

namespace {
// Decodes UTF-8 into UTF-16 code units by its lead byte: below 0x80 one byte, below 0xE0 two
// bytes, anything else three bytes. For example "ü" is C3 BC, which gives ((0x03 << 6) | 0x3C) =
// 0xFC.
WideString FromUtf8(const std::string& s) {
  WideString out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out += c;
      i += 1;
    } else if (c < 0xE0) {
      // The low five bits of the lead byte and the low six bits of the next byte make one code
      // unit.
      out += static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
      i += 2;
    } else {
      out += static_cast<char16_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
      i += 3;
    }
  }
  return out;
}

// Texts of the cells of a two-column CSV fixture (no commas inside fields).
std::set<WideString> CsvTexts(const std::string& name) {
  // Collects only the texts, so the set can be compared with the strings of the workbook's shared
  // string table.
  std::set<WideString> texts;
  std::istringstream lines(Fixture(name));
  std::string line;
  while (std::getline(lines, line)) {
    // Drops the CR of CRLF lines, so the last field of each line matches the string read from the
    // workbook.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = 0;
    // The `<=` lets a line that ends in a comma yield one more, empty field; the loop stops on the
    // first field with no comma after it.
    while (start <= line.size()) {
      size_t comma = line.find(',', start);
      std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // Removes a surrounding pair of quotes by cutting the first and last character.
      if (field.size() >= 2 && field.front() == '"') field = field.substr(1, field.size() - 2);
      // Empty fields and fields made only of digits and dots are numbers or blanks, not strings,
      // so they are left out.
      if (!field.empty() && field.find_first_not_of("0123456789.") != std::string::npos) texts.insert(FromUtf8(field));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return texts;
}

// EndedAtChainEnd tells whether reading the strings stopped exactly at the end of the last record
// of the chain, with no CONTINUE record left over.
struct SharedStrings {
  std::vector<TExcelString> Strings;
  bool EndedAtChainEnd = false;
};

SharedStrings ReadSharedStrings(const std::string& fixture) {
  SharedStrings result;
  auto records = RecordsOf(Fixture(fixture));
  for (auto& r : records) {
    // Only SST (0x00FC) records hold the shared strings; every other record is skipped.
    if (r->Id != 0x00FC) continue;
    const TBaseRecord* at = r.get();
    // Offset 8 skips the two 4-byte counts at the start of the record. The count at offset 4 is
    // the number of strings that follow.
    Integer ofs = 8;
    // Each constructor call advances `at` and `ofs` past the string it reads, moving `at` on to
    // CONTINUE records when the string runs past the end of a record.
    for (Cardinal i = 0, n = GetCardinal(r->Data, 4); i < n; ++i) result.Strings.emplace_back(2, at, ofs);
    // If there are several SST records, only the last one decides the flag.
    result.EndedAtChainEnd = !at->Continue && ofs == at->DataSize();
  }
  return result;
}

// Lets the tests write bytes as plain int literals, such as 0xA9 or 'a', without narrowing errors
// in brace lists.
std::vector<Byte> ByteList(std::initializer_list<int> values) {
  std::vector<Byte> out;
  for (int v : values) out.push_back(static_cast<Byte>(v));
  return out;
}

// A record holding `first`, continued by records holding each of `rest`.
std::unique_ptr<TBaseRecord> Chain(std::vector<Byte> first, std::initializer_list<std::vector<Byte>> rest) {
  auto record = std::make_unique<TBaseRecord>(0x00FC, std::move(first));
  TBaseRecord* last = record.get();
  for (auto& data : rest) {
    // Each CONTINUE record is attached to the one before it, so the chain runs in the order the
    // byte lists are given.
    last->AddContinue(std::make_unique<TContinueRecord>(0x003C, data));
    last = last->Continue.get();
  }
  return record;
}
}  // namespace

TEST(BiffStrings, SharedStringsOfTheFixturesMatchTheirSources) {
  // Strings are compared as sets, so their order and duplicates in the CSV do not matter.
  for (const char* name : {"long_strings", "small_grid"}) {
    SCOPED_TRACE(name);
    SharedStrings sst = ReadSharedStrings(std::string(name) + ".xls");
    std::set<WideString> read;
    for (auto& s : sst.Strings) read.insert(s.Value());
    EXPECT_EQ(read, CsvTexts(std::string(name) + ".csv"));
    EXPECT_TRUE(sst.EndedAtChainEnd);
  }
}

TEST(BiffStrings, CharacterWidthFollowsTheText) {
  SharedStrings sst = ReadSharedStrings("small_grid.xls");
  for (auto& s : sst.Strings) {
    if (s.Value() == u"Zürich") {
      // Bit 0 of the option flags marks 16-bit characters. Every character of this text is below
      // 0x100.
      EXPECT_EQ(s.OptionFlags & 1, 0);  // ü is 0xFC: one byte
    }
    if (s.Value() == u"αβγ δ") {
      // Greek letters are above 0xFF, so the string must be stored with 16-bit characters.
      EXPECT_EQ(s.OptionFlags & 1, 1);
    }
  }
}

TEST(BiffStrings, RichTextRunsOfAFixture) {
  SharedStrings sst = ReadSharedStrings("rich_text.xls");
  auto it = std::find_if(sst.Strings.begin(), sst.Strings.end(), [](auto& s) { return s.Value() == u"plain bold and italic"; });
  ASSERT_NE(it, sst.Strings.end());
  ASSERT_TRUE(it->HasRichText());
  std::vector<Word> starts;
  // Each run takes 4 bytes, and its first word is the index of the character where the run starts.
  for (Word i = 0; i < it->NumberRichTextFormats; ++i) starts.push_back(GetWord(it->RichTextFormats, 4 * i));
  // The starts 0, 6, 10 and 15 fall on "plain ", "bold", " and " and "italic".
  EXPECT_EQ(starts, (std::vector<Word>{0, 6, 10, 15}));  // plain, bold, plain, italic
  ArrayOfByte saved;
  it->SaveToStream(saved);
  // The number of bytes written must equal TotalSize, which counts the header, the characters and
  // the runs.
  EXPECT_EQ(static_cast<Int64>(saved.size()), it->TotalSize());
}

TEST(BiffStrings, CharactersContinueWithTheirOwnWidth) {
  // 10 characters: 4 one-byte ones end the record; the CONTINUE record says 16-bit.
  auto widened = Chain(ByteList({10, 0, 0, 'a', 'b', 'c', 'd'}), {ByteList({1, 'e', 0, 'f', 0, 0xA9, 0x03, 'h', 0, 'i', 0, 'j', 0})});
  const TBaseRecord* at = widened.get();
  Integer ofs = 0;
  TExcelString s(2, at, ofs);
  EXPECT_EQ(s.Value(), u"abcdef\u03A9hij");
  // Once any part of the string is 16-bit, the whole string reports 16-bit characters.
  EXPECT_EQ(s.GetCharSize(), 2);
  EXPECT_TRUE(s.ShortData.empty());
  EXPECT_EQ(at, widened->Continue.get());
  EXPECT_EQ(ofs, 13);

  // 16-bit first, then one-byte characters: they are widened one by one.
  auto narrowAfterWide = Chain(ByteList({3, 0, 1, 'x', 0}), {ByteList({0, 0xE9, 'z'})});
  at = narrowAfterWide.get();
  ofs = 0;
  EXPECT_EQ(TExcelString(2, at, ofs).Value(), u"x\u00E9z");

  // Several switches in a row, and a string that starts exactly at a record boundary.
  auto many = Chain(ByteList({0xAA}), {ByteList({4, 0, 0, 'a'}), ByteList({1, 'b', 0}), ByteList({0, 'c'}), ByteList({1, 'd', 0})});
  at = many.get();
  ofs = 1;
  EXPECT_EQ(TExcelString(2, at, ofs).Value(), u"abcd");
}

TEST(BiffStrings, RunsAndFarEastDataContinueWithoutAnOptionByte) {
  // "ab", 8-bit, one run and a 3-byte far-east block; the run and far-east data are split.
  std::vector<Byte> whole = ByteList({2, 0, 0x0C, 1, 0, 3, 0, 0, 0, 'a', 'b', 1, 0, 5, 0, 0xF1, 0xF2, 0xF3});
  auto split = Chain(std::vector<Byte>(whole.begin(), whole.begin() + 13), {std::vector<Byte>(whole.begin() + 13, whole.begin() + 16),
                                                                           std::vector<Byte>(whole.begin() + 16, whole.end())});
  const TBaseRecord* at = split.get();
  Integer ofs = 0;
  TExcelString s(2, at, ofs);
  EXPECT_EQ(s.Value(), u"ab");
  EXPECT_EQ(s.NumberRichTextFormats, 1);
  EXPECT_EQ(s.RichTextFormats, ByteList({1, 0, 5, 0}));
  EXPECT_EQ(s.FarEastData, ByteList({0xF1, 0xF2, 0xF3}));
  // TotalSize counts the string as if it had never been split: 2 + 1 + 2 + 4 + 2 + 4 + 3 = 18.
  EXPECT_EQ(s.TotalSize(), static_cast<Int64>(whole.size()));
  ArrayOfByte saved;
  s.SaveToStream(saved);
  EXPECT_EQ(saved, whole);
  std::vector<Byte> block(whole.size() + 2, 0);
  // CopyToPtr writes the same bytes as SaveToStream, starting at the given offset; the two bytes
  // before it stay zero.
  s.CopyToPtr(block, 2);
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), block.begin() + 2));
}

TEST(BiffStrings, DamagedStringsFailCleanly) {
  struct Case { const char* what; std::unique_ptr<TBaseRecord> record; };
  Case cases[] = {
      {"characters past the record", Chain(ByteList({5, 0, 0, 'a', 'b'}), {})},
      {"16-bit character split between records", Chain(ByteList({2, 0, 1, 'a'}), {ByteList({1, 0, 'b', 0})})},
      {"empty CONTINUE record", Chain(ByteList({2, 0, 0, 'a'}), {ByteList({})})},
      {"huge far-east size", Chain(ByteList({1, 0, 0x04, 0xF0, 0xFF, 0xFF, 0xFF, 'a'}), {})},
      {"runs past the record", Chain(ByteList({1, 0, 0x08, 0xFF, 0xFF, 'a'}), {})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TBaseRecord* at = c.record.get();
    Integer ofs = 0;
    // `at` and `ofs` are captured by reference because the constructor advances them.
    EXPECT_EQ(MessageOf([&] { TExcelString(2, at, ofs); }), "Error reading record");
  }
}

TEST(BiffStrings, BuildingFromText) {
  // With a 1-byte count the longest text is 255 characters; 256 is refused.
  EXPECT_EQ(TExcelString(1, WideString(255, u'n')).StrLen, 255);
  EXPECT_EQ(MessageOf([] { TExcelString(1, WideString(256, u'n')); }), "Invalid String record");

  struct Case { WideString text; bool forceWide; Byte options; Int64 totalSize; };
  // Expected sizes are count plus option byte plus characters. "Zürich" is 2+1+6 = 9; "αlpha" is
  // 2+1+10 = 13; "abc" forced wide is 2+1+6 = 9; "abc" is 6; the empty string is 3.
  for (const Case& c : {Case{u"Zürich", false, 0, 9}, Case{u"\u03B1lpha", false, 1, 13}, Case{u"abc", true, 1, 9},
                        Case{u"abc", false, 0, 6}, Case{u"", false, 0, 3}}) {
    TExcelString s(2, c.text, c.forceWide);
    EXPECT_EQ(s.OptionFlags, c.options);
    EXPECT_EQ(s.TotalSize(), c.totalSize);
    EXPECT_EQ(s.Value(), c.text);
    ArrayOfByte saved;
    s.SaveToStream(saved);
    EXPECT_EQ(static_cast<Int64>(saved.size()), c.totalSize);
  }
  ArrayOfByte empty;
  TExcelString(2, u"").SaveToStream(empty);
  EXPECT_EQ(empty, ByteList({0, 0, 0}));

  TExcelString rich(2, u"abc");
  rich.OptionFlags |= 0x08;
  rich.NumberRichTextFormats = 2;
  rich.RichTextFormats.assign(8, 0);
  // Setting flag 0x08 adds a 2-byte run count and 4 bytes for each run: 3 + 2 + 3 + 8 = 16.
  EXPECT_EQ(rich.TotalSize(), 16);

  TExcelString odd(2, u"abc");
  odd.StrLenLength = 3;
  ArrayOfByte out;
  // StrLenLength is checked only when saving, and only 1 and 2 are accepted.
  EXPECT_EQ(MessageOf([&] { odd.SaveToStream(out); }), "StrLenLength should be 1 or 2");
  ArrayOfByte noLength;
  // Passing false leaves out the count, so the option byte comes first.
  TExcelString(2, u"abc").SaveToStream(noLength, false);
  EXPECT_EQ(noLength, ByteList({0, 'a', 'b', 'c'}));
}

TEST(BiffStrings, CompareOrdersByWidthThenLengthThenCharacters) {
  auto cmp = [](const TExcelString& a, const TExcelString& b) { return a.Compare(b); };
  EXPECT_EQ(cmp(TExcelString(2, u"b"), TExcelString(2, u"ab")), -1);        // shorter first
  EXPECT_EQ(cmp(TExcelString(2, u"ab"), TExcelString(2, u"ab")), 0);
  // 0xFF sorts after 'b' because 8-bit characters compare as unsigned bytes.
  EXPECT_EQ(cmp(TExcelString(2, u"a\u00FF"), TExcelString(2, u"ab")), 1);   // bytes compare unsigned
  EXPECT_EQ(cmp(TExcelString(2, u"zz"), TExcelString(2, u"a", true)), -1);  // 8-bit before 16-bit
  // A 1-byte-count string sorts before a 2-byte-count string, whatever its text.
  EXPECT_EQ(cmp(TExcelString(1, u"zz"), TExcelString(2, u"a")), -1);        // count width first
  EXPECT_EQ(cmp(TExcelString(2, u"\u03B2"), TExcelString(2, u"\u03B1\u03B1")), 1);  // 16-bit: ordinal
}

TEST(BiffStrings, StringsInsidePlainByteBlocks) {
  // The 0xEE bytes frame the string. At offset 1 it is a 1-byte count of 3, option 1 and three
  // 2-byte characters: 1 + 1 + 6 = 8 bytes.
  std::vector<Byte> block = ByteList({0xEE, 3, 0x01, 'a', 0, 'b', 0, 0xA9, 0x03, 0xEE});
  EXPECT_EQ(StrByteLength(false, block, 1), 8);
  Int64 length = 0;
  WideString text;
  DecodeStringAt(false, block, 1, length, text);
  EXPECT_EQ(text, u"ab\u03A9");
  EXPECT_EQ(length, 8);
  // Starting at the option byte with the count given as 2 reads only the first two characters.
  DecodeStringAt(false, block, 2, length, text, 2, true);  // count given by the caller
  EXPECT_EQ(text, u"ab");
  // A 2-byte count of 9 with one character fails. Offset 3 fails too, since fewer bytes than a
  // header are left.
  std::vector<Byte> tooShort = ByteList({9, 0, 0, 'a'});
  EXPECT_EQ(MessageOf([&] { DecodeStringAt(true, tooShort, 0, length, text); }), "Error reading record");
  EXPECT_EQ(MessageOf([&] { DecodeStringAt(true, tooShort, 3, length, text); }), "Error reading record");

  // IsWide is true when any character is above 0xFF; € is 0x20AC, while ü (0xFC) fits in one byte.
  EXPECT_TRUE(IsWide(u"a\u20AC"));
  EXPECT_FALSE(IsWide(u"Z\u00FCrich"));
  std::vector<Byte> packed(3, 0);
  CompressStringTo(u"a\u20ACb", packed, 0);
  // A character that cannot be held in one byte is written as '?'.
  EXPECT_EQ(packed, ByteList({'a', '?', 'b'}));
  EXPECT_EQ(CompressString(u"Z\u00FC"), std::string("Z\xFC"));
  EXPECT_EQ(WidenString("Z\xFC"), u"Z\u00FC");
}

namespace {
// A text with a lone high surrogate before a whole pair, and a lone low surrogate at its end.
const WideString Broken = WideString(u"A") + char16_t(0xDA33) + u"\U0001F600B" + char16_t(0xDC00);
// Each lone half of a surrogate pair becomes U+FFFD, and the whole pair is kept; the text keeps
// its 6 code units.
const WideString Mended = WideString(u"A") + char16_t(0xFFFD) + u"\U0001F600B" + char16_t(0xFFFD);

// A 16-bit BIFF8 string: count (1 or 2 bytes), option byte 1, the code units.
std::vector<Byte> Wide(const WideString& s, int CountBytes) {
  // The count is one byte or two, followed by option byte 1 and each code unit as two bytes.
  std::vector<Byte> out = CountBytes == 1 ? std::vector<Byte>{static_cast<Byte>(s.size())} : Bytes16(s.size());
  out.push_back(1);
  for (char16_t c : s) out = Join({out, Bytes16(c)});
  return out;
}

// How often the code units of Text stand in Stream.
int TimesIn(const std::vector<Byte>& Stream, const WideString& Text) {
  std::vector<Byte> chars;
  for (char16_t c : Text) chars = Join({chars, Bytes16(c)});
  int n = 0;
  // The search moves on by one byte after each match, so overlapping matches are counted too.
  for (auto at = Stream.begin(); (at = std::search(at, Stream.end(), chars.begin(), chars.end())) != Stream.end(); ++at) ++n;
  return n;
}
}  // namespace

// Other programs' bytes (a file, or damaged clipboard data) may hold half a surrogate pair in
// any text; no UTF-16 reader accepts one, so the engine reads it as U+FFFD and writes that back.
TEST(BiffStrings, LoneSurrogatesReadAndSaveAsReplacementCharacters) {
  // The header byte after the first zero holds the name's length in code units; option byte 1
  // comes last, so the code units appended next are read as 16-bit.
  const std::vector<Byte> nameRecord = Join({Bytes16(0), {0, static_cast<Byte>(Broken.size())}, Bytes16(0), Bytes16(0),
                                             Bytes16(0), {0, 0, 0, 0}, {1}});
  std::vector<Byte> name = nameRecord;
  for (char16_t c : Broken) name = Join({name, Bytes16(c)});
  const std::vector<Byte> sheetName = Wide(Broken, 1);
  const std::vector<Byte> globals =
      Join({MinimalFormats(), Rec(0x0031, Join({Bytes16(200), Bytes16(0), Bytes16(0x7FFF), Bytes16(400), Bytes16(0), {0, 0, 0, 0}, Wide(Broken, 1)})),
            Rec(0x041E, Join({Bytes16(164), Wide(Broken, 2)})), Rec(0x0293, Join({Bytes16(0x0010), Wide(Broken, 2)})),
            Rec(0x0018, name), Rec(0x00FC, Join({Bytes32(1), Bytes32(1), Wide(Broken, 2)}))});
  const std::vector<Byte> sheet = Join({Rec(0x00FD, Join({Bytes16(0), Bytes16(0), Bytes16(15), Bytes32(0)})),
                                        Rec(0x0204, Join({Bytes16(1), Bytes16(0), Bytes16(15), Wide(Broken, 2)})),
                                        Rec(0x0014, Wide(Broken, 2))});
  const std::vector<Byte> eof = Rec(0x000A, {});
  // The sheet's BOF begins after the globals BOF, the globals, one sheet record (4-byte header, 6
  // fixed bytes and the name) and the globals EOF. The sheet record must hold this offset.
  const size_t sheetStart = BofRecord(5).size() + globals.size() + 4 + 6 + sheetName.size() + eof.size();
  const std::vector<Byte> stream =
      Join({BofRecord(5), globals, Rec(0x0085, Join({Bytes32(static_cast<uint32_t>(sheetStart)), Bytes16(0), sheetName})),
            eof, BofRecord(0x10), sheet, eof, Filler()});
  auto workbook = LoadWorkbook(CompoundWithStream(stream));
  const std::string saved = SaveWorkbook(*workbook, Fixture("small_grid.xls"));

  // Every record that held the broken text now holds the mended one, the pair kept.
  const std::vector<Byte> savedStream = StreamOf(saved, u"Workbook");
  EXPECT_EQ(TimesIn(savedStream, Broken), 0);
  // Each of the eight records that held Broken now holds Mended once, and no copy of Broken is
  // left.
  EXPECT_EQ(TimesIn(savedStream, Mended), 8);  // font, format, style, name, sheet name, shared string, label, header

  TempDir dir;
  WriteFileBytes(dir.File("mended.xls"), saved);
  const std::string python = PythonWithXlrd();
  // The test fails rather than skips when python3 with xlrd is missing, because its second half
  // needs that reader.
  ASSERT_FALSE(python.empty());
  const std::string out = RunXlrd(python,
                                  "import sys, xlrd\n"
                                  "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                                  "s=b.sheet_by_index(0)\n"
                                  "for kind,t in [('sheet',b.sheet_names()[0]),('font',b.font_list[-1].name),\n"
                                  "  ('format',b.format_map[164].format_str),('name',b.name_obj_list[0].name),\n"
                                  "  ('sst',s.cell_value(0,0)),('label',s.cell_value(1,0))]:\n"
                                  "  print(kind, t.encode('utf-16-le').hex())\n",
                                  dir.File("mended.xls"));
  // The texts are compared as hex of their UTF-16LE code units, so each U+FFFD and the surrogate
  // pair are checked unit by unit.
  const std::string hex = HexUtf16(Mended);
  for (const char* kind : {"sheet", "font", "format", "name", "sst", "label"})
    EXPECT_NE(out.find(std::string(kind) + " " + hex), std::string::npos) << kind << "\n" << out;
}

// The texts of records the engine keeps as their bytes: a hyperlink's description, URL and
// text mark, another workbook's file and sheet names, an external name, a validation's titles
// and texts.
TEST(BiffStrings, LoneSurrogatesInLinksExternalBooksAndValidations) {
  // No pair here: xlrd measures a URL in characters, so a pair in one trips it whatever the engine does.
  const WideString Broken = WideString(u"A") + char16_t(0xDA33) + u"B" + char16_t(0xDC00);
  const WideString Mended = WideString(u"A") + char16_t(0xFFFD) + u"B" + char16_t(0xFFFD);
  THyperLink link;
  link.LinkType = THyperLinkType::hl_URL;
  link.Text = link.Description = link.TextMark = Broken;
  // The hyperlink's record bytes are made by the engine itself, with Broken in its text,
  // description and text mark.
  const ArrayOfByte linkBody = THLinkRecord::CreateNew({0, 1, 0, 1}, link)->Data;
  // Sheet count 1, then the file name and one sheet name, both as 16-bit strings with 2-byte
  // counts.
  const std::vector<Byte> supBook = Join({Bytes16(1), Wide(Broken, 2), Wide(Broken, 2)});
  const std::vector<Byte> externName = Join({Bytes16(0), Bytes32(0), Wide(Broken, 1), Bytes16(2), {0x1C, 0x17}});
  const std::vector<Byte> externSheet = Join({Bytes16(1), Bytes16(0), Bytes16(0), Bytes16(0)});
  // Four 16-bit strings sit between the leading 4-byte field and the formula and range fields that
  // follow.
  const std::vector<Byte> validation =
      Join({Bytes32(0), Wide(Broken, 2), Wide(Broken, 2), Wide(Broken, 2), Wide(Broken, 2), Bytes32(0), Bytes32(0),
            Bytes16(1), Bytes16(2), Bytes16(2), Bytes16(0), Bytes16(0)});
  const std::vector<Byte> sheetName = Wide(u"S", 1);
  const std::vector<Byte> globals =
      Join({MinimalFormats(), Rec(0x01AE, supBook), Rec(0x0023, externName), Rec(0x0017, externSheet)});
  const std::vector<Byte> sheet =
      Join({Rec(0x01B8, std::vector<Byte>(linkBody.begin(), linkBody.end())),
            Rec(0x01B2, Join({Bytes16(0), Bytes32(0), Bytes32(0), Bytes32(0xFFFFFFFF), Bytes32(1)})),
            Rec(0x01BE, validation)});
  const std::vector<Byte> eof = Rec(0x000A, {});
  const size_t sheetStart = BofRecord(5).size() + globals.size() + 4 + 6 + sheetName.size() + eof.size();
  const std::vector<Byte> stream =
      Join({BofRecord(5), globals, Rec(0x0085, Join({Bytes32(static_cast<uint32_t>(sheetStart)), Bytes16(0), sheetName})),
            eof, BofRecord(0x10), sheet, eof, Filler()});
  auto workbook = LoadWorkbook(CompoundWithStream(stream));
  const std::string saved = SaveWorkbook(*workbook, Fixture("small_grid.xls"));

  const std::vector<Byte> savedStream = StreamOf(saved, u"Workbook");
  EXPECT_EQ(TimesIn(savedStream, Broken), 0);
  // The ten places are: link 3, external book 2, external name 1 and validation 4. None of them
  // may keep a lone half.
  EXPECT_EQ(TimesIn(savedStream, Mended), 10);  // link 3, external book 2, external name 1, validation 4

  TempDir dir;
  WriteFileBytes(dir.File("mended.xls"), saved);
  const std::string python = PythonWithXlrd();
  ASSERT_FALSE(python.empty());
  const std::string out = RunXlrd(python,
                                  "import sys, xlrd\n"
                                  "b=xlrd.open_workbook(sys.argv[1])\n"
                                  "h=b.sheet_by_index(0).hyperlink_list[0]\n"
                                  "for kind,t in [('url',h.url_or_path),('desc',h.desc),('mark',h.textmark)]:\n"
                                  "  print(kind, t.replace('\\x00','').encode('utf-16-le').hex())\n",
                                  dir.File("mended.xls"));
  const std::string hex = HexUtf16(Mended);
  for (const char* kind : {"url", "desc", "mark"})
    EXPECT_NE(out.find(std::string(kind) + " " + hex), std::string::npos) << kind << "\n" << out;
}

// The value side, on strings split between records: the halves of a pair that a CONTINUE
// record separates stay a pair, a half alone becomes U+FFFD; well-formed texts are unchanged.
TEST(BiffStrings, LoneSurrogatesInContinuedAndPlainStrings) {
  struct Case {
    const char* What;
    WideString Text, Expected;
  } cases[] = {
      {"pair split by the record end", u"ab\U0001F600cd", u"ab\U0001F600cd"},
      {"lone high at the record end", WideString(u"ab") + char16_t(0xD83D) + u"xcd", WideString(u"ab") + char16_t(0xFFFD) + u"xcd"},
      {"lone low after the record end", WideString(u"abc") + char16_t(0xDE00) + u"cd", WideString(u"abc") + char16_t(0xFFFD) + u"cd"},
      {"two highs then a low", WideString(u"a") + char16_t(0xD83D) + char16_t(0xD83D) + char16_t(0xDE00), WideString(u"a") + char16_t(0xFFFD) + u"\U0001F600"},
  };
  for (const Case& c : cases) {
    // The first 3 code units in the record, the rest in a CONTINUE record after option byte 1.
    std::vector<Byte> head = Bytes16(c.Text.size());
    head.push_back(1);
    // The CONTINUE record's option byte 1 keeps the rest of the code units 16-bit.
    std::vector<Byte> tail = {1};
    for (size_t i = 0; i < c.Text.size(); ++i) {
      // The first three code units go in the head record and the others in the tail.
      std::vector<Byte>& to = i < 3 ? head : tail;
      to = Join({to, Bytes16(c.Text[i])});
    }
    TBaseRecord record(0x00FC, ArrayOfByte(head.begin(), head.end()));
    record.AddContinue(std::make_unique<TContinueRecord>(0x003C, ArrayOfByte(tail.begin(), tail.end())));
    const TBaseRecord* at = &record;
    Integer ofs = 0;
    // The same text is checked along two paths: read across the record boundary here, and decoded
    // from one plain block below.
    EXPECT_EQ(HexUtf16(TExcelString(2, at, ofs).Value()), HexUtf16(c.Expected)) << c.What;

    std::vector<Byte> plain = Wide(c.Text, 2);
    Int64 length = 0;
    WideString decoded;
    DecodeStringAt(true, plain, 0, length, decoded);
    EXPECT_EQ(HexUtf16(decoded), HexUtf16(c.Expected)) << c.What;
    // U+FFFD takes the same two bytes as the lone half it replaces, so mending in place keeps the
    // block's length, and the block equals Wide(Expected).
    MendStringAt(true, plain, 0);
    EXPECT_EQ(plain, Wide(c.Expected, 2)) << c.What;
  }
}
