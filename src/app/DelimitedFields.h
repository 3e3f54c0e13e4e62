// One cell of the program's delimited text files, written and read back. Every writer of a
// table (matrix saves, result grids, the batch summary, "Sim" files, curve and weights files)
// puts its cells through AppendDelimitedField, and the program's character readers (weights
// and expected-matrix files) take a quoted cell through ReadQuotedCell; the batch reader, which
// reads a piece at a time, and the grid's own reader take the same quotes.
#pragma once

#include <string_view>

#include "classlib/SysUtils.h"

// Appends Cell as one field of a line whose cells Separator parts. A cell that a reader would
// split, shorten or misread is put in double quotes with inner quotes doubled: one holding a
// blank, a comma, the separator, a tab, a quote, an apostrophe or "#" (quote and comment marks
// of other readers), or a line break, which becomes a vertical tab so that the field stays on
// its line; also one that begins with the bytes of a byte-order mark. An empty cell is written as "" where bare it would be lost: with the blank as
// separator (blanks in a row count as one to many readers) and at the end of a line.
// Any other text is written as it is, so files of plain names and numbers do not change.
void AppendDelimitedField(String& Out, const String& Cell, char Separator, bool EndsLine = false);
String DelimitedField(const String& Cell, char Separator, bool EndsLine = false);

// Reads the quoted cell whose opening quote stands at Text[Open]: appends its text to Cell (a
// doubled quote is one quote, a vertical tab a line break) and returns the position just
// after the closing quote. A quote that is not closed before the line ends takes the rest of
// the line.
size_t ReadQuotedCell(std::string_view Text, size_t Open, String& Cell);
