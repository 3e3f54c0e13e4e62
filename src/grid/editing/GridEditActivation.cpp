// Editor activation and cell selection: whether an edit may start on the current cell and with
// which editor (CanEditShow), what happens before the current cell moves (SelectCell: the
// pending edit is validated, the cell-changing events may refuse, editing is switched off over
// read-only cells and on again), and the small services the editing code around them uses.
#include <algorithm>

#include "grid/base/HTMLTextOperations.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/SearchPanel.h"

namespace {

bool IsPlainTextEditor(TEditorType Editor) {
  switch (Editor) {
    case edNormal: case edNumeric: case edPositiveNumeric: case edFloat: case edCapital: case edMixedCase:
    case edPassword: case edLowerCase: case edUpperCase: case edValidChars: case edPositiveFloat:
      return true;
    default:
      return false;
  }
}

}  // namespace

TInplaceEdit* TRivErodovOzar::CreateEditor() { return New<TRivInplaceEdit>(this); }

TRivInplaceEdit* TRivErodovOzar::NormalEdit() const { return dynamic_cast<TRivInplaceEdit*>(InplaceEditor()); }

// ---- CanEditShow ----

// Asked twice for every showing of the platform's editor: the first question chooses the
// editor and starts the edit; the second finds EditMode set and only answers.
bool TRivErodovOzar::CanEditShow() {
  // While a special editor edits the cell the plain editor stays away.
  if (FValidating || FSpecialEditor) return false;
  const bool r = TBaseGrid::CanEditShow();
  if (IsDesigning()) return r;
  if (!r || EditMode) return r && !FSpecialEditor;
  // A block whose base stands in a fixed row or column is a title cell as a whole: a data cell
  // it covers shows no editor, which would write into the title and could not be closed.
  if (const TPoint shown = ShownBaseCell(Col(), Row()); IsFixed(shown.X, shown.Y)) return false;
  const TPoint base = BaseCell(RealColIndex(Col()), Row());
  if (HasControlGraphic(base.X, base.Y)) return false;
  // A cell that may not be edited never shows an editor, however the showing was asked for.
  bool editable = true;
  CheckCellEditable(base.X, base.Y, editable);
  if (!editable) return false;
  FNoEditChange = true;
  FCellCache = CurrentCell();
  FCellCacheTagged = CurrentCellTagged();
  EditControl = DefaultEditor;
  GetEditorType(base.X, base.Y, EditControl);
  if (EditControl == edNone) return false;
  EditMode = true;
  // The cell being edited is the one validation compares with and writes to, however the
  // edit was started (a typed character after an arrow key moved the current cell too).
  if (!FEditing) StoreOldCell(Col(), Row());
  if (EditControl == edCustom && FEditLink != nullptr) {
    // The linked editor shows instead of the platform's.
    // Like every special editor it edits the base cell of a merged block.
    FEntered = true;
    ShowEditLinkEditor(base.X == RealColIndex(Col()) ? Col() : DisplColFromReal(base.X), base.Y);
    return false;
  }
  if (!IsPlainTextEditor(EditControl)) {
    // A special editor control edits the cell instead of the platform's text editor.
    FEntered = true;
    EditMode = false;
    ShowSpecialEditor(base.X == RealColIndex(Col()) ? Col() : DisplColFromReal(base.X), base.Y);
    return false;
  }
  FShowEditProcess = true;
  FEntered = true;
  FEditing = true;
  return true;
}

// ---- SelectCell ----

// The row indicator in column 0 follows the current row.
void TRivErodovOzar::RepaintRowIndicator(int OldRow, int NewRow) {
  if (FRowIndicator->Empty() || FixedCols() == 0) return;
  RepaintCell(0, OldRow);
  RepaintCell(0, NewRow);
}

// The footers never cover the row that is about to become current: the view scrolls on until
// the row's bottom is clear of the footer's strip.
void TRivErodovOzar::KeepRowClearOfFooters(int ACol, int ARow) {
  auto bottom = [&] { return CellRect(ACol, ARow).Bottom; };
  auto scrollOne = [&] {
    const int top = TopRow();
    SetTopRow(top + 1);
    return TopRow() != top;
  };
  // Both footers shown stand one above the other at the bottom: each row is kept clear of both.
  const bool search = FSearchPanel != nullptr && FSearchFooter->Visible();
  const int searchHeight = search ? FSearchPanel->Height() : 0;
  const int floatingHeight = FloatingFooterVisible() ? FloatingFooter()->Height() : 0;
  // A row below the view is brought in first: the grid would otherwise scroll it in after
  // this, to the very bottom, under the footers.
  if ((FloatingFooterVisible() || search) && ARow >= TopRow() + VisibleRowCount())
    SetTopRow(ARow + FixedRows() - VisibleRowCount());
  if (FloatingFooterVisible()) {
    const int limit = ClientHeight() - floatingHeight - searchHeight + 2;
    if (!FooterRowShown()) FloatingFooter()->Invalidate();
    const int lastRow = FooterRowShown() ? RowCount() - 1 : RowCount();
    if (ARow < lastRow)
      while (bottom() > limit)
        if (!scrollOne()) break;
  }
  if (search) {
    while (bottom() > ClientHeight() - searchHeight - floatingHeight + 2 && ARow <= RowCount() - 1 &&
           TopRow() < RowCount())
      if (!scrollOne()) break;
  }
}

bool TRivErodovOzar::SelectCell(int ACol, int ARow) {
  const TGridRect s = Selection();
  const int c0 = Col();
  const int r0 = Row();
  if (FForceSel) {
    RepaintRowIndicator(r0, ARow);
    return true;
  }
  if (Parent() == nullptr) return true;
  bool allow = true;
  bool answer = false;
  const int realCol = RealColIndex(ACol);
  FEditText = Cells(realCol, ARow);

  KeepRowClearOfFooters(ACol, ARow);
  // The fixed-last-row footer's row never becomes current. An edit of that row (the footer
  // shown while it was open) ends here all the same, validated in its own cell as on the way to
  // any other cell: once its editor is gone no other cell would take its end in time.
  if (FooterRowShown() && ARow == RowCount() - 1) {
    const TRivInplaceEdit* edit = NormalEdit();
    if (FEditing && !FValidating && FOldRow == ARow && (edit == nullptr || !edit->Visible())) ValidateCell(CurrentCell());
    return false;
  }
  if (ACol < 0 || ARow < 0) return false;

  if (IsMergedNonBaseCell(realCol, ARow) && !Options().Contains(goRangeSelect)) {
    const TPoint base = ShownBaseCell(ACol, ARow);
    MoveColRow(base.X, base.Y, true, true);
    RepaintCell(base.X, base.Y);
    if (MouseActions()->DirectEdit || (ControlLook()->DropDownAlwaysVisible() && HasComboBox(ACol, ARow))) ShowEditor();
    return false;
  }
  // The node column is real column 0; with it hidden, display column 0 holds data.
  if (realCol == 0 && HasNodes() && !Options().Contains(goRowSelect)) return false;
  if (UseEnabledRows && Navigation()->SkipDisabledRows && !IsRowEnabled(ARow)) return false;

  // The text a cell of a merged block shows, and that Escape puts back, is its base cell's.
  // Hiding the editor validates its edit: a refused value reopens the editor on its cell,
  // and the current cell stays there.
  bool refused = false;
  auto HideValidating = [this] {
    FLastValidation = true;
    HideInplaceEdit();
    return FLastValidation;
  };
  auto shownText = [this, realCol, ARow] {
    const TPoint base = BaseCell(realCol, ARow);
    return BlockStoredText(base.X, base.Y);
  };
  auto shownTagged = [this, realCol, ARow] {
    const TPoint base = BaseCell(realCol, ARow);
    return BlockTagged(base.X, base.Y);
  };
  String t = shownText();
  bool tTagged = shownTagged();
  TGridOptions options = Options();
  if (HasControlGraphic(realCol, ARow)) {
    bool e = true;
    CheckCellEditable(realCol, ARow, e);
    if (!FEditDisable)
      FEditDisable = !e && (options.Contains(goEditing) || MouseActions()->RangeSelectAndEdit);
    if (!options.Contains(goEditing) && !options.Contains(goRowSelect) && e) {
      FEditChange = true;
      SetOptions(options + goEditing);
    }
    // A control's cell shows no editor: the edit going on elsewhere ends here, validated in
    // its own cell, as on the way to any other cell.
    if (FEditing || EditMode) {
      refused = !HideValidating();
      t = shownText();
    }
  } else {
    bool e = options.Contains(goEditing) || FEditDisable;
    CheckCellEditable(realCol, ARow, e);
    if (e && MouseActions()->DirectEdit) {
      EditControl = DefaultEditor;
      if (HasNoEditor(realCol, ARow)) e = false;
    }
    if (MouseActions()->EditOnDblClickOnly()) e = false;
    if (e) {
      FEditDisable = false;
      if (!options.Contains(goEditing)) {
        FEditChange = true;
        if (!FEditing) StoreOldCell(ACol, ARow);
        if (options.Contains(goRowSelect) && MouseActions()->RangeSelectAndEdit) options -= goRowSelect;
        SetOptions(options + goEditing);
      }
      if (FEditing || EditMode) {
        refused = !HideValidating();
        t = shownText();
        tTagged = shownTagged();
      }
    } else {
      if (FEditing || EditMode) {
        refused = !HideValidating();
        t = shownText();
        tTagged = shownTagged();
      }
      if (Options().Contains(goEditing)) {
        FEditDisable = true;
        FEditChange = true;
        SetOptions(Options() - goEditing);
      }
    }
  }

  // Leaving the cell: an edit whose editor no longer has the focus is validated here.
  TRivInplaceEdit* edit = NormalEdit();
  const bool editorFocused = edit != nullptr && edit->Focused();
  if (refused) {
    answer = false;
    t = FCellCache;
    tTagged = FCellCacheTagged;
  } else if (FEditing && !editorFocused) {
    const String oldText = FCellCache;
    const bool oldTagged = FCellCacheTagged;
    // A wide-text cell is validated with the wide text the edit left in it.
    const int oldCol = RealColIndex(FOldCol >= 0 ? FOldCol : Col());
    const int oldRow = FOldRow >= 0 ? FOldRow : Row();
    // A cell that still holds a search's tags, flagged as the grid's, was left as it was (a
    // special editor closed unchanged): its value is the text without them, not a text of the
    // user's that holds the tags.
    const String current = CurrentCell();
    const String value = CurrentCellTagged() ? WithoutHighlights(current) : current;
    const bool valid =
        IsWideCell(oldCol, oldRow) ? ValidateCellWide(GetWideCell(oldCol, oldRow)) : ValidateCell(value);
    answer = valid;
    DoCellChanging(ACol, ARow, allow);
    if (!allow) answer = false;
    if (answer) answer = TBaseGrid::SelectCell(ACol, ARow);
    // A refused value reopened the editor on its cell, which holds the refusal's replacement
    // now: that is the text Escape puts back, not the one from before the refused edit, which
    // would be a change of its own to validate (and refuse) again.
    if (!answer) {
      tTagged = valid ? oldTagged : FCellCacheTagged;
      t = valid ? oldText : FCellCache;
    }
  } else {
    DoCellChanging(ACol, ARow, allow);
    answer = !IsFixed(ACol, ARow) && allow && TBaseGrid::SelectCell(ACol, ARow);
  }

  RepaintRowIndicator(r0, ARow);
  if (ActiveCellShow()) {
    RepaintActiveHeaders(c0, r0, ACol, ARow);
    if (s.Left != c0 && s.Top != r0) RepaintActiveHeaders(s.Left, s.Top, ACol, ARow);
  }
  if (ActiveRowShow()) {
    RepaintRow(ARow);
    RepaintRow(s.Top);
  }
  if (SelectionRectangle) RepaintRect(TRect{s.Left, s.Top, s.Right, s.Bottom});
  if (!IsStreaming() && ARow != FOldRowSel && OnRowChanged) {
    OnRowChanged(this, FOldRowSel, ARow);
    FOldRowSel = ARow;
  }
  if (HasCellBorders())
    for (int r = s.Top; r <= s.Bottom; ++r) RepaintRow(r);
  FCellCache = t;
  FCellCacheTagged = tTagged;
  return answer;
}

void TRivErodovOzar::DoCellChanging(int NewCol, int NewRow, bool& Allow) {
  if (NewRow != Row() && OnRowChanging) OnRowChanging(this, Row(), NewRow, Allow);
  if (NewCol != Col() && OnColChanging) OnColChanging(this, Col(), NewCol, Allow);
  if ((NewRow != Row() || NewCol != Col()) && !FDisableChange && OnCellChanging)
    OnCellChanging(this, Row(), Col(), NewRow, NewCol, Allow);
}

// ---- Editability ----

bool TRivErodovOzar::IsEditable(int ACol, int ARow) {
  if (!Options().Contains(goEditing) && !MouseActions()->RangeSelectAndEdit && !FEditDisable) return false;
  const TPoint base = BaseCell(ACol, ARow);
  bool editable = true;
  CheckCellEditable(base.X, base.Y, editable);
  if (!editable) return false;
  bool fixed = false;
  GetCellFixed(DisplColFromReal(base.X), base.Y, fixed);
  return !fixed;
}

bool TRivErodovOzar::EditorWantsTab() const {
  return Options().Contains(goTabs) || static_cast<bool>(OnCellValidate) || static_cast<bool>(OnCellValidateWide);
}

bool TRivErodovOzar::IsPasswordCell(int ACol, int ARow) {
  bool password = false;
  GetPasswordCell(ACol, ARow, password);
  return password;
}

// ---- Cell text services of editing ----

String TRivErodovOzar::CurrentCell() {
  // The block's value, also where its base row is hidden.
  const TPoint base = BaseCell(RealColIndex(Col()), Row());
  return BlockStoredText(base.X, base.Y);
}

bool TRivErodovOzar::CurrentCellTagged() {
  const TPoint base = BaseCell(RealColIndex(Col()), Row());
  return BlockTagged(base.X, base.Y);
}

void TRivErodovOzar::SetCurrentCell(const String& Value) {
  const TPoint base = BaseCell(RealColIndex(Col()), Row());
  SetCells(base.X, base.Y, Value);
}

void TRivErodovOzar::SetCurrentCellFromEditor(const String& Value) {
  const TPoint base = BaseCell(RealColIndex(Col()), Row());
  WriteEditedText(base.X, base.Y, Value);
}

String TRivErodovOzar::GetCurrentCellText() { return Cells(RealColIndex(Col()), Row()); }

void TRivErodovOzar::SetCurrentCellText(const String& Value) {
  const TPoint base = BaseCell(RealColIndex(Col()), Row());
  SetEditText(DisplColFromReal(base.X), base.Y, Value);
  // The caller's text, even the very one the grid had tagged (the editor's write keeps that
  // flag for its own text).
  if (BlockStoredText(base.X, base.Y) == Value) SetBlockTagged(base.X, base.Y, false);
}

void TRivErodovOzar::SetEditCellText(int ACol, int ARow, const String& Value) {
  SetEditText(ACol, ARow, Value);
  WriteEditedText(RealColIndex(ACol), ARow, Value);
}

void TRivErodovOzar::WriteEditedText(int ACol, int ARow, const String& Value) {
  if (Value == FCellCache && EditorHoldsStoredText())
    SetCellsTagged(ACol, ARow, Value, FCellCacheTagged);
  else
    SetCells(ACol, ARow, Value);
}

void TRivErodovOzar::RestoreCellCache() {
  SetCellsTagged(RealColIndex(Col()), Row(), FCellCache, FCellCacheTagged);
  RepaintCell(Col(), Row());
}

void TRivErodovOzar::DoGetEditorProp(int ACol, int ARow, TObject* AEditLink) {
  if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
  if (OnGetEditorPropInt) OnGetEditorPropInt(this, ARow, ACol);
}

void TRivErodovOzar::StopEditing() { SetOptions(Options() - goEditing); }

bool TRivErodovOzar::CanShowFixedDropDown(int ACol) {
  bool canShow = true;
  if (OnCanShowFixedDropDown) OnCanShowFixedDropDown(this, ACol, canShow);
  return canShow;
}

void TRivErodovOzar::DoStartBlockFocus() {
  if (OnStartBlockFocus) OnStartBlockFocus(this);
}

void TRivErodovOzar::DoEndBlockFocus() {
  if (OnEndBlockFocus) OnEndBlockFocus(this);
}

bool TRivErodovOzar::DoCanAddRow() {
  bool canAdd = true;
  DoCanAddRow(canAdd);
  return canAdd;
}

void TRivErodovOzar::RegisterNotifier(TGridChangeNotifier* Item) {
  if (std::find(FNotifierList.begin(), FNotifierList.end(), Item) == FNotifierList.end())
    FNotifierList.push_back(Item);
}

void TRivErodovOzar::UnRegisterNotifier(TGridChangeNotifier* ANotifier) { RemoveChangeNotifier(ANotifier); }

// ---- The combo editor's item list ----

void TRivErodovOzar::ClearComboString() {
  if (EditCombo != nullptr) EditCombo->Items()->Clear();
}

void TRivErodovOzar::AddComboString(const String& S) {
  if (EditCombo != nullptr) EditCombo->Items()->Add(S);
}

void TRivErodovOzar::AddComboStringObject(const String& S, TObject* AObject) {
  if (EditCombo != nullptr) EditCombo->Items()->AddObject(S, AObject);
}

bool TRivErodovOzar::RemoveComboString(const String& S) {
  if (EditCombo == nullptr) return false;
  const int i = EditCombo->Items()->IndexOf(S);
  if (i < 0) return false;
  EditCombo->Items()->Delete(i);
  return true;
}

bool TRivErodovOzar::SetComboSelectionString(const String& S) {
  const int i = EditCombo != nullptr ? EditCombo->Items()->IndexOf(S) : -1;
  if (i < 0) return false;
  FComboIdx = i;
  return true;
}

void TRivErodovOzar::SetComboSelection(int Idx) { FComboIdx = Idx; }

int TRivErodovOzar::GetComboCount() { return EditCombo != nullptr ? EditCombo->Items()->Count() : 0; }

void TRivErodovOzar::RepaintActiveHeaders(int OldCol, int OldRow, int NewCol, int NewRow) {
  if (FixedRows() > 0) {
    RepaintCell(OldCol, FixedRows() - 1);
    RepaintCell(NewCol, FixedRows() - 1);
  }
  if (FixedCols() > 0) {
    RepaintCell(FixedCols() - 1, OldRow);
    RepaintCell(FixedCols() - 1, NewRow);
  }
}

// The platform's hide writes the editor's text back; the plain editor's edit mode ends with it.
void TRivErodovOzar::HideEditor() {
  // Editing switched off closes the editor: the edit ends in its own cell, validated, rather
  // than staying pending until the current cell is next left, whatever stands there by then.
  if (!Options().Contains(goEditing) && FEditing && !FValidating && !FEndingEditForRows && !FSpecialEditor &&
      InplaceEditor() != nullptr && InplaceEditor()->Visible())
    EndEditKeepingKeyboard();
  TBaseGrid::HideEditor();
  if (!FSpecialEditor) EditMode = false;
}
