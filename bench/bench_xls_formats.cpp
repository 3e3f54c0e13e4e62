// Speed of what renders a stored format or formula: the number-format renderer on formats up to
// the longest a FORMAT record holds, the formula token walk on token arrays up to the longest a
// token length can give, and the formula parser on the longest formula text. Each shape repeats
// one construct (brackets, quotes, sections, runs of date or number characters, nested
// parentheses, operator chains), the kinds of input that make a careless walk quadratic; every
// family must grow linearly with its length.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "classlib/SysUtils.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavUBiffBaseRecords.h"
#include "xls/vavUBiffEncodeFormula.h"
#include "xls/vavUBiffFormulaParser.h"
#include "xls/vavUWbkNumberFormat.h"

namespace {

// The longest format string of one FORMAT record: its id, count and option byte, then one byte
// per character.
constexpr Integer LongestStoredFormat = static_cast<Integer>(TBaseRecord::MaxDataSize) - 5;
// The longest format string a spreadsheet lets a user type.
constexpr Integer LongestTypedFormat = 255;

// Piece repeated until the text is Length characters long (cut there).
String Repeated(const String& Piece, Integer Length) {
  String s;
  while (static_cast<Integer>(s.size()) < Length) s += Piece;
  s.resize(static_cast<size_t>(Length));
  return s;
}

struct TFormatShape {
  const char* Name;
  std::function<String(Integer)> Make;
};

const TFormatShape FormatShapes[] = {
    {"date_separators", [](Integer n) { return Repeated("/", n); }},
    {"hours", [](Integer n) { return Repeated("h", n); }},
    {"date_letters", [](Integer n) { return Repeated("yyyy-mm-dd hh:mm:ss ", n); }},
    {"number_run", [](Integer n) { return Repeated("0,", n - 1) + "0"; }},
    {"decimals", [](Integer n) { return "0." + Repeated("0", n - 2); }},
    {"elapsed", [](Integer n) { return Repeated("[h]:", n); }},
    {"open_brackets", [](Integer n) { return "0" + Repeated("[", n - 1); }},
    {"brackets", [](Integer n) { return "0" + Repeated("[", n / 2) + Repeated("]", n - 1 - n / 2); }},
    {"locales", [](Integer n) { return Repeated("[$-409]d", n); }},
    {"currency", [](Integer n) { return "0" + Repeated("[$", n - 1); }},
    {"quotes", [](Integer n) { return "0" + Repeated("\"", n - 1); }},
    {"quoted_text", [](Integer n) { return "0\"" + Repeated("x", n - 3) + "\""; }},
    {"sections", [](Integer n) { return Repeated("0;", n); }},
    {"conditions", [](Integer n) { return Repeated("[>1]", n); }},
    {"fractions", [](Integer n) { return Repeated("# ?/? ", n); }},
    {"escapes", [](Integer n) { return Repeated("\\x", n); }},
    {"spaces", [](Integer n) { return "0" + Repeated(" ", n - 2) + "0"; }},
};

void FormatArgs(benchmark::internal::Benchmark* b) {
  for (Integer n = LongestTypedFormat; n < LongestStoredFormat; n *= 2) b->Arg(n);
  b->Arg(LongestStoredFormat);
  b->ArgName("chars")->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

void BM_FormatCellValue(benchmark::State& state, const TFormatShape* Shape) {
  FormatSettings = TFormatSettings::Invariant();
  const String format = Shape->Make(static_cast<Integer>(state.range(0)));
  const Variant value(45000.75);
  for (auto _ : state) {
    Integer color = -1;
    benchmark::DoNotOptimize(FormatCellValue(value, format, false, color));
  }
  state.SetComplexityN(state.range(0));
}

// The text of the token array Tokens (its length is written in front), read against a workbook.
class TTokenWalk {
 public:
  TTokenWalk() : FBook(std::make_unique<TXLSFile>(nullptr)) {
    FBook->Connect();
    FBook->NewFile(1);
  }
  WideString Text(const ArrayOfByte& Tokens) const {
    return FormulaTokensToText(Tokens, 2, &FBook->GetTWorkbook()->WorkSheetAt(0).Cells().CellList());
  }
  TCellList* Cells() const { return &FBook->GetTWorkbook()->WorkSheetAt(0).Cells().CellList(); }

 private:
  std::unique_ptr<TXLSFile> FBook;
};

ArrayOfByte WithLength(ArrayOfByte Tokens) {
  const size_t n = Tokens.size();
  Tokens.insert(Tokens.begin(), {static_cast<Byte>(n), static_cast<Byte>(n >> 8)});
  return Tokens;
}

const Byte Int1[] = {0x1E, 1, 0};

struct TTokenShape {
  const char* Name;
  std::function<ArrayOfByte(Integer)> Make;  // a token array of at most Length bytes
};

const TTokenShape TokenShapes[] = {
    // 1 and a parenthesis around it, again and again: "=((((1))))".
    {"parentheses", [](Integer n) {
       ArrayOfByte t(Int1, Int1 + 3);
       t.resize(static_cast<size_t>(n), 0x15);
       return t;
     }},
    // "=1+1+1+...": the left operand grows.
    {"left_chain", [](Integer n) {
       ArrayOfByte t(Int1, Int1 + 3);
       while (static_cast<Integer>(t.size()) + 4 <= n) {
         t.insert(t.end(), Int1, Int1 + 3);
         t.push_back(0x03);
       }
       return t;
     }},
    // "=1+(1+(1+...))" without the parentheses: the right operand grows.
    {"right_chain", [](Integer n) {
       ArrayOfByte t;
       const Integer count = (n + 1) / 4;
       for (Integer i = 0; i < count; ++i) t.insert(t.end(), Int1, Int1 + 3);
       t.insert(t.end(), static_cast<size_t>(count - 1), 0x03);
       return t;
     }},
    // "=-+-+-1": signs in front.
    {"signs", [](Integer n) {
       ArrayOfByte t(Int1, Int1 + 3);
       t.resize(static_cast<size_t>(n), 0x13);
       return t;
     }},
    // "=1%%%%".
    {"percents", [](Integer n) {
       ArrayOfByte t(Int1, Int1 + 3);
       t.resize(static_cast<size_t>(n), 0x14);
       return t;
     }},
    // "=SUM(SUM(SUM(1)))" through the sum attribute.
    {"sums", [](Integer n) {
       ArrayOfByte t(Int1, Int1 + 3);
       while (static_cast<Integer>(t.size()) + 4 <= n) t.insert(t.end(), {0x19, 0x10, 0, 0});
       return t;
     }},
};

void TokenArgs(benchmark::internal::Benchmark* b) {
  // From what one FORMULA record holds up to what the two-byte token length can give.
  for (Integer n = 1024; n <= 65535; n *= 4) b->Arg(n);
  b->Arg(65535);
  b->ArgName("bytes")->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

void BM_FormulaTokensToText(benchmark::State& state, const TTokenShape* Shape) {
  const TTokenWalk walk;
  const ArrayOfByte tokens = WithLength(Shape->Make(static_cast<Integer>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(walk.Text(tokens));
  state.SetComplexityN(state.range(0));
}

struct TTextShape {
  const char* Name;
  std::function<WideString(Integer)> Make;  // a formula text of Length characters at most
};

WideString Wide(const String& s) { return Utf8ToWide(s); }

const TTextShape TextShapes[] = {
    {"chain", [](Integer n) { return Wide("=" + Repeated("A1+", n - 3) + "1"); }},
    {"nested", [](Integer n) {
       const Integer depth = std::min<Integer>(255, (n - 2) / 2);
       return Wide("=" + String(static_cast<size_t>(depth), '(') + "1" + String(static_cast<size_t>(depth), ')'));
     }},
    {"functions", [](Integer n) {
       const Integer depth = std::min<Integer>(255, (n - 2) / 6);
       String s = "=";
       for (Integer i = 0; i < depth; ++i) s += "ABS(";
       return Wide(s + "1" + String(static_cast<size_t>(depth), ')'));
     }},
    {"spaces", [](Integer n) { return Wide("=1" + String(static_cast<size_t>(n - 4), ' ') + "+1"); }},
    {"string", [](Integer n) { return Wide("=\"" + Repeated("\"\"", std::min<Integer>((n - 3) / 2 * 2, 2 * 255)) + "\""); }},
};

void TextArgs(benchmark::internal::Benchmark* b) {
  // Up to the longest formula text, 1023 characters.
  for (Integer n = 128; n < 1023; n *= 2) b->Arg(n);
  b->Arg(1023);
  b->ArgName("chars")->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

void BM_ParseFormula(benchmark::State& state, const TTextShape* Shape) {
  const TTokenWalk walk;
  const WideString text = Shape->Make(static_cast<Integer>(state.range(0)));
  for (auto _ : state) {
    TParseString parser(text, TFmReturnType::fmValue, walk.Cells());
    parser.Parse();
    benchmark::DoNotOptimize(parser.TotalSize());
  }
  state.SetComplexityN(state.range(0));
}

const int registered = [] {
  for (const auto& s : FormatShapes)
    benchmark::RegisterBenchmark((String("BM_FormatCellValue/") + s.Name).c_str(), BM_FormatCellValue, &s)
        ->Apply(FormatArgs);
  for (const auto& s : TokenShapes)
    benchmark::RegisterBenchmark((String("BM_FormulaTokensToText/") + s.Name).c_str(), BM_FormulaTokensToText, &s)
        ->Apply(TokenArgs);
  for (const auto& s : TextShapes)
    benchmark::RegisterBenchmark((String("BM_ParseFormula/") + s.Name).c_str(), BM_ParseFormula, &s)
        ->Apply(TextArgs);
  return 0;
}();

}  // namespace
