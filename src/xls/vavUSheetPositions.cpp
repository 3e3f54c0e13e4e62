// Running sums of a worksheet's row heights and column widths.
#include "xls/vavUSheetPositions.h"

#include <algorithm>
#include <atomic>

#include "xls/vavUWorkSheet.h"

namespace {
std::atomic<Int64> SizeLookups{0};
}  // namespace

Int64 SheetSizeLookups() { return SizeLookups.load(std::memory_order_relaxed); }

TSheetPositions::TAxis::TAxis(TWorkSheet& Sheet, bool Rows)
    : FSheet(Sheet), FRows(Rows), FLast(Rows ? TBaseRowColRecord::MaxRow : TBaseRowColRecord::MaxCol), FStarts{0} {}

void TSheetPositions::TAxis::Extend() {
  SizeLookups.fetch_add(1, std::memory_order_relaxed);
  const Integer i = static_cast<Integer>(FSizes.size());
  const Integer size = FRows ? FSheet.GetRowHeight(i, true) : FSheet.GetColWidth(i, true);
  FSizes.push_back(size);
  FStarts.push_back(FStarts.back() + size);
}

Integer TSheetPositions::TAxis::Size(Integer i) {
  while (static_cast<Integer>(FSizes.size()) <= i) Extend();
  return FSizes[static_cast<size_t>(i)];
}

Int64 TSheetPositions::TAxis::Start(Integer i) {
  while (static_cast<Integer>(FSizes.size()) < i) Extend();
  return FStarts[static_cast<size_t>(i)];
}

Integer TSheetPositions::TAxis::At(Int64 v) {
  // Sizes are never negative, so the starts only grow: known up to the first past v (or up to
  // the last cell's), the cell is the last that starts at or before v.
  while (FStarts.back() <= v && static_cast<Integer>(FSizes.size()) < FLast) Extend();
  const auto end = FStarts.begin() + std::min<Int64>(static_cast<Int64>(FStarts.size()), Int64{FLast} + 1);
  return static_cast<Integer>(std::upper_bound(FStarts.begin(), end, v) - FStarts.begin()) - 1;
}

TSheetPositions::TSheetPositions(TWorkSheet& Sheet) : FCols(Sheet, false), FRows(Sheet, true) {}

TSheetPositionsScope::TSheetPositionsScope(TWorkSheet* Sheet) : FSheet(Sheet) {
  if (!Sheet || Sheet->Positions()) return;
  FOwn = std::make_unique<TSheetPositions>(*Sheet);
  Sheet->SetPositions(FOwn.get());
}

TSheetPositionsScope::~TSheetPositionsScope() {
  if (FOwn) FSheet->SetPositions(nullptr);
}

TSheetPositions& TSheetPositionsScope::Positions() const { return *FSheet->Positions(); }
