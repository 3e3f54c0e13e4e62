// The drawing records (MSODRAWINGGROUP, MSODRAWING, OBJ, TXO, NOTE and their CONTINUEs). The
// bytes are a list of records: a MSODRAWINGGROUP and the CONTINUEs after it go into the
// workbook globals of the empty workbook, every other record into its sheet. The workbook is
// loaded, read, its rows and columns inserted, copied, sized and deleted (which moves the
// drawings' anchors), the sheet copied, and the result saved and loaded again.
#include "FuzzTarget.h"
#include "XlsFuzzing.h"

namespace {

struct TSplit {
  std::string Globals, Sheet;
};

// The records of a stream as they lie (the last one cut at the end of the bytes).
std::vector<std::string> Records(const std::string& Bytes) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p + 4 <= Bytes.size()) {
    const size_t n = std::min<size_t>(static_cast<Byte>(Bytes[p + 2]) | static_cast<Byte>(Bytes[p + 3]) << 8,
                                      Bytes.size() - p - 4);
    std::string r = Bytes.substr(p, 4 + n);
    r[2] = static_cast<char>(n & 0xFF);
    r[3] = static_cast<char>(n >> 8);
    out.push_back(r);
    p += 4 + n;
  }
  return out;
}

Word IdOf(const std::string& Record) { return static_cast<Word>(static_cast<Byte>(Record[0]) | static_cast<Byte>(Record[1]) << 8); }

// The record stream of the empty one-sheet workbook with the drawing records put in before
// the EOF of the globals and of the sheet.
std::string StreamWith(const TSplit& Drawing) {
  static const std::string empty = [] {
    auto book = std::make_unique<TXLSFile>(nullptr);
    book->Connect();
    book->NewFile(1);
    const std::string compound = xlsfuzz::Save(*book);
    std::istringstream in(compound);
    TOle2File file(in);
    file.SelectStream(u"Workbook");
    std::string stream(static_cast<size_t>(file.Length()), '\0');
    file.ReadMem(stream.data(), file.Length());
    return stream;
  }();
  std::string out;
  int eofs = 0;
  for (const std::string& r : Records(empty)) {
    if (IdOf(r) == 0x000A) out += eofs++ == 0 ? Drawing.Globals : Drawing.Sheet;
    out += r;
    if (eofs == 2) break;
  }
  return out;
}

}  // namespace

ZORVAN_FUZZ_TARGET(Data, Size) {
  TSplit split;
  bool inGroup = false;
  for (const std::string& r : Records(std::string(reinterpret_cast<const char*>(Data), Size))) {
    const Word id = IdOf(r);
    inGroup = id == 0x00EB || (inGroup && id == 0x003C);
    (inGroup ? split.Globals : split.Sheet) += r;
  }
  std::string saved;
  try {
    auto book = xlsfuzz::Open(xlsfuzz::CompoundWith(StreamWith(split)));
    xlsfuzz::ReadSheet(*book);
    book->InsertAndCopyRows(1, 3, 5, 2, false);
    book->InsertAndCopyCols(1, 2, 4, 1, false);
    book->SetColumnWidth(2, 9000);
    book->SetRowHeight(3, 1200);
    book->DeleteRows(2, 3);
    book->DeleteCols(1, 2);
    book->InsertAndCopySheets(1, 2, 1);
    for (Integer s = 1; s <= book->SheetCount(); ++s) {
      book->SetActiveSheet(s);
      xlsfuzz::ReadSheet(*book);
    }
    saved = xlsfuzz::Save(*book);
  } catch (const Exception&) {
    return;
  }
  xlsfuzz::Exercise(saved);
}
