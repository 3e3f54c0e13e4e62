// Typing as the window system delivers it: a key that has a key code goes down, then every byte
// of the character it types arrives as its own WM_CHAR, then the key goes up; a character
// without a key code of its own (an accented letter, an emoji, a letter of another script)
// brings only its bytes. Each message goes to whatever has the focus at that moment, so the
// first byte may open an editor that takes the others.
#pragma once

#include <algorithm>
#include <cctype>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"

// The characters of Text, each with all its bytes.
inline std::vector<String> Utf8Characters(const String& Text) {
  std::vector<String> out;
  for (int at = 0; at < static_cast<int>(Text.size());) {
    const int next = NextCharBoundary(Text, at);
    out.push_back(Text.substr(static_cast<size_t>(at), static_cast<size_t>(next - at)));
    at = next;
  }
  return out;
}

inline TWinControl* FocusedControl() { return FindControl(GetFocus()); }

inline void RealTypeCharacter(const String& Char) {
  const auto first = static_cast<unsigned char>(Char[0]);
  const Word vk = Char.size() == 1 && std::isalnum(first) ? static_cast<Word>(std::toupper(first))
                  : Char == " "                            ? Word{VK_SPACE}
                                                           : Word{0};
  if (vk != 0) {
    SetKeyDown(vk, true);
    if (KeyInput(FocusedControl(), WM_KEYDOWN, vk) == 0) {
      SetKeyDown(vk, false);
      KeyInput(FocusedControl(), WM_KEYUP, vk);
      return;
    }
  }
  for (char c : Char)
    if (TWinControl* target = FocusedControl()) KeyInput(target, WM_CHAR, static_cast<unsigned char>(c));
  if (vk != 0) {
    SetKeyDown(vk, false);
    if (TWinControl* target = FocusedControl()) KeyInput(target, WM_KEYUP, vk);
  }
}

inline void RealTypeText(const String& Text) {
  for (const String& c : Utf8Characters(Text)) RealTypeCharacter(c);
}

// Whether every character of Text occurs, whole, in Allowed.
inline bool EveryCharacterIn(const String& Text, const String& Allowed) {
  const std::vector<String> allowed = Utf8Characters(Allowed);
  for (const String& c : Utf8Characters(Text))
    if (std::find(allowed.begin(), allowed.end(), c) == allowed.end()) return false;
  return true;
}
