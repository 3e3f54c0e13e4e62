// The steps of the grid's own keyboard handling that editing relies on: Tab with goTabs runs
// the Tab navigation, Enter and F2 on a cell that may not be edited are swallowed, and the cell
// an Enter or F2 opens for editing is remembered for validation; a character typed on the
// grid is remembered as the one that opens the editor.
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/editing/RivInplaceEdit.h"
#include "grid/model/RivErodovOzar.h"

namespace {
// A byte of a character of several bytes that the grid reported and handed on to its editor
// waits there for the rest: the editor must not report it again once the character is whole.
void ByteReportedToEditor(TInplaceEdit* Editor, unsigned char Ch) {
  if (Ch < 0x80) return;
  if (auto* editor = dynamic_cast<TRivInplaceEdit*>(Editor)) editor->GridReportedPendingBytes();
}
}  // namespace

void TRivErodovOzar::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB && Options().Contains(goTabs) && !Shift.Contains(ssAlt)) {
    TabToNextCell(Shift.Contains(ssShift));
    Key = 0;
    return;
  }
  const bool enterOrF2 = Key == VK_RETURN || Key == VK_F2;
  if (enterOrF2 && Options().Contains(goEditing) && !IsEditable(RealColIndex(Col()), Row())) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    Key = 0;
    return;
  }
  HandleKeyDown(Key, Shift);
  if (enterOrF2) StoreOldCell(Col(), Row());
}

void TRivErodovOzar::HandleCharMessage(TMessage& Message) {
  // The remembered character serves only the editor it opens while this message is handled
  // (every editor takes it as it shows); one that opened none must not turn up later in an
  // editor that F2 or a click opens on another cell.
  struct ForgetStartChar {
    TRivErodovOzar* Grid;
    ~ForgetStartChar() { Grid->FStartEditChar = '\0'; }
  } forget{this};
  auto ch = static_cast<unsigned char>(Message.WParam);
  // The Enter character of the key that opened the editor: the editor stays open.
  const bool enterOfOpeningKey = FEnterShownEditor && ch == '\r';
  FEnterShownEditor = false;
  if (enterOfOpeningKey) {
    Message.Result = 0;
    return;
  }
  const int realCol = RealColIndex(Col());
  // A cell with HTML controls is edited through them: typing on it is dropped.
  const String text = Cells(realCol, Row());
  if (CellTextKind(text, true) == 1 && HasHTMLControls(text)) {
    Message.Result = 1;
    return;
  }
  if (MouseActions()->EditOnDblClickOnly()) {
    bool editable = true;
    CheckCellEditable(realCol, Row(), editable);
    if (editable) SetOptions(Options() + goEditing);
  }
  // Ctrl+C, Ctrl+V and Ctrl+X also arrive as characters once their keys have done the clipboard
  // work; they are no typing.
  if (IsClipboardShortcutChar(ch)) {
    Message.Result = 0;
    return;
  }
  // The keypad's decimal key types the regional decimal separator, also as the character that
  // starts an edit.
  if (ch == '.' && (Message.LParam & (LPARAM{1} << 22)) != 0 && ExcelStyleDecimalSeparator) {
    ch = static_cast<unsigned char>(FormatSettings.DecimalSeparator);
    Message.WParam = ch;
  }
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool graphic = HasControlGraphic(realCol, Row());
  if (MouseActions()->RangeSelectAndEdit && !graphic && IsEditable(realCol, Row()) && ch != '\t' && ch != 27 && !ctrl) {
    // Typing starts an edit also in a grid that edits only on request. OnKeyPress fires once,
    // in the class library's handling below, and a change it makes to the character counts as
    // on any editable cell: a second, earlier call with a copy would report every typed
    // character twice.
    FStartEditChar = static_cast<char>(ch);
    SetOptions(Options() + goEditing);
    const bool outside = Row() < TopRow() || Row() >= TopRow() + VisibleRowCount() || Col() < LeftCol() ||
                         Col() >= LeftCol() + VisibleColCount();
    if (outside) ScrollInView(Col(), Row());
    // As a click on the cell would: it alone is selected and a coupled grid follows. No mouse
    // event is fired for a key.
    const TPoint cell = ShownBaseCell(Col(), Row());
    if (!(Selection() == TGridRect{cell.X, cell.Y, cell.X, cell.Y})) FocusCell(cell.X, cell.Y);
    FollowInSyncGrid();
    TBaseGrid::WndProc(Message);
    ByteReportedToEditor(InplaceEditor(), ch);
    return;
  }
  // A character on a check box, radio or button cell opens no editor: Space has toggled it.
  if (Options().Contains(goEditing) && (ch == '\b' || ch >= 32) && graphic) {
    char key = static_cast<char>(ch);
    if (OnKeyPress) OnKeyPress(this, key);
    FStartEditChar = key;
    return;
  }
  if (Options().Contains(goEditing) && (ch == '\b' || ch >= 32)) FStartEditChar = static_cast<char>(ch);
  TBaseGrid::WndProc(Message);
  ByteReportedToEditor(InplaceEditor(), ch);
}
