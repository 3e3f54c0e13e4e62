// The compound-file reader and writer: every stream of the file read whole and in small steps,
// then a copy written with one stream replaced (and each storage left out in turn) and read back,
// by the engine and the way other readers take a compound file: through the directory tree.
#include <sstream>
#include <stdexcept>
#include <string>

#include "FuzzTarget.h"
#include "xls/vavUOle2Impl.h"
#include "xls/vavUWbkMessages.h"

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

[[noreturn]] void Finding(const std::string& What) { throw std::logic_error("unreadable copy: " + What); }

// A compound file read without the engine, as other readers read one: the allocation tables from
// the header, the directory as a tree from the root entry, each stream through its chain.
class TTreeReader {
 public:
  explicit TTreeReader(const std::string& File) : F(File) {
    if (F.size() < 512) Finding("no header");
    const Word shift = Word16(30);
    if (shift != 9 && shift != 12) Finding("sector shift");
    SectorSize = size_t{1} << shift;
    for (size_t i = 0; i < 109; ++i) AddFatSector(Int32(76 + 4 * i));
    Integer dif = Int32(68);
    for (Integer n = 0; n < Int32(72); ++n) {
      const size_t at = SectorAt(dif);
      for (size_t i = 0; i + 1 < SectorSize / 4; ++i) AddFatSector(Int32(at + 4 * i));
      dif = Int32(at + SectorSize - 4);
    }
    if (Fat.size() / (SectorSize / 4) != static_cast<size_t>(Int32(44))) Finding("allocation table count");
    for (Integer s : Chain(Int32(48), -1)) Dir.append(F, SectorAt(s), SectorSize);
    for (Integer s : Chain(Int32(60), -1))
      for (size_t i = 0; i < SectorSize; i += 4) MiniFat.push_back(Int32(SectorAt(s) + i));
    if (Entries() == 0 || Type(0) != 5) Finding("no root entry");
    for (Integer s : Chain(First(0), -1)) MiniStream.append(F, SectorAt(s), SectorSize);
  }

  size_t Entries() const { return Dir.size() / 128; }
  Byte Type(size_t e) const { return static_cast<Byte>(Dir[e * 128 + 66]); }
  WideString Name(size_t e) const {
    const size_t bytes = static_cast<Byte>(Dir[e * 128 + 64]);
    WideString name;
    for (size_t i = 0; bytes >= 2 && bytes <= 64 && i + 2 < bytes; i += 2)
      name += static_cast<char16_t>(static_cast<Byte>(Dir[e * 128 + i]) | static_cast<Byte>(Dir[e * 128 + i + 1]) << 8);
    return name;
  }

  // Which entries the tree reaches from the root; a link out of range, to an empty entry, or to
  // an entry reached before (a loop, or a node shared by two parents) makes the tree unreadable.
  // Child links are followed from every entry, as the strictest reader does.
  std::vector<bool> Walk() const {
    std::vector<bool> reached(Entries(), false);
    std::vector<Integer> stack{Link(0, 76)};
    while (!stack.empty()) {
      const Integer e = stack.back();
      stack.pop_back();
      if (e == -1) continue;
      if (e <= 0 || static_cast<size_t>(e) >= Entries()) Finding("link to entry " + std::to_string(e));
      if (reached[e]) Finding("entry " + std::to_string(e) + " reached twice");
      if (Type(e) != 1 && Type(e) != 2) Finding("link to entry " + std::to_string(e) + " of kind " + std::to_string(Type(e)));
      reached[e] = true;
      for (size_t field : {68, 72, 76}) stack.push_back(Link(e, field));
    }
    return reached;
  }

  std::string Stream(size_t e) const {
    const Int64 size = Int32(0, e * 128 + 120) & 0xFFFFFFFFll;
    std::string data;
    if (size < 4096) {
      for (Integer m : MiniChain(First(e), (size + 63) / 64)) {
        if ((static_cast<size_t>(m) + 1) * 64 > MiniStream.size()) Finding("mini sector past the mini stream");
        data.append(MiniStream, static_cast<size_t>(m) * 64, 64);
      }
    } else {
      for (Integer s : Chain(First(e), static_cast<Int64>((size + SectorSize - 1) / SectorSize)))
        data.append(F, SectorAt(s), SectorSize);
    }
    data.resize(static_cast<size_t>(size));
    return data;
  }

 private:
  Word Word16(size_t at) const { return static_cast<Word>(static_cast<Byte>(F[at]) | static_cast<Byte>(F[at + 1]) << 8); }
  Integer Int32(size_t at) const { return Int32(1, at); }
  // From the file (Source 1) or the directory (Source 0).
  Integer Int32(int Source, size_t at) const {
    const std::string& s = Source ? F : Dir;
    Cardinal v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<Byte>(s[at + i]);
    return static_cast<Integer>(v);
  }
  Integer Link(size_t e, size_t field) const { return Int32(0, e * 128 + field); }
  Integer First(size_t e) const { return Link(e, 116); }
  size_t SectorAt(Integer s) const {
    const size_t at = SectorSize + static_cast<size_t>(s) * SectorSize;
    if (s < 0 || at + SectorSize > F.size()) Finding("sector " + std::to_string(s) + " outside the file");
    return at;
  }
  void AddFatSector(Integer s) {
    if (s == -1) return;  // unused slot of the header's list
    const size_t at = SectorAt(s);
    for (size_t i = 0; i < SectorSize; i += 4) Fat.push_back(Int32(at + i));
  }
  // A chain of Needed sectors, or up to its end when Needed is negative.
  std::vector<Integer> Chain(Integer s, Int64 Needed) const { return Follow(Fat, s, Needed, "sector"); }
  std::vector<Integer> MiniChain(Integer s, Int64 Needed) const { return Follow(MiniFat, s, Needed, "mini sector"); }
  static std::vector<Integer> Follow(const std::vector<Integer>& Table, Integer s, Int64 Needed, const char* What) {
    std::vector<Integer> chain;
    std::vector<bool> seen(Table.size(), false);
    while (Needed < 0 ? s != -2 : static_cast<Int64>(chain.size()) < Needed) {
      if (s < 0 || static_cast<size_t>(s) >= Table.size() || seen[s]) Finding(std::string("broken chain at ") + What + " " + std::to_string(s));
      seen[s] = true;
      chain.push_back(s);
      s = Table[s];
    }
    return chain;
  }

  const std::string& F;
  size_t SectorSize = 512;
  std::vector<Integer> Fat, MiniFat;
  std::string Dir, MiniStream;
};

// Every stream of the copy is reached once through the tree and reads back the bytes the engine
// reads; the written stream holds what was written.
void CheckTree(const std::string& Copy, TOle2File& Engine, const WideString& Written, const std::string& WrittenBytes) {
  TTreeReader tree(Copy);
  const std::vector<bool> reached = tree.Walk();
  std::vector<WideString> seen;
  bool writtenFound = false;
  for (size_t e = 1; e < tree.Entries(); ++e) {
    if (tree.Type(e) != 2) continue;
    if (!reached[e]) Finding("stream entry " + std::to_string(e) + " not in the tree");
    const WideString upper = UpperCaseText(tree.Name(e));
    if (std::find(seen.begin(), seen.end(), upper) != seen.end()) continue;  // the engine finds the first
    seen.push_back(upper);
    const std::string data = tree.Stream(e);
    Engine.SelectStream(tree.Name(e));
    if (Engine.Length() <= MaxRead) {
      std::string engine(static_cast<size_t>(Engine.Length()), '\0');
      Engine.ReadMem(engine.data(), Engine.Length());
      if (engine != data) Finding("stream entry " + std::to_string(e) + " reads other bytes");
    }
    if (upper == UpperCaseText(Written)) {
      writtenFound = true;
      if (data != WrittenBytes) Finding("the written stream reads other bytes");
    }
  }
  if (!writtenFound) Finding("the written stream is missing");
}
}  // namespace

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  std::string copy;
  WideString written;
  std::string writtenBytes(5000, '\x42');
  writtenBytes += std::string("\x07\x00", 2);
  try {
    std::istringstream in(bytes);
    TOle2File file(in, true);
    if (file.NotXls97) return;
    ReadEvery(file);
    const std::vector<WideString> names = file.StreamNames();
    written = names.empty() ? WideString(u"Workbook") : names.front();
    std::ostringstream out;
    file.PrepareForWrite(out, written,
                         names.size() > 1 ? std::vector<WideString>{names.back()} : std::vector<WideString>{});
    file.WriteRaw(std::vector<Byte>(writtenBytes.begin(), writtenBytes.begin() + 5000));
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
  CheckTree(copy, again, written, writtenBytes);
}
