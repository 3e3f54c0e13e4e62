// Formulas both ways. The first byte chooses: even, the rest is formula text (UTF-8) that is
// encoded into a cell, read back as text, encoded again and read again, which must give the
// same text; odd, the rest is a token array that is read as text and that text encoded.
// A workbook of three sheets gives 3-D references something to name.
#include "FuzzTarget.h"
#include "classlib/SysUtils.h"
#include "xls/vavUBiffFormulaParser.h"
#include "xls/vavUXlsFile.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  if (Size < 1) return;
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(3);
  const std::string rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  WideString text;
  if (Data[0] % 2 == 0) {
    text = Utf8ToWide(rest);
  } else {
    if (rest.size() > 0xFFFF) return;
    std::vector<Byte> tokens(2 + rest.size());
    tokens[0] = static_cast<Byte>(rest.size() & 0xFF);
    tokens[1] = static_cast<Byte>(rest.size() >> 8);
    std::copy(rest.begin(), rest.end(), tokens.begin() + 2);
    try {
      text = FormulaTokensToText(tokens, 2, &book->GetTWorkbook()->WorkSheetAt(0).Cells().CellList());
    } catch (const Exception&) {
      return;
    }
  }
  WideString first;
  try {
    book->SetCellFormula(1, 1, text);
    first = book->GetCellFormula(1, 1);
  } catch (const Exception&) {
    return;
  }
  // Text the engine wrote is text it reads.
  book->SetCellFormula(2, 1, first);
  if (book->GetCellFormula(2, 1) != first) __builtin_trap();
}
