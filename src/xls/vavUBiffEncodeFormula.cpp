/*
 * Turns formula text into the token stream of a BIFF formula. A recursive-descent parser runs
 * through the precedence levels from comparison down to reference operators and factors. It
 * appends tokens to FParsedData in postfix order, so operands precede their operator. Spaces are
 * read into TWhiteSpace values pushed on StackWs and emitted as attribute tokens before the token
 * they precede; ParseText requires every push to have been popped. 3-D references register sheets
 * with the cell list as they are read, Parse takes those entries back on any failure, and a
 * finished stream is read back into text before it is accepted.
 */
#include "xls/vavUBiffEncodeFormula.h"

#include <algorithm>
#include <cstring>

#include "classlib/SysUtils.h"
#include "xls/vavUBiffCells.h"
#include "xls/vavUBiffFormulaParser.h"

namespace {

// The 1024th character of a formula is one too many.
constexpr Integer MaxFormulaPos = 1024;
// Parentheses and function calls nested deeper than this are refused as too long: each level
// is a recursion of the parser, and the text must not be able to exhaust the stack.
constexpr size_t MaxNesting = 255;

namespace Token {
// These are the bytes emitted for each kind of token; Function adds a class to Func and FuncVar.
constexpr Byte Union = 0x10, Range = 0x11, UnaryPlus = 0x12, UnaryMinus = 0x13, Percent = 0x14, Paren = 0x15,
               MissArg = 0x16, Str = 0x17, Attr = 0x19, Err = 0x1C, Bool = 0x1D, Int = 0x1E, Num = 0x1F, Func = 0x21,
               FuncVar = 0x22, Ref = 0x24, Area = 0x25, Ref3d = 0x3A, Area3d = 0x3B;
}

using TOperator = TParseString::TOperator;
// Two-character operators first.
constexpr TOperator ComparisonOperators[] = {{u"<=", 0x0A}, {u"<>", 0x0E}, {u">=", 0x0C},
                                             {u"<", 0x09},  {u">", 0x0D},  {u"=", 0x0B}};
// Each table is one precedence level, from the loosest (comparison, above) to the tightest
// (power). BinaryLevel loops at each level, so operators are left-associative: "=2^3^2" is
// (2^3)^2.
constexpr TOperator ConcatenationOperators[] = {{u"&", 0x08}};
constexpr TOperator AdditiveOperators[] = {{u"+", 0x03}, {u"-", 0x04}};
constexpr TOperator MultiplicativeOperators[] = {{u"*", 0x05}, {u"/", 0x06}};
constexpr TOperator PowerOperators[] = {{u"^", 0x07}};

struct TErrorConstant {
  const char16_t* Text;
  Byte Code;
};
// The error texts are matched upper-cased, so "#n/a" reads as "#N/A".
constexpr TErrorConstant ErrorConstants[] = {{u"#NULL!", 0x00}, {u"#DIV/0!", 0x07}, {u"#VALUE!", 0x0F}, {u"#REF!", 0x17},
                                             {u"#NAME?", 0x1D}, {u"#NUM!", 0x24},  {u"#N/A", 0x2A}};

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// ':' is an identifier character, so a sheet range such as Sheet1:Sheet3! reads as one name for
// Sheet3d to split.
bool IsIdentifierChar(char16_t c) {
  return IsLetter(c) || IsDigit(c) || c == u'\\' || c == u'_' || c == u'.' || c == u':';
}
// Only ASCII letters are upper-cased; every other character passes unchanged.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

struct TParseString::TCellPart {
  bool HasCol = false, HasRow = false;
  bool AbsCol = false, AbsRow = false;
  Integer Col = 0, Row = 0;  // 1-based, as typed
  // Only the parts present are checked: columns run 1..256 and rows 1..65536 as typed, and they
  // are stored one less.
  bool InRange() const { return (!HasCol || (Col >= 1 && Col <= 256)) && (!HasRow || (Row >= 1 && Row <= 65536)); }
  // The column word: column, bit 14 for a relative column, bit 15 for a relative row.
  Word ColumnWord(Integer Column) const {
    // A relative column B with an absolute row (Column 1) gives 1 | 0x4000 = 0x4001.
    return static_cast<Word>(Column | (AbsCol ? 0 : 0x4000) | (AbsRow ? 0 : 0x8000));
  }
};

// This delegates with no default sheet and Force3d off.
TParseString::TParseString(const WideString& Text, TFmReturnType aInitialRefMode, TCellList* CellList)
    : TParseString(Text, aInitialRefMode, WideString(), false, CellList) {}

TParseString::TParseString(const WideString& Text, TFmReturnType aInitialRefMode,
                           const WideString& aDefault3DExternSheet, bool aForce3d, TCellList* CellList)
    : Fw(Text),
      FCellList(CellList),
      Default3DExternSheet(aDefault3DExternSheet),
      Force3d(aForce3d),
      InitialRefMode(aInitialRefMode) {
  // MaxErrorLen is the length of the longest error text, the point at which ErrorConstant gives
  // up.
  for (const TErrorConstant& e : ErrorConstants)
    MaxErrorLen = std::max(MaxErrorLen, static_cast<Integer>(std::char_traits<char16_t>::length(e.Text)));
}

String TParseString::FormulaText() const { return WideToUtf8(Fw); }

// ---------------------------------------------------------------------------------------------
// Characters and white space

void TParseString::NextChar() {
  // The parser's forward moves go through this check, including those over quoted text, so no
  // input can carry the position past the limit.
  if (ParsePos >= MaxFormulaPos) RaiseXls(XlsMsg::FormulaTooLong, {FormulaText()});
  ++ParsePos;
}

// Kind records whether the spaces stand before '(' (2), before ')' (4) or before anything else
// (0).
TWhiteSpace TParseString::ReadWhiteSpace() {
  Integer count = 0;
  while (!AtEnd() && Current() == u' ') {
    NextChar();
    ++count;
  }
  TWhiteSpace w;
  // A longer run is still consumed, but only 255 spaces are recorded.
  w.Count = static_cast<Byte>(std::min(count, 255));
  w.Kind = Current() == u'(' ? 2 : Current() == u')' ? 4 : 0;
  return w;
}

// The method looks past spaces without moving. Only on a match are the spaces consumed and pushed
// on StackWs, to be popped by a later token.
bool TParseString::NextIs(std::u16string_view Wanted) {
  Integer p = ParsePos;
  while (At(p) == u' ') ++p;
  for (size_t i = 0; i < Wanted.size(); ++i)
    if (At(p + static_cast<Integer>(i)) != Wanted[i]) return false;
  StackWs.Push(ReadWhiteSpace());
  for (size_t i = 0; i < Wanted.size(); ++i) NextChar();
  return true;
}

void TParseString::UnexpectedChar() const {
  // Running off the end is reported separately from a wrong character.
  if (AtEnd()) RaiseXls(XlsMsg::UnexpectedEndOfFormula, {FormulaText()});
  RaiseXls(XlsMsg::UnexpectedChar, {WideToUtf8(WideString(1, Current())), Int64{ParsePos}, FormulaText()});
}

// ---------------------------------------------------------------------------------------------
// Tokens

void TParseString::AddBytes(std::initializer_list<Byte> Bytes) {
  FParsedData.insert(FParsedData.end(), Bytes.begin(), Bytes.end());
}

// Words are stored low byte first.
void TParseString::AddWord(Word Value) { AddBytes({static_cast<Byte>(Value), static_cast<Byte>(Value >> 8)}); }

void TParseString::EmitWhiteSpace(const TWhiteSpace& W) {
  // Nothing is emitted for zero spaces, so formulas without extra spaces carry no attribute
  // tokens.
  if (W.Count != 0) AddBytes({Token::Attr, 0x40, W.Kind, W.Count});
}

// LastRefOp marks this token's first byte, so SetLastClass and LastOperandIsConstant look at the
// token just added.
void TParseString::Emit(std::initializer_list<Byte> Bytes, bool IsOperand) {
  if (IsOperand) EmitWhiteSpace(StackWs.Pop());
  LastRefOp = static_cast<Integer>(FParsedData.size());
  AddBytes(Bytes);
  ++TokenCount;
}

// The classes are 0x20 for a reference, 0x40 for a value and 0x60 for an array. Tokens without
// class bits count as values, except the reference operators.
Integer TParseString::ClassOf(Integer Index) const {
  const Byte t = FParsedData[static_cast<size_t>(Index)];
  if (t >= 0x0F && t <= 0x11) return 0x20;  // the reference operators give references
  const Integer bits = t & 0x60;
  return bits == 0x20 || bits == 0x60 ? bits : 0x40;
}

void TParseString::SetLastClass(TFmReturnType Mode) {
  // An empty operand has nothing to re-class; turning the tokens back into text refuses it.
  if (LastRefOp < 0) return;
  Byte& t = FParsedData[static_cast<size_t>(LastRefOp)];
  // Tokens without class bits, such as operators and constants, keep their byte.
  if ((t & 0x60) == 0) return;
  switch (Mode) {
    case TFmReturnType::fmRef: t = static_cast<Byte>((t & 0x9F) | 0x20); break;
    case TFmReturnType::fmValue:
      // A value context leaves an array-class token as it is. A 0x25 area becomes 0x45, while 0x65
      // stays 0x65.
      if (ClassOf(LastRefOp) != 0x60) t = static_cast<Byte>((t & 0x9F) | 0x40);
      break;
    case TFmReturnType::fmArray: t = static_cast<Byte>((t & 0x9F) | 0x60); break;
  }
}

// ---------------------------------------------------------------------------------------------
// Operators

const TParseString::TOperator* TParseString::PeekOperator(std::span<const TOperator> Operators) const {
  // This skips spaces like NextIs but consumes nothing; the first table entry that matches wins.
  Integer p = ParsePos;
  while (At(p) == u' ') ++p;
  for (const TOperator& op : Operators) {
    bool match = true;
    for (size_t i = 0; i < op.Text.size() && match; ++i) match = At(p + static_cast<Integer>(i)) == op.Text[i];
    if (match) return &op;
  }
  return nullptr;
}

void TParseString::BinaryLevel(void (TParseString::*Next)(), std::span<const TOperator> Operators) {
  // TokenCount before and after each side shows whether an operand was read. An operator with
  // nothing on its left raises at that operator: "=*2" fails at '*'.
  const Integer before = TokenCount;
  (this->*Next)();
  while (const TOperator* op = PeekOperator(Operators)) {
    if (TokenCount == before) UnexpectedChar();
    // Arithmetic operands are made values before the operator, and in postfix order the operator
    // is emitted after both sides.
    MakeLastValue();
    NextIs(op->Text);
    const Integer right = TokenCount;
    (this->*Next)();
    if (TokenCount == right) UnexpectedChar();
    MakeLastValue();
    Emit({op->Token});
  }
}

// Each level takes its operands from the next, tighter level, so the call chain sets precedence:
// "=1+2*3" emits 1 2 3 * +.
void TParseString::Comparison() { BinaryLevel(&TParseString::Concatenation, ComparisonOperators); }
void TParseString::Concatenation() { BinaryLevel(&TParseString::Additive, ConcatenationOperators); }
void TParseString::Additive() { BinaryLevel(&TParseString::Multiplicative, AdditiveOperators); }
void TParseString::Multiplicative() { BinaryLevel(&TParseString::Power, MultiplicativeOperators); }
void TParseString::Power() { BinaryLevel(&TParseString::Percent, PowerOperators); }

void TParseString::Expression() { Comparison(); }

void TParseString::Percent() {
  const Integer before = TokenCount;
  Sign();
  // Percent is postfix and repeatable, so "=5%%" emits two percent tokens after 5.
  while (NextIs(u"%")) {
    if (TokenCount == before) UnexpectedChar();
    MakeLastValue();
    Emit({Token::Percent});
  }
}

void TParseString::Sign() {
  // Leading signs are gathered first: "=--A1" emits the A1 reference, then two unary minus tokens.
  std::vector<Byte> signs;
  for (;;) {
    if (NextIs(u"+")) signs.push_back(Token::UnaryPlus);
    else if (NextIs(u"-")) signs.push_back(Token::UnaryMinus);
    else break;
  }
  const Integer before = TokenCount;
  // Reference operators bind tighter than signs, so "=-A1:B2" negates the whole range A1:B2.
  ReferenceOperators();
  if (signs.empty()) return;
  if (TokenCount == before) UnexpectedChar();
  MakeLastValue();
  // The sign next to the operand applies first.
  for (auto it = signs.rbegin(); it != signs.rend(); ++it) Emit({*it});
}

// "," joins references inside parentheses; in an argument list it separates arguments. At the
// top of a cell formula a union has no meaning to a spreadsheet ("=1,2" shows an error), so
// only a formula that is itself a reference (a defined name) may have one there.
bool TParseString::UnionAllowed() const {
  if (DirectlyInFormula.empty()) return InitialRefMode == TFmReturnType::fmRef;
  // DirectlyInFormula holds '0' for each open parenthesis and '1' for each open function call,
  // innermost last. ',' is a union unless the innermost is a call.
  return DirectlyInFormula.back() != u'1';
}

// ":" and "," join references. A number or text beside one ("=5.:5", "=(1,2)") has no meaning
// to a spreadsheet, and its text would not read back as the same formula ("=5:5" is row 5), so
// it is refused at the operator. "#REF!" stays: it is how a deleted reference reads.
bool TParseString::LastOperandIsConstant() const {
  if (LastRefOp < 0) return false;
  const Byte t = FParsedData[static_cast<size_t>(LastRefOp)];
  return t == Token::MissArg || t == Token::Str || t == Token::Bool || t == Token::Int || t == Token::Num;
}

void TParseString::ReferenceOperators() {
  const Integer before = TokenCount;
  if (!Factor()) return;
  for (;;) {
    Byte token;
    // ':' is tried first. ',' is taken only where a union is allowed; otherwise it is left for
    // Function as an argument separator.
    if (NextIs(u":")) token = Token::Range;
    else if (UnionAllowed() && NextIs(u",")) token = Token::Union;
    else break;
    if (TokenCount == before) UnexpectedChar();
    if (LastOperandIsConstant()) {
      // In "=1:A1" the position after ':' is 4, so stepping back reports ':' at position 3.
      --ParsePos;  // back on the operator
      UnexpectedChar();
    }
    // This is the start of the right operand, before any spaces.
    const Integer right = ParsePos;
    if (!Factor()) UnexpectedChar();
    if (LastOperandIsConstant()) {
      // The error points at the first non-space character of the constant on the right.
      ParsePos = right;
      while (Current() == u' ') ++ParsePos;
      UnexpectedChar();
    }
    Emit({token});
  }
}

// ---------------------------------------------------------------------------------------------
// Factors

bool TParseString::Factor() {
  const Integer start = ParsePos;
  const TWhiteSpace w = ReadWhiteSpace();
  if (AtEnd()) RaiseXls(XlsMsg::UnexpectedEndOfFormula, {FormulaText()});
  const char16_t c = Current();
  // Characters outside the one-byte range are refused before any factor is tried.
  if (c >= 256) UnexpectedChar();
  // The spaces are pushed here and popped by the token the factor emits. With no factor they are
  // popped again and ParsePos is rewound, so the caller sees nothing consumed.
  StackWs.Push(w);
  switch (c) {
    case u'(': {
      NextChar();
      // The depth is checked before recursing into the inner expression.
      if (DirectlyInFormula.size() >= MaxNesting) RaiseXls(XlsMsg::FormulaTooLong, {FormulaText()});
      DirectlyInFormula += u'0';
      Expression();
      DirectlyInFormula.pop_back();
      const TWhiteSpace close = ReadWhiteSpace();
      if (Current() != u')') RaiseXls(XlsMsg::MissingParenthesis, {FormulaText()});
      NextChar();
      // The spaces before '(' and before ')' go just ahead of the Paren token, which follows the
      // inner expression in postfix order.
      EmitWhiteSpace(StackWs.Pop());
      EmitWhiteSpace(close);
      // AddBytes is used rather than Emit, so LastRefOp still points into the inner expression and
      // the class of "(A1)" can still change.
      AddBytes({Token::Paren});
      ++TokenCount;
      return true;
    }
    case u'"': StringConstant(); return true;
    case u'{': RaiseXls(XlsMsg::ArrayFormulasNotSupported);
    case u'#': ErrorConstant(); return true;
    default: break;
  }
  Integer p = ParsePos;
  TCellPart first, second;
  // References are tried before numbers and names. "5:5" is therefore a row area and "A1" a cell,
  // while "AB" without a row falls through to Identifier.
  const TRefKind kind = ReadReference(p, first, second);
  if (kind != TRefKind::None) {
    while (ParsePos < p) NextChar();
    EmitReference(kind, first, second, -1);
    return true;
  }
  if (IsDigit(c)) {
    Number();
    return true;
  }
  if (IsLetter(c) || c == u'\\' || c == u'_') {
    Identifier();
    return true;
  }
  if (c == u'\'') {
    Sheet3d(QuotedSheet());
    return true;
  }
  StackWs.Pop();
  ParsePos = start;
  return false;
}

void TParseString::StringConstant() {
  NextChar();
  WideString text;
  for (;;) {
    if (AtEnd()) RaiseXls(XlsMsg::UnterminatedString, {FormulaText()});
    const char16_t c = Current();
    NextChar();
    if (c == u'"') {
      // A doubled quote is one quote character: "a""b" reads as a"b.
      if (AtEnd() || Current() != u'"') break;
      NextChar();
    }
    text += c;
  }
  // The token's length is one byte.
  if (text.size() > 255) RaiseXls(XlsMsg::UnexpectedIdentifier, {WideToUtf8(text), FormulaText()});
  // Wide text stores two bytes per character, and the third header byte records which form is
  // used.
  const bool wide = IsWide(text);
  EmitWhiteSpace(StackWs.Pop());
  // LastRefOp is set by hand because the variable-length bytes are added in pieces rather than
  // through Emit.
  LastRefOp = static_cast<Integer>(FParsedData.size());
  AddBytes({Token::Str, static_cast<Byte>(text.size()), static_cast<Byte>(wide ? 1 : 0)});
  for (char16_t ch : text) {
    if (wide) AddWord(ch);
    else AddBytes({static_cast<Byte>(ch)});
  }
  ++TokenCount;
}

void TParseString::ErrorConstant() {
  WideString text;
  for (;;) {
    // Characters are read one at a time until the text so far equals a constant. Reaching
    // MaxErrorLen characters without a match raises an error.
    if (AtEnd()) RaiseXls(XlsMsg::UnexpectedIdentifier, {WideToUtf8(text), FormulaText()});
    text += Upper(Current());
    NextChar();
    for (const TErrorConstant& e : ErrorConstants)
      if (text == e.Text) {
        Emit({Token::Err, e.Code});
        return;
      }
    if (static_cast<Integer>(text.size()) >= MaxErrorLen)
      RaiseXls(XlsMsg::UnexpectedIdentifier, {WideToUtf8(text), FormulaText()});
  }
}

void TParseString::Number() {
  String text;
  // Digits and dots are collected as typed; whether the text is a number is left to
  // FormulaTextToNumber.
  while (IsDigit(Current()) || Current() == u'.') {
    text += static_cast<char>(Current());
    NextChar();
  }
  if (Current() == u'e' || Current() == u'E') {
    // An exponent is taken only when a digit follows 'e' and an optional sign. Otherwise the 'e'
    // is left for the next token, as in "=2e".
    Integer p = ParsePos + 1;
    if (At(p) == u'+' || At(p) == u'-') ++p;
    if (IsDigit(At(p))) {
      while (ParsePos < p) {
        text += static_cast<char>(Current());
        NextChar();
      }
      while (IsDigit(Current())) {
        text += static_cast<char>(Current());
        NextChar();
      }
    }
  }
  double value = 0;
  if (!FormulaTextToNumber(text, value)) RaiseXls(XlsMsg::UnexpectedIdentifier, {text, FormulaText()});
  // Whole numbers from 0 to 65535 use the short integer token: 3 gives 1E 03 00, while 3.5 or
  // 70000 use the eight-byte double. A leading minus is a separate unary token, so the value here
  // is never negative.
  if (value >= 0 && value <= 65535 && value == static_cast<double>(static_cast<Integer>(value))) {
    const Word w = static_cast<Word>(value);
    Emit({Token::Int, static_cast<Byte>(w), static_cast<Byte>(w >> 8)});
    return;
  }
  Byte bytes[8];
  std::memcpy(bytes, &value, 8);
  Emit({Token::Num, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]});
}

String TParseString::IdentifierAt(Integer Pos) const {
  WideString text;
  while (IsIdentifierChar(At(Pos))) text += Upper(At(Pos++));
  return WideToUtf8(text);
}

void TParseString::Identifier() {
  const Integer start = ParsePos;
  WideString typed;
  // typed keeps the original case, which is passed on as a sheet name.
  while (IsIdentifierChar(Current())) {
    typed += Current();
    NextChar();
  }
  const String name = IdentifierAt(start);
  // A name directly followed by '(' is a function call, and one followed by '!' is a sheet name.
  // Otherwise only TRUE and FALSE, in any case, are accepted.
  if (Current() == u'(') {
    Function(name);
    return;
  }
  if (Current() == u'!') {
    NextChar();
    Sheet3d(typed);
    return;
  }
  if (name == "TRUE" || name == "FALSE") {
    Emit({Token::Bool, static_cast<Byte>(name == "TRUE" ? 1 : 0)});
    return;
  }
  RaiseXls(XlsMsg::UnexpectedIdentifier, {name, FormulaText()});
}

void TParseString::Function(const String& Name) {
  // The function's table index also becomes the id written in the call token.
  const Integer index = FindCellFunction(Name);
  if (index < 0) RaiseXls(XlsMsg::FunctionNotFound, {Name, FormulaText()});
  const TCellFunctionData& f = CellFunctionTable()[static_cast<size_t>(index)];
  NextChar();  // "("
  if (DirectlyInFormula.size() >= MaxNesting) RaiseXls(XlsMsg::FormulaTooLong, {FormulaText()});
  DirectlyInFormula += u'1';
  Integer count = 0;
  for (;;) {
    const Integer before = TokenCount;
    Expression();
    // An argument that produced tokens is classed by its parameter type: 'A' as an array, 'R' as
    // read, anything else as a value.
    if (TokenCount != before) {
      switch (ParamTypeAt(f, count)) {
        case 'A': SetLastClass(TFmReturnType::fmArray); break;
        case 'R': break;
        default: MakeLastValue(); break;
      }
      ++count;
    } else {
      // An empty argument becomes a missing-argument token, except in an empty list. "F()" has no
      // arguments, while "F(,1)" and "F(1,)" each have a missing one.
      Integer p = ParsePos;
      while (At(p) == u' ') ++p;
      if (count > 0 || At(p) == u',') {
        LastRefOp = static_cast<Integer>(FParsedData.size());
        AddBytes({Token::MissArg});
        ++TokenCount;
        ++count;
      }
    }
    const TWhiteSpace w = ReadWhiteSpace();
    // Spaces before ')' are kept. Those before ',' have Kind 0, so they are consumed but not
    // emitted.
    if (w.Kind != 0) EmitWhiteSpace(w);
    if (AtEnd()) RaiseXls(XlsMsg::UnexpectedEndOfFormula, {FormulaText()});
    if (Current() == u',') {
      NextChar();
      continue;
    }
    if (Current() != u')') UnexpectedChar();
    NextChar();
    break;
  }
  DirectlyInFormula.pop_back();
  // The argument count is checked only after the whole list has been read.
  if (count < f.MinArgCount || count > f.MaxArgCount)
    RaiseXls(XlsMsg::WrongParameterCount, {Name, Int64{f.MinArgCount}, Int64{count}});
  // The return type becomes class bits on the call token: 0 for a reference, 0x20 for a value,
  // 0x40 for an array. A fixed-count value function therefore gets 0x21 + 0x20 = 0x41.
  const Byte cls = f.ReturnType == TFmReturnType::fmRef ? 0 : f.ReturnType == TFmReturnType::fmValue ? 0x20 : 0x40;
  const Byte lo = static_cast<Byte>(index), hi = static_cast<Byte>(index >> 8);
  // A function with a fixed argument count uses the shorter token, which has no count byte.
  if (f.MinArgCount == f.MaxArgCount) Emit({static_cast<Byte>(Token::Func + cls), lo, hi});
  else Emit({static_cast<Byte>(Token::FuncVar + cls), static_cast<Byte>(count), lo, hi});
}

WideString TParseString::QuotedSheet() {
  NextChar();
  WideString text;
  for (;;) {
    if (AtEnd()) RaiseXls(XlsMsg::UnterminatedString, {FormulaText()});
    const char16_t c = Current();
    NextChar();
    if (c == u'\'') {
      // A doubled single quote stands for one quote in the sheet name.
      if (AtEnd() || Current() != u'\'') break;
      NextChar();
    }
    text += c;
  }
  if (Current() != u'!') UnexpectedChar();
  NextChar();
  return text;
}

void TParseString::Sheet3d(const WideString& SheetText) {
  // "A:B" names a range of sheets from A to B; a single name serves as both ends.
  const size_t colon = SheetText.find(u':');
  const WideString firstName = colon == WideString::npos ? SheetText : SheetText.substr(0, colon);
  const WideString lastName = colon == WideString::npos ? SheetText : SheetText.substr(colon + 1);
  Integer first = -1, last = -1;
  if (!FCellList->FindSheet(firstName, first)) RaiseXls(XlsMsg::InvalidSheet, {WideToUtf8(firstName)});
  if (!FCellList->FindSheet(lastName, last)) RaiseXls(XlsMsg::InvalidSheet, {WideToUtf8(lastName)});
  // The extern sheet entry is added now and is taken back by Parse if the formula is later
  // refused.
  const Integer externSheet = FCellList->AddExternSheet(first, last);

  Integer p = ParsePos;
  TCellPart a, b;
  const TRefKind kind = ReadReference(p, a, b);
  // A sheet prefix must be followed by a cell or an area; a name after it is refused.
  if (kind == TRefKind::None || IsLetter(At(p)) || At(p) == u'_' || At(p) == u'\\')
    RaiseXls(XlsMsg::ExternalNamesNotSupported, {IdentifierAt(ParsePos)});
  // A cell followed by ":" and the start of a second cell part whose area does not fit. After
  // ":" anything else (a quoted sheet, a parenthesis, a space) is the range operator with this
  // cell as its left operand, as in 'Sheet2'!$A$1:'Sheet2'!$B$2, which is how such a formula
  // reads when its references are all 3-D.
  if (kind == TRefKind::Cell && At(p) == u':' && (IsLetter(At(p + 1)) || IsDigit(At(p + 1)) || At(p + 1) == u'$'))
    RaiseXls(XlsMsg::UnexpectedIdentifier, {String("row, column"), FormulaText()});
  while (ParsePos < p) NextChar();
  EmitReference(kind, a, b, externSheet);
}

// ---------------------------------------------------------------------------------------------
// References

TParseString::TCellPart TParseString::ReadCellPart(Integer& Pos) const {
  TCellPart part;
  // '$' counts as marking the column only when a letter follows, so "$5" marks an absolute row.
  if (At(Pos) == u'$' && IsLetter(At(Pos + 1))) {
    part.AbsCol = true;
    ++Pos;
  }
  while (IsLetter(At(Pos)) && part.Col <= 256) {
    // Letters count in base 26 with A as 1: "IV" is 9*26+22 = 256. The loops stop once the value
    // leaves range, so InRange fails.
    part.Col = part.Col * 26 + (Upper(At(Pos)) - u'A' + 1);
    part.HasCol = true;
    ++Pos;
  }
  if (At(Pos) == u'$') {
    part.AbsRow = true;
    ++Pos;
  }
  while (IsDigit(At(Pos)) && part.Row < 65537) {
    part.Row = part.Row * 10 + (At(Pos) - u'0');
    part.HasRow = true;
    ++Pos;
  }
  return part;
}

TParseString::TRefKind TParseString::ReadReference(Integer& Pos, TCellPart& First, TCellPart& Second) const {
  Integer p = Pos;
  First = ReadCellPart(p);
  // A cell out of range is no reference: "A70000" is then read as a name and refused.
  if (First.HasCol && First.HasRow && !First.InRange()) return TRefKind::None;
  if (At(p) == u':') {
    Integer q = p + 1;
    Second = ReadCellPart(q);
    bool area = false;
    // Whole columns ("A:C") and whole rows ("1:3") need both ends in range. For "A1:B2" only the
    // second end is checked here, the first having passed above.
    if (First.HasCol && Second.HasCol && !First.HasRow && !Second.HasRow) area = First.InRange() && Second.InRange();
    else if (First.HasRow && Second.HasRow && !First.HasCol && !Second.HasCol) area = First.InRange() && Second.InRange();
    else if (First.HasCol && First.HasRow && Second.HasCol && Second.HasRow) area = Second.InRange();
    if (area) {
      Pos = q;
      return TRefKind::Area;
    }
  }
  // Without a valid area, only a complete cell counts, and a following ':' stays for the range
  // operator.
  if (!First.HasCol || !First.HasRow) return TRefKind::None;
  Pos = p;
  return TRefKind::Cell;
}

void TParseString::EmitReference(TRefKind Kind, const TCellPart& First, const TCellPart& Second, Integer ExternSheet) {
  Word r1 = 0, r2 = 0, c1 = 0, c2 = 0;
  if (Kind == TRefKind::Cell) {
    r1 = static_cast<Word>(First.Row - 1);
    c1 = First.ColumnWord(First.Col - 1);
  } else {
    // The missing rows or columns of a whole-column or whole-row area span the sheet: "A:A" covers
    // rows 0 to 0xFFFF, and "1:1" covers columns 0 to 0xFF.
    r1 = First.HasRow ? static_cast<Word>(First.Row - 1) : 0;
    r2 = Second.HasRow ? static_cast<Word>(Second.Row - 1) : 0xFFFF;
    c1 = First.ColumnWord(First.HasCol ? First.Col - 1 : 0);
    c2 = Second.ColumnWord(Second.HasCol ? Second.Col - 1 : 0xFF);
  }
  // With Force3d, a plain reference becomes 3-D on the default sheet. Clearing the high bits drops
  // the relative flags, so it is stored absolute.
  if (ExternSheet < 0 && Force3d) {
    Integer sheet = -1;
    if (!FCellList->FindSheet(Default3DExternSheet, sheet))
      RaiseXls(XlsMsg::InvalidSheet, {WideToUtf8(Default3DExternSheet)});
    ExternSheet = FCellList->AddExternSheet(sheet, sheet);
    c1 &= 0x00FF;
    c2 &= 0x00FF;
  }
  auto lo = [](Word w) { return static_cast<Byte>(w); };
  auto hi = [](Word w) { return static_cast<Byte>(w >> 8); };
  // Plain tokens carry rows, then column words; 3-D tokens put the extern sheet index first.
  if (ExternSheet < 0) {
    if (Kind == TRefKind::Cell) Emit({Token::Ref, lo(r1), hi(r1), lo(c1), hi(c1)});
    else Emit({Token::Area, lo(r1), hi(r1), lo(r2), hi(r2), lo(c1), hi(c1), lo(c2), hi(c2)});
    return;
  }
  const Word x = static_cast<Word>(ExternSheet);
  if (Kind == TRefKind::Cell) Emit({Token::Ref3d, lo(x), hi(x), lo(r1), hi(r1), lo(c1), hi(c1)});
  else Emit({Token::Area3d, lo(x), hi(x), lo(r1), hi(r1), lo(r2), hi(r2), lo(c1), hi(c1), lo(c2), hi(c2)});
}

// ---------------------------------------------------------------------------------------------
// The whole formula

void TParseString::Parse() {
  // 3-D references add their sheets to the workbook's link table as they are read; a refused
  // formula takes those entries back, so that the workbook saves as it did before.
  const TReferences::TMark mark = FCellList->ExternSheetMark();
  try {
    ParseText();
  } catch (...) {
    FCellList->RestoreExternSheets(mark);
    // The original error is rethrown once the sheet entries are restored.
    throw;
  }
}

void TParseString::ParseText() {
  // All state is reset, so the same object can parse again.
  LastRefOp = -1;
  DirectlyInFormula.clear();
  FParsedData.clear();
  FParsedArrayData.clear();
  TokenCount = 0;
  // ParsePos is 1-based, and position 1 is the '='.
  ParsePos = 1;
  if (Fw.empty() || Fw[0] != u'=') RaiseXls(XlsMsg::FormulaMustStartWithEqual, {FormulaText()});
  NextChar();
  Expression();
  // The finished operand is classed by the use the whole formula is for.
  SetLastClass(InitialRefMode);
  if (!AtEnd()) UnexpectedChar();
  // Every whitespace push must have been popped by a token, so a leftover is an internal error.
  if (StackWs.Count() != 0) RaiseXls(XlsMsg::LogicalError);
  // What cannot be read back (an operator without operands) is no formula.
  ArrayOfByte scratch(static_cast<size_t>(TotalSize()));
  // The stream is read back from a scratch buffer laid out as CopyToPtr writes it, with the length
  // word first.
  CopyToPtr(scratch, 0);
  try {
    FormulaTokensToText(scratch, 2, FCellList);
  } catch (const Exception&) {
    // Any exception from reading back becomes FormulaNotEvaluable for this formula.
    RaiseXls(XlsMsg::FormulaNotEvaluable, {FormulaText()});
  }
}

Integer TParseString::TotalSize() const {
  // The 2 bytes are the length word written by CopyToPtr.
  return static_cast<Integer>(FParsedData.size() + FParsedArrayData.size()) + 2;
}

void TParseString::CopyToPtr(std::span<Byte> Destination, size_t Pos) const {
  // The length word counts only the token bytes, not itself.
  SetWord(Destination, Pos, static_cast<Word>(FParsedData.size() + FParsedArrayData.size()));
  CopyToPtrNoLen(Destination, Pos + 2);
}

void TParseString::CopyToPtrNoLen(std::span<Byte> Destination, size_t Pos) const {
  const size_t n = FParsedData.size() + FParsedArrayData.size();
  // A destination too small for the tokens raises ReadingRecord before anything is copied.
  if (Pos + n > Destination.size()) RaiseXls(XlsMsg::ReadingRecord);
  std::copy(FParsedData.begin(), FParsedData.end(), Destination.begin() + static_cast<long>(Pos));
  std::copy(FParsedArrayData.begin(), FParsedArrayData.end(),
            Destination.begin() + static_cast<long>(Pos + FParsedData.size()));
}
