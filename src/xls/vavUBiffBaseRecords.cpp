/*
 * Keeps each BIFF record as an id and a byte block that owns a singly linked CONTINUE chain, which
 * copying, destruction, sizing and saving all walk in loops. ReadContinuedMem lets a reader treat
 * a record and its chain as one byte stream, advancing a record pointer and offset that the caller
 * holds. Row and cell records hold row and column in their first four bytes and live either on the
 * heap or in a TCellRecordPool. A header in front of each such object names its pool, so operator
 * delete can route the release.
 */
#include "xls/vavUBiffBaseRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "xls/vavUBiffStrings.h"

// ---------------------------------------------------------------------------------------------
// TBaseRecord

TBaseRecord::TBaseRecord(Word aId, ArrayOfByte aData) : Id(aId), Data(std::move(aData)) {
  // DataSize() narrows to a Word, so a larger block would report a wrapped size.
  if (Data.size() > 0xFFFF) RaiseXls(XlsMsg::InvalidRecordId, {Int64{aId}});
}

TBaseRecord::TBaseRecord(const TBaseRecord& Other) : TObject(Other), Id(Other.Id), Data(Other.Data) {
  // Copied link by link: a long chain must not recurse.
  TBaseRecord* last = this;
  // Each link is rebuilt as a plain TContinueRecord from its id and data and appended after the
  // last one, so the copy keeps the chain's order.
  for (const TContinueRecord* c = Other.Continue.get(); c; c = c->Continue.get()) {
    last->Continue = std::make_unique<TContinueRecord>(c->Id, c->Data);
    last = last->Continue.get();
  }
}

// Moving next->Continue into next detaches the child before the old link is deleted, so no
// deletion finds a chain behind it.
TBaseRecord::~TBaseRecord() {
  // Unlinked one by one: a long chain must not recurse.
  std::unique_ptr<TContinueRecord> next = std::move(Continue);
  while (next) next = std::move(next->Continue);
}

std::unique_ptr<TBaseRecord> TBaseRecord::DoCopyTo() const { return std::make_unique<TBaseRecord>(*this); }

void TBaseRecord::SetData(ArrayOfByte aData) {
  if (aData.size() > MaxDataSize)
    RaiseXls(XlsMsg::TooManyEntries, {static_cast<Int64>(aData.size()), static_cast<Int64>(MaxDataSize)});
  Data = std::move(aData);
}

void TBaseRecord::SaveDataToStream(TOle2File& Workbook, std::span<const Byte> aData) const {
  // A longer record would make the file unreadable; every setter keeps below this already.
  if (aData.size() > MaxDataSize)
    RaiseXls(XlsMsg::TooManyEntries, {static_cast<Int64>(aData.size()), static_cast<Int64>(MaxDataSize)});
  // The size fits the Word header because the check above caps it at MaxDataSize.
  Workbook.WriteHeader(Id, static_cast<Word>(aData.size()));
  if (!aData.empty()) Workbook.WriteMem(aData.data(), static_cast<Int64>(aData.size()));
}

void TBaseRecord::SaveContinuesToStream(TOle2File& Workbook) const {
  for (const TContinueRecord* c = Continue.get(); c; c = c->Continue.get()) c->SaveDataToStream(Workbook, c->Data);
}

void TBaseRecord::SaveToStream(TOle2File& Workbook) const {
  SaveDataToStream(Workbook, Data);
  SaveContinuesToStream(Workbook);
}

// Four header bytes per record; e.g. 100 data bytes and one 20-byte CONTINUE give 104 + 24 = 128.
Integer TBaseRecord::TotalSize() const {
  Integer size = DataSize() + 4;
  for (const TContinueRecord* c = Continue.get(); c; c = c->Continue.get()) size += c->DataSize() + 4;
  return size;
}

Integer TBaseRecord::TotalSizeNoHeaders() const {
  Integer size = DataSize();
  for (const TContinueRecord* c = Continue.get(); c; c = c->Continue.get()) size += c->DataSize();
  return size;
}

void TBaseRecord::AddContinue(std::unique_ptr<TContinueRecord> aContinue) {
  if (Continue) RaiseXls(XlsMsg::TwoContinues);
  Continue = std::move(aContinue);
}

// ---------------------------------------------------------------------------------------------
// Reading across CONTINUE records

void ReadContinuedMem(const TBaseRecord*& aRecord, Integer& Ofs, Integer Count, void* Dest) {
  Byte* out = static_cast<Byte*>(Dest);
  while (Count > 0) {
    if (Ofs < 0 || Ofs > aRecord->DataSize()) RaiseXls(XlsMsg::ReadingRecord);
    // At a record's end the read moves to offset 0 of the next link, or raises if there is none.
    // E.g. reading 5 bytes at Ofs 8 of a 10-byte record copies 2, moves on, copies 3 and leaves
    // Ofs at 3.
    if (Ofs == aRecord->DataSize()) {
      if (!aRecord->Continue) RaiseXls(XlsMsg::ReadingRecord);
      aRecord = aRecord->Continue.get();
      Ofs = 0;
      continue;
    }
    Integer n = std::min<Integer>(Count, aRecord->DataSize() - Ofs);
    if (out) {
      std::memcpy(out, aRecord->Data.data() + Ofs, static_cast<size_t>(n));
      out += n;
    }
    Ofs += n;
    Count -= n;
  }
  if (Count == 0 && (Ofs < 0 || Ofs > aRecord->DataSize())) RaiseXls(XlsMsg::ReadingRecord);
}

// ---------------------------------------------------------------------------------------------
// Row and cell records

TBaseRowColRecord::TBaseRowColRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, std::move(aData)) {
  // Row() and Column() read offsets 0 and 2, so four bytes are the least allowed.
  if (Data.size() < 4) RaiseXls(XlsMsg::InvalidRecordId, {Int64{aId}});
}

void TBaseRowColRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                                 const TSheetInfo& SheetInfo) {
  if (Data.size() < 4) RaiseXls(XlsMsg::InvalidRecordId, {Int64{Id}});
  if (SheetInfo.InsSheet < 0 || SheetInfo.FormulaSheet != SheetInfo.InsSheet) return;
  // Both moves are checked before either is made: a refused record keeps its place.
  const Int64 row = Row() >= aRowPos ? Int64{Row()} + aRowCount : Int64{Row()};
  const Int64 col = Column() >= aColPos ? Int64{Column()} + aColCount : Int64{Column()};
  // Int64 catches a result below 0 or past the maximum before narrowing; e.g. row 10 with 3 rows
  // inserted at 5 becomes 13, while row 4 stays.
  if (row < 0 || row > MaxRow) RaiseXls(XlsMsg::TooManyEntries, {row, Int64{MaxRow}});
  if (col < 0 || col > MaxCol) RaiseXls(XlsMsg::TooManyEntries, {col, Int64{MaxCol}});
  SetRow(static_cast<Word>(row));
  SetColumn(static_cast<Word>(col));
}

void TBaseRowColRecord::ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) {
  if (Data.size() < 4) RaiseXls(XlsMsg::InvalidRecordId, {Int64{Id}});
  SetRow(static_cast<Word>(Row() + RowOffset));
  SetColumn(static_cast<Word>(Column() + ColOffset));
}

Int64 TBaseRowColRecord::FixTotalSize(bool) const { return TotalSize(); }

// ---------------------------------------------------------------------------------------------
// Cell and row record memory: every record carries a header in front of it naming its pool
// (none for a record on the heap).

namespace {
// Each block starts with this many bytes, which hold the pool pointer; being a multiple of
// max_align_t's alignment, they leave the object after them aligned as the block was.
constexpr size_t CellHeader = alignof(std::max_align_t);
constexpr size_t RoundUp(size_t Size) { return (Size + CellHeader - 1) / CellHeader * CellHeader; }
TCellRecordPool*& PoolOf(void* Block) { return *static_cast<TCellRecordPool**>(Block); }
}  // namespace

void* TCellRecordPool::Allocate(size_t Size) {
  const size_t need = RoundUp(Size);
  if (need > FBlockSize - FUsed) {
    // A remainder that is too small starts a new block and is never used again. Sizes start at
    // FirstBlockSize and double up to LastBlockSize, but never fall below the request.
    FBlockSize = std::max(need, FBlocks.empty() ? FirstBlockSize : std::min(2 * FBlockSize, LastBlockSize));
    FBlocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[FBlockSize]));
    FUsed = 0;
  }
  void* block = FBlocks.back().get() + FUsed;
  FUsed += need;
  ++FLive;
  return block;
}

void TCellRecordPool::Release() noexcept {
  // Blocks are freed only here, once the owner has detached and the last record is gone.
  if (--FLive == 0 && !FOwned) delete this;
}

void TCellRecordPool::Detach() noexcept {
  FOwned = false;
  if (FLive == 0) delete this;
}

void* TBaseRowColRecord::operator new(size_t Size) {
  void* block = ::operator new(CellHeader + Size);
  PoolOf(block) = nullptr;
  return static_cast<std::byte*>(block) + CellHeader;
}

void* TBaseRowColRecord::operator new(size_t Size, TCellRecordPool& Pool) {
  void* block = Pool.Allocate(CellHeader + Size);
  PoolOf(block) = &Pool;
  return static_cast<std::byte*>(block) + CellHeader;
}

void TBaseRowColRecord::operator delete(void* Ptr) noexcept {
  if (!Ptr) return;
  void* block = static_cast<std::byte*>(Ptr) - CellHeader;
  // A pooled record only lowers the pool's count; its bytes stay in the block.
  if (TCellRecordPool* pool = PoolOf(block)) pool->Release();
  else ::operator delete(block);
}

// The base never joins: SaveFirstMul writes the cell as a whole record, and the mid and last hooks
// write nothing.
bool TCellRecord::CanJoinNext(const TCellRecord*, Integer) const { return false; }
void TCellRecord::SaveFirstMul(TOle2File& Workbook, Word) const { SaveToStream(Workbook); }
void TCellRecord::SaveMidMul(TOle2File&) const {}
void TCellRecord::SaveLastMul(TOle2File&) const {}

TRowRecord::TRowRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, std::move(aData)) {
  // Some writers leave out the trailing fields. The row is kept and saved at its full 16 bytes,
  // the fields left out taking a standard row's values, since readers expect the whole layout.
  if (Data.size() < 16) {
    // The missing tail comes from a standard row, so a 12-byte row gains options 0x0100 and format
    // word 15. The file's row and column, at least 4 bytes, are kept.
    const ArrayOfByte standard = CreateStandard(0)->Data;
    const size_t present = Data.size();
    Data.resize(16);
    std::copy(standard.begin() + static_cast<std::ptrdiff_t>(present), standard.end(),
              Data.begin() + static_cast<std::ptrdiff_t>(present));
  }
  SetWord(Data, 8, 0);
}

std::unique_ptr<TRowRecord> TRowRecord::CreateStandard(Word aRow) {
  // A full 16-byte block means the constructor pads nothing, so this does not call itself again.
  auto row = std::make_unique<TRowRecord>(Id_, ArrayOfByte(16, 0));
  row->SetRow(aRow);
  row->SetHeight(255);
  row->SetOptions(DefaultOptions);
  SetWord(row->Data, 14, 15);
  return row;
}

void TRowRecord::SetXF(Word Value) {
  // Sets the 0x0080 bit that XF() checks, plus 0x0100; the bits of the word above MaxXF are kept.
  SetOptions(Options() | 0x0180);
  SetWord(Data, 14, static_cast<Word>((GetWord(Data, 14) & ~MaxXF) | (Value & MaxXF)));
}

void TRowRecord::SaveRangeToStream(TOle2File& DataStream, Word aMinCol, Word aMaxCol) {
  Word oldMin = MinCol(), oldMax = MaxCol();
  // MaxCol is one past the last column, hence aMaxCol + 1. E.g. a stored 0..10 saved for columns
  // 2..5 writes 2 and 6. The range is only ever narrowed.
  if (oldMin < aMinCol) SetMinCol(aMinCol);
  if (oldMax > aMaxCol + 1) SetMaxCol(static_cast<Word>(aMaxCol + 1));
  try {
    SaveToStream(DataStream);
  } catch (...) {
    SetMinCol(oldMin);
    SetMaxCol(oldMax);
    throw;
  }
  SetMinCol(oldMin);
  SetMaxCol(oldMax);
}

TDimensionsRec TDimensionsRecord::Dim() const {
  TDimensionsRec d;
  d.FirstRow = GetCardinal(Data, 0);
  d.LastRow = GetCardinal(Data, 4);
  d.FirstCol = GetWord(Data, 8);
  d.LastCol = GetWord(Data, 10);
  d.Extra = GetWord(Data, 12);
  return d;
}

WideString TStringRecord::Value() const {
  const TBaseRecord* record = this;
  Integer ofs = 0;
  return TExcelString(2, record, ofs).Value();
}

Word ReadContinuedWord(const TBaseRecord*& aRecord, Integer& Ofs) {
  Byte b[2] = {};
  // A word split across a CONTINUE boundary is still read whole, low byte first.
  ReadContinuedMem(aRecord, Ofs, 2, b);
  return static_cast<Word>(b[0] | (b[1] << 8));
}
