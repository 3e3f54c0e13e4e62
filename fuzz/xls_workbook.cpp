// A workbook from bytes: a compound file as it is, anything else as the record stream of the
// empty workbook's compound file. Loaded, read, saved and loaded again.
#include "FuzzTarget.h"
#include "XlsFuzzing.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  xlsfuzz::Exercise(xlsfuzz::IsCompoundFile(Data, Size) ? bytes : xlsfuzz::CompoundWith(bytes));
}
