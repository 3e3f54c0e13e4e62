// Typed fields of the row, cell and sheet-structure records and of the window, print and
// option records: values read from fixtures, the rules of each setter, and bytes written.
#include <gtest/gtest.h>

#include "XlsTestHelpers.h"
#include "xls/vavUBiffOptionRecords.h"
#include "xls/vavUBiffOtherRecords.h"

using namespace xlstest;

namespace {
// Lays each word out little-endian, low byte first. For example, Words({0x0212}) gives the bytes
// 12 02.
ArrayOfByte Words(std::initializer_list<Word> words) {
  ArrayOfByte data;
  for (Word w : words) data.insert(data.end(), {static_cast<Byte>(w), static_cast<Byte>(w >> 8)});
  return data;
}

// Collects, in stream order, every record whose dynamic class is T or derives from T.
template <class T>
std::vector<const T*> All(const std::vector<std::unique_ptr<TBaseRecord>>& records) {
  std::vector<const T*> found;
  for (auto& r : records)
    if (auto* t = dynamic_cast<const T*>(r.get())) found.push_back(t);
  return found;
}

// What one record writes.
std::vector<Byte> Written(const TBaseRecord& record) { return SavedStream([&] {
  // The record is saved through a copy from DoCopyTo, so saving cannot change it. The result
  // includes the 4-byte header, so tests read data fields at 4 + their data offset.
  std::vector<std::unique_ptr<TBaseRecord>> one;
  one.push_back(record.DoCopyTo());
  return one;
}()); }
}  // namespace

TEST(SheetRecords, FieldsReadFromAFixture) {
  auto records = RecordsOf(Fixture("rich_text.xls"));
  auto sheets = All<TBoundSheetRecord>(records);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0]->SheetName(), u"Data");
  EXPECT_EQ(sheets[1]->SheetName(), u"Second sheet");
  // The offset of each sheet is where its BOF record starts in the stream.
  std::vector<Byte> stream = StreamOf(Fixture("rich_text.xls"), u"Workbook");
  // Offset() must land on a BOF id in the raw stream, which also checks that the offsets match the
  // saved layout.
  for (auto* sheet : sheets) EXPECT_EQ(GetWord(stream, sheet->Offset()), BiffId::BOF);
  auto bofs = All<TBOFRecord>(records);
  // Three BOF records: the globals plus one for each of the two sheets.
  ASSERT_EQ(bofs.size(), 3u);
  EXPECT_EQ(bofs[0]->BOFType(), TBOFRecord::Globals);
  EXPECT_EQ(bofs[1]->BOFType(), TBOFRecord::Worksheet);

  auto dims = All<TDimensionsRecord>(records);
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_EQ(dims[0]->Dim().LastRow, 1u);  // one row used: last row + 1
  // LastCol 2 for the two cells on the first row of the first sheet.
  EXPECT_EQ(dims[0]->Dim().LastCol, 2);
  auto windows = All<TWindow2Record>(records);
  EXPECT_TRUE(windows[0]->Selected());
  EXPECT_FALSE(windows[1]->Selected());
  EXPECT_TRUE(windows[0]->ShowGridLines());
  EXPECT_EQ(All<TSSTRecord>(records)[0]->Count(), 2u);
  auto window1 = All<TWindow1Record>(records);
  ASSERT_EQ(window1.size(), 1u);
  EXPECT_EQ(window1[0]->ActiveSheet(), 0);
}

TEST(SheetRecords, RowAndColumnMoves) {
  // A NUMBER cell (id 0x0203) with 14 data bytes and XF 15, placed at the given row and column.
  auto cell = [](Word row, Word col) { return TCellRecord::CreateFromData<TCellRecord>(0x0203, 14, row, col, 15); };
  TSheetInfo info;
  info.InsSheet = info.FormulaSheet = 0;
  auto below = cell(150, 3), above = cell(99, 3);
  // Ten rows are inserted at row 100: row 150 moves to 160 and row 99, above the insertion point,
  // stays. A column count of 0 leaves columns alone.
  below->ArrangeInsertRowsAndCols(100, 10, 300, 0, info);
  above->ArrangeInsertRowsAndCols(100, 10, 300, 0, info);
  EXPECT_EQ(below->Row(), 160);
  EXPECT_EQ(above->Row(), 99);
  EXPECT_EQ(below->XF(), 15);
  EXPECT_EQ(below->DataSize(), 14);

  auto last = cell(65535, 0);
  // Row 65535 + 1 would be 65536, over the 65535 limit, so the call throws and leaves the row
  // where it was.
  EXPECT_EQ(MessageOf([&] { last->ArrangeInsertRowsAndCols(0, 1, 300, 0, info); }),
            "Too many entries for this kind of record (65536 out of a maximum of 65535)");
  EXPECT_EQ(last->Row(), 65535);
  auto other = cell(5, 5);
  TSheetInfo otherSheet;
  otherSheet.InsSheet = 1;
  otherSheet.FormulaSheet = 0;
  // InsSheet differs from FormulaSheet, so the insertion concerns another sheet and the cell does
  // not move.
  other->ArrangeInsertRowsAndCols(0, 10, 0, 10, otherSheet);
  EXPECT_EQ(other->Row(), 5);
  // Negative counts delete: row 5 - 3 = 2 and column 5 - 5 = 0.
  other->ArrangeInsertRowsAndCols(0, -3, 0, -5, info);  // deleting
  EXPECT_EQ(other->Row(), 2);
  EXPECT_EQ(other->Column(), 0);

  auto moved = cell(7, 2);
  // Copying moves the cell by the offsets given: row 7 + 3 = 10, column unchanged.
  moved->ArrangeCopyRowsAndCols(3, 0);
  EXPECT_EQ(moved->Row(), 10);
  // Three bytes are too few for a row/column record, and the constructor checks this.
  EXPECT_EQ(MessageOf([] { TBaseRowColRecord(0x001C, {1, 2, 3}); }), "Record with ID 0x1C is invalid");
}

TEST(SheetRecords, RowRecordOptions) {
  auto row = TRowRecord::CreateStandard(4);
  // A standard row has 16 bytes of data, height 255 and XF 15, and starts unmodified.
  EXPECT_EQ(row->DataSize(), 16);
  EXPECT_EQ(row->Height(), 255);
  EXPECT_FALSE(row->IsModified());
  EXPECT_EQ(row->XF(), 15);
  // Setting an XF changes the option bits as well and marks the row as modified.
  row->SetXF(20);
  EXPECT_EQ(row->Options(), 0x0180);
  EXPECT_TRUE(row->IsModified());
  EXPECT_EQ(row->XF(), 20);
  row->Hide(true);
  row->ManualHeight();
  row->SetRowOutlineLevel(9);
  EXPECT_TRUE(row->IsHidden());
  EXPECT_FALSE(row->IsAutoHeight());
  // The outline level has 3 bits: 9 is binary 1001, so only 001 = 1 is kept.
  EXPECT_EQ(row->Options() & 7, 1);

  // Reading clears the reserved word at offset 8.
  ArrayOfByte data(16, 0x11);
  // Every byte is 0x11, yet the word at offset 8 reads back 0, because the constructor zeroes it.
  TRowRecord read(0x0208, data);
  EXPECT_EQ(GetWord(read.Data, 8), 0);

  // Saving a range narrows the columns only in what is written.
  row->SetMinCol(0);
  row->SetMaxCol(200);
  std::istringstream in(Fixture("small_grid.xls"));
  std::stringstream out;
  // PrepareForWrite must come before SaveRangeToStream and Close after it, so the Workbook stream
  // is complete before it is read back.
  TOle2File file(in);
  file.PrepareForWrite(out, u"Workbook");
  row->SaveRangeToStream(file, 2, 9);
  file.Close();
  std::vector<Byte> stream = StreamOf(out.str(), u"Workbook");
  // The saved row holds first column 2 and last column 10, one past the 9 given. The record's own
  // 0..200 range stays as set.
  EXPECT_EQ(GetWord(stream, 4 + 2), 2);
  EXPECT_EQ(GetWord(stream, 4 + 4), 10);
  EXPECT_EQ(row->MinCol(), 0);
  EXPECT_EQ(row->MaxCol(), 200);
}

// Other writers mark a row of the default height by bit 15 of the height word: the row's
// height is the 15 bits below it, as other readers take it, and the word is written back as read.
TEST(SheetRecords, RowHeightBesideTheDefaultHeightFlag) {
  struct Case { Word stored; Word height; };
  for (const Case c : {Case{0x8000 | 300, 300}, Case{300, 300}, Case{0x7FFF, 0x7FFF}, Case{0x8000, 0}}) {
    SCOPED_TRACE(c.stored);
    // Data words: row 2, first column 0, last column 1, the height word, two zero words, an
    // options word of 0x0100 and XF 15.
    TRowRecord row(0x0208, Words({2, 0, 1, c.stored, 0, 0, 0x0100, 15}));
    EXPECT_EQ(row.Height(), c.height);
    // Reading masks the flag out of the height but keeps the stored word unchanged, so it is
    // written back as read.
    EXPECT_EQ(GetWord(row.Data, 6), c.stored);
    row.SetHeight(400);
    EXPECT_EQ(row.Height(), 400);
  }
}

TEST(SheetRecords, GutsPaneAndStructureRecords) {
  TGutsRecord guts(0x0080, ArrayOfByte(8, 0));
  struct Level { Integer level; Word width, stored; };
  // The expected widths follow 29 + 12 × level, with 0 for level 0, and the stored level is one
  // more than the level given. Example: level 3 gives 29 + 36 = 65 and stores 4. Levels above 7
  // count as 7, and negative levels as 0.
  for (const Level& l : {Level{0, 0, 0}, Level{3, 65, 4}, Level{7, 113, 8}, Level{9, 113, 8}, Level{-2, 0, 0}}) {
    guts.SetRowLevel(l.level);
    EXPECT_EQ(GetWord(guts.Data, 0), l.width) << l.level;
    EXPECT_EQ(guts.RowLevel(), l.stored) << l.level;
  }
  guts.SetColLevel(2);
  // Level 2 for columns gives 29 + 24 = 53 and stores 3, the same rule as rows.
  EXPECT_EQ(GetWord(guts.Data, 2), 53);
  EXPECT_EQ(guts.ColLevel(), 3);

  struct Pane { Word active, colSplit, rowSplit, expected; };
  // The cases show the rule EnsureSelectedVisible keeps. With no split only pane 3 is valid. A row
  // split alone allows panes 2 and 3, moving 0 to 2 and 1 to 3. A column split alone allows panes
  // 1 and 3, moving 0 to 1 and 2 to 3. With both splits the active pane stays.
  for (const Pane& p : {Pane{0, 0, 4, 2}, Pane{0, 3, 0, 1}, Pane{0, 0, 0, 3}, Pane{0, 2, 2, 0}, Pane{1, 0, 5, 3},
                        Pane{2, 5, 0, 3}, Pane{2, 0, 5, 2}, Pane{3, 0, 0, 3}}) {
    TPaneRecord pane(0x0041, ArrayOfByte(10, 0));
    pane.SetColSplit(p.colSplit);
    pane.SetRowSplit(p.rowSplit);
    pane.SetActivePane(p.active);
    pane.EnsureSelectedVisible();
    EXPECT_EQ(pane.ActivePane(), p.expected) << p.active << " " << p.colSplit << " " << p.rowSplit;
  }

  auto sheet = TBoundSheetRecord::CreateNew(0x0000, u"Alpha");
  sheet->SetOffset(1234);
  sheet->SetSheetName(u"\u03A3igma sheet");
  EXPECT_EQ(sheet->SheetName(), u"\u03A3igma sheet");
  EXPECT_EQ(sheet->Offset(), 1234u);
  // 6 bytes before the name, then a length byte and a flag byte, then 11 characters of 2 bytes
  // each, because the Σ does not fit 8-bit characters.
  EXPECT_EQ(sheet->DataSize(), 6 + 2 + 2 * 11);
  // A name of 256 characters is rejected, and the error names a String record, not the sheet
  // record.
  EXPECT_EQ(MessageOf([&] { sheet->SetSheetName(WideString(256, u'x')); }), "Invalid String record");
  EXPECT_EQ(TCodeNameRecord::CreateNew(u"Sheet1")->SheetName(), u"Sheet1");

  auto txo = TTXORecord::CreateFromData();
  EXPECT_EQ(txo->DataSize(), 18);
  // A new TXO record has 18 data bytes and starts with the word 0x0212.
  EXPECT_EQ(GetWord(txo->Data, 0), 0x0212);
  TObjRecord obj(0x005D, Words({21, 18, 7, 0}));
  // CmoId is the third word of the OBJ data, at offset 4.
  EXPECT_EQ(obj.CmoId(), 7);
  EXPECT_EQ(TTemplateRecord::GetSize(true), 4);
  EXPECT_EQ(MessageOf([] { TBOFRecord(0x0809, Words({0x0500, 0x0010})); }), "Template file is saved with an invalid Excel version");
}

TEST(OptionRecords, WindowRecords) {
  // Options 0x06B6 and a zoom word of 100 at word 6.
  TWindow2Record w2(0x023E, Words({0x06B6, 0, 0, 0, 0, 0, 100, 0, 0}));
  EXPECT_TRUE(w2.ShowGridLines());
  EXPECT_FALSE(w2.IsFrozen());
  EXPECT_TRUE(w2.Selected());
  auto copy = w2.DoCopyTo();
  // A copy made by DoCopyTo comes back unselected even though the source is selected.
  EXPECT_FALSE(static_cast<TWindow2Record*>(copy.get())->Selected());
  w2.SetSelected(false);
  // SetSelected(false) clears both bits of 0x0600, not just one.
  EXPECT_EQ(w2.Options(), 0x00B6);
  w2.SetIsFrozen(true);
  // SetIsFrozen(true) adds 0x0008 to the options.
  EXPECT_EQ(w2.Options(), 0x00BE);
  for (auto [set, stored] : {std::pair{5, 10}, std::pair{150, 150}, std::pair{1000, 400}}) {
    w2.SetSheetZoom(set);
    // Sheet zoom is clamped to 10..400: 5 is stored as 10 and 1000 as 400.
    EXPECT_EQ(w2.SheetZoom(), stored);
  }

  TWindow1Record w1(0x003D, Words({0, 0, 0, 0, 0x38, 5, 3, 0, 2}));
  // Making sheet 2 active resets the first visible tab from 3 to 0 and the selected-tab count to
  // 1.
  w1.SetActiveSheet(2);
  EXPECT_EQ(w1.FirstSheetVisible(), 0);
  EXPECT_EQ(w1.SelectedSheetCount(), 1);
  std::vector<Byte> written = Written(w1);
  // Width and height of 0 are written as 1, while the record itself keeps 0, as the next line
  // checks.
  EXPECT_EQ(GetWord(written, 4 + 4), 1);  // width 0 written as 1
  EXPECT_EQ(GetWord(written, 4 + 6), 1);
  EXPECT_EQ(w1.Width(), 0);

  struct Scl { Word numerator, denominator; Integer zoom; };
  // Another writer's fraction outside 10..400 percent reads as the nearest zoom other programs show.
  for (const Scl& s : {Scl{3, 4, 75}, Scl{1, 3, 33}, Scl{1, 8, 12}, Scl{3, 8, 38}, Scl{5, 0, 100}, Scl{0, 100, 10},
                       Scl{1, 20, 10}, Scl{60000, 1, 400}, Scl{401, 100, 400}}) {
    TSCLRecord scl(0x00A0, Words({s.numerator, s.denominator}));
    EXPECT_EQ(scl.Zoom(), s.zoom) << s.numerator << "/" << s.denominator;
  }
  // A zoom of 1000 is clamped before storing, giving 400/100.
  auto scl = TSCLRecord::CreateFromData(1000);
  EXPECT_EQ(GetWord(scl->Data, 0), 400);
  EXPECT_EQ(GetWord(scl->Data, 2), 100);
}

TEST(OptionRecords, SetupRecordPrinterFields) {
  TSetupRec setup;
  setup.PaperSize = 9;
  setup.Scale = 55;
  setup.GrBit = 0x0104;  // printer fields not valid
  setup.Copies = 3;
  setup.HeaderMargin = 0.5;
  TSetupRecord record(0x00A1, ArrayOfByte(34, 0));
  // Bit 2 of GrBit is set, so the printer getters below return their defaults instead of the
  // stored values.
  record.SetValue(setup);
  EXPECT_EQ(record.Scale(), 100);
  EXPECT_EQ(record.PrintPaperSize(), 0);
  EXPECT_EQ(record.PrintCopies(), 1);
  EXPECT_EQ(record.PrintXResolution(), 100);
  EXPECT_EQ(record.HeaderMargin(), 0.5);
  record.SetScale(80);
  EXPECT_EQ(record.Scale(), 80);
  // SetScale clears bit 2, so the stored paper size 9 now shows. 0x0104 without bit 2 is 0x0100,
  // and keeping only the low 8 bits gives 0x0000.
  EXPECT_EQ(record.PrintOptions(), 0x0000);  // bit 2 cleared, and only the low 8 bits kept
  EXPECT_EQ(record.PrintPaperSize(), 9);
  // GetValue returns the stored Copies whatever bit 2 says.
  EXPECT_EQ(record.GetValue().Copies, 3);
  TSetupRecord shortRecord(0x00A1, ArrayOfByte(20, 0));
  // Twenty bytes are too short for the whole setup structure, so writing throws, and reading the
  // footer margin, which lies past the end, throws too.
  EXPECT_EQ(MessageOf([&] { shortRecord.SetValue(setup); }), "Error in Setup Record");
  EXPECT_EQ(MessageOf([&] { shortRecord.FooterMargin(); }), "Error reading record");
}

TEST(OptionRecords, SwitchesWidthsMarginsAndTexts) {
  TWsBoolRecord wsbool(0x0081, Words({0x05C1}));
  wsbool.SetFitToPage(false);
  // Fit to page is bit 0x0100: clearing it from 0x05C1 gives 0x04C1, and a second call changes
  // nothing.
  EXPECT_EQ(wsbool.Value(), 0x04C1);
  wsbool.SetFitToPage(false);
  EXPECT_EQ(wsbool.Value(), 0x04C1);
  EXPECT_TRUE(wsbool.OutlineSummaryRowsBelowDetail());

  // Stored word -> property, for the switches whose meaning is inverted and those that are not.
  TRefModeRecord refmode(0x000F, Words({1}));
  TPrecisionRecord precision(0x000E, Words({1}));
  TBookBoolRecord bookbool(0x00DA, Words({0}));
  T1904Record dates(0x0022, Words({0}));
  // REFMODE, PRECISION and BOOKBOOL store the opposite of their property, so 1 reads false and 0
  // reads true. The 1904 switch stores its property as is.
  EXPECT_FALSE(refmode.IsR1C1());
  EXPECT_FALSE(precision.PrecisionAsDisplayed());
  EXPECT_TRUE(bookbool.SaveExternalLinkValues());
  EXPECT_FALSE(dates.Is1904());
  refmode.SetIsR1C1(true);
  precision.SetPrecisionAsDisplayed(true);
  bookbool.SetSaveExternalLinkValues(false);
  dates.SetIs1904(true);
  EXPECT_EQ(refmode.Value(), 0);
  EXPECT_EQ(precision.Value(), 0);
  EXPECT_EQ(bookbool.Value(), 1);
  EXPECT_EQ(dates.Value(), 1);
  TPrintCenteredRecord centered(0x0083, Words({2}));
  // A stored 2 does not read as centered, so Centered is not a plain nonzero test.
  EXPECT_FALSE(centered.Centered());
  TPrintGridLinesRecord grid(0x002B, Words({1}));
  EXPECT_TRUE(grid.Value());

  TDefColWidthRecord defcol(0x0055, Words({300}));
  // A width of 300 is written as 255, while the record keeps 300.
  EXPECT_EQ(GetWord(Written(defcol), 4), 255);
  EXPECT_EQ(defcol.Width(), 300);

  TMarginRecord margin(0x0026, ArrayOfByte(8, 0));
  margin.SetValue(0.75);
  EXPECT_EQ(margin.Value(), 0.75);
  // A margin is an 8-byte value, so a 4-byte record cannot take SetValue.
  TMarginRecord badMargin(0x0026, ArrayOfByte(4, 0));
  EXPECT_EQ(MessageOf([&] { badMargin.SetValue(1); }), "Error in Margin Record");

  TPageHeaderRecord header(0x0014, {});
  EXPECT_EQ(header.Text(), u"");
  header.SetText(u"&CPage &P");
  // 3 bytes (a length word and a flag byte) plus 9 one-byte characters. The Σ needs 2 bytes,
  // giving 3 + 2.
  EXPECT_EQ(header.DataSize(), 3 + 9);
  EXPECT_EQ(header.Text(), u"&CPage &P");
  header.SetText(u"\u03A3");
  EXPECT_EQ(header.DataSize(), 3 + 2);

  TWindow2Record empty(0x023E, {});
  // With no data, even reading the selected flag runs past the end and throws.
  EXPECT_EQ(MessageOf([&] { empty.Selected(); }), "Error reading record");
}

TEST(OptionRecords, PrinterDriverData) {
  TPrinterDriverSettings settings;
  settings.OperatingEnviroment = 1;
  settings.Data.assign(100, 0x5A);
  auto pls = TPlsRecord::CreateFromData(settings);
  // The data size is 2 bytes for the operating environment plus the driver bytes: 100 + 2 = 102,
  // and after the update 120 + 2 = 122.
  EXPECT_EQ(pls->DataSize(), 102);
  settings.Data.assign(120, 0x6B);
  pls->SetPrinterData(settings);
  EXPECT_EQ(pls->DataSize(), 122);
  // 122 data bytes plus the 4-byte header, which is also the size of the written bytes.
  EXPECT_EQ(pls->TotalSize(), 126);
  std::vector<Byte> written = Written(*pls);
  EXPECT_EQ(written.size(), 126u);
  EXPECT_EQ(written.back(), 0x6B);
  EXPECT_EQ(pls->GetPrinterData().Data, settings.Data);
  EXPECT_EQ(pls->GetPrinterData().OperatingEnviroment, 1);
}
