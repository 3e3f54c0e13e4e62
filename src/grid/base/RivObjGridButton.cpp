// TRivGridButton, the office-look button of the grid's search footer, and its action link.
#include <algorithm>

#include "classlib/Math.h"
#include "classlib/Messages.h"
#include "classlib/WinApi.h"
#include "grid/base/RivObjControls.h"
#include "grid/base/RivStyleIF.h"
#include "grid/base/RivXPVS.h"
#include "grid/base/ZudAzudDraw.h"

namespace {

// One colour set per Look. SetLook copies each field onto the button field of the same role.
struct TLookColors {
  TColor Color, ColorTo, Hot, HotTo, Down, DownTo, Checked, CheckedTo, BorderDown, BorderHot;
};

// Indexed by Look. SetLook rejects values outside 0..6 before indexing, so the seven rows are the
// only ones read. Rows whose ColorTo is clNone give solid fills rather than gradients.
constexpr TLookColors kLooks[7] = {
    {0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE},
    {clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31},
    {0xFDEADA, 0xE4AE88, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {0xCFF0EA, 0x8CC0B1, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {0xECE2E1, 0xB39698, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone},
    {0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080},
};

// A fill of R in From, or the 16-step top-to-bottom gradient to To framed by Border.
void FillButton(TCanvas* Canvas, const TRect& R, TColor From, TColor To, TColor Border) {
  // A To of clNone means a solid fill. Rectangle fills with the brush and outlines with the pen,
  // so without a Border the pen takes From and the outline blends into the fill.
  if (To == clNone) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(From);
    Canvas->Pen()->SetColor(Border == clNone ? From : Border);
    Canvas->Rectangle(R);
  } else {
    // Horizontal false, so the 16 strips run from top to bottom.
    DrawButtonGradient(Canvas, From, To, false, R, 16, Border);
  }
}

// A negative By shrinks the rectangle. For example, Grown(Rect(0,0,22,23), -1) gives (1,1,21,22).
TRect Grown(const TRect& R, int By) { return Rect(R.Left - By, R.Top - By, R.Right + By, R.Bottom + By); }

// A copy of Value (nothing for nullptr) that draws with its bottom-left pixel's colour left out.
void CopyGlyph(TBitmap& Glyph, TBitmap* Value) {
  // A nullptr Value empties the bitmap. An empty glyph is what Paint and the glyph choosers test
  // for to fall back to Glyph.
  if (Value != nullptr)
    Glyph.Assign(Value);
  else
    Glyph.SetSize(0, 0);
  Glyph.SetTransparent(true);
}

}  // namespace

// ---- TRivGridButtonActionLink ----

TRivGridButtonActionLink::TRivGridButtonActionLink(TRivGridButton* AClient)
    : TControlActionLink(AClient), FClient(AClient) {}

// Checked is linked only for a grouped button with AllowAllUp whose Down already matches the
// action's Checked. A button with GroupIndex 0 never follows the action's Checked.
bool TRivGridButtonActionLink::IsCheckedLinked() const {
  return TControlActionLink::IsCheckedLinked() && FClient->GroupIndex() != 0 && FClient->AllowAllUp() &&
         FClient->Down() == CustomAction()->Checked();
}

// The group follows the action only while both already share the same group.
bool TRivGridButtonActionLink::IsGroupIndexLinked() const {
  return TControlActionLink::IsGroupIndexLinked() && FClient->GroupIndex() == CustomAction()->GroupIndex();
}

void TRivGridButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TRivGridButtonActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}

// ---- TRivGridButton ----

TRivGridButton::TRivGridButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FGlyph(std::make_unique<TBitmap>()),
      FGlyphDisabled(std::make_unique<TBitmap>()),
      FGlyphHot(std::make_unique<TBitmap>()),
      FGlyphDown(std::make_unique<TBitmap>()),
      FGlyphShade(std::make_unique<TBitmap>()) {
  // Default size 22 by 23.
  SetBounds(0, 0, 22, 23);
  // Capturing the mouse keeps MouseMove and MouseUp arriving after a press leaves the button,
  // which the FDragging tracking depends on.
  ControlStyle.Include(csCaptureMouse);
  // Double clicks are delivered, but DblClick passes them on only while the button is down.
  ControlStyle.Include(csDoubleClicks);
  ParentFont = true;
  // A button on a right-to-left parent lays out right to left.
  SetParentBiDiMode(true);
  // The base fill, used by the classic look and by the flat look while not hot.
  FColor = clBtnFace;
  // All five bitmaps draw transparent from the start, before any glyph is assigned.
  for (TBitmap* b : {FGlyph.get(), FGlyphDisabled.get(), FGlyphHot.get(), FGlyphDown.get(), FGlyphShade.get()})
    b->SetTransparent(true);
}

// The unique_ptr members free the five bitmaps and the action link.
TRivGridButton::~TRivGridButton() = default;

void TRivGridButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  // The broadcast makes every other button of the group take over this AllowAllUp (see
  // ButtonPressed).
  UpdateExclusive();
}

void TRivGridButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TRivGridButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Repaint();
}

void TRivGridButton::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Repaint();
}

void TRivGridButton::SetMargin(int Value) {
  // -1 means an automatic margin; values below -1 are ignored.
  if (Value == FMargin || Value < -1) return;
  FMargin = Value;
  Repaint();
}

void TRivGridButton::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Repaint();
}

void TRivGridButton::SetShowCaption(bool Value) {
  if (Value == FShowCaption) return;
  FShowCaption = Value;
  Repaint();
}

void TRivGridButton::SetRounded(bool Value) {
  // No equality check here, so each call repaints.
  FRounded = Value;
  Repaint();
}

void TRivGridButton::SetDropDownButton(bool Value) {
  FDropDownButton = Value;
  Repaint();
}

void TRivGridButton::SetDropDownMenu(TPopupMenu* Value) {
  FDropDownMenu = Value;
  // Registering lets Notification clear FDropDownMenu when the menu is destroyed.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TRivGridButton::SetStyle(TRivGridButtonStyle Value) {
  FStyle = Value;
  Repaint();
}

void TRivGridButton::SetShaded(bool Value) {
  FShaded = Value;
  // While loading, the shade is left for Loaded, once the streamed glyph is in place.
  if (Value && !ComponentState().Contains(csLoading)) {
    BuildShade();
    Repaint();
  }
}

void TRivGridButton::SetColorTo(TColor Value) {
  FColorTo = Value;
  Repaint();
}
void TRivGridButton::SetColorChecked(TColor Value) {
  FColorChecked = Value;
  Repaint();
}
void TRivGridButton::SetColorCheckedTo(TColor Value) {
  FColorCheckedTo = Value;
  Repaint();
}
void TRivGridButton::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  Repaint();
}

void TRivGridButton::SetAutoThemeAdapt(bool Value) {
  FAutoThemeAdapt = Value;
  // Turning adaptation off keeps the colours of the last adapted look.
  if (Value) ThemeAdapt();
}

void TRivGridButton::SetGlyph(TBitmap* Value) {
  CopyGlyph(*FGlyph, Value);
  // A disabled glyph is derived only while FDisabled is empty. Once filled, a later SetGlyph
  // leaves it as it is.
  if (FGlyphDisabled->Empty() && !FGlyph->Empty()) {
    // The disabled look: each pixel a light grey of its own brightness.
    const int w = FGlyph->Width(), h = FGlyph->Height();
    FGlyphDisabled->SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TColor c = FGlyph->Canvas()->Pixel(x, y);
        // The average brightness is halved and lifted by 96, so the greys span 96..223. For
        // example, white (255,255,255) gives 127+96 = 223 and black gives 96.
        const int grey =
            static_cast<int>(Round((GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3.0L)) / 2 + 96;
        FGlyphDisabled->Canvas()->SetPixel(x, y, RGB(grey, grey, grey));
      }
  }
  // Built in code, the button may get its glyph after loading: the shade follows it.
  if (FShaded) BuildShade();
  Repaint();
}

void TRivGridButton::SetGlyphHot(TBitmap* Value) {
  CopyGlyph(*FGlyphHot, Value);
  Repaint();
}

void TRivGridButton::SetGlyphDown(TBitmap* Value) {
  CopyGlyph(*FGlyphDown, Value);
  Repaint();
}

void TRivGridButton::SetGlyphDisabled(TBitmap* Value) {
  CopyGlyph(*FGlyphDisabled, Value);
  Repaint();
}

// The shade is the glyph's silhouette in clGray. Pixels matching the transparent key keep that
// colour, so only the glyph's shape draws.
void TRivGridButton::BuildShade() {
  if (FGlyph->Empty()) {
    FGlyphShade->SetSize(0, 0);
    return;
  }
  const int w = FGlyph->Width(), h = FGlyph->Height();
  // The bottom-left pixel is taken as the transparent key, the same pixel the glyph copies leave
  // out.
  const TColor transparent = FGlyph->Canvas()->Pixel(0, h - 1);
  FGlyphShade->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      FGlyphShade->Canvas()->SetPixel(x, y, FGlyph->Canvas()->Pixel(x, y) == transparent ? transparent : clGray);
}

void TRivGridButton::SetLook(int Value) {
  // Fields are set directly rather than through their setters, so only the single Repaint at the
  // end runs.
  if (Value < 0 || Value > 6) return;
  FLook = Value;
  const TLookColors& l = kLooks[Value];
  FColor = l.Color;
  FColorTo = l.ColorTo;
  FColorHot = l.Hot;
  FColorHotTo = l.HotTo;
  FColorDown = l.Down;
  FColorDownTo = l.DownTo;
  FColorChecked = l.Checked;
  FColorCheckedTo = l.CheckedTo;
  // Every look clears the normal border and forces the flat style. Only look 0 is rounded.
  FBorderColor = clNone;
  FBorderDownColor = l.BorderDown;
  FBorderHotColor = l.BorderHot;
  FFlat = true;
  FRounded = Value == 0;
  Repaint();
}

void TRivGridButton::ThemeAdapt() {
  // Schemes 1..3 map to looks 2..4. Without a theme the scheme is 0, which gives look 1.
  switch (CurrentXPScheme()) {
    case 1: SetLook(2); break;
    case 2: SetLook(3); break;
    case 3: SetLook(4); break;
    default: SetLook(1);
  }
}

void TRivGridButton::Loaded() {
  TGraphicControl::Loaded();
  // These were deferred while loading: the shade needs the streamed glyph, and the theme colours
  // must override the streamed ones.
  if (FShaded) BuildShade();
  if (FAutoThemeAdapt) ThemeAdapt();
}

void TRivGridButton::SetDown(bool Value) {
  // A plain, ungrouped push button can never stay down; only grouped or check-style buttons keep
  // Value.
  const bool value = (FGroupIndex != 0 || FStyle == tasCheck) ? Value : false;
  // A check button toggles freely and never tells a group.
  if (FStyle == tasCheck) {
    FDown = value;
    Repaint();
    return;
  }
  if (value == FDown) return;
  // A grouped button that is down cannot be raised unless AllowAllUp is set. For example, with
  // GroupIndex 3 and AllowAllUp false, SetDown(false) is ignored.
  if (FDown && !FAllowAllUp) return;
  FDown = value;
  if (value) {
    // Coming from bsDown, as during a click, the button already looks pressed, so no repaint is
    // needed.
    if (FState == bsUp) Repaint();
    FState = bsExclusive;
  } else {
    FState = bsUp;
    Repaint();
  }
  // Only going down is broadcast, so the other buttons of the group go up.
  if (value) UpdateExclusive();
}

void TRivGridButton::UpdateExclusive() {
  if (FGroupIndex == 0 || Parent() == nullptr) return;
  // The group travels in WParam and the sender in LParam. Each sibling's WndProc unpacks them into
  // ButtonPressed.
  TMessage msg{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(msg);
}

void TRivGridButton::ButtonPressed(int Group, TRivGridButton* Sender) {
  if (Group != FGroupIndex || Sender == this) return;
  // Another button of this group went down, so this one goes up and unchecks its action.
  if (Sender->Down() && FDown) {
    FDown = false;
    FState = bsUp;
    if (auto* action = dynamic_cast<TCustomAction*>(Action())) action->SetChecked(false);
    Repaint();
  }
  // Runs even when nothing went down, which is how SetAllowAllUp spreads one setting across the
  // group.
  FAllowAllUp = Sender->AllowAllUp();
}

void TRivGridButton::SetAction(TBasicAction* Value) {
  // A nullptr action drops the link; the button keeps the values it took from the action.
  if (Value == nullptr) {
    FActionLink.reset();
    return;
  }
  if (FActionLink == nullptr) FActionLink = std::make_unique<TRivGridButtonActionLink>(this);
  FActionLink->SetAction(Value);
  Value->FreeNotification(this);
  // While the action is still loading, CheckDefaults is true, so the button keeps values it
  // already has.
  ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

void TRivGridButton::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (action == nullptr) return;
  // With CheckDefaults, each value is taken only where the button still holds its default: an
  // empty caption, enabled, visible, group 0, up.
  if (!CheckDefaults || Caption().empty()) SetCaption(action->Caption());
  if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
  if (!CheckDefaults || Visible()) SetVisible(action->Visible());
  if (!CheckDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  if (!CheckDefaults || !FDown) SetDown(action->Checked());
}

void TRivGridButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // Clears references to a menu or action being destroyed, so Paint and Click never reach a freed
  // object.
  if (Operation != opRemove) return;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
  if (AComponent != nullptr && AComponent == Action()) FActionLink.reset();
}

void TRivGridButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  FDropDownPress = false;
  // The drop-down part is the rightmost 12 pixels, so a 22-pixel button counts X from 10 up.
  if (FDropDownButton && X >= Width() - 12) {
    // The drop-down part opens its menu and is no click of the button.
    FDropDownPress = true;
    FState = bsUp;
    if (OnDropDown) OnDropDown(this);
    if (FDropDownMenu != nullptr) {
      // The menu opens at the button's bottom-left corner, in screen coordinates.
      const TPoint p = ClientToScreen(Point(0, Height()));
      FDropDownMenu->Popup(p.X, p.Y);
    }
    return;
  }
  // A grouped button that is already down keeps its exclusive look; a check button always shows
  // the press.
  if (!FDown || FStyle == tasCheck) {
    FState = bsDown;
    Repaint();
  }
  // Marks a press in progress for MouseMove and MouseUp to track.
  FDragging = true;
}

void TRivGridButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) {
    // The entering may have been missed (the button was disabled or another held the mouse).
    if (!FMouseInControl) UpdateTracking();
    return;
  }
  const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
  // A down button keeps bsExclusive wherever the mouse is; an up one shows bsDown only while the
  // mouse is inside.
  TButtonState state = inside ? (FDown ? bsExclusive : bsDown) : (FDown ? bsExclusive : bsUp);
  // A down check button always shows pressed.
  if (FStyle == tasCheck && FDown) state = bsDown;
  if (state != FState) {
    FState = state;
    Repaint();
  }
}

void TRivGridButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  FDragging = false;
  const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
  // An ungrouped check button toggles on each release; a plain one returns to up.
  if (FGroupIndex == 0) {
    if (FStyle == tasCheck) SetDown(!FDown);
    FState = bsUp;
    if (inside && FState == bsUp) Repaint();
  } else if (inside) {
    // Subject to SetDown's rule: a down button stays down unless AllowAllUp is set.
    SetDown(!FDown);
    if (FDown) Repaint();
  } else if (FDown) {
    // A grouped press released outside leaves the button as it was.
    FState = bsExclusive;
  }
  // The class library fires Click for a release inside.
  UpdateTracking();
}

void TRivGridButton::Click() {
  // Swallows the click that follows a press on the drop-down part.
  if (FDropDownPress) {
    FDropDownPress = false;
    return;
  }
  // Without an OnClick handler, a linked action is executed instead of the base click.
  if (!OnClick && FActionLink != nullptr && FActionLink->Action() != nullptr)
    FActionLink->Execute();
  else
    TGraphicControl::Click();
}

void TRivGridButton::DblClick() {
  if (FDown) TGraphicControl::DblClick();
}

void TRivGridButton::EnabledChanged() {
  TGraphicControl::EnabledChanged();
  // Disabling drops the hot look; enabling checks whether the cursor is already over the button.
  if (!Enabled())
    FMouseInControl = false;
  else
    UpdateTracking();
  Repaint();
}

// Only a flat, enabled button tracks hovering.
void TRivGridButton::UpdateTracking() {
  if (!FFlat || !Enabled()) return;
  TPoint p;
  const bool over = GetCursorPos(p) && FindDragTarget(p, true) == this;
  // Goes through Perform so a missed entry or exit is handled like a real one in WndProc.
  if (over != FMouseInControl) Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TRivGridButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      // No hot look while any control holds the mouse capture. The enter and leave events still
      // fire.
      if (Enabled() && !FDragging && GetCapture() == nullptr) {
        FMouseInControl = true;
        Repaint();
      }
      if (OnMouseEnter) OnMouseEnter(this);
      break;
    case CM_MOUSELEAVE:
      if (Enabled() && !FDragging) {
        FMouseInControl = false;
        Repaint();
      }
      if (OnMouseLeave) OnMouseLeave(this);
      break;
    case CM_BUTTONPRESSED:
      // Broadcasts from anything but a TRivGridButton are ignored.
      if (auto* sender = dynamic_cast<TRivGridButton*>(reinterpret_cast<TObject*>(Message.LParam)))
        ButtonPressed(static_cast<int>(Message.WParam), sender);
      break;
    case CM_DIALOGCHAR:
      // The accelerator letter of the caption clicks the button. Result 1 marks it handled, and
      // the base WndProc is skipped.
      if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && Enabled() && Visible() && Parent() != nullptr &&
          Parent()->Showing()) {
        Click();
        Message.Result = 1;
        return;
      }
      break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
    case CM_SYSCOLORCHANGE:
      Repaint();
      break;
    case WM_THEMECHANGED:
    case CM_THEMECHANGED:
      if (FAutoThemeAdapt) ThemeAdapt();
      break;
    default: break;
  }
  // Every case except a handled accelerator also reaches the base class.
  TGraphicControl::WndProc(Message);
}

void TRivGridButton::LayoutGlyphAndCaption(TCanvas* Canvas, const TRect& R, TBitmap* Glyph, const String& Caption,
                                           TPoint& GlyphPos, TRect& TextBounds) const {
  // R is the content area after the frame. Glyph and caption positions are computed relative to it
  // and offset by R.Left and R.Top at the end.
  const int clientW = R.Width(), clientH = R.Height();
  const int glyphW = Glyph->Empty() ? 0 : Glyph->Width(), glyphH = Glyph->Empty() ? 0 : Glyph->Height();
  int textW = 0, textH = 0;
  if (!Caption.empty()) {
    TRect box = Rect(0, 0, clientW, 0);
    // DT_CALCRECT only measures the single-line caption; nothing is drawn.
    Canvas->DrawText(Caption, box, DT_SINGLELINE | DT_CALCRECT);
    textW = box.Width();
    textH = box.Height();
  }
  TButtonLayout layout = FLayout;
  // Right-to-left reading puts the glyph on the other side.
  if (BiDiMode() != bdLeftToRight) {
    if (layout == blGlyphLeft)
      layout = blGlyphRight;
    else if (layout == blGlyphRight)
      layout = blGlyphLeft;
  }
  const bool across = layout == blGlyphLeft || layout == blGlyphRight;
  // Across the layout each part is centred.
  TPoint glyph, text;
  if (across) {
    glyph.Y = (clientH - glyphH + 1) / 2;
    text.Y = (clientH - textH + 1) / 2;
  } else {
    glyph.X = (clientW - glyphW + 1) / 2;
    text.X = (clientW - textW + 1) / 2;
  }
  // Along it: Margin and Spacing -1 split the free space in three, Margin -1 centres the pair,
  // Spacing -1 puts the caption half way into what the glyph leaves.
  const int space = across ? clientW : clientH;
  const int g = across ? glyphW : glyphH;
  const int t = across ? textW : textH;
  int margin = FMargin;
  // Spacing counts only when both a glyph and a caption are present.
  int spacing = (glyphW == 0 || textW == 0) ? 0 : FSpacing;
  if (margin == -1) {
    if (spacing == -1) {
      // With both set to -1, the same sizes give (80-56)/3 = 8: the glyph at 8, the caption at 32,
      // and 8 pixels left at the right.
      margin = (space - (g + t)) / 3;
      spacing = margin;
    } else {
      // For example, with width 80, glyph 16, caption 40 and spacing 4: margin = (80-60+1)/2 = 10,
      // the glyph sits at X 10 and the caption at 10+16+4 = 30.
      margin = (space - (g + spacing + t) + 1) / 2;
    }
  } else if (spacing == -1) {
    spacing = (space - (margin + g) - t) / 2;
  }
  switch (layout) {
    case blGlyphLeft:
      glyph.X = margin;
      text.X = glyph.X + glyphW + spacing;
      break;
    case blGlyphRight:
      glyph.X = clientW - margin - glyphW;
      text.X = glyph.X - spacing - textW;
      break;
    case blGlyphTop:
      glyph.Y = margin;
      text.Y = glyph.Y + glyphH + spacing;
      break;
    case blGlyphBottom:
      glyph.Y = clientH - margin - glyphH;
      text.Y = glyph.Y - spacing - textH;
      break;
  }
  // Alone, the glyph keeps to the top-left corner.
  GlyphPos = Caption.empty() ? Point(R.Left, R.Top) : Point(R.Left + glyph.X, R.Top + glyph.Y);
  TextBounds = Bounds(R.Left + text.X, R.Top + text.Y, textW, textH);
}

void TRivGridButton::Paint() {
  TCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // Disabling ends any press in progress, and re-enabling restores the exclusive or up state.
  if (!Enabled()) {
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  }
  if (FStyle == tasCheck && FDown) FState = bsDown;
  const bool designing = ComponentState().Contains(csDesigning);
  const bool pressed = FState == bsDown || FState == bsExclusive;
  TRect r = ClientRect();
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  const bool hot = FMouseInControl && Enabled() && !designing;
  if (FFlat) {
    // A one-pixel inset for the rounded corners, and when there is no down border.
    if (FBorderDownColor == clNone || FRounded) r = Grown(r, -1);
    if (!hot) {
      if (FStyle == tasCheck && FDown) {
        const TColor pen = FBorderDownColor == clNone ? FColorChecked : FBorderDownColor;
        FillButton(canvas, r, FColorChecked, FColorCheckedTo, pen);
      } else {
        TColor border = FDown ? FBorderDownColor : FBorderColor;
        if (FRounded) border = clNone;
        // The gradient gets a frame only when ColorTo is set; a solid fill outlines itself in its
        // own colour.
        FillButton(canvas, r, Color(), FColorTo, FColorTo == clNone ? clNone : border);
      }
      if (FBorderColor != clNone) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetColor(FBorderColor);
        // The outline is drawn one pixel outside the inset rectangle, over the edge left by the
        // inset.
        if (FRounded)
          canvas->RoundRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1, 8, 8);
        else
          canvas->Rectangle(r);
      }
    } else {
      TColor from = FColorHot, to = FColorHotTo, pen = FBorderHotColor;
      if (FState == bsDown) {
        from = FColorDown;
        to = FColorDownTo;
        pen = FBorderDownColor;
      } else if (FStyle == tasCheck && FDown) {
        from = FColorChecked;
        to = FColorCheckedTo;
        pen = FBorderDownColor;
      }
      if (FRounded) pen = clNone;
      FillButton(canvas, r, from, to, pen);
      if (FRounded) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetColor(FState == bsDown ? FBorderDownColor : FBorderHotColor);
        canvas->RoundRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1, 8, 8);
      }
      // The separator line sits 12 pixels from the right, the same width MouseDown uses for the
      // drop-down part.
      if (FDropDownButton) {
        canvas->Pen()->SetColor(FState == bsDown ? FBorderDownColor : FBorderHotColor);
        canvas->MoveTo(r.Right - 12, r.Top);
        canvas->LineTo(r.Right - 12, r.Bottom);
      }
    }
    r = Grown(r, -1);
  } else if (AutoXPStyle && IsWinXPOrLater() && IsComCtl6() &&
             DrawThemePart(Parent() != nullptr && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr,
                           canvas, "button", BP_PUSHBUTTON, pressed ? PBS_PRESSED : hot ? PBS_HOT : PBS_NORMAL, r)) {
    // The automatic XP look: the platform's push button while themes are on.
    r = Grown(r, -2);
  } else {
    // The classic push button, its frame taken off the rectangle.
    FillRectColor(canvas, r, Color());
    // Classic bevel: highlight at the top and left, shadow at the bottom and right, swapped while
    // pressed.
    canvas->Pen()->SetColor(pressed ? clBtnShadow : clBtnHighlight);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Right - 1, r.Top);
    canvas->Pen()->SetColor(pressed ? clBtnHighlight : clBtnShadow);
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Bottom - 1);
    r = Grown(r, -2);
  }
  // A pressed classic button moves its content 1 pixel down and right. A hot, shaded flat button
  // lifts it 1 pixel up and left, above its shade.
  int offset = 0;
  if (!FFlat && pressed)
    offset = 1;
  else if (FFlat && hot && FShaded && FState != bsDown)
    offset = -1;
  // A grouped button that is down gets the checked colour over the content area, grown by one
  // pixel.
  if (FState == bsExclusive && (!FFlat || !hot)) {
    const TRect checked = Grown(r, 1);
    if (FColorCheckedTo == clNone)
      FillRectColor(canvas, checked, FColorChecked);
    else
      DrawButtonGradient(canvas, FColorChecked, FColorCheckedTo, false, checked, 16, clNone);
  }
  if (FDropDownButton) {
    // The triangle is centred 6 pixels from the right, and the caption area loses those 12 pixels.
    DrawDownTriangle(canvas, r.Right - 6, (r.Top + r.Bottom) / 2 - 1, Font()->Color());
    r.Right -= 12;
  }

  // Disabled, down and hot glyphs are used only when set; otherwise Glyph draws.
  TBitmap* glyph = FGlyph.get();
  if (!Enabled()) {
    if (!FGlyphDisabled->Empty()) glyph = FGlyphDisabled.get();
  } else if (pressed) {
    if (!FGlyphDown->Empty()) glyph = FGlyphDown.get();
  } else if (hot && !FGlyphHot->Empty()) {
    glyph = FGlyphHot.get();
  }
  // A hidden caption lays out as an empty one, so the glyph goes to the top-left corner.
  const String caption = FShowCaption ? Caption() : String();
  canvas->Font()->Assign(Font());
  TPoint glyphPos;
  TRect textBounds;
  LayoutGlyphAndCaption(canvas, Rect(r.Left + offset, r.Top + offset, r.Right + offset, r.Bottom + offset), glyph,
                        caption, glyphPos, textBounds);
  if (!glyph->Empty()) {
    // The shade draws 2 pixels down and right, so with the -1 lift the glyph sits 3 pixels off its
    // shade.
    if (hot && FShaded && Enabled() && FState != bsDown && !FGlyphShade->Empty())
      FGlyphShade->Draw(canvas, Bounds(glyphPos.X + 2, glyphPos.Y + 2, glyph->Width(), glyph->Height()));
    glyph->Draw(canvas, Bounds(glyphPos.X, glyphPos.Y, glyph->Width(), glyph->Height()));
  }
  if (!caption.empty()) {
    canvas->Brush()->SetStyle(bsClear);
    TRect box = textBounds;
    // Moves the caption back down and right by a pixel, cancelling the -1 lift for the text.
    if (FFlat && hot && FShaded && !pressed) box = Rect(box.Left + 1, box.Top + 1, box.Right + 1, box.Bottom + 1);
    const uint32_t format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    // Disabled text is embossed: a highlight copy one pixel down and right, then the shadow colour
    // on top.
    if (!Enabled()) {
      canvas->Font()->SetColor(clBtnHighlight);
      TRect shadow = Rect(box.Left + 1, box.Top + 1, box.Right + 1, box.Bottom + 1);
      canvas->DrawText(caption, shadow, format);
      canvas->Font()->SetColor(clBtnShadow);
    }
    canvas->DrawText(caption, box, format);
  }
}
