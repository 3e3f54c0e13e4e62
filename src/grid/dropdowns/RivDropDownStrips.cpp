/*
 * Builds and paints the header and footer strips of a drop-down pop-up. Button definitions and
 * appearance settings are collection-backed persistent objects. A strip keeps its own copy of the
 * settings, refreshed from the attached drop-down by AttachDropDown, and the appearance's OnChange
 * keeps its visibility and height in step. Buttons are real TRivButton controls built from the
 * drop-down's button collection by CreateButtons. That collection is reachable only once a
 * drop-down is attached, so RebuildButtons must come after AttachDropDown. The header and footer
 * subclasses choose the settings, the button area, the border edges and the click event; the
 * footer also handles a size grip.
 */
#include "grid/dropdowns/RivDropDownStrips.h"

#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/ImgList.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivDropDownDraw.h"

// ---------------------------------------------------------------------------------------------
// Button definitions

void THeaderButton::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<THeaderButton*>(Source);
  if (src == nullptr) {
    TCollectionItem::Assign(Source);
    return;
  }
  FCaption = src->FCaption;
  FImageIndex = src->FImageIndex;
  FEnabled = src->FEnabled;
  FHeight = src->FHeight;
  FWidth = src->FWidth;
  // Changed is raised once, after every field is copied, rather than once per field.
  Changed(false);
}

void THeaderButton::SetCaption(const String& Value) {
  // Each setter notifies only on a real change, so repeated identical writes raise no Changed.
  if (FCaption == Value) return;
  FCaption = Value;
  Changed(false);
}

void THeaderButton::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Changed(false);
}

void THeaderButton::SetWidth(int Value) {
  if (FWidth == Value) return;
  FWidth = Value;
  Changed(false);
}

void TFooterButton::Assign(TPersistent* Source) {
  // The modal result is copied first, so the Changed raised by the base Assign already sees it. A
  // non-footer source leaves it untouched.
  if (auto* src = dynamic_cast<TFooterButton*>(Source)) FModalResult = src->FModalResult;
  THeaderButton::Assign(Source);
}

// ---------------------------------------------------------------------------------------------
// Settings

TDropDownStripAppearance::TDropDownStripAppearance(TComponent* AOwner)
    : FOwner(AOwner), FFont(std::make_unique<TFont>()) {}

TDropDownStripAppearance::~TDropDownStripAppearance() = default;

TPersistent* TDropDownStripAppearance::GetOwner() const { return FOwner; }

void TDropDownStripAppearance::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // OnChange is hooked by the owning strip, which re-reads its visibility and height.
  if (OnChange) OnChange(this);
}

void TDropDownStripAppearance::ButtonsChanged() {
  if (OnButtonsChanged) OnButtonsChanged(this);
}

void TDropDownStripAppearance::AssignColors(TDropDownStripAppearance* Source) {
  // Only the colour, font and gradient fields are copied, and a null source is ignored.
  if (Source == nullptr) return;
  FColorTo = Source->FColorTo;
  FColor = Source->FColor;
  FBorderColor = Source->FBorderColor;
  FFont->Assign(Source->FFont.get());
  FGradientDirection = Source->FGradientDirection;
}

void TDropDownStripAppearance::CopyFrom(TDropDownStripAppearance* Source) {
  FHeight = Source->FHeight;
  FBorderWidth = Source->FBorderWidth;
  FImageIndex = Source->FImageIndex;
  FCaption = Source->FCaption;
  FColorTo = Source->FColorTo;
  FColor = Source->FColor;
  FBorderColor = Source->FBorderColor;
  FFont->Assign(Source->FFont.get());
  FGradientDirection = Source->FGradientDirection;
  FButtonAlignment = Source->FButtonAlignment;
  ButtonItems()->Assign(Source->ButtonItems());
  // Visibility is set last, so the single OnChange it may raise fires after every other field is
  // in place. When Visible is unchanged, no OnChange fires at all, even if the height changed.
  SetVisible(Source->FVisible);
}

THeaderAppearance::THeaderAppearance(TComponent* AOwner)
    : TDropDownStripAppearance(AOwner), FButtons(std::make_unique<THeaderButtons>(AOwner)) {
  FFont->SetName("Tahoma");
  // Edits to the button collection are reported through ButtonsChanged, which raises
  // OnButtonsChanged.
  FButtons->OnChange = [this](TObject*) { ButtonsChanged(); };
}

THeaderAppearance::~THeaderAppearance() = default;

void THeaderAppearance::Assign(TPersistent* Source) {
  // Only a THeaderAppearance is accepted; any other source is ignored without calling a base
  // Assign.
  if (auto* src = dynamic_cast<THeaderAppearance*>(Source)) CopyFrom(src);
}

TFooterAppearance::TFooterAppearance(TComponent* AOwner)
    : TDropDownStripAppearance(AOwner), FButtons(std::make_unique<TFooterButtons>(AOwner)) {
  FButtons->OnChange = [this](TObject*) { ButtonsChanged(); };
}

TFooterAppearance::~TFooterAppearance() = default;

void TFooterAppearance::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFooterAppearance*>(Source);
  if (src == nullptr) return;
  FSizeGrip = src->FSizeGrip;
  CopyFrom(src);
}

// ---------------------------------------------------------------------------------------------
// TDropDownStrip

TDropDownStrip::TDropDownStrip(TComponent* AOwner, std::unique_ptr<TDropDownStripAppearance> Appearance)
    : TCustomControl(AOwner), FAppearance(std::move(Appearance)), FButtonList(std::make_unique<TDbgList>()) {
  ControlStyle = {csAcceptsControls, csClickEvents, csDoubleClicks};
  // Setting Visible on the appearance shows or hides the strip and reapplies its height.
  FAppearance->OnChange = [this](TObject*) { AppearanceChanged(); };
}

TDropDownStrip::~TDropDownStrip() { FButtonList->Clear(); }

void TDropDownStrip::AppearanceChanged() {
  SetVisible(FAppearance->Visible());
  SetHeight(FAppearance->Height());
}

void TDropDownStrip::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // The free notification makes Notification clear FImages if the image list is destroyed while
  // attached.
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages != nullptr) FImages->FreeNotification(this);
  Invalidate();
}

void TDropDownStrip::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FRivDropDown) FRivDropDown = nullptr;
  // Walking backwards keeps the remaining indexes valid while entries are deleted.
  for (int i = FButtonList->Count() - 1; i >= 0; --i)
    if (FButtonList->Get(i) == AComponent) FButtonList->Delete(i);
}

void TDropDownStrip::AttachDropDown(TRivCustomDropDown* DropDown) {
  // The free notification moves only when the drop-down actually changes. The images and settings
  // below are refreshed on every call.
  if (FRivDropDown != DropDown) {
    if (FRivDropDown != nullptr) FRivDropDown->RemoveFreeNotification(this);
    FRivDropDown = DropDown;
    if (FRivDropDown != nullptr) FRivDropDown->FreeNotification(this);
  }
  SetImages(DropDown != nullptr ? DropDown->Images() : nullptr);
  // DropDownSettings is virtual, so a header copies the drop-down's header settings and a footer
  // copies its footer settings. Buttons are not rebuilt here.
  if (DropDown != nullptr) FAppearance->Assign(DropDownSettings());
  Invalidate();
}

void TDropDownStrip::RebuildButtons() {
  // CreateButtons reads the drop-down's settings, so nothing happens until a drop-down is
  // attached.
  if (FRivDropDown != nullptr) CreateButtons();
}

TCollection* TDropDownStrip::Buttons() const {
  // Button definitions come from the drop-down's own settings, not from the strip's copy in
  // FAppearance.
  TDropDownStripAppearance* settings = FRivDropDown != nullptr ? DropDownSettings() : nullptr;
  return settings != nullptr ? settings->ButtonItems() : nullptr;
}

bool TDropDownStrip::DropDownFramed() const {
  // A framed drop-down already draws an outer border, and PaintBorder then draws only the edge
  // facing the list.
  return FRivDropDown != nullptr && FRivDropDown->DropDownBorderWidth() > 0 &&
         FRivDropDown->DropDownBorderColor() != clNone;
}

void TDropDownStrip::ClearButtons() {
  // The strip deletes the buttons it created with new and then empties the list.
  for (int i = FButtonList->Count() - 1; i >= 0; --i) delete static_cast<TRivButton*>(FButtonList->Get(i));
  FButtonList->Clear();
}

void TDropDownStrip::SetUpButton(TRivButton* Button, TCollectionItem* Item) {
  // The item comes from a header or footer button collection; TFooterButton derives from
  // THeaderButton, so both casts work. FRivDropDown must be attached.
  auto* def = static_cast<THeaderButton*>(Item);
  Button->SetAppearance(FRivDropDown->ButtonAppearance());
  Button->SetCaption(def->Caption());
  Button->SetImages(FImages);
  Button->SetImageIndex(def->ImageIndex());
  Button->SetEnabled(def->Enabled());
}

void TDropDownStrip::CreateButtons() {
  TCollection* buttons = Buttons();
  if (buttons == nullptr || FRivDropDown == nullptr) return;
  ClearButtons();
  const TRect area = ButtonArea();
  const int maxHeight = area.Height();
  for (int i = 0; i < buttons->Count(); ++i) {
    auto* def = static_cast<THeaderButton*>(buttons->Items(i));
    auto* button = new TRivButton(this);
    button->SetParent(this);
    SetUpButton(button, def);
    button->AutoSizeToText();
    // A definition's positive Width or Height overrides the auto size, and the height is capped at
    // the button area. For a header 25 px high, the area is 20 px, so a definition height of 30
    // becomes 20.
    int w = def->Width() > 0 ? def->Width() : button->Width();
    int h = def->Height() > 0 ? def->Height() : button->Height();
    button->SetBounds(button->Left(), button->Top(), w, std::min(h, maxHeight));
    // Tag records the collection index that ButtonClick later reports.
    button->Tag = i;
    button->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
    FButtonList->Add(button);
  }
  LayoutButtons();
}

void TDropDownStrip::LayoutButtons() {
  const TRect area = ButtonArea();
  // Right-aligned buttons are placed from the right edge leftwards, so the first definition ends
  // up rightmost. Buttons abut with no gaps.
  int x = FAppearance->ButtonAlignment() == baRight ? area.Right : area.Left;
  for (int i = 0; i < FButtonList->Count(); ++i) {
    auto* button = static_cast<TRivButton*>(FButtonList->Items(i));
    // The vertical position is halved against area.Bottom, not the area height, with area.Top as
    // the floor. For Top 2, Bottom 22 and a 16 px button: max(2, 3) = 3.
    const int top = std::max(area.Top, (area.Bottom - button->Height()) / 2);
    if (FAppearance->ButtonAlignment() == baRight) {
      x -= button->Width();
      button->SetBounds(x, top, button->Width(), button->Height());
    } else {
      button->SetBounds(x, top, button->Width(), button->Height());
      x += button->Width();
    }
  }
}

void TDropDownStrip::UpdateButtons() {
  TCollection* buttons = Buttons();
  for (int i = 0; i < FButtonList->Count(); ++i) {
    auto* button = static_cast<TRivButton*>(FButtonList->Items(i));
    if (FRivDropDown != nullptr) button->SetAppearance(FRivDropDown->ButtonAppearance());
    button->SetImages(FImages);
    // Definitions are matched to buttons by index. Sizes come only from AutoSizeToText here; a
    // definition's fixed Width or Height is applied only by CreateButtons.
    if (buttons != nullptr && i < buttons->Count()) {
      auto* def = static_cast<THeaderButton*>(buttons->Items(i));
      button->SetCaption(def->Caption());
      button->SetImageIndex(def->ImageIndex());
      button->SetEnabled(def->Enabled());
    }
    button->AutoSizeToText();
  }
  LayoutButtons();
}

void TDropDownStrip::Resize() {
  TCustomControl::Resize();
  // The layout depends on the client width, so it is redone whenever the strip is resized.
  LayoutButtons();
}

void TDropDownStrip::ButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TRivButton*>(Sender);
  if (button == nullptr) return;
  ReportClick(static_cast<int>(button->Tag));
}

// A handler for OnDrawBackGround replaces the fill and the border. With both colours clNone,
// nothing is filled.
void TDropDownStrip::PaintBackdrop(TCanvas* ACanvas, TRect Area) {
  if (OnDrawBackGround) {
    OnDrawBackGround(this, ACanvas, Area);
    return;
  }
  TDropDownStripAppearance* a = FAppearance.get();
  if (a->ColorTo() == clNone) {
    if (a->Color() != clNone) {
      ACanvas->Brush()->SetColor(a->Color());
      ACanvas->FillRect(Area);
    }
  } else {
    FillGradientRect(ACanvas, a->Color(), a->ColorTo(), 80, Area, a->GradientDirection() == gdHorizontal);
  }
  if (a->BorderColor() != clNone && a->BorderWidth() > 0) PaintBorder(ACanvas, Area);
}

void TDropDownStrip::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  // Here the handler takes over the whole strip, so the caption is skipped as well.
  if (OnDrawBackGround) {
    OnDrawBackGround(this, c, r);
    return;
  }
  PaintBackdrop(c, r);
  const int bw = FAppearance->BorderWidth();
  // The caption area is inset by the border width on every side.
  PaintCaption(c, Rect(r.Left + bw, r.Top + bw, r.Right - bw, r.Bottom - bw));
}

void TDropDownStrip::PaintCaption(TCanvas* ACanvas, TRect Content) {
  TDropDownStripAppearance* a = FAppearance.get();
  if (a->ImageIndex() >= 0 && FImages != nullptr) {
    FImages->Draw(ACanvas, Content.Left + 4, Content.Top + (Content.Height() - FImages->Height()) / 2, a->ImageIndex());
    Content.Left += FImages->Width() + 8;
  }
  String caption = a->Caption();
  // OnGetText may replace the caption; an empty result draws no text, though the image is already
  // drawn.
  if (OnGetText) OnGetText(this, caption);
  if (caption.empty()) return;
  if (FButtonList->Count() > 0) {
    auto* last = static_cast<TRivButton*>(FButtonList->Items(FButtonList->Count() - 1));
    // The text stops 2 px left of the last button in the list. With right alignment, that is the
    // leftmost button.
    Content.Right = last->Left() - 2;
  }
  ACanvas->Font()->Assign(a->Font());
  ACanvas->Brush()->SetStyle(bsClear);
  TSize size;
  DrawHTMLText(ACanvas, caption, Content, FImages, false, nullptr, size);
  // A measuring pass comes first so the text can be centred vertically. For a 24 px area and 14 px
  // of text, the top moves down 5 px.
  if (size.cy < Content.Height()) Content.Top += (Content.Height() - size.cy) / 2;
  DrawHTMLText(ACanvas, caption, Content, FImages, true, nullptr, size);
}

// ---------------------------------------------------------------------------------------------
// TRivHeader

TRivHeader::TRivHeader(TComponent* AOwner)
    : TDropDownStrip(AOwner, std::make_unique<THeaderAppearance>(AOwner)) {
  // The header ignores changes to its button collection.
  FAppearance->OnButtonsChanged = [](TObject*) {};
}

TDropDownStripAppearance* TRivHeader::DropDownSettings() const {
  return FRivDropDown != nullptr ? FRivDropDown->DropDownHeader() : nullptr;
}

TRect TRivHeader::ButtonArea() const {
  TRect r = ClientRect();
  // The bottom is inset one pixel more than the other sides.
  return Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 3);
}

void TRivHeader::PaintBorder(TCanvas* ACanvas, TRect R) {
  const TDropDownStripAppearance* a = FAppearance.get();
  ACanvas->Pen()->SetWidth(a->BorderWidth());
  ACanvas->Pen()->SetColor(a->BorderColor());
  // The bottom line is always drawn. The other three sides are drawn only when the drop-down draws
  // no frame of its own.
  ACanvas->MoveTo(R.Left, R.Bottom - 1);
  ACanvas->LineTo(R.Right, R.Bottom - 1);
  if (!DropDownFramed()) {
    ACanvas->MoveTo(R.Left, R.Bottom - 1);
    ACanvas->LineTo(R.Left, R.Top);
    ACanvas->LineTo(R.Right - 1, R.Top);
    ACanvas->LineTo(R.Right - 1, R.Bottom - 1);
  }
  ACanvas->Pen()->SetWidth(1);
  // An inner 1 px outline in 20% border colour and 80% white is drawn above the bottom border.
  ACanvas->Pen()->SetColor(BlendColor(a->BorderColor(), clWhite, 20));
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->Rectangle(R.Left, R.Top, R.Right, R.Bottom - a->BorderWidth());
}

void TRivHeader::ReportClick(int ButtonIndex) {
  if (FRivDropDown != nullptr && FRivDropDown->OnDropDownHeaderButtonClick)
    FRivDropDown->OnDropDownHeaderButtonClick(FRivDropDown, ButtonIndex);
}

// ---------------------------------------------------------------------------------------------
// TRivFooter

TRivFooter::TRivFooter(TComponent* AOwner)
    : TDropDownStrip(AOwner, std::make_unique<TFooterAppearance>(AOwner)) {
  // The footer captures the mouse on press, and the size grip code below releases that capture.
  ControlStyle.Include(csCaptureMouse);
}

TDropDownStripAppearance* TRivFooter::DropDownSettings() const {
  return FRivDropDown != nullptr ? FRivDropDown->DropDownFooter() : nullptr;
}

bool TRivFooter::SizeGripShown() const {
  // The grip needs the footer's SizeGrip setting, an attached drop-down and a sizeable drop-down
  // pop-up.
  return FooterAppearance()->SizeGrip() && FRivDropDown != nullptr && FRivDropDown->DropDownSizeable();
}

TRect TRivFooter::ButtonArea() const {
  TRect r = ClientRect();
  // 14 px on the right are kept free of buttons for the grip.
  return Rect(r.Left + 2, r.Top + 2, SizeGripShown() ? r.Right - 14 : r.Right - 2, r.Bottom - 2);
}

void TRivFooter::SetUpButton(TRivButton* Button, TCollectionItem* Item) {
  TDropDownStrip::SetUpButton(Button, Item);
  Button->SetRivDropDown(FRivDropDown);
  // Footer buttons also carry the drop-down and a modal result.
  Button->SetModalResult(static_cast<TFooterButton*>(Item)->ModalResult());
}

void TRivFooter::PaintBorder(TCanvas* ACanvas, TRect R) {
  const TDropDownStripAppearance* a = FAppearance.get();
  ACanvas->Pen()->SetWidth(a->BorderWidth());
  ACanvas->Pen()->SetColor(a->BorderColor());
  // This mirrors the header's border: the top line is always drawn, facing the list.
  ACanvas->MoveTo(R.Left, R.Top);
  ACanvas->LineTo(R.Right, R.Top);
  if (!DropDownFramed()) {
    ACanvas->MoveTo(R.Left, R.Top);
    ACanvas->LineTo(R.Left, R.Bottom);
    ACanvas->LineTo(R.Right - 1, R.Bottom);
    ACanvas->LineTo(R.Right - 1, R.Top);
  }
  ACanvas->Pen()->SetWidth(1);
  ACanvas->Pen()->SetColor(BlendColor(a->BorderColor(), clWhite, 20));
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->Rectangle(R.Left, R.Top + a->BorderWidth(), R.Right, R.Bottom);
}

void TRivFooter::Paint() {
  TDropDownStrip::Paint();
  // No grip is drawn when a background handler painted the strip or when the grip is hidden.
  if (OnDrawBackGround || !SizeGripShown()) return;
  TCanvas* c = Canvas();
  const int bw = FAppearance->BorderWidth();
  const TRect grip = Rect(Width() - bw - 16, 1, Width() - bw - 1, Height());
  // Six dots in a right triangle: three at the bottom, two above, one on top.
  const int dots[][2] = {{4, 0}, {8, 0}, {12, 0}, {8, 4}, {12, 4}, {12, 8}};
  for (const auto& d : dots) {
    const int x = grip.Left + d[0];
    const int y = grip.Bottom - 5 - d[1];
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    // Each dot is a 2x2 border-coloured square drawn over a white square shifted one pixel right
    // and down. A dot offset of {12, 0} puts it at grip.Left+12, Height-5.
    c->FillRect(Rect(x + 1, y + 1, x + 3, y + 3));
    c->Brush()->SetColor(FAppearance->BorderColor());
    c->FillRect(Rect(x, y, x + 2, y + 2));
  }
}

void TRivFooter::ReportClick(int ButtonIndex) {
  if (FRivDropDown != nullptr && FRivDropDown->OnDropDownFooterButtonClick)
    FRivDropDown->OnDropDownFooterButtonClick(FRivDropDown, ButtonIndex);
}

bool TRivFooter::InGripZone(int X, int Y) const { return X > Width() - 12 && Y > Height() - 15; }

void TRivFooter::RestoreCursor() { Screen->SetCursor(FOldCursor); }

void TRivFooter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TDropDownStrip::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !SizeGripShown() || !InGripZone(X, Y)) return;
  TCustomForm* popup = GetParentForm();
  if (popup == nullptr) return;
  // Capture is released, and a bottom-right border press is sent to the pop-up form so the window
  // system runs its own resize drag.
  ReleaseCapture();
  const TPoint p = ClientToScreen(TPoint{X, Y});
  popup->Perform(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTBOTTOMRIGHT), MakeLParam(p.X, p.Y));
}

void TRivFooter::MouseMove(TShiftState Shift, int X, int Y) {
  TDropDownStrip::MouseMove(Shift, X, Y);
  if (SizeGripShown() && InGripZone(X, Y)) {
    if (TCustomForm* popup = GetParentForm()) {
      const TPoint p = ClientToScreen(TPoint{X, Y});
      // The result of this hit test is discarded; the sizing cursor is set directly below.
      popup->Perform(WM_NCHITTEST, 0, MakeLParam(p.X, p.Y));
    }
    Screen->SetCursor(crSizeNWSE);
  } else {
    RestoreCursor();
  }
}

void TRivFooter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TDropDownStrip::MouseUp(Button, Shift, X, Y);
  RestoreCursor();
}

void TRivFooter::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      // The cursor is saved only when it is not the sizing one, so RestoreCursor never brings the
      // sizing cursor back.
      if (Screen->Cursor() != crSizeNWSE) FOldCursor = Screen->Cursor();
      break;
    case CM_MOUSELEAVE:
      RestoreCursor();
      break;
    default:
      break;
  }
  TDropDownStrip::WndProc(Message);
}
