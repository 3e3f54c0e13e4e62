// How far the grid's readers believe the sizes their input states. Every row and column costs
// the grid memory whether or not anything fills it, so a reader takes no more of them than the
// input could describe, at most one per byte of it (each takes at least a line, a list entry
// or an element), beyond a small grid's worth that even a short input may ask for.
#pragma once

#include <algorithm>
#include <cstdint>

#include "classlib/AvailableMemory.h"
#include "classlib/TextFileReader.h"
#include "classlib/Types.h"

namespace GridRead {

constexpr Int64 kSmallGrid = 4096;

inline bool CountFitsInput(Int64 Count, Int64 InputBytes) {
  return Count >= 0 && Count <= std::max(kSmallGrid, InputBytes);
}

// A text file a loader reads is held to what the grid can take before anything of it changes:
// no more text than the memory available can hold as cells (the text, its decoding and the
// cells each hold it once), no more lines than that memory holds rows, and, for a format of
// lines, no line longer than kMostLineBytes, so that a file of one endless line is refused
// rather than taken into one cell.
constexpr uint64_t kLoadBytesPerTextByte = 4;
constexpr uint64_t kRowBytes = 64;
constexpr size_t kMostLineBytes = size_t{1} << 24;

// UnmarkedUtf16Start: the first character that shows a text without a byte-order mark to be
// UTF-16 all the same, for a format whose reader takes such a text (0 for none).
inline TTextLimits TextFileLimits(bool OfLines, char UnmarkedUtf16Start = 0) {
  const uint64_t memory = AvailableMemory();
  TTextLimits limits;
  limits.MostBytes = static_cast<size_t>(std::max<uint64_t>(1, memory / kLoadBytesPerTextByte));
  limits.TooLarge = "it is larger than the memory available can load.";
  limits.MostLines = static_cast<size_t>(std::clamp<uint64_t>(memory / kRowBytes, 1, 0x3FFFFFFF));
  limits.TooManyLines = "it has more lines than the memory available can hold as rows.";
  if (OfLines) {
    limits.MostLineBytes = kMostLineBytes;
    limits.TooLongLine = "a line of it is longer than 16 MB.";
  }
  limits.UnmarkedUtf16Start = UnmarkedUtf16Start;
  return limits;
}

// The file's bytes as a loader reads them (its byte-order mark kept), held to the limits above:
// a file past them raises ETextFileLimit naming the file and the limit.
inline String ReadFileWithinLimits(const String& FileName, bool OfLines, char UnmarkedUtf16Start = 0) {
  return ReadTextFileWithin(FileName, TextFileLimits(OfLines, UnmarkedUtf16Start), false);
}

}  // namespace GridRead
