/*
 * Turns the token bytes of a BIFF formula back into formula text. TokensToText builds a
 * TTokenReader over the token block; the block's byte count is the word just before the first
 * token. Run walks the tokens in order, pushing operand texts on a TFormulaStack and popping them
 * for operators, functions and parentheses, so the last text left on the stack is the formula.
 * Data that follows the tokens, such as array constants and memory-area rectangles, is consumed in
 * step through a second cursor, Extra. Attribute tokens store pending spaces on the stack for the
 * next operator or parenthesis to take up, and ARRAY or TABLE companions are read through the cell
 * list, with at most one level of nesting.
 */
#include "xls/vavUBiffFormulaParser.h"

#include <algorithm>

#include "classlib/SysUtils.h"
#include "xls/vavUBiffCells.h"
#include "xls/vavUBiffTokenSizes.h"
#include "xls/vavUWbkStack.h"
#include "xls/vavXlsFormulaMessages.h"

namespace {

// Maps an error code to its display text; FormulaErrorText searches it in order.
struct TErrorName {
  Byte Code;
  const char16_t* Text;
};
constexpr TErrorName ErrorNames[] = {{0x00, u"#NULL!"}, {0x07, u"#DIV/0!"}, {0x0F, u"#VALUE!"}, {0x17, u"#REF!"},
                                     {0x1D, u"#NAME?"}, {0x24, u"#NUM!"},  {0x2A, u"#N/A"}};

// The operators of the tokens 0x03 to 0x11, in token order.
constexpr const char16_t* BinaryOperators[] = {u"+", u"-", u"*", u"/",  u"^", u"&", u"<", u"<=",
                                               u"=", u">=", u">", u"<>", u" ", u",", u":"};

// An ARRAY or TABLE record's own tokens never point at another one; a damaged file that does
// must not recurse.
constexpr Integer MaxArrayNesting = 1;

// Raises with the token's number. Because it never returns, switch cases that call it need no
// break.
[[noreturn]] void Unsupported(Integer Token) { RaiseXls(XlsMsg::TokenNotSupported, {Int64{Token}}); }

// Declared ahead because CompanionText renders an ARRAY record's tokens through it.
WideString TokensToText(std::span<const Byte> Data, Integer FirstToken, const TCellList* Cells, Integer Depth);

// Each quote inside is doubled, so a"b becomes "a""b" and the text can be read back as one string.
WideString Quoted(const WideString& Text) {
  WideString out = u"\"";
  for (char16_t c : Text) out += c == u'"' ? u"\"\"" : WideString(1, c);
  return out + u"\"";
}

// Operand texts are chains of pieces (TFormulaText): an operator or a parenthesis joins them
// without copying, so the walk takes time in proportion to the tokens and the text.
class TTokenReader {
 public:
  // FirstToken must be at least 2 so the count word fits before it. Example: FirstToken 14 with
  // the word 5 at offset 12 gives tokens at 14 to 18 and End 19, and extra data is read from 19
  // on.
  TTokenReader(std::span<const Byte> aData, Integer FirstToken, const TCellList* aCells, Integer aDepth)
      : Data(aData), Cells(aCells), Depth(aDepth) {
    if (FirstToken < 2 || static_cast<size_t>(FirstToken) > Data.size()) RaiseXls(XlsMsg::ReadingRecord);
    Pos = static_cast<size_t>(FirstToken);
    End = Pos + GetWord(Data, Pos - 2);
    if (End > Data.size()) RaiseXls(XlsMsg::ReadingRecord);
    Extra = End;
  }

  WideString Run();

 private:
  // The operand bytes of the token at Pos must lie before the end of the tokens.
  void Need(size_t Count) const {
    // The 1 skips the token byte itself, so Count covers only its operands.
    if (Pos + 1 + Count > End) RaiseXls(XlsMsg::ReadingRecord);
  }
  Byte OperandByte(size_t Offset) const { return Data[Pos + 1 + Offset]; }
  Word OperandWord(size_t Offset) const { return GetWord(Data, Pos + 1 + Offset); }
  // Extra data lies after End, so it is checked against the whole buffer rather than against End.
  void NeedExtra(size_t Count) const {
    if (Extra + Count > Data.size()) RaiseXls(XlsMsg::ReadingRecord);
  }

  void PushOperand(WideString Text) {
    TFormulaText text(Stack.FmSpaces);
    text += std::move(Text);
    Stack.Push(std::move(text));
  }
  void Function(Integer Index, Integer ArgCount, bool AddIn);
  WideString ArrayConstant();
  WideString SheetPrefixed(Word ExternSheet, const WideString& Reference) const;
  WideString CompanionText(bool Table, Word Row, Word Col) const;
  void Attribute();

  std::span<const Byte> Data;
  const TCellList* Cells;
  Integer Depth;
  size_t Pos = 0, End = 0, Extra = 0;
  TFormulaStack Stack;
  WideString Prefix = u"=";
};

// Arguments lie on the stack with the last one on top, so they are popped into args from the back.
// For an add-in the function's name is an operand pushed before the arguments and included in
// their count, so the count drops by one and the name is popped after them. Example: a variable
// call with index 4 and count 2 over A1 and B1 pops B1, then A1, and pushes NAME(A1,B1), where
// NAME is the table entry for 4.
void TTokenReader::Function(Integer Index, Integer ArgCount, bool AddIn) {
  if (Index < 0 || Index > MaxFunctionIndex)
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{Index}, String("Function name"), Int64{0}, Int64{MaxFunctionIndex}});
  // max keeps an add-in with a count of 0 from sizing args negatively.
  if (AddIn) ArgCount = std::max<Integer>(0, ArgCount - 1);
  TFormulaText text(Stack.FmSpaces);
  std::vector<TFormulaText> args(static_cast<size_t>(ArgCount));
  for (Integer i = ArgCount - 1; i >= 0; --i) args[static_cast<size_t>(i)] = Stack.Pop();
  if (AddIn) text += Stack.Pop();
  else text += Utf8ToWide(CellFunctionTable()[static_cast<size_t>(Index)].Name);
  text += u"(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) text += u",";
    text += std::move(args[i]);
  }
  text += u")";
  Stack.Push(std::move(text));
}

// Reads from Extra: one byte holding the columns minus one, then a word holding the rows minus
// one, then rows times columns values, each led by a type byte. Numbers, booleans and errors take
// 8 bytes each. Example: a column byte of 1 and a row word of 0 with two numbers give {1,2}. Rows
// are joined by ";" and columns by ",".
WideString TTokenReader::ArrayConstant() {
  NeedExtra(3);
  const Integer cols = Data[Extra] + 1;
  const Integer rows = GetWord(Data, Extra + 1) + 1;
  Extra += 3;
  WideString text = u"{";
  for (Integer r = 0; r < rows; ++r) {
    if (r > 0) text += u";";
    for (Integer c = 0; c < cols; ++c) {
      if (c > 0) text += u",";
      NeedExtra(1);
      const Byte type = Data[Extra++];
      switch (type) {
        case 0x01:
          NeedExtra(8);
          text += Utf8ToWide(FormulaNumberToText(GetDouble(Data, Extra)));
          Extra += 8;
          break;
        case 0x02: {
          Int64 length = 0;
          WideString s;
          // length receives the bytes the string took, and that moves Extra past it.
          DecodeStringAt(true, Data, Extra, length, s);
          text += Quoted(s);
          Extra += static_cast<size_t>(length);
          break;
        }
        case 0x04:
          NeedExtra(8);
          // Booleans and errors use only the first of their 8 bytes.
          text += Data[Extra] == 1 ? u"TRUE" : u"FALSE";
          Extra += 8;
          break;
        case 0x10:
          NeedExtra(8);
          text += FormulaErrorText(Data[Extra]);
          Extra += 8;
          break;
        default: Unsupported(type);
      }
    }
  }
  return text + u"}";
}

WideString TTokenReader::SheetPrefixed(Word ExternSheet, const WideString& Reference) const {
  // A reference into a deleted sheet has nowhere to point.
  if (Cells->RefersToDeletedSheet(ExternSheet)) return u"#REF!";
  return Cells->GetSheetName(ExternSheet) + Reference;
}

// Tokens 0x01 and 0x02 point at the ARRAY or TABLE record at Row and Col, and only a depth-0 walk
// may follow them. An ARRAY's own token block starts at offset 14 and is rendered one level
// deeper. That walk keeps its "=" prefix, so the result reads {=...}.
WideString TTokenReader::CompanionText(bool Table, Word Row, Word Col) const {
  if (Depth >= MaxArrayNesting) Unsupported(Data[Pos]);
  if (!Table) return u"{" + TokensToText(Cells->ArrayFormula(Row, Col), 14, Cells, Depth + 1) + u"}";
  const std::span<const Byte> table = Cells->TableFormula(Row, Col);
  // Masking the column word to its low byte clears the relative bits, so CellReferenceText writes
  // both $ marks.
  WideString text = u"{=TABLE(" + CellReferenceText(GetWord(table, 8), GetWord(table, 10) & 0xFF) + u",";
  // When bit 0x08 of the word at offset 6 is set, a second reference from offsets 12 and 14
  // follows the comma.
  if (GetWord(table, 6) & 0x08) text += CellReferenceText(GetWord(table, 12), GetWord(table, 14) & 0xFF);
  return text + u")}";
}

// Option bit 0x10 wraps the top operand in SUM(...), with any pending spaces in front. Bit 0x40
// stores count copies of a carriage return (odd kind) or a space (even kind). Kinds 0 and 1 go
// before the next operator, 2 and 3 before a "(", 4 and 5 before a ")", and higher kinds are
// ignored. Example: kind 2 with count 3 sets three spaces before the next "(".
void TTokenReader::Attribute() {
  // The jump table of a choose is stepped over with the token.
  const Byte option = OperandByte(0);
  if (option & 0x10) {
    const WideString spaces = Stack.FmSpaces;
    TFormulaText operand = Stack.Pop();
    operand.Prepend(u"SUM(");
    operand.Prepend(spaces);
    operand += u")";
    Stack.Push(std::move(operand));
  }
  if (option & 0x40) {
    const Byte kind = OperandByte(1);
    const Byte count = OperandByte(2);
    const WideString text(count, kind % 2 ? u'\r' : u' ');
    if (kind <= 1) Stack.FmSpaces = text;
    else if (kind <= 3) Stack.FmPreSpaces = text;
    else if (kind <= 5) Stack.FmPostSpaces = text;
  }
}

// TokenOperandBytes gives each token's operand size, including variable ones, and is empty when
// that size cannot be worked out within End. TokenBase folds the class variants of a token onto
// one base code, so a single case serves all of them.
WideString TTokenReader::Run() {
  while (Pos < End) {
    const Byte token = Data[Pos];
    const TTokenOperands kind = TokenSize(token).Operands;
    if (kind == TTokenOperands::NoToken || kind == TTokenOperands::Extended) Unsupported(token);
    const std::optional<size_t> operands = TokenOperandBytes(Data, Pos, End);
    if (!operands) RaiseXls(XlsMsg::ReadingRecord);
    Need(*operands);
    const Byte base = TokenBase(token);
    switch (base) {
      case 0x01:
      case 0x02:
        PushOperand(CompanionText(base == 0x02, OperandWord(0), OperandWord(2)));
        // The companion text already starts with "{=", so the outer formula must not add a second
        // "=".
        Prefix.clear();
        break;
      case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0A:
      case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F: case 0x10: case 0x11: {
        const WideString spaces = Stack.FmSpaces;
        // The right operand was pushed last, so it is popped first.
        TFormulaText right = Stack.Pop();
        TFormulaText left = Stack.Pop();
        left += spaces;
        // Example: base 0x05 picks index 2, "*".
        left += BinaryOperators[base - 0x03];
        left += std::move(right);
        Stack.Push(std::move(left));
        break;
      }
      case 0x12:
      case 0x13: {
        const WideString spaces = Stack.FmSpaces;
        TFormulaText operand = Stack.Pop();
        operand.Prepend(base == 0x12 ? u"+" : u"-");
        operand.Prepend(spaces);
        Stack.Push(std::move(operand));
        break;
      }
      case 0x14: {
        const WideString spaces = Stack.FmSpaces;
        TFormulaText operand = Stack.Pop();
        operand += spaces;
        operand += u"%";
        Stack.Push(std::move(operand));
        break;
      }
      case 0x15: {
        // Parentheses take the before and after spaces that an Attribute token stored.
        const WideString before = Stack.FmPreSpaces, after = Stack.FmPostSpaces;
        TFormulaText operand = Stack.Pop();
        operand.Prepend(u"(");
        operand.Prepend(before);
        operand += after;
        operand += u")";
        Stack.Push(std::move(operand));
        break;
      }
      // An empty operand, so an omitted argument leaves nothing between Function's commas.
      case 0x16: PushOperand(WideString()); break;
      case 0x17: {
        Int64 length = 0;
        WideString text;
        // The view is cut at End so the string cannot be read beyond the tokens.
        DecodeStringAt(false, Data.first(End), Pos + 1, length, text);
        PushOperand(Quoted(text));
        break;
      }
      case 0x19: Attribute(); break;
      case 0x1C: PushOperand(FormulaErrorText(OperandByte(0))); break;
      case 0x1D: PushOperand(OperandByte(0) == 1 ? u"TRUE" : u"FALSE"); break;
      case 0x1E: PushOperand(Utf8ToWide(IntToStr(Integer{OperandWord(0)}))); break;
      case 0x1F: PushOperand(Utf8ToWide(FormulaNumberToText(GetDouble(Data, Pos + 1)))); break;
      case 0x20: PushOperand(ArrayConstant()); break;
      case 0x21: {
        const Integer index = OperandWord(0);
        // A fixed-argument function takes its count from the table. An index past the table gets
        // 0, and Function then raises IndexOutOfRange.
        const Integer count = index <= MaxFunctionIndex ? CellFunctionTable()[static_cast<size_t>(index)].MinArgCount : 0;
        Function(index, count, false);
        break;
      }
      case 0x22: {
        const Integer index = OperandWord(1);
        // The low 7 bits give the argument count, and index 255 marks an add-in, whose name is on
        // the stack.
        Function(index, OperandByte(0) & 0x7F, index == 255);
        break;
      }
      // The token's name index counts from 1 and GetName's from 0; the sheet -1 is passed for this
      // workbook-level lookup.
      case 0x23: PushOperand(Cells->GetName(-1, OperandWord(0) - 1)); break;
      case 0x24:
      case 0x2C: PushOperand(CellReferenceText(OperandWord(0), OperandWord(2))); break;
      case 0x25:
      case 0x2D: PushOperand(AreaReferenceText(OperandWord(0), OperandWord(2), OperandWord(4), OperandWord(6))); break;
      case 0x26: {
        // The rectangles of a memory area lie in the extra data; the subexpression that
        // follows the token gives the text.
        NeedExtra(2);
        // Each rectangle takes 8 bytes after the 2-byte count.
        const size_t rectangles = GetWord(Data, Extra);
        NeedExtra(2 + 8 * rectangles);
        Extra += 2 + 8 * rectangles;
        break;
      }
      case 0x2A:
      case 0x2B:
      case 0x3C:
      case 0x3D: PushOperand(u"#REF!"); break;
      case 0x39: {
        const Word sheet = OperandWord(0);
        // The name is looked up under the same sheet index that gives the prefix.
        PushOperand(Cells->GetSheetName(sheet) + Cells->GetName(sheet, OperandWord(2) - 1));
        break;
      }
      case 0x3A: PushOperand(SheetPrefixed(OperandWord(0), CellReferenceText(OperandWord(2), OperandWord(4)))); break;
      case 0x3B:
        PushOperand(SheetPrefixed(OperandWord(0), AreaReferenceText(OperandWord(2), OperandWord(4), OperandWord(6),
                                                                     OperandWord(8))));
        break;
      default: break;  // the other memory tokens: the subexpression that follows gives the text
    }
    // Steps over the token byte and its operands, including a choose's jump table.
    Pos += 1 + *operands;
  }
  // Prefix is "=" unless a companion token cleared it.
  return Prefix + Stack.Pop().Text();
}

WideString TokensToText(std::span<const Byte> Data, Integer FirstToken, const TCellList* Cells, Integer Depth) {
  // Every reference and name lookup goes through Cells, so a null list is refused before anything
  // is read.
  if (!Cells) throw EAssertionFailed("References must not be nil");
  return TTokenReader(Data, FirstToken, Cells, Depth).Run();
}

}  // namespace

// Unknown codes fall through to a fixed text instead of raising.
WideString FormulaErrorText(Byte Code) {
  for (const TErrorName& e : ErrorNames)
    if (e.Code == Code) return e.Text;
  return u"#ZIVIVEV_UNKNOWN";
}

// Bit 0x4000 of the column word marks a relative column and bit 0x8000 a relative row; either bit
// clear adds a "$". The low byte is the column counted from 0. Example: row 0 with 0xC002 gives
// C1, and with 0x0002 gives $C$1.
WideString CellReferenceText(Word Row, Word ColumnWord) {
  WideString text;
  if (!(ColumnWord & 0x4000)) text += u'$';
  text += Utf8ToWide(EncodeColumn((ColumnWord & 0xFF) + 1));
  if (!(ColumnWord & 0x8000)) text += u'$';
  return text + Utf8ToWide(IntToStr(Integer{Row} + 1));
}

WideString AreaReferenceText(Word FirstRow, Word LastRow, Word FirstColumnWord, Word LastColumnWord) {
  // Rows 0 to 0xFFFF cover whole columns, which are written without row numbers, as in $A:$B.
  if (FirstRow == 0 && LastRow == 0xFFFF) {
    auto column = [](Word w) { return ((w & 0x4000) ? u"" : u"$") + Utf8ToWide(EncodeColumn((w & 0xFF) + 1)); };
    return column(FirstColumnWord) + u":" + column(LastColumnWord);
  }
  return CellReferenceText(FirstRow, FirstColumnWord) + u":" + CellReferenceText(LastRow, LastColumnWord);
}

// Public entry point: the walk starts at depth 0, so ARRAY and TABLE companions may be followed
// once.
WideString FormulaTokensToText(std::span<const Byte> Data, Integer FirstToken, const TCellList* CellList) {
  return TokensToText(Data, FirstToken, CellList, 0);
}
