/*
 * Drives the mouse on a control through its top-level window's QWindow, so input passes the window
 * system as a person's would. Each public routine uses TopPoint to turn the control's client
 * coordinates into a point of that window. TopPoint fails the test and yields null when the
 * control has no visible view or its window has no handle. The routine then sends QTest mouse
 * events and settles, so the program has handled them before the test looks. PressAt and Drag move
 * the pointer before pressing, so the press lands where the move left it.
 */
#include "support/RealMouse.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "classlib/qt/Views.h"
#include "support/RealWindows.h"

namespace RealWindows {

namespace {

// A form's view also holds its menu bar, so a TWinControl's client points are taken on
// Views::ClientView rather than on the whole view.
QWidget* ClientOf(TControl* Control) {
  QWidget* v = Control != nullptr ? Control->View() : nullptr;
  if (v == nullptr || !v->isVisible()) {
    ADD_FAILURE() << "no visible window for " << (Control != nullptr ? Control->Name() : String("(null)"));
    return nullptr;
  }
  if (auto* w = dynamic_cast<TWinControl*>(Control)) return Views::ClientView(w);
  return v;
}

QWindow* TopPoint(TControl* Control, int X, int Y, QPoint& P) {
  QWidget* w = ClientOf(Control);
  if (w == nullptr) return nullptr;
  QWidget* top = w->window();
  // Client coordinates start inside the window's frame.
  const int edge = Control->ClientEdgeWidth();
  // Example: X=10, Y=5 with a client edge of 2 become (12,7) in the client widget, then are mapped
  // into the top-level window's coordinates, which QTest events on a QWindow expect.
  P = w->mapTo(top, QPoint(X + edge, Y + edge));
  QWindow* win = top->windowHandle();
  if (win == nullptr) ADD_FAILURE() << "the window has no window-system handle";
  return win;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState Shift) {
  Qt::KeyboardModifiers m;
  if (Shift.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

void ClickWith(TControl* Control, int X, int Y, Qt::MouseButton Button, Qt::KeyboardModifiers Mods) {
  QPoint p;
  // A missing window skips the click, but Settle still runs.
  if (QWindow* win = TopPoint(Control, X, Y, p)) QTest::mouseClick(win, Button, Mods, p);
  Settle();
}

}  // namespace

void ClickAt(TControl* Control, int X, int Y, TShiftState Shift) {
  ClickWith(Control, X, Y, Qt::LeftButton, ModifiersOf(Shift));
}

void RightClickAt(TControl* Control, int X, int Y) { ClickWith(Control, X, Y, Qt::RightButton, Qt::NoModifier); }

void MiddleClickAt(TControl* Control, int X, int Y) { ClickWith(Control, X, Y, Qt::MiddleButton, Qt::NoModifier); }

void MoveMouse(TControl* Control, int X, int Y) {
  QPoint p;
  if (QWindow* win = TopPoint(Control, X, Y, p)) QTest::mouseMove(win, p);
  Settle();
}

void PointAt(TControl* Control, int X, int Y) {
  QPoint p;
  if (QWindow* win = TopPoint(Control, X, Y, p)) {
    QTest::mouseMove(win, p);
    // QTest::mouseMove only sends an event; setting the global position makes the cursor itself
    // report that point.
    QCursor::setPos(win->mapToGlobal(p));
  }
  Settle();
}

void Drag(TControl* Control, int FromX, int FromY, int ToX, int ToY) {
  QPoint from;
  QPoint to;
  QWindow* win = TopPoint(Control, FromX, FromY, from);
  // Both ends are mapped before anything is pressed, so a failure leaves no button held down.
  if (win == nullptr || TopPoint(Control, ToX, ToY, to) == nullptr) return;
  QTest::mouseMove(win, from);
  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, from);
  Settle();
  // Four moves between press and release, each settled. Example: from (0,0) to (40,20) the moves
  // go through (10,5), (20,10), (30,15) and (40,20).
  for (int step = 1; step <= 4; ++step) {
    QTest::mouseMove(win, from + (to - from) * step / 4);
    Settle();
  }
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, to);
  Settle();
}

void PressAt(TControl* Control, int X, int Y) {
  QPoint p;
  if (QWindow* win = TopPoint(Control, X, Y, p)) {
    QTest::mouseMove(win, p);
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
  }
  Settle();
}

void ReleaseAt(TControl* Control, int X, int Y) {
  QPoint p;
  if (QWindow* win = TopPoint(Control, X, Y, p)) QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
  Settle();
}

bool ShowsPictureCursor(TControl* Control) {
  QWidget* v = Control != nullptr ? Control->View() : nullptr;
  // Qt reports BitmapCursor for a cursor made from a picture, as opposed to its standard shapes.
  return v != nullptr && v->cursor().shape() == Qt::BitmapCursor;
}

}  // namespace RealWindows
