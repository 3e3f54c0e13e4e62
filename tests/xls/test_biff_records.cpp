// Records read from and written to the workbook stream: the factory's classes, CONTINUE
// chains, companion records, records that are dropped on save, and size bookkeeping.
#include <gtest/gtest.h>

#include <typeindex>

#include "XlsTestHelpers.h"
#include "xls/vavUBiffCellRecords.h"
#include "xls/vavUBiffChart.h"
#include "xls/vavUBiffColInfo.h"
#include "xls/vavUBiffCondFmt.h"
#include "xls/vavUBiffEscher.h"
#include "xls/vavUBiffFormatRecords.h"
#include "xls/vavUBiffFormula.h"
#include "xls/vavUBiffHyperLink.h"
#include "xls/vavUBiffNotes.h"
#include "xls/vavUBiffOptionRecords.h"
#include "xls/vavUBiffOtherRecords.h"
#include "xls/vavUBiffPageBreaks.h"
#include "xls/vavUBiffPalette.h"
#include "xls/vavUBiffReferences.h"
#include "xls/vavUBiffSST.h"

using namespace xlstest;

namespace {
// The stream as it should come back from a save: records the engine rebuilds or leaves out
// are dropped, everything else stays byte for byte.
std::vector<Byte> WithoutDroppedRecords(const std::vector<Byte>& stream, size_t length) {
  // These are the same ids the factory table below maps to TIgnoreRecord, so the expected stream
  // is the original minus exactly the records that the engine does not keep.
  static const std::vector<Word> dropped = {0x0059, 0x005A, 0x00D7, 0x00ED, 0x00FF, 0x013D, 0x01C1, 0x020B, 0x1060};
  std::vector<Byte> out;
  size_t pos = 0;
  // Each record is a 4-byte header (a little-endian id word, then a little-endian data size word)
  // followed by its data. The loop stops once fewer than 4 bytes remain, so stray trailing bytes
  // never reach the output. Example: header bytes 42 00 02 00 give id 0x0042 and size 2, and pos
  // moves on by 6.
  while (pos + 4 <= length) {
    Word id = stream[pos] | (stream[pos + 1] << 8);
    size_t size = stream[pos + 2] | (stream[pos + 3] << 8);
    // A kept record is copied whole, header included, so kept records come out exactly as they
    // were read.
    if (std::find(dropped.begin(), dropped.end(), id) == dropped.end())
      out.insert(out.end(), stream.begin() + pos, stream.begin() + pos + 4 + size);
    pos += 4 + size;
  }
  return out;
}

// Returns the first record with the id, or nullptr; callers that need the record ASSERT on the
// result before using it.
const TBaseRecord* FindRecord(const std::vector<std::unique_ptr<TBaseRecord>>& records, Word id) {
  for (auto& r : records)
    if (r->Id == id) return r.get();
  return nullptr;
}
}  // namespace

// Each fixture is parsed into records and saved again. Apart from the dropped ids, the save must
// reproduce the original workbook stream exactly.
TEST(BiffRecords, FixturesSurviveALoadAndSaveByteForByte) {
  for (const char* name : {"small_grid.xls", "long_strings.xls", "rich_text.xls"}) {
    SCOPED_TRACE(name);
    std::string compound = Fixture(name);
    std::vector<Byte> original = StreamOf(compound, u"Workbook");
    auto records = RecordsOf(compound);
    EXPECT_EQ(records.front()->Id, BiffId::BOF);
    EXPECT_EQ(records.back()->Id, BiffId::EOF_);
    // A byte difference here means a record class changed its data on load or save, or the dropped
    // list no longer matches the factory's ignore ids.
    EXPECT_EQ(SavedStream(records), WithoutDroppedRecords(original, original.size()));
  }
}

TEST(BiffRecords, FactoryMakesTheClassOfEachRecord) {
  auto records = RecordsOf(Fixture("rich_text.xls"));
  // The first record must come out as the BOF class, not just carry the BOF id.
  EXPECT_NE(dynamic_cast<const TBOFRecord*>(records.front().get()), nullptr);
  // A dynamic_cast counts subclasses too, so cells counts every class derived from TCellRecord.
  int boundSheets = 0, windows2 = 0, cells = 0, ignored = 0;
  for (auto& r : records) {
    boundSheets += dynamic_cast<const TBoundSheetRecord*>(r.get()) != nullptr;
    windows2 += dynamic_cast<const TWindow2Record*>(r.get()) != nullptr;
    cells += dynamic_cast<const TCellRecord*>(r.get()) != nullptr;
    ignored += dynamic_cast<const TIgnoreRecord*>(r.get()) != nullptr;
  }
  EXPECT_EQ(boundSheets, 2);
  EXPECT_EQ(windows2, 2);
  EXPECT_EQ(cells, 3);  // the rich text and the number on the first sheet, the x on the second
  // Only checks that at least one ignored record exists, since the fixture's exact mix of dropped
  // ids is not pinned here.
  EXPECT_GT(ignored, 0);
  EXPECT_NE(dynamic_cast<const TSetupRecord*>(FindRecord(records, 0x00A1)), nullptr);
  // A record without a class of its own (CODEPAGE) is a plain record.
  const TBaseRecord* codepage = FindRecord(records, 0x0042);
  ASSERT_NE(codepage, nullptr);
  // typeid is compared exactly rather than through dynamic_cast, so a subclass made for CODEPAGE
  // would fail this check.
  EXPECT_EQ(typeid(*codepage), typeid(TBaseRecord));
}

// Every id of the factory's table makes its class; ids without one make plain records.
TEST(BiffRecords, FactoryMakesTheClassOfEveryIdInItsTable) {
  using C = std::type_index;
  // Each entry lists the ids that must produce one class. Ids sharing a class are grouped, and the
  // last group lists ids that must stay plain TBaseRecord.
  const std::vector<std::pair<std::vector<Word>, C>> table = {
      {{0x0006}, C(typeid(TFormulaRecord))},       {{0x000A}, C(typeid(TEOFRecord))},
      {{0x000E}, C(typeid(TPrecisionRecord))},     {{0x000F}, C(typeid(TRefModeRecord))},
      {{0x0014}, C(typeid(TPageHeaderRecord))},    {{0x0015}, C(typeid(TPageFooterRecord))},
      {{0x0017}, C(typeid(TExternSheetRecord))},   {{0x0018}, C(typeid(TNameRecord))},
      {{0x001A}, C(typeid(TVPageBreakRecord))},    {{0x001B}, C(typeid(THPageBreakRecord))},
      {{0x001C}, C(typeid(TNoteRecord))},          {{0x0022}, C(typeid(T1904Record))},
      {{0x0023, 0x0223}, C(typeid(TExternNameRecord))},
      {{0x0026, 0x0027, 0x0028, 0x0029}, C(typeid(TMarginRecord))},
      {{0x002B}, C(typeid(TPrintGridLinesRecord))}, {{0x0031}, C(typeid(TFontRecord))},
      {{0x003C}, C(typeid(TContinueRecord))},      {{0x003D}, C(typeid(TWindow1Record))},
      {{0x0041}, C(typeid(TPaneRecord))},          {{0x004D}, C(typeid(TPlsRecord))},
      {{0x0055}, C(typeid(TDefColWidthRecord))},   {{0x005D}, C(typeid(TObjRecord))},
      {{0x0060}, C(typeid(TTemplateRecord))},      {{0x007D}, C(typeid(TColInfoRecord))},
      {{0x0080}, C(typeid(TGutsRecord))},          {{0x0081}, C(typeid(TWsBoolRecord))},
      {{0x0083, 0x0084}, C(typeid(TPrintCenteredRecord))},
      {{0x0085}, C(typeid(TBoundSheetRecord))},    {{0x0092}, C(typeid(TPaletteRecord))},
      {{0x0099}, C(typeid(TStandardWidthRecord))}, {{0x009D}, C(typeid(TAutoFilterInfoRecord))},
      {{0x00A0}, C(typeid(TSCLRecord))},           {{0x00A1}, C(typeid(TSetupRecord))},
      {{0x00BD}, C(typeid(TMulRKRecord))},         {{0x00BE}, C(typeid(TMulBlankRecord))},
      {{0x00D3}, C(typeid(TObProjRecord))},        {{0x00D6}, C(typeid(TRStringRecord))},
      {{0x0059, 0x005A, 0x00D7, 0x00ED, 0x00FF, 0x013D, 0x01C1, 0x020B, 0x1060}, C(typeid(TIgnoreRecord))},
      {{0x00DA}, C(typeid(TBookBoolRecord))},      {{0x00E0}, C(typeid(TXFRecord))},
      {{0x00E5}, C(typeid(TCellMergingRecord))},   {{0x00EB}, C(typeid(TDrawingGroupRecord))},
      {{0x00EC}, C(typeid(TDrawingRecord))},       {{0x00FC}, C(typeid(TSSTRecord))},
      {{0x00FD}, C(typeid(TLabelSSTRecord))},      {{0x01AE}, C(typeid(TSupBookRecord))},
      {{0x01B0}, C(typeid(TCondFmtRecord))},       {{0x01B1}, C(typeid(TCFRecord))},
      {{0x01B2}, C(typeid(TDValRecord))},          {{0x01B6}, C(typeid(TTXORecord))},
      {{0x01B8}, C(typeid(THLinkRecord))},         {{0x01BA}, C(typeid(TCodeNameRecord))},
      {{0x0200}, C(typeid(TDimensionsRecord))},    {{0x0201}, C(typeid(TBlankRecord))},
      {{0x0203}, C(typeid(TNumberRecord))},        {{0x0204}, C(typeid(TLabelRecord))},
      {{0x0205}, C(typeid(TBoolErrRecord))},       {{0x0207}, C(typeid(TStringRecord))},
      {{0x0208}, C(typeid(TRowRecord))},           {{0x0221}, C(typeid(TArrayRecord))},
      {{0x0225}, C(typeid(TDefRowHeightRecord))},  {{0x0236}, C(typeid(TTableRecord))},
      {{0x023E}, C(typeid(TWindow2Record))},       {{0x027E}, C(typeid(TRKRecord))},
      {{0x0293}, C(typeid(TStyleRecord))},         {{0x041E}, C(typeid(TFormatRecord))},
      {{0x04BC}, C(typeid(TShrFmlaRecord))},       {{0x0800}, C(typeid(TScreenTipRecord))},
      {{0x0809}, C(typeid(TBOFRecord))},           {{0x1033}, C(typeid(TBeginRecord))},
      {{0x1034}, C(typeid(TEndRecord))},           {{0x1051}, C(typeid(TChartAIRecord))},
      {{0x0042, 0x0161, 0x0862}, C(typeid(TBaseRecord))},
  };
  for (const auto& [ids, expected] : table)
    for (Word id : ids) {
      SCOPED_TRACE(id);
      // Data each class accepts: 64 bytes, a BIFF8 BOF's version, a MULBLANK and MULRK of one
      // cell.
      ArrayOfByte data(64, 0);
      // Sets the high byte of the first word, making the version word 0x0600. A version of 0x0500
      // is rejected, as the later tests show.
      if (id == 0x0809) data[1] = 0x06;
      // MULBLANK data of one cell: row 0, first column 0, one XF index of 15, last column 0 (8
      // bytes).
      if (id == 0x00BE) data = Join({Bytes16(0), Bytes16(0), Bytes16(15), Bytes16(0)});
      // MULRK data of one cell: row 0, first column 0, then XF 15 with a 4-byte RK value, then
      // last column 0 (12 bytes).
      if (id == 0x00BD) data = Join({Bytes16(0), Bytes16(0), Bytes16(15), Bytes32(0), Bytes16(0)});
      std::unique_ptr<TBaseRecord> r = CreateRecord(id, data);
      // Comparing the name strings makes a failure print both class names, not only an inequality.
      EXPECT_STREQ(typeid(*r).name(), expected.name());
      EXPECT_EQ(r->Id, id);
    }
  // 0x002F is left out of the table because creating it throws at once rather than producing a
  // record.
  EXPECT_EQ(MessageOf([] { CreateRecord(0x002F, ArrayOfByte(6)); }), "File is password protected");
}

TEST(BiffRecords, ContinueChainsAreReadCountedCopiedAndWrittenInOrder) {
  auto records = RecordsOf(Fixture("long_strings.xls"));
  const TBaseRecord* sst = FindRecord(records, 0x00FC);
  ASSERT_NE(sst, nullptr);
  int links = 0;
  // The SST's own data plus every link of its CONTINUE chain, walked through each record's
  // Continue pointer until it is null.
  Integer bytes = sst->DataSize();
  for (const TContinueRecord* c = sst->Continue.get(); c; c = c->Continue.get()) {
    ++links;
    bytes += c->DataSize();
  }
  EXPECT_EQ(links, 7);
  // TotalSizeNoHeaders must equal that sum over the whole chain.
  EXPECT_EQ(sst->TotalSizeNoHeaders(), bytes);
  // Eight headers of 4 bytes each: one for the SST and one for each of the 7 CONTINUE records,
  // adding 32 bytes.
  EXPECT_EQ(sst->TotalSize(), bytes + 4 * 8);

  // CopyTo must keep the dynamic class and build a new chain. A shared chain would show up as the
  // same Continue pointer.
  std::unique_ptr<TBaseRecord> copy = TBaseRecord::CopyTo(sst);
  EXPECT_NE(dynamic_cast<TSSTRecord*>(copy.get()), nullptr);
  EXPECT_NE(copy->Continue.get(), sst->Continue.get());
  EXPECT_EQ(copy->TotalSize(), sst->TotalSize());
  // A null source gives a null copy instead of throwing.
  EXPECT_EQ(TBaseRecord::CopyTo(nullptr), nullptr);

  TBaseRecord record(0x00FC, {1, 2});
  record.AddContinue(std::make_unique<TContinueRecord>(0x003C, ArrayOfByte{3}));
  // A record holds at most one direct CONTINUE, so a second AddContinue on the same record throws
  // instead of replacing or appending.
  EXPECT_EQ(MessageOf([&] { record.AddContinue(std::make_unique<TContinueRecord>(0x003C, ArrayOfByte{4})); }),
            "Trying to add more than one CONTINUE record to the same record");
}

TEST(BiffRecords, ReadContinuedMemGoesOnIntoTheContinueRecord) {
  TBaseRecord record(0x00FC, {0, 1, 2, 3, 4, 5, 6, 7});
  record.AddContinue(std::make_unique<TContinueRecord>(0x003C, ArrayOfByte{10, 11, 12, 13, 14, 15, 16, 17}));
  const TBaseRecord* at = &record;
  Integer ofs = 4;
  std::vector<Byte> dest(10);
  // Starting at offset 4 of an 8-byte record, bytes 4..7 come from the record and the other 6 come
  // from offsets 0..5 of the CONTINUE record. The read then leaves at pointing at the CONTINUE
  // record and ofs at 6.
  ReadContinuedMem(at, ofs, 10, dest.data());
  EXPECT_EQ(dest, (std::vector<Byte>{4, 5, 6, 7, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(at, record.Continue.get());
  EXPECT_EQ(ofs, 6);
  // A null destination only moves the position, here from 6 to 8, the end of the CONTINUE data.
  ReadContinuedMem(at, ofs, 2, nullptr);  // skipping
  EXPECT_EQ(ofs, 8);
  // The CONTINUE record has no further link, so even one more byte past its end throws.
  EXPECT_EQ(MessageOf([&] { ReadContinuedMem(at, ofs, 1, dest.data()); }), "Error reading record");
}

TEST(BiffRecords, StreamEndsAndEmptyRecords) {
  // 1 to 3 stray bytes after the last record read as if an EOF record followed; a record of
  // size 0 saves as its 4-byte header.
  for (int stray = 0; stray <= 3; ++stray) {
    SCOPED_TRACE(stray);
    // Filler() comes first, then a CODEPAGE record with no data, then 0 to 3 bytes of 0x5A.
    std::vector<Byte> stream = Join({Filler(), Rec(0x0042, {}), std::vector<Byte>(stray, 0x5A)});
    auto records = RecordsOf(CompoundWithStream(stream));
    // Three records: what Filler reads as, the empty record, and an EOF. The EOF is expected even
    // when stray is 0 and the stream has no EOF record.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1]->DataSize(), 0);
    EXPECT_EQ(records[1]->TotalSize(), 4);
    EXPECT_EQ(records[2]->Id, BiffId::EOF_);
  }
}

TEST(BiffRecords, CompanionRecordsMustFollowTheirOwner) {
  std::vector<Byte> number = Rec(0x0203, std::vector<Byte>(14, 0));
  std::vector<Byte> formula = Rec(0x0006, std::vector<Byte>(26, 0));
  std::vector<Byte> shrfmla = Rec(0x04BC, std::vector<Byte>(10, 0));
  std::vector<Byte> string = Rec(0x0207, {1, 0, 0, 'x'});
  std::vector<Byte> eof = Rec(0x000A, {});
  struct Case { const char* what; std::vector<Byte> stream; const char* message; };
  // TABLE, ARRAY and STRING are only accepted after a FORMULA (a SHRFMLA may come between), and
  // 0x0800 only after an HLINK. Outside those places each of them makes the whole read fail.
  const Case cases[] = {
      {"TABLE after NUMBER", Join({Filler(), number, Rec(0x0236, std::vector<Byte>(16, 0)), eof}), "Error reading Excel records. File invalid"},
      {"ARRAY after NUMBER", Join({Filler(), number, Rec(0x0221, std::vector<Byte>(14, 0)), eof}), "Error reading Excel records. File invalid"},
      {"STRING after NUMBER", Join({Filler(), number, string, eof}), "Error reading Excel records. File invalid"},
      {"screen tip without HLINK", Join({Filler(), number, Rec(0x0800, std::vector<Byte>(12, 0)), eof}), "Error reading Excel records. File invalid"},
      {"TABLE after FORMULA", Join({Filler(), formula, Rec(0x0236, std::vector<Byte>(16, 0)), eof}), "(no error)"},
      {"STRING after SHRFMLA", Join({Filler(), formula, shrfmla, string, eof}), "(no error)"},
      {"encrypted workbook", Join({Filler(), Rec(0x002F, std::vector<Byte>(54, 0)), eof}), "File is password protected"},
      {"short NUMBER", Join({Filler(), Rec(0x0203, {0, 0, 0}), eof}), "Record with ID 0x203 is invalid"},
      {"Excel 5 BOF", Join({Filler(), Rec(0x0809, {0, 5, 0x10, 0, 0, 0, 0, 0}), eof}), "Template file is saved with an invalid Excel version"},
      {"record past the end", Join({Filler(), Rec(0x0042, {}), {0x42, 0, 0x10, 0, 1, 2}}), "End of stream reached with 14 bytes left to read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string compound = CompoundWithStream(c.stream);
    // MessageOf yields "(no error)" when the call throws nothing, which is how the accepted cases
    // pass.
    EXPECT_EQ(MessageOf([&] { RecordsOf(compound); }), c.message);
  }
}

TEST(BiffRecords, FormulaStringIsKeptByteForByte) {
  std::vector<Byte> formula = Rec(0x0006, std::vector<Byte>(26, 0));
  // STRING data: a character count word of 3, a flag byte of 0 for 8-bit characters, then the
  // three characters. That is 6 data bytes, or 10 with the header.
  std::vector<Byte> string = Rec(0x0207, {3, 0, 0, 'a', 'b', 'c'});
  auto records = RecordsOf(CompoundWithStream(Join({Filler(), formula, string, Rec(0x000A, {})})));
  ASSERT_EQ(records.size(), 4u);
  auto* cached = dynamic_cast<const TStringRecord*>(records[2].get());
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->Value(), u"abc");
  // The formula's cached text goes back with it: a saved string formula keeps its result. A
  // formula read from a file is marked to be calculated when the file is opened.
  EXPECT_EQ(cached->TotalSize(), 10);
  std::vector<Byte> recalculated = std::vector<Byte>(26, 0);
  // Byte 14 is the low byte of the options word, which comes after the 2-byte row, 2-byte column,
  // 2-byte XF and 8-byte result. The saved formula differs from the one read only by this bit.
  recalculated[14] = 0x02;
  EXPECT_EQ(SavedStream(records), Join({Filler(), Rec(0x0006, recalculated), string, Rec(0x000A, {})}));
}

// Record data: short blocks live inside the object, longer ones on the heap; both must copy,
// move, grow and shift like any byte vector, also when the bytes come from the block itself.
TEST(BiffRecords, ArrayOfByteAcrossTheInlineLimit) {
  // Sizes on both sides of InlineSize, so each operation runs on the inline block, exactly at its
  // limit, one byte past it, and well into the heap.
  for (size_t size : {size_t{0}, size_t{5}, ArrayOfByte::InlineSize, ArrayOfByte::InlineSize + 1, size_t{300}}) {
    SCOPED_TRACE(size);
    std::vector<Byte> expected(size);
    // The i * 7 + 1 pattern wraps modulo 256 at 300 bytes, but neighbouring bytes still differ, so
    // a shift by one is caught.
    for (size_t i = 0; i < size; ++i) expected[i] = static_cast<Byte>(i * 7 + 1);
    ArrayOfByte a(expected.begin(), expected.end());
    EXPECT_EQ(a, expected);

    ArrayOfByte copy = a;
    ArrayOfByte moved = std::move(a);
    // ArrayOfByte guarantees an empty source after a move, for inline and heap data alike; the
    // test relies on that.
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(moved, expected);
    if (size > 0) copy[0] ^= 0xFF;
    EXPECT_EQ(moved, expected);  // the copy holds its own bytes

    // The block inserted into itself, at its middle, then the first half erased again.
    moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(size / 2), moved.begin(), moved.end());
    std::vector<Byte> doubled = expected;
    doubled.insert(doubled.begin() + static_cast<std::ptrdiff_t>(size / 2), expected.begin(), expected.end());
    EXPECT_EQ(moved, doubled);
    // Erasing [size/2, size/2 + size) removes exactly the inserted copy, leaving the original
    // bytes in order.
    moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(size / 2), moved.begin() + static_cast<std::ptrdiff_t>(size / 2 + size));
    EXPECT_EQ(moved, expected);

    moved.resize(size + 20, 0xAB);
    EXPECT_EQ(moved[size + 19], 0xAB);
    // at() is bounds-checked: index size + 20 is one past the end after the resize.
    EXPECT_THROW(moved.at(size + 20), std::out_of_range);
    // Assigning from its own range again has to read the source before overwriting it.
    moved.assign(moved.begin() + 1, moved.end());  // from itself, one byte shorter
    EXPECT_EQ(moved.size(), size + 19);
  }
}
