/*
 * Implements the grid's search footer. The constructor creates the find box and buttons as the
 * panel's children and loads their pictures. It lays them out and routes the box's Enter keys and
 * the buttons' clicks to the panel's own notify events, which the grid handles. Typing in the box
 * turns the find and highlight buttons on or off. The layout is mirrored whenever the grid reads
 * right to left, and it is redone when the window is created, when the reading order changes, and
 * on each resize in that mode. A focus arriving at the panel is passed on to the find box through
 * a posted message.
 */
#include "grid/tools/SearchPanel.h"

#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Exceptions.h"
#include "classlib/Messages.h"
#include "classlib/WinApi.h"
#include "grid/base/RivObjControls.h"
#include "grid/dropdowns/RivDropDownDraw.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/GridPaintTypes.h"

// ---- TRetEdit ----

void TRetEdit::WndProc(TMessage& Message) {
  // Enter is the edit's own, not the dialog's default button.
  if (Message.Msg == WM_GETDLGCODE) {
    // The inherited call runs first so its own dialog code is kept. Adding DLGC_WANTALLKEYS then
    // keeps the dialog from taking Enter.
    TEdit::WndProc(Message);
    Message.Result |= DLGC_WANTALLKEYS;
    return;
  }
  if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_RETURN) {
    // GetKeyState is negative while Ctrl is held, so Ctrl+Enter goes back and Enter goes forward.
    if (GetKeyState(VK_CONTROL) < 0) {
      if (OnCtrlReturn) OnCtrlReturn(this);
    } else if (OnReturn) {
      OnReturn(this);
    }
    Message.WParam = 0;  // handled: the view does not edit it
    Message.Result = 0;
    return;
  }
  // The characters that Enter and Ctrl+Enter produce (13 and 10) still reach OnKeyPress, but they
  // are swallowed, so the box never inserts them.
  if (Message.Msg == WM_CHAR && (Message.WParam == 13 || Message.WParam == 10)) {
    char key = static_cast<char>(Message.WParam);
    if (OnKeyPress) OnKeyPress(this, key);
    Message.WParam = 0;
    Message.Result = 0;
    return;
  }
  TEdit::WndProc(Message);
}

// ---- TSearchPanel ----

namespace {
// Because this throws, FGrid is never null once construction succeeds.
TRivErodovOzar* GridOf(TComponent* AOwner) {
  auto* grid = dynamic_cast<TRivErodovOzar*>(AOwner);
  if (grid == nullptr) throw EInvalidCast("Invalid class typecast");
  return grid;
}
}  // namespace

TSearchPanel::TSearchPanel(TComponent* AOwner) : TPanel(AOwner), FGrid(GridOf(AOwner)) {
  SetBevelOuter(bvNone);
  // Follows the grid's reading order, so that a change of it lays the controls out again.
  SetParentBiDiMode(true);
  FEdit = new TRetEdit(this);
  FExitButton = new TRivGridButton(this);
  FForwardButton = new TRivGridButton(this);
  FBackwardButton = new TRivGridButton(this);
  FHiliteButton = new TRivGridButton(this);
  FMatchCase = new TRivCheckBox(this);
  for (TControl* c : std::initializer_list<TControl*>{FExitButton, FEdit, FForwardButton, FBackwardButton, FHiliteButton,
                                                      FMatchCase})
    c->SetParent(this);
  // These stay disabled until the box holds text (see EditChanged).
  FForwardButton->SetEnabled(false);
  FBackwardButton->SetEnabled(false);
  FHiliteButton->SetEnabled(false);
  // As a check button alone in group 1, with AllowAllUp, the highlight button toggles down and up
  // on each click.
  FHiliteButton->SetStyle(tasCheck);
  FHiliteButton->SetAllowAllUp(true);
  FHiliteButton->SetGroupIndex(1);
  FExitButton->ParentFont = false;
  FExitButton->SetShowCaption(false);
  FMatchCase->SetTransparent(true);
  // The pictures of the buttons (the close button has nothing else to show).
  RegisterGridPaintResources();
  const auto glyph = [](const char* Name) {
    auto b = std::make_unique<TBitmap>();
    b->LoadFromResourceName(Name);
    return b;
  };
  FExitButton->SetGlyph(glyph("ROZCLOSE").get());
  FExitButton->SetGlyphHot(glyph("ROZCLOSEH").get());
  FExitButton->SetGlyphDown(glyph("ROZCLOSED").get());
  FForwardButton->SetGlyphDisabled(glyph("ROZARDOWND").get());
  FForwardButton->SetGlyph(glyph("ROZARDOWN").get());
  FBackwardButton->SetGlyphDisabled(glyph("ROZARUPD").get());
  FBackwardButton->SetGlyph(glyph("ROZARUP").get());
  FHiliteButton->SetGlyphDisabled(glyph("ROZHID").get());
  FHiliteButton->SetGlyph(glyph("ROZHI").get());
  LayoutControls(RightToLeftLayout());

  FEdit->OnChange = [this](TObject*) { EditChanged(); };
  // Enter searches forward and Ctrl+Enter backward, the same as the two buttons.
  FEdit->OnReturn = [this](TObject*) {
    if (OnForwardClick) OnForwardClick(this);
  };
  FEdit->OnCtrlReturn = [this](TObject*) {
    if (OnBackwardClick) OnBackwardClick(this);
  };
  FForwardButton->OnClick = [this](TObject*) {
    if (OnForwardClick) OnForwardClick(this);
  };
  FBackwardButton->OnClick = [this](TObject*) {
    if (OnBackwardClick) OnBackwardClick(this);
  };
  FExitButton->OnClick = [this](TObject*) {
    if (OnExitClick) OnExitClick(this);
  };
  FHiliteButton->OnClick = [this](TObject*) {
    if (OnHighLightClick) OnHighLightClick(this);
  };
}

QWidget* TSearchPanel::MakeView(QWidget* ParentView) { return TControl::MakeView(ParentView); }

bool TSearchPanel::RightToLeftLayout() const { return FGrid != nullptr && FGrid->UseRightToLeftAlignment(); }

void TSearchPanel::Resize() {
  TPanel::Resize();
  if (RightToLeftLayout()) LayoutControls(true);
}

// In a right-to-left layout, left = Width - W - L. For example, with a panel 500 wide, the edit (L
// 25, W 110) lands at 365.
void TSearchPanel::LayoutControls(bool RightToLeft) {
  auto place = [&](TControl* C, int L, int T, int W, int H) {
    if (RightToLeft) L = Width() - W - L;
    C->SetBounds(L, T, W, H);
  };
  place(FExitButton, 5, 7, 14, 14);
  // The edit keeps its own height, and takes 21 while it has none.
  place(FEdit, 25, 6, 110, FEdit->Height() > 0 ? FEdit->Height() : 21);
  // A hidden button gets zero height; it keeps its slot.
  place(FForwardButton, 140, 5, 90, FForwardButton->Visible() ? 23 : 0);
  place(FBackwardButton, 235, 5, 90, FBackwardButton->Visible() ? 23 : 0);
  place(FHiliteButton, 330, 5, 90, FHiliteButton->Visible() ? 23 : 0);
  const int matchWidth = FMatchCase->Width() > 0 ? FMatchCase->Width() : 100;
  // When the highlight button is hidden, the match-case box moves into its slot at 330.
  place(FMatchCase, FHiliteButton->Visible() ? 425 : 330, 8, matchWidth, FMatchCase->Visible() ? 18 : 0);
}

namespace {
// Posted: moving the focus from inside a focus change would start another.
constexpr UINT kFocusFindBox = WM_USER + 0x144;
}  // namespace

void TSearchPanel::WndProc(TMessage& Message) {
  if (Message.Msg == kFocusFindBox) {
    // By the time the message arrives the focus may have gone elsewhere; only a panel that still
    // holds it passes it on.
    if (Focused() && FEdit->CanFocus()) FEdit->SetFocus();
    return;
  }
  TPanel::WndProc(Message);
  // The grid turned to the other reading order while the strip shows.
  if (Message.Msg == CM_BIDIMODECHANGED) LayoutControls(RightToLeftLayout());
  if (Message.Msg == WM_SETFOCUS) PostMessage(Handle(), kFocusFindBox, 0, 0);
}

void TSearchPanel::CreateWnd() {
  TPanel::CreateWnd();
  // The layout runs again once the window exists, before the grid hears of the new footer.
  LayoutControls(RightToLeftLayout());
  if (FGrid->OnCreatedSearchFooter) FGrid->OnCreatedSearchFooter(FGrid);
}

void TSearchPanel::EditChanged() {
  // All three buttons follow the box together: enabled with text, disabled when it is empty.
  const bool hasText = !FEdit->Text().empty();
  FForwardButton->SetEnabled(hasText);
  FBackwardButton->SetEnabled(hasText);
  FHiliteButton->SetEnabled(hasText);
  if (OnEditChange) OnEditChange(this);
}

void TSearchPanel::SetColorTo(TColor Value) {
  FColorTo = Value;
  Invalidate();
}

void TSearchPanel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  // clNone means no gradient, so the panel is filled flat in its own colour.
  if (FColorTo == clNone) {
    canvas->Brush()->SetColor(Color());
    canvas->Pen()->SetColor(Color());
    canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  } else {
    FillGradientRect(canvas, Color(), FColorTo, 32, r, false);
  }
  // A line in the grid's line colour along the top edge separates the strip from the grid.
  canvas->Pen()->SetColor(FGrid->GridLineColor());
  canvas->MoveTo(0, 0);
  canvas->LineTo(Width(), 0);
}
