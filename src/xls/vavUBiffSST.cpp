/*
 * Holds the workbook's shared strings in one growing byte buffer: each entry is a block of
 * bookkeeping bytes (reference count, save index, stream position, record offset) followed by the
 * string in its packed file layout. FList holds the entries' buffer offsets in CompareEntries
 * order (size, then bytes), which Find's binary search and AddString's deduplication need; Load
 * appends in file order and Sort restores the order. Cells keep an entry's offset, not its index,
 * and count themselves in through AddRef; FixRefs drops unreferenced entries from the list. Walk
 * is the one pass that writes SST and CONTINUE records, or only measures them without a stream,
 * and stores each entry's index and position, which WriteExtSST and each LABELSST's SaveToStream
 * then read, so the SST has to be written first.
 */
#include "xls/vavUBiffSST.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "xls/vavUBiffStrings.h"

namespace {
// Walk writes the SST id on the first record and CONTINUE on every later one.
constexpr Word SSTId = 0x00FC;
constexpr Word ContinueId = 0x003C;
constexpr Word ExtSSTId = 0x00FF;

// Packs a string (2-byte count) behind the bookkeeping bytes.
void PackString(ArrayOfByte& out, const TExcelString& s) {
  // The bookkeeping bytes start zeroed, so the entry begins with no references and no save data.
  out.assign(TSST::EntryHeader, 0);
  s.SaveToStream(out, true);
}

// The byte size of the string (2-byte count) at Ofs when it lies wholly inside the record's own
// data, else 0. Such a string's bytes are its packed form as they stand: read and written
// again they come out the same.
size_t WholeStringSize(const TBaseRecord& Record, Integer Ofs) {
  const ArrayOfByte& d = Record.Data;
  const size_t at = static_cast<size_t>(Ofs);
  // At least three bytes: the 2-byte count and the option byte.
  if (at + 3 > d.size()) return 0;
  const size_t count = GetWord(d, at);
  const Byte options = d[at + 2];
  size_t size = 3, runs = 0, farEast = 0;
  // Option 0x08 adds a 2-byte run count and 0x04 a 4-byte far-east size; each is bounds-checked
  // before it is read.
  if (options & 0x08) {
    if (at + size + 2 > d.size()) return 0;
    runs = GetWord(d, at + size);
    size += 2;
  }
  if (options & 0x04) {
    if (at + size + 4 > d.size()) return 0;
    farEast = GetCardinal(d, at + size);
    size += 4;
  }
  // Example: count 5, options 0x09 (16-bit characters, runs) and 2 runs give 3 + 2 + 10 + 8 = 23
  // bytes.
  size += count * ((options & 0x01) ? 2 : 1) + 4 * runs + farEast;
  // A string that runs on into a CONTINUE record gives 0 and sends Load to the decoding path.
  return at + size <= d.size() ? size : 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TSST

// The buffer takes its first step of room with the first entry: a workbook without strings
// (and each copy of the globals a load makes) costs nothing.
TSST::TSST() = default;

void TSST::Reserve(Cardinal Size) {
  // Grown before placing, so an entry never runs past the buffer: the room grows in whole
  // steps, and the bytes in use are exactly the entries placed.
  const size_t needed = static_cast<size_t>(MemSST.UsedSize) + Size;
  if (needed > MemSST.Buffer.capacity()) {
    size_t room = MemSST.Buffer.capacity();
    while (room < needed) room += BufferStep;
    MemSST.Buffer.reserve(room);
  }
  // Callers write into the new bytes and advance UsedSize themselves. Example: needing 40 bytes at
  // capacity 0 reserves as many BufferStep steps as reach 40.
  MemSST.Buffer.resize(needed);
}

void TSST::AddRef(Cardinal aEntry, Integer Delta) {
  const Int64 refs = Int64{RefCount(aEntry)} + Delta;
  // A count that would go below 0 is held at 0 instead of wrapping.
  SetCardinal(MemSST.Buffer, aEntry + RefsAt, static_cast<Cardinal>(std::max<Int64>(refs, 0)));
}

TSST::TEntryLayout TSST::Layout(Cardinal aEntry) const {
  TEntryLayout l{};
  const auto& b = MemSST.Buffer;
  // Skips the bookkeeping; the packed string starts with its count and option byte.
  Cardinal p = aEntry + EntryHeader;
  l.Count = GetWord(b, p);
  l.Options = b.at(p + 2);
  p += 3;
  // The run count and the far-east size appear only when their option bits are set, in that order.
  if (l.Options & 0x08) {
    l.Runs = GetWord(b, p);
    p += 2;
  }
  if (l.Options & 0x04) {
    l.FarEast = GetCardinal(b, p);
    p += 4;
  }
  l.CharsAt = p;
  return l;
}

Cardinal TSST::EntrySize(Cardinal aEntry) const {
  TEntryLayout l = Layout(aEntry);
  // Example: a 3-character 8-bit string without extras takes EntryHeader + 3 + 3 bytes.
  return l.CharsAt - aEntry + l.Count * ((l.Options & 1) ? 2u : 1u) + 4u * l.Runs + l.FarEast;
}

WideString TSST::EntryText(Cardinal aEntry) const {
  TEntryLayout l = Layout(aEntry);
  WideString text(l.Count, u'\0');
  const auto& b = MemSST.Buffer;
  for (Cardinal i = 0; i < l.Count; ++i)
    text[i] = (l.Options & 1) ? static_cast<char16_t>(GetWord(b, l.CharsAt + 2 * i)) : static_cast<char16_t>(b.at(l.CharsAt + i));
  return text;
}

TRTFRunList TSST::EntryRuns(Cardinal aEntry) const {
  TEntryLayout l = Layout(aEntry);
  TRTFRunList runs;
  Cardinal p = l.CharsAt + l.Count * ((l.Options & 1) ? 2u : 1u);
  // The runs follow the characters as 4-byte pairs of first character and font index.
  for (Word i = 0; i < l.Runs; ++i, p += 4) runs.push_back({GetWord(MemSST.Buffer, p), GetWord(MemSST.Buffer, p + 2)});
  return runs;
}

int TSST::CompareEntries(Cardinal a, Cardinal b) const {
  Cardinal sa = EntrySize(a), sb = EntrySize(b);
  // Size first gives a total order in which equal sizes then compare byte strings of the same
  // length, bookkeeping excluded.
  if (sa != sb) return sa < sb ? -1 : 1;
  int c = std::memcmp(&MemSST.Buffer[a + EntryHeader], &MemSST.Buffer[b + EntryHeader], sa - EntryHeader);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool TSST::Find(Cardinal aEntry, Integer& Index) const {
  // On a miss Index is the insertion point that keeps the order. Example: entries of sizes 10, 12
  // and 15 and a new one of size 13 end with lo = 2.
  Integer lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    Integer mid = lo + (hi - lo) / 2;
    int c = CompareEntries(FList[static_cast<size_t>(mid)], aEntry);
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

Integer TSST::AddString(const WideString& s, const TRTFRunList& RTFRuns) {
  // Both counts must fit the 2-byte fields of the packed layout.
  if (s.size() > 0xFFFF) RaiseXls(XlsMsg::InvalidString);
  const bool wide = IsWide(s);
  const bool rich = !RTFRuns.empty();
  if (RTFRuns.size() > 0xFFFF) RaiseXls(XlsMsg::InvalidString);
  // Example: "abc" without runs takes EntryHeader + 3 + 3 bytes; 3 16-bit characters with 2 runs
  // take EntryHeader + 3 + 2 + 6 + 8.
  const Cardinal size = EntryHeader + 3 + (rich ? 2 : 0) + static_cast<Cardinal>(s.size()) * (wide ? 2 : 1) +
                        static_cast<Cardinal>(4 * RTFRuns.size());
  // The string is packed at the buffer's end first, because Find compares packed bytes; only then
  // is it known to be a duplicate.
  Reserve(size);
  const Cardinal entry = MemSST.UsedSize;
  auto& b = MemSST.Buffer;
  std::fill(b.begin() + entry, b.begin() + entry + EntryHeader, Byte{0});
  Cardinal p = entry + EntryHeader;
  SetWord(b, p, static_cast<Word>(s.size()));
  b[p + 2] = static_cast<Byte>((wide ? 1 : 0) | (rich ? 8 : 0));
  p += 3;
  if (rich) {
    SetWord(b, p, static_cast<Word>(RTFRuns.size()));
    p += 2;
  }
  for (char16_t c : s) {
    if (wide) {
      SetWord(b, p, c);
      p += 2;
    } else {
      b[p++] = static_cast<Byte>(c);
    }
  }
  for (const TRTFRun& r : RTFRuns) {
    SetWord(b, p, r.FirstChar);
    SetWord(b, p + 2, r.FontIndex);
    p += 4;
  }
  MemSST.UsedSize += size;

  Integer index = 0;
  // A duplicate adds a reference to the stored entry and the trial bytes are cut off again; either
  // way the result is the position in FList.
  if (Find(entry, index)) {
    AddRef(FList[static_cast<size_t>(index)], 1);
    MemSST.UsedSize = entry;  // the space goes back
    MemSST.Buffer.resize(entry);
  } else {
    // Inserting shifts the FList indexes of later entries, while their buffer offsets, which cells
    // hold, stay put.
    FList.insert(FList.begin() + index, entry);
    // A new entry starts with the caller's one reference.
    SetCardinal(b, entry + RefsAt, 1);
  }
  return index;
}

void TSST::Load(const TSSTRecord& aSSTRecord) {
  const Cardinal count = aSSTRecord.Count();
  const TBaseRecord* record = &aSSTRecord;
  // The strings start after the SST's two 4-byte counts, the ones Walk writes.
  Integer ofs = 8;
  ArrayOfByte packed;
  // The count comes from the file: strings are read until it is reached, and a count larger
  // than the data fails on the first string that is not there.
  for (Cardinal i = 0; i < count; ++i) {
    // A string wholly inside this record is copied as its packed bytes behind zeroed bookkeeping
    // and handed to MendStringAt in place.
    if (const size_t size = WholeStringSize(*record, ofs)) {
      const Cardinal entry = static_cast<Cardinal>(EntryHeader + size);
      Reserve(entry);
      std::memset(&MemSST.Buffer[MemSST.UsedSize], 0, EntryHeader);
      std::memcpy(&MemSST.Buffer[MemSST.UsedSize + EntryHeader], record->Data.data() + ofs, size);
      MendStringAt(true, std::span<Byte>(&MemSST.Buffer[MemSST.UsedSize + EntryHeader], size), 0);
      // Appending in file order lets Entry map the file index a LABELSST stores to its string
      // while FList keeps this order.
      FList.push_back(MemSST.UsedSize);
      MemSST.UsedSize += entry;
      ofs += static_cast<Integer>(size);
      continue;
    }
    // A string that runs into CONTINUE records is decoded by TExcelString, which moves the read
    // position past it, and packed anew.
    TExcelString s(2, record, ofs);
    PackString(packed, s);
    Reserve(static_cast<Cardinal>(packed.size()));
    std::memcpy(&MemSST.Buffer[MemSST.UsedSize], packed.data(), packed.size());
    FList.push_back(MemSST.UsedSize);
    MemSST.UsedSize += static_cast<Cardinal>(packed.size());
  }
}

void TSST::FixRefs() {
  // Walking backwards keeps erase from skipping entries; the dropped entries' bytes stay in the
  // buffer. Walk raises on an entry with no references.
  for (Integer i = Count() - 1; i >= 0; --i)
    if (RefCount(FList[static_cast<size_t>(i)]) == 0) FList.erase(FList.begin() + i);
}

void TSST::Sort() {
  // Each entry's size taken once rather than at every comparison. The comparisons answer as
  // CompareEntries does, so the same sort leaves the same order, equal entries included.
  struct TKeyed {
    Cardinal Size;
    Cardinal Entry;
  };
  // A table already in strictly ascending order (as this program writes it) is its own
  // sorted order.
  const auto ascending = [this](Cardinal a, Cardinal b) { return CompareEntries(a, b) < 0; };
  // A duplicate pair also counts as out of order and leads to the full sort.
  if (std::adjacent_find(FList.begin(), FList.end(), [&](Cardinal a, Cardinal b) { return !ascending(a, b); }) ==
      FList.end())
    return;
  std::vector<TKeyed> keyed(FList.size());
  for (size_t i = 0; i < FList.size(); ++i) keyed[i] = {EntrySize(FList[i]), FList[i]};
  const Byte* b = MemSST.Buffer.data();
  std::sort(keyed.begin(), keyed.end(), [b](const TKeyed& x, const TKeyed& y) {
    if (x.Size != y.Size) return x.Size < y.Size;
    // Equal sizes mean both memcmp ranges have the same length.
    return std::memcmp(b + x.Entry + EntryHeader, b + y.Entry + EntryHeader, x.Size - EntryHeader) < 0;
  });
  // Only the order of offsets changes; no entry moves in the buffer, so cells' offsets stay valid.
  for (size_t i = 0; i < FList.size(); ++i) FList[i] = keyed[i].Entry;
}

Int64 TSST::Walk(TOle2File* DataStream) {
  // One record's bytes gather in buf and flush writes them whole with their id and length; with a
  // null stream nothing is written and only the byte count comes back.
  std::array<Byte, RecordBufferSize> buf{};
  const Int64 base = DataStream ? DataStream->Position() : 0;
  Int64 written = 0;            // bytes flushed so far
  Int64 recordStart = base;     // stream position of the current record's header
  // pos is the next free byte of buf, after the 4-byte header.
  Integer pos = 4;
  Word id = SSTId;

  auto flush = [&]() {
    SetWord(buf, 0, id);
    SetWord(buf, 2, static_cast<Word>(pos - 4));
    if (DataStream) DataStream->WriteMem(buf.data(), pos);
    written += pos;
    // recordStart moves to where the next header will sit, so record offsets count from each
    // string's own record.
    recordStart = base + written;
    id = ContinueId;
    buf[4] = 0;
    buf[5] = 0;
    pos = 4;
  };

  Cardinal totalRefs = 0;
  for (size_t i = 0; i < FList.size(); ++i) {
    Cardinal e = FList[i];
    if (RefCount(e) == 0) throw EAssertionFailed("Refs should be >0");
    totalRefs += RefCount(e);
    // The save index is the position in FList; it is stored only on a real save, so measuring
    // leaves the last saved indexes alone.
    if (DataStream) SetCardinal(MemSST.Buffer, e + SaveIndexAt, static_cast<Cardinal>(i));
  }
  // The SST data starts with the total reference count and the number of unique strings.
  SetCardinal(buf, 4, totalRefs);
  SetCardinal(buf, 8, static_cast<Cardinal>(FList.size()));
  pos = 12;

  for (Cardinal e : FList) {
    // With under 32 bytes left the record is closed first, so a string's count, option byte and
    // optional fields, at most 9 bytes, stay together with its first characters.
    if (RecordBufferSize - pos < 32) flush();
    if (DataStream) {
      const Int64 at = base + written + pos;
      SetCardinal(MemSST.Buffer, e + StreamPositionAt, static_cast<Cardinal>(at));
      // at is the absolute position of the string's count; the offset from its record's header
      // goes to WriteExtSST.
      SetWord(MemSST.Buffer, e + RecordOffsetAt, static_cast<Word>(at - recordStart));
    }
    TEntryLayout l = Layout(e);
    const auto& b = MemSST.Buffer;
    SetWord(buf, static_cast<size_t>(pos), l.Count);
    // optionAt remembers this part's option byte, so its width bit can be set once the chunk's
    // width is chosen.
    Integer optionAt = pos + 2;
    buf[static_cast<size_t>(optionAt)] = l.Options;
    pos += 3;
    if (l.Options & 0x08) {
      SetWord(buf, static_cast<size_t>(pos), l.Runs);
      pos += 2;
    }
    if (l.Options & 0x04) {
      SetCardinal(buf, static_cast<size_t>(pos), l.FarEast);
      pos += 4;
    }
    // Characters, chunk by chunk; each chunk chooses its own width.
    const bool wide = l.Options & 1;
    Cardinal done = 0;
    while (done < l.Count) {
      const Cardinal left = l.Count - done;
      const Integer space = RecordBufferSize - pos;
      // Example: 100 bytes free and 300 16-bit characters to go give chars16 = 50, and chars8 up
      // to 100 if those characters fit in 8 bits.
      Cardinal chars8 = std::min<Cardinal>(left, static_cast<Cardinal>(space));
      Cardinal chars16 = std::min<Cardinal>(left, static_cast<Cardinal>(space / 2));
      // A pair of surrogates stays in one record: readers decode each record's part alone.
      if (wide && chars16 < left && chars16 > 1 && IsHighSurrogate(GetWord(b, l.CharsAt + 2 * (done + chars16 - 1))))
        --chars16;
      // Example: a 16-bit "ab€c" with room for all gives chars8 = 2 < 4 and is written 16-bit,
      // while "abcd" stored 16-bit gives chars8 = 4 and is written 8-bit; an 8-bit string always
      // stays 8-bit.
      if (wide)
        for (Cardinal k = 0; k < chars8; ++k)
          if (GetWord(b, l.CharsAt + 2 * (done + k)) > 255) {
            chars8 = k;
            break;
          }
      if (chars8 < chars16) {
        for (Cardinal k = 0; k < chars16; ++k) {
          SetWord(buf, static_cast<size_t>(pos), GetWord(b, l.CharsAt + 2 * (done + k)));
          pos += 2;
        }
        buf[static_cast<size_t>(optionAt)] |= 1;
        done += chars16;
      } else {
        for (Cardinal k = 0; k < chars8; ++k)
          buf[static_cast<size_t>(pos++)] = wide ? static_cast<Byte>(GetWord(b, l.CharsAt + 2 * (done + k))) : b[l.CharsAt + done + k];
        buf[static_cast<size_t>(optionAt)] &= static_cast<Byte>(~1);
        done += chars8;
      }
      // The CONTINUE part starts with its own option byte; the count, run count and far-east size
      // are not repeated.
      if (done < l.Count) {
        flush();
        optionAt = pos;
        buf[static_cast<size_t>(optionAt)] = 0;
        pos += 1;
      }
    }
    // Runs and far-east block: whole multiples of 4 bytes per record, no option byte.
    Cardinal tailAt = l.CharsAt + l.Count * (wide ? 2u : 1u);
    Cardinal tail = 4u * l.Runs + l.FarEast;
    while (tail > 0) {
      // When fewer than 4 bytes are free, the record is flushed and the loop tries again.
      Cardinal piece = std::min<Cardinal>(tail, static_cast<Cardinal>((RecordBufferSize - pos) / 4 * 4));
      if (piece == 0) {
        flush();
        continue;
      }
      std::memcpy(&buf[static_cast<size_t>(pos)], &b[tailAt], piece);
      pos += static_cast<Integer>(piece);
      tailAt += piece;
      tail -= piece;
    }
  }
  // The final flush writes the record in progress, so written counts every header and data byte,
  // as TotalSize needs.
  flush();
  return written;
}

Int64 TSST::ExtSSTSize() const {
  const Integer n = Count();
  // Example: 1000 strings give buckets of max(8, 8) = 8 strings, 125 buckets and 6 + 1000 = 1006
  // bytes; no strings give 6.
  const Integer bucket = std::max(8, n / 128 + 1);
  const Integer buckets = n == 0 ? 0 : (n - 1) / bucket + 1;
  return 6 + 8 * static_cast<Int64>(buckets);
}

void TSST::WriteExtSST(TOle2File& DataStream) const {
  const Integer n = Count();
  const Integer bucket = std::max(8, n / 128 + 1);
  const Integer buckets = n == 0 ? 0 : (n - 1) / bucket + 1;
  DataStream.WriteHeader(ExtSSTId, static_cast<Word>(2 + 8 * buckets));
  DataStream.Write16(static_cast<Word>(bucket));
  // Each bucket's first string gives the position and record offset the last Walk with a stream
  // stored; the last word is written as 0.
  for (Integer i = 0; i < n; i += bucket) {
    Cardinal e = FList[static_cast<size_t>(i)];
    DataStream.Write32(StreamPosition(e));
    DataStream.Write16(RecordOffset(e));
    DataStream.Write16(0);
  }
}

void TSST::SaveToStream(TOle2File& DataStream) {
  // Walk runs first because it sets the positions WriteExtSST reads and the save indexes that
  // labels write.
  Walk(&DataStream);
  WriteExtSST(DataStream);
}

// Walk without a stream only counts bytes and leaves the entries' bookkeeping untouched.
Int64 TSST::TotalSize() const { return const_cast<TSST*>(this)->Walk(nullptr) + ExtSSTSize(); }

// ---------------------------------------------------------------------------------------------
// LABELSST, LABEL, RSTRING

TLabelSSTRecord::TLabelSSTRecord(const TLabelSSTRecord& Other)
    : TRecordOf(Other), pSSTEntry(Other.pSSTEntry), SST(Other.SST) {
  // A copy is one more cell on the same string, so it takes its own reference.
  if (SST && pSSTEntry >= 0) SST->AddRef(static_cast<Cardinal>(pSSTEntry), 1);
}

TLabelSSTRecord::~TLabelSSTRecord() { Release(); }

void TLabelSSTRecord::Release() {
  // SST and pSSTEntry are left as they are; AttachToSST sets both right after calling this.
  if (SST && pSSTEntry >= 0) SST->AddRef(static_cast<Cardinal>(pSSTEntry), -1);
}

std::unique_ptr<TLabelSSTRecord> TLabelSSTRecord::CreateFromData(Word aRow, Word aCol, Word aXF, TSST* aSST) {
  // Ten data bytes: row, column and XF words, then the 4-byte string index at offset 6.
  auto r = TCellRecord::CreateFromData<TLabelSSTRecord>(Id_, 10, aRow, aCol, aXF);
  r->SST = aSST;
  return r;
}

void TLabelSSTRecord::AttachToSST(TSST* aSST) {
  // The stored index is the file's string number; one past the list raises ExcelInvalid.
  Cardinal index = GetCardinal(Data, 6);
  if (!aSST || index >= static_cast<Cardinal>(aSST->Count())) RaiseXls(XlsMsg::ExcelInvalid);
  Release();
  SST = aSST;
  // From here the record holds a buffer offset, which later inserts and sorts of the list leave
  // valid.
  pSSTEntry = aSST->Entry(static_cast<Integer>(index));
  SST->AddRef(static_cast<Cardinal>(pSSTEntry), 1);
}

WideString TLabelSSTRecord::AsString() const {
  if (!SST || pSSTEntry < 0) return WideString();
  return SST->EntryText(static_cast<Cardinal>(pSSTEntry));
}

TRichString TLabelSSTRecord::AsRichString() const {
  TRichString r;
  if (!SST || pSSTEntry < 0) return r;
  r.Value = SST->EntryText(static_cast<Cardinal>(pSSTEntry));
  r.RTFRuns = SST->EntryRuns(static_cast<Cardinal>(pSSTEntry));
  return r;
}

void TLabelSSTRecord::SetAsString(const WideString& Value) { SetAsRichString(TRichString{Value, {}}); }

void TLabelSSTRecord::SetAsRichString(const TRichString& Value) {
  if (!SST) RaiseXls(XlsMsg::LogicalError);
  Integer index = SST->AddString(Value.Value, Value.RTFRuns);
  Int64 previous = pSSTEntry;
  // The FList index from AddString can shift with later insertions, so it becomes a buffer offset
  // at once.
  pSSTEntry = SST->Entry(index);
  // The old reference goes only after the new one is taken, so setting the same text again never
  // brings its count to 0 on the way.
  if (previous >= 0) SST->AddRef(static_cast<Cardinal>(previous), -1);
}

Variant TLabelSSTRecord::GetValue() const { return Variant(AsString()); }

void TLabelSSTRecord::SetValue(const Variant& Value) { SetAsString(Value.AsWideString()); }

void TLabelSSTRecord::SaveToStream(TOle2File& Workbook) const {
  // Without an entry the stored bytes go out unchanged, index included.
  if (!SST || pSSTEntry < 0) {
    TBaseRecord::SaveToStream(Workbook);
    return;
  }
  // The string's index of this save goes in place of the stored one; the rest as it stands.
  Workbook.WriteHeader(Id, DataSize());
  // Row, column and XF words go out as stored.
  Workbook.WriteMem(Data.data(), 6);
  Byte index[4];
  // SaveIndex is the entry's position in the SST written last, so the SST must be saved before
  // this record.
  SetCardinal(index, 0, SST->SaveIndex(static_cast<Cardinal>(pSSTEntry)));
  Workbook.WriteMem(index, 4);
  if (Data.size() > 10) Workbook.WriteMem(Data.data() + 10, static_cast<Int64>(Data.size() - 10));
  SaveContinuesToStream(Workbook);
}

WideString TLabelRecord::AsString() const {
  const TBaseRecord* record = this;
  // The text follows row, column and XF as a string with a 2-byte count.
  Integer ofs = 6;
  return TExcelString(2, record, ofs).Value();
}

TRichString TRStringRecord::AsRichString() const {
  const TBaseRecord* record = this;
  Integer ofs = 6;
  TRichString r;
  r.Value = TExcelString(2, record, ofs).Value();
  Byte count[2];
  // After the text come a 2-byte run count and 4-byte runs of first character and font index, read
  // across CONTINUE records like the text.
  ReadContinuedMem(record, ofs, 2, count);
  const Word runs = static_cast<Word>(count[0] | (count[1] << 8));
  for (Word i = 0; i < runs; ++i) {
    Byte run[4];
    ReadContinuedMem(record, ofs, 4, run);
    r.RTFRuns.push_back({static_cast<Word>(run[0] | (run[1] << 8)), static_cast<Word>(run[2] | (run[3] << 8))});
  }
  return r;
}
