// The binary cell stream from bytes: validated as a paste would, read as a whole grid and read at
// a point of a grid with fixed cells; what loads is written and read again. The last byte
// chooses the grids' settings.
#include <string>

#include "FuzzTarget.h"
#include "GridFuzzing.h"
#include "classlib/Streams.h"
#include "grid/exchange/GridStreamCarriers.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  const uint8_t flags = gridfuzz::Flags(Data, Size, 1);
  try {
    ValidateCellStream(bytes);
  } catch (const Exception&) {
  }
  auto grid = gridfuzz::MakeGrid(flags);
  try {
    TStringStream stream(bytes);
    grid->LoadFromBinStream(&stream);
    TMemoryStream copy;
    grid->SaveToBinStream(&copy);
    copy.SetPosition(0);
    grid->LoadFromBinStream(&copy);
  } catch (const Exception&) {
  }
  auto other = gridfuzz::MakeGrid(flags | 0x04, 1);
  try {
    TStringStream stream(bytes);
    other->LoadAtPointFromBinStream(TPoint{1, 1}, &stream);
  } catch (const Exception&) {
  }
}
