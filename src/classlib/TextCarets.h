// Caret steps and selections over UTF-8 text, shared by the class library's edit controls:
// positions are byte offsets, and a caret never stops inside a character.
#pragma once

#include <algorithm>

#include "classlib/SysUtils.h"
#include "classlib/Types.h"

inline bool IsUtf8Continuation(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

// The number of characters of Text.
inline int Utf8CharCount(const String& Text) {
  return static_cast<int>(std::count_if(Text.begin(), Text.end(), [](char c) { return !IsUtf8Continuation(c); }));
}

// Whether the character ending at Pos still lacks bytes: typing brings a character's bytes one
// at a time, and the rest of a character begun must follow its first byte.
inline bool Utf8CharOpenAt(const String& Text, int Pos) {
  int lead = std::clamp(Pos, 0, static_cast<int>(Text.size()));
  while (lead > 0 && IsUtf8Continuation(Text[static_cast<size_t>(lead - 1)])) --lead;
  if (lead == 0) return false;
  const auto b = static_cast<unsigned char>(Text[static_cast<size_t>(lead - 1)]);
  const int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return Pos - (lead - 1) < need;
}

// The character boundary after (before) Pos, within [0, size].
inline int NextCharBoundary(const String& Text, int Pos) {
  const int n = static_cast<int>(Text.size());
  if (Pos >= n) return n;
  ++Pos;
  while (Pos < n && IsUtf8Continuation(Text[static_cast<size_t>(Pos)])) ++Pos;
  return Pos;
}

inline int PreviousCharBoundary(const String& Text, int Pos) {
  if (Pos <= 0) return 0;
  --Pos;
  while (Pos > 0 && IsUtf8Continuation(Text[static_cast<size_t>(Pos)])) --Pos;
  return Pos;
}

// The code point that starts at Pos (a byte that starts none gives itself).
inline uint32_t Utf8CodePointAt(const String& Text, int Pos) {
  const auto b = static_cast<unsigned char>(Text[static_cast<size_t>(Pos)]);
  const int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (n == 1 || Pos + n > static_cast<int>(Text.size())) return b;
  uint32_t cp = b & (0x7F >> n);
  for (int i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(Text[static_cast<size_t>(Pos + i)]) & 0x3F);
  return cp;
}

// Marks that combine with the character before them (accents, enclosing marks).
inline bool IsCombiningMark(uint32_t Cp) {
  return (Cp >= 0x0300 && Cp <= 0x036F) || (Cp >= 0x1AB0 && Cp <= 0x1AFF) || (Cp >= 0x1DC0 && Cp <= 0x1DFF) ||
         (Cp >= 0x20D0 && Cp <= 0x20FF) || (Cp >= 0xFE20 && Cp <= 0xFE2F);
}

// The start of the character a reader sees before Pos: its combining marks go with it.
inline int PreviousWholeCharBoundary(const String& Text, int Pos) {
  Pos = PreviousCharBoundary(Text, Pos);
  while (Pos > 0 && IsCombiningMark(Utf8CodePointAt(Text, Pos))) Pos = PreviousCharBoundary(Text, Pos);
  return Pos;
}

// Keeps a selection (start and length) inside Text.
inline void ClampTextSelection(const String& Text, int& Start, int& Length) {
  const int n = static_cast<int>(Text.size());
  Start = std::clamp(Start, 0, n);
  Length = std::clamp(Length, 0, n - Start);
}

// Whether every character of Text occurs, whole, in Allowed (a whole UTF-8 character found in
// valid UTF-8 always stands there whole: a first byte never matches a later one).
inline bool EveryCharOccursIn(const String& Text, const String& Allowed) {
  for (int at = 0; at < static_cast<int>(Text.size());) {
    const int next = NextCharBoundary(Text, at);
    if (Allowed.find(Text.substr(static_cast<size_t>(at), static_cast<size_t>(next - at))) == String::npos) return false;
    at = next;
  }
  return true;
}

// The number of bytes of the character whose first byte is Lead.
inline int Utf8SequenceLength(unsigned char Lead) { return Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1; }

// Gathers the bytes of a typed character, which the window system delivers one WM_CHAR at a
// time, so that an edit's rules see the character whole. Add answers true when Whole holds a
// whole character: a byte below 128 at once, a longer character with its last byte. A byte that
// continues no character begun is no character and is dropped, and so are bytes that make no
// character (a surrogate half, a code beyond the last, a character spelt in too many bytes).
class TTypedCharBytes {
 public:
  bool Add(char Byte, String& Whole) {
    if (!IsUtf8Continuation(Byte)) {
      FBytes.assign(1, Byte);
    } else if (FBytes.empty()) {
      return false;
    } else {
      FBytes += Byte;
    }
    if (static_cast<int>(FBytes.size()) < Utf8SequenceLength(static_cast<unsigned char>(FBytes[0]))) return false;
    const bool valid = IsValidUtf8(FBytes);
    if (valid) Whole.swap(FBytes);
    FBytes.clear();
    return valid;
  }
  // Whether the bytes of a character begun are still awaited.
  bool Pending() const { return !FBytes.empty(); }
  void Clear() { FBytes.clear(); }

 private:
  String FBytes;
};

// The byte offset of the caret standing after Count characters of Text (its end when Text is
// shorter): where a caret counted in characters lands once a text's bytes have changed under
// it, as a change of case changes them ("\xC4\xB1" upper-cased is the one byte "I").
inline int Utf8OffsetOfChars(const String& Text, int Count) {
  int at = 0;
  for (int n = 0; n < Count && at < static_cast<int>(Text.size()); ++n) at = NextCharBoundary(Text, at);
  return at;
}
