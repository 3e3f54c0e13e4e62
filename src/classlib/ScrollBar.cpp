/*
 * TScrollBar keeps Min, Max, PageSize and Position itself and mirrors them into a QScrollBar. Qt
 * slider actions become SB_* codes through ScrollRequest, which offers them to the parent as
 * WM_HSCROLL/WM_VSCROLL. If the parent does not handle them, DoScroll turns each code into a new
 * position, lets OnScroll rewrite it, and applies it through SetParams. SetParams clamps the
 * position, refreshes the view and fires OnChange only when the position really moved.
 * CN_HSCROLL/CN_VSCROLL messages go straight to DoScroll.
 */
#include "classlib/ScrollBar.h"

#include <QPointer>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/Exceptions.h"
#include "classlib/Forms.h"
#include "classlib/WinApi.h"

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(Left(), Top(), 121, 17);
  TabStop = true;
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  // The bar turns: its width and height swap.
  SetBounds(Left(), Top(), Height(), Width());
  UpdateView();
}

void TScrollBar::SetPageSize(int Value) {
  // A page may cover the whole range: Min 0, Max 100 allows up to 101.
  FPageSize = std::clamp(Value, 0, FMax - FMin + 1);
  SetParams(FPosition, FMin, FMax);
}

// Min 0, Max 100, PageSize 10 gives 91; a page of 0 or 1 gives 100.
int TScrollBar::LastPosition() const { return std::max(FMin, FMax - std::max(FPageSize - 1, 0)); }

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // The check comes before any field is written, so a refused call leaves the bar unchanged.
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  FMin = AMin;
  FMax = AMax;
  // The page shrinks with the range first, so LastPosition never falls below FMin.
  FPageSize = std::min(FPageSize, FMax - FMin + 1);
  const int pos = std::clamp(APosition, FMin, LastPosition());
  const bool changed = pos != FPosition;
  FPosition = pos;
  UpdateView();
  // OnChange runs after the view is updated, and not at all when only the range changed.
  if (changed) Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::ScrollRequest(Word Code, int Pos) {
  const UINT msg = FKind == sbVertical ? WM_VSCROLL : WM_HSCROLL;
  // The position goes above bit 16, negatives as 0: Pos 40 packs as the code plus 40 << 16.
  const WPARAM wp = static_cast<WPARAM>(Code) | (static_cast<WPARAM>(std::max(Pos, 0)) << 16);
  if (TWinControl* parent = Parent(); parent != nullptr && parent->Perform(msg, wp, reinterpret_cast<LPARAM>(Handle())) != 0)
    return;
  DoScroll(Code, Pos);
}

void TScrollBar::DoScroll(Word Code, int Pos) {
  int pos = FPosition;
  // Codes not listed, such as SB_ENDSCROLL, report scEndScroll and leave the position where it is.
  TScrollCode code = scEndScroll;
  switch (Code) {
    case SB_LINEUP: code = scLineUp; pos -= SmallChange; break;
    case SB_LINEDOWN: code = scLineDown; pos += SmallChange; break;
    case SB_PAGEUP: code = scPageUp; pos -= LargeChange; break;
    case SB_PAGEDOWN: code = scPageDown; pos += LargeChange; break;
    case SB_THUMBPOSITION: code = scPosition; pos = Pos; break;
    case SB_THUMBTRACK: code = scTrack; pos = Pos; break;
    case SB_TOP: code = scTop; pos = FMin; break;
    case SB_BOTTOM: code = scBottom; pos = FMax; break;
    default: break;
  }
  // OnScroll may rewrite pos; SetPosition clamps whatever it leaves, so SB_BOTTOM with page 10
  // lands on 91, not 100.
  Scroll(code, pos);
  SetPosition(pos);
}

void TScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
    DoScroll(LoWord(Message.WParam), static_cast<int>(Message.WParam >> 16));
    Message.Result = 0;
    return;
  }
  TWinControl::WndProc(Message);
}

QWidget* TScrollBar::MakeView(QWidget* ParentView) {
  auto* view = new QScrollBar(ParentView);
  view->setFocusPolicy(Qt::NoFocus);
  auto send = [this, view](Word code, int pos) {
    // A handler may destroy the view, so it is checked before being touched again.
    QPointer<QScrollBar> alive(view);
    try {
      ScrollRequest(code, pos);
    } catch (const std::exception& e) {
      // Exceptions go to the application handler instead of unwinding through Qt's signal
      // dispatch.
      Application->HandleException(this, e);
    }
    // Qt moved the thumb its own way; it shows where the bar went instead.
    if (!alive.isNull() && !view->isSliderDown()) UpdateView();
  };
  QObject::connect(view, &QAbstractSlider::actionTriggered, view, [view, send](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: send(SB_LINEDOWN, 0); break;
      case QAbstractSlider::SliderSingleStepSub: send(SB_LINEUP, 0); break;
      case QAbstractSlider::SliderPageStepAdd: send(SB_PAGEDOWN, 0); break;
      case QAbstractSlider::SliderPageStepSub: send(SB_PAGEUP, 0); break;
      case QAbstractSlider::SliderToMinimum: send(SB_TOP, 0); break;
      case QAbstractSlider::SliderToMaximum: send(SB_BOTTOM, 0); break;
      case QAbstractSlider::SliderMove:
        // Moves while the thumb is held are tracking; otherwise they are final positions.
        send(view->isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION, view->sliderPosition());
        break;
      default: break;
    }
  });
  QObject::connect(view, &QAbstractSlider::sliderReleased, view, [view, send] {
    send(SB_THUMBPOSITION, view->sliderPosition());
    send(SB_ENDSCROLL, 0);
  });
  return view;
}

void TScrollBar::UpdateView() {
  TWinControl::UpdateView();
  auto* view = dynamic_cast<QScrollBar*>(View());
  if (view == nullptr) return;
  // Without the blocker, setRange and setValue would trigger actions that feed back into
  // ScrollRequest.
  QSignalBlocker block(view);
  view->setOrientation(FKind == sbVertical ? Qt::Vertical : Qt::Horizontal);
  view->setRange(FMin, LastPosition());
  view->setPageStep(std::max(1, FPageSize));
  view->setSingleStep(std::max(1, SmallChange));
  // The thumb is not moved while the person drags it.
  if (!view->isSliderDown()) view->setValue(FPosition);
}

void TScrollBar::PaintTo(TCanvas* Canvas, int X, int Y) {
  // Styled drawing needs a QApplication, and a QGuiApplication alone is not enough.
  if (Width() <= 0 || Height() <= 0 || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  QPainter* p = Canvas->Painter();
  if (p == nullptr) return;
  QStyleOptionSlider o;
  const TPoint at = Canvas->LPtoDP(TPoint{X, Y});
  o.rect = QRect(at.X, at.Y, Width(), Height());
  o.orientation = FKind == sbVertical ? Qt::Vertical : Qt::Horizontal;
  o.state = QStyle::State_Active;
  if (Enabled()) o.state |= QStyle::State_Enabled;
  if (FKind == sbHorizontal) o.state |= QStyle::State_Horizontal;
  o.minimum = FMin;
  // This equals LastPosition, a page of 0 counting as 1: Max 100, page 0 gives 100.
  o.maximum = std::max(FMin, FMax - std::max(FPageSize, 1) + 1);
  o.pageStep = std::max(FPageSize, 1);
  o.singleStep = SmallChange;
  o.sliderPosition = o.sliderValue = std::clamp(FPosition, o.minimum, o.maximum);
  o.subControls = QStyle::SC_All;
  o.palette = QApplication::palette();
  // Saving and restoring keeps the style's pen and brush changes off the caller's painter.
  p->save();
  QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &o, p, nullptr);
  p->restore();
}
