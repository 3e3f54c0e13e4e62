// The compound-file reader and writer: every stream of the file read whole and in small steps,
// then a copy written with one stream replaced (and each storage left out in turn) and read back.
#include <sstream>

#include "FuzzTarget.h"
#include "xls/vavUOle2Impl.h"

namespace {
// Streams of more than this are read in part: the fuzzer gives small files, a stream's length
// comes from the directory.
constexpr Int64 MaxRead = 1 << 20;

void ReadEvery(TOle2File& File) {
  for (const WideString& name : File.StreamNames()) {
    File.SelectStream(name);
    std::vector<Byte> data(static_cast<size_t>(std::min(File.Length(), MaxRead)));
    File.Read(data);
    File.SelectStream(name);
    Byte small[7];
    for (int i = 0; i < 8 && !File.NextEof(sizeof small); ++i) File.ReadMem(small, sizeof small);
    if (File.Length() > 100) File.SeekForward(File.Length() - 50);
  }
}
}  // namespace

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  std::string copy;
  try {
    std::istringstream in(bytes);
    TOle2File file(in, true);
    if (file.NotXls97) return;
    ReadEvery(file);
    const std::vector<WideString> names = file.StreamNames();
    std::ostringstream out;
    file.PrepareForWrite(out, names.empty() ? WideString(u"Workbook") : names.front(),
                         names.size() > 1 ? std::vector<WideString>{names.back()} : std::vector<WideString>{});
    const std::vector<Byte> fill(5000, 0x42);
    file.WriteRaw(fill);
    file.Write16(7);
    file.Close();
    copy = out.str();
  } catch (const Exception&) {
    return;
  }
  // What the writer made reads back.
  std::istringstream in(copy);
  TOle2File again(in);
  ReadEvery(again);
}
