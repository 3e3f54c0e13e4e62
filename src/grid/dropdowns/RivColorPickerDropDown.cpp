// The colour picker drop-down: its list colours, the content of each selection style, choosing,
// keys and the wheel, and the edit painted with a box and a text for the selected colour.
#include "grid/dropdowns/RivColorPickerDropDown.h"

#include <algorithm>
#include <initializer_list>

#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/ExtCtrls.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivChoiceMoves.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivPickerPopup.h"
#include "grid/dropdowns/RivListKeys.h"
#include "grid/dropdowns/RivTypeAhead.h"
#include "grid/dropdowns/RivDropDownStrips.h"

namespace {

struct NamedColor {
  const char* name;
  TColor color;
};

const NamedColor kDefaultColors[] = {{"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},
                                     {"Olive", 0x008080},  {"Navy", 0x800000},   {"Purple", 0x800080},
                                     {"Teal", 0x808000},   {"Gray", 0x808080},   {"Silver", 0xC0C0C0},
                                     {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
                                     {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
                                     {"White", 0xFFFFFF}};

String HtmlText(TColor C) {
  const TColor rgb = ColorToRGB(C);
  return "#" + IntToHex(GetRValue(rgb), 2) + IntToHex(GetGValue(rgb), 2) + IntToHex(GetBValue(rgb), 2);
}

// The web colour names (blue byte first, as colours are held); where two names share a value the
// first one listed is the name shown.
const NamedColor kWebColors[] = {
    {"aliceblue", 0xFFF8F0}, {"antiquewhite", 0xD7EBFA}, {"aqua", 0xFFFF00}, {"aquamarine", 0xD4FF7F},
    {"azure", 0xFFFFF0}, {"beige", 0xDCF5F5}, {"bisque", 0xC4E4FF}, {"black", 0x000000},
    {"blanchedalmond", 0xCDEBFF}, {"blue", 0xFF0000}, {"blueviolet", 0xE22B8A}, {"brown", 0x2A2AA5},
    {"burlywood", 0x87B8DE}, {"cadetblue", 0xA09E5F}, {"chartreuse", 0x00FF7F}, {"chocolate", 0x1E69D2},
    {"coral", 0x507FFF}, {"cornflowerblue", 0xED9564}, {"cornsilk", 0xDCF8FF}, {"crimson", 0x3C14DC},
    {"darkblue", 0x8B0000}, {"darkcyan", 0x8B8B00}, {"darkgoldenrod", 0x0B86B8}, {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400}, {"darkkhaki", 0x6BB7BD}, {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x2F6B55}, {"darkorange", 0x008CFF}, {"darkorchid", 0xCC3299}, {"darkred", 0x00008B},
    {"darksalmon", 0x7A96E9}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x8B3D48},
    {"darkslategray", 0x4F4F2F}, {"darkturquoise", 0xD1CE00}, {"darkviolet", 0xD30094},
    {"deeppink", 0x9314FF}, {"deepskyblue", 0xFFBF00}, {"dimgray", 0x696969}, {"dodgerblue", 0xFF901E},
    {"firebrick", 0x2222B2}, {"floralwhite", 0xF0FAFF}, {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xFFF8F8}, {"gold", 0x00D7FF}, {"goldenrod", 0x20A5DA},
    {"gray", 0x808080}, {"green", 0x008000}, {"greenyellow", 0x2FFFAD}, {"honeydew", 0xF0FFF0},
    {"hotpink", 0xB469FF}, {"indianred", 0x5C5CCD}, {"indigo", 0x82004B}, {"ivory", 0xF0FFFF},
    {"khaki", 0x8CE6F0}, {"lavender", 0xFAE6E6}, {"lavenderblush", 0xF5F0FF}, {"lawngreen", 0x00FC7C},
    {"lemonchiffon", 0xCDFAFF}, {"lightblue", 0xE6D8AD}, {"lightcoral", 0x8080F0}, {"lightcyan", 0xFFFFE0},
    {"lightgoldenrodyellow", 0xD2FAFA}, {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xC1B6FF}, {"lightsalmon", 0x7AA0FF}, {"lightseagreen", 0xAAB220},
    {"lightskyblue", 0xFACE87}, {"lightslategray", 0x998877}, {"lightsteelblue", 0xDEC4B0},
    {"lightyellow", 0xE0FFFF}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32}, {"linen", 0xE6F0FA},
    {"maroon", 0x000080}, {"mediumaquamarine", 0xAACD66}, {"mediumblue", 0xCD0000},
    {"mediumorchid", 0xD355BA}, {"mediumpurple", 0xDB7093}, {"mediumseagreen", 0x71B33C},
    {"mediumslateblue", 0xEE687B}, {"mediumspringgreen", 0x9AFA00}, {"mediumturquoise", 0xCCD148},
    {"mediumvioletred", 0x8515C7}, {"midnightblue", 0x701919}, {"mintcream", 0xFAFFF5},
    {"mistyrose", 0xE1E4FF}, {"moccasin", 0xB5E4FF}, {"navajowhite", 0xADDEFF}, {"navy", 0x800000},
    {"oldlace", 0xE6F5FD}, {"olive", 0x008080}, {"olivedrab", 0x238E6B}, {"orange", 0x00A5FF},
    {"orangered", 0x0045FF}, {"orchid", 0xD670DA}, {"palegoldenrod", 0xAAE8EE}, {"palegreen", 0x98FB98},
    {"paleturquoise", 0xEEEEAF}, {"palevioletred", 0x9370DB}, {"papayawhip", 0xD5EFFF},
    {"peachpuff", 0xB9DAFF}, {"peru", 0x3F85CD}, {"pink", 0xCBC0FF}, {"plum", 0xDDA0DD},
    {"powderblue", 0xE6E0B0}, {"purple", 0x800080}, {"red", 0x0000FF}, {"rosybrown", 0x8F8FBC},
    {"royalblue", 0xE16941}, {"saddlebrown", 0x13458B}, {"salmon", 0x7280FA}, {"sandybrown", 0x60A4F4},
    {"seagreen", 0x578B2E}, {"seashell", 0xEEF5FF}, {"sienna", 0x2D52A0}, {"silver", 0xC0C0C0},
    {"skyblue", 0xEBCE87}, {"slateblue", 0xCD5A6A}, {"slategray", 0x908070}, {"snow", 0xFAFAFF},
    {"springgreen", 0x7FFF00}, {"steelblue", 0xB48246}, {"tan", 0x8CB4D2}, {"teal", 0x808000},
    {"thistle", 0xD8BFD8}, {"tomato", 0x4763FF}, {"turquoise", 0xD0E040}, {"violet", 0xEE82EE},
    {"wheat", 0xB3DEF5}, {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5}, {"yellow", 0x00FFFF},
    {"yellowgreen", 0x32CD9A}
};

// The web name of a colour; colours without one by their HTML notation.
String WebName(TColor C) {
  const TColor rgb = ColorToRGB(C);
  for (const NamedColor& n : kWebColors)
    if (n.color == rgb) return n.name;
  return HtmlText(C);
}

}  // namespace

// ---- List colours --------------------------------------------------------------------------------

void TColorItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Changed(false);
}

void TColorItem::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed(false);
}

void TColorItem::Assign(TPersistent* Source) {
  if (auto* o = dynamic_cast<TColorItem*>(Source)) {
    FCaption = o->FCaption;
    FColor = o->FColor;
    Enabled = o->Enabled;
    Hint = o->Hint;
    return;
  }
  TCollectionItem::Assign(Source);
}

// ---- Construction --------------------------------------------------------------------------------

TRivColorPickerDropDown::TRivColorPickerDropDown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner),
      FColors(std::make_unique<TColorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)) {
  // Colours taken away from under the list choice take the choice and its colour with them, so
  // the keys start again at the first colour and a refilled list shows no choice never made.
  FColors->OnChange = [this](TObject*) {
    if (FItemIndex < FColors->Count()) return;
    FItemIndex = -1;
    FSelectedColor = clNone;
    Invalidate();
  };
}

TRivColorPickerDropDown::~TRivColorPickerDropDown() {
  if (FKeyTimer != nullptr) FKeyTimer->SetEnabled(false);
}

void TRivColorPickerDropDown::AfterConstruction() {
  TRivCustomDropDown::AfterConstruction();
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  FKeyTimer = CreateTypeAheadTimer(this, FCurSearch);
  SetDropDownHeight(200);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  Cursor = crArrow;
}

// A picker starts without colours. None is ever placed on a form being designed: a component's
// design state is set only after it is made (SetDesigning), and nothing in the program sets it,
// so there is no first window of a designed picker to fill with these colours on its own.
void TRivColorPickerDropDown::AddDefaultColors() {
  for (const NamedColor& n : kDefaultColors) {
    TColorItem* item = FColors->Add();
    item->SetCaption(n.name);
    item->SetColor(n.color);
  }
}

void TRivColorPickerDropDown::SetShowText(bool Value) {
  if (FShowText == Value) return;
  FShowText = Value;
  Invalidate();
}

// ---- The choice ----------------------------------------------------------------------------------

void TRivColorPickerDropDown::SetItemIndex(int Value) {
  if (Value >= FColors->Count()) return;
  FItemIndex = Value;
  if (Value >= 0) FSelectedColor = FColors->Items(Value)->Color();
  Invalidate();
  if (OnSelect) OnSelect(this);
}

void TRivColorPickerDropDown::SetSelectedColor(TColor Value) {
  if (FSelectedColor == Value) return;
  FSelectedColor = Value;
  int found = -1;
  for (int i = 0; i < FColors->Count() && found < 0; ++i)
    if (FColors->Items(i)->Color() == Value) found = i;
  // A colour no list colour has is no list choice.
  if (found >= 0 || FItemIndex >= 0) SetItemIndex(found);
  Invalidate();
}

void TRivColorPickerDropDown::SelectFirst() { MoveChoice(*this, TChoiceMove::First, FColors->Count()); }
void TRivColorPickerDropDown::SelectLast() { MoveChoice(*this, TChoiceMove::Last, FColors->Count()); }
void TRivColorPickerDropDown::SelectNext() { MoveChoice(*this, TChoiceMove::Next, FColors->Count()); }
void TRivColorPickerDropDown::SelectPrevious() { MoveChoice(*this, TChoiceMove::Previous, FColors->Count()); }

String TRivColorPickerDropDown::SelectedColorDisplayText() {
  if (FColorSelectionStyle == csList && FItemIndex >= 0)
    return FItemIndex < FColors->Count() ? FColors->Items(FItemIndex)->Caption() : String();
  if (FSelectedColor == clNone) return "";
  const TColor rgb = ColorToRGB(FSelectedColor);
  switch (ColorValueText) {
    case cvtHex: return IntToHex(FSelectedColor, 6);
    case cvtWebName: return WebName(FSelectedColor);
    case cvtRGB:
      return "Red:" + IntToStr(GetRValue(rgb)) + ",Green:" + IntToStr(GetGValue(rgb)) + ",Blue:" + IntToStr(GetBValue(rgb));
    case cvtHTML: return HtmlText(FSelectedColor);
    default: return "";
  }
}

// ---- The pop-up content --------------------------------------------------------------------------

TControl* TRivColorPickerDropDown::PrepareContent() {
  if (DropDownForm() == nullptr) return nullptr;
  TControl* content = nullptr;
  switch (FColorSelectionStyle) {
    case csList:
      if (MakePickerSelector(this, FItemSelector, stColor)) FItemSelector->UpdateSelectorPanel();
      content = FItemSelector;
      break;
    case csDiscrete:
      if (FColorSelector == nullptr) {
        FColorSelector = New<TCustomColorSelector>(this);
        FColorSelector->SetParent(DropDownForm());
        FColorSelector->FillDefaultPalette();
      }
      FColorSelector->SetItemsPosition();
      content = FColorSelector;
      break;
    case csColorCube:
      if (FColorCubePanel == nullptr) {
        FColorCubePanel = New<TRivColorCubePanel>(this);
        FColorCubePanel->SetParent(DropDownForm());
      }
      content = FColorCubePanel;
      break;
    case csSpectrum:
      if (FSpectrumPanel == nullptr) {
        FSpectrumPanel = New<TRivColorSpectrumPanel>(this);
        FSpectrumPanel->SetParent(DropDownForm());
      }
      content = FSpectrumPanel;
      break;
  }
  content->SetBounds(0, 0, content->Width(), content->Height());
  if (auto* win = dynamic_cast<TWinControl*>(content)) win->SetColor(DropDownColor());
  SetDropDownControl(content);
  return content;
}

void TRivColorPickerDropDown::HideOthers(TControl* Keep) {
  for (TControl* c : std::initializer_list<TControl*>{FItemSelector, FColorSelector, FColorCubePanel, FSpectrumPanel})
    if (c != nullptr && c != Keep) c->Hide();
  if (Keep != nullptr) Keep->Show();
}

void TRivColorPickerDropDown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  PrepareContent();
}

void TRivColorPickerDropDown::PlaceDropDownControl() {
  TRivCustomDropDown::PlaceDropDownControl();
  if (FColorSelectionStyle != csList && DropDownForm() != nullptr) DropDownForm()->SetSizeable(false);
}

void TRivColorPickerDropDown::ConfigureItemSelector() {
  if (FItemSelector == nullptr) return;
  FItemSelector->SetColorBoxHeight(ColorBoxHeight);
  FItemSelector->SetColorBoxWidth(ColorBoxWidth);
  TPickerSelectorLoad load;
  load.Columns = Columns;
  load.Layout = Layout;
  load.Appearance = FItemAppearance.get();
  load.Count = FColors->Count();
  load.Fill = [this](int i, TSelectorItem* item) { FillItemSelector(i, item); };
  load.ItemIndex = FItemIndex;
  load.OnItemSelect = [this](TObject*) { ListSelect(); };
  LoadPickerSelector(this, FItemSelector, load);
  FItemSelector->ShowHint = ShowHint;
}

// One selector item per list colour.
void TRivColorPickerDropDown::FillItemSelector(int Index, TSelectorItem* Item) {
  TColorItem* c = FColors->Items(Index);
  Item->SetCaption(c->Caption());
  Item->SetColor(c->Color());
  Item->Hint = c->Hint;
}

void TRivColorPickerDropDown::DrawColorItem(TObject*, TCanvas* Canvas, TRect R, int Index) {
  OnDrawColor(this, Canvas, R, Index);
}

void TRivColorPickerDropDown::CubeSelect(TObject*) { PanelSelect(FColorCubePanel->SelectedColor()); }

void TRivColorPickerDropDown::SpectrumSelect(TObject*) { PanelSelect(FSpectrumPanel->SelectedColor); }

void TRivColorPickerDropDown::DoBeforeDropDown() {
  TRivCustomDropDown::DoBeforeDropDown();
  LoadContent();
}

// The content of the current style made ready to choose from, at every opening and at a change
// of style while the pop-up is up: its choice handler, the colour it starts from and its layout.
void TRivColorPickerDropDown::LoadContent() {
  TControl* content = PrepareContent();
  HideOthers(content);
  switch (FColorSelectionStyle) {
    case csList:
      ConfigureItemSelector();
      FItemSelector->OnDrawItem =
          OnDrawColor ? TDrawItemEvent([this](TObject* S, TCanvas* C, TRect R, int I) { DrawColorItem(S, C, R, I); })
                      : TDrawItemEvent();
      break;
    case csDiscrete:
      FColorSelector->OnItemSelect = nullptr;
      FColorSelector->SetSelectedColor(FSelectedColor);
      FColorSelector->SetItemsPosition();
      FColorSelector->OnItemSelect = [this](TObject*) { DiscreteSelect(); };
      FColorSelector->SetItemColorStyle(SelectionColorStyle());
      break;
    case csColorCube:
      FColorCubePanel->SetSelectedColor(FSelectedColor);
      FColorCubePanel->InitCubeCells();
      FColorCubePanel->Reset();
      FColorCubePanel->OnSelect = [this](TObject* Sender) { CubeSelect(Sender); };
      break;
    case csSpectrum:
      FSpectrumPanel->SelectedColor = FSelectedColor;
      FSpectrumPanel->LayoutSpectrum();
      FSpectrumPanel->OnSelect = [this](TObject* Sender) { SpectrumSelect(Sender); };
      break;
  }
  // Taken for every style: a panel choice clears the list choice, which a cancel brings back.
  FOldItemIndex = FItemIndex;
  FOldSelectedColor = FSelectedColor;
  if (FItemSelector != nullptr) RouteControlKeys(FItemSelector->Panel());
  RouteControlKeys(FColorSelector);
  RouteControlKeys(FColorCubePanel);
  RouteControlKeys(FSpectrumPanel);
}

void TRivColorPickerDropDown::SizeDropDownForm() {
  if (FColorSelectionStyle == csList) {
    SizePopupToSelector(this, FItemSelector);
    return;
  }
  PanelSizes();
}

void TRivColorPickerDropDown::PanelSizes() {
  TDropDownForm* f = DropDownForm();
  TControl* content = DropDownControl();
  if (f == nullptr) return;
  const bool shown = content != nullptr && content->Visible();
  const int border = DropDownBorderWidth();
  int height = 2 * border;
  if (DropDownHeader()->Visible()) height += DropDownHeader()->Height();
  if (DropDownFooter()->Visible()) height += DropDownFooter()->Height();
  if (shown) height += content->Height();
  f->SetBounds(f->Left(), f->Top(), shown ? content->Width() + 2 * border : Width(), height);
}

void TRivColorPickerDropDown::CloseDropDown(bool Cancel) {
  const bool wasOpen = DropDownForm() != nullptr && DropDownForm()->Visible();
  TRivCustomDropDown::CloseDropDown(Cancel);
  if (!Cancel || !wasOpen) return;
  if (FColorSelectionStyle == csDiscrete && FColorSelector != nullptr) {
    FColorSelector->OnItemSelect = nullptr;
    FColorSelector->SetSelectedColor(FOldSelectedColor);
    // The closed keys choose through the selector's selection event, as after an accepted close.
    FColorSelector->OnItemSelect = [this](TObject*) { DiscreteSelect(); };
  }
  // A cancelled pop-up leaves the colour and the list choice from its opening, whatever the
  // panel can show. The keys moved them with OnSelect; OnSelect tells the way back too, once
  // both are back (the list's cancel writes its choice, which always tells).
  const int oldIndex = FOldItemIndex < FColors->Count() ? FOldItemIndex : -1;
  const bool changed = FSelectedColor != FOldSelectedColor || FItemIndex != oldIndex;
  FSelectedColor = FOldSelectedColor;
  FItemIndex = oldIndex;
  if (changed) Invalidate();
  if ((changed || (FColorSelectionStyle == csList && FItemSelector != nullptr)) && OnSelect) OnSelect(this);
}

void TRivColorPickerDropDown::PopupDestroyed() {
  if (ComponentState().Contains(csDestroying)) return;
  FItemSelector = nullptr;
  FColorSelector = nullptr;
  FColorCubePanel = nullptr;
  FSpectrumPanel = nullptr;
}

void TRivColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle Value) {
  if (FColorSelectionStyle == Value) return;
  FColorSelectionStyle = Value;
  // The size the pop-up was left at belongs to the other content; the panels have a fixed size.
  FUserDropDownWidth = -1;
  FUserDropDownHeight = -1;
  if (ComponentState().Contains(csDesigning) || DropDownForm() == nullptr) return;
  // A panel left filling the pop-up by an earlier change is laid out at its own size again.
  TControl* panel = Value == csDiscrete    ? static_cast<TControl*>(FColorSelector)
                    : Value == csColorCube ? static_cast<TControl*>(FColorCubePanel)
                    : Value == csSpectrum  ? static_cast<TControl*>(FSpectrumPanel)
                                           : nullptr;
  if (panel != nullptr) panel->SetAlign(alNone);
  // The new content chooses as it does after an opening.
  LoadContent();
  TControl* content = DropDownControl();
  if (Value == csList) {
    SizeDropDownForm();
    FItemSelector->SetAlign(alClient);
  } else {
    content->SetAlign(alNone);
    // Placed as the pop-up's content, the panel filled the pop-up at the size of the content it
    // replaced, which cuts a larger panel off: it takes its own size again before the pop-up
    // is sized to it.
    if (content == FColorCubePanel)
      FColorCubePanel->Reset();
    else if (content == FSpectrumPanel)
      FSpectrumPanel->LayoutSpectrum();
    else if (content == FColorSelector)
      FColorSelector->SetItemsPosition();
    PanelSizes();
    content->SetAlign(alClient);
  }
  DropDownForm()->Invalidate();
}

// ---- Choosing ------------------------------------------------------------------------------------

void TRivColorPickerDropDown::ListSelect() {
  SetItemIndex(FItemSelector->ItemIndex());
  if (!FInternalCall) CloseDropDown(false);
}

void TRivColorPickerDropDown::DiscreteSelect() {
  FSelectedColor = FColorSelector->SelectedColor();
  FItemIndex = -1;
  Invalidate();
  if (OnSelect) OnSelect(this);
  if (!FInternalCall) CloseDropDown(false);
}

void TRivColorPickerDropDown::PanelSelect(TColor Color) {
  FSelectedColor = Color;
  SetItemIndex(-1);
  CloseDropDown(false);
}

// ---- Keys and wheel ------------------------------------------------------------------------------

void TRivColorPickerDropDown::PopupWheelDown() {
  if (!Enabled() || ReadOnly()) return;
  FInternalCall = true;
  if (FColorSelectionStyle == csList && FItemSelector != nullptr) {
    if (DroppedDown()) FItemSelector->HotNext(); else FItemSelector->SelectNext();
  } else if (FColorSelectionStyle == csDiscrete && FColorSelector != nullptr) {
    if (DroppedDown()) FColorSelector->HotNext(); else FColorSelector->SelectNext();
  }
  FInternalCall = false;
}

void TRivColorPickerDropDown::PopupWheelUp() {
  if (!Enabled() || ReadOnly()) return;
  FInternalCall = true;
  if (FColorSelectionStyle == csList && FItemSelector != nullptr) {
    if (DroppedDown()) FItemSelector->HotPrevious(); else FItemSelector->SelectPrevious();
  } else if (FColorSelectionStyle == csDiscrete && FColorSelector != nullptr) {
    if (DroppedDown()) FColorSelector->HotPrevious(); else FColorSelector->SelectPrevious();
  }
  FInternalCall = false;
}

void TRivColorPickerDropDown::WndProc(TMessage& Message) {
  if (Message.Msg == WM_KEYDOWN) {
    HandleKeyDown(Message);
    return;
  }
  if (Message.Msg == WM_CHAR) {
    HandleChar(Message);
    return;
  }
  TRivCustomDropDown::WndProc(Message);
}

TListKeyTarget TRivColorPickerDropDown::ListKeyTarget() {
  TListKeyTarget target;
  target.Selector = FItemSelector;
  target.Open = DroppedDown();
  target.EditorEnabled = EditorEnabled();
  target.Step = Columns;
  target.ItemCount = FColors->Count();
  target.InternalCall = &FInternalCall;
  target.Search = &FCurSearch;
  target.KeyTimer = FKeyTimer;
  target.Reload = [this] { ConfigureItemSelector(); };
  target.MoveClosed = ClosedMoves(*this);
  return target;
}

// The keys with a code search by that code; a character typed without one (any letter outside
// A..Z, the u with diaeresis of a colour named after green in German) would otherwise be lost to
// the search. Its bytes come one message each and go in whole, with the last.
void TRivColorPickerDropDown::HandleChar(TMessage& Message) {
  String whole;
  const bool typed = FTypedSearchChars.Add(static_cast<char>(Message.WParam), whole);
  const bool searches = !EditorEnabled() && Enabled() && !ReadOnly() && GetKeyState(VK_MENU) >= 0 &&
                        FColorSelectionStyle == csList && FItemSelector != nullptr;
  if (searches && typed) {
    TListKeyTarget target = ListKeyTarget();
    HandleListChar(whole, target);
  }
  TRivCustomDropDown::WndProc(Message);
}

void TRivColorPickerDropDown::HandleKeyDown(TMessage& Message) {
  const Word key = static_cast<Word>(Message.WParam);
  FTypedSearchChars.KeyDown(false);
  bool handled = false;
  if (Enabled() && DroppedDown() && key == VK_RETURN) {
    if (FColorSelectionStyle == csList && FItemSelector != nullptr && FItemSelector->ItemHot() >= 0) {
      FItemSelector->SetItemIndex(FItemSelector->ItemHot());
      handled = true;
    } else if (FColorSelectionStyle == csDiscrete && FColorSelector != nullptr && FColorSelector->ItemHot() >= 0) {
      FColorSelector->SetItemIndex(FColorSelector->ItemHot());
      handled = true;
    }
  }
  TRivCustomDropDown::WndProc(Message);
  if (!Enabled() || GetKeyState(VK_MENU) < 0) return;
  // A read-only picker keeps its colour, as it does under the wheel.
  if (ReadOnly() && key != VK_RETURN) return;
  if (FColorSelectionStyle == csList && FItemSelector != nullptr) {
    if (key == VK_RETURN) {
      if (!handled && OnSelect) OnSelect(this);
      return;
    }
    TListKeyTarget target = ListKeyTarget();
    HandleListKey(key, target);
    FTypedSearchChars.KeyDown(target.TypedAhead);
  } else if (FColorSelectionStyle == csDiscrete && FColorSelector != nullptr) {
    FInternalCall = true;
    FColorSelector->HandleKey(key, EditorEnabled(), DroppedDown());
    FInternalCall = false;
    if (key == VK_RETURN && !handled && OnSelect) OnSelect(this);
  }
}

// ---- Looks and painting --------------------------------------------------------------------------

void TRivColorPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TRivCustomDropDown::SetSelectionColorStyle(Value);
  if (FItemSelector != nullptr) FItemSelector->ItemAppearance()->SetColorStyle(Value);
}

void TRivColorPickerDropDown::SetComponentStyle(TVAVStyle AStyle) {
  TRivCustomDropDown::SetComponentStyle(AStyle);
  if (FItemAppearance != nullptr) SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TRivColorPickerDropDown::PaintFocusRect(TCanvas* ACanvas) {
  TRivCustomDropDown::PaintFocusRect(ACanvas);
  DrawSelectedColor(ACanvas);
}

void TRivColorPickerDropDown::DrawSelectedColor(TCanvas* ACanvas) {
  if (ACanvas == nullptr) return;
  const TRect area = Rect(1, 1, Width() - DropDownButtonWidth() - 2, Height() - 2);
  if (OnDrawSelectedColor) {
    OnDrawSelectedColor(this, ACanvas, area);
    return;
  }
  // A list colour since removed from the list shows as no colour.
  const bool missing = FColorSelectionStyle == csList && FItemIndex >= FColors->Count();
  if (FSelectedColor == clNone || missing) return;
  const TRect box = Bounds(area.Left + 4, 1 + (Height() - ColorBoxHeight) / 2, ColorBoxWidth, ColorBoxHeight);
  ACanvas->Pen()->SetColor(clBlack);
  ACanvas->Brush()->SetColor(FSelectedColor);
  ACanvas->Rectangle(box);
  if (!FShowText) return;
  ACanvas->Font()->Assign(Font());
  const bool focused = Focused();
  if (!EditorEnabled() && focused) ACanvas->Font()->SetColor(clHighlightText);
  TRect text = Rect(box.Right + 4, area.Top, area.Right, area.Bottom);
  ACanvas->Brush()->SetColor(focused ? clHighlight : Color());
  ACanvas->FillRect(text);
  ACanvas->SetBkMode(TRANSPARENT);
  ACanvas->DrawText(SelectedColorDisplayText(), text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}
