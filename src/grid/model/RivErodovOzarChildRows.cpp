// Rows inserted and removed inside and between tree nodes: a child row makes its parent node
// and every enclosing node one row longer (or shorter), a normal row leaves them alone. Real
// indexes stay valid while nodes expand, so display rows are taken again after expanding.
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "grid/base/BaseGridUndoRedo.h"
#include "grid/model/RivErodovOzar.h"

void TRivErodovOzar::InsertChildRow(int ARow, int InsertAt) {
  const int d0 = ShowNodeRow(ARow);
  if (d0 < 0) return;
  // A node standing in the floating footer's row has no place for a child row: below it lies
  // past the last row, above it outside the node's span (and the footer row's texts would go
  // to the new row).
  if (FooterRowShown() && d0 == RowCount() - 1 && IsNode(d0)) return;
  // The parents are found by real row: a node row a filter hid is still data and owns its rows,
  // so it grows over the new row like a shown one, or its last row would fall out of its span.
  // A row put in beside a node row lands under it, inside its span, whatever InsertAt: it goes
  // into that node, nested or not (given to the node around it, the inner node's last row would
  // fall out of the inner span).
  int parent = IsNode(d0) ? ARow : EnclosingNodeReal(ARow);
  int level = 1;
  // The parents' spans once grown: a parent left contracted (its row hidden, so it cannot
  // open) is lengthened again by the insertion, as any contracted node over rows put among
  // its own, and takes this span back afterwards.
  std::vector<std::pair<TCellGraphic*, int>> grown;
  if (parent >= 0) {
    level = RealCellProps(0, parent)->NodeLevel();
    for (int p = parent; p >= 0; p = EnclosingNodeReal(p)) {
      GrowNodeOfReal(p, 1);
      DoExpandNode(p);  // nothing for a node row that is hidden
      if (TCellGraphic* g = NodeGraphicOfReal(p); g != nullptr && g->CellBoolean) grown.emplace_back(g, g->CellIndex);
    }
  }
  const int d = DisplRowIndex(ARow);
  bool moveContents = false;
  if (IsNode(d) && InsertAt == 0) {
    InsertAt = 1;
    moveContents = true;
  }
  int at = std::min(d + InsertAt, RowCount());
  // A child row lies inside its parent's span, which has just grown by it: a place above the
  // parent's row or past its span would give the span a row of another node (or lose its own).
  bool clamped = false;
  if (const int pd = parent >= 0 ? ShownRowOf(parent) : -1; pd >= 0) {
    // A span running to the last row takes a row put in after it, and so does one reaching to
    // the next node row (span 0, not grown) a row put in before that node.
    // Otherwise the place is before the first real row past the span as it was, the row the
    // span has just grown over: taken from the display end, a hidden row there would move the
    // place up past the last shown row of the span.
    const int end = NodeSpanEnd(pd);
    const bool reach = GetNodeSpan(pd) <= 0;
    const int past = reach ? end : std::min(RealRowIndex(pd) + GetNodeSpan(pd), AllRowCount()) - 1;
    const int lo = pd + 1, hi = std::max(lo, end >= RowCount() || reach ? end : std::min(DisplRowIndex(past), RowCount()));
    clamped = at < lo || at > hi;
    at = std::clamp(at, lo, hi);
  }
  // Right after the row above it in real rows too: put after the rows hidden there (a filter's),
  // the row would fall out of the span its parent just grew by.
  InsertRowsCore(at, 1, true, at > 0 && (InsertAt > 0 || clamped) ? RealRowIndex(at - 1) + 1 : -1);
  for (const auto& [g, span] : grown) g->CellIndex = span;
  if (moveContents) {
    // The node row keeps its node graphic in column 0; everything else moves to the new row,
    // but for the cells of a merged block: the block is one cell and stays where it stands,
    // its text in its base (moved into a covered cell it would be lost) and a covered cell's
    // old text under it (moved out it would show again); a new row inside it is its own.
    std::vector<int> moved;
    for (int c = 0; c < AllColCount(); ++c) {
      if (IsMergedCell(c, d)) continue;
      moved.push_back(c);
      SetRawCell(c, d + 1, GetRawCell(c, d));
      SetRawCellText(c, d, "");
      if (c == 0) continue;
      SetRawCellObject(c, d + 1, GetRawCellObject(c, d));
      SetRawCellObject(c, d, nullptr);
    }
    // The row's modified and disabled marks go with its texts, as they do with a row's texts
    // moved down by any row insert: left on the node row they would mark a row emptied.
    const int fromReal = RealRowIndex(d), toReal = RealRowIndex(d + 1);
    for (TIntList* flags : {FModifiedRows.get(), FEnabledRows.get()}) {
      const int mark = fromReal < flags->Count() ? flags->GetItem(fromReal) : 0;
      if (mark == 0 && toReal >= flags->Count()) continue;
      while (flags->Count() <= std::max(fromReal, toReal)) flags->Add(0);
      flags->PutItem(toReal, mark);
      flags->PutItem(fromReal, 0);
    }
    RepaintRow(d);
    RepaintRow(d + 1);
    // The undo steps of the texts that moved go with them: undone in the node row, they
    // would write an old text into the emptied row and leave the moved one as it is.
    if (FUndoRedo != nullptr) {
      const int from = RealRowIndex(d), to = RealRowIndex(d + 1);
      for (int i = 0; i < FUndoRedo->Items()->Count(); ++i) {
        TUndoRedoItem* step = FUndoRedo->Items()->Items(i);
        if (!step->IsMarker() && step->Row == from && std::binary_search(moved.begin(), moved.end(), step->Col))
          step->Row = to;
      }
    }
  }
  if (parent >= 0) GetCellProperties(0, at)->SetNodeLevel(level);
  Invalidate();
}

void TRivErodovOzar::RemoveChildRow(int ARow) {
  // The row's control goes and those below move up in the row removal itself.
  const int d = ShowNodeRow(ARow);
  if (d < 0) return;
  // The parents are found by real row, as InsertChildRow finds them: a node row a filter hid
  // still owns its rows and loses a sub-node like a shown one. A node row no node encloses is
  // its own parent.
  int parent = EnclosingNodeReal(ARow);
  if (parent < 0 && NodeGraphicOfReal(ARow) != nullptr) parent = ARow;
  if (parent >= 0) {
    const auto shrink = [this](int P) {
      // The spans shrink in the removal itself, as for any row that goes. The sub-node count
      // counts the rows put in under the node and never drops below none: a row that was there
      // before takes none of them along, and a group's count of its rows (span less sub-nodes)
      // must drop with it.
      TCellGraphic* g = NodeGraphicOfReal(P);
      if (g != nullptr && g->CellIndex > 1 && g->CellErrFrom > 0) --g->CellErrFrom;
    };
    const int level = RealCellProps(0, parent)->NodeLevel();
    shrink(parent);
    for (;;) {
      DoExpandNode(parent);  // nothing for a node row that is hidden
      if (RealCellProps(0, parent)->NodeLevel() <= 1) break;
      const int ancestor = EnclosingNodeReal(parent);
      if (ancestor < 0 || ancestor == parent || RealCellProps(0, ancestor)->NodeLevel() >= level) break;
      parent = ancestor;
      shrink(parent);
    }
  }
  DeleteRowRun(DisplRowIndex(ARow), 1);
  FMaxRowCount = std::max(RowCount(), FMaxRowCount - 1);
}

void TRivErodovOzar::InsertNormalRow(int ARow) {
  if (ARow < 0) return;
  InsertRows(DisplRowIndex(ARow), 1);
}

void TRivErodovOzar::RemoveNormalRow(int ARow) {
  RemoveRows(ARow, 1);
  FMaxRowCount = std::max(RowCount(), FMaxRowCount - 1);
}
