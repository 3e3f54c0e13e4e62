// The per-cell text hooks every loader and saver of the grid goes through.
#include "grid/model/RivErodovOzar.h"
#include "classlib/RichEdit.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"

String TRivErodovOzar::GetSavedCellText(int ACol, int ARow) {
  // Highlighting and marking show where a search found its text; they are no part of the
  // cell's value, so a file or the clipboard gets the text as taking them off leaves it.
  // Only a text the grid tagged loses tags: one a user typed or a file brought with "<e>" in it
  // is saved as it is.
  String text = SaveVirtCells ? UntaggedText(ACol, ARow, GetFormattedCellText(ACol, ARow)) : UntaggedRawText(ACol, ARow);
  // An empty checkbox cell saves its state as the checked or unchecked text. A merged block is
  // one cell: each of its cells gives the base's box (found through the block, also while the
  // base's row is hidden), as it gives the base's text; a box a covered cell had before the
  // merge is hidden and gives nothing.
  if (text.empty()) {
    const TCellGraphic* graphic = IsMergedCell(ACol, ARow)
                                      ? dynamic_cast<const TCellGraphic*>(PropertiesGraphic(BlockBaseProps(ACol, ARow)))
                                      : GetCellGraphic(ACol, ARow);
    if (graphic != nullptr && graphic->CellType == ctCheckBox) {
      if (graphic->CellBoolean) GetCheckTrue(ACol, ARow, text);
      else GetCheckFalse(ACol, ARow, text);
    }
  }
  switch (CellTextKind(text, true)) {
    case 1:
      if (!SaveWithHTML) text = HTMLToPlainText(text);
      break;
    case 2:
      if (SaveWithRTF) {
        // The source on one line.
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
      } else {
        CellToRich(ACol, ARow, RichEdit());
        text = RichEdit()->Text();
      }
      break;
    default:
      break;
  }
  if (OnSaveCell) OnSaveCell(this, ACol, ARow, text);
  return text;
}

void TRivErodovOzar::SetLoadedCellText(int ACol, int ARow, const String& Value) {
  if (!OnLoadCell) {
    SetRawCellText(ACol, ARow, Value);
    return;
  }
  String text = Value;
  OnLoadCell(this, ACol, ARow, text);
  SetRawCellText(ACol, ARow, text);
}

bool TRivErodovOzar::ExportsCellOfBlock(GridIndex::RealCol ACol, int ARow, GridIndex::RealCol& Base) {
  Base = ACol;
  if (!IsMergedNonBaseCell(ACol.Value, ARow)) return true;
  int base = ACol.Value;
  int baseRow = ARow;
  ResolveBaseCell(ACol.Value, ARow, base, baseRow);
  if (baseRow != ARow || base >= ACol.Value) return false;
  for (int k = base; k < ACol.Value; ++k)
    if (!IsHiddenColumn(k)) return false;
  Base = GridIndex::RealCol(base);
  return true;
}
