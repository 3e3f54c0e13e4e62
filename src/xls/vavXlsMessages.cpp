/*
 * Formats and raises the engine's error messages, reads and writes little-endian values inside
 * record byte blocks, and measures, decodes and mends BIFF8 strings held in those blocks. Bounded
 * access goes through CheckRange or the inline GetWord, GetCardinal and SetWord, which raise
 * "Error reading record" through RaiseXls instead of touching bytes outside the span.
 * MeasureString parses the string header once, and StrByteLength, DecodeStringAt and MendStringAt
 * build on its layout. The ArrayOfByte members keep data in the inline block until it outgrows it,
 * then move it to the heap.
 */
#include "xls/vavXlsMessages.h"

#include <cstring>
#include <stdexcept>

// Walks the text once and uses arguments in order; only a placeholder that is filled advances to
// the next argument. Example: "0x%2x" with 10 gives "0x0A".
String FormatXlsMessage(std::string_view text, std::initializer_list<TXlsMsgArg> args) {
  static const char* const kHex = "0123456789ABCDEF";
  String out;
  auto arg = args.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '%' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    size_t conv = i + 1;
    int width = 0;
    while (conv < text.size() && text[conv] >= '0' && text[conv] <= '9') width = width * 10 + (text[conv++] - '0');
    // A trailing '%', an unknown letter or no argument left copies only the '%'; the digits and
    // letter after it are then copied as plain characters.
    if (conv >= text.size() || arg == args.end() || std::string_view("sdx").find(text[conv]) == std::string_view::npos) {
      out += c;
      continue;
    }
    String piece;
    char kind = text[conv];
    if (kind == 's') {
      // An integer argument to %s is written in decimal.
      piece = std::holds_alternative<String>(*arg) ? std::get<String>(*arg) : std::to_string(std::get<Int64>(*arg));
    } else {
      // A text argument to %d or %x is formatted as 0.
      Int64 v = std::holds_alternative<Int64>(*arg) ? std::get<Int64>(*arg) : 0;
      if (kind == 'd') {
        piece = std::to_string(v);
      } else {
        // A negative value prints as its 64-bit two's complement, so -1 gives sixteen F digits.
        uint64_t u = static_cast<uint64_t>(v);
        do {
          piece.insert(piece.begin(), kHex[u & 15]);
          u >>= 4;
        } while (u != 0);
        while (static_cast<int>(piece.size()) < width) piece.insert(piece.begin(), '0');
      }
    }
    out += piece;
    ++arg;
    // The loop's ++i then steps past the conversion letter.
    i = conv;
  }
  return out;
}

void RaiseXls(std::string_view text, std::initializer_list<TXlsMsgArg> args) {
  throw Exception(FormatXlsMessage(text, args));
}

namespace {
void CheckRange(size_t size, size_t pos, size_t width) {
  // Written as width > size - pos so pos + width cannot overflow; pos == size with width 0 passes.
  if (pos > size || width > size - pos) RaiseXls(XlsMsg::ReadingRecord);
}
}  // namespace

Double GetDouble(std::span<const Byte> Data, size_t Pos) {
  CheckRange(Data.size(), Pos, 8);
  uint64_t bits = 0;
  // Built from the highest address down, so Data[Pos] becomes the lowest byte whatever the host
  // byte order.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | Data[Pos + i];
  Double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void SetCardinal(std::span<Byte> Data, size_t Pos, Cardinal Value) {
  CheckRange(Data.size(), Pos, 4);
  for (int i = 0; i < 4; ++i) Data[Pos + i] = static_cast<Byte>(Value >> (8 * i));
}

void SetDouble(std::span<Byte> Data, size_t Pos, Double Value) {
  CheckRange(Data.size(), Pos, 8);
  uint64_t bits;
  std::memcpy(&bits, &Value, sizeof bits);
  for (int i = 0; i < 8; ++i) Data[Pos + i] = static_cast<Byte>(bits >> (8 * i));
}

void IncWordMax(std::span<Byte> Data, size_t Pos, Integer Delta, Integer Max) {
  // Summed in Int64 so a negative Delta that goes below zero is caught, and the check comes before
  // the write. Example: word 65535, Delta 1, Max 65535 raises with 65536 and 65535.
  Int64 result = static_cast<Int64>(GetWord(Data, Pos)) + Delta;
  if (result > Max || result < 0) RaiseXls(XlsMsg::TooManyEntries, {result, Int64{Max}});
  SetWord(Data, Pos, static_cast<Word>(result));
}

void IncByteMax(std::span<Byte> Data, size_t Pos, Integer Delta, Integer Max) {
  CheckRange(Data.size(), Pos, 1);
  Int64 result = static_cast<Int64>(Data[Pos]) + Delta;
  if (result > Max || result < 0) RaiseXls(XlsMsg::TooManyEntries, {result, Int64{Max}});
  Data[Pos] = static_cast<Byte>(result);
}

void IncWordVarMax(Word& W, Integer Delta, Integer Max) {
  Int64 result = static_cast<Int64>(W) + Delta;
  if (result > Max || result < 0) RaiseXls(XlsMsg::TooManyEntries, {result, Int64{Max}});
  W = static_cast<Word>(result);
}

void IncCardinal(std::span<Byte> Data, size_t Pos, Int64 Delta) {
  // No limit: the sum wraps modulo 2^32, so 0 plus -1 stores 0xFFFFFFFF.
  SetCardinal(Data, Pos, static_cast<Cardinal>(GetCardinal(Data, Pos) + Delta));
}

void IncWordClamped(Word& W, Integer Delta, Integer Max, Integer Min) {
  Int64 result = static_cast<Int64>(W) + Delta;
  // Clamps instead of raising; Max is applied before Min, so Min wins when Min > Max. Example: 10,
  // Delta -20, Min 0 gives 0.
  if (result > Max) result = Max;
  if (result < Min) result = Min;
  W = static_cast<Word>(result);
}

namespace {
// The parts of a string stored in a byte block, found without reading past the block.
struct TStringLayout {
  size_t CharsPos = 0;   // where the characters start
  Int64 Count = 0;       // character count
  Int64 CharSize = 1;
  Int64 ByteLength = 0;  // whole string, header to far-east data
};

// Option bit 0x01 means 2-byte characters, 0x08 a word run count and 0x04 a cardinal far-east
// size. Only header fields are bounds-checked here. Example: Len16, count 3, options 0x09, 2 runs
// gives 5 header bytes + 6 + 8 = 19.
TStringLayout MeasureString(bool Len16, std::span<const Byte> Data, size_t Pos, Integer GivenCount,
                            bool UseGivenCount) {
  TStringLayout l;
  size_t p = Pos;
  if (UseGivenCount) {
    // A given count means no count bytes are read; the option byte comes first.
    l.Count = GivenCount;
  } else if (Len16) {
    l.Count = GetWord(Data, p);
    p += 2;
  } else {
    CheckRange(Data.size(), p, 1);
    l.Count = Data[p++];
  }
  CheckRange(Data.size(), p, 1);
  Byte options = Data[p++];
  Int64 runs = 0, farEast = 0;
  if (options & 0x08) {
    runs = GetWord(Data, p);
    p += 2;
  }
  if (options & 0x04) {
    farEast = GetCardinal(Data, p);
    p += 4;
  }
  l.CharSize = (options & 0x01) ? 2 : 1;
  l.CharsPos = p;
  // The length can reach past the block; callers that read the characters check them.
  l.ByteLength = static_cast<Int64>(p - Pos) + l.Count * l.CharSize + 4 * runs + farEast;
  return l;
}
}  // namespace

Int64 StrByteLength(bool Len16, std::span<const Byte> Data, size_t Pos, Integer GivenCount, bool UseGivenCount) {
  return MeasureString(Len16, Data, Pos, GivenCount, UseGivenCount).ByteLength;
}

void DecodeStringAt(bool Len16, std::span<const Byte> Data, size_t Pos, Int64& ByteLength, WideString& Text,
                    Integer GivenCount, bool UseGivenCount) {
  TStringLayout l = MeasureString(Len16, Data, Pos, GivenCount, UseGivenCount);
  // Only a given count can be negative.
  if (l.Count < 0) RaiseXls(XlsMsg::ReadingRecord);
  // Only the characters are checked; runs and far-east data are counted in the length but never
  // read.
  CheckRange(Data.size(), l.CharsPos, static_cast<size_t>(l.Count * l.CharSize));
  WideString text(static_cast<size_t>(l.Count), u'\0');
  for (Int64 i = 0; i < l.Count; ++i) {
    size_t at = l.CharsPos + static_cast<size_t>(i * l.CharSize);
    // A 16-bit character is stored low byte first.
    text[i] = l.CharSize == 2 ? static_cast<char16_t>(Data[at] | (Data[at + 1] << 8)) : static_cast<char16_t>(Data[at]);
  }
  MendLoneSurrogates(text);
  ByteLength = l.ByteLength;
  Text = std::move(text);
}

bool MendLoneSurrogates(WideString& Text) {
  bool mended = false;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char16_t c = Text[i];
    // A high half followed by a low half is a valid pair and both are skipped; a low half with no
    // high half before it is replaced.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      ++i;  // a whole pair
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      Text[i] = 0xFFFD;
      mended = true;
    }
  }
  return mended;
}

void MendStringAt(bool Len16, std::span<Byte> Data, size_t Pos, Integer GivenCount, bool UseGivenCount) {
  // Bounds below are compared by subtraction so no sum can overflow.
  if (Pos >= Data.size()) return;
  TStringLayout l = MeasureString(Len16, Data, Pos, GivenCount, UseGivenCount);
  if (l.CharSize != 2 || l.Count <= 0 || l.CharsPos > Data.size() ||
      static_cast<size_t>(2 * l.Count) > Data.size() - l.CharsPos)
    return;
  MendCharsAt(Data, l.CharsPos, static_cast<size_t>(l.Count));
}

void MendCharsAt(std::span<Byte> Data, size_t Pos, size_t Count) {
  if (Pos > Data.size() || Count > (Data.size() - Pos) / 2) return;
  bool anyHalf = false;
  // A high byte matching 0xD8 under mask 0xF8 marks a code unit in D800-DFFF; without one the
  // block is neither decoded nor written.
  for (size_t i = 0; i < Count && !anyHalf; ++i) anyHalf = (Data[Pos + 2 * i + 1] & 0xF8) == 0xD8;
  if (!anyHalf) return;
  WideString text(Count, u'\0');
  for (size_t i = 0; i < Count; ++i) text[i] = static_cast<char16_t>(GetWord(Data, Pos + 2 * i));
  if (!MendLoneSurrogates(text)) return;
  // All units are written back; unchanged ones keep their bytes.
  for (size_t i = 0; i < Count; ++i) SetWord(Data, Pos + 2 * i, text[i]);
}

bool IsWide(const WideString& s) {
  for (char16_t c : s)
    if (c > 255) return true;
  return false;
}

String CompressString(const WideString& s) {
  String out(s.size(), '\0');
  // Drops the high byte, so U+0141 becomes 0x41, unlike CompressStringTo, which writes '?'.
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(s[i] & 0xFF);
  return out;
}

void CompressStringTo(const WideString& s, std::span<Byte> Data, size_t Pos) {
  CheckRange(Data.size(), Pos, s.size());
  for (size_t i = 0; i < s.size(); ++i) Data[Pos + i] = s[i] > 255 ? Byte('?') : static_cast<Byte>(s[i]);
}

WideString WidenString(const String& s) {
  WideString out(s.size(), u'\0');
  // Going through unsigned char keeps bytes 0x80-0xFF as U+0080-U+00FF rather than sign-extending
  // them.
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char16_t>(static_cast<unsigned char>(s[i]));
  return out;
}

void AppendWord(ArrayOfByte& Data, Word Value) {
  Data.push_back(static_cast<Byte>(Value));
  Data.push_back(static_cast<Byte>(Value >> 8));
}

void AppendCardinal(ArrayOfByte& Data, Cardinal Value) {
  // Low word first keeps the whole value little-endian.
  AppendWord(Data, static_cast<Word>(Value & 0xFFFF));
  AppendWord(Data, static_cast<Word>(Value >> 16));
}

// ---------------------------------------------------------------------------------------------
// ArrayOfByte

size_t ArrayOfByte::CheckedPos(size_t Pos) const {
  if (Pos >= FSize) throw std::out_of_range("ArrayOfByte::at");
  return Pos;
}

// At least doubles: capacity 16, need 17 gives 32. Capped at UINT32_MAX because the size fields
// are 32-bit; the inline block is never deleted.
void ArrayOfByte::Grow(size_t Count) {
  if (Count <= FCapacity) return;
  if (Count > UINT32_MAX) throw std::length_error("ArrayOfByte");
  const size_t room = std::min<size_t>(UINT32_MAX, std::max<size_t>(Count, 2 * static_cast<size_t>(FCapacity)));
  Byte* block = new Byte[room];
  if (FSize > 0) std::memcpy(block, FData, FSize);
  if (OnHeap()) delete[] FData;
  FData = block;
  FCapacity = static_cast<uint32_t>(room);
}

void ArrayOfByte::reserve(size_t Count) {
  if (Count <= FCapacity) return;
  if (Count > UINT32_MAX) throw std::length_error("ArrayOfByte");
  // Unlike Grow, allocates exactly Count bytes.
  Byte* block = new Byte[Count];
  if (FSize > 0) std::memcpy(block, FData, FSize);
  if (OnHeap()) delete[] FData;
  FData = block;
  FCapacity = static_cast<uint32_t>(Count);
}

void ArrayOfByte::resize(size_t Count, Byte Value) {
  if (Count > FSize) {
    if (Count > FCapacity) Grow(Count);
    std::memset(FData + FSize, Value, Count - FSize);
  }
  // Shrinking only lowers FSize; capacity stays.
  FSize = static_cast<uint32_t>(Count);
}

void ArrayOfByte::assign(size_t Count, Byte Value) {
  // Cleared first so every byte becomes Value, not only those past the old size.
  clear();
  resize(Count, Value);
}

Byte* ArrayOfByte::OpenGap(size_t At, size_t Count) {
  // Requires At <= FSize; memmove handles the overlapping shift.
  if (FSize + Count > FCapacity) Grow(FSize + Count);
  std::memmove(FData + At + Count, FData + At, FSize - At);
  FSize += static_cast<uint32_t>(Count);
  return FData + At;
}

ArrayOfByte::iterator ArrayOfByte::insert(const_iterator Pos, size_t Count, Byte Value) {
  // The index is taken before OpenGap may grow and move the block, which would leave Pos dangling.
  const size_t at = static_cast<size_t>(Pos - FData);
  if (Count == 0) return FData + at;
  return static_cast<iterator>(std::memset(OpenGap(at, Count), Value, Count));
}

ArrayOfByte::iterator ArrayOfByte::InsertBytes(const_iterator Pos, const Byte* Bytes, size_t Count) {
  const size_t at = static_cast<size_t>(Pos - FData);
  if (Count == 0) return FData + at;
  return static_cast<iterator>(std::memcpy(OpenGap(at, Count), Bytes, Count));
}

ArrayOfByte::iterator ArrayOfByte::erase(const_iterator First, const_iterator Last) {
  const size_t at = static_cast<size_t>(First - FData), count = static_cast<size_t>(Last - First);
  // Moves the tail down over the removed bytes; the result points at the first byte after them.
  if (count > 0) std::memmove(FData + at, FData + at + count, FSize - at - count);
  FSize -= static_cast<uint32_t>(count);
  return FData + at;
}
