// Cell comments: the NOTE record of a cell, linked to the text-box shape of the sheet drawing
// that shows it (its client data atom carries the comment OBJ, its client text box the TXO
// with the text), and the sheet's list of NOTE records in row order.
#pragma once

#include "xls/vavUBiffBaseRecordLists.h"
#include "xls/vavUBiffEscher.h"

class TEscherClientTextBoxRecord;

class TNoteRecord : public TRecordOf<TNoteRecord, TBaseRowColRecord> {
 public:
  using TRecordOf::TRecordOf;
  // A copy shares the shape until it is linked to one of its own.
  TNoteRecord(const TNoteRecord& Other) : TRecordOf(Other), Dwg(Other.Dwg), FDrawing(Other.FDrawing) {}
  ~TNoteRecord() override;

  // A new comment at the cell with its text box placed at Properties (0-based cells).
  static std::unique_ptr<TNoteRecord> CreateFromData(Integer aRow, Integer aCol, TWorkSheet* sSheet,
                                                     const TImageProperties& Properties, TDrawing* Drawing,
                                                     const WideString& aTxt);

  // The comment's client data atom in the sheet drawing, or nil while unlinked.
  TEscherClientDataRecord* Dwg = nullptr;

  Word ObjId() const { return DataSize() >= 8 ? GetWord(Data, 6) : 0; }
  // Links the record to the drawing's object of its id, found in Index when given (the
  // drawing's ObjIdIndex), else by looking through the drawing.
  void FixDwgIds(TDrawing* Drawing, const TObjIdIndex* Index = nullptr);
  WideString Text() const;
  void WriteText(const WideString& Value);
  void ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                const TSheetInfo& SheetInfo) override;
  void ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) override;

 private:
  bool Linked() const { return FDrawing && FDrawing->HasClientData(Dwg); }
  TEscherClientTextBoxRecord* TextBox() const;

  TDrawing* FDrawing = nullptr;
  // Whether freeing the record frees the shape: never for a copy that still shares it.
  bool FOwnsShape = false;
};

// The NOTE records of one row, in column order.
class TNoteRecordList : public TRowColRecordListOf<TNoteRecord> {
 public:
  // Links every NOTE record of the row to the client data atom with its object id.
  void FixDwgIds(TDrawing* Drawing, const TObjIdIndex* Index = nullptr);
};

// The sheet's comments: entry r holds the NOTE records of row r; written row by row.
class TNoteList : public TBaseRowColList<TNoteRecordList> {
 public:
  // Adds a NOTE record under its own row.
  void AddRecord(std::unique_ptr<TBaseRecord> aRecord);
  // Creates the comment and adds its NOTE record under aRow; when adding fails the new record
  // (and its shape) is freed and the error passes on.
  TNoteRecord* AddNewComment(Integer aRow, Integer Col, const WideString& Txt, const TImageProperties& Properties,
                             TDrawing* Drawing, TWorkSheet* sSheet);
  // Links every NOTE record through one index of the drawing's objects: looking through the
  // drawing for each would cost a load of many comments the square of their number.
  void FixDwgIds(TDrawing* Drawing);
  // Moves the notes (negative counts delete rows or columns, and the notes in them).
  void ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                const TSheetInfo& SheetInfo);
  // Copies the notes of rows FirstRow..LastRow (columns FirstCol..LastCol) aCount times to DestRow
  // (DestCol), after the rows or columns were inserted there.
  void InsertAndCopyRowsAndCols(Integer FirstRow, Integer LastRow, Integer DestRow, Integer RowCount, Integer FirstCol,
                                Integer LastCol, Integer DestCol, Integer ColCount);
  // The notes of a row in column order.
  std::vector<TNoteRecord*> RowNotes(Integer aRow);
  TNoteRecord* NoteAt(Integer aRow, Integer aCol);
  // Frees the note, and with it its text box.
  void Remove(const TNoteRecord* aNote);
  // The number of notes in all rows.
  Integer NoteCount() const;

 private:
  // Puts every note into the list of the row it now names.
  void Regroup();
};
