/*
 * Keeps the grid's filter conditions, the drop-down's look, and the list and pop-up that show the
 * drop-down. Conditions are kept per column, and lookup goes by scanning the collection. The drop
 * list hands a picked index to OnSelect. When focus leaves for another window, or cancel mode
 * arrives with the mouse outside the list, it closes without a pick and resets the owner's
 * FFilterCol. TNoActiveForm refuses activation on a mouse press.
 */
#include "grid/tools/GridFilter.h"

#include "classlib/Exceptions.h"
#include "classlib/Messages.h"
#include "grid/model/RivErodovOzar.h"

// ---- TFilterData ----

void TFilterData::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterData*>(Source);
  if (src == nullptr) throw EInvalidCast("Invalid class typecast");
  Column = src->Column;
  Condition = src->Condition;
  CaseSensitive = src->CaseSensitive;
  Data = src->Data;
  Prefix = src->Prefix;
  Suffix = src->Suffix;
  Operation = src->Operation;
}

// ---- TFilter ----

TFilter::TFilter(TRivErodovOzar* AOwner) : TCollection(TCollection::FactoryOf<TFilterData>()), FOwner(AOwner) {}

TFilterData* TFilter::Insert(int) { return Add(); }

TFilterData* TFilter::FilterOfColumn(int Col) {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Column == Col) return Items(i);
  // A condition appended here keeps the field defaults: case sensitive, foSHORT and fcVirtual,
  // with an empty Condition.
  TFilterData* item = Add();
  item->Column = Col;
  return item;
}

bool TFilter::HasFilter(int Col) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Column == Col) return true;
  return false;
}

void TFilter::RemoveColumnFilter(int Col) {
  // The loop runs backwards so a Delete never shifts an unvisited item, and it removes every
  // condition on the column, duplicates included.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->Column == Col) Delete(i);
  // The condition names a real column; its header is repainted where it shows.
  if (FOwner != nullptr && !FOwner->IsHiddenColumn(Col)) FOwner->RepaintCell(FOwner->DisplColFromReal(Col), 0);
}

// ---- TFilterDropDown ----

TFilterDropDown::TFilterDropDown(TRivErodovOzar* AOwner) : FOwner(AOwner) {
  // One handler serves both glyphs, and OnChange is read when the handler fires, so a handler set
  // later still gets called.
  auto changed = [this](TObject*) {
    if (OnChange) OnChange(this);
  };
  FGlyph->OnChange = changed;
  FGlyphActive->OnChange = changed;
}

TFilterDropDown::~TFilterDropDown() = default;

void TFilterDropDown::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFilterDropDown*>(Source);
  // A source of another class is ignored here, whereas TFilterData::Assign raises.
  if (src == nullptr) return;
  // Every published setting: a copied grid's lists look and size as its source's do.
  AutoSize = src->AutoSize;
  Color = src->Color;
  ColumnWidth = src->ColumnWidth;
  // The owned font and glyphs stay the same objects and only take the source's settings, so
  // pointers from Font() and Glyph() stay valid.
  FFont->Assign(src->FFont.get());
  Height = src->Height;
  Width = src->Width;
  FGlyph->Assign(src->FGlyph.get());
  FGlyphActive->Assign(src->FGlyphActive.get());
}

// ---- TDropList ----

TDropList::TDropList(TComponent* AOwner, TRivErodovOzar* AGrid) : TListBox(AOwner), FGrid(AGrid) {}

void TDropList::Pick() {
  // The list is hidden before OnSelect runs, and the index passed is -1 when nothing is selected.
  Hide();
  if (OnSelect) OnSelect(this, ItemIndex());
}

void TDropList::WndProc(TMessage& Message) {
  if (Message.Msg == CM_CANCELMODE) {
    // The int16_t cast keeps the sign, so for example a low word of 0xFFF6 gives x = -10, which
    // counts as left of the list.
    const int x = static_cast<int16_t>(LoWord(static_cast<uintptr_t>(Message.LParam)));
    const int y = static_cast<int16_t>(HiWord(static_cast<uintptr_t>(Message.LParam)));
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
      // Resetting FFilterCol lets the next release on the same column open the list again, because
      // FilterDropDownRelease skips the column that is already open.
      if (FGrid != nullptr) FGrid->FFilterCol = -1;
      Hide();
    }
  }
  // The focus going to a window other than the grid (a press on a control beside it) closes the
  // list; a press on the grid closes or reopens it with its release.
  if (Message.Msg == WM_KILLFOCUS && Visible()) {
    const HWND next = reinterpret_cast<HWND>(Message.WParam);
    if (FGrid == nullptr || next != FGrid->Handle()) {
      if (FGrid != nullptr) FGrid->FFilterCol = -1;
      Hide();
    }
  }
  TListBox::WndProc(Message);
}

void TDropList::KeyPress(char& Key) {
  TListBox::KeyPress(Key);
  if (Key == 13) Pick();
}

void TDropList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TListBox::MouseUp(Button, Shift, X, Y);
  Pick();
}

// ---- TNoActiveForm ----

TNoActiveForm::TNoActiveForm(TComponent* AOwner) : TPopupForm(AOwner) { BorderStyle = bsNone; }

void TNoActiveForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_MOUSEACTIVATE) {
    Message.Result = 3;  // MA_NOACTIVATE
    return;
  }
  if (Message.Msg == WM_ACTIVATE) {
    TPopupForm::WndProc(Message);
    Message.Result = 1;
    return;
  }
  TPopupForm::WndProc(Message);
}
