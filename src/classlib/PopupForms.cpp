/*
 * Puts a TPopupForm on screen as a Qt pop-up widget that turns Qt mouse, wheel and key events into
 * TMessage records for the form's MainWndProc. When Qt closes the pop-up after a press outside it,
 * closeEvent asks the form through Deactivate. If the form stays visible, the close is refused.
 * Otherwise, on platforms that do not pass the press on themselves, the press is posted to the
 * window under it. Dragging the bottom-right corner installs an application-wide event filter. It
 * sends every mouse move to SizingMoveTo and removes itself on the button's release.
 */
#include "classlib/PopupForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/FloatingWindows.h"
#include "classlib/WinApi.h"
#include "classlib/qt/KeyMap.h"
#include "classlib/qt/Views.h"

namespace {

// Only the three buttons and Shift and Control are carried; Alt has no flag here.
WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

// The program's window under a screen point: the control of the nearest view that has one.
HWND WindowAt(QPoint global) {
  // Walks from the widget under the point up through its parents, so a press on a child widget
  // without a control still finds the enclosing control.
  for (QWidget* w = QApplication::widgetAt(global); w != nullptr; w = w->parentWidget()) {
    if (auto* c = dynamic_cast<TWinControl*>(Views::ControlOf(w))) return c->Handle();
  }
  return nullptr;
}

// The pop-up's window: a toolkit pop-up (frameless, on top, closed by a press outside it).
class PopupView : public QWidget {
 public:
  explicit PopupView(TPopupForm* form) : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), form_(form) {
    // The opener keeps its activation, mouse moves arrive with no button down, and the widget can
    // take keyboard focus.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TCanvas canvas(&painter);
    try {
      // Exceptions from the form's painting go to the application's handler instead of unwinding
      // through Qt's event loop.
      form_->PaintTo(&canvas);
    } catch (const std::exception& e) {
      Application->HandleException(form_, e);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!rect().contains(e->position().toPoint())) {
      // A press outside: the toolkit closes the pop-up from here (closeEvent).
      outsidePress_ = e->globalPosition().toPoint();
      pressedOutside_ = true;
      // The base handler may close the pop-up, and the form's response may destroy this widget, so
      // it is checked before any member is touched again.
      QPointer<PopupView> alive(this);
      QWidget::mousePressEvent(e);
      if (!alive) return;
      // Cleared so that a later close, not caused by this press, names no target window.
      pressedOutside_ = false;
      // Invisible here means the toolkit closed the pop-up for this press.
      if (!isVisible() && !ToolkitReplaysPress()) ReplayPress(e);
      return;
    }
    // Any button other than left or right is reported as the middle button.
    Send(e->button() == Qt::LeftButton ? WM_LBUTTONDOWN : e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_MBUTTONDOWN, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    Send(e->button() == Qt::LeftButton ? WM_LBUTTONUP : e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_MBUTTONUP, e);
  }
  void mouseMoveEvent(QMouseEvent* e) override { Send(WM_MOUSEMOVE, e); }
  void wheelEvent(QWheelEvent* e) override {
    Views::SyncModifierKeys(e->modifiers().toInt());
    // Only vertical turns are passed on; a purely horizontal turn gives 0 and is dropped.
    int delta = e->angleDelta().y();
    if (delta == 0) return;
    QPoint g = e->globalPosition().toPoint();
    // The low word holds the key flags and the high word the delta as 16 bits: -120 becomes
    // 0xFF88. The point is in screen coordinates, unlike Send's local ones.
    WPARAM wp = (MouseKeyFlags(e->buttons(), e->modifiers()) & 0xFFFF) |
                (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16);
    TMessage m{WM_MOUSEWHEEL, wp, MakeLParam(g.x(), g.y()), 0};
    form_->MainWndProc(m);
    e->accept();
  }
  // Every key is the pop-up's: none reaches the toolkit's own handling (which would close the
  // pop-up on Escape).
  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }
  void closeEvent(QCloseEvent* e) override {
    // The toolkit takes the pop-up away (a press outside it): the form decides.
    HWND target = pressedOutside_ ? WindowAt(outsidePress_) : nullptr;
    QPointer<PopupView> alive(this);
    try {
      form_->Deactivate(target);
    } catch (const std::exception& ex) {
      Application->HandleException(form_, ex);
    }
    // A form that stays visible keeps the pop-up open by refusing the close.
    if (alive && form_->Visible()) e->ignore(); else e->accept();
  }

 private:
  void Send(UINT msg, QMouseEvent* e) {
    Views::SyncModifierKeys(e->modifiers().toInt());
    QPoint p = e->position().toPoint();
    // The point is in the widget's own coordinates.
    TMessage m{msg, MouseKeyFlags(e->buttons(), e->modifiers()), MakeLParam(p.x(), p.y()), 0};
    form_->MainWndProc(m);
  }
  void Key(QKeyEvent* e, bool down) {
    // Accepted first, so the event goes no further even if the form's handling returns early.
    e->accept();
    QPointer<PopupView> alive(this);
    Views::SyncModifierKeys(e->modifiers().toInt());
    Word vk = KeyMap::ToVirtualKey(e->key());
    if (vk != 0) {
      SetKeyDown(vk, down);
      KeyInput(form_, down ? WM_KEYDOWN : WM_KEYUP, vk, Views::KeyDataOf(e->modifiers().toInt()));
      if (!alive) return;
    }
    // Typed characters follow only without Ctrl or Alt, one WM_CHAR per UTF-8 byte that
    // IsTypedKeyByte admits, stopping if the widget is destroyed meanwhile.
    if (down && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      for (char c : e->text().toUtf8()) {
        if (Views::IsTypedKeyByte(c))
          KeyInput(form_, WM_CHAR, static_cast<unsigned char>(c), Views::KeyDataOf(e->modifiers().toInt()));
        if (!alive) return;
      }
    }
  }

  // The toolkit hands the press that closed a pop-up on to the window under it only on the
  // desktop systems that do so themselves; on X11 and without a window system (offscreen) the
  // press would be lost.
  static bool ToolkitReplaysPress() {
    const QString platform = QGuiApplication::platformName();
    return platform == "windows" || platform == "cocoa";
  }
  // The press outside goes on to the window under it, which becomes the active one, as a
  // person expects of a click on another window.
  void ReplayPress(QMouseEvent* e) {
    QWidget* w = QApplication::widgetAt(outsidePress_);
    if (w == nullptr) return;
    QWidget* modal = QApplication::activeModalWidget();
    // While a modal window is up, a press on any other window is not replayed.
    if (modal != nullptr && w->window() != modal) return;
    if (!w->isActiveWindow()) {
      w->activateWindow();
      w->window()->raise();
    }
    QWindow* win = w->window()->windowHandle();
    if (win == nullptr) return;
    const QPointF local = win->mapFromGlobal(outsidePress_);
    // Posted, not sent, so the press arrives after the current one has finished being handled.
    QCoreApplication::postEvent(win, new QMouseEvent(QEvent::MouseButtonPress, local, local, QPointF(outsidePress_),
                                                     e->button(), e->buttons(), e->modifiers()));
  }

  TPopupForm* form_;
  QPoint outsidePress_;
  bool pressedOutside_ = false;
};

}  // namespace

// While the corner is dragged, every mouse move of the application sizes the pop-up, wherever
// the toolkit would deliver it, until the button is released.
class TPopupForm::SizingFilter : public QObject {
 public:
  explicit SizingFilter(TPopupForm* form) : form_(form) {}

 protected:
  // Installed on the application, it sees every object's events; the moves and the release it
  // handles are swallowed and reach no widget.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
      form_->SizingMoveTo(TPoint{g.x(), g.y()});
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      // EndSizing uses deleteLater because this filter is still running here.
      form_->EndSizing();
      return true;
    }
    return false;
  }

 private:
  TPopupForm* form_;
};

// Pop-ups have no border; the corner drag is the only way to size them.
TPopupForm::TPopupForm(TComponent* AOwner) : TForm(AOwner) { BorderStyle = bsNone; }

// Removes the application filter so that no later mouse event calls into a destroyed form.
TPopupForm::~TPopupForm() { EndSizing(); }

// Minimums are applied before maximums, so a maximum below its minimum wins: MinWidth 100,
// MaxWidth 80 and width 50 give 80. A limit of 0 is skipped.
void TPopupForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (Constraints.MinWidth > 0) AWidth = std::max(AWidth, Constraints.MinWidth);
  if (Constraints.MinHeight > 0) AHeight = std::max(AHeight, Constraints.MinHeight);
  if (Constraints.MaxWidth > 0) AWidth = std::min(AWidth, Constraints.MaxWidth);
  if (Constraints.MaxHeight > 0) AHeight = std::min(AHeight, Constraints.MaxHeight);
  TForm::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TPopupForm::PaintTo(TCanvas* ACanvas) {
  // Puts the previous canvas back even when Paint throws, so Canvas() is only valid during the
  // call.
  struct Restore {
    TCanvas*& slot;
    TCanvas* saved;
    ~Restore() { slot = saved; }
  } restore{FCanvas, FCanvas};
  FCanvas = ACanvas;
  Paint();
}

void TPopupForm::Deactivate(HWND NewActive) {
  // WA_INACTIVE in WParam and the new window's handle in LParam, as the window system would send
  // it.
  TMessage m{WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(NewActive), 0};
  MainWndProc(m);
}

void TPopupForm::BeginSizing(TPoint ScreenPos) {
  FSizing = true;
  FSizingStart = ScreenPos;
  FSizingWidth = Width();
  FSizingHeight = Height();
  // Without a view no filter is installed, and moves must come through SizingMoveTo; an existing
  // filter is not installed twice.
  if (View() != nullptr && FSizingFilter == nullptr) {
    FSizingFilter = new SizingFilter(this);
    qApp->installEventFilter(FSizingFilter);
  }
}

void TPopupForm::SizingMoveTo(TPoint ScreenPos) {
  if (!FSizing) return;
  // The top-left corner stays put. Starting at (100, 100) with 200 x 150 and moving to (130, 90)
  // proposes 230 x 140.
  TRect r = Bounds(Left(), Top(), FSizingWidth + ScreenPos.X - FSizingStart.X, FSizingHeight + ScreenPos.Y - FSizingStart.Y);
  Perform(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
  // Constraints are applied after the WM_SIZING handler has had its say.
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPopupForm::EndSizing() {
  FSizing = false;
  if (FSizingFilter != nullptr) {
    qApp->removeEventFilter(FSizingFilter);
    FSizingFilter->deleteLater();
    FSizingFilter = nullptr;
  }
}

void TPopupForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCLBUTTONDOWN:
      if (static_cast<LRESULT>(Message.WParam) == HTBOTTOMRIGHT) {
        // The press is consumed; TForm never sees it.
        BeginSizing(TPoint{SmallIntLo(Message.LParam), SmallIntHi(Message.LParam)});
        return;
      }
      break;
    case WM_MOUSEWHEEL: {
      auto delta = static_cast<int16_t>(HiWord(Message.WParam));
      TPoint at{SmallIntLo(Message.LParam), SmallIntHi(Message.LParam)};
      bool handled = false;
      // A negative delta goes to OnMouseWheelDown, anything else to OnMouseWheelUp.
      TMouseWheelUpDownEvent& event = delta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
      if (event) event(this, KeysToShiftState(Message.WParam), at, handled);
      // Result is 1 only when a handler set Handled.
      Message.Result = handled ? 1 : 0;
      return;
    }
    default:
      break;
  }
  TForm::WndProc(Message);
}

QWidget* TPopupForm::MakeView(QWidget*) {
  // A mouse-transparent pop-up gets a floating view instead, with none of PopupView's mouse, key
  // or close handling.
  if (TransparentForMouse) return MakeFloatingView(this);
  return new PopupView(this);
}
