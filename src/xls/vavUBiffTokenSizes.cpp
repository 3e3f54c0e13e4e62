#include "xls/vavUBiffTokenSizes.h"

#include <array>

namespace {

constexpr TTokenSize Fixed(Byte Count) { return {TTokenOperands::Fixed, Count}; }
constexpr TTokenSize None{TTokenOperands::NoToken, 0};

// The tokens 0x00-0x3F; the class forms 0x40-0x7F of 0x20-0x3F share their entries.
constexpr std::array<TTokenSize, 0x40> Sizes = [] {
  std::array<TTokenSize, 0x40> s{};  // all NoToken
  s[0x01] = Fixed(4);                // ptgExp: row, column
  s[0x02] = Fixed(4);                // ptgTbl: row, column
  for (Byte t = 0x03; t <= 0x16; ++t) s[t] = Fixed(0);  // operators, parenthesis, missing argument
  s[0x17] = {TTokenOperands::String, 0};
  s[0x18] = {TTokenOperands::Extended, 0};
  s[0x19] = {TTokenOperands::Attribute, 3};
  // 0x1A and 0x1B are sheet tokens of older formats: in BIFF8 they are no tokens.
  s[0x1C] = Fixed(1);   // ptgErr
  s[0x1D] = Fixed(1);   // ptgBool
  s[0x1E] = Fixed(2);   // ptgInt
  s[0x1F] = Fixed(8);   // ptgNum
  s[0x20] = Fixed(7);   // ptgArray: reserved; the values lie in the extra data
  s[0x21] = Fixed(2);   // ptgFunc: function index
  s[0x22] = Fixed(3);   // ptgFuncVar: argument count, function index
  s[0x23] = Fixed(4);   // ptgName: name index, reserved
  s[0x24] = Fixed(4);   // ptgRef
  s[0x25] = Fixed(8);   // ptgArea
  s[0x26] = Fixed(6);   // ptgMemArea: reserved, subexpression size; rectangles in the extra data
  s[0x27] = Fixed(6);   // ptgMemErr: reserved, subexpression size
  s[0x28] = Fixed(6);   // ptgMemNoMem: reserved, subexpression size
  s[0x29] = Fixed(2);   // ptgMemFunc: subexpression size
  s[0x2A] = Fixed(4);   // ptgRefErr
  s[0x2B] = Fixed(8);   // ptgAreaErr
  s[0x2C] = Fixed(4);   // ptgRefN
  s[0x2D] = Fixed(8);   // ptgAreaN
  s[0x2E] = Fixed(2);   // ptgMemAreaN: subexpression size, no extra data
  s[0x2F] = Fixed(2);   // ptgMemNoMemN: subexpression size
  // 0x30-0x38 are unassigned.
  s[0x39] = Fixed(6);   // ptgNameX: EXTERNSHEET index, name index, reserved
  s[0x3A] = Fixed(6);   // ptgRef3d
  s[0x3B] = Fixed(10);  // ptgArea3d
  s[0x3C] = Fixed(6);   // ptgRefErr3d
  s[0x3D] = Fixed(10);  // ptgAreaErr3d
  // 0x3E and 0x3F are unassigned.
  return s;
}();

}  // namespace

TTokenSize TokenSize(Byte Token) {
  const Byte base = TokenBase(Token);
  return base < Sizes.size() ? Sizes[base] : None;
}

std::optional<size_t> TokenOperandBytes(std::span<const Byte> Data, size_t Pos, size_t End) {
  if (End > Data.size()) End = Data.size();
  if (Pos >= End) return std::nullopt;
  const TTokenSize size = TokenSize(Data[Pos]);
  switch (size.Operands) {
    case TTokenOperands::Fixed: return size.Count;
    case TTokenOperands::String: {
      // Count and option byte, then the run count and far-east size where the options flag them.
      if (Pos + 2 >= End) return std::nullopt;
      const Byte options = Data[Pos + 2];
      const size_t header = 2 + ((options & 0x08) ? 2 : 0) + ((options & 0x04) ? 4 : 0);
      if (Pos + header >= End) return std::nullopt;
      return static_cast<size_t>(StrByteLength(false, Data.first(End), Pos + 1));
    }
    case TTokenOperands::Attribute: {
      if (Pos + 3 >= End) return std::nullopt;
      size_t operands = size.Count;
      if (Data[Pos + 1] & 0x04) operands += (static_cast<size_t>(GetWord(Data, Pos + 2)) + 1) * 2;  // choose
      return operands;
    }
    case TTokenOperands::NoToken:
    case TTokenOperands::Extended: break;
  }
  return std::nullopt;
}
