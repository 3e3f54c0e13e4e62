/*
 * Holds the shared base of the controls. TControl keeps bounds, anchors, visibility, text, colour
 * and font, and sends every change and mouse message through Perform and WndProc. TWinControl adds
 * a child list, alignment, keyboard, focus and a window handle that is made on first request.
 * Geometry flows from SetBounds to the view, to a WM_SIZE message and to the parent's Realign,
 * which places the aligned children and re-anchors the rest. Views are made parent first by
 * CreateView and torn down children first by DestroyView, and a parent may put off its children's
 * views until it is shown.
 */
#include "classlib/Controls.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cctype>

#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/Cursors.h"
#include "classlib/Forms.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/Math.h"
#include "classlib/MessageLayer.h"
#include "classlib/WinApi.h"
#include "classlib/qt/Views.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// ---------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FColor(static_cast<TColor>(0xFF00000F)), FFont(std::make_unique<TFont>()) {
  // Every control starts able to capture the mouse, raise clicks and double clicks and show its
  // text as a caption; subclasses change this set in their constructors.
  ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // Any change made to the font from outside ends inheritance from the parent, so a later parent
  // font change does not overwrite it.
  FFont->OnChange = [this](TObject*) {
    ParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
    if (FView != nullptr) UpdateView();
    Invalidate();
  };
}

TControl::~TControl() {
  // The parent's list must lose the pointer before the view goes, or the parent would later align
  // or paint a freed control.
  if (FParent != nullptr) FParent->RemoveControl(this);
  DestroyView();
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Only the direct self-parent case is refused; a loop through a descendant is not checked here.
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // InsertControl does not detach from an old parent, so the old parent must be left first.
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (AParent != nullptr) AParent->InsertControl(this);
}

// Climbs to the topmost ancestor and returns it only if that ancestor is a form, so a control on a
// parentless panel gets nullptr.
TCustomForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->FParent != nullptr) c = c->FParent;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Negative sizes are clipped to 0; positions may be negative.
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  bool moved = ALeft != FLeft || ATop != FTop;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  // An unchanged rectangle sends no WM_SIZE and requests no realign, which also ends any chain of
  // realigns that settles.
  if (!moved && !sized) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // A move by the program becomes the new design that the anchors keep; a move made by
  // AnchorToParent itself is skipped there.
  UpdateAnchorRules();
  if (FView != nullptr) Views::ApplyGeometry(this);
  // The size reaches the control as WM_SIZE (new client width and height), whose default
  // handling is Resize.
  if (sized) Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
  // An aligned control that resizes changes the space left for its siblings, so the parent lays
  // them all out again.
  if (FAlign != alNone) RequestAlign();
}

void TControl::ChangeScale(int M, int D) {
  // A zero divisor or a 1:1 ratio leaves everything as it is. With M=3 and D=2, a control at left
  // 10 and width 40 moves to 15 with width 60.
  if (M == D || D == 0) return;
  SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
  // An inherited font is left alone, since it follows the parent's font.
  if (!ParentFont) FFont->SetSize(MulDiv(FFont->Size(), M, D));
}

// The frame around the client area is kept: a control 100 wide with a client width of 96 that is
// asked for 200 becomes 204 wide.
void TControl::SetClientSize(int AWidth, int AHeight) {
  TRect cr = ClientRect();
  SetBounds(FLeft, FTop, FWidth + (AWidth - cr.Width()), FHeight + (AHeight - cr.Height()));
}

// Adds up the offsets of every ancestor's client area, plus the control's own client edge, down
// from the top-level window.
TPoint TControl::ClientOrigin() const {
  TPoint p{FLeft, FTop};
  // A window on screen: where the window system put its client area (inside the frame and
  // below a menu bar), not where its frame begins.
  if (FParent == nullptr && FView != nullptr && Views::ClientScreenOrigin(this, p)) return p;
  // A top-level window whose view cannot report its client area falls back to its own Left and
  // Top.
  if (FParent == nullptr) return p;
  TPoint po = FParent->ClientOrigin();
  TRect pc = FParent->ClientRect();
  const int edge = ClientEdgeWidth();
  return TPoint{po.X + pc.Left + FLeft + edge, po.Y + pc.Top + FTop + edge};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint o = ClientOrigin();
  return TPoint{P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint o = ClientOrigin();
  return TPoint{P.X - o.X, P.Y - o.Y};
}

// Each alignment sets the anchors that match the edges it sticks to; alNone goes back to left and
// top.
void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  switch (Value) {
    case alTop: SetAnchors({akLeft, akTop, akRight}); break;
    case alBottom: SetAnchors({akLeft, akRight, akBottom}); break;
    case alLeft: SetAnchors({akLeft, akTop, akBottom}); break;
    case alRight: SetAnchors({akRight, akTop, akBottom}); break;
    case alClient: SetAnchors({akLeft, akTop, akRight, akBottom}); break;
    default: SetAnchors({akLeft, akTop}); break;
  }
  // Setting the anchors alone moves nothing, so the parent must lay out again to apply the new
  // alignment.
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::Loaded() {
  // The base runs first and the anchor distances are taken after it.
  TComponent::Loaded();
  // The layout as built is the design the anchors keep.
  UpdateAnchorRules();
}

// FAnchorRules holds, for each axis, what the anchors keep: the size when both edges are anchored,
// the near position when only the far edge is, and the centre when neither is. FOriginalParentSize
// is the parent's client size at that moment.
void TControl::UpdateAnchorRules() {
  // Set only while AnchorToParent applies the rules, so its own SetBounds does not replace the
  // design with an anchored result.
  if (FAnchorMove) return;
  // Plain left and top anchoring, or no parent, needs no rules; a zero parent size also tells
  // AnchorToParent to take the design again later.
  if (FAnchors == TAnchors{akLeft, akTop} || FParent == nullptr) {
    FOriginalParentSize = TPoint{};
    return;
  }
  auto rule = [](bool nearEdge, bool farEdge, int pos, int size) {
    if (farEdge) return nearEdge ? size : pos;
    return pos + size / 2;
  };
  FAnchorRules.X = rule(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), FLeft, FWidth);
  FAnchorRules.Y = rule(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), FTop, FHeight);
  FOriginalParentSize = TPoint{FParent->ClientWidth(), FParent->ClientHeight()};
}

// Turns the rules back into bounds for the parent's current client size. Both edges anchored,
// design width 80 in a parent 200 wide: width = now - 120, so 180 in a parent 300 wide. Only the
// right edge anchored, left 10: left = now - 190, so 110. Neither edge anchored, left 60 and width
// 80 (centre 100): the centre scales to 150, so left is 110.
void TControl::AnchorToParent() {
  if (FParent == nullptr || FAnchors == TAnchors{akLeft, akTop}) return;
  if (FOriginalParentSize.X <= 0 || FOriginalParentSize.Y <= 0) {
    // The parent had no size when the distances were taken: its first real size is the design.
    UpdateAnchorRules();
    return;
  }
  auto place = [](bool nearEdge, bool farEdge, int rule, int original, int now, int& pos, int& size) {
    if (farEdge) {
      if (nearEdge)
        size = now - (original - rule);
      else
        pos = now - (original - rule);
    } else if (!nearEdge) {
      // Only a control with neither edge anchored on this axis scales its centre; one anchored to
      // the near edge alone keeps its position and size.
      pos = MulDiv(rule, now, original) - size / 2;
    }
  };
  int left = FLeft, top = FTop, width = FWidth, height = FHeight;
  place(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), FAnchorRules.X, FOriginalParentSize.X,
        FParent->ClientWidth(), left, width);
  place(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), FAnchorRules.Y, FOriginalParentSize.Y,
        FParent->ClientHeight(), top, height);
  // A move by the anchors keeps the design distances (a size clipped to 0 comes back whole).
  struct Moving {
    bool& flag;
    ~Moving() { flag = false; }
  } moving{FAnchorMove};
  FAnchorMove = true;
  SetBounds(left, top, width, height);
}

void TControl::RequestAlign() {
  // Alignment is the parent's job; a control without a parent has nothing to realign.
  if (FParent != nullptr) FParent->Realign();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  VisibleChanged();
}

void TControl::VisibleChanged() {
  // Subclasses and owners hear of the change first, then the view shows it, then siblings are laid
  // out without or with this control.
  Perform(CM_VISIBLECHANGED, FVisible ? 1 : 0, 0);
  if (FView != nullptr) Views::ApplyVisibility(this);
  RequestAlign();
}

// A control counts as showing only when it and every ancestor are visible; a parentless visible
// control counts as showing.
bool TControl::Showing() const {
  if (!FVisible) return false;
  if (FParent == nullptr) return true;
  return FParent->Showing();
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  EnabledChanged();
}

void TControl::EnabledChanged() {
  Perform(CM_ENABLEDCHANGED, 0, 0);
  if (FView != nullptr) UpdateView();
}

void TControl::SetText(const String& Value) {
  // Compared with GetText rather than FText, so a subclass that overrides the text getter is
  // compared on what it reports.
  if (Value == GetText()) return;
  FText = Value;
  TextChanged();
}

void TControl::TextChanged() {
  Perform(CM_TEXTCHANGED, 0, 0);
  if (FView != nullptr) UpdateView();
}

void TControl::SetCursor(TCursor Value) {
  if (Value == Cursor) return;
  Cursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Perform(CM_COLORCHANGED, 0, 0);
  Invalidate();
}

// Sends a message to this control at once and returns the result the handler left in it. A
// replaced WindowProc takes the message instead of WndProc.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  if (WindowProc) {
    // A copy: the procedure may put the old one back while it runs.
    auto proc = WindowProc;
    proc(m);
  } else {
    WndProc(m);
  }
  return m.Result;
}

// Mouse messages turn into the mouse and click methods and WM_SIZE turns into Resize; everything
// else goes to DefaultHandler.
void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      HandleMouseMessage(Message);
      return;
    case WM_SIZE:
      Resize();
      return;
    default:
      DefaultHandler(Message);
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(GetText().size());
      break;
    case WM_SETREDRAW:
      // A zero WParam turns off invalidation of this control, which Invalidate and InvalidateArea
      // respect until a non-zero WParam arrives.
      FRedrawOff = Message.WParam == 0;
      break;
    case CM_CURSORCHANGED:
      ShowControlCursor(this, Cursor);
      break;
    default:
      break;
  }
}

// Coordinates are the signed low and high words of LParam, so a press captured outside the control
// gives negative values. A disabled control ignores the mouse.
void TControl::HandleMouseMessage(TMessage& Message) {
  if (!FEnabled) return;
  int x = SmallIntLo(Message.LParam);
  int y = SmallIntHi(Message.LParam);
  TShiftState shift = KeysToShiftState(Message.WParam);
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click runs DblClick first and then is treated as another press, so the release
      // after it can also run Click.
      if (Message.Msg == WM_LBUTTONDBLCLK) {
        shift.Include(ssDouble);
        if (ControlStyle.Contains(csDoubleClicks)) DblClick();
      }
      if (ControlStyle.Contains(csClickEvents)) ControlState.Include(csClicked);
      ControlState.Include(csLButtonDown);
      MouseDown(mbLeft, shift, x, y);
      break;
    case WM_LBUTTONUP: {
      ControlState.Exclude(csLButtonDown);
      bool clicked = ControlState.Contains(csClicked);
      ControlState.Exclude(csClicked);
      MouseUp(mbLeft, shift, x, y);
      // Click runs only when the press was marked as a click and the release lands inside the
      // control; releasing after dragging out gives no click.
      if (clicked && x >= 0 && y >= 0 && x < FWidth && y < FHeight) Click();
      break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      if (Message.Msg == WM_RBUTTONDBLCLK) shift.Include(ssDouble);
      MouseDown(mbRight, shift, x, y);
      break;
    case WM_RBUTTONUP:
      MouseUp(mbRight, shift, x, y);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      if (Message.Msg == WM_MBUTTONDBLCLK) shift.Include(ssDouble);
      MouseDown(mbMiddle, shift, x, y);
      break;
    case WM_MBUTTONUP:
      MouseUp(mbMiddle, shift, x, y);
      break;
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      break;
  }
}

void TControl::Invalidate() {
  // Nothing to repaint without a view, and nothing while redrawing is turned off by WM_SETREDRAW.
  if (FView != nullptr && !FRedrawOff) Views::Invalidate(this);
}

void TControl::Repaint() { Invalidate(); }

void TControl::InvalidateArea(const TRect& R) {
  if (FView != nullptr && !FRedrawOff) Views::InvalidateArea(this, R);
}

void TControl::Update() {
  if (FView != nullptr) Views::Flush(this);
}

// The end of the parent's list is the top: FindDragTarget checks windowless children from the end,
// and alignment takes them in list order.
void TControl::BringToFront() {
  if (FParent != nullptr) {
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
  }
  if (FView != nullptr) Views::Raise(this);
}

void TControl::SendToBack() {
  if (FParent != nullptr) {
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
  }
  if (FView != nullptr) Views::Lower(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

QWidget* TControl::MakeView(QWidget* ParentView) { return Views::MakePaintedView(this, ParentView); }

// Does nothing when the view exists, so it is safe to call again. The order matters: the view is
// bound to the control before UpdateView reads it, and geometry and visibility come last.
void TControl::CreateView(QWidget* ParentView) {
  if (FView != nullptr) return;
  FView = MakeView(ParentView);
  // A control whose MakeView returns nullptr has no view, and everything that needs one is
  // skipped.
  if (FView == nullptr) return;
  Views::Bind(this, FView);
  UpdateView();
  // A cursor chosen before the view existed shows from the start.
  if (Cursor != crDefault) ShowControlCursor(this, Cursor);
  Views::ApplyGeometry(this);
  Views::ApplyVisibility(this);
}

void TControl::DestroyView() {
  if (FView == nullptr) return;
  QWidget* v = FView;
  // FView is cleared before unbinding and freeing, so anything the teardown calls back into sees a
  // control without a view.
  FView = nullptr;
  Views::Unbind(v);
  // A control freed after the toolkit's application (a form kept in a static, freed as the
  // process ends) cannot free its view: the toolkit tore its windows down with the
  // application, and a widget freed without it crashes. The view is left to the ending
  // process.
  if (QCoreApplication::instance() == nullptr) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(v);
#endif
    return;
  }
  delete v;
}

void TControl::UpdateView() {
  if (FView == nullptr) return;
  Views::ApplyCommon(this);
  // The control's own right-to-left setting decides the view's layout direction.
  FView->setLayoutDirection(UseRightToLeftAlignment() ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- Right-to-left ----

void TControl::SetBiDiMode(TBiDiMode Value) {
  // Choosing a mode outright stops following the parent.
  FParentBiDiMode = false;
  ChangeBiDiMode(Value);
}

// Applies a mode to this control and passes it on to each child that still follows its parent, so
// the change reaches the whole subtree. Unchanged modes stop the walk.
void TControl::ChangeBiDiMode(TBiDiMode Value) {
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  if (FView != nullptr) UpdateView();
  Invalidate();
  Perform(CM_BIDIMODECHANGED);
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < win->ControlCount(); ++i)
      if (TControl* child = win->Controls(i); child->FParentBiDiMode) child->ChangeBiDiMode(Value);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (Value == FParentBiDiMode) return;
  FParentBiDiMode = Value;
  // Turning inheritance back on takes the parent's mode at once; a parentless control keeps its
  // own.
  if (Value && FParent != nullptr) ChangeBiDiMode(FParent->BiDiMode());
}

// ---------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

void TWinControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  TControl::ChangeScale(M, D);
  // Scales itself first, then every child through a copy of the list, since a child's new bounds
  // can realign and reorder the live list.
  for (TControl* child : std::vector<TControl*>(FControls)) child->ChangeScale(M, D);
}

TWinControl::~TWinControl() {
  // A freed control keeps neither the focus nor its place as the form's active control: the
  // next focus change would send its exit to it. (The parent's removal in ~TControl comes too
  // late to know it was a window.)
  if (TCustomForm* form = GetParentForm(); form != nullptr && form != this) {
    TWinControl* active = form->ActiveControl();
    if (active != nullptr && (active == this || ContainsControl(active))) form->SetActiveControl(nullptr);
  }
  if (HWND focus = GetFocus(); focus != nullptr && FHandle != nullptr &&
                               (focus == FHandle || ContainsControl(FindControl(focus))))
    WindowFocus::Drop();
  // Children that are owned elsewhere must not keep a dangling parent.
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
  if (FHandle != nullptr) {
    WindowRegistry::Unregister(FHandle);
    FHandle = nullptr;
  }
}

// The window handle is made on first request and registered before CreateWnd runs, so the set-up
// code can already find the control by its handle.
HWND TWinControl::Handle() {
  if (FHandle == nullptr) {
    FHandle = WindowRegistry::Register(this);
    CreateWnd();
  }
  return FHandle;
}

void TWinControl::InsertControl(TControl* AControl) {
  if (AControl->FParent == this) return;
  AControl->FParent = this;
  FControls.push_back(AControl);
  // A new child that follows its parent takes this control's right-to-left mode before it is
  // placed.
  if (AControl->FParentBiDiMode) AControl->ChangeBiDiMode(FBiDiMode);
  AControl->UpdateAnchorRules();
  // While a parent is putting off its children's views, the new child waits for MakeChildViews
  // like the others.
  if (FView != nullptr && !FChildViewsPending) AControl->CreateView(Views::ClientView(this));
  if (AControl->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  // A control taken off its form is no longer the form's active control, nor is anything inside
  // it: freed later, off the form, it could not tell the form, and the next focus change there
  // would send its exit to a freed control.
  if (auto* win = dynamic_cast<TWinControl*>(AControl); win != nullptr)
    if (TCustomForm* form = GetParentForm(); form != nullptr)
      if (TWinControl* active = form->ActiveControl(); active != nullptr && win->ContainsControl(active))
        form->SetActiveControl(nullptr);
  // Focus held inside the removed window is dropped only when it has a handle, since without one
  // it cannot hold the focus.
  if (auto* win = dynamic_cast<TWinControl*>(AControl); win != nullptr && win->HandleAllocated()) {
    HWND focus = GetFocus();
    if (focus != nullptr && (focus == win->FHandle || win->ContainsControl(FindControl(focus)))) {
      WindowFocus::Drop();
    }
  }
  FControls.erase(it);
  AControl->FParent = nullptr;
  // The removed control loses its view; it gets a new one if it is inserted under a parent that
  // has a view.
  AControl->DestroyView();
  if (AControl->FAlign != alNone) Realign();
}

// Walks up from Control through its parents; a control contains itself, and nullptr is contained
// by nothing.
bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* c = Control; c != nullptr; c = c->FParent)
    if (c == this) return true;
  return false;
}

// FAligning stops re-entry while SetBounds calls below send WM_SIZE and request alignment again;
// the guard clears it on exit, even if a child throws.
void TWinControl::Realign() {
  if (FAligning) return;
  FAligning = true;
  struct Aligning {
    bool& flag;
    ~Aligning() { flag = false; }
  } aligning{FAligning};
  TRect r = ClientRect();
  AdjustClientRect(r);
  AlignControls(nullptr, r);
  // A copy is walked so that anchored children that reparent or reorder during the move do not
  // break the loop.
  for (TControl* c : std::vector<TControl*>(FControls))
    if (c->FAlign == alNone) c->AnchorToParent();
}

// ARect shrinks as each edge control takes its strip. In a 200 by 100 area with a 20-high top bar
// and a 50-wide left panel, the panel gets (0, 20, 50, 80) and the client fill gets (50, 20, 150,
// 80). Every alClient control gets the same remaining rectangle, and hidden controls take no
// space.
void TWinControl::AlignControls(TControl* /*AControl*/, TRect& ARect) {
  // Top and bottom first, then left and right in what remains, then the client fill.
  const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign a : order) {
    for (TControl* c : FControls) {
      if (c->FAlign != a || !c->FVisible) continue;
      switch (a) {
        case alTop:
          c->SetBounds(ARect.Left, ARect.Top, ARect.Width(), c->FHeight);
          ARect.Top += c->FHeight;
          break;
        case alBottom:
          c->SetBounds(ARect.Left, ARect.Bottom - c->FHeight, ARect.Width(), c->FHeight);
          ARect.Bottom -= c->FHeight;
          break;
        case alLeft:
          c->SetBounds(ARect.Left, ARect.Top, c->FWidth, ARect.Height());
          ARect.Left += c->FWidth;
          break;
        case alRight:
          c->SetBounds(ARect.Right - c->FWidth, ARect.Top, c->FWidth, ARect.Height());
          ARect.Right -= c->FWidth;
          break;
        case alClient:
          // Sizes are clipped at 0 when the edge controls already take more than the whole area.
          c->SetBounds(ARect.Left, ARect.Top, std::max(0, ARect.Width()), std::max(0, ARect.Height()));
          break;
        default:
          break;
      }
    }
  }
}

void TWinControl::Resize() {
  // Children are placed before OnResize runs, so a handler sees the new layout.
  Realign();
  TControl::Resize();
}

void TWinControl::VisibleChanged() {
  if (!Visible()) {
    HWND focus = GetFocus();
    // A window being hidden gives up the focus if it holds it or a control inside it does.
    if (focus != nullptr && FHandle != nullptr && ContainsControl(FindControl(focus))) WindowFocus::Drop();
  }
  TControl::VisibleChanged();
}

bool TWinControl::Focused() const { return FHandle != nullptr && GetFocus() == FHandle; }

// A control can take the focus only when it and every ancestor are visible and enabled.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  // Inside a form the focus goes through the form, so the form keeps track of its active control;
  // a form or a parentless window asks the window system directly.
  if (TCustomForm* form = GetParentForm(); form != nullptr && form != this) {
    form->FocusControl(this);
    return;
  }
  ::SetFocus(Handle());
}

// Depth first: each windowed child is followed at once by its own children. A negative TabOrder
// sorts after every other, and stable_sort keeps the list order among ties.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  std::vector<TWinControl*> children;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) children.push_back(w);
  std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) {
    int ta = a->TabOrder < 0 ? 1 << 30 : a->TabOrder;
    int tb = b->TabOrder < 0 ? 1 << 30 : b->TabOrder;
    return ta < tb;
  });
  for (TWinControl* w : children) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

// With CurControl missing from the list, start stays -1, so moving forward starts at the first
// entry and moving back at the last. Coming back round to CurControl gives nullptr. With three
// entries, starting at the first and moving back, the entries tried are the third, then the
// second.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)] == CurControl) start = i;
  int i = start;
  for (int step = 0; step < n; ++step) {
    if (GoForward) i = (i + 1) % n; else i = (i <= 0 ? n : i) - 1;
    TWinControl* w = list[static_cast<size_t>(i)];
    if (w == CurControl) return nullptr;
    if ((!CheckTabStop || w->TabStop) && (!CheckParent || w->Parent() == this) && w->CanFocus()) return w;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // The parent check is off, so the focus may move into nested containers.
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false)) next->SetFocus();
}

// Hands the message to each child in turn and stops at the first that sets a non-zero Result; the
// children are walked over a copy of the list.
void TWinControl::Broadcast(TMessage& Message) {
  for (TControl* c : std::vector<TControl*>(FControls)) {
    c->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: case WM_CHAR:
      HandleKeyMessage(Message);
      return;
    case WM_SETFOCUS:
      // The form learns that this control has the focus before default handling runs.
      if (TCustomForm* form = GetParentForm(); form != nullptr && form != this) form->ControlGotFocus(this);
      DefaultHandler(Message);
      return;
    case WM_KILLFOCUS:
      DefaultHandler(Message);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    case WM_COMMAND:
      // A child's notification goes back to the child, which acts on its own changes.
      if (TWinControl* source = FindControl(reinterpret_cast<HWND>(Message.LParam));
          source != nullptr && source->Parent() == this) {
        Message.Result = source->Perform(CN_COMMAND, Message.WParam, Message.LParam);
        return;
      }
      TControl::WndProc(Message);
      return;
    default:
      TControl::WndProc(Message);
  }
}

void TWinControl::NotifyParent(Word Code) {
  // The notification code rides in the high word of WParam, as WM_COMMAND carries it.
  const WPARAM wparam = static_cast<WPARAM>(Code) << 16;
  // Only windows talk to windows; asking for a handle here would make one for a control still
  // under construction, before its own window set-up can run.
  if (!HandleAllocated() || Parent() == nullptr || !Parent()->HandleAllocated()) {
    // Without both windows, the control handles its own notification as if the parent had passed
    // it back.
    Perform(CN_COMMAND, wparam, reinterpret_cast<LPARAM>(FHandle));
    return;
  }
  SendMessage(Parent()->FHandle, WM_COMMAND, wparam, reinterpret_cast<LPARAM>(FHandle));
}

// The entry point for messages from the window system. Registered subclasses see the message
// first, and any exception is shown through the application instead of leaving the message loop.
void TWinControl::MainWndProc(TMessage& Message) {
  try {
    if (FHandle != nullptr) WindowSubclasses::Notify(FHandle, Message);
    if (WindowProc) {
      auto proc = WindowProc;
      proc(Message);
    } else {
      WndProc(Message);
    }
  } catch (const std::exception& e) {
    Application->HandleException(this, e);
  }
}

// The key handlers may change the key or set it to 0; a zeroed key gets no default handling, so a
// handler can swallow a key press.
void TWinControl::HandleKeyMessage(TMessage& Message) {
  if (Message.Msg == WM_CHAR) {
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    Message.WParam = static_cast<unsigned char>(key);
    if (key != 0) DefaultHandler(Message);
    return;
  }
  Word key = static_cast<Word>(Message.WParam);
  // The modifier state is read from the keyboard rather than from the message.
  TShiftState shift = KeyboardStateToShiftState();
  if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN)
    KeyDown(key, shift);
  else
    KeyUp(key, shift);
  Message.WParam = key;
  if (key != 0) DefaultHandler(Message);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::CreateView(QWidget* ParentView) {
  if (View() != nullptr) return;
  TControl::CreateView(ParentView);
  if (View() == nullptr) return;
  if (DefersChildViews()) {
    FChildViewsPending = true;
    return;
  }
  for (TControl* c : FControls) c->CreateView(Views::ClientView(this));
}

void TWinControl::MakeChildViews() {
  if (!FChildViewsPending || View() == nullptr) return;
  FChildViewsPending = false;
  for (TControl* c : FControls) c->CreateView(Views::ClientView(this));
}

void TWinControl::DestroyView() {
  FChildViewsPending = false;
  for (TControl* c : FControls) c->DestroyView();
  TControl::DestroyView();
}

void TWinControl::UpdateView() { TControl::UpdateView(); }

// ---------------------------------------------------------------------------------------
// Painted controls

namespace {
// Paints with Canvas standing in for the control's canvas for the duration of the call.
template <typename PaintFn>
void PaintOn(TCanvas*& slot, TCanvas* canvas, PaintFn paint) {
  // The slot is put back when the call ends, even when paint throws, so nested paints each restore
  // what they found.
  struct Restore {
    TCanvas*& slot;
    TCanvas* saved;
    ~Restore() { slot = saved; }
  } restore{slot, slot};
  slot = canvas;
  paint();
}
}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintTo(TCanvas* ACanvas) { Perform(WM_PAINT, reinterpret_cast<WPARAM>(ACanvas), 0); }

// The client area is painted through a canvas moved in by the edge width and clipped to the
// inside. With an edge of 2 and a width of 100, the clip is 96 wide. The edge is then drawn with
// an unmoved canvas over the whole control.
void TCustomControl::PaintWindowTo(TCanvas* ACanvas) {
  QPainter* painter = ACanvas->Painter();
  if (painter == nullptr) return;
  const int edge = ClientEdgeWidth();
  painter->save();
  painter->translate(edge, edge);
  painter->setClipRect(QRect(0, 0, std::max(0, Width() - 2 * edge), std::max(0, Height() - 2 * edge)),
                       Qt::IntersectClip);
  {
    TCanvas client(painter);
    PaintTo(&client);
  }
  painter->restore();
  TCanvas window(painter);
  Perform(WM_NCPAINT, reinterpret_cast<WPARAM>(&window), 0);
}

// Two rings of one-pixel lines: the outer uses the button shadow and highlight colours, the inner
// the dark shadow and light colours, so the area looks sunken.
void TCustomControl::PaintClientEdge(TCanvas* ACanvas) {
  if (ClientEdgeWidth() <= 0) return;
  const int r = Width() - 1, b = Height() - 1;
  auto corner = [ACanvas](TColor TopLeft, TColor BottomRight, int L, int T, int R, int B) {
    ACanvas->Pen()->SetStyle(psSolid);
    ACanvas->Pen()->SetWidth(1);
    ACanvas->Pen()->SetColor(TopLeft);
    ACanvas->Polyline({TPoint{L, B}, TPoint{L, T}, TPoint{R, T}});
    ACanvas->Pen()->SetColor(BottomRight);
    ACanvas->Polyline({TPoint{R, T}, TPoint{R, B}, TPoint{L - 1, B}});
  };
  corner(clBtnShadow, clBtnHighlight, 0, 0, r, b);
  corner(cl3DDkShadow, cl3DLight, 1, 1, r - 1, b - 1);
}

void TCustomControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
    // A message without a canvas paints nothing; otherwise Paint runs with FCanvas set to the
    // given canvas for the call.
    if (canvas != nullptr) PaintOn(FCanvas, canvas, [this] { Paint(); });
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_NCPAINT) {
    if (auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam)) PaintClientEdge(canvas);
    Message.Result = 0;
    return;
  }
  TWinControl::WndProc(Message);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::PaintTo(TCanvas* ACanvas) { PaintOn(FCanvas, ACanvas, [this] { Paint(); }); }

// Finds the control under a screen point: the nearest widget up from the one at the point that is
// bound to a control, then a windowless child drawn on it, then, unless disabled ones are allowed,
// the nearest enabled ancestor.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  TControl* found = nullptr;
  for (QWidget* w = QApplication::widgetAt(QPoint(Pos.X, Pos.Y)); w != nullptr && found == nullptr;
       w = w->parentWidget())
    found = Views::ControlOf(w);
  if (auto* window = dynamic_cast<TWinControl*>(found)) {
    // A windowless child without a view of its own is found in its parent's client area; the
    // last placed lies on top.
    const TPoint p = window->ScreenToClient(Pos);
    for (int i = window->ControlCount() - 1; i >= 0; --i) {
      TControl* c = window->Controls(i);
      // Only windowless children without their own view are checked, since a child with its own
      // view is found as a widget.
      if (c->View() != nullptr || dynamic_cast<TWinControl*>(c) != nullptr || !c->Visible()) continue;
      if (p.X >= c->Left() && p.X < c->Left() + c->Width() && p.Y >= c->Top() && p.Y < c->Top() + c->Height()) {
        found = c;
        break;
      }
    }
  }
  while (found != nullptr && !AllowDisabled && !found->Enabled()) found = found->Parent();
  return found;
}

// Tells whether the character after the first single ampersand matches the key, case not counted.
// A doubled ampersand is a literal one and is skipped, so "Save && &Exit" matches the key E. Only
// the first marked character counts, and a trailing ampersand matches nothing.
bool IsAccel(Word VK, const String& Str) {
  for (size_t i = 0; i + 1 < Str.size(); ++i) {
    if (Str[i] != '&') continue;
    if (Str[i + 1] == '&') {
      ++i;
      continue;
    }
    // Keys of 256 and up never match, which also keeps them out of toupper.
    return VK < 256 && std::toupper(static_cast<unsigned char>(Str[i + 1])) == std::toupper(static_cast<int>(VK));
  }
  return false;
}
