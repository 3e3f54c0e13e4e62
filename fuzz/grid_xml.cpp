// XML records from bytes, read with and without LevelToRow and field names (as the last byte
// chooses); what loads is saved and read again.
#include <unistd.h>

#include <string>

#include "FuzzTarget.h"
#include "GridFuzzing.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  const uint8_t flags = gridfuzz::Flags(Data, Size, 1);
  const std::string path = gridfuzz::TempFile("xml");
  gridfuzz::WriteFile(path, bytes);
  auto grid = gridfuzz::MakeGrid(flags);
  try {
    grid->LoadFromXML(path, (flags & 0x40) != 0, (flags & 0x80) != 0);
    grid->XMLEncoding = (flags & 0x10) != 0 ? "UTF-8" : "ISO-8859-1";
    grid->SaveToXML(path, "list", "record", nullptr, (flags & 0x20) != 0);
    grid->LoadFromXML(path, false, false);
  } catch (const Exception&) {
  }
  unlink(path.c_str());
}
