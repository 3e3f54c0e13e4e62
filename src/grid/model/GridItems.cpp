/*
 * Keeps the grid's hidden rows as owned TGridItem objects and answers questions about their real
 * row numbers. TGridItemStrings lets a stored row's texts and object slots be read and edited as a
 * string list. TGridItems holds the items in FItems in the order callers put them there, and keeps
 * FSorted, an ascending copy of their Idx values that is trusted only while FSortedValid is set.
 * Changed clears that flag, and every lookup goes through Sorted, which rebuilds the copy on
 * demand; small inserts and single extracts patch the copy in place instead of dropping it.
 */
#include "grid/model/GridItems.h"

#include <algorithm>
#include <climits>

String TGridItemStrings::Get(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) return String();
  return FRow->Texts[static_cast<size_t>(Index)].Str();
}

void TGridItemStrings::Put(Integer Index, const String& S) {
  if (Index < 0) return;
  // Writing past the end grows Texts to Index+1 entries, the gap filled with default-constructed
  // texts.
  if (static_cast<size_t>(Index) >= FRow->Texts.size()) FRow->Texts.resize(static_cast<size_t>(Index) + 1);
  FRow->Texts[static_cast<size_t>(Index)] = S;
}

void TGridItemStrings::Insert(Integer Index, const String& S) {
  Index = std::clamp(Index, 0, GetCount());
  FRow->Texts.insert(FRow->Texts.begin() + Index, TCellText(S));
  // Objects may be shorter than Texts; a null slot is inserted only where slots already reach
  // Index, so each object stays beside its own text.
  if (static_cast<size_t>(Index) < FRow->Objects.size()) FRow->Objects.insert(FRow->Objects.begin() + Index, nullptr);
}

void TGridItemStrings::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) return;
  FRow->Texts.erase(FRow->Texts.begin() + Index);
  if (static_cast<size_t>(Index) < FRow->Objects.size()) FRow->Objects.erase(FRow->Objects.begin() + Index);
}

void TGridItemStrings::Clear() {
  FRow->Texts.clear();
  FRow->Objects.clear();
}

TGridItem::TGridItem(TGridItems* AOwner, int AIdx, int AHeight, TStringGridRow&& ACells, int ALevel)
    : FOwner(AOwner), FIdx(AIdx), FHeight(AHeight), FLevel(ALevel), FCells(std::move(ACells)) {}

void TGridItem::SetIdx(int Value) {
  FIdx = Value;
  // The owner's sorted copy still holds the old value, so it is dropped.
  if (FOwner != nullptr) FOwner->Changed();
}

std::unique_ptr<TGridItem> TGridItems::MakeItem(int AIdx, int AHeight, TStringGridRow&& ACells, int ALevel) {
  return std::make_unique<TGridItem>(this, AIdx, AHeight, std::move(ACells), ALevel);
}

TGridItem* TGridItems::Add(int AIdx, int AHeight, TStringGridRow&& ACells, int ALevel) {
  FItems.push_back(MakeItem(AIdx, AHeight, std::move(ACells), ALevel));
  // The item is appended at the end of FItems whatever its Idx, so a store kept ascending for
  // LowerBound stays so only if AIdx is not below the last item's.
  SortedInsert(AIdx);
  return FItems.back().get();
}

void TGridItems::InsertRun(int Index, std::vector<std::unique_ptr<TGridItem>>&& Run) {
  Index = std::clamp(Index, 0, Count());
  // Items may come from another store; from now on they report changes to this one.
  for (auto& item : Run) item->FOwner = this;
  // A few items keep the sorted copy up to date; many rebuild it when it is next asked.
  if (Run.size() <= 8) {
    for (auto& item : Run) SortedInsert(item->FIdx);
  } else {
    Changed();
  }
  FItems.insert(FItems.begin() + Index, std::make_move_iterator(Run.begin()), std::make_move_iterator(Run.end()));
}

std::unique_ptr<TGridItem> TGridItems::Extract(int Index) {
  auto item = std::move(FItems[static_cast<size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  if (FSortedValid) {
    // Only one matching value is removed, so another item with the same Idx stays in the copy.
    auto it = std::lower_bound(FSorted.begin(), FSorted.end(), item->FIdx);
    if (it != FSorted.end() && *it == item->FIdx) FSorted.erase(it);
  }
  return item;
}

std::vector<std::unique_ptr<TGridItem>> TGridItems::ExtractRun(int Index, int Count) {
  // Index and Count are not checked; the range must lie inside FItems.
  std::vector<std::unique_ptr<TGridItem>> run(std::make_move_iterator(FItems.begin() + Index),
                                              std::make_move_iterator(FItems.begin() + Index + Count));
  FItems.erase(FItems.begin() + Index, FItems.begin() + Index + Count);
  Changed();
  return run;
}

void TGridItems::Clear() {
  FItems.clear();
  Changed();
}

void TGridItems::SortedInsert(int AIdx) {
  if (!FSortedValid) return;
  // upper_bound places a duplicate after its equals, keeping the copy ascending.
  FSorted.insert(std::upper_bound(FSorted.begin(), FSorted.end(), AIdx), AIdx);
}

const std::vector<int>& TGridItems::Sorted() const {
  if (!FSortedValid) {
    FSorted.clear();
    FSorted.reserve(FItems.size());
    for (const auto& item : FItems) FSorted.push_back(item->FIdx);
    std::sort(FSorted.begin(), FSorted.end());
    FSortedValid = true;
  }
  return FSorted;
}

bool TGridItems::HasIdx(int AIdx) const {
  const auto& s = Sorted();
  return std::binary_search(s.begin(), s.end(), AIdx);
}

int TGridItems::CountBelow(int AIdx) const {
  const auto& s = Sorted();
  // Duplicates count once each: with Idx values {2,2,5}, CountBelow(5) is 2.
  return static_cast<int>(std::lower_bound(s.begin(), s.end(), AIdx) - s.begin());
}

// Walks the hidden real rows in ascending order: every hidden row at or before the candidate
// pushes the answer one further.
int TGridItems::RealFromDisplay(int ARow) const {
  const auto& s = Sorted();
  int real = ARow;
  int last = -1;
  // With hidden rows {2,3}, display row 2 steps to 3 past row 2, then to 4 past row 3, and 4 is
  // returned; display row 1 stops at the 2 and stays 1.
  for (int idx : s) {
    if (idx == last) continue;  // a value stored twice hides one row
    last = idx;
    if (real == INT_MAX) break;  // the largest index has no row past it to move to
    if (idx <= real)
      ++real;
    else
      break;
  }
  return real;
}

std::vector<int> TGridItems::RealFromDisplayAscending(const std::vector<int>& Rows) const {
  const auto& s = Sorted();
  std::vector<int> result;
  result.reserve(Rows.size());
  // k and shift carry over from one row to the next, so each hidden value is visited once; this
  // needs Rows ascending, as k never moves back. With hidden {2,3} and Rows {1,2}, the results are
  // 1 and 4.
  size_t k = 0;
  int shift = 0;
  int last = -1;
  for (int row : Rows) {
    int real = row + shift;
    while (k < s.size() && s[k] <= real) {
      // A repeated hidden value advances k without shifting, as in RealFromDisplay.
      if (s[k] != last) {
        ++shift;
        ++real;
      }
      last = s[k++];
    }
    result.push_back(real);
  }
  return result;
}

void TGridItems::MergeRun(std::vector<std::unique_ptr<TGridItem>>&& Run) {
  if (Run.empty()) return;
  // The whole store is taken out and rebuilt; the result is ascending only if both the store and
  // Run already were.
  auto old = ExtractRun(0, Count());
  std::vector<std::unique_ptr<TGridItem>> merged;
  merged.reserve(old.size() + Run.size());
  size_t a = 0, b = 0;
  while (a < old.size() || b < Run.size()) {
    // On equal Idx the stored item goes first, so new items land after existing ones with the same
    // row.
    if (b >= Run.size() || (a < old.size() && old[a]->FIdx <= Run[b]->FIdx))
      merged.push_back(std::move(old[a++]));
    else
      merged.push_back(std::move(Run[b++]));
  }
  // ExtractRun has already cleared the sorted copy, so InsertRun's SortedInsert calls do nothing
  // and the next lookup rebuilds it from the merged store.
  InsertRun(0, std::move(merged));
  Changed();
}

int TGridItems::LowerBound(int AIdx) const {
  // Searches FItems itself, not the sorted copy, so the answer is a store position.
  auto it = std::lower_bound(FItems.begin(), FItems.end(), AIdx,
                             [](const std::unique_ptr<TGridItem>& Item, int Value) { return Item->Idx() < Value; });
  return static_cast<int>(it - FItems.begin());
}
