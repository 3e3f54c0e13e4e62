// The directory tree of a compound file that is written: other readers find streams only by
// walking it from the root entry, so a copy must reach every entry through it.
#pragma once

#include <vector>

#include "xls/vavUOle2Directory.h"

// Entries are the whole directory (entry 0 the root) with the kinds they will be written with.
// Links out of the directory, to empty entries or to an entry reached before are cut, and so are
// the child links of streams; streams and storages that no link then reaches join the root's
// children, whose sibling tree is built again, balanced. A sound tree stays as it is.
void MendDirectoryTree(std::vector<TOle2Directory>& Entries);
