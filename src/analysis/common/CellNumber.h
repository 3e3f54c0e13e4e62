// The one reading of a number from a data cell, a weights cell or a file cell, for every
// analysis and every form that reads one.
//
// The value is the number the text begins with (leading blanks skipped, an optional sign,
// digits, for a real an optional fraction and exponent, read with '.'); whatever follows is
// ignored, and a text that begins with no number reads 0 ("", "abc", "NaN", "inf", and "1,5"
// reads 1). A number too large for a double ("1e400", "-1e400") raises EOverflow ("Floating
// point overflow"), as any overflow does: read as 0 it would pass as an empty or absent cell.
// A number too small to tell from 0 ("1e-400") reads as the nearest double, 0 there, without
// a word, as underflow passes everywhere else.
#pragma once

#include <string_view>

#include "classlib/Types.h"

double CellReal(std::string_view Text);

// The leading integer of the text (one that begins with a real takes its whole part before
// the point, "2.5" reads 2); a text that begins with a number beyond the range of a double
// raises EOverflow as CellReal does. Digits running past the range of an Integer make Fits
// false (Value is then the digits before the overflow): what such a count means is the
// caller's rule.
Integer CellInteger(std::string_view Text, bool& Fits);
Integer CellInteger(std::string_view Text);
