// The token bytes of a BIFF8 parsed expression: which bytes are tokens and how many operand
// bytes follow each. Every walk over stored tokens (checking a loaded formula, reading it as
// text, moving its references) takes the sizes from here, so that the walks agree on where
// each token starts.
#pragma once

#include <optional>
#include <span>

#include "xls/vavXlsMessages.h"

// How the operand bytes of a token are counted.
enum class TTokenOperands : Byte {
  NoToken,    // no token of BIFF8 (0x00, the codes of older formats, the unassigned ones, 0x80 on)
  Fixed,      // a fixed count, TTokenSize.Count
  String,     // ptgStr: a string with a 1-byte count
  Attribute,  // ptgAttr: option byte and 2 data bytes, plus the jump table of a choose
  Extended,   // 0x18: a second byte names the token; its size is not known here
};

struct TTokenSize {
  TTokenOperands Operands = TTokenOperands::NoToken;
  Byte Count = 0;  // operand bytes of a Fixed token
};

// The base of a token byte: the value and array class forms 0x40-0x7F of the tokens 0x20-0x3F
// reduce to them (0x44 and 0x64 are ptgRef, 0x24). Tokens below 0x40 and bytes from 0x80 on
// stand for themselves.
constexpr Byte TokenBase(Byte Token) {
  return (Token & 0xC0) == 0x40 ? static_cast<Byte>((Token & 0x3F) | 0x20) : Token;
}

// What the format says of one token byte, class forms included.
TTokenSize TokenSize(Byte Token);

// The operand bytes of the token at Pos of Data, whose tokens end at End: the fixed count, or
// the length of a ptgStr's string or a ptgAttr's jump table read from their own fields. None
// for a byte that is no token, for an extended token, and when the length fields themselves
// lie at or past End. The operands may still run past End: each walk checks that itself.
std::optional<size_t> TokenOperandBytes(std::span<const Byte> Data, size_t Pos, size_t End);
