// The rules the grid keeps whatever routine changes it: merged blocks stay whole through
// insertions and removals of rows and columns, and a check of every rule over the grid's
// whole state (shown and hidden rows, shown and hidden columns).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <map>

#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/RivErodovOzar.h"

// ---- Cells by real column and real row ----

TGridItem* TRivErodovOzar::HiddenItemOf(int ARealRow) const {
  if (!FGridItems.HasIdx(ARealRow)) return nullptr;
  for (int i = 0; i < FGridItems.Count(); ++i)
    if (FGridItems.Items(i)->Idx() == ARealRow) return FGridItems.Items(i);
  return nullptr;
}

TCellProperties* TRivErodovOzar::RealCellProps(int ACol, int ARealRow, bool Make) {
  if (ACol < 0 || ARealRow < 0) return nullptr;
  if (TGridItem* item = HiddenItemOf(ARealRow)) {
    auto* props = static_cast<TCellProperties*>(item->Cells().Object(static_cast<size_t>(ACol)));
    if (props == nullptr && Make) {
      props = new TCellProperties(this, ACol, ARealRow);
      // The grid's default look, as a shown cell's new properties take it: a blank alignment
      // would turn the cell left-aligned once its row shows again.
      props->SetAlignment(FDefaultAlignment);
      item->Cells().SetObject(static_cast<size_t>(ACol), props);
      FHasCellProps = true;
    }
    return props;
  }
  const int d = DisplRowIndex(ARealRow);
  if (d < 0 || d >= RowCount()) return nullptr;
  return Make ? GetCellProperties(ACol, d) : Props(ACol, d);
}

String TRivErodovOzar::RealCellText(int ACol, int ARealRow) {
  if (TGridItem* item = HiddenItemOf(ARealRow)) {
    const auto& texts = item->Cells().Texts;
    return static_cast<size_t>(ACol) < texts.size() ? String(texts[static_cast<size_t>(ACol)].data(), texts[static_cast<size_t>(ACol)].size()) : String();
  }
  const int d = DisplRowIndex(ARealRow);
  return d >= 0 && d < RowCount() ? GetRawCellText(ACol, d) : String();
}

void TRivErodovOzar::SetRealCellText(int ACol, int ARealRow, const String& Value) {
  if (TGridItem* item = HiddenItemOf(ARealRow)) {
    auto& texts = item->Cells().Texts;
    if (texts.size() <= static_cast<size_t>(ACol)) texts.resize(static_cast<size_t>(ACol) + 1);
    texts[static_cast<size_t>(ACol)] = TCellText(Value);
    return;
  }
  const int d = DisplRowIndex(ARealRow);
  if (d >= 0 && d < RowCount()) {
    SetRawCellText(ACol, d, Value);
    RepaintCell(DisplColFromReal(ACol), d);
  }
}

TCellText TRivErodovOzar::RealCell(int ACol, int ARealRow) {
  if (TGridItem* item = HiddenItemOf(ARealRow)) return item->CellText(ACol);
  const int d = DisplRowIndex(ARealRow);
  return d >= 0 && d < RowCount() ? GetRawCell(ACol, d) : TCellText();
}

void TRivErodovOzar::SetRealCell(int ACol, int ARealRow, const TCellText& Value) {
  SetRealCellText(ACol, ARealRow, Value.Str());
  SetRealCellTagged(ACol, ARealRow, Value.Tagged());
}

void TRivErodovOzar::SetRealCellTagged(int ACol, int ARealRow, bool Tagged) {
  if (TGridItem* item = HiddenItemOf(ARealRow)) {
    item->SetCellTagged(ACol, Tagged);
    return;
  }
  const int d = DisplRowIndex(ARealRow);
  if (d >= 0 && d < RowCount()) SetRawCellTagged(ACol, d, Tagged);
}

// ---- Blocks through insertions and removals ----

namespace {
bool IsCoveredBy(const TCellProperties* P, int Dx, int Dy) {
  return P != nullptr && !P->IsBaseCell() && P->CellSpanX() == Dx && P->CellSpanY() == Dy;
}
}  // namespace

// Each base cell with its span as far as its covered cells follow it: a block cut short
// before (a row moved into it by a sort or a swap) is kept as it stands.
std::vector<TRivErodovOzar::TMergedBlock> TRivErodovOzar::CollectMergedBlocks() const {
  std::vector<TMergedBlock> blocks;
  auto* self = const_cast<TRivErodovOzar*>(this);
  const int cols = AllColCount(), rows = AllRowCount();
  for (int real = 0; real < rows; ++real) {
    for (int c = 0; c < cols; ++c) {
      const TCellProperties* p = self->RealCellProps(c, real);
      if (p == nullptr || !p->IsBaseCell() || p->CellSpanX() < 0 || p->CellSpanY() < 0) continue;
      if (p->CellSpanX() == 0 && p->CellSpanY() == 0) continue;
      TMergedBlock b{c, real, 0, 0, self->RealCell(c, real)};
      while (b.SpanX < p->CellSpanX() && c + b.SpanX + 1 < cols &&
             IsCoveredBy(self->RealCellProps(c + b.SpanX + 1, real), b.SpanX + 1, 0))
        ++b.SpanX;
      while (b.SpanY < p->CellSpanY() && real + b.SpanY + 1 < rows &&
             IsCoveredBy(self->RealCellProps(c, real + b.SpanY + 1), 0, b.SpanY + 1))
        ++b.SpanY;
      blocks.push_back(b);
    }
  }
  return blocks;
}

void TRivErodovOzar::PutMergedBlocks(const std::vector<TMergedBlock>& Blocks) {
  const int cols = AllColCount(), rows = AllRowCount();
  for (TMergedBlock b : Blocks) {
    if (!b.Changed || b.Col < 0 || b.Row < 0 || b.Col >= cols || b.Row >= rows) continue;
    b.SpanX = std::min(b.SpanX, cols - 1 - b.Col);
    b.SpanY = std::min(b.SpanY, rows - 1 - b.Row);
    // A hidden base row stays the base: the block's first shown cell stands in for it.
    if (b.SpanX == 0 && b.SpanY == 0) {
      // One cell left: a plain cell again, with the block's text.
      if (TCellProperties* p = RealCellProps(b.Col, b.Row)) {
        p->SetIsBaseCell(true);
        p->SetCellSpanX(-1);
        p->SetCellSpanY(-1);
      }
    } else {
      for (int j = 0; j <= b.SpanY; ++j)
        for (int i = 0; i <= b.SpanX; ++i) {
          TCellProperties* p = RealCellProps(b.Col + i, b.Row + j, true);
          if (p == nullptr) continue;
          const bool base = i == 0 && j == 0;
          p->SetIsBaseCell(base);
          p->SetCellSpanX(base ? b.SpanX : i);
          p->SetCellSpanY(base ? b.SpanY : j);
        }
    }
    SetRealCell(b.Col, b.Row, b.Text);
  }
  Invalidate();
}

std::vector<TRivErodovOzar::TMergedBlock> TRivErodovOzar::TallMergedBlocks() const {
  if (FMergeCount <= 0 || !FHasCellProps) return {};
  std::vector<TMergedBlock> blocks = CollectMergedBlocks();
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const TMergedBlock& b) { return b.SpanY <= 0; }),
               blocks.end());
  return blocks;
}

void TRivErodovOzar::DissolveSeparatedBlocks(const std::vector<TMergedBlock>& Blocks, const std::vector<int>& NewRealOf) {
  const auto newReal = [&](int Real) {
    return Real >= 0 && Real < static_cast<int>(NewRealOf.size()) ? NewRealOf[static_cast<size_t>(Real)] : -1;
  };
  for (const TMergedBlock& b : Blocks) {
    const int top = newReal(b.Row);
    bool together = top >= 0;
    for (int j = 1; together && j <= b.SpanY; ++j) together = newReal(b.Row + j) == top + j;
    if (together) continue;
    // Every row the block stood over showed its text: each keeps it as a cell of its own, so no
    // row loses its value and no covered cell's old text comes back.
    const TCellText text = top >= 0 ? RealCell(b.Col, top) : TCellText();
    for (int j = 0; j <= b.SpanY; ++j) {
      const int real = newReal(b.Row + j);
      if (real < 0) continue;
      for (int i = 0; i <= b.SpanX; ++i) {
        TCellProperties* p = RealCellProps(b.Col + i, real);
        if (p == nullptr) continue;
        p->SetIsBaseCell(true);
        p->SetCellSpanX(-1);
        p->SetCellSpanY(-1);
        if (i != 0 || j != 0) SetRealCell(b.Col + i, real, text);
      }
    }
    --FMergeCount;
  }
  if (!Blocks.empty()) Invalidate();
}

TRivErodovOzar::TBlockKeeper::TBlockKeeper(TRivErodovOzar* AGrid) : FGrid(AGrid) {
  if (FGrid->FBlockKeeper != nullptr || FGrid->FMergeCount <= 0 || !FGrid->FHasCellProps) return;
  FOuter = true;
  Blocks = FGrid->CollectMergedBlocks();
  FGrid->FBlockKeeper = this;
}

TRivErodovOzar::TBlockKeeper::~TBlockKeeper() {
  if (!FOuter) return;
  FGrid->FBlockKeeper = nullptr;
  if (std::uncaught_exceptions() == 0) {
    FGrid->PutMergedBlocks(Blocks);
    return;
  }
  // A change handler that throws at the end of an edit leaves the rows and columns moved: the
  // blocks are laid down over them all the same, or covered cells would stand outside their
  // base. A second failure on the way out must not end the program; the first one goes on.
  try {
    FGrid->PutMergedBlocks(Blocks);
  } catch (...) {
  }
}

void TRivErodovOzar::NoteRowsInserted(int AtReal, int RCount) {
  if (FBlockKeeper == nullptr || RCount <= 0) return;
  for (TMergedBlock& b : FBlockKeeper->Blocks) {
    if (AtReal <= b.Row) {
      b.Row += RCount;
    } else if (AtReal <= b.Row + b.SpanY) {
      b.SpanY += RCount;  // inside the block: it grows over the new rows
      b.Changed = true;
    }
  }
}

void TRivErodovOzar::NoteRowsRemoved(const std::vector<int>& Gone) {
  if (FBlockKeeper == nullptr || Gone.empty()) return;
  auto& blocks = FBlockKeeper->Blocks;
  for (TMergedBlock& b : blocks) {
    const int top = b.Row, bottom = b.Row + b.SpanY;
    const int above = static_cast<int>(std::lower_bound(Gone.begin(), Gone.end(), top) - Gone.begin());
    const int inside = static_cast<int>(std::upper_bound(Gone.begin(), Gone.end(), bottom) - Gone.begin()) - above;
    b.Row = top - above;
    if (inside == 0) continue;
    // The first row that stays becomes the base row, and keeps the block's text.
    b.SpanY -= inside;
    b.Changed = true;
  }
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const TMergedBlock& b) { return b.SpanY < 0; }),
               blocks.end());
}

void TRivErodovOzar::NoteColsInserted(int ColIndex, int CCount) {
  if (FBlockKeeper == nullptr || CCount <= 0) return;
  for (TMergedBlock& b : FBlockKeeper->Blocks) {
    if (ColIndex <= b.Col) {
      b.Col += CCount;
    } else if (ColIndex <= b.Col + b.SpanX) {
      b.SpanX += CCount;
      b.Changed = true;
    }
  }
}

void TRivErodovOzar::NoteColsRemoved(int ColIndex, int CCount) {
  if (FBlockKeeper == nullptr || CCount <= 0) return;
  auto& blocks = FBlockKeeper->Blocks;
  const int last = ColIndex + CCount - 1;
  for (TMergedBlock& b : blocks) {
    const int left = b.Col, right = b.Col + b.SpanX;
    const int before = std::clamp(left - ColIndex, 0, CCount);
    const int inside = std::max(0, std::min(right, last) - std::max(left, ColIndex) + 1);
    b.Col = left - before;
    if (inside == 0) continue;
    b.SpanX -= inside;
    b.Changed = true;
  }
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const TMergedBlock& b) { return b.SpanX < 0; }),
               blocks.end());
}

// ---- Blocks through moves and swaps ----

// A move or a swap carries each cell whole (text and properties, and with them a covered
// cell's offset to its base), so a block whose cells all go the same way stays whole where it
// lands. One it would cut (part of its cells go and part stay, or they land apart) is refused
// with the grid as it was: the block is one cell, and a covered cell taken out of it would show
// its own old text.
bool TRivErodovOzar::MoveKeepsBlocks(const std::function<TPoint(int ACol, int ARealRow)>& Moved) const {
  if (FMergeCount <= 0 || !FHasCellProps) return true;
  for (const TMergedBlock& b : CollectMergedBlocks()) {
    const TPoint base = Moved(b.Col, b.Row);
    for (int j = 0; j <= b.SpanY; ++j)
      for (int i = 0; i <= b.SpanX; ++i)
        if (Moved(b.Col + i, b.Row + j) != Point(base.X + i, base.Y + j)) return false;
  }
  return true;
}

// ---- Nodes through removals ----

namespace {
TCellGraphic* NodeGraphicOf(TCellProperties* P) {
  auto* g = P != nullptr ? dynamic_cast<TCellGraphic*>(P->GraphicObject()) : nullptr;
  return g != nullptr && g->CellType == ctNode ? g : nullptr;
}
}  // namespace

void TRivErodovOzar::NodeRowsGoing(const std::vector<int>& Gone) {
  if (FNumNodes <= 0 || Gone.empty()) return;
  for (const int real : Gone) {
    TCellGraphic* g = NodeGraphicOf(RealCellProps(0, real));
    if (g == nullptr || g->CellIndex <= 1) continue;
    const int64_t end = std::min<int64_t>(int64_t{real} + g->CellIndex, AllRowCount());
    for (int r = real + 1; r < end; ++r)
      if (!std::binary_search(Gone.begin(), Gone.end(), r))
        if (TCellProperties* p = RealCellProps(0, r)) p->SetNodeLevel(std::max(0, p->NodeLevel() - 1));
  }
}

void TRivErodovOzar::NoteNodeRowsRemoved(const std::vector<int>& Gone) {
  if (FNumNodes <= 0 || Gone.empty()) return;
  NodeRowsGoing(Gone);
  for (int real = 0, rows = AllRowCount(); real < rows; ++real) {
    TCellGraphic* g = NodeGraphicOf(RealCellProps(0, real));
    if (g == nullptr || g->CellIndex <= 1 || std::binary_search(Gone.begin(), Gone.end(), real)) continue;
    const auto from = std::upper_bound(Gone.begin(), Gone.end(), real);
    const auto to = std::lower_bound(Gone.begin(), Gone.end(), int64_t{real} + g->CellIndex);
    g->CellIndex -= static_cast<int>(to - from);
  }
}

int TRivErodovOzar::NoteNodeRowsInserted(int AtReal, int RCount) {
  if (FNumNodes <= 0 || RCount <= 0) return 0;
  int covering = 0;
  bool grown = false;
  for (int real = 0; real < AtReal && real < AllRowCount(); ++real) {
    TCellGraphic* g = NodeGraphicOf(RealCellProps(0, real));
    if (g == nullptr || g->CellIndex <= 1 || AtReal >= int64_t{real} + g->CellIndex) continue;
    ++covering;
    // A contracted node holds the rows it hid: rows put among them are its rows too, or the
    // hidden ones below would fall out of its span with nothing left to show them again.
    if (g->CellBoolean) {
      g->CellIndex = static_cast<int>(std::min<int64_t>(int64_t{g->CellIndex} + RCount, INT_MAX));
      grown = true;
    }
  }
  return grown ? covering : 0;
}

void TRivErodovOzar::KeepNodesInStep(bool Recount) {
  if (FNumNodes <= 0 && !Recount) return;
  const int rows = AllRowCount();
  int nodes = 0;
  // Each contracted node's real row and the real row past its last: a span of 0 ends at the
  // next node row (shown, for a node shown, as its expansion counts). Rows moved away from it
  // (a sort carries a node with the rows up to the next shown row only) are no longer its rows.
  // -1: the end not met yet; -2 the same for a node row hidden itself.
  std::vector<std::pair<int, int64_t>> contracted;
  for (int real = 0; real < rows; ++real) {
    TCellGraphic* g = NodeGraphicOf(RealCellProps(0, real));
    if (g == nullptr) continue;
    ++nodes;
    if (g->CellIndex > 0 && int64_t{real} + g->CellIndex > rows) g->CellIndex = rows - real;
    const bool hidden = FGridItems.HasIdx(real);
    for (auto& n : contracted)
      if (n.second == -2 || (n.second == -1 && !hidden)) n.second = real;
    if (g->CellBoolean) contracted.emplace_back(real, g->CellIndex > 0 ? int64_t{real} + g->CellIndex : hidden ? -2 : -1);
  }
  for (auto& n : contracted)
    if (n.second < 0) n.second = rows;
  FNumNodes = nodes;
  // Rows hidden under a node that went would have nothing left to bring them back.
  std::vector<int> orphans;
  for (int i = 0; i < FGridItems.Count(); ++i) {
    const int idx = FGridItems.Items(i)->Idx();
    if (FGridItems.Items(i)->Level() != kHiddenByNodeLevel) continue;
    const bool held = std::any_of(contracted.begin(), contracted.end(), [idx](const std::pair<int, int64_t>& n) {
      return n.first < idx && idx < n.second;
    });
    if (!held) orphans.push_back(idx);
  }
  for (int idx : orphans) UnHideRowsByNode(idx, idx);
  OpenNodesHidingNone();
}

// A contracted node's mark says its rows are out of sight. When all of them show again (one by
// one by hand, or a sort took the node row away from them), the mark would lie: the node looks
// closed over shown rows and its next expansion does nothing. It is open then, as after
// UnHideRowsAll. The footer rows stay shown under a node that reaches them and count for none.
void TRivErodovOzar::OpenNodesHidingNone() {
  if (FNumNodes <= 0) return;
  const int rows = AllRowCount(), footerFrom = RowCount() - FixedFooters();
  std::vector<int> nodeRows;
  for (int real = 0; real < rows; ++real)
    if (NodeGraphicOfReal(real) != nullptr) nodeRows.push_back(real);
  for (size_t i = 0; i < nodeRows.size(); ++i) {
    const int real = nodeRows[i];
    TCellGraphic* g = NodeGraphicOfReal(real);
    if (!g->CellBoolean) continue;
    int end = rows;
    if (g->CellIndex > 0)
      end = static_cast<int>(std::min<int64_t>(int64_t{real} + g->CellIndex, rows));
    else if (i + 1 < nodeRows.size())
      end = nodeRows[i + 1];
    bool holds = false, hides = false;
    for (int r = real + 1; r < end && !hides; ++r) {
      if (FGridItems.HasIdx(r))
        hides = true;
      else if (DisplRowIndex(r) < footerFrom)
        holds = true;
    }
    if (holds && !hides) {
      g->CellBoolean = false;
      Invalidate();
    }
  }
}

// ---- Clearing part of a block ----

std::set<std::pair<int, int>> TRivErodovOzar::KeepPartlyClearedBlocks(const std::vector<int>& RealCols, int ARow1,
                                                                       int ARow2) {
  std::set<std::pair<int, int>> keep;
  if (FMergeCount <= 0 || !FHasCellProps) return keep;
  const std::set<int> cols(RealCols.begin(), RealCols.end());
  std::map<std::pair<int, int>, bool> whole;  // by base cell (real column, display row)
  const int r1 = std::max(ARow1, 0), r2 = std::min(ARow2, RowCount() - 1);
  for (int r = r1; r <= r2; ++r) {
    for (int c : RealCols) {
      if (Props(c, r) == nullptr || !IsMergedCell(c, r)) continue;
      const TPoint base = BaseCell(c, r);
      auto [at, fresh] = whole.try_emplace({base.X, base.Y}, true);
      if (fresh) {
        const TCellProperties* bp = BlockBaseProps(c, r);
        const TCellProperties* shown = Props(base.X, base.Y);
        const int realTop = RealRowIndex(base.Y) - (shown != nullptr && !shown->IsBaseCell() ? shown->CellSpanY() : 0);
        bool inside = bp != nullptr;
        for (int i = 0; inside && i <= bp->CellSpanX(); ++i) inside = cols.count(base.X + i) != 0;
        for (int j = 0; inside && j <= bp->CellSpanY(); ++j) {
          const int real = realTop + j;
          const int d = DisplRowIndex(real);
          inside = !IsHiddenRow(real) && d >= r1 && d <= r2;
        }
        at->second = inside;
        if (!inside && !IsDestroying()) {
          // The block is one cell: a clear that reaches it clears its text, and it stays whole.
          SetRealCellText(base.X, realTop, "");
          RepaintCell(DisplColFromReal(base.X), base.Y);
        }
      }
      if (!at->second) keep.insert({c, r});
    }
  }
  return keep;
}

// ---- The check ----

std::vector<String> TRivErodovOzar::CheckGridRules(const std::vector<String>& TagsGone, bool NodeLevels,
                                                   bool ContractedHide) {
  std::vector<String> broken;
  auto say = [&broken](const String& S) {
    if (broken.size() < 40) broken.push_back(S);
  };
  auto at = [](int c, int r) { return "(" + std::to_string(c) + ", real " + std::to_string(r) + ")"; };
  const int cols = AllColCount(), rows = AllRowCount();

  // Merged blocks, over shown and hidden rows alike.
  for (int real = 0; real < rows; ++real) {
    for (int c = 0; c < cols; ++c) {
      const TCellProperties* p = RealCellProps(c, real);
      if (p == nullptr) continue;
      const int sx = p->CellSpanX(), sy = p->CellSpanY();
      if (!p->IsBaseCell()) {
        if (sx < 0 || sy < 0) {
          if (sx != -1 || sy != -1) say("covered cell " + at(c, real) + " with spans " + std::to_string(sx) + "," + std::to_string(sy));
          continue;
        }
        const TCellProperties* b = RealCellProps(c - sx, real - sy);
        if (b == nullptr || !b->IsBaseCell() || b->CellSpanX() < sx || b->CellSpanY() < sy)
          say("covered cell " + at(c, real) + " lies outside the span of its base " + at(c - sx, real - sy));
        continue;
      }
      if (sx < 0 || sy < 0 || (sx == 0 && sy == 0)) continue;
      if (c + sx >= cols || real + sy >= rows) say("block at " + at(c, real) + " reaches past the grid");
      for (int j = 0; j <= sy && real + j < rows; ++j)
        for (int i = 0; i <= sx && c + i < cols; ++i) {
          if (i == 0 && j == 0) continue;
          if (!IsCoveredBy(RealCellProps(c + i, real + j), i, j))
            say("block at " + at(c, real) + " spans " + at(c + i, real + j) + ", which is not its covered cell");
        }
    }
  }

  // A shown covered cell shows its block, also while the base's row or column is hidden: it
  // lies inside the block's rectangle on screen and reads the base's text, never its own.
  for (int d = 0; d < RowCount(); ++d)
    for (int c = 0; c < cols; ++c) {
      const TCellProperties* p = Props(c, d);
      if (p == nullptr || p->IsBaseCell() || p->CellSpanX() < 0 || p->CellSpanY() < 0) continue;
      const int real = RealRowIndex(d), bc = c - p->CellSpanX(), br = real - p->CellSpanY();
      const TCellProperties* b = RealCellProps(bc, br);
      if (b == nullptr || !b->IsBaseCell() || b->CellSpanX() < p->CellSpanX() || b->CellSpanY() < p->CellSpanY()) continue;
      const TRect block = FullCell(c, d);
      if (!IsMergedCell(c, d) || c < block.Left || c > block.Right || d < block.Top || d > block.Bottom)
        say("covered cell " + at(c, real) + " is shown apart from its block");
      else if (Cells(c, d) != GetAllCell(bc, br))
        say("covered cell " + at(c, real) + " shows \"" + Cells(c, d) + "\", not its block's \"" + GetAllCell(bc, br) + "\"");
    }

  // Hidden columns and rows.
  int hidden = 0;
  for (int c = 0; c < 512; ++c) {
    if (FVisibleCol[static_cast<size_t>(c)]) continue;
    if (c >= cols) say("column " + std::to_string(c) + " past the columns is flagged hidden");
    ++hidden;
  }
  if (hidden != FNumHidden)
    say(std::to_string(hidden) + " columns flagged hidden, but " + std::to_string(FNumHidden) + " counted");
  for (int i = 0; i < FGridItems.Count(); ++i)
    if (FGridItems.Items(i)->Idx() < 0 || FGridItems.Items(i)->Idx() >= AllRowCount())
      say("real row " + std::to_string(FGridItems.Items(i)->Idx()) + " stored hidden past the " +
          std::to_string(AllRowCount()) + " rows");
  for (int i = 1; i < FGridItems.Count(); ++i)
    for (int k = 0; k < i; ++k)
      if (FGridItems.Items(i)->Idx() == FGridItems.Items(k)->Idx())
        say("real row " + std::to_string(FGridItems.Items(i)->Idx()) + " stored hidden twice");

  // Nodes: shown and hidden rows.
  struct TNodeAt {
    int Real, Span;
    bool Contracted;
  };
  std::vector<TNodeAt> nodes;
  for (int real = 0; real < rows; ++real) {
    const TCellProperties* p = RealCellProps(0, real);
    const auto* g = p != nullptr ? dynamic_cast<const TCellGraphic*>(p->GraphicObject()) : nullptr;
    if (g == nullptr || g->CellType != ctNode) continue;
    nodes.push_back({real, g->CellIndex, g->CellBoolean});
    if (g->CellIndex > 0 && real + g->CellIndex > rows)
      say("node at real row " + std::to_string(real) + " spans " + std::to_string(g->CellIndex) + " rows past the grid");
  }
  if (static_cast<int>(nodes.size()) != FNumNodes)
    say(std::to_string(nodes.size()) + " node rows, but " + std::to_string(FNumNodes) + " nodes counted");
  for (int i = 0; i < FGridItems.Count(); ++i) {
    const TGridItem* item = FGridItems.Items(i);
    if (item->Level() != kHiddenByNodeLevel) continue;
    const bool held = std::any_of(nodes.begin(), nodes.end(), [&](const TNodeAt& n) {
      return n.Contracted && n.Real < item->Idx() && (n.Span <= 0 || item->Idx() < n.Real + n.Span);
    });
    if (!held) say("real row " + std::to_string(item->Idx()) + " hidden by no contracted node");
  }
  // A contracted node's rows follow it out of sight: one whose span holds data rows hides some
  // of them. Rows shown again by hand may stand among them, and the footer rows stay shown
  // under a node that reaches them; but a node that hides none of its rows has been parted
  // from the rows it hid (its row moved away from them, or other rows moved in their place).
  const int footerFrom = RowCount() - FixedFooters();
  for (size_t i = 0; ContractedHide && i < nodes.size(); ++i) {
    const TNodeAt& n = nodes[i];
    if (!n.Contracted) continue;
    int end = rows;
    if (n.Span > 0)
      end = static_cast<int>(std::min<int64_t>(int64_t{n.Real} + n.Span, rows));
    else if (i + 1 < nodes.size())
      end = nodes[i + 1].Real;
    bool holds = false, hides = false;
    for (int real = n.Real + 1; real < end && !hides; ++real) {
      if (FGridItems.HasIdx(real))
        hides = true;
      else if (DisplRowIndex(real) < footerFrom)
        holds = true;
    }
    if (holds && !hides)
      say("contracted node at real row " + std::to_string(n.Real) + " hides none of the rows of its span");
  }
  // Node levels: every row counts the nodes whose span covers it, its own node included. A
  // span of 0 (up to the next node row) gives its rows no level when the node is added nor
  // takes one away when it goes, so such a node counts for none. Asked for only: moving,
  // inserting or sorting rows carries a row's level with its cells and leaves the spans where
  // they are, and so do the span setters, so the levels follow the spans only as long as the
  // node routines alone changed them.
  // A node's sub-node count is not held against the node rows in its span: it counts the child
  // rows InsertChildRow put in under it (less those RemoveChildRow took), a node added inside
  // another leaves the outer count as it is, and UpdateSubNodeCount adds whatever it is given.
  if (NodeLevels) {
    std::vector<int> level(static_cast<size_t>(rows), 0);
    for (const TNodeAt& n : nodes)
      for (int r = n.Real; n.Span > 0 && r < rows && int64_t{r} < int64_t{n.Real} + n.Span; ++r) ++level[static_cast<size_t>(r)];
    for (int real = 0; real < rows; ++real) {
      const TCellProperties* p = RealCellProps(0, real);
      const int stored = p != nullptr ? p->NodeLevel() : 0;
      if (stored != level[static_cast<size_t>(real)])
        say("real row " + std::to_string(real) + " at node level " + std::to_string(stored) + ", but " +
            std::to_string(level[static_cast<size_t>(real)]) + " nodes cover it");
    }
  }

  // A text the grid flagged as tagged by it holds one of its tags, and none of the tags taken
  // out in full. A text not flagged is the user's, whatever it holds.
  for (int real = 0; real < rows; ++real)
    for (int c = 0; c < cols; ++c) {
      const TCellText cell = RealCell(c, real);
      if (!cell.Tagged()) continue;
      const String text = cell.Str();
      const String shown = text.rfind("|\\", 0) == 0 ? WideToUtf8(DecodeWideText(text)) : text;
      if (!HoldsHighlightOrMark(shown)) say("cell " + at(c, real) + " flagged as tagged without a tag: " + text);
      for (const String& tag : TagsGone)
        if (shown.find(tag) != String::npos) say("cell " + at(c, real) + " keeps " + tag + ": " + text);
    }
  return broken;
}

bool TRivErodovOzar::BlockCoversColumn(int Colindex) const {
  if (FMergeCount <= 0) return false;
  for (const TMergedBlock& b : CollectMergedBlocks())
    if (Colindex >= b.Col && Colindex <= b.Col + b.SpanX && !(b.SpanY == 0 && IsGroupingRealRow(b.Row))) return true;
  return false;
}

std::vector<TRivErodovOzar::TMergedBlock> TRivErodovOzar::LiftTallMergedBlocks() {
  std::vector<TMergedBlock> blocks = TallMergedBlocks();
  for (const TMergedBlock& b : blocks) {
    for (int j = 0; j <= b.SpanY; ++j)
      for (int i = 0; i <= b.SpanX; ++i)
        if (TCellProperties* p = RealCellProps(b.Col + i, b.Row + j)) {
          p->SetIsBaseCell(true);
          p->SetCellSpanX(-1);
          p->SetCellSpanY(-1);
        }
    --FMergeCount;
  }
  return blocks;
}

void TRivErodovOzar::SetDownMergedBlocks(const std::vector<TMergedBlock>& Blocks, const std::vector<int>& NewRealOf) {
  const auto newReal = [&](int Real) {
    return Real >= 0 && Real < static_cast<int>(NewRealOf.size()) ? NewRealOf[static_cast<size_t>(Real)] : -1;
  };
  std::vector<TMergedBlock> together;
  for (const TMergedBlock& b : Blocks) {
    // Rows gone for good (-1) leave the block as a removal inside it does: the rows that stay
    // make it, the first of them its base with its text.
    std::vector<int> rows;
    for (int j = 0; j <= b.SpanY; ++j)
      if (newReal(b.Row + j) >= 0) rows.push_back(newReal(b.Row + j));
    if (rows.empty()) continue;
    bool whole = true;
    for (size_t j = 1; whole && j < rows.size(); ++j) whole = rows[j] == rows[0] + static_cast<int>(j);
    if (whole) {
      TMergedBlock moved = b;
      moved.Row = rows[0];
      moved.SpanY = static_cast<int>(rows.size()) - 1;
      moved.Changed = true;
      together.push_back(moved);
      if (moved.SpanX > 0 || moved.SpanY > 0) ++FMergeCount;
      continue;
    }
    // Every row the block stood over showed its text: each keeps it as a cell of its own.
    for (int j = 0; j <= b.SpanY; ++j) {
      const int real = newReal(b.Row + j);
      if (real < 0) continue;
      for (int i = 0; i <= b.SpanX; ++i) SetRealCell(b.Col + i, real, b.Text);
    }
  }
  PutMergedBlocks(together);
}
