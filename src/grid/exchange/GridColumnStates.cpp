// Column widths and the column order kept in the INI file or registry key that ColumnSize
// names, and the whole column arrangement as one string ("n#widths#order#visibility").
#include <algorithm>
#include <map>

#include "classlib/IniFiles.h"
#include "classlib/Registry.h"
#include "grid/exchange/GridReadLimits.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// The store ColumnSize names, opened for one call: integers by name in the section (INI) or
// under the key's subkey (registry).
class TColumnStore {
 public:
  explicit TColumnStore(const TColumnSize& Size) : FSize(Size) {
    if (Size.Location == clIniFile) {
      FIni = std::make_unique<TMemIniFile>(Size.Key);
    } else {
      FRegistry = std::make_unique<TRegistry>();
      FRegistry->OpenKey(Size.Key + "\\" + Size.Section, true);
    }
  }
  int Read(const String& Name, int Default) const {
    if (FIni) return FIni->ReadInteger(FSize.Section, Name, Default);
    return FRegistry->ValueExists(Name) ? FRegistry->ReadInteger(Name) : Default;
  }
  bool Exists(const String& Name) const {
    return FIni ? FIni->ValueExists(FSize.Section, Name) : FRegistry->ValueExists(Name);
  }
  void Write(const String& Name, int Value) {
    if (FIni) FIni->WriteInteger(FSize.Section, Name, Value);
    else FRegistry->WriteInteger(Name, Value);
  }
  // Whole or not at all.
  void Save() {
    if (FIni) FIni->UpdateFile();
  }

 private:
  const TColumnSize& FSize;
  std::unique_ptr<TMemIniFile> FIni;
  std::unique_ptr<TRegistry> FRegistry;
};

bool StoreNamed(const TRivErodovOzar& Grid) {
  return !Grid.ColumnSize()->Key.empty() && !Grid.ColumnSize()->Section.empty() &&
         !Grid.ComponentState().Contains(csDesigning);
}

std::vector<String> SplitAt(const String& S, char Sep) {
  std::vector<String> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = S.find(Sep, start);
    parts.push_back(S.substr(start, at == String::npos ? String::npos : at - start));
    if (at == String::npos) return parts;
    start = at + 1;
  }
}

String Joined(const std::vector<int>& Values) {
  String s;
  for (size_t i = 0; i < Values.size(); ++i) s += (i > 0 ? "," : "") + IntToStr(Values[i]);
  return s;
}

// A kept arrangement names the place of every column, not a move from where the columns stand:
// before one is applied, every column goes back to the place it had before any move (the
// recorded order says where each came from), and the columns hidden now stay hidden.
void PutColumnsBack(TRivErodovOzar& Grid) {
  const TIntList& order = *Grid.ColumnOrder();
  bool moved = false;
  for (int i = 0; i < order.Count(); ++i) moved = moved || order.Items(i) != i;
  if (!moved) return;
  std::vector<int> hidden;  // by the column's own number
  for (int c = 0; c < Grid.AllColCount(); ++c)
    if (Grid.IsHiddenColumn(c)) hidden.push_back(c < order.Count() ? order.Items(c) : c);
  Grid.ResetColumnOrder();
  for (int c : hidden)
    if (c >= 0 && c < Grid.AllColCount()) Grid.HideColumn(c);
}

// Puts the columns in the order Wanted (Wanted[i]: the column, by the index it had before any
// move, to stand at position i) through the grid's order reset, and records the order they
// reached. A move the grid refuses (one that would cut a merged block) leaves its columns where
// they stand: the list then says where they stand, not where they were asked to, so that what
// is kept and every later reset agree with what the grid shows.
void ArrangeColumns(TRivErodovOzar& Grid, const std::vector<int>& Wanted) {
  TIntList& order = *Grid.ColumnOrder();
  const int n = static_cast<int>(Wanted.size());
  std::vector<int> place(static_cast<size_t>(n), -1);  // by a column's index before any move
  for (int i = 0; i < n; ++i)
    if (Wanted[static_cast<size_t>(i)] >= 0 && Wanted[static_cast<size_t>(i)] < n) place[static_cast<size_t>(Wanted[static_cast<size_t>(i)])] = i;
  // The reset moves the column at position p to the place its entry names.
  std::vector<int> standing;
  for (int p = 0; p < n; ++p) standing.push_back(p < order.Count() ? order.Items(p) : p);
  order.Clear();
  for (int p = 0; p < n; ++p) {
    const int was = standing[static_cast<size_t>(p)];
    order.Add(was >= 0 && was < n ? place[static_cast<size_t>(was)] : p);
  }
  if (order.Count() > 0) Grid.ResetColumnOrder();
  // Each entry travelled with its column: the column at p is the one whose place it names.
  std::vector<int> reached;
  for (int p = 0; p < n; ++p) {
    const int target = p < order.Count() ? order.Items(p) : p;
    reached.push_back(target >= 0 && target < n ? Wanted[static_cast<size_t>(target)] : p);
  }
  order.Clear();
  for (int v : reached) order.Add(v);
}

}  // namespace

void TRivErodovOzar::SaveColSizes() {
  if (!StoreNamed(*this)) return;
  TColumnStore store(*ColumnSize());
  for (int i = 0; i < ColCount(); ++i) store.Write("Col" + IntToStr(i), ColWidths(i));
  store.Save();
}

// Every width is read before one is set: a value the store cannot read leaves them all.
void TRivErodovOzar::LoadColSizes() {
  if (!StoreNamed(*this)) return;
  TColumnStore store(*ColumnSize());
  std::vector<int> widths;
  for (int i = 0; i < ColCount(); ++i) widths.push_back(store.Read("Col" + IntToStr(i), ColWidths(i)));
  for (int i = 0; i < ColCount(); ++i)
    if (widths[static_cast<size_t>(i)] != ColWidths(i)) SetColWidths(i, std::max(0, widths[static_cast<size_t>(i)]));
  // Nothing changed in the store: it is not written back, so loading never creates a file.
}

void TRivErodovOzar::SaveColPositions() {
  if (!StoreNamed(*this)) return;
  TColumnStore store(*ColumnSize());
  for (int i = 0; i < FColumnOrder->Count(); ++i) store.Write("Pos" + IntToStr(i), FColumnOrder->Items(i));
  store.Save();
}

void TRivErodovOzar::LoadColPositions() {
  if (!StoreNamed(*this)) return;
  TColumnStore store(*ColumnSize());
  if (store.Read("Pos0", -1) == -1) return;
  std::vector<int> order;
  for (int i = 0; i < AllColCount(); ++i)
    if (store.Exists("Pos" + IntToStr(i))) order.push_back(store.Read("Pos" + IntToStr(i), -1));
  // Positions that do not name every column once were not written for this grid.
  std::vector<int> named = order;
  std::sort(named.begin(), named.end());
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i] != static_cast<int>(i) || named.size() != static_cast<size_t>(AllColCount())) return;
  // The arrangement goes from where the columns stand (the recorded order says which each
  // is), not through their first places: a column kept at place 0 is not moved out and back,
  // which would open every node there.
  // The columns hidden now, by the index they had before any move.
  std::vector<int> hidden;
  for (int c = 0; c < AllColCount(); ++c)
    if (IsHiddenColumn(c)) hidden.push_back(c < FColumnOrder->Count() ? FColumnOrder->Items(c) : c);
  UnHideColumnsAll();
  ArrangeColumns(*this, order);
  // A hidden column is hidden again where the arrangement put it, not at the place it had
  // before.
  std::vector<int> landed;
  for (int c : hidden)
    for (int p = 0; p < FColumnOrder->Count(); ++p)
      if (FColumnOrder->Items(p) == c) landed.push_back(p);
  std::sort(landed.rbegin(), landed.rend());
  for (int c : landed) HideColumn(c);
}

String TRivErodovOzar::ColumnStatesToString() {
  const int n = AllColCount();
  std::vector<int> widths, order, visible;
  for (int i = 0; i < n; ++i) widths.push_back(i < ColCount() ? ColWidths(i) : DefaultColWidth());
  for (int i = 0; i < FColumnOrder->Count(); ++i) order.push_back(FColumnOrder->Items(i));
  if (order.empty())
    for (int i = 0; i < n; ++i) order.push_back(i);
  for (int i = 0; i < n; ++i) visible.push_back(IsHiddenColumn(i) ? 0 : 1);
  return IntToStr(n) + "#" + Joined(widths) + "#" + Joined(order) + "#" + Joined(visible);
}

void TRivErodovOzar::StringToColumnStates(const String& Value) {
  if (Value.find('#') == String::npos) return;
  const std::vector<String> parts = SplitAt(Value, '#');
  // Everything is read before the grid changes: a damaged string changes nothing.
  const int n = StrToInt(parts[0]);
  if (!GridRead::CountFitsInput(n, static_cast<Int64>(Value.size())))
    throw EConvertError("'" + parts[0] + "' is not a valid column count");
  auto numbers = [](const String& Part) {
    std::vector<int> values;
    if (!Part.empty())
      for (const String& v : SplitAt(Part, ',')) values.push_back(StrToInt(v));
    return values;
  };
  const std::vector<int> widths = parts.size() > 1 ? numbers(parts[1]) : std::vector<int>();
  const std::vector<int> order = parts.size() > 2 ? numbers(parts[2]) : std::vector<int>();
  const std::vector<String> visibility = parts.size() > 3 && !parts[3].empty() ? SplitAt(parts[3], ',') : std::vector<String>();
  // The order names every column once (-1 marks no place), or is left out.
  std::vector<int> named;
  for (int v : order)
    if (v != -1) named.push_back(v);
  std::sort(named.begin(), named.end());
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i] != static_cast<int>(i) || named.size() != static_cast<size_t>(n))
      throw EConvertError("'" + parts[2].substr(0, 64) + "' is not a valid column order");
  // Some column beside the fixed ones stays to be shown.
  int shown = n;
  for (size_t i = 0; i < visibility.size() && i < static_cast<size_t>(n); ++i) shown -= visibility[i] == "0";
  if (shown <= FixedCols()) throw EConvertError("'" + Value.substr(0, 64) + "' leaves no column to show");

  // With the columns counted alike the arrangement goes from where they stand, as
  // LoadColPositions does; a string of another count, or of no order, starts from the
  // columns' first places.
  if (n != AllColCount() || order.empty()) {
    PutColumnsBack(*this);
    FColumnOrder->Clear();
  }
  UnHideColumnsAll();
  SetColCount(n);
  if (!order.empty()) {
    std::vector<int> kept;
    for (int v : order)
      if (v != -1) kept.push_back(v);
    ArrangeColumns(*this, kept);
  }
  for (int i = static_cast<int>(visibility.size()) - 1; i >= 0; --i)
    if (visibility[static_cast<size_t>(i)] == "0" && i < AllColCount()) HideColumn(i);
  const bool stretch = ColumnSize()->Stretch();
  if (stretch) {
    ColumnSize()->SetStretch(false);
    const int column = ColumnSize()->StretchColumn == -1 ? ColCount() - 1 : ColumnSize()->StretchColumn;
    if (column >= 0 && column < ColCount()) SetDefaultColWidth(ColWidths(column));
  }
  for (int i = 0; i < ColCount() && i < static_cast<int>(widths.size()); ++i) SetColWidths(i, std::max(0, widths[static_cast<size_t>(i)]));
  if (stretch) ColumnSize()->SetStretch(true);
}
