// The grid's own text format from bytes: the file variant (LoadFromFile) and the stream variant
// (LoadFromStream), each into a grid that then saves and loads what it took in. The last byte
// chooses the grids' settings.
#include <unistd.h>

#include <string>

#include "FuzzTarget.h"
#include "GridFuzzing.h"
#include "classlib/Streams.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  const uint8_t flags = gridfuzz::Flags(Data, Size, 1);
  auto grid = gridfuzz::MakeGrid(flags);
  const std::string path = gridfuzz::TempFile("text");
  gridfuzz::WriteFile(path, bytes);
  try {
    grid->LoadFromFile(path);
    grid->SaveToFile(path, (flags & 0x80) != 0);
    grid->LoadFromFile(path);
  } catch (const Exception&) {
  }
  auto other = gridfuzz::MakeGrid(flags, 1);
  TStringStream stream(bytes);
  try {
    other->LoadFromStream(&stream);
    TMemoryStream copy;
    other->SaveToStream(&copy);
    copy.SetPosition(0);
    other->LoadFromStream(&copy);
  } catch (const Exception&) {
  }
  unlink(path.c_str());
}
