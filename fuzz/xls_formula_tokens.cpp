// The formula token walk both ways, on its own. The first byte chooses: bit 0 set, the rest is
// record data whose first two bytes are the token length, so that array constants and memory
// areas find their extra data after the tokens; clear, the rest is formula text (UTF-8). Bits
// 1-2 choose the class wanted for the result and bit 3 makes every reference 3-D, as a NAME
// record's formula is encoded. Text the parser took is encoded, read back as text, and that
// text must encode and read back the same again.
#include "FuzzTarget.h"
#include "classlib/SysUtils.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavUBiffEncodeFormula.h"
#include "xls/vavUBiffFormulaParser.h"

namespace {
TCellList& Cells(TXLSFile& Book) { return Book.GetTWorkbook()->WorkSheetAt(0).Cells().CellList(); }

ArrayOfByte Encoded(const WideString& Text, TFmReturnType Mode, bool Force3d, TCellList& CellList) {
  TParseString parser(Text, Mode, u"Sheet2", Force3d, &CellList);
  parser.Parse();
  ArrayOfByte tokens(static_cast<size_t>(parser.TotalSize()));
  parser.CopyToPtr(tokens, 0);
  return tokens;
}
}  // namespace

ZORVAN_FUZZ_TARGET(Data, Size) {
  if (Size < 1) return;
  static const std::unique_ptr<TXLSFile> book = [] {
    auto b = std::make_unique<TXLSFile>(nullptr);
    b->Connect();
    b->NewFile(3);
    return b;
  }();
  const TFmReturnType modes[] = {TFmReturnType::fmValue, TFmReturnType::fmRef, TFmReturnType::fmArray,
                                 TFmReturnType::fmValue};
  const TFmReturnType mode = modes[(Data[0] >> 1) & 3];
  const bool force3d = (Data[0] & 8) != 0;
  const std::span<const Byte> rest(Data + 1, Size - 1);
  WideString text;
  if (Data[0] & 1) {
    try {
      text = FormulaTokensToText(rest, 2, &Cells(*book));
    } catch (const Exception&) {
      return;
    }
  } else {
    text = Utf8ToWide(String(rest.begin(), rest.end()));
  }
  WideString written;
  try {
    written = FormulaTokensToText(Encoded(text, mode, force3d, Cells(*book)), 2, &Cells(*book));
  } catch (const Exception&) {
    return;
  }
  // Text the engine wrote is text it reads, to the same text (when 3-D references did not make
  // it longer than a formula may be).
  if (written.size() > 1023) return;
  if (FormulaTokensToText(Encoded(written, mode, force3d, Cells(*book)), 2, &Cells(*book)) != written)
    __builtin_trap();
}
