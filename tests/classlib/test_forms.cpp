// The form, message and menu behaviours the program's commands rely on.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "classlib/WinApi.h"
#include "support/ChildProcess.h"

namespace {

// The form logs its create, show and close events into log in the order they fire, so a test can
// compare the whole sequence as one string such as "create;show;close;".
struct Recorder : TForm {
  explicit Recorder(TComponent* owner) : TForm(owner) {
    OnCreate = [this](TObject*) { log += "create;"; };
    OnShow = [this](TObject*) { log += "show;"; };
    OnClose = [this](TObject*, TCloseAction&) { log += "close;"; };
  }
  String log;
};

// Declared ahead so that the global ProbeForm can be named inside Probe's own OnCreate lambda.
struct Probe;
Probe* ProbeForm = nullptr;
struct Probe : TForm {
  explicit Probe(TComponent* o) : TForm(o) { OnCreate = [this](TObject*) { seen = ProbeForm; }; }
  Probe* seen = nullptr;
};

// Application->CreateForm is handed the global pointer and fills it in. Probe's OnCreate copies
// that global into seen, so seen equals the form only if the reference was set before OnCreate
// ran.
TEST(Forms, CreateFormSetsTheReferenceBeforeOnCreateRuns) {
  Application->CreateForm(ProbeForm);
  EXPECT_EQ(ProbeForm->seen, ProbeForm);
  delete ProbeForm;
}

TEST(Forms, ModalFormsNestAndRunTheirEventsInOrder) {
  auto outer = std::unique_ptr<Recorder>(New<Recorder>(nullptr));
  auto inner = std::unique_ptr<Recorder>(New<Recorder>(nullptr));
  std::vector<String> order;
  // ShowModal calls this hook with the form being shown. For the outer form the hook runs a second
  // ShowModal inside the first, so the two dialogs nest.
  Application->Hooks.ModalForm = [&](TCustomForm* f) {
    order.push_back(f == outer.get() ? "outer" : "inner");
    if (f == outer.get()) {
      EXPECT_EQ(inner->ShowModal(), mrOk);
      // Close without a modal result ends the outer ShowModal with mrCancel, as the check below
      // expects.
      outer->Close();
    } else {
      // A nonzero modal result ends the inner ShowModal, which returns mrOk to the outer hook.
      f->SetModalResult(mrOk);
    }
  };
  EXPECT_EQ(outer->ShowModal(), mrCancel);
  EXPECT_EQ(order, (std::vector<String>{"outer", "inner"}));
  EXPECT_EQ(outer->log, "create;show;close;");
  EXPECT_EQ(inner->log, "create;show;close;");
  EXPECT_FALSE(outer->Visible());
}

// Counts the WM_CANCELMODE messages the control receives.
struct ModeProbe : TCustomControl {
  using TCustomControl::TCustomControl;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_CANCELMODE) ++Cancels;
    TCustomControl::WndProc(Message);
  }
  int Cancels = 0;
};

TEST(Forms, AModalFormCancelsTheModeOfTheFocusedControlAndGivesTheFocusBack) {
  auto owner = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* probe = New<ModeProbe>(owner.get());
  probe->SetParent(owner.get());
  owner->Show();
  probe->SetFocus();
  ASSERT_TRUE(probe->Focused());
  auto dialog = std::unique_ptr<Recorder>(New<Recorder>(nullptr));
  // Starts at -1, so a hook that never ran cannot pass for a count taken while the dialog was
  // shown.
  int cancelsWhileShown = -1;
  Application->Hooks.ModalForm = [&](TCustomForm* f) {
    cancelsWhileShown = probe->Cancels;
    f->SetModalResult(mrOk);
  };
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  // The focused control was told to cancel its mode once, before the hook ran. The check below
  // shows it was not told again as the dialog closed.
  EXPECT_EQ(cancelsWhileShown, 1);
  EXPECT_EQ(probe->Cancels, 1);
  EXPECT_TRUE(probe->Focused());
}

TEST(Forms, AFormClosedInOnShowReturnsAtOnceWithoutTheHook) {
  auto form = std::unique_ptr<Recorder>(New<Recorder>(nullptr));
  // This replaces Recorder's own OnShow, which is why the expected log has no "show;".
  form->OnShow = [&](TObject*) { form->Close(); };
  bool hookRan = false;
  Application->Hooks.ModalForm = [&](TCustomForm*) { hookRan = true; };
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_FALSE(hookRan);
  EXPECT_EQ(form->log, "create;close;");
}

TEST(Forms, CloseQueryCanRefuseANonModalClose) {
  auto form = std::unique_ptr<Recorder>(New<Recorder>(nullptr));
  // Refuses every close while set. The single "close;" in the log shows that a refused Close does
  // not run OnClose.
  form->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  form->Show();
  form->Close();
  EXPECT_TRUE(form->Visible());
  form->OnCloseQuery = nullptr;
  // The same close path reached through WM_CLOSE, now that nothing refuses it.
  SendMessage(form->Handle(), WM_CLOSE, 0, 0);  // the close box
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->log, "create;show;close;");
}

// CreateForm fills these globals, and Finalize is expected to set them back to nullptr.
TForm* FirstForm = nullptr;
TForm* SecondForm = nullptr;
TForm* ThirdForm = nullptr;

TEST(Forms, FinalizeFreesTheFormsLastCreatedFirstWhileTheMainFormIsStillThere) {
  Application->CreateForm(FirstForm);
  Application->CreateForm(SecondForm);
  Application->CreateForm(ThirdForm);
  // The first form created becomes the main form.
  ASSERT_EQ(Application->MainForm(), FirstForm);
  std::vector<String> order;
  const std::pair<TForm*, String> named[] = {{FirstForm, "first"}, {SecondForm, "second"}, {ThirdForm, "third"}};
  for (const auto& [form, name] : named)
    form->OnDestroy = [&order, name](TObject*) {
      order.push_back(Application->MainForm() == FirstForm ? name : name + " after the main form");
    };
  // Forms are freed in reverse order of creation: third, second, then first.
  Application->Finalize();
  EXPECT_EQ(order, (std::vector<String>{"third", "second", "first"}));
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_TRUE(Application->Forms().empty());
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(FirstForm, nullptr);
  EXPECT_EQ(ThirdForm, nullptr);
}

TEST(Messages, PostedMessagesWaitForProcessMessages) {
  struct Counter : TWinControl {
    using TWinControl::TWinControl;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_USER + 1) received.push_back(m.WParam);
      TWinControl::WndProc(m);
    }
    std::vector<WPARAM> received;
  } target(nullptr);
  // PostMessage only queues the message. Nothing reaches WndProc until ProcessMessages runs, and
  // then it arrives in the order posted, 7 before 8.
  ASSERT_TRUE(PostMessage(target.Handle(), WM_USER + 1, 7, 0));
  ASSERT_TRUE(PostMessage(target.Handle(), WM_USER + 1, 8, 0));
  EXPECT_TRUE(target.received.empty());
  Application->ProcessMessages();
  EXPECT_EQ(target.received, (std::vector<WPARAM>{7, 8}));
  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x3), WM_USER, 0, 0));
}

TEST(Messages, AnErrorEscapingACommandIsShownAndTheProgramGoesOn) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* menu = New<TMainMenu>(form.get());
  form->SetMenu(menu);
  TMenuItem* file = menu->Items()->AddItem("&File");
  int ran = 0;
  // OnClick throws. The WM_COMMAND dispatch is expected to catch it, record its message in
  // Hooks.Errors with a final period added ("File is empty" becomes "File is empty."), and keep
  // running commands.
  TMenuItem* bad = file->AddItem("&Bad", ShortCut('B', {ssCtrl}), [](TObject*) { throw EConvertError("File is empty"); });
  TMenuItem* good = file->AddItem("&Good", scNone, [&](TObject*) { ++ran; });
  SendMessage(form->Handle(), WM_COMMAND, bad->Command(), 0);
  SendMessage(form->Handle(), WM_COMMAND, good->Command(), 0);
  EXPECT_EQ(Application->Hooks.Errors, (std::vector<String>{"File is empty."}));
  EXPECT_EQ(ran, 1);
}

// A command reaches its item through the 16 bits WM_COMMAND carries, however many menus came
// and went before it (a results window brings its menu items with it on every run).
TEST(Menus, CommandsOfFreedItemsAreUsedAgainAndStillReachTheirItem) {
  // 70000 items created and freed use more ids than fit in 16 bits. The final item can only pass
  // the check below if freed ids are handed out again.
  for (int i = 0; i < 70000; ++i) delete New<TMenuItem>(nullptr);
  // A menu built with AddItem (its items have no owner) gives its ids back when it goes.
  for (int i = 0; i < 40000; ++i) {
    auto gone = std::unique_ptr<TForm>(New<TForm>(nullptr));
    // Each menu here is freed along with its form at the end of the loop pass.
    New<TMainMenu>(gone.get())->Items()->AddItem("&File")->AddItem("&Open");
  }
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* menu = New<TMainMenu>(form.get());
  form->SetMenu(menu);
  int ran = 0;
  TMenuItem* item = menu->Items()->AddItem("&File")->AddItem("&Run", scNone, [&](TObject*) { ++ran; });
  // The id must fit in the 16-bit word that WM_COMMAND carries.
  EXPECT_LT(item->Command(), 0x10000u);
  SendMessage(form->Handle(), WM_COMMAND, item->Command(), 0);
  EXPECT_EQ(ran, 1);
}

TEST(Menus, ShortcutsRunEnabledItemsThroughTheFormsKeyStage) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* edit = New<TEdit>(form.get());
  edit->SetParent(form.get());
  auto* menu = New<TMainMenu>(form.get());
  form->SetMenu(menu);
  int runs = 0;
  TMenuItem* item = menu->Items()->AddItem("&Edit")->AddItem("&New", ShortCut('N', {ssCtrl}), [&](TObject*) { ++runs; });
  form->Show();
  // The shortcut needs Ctrl to read as held during KeyInput. It is released afterwards so the key
  // state does not leak into other tests.
  SetKeyDown(VK_CONTROL, true);
  KeyInput(edit, WM_KEYDOWN, 'N');
  // A disabled item's shortcut is ignored, which keeps runs at 1.
  item->SetEnabled(false);
  KeyInput(edit, WM_KEYDOWN, 'N');
  SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ShortCutToText(item->ShortCut()), "Ctrl+N");
  EXPECT_EQ(TextToShortCut("F1"), VK_F1);
  // "&&" becomes a literal "&", and a single "&" is dropped.
  EXPECT_EQ(StripHotkey("lock &Row && titles"), "lock Row & titles");
}

TEST(Focus, MovingTheFocusRunsExitAndEnterAndTabFollowsTabOrder) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* a = New<TEdit>(form.get());
  auto* b = New<TEdit>(form.get());
  a->SetParent(form.get());
  b->SetParent(form.get());
  a->TabOrder = 0;
  b->TabOrder = 1;
  String log;
  a->OnExit = [&](TObject*) { log += "exit a;"; };
  b->OnEnter = [&](TObject*) { log += "enter b;"; };
  form->Show();
  a->SetFocus();
  EXPECT_TRUE(a->Focused());
  // Tab moves the focus to the next TabOrder. The log shows a's OnExit runs before b's OnEnter.
  KeyInput(a, WM_KEYDOWN, VK_TAB);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(form->ActiveControl(), b);
  EXPECT_EQ(log, "exit a;enter b;");
}

// A control that took the focus while on no form and is then put on one: focusing it there
// makes it the form's control, so that the focus moving on into it enters nothing again and
// leaves the control the form held before at once.
TEST(Focus, AControlFocusedBeforeItStoodOnTheFormBecomesTheFormsControl) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* before = New<TEdit>(form.get());
  before->SetParent(form.get());
  auto* panel = New<TPanel>(form.get());
  auto* inner = New<TEdit>(panel);
  inner->SetParent(panel);
  String log;
  before->OnExit = [&](TObject*) { log += "exit before;"; };
  panel->OnEnter = [&](TObject*) { log += "enter panel;"; };
  form->Show();
  before->SetFocus();
  // The panel has no parent yet, so it takes only the window focus and no form records it.
  panel->SetFocus();  // on no form yet: the window focus alone
  ASSERT_TRUE(panel->Focused());
  panel->SetParent(form.get());
  // The second SetFocus, now on the form, makes the panel the form's ActiveControl. That exits
  // before and enters the panel exactly once.
  panel->SetFocus();
  EXPECT_EQ(form->ActiveControl(), panel);
  EXPECT_EQ(log, "exit before;enter panel;");
  // Moving the focus into the panel's child adds nothing to the log, because the panel is already
  // entered.
  inner->SetFocus();
  EXPECT_EQ(form->ActiveControl(), inner);
  EXPECT_EQ(log, "exit before;enter panel;");
}

// A control taken off the form with the focus inside it leaves the form holding none of it: the
// control may be freed off the form, and the form's next focus change would exit it.
TEST(Focus, AControlTakenOffTheFormIsNoLongerItsActiveControl) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* park = New<TEdit>(form.get());
  park->SetParent(form.get());
  auto panel = std::unique_ptr<TPanel>(New<TPanel>(nullptr));
  auto* inner = New<TEdit>(panel.get());
  inner->SetParent(panel.get());
  panel->SetParent(form.get());
  form->Show();
  inner->SetFocus();
  ASSERT_EQ(form->ActiveControl(), inner);
  // Taking the panel off the form must clear ActiveControl here. The panel is freed next, and
  // park's SetFocus would otherwise exit a freed control.
  panel->SetParent(nullptr);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  panel.reset();
  park->SetFocus();
  EXPECT_EQ(form->ActiveControl(), park);
}

TEST(Edit, TypingHeadlessEditsTheTextAndRunsOnChange) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* edit = New<TEdit>(form.get());
  edit->SetParent(form.get());
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("12");
  edit->SetSelStart(2);
  // Traced: SetText gives "12" (1 change), '3' gives "123" (2), 'x' gives "123x" (3), and
  // backspace gives "123" (4).
  for (char c : String("3x")) KeyInput(edit, WM_CHAR, static_cast<unsigned char>(c));
  KeyInput(edit, WM_CHAR, '\b');
  EXPECT_EQ(edit->Text(), "123");
  EXPECT_EQ(changes, 4);
}

// A painted control that records the messages it receives, and can refuse to paint.
class TRecordingControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Every message received, in order, including those the control then refuses.
  std::vector<UINT> Seen;
  TPoint LastSize;
  bool Painted = false;
  bool RefusePaint = false;
  void WndProc(TMessage& Message) override {
    Seen.push_back(Message.Msg);
    // WM_SIZE packs the width in the low 16 bits and the height in the high 16 bits, read as
    // signed.
    if (Message.Msg == WM_SIZE) LastSize = Point(SmallIntLo(Message.LParam), SmallIntHi(Message.LParam));
    // Returning before the base WndProc means Paint is never called.
    if (Message.Msg == WM_PAINT && RefusePaint) return;
    TCustomControl::WndProc(Message);
  }

 protected:
  void Paint() override { Painted = true; }
};

TEST(Messages, SizePaintAndRedrawReachTheControlAsMessages) {
  std::unique_ptr<TRecordingControl> c(New<TRecordingControl>(nullptr));
  c->SetBounds(0, 0, 50, 30);
  EXPECT_EQ(c->LastSize, Point(50, 30));
  // The size is unchanged, so no second WM_SIZE arrives and the count stays at 1.
  c->SetBounds(5, 5, 50, 30);  // moved only: no WM_SIZE
  EXPECT_EQ(std::count(c->Seen.begin(), c->Seen.end(), WM_SIZE), 1);

  TBitmap bitmap(50, 30);
  c->RefusePaint = true;
  c->PaintTo(bitmap.Canvas());
  EXPECT_FALSE(c->Painted);  // a control that takes WM_PAINT itself decides
  c->RefusePaint = false;
  c->PaintTo(bitmap.Canvas());
  EXPECT_TRUE(c->Painted);

  c->Perform(WM_SETREDRAW, 0, 0);
  c->Invalidate();  // no view here: it is enough that switching redraw off and on is harmless
  c->Perform(WM_SETREDRAW, 1, 0);
  c->Invalidate();
}

TEST(Edit, ABalloonTipIsKeptUntilHidden) {
  std::unique_ptr<TEdit> edit(New<TEdit>(nullptr));
  EDITBALLOONTIP tip;
  tip.pszTitle = "Title";
  tip.pszText = "Text";
  tip.ttiIcon = TTI_ERROR;
  // Perform returns 1 when the edit accepts the tip, and the edit then reports the tip's title,
  // text and icon.
  EXPECT_EQ(edit->Perform(EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)), 1);
  EXPECT_EQ(edit->BalloonTitle(), "Title");
  EXPECT_EQ(edit->BalloonText(), "Text");
  EXPECT_EQ(edit->BalloonIcon(), TTI_ERROR);
  // Hiding the tip clears what the edit reports.
  edit->Perform(EM_HIDEBALLOONTIP, 0, 0);
  EXPECT_EQ(edit->BalloonText(), "");
}

}  // namespace

// Matching ignores case. "&&" is a literal ampersand, and a trailing "&" with no letter after it
// marks nothing.
TEST(Accelerators, TheLetterAfterASingleAmpersand) {
  EXPECT_TRUE(IsAccel('N', "Find &next"));
  EXPECT_TRUE(IsAccel('n', "Find &Next"));
  EXPECT_FALSE(IsAccel('F', "Find &next"));
  EXPECT_FALSE(IsAccel('B', "Salt && &Pepper B"));
  EXPECT_TRUE(IsAccel('P', "Salt && &Pepper"));
  EXPECT_FALSE(IsAccel('A', "Trailing &"));
  EXPECT_FALSE(IsAccel('H', "Highlight"));
}

namespace {

// A form kept past the toolkit's application (a static freed as the process ends), shown with
// its views and a focused control, then freed.
int FormFreedAfterTheApplication(int argc, char** argv) {
  // Declared outside the block so the form survives the QApplication destroyed at its closing
  // brace.
  TForm* form = nullptr;
  {
    QApplication app(argc, argv);
    // With views enabled the form and edit get toolkit widgets, so freeing them later involves the
    // toolkit.
    Application->SetViewsEnabled(true);
    form = New<TForm>(nullptr);
    auto* edit = New<TEdit>(form);
    edit->SetParent(form);
    form->Show();
    edit->SetFocus();
    QApplication::processEvents();
  }
  // The form is freed only after the application is gone. Printing "freed" shows the process got
  // past that point.
  delete form;
  std::printf("freed\n");
  return 0;
}

// Registers the function under this name when statics are initialised, so ChildProcess::Run can
// start it by the same name.
const bool formFreedAfterRegistered = ChildProcess::Register("form-freed-after-application", FormFreedAfterTheApplication);

}  // namespace

TEST(Forms, AFormFreedAfterTheApplicationEndsQuietly) {
  ASSERT_TRUE(formFreedAfterRegistered);
  // The function runs in a separate process with the offscreen platform set in its environment.
  // The test passes only if that process exits with status 0 and printed "freed".
  const ChildProcess::Outcome result = ChildProcess::Run("form-freed-after-application", {"QT_QPA_PLATFORM=offscreen"}, 60000);
  EXPECT_TRUE(result.Exited && result.ExitStatus == 0) << ChildProcess::Describe(result);
  EXPECT_NE(result.Output.find("freed\n"), std::string::npos) << ChildProcess::Describe(result);
}
