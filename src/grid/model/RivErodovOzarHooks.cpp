// The cell query hooks through which painting, editing and the tools ask the grid about a
// cell (each applies the grid's own rule and then lets an event decide), the overridable hooks
// of the keyboard, mouse and filter code, and small services.
#include <algorithm>

#include "classlib/GraphicsObjects.h"
#include "classlib/Math.h"
#include "classlib/StringList.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/model/NumberText.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/tools/FilterEntries.h"

// ---- Looks and colours ----

void TRivErodovOzar::GetCellLook(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                 TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA,
                                 bool& WW, TCellGradientDirection& GD) {
  TGridDrawState state;
  const bool wasWithout = FLookWithoutActiveCell;
  FLookWithoutActiveCell = true;
  try {
    GetVisualProperties(ACol, ARow, state, false, false, false, ABrush, AColorTo, AMirrorColor, AMirrorColorTo,
                        AFont, HA, VA, WW, GD);
  } catch (...) {
    FLookWithoutActiveCell = wasWithout;
    throw;
  }
  FLookWithoutActiveCell = wasWithout;
  bool isFixed = false;
  GetCellFixed(ACol, ARow, isFixed);
  const bool gradient = BackgroundDisplay == bdGradientHorz || BackgroundDisplay == bdGradientVert;
  // A selected cell (one of the disjunct cell selection) is shown in the selection colours:
  // those are no colours of its own, and its text keeps the colour it has unselected.
  const bool selected = state.Contains(gdSelected);
  if (isFixed || FBands->Active() || gradient || selected) {
    if (ABrush != nullptr) ABrush->SetColor(clNone);
    AColorTo = clNone;
  }
  if (selected && AFont != nullptr) AFont->SetColor(FUnselectedFontColor);
}

void TRivErodovOzar::GetCellHint(int ACol, int ARow, String& AHint) {
  if (OnGridHint) OnGridHint(this, ARow, ACol, AHint);
  if (OnGridWideHint) {
    WideString wide;
    OnGridWideHint(this, ARow, ACol, wide);
    if (!wide.empty()) AHint = EncodeWideText(wide);
  }
}

void TRivErodovOzar::GetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) {
  if (ActiveCellShow() && !FLookWithoutActiveCell) {
    const bool rowHeader = TCustomGrid::FixedCols() > 0 && ACol == TCustomGrid::FixedCols() - 1 && ARow == Row();
    const bool colHeader = TCustomGrid::FixedRows() > 0 && ARow == TCustomGrid::FixedRows() - 1 &&
                           DisplColFromReal(ACol) == Col();
    if (rowHeader || colHeader) {
      if (AFont != nullptr) AFont->Assign(*FActiveCellFont);
      if (ABrush != nullptr) ABrush->SetColor(ActiveCellColor());
    }
  }
  // A cell of a merged block has the block's colours, kept by the base also while the base's
  // row or column is hidden and another cell of the block is drawn in its place.
  if (const TCellProperties* props = IsMergedCell(ACol, ARow) ? BlockBaseProps(ACol, ARow)
                                     : HasCellProperties(ACol, ARow) ? Props(ACol, ARow) : nullptr) {
    const TCellType type = GetCellType(ACol, ARow);
    const bool brushCell = type == ctIcon || type == ctNone || type == ctImageList || type == ctEmpty ||
                           type == ctImages || type == ctComment;
    if (brushCell && props->BrushColor() != clNone && ABrush != nullptr) ABrush->SetColor(props->BrushColor());
    if (AFont != nullptr) {
      if (props->FontColor() != clNone) AFont->SetColor(props->FontColor());
      if (!props->FontStyle().Empty()) AFont->SetStyle(props->FontStyle());
      if (props->FontSize() != 0) AFont->SetSize(props->FontSize());
      if (!props->FontName().empty()) AFont->SetName(props->FontName());
    }
  }
  if (OnGetCellColor) OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TRivErodovOzar::GetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) {
  if (OnGetCellPrintColor) OnGetCellPrintColor(this, ARow, ACol, AState, ABrush, AFont);
}

// Node and summary rows come with grouping; without tree nodes no row is either.
void TRivErodovOzar::GetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders) {
  if (ACol > 0) {
    // Grouping underlines its header (node) rows and draws a line above its summary rows; a
    // row that is both takes the summary line.
    if (FGrouping->HeaderUnderline() && IsNode(ARow)) {
      Borders = TCellBorders{cbBottom};
      APen->SetColor(FGrouping->HeaderLineColor());
      APen->SetWidth(FGrouping->HeaderLineWidth());
    }
    if (FGrouping->SummaryLine() && IsSummary(ARow)) {
      Borders = TCellBorders{cbTop};
      APen->SetColor(FGrouping->SummaryLineColor());
      APen->SetWidth(FGrouping->SummaryLineWidth());
    }
  }
  if (OnGetCellBorder) OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

bool TRivErodovOzar::HasCellBorders() {
  return static_cast<bool>(OnGetCellBorder) || FGrouping->HeaderUnderline() || FGrouping->SummaryLine();
}

void TRivErodovOzar::GetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders) {
  if (OnGetCellPrintBorder) OnGetCellPrintBorder(this, ARow, ACol, APen, Borders);
}

void TRivErodovOzar::GetCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign) {
  if (ACol == 0 && FMouseActions->HotmailRowSelect()) HAlign = taCenter;
  if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

void TRivErodovOzar::GetCellFormat(int ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix) {
  if (OnGetFormat) OnGetFormat(this, ACol, AStyle, aPrefix, aSuffix);
}

// ---- Editors and edit permission ----

void TRivErodovOzar::GetCellEditorType(int ACol, int ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TRivErodovOzar::GetEditorType(int ACol, int ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

bool TRivErodovOzar::HasNoEditor(int ACol, int ARow) {
  if (!OnGetEditorType) return false;
  TEditorType editor = edNormal;
  OnGetEditorType(this, ACol, ARow, editor);
  return editor == edNone;
}

void TRivErodovOzar::GetCellFixed(int ACol, int ARow, bool& IsFixedCell) {
  // The grid's counts: a fixed row (column) kept always is fixed also where the platform,
  // which never makes every line fixed, counts none.
  IsFixedCell = IsFixedCell || ACol < FixedCols() || ARow < FixedRows() ||
                (FFixedRowAlways && RowCount() == FFixedRowsMin) || (FFixedColAlways && ColCount() == FFixedColsMin);
  if (!IsFixedCell && OnIsFixedCell) OnIsFixedCell(this, ARow, ACol, IsFixedCell);
}

bool TRivErodovOzar::IsFixed(int ACol, int ARow) {
  if (FFixedFooters > 0 && ARow >= RowCount() - FFixedFooters) return true;
  if (FFixedRightCols > 0) {
    // A block reaching into the right fixed columns from the data area stays data.
    const bool inGrid = ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < RowCount();
    const int baseCol = inGrid ? ShownBaseCell(ACol, ARow).X : ACol;
    if (baseCol >= ColCount() - VisibleFixedRightCols() && baseCol < ColCount()) return true;
  }
  bool fixed = false;
  GetCellFixed(ACol, ARow, fixed);
  return fixed;
}

void TRivErodovOzar::DoCanEditCell(int ACol, int ARow, bool& CanEdit) {
  if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, CanEdit);
}

void TRivErodovOzar::CheckCellEditable(int ACol, int ARow, bool& CanEdit) {
  const TPoint base = BaseCell(ACol, ARow);
  // The block's own properties, which its hidden base keeps while a shown cell stands in for it.
  if (const TCellProperties* props = BlockBaseProps(ACol, ARow); props != nullptr && CanEdit) CanEdit = !props->ReadOnly();
  const bool gridEditable =
      Options().Contains(goEditing) || FEditDisable || FMouseActions->RangeSelectAndEdit;
  if (!gridEditable) CanEdit = false;
  if (base.X < AllColCount()) DoCanEditCell(base.X, base.Y, CanEdit);
}

void TRivErodovOzar::GetPasswordCell(int ACol, int ARow, bool& IsPassword) {
  if (OnIsPasswordCell) OnIsPasswordCell(this, ARow, ACol, IsPassword);
}

void TRivErodovOzar::GetCellWordWrap(int ACol, int ARow, bool& AWordWrap) {
  if (OnGetWordWrap) OnGetWordWrap(this, ACol, ARow, AWordWrap);
}

bool TRivErodovOzar::HasComboBox(int ACol, int ARow) {
  if (OnHasComboBox) {
    bool has = false;
    OnHasComboBox(this, ACol, ARow, has);
    return has;
  }
  if (!ControlLook()->DropDownAlwaysVisible()) return false;
  TEditorType editor = DefaultEditor;
  GetEditorType(ACol, ARow, editor);
  return editor == edComboEdit || editor == edComboList;
}

bool TRivErodovOzar::HasSpinEdit(int ACol, int ARow) {
  if (ACol < FixedCols() || ARow < FixedRows()) return false;
  if (OnHasSpinEdit) {
    bool has = false;
    OnHasSpinEdit(this, ACol, ARow, has);
    return has;
  }
  if (!ControlLook()->SpinButtonsAlwaysVisible()) return false;
  TEditorType editor = DefaultEditor;
  GetCellEditorType(ACol, ARow, editor);
  return editor == edSpinEdit || editor == edFloatSpinEdit || editor == edTimeSpinEdit || editor == edDateSpinEdit;
}

void TRivErodovOzar::GetCheckTrue(int ACol, int ARow, String& Value) {
  Value = CheckTrue;
  if (OnGetCheckTrue) OnGetCheckTrue(this, ACol, ARow, Value);
}

void TRivErodovOzar::GetCheckFalse(int ACol, int ARow, String& Value) {
  Value = CheckFalse;
  if (OnGetCheckFalse) OnGetCheckFalse(this, ACol, ARow, Value);
}

bool TRivErodovOzar::BuildColumnFilterList(int ACol) {
  FFilterList->Clear();
  if (FilterDropDownAuto && ACol >= FixedCols()) {
    // An entry's condition matches letter case as it stands (a column's filter item is
    // case-sensitive): texts differing only in case are entries of their own.
    FFilterList->SetCaseSensitive(true);
    FFilterList->SetSorted(true);
    FFilterList->SetDuplicates(dupIgnore);
    // An entry picks the rows holding its text as it stands: a text the filter expressions
    // would read otherwise gets a quoted condition.
    auto add = [this](String text) {
      text = Trim(text);
      if (FilterTextNeedsQuotes(text))
        FFilterList->Add(text + "=" + QuotedFilterText(text));
      else
        FFilterList->Add(text);
    };
    for (int r = FixedRows(); r < AllRowCount() - FFixedFooters; ++r) {
      if (FilterIncremental && IsHiddenRow(r)) continue;
      // A covered cell is its block here too, as the filters judge it: the text left under
      // it is never shown, so it is no value of the column. A highlight's tags are not part
      // of a value: the filters judge the text without them.
      add(UntaggedAllCell(ACol, r));
    }
    FFilterList->SetSorted(false);
    if (!FilterDropDownClear.empty()) FFilterList->Insert(0, FilterDropDownClear);
  }
  if (OnGetColumnFilter) OnGetColumnFilter(this, ACol, FFilterList.get());
  return FFilterList->Count() > 0;
}

void TRivErodovOzar::DoSearchFooterAction(const String& Value, int ACol, int ARow, int SearchAction) {
  if (OnSearchFooterAction) OnSearchFooterAction(this, Value, ACol, ARow, SearchAction);
}

// ---- Editor text exchange: the editor works on the real column of its cell's block ----

// The inplace editor takes the cell's right alignment, and HTML as plain text unless the tags
// are to be edited too.
String TRivErodovOzar::GetEditText(int ACol, int ARow) { return HandleGetEditText(ACol, ARow); }

void TRivErodovOzar::SetEditText(int ACol, int ARow, const String& Value) { HandleSetEditText(ACol, ARow, Value); }

String TRivErodovOzar::HandleGetEditText(int ACol, int ARow) {
  FNoEditChange = true;
  const TPoint base = BaseCell(ToReal(GridIndex::DisplayCol(ACol)).Value, ARow);
  if (TRivInplaceEdit* edit = NormalEdit()) {
    TAlignment ha = FDefaultAlignment;
    TVAlignment va = VAlignment;
    GetCellAlignment(base.X, base.Y, ha, va);
    edit->SetVAlign(ha == taRightJustify);
  }
  // A block whose base row is hidden keeps its value there: the cell standing in for it edits
  // that value, not the text it kept itself from before the merge.
  String value = BlockStoredText(base.X, base.Y);
  if (!EditWithTags) {
    // The search footer's highlight is no part of the value: the editor shows the text as it
    // was, not the references the highlight wrote for its angles, which Enter would store.
    if (BlockTagged(base.X, base.Y)) value = WithoutHighlights(value);
    if (CellTextKind(value, true) == 1) value = HTMLToPlainText(value);
  }
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TRivErodovOzar::HandleSetEditText(int ACol, int ARow, const String& Value) {
  const TPoint base = BaseCell(ToReal(GridIndex::DisplayCol(ACol)).Value, ARow);
  WriteEditedText(base.X, base.Y, Value);
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

String TRivErodovOzar::GetEditMask(int ACol, int ARow) {
  String mask = EditMask;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
  return mask;
}

// ---- Overridable hooks ----

void TRivErodovOzar::DoSelectionChanged(int ALeft, int ATop, int ARight, int ABottom) {
  if (FLook == glVista || FLook == glWin7 || FLook == glOffice2007) Invalidate();
  if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}

void TRivErodovOzar::InsertOneRow(int ARow) {
  if (FNumNodes == 0) {
    InsertRows(ARow, 1, true);
    return;
  }
  // A node row hidden (by hand or a filter) is no display row, yet it still owns the rows of
  // its span: the parent is looked for by real row too, or the row would go in as a normal
  // one inside the node's span.
  const int real = RealRowIndex(ARow);
  if (GetParentRow(ARow) < 0 && EnclosingNodeReal(real) < 0)
    InsertNormalRow(real);
  else
    InsertChildRow(real, 0);
}

void TRivErodovOzar::RemoveOneRow(int ARow) {
  if (FNumNodes > 0) {
    // As InsertOneRow finds it: a node row hidden by hand or a filter is still the parent.
    if (GetParentRow(ARow) < 0 && EnclosingNodeReal(RealRowIndex(ARow)) < 0)
      RemoveNormalRow(ARow);
    else
      RemoveChildRow(RealRowIndex(ARow));
  } else if (RowCount() - FixedRows() - FFixedFooters == 1 && !FFixedRowAlways)
    ClearRows(ARow, 1);
  else
    RemoveRows(ARow, 1);
  if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

void TRivErodovOzar::DoFilterDone() {
  if (OnFilterDone) OnFilterDone(this);
}

String TRivErodovOzar::GetCalculatedCellText(int ACol, int ARow) { return Cells(ACol, ARow); }

void TRivErodovOzar::DoCellsChanged(const TRect& R) {
  if (OnCellsChanged) OnCellsChanged(this, R);
  for (TGridChangeNotifier* notifier : FNotifierList) notifier->CellsChanged(R);
  RecalcFooters();
}

void TRivErodovOzar::RemoveChangeNotifier(TGridChangeNotifier* Notifier) {
  FNotifierList.erase(std::remove(FNotifierList.begin(), FNotifierList.end(), Notifier), FNotifierList.end());
}

// ---- Services ----

long double TRivErodovOzar::CellToReal(GridIndex::DisplayCol ACol, int ARow) {
  const String text = Cells(ToReal(ACol).Value, ARow);
  if (text.empty()) return 0;
  const String number = CleanNumberText(text);
  size_t errorAt = 0;
  long double value = 0;
  if (!ParseNumberText(number, value, errorAt))
    throw ERivGridError("Error at position: " + IntToStr(static_cast<int>(errorAt)) + " in Cell [" +
                        IntToStr(ACol.Value) + ", " + IntToStr(ARow) + "].");
  return value;
}

void TRivErodovOzar::ChangeScale(int M, int D) {
  TBaseGrid::ChangeScale(M, D);
  if (IsDesigning() || M == D || D == 0) return;
  FFixedFont->SetSize(MulDiv(FFixedFont->Size(), M, D));
  FActiveCellFont->SetSize(MulDiv(FActiveCellFont->Size(), M, D));
}
