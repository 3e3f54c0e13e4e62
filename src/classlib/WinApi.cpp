/*
 * Holds the window-message layer's state in function-local statics: a registry from handles to
 * controls, per-window subclass watchers, focus and capture owners, a key-state table, a
 * posted-message queue and window timers. SendMessage looks the handle up and runs the control's
 * MainWndProc at once. PostMessage queues the message for DeliverPosted, which sends it on, or
 * hands it to Application when the window is null. FireDueTimers sends WM_TIMER for each due timer
 * and schedules its next tick. Unregister clears the handle from focus, capture and the watcher
 * lists.
 */
#include "classlib/WinApi.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "classlib/MessageLayer.h"
#include "classlib/SysUtils.h"

// ---------------------------------------------------------------------------------------
// Handles

namespace {
// Function-local statics are built on first use, so each table exists before any caller reaches
// it, whatever the order in which files are initialised.
std::unordered_map<HWND, TWinControl*>& Windows() {
  static std::unordered_map<HWND, TWinControl*> windows;
  return windows;
}
// Handles start at 0x100 and rise by 4, so none is null and each control gets a new value;
// Unregister never gives a value back.
uintptr_t& NextHandle() {
  static uintptr_t next = 0x100;
  return next;
}
HWND& FocusWnd() {
  static HWND focus = nullptr;
  return focus;
}
HWND& CaptureWnd() {
  static HWND capture = nullptr;
  return capture;
}
}  // namespace

HWND WindowRegistry::Register(TWinControl* Control) {
  HWND h = reinterpret_cast<HWND>(NextHandle());
  NextHandle() += 4;
  Windows()[h] = Control;
  return h;
}

void WindowRegistry::Unregister(HWND Wnd) {
  Windows().erase(Wnd);
  // Watchers, focus and capture that name the handle are cleared, so later calls cannot reach a
  // control that is gone.
  WindowSubclasses::Drop(Wnd);
  if (FocusWnd() == Wnd) FocusWnd() = nullptr;
  if (CaptureWnd() == Wnd) CaptureWnd() = nullptr;
}

TWinControl* WindowRegistry::Find(HWND Wnd) {
  auto it = Windows().find(Wnd);
  return it == Windows().end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------
// Subclasses

namespace {
struct Subclass {
  uintptr_t Id;
  TSubclassWatch Watch;
};
std::unordered_map<HWND, std::vector<Subclass>>& Subclasses() {
  static std::unordered_map<HWND, std::vector<Subclass>> subclasses;
  return subclasses;
}
}  // namespace

void SetWindowSubclass(HWND Wnd, uintptr_t Id, TSubclassWatch Watch) {
  // A null window or an empty function is ignored. An Id already present is replaced in place and
  // keeps its place in the notify order.
  if (Wnd == nullptr || !Watch) return;
  std::vector<Subclass>& list = Subclasses()[Wnd];
  for (Subclass& s : list)
    if (s.Id == Id) {
      s.Watch = std::move(Watch);
      return;
    }
  list.push_back(Subclass{Id, std::move(Watch)});
}

void RemoveWindowSubclass(HWND Wnd, uintptr_t Id) {
  auto it = Subclasses().find(Wnd);
  if (it == Subclasses().end()) return;
  std::erase_if(it->second, [Id](const Subclass& s) { return s.Id == Id; });
  // Erasing an emptied list keeps Subclasses().empty() a cheap early exit in Notify.
  if (it->second.empty()) Subclasses().erase(it);
}

void WindowSubclasses::Notify(HWND Wnd, const TMessage& Message) {
  if (Subclasses().empty()) return;
  auto it = Subclasses().find(Wnd);
  if (it == Subclasses().end()) return;
  // A watcher may remove itself (or others) while it runs.
  const std::vector<Subclass> watchers = it->second;
  // A watcher removed by an earlier one during this pass still runs for this message, because the
  // copy holds it.
  for (const Subclass& s : watchers) s.Watch(Wnd, Message);
}

void WindowSubclasses::Drop(HWND Wnd) { Subclasses().erase(Wnd); }

TWinControl* FindControl(HWND Wnd) { return WindowRegistry::Find(Wnd); }
bool IsWindow(HWND Wnd) { return WindowRegistry::Find(Wnd) != nullptr; }

bool IsWindowVisible(HWND Wnd) {
  TWinControl* c = FindControl(Wnd);
  return c != nullptr && c->Showing();
}

bool IsWindowEnabled(HWND Wnd) {
  TWinControl* c = FindControl(Wnd);
  return c != nullptr && c->Enabled();
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* c = FindControl(Wnd);
  if (c == nullptr) return 0;
  // Result starts at 0, so a message the procedure leaves unanswered returns 0.
  TMessage m{Msg, WParam, LParam, 0};
  c->MainWndProc(m);
  return m.Result;
}

bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A null window is allowed; DeliverPosted hands such a message to Application as a thread
  // message.
  if (Wnd != nullptr && FindControl(Wnd) == nullptr) return false;
  MessageQueue::Post(Wnd, TMessage{Msg, WParam, LParam, 0});
  return true;
}

// ---------------------------------------------------------------------------------------
// Focus and capture

HWND GetFocus() { return FocusWnd(); }

HWND SetFocus(HWND Wnd) {
  HWND old = FocusWnd();
  if (Wnd == old) return old;
  // Focus moves only to a registered window or to nullptr. An unknown handle leaves the focus as
  // it is and returns the old owner.
  if (Wnd != nullptr && FindControl(Wnd) == nullptr) return old;
  FocusWnd() = Wnd;
  if (old != nullptr) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(Wnd), 0);
  // The new owner hears of it only if it still has the focus (a kill-focus handler may move it).
  if (Wnd != nullptr && FocusWnd() == Wnd) SendMessage(Wnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

void WindowFocus::Drop() { FocusWnd() = nullptr; }

HWND GetCapture() { return CaptureWnd(); }

HWND SetCapture(HWND Wnd) {
  HWND old = CaptureWnd();
  CaptureWnd() = Wnd;
  // Calling SetCapture again on the same window sends nothing. ReleaseCapture tells the old owner
  // with an LParam of 0.
  if (old != nullptr && old != Wnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(Wnd));
  return old;
}

bool ReleaseCapture() {
  HWND old = CaptureWnd();
  CaptureWnd() = nullptr;
  if (old != nullptr) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

// ---------------------------------------------------------------------------------------
// Key state

namespace {
std::array<uint8_t, 256>& KeyTable() {
  static std::array<uint8_t, 256> table{};
  return table;
}
}  // namespace

int16_t GetKeyState(int VirtKey) {
  // Only the low 8 bits pick the entry, so 0x141 reads the same slot as 0x41.
  uint8_t s = KeyTable()[static_cast<size_t>(VirtKey & 0xFF)];
  // An entry of 0x81 (down and toggled) gives 0x8001, which is negative as an int16, so callers
  // test < 0 for "down".
  return static_cast<int16_t>(((s & 0x80) ? 0x8000 : 0) | (s & 1));
}

int16_t GetAsyncKeyState(int VirtKey) { return GetKeyState(VirtKey); }

void SetKeyDown(int VirtKey, bool Down) {
  uint8_t& s = KeyTable()[static_cast<size_t>(VirtKey & 0xFF)];
  if (Down) {
    // Repeated Down calls while the key is held do not toggle again: one press of Caps Lock flips
    // bit 0 once.
    if (!(s & 0x80)) s ^= 1;  // a fresh press toggles
    s |= 0x80;
  } else {
    s &= static_cast<uint8_t>(~0x80);
  }
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  // The mouse key flags carry no Alt bit, so Alt is read from the key table.
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// ---------------------------------------------------------------------------------------
// Posted messages and timers

namespace {
std::deque<MessageQueue::Posted>& Queue() {
  static std::deque<MessageQueue::Posted> queue;
  return queue;
}

struct Timer {
  UINT Elapse;
  Cardinal Due;
};
std::map<std::pair<HWND, uintptr_t>, Timer>& Timers() {
  static std::map<std::pair<HWND, uintptr_t>, Timer> timers;
  return timers;
}
// No timer is due before this tick (it may be earlier than the earliest due time: a timer
// killed or set later leaves it as it was until the next walk). The message step asks for
// due timers on every call, so a call with nothing due costs one clock read and this test.
Cardinal& NextDue() {
  static Cardinal next = 0;
  return next;
}
// The difference is read as signed so the comparison survives clock wraparound. For example, tick
// 5 minus 0xFFFFFFF0 is 21, so 5 counts as after 0xFFFFFFF0.
bool Before(Cardinal A, Cardinal B) { return static_cast<int32_t>(A - B) < 0; }
void FindNextDue(Cardinal Now) {
  if (Timers().empty()) return;
  int32_t soonest = INT32_MAX;
  // A due time already past gives a negative distance, which puts NextDue in the past, so the next
  // call walks the timers again.
  for (const auto& entry : Timers()) soonest = std::min(soonest, static_cast<int32_t>(entry.second.Due - Now));
  NextDue() = Now + static_cast<Cardinal>(soonest);
}
}  // namespace

void MessageQueue::Post(HWND Wnd, const TMessage& Message) { Queue().push_back(Posted{Wnd, Message}); }

bool MessageQueue::Empty() { return Queue().empty(); }

bool MessageQueue::DeliverPosted() {
  // Only messages queued before this call are delivered. Those posted by handlers wait for the
  // next call, so a handler that posts to itself cannot keep this loop running.
  size_t n = Queue().size();
  bool any = false;
  for (size_t i = 0; i < n && !Queue().empty(); ++i) {
    Posted p = Queue().front();
    Queue().pop_front();
    any = true;
    if (p.Wnd == nullptr) {
      Application->HandleThreadMessage(p.Message);
    } else {
      SendMessage(p.Wnd, p.Message.Msg, p.Message.WParam, p.Message.LParam);
    }
  }
  return any;
}

bool MessageQueue::FireDueTimers() {
  if (Timers().empty()) return false;
  Cardinal now = GetTickCount();
  if (Before(now, NextDue())) return false;
  bool any = false;
  // Copy the keys: a WM_TIMER handler may set or kill timers.
  std::vector<std::pair<HWND, uintptr_t>> due;
  for (auto& [key, t] : Timers())
    if (!Before(now, t.Due)) due.push_back(key);
  for (auto& key : due) {
    auto it = Timers().find(key);
    // A handler of an earlier timer in this pass may have killed this one.
    if (it == Timers().end()) continue;
    // The next tick counts from now, not from the old due time, so a late tick brings no burst of
    // catch-up ticks. With an Elapse of 100, a timer due at 300 and fired at 350 is next due at
    // 450.
    it->second.Due = now + it->second.Elapse;
    any = true;
    SendMessage(key.first, WM_TIMER, key.second, 0);
  }
  FindNextDue(now);
  return any;
}

void MessageQueue::Reset() {
  Queue().clear();
  Timers().clear();
}

uintptr_t SetTimer(HWND Wnd, uintptr_t IDEvent, UINT Elapse) {
  if (Wnd == nullptr || FindControl(Wnd) == nullptr) return 0;
  if (Elapse < 1) Elapse = 1;
  const Cardinal due = GetTickCount() + Elapse;
  // NextDue is only ever lowered here; an earlier value stays, which keeps it early but never
  // late.
  if (Timers().empty() || Before(due, NextDue())) NextDue() = due;
  // Setting the same window and id again replaces the timer and restarts its countdown.
  Timers()[{Wnd, IDEvent}] = Timer{Elapse, due};
  return IDEvent;
}

bool KillTimer(HWND Wnd, uintptr_t IDEvent) { return Timers().erase({Wnd, IDEvent}) > 0; }

UINT RegisterWindowMessage(const String& Name) {
  static std::map<String, UINT> names;
  auto it = names.find(Name);
  if (it != names.end()) return it->second;
  // Ids follow the count of names seen: the first name gets 0xC000, the second 0xC001.
  UINT id = 0xC000 + static_cast<UINT>(names.size());
  names[Name] = id;
  return id;
}

void MessageBeep(UINT) { Application->DoBeep(); }
void Beep() { Application->DoBeep(); }

bool GetCursorPos(TPoint& Point) {
  const QPoint p = QCursor::pos();
  // Qt's global cursor position, in screen coordinates; the call always reports success.
  Point = TPoint{p.x(), p.y()};
  return true;
}
