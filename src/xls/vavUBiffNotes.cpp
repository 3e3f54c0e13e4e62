/*
 * Cell comments as NOTE records, each linked to a comment shape in the sheet drawing through the
 * object id stored at offset 6 of its data. A record remembers the client data atom (Dwg) and the
 * drawing, and frees the shape on destruction only while it owns it. The list keeps one row list
 * per sheet row; after row or column edits change the notes' own row numbers, Regroup moves each
 * note to the list of its new row. FixDwgIds relinks every note after loading, through one
 * object-id index built once.
 */
#include "xls/vavUBiffNotes.h"

#include <algorithm>

#include "xls/vavUBiffClientData.h"
#include "xls/vavUEscherOtherRecords.h"

namespace {
// Predicate for FindRec: picks the client text box among the records of a shape container.
bool IsTextBox(const TEscherRecord* r) { return dynamic_cast<const TEscherClientTextBoxRecord*>(r) != nullptr; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// TNoteRecord

TNoteRecord::~TNoteRecord() {
  // A copy made by the copy constructor leaves FOwnsShape false, so destroying it never removes
  // the shape it shares with the original.
  if (!FOwnsShape || !Linked()) return;
  // The destructor must not throw, so an Exception from RemoveShape is swallowed.
  try {
    FDrawing->RemoveShape(Dwg);
  } catch (const Exception&) {
    // A drawing without a patriarch has no shape to free.
  }
}

std::unique_ptr<TNoteRecord> TNoteRecord::CreateFromData(Integer aRow, Integer aCol, TWorkSheet* sSheet,
                                                         const TImageProperties& Properties, TDrawing* Drawing,
                                                         const WideString& aTxt) {
  // Both range checks and the text check run before AddNewComment, so a bad argument leaves the
  // drawing unchanged.
  if (aRow < 0 || aRow > MaxRow)
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{aRow}, String("Row"), Int64{0}, Int64{MaxRow}});
  if (aCol < 0 || aCol > MaxCol)
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{aCol}, String("Column"), Int64{0}, Int64{MaxCol}});
  TTXO::CheckTextLength(aTxt);  // before the shape is made
  // Row goes at offset 0 and column at 2; the object id at 6 is filled in once the shape exists.
  ArrayOfByte data(12, 0);
  SetWord(data, 0, static_cast<Word>(aRow));
  SetWord(data, 2, static_cast<Word>(aCol));
  auto note = std::make_unique<TNoteRecord>(0x001C, std::move(data));
  // If AddNewComment throws, note is destroyed with FOwnsShape still false, so it frees nothing.
  note->Dwg = Drawing->AddNewComment(Properties, sSheet);
  note->FDrawing = Drawing;
  note->FOwnsShape = true;
  SetWord(note->Data, 6, note->Dwg->ClientData->ObjectId());
  // WriteText reaches the text box only through Linked(), which needs FDrawing and Dwg, so it must
  // come after both are set.
  note->WriteText(aTxt);
  return note;
}

// Ownership follows the lookup: a note that finds a shape owns it, and one that finds none owns
// nothing.
void TNoteRecord::FixDwgIds(TDrawing* Drawing, const TObjIdIndex* Index) {
  FDrawing = Drawing;
  if (!Drawing) Dwg = nullptr;
  else if (!Index) Dwg = Drawing->FindObjId(ObjId());
  else {
    const auto found = Index->find(ObjId());
    Dwg = found == Index->end() ? nullptr : found->second;
  }
  FOwnsShape = Dwg != nullptr;
}

// The static_cast is sound because FindRec only returns a record that IsTextBox accepted.
TEscherClientTextBoxRecord* TNoteRecord::TextBox() const {
  if (!Linked()) return nullptr;
  auto* root = dynamic_cast<TEscherContainerRecord*>(Dwg->FindRoot());
  return root ? static_cast<TEscherClientTextBoxRecord*>(root->FindRec(IsTextBox)) : nullptr;
}

// Without a linked text box the text reads as empty.
WideString TNoteRecord::Text() const {
  TEscherClientTextBoxRecord* box = TextBox();
  return box ? box->Text() : WideString();
}

// Without a linked text box the value is dropped.
void TNoteRecord::WriteText(const WideString& Value) {
  if (TEscherClientTextBoxRecord* box = TextBox()) box->WriteText(Value);
}

// The base call moves the cell in the NOTE data; the shape's client anchor is then moved the same
// way so the box follows its cell.
void TNoteRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                           const TSheetInfo& SheetInfo) {
  TBaseRowColRecord::ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  if (!Linked()) return;
  auto* root = dynamic_cast<TEscherSpContainerRecord*>(Dwg->FindRoot());
  if (root && root->ClientAnchor)
    root->ClientAnchor->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, nullptr, true, SheetInfo);
}

// The copy-to state of the drawing container is cleared on both sides of CopyDwg, so each note
// copy starts and ends with it empty.
void TNoteRecord::ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) {
  if (Linked()) {
    FDrawing->DgContainer()->ClearCopiedTo();
    auto* copy = static_cast<TEscherClientDataRecord*>(Dwg->CopyDwg(RowOffset, ColOffset, nullptr));
    FDrawing->DgContainer()->ClearCopiedTo();
    // The record leaves the shape it shared with its original and owns the new one; offset 6 takes
    // the new object id so a later FixDwgIds finds it.
    Dwg = copy;
    FOwnsShape = true;
    if (Dwg && Dwg->ClientData) SetWord(Data, 6, Dwg->ClientData->ObjectId());
  } else {
    // An unlinked copy drops the shared pointer so it can never free the original's shape.
    Dwg = nullptr;
    FOwnsShape = false;
  }
  TBaseRowColRecord::ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

// ---------------------------------------------------------------------------------------------
// TNoteRecordList

void TNoteRecordList::FixDwgIds(TDrawing* Drawing, const TObjIdIndex* Index) {
  for (const auto& note : FItems)
    if (note) note->FixDwgIds(Drawing, Index);
}

// ---------------------------------------------------------------------------------------------
// TNoteList

void TNoteList::AddRecord(std::unique_ptr<TBaseRecord> aRecord) {
  // A record that is not a NOTE is freed here when aRecord goes out of scope.
  auto* note = dynamic_cast<TNoteRecord*>(aRecord.get());
  if (!note) return;
  aRecord.release();
  const Integer row = note->Row();
  // The row is read before ownership is handed to the call.
  TBaseRowColList::AddRecord(std::unique_ptr<TNoteRecord>(note), row);
}

TNoteRecord* TNoteList::AddNewComment(Integer aRow, Integer Col, const WideString& Txt,
                                      const TImageProperties& Properties, TDrawing* Drawing, TWorkSheet* sSheet) {
  // CreateFromData may throw; nothing has been added to the list by then.
  std::unique_ptr<TNoteRecord> note = TNoteRecord::CreateFromData(aRow, Col, sSheet, Properties, Drawing, Txt);
  TNoteRecord* result = note.get();
  TBaseRowColList::AddRecord(std::move(note), aRow);
  return result;
}

void TNoteList::FixDwgIds(TDrawing* Drawing) {
  // Without a drawing the index is empty; each note then unlinks, since FixDwgIds gets a null
  // drawing.
  const TObjIdIndex index = Drawing ? Drawing->ObjIdIndex() : TObjIdIndex{};
  for (const auto& row : FItems) row->FixDwgIds(Drawing, &index);
}

// Notes whose Row() no longer matches their list are extracted first and re-added after the scan,
// so no list changes while it is read. For example, after inserting two rows at 5, a note in list
// 7 that now says row 9 moves to list 9.
void TNoteList::Regroup() {
  std::vector<std::unique_ptr<TNoteRecord>> moved;
  for (Integer r = NextRow(0); r < Count(); r = NextRow(r + 1)) {
    TNoteRecordList& row = *(*this)[r];
    // Walking backwards keeps the unvisited indices valid after Extract.
    for (Integer i = row.Count() - 1; i >= 0; --i)
      if (row[i] && row[i]->Row() != r) moved.push_back(row.Extract(i));
  }
  for (auto& note : moved) {
    const Integer row = note->Row();
    TBaseRowColList::AddRecord(std::move(note), row);
  }
}

void TNoteList::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                         const TSheetInfo& SheetInfo) {
  // Deleted rows lose their lists. With aRowPos 3 and aRowCount -2, rows 3 and 4 go; with aRowPos
  // -1 and aRowCount -3, first is clamped to 0 and rows 0 and 1 go.
  if (aRowCount < 0) {
    const Integer first = std::max(aRowPos, 0);
    FItems.Erase(first, aRowPos - aRowCount - first);
  }
  for (const auto& row : FItems) {
    // Notes in the deleted columns aColPos .. aColPos - aColCount - 1 are freed before the others
    // shift.
    if (aColCount < 0)
      for (Integer i = row->Count() - 1; i >= 0; --i) {
        TNoteRecord* note = (*row)[i];
        if (note && note->Column() >= aColPos && note->Column() < aColPos - aColCount) row->Delete(i);
      }
    row->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  }
  // The records now name new rows but still sit in their old lists.
  Regroup();
}

void TNoteList::InsertAndCopyRowsAndCols(Integer FirstRow, Integer LastRow, Integer DestRow, Integer RowCount,
                                         Integer FirstCol, Integer LastCol, Integer DestCol, Integer ColCount) {
  auto copyBlock = [&](Integer count, Integer first, Integer last, Integer dest, bool rows) {
    const Integer block = last - first + 1, ins = count * block;
    // The source block after the insertion.
    const Integer s1 = first < dest ? first : first + ins, s2 = first < dest ? last : last + ins;
    // Sources are gathered before any copy is added, so copies are never copied again.
    std::vector<TNoteRecord*> sources;
    for (const auto& row : FItems)
      for (Integer i = 0; i < row->Count(); ++i) {
        TNoteRecord* note = (*row)[i];
        const Integer at = note ? (rows ? note->Row() : note->Column()) : -1;
        if (note && at >= s1 && at <= s2) sources.push_back(note);
      }
    for (Integer k = 0; k < count; ++k) {
      const Integer offset = dest + k * block - s1;
      for (TNoteRecord* source : sources) {
        // The copy shares the source's shape until ArrangeCopyRowsAndCols gives it one of its own.
        auto copy = std::unique_ptr<TNoteRecord>(static_cast<TNoteRecord*>(source->DoCopyTo().release()));
        copy->ArrangeCopyRowsAndCols(rows ? offset : 0, rows ? 0 : offset);
        const Integer row = copy->Row();
        TBaseRowColList::AddRecord(std::move(copy), row);
      }
    }
  };
  // Rows are copied first, then columns, each only for a positive count.
  if (RowCount > 0) copyBlock(RowCount, FirstRow, LastRow, DestRow, true);
  if (ColCount > 0) copyBlock(ColCount, FirstCol, LastCol, DestCol, false);
}

std::vector<TNoteRecord*> TNoteList::RowNotes(Integer aRow) {
  std::vector<TNoteRecord*> notes;
  TNoteRecordList* row = RowList(aRow);
  if (!row) return notes;
  // The row is sorted on demand so the result comes in column order.
  if (!row->Sorted) row->Sort();
  for (Integer i = 0; i < row->Count(); ++i)
    if ((*row)[i]) notes.push_back((*row)[i]);
  return notes;
}

TNoteRecord* TNoteList::NoteAt(Integer aRow, Integer aCol) {
  TNoteRecordList* row = RowList(aRow);
  Integer index = 0;
  return row && row->Find(aCol, index) ? (*row)[index] : nullptr;
}

// Only the list of the note's current row is searched, and only the first entry with the same
// pointer is deleted.
void TNoteList::Remove(const TNoteRecord* aNote) {
  TNoteRecordList* row = aNote ? RowList(aNote->Row()) : nullptr;
  if (!row) return;
  for (Integer i = 0; i < row->Count(); ++i)
    if ((*row)[i] == aNote) {
      row->Delete(i);
      return;
    }
}

Integer TNoteList::NoteCount() const {
  Integer count = 0;
  // Sums the row list counts.
  for (const auto& row : FItems) count += row->Count();
  return count;
}
