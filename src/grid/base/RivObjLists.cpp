/*
 * Implements the grid's small support lists: integers held in pointer slots, sort entries with a
 * direction bit, cell controls, a picture kept by file name and a line-by-line string list.
 * TIntList casts each int into a pointer slot of the base list and back on read, and its writing
 * members report through OnChange. TSortIndexList builds on it, so each toggle and each loaded
 * entry fires that same event. TControlList allocates its items and deletes them on removal or
 * destruction. TFileStringList keeps a read position and pending write text that WriteLn flushes
 * as one line.
 */
#include "grid/base/RivObjLists.h"

#include <unordered_set>

#include "classlib/Canvas.h"
#include "classlib/Controls.h"
#include "classlib/Picture.h"
#include "classlib/SysUtils.h"

namespace {
// Widens through intptr_t so the int fits a pointer slot; GetItem narrows back the same way, so
// negative values, such as entries carrying the descending bit, survive the round trip.
void* AsItem(int Value) { return reinterpret_cast<void*>(static_cast<intptr_t>(Value)); }
constexpr int kDescending = static_cast<int>(0x80000000u);
}  // namespace

// ---- TIntList ----

int TDisjunctCellList::IndexOf(int64_t Cell) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i] == Cell) return i;
  return -1;
}

void TIntList::Changed() {
  if (OnChange) OnChange(this, FCol, FRow);
}

void TIntList::PutItem(int Index, int Value) {
  TList::Put(Index, AsItem(Value));
  Changed();
}

int TIntList::Add(int Value) {
  int index = TList::Add(AsItem(Value));
  Changed();
  return index;
}

void TIntList::Insert(int Index, int Value) { TList::Insert(Index, AsItem(Value)); }

void TIntList::Delete(int Index) {
  TList::Delete(Index);
  Changed();
}

void TIntList::DeleteValue(int Value) {
  int index = IndexOf(AsItem(Value));
  if (index >= 0) Delete(index);
}

bool TIntList::HasValue(int Value) const { return IndexOf(AsItem(Value)) >= 0; }

String TIntList::StrValue() const {
  String result;
  for (int i = 0; i < Count(); ++i) result += (i > 0 ? "," : "") + IntToStr(GetItem(i));
  return result;
}

void TIntList::SetStrValue(const String& Value) {
  // Clears through the base list, so the clearing itself fires no OnChange; each Add that follows
  // does.
  TList::Clear();
  TStringList pieces;
  pieces.SetCommaText(Value);
  for (int i = 0; i < pieces.Count(); ++i) Add(StrToInt(pieces.Strings(i)));
}

// ---- TSortIndexList ----

void TSortIndexList::AddIndex(int ColumnIndex, bool Ascending) {
  // For column 5 descending the entry is 5 with bit 31 set, a negative int; ColumnAt masks the bit
  // off to give 5 back and AscendingAt reports false.
  Add(Ascending ? ColumnIndex : (ColumnIndex | kDescending));
}

int TSortIndexList::FindIndex(int ColumnIndex) const {
  for (int i = 0; i < Count(); ++i)
    if (ColumnAt(i) == ColumnIndex) return i;
  return -1;
}

void TSortIndexList::ToggleIndex(int ColumnIndex) {
  int i = FindIndex(ColumnIndex);
  // XOR flips only the direction bit: ascending 5 becomes descending and a second toggle restores
  // it. A column with no entry is ignored.
  if (i >= 0) PutItem(i, GetItem(i) ^ kDescending);
}

String TSortIndexList::SaveToString() const {
  String result;
  for (int i = 0; i < Count(); ++i)
    result += (i > 0 ? ";" : "") + String(AscendingAt(i) ? "u" : "d") + IntToStr(ColumnAt(i));
  return result;
}

// A column reads as a number of no sign: a negative one would set the bit that marks a
// descending entry, so its entry is skipped. A column named again breaks no tie the first
// entry left: only its first entry counts.
void TSortIndexList::LoadFromString(const String& S) {
  TList::Clear();
  std::unordered_set<int> named;
  // The bound includes S.size() so a last entry with no trailing ';' is still read; an empty
  // string gives one empty piece and no entries.
  for (size_t start = 0; start <= S.size();) {
    size_t semi = S.find(';', start);
    if (semi == String::npos) semi = S.size();
    // A piece shorter than a letter plus one character is skipped. Any letter other than 'u' makes
    // the entry descending.
    if (semi - start >= 2) {
      const int column = LeadingInt(S.substr(start + 1, semi - start - 1));
      if (column >= 0 && named.insert(column).second) AddIndex(column, S[start] == 'u');
    }
    start = semi + 1;
  }
}

// ---- TControlList ----

TControlList::~TControlList() {
  while (Count() > 0) RemoveControl(Count() - 1);
}

void TControlList::AddControl(int X, int Y, TControl* AObject) { Add(new TControlItem(X, Y, AObject)); }

int TControlList::ControlIndex(int X, int Y) const {
  for (int i = 0; i < Count(); ++i)
    if (ControlAt(i)->X() == X && ControlAt(i)->Y() == Y) return i;
  return -1;
}

bool TControlList::HasHandle(HWND Handle) const {
  for (int i = 0; i < Count(); ++i) {
    // Only windowed controls whose handle already exists are compared; any other control cannot
    // match.
    auto* win = dynamic_cast<TWinControl*>(ControlAt(i)->Control());
    if (win != nullptr && win->HandleAllocated() && win->Handle() == Handle) return true;
  }
  return false;
}

void TControlList::RemoveControl(int i) {
  TControlItem* item = ControlAt(i);
  // The list entry is removed first, then the item object is freed; the control it points to is
  // left alone.
  Delete(i);
  delete item;
}

// ---- TFilePicture ----

void TFilePicture::SetFilename(const String& Value) {
  FFilename = Value;
  TPicture picture;
  // Loaded only to read the size; this picture is dropped at the end of the call, and each draw
  // loads the file again.
  picture.LoadFromFile(Value);
  FWidth = picture.Width();
  FHeight = picture.Height();
}

void TFilePicture::DrawPicture(TCanvas* Canvas, const TRect& R) const {
  if (FFilename.empty()) return;
  TPicture picture;
  picture.LoadFromFile(FFilename);
  Canvas->StretchDraw(R, picture.Graphic());
}

void TFilePicture::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TFilePicture*>(Source);
  if (source == nullptr) {
    // A source of any other type goes to the base assignment.
    TPersistent::Assign(Source);
    return;
  }
  FFilename = source->FFilename;
  FWidth = source->FWidth;
  FHeight = source->FHeight;
}

// ---- TFileStringList ----

void TFileStringList::Reset() {
  fp = 0;
  // Also drops text that Write gathered and no WriteLn has flushed yet.
  cache.clear();
}

void TFileStringList::ReadLn(String& S) {
  S = Strings(fp);
  ++fp;
}

void TFileStringList::WriteLn(const String& S) {
  // Write("a"), Write("b"), WriteLn("c") add a single line "abc".
  Add(cache + S);
  cache.clear();
}
