// Group calculations: a value per expanded group, over its data rows, into its header row or,
// with summary rows, into the summary row after it.
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GroupHeaderMark.h"

void TRivErodovOzar::GroupCalc(int Colindex, int method) {
  if (method < 1 || method > 6) return;
  int r = FixedRows();
  while (r < RowCount()) {
    TCellGraphic* node = NodeGraphic(r);
    if (node == nullptr || node->CellBoolean) {
      ++r;
      continue;
    }
    const int span = node->CellIndex;
    if (span < 1) {
      ++r;
      continue;
    }
    // Shown rows only: rows a filter hides inside the group are left out, not replaced by
    // the rows after it.
    const int end = NodeSpanEnd(r);
    const int from = r + 1;
    const int to = end - 1;
    // Only a summary row takes the value: a group without one (summaries switched on after
    // grouping) keeps it in its header rather than overwriting the next group's header.
    const int target = FGrouping->Summary() && IsSummary(end) ? end : r;
    // A header keeps its group value, which UnGroup gives its records back.
    if (target == r && Colindex == grouping::GroupHeaderTextColumn(node)) {
      r = end;
      continue;
    }
    // The group's records: its sub-headers (and their summaries) are none.
    int records = 0;
    for (int i = from; i <= to; ++i)
      if (!IsNode(i) && !IsSummary(i)) ++records;
    switch (method) {
      case 1: SetCellFloat(Colindex, target, ColumnSum(Colindex, from, to)); break;
      case 2:
        SetCellFloat(Colindex, target, records > 0 ? static_cast<double>(ColumnStat(Colindex, from, to, 0) / records) : 0.0);
        break;
      case 3: if (to >= from) SetCellFloat(Colindex, target, ColumnMin(Colindex, from, to)); break;
      case 4: if (to >= from) SetCellFloat(Colindex, target, ColumnMax(Colindex, from, to)); break;
      case 5: SetCellInteger(Colindex, target, records); break;
      case 6: SetCellFloat(Colindex, target, ColumnCustomCalc(Colindex, from, to)); break;
    }
    r = end;
  }
}
