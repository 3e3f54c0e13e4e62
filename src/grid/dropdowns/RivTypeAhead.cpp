/*
 * Turns key codes and characters into the text a drop-down list's type-ahead search collects, and
 * builds the timer that empties that text after a pause.
 */
#include "grid/dropdowns/RivTypeAhead.h"

#include "classlib/ExtCtrls.h"
#include "classlib/WinApi.h"

bool IsTypeAheadChar(char C) {
  const auto u = static_cast<unsigned char>(C);
  return u >= 0x20 && u != 0x7F;
}

char TypeAheadChar(Word Key) {
  if (Key == VK_SPACE || (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return static_cast<char>(Key);
  // The numeric keypad digit keys are consecutive, so the offset from the 0 key gives the digit.
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + (Key - VK_NUMPAD0));
  switch (Key) {
    case 0x6A: return '*';
    case 0x6B: return '+';
    case 0x6D: return '-';
    case 0x6E: return '.';
    case 0x6F: return '/';
    case 0xBA: return ';';
    case 0xBB: return '=';
    case 0xBC: return ',';
    case 0xBD: return '-';
    case 0xBE: return '.';
    case 0xBF: return '/';
    case 0xC0: return '`';
    case 0xDB: return '[';
    case 0xDC: return '\\';
    case 0xDD: return ']';
    case 0xDE: return '\'';
    default: return 0;
  }
}

TTimer* CreateTypeAheadTimer(TComponent* Owner, String& Search) {
  TTimer* timer = New<TTimer>(Owner);
  timer->SetEnabled(false);
  timer->SetInterval(500);
  // Search is captured by reference, so it must outlive the timer.
  timer->SetOnTimer([timer, &Search](TObject*) {
    timer->SetEnabled(false);
    Search.clear();
  });
  return timer;
}
