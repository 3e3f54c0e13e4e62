// The model walk's steps for tree nodes as a person meets them. Routines driven:
//   ExpandOne (TCellNode::SetExpandOne): ExpandNode with it on opens the node and closes every
//     other open node on screen, those the node lies in left open (one closed inside the node
//     it opens shows its rows with it, and stands open); a node closed over a
//     contracted node inside its span leaves that one marked open (it shows with the outer
//     node), one reaching past the span stays contracted; AddNode inside a node's span first
//     now and then, so that nodes nest; with the block standing (its rows kept by id), rows
//     hidden by hand, filter levels and contracted nodes
//   column 0 with nodes: MoveColumn and SwapColumns taking display column 0 or moving another
//     column to place 0: every node is opened first, those a filter hid too (the rows
//     contractions hid come back), the node graphics go with their cells, and those brought
//     into column 0 are nodes again, counted afresh (the counting serves ResetColumnOrder's
//     moves to place 0 and SwapCells into column 0 as well)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// The last real row of the node at real row Real (its span clamped to the rows there are; a
// span of 0 up to the next node row shown).
inline int NodeLastReal(const Model& m, int Real, const String& Mark) { return m.NodeEnd(Real, Mark) - 1; }

inline String NodeMark(const String& Mark, bool Contracted) {
  return "#N" + std::to_string(NodeSpan(Mark)) + (Contracted ? "+" : "-") + MarkOf(Mark);
}

// The hidden row at real row r shown again at its place.
inline void UnHideModelRow(Model& m, int r) {
  auto it = std::find_if(m.Store.begin(), m.Store.end(), [r](const Stored& s) { return s.Idx == r; });
  if (it == m.Store.end()) return;
  const int at = r - m.Below(r);
  const Row row = it->R;
  m.Store.erase(it);
  m.Shown.insert(m.Shown.begin() + std::min(at, static_cast<int>(m.Shown.size())), row);
}

// The expanded node at display row d contracted: every shown row of its span goes out of sight
// under it. A contracted node among them whose rows lie inside the span is marked open (the
// outer node shows all of it at once); one reaching past the span keeps its mark and its rows.
// The last Footers rows stay shown.
inline void ContractModelNode(Model& m, int d, int Footers = 0) {
  String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
  const int last = NodeLastReal(m, m.RealRow(d), mark);
  mark = NodeMark(mark, true);
  while (d + 1 < static_cast<int>(m.Shown.size()) - Footers && m.RealRow(d + 1) <= last) {
    const int r = m.RealRow(d + 1);
    Row x = m.Shown[static_cast<size_t>(d + 1)];
    if (IsContracted(x.Carried[0]) && NodeLastReal(m, r, x.Carried[0]) <= last) x.Carried[0] = NodeMark(x.Carried[0], false);
    m.Shown.erase(m.Shown.begin() + d + 1);
    m.Store.insert(m.Store.begin() + m.Below(r), Stored{r, x, -2});
  }
}

// ExpandNode of real row Real with ExpandOne on: first every open node on screen from the fixed
// rows on is closed, but for those Real lies in (closed, they would hide it); then the node opens.
// The last Footers rows stay shown through the closing.
inline void ExpandOneModel(Model& m, int Real, int Fixed, int Footers) {
  for (int d = Fixed; d < static_cast<int>(m.Shown.size()); ++d) {
    const String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    if (!IsNodeMark(mark) || IsContracted(mark)) continue;
    const int real = m.RealRow(d);
    if (real < Real && Real <= NodeLastReal(m, real, mark)) continue;
    ContractModelNode(m, d, Footers);
  }
  const int d = Real - m.Below(Real);
  String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
  if (!IsContracted(mark)) return;
  mark = NodeMark(mark, false);
  const int last = NodeLastReal(m, Real, mark);
  std::vector<int> back;
  for (const Stored& s : m.Store)
    if (s.Level == -2 && s.Idx > Real && s.Idx <= last) back.push_back(s.Idx);
  std::sort(back.begin(), back.end());
  for (int r : back) UnHideModelRow(m, r);
}

// A node added inside the span of a node on screen (nodes nest), or a node on screen opened
// with ExpandOne on.
template <class W>
std::string ExpandOneStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  std::vector<int> nodes;
  for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d)
    if (IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[0])) nodes.push_back(d);
  if (nodes.empty()) return "";
  const int n = nodes[static_cast<size_t>(w.Pick(static_cast<int>(nodes.size())))];
  const int real = m.RealRow(n);
  if (w.Pick(3) == 0) {
    // a row of its span on screen below it: the new node nests in it
    const String& outer = m.Shown[static_cast<size_t>(n)].Carried[0];
    if (IsContracted(outer) || n + 1 >= static_cast<int>(m.Shown.size()) || m.RealRow(n + 1) > NodeLastReal(m, real, outer)) return "";
    const int d = n + 1, span = 1 + w.Pick(std::min(3, static_cast<int>(m.Shown.size() + m.Store.size()) - m.RealRow(n + 1)));
    if (IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[0])) return "";
    Name << "node at " << d << " (real " << m.RealRow(d) << ") spanning " << span << " inside the node at " << n;
    g.AddNode(m.RealRow(d), span);
    w.GraphicReplaces(0, d);
    ++m.NumNodes;
    m.Shown[static_cast<size_t>(d)].Carried[0] = "#N" + std::to_string(span) + "-";
    w.KeepModelNodes();  // a span past the last row ends there
    return Name.str();
  }
  Name << "expand node " << n << " (real " << real << ") with ExpandOne";
  // Rows the closing nodes hide: the block stands over them, kept by its rows' ids; one that
  // would lose every shown row is split first (the walk splits through a shown cell).
  Model trial = m;
  ExpandOneModel(trial, real, g.FixedRows(), g.FixedFooters());
  std::vector<int> kept;
  for (const Row& x : trial.Shown) kept.push_back(x.Id);
  w.SplitIfHidesBlock([&](int d) { return std::find(kept.begin(), kept.end(), m.Shown[static_cast<size_t>(d)].Id) == kept.end(); }, Name);
  w.KeepBlockIds();
  g.CellNode()->SetExpandOne(true);
  g.ExpandNode(real);
  g.CellNode()->SetExpandOne(false);
  ExpandOneModel(m, real, g.FixedRows(), g.FixedFooters());
  w.OpenModelNodesHidingNone();  // a node it closed inside the opened one shows its rows again
  w.FollowBlockIds();
  return Name.str();
}

// Column 0's cells about to move: every contracted node on screen (from the fixed rows on) is
// opened, pass after pass while that shows rows, as the grid does before the nodes leave; the
// others (in rows hidden or fixed) are marked open too, the rows they hid shown once they left.
template <class W>
void OpenNodesBeforeColumn0Moves(W& w) {
  Model& m = w.M;
  if (m.NumNodes <= 0) return;
  for (bool more = true; more;) {
    std::vector<int> nodes;
    for (int d = w.G->FixedRows(); d < static_cast<int>(m.Shown.size()); ++d)
      if (IsContracted(m.Shown[static_cast<size_t>(d)].Carried[0])) nodes.push_back(d);
    more = !nodes.empty() && w.ExpandNodes(nodes);
  }
  for (Row* r : m.AllRows())
    if (IsContracted(r->Carried[0])) r->Carried[0] = NodeMark(r->Carried[0], false);
}

// Column 0's cells moved: the node graphics there now are the nodes, counted afresh; rows hidden
// under a node that left come back.
template <class W>
void RecountNodesAfterColumn0Moves(W& w) {
  Model& m = w.M;
  int nodes = 0;
  for (Row* r : m.AllRows()) nodes += IsNodeMark(r->Carried[0]) ? 1 : 0;
  m.NumNodes = nodes;
  w.KeepModelNodes();
}

// MoveColumn or SwapColumns taking display column 0, or moving another column to place 0, with
// nodes standing there: the grid opens every node on screen first (the rows contractions hid
// come back), the node graphics go with their cells, and those brought into column 0 are nodes.
template <class W>
std::string Column0Step(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.ColCount() < 2) return "";
  const bool swap = w.Pick(2) == 0;
  const int other = 1 + w.Pick(g.ColCount() - 1);
  const int from = w.Pick(2) == 0 ? 0 : other, to = from == 0 ? other : 0;
  const int rf = m.RealCol(from), rt = m.RealCol(to);
  Name << (swap ? "swap columns " : "move column ") << from << (swap ? " and " : " to ") << to << " (real " << rf << ", " << rt
       << ") over " << m.NumNodes << " nodes";
  // Column 0's properties, and the node levels in them, go with its cells.
  w.LevelsLeft();
  // The block stands: one the columns' move would cut refuses it and nothing changes.
  w.KeepBlockIds();
  bool follows;
  if (swap) {
    g.SwapColumns(from, to);
    follows = w.BlockFollows([=](int c) { return c == rf ? rt : c == rt ? rf : c; }, [](int r) { return r; });
  } else {
    g.MoveColumn(from, to);
    follows = w.BlockFollows([=](int c) { return LineMoves::MovedIndex(c, rf, rt); }, [](int r) { return r; });
  }
  if (follows && rf != rt) {
    if (std::min(rf, rt) == 0) OpenNodesBeforeColumn0Moves(w);
    if (swap) {
      for (Row* r : m.AllRows()) {
        std::swap(r->Cells[static_cast<size_t>(rf)], r->Cells[static_cast<size_t>(rt)]);
        std::swap(r->Carried[static_cast<size_t>(rf)], r->Carried[static_cast<size_t>(rt)]);
      }
      std::swap(m.ColIds[static_cast<size_t>(rf)], m.ColIds[static_cast<size_t>(rt)]);
    } else {
      w.MoveModelColumn(rf, rt);
    }
    if (std::min(rf, rt) == 0) RecountNodesAfterColumn0Moves(w);
  } else if (!follows) {
    Name << " (refused: it would cut the block)";
  }
  w.FollowBlockIds();
  return Name.str();
}

template <class W>
std::string NodesStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0: return ExpandOneStep(w, Name);
    default: return Column0Step(w, Name);
  }
}

}  // namespace modelwalk
