/*
 * Provides shortcut encoding and naming, caption hotkey parsing, and a tree of menu items. Each
 * TMenuItem takes a 16-bit command id from a shared pool when it is constructed and gives it back
 * in its destructor. Items link to each other through FParent and FItems. A TMenu owns a hidden
 * root item whose FMenu points back to it, so an item finds its menu by walking up to the root.
 * Setters call Changed, which forwards to the menu's OnItemChanged. TMenu finds items by command
 * or by shortcut, and IsShortCut clicks a matching item when it is reachable.
 */
#include "classlib/Menus.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "classlib/qt/Views.h"

namespace {
// A command travels in the low 16 bits of WM_COMMAND's WParam, so ids are taken from a pool of
// 16-bit values and given back when their item goes: a program that opens and closes windows
// with menus all day never runs out of ids that still reach their item.
constexpr UINT kFirstCommand = 100;
constexpr UINT kCommandLimit = 0x10000;

std::vector<bool>& CommandsInUse() {
  // Built on first use, with one flag per possible 16-bit id; ids below kFirstCommand are never
  // marked.
  static std::vector<bool> used(kCommandLimit, false);
  return used;
}

UINT NextCommand() {
  // The cursor keeps moving round the range, so a freed id is handed out again only after the
  // cursor has passed every other id.
  static UINT cursor = kFirstCommand;
  std::vector<bool>& used = CommandsInUse();
  // Each id from kFirstCommand to the limit is tried once; when all are in use the call throws.
  for (UINT tried = 0; tried < kCommandLimit - kFirstCommand; ++tried) {
    const UINT id = cursor;
    cursor = cursor + 1 < kCommandLimit ? cursor + 1 : kFirstCommand;
    if (!used[id]) {
      used[id] = true;
      return id;
    }
  }
  throw EOutOfMemory("Out of system resources");
}

void ReleaseCommand(UINT Command) {
  // Ids outside the pool range are ignored.
  if (Command >= kFirstCommand && Command < kCommandLimit) CommandsInUse()[Command] = false;
}

struct KeyName {
  Word Key;
  const char* Name;
};
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"}, {VK_HOME, "Home"}, {VK_LEFT, "Left"},
    {VK_UP, "Up"}, {VK_RIGHT, "Right"}, {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

String KeyToText(Word key) {
  // Digits and upper-case letters name themselves; the F keys become "F1" to "F12".
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) {
    String name = "F";
    name += IntToStr(key - VK_F1 + 1);
    return name;
  }
  for (const KeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  // An unknown key has no name, which ShortCutToText turns into empty text.
  return "";
}
}  // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // The key must fit the low byte, because modifier flags are combined with it in one value.
  if ((Key & 0xFF00) != 0) return scNone;
  TShortCut s = Key;
  if (Shift.Contains(ssShift)) s |= scShift;
  if (Shift.Contains(ssCtrl)) s |= scCtrl;
  if (Shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

void ShortCutToKey(TShortCut Value, Word& Key, TShiftState& Shift) {
  Key = Value & 0xFF;
  Shift = {};
  if (Value & scShift) Shift.Include(ssShift);
  if (Value & scCtrl) Shift.Include(ssCtrl);
  if (Value & scAlt) Shift.Include(ssAlt);
}

String ShortCutToText(TShortCut Value) {
  String name = KeyToText(Value & 0xFF);
  // A key without a name gives empty text even when modifiers are set.
  if (name.empty()) return "";
  String prefix;
  if (Value & scShift) prefix += "Shift+";
  if (Value & scCtrl) prefix += "Ctrl+";
  if (Value & scAlt) prefix += "Alt+";
  return prefix + name;
}

// Search by trial: every key 1–255 with seven modifier sets is turned into text and compared
// ignoring case. "ctrl+s" therefore matches 'S' with scCtrl, but the prefixes must follow the
// order Shift, Ctrl, Alt.
TShortCut TextToShortCut(const String& Text) {
  for (int k = 1; k < 256; ++k) {
    Word key = static_cast<Word>(k);
    for (TShortCut mods : {TShortCut{0}, scShift, scCtrl, scAlt, TShortCut(scShift | scCtrl),
                           TShortCut(scCtrl | scAlt), TShortCut(scShift | scAlt)}) {
      TShortCut s = static_cast<TShortCut>(key | mods);
      String t = ShortCutToText(s);
      if (!t.empty() && t.size() == Text.size() &&
          std::equal(t.begin(), t.end(), Text.begin(),
                     [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) ==
                                                 std::toupper(static_cast<unsigned char>(b)); }))
        return s;
    }
  }
  return scNone;
}

// "&&" becomes "&" and a single '&' is dropped: "Save && &Exit" gives "Save & Exit".
String StripHotkey(const String& Caption) {
  String out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += Caption[i];
  }
  return out;
}

// Returns the upper-cased character after the first single '&': "Save && &Exit" gives 'E'; with
// none, '\0'.
char GetHotkey(const String& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
  }
  return '\0';
}

// ---------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand()) {}

TMenuItem::~TMenuItem() {
  ReleaseCommand(FCommand);
  if (FParent != nullptr) FParent->Remove(this);
  // Sub-items without an owner belong to their parent item (as Clear treats them) and go with
  // it; owned ones are left to their owner.
  const std::vector<TMenuItem*> items = std::move(FItems);
  FItems.clear();
  for (TMenuItem* item : items) {
    item->FParent = nullptr;
    if (item->Owner() == nullptr) delete item;
  }
}

void TMenuItem::Changed() {
  // An item outside any menu notifies no one.
  if (TMenu* menu = GetParentMenu()) menu->ItemChanged(this);
}

void TMenuItem::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  FShortCut = Value;
  Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  // Checking a radio item unchecks every checked sibling with the same GroupIndex under the same
  // parent; unchecking affects only this item.
  if (Value && RadioItem && FParent != nullptr)
    for (TMenuItem* sibling : FParent->FItems)
      if (sibling != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex && sibling->FChecked) {
        sibling->FChecked = false;
        sibling->Changed();
      }
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  // A value still being typed reaches its data before the command reads it (a command that
  // opens a window or saves would miss it otherwise); a refused value keeps its editor open.
  if (HWND focus = GetFocus(); focus != nullptr && SendMessage(focus, CM_ENDEDIT, 0, 0) != 0) return;
  // AutoCheck toggles before OnClick, so the handler sees the new state.
  if (AutoCheck) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  // An item that already has a parent is moved out of it first, and that parent is notified too.
  if (Item->FParent != nullptr) Item->FParent->Remove(Item);
  // Example: with two children, Insert(-3, x) puts x first and Insert(100, x) puts it last.
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  // The item is only detached, not freed.
  FItems.erase(it);
  Item->FParent = nullptr;
  Changed();
}

void TMenuItem::Delete(int Index) { Remove(Items(Index)); }

void TMenuItem::Clear() {
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    Remove(item);
    // Removed from the back; items without an owner are deleted, owned ones survive detached.
    if (item->Owner() == nullptr) delete item;
  }
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent != nullptr) item = item->FParent;
  // FMenu is set by TMenu on its hidden root, so the root's value is the menu.
  return item->FMenu;
}

TMenuItem* TMenuItem::Find(const String& ACaption) const {
  String wanted = StripHotkey(ACaption);
  // Only direct children are searched, and '&' markers are ignored on both sides.
  for (TMenuItem* item : FItems)
    if (SameText(StripHotkey(item->FCaption), wanted)) return item;
  return nullptr;
}

TMenuItem* TMenuItem::AddItem(const String& ACaption, TShortCut AShortCut, TNotifyEvent AOnClick) {
  // The new item shares this item's owner, so with a non-null owner it is freed by that owner
  // rather than by Clear or the parent.
  auto* item = new TMenuItem(Owner());
  item->FCaption = ACaption;
  item->FShortCut = AShortCut;
  item->OnClick = std::move(AOnClick);
  Add(item);
  return item;
}

// The caption "-" makes the item a separator.
TMenuItem* TMenuItem::AddSeparator() { return AddItem("-"); }

// ---------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

TMenu::~TMenu() {
  // The root no longer points to the menu while it and its unowned sub-items are freed.
  FItems->FMenu = nullptr;
  delete FItems;
}

namespace {
TMenuItem* FindCommandIn(TMenuItem* item, UINT command) {
  // The search is depth-first and includes the starting item itself.
  if (item->Command() == command) return item;
  for (int i = 0; i < item->Count(); ++i)
    if (TMenuItem* found = FindCommandIn(item->Items(i), command)) return found;
  return nullptr;
}

TMenuItem* FindShortCutIn(TMenuItem* item, TShortCut value) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    // Children are checked before their sub-trees, and the starting item's own shortcut is never
    // checked.
    if (sub->ShortCut() == value) return sub;
    if (TMenuItem* found = FindShortCutIn(sub, value)) return found;
  }
  return nullptr;
}

bool Reachable(TMenuItem* item) {
  // The hidden root item has no parent and does not count.
  for (TMenuItem* i = item; i->Parent() != nullptr; i = i->Parent())
    if (!i->Enabled() || !i->Visible()) return false;
  return true;
}
}  // namespace

TMenuItem* TMenu::FindItem(UINT Command) const { return FindCommandIn(FItems, Command); }

TMenuItem* TMenu::FindShortCut(TShortCut Value) const {
  // scNone is never matched, so items without a shortcut are never found.
  if (Value == scNone) return nullptr;
  return FindShortCutIn(FItems, Value);
}

bool TMenu::IsShortCut(Word Key, TShiftState Shift) {
  // A key above 0xFF encodes as scNone and so finds nothing.
  TMenuItem* item = FindShortCut(::ShortCut(Key, Shift));
  if (item == nullptr || !Reachable(item)) return false;
  // A shortcut on an item with sub-items opens nothing by itself.
  if (item->Count() > 0) return true;
  // Click still checks Enabled and may be cancelled by the focused editor, but the key counts as
  // handled either way.
  item->Click();
  return true;
}

void TMenu::ItemChanged(TMenuItem* Item) {
  if (OnItemChanged) OnItemChanged(Item);
}

void TPopupMenu::Popup(int X, int Y) {
  // OnPopup runs before the menu is shown, so its handler can change the items first.
  if (OnPopup) OnPopup(this);
  // With real windows the menu shows; headless, the program's items are clicked from code.
  if (Application->ViewsEnabled() && Views::Count() > 0) Views::PopupMenu(Items(), X, Y);
}
