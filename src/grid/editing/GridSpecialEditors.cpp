// The special editors of the grid: made once with the grid, laid over a cell with the cell's
// value loaded (ShowSpecialEditor) and their value written back when the edit ends
// (HideSpecialEditor).
//
// An edit ended by Escape writes nothing, and neither does an editor closed with the value it
// opened with: a cell whose text the editor could not read exactly ("12abc" in a spin editor
// opens as 12) keeps its text unless the user changed the value.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "classlib/ImgList.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/dropdowns/RivDropDownStrips.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/ROzuRiriRavi.h"

namespace {

// The number at the start of S as the run-time library reads it: up to the first character
// that does not belong to it.
int LeadingInteger(const String& S) {
  const String t = TrimLeft(S);
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  size_t digits = i;
  while (digits < t.size() && std::isdigit(static_cast<unsigned char>(t[digits]))) ++digits;
  if (digits == i) return 0;
  return static_cast<int>(std::strtol(t.substr(0, digits).c_str(), nullptr, 10));
}

double LeadingFloat(const String& S) {
  String t = TrimLeft(S);
  for (char& c : t)
    if (c == FormatSettings.DecimalSeparator) c = '.';
  return std::strtod(t.c_str(), nullptr);
}

bool IsPickerType(TEditorType T) { return T >= edTrackbarDropDown && T <= edRivGridDropDown; }

// A calculator reading "Error" holds no value: Enter or leaving the cell stores nothing, so the
// cell keeps the value it had.
bool HoldsNoValue(TEditorType T, const TRivCalculatorDropdown* Calculator) {
  return T == edCalculatorDropDown && Calculator != nullptr && Calculator->Text() == "Error";
}

// The drop-down picker that edits cells of a picker type.
TRivCustomDropDown* PickerOf(TRivErodovOzar* Grid, TEditorType T) {
  switch (T) {
    case edTrackbarDropDown: return Grid->EditTrackBar;
    case edMemoDropDown: return Grid->EditMemo;
    case edCalculatorDropDown: return Grid->EditCalculator;
    case edTimePickerDropDown: return Grid->EditTimePicker;
    case edDetailDropDown: return Grid->EditDetailPicker;
    case edGridDropDown: return Grid->EditGridPicker;
    case edColorPickerDropDown: return Grid->EditColorPicker;
    case edImagePickerDropDown: return Grid->EditImagePicker;
    default: return Grid->EditRivGridPicker;
  }
}

// The memo's lines as one text: the lines joined by line breaks, none after the last.
String MemoValue(TStringList* Lines) {
  String t = Lines->Text();
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

void TRivErodovOzar::CreateEditorControls() {
  if (IsDesigning()) return;
  // An editor lies in the grid only while it edits: a hidden child view of the grid keeps the
  // window system from repainting the grid under a modal window.
  auto hidden = [this](TWinControl* Control, bool Disabled) {
    Control->SetParent(this);
    Control->SetVisible(false);
    if (Disabled) Control->SetEnabled(false);
    Control->SetParent(nullptr);
  };
  EditCombo = New<TGridCombo>(this);
  hidden(EditCombo, true);
  EditCombo->IsWinXP = IsWinXPOrLater();
  EditCombo->IsVista = IsVistaOrLater() && IsComCtl6();
  EditTrackBar = New<TGridTrackbarDropDown>(this);
  hidden(EditTrackBar, false);
  EditTrackBar->SetEditorEnabled(true);
  EditMemo = New<TGridMemoDropDown>(this);
  hidden(EditMemo, false);
  EditCalculator = New<TGridCalculatorDropDown>(this);
  hidden(EditCalculator, false);
  EditCalculator->SetEditorEnabled(true);
  EditTimePicker = New<TGridTimepickerDropDown>(this);
  hidden(EditTimePicker, false);
  EditDetailPicker = New<TGridDetailPickerDropDown>(this);
  hidden(EditDetailPicker, false);
  EditGridPicker = New<TGridGridDropDown>(this);
  hidden(EditGridPicker, false);
  EditColorPicker = New<TGridColorDropDown>(this);
  hidden(EditColorPicker, false);
  EditColorPicker->AddDefaultColors();
  EditColorPicker->OnSelect = [this](TObject*) {
    DoColorSelect(RealColIndex(Col()), Row(), EditColorPicker->SelectedColor(), EditColorPicker->SelectedColorText());
  };
  EditImagePicker = New<TGridImageDropDown>(this);
  hidden(EditImagePicker, false);
  EditImagePicker->OnSelect = [this](TObject*) { DoImageSelect(RealColIndex(Col()), Row(), EditImagePicker->ImageIndex()); };
  // A grid inside a drop-down makes no grid drop-down of its own: that would never end.
  if (dynamic_cast<TRivCustomDropDown*>(Owner()) == nullptr) {
    EditRivGridPicker = New<TGridRivGridDropDown>(this);
    hidden(EditRivGridPicker, false);
  }
  EditMode = false;
  EditControl = edNormal;
  EditSpin = New<TGridSpin>(this);
  hidden(EditSpin, true);
  EditSpin->BorderStyle = bsNone;
  EditSpin->SetIsWinXP(IsWinXPOrLater());
  if (DateEditorsAvailable) {
    EditDate = New<TGridDatePicker>(this);
    hidden(EditDate, true);
    EditDate->OnChange = [this](TObject*) {
      // In the regional formats, whatever format the editor displays: handlers read it back.
      if (!OnEditChange) return;
      const String value = EditDate->Kind() == dtkTime
                               ? FormatDateTime(FormatSettings.LongTimeFormat, EditDate->DateTime())
                               : FormatDateTime(FormatSettings.ShortDateFormat, EditDate->Date());
      OnEditChange(this, Col(), Row(), value);
    };
    EditDate->OnDropDown = [this](TObject*) {
      if (OnDatePickerDropDown) OnDatePickerDropDown(this, Row(), Col());
    };
    // Closing the calendar of either date editor; DirectDateClose ends the edit with it.
    auto closeUp = [this](TObject*) {
      if (OnDatePickerCloseUp) OnDatePickerCloseUp(this, Row(), Col());
      if (MouseActions()->DirectDateClose && FSpecialEditor) {
        HideInplaceEdit();
        if (CanFocus()) SetFocus();
      }
    };
    EditDate->OnCloseUp = closeUp;
    EditDateTime = New<TGridDateTimePicker>(this);
    hidden(EditDateTime, true);
    EditDateTime->SetAutoTab(true);
    EditDateTime->OnCloseUp = closeUp;
    EditDateTime->OnTimeChange = [this](TObject*) {
      if (OnDateTimeChange) OnDateTimeChange(this, Col(), Row(), EditDateTime->DateTime());
    };
  }
  EditCheck = New<TGridCheckBox>(this);
  hidden(EditCheck, true);
  EditBtn = New<TGridEditBtn>(this);
  hidden(EditBtn, true);
  EditBtn->SetButtonCaption("...");
  EditBtn->SetIsWinXP(IsWinXPOrLater());
  UnitEditBtn = New<TGridUnitEditBtn>(this);
  hidden(UnitEditBtn, true);
  UnitEditBtn->SetButtonCaption("...");
  UnitEditBtn->OnUnitChanged = [this](TObject*, const String& NewUnit) {
    if (OnUnitChanged) OnUnitChanged(this, Col(), Row(), NewUnit);
  };
  GridButton = New<TGridButton>(this);
  hidden(GridButton, true);
}

// ---- Showing ----------------------------------------------------------------------------------

namespace {

// A picker's time format (H and h hours, m minutes, s seconds, t the day half, quoted
// literals) in the terms of the regional formats (h, n, s, ampm).
String RegionalTimeFormat(const String& Picker) {
  String out;
  for (size_t i = 0; i < Picker.size();) {
    const char c = Picker[i];
    if (c == '\'') {
      size_t end = Picker.find('\'', i + 1);
      if (end == String::npos) end = Picker.size();
      out += "\"" + Picker.substr(i + 1, end - i - 1) + "\"";
      i = end + 1;
      continue;
    }
    size_t n = 1;
    while (i + n < Picker.size() && Picker[i + n] == c) ++n;
    switch (c) {
      case 'H': case 'h': out += n > 1 ? "hh" : "h"; break;
      case 'm': out += n > 1 ? "nn" : "n"; break;
      case 's': out += n > 1 ? "ss" : "s"; break;
      case 't': out += "ampm"; break;
      default: out += "\"" + Picker.substr(i, n) + "\""; break;
    }
    i += n;
  }
  return out;
}

}  // namespace

TColor TRivErodovOzar::SpecialEditorLook(int ARealCol, int ARow, TFont& AFont) {
  TBrush brush;
  TGridDrawState state{gdSelected};
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  TCellGradientDirection gd = GradientVertical;
  brush.SetColor(Color());
  AFont.Assign(Font());
  GetVisualProperties(ARealCol, ARow, state, false, false, true, &brush, colorTo, mirror, mirrorTo, &AFont, ha, va, ww, gd);
  return brush.Color();
}

void TRivErodovOzar::ShowSpecialEditor(int ACol, int ARow) {
  const TEditorType type = EditControl;
  if ((type == edDateEdit || type == edDateEditUpDown || type == edTimeEdit || type == edDateTimeEdit) &&
      EditDate == nullptr)
    return;
  if (type == edRivGridDropDown && EditRivGridPicker == nullptr) return;
  if (type == edCustom || type == edDataCheckBox) return;
  // The plain editor of an earlier edit ends first (as the platform ends it when no plain
  // editor is shown), so that ending this edit does not write its stale text later.
  if (InplaceEditor() != nullptr) TBaseGrid::HideEditor();
  // Validation compares with and writes to the cell this editor edits.
  StoreOldCell(ACol, ARow);
  FEditing = true;
  FSpecialEditor = true;
  FEditActive = true;
  FSpecialCancelled = false;
  FSpecialCol = ACol;
  FSpecialRow = ARow;
  const TRect r = SpecialEditorRect(ACol, ARow);
  const TPoint base = ShownBaseCell(ACol, ARow);
  const int c = RealColIndex(ACol);
  const int w = r.Right - r.Left - 1;
  const int h = r.Bottom - r.Top - 1;
  TFont font;
  const TColor b = SpecialEditorLook(c, ARow, font);
  // A press that opened the editor leaves no selecting or sizing behind it.
  FGridState = gsNormal;
  EditCtrl = nullptr;
  FLastValidation = true;
  const String text = GetEditText(ACol, ARow);
  const char startChar = FStartEditChar;
  EditMode = true;
  std::optional<String> stepFrom;

  // Placed over the cell, coloured, shown, focused, and the typed character that started the
  // edit delivered to it once the editor holds its value.
  TWinControl* startTarget = nullptr;
  auto place = [&](TWinControl* Control, bool Colour, bool StartChar) {
    Control->SetParent(this);
    Control->SetBounds(r.Left, r.Top, w, h);
    if (Colour) Control->SetColor(b);
    Control->SetVisible(true);
    Control->SetEnabled(true);
    if (Control->CanFocus()) Control->SetFocus();
    if (StartChar) startTarget = Control;
    EditCtrl = Control;
  };

  switch (type) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: {
      EditSpin->ReCreate();
      DoGetEditorProp(c, ARow, nullptr);
      EditSpin->ExcelStyleDecimalSeparator = ExcelStyleDecimalSeparator;
      if (type == edSpinEdit) {
        EditSpin->SetSpinType(sptNormal);
        EditSpin->SetValue(LeadingInteger(text));
      } else if (type == edFloatSpinEdit) {
        EditSpin->SetSpinType(sptFloat);
        EditSpin->SetFloatValue(LeadingFloat(UnformatFinancial(text)));
      } else if (type == edTimeSpinEdit) {
        EditSpin->SetSpinType(sptTime);
        EditSpin->SetText(text);
      } else {
        EditSpin->SetSpinType(sptDate);
        TDateTime d = 0;
        EditSpin->SetDateValue(!Trim(text).empty() && ParseDateTimeLocale(text, d) ? d : Now());
      }
      // A step taken by the press on the cell's spin buttons is a change to write back.
      stepFrom = EditSpin->Text();
      if (FSpinUpClick) EditSpin->UpClick(false);
      if (FSpinDnClick) EditSpin->DownClick(false);
      place(EditSpin, true, true);
      break;
    }
    case edComboEdit:
    case edComboList: {
      DoGetEditorProp(c, ARow, nullptr);
      EditCombo->DroppedDown = false;
      EditCombo->SetStyle(type == edComboEdit ? csDropDown : csDropDownList);
      EditCombo->SetFlat(FLook == glSoft || FLook == glVAV || FLook == glXP || FLook == glListView ||
                         FLook == glVista || FLook == glWin7 || FLook == glOffice2007);
      EditCombo->SetEtched(EditCombo->Flat());
      bool firstChosen = false;
      if (type == edComboEdit) {
        EditCombo->MaxLength = MaxComboLength;
        EditCombo->SetText(text);
        if (FComboIdx != -1 && EditCombo->ItemIndex() < 0) EditCombo->SetItemIndex(FComboIdx);
      } else {
        // The item is looked up without a search's highlight, or a highlighted listed text
        // would open on another item, which Enter would then write.
        const int i = EditCombo->Items()->IndexOf(
            UntaggedRawText(base.X == ACol ? c : RealColIndex(base.X), base.Y));
        if (i >= 0) {
          EditCombo->SetItemIndex(i);
        } else if (FComboIdx == -1) {
          EditCombo->SetItemIndex(EditCombo->Items()->Count() > 0 ? 0 : -1);
          firstChosen = EditCombo->Items()->Count() > 0;
        } else {
          EditCombo->SetItemIndex(FComboIdx);
        }
      }
      place(EditCombo, true, type == edComboEdit);
      BoundSpecialEditor(EditCombo, r);
      // The list is measured against the combo's width in the cell.
      if (Navigation()->AutoComboDropSize) EditCombo->SizeDropDownWidth();
      if (firstChosen) {
        const String first = EditCombo->Items()->Strings(0);
        if (OnComboChange) OnComboChange(this, c, ARow, 0, first);
        if (OnComboObjectChange) OnComboObjectChange(this, c, ARow, 0, first, EditCombo->Items()->Objects(0));
      }
      if (MouseActions()->DirectComboDrop || ControlLook()->DropDownAlwaysVisible()) EditCombo->SetDroppedDown(true);
      break;
    }
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
      EditBtn->ReCreate();
      EditBtn->SetText(text);
      EditBtn->SetMaxLength(MaxEditLength());
      place(EditBtn, true, true);
      break;
    case edUnitEditBtn:
      UnitEditBtn->ReCreate();
      UnitEditBtn->SetMaxLength(MaxEditLength());
      UnitEditBtn->SetUnitID("");
      UnitEditBtn->SetText("");
      DoGetEditorProp(c, ARow, nullptr);
      UnitEditBtn->SetTextAndUnit(text);
      place(UnitEditBtn, true, true);
      break;
    case edCheckBox:
      EditCheck->ReCreate();
      EditCheck->SetCaption(text);
      EditCheck->SetState(cbUnchecked);
      place(EditCheck, false, false);
      EditCtrl = nullptr;
      break;
    case edButton:
      GridButton->ReCreate();
      GridButton->SetCaption(text);
      place(GridButton, false, false);
      BoundSpecialEditor(GridButton, r);
      break;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: {
      EditDate->ReCreate();
      TDateTime d = Now();
      if (type == edTimeEdit) {
        TDateTime t = 0;
        if (TryReadTime(text, t)) d = t;
        EditDate->SetKind(dtkTime);
      } else {
        if (!text.empty() && OnCustomStrToDate) {
          OnCustomStrToDate(this, text, d);
        } else if (!text.empty()) {
          TDateTime v = 0;
          if (ParseDateTimeLocale(text, v)) {
            d = v;
            if (EditDate->MaxDate != 0 && d > EditDate->MaxDate) d = EditDate->MaxDate - 1;
            if (EditDate->MinDate != 0 && d <= EditDate->MinDate) d = EditDate->MinDate + 1;
          }
        }
        EditDate->SetKind(dtkDate);
        EditDate->DateMode = type == edDateEditUpDown ? dmUpDown : dmComboBox;
        DoGetEditorProp(c, ARow, nullptr);
      }
      EditDate->SetDateTime(d);
      place(EditDate, true, type != edTimeEdit);
      if (type == edTimeEdit) DoGetEditorProp(c, ARow, nullptr);
      if (type != edTimeEdit && MouseActions()->DirectDateDrop) PostMessage(EditDate->Handle(), WM_KEYDOWN, VK_F4, 0);
      break;
    }
    case edDateTimeEdit: {
      EditDateTime->ReCreate();
      TDateTime d = Now();
      TDateTime v = 0;
      if (!text.empty() && ParseDateTimeLocale(text, v)) d = v;
      FDateTimeSaved = d;
      EditDateTime->SetDateTime(d);
      EditDateTime->SetKind(dkDateTime);
      EditDateTime->SetBorderStyle(bsNone);
      place(EditDateTime, true, false);
      BoundSpecialEditor(EditDateTime, r);
      EditCtrl = nullptr;
      break;
    }
    case edRichEdit: {
      ROzuRiriRavi* rich = InplaceRichEdit();
      rich->ReCreate();
      // Loading the cell's rich text must not grow the row as typing does.
      rich->Lock();
      rich->HideSelection = false;
      place(rich, false, false);
      BoundSpecialEditor(rich, r);
      CellToRich(c, ARow, rich);
      if (Navigation()->EditSelectAll) {
        rich->SetSelStart(0);
        rich->SetSelLength(rich->TextLength());
      } else {
        rich->SetSelStart(rich->TextLength());
      }
      rich->Unlock();
      startTarget = rich;
      break;
    }
    default:
      if (!IsPickerType(type)) break;
      {
        TRivCustomDropDown* picker = PickerOf(this, type);
        picker->SetDropDownFooter(ControlLook()->DropDownFooter());
        picker->SetDropDownHeader(ControlLook()->DropDownHeader());
        picker->SetComponentStyle(static_cast<TVAVStyle>(FStyle));
        picker->OnDropDownHeaderButtonClick = [this](TObject*, int ButtonIndex) {
          if (OnDropDownHeaderButtonClick) OnDropDownHeaderButtonClick(this, Col(), Row(), ButtonIndex);
        };
        picker->OnDropDownFooterButtonClick = [this](TObject*, int ButtonIndex) {
          if (OnDropDownFooterButtonClick) OnDropDownFooterButtonClick(this, Col(), Row(), ButtonIndex);
        };
        DoGetEditorProp(c, ARow, nullptr);
        if (type == edTimePickerDropDown || type == edDetailDropDown || type == edGridDropDown ||
            type == edRivGridDropDown)
          picker->SetEditorEnabled(true);
        if (type == edGridDropDown) {
          EditGridPicker->BeginUpdate();
          EditGridPicker->EndUpdate();
        } else if (type == edRivGridDropDown) {
          EditRivGridPicker->BeginUpdate();
          EditRivGridPicker->EndUpdate();
          if (EditRivGridPicker->GetGrid() != nullptr) EditRivGridPicker->GetGrid()->SetFixedRowAlways(true);
        }
        picker->BorderStyle = bsNone;
        if (type == edTrackbarDropDown) {
          EditTrackBar->SetPosition(LeadingInteger(text));
        } else if (type == edGridDropDown) {
          const int i = EditGridPicker->GetItemIndex(text);
          EditGridPicker->SetItemIndex(text.empty() ? 0 : i);
          EditGridPicker->SetText(text);
        } else if (type == edColorPickerDropDown) {
          EditColorPicker->SetSelectedColor(GetCellType(c, ARow) == ctShape ? GetShapeColor(c, ARow)
                                                                           : GetCellBackColor(c, ARow));
        } else if (type == edImagePickerDropDown) {
          const TCellType cellType = GetCellType(c, ARow);
          if ((cellType == ctImageList || cellType == ctDataImage) && GridImages() != nullptr) {
            EditImagePicker->SetImages(GridImages());
            if (EditImagePicker->Items()->Count() == 0)
              for (int i = 0; i < GridImages()->Count(); ++i) EditImagePicker->Items()->Add()->SetImageIndex(i);
            int index = -1;
            if (cellType == ctImageList)
              GetImageIdx(c, ARow, index);
            else
              index = LeadingInteger(text);
            EditImagePicker->SetImageIndex(index);
          }
        } else if (type == edMemoDropDown) {
          EditMemo->MemoText()->SetText(text);
        } else {
          picker->SetText(text);
        }
        place(picker, true, true);
        if (type == edDetailDropDown) EditDetailPicker->SetItemIndex(EditDetailPicker->Items()->IndexOf(EditDetailPicker->Text()));
        if (MouseActions()->DirectComboDrop) picker->ShowDropDown();
      }
      break;
  }
  FSpecialLoadedValue = stepFrom ? *stepFrom : SpecialEditorValue();
  FStartEditChar = '\0';
  // The starting character goes in now, not through the message queue: when it is the first
  // byte of a character of several, the window system sends the other bytes straight to the
  // editor that has the focus, and they must follow it, not come before it.
  DeliverStartChar(startTarget, startChar);
}

void TRivErodovOzar::DeliverStartChar(TWinControl* Target, char Start) {
  if (Target != nullptr && Start != '\0')
    SendMessage(Target->Handle(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(Start)), 0);
}

TRect TRivErodovOzar::SpecialEditorRect(int ACol, int ARow) {
  const TPoint base = ShownBaseCell(ACol, ARow);
  return MirroredEditorRect(base.X != ACol || base.Y != ARow ? CellRect(base.X, base.Y) : CellRect(ACol, ARow));
}

TWinControl* TRivErodovOzar::SpecialEditorControl() {
  switch (EditControl) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: return EditSpin;
    case edComboEdit:
    case edComboList: return EditCombo;
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn: return EditBtn;
    case edUnitEditBtn: return UnitEditBtn;
    case edCheckBox: return EditCheck;
    case edButton: return GridButton;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: return EditDate;
    case edDateTimeEdit: return EditDateTime;
    case edRichEdit: return FInplaceRichEdit;
    default: return IsPickerType(EditControl) ? PickerOf(this, EditControl) : nullptr;
  }
}

void TRivErodovOzar::BoundSpecialEditor(TWinControl* Control, const TRect& R) {
  const int w = R.Right - R.Left - 1;
  const int h = R.Bottom - R.Top - 1;
  switch (EditControl) {
    case edComboEdit:
    case edComboList: {
      // The typed-in combo's edit part fills the cell (its text line is the cell's height less
      // 6); its list is DropDownCount + 1 of those lines high while its items keep their own
      // height. A row too low for a line, and the list-only combo, which sets no line height,
      // keep the combo box's own list.
      const int lineHeight = EditControl == edComboEdit ? h - 6 : 0;
      EditCombo->DropDownHeight = lineHeight > 0 ? lineHeight * (EditCombo->DropDownCount + 1) : 0;
      Control->SetBounds(R.Left, R.Top, w, h);
      Control->SetBounds(R.Left, R.Top, w, Control->Height());
      break;
    }
    case edButton: Control->SetBounds(R.Left - 1, R.Top - 1, w + 2, h + 2); break;
    case edDateTimeEdit:
      Control->SetBounds(R.Left, R.Top, w, h);
      Control->SetBounds(R.Left, R.Top, w, std::max(Control->Height(), h));
      break;
    case edRichEdit:
      Control->SetBounds(R.Left, R.Top, w, h);
      FInplaceRichEdit->SetFormattingRect(Rect(2, 2, w - 1, h - 1));
      break;
    default: Control->SetBounds(R.Left, R.Top, w, h); break;
  }
}

void TRivErodovOzar::PlaceSpecialEditor() {
  if (!FSpecialEditor || FSpecialRow < 0) return;
  TWinControl* control = SpecialEditorControl();
  if (control == nullptr || !control->Visible() || control->Parent() != this) return;
  const TRect r = SpecialEditorRect(FSpecialCol, FSpecialRow);
  // A cell scrolled out of view has no rectangle: the editor stays where it was.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  BoundSpecialEditor(control, r);
}

// ---- Writing back and hiding ------------------------------------------------------------------

String TRivErodovOzar::SpecialEditorValue() {
  switch (EditControl) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: return EditSpin->Text();
    case edComboEdit:
    case edComboList: return EditCombo->Text();
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn: return EditBtn->Text();
    case edUnitEditBtn: return UnitEditBtn->TextAndUnit();
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: return EditDate != nullptr && EditDate->Checked() ? EditDate->Text() : String();
    case edDateTimeEdit:
      return EditDateTime != nullptr && EditDateTime->Checked()
                 ? FormatDateTime(FormatSettings.ShortDateFormat + " " + FormatSettings.ShortTimeFormat,
                                  EditDateTime->DateTime())
                 : String();
    case edTrackbarDropDown: return EditTrackBar->Text();
    case edMemoDropDown: return MemoValue(EditMemo->MemoText());
    case edCalculatorDropDown: return EditCalculator->Text();
    case edTimePickerDropDown: return EditTimePicker->Text();
    case edDetailDropDown: return EditDetailPicker->Text();
    case edGridDropDown: return EditGridPicker->Text();
    case edRivGridDropDown: return EditRivGridPicker != nullptr ? EditRivGridPicker->Text() : String();
    case edColorPickerDropDown: return IntToStr(EditColorPicker->SelectedColor());
    case edImagePickerDropDown: return IntToStr(EditImagePicker->ImageIndex());
    case edRichEdit: return FInplaceRichEdit != nullptr ? RichToString(FInplaceRichEdit) : String();
    default: return String();
  }
}

void TRivErodovOzar::HideSpecialEditor(int ACol, int ARow) {
  const bool open = FSpecialEditor || EditMode;
  CloseSpecialEditor(ACol, ARow);
  if (open) SettleEndedEdit();
}

void TRivErodovOzar::SettleEndedEdit() {
  if (!FEditing || FValidating || FOldRow < 0 || FOldRow >= RowCount() || FOldCol < 0 || FOldCol >= ColCount()) return;
  const int c = RealColIndex(FOldCol);
  if (IsWideCell(c, FOldRow)) {
    ValidateCellWide(GetWideCell(c, FOldRow));
  } else {
    const TPoint base = BaseCell(c, FOldRow);
    const String text = BlockStoredText(base.X, base.Y);
    // An editor that wrote nothing leaves the cell its text from when the edit began, the
    // grid's tags and their flag with it: no change, though the editor showed it untagged.
    if (text == FOldCellText && BlockTagged(base.X, base.Y) == FOldCellTagged)
      PutBackCellCache([&] { ValidateCell(text); });
    else
      ValidateCell(text);
  }
  if (FSpecialEditor || EditMode || (InplaceEditor() != nullptr && InplaceEditor()->Visible())) {
    HideInplaceEdit();
    FEditing = false;
  }
}

void TRivErodovOzar::CloseSpecialEditor(int ACol, int ARow) {
  FSpecialEditor = false;
  FBlockKill = true;
  const int c = RealColIndex(ACol);
  FStartEditChar = '\0';
  const bool write = EditMode && !FSpecialCancelled && !HoldsNoValue(EditControl, EditCalculator) &&
                     SpecialEditorValue() != FSpecialLoadedValue;
  auto hide = [this](TWinControl* Control) {
    if (Control == nullptr) return;
    // A hidden editor keeps no focus: it goes back to the grid the editor lay on.
    if (Control->Focused() && CanFocus()) SetFocus();
    Control->SetVisible(false);
    Control->SetEnabled(false);
    Control->SetParent(nullptr);
  };
  switch (EditControl) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit:
      if (write) {
        if (EditSpin->AllowEmptyValue && Trim(EditSpin->Text()).empty())
          TBaseGrid::SetCells(c, ARow, "");
        else if (EditControl == edSpinEdit)
          SetCellInteger(c, ARow, EditSpin->Value());
        else if (EditControl == edFloatSpinEdit)
          SetCellFloat(c, ARow, EditSpin->FloatValue());
        else if (EditControl == edDateSpinEdit)
          SetCellDate(c, ARow, EditSpin->DateValue());
        else
          SetEditCellText(ACol, ARow, EditSpin->Text());
      }
      hide(EditSpin);
      break;
    case edComboEdit:
    case edComboList:
      if (write) SetEditCellText(ACol, ARow, EditCombo->Text());
      EditCombo->DroppedDown = false;
      hide(EditCombo);
      break;
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
      if (write) SetEditCellText(ACol, ARow, EditBtn->Text());
      hide(EditBtn);
      break;
    case edUnitEditBtn:
      if (write) SetEditCellText(ACol, ARow, UnitEditBtn->TextAndUnit());
      hide(UnitEditBtn);
      break;
    case edRichEdit:
      if (write) SetEditCellText(ACol, ARow, SpecialEditorValue());
      hide(FInplaceRichEdit);
      break;
    case edCustom:
      if (FEditLink != nullptr) {
        if (ControlLook()->DropDownAlwaysVisible()) GetCellEditorType(c, ARow, EditControl);
        CloseEditLinkEditor(ACol, ARow);
      }
      break;
    case edCheckBox: hide(EditCheck); break;
    case edButton: hide(GridButton); break;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit:
      if (write) {
        // While a time picker's text is written the long time format is the picker's own, so
        // whatever reads the text back on the way (validation, hooks) reads it as written.
        const String saved = FormatSettings.LongTimeFormat;
        const bool swap = EditControl == edTimeEdit && !EditDate->Format().empty();
        if (swap) FormatSettings.LongTimeFormat = RegionalTimeFormat(EditDate->Format());
        try {
          SetEditCellText(ACol, ARow, SpecialEditorValue());
        } catch (...) {
          FormatSettings.LongTimeFormat = saved;
          throw;
        }
        FormatSettings.LongTimeFormat = saved;
      }
      EditDate->CloseUp(false);
      hide(EditDate);
      break;
    case edDateTimeEdit:
      if (write) SetEditCellText(ACol, ARow, SpecialEditorValue());
      hide(EditDateTime);
      break;
    case edColorPickerDropDown:
      if (write) {
        TColor k = EditColorPicker->SelectedColor();
        String t = EditColorPicker->SelectedColorText();
        if (OnColorSelected) OnColorSelected(this, c, ARow, k, t);
        SetEditCellText(ACol, ARow, t);
        if (GetCellType(c, ARow) == ctShape)
          SetShapeColor(c, ARow, k);
        else
          SetCellBackColor(c, ARow, k);
      }
      EditColorPicker->HideDropDown(false);
      hide(EditColorPicker);
      break;
    case edImagePickerDropDown:
      if (write) {
        int index = EditImagePicker->ImageIndex();
        if (OnImageSelected) OnImageSelected(this, c, ARow, index);
        if (GetCellType(c, ARow) == ctImageList)
          SetImageIdx(c, ARow, index);
        else if (GetCellType(c, ARow) == ctDataImage)
          SetEditCellText(ACol, ARow, IntToStr(index));
      }
      EditImagePicker->HideDropDown(false);
      hide(EditImagePicker);
      break;
    default:
      if (IsPickerType(EditControl)) {
        TRivCustomDropDown* picker = PickerOf(this, EditControl);
        if (picker != nullptr) {
          if (write) SetEditCellText(ACol, ARow, SpecialEditorValue());
          picker->HideDropDown(false);
          hide(picker);
        }
      }
      break;
  }
  EditMode = false;
  EditCtrl = nullptr;
  EndPlatformEditorMode();
  if (EditControl != edNormal && FEditActive) DoEditingDone(c, ARow);
  FBlockKill = false;
  FEditActive = false;
  FSpecialCancelled = false;
}

bool TRivErodovOzar::ValidateSpecialEdit(const String& Value) {
  if (FSpecialEditor && (SpecialEditorValue() == FSpecialLoadedValue || HoldsNoValue(EditControl, EditCalculator))) {
    FSpecialCancelled = true;
    FNewCellText = Value;
    return true;
  }
  // Changed after an earlier Enter found it unchanged: this value is written.
  FSpecialCancelled = false;
  SetCurrentCell(Value);
  return ValidateCell(Value);
}

// The cell the open editor edits: the current cell, or the base cell of its merged block.
void TRivErodovOzar::HideCellEdit() {
  if (FSpecialEditor) HideSpecialEditor(FSpecialCol, FSpecialRow);
  else HideSpecialEditor(Col(), Row());
}

void TRivErodovOzar::ShowCellEdit() { SendMessage(Handle(), WM_KEYDOWN, VK_F2, 0); }
