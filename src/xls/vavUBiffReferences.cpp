/*
 * Keeps the workbook's link table in memory: SUPBOOK records, each owning the EXTERNNAME records
 * read after it, and a flat list of EXTERNSHEET entries that point at a SUPBOOK by index. Loading
 * feeds records in file order through AddSupBook, AddExternName and AddExternRef, so a name always
 * attaches to the last SUPBOOK added. LocalSupBook is the shared state that ties entries to this
 * workbook: AddSheet creates the own SUPBOOK when it is missing, GetSheet, IsDeletedSheet and
 * InsertSheets act only on entries with that index, and Restore rolls it back together with both
 * lists. Saving writes the SUPBOOKs, then the entries as one EXTERNSHEET record split into
 * CONTINUE records, and TotalSize counts the same bytes.
 */
#include "xls/vavUBiffReferences.h"

#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBiffStrings.h"
#include "xls/vavUWorkbookGlobals.h"

namespace {
// The highest sheet number MovedSheet accepts; a result above it raises TooManyEntries instead of
// being cut down to a Word.
constexpr Integer MaxSheets = 65000;
// Marks a span end whose sheet was deleted; InsertSheets writes it and IsDeletedSheet looks for
// it.
constexpr Word DeletedSheet = 0xFFFF;

// Reports the valid range as 0..Count-1, so with an empty list the reported upper bound is -1.
[[noreturn]] void OutOfRange(Integer Index, const char* Property, Integer Count) {
  RaiseXls(XlsMsg::IndexOutOfRange, {Int64{Index}, String(Property), Int64{0}, Int64{Count - 1}});
}

// A sheet number moved by Count, refused beyond the sheets a workbook can hold.
Word MovedSheet(Integer Sheet, Integer Count) {
  // Example: a SUPBOOK of 3 sheets with 2 inserted gives 5; 3 sheets with Count -4 gives -1 and
  // raises.
  const Integer moved = Sheet + Count;
  if (moved < 0 || moved > MaxSheets) RaiseXls(XlsMsg::TooManyEntries, {Int64{moved}, Int64{MaxSheets}});
  return static_cast<Word>(moved);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TExternNameRecord

Integer TExternNameRecord::NameLength() const { return DataSize() > 6 ? Data[6] : 0; }

WideString TExternNameRecord::Name() const {
  // The length at offset 6 and the option byte at 7 lay out as a string with a 1-byte count.
  Int64 length = 0;
  WideString text;
  // The decoder also fills length, but only the text is returned.
  DecodeStringAt(false, Data, 6, length, text);
  return text;
}

// ---------------------------------------------------------------------------------------------
// TSupBookRecord

TSupBookRecord::TSupBookRecord(Word aId, ArrayOfByte aData) : TBaseRecord(aId, std::move(aData)) {}

// The owned EXTERNNAME list is copied too, so a copied SUPBOOK saves and sizes with the same
// names.
TSupBookRecord::TSupBookRecord(const TSupBookRecord& Other) : TBaseRecord(Other) {
  FExternNameList.CopyFrom(&Other.FExternNameList);
}

std::unique_ptr<TSupBookRecord> TSupBookRecord::CreateEmpty(Integer SheetCount) {
  ArrayOfByte data(4);
  // Four bytes: the sheet count, then the word 0x0401 that IsLocal tests, so the new record counts
  // as the own workbook.
  SetWord(data, 0, static_cast<Word>(SheetCount));
  SetWord(data, 2, 0x0401);
  return std::make_unique<TSupBookRecord>(BiffReferenceId::SUPBOOK, std::move(data));
}

std::unique_ptr<TBaseRecord> TSupBookRecord::DoCopyTo() const { return std::make_unique<TSupBookRecord>(*this); }

// The names are written straight after their SUPBOOK, the same order AddExternName collects them
// in while loading.
void TSupBookRecord::SaveToStream(TOle2File& Workbook) const {
  TBaseRecord::SaveToStream(Workbook);
  FExternNameList.SaveToStream(Workbook);
}

Integer TSupBookRecord::TotalSize() const {
  return TBaseRecord::TotalSize() + static_cast<Integer>(FExternNameList.TotalSize());
}

// Each name adds its own size without headers, matching what TotalSize adds with headers.
Integer TSupBookRecord::TotalSizeNoHeaders() const {
  Integer size = TBaseRecord::TotalSizeNoHeaders();
  for (Integer i = 0; i < FExternNameList.Count(); ++i) size += FExternNameList[i]->TotalSizeNoHeaders();
  return size;
}

// Only a record of exactly four bytes ending in 0x0401 is the own kind; a longer record is read as
// an external book.
bool TSupBookRecord::IsLocal() const { return DataSize() == 4 && GetWord(Data, 2) == 0x0401; }

bool TSupBookRecord::IsAddIn() const { return DataSize() == 4 && GetWord(Data, 2) == 0x3A01; }

// With under two bytes the count reads 0, which makes SheetName empty for every index.
Integer TSupBookRecord::SheetCount() const { return DataSize() >= 2 ? GetWord(Data, 0) : 0; }

WideString TSupBookRecord::BookName() const {
  if (IsLocal() || IsAddIn() || DataSize() < 2) return WideString();
  const TBaseRecord* at = this;
  Integer ofs = 2;
  // The file name is the first string after the sheet-count word; its first character chooses the
  // form: 0x00 or 0x02 give no path, anything but 0x01 is returned as stored.
  const WideString encoded = TExcelString(2, at, ofs).Value();
  if (encoded.empty() || encoded[0] == 0x00 || encoded[0] == 0x02) return WideString();
  if (encoded[0] != 0x01) return encoded;
  // An encoded path: control characters stand for the path's separators.
  WideString out;
  for (size_t i = 1; i < encoded.size(); ++i) {
    const char16_t c = encoded[i];
    // A 0x01 with nothing after it falls to the last branch and is copied unchanged.
    if (c == 0x01 && i + 1 < encoded.size()) {
      const char16_t next = encoded[++i];
      if (next == u'@') out += u"\\\\";
      else out += WideString(1, next) + u":\\";
    } else if (c == 0x02 || c == 0x03) {
      out += u'\\';
    } else if (c == 0x04) {
      out += u"..\\";
    } else {
      out += c;
    }
  }
  return out;
}

WideString TSupBookRecord::SheetName(Integer Index, const TWorkbookGlobals& Globals) const {
  // The 0xFFFF deleted marker always lands here, since a count read from a Word never exceeds it.
  if (Index < 0 || Index >= SheetCount()) return WideString();
  // The own workbook's names come from the live globals, not from the record.
  if (IsLocal()) return Index < Globals.SheetCount() ? Globals.GetSheetName(Index) : WideString();
  if (IsAddIn()) return WideString();
  const TBaseRecord* at = this;
  Integer ofs = 2;
  TExcelString(2, at, ofs);  // the file name
  // Sheet names follow the file name as 2-byte-count strings; each skipped one only moves ofs.
  // Example: Index 2 skips the file name and two sheet names, then reads the third.
  for (Integer i = 0; i < Index; ++i) TExcelString(2, at, ofs);
  return TExcelString(2, at, ofs).Value();
}

// Example: 4 sheets and Count -1 store 3.
void TSupBookRecord::InsertSheets(Integer Count) { SetWord(Data, 0, MovedSheet(SheetCount(), Count)); }

void TSupBookRecord::AddExternName(std::unique_ptr<TExternNameRecord> aRecord) {
  FExternNameList.Add(std::move(aRecord));
}

Int64 TSupBookRecordList::TotalSize() const {
  Int64 size = 0;
  // Null slots are skipped; each SUPBOOK's size already includes its extern names.
  for (const auto& r : FItems)
    if (r) size += r->TotalSize();
  return size;
}

void TExternRef::SaveToStream(TOle2File& DataStream) const {
  // Six bytes per entry, in the order AddExternRef reads them.
  DataStream.Write16(SupBookRecord);
  DataStream.Write16(FirstSheet);
  DataStream.Write16(LastSheet);
}

// ---------------------------------------------------------------------------------------------
// TReferences: loading

void TReferences::Clear() {
  FSupBooks.Clear();
  FExternRefs.Clear();
  // With -1, the next AddSheet creates a fresh own SUPBOOK.
  LocalSupBook = -1;
}

void TReferences::AddSupBook(std::unique_ptr<TSupBookRecord> aRecord) {
  // Asked before the move, since aRecord is empty afterwards; a later local SUPBOOK takes over
  // LocalSupBook from an earlier one.
  const bool local = aRecord->IsLocal();
  const Integer index = FSupBooks.Add(std::move(aRecord));
  if (local) LocalSupBook = index;
}

void TReferences::AddExternName(std::unique_ptr<TExternNameRecord> aRecord) {
  if (FSupBooks.Count() == 0) RaiseXls(XlsMsg::ExcelInvalid);
  // The name goes to the most recently added SUPBOOK, so loading must keep file order.
  FSupBooks[FSupBooks.Count() - 1]->AddExternName(std::move(aRecord));
}

void TReferences::AddExternRef(const TBaseRecord& aRecord) {
  const TBaseRecord* at = &aRecord;
  Integer ofs = 0;
  Byte count[2];
  // ReadContinuedMem moves at and ofs across CONTINUE records, so an entry split between records
  // still reads as six bytes. Example: a count of 2 reads 2 + 2 * 6 = 14 bytes.
  ReadContinuedMem(at, ofs, 2, count);
  const Integer n = count[0] | (count[1] << 8);
  for (Integer i = 0; i < n; ++i) {
    Byte entry[6];
    ReadContinuedMem(at, ofs, 6, entry);
    auto ref = std::make_unique<TExternRef>();
    ref->SupBookRecord = GetWord(entry, 0);
    ref->FirstSheet = GetWord(entry, 2);
    ref->LastSheet = GetWord(entry, 4);
    FExternRefs.Add(std::move(ref));
  }
}

// ---------------------------------------------------------------------------------------------
// TReferences: entries

const TExternRef& TReferences::Entry(Integer Index) const {
  if (Index < 0 || Index >= FExternRefs.Count()) OutOfRange(Index, "Sheet Reference", FExternRefs.Count());
  return *FExternRefs[Index];
}

const TSupBookRecord& TReferences::SupBookOf(const TExternRef& Ref) const {
  // The index is unsigned, so only the upper bound needs a check; an entry from the file naming a
  // missing SUPBOOK raises here.
  if (Ref.SupBookRecord >= FSupBooks.Count()) OutOfRange(Ref.SupBookRecord, "idx", FSupBooks.Count());
  return *FSupBooks[Ref.SupBookRecord];
}

Integer TReferences::AddSheet(Integer SheetCount, Integer FirstSheet, Integer LastSheet) {
  // Repeated references to the same span share one entry. Example: two formulas on the third sheet
  // both get the index of the entry (local, 2, 2).
  if (LocalSupBook < 0) AddSupBook(TSupBookRecord::CreateEmpty(SheetCount));
  for (Integer i = 0; i < FExternRefs.Count(); ++i) {
    const TExternRef& r = *FExternRefs[i];
    if (r.SupBookRecord == LocalSupBook && r.FirstSheet == FirstSheet && r.LastSheet == LastSheet) return i;
  }
  // The count of entries stays within 0xFFFF; the message reports the count this addition would
  // reach.
  if (FExternRefs.Count() >= 0xFFFF) RaiseXls(XlsMsg::TooManyEntries, {Int64{FExternRefs.Count() + 1}, Int64{0xFFFF}});
  auto ref = std::make_unique<TExternRef>();
  ref->SupBookRecord = static_cast<Word>(LocalSupBook);
  ref->FirstSheet = static_cast<Word>(FirstSheet);
  ref->LastSheet = static_cast<Word>(LastSheet);
  return FExternRefs.Add(std::move(ref));
}

void TReferences::Restore(const TMark& M) {
  while (FExternRefs.Count() > M.ExternRefs) FExternRefs.Delete(FExternRefs.Count() - 1);
  while (FSupBooks.Count() > M.SupBooks) FSupBooks.Delete(FSupBooks.Count() - 1);
  // Entries and SUPBOOKs appended after the mark are removed from the end, and LocalSupBook
  // returns to its marked value, undoing an own SUPBOOK that AddSheet created.
  LocalSupBook = M.LocalSupBook;
}

Integer TReferences::SetSheet(Integer Sheet) {
  // Only a formula that already points into this workbook asks, so its SUPBOOK exists.
  if (LocalSupBook < 0) RaiseXls(XlsMsg::ExcelInvalid);
  // The stored sheet count matters to AddSheet only when the own SUPBOOK is missing, which the
  // check above rules out.
  return AddSheet(FSupBooks[LocalSupBook]->SheetCount(), Sheet, Sheet);
}

Integer TReferences::GetSheet(Integer Index) const {
  const TExternRef& r = Entry(Index);
  // Gives -1 for other books, for spans of several sheets and when there is no own SUPBOOK; a
  // deleted sheet comes back as 0xFFFF.
  if (r.SupBookRecord != LocalSupBook || LocalSupBook < 0 || r.FirstSheet != r.LastSheet) return -1;
  return r.FirstSheet;
}

bool TReferences::IsDeletedSheet(Integer Index) const {
  const TExternRef& r = Entry(Index);
  return r.SupBookRecord == LocalSupBook && LocalSupBook >= 0 &&
         (r.FirstSheet == DeletedSheet || r.LastSheet == DeletedSheet);
}

WideString TReferences::GetSheetName(Integer Index, const TWorkbookGlobals& Globals) const {
  const TExternRef& r = Entry(Index);
  const TSupBookRecord& book = SupBookOf(r);
  WideString sheet = book.SheetName(r.FirstSheet, Globals);
  // Example: span 0..2 of the own book gives Sheet1:Sheet3.
  if (r.LastSheet != r.FirstSheet) sheet += u":" + book.SheetName(r.LastSheet, Globals);
  WideString result = sheet;
  if (!book.IsLocal()) {
    WideString path = book.BookName();
    // Without a sheet name the path stays without brackets.
    if (!path.empty() && !sheet.empty()) {
      const size_t slash = path.find_last_of(u"\\:");
      // The bracket goes after the last backslash or colon: C:\dir\Book.xls with Sheet1 becomes
      // C:\dir\[Book.xls]Sheet1; a path with neither gets it at its start.
      path.insert(slash == WideString::npos ? 0 : slash + 1, u"[");
      path += u"]";
    }
    result = path + sheet;
  }
  // Nothing to name gives no prefix at all, not ''!.
  if (result.empty()) return result;
  WideString quoted;
  // Example: O'Brien becomes 'O''Brien'!.
  for (char16_t c : result) quoted += c == u'\'' ? u"''" : WideString(1, c);
  return u"'" + quoted + u"'!";
}

WideString TReferences::GetName(Integer Index, Integer NameIndex, const TWorkbookGlobals& Globals) const {
  if (Index >= 0) {
    const TExternRef& r = Entry(Index);
    const TSupBookRecord& book = SupBookOf(r);
    // Add-in SUPBOOKs are not local either, so their entries read the EXTERNNAME list.
    if (!book.IsLocal()) {
      const TExternNameRecordList& names = book.ExternNames();
      if (NameIndex < 0 || NameIndex >= names.Count()) OutOfRange(NameIndex, "Name Index", names.Count());
      return names[NameIndex]->Name();
    }
  }
  const TNameRecordList& names = Globals.Names();
  if (NameIndex < 0 || NameIndex >= names.Count()) OutOfRange(NameIndex, "Name Index", names.Count());
  return names[NameIndex]->Name();
}

void TReferences::InsertSheets(Integer BeforeSheet, Integer Count) {
  // Without an own SUPBOOK no entry points into this workbook.
  if (LocalSupBook < 0) return;
  if (!FSupBooks[LocalSupBook]->IsLocal()) RaiseXls(XlsMsg::ExcelInvalid);
  for (Integer i = 0; i < FExternRefs.Count(); ++i) {
    TExternRef& r = *FExternRefs[i];
    if (r.SupBookRecord != LocalSupBook) continue;
    // Deletion first: ends inside the removed range become 0xFFFF. Example: BeforeSheet 3 and
    // Count -2 mark sheets 3 and 4 as deleted.
    for (Word* sheet : {&r.FirstSheet, &r.LastSheet})
      if (Count < 0 && *sheet >= BeforeSheet && *sheet < BeforeSheet - Count) *sheet = DeletedSheet;
    // Then the shift: ends at or after BeforeSheet, other than the two markers, move by Count, so
    // sheet 6 becomes 4 in that example.
    for (Word* sheet : {&r.FirstSheet, &r.LastSheet})
      if (*sheet < 0xFFFE && *sheet >= BeforeSheet) *sheet = MovedSheet(*sheet, Count);
  }
  // The own sheet count follows, and raises if it would leave 0..MaxSheets.
  FSupBooks[LocalSupBook]->InsertSheets(Count);
}

// ---------------------------------------------------------------------------------------------
// TReferences: saving

void TReferences::SaveToStream(TOle2File& DataStream) const {
  FSupBooks.SaveToStream(DataStream);
  const Integer n = FExternRefs.Count();
  // With no entries no EXTERNSHEET record is written.
  if (n == 0) return;
  // Only the first record carries the total count. Example: 2000 entries give an EXTERNSHEET of 2
  // + 6 * 1370 = 8222 data bytes and a CONTINUE of 6 * 630 = 3780.
  for (Integer first = 0; first < n; first += MaxEntriesPerRecord) {
    const Integer k = std::min(MaxEntriesPerRecord, n - first);
    if (first == 0) {
      DataStream.WriteHeader(BiffReferenceId::EXTERNSHEET, static_cast<Word>(2 + 6 * k));
      DataStream.Write16(static_cast<Word>(n));
    } else {
      DataStream.WriteHeader(BiffId::CONTINUE, static_cast<Word>(6 * k));
    }
    for (Integer i = first; i < first + k; ++i) FExternRefs[i]->SaveToStream(DataStream);
  }
}

Int64 TReferences::TotalSize() const {
  const Int64 n = FExternRefs.Count();
  Int64 size = FSupBooks.TotalSize();
  if (n == 0) return size;
  // Each record adds a 4-byte header, and the first one a 2-byte count. Example: 2000 entries give
  // 12000 + 6 + 4 = 12010 bytes, the same as the two records SaveToStream writes.
  const Int64 continues = (n - 1) / MaxEntriesPerRecord;
  return size + 6 * n + 6 + 4 * continues;
}
