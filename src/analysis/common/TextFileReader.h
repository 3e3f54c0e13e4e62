// The one decoding of a text file for every reader of the program's own text files (batch
// files, weights, histogram and expected-value files): a byte-order mark selects UTF-8 or
// UTF-16 (either byte order), whose text is given as UTF-8, as File > Open reads it; without a
// mark the bytes are taken as they are. The file is read a piece at a time, so a reader that
// has seen enough stops without holding the rest.
#pragma once

#include "classlib/Types.h"

class TTextFileReader {
 public:
  // Opens a regular file for reading; raises EFOpenError when it cannot.
  explicit TTextFileReader(const String& FileName);
  ~TTextFileReader();
  TTextFileReader(const TTextFileReader&) = delete;
  TTextFileReader& operator=(const TTextFileReader&) = delete;

  // Appends the next piece of the file's text to Text; false (nothing appended) once the whole
  // file has been given. Raises EReadError when reading fails.
  bool ReadPiece(String& Text);

 private:
  enum class TEncoding { Bytes, Utf16LE, Utf16BE };
  // Up to the buffer's size of the file's next bytes appended to Bytes; false at the end.
  bool ReadBytes(String& Bytes);
  void AppendUtf16(String& Text, bool AtEnd);

  String FFileName;
  int FHandle = -1;
  bool FStarted = false;
  bool FEnded = false;
  TEncoding FEncoding = TEncoding::Bytes;
  String FPending;  // UTF-16 bytes not yet converted: an odd byte or a pair's first half
};

// The whole text of a file, decoded as above.
String ReadTextFile(const String& FileName);

// The text of a file's first MaxLines lines (line ends kept; a line end is CR LF, LF or a lone
// CR), decoded as above, and what follows them unread. A line longer than MaxLineBytes stops the
// reading there: EFOpenError('Cannot open file "<FileName>": ' + TooLong).
String ReadTextFileLines(const String& FileName, size_t MaxLines, size_t MaxLineBytes, const String& TooLong);
