/*
 * Answers screen questions from a TScreenMetrics a test installed, and otherwise from Qt's primary
 * screen and style hints. Without a GUI application or primary screen, it falls back to the
 * struct's defaults. Installed holds the one optional that every query reads first, and
 * SetScreenMetrics writes it. Clearing it with std::nullopt sends the next query back to Qt.
 */
#include "classlib/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <climits>

namespace {

std::optional<TScreenMetrics>& Installed() {
  static std::optional<TScreenMetrics> metrics;
  return metrics;
}

QGuiApplication* GuiApp() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// Right and bottom are left+width and top+height, one past the last pixel, unlike QRect::right():
// QRect(0,0,1280,1024) becomes 0,0,1280,1024.
TRect ToRect(const QRect& r) { return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

TScreenMetrics CurrentMetrics() {
  if (Installed()) return *Installed();
  TScreenMetrics m;
  if (QGuiApplication* app = GuiApp(); app != nullptr && app->primaryScreen() != nullptr) {
    QScreen* s = app->primaryScreen();
    m.Width = s->geometry().width();
    m.Height = s->geometry().height();
    m.WorkArea = ToRect(s->availableGeometry());
  }
  if (QGuiApplication* app = GuiApp(); app != nullptr && app->styleHints() != nullptr) {
    const int lines = app->styleHints()->wheelScrollLines();
    // A negative line count from the style hints is reported as WHEEL_PAGESCROLL rather than cast
    // to a huge unsigned.
    m.WheelScrollLines = lines < 0 ? WHEEL_PAGESCROLL : static_cast<unsigned>(lines);
  }
  return m;
}

}  // namespace

void SetScreenMetrics(std::optional<TScreenMetrics> Metrics) { Installed() = std::move(Metrics); }

int GetSystemMetrics(int Index) {
  switch (Index) {
    case SM_CXSCREEN: return CurrentMetrics().Width;
    case SM_CYSCREEN: return CurrentMetrics().Height;
    case SM_CXVSCROLL:
    // Scroll bar thickness is a fixed 17 whatever the style; indices not listed answer 0.
    case SM_CYHSCROLL: return 17;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    default: return 0;
  }
}

TRect MonitorWorkAreaFromPoint(TPoint P) {
  // An installed screen is the only monitor, whatever the point.
  if (Installed()) return Installed()->WorkArea;
  QGuiApplication* app = GuiApp();
  if (app == nullptr || app->screens().isEmpty()) return CurrentMetrics().WorkArea;
  QScreen* best = nullptr;
  long long bestDistance = LLONG_MAX;
  for (QScreen* s : app->screens()) {
    QRect g = s->geometry();
    // Squared distance from the point to the screen's rectangle, zero inside: point (-10,5)
    // against a screen starting at x=0 gives dx=10, dy=0, d=100. The strict < keeps the first
    // screen on a tie, and best is set on the first pass because d is below LLONG_MAX.
    long long dx = P.X < g.left() ? g.left() - P.X : P.X > g.right() ? P.X - g.right() : 0;
    long long dy = P.Y < g.top() ? g.top() - P.Y : P.Y > g.bottom() ? P.Y - g.bottom() : 0;
    long long d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return ToRect(best->availableGeometry());
}

bool SystemParametersInfo(int Action, int, void* PvParam, int) {
  if (PvParam == nullptr) return false;
  switch (Action) {
    case SPI_GETWORKAREA: *static_cast<TRect*>(PvParam) = CurrentMetrics().WorkArea; return true;
    case SPI_GETWHEELSCROLLLINES: *static_cast<unsigned*>(PvParam) = CurrentMetrics().WheelScrollLines; return true;
    default: return false;
  }
}
