/*
 * Implements a tabbed page control, a progress bar and a track bar as controls that each draw
 * through a Qt widget. A TTabSheet joins a TPageControl through SetParent, which calls InsertPage
 * or RemovePage so that FPages and each sheet's FPageControl stay paired. The page control keeps
 * one FActivePage, shows only that page, and copies the visible tabs into a QTabBar whenever
 * UpdateView runs. Clicks, arrow keys and the tab bar all go through UserSelect, which asks
 * OnChanging before switching pages and fires OnChange afterwards. The progress bar sends its
 * position to a flat-drawn view at most once per kViewInterval and uses a timer when updates come
 * faster. The track bar keeps Min <= Position <= Max and updates a QSlider with its signals
 * blocked, so only the user's moves come back through valueChanged.
 */
#include "classlib/ComCtrls.h"

#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QKeyEvent>
#include <QTabBar>
#include <algorithm>
#include <cstdint>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "classlib/qt/Text.h"
#include "classlib/qt/Views.h"

namespace {
// Tab strip geometry in pixels: tabs start kTabTop below the top and are kTabHeight tall, and
// pages are inset kPageMargin from the edges; DisplayRect, TabRect and PlaceBar all derive from
// these.
constexpr int kTabHeight = 20;
constexpr int kTabTop = 2;
constexpr int kPageMargin = 4;
}  // namespace

// The page control's view: a tab bar above the pages, whose own views are its children.
class PageControlView : public QWidget {
 public:
  PageControlView(TPageControl* control, QWidget* parent) : QWidget(parent), control_(control) {
    setAutoFillBackground(true);
    bar_ = new QTabBar(this);
    bar_->setDrawBase(false);
    // The bar's index counts only visible tabs, so it is mapped through VisibleTabs. Exceptions
    // from OnChanging or OnChange handlers go to the application instead of passing through the Qt
    // signal.
    QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
      std::vector<TTabSheet*> tabs = control_->VisibleTabs();
      if (index < 0 || index >= static_cast<int>(tabs.size())) return;
      try {
        control_->UserSelect(tabs[static_cast<size_t>(index)]);
      } catch (const std::exception& e) {
        Application->HandleException(control_, e);
      }
      control_->UpdateView();  // a refused change puts the tab back
    });
  }
  // Keys the tab bar leaves (all but its arrows) are the page control's, as a form sees them:
  // Escape on a focused tab reaches the form's dialog keys.
  void keyPressEvent(QKeyEvent* e) override { Views::DeliverKeyEvent(control_, e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Views::DeliverKeyEvent(control_, e, false); }
  // Rebuilds every tab from VisibleTabs with the bar's signals blocked, so removing and re-adding
  // tabs does not fire currentChanged and reselect pages.
  void Sync() {
    QSignalBlocker block(bar_);
    while (bar_->count() > 0) bar_->removeTab(0);
    for (TTabSheet* page : control_->VisibleTabs()) bar_->addTab(QString::fromStdString(page->Caption()));
    bar_->setCurrentIndex(control_->TabIndex());
    PlaceBar();
  }

 protected:
  // The view may be synced before it has its final size; the tab bar follows every resize so
  // that it never keeps a narrow width with scroll arrows.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    PlaceBar();
  }

 private:
  void PlaceBar() {
    // The bar starts half a margin in and spans the width less one margin; with these constants it
    // is 24 pixels tall (20 + 2 + 2), and max keeps the width from going negative on a narrow
    // view.
    bar_->setGeometry(kPageMargin / 2, 0, std::max(0, width() - kPageMargin), kTabHeight + kTabTop + 2);
  }

  TPageControl* control_;
  QTabBar* bar_;
};

// ---------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  // Sheets start hidden; a page becomes visible only when its page control makes it active.
  ControlStyle.Include(csAcceptsControls);
  TControl::SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // Detaching here keeps FPages free of a dangling pointer and lets another page become active.
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

// The old control drops the page before it is reparented, and the new one adds it afterwards.
// Reparenting to the same control does neither, so a page is never listed twice.
void TTabSheet::SetParent(TWinControl* AParent) {
  auto* control = dynamic_cast<TPageControl*>(AParent);
  TPageControl* old = FPageControl;
  if (old != nullptr && old != control) old->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (control != nullptr && control != old) control->InsertPage(this);
}

// Position in FPages, counting pages with hidden tabs too; -1 when there is no control.
int TTabSheet::PageIndex() const {
  if (FPageControl == nullptr) return -1;
  auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Removes the page and reinserts it at Value, clamped to the shortened list. For example, with
// four pages, 9 lands at index 3 (the end) and -2 lands at index 0.
void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl == nullptr) return;
  auto& pages = FPageControl->FPages;
  pages.erase(pages.begin() + PageIndex());
  Value = std::clamp(Value, 0, static_cast<int>(pages.size()));
  pages.insert(pages.begin() + Value, this);
  FPageControl->UpdateView();
}

// Only a real change notifies the control, which may move the active page away or pick this one.
void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  if (FPageControl != nullptr) FPageControl->PageTabChanged(this);
}

// Index among visible tabs, in the tab bar's order; -1 when the tab is hidden or there is no
// control.
int TTabSheet::TabIndex() const {
  if (FPageControl == nullptr || !FTabVisible) return -1;
  std::vector<TTabSheet*> tabs = FPageControl->VisibleTabs();
  return static_cast<int>(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  // Caption changes reach the tab bar through the control's UpdateView.
  if (FPageControl != nullptr) FPageControl->UpdateView();
}

void TTabSheet::VisibleChanged() {
  // The children's views are made before the base handles the page becoming visible.
  if (Visible()) MakeChildViews();
  TWinControl::VisibleChanged();
}

QWidget* TTabSheet::MakeView(QWidget* ParentView) {
  auto* view = new QWidget(ParentView);
  view->setAutoFillBackground(true);
  return view;
}

// ---------------------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // The pages outlive this part of the control for a moment (the base detaches them).
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

// Pages whose tabs show, in page order. The tab bar, SetTabIndex, TabRect and mouse hits all index
// into this list, not FPages.
std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> tabs;
  for (TTabSheet* page : FPages)
    if (page->FTabVisible) tabs.push_back(page);
  return tabs;
}

// Appends the page, fits it to the display area and hides it. The first page with a visible tab
// becomes active; otherwise only the view is refreshed, since SetActivePage refreshes it itself.
void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  TRect r = DisplayRect();
  Page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  Page->TControl::SetVisible(false);
  if (FActivePage == nullptr && Page->FTabVisible)
    SetActivePage(Page);
  else
    UpdateView();
}

// When the active page leaves, the next visible tab is found while the page is still in FPages, so
// the search can start from it. FActivePage is cleared first; if the search comes back to the page
// itself, nothing is activated.
void TPageControl::RemovePage(TTabSheet* Page) {
  if (Page == FActivePage) {
    TTabSheet* next = FindNextPage(Page, true, true);
    FActivePage = nullptr;
    if (next != Page) SetActivePage(next);
  }
  FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
  Page->FPageControl = nullptr;
  UpdateView();
}

// Hiding the active page's tab moves activity to the next visible tab. ShowActive runs with
// FActivePage cleared, so all pages are hidden even when no other tab remains. Showing a tab while
// nothing is active makes that page active.
void TPageControl::PageTabChanged(TTabSheet* Page) {
  if (!Page->FTabVisible && Page == FActivePage) {
    TTabSheet* next = FindNextPage(Page, true, true);
    FActivePage = nullptr;
    ShowActive();
    if (next != Page) SetActivePage(next);
  } else if (Page->FTabVisible && FActivePage == nullptr) {
    SetActivePage(Page);
  }
  UpdateView();
}

// Walks FPages cyclically from CurPage and stops on returning to it, so CurPage is the last
// candidate. An unknown or null CurPage starts just before the first page going forward; with
// three pages the start is 2, so index 0 is tried first.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  int count = PageCount();
  if (count == 0) return nullptr;
  auto it = std::find(FPages.begin(), FPages.end(), CurPage);
  int start = it == FPages.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - FPages.begin());
  int i = start;
  do {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (!CheckTabVisible || page->FTabVisible) return page;
  } while (i != start);
  return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  // Pages of another control, and pages with hidden tabs, are ignored; null deactivates all pages.
  // The view is updated before OnHide and OnShow run, so handlers see the new page already shown.
  if (Page != nullptr && (Page->FPageControl != this || !Page->FTabVisible)) return;
  if (Page == FActivePage) return;
  TTabSheet* old = FActivePage;
  FActivePage = Page;
  ShowActive();
  UpdateView();
  if (old != nullptr && old->OnHide) old->OnHide(old);
  if (Page != nullptr && Page->OnShow) Page->OnShow(Page);
}

void TPageControl::ShowActive() {
  // Only the active page ends up visible, and none when it is null.
  for (TTabSheet* page : FPages) page->SetVisible(page == FActivePage);
}

void TPageControl::SetActivePageIndex(int Value) {
  // An out-of-range index deactivates every page.
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

void TPageControl::SetTabIndex(int Value) {
  std::vector<TTabSheet*> tabs = VisibleTabs();
  // The index counts visible tabs only; out of range deactivates every page.
  SetActivePage(Value >= 0 && Value < static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(Value)] : nullptr);
}

void TPageControl::SelectNextPage(bool GoForward) {
  // Steps wrap around and go through UserSelect, so OnChanging can refuse them.
  TTabSheet* page = FindNextPage(FActivePage, GoForward, true);
  if (page != nullptr) UserSelect(page);
}

void TPageControl::UserSelect(TTabSheet* Page) {
  // The path for user-driven changes: OnChanging may clear allow to veto, and OnChange fires only
  // after a switch. SetActivePage on its own fires neither.
  if (Page == nullptr || Page == FActivePage) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  SetActivePage(Page);
  if (OnChange) OnChange(this);
}

// Tabs are laid out left to right from half a margin in, each as wide as its caption without
// accelerator marks plus 12. For example, captions 40 and 30 wide place tab 1 from x 54 to 96.
TRect TPageControl::TabRect(int TabIndex) const {
  std::vector<TTabSheet*> tabs = VisibleTabs();
  if (TabIndex < 0 || TabIndex >= static_cast<int>(tabs.size())) return TRect{};
  int x = kPageMargin / 2;
  for (int i = 0;; ++i) {
    int w = ViewText::Measure(ViewText::StripAccel(tabs[static_cast<size_t>(i)]->Caption())).X + 12;
    if (i == TabIndex) return Rect(x, kTabTop, x + w, kTabTop + kTabHeight);
    x += w;
  }
}

TRect TPageControl::DisplayRect() const {
  // The page area lies below the tabs (top 2 + 20 + 2 = 24) and is inset 4 on the other sides; the
  // max calls keep right and bottom from crossing left and top on a tiny control.
  int top = kTabTop + kTabHeight + kPageMargin / 2;
  return Rect(kPageMargin, top, std::max(kPageMargin, Width() - kPageMargin), std::max(top, Height() - kPageMargin));
}

int TPageControl::IndexOfTabAt(int X, int Y) const {
  // Returns the first tab whose rectangle holds the point, or -1.
  int count = static_cast<int>(VisibleTabs().size());
  for (int i = 0; i < count; ++i)
    if (TabRect(i).Contains(Point(X, Y))) return i;
  return -1;
}

void TPageControl::AlignControls(TControl* AControl, TRect& ARect) {
  // Every page, active or not, is stretched to the rectangle, so switching pages needs no resize.
  for (TTabSheet* page : FPages) page->SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  TWinControl::AlignControls(AControl, ARect);
}

void TPageControl::Resize() {
  UpdateView();
  TWinControl::Resize();
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  // Only left clicks on a tab select it, through UserSelect; other buttons get just the base
  // handling.
  if (Button != mbLeft) return;
  int tab = IndexOfTabAt(X, Y);
  if (tab >= 0) UserSelect(VisibleTabs()[static_cast<size_t>(tab)]);
}

void TPageControl::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Right selects the next tab and Left the previous one, wrapping around; clearing Key marks the
  // key as handled.
  if (Key == VK_RIGHT || Key == VK_LEFT) {
    SelectNextPage(Key == VK_RIGHT);
    Key = 0;
  }
}

void TPageControl::WndProc(TMessage& Message) {
  // Asks for the arrow keys instead of letting the dialog use them to move focus.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TWinControl::WndProc(Message);
}

QWidget* TPageControl::MakeView(QWidget* ParentView) { return new PageControlView(this, ParentView); }

void TPageControl::UpdateView() {
  TWinControl::UpdateView();
  // Views of other types are left alone.
  if (auto* view = dynamic_cast<PageControlView*>(View())) view->Sync();
}

// ---------------------------------------------------------------------------------------
// TProgressBar

namespace {
// Identifier of the one-shot timer that shows a deferred position.
constexpr uintptr_t kShowPositionTimer = 1;
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 16); }

TProgressBar::~TProgressBar() {
  // Kills a pending timer so it cannot fire for a destroyed control.
  if (FShowPending && HandleAllocated()) KillTimer(Handle(), kShowPositionTimer);
}

void TProgressBar::SetMin(int Value) {
  FMin = Value;
  // If Min exceeds Max, the outer max wins and Position equals Min.
  FPosition = std::max(FMin, std::min(FPosition, FMax));
  UpdateView();
}

void TProgressBar::SetMax(int Value) {
  FMax = Value;
  FPosition = std::max(FMin, std::min(FPosition, FMax));
  UpdateView();
}

void TProgressBar::SetPosition(int Value) {
  // Clamps the value, then takes the throttled display path instead of calling UpdateView.
  FPosition = std::max(FMin, std::min(Value, FMax));
  PositionChanged();
}

void TProgressBar::StepBy(int Delta) { SetPosition(FPosition + Delta); }

void TProgressBar::StepIt() {
  // Past either end the bar starts over from the other, as the classic control does.
  int64_t range = static_cast<int64_t>(FMax) - FMin;
  // 64-bit arithmetic keeps the range and the sum from overflowing int. With Min 0, Max 100,
  // Position 95 and Step 10, p is 105, so it becomes 0 + 105 % 100 = 5. With Step -10 from 5, p is
  // -5, so it becomes 100 - 5 % 100 = 95.
  int64_t p = static_cast<int64_t>(FPosition) + FStep;
  if (range <= 0) {
    p = FMin;
  } else if (p > FMax) {
    p = FMin + (p - FMin) % range;
  } else if (p < FMin) {
    p = FMax - (FMin - p) % range;
  }
  FPosition = static_cast<int>(p);
  PositionChanged();
}

// Only the value goes to the view (range, look and hint are the view's already), and not
// more often than every kViewInterval ms.
void TProgressBar::PositionChanged() {
  // While a timer is pending nothing else is needed, because it shows the latest FPosition when it
  // fires. Otherwise the value is shown at once if kViewInterval has passed since the last
  // showing, or else one timer is set. If SetTimer fails, the value waits for the next change.
  if (View() == nullptr || FShowPending) return;
  if (const Cardinal now = GetTickCount(); now - FShownAt >= kViewInterval) {
    ShowPosition(now);
  } else if (SetTimer(Handle(), kShowPositionTimer, kViewInterval) != 0) {
    FShowPending = true;
  }
}

namespace {
// A progress bar drawn flat: a frame, the field and the part done. The style's own bar (rounded
// and shaded, with stripes) costs about a third of a millisecond each time it is drawn, and a
// long run's bar is drawn many times a second. It covers its whole rectangle, so nothing under
// it is drawn first.
class ProgressBarView : public QProgressBar {
 public:
  explicit ProgressBarView(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // QProgressBar draws a new value only when its style's paint has seen how far the bar got
  // (that paint is not run here) and the step is wider than a style chunk; this bar is drawn
  // again whenever the part done changes by a pixel.
  void ShowValue(int Value) {
    setValue(Value);
    if (DoneLength() != paintedLength_) update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect frame = rect();
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(pal.color(isEnabled() ? QPalette::Base : QPalette::Window));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    const int length = DoneLength();
    // Remembers the drawn length so ShowValue can skip values that do not move the bar by a pixel.
    paintedLength_ = length;
    if (length <= 0) return;
    const QRect field = Field();
    QRect part = field;
    if (orientation() == Qt::Vertical) {
      // Upwards, as the style draws it.
      part.setTop(field.bottom() + 1 - length);
    } else if ((layoutDirection() == Qt::RightToLeft) != invertedAppearance()) {
      // Right-to-left layout and inverted appearance each reverse a horizontal bar, so together
      // they cancel out and the bar grows from the left.
      part.setLeft(field.right() + 1 - length);
    } else {
      part.setWidth(length);
    }
    p.fillRect(part, pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight));
  }

 private:
  // The field lies two pixels inside the frame on every side.
  QRect Field() const { return rect().adjusted(2, 2, -2, -2); }

  // Pixels of the field that the part done covers.
  int DoneLength() const {
    // The fraction done, clamped to 0..1, is multiplied by the field's extent and rounded. For
    // example, a range of 0..100, a value of 30 and a field 96 wide give 28.8 + 0.5, which is 29
    // pixels.
    const QRect field = Field();
    const int64_t range = static_cast<int64_t>(maximum()) - minimum();
    if (range <= 0 || field.isEmpty()) return 0;
    const double done = static_cast<double>(static_cast<int64_t>(value()) - minimum()) / static_cast<double>(range);
    const int extent = orientation() == Qt::Vertical ? field.height() : field.width();
    return static_cast<int>(extent * std::clamp(done, 0.0, 1.0) + 0.5);
  }

  // Starts at -1 so the first ShowValue always asks for a paint.
  int paintedLength_ = -1;
};
}  // namespace

void TProgressBar::ShowPosition(Cardinal Now) {
  // Records the time for the throttle; with an empty range the view keeps the still, empty state
  // that UpdateView gave it.
  FShownAt = Now;
  auto* view = dynamic_cast<ProgressBarView*>(View());
  if (view != nullptr && FMax > FMin) view->ShowValue(FPosition);
}

void TProgressBar::WndProc(TMessage& Message) {
  // The timer is used once: it is killed at once, the pending flag is cleared and the current
  // position is shown.
  if (Message.Msg == WM_TIMER && Message.WParam == kShowPositionTimer) {
    KillTimer(Handle(), kShowPositionTimer);
    FShowPending = false;
    ShowPosition(GetTickCount());
    return;
  }
  TWinControl::WndProc(Message);
}

QWidget* TProgressBar::MakeView(QWidget* ParentView) { return new ProgressBarView(ParentView); }

void TProgressBar::UpdateView() {
  TWinControl::UpdateView();
  auto* view = dynamic_cast<QProgressBar*>(View());
  if (view == nullptr) return;
  view->setOrientation(Orientation == pbVertical ? Qt::Vertical : Qt::Horizontal);
  if (FMax <= FMin) {
    // Qt shows an empty range as a busy animation; this bar stays still and empty.
    view->setRange(0, 1);
    view->setValue(0);
  } else {
    view->setRange(FMin, FMax);
    view->setValue(FPosition);
  }
  // Counts this update as a showing, so a PositionChanged within kViewInterval is deferred.
  FShownAt = GetTickCount();
}

// ---------------------------------------------------------------------------------------
// TTrackBar

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetBounds(0, 0, 150, 45);
}

void TTrackBar::SetMin(int Value) {
  FMin = Value;
  // Raising Min above Max drags Max along; the position is then re-clamped, firing OnChange only
  // if it moved.
  if (FMax < FMin) FMax = FMin;
  SetPosition(FPosition);
  UpdateView();
}

void TTrackBar::SetMax(int Value) {
  FMax = Value;
  // Lowering Max below Min drags Min along before the position is re-clamped.
  if (FMin > FMax) FMin = FMax;
  SetPosition(FPosition);
  UpdateView();
}

void TTrackBar::SetPosition(int Value) {
  // An unchanged value skips both the view update and OnChange, which also ends the round trip
  // from the slider's valueChanged.
  Value = std::clamp(Value, FMin, FMax);
  if (Value == FPosition) return;
  FPosition = Value;
  UpdateView();
  Changed();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  FOrientation = Value;
  UpdateView();
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

void TTrackBar::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Right and Down increase the position and Left and Up decrease it; PageDown and PageUp step by
  // PageSize. Other keys return with Key untouched, while handled keys clear it.
  switch (Key) {
    case VK_RIGHT: case VK_DOWN: SetPosition(FPosition + LineSize); break;
    case VK_LEFT: case VK_UP: SetPosition(FPosition - LineSize); break;
    case VK_NEXT: SetPosition(FPosition + PageSize); break;
    case VK_PRIOR: SetPosition(FPosition - PageSize); break;
    case VK_HOME: SetPosition(FMin); break;
    case VK_END: SetPosition(FMax); break;
    default: return;
  }
  Key = 0;
}

void TTrackBar::WndProc(TMessage& Message) {
  // Keeps the arrow keys for the track bar instead of the dialog's focus movement.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TWinControl::WndProc(Message);
}

QWidget* TTrackBar::MakeView(QWidget* ParentView) {
  auto* view = new QSlider(ParentView);
  // The user's slider moves come back through SetPosition, which clamps them and fires OnChange;
  // exceptions from the handler go to the application.
  QObject::connect(view, &QSlider::valueChanged, view, [this](int value) {
    try {
      SetPosition(value);
    } catch (const std::exception& e) {
      Application->HandleException(this, e);
    }
  });
  return view;
}

void TTrackBar::UpdateView() {
  TWinControl::UpdateView();
  auto* view = dynamic_cast<QSlider*>(View());
  if (view == nullptr) return;
  // Blocks signals so that setting the range and value here does not call SetPosition again.
  QSignalBlocker block(view);
  view->setOrientation(FOrientation == trVertical ? Qt::Vertical : Qt::Horizontal);
  view->setRange(FMin, FMax);
  view->setValue(FPosition);
  view->setSingleStep(LineSize);
  view->setPageStep(PageSize);
  view->setTickInterval(Frequency);
  view->setTickPosition(QSlider::TicksBelow);
}
