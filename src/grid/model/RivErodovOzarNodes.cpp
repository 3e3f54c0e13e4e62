// Tree nodes: a node row carries a ctNode graphic in column 0 and owns the rows of its span.
// Contracting a node moves its child rows into the hidden-row store, expanding brings them
// back, so child rows keep their cells while they are out of sight.
//
// The node graphic's fields: CellBoolean contracted, CellIndex span (counting the node row),
// CellErrFrom sub-node count, CellAngle the display row it was made at. The node level of a
// row lives in the properties of its column-0 cell.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "grid/model/RivErodovOzar.h"

namespace {
// The real row after a span of Span rows from display row ARow, no further than the grid's
// rows: a span reaching past them (up to the largest integer) covers the rest of the grid.
int SpanRealEnd(const TRivErodovOzar& Grid, int ARow, int Span) {
  return static_cast<int>(std::min<int64_t>(int64_t{Grid.RealRowIndex(ARow)} + Span, Grid.AllRowCount()));
}
}  // namespace

TCellGraphic* TRivErodovOzar::NodeGraphic(int ARow) {
  if (ARow < 0 || ARow >= RowCount()) return nullptr;
  TCellGraphic* g = GetCellGraphic(0, ARow);
  return g != nullptr && g->CellType == ctNode ? g : nullptr;
}

bool TRivErodovOzar::IsNode(int ARow) { return NodeGraphic(ARow) != nullptr; }

bool TRivErodovOzar::IsSummary(int ARow) {
  return ARow >= 0 && ARow < RowCount() && GetCellType(0, ARow) == ctSummary;
}

// Every row of the node's span takes the level, the rows hidden inside it too: shown again (a
// filter taken off), a row of the node must stand at the node's level.
void TRivErodovOzar::ShiftNodeLevels(int ARow, int Delta) {
  TCellGraphic* g = NodeGraphic(ARow);
  if (g == nullptr || g->CellIndex <= 0) return;
  const int first = RealRowIndex(ARow), end = SpanRealEnd(*this, ARow, g->CellIndex);
  for (int real = first; real < end; ++real) {
    TCellProperties* p = RealCellProps(0, real, true);
    if (p != nullptr) p->SetNodeLevel(std::max(0, p->NodeLevel() + Delta));
  }
}

int TRivErodovOzar::NextNodeRow(int ARow) {
  for (int r = ARow + 1; r < RowCount(); ++r)
    if (IsNode(r)) return r;
  return RowCount();
}

// The span counts real rows: rows a filter or the user hid inside it shorten what the node
// covers on screen, and the rows after it (the next node among them) stay outside it.
int TRivErodovOzar::NodeSpanEnd(int ARow) {
  TCellGraphic* g = NodeGraphic(ARow);
  if (g == nullptr) return ARow + 1;
  if (g->CellIndex <= 0) return NextNodeRow(ARow);
  return std::min(DisplRowIndex(SpanRealEnd(*this, ARow, g->CellIndex)), RowCount());
}

// Its own rows, as NodeSpanEnd counts them: a row a filter showed again in the middle of the
// span must not cut off the rows the node hid after it.
int TRivErodovOzar::NodeLastRealRow(int ARow) {
  TCellGraphic* g = NodeGraphic(ARow);
  if (g != nullptr && g->CellIndex > 0) return SpanRealEnd(*this, ARow, g->CellIndex) - 1;
  const int end = NextNodeRow(ARow);
  return end < RowCount() ? RealRowIndex(end) - 1 : AllRowCount() - 1;
}

int TRivErodovOzar::ShownRowOf(int ARow) const {
  if (ARow < 0 || ARow >= AllRowCount() || IsHiddenRow(ARow)) return -1;
  const int d = DisplRowIndex(ARow);
  return d < RowCount() ? d : -1;
}

// A hidden row has no display row of its own: mapped, it names the next shown row, which these
// routines must not change in its place.
int TRivErodovOzar::ShowNodeRow(int ARow) {
  if (ARow < 0 || ARow >= AllRowCount()) return -1;
  while (IsHiddenRow(ARow)) {
    int owner = -1;
    for (int d = 0; d < RowCount() && owner < 0; ++d) {
      const TCellGraphic* g = NodeGraphic(d);
      if (g != nullptr && g->CellBoolean && RealRowIndex(d) < ARow && ARow <= NodeLastRealRow(d)) owner = d;
    }
    if (owner < 0) return -1;
    DoExpandNode(RealRowIndex(owner));
  }
  return ShownRowOf(ARow);
}

void TRivErodovOzar::AddNode(int ARow, int Span) {
  const int d = ShowNodeRow(ARow);
  if (d < 0) return;
  // A span reaching past the last row ends there: the node covers the rest of the grid, and a
  // row put in after the grid later is no row of it.
  const int rest = AllRowCount() - RealRowIndex(d);
  if (Span > rest) Span = rest;
  TCellGraphic* g = CreateOwnCellGraphic(0, d);
  g->CellType = ctNode;
  g->CellBoolean = false;
  g->CellIndex = Span;
  g->CellErrFrom = 0;
  g->CellAngle = d;
  g->CellHAlign = haBeforeText;
  g->CellVAlign = vaCenter;
  g->CellVar = Variant(-1);
  ShiftNodeLevels(d, 1);
  if (FNumNodes == 0) Invalidate();
  ++FNumNodes;
  if (Col() == 0 && ColCount() > 1) SetCol(1);
}

void TRivErodovOzar::SetSummaryRow(int ARow) {
  const int d = ShowNodeRow(ARow);
  if (d < 0) return;
  CreateOwnCellGraphic(0, d)->CellType = ctSummary;
}

// A contracted node of span 0 above reaches to this node's row; with this node gone it
// reaches on to the next node row or the end. It stays closed: the rows it now reaches go out
// of sight with those it hid, as a contracted node's span taken further hides them (the
// footer rows stay shown).
void TRivErodovOzar::RemoveNode(int ARow) {
  const int d = ShowNodeRow(ARow);
  if (!IsNode(d)) return;
  int above = d - 1;
  while (above >= 0 && !IsNode(above)) --above;
  const TCellGraphic* reaching = above >= 0 ? NodeGraphic(above) : nullptr;
  const bool grows = reaching != nullptr && reaching->CellBoolean && reaching->CellIndex <= 0;
  const int from = RealRowIndex(d);
  RemoveOwnCellGraphic(0, d);
  if (!grows) return;
  int last = NodeLastRealRow(above);
  if (FixedFooters() > 0) last = std::min(last, RealRowIndex(std::max(RowCount() - FixedFooters(), 0)) - 1);
  if (from > last) return;
  EndEditBeforeRowsMove(0);
  HideEditor();
  HideRowsAtLevel(from, last, kHiddenByNodeLevel);
  RecalcFooters();
}

// The node at display row ARow about to lose its graphic: the rows it hid come back, its rows
// leave its level, and it leaves the count.
void TRivErodovOzar::NodeGoes(int ARow) {
  if (GetNodeState(ARow)) DoExpandNode(RealRowIndex(ARow));
  ShiftNodeLevels(ARow, -1);
  FNumNodes = std::max(0, FNumNodes - 1);
}

void TRivErodovOzar::CellGraphicLeaving(int ACol, int ARow) {
  if (ACol == 0 && IsNode(ARow)) NodeGoes(ARow);
}

void TRivErodovOzar::CellSlotLeaving(int ACol, int ARow) {
  if (ACol != 0 || !IsNode(ARow)) return;
  const TObject* slot = GetRawCellObject(0, ARow);
  for (int r = 0; r < RowCount(); ++r)
    if (r != ARow && GetRawCellObject(0, r) == slot) return;
  NodeGoes(ARow);
}

void TRivErodovOzar::RemoveAllNodes() {
  if (FNumNodes > 0) ExpandAll();
  // ExpandAll starts below the fixed rows: a node shown in their place, every row above it
  // filtered out, is expanded as its graphic goes, or the rows it hid would stay hidden.
  for (int r = 0; r < RowCount(); ++r)
    if (IsNode(r)) RemoveOwnCellGraphic(0, r);
  // A node row hidden by hand or by a filter is still data: its node goes too, and the rows of
  // its span leave its level. The rows its contraction hid have nothing left to bring them
  // back: the recount shows them again.
  for (int i = 0; i < FGridItems.Count(); ++i) {
    const int real = FGridItems.Items(i)->Idx();
    TCellGraphic* g = NodeGraphicOfReal(real);
    if (g == nullptr) continue;
    if (g->CellIndex > 0)
      for (int r = real, end = static_cast<int>(std::min<int64_t>(int64_t{real} + g->CellIndex, AllRowCount())); r < end; ++r)
        if (TCellProperties* p = RealCellProps(0, r)) p->SetNodeLevel(std::max(0, p->NodeLevel() - 1));
    RealCellProps(0, real)->SetGraphicObject(nullptr);
    delete g;
  }
  KeepNodesInStep(true);
  Invalidate();
}

// ---- Queries and small updates ----

bool TRivErodovOzar::GetNodeState(int ARow) {
  TCellGraphic* g = NodeGraphic(ARow);
  return g != nullptr && g->CellBoolean;
}

void TRivErodovOzar::SetNodeState(int ARow, bool Value) {
  TCellGraphic* g = NodeGraphic(ARow);
  if (g == nullptr || g->CellBoolean == Value) return;
  if (Value)
    ContractNode(RealRowIndex(ARow));
  else
    ExpandNode(RealRowIndex(ARow));
}

int TRivErodovOzar::GetNodeLevel(int ARow) { return IsNode(ARow) ? GetCellProperties(0, ARow)->NodeLevel() : -1; }

int TRivErodovOzar::GetNodeSpan(int ARow) {
  TCellGraphic* g = NodeGraphic(ARow);
  return g != nullptr ? g->CellIndex : -1;
}

void TRivErodovOzar::SetNodeSpan(int ARow, int Span) {
  TCellGraphic* g = NodeGraphic(ARow);
  if (g == nullptr) return;
  if (!g->CellBoolean) {
    g->CellIndex = Span;
    return;
  }
  // A contracted node that gives up rows gives them back shown: out of its span no expansion
  // would ever show them again.
  const int oldLast = NodeLastRealRow(ARow);
  const int real = RealRowIndex(ARow);
  g->CellIndex = Span;
  const int newLast = NodeLastRealRow(ARow);
  const int first = std::max(newLast, real) + 1;
  if (first <= oldLast) {
    UnHideRowsByNode(first, oldLast);
    // The rows it hid may all have lain past the new span (those inside shown again by hand):
    // closed over shown rows only, it would open over nothing.
    OpenNodesHidingNone();
    RecalcFooters();
    return;
  }
  // One that takes rows on hides them as its contraction would have: a closed node over shown
  // rows of its own would open over nothing. The footer rows stay shown; a contracted node
  // among the rows taken on goes with them and stands open when its rows lie inside the span
  // (expanding this node shows them all at once).
  int last = newLast;
  if (FixedFooters() > 0)
    last = std::min(last, RealRowIndex(std::max(RowCount() - FixedFooters(), 0)) - 1);
  const int from = std::max(oldLast, real) + 1;
  if (from > last) return;
  for (int d = std::max(ShownRowOf(real), 0) + 1; d < RowCount() && RealRowIndex(d) <= last; ++d) {
    TCellGraphic* sub = RealRowIndex(d) >= from ? NodeGraphic(d) : nullptr;
    if (sub != nullptr && sub->CellBoolean && NodeLastRealRow(d) <= newLast) sub->CellBoolean = false;
  }
  EndEditBeforeRowsMove(0);
  HideEditor();
  HideRowsAtLevel(from, last, kHiddenByNodeLevel);
  RecalcFooters();
}

namespace {
// A span or count stops at the ends of int: wrapped round, a span would turn negative and mean
// "up to the next node" instead.
int SaturatedSum(int Value, int Delta) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{Value} + Delta, INT_MIN, INT_MAX));
}
}  // namespace

void TRivErodovOzar::UpdateNodeSpan(int ARow, int Delta) {
  if (TCellGraphic* g = NodeGraphic(ARow)) SetNodeSpan(ARow, SaturatedSum(g->CellIndex, Delta));
}

TCellGraphic* TRivErodovOzar::NodeGraphicOfReal(int ARealRow) {
  TCellProperties* p = RealCellProps(0, ARealRow);
  auto* g = p != nullptr ? dynamic_cast<TCellGraphic*>(p->GraphicObject()) : nullptr;
  return g != nullptr && g->CellType == ctNode ? g : nullptr;
}

void TRivErodovOzar::GrowNodeOfReal(int ARealRow, int Delta) {
  if (TCellGraphic* g = NodeGraphicOfReal(ARealRow)) {
    // A span of 0 reaches to the next node row, wherever that now lies: it takes the new row
    // in as it is (grown to 1 it would end at the node's own row).
    if (g->CellIndex > 0) g->CellIndex = SaturatedSum(g->CellIndex, Delta);
    g->CellErrFrom = SaturatedSum(g->CellErrFrom, Delta);
  }
}

int TRivErodovOzar::EnclosingNodeReal(int ARealRow) {
  if (FNumNodes == 0 || ARealRow < 0) return -1;
  int level = INT_MAX;
  if (NodeGraphicOfReal(ARealRow) != nullptr) level = RealCellProps(0, ARealRow)->NodeLevel();
  // The fixed rows hold no parents; rows hidden right below them are data rows. They are the
  // first real rows: with a fixed row hidden, the data row shown in its place is still data
  // and may lie in a node's span.
  const int top = FixedRows();
  for (int p = std::min(ARealRow - 1, AllRowCount() - 1); p >= top; --p) {
    const TCellGraphic* g = NodeGraphicOfReal(p);
    if (g == nullptr || g->CellIndex <= 0 || RealCellProps(0, p)->NodeLevel() >= level) continue;
    if (int64_t{ARealRow} < int64_t{p} + g->CellIndex) return p;
  }
  return -1;
}

int TRivErodovOzar::GetSubNodeCount(int ARow) {
  TCellGraphic* g = NodeGraphic(ARow);
  return g != nullptr ? g->CellErrFrom : 0;
}

void TRivErodovOzar::UpdateSubNodeCount(int ARow, int Delta) {
  if (TCellGraphic* g = NodeGraphic(ARow)) g->CellErrFrom = SaturatedSum(g->CellErrFrom, Delta);
}

int TRivErodovOzar::GetParentRow(int ARow) {
  if (FNumNodes == 0) return -1;
  int result = -1;
  int level = 65535;
  if (IsNode(ARow)) {
    level = GetNodeLevel(ARow);
    result = ARow;
  }
  // The span's end counts the rows contracted nodes (or filters) hide, so nothing is added up.
  for (int p = std::min(ARow, RowCount() - 1); p >= FixedRows(); --p) {
    if (!IsNode(p) || GetNodeLevel(p) >= level) continue;
    if (GetNodeSpan(p) > 0 && ARow < NodeSpanEnd(p)) return p;
  }
  return result;
}

int TRivErodovOzar::GetNodeSpanType(int ARow) {
  if (IsNode(ARow)) return 0;
  if (ARow < 0 || ARow >= RowCount() - FFixedFooters - 1) return 1;
  const int level = HasCellProperties(0, ARow) ? GetCellProperties(0, ARow)->NodeLevel() : 0;
  if (HasCellProperties(0, ARow + 1) && GetCellProperties(0, ARow + 1)->NodeLevel() >= level) return 2;
  return 1;
}

// X is in the painter's coordinates: mouse messages of a right-to-left grid arrive mirrored
// (MirrorMouseMessage), so the left-to-right test serves both directions.
bool TRivErodovOzar::IsInNodeGlyph(int ARow, int X) {
  if (!FMouseActions->PreciseNodeClick) return true;
  const int level = GetNodeLevel(ARow);
  const int indent = FCellNode->NodeIndent();
  int right = 4;
  int left = 4;
  switch (FCellNode->NodeType()) {
    case cnFlat: break;
    case cn3D: right = 6; left = 0; break;
    case cnGlyph: {
      const bool glyph = !FCellNode->ExpandGlyph()->Empty();
      right = glyph ? FCellNode->ExpandGlyph()->Width() / 2 : 0;
      left = glyph ? 2 : 0;
      break;
    }
    case cnLeaf: right = 8; left = 2; break;
    case cnXP: break;
  }
  return left + (level - 1) * indent < X && X < right + level * indent;
}

// ---- Expanding and contracting ----

void TRivErodovOzar::DoExpandNode(int ARow) {
  const int d = ShownRowOf(ARow);
  TCellGraphic* g = NodeGraphic(d);
  if (g == nullptr || !g->CellBoolean) return;
  g->CellBoolean = false;
  const int lastReal = NodeLastRealRow(d);
  const int topRow = TopRow();
  const int row = Row();
  const bool disjunct = FMouseActions->DisjunctRowSelect();
  const bool rowSelect = Options().Contains(goRowSelect);
  const bool update = FNumCellControls == 0;
  if (disjunct) FMouseActions->SetDisjunctRowSelect(false);
  if (rowSelect) SetOptions(Options() - goRowSelect);
  if (update) BeginUpdate();
  try {
    UnHideRowsByNode(ARow + 1, lastReal);
    // A contracted node inside the span (its row shown by hand, then contracted over rows this
    // node hid) has its rows shown now along with the others: it stands open.
    OpenNodesHidingNone();
  } catch (...) {
    if (rowSelect) SetOptions(Options() + goRowSelect);
    if (disjunct) FMouseActions->SetDisjunctRowSelect(true);
    if (update) EndUpdate();
    throw;
  }
  if (rowSelect) {
    SetOptions(Options() + goRowSelect);
    SetRow(std::min(row, RowCount() - 1));
    SetTopRow(topRow);
  }
  if (disjunct) FMouseActions->SetDisjunctRowSelect(true);
  if (update) EndUpdate();
  RecalcFooters();
}

void TRivErodovOzar::ExpandNode(int ARow) {
  if (ShownRowOf(ARow) < 0) return;
  if (FCellNode->ExpandOne()) {
    // The nodes around the one opened stay open: closed, they would hide it.
    const int rows = RowCount();
    for (int r = FixedRows(); r < rows; ++r)
      if (IsNode(r) && !GetNodeState(r) && !(RealRowIndex(r) < ARow && ARow <= NodeLastRealRow(r)))
        ContractNode(RealRowIndex(r));
  }
  DoExpandNode(ARow);
}

void TRivErodovOzar::ContractNode(int ARow) {
  // The rows going out of sight may hold the edited cell: the edit ends in its own record now,
  // validated, rather than later against whatever record stands at its place by then.
  EndEditBeforeRowsMove(0);
  HideEditor();
  FForceSel = true;
  const int n = ShownRowOf(ARow);
  TCellGraphic* g = NodeGraphic(n);
  if (g == nullptr || g->CellBoolean) {
    FForceSel = false;
    return;
  }
  g->CellBoolean = true;
  const int first = n + 1;
  // Footer rows stay shown as the footer (a data row left last would take the footer's
  // calculation over its cells): a span reaching them hides the rows above them only.
  const auto hideEnd = [this, n] { return std::min(NodeSpanEnd(n), RowCount() - FixedFooters()); };
  int end = hideEnd();
  int s = first;
  while (s < end) {
    TCellGraphic* sub = NodeGraphic(s);
    if (sub == nullptr || !sub->CellBoolean) {
      ++s;
      continue;
    }
    // A contracted sub-node: its children are hidden already; it goes with the rows above it
    // and is left marked expanded, since expanding this node shows the whole span at once.
    // One reaching past this node's span keeps its mark: the rows past the span stay its own.
    if (NodeLastRealRow(s) <= NodeLastRealRow(n)) sub->CellBoolean = false;
    if (TControl* control = GetCellControl(1, s + 1)) control->Hide();
    HideRowsAtLevel(RealRowIndex(first), RealRowIndex(s), kHiddenByNodeLevel);
    end = hideEnd();  // the rows just hidden and the sub-node's hidden children are out
    s = first;
  }
  if (s - 1 >= first) HideRowsAtLevel(RealRowIndex(first), RealRowIndex(s - 1), kHiddenByNodeLevel);
  FForceSel = false;
  RecalcFooters();
}

void TRivErodovOzar::ToggleNode(int ARow) {
  const int real = RealRowIndex(ARow);
  bool allow = true;
  if (GetNodeState(ARow)) {
    if (OnBeforeExpandNode) OnBeforeExpandNode(this, ARow, real, allow);
    if (!allow) return;
    ExpandNode(real);
    if (OnExpandNode) OnExpandNode(this, ARow, real);
  } else {
    if (OnBeforeContractNode) OnBeforeContractNode(this, ARow, real, allow);
    if (!allow) return;
    ContractNode(real);
    if (OnContractNode) OnContractNode(this, ARow, real);
  }
}

// Every contracted node shows its rows again, as DoExpandNode would one node after the other
// (not ExpandNode: with ExpandOne on, that would close the others again), but the rows of all
// nodes come back from the store in one step, so the cost does not grow with the node count.
void TRivErodovOzar::ExpandAll() {
  TUpdateBlock block(this);
  for (;;) {
    // Real-row ranges the contracted nodes own in the store, ascending.
    std::vector<std::pair<int, int>> ranges;
    for (int d = FixedRows(); d < RowCount(); ++d) {
      TCellGraphic* g = NodeGraphic(d);
      if (g == nullptr || !g->CellBoolean) continue;
      g->CellBoolean = false;
      ranges.emplace_back(RealRowIndex(d) + 1, NodeLastRealRow(d));
    }
    if (ranges.empty() || NumHiddenRows() == 0) break;
    // A contracted node may lie inside another contracted node's range (shown again by hand,
    // then contracted itself): each range reaches at least as far as those before it, so that
    // the lookup below finds the outer node's rows past the inner one's end.
    for (size_t i = 1; i < ranges.size(); ++i) ranges[i].second = std::max(ranges[i].second, ranges[i - 1].second);
    const auto owned = [&](int Idx) {
      auto it = std::upper_bound(ranges.begin(), ranges.end(), Idx,
                                 [](int V, const std::pair<int, int>& R) { return V < R.first; });
      return it != ranges.begin() && Idx <= std::prev(it)->second;
    };
    std::vector<std::unique_ptr<TGridItem>> shown;
    std::vector<std::unique_ptr<TGridItem>> kept;
    // Rows a filter hides stay hidden inside an expanded node.
    for (auto& item : FGridItems.ExtractRun(0, FGridItems.Count()))
      (owned(item->Idx()) && item->Level() == kHiddenByNodeLevel ? shown : kept).push_back(std::move(item));
    FGridItems.InsertRun(0, std::move(kept));
    if (shown.empty()) break;
    std::stable_sort(shown.begin(), shown.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
    RestoreHiddenItems(std::move(shown));
  }
  RecalcFooters();
}

void TRivErodovOzar::OpenNodesLeavingColumn0() {
  if (FNumNodes <= 0) return;
  ExpandAll();
  for (int real = 0, rows = AllRowCount(); real < rows; ++real)
    if (TCellGraphic* g = NodeGraphicOfReal(real)) g->CellBoolean = false;
}

void TRivErodovOzar::ContractAll() {
  {
    TUpdateBlock block(this);
    ExpandAll();
    std::vector<int> rows;
    int r = FixedRows();
    while (r < RowCount()) {
      TCellGraphic* g = NodeGraphic(r);
      if (g == nullptr) {
        ++r;
        continue;
      }
      g->CellBoolean = true;
      // As ContractNode reads the span: one of no length reaches to the next node row, and a
      // node marked contracted must hide those rows, or a click on it would only open it.
      const int end = NodeSpanEnd(r);
      // The footer rows stay shown, as ContractNode leaves them.
      for (int c = r + 1; c < std::min(end, RowCount() - FixedFooters()); ++c) rows.push_back(c);
      r = end;
    }
    // Hidden as one list, but not as a filter level: the filter's own levels stay as they were
    // (also when the list hides nothing and raises no level).
    const int level = FFilterLevel;
    if (!rows.empty()) HideRowList(rows);
    if (FFilterLevel > level) {
      --FFilterLevel;
      for (int i = 0; i < FGridItems.Count(); ++i)
        if (FGridItems.Items(i)->Level() == FFilterLevel) FGridItems.Items(i)->SetLevel(kHiddenByNodeLevel);
    }
  }
  RecalcFooters();
}
