// How the text paste cuts a text into rows and fields, for those who must know the size of a
// pasted block before it is written (a drop inserts rows for it and selects it).
#pragma once

#include "classlib/Types.h"

namespace GridPastedText {

// The lines of Text as the paste writes them (a line break inside a quoted field stays in its
// cell), empty lines not counted, and the largest number of fields on one line.
void Count(const String& Text, int& Lines, int& Fields);

}  // namespace GridPastedText
