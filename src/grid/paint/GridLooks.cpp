// The grid's looks: the Look presets, the office and desktop styles, the older colour schemes,
// following the office theme, the look names and the outer border.
#include <array>

#include "classlib/Colors.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/base/RivStyleIF.h"
#include "grid/base/RivXPVS.h"

namespace {

// Indexed by TGridLook value, so the order must follow the enum's looks before glCustom.
constexpr std::array<const char*, 9> kLookNames = {"glStandard", "glSoft",     "glClassic", "glVAV",       "glXP",
                                                    "glListView", "glVista",   "glWin7",    "glOffice2007"};
constexpr std::array<const char*, 9> kLookDisplayNames = {"Standard", "Soft",          "Classic",   "VAV",       "Windows XP",
                                                           "ListView", "Windows Vista", "Windows 7", "Office2007"};

}  // namespace

void TRivErodovOzar::GetLookName(TGridLook Value, String& Name) {
  // A value at or beyond glCustom leaves Name unchanged.
  if (Value < glCustom) Name = kLookNames[Value];
}

void TRivErodovOzar::GetLookDisplayName(TGridLook Value, String& Name) {
  if (Value < glCustom) Name = kLookDisplayNames[Value];
}

// ---- Gradient fields ----

void TRivErodovOzar::SetVAVGradientFrom(TColor Value) {
  // The colour is stored as RGB, so a system colour constant is resolved to its present value.
  // Each of the four gradient setters repaints.
  FVAVGradFrom = ColorToRGB(Value);
  Invalidate();
}

void TRivErodovOzar::SetVAVGradientTo(TColor Value) {
  FVAVGradTo = ColorToRGB(Value);
  Invalidate();
}

void TRivErodovOzar::SetVAVGradientMirrorFrom(TColor Value) {
  FVAVGradMirrorFrom = ColorToRGB(Value);
  Invalidate();
}

void TRivErodovOzar::SetVAVGradientMirrorTo(TColor Value) {
  FVAVGradMirrorTo = ColorToRGB(Value);
  Invalidate();
}

// Goes through the four setters, so the grid is invalidated four times.
void TRivErodovOzar::SetGridGradient(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo) {
  SetVAVGradientFrom(From);
  SetVAVGradientTo(To);
  SetVAVGradientMirrorFrom(MirrorFrom);
  SetVAVGradientMirrorTo(MirrorTo);
}

// Writes the control look's fixed gradient without repainting the grid.
void TRivErodovOzar::SetControlLookGradient(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo) {
  FControlLook->SetFixedGradientFrom(From);
  FControlLook->SetFixedGradientTo(To);
  FControlLook->SetFixedGradientMirrorFrom(MirrorFrom);
  FControlLook->SetFixedGradientMirrorTo(MirrorTo);
}

void TRivErodovOzar::SetHoverColors(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo) {
  FControlLook->SetFixedGradientHoverFrom(From);
  FControlLook->SetFixedGradientHoverTo(To);
  FControlLook->SetFixedGradientHoverMirrorFrom(MirrorFrom);
  FControlLook->SetFixedGradientHoverMirrorTo(MirrorTo);
}

void TRivErodovOzar::SetDownColors(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo, TColor Border) {
  FControlLook->SetFixedGradientDownFrom(From);
  FControlLook->SetFixedGradientDownTo(To);
  FControlLook->SetFixedGradientDownMirrorFrom(MirrorFrom);
  FControlLook->SetFixedGradientDownMirrorTo(MirrorTo);
  FControlLook->SetFixedGradientDownBorder(Border);
}

// No repaint while the grid is being streamed.
void TRivErodovOzar::SetFlat(bool Value) {
  FFlat = Value;
  if (!IsStreaming()) Invalidate();
}

// ---- Look ----

void TRivErodovOzar::SetLook(TGridLook Value) {
  // The early return also stops recursion: SetStyle calls SetLook with the look that led to it,
  // and FLook is already set by then.
  if (Value == FLook) return;
  FLook = Value;
  // Any named look first clears the control-look gradient, the grid gradient and the sort header
  // colour, before its own colours are applied.
  if (Value != glCustom) {
    SetControlLookGradient(clNone, clNone, clNone, clNone);
    SetGridGradient(clNone, clNone, clNone, clNone);
    FSortSettings->SetHeaderColor(clNone);
  }
  switch (Value) {
    case glVista:
      // SetStyle does not write FStyle, so the style is recorded here.
      SetStyle(gsWindowsVista);
      SetSelectionStyle(ssVista);
      FStyle = gsWindowsVista;
      break;
    case glWin7:
      SetStyle(gsWindows7);
      SetSelectionStyle(ssWin7);
      FStyle = gsWindows7;
      break;
    case glOffice2007:
      SetStyle(gsOffice2007Luna);
      SetSelectionStyle(ssOffice2007);
      FStyle = gsOffice2007Luna;
      break;
    case glCustom: break;
    // Standard, Soft, Classic, VAV, XP and ListView take their colours from ApplyLookPreset.
    default: ApplyLookPreset(Value); break;
  }
  Invalidate();
  // The footer is not invalidated while the grid is loading.
  if (!ComponentState().Contains(csLoading)) InvalidateFooter();
}

void TRivErodovOzar::SetPickerStyles(TVAVStyle AStyle) {
  TRivCustomDropDown* pickers[] = {EditColorPicker, EditImagePicker, EditGridPicker, EditDetailPicker,
                                   EditTimePicker,  EditCalculator,  EditMemo};
  for (TRivCustomDropDown* picker : pickers)
    if (picker != nullptr) picker->SetComponentStyle(AStyle);
}

// The colour presets of the looks that bring no office style; the drop-down editors take the
// XP style with them.
void TRivErodovOzar::ApplyLookPreset(TGridLook Value) {
  // While loading, only the picker style and the selection style are set; the colours below are
  // skipped.
  if (!IsDesigning()) SetPickerStyles(tsWindowsXP);
  SetSelectionStyle(ssDefault);
  if (ComponentState().Contains(csLoading)) return;
  // The classic looks use a button-face fixed colour and a single-colour fixed gradient (its end
  // is clNone).
  const bool classic = Value == glStandard || Value == glSoft || Value == glClassic;
  if (classic) {
    SetFixedColor(clBtnFace);
    FControlLook->SetFixedGradientFrom(clBtnFace);
    FControlLook->SetFixedGradientTo(clNone);
  } else {
    FControlLook->SetFixedGradientFrom(0xFFFFFF);
    FControlLook->SetFixedGradientTo(clBtnFace);
  }
  SetGridFixedLineColor(0x808080);
  FControlLook->SetFixedGradientMirrorFrom(clNone);
  FControlLook->SetFixedGradientMirrorTo(clNone);
  SetVAVGradientMirrorFrom(clNone);
  SetVAVGradientMirrorTo(clNone);
  SetGridLineColor(0xC0C0C0);
  // Classic looks and ListView stop here with the system highlight selection and a button-face
  // search footer. The other looks continue with their own colours.
  if (classic || Value == glListView) {
    SetActiveCellColor(0x808080);
    SetActiveCellColorTo(clNone);
    SelectionColor = clHighlight;
    SelectionTextColor = clHighlightText;
    SearchFooter()->SetColor(clBtnFace);
    SearchFooter()->SetColorTo(clBtnFace);
    return;
  }
  SetActiveCellColor(0xEACAB6);
  SetActiveCellColorTo(clNone);
  SelectionColor = 0xEACAB6;
  SelectionColorTo = clNone;
  SelectionTextColor = 0x000000;
  // The search footer takes the grid gradient as it currently stands, which SetLook has just
  // reset.
  SearchFooter()->SetColor(FVAVGradFrom);
  SearchFooter()->SetColorTo(FVAVGradTo);
  // Overrides the fixed gradient set above. XP ends at button face; the other looks end at
  // 0xC0C0C0.
  FControlLook->SetFixedGradientFrom(0xFFFFFF);
  FControlLook->SetFixedGradientTo(Value == glXP ? clBtnFace : 0xC0C0C0);
  SetHoverColors(0xCFD0D1, 0xBEC6C8, 0xBEC6C8, 0xABBCBF);
  FControlLook->SetFixedGradientDownFrom(0x868788);
  FControlLook->SetFixedGradientDownTo(0x737C7E);
  FControlLook->SetFixedGradientDownMirrorFrom(0x737C7E);
  FControlLook->SetFixedGradientDownMirrorTo(0x627376);
}

// ---- Styles ----

// The style asked for is recorded after it ran: a look switched on the way records the style
// that look implies, which is not the one asked for.
void TRivErodovOzar::SetComponentStyle(TVAVStyle AStyle) {
  SetStyle(static_cast<TRivGridStyle>(AStyle));
  FStyle = static_cast<TRivGridStyle>(AStyle);
  // The grid's drop-down editors take the same style, except while the grid is being designed.
  if (IsDesigning()) return;
  // Editors that do not exist are skipped.
  TRivCustomDropDown* pickers[] = {EditTrackBar,     EditMemo,       EditCalculator,  EditTimePicker, EditDetailPicker,
                                   EditGridPicker,   EditColorPicker, EditImagePicker, EditRivGridPicker};
  for (TRivCustomDropDown* picker : pickers)
    if (picker != nullptr) picker->SetComponentStyle(AStyle);
}

void TRivErodovOzar::SetStyle(TRivGridStyle AStyle) {
  // Each style starts from system highlight colours, the default selection style and no sort
  // header colours. Each case then overwrites what it needs; gsCustom keeps only these resets.
  SelectionColor = clHighlight;
  SelectionTextColor = clHighlightText;
  SetSelectionStyle(ssDefault);
  auto sortHeader = [&](TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo) {
    FSortSettings->SetHeaderColor(From);
    FSortSettings->SetHeaderColorTo(To);
    FSortSettings->SetHeaderMirrorColor(MirrorFrom);
    FSortSettings->SetHeaderMirrorColorTo(MirrorTo);
  };
  sortHeader(clNone, clNone, clNone, clNone);
  // Fixed gradient of the grid, active cell colours, search footer and the two line colours.
  auto common = [&](TColor From, TColor To, TColor ActiveFrom, TColor ActiveTo, TColor FooterTo, TColor Line,
                    TColor FixedLine) {
    SetVAVGradientFrom(From);
    SetVAVGradientTo(To);
    SetActiveCellColor(ActiveFrom);
    SetActiveCellColorTo(ActiveTo);
    // The search footer always starts from the gradient's From colour.
    SearchFooter()->SetColor(From);
    SearchFooter()->SetColorTo(FooterTo);
    SetGridLineColor(Line);
    SetGridFixedLineColor(FixedLine);
  };
  auto noMirrors = [&]() {
    SetVAVGradientMirrorFrom(clNone);
    SetVAVGradientMirrorTo(clNone);
  };
  // Sets only the start and end of the control look's fixed gradient; its mirror colours are left
  // as they are.
  auto clFromTo = [&](TColor From, TColor To) {
    FControlLook->SetFixedGradientFrom(From);
    FControlLook->SetFixedGradientTo(To);
  };
  auto selection = [&](TColor Color) {
    SelectionColor = Color;
    SelectionTextColor = 0x000000;
  };
  auto office2003 = [&](TColor From, TColor To) {
    // SetLook comes first: a look change runs that look's preset, whose colours the lines below
    // then overwrite. In the reverse order, the preset would win.
    SetLook(glXP);
    common(From, To, 0x94E6FB, 0x1595EE, clNone, 0xC0C0C0, 0x808080);
    noMirrors();
    clFromTo(From, To);
  };
  auto office2010 = [&](TColor Color, TColor FixedLine, TColor SortHeader) {
    // If the look is not already Office 2007, this nested call runs SetStyle(gsOffice2007Luna) in
    // full and records that style in FStyle. The colours below then replace Luna's.
    SetLook(glOffice2007);
    common(Color, Color, 0x5BD5FF, 0x71EFFF, Color, 0xC0C0C0, FixedLine);
    SetVAVGradientMirrorFrom(Color);
    SetVAVGradientMirrorTo(Color);
    SetControlLookGradient(Color, Color, Color, Color);
    clFromTo(clNone, clNone);
    selection(0xFFDBB7);
    // The grid's own hover fields are cleared directly, without repainting. Fixed-cell hover
    // colours come from the control look.
    FVAVGradHoverFrom = FVAVGradHoverTo = FVAVGradHoverMirrorFrom = FVAVGradHoverMirrorTo = clNone;
    FVAVGradHoverBorder = clNone;
    SetHoverColors(0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF);
    FControlLook->SetFixedGradientHoverBorder(0x3ABFE8);
    SetDownColors(0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2);
    sortHeader(SortHeader, SortHeader, SortHeader, SortHeader);
    // Resets the selection style that the nested SetLook may have set to ssOffice2007.
    SetSelectionStyle(ssDefault);
  };
  switch (AStyle) {
    case gsOffice2003Blue: office2003(0xFCE1CB, 0xE0A57D); break;
    case gsOffice2003Silver: office2003(0xECE2E1, 0xB39698); break;
    case gsOffice2003Olive: office2003(0xCFF0EA, 0x8CC0B1); break;
    case gsOffice2003Classic:
      SetLook(glXP);
      common(0xFFFFFF, 0xCCD4D8, 0xD8D5D4, 0xD8D5D4, clNone, 0xC0C0C0, 0x808080);
      noMirrors();
      clFromTo(clNone, clNone);
      break;
    case gsOffice2007Luna:
      SetLook(glOffice2007);
      common(0xFBF9F6, 0xE8DBD2, 0x9DD8F9, 0x5EC1F1, clNone, 0xF1EDEB, 0xD1BBA4);
      noMirrors();
      clFromTo(0xFBF9F6, 0xE8DBD2);
      selection(0x5EC1F1);
      SetHoverColors(0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC);
      FControlLook->SetFixedGradientHoverBorder(0xB79F87);
      SetDownColors(0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D);
      if (FLook == glOffice2007) SetSelectionStyle(ssOffice2007);
      break;
    case gsOffice2007Obsidian:
      SetLook(glOffice2007);
      common(0xF7F7F7, 0xDEDEDE, 0x9DD8F9, 0x5EC1F1, clNone, 0xE5D7D0, 0x808080);
      noMirrors();
      clFromTo(0xF7F7F7, 0xDEDEDE);
      selection(0x5EC1F1);
      break;
    case gsWindowsXP:
      SetLook(glXP);
      SetLook(glXP);
      common(clBtnFace, clBtnFace, clBtnFace, clBtnFace, clNone, 0xC0C0C0, 0x808080);
      noMirrors();
      clFromTo(clNone, clNone);
      break;
    // Whidbey keeps the current look and changes only the colours.
    case gsWhidbey:
      common(0xFFFFFF, clBtnFace, 0x94E6FB, 0x1595EE, clNone, 0xC0C0C0, 0x808080);
      noMirrors();
      clFromTo(clNone, clNone);
      break;
    case gsCustom: break;
    case gsOffice2007Silver:
      SetLook(glOffice2007);
      // The search footer ends at the grid's current mirror end colour. Mirrors are not reset
      // here, so earlier mirror colours stay.
      common(0xF3F3F1, 0xCAC9C8, 0x99CCFF, 0x699CFF, FVAVGradMirrorTo, 0xE5D7D0, 0x808080);
      clFromTo(0xF3F3F1, 0xCAC9C8);
      selection(0x95C7F5);
      break;
    case gsWindowsVista:
      SetLook(glVista);
      common(0xFFFFFF, 0xFFFFFF, 0xFDF8F1, 0xFCEFD5, 0xF4F2F1, 0xECECF0, 0xD4D2D1);
      SetVAVGradientMirrorFrom(0xFAF8F7);
      SetVAVGradientMirrorTo(0xF4F2F1);
      SetControlLookGradient(0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1);
      clFromTo(clNone, clNone);
      selection(0xEACAB6);
      SetHoverColors(0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7);
      FVAVGradHoverBorder = 0xE3C993;
      SetDownColors(0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F);
      sortHeader(0xFCF9F2, 0xFCF9F2, 0xF9F1E1, 0xF6ECD8);
      SetSelectionStyle(ssVista);
      break;
    case gsWindows7:
      SetLook(glWin7);
      common(0xFDFCFA, 0xFAF0E6, 0xFCEBDC, 0xFCDBC1, 0xF7E9DD, 0xECECF0, 0xD4D2D1);
      SetVAVGradientMirrorFrom(0xF4E6DC);
      SetVAVGradientMirrorTo(0xF7E9DD);
      SetControlLookGradient(0xFDFCFA, 0xFAF0E6, 0xF4E6DC, 0xF7E9DD);
      clFromTo(clNone, clNone);
      selection(0xEACAB6);
      SetHoverColors(0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1);
      FVAVGradHoverBorder = 0xEEE8E3;
      SetDownColors(0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA);
      sortHeader(0xFCF9F2, 0xFCF9F2, 0xF9F1E1, 0xF6ECD8);
      SetSelectionStyle(ssWin7);
      break;
    // Terminal only switches to the Standard look. Its colours come from that look's preset when
    // the look changes.
    case gsTerminal: SetLook(glStandard); break;
    case gsOffice2010Blue: office2010(0xF5E7DA, 0xC7B0A0, 0xD6CEC7); break;
    case gsOffice2010Silver: office2010(0xE8E3DF, 0xBAB5B1, 0xAAAAAA); break;
    case gsOffice2010Black: office2010(0x6A6A6A, 0x444444, 0xBABABA); break;
  }
  // One repaint at the end, in addition to those the setters already caused.
  Invalidate();
}

// ---- Older colour schemes ----

void TRivErodovOzar::SetTheme(TXPColorScheme Scheme) {
  struct TScheme {
    TColor From, To, MirrorFrom, MirrorTo, FooterFrom, FooterTo;
  };
  // A scheme outside the five cases leaves all six colours value-initialised to zero.
  TScheme s{};
  switch (Scheme) {
    case xpBlue: s = {0xFCE1CB, 0xE0A57D, clNone, clNone, 0xFCE1CB, 0xE0A57D}; break;
    case xpGreen: s = {0xCFF0EA, 0x8CC0B1, clNone, clNone, 0xCFF0EA, 0x8CC0B1}; break;
    case xpGray: s = {0xECE2E1, 0xB39698, clNone, clNone, 0xECE2E1, 0xB39698}; break;
    case vistaAero: s = {0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0xECE2E1, 0xB39698}; break;
    // Button face is converted to RGB at the moment the scheme is set.
    case xpNone: s = {0xFFFFFF, ColorToRGB(clBtnFace), clNone, clNone, 0xFFFFFF, 0xFFD9B3}; break;
  }
  // No repaint: the fields are written without their setters.
  FVAVGradFrom = s.From;
  FVAVGradTo = s.To;
  FVAVGradMirrorFrom = s.MirrorFrom;
  FVAVGradMirrorTo = s.MirrorTo;
  // With no scheme, the fixed gradient is cleared and the active cell gets a fixed pair of
  // colours. The other schemes reuse their gradient for the fixed cells.
  if (Scheme == xpNone) {
    FControlLook->FFixedGradientFrom = clNone;
    FControlLook->FFixedGradientTo = clNone;
    FActiveCellColor = 0xFFFFFF;
    FActiveCellColorTo = 0xFFD9B3;
  } else {
    FControlLook->FFixedGradientFrom = s.From;
    FControlLook->FFixedGradientTo = s.To;
    FActiveCellColor = 0x94E6FB;
    FActiveCellColorTo = 0x1595EE;
  }
  SearchFooter()->SetColor(s.FooterFrom);
  SearchFooter()->SetColorTo(s.FooterTo);
}

void TRivErodovOzar::FollowOfficeTheme() {
  // Never runs at design time. A theme unchanged since the last call does nothing.
  if (IsDesigning()) return;
  const TOfficeTheme theme = CurrentOfficeTheme();
  if (theme == FOldOfficeTheme) return;
  switch (theme) {
    case ot2003Blue: SetComponentStyle(tsOffice2003Blue); break;
    case ot2003Silver: SetComponentStyle(tsOffice2003Silver); break;
    case ot2003Olive: SetComponentStyle(tsOffice2003Olive); break;
    case ot2003Classic: SetComponentStyle(tsOffice2003Classic); break;
    case ot2007Blue: SetComponentStyle(tsOffice2007Luna); break;
    case ot2007Silver: SetComponentStyle(tsOffice2007Silver); break;
    case ot2007Black: SetComponentStyle(tsOffice2007Obsidian); break;
    case ot2010Blue: SetComponentStyle(tsOffice2010Blue); break;
    case ot2010Silver: SetComponentStyle(tsOffice2010Silver); break;
    case ot2010Black: SetComponentStyle(tsOffice2010Black); break;
    case otUnknown: break;
  }
  // Recorded even for otUnknown, so an unknown theme is not looked at again until the theme
  // changes.
  FOldOfficeTheme = theme;
}

void TRivErodovOzar::SetAutoThemeAdapt(bool Value) {
  // Setting the same value does nothing.
  if (Value == FAutoThemeAdapt) return;
  FAutoThemeAdapt = Value;
  SearchFooter()->SetAutoThemeAdapt(Value);
  // Turning this on applies the current office theme at once. Turning it off keeps the colours
  // that are already in place.
  if (Value) {
    FollowOfficeTheme();
    Invalidate();
  }
  // Registering with the theme notifier needs a window handle and is only done at run time,
  // outside loading. Turning this on earlier applies the theme but does not register here.
  if (IsDesigning() || ComponentState().Contains(csLoading) || !HandleAllocated()) return;
  TThemeNotifier* notifier = GetThemeNotifier(this);
  if (Value)
    notifier->RegisterWindow(Handle());
  else
    notifier->UnRegisterWindow(Handle());
}

// ---- Platform themes ----

bool TRivErodovOzar::IsWinXP() const { return IsWinXPOrLater() && IsThemeActive(); }

bool TRivErodovOzar::ComCtl6() const { return IsComCtl6(); }

// ---- Outer border ----

// The border is XP blue while themed parts are drawn, else the classic grey. Each outline is
// drawn as a polyline from its bottom-left start, as the frame's edges are.
void TRivErodovOzar::DrawLookBorder() {
  // The border record is cleared each time, so outlines from an earlier call do not remain when
  // the look has none.
  FLastLookBorder = TLookBorder{};
  // Following the order in kLookNames, the range covers VAV, XP, ListView, Vista, Windows 7 and
  // Office 2007.
  const bool look = FLook == glSoft || (FLook >= glVAV && FLook <= glOffice2007);
  if (!look || BorderStyle == bsNone || FFlat) return;
  const TColor color = IsWinXP() ? 0xB99D7F : 0x808080;
  const int w = Width(), h = Height();
  // FitCellsInGrid gives an inner outline one pixel in, plus an outer one at the window edge in
  // the parent's colour when there is a parent. Otherwise there is one outline, and only with
  // common controls 6.
  if (FitCellsInGrid) {
    FLastLookBorder.Color = color;
    FLastLookBorder.Outlines.push_back(Rect(1, 1, w - 2, h - 2));
    if (Parent() != nullptr) {
      FLastLookBorder.Outlines.push_back(Rect(0, 0, w - 1, h - 1));
      FLastLookBorder.OuterColor = Parent()->Color();
    }
  } else if (IsComCtl6()) {
    FLastLookBorder.Color = color;
    FLastLookBorder.Outlines.push_back(Rect(0, 0, w - 1, h - 1));
  }
  TCanvas* canvas = FWindowCanvas;
  // The border record is kept even when there is no window canvas to draw on.
  if (canvas == nullptr) return;
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  for (size_t i = 0; i < FLastLookBorder.Outlines.size(); ++i) {
    const TRect& r = FLastLookBorder.Outlines[i];
    // With FitCellsInGrid the outlines start below the window, without it on its last row.
    const int start = FitCellsInGrid ? h : h - 1;
    // The first outline uses the border colour and any second one the parent's colour.
    canvas->Pen()->SetColor(i == 0 ? FLastLookBorder.Color : FLastLookBorder.OuterColor);
    canvas->Polyline({TPoint{r.Left, start}, TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top},
                      TPoint{r.Right, r.Bottom}, TPoint{r.Left, r.Bottom}});
  }
}

// ---- Selection and alignment settings ----

void TRivErodovOzar::ShowSelectionChanged() {
  FShowSel = ShowSelection;
  Invalidate();
}

void TRivErodovOzar::VAlignmentChanged() {
  const TVAlignment va = VAlignment;
  // These are DrawText vertical flags: vtaCenter maps to DT_VCENTER, vtaBottom to DT_BOTTOM, and
  // anything else to 0, the top alignment.
  FVAlign = va == vtaCenter ? DT_VCENTER : va == vtaBottom ? DT_BOTTOM : 0;
  // No repaint while updates are locked.
  if (!LockUpdate()) Invalidate();
}
