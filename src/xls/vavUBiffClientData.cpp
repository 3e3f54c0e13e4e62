/*
 * Loads, copies, sizes and saves the client data behind drawing shapes. VAvObj takes the OBJ
 * record given to LoadFromStream, then reads either an embedded chart's sub-stream up to its
 * matching EOF or a picture's IMDATA record. It scans the OBJ sub-records so that bytes chained
 * after them become RemainingData. TTXO holds a TXO record whose text and formatting runs sit in
 * chained CONTINUE records. On load it repairs surrogate pairs split across records and rewrites
 * text whose records are missing; WriteText rebuilds that chain. New OBJ records come from fixed
 * templates whose id word is set from a running maximum.
 */
#include "xls/vavUBiffClientData.h"

#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBiffStrings.h"

namespace {

// ObjChart and ObjPicture are the object types for which LoadFromStream reads further records.
constexpr Word IdOBJ = 0x005D, IdTXO = 0x01B6, IdIMDATA = 0x007F, IdCONTINUE = 0x003C;
constexpr Word ObjChart = 5, ObjPicture = 8;

// OBJ records the engine makes; the object id (offset 6) is filled in when one is made.
constexpr Byte ImgTemplate[38] = {0x15, 0x00, 0x12, 0x00, 0x08, 0x00, 0x00, 0x00, 0x11, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0,    0,    0x07, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x08, 0x00, 0x02, 0x00, 0x01, 0x00,
                                  0x00, 0x00, 0x00, 0x00};
constexpr Byte NoteTemplate[52] = {
    0x15, 0x00, 0x12, 0x00, 0x19, 0x00, 0x00, 0x00, 0x11, 0x40, 0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0x0D, 0x00, 0x16, 0x00, 0x00, 0x12, 0x23, 0x8C, 0x6C, 0x50, 0x8B, 0x4D, 0xA8, 0xC5,
    0x7B, 0x64, 0xFF, 0xA8, 0xC5, 0xA3, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr Byte AutoFilterTemplate[70] = {
    0x15, 0x00, 0x12, 0x00, 0x14, 0x00, 0x00, 0x00, 0x01, 0x21, 0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0x0C, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00,
    0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01, 0x00, 0x13, 0x00, 0xEE, 0x1F, 0x00, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x01, 0x03, 0x00, 0x00, 0x02, 0x00, 0x08, 0x00, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00};

// Null gives null. The static_cast relies on DoCopyTo returning a record of the same type T.
template <class T>
std::unique_ptr<T> CopyOf(const T* aRecord) {
  if (!aRecord) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(aRecord->DoCopyTo().release()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// VAvObj

const TClientDataClass VAvObj::Class{IdOBJ, [] { return std::unique_ptr<TBaseClientData>(new VAvObj()); }};

// ArrangeId bumps MaxId before writing it: with MaxId 7, the new object gets id 8 and MaxId is
// left at 8.
std::unique_ptr<VAvObj> VAvObj::CreateEmpty(Word& MaxId, std::span<const Byte> Template) {
  auto obj = std::make_unique<VAvObj>();
  obj->FObjRecord = std::make_unique<TObjRecord>(IdOBJ, ArrayOfByte(Template.begin(), Template.end()));
  obj->ArrangeId(MaxId);
  return obj;
}

std::unique_ptr<VAvObj> VAvObj::CreateEmptyImg(Word& MaxId) { return CreateEmpty(MaxId, ImgTemplate); }
std::unique_ptr<VAvObj> VAvObj::CreateEmptyNote(Word& MaxId) { return CreateEmpty(MaxId, NoteTemplate); }
std::unique_ptr<VAvObj> VAvObj::CreateEmptyAutoFilter(Word& MaxId) { return CreateEmpty(MaxId, AutoFilterTemplate); }

// The id word at offset 6 is read only when the data holds at least 8 bytes. A shorter or absent
// record gives 0, and SetObjectId then writes nothing.
Word VAvObj::ObjectId() const { return FObjRecord && FObjRecord->DataSize() >= 8 ? GetWord(FObjRecord->Data, 6) : 0; }

void VAvObj::SetObjectId(Word Value) {
  if (FObjRecord && FObjRecord->DataSize() >= 8) SetWord(FObjRecord->Data, 6, Value);
}

void VAvObj::ArrangeId(Word& MaxId) {
  ++MaxId;
  SetObjectId(MaxId);
}

// CmoId is read only from at least 6 bytes of data; otherwise the type is 0.
Word VAvObj::ObjectType() const { return FObjRecord && FObjRecord->DataSize() >= 6 ? FObjRecord->CmoId() : 0; }

// A drop-down list whose list data say it serves an automatic filter. The sub-records are
// walked rather than compared with our own template, so arrows other writers made (a list
// formula, other flags) are found too, and drop-downs of other kinds are left alone.
bool VAvObj::IsFilterArrow() const {
  // Each sub-record is a type word and a size word followed by that many bytes, and a type of 0
  // ends the list.
  if (!FObjRecord || ObjectType() != 0x0014) return false;
  const ArrayOfByte& d = FObjRecord->Data;
  size_t at = 0;
  while (at + 4 <= d.size()) {
    const Word ft = GetWord(d, at);
    if (ft == 0x0000) return false;
    if (ft == 0x0013) {
      // The list data's size field is not its size: the list formula's length comes first,
      // then line count, selection and the flags word whose high byte is the list's use.
      if (at + 6 > d.size()) return false;
      // Trace: list data at offset 22 with a formula length of 0 gives use = 22 + 6 + 0 + 5 = 33.
      const size_t use = at + 6 + GetWord(d, at + 4) + 5;
      return use < d.size() && d[use] == 0x03;
    }
    // The walk stops once fewer than 4 bytes remain for another header.
    at += 4 + size_t{GetWord(d, at + 2)};
  }
  return false;
}

// Resetting HasPictFmla too means a reused object loads from scratch.
void VAvObj::Clear() {
  FObjRecord.reset();
  FChart.reset();
  FImData.reset();
  RemainingData.reset();
  HasPictFmla = false;
}

// HasPictFmla refuses the copy. The copy receives the OBJ record, the chart's records and IMDATA,
// but no RemainingData.
std::unique_ptr<TBaseClientData> VAvObj::CopyTo() const {
  if (HasPictFmla) RaiseXls(XlsMsg::CantCopyOle);
  auto copy = std::make_unique<VAvObj>();
  copy->FObjRecord = CopyOf(FObjRecord.get());
  if (FChart) {
    copy->FChart = std::make_unique<TChartRecordList>();
    copy->FChart->CopyFrom(FChart.get());
  }
  copy->FImData = CopyOf(FImData.get());
  return copy;
}

void VAvObj::ArrangeCopyRowsAndCols(Integer RowOfs, Integer ColOfs) {
  if (FChart) FChart->ArrangeCopyRowsAndCols(RowOfs, ColOfs);
}

void VAvObj::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                      const TSheetInfo& SheetInfo) {
  if (FChart) FChart->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void VAvObj::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  if (FChart) FChart->ArrangeCopySheet(SheetInfo);
}

// The header is read through ReadContinuedMem. Reading past the data throws, and the method then
// returns with RemainingData still empty.
void VAvObj::ScanSubRecords(TBaseRecord& First) {
  RemainingData.reset();
  const TBaseRecord* at = &First;
  Integer pos = 0;
  try {
    while (true) {
      Byte head[4];
      ReadContinuedMem(at, pos, 4, head);
      const Word type = static_cast<Word>(head[0] | (head[1] << 8));
      const Integer size = head[2] | (head[3] << 8);
      if (type == 9) HasPictFmla = true;
      // A sub-record claiming more than its record holds (the list box of a filter arrow)
      // ends the scan.
      if (pos + size > at->DataSize()) break;
      pos += size;
      if (type == 0) break;
    }
  } catch (const Exception&) {
    return;
  }
  // After a type-0 end or an oversized sub-record, the Continue chain of the record reached
  // becomes RemainingData.
  RemainingData = std::move(const_cast<TBaseRecord*>(at)->Continue);
}

// First must be a TObjRecord, else UnsupportedDrawing is raised. IMDATA is read only when the next
// header is IMDATA.
void VAvObj::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST*,
                            std::unique_ptr<TBaseRecord> First) {
  Clear();
  auto* obj = dynamic_cast<TObjRecord*>(First.get());
  if (!obj) RaiseXls(XlsMsg::UnsupportedDrawing);
  const Word type = obj->DataSize() >= 6 ? obj->CmoId() : 0;
  if (type == ObjChart) {
    std::unique_ptr<TBaseRecord> bof = ReadSectionRecord(DataStream, RecordHeader);
    if (bof->Id != BiffId::BOF) RaiseXls(XlsMsg::ExcelInvalid);
    auto chart = std::make_unique<TChartRecordList>();
    chart->Add(std::move(bof));
    // Charts may nest their own sub-streams; the chart ends at the EOF of its own BOF.
    Integer depth = 1;
    // Trace: BOF (depth 1), inner BOF (2), inner EOF (1), outer EOF (0). All four records are
    // kept, and the loop stops after the last.
    while (depth > 0) {
      std::unique_ptr<TBaseRecord> r = ReadSectionRecord(DataStream, RecordHeader);
      if (r->Id == BiffId::BOF) ++depth;
      else if (r->Id == BiffId::EOF_) --depth;
      CheckKeptWhole(*r);
      chart->Add(std::move(r));
    }
    FChart = std::move(chart);
  } else if (type == ObjPicture && RecordHeader.Id == IdIMDATA) {
    FImData = ReadSectionRecord(DataStream, RecordHeader);
  }
  ScanSubRecords(*obj);
  // Only when the OBJ record left nothing over does a chain on the chart's final EOF become
  // RemainingData.
  if (FChart && !RemainingData) {
    TBaseRecord* eof = (*FChart)[FChart->Count() - 1];
    if (eof->Continue) {
      // Size bookkeeping of the list follows the record it holds.
      FChart->AdaptSize(-static_cast<Int64>(eof->TotalSize()));
      RemainingData = std::move(eof->Continue);
      FChart->AdaptSize(eof->TotalSize());
    }
  }
  // Release comes after every step that can raise, so an exception above leaves First to free the
  // record.
  First.release();
  FObjRecord.reset(obj);
}

// The order is OBJ, IMDATA, then the chart; TotalSize sums the same three.
void VAvObj::SaveToStream(TOle2File& DataStream) const {
  if (!FObjRecord) RaiseXls(XlsMsg::ExcelInvalid);
  FObjRecord->SaveToStream(DataStream);
  if (FImData) FImData->SaveToStream(DataStream);
  if (FChart) FChart->SaveToStream(DataStream);
}

Int64 VAvObj::TotalSize() const {
  if (!FObjRecord) RaiseXls(XlsMsg::ExcelInvalid);
  return FObjRecord->TotalSize() + (FImData ? FImData->TotalSize() : 0) + (FChart ? FChart->TotalSize() : 0);
}

// ---------------------------------------------------------------------------------------------
// TTXO

const TClientDataClass TTXO::Class{IdTXO, [] { return std::unique_ptr<TBaseClientData>(new TTXO()); }};

std::unique_ptr<TTXO> TTXO::CreateFromData() {
  auto txo = std::make_unique<TTXO>();
  txo->FTXO = TTXORecord::CreateFromData();
  return txo;
}

void TTXO::Clear() {
  FTXO.reset();
  RemainingData.reset();
}

std::unique_ptr<TBaseClientData> TTXO::CopyTo() const {
  auto copy = std::make_unique<TTXO>();
  copy->FTXO = CopyOf(FTXO.get());
  return copy;
}

// As in VAvObj, ownership moves from First to FTXO.
void TTXO::LoadFromStream(TOle2File&, TRecordHeader&, TSST*, std::unique_ptr<TBaseRecord> First) {
  Clear();
  auto* txo = dynamic_cast<TTXORecord*>(First.get());
  if (!txo) RaiseXls(XlsMsg::UnsupportedDrawing);
  First.release();
  FTXO.reset(txo);
  // Other readers decode each record's characters alone: half a pair in one becomes U+FFFD.
  Integer left = GetWord(FTXO->Data, 10);
  for (TContinueRecord* c = FTXO->Continue.get(); c && left > 0; c = c->Continue.get()) {
    if (c->Data.empty()) continue;
    const bool wide = (c->Data[0] & 1) != 0;
    // The first byte of each CONTINUE marks it wide. Trace: left 5000 with a wide 8224-byte record
    // gives n = 4111 and leaves 889 for the next record.
    const Integer n = std::min<Integer>(left, (c->DataSize() - 1) / (wide ? 2 : 1));
    if (wide) MendCharsAt(std::span<Byte>(c->Data.data(), c->Data.size()), 1, static_cast<size_t>(n));
    left -= n;
  }
  WideString text;
  TRTFRunList runs;
  ReadTextAndRuns(text, runs);
  // A TXO whose text or runs records are missing would be saved saying they follow; it is
  // written again from what could be read, as other readers expect it.
  const Word length = GetWord(FTXO->Data, 10), runBytes = GetWord(FTXO->Data, 12);
  const bool textMissing = !FTXO->Continue && (length > 0 || runBytes > 0);
  // For example, runBytes 24 expects 3 runs. WriteText rebuilds the chain from the text read, with
  // its single 16-byte runs record.
  const bool runsMissing = length > 0 && runs.size() < static_cast<size_t>(runBytes / 8);
  if (textMissing || runsMissing) WriteText(text);
}

// The text comes from the first CONTINUE after its option byte, and the 8-byte runs from the next.
// Each call moves whatever follows the last record used into RemainingData and detaches it from
// the TXO.
void TTXO::ReadTextAndRuns(WideString& Text, TRTFRunList& Runs) {
  Text.clear();
  Runs.clear();
  if (!FTXO || !FTXO->Continue) return;
  const Word length = GetWord(FTXO->Data, 10);
  if (length == 0) {
    RemainingData = std::move(FTXO->Continue);
    return;
  }
  const TBaseRecord* at = FTXO->Continue.get();
  if (at->DataSize() < 1) RaiseXls(XlsMsg::ReadingRecord);
  Integer ofs = 1;
  Byte options = at->Data[0];
  String shortText;
  WideString wideText;
  ReadContinuedStr(at, ofs, length, options, shortText, wideText);
  Text = (options & 1) ? wideText : WidenString(shortText);

  const Integer runCount = GetWord(FTXO->Data, 12) / 8;
  const TBaseRecord* end = at;
  if (runCount > 0 && at->Continue) {
    const TBaseRecord* runs = at->Continue.get();
    Integer pos = 0;
    for (Integer i = 0; i < runCount; ++i) {
      Byte run[8];
      ReadContinuedMem(runs, pos, 8, run);
      // Only the first two words of each run are kept; its last 4 bytes are skipped.
      Runs.push_back({static_cast<Word>(run[0] | (run[1] << 8)), static_cast<Word>(run[2] | (run[3] << 8))});
    }
    end = runs;
  }
  RemainingData = std::move(const_cast<TBaseRecord*>(end)->Continue);
}

WideString TTXO::Text() {
  WideString text;
  TRTFRunList runs;
  ReadTextAndRuns(text, runs);
  return text;
}

// 32,767 characters pass and 32,768 raise.
void TTXO::CheckTextLength(const WideString& Value) {
  if (Value.size() > static_cast<size_t>(MaxTextLength))
    RaiseXls(XlsMsg::TooManyEntries, {static_cast<Int64>(Value.size()), Int64{MaxTextLength}});
}

void TTXO::WriteText(const WideString& Text) {
  CheckTextLength(Text);
  // Half a pair would make the sheet unreadable to other readers.
  WideString Value = Text;
  MendLoneSurrogates(Value);
  // Without a TXO record, only the length check and the mending run.
  if (!FTXO) return;
  const Integer length = static_cast<Integer>(Value.size());
  SetWord(FTXO->Data, 10, static_cast<Word>(length));
  SetWord(FTXO->Data, 12, length > 0 ? 16 : 0);
  FTXO->Continue.reset();
  if (length == 0) return;

  const bool wide = IsWide(Value);
  // A record holds 8224 bytes less the option byte: 8223 narrow or 4111 wide characters. Trace:
  // 10000 wide characters split 4111, 4111, 1778. If character 4110 is a high surrogate, the first
  // chunk shrinks to 4110 so the pair stays together.
  const Integer perRecord = wide ? (8224 - 1) / 2 : 8224 - 1;
  std::vector<std::unique_ptr<TContinueRecord>> parts;
  for (Integer at = 0, n = 0; at < length; at += n) {
    n = std::min(perRecord, length - at);
    // Readers decode each record's characters alone: a pair stays in one record.
    if (at + n < length && IsHighSurrogate(Value[static_cast<size_t>(at + n - 1)])) --n;
    ArrayOfByte chunk{static_cast<Byte>(wide ? 1 : 0)};
    for (Integer i = at; i < at + n; ++i) {
      chunk.push_back(static_cast<Byte>(Value[static_cast<size_t>(i)]));
      if (wide) chunk.push_back(static_cast<Byte>(Value[static_cast<size_t>(i)] >> 8));
    }
    parts.push_back(std::make_unique<TContinueRecord>(IdCONTINUE, std::move(chunk)));
  }
  ArrayOfByte runs(16, 0);
  // The runs record holds two 8-byte runs, and the second one's first word is the text length.
  SetWord(runs, 8, static_cast<Word>(length));
  parts.push_back(std::make_unique<TContinueRecord>(IdCONTINUE, std::move(runs)));
  // The chain is linked back to front, so parts[0] heads the text records in order, followed by
  // the runs record.
  for (size_t i = parts.size() - 1; i > 0; --i) parts[i - 1]->AddContinue(std::move(parts[i]));
  FTXO->AddContinue(std::move(parts[0]));
}

void TTXO::SaveToStream(TOle2File& DataStream) const {
  if (FTXO) FTXO->SaveToStream(DataStream);
}

// A TTXO with no record saves nothing and sizes as 0; VAvObj raises in that case.
Int64 TTXO::TotalSize() const { return FTXO ? FTXO->TotalSize() : 0; }
