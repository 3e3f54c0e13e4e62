/*
 * Builds the frameless, always-on-top windows a control paints during a drag, and shows or hides
 * them. MakeFloatingView returns a widget whose paint calls the control's PaintTo. ShowFloating
 * makes that view with no parent the first time it shows one, and only while the application has
 * views enabled.
 */
#include "classlib/FloatingWindows.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QWidget>

#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/PopupForms.h"

namespace {

class FloatingView : public QWidget {
 public:
  FloatingView(TControl* control, const std::vector<TPoint>& outline)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
        control_(control) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // An empty outline sets no mask, so the whole rectangle shows.
    if (!outline.empty()) {
      QPolygon shape;
      for (const TPoint& p : outline) shape << QPoint(p.X, p.Y);
      setMask(QRegion(shape));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TCanvas canvas(&painter);
    try {
      // Only custom controls and popup forms are painted; any other control leaves the window
      // unpainted.
      if (auto* custom = dynamic_cast<TCustomControl*>(control_))
        custom->PaintTo(&canvas);
      else if (auto* popup = dynamic_cast<TPopupForm*>(control_))
        popup->PaintTo(&canvas);
    } catch (const std::exception& e) {
      // An error while painting goes to the application's error box instead of escaping the paint
      // event.
      Application->HandleException(control_, e);
    }
  }

 private:
  TControl* control_;
};

}  // namespace

QWidget* MakeFloatingView(TControl* Control, const std::vector<TPoint>& Outline) {
  return new FloatingView(Control, Outline);
}

void ShowFloating(TControl* Control, bool Show) {
  if (Show && Control->View() == nullptr && Application->ViewsEnabled()) Control->CreateView(nullptr);
  Control->SetVisible(Show);
}
