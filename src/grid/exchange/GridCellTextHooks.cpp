// The per-cell text hooks every loader and saver of the grid goes through.
#include <cctype>

#include "grid/model/RivErodovOzar.h"
#include "classlib/RichEdit.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"

namespace {

// Whether a text holds a tag of highlighting (<hi>) or marking (<e>), in any letter case.
bool HoldsSearchTags(const String& S) {
  for (size_t i = S.find('<'); i != String::npos; i = S.find('<', i + 1)) {
    size_t j = i + 1;
    if (j < S.size() && S[j] == '/') ++j;
    const auto at = [&S](size_t k) { return k < S.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(S[k]))) : '\0'; };
    if (at(j) == 'e' && at(j + 1) == '>') return true;
    if (at(j) == 'h' && at(j + 1) == 'i' && at(j + 2) == '>') return true;
  }
  return false;
}

}  // namespace

String TRivErodovOzar::WithoutSearchTags(const String& Text) {
  return HoldsSearchTags(Text) ? UnHilightInHTML(UnHilightInHTML(Text, "hi"), "e") : Text;
}

String TRivErodovOzar::GetSavedCellText(int ACol, int ARow) {
  // Highlighting and marking show where a search found its text; they are no part of the
  // cell's value, so a file or the clipboard gets the text as taking them off leaves it.
  String text = WithoutSearchTags(SaveVirtCells ? GetFormattedCellText(ACol, ARow) : GetRawCellText(ACol, ARow));
  // An empty checkbox cell saves its state as the checked or unchecked text.
  if (text.empty()) {
    const TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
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
