// Cell graphics: the settings objects' neighbours on the grid (link display), detaching and
// freeing a cell's graphic, and the lookups the attribute operations share.
#include <algorithm>
#include <unordered_set>

#include "classlib/ImgList.h"
#include "grid/base/PictureContainer.h"
#include "grid/model/RivErodovOzar.h"

// ---- Link display ----

void TRivErodovOzar::SetURLShow(bool Value) {
  if (Value == FURLShow) return;
  FURLShow = Value;
  Invalidate();
}

void TRivErodovOzar::SetURLShowInText(bool Value) {
  if (Value == FURLShowInText) return;
  FURLShowInText = Value;
  Invalidate();
}

void TRivErodovOzar::SetURLColor(TColor Value) {
  if (Value == FURLColor) return;
  FURLColor = Value;
  if (FURLShow) Invalidate();
}

void TRivErodovOzar::SetURLFull(bool Value) {
  FURLFull = Value;
  if (FURLShow) Invalidate();
}

void TRivErodovOzar::SetGridImages(TCustomImageList* Value) {
  if (Value == FGridImages) return;
  if (FGridImages != nullptr) RemoveFreeNotification(FGridImages);
  FGridImages = Value;
  if (Value != nullptr) FreeNotification(Value);
}

void TRivErodovOzar::SetContainer(TPictureContainer* Value) {
  if (Value == FContainer) return;
  if (FContainer != nullptr) RemoveFreeNotification(FContainer);
  FContainer = Value;
  if (Value != nullptr) FreeNotification(Value);
  Invalidate();
}

// ---- Detaching and freeing ----

bool TRivErodovOzar::RemoveCellGraphic(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) return false;
  bool block = false;
  const TPoint home = GraphicHomeCell(ACol, ARow);
  if (home != Point(ACol, ARow)) {
    // A covered cell's removal is the block's: where the base row is hidden that is the hidden
    // base's graphic alone; the cell standing in for it keeps its own, out of sight under the block.
    if (HiddenBaseRealRow(home.X, home.Y) < 0) {
      block = RemoveOwnCellGraphic(home.X, home.Y);
    } else if (const TCellGraphic* base = TargetCellGraphic(home.X, home.Y); base != nullptr && base->CellType != ctNode) {
      block = RemoveHiddenBaseGraphic(home.X, home.Y, {base->CellType});
    }
  } else if (HiddenBaseRealRow(ACol, ARow) >= 0) {
    const TCellGraphic* base = TargetCellGraphic(ACol, ARow);
    if (base != nullptr && base->CellType != ctNode) block = RemoveHiddenBaseGraphic(ACol, ARow, {base->CellType});
  }
  return RemoveOwnCellGraphic(ACol, ARow) || block;
}

bool TRivErodovOzar::RemoveOwnCellGraphic(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || !HasCellProperties(ACol, ARow)) return false;
  TCellProperties* props = GetCellProperties(ACol, ARow);
  TObject* object = props->GraphicObject();
  if (object == nullptr) return false;
  // A node's graphic is the node: whatever takes it (RemoveNode, another graphic put in its
  // place) takes the node as RemoveNode does, so no row stays hidden under a node that is gone.
  if (ACol == 0 && ARow < RowCount() && IsNode(ARow)) {
    NodeGoes(ARow);
    props = GetCellProperties(ACol, ARow);
    object = props->GraphicObject();
  }
  // Detached first: the properties must not point at a freed object meanwhile.
  props->SetGraphicObject(nullptr);
  // The grid owns the graphics it frees in bulk, TCellGraphic objects; the shared graphics of
  // virtual and row check boxes belong to whoever shares them.
  auto* graphic = dynamic_cast<TCellGraphic*>(object);
  const bool shared = graphic == nullptr || graphic == FRowCheckGraphic.get() ||
                      graphic->CellType == ctVirtCheckBox || graphic->CellType == ctRowCheckBox;
  if (!shared) delete graphic;
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  return true;
}

void TRivErodovOzar::CellGraphicDropped(TObject* Graphic) {
  auto* graphic = dynamic_cast<TCellGraphic*>(Graphic);
  const bool shared = graphic == nullptr || graphic == FRowCheckGraphic.get() ||
                      graphic->CellType == ctVirtCheckBox || graphic->CellType == ctRowCheckBox;
  if (!shared) delete graphic;
}

// A cell standing in for its block's hidden base (real column, display row) takes away the
// base's graphic of the kinds asked for, where the base's row is kept: the block shows none.
bool TRivErodovOzar::RemoveHiddenBaseGraphic(int ACol, int ARow, std::initializer_list<TCellType> Kinds) {
  const int real = HiddenBaseRealRow(ACol, ARow);
  if (real < 0) return false;
  for (int i = 0; i < FGridItems.Count(); ++i) {
    if (FGridItems.Items(i)->Idx() != real) continue;
    auto* props = dynamic_cast<TCellProperties*>(FGridItems.Items(i)->Cells().Object(static_cast<size_t>(ACol)));
    auto* graphic = props != nullptr ? dynamic_cast<TCellGraphic*>(props->GraphicObject()) : nullptr;
    if (graphic == nullptr || std::find(Kinds.begin(), Kinds.end(), graphic->CellType) == Kinds.end()) return false;
    // The kinds asked for are the grid's own graphics, never the shared ones of virtual or row
    // check boxes.
    props->SetGraphicObject(nullptr);
    delete graphic;
    RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
    return true;
  }
  return false;
}

// The whole-column routines give a block whose base row is hidden its graphic there: the block
// shows its base's graphic, so one put on the cell standing in would never be seen.
TCellGraphic* TRivErodovOzar::CreateHiddenBaseGraphic(int ACol, int ARow) {
  const int real = HiddenBaseRealRow(ACol, ARow);
  TCellProperties* props = real >= 0 ? RealCellProps(ACol, real, true) : nullptr;
  if (props == nullptr) return nullptr;
  TObject* object = props->GraphicObject();
  auto* old = dynamic_cast<TCellGraphic*>(object);
  // A node is its row's: it is not replaced out of sight.
  if (old != nullptr && old->CellType == ctNode) return nullptr;
  props->SetGraphicObject(nullptr);
  const bool shared = old == nullptr || old == FRowCheckGraphic.get() || old->CellType == ctVirtCheckBox ||
                      old->CellType == ctRowCheckBox;
  if (!shared) delete old;
  auto* graphic = new TCellGraphic();
  props->SetGraphicObject(graphic);
  FHasCellProps = true;
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  return graphic;
}

void TRivErodovOzar::ForEachHiddenRowGraphic(const std::function<bool(TCellGraphic&)>& Visit) {
  // A merged block's covered cells may share their properties: each is visited once.
  std::unordered_set<TObject*> seen;
  for (int i = 0; i < FGridItems.Count(); ++i)
    for (TObject* slot : FGridItems.Items(i)->Cells().Objects) {
      auto* props = dynamic_cast<TCellProperties*>(slot);
      if (props == nullptr || !seen.insert(props).second) continue;
      auto* graphic = dynamic_cast<TCellGraphic*>(props->GraphicObject());
      if (graphic == nullptr || !Visit(*graphic)) continue;
      props->SetGraphicObject(nullptr);
      const bool shared = graphic == FRowCheckGraphic.get() || graphic->CellType == ctVirtCheckBox ||
                          graphic->CellType == ctRowCheckBox;
      if (!shared && seen.insert(graphic).second) delete graphic;
    }
}

// A cell standing in for a hidden base takes the base's graphic of that kind away too: it is
// the one the block shows and the cell's readers answer for.
// A covered cell takes its block's graphic of that kind away too: the one the Add routines gave
// the block for it. Where the base row is hidden that is the hidden base's alone; the cell
// standing in for it keeps its own, out of sight under the block (as RemoveCellGraphic does).
bool TRivErodovOzar::RemoveCellGraphicOfType(int ACol, int ARow, TCellType ACellType) {
  if (ACol < 0 || ARow < 0) return false;
  const auto ownOfType = [&](int C, int R) {
    const auto* graphic = dynamic_cast<const TCellGraphic*>(GetCellGraphicObject(C, R));
    return graphic != nullptr && graphic->CellType == ACellType && RemoveOwnCellGraphic(C, R);
  };
  const TPoint home = GraphicHomeCell(ACol, ARow);
  bool block = false;
  if (home != Point(ACol, ARow))
    block = HiddenBaseRealRow(home.X, home.Y) < 0 ? ownOfType(home.X, home.Y)
                                                  : RemoveHiddenBaseGraphic(home.X, home.Y, {ACellType});
  else
    block = RemoveHiddenBaseGraphic(ACol, ARow, {ACellType});
  return ownOfType(ACol, ARow) || block;
}

void TRivErodovOzar::ImageIndexesChanged(TObject*, int ACol, int ARow) {
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
}

// ---- Shared lookups ----

TCellGraphic* TRivErodovOzar::FreshGraphic(int ACol, int ARow, const TObject* AObject, bool& Owned) {
  auto* old = TargetCellGraphic(ACol, ARow);
  // An object the old graphic owns and the caller hands in again must outlive the old graphic.
  Owned = old != nullptr && old != FRowCheckGraphic.get() && old->Disown(AObject);
  return CreateCellGraphic(ACol, ARow);
}

// A cell standing in for a hidden base shows the base's graphic and answers as it; a covered
// cell answers with its block's, which the Add routines gave it.
TCellGraphic* TRivErodovOzar::CellGraphicOfType(int ACol, int ARow, TCellType AType) {
  const TPoint home = GraphicHomeCell(ACol, ARow);
  TCellGraphic* graphic = WorkingCellGraphic(home.X, home.Y);
  return graphic != nullptr && graphic->CellType == AType ? graphic : nullptr;
}

// The hidden base's graphic where the cell stands in for one, unless that is a node, which is
// its own row's and neither replaced nor changed out of sight.
TCellGraphic* TRivErodovOzar::TargetCellGraphic(int ACol, int ARow) {
  if (const TPoint home = GraphicHomeCell(ACol, ARow); home != Point(ACol, ARow)) return TargetCellGraphic(home.X, home.Y);
  if (HiddenBaseRealRow(ACol, ARow) >= 0)
    if (TCellGraphic* base = WorkingCellGraphic(ACol, ARow); base == nullptr || base->CellType != ctNode) return base;
  return GetCellGraphic(ACol, ARow);
}

TCellType TRivErodovOzar::BaseCellType(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) return ctEmpty;
  const TPoint base = BaseCell(ACol, ARow);
  if (HiddenBaseRealRow(base.X, base.Y) >= 0) {
    const TCellGraphic* g = WorkingCellGraphic(base.X, base.Y);
    return g != nullptr ? g->CellType : ctEmpty;
  }
  return GetCellType(base.X, base.Y);
}

// A merged block is one cell: a graphic put on a covered cell would be out of sight and no
// reader of the block would answer for it, so it goes where the block's text goes.
TPoint TRivErodovOzar::GraphicHomeCell(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || ARow >= RowCount() || ACol >= AllColCount() || (ACol == 0 && MouseActions()->HotmailRowSelect()))
    return Point(ACol, ARow);
  const TPoint base = BaseCell(ACol, ARow);
  if (base == Point(ACol, ARow)) return base;
  // A node is its own row's: a block whose base holds one keeps the covered cell's graphic its own.
  if (const TCellGraphic* shown = WorkingCellGraphic(base.X, base.Y); shown != nullptr && shown->CellType == ctNode)
    return Point(ACol, ARow);
  return base;
}

int TRivErodovOzar::HiddenBaseRealRow(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || ARow >= RowCount() || (ACol == 0 && MouseActions()->HotmailRowSelect())) return -1;
  return StandInBaseRealRow(ACol, ARow);
}

TCellGraphic* TRivErodovOzar::WorkingCellGraphic(int ACol, int ARow) {
  if (HiddenBaseRealRow(ACol, ARow) >= 0) return dynamic_cast<TCellGraphic*>(PropertiesGraphic(BlockBaseProps(ACol, ARow)));
  return GetCellGraphic(ACol, ARow);
}

int TRivErodovOzar::WorkingRealRow(int ACol, int ARow) {
  if (ARow < 0 || ARow >= RowCount()) return -1;
  const int hidden = HiddenBaseRealRow(ACol, ARow);
  return hidden >= 0 ? hidden : RealRowIndex(ARow);
}

int TRivErodovOzar::GraphicEventRow(int ACol, int ARow) {
  const int hidden = HiddenBaseRealRow(ACol, ARow);
  return hidden >= 0 ? hidden : ARow;
}

TPoint TRivErodovOzar::ControlCell(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || ARow >= RowCount() || ACol >= AllColCount() || (ACol == 0 && MouseActions()->HotmailRowSelect()))
    return Point(ACol, ARow);
  return BaseCell(ACol, ARow);
}

TCellVAlign TRivErodovOzar::ControlVAlign() const {
  switch (VAlignment) {
    case vtaCenter: return vaCenter;
    case vtaBottom: return vaBottom;
    default: return vaTop;
  }
}

void TRivErodovOzar::CheckCellRange(int ACol, int ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= AllColCount() || ARow >= AllRowCount()) throw ERivGridError("Invalid cell");
}

// The row is a display row: hidden rows are out of the display and do not widen its range (a
// box stored past the shown rows would belong to no row once they are shown again).
void TRivErodovOzar::CheckShownCellRange(int ACol, int ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= AllColCount() || ARow >= RowCount()) throw ERivGridError("Invalid cell");
}
