// Filter conditions that stand for a cell text as it is: the entries a column's filter
// drop-down builds from its cells, and the text typed to narrow the rows down.
#pragma once

#include "classlib/SysUtils.h"

// Whether Text, taken as a filter condition, would mean more than itself (blanks, operators,
// comparisons, wildcards, inversion, quotes, "=").
bool FilterTextNeedsQuotes(const String& Text);
// Text in double quotes, where the operators and comparisons are plain characters; a wildcard
// or a quote of Text stands for any one character there. Around (a wildcard) goes at both ends
// inside the quotes.
String QuotedFilterText(const String& Text, const String& Around = String());
// Where a 'display=condition' entry splits: before the quoted condition when the display is the
// cell text that condition stands for (the text may hold "=" itself), else at the first "=".
size_t FilterEntrySplit(const String& Entry);
