// The one decoding of a text file for every reader of the program's own text files (batch
// files, weights, histogram and expected-value files): a byte-order mark selects UTF-8 or
// UTF-16 (either byte order), whose text is given as UTF-8, as File > Open reads it; without a
// mark the bytes are taken as they are. The file is read a piece at a time, so a reader that
// has seen enough stops without holding the rest.
#pragma once

#include "classlib/Exceptions.h"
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
  // Up to a buffer's size of the file's next bytes, not decoded, appended to Bytes; false at the
  // end. A reader takes its pieces either decoded or not, never both.
  bool ReadBytesPiece(String& Bytes) { return ReadBytes(Bytes); }
  // The file's size in bytes, as it was when it was opened.
  Int64 FileBytes() const { return FFileBytes; }

 private:
  enum class TEncoding { Bytes, Utf16LE, Utf16BE };
  // Up to the buffer's size of the file's next bytes appended to Bytes; false at the end.
  bool ReadBytes(String& Bytes);
  void AppendUtf16(String& Text, bool AtEnd);

  String FFileName;
  int FHandle = -1;
  Int64 FFileBytes = 0;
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

// What a reader holds a file's text to, each limit with the reason a file past it is refused
// for (a limit of 0 holds nothing). Lines end at CR LF, LF or a lone CR; a field is a run of
// bytes between two of FieldEnds or line ends. Text given as its bytes (not decoded) is taken a
// character at a time as its byte-order mark says, so a UTF-16 line end is one line end and a
// line's and field's bytes are the file's.
struct TTextLimits {
  size_t MostBytes = 0;  // of the decoded text
  String TooLarge;
  size_t MostLines = 0;  // lines begun, a last line without its end included
  String TooManyLines;
  size_t MostLineBytes = 0;  // of one line, its end not counted
  String TooLongLine;
  String FieldEnds;
  size_t MostFieldBytes = 0;
  String TooLongField;
  size_t MostLineFields = 0;
  String TooManyFields;
  // A field that begins with a double quote runs to its closing quote (a doubled quote is one
  // quote in it): a line break inside it is part of the cell and begins no line of MostLines.
  bool QuotedFields = false;
  // For text given as its bytes: a text without a byte-order mark whose first character, as a
  // 16-bit unit of either byte order, is this one is UTF-16 all the same (as an XML reader
  // takes a "<" so written); 0 for none.
  char UnmarkedUtf16Start = 0;
};

// A file refused for going past a limit of TTextLimits.
class ETextFileLimit : public EFOpenError {
 public:
  using EFOpenError::EFOpenError;
};

// The whole text of a file, decoded as above, read a piece at a time and checked as it comes:
// the first limit it goes past raises ETextFileLimit('Cannot open file "<FileName>": ' + the
// reason) having read no further than that piece. A file too large for MostBytes whatever its
// encoding is refused from its size, before anything of it is read.
// With Decode false the file's bytes are given as they are, for a reader that looks at the
// byte-order mark itself; they are checked a character at a time as the mark says.
String ReadTextFileWithin(const String& FileName, const TTextLimits& Limits, bool Decode = true);
