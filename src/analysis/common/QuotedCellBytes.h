// The quoting of the program's own text files, as their writers quote a cell and as the batch
// and weights readers read it back a piece at a time: a cell that begins with a double quote
// runs up to its closing quote, blanks and separators included; a doubled quote is one quote;
// a vertical tab is a line break; a quote not closed before the line ends takes the rest of the
// line. A CR LF is one line end even when the two bytes lie in different pieces.
#pragma once

class TQuotedCellBytes {
 public:
  // True when Ch is taken here: it belongs to the quoted cell being read (its bytes go to
  // Gather), or it is the LF of a CR LF whose CR ended a line. False leaves Ch to the reader's
  // own handling of cells, separators and line ends.
  template <class TGather>
  bool Take(char Ch, TGather&& Gather) {
    if (FAfterCR) {
      FAfterCR = false;
      if (Ch == '\n') return true;
    }
    if (!FInQuotes) return false;
    // A quote inside a quoted cell is either the first of a doubled quote or its end; the two
    // may lie in different pieces.
    if (FQuoteSeen) {
      FQuoteSeen = false;
      if (Ch == '"') {
        Gather('"');
        return true;
      }
      FInQuotes = false;
      return false;
    }
    if (Ch == '"') {
      FQuoteSeen = true;
      return true;
    }
    if (Ch == '\r' || Ch == '\n') {
      FInQuotes = false;
      return false;
    }
    if (Ch == '\v') {
      Gather('\r');
      Gather('\n');
    } else {
      Gather(Ch);
    }
    return true;
  }

  void OpenQuote() { FInQuotes = true; }
  // The reader ended a line at Ch: a CR's LF is then no second line end.
  void LineEnded(char Ch) { FAfterCR = Ch == '\r'; }
  bool InQuotes() const { return FInQuotes; }

 private:
  bool FAfterCR = false;
  bool FInQuotes = false;
  bool FQuoteSeen = false;  // a quote inside a quoted cell, not yet known to be doubled
};
