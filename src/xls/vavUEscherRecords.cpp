/*
 * Reads, holds, copies and writes the tree of Escher drawing records that is stored across BIFF
 * records. Container records load their children from a chain of continued records, and data atoms
 * keep their raw bytes. Each record registers itself in its constructor with the per-drawing cache
 * (DwgCache) or the per-workbook cache (DwgGroupCache), as a single Dgg, BStore, Dg, Solver or
 * Patriarch or as a member of the shape and client-data lists, and most of them unregister in
 * their destructors. Saving takes two passes in the same tree order: SplitRecords sizes everything
 * and records BIFF breaks in a TBreakList, then SaveToStream writes the bytes and emits a record
 * header at each break through CheckBreak. The Dgg atom hands out shape ids in clusters of 1024,
 * one per slot.
 */
#include "xls/vavUEscherRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "xls/vavUBreakList.h"
#include "xls/vavUBiffClientData.h"
#include "xls/vavUEscherOtherRecords.h"
#include "xls/vavUEscherRecordsBuild.h"
#include "xls/vavUWorkSheet.h"

namespace {

// The most data bytes one BIFF record holds in the split computations. AddBytes adds a
// continuation break each time the running position passes it.
constexpr Integer MaxRecordData = 8224;
// Deeper nesting than any writer makes; it keeps a damaged file from exhausting the stack.
constexpr Integer MaxDepth = 64;

// Counts this record and each ancestor up the FParent chain, so a record with no parent has depth
// 1.
Integer Depth(const TEscherRecord* aRecord) {
  Integer depth = 0;
  for (const TEscherRecord* r = aRecord; r; r = r->FParent) ++depth;
  return depth;
}

}  // namespace

using namespace EscherBuild;

// ---------------------------------------------------------------------------------------------
// Caches

Integer TEscherRecordCache::IndexOf(const TEscherRecord* aRecord) const {
  // Matches by pointer identity and returns -1 when the record is absent.
  auto it = std::find(FList.begin(), FList.end(), aRecord);
  return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

// The cache does not own its pointers. Removing a record that is not there does nothing.
void TEscherRecordCache::Remove(const TEscherRecord* aRecord) {
  const Integer i = IndexOf(aRecord);
  if (i >= 0) Delete(i);
}

// Forwards the row and column insertion to every cached record, in list order.
void TEscherRecordCache::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                                  TWorkSheet* dSheet, bool Forced, const TSheetInfo& SheetInfo) {
  for (TEscherRecord* r : FList) r->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, dSheet, Forced, SheetInfo);
}

// A new entry can break the ShapeId order, so Find re-sorts lazily on its next call.
void TEscherShapeCache::Add(TEscherRecord* aRecord) {
  TEscherRecordCache::Add(aRecord);
  Sorted = false;
}

// Entries are cast to TEscherSPRecord without a check, so only SP records may be added. The stable
// sort keeps insertion order among equal ids.
void TEscherShapeCache::Sort() {
  std::stable_sort(FList.begin(), FList.end(), [](TEscherRecord* a, TEscherRecord* b) {
    return static_cast<TEscherSPRecord*>(a)->ShapeId() < static_cast<TEscherSPRecord*>(b)->ShapeId();
  });
  Sorted = true;
}

// Index receives the lower_bound position even when nothing matches. For ids {3,7,9}, looking up 8
// gives Index 2 and returns false.
bool TEscherShapeCache::Find(Cardinal ShapeId, Integer& Index) {
  if (!Sorted) Sort();
  auto it = std::lower_bound(FList.begin(), FList.end(), ShapeId, [](TEscherRecord* a, Cardinal id) {
    return static_cast<TEscherSPRecord*>(a)->ShapeId() < id;
  });
  Index = static_cast<Integer>(it - FList.begin());
  return it != FList.end() && static_cast<TEscherSPRecord*>(*it)->ShapeId() == ShapeId;
}

// Every entry is treated as a client data record. Entries that hold no ClientData are skipped.
void TEscherObjCache::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  for (TEscherRecord* r : FList) {
    auto* data = static_cast<TEscherClientDataRecord*>(r);
    if (data->ClientData) data->ClientData->ArrangeCopySheet(SheetInfo);
  }
}

// Marks the cache unsorted, the same way the shape cache does.
void TEscherOPTCache::Add(TEscherRecord* aRecord) {
  TEscherRecordCache::Add(aRecord);
  Sorted = false;
}

// ---------------------------------------------------------------------------------------------
// TEscherRecordList

Integer TEscherRecordList::Add(std::unique_ptr<TEscherRecord> Item) {
  // The list takes ownership of the item. Any add clears Sorted, so Find sorts again before it
  // searches.
  Sorted = false;
  return TBaseList::Add(std::move(Item));
}

// Orders by CompareRec: Id, then Pre, then TotalDataSize, and for two data records their bytes.
// The sort is stable, so equal records keep their relative order.
void TEscherRecordList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& a, const auto& b) { return a->CompareRec(*b) < 0; });
  Sorted = true;
}

// Binary search over the lazily sorted list. On a miss, Index is lo, the insertion point. For Ids
// {1,3,5} searching 4: mid 1 gives lo 2, then mid 2 gives hi 1, so Index is 2.
bool TEscherRecordList::Find(const TEscherRecord* aRecord, Integer& Index) {
  if (!Sorted) Sort();
  Integer lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    const Integer mid = (lo + hi) / 2;
    const Integer c = FItems[static_cast<size_t>(mid)]->CompareRec(*aRecord);
    if (c == 0) {
      Index = mid;
      return true;
    }
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  Index = lo;
  return false;
}

// Appends a copy of each source item, in source order, using the same offsets, drawing cache and
// destination sheet.
void TEscherRecordList::CopyFrom(const TEscherRecordList& Source, TEscherDwgCache* NewDwgCache, Integer RowOfs,
                                 Integer ColOfs, TWorkSheet* dSheet) {
  for (Integer i = 0; i < Source.Count(); ++i) Add(TEscherRecord::CopyTo(Source[i], NewDwgCache, RowOfs, ColOfs, dSheet));
}

// Sums the children's unsplit sizes and skips null entries. No BIFF headers are counted here.
Int64 TEscherRecordList::TotalSizeNoSplit() const {
  Int64 size = 0;
  for (const auto& r : FItems)
    if (r) size += r->TotalSizeNoSplit();
  return size;
}

// Writes the children in list order. SplitRecords walks them in the same order, so the writes meet
// the breaks it computed.
void TEscherRecordList::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) const {
  for (const auto& r : FItems)
    if (r) r->SaveToStream(DataStream, BreakList);
}

// Unlike Find, this matches by pointer identity and needs no sorting.
Integer TEscherRecordList::IndexOf(const TEscherRecord* aRecord) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == aRecord) return static_cast<Integer>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// TEscherRecord

TEscherRecord::TEscherRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                             TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : FParent(aParent),
      DwgCache(aDwgCache),
      DwgGroupCache(aDwgGroupCache),
      Pre(aEscherHeader.Pre),
      Id(aEscherHeader.Id),
      TotalDataSize(aEscherHeader.Size) {}

// The copy's parent is the parent's copy when that parent was copied earlier in this pass,
// otherwise the original parent, as when CopyDwg copies a top-level shape back into the same
// patriarch. CopiedTo is set so children copied next, and CopyDwg, can find this copy.
std::unique_ptr<TEscherRecord> TEscherRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer, Integer, TWorkSheet*) {
  TEscherContainerRecord* parent = nullptr;
  if (FParent) parent = FParent->CopiedTo ? static_cast<TEscherContainerRecord*>(FParent->CopiedTo) : FParent;
  std::unique_ptr<TEscherRecord> copy = Create(Header(Pre, Id, TotalDataSize), DwgGroupCache, NewDwgCache, parent);
  CopiedTo = copy.get();
  copy->LoadedDataSize = LoadedDataSize;
  return copy;
}

// A record is loaded when the bytes read equal the size in its header. Reading more than that is a
// logic error.
bool TEscherRecord::Loaded() const {
  if (LoadedDataSize > TotalDataSize) RaiseXls(XlsMsg::LogicalError);
  return LoadedDataSize == TotalDataSize;
}

// Plain records never wait for client data. ClientType is cleared so callers can rely on it.
bool TEscherRecord::WaitingClientData(const TClientDataClass*& ClientType) const {
  ClientType = nullptr;
  return false;
}

// The base record rejects client data. Containers forward it to their last child.
void TEscherRecord::AssignClientData(std::unique_ptr<TBaseClientData>) { RaiseXls(XlsMsg::EscherLoading); }

// The base record writes only its 8-byte header.
void TEscherRecord::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) { WriteHeader(DataStream, BreakList); }

// Advances the split position by n bytes and adds a 4-byte header for each boundary crossed.
// Example: NextPos 8200 and n 100 give pos 8300, which folds to 76. RealSize grows by 104 and one
// break is recorded.
void TEscherRecord::AddBytes(Integer& NextPos, Int64& RealSize, Int64 n, TBreakList* BreakList) {
  if (NextPos > MaxRecordData) RaiseXls(XlsMsg::LogicalError);
  Int64 pos = NextPos + n;
  RealSize += n;
  while (pos > MaxRecordData) {
    pos -= MaxRecordData;
    RealSize += 4;
    if (BreakList) BreakList->Add(0x003C, MaxRecordData);
  }
  NextPos = static_cast<Integer>(pos);
}

// A positive NextDwg means the previous record asked that the next record start a new BIFF record.
// A break is recorded with NextDwg and the position reached, its 4-byte header is counted, and the
// position restarts at 0. NextDwg is cleared so this happens once. The 8-byte Escher header is
// added afterwards.
void TEscherRecord::SplitRecords(Integer& NextPos, Int64& RealSize, Integer& NextDwg, TBreakList* BreakList) const {
  if (NextDwg > 0) {
    if (BreakList) BreakList->Add(NextDwg, NextPos);
    RealSize += 4;
    NextPos = 0;
    NextDwg = -1;
  }
  AddBytes(NextPos, RealSize, 8, BreakList);
}

// When the stream reaches the cumulative position of the next break, this writes that break's BIFF
// header and moves to the next break. Being past the break means the sizing pass and the writing
// pass disagree.
void TEscherRecord::CheckBreak(TOle2File& DataStream, TBreakList* BreakList) {
  if (!BreakList) return;
  const Int64 pos = DataStream.Position();
  const Int64 at = BreakList->AcumSize();
  if (pos > at) RaiseXls(XlsMsg::LogicalError);
  if (pos == at) {
    DataStream.WriteHeader(static_cast<Word>(BreakList->CurrentId()), static_cast<Word>(BreakList->CurrentSize()));
    BreakList->IncCurrent();
  }
}

// Writes in chunks that never cross a break. Example: with 8 bytes to write and 3 left before a
// break, 3 bytes go out, CheckBreak writes the header, and the remaining 5 follow in the next pass
// of the loop.
void TEscherRecord::WriteSplit(TOle2File& DataStream, TBreakList* BreakList, const Byte* Data, Int64 Count) {
  while (Count > 0) {
    CheckBreak(DataStream, BreakList);
    Int64 n = Count;
    if (BreakList) n = std::min(n, BreakList->AcumSize() - DataStream.Position());
    if (n <= 0) RaiseXls(XlsMsg::LogicalError);
    DataStream.WriteMem(Data, n);
    Data += n;
    Count -= n;
  }
}

// The stored size excludes the 8 header bytes. A container whose children total 40 bytes has
// TotalSizeNoSplit 48 and stores 40. Pre, Id and size are written little-endian.
void TEscherRecord::WriteHeader(TOle2File& DataStream, TBreakList* BreakList) {
  if (!Loaded()) RaiseXls(XlsMsg::EscherNotLoaded);
  const Int64 size = TotalSizeNoSplit() - 8;
  Byte head[8] = {static_cast<Byte>(Pre), static_cast<Byte>(Pre >> 8), static_cast<Byte>(Id), static_cast<Byte>(Id >> 8),
                  static_cast<Byte>(size), static_cast<Byte>(size >> 8), static_cast<Byte>(size >> 16),
                  static_cast<Byte>(size >> 24)};
  WriteSplit(DataStream, BreakList, head, 8);
}

// Three-way comparison on the header fields only. Subclasses may refine ties.
Integer TEscherRecord::CompareRec(const TEscherRecord& aRecord) const {
  if (Id != aRecord.Id) return Id < aRecord.Id ? -1 : 1;
  if (Pre != aRecord.Pre) return Pre < aRecord.Pre ? -1 : 1;
  if (TotalDataSize != aRecord.TotalDataSize) return TotalDataSize < aRecord.TotalDataSize ? -1 : 1;
  return 0;
}

// Walks up to the ancestor that sits directly under the patriarch. With no drawing cache the
// record is its own root. The result is nullptr when there is no patriarch or the chain runs out
// without meeting it, which includes calling this on the patriarch itself.
TEscherRecord* TEscherRecord::FindRoot() {
  if (!DwgCache) return this;
  TEscherSpgrContainerRecord* patriarch = DwgCache->Patriarch;
  if (!patriarch) return nullptr;
  TEscherRecord* r = this;
  while (r && r->FParent != patriarch) r = r->FParent;
  return r;
}

TEscherSpgrContainerRecord* TEscherRecord::Patriarch() const { return DwgCache ? DwgCache->Patriarch : nullptr; }

// Copies the whole top-level shape or group that contains this record and appends the copy to the
// same patriarch. The return value is this record's own copy, taken from the CopiedTo link set
// while the subtree was copied.
TEscherRecord* TEscherRecord::CopyDwg(Integer RowOfs, Integer ColOfs, TWorkSheet* dSheet) {
  TEscherRecord* root = FindRoot();
  TEscherSpgrContainerRecord* patriarch = Patriarch();
  if (!root || !patriarch || root->FParent != patriarch) RaiseXls(XlsMsg::EscherLoading);
  std::unique_ptr<TEscherRecord> copy = root->DoCopyTo(DwgCache, RowOfs, ColOfs, dSheet);
  patriarch->FContainedRecords.Add(std::move(copy));
  return CopiedTo;
}

// Reads the 8 header bytes, following continued records if needed, and decodes Pre, Id and Size as
// little-endian values.
TEscherRecordHeader ReadEscherHeader(const TBaseRecord*& aRecord, Integer& aPos) {
  Byte head[8];
  ReadContinuedMem(aRecord, aPos, 8, head);
  TEscherRecordHeader h;
  h.Pre = static_cast<Word>(head[0] | (head[1] << 8));
  h.Id = static_cast<Word>(head[2] | (head[3] << 8));
  h.Size = head[4] | (head[5] << 8) | (head[6] << 16) | (static_cast<Cardinal>(head[7]) << 24);
  return h;
}

// ---------------------------------------------------------------------------------------------
// TEscherDataRecord

TEscherDataRecord::TEscherDataRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                     TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {}

// Setting both sizes to the new length makes a built record count as loaded, so WriteHeader
// accepts it.
void TEscherDataRecord::SetBuiltData(ArrayOfByte aData) {
  Data = std::move(aData);
  TotalDataSize = LoadedDataSize = static_cast<Cardinal>(Data.size());
}

// The base copy carries the sizes, and the bytes are copied here so both records hold the same
// data.
std::unique_ptr<TEscherRecord> TEscherDataRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer RowOfs, Integer ColOfs,
                                                           TWorkSheet* dSheet) {
  std::unique_ptr<TEscherRecord> copy = TEscherRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  static_cast<TEscherDataRecord&>(*copy).Data = Data;
  return copy;
}

// A zero-size record is complete as it is. Otherwise each call reads what the current record
// holds, up to what is still missing, so an atom split over continued records loads in parts. A
// call with nothing left to read, or nothing missing, means the stream is inconsistent.
void TEscherDataRecord::Load(const TBaseRecord*& aRecord, Integer& aPos) {
  if (TotalDataSize == 0) return;
  const Int64 avail = Int64{aRecord->TotalSizeNoHeaders()} - aPos;
  if (avail <= 0) RaiseXls(XlsMsg::EscherLoading);
  const Int64 missing = Int64{TotalDataSize} - LoadedDataSize;
  if (missing <= 0) RaiseXls(XlsMsg::EscherLoading);
  const Integer count = static_cast<Integer>(std::min(avail, missing));
  // The block grows with what is read, so a damaged size never allocates more than the file holds.
  Data.resize(LoadedDataSize + static_cast<size_t>(count));
  ReadContinuedMem(aRecord, aPos, count, Data.data() + LoadedDataSize);
  LoadedDataSize += static_cast<Cardinal>(count);
}

// The header comes first, then the data split across breaks.
void TEscherDataRecord::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) {
  WriteHeader(DataStream, BreakList);
  WriteSplit(DataStream, BreakList, Data.data(), static_cast<Int64>(Data.size()));
}

// Sizing mirrors SaveToStream: 8 header bytes, then TotalDataSize data bytes.
void TEscherDataRecord::SplitRecords(Integer& NextPos, Int64& RealSize, Integer& NextDwg, TBreakList* BreakList) const {
  TEscherRecord::SplitRecords(NextPos, RealSize, NextDwg, BreakList);
  AddBytes(NextPos, RealSize, TotalDataSize, BreakList);
}

// After equal headers, bytes are compared up to the shorter length and then by length. For
// example, {1,2} sorts before {1,2,3}. A non-data record with an equal header compares equal.
Integer TEscherDataRecord::CompareRec(const TEscherRecord& aRecord) const {
  const Integer c = TEscherRecord::CompareRec(aRecord);
  if (c != 0) return c;
  const auto* other = dynamic_cast<const TEscherDataRecord*>(&aRecord);
  if (!other) return 0;
  const size_t n = std::min(Data.size(), other->Data.size());
  const int m = n ? std::memcmp(Data.data(), other->Data.data(), n) : 0;
  if (m != 0) return m < 0 ? -1 : 1;
  if (Data.size() != other->Data.size()) return Data.size() < other->Data.size() ? -1 : 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// TEscherContainerRecord

TEscherContainerRecord::TEscherContainerRecord(const TEscherRecordHeader& aEscherHeader,
                                               TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                               TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {}

// Children are destroyed here, while this container is still whole, because their destructors
// unregister from caches and, for SP records, read their parent.
TEscherContainerRecord::~TEscherContainerRecord() { FContainedRecords.Clear(); }

// Raises on an empty container instead of returning null, because callers dereference the result
// directly.
TEscherRecord* TEscherContainerRecord::LastRecord() const {
  if (FContainedRecords.Count() == 0) RaiseXls(XlsMsg::EscherLoading);
  return FContainedRecords[FContainedRecords.Count() - 1];
}

// The base copy sets CopiedTo before the children are copied, so each child's DoCopyTo picks the
// new container as its parent.
std::unique_ptr<TEscherRecord> TEscherContainerRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer RowOfs,
                                                                Integer ColOfs, TWorkSheet* dSheet) {
  std::unique_ptr<TEscherRecord> copy = TEscherRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  static_cast<TEscherContainerRecord&>(*copy).FContainedRecords.CopyFrom(FContainedRecords, NewDwgCache, RowOfs, ColOfs,
                                                                        dSheet);
  return copy;
}

// Loading resumes where the last call stopped. If the last child is only partly loaded it
// continues, otherwise a new header is read and a child is created. The loop ends when this
// container is complete, the record runs out, or a child waits for client data.
void TEscherContainerRecord::Load(const TBaseRecord*& aRecord, Integer& aPos) {
  // A position past the record's data means the stream is invalid.
  if (aPos > aRecord->TotalSizeNoHeaders()) RaiseXls(XlsMsg::ExcelInvalid);
  while (!Loaded() && aPos < aRecord->TotalSizeNoHeaders()) {
    // A record with no continuation ends the load at the end of its own data. The caller then
    // supplies the next record.
    if (!aRecord->Continue && aPos == aRecord->DataSize()) break;
    if (FContainedRecords.Count() == 0 || LastRecord()->Loaded()) {
      const TEscherRecordHeader head = ReadEscherHeader(aRecord, aPos);
      // A child larger than what its container has left would swallow its siblings.
      if (Int64{LoadedDataSize} + 8 + head.Size > TotalDataSize) RaiseXls(XlsMsg::EscherLoading);
      // Depth is checked before the child is added, so a chain of nested containers stops at
      // MaxDepth.
      if (Depth(this) >= MaxDepth) RaiseXls(XlsMsg::EscherLoading);
      FContainedRecords.Add(CreateEscherRecord(head, DwgGroupCache, DwgCache, this));
    }
    TEscherRecord* last = LastRecord();
    last->Load(aRecord, aPos);
    if (last->Loaded()) {
      // A child's size counts toward this container only once it is fully loaded, so a partial
      // child is never counted twice. AfterCreate runs at that point.
      LoadedDataSize += static_cast<Cardinal>(last->TotalSizeNoSplit());
      last->AfterCreate();
    }
    // The OBJ or TXO record of a client data atom, at any depth, comes next in the stream.
    const TClientDataClass* type = nullptr;
    // Stops so the caller can read that record and pass it through AssignClientData before loading
    // resumes.
    if (last->WaitingClientData(type)) break;
  }
}

// Children only. SaveToStream writes the header first.
void TEscherContainerRecord::SaveChildren(TOle2File& DataStream, TBreakList* BreakList) {
  FContainedRecords.SaveToStream(DataStream, BreakList);
}

void TEscherContainerRecord::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) {
  WriteHeader(DataStream, BreakList);
  SaveChildren(DataStream, BreakList);
}

// The size is the 8-byte header plus the children, not the header's TotalDataSize, so adding or
// removing children changes what is written.
Int64 TEscherContainerRecord::TotalSizeNoSplit() const { return 8 + FContainedRecords.TotalSizeNoSplit(); }

// Asks the last child, which recurses to the deepest last record. An empty container never waits.
bool TEscherContainerRecord::WaitingClientData(const TClientDataClass*& ClientType) const {
  ClientType = nullptr;
  if (FContainedRecords.Count() == 0) return false;
  return LastRecord()->WaitingClientData(ClientType);
}

// Client data goes to the last child, the record that reported it was waiting.
void TEscherContainerRecord::AssignClientData(std::unique_ptr<TBaseClientData> aClientData) {
  LastRecord()->AssignClientData(std::move(aClientData));
}

// Sizes the header and then every child in the same order SaveToStream writes them.
void TEscherContainerRecord::SplitRecords(Integer& NextPos, Int64& RealSize, Integer& NextDwg,
                                          TBreakList* BreakList) const {
  TEscherRecord::SplitRecords(NextPos, RealSize, NextDwg, BreakList);
  for (Integer i = 0; i < FContainedRecords.Count(); ++i)
    if (FContainedRecords[i]) FContainedRecords[i]->SplitRecords(NextPos, RealSize, NextDwg, BreakList);
}

// This record is adjusted first, then each direct child, which recurses into its own children.
void TEscherContainerRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos,
                                                      Integer aColCount, TWorkSheet* dSheet, bool Forced,
                                                      const TSheetInfo& SheetInfo) {
  TEscherRecord::ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, dSheet, Forced, SheetInfo);
  for (Integer i = 0; i < FContainedRecords.Count(); ++i)
    FContainedRecords[i]->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, dSheet, Forced, SheetInfo);
}

// Clears the copy links of the whole subtree so a later copy does not reuse stale targets.
void TEscherContainerRecord::ClearCopiedTo() {
  TEscherRecord::ClearCopiedTo();
  for (Integer i = 0; i < FContainedRecords.Count(); ++i) FContainedRecords[i]->ClearCopiedTo();
}

// Returns the first direct child that satisfies the predicate. Deeper records are not searched.
TEscherRecord* TEscherContainerRecord::FindRec(bool (*IsClass)(const TEscherRecord*)) const {
  for (Integer i = 0; i < FContainedRecords.Count(); ++i)
    if (IsClass(FContainedRecords[i])) return FContainedRecords[i];
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Containers with a role

Integer TEscherSpContainerRecord::Row() const { return ClientAnchor ? ClientAnchor->Row() : 0; }
// Without a ClientAnchor, the row and column read as 0.
Integer TEscherSpContainerRecord::Col() const { return ClientAnchor ? ClientAnchor->Col() : 0; }

TEscherSpgrContainerRecord::TEscherSpgrContainerRecord(const TEscherRecordHeader& aEscherHeader,
                                                       TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                                       TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // The first group container created for a drawing becomes its patriarch. Nested groups created
  // later leave it in place.
  if (DwgCache && !DwgCache->Patriarch) DwgCache->Patriarch = this;
}

// Children go first, then the patriarch slot is released, but only if this record holds it.
TEscherSpgrContainerRecord::~TEscherSpgrContainerRecord() {
  FContainedRecords.Clear();
  if (DwgCache && DwgCache->Patriarch == this) DwgCache->Patriarch = nullptr;
}

TEscherSolverContainerRecord::TEscherSolverContainerRecord(const TEscherRecordHeader& aEscherHeader,
                                                           TEscherDwgGroupCache* aDwgGroupCache,
                                                           TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // A drawing has one solver container. A second one raises.
  if (DwgCache) {
    if (DwgCache->Solver) RaiseXls(XlsMsg::EscherDupSolver);
    DwgCache->Solver = this;
  }
}

TEscherSolverContainerRecord::~TEscherSolverContainerRecord() {
  // The slot is cleared only if it still points to this record.
  if (DwgCache && DwgCache->Solver == this) DwgCache->Solver = nullptr;
}

// Walks backward so deleting a rule does not shift rules not yet visited. A rule is removed when
// its DeleteRef returns true.
void TEscherSolverContainerRecord::DeleteRef(TEscherSPRecord* aShape) {
  for (Integer i = FContainedRecords.Count() - 1; i >= 0; --i) {
    auto* rule = dynamic_cast<TRuleRecord*>(FContainedRecords[i]);
    if (rule && rule->DeleteRef(aShape)) FContainedRecords.Delete(i);
  }
}

void TEscherSolverContainerRecord::FixPointers() {
  // Another writer's file may hold more rules than the count can say; a save could not write
  // those past it.
  while (FContainedRecords.Count() > MaxRules) FContainedRecords.Delete(FContainedRecords.Count() - 1);
  // Rules repair their links after the excess rules are dropped. Entries that are not rules are
  // left alone.
  for (Integer i = 0; i < FContainedRecords.Count(); ++i)
    if (auto* rule = dynamic_cast<TRuleRecord*>(FContainedRecords[i])) rule->FixPointers();
}

// Each rule adjusts its links for the destination sheet. The count is read once before the loop.
void TEscherSolverContainerRecord::ArrangeCopyRowsAndCols(TWorkSheet* dSheet) {
  const Integer count = FContainedRecords.Count();
  for (Integer i = 0; i < count; ++i)
    if (auto* rule = dynamic_cast<TRuleRecord*>(FContainedRecords[i])) rule->ArrangeCopyRowsAndCols(dSheet);
}

// Pre carries the child count above its low 4 bits. Three rules give 0x003F.
void TEscherSolverContainerRecord::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) {
  if (FContainedRecords.Count() > MaxRules)
    RaiseXls(XlsMsg::TooManyEntries, {Int64{FContainedRecords.Count()}, Int64{MaxRules}});
  Pre = static_cast<Word>((FContainedRecords.Count() << 4) | 0xF);
  TEscherContainerRecord::SaveToStream(DataStream, BreakList);
}

TEscherBStoreRecord::TEscherBStoreRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                         TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // A workbook group cache holds one BStore. A second one raises.
  if (DwgGroupCache) {
    if (DwgGroupCache->BStore) RaiseXls(XlsMsg::EscherDupBStore);
    DwgGroupCache->BStore = this;
  }
}

TEscherBStoreRecord::~TEscherBStoreRecord() {
  FContainedRecords.Clear();
  if (DwgGroupCache && DwgGroupCache->BStore == this) DwgGroupCache->BStore = nullptr;
}

// Index is 0-based and must name a BSE entry, otherwise loading has failed.
TEscherBSERecord* TEscherBStoreRecord::BSE(Integer Index) const {
  if (Index < 0 || Index >= FContainedRecords.Count())
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{Index}, String("BlipIndex"), Int64{0}, Int64{FContainedRecords.Count() - 1}});
  auto* bse = dynamic_cast<TEscherBSERecord*>(FContainedRecords[Index]);
  if (!bse) RaiseXls(XlsMsg::EscherLoading);
  return bse;
}

// Each BSE learns its 1-based position before writing, so the first entry gets 1. Pre encodes the
// count as in the solver container.
void TEscherBStoreRecord::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) {
  for (Integer i = 0; i < FContainedRecords.Count(); ++i)
    if (auto* bse = dynamic_cast<TEscherBSERecord*>(FContainedRecords[i])) bse->BStorePos = i + 1;
  Pre = static_cast<Word>((FContainedRecords.Count() << 4) | 0xF);
  TEscherContainerRecord::SaveToStream(DataStream, BreakList);
}

// ---------------------------------------------------------------------------------------------
// Dgg: the shape-id clusters of the workbook

TEscherDggRecord::TEscherDggRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                   TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // A workbook group cache holds one Dgg. A second one raises.
  if (DwgGroupCache) {
    if (DwgGroupCache->Dgg) RaiseXls(XlsMsg::EscherDupDgg);
    DwgGroupCache->Dgg = this;
  }
}

TEscherDggRecord::~TEscherDggRecord() {
  if (DwgGroupCache && DwgGroupCache->Dgg == this) DwgGroupCache->Dgg = nullptr;
}

std::unique_ptr<TEscherDggRecord> TEscherDggRecord::CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                   TEscherDwgCache* aDwgCache,
                                                                   TEscherContainerRecord* aParent) {
  // Builds the 16-byte fixed part with values 2, 1, 0, 0 at offsets 0, 4, 8 and 12, and no slot
  // entries after offset 16.
  auto r = std::make_unique<TEscherDggRecord>(Header(0x0000, EscherId::Dgg, 16), aDwgGroupCache, aDwgCache, aParent);
  r->SetBuiltData(Cardinals({2, 1, 0, 0}));
  return r;
}

TDgg TEscherDggRecord::FDgg() const { return TDgg{Field(0), Field(4), Field(8), Field(12)}; }

// Each slot at offset 16+8i holds an owning drawing id and a used count, and slot i yields shape
// ids from (i+1)*1024. A new drawing gets the highest owner plus one. Example: owners {1,0,2} give
// DgId 3, which takes free slot 1 and returns 2048.
Cardinal TEscherDggRecord::ClaimCluster(Cardinal& DgId, bool NewDrawing, Cardinal UsedCount) {
  const Integer slots = SlotCount();
  Integer slot = -1;
  if (NewDrawing) {
    Cardinal highest = 0;
    for (Integer i = 0; i < slots; ++i) highest = std::max(highest, Field(16 + 8 * static_cast<size_t>(i)));
    DgId = highest + 1;
    // A drawing id is the 12-bit instance of its Dg atom: past the last one, the lowest id no
    // cluster holds is taken rather than one that wraps onto another drawing's.
    if (DgId > MaxDgId) {
      // Marks every drawing id that owns a slot. Ids above MaxDgId cannot be marked and are not
      // considered.
      std::vector<bool> used(MaxDgId + 1, false);
      for (Integer i = 0; i < slots; ++i) {
        const Cardinal owner = Field(16 + 8 * static_cast<size_t>(i));
        if (owner <= MaxDgId) used[owner] = true;
      }
      DgId = 1;
      while (DgId <= MaxDgId && used[DgId]) ++DgId;
      if (DgId > MaxDgId) RaiseXls(XlsMsg::TooManyEntries, {Int64{MaxDgId} + 1, Int64{MaxDgId}});
    }
    for (Integer i = 0; i < slots && slot < 0; ++i)
      if (Field(16 + 8 * static_cast<size_t>(i)) == 0) slot = i;
  } else {
    // An existing drawing reuses only a free slot after its own last slot, scanning from the end.
    // Owners {1,0,2} for DgId 1 give slot 1 and 2048. Owners {0,1} stop at once and append a slot.
    for (Integer i = slots - 1; i >= 0; --i) {
      const Cardinal owner = Field(16 + 8 * static_cast<size_t>(i));
      if (owner == DgId) break;
      if (owner == 0 && slot < 0) slot = i;
    }
  }
  // Appending grows the data, both sizes and the value at offset 4 by 8 bytes and one. Two slots
  // become three, and slot 2 returns 3072.
  if (slot < 0) {
    if (Data.size() < 16) RaiseXls(XlsMsg::EscherLoading);
    Data.resize(16 + 8 * static_cast<size_t>(slots) + 8, 0);
    TotalDataSize += 8;
    LoadedDataSize += 8;
    SetField(4, Field(4) + 1);
    slot = slots;
  }
  if (16 + 8 * static_cast<size_t>(slot) + 8 > Data.size()) RaiseXls(XlsMsg::LogicalError);
  SetField(16 + 8 * static_cast<size_t>(slot), DgId);
  SetField(20 + 8 * static_cast<size_t>(slot), UsedCount);
  // The slot's first shape id: slot 0 gives 1024.
  return static_cast<Cardinal>(slot + 1) * 1024;
}

void TEscherDggRecord::GetNewDgIdAndCluster(Cardinal& DgId, Cardinal& FirstShapeId) {
  FirstShapeId = ClaimCluster(DgId, true, 0);
  // The value at offset 12 counts drawings, so each new drawing adds one.
  SetField(12, Field(12) + 1);
}

void TEscherDggRecord::AddNewCluster(Cardinal DgId, Cardinal& FirstShapeId, Cardinal ShapeCount) {
  FirstShapeId = ClaimCluster(DgId, false, ShapeCount);
}

// Uses the cluster that holds LastShapeId while it belongs to DgId and has room. LastShapeId 1030
// gives k 0, and with 7 used the id is 1031 and the count becomes 8. Otherwise a new one-shape
// cluster is claimed.
Cardinal TEscherDggRecord::AddImage(Cardinal DgId, Cardinal LastShapeId) {
  const Int64 k = Int64{LastShapeId} / 1024 - 1;
  Cardinal id;
  if (k >= 0 && k < SlotCount() && Field(16 + 8 * static_cast<size_t>(k)) == DgId &&
      Field(20 + 8 * static_cast<size_t>(k)) < 1024) {
    const Cardinal used = Field(20 + 8 * static_cast<size_t>(k));
    id = static_cast<Cardinal>(k + 1) * 1024 + used;
    SetField(20 + 8 * static_cast<size_t>(k), used + 1);
  } else {
    AddNewCluster(DgId, id, 1);
  }
  SetField(8, Field(8) + 1);
  // The value at offset 0 stays one past the highest id handed out.
  if (id + 1 > Field(0)) SetField(0, id + 1);
  return id;
}

// The argument is not used. The image count at offset 8 is decremented and stops at zero.
void TEscherDggRecord::RemoveImage(Cardinal) {
  if (Field(8) > 0) SetField(8, Field(8) - 1);
}

// Frees every slot owned by DgId. The drawing count drops by one, and the image count drops by
// ShapeCount but stops at zero: 5 images minus 8 shapes gives 0.
void TEscherDggRecord::DestroyClusters(Cardinal DgId, Cardinal ShapeCount) {
  for (Integer i = 0; i < SlotCount(); ++i)
    if (Field(16 + 8 * static_cast<size_t>(i)) == DgId) SetField(16 + 8 * static_cast<size_t>(i), 0);
  if (Field(12) > 0) SetField(12, Field(12) - 1);
  // The drawing's shapes leave the workbook's count with it.
  SetField(8, Field(8) > ShapeCount ? Field(8) - ShapeCount : 0);
}

// ---------------------------------------------------------------------------------------------
// Dg: one drawing

TEscherDgRecord::TEscherDgRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                 TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (DwgCache) {
    if (DwgCache->Dg) RaiseXls(XlsMsg::EscherDupDg);
    DwgCache->Dg = this;
  }
}

// Returns the drawing's clusters to the Dgg. Errors are swallowed because a destructor must not
// throw.
TEscherDgRecord::~TEscherDgRecord() {
  try {
    if (DwgGroupCache && DwgGroupCache->Dgg && Data.size() >= 8)
      DwgGroupCache->Dgg->DestroyClusters(Instance(), ShapeCount());
  } catch (const Exception&) {
    // A damaged drawing group keeps what it has.
  }
  if (DwgCache && DwgCache->Dg == this) DwgCache->Dg = nullptr;
}

std::unique_ptr<TEscherDgRecord> TEscherDgRecord::CreateFromData(Cardinal csp, Cardinal FirstShapeId, Cardinal DgId,
                                                                 TEscherDwgGroupCache* aDwgGroupCache,
                                                                 TEscherDwgCache* aDwgCache,
                                                                 TEscherContainerRecord* aParent) {
  // The drawing id goes above the low 4 bits of Pre, so DgId 3 gives 0x0030. The data holds the
  // shape count and FirstShapeId+1.
  auto r = std::make_unique<TEscherDgRecord>(Header(static_cast<Word>(DgId << 4), EscherId::Dg, 8), aDwgGroupCache,
                                             aDwgCache, aParent);
  r->SetBuiltData(Cardinals({csp, FirstShapeId + 1}));
  return r;
}

// Counts one more shape and asks the Dgg for the next id after the current maximum. Example: a
// copy made from cluster 2048 stores 2049, which gives k 1, so AddImage draws from that same
// cluster. Without a Dgg the id is simply the maximum plus one.
Cardinal TEscherDgRecord::IncMaxShapeId() {
  SetCardinal(Data, 0, ShapeCount() + 1);
  Cardinal id = MaxSpId() + 1;
  if (DwgGroupCache && DwgGroupCache->Dgg) id = DwgGroupCache->Dgg->AddImage(Instance(), MaxSpId());
  SetCardinal(Data, 4, id);
  return id;
}

// The shape count stops at zero. The workbook's image count drops as well.
void TEscherDgRecord::DecShapeCount() {
  if (Data.size() < 8) return;
  if (ShapeCount() > 0) SetCardinal(Data, 0, ShapeCount() - 1);
  if (DwgGroupCache && DwgGroupCache->Dgg) DwgGroupCache->Dgg->RemoveImage(Instance());
}

// The copy becomes a separate drawing with a fresh id and cluster, zero shapes, and a maximum id
// just past the cluster start. SP copies then raise the count through IncMaxShapeId.
std::unique_ptr<TEscherRecord> TEscherDgRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer RowOfs, Integer ColOfs,
                                                         TWorkSheet* dSheet) {
  if (!DwgGroupCache || !DwgGroupCache->Dgg || Data.size() < 8) RaiseXls(XlsMsg::EscherLoading);
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& dg = static_cast<TEscherDgRecord&>(*copy);
  Cardinal dgId = 0, first = 0;
  DwgGroupCache->Dgg->GetNewDgIdAndCluster(dgId, first);
  dg.Pre = static_cast<Word>(dgId << 4);
  SetCardinal(dg.Data, 0, 0);
  SetCardinal(dg.Data, 4, first + 1);
  return copy;
}

// ---------------------------------------------------------------------------------------------
// SP: one shape

TEscherSPRecord::TEscherSPRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                 TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // An SP atom must sit directly in a shape container, which keeps a pointer to it. It is also
  // added to the drawing's shape cache.
  auto* shape = dynamic_cast<TEscherSpContainerRecord*>(aParent);
  if (!shape) RaiseXls(XlsMsg::EscherLoading);
  if (DwgCache && DwgCache->Shape) DwgCache->Shape->Add(this);
  shape->SP = this;
}

// When the whole drawing is being torn down, Destroying skips the count, solver and cache updates.
TEscherSPRecord::~TEscherSPRecord() {
  if (DwgCache && !DwgCache->Destroying) {
    try {
      if (DwgCache->Dg) DwgCache->Dg->DecShapeCount();
      if (DwgCache->Solver) DwgCache->Solver->DeleteRef(this);
    } catch (const Exception&) {
      // Damaged counts stay as they are.
    }
    if (DwgCache->Shape) DwgCache->Shape->Remove(this);
  }
  auto* shape = static_cast<TEscherSpContainerRecord*>(FParent);
  if (shape && shape->SP == this) shape->SP = nullptr;
}

std::unique_ptr<TEscherSPRecord> TEscherSPRecord::CreateFromData(Word aPre, Cardinal aShapeId, Cardinal aFlags,
                                                                 TEscherDwgGroupCache* aDwgGroupCache,
                                                                 TEscherDwgCache* aDwgCache,
                                                                 TEscherContainerRecord* aParent) {
  // The 8-byte data holds the shape id and the flags.
  auto r = std::make_unique<TEscherSPRecord>(Header(aPre, EscherId::Sp, 8), aDwgGroupCache, aDwgCache, aParent);
  r->SetBuiltData(Cardinals({aShapeId, aFlags}));
  return r;
}

// A loaded shape's id is known only once its data is in, so the cache is marked unsorted here.
void TEscherSPRecord::AfterCreate() {
  if (DwgCache && DwgCache->Shape) DwgCache->Shape->Sorted = false;
}

// The copy takes a new id from the destination drawing and the cache is re-sorted on its next
// lookup. With no destination Dg, or data shorter than 4 bytes, the id stays as copied.
std::unique_ptr<TEscherRecord> TEscherSPRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer RowOfs, Integer ColOfs,
                                                         TWorkSheet* dSheet) {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& sp = static_cast<TEscherSPRecord&>(*copy);
  if (sp.Data.size() >= 4 && NewDwgCache && NewDwgCache->Dg) sp.SetShapeId(NewDwgCache->Dg->IncMaxShapeId());
  if (NewDwgCache && NewDwgCache->Shape) NewDwgCache->Shape->Sorted = false;
  return copy;
}

// ---------------------------------------------------------------------------------------------
// Client data

TEscherClientDataRecord::TEscherClientDataRecord(const TEscherRecordHeader& aEscherHeader,
                                                 TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                                 TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // Every client data record joins the drawing's object cache, which ReserveObjId scans.
  if (DwgCache && DwgCache->Obj) DwgCache->Obj->Add(this);
}

TEscherClientDataRecord::~TEscherClientDataRecord() {
  // Skipped during full teardown, like the SP record.
  if (DwgCache && !DwgCache->Destroying && DwgCache->Obj) DwgCache->Obj->Remove(this);
}

std::unique_ptr<TEscherClientDataRecord> TEscherClientDataRecord::CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                                 TEscherDwgCache* aDwgCache,
                                                                                 TEscherContainerRecord* aParent) {
  return std::make_unique<TEscherClientDataRecord>(Header(0x0000, EscherId::ClientData, 0), aDwgGroupCache, aDwgCache,
                                                   aParent);
}

const TClientDataClass& TEscherClientDataRecord::ClientClass() const { return VAvObj::Class; }

// Waits only once its own bytes are loaded and before client data has arrived. ClientClass names
// the kind of record expected next.
bool TEscherClientDataRecord::WaitingClientData(const TClientDataClass*& ClientType) const {
  ClientType = nullptr;
  if (!Loaded() || ClientData) return false;
  ClientType = &ClientClass();
  return true;
}

// A second assignment is a loading error. MaxObjId tracks the highest object id seen so new ids
// start above it.
void TEscherClientDataRecord::AssignClientData(std::unique_ptr<TBaseClientData> aClientData) {
  if (ClientData) RaiseXls(XlsMsg::EscherLoading);
  ClientData = std::move(aClientData);
  if (DwgCache && ClientData) DwgCache->MaxObjId = std::max(DwgCache->MaxObjId, ClientData->ObjectId());
}

// The client data is written outside Escher records, so its size is added to RealSize directly.
// Setting NextDwg makes the following Escher record start a new BIFF record with that id.
void TEscherClientDataRecord::SplitRecords(Integer& NextPos, Int64& RealSize, Integer& NextDwg,
                                           TBreakList* BreakList) const {
  TEscherDataRecord::SplitRecords(NextPos, RealSize, NextDwg, BreakList);
  if (ClientData) RealSize += ClientData->TotalSize();
  NextDwg = 0x00EC;
}

// The client data bytes move the stream position without belonging to any break. Their count is
// passed to the break list so CheckBreak's position comparison still lines up.
void TEscherClientDataRecord::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) {
  TEscherDataRecord::SaveToStream(DataStream, BreakList);
  const Int64 before = DataStream.Position();
  if (ClientData) ClientData->SaveToStream(DataStream);
  if (BreakList) BreakList->AddToZeroPos(DataStream.Position() - before);
}

// The client data is copied before the record. A new object id is chosen only when copying within
// the same drawing, where the old id would clash. Row and column offsets are always applied.
std::unique_ptr<TEscherRecord> TEscherClientDataRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer RowOfs,
                                                                 Integer ColOfs, TWorkSheet* dSheet) {
  std::unique_ptr<TBaseClientData> data = ClientData ? ClientData->CopyTo() : nullptr;
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& record = static_cast<TEscherClientDataRecord&>(*copy);
  record.ClientData = std::move(data);
  if (record.ClientData) {
    if (NewDwgCache == DwgCache && NewDwgCache) {
      ReserveObjId(*NewDwgCache);
      record.ClientData->ArrangeId(NewDwgCache->MaxObjId);
    }
    record.ClientData->ArrangeCopyRowsAndCols(RowOfs, ColOfs);
  }
  return copy;
}

// Nothing is done while ids are below 0xFFFF and have never wrapped. Otherwise it finds the lowest
// object id no cached record uses and sets MaxObjId one below it. Example: ids 1, 2 and 4 in use
// give MaxObjId 2. All 65535 in use raises.
void ReserveObjId(TEscherDwgCache& Cache) {
  if (Cache.MaxObjId < 0xFFFF && !Cache.ObjIdsWrapped) return;
  std::vector<bool> used(0x10000, false);
  for (Integer i = 0; Cache.Obj && i < Cache.Obj->Count(); ++i) {
    auto* data = static_cast<TEscherClientDataRecord*>((*Cache.Obj)[i]);
    if (data->ClientData) used[data->ClientData->ObjectId()] = true;
  }
  for (Integer id = 1; id <= 0xFFFF; ++id)
    if (!used[static_cast<size_t>(id)]) {
      Cache.ObjIdsWrapped = true;
      Cache.MaxObjId = static_cast<Word>(id - 1);
      return;
    }
  RaiseXls(XlsMsg::TooManyEntries, {Int64{0x10000}, Int64{0xFFFF}});
}

// ---------------------------------------------------------------------------------------------
// Split-menu colours

std::unique_ptr<TEscherSplitMenuRecord> TEscherSplitMenuRecord::CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                               TEscherDwgCache* aDwgCache,
                                                                               TEscherContainerRecord* aParent) {
  // Builds the 16-byte split-menu atom from four fixed values with Pre 0x0040.
  auto r = std::make_unique<TEscherSplitMenuRecord>(Header(0x0040, EscherId::SplitMenu, 16), aDwgGroupCache, aDwgCache,
                                                    aParent);
  r->SetBuiltData(Cardinals({0x0800000D, 0x0800000C, 0x08000017, 0x100000F7}));
  return r;
}

// ---------------------------------------------------------------------------------------------
// The record for a header

std::unique_ptr<TEscherRecord> CreateEscherRecord(const TEscherRecordHeader& aEscherHeader,
                                                  TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                                  TEscherContainerRecord* aParent) {
  const TEscherRecordHeader& h = aEscherHeader;
  // Containers and atoms are told apart by Pre alone, so an unknown Id still gets the right
  // generic class.
  const bool container = TEscherRecord::IsContainer(h.Pre);
  // make takes a null pointer of the wanted type only to carry that type, and builds that record
  // with the shared arguments.
  auto make = [&](auto* typeTag) -> std::unique_ptr<TEscherRecord> {
    using T = std::remove_pointer_t<decltype(typeTag)>;
    return std::make_unique<T>(h, aDwgGroupCache, aDwgCache, aParent);
  };
  if (container) {
    switch (h.Id) {
      case EscherId::BStoreContainer: return make(static_cast<TEscherBStoreRecord*>(nullptr));
      case EscherId::SpgrContainer: return make(static_cast<TEscherSpgrContainerRecord*>(nullptr));
      case EscherId::SpContainer: return make(static_cast<TEscherSpContainerRecord*>(nullptr));
      case EscherId::SolverContainer: return make(static_cast<TEscherSolverContainerRecord*>(nullptr));
      default: return make(static_cast<TEscherContainerRecord*>(nullptr));
    }
  }
  switch (h.Id) {
    case EscherId::Dgg: return make(static_cast<TEscherDggRecord*>(nullptr));
    case EscherId::BSE: return make(static_cast<TEscherBSERecord*>(nullptr));
    case EscherId::Dg: return make(static_cast<TEscherDgRecord*>(nullptr));
    case EscherId::Sp: return make(static_cast<TEscherSPRecord*>(nullptr));
    case EscherId::OPT: return make(static_cast<TEscherOPTRecord*>(nullptr));
    case EscherId::ClientTextbox: return make(static_cast<TEscherClientTextBoxRecord*>(nullptr));
    case EscherId::ClientAnchor: return make(static_cast<TEscherClientAnchorRecord*>(nullptr));
    case EscherId::ClientData: return make(static_cast<TEscherClientDataRecord*>(nullptr));
    case EscherId::ConnectorRule: return make(static_cast<TEscherConnectorRuleRecord*>(nullptr));
    case EscherId::AlignRule: TEscherAlignRuleRecord::Refuse();
    case EscherId::ArcRule: return make(static_cast<TEscherArcRuleRecord*>(nullptr));
    case EscherId::CalloutRule: return make(static_cast<TEscherCalloutRuleRecord*>(nullptr));
    case EscherId::SplitMenu: return make(static_cast<TEscherSplitMenuRecord*>(nullptr));
    // Unknown atoms are kept as raw bytes, so they are written back unchanged.
    default: return make(static_cast<TEscherDataRecord*>(nullptr));
  }
}
