/*
 * Implements the record lists. A row's cell list keeps NUMBER and RK cells as plain slots and
 * makes record objects from them only when a caller asks for one. A single walk over that list
 * both counts the bytes and writes the cells, joining neighbouring joinable cells into one
 * MULRK-style run. The ROW list is indexed by row number and keeps a running byte total that every
 * replace and erase adjusts. The remaining code manages sheet visibility bits, keeps names in step
 * with inserted or deleted sheets, and looks up shared formulas by key.
 */
#include "xls/vavUBiffBaseRecordLists.h"

#include <bit>
#include <typeinfo>

#include "xls/vavUBiffCellRecords.h"

// ---------------------------------------------------------------------------------------------
// TCellRecordList

namespace {
bool IsRecord(const TCellSlot& s) { return s.Kind == TCellSlot::skRecord; }
Word RowOf(const TCellSlot& s) { return IsRecord(s) ? s.Record->Row() : s.Row; }
Word ColumnOf(const TCellSlot& s) { return IsRecord(s) ? s.Record->Column() : s.Col; }
// A record counts as RK only when its dynamic type is exactly TRKRecord; typeid does not match
// derived classes.
bool IsRK(const TCellSlot& s) { return s.Kind == TCellSlot::skRK || (IsRecord(s) && typeid(*s.Record) == typeid(TRKRecord)); }

// The record of a number kept by value, with the same bits.
std::unique_ptr<TCellRecord> MakeRecord(const TCellSlot& s) {
  if (s.Kind == TCellSlot::skRK) {
    // The data holds row, column and XF in bytes 0..5, then the value at offset 6: 4 RK bytes
    // (size 10) or 8 double bytes (size 14). Any kind other than skRK is made a NUMBER.
    auto r = TCellRecord::CreateFromData<TRKRecord>(BiffCellId::RK, 10, s.Row, s.Col, s.XF);
    SetCardinal(r->Data, 6, s.RK);
    return r;
  }
  auto r = TCellRecord::CreateFromData<TNumberRecord>(BiffCellId::NUMBER, 14, s.Row, s.Col, s.XF);
  SetDouble(r->Data, 6, s.Number);
  return r;
}

// Bytes of a cell kept by value as written: alone, or first, middle or last of a MULRK.
constexpr Int64 RKSize = 14, NumberSize = 18, RKFirstSize = 14, RKMidSize = 6, RKLastSize = 8;

// Little-endian: 0x1234 is written as 0x34 then 0x12, and At moves past both bytes.
void PutWord(Byte*& At, Word Value) {
  At[0] = static_cast<Byte>(Value);
  At[1] = static_cast<Byte>(Value >> 8);
  At += 2;
}
// Low word first, so the four bytes come out little-endian.
void PutCardinal(Byte*& At, Cardinal Value) {
  PutWord(At, static_cast<Word>(Value));
  PutWord(At, static_cast<Word>(Value >> 16));
}

void SaveSlot(TOle2File& Out, const TCellSlot& s) {
  // Sized for the larger NUMBER record: a 4-byte header plus 14 data bytes. An RK record uses 4 +
  // 10 = 14 of them.
  Byte buffer[NumberSize];
  Byte* at = buffer;
  PutWord(at, s.Kind == TCellSlot::skRK ? BiffCellId::RK : BiffCellId::NUMBER);
  PutWord(at, s.Kind == TCellSlot::skRK ? 10 : 14);
  PutWord(at, s.Row);
  PutWord(at, s.Col);
  PutWord(at, s.XF);
  if (s.Kind == TCellSlot::skRK) {
    PutCardinal(at, s.RK);
  } else {
    // bit_cast writes the exact IEEE bits, including NaN payloads, low half first.
    const uint64_t bits = std::bit_cast<uint64_t>(s.Number);
    PutCardinal(at, static_cast<Cardinal>(bits));
    PutCardinal(at, static_cast<Cardinal>(bits >> 32));
  }
  Out.WriteMem(buffer, at - buffer);
}

// The part of a MULRK a cell writes: 0 first, 1 middle, 2 last.
void SaveMulPart(TOle2File& Out, const TCellSlot& s, int Part, Word JoinedRecordSize) {
  // Record cells write their own MULRK part and receive the run size only when they come first.
  if (IsRecord(s)) {
    if (Part == 0) s.Record->SaveFirstMul(Out, JoinedRecordSize);
    else if (Part == 1) s.Record->SaveMidMul(Out);
    else s.Record->SaveLastMul(Out);
    return;
  }
  // A first part is id, length, row, column, XF and RK (14 bytes); a middle part is XF and RK (6);
  // a last part adds the column at the end (8).
  Byte buffer[RKFirstSize];
  Byte* at = buffer;
  if (Part == 0) {
    PutWord(at, BiffCellId::MULRK);
    // The length field leaves out the 4-byte id and length header. For a run of 28 bytes it holds
    // 24.
    PutWord(at, static_cast<Word>(JoinedRecordSize - 4));
    PutWord(at, s.Row);
    PutWord(at, s.Col);
  }
  PutWord(at, s.XF);
  PutCardinal(at, s.RK);
  // The last cell's own column closes the run as its final column.
  if (Part == 2) PutWord(at, s.Col);
  Out.WriteMem(buffer, at - buffer);
}

Int64 MulPartSize(const TCellSlot& s, int Part) {
  if (IsRecord(s)) return Part == 0 ? s.Record->TotalSizeFirst() : Part == 1 ? s.Record->TotalSizeMid() : s.Record->TotalSizeLast();
  return Part == 0 ? RKFirstSize : Part == 1 ? RKMidSize : RKLastSize;
}

// Two records decide for themselves. In any other pairing, both cells must be RK in adjacent
// columns with Next no further right than MaxCol. For example, a TRKRecord in column 3 and an RK
// slot in column 4 join when MaxCol ≥ 4.
bool CanJoin(const TCellSlot& s, const TCellSlot& Next, Integer MaxCol) {
  if (IsRecord(s) && IsRecord(Next)) return s.Record->CanJoinNext(Next.Record, MaxCol);
  return IsRK(s) && IsRK(Next) && ColumnOf(Next) == ColumnOf(s) + 1 && ColumnOf(Next) <= MaxCol;
}

// The slot takes the pointer from the unique_ptr. From here on, Delete, Clear or the destructor
// frees it. Row, column and XF are zeroed because the record holds them.
TCellSlot RecordSlot(std::unique_ptr<TCellRecord> Item) {
  TCellSlot s;
  s.Record = Item.release();
  s.Row = s.Col = s.XF = 0;
  s.Kind = TCellSlot::skRecord;
  return s;
}
}  // namespace

// Although this method is const, it replaces a by-value slot in the mutable FItems with its
// record. Later calls therefore return the same pointer. at() throws on a bad index.
TCellRecord* TCellRecordList::operator[](Integer Index) const {
  TCellSlot& s = FItems.at(static_cast<size_t>(Index));
  if (!IsRecord(s)) s = RecordSlot(MakeRecord(s));
  return s.Record;
}

// Read from the slot, or from the record, without making a record.
Word TCellRecordList::ColumnAt(Integer Index) const { return ColumnOf(FItems.at(static_cast<size_t>(Index))); }

Word TCellRecordList::XFAt(Integer Index) const {
  const TCellSlot& s = FItems.at(static_cast<size_t>(Index));
  return IsRecord(s) ? s.Record->XF() : s.XF;
}

void TCellRecordList::SetXFAt(Integer Index, Word Value) {
  TCellSlot& s = FItems.at(static_cast<size_t>(Index));
  if (IsRecord(s)) s.Record->SetXF(Value);
  else s.XF = Value;
}

TCellRecord* TCellRecordList::RecordAt(Integer Index) const {
  const TCellSlot& s = FItems.at(static_cast<size_t>(Index));
  return IsRecord(s) ? s.Record : nullptr;
}

// RK slots are decoded on each call, NUMBER slots return their stored double, and records go
// through their value.
double TCellRecordList::NumberAt(Integer Index) const {
  const TCellSlot& s = FItems.at(static_cast<size_t>(Index));
  if (IsRecord(s)) return s.Record->GetValue().AsDouble();
  return s.Kind == TCellSlot::skRK ? DecodeRK(s.RK) : s.Number;
}

// A null Item is not stored. The returned index is then simply the last slot's.
Integer TCellRecordList::Add(std::unique_ptr<TCellRecord> Item) {
  if (Item) {
    FItems.push_back(RecordSlot(std::move(Item)));
    Sorted = false;
  }
  return Count() - 1;
}

void TCellRecordList::AddNumber(Word aRow, Word aCol, Word aXF, double Value) {
  TCellSlot s;
  s.Number = Value;
  AddValue(s, aRow, aCol, aXF, TCellSlot::skNumber);
}

void TCellRecordList::AddRK(Word aRow, Word aCol, Word aXF, Cardinal RK) {
  TCellSlot s;
  s.RK = RK;
  AddValue(s, aRow, aCol, aXF, TCellSlot::skRK);
}

// The slot arrives by value with only its value field set; the position and kind are filled here.
void TCellRecordList::AddValue(TCellSlot Slot, Word aRow, Word aCol, Word aXF, TCellSlot::TKind Kind) {
  Slot.Row = aRow;
  Slot.Col = aCol;
  Slot.XF = aXF;
  Slot.Kind = Kind;
  FItems.push_back(Slot);
  Sorted = false;
}

// A null Item is ignored.
void TCellRecordList::Insert(Integer Index, std::unique_ptr<TCellRecord> Item) {
  if (Item) FItems.insert(FItems.begin() + Index, RecordSlot(std::move(Item)));
}

void TCellRecordList::Delete(Integer Index) {
  auto it = FItems.begin() + Index;
  // Only record slots own memory; by-value slots have nothing to free.
  if (IsRecord(*it)) delete it->Record;
  FItems.erase(it);
}

std::unique_ptr<TCellRecord> TCellRecordList::Extract(Integer Index) {
  // Going through operator[] first turns a by-value number into a record. The unique_ptr then owns
  // it, and erasing the slot does not free it.
  std::unique_ptr<TCellRecord> item((*this)[Index]);
  FItems.erase(FItems.begin() + Index);
  return item;
}

void TCellRecordList::Clear() {
  // Runs before clear() so that owned records are not leaked.
  for (TCellSlot& s : FItems)
    if (IsRecord(s)) delete s.Record;
  FItems.clear();
}

void TCellRecordList::Sort() {
  // Stable, so cells with equal columns keep their insertion order.
  const auto byColumn = [](const TCellSlot& a, const TCellSlot& b) { return ColumnOf(a) < ColumnOf(b); };
  // A row read from a file is in order already; the stable sort would take a buffer for it.
  if (!std::is_sorted(FItems.begin(), FItems.end(), byColumn)) std::stable_sort(FItems.begin(), FItems.end(), byColumn);
  Sorted = true;
}

bool TCellRecordList::Find(Integer aColumn, Integer& Index) {
  if (!Sorted) Sort();
  // lower_bound returns the first slot whose column is not less than aColumn. With columns 1, 3,
  // 5, finding 4 gives Index 2 and false.
  const auto at = std::lower_bound(FItems.begin(), FItems.end(), aColumn,
                                   [](const TCellSlot& s, Integer c) { return ColumnOf(s) < c; });
  Index = static_cast<Integer>(at - FItems.begin());
  return at != FItems.end() && ColumnOf(*at) == aColumn;
}

void TCellRecordList::CopyFrom(const TCellRecordList* aList) {
  if (!aList) return;
  FItems.reserve(FItems.size() + aList->FItems.size());
  for (const TCellSlot& s : aList->FItems) {
    // Records are deep-copied with DoCopyTo. By-value slots hold no pointer, so copying the struct
    // is enough.
    if (IsRecord(s)) Add(std::unique_ptr<TCellRecord>(static_cast<TCellRecord*>(s.Record->DoCopyTo().release())));
    else {
      FItems.push_back(s);
      Sorted = false;
    }
  }
}

void TCellRecordList::MakeRecords() {
  // The call is made only for the side effect of operator[], which turns every slot into a record.
  for (Integer i = 0; i < Count(); ++i) (*this)[i];
}

void TCellRecordList::ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) {
  // The loop below dereferences s.Record on every slot, so every slot has to be a record first.
  MakeRecords();
  for (TCellSlot& s : FItems) s.Record->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

void TCellRecordList::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                               const TSheetInfo& SheetInfo) {
  MakeRecords();
  for (TCellSlot& s : FItems) s.Record->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

Int64 TCellRecordList::Walk(TOle2File* DataStream, const TXlsCellRange& CellRange, bool NeedsRecalc) const {
  const size_t n = FItems.size();
  // The row number is read from the first cell. If that row lies outside Top..Bottom, nothing is
  // written or counted.
  if (n == 0) return 0;
  const Integer row = RowOf(FItems.front());
  if (row < CellRange.Top || row > CellRange.Bottom) return 0;

  Int64 size = 0;
  for (size_t i = 0; i < n; ++i) {
    const TCellSlot& cell = FItems[i];
    const Integer col = ColumnOf(cell);
    if (col < CellRange.Left || col > CellRange.Right) continue;
    // A cell stands alone when it is the last one or cannot join its successor. Passing Right as
    // MaxCol stops a run at the range's right edge.
    if (i + 1 >= n || !CanJoin(cell, FItems[i + 1], CellRange.Right)) {
      if (IsRecord(cell)) {
        if (DataStream) cell.Record->SaveToStream(*DataStream);
        size += cell.Record->FixTotalSize(NeedsRecalc);
      } else {
        if (DataStream) SaveSlot(*DataStream, cell);
        // 4-byte header plus 10 RK bytes, or plus 14 NUMBER bytes.
        size += cell.Kind == TCellSlot::skRK ? RKSize : NumberSize;
      }
      continue;
    }
    // A run: first, middle cells that still join their successor, and the one that ends it.
    size_t last = i + 1;
    while (last + 1 < n && CanJoin(FItems[last], FItems[last + 1], CellRange.Right)) ++last;
    // The run's total must be known before the first part is written, because its length field
    // carries it. RK slots in columns 2, 3 and 4 give 14 + 6 + 8 = 28.
    Int64 runSize = MulPartSize(cell, 0);
    for (size_t k = i + 1; k < last; ++k) runSize += MulPartSize(FItems[k], 1);
    runSize += MulPartSize(FItems[last], 2);
    if (DataStream) {
      SaveMulPart(*DataStream, cell, 0, static_cast<Word>(runSize));
      for (size_t k = i + 1; k < last; ++k) SaveMulPart(*DataStream, FItems[k], 1, 0);
      SaveMulPart(*DataStream, FItems[last], 2, 0);
    }
    size += runSize;
    // The loop's ++i then moves past the whole run.
    i = last;
  }
  return size;
}

// ---------------------------------------------------------------------------------------------
// TRowRecordList

void TRowRecordList::SetItem(Integer Index, std::unique_ptr<TRowRecord> Item) {
  // The old record's size is taken off before it is freed, and the new one's added, so FTotalSize
  // stays the sum over stored rows.
  if (const TRowRecord* old = FItems.Get(Index)) FTotalSize -= old->TotalSize();
  if (Item) FTotalSize += Item->TotalSize();
  // A null item beyond Count() is not stored, so the list does not grow for nothing.
  if (Item || Index < Count()) FItems.Set(Index, std::move(Item));
}

void TRowRecordList::EraseRows(Integer Row, Integer Number) {
  // Next skips rows without a record, so only real records are taken off the total before the
  // erase.
  for (Integer r = FItems.Next(Row); r < Row + Number && r < Count(); r = FItems.Next(r + 1))
    FTotalSize -= FItems.Get(r)->TotalSize();
  FItems.Erase(Row, Number);
}

void TRowRecordList::CopyFrom(const TRowRecordList* aList) {
  if (!aList) return;
  const Integer base = Count();
  for (auto it = aList->FItems.begin(); it != aList->FItems.end(); ++it)
    SetItem(base + it.Row(), std::unique_ptr<TRowRecord>(static_cast<TRowRecord*>((*it)->DoCopyTo().release())));
  FItems.Resize(base + aList->Count());
}

Integer TRowRecordList::AddRecord(std::unique_ptr<TRowRecord> aRecord) {
  const Integer row = aRecord->Row();
  // Each record goes in at its own Row() number.
  if (HasRow(row)) RaiseXls(XlsMsg::DuplicatedRow);
  SetItem(row, std::move(aRecord));
  return row;
}

TRowRecord* TRowRecordList::Row(Integer Index) const {
  if (!HasRow(Index)) RaiseXls(XlsMsg::MissingRow, {Int64{Index}});
  return FItems.Get(Index);
}

void TRowRecordList::AddRow(Integer Index) {
  // Row numbers run from 0 to MaxRow; anything else raises before a record is made.
  if (Index < 0 || Index > TBaseRowColRecord::MaxRow) RaiseXls(XlsMsg::InvalidRow, {Int64{Index}});
  if (!HasRow(Index)) AddRecord(TRowRecord::CreateStandard(static_cast<Word>(Index)));
}

void TRowRecordList::SetRowHeight(Integer aRow, Word Height) {
  // AddRow guarantees a record exists, so Row() cannot raise here. Setting a height marks the row
  // as manual.
  AddRow(aRow);
  TRowRecord* r = Row(aRow);
  r->SetHeight(Height);
  r->ManualHeight();
}

void TRowRecordList::AutoRowHeight(Integer aRow, bool Value) {
  // A row without a record is left alone; it already reads as auto height.
  if (!HasRow(aRow)) return;
  if (Value) Row(aRow)->AutoHeight();
  else Row(aRow)->ManualHeight();
}

void TRowRecordList::DeleteRows(Integer aRow, Integer aRowCount, const TSheetInfo& SheetInfo) {
  // The rows are erased first. Every row that remains at or after aRow then has its references
  // moved back by aRowCount.
  EraseRows(aRow, aRowCount);
  for (Integer i = NextRow(aRow); i < Count(); i = NextRow(i + 1))
    FItems.Get(i)->ArrangeInsertRowsAndCols(aRow, -aRowCount, 0, 0, SheetInfo);
}

void TRowRecordList::InsertAndCopyRows(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aCount,
                                       const TSheetInfo& SheetInfo) {
  // The rows are copied before anything moves, so a destination inside them (or before them)
  // copies them as they were.
  std::vector<std::pair<Integer, std::unique_ptr<TRowRecord>>> block;
  // Copies are keyed by offset from FirstRow, and rows without a record are skipped.
  for (Integer r = NextRow(FirstRow); r <= LastRow && r < Count(); r = NextRow(r + 1))
    block.emplace_back(r - FirstRow, static_cast<TRowRecord*>(Row(r)->DoCopyTo().release()));
  const Integer n = LastRow - FirstRow + 1;
  // Rows at or after DestRow are adjusted for n·aCount new rows before Insert moves them down.
  // With FirstRow 2, LastRow 3, DestRow 5 and aCount 2, four rows open at 5..8.
  for (Integer i = NextRow(DestRow); i < Count(); i = NextRow(i + 1))
    FItems.Get(i)->ArrangeInsertRowsAndCols(DestRow, n * aCount, 0, 0, SheetInfo);
  FItems.Insert(DestRow, n * aCount);
  for (Integer k = 0; k < aCount; ++k)
    for (const auto& [offset, source] : block) {
      // Copy k of the block starts at DestRow + k·n, so the example fills rows 5, 6, 7 and 8.
      const Integer dest = DestRow + k * n + offset;
      std::unique_ptr<TRowRecord> copy(static_cast<TRowRecord*>(source->DoCopyTo().release()));
      copy->SetRow(static_cast<Word>(dest));
      SetItem(dest, std::move(copy));
    }
}

void TRowRecordList::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                              const TSheetInfo& SheetInfo) {
  // Iteration visits only the rows that have a record.
  for (const auto& r : FItems) r->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

Int64 TRowRecordList::TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) const {
  // A range whose bottom is above its top counts nothing.
  if (CellRange.Bottom < CellRange.Top) return 0;
  Int64 size = 0;
  for (Integer r = NextRow(CellRange.Top); r <= CellRange.Bottom && r < Count(); r = NextRow(r + 1))
    size += FItems.Get(r)->FixTotalSize(NeedsRecalc);
  return size;
}

void TRowRecordList::CalcGuts(TGutsRecord& Guts) const {
  Integer level = 0;
  // The low three option bits are the row's outline level. With no rows, the level is 0.
  for (const auto& r : FItems) level = std::max<Integer>(level, r->Options() & 7);
  Guts.SetRowLevel(level);
}

// ---------------------------------------------------------------------------------------------
// TBoundSheetRecordList

void TBoundSheetRecordList::SetSheetName(Integer Index, const WideString& Name) {
  TBoundSheetRecord* r = (*this)[Index];
  // The record changes in place with no Notify, so the size difference is passed to AdaptSize by
  // hand.
  const Integer before = r->TotalSize();
  r->SetSheetName(Name);
  AdaptSize(r->TotalSize() - before);
}

TXlsSheetVisible TBoundSheetRecordList::SheetVisible(Integer Index) const {
  // Only the low two bits count. A value of 3 reads as visible, as 0 does.
  switch ((*this)[Index]->OptionFlags() & 3) {
    case 1: return TXlsSheetVisible::sv_Hidden;
    case 2: return TXlsSheetVisible::sv_VeryHidden;
    default: return TXlsSheetVisible::sv_Visible;
  }
}

void TBoundSheetRecordList::SetSheetVisible(Integer Index, TXlsSheetVisible Value) {
  TBoundSheetRecord* r = (*this)[Index];
  Word bits = Value == TXlsSheetVisible::sv_Hidden ? 1 : (Value == TXlsSheetVisible::sv_VeryHidden ? 2 : 0);
  // The two visibility bits are cleared and the other option bits kept.
  r->SetOptionFlags(static_cast<Word>((r->OptionFlags() & ~3) | bits));
}

// ---------------------------------------------------------------------------------------------
// TSubListRecord

std::unique_ptr<TBaseRecord> TSubListRecord::DoCopyTo() const { throw EAssertionFailed("Sublist record can't be copied"); }

void TSubListRecord::SaveToStream(TOle2File& Workbook) const {
  // A null sublist saves nothing.
  if (FSubList) FSubList->SaveToStream(Workbook);
}

// ---------------------------------------------------------------------------------------------
// TNameRecordList

Int64 TNameRecordList::TotalSize() const {
  Int64 size = 0;
  // Empty entries are skipped.
  for (const auto& r : FItems)
    if (r) size += r->TotalSize();
  return size;
}

void TNameRecordList::ArrangeInsertRowsAndCols(Integer InsRow, Integer aRowCount, Integer InsCol, Integer aColCount,
                                               const TSheetInfo& SheetInfo) {
  for (auto& r : FItems)
    if (r) r->ArrangeInsertRowsAndCols(InsRow, aRowCount, InsCol, aColCount, SheetInfo);
}

void TNameRecordList::CheckArrangeInsertRowsAndCols(Integer InsRow, Integer aRowCount, Integer InsCol, Integer aColCount,
                                                    const TSheetInfo& SheetInfo) const {
  for (const auto& r : FItems)
    if (r) TNameRecord(*r).ArrangeInsertRowsAndCols(InsRow, aRowCount, InsCol, aColCount, SheetInfo);
}

void TNameRecordList::DeleteSheets(Integer SheetIndex, Integer SheetCount) {
  // The loop runs backwards so that Delete(i) never shifts an index still to be visited.
  for (Integer i = Count() - 1; i >= 0; --i) {
    TNameRecord* name = FItems[static_cast<size_t>(i)].get();
    if (!name) continue;
    const Integer sheet = name->RangeSheet();
    if (sheet >= SheetIndex && sheet < SheetIndex + SheetCount) Delete(i);
    else name->ArrangeInsertSheets(SheetIndex, -SheetCount);
  }
}

namespace {
// The names a copy of sheet CopyFrom copies: those local to it and workbook names pointing at it.
bool CopiedWithSheet(const TNameRecord& Name, Integer CopyFrom, const TSheetInfo& SheetInfo) {
  const Integer sheet = Name.RangeSheet();
  // A CopyFrom of -1 copies nothing. A workbook name, with RangeSheet -1, is copied only when it
  // refers to a non-negative FormulaSheet.
  return CopyFrom >= 0 && (sheet == CopyFrom || (sheet == -1 && Name.RefersToSheet(SheetInfo.GetSheet) == SheetInfo.FormulaSheet &&
                                                 SheetInfo.FormulaSheet >= 0));
}
}  // namespace

void TNameRecordList::CheckInsertSheets(Integer CopyFrom, Integer BeforeSheet, const TSheetInfo& SheetInfo) const {
  // Works on copies of both the info and each name, so neither the caller's info nor the list
  // changes.
  TSheetInfo info = SheetInfo;
  info.InsSheet = BeforeSheet;
  // Without the link table's callback the walk adds no sheet reference to it.
  info.SetSheet = nullptr;
  for (const auto& r : FItems)
    if (r && CopiedWithSheet(*r, CopyFrom, SheetInfo)) TNameRecord(*r).ArrangeCopySheet(info);
}

void TNameRecordList::InsertSheets(Integer CopyFrom, Integer BeforeSheet, Integer SheetCount,
                                   const TSheetInfo& SheetInfo) {
  // Count is taken before the loop. Copies appended during it are therefore not visited, and not
  // shifted again after ArrangeCopySheet placed them.
  const Integer n = Count();
  for (Integer i = 0; i < n; ++i) {
    TNameRecord* name = FItems[static_cast<size_t>(i)].get();
    if (!name) continue;
    const bool copied = CopiedWithSheet(*name, CopyFrom, SheetInfo);
    if (copied)
      for (Integer k = 0; k < SheetCount; ++k) {
        auto copy = std::make_unique<TNameRecord>(*name);
        TSheetInfo info = SheetInfo;
        // Copy k goes to the k-th new sheet.
        info.InsSheet = BeforeSheet + k;
        copy->ArrangeCopySheet(info);
        Add(std::move(copy));
        name = FItems[static_cast<size_t>(i)].get();
      }
    // Every name that was there before, copied or not, shifts for the inserted sheets.
    name->ArrangeInsertSheets(BeforeSheet, SheetCount);
  }
}

// ---------------------------------------------------------------------------------------------
// TShrFmlaRecordList

void TShrFmlaRecordList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    // Null entries sort as key 0. The sort is stable, so equal keys keep their order.
    return (a ? a->Key : 0) < (b ? b->Key : 0);
  });
  Sorted = true;
}

bool TShrFmlaRecordList::Find(Cardinal aKey, Integer& Index) {
  if (!Sorted) Sort();
  Integer lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    // Midpoint without overflow. When the key is absent, lo ends at its insertion point: keys 10,
    // 20, 30 and a search for 25 give Index 2.
    const Integer mid = lo + (hi - lo) / 2;
    const Cardinal k = FItems[static_cast<size_t>(mid)] ? FItems[static_cast<size_t>(mid)]->Key : 0;
    if (k == aKey) {
      Index = mid;
      return true;
    }
    if (k < aKey) lo = mid + 1;
    else hi = mid - 1;
  }
  Index = lo;
  return false;
}
