// Group calculations: a value per expanded group, over its data rows, into its header row or,
// with summary rows, into the summary row after it.
#include <vector>

#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GroupHeaderMark.h"

void TRivErodovOzar::GroupCalc(int Colindex, int method) {
  // A column outside the grid has no values to calculate and no cell to take the result: the
  // cell stores would otherwise be grown out to it.
  if (method < 1 || method > 6 || Colindex < 0 || Colindex >= AllColCount()) return;
  // Every group's value is worked out before any is written: a minimum or maximum whose first
  // cell holds no number raises, and leaves every group as it was rather than some of them new.
  struct TGroupValue {
    int Target;
    double Value;
    bool Count;
    // A summary row hidden by hand (or by a filter) is the target all the same, by real row.
    int HiddenTarget = -1;
  };
  std::vector<TGroupValue> values;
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
    // The group's summary row is the real row after its span: hidden, it still takes the value,
    // rather than the header taking it while the summary it shows again with keeps an old one.
    const int afterSpan = NodeLastRealRow(r) + 1;
    const TCellProperties* after = afterSpan < AllRowCount() ? RealCellProps(0, afterSpan) : nullptr;
    const auto* afterGraphic = after != nullptr ? dynamic_cast<const TCellGraphic*>(after->GraphicObject()) : nullptr;
    const bool hiddenSummary = FGrouping->Summary() && IsHiddenRow(afterSpan) && afterGraphic != nullptr &&
                               afterGraphic->CellType == ctSummary;
    const int target = FGrouping->Summary() && IsSummary(end) ? end : r;
    // A header keeps its group value, which UnGroup gives its records back. A cell that a
    // merged header or summary covers shows the block's text: written, the value would land
    // in the block's base, over the group value.
    const TCellProperties* hiddenCell = hiddenSummary ? RealCellProps(Colindex, afterSpan) : nullptr;
    if (hiddenSummary ? hiddenCell != nullptr && !hiddenCell->IsBaseCell()
                      : (target == r && Colindex == grouping::GroupHeaderTextColumn(node)) ||
                            IsMergedNonBaseCell(Colindex, target)) {
      r = end;
      continue;
    }
    // The group's records: its sub-headers (and their summaries) are none.
    int records = 0;
    for (int i = from; i <= to; ++i)
      if (!IsNode(i) && !IsSummary(i)) ++records;
    const size_t before = values.size();
    switch (method) {
      case 1: values.push_back({target, ColumnSum(Colindex, from, to), false}); break;
      case 2:
        values.push_back(
            {target, records > 0 ? static_cast<double>(ColumnStat(Colindex, from, to, 0) / records) : 0.0, false});
        break;
      case 3: if (to >= from) values.push_back({target, ColumnMin(Colindex, from, to), false}); break;
      case 4: if (to >= from) values.push_back({target, ColumnMax(Colindex, from, to), false}); break;
      case 5: values.push_back({target, static_cast<double>(records), true}); break;
      case 6: values.push_back({target, ColumnCustomCalc(Colindex, from, to), false}); break;
    }
    if (hiddenSummary && values.size() > before) values.back().HiddenTarget = afterSpan;
    r = end;
  }
  for (const TGroupValue& v : values) {
    if (v.HiddenTarget >= 0)
      SetRealCellText(Colindex, v.HiddenTarget,
                      v.Count ? IntToStr(static_cast<int>(v.Value)) : Format(FloatFormat, {v.Value}));
    else if (v.Count)
      SetCellInteger(Colindex, v.Target, static_cast<int>(v.Value));
    else
      SetCellFloat(Colindex, v.Target, v.Value);
  }
}
