// Cell validation and change notification: when an edit ends, the new text is checked (the cell
// checker, OnCellValidate), written, recorded (modified flags, undo) and announced (the change
// notifiers); a refused text never reaches the cell, and the editor opens on it again.
#include "classlib/Messages.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// Runs Body and then, whatever happens, Tail.
template <class B, class T>
void WithTail(B Body, T Tail) {
  try {
    Body();
  } catch (...) {
    Tail();
    throw;
  }
  Tail();
}

}  // namespace

void TRivErodovOzar::StoreOldCell(int ACol, int ARow) {
  FOldCol = ACol;
  FOldRow = ARow;
  // The editor edits a merged block's text, which its base cell holds: that is the text an
  // edit is compared with, also on a cell the block covers.
  const TPoint cell = BaseCell(RealColIndex(ACol), ARow);
  FOldCellText = BlockStoredText(cell.X, cell.Y);
  FOldCellTagged = BlockTagged(cell.X, cell.Y);
  FOldCellTextWide = IsWideCell(cell.X, cell.Y) ? GetWideCell(cell.X, cell.Y) : WideString();
  FOldModifiedValue = FGridModified;
}

void TRivErodovOzar::CellValidated(int, int) { RecalcFooters(); }

// An edit of a merged block is the block's: its base holds the text, and the undo writes the
// base back wherever the block is by then (its hidden base too, not the cell standing in for
// it), also once the block is split.
void TRivErodovOzar::RegisterEditUndo(int ACol, int ARow, const String& OldValue, const String& NewValue) {
  const TPoint base = BaseCell(ACol, ARow);
  const int hiddenBase = StandInBaseRealRow(base.X, base.Y);
  if (hiddenBase >= 0)
    FUndoRedo->RegisterHiddenChange(base.X, hiddenBase, OldValue, NewValue);
  else
    FUndoRedo->RegisterChange(base.X, base.Y, OldValue, NewValue);
}

bool TRivErodovOzar::ValidateCell(const String& NewValue) {
  if (!FEditing || FValidating) return true;
  FEditing = false;
  FValidating = true;
  bool valid = true;
  const int c = RealColIndex(FOldCol);
  const int r = FOldRow;
  FNewCellText = NewValue;
  WithTail(
      [&] {
        // The highlight and mark tags a search left in the cell are no part of its value (the
        // editor shows the text without them): a text that differs from it by them alone is
        // no change.
        // Only the tags the grid wrote come off: a "<e>" typed into the cell is text.
        const String oldValue = FOldCellTagged ? WithoutHighlights(FOldCellText) : FOldCellText;
        const auto differs = [&](const String& V) { return V != oldValue && V != FOldCellText; };
        const bool changed = differs(NewValue);
        if (!changed && !AlwaysValidate) return;
        const bool rowWasModified = IsRowModified(r);
        const bool advanceOnEnter = Navigation()->AdvanceOnEnter;
        Navigation()->AdvanceOnEnter = false;
        String value = NewValue;
        WithTail(
            [&] {
              if (FCellChecker != nullptr && FCellChecker->AutoCorrect) value = FCellChecker->Correct(c, r, value);
              if (OnCellValidate) OnCellValidate(this, c, r, value, valid);
              if (differs(value)) {
                FGridModified = true;
                if (FixedCols() > 0) {
                  SetRowModified(r, true);
                  if (ShowModified()->Enabled) RepaintCell(0, r);
                }
              }
              if (valid) CellValidated(c, r);
              if (FCellChecker != nullptr && FCellChecker->AutoMarkError) value = FCellChecker->MarkError(c, r, value);
              if (valid && FUndoRedo != nullptr) RegisterEditUndo(c, r, oldValue, value);
              if (valid && changed) DoCellsChanged(TRect{c, r, c, r});
            },
            [&] { Navigation()->AdvanceOnEnter = advanceOnEnter; });
        FNewCellText = value;
        FLastValidation = valid;
        if (valid) {
          // A value that is exactly the text the cell had (validated all the same) goes back
          // with the flag it had: a search's tags in it stay the grid's.
          const bool same = value == FOldCellText;
          SetCells(c, r, value);
          const TPoint base = BaseCell(c, r);
          if (base.X != c || base.Y != r) SetCells(base.X, base.Y, value);
          if (same) SetBlockTagged(c, r, FOldCellTagged);
          // The footers were reckoned before the value was stored: once more with it.
          if (changed) RecalcFooters();
        } else {
          RefuseValue(c, r, NewValue, value);
          // Like the grid's modified flag, the row's mark is as it was before the edit.
          if (!rowWasModified && IsRowModified(r)) SetRowModified(r, false);
        }
        const TPoint base = BaseCell(c, r);
        FOldCellText = BlockStoredText(base.X, base.Y);
        FOldCellTagged = BlockTagged(base.X, base.Y);
      },
      [&] {
        StoreOldCell(Col(), Row());
        FValidating = false;
      });
  return valid;
}

// A refused value: the cell gets the handler's replacement, or its text from before the edit,
// and the grid goes back to it with the editor open.
void TRivErodovOzar::RefuseValue(int C, int R, const String& NewValue, const String& Value) {
  FLastValidation = false;
  const bool replaced = Value != NewValue;
  const int oldCol = FOldCol;
  const int oldRow = FOldRow;
  HideInplaceEdit();
  SetCells(C, R, replaced ? Value : FOldCellText);
  if (!replaced) SetBlockTagged(C, R, FOldCellTagged);
  ReturnToCell(oldCol, oldRow);
  FValidating = false;
  FEditing = true;
  ShowInplaceEdit();
  if (!replaced && Col() != oldCol) InvalidateEditor();
  FGridModified = FOldModifiedValue;
  if (!InvalidEntryTitle.empty() || !InvalidEntryText.empty()) ShowInvalidEntryBalloon();
}

bool TRivErodovOzar::ValidateCellWide(const WideString& NewValue) {
  if (!FEditing || FValidating) return true;
  FEditing = false;
  FValidating = true;
  bool valid = true;
  const int c = RealColIndex(FOldCol);
  const int r = FOldRow;
  WithTail(
      [&] {
        WideString value = NewValue;
        if (NewValue != FOldCellTextWide || AlwaysValidate) {
          CellValidated(c, r);
          if (OnCellValidateWide) OnCellValidateWide(this, c, r, value, valid);
          if (valid) {
            SetWideCell(c, r, value);
            KeepOldCellFlag(c, r);
          } else {
            const int oldCol = FOldCol;
            const int oldRow = FOldRow;
            FLastValidation = false;
            HideInplaceEdit();
            SetWideCell(c, r, value != NewValue ? value : FOldCellTextWide);
            KeepOldCellFlag(c, r);
            ReturnToCell(oldCol, oldRow);
            FValidating = false;
            FEditing = true;
            ShowInplaceEdit();
            if (Col() != oldCol) InvalidateEditor();
            FGridModified = FOldModifiedValue;
          }
        }
        // A refused value modified nothing.
        if (valid && NewValue != FOldCellTextWide) {
          FGridModified = true;
          if (ShowModified()->Enabled && FixedCols() > 0) {
            SetRowModified(r, true);
            RepaintCell(0, r);
          }
          DoCellsChanged(TRect{c, r, c, r});
        }
        FOldCellTextWide = GetWideCell(c, r);
      },
      [&] {
        StoreOldCell(Col(), Row());
        FValidating = false;
      });
  return valid;
}

// The edited cell holds again exactly its text from when the edit began: the flag it had goes
// with it (a search's tags in it stay the grid's).
void TRivErodovOzar::KeepOldCellFlag(int ACol, int ARow) {
  if (FOldCellTagged && BlockStoredText(ACol, ARow) == FOldCellText) SetBlockTagged(ACol, ARow, true);
}

// Moves the current cell back to the edited one, past every check.
void TRivErodovOzar::ReturnToCell(int ACol, int ARow) {
  if (Col() == ACol && Row() == ARow) return;
  FForceSel = true;
  WithTail([&] { MoveColRow(ACol, ARow, true, true); }, [&] { FForceSel = false; });
}

// The balloon the platform's edit control shows for a refused value; without such a balloon
// the grid keeps what it would say, and the editor shows it as its tooltip.
void TRivErodovOzar::ShowInvalidEntryBalloon() {
  String text = InvalidEntryTitle;
  if (!text.empty() && !InvalidEntryText.empty()) text += ": ";
  text += InvalidEntryText;
  FShownBalloonText = text;
  // A special editor shows it itself; a combo has no edit part of its own here, so its balloon
  // goes to the combo.
  if ((FSpecialEditor || !EditMode) && EditCtrl != nullptr) {
    EDITBALLOONTIP tip;
    tip.pszTitle = InvalidEntryTitle.c_str();
    tip.pszText = InvalidEntryText.c_str();
    tip.ttiIcon = InvalidEntryIcon == ieInfo      ? TTI_INFO
                  : InvalidEntryIcon == ieWarning ? TTI_WARNING
                  : InvalidEntryIcon == ieError   ? TTI_ERROR
                                                  : TTI_NONE;
    EditCtrl->Perform(EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
    return;
  }
  if (TRivInplaceEdit* edit = NormalEdit()) edit->ShowBalloon(InvalidEntryTitle, InvalidEntryText, InvalidEntryIcon);
}
