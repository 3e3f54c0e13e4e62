#include "xls/vavUBiffRecordFactory.h"

#include <algorithm>
#include <typeinfo>

#include "xls/vavUBiffCarriedRecords.h"
#include "xls/vavUBiffCellRecords.h"
#include "xls/vavUBiffChart.h"
#include "xls/vavUBiffColInfo.h"
#include "xls/vavUBiffCondFmt.h"
#include "xls/vavUBiffFormatRecords.h"
#include "xls/vavUBiffFormula.h"
#include "xls/vavUBiffHyperLink.h"
#include "xls/vavUBiffNotes.h"
#include "xls/vavUBiffPageBreaks.h"
#include "xls/vavUBiffPalette.h"
#include "xls/vavUBiffOptionRecords.h"
#include "xls/vavUBiffOtherRecords.h"
#include "xls/vavUBiffReferences.h"
#include "xls/vavUBiffSST.h"
#include "xls/vavUBiffStrings.h"

namespace {
template <class T>
std::unique_ptr<TBaseRecord> Make(Word aId, ArrayOfByte&& aData) {
  return std::make_unique<T>(aId, std::move(aData));
}

template <class T>
std::unique_ptr<TBaseRecord> MakeCell(Word aId, ArrayOfByte&& aData, TCellRecordPool* Pool) {
  if (Pool) return std::unique_ptr<TBaseRecord>(new (*Pool) T(aId, std::move(aData)));
  return std::make_unique<T>(aId, std::move(aData));
}

bool IsIgnoredId(Word aId) {
  switch (aId) {
    case 0x0059: case 0x005A:  // XCT, CRN: external cell caches
    case 0x00D7:               // DBCELL
    case 0x00ED:               // MSODRAWINGSELECTION
    case 0x00FF:               // EXTSST: rebuilt after the string table
    case 0x013D:               // TABID
    case 0x01C1:               // RECALCID
    case 0x020B:               // INDEX
    case 0x1060:               // chart FBI
      return true;
    default:
      return false;
  }
}

// The longest text a record holding one string with a 2-byte count after Before other bytes
// can keep: the count, the option byte and the characters, 8-bit when every kept character fits
// in a byte. A pair of surrogates is never cut in half.
WideString TextThatFits(const WideString& Text, size_t Before = 0) {
  const size_t room = TBaseRecord::MaxDataSize - 3 - Before;
  WideString kept = Text.substr(0, room);
  if (std::any_of(kept.begin(), kept.end(), [](char16_t c) { return c > 0xFF; })) kept.resize(std::min(kept.size(), room / 2));
  if (kept.size() < Text.size() && !kept.empty() && IsHighSurrogate(kept.back())) kept.pop_back();
  return kept;
}

// Where the sub-records of an OBJ end (after the ftEnd sub-record), or 0 when they do not end
// inside its data. What follows the end is read by no one.
size_t ObjSubRecordsEnd(const ArrayOfByte& Data) {
  for (size_t at = 0; at + 4 <= Data.size();) {
    const Word type = GetWord(Data, at);
    const size_t size = GetWord(Data, at + 2);
    if (type == 0) return at + 4;
    at += 4 + size;
  }
  return 0;
}

// A NOTE whose author runs past what a record holds keeps its cell, options and object id; the
// author is cut to what fits with its count, and the record ends with the byte that follows the
// author, so that readers find the author's end where its count says.
ArrayOfByte NoteThatFits(const ArrayOfByte& Data) {
  constexpr size_t AuthorAt = 8;
  const Word count = GetWord(Data, AuthorAt);
  const bool wide = (Data[AuthorAt + 2] & 1) != 0;
  const size_t held = std::min<size_t>(count, (Data.size() - AuthorAt - 3) / (wide ? 2 : 1));
  WideString author;
  for (size_t i = 0; i < held; ++i)
    author += wide ? static_cast<char16_t>(GetWord(Data, AuthorAt + 3 + 2 * i)) : static_cast<char16_t>(Data[AuthorAt + 3 + i]);
  author = TextThatFits(author, AuthorAt + 1);
  const bool keptWide = std::any_of(author.begin(), author.end(), [](char16_t c) { return c > 0xFF; });
  ArrayOfByte note(Data.begin(), Data.begin() + AuthorAt);
  note.push_back(static_cast<Byte>(author.size()));
  note.push_back(static_cast<Byte>(author.size() >> 8));
  note.push_back(keptWide ? 1 : 0);
  for (char16_t c : author) {
    note.push_back(static_cast<Byte>(c));
    if (keptWide) note.push_back(static_cast<Byte>(c >> 8));
  }
  note.push_back(0);
  return note;
}

// Records of a fixed layout, or holding one short text, whose meaning lies in their first
// bytes: what lies past a record's size is read by no one.
bool IsShortLayout(Word aId) {
  switch (aId) {
    case 0x000E: case 0x000F: case 0x0022: case 0x0026: case 0x0027: case 0x0028: case 0x0029:
    case 0x002B: case 0x0031: case 0x003D: case 0x0041: case 0x0055: case 0x0080: case 0x0081: case 0x0083:
    case 0x0084: case 0x0092: case 0x0099: case 0x009D: case 0x00A0: case 0x00A1: case 0x00D3: case 0x00DA:
    case 0x00E0: case 0x01B2: case 0x01B6: case 0x0225: case 0x0236: case 0x023E: case 0x0293:
      return true;
    default:
      return false;
  }
}

// Cell and ROW records of a fixed size: their whole meaning lies in that many bytes.
size_t FixedCellSize(Word aId) {
  switch (aId) {
    case 0x0201: return 6;   // BLANK
    case 0x0205: return 8;   // BOOLERR
    case 0x00FD: return 10;  // LABELSST
    case 0x027E: return 10;  // RK
    case 0x0203: return 14;  // NUMBER
    case 0x0208: return 16;  // ROW
    default: return 0;
  }
}

// Records holding formulas, names or link texts whose meaning may reach past a record's size.
bool IsLongLayout(Word aId) {
  switch (aId) {
    case BiffId::FORMULA: case BiffCarriedId::NAME: case 0x0023: case 0x0223: case 0x01AE: case 0x01B1:
    case BiffId::ARRAY: case BiffId::SHRFMLA: case BiffId::HLINK:
      return true;
    default:
      return false;
  }
}

// Some writers make records longer than a file may hold in one record, which the engine could
// not write back. Data the format carries on goes into CONTINUE records, texts are cut to what
// fits, and printer data (which a PLS carries only for printing) is dropped. Records of a short
// layout, cells of a fixed size and an OBJ past its last sub-record, shed what lies beyond. Formulas, names and links
// cannot be continued and would mean something else when cut: such a record refuses the file.
std::unique_ptr<TBaseRecord> BoundRecord(std::unique_ptr<TBaseRecord> aRecord) {
  if (aRecord->Data.size() <= TBaseRecord::MaxDataSize) return aRecord;
  const Word id = aRecord->Id;
  const Int64 size = static_cast<Int64>(aRecord->Data.size());
  if (id == BiffCarriedId::OBJ) {
    const size_t end = ObjSubRecordsEnd(aRecord->Data);
    if (end == 0 || end > TBaseRecord::MaxDataSize) RaiseXls(XlsMsg::TooManyEntries, {size, Int64{TBaseRecord::MaxDataSize}});
    aRecord->Data.resize(end);
    return aRecord;
  }
  if (id == 0x001C) {
    aRecord->Data = NoteThatFits(aRecord->Data);
    return aRecord;
  }
  if (IsLongLayout(id)) RaiseXls(XlsMsg::TooManyEntries, {size, Int64{TBaseRecord::MaxDataSize}});
  if (const size_t fixed = FixedCellSize(id)) {
    aRecord->Data.resize(fixed);
    return aRecord;
  }
  if (IsShortLayout(id)) {
    aRecord->Data.resize(TBaseRecord::MaxDataSize);
    return aRecord;
  }
  // Section bounds and chart block bounds: their meaning lies in their fixed first bytes (a
  // BOF's 16, none for the others). A sheet-list entry holds its name in its first bytes.
  switch (id) {
    case BiffId::BOF: aRecord->Data.resize(16); return aRecord;
    case 0x000A: case 0x1033: case 0x1034: aRecord->Data.clear(); return aRecord;
    case 0x0085: aRecord->Data.resize(TBaseRecord::MaxDataSize); return aRecord;
    case 0x1051: {
      // A chart's linked data: its formula cannot be cut; what follows the formula is read by
      // no one.
      const size_t formulaEnd = aRecord->Data.size() >= 8 ? 8 + size_t{GetWord(aRecord->Data, 6)} : 0;
      if (formulaEnd == 0 || formulaEnd > TBaseRecord::MaxDataSize) RaiseXls(XlsMsg::TooManyEntries, {size, Int64{TBaseRecord::MaxDataSize}});
      aRecord->Data.resize(TBaseRecord::MaxDataSize);
      return aRecord;
    }
    default: break;
  }
  const TBaseRecord& made = *aRecord;
  if (typeid(made) == typeid(TBaseRecord) || typeid(made) == typeid(TContinueRecord)) {
    TBaseRecord* last = aRecord.get();
    ArrayOfByte& data = aRecord->Data;
    for (size_t at = TBaseRecord::MaxDataSize; at < data.size(); at += TBaseRecord::MaxDataSize) {
      const size_t end = std::min(data.size(), at + TBaseRecord::MaxDataSize);
      last->AddContinue(std::make_unique<TContinueRecord>(BiffId::CONTINUE, ArrayOfByte(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(end))));
      last = last->Continue.get();
    }
    data.resize(TBaseRecord::MaxDataSize);
    return aRecord;
  }
  try {
    if (auto* text = dynamic_cast<TPageHeaderFooterRecord*>(aRecord.get())) {
      text->SetText(TextThatFits(text->Text()));
      return aRecord;
    }
    if (auto* format = dynamic_cast<TFormatRecord*>(aRecord.get())) {
      format->Data = TFormatRecord::CreateFromData(TextThatFits(format->Value(), 2), format->FormatId())->Data;
      return aRecord;
    }
    if (auto* name = dynamic_cast<TCodeNameRecord*>(aRecord.get())) {
      name->SetSheetName(TextThatFits(name->SheetName()));
      return aRecord;
    }
  } catch (const Exception&) {
    // A text that does not even read is dropped below.
  }
  if (id == 0x0014 || id == 0x0015 || id == 0x01BA || id == 0x004D)
    return Make<TIgnoreRecord>(id, std::move(aRecord->Data));
  if (id == TFormatRecord::Id_) {
    aRecord->Data.resize(TBaseRecord::MaxDataSize);
    return aRecord;
  }
  // Records read into the engine's own structures and freed there (cells expanded from MULRK
  // and MULBLANK, column runs, page breaks, merged areas, strings, links, the drawing) are not
  // written back as read; a section that keeps one whole instead refuses it (CheckKeptWhole).
  // Any other record past the limit could never be saved: it refuses the file now rather than
  // every save later.
  switch (id) {
    case 0x00BD: case 0x00BE: case 0x007D: case 0x001A: case 0x001B: case 0x00E5: case 0x00FC: case 0x0017:
    case 0x00EB: case 0x00EC: case 0x0207: case 0x0204: case 0x00D6: case 0x0200: case 0x01B0:
      return aRecord;
    default:
      if (dynamic_cast<TIgnoreRecord*>(aRecord.get())) return aRecord;
      RaiseXls(XlsMsg::TooManyEntries, {size, Int64{TBaseRecord::MaxDataSize}});
  }
}

// Count strings with 2-byte lengths one after the other from Pos; stops at the block's end.
void MendStringsFrom(std::span<Byte> Data, size_t Pos, Integer Count) {
  for (Integer i = 0; i < Count && Pos < Data.size(); ++i) {
    MendStringAt(true, Data, Pos);
    Pos += static_cast<size_t>(StrByteLength(true, Data, Pos));
  }
}

// Records kept as their bytes and written back so: a lone surrogate in one of their texts is
// mended in place (the texts the engine decodes are mended by the string readers).
void MendRecordStrings(TBaseRecord& aRecord) {
  std::span<Byte> data(aRecord.Data.data(), aRecord.Data.size());
  try {
    switch (aRecord.Id) {
      case 0x0031: MendStringAt(false, data, 14); break;                     // FONT
      case 0x0085: MendStringAt(false, data, 6); break;                      // BOUNDSHEET
      case 0x041E: MendStringAt(true, data, 2); break;                       // FORMAT
      case 0x0204: case 0x00D6: MendStringAt(true, data, 6); break;          // LABEL, RSTRING
      case 0x0207: case 0x0014: case 0x0015: case 0x01BA:                    // STRING, HEADER, FOOTER, CODENAME
        MendStringAt(true, data, 0);
        break;
      case 0x001C: MendStringAt(true, data, 8); break;                       // NOTE: the author
      case 0x0293:                                                           // STYLE of the user's own
        if (data.size() >= 2 && !(GetWord(data, 0) & 0x8000)) MendStringAt(true, data, 2);
        break;
      case 0x0800:                                                           // hyperlink screen tip
        if (data.size() >= 12) MendCharsAt(data, 10, (data.size() - 12) / 2);
        break;
      case BiffCarriedId::NAME:
        if (data.size() >= 4) MendStringAt(false, data, 14, data[3], true);
        break;
      case 0x0023: case 0x0223: MendStringAt(false, data, 6); break;        // EXTERNNAME
      case 0x01AE:                                                           // SUPBOOK of another workbook
        if (data.size() > 4) MendStringsFrom(data, 2, 1 + GetWord(data, 0));
        break;
      case 0x01BE: MendStringsFrom(data, 4, 4); break;                       // DV: titles and texts
      case 0x01B8:                                                           // HLINK
        if (auto* link = dynamic_cast<THLinkRecord*>(&aRecord)) link->MendTexts();
        break;
      default:
        break;
    }
  } catch (const Exception&) {
    // A text that does not read is left to the record's own readers.
  }
}

ArrayOfByte ReadData(TOle2File& DataStream, Word Size) {
  ArrayOfByte data(Size);
  if (Size > 0) DataStream.ReadMem(data.data(), Size);
  return data;
}
}  // namespace

void PeekRecordHeader(TOle2File& DataStream, TRecordHeader& RecordHeader) {
  if (DataStream.NextEof(3)) {
    RecordHeader = TRecordHeader{BiffId::EOF_, 0, true};
    return;
  }
  ReadRecordHeader(DataStream, RecordHeader);
}

std::unique_ptr<TBaseRecord> CreateRecord(Word aId, ArrayOfByte aData, TCellRecordPool* Pool) {
  if (IsIgnoredId(aId)) return Make<TIgnoreRecord>(aId, std::move(aData));
  switch (aId) {
    case 0x0006: return Make<TFormulaRecord>(aId, std::move(aData));
    case 0x000A: return Make<TEOFRecord>(aId, std::move(aData));
    case 0x000E: return Make<TPrecisionRecord>(aId, std::move(aData));
    case 0x000F: return Make<TRefModeRecord>(aId, std::move(aData));
    case 0x0014: return Make<TPageHeaderRecord>(aId, std::move(aData));
    case 0x0018: return Make<TNameRecord>(aId, std::move(aData));
    case 0x0017: return Make<TExternSheetRecord>(aId, std::move(aData));
    case 0x0023: case 0x0223: return Make<TExternNameRecord>(aId, std::move(aData));
    case 0x01AE: return Make<TSupBookRecord>(aId, std::move(aData));
    case 0x0221: return Make<TArrayRecord>(aId, std::move(aData));
    case 0x0236: return Make<TTableRecord>(aId, std::move(aData));
    case 0x04BC: return Make<TShrFmlaRecord>(aId, std::move(aData));
    case 0x0015: return Make<TPageFooterRecord>(aId, std::move(aData));
    case 0x001C: return Make<TNoteRecord>(aId, std::move(aData));  // NOTE
    case 0x00EB: return Make<TDrawingGroupRecord>(aId, std::move(aData));
    case 0x00EC: return Make<TDrawingRecord>(aId, std::move(aData));
    case 0x0022: return Make<T1904Record>(aId, std::move(aData));
    case 0x0026: case 0x0027: case 0x0028: case 0x0029: return Make<TMarginRecord>(aId, std::move(aData));
    case 0x002B: return Make<TPrintGridLinesRecord>(aId, std::move(aData));
    case 0x002F: RaiseXls(XlsMsg::PasswordProtected);
    case 0x003C: return Make<TContinueRecord>(aId, std::move(aData));
    case 0x003D: return Make<TWindow1Record>(aId, std::move(aData));
    case 0x0041: return Make<TPaneRecord>(aId, std::move(aData));
    case 0x004D: return Make<TPlsRecord>(aId, std::move(aData));
    case 0x0055: return Make<TDefColWidthRecord>(aId, std::move(aData));
    case 0x005D: return Make<TObjRecord>(aId, std::move(aData));
    case 0x0060: return Make<TTemplateRecord>(aId, std::move(aData));
    case 0x0080: return Make<TGutsRecord>(aId, std::move(aData));
    case 0x0081: return Make<TWsBoolRecord>(aId, std::move(aData));
    case 0x0083: case 0x0084: return Make<TPrintCenteredRecord>(aId, std::move(aData));
    case 0x0085: return Make<TBoundSheetRecord>(aId, std::move(aData));
    case 0x0099: return Make<TStandardWidthRecord>(aId, std::move(aData));
    case 0x009D: return Make<TAutoFilterInfoRecord>(aId, std::move(aData));
    case 0x00A0: return Make<TSCLRecord>(aId, std::move(aData));
    case 0x00A1: return Make<TSetupRecord>(aId, std::move(aData));
    case 0x00D3: return Make<TObProjRecord>(aId, std::move(aData));
    case 0x00DA: return Make<TBookBoolRecord>(aId, std::move(aData));
    case 0x00E5: return Make<TCellMergingRecord>(aId, std::move(aData));
    case 0x00FC: return Make<TSSTRecord>(aId, std::move(aData));
    case 0x01B2: return Make<TDValRecord>(aId, std::move(aData));
    case 0x01B6: return Make<TTXORecord>(aId, std::move(aData));
    case 0x01BA: return Make<TCodeNameRecord>(aId, std::move(aData));
    case 0x0200: return Make<TDimensionsRecord>(aId, std::move(aData));
    case 0x0207: return Make<TStringRecord>(aId, std::move(aData));
    case 0x0208: return MakeCell<TRowRecord>(aId, std::move(aData), Pool);
    case 0x0225: return Make<TDefRowHeightRecord>(aId, std::move(aData));
    case 0x023E: return Make<TWindow2Record>(aId, std::move(aData));
    case 0x0809: return Make<TBOFRecord>(aId, std::move(aData));
    case 0x00BD: return Make<TMulRKRecord>(aId, std::move(aData));
    case 0x00BE: return Make<TMulBlankRecord>(aId, std::move(aData));
    case 0x00D6: return Make<TRStringRecord>(aId, std::move(aData));
    case 0x00FD: return MakeCell<TLabelSSTRecord>(aId, std::move(aData), Pool);
    case 0x0201: return MakeCell<TBlankRecord>(aId, std::move(aData), Pool);
    case 0x0203: return MakeCell<TNumberRecord>(aId, std::move(aData), Pool);
    case 0x0204: return Make<TLabelRecord>(aId, std::move(aData));
    case 0x0205: return MakeCell<TBoolErrRecord>(aId, std::move(aData), Pool);
    case 0x027E: return MakeCell<TRKRecord>(aId, std::move(aData), Pool);
    case 0x0031: return Make<TFontRecord>(aId, std::move(aData));
    case 0x007D: return Make<TColInfoRecord>(aId, std::move(aData));
    case 0x0092: return Make<TPaletteRecord>(aId, std::move(aData));
    case 0x00E0: return Make<TXFRecord>(aId, std::move(aData));
    case 0x0293: return Make<TStyleRecord>(aId, std::move(aData));
    case 0x041E: return Make<TFormatRecord>(aId, std::move(aData));
    case 0x001A: return Make<TVPageBreakRecord>(aId, std::move(aData));
    case 0x001B: return Make<THPageBreakRecord>(aId, std::move(aData));
    case 0x01B0: return Make<TCondFmtRecord>(aId, std::move(aData));
    case 0x01B1: return Make<TCFRecord>(aId, std::move(aData));
    case 0x01B8: return Make<THLinkRecord>(aId, std::move(aData));
    case 0x0800: return Make<TScreenTipRecord>(aId, std::move(aData));
    case 0x1033: return Make<TBeginRecord>(aId, std::move(aData));
    case 0x1034: return Make<TEndRecord>(aId, std::move(aData));
    case 0x1051: return Make<TChartAIRecord>(aId, std::move(aData));
    default: return Make<TBaseRecord>(aId, std::move(aData));
  }
}

std::unique_ptr<TBaseRecord> ReadSectionRecord(TOle2File& DataStream, TRecordHeader& RecordHeader,
                                               TCellRecordPool* Pool) {
  if (RecordHeader.PastEnd) RaiseXls(XlsMsg::ExcelInvalid);
  if (RecordHeader.Size > 0 && DataStream.NextEof(RecordHeader.Size - 1)) RaiseXls(XlsMsg::ExcelInvalid);
  return ReadRecord(DataStream, RecordHeader, Pool);
}

void CheckKeptWhole(const TBaseRecord& aRecord) {
  if (aRecord.Data.size() <= TBaseRecord::MaxDataSize || dynamic_cast<const TIgnoreRecord*>(&aRecord)) return;
  RaiseXls(XlsMsg::TooManyEntries, {static_cast<Int64>(aRecord.Data.size()), Int64{TBaseRecord::MaxDataSize}});
}

void ReadRecordHeader(TOle2File& DataStream, TRecordHeader& RecordHeader) {
  RecordHeader.PastEnd = false;
  Byte header[4];
  DataStream.ReadMem(header, 4);
  RecordHeader.Id = static_cast<Word>(header[0] | (header[1] << 8));
  RecordHeader.Size = static_cast<Word>(header[2] | (header[3] << 8));
}

namespace {
// Option records the engine reads by their fixed fields: shorter ones (another writer leaving
// fields out) refuse the file as it loads, as short cell records do, instead of failing when
// the field is read.
size_t FixedOptionSize(Word aId) {
  switch (aId) {
    case 0x0022: return 2;    // DATEMODE
    case 0x00A0: return 4;    // SCL
    case 0x00A1: return 34;   // SETUP
    case 0x023E: return 10;   // WINDOW2
    default: return 0;
  }
}
}  // namespace

std::unique_ptr<TBaseRecord> ReadRecord(TOle2File& DataStream, TRecordHeader& RecordHeader, TCellRecordPool* Pool) {
  if (RecordHeader.Size < FixedOptionSize(RecordHeader.Id)) RaiseXls(XlsMsg::InvalidRecordId, {Int64{RecordHeader.Id}});
  std::unique_ptr<TBaseRecord> record =
      BoundRecord(CreateRecord(RecordHeader.Id, ReadData(DataStream, RecordHeader.Size), Pool));
  MendRecordStrings(*record);
  PeekRecordHeader(DataStream, RecordHeader);
  return ReadRecordTail(std::move(record), DataStream, RecordHeader);
}

std::unique_ptr<TBaseRecord> ReadRecordTail(std::unique_ptr<TBaseRecord> aRecord, TOle2File& DataStream,
                                            TRecordHeader& RecordHeader) {
  if (RecordHeader.Id == BiffId::CONTINUE) {
    TBaseRecord* last = aRecord.get();
    while (last->Continue) last = last->Continue.get();
    while (RecordHeader.Id == BiffId::CONTINUE) {
      if (RecordHeader.Size > 0 && DataStream.NextEof(RecordHeader.Size - 1)) RaiseXls(XlsMsg::ExcelInvalid);
      // A CONTINUE record past the limit could never be written back as it was read.
      if (RecordHeader.Size > TBaseRecord::MaxDataSize)
        RaiseXls(XlsMsg::TooManyEntries, {Int64{RecordHeader.Size}, Int64{TBaseRecord::MaxDataSize}});
      auto next = std::make_unique<TContinueRecord>(BiffId::CONTINUE, ReadData(DataStream, RecordHeader.Size));
      TBaseRecord* added = next.get();
      last->AddContinue(std::move(next));
      last = added;
      PeekRecordHeader(DataStream, RecordHeader);
    }
    return aRecord;
  }

  // Companion records must follow their owner; the sheet loader hands them to it.
  Word id = aRecord->Id;
  switch (RecordHeader.Id) {
    case BiffId::TABLE:
    case BiffId::ARRAY:
      if (id != BiffId::FORMULA) RaiseXls(XlsMsg::ExcelInvalid);
      break;
    case BiffId::SCREENTIP:
      if (id != BiffId::HLINK) RaiseXls(XlsMsg::ExcelInvalid);
      break;
    case BiffId::STRING:
      if (id != BiffId::FORMULA && id != BiffId::SHRFMLA && id != BiffId::ARRAY && id != BiffId::TABLE)
        RaiseXls(XlsMsg::ExcelInvalid);
      break;
    default:
      break;
  }
  return aRecord;
}
