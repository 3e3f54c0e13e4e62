// Input goes through the window system (QWindow events), not straight to a widget, so that a
// window blocked by a modal one refuses it as it would refuse a person.
#define QTEST_QPA_MOUSE_HANDLING
#include "support/RealWindows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <memory>
#include <vector>

#include "classlib/qt/KeyMap.h"
#include "classlib/qt/Views.h"

namespace RealWindows {

namespace {

// How long WhenModal, WhenShown, AnswerMessageBox, AnswerFileDialog and ChoosePopupItem wait for
// what they expect before failing the test: ten seconds.
constexpr int kComeUpMillis = 10000;

// The lookups that need a shown control go through here, so a hidden or view-less control fails
// the test once, with its name, and the caller just returns.
QWidget* VisibleView(TControl* Control) {
  QWidget* v = Control != nullptr ? Control->View() : nullptr;
  if (v == nullptr || !v->isVisible()) {
    ADD_FAILURE() << "no visible window for " << (Control != nullptr ? Control->Name() : String("(null)"));
    return nullptr;
  }
  return v;
}

// The widget that shows the control's client area (a form's sits below its menu bar).
QWidget* ClientWidget(TControl* Control) {
  QWidget* v = VisibleView(Control);
  if (v == nullptr) return nullptr;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) return Views::ClientView(w);
  return v;
}

// A client point of the control as a point of its view: client coordinates start inside the
// window's frame.
QPoint ViewPoint(TControl* Control, int X, int Y) {
  // Example: with a client edge width of 2, client point (0,0) is view point (2,2).
  const int edge = Control->ClientEdgeWidth();
  return QPoint(X + edge, Y + edge);
}

// Maps a point of widget W to its top-level window, with that window's QWindow.
QWindow* WindowPoint(QWidget* W, QPoint& P) {
  // QTest sends events to a QWindow in that window's own coordinates, so points of nested widgets
  // are mapped to the top-level widget first; P is changed in place.
  QWidget* top = W->window();
  P = W->mapTo(top, P);
  QWindow* win = top->windowHandle();
  if (win == nullptr) ADD_FAILURE() << "the window has no window-system handle";
  return win;
}

Qt::KeyboardModifiers Modifiers(TShiftState Shift) {
  Qt::KeyboardModifiers m;
  if (Shift.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

// Scans two ranges of Qt key codes (printable ones, then Escape through F12) and asks KeyMap which
// virtual key each stands for; the first match wins. A virtual key found in neither range fails
// the test and gives Key_unknown.
Qt::Key QtKeyOf(Word VirtualKey) {
  static const int ranges[][2] = {{Qt::Key_Space, Qt::Key_ydiaeresis}, {Qt::Key_Escape, Qt::Key_F12}};
  for (auto& r : ranges)
    for (int k = r[0]; k <= r[1]; ++k)
      if (KeyMap::ToVirtualKey(k) == VirtualKey) return static_cast<Qt::Key>(k);
  ADD_FAILURE() << "no key for virtual key " << VirtualKey;
  return Qt::Key_unknown;
}

// Strips every '&', so that "&File" on screen matches the caption "File" and the reverse.
QString Plain(const QString& Text) {
  QString t = Text;
  return t.remove('&');
}

// Runs Step every few milliseconds from the event loop until it returns true, or fails the
// test after Millis.
// The waits not yet satisfied: the scope cancels them, so that none outlives its test and
// acts on forms that are gone.
std::vector<QPointer<QTimer>>& PendingWaits() {
  // A QPointer turns null once its timer has deleted itself, so the scope's destructor reaches
  // only the timers still alive.
  static std::vector<QPointer<QTimer>> waits;
  return waits;
}

// Step runs from the event loop, so it only happens while the test is inside a call that processes
// events, such as Settle, WaitFor or a modal dialog's loop.
void Poll(std::function<bool()> Step, int Millis, const String& What) {
  auto* timer = new QTimer();
  PendingWaits().emplace_back(timer);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, Step, Millis, What]() {
    bool done = false;
    // Past the deadline the failure is reported once, and the timer is removed without running
    // Step again.
    if (clock->elapsed() > Millis) {
      ADD_FAILURE() << What << " did not come up";
      done = true;
    } else {
      // The timer is stopped while Step runs because Step's action can process events itself (its
      // clicks settle), and a running timer would fire again inside that and run Step twice.
      timer->stop();
      done = Step();
      if (!done) timer->start();
    }
    if (done) {
      timer->stop();
      timer->deleteLater();
    }
  });
  // Sets the 5 ms interval; the later start() without an argument keeps it.
  timer->start(5);
}

}  // namespace

Scope::Scope() {
  // Views are switched on, and both hooks are cleared, so modal forms and message boxes run as
  // real dialogs instead of ProgramTest's hook failing them.
  Application->SetViewsEnabled(true);
  Application->Hooks.ModalForm = nullptr;
  Application->Hooks.MessageBox = nullptr;
}

Scope::~Scope() {
  // Deleting a pending timer drops its Step, so an action waiting for this test's dialog cannot
  // fire during the next test.
  for (QPointer<QTimer>& wait : PendingWaits()) delete wait.data();
  PendingWaits().clear();
  // A modal window left up by a failed test would block the next one.
  while (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
  // Settle lets the program handle the hides before views are switched off.
  Settle();
  Application->SetViewsEnabled(false);
}

void Click(TControl* Control) {
  QWidget* w = ClientWidget(Control);
  if (w == nullptr) return;
  // A plain click goes to the centre of the client area.
  QPoint p = w->rect().center();
  if (QWindow* win = WindowPoint(w, p)) QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
  Settle();
}

void ClickAt(TControl* Control, int X, int Y) {
  QWidget* w = ClientWidget(Control);
  if (w == nullptr) return;
  QPoint p = ViewPoint(Control, X, Y);
  if (QWindow* win = WindowPoint(w, p)) QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
  Settle();
}

void DoubleClickAt(TControl* Control, int X, int Y) {
  QWidget* w = ClientWidget(Control);
  if (w == nullptr) return;
  QPoint p = ViewPoint(Control, X, Y);
  if (QWindow* win = WindowPoint(w, p)) {
    // The double-click event follows a first click, so the control gets a press and release before
    // it sees the double click.
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
  }
  Settle();
}

// Clicks the centre of the tab whose caption matches, ignoring accelerator marks. A page control
// without a tab bar on screen, or without that caption, fails the test.
void ClickTab(TControl* PageControl, const String& Caption) {
  QWidget* v = VisibleView(PageControl);
  auto* bar = v != nullptr ? v->findChild<QTabBar*>() : nullptr;
  if (bar == nullptr) {
    if (v != nullptr) ADD_FAILURE() << PageControl->Name() << " has no tabs on screen";
    return;
  }
  for (int i = 0; i < bar->count(); ++i) {
    if (Plain(bar->tabText(i)) != Plain(QString::fromStdString(Caption))) continue;
    QPoint p = bar->tabRect(i).center();
    if (QWindow* win = WindowPoint(bar, p)) QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
    Settle();
    return;
  }
  ADD_FAILURE() << "no tab \"" << Caption << "\" on " << PageControl->Name();
}

namespace {

// The centre of a list item on screen, in the list's viewport; false when it is not shown.
bool ItemPoint(TControl* ListBox, int Index, QWidget*& Viewport, QPoint& P) {
  // A missing view and a view that is not a QListWidget both give null here, and so false; only a
  // missing view also fails the test, through VisibleView.
  auto* list = qobject_cast<QListWidget*>(VisibleView(ListBox));
  if (list == nullptr) return false;
  QListWidgetItem* item = list->item(Index);
  if (item == nullptr) {
    ADD_FAILURE() << ListBox->Name() << " shows no item " << Index;
    return false;
  }
  // Scrolling first keeps the item's rectangle inside the viewport. The click is sent through the
  // viewport, where the items are drawn, rather than the list's frame.
  list->scrollToItem(item);
  Viewport = list->viewport();
  P = list->visualItemRect(item).center();
  return true;
}

}  // namespace

void ClickItem(TControl* ListBox, int Index) {
  QWidget* viewport = nullptr;
  QPoint p;
  if (!ItemPoint(ListBox, Index, viewport, p)) return;
  if (QWindow* win = WindowPoint(viewport, p)) QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
  Settle();
}

bool ComboListShown(TControl* ComboBox) {
  auto* combo = qobject_cast<QComboBox*>(VisibleView(ComboBox));
  // The open list is the combo's item view, shown in its own popup window.
  return combo != nullptr && combo->view() != nullptr && combo->view()->isVisible();
}

int ComboListHeight(TControl* ComboBox) {
  if (!ComboListShown(ComboBox)) return 0;
  // The size of the popup window that holds the list, not of the list view; 0 while the list is
  // closed.
  return qobject_cast<QComboBox*>(VisibleView(ComboBox))->view()->window()->height();
}

int ComboListWidth(TControl* ComboBox) {
  if (!ComboListShown(ComboBox)) return 0;
  return qobject_cast<QComboBox*>(VisibleView(ComboBox))->view()->window()->width();
}

int ComboListItemHeight(TControl* ComboBox, int Index) {
  if (!ComboListShown(ComboBox)) return 0;
  QAbstractItemView* list = qobject_cast<QComboBox*>(VisibleView(ComboBox))->view();
  // The height of one row as laid out in the open list.
  return list->visualRect(list->model()->index(Index, 0, list->rootIndex())).height();
}

void ClickComboListItem(TControl* ComboBox, int Index) {
  auto* combo = qobject_cast<QComboBox*>(VisibleView(ComboBox));
  if (combo == nullptr || !ComboListShown(ComboBox)) {
    ADD_FAILURE() << ComboBox->Name() << " shows no open list";
    return;
  }
  QAbstractItemView* list = combo->view();
  const QModelIndex index = list->model()->index(Index, combo->modelColumn(), list->rootIndex());
  if (!index.isValid()) {
    ADD_FAILURE() << ComboBox->Name() << " lists no item " << Index;
    return;
  }
  list->scrollTo(index);
  const QRect item = list->visualRect(index);
  // Aims at most 8 pixels inside the item's left edge, so the point lies on the item's text even
  // in a wide popup. Example: width 200 gives left+8, width 10 gives left+5.
  QPoint p(item.left() + std::min(8, item.width() / 2), item.center().y());
  if (QWindow* win = WindowPoint(list->viewport(), p)) {
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
  }
  Settle();
}

void ComboListKey(TControl* ComboBox, Word VirtualKey) {
  auto* combo = qobject_cast<QComboBox*>(VisibleView(ComboBox));
  if (combo == nullptr || !ComboListShown(ComboBox)) {
    ADD_FAILURE() << ComboBox->Name() << " shows no open list";
    return;
  }
  // Keys are sent to the popup's own window, not to the form that holds the combo box.
  QWindow* win = combo->view()->window()->windowHandle();
  if (win == nullptr) return;
  QTest::keyClick(win, QtKeyOf(VirtualKey));
  Settle();
}

void DoubleClickItem(TControl* ListBox, int Index) {
  QWidget* viewport = nullptr;
  QPoint p;
  if (!ItemPoint(ListBox, Index, viewport, p)) return;
  if (QWindow* win = WindowPoint(viewport, p)) {
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
  }
  Settle();
}

namespace {
// Turns the wheel by Angle (eighths of a degree, 120 a notch) over the control's point.
void SendWheel(TControl* Control, int X, int Y, QPoint Angle, Qt::KeyboardModifiers Mods) {
  QWidget* w = ClientWidget(Control);
  if (w == nullptr) return;
  QPoint p = ViewPoint(Control, X, Y);
  QWindow* win = WindowPoint(w, p);
  if (win == nullptr) return;
  // Sends the window-local and global positions with no pixel delta, only the angle delta, so Qt
  // routes it to the widget under the point as it would a real wheel.
  QWindowSystemInterface::handleWheelEvent(win, QPointF(p), QPointF(win->mapToGlobal(p)), QPoint(), Angle, Mods);
  Settle();
}
}  // namespace

void Wheel(TControl* Control, int X, int Y, int Notches) {
  // Each notch counts 120; a positive Notches value means the wheel turned away from the user.
  SendWheel(Control, X, Y, QPoint(0, 120 * Notches), Qt::NoModifier);
}

void Wheel(TControl* Control, int X, int Y, int Notches, TShiftState Shift) {
  SendWheel(Control, X, Y, QPoint(0, 120 * Notches), Modifiers(Shift));
}

// A positive Notches value, a tilt to the right, becomes a negative x angle.
void TiltWheel(TControl* Control, int X, int Y, int Notches) {
  // The window system counts a tilt to the left positive.
  SendWheel(Control, X, Y, QPoint(-120 * Notches, 0), Qt::NoModifier);
}

namespace {

// The control's own bar of that direction on screen: a direct child of its view.
QScrollBar* OwnScrollBar(TControl* Control, bool Vertical) {
  // Only direct children count, so a scroll bar of a control nested inside this one is not taken
  // as its own. Nothing fails here, which lets ScrollBarShown and ScrollBarPosition ask freely.
  QWidget* v = Control != nullptr ? Control->View() : nullptr;
  if (v == nullptr || !v->isVisible()) return nullptr;
  for (QScrollBar* bar : v->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (bar->isVisible() && (bar->orientation() == Qt::Vertical) == Vertical) return bar;
  return nullptr;
}

QScrollBar* ShownScrollBar(TControl* Control, bool Vertical) {
  QScrollBar* bar = OwnScrollBar(Control, Vertical);
  if (bar == nullptr)
    ADD_FAILURE() << "no " << (Vertical ? "vertical" : "horizontal") << " scroll bar on screen for "
                  << (Control != nullptr ? Control->Name() : String("(null)"));
  return bar;
}

// Where the style draws a part of the bar, in the bar's coordinates.
QRect ScrollBarPartRect(QScrollBar* Bar, QStyle::SubControl Part) {
  // Fills the style option with the bar's range, position and steps, so that subControlRect gives
  // the rectangles the bar is drawn with; without them the style could not place the thumb.
  QStyleOptionSlider opt;
  opt.initFrom(Bar);
  opt.subControls = QStyle::SC_All;
  opt.activeSubControls = QStyle::SC_None;
  opt.orientation = Bar->orientation();
  if (Bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  opt.minimum = Bar->minimum();
  opt.maximum = Bar->maximum();
  opt.sliderPosition = Bar->sliderPosition();
  opt.sliderValue = Bar->value();
  opt.singleStep = Bar->singleStep();
  opt.pageStep = Bar->pageStep();
  opt.upsideDown = Bar->invertedAppearance();
  return Bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, Part, Bar);
}

}  // namespace

bool ScrollBarShown(TControl* Control, bool Vertical) { return OwnScrollBar(Control, Vertical) != nullptr; }

// -1 when no such bar is shown, without failing the test.
int ScrollBarPosition(TControl* Control, bool Vertical) {
  QScrollBar* bar = OwnScrollBar(Control, Vertical);
  return bar != nullptr ? bar->value() : -1;
}

void ClickScrollBar(TControl* Control, bool Vertical, ScrollBarPart Part) {
  QScrollBar* bar = ShownScrollBar(Control, Vertical);
  if (bar == nullptr) return;
  // SubLine is the arrow towards the minimum (up or left) and AddLine the arrow towards the
  // maximum; SubPage and AddPage are the groove on either side of the thumb.
  QStyle::SubControl sc = QStyle::SC_ScrollBarSubLine;
  switch (Part) {
    case ScrollBarPart::LineUp: sc = QStyle::SC_ScrollBarSubLine; break;
    case ScrollBarPart::LineDown: sc = QStyle::SC_ScrollBarAddLine; break;
    case ScrollBarPart::PageUp: sc = QStyle::SC_ScrollBarSubPage; break;
    case ScrollBarPart::PageDown: sc = QStyle::SC_ScrollBarAddPage; break;
  }
  QRect r = ScrollBarPartRect(bar, sc);
  // A bar too short for its arrows, or a thumb filling the whole groove, leaves the part an empty
  // rectangle.
  if (r.isEmpty()) {
    ADD_FAILURE() << "the scroll bar has no room for that part";
    return;
  }
  QPoint p = r.center();
  if (QWindow* win = WindowPoint(bar, p)) QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
  Settle();
}

void DragScrollThumb(TControl* Control, bool Vertical, double Fraction) {
  QScrollBar* bar = ShownScrollBar(Control, Vertical);
  if (bar == nullptr) return;
  QRect thumb = ScrollBarPartRect(bar, QStyle::SC_ScrollBarSlider);
  QRect groove = ScrollBarPartRect(bar, QStyle::SC_ScrollBarGroove);
  QPoint from = thumb.center();
  // Travel is how far the thumb's centre can move. Example: groove top 16 and height 200, thumb
  // height 40: travel is 160, so Fraction 0.5 puts the centre at 16 + 20 + 80 = 116.
  int travel = Vertical ? groove.height() - thumb.height() : groove.width() - thumb.width();
  int along = (Vertical ? groove.top() + thumb.height() / 2 : groove.left() + thumb.width() / 2) +
              static_cast<int>(Fraction * travel + 0.5);
  QPoint to = Vertical ? QPoint(from.x(), along) : QPoint(along, from.y());
  // WindowPoint maps from in place, while to is mapped on its own into target; afterwards both are
  // in the window's coordinates.
  QWindow* win = WindowPoint(bar, from);
  QPoint target = bar->mapTo(bar->window(), to);
  if (win == nullptr) return;
  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, from);
  for (int step = 1; step <= 4; ++step) {
    QTest::mouseMove(win, from + (target - from) * step / 4);
    Settle();
  }
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, target);
  Settle();
}

void Key(TControl* Control, Word VirtualKey, TShiftState Shift) {
  QWidget* w = VisibleView(Control);
  if (w == nullptr) return;
  // The key goes to the control's top-level window, which hands it to whichever widget holds the
  // focus there, not necessarily Control.
  QWindow* win = w->window()->windowHandle();
  if (win == nullptr) return;
  QTest::keyClick(win, QtKeyOf(VirtualKey), Modifiers(Shift));
  Settle();
}

void KeyWithText(TControl* Control, Word VirtualKey, const String& Text) {
  QWidget* w = VisibleView(Control);
  if (w == nullptr) return;
  QWindow* win = w->window()->windowHandle();
  if (win == nullptr) return;
  // The event carries Text as its typed text, whatever the key code alone would give.
  QTest::sendKeyEvent(QTest::Click, win, QtKeyOf(VirtualKey), QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())),
                      Qt::NoModifier);
  Settle();
}

void Type(TControl* Control, const String& Text) {
  QWidget* w = VisibleView(Control);
  if (w == nullptr) return;
  QWindow* win = w->window()->windowHandle();
  if (win == nullptr) return;
  // A character beyond ASCII comes as one key event carrying the whole character, as the
  // window system sends it.
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair (a character beyond the basic plane, such as an emoji) is sent as one
    // two-unit piece; a lone high surrogate at the end goes alone.
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString ch = text.mid(i, n);
    i += n;
    // ASCII goes through the char form of keyClick, which works out the matching key code and text
    // itself.
    if (n == 1 && ch.at(0).unicode() < 128) {
      QTest::keyClick(win, static_cast<char>(ch.at(0).unicode()));
      continue;
    }
    // Any other single character gets its upper-case code point as key code, the way Qt numbers
    // letter keys (é gives Key_Eacute); a character beyond the basic plane gets Key_unknown and
    // its text.
    const auto key = n == 1 ? static_cast<Qt::Key>(ch.at(0).toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, win, key, ch, Qt::NoModifier);
  }
  Settle();
}

void TypeWithoutKeys(TControl* Control, const String& Text) {
  QWidget* w = VisibleView(Control);
  if (w == nullptr) return;
  QWindow* win = w->window()->windowHandle();
  if (win == nullptr) return;
  const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    // Key code 0 with text, so each character reaches the program as text alone, with no key to
    // look up.
    QTest::sendKeyEvent(QTest::Click, win, static_cast<Qt::Key>(0), text.mid(i, n), Qt::NoModifier);
    i += n;
  }
  Settle();
}

void TypeOnKeypad(TControl* Control, const String& Text) {
  QWidget* w = VisibleView(Control);
  if (w == nullptr) return;
  QWindow* win = w->window()->windowHandle();
  if (win == nullptr) return;
  // KeypadModifier marks each character as coming from the numeric keypad; "12.5" is sent as four
  // keypad keys.
  for (char c : Text) QTest::keyClick(win, c, Qt::KeypadModifier);
  Settle();
}

void CloseBox(TCustomForm* Form) {
  QWidget* w = VisibleView(Form);
  if (w == nullptr) return;
  // A close request as from the title bar's close box, delivered synchronously, so the form has
  // handled it before Settle runs; the form can still ignore it.
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w->windowHandle());
  Settle();
}

void Maximize(TCustomForm* Form) {
  if (QWidget* w = VisibleView(Form)) w->showMaximized();
  Settle();
}

void ResizeWindow(TCustomForm* Form, int Width, int Height) {
  // Resizes through the QWindow, so the form gets the resize from the window system side.
  if (QWidget* w = VisibleView(Form)) w->windowHandle()->resize(Width, Height);
  Settle();
}

void Restore(TCustomForm* Form) {
  if (QWidget* w = VisibleView(Form)) w->showNormal();
  Settle();
}

bool IsMaximized(TCustomForm* Form) {
  // Unlike most routines here, this one does not fail the test when the form has no view; it just
  // answers false.
  QWidget* v = Form->View();
  return v != nullptr && v->windowHandle() != nullptr && (v->windowHandle()->windowStates() & Qt::WindowMaximized);
}

TRect ViewBounds(TControl* Control) {
  QWidget* v = Control->View();
  if (v == nullptr) return TRect{};
  // A window's pos() includes its frame while geometry() does not, so a top-level view reports its
  // frame's position with its client size; a child view reports its place in its parent.
  QRect r = v->isWindow() ? QRect(v->pos(), v->size()) : v->geometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

TRect ShownClientArea(TCustomForm* Form) {
  QWidget* v = Form->View();
  if (v == nullptr) return TRect{};
  // The client widget's place inside the form's view, which starts below the menu bar when there
  // is one.
  QRect r = Views::ClientView(Form)->geometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

void ChooseMenu(TMenuItem* Item) {
  std::vector<TMenuItem*> path;
  // Collects the items from the top menu down to Item, leaving out the root item, which has no
  // parent. Example: File > Recent > a.txt gives three levels.
  for (TMenuItem* i = Item; i != nullptr && i->Parent() != nullptr; i = i->Parent()) path.insert(path.begin(), i);
  TMenu* menu = Item->GetParentMenu();
  auto* form = menu != nullptr ? dynamic_cast<TCustomForm*>(menu->Owner()) : nullptr;
  QWidget* view = form != nullptr ? VisibleView(form) : nullptr;
  // A menu that no form owns, or an Item with no parent, returns without failing the test.
  if (view == nullptr || path.empty()) return;
  auto* bar = view->findChild<QMenuBar*>();
  if (bar == nullptr) {
    ADD_FAILURE() << "the form has no menu bar";
    return;
  }
  QWidget* holder = bar;
  QList<QAction*> actions = bar->actions();
  for (size_t level = 0; level < path.size(); ++level) {
    QString caption = Plain(QString::fromStdString(path[level]->Caption()));
    QAction* action = nullptr;
    for (QAction* a : actions)
      if (Plain(a->text()) == caption) action = a;
    if (action == nullptr) {
      ADD_FAILURE() << "no menu item \"" << path[level]->Caption() << "\" on screen";
      return;
    }
    // First-level items lie on the menu bar; deeper ones lie in the submenu that the previous
    // level opened, held in holder.
    QRect r = level == 0 ? bar->actionGeometry(action) : static_cast<QMenu*>(holder)->actionGeometry(action);
    QPoint p = r.center();
    QWindow* win = WindowPoint(holder, p);
    if (win == nullptr) return;
    // In a submenu the pointer moves onto the item before clicking, as a person's would.
    if (level > 0) QTest::mouseMove(win, p);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
    Settle();
    if (level + 1 < path.size()) {
      QMenu* sub = action->menu();
      // The submenu opens through the event loop; WaitFor runs events until it is visible or its
      // default wait runs out.
      if (sub == nullptr || !WaitFor([sub] { return sub->isVisible(); })) {
        ADD_FAILURE() << "menu \"" << path[level]->Caption() << "\" did not open";
        return;
      }
      holder = sub;
      actions = sub->actions();
    }
  }
  Settle();
}

bool MenuItemShownChecked(TMenuItem* Item) {
  std::vector<TMenuItem*> path;
  for (TMenuItem* i = Item; i != nullptr && i->Parent() != nullptr; i = i->Parent()) path.insert(path.begin(), i);
  TMenu* menu = Item->GetParentMenu();
  auto* form = menu != nullptr ? dynamic_cast<TCustomForm*>(menu->Owner()) : nullptr;
  QWidget* view = form != nullptr ? VisibleView(form) : nullptr;
  auto* bar = view != nullptr ? view->findChild<QMenuBar*>() : nullptr;
  // Walks the menu's QActions without opening any menu on screen.
  if (bar == nullptr || path.empty()) {
    ADD_FAILURE() << "the item's form shows no menu bar";
    return false;
  }
  QList<QAction*> actions = bar->actions();
  QAction* action = nullptr;
  for (size_t level = 0; level < path.size(); ++level) {
    QString caption = Plain(QString::fromStdString(path[level]->Caption()));
    action = nullptr;
    for (QAction* a : actions)
      if (Plain(a->text()) == caption) action = a;
    if (action == nullptr || (level + 1 < path.size() && action->menu() == nullptr)) {
      ADD_FAILURE() << "no menu item \"" << path[level]->Caption() << "\" in the menu bar";
      return false;
    }
    if (level + 1 < path.size()) actions = action->menu()->actions();
  }
  // After the loop, action is Item's own action; an item that cannot be checked reads as
  // unchecked.
  return action->isCheckable() && action->isChecked();
}

void WhenModal(TCustomForm* Form, std::function<void()> Action) {
  String name = Form->Name();
  Poll(
      [Form, Action]() {
        QWidget* v = Form->View();
        // Waits until the form is both the modal window and the active one, so clicks and keys
        // that Action sends reach it and are not refused.
        if (v == nullptr || !v->isVisible() || QGuiApplication::modalWindow() != v->windowHandle() ||
            QApplication::activeWindow() != v)
          return false;
        // Action runs inside the form's modal loop, so WhenModal has to be called before the call
        // that shows the form and blocks.
        Action();
        return true;
      },
      kComeUpMillis, "modal form " + name);
}

void WhenShown(TCustomForm* Form, std::function<void()> Action) {
  String name = Form->Name();
  Poll(
      [Form, Action]() {
        QWidget* v = Form->View();
        if (v == nullptr || !v->isVisible()) return false;
        Action();
        return true;
      },
      kComeUpMillis, "form " + name);
}

// Condition is checked about every 5 ms from the event loop, for at most Millis.
void When(std::function<bool()> Condition, std::function<void()> Action, int Millis) {
  Poll(
      [Condition, Action]() {
        if (!Condition()) return false;
        Action();
        return true;
      },
      Millis, "the awaited condition");
}

void AnswerMessageBox(const String& Button, std::function<void(const String& Text)> Seen) {
  Poll(
      [Button, Seen]() {
        // Only a visible box that is the active modal widget counts; Seen gets its text before any
        // button is pressed.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return false;
        if (Seen) Seen(box->text().toStdString());
        for (QAbstractButton* b : box->buttons()) {
          // Accelerator marks are stripped from the box's buttons only, so Button has to be given
          // without '&'.
          if (Plain(b->text()) != QString::fromStdString(Button)) continue;
          QPoint p = b->rect().center();
          if (QWindow* win = WindowPoint(b, p)) QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
          return true;
        }
        ADD_FAILURE() << "message box has no button \"" << Button << "\"";
        // With no matching button the box is rejected, so the test does not hang on it.
        box->reject();
        return true;
      },
      kComeUpMillis, "message box");
}

void AnswerFileDialog(const String& FileName, std::function<void(const String& Title)> Seen) {
  Poll(
      [FileName, Seen]() {
        // Keys go to the active window: wait until the dialog is it.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || QApplication::activeWindow() != dialog) return false;
        if (Seen) Seen(dialog->windowTitle().toStdString());
        QWindow* win = dialog->windowHandle();
        // An empty FileName cancels the dialog with Escape.
        if (FileName.empty()) {
          QTest::keyClick(win, Qt::Key_Escape);
          return true;
        }
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr || !name->hasFocus()) {
          ADD_FAILURE() << "the file dialog's name field does not have the focus";
          dialog->reject();
          return true;
        }
        // Ctrl+A selects whatever the name field holds, so the typed name replaces it; each byte
        // of FileName goes as one key.
        QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
        for (char c : FileName) QTest::keyClick(win, c);
        QTest::keyClick(win, Qt::Key_Return);
        // A completion list may have taken the first Enter.
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) QTest::keyClick(win, Qt::Key_Return);
        return true;
      },
      kComeUpMillis, "file dialog");
}

void ChoosePopupItem(const String& Caption) {
  Poll(
      [Caption]() {
        // Only the active popup counts. When the caption is missing, the popup is closed after the
        // failure so it does not block the test.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) return false;
        for (QAction* a : menu->actions()) {
          if (Plain(a->text()) != Plain(QString::fromStdString(Caption))) continue;
          QPoint p = menu->actionGeometry(a).center();
          if (QWindow* win = WindowPoint(menu, p)) QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
          return true;
        }
        ADD_FAILURE() << "pop-up menu has no item \"" << Caption << "\"";
        menu->close();
        return true;
      },
      kComeUpMillis, "pop-up menu");
}

// qAddPreRoutine has Action called from the QCoreApplication constructor.
void WhenStarted(void (*Action)()) { qAddPreRoutine(Action); }

// Unlike Poll, blocks the caller. It checks Condition, then runs the program's queue and up to 5
// ms of Qt events, and repeats until Condition holds (true) or Millis has passed (false). An
// already true condition returns at once, with no events run.
bool WaitFor(const std::function<bool()>& Condition, int Millis) {
  QElapsedTimer clock;
  clock.start();
  while (!Condition()) {
    if (clock.elapsed() > Millis) return false;
    Application->ProcessMessages();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void Settle() {
  // Three rounds, because handling one event can post another. Each round sends posted events,
  // runs what is pending, then the program's own messages.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Application->ProcessMessages();
  }
}

namespace {
// Counts a view's paint events for PaintCount; its parent is the view, so it goes with it.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QObject* parent) : QObject(parent) {}
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    // Returning false lets every event, paints included, go on to the view.
    return false;
  }
};
}  // namespace

// The counter is installed on the first call as a direct child of the view, so that call returns 0
// and only later paints count; later calls find it and return the running total.
int PaintCount(TControl* Control) {
  QWidget* v = Control->View();
  if (v == nullptr) return 0;
  auto* counter = v->findChild<PaintCounter*>(QString(), Qt::FindDirectChildrenOnly);
  if (counter == nullptr) {
    counter = new PaintCounter(v);
    v->installEventFilter(counter);
  }
  return counter->count;
}

void Expose(TCustomForm* Form) {
  QWidget* w = VisibleView(Form);
  if (w == nullptr || w->windowHandle() == nullptr) return;
  // Reports the whole window as uncovered, which makes Qt paint it again.
  QWindowSystemInterface::handleExposeEvent(w->windowHandle(), QRegion(QRect(QPoint(0, 0), w->size())));
}

bool AnyModalWindow() { return QGuiApplication::modalWindow() != nullptr; }

bool MessageBoxUp() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box != nullptr && box->isVisible();
}

bool IsOnScreen(TCustomForm* Form) { return Form->View() != nullptr && Form->View()->isVisible(); }

int PixelsOfColor(TControl* Control, TColor Color) {
  QWidget* v = VisibleView(Control);
  if (v == nullptr) return -1;
  const QImage image = v->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Red is taken from TColor's lowest byte, then green, then blue; e.g. 0x0000FF is pure red. Only
  // the RGB bits are compared, alpha ignored.
  const QRgb wanted = qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++count;
  }
  return count;
}

// Area is given in the control's client coordinates. The grab is of the whole window, so whatever
// other widgets draw over the control counts too.
int PixelsOfColorInWindow(TControl* Control, TColor Color, const TRect& Area) {
  QWidget* v = VisibleView(Control);
  if (v == nullptr) return -1;
  QWidget* window = v->window();
  const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The control's client origin in the window's coordinates.
  const QPoint origin = v->mapTo(window, ViewPoint(Control, 0, 0));
  // Clipped to the control's view and to the image, so an area running past the control counts
  // only the part inside it.
  const QRect area = QRect(origin.x() + Area.Left, origin.y() + Area.Top, Area.Width(), Area.Height()) &
                     QRect(v->mapTo(window, QPoint(0, 0)), v->size()) & image.rect();
  const QRgb wanted = qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      if ((line[x] & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++count;
  }
  return count;
}

bool ControlOnScreen(TControl* Control) { return Control->View() != nullptr && Control->View()->isVisible(); }

TCustomForm* ActiveForm() {
  QWidget* active = QApplication::activeWindow();
  // Views::ControlOf maps the active Qt window back to its control; a window whose control is not
  // a form gives null.
  return active != nullptr ? dynamic_cast<TCustomForm*>(Views::ControlOf(active)) : nullptr;
}

bool HasFocus(TControl* Control) {
  QWidget* v = Control->View();
  return v != nullptr && v->hasFocus();
}

String ShownText(TControl* Control) {
  // The text as shown: a combo box's current text, a multi-line edit's whole text or a line edit's
  // text; any other view gives an empty string.
  if (auto* combo = qobject_cast<QComboBox*>(Control->View())) return combo->currentText().toStdString();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(Control->View())) return memo->toPlainText().toStdString();
  auto* edit = qobject_cast<QLineEdit*>(Control->View());
  return edit != nullptr ? edit->text().toStdString() : String();
}

// Empty while no tooltip is showing.
String ShownToolTip() { return QToolTip::isVisible() ? QToolTip::text().toStdString() : String(); }

}  // namespace RealWindows
