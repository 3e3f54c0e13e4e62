// Typing as the window system delivers it: a key that has a key code goes down, then every byte
// of the character it types arrives as its own WM_CHAR, then the key goes up; a character
// without a key code of its own (an accented letter, an emoji, a letter of another script)
// brings only its bytes. Each message goes to whatever has the focus at that moment, so the
// first byte may open an editor that takes the others.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <vector>

#include "classlib/Clipbrd.h"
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

// A paste into an editor with a case rule changes the case of the whole text, which may change
// its bytes but never its characters ("\xC4\xB1" upper-cased is the one byte "I", "\xC9\x90"
// three bytes): the caret stops after the pasted characters, the selection covers them. One
// table for every editor with such a rule; each names its own rule for the three kinds.
enum class TCaseRule { Upper, Mixed, Lower };

struct TCasePaste {
  TCaseRule Rule;
  const char* Before;
  int SelStart, SelLength;  // bytes
  const char* Pasted;
  const char* Text;
  int WantStart, WantLength;
};

inline const std::vector<TCasePaste>& CasePastes() {
  static const std::vector<TCasePaste> table = {
      {TCaseRule::Upper, "ab", 0, 0, "\xC4\xB1\xC4\xB1", "IIAB", 2, 0},
      {TCaseRule::Upper, "ab", 0, 1, "\xC9\x90", "\xE2\xB1\xAF" "B", 0, 3},
      {TCaseRule::Upper, "\xC9\x90" "b", 2, 0, "x\xC4\xB1", "\xE2\xB1\xAF" "XIB", 5, 0},
      {TCaseRule::Mixed, "ab", 0, 0, "\xC4\xB1\xC4\xB1", "I\xC4\xB1" "ab", 3, 0},
      {TCaseRule::Lower, "ab", 0, 0, "\xE2\x84\xAA" "x", "kxab", 2, 0},  // the Kelvin sign
  };
  return table;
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

// A paste into an edit that the window system's own line edit shows: Ctrl+V goes to that view,
// which hands the key to the edit's handlers and then pastes natively. False when the edit has
// no view to paste into.
inline bool RealPasteText(TWinControl* Edit, const String& Text) {
  QWidget* view = Edit->View();
  if (view == nullptr) return false;
  Clipboard()->SetAsText(Text);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QCoreApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QCoreApplication::sendEvent(view, &release);
  SetKeyDown(VK_CONTROL, false);
  return true;
}

// A character the input method composed (a dead key and a letter, a compose sequence), handed
// to the window system's own view of Edit as the input method hands it: no key, the text whole.
// False when the edit has no view.
inline bool InputMethodCommit(TWinControl* Edit, const String& Text) {
  QWidget* view = Edit->View();
  if (view == nullptr) return false;
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
  QCoreApplication::sendEvent(view, &commit);
  return true;
}

// A key of a keyboard layout that types a character of several bytes itself (the dotless i of
// a Turkish keyboard, the e with acute of a French one), pressed and let go on the window
// system's own view of Control: the key has no key code of ours. False when Control has no view.
inline bool RealKeyOfLayout(TWinControl* Control, const String& Char) {
  QWidget* view = Control->View();
  if (view == nullptr) return false;
  const QString text = QString::fromUtf8(Char.data(), static_cast<qsizetype>(Char.size()));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QCoreApplication::sendEvent(view, &press);
  // The release goes to whatever has the focus now: the key may have opened an editor.
  QWidget* focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : view;
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
  QCoreApplication::sendEvent(focused, &release);
  return true;
}

// Whether every character of Text occurs, whole, in Allowed.
inline bool EveryCharacterIn(const String& Text, const String& Allowed) {
  const std::vector<String> allowed = Utf8Characters(Allowed);
  for (const String& c : Utf8Characters(Text))
    if (std::find(allowed.begin(), allowed.end(), c) == allowed.end()) return false;
  return true;
}
