/*
 * Reads BIFF8 strings out of a record and its CONTINUE chain, and writes them back as bytes. The
 * reading constructor takes the count, option byte, run count and far-east size through the
 * continuation helpers. It then hands the characters to ReadContinuedStr, which can switch the
 * whole string to 16-bit partway through, and sizes the run and far-east blocks through ReadBlock.
 * TotalSize counts the same fields, in the same order, that SaveToStream and CopyToPtr write.
 */
#include "xls/vavUBiffStrings.h"

namespace {
// Data bytes from Ofs of aRecord to the end of its CONTINUE chain: nothing larger can be read,
// so no block is sized beyond it.
Int64 RemainingBytes(const TBaseRecord* aRecord, Integer Ofs) {
  Int64 remaining = static_cast<Int64>(aRecord->DataSize()) - Ofs;
  // Each CONTINUE record's full size is added, option bytes included, so this is an upper bound
  // rather than an exact count of string bytes.
  for (const TContinueRecord* c = aRecord->Continue.get(); c; c = c->Continue.get()) remaining += c->DataSize();
  return remaining;
}

Byte ReadByte(const TBaseRecord*& aRecord, Integer& Ofs) {
  Byte b = 0;
  ReadContinuedMem(aRecord, Ofs, 1, &b);
  return b;
}


ArrayOfByte ReadBlock(const TBaseRecord*& aRecord, Integer& Ofs, Int64 Count) {
  // The check comes before the allocation. An oversized count, such as a far-east size of
  // 0xFFFFFFFF with 100 bytes left, raises here instead of allocating gigabytes.
  if (Count > RemainingBytes(aRecord, Ofs)) RaiseXls(XlsMsg::ReadingRecord);
  ArrayOfByte block(static_cast<size_t>(Count));
  ReadContinuedMem(aRecord, Ofs, static_cast<Integer>(Count), block.data());
  return block;
}
}  // namespace

void ReadContinuedStr(const TBaseRecord*& aRecord, Integer& Ofs, Word CharCount, Byte& OptionFlags, String& ShortData,
                      WideString& WideData) {
  bool wide = (OptionFlags & 0x01) != 0;
  int incoming = wide ? 2 : 1;  // width of the characters in the current record
  ShortData.clear();
  WideData.clear();
  if (wide) WideData.reserve(CharCount);
  else ShortData.reserve(CharCount);
  size_t read = 0;
  while (read < CharCount) {
    if (Ofs < 0 || Ofs > aRecord->DataSize()) RaiseXls(XlsMsg::ReadingRecord);
    if (Ofs == aRecord->DataSize()) {
      // A continuation that is missing or empty has no option byte to read, so the string cannot
      // go on.
      if (!aRecord->Continue || aRecord->Continue->DataSize() == 0) RaiseXls(XlsMsg::ReadingRecord);
      aRecord = aRecord->Continue.get();
      Byte options = aRecord->Data[0];
      Ofs = 1;
      incoming = (options & 0x01) ? 2 : 1;
      // Once 16-bit, the string stays 16-bit. A later 8-bit continuation is stored widened in
      // WideData. A 16-bit one after 8-bit text first converts ShortData, so the characters keep
      // their order.
      if (incoming == 2 && !wide) {
        WideData = WidenString(ShortData);
        ShortData.clear();
        OptionFlags |= 0x01;
        wide = true;
      }
    }
    Integer left = aRecord->DataSize() - Ofs;
    // A CONTINUE record that holds only its option byte: the characters go on in the next one.
    if (left == 0) continue;
    // Example: with 5 16-bit characters wanted and 7 bytes left, 3 characters (6 bytes) are read.
    // On the next pass the single byte left gives n = 0.
    size_t n = std::min<size_t>(CharCount - read, static_cast<size_t>(left / incoming));
    if (n == 0) RaiseXls(XlsMsg::ReadingRecord);  // a 16-bit character split between records
    const Byte* p = aRecord->Data.data() + Ofs;
    for (size_t i = 0; i < n; ++i) {
      // 16-bit characters are little-endian.
      char16_t c = incoming == 2 ? static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)) : p[i];
      if (wide) WideData += c;
      else ShortData += static_cast<char>(c);
    }
    Ofs += static_cast<Integer>(n * incoming);
    read += n;
  }
  // Mended only once whole: a pair may be split between two records.
  if (wide) MendLoneSurrogates(WideData);
}

TExcelString::TExcelString(TStrLenLength aStrLenLength, const TBaseRecord*& aRecord, Integer& Ofs)
    : StrLenLength(aStrLenLength) {
  if (StrLenLength != 1 && StrLenLength != 2) RaiseXls(XlsMsg::StrLenLengthInvalid);
  StrLen = StrLenLength == 1 ? ReadByte(aRecord, Ofs) : ReadContinuedWord(aRecord, Ofs);
  OptionFlags = ReadByte(aRecord, Ofs);
  if (HasRichText()) NumberRichTextFormats = ReadContinuedWord(aRecord, Ofs);
  if (HasFarInfo()) {
    Byte b[4] = {};
    ReadContinuedMem(aRecord, Ofs, 4, b);
    // The far-east size is a 4-byte little-endian value.
    FarEastDataSize = static_cast<Cardinal>(b[0] | (b[1] << 8) | (b[2] << 16)) | (static_cast<Cardinal>(b[3]) << 24);
  }
  // ReadContinuedStr may set bit 0 of OptionFlags, after which GetCharSize reports 2 even if the
  // string began 8-bit.
  if (StrLen > 0) ReadContinuedStr(aRecord, Ofs, StrLen, OptionFlags, ShortData, WideData);
  // The product is taken in Int64: 65535 runs need 262140 bytes, which a Word could not hold.
  if (NumberRichTextFormats > 0) RichTextFormats = ReadBlock(aRecord, Ofs, 4 * static_cast<Int64>(NumberRichTextFormats));
  if (FarEastDataSize > 0) FarEastData = ReadBlock(aRecord, Ofs, FarEastDataSize);
}

TExcelString::TExcelString(TStrLenLength aStrLenLength, const WideString& s, bool ForceWide) : StrLenLength(aStrLenLength) {
  size_t limit = aStrLenLength == 1 ? 255 : 65535;
  if (s.size() > limit) RaiseXls(XlsMsg::InvalidString);
  StrLen = static_cast<Word>(s.size());
  OptionFlags = (ForceWide || IsWide(s)) ? 0x01 : 0x00;
  if (OptionFlags & 0x01) WideData = s;
  else ShortData = CompressString(s);
}

WideString TExcelString::Value() const { return (OptionFlags & 0x01) ? WideData : WidenString(ShortData); }

int TExcelString::Compare(const TExcelString& Str2) const {
  auto sign = [](auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); };
  // Strings whose option bytes differ never compare equal, whatever their text.
  if (int c = sign(StrLenLength, Str2.StrLenLength)) return c;
  if (int c = sign(OptionFlags, Str2.OptionFlags)) return c;
  // The 8-bit order is by length first, so "b" against "aa" gives -1. The 16-bit order at the end
  // is plain lexicographic, so the same pair gives 1 there.
  if (GetCharSize() == 1) {
    if (int c = sign(ShortData.size(), Str2.ShortData.size())) return c;
    for (size_t i = 0; i < ShortData.size(); ++i)
      if (int c = sign(static_cast<Byte>(ShortData[i]), static_cast<Byte>(Str2.ShortData[i]))) return c;
    return 0;
  }
  return sign(WideData, Str2.WideData);
}

Int64 TExcelString::TotalSize() const {
  // Example: "abc" as 8-bit with a 2-byte count is 2 + 1 + 3 = 6 bytes.
  Int64 size = StrLenLength + 1 + static_cast<Int64>(StrLen) * GetCharSize();
  if (HasRichText()) size += 2 + 4 * static_cast<Int64>(NumberRichTextFormats);
  if (HasFarInfo()) size += 4 + static_cast<Int64>(FarEastDataSize);
  return size;
}

void TExcelString::SaveToStream(ArrayOfByte& DataStream, bool IncludeLen) const {
  auto put16 = [&](Word v) { DataStream.insert(DataStream.end(), {static_cast<Byte>(v), static_cast<Byte>(v >> 8)}); };
  if (IncludeLen) {
    if (StrLenLength == 1) DataStream.push_back(static_cast<Byte>(StrLen));
    else if (StrLenLength == 2) put16(StrLen);
    else RaiseXls(XlsMsg::StrLenLengthInvalid);
  }
  DataStream.push_back(OptionFlags);
  if (HasRichText()) put16(NumberRichTextFormats);
  if (HasFarInfo()) {
    // The 32-bit size goes out as two little-endian words, low word first, matching the 4 bytes
    // the reader combines.
    put16(static_cast<Word>(FarEastDataSize));
    put16(static_cast<Word>(FarEastDataSize >> 16));
  }
  if (GetCharSize() == 1) {
    DataStream.insert(DataStream.end(), ShortData.begin(), ShortData.end());
  } else {
    for (char16_t c : WideData) put16(c);
  }
  if (HasRichText()) DataStream.insert(DataStream.end(), RichTextFormats.begin(), RichTextFormats.end());
  if (HasFarInfo()) DataStream.insert(DataStream.end(), FarEastData.begin(), FarEastData.end());
}

void TExcelString::CopyToPtr(std::span<Byte> Ptr, size_t aPos, bool IncludeLen) const {
  ArrayOfByte bytes;
  SaveToStream(bytes, IncludeLen);
  // aPos is tested first so that Ptr.size() - aPos cannot wrap. Comparing against that difference
  // avoids overflowing aPos + size.
  if (aPos > Ptr.size() || bytes.size() > Ptr.size() - aPos) RaiseXls(XlsMsg::ReadingRecord);
  std::copy(bytes.begin(), bytes.end(), Ptr.begin() + aPos);
}
