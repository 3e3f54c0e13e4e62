#include "classlib/TextFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "classlib/Exceptions.h"
#include "classlib/SysUtils.h"

namespace {
constexpr size_t kPieceBytes = 65536;
}

TTextFileReader::TTextFileReader(const String& FileName) : FFileName(FileName) {
  const String openMsg = "Cannot open file \"" + FileName + "\"";
  // Without O_NONBLOCK opening a named pipe waits for a writer; only regular files are read.
  FHandle = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (FHandle < 0) throw EFOpenError(openMsg);
  struct stat st;
  if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError(openMsg);
  }
  FFileBytes = static_cast<Int64>(st.st_size);
}

TTextFileReader::~TTextFileReader() {
  if (FHandle >= 0) ::close(FHandle);
}

bool TTextFileReader::ReadBytes(String& Bytes) {
  if (FEnded) return false;
  char buffer[kPieceBytes];
  for (;;) {
    const ssize_t n = ::read(FHandle, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError("Error reading file \"" + FFileName + "\"");
    }
    if (n == 0) {
      FEnded = true;
      return false;
    }
    Bytes.append(buffer, static_cast<size_t>(n));
    return true;
  }
}

void TTextFileReader::AppendUtf16(String& Text, bool AtEnd) {
  const bool big = FEncoding == TEncoding::Utf16BE;
  WideString w;
  w.reserve(FPending.size() / 2);
  size_t i = 0;
  for (; i + 1 < FPending.size(); i += 2) {
    const auto hi = static_cast<unsigned char>(FPending[big ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(FPending[big ? i + 1 : i]);
    w.push_back(static_cast<char16_t>((hi << 8) | lo));
  }
  // A pair's first half waits for its second in the next piece.
  if (!AtEnd && !w.empty() && w.back() >= 0xD800 && w.back() <= 0xDBFF) {
    w.pop_back();
    i -= 2;
  }
  // A last odd byte is no character, as the whole-file decoding has it.
  FPending.erase(0, AtEnd ? FPending.size() : i);
  Text += WideToUtf8(w);
}

bool TTextFileReader::ReadPiece(String& Text) {
  if (!FStarted) {
    FStarted = true;
    String head;
    while (head.size() < 3 && ReadBytes(head)) {
    }
    auto starts = [&head](const char* Mark, size_t Length) { return head.compare(0, Length, Mark, Length) == 0; };
    if (starts("\xEF\xBB\xBF", 3)) {
      head.erase(0, 3);
    } else if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
      FEncoding = head[0] == '\xFF' ? TEncoding::Utf16LE : TEncoding::Utf16BE;
      FPending = head.substr(2);
      const size_t before = Text.size();
      AppendUtf16(Text, FEnded);
      return Text.size() > before || !FEnded;
    }
    if (head.empty()) return false;
    Text += head;
    return true;
  }
  if (FEncoding == TEncoding::Bytes) return ReadBytes(Text);
  const size_t before = Text.size();
  while (Text.size() == before) {
    const bool more = ReadBytes(FPending);
    AppendUtf16(Text, !more);
    if (!more) return Text.size() > before;
  }
  return true;
}

String ReadTextFile(const String& FileName) {
  TTextFileReader reader(FileName);
  String text;
  while (reader.ReadPiece(text)) {
  }
  return text;
}

String ReadTextFileLines(const String& FileName, size_t MaxLines, size_t MaxLineBytes, const String& TooLong) {
  TTextFileReader reader(FileName);
  String text;
  size_t lines = 0, lineStart = 0, k = 0;
  while (lines < MaxLines && reader.ReadPiece(text)) {
    for (; k < text.size() && lines < MaxLines; ++k) {
      const char ch = text[k];
      if (ch != '\r' && ch != '\n') continue;
      // The LF of a CR LF may come with the next piece; it is kept with the line it ends.
      if (ch == '\r' && k + 1 == text.size()) {
        String next;
        if (reader.ReadPiece(next)) text += next;
      }
      if (ch == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      ++lines;
      lineStart = k + 1;
    }
    if (lines >= MaxLines) {
      text.resize(lineStart);
      break;
    }
    if (text.size() - lineStart > MaxLineBytes) throw EFOpenError("Cannot open file \"" + FileName + "\": " + TooLong);
  }
  return text;
}

namespace {

// The limits of TTextLimits checked character by character, over pieces.
class TTextLimitCheck {
 public:
  explicit TTextLimitCheck(const TTextLimits& Limits) : FLimits(Limits) {
    for (unsigned char ch : Limits.FieldEnds) FFieldEnd[ch] = true;
  }

  // For text given as its bytes: its first bytes (at least two, unless the text is shorter) say
  // whether it is UTF-16, and in which byte order; its characters are then 16-bit units.
  void TakeEncodingFrom(std::string_view Head) {
    if (Head.size() < 2) return;
    const auto b0 = static_cast<unsigned char>(Head[0]), b1 = static_cast<unsigned char>(Head[1]);
    const auto start = static_cast<unsigned char>(FLimits.UnmarkedUtf16Start);
    if ((b0 == 0xFF && b1 == 0xFE) || (start != 0 && b0 == start && b1 == 0)) {
      FUnitBytes = 2;
    } else if ((b0 == 0xFE && b1 == 0xFF) || (start != 0 && b0 == 0 && b1 == start)) {
      FUnitBytes = 2;
      FBigEndian = true;
    }
  }

  // Empty while the text is within the limits, otherwise the reason of the first one passed.
  String Take(std::string_view Piece) {
    FBytes += Piece.size();
    if (Over(FBytes, FLimits.MostBytes)) return FLimits.TooLarge;
    for (const char byte : Piece) {
      char16_t ch = static_cast<unsigned char>(byte);
      if (FUnitBytes == 2) {
        // A unit's first byte waits for its second, which may come with the next piece.
        if (!FHalfSeen) {
          FHalf = static_cast<unsigned char>(byte);
          FHalfSeen = true;
          continue;
        }
        FHalfSeen = false;
        ch = static_cast<char16_t>(FBigEndian ? (FHalf << 8) | ch : (ch << 8) | FHalf);
      }
      const String why = TakeCharacter(ch);
      if (!why.empty()) return why;
    }
    return String();
  }

 private:
  static bool Over(size_t Count, size_t Limit) { return Limit > 0 && Count > Limit; }

  String TakeCharacter(char16_t Ch) {
    const bool lineEnd = Ch == '\r' || Ch == '\n';
    const bool fieldEnd = Ch < 256 && FFieldEnd[Ch];
    if (FLimits.QuotedFields) TakeQuoting(Ch, lineEnd || fieldEnd);
    // The LF of a CR LF ends no second line.
    if (Ch == '\n' && FAfterCR) {
      FAfterCR = false;
      return String();
    }
    FAfterCR = Ch == '\r';
    if (FAtLineStart) {
      FAtLineStart = false;
      FLineBytes = FFieldBytes = 0;
      FLineFields = 1;
      if (!FBreakInQuotes && Over(++FLines, FLimits.MostLines)) return FLimits.TooManyLines;
    }
    if (lineEnd) {
      FAtLineStart = true;
      FBreakInQuotes = FInQuotes;
      return String();
    }
    FLineBytes += FUnitBytes;
    if (Over(FLineBytes, FLimits.MostLineBytes)) return FLimits.TooLongLine;
    if (fieldEnd) {
      FFieldBytes = 0;
      if (Over(++FLineFields, FLimits.MostLineFields)) return FLimits.TooManyFields;
    } else {
      FFieldBytes += FUnitBytes;
      if (Over(FFieldBytes, FLimits.MostFieldBytes)) return FLimits.TooLongField;
    }
    return String();
  }

  // Follows the quoted fields: a quote at a field's start opens one, a quote not doubled
  // closes it. A quote that never closes keeps the rest of the text in the field, so its line
  // breaks begin no lines: the text counts fewer lines than a reader that ends such a field at
  // its line finds, never more, and a file is not refused for the lines of a cell.
  void TakeQuoting(char16_t Ch, bool EndsField) {
    if (FInQuotes) {
      if (FQuoteSeen) {
        FQuoteSeen = false;
        if (Ch != '"') FInQuotes = false;
      } else if (Ch == '"') {
        FQuoteSeen = true;
      }
    } else if (FFieldStart && Ch == '"') {
      FInQuotes = true;
    }
    FFieldStart = !FInQuotes && EndsField;
  }

  const TTextLimits& FLimits;
  bool FFieldEnd[256] = {};
  size_t FUnitBytes = 1;
  bool FBigEndian = false;
  bool FHalfSeen = false;
  unsigned FHalf = 0;
  size_t FBytes = 0, FLines = 0, FLineBytes = 0, FFieldBytes = 0, FLineFields = 0;
  bool FAtLineStart = true;
  bool FAfterCR = false;
  bool FFieldStart = true;
  bool FInQuotes = false;
  bool FQuoteSeen = false;
  bool FBreakInQuotes = false;  // the last line break lay inside a quoted field
};

}  // namespace

String ReadTextFileWithin(const String& FileName, const TTextLimits& Limits, bool Decode) {
  TTextFileReader reader(FileName);
  auto refuse = [&FileName](const String& Why) { throw ETextFileLimit("Cannot open file \"" + FileName + "\": " + Why); };
  // UTF-16 gives at least one byte of text for every two of the file.
  if (Limits.MostBytes > 0 && static_cast<uint64_t>(reader.FileBytes()) / 2 > Limits.MostBytes + 2)
    refuse(Limits.TooLarge);
  TTextLimitCheck check(Limits);
  String text;
  // Room for the whole file at once, as far as the limit lets it come.
  const size_t size = static_cast<size_t>(std::max<Int64>(reader.FileBytes(), 0));
  text.reserve(Limits.MostBytes > 0 ? std::min(size, Limits.MostBytes + 1) : size);
  if (!Decode) {
    while (text.size() < 2 && reader.ReadBytesPiece(text)) {
    }
    check.TakeEncodingFrom(text);
    const String why = check.Take(text);
    if (!why.empty()) refuse(why);
  }
  for (;;) {
    const size_t before = text.size();
    if (!(Decode ? reader.ReadPiece(text) : reader.ReadBytesPiece(text))) break;
    const String why = check.Take(std::string_view(text).substr(before));
    if (!why.empty()) refuse(why);
  }
  return text;
}
