// Child controls tell their parent window of their changes (WM_COMMAND), and the parent hands
// each notification back to the control that sent it (CN_COMMAND).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/WinApi.h"

namespace {

struct Heard {
  UINT Msg;
  Word Code;
  HWND Source;
  bool operator==(const Heard&) const = default;
};

// A parent window that notes the notifications reaching it.
class TListeningPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<Heard> Log;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_COMMAND)
      Log.push_back({WM_COMMAND, HiWord(Message.WParam), reinterpret_cast<HWND>(Message.LParam)});
    TWinControl::WndProc(Message);
  }
};

// Children that note what comes back to them.
template <typename TBase>
class TListening : public TBase {
 public:
  using TBase::TBase;
  std::vector<Heard>* Log = nullptr;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CN_COMMAND && Log != nullptr)
      Log->push_back({CN_COMMAND, HiWord(Message.WParam), reinterpret_cast<HWND>(Message.LParam)});
    TBase::WndProc(Message);
  }
};

class ControlNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.reset(New<TForm>(nullptr));
    panel = New<TListeningPanel>(form_.get());
    panel->SetParent(form_.get());
    panel->HandleNeeded();
  }
  template <typename T>
  T* Child() {
    auto* c = New<TListening<T>>(form_.get());
    c->SetParent(panel);
    c->Log = &panel->Log;
    c->HandleNeeded();
    return c;
  }
  std::unique_ptr<TForm> form_;
  TListeningPanel* panel = nullptr;
};

TEST_F(ControlNotifications, EachChangeReachesTheParentAndComesBackToItsControl) {
  auto* edit = Child<TEdit>();
  auto* typed = Child<TComboBox>();
  typed->Items()->Add("alpha");
  auto* list = Child<TComboBox>();
  list->SetStyle(csDropDownList);
  list->Items()->Add("one");
  list->Items()->Add("two");
  struct Case {
    const char* name;
    TWinControl* control;
    std::function<void()> act;
    Word code;
  };
  const Case cases[] = {
      {"edit typed into", edit, [&] { KeyInput(edit, WM_CHAR, 'x'); }, EN_CHANGE},
      {"edit text set from code", edit, [&] { edit->SetText("set"); }, EN_CHANGE},
      {"combo typed into", typed, [&] { KeyInput(typed, WM_CHAR, 'a'); }, CBN_EDITCHANGE},
      {"drop-down list moved with a key", list, [&] { KeyInput(list, WM_KEYDOWN, VK_DOWN); }, CBN_SELCHANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->Log.clear();
    c.act();
    const HWND h = c.control->Handle();
    EXPECT_EQ(panel->Log, (std::vector<Heard>{{WM_COMMAND, c.code, h}, {CN_COMMAND, c.code, h}}));
  }
  // Setting a combo's item from code, as the platform's, tells nobody.
  panel->Log.clear();
  list->SetItemIndex(1);
  typed->SetItemIndex(0);
  EXPECT_TRUE(panel->Log.empty());
}

TEST_F(ControlNotifications, TheControlsOwnEventRunsBeforeTheParentHearsOfIt) {
  auto* edit = Child<TEdit>();
  panel->Log.clear();
  bool heardBeforeOnChange = true;
  edit->OnChange = [&](TObject*) { heardBeforeOnChange = !panel->Log.empty(); };
  edit->SetText("v");
  EXPECT_FALSE(heardBeforeOnChange);
  EXPECT_FALSE(panel->Log.empty());
}

TEST_F(ControlNotifications, TheListsOpeningAndClosingRunTheComboEventsOnceThroughTheParent) {
  auto* combo = Child<TComboBox>();
  int drops = 0, closes = 0;
  combo->OnDropDown = [&](TObject*) { ++drops; };
  combo->OnCloseUp = [&](TObject*) { ++closes; };
  combo->NotifyParent(CBN_DROPDOWN);
  combo->NotifyParent(CBN_CLOSEUP);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(panel->Log.size(), 4u);  // each heard by the parent and handed back

  // A combo without a window of its own, or on a parent without one, hears it at once.
  auto* loose = New<TComboBox>(form_.get());
  int looseCloses = 0;
  loose->OnCloseUp = [&](TObject*) { ++looseCloses; };
  loose->NotifyParent(CBN_CLOSEUP);
  EXPECT_EQ(looseCloses, 1);
  EXPECT_FALSE(loose->HandleAllocated());
}

TEST_F(ControlNotifications, OnlyTheSendersOwnParentHandsANotificationBack) {
  auto* inner = New<TListeningPanel>(form_.get());
  inner->SetParent(panel);
  inner->HandleNeeded();
  auto* edit = New<TListening<TEdit>>(form_.get());
  edit->SetParent(inner);
  edit->HandleNeeded();
  std::vector<Heard> back;
  edit->Log = &back;
  // A notification that strays to a window further up is not the grandchild's.
  panel->Perform(WM_COMMAND, static_cast<WPARAM>(EN_CHANGE) << 16, reinterpret_cast<LPARAM>(edit->Handle()));
  EXPECT_TRUE(back.empty());
  // One that names the window itself goes nowhere either.
  edit->Perform(WM_COMMAND, static_cast<WPARAM>(EN_CHANGE) << 16, reinterpret_cast<LPARAM>(edit->Handle()));
  EXPECT_TRUE(back.empty());
  edit->SetText("typed");
  EXPECT_EQ(back.size(), 1u);
}

}  // namespace

namespace {

// A control that notes each cursor change it is told of.
class TCursorListener : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Told = 0;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_CURSORCHANGED) ++Told;
    TCustomControl::WndProc(Message);
  }
};

TEST(CursorChange, TheControlIsToldOfEachRealChange) {
  std::unique_ptr<TCursorListener> c(New<TCursorListener>(nullptr));
  c->SetCursor(crHourGlass);
  c->SetCursor(crHourGlass);  // no change: nothing told
  c->SetCursor(crDefault);
  EXPECT_EQ(c->Told, 2);
  EXPECT_EQ(c->Cursor, crDefault);
}

// A character the focused control does not ask for is first the form's accelerator.
class TCharTaker : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  LRESULT Code = 0;
  String Got;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_GETDLGCODE) {
      Message.Result = Code;
      return;
    }
    TCustomControl::WndProc(Message);
  }

 protected:
  void KeyPress(char& Key) override { Got += Key; }
};

// A control that runs on its accelerator, "&Run".
class TAccelOwner : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int* Runs = nullptr;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(Message.WParam), "&Run")) {
      ++*Runs;
      Message.Result = 1;
      return;
    }
    TCustomControl::WndProc(Message);
  }
};

TEST(DialogChars, ACharacterTheControlDoesNotAskForIsTheFormsAcceleratorFirst) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  int runs = 0;
  auto* run = New<TAccelOwner>(form.get());
  run->Runs = &runs;
  run->SetParent(form.get());
  auto* edit = New<TEdit>(form.get());
  edit->SetParent(form.get());
  auto* taker = New<TCharTaker>(form.get());
  taker->SetParent(form.get());
  struct Case {
    const char* name;
    LRESULT code;
    char ch;
    int runs;
    const char* got;
  };
  const Case cases[] = {
      {"no dialog code, the accelerator", 0, 'r', 1, ""},
      {"no dialog code, no accelerator", 0, 'x', 0, "x"},
      {"wants characters", DLGC_WANTCHARS, 'r', 0, "r"},
      {"wants all keys", DLGC_WANTALLKEYS, 'r', 0, "r"},
      {"wants arrows only", DLGC_WANTARROWS, 'R', 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runs = 0;
    taker->Got.clear();
    taker->Code = c.code;
    KeyInput(taker, WM_CHAR, static_cast<unsigned char>(c.ch));
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(taker->Got, c.got);
  }
  // An edit asks for characters: the letter is typed, the button stays.
  runs = 0;
  KeyInput(edit, WM_CHAR, 'r');
  EXPECT_EQ(edit->Text(), "r");
  EXPECT_EQ(runs, 0);
}

}  // namespace
