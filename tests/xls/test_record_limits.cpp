// Records stay within the size the file format gives a record: what cannot be continued is
// refused with the engine's message and leaves the workbook as it was, and a loaded file keeps
// no more than a save can write. Every file written here is read again by xlrd and LibreOffice.
#include <gtest/gtest.h>

#include "OtherReaders.h"
#include "xls/vavBiffAdapter.h"

using namespace xlstest;

namespace {

std::unique_ptr<TXLSFile> NewBook() {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  book->SetCellValue(1, 1, Variant(u"kept"));
  return book;
}

const char* kSheetText =
    "import sys,xlrd\n"
    "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
    "print(s.cell_value(0,0))\n";

TEST(RecordLimits, TextsTooLongForTheirRecordAreRefused) {
  const std::string tooMany = "Too many entries for this kind of record";
  struct Case {
    const char* What;
    size_t Length;
    std::string Message;
    std::function<void(TXLSFile&, const WideString&)> Set;
    std::function<WideString(TXLSFile&)> Get;
  };
  const std::vector<Case> cases = {
      {"code name", 40000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetActiveSheetCodeName(t); },
       [](TXLSFile& b) { return b.GetActiveSheetCodeName(); }},
      {"header", 70000, "Invalid String record", [](TXLSFile& b, const WideString& t) { b.SetPageHeader(t); },
       [](TXLSFile& b) { return b.GetPageHeader(); }},
      {"header", 9000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetPageHeader(t); },
       [](TXLSFile& b) { return b.GetPageHeader(); }},
      {"footer", 9000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetPageFooter(t); },
       [](TXLSFile& b) { return b.GetPageFooter(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.What) + " of " + std::to_string(c.Length));
    auto book = NewBook();
    const WideString before = c.Get(*book);
    EXPECT_NE(MessageOf([&] { c.Set(*book, WideString(c.Length, u'h')); }).find(c.Message), std::string::npos);
    EXPECT_EQ(c.Get(*book), before);
    // A text that fits is kept whole.
    c.Set(*book, WideString(8000, u'k'));
    EXPECT_EQ(c.Get(*book).size(), 8000u);

    TempDir dir;
    book->Save(false, dir.File("limits.xls"), nullptr, nullptr, nullptr);
    auto back = std::make_unique<TXLSFile>(nullptr);
    back->Connect();
    back->OpenFile(dir.File("limits.xls"));
    EXPECT_EQ(c.Get(*back).size(), 8000u);
    const TOtherReaders read = ReadByOthers(dir, "limits.xls", kSheetText);
    EXPECT_EQ(read.Xlrd, "kept\n");
    if (!read.LibreOffice.empty()) {
      EXPECT_EQ(read.LibreOffice, "kept\n");
    }
  }
}

TEST(RecordLimits, LoadedPageBreaksAreBoundedAsAddedOnes) {
  // 9 HORIZONTALPAGEBREAKS records of 1,300 breaks each (rows 1, 2, ... 11,700).
  std::vector<Byte> sheet;
  for (int r = 0; r < 9; ++r) {
    std::vector<Byte> body = Bytes16(1300);
    for (int i = 0; i < 1300; ++i) body = Join({body, Bytes16(1 + r * 1300 + i), Bytes16(0), Bytes16(255)});
    sheet = Join({sheet, Rec(0x001B, body)});
  }
  TempDir dir;
  WriteFileBytes(dir.File("breaks_in.xls"), CompoundWithStream(OneSheetWorkbook(MinimalFormats(), sheet)));
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(dir.File("breaks_in.xls"));
  EXPECT_TRUE(book->HasHPageBreak(1026));
  EXPECT_FALSE(book->HasHPageBreak(1027));
  EXPECT_EQ(MessageOf([&] { book->InsertHPageBreak(20000); }), "Too many manual Page breaks for this sheet");
  book->SetCellValue(1, 1, Variant(u"kept"));

  book->Save(false, dir.File("limits.xls"), nullptr, nullptr, nullptr);
  auto back = std::make_unique<TXLSFile>(nullptr);
  back->Connect();
  back->OpenFile(dir.File("limits.xls"));
  EXPECT_TRUE(back->HasHPageBreak(1026));
  EXPECT_FALSE(back->HasHPageBreak(1027));
  const TOtherReaders read = ReadByOthers(dir, "limits.xls",
                                          "import sys,xlrd\n"
                                          "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                                          "print(s.cell_value(0,0), len(s.horizontal_page_breaks))\n");
  EXPECT_EQ(read.Xlrd, "kept 1026\n");
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice.substr(0, 5), "kept ");
  }
}

TEST(RecordLimits, WidthsAndHeightsAreClampedToWhatAFileHolds) {
  auto book = NewBook();
  const struct {
    Integer Set, Width, Height;
  } cases[] = {{70000, 65280, 8192}, {-1, 0, 0}, {65280, 65280, 8192}, {3000, 3000, 3000}};
  Integer n = 0;
  for (const auto& c : cases) {
    ++n;
    book->SetColumnWidth(n, c.Set);
    book->SetRowHeight(n, c.Set);
    EXPECT_EQ(book->GetColumnWidth(n), c.Width) << c.Set;
    EXPECT_EQ(book->GetRowHeight(n), c.Height) << c.Set;
  }
  TempDir dir;
  book->Save(false, dir.File("sizes.xls"), nullptr, nullptr, nullptr);
  const char* script =
      "import sys,xlrd\n"
      "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
      "print([s.colinfo_map[c].width for c in range(4)], [s.rowinfo_map[r].height for r in range(4)])\n";
  const TOtherReaders read = ReadByOthers(dir, "sizes.xls", script);
  EXPECT_EQ(read.Xlrd, "[65280, 0, 65280, 3000] [8192, 0, 8192, 3000]\n");
  // LibreOffice rounds widths a little; none wraps.
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice.substr(0, 4), "[652") << read.LibreOffice;
    EXPECT_NE(read.LibreOffice.find("] [8192, "), std::string::npos) << read.LibreOffice;
  }
}

TEST(RecordLimits, PrinterDataTooLongForItsRecordIsRefusedAndTheBookStillSaves) {
  auto book = NewBook();
  TPrinterDriverSettings small;
  small.OperatingEnviroment = 1;
  small.Data.assign(100, 0x5A);
  book->SetPrinterDriverSettings(small);
  TPrinterDriverSettings large = small;
  large.Data.assign(9000, 0x5A);
  EXPECT_NE(MessageOf([&] { book->SetPrinterDriverSettings(large); }).find("Too many entries for this kind of record"),
            std::string::npos);
  EXPECT_EQ(book->GetPrinterDriverSettings().Data.size(), 100u);

  TempDir dir;
  book->Save(false, dir.File("limits.xls"), nullptr, nullptr, nullptr);
  const TOtherReaders read = ReadByOthers(dir, "limits.xls", kSheetText);
  EXPECT_EQ(read.Xlrd, "kept\n");
}

}  // namespace
