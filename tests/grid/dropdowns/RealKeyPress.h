// A key press as the window system delivers it: key down, the character (for keys that type one)
// and key up; a modifier held around a key stays down in the key state meanwhile.
#pragma once

#include "classlib/Forms.h"
#include "classlib/WinApi.h"

inline void RealKeyPress(TWinControl* Target, Word VirtualKey, char Character = 0) {
  KeyInput(Target, WM_KEYDOWN, VirtualKey);
  if (Character != 0) KeyInput(Target, WM_CHAR, static_cast<unsigned char>(Character));
  KeyInput(Target, WM_KEYUP, VirtualKey);
}

// Shift pressed and held, then the letter key typing its capital, then Shift let go.
inline void RealShiftedPress(TWinControl* Target, char Letter) {
  SetKeyDown(VK_SHIFT, true);
  KeyInput(Target, WM_KEYDOWN, VK_SHIFT);
  RealKeyPress(Target, static_cast<Word>(Letter), Letter);
  KeyInput(Target, WM_KEYUP, VK_SHIFT);
  SetKeyDown(VK_SHIFT, false);
}
