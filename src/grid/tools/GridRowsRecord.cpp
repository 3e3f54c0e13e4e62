// The grouping and sort state of the rows, taken out of the grid and put back, for a workbook
// whose sheets share one grid.
#include "grid/model/RivErodovOzar.h"

// Copies the grouping settings, the numeric node marks keyed by real row, and the sort
// cross-reference into a record, then resets the grid's own copies to their empty values.
TGridRowsRecord TRivErodovOzar::TakeRowsRecord() {
  TGridRowsRecord record;
  record.GroupColumn = FGroupColumn;
  record.GroupWidth = FGroupWidth;
  record.GroupCaption = FGroupCaption;
  record.GroupFooter = FGroupFooter;
  record.GroupFooterRows = FGroupFooterRows;
  record.SubGroupFooterRows = FSubGroupFooterRows;
  record.GroupHidden = FGroupHidden;
  for (int r = 0; r < RowCount(); ++r) {
    TCellGraphic* node = NodeGraphic(r);
    // A mark is kept by real row, and only for a node cell that holds a number.
    if (node != nullptr && node->CellVar.IsNumeric()) record.NodeMarks.emplace_back(RealRowIndex(r), node->CellVar.AsInt64());
  }
  // The sort cross-reference is kept only when it has one entry per row; a shorter or longer one
  // is dropped.
  if (FSortRowXRef->Count() == AllRowCount())
    for (int i = 0; i < FSortRowXRef->Count(); ++i) record.SortXRef.push_back(FSortRowXRef->Items(i));
  FGroupColumn = -1;
  FGroupWidth = 0;
  FGroupCaption.clear();
  FGroupFooter.clear();
  FGroupFooterRows = 0;
  FSubGroupFooterRows = 0;
  FGroupHidden = false;
  FSortRowXRef->Clear();
  return record;
}

void TRivErodovOzar::PutRowsRecord(const TGridRowsRecord& Record) {
  FGroupColumn = Record.GroupColumn;
  FGroupWidth = Record.GroupWidth;
  FGroupCaption = Record.GroupCaption;
  FGroupFooter = Record.GroupFooter;
  FGroupFooterRows = Record.GroupFooterRows;
  FSubGroupFooterRows = Record.SubGroupFooterRows;
  FGroupHidden = Record.GroupHidden;
  for (const auto& [row, mark] : Record.NodeMarks) {
    const int r = DisplRowIndex(row);
    // A mark is skipped when its row maps outside the shown rows, or when the display row does not
    // map back to the same real row.
    if (r < 0 || r >= RowCount() || RealRowIndex(r) != row) continue;
    if (TCellGraphic* node = NodeGraphic(r)) node->CellVar = Variant(static_cast<int>(mark));
  }
  FSortRowXRef->Clear();
  // As when taking, a cross-reference of another length than the row count is not restored, and
  // the list stays empty.
  if (static_cast<int>(Record.SortXRef.size()) == AllRowCount())
    for (int x : Record.SortXRef) FSortRowXRef->Add(x);
}
