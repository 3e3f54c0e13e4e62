// The grid's answers to the mouse buttons: the left button's press (check boxes, radio
// buttons, cell buttons, links, header selections) and release (cell buttons, fixed-cell
// clicks, the end of border sizing), the double click (autosizing a column from its border)
// and the right button; the click hook.
#include <algorithm>
#include <cctype>

#include "classlib/ShellApi.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/ControlLook.h"
#include "grid/tools/Grouping.h"

namespace {

// "CELL://R3C2" (any case): the cell it names, false when the rest is no such reference.
bool ParseCellReference(const String& Text, int& ACol, int& ARow) {
  const String s = UpperCase(Text);
  size_t i = 0;
  auto number = [&](int& Value) {
    const size_t start = i;
    Value = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 9) Value = Value * 10 + (s[i++] - '0');
    return i > start;
  };
  if (i >= s.size() || s[i++] != 'R' || !number(ARow)) return false;
  if (i >= s.size() || s[i++] != 'C' || !number(ACol)) return false;
  return i == s.size();
}

bool IsURLText(const String& Text) { return Pos("://", Text) > 0 || Pos("mailto:", LowerCase(Text)) > 0; }

}  // namespace

String TRivErodovOzar::AnchorAt(int ACol, int ARow, int X, int Y) {
  const String text = Cells(RealColIndex(ACol), ARow);
  const bool html = EnableHTML && text.find('<') != String::npos;
  if (!html) return URLShow() && IsURLText(text) ? text : String();
  THTMLRenderResult result;
  if (!HitHTMLCell(ACol, ARow, X, Y, String(), result)) return String();
  return result.HitHref == "ctrl" ? String() : result.HitHref;
}

// A "CELL://" anchor goes to its cell; http, https and mailto addresses open through the
// shell; anything else (a file path, a program) is ignored.
void TRivErodovOzar::FollowAnchor(int, int, const String& Anchor) {
  const String upper = UpperCase(Anchor);
  const int cell = Pos("CELL://", upper);
  if (cell > 0) {
    int c = 0;
    int r = 0;
    if (ParseCellReference(Anchor.substr(cell - 1 + 7), c, r) && c >= 0 && c < ColCount() && r >= 0 && r < RowCount()) {
      FocusCell(c, r);
      if (r < TopRow() || r >= TopRow() + VisibleRowCount()) SetTopRow(std::max(FixedRows(), r));
    }
    return;
  }
  const String lower = LowerCase(Anchor);
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0)
    ShellExecute(Handle(), "open", Anchor, "", "", SW_SHOWNORMAL);
}

void TRivErodovOzar::HandleLeftButtonDown(TMessage& Message) {
  FDoOnClick = true;
  FDoOnClickPress = true;
  FMouseDownMove = true;
  FSpinUpClick = false;
  FSpinDnClick = false;
  // What the press marks for the editor it opens (caret under the mouse, a spin step) holds
  // for this press only: an editor opened later by a key must not take it.
  struct TPressMarks {
    TRivErodovOzar* Grid;
    ~TPressMarks() {
      Grid->LButFlg = false;
      Grid->FSpinUpClick = false;
      Grid->FSpinDnClick = false;
    }
  } marks{this};
  const int X = SmallIntLo(Message.LParam);
  const int Y = SmallIntHi(Message.LParam);
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  const TGridRect oldSel = Selection();
  // Every press leaves its position for the release, also one that ends early here.
  Clickposx = X;
  Clickposy = Y;
  if (StartSelectionResize(X, Y)) {
    Message.Result = 1;
    return;
  }
  if (Options().Contains(goEditing) && MouseActions()->RangeSelectAndEdit && !oldSel.Contains(ACol, ARow))
    SetOptions(Options() - goEditing);
  bool allow = true;
  if (OnCanClickCell) OnCanClickCell(this, ARow, ACol, allow);
  if (!allow) return;
  if (CellSelectorMode) {
    CellSelectorClick(ACol, ARow);
    return;
  }
  // A press without Ctrl on a cell starts the disjunct cell selection afresh; of the keys held
  // Alt counts first, then Shift, then Ctrl.
  const TShiftState keys = KeysToShiftState(Message.WParam);
  const bool ctrlOnly = keys.Contains(ssCtrl) && !keys.Contains(ssShift) && GetKeyState(VK_MENU) >= 0;
  if (MouseActions()->DisjunctCellSelect() && !ctrlOnly && ACol >= FixedCols() && ARow >= FixedRows() &&
      !IsFixed(ACol, ARow)) {
    FSelectedCells->Clear();
    Invalidate();
  }
  SearchInc.clear();
  FMoveColInd = -1;
  FMoveRowInd = -1;
  FSelectionClick = false;
  FPushedCellButton = TPoint{-1, -1};
  FOldTopRow = TopRow();
  FOldKeepLeftCol = LeftCol();
  // The cell left of and above the press, for sizing.
  int cx = X - 5;
  int cy = Y - 4;
  if (ARow >= 0 && ARow < FixedRows()) cy = Y;
  if (ACol >= 0 && ACol < FixedCols()) cx = X;
  MouseToCell(cx, cy, Colclicked, Rowclicked);
  // The list-view look's hot header turns pressed.
  if (FLook == glListView && FHotFixedCell.X >= 0) RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
  if (Colclicked >= 0 && Rowclicked >= 0) {
    Colclickedsize = ColWidths(Colclicked);
    Rowclickedsize = RowHeights(Rowclicked);
  }
  Clickposx = X;
  Clickposy = Y;
  if (ACol < 0 || ARow < 0) {
    HideInplaceEdit();
    if (!FFixedRowAlways) TBaseGrid::WndProc(Message);
    return;
  }
  if (StartFixedSizing(X, Y)) return;
  const bool inFixedArea = ACol < FixedCols() || ARow < FixedRows();
  const TPoint base = ShownBaseCell(ACol, ARow);
  ACol = base.X;
  ARow = base.Y;
  const int realCol = RealColIndex(ACol);
  LButFlg = MouseActions()->CaretPositioning;
  const bool fixedInData = !inFixedArea && IsFixed(ACol, ARow);
  if (inFixedArea || fixedInData) HideInplaceEdit();
  // The node marks are in real column 0; a hidden node column shows none.
  const bool onNodeGlyph = realCol == 0 && IsNode(ARow) && IsInNodeGlyph(ARow, X);
  if ((inFixedArea || fixedInData) && FixedCellsAreButtons() && !onNodeGlyph)
    PushFixedCell(ACol, ARow);
  MarkSpinPress(ACol, ARow, X, Y);
  // Nodes: the header's expand mark opens or closes them all; a row's opens or closes its
  // node; elsewhere in column 0 a press is only reported.
  if (onNodeGlyph && ARow < FixedRows() && MouseActions()->NodeAllExpandContract) {
    TCellGraphic* header = NodeGraphic(ARow);
    if (header->CellBoolean)
      ExpandAll();
    else
      ContractAll();
    header->CellBoolean = !header->CellBoolean;
    RepaintCell(0, ARow);
  }
  const bool nodeColumn = realCol == 0 && ARow >= FixedRows() && HasNodes();
  auto reportPress = [&] {
    if (OnMouseDown) OnMouseDown(this, mbLeft, KeysToShiftState(Message.WParam), X, Y);
    if (OnClickCell) OnClickCell(this, ARow, ACol);
  };
  if (nodeColumn && onNodeGlyph) {
    reportPress();
    ToggleNode(ARow);
    if (MouseActions()->MoveRowOnNodeClick) FocusCell(std::max(Col(), FixedCols()), ARow);
    return;
  }
  bool editable = Options().Contains(goEditing) || MouseActions()->RangeSelectAndEdit;
  CheckCellEditable(realCol, ARow, editable);
  // A radio group: the item under the press is chosen (also in the node column).
  if (IsRadio(realCol, ARow) && (editable || ControlLook()->RadioAlwaysActive())) {
    HideInplaceEdit();
    const TRect cell = CellRect(ACol, ARow);
    ClickRadioGroup(ACol, ARow, X - cell.Left, Y - cell.Top);
    if (CanFocus()) SetFocus();
    return;
  }
  if (nodeColumn && !MouseActions()->RowSelect && !Options().Contains(goRowSizing)) {
    reportPress();
    return;
  }
  // A press on the selection of a drag source may start a drag (on the move): it is reported
  // and goes no further, before any action of the cell under it. Near a column border with
  // column sizing, and on a title cell that selects its column, it is none.
  {
    const TRect cell = CellRect(ACol, ARow);
    const bool inside = !Options().Contains(goColSizing) || (X > cell.Left + 3 && X < cell.Right - 3);
    const bool headerSelects = ARow < FixedRows() && (MouseActions()->ColSelect || MouseActions()->AllSelect);
    if (inside && !headerSelects && OleDragPress(ACol, ARow, X, Y)) {
      if (CanFocus()) SetFocus();
      if (OnMouseDown) OnMouseDown(this, mbLeft, KeysToShiftState(Message.WParam), X, Y);
      if (OnClickCell) OnClickCell(this, ARow, ACol);
      return;
    }
  }
  // A rating: the stars up to the press.
  if (HasRating(realCol, ARow) && editable) {
    RatingPress(ACol, ARow, X);
    return;
  }
  // A cell button: pressed until the release.
  if (HasButton(realCol, ARow)) {
    HideInplaceEdit();
    if (!inFixedArea && !fixedInData) {
      // A button press takes its cell whatever the changing events would say.
      FForceSel = true;
      FocusCell(ACol, ARow);
      FForceSel = false;
    }
    const TRect br = GetCellButtonRect(ACol, ARow);
    if (X >= br.Left && X < br.Right && Y >= br.Top && Y < br.Bottom) {
      PushButton(ACol, ARow, true);
      FPushedCellButton = TPoint{ACol, ARow};
      SetCapture(Handle());
      if (OnClickCell) OnClickCell(this, ARow, ACol);
      return;
    }
  }
  Clickposdx = 0;
  Clickposdy = 0;
  if (Colclicked >= 0 && Rowclicked >= 0) {
    const TRect cr = CellRect(Colclicked, Rowclicked);
    Clickposdx = X - cr.Right;
    Clickposdy = Y - cr.Bottom;
  }
  // Rows (columns) picked one by one.
  if (DisjunctPress(Message, ACol, ARow, oldSel)) return;
  // HTML controls: clicked, toggled or edited in place where the cell may be edited.
  if (CellControlPress(ACol, ARow, X, Y)) return;
  // Links: followed, never edited.
  const String anchor = AnchorAt(ACol, ARow, X, Y);
  if (!anchor.empty()) {
    bool autoHandle = true;
    if (OnAnchorClick) OnAnchorClick(this, ARow, ACol, anchor, autoHandle);
    if (autoHandle) FollowAnchor(ACol, ARow, anchor);
    return;
  }
  // A cell of controls is edited through its controls, never in the inplace editor.
  if (!inFixedArea && EnableHTML && HasHTMLControls(Cells(realCol, ARow))) {
    if (OnClickCell) OnClickCell(this, ARow, ACol);
    HideInplaceEdit();
    SetSelection(TGridRect{ACol, ARow, ACol, ARow});
    return;
  }
  // Header selections: whole rows, whole columns or everything.
  if (Options().Contains(goRangeSelect)) {
    const bool shift = KeysToShiftState(Message.WParam).Contains(ssShift);
    TGridRect sel{};
    bool header = false;
    if (inFixedArea && ACol < FixedCols() && ARow < FixedRows() && MouseActions()->AllSelect && FMouseSelectMode == msAll) {
      sel = TGridRect{FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1};
      header = true;
    } else if (ACol < FixedCols() && ARow >= FixedRows() && MouseActions()->RowSelect && FMouseSelectMode == msRow) {
      sel = TGridRect{FixedCols(), shift ? std::min(oldSel.Top, ARow) : ARow, ColCount() - 1,
                      shift ? std::max(oldSel.Top, ARow) : ARow};
      FMouseSelectStart = ARow;
      header = true;
    } else if (ARow < FixedRows() && ACol >= FixedCols() && MouseActions()->ColSelect && FMouseSelectMode == msColumn) {
      const int from = shift ? (ACol < oldSel.Left ? oldSel.Right : oldSel.Left) : ACol;
      sel = TGridRect{std::min(from, ACol), FixedRows(), std::max(from, ACol), RowCount() - 1};
      FMouseSelectStart = ACol;
      header = true;
    }
    if (header) {
      if (CanFocus()) SetFocus();
      HideInplaceEdit();
      const bool all = ACol < FixedCols() && ARow < FixedRows();
      if (all) {
        ExportNotification(esExportStart, -1);
        ExportNotification(esExportNewRow, RowCount() - 1);
        ExportNotification(esExportFail, -1);
      } else if (MouseActions()->DisjunctCellSelect()) {
        FSelectedCells->Clear();
        Invalidate();
      }
      BeforeMouseSelection(sel);
      SetSelection(sel);
      // The headers that mark the current cell, and the row indicator, follow it.
      if (ActiveCellShow()) {
        if (FixedRows() > 0) InvalidateRow(FixedRows() - 1);
        if (FixedCols() > 0) InvalidateCol(FixedCols() - 1);
      }
      if (ACol < FixedCols() && !all && !FRowIndicator->Empty()) InvalidateCol(0);
      const TGridRect after = Selection();
      if (!(after == oldSel)) DoSelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
      if (OnClickCell) OnClickCell(this, ARow, ACol);
      return;
    }
  }
  // Check boxes and radio buttons toggle where they are pressed.
  if (CheckBoxPress(ACol, ARow, X, Y, editable)) return;
  // An editor that the press opens at once starts from a closed one.
  const bool dataCell = !inFixedArea && !fixedInData;
  const bool comboShown = dataCell && ControlLook()->DropDownAlwaysVisible() && HasComboBox(realCol, ARow);
  const bool direct = dataCell && DirectEditApplies(ACol, ARow, editable);
  if (direct) {
    if (MouseActions()->EditOnDblClickOnly() && comboShown) FEditActive = false;
    HideInplaceEdit();
    if (CanFocus()) SetFocus();
  }
  // A press away from a single selected cell, on a cell that may not be edited, selects a
  // range with RangeSelectAndEdit.
  const TRect R = CellRect(ACol, ARow);
  const TGridRect sel = Selection();
  const bool onSelectedCell =
      sel.Left == ACol && sel.Top == ARow && ShownBaseCell(sel.Right, sel.Bottom) == TPoint{ACol, ARow};
  const bool selectRange = !onSelectedCell && MouseActions()->RangeSelectAndEdit && dataCell && !editable;
  if (selectRange) SetOptions(Options() - goEditing);
  // A cell fixed inside the data area is clicked, never made current.
  if (fixedInData) {
    if (!(ARow == RowCount() - 1 && FooterRowShown()) && OnClickCell) OnClickCell(this, ARow, ACol);
    return;
  }
  // The platform's press: focus, current cell, range selection, the editor on the current
  // cell, and moving a column (row) by its header.
  Movecell = -1;
  // The platform takes a press anywhere on a merged cell as one on its base cell.
  const TRect baseShown = PlatformCellRect(ACol, ARow);
  const bool blockPress = dataCell && IsMergedCell(realCol, ARow);
  if (blockPress && baseShown.Width() > 0)
    Message.LParam = MakeLParam(baseShown.Left + 2, baseShown.Top + 2);
  PlatformCellPress(Message, ACol, ARow);
  // With the base scrolled out of view the platform took the press on the covered cell under
  // the mouse: the base becomes current all the same, and the view stays where it is.
  if (blockPress && baseShown.Width() <= 0 && (Col() != ACol || Row() != ARow) &&
      ShownBaseCell(Col(), Row()) == TPoint{ACol, ARow}) {
    const int top = TopRow(), left = LeftCol();
    const TGridRect sel = Selection();
    TCustomGrid::MoveColRow(ACol, ARow, sel.Left == sel.Right && sel.Top == sel.Bottom, false);
    if (TopRow() != top) SetTopRow(top);
    if (LeftCol() != left) SetLeftCol(left);
  }
  StartRowColMove(ACol, ARow, X, Y);
  const bool onBorder = ARow < FixedRows() && Options().Contains(goColSizing) && IsOnSizingBorder(X, Y);
  if (!onBorder && OnClickCell) OnClickCell(this, ARow, ACol);
  if (OnCellValidate) {
    FEntered = false;
    StoreOldCell(Col(), Row());
  }
  if (dataCell && IsMergedCell(realCol, ARow) && editable && (onSelectedCell || MouseActions()->DirectEdit))
    ShowInplaceEdit();
  DirectEditPress(ACol, ARow, X, editable);
  if (selectRange && X > R.Left + 3 && X < R.Right - 3) FGridState = gsSelecting;
}

void TRivErodovOzar::HandleLeftButtonUp(TMessage& Message) {
  const int X = SmallIntLo(Message.LParam);
  const int Y = SmallIntHi(Message.LParam);
  FMouseDown = false;
  FDoOnClickPress = false;
  ColSizeFlg = false;
  ColMoveFlg = false;
  FMouseSelectMode = msNormal;
  ReleaseCellControlButton();
  FDropDownDown = false;
  FMouseDownMove = false;
  FMouseSelectStart = -1;
  // The list-view look shows the pressed header: it goes back to normal.
  if (FLook == glListView) {
    RepaintRow(0);
    RepaintCol(0);
  }
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (!IsDesigning()) HideMoveArrows();
  // The list-view look's headers lose their pressed look.
  if (FLook == glListView) {
    InvalidateRow(0);
    InvalidateCol(0);
  }
  if (FSizingFixed || FSizingFixedR) {
    EndFixedSizing(X, Y);
    return;
  }
  // A column (row) dragged by its header lands; the release is no click on a cell.
  if (RowColMoving()) {
    EndRowColMove(ACol, ARow);
    TBaseGrid::WndProc(Message);
    return;
  }
  // A fixed cell used as a button rises again.
  RaisePushedFixedCell();
  // A pushed cell button: clicked only when released on it, and only where the cell may be
  // edited (buttons in fixed cells, and buttons that never look disabled, always click); a fixed
  // cell used as a button (or a button in a fixed row) by a release on any cell.
  if (FPushedCellButton.X >= 0) {
    const TPoint pushed = FPushedCellButton;
    FPushedCellButton = TPoint{-1, -1};
    const bool onCell = ACol >= 0 && ARow >= 0;
    const bool noDisabledLook = ControlLook()->NoDisabledButtonLook();
    const bool inFixed = pushed.X < FixedCols() || pushed.Y < FixedRows();
    bool allowed = Options().Contains(goEditing);
    if (onCell && !noDisabledLook) allowed = IsEditable(RealColIndex(ACol), ARow);
    const bool clicks = allowed || noDisabledLook || inFixed;
    // Only a cell that really has a button is let up (a header check box is no button). A
    // button on a node row rises too: kept down it would stay drawn pressed after its click.
    // The node's own mark is no button, and PushButton leaves it alone.
    if (HasButton(RealColIndex(pushed.X), pushed.Y)) PushButton(pushed.X, pushed.Y, false);
    ReleaseCapture();
    if (clicks && onCell) {
      const TPoint base = ShownBaseCell(ACol, ARow);
      const TRect br = GetCellButtonRect(base.X, base.Y);
      const bool onButton = base.X == pushed.X && base.Y == pushed.Y && HasButton(RealColIndex(base.X), base.Y) &&
                            X >= br.Left && X < br.Right && Y >= br.Top && Y < br.Bottom;
      // A press that sized a column (row) by its border clicked nothing.
      const bool sizing = FGridState == gsColSizing || FGridState == gsRowSizing;
      const bool fixedButton = !sizing && ((FixedAsButtons && pushed.X < FixedCols()) || pushed.Y < FixedRows());
      // A merged block's button is its base's (in a hidden base column, or in a hidden row).
      const TPoint at = BaseCell(RealColIndex(pushed.X), pushed.Y);
      if ((onButton || fixedButton) && OnButtonClick) OnButtonClick(this, at.X, GraphicEventRow(at.X, at.Y));
    }
  }
  // A release on a cell's button belongs to the button alone, unless it ends a drag of the
  // selection resizer, which was pressed elsewhere and repeats the cells wherever it ends.
  if (!FMouseResize && ACol >= 0 && ARow >= 0 && HasButton(RealColIndex(ACol), ARow)) {
    const TPoint base = ShownBaseCell(ACol, ARow);
    const TRect br = GetCellButtonRect(base.X, base.Y);
    if (X >= br.Left && X < br.Right && Y >= br.Top && Y < br.Bottom) {
      FSizingHint.clear();
      HideScrollHint();
      return;
    }
  }
  if (OleDragRelease(ACol, ARow, X, Y, KeysToShiftState(Message.WParam).Contains(ssCtrl))) return;
  DisjunctRelease(ACol, ARow);
  AutoSelectGroupRelease(ACol, ARow);
  FSizingHint.clear();
  HideScrollHint();
  const bool onFixed = ACol >= 0 && ARow >= 0 && (ACol < FixedCols() || ARow < FixedRows());
  const bool sizing = FGridState == gsColSizing || FGridState == gsRowSizing;
  // The release that ends sizing a column or row by its border is no click.
  FDoOnClick = FDoOnClick && !sizing;
  TBaseGrid::WndProc(Message);
  FDoOnClick = false;
  if (onFixed && !sizing && OnFixedCellClick) OnFixedCellClick(this, ACol, ARow);
  if (FMouseResize) {
    FGridState = gsNormal;
    EndSelectionResize();
    return;
  }
  if (ACol < 0 || ARow < 0 || sizing || ColSizeFlg) {
    ColSizeFlg = false;
    return;
  }
  if (ACol >= FixedCols() || FSortSettings->FixedCols) {
    // A release anywhere on a merged block is one on its base, whose check box or radio group
    // the block shows: in a hidden base column, or in the hidden row the block's first shown
    // cell stands in for.
    const TPoint base = BaseCell(RealColIndex(ACol), ARow);
    const int eventRow = GraphicEventRow(base.X, base.Y);
    bool state = false;
    // The state is kept by real row; the event names the row shown (a hidden base's real row).
    if (GetCheckBoxState(base.X, WorkingRealRow(base.X, base.Y), state) && OnCheckBoxMouseUp)
      OnCheckBoxMouseUp(this, base.X, eventRow, state);
    int idx = 0;
    if (IsRadio(base.X, base.Y) && GetRadioIdx(base.X, base.Y, idx) && OnRadioMouseUp) OnRadioMouseUp(this, base.X, eventRow, idx);
  }
  // The release of a double click that autosized a column is no click on the header.
  if (FDblClk) {
    FDblClk = false;
    return;
  }
  if (ARow == 0 && Options().Contains(goColSizing)) {
    const TRect r = CellRect(ACol, ARow);
    if (std::abs(X - r.Left) <= 3 || std::abs(X - r.Right) <= 3) return;
  }
  // The drop-down buttons of a header take their own releases.
  if (ARow < FixedRows()) {
    const TRect r = CellRect(ACol, ARow);
    const bool dropZone = X >= r.Right - 16 && X < r.Right;
    const int realCol = RealColIndex(ACol);
    if (dropZone && ((ControlLook()->FixedDropDownButton() && CanShowFixedDropDown(realCol)) || BuildColumnFilterList(realCol)))
      return;
  }
  ClickSortRelease(ACol, ARow);
}

// A release on an expanded node, right of the node column, selects the node's group: its child
// rows as picked rows, else the rows of its span.
void TRivErodovOzar::AutoSelectGroupRelease(int ACol, int ARow) {
  // Right of the node column, which is real column 0: hidden, every shown column is right of it.
  if (!Grouping()->AutoSelectGroup() || ACol < 0 || RealColIndex(ACol) <= 0 || ARow < FixedRows() || ARow >= RowCount()) return;
  if (!IsNode(ARow) || GetNodeState(ARow)) return;
  // The span's rows as they show: it counts real rows, so rows hidden inside it (by hand, by a
  // filter) leave fewer shown, and a span of 0 reaches to the next node row. The footer rows
  // are no rows of a group, as a contraction leaves them shown.
  const int last = std::min(NodeSpanEnd(ARow), RowCount() - FixedFooters()) - 1;
  if (last < ARow) return;
  if (MouseActions()->DisjunctRowSelect()) {
    const bool persistent = MouseActions()->RowSelectPersistent;
    for (int r = ARow + 1; r <= last; ++r) SetRowSelected(persistent ? RealRowIndex(r) : r, true);
  } else {
    SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, last});
  }
}

void TRivErodovOzar::HandleDoubleClickMessage(TMessage& Message) {
  const int X = SmallIntLo(Message.LParam);
  const int Y = SmallIntHi(Message.LParam);
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (MouseActions()->RangeSelectAndEdit && ACol >= 0 && ARow >= 0 && !HasControlGraphic(RealColIndex(ACol), ARow))
    FForceSel = true;
  if (ACol < 0 && X >= 0 && Y >= 0 && ARow < 0) {
    // Right of the last column: taken as the last column's title, on the title row only. Beside
    // a data row the empty space is no title: taken as one, a double click there would fire
    // OnDblClickCell for row 0 and, with fceDblClick, open the title's editor.
    int c = -1;
    int r = -1;
    MouseToCell(0, Y, c, r);
    if (FFixedRowAlways || r != 0) {
      FForceSel = false;
      TBaseGrid::WndProc(Message);
      return;
    }
    ACol = ColCount() - 1;
    ARow = 0;
  }
  if (ACol >= 0 && ARow >= 0 && ARow < FixedRows() && Options().Contains(goColSizing) &&
      MouseActions()->AutoSizeColOnDblClick) {
    const TRect r = CellRect(ACol, ARow);
    int sizeCol = -1;
    if (std::abs(X - r.Left) <= 3) {
      FDblClk = true;
      if (ACol - 1 >= FixedCols()) sizeCol = ACol - 1;
    } else if (std::abs(X - r.Right) <= 3 && ACol >= FixedCols()) {
      FDblClk = true;
      sizeCol = ACol;
    }
    if (sizeCol >= 0) {
      bool allow = true;
      if (OnColumnSize) OnColumnSize(this, sizeCol, allow);
      if (allow) {
        AutoSizeCol(sizeCol);
        if (OnEndColumnSize) OnEndColumnSize(this, sizeCol);
      }
      FForceSel = false;
      TBaseGrid::WndProc(Message);
      return;
    }
  }
  if (ACol >= 0 && ARow >= 0) {
    const TRect br = GetCellButtonRect(ACol, ARow);
    if (HasButton(RealColIndex(ACol), ARow) && X >= br.Left && X < br.Right && Y >= br.Top && Y < br.Bottom) {
      FForceSel = false;
      return;
    }
    if (HasControlGraphic(RealColIndex(ACol), ARow)) {
      FForceSel = false;
      TBaseGrid::WndProc(Message);
      return;
    }
  }
  TBaseGrid::WndProc(Message);
  if (ACol >= 0 && ARow >= 0 && OnDblClickCell) OnDblClickCell(this, ARow, ACol);
  // The editor opens on the current cell: only where the first press made the cell double-clicked
  // current (not on a footer row, nor where the select was refused) is that cell's editor wanted.
  if (ACol >= FixedCols() && ARow >= FixedRows() && MouseActions()->EditOnDblClickOnly() &&
      ShownBaseCell(ACol, ARow) == ShownBaseCell(Col(), Row())) {
    const bool was = MouseActions()->RangeSelectAndEdit;
    MouseActions()->RangeSelectAndEdit = true;
    if (IsEditable(RealColIndex(ACol), ARow)) {
      SetOptions(Options() + goEditing);
      FOldCol = ACol;
      FOldRow = ARow;
      ShowInplaceEdit();
    }
    MouseActions()->RangeSelectAndEdit = was;
  }
  FForceSel = false;
  FixedCellEditPress(fceDblClick, X, Y);
}

void TRivErodovOzar::HandleRightButtonDown(TMessage& Message) {
  const int X = SmallIntLo(Message.LParam);
  const int Y = SmallIntHi(Message.LParam);
  TBaseGrid::WndProc(Message);
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (ACol < 0 || ARow < 0) return;
  // A right click on a picked cell keeps the picked cells for the menu.
  const bool pickedCell = MouseActions()->DisjunctCellSelect() && IsSelected(ACol, ARow);
  // A footer row is fixed: it holds totals, no record to select or pick.
  if (MouseActions()->SelectOnRightClick && ACol >= FixedCols() && ARow >= FixedRows() && !IsFooterRow(ARow) && !pickedCell) {
    const TMouseActions& ma = *MouseActions();
    const TPoint base = ShownBaseCell(ACol, ARow);
    if (Selection().Contains(base.X, base.Y)) {
      bool canSelect = true;
      if (OnSelectCell) OnSelectCell(this, base.X, base.Y, canSelect);
    } else {
      // The cell takes the left button's mouse hooks at the position, so that it is selected as
      // by a left click: through the same checks and events (the current cell's, a node's mark,
      // the change of the selection at the release, a coupled grid following). A press anywhere
      // on a merged block is taken as one on the middle of its base cell's shown part, as the
      // left press takes it on its base. With the base scrolled out of view the cell under the
      // mouse stands in for it, and the base becomes current without the view moving, as it does
      // for the left press.
      const int left = LeftCol(), top = TopRow();
      int x = X, y = Y;
      if (IsMergedCell(RealColIndex(ACol), ARow)) {
        TRect shown = PlatformCellRect(base.X, base.Y);
        shown.Left = std::max(shown.Left, 0);
        shown.Top = std::max(shown.Top, 0);
        shown.Right = std::min(shown.Right, ClientWidth());
        shown.Bottom = std::min(shown.Bottom, ClientHeight());
        if (shown.Width() > 0 && shown.Height() > 0) {
          x = (shown.Left + shown.Right) / 2;
          y = (shown.Top + shown.Bottom) / 2;
        }
      }
      TShiftState shift = KeysToShiftState(Message.WParam);
      shift.Exclude(ssRight);
      shift.Include(ssLeft);
      MouseDown(mbLeft, shift, x, y);
      MouseUp(mbLeft, shift, x, y);
      if ((Col() != base.X || Row() != base.Y) && ShownBaseCell(Col(), Row()) == base) {
        TCustomGrid::MoveColRow(base.X, base.Y, true, false);
        if (TopRow() != top) SetTopRow(top);
        if (LeftCol() != left) SetLeftCol(left);
      }
      if (Navigation()->KeepHorizScroll) SetLeftCol(left);
    }
    // Picked rows: Ctrl flips the row; a popup menu over one of several picked rows works on
    // them all; otherwise the row is picked alone.
    if (ma.DisjunctRowSelect()) {
      const int r = ma.RowSelectPersistent ? RealRowIndex(ARow) : ARow;
      if (KeysToShiftState(Message.WParam).Contains(ssCtrl) || ma.DisjunctRowSelectNoCtrl) {
        SetRowSelected(r, !IsRowSelected(r));
      } else if (!(RowSelectCount() > 1 && PopupMenu != nullptr && IsRowSelected(r))) {
        ClearRowSelect();
        SetRowSelected(r, true);
      }
    }
  }
  if (OnRightClickCell) OnRightClickCell(this, ARow, ACol);
  if (URLShow() && URLEdit && IsURLText(Cells(RealColIndex(ACol), ARow)) && ACol >= FixedCols() && ARow >= FixedRows()) {
    // A link in a merged block is the block's: its base becomes current, not a covered cell.
    // Where the cell cannot become current (a footer row), no other cell's editor opens.
    const TPoint base = ShownBaseCell(ACol, ARow);
    FocusCell(base.X, base.Y);
    if (ShownBaseCell(Col(), Row()) == base) ShowInplaceEdit();
  }
}

void TRivErodovOzar::HandleRightButtonUp(TMessage& Message) {
  // A right click during a move opens no menu.
  if (RowColMoving() && FMoveShown) {
    Message.Result = 0;
    return;
  }
  TBaseGrid::WndProc(Message);
}

void TRivErodovOzar::Click() { HandleClick(); }

void TRivErodovOzar::HandleClick() {
  if (FDoOnClick) TBaseGrid::Click();
  FEntered = false;
  StoreOldCell(Col(), Row());
}
