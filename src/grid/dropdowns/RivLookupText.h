// The comparison the drop-downs' lookups and completions make of typed text with their lists.
#pragma once

#include "classlib/Types.h"

// Whether Text begins with Start (an empty Start begins nothing), letter case ignored unless
// CaseSensitive. ASCII letters are compared byte by byte; other text a whole character at a
// time through the locale's upper case, so that letters whose upper case has another length
// ("ı", "ß", "ﬀ") still match.
bool LookupStartsWith(const String& Text, const String& Start, bool CaseSensitive);

// How many bytes of Text the typed Start stands for (a whole number of characters), or -1 when
// Text does not begin with Start. A completion keeps Start and adds Text from there on. The
// bytes of a character still being typed (its first byte come, the others not yet) compare as
// they are. A character of Start that would take only part of one of Text's ("S" of "ß") does
// not match.
int LookupMatchLength(const String& Text, const String& Start, bool CaseSensitive);

// Whether Start matches Text up to its own end, which falls inside one of Text's characters
// ("F" against "ﬀ"): a lookup typed letter by letter waits for the rest of that character.
bool LookupEndsInsideACharacter(const String& Text, const String& Start, bool CaseSensitive);
