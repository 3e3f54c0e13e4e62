// The inner grid's events passed on by the grid drop-down: each forwarding operation fires the
// drop-down's OnGrid... event with the arguments it received, and the grid's events are
// connected to them at every opening.
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/paint/BalloonSettings.h"

namespace RivCustomGridDropDown {

namespace {

// A dialog opened from the handler must not close the pop-up when it takes the activation.
class TBlockActivate {
 public:
  // Sets the form's activation block for as long as this guard lives. A null form, when there is
  // no pop-up, makes both the constructor and the destructor do nothing. Because the flag is
  // cleared in the destructor, it is also cleared when the handler exits by an exception.
  explicit TBlockActivate(TDropDownForm* Form) : FForm(Form) {
    if (FForm != nullptr) FForm->SetBlockActivate(true);
  }
  ~TBlockActivate() {
    if (FForm != nullptr) FForm->SetBlockActivate(false);
  }
  // Copying is deleted, so each flag that is set is cleared by exactly one destructor; a copy
  // would clear it a second time.
  TBlockActivate(const TBlockActivate&) = delete;
  TBlockActivate& operator=(const TBlockActivate&) = delete;

 private:
  // Not owned: the form is only flagged and unflagged. It must outlive the guard, which lives for
  // one handler call.
  TDropDownForm* FForm;
};

// Calls the event only when one is assigned, so an unset OnGrid... event is a no-op. Perfect
// forwarding keeps reference parameters as references. For example, a handler that sets DoSort to
// false in OnGridCanSort writes straight into the grid's own bool.
template <class TEvent, class... TArgs>
void Fire(const TEvent& Event, TArgs&&... Args) {
  if (Event) Event(std::forward<TArgs>(Args)...);
}

}  // namespace

// Clicks can start a dialog from the handler, so the guard is held around the call; AutoHandle
// goes back to the grid by reference.
void TCustomRivGridDropDown::DoGridAnchorClick(TObject* Sender, int ARow, int ACol, const String& Anchor, bool& AutoHandle) {
  TBlockActivate block(DropDownForm());
  Fire(OnGridAnchorClick, Sender, ARow, ACol, Anchor, AutoHandle);
}
// Entering and leaving an anchor only report the pointer, so no activation guard is taken; only
// the anchor click, the button click and the ellipsis click take one.
void TCustomRivGridDropDown::DoGridAnchorEnter(TObject* Sender, int ARow, int ACol, const String& Anchor) {
  Fire(OnGridAnchorEnter, Sender, ARow, ACol, Anchor);
}
void TCustomRivGridDropDown::DoGridAnchorExit(TObject* Sender, int ARow, int ACol, const String& Anchor) {
  Fire(OnGridAnchorExit, Sender, ARow, ACol, Anchor);
}
// Anchor is not const here: the handler may replace the text the grid shows as the anchor's hint.
void TCustomRivGridDropDown::DoGridAnchorHint(TObject* Sender, int ARow, int ACol, String& Anchor) {
  Fire(OnGridAnchorHint, Sender, ARow, ACol, Anchor);
}
// The arguments are passed in the order received, ACol before ARow, unlike the anchor events,
// which pass ARow first.
void TCustomRivGridDropDown::DoGridButtonClick(TObject* Sender, int ACol, int ARow) {
  TBlockActivate block(DropDownForm());
  Fire(OnGridButtonClick, Sender, ACol, ARow);
}
void TCustomRivGridDropDown::DoGridCanSort(TObject* Sender, int ACol, bool& DoSort) {
  Fire(OnGridCanSort, Sender, ACol, DoSort);
}
void TCustomRivGridDropDown::DoGridClickSort(TObject* Sender, int ACol) { Fire(OnGridClickSort, Sender, ACol); }
// Res is written by the handler and read back by the grid as the comparison result of the two
// strings.
void TCustomRivGridDropDown::DoGridCustomCompare(TObject* Sender, const String& str1, const String& str2, int& Res) {
  Fire(OnGridCustomCompare, Sender, str1, str2, Res);
}
void TCustomRivGridDropDown::DoGridRawCompare(TObject* Sender, int ACol, int Row1, int Row2, int& Res) {
  Fire(OnGridRawCompare, Sender, ACol, Row1, Row2, Res);
}
// Allow is by reference, so the handler can refuse the sizing of this column; OnGridColumnSizing
// below only reports the size as it changes.
void TCustomRivGridDropDown::DoGridColumnSize(TObject* Sender, int ACol, bool& Allow) {
  Fire(OnGridColumnSize, Sender, ACol, Allow);
}
void TCustomRivGridDropDown::DoGridColumnSizing(TObject* Sender, int ACol, int ColumnSize) {
  Fire(OnGridColumnSizing, Sender, ACol, ColumnSize);
}
void TCustomRivGridDropDown::DoGridEndColumnSize(TObject* Sender, int ACol) { Fire(OnGridEndColumnSize, Sender, ACol); }
void TCustomRivGridDropDown::DoGridRowSize(TObject* Sender, int ARow, bool& Allow) { Fire(OnGridRowSize, Sender, ARow, Allow); }
void TCustomRivGridDropDown::DoGridRowSizing(TObject* Sender, int ARow, int RowSize) {
  Fire(OnGridRowSizing, Sender, ARow, RowSize);
}
void TCustomRivGridDropDown::DoGridEndRowSize(TObject* Sender, int ARow) { Fire(OnGridEndRowSize, Sender, ARow); }
// OnGridRowMove and OnGridRowMoving both carry Allow, so either can veto; OnGridRowMoved then
// reports the indexes from and to.
void TCustomRivGridDropDown::DoGridRowMove(TObject* Sender, int ARow, bool& Allow) { Fire(OnGridRowMove, Sender, ARow, Allow); }
void TCustomRivGridDropDown::DoGridRowMoving(TObject* Sender, int ARow, bool& Allow) {
  Fire(OnGridRowMoving, Sender, ARow, Allow);
}
void TCustomRivGridDropDown::DoGridRowMoved(TObject* Sender, int FromIndex, int ToIndex) {
  Fire(OnGridRowMoved, Sender, FromIndex, ToIndex);
}
void TCustomRivGridDropDown::DoGridColumnMove(TObject* Sender, int ACol, bool& Allow) {
  Fire(OnGridColumnMove, Sender, ACol, Allow);
}
void TCustomRivGridDropDown::DoGridColumnMoving(TObject* Sender, int ACol, bool& Allow) {
  Fire(OnGridColumnMoving, Sender, ACol, Allow);
}
void TCustomRivGridDropDown::DoGridColumnMoved(TObject* Sender, int FromIndex, int ToIndex) {
  Fire(OnGridColumnMoved, Sender, FromIndex, ToIndex);
}
// Reached only when ConnectGridEvents saw OnGridCustomCellDraw assigned; otherwise the grid has no
// draw handler at all.
void TCustomRivGridDropDown::DoGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                  TGridDrawState AState, TRect ARect, bool Printing) {
  Fire(OnGridCustomCellDraw, Sender, Canvas, ACol, ARow, AState, ARect, Printing);
}
void TCustomRivGridDropDown::DoGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                     TGridDrawState AState, TRect ARect, bool Printing) {
  Fire(OnGridCustomCellBkgDraw, Sender, Canvas, ACol, ARow, AState, ARect, Printing);
}
// Title, text and icon are all references: the handler fills in the balloon the grid shows for the
// cell.
void TCustomRivGridDropDown::DoGridCellBalloon(TObject* Sender, int ACol, int ARow, String& ATitle, String& AText,
                                               TBalloonIcon& AIcon) {
  Fire(OnGridCellBalloon, Sender, ACol, ARow, ATitle, AText, AIcon);
}
void TCustomRivGridDropDown::DoGridGetAlignment(TObject* Sender, int ARow, int ACol, TAlignment& HAlign,
                                                TVAlignment& VAlign) {
  Fire(OnGridGetAlignment, Sender, ARow, ACol, HAlign, VAlign);
}
// The brush and font are the grid's own objects passed by pointer, so the handler changes them in
// place rather than returning values.
void TCustomRivGridDropDown::DoGridGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState,
                                                TBrush* ABrush, TFont* AFont) {
  Fire(OnGridGetCellColor, Sender, ARow, ACol, AState, ABrush, AFont);
}
// The four colors and the direction are all out-parameters that the handler sets for the cell's
// gradient.
void TCustomRivGridDropDown::DoGridGetCellGradient(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo,
                                                   TColor& ColorMirror, TColor& ColorMirrorTo,
                                                   TCellGradientDirection& GD) {
  Fire(OnGridGetCellGradient, Sender, ARow, ACol, Color, ColorTo, ColorMirror, ColorMirrorTo, GD);
}
void TCustomRivGridDropDown::DoGridGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat,
                                                  String& FloatFormat) {
  Fire(OnGridGetFloatFormat, Sender, ACol, ARow, IsFloat, FloatFormat);
}
void TCustomRivGridDropDown::DoGridGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor) {
  Fire(OnGridGetEditorType, Sender, ACol, ARow, AEditor);
}
// AEditLink is passed as a plain pointer; the handler sets the editor's properties through it.
void TCustomRivGridDropDown::DoGridGetEditorProp(TObject* Sender, int ACol, int ARow, TObject* AEditLink) {
  Fire(OnGridGetEditorProp, Sender, ACol, ARow, AEditLink);
}
void TCustomRivGridDropDown::DoGridCanEditCell(TObject* Sender, int ARow, int ACol, bool& CanEdit) {
  Fire(OnGridCanEditCell, Sender, ARow, ACol, CanEdit);
}
// The ellipsis button commonly starts a dialog, so the activation guard is held; S is by reference
// so the handler can return the new cell text.
void TCustomRivGridDropDown::DoGridEllipsClick(TObject* Sender, int ACol, int ARow, String& S) {
  TBlockActivate block(DropDownForm());
  Fire(OnGridEllipsClick, Sender, ACol, ARow, S);
}
// Forwards to the event named OnGridGetDiplText; Value is the display text the handler may
// rewrite.
void TCustomRivGridDropDown::DoGridGetDisplText(TObject* Sender, int ACol, int ARow, String& Value) {
  Fire(OnGridGetDiplText, Sender, ACol, ARow, Value);
}
void TCustomRivGridDropDown::DoGridGetFormat(TObject* Sender, int ACol, TSortStyle& AStyle, String& aPrefix,
                                             String& aSuffix) {
  Fire(OnGridGetFormat, Sender, ACol, AStyle, aPrefix, aSuffix);
}
void TCustomRivGridDropDown::DoGridHint(TObject* Sender, int ARow, int ACol, String& HintStr) {
  Fire(OnGridHint, Sender, ARow, ACol, HintStr);
}
// The off-then-on toggle runs only while FBalloonInit is false, the grid exists and balloons are
// enabled. A disabled balloon setting is therefore never turned on here.
void TCustomRivGridDropDown::DoGridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  // The first move after an opening starts the grid's balloon hints afresh.
  if (!FBalloonInit && FRivColGrid != nullptr && FRivColGrid->Balloon()->Enable()) {
    FRivColGrid->Balloon()->SetEnable(false);
    FRivColGrid->Balloon()->SetEnable(true);
  }
  // Set even when no toggle ran, so every later move skips the restart until FBalloonInit is
  // cleared again.
  FBalloonInit = true;
  Fire(OnGridMouseMove, Sender, Shift, X, Y);
}
void TCustomRivGridDropDown::DoGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnGridMouseDown, Sender, Button, Shift, X, Y);
}
void TCustomRivGridDropDown::DoGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnGridMouseUp, Sender, Button, Shift, X, Y);
}
// Key is a reference: the handler can change the key or set it to 0 before the grid acts on it.
void TCustomRivGridDropDown::DoGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  Fire(OnGridKeyDown, Sender, Key, Shift);
}
void TCustomRivGridDropDown::DoGridKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  Fire(OnGridKeyUp, Sender, Key, Shift);
}
void TCustomRivGridDropDown::DoGridKeyPress(TObject* Sender, char& Key) { Fire(OnGridKeyPress, Sender, Key); }
void TCustomRivGridDropDown::DoGridRightClickCell(TObject* Sender, int ARow, int ACol) {
  Fire(OnGridRightClickCell, Sender, ARow, ACol);
}
void TCustomRivGridDropDown::DoGridScrollHint(TObject* Sender, int ARow, String& hintstr) {
  Fire(OnGridScrollHint, Sender, ARow, hintstr);
}
// The Sender arriving here is the drop-down, not the grid, because of the lambda that
// ConnectGridEvents installs.
void TCustomRivGridDropDown::DoGridTopLeftChanged(TObject* Sender) { Fire(OnGridTopLeftChanged, Sender); }
void TCustomRivGridDropDown::DoGridSearchEditChange(TObject* Sender, const String& Value, bool& DefaultSearch) {
  Fire(OnGridSearchEditChange, Sender, Value, DefaultSearch);
}
void TCustomRivGridDropDown::DoGridSpinClick(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown) {
  Fire(OnGridSpinClick, Sender, ACol, ARow, AValue, UpDown);
}
void TCustomRivGridDropDown::DoGridAutoAddRow(TObject* Sender, int ARow) { Fire(OnGridAutoAddRow, Sender, ARow); }
// Forwards to OnGridInsertRow; likewise the column insert and the row delete below fire
// OnGridInsertCol and OnGridDeleteRow.
void TCustomRivGridDropDown::DoGridAutoInsertRow(TObject* Sender, int ARow) { Fire(OnGridInsertRow, Sender, ARow); }
void TCustomRivGridDropDown::DoGridAutoInsertCol(TObject* Sender, int ACol) { Fire(OnGridInsertCol, Sender, ACol); }
void TCustomRivGridDropDown::DoGridAutoDeleteRow(TObject* Sender, int ARow) { Fire(OnGridDeleteRow, Sender, ARow); }
// CanAdd, and CanInsert and CanDelete below, are references through which the handler can forbid
// the row change.
void TCustomRivGridDropDown::DoGridCanAddRow(TObject* Sender, bool& CanAdd) { Fire(OnGridCanAddRow, Sender, CanAdd); }
void TCustomRivGridDropDown::DoGridCanInsertRow(TObject* Sender, int ARow, bool& CanInsert) {
  Fire(OnGridCanInsertRow, Sender, ARow, CanInsert);
}
void TCustomRivGridDropDown::DoGridCanDeleteRow(TObject* Sender, int ARow, bool& CanDelete) {
  Fire(OnGridCanDeleteRow, Sender, ARow, CanDelete);
}
void TCustomRivGridDropDown::DoGridCheckBoxClick(TObject* Sender, int ACol, int ARow, bool State) {
  Fire(OnGridCheckBoxClick, Sender, ACol, ARow, State);
}

// The sort events go through RememberSortedItem and RestoreSortedSelection.
void TCustomRivGridDropDown::ConnectGridEvents(TRivColGrid* Grid) {
  using namespace std::placeholders;
  // Overwrites every listed handler on Grid with a binding to this drop-down. The placeholders _1,
  // _2 and so on pass the grid's arguments through in their own order, so each count must match
  // the forwarder's parameter count. The bindings hold this, so the drop-down must outlive the
  // grid's use of them.
  Grid->OnAnchorClick = std::bind(&TCustomRivGridDropDown::DoGridAnchorClick, this, _1, _2, _3, _4, _5);
  Grid->OnAnchorEnter = std::bind(&TCustomRivGridDropDown::DoGridAnchorEnter, this, _1, _2, _3, _4);
  Grid->OnAnchorExit = std::bind(&TCustomRivGridDropDown::DoGridAnchorExit, this, _1, _2, _3, _4);
  Grid->OnAnchorHint = std::bind(&TCustomRivGridDropDown::DoGridAnchorHint, this, _1, _2, _3, _4);
  Grid->OnButtonClick = std::bind(&TCustomRivGridDropDown::DoGridButtonClick, this, _1, _2, _3);
  Grid->OnColumnSize = std::bind(&TCustomRivGridDropDown::DoGridColumnSize, this, _1, _2, _3);
  Grid->OnColumnSizing = std::bind(&TCustomRivGridDropDown::DoGridColumnSizing, this, _1, _2, _3);
  Grid->OnEndColumnSize = std::bind(&TCustomRivGridDropDown::DoGridEndColumnSize, this, _1, _2);
  Grid->OnRowSize = std::bind(&TCustomRivGridDropDown::DoGridRowSize, this, _1, _2, _3);
  Grid->OnRowSizing = std::bind(&TCustomRivGridDropDown::DoGridRowSizing, this, _1, _2, _3);
  Grid->OnEndRowSize = std::bind(&TCustomRivGridDropDown::DoGridEndRowSize, this, _1, _2);
  Grid->OnRowMove = std::bind(&TCustomRivGridDropDown::DoGridRowMove, this, _1, _2, _3);
  Grid->OnRowMoving = std::bind(&TCustomRivGridDropDown::DoGridRowMoving, this, _1, _2, _3);
  Grid->OnRowMoved = std::bind(&TCustomRivGridDropDown::DoGridRowMoved, this, _1, _2, _3);
  Grid->OnColumnMove = std::bind(&TCustomRivGridDropDown::DoGridColumnMove, this, _1, _2, _3);
  Grid->OnColumnMoving = std::bind(&TCustomRivGridDropDown::DoGridColumnMoving, this, _1, _2, _3);
  Grid->OnColumnMoved = std::bind(&TCustomRivGridDropDown::DoGridColumnMoved, this, _1, _2, _3);
  // Custom drawing costs a call per cell: only when someone draws.
  Grid->OnCustomCellDraw = nullptr;
  Grid->OnCustomCellBkgDraw = nullptr;
  // Tested at connection time only: an OnGridCustomCellDraw assigned after this call does not
  // reach the grid until ConnectGridEvents runs again.
  if (OnGridCustomCellDraw)
    Grid->OnCustomCellDraw = std::bind(&TCustomRivGridDropDown::DoGridCustomCellDraw, this, _1, _2, _3, _4, _5, _6, _7);
  if (OnGridCustomCellBkgDraw)
    Grid->OnCustomCellBkgDraw =
        std::bind(&TCustomRivGridDropDown::DoGridCustomCellBkgDraw, this, _1, _2, _3, _4, _5, _6, _7);
  Grid->OnCellBalloon = std::bind(&TCustomRivGridDropDown::DoGridCellBalloon, this, _1, _2, _3, _4, _5, _6);
  Grid->OnGetAlignment = std::bind(&TCustomRivGridDropDown::DoGridGetAlignment, this, _1, _2, _3, _4, _5);
  Grid->OnGetCellColor = std::bind(&TCustomRivGridDropDown::DoGridGetCellColor, this, _1, _2, _3, _4, _5, _6);
  Grid->OnGetCellGradient =
      std::bind(&TCustomRivGridDropDown::DoGridGetCellGradient, this, _1, _2, _3, _4, _5, _6, _7, _8);
  Grid->OnGetFloatFormat = std::bind(&TCustomRivGridDropDown::DoGridGetFloatFormat, this, _1, _2, _3, _4, _5);
  Grid->OnGetEditorType = std::bind(&TCustomRivGridDropDown::DoGridGetEditorType, this, _1, _2, _3, _4);
  Grid->OnGetEditorProp = std::bind(&TCustomRivGridDropDown::DoGridGetEditorProp, this, _1, _2, _3, _4);
  Grid->OnCanEditCell = std::bind(&TCustomRivGridDropDown::DoGridCanEditCell, this, _1, _2, _3, _4);
  Grid->OnEllipsClick = std::bind(&TCustomRivGridDropDown::DoGridEllipsClick, this, _1, _2, _3, _4);
  Grid->OnGetDisplText = std::bind(&TCustomRivGridDropDown::DoGridGetDisplText, this, _1, _2, _3, _4);
  Grid->OnGetFormat = std::bind(&TCustomRivGridDropDown::DoGridGetFormat, this, _1, _2, _3, _4, _5);
  Grid->OnGridHint = std::bind(&TCustomRivGridDropDown::DoGridHint, this, _1, _2, _3, _4);
  // Mouse moves pass through DoGridMouseMove, which also restarts the balloon hints on the first
  // move.
  Grid->OnMouseMove = std::bind(&TCustomRivGridDropDown::DoGridMouseMove, this, _1, _2, _3, _4);
  Grid->OnMouseDown = std::bind(&TCustomRivGridDropDown::DoGridMouseDown, this, _1, _2, _3, _4, _5);
  Grid->OnMouseUp = std::bind(&TCustomRivGridDropDown::DoGridMouseUp, this, _1, _2, _3, _4, _5);
  Grid->OnScrollHint = std::bind(&TCustomRivGridDropDown::DoGridScrollHint, this, _1, _2, _3);
  Grid->OnRightClickCell = std::bind(&TCustomRivGridDropDown::DoGridRightClickCell, this, _1, _2, _3);
  // The drop-down is the Sender here.
  Grid->OnTopLeftChanged = [this](TObject*) { DoGridTopLeftChanged(this); };
  Grid->OnSearchEditChange = std::bind(&TCustomRivGridDropDown::DoGridSearchEditChange, this, _1, _2, _3);
  Grid->OnAutoAddRow = std::bind(&TCustomRivGridDropDown::DoGridAutoAddRow, this, _1, _2);
  Grid->OnAutoInsertRow = std::bind(&TCustomRivGridDropDown::DoGridAutoInsertRow, this, _1, _2);
  Grid->OnAutoInsertCol = std::bind(&TCustomRivGridDropDown::DoGridAutoInsertCol, this, _1, _2);
  Grid->OnAutoDeleteRow = std::bind(&TCustomRivGridDropDown::DoGridAutoDeleteRow, this, _1, _2);
  Grid->OnCanAddRow = std::bind(&TCustomRivGridDropDown::DoGridCanAddRow, this, _1, _2);
  Grid->OnCanInsertRow = std::bind(&TCustomRivGridDropDown::DoGridCanInsertRow, this, _1, _2, _3);
  Grid->OnCanDeleteRow = std::bind(&TCustomRivGridDropDown::DoGridCanDeleteRow, this, _1, _2, _3);
  Grid->OnCheckBoxClick = std::bind(&TCustomRivGridDropDown::DoGridCheckBoxClick, this, _1, _2, _3, _4);
  // RememberSortedItem takes the same three arguments as the grid's can-sort event, and
  // RestoreSortedSelection the two of the click-sort event, so DoSort still reaches whatever they
  // do with it.
  Grid->OnCanSort = std::bind(&TCustomRivGridDropDown::RememberSortedItem, this, _1, _2, _3);
  Grid->OnClickSort = std::bind(&TCustomRivGridDropDown::RestoreSortedSelection, this, _1, _2);
}

}  // namespace RivCustomGridDropDown
