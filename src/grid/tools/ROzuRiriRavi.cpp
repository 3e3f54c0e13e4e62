/*
 * Implements the grid's rich-text editor, which serves two roles: the in-place editor for
 * rich-text cells, and the editor whose required size the grid reads (RichEdit()). The owner must
 * be the grid. The window procedure, key handling and resize requests all act through FGrid.
 * Losing focus to the grid closes the editor unless the grid is moving the focus itself. Escape
 * cancels the special edit, and the up and down arrows hand control back to the grid in one-line
 * mode. InplaceRichEdit creates the editor only when it is first asked for.
 */
#include "grid/tools/ROzuRiriRavi.h"

#include "classlib/Exceptions.h"
#include "grid/model/RivErodovOzar.h"

namespace {
constexpr int kOffsetTwips = 40;
}

// Every member uses FGrid without a null check, so an owner that is not the grid is refused here.
ROzuRiriRavi::ROzuRiriRavi(TComponent* AOwner) : TRichEdit(AOwner), FGrid(dynamic_cast<TRivErodovOzar*>(AOwner)) {
  if (FGrid == nullptr) throw EInvalidCast("Invalid class typecast");
  OnResizeRequest = [this](TObject* Sender) { RequestResize(Sender); };
}

// Taking the parent away and giving it back rebuilds the window. Without a window there is nothing
// to rebuild.
void ROzuRiriRavi::ReCreate() {
  if (!HandleAllocated()) return;
  TWinControl* parent = Parent();
  SetParent(nullptr);
  SetParent(parent);
}

void ROzuRiriRavi::SelNormal() { SelAttributes()->SetOffset(0); }
void ROzuRiriRavi::SelSubscript() { SelAttributes()->SetOffset(-kOffsetTwips); }
void ROzuRiriRavi::SelSuperscript() { SelAttributes()->SetOffset(kOffsetTwips); }
// Each test compares the offset exactly, so a selection raised by any other amount counts as none
// of the three.
bool ROzuRiriRavi::IsSelNormal() { return SelAttributes()->Offset() == 0; }
bool ROzuRiriRavi::IsSelSubscript() { return SelAttributes()->Offset() == -kOffsetTwips; }
bool ROzuRiriRavi::IsSelSuperscript() { return SelAttributes()->Offset() == kOffsetTwips; }

void ROzuRiriRavi::WndProc(TMessage& Message) {
  if (Message.Msg == WM_KILLFOCUS) {
    // While the grid moves the focus itself, the editor stays as it is.
    if (FGrid->InvokedFocusChange) return;
    // WParam is the window that is getting the focus. Only focus going to the grid itself closes
    // the editor; focus moving to any other window leaves it open.
    if (reinterpret_cast<HWND>(Message.WParam) != nullptr && reinterpret_cast<HWND>(Message.WParam) == FGrid->Handle())
      FGrid->HideInplaceEdit();
  }
  TRichEdit::WndProc(Message);
}

void ROzuRiriRavi::KeyDown(Word& Key, TShiftState Shift) {
  // Escape ends a rich-text cell's edit and leaves the cell as it was.
  if (Key == VK_ESCAPE && this == FGrid->FInplaceRichEdit && FGrid->FSpecialEditor) {
    // Zeroing Key, and returning before the inherited handler runs, keeps anyone else from acting
    // on this Escape.
    Key = 0;
    FGrid->CancelSpecialEdit();
    FGrid->HideInplaceEdit();
    if (FGrid->CanFocus()) FGrid->SetFocus();
    return;
  }
  TRichEdit::KeyDown(Key, Shift);
  // The arrows leave a one-line editor.
  if ((Key == VK_UP || Key == VK_DOWN) && !FGrid->WordWrap() && !FGrid->Multilinecells) {
    FGrid->SetFocus();
    FGrid->KeyDown(Key, Shift);
  }
}

void ROzuRiriRavi::RequestResize(TObject*) {
  // The size-reading editor only stores the size it asks for; no row changes.
  if (this == FGrid->RichEdit()) {
    FReqWidth = ReqWidth();
    FReqHeight = ReqHeight();
    return;
  }
  // Rows grow only for the in-place editor, only when growing while typing is turned on for
  // height, and only while the editor is not locked.
  if (this != FGrid->InplaceRichEdit() || !FGrid->SizeWhileTyping()->Height || FLocked) return;
  const int h = ReqHeight();
  const int row = FGrid->Row();
  // For example, with a row 20 high and h = 18, 20 < 23 holds, so the editor becomes 27 high and
  // the row 28, provided the cell's top plus 23 still lies inside the grid.
  if (FGrid->RowHeights(row) < h + 5 && FGrid->CellRect(FGrid->Col(), row).Top + h + 5 < FGrid->Height()) {
    SetHeight(h + 9);
    FGrid->SetRowHeights(row, h + 10);
    if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, row);
  }
}

ROzuRiriRavi* TRivErodovOzar::InplaceRichEdit() {
  // The editor is created once, hidden, with empty bounds, until an edit places and shows it.
  if (FInplaceRichEdit == nullptr) {
    FInplaceRichEdit = New<ROzuRiriRavi>(this);
    FInplaceRichEdit->SetVisible(false);
    FInplaceRichEdit->SetBounds(0, 0, 0, 0);
    FInplaceRichEdit->OnSelectionChange = [this](TObject*) {
      if (OnRichEditSelectionChange) OnRichEditSelectionChange(this);
    };
  }
  return FInplaceRichEdit;
}
