// Group calculations: a value per expanded group, over its data rows, into its header row or,
// with summary rows, into the summary row after it.
#include <algorithm>
#include <cstdint>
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
  // The value of one group over its shown data rows From .. To; nothing for a minimum or
  // maximum over no row.
  const auto groupValue = [&](int From, int To, int Target, int HiddenTarget) {
    // The group's records: its sub-headers (and their summaries) are none.
    int records = 0;
    for (int i = From; i <= To; ++i)
      if (!IsNode(i) && !IsSummary(i)) ++records;
    const size_t before = values.size();
    switch (method) {
      case 1: values.push_back({Target, ColumnSum(Colindex, From, To), false}); break;
      case 2:
        values.push_back(
            {Target, records > 0 ? static_cast<double>(ColumnStat(Colindex, From, To, 0) / records) : 0.0, false});
        break;
      case 3: if (To >= From) values.push_back({Target, ColumnMin(Colindex, From, To), false}); break;
      case 4: if (To >= From) values.push_back({Target, ColumnMax(Colindex, From, To), false}); break;
      case 5: values.push_back({Target, static_cast<double>(records), true}); break;
      case 6: values.push_back({Target, ColumnCustomCalc(Colindex, From, To), false}); break;
    }
    if (HiddenTarget >= 0 && values.size() > before) values.back().HiddenTarget = HiddenTarget;
  };
  const auto graphicOfReal = [&](int Real) -> const TCellGraphic* {
    const TCellProperties* p = Real >= 0 && Real < AllRowCount() ? RealCellProps(0, Real) : nullptr;
    return p != nullptr ? dynamic_cast<const TCellGraphic*>(p->GraphicObject()) : nullptr;
  };
  const auto coveredReal = [&](int Real) {
    const TCellProperties* p = RealCellProps(Colindex, Real);
    return p != nullptr && !p->IsBaseCell();
  };
  // A group whose header row is hidden (by hand, or by a filter) is a group all the same: its
  // shown records are calculated and its summary row, or else its hidden header, takes the
  // value by real row. Rows a contracted node hides are left out, as the contracted node is.
  // Gives the display row after the last such group (its rows, sub-headers among them, are
  // its own and no groups of their own), or -1.
  int contractedEnd = -1;  // the last real row a contracted node above hides
  const auto hiddenGroups = [&](int FromReal, int ToReal) {
    int groupsEnd = -1;
    for (int h = std::max(FromReal, contractedEnd + 1); h < ToReal; ++h) {
      const TCellGraphic* node = graphicOfReal(h);
      if (node == nullptr || node->CellType != ctNode || node->CellBoolean || node->CellIndex < 1 ||
          grouping::GroupHeaderTextColumn(node) < 0 || !IsHiddenRow(h))
        continue;
      const int realEnd = static_cast<int>(std::min<int64_t>(int64_t{h} + node->CellIndex, AllRowCount()));
      const int from = DisplRowIndex(h);
      const int end = realEnd < AllRowCount() ? std::min(DisplRowIndex(realEnd), RowCount()) : RowCount();
      groupsEnd = std::max(groupsEnd, end);
      const TCellGraphic* after = graphicOfReal(realEnd);
      const bool summaryAfter = FGrouping->Summary() && after != nullptr && after->CellType == ctSummary;
      int target = -1, hiddenTarget = h;
      if (summaryAfter && !IsHiddenRow(realEnd)) {
        target = DisplRowIndex(realEnd);
        hiddenTarget = -1;
      } else if (summaryAfter) {
        hiddenTarget = realEnd;
      }
      if (target >= 0 ? IsMergedNonBaseCell(Colindex, target)
                      : coveredReal(hiddenTarget) ||
                            (hiddenTarget == h && Colindex == grouping::GroupHeaderTextColumn(node)))
        continue;
      groupValue(from, end - 1, target, hiddenTarget);
    }
    return groupsEnd;
  };
  int r = FixedRows();
  while (r < RowCount()) {
    const int hiddenEnd = hiddenGroups(r > 0 ? RealRowIndex(r - 1) + 1 : 0, RealRowIndex(r));
    if (hiddenEnd > r) {
      r = hiddenEnd;
      continue;
    }
    TCellGraphic* node = NodeGraphic(r);
    if (node != nullptr && node->CellBoolean) contractedEnd = std::max(contractedEnd, NodeLastRealRow(r));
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
    if (hiddenSummary ? coveredReal(afterSpan)
                      : (target == r && Colindex == grouping::GroupHeaderTextColumn(node)) ||
                            IsMergedNonBaseCell(Colindex, target)) {
      r = end;
      continue;
    }
    groupValue(from, to, target, hiddenSummary ? afterSpan : -1);
    r = end;
  }
  // Headers hidden after the last shown row.
  if (RowCount() > 0) hiddenGroups(RealRowIndex(RowCount() - 1) + 1, AllRowCount());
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
