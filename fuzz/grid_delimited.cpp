// Delimited text from bytes: loaded with a delimiter found or given, appended below what is
// there, and read as fixed-width fields; what loads is saved and loaded again. The last two
// bytes choose the grid's settings and the reader's.
#include <unistd.h>

#include <string>

#include "FuzzTarget.h"
#include "GridFuzzing.h"
#include "grid/base/RivObjLists.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  const uint8_t flags = gridfuzz::Flags(Data, Size, 1);
  const uint8_t how = gridfuzz::Flags(Data, Size, 2);
  const std::string path = gridfuzz::TempFile("csv");
  gridfuzz::WriteFile(path, bytes);
  static const char kDelimiters[] = {'\0', ',', ' ', ';', '\t', '|', '"', '\n'};
  auto grid = gridfuzz::MakeGrid(flags);
  grid->SetDelimiter(kDelimiters[how & 0x07]);
  grid->JavaCSV = (how & 0x08) != 0;
  grid->LoadFirstRow = (how & 0x10) == 0;
  grid->OemConvert = (how & 0x20) != 0;
  const int maxRows = (how & 0x40) != 0 ? 3 : -1;
  try {
    if ((how & 0x80) != 0) grid->InsertFromCSV(path, maxRows);
    else grid->LoadFromCSV(path, maxRows);
    grid->SaveToCSV(path, (flags & 0x40) != 0);
    grid->LoadFromCSV(path, -1);
  } catch (const Exception&) {
  }
  gridfuzz::WriteFile(path, bytes);
  auto fixed = gridfuzz::MakeGrid(flags, 1);
  TIntList positions(0, 0);
  for (int p : {1 + (how & 0x03), 4, 9 + (how >> 5)}) positions.Add(p);
  try {
    fixed->LoadFromFixed(path, &positions, (how & 0x04) != 0, maxRows);
  } catch (const Exception&) {
  }
  unlink(path.c_str());
}
