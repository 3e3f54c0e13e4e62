/*
 * Implements the grid's option objects: search footer, navigation, mouse actions, grid
 * synchronisation and alternating row bands. Each keeps its values in fields that setters change,
 * and most setters tell the grid through an OnChange handler; some report every write, some only
 * real changes, and some none. Each Assign copies only from an object of its own type, ignores any
 * other source, and fires no change event; the navigation and mouse-action copies restore the
 * handlers and the few fields the receiving object keeps. TBands caches the sum of its two
 * lengths, which RowColor uses to pick each row's colour.
 */
#include "grid/base/RivObjSettings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "classlib/Grids.h"

// ---- TSearchFooter ----

TSearchFooter::TSearchFooter(TComponent* AOwner, bool InitDesign) : FOwner(AOwner), FFont(std::make_unique<TFont>()) {
  // Without InitDesign the caption and hint strings start empty.
  if (InitDesign) {
    FFindNextCaption = "Find &next";
    FFindPrevCaption = "Find &previous";
    FMatchCaseCaption = "Match case";
    FHintClose = "Close";
    FHintFindPrev = "Find previous occurrence";
    FHintHighlight = "Highlight occurrences";
    FHintFindNext = "Find next occurrence";
    FHighLightCaption = "Highlight";
  }
}

TSearchFooter::~TSearchFooter() = default;

void TSearchFooter::Changed() {
  if (OnChange) OnChange(this);
}

// Stores the value and reports the change only when there is one.
template <class T>
void TSearchFooter::SetChanged(T& Field, const T& Value) {
  // T must support ==; an equal value ends the call with no event.
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TSearchFooter::SetShowFindPrev(bool Value) { SetChanged(FShowFindPrev, Value); }
void TSearchFooter::SetShowFindNext(bool Value) { SetChanged(FShowFindNext, Value); }
void TSearchFooter::SetVisible(bool Value) { SetChanged(FVisible, Value); }
void TSearchFooter::SetShowHighLight(bool Value) { SetChanged(FShowHighLight, Value); }
void TSearchFooter::SetShowMatchCase(bool Value) { SetChanged(FShowMatchCase, Value); }

// These report every write, changed or not.
void TSearchFooter::SetFindNextCaption(const String& Value) { FFindNextCaption = Value; Changed(); }
void TSearchFooter::SetFindPrevCaption(const String& Value) { FFindPrevCaption = Value; Changed(); }
void TSearchFooter::SetColorTo(TColor Value) { FColorTo = Value; Changed(); }
void TSearchFooter::SetColor(TColor Value) { FColor = Value; Changed(); }
void TSearchFooter::SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; Changed(); }
void TSearchFooter::SetShowClose(bool Value) { FShowClose = Value; Changed(); }
void TSearchFooter::SetMatchCaseCaption(const String& Value) { FMatchCaseCaption = Value; Changed(); }
void TSearchFooter::SetHintClose(const String& Value) { FHintClose = Value; Changed(); }
void TSearchFooter::SetHintFindPrev(const String& Value) { FHintFindPrev = Value; Changed(); }
void TSearchFooter::SetHintHighlight(const String& Value) { FHintHighlight = Value; Changed(); }
void TSearchFooter::SetHintFindNext(const String& Value) { FHintFindNext = Value; Changed(); }
void TSearchFooter::SetHighLightCaption(const String& Value) { FHighLightCaption = Value; Changed(); }

void TSearchFooter::SetFont(TFont* Value) {
  // Copies the given font's properties into the owned font; the caller's font stays separate.
  FFont->Assign(Value);
  Changed();
}

void TSearchFooter::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSearchFooter*>(Source);
  // Another type is ignored rather than passed to the base. The copy fires no OnChange.
  if (s == nullptr) return;
  AlwaysHighLight = s->AlwaysHighLight;
  FColor = s->FColor;
  FColorTo = s->FColorTo;
  FFindNextCaption = s->FFindNextCaption;
  FFindPrevCaption = s->FFindPrevCaption;
  FHighLightCaption = s->FHighLightCaption;
  FMatchCaseCaption = s->FMatchCaseCaption;
  FHintClose = s->FHintClose;
  FHintFindPrev = s->FHintFindPrev;
  FHintFindNext = s->FHintFindNext;
  FHintHighlight = s->FHintHighlight;
  FShowClose = s->FShowClose;
  FShowFindNext = s->FShowFindNext;
  FShowFindPrev = s->FShowFindPrev;
  FShowHighLight = s->FShowHighLight;
  FShowMatchCase = s->FShowMatchCase;
  SearchActiveColumnOnly = s->SearchActiveColumnOnly;
  SearchMatchStart = s->SearchMatchStart;
  SearchColumn = s->SearchColumn;
  SearchDirection = s->SearchDirection;
  SearchHiddenRows = s->SearchHiddenRows;
  FVisible = s->FVisible;
  FFont->Assign(s->FFont.get());
}

// ---- TNavigation ----

void TNavigation::SetAdvanceInsert(bool Value) {
  if (Value == FAdvanceInsert) return;
  FAdvanceInsert = Value;
  if (OnChange) OnChange(this);
}

void TNavigation::SetAdvanceDirection(TAdvanceDirection Value) {
  if (Value == FAdvanceDirection) return;
  FAdvanceDirection = Value;
  if (OnChange) OnChange(this);
}

void TNavigation::SetAdvanceAuto(bool Value) {
  if (Value == FAdvanceAuto) return;
  FAdvanceAuto = Value;
  // Turning automatic advance on also turns AdvanceOnEnter on; turning it off leaves
  // AdvanceOnEnter as it was. No OnChange fires here.
  if (Value) AdvanceOnEnter = true;
}

void TNavigation::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TNavigation*>(Source);
  if (s == nullptr) return;
  // Saved before the whole-object copy overwrites them and put back after it, so this object's
  // handler and setting survive.
  const bool keepScrollOnSort = KeepScrollOnSort;
  const TNotifyEvent onChange = OnChange;
  // Every field, then the two that this object keeps.
  *this = *s;
  KeepScrollOnSort = keepScrollOnSort;
  OnChange = onChange;
}

// ---- TMouseActions ----

bool TMouseActions::Designing() {
  bool designing = false;
  // Without a handler the answer is false, so the exclusivity in the setters below never applies.
  if (OnIsDesigning) OnIsDesigning(this, designing);
  return designing;
}

void TMouseActions::SetDisjunctRowSelect(bool Value) {
  FDisjunctRowSelect = Value;
  // At design time the three disjunct modes exclude each other: switching row selection on clears
  // the column and cell modes. At run time several may be on together.
  if (Value && Designing()) FDisjunctColSelect = FDisjunctCellSelect = false;
}

void TMouseActions::SetDisjunctColSelect(bool Value) {
  FDisjunctColSelect = Value;
  if (Value && Designing()) FDisjunctRowSelect = FDisjunctCellSelect = false;
}

void TMouseActions::SetDisjunctCellSelect(bool Value) {
  FDisjunctCellSelect = Value;
  if (Value && Designing()) FDisjunctRowSelect = FDisjunctColSelect = false;
}

void TMouseActions::SetHotmailRowSelect(bool Value) {
  FHotmailRowSelect = Value;
  if (Value) {
    // Turning it on forces disjunct row selection and CheckAllCheck; turning it off clears
    // neither. OnInvalidate fires in both cases.
    FDisjunctRowSelect = true;
    CheckAllCheck = true;
  }
  if (OnInvalidate) OnInvalidate(this);
}

void TMouseActions::SetEditOnDblClickOnly(bool Value) {
  FEditOnDblClickOnly = Value;
  // Only switching on asks for editing to be disabled; switching off fires nothing.
  if (Value && OnDisableEdit) OnDisableEdit(this);
}

void TMouseActions::SetWheelAction(TWheelAction Value) {
  if (Value == FWheelAction) return;
  FWheelAction = Value;
  if (OnChange) OnChange(this);
}

void TMouseActions::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TMouseActions*>(Source);
  if (s == nullptr) return;
  // These values and every handler survive the copy below; everything else, the disjunct modes
  // included, is taken as is, without the setters' rules.
  const bool sizeFixedRow = SizeFixedRow;
  const bool hotmail = FHotmailRowSelect;
  const bool editOnDblClickOnly = FEditOnDblClickOnly;
  TComponent* owner = FOwner;
  const TNotifyEvent onChange = OnChange, onInvalidate = OnInvalidate, onDisableEdit = OnDisableEdit;
  const TIsDesigningEvent onIsDesigning = OnIsDesigning;
  // Field by field, no setters; then what this object keeps.
  *this = *s;
  SizeFixedRow = sizeFixedRow;
  FHotmailRowSelect = hotmail;
  FEditOnDblClickOnly = editOnDblClickOnly;
  FOwner = owner;
  OnChange = onChange;
  OnInvalidate = onInvalidate;
  OnDisableEdit = onDisableEdit;
  OnIsDesigning = onIsDesigning;
}

// ---- TSyncGrid ----

void TSyncGrid::SetGrid(TStringGrid* Value) {
  // A grid cannot follow itself: passing the owner is ignored and the previous grid stays.
  if (Value != nullptr && static_cast<TComponent*>(Value) == FOwner) return;
  FGrid = Value;
  // The owner hears when the grid goes and lets go of it.
  if (Value != nullptr && FOwner != nullptr) FOwner->FreeNotification(Value);
}

void TSyncGrid::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSyncGrid*>(Source);
  if (s == nullptr) return;
  // Goes through SetGrid, so the owner check and the free notification apply to the copied grid as
  // well.
  SetGrid(s->FGrid);
  ScrollVertical = s->ScrollVertical;
  ScrollHorizontal = s->ScrollHorizontal;
  SelectionColumn = s->SelectionColumn;
  SelectionRow = s->SelectionRow;
  MoveColumn = s->MoveColumn;
  MoveRow = s->MoveRow;
}

// ---- TBands ----

namespace {

// The sum of the two lengths, held at the ends of the integer range instead of overflowing.
int LengthSum(int Primary, int Secondary) {
  // Summed in 64 bits: INT_MAX plus 1 would wrap in int; here it gives INT_MAX.
  const int64_t sum = static_cast<int64_t>(Primary) + Secondary;
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

}  // namespace

void TBands::ChangedWhileActive() {
  // Colour and length changes are reported only while banding is on; SetActive reports its own
  // change either way.
  if (FActive && OnChange) OnChange(this);
}

void TBands::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (OnChange) OnChange(this);
}

void TBands::SetPrimaryColor(TColor Value) {
  if (Value == FPrimaryColor) return;
  FPrimaryColor = Value;
  ChangedWhileActive();
}

void TBands::SetSecondaryColor(TColor Value) {
  if (Value == FSecondaryColor) return;
  FSecondaryColor = Value;
  ChangedWhileActive();
}

void TBands::SetPrimaryLength(int Value) {
  if (Value == FPrimaryLength) return;
  FPrimaryLength = Value;
  // The total is refreshed on each length change so RowColor need not add the lengths for every
  // row.
  FTotalLength = LengthSum(FPrimaryLength, FSecondaryLength);
  ChangedWhileActive();
}

void TBands::SetSecondaryLength(int Value) {
  if (Value == FSecondaryLength) return;
  FSecondaryLength = Value;
  FTotalLength = LengthSum(FPrimaryLength, FSecondaryLength);
  ChangedWhileActive();
}

TColor TBands::RowColor(int Index) const {
  // A total of zero cannot be used with %; it and any negative total give every row the primary
  // colour.
  if (FTotalLength <= 0) return FPrimaryColor;
  // Primary 2 and secondary 1 give a total of 3: rows 0 and 1 get the primary colour, row 2 the
  // secondary, row 3 the primary again.
  return Index % FTotalLength < FPrimaryLength ? FPrimaryColor : FSecondaryColor;
}

void TBands::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TBands*>(Source);
  if (s == nullptr) return;
  FActive = s->FActive;
  FPrimaryColor = s->FPrimaryColor;
  FPrimaryLength = s->FPrimaryLength;
  FSecondaryColor = s->FSecondaryColor;
  FSecondaryLength = s->FSecondaryLength;
  Print = s->Print;
  // Recomputed instead of copied, so the cache matches the copied lengths; no event fires.
  FTotalLength = LengthSum(FPrimaryLength, FSecondaryLength);
}
